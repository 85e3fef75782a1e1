#include "game/level/stomp_detector.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(StompDetector) {}
