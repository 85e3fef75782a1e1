#include "game/level/stomp_detector.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"

TWK_COMPONENT(StompDetector) { t.method("OnPlayerStomp", &StompDetector::OnPlayerStomp); }

void StompDetector::Start() {
  if (!object().CompareTag("StompDetector")) object().setTag("StompDetector");
}
