#pragma once
// Scene objects: a named node of the hierarchy with a transform and components.
#include "engine/core/frame_hooks.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

class Component;
class Object;
struct TypeInfo;

// Pose of an object relative to its parent. World values are derived from the parents when first
// read and kept until this transform or one above it changes or moves to another parent.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Object& object() const { return owner_; }

  Vec3 localPosition() const { return pos_; }
  void setLocalPosition(const Vec3& p) {
    if (Assign(pos_, p)) Changed();
  }
  Quat localRotation() const { return rot_; }
  void setLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const { return EulerAngles(rot_); }
  void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Euler(e)); }
  Vec3 localScale() const { return scale_; }
  void setLocalScale(const Vec3& s) {
    if (Assign(scale_, s)) Changed();
  }

  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void setEulerAngles(const Vec3& e) { setRotation(Euler(e)); }
  Vec3 lossyScale() const;
  void SetPositionAndRotation(const Vec3& p, const Quat& q) { setPosition(p); setRotation(q); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  void setForward(const Vec3& f) { setRotation(LookRotation(f)); }

  // Local to world and back. Points take position, rotation and scale; directions only rotation;
  // vectors rotation and scale.
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;
  Vec3 InverseTransformVector(const Vec3& v) const;

  void Translate(const Vec3& d, bool world = false);
  // Euler degrees, about local axes unless world.
  void Rotate(const Vec3& euler, bool world = false);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

  // Hierarchy shortcuts on the owner.
  Transform* parent() const;
  Transform* root() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // A path of child names below this transform, "Canvas/Boss Text/Name"; inactive children count.
  Transform* Find(std::string_view path) const;
  void SetParent(Transform* parent, bool keepWorldPose = true);

 private:
  friend class Object;
  friend class Runtime;
  // Drops the kept world values here and below. A transform keeps a value only while its parent
  // keeps one too, so the walk stops at the first transform that keeps none.
  void Changed() const;
  // Writes v into field; false when it held exactly these bits already (a layout pass writing
  // the same place again keeps the world values below it).
  template <class V>
  static bool Assign(V& field, const V& v) {
    if (std::memcmp(&field, &v, sizeof(V)) == 0) return false;
    field = v;
    return true;
  }

  enum : std::uint8_t { kMatrix = 1, kInverse = 2, kRotation = 4, kScale = 8 };
  Object& owner_;
  Vec3 pos_{0.0f};
  Quat rot_{1, 0, 0, 0};
  Vec3 scale_{1.0f};
  mutable std::uint8_t kept_ = 0;  // which of the world values below are current
  mutable Mat4 world_{1.0f};
  mutable Mat4 inverse_{1.0f};
  mutable Quat worldRot_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1.0f};
};

class Object final : public Tracked {
 public:
  explicit Object(std::string name = "Object");
  ~Object() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Hierarchy.
  Object* parent() const { return parent_; }
  Object* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Object* child(int index) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void SetAsFirstSibling() { setSiblingIndex(0); }
  void SetAsLastSibling();
  // Re-parent (null: make a root). keepWorldPose keeps the world position, rotation and scale.
  void SetParent(Object* parent, bool keepWorldPose = true);
  Object* Find(std::string_view path);
  std::string path() const;
  bool IsChildOf(const Object* ancestor) const;

  // Components.
  template <class T, class... A>
  T* AddComponent(A&&... a) {
    auto c = std::make_unique<T>(std::forward<A>(a)...);
    T* raw = c.get();
    raw->frameHooks_ = FrameHooksOf<T>();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Set by Destroy until the end of the frame; such an object gets no further steps.
  bool destroying() const { return destroying_; }
  bool persistent() const { return persistent_; }

  // Visit this object and every descendant, pre-order.
  template <class F>
  void ForEach(F&& f) {
    f(*this);
    for (int i = 0; i < childCount(); ++i) child(i)->ForEach(f);
  }

 private:
  friend class Runtime;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when placed in the world
  bool inWorld_ = false;
  bool destroying_ = false;
  bool persistent_ = false;
  Transform transform_;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng

#include "engine/core/component.h"

namespace eng {

// A final type is matched by its type id alone: far cheaper than a dynamic_cast, which walks
// every base of every component tried.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  else return dynamic_cast<T*>(c);
}

template <class T>
T* Object::GetComponent() const {
  for (auto& c : components_)
    if (c->alive())
      if (auto* t = ComponentAs<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (c->alive())
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& ch : children_)
    if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (auto* t : GetComponents<T>()) out.push_back(t);
  for (auto& ch : children_)
    for (auto* t : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace eng

namespace eng {
template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return object_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return object_->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return object_->GetComponentsInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const { return object_->GetComponentInParent<T>(); }
}  // namespace eng
