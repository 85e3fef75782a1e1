#pragma once
// The egg hunt: three of the eggs hidden in the level (the hunt's children) stay, picked at
// random; each found egg joins a line that hops along behind the bear, following its recorded
// path. With the third egg Verereziz's trigger opens and reaching him wins. The level timer
// counts down from 300 s; at 0 the run ends.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <vector>

class EggHunt : public eng::Component {
 public:
  static constexpr int kEggsToFind = 3;
  static constexpr float kPickupRangeSq = 10.0f;   // squared: about 3.16 units
  static constexpr float kRecordStepSq = 0.15f;    // squared distance between recorded points
  static constexpr float kHuntSeconds = 300.0f;
  static constexpr float kFollowRate = 6.0f;       // share of the way per second

  int historySize = 16;
  std::vector<eng::Vec3> playerPosHistory;
  int historyIndex = 0;                  // next slot to write
  eng::Handle<eng::Object> followEggs;   // its first three children follow the bear
  int eggCount = 0;
  eng::Handle<eng::Collider> vererezizTrigger;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

  // The history slot `offset` entries back from the next one to write, for any history size.
  int HistorySlot(int offset) const;

 private:
  void MoveFollowEgg(int i);
};
