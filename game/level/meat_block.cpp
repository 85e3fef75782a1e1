#include "game/level/meat_block.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/components.h"

#include <algorithm>

TWK_COMPONENT(MeatBlock) {
  t.field("acid", &MeatBlock::acid);
  t.state("isStomped", &MeatBlock::isStomped);
}

void MeatBlock::OnPlayerStomp() {
  if (isStomped) return;
  isStomped = true;
  transform().Translate(eng::Vec3(0, -1, 0), true);
  if (auto* r = GetComponent<eng::Renderer>())
    if (eng::MaterialRef m = r->material()) m->setColor(eng::Color(0.6f, 0.6f, 0.6f, 1.0f));
  StartRoutine(LowerAcid());
}

eng::Routine MeatBlock::LowerAcid() {
  // The acid moves by this block's share each frame rather than to a height remembered at the
  // start, so blocks stomped close together add up instead of overwriting each other.
  float t = 0;
  while (t < 1) {
    const float next = std::min(1.0f, t + eng::Time::deltaTime());
    if (eng::Object* a = acid.get()) a->transform().Translate(eng::Vec3(0, -(next - t), 0), true);
    t = next;
    if (t < 1) co_await eng::NextFrame();
  }
}
