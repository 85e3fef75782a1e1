/*
 * Turns the first player's devices into static values that gameplay reads. Update of the current
 * instance calls Poll, which refreshes latches, axes, vehicle controls and the smoothed move
 * vector in a fixed order, and LateUpdate then drops the pause press. Jump and attack presses stay
 * latched until a reader clears them or a poll finds that input is not listened to. SkipFrame
 * empties the latches and makes the next Poll do nothing but take back the flag. The button and
 * key probes ask the input system directly and so work in menus and pauses too.
 */
#include "game/core/twk_input.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_loader.h"
#include "game/ui/joystick.h"
#include "game/player/vehicle_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

TWK_COMPONENT(TWKInput) {
  // Before every reader (the game manager, the player, the cameras, the menus).
  t.order(-1000);
  t.single();
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("TWKInput", "jump", &TWKInput::_jump);
  eng::RegisterStatic("TWKInput", "attack", &TWKInput::_attack);
  eng::RegisterStatic("TWKInput", "pause", &TWKInput::pause);
  eng::RegisterStatic("TWKInput", "moveInput", &TWKInput::_moveInput);
  eng::RegisterStatic("TWKInput", "skipFrame", &TWKInput::skipFrame);
  eng::RegisterStaticReset("TWKInput", "instance", &TWKInput::instance);
  eng::RegisterStaticReset("TWKInput", "_attackReleased", &TWKInput::_attackReleased);
  eng::RegisterStaticReset("TWKInput", "rawMoveInput", &TWKInput::rawMoveInput);
  eng::RegisterStaticReset("TWKInput", "centerCamera", &TWKInput::centerCamera);
  eng::RegisterStaticReset("TWKInput", "cameraInput", &TWKInput::cameraInput);
  eng::RegisterStaticReset("TWKInput", "holdTouchCameraDrag", &TWKInput::holdTouchCameraDrag);
  eng::RegisterStaticReset("TWKInput", "touchCameraDrag", &TWKInput::touchCameraDrag);
  eng::RegisterStaticReset("TWKInput", "_vehicleDir", &TWKInput::_vehicleDir);
  eng::RegisterStaticReset("TWKInput", "vehicleGas", &TWKInput::vehicleGas);
  eng::RegisterStaticReset("TWKInput", "vehicleBrake", &TWKInput::vehicleBrake);
  eng::RegisterStaticReset("TWKInput", "lastJumpPress", &TWKInput::lastJumpPress);
  eng::RegisterStaticReset("TWKInput", "lastAttackPress", &TWKInput::lastAttackPress);
  return true;
}();

namespace {

// Compared with a squared length, so vectors shorter than 0.00001 count as zero.
constexpr float kZeroSq = 1e-10f;

bool IsZero(eng::Vec2 v) { return glm::dot(v, v) < kZeroSq; }

// The object holds nothing but the facade.
bool OnlyTheFacade(const eng::Object& o) {
  for (const auto& c : o.components())
    if (!dynamic_cast<const TWKInput*>(c.get())) return false;
  return true;
}

}  // namespace

eng::Vec2 TWKInput::moveInput() { return ListenToInput() ? _moveInput : eng::Vec2(0.0f); }

eng::Vec2 TWKInput::vehicleDir() { return ListenToInput() ? _vehicleDir : eng::Vec2(0.0f); }

bool TWKInput::ListenToInput() {
  if (skipFrame) return false;
  GameManager* gm = GameManager::instance.get();
  // Without a game manager nothing is listened to, whereas a missing cinematic manager, below,
  // does not block input.
  if (!gm || !gm->IsPlayerUIActive()) return false;
  if (GameManager::pause || LevelLoader::isLoading) return false;
  CinematicManager* cm = CinematicManager::instance.get();
  return !cm || !cm->isRunning;
}

bool TWKInput::AnyButton() {
  // Read before the player is checked, so a click counts even when there is no player.
  const bool mouse = eng::Input::GetMouseButtonDown(0);
  eng::InputPlayer* p = eng::Input::GetPlayer(0);
  if (!p) return mouse;
  return p->GetButtonDown("Jump") || p->GetButtonDown("Attack") || p->GetButtonDown("UISubmit") ||
         p->GetButtonDown("UICancel") || mouse;
}

bool TWKInput::AnyInput() {
  eng::InputPlayer* p = eng::Input::GetPlayer(0);
  if (p && (p->GetAxisRaw("MoveX") != 0.0f || p->GetAxisRaw("MoveY") != 0.0f)) return true;
  return AnyButton() || eng::Input::mouseScrollDelta().y != 0.0f;
}

bool TWKInput::PressCancel() {
  eng::InputPlayer* p = eng::Input::GetPlayer(0);
  return p && (p->GetButtonDown("UICancel") || p->GetButtonDown("Pause"));
}

// The smoothed _moveInput, the two press times and skipFrame are not reset here.
void TWKInput::ClearState() {
  _jump = _attack = _attackReleased = pause = centerCamera = false;
  cameraInput = touchCameraDrag = _vehicleDir = rawMoveInput = eng::Vec2(0.0f);
  holdTouchCameraDrag = vehicleGas = vehicleBrake = false;
}

void TWKInput::SkipFrame() {
  ClearState();
  // While this is set, ListenToInput is false, so the guarded getters give false or zero until the
  // next poll.
  skipFrame = true;
}

void TWKInput::SetTouchCameraDrag(eng::Vec2 drag) {
  touchCameraDrag = drag;
  holdTouchCameraDrag = true;
}

void TWKInput::ReleaseTouchCameraDrag() {
  touchCameraDrag = eng::Vec2(0.0f);
  holdTouchCameraDrag = false;
}

eng::Vec2 TWKInput::GetPointerPos() { return eng::Input::mousePosition(); }

eng::InputSystem* TWKInput::GetInputManager() { return eng::InputSystem::Current(); }

bool TWKInput::CheckKeypad(int num) {
  // These keys are tested as held, so the answer stays true in every frame the key is down: 7 asks
  // for "Keypad7".
  if (num >= 0 && num <= 9) return eng::Input::GetKey("Keypad" + std::to_string(num));
  switch (num) {
    case 10: return eng::Input::GetKey("KeypadPlus");
    case 11: return eng::Input::GetKey("KeypadMinus");
    case 12: return eng::Input::GetKey("KeypadEnter");
    case 13: return eng::Input::GetKey("KeypadDivide");
    case 14: return eng::Input::GetKey("KeypadMultiply");
    case 20: return eng::Input::GetKey("Space");
    default: return false;
  }
}

bool TWKInput::CheckKeypadDown(int num) {
  // Only digits are accepted here; codes such as 10, which CheckKeypad knows, give false.
  if (num < 0 || num > 9) return false;
  return eng::Input::GetKeyDown("Keypad" + std::to_string(num));
}

bool TWKInput::CheckCheatKey() { return eng::Input::GetKey("C"); }

bool TWKInput::CheckCheatKeyDown() { return eng::Input::GetKeyDown("C"); }

void TWKInput::Awake() {
  TWKInput* older = instance.get();
  // Replaced before the older facade is destroyed, so that its OnDestroy finds another instance
  // and does not reset the new one.
  instance = eng::Handle<TWKInput>(this);
  eng::World().DontDestroyOnLoad(&object());
  ClearState();
  if (older && older != this) {
    // The previous scene's facade must not poll again this process. Only the facade goes:
    // whatever else shares its object stays, and a bare object it leaves behind goes too.
    eng::log::Info("TWKInput: a newer input facade takes over; removing the older one");
    eng::Object& o = older->object();
    eng::Destroy(older);
    // Children would go with the object, so it is removed only when it has none.
    if (o.childCount() == 0 && OnlyTheFacade(o)) eng::Destroy(&o);
  }
}

void TWKInput::Start() { player = eng::Input::GetPlayer(0); }

void TWKInput::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void TWKInput::Update() {
  // An older facade may still be updated before it is gone; polling here would use up skipFrame
  // and smooth the movement twice.
  if (instance.get() != this) return;
  if (!player) player = eng::Input::GetPlayer(0);
  Poll();
}

void TWKInput::Poll() {
  if (skipFrame) {
    skipFrame = false;
    return;
  }
  eng::InputPlayer* p = player;
  // These helpers read a missing player as a centred axis and an unpressed button, so the rest of
  // Poll needs no null checks.
  auto raw = [p](const char* a) { return p ? p->GetAxisRaw(a) : 0.0f; };
  auto axis = [p](const char* a) { return p ? p->GetAxis(a) : 0.0f; };
  auto down = [p](const char* a) { return p && p->GetButtonDown(a); };
  auto up = [p](const char* a) { return p && p->GetButtonUp(a); };

  // 1. Move axes, unless the touch stick owns the move vector.
  if (!Joystick::movingStick) {
    rawMoveInput = eng::Vec2(raw("MoveX"), raw("MoveY"));
    _vehicleDir.x = raw("MoveX");
  }

  // 2. Latches. Reading through the properties drops a latch in a frame that is not listened to.
  _jump = jump() || down("Jump");
  _attack = attack() || down("Attack");
  _attackReleased = attackReleased() || up("Attack");

  cameraInput = eng::Vec2(axis("CameraX"), axis("CameraY"));
  // This latch does not pass ListenToInput: a pause does not drop it, and it stays set until it is
  // cleared elsewhere.
  centerCamera = centerCamera || down("CenterCamera");

  // 3. Gas and brake: set on the press, cleared on the release; both in one frame leave it off.
  if (down("VehicleGas")) vehicleGas = true;
  if (up("VehicleGas")) vehicleGas = false;
  if (down("VehicleBrake")) vehicleBrake = true;
  if (up("VehicleBrake")) vehicleBrake = false;
  // Gas alone gives 1, brake alone -1, both together 0.
  _vehicleDir.y = static_cast<float>(static_cast<int>(vehicleGas) - static_cast<int>(vehicleBrake));

  // A flag of its own, not GameManager::pause, which is the one ListenToInput tests.
  if (down("Pause")) pause = true;

  // 4. Move smoothing: faster towards rest than towards a push.
  const eng::Vec2 m = moveInput();
  const bool rawZero = IsZero(rawMoveInput);
  // At 0.02 s a frame, t is 0.08 towards a push and 0.16 towards rest. From rest with x pushed to
  // 1, x becomes 0.08, then 0.1536. The clamp stops a long frame from overshooting the target.
  const float t = std::clamp(eng::Time::deltaTime() * (rawZero ? 8.0f : 4.0f), 0.0f, 1.0f);
  _moveInput = m + (rawMoveInput - m) * t;
  // A diagonal push of (1, 1) has length 1.41 and would otherwise move faster than a straight one.
  if (glm::length(_moveInput) > 1.0f) _moveInput = glm::normalize(_moveInput);
  // Each step covers only a part of the way, so a released stick would creep towards zero; below
  // 0.1 it snaps there.
  if ((rawZero && glm::length(_moveInput) < 0.1f) || LevelLoader::isLoading) _moveInput = eng::Vec2(0.0f);

  // 5. Tilt steering.
  if (VehicleController::gyroControls) {
    const float x = eng::Input::acceleration().x;
    // Comes after the axes because it replaces their x. Tilt up to 0.15 gives 0; beyond that the
    // product is over 1.2 and the clamp makes it 1 or -1, so 0.2 gives 1.6 and then 1.
    _vehicleDir.x = std::fabs(x) <= 0.15f ? 0.0f : std::clamp(x * 8.0f, -1.0f, 1.0f);
  }

  // 6. Times of the last listened presses, for input buffering.
  const float now = static_cast<float>(eng::Time::time());
  // Tests the latch, not the button, so the time moves on with each poll until a reader clears the
  // latch.
  if (jump()) lastJumpPress = now;
  if (attack()) lastAttackPress = now;
}

void TWKInput::LateUpdate() {
  if (instance.get() == this) pause = false;
}
