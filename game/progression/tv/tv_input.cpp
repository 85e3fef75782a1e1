/*
 * Turns contact with a floor button into calls on the TV game. Direction pads work from the
 * repeated stay notices, while the other buttons sink once on entry and rise on exit.
 */
#include "game/progression/tv/tv_input.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/progression/tv/tv_game.h"

TWK_COMPONENT(TVInput) {
  t.field("game", &TVInput::game);
  t.field("input", &TVInput::input);
  t.field("physicalButton", &TVInput::physicalButton);
}

// Up and down tilt about x, left and right about z, with opposite signs within each pair: input 1
// gives (0, 0, 4).
eng::Vec3 TVInput::TiltFor() const {
  const float r = static_cast<float>(rot);
  switch (input) {
    case 0: return {-r, 0, 0};
    case 1: return {0, 0, r};
    case 2: return {r, 0, 0};
    case 3: return {0, 0, -r};
    default: return {0, 0, 0};
  }
}

void TVInput::OnTriggerEnter(eng::Collider& /*other*/) {
  if (IsDirection()) return;
  if (eng::Object* part = physicalButton.get()) {
    eng::Vec3 p = part->transform().localPosition();
    p.y = kPressedY;
    part->transform().setLocalPosition(p);
  }
  if (input == 4)
    if (TVGame* g = game.get()) g->StartGame();
}

void TVInput::OnTriggerStay(eng::Collider& /*other*/) {
  if (!IsDirection()) return;
  TVGame* g = game.get();
  if (!g) return;
  // Must be repeated for as long as the pad is held, because TVGame::FixedUpdate zeroes the speed
  // in each step.
  g->Input(input);
  if (eng::Object* part = physicalButton.get()) part->transform().setEulerAngles(TiltFor());
}

void TVInput::OnTriggerExit(eng::Collider& /*other*/) {
  eng::Object* part = physicalButton.get();
  if (!part) return;
  if (IsDirection()) {
    // The identity rotation, set in world space like the tilt, so the pad ends level whatever its
    // parent's rotation.
    part->transform().setRotation(eng::Quat(1, 0, 0, 0));
  } else {
    eng::Vec3 p = part->transform().localPosition();
    p.y = kReleasedY;
    part->transform().setLocalPosition(p);
  }
}
