/*
 * Moves a gradient position on by frame time and writes its colour to the material.
 */
#include "game/level/scenery/emission_colors.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"

TWK_COMPONENT(EmissionColors) {
  t.field("target", &EmissionColors::target);
  t.field("colors", &EmissionColors::colors);
  t.field("speed", &EmissionColors::speed);
  t.field("offset", &EmissionColors::offset);
}

void EmissionColors::Update() {
  offset += speed * eng::Time::deltaTime();
  // Subtracting keeps the overshoot: 1.02 goes on at 0.02.
  if (offset >= 1) offset -= 1;
  if (target) target->SetColor("_EmissionColor", colors.Evaluate(offset));
}
