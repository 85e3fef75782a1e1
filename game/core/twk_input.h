#pragma once
// The input facade. Gameplay never asks the input system directly: the facade polls the first
// player's actions once per frame and publishes latched presses, smoothed vectors and flags.
// Every gameplay read passes ListenToInput, so nothing moves while a menu, a cinematic, a pause or
// a scene change owns the screen.
//
// Frame order: the type runs at execution order -1000, before every game component, so that a
// press of this frame (the pause press above all) is published before the game manager's step.
//
// One facade per process: the facade of each new scene becomes `instance` and removes the older
// one, which would otherwise poll a second time in the frame (clearing `skipFrame` early and
// smoothing twice). Only `instance` ever polls.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace eng {
class InputPlayer;
class InputSystem;
}  // namespace eng

class TWKInput : public eng::Component {
 public:
  // ---- published state (static, process-wide) ----
  static inline bool _jump = false;
  static inline bool _attack = false;
  static inline bool _attackReleased = false;
  static inline bool pause = false;  // "Pause" went down this frame; cleared after every frame
  static inline eng::Vec2 rawMoveInput{0.0f};
  static inline eng::Vec2 _moveInput{0.0f};
  static inline bool centerCamera = false;
  static inline eng::Vec2 cameraInput{0.0f};
  static inline bool holdTouchCameraDrag = false;
  static inline eng::Vec2 touchCameraDrag{0.0f};
  static inline eng::Vec2 _vehicleDir{0.0f};
  static inline bool vehicleGas = false;
  static inline bool vehicleBrake = false;
  static inline eng::Handle<TWKInput> instance;
  static inline bool skipFrame = false;
  static inline float lastJumpPress = -1.0f;
  static inline float lastAttackPress = -1.0f;

  // The mapping system's first player, taken on the first frame.
  eng::InputPlayer* player = nullptr;

  // ---- latched presses: the stored value while input is listened to, else false ----
  static bool jump() { return ListenToInput() && _jump; }
  static void setJump(bool v) { _jump = v; }
  static bool attack() { return ListenToInput() && _attack; }
  static void setAttack(bool v) { _attack = v; }
  static bool attackReleased() { return ListenToInput() && _attackReleased; }
  static void setAttackReleased(bool v) { _attackReleased = v; }
  // Zero while input is not listened to.
  static eng::Vec2 moveInput();
  static eng::Vec2 vehicleDir();

  // No frame skipped, a game manager with its heads-up display shown, not paused, not loading,
  // no cinematic running.
  static bool ListenToInput();
  // Jump, Attack, UISubmit or UICancel went down this frame, or mouse button 0 did.
  static bool AnyButton();
  // A move axis off centre, AnyButton, or the mouse wheel turned.
  static bool AnyInput();
  // UICancel or Pause went down this frame.
  static bool PressCancel();
  // Drops all input now and the next poll altogether.
  static void SkipFrame();
  static void SetTouchCameraDrag(eng::Vec2 drag);
  static void ReleaseTouchCameraDrag();
  static eng::Vec2 GetPointerPos();
  // The input system that the control-remapping screen edits.
  static eng::InputSystem* GetInputManager();

  // Keyboard probes (development). 0-9 keypad digits, 10 plus, 11 minus, 12 enter, 13 divide,
  // 14 multiply, 20 space; false for any other number.
  static bool CheckKeypad(int num);
  // Keypad digit 0-9 went down this frame.
  static bool CheckKeypadDown(int num);
  static bool CheckCheatKey();
  static bool CheckCheatKeyDown();
  static void SaveUserBindings() {}
  static void LoadUserBindings() {}

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // Clears every published value, as SkipFrame does, without skipping the next poll.
  static void ClearState();
  void Poll();
};
