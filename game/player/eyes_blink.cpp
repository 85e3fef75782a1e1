#include "game/player/eyes_blink.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"

TWK_COMPONENT(EyesBlink) {
  t.field("minBlinkTime", &EyesBlink::minBlinkTime);
  t.field("maxBlinkTime", &EyesBlink::maxBlinkTime);
}

void EyesBlink::Start() { _anim = GetComponent<eng::ClipPlayer>(); }

void EyesBlink::OnEnable() { StartRoutine(BlinkLoop()); }

eng::Routine EyesBlink::BlinkLoop() {
  // Ends at the first check after the component was disabled; a blink already waited for plays.
  while (enabled()) {
    co_await eng::WaitSeconds(eng::Random::Range(minBlinkTime * 10.0f, maxBlinkTime * 10.0f) / 10.0f);
    if (eng::ClipPlayer* a = _anim.get()) {
      a->Stop();
      a->Play();
    }
  }
}
