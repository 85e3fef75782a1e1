// The state machine: transitions, triggers, cross-fades, speed, rebind, frame placement.
#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "support/fixture.h"

#include <gmock/gmock.h>

using namespace eng;
using twk::test::LogCapture;
using twk::test::RuntimeTest;

namespace {

// Eight frames make one second, so four frames bring a 1 s state to a normalized time of 0.5.
constexpr float kDt = 0.125f;  // exact in binary: times below compare exactly

// A door: "closed" -> (open) -> "opening" (1 s, lifts the panel 0 -> 2) -> exit -> "open".
// Any state -> (knock) -> "rattle" (0.5 s, no clip) -> exit -> "closed".
constexpr const char* kDoor = R"({
  "parameters": [
    {"name": "open", "type": "bool"},
    {"name": "knock", "type": "trigger"},
    {"name": "speed", "type": "float", "default": 0},
    {"name": "mode", "type": "int", "default": 1}
  ],
  "default": "closed",
  "states": [
    {"name": "closed", "clip": {"length": 1, "loop": true,
      "curves": [{"path": "Panel", "property": "localPosition.y", "keys": [[0, 0], [1, 0]]}]}},
    {"name": "opening", "clip": "door_opening"},
    {"name": "open", "clip": {"length": 1, "loop": true,
      "curves": [{"path": "Panel", "property": "localPosition.y", "keys": [[0, 2], [1, 2]]}]}},
    {"name": "rattle", "length": 0.5},
    {"name": "fast", "length": 1, "loop": true}
  ],
  "transitions": [
    {"from": "closed", "to": "opening", "conditions": [{"parameter": "open", "mode": "if"}]},
    {"from": "opening", "to": "open", "exitTime": 1},
    {"from": "any", "to": "rattle", "conditions": [{"parameter": "knock"}]},
    {"from": "rattle", "to": "closed", "exitTime": 1},
    {"from": "closed", "to": "fast", "conditions": [{"parameter": "speed", "mode": "greater", "value": 0.5}]},
    {"from": "closed", "to": "fast", "conditions": [{"parameter": "mode", "mode": "equals", "value": 3}]}
  ]
})";

// Written to a clip file of its own, which the "opening" state refers to by name, while "closed"
// and "open" carry their clips inline. Halfway through, the curves give a height of 1 and an angle
// of 45.
constexpr const char* kOpening = R"({"length": 1, "curves": [
  {"path": "Panel", "property": "localPosition.y", "keys": [[0, 0], [1, 2]]},
  {"path": "Panel", "property": "localEulerAngles.y", "keys": [[0, 0], [1, 90]]}]})";

// Writes after the animation in LateUpdate; writes before it in Update.
class LateWriter : public Component {
 public:
  float lateX = 0;
  // The door's clips keep the panel between 0 and 2, so a height of -1 could only be this write
  // left standing.
  float updateY = -1;
  void Update() override {
    if (auto* p = object().Find("Panel")) p->transform().setLocalPosition({0, updateY, 0});
  }
  void LateUpdate() override {
    if (auto* p = object().Find("Panel")) {
      // Reads the position back and replaces x alone, so the height set by the animation earlier
      // in the frame survives for the test to check.
      auto v = p->transform().localPosition();
      p->transform().setLocalPosition({lateX, v.y, v.z});
    }
  }
};
TWK_COMPONENT(LateWriter) { t.field("lateX", &LateWriter::lateX); }

}  // namespace

class AnimatorTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    assets.Write("anim/door.json", kDoor);
    assets.Write("anim/clips/door_opening.json", kOpening);
  }
  // The extra text is pasted into the component list straight after the Animator, so it has to
  // begin with a comma. Each call also points door at the new object, and PanelY reads that one
  // from then on, even if the test still holds an earlier Animator.
  Animator* MakeDoor(const std::string& extra = "") {
    if (!rt) Start(true);
    std::string entry = R"([{"name": "Door", "components": [{"type": "Animator", "controller": "door"})" + extra +
                       R"(], "children": [{"name": "Panel"}]}])";
    door = rt->CreateFromData(json::parse(entry), "test")[0];
    return door->GetComponent<Animator>();
  }
  float PanelY() { return door->Find("Panel")->transform().localPosition().y; }
  Object* door = nullptr;
};

TEST_F(AnimatorTest, BoolConditionAndExitTimeCarryThroughTheStates) {
  Animator* a = MakeDoor();
  Frames(2, kDt);
  EXPECT_EQ(a->currentStateName(), "closed");
  a->SetBool("open", true);
  Frames(1, kDt);  // the transition fires; "opening" starts at 0
  EXPECT_EQ(a->currentStateName(), "opening");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
  // Four frames are 0.5 s of the 1 s clip: the height is halfway from 0 to 2 and the angle halfway
  // from 0 to 90.
  Frames(4, kDt);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
  EXPECT_NEAR(PanelY(), 1.0f, 1e-5);
  EXPECT_NEAR(door->Find("Panel")->transform().localEulerAngles().y, 45.0f, 1e-3);
  Frames(4, kDt);  // reaches exit time 1
  EXPECT_EQ(a->currentStateName(), "open");
  EXPECT_NEAR(PanelY(), 2.0f, 1e-5);
}

TEST_F(AnimatorTest, ConditionsOnEachParameterType) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> set;
    const char* expect;
  };
  // Each row starts from "closed" with the defaults speed 0 and mode 1, which satisfy no
  // transition. The row at the threshold shows that "greater" is strict, since 0.5 against 0.5
  // stays closed. The last two rows show that a setter of the wrong type, or for an unknown name,
  // changes nothing.
  const std::vector<Case> cases = {
      {"float above threshold", [](Animator& a) { a.SetFloat("speed", 0.6f); }, "fast"},
      {"float at threshold", [](Animator& a) { a.SetFloat("speed", 0.5f); }, "closed"},
      {"int equal", [](Animator& a) { a.SetInteger("mode", 3); }, "fast"},
      {"int by id", [](Animator& a) { a.SetInteger(Animator::StringToHash("mode"), 3); }, "fast"},
      {"int other", [](Animator& a) { a.SetInteger("mode", 2); }, "closed"},
      {"bool by id", [](Animator& a) { a.SetBool(Animator::StringToHash("open"), true); }, "opening"},
      {"wrong type ignored", [](Animator& a) { a.SetFloat("open", 1); }, "closed"},
      {"unknown name ignored", [](Animator& a) { a.SetBool("nope", true); }, "closed"},
  };
  Start(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new door for each case keeps a parameter set by one row from firing a transition in the
    // next.
    Animator* a = MakeDoor();
    Frames(1, kDt);
    c.set(*a);
    Frames(1, kDt);
    EXPECT_EQ(a->currentStateName(), c.expect);
    Destroy(door);
    Frames(1, kDt);
  }
}

TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumed) {
  Animator* a = MakeDoor();
  Frames(1, kDt);
  a->SetTrigger("knock");
  Frames(1, kDt);
  EXPECT_EQ(a->currentStateName(), "rattle");
  EXPECT_FALSE(a->GetBool("knock"));  // consumed by the transition
  Frames(4, kDt);                     // 0.5 s: exit back to closed
  EXPECT_EQ(a->currentStateName(), "closed");
  // A trigger still set at this point would have sent the machine back to "rattle" through the
  // any-state transition.
  Frames(4, kDt);
  EXPECT_EQ(a->currentStateName(), "closed");  // no second knock

  // Set and reset before the machine sees it: nothing happens.
  a->SetTrigger("knock");
  a->ResetTrigger("knock");
  Frames(1, kDt);
  EXPECT_EQ(a->currentStateName(), "closed");

  // An any-state transition does not re-enter its own target.
  a->SetTrigger("knock");
  Frames(1, kDt);
  ASSERT_EQ(a->currentStateName(), "rattle");
  Frames(1, kDt);
  a->SetTrigger("knock");
  // The state lasts 0.5 s, so each frame adds 0.25: one frame before the second knock and one
  // after it make 0.5. A restart would have brought the time back to 0.
  Frames(1, kDt);
  EXPECT_EQ(a->currentStateName(), "rattle");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);  // not restarted
  EXPECT_TRUE(a->GetBool("knock"));            // waits for a state it can leave
}

TEST_F(AnimatorTest, PlayRestartsEvenTheCurrentStateAndUnknownStatesChangeNothing) {
  Animator* a = MakeDoor();
  a->Play("opening");
  Frames(4, kDt);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
  a->Play("opening");
  // Read with no frame in between: Play moves the machine at once instead of waiting for the next
  // evaluation.
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
  Frames(2, kDt);
  a->Play(Animator::StringToHash("opening"), 0, 0.75f);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.75f);
  // One capture serves the rest of the test, so each attempt below uses a different missing name
  // or id; otherwise a line logged by an earlier attempt could satisfy a later check.
  LogCapture log;
  a->Play("missing");
  EXPECT_EQ(a->currentStateName(), "opening");
  EXPECT_TRUE(log.Contains("no state missing"));

  // Every way in, by name or by id, says so and leaves the machine as it was.
  const struct {
    const char* what;
    std::function<void(Animator&)> start;
    std::string logged;
  } unknown[] = {
      {"play by id", [](Animator& x) { x.Play(Animator::StringToHash("absent")); },
       "no state " + std::to_string(Animator::StringToHash("absent"))},
      {"fade by name", [](Animator& x) { x.CrossFade("vanished", 0.5f); }, "no state vanished"},
      {"fade by id", [](Animator& x) { x.CrossFade(Animator::StringToHash("lost"), 0.5f); },
       "no state " + std::to_string(Animator::StringToHash("lost"))},
  };
  for (const auto& c : unknown) {
    SCOPED_TRACE(c.what);
    // Taken again for each row, so the check compares against the time just before that call.
    const float before = a->normalizedTime();
    c.start(*a);
    EXPECT_EQ(a->currentStateName(), "opening");
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_FLOAT_EQ(a->normalizedTime(), before);
    EXPECT_TRUE(log.Contains(c.logged));
  }
}

TEST_F(AnimatorTest, CrossFadeBlendsOverItsTimeAndInterruptsWithoutAJump) {
  Animator* a = MakeDoor();
  a->Play("open");
  Frames(1, kDt);
  ASSERT_NEAR(PanelY(), 2.0f, 1e-5);
  a->CrossFade("closed", 0.5f);
  EXPECT_TRUE(a->IsInTransition());
  EXPECT_EQ(a->GetNextStateInfo().name, "closed");
  Frames(2, kDt);  // halfway: 2 -> 0 blended by 0.5
  EXPECT_NEAR(PanelY(), 1.0f, 1e-5);
  // The state being left stays the current one until the fade is over; the target is reported only
  // as the next state.
  EXPECT_EQ(a->currentStateName(), "open");
  Frames(2, kDt);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_EQ(a->currentStateName(), "closed");
  EXPECT_NEAR(PanelY(), 0.0f, 1e-5);

  // Halfway to "open", fade to "closed" again: the blend starts from the pose shown (1).
  a->CrossFade("open", 0.5f);
  Frames(2, kDt);
  ASSERT_NEAR(PanelY(), 1.0f, 1e-5);
  a->CrossFade("closed", 1.0f);
  // The new fade lasts eight frames, so one frame leaves 7/8 of the starting height of 1. Blending
  // from the full "open" pose instead would give 1.75, a visible jump.
  Frames(1, kDt);  // 1/8 of the way from 1 to 0
  EXPECT_NEAR(PanelY(), 0.875f, 1e-5);
  Frames(7, kDt);
  EXPECT_EQ(a->currentStateName(), "closed");
  EXPECT_NEAR(PanelY(), 0.0f, 1e-5);

  // Fades asked for before the machine first ran blend from the rest pose.
  Animator* fresh = MakeDoor();
  fresh->CrossFade("open", 0.5f);
  // Interrupts a fade that has not yet had a frame, so there is no animated pose to start from.
  // Two of the four frames then bring the panel halfway from its rest height 0 to 2.
  fresh->CrossFade("open", 0.5f);
  Frames(2, kDt);
  EXPECT_NEAR(PanelY(), 1.0f, 1e-5);

  // Zero time is a plain play.
  a->CrossFade("open", 0);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_EQ(a->currentStateName(), "open");
}

TEST_F(AnimatorTest, SpeedScalesAndZeroFreezesTheMachine) {
  Animator* a = MakeDoor();
  a->Play("opening");
  a->speed = 2;
  // Two frames are 0.25 s, doubled by the speed to 0.5.
  Frames(2, kDt);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
  a->speed = 0;
  // At normal speed these 2.5 s would run well past the exit time of "opening".
  Frames(20, kDt);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
  EXPECT_EQ(a->currentStateName(), "opening");  // the exit time is never reached
  a->CrossFade("open", 0.25f);
  // The fade needs 0.25 s and gets 1.25 s of frames, yet makes no progress, because speed 0 holds
  // the fade clock as well as the state clock.
  Frames(10, kDt);
  EXPECT_TRUE(a->IsInTransition());  // frozen mid-fade too
}

TEST_F(AnimatorTest, ASpeedParameterRunsOrHoldsItsStateWhereItIs) {
  // The state takes its rate from the float parameter "speed" and not from the Animator's own
  // speed field. The second controller names a bool for the same job, which must make the load
  // fail.
  assets.Write("anim/lift.json", R"({"parameters": [{"name": "speed", "type": "float", "default": 0},
      {"name": "on", "type": "bool"}],
    "states": [{"name": "run", "speedParameter": "speed", "clip": {"length": 1, "loop": true,
      "curves": [{"path": "Panel", "property": "localPosition.y", "keys": [[0, 0], [1, 4]]}]}}]})");
  assets.Write("anim/wrongspeed.json", R"({"parameters": [{"name": "on", "type": "bool"}],
    "states": [{"name": "run", "speedParameter": "on"}]})");
  Start(true);
  door = rt->CreateFromData(json::parse(R"([{"components": [{"type": "Animator", "controller": "lift"}],
                                             "children": [{"name": "Panel"}]}])"), "test")[0];
  Animator* a = door->GetComponent<Animator>();
  Frames(4, kDt);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f) << "held at 0 by its default";
  a->SetFloat("speed", 1);
  // Two frames at rate 1 give 0.25, where the curve from 0 to 4 puts the panel at 1. Setting the
  // rate back to 0 holds both values and does not rewind.
  Frames(2, kDt);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
  a->SetFloat("speed", 0);
  Frames(4, kDt);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
  EXPECT_NEAR(PanelY(), 1.0f, 1e-5) << "stops where it was";
  LogCapture log;
  auto* bad = rt->CreateFromData(json::parse(R"([{"components": [{"type": "Animator", "controller": "wrongspeed"}]}])"),
                                 "test")[0]->GetComponent<Animator>();
  Frames(1, kDt);
  EXPECT_EQ(bad->controllerData(), nullptr);
  EXPECT_TRUE(log.Contains("speedParameter on is not a float parameter"));
}

TEST_F(AnimatorTest, ScaledTimeStopsAtTimeScaleZeroUnlessUnscaled) {
  Animator* scaled = MakeDoor();
  Animator* unscaled = MakeDoor();
  unscaled->unscaledTime = true;
  scaled->Play("opening");
  unscaled->Play("opening");
  Time::setTimeScale(0);
  // Four frames of 0.125 s reach the unscaled animator in full and make 0.5, while the scaled one
  // receives zero each time.
  Frames(4, kDt);
  EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.0f);
  EXPECT_FLOAT_EQ(unscaled->normalizedTime(), 0.5f);
  // The time scale is static and not owned by the doors, so it is put back before the test ends.
  Time::setTimeScale(1);
}

TEST_F(AnimatorTest, EvaluatedAfterUpdateAndBeforeLateUpdate) {
  Animator* a = MakeDoor(R"(, {"type": "LateWriter", "lateX": 3})");
  a->Play("open");
  // Within this frame Update writes (0, -1, 0), the clip raises y to 2, and LateUpdate reads that
  // back and sets x to 3, so the panel ends at (3, 2, 0).
  Frames(1, kDt);
  const Vec3 p = door->Find("Panel")->transform().localPosition();
  EXPECT_NEAR(p.y, 2.0f, 1e-5);  // the animation overwrote Update's -1
  EXPECT_FLOAT_EQ(p.x, 3.0f);    // the after-frame write stuck
}

TEST_F(AnimatorTest, RebindRestoresDefaultsAndRestPose) {
  Animator* a = MakeDoor();
  // Done before the first frame, so 5 becomes the rest height. It differs from what the "closed"
  // and "open" clips write, 0 and 2, so the last check cannot pass by way of a clip.
  door->Find("Panel")->transform().setLocalPosition({0, 5, 0});
  // The value 7 matches no transition; 3 would allow "closed" to go to "fast".
  a->SetInteger("mode", 7);
  a->Play("open");
  Frames(1, kDt);
  ASSERT_NEAR(PanelY(), 2.0f, 1e-5);
  a->Rebind();
  EXPECT_EQ(a->currentStateName(), "closed");
  EXPECT_EQ(a->GetInteger("mode"), 1);
  EXPECT_NEAR(PanelY(), 5.0f, 1e-5);  // the value found before the first animation
}

TEST_F(AnimatorTest, DeactivatingTheObjectResetsDisablingTheComponentPauses) {
  Animator* a = MakeDoor();
  a->Play("opening");
  Frames(2, kDt);
  // The two frames spent disabled are not counted: the time is still the 0.25 reached before.
  a->setEnabled(false);
  Frames(2, kDt);
  a->setEnabled(true);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
  EXPECT_EQ(a->currentStateName(), "opening");
  // Set so that the reset has a parameter to clear as well as a state. No frame runs before the
  // checks, so toggling the object is enough by itself.
  a->SetBool("open", true);
  door->SetActive(false);
  door->SetActive(true);
  EXPECT_EQ(a->currentStateName(), "closed");
  EXPECT_FALSE(a->GetBool("open"));
}

TEST_F(AnimatorTest, BrokenControllersAndMissingTargetsLogAndLeaveTheRestWorking) {
  assets.Write("anim/broken.json", R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "zz"}]})");
  assets.Write("anim/notjson.json", "{ nope");
  // Three curves with one usable among them: the first names a child that does not exist, the
  // second a property without a provider. The third must still drive the panel, so one bad curve
  // may not cost the clip its others.
  assets.Write("anim/partial.json", R"({"states": [{"name": "s", "clip": {"length": 1, "curves": [
      {"path": "Gone", "property": "localPosition.x", "keys": [[0, 1], [1, 1]]},
      {"path": "Panel", "property": "glow.amount", "keys": [[0, 1], [1, 1]]},
      {"path": "Panel", "property": "localScale.z", "keys": [[0, 4], [1, 4]]}]}}]})");
  Start(true);
  LogCapture log;
  for (const char* name : {"broken", "notjson", "absent"}) {
    SCOPED_TRACE(name);
    auto* b = rt->CreateFromData(json::parse(std::string(R"([{"components": [{"type": "Animator", "controller": ")") +
                                             name + R"("}]}])"), "test")[0]->GetComponent<Animator>();
    // An animator whose controller failed to load must accept calls and do nothing, so both are
    // made before the checks.
    b->Play("a");
    b->SetTrigger("x");
    Frames(1, kDt);
    EXPECT_EQ(b->controllerData(), nullptr);
    // Even "broken", which does define a state "a", has no current state: one bad transition
    // rejects the whole controller.
    EXPECT_EQ(b->currentStateName(), "");
  }
  EXPECT_TRUE(log.Contains("anim/broken.json: transition a -> zz: no state zz"));
  EXPECT_TRUE(log.Contains("anim/notjson.json: not valid JSON"));
  EXPECT_TRUE(log.Contains("anim/absent.json: missing"));

  auto* o = rt->CreateFromData(json::parse(R"([{"components": [{"type": "Animator", "controller": "partial"}],
                                                "children": [{"name": "Panel"}]}])"), "test")[0];
  Frames(1, kDt);
  EXPECT_FLOAT_EQ(o->Find("Panel")->transform().localScale().z, 4.0f);
  EXPECT_TRUE(log.Contains("which does not exist"));
  EXPECT_TRUE(log.Contains("which nothing provides"));
}
