/*
 * Separates choosing a face from turning to it: RandomRotation only sets targetAngle, and Update
 * eases the child there frame by frame. A preview rolls from its routine, a worn die from the jump
 * latch.
 */
#include "game/cosmetics/dice.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/core/twk_input.h"

#include <algorithm>

TWK_COMPONENT(Dice) {
  t.field("preview", &Dice::preview);
  t.state("rolls", &Dice::rolls);
}

const std::array<eng::Vec3, 6> Dice::angles = {{{0, 0, 0}, {0, 0, 90}, {0, 0, 180}, {0, 0, 270}, {90, 0, 0}, {270, 0, 0}}};

void Dice::RandomRotation() {
  eng::Vec3 face = angles[static_cast<std::size_t>(eng::Random::Range(0, 6))];
  // Adds a random quarter turn: {90, 0, 0} with a draw of 3 becomes {90, 270, 0}.
  face.y += 90.0f * static_cast<float>(eng::Random::Range(0, 4));
  targetAngle = eng::Euler(face);
  ++rolls;
}

void Dice::Start() {
  RandomRotation();
  if (preview) StartRoutine(RollRoutine());
}

eng::Routine Dice::RollRoutine() {
  for (;;) {
    co_await eng::WaitSeconds(static_cast<float>(eng::Random::Range(5, 20)) / 10.0f);
    RandomRotation();
  }
}

void Dice::Update() {
  // One roll per press: the latch can stay up for frames while no jump consumes it.
  const bool latched = TWKInput::_jump;
  if (!preview && latched && !_wasLatched) RandomRotation();
  _wasLatched = latched;
  if (transform().childCount() == 0) return;
  eng::Transform& die = *transform().GetChild(0);
  // The cap stops frames longer than 0.125 s from turning past the target.
  die.setLocalRotation(eng::Slerp(die.localRotation(), targetAngle, std::min(8.0f * eng::Time::deltaTime(), 1.0f)));
}
