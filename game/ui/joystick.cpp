/*
 * Turns one finger's drag into TWKInput::rawMoveInput and draws the stick from that same vector.
 * The pointer handlers only set the vector and the base's target position; Update then moves the
 * knob and base. Finger positions are in screen pixels and the stick's sizes in canvas units, with
 * screenScaleFactor converting between them.
 */
#include "game/ui/joystick.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/window.h"
#include "game/core/level_loader.h"
#include "game/core/twk_input.h"
#include "game/core/twk_utils.h"

#include <algorithm>

TWK_COMPONENT(Joystick) {
  t.state("anchoredStickSize", &Joystick::anchoredStickSize);
  t.state("joystickHolderTargetPos", &Joystick::joystickHolderTargetPos);
  t.state("screenScaleFactor", &Joystick::screenScaleFactor);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("Joystick", "movingStick", &Joystick::movingStick);
  return true;
}();

void Joystick::Start() {
  TWKInput::rawMoveInput = eng::Vec2(0.0f);
  if (object().childCount() > 0) {
    eng::Object* base = object().child(0);
    joystickHolderTransform = base->GetComponent<eng::RectTransform>();
    if (base->childCount() > 0) stickRect = base->child(0)->GetComponent<eng::RectTransform>();
  }
  if (eng::RectTransform* base = joystickHolderTransform.get()) {
    joystickHolderStartPos = joystickHolderTargetPos = base->anchoredPosition;
    // Half the base's width is the radius: a base 200 wide gives 100, the drag distance for full
    // input.
    anchoredStickSize = base->size().x * 0.5f;
  }
  UpdateScale();
}

void Joystick::UpdateScale() {
  const int w = eng::Screen::width(), h = eng::Screen::height();
  // The scale is worked out again only when the screen size changes. The stored size starts at 0,
  // so the first call computes it.
  if (w == lastScreenWidth && h == lastScreenHeight) return;
  screenScaleFactor = TWKUtils::GetCanvasScaleFactor();
  lastScreenWidth = w;
  lastScreenHeight = h;
}

void Joystick::CenterKnob() {
  if (eng::RectTransform* knob = stickRect.get()) knob->SetAnchoredPosition(eng::Vec2(0.0f));
}

void Joystick::OnEnable() {
  movingStick = false;
  finger_ = -1;
  UpdateScale();
  CenterKnob();
}

// Drops a drag in progress, so that neither the held flag nor the last direction outlasts the
// stick. The base jumps home at once, as Update is not there to ease it.
void Joystick::OnDisable() {
  movingStick = false;
  finger_ = -1;
  TWKInput::rawMoveInput = eng::Vec2(0.0f);
  CenterKnob();
  joystickHolderTargetPos = joystickHolderStartPos;
  if (eng::RectTransform* base = joystickHolderTransform.get()) base->SetAnchoredPosition(joystickHolderStartPos);
}

void Joystick::OnPointerDown(eng::PointerEventData& e) {
  if (movingStick) return;
  movingStick = true;
  finger_ = e.pointerId;
  fingerStartPos = e.position;
  // The distance from the start point is still zero here, so this clears any older move vector,
  // unless a level is loading.
  OnDrag(e);
  joystickHolderTargetPos = fingerStartPos * screenScaleFactor;
}

void Joystick::OnDrag(eng::PointerEventData& e) {
  if (!movingStick || e.pointerId != finger_ || LevelLoader::isLoading) return;
  const eng::Vec2 delta = e.position - fingerStartPos;
  const float len = glm::length(delta);
  const float d = len * screenScaleFactor;
  // With radius 100 and scale 0.5, a 300 pixel drag is 150 units and gives a unit vector, 120
  // pixels is 60 units and gives length 0.6, and 16 pixels is 8 units, inside the dead zone of 10.
  if (d >= anchoredStickSize) {
    TWKInput::rawMoveInput = len > 1e-5f ? delta / len : eng::Vec2(0.0f);
  } else if (d < 0.1f * anchoredStickSize) {
    TWKInput::rawMoveInput = eng::Vec2(0.0f);  // dead zone
  } else {
    TWKInput::rawMoveInput = delta * screenScaleFactor / anchoredStickSize;
  }
}

void Joystick::OnPointerUp(eng::PointerEventData& e) {
  // While the stick is held, only the finger holding it can release it.
  if (movingStick && e.pointerId != finger_) return;
  movingStick = false;
  finger_ = -1;
  CenterKnob();
  TWKInput::rawMoveInput = eng::Vec2(0.0f);
  joystickHolderTargetPos = joystickHolderStartPos;
}

void Joystick::Update() {
  UpdateScale();
  eng::Vec2 v = TWKInput::rawMoveInput;
  // The vector is cut to length 1 for drawing only, which keeps the knob within the radius.
  if (glm::length(v) > 1.0f) v = glm::normalize(v);
  if (eng::RectTransform* knob = stickRect.get()) knob->SetAnchoredPosition(v * anchoredStickSize);
  if (eng::RectTransform* base = joystickHolderTransform.get()) {
    // The base covers a share of the remaining way each frame, a third at 60 frames a second. The
    // cap at 1 stops a long frame from overshooting.
    const float t = std::min(1.0f, eng::Time::deltaTime() * 20.0f);
    base->SetAnchoredPosition(base->anchoredPosition + (joystickHolderTargetPos - base->anchoredPosition) * t);
  }
}
