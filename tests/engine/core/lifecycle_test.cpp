// Hook order, activation, deferred destruction and handles.
#include "engine/core/runtime.h"
#include "support/fixture.h"

#include <gmock/gmock.h>

using namespace eng;
using twk::test::RuntimeTest;

namespace {
// Receives every hook call in order, and the tests compare it with exact sequences. SetUp empties
// it, and tests clear it again to cut off the setup calls.
std::vector<std::string> g_calls;

class Probe : public Component {
 public:
  // AddComponent runs Awake before its caller can set a label, so in objects built by code the
  // first entries read "p".
  std::string label = "p";
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};
// As a registered field the label is filled from the scene before Awake, which is why loaded
// probes log under their own name from the first hook on.
TWK_COMPONENT(Probe) { t.field("label", &Probe::label); }

// Makes an object during its Update and records when the new one starts.
class Spawner : public Component {
 public:
  bool done = false;
  void Update() override {
    // Without this guard every later Update would create another object.
    if (done) return;
    done = true;
    Object* o = World().CreateObject("spawned");
    // Awake and OnEnable run inside this call and are logged as "p". Start comes later and is
    // logged under the new label, so the labels show which side of the return each hook falls on.
    auto* p = o->AddComponent<Probe>();
    p->label = "late";  // set after creation, before its Start
    g_calls.push_back("spawner.returned");
  }
};
TWK_COMPONENT(Spawner) {}

class First : public Component {
 public:
  void Update() override { g_calls.push_back("first.Update"); }
};
// Lower orders run first, so this type goes ahead of Probe, which sets no order.
TWK_COMPONENT(First) { t.order(-100); }

// Picks the entries that begin with the prefix, in their original order.
std::vector<std::string> Only(const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& c : g_calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}
}  // namespace

class LifecycleTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_calls.clear();
  }
};

TEST_F(LifecycleTest, SceneObjectsWakeAndEnableBeforeTheLoadedNoticeAndStartOnTheFirstFrame) {
  assets.Write("scenes/s.json", R"({"objects": [
    {"name": "a", "components": [{"type": "Probe", "label": "a"}]},
    {"name": "b", "active": false, "components": [{"type": "Probe", "label": "b"}]}
  ]})");
  Start();
  rt->LoadSceneNow("s");
  // Only a is awake: an object that is inactive in the scene gets neither hook at load. No Start
  // appears yet, since that belongs to the first frame.
  EXPECT_THAT(g_calls, testing::ElementsAre("a.Awake", "a.OnEnable"));
  g_calls.clear();
  Frames(1);
  EXPECT_THAT(g_calls, testing::ElementsAre("a.Start", "a.Update", "a.LateUpdate"));

  // The inactive object wakes when first activated.
  g_calls.clear();
  // Awake and OnEnable run within SetActive itself; no frame is needed.
  rt->FindPath("b")->SetActive(true);
  EXPECT_THAT(g_calls, testing::ElementsAre("b.Awake", "b.OnEnable"));
}

TEST_F(LifecycleTest, AnObjectMadeDuringUpdateStartsTheSameFrameAfterItsCreatorReturns) {
  Start();
  rt->CreateObject("spawner")->AddComponent<Spawner>();
  g_calls.clear();
  Frames(1);  // the spawner's first Update makes the probe
  // The new probe gets Start and LateUpdate in the frame it was made, but no Update: it did not
  // exist when that frame's updates began.
  EXPECT_THAT(g_calls, testing::ElementsAre("p.Awake", "p.OnEnable", "spawner.returned", "late.Start",
                                            "late.LateUpdate"));
}

TEST_F(LifecycleTest, ExecutionOrderRunsLowerOrdersFirst) {
  Start();
  // Added before First on purpose. Going by creation order, p.Update would come first, so only the
  // execution order can put First ahead.
  rt->CreateObject("x")->AddComponent<Probe>();
  rt->CreateObject("y")->AddComponent<First>();
  Frames(1);
  EXPECT_THAT(Only("first"), testing::ElementsAre("first.Update"));
  auto it = std::find(g_calls.begin(), g_calls.end(), "first.Update");
  auto jt = std::find(g_calls.begin(), g_calls.end(), "p.Update");
  EXPECT_LT(it, jt);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
  Start();
  rt->CreateObject("x")->AddComponent<Probe>();
  Frames(60);  // one second at 60 Hz: 50 steps of 0.02 s
  EXPECT_EQ(Only("p.FixedUpdate").size(), 50u);
  g_calls.clear();
  Time::setTimeScale(0);
  // Compared exactly further down, because at time scale 0 nothing at all is added to the scaled
  // clock.
  double t = Time::time();
  Frames(30);
  EXPECT_TRUE(Only("p.FixedUpdate").empty());
  EXPECT_EQ(Time::time(), t);
  EXPECT_EQ(Only("p.Update").size(), 30u);  // frames still run
  EXPECT_GT(Time::unscaledTime(), 0.5);
}

TEST_F(LifecycleTest, DisablingAComponentCallsOnDisableAndStopsItsSteps) {
  Start();
  auto* p = rt->CreateObject("x")->AddComponent<Probe>();
  Frames(1);
  g_calls.clear();
  p->setEnabled(false);
  // A whole frame passes while the probe is disabled, and OnDisable must stay the only entry.
  Frames(1);
  EXPECT_THAT(g_calls, testing::ElementsAre("p.OnDisable"));
  g_calls.clear();
  p->setEnabled(true);
  // Enabling again calls OnEnable within setEnabled, and Awake is not repeated.
  EXPECT_THAT(g_calls, testing::ElementsAre("p.OnEnable"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadNone) {
  Start();
  Object* o = rt->CreateObject("x");
  Object* child = rt->CreateObject("child", o);
  auto* p = o->AddComponent<Probe>();
  // The handles cover the object, its child and its component, since destroying the object has to
  // take all three.
  Handle<Object> ho(o), hc(child);
  Handle<Probe> hp(p);
  Frames(1);
  g_calls.clear();

  Destroy(o);
  EXPECT_TRUE(ho);  // readable until the end of the frame
  EXPECT_EQ(ho->name(), "x");
  // During the rest of the frame the object can still be read, and this flag tells that it is on
  // its way out.
  EXPECT_TRUE(ho->destroying());
  Frames(1);
  EXPECT_THAT(g_calls, testing::ElementsAre("p.OnDisable", "p.OnDestroy"));  // no further steps
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hp);
  EXPECT_EQ(rt->FindPath("x"), nullptr);
}

TEST_F(LifecycleTest, DelayedAndSingleComponentDestroy) {
  Start();
  Object* o = rt->CreateObject("x");
  auto* p = o->AddComponent<Probe>();
  Handle<Object> ho(o);
  Handle<Probe> hp(p);
  // Destroys the component alone, so the object's handle must stay set.
  Destroy(p);
  Frames(1);
  EXPECT_FALSE(hp);
  EXPECT_TRUE(ho);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);

  // At 60 frames a second, 0.5 s is 30 frames. After 29 frames (about 0.483 s) the object must
  // still be there, and after 31 (about 0.517 s) it must be gone. Frame 30 itself is not checked,
  // so rounding in the summed time cannot decide the result.
  Destroy(o, 0.5f);
  Frames(29);
  EXPECT_TRUE(ho);
  Frames(2);
  EXPECT_FALSE(ho);
}

TEST_F(LifecycleTest, DestroyImmediateAndHandlesToInterfaces) {
  Start();
  Object* o = rt->CreateObject("x");
  Handle<Object> h(o);
  rt->DestroyImmediate(o);
  // No frame has passed yet, unlike after Destroy: the handle is empty as soon as the call
  // returns.
  EXPECT_FALSE(h);
  Frames(1);  // nothing left to trip over
}

TEST_F(LifecycleTest, HierarchyPathsSiblingsAndReparenting) {
  Start();
  Object* root = rt->CreateObject("GameManager");
  Object* canvas = rt->CreateObject("Canvas", root);
  Object* over = rt->CreateObject("Game Over", canvas);
  over->SetActive(false);
  // A path look-up finds inactive objects by default. Passing true limits it to active ones, so
  // the same path then gives null.
  EXPECT_EQ(rt->FindPath("GameManager/Canvas/Game Over"), over);
  EXPECT_EQ(rt->FindPath("GameManager/Canvas/Game Over", true), nullptr);
  EXPECT_EQ(rt->Find("Game Over"), nullptr);  // by name: active objects only
  // Searching among a transform's children finds the inactive object too, unlike the search by
  // name above.
  EXPECT_EQ(canvas->transform().Find("Game Over"), &over->transform());
  EXPECT_EQ(over->path(), "GameManager/Canvas/Game Over");

  Object* a = rt->CreateObject("a", canvas);
  // "Game Over" was added first and holds index 0, even though it is inactive.
  EXPECT_EQ(a->siblingIndex(), 1);
  a->SetAsFirstSibling();
  EXPECT_EQ(canvas->child(0), a);

  root->transform().setPosition({10, 0, 0});
  root->transform().setEulerAngles({0, 90, 0});
  Object* free = rt->CreateObject("free");
  free->transform().setPosition({10, 0, 5});
  // True keeps the world pose, so the local position is worked out again. The offset from the
  // parent is (0, 0, 5), which is x = -5 in the space of a parent turned by 90 degrees.
  free->SetParent(root, true);
  EXPECT_NEAR(free->transform().position().z, 5.0f, 1e-4f);
  EXPECT_NEAR(free->transform().localPosition().x, -5.0f, 1e-4f);  // +z of the world is -x of the turned parent
  // False keeps the local values instead. The local x of -5 is therefore taken as the world x once
  // there is no parent.
  free->SetParent(nullptr, false);
  EXPECT_NEAR(free->transform().position().x, -5.0f, 1e-4f);

  // Activation flows down; re-activating the parent restores children that are active themselves.
  root->SetActive(false);
  EXPECT_FALSE(canvas->activeInHierarchy());
  root->SetActive(true);
  EXPECT_TRUE(canvas->activeInHierarchy());
  // This object was switched off by itself, so activating the root again does not bring it back.
  EXPECT_FALSE(over->activeInHierarchy());
}

TEST_F(LifecycleTest, LookupsByTagAndType) {
  Start();
  Object* a = rt->CreateObject("a");
  a->setTag("Player");
  a->AddComponent<Probe>();
  Object* b = rt->CreateObject("b");
  b->setTag("Player");
  b->SetActive(false);
  b->AddComponent<Probe>();
  EXPECT_EQ(rt->FindWithTag("Player"), a);
  // b has the same tag but is inactive, so searches by tag leave it out, as does a search by type
  // that is not told to include inactive objects.
  EXPECT_EQ(rt->FindAllWithTag("Player").size(), 1u);
  EXPECT_EQ(rt->FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(rt->FindObjectsOfType<Probe>(true).size(), 2u);
  Object* child = rt->CreateObject("c", a);
  // The child has no Probe of its own, so the search climbs to a. The search downwards on the next
  // line starts with the object itself and finds the same component.
  EXPECT_EQ(child->GetComponentInParent<Probe>(), a->GetComponent<Probe>());
  EXPECT_EQ(a->GetComponentInChildren<Probe>(), a->GetComponent<Probe>());
}

namespace {
// Frame walks skip the components whose type defines no frame hook; these types check that every
// way of defining one still counts.
class Quiet : public Component {};
TWK_COMPONENT(Quiet) {}
class LateOnly : public Component {
 public:
  void LateUpdate() override { g_calls.push_back("lateOnly.LateUpdate"); }
};
TWK_COMPONENT(LateOnly) {}
class InheritsProbe : public Probe {};  // its hooks come from the base
TWK_COMPONENT(InheritsProbe) {}
// The override is private here, yet a virtual call through Component still reaches it. Finding out
// which hooks a type defines must therefore not depend on being able to name the member from
// outside.
class PrivateFixed : public Component {
  void FixedUpdate() override { g_calls.push_back("private.FixedUpdate"); }
};
TWK_COMPONENT(PrivateFixed) {}
// Has no registration of its own. Its base is known to have no hooks, so if it were judged by that
// entry its Update would never run.
class Unregistered : public Quiet {  // a subclass of a hook-less registered type
 public:
  void Update() override { g_calls.push_back("unregistered.Update"); }
};
}  // namespace

TEST_F(LifecycleTest, FrameHooksOfATypeCountEveryWayOfDefiningThem) {
  struct Row {
    const char* type;
    std::uint8_t hooks, expected;
  };
  const Row rows[] = {
      {"Quiet", FrameHooksOf<Quiet>(), 0},
      {"LateOnly", FrameHooksOf<LateOnly>(), kHookLateUpdate},
      {"Probe", FrameHooksOf<Probe>(), kAllFrameHooks},
      {"InheritsProbe", FrameHooksOf<InheritsProbe>(), kAllFrameHooks},
      {"PrivateFixed", FrameHooksOf<PrivateFixed>(), kHookFixedUpdate},
      {"Unregistered", FrameHooksOf<Unregistered>(), kHookUpdate},
  };
  // Compares the whole set of flags, so a hook reported in excess fails just like a missing one.
  // The type name says which row it was.
  for (const Row& r : rows) EXPECT_EQ(r.hooks, r.expected) << r.type;
}

TEST_F(LifecycleTest, FrameWalksReachEveryComponentWithAHookInExecutionOrderAsComponentsComeAndGo) {
  assets.Write("scenes/s.json", R"({"objects": [
    {"name": "a", "components": [{"type": "Quiet"}, {"type": "Probe", "label": "a"}, {"type": "LateOnly"}]},
    {"name": "b", "components": [{"type": "InheritsProbe"}, {"type": "PrivateFixed"}]},
    {"name": "c", "components": [{"type": "First"}, {"type": "Quiet"}]}
  ]})");
  Start();
  rt->LoadSceneNow("s");
  // Set after the load, so the earlier hooks of this probe were logged as "p". They are cleared
  // before anything is compared.
  rt->FindPath("b")->GetComponent<InheritsProbe>()->label = "b";
  rt->FindPath("c")->AddComponent<Unregistered>();
  // Gets every Start out of the way, so that the frames measured next hold only the repeating
  // hooks.
  Frames(1);
  g_calls.clear();
  Frames(3, 0.02f);  // a physics step a frame
  // What one frame must log: the fixed steps, then the updates, then the late updates. First leads
  // the updates although it sits on the last object, because of its order of -100. The others keep
  // the order in which they were added.
  const std::vector<std::string> frame = {"a.FixedUpdate", "b.FixedUpdate", "private.FixedUpdate", "first.Update",
                                          "a.Update", "b.Update", "unregistered.Update", "a.LateUpdate",
                                          "lateOnly.LateUpdate", "b.LateUpdate"};
  // Checked first because std::equal below reads as many entries as `frame` has. The comparison
  // covers the first of the three frames, and the total covers the other two.
  ASSERT_EQ(g_calls.size(), 3 * frame.size());
  EXPECT_TRUE(std::equal(frame.begin(), frame.end(), g_calls.begin())) << testing::PrintToString(g_calls);

  // Destroyed ones leave every walk; one added later joins the walks behind the others; a
  // disabled one is skipped while it stays listed.
  Destroy(rt->FindPath("a")->GetComponent<Probe>());
  // The destroyed probe goes at the end of this frame, before the new one is added.
  Frames(1, 0.02f);
  auto* late = rt->CreateObject("d")->AddComponent<Probe>();
  late->label = "d";
  rt->FindPath("b")->GetComponent<PrivateFixed>()->setEnabled(false);
  // Lets the new probe have its Start before the log is cleared.
  Frames(1, 0.02f);
  g_calls.clear();
  Frames(1, 0.02f);
  // No entry of a's probe is left and the disabled PrivateFixed is silent, while LateOnly on the
  // same object as the destroyed probe still runs. In each walk d comes behind b, since it was
  // added last.
  EXPECT_THAT(g_calls, testing::ElementsAre("b.FixedUpdate", "d.FixedUpdate", "first.Update", "b.Update",
                                            "unregistered.Update", "d.Update", "lateOnly.LateUpdate",
                                            "b.LateUpdate", "d.LateUpdate"));
}
