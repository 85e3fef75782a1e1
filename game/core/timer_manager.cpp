#include "game/core/timer_manager.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(TimerManager) {
  t.state("timerStarted", &TimerManager::timerStarted);
  t.state("timer", &TimerManager::timer);
}
