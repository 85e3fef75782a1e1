#pragma once
// Components: behaviour attached to a scene object. The hooks are called by the runtime:
//   Awake        once, when the object is first active in the hierarchy (at creation if active)
//   OnEnable     each time the component becomes enabled and its object active
//   Start        once, before the component's first Update (same frame for objects made at run time)
//   FixedUpdate  every physics step; Update every frame; LateUpdate after every frame's Update
//   OnDisable / OnDestroy, OnApplicationPause(paused)
// Physics and rendering modules deliver their notices through the virtuals below.
#include "engine/core/frame_hooks.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class Object;
class Transform;
struct TypeInfo;
class Collider;
struct Collision;
class Collider2D;

// Optional argument of methods called by name (scheduled calls, animation events, scene bindings).
using Arg = std::variant<std::monostate, float, int, std::string>;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  Object& object() const { return *object_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  const TypeInfo* type() const { return type_; }

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Physics notices, after each simulation step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*c*/) {}
  virtual void OnCollisionStay(const Collision& /*c*/) {}
  virtual void OnCollisionExit(const Collision& /*c*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

  // Rendering notices.
  virtual void OnWillRenderObject() {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  // Step routines owned by this component.
  RoutineHandle StartRoutine(Routine r);
  RoutineHandle StartRoutine(std::string_view name, const Arg& arg = {});
  void StopRoutine(const RoutineHandle& h);
  void StopRoutine(std::string_view name);  // routines started by that name
  void StopAllRoutines();

  // Calls scheduled by method name, on game time. They also run while the component is disabled,
  // and StopAllRoutines leaves them alone; they end with the object.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // Calls a method registered with the component's type. False when there is none by that name.
  bool CallMethod(std::string_view name, const Arg& arg = {});

  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

 protected:
  // Told when isActiveAndEnabled() or object().destroying() may have changed, for components
  // that keep a module's list of the live ones in step without walking them all each frame. It
  // may come when nothing changed, and must not change the scene. Not told when the component
  // goes at once (its OnDestroy follows).
  virtual void ActivityChanged() {}

 private:
  friend class Runtime;
  friend class Object;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::uint64_t seq_ = 0;
  std::uint8_t frameHooks_ = kAllFrameHooks;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;  // OnEnable was called and OnDisable not yet
  bool pendingStart_ = false;
  bool destroying_ = false;
};

}  // namespace eng

// The component look-ups above are defined with Object; every user of a component gets them.
#include "engine/core/object.h"
