/*
 * Eases a head toward the player's head after the frame's updates. The smoothed rotation is kept
 * in _headRotation and written to the head, so the easing continues from its own last result and
 * not from whatever pose the head was given in between. _lookedLastFrame lets the return to rest
 * be written once, when the player leaves the range.
 */
#include "game/level/head_look.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/player/player_controller.h"

#include <algorithm>
#include <cmath>

TWK_COMPONENT(HeadLook) {
  t.field("head", &HeadLook::head);
  t.field("maxDistance", &HeadLook::maxDistance);
  t.field("maxAngle", &HeadLook::maxAngle);
  t.state("_headRotation", &HeadLook::_headRotation);
  t.state("_lookedLastFrame", &HeadLook::_lookedLastFrame);
}

namespace {
float AngleBetween(const eng::Quat& a, const eng::Quat& b) {
  // A quaternion and its negative are the same rotation, so the absolute value picks the shorter
  // angle. A dot of 0.5 gives 120 degrees.
  const float d = std::fabs(glm::dot(a, b));
  if (d > 0.999999f) return 0;
  return glm::degrees(2.0f * std::acos(std::min(d, 1.0f)));
}
}  // namespace

void HeadLook::Start() {
  // Squared once here, so changing maxDistance after Start has no effect on the range test.
  _sqrMaxDistance = maxDistance * maxDistance;
  if (const eng::Object* h = head.get()) _headRotation = h->transform().rotation();
}

void HeadLook::LateUpdate() {
  eng::Object* h = head.get();
  if (!h || !PlayerController::instance) return;
  const eng::Vec3 from = h->transform().position();
  const eng::Vec3 to = PlayerController::GetHeadPos() - from;
  if (glm::dot(to, to) < _sqrMaxDistance) {
    // A look that starts again after a snap to rest begins from the pose the head has now.
    if (!_lookedLastFrame) _headRotation = h->transform().rotation();
    const eng::Quat look = eng::LookRotation(to);
    const eng::Quat body = transform().rotation();
    const eng::Quat aim = AngleBetween(look, body) < maxAngle ? look : body;
    // A frame of 0.02 s covers 12 percent of the remaining turn. The clamp keeps a frame longer
    // than a sixth of a second from turning past the aim.
    _headRotation = eng::Slerp(_headRotation, aim, std::clamp(6.0f * eng::Time::deltaTime(), 0.0f, 1.0f));
    h->transform().setRotation(_headRotation);
    _lookedLastFrame = true;
  } else if (_lookedLastFrame) {
    h->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
    _lookedLastFrame = false;
  }
}
