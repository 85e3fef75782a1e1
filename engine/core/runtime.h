#pragma once
// The runtime: the world of scene objects, the frame, time, routines, scheduled calls, scenes and
// templates. One Runtime exists at a time; engine code and components reach it through Runtime::Get.
#include "engine/core/event.h"
#include "engine/core/input_script.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/module.h"
#include "engine/core/time.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

struct RuntimeOptions {
  bool headless = true;
  float fixedDeltaTime = 0.02f;
  std::uint32_t seed = 0;
  std::string assetsDir;  // empty: the assets root already set
  bool makeModules = true;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Get();
  static bool Exists();

  const RuntimeOptions& options() const { return options_; }
  bool headless() const { return options_.headless; }

  // ---- the frame ----
  // Runs one frame that advanced the clock by dt real seconds.
  void Tick(float dt);
  std::int64_t frameCount() const { return frame_; }
  bool quitRequested() const { return quit_; }
  void Quit() { quit_ = true; }
  // The application was sent to the background (true) or came back (false).
  void SetApplicationPaused(bool paused);
  InputScript& inputScript() { return inputScript_; }

  // ---- modules ----
  template <class T>
  T* module() const {
    for (auto& s : modules_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  Module* AddModule(std::unique_ptr<Module> s);
  std::vector<Module*> modules() const {
    std::vector<Module*> out;
    for (auto& s : modules_) out.push_back(s.get());
    return out;
  }

  // ---- objects ----
  // A new empty object at the root of the running scene (or under parent).
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // Instantiate a template (assets/templates/<name>.json) or copy a live object; references inside
  // the copy point into the copy. Null (and a log line) when the template cannot be made.
  Object* Instantiate(std::string_view templateName, Object* parent = nullptr);
  Object* Instantiate(std::string_view templateName, const Vec3& pos, const Quat& rot, Object* parent = nullptr);
  Object* Instantiate(const Object& original, Object* parent = nullptr);
  Object* Instantiate(const Object& original, const Vec3& pos, const Quat& rot, Object* parent = nullptr);
  // Destroy at the end of the frame (readable until then, no further steps), or after delay
  // seconds of game time.
  void Destroy(Object* o, float delay = 0);
  void Destroy(Component* c, float delay = 0);
  void DestroyImmediate(Object* o);
  void DestroyImmediate(Component* c);
  // Keep a root object (and its children) across scene loads.
  void DontDestroyOnLoad(Object* o);

  // ---- look-ups ----
  // First active object by name.
  Object* Find(std::string_view name) const;
  // By path from a root: "GameManager/Canvas/Game Over"; inactive objects count unless activeOnly.
  Object* FindPath(std::string_view path, bool activeOnly = false) const;
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  // Final component types are looked up in their own list; others by a scan of all components.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : Candidates<T>())
      if (Usable(c, includeInactive))
        if (auto* t = Cast<T>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : Candidates<T>())
      if (Usable(c, includeInactive))
        if (auto* t = Cast<T>(c)) out.push_back(t);
    return out;
  }
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  Tracked* FindById(std::uint64_t id) const;

  // ---- scenes ----
  // Ask for a scene load; it is applied at the end of the frame. False for an unknown scene.
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  // Load at once (start-up and tests). Throws LoadError for a broken scene.
  void LoadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const;
  const std::vector<std::string>& buildList() const { return buildList_; }
  // Called after a scene's objects are created and enabled, before their first frames. The
  // listener is dropped when its owner is destroyed.
  void OnSceneLoaded(Component* owner, std::function<void(const std::string&)> f);

  // Layer names (0-31) from assets/project.json.
  int NameToLayer(std::string_view name) const;
  std::string LayerToName(int layer) const;

  // ---- data ----
  // The JSON of a template, parsed once.
  const json* TemplateData(std::string_view name);
  // Makes objects from a scene-format object list under parent (or as roots). Throws LoadError.
  std::vector<Object*> CreateFromData(const json& objects, const std::string& file, Object* parent = nullptr);
  // The same in two halves: build detached objects with their references resolved, then place
  // them in the world (Awake and OnEnable run there).
  std::vector<std::unique_ptr<Object>> BuildFromData(const json& objects, const std::string& file,
                                                     Object* fileRoot = nullptr, LoadContext* outer = nullptr);
  std::vector<Object*> Place(std::vector<std::unique_ptr<Object>> built, Object* parent);
  json Dump() const;
  // Dump() as indented text; bytes of strings that are not UTF-8 (a damaged translation shown in
  // a label) become U+FFFD instead of failing the whole dump.
  std::string DumpText() const;

  // ---- time (see Time) ----
  struct Clock {
    double time = 0, unscaledTime = 0, realTime = 0, fixedTime = 0, sceneStart = 0;
    float dt = 0, unscaledDt = 0, timeScale = 1;
    bool inFixed = false;
    double fixedAccumulator = 0;
  };
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // ---- used by Component ----
  RoutineHandle StartRoutine(Component& owner, Routine r, std::string name = {});
  void StopRoutine(const RoutineHandle& h);
  void StopRoutines(Component& owner, std::string_view name = {}, bool byName = false);
  void Invoke(Component& owner, std::string_view method, float delay, float rate);
  void CancelInvoke(Component& owner, std::string_view method = {}, bool byName = false);
  bool IsInvoking(const Component& owner, std::string_view method = {}, bool byName = false) const;
  void ComponentEnabledChanged(Component& c);
  void ObjectActiveChanged(Object& o);
  void AttachComponent(Object& o, Component& c);

 private:
  struct Invocation {
    Handle<Component> owner;
    std::string method;
    double due;
    float rate;  // < 0: once
    bool cancelled = false;
  };
  struct DelayedDestroy {
    Handle<Object> object;
    Handle<Component> component;
    double due;
  };
  struct SceneListener {
    Handle<Component> owner;
    std::function<void(const std::string&)> f;
  };

  static bool Usable(const Component* c, bool includeInactive);
  template <class T>
  const std::vector<Component*>& Candidates() const {
    if constexpr (std::is_final_v<T>) {
      static const std::vector<Component*> kNone;
      auto it = byType_.find(std::type_index(typeid(T)));
      return it == byType_.end() ? kNone : it->second;
    } else {
      return components_;
    }
  }
  template <class T>
  static T* Cast(Component* c) {
    if constexpr (std::is_final_v<T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
  void FixedStep();
  void RunStarts();
  void RunRoutines(WaitKind phase);
  void Resume(const std::shared_ptr<RoutineState>& s);
  void FinishRoutine(const std::shared_ptr<RoutineState>& s);
  void FinishRoutines(const std::vector<std::shared_ptr<RoutineState>>& list);
  void RunInvocations();
  void ProcessDestroys();
  void DestroyNow(Object& o);
  void DestroyNow(const std::vector<Object*>& objects);  // in one pass over them all
  void DetachAll(const std::vector<Object*>& objects);   // from their parents or the roots
  void DestroyNow(Component& c);
  void Deactivate(Object& o);
  void PlaceInWorld(Object& o);
  void UpdateActivation(Object& o, bool parentActive);
  static void NoteActivity(Object& o);  // Component::ActivityChanged for each of o's components
  void Register(Object& o);
  void Unregister(Object& o);
  void ApplySceneLoad(const std::string& name);
  void LoadProject();
  std::unique_ptr<Object> BuildObject(const json& entry, LoadContext& ctx, const std::string& parentPath);
  void ApplyObjectKeys(Object& o, const json& entry, LoadContext& ctx, bool isTemplateRoot);
  void LoadComponents(Object& o, const json& list, LoadContext& ctx);
  void LoadComponentFields(Component& c, const json& entry, LoadContext& ctx, bool patch);
  json SaveObject(const Object& o, SaveContext& ctx) const;
  std::unique_ptr<Object> BuildTemplate(std::string_view name);
  std::unique_ptr<Object> BuildCopy(const Object& original);
  Object* PlaceBuilt(std::unique_ptr<Object> built, Object* parent, const Vec3* pos, const Quat* rot);
  // A copy of the component list to walk while components come and go, in a buffer kept from
  // walk to walk (a walk inside a walk, such as a pause sent from an update, takes its own).
  class Snap {
   public:
    Snap(const Runtime& rt, const std::vector<Component*>& from) : keep_(rt.snapBuffer_), list_(std::move(rt.snapBuffer_)) {
      list_.assign(from.begin(), from.end());
    }
    ~Snap() {
      list_.clear();
      keep_ = std::move(list_);
    }
    Snap(const Snap&) = delete;
    Snap& operator=(const Snap&) = delete;
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

   private:
    std::vector<Component*>& keep_;
    std::vector<Component*> list_;
  };
  Snap Snapshot() const { return Snap(*this, components_); }
  // The components that define a frame hook (FrameHook), in execution order.
  Snap Snapshot(FrameHook hook) const { return Snap(*this, hooked_[HookSlot(hook)]); }
  static std::size_t HookSlot(FrameHook hook) { return hook == kHookUpdate ? 0 : hook == kHookLateUpdate ? 1 : 2; }
  Object* Adopt(std::unique_ptr<Object> o, Object* parent);
  std::unique_ptr<Object> Detach(Object& o);
  friend class Object;
  friend class Transform;

  RuntimeOptions options_;
  Clock clock_;
  std::int64_t frame_ = 0;
  std::int64_t fixedSteps_ = 0;
  bool quit_ = false;
  bool appPaused_ = false;
  std::vector<std::unique_ptr<Module>> modules_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Component*> components_;  // live components in execution order
  // Those of them whose type defines Update, LateUpdate, FixedUpdate (HookSlot order).
  std::array<std::vector<Component*>, 3> hooked_;
  bool componentsDied_ = false;  // since the lists were last swept
  // The same components by their own type, each list in execution order.
  std::unordered_map<std::type_index, std::vector<Component*>> byType_;
  std::unordered_map<std::uint64_t, Tracked*> byId_;
  std::vector<Component*> pendingStart_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  mutable std::vector<Component*> snapBuffer_;                 // kept for Snapshot()
  std::vector<std::shared_ptr<RoutineState>> routineWalk_;     // kept for RunRoutines()
  std::vector<Invocation> invocations_;
  std::vector<Handle<Object>> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  std::vector<DelayedDestroy> delayed_;
  std::vector<std::unique_ptr<Object>> graveyardObjects_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::vector<SceneListener> sceneListeners_;
  std::optional<std::string> pendingScene_;
  std::string sceneName_;
  std::vector<std::string> buildList_;
  std::array<std::string, 32> layerNames_;
  std::map<std::string, json, std::less<>> templates_;
  std::uint64_t seq_ = 0;
  InputScript inputScript_;
};

// Shortcuts for game code.
inline Runtime& World() { return Runtime::Get(); }
inline void Destroy(Object* o, float delay = 0) { Runtime::Get().Destroy(o, delay); }
inline void Destroy(Component* c, float delay = 0) { Runtime::Get().Destroy(c, delay); }

}  // namespace eng
