/*
 * Decides at scene start whether the trigger stays, then plays its shots when the player touches
 * it or something calls TriggerCinematic. That call stops the player, hands the shots and the end
 * callback to the cinematic manager, and only then applies the new position, angle and velocity.
 * What must outlive the trigger is copied, because it usually destroys itself at the end.
 */
#include "game/cinematics/cinematic_trigger.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"
#include "game/progression/mission_manager.h"

#include <algorithm>

TWK_COMPONENT(CinematicTrigger) {
  t.field("cinematics", &CinematicTrigger::cinematics);
  t.field("newPlayerPosition", &CinematicTrigger::newPlayerPosition);
  t.field("newPlayerAngle", &CinematicTrigger::newPlayerAngle);
  t.field("newPlayerVelocity", &CinematicTrigger::newPlayerVelocity);
  t.field("useSmoothTransition", &CinematicTrigger::useSmoothTransition);
  t.field("movePlayerCameraOnEnd", &CinematicTrigger::movePlayerCameraOnEnd);
  t.field("dontPlayAgain", &CinematicTrigger::dontPlayAgain);
  t.field("isIntro", &CinematicTrigger::isIntro);
  t.field("dontDestroy", &CinematicTrigger::dontDestroy);
  t.field("checkCoinDoor", &CinematicTrigger::checkCoinDoor);
  t.field("endCallback", &CinematicTrigger::endCallback);
  t.method("TriggerCinematic", &CinematicTrigger::TriggerCinematic);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("CinematicTrigger", "alreadyPlayed", &CinematicTrigger::alreadyPlayed);
  return true;
}();

namespace {
// Lengths below 0.00001 count as not set, so the exact origin can't be asked for as a position.
bool NotZero(const eng::Vec3& v) { return glm::dot(v, v) >= 1e-10f; }
}  // namespace

void CinematicTrigger::Start() {
  bool remove = false;
  // Matched by object name alone, so one-shot triggers that share a name count as the same one.
  if (dontPlayAgain)
    remove = std::find(alreadyPlayed.begin(), alreadyPlayed.end(), object().name()) != alreadyPlayed.end();
  if (checkCoinDoor && !remove) {
    // Outside the levels (number 0) there is no gate to read: not set.
    const int level = GameManager::GetLevelSuffix();
    const std::vector<bool>& doors = SaveManager::GetCurrentSave().coinDoors;
    // Gates are stored from index 0: level 3 reads doors[2]. A list too short for the level counts
    // as closed.
    remove = level >= 1 && static_cast<std::size_t>(level - 1) < doors.size() && doors[level - 1];
  }
  if (MissionManager::IsMissionValid()) remove = true;
  if (remove) {
    // Makes OnTriggerEnter ignore a contact that arrives before the object is really gone.
    removed_ = true;
    eng::World().Destroy(&object());
  }
}

void CinematicTrigger::OnTriggerEnter(eng::Collider& other) {
  if (!removed_ && other.object().CompareTag(tags::kPlayer)) TriggerCinematic();
}

void CinematicTrigger::TriggerCinematic() {
  PlayerController* player = PlayerController::instance.get();
  if (player) player->StopVelocity();

  if (isIntro && GameManager::fastRestart && GameManager::levelRestarted && GameManager::GetLevelSuffix() != 0) {
    // Changes the trigger's own fields, so it has to come before the queue is copied and the
    // player is placed. A height of 90 becomes 30, and the first shot lasts one second even if it
    // was waiting for a button.
    newPlayerPosition.y /= 3;
    if (player) player->SetDash(eng::Vec3(0, -1, 0) * 10.0f);
    if (!cinematics.empty()) cinematics[0].duration = 1;
  }

  if (CameraManager* cams = CameraManager::Instance()) cams->EnableSmoothTransition(useSmoothTransition);

  if (CinematicManager* cm = CinematicManager::instance.get()) {
    cm->movePlayerCameraOnEnd = movePlayerCameraOnEnd;
    // The lambda takes its own copy and the routine runs on the manager, so both survive the
    // destruction of this trigger.
    const eng::Event end = endCallback;
    cm->StartRoutine(cm->SetCallbackDelayed([end] { end.Invoke(); }));
    cm->StartCinematicQueue(cinematics);
  }

  if (player) {
    if (NotZero(newPlayerPosition)) player->SetPosition(newPlayerPosition);
    // An angle of 0 means leave the player's rotation as it is.
    if (newPlayerAngle != 0) player->SetRotation(newPlayerAngle);
    if (NotZero(newPlayerVelocity)) player->SetDash(newPlayerVelocity);
  }

  // Read only in Start, so a trigger kept by dontDestroy can still play again during this visit.
  if (dontPlayAgain) alreadyPlayed.push_back(object().name());
  if (!dontDestroy) {
    removed_ = true;
    eng::World().Destroy(&object());
  }
}
