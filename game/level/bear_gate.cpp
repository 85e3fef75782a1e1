/*
 * Opens the level's gate when enough of its bears are free. Start opens it at once if the save
 * says so or a mission is valid; otherwise the player has to enter the trigger with the count
 * reached. Both ways run the OpenGate routine, but only the trigger also writes to the save.
 * BearCage calls UpdateConditionDisplay after a bear is freed, which refreshes the labels without
 * opening anything.
 */
#include "game/level/bear_gate.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/progression/mission_manager.h"

#include <string>

TWK_COMPONENT(BearGate) {
  t.field("openCondition", &BearGate::openCondition);
  t.field("gate", &BearGate::gate);
  t.field("conditionDisplay", &BearGate::conditionDisplay);
  t.field("keyHelperAnchor", &BearGate::keyHelperAnchor);
  t.field("vurezeTip", &BearGate::vurezeTip);
  t.field("additionalCollider", &BearGate::additionalCollider);
  t.state("_isOpening", &BearGate::_isOpening);
  t.method("UpdateConditionDisplay", &BearGate::UpdateConditionDisplay);
  t.routine("OpenGate", &BearGate::OpenGate);
}

namespace {


// The level suffix counts from 1 and the save's list from 0, so level 3 uses entry 2. A suffix of
// 0 gives -1, which callers must reject.
int LevelIndex() { return static_cast<int>(GameManager::GetLevelSuffix()) - 1; }

eng::Text* Label(eng::Object* display, std::string_view name) {
  if (!display) return nullptr;
  eng::Transform* t = display->transform().Find(name);
  return t ? t->object().GetComponent<eng::Text>() : nullptr;
}

}  // namespace

void BearGate::Start() {
  currentCount_ = Label(conditionDisplay.get(), "Current Count");
  targetCount_ = Label(conditionDisplay.get(), "Target Count");
  // Needs the two label handles found just above; before that it would set no text.
  UpdateConditionDisplay();
  if (IsOpenInSaveFile() || (MissionManager::IsMissionValid() && !_isOpening)) StartRoutine(OpenGate());
}

void BearGate::UpdateConditionDisplay() {
  if (eng::Text* current = currentCount_.get()) current->SetText(std::to_string(GameManager::GetSavedBearCountInCurrentLevel()));
  if (eng::Text* target = targetCount_.get()) target->SetText("/" + std::to_string(openCondition));
  if (IsOpenConditionMet())
    if (eng::Object* tip = vurezeTip.get()) eng::Destroy(tip);
}

bool BearGate::IsOpenConditionMet() const { return GameManager::GetSavedBearCountInCurrentLevel() >= openCondition; }

bool BearGate::IsOpenInSaveFile() const {
  const int level = LevelIndex();
  const SaveGame& save = SaveManager::GetCurrentSave();
  return level >= 0 && static_cast<std::size_t>(level) < save.coinDoors.size() && save.coinDoors[level];
}

void BearGate::SetOpenInSaveFile() {
  const int level = LevelIndex();
  SaveGame& save = SaveManager::GetCurrentSave();
  if (level < 0 || static_cast<std::size_t>(level) >= save.coinDoors.size()) return;
  save.coinDoors[level] = true;
  SaveManager::SaveFileToDisk();
}

// Falls back to the position of the gate's own object when no anchor is set.
eng::Vec3 BearGate::GetDoorPos() const {
  const eng::Object* anchor = keyHelperAnchor.get();
  return anchor ? anchor->transform().position() : transform().position();
}

void BearGate::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer) || _isOpening || !IsOpenConditionMet()) return;
  StartRoutine(OpenGate());
  SetOpenInSaveFile();
}

eng::Routine BearGate::OpenGate() {
  // Blocks OnTriggerEnter from starting a second routine while the gate is still sinking.
  _isOpening = true;
  if (eng::Object* display = conditionDisplay.get()) eng::Destroy(display);
  if (eng::Object* extra = additionalCollider.get()) eng::Destroy(extra);
  float t = 0;
  while (t < 1) {
    // Adds 0.33 a second, so t reaches 1 after about 3 s. At t = 0.5 the gate is at local height
    // -3, at the end about -6.
    t += 0.33f * eng::Time::deltaTime();
    // Overwrites the whole local position, so the gate sinks from (0, 0, 3.5) wherever it was
    // placed under its parent.
    if (eng::Object* g = gate.get()) g->transform().setLocalPosition(eng::Vec3(0, -6 * t, 3.5f));
    co_await eng::NextFrame();
  }
  if (eng::Object* g = gate.get()) eng::Destroy(g);
  // Ends the component's work; the condition is not tested again.
  eng::Destroy(this);
}
