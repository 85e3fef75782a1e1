// Animation events, the clip player and the property seam.
#include "engine/anim/animator.h"
#include "engine/anim/binding.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "support/fixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

using namespace eng;
using twk::test::LogCapture;
using twk::test::RuntimeTest;

namespace {

// As eighths of a second add up without rounding, the event times and clip positions below can be
// compared exactly.
constexpr float kDt = 0.125f;

// Records the events it receives with the game time they arrived at.
class EventSink : public Component {
 public:
  std::vector<std::string> calls;
  void Step() { calls.push_back("Step@" + fmt::format("{}", Time::time())); }
  void Hit(float f) { calls.push_back(fmt::format("Hit({})", f)); }
  void Count(int i) { calls.push_back(fmt::format("Count({})", i)); }
  void Say(std::string s) { calls.push_back("Say(" + s + ")"); }
  void Vanish() {
    calls.push_back("Vanish");
    // Destroys the owner while its own method is still running, so nothing may touch the component
    // after this line. The call is recorded first because the list goes away with the sink.
    World().DestroyImmediate(&object());
  }
};
TWK_COMPONENT(EventSink) {
  t.method("Step", &EventSink::Step);
  t.method("Hit", &EventSink::Hit);
  t.method("Count", &EventSink::Count);
  t.method("Say", &EventSink::Say);
  t.method("Vanish", &EventSink::Vanish);
}

// Something with a colour that a resolver exposes as "tint.*".
class FakeTint : public Component {
 public:
  // The resolver in the test below reaches a channel by counting floats from r, so the order r, g,
  // b, a matters.
  Color color{1, 1, 1, 1};
};
TWK_COMPONENT(FakeTint) {}

}  // namespace

class AnimEventsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // A 1 s loop with a step at 0 and at 0.5.
    assets.Write("anim/clips/walk.json", R"({"length": 1, "loop": true, "events": [
        {"time": 0, "function": "Step"}, {"time": 0.5, "function": "Step"}]})");
    // Two events share 0.25 to check their order, and one sits exactly at the clip's length to
    // check that the end is included.
    assets.Write("anim/clips/args.json", R"({"length": 1, "events": [
        {"time": 0.25, "function": "Hit", "float": 1.5}, {"time": 0.25, "function": "Count", "int": 3},
        {"time": 0.5, "function": "Say", "string": "hi"}, {"time": 1, "function": "Say", "string": "end"}]})");
    assets.Write("anim/clips/vanish.json", R"({"length": 1, "events": [
        {"time": 0.25, "function": "Vanish"}, {"time": 0.25, "function": "Hit", "float": 9}]})");
    assets.Write("anim/clips/lift.json", R"({"length": 1, "curves": [
        {"property": "localPosition.y", "keys": [[0, 0], [1, 4]]}]})");
    assets.Write("anim/clips/spin.json", R"({"length": 2, "loop": true, "curves": [
        {"property": "localEulerAngles.y", "keys": [[0, 0], [2, 360]]}]})");
    // The second state has no clip and therefore no events, which gives the test a state that must
    // stay silent.
    assets.Write("anim/walker.json", R"({"states": [{"name": "walk", "clip": "walk"}, {"name": "still", "length": 1}]})");
  }
  Object* Make(const std::string& components) {
    if (!rt) Start(true);
    return rt->CreateFromData(json::parse("[{\"name\": \"M\", \"components\": [" + components + "]}]"), "test")[0];
  }
};

TEST_F(AnimEventsTest, AnimatorEventsFireOnceEachAcrossLoopsAndNotWhileFrozen) {
  Object* o = Make(R"({"type": "Animator", "controller": "walker"}, {"type": "EventSink"})");
  auto* sink = o->GetComponent<EventSink>();
  auto* a = o->GetComponent<Animator>();
  Frames(20, kDt);  // 2.5 s: steps at 0, 0.5, 1, 1.5, 2 (the frame in which each is crossed)
  EXPECT_EQ(sink->calls.size(), 5u);
  EXPECT_EQ(sink->calls.front(), "Step@0.125");
  sink->calls.clear();
  a->speed = 0;
  Frames(20, kDt);
  EXPECT_TRUE(sink->calls.empty());
  a->speed = 1;
  a->Play("still");
  Frames(10, kDt);
  EXPECT_TRUE(sink->calls.empty());
  a->Play("walk");
  // At speed 8 a frame of 0.125 s advances a full second, the length of the loop, so events passed
  // within one large step must not be lost.
  a->speed = 8;  // one frame covers a full cycle: both steps, in order
  Frames(1, kDt);
  EXPECT_EQ(sink->calls.size(), 2u);
}

TEST_F(AnimEventsTest, EventArgumentsReachTheMethodsAndTheEndEventFires) {
  Object* o = Make(R"({"type": "ClipPlayer", "clip": "args"}, {"type": "EventSink"})");
  auto* sink = o->GetComponent<EventSink>();
  // These 1.25 s run past the end of the 1 s clip. It does not loop, so each event is expected
  // once, and the two at 0.25 arrive in the order they are listed.
  Frames(10, kDt);
  EXPECT_THAT(sink->calls, testing::ElementsAre("Hit(1.5)", "Count(3)", "Say(hi)", "Say(end)"));
}

TEST_F(AnimEventsTest, AReceiverThatDestroysItselfEndsTheDispatch) {
  Object* o = Make(R"({"type": "ClipPlayer", "clip": "vanish"}, {"type": "EventSink"})");
  // The raw pointer dangles once the event has fired; the handle reads as none instead and can
  // still be tested.
  Handle<Object> h(o);
  // The third frame passes 0.25, where Vanish comes ahead of a Hit at the same time. The
  // dispatcher must notice that the receiver is gone before it goes on to the second event.
  Frames(3, kDt);
  EXPECT_FALSE(h);
}

TEST_F(AnimEventsTest, EventsWithoutAReceiverLogOnce) {
  LogCapture log;
  Make(R"({"type": "ClipPlayer", "clip": "walk"})");
  // The loop passes its steps several times in these 2.5 s, so a warning for each event would give
  // more than one line.
  Frames(20, kDt);
  int n = 0;
  for (auto& l : log.lines()) n += l.find("animation event Step of clip walk has no receiver") != std::string::npos;
  EXPECT_EQ(n, 1);
}

TEST_F(AnimEventsTest, ClipPlayerPlayedUnderAHiddenParentPlaysOnceShown) {
  Start(true);
  Object* root = rt->CreateFromData(json::parse(R"([{"name": "Hidden", "active": false, "children": [
      {"name": "M", "components": [{"type": "ClipPlayer", "clip": "lift", "clips": ["spin"],
                                    "playAutomatically": false}]}]}])"),
                                    "test")[0];
  auto* p = root->child(0)->GetComponent<ClipPlayer>();
  // Play succeeds under the inactive parent and keeps its choice of clip. Automatic play is off
  // and the default is "lift", so "spin" running later can only come from this call.
  ASSERT_TRUE(p->Play("spin"));
  EXPECT_FLOAT_EQ(p->length(), 2.0f);
  Frames(4, kDt);
  EXPECT_FLOAT_EQ(p->time(), 0.0f);  // a hidden player does not advance
  root->SetActive(true);
  // Only these four frames count: 0.5 s after showing, not the full second since Play.
  Frames(4, kDt);
  EXPECT_TRUE(p->IsPlaying("spin"));
  EXPECT_FLOAT_EQ(p->time(), 0.5f);
}

TEST_F(AnimEventsTest, ClipPlayerPlaysStopsAndRewinds) {
  Object* o = Make(R"({"type": "ClipPlayer", "clip": "lift", "clips": ["spin"], "playAutomatically": false})");
  auto* p = o->GetComponent<ClipPlayer>();
  Frames(2, kDt);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FLOAT_EQ(p->length(), 1.0f);
  // Asking for another clip's length by name does not select it: the Play without a name below
  // still starts "lift".
  EXPECT_FLOAT_EQ(p->length("spin"), 2.0f);
  ASSERT_TRUE(p->Play());
  Frames(4, kDt);
  EXPECT_TRUE(p->IsPlaying("lift"));
  EXPECT_FLOAT_EQ(p->time(), 0.5f);
  // Halfway through the 1 s clip the curve from 0 to 4 stands at 2.
  EXPECT_FLOAT_EQ(o->transform().localPosition().y, 2.0f);
  p->Play();  // already playing: continues
  EXPECT_FLOAT_EQ(p->time(), 0.5f);
  Frames(6, kDt);  // past the end: holds the last pose, stops, rewinds
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FLOAT_EQ(p->time(), 0.0f);
  EXPECT_FLOAT_EQ(o->transform().localPosition().y, 4.0f);

  ASSERT_TRUE(p->Play("spin"));
  p->setSpeed(0.5f);
  // Half speed turns 1 s into 0.5 s of clip time, and a quarter of 360 degrees is 90.
  Frames(8, kDt);  // 1 s at half speed: a quarter of the 2 s loop
  EXPECT_TRUE(p->isPlaying());
  EXPECT_NEAR(o->transform().localEulerAngles().y, 90.0f, 1e-3);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FLOAT_EQ(p->time(), 0.0f);
  EXPECT_NEAR(o->transform().localEulerAngles().y, 90.0f, 1e-3);  // the pose stays

  p->setTime(0.75f);  // a start offset for the next play
  p->setSpeed(1);
  p->Play("spin");
  // The start is the 0.75 set while stopped, plus one frame of 0.125.
  Frames(1, kDt);
  EXPECT_FLOAT_EQ(p->time(), 0.875f);

  LogCapture log;
  // A failed Play returns false and leaves the running clip alone.
  EXPECT_FALSE(p->Play("nothing"));
  EXPECT_TRUE(log.Contains("no clip \"nothing\""));
  EXPECT_TRUE(p->IsPlaying("spin"));
}

TEST_F(AnimEventsTest, ClipPlayerStaysPlayingAtTimeScaleZero) {
  Object* o = Make(R"({"type": "ClipPlayer", "clip": "lift"}, {"type": "ClipPlayer", "clip": "lift", "unscaledTime": true})");
  auto players = o->GetComponents<ClipPlayer>();
  Frames(2, kDt);
  Time::setTimeScale(0);
  // Five seconds of unscaled time finish the second player's 1 s clip, while the first stays at
  // the 0.25 it reached in two frames.
  Frames(40, kDt);
  EXPECT_TRUE(players[0]->isPlaying());
  EXPECT_FLOAT_EQ(players[0]->time(), 0.25f);
  EXPECT_FALSE(players[1]->isPlaying());  // unscaled: finished long ago
  Time::setTimeScale(1);
  // The remaining 0.75 s is exactly six frames, so the player resumes from where it was held and
  // does not start over.
  Frames(6, kDt);
  EXPECT_FALSE(players[0]->isPlaying());
}

TEST_F(AnimEventsTest, SetClipSwitchesTheDefault) {
  Object* o = Make(R"({"type": "ClipPlayer", "clip": "lift", "playAutomatically": false})");
  auto* p = o->GetComponent<ClipPlayer>();
  // This player lists no extra clips, so "spin" becomes available through SetClip itself, and Play
  // without a name then takes it.
  p->SetClip("spin");
  p->Play();
  Frames(8, kDt);
  EXPECT_EQ(p->currentClip(), "spin");
  EXPECT_NEAR(o->transform().localEulerAngles().y, 180.0f, 1e-3);
}

TEST_F(AnimEventsTest, ResolversDriveOtherProperties) {
  RegisterPropertyResolver("tint.", [](Object& o, std::string_view prop) -> std::optional<PropertyAccessor> {
    auto* tint = o.GetComponent<FakeTint>();
    if (!tint) return std::nullopt;
    // The last letter picks the channel: "tint.g" gives 1, and whatever is not r, g or b falls to
    // 3, the alpha.
    const int ch = prop.back() == 'r' ? 0 : prop.back() == 'g' ? 1 : prop.back() == 'b' ? 2 : 3;
    // The accessor can be called after the component is gone, so it captures a handle: reading
    // then gives 0 and writing does nothing.
    Handle<FakeTint> h(tint);
    return PropertyAccessor{[h, ch] { return h ? (&h->color.r)[ch] : 0.0f; },
                            [h, ch](float v) { if (h) (&h->color.r)[ch] = v; }};
  });
  assets.Write("anim/clips/fade.json", R"({"length": 1, "curves": [
      {"property": "tint.a", "keys": [[0, 1], [1, 0]]},
      {"property": "tint.g", "keys": [[0, 1], [1, 0.5]]}]})");
  Object* o = Make(R"({"type": "FakeTint"}, {"type": "ClipPlayer", "clip": "fade"})");
  // At half time alpha is midway from 1 to 0 and green midway from 1 to 0.5; red has no curve and
  // keeps its 1.
  Frames(4, kDt);
  auto* tint = o->GetComponent<FakeTint>();
  EXPECT_FLOAT_EQ(tint->color.a, 0.5f);
  EXPECT_FLOAT_EQ(tint->color.g, 0.75f);
  EXPECT_FLOAT_EQ(tint->color.r, 1.0f);
}

TEST_F(AnimEventsTest, ClipsDriveARenderersOwnMaterialColour) {
  assets.Write("anim/clips/glow.json", R"({"length": 1, "curves": [
      {"property": "material.color.r", "keys": [[0, 0], [1, 1]]},
      {"property": "material._EmissionColor.b", "keys": [[0, 0], [1, 0.5]]},
      {"property": "material._Cutoff", "keys": [[0, 0.25], [1, 0.75]]}]})");
  assets.Write("materials/paint.json", R"({"color": [0.2, 0.3, 0.4, 1]})");
  Start(true);
  auto objs = rt->CreateFromData(json::parse(R"([
      {"name": "Lit", "components": [{"type": "MeshFilter", "mesh": "cube"},
        {"type": "MeshRenderer", "materials": ["paint"]}, {"type": "ClipPlayer", "clip": "glow"}]},
      {"name": "Other", "components": [{"type": "MeshFilter", "mesh": "cube"},
        {"type": "MeshRenderer", "materials": ["paint"]}]}])"), "test");
  // Both renderers must begin with the same shared material, or the last check would prove nothing
  // about the clip leaving it alone.
  ASSERT_EQ(objs[0]->GetComponent<Renderer>()->sharedMaterial(), objs[1]->GetComponent<Renderer>()->sharedMaterial());
  auto* lit = objs[0]->GetComponent<Renderer>();
  // At 0.5 s of the 1 s clip each value is midway: red 0.5, blue emission 0.25 and cutoff 0.5.
  Frames(4, kDt);
  MaterialRef m = lit->material();
  EXPECT_FLOAT_EQ(m->color().r, 0.5f);
  EXPECT_FLOAT_EQ(m->color().g, 0.3f);  // channels not animated stay
  EXPECT_FLOAT_EQ(m->GetColor("_EmissionColor").b, 0.25f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.5f);
  EXPECT_FLOAT_EQ(objs[1]->GetComponent<Renderer>()->sharedMaterial()->color().r, 0.2f);  // the shared one is untouched
}
