/*
 * Plays a mission's shot queue once for each time the static playCinematic flag is raised; all
 * missions share the flag, so a retry, or another mission started later, skips its introduction
 * until it is raised again.
 */
#include "game/progression/mission_cinematic.h"

#include "engine/core/reflect.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"

TWK_COMPONENT(MissionCinematic) {
  t.field("cinematics", &MissionCinematic::cinematics);
  t.method("PlayCinematic", &MissionCinematic::PlayCinematic);
}

void MissionCinematic::PlayCinematic() {
  if (!playCinematic) return;
  // The introduction cuts between its shots instead of blending across the level.
  if (CameraManager* cams = CameraManager::Instance()) cams->EnableSmoothTransition(false);
  if (CinematicManager* cm = CinematicManager::instance.get()) cm->StartCinematicQueue(cinematics);
  playCinematic = false;
}
