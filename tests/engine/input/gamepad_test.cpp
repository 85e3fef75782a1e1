// Gamepads through SDL's own game-controller layer: a virtual joystick attached as a real pad
// would be (SDL 2.24+), pressed and moved, unplugged mid-press and plugged back, read through
// the bindings the game uses.
#include "engine/input/input.h"
#include "support/fixture.h"

#include <SDL.h>

#include <memory>
#include <vector>

using namespace eng;
using twk::test::RuntimeTest;

namespace {

class GamepadTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // No window here: pad events must not wait for one to have focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Start(false);                                    // a runtime without its own input module
    input = std::make_unique<InputSystem>(false);    // with SDL's game-controller layer
  }
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    input.reset();
    RuntimeTest::TearDown();
  }
  // Attaches a pad with every standard button and axis, as plugging one in would.
  void PlugIn() {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    d.name = "Test Pad";
    device = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
  }
  void Unplug() {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    device = -1;
  }
  // One frame: SDL's event pump, as the window does it, then the input system's frame.
  void Frame() {
    SDL_PumpEvents();
    std::vector<SDL_Event> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) events.push_back(e);
    input->BeginFrame(frameNo++, 1.0f / 60.0f, &events);
  }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
  void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick, a, v); }
  InputPlayer& P() { return *Input::GetPlayer(0); }

  std::unique_ptr<InputSystem> input;
  int device = -1;
  SDL_Joystick* joystick = nullptr;
  std::int64_t frameNo = 0;
};

TEST_F(GamepadTest, AVirtualPadIsPressedMovedUnpluggedMidPressAndPluggedBack) {
  PlugIn();
  Frame();
  ASSERT_EQ(Input::gamepads().size(), 1u);
  EXPECT_EQ(Input::gamepads()[0].name, "Test Pad");

  // Buttons and sticks reach the actions through the shipped bindings.
  Button(SDL_CONTROLLER_BUTTON_A, true);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);  // SDL's y grows downwards
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Frame();
  EXPECT_TRUE(P().GetButtonDown("Jump"));
  EXPECT_FLOAT_EQ(P().GetAxisRaw("MoveX"), 1);
  EXPECT_FLOAT_EQ(P().GetAxisRaw("MoveY"), -1);
  EXPECT_TRUE(P().GetButton("VehicleGas"));
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 6000);  // inside the dead zone
  Button(SDL_CONTROLLER_BUTTON_START, true);
  Frame();
  EXPECT_TRUE(P().GetButton("Jump"));
  EXPECT_FALSE(P().GetButtonDown("Jump"));
  EXPECT_EQ(P().GetAxisRaw("MoveX"), 0.0f);
  EXPECT_TRUE(P().GetButtonDown("Pause"));

  // Unplugged while Jump and the stick are held: they let go, nothing sticks.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  Frame();
  EXPECT_FLOAT_EQ(P().GetAxisRaw("MoveX"), -1);
  Unplug();
  Frame();
  EXPECT_TRUE(Input::gamepads().empty());
  EXPECT_TRUE(P().GetButtonUp("Jump"));
  EXPECT_FALSE(P().GetButton("Jump"));
  EXPECT_EQ(P().GetAxisRaw("MoveX"), 0.0f);
  EXPECT_FALSE(P().GetButton("VehicleGas"));
  Frame();
  EXPECT_FALSE(P().GetButtonUp("Jump"));

  // Plugged back: a new device that works as the first did.
  PlugIn();
  Frame();
  ASSERT_EQ(Input::gamepads().size(), 1u);
  EXPECT_FALSE(P().GetButton("Jump"));  // a fresh pad has nothing held
  Button(SDL_CONTROLLER_BUTTON_X, true);
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
  Frame();
  EXPECT_TRUE(P().GetButtonDown("Attack"));
  EXPECT_FLOAT_EQ(P().GetAxisRaw("CameraX"), -1);
  EXPECT_EQ(Input::FirstControlPressed(), "Pad/West");
}

}  // namespace
