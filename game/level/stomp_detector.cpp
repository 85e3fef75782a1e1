/*
 * Tags the object as a stomp target at start, so a scene object may come without the tag.
 */
#include "game/level/stomp_detector.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(StompDetector) { t.method("OnPlayerStomp", &StompDetector::OnPlayerStomp); }

void StompDetector::Start() {
  if (!object().CompareTag(tags::kStompDetector)) object().setTag(tags::kStompDetector);
}
