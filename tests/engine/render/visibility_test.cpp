/*
 * Checks who is drawn in a frame, in what order, and which notices the objects get for it; then
 * materials, camera conversions, render settings and the 2D draw list. Small probe components
 * count or log the callbacks, so a test moves, hides or destroys an object, runs frames and
 * compares the tallies. The tests share a camera at the origin that looks along +z with a far
 * plane at 100, so a positive z is in front of it. Some probes write to globals, which a test has
 * to clear before the frame it wants to observe.
 */
#include "engine/core/runtime.h"
#include "engine/render/components.h"
#include "engine/render/draw2d.h"
#include "engine/render/render_system.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace eng;

namespace {

// Separates state from change: willRender grows on each frame the object is drawn, the other two
// when visibility flips.
class Watcher : public Component {
 public:
  int willRender = 0, visible = 0, invisible = 0;
  void OnWillRenderObject() override { ++willRender; }
  void OnBecameVisible() override { ++visible; }
  void OnBecameInvisible() override { ++invisible; }
};

// On becoming visible, destroys another object at once (its renderer's notice is then due too).
class Destroyer : public Component {
 public:
  Object* victim = nullptr;
  void OnBecameVisible() override {
    if (victim) World().DestroyImmediate(victim);
    // The pointer dangles after the destruction, so it is cleared; a later notice then does
    // nothing.
    victim = nullptr;
  }
};

// Counts the visibility notices that reach live and destroyed components.
int g_liveNotices = 0, g_deadNotices = 0;
class NoticeCounter : public Component {
 public:
  void OnBecameVisible() override { ++(alive() ? g_liveNotices : g_deadNotices); }
};

// Writes its object's name into a shared log on each "about to be drawn" notice.
std::string g_drawOrder;
// Names are joined without a separator, so tests use single letters: "AC" means A was drawn, then
// C, and B was not.
class DrawLogger : public Component {
 public:
  void OnWillRenderObject() override { g_drawOrder += name(); }
};

class RenderStateTest : public twk::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(true);
    Object* c = rt->CreateObject("Main Camera");
    c->setTag("MainCamera");
    cam = c->AddComponent<Camera>();
    cam->farClipPlane = 100;
  }
  void TearDown() override {
    // The switch is static and would otherwise leak from the test that sets it into the next,
    // where nothing would be culled any more.
    RenderSystem::SetEverythingVisible(false);
    RuntimeTest::TearDown();
  }
  // Leaves the renderer's material alone when none is given. The cube reaches 0.5 to each side of
  // pos, which the edge cases below depend on.
  MeshRenderer* Box(const char* name, Vec3 pos, MaterialRef mat = nullptr) {
    Object* o = rt->CreateObject(name);
    o->transform().setPosition(pos);
    o->AddComponent<MeshFilter>()->sharedMesh = Primitive(PrimitiveType::Cube);
    auto* r = o->AddComponent<MeshRenderer>();
    if (mat) r->setSharedMaterial(mat);
    return r;
  }
  Camera* cam = nullptr;
};

TEST_F(RenderStateTest, FrustumDecidesVisibilityHeadless) {
  struct Case {
    const char* what;
    Vec3 pos;
    bool seen;
  };
  // Bounds decide, not centres. At z = 100.4 the near face is at 99.9, still inside the far plane
  // of 100; at 101 it is at 100.5 and the box is out.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, true},
      {"behind", {0, 0, -10}, false},
      {"far left", {-60, 0, 10}, false},
      {"edge of the view, box overlapping it", {6.5f, 0, 10}, true},
      {"beyond the far plane", {0, 0, 101}, false},
      {"just inside the far plane", {0, 0, 100.4f}, true},
      {"above", {0, 30, 10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshRenderer* r = Box("B", c.pos);
    Frames(1);
    EXPECT_EQ(r->isVisible(), c.seen);
    // The flag stored by the frame and a direct question to the camera have to agree.
    EXPECT_EQ(cam->SeesBounds(r->bounds()), c.seen);
    rt->DestroyImmediate(&r->object());
  }
}

TEST_F(RenderStateTest, NoticesFollowVisibilityChanges) {
  MeshRenderer* r = Box("B", {0, 0, 10});
  auto* w = r->object().AddComponent<Watcher>();
  // Three frames in view give one notice of becoming visible but three of being drawn.
  Frames(3);
  EXPECT_EQ(w->visible, 1);
  EXPECT_EQ(w->willRender, 3);
  EXPECT_EQ(w->invisible, 0);
  r->object().transform().setPosition({0, 0, -10});
  Frames(2);
  EXPECT_EQ(w->invisible, 1);
  // Still 3: the two frames behind the camera add nothing.
  EXPECT_EQ(w->willRender, 3);
  r->object().transform().setPosition({0, 0, 10});
  Frames(1);
  EXPECT_EQ(w->visible, 2);
  r->setEnabled(false);  // a disabled renderer is seen by nobody
  Frames(1);
  EXPECT_EQ(w->invisible, 2);
  EXPECT_FALSE(r->isVisible());
}

TEST_F(RenderStateTest, RenderersLeaveAndRejoinTheDrawInTheirOwnPlaceHoweverTheyAreHiddenOrShown) {
  // An inactive parent for the case that hides a box by moving it. It is made once and shared by
  // all cases.
  Object* off = rt->CreateObject("Off");
  off->SetActive(false);
  struct Case {
    const char* what;
    // Plain function pointers, so the lambdas in the table cannot capture; whatever they need
    // comes in as the two arguments.
    void (*hide)(Object& b, Object& off);
    void (*show)(Object& b, Object& off);
    bool drawnWhileHidden = false;
  };
  const Case cases[] = {
      {"renderer disabled", [](Object& b, Object&) { b.GetComponent<MeshRenderer>()->setEnabled(false); },
       [](Object& b, Object&) { b.GetComponent<MeshRenderer>()->setEnabled(true); }},
      {"object deactivated", [](Object& b, Object&) { b.SetActive(false); }, [](Object& b, Object&) { b.SetActive(true); }},
      {"parent deactivated", [](Object& b, Object&) { b.parent()->SetActive(false); },
       [](Object& b, Object&) { b.parent()->SetActive(true); }},
      {"moved under an inactive object", [](Object& b, Object& o) { b.SetParent(&o); },
       [](Object& b, Object&) { b.SetParent(static_cast<Object*>(nullptr)); }},
      {"hidden and shown again before the frame", [](Object& b, Object&) {
         // Off and on again within one step must cancel out, and B must keep its place between A
         // and C instead of joining at the end.
         b.SetActive(false);
         b.SetActive(true);
       },
       [](Object&, Object&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* parent = rt->CreateObject("P");
    MeshRenderer* boxes[] = {Box("A", {-1, 0, 10}), Box("B", {0, 0, 10}), Box("C", {1, 0, 10})};
    boxes[1]->object().SetParent(parent);
    for (MeshRenderer* r : boxes) r->object().AddComponent<DrawLogger>();
    // Draws all three once, so that hiding B takes it out of a running draw and not out of one it
    // never joined.
    Frames(1);
    g_drawOrder.clear();
    c.hide(boxes[1]->object(), *off);
    Frames(1);
    EXPECT_EQ(g_drawOrder, c.drawnWhileHidden ? "ABC" : "AC");
    EXPECT_EQ(boxes[1]->isVisible(), c.drawnWhileHidden);
    g_drawOrder.clear();
    c.show(boxes[1]->object(), *off);
    Frames(1);
    EXPECT_EQ(g_drawOrder, "ABC");  // in the order the renderers came, not at the end
    EXPECT_TRUE(boxes[1]->isVisible());
    // The boxes go before the parent. In most cases B is still its child, and destroying the
    // parent first would leave boxes[1] dangling; in the case that ends with B at the root, the
    // parent would not take it along.
    for (MeshRenderer* r : boxes) rt->DestroyImmediate(&r->object());
    rt->DestroyImmediate(parent);
  }
}

TEST_F(RenderStateTest, ARendererBeingDestroyedOrGoneIsNeitherDrawnNorNoticedAgain) {
  MeshRenderer* a = Box("A", {-1, 0, 10});
  MeshRenderer* b = Box("B", {0, 0, 10});
  MeshRenderer* c = Box("C", {1, 0, 10});
  for (MeshRenderer* r : {a, b, c}) r->object().AddComponent<DrawLogger>();
  auto* w = c->object().AddComponent<Watcher>();
  Frames(1);
  rt->Destroy(&b->object());  // goes at the end of the frame
  // Object C lives on with its logger and watcher, so w can still be read below.
  rt->DestroyImmediate(c);    // the renderer alone, at once
  g_drawOrder.clear();
  Frames(2);
  // One A for each of the two frames: B is already missing from the frame at whose end it goes.
  EXPECT_EQ(g_drawOrder, "AA");
  EXPECT_EQ(w->invisible, 0);  // a destroyed renderer sends no more notices
  EXPECT_EQ(rt->module<RenderSystem>()->renderers().size(), 1u);
  // Made again under the same names, they are drawn after the one that stayed.
  Box("C", {1, 0, 10})->object().AddComponent<DrawLogger>();
  Box("B", {0, 0, 10})->object().AddComponent<DrawLogger>();
  g_drawOrder.clear();
  Frames(1);
  // C comes before B because it was made first this time. The old object C still has a logger but
  // no renderer, so it adds no letter.
  EXPECT_EQ(g_drawOrder, "ACB");
}

TEST_F(RenderStateTest, AVisibilityNoticeMayDestroyTheRenderersWhoseNoticesComeAfterIt) {
  MeshRenderer* first = Box("first", {0, 0, 10});
  MeshRenderer* second = Box("second", {1, 0, 10});
  MeshRenderer* third = Box("third", {-1, 0, 10});
  // Zeroed here because the counters are globals and the probes only ever add to them.
  g_liveNotices = g_deadNotices = 0;
  second->object().AddComponent<NoticeCounter>();
  third->object().AddComponent<NoticeCounter>();
  first->object().AddComponent<Destroyer>()->victim = &second->object();
  Frames(1);  // all three come into view in one frame: the first notice removes the second
  EXPECT_EQ(rt->Find("second"), nullptr);
  // The one notice is the third box's. The second was destroyed before its turn and must get none,
  // neither as a live component nor as a dead one.
  EXPECT_EQ(g_liveNotices, 1);
  EXPECT_EQ(g_deadNotices, 0);
  EXPECT_TRUE(third->isVisible());
  EXPECT_EQ(rt->module<RenderSystem>()->renderers().size(), 2u);
}

TEST_F(RenderStateTest, SecondCameraAndCullingMask) {
  // Behind the main camera, so whether it is seen depends on the back camera alone, which is
  // turned to face -z.
  MeshRenderer* r = Box("B", {0, 0, -10});
  r->object().setLayer(4);
  auto* w = r->object().AddComponent<Watcher>();
  Object* back = rt->CreateObject("Back Camera");
  back->transform().setRotation(Euler(0, 180, 0));
  Camera* bc = back->AddComponent<Camera>();
  // All bits set except bit 4, which is the box's layer.
  bc->cullingMask = ~(1u << 4);
  Frames(1);
  EXPECT_FALSE(r->isVisible());  // the back camera skips its layer
  bc->cullingMask = 0xffffffffu;
  Frames(1);
  EXPECT_TRUE(r->isVisible());
  // One and not two: the frame in which the mask left the layer out sent no notice.
  EXPECT_EQ(w->willRender, 1);
}

TEST_F(RenderStateTest, EverythingVisibleSwitch) {
  MeshRenderer* r = Box("B", {0, 0, -10});
  // Overrides the frustum: the box is behind the one camera there is. TearDown switches it off
  // again.
  RenderSystem::SetEverythingVisible(true);
  Frames(1);
  EXPECT_TRUE(r->isVisible());
}

TEST_F(RenderStateTest, SharedMaterialChangesEveryUserOwnMaterialOnlyOne) {
  auto shared = std::make_shared<Material>();
  shared->setColor(Color::Red());
  MeshRenderer* a = Box("A", {0, 0, 5}, shared);
  MeshRenderer* b = Box("B", {1, 0, 5}, shared);
  // sharedMaterial() hands out the very object both renderers use, so the change shows on b
  // without touching b.
  a->sharedMaterial()->setColor(Color::Green());
  EXPECT_EQ(b->sharedMaterial()->color(), Color::Green());

  // The first call makes a copy and puts it in the renderer's slot; later calls find it there.
  // From here on a no longer follows changes to the shared material.
  MaterialRef own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(), own);  // the same copy on later calls
  own->setColor(Color::Blue());
  EXPECT_EQ(b->sharedMaterial()->color(), Color::Green());
  EXPECT_EQ(shared->color(), Color::Green());
  EXPECT_EQ(a->sharedMaterial(), own);  // the renderer now draws its copy
  a->setSharedMaterial(shared);
  EXPECT_NE(a->material(), shared);  // back on a shared one: the next material() copies again
}

TEST_F(RenderStateTest, SceneMaterialsByNameAreSharedInlineOnesAreNot) {
  assets.Write("materials/grass.json", R"({"color": "#33aa44", "properties": {"_Rotation": 15, "_OffsetVector": [1, 2, 3, 4]}})");
  assets.Write("scenes/s.json", R"({"objects": [
    {"name": "A", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": ["grass"]}]},
    {"name": "B", "components": [{"type": "MeshFilter", "mesh": "sphere"}, {"type": "MeshRenderer", "materials": ["grass"]}]},
    {"name": "C", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": [{"color": "#ff0000"}]}]}
  ]})");
  rt->LoadSceneNow("s");
  auto* a = rt->Find("A")->GetComponent<MeshRenderer>();
  auto* b = rt->Find("B")->GetComponent<MeshRenderer>();
  auto* c = rt->Find("C")->GetComponent<MeshRenderer>();
  // Compares identity, not colour: both renderers must hold the same object for the name "grass".
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_NEAR(a->sharedMaterial()->color().g, 0xaa / 255.0f, 1e-4f);
  EXPECT_EQ(a->sharedMaterial()->GetFloat("_Rotation"), 15.0f);
  EXPECT_EQ(a->sharedMaterial()->GetVector("_OffsetVector"), Vec4(1, 2, 3, 4));
  EXPECT_EQ(c->sharedMaterial()->color(), Color(1, 0, 0, 1));
  // A copy of a live object keeps sharing the named material.
  Object* copy = rt->Instantiate(*rt->Find("A"));
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), a->sharedMaterial());
}

TEST_F(RenderStateTest, BrokenMaterialInASceneIsALoadErrorNotACrash) {
  assets.Write("materials/bad.json", R"({"blend": "sideways"})");
  assets.Write("scenes/s.json", R"({"objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "materials": ["bad"]}]}]})");
  twk::test::LogCapture log;
  // The scene is well formed; the fault lies in the material file it names, and must still surface
  // as a LoadError from the scene load.
  EXPECT_THROW(rt->LoadSceneNow("s"), LoadError);
  EXPECT_TRUE(log.Contains("blend must be"));
}

TEST_F(RenderStateTest, WorldToScreenAndViewportRaysAgree) {
  cam->transform().setPosition({1, 2, 3});
  cam->transform().setRotation(Euler(10, 30, 0));
  const Vec3 p(4, 1, 20);
  const Vec3 s = cam->WorldToScreenPoint(p);
  const Ray ray = cam->ScreenPointToRay({s.x, s.y});
  // The point on the ray nearest to p, by projecting p onto the ray's direction. It equals p when
  // the ray really passes through p.
  const Vec3 back = ray.origin + ray.direction * glm::dot(p - ray.origin, ray.direction);
  EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f);
  // A point 7 units straight ahead lands in the middle of the viewport, and z carries its distance
  // from the camera in world units.
  const Vec3 centre = cam->WorldToViewportPoint(cam->transform().position() + cam->transform().forward() * 7.0f);
  EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
  EXPECT_NEAR(centre.z, 7.0f, 1e-4f);
  // The way back needs the z that WorldToScreenPoint returned; x and y alone would only give a
  // ray.
  EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(s) - p), 0.0f, 1e-3f);
}

TEST_F(RenderStateTest, RenderSettingsResetWhenASceneLoads) {
  assets.Write("scenes/foggy.json", R"({"objects": [{"name": "S", "components": [
    {"type": "SceneRenderSettings", "settings": {"fog": true, "fogDensity": 0.05, "ambientMode": 0, "ambientLight": [0, 0, 0]}}]}]})");
  assets.Write("scenes/plain.json", R"({"objects": []})");
  rt->LoadSceneNow("foggy");
  EXPECT_TRUE(RenderSettings::Get().fog);
  EXPECT_EQ(RenderSettings::Get().ambientMode, AmbientMode::Flat);
  // This scene has no settings component, so anything left over from the foggy one would show
  // here.
  rt->LoadSceneNow("plain");
  EXPECT_FALSE(RenderSettings::Get().fog);
  EXPECT_EQ(RenderSettings::Get().ambientMode, AmbientMode::Trilight);
}

TEST_F(RenderStateTest, Draw2DClipsNestAndTheListClearsEachFrame) {
  Draw2D::PushClip(Rect(0, 0, 100, 100));
  Draw2D::PushClip(Rect(50, 50, 100, 100));
  // Lies wholly outside the inner clip and is listed all the same: the list records the clip with
  // the quad and drops nothing.
  Draw2D::Quad(Rect(10, 10, 20, 20), Color::Red());
  Draw2D::PopClip();
  Draw2D::PopClip();
  Draw2D::Quad(Rect(0, 0, 5, 5), Color::Blue());
  ASSERT_EQ(Draw2D::Quads().size(), 2u);
  EXPECT_TRUE(Draw2D::Quads()[0].clipped);
  // The two clips intersect: 0 to 100 with 50 to 150 leaves 50 to 100, a rect at 50, 50 of size 50
  // x 50.
  EXPECT_EQ(Draw2D::Quads()[0].clip, Rect(50, 50, 50, 50));
  EXPECT_FALSE(Draw2D::Quads()[1].clipped);
  Frames(1);
  EXPECT_TRUE(Draw2D::Quads().empty());
}

}  // namespace
