#pragma once
// Handles: references to scene objects and components that read as none once the target is
// destroyed. Every long-lived reference in game code is a Handle, never a raw pointer.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace eng {

// Anchor whose expiry marks the death of its owner.
struct Life {};

// Common base of Object and Component: identity and lifetime.
class Tracked {
 public:
  Tracked();
  virtual ~Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  std::uint64_t instanceId() const { return id_; }
  const std::shared_ptr<Life>& life() const { return life_; }
  bool alive() const { return life_ != nullptr; }

 protected:
  friend class Runtime;
  void Kill() { life_.reset(); }

 private:
  std::shared_ptr<Life> life_;
  std::uint64_t id_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : ptr_(p) {
    if (p) {
      const Tracked* t = nullptr;
      if constexpr (std::is_base_of_v<Tracked, T>) t = p;
      else t = dynamic_cast<const Tracked*>(p);  // interfaces implemented by components
      if (t) life_ = t->life();
    }
    if (!p || life_.expired()) ptr_ = nullptr;
  }
  Handle(T& p) : Handle(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& o) : Handle(static_cast<T*>(o.get())) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  void reset() { life_.reset(); ptr_ = nullptr; }

  template <class U>
  Handle<U> as() const { return Handle<U>(dynamic_cast<U*>(get())); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::weak_ptr<Life> life_;
  T* ptr_ = nullptr;
};

}  // namespace eng
