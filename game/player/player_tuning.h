#pragma once
// The bear's fixed movement tuning: numbers of the controller's steps that no scene sets, gathered
// here with their units so a change is one line and a reader sees what each one governs.
struct PlayerTuning {
  float turnRate = 600.0f;          // degrees/s, default 600: the facing turns toward the input
  float longJumpTurnRate = 40.0f;   // degrees/s, default 40: ... while long-jumping
  float iceBlend = 0.02f;           // fraction per step, default 0.02: of the new velocity taken on ice
  float iceSlopePush = 0.08f;       // per step, default 0.08: of the slope push (units x degrees) on ice
  float fallLimit = -100.0f;        // units, default -100: below this height the bear is put back
  float arcadeFallLimit = -20.0f;   // units, default -20: in the arcade, the height that kills
  float terminalSpeed = -40.0f;     // units/s, default -40: falling faster, gravity adds no more
  float groundPush = -25.0f;        // force, default -25: pressed on a loose body the bear stands on
  float landingPush = -200.0f;      // force, default -200: ... on landing on it
};
