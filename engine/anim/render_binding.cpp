// Clips drive renderer materials: "material.<colour>.r|g|b|a" ("color" is "_Color") and
// "material.<float>". Writing gives the renderer its own material copy, so one animated object
// does not recolour every object sharing its material.
#include "engine/anim/binding.h"
#include "engine/core/object.h"
#include "engine/render/components.h"

namespace eng {

namespace {

// Returns a reference so that the same function serves both reading and writing a channel. Any
// letter but r, g and b lands on alpha, so callers must pass only letters that ResolveMaterial has
// checked.
float& Channel(Color& c, char ch) {
  switch (ch) {
    case 'r': return c.r;
    case 'g': return c.g;
    case 'b': return c.b;
    default: return c.a;
  }
}

std::optional<PropertyAccessor> ResolveMaterial(Object& o, std::string_view property) {
  Renderer* r = o.GetComponent<Renderer>();
  if (!r) return std::nullopt;
  std::string_view rest = property.substr(std::string_view("material.").size());
  if (rest.empty()) return std::nullopt;
  Handle<Renderer> h(r);
  // The last dot counts as a channel separator only when exactly one of the letters r, g, b, a
  // follows it. With "material.color.r", rest is "color.r": the dot is at 5, the size is 7, and 5
  // + 2 matches. Anything else is taken whole as a float's name.
  const auto dot = rest.rfind('.');
  const bool channel = dot != std::string_view::npos && dot + 2 == rest.size() &&
                       std::string_view("rgba").find(rest.back()) != std::string_view::npos;
  if (channel) {
    std::string name(rest.substr(0, dot));
    if (name == "color") name = "_Color";
    const char ch = rest.back();
    return PropertyAccessor{
        [h, name, ch]() -> float {
          if (!h) return 0.0f;
          MaterialRef m = h->material();
          Color c = m ? m->GetColor(name) : Color();
          return Channel(c, ch);
        },
        [h, name, ch](float v) {
          if (!h) return;
          if (MaterialRef m = h->material()) {
            // Read, change one channel, write back: separate curves for r and g can drive one
            // colour without undoing each other.
            Color c = m->GetColor(name);
            Channel(c, ch) = v;
            m->SetColor(name, c);
          }
        }};
  }
  std::string name(rest);
  return PropertyAccessor{[h, name]() -> float {
                            MaterialRef m = h ? h->material() : nullptr;
                            return m ? m->GetFloat(name) : 0.0f;
                          },
                          [h, name](float v) {
                            if (MaterialRef m = h ? h->material() : nullptr) m->SetFloat(name, v);
                          }};
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterPropertyResolver("material.", ResolveMaterial);
  return true;
}();

}  // namespace

}  // namespace eng
