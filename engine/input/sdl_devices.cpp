// The SDL side of the input system: key scancodes by name, mouse and finger events, game
// controllers opened and closed as they come and go, and their stick axes polled each frame.
#include "engine/core/log.h"
#include "engine/input/devices.h"
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace eng {

// Our pad button order is SDL's game-controller order.
static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);
// PollPads casts its loop index straight to an SDL axis, negates 1 and 3 as the stick y axes and
// treats 4 and up as triggers, so it relies on this numbering.
static_assert(SDL_CONTROLLER_AXIS_LEFTX == 0 && SDL_CONTROLLER_AXIS_TRIGGERRIGHT == 5);

namespace {

// A row's position in the table below is also the key's index in keys_, so both KeyIndex lookups
// must search the same table.
struct KeyName {
  const char* name;
  SDL_Scancode code;
};
// Our key names; SDL's scancodes are the physical keys of a US layout.
const KeyName kKeys[] = {
    {"A", SDL_SCANCODE_A}, {"B", SDL_SCANCODE_B}, {"C", SDL_SCANCODE_C}, {"D", SDL_SCANCODE_D},
    {"E", SDL_SCANCODE_E}, {"F", SDL_SCANCODE_F}, {"G", SDL_SCANCODE_G}, {"H", SDL_SCANCODE_H},
    {"I", SDL_SCANCODE_I}, {"J", SDL_SCANCODE_J}, {"K", SDL_SCANCODE_K}, {"L", SDL_SCANCODE_L},
    {"M", SDL_SCANCODE_M}, {"N", SDL_SCANCODE_N}, {"O", SDL_SCANCODE_O}, {"P", SDL_SCANCODE_P},
    {"Q", SDL_SCANCODE_Q}, {"R", SDL_SCANCODE_R}, {"S", SDL_SCANCODE_S}, {"T", SDL_SCANCODE_T},
    {"U", SDL_SCANCODE_U}, {"V", SDL_SCANCODE_V}, {"W", SDL_SCANCODE_W}, {"X", SDL_SCANCODE_X},
    {"Y", SDL_SCANCODE_Y}, {"Z", SDL_SCANCODE_Z},
    {"0", SDL_SCANCODE_0}, {"1", SDL_SCANCODE_1}, {"2", SDL_SCANCODE_2}, {"3", SDL_SCANCODE_3},
    {"4", SDL_SCANCODE_4}, {"5", SDL_SCANCODE_5}, {"6", SDL_SCANCODE_6}, {"7", SDL_SCANCODE_7},
    {"8", SDL_SCANCODE_8}, {"9", SDL_SCANCODE_9},
    {"Space", SDL_SCANCODE_SPACE}, {"Enter", SDL_SCANCODE_RETURN}, {"Escape", SDL_SCANCODE_ESCAPE},
    {"Tab", SDL_SCANCODE_TAB}, {"Backspace", SDL_SCANCODE_BACKSPACE}, {"Delete", SDL_SCANCODE_DELETE},
    {"Left", SDL_SCANCODE_LEFT}, {"Right", SDL_SCANCODE_RIGHT}, {"Up", SDL_SCANCODE_UP}, {"Down", SDL_SCANCODE_DOWN},
    {"LeftShift", SDL_SCANCODE_LSHIFT}, {"RightShift", SDL_SCANCODE_RSHIFT},
    {"LeftCtrl", SDL_SCANCODE_LCTRL}, {"RightCtrl", SDL_SCANCODE_RCTRL},
    {"LeftAlt", SDL_SCANCODE_LALT}, {"RightAlt", SDL_SCANCODE_RALT},
    {"Keypad0", SDL_SCANCODE_KP_0}, {"Keypad1", SDL_SCANCODE_KP_1}, {"Keypad2", SDL_SCANCODE_KP_2},
    {"Keypad3", SDL_SCANCODE_KP_3}, {"Keypad4", SDL_SCANCODE_KP_4}, {"Keypad5", SDL_SCANCODE_KP_5},
    {"Keypad6", SDL_SCANCODE_KP_6}, {"Keypad7", SDL_SCANCODE_KP_7}, {"Keypad8", SDL_SCANCODE_KP_8},
    {"Keypad9", SDL_SCANCODE_KP_9}, {"KeypadPlus", SDL_SCANCODE_KP_PLUS}, {"KeypadMinus", SDL_SCANCODE_KP_MINUS},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER}, {"KeypadDivide", SDL_SCANCODE_KP_DIVIDE},
    {"KeypadMultiply", SDL_SCANCODE_KP_MULTIPLY},
    {"F1", SDL_SCANCODE_F1}, {"F2", SDL_SCANCODE_F2}, {"F3", SDL_SCANCODE_F3}, {"F4", SDL_SCANCODE_F4},
    {"F5", SDL_SCANCODE_F5}, {"F6", SDL_SCANCODE_F6}, {"F7", SDL_SCANCODE_F7}, {"F8", SDL_SCANCODE_F8},
    {"F9", SDL_SCANCODE_F9}, {"F10", SDL_SCANCODE_F10}, {"F11", SDL_SCANCODE_F11}, {"F12", SDL_SCANCODE_F12},
};
constexpr std::size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

// Gives -1 for a key without a row, such as Caps Lock, and the key event is then ignored.
int KeyIndex(SDL_Scancode code) {
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (kKeys[i].code == code) return static_cast<int>(i);
  return -1;
}

// Rescales what lies outside the dead zone so the output grows from 0 at its edge instead of
// jumping. With dz 0.2, an input of -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, returned as -0.5.
float DeadZone(float v, float dz) {
  float a = std::fabs(v);
  if (a <= dz) return 0.0f;
  return std::copysign(std::min(1.0f, (a - dz) / (1.0f - dz)), v);
}

}  // namespace

std::size_t KeyCount() { return kKeyCount; }
// The index must be below KeyCount().
const char* KeyName(std::size_t index) { return kKeys[index].name; }
// The match is exact and case-sensitive: "space" gives -1, "Space" its index.
int KeyIndex(std::string_view name) {
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (name == kKeys[i].name) return static_cast<int>(i);
  return -1;
}

void InputSystem::OpenSdlPads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::Warn("input: no game-controller support: {}", SDL_GetError());
    return;
  }
  // Must be set before the loop, because ApplySdlEvent ignores device-added events while it is
  // false. CloseSdl also reads it, to quit the subsystem only if it was started.
  sdlPads_ = true;
  // Pads already plugged in also arrive as device-added events; opening them here covers a
  // window that started pumping before us.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEADDED;
    // For a device-added event this field is the device index; in the removed and button events it
    // is the instance id.
    e.cdevice.which = i;
    ApplySdlEvent(e);
  }
}

// Controllers are closed before their subsystem quits, and events still waiting in the queue are
// freed unapplied.
void InputSystem::CloseSdl() {
  for (auto& p : pads_)
    if (p->controller) SDL_GameControllerClose(p->controller);
  for (SDL_Event* e : queued_) delete e;
  queued_.clear();
  if (sdlPads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Stores a heap copy owned by queued_ until ApplySdlEvents or CloseSdl deletes it, so the caller's
// event need not outlive the call.
void InputSystem::QueueSdlEvent(const SDL_Event& e) {
  queued_.push_back(new SDL_Event(e));
}

void InputSystem::ApplySdlEvents(const std::vector<SDL_Event>* windowEvents) {
  std::vector<SDL_Event*> events;
  // Taking the whole queue first leaves queued_ empty, so an event queued while these are applied
  // waits for the next call and cannot disturb the loop. Queued events go before the window's, so
  // the window has the last word on a shared key.
  events.swap(queued_);
  for (SDL_Event* e : events) {
    ApplySdlEvent(*e);
    delete e;
  }
  if (windowEvents)
    for (const SDL_Event& e : *windowEvents) ApplySdlEvent(e);
}

void InputSystem::ApplySdlEvent(const SDL_Event& e) {
  auto padOf = [&](SDL_JoystickID id) -> Pad* {
    for (auto& p : pads_)
      if (p->controller && p->instanceId == id) return p.get();
    return nullptr;
  };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat sends further key-down events while a key is held; only the real change may
      // reach Set.
      if (e.key.repeat) break;
      int i = KeyIndex(e.key.keysym.scancode);
      if (i >= 0) keys_[static_cast<std::size_t>(i)].Set(e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEMOTION:
      // SDL also synthesises mouse events from touches. The finger cases below handle those
      // touches, so taking both would count one finger twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Several motions in one frame add up, and the running sum is clamped after each. The y part
      // is negated because SDL's y grows downwards.
      mouseDelta_ = glm::clamp(mouseDelta_ + Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)),
                               Vec2(-kMaxMouseDelta), Vec2(kMaxMouseDelta));
      // Flips y to a bottom-left origin: at height 720, SDL's y of 100 becomes 620.
      SetPointer(0, "move", Vec2(static_cast<float>(e.motion.x), screenHeight_ - static_cast<float>(e.motion.y)), false);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vec2 pos(static_cast<float>(e.button.x), screenHeight_ - static_cast<float>(e.button.y));
      // The left button goes through pointer 0, which also takes the click position; right and
      // middle set their state directly. Other buttons got -1 above and are dropped.
      if (b == 0) SetPointer(0, down ? "down" : "up", pos, false);
      else if (b > 0) mouse_[b].Set(down);
      break;
    }
    case SDL_MOUSEWHEEL:
      wheel_ = glm::clamp(wheel_ + Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)), Vec2(-kMaxWheel), Vec2(kMaxWheel));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      float w = screenHeight_ > 0 ? screenHeight_ * 16.0f / 9.0f : 1280.0f;
      if (SDL_Window* win = SDL_GetMouseFocus()) {
        int ww = 0, hh = 0;
        SDL_GetWindowSize(win, &ww, &hh);
        if (ww > 0) w = static_cast<float>(ww);
      }
      Vec2 pos(e.tfinger.x * w, screenHeight_ * (1.0f - e.tfinger.y));
      PointerSlot* slot = nullptr;
      // Slots marked gone are passed over, so a finger id that SDL uses again gets a new slot.
      for (auto* s : pointerSlots_)
        if (s->p.isTouch && s->finger == e.tfinger.fingerId && !s->gone) slot = s;
      if (!slot) {
        // A motion or lift without a known slot has nothing to act on; only a finger going down
        // creates one.
        if (e.type != SDL_FINGERDOWN) break;
        // Takes the lowest free id from 1 up, as 0 is the mouse. With 1 and 3 in use the new
        // finger gets 2; gone slots still in the list keep their ids taken.
        int id = 1;
        while (std::any_of(pointerSlots_.begin(), pointerSlots_.end(), [&](PointerSlot* s) { return s->p.id == id; })) ++id;
        auto ns = std::make_unique<PointerSlot>();
        ns->p.id = id;
        ns->p.isTouch = true;
        ns->p.position = pos;
        ns->finger = e.tfinger.fingerId;
        slot = ns.get();
        // pointerSlots_ only refers to the slot while pointerStore_ owns it. The heap object keeps
        // its address when the store grows, but it must leave both lists together.
        pointerSlots_.push_back(slot);
        pointerStore_.push_back(std::move(ns));
      }
      SetPointer(slot->p.id, e.type == SDL_FINGERDOWN ? "down" : e.type == SDL_FINGERUP ? "up" : "drag", pos, true);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      if (!sdlPads_) break;
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) {
        log::Warn("input: cannot open pad {}: {}", e.cdevice.which, SDL_GetError());
        break;
      }
      // The instance id stays with this connection, while device indices can shift as pads come
      // and go, so later events are matched by it.
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (padOf(id)) {
        // SDL counts opens of the same controller, so this close undoes only the open just made
        // and the existing pad keeps working.
        SDL_GameControllerClose(c);  // already open (added at start and by event)
        break;
      }
      auto p = std::make_unique<Pad>();
      p->controller = c;
      p->instanceId = id;
      const char* n = SDL_GameControllerName(c);
      // SDL may return null for the name, which a std::string cannot be built from.
      p->name = n ? n : "pad";
      log::Info("input: pad connected: {}", p->name);
      pads_.push_back(std::move(p));
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if ((*it)->controller && (*it)->instanceId == e.cdevice.which) {
          log::Info("input: pad disconnected: {}", (*it)->name);
          SDL_GameControllerClose((*it)->controller);
          // Erasing invalidates the iterator, so the loop must be left at once.
          pads_.erase(it);
          break;
        }
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* p = padOf(e.cbutton.which))
        if (e.cbutton.button < kPadButtonCount)
          p->buttons[e.cbutton.button].Set(e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

// Merges the pads into one set of axes, keeping the strongest deflection per axis: 0.3 on one pad
// and -0.8 on another give -0.8, and a tie keeps the earlier pad. The sums restart at zero, so an
// unplugged pad leaves nothing behind.
void InputSystem::PollPads() {
  for (auto& a : pad_->axes) a = 0;
  for (auto& p : pads_) {
    if (p->controller) {
      for (int i = 0; i < kPadAxisCount; ++i) {
        // SDL's range is -32768 to 32767, so full negative lands just below -1 and needs the
        // clamp.
        float v = SDL_GameControllerGetAxis(p->controller, static_cast<SDL_GameControllerAxis>(i)) / 32767.0f;
        p->axes[static_cast<std::size_t>(i)] = std::clamp(v, -1.0f, 1.0f);
      }
    }
    for (int i = 0; i < kPadAxisCount; ++i) {
      float v = p->axes[static_cast<std::size_t>(i)];
      // SDL's stick y grows downwards; ours grows up.
      if (p->controller && (i == 1 || i == 3)) v = -v;
      // Applied per pad before merging, so a drifting idle stick cannot win over zero. Triggers
      // use a fixed 0.05; sticks use the bindings' setting.
      v = DeadZone(v, i >= 4 ? 0.05f : bindings_.padDeadZone());
      float& agg = pad_->axes[static_cast<std::size_t>(i)];
      if (std::fabs(v) > std::fabs(agg)) agg = v;
    }
  }
}

}  // namespace eng
