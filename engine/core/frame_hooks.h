#pragma once
// The per-frame hooks a component type defines itself. The frame walks visit only the components
// whose type defines the hook, so the many that define none (meshes, colliders, bodies) cost a
// frame nothing. A type whose hooks cannot be told at compile time counts as defining all three.
#include <concepts>
#include <cstdint>

namespace eng {

class Component;

enum FrameHook : std::uint8_t {
  kHookUpdate = 1,
  kHookLateUpdate = 2,
  kHookFixedUpdate = 4,
  kAllFrameHooks = kHookUpdate | kHookLateUpdate | kHookFixedUpdate,
};

namespace detail {
// True only when T takes the hook from Component unchanged (an override, an overload, a hidden or
// inaccessible name all read as "defines it").
template <class T>
concept InheritsUpdate = requires { { &T::Update } -> std::same_as<void (Component::*)()>; };
template <class T>
concept InheritsLateUpdate = requires { { &T::LateUpdate } -> std::same_as<void (Component::*)()>; };
template <class T>
concept InheritsFixedUpdate = requires { { &T::FixedUpdate } -> std::same_as<void (Component::*)()>; };
}  // namespace detail

template <class T>
constexpr std::uint8_t FrameHooksOf() {
  return static_cast<std::uint8_t>((detail::InheritsUpdate<T> ? 0 : kHookUpdate) |
                                   (detail::InheritsLateUpdate<T> ? 0 : kHookLateUpdate) |
                                   (detail::InheritsFixedUpdate<T> ? 0 : kHookFixedUpdate));
}

}  // namespace eng
