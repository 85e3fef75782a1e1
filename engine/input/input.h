#pragma once
// Input mapping: keyboard, mouse, gamepads, touch and a software controller feed named actions of
// the first player, read frame-exact. The input module reads devices and scripted input at the start
// of every frame (docs/input.md); everything here is stable for the rest of that frame.
//
//   if (auto* p = eng::Input::GetPlayer(0))
//     if (p->GetButtonDown("Jump")) ...
//
// Controls are named by strings: keyboard keys ("Space", "A", "Escape", "Keypad0"), pad buttons
// and axes ("Pad/South", "Pad/LeftX", "Pad/TriggerRight"), mouse ("Mouse/Left", "Mouse/X",
// "Mouse/Wheel") and software-controller buttons ("Touch/0").
#include "engine/input/bindings.h"
#include "engine/math/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace eng {

class InputSystem;

// One player's actions. Axes read -1..1 (mouse axes may read beyond); buttons are held, went down
// this frame or went up this frame. A press and release within one frame report both down and up.
class InputPlayer {
 public:
  int id() const { return id_; }
  // Smoothed by the action's smoothing rate (docs/input.md); equals the raw value for rate 0.
  float GetAxis(std::string_view action) const;
  float GetAxisRaw(std::string_view action) const;
  bool GetButton(std::string_view action) const;
  bool GetButtonDown(std::string_view action) const;
  bool GetButtonUp(std::string_view action) const;
  bool HasAction(std::string_view action) const;

 private:
  friend class InputSystem;
  explicit InputPlayer(InputSystem& s, int id) : sys_(s), id_(id) {}
  InputSystem& sys_;
  int id_;
};

// Numbered buttons pressed by on-screen touch buttons; bound as "Touch/<n>".
class SoftwareController {
 public:
  void SetButton(int id, bool down);
  bool GetButton(int id) const;
  void Reset();

 private:
  friend class InputSystem;
  std::vector<std::uint8_t> held_;
  std::vector<std::uint8_t> pressed_, released_;  // this frame
};

// A mouse or a finger. Positions are screen pixels, origin at the bottom-left, y up.
struct Pointer {
  int id = 0;              // 0 the mouse (and scripted pointer), 1+ fingers
  Vec2 position{0.0f};
  Vec2 delta{0.0f};        // movement this frame
  bool held = false;
  bool pressed = false;    // went down this frame
  bool released = false;   // went up this frame
  bool isTouch = false;
};

struct GamepadInfo {
  int instanceId = -1;
  std::string name;
};

class Input {
 public:
  // The player by index; null when there is no mapped player (no input system is running).
  static InputPlayer* GetPlayer(int index = 0);
  static SoftwareController* GetSoftwareController(int index = 0);

  // Keyboard keys by name (see the list in docs/input.md); false for an unknown name.
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);
  // Mouse buttons 0 left, 1 right, 2 middle. A finger or the scripted pointer counts as button 0.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  // Wheel movement this frame (y up = away from the user).
  static Vec2 mouseScrollDelta();
  // Every pointer known this frame: the mouse, then fingers that are down or just went up.
  static std::vector<Pointer> pointers();
  static int touchCount();

  // Device-tilt stand-in: the sideways acceleration, 0 unless keys, a pad axis or a script set it.
  static Vec3 acceleration();

  static std::vector<GamepadInfo> gamepads();

  // Value of a control by name (buttons 0 or 1), and whether it went down this frame.
  static float ControlValue(std::string_view control);
  static bool ControlPressed(std::string_view control);
  // The first control that went down this frame (keys, pad buttons, mouse buttons, a pad axis
  // crossing 0.5 either way as "Pad/LeftX+" / "Pad/LeftX-"); empty when none.
  static std::string FirstControlPressed();

  // The bindings in use (file defaults plus user overrides). Changing them takes effect next frame.
  static Bindings* bindings();
  // Stores the user's overrides (what differs from the file) in the preferences.
  static void SaveUserBindings();
  // Drops the user's overrides, in memory and in the preferences.
  static void ResetUserBindings();
};

// The input system of a runtime: one per runtime, owned by the input module.
class InputSystem {
 public:
  explicit InputSystem(bool headless);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  static InputSystem* Current();

  // Called once per frame at the start: rolls last frame's edges, applies queued device events,
  // the window's events of this frame, the frame's scripted events, polls pads and evaluates the
  // actions.
  void BeginFrame(std::int64_t frame, float unscaledDt, const std::vector<SDL_Event>* windowEvents = nullptr);

  // Device events from elsewhere than the window's pump, applied at the next BeginFrame.
  void QueueSdlEvent(const SDL_Event& e);

  InputPlayer* player(int index);
  SoftwareController& softwareController() { return soft_; }
  Bindings& bindings() { return bindings_; }
  void LoadBindings();  // file (or built-in) defaults, then the user's overrides from the prefs

  // ---- device state (public for the facade and tests) ----
  struct ButtonState {
    bool held = false, pressed = false, released = false;
    void Set(bool down);
    void Roll() { pressed = released = false; }
  };
  const ButtonState* Key(std::string_view name) const;
  const ButtonState& MouseButton(int b) const;
  float ControlValue(std::string_view control) const;
  bool ControlPressed(std::string_view control) const;
  bool ControlReleased(std::string_view control) const;
  std::string FirstControlPressed() const;
  std::vector<Pointer> pointers() const;
  Vec2 wheel() const { return wheel_; }
  Vec3 acceleration() const;
  std::vector<GamepadInfo> gamepads() const;

  // Action values of the first player, evaluated in BeginFrame.
  struct ActionState {
    float raw = 0, smooth = 0;
    bool held = false, down = false, up = false;
  };
  const ActionState* Action(std::string_view name) const;

 private:
  struct Pad;
  struct PointerSlot;
  // sdl_devices.cpp: the SDL game-controller subsystem and its pads, the queued and window
  // events, and the pads' axes.
  void OpenSdlPads();
  void CloseSdl();
  void ApplySdlEvents(const std::vector<SDL_Event>* windowEvents);
  void ApplySdlEvent(const SDL_Event& e);
  void ApplyScripted(std::int64_t frame);
  void PollPads();
  void Evaluate(float dt);
  void SetPointer(int id, const char* phase, Vec2 pos, bool touch);
  ButtonState* KeyMut(std::string_view name);
  // Whether the control went down (or, for `down` false, up) this frame.
  bool ControlEdge(std::string_view control, bool down) const;
  float BindingValue(const Binding& b, bool& pressed, bool& released) const;

  bool headless_;
  bool sdlPads_ = false;
  float screenHeight_ = 720;
  Bindings bindings_;
  std::unique_ptr<InputPlayer> player0_;
  SoftwareController soft_;
  std::vector<ButtonState> keys_;
  ButtonState mouse_[3];
  Vec2 mouseDelta_{0.0f};
  Vec2 wheel_{0.0f};
  std::vector<PointerSlot*> pointerSlots_;
  std::vector<std::unique_ptr<PointerSlot>> pointerStore_;
  std::vector<std::unique_ptr<Pad>> pads_;
  struct PadAggregate;
  std::unique_ptr<PadAggregate> pad_;
  std::vector<SDL_Event*> queued_;
  // Scripted sources: actions pressed or held by the runner's input lines and tests.
  std::vector<std::pair<std::string, ButtonState>> scriptButtons_;
  std::vector<std::pair<std::string, float>> scriptAxes_;
  float scriptTilt_ = 0;
  bool scriptTiltSet_ = false;
  std::vector<std::pair<std::string, ActionState>> actions_;
};

}  // namespace eng
