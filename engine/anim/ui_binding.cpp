// Clips drive interface fades: "canvasGroup.alpha" on the target object's CanvasGroup (a cover
// that fades in and out, a banner that dims).
#include "engine/anim/binding.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/layout.h"

namespace eng {

namespace {

std::optional<PropertyAccessor> ResolveCanvasGroup(Object& o, std::string_view property) {
  if (property != "canvasGroup.alpha") return std::nullopt;
  CanvasGroup* g = o.GetComponent<CanvasGroup>();
  if (!g) return std::nullopt;
  Handle<CanvasGroup> h(g);
  return PropertyAccessor{[h]() { return h ? h->alpha : 0.0f; },
                          [h](float v) {
                            if (h) h->alpha = v;
                          }};
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterPropertyResolver("canvasGroup.", ResolveCanvasGroup);
  return true;
}();

}  // namespace

}  // namespace eng
