/*
 * Start cuts the cloud loose and finds its anchor, LateUpdate places and spins it, and OnDestroy
 * removes it, since a detached child no longer goes with the item.
 */
#include "game/cosmetics/cloud_hat.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <cmath>

TWK_COMPONENT(CloudHat) { t.state("eulerRot", &CloudHat::eulerRot); }

void CloudHat::Start() {
  if (transform().childCount() > 0) {
    eng::Object* c = transform().GetChild(0)->object().parent() ? &transform().GetChild(0)->object() : nullptr;
    if (c) {
      c->SetParent(nullptr, true);
      c->transform().setRotation(eng::Quat(1, 0, 0, 0));
      cloud = c;
    }
  }
  eng::Transform* a = transform().parent();
  // One parent step above and two here reach the great-grandparent; a shorter chain leaves the
  // anchor empty and LateUpdate idle.
  for (int i = 0; i < 2 && a; ++i) a = a->parent();
  anchor = a ? &a->object() : nullptr;
}

void CloudHat::LateUpdate() {
  eng::Object* a = anchor.get();
  eng::Object* c = cloud.get();
  if (!a || !c) return;
  const auto time = static_cast<float>(eng::Time::time());
  // Hovers between 2.4 and 2.6 above the anchor.
  c->transform().setPosition(a->transform().position() + eng::Vec3(0, 2.5f + 0.1f * std::sin(time), 0));
  eulerRot.y += 15.0f * eng::Time::deltaTime();
  c->transform().setEulerAngles(eulerRot);
}

void CloudHat::OnDestroy() {
  if (eng::Object* c = cloud.get()) eng::Destroy(c);
}
