// Hook order, activation, deferred destruction and handles.
#include "engine/core/runtime.h"
#include "support/fixture.h"

#include <gmock/gmock.h>

using namespace eng;
using twk::test::RuntimeTest;

namespace {
std::vector<std::string> g_calls;

class Probe : public Component {
 public:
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
TWK_COMPONENT(Probe) { t.field("label", &Probe::label); }

// Makes an object during its Update and records when the new one starts.
class Spawner : public Component {
 public:
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    Object* o = World().CreateObject("spawned");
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
TWK_COMPONENT(First) { t.order(-100); }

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
  EXPECT_THAT(g_calls, testing::ElementsAre("a.Awake", "a.OnEnable"));
  g_calls.clear();
  Frames(1);
  EXPECT_THAT(g_calls, testing::ElementsAre("a.Start", "a.Update", "a.LateUpdate"));

  // The inactive object wakes when first activated.
  g_calls.clear();
  rt->FindPath("b")->SetActive(true);
  EXPECT_THAT(g_calls, testing::ElementsAre("b.Awake", "b.OnEnable"));
}

TEST_F(LifecycleTest, AnObjectMadeDuringUpdateStartsTheSameFrameAfterItsCreatorReturns) {
  Start();
  rt->CreateObject("spawner")->AddComponent<Spawner>();
  g_calls.clear();
  Frames(1);  // the spawner's first Update makes the probe
  EXPECT_THAT(g_calls, testing::ElementsAre("p.Awake", "p.OnEnable", "spawner.returned", "late.Start",
                                            "late.LateUpdate"));
}

TEST_F(LifecycleTest, ExecutionOrderRunsLowerOrdersFirst) {
  Start();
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
  Frames(1);
  EXPECT_THAT(g_calls, testing::ElementsAre("p.OnDisable"));
  g_calls.clear();
  p->setEnabled(true);
  EXPECT_THAT(g_calls, testing::ElementsAre("p.OnEnable"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadNone) {
  Start();
  Object* o = rt->CreateObject("x");
  Object* child = rt->CreateObject("child", o);
  auto* p = o->AddComponent<Probe>();
  Handle<Object> ho(o), hc(child);
  Handle<Probe> hp(p);
  Frames(1);
  g_calls.clear();

  Destroy(o);
  EXPECT_TRUE(ho);  // readable until the end of the frame
  EXPECT_EQ(ho->name(), "x");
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
  Destroy(p);
  Frames(1);
  EXPECT_FALSE(hp);
  EXPECT_TRUE(ho);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);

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
  EXPECT_FALSE(h);
  Frames(1);  // nothing left to trip over
}

TEST_F(LifecycleTest, HierarchyPathsSiblingsAndReparenting) {
  Start();
  Object* root = rt->CreateObject("GameManager");
  Object* canvas = rt->CreateObject("Canvas", root);
  Object* over = rt->CreateObject("Game Over", canvas);
  over->SetActive(false);
  EXPECT_EQ(rt->FindPath("GameManager/Canvas/Game Over"), over);
  EXPECT_EQ(rt->FindPath("GameManager/Canvas/Game Over", true), nullptr);
  EXPECT_EQ(rt->Find("Game Over"), nullptr);  // by name: active objects only
  EXPECT_EQ(canvas->transform().Find("Game Over"), &over->transform());
  EXPECT_EQ(over->path(), "GameManager/Canvas/Game Over");

  Object* a = rt->CreateObject("a", canvas);
  EXPECT_EQ(a->siblingIndex(), 1);
  a->SetAsFirstSibling();
  EXPECT_EQ(canvas->child(0), a);

  root->transform().setPosition({10, 0, 0});
  root->transform().setEulerAngles({0, 90, 0});
  Object* free = rt->CreateObject("free");
  free->transform().setPosition({10, 0, 5});
  free->SetParent(root, true);
  EXPECT_NEAR(free->transform().position().z, 5.0f, 1e-4f);
  EXPECT_NEAR(free->transform().localPosition().x, -5.0f, 1e-4f);  // +z of the world is -x of the turned parent
  free->SetParent(nullptr, false);
  EXPECT_NEAR(free->transform().position().x, -5.0f, 1e-4f);

  // Activation flows down; re-activating the parent restores children that are active themselves.
  root->SetActive(false);
  EXPECT_FALSE(canvas->activeInHierarchy());
  root->SetActive(true);
  EXPECT_TRUE(canvas->activeInHierarchy());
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
  EXPECT_EQ(rt->FindAllWithTag("Player").size(), 1u);
  EXPECT_EQ(rt->FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(rt->FindObjectsOfType<Probe>(true).size(), 2u);
  Object* child = rt->CreateObject("c", a);
  EXPECT_EQ(child->GetComponentInParent<Probe>(), a->GetComponent<Probe>());
  EXPECT_EQ(a->GetComponentInChildren<Probe>(), a->GetComponent<Probe>());
}
