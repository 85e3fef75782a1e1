/*
 * Swaps the scene-wide shadow colour when the player enters and puts the remembered one back on
 * exit; other colliders change nothing.
 */
#include "game/level/shadow_color_area.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(ShadowColorArea) {
  t.field("shadowColor", &ShadowColorArea::shadowColor);
  t.state("defaultColor", &ShadowColorArea::defaultColor);
}

// Read once, so leaving restores the colour of the scene's start, not one set since.
void ShadowColorArea::Start() { defaultColor = eng::RenderSettings::Get().subtractiveShadowColor; }

void ShadowColorArea::OnTriggerEnter(eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayer)) eng::RenderSettings::Get().subtractiveShadowColor = shadowColor;
}

void ShadowColorArea::OnTriggerExit(eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayer)) eng::RenderSettings::Get().subtractiveShadowColor = defaultColor;
}
