#pragma once
// What clips can drive. Transform properties are built in:
//   localPosition.x|y|z, localEulerAngles.x|y|z (degrees), localScale.x|y|z
// Other systems add theirs through a resolver for a property prefix; the renderer, for example,
// resolves "material.color.r|g|b|a" on the renderer of the target object:
//
//   eng::RegisterPropertyResolver("material.", [](eng::Object& o, std::string_view prop)
//       -> std::optional<eng::PropertyAccessor> { ... });
//
// A resolver returns nothing when the object has nothing to drive; the clip then skips the curve.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Object;

struct PropertyAccessor {
  std::function<float()> get;
  std::function<void(float)> set;
};

using PropertyResolver = std::function<std::optional<PropertyAccessor>(Object& target, std::string_view property)>;

// A later registration for the same prefix replaces the earlier one.
void RegisterPropertyResolver(std::string prefix, PropertyResolver resolver);
// Asks the resolvers whose prefix the property starts with, longest prefix first, until one
// offers an accessor.
std::optional<PropertyAccessor> ResolveCustomProperty(Object& target, std::string_view property);

// Built-in transform channels: 0-2 position, 3-5 Euler angles, 6-8 scale; -1 for none.
int TransformChannel(std::string_view property);

}  // namespace eng
