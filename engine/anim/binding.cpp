#include "engine/anim/binding.h"

#include <map>

namespace eng {

namespace {
std::map<std::string, PropertyResolver, std::less<>>& Resolvers() {
  static std::map<std::string, PropertyResolver, std::less<>> r;
  return r;
}
}  // namespace

void RegisterPropertyResolver(std::string prefix, PropertyResolver resolver) {
  Resolvers()[std::move(prefix)] = std::move(resolver);
}

std::optional<PropertyAccessor> ResolveCustomProperty(Object& target, std::string_view property) {
  const PropertyResolver* best = nullptr;
  std::size_t bestLen = 0;
  for (auto& [prefix, r] : Resolvers())
    if (property.starts_with(prefix) && (!best || prefix.size() > bestLen)) {
      best = &r;
      bestLen = prefix.size();
    }
  if (!best) return std::nullopt;
  return (*best)(target, property);
}

int TransformChannel(std::string_view property) {
  static constexpr std::string_view kGroups[] = {"localPosition.", "localEulerAngles.", "localScale."};
  for (int g = 0; g < 3; ++g) {
    if (!property.starts_with(kGroups[g])) continue;
    std::string_view axis = property.substr(kGroups[g].size());
    if (axis == "x") return g * 3;
    if (axis == "y") return g * 3 + 1;
    if (axis == "z") return g * 3 + 2;
    return -1;
  }
  return -1;
}

}  // namespace eng
