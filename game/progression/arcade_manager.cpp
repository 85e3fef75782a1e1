/*
 * Runs the way out of the arcade hall: it brings the player to the exit point, swaps the two exit
 * panels and fills in the coin labels. The teleport resets the games first, then gets the player
 * out of any car, moves it, and leaves the camera to a routine that finishes later. The panel
 * methods look up their objects by path at each call and skip one that is not found.
 */
#include "game/progression/arcade_manager.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/arcade/arcade_circle.h"
#include "game/arcade/infinite_parkour.h"
#include "game/arcade/race_controller.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/core/coins_manager.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"
#include "game/player/vehicle_controller.h"
#include "game/ui/ui_nav_manager.h"

#include <string>

TWK_COMPONENT(ArcadeManager) {
  t.method("ResetArcadeGames", &ArcadeManager::ResetArcadeGames);
  t.method("TeleportPlayerToExit", &ArcadeManager::TeleportPlayerToExit);
  t.method("OpenExitWindow", &ArcadeManager::OpenExitWindow);
  t.method("OpenConfirm", &ArcadeManager::OpenConfirm);
  t.method("RemoveAllCoins", &ArcadeManager::RemoveAllCoins);
}

[[maybe_unused]] static const bool kStatics = [] {
  // The lambda runs once during static initialisation; the bool exists only to give it a place to
  // run.
  eng::RegisterStaticReset("ArcadeManager", "instance", &ArcadeManager::instance);
  return true;
}();

namespace {

// Null means either that the path found nothing or that the object lacks the component, so callers
// need a single test.
template <class T>
T* OnRoot(const char* name) {
  eng::Object* o = eng::World().FindPath(name);
  return o ? o->GetComponent<T>() : nullptr;
}

// Does nothing for a null object or one without a label, so a Panel() result can be passed in
// unchecked.
void SetLabel(eng::Object* o, const std::string& text) {
  if (auto* label = o ? o->GetComponent<eng::Text>() : nullptr) label->SetText(text);
}

}  // namespace

void ArcadeManager::Start() { coinsHolder = eng::World().FindPath(paths::kCoins); }

eng::Object* ArcadeManager::Panel(const char* path) const { return object().Find(path); }

// Each game is looked up on its own, so a hall without one of them still resets the others and the
// cameras.
void ArcadeManager::ResetArcadeGames() {
  if (auto* parkour = OnRoot<InfiniteParkour>(paths::kParkour)) parkour->Reset();
  if (auto* race = OnRoot<RaceController>(paths::kRace)) race->Reset();
  if (auto* circle = OnRoot<ArcadeCircle>(paths::kArcadeCircle)) circle->Reset();
  if (CameraManager* cams = CameraManager::Instance()) cams->ResetCameras();
}

void ArcadeManager::TeleportPlayerToExit() {
  // Comes before the player check, so the games and cameras are reset even when there is no player
  // to move.
  ResetArcadeGames();
  PlayerController* player = PlayerController::instance.get();
  if (!player) return;
  // The car is looked up on the player's root, which relies on the driver hanging below the car.
  // The exit has to come before the move, while that link still exists.
  if (player->inVehicle)
    if (auto* car = player->object().root()->GetComponent<VehicleController>()) car->ExitVehicle();
  // A plain move: the physics tells the zones the bear leaves and the ones it lands in. The
  // trigger-updating teleport switches the capsule off and on, after which the bear no longer sets
  // off the hall's static triggers (the exit among them).
  player->TeleportPlayer(kExitPoint);
  StartRoutine(SeatCameraAfterTeleport());
}

eng::Routine ArcadeManager::SeatCameraAfterTeleport() {
  // The camera is seated once the bear stands at the exit point, or the view would aim at where
  // it was.
  co_await eng::NextFixedStep();
  co_await eng::NextFrame();
  // Looked up after the waits rather than before them, as the manager could have gone in between.
  // The camera lands at (0, 1, -17) + (0, 3, 0) = (0, 4, -17).
  CameraManager* cams = CameraManager::Instance();
  if (CameraController* cam = cams ? cams->playerCameraController.get() : nullptr)
    cam->SetCameraPos(kExitPoint + kExitCameraOffset);
}

void ArcadeManager::OpenExitWindow() {
  if (GameManager* gm = GameManager::instance.get()) gm->TogglePlayerUI(false);
  eng::Object* hub = Panel(paths::kArcadeHub);
  if (hub) hub->SetActive(true);
  if (eng::Object* confirm = Panel(paths::kArcadeGoBack)) confirm->SetActive(false);
  if (UINavManager* nav = GameManager::GetNavManager()) nav->SetSelectedObject(Panel(paths::kArcadeHubGo), kSelectDelay);
}

void ArcadeManager::OpenConfirm() {
  if (eng::Object* hub = Panel(paths::kArcadeHub)) hub->SetActive(false);
  if (eng::Object* confirm = Panel(paths::kArcadeGoBack)) confirm->SetActive(true);
  if (UINavManager* nav = GameManager::GetNavManager()) nav->SetSelectedObject(Panel(paths::kArcadeGoBackGo), true);
  const CoinsManager* coins = CoinsManager::Instance();
  // Without a coins manager both labels read "x0"; with 12 coins they read "x12" and "x24". Only
  // text changes here, no coins are added.
  const int n = coins ? coins->GetDisplayedCount() : 0;
  SetLabel(Panel(paths::kArcadeCoinsText), "x" + std::to_string(n));
  SetLabel(Panel(paths::kArcadeCoinsX2Text), "x" + std::to_string(2 * n));
}

void ArcadeManager::RemoveAllCoins() {
  if (CoinsManager* coins = CoinsManager::Instance()) coins->RemoveAllCoins(1);
}
