/*
 * Before each draw adds to the offset and applies it to u or v, leaving the other at 0. Undrawn
 * frames add nothing, so the scroll resumes where it stopped.
 */
#include "game/level/scenery/uv_animation.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/components.h"

TWK_COMPONENT(UvAnimation) {
  t.field("offset", &UvAnimation::offset);
  t.field("speed", &UvAnimation::speed);
  t.field("vertical", &UvAnimation::vertical);
}

void UvAnimation::Start() { _renderer = GetComponent<eng::Renderer>(); }

void UvAnimation::OnWillRenderObject() {
  eng::Renderer* r = _renderer.get();
  if (!r) return;
  offset += speed * eng::Time::deltaTime();
  r->material()->setMainTextureOffset(vertical ? eng::Vec2(0, offset) : eng::Vec2(offset, 0));
}
