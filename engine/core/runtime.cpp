/*
 * Drives the game loop and owns the object tree, with components, routines and scheduled calls
 * hanging off it. Tick advances the clock and then runs each phase in a fixed order: starts, owed
 * physics steps, updates, routines, late updates, rendering, destruction and, last, a requested
 * scene load. Hooks may create, disable or destroy things at almost any point, so new components
 * queue for Start, Destroy only marks and queues, and dead memory waits in graveyards until
 * ProcessDestroys. A routine's frame belongs to its shared state, which Resume runs forward and
 * FinishRoutines tears down, waking whoever awaited it.
 */
#include "engine/core/runtime.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/platform/resources.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace eng {

namespace {
Runtime* g_runtime = nullptr;
constexpr double kMaxFrameTime = 1.0 / 3.0;  // a long stall does not owe endless physics steps

// The list is a function-local static, built on first use, so a registration made from another
// file's static initializer works whatever the initialization order.
std::vector<std::pair<const char*, ModuleFactory>>& Factories() {
  static std::vector<std::pair<const char*, ModuleFactory>> f;
  return f;
}

// Visits a parent before its children. The child count is read again on every turn, so a child
// appended by f during the walk is visited too.
template <class F>
void ForSubtree(Object& o, F&& f) {
  f(o);
  for (int i = 0; i < o.childCount(); ++i) ForSubtree(*o.child(i), f);
}
}  // namespace

void RegisterModuleFactory(const char* name, ModuleFactory f) { Factories().emplace_back(name, f); }


void Routine::promise_type::unhandled_exception() {
  // Rethrowing is how the handler finds the exception's type. Nothing leaves this function, so the
  // coroutine goes on to its final suspend point and Resume finishes it like a normal return,
  // waking its waiters.
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error("routine ended by an exception: {}", e.what());
  } catch (...) {
    log::Error("routine ended by an unknown exception");
  }
}

namespace detail {
double GameTimeNow() { return Runtime::Exists() ? Time::time() : 0.0; }
double RealTimeNow() { return Runtime::Exists() ? Time::realtimeSinceStartup() : 0.0; }
}  // namespace detail

// ---- Time ---------------------------------------------------------------------------------------

double Time::time() {
  // Inside a physics step the caller sees the step's own time and not the frame's, so the same
  // code works from Update and FixedUpdate.
  auto& c = Runtime::Get().clock();
  return c.inFixed ? c.fixedTime : c.time;
}
float Time::deltaTime() {
  auto& c = Runtime::Get().clock();
  return c.inFixed ? Runtime::Get().options().fixedDeltaTime : c.dt;
}
double Time::unscaledTime() { return Runtime::Get().clock().unscaledTime; }
float Time::unscaledDeltaTime() {
  auto& c = Runtime::Get().clock();
  return c.inFixed ? Runtime::Get().options().fixedDeltaTime : c.unscaledDt;
}
double Time::realtimeSinceStartup() { return Runtime::Get().clock().realTime; }
float Time::timeScale() { return Runtime::Get().clock().timeScale; }
// Negative scales become 0. At 0 game time stands still and no physics time accrues, while
// unscaled and real time keep running.
void Time::setTimeScale(float s) { Runtime::Get().clock().timeScale = std::max(0.0f, s); }
float Time::fixedDeltaTime() { return Runtime::Get().options().fixedDeltaTime; }
double Time::fixedTime() { return Runtime::Get().clock().fixedTime; }
std::int64_t Time::frameCount() { return Runtime::Get().frameCount(); }
double Time::timeSinceLevelLoad() {
  auto& c = Runtime::Get().clock();
  return time() - c.sceneStart;
}
bool Time::inFixedStep() { return Runtime::Get().clock().inFixed; }

// ---- construction -------------------------------------------------------------------------------

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  if (g_runtime) log::Warn("a second runtime replaces the first");
  g_runtime = this;
  // The order matters: LoadProject reads through the assets root, and the module factories receive
  // a runtime whose options and project data are already in place.
  if (!options_.assetsDir.empty()) Assets::SetRoot(options_.assetsDir);
  Random::Seed(options_.seed);
  LoadProject();
  if (options_.makeModules) {
    for (auto& [name, f] : Factories()) AddModule(f(*this));
  }
}

Runtime::~Runtime() {
  // Objects go first: their components unregister from the systems. OnDestroy may make new
  // objects, hence the loop.
  while (!roots_.empty()) {
    const std::size_t before = roots_.size();
    std::vector<Object*> all;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) all.push_back(it->get());
    DestroyNow(all);
    if (roots_.size() >= before) break;  // nothing could go (all were dead already)
  }
  // The graveyards still own the destroyed objects and components, so their destructors run here,
  // while the modules exist and Get() still works.
  graveyardComponents_.clear();
  graveyardObjects_.clear();
  routines_.clear();
  modules_.clear();
  // A later runtime may have taken the global pointer; clearing it then would cut off that one.
  if (g_runtime == this) g_runtime = nullptr;
}

Runtime& Runtime::Get() { return *g_runtime; }
bool Runtime::Exists() { return g_runtime != nullptr; }

Module* Runtime::AddModule(std::unique_ptr<Module> s) {
  Module* raw = s.get();
  // Inserting at the upper bound keeps modules sorted by order(), and modules of equal order stay
  // in the sequence they were added. Every phase loop over modules_ relies on this.
  auto it = std::upper_bound(modules_.begin(), modules_.end(), raw->order(),
                             [](int o, const std::unique_ptr<Module>& x) { return o < x->order(); });
  modules_.insert(it, std::move(s));
  return raw;
}

void Runtime::LoadProject() {
  layerNames_ = {};
  layerNames_[0] = "Default";
  buildList_.clear();
  auto text = Assets::ReadText("project.json");
  if (!text) return;
  // The arguments mean no callback, no exceptions and comments allowed, so bad text comes back as
  // a discarded value to be tested, not as a throw.
  json j = json::parse(*text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    log::Error("project.json: not a JSON object; no build list or layer names");
    return;
  }
  if (j.contains("scenes") && j["scenes"].is_array())
    for (auto& s : j["scenes"])
      if (s.is_string()) buildList_.push_back(s.get<std::string>());
  if (j.contains("layers") && j["layers"].is_object())
    for (auto& [k, v] : j["layers"].items()) {
      int i = std::atoi(k.c_str());
      if (i >= 0 && i < 32 && v.is_string()) layerNames_[static_cast<std::size_t>(i)] = v.get<std::string>();
    }
}

int Runtime::NameToLayer(std::string_view name) const {
  // Unnamed slots are skipped, so looking up an empty name gives -1 and not the first free layer.
  for (std::size_t i = 0; i < layerNames_.size(); ++i)
    if (!layerNames_[i].empty() && layerNames_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string Runtime::LayerToName(int layer) const {
  if (layer < 0 || layer >= 32) return {};
  return layerNames_[static_cast<std::size_t>(layer)];
}

// ---- the frame ----------------------------------------------------------------------------------

static bool Steps(const Component* c) {
  // The gate for every per-frame hook and for Start. Destroy marks a whole subtree as destroying
  // at once, so its components stop stepping in the same frame, before they are really torn down.
  return c->alive() && c->enabled() && c->object().activeInHierarchy() && !c->object().destroying();
}

void Runtime::Tick(float dt) {
  dt = std::max(0.0f, dt);
  clock_.unscaledDt = dt;
  clock_.unscaledTime += dt;
  clock_.realTime += dt;
  // Only game time is capped. With a time scale of 1, a 2 second stall adds 2 to the unscaled and
  // real clocks but about 0.333 to game time.
  double gameDt = std::min<double>(dt, kMaxFrameTime) * clock_.timeScale;
  clock_.dt = static_cast<float>(gameDt);
  clock_.time += gameDt;

  for (auto& s : modules_) s->FrameStart();
  for (const InputEvent& e : inputScript_.EventsAt(frame_)) {
    if (e.kind != InputEvent::Kind::App) continue;
    if (e.name == "background") SetApplicationPaused(true);
    else if (e.name == "foreground") SetApplicationPaused(false);
    else if (e.name == "quit") Quit();
  }
  // Components queued since the last frame get Start before this frame's first FixedUpdate or
  // Update.
  RunStarts();

  // Physics steps owed by the scaled time, each at its own time.
  const double step = options_.fixedDeltaTime;
  clock_.fixedAccumulator += gameDt;
  // The remainder carries over to later frames: with a step of 0.02, an accumulator of 0.05 gives
  // two steps and leaves 0.01. The small tolerance keeps rounding error from putting off a step
  // that is exactly due.
  while (clock_.fixedAccumulator >= step - 1e-9) {
    clock_.fixedAccumulator -= step;
    FixedStep();
  }

  // The started_ test keeps Update from running before Start. A component woken during this walk
  // gets Start just below, so it can have LateUpdate this frame but its first Update only in the
  // next.
  for (Component* c : Snapshot(kHookUpdate))
    if (Steps(c) && c->started_) c->Update();
  RunStarts();
  RunInvocations();
  // This phase also wakes the Seconds, RealSeconds and Until waits, not just NextFrame.
  RunRoutines(WaitKind::NextFrame);
  RunStarts();
  for (auto& s : modules_) s->AfterUpdate();
  for (auto& s : modules_) s->LateBegin();
  for (Component* c : Snapshot(kHookLateUpdate))
    if (Steps(c) && c->started_) c->LateUpdate();
  RunStarts();
  for (auto& s : modules_) s->AfterLateUpdate();
  for (auto& s : modules_) s->Render();
  RunStarts();
  RunRoutines(WaitKind::EndOfFrame);

  // Delays run on game time, so they stand still at a time scale of 0. A due entry only joins the
  // destroy queue here, and ProcessDestroys right after the loop carries it out in the same frame.
  // If the target has already gone, the entry is simply dropped.
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (clock_.time >= it->due) {
      if (it->object) Destroy(it->object.get());
      if (it->component) Destroy(it->component.get());
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  ProcessDestroys();
  if (pendingScene_) {
    // The request is taken out and cleared before loading, so a LoadScene call made by a hook
    // during the load is kept for the end of the next frame and not wiped.
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    try {
      ApplySceneLoad(name);
    } catch (const LoadError& e) {
      log::Error("{}", e.what());
      quit_ = true;
    }
  }
  ++frame_;
}

void Runtime::FixedStep() {
  // While this is set, Time reports the fixed clock to every hook, module and routine that runs in
  // the step.
  clock_.inFixed = true;
  clock_.fixedTime += options_.fixedDeltaTime;
  RunStarts();
  for (auto& s : modules_) s->FixedBegin();
  for (Component* c : Snapshot(kHookFixedUpdate))
    if (Steps(c) && c->started_) c->FixedUpdate();
  for (auto& s : modules_) s->FixedSimulate();
  for (auto& s : modules_) s->FixedEnd();
  // The count goes up before the routines run, which decides who wakes. A wait begun in
  // FixedUpdate when the count was 7 sees 8 and resumes in this step; if it then waits again it
  // records 8 and has to wait for step 9.
  ++fixedSteps_;
  RunRoutines(WaitKind::FixedStep);
  RunStarts();
  clock_.inFixed = false;
}

void Runtime::RunStarts() {
  while (!pendingStart_.empty()) {
    // The queue is moved out because Start may wake more components, which fill a new queue that
    // the outer loop then drains. A component that is disabled or inactive by now is dropped with
    // its flag cleared, and the next OnEnable queues it again.
    auto list = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : list) {
      c->pendingStart_ = false;
      if (!Steps(c) || c->started_ || c->destroying_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Runtime::SetApplicationPaused(bool paused) {
  if (appPaused_ == paused) return;
  appPaused_ = paused;
  // The enabled flag is not checked, so disabled components on active objects hear of the pause
  // too. Setting the same state twice sends nothing.
  for (Component* c : Snapshot())
    if (c->alive() && c->awoken_ && c->object().activeInHierarchy()) c->OnApplicationPause(paused);
}

// ---- routines -----------------------------------------------------------------------------------

RoutineHandle Runtime::StartRoutine(Component& owner, Routine r, std::string name) {
  if (!r) return {};
  if (!owner.alive() || !owner.object().activeInHierarchy() || owner.object().destroying()) {
    log::Warn("{}: routine not started: the object is inactive or destroyed", owner.object().path());
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  // Ownership of the coroutine frame passes from the Routine to the state, and FinishRoutines
  // destroys it. On the early returns above, the Routine still owns the frame and its destructor
  // frees it.
  s->coro = r.release();
  s->owner = &owner;
  s->name = std::move(name);
  // Listed before the first Resume so that the body can already be found, and stopped, by
  // StopRoutines during its opening run. If the body ends without waiting, the handle returned is
  // no longer running.
  routines_.push_back(s);
  Resume(s);
  return RoutineHandle(s);
}

void Runtime::Resume(const std::shared_ptr<RoutineState>& s) {
  // The running flag blocks re-entry: a routine whose own code leads back here must not be resumed
  // while it is on the stack.
  if (s->done || s->running) return;
  s->running = true;
  s->coro.resume();
  s->running = false;
  if (s->coro.done() || s->stopRequested) {
    FinishRoutine(s);
    return;
  }
  // The awaiter left its request in the promise; the phases read it from the state. The two stamps
  // record when the wait began, so that a NextFrame wait cannot be met in the frame that made it.
  s->wait = std::move(s->coro.promise().wait);
  s->coro.promise().wait = {};
  s->waitFrame = frame_;
  s->waitFixed = fixedSteps_;
}

void Runtime::FinishRoutine(const std::shared_ptr<RoutineState>& s) { FinishRoutines({s}); }

void Runtime::FinishRoutines(const std::vector<std::shared_ptr<RoutineState>>& list) {
  // One scan for the routines waiting on any of them: a scan per routine made stopping the
  // routines of many objects quadratic.
  std::unordered_set<const RoutineState*> finished;
  for (auto& s : list) {
    if (s->done) continue;
    if (s->running) {  // it is the one on the stack: it ends when it next yields
      s->stopRequested = true;
      continue;
    }
    // Marked done before the frame is destroyed, because destructors of the routine's locals run
    // inside destroy() and may call back into the runtime.
    s->done = true;
    if (s->coro) s->coro.destroy();
    s->coro = {};
    finished.insert(s.get());
  }
  if (finished.empty()) return;
  // Waiters are gathered first and resumed afterwards, since a resumed routine may start others
  // and change routines_. They wake whether the awaited routine returned or was stopped. Chains
  // unwind by recursion: if A awaits B and B awaits C, the end of C resumes B, and if B then
  // returns, its own finish resumes A.
  std::vector<std::shared_ptr<RoutineState>> waiters;
  for (auto& r : routines_) {
    if (r->done || r->wait.kind != WaitKind::Routine) continue;
    const auto other = r->wait.other.lock();
    if (other && finished.count(other.get())) waiters.push_back(r);
  }
  for (auto& r : waiters)
    if (!r->done) Resume(r);
}

void Runtime::StopRoutine(const RoutineHandle& h) {
  auto s = h.state().lock();
  if (!s || s->done) return;
  FinishRoutines({s});
}

void Runtime::StopRoutines(Component& owner, std::string_view name, bool byName) {
  // Only the matches are copied (stopping one may start or end others).
  std::vector<std::shared_ptr<RoutineState>> mine;
  for (auto& s : routines_)
    if (!s->done && s->owner == &owner && (!byName || s->name == name)) mine.push_back(s);
  FinishRoutines(mine);
}

void Runtime::RunRoutines(WaitKind phase) {
  // Walks a copy (a routine may start or end others), in a buffer kept from walk to walk.
  std::vector<std::shared_ptr<RoutineState>> snap = std::move(routineWalk_);
  snap.assign(routines_.begin(), routines_.end());
  for (auto& s : snap) {
    // The walk holds a copy, so a routine ended by an earlier one in the same pass still turns up
    // here and is skipped.
    if (s->done || s->running) continue;
    const WaitSpec& w = s->wait;
    bool ready = false;
    if (phase == WaitKind::FixedStep) {
      ready = w.kind == WaitKind::FixedStep && fixedSteps_ > s->waitFixed;
    } else if (phase == WaitKind::EndOfFrame) {
      ready = w.kind == WaitKind::EndOfFrame;
    } else if (frame_ > s->waitFrame) {
      // Reached only in a later frame than the one in which the wait began, so even WaitSeconds(0)
      // gives up one frame. WaitSeconds(0.5) begun at game time 2.0 stores 2.5 and wakes in the
      // first routine phase at or past that. Waits on another routine fall to the default, because
      // FinishRoutines wakes those directly.
      switch (w.kind) {
        case WaitKind::Seconds: ready = clock_.time >= w.until - 1e-9; break;
        case WaitKind::RealSeconds: ready = clock_.realTime >= w.until - 1e-9; break;
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::Until: ready = !w.cond || w.cond(); break;
        default: break;
      }
    }
    if (ready) Resume(s);
  }
  // Finished records leave the list only here; elsewhere they are just marked done, so code
  // walking routines_ is not upset by a routine ending.
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
  snap.clear();
  routineWalk_ = std::move(snap);
}

// ---- scheduled calls ----------------------------------------------------------------------------

void Runtime::Invoke(Component& owner, std::string_view method, float delay, float rate) {
  if (!owner.type() || !owner.type()->methods.count(std::string(method))) {
    log::Warn("{}: no method named '{}' to schedule", owner.object().path(), method);
    return;
  }
  // A negative delay counts as 0, and a negative rate means a single call. The due time is in game
  // seconds.
  invocations_.push_back({Handle<Component>(&owner), std::string(method), clock_.time + std::max(0.0f, delay), rate});
}

void Runtime::CancelInvoke(Component& owner, std::string_view method, bool byName) {
  // Entries are marked and not erased, because this may be called from a method that
  // RunInvocations is in the middle of calling.
  for (auto& i : invocations_)
    if (i.owner.get() == &owner && (!byName || i.method == method)) i.cancelled = true;
}

bool Runtime::IsInvoking(const Component& owner, std::string_view method, bool byName) const {
  for (auto& i : invocations_)
    if (!i.cancelled && i.owner.get() == &owner && (!byName || i.method == method)) return true;
  return false;
}

void Runtime::RunInvocations() {
  // The count is fixed up front, so a call scheduled by one of these methods waits for the next
  // frame. Entries are reached by index because such a call can grow the vector and move its
  // elements.
  const std::size_t n = invocations_.size();
  for (std::size_t k = 0; k < n && k < invocations_.size(); ++k) {
    if (invocations_[k].cancelled || clock_.time < invocations_[k].due - 1e-9) continue;
    Component* c = invocations_[k].owner.get();
    if (!c) { invocations_[k].cancelled = true; continue; }
    std::string method = invocations_[k].method;
    // The entry is settled before the call, so the method can cancel its own repetition. A
    // repeating entry fires at most once a frame and catches up over later ones: due at 1.0 with
    // rate 0.1, at time 1.35 it is called once and becomes due at 1.1.
    if (invocations_[k].rate < 0) invocations_[k].cancelled = true;
    else invocations_[k].due += std::max(invocations_[k].rate, 1e-4f);
    c->CallMethod(method);
  }
  std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled || !i.owner; });
}

// ---- objects ------------------------------------------------------------------------------------

bool Runtime::Usable(const Component* c, bool includeInactive) {
  if (!c->alive() || c->destroying_) return false;
  return includeInactive || (c->object().activeInHierarchy() && c->enabled());
}

Object* Runtime::Adopt(std::unique_ptr<Object> o, Object* parent) {
  // Only links the object into the tree and hands over ownership. It gets its id, hooks and
  // activation from PlaceInWorld.
  Object* raw = o.get();
  raw->parent_ = parent;
  raw->transform_.Changed();
  if (parent) parent->children_.push_back(std::move(o));
  else roots_.push_back(std::move(o));
  return raw;
}

std::unique_ptr<Object> Runtime::Detach(Object& o) {
  auto& v = o.parent_ ? o.parent_->children_ : roots_;
  auto it = std::find_if(v.begin(), v.end(), [&o](auto& c) { return c.get() == &o; });
  if (it == v.end()) return nullptr;
  auto up = std::move(*it);
  v.erase(it);
  o.parent_ = nullptr;
  o.transform_.Changed();
  return up;
}

void Runtime::Register(Object& root) {
  ForSubtree(root, [this](Object& o) {
    // An object already registered is passed over, but the walk still goes on to its children, so
    // adding a new branch under a known object works.
    if (o.inWorld_) return;
    o.inWorld_ = true;
    byId_[o.instanceId()] = &o;
    for (auto& c : o.components_) AttachComponent(o, *c);
  });
}

void Runtime::AttachComponent(Object& o, Component& c) {
  if (c.seq_ != 0) return;  // already registered
  c.seq_ = ++seq_;
  c.object_ = &o;
  byId_[c.instanceId()] = &c;
  auto insert = [&c](std::vector<Component*>& list) {
    // Sorted by the type's order, then by registration sequence. Types without an order count as
    // 0, so a component of order -5 runs before all of those, however late it was added.
    auto it = std::upper_bound(list.begin(), list.end(), &c, [](const Component* a, const Component* b) {
      int oa = a->type() ? a->type()->order : 0, ob = b->type() ? b->type()->order : 0;
      return oa != ob ? oa < ob : a->seq_ < b->seq_;
    });
    list.insert(it, &c);
  };
  insert(components_);
  for (FrameHook h : {kHookUpdate, kHookLateUpdate, kHookFixedUpdate})
    if (c.frameHooks_ & h) insert(hooked_[HookSlot(h)]);
  byType_[std::type_index(typeid(c))].push_back(&c);  // seq only grows: the list stays in order
  // Added to a live, active object: it wakes at once.
  if (o.activeInHierarchy_ && !c.awoken_ && o.alive()) {
    c.awoken_ = true;
    c.Awake();
    // Everything is tested again because Awake may have destroyed, disabled or deactivated the
    // component, or already caused its OnEnable.
    if (c.alive() && c.enabled_ && o.activeInHierarchy_ && !c.enableDelivered_) {
      c.enableDelivered_ = true;
      c.OnEnable();
      if (!c.started_ && !c.pendingStart_) { c.pendingStart_ = true; pendingStart_.push_back(&c); }
    }
  }
}

void Runtime::PlaceInWorld(Object& root) {
  Register(root);
  UpdateActivation(root, root.parent_ ? root.parent_->activeInHierarchy_ : true);
}

void Runtime::ObjectActiveChanged(Object& o) {
  if (!o.inWorld_) return;
  UpdateActivation(o, o.parent_ ? o.parent_->activeInHierarchy_ : true);
}

void Runtime::NoteActivity(Object& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i)
    if (o.components_[i]->alive()) o.components_[i]->ActivityChanged();
}

void Runtime::UpdateActivation(Object& o, bool parentActive) {
  // An object is active only if its parent is, its own switch is on and it is not being destroyed.
  // On a change, components get Awake once, then OnEnable; going inactive sends OnDisable and
  // stops their routines. The component loops use indices because a hook may add components and
  // move the vector.
  const bool now = parentActive && o.activeSelf_ && !o.destroying_;
  if (now != o.activeInHierarchy_) {
    o.activeInHierarchy_ = now;
    NoteActivity(o);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (!c.alive()) continue;
      if (now) {
        if (!o.activeInHierarchy_) break;  // a hook switched it off again
        if (!c.awoken_) {
          c.awoken_ = true;
          c.Awake();
        }
        if (c.alive() && c.enabled_ && !c.enableDelivered_ && o.activeInHierarchy_) {
          c.enableDelivered_ = true;
          c.OnEnable();
          if (!c.started_ && !c.pendingStart_) { c.pendingStart_ = true; pendingStart_.push_back(&c); }
        }
      } else {
        if (c.enableDelivered_) {
          c.enableDelivered_ = false;
          c.OnDisable();
        }
        StopRoutines(c);
      }
    }
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) {
    Object& ch = *o.children_[i];
    // Children whose state already agrees are not descended into, so a change costs only the part
    // of the tree it affects.
    if ((parentActive && o.activeSelf_) != ch.activeInHierarchy_ || ch.activeInHierarchy_ != (o.activeInHierarchy_ && ch.activeSelf_))
      UpdateActivation(ch, o.activeInHierarchy_);
  }
}

void Runtime::ComponentEnabledChanged(Component& c) {
  Object& o = c.object();
  // On an inactive object nothing is sent; UpdateActivation reads enabled_ when the object wakes.
  // The enableDelivered_ flag pairs the hooks, so OnDisable comes only after an OnEnable.
  if (!o.activeInHierarchy_ || !c.awoken_ || !c.alive()) return;
  if (c.enabled_ && !c.enableDelivered_) {
    c.enableDelivered_ = true;
    c.OnEnable();
    if (!c.started_ && !c.pendingStart_) { c.pendingStart_ = true; pendingStart_.push_back(&c); }
  } else if (!c.enabled_ && c.enableDelivered_) {
    c.enableDelivered_ = false;
    c.OnDisable();
  }
}

Object* Runtime::CreateObject(std::string name, Object* parent) {
  auto o = std::make_unique<Object>(std::move(name));
  Object* raw = Adopt(std::move(o), parent);
  PlaceInWorld(*raw);
  return raw;
}

void Runtime::Destroy(Object* o, float delay) {
  if (!o || !o->alive()) return;
  if (delay > 0) {
    delayed_.push_back({Handle<Object>(o), {}, clock_.time + delay});
    return;
  }
  if (o->destroying_) return;
  // The whole subtree is marked now, which stops its hooks at once, but the objects stay alive and
  // reachable until the queue is processed at the end of the frame.
  ForSubtree(*o, [](Object& x) {
    x.destroying_ = true;
    NoteActivity(x);
  });
  destroyObjects_.emplace_back(o);
}

void Runtime::Destroy(Component* c, float delay) {
  if (!c || !c->alive()) return;
  if (delay > 0) {
    delayed_.push_back({{}, Handle<Component>(c), clock_.time + delay});
    return;
  }
  if (c->destroying_) return;
  c->destroying_ = true;
  destroyComponents_.emplace_back(c);
}

void Runtime::DestroyImmediate(Object* o) {
  if (o && o->alive()) DestroyNow(*o);
}

void Runtime::DestroyImmediate(Component* c) {
  if (c && c->alive()) DestroyNow(*c);
}

void Runtime::ProcessDestroys() {
  // Loops because OnDisable and OnDestroy may queue further destruction while a batch is being
  // handled.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    std::vector<Object*> alive;
    for (auto& h : objs)
      if (Object* o = h.get()) alive.push_back(o);
    DestroyNow(alive);
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& h : comps)
      if (Component* c = h.get()) DestroyNow(*c);
  }
  // The lists are swept only after a component died: a sweep reads every component, which in a
  // scene of many objects costs a frame more than the rest of its walks.
  if (componentsDied_) {
    componentsDied_ = false;
    const std::size_t before = components_.size();
    std::erase_if(components_, [](Component* c) { return !c->alive(); });
    if (components_.size() != before) {
      for (auto& [type, list] : byType_) std::erase_if(list, [](Component* c) { return !c->alive(); });
      for (auto& list : hooked_) std::erase_if(list, [](Component* c) { return !c->alive(); });
    }
  }
  std::erase_if(sceneListeners_, [](const SceneListener& l) { return !l.owner; });
  // Must come after the sweeps above: they call alive() on dead components whose memory the
  // graveyards hold. Freed first, the lists would hold dangling pointers.
  graveyardComponents_.clear();
  graveyardObjects_.clear();
}

void Runtime::DestroyNow(Component& c) {
  if (!c.alive()) return;
  c.destroying_ = true;
  if (c.enableDelivered_) {
    c.enableDelivered_ = false;
    c.OnDisable();
  }
  StopRoutines(c);
  CancelInvoke(c);
  if (c.awoken_) c.OnDestroy();
  byId_.erase(c.instanceId());
  // A component that goes before its first frame must not be started from freed memory.
  if (c.pendingStart_) std::erase(pendingStart_, &c);
  c.Kill();
  componentsDied_ = true;
  Object& o = c.object();
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&c](auto& p) { return p.get() == &c; });
  if (it != o.components_.end()) {
    // The memory is kept until ProcessDestroys, since the component may be destroying itself and
    // still have a method on the stack.
    graveyardComponents_.push_back(std::move(*it));
    o.components_.erase(it);
  }
}

void Runtime::DestroyNow(Object& root) { DestroyNow(std::vector<Object*>{&root}); }

void Runtime::DestroyNow(const std::vector<Object*>& list) {
  // Every step is one pass over all the objects, so leaving a scene of many objects costs time
  // in proportion to their number (one at a time, each routine list scan and each erase from
  // the root list was a pass of its own).
  std::unordered_set<const Object*> listed(list.begin(), list.end());
  // An object below another listed one is left out, as its ancestor's subtree covers it. For the
  // list A, B, A with B a child of A, B is dropped here and the second A by the check below,
  // leaving A once.
  std::vector<Object*> roots;  // alive, listed once, no listed ancestor
  for (Object* o : list) {
    if (!o || !o->alive()) continue;
    bool covered = false;
    for (Object* p = o->parent_; p && !covered; p = p->parent_) covered = listed.count(p) > 0;
    if (!covered) roots.push_back(o);
  }
  if (roots.size() > 1) {  // an entry listed twice goes once
    std::unordered_set<Object*> seen;
    std::erase_if(roots, [&](Object* o) { return !seen.insert(o).second; });
  }
  if (roots.empty()) return;
  auto each = [&](auto&& f) {
    for (Object* r : roots) ForSubtree(*r, f);
  };
  // All are marked before any hook runs, so a hook that looks at another object in the batch
  // already sees it as going.
  each([](Object& x) { x.destroying_ = true; });
  // Disable first, then destroy, parents before children.
  each([](Object& o) {
    o.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.alive() && c.enableDelivered_) {
        c.enableDelivered_ = false;
        c.OnDisable();
      }
    }
  });
  std::unordered_set<const Component*> dying;
  each([&](Object& o) {
    for (auto& c : o.components_)
      if (c->alive()) dying.insert(c.get());
  });
  std::vector<std::shared_ptr<RoutineState>> stop;
  for (auto& s : routines_)
    if (!s->done && dying.count(s->owner)) stop.push_back(s);
  // The dying components are still alive here, but their objects are inactive, so a waiter woken
  // by this cannot start a new routine on them.
  FinishRoutines(stop);
  for (auto& i : invocations_)
    if (dying.count(i.owner.get())) i.cancelled = true;
  each([](Object& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (!c.alive()) continue;
      c.destroying_ = true;
      if (c.awoken_) c.OnDestroy();
    }
  });
  // Ids and liveness go in a separate pass after every OnDestroy, so one object's OnDestroy can
  // still reach the others in the batch.
  each([this](Object& o) {
    for (auto& c : o.components_) {
      byId_.erase(c->instanceId());
      if (c->pendingStart_) std::erase(pendingStart_, c.get());
      c->Kill();
      componentsDied_ = true;
    }
    byId_.erase(o.instanceId());
    o.Kill();
  });
  // Only the top objects are unlinked; their descendants stay owned by them and move to the
  // graveyard along with them.
  DetachAll(roots);
}

void Runtime::DetachAll(const std::vector<Object*>& objects) {
  std::unordered_set<const Object*> gone(objects.begin(), objects.end());
  // Compacts in place and keeps the order of the survivors. With A, B, C, D and B gone, C moves to
  // slot 1, D to slot 2, and the vector is cut to 3.
  auto sweep = [&](std::vector<std::unique_ptr<Object>>& v) {
    std::size_t k = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (gone.count(v[i].get())) {
        v[i]->parent_ = nullptr;
        v[i]->transform_.Changed();
        graveyardObjects_.push_back(std::move(v[i]));
        continue;
      }
      if (k != i) v[k] = std::move(v[i]);
      ++k;
    }
    v.resize(k);
  };
  // The parents are collected before any sweep, because sweeping clears parent_ on the objects
  // that leave.
  std::unordered_set<Object*> parents;
  bool anyRoot = false;
  for (Object* o : objects) {
    if (o->parent_) parents.insert(o->parent_);
    else anyRoot = true;
  }
  for (Object* p : parents) sweep(p->children_);
  if (anyRoot) sweep(roots_);
}

void Runtime::DontDestroyOnLoad(Object* o) {
  if (!o) return;
  // The flag goes on the root because ApplySceneLoad looks only at roots, so the whole tree
  // containing the object survives.
  o->root()->persistent_ = true;
}

Tracked* Runtime::FindById(std::uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// ---- look-ups -----------------------------------------------------------------------------------

namespace {
Object* FindActiveByName(Object& o, std::string_view name) {
  // Nothing below an inactive object can be active, so the whole branch is skipped.
  if (!o.activeInHierarchy() || o.destroying()) return nullptr;
  if (o.name() == name) return &o;
  for (int i = 0; i < o.childCount(); ++i)
    if (Object* f = FindActiveByName(*o.child(i), name)) return f;
  return nullptr;
}
}  // namespace

Object* Runtime::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) return FindPath(name, true);
  for (auto& r : roots_)
    if (Object* f = FindActiveByName(*r, name)) return f;
  return nullptr;
}

Object* Runtime::FindPath(std::string_view path, bool activeOnly) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  // Splits off the root's name: "/A/B/C" gives first "A" and rest "B/C", while plain "A" leaves
  // rest empty and the root itself is the answer. Roots sharing a name are tried in turn until one
  // holds the rest of the path.
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto& r : roots_) {
    if (!r->alive() || r->name() != first || (activeOnly && !r->activeInHierarchy())) continue;
    Object* o = rest.empty() ? r.get() : r->Find(rest);
    if (o && (!activeOnly || o->activeInHierarchy())) return o;
  }
  return nullptr;
}

namespace {
// The first object of o's subtree, in ForSubtree's order, that FindAllWithTag would list.
Object* FirstWithTag(Object& o, std::string_view tag) {
  if (o.activeInHierarchy() && !o.destroying() && o.tag() == tag) return &o;
  for (int i = 0; i < o.childCount(); ++i)
    if (Object* found = FirstWithTag(*o.child(i), tag)) return found;
  return nullptr;
}
}  // namespace

// Stops at the first match (the audio listener's fallback asks for it for every source, every
// frame).
Object* Runtime::FindWithTag(std::string_view tag) const {
  for (auto& r : roots_)
    if (Object* found = FirstWithTag(*r, tag)) return found;
  return nullptr;
}

std::vector<Object*> Runtime::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (auto& r : roots_)
    ForSubtree(*r, [&](Object& o) {
      if (o.activeInHierarchy() && !o.destroying() && o.tag() == tag) out.push_back(&o);
    });
  return out;
}

// ---- scenes -------------------------------------------------------------------------------------

bool Runtime::LoadScene(const std::string& name) {
  if (!Assets::Exists("scenes/" + name + ".json")) {
    log::Error("unknown scene '{}'", name);
    return false;
  }
  // Only recorded here; Tick performs the load at the end of the frame. A second request before
  // then replaces the first.
  pendingScene_ = name;
  return true;
}

bool Runtime::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    log::Error("no scene at build index {}", buildIndex);
    return false;
  }
  return LoadScene(buildList_[static_cast<std::size_t>(buildIndex)]);
}

void Runtime::LoadSceneNow(const std::string& name) { ApplySceneLoad(name); }

int Runtime::sceneIndex() const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == sceneName_) return static_cast<int>(i);
  return -1;
}

void Runtime::OnSceneLoaded(Component* owner, std::function<void(const std::string&)> f) {
  sceneListeners_.push_back({Handle<Component>(owner), std::move(f)});
}

void Runtime::ApplySceneLoad(const std::string& name) {
  const std::string file = "scenes/" + name + ".json";
  auto text = Assets::ReadText(file);
  if (!text) throw LoadError(fmt::format("unknown scene '{}' ({} not found)", name, file));
  json j = json::parse(*text, nullptr, false, true);
  if (j.is_discarded()) throw LoadError(fmt::format("{}: not valid JSON", file));
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    throw LoadError(fmt::format("{}: expected an object with an \"objects\" array", file));

  // Build first: a broken scene leaves the running one in place.
  auto built = BuildFromData(j["objects"], file);

  for (auto& s : modules_) s->SceneUnloading();
  std::vector<Object*> old;
  for (auto& r : roots_)
    if (!r->persistent_) old.push_back(r.get());
  // Persistent roots stay out of the list. ProcessDestroys then frees the old scene at once, along
  // with anything queued by its hooks, before the new objects are placed.
  DestroyNow(old);
  ProcessDestroys();

  sceneName_ = name;
  clock_.sceneStart = clock_.time;
  Place(std::move(built), nullptr);
  for (auto& s : modules_) s->SceneLoaded();
  // Iterates over a copy because a listener may register another one, which would move the vector.
  // Listeners whose owner went with the old scene are skipped.
  auto listeners = sceneListeners_;
  for (auto& l : listeners)
    if (l.owner) l.f(name);
}

}  // namespace eng
