/*
 * Requests the level load directly from the trigger callback, without looking at the collider.
 */
#include "game/dev/temp_level4.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(TempLevel4) {}

void TempLevel4::OnTriggerEnter(eng::Collider& /*other*/) { eng::World().LoadScene(scenes::kLevel4); }
