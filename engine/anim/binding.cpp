/*
 * Turns a property name from a clip into something that can be driven. TransformChannel maps the
 * built-in names to channel numbers; other names go to resolvers held in one process-wide
 * registry, which RegisterPropertyResolver fills and ResolveCustomProperty searches.
 */
#include "engine/anim/binding.h"

#include <algorithm>
#include <map>
#include <vector>

namespace eng {

namespace {
// Built on first use, so a registration made during static initialisation in another source file
// still finds the map constructed.
std::map<std::string, PropertyResolver, std::less<>>& Resolvers() {
  static std::map<std::string, PropertyResolver, std::less<>> r;
  return r;
}
}  // namespace

void RegisterPropertyResolver(std::string prefix, PropertyResolver resolver) {
  Resolvers()[std::move(prefix)] = std::move(resolver);
}

std::optional<PropertyAccessor> ResolveCustomProperty(Object& target, std::string_view property) {
  // Longest prefix first; a resolver with nothing to offer passes to the shorter ones.
  std::vector<const std::pair<const std::string, PropertyResolver>*> matches;
  for (auto& entry : Resolvers())
    if (property.starts_with(entry.first)) matches.push_back(&entry);
  std::sort(matches.begin(), matches.end(), [](auto* a, auto* b) { return a->first.size() > b->first.size(); });
  for (auto* m : matches)
    if (auto acc = m->second(target, property)) return acc;
  return std::nullopt;
}

// The result is group * 3 + axis: localEulerAngles.y is group 1, axis 1, so channel 4.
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
