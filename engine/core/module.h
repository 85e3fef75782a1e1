#pragma once
// Engine modules (physics, motor, input, animation, cameras, rendering, audio) plug into the
// frame as modules. Each hook runs at its place in the frame (see docs/frame.md).
#include <memory>
#include <string>

namespace eng {

class Runtime;

class Module {
 public:
  virtual ~Module() = default;
  // Lower runs first within the same hook.
  virtual int order() const { return 0; }
  virtual const char* name() const = 0;

  virtual void FrameStart() {}       // platform events and input
  virtual void FixedBegin() {}       // physics step, before components' FixedUpdate (motor)
  virtual void FixedSimulate() {}    // physics step, after components' FixedUpdate (simulation, notices)
  virtual void FixedEnd() {}         // physics step, after the simulation and its notices
  virtual void AfterUpdate() {}      // after Update and routines (animation)
  virtual void LateBegin() {}        // before the components' LateUpdate
  virtual void AfterLateUpdate() {}  // after LateUpdate (camera blending)
  virtual void Render() {}
  virtual void SceneUnloading() {}   // before the old scene's objects are destroyed
  virtual void SceneLoaded() {}      // after the new scene's objects are created and enabled
  // Writes a PNG of the last drawn frame; false when this system draws nothing.
  virtual bool Screenshot(const std::string& /*path*/) { return false; }
};

// Modules register a factory once; every Runtime makes one of each.
using ModuleFactory = std::unique_ptr<Module> (*)(Runtime&);
void RegisterModuleFactory(const char* name, ModuleFactory f);

}  // namespace eng

#define TWK_MODULE(Type)                                                               \
  [[maybe_unused]] static const bool twk_module_##Type = [] {                          \
    ::eng::RegisterModuleFactory(#Type, [](::eng::Runtime& r) -> std::unique_ptr<::eng::Module> { \
      return std::make_unique<Type>(r);                                                \
    });                                                                                \
    return true;                                                                       \
  }()
