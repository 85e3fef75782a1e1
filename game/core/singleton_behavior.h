#pragma once
// Base of the one-per-scene managers: the first instance of T registers itself; a later one
// logs and removes its whole object. A destroyed instance reads as none, so the next scene's
// manager registers even when nothing cleared the old one.
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

template <class T>
class SingletonBehavior : public eng::Component {
 public:
  static T* Instance() { return _instance.get(); }

  // Registration. Deriving classes that override it call this first.
  void Awake() override {
    if (!_instance) {
      _instance = eng::Handle<T>(static_cast<T*>(this));
      AwakeAfterSingleton();
      return;
    }
    eng::log::Warn("Detected multiple instances of singleton {}", FullTypeName());
    eng::Destroy(&object());
  }

  virtual void AwakeAfterSingleton() {}

  // Deriving classes that override it call this too.
  void OnDestroy() override {
    if (_instance.get() == static_cast<T*>(this)) _instance.reset();
  }

 private:
  std::string FullTypeName() const {
    if (type()) return type()->name;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                             std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(typeid(T).name());
  }

  inline static eng::Handle<T> _instance;
};
