/*
 * Translates pointer events into TWKInput's shared camera state: a press zeroes the turn and looks
 * for a double tap, a drag sets the turn, and LateUpdate or Release clears it. Touch positions are
 * kept as screen fractions, so the tap distance does not depend on the resolution.
 */
#include "game/ui/camera_drag_input.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/window.h"
#include "game/core/level_loader.h"
#include "game/core/twk_input.h"

#include <algorithm>

TWK_COMPONENT(CameraDragInput) {
  t.state("lastButtonPress", &CameraDragInput::lastButtonPress);
  t.state("lastDrag", &CameraDragInput::lastDrag);
}

namespace {

// At least 1 on each side, because callers divide by it.
eng::Vec2 ScreenSize() {
  return eng::Vec2(static_cast<float>(std::max(1, eng::Screen::width())),
                   static_cast<float>(std::max(1, eng::Screen::height())));
}

float Now() { return static_cast<float>(eng::Time::time()); }

}  // namespace

void CameraDragInput::OnPointerDown(eng::PointerEventData& e) {
  if (LevelLoader::isLoading) return;
  const float now = Now();
  const eng::Vec2 pos = e.position / ScreenSize();
  const float since = now - lastButtonPress;
  const eng::Vec2 d = pos - lastTouchPos;
  // The second press must come 0.1 to 0.4 s after the first and land less than a tenth of the
  // screen away, compared squared. Example: an offset of (0.06, 0.05) gives 0.0061, below 0.01,
  // and counts.
  if (since > 0.1f && since < 0.4f && glm::dot(d, d) < 0.01f) TWKInput::centerCamera = true;
  TWKInput::SetTouchCameraDrag(eng::Vec2(0.0f));
  lastButtonPress = now;
  lastTouchPos = pos;
}

void CameraDragInput::OnDrag(eng::PointerEventData& e) {
  if (LevelLoader::isLoading) return;
  const eng::Vec2 screen = ScreenSize();
  lastDrag = Now();
  // A drag over the full width adds up to 360. Vertically, each event is capped at 10: on a height
  // of 1080, 54 pixels give 7, while 108 give 14 and are cut to 10.
  TWKInput::SetTouchCameraDrag(
      eng::Vec2(e.delta.x / screen.x * 360.0f, std::clamp(e.delta.y / screen.y * 140.0f, -10.0f, 10.0f)));
  lastTouchPos = e.position / screen;
}

void CameraDragInput::LateUpdate() {
  // A finger that rests on the area stops turning the camera: no drag for longer than a frame.
  // Half a frame of margin keeps float noise in the times from deciding it a frame early.
  if (TWKInput::holdTouchCameraDrag && Now() - lastDrag > 1.5f * eng::Time::deltaTime())
    TWKInput::touchCameraDrag = eng::Vec2(0.0f);
}

// Also run on enabling and disabling, so a drag cut off without its finger-up event does not keep
// turning the camera.
void CameraDragInput::Release() {
  if (!TWKInput::instance) return;
  TWKInput::ReleaseTouchCameraDrag();
  TWKInput::centerCamera = false;
}

void CameraDragInput::OnPointerUp(eng::PointerEventData&) { Release(); }
void CameraDragInput::OnEnable() { Release(); }
void CameraDragInput::OnDisable() { Release(); }
