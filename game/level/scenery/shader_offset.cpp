/*
 * Takes the renderer's shared material at start and each frame overwrites its offset with one
 * worked out from total game time, not from the frame before.
 */
#include "game/level/scenery/shader_offset.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/components.h"

TWK_COMPONENT(ShaderOffset) {
  t.field("speed", &ShaderOffset::speed);
  t.field("factor", &ShaderOffset::factor);
  t.state("offset", &ShaderOffset::offset);
}

namespace {
constexpr const char* kProperty = "_OffsetVector";
}

void ShaderOffset::Start() {
  if (auto* r = GetComponent<eng::Renderer>()) mat = r->sharedMaterial();
}

void ShaderOffset::Update() {
  // Multiplied in double and narrowed last, so a long session costs less precision.
  offset = factor * float(eng::Time::time() * double(speed));
  if (mat) mat->SetVector(kProperty, offset);
}

void ShaderOffset::OnDisable() {
  if (mat) mat->SetVector(kProperty, eng::Vec4(0.0f));
}
