// Actions from scripted input: latches across frames, default bindings, smoothing, pointers,
// tilt, the bindings file and the user's overrides.
#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "support/fixture.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

using namespace eng;
using twk::test::LogCapture;
using twk::test::RuntimeTest;

namespace {

// Queues keys, buttons, axes and pointers, runs frames, and checks what game code then reads from
// Input. Start builds the runtime and loads the bindings, queued events take effect when Frames
// runs, and the player answers by action name. A second Start within a test begins a new run with
// the controls released, while stored prefs and files in the assets folder remain. The tests of
// damaged files and user overrides depend on that, and have to write their text before calling
// Start.
class InputTest : public RuntimeTest {
 protected:
  // Needs Start(true) first, since GetPlayer(0) is null without the input system. The player is
  // looked up on each call, so no reference is kept across a second Start.
  InputPlayer& P() { return *Input::GetPlayer(0); }
};

// Without the input system the static calls still answer, with no buttons and zero tilt; only the
// player is null, so callers have to check for it.
TEST_F(InputTest, NoMappedPlayerWithoutTheInputSystem) {
  Start(false);
  EXPECT_EQ(Input::GetPlayer(0), nullptr);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::acceleration(), Vec3(0.0f));
  Start(true);
  ASSERT_NE(Input::GetPlayer(0), nullptr);
  EXPECT_EQ(Input::GetPlayer(1), nullptr);
}

TEST_F(InputTest, ButtonEdgesLastOneFrameAndHeldLastsUntilRelease) {
  Start(true);
  // A queued button can name an action, as here, or a control such as Pad/South, which goes
  // through the bindings.
  QueueButton("Jump", true);
  Frames(1);
  EXPECT_TRUE(P().GetButtonDown("Jump"));
  EXPECT_TRUE(P().GetButton("Jump"));
  Frames(1);
  EXPECT_FALSE(P().GetButtonDown("Jump"));
  EXPECT_TRUE(P().GetButton("Jump"));
  QueueButton("Jump", false);
  Frames(1);
  EXPECT_TRUE(P().GetButtonUp("Jump"));
  EXPECT_FALSE(P().GetButton("Jump"));
  Frames(1);
  EXPECT_FALSE(P().GetButtonUp("Jump"));
}

TEST_F(InputTest, PressAndReleaseInOneFrameReportsBothEdges) {
  Start(true);
  // Both events land in the same frame. The button ends up released, but each edge is kept for
  // that frame, so a tap shorter than a frame is not lost.
  QueueKey("W", true);
  QueueKey("W", false);
  Frames(1);
  EXPECT_TRUE(P().GetButtonDown("VehicleGas"));
  EXPECT_TRUE(P().GetButtonUp("VehicleGas"));
  EXPECT_FALSE(P().GetButton("VehicleGas"));
}

TEST_F(InputTest, TwoSourcesOfOneActionGiveOneDownAndUpOnlyWhenBothLetGo) {
  Start(true);
  QueueKey("Space", true);
  Frames(1);
  EXPECT_TRUE(P().GetButtonDown("Jump"));
  // Edges come from the action's combined state, not from single controls: Space already holds
  // Jump, so the pad adds no second press, and letting go of Space gives no release while the pad
  // is down.
  QueueButton("Pad/South", true);
  Frames(1);
  EXPECT_FALSE(P().GetButtonDown("Jump"));
  QueueKey("Space", false);
  Frames(1);
  EXPECT_FALSE(P().GetButtonUp("Jump"));
  EXPECT_TRUE(P().GetButton("Jump"));
  QueueButton("Pad/South", false);
  Frames(1);
  EXPECT_TRUE(P().GetButtonUp("Jump"));
}

struct DefaultCase {
  const char* control;
  bool isAxisEvent;
  // Read only for axis events; keys and buttons are queued as pressed whatever it holds.
  float value;
  const char* action;
  float expectRaw;  // for buttons: 1 = down this frame
};

TEST_F(InputTest, DefaultBindingsTable) {
  // The stick rows fit a dead zone of 0.2 with the rest stretched back to 0..1: (0.6 - 0.2) / 0.8
  // = 0.5, while 0.1 gives 0. A control may serve several actions, as Escape does for Pause and
  // UICancel.
  const DefaultCase cases[] = {
      {"D", false, 1, "MoveX", 1},          {"A", false, 1, "MoveX", -1},
      {"Right", false, 1, "MoveX", 1},      {"W", false, 1, "MoveY", 1},
      {"Down", false, 1, "MoveY", -1},      {"Pad/LeftX", true, 0.6f, "MoveX", 0.5f},
      {"Pad/LeftX", true, 0.1f, "MoveX", 0},  // inside the dead zone
      {"Pad/LeftY", true, -1, "MoveY", -1}, {"Pad/RightX", true, 1, "CameraX", 1},
      {"Pad/DpadLeft", false, 1, "MoveX", -1},
      {"Space", false, 1, "Jump", 1},       {"Pad/South", false, 1, "Jump", 1},
      {"Pad/West", false, 1, "Attack", 1},  {"F", false, 1, "Attack", 1},
      {"Pad/Start", false, 1, "Pause", 1},  {"Escape", false, 1, "Pause", 1},
      {"Escape", false, 1, "UICancel", 1},  {"Pad/East", false, 1, "UICancel", 1},
      {"Enter", false, 1, "UISubmit", 1},   {"Pad/South", false, 1, "UISubmit", 1},
      {"Pad/TriggerRight", true, 1, "VehicleGas", 1}, {"Pad/TriggerLeft", true, 1, "VehicleBrake", 1},
      {"R", false, 1, "CenterCamera", 1},   {"Touch/0", false, 1, "Jump", 1},
      {"Touch/4", false, 1, "Pause", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " -> " + c.action);
    // A new run for each row, so a control pressed by the row before is not still held; D and A
    // together would cancel out on MoveX.
    Start(true);
    std::string ctl = c.control;
    // Keyboard keys have bare names; pad and touch controls carry a prefix with a slash and are
    // queued as buttons.
    bool key = ctl.find('/') == std::string::npos;
    if (c.isAxisEvent) QueueAxis(ctl, c.value);
    else if (key) QueueKey(ctl, true);
    else QueueButton(ctl, true);
    Frames(1);
    const ActionDef* def = Input::bindings()->Find(c.action);
    ASSERT_NE(def, nullptr);
    // The action's type decides how to read it, not the kind of event: D is a key that drives an
    // axis, and Pad/TriggerRight an axis that drives a button.
    if (def->axis) EXPECT_NEAR(P().GetAxisRaw(c.action), c.expectRaw, 1e-5f);
    else EXPECT_EQ(P().GetButtonDown(c.action), c.expectRaw == 1);
  }
}

TEST_F(InputTest, CameraAxesAreSmoothedMoveAxesAreNot) {
  Start(true);
  QueueAxis("Pad/RightX", 1);
  QueueAxis("Pad/LeftX", 1);
  const float dt = 1.0f / 60.0f;
  Frames(1, dt);
  EXPECT_FLOAT_EQ(P().GetAxisRaw("CameraX"), 1);
  EXPECT_NEAR(P().GetAxis("CameraX"), 20 * dt, 1e-5f);
  EXPECT_FLOAT_EQ(P().GetAxis("MoveX"), 1);
  Frames(1, dt);
  const float a = 20 * dt;
  // Each frame closes 20 * dt = 1/3 of the gap to the raw value: 1/3 after the first frame, then
  // 1/3 + 2/3 * 1/3 = 5/9.
  EXPECT_NEAR(P().GetAxis("CameraX"), a + (1 - a) * a, 1e-5f);
  Frames(60, dt);
  EXPECT_NEAR(P().GetAxis("CameraX"), 1, 1e-4f);
  QueueAxis("Pad/RightX", 0);
  Frames(60, dt);
  // Shrinking by a third per frame would still leave about 3e-11 after 60 frames, so the exact 0
  // means that a small remainder is snapped away.
  EXPECT_EQ(P().GetAxis("CameraX"), 0.0f);  // settles exactly
}

TEST_F(InputTest, MouseLookOnlyWhileRightButtonHeld) {
  Start(true);
  QueueAxis("Mouse/X", 50);
  Frames(1);
  EXPECT_EQ(P().GetAxisRaw("CameraX"), 0);
  QueueButton("Mouse/Right", true);
  QueueAxis("Mouse/X", 50);
  Frames(1);
  // 50 pixels at a scale of 0.1 give 5, so mouse look is not held to the stick's range of 1. The
  // 50 from the frame before was dropped, not saved up, or this would be 10.
  EXPECT_FLOAT_EQ(P().GetAxisRaw("CameraX"), 5);
  Frames(1);  // the mouse did not move this frame
  EXPECT_EQ(P().GetAxisRaw("CameraX"), 0);
}

TEST_F(InputTest, ScriptedPointerDragAndWheel) {
  Start(true);
  QueuePointer("down", 100, 200);
  Frames(1);
  // This is a copy, so it has to be fetched again after each Frames call.
  auto p = Input::pointers().front();
  EXPECT_TRUE(p.pressed);
  EXPECT_TRUE(p.held);
  EXPECT_EQ(p.position, Vec2(100, 200));
  EXPECT_EQ(p.delta, Vec2(0, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  QueuePointer("drag", 130, 180);
  QueuePointer("drag", 150, 260);
  Frames(1);
  p = Input::pointers().front();
  EXPECT_FALSE(p.pressed);
  EXPECT_EQ(p.position, Vec2(150, 260));
  // Measured from the last frame's (100, 200) to (150, 260); the second drag alone would give (20,
  // 80).
  EXPECT_EQ(p.delta, Vec2(50, 60));  // both drags of the frame
  EXPECT_TRUE(Input::GetMouseButton(0));
  Frames(1);
  EXPECT_EQ(Input::pointers().front().delta, Vec2(0, 0));
  QueuePointer("up", 150, 260);
  QueueAxis("Mouse/Wheel", -2);
  Frames(1);
  // The pointer is still listed in the frame of its release, which is where released can be read.
  p = Input::pointers().front();
  EXPECT_TRUE(p.released);
  EXPECT_FALSE(p.held);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, -2));
  Frames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
}

TEST_F(InputTest, TiltIsZeroByDefaultKeysOrScript) {
  Start(true);
  Frames(1);
  EXPECT_EQ(Input::acceleration().x, 0.0f);
  QueueKey("E", true);
  Frames(1);
  EXPECT_EQ(Input::acceleration().x, 1.0f);
  // E is still held, so -0.25 shows that a scripted tilt replaces the value from the keys and is
  // not added to it.
  QueueTilt(-0.25f);
  Frames(1);
  EXPECT_EQ(Input::acceleration().x, -0.25f);  // the script takes over
}

TEST_F(InputTest, SoftwareControllerButtonsDriveActions) {
  Start(true);
  Input::GetSoftwareController()->SetButton(1, true);
  Frames(1);
  EXPECT_TRUE(P().GetButtonDown("Attack"));
  EXPECT_TRUE(P().GetButton("Attack"));
  Input::GetSoftwareController()->SetButton(1, false);
  Frames(1);
  EXPECT_TRUE(P().GetButtonUp("Attack"));
}

TEST_F(InputTest, BuiltInBindingsEqualTheShippedFile) {
  std::ifstream in(std::string(TWK_DEFAULT_ASSETS_DIR) + "/input/bindings.json");
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  // The texts are compared character by character, so a change to the shipped file, even in
  // spacing, has to be made in the built-in text too.
  EXPECT_EQ(ss.str(), Bindings::BuiltInText());
}

TEST_F(InputTest, DamagedBindingsFileFallsBackToBuiltIn) {
  // One bad entry makes the loader drop the whole file: rows that only define MoveX still end with
  // Jump on Space. 1e39 is a valid JSON number but lies beyond the largest float, about 3.4e38.
  const std::pair<const char*, const char*> cases[] = {
      {"{not json", "not a JSON object"},
      {R"({"actions":[{"name":"Jump","bindings":[{"negative":"A","positive":"D"}]}]})", "pair"},
      {R"({"actions":[{"name":"Jump"},{"name":"Jump"}]})", "twice"},
      {R"({"actions":[{"name":"MoveX","type":"axis","bindings":[{"negative":"A"}]}]})", "both"},
      {R"({"colour":1})", "unknown key"},
      // A typed read of a value of another type used to end the game with a parse exception.
      {R"({"actions":[{"name":"Jump","type":3}]})", "\"type\" is axis or button"},
      {R"({"actions":[{"name":"Jump","type":["button"]}]})", "\"type\" is axis or button"},
      {R"({"actions":[{"name":"Jump","type":null}]})", "\"type\" is axis or button"},
      {R"({"actions":[{"name":"MoveX","type":"axis","smoothing":"fast"}]})", "smoothing"},
      {R"({"actions":[{"name":"MoveX","type":"axis","smoothing":1e39}]})", "smoothing"},
      {R"({"actions":[{"name":"MoveX","type":"axis","bindings":[{"control":"Pad/LeftX","scale":1e39}]}]})", "finite"},
      {R"({"padDeadZone":"0.2"})", "padDeadZone"},
      {R"({"actions":{"name":"Jump"}})", "\"actions\" must be an array"},
  };
  for (auto [text, why] : cases) {
    SCOPED_TRACE(text);
    assets.Write("input/bindings.json", text);
    // Has to exist before Start, which is when the bindings are loaded and the reason is logged.
    LogCapture log;
    Start(true);
    EXPECT_TRUE(log.Contains(why));
    EXPECT_TRUE(log.Contains("built-in"));
    // No row binds Space, so a press of Jump can only come from the built-in set.
    QueueKey("Space", true);
    Frames(1);
    EXPECT_TRUE(P().GetButtonDown("Jump"));
  }
}

TEST_F(InputTest, AMissingBindingsFileIsLoggedAndTheBuiltInSetUsed) {
  LogCapture log;
  // The assets folder starts without a bindings file, so the other tests that write none run on
  // this fallback as well.
  Start(true);
  EXPECT_TRUE(log.Contains("input/bindings.json"));
  EXPECT_TRUE(log.Contains("built-in"));
  QueueKey("Space", true);
  Frames(1);
  EXPECT_TRUE(P().GetButtonDown("Jump"));
}

TEST_F(InputTest, ScriptedAxesAreClampedToTheirRangeAndNonFiniteOnesIgnored) {
  // Just under the largest float, so it is still finite and gets clamped, where infinity and NaN
  // are refused.
  constexpr float kHuge = 3.4e38f;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* axis;
    float value;
    const char* action;  // read back raw, or "" for the wheel
    float expected;
  };
  const Case cases[] = {
      {"CameraX", kHuge, "CameraX", 1},          // an action axis stands for a stick
      {"MoveY", -kHuge, "MoveY", -1},
      {"Pad/RightX", kHuge, "CameraX", 1},
      {"CameraX", kInf, "CameraX", 0},           // refused, not clamped
      {"MoveX", kNaN, "MoveX", 0},
      {"Pad/LeftX", kNaN, "MoveX", 0},
      {"Mouse/Wheel", kHuge, "", 100},
      {"Mouse/Wheel", -kInf, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.value));
    Start(true);
    LogCapture log;
    QueueAxis(c.axis, c.value);
    Frames(1);
    const float got = c.action[0] ? P().GetAxisRaw(c.action) : Input::mouseScrollDelta().y;
    EXPECT_FLOAT_EQ(got, c.expected);
    EXPECT_EQ(log.Contains("not a finite number"), !std::isfinite(c.value));
    // A NaN that got into the smoothed value would stay in it through each later blend, so the
    // value is read over many frames and not just once.
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      if (c.action[0]) {
        EXPECT_TRUE(std::isfinite(P().GetAxis(c.action)));
      }
    }
  }
  // Mouse motion bound to the camera is bounded too, and a non-finite pointer is not applied.
  Start(true);
  QueueButton("Mouse/Right", true);
  QueueAxis("Mouse/X", kHuge);
  // One NaN coordinate drops the whole event, press included, so mouse button 0 is not held below.
  QueuePointer("down", kNaN, 5);
  Frames(1);
  EXPECT_FLOAT_EQ(P().GetAxisRaw("CameraX"), 1000);  // 10000 pixels at the binding's 0.1
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(std::isfinite(P().GetAxis("CameraX")));
}

TEST_F(InputTest, BindingsFileReplacesDefaults) {
  assets.Write("input/bindings.json",
               R"({"actions":[{"name":"Jump","bindings":["K"]},
                   {"name":"Steer","type":"axis","bindings":[{"control":"Pad/LeftX","invert":true,"scale":0.5}]}]})");
  Start(true);
  QueueKey("Space", true);
  QueueKey("K", true);
  QueueAxis("Pad/LeftX", 1);
  Frames(1);
  EXPECT_TRUE(P().GetButtonDown("Jump"));
  // The file replaces the built-in set as a whole and is not merged with it, so an action it
  // leaves out no longer exists.
  EXPECT_FALSE(P().HasAction("Attack"));
  // Full deflection 1, scaled by 0.5 and inverted, gives -0.5.
  EXPECT_FLOAT_EQ(P().GetAxisRaw("Steer"), -0.5f);
}

TEST_F(InputTest, UserOverridesAreStoredAndReadBack) {
  Start(true);
  // The arguments are the action, the index of its binding and the part to change: 0 for a single
  // control, +1 for the positive side of a pair, which is why H pushes MoveX to 1 below.
  ASSERT_TRUE(Input::bindings()->Rebind("Jump", 0, 0, "G"));
  ASSERT_TRUE(Input::bindings()->Rebind("MoveX", 0, +1, "H"));
  EXPECT_FALSE(Input::bindings()->Rebind("MoveX", 0, 0, "H"));  // a pair has no single control
  EXPECT_FALSE(Input::bindings()->Rebind("Nothing", 0, 0, "H"));
  Input::SaveUserBindings();
  auto stored = nlohmann::json::parse(Prefs::GetString(kBindingsPrefKey));
  EXPECT_EQ(stored.size(), 2u);  // only what differs from the defaults
  EXPECT_EQ(stored["Jump"][0], "G");

  Start(true);  // a new run reads them
  QueueKey("G", true);
  QueueKey("H", true);
  Frames(1);
  EXPECT_TRUE(P().GetButtonDown("Jump"));
  EXPECT_FLOAT_EQ(P().GetAxisRaw("MoveX"), 1);

  // Clears the stored overrides and also puts the live bindings back, so Jump is on Space again
  // without another Start.
  Input::ResetUserBindings();
  EXPECT_FALSE(Prefs::HasKey(kBindingsPrefKey));
  EXPECT_EQ(Input::bindings()->Find("Jump")->bindings[0].control, "Space");
}

TEST_F(InputTest, DamagedUserOverridesAreSkipped) {
  // Unlike in the bindings file, a bad entry costs only itself: Jump keeps its default while
  // Attack beside it still takes G.
  const std::pair<const char*, const char*> cases[] = {
      {"{{{", "not JSON"},
      {R"({"Jump":"Space"})", "not a list"},
      {R"({"Nope":["A"],"Attack":["G"]})", "unknown action"},
      {R"({"Jump":[{"negative":"A","positive":"B"}],"Attack":["G"]})", "pair"},
  };
  for (auto [text, why] : cases) {
    SCOPED_TRACE(text);
    Prefs::SetString(kBindingsPrefKey, text);
    LogCapture log;
    Start(true);
    EXPECT_TRUE(log.Contains(why));
    QueueKey("Space", true);
    Frames(1);
    EXPECT_TRUE(P().GetButtonDown("Jump"));  // the default survives
  }
  // The good entry next to a bad one is kept.
  EXPECT_EQ(Input::bindings()->Find("Attack")->bindings[0].control, "G");
}

TEST_F(InputTest, FirstControlPressedNamesKeysPadAndAxes) {
  Start(true);
  Frames(1);
  EXPECT_EQ(Input::FirstControlPressed(), "");
  QueueButton("Pad/North", true);
  Frames(1);
  EXPECT_EQ(Input::FirstControlPressed(), "Pad/North");
  // An axis is named with the sign of its direction. Pad/North is still held here, and both are
  // held when Q is reported, so a control held from earlier frames does not hide a new one.
  QueueAxis("Pad/LeftX", -0.9f);
  Frames(1);
  EXPECT_EQ(Input::FirstControlPressed(), "Pad/LeftX-");
  QueueKey("Q", true);
  Frames(1);
  EXPECT_EQ(Input::FirstControlPressed(), "Q");
}

}  // namespace
