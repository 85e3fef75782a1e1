/*
 * Update records the pointer in pixels and, on Space, the start point; LateUpdate then draws the
 * line from that frame's values as a thin quad.
 */
#include "game/dev/virtual_fx.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/render/draw2d.h"
#include "engine/render/window.h"
#include "game/core/twk_input.h"

#include <glm/geometric.hpp>

TWK_COMPONENT(VirtualFX) {
  t.field("material", &VirtualFX::material);
  t.state("lineStart", &VirtualFX::lineStart);
}

void VirtualFX::Update() {
  pointer = TWKInput::GetPointerPos();
  const eng::Vec2 screen(static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()));
  // Stored as a fraction so that the start keeps its relative place when the window size changes.
  if (eng::Input::GetKeyDown("Space")) lineStart = pointer / screen;
}

void VirtualFX::LateUpdate() {
  if (!material) {
    // Warns once, not every frame.
    if (!warned_) eng::log::Warn("Please Assign a material on the inspector");
    warned_ = true;
    return;
  }
  const eng::Vec2 screen(static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()));
  const eng::Vec2 a = lineStart * screen, b = pointer;
  const eng::Vec2 d = b - a;
  const float length = glm::length(d);
  // A near-zero line has no direction, and the division below would fail.
  if (length < 1e-3f) return;
  // Half the width, perpendicular to the line: for d = (10, 0) this is (0, 1), giving one pixel on
  // either side.
  const eng::Vec2 n = eng::Vec2(-d.y, d.x) / length * (kLineWidth / 2);
  eng::Draw2D::Quad({a - n, a + n, b + n, b - n}, {eng::Vec2(0, 0), eng::Vec2(0, 1), eng::Vec2(1, 1), eng::Vec2(1, 0)},
                    eng::Color(1, 0, 0, 1));
}
