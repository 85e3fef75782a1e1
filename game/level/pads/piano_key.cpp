/*
 * Plays a note when the player touches the key and runs a short dip animation. `canPlay` links the
 * two: OnPlayerCollision ignores contacts while it is false, and KeyRoutine clears it at the start
 * and sets it again at the end.
 */
#include "game/level/pads/piano_key.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/core/game_manager.h"

#include <cmath>

TWK_COMPONENT(PianoKey) {
  t.field("keyID", &PianoKey::keyID);
  t.field("sound", &PianoKey::sound);
  t.field("pitch", &PianoKey::pitch);
  t.state("canPlay", &PianoKey::canPlay);
  t.routine("KeyRoutine", &PianoKey::KeyRoutine);
}

void PianoKey::OnPlayerCollision() {
  if (!canPlay) return;
  if (keyID < 0 || keyID >= static_cast<std::int32_t>(pitch.size())) {
    // A scene value out of the table: the key still dips, silently.
    eng::log::Warn("piano key \"{}\" has key id {} outside 0..11", object().path(), keyID);
  } else if (GameManager* gm = GameManager::instance.get()) {
    const float p = static_cast<float>(pitch[static_cast<std::size_t>(keyID)]);
    gm->CreateSound(sound, transform().position(), p, p, 1, 40);
  }
  StartRoutine(KeyRoutine());
}

eng::Routine PianoKey::KeyRoutine() {
  canPlay = false;
  float t = 0;
  for (;;) {
    co_await eng::NextFrame();
    t += eng::Time::deltaTime();
    if (t >= 0.5f) break;
    // Over 0.5 s the sine's argument runs from 0 to 3.14, half a wave: the key tilts to 2 degrees
    // at 0.25 s and comes back.
    transform().setLocalEulerAngles(eng::Vec3(2 * std::sin(6.28f * t), 0, 0));
  }
  // The last frame rarely falls exactly on the end of the wave, so the leftover tilt is cleared
  // here.
  transform().setLocalEulerAngles(eng::Vec3(0.0f));
  canPlay = true;
}
