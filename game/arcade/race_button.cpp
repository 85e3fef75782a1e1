/*
 * Switches the race to this button's track and runs a camera shot timed to the track's piece
 * count.
 */
#include "game/arcade/race_button.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/arcade/race_controller.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(RaceButton) {
  t.field("controller", &RaceButton::controller);
  t.field("track", &RaceButton::track);
}

void RaceButton::OnTriggerEnter(eng::Collider& other) {
  RaceController* race = controller.get();
  // The current track's own button does nothing, so standing on it again does not restart the
  // build.
  if (!race || !other.object().CompareTag(tags::kPlayer) || race->currentTrack == track) return;
  race->SelectTrack(track);
  // The 10 matches `RaceController::kBuildRate`, a tenth of a second per piece, so change them
  // together: 20 pieces give 2 + 0.5 = 2.5 s.
  const float duration = static_cast<float>(race->PieceCount(track)) / 10.0f + kOverviewTail;
  if (CinematicManager* cinematics = CinematicManager::instance.get())
    cinematics->StartCinematic(Cinematic("", kOverviewPosition, kOverviewEuler, CameraMode::Wait, duration, "", 100, 0));
}
