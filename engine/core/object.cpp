/*
 * Implements the scene tree: transforms that derive world poses from local ones, objects that own
 * their children and components, and the calls components make on their runtime. World matrix,
 * inverse, rotation and scale are worked out on demand and kept until a local value or the parent
 * changes. Tree and activity changes of objects in the world are passed on to the Runtime.
 * Routines and scheduled calls are forwarded to it, while methods and routines called by name are
 * looked up in the component's registered type.
 */
#include "engine/core/object.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Tracked::Tracked() : life_(std::make_shared<Life>()), id_(g_nextId.fetch_add(1)) {}
Tracked::~Tracked() = default;

// ---- Transform ----------------------------------------------------------------------------------

void Transform::setLocalRotation(const Quat& q) {
  if (Assign(rot_, glm::normalize(q))) Changed();
}

// Drops the kept world values here and below. Stopping at a transform that keeps nothing is right
// because working out a child's value first works out and keeps the same one in its parent, so an
// empty parent has only empty descendants. New kept values must hold to that.
void Transform::Changed() const {
  if (!kept_) return;
  kept_ = 0;
  for (auto& c : owner_.children_) c->transform_.Changed();
}

Transform* Transform::parent() const {
  Object* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Transform* Transform::root() const { return &owner_.root()->transform(); }
int Transform::childCount() const { return owner_.childCount(); }
Transform* Transform::GetChild(int index) const {
  Object* c = owner_.child(index);
  return c ? &c->transform() : nullptr;
}
Transform* Transform::Find(std::string_view path) const {
  Object* o = owner_.Find(path);
  return o ? &o->transform() : nullptr;
}
void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  owner_.SetParent(parent ? &parent->object() : nullptr, keepWorldPose);
}

Mat4 Transform::localToWorld() const {
  if (kept_ & kMatrix) return world_;
  Mat4 local = TRS(pos_, rot_, scale_);
  const Transform* p = parent();
  world_ = p ? p->localToWorld() * local : local;
  kept_ |= kMatrix;
  return world_;
}

Mat4 Transform::worldToLocal() const {
  if (kept_ & kInverse) return inverse_;
  // Going through localToWorld also keeps the matrix here and in the ancestors, which Changed
  // depends on to reach this inverse.
  inverse_ = glm::inverse(localToWorld());
  kept_ |= kInverse;
  return inverse_;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(pos_) : pos_;
}

void Transform::setPosition(const Vec3& world) {
  const Transform* p = parent();
  if (Assign(pos_, p ? p->InverseTransformPoint(world) : world)) Changed();
}

Quat Transform::rotation() const {
  if (kept_ & kRotation) return worldRot_;
  const Transform* p = parent();
  worldRot_ = p ? glm::normalize(p->rotation() * rot_) : rot_;
  kept_ |= kRotation;
  return worldRot_;
}

void Transform::setRotation(const Quat& q) {
  const Transform* p = parent();
  // World rotation is parent times local, so the parent's is undone from the left: a world turn of
  // 120 degrees about Y under a parent turned 90 about Y stores 30.
  if (Assign(rot_, glm::normalize(p ? glm::inverse(p->rotation()) * q : q))) Changed();
}

Vec3 Transform::lossyScale() const {
  if (kept_ & kScale) return worldScale_;
  const Transform* p = parent();
  // Multiplied axis by axis with no regard to rotation, so it is inexact under a turned, unevenly
  // scaled chain. A child turned 90 degrees about Z in a parent scaled (2, 1, 1) still reports (2,
  // 1, 1), though its own x axis is not stretched.
  worldScale_ = p ? p->lossyScale() * scale_ : scale_;
  kept_ |= kScale;
  return worldScale_;
}

// Points use w = 1 to take in the translation; the vector versions use w = 0 to leave it out.
Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorld() * Vec4(v, 0.0f)); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const { return Vec3(worldToLocal() * Vec4(v, 0.0f)); }

void Transform::Translate(const Vec3& d, bool world) {
  setPosition(position() + (world ? d : TransformDirection(d)));
}

void Transform::Rotate(const Vec3& euler, bool world) {
  Quat r = Euler(euler);
  // The side of the product picks the axes: on the left r turns about world axes, on the right
  // about the object's own.
  if (world) setRotation(r * rotation());
  else setLocalRotation(rot_ * r);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat r = AngleAxis(degrees, glm::normalize(axis));
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - position();
  // A squared length of 1e-12 is a distance of 1e-6; a target nearer than that gives no usable
  // direction, so the rotation stays.
  if (glm::dot(d, d) > 1e-12f) setRotation(LookRotation(d, up));
}

// ---- Object -------------------------------------------------------------------------------------

Object::Object(std::string name) : name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

void Object::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Outside the world only the flag changes, and nobody is told.
  if (inWorld_ && Runtime::Exists()) Runtime::Get().ObjectActiveChanged(*this);
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Object* Object::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

// A linear search. The result 0 also stands for not found, so it does not prove that the object is
// first.
int Object::siblingIndex() const {
  if (!parent_) {
    if (!Runtime::Exists()) return 0;
    const auto& roots = Runtime::Get().roots();
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (roots[i].get() == this) return static_cast<int>(i);
    return 0;
  }
  for (std::size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Object::setSiblingIndex(int index) {
  if (!parent_) return;  // root order is not meaningful
  auto& v = parent_->children_;
  int cur = siblingIndex();
  index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
  if (cur == index) return;
  auto up = std::move(v[static_cast<std::size_t>(cur)]);
  v.erase(v.begin() + cur);
  // The index counts places after the removal, so it is the final position: moving A to 2 in A B C
  // D leaves B C D, then gives B C A D.
  v.insert(v.begin() + index, std::move(up));
}

void Object::SetAsLastSibling() {
  if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

// An object counts as its own child here, which is how SetParent also refuses to put an object
// under itself.
bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void Object::SetParent(Object* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // The world pose must be read before the object leaves its old parent.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  std::unique_ptr<Object> self;
  bool world = inWorld_ && Runtime::Exists();
  if (world) {
    self = Runtime::Get().Detach(*this);
  } else if (parent_) {
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [this](auto& c) { return c.get() == this; });
    self = std::move(*it);
    v.erase(it);
    parent_ = nullptr;
  } else {
    return;  // a detached root is owned by whoever made it
  }
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else if (world) {
    Runtime::Get().Adopt(std::move(self), nullptr);
  }
  // Kept world values still come from the old parent; they must go before the setters below use
  // the new one.
  transform_.Changed();
  if (keepWorldPose) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    // The local scale is the world scale over the new parent's: 6 under a parent of 2 becomes 3.
    // An axis where the parent is 0 takes the world value undivided.
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3(1.0f);
    transform_.setLocalScale(Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                  ps.z != 0 ? scale.z / ps.z : scale.z));
  }
  // A new parent can change whether the object is active in the hierarchy, even though its own
  // flag is the same.
  if (world) Runtime::Get().ObjectActiveChanged(*this);
}

// Walks the path part by part from this object. An empty path gives the object itself, empty parts
// are ignored, and ".." above a root gives null. Inactive children are found, destroyed ones
// passed over. Only the first child of a name is followed: with two children A, "A/B" misses a B
// that is under the second.
Object* Object::Find(std::string_view path) {
  Object* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") { cur = cur->parent_; continue; }
    Object* next = nullptr;
    for (auto& c : cur->children_)
      if (c->alive() && c->name_ == part) { next = c.get(); break; }
    cur = next;
  }
  return cur;
}

std::string Object::path() const {
  std::string p = name_;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Component* Object::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

void Object::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Set before the Runtime hears of the component, since object() and the look-ups through it need
  // the owner.
  raw->object_ = this;
  if (!raw->type_) raw->type_ = TypeRegistry::Get().Find(std::type_index(typeid(*raw)));
  // The registered type's hooks hold only for an object of exactly that type.
  if (raw->type_ && raw->type_->cppType == std::type_index(typeid(*raw))) raw->frameHooks_ &= raw->type_->frameHooks;
  components_.push_back(std::move(c));
  if (inWorld_ && Runtime::Exists()) Runtime::Get().AttachComponent(*this, *raw);
}

// ---- Component ----------------------------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }

bool Component::isActiveAndEnabled() const {
  return alive() && enabled_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Told after the flag is set, so isActiveAndEnabled() already gives the new answer, and also for
  // objects outside the world.
  ActivityChanged();
  if (object_ && object_->inWorld_ && Runtime::Exists()) Runtime::Get().ComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine r) { return Runtime::Get().StartRoutine(*this, std::move(r)); }

RoutineHandle Component::StartRoutine(std::string_view name, const Arg& arg) {
  if (type_) {
    auto it = type_->routines.find(name);
    if (it != type_->routines.end())
      return Runtime::Get().StartRoutine(*this, it->second.make(*this, arg), std::string(name));
  }
  // An unknown name is not fatal: it logs a warning and returns an empty handle.
  log::Warn("{}: no routine named '{}' on {}", object_ ? object_->path() : "?", name, type_ ? type_->name : "?");
  return {};
}

void Component::StopRoutine(const RoutineHandle& h) { Runtime::Get().StopRoutine(h); }
void Component::StopRoutine(std::string_view name) { Runtime::Get().StopRoutines(*this, name, true); }
void Component::StopAllRoutines() { Runtime::Get().StopRoutines(*this); }

// The -1 stands where InvokeRepeating passes its rate.
void Component::Invoke(std::string_view method, float delay) { Runtime::Get().Invoke(*this, method, delay, -1); }
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  Runtime::Get().Invoke(*this, method, delay, rate);
}
void Component::CancelInvoke() { Runtime::Get().CancelInvoke(*this); }
void Component::CancelInvoke(std::string_view method) { Runtime::Get().CancelInvoke(*this, method, true); }
bool Component::IsInvoking() const { return Runtime::Get().IsInvoking(*this); }
bool Component::IsInvoking(std::string_view method) const { return Runtime::Get().IsInvoking(*this, method, true); }

// Does not look at the enabled flag, so a disabled component can be called. A missing method is
// not logged here; the caller must act on false, as Event::Invoke does with its warning.
bool Component::CallMethod(std::string_view name, const Arg& arg) {
  if (!type_) return false;
  auto it = type_->methods.find(name);
  if (it == type_->methods.end()) return false;
  it->second.call(*this, arg);
  return true;
}

}  // namespace eng
