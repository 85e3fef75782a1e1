/*
 * Runs a marker that switches between shown and hidden. A touch starts a cinematic and hides the
 * marker through EnableTrigger(false); from then on Update only watches the player's distance and
 * shows it again when that is large enough. While it is shown, Update animates the first child
 * from the game time. Start has to read the scale before EnableTrigger changes it.
 */
#include "game/level/level_tutorial_trigger.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_trigger.h"
#include "game/core/fast_math.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"
#include "game/progression/mission_cinematic.h"
#include "game/progression/mission_controller.h"
#include "game/progression/mission_manager.h"

#include <cmath>

TWK_COMPONENT(LevelTutorialTrigger) {
  t.field("levelTutorialCinematic", &LevelTutorialTrigger::levelTutorialCinematic);
  t.field("questionMarkColors", &LevelTutorialTrigger::questionMarkColors);
  t.state("_triggerScale", &LevelTutorialTrigger::_triggerScale);
  t.state("_isEnabled", &LevelTutorialTrigger::_isEnabled);
  t.method("ShowLevelTutorial", &LevelTutorialTrigger::ShowLevelTutorial);
  t.method("EnableTrigger", &LevelTutorialTrigger::EnableTrigger);
}

void LevelTutorialTrigger::Start() {
  // Only x is kept, and EnableTrigger applies it to all three axes, so a marker scaled unevenly
  // comes back uniform.
  _triggerScale = transform().localScale().x;
  if (object().childCount() > 0) {
    questionMark = object().child(0);
    questionMarkRenderer = questionMark->GetComponent<eng::Renderer>();
  }
}

void LevelTutorialTrigger::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  ShowLevelTutorial();
  EnableTrigger(false);
}

void LevelTutorialTrigger::ShowLevelTutorial() {
  if (CameraManager* cams = CameraManager::Instance()) cams->EnableSmoothTransition(false);
  // A valid mission takes precedence even when there is no controller to play its cinematic; the
  // level's own tutorial is tried only without a mission.
  if (MissionManager::IsMissionValid()) {
    MissionCinematic::playCinematic = true;
    if (MissionController* mission = MissionController::instance.get()) mission->PlayMissionCinematic();
  } else if (CinematicTrigger* c = levelTutorialCinematic.get()) {
    c->TriggerCinematic();
  }
}

void LevelTutorialTrigger::EnableTrigger(bool enable) {
  transform().setLocalScale(eng::Vec3(enable ? _triggerScale : 0.0f));
  // Scale and colliders are all that is switched. The object is not deactivated, so Update keeps
  // running and can bring the marker back.
  for (eng::Collider* c : GetComponents<eng::Collider>()) c->setEnabled(enable);
  _isEnabled = enable;
}

void LevelTutorialTrigger::Update() {
  if (!_isEnabled) {
    const PlayerController* player = PlayerController::instance.get();
    if (!player) return;
    const eng::Vec3 d = player->transform().position() - transform().position();
    // Compared as squares: at 8 units the result is 64 and the marker stays hidden, at 11 it is
    // 121 and the marker returns.
    if (glm::dot(d, d) > 100) EnableTrigger(true);
    return;
  }
  eng::Object* mark = questionMark.get();
  eng::Renderer* r = questionMarkRenderer.get();
  // Skipping frames while the mark is not visible loses nothing, because its pose and color follow
  // from the absolute time and are not accumulated.
  if (!mark || !r || !r->isVisible()) return;
  const float time = static_cast<float>(eng::Time::time());
  mark->transform().setLocalPosition(eng::kVec3Up * FastMath::Sin(2 * time) * 0.2f);
  mark->transform().setLocalEulerAngles(eng::kVec3Up * time * 100.0f);
  // The fractional part of the time runs through the gradient once a second: 12.3 s reads it at
  // 0.3.
  if (eng::MaterialRef m = r->material()) m->setColor(questionMarkColors.Evaluate(time - std::floor(time)));
}
