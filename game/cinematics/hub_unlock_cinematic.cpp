/*
 * Plays the due unlock shots one at a time. CheckUnlockCinematic finds the first price that is
 * reached but not yet flagged in the save; ShowCinematic starts its shot, sets the flag and
 * schedules the next check for when the shot should be over. With nothing left due, no further
 * check is scheduled. CameraMovement runs beside the shot.
 */
#include "game/cinematics/hub_unlock_cinematic.h"

#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/language_manager.h"
#include "game/core/save_manager.h"
#include "game/core/twk_utils.h"

#include <algorithm>

TWK_COMPONENT(HubUnlockCinematic) {
  t.field("names", &HubUnlockCinematic::names);
  t.field("cinematicDuration", &HubUnlockCinematic::cinematicDuration);
  t.state("recursionLevel", &HubUnlockCinematic::recursionLevel);
  t.method("CheckUnlockCinematic", &HubUnlockCinematic::CheckUnlockCinematic);
}

void HubUnlockCinematic::Start() {
  TWKUtils::Invoke(this, [this] { CheckUnlockCinematic(); }, 0.01f);
}

void HubUnlockCinematic::CheckUnlockCinematic() {
  // Bounds the chain: with five unlocks the levels 0 to 5 pass, so a visit makes six checks at
  // most, retries included.
  if (recursionLevel > GetUnlockCount()) return;
  ++recursionLevel;
  const SaveGame& save = SaveManager::GetCurrentSave();
  const int freed = save.GetSavedBearsCount();
  for (int i = 0; i < GetUnlockCount(); ++i) {
    // The saved list may be shorter than the price table; a missing entry counts as not shown.
    const bool shown = static_cast<std::size_t>(i) < save.unlockCinematic.size() && save.unlockCinematic[i];
    // Prices need not rise with the index: with 8 bears freed, unlocks 0, 2 and 3 are due and play
    // in that order, while 1 waits for 22.
    if (!shown && freed >= prices[static_cast<std::size_t>(i)]) {
      ShowCinematic(i);
      return;
    }
  }
}

void HubUnlockCinematic::ShowCinematic(int index) {
  if (index < 0 || index >= object().childCount() || index >= GetUnlockCount()) return;
  const eng::Transform& marker = object().child(index)->transform();
  CinematicManager* cm = CinematicManager::instance.get();
  const std::string text = LanguageManager::GetText("ui_unlock") + " " +
                           LanguageManager::GetText(names[static_cast<std::size_t>(index)]) + "!";
  const bool started = cm && cm->StartCinematic(Cinematic(text, marker.position(), marker.eulerAngles(),
                                                           CameraMode::Wait,
                                                           static_cast<float>(cinematicDuration), "Vureze", 100, 0));
  if (!started) {
    // The unlock stays due: it is tried again shortly, or on the next visit.
    TWKUtils::Invoke(this, [this] { CheckUnlockCinematic(); }, kRetryDelay);
    return;
  }
  // Flagged only once the shot was accepted, and before the next check, which would otherwise pick
  // the same index again.
  std::vector<bool>& flags = SaveManager::GetCurrentSave().unlockCinematic;
  if (static_cast<std::size_t>(index) >= flags.size()) flags.resize(static_cast<std::size_t>(index) + 1, false);
  flags[static_cast<std::size_t>(index)] = true;
  StartRoutine(CameraMovement(index));
  TWKUtils::Invoke(this, [this] { CheckUnlockCinematic(); }, static_cast<float>(cinematicDuration));
}

eng::Routine HubUnlockCinematic::CameraMovement(int index) {
  const eng::Transform& marker = object().child(index)->transform();
  const eng::Vec3 s = marker.position();
  const eng::Vec3 e = s + marker.forward() * kTravel;
  const double t0 = eng::Time::time();
  // Ends a second before the shot: 5 s gives 4 s of travel, then the wait below.
  const float glide = static_cast<float>(cinematicDuration) - 1.0f;
  while (eng::Time::time() - t0 < glide) {
    const float u0 = glide > 0 ? std::clamp(static_cast<float>(eng::Time::time() - t0) / glide, 0.0f, 1.0f) : 1.0f;
    // Eases in and out: at a quarter of the time u is about 0.16, at half it is 0.5, so 15 units
    // along and 60 degrees.
    const float u = 3 * u0 * u0 - 2 * u0 * u0 * u0;
    if (CameraManager* cams = CameraManager::Instance())
      if (eng::VirtualCamera* cam = cams->waitVCam.get()) {
        cam->transform().setPosition(s + (e - s) * u);
        cam->fieldOfView = kStartFov - kFovNarrowing * u;
      }
    co_await eng::NextFrame();
  }
  co_await eng::WaitSeconds(1);
  if (CameraManager* cams = CameraManager::Instance())
    if (eng::VirtualCamera* cam = cams->waitVCam.get()) cam->fieldOfView = kRestFov;
}
