#pragma once
// The level's bear gate: it opens once enough of the level's bears are free and stays open in the
// save (the slot's coinDoors entry of the level). Its labels "Current Count" and "Target Count"
// under `conditionDisplay` show the progress; opening sinks the gate over about three seconds,
// then removes it.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/core/singleton_behavior.h"

namespace eng {
class Text;
}

class BearGate : public SingletonBehavior<BearGate> {
 public:
  int openCondition = 3;  // freed bears of this level needed
  eng::Handle<eng::Object> gate;
  eng::Handle<eng::Object> conditionDisplay;
  eng::Handle<eng::Object> keyHelperAnchor;
  eng::Handle<eng::Object> vurezeTip;           // removed once the condition is met
  eng::Handle<eng::Object> additionalCollider;  // removed when the gate opens
  bool _isOpening = false;

  // Labels gone with the display (the gate opened) are skipped.
  void UpdateConditionDisplay();
  bool IsOpenConditionMet() const;
  bool IsOpenInSaveFile() const;
  // Marks the gate open in the slot and commits.
  void SetOpenInSaveFile();
  bool IsReadyToBeOpened() const { return !IsOpenInSaveFile() && IsOpenConditionMet(); }
  eng::Vec3 GetDoorPos() const;
  eng::Routine OpenGate();

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  eng::Handle<eng::Text> currentCount_, targetCount_;
};
