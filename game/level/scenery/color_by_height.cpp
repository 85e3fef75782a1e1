/*
 * Each frame turns the object's world height into a gradient position and writes the colour found
 * there to its renderer's material.
 */
#include "game/level/scenery/color_by_height.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/components.h"

#include <algorithm>

TWK_COMPONENT(ColorByHeight) {
  t.field("minHeight", &ColorByHeight::minHeight);
  t.field("maxHeight", &ColorByHeight::maxHeight);
  t.field("colors", &ColorByHeight::colors);
  t.field("mr", &ColorByHeight::mr);
}

void ColorByHeight::Start() {
  if (!mr) mr = GetComponent<eng::Renderer>();
  if (minHeight == maxHeight)
    eng::log::Warn("colour by height \"{}\": minHeight and maxHeight are both {}; a step at that height",
                   object().path(), minHeight);
}

float ColorByHeight::GradientPosition(float height) const {
  if (minHeight == maxHeight) return height >= minHeight ? 1.0f : 0.0f;
  // Inside the range both differences are negative and cancel: with levels 0 and 1, height 0.25
  // gives -0.25 / -1 = 0.25. Levels given upside down work too, with the gradient running
  // downwards.
  return std::clamp((minHeight - height) / (minHeight - maxHeight), 0.0f, 1.0f);
}

void ColorByHeight::Update() {
  eng::Renderer* r = mr.get();
  if (!r) return;
  r->material()->setColor(colors.Evaluate(GradientPosition(transform().position().y)));
}
