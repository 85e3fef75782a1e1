/*
 * Plays the entrance in two parts: OnStartAnim sets off the camera shot, the machine's animation
 * and the sound, then leaves Shrink running to scale the player over the following frames.
 */
#include "game/progression/shrinking_machine.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(ShrinkingMachine) {
  DescribeLevelEntrance(t);
  t.field("sizeCurve", &ShrinkingMachine::sizeCurve);
  t.field("sound", &ShrinkingMachine::sound);
}

void ShrinkingMachine::OnStartAnim() {
  if (CinematicManager* cm = CinematicManager::instance.get())
    cm->StartCinematic(Cinematic("", transform().position() + eng::Vec3(-4, 3, -4), eng::Vec3(0.0f),
                                 CameraMode::Fixed, 10, "", 100, 0));
  PlayOwnAnimation();
  if (GameManager* gm = GameManager::instance.get()) gm->Create2DSound(sound, 90, 110, 1);
  StartRoutine(Shrink());
}

eng::Routine ShrinkingMachine::Shrink() {
  if (PlayerController* player = PlayerController::instance.get()) player->EnablePhysics(false);
  co_await eng::WaitSeconds(kShrinkWait);
  float t = 0;
  while (t < 1) {
    // Half the frame time makes the curve last two seconds, after the two-second wait. The last
    // step may overshoot: 0.995 + 0.5 * 0.016 = 1.003, so the curve is also evaluated slightly
    // past 1.
    t += eng::Time::deltaTime() * 0.5f;
    // Looked up again each frame, since the player may be gone after a wait.
    if (PlayerController* player = PlayerController::instance.get())
      player->transform().setLocalScale(eng::Vec3(sizeCurve.Evaluate(t)));
    co_await eng::NextFrame();
  }
}
