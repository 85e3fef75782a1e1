/*
 * Hands the tip text to the tips UI and then destroys the zone's object. An entry stopped by the
 * tag, the setting or a valid mission leaves the zone in place for a later visit.
 */
#include "game/level/vureze_tip_trigger.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/progression/mission_manager.h"
#include "game/ui/vureze_tips_ui.h"

TWK_COMPONENT(VurezeTipTrigger) { t.field("text", &VurezeTipTrigger::text); }

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("VurezeTipTrigger", "activated", &VurezeTipTrigger::activated);
  return true;
}();

void VurezeTipTrigger::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer) || !activated || MissionManager::IsMissionValid()) return;
  if (VurezeTipsUI* tips = VurezeTipsUI::Instance()) tips->ShowTip(text);
  eng::Destroy(&object());
}
