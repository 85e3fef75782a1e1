// The input system: device state, scripted input and action evaluation. The SDL devices (keys,
// mouse, fingers, game controllers) are read in sdl_devices.cpp.
#include "engine/input/input.h"

#include "engine/input/devices.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "engine/render/window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace eng {

namespace {

// Set by the InputSystem constructor and read through Current(); the static Input functions reach
// the devices through it and return null, zero or empty values while it is null.
InputSystem* g_current = nullptr;

int IndexIn(const char* const* names, int n, std::string_view s) {
  for (int i = 0; i < n; ++i)
    if (s == names[i]) return i;
  return -1;
}

// "LeftX+" / "LeftX-": one half of a stick axis as a button; +-(index + 1), 0 for none.
int HalfAxis(std::string_view s) {
  // At least one character must stand before the sign, so "+" alone is not a half axis.
  if (s.size() < 2 || (s.back() != '+' && s.back() != '-')) return 0;
  int a = IndexIn(kPadAxes, kPadAxisCount, s.substr(0, s.size() - 1));
  if (a < 0) return 0;
  // The index is shifted by one because axis 0 could not carry a sign: "LeftX-" gives -1,
  // "RightY-" gives -4.
  return s.back() == '+' ? a + 1 : -(a + 1);
}
float HalfValue(const std::array<float, kPadAxisCount>& axes, int h) {
  // h must not be 0, which would index far outside the array; callers test HalfAxis first. With h
  // = -1 and LeftX at -0.8 the result is 0.8, and the opposite half reads 0.
  float v = axes[static_cast<std::size_t>(std::abs(h) - 1)];
  return std::max(0.0f, h > 0 ? v : -v);
}

bool IsNumber(std::string_view s) {
  // Three digits at most, so the atoi calls that follow cannot overflow. A sign or an empty string
  // is refused.
  return !s.empty() && s.size() < 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "Prefix/Rest" split; prefix empty for keyboard keys.
std::pair<std::string_view, std::string_view> Split(std::string_view control) {
  // The parts are views into the argument, so they must not outlive the string passed in.
  auto slash = control.find('/');
  if (slash == std::string_view::npos) return {{}, control};
  return {control.substr(0, slash), control.substr(slash + 1)};
}

}  // namespace

// ---- state types --------------------------------------------------------------------------------

void InputSystem::ButtonState::Set(bool down) {
  // Only a change of held makes an edge, so repeated down events for a held key raise pressed
  // once. A press and release within one frame leaves pressed and released both set with held
  // false, which Evaluate uses to notice short taps.
  if (down && !held) { held = true; pressed = true; }
  else if (!down && held) { held = false; released = true; }
}

// ---- InputPlayer / SoftwareController -----------------------------------------------------------

float InputPlayer::GetAxis(std::string_view action) const {
  // These getters read what the last Evaluate stored and do not look at devices, so an answer does
  // not change between two evaluations. An unknown action reads as 0 or false; HasAction tells
  // that apart from an idle one.
  auto* a = sys_.Action(action);
  return a ? a->smooth : 0.0f;
}
float InputPlayer::GetAxisRaw(std::string_view action) const {
  auto* a = sys_.Action(action);
  return a ? a->raw : 0.0f;
}
bool InputPlayer::GetButton(std::string_view action) const {
  auto* a = sys_.Action(action);
  return a && a->held;
}
bool InputPlayer::GetButtonDown(std::string_view action) const {
  auto* a = sys_.Action(action);
  return a && a->down;
}
bool InputPlayer::GetButtonUp(std::string_view action) const {
  auto* a = sys_.Action(action);
  return a && a->up;
}
bool InputPlayer::HasAction(std::string_view action) const { return sys_.Action(action) != nullptr; }

void SoftwareController::SetButton(int id, bool down) {
  // The limit bounds how far a wild id can grow the arrays, and a negative id would turn into a
  // huge index. IsNumber lets "Touch/999" through, and it ends here without effect.
  if (id < 0 || id > 255) return;
  auto n = static_cast<std::size_t>(id) + 1;
  // The three arrays grow together, so an index valid for held_ is valid for the edge arrays too.
  if (held_.size() < n) {
    held_.resize(n, 0);
    pressed_.resize(n, 0);
    released_.resize(n, 0);
  }
  auto i = static_cast<std::size_t>(id);
  if (down && !held_[i]) { held_[i] = 1; pressed_[i] = 1; }
  else if (!down && held_[i]) { held_[i] = 0; released_[i] = 1; }
}
bool SoftwareController::GetButton(int id) const {
  return id >= 0 && static_cast<std::size_t>(id) < held_.size() && held_[static_cast<std::size_t>(id)];
}
void SoftwareController::Reset() {
  // Going through SetButton gives each held button its release edge; buttons already up get none.
  for (std::size_t i = 0; i < held_.size(); ++i) SetButton(static_cast<int>(i), false);
}

// ---- InputSystem --------------------------------------------------------------------------------

InputSystem::InputSystem(bool headless)
    : headless_(headless), keys_(KeyCount()), pad_(std::make_unique<PadAggregate>()) {
  // The system made last becomes the current one. The destructor clears the pointer only if it
  // still names this object, so an older system going away does not unset a newer one.
  g_current = this;
  player0_.reset(new InputPlayer(*this, 0));
  // The mouse takes id 0 and the first slot, and BeginFrame never drops id 0. SetPointer and
  // Input::mousePosition depend on it being at the front. pointerStore_ owns the slot;
  // pointerSlots_ holds plain pointers to it.
  auto mouse = std::make_unique<PointerSlot>();
  mouse->p.id = 0;
  pointerSlots_.push_back(mouse.get());
  pointerStore_.push_back(std::move(mouse));
  if (!headless_) OpenSdlPads();
  LoadBindings();
}

InputSystem::~InputSystem() {
  CloseSdl();
  if (g_current == this) g_current = nullptr;
}

InputSystem* InputSystem::Current() { return g_current; }

// Builds the active bindings in two layers: the file, or the built-in set if the file is missing
// or faulty, and on top of it the user's stored overrides. Also called by ResetUserBindings while
// the game runs, so it must leave no state from the former set.
void InputSystem::LoadBindings() {
  Bindings defaults;
  if (auto text = Assets::ReadText("input/bindings.json")) {
    std::string error;
    if (!defaults.Parse(*text, error)) {
      log::Error("input/bindings.json: {}; using the built-in bindings", error);
      defaults.UseBuiltIn();
    }
  } else {
    log::Warn("input/bindings.json: not found; using the built-in bindings");
    defaults.UseBuiltIn();
  }
  bindings_ = defaults;
  const std::string stored = Prefs::GetString(kBindingsPrefKey, "");
  if (!stored.empty()) {
    // Exceptions are off, so a damaged preference gives a discarded value and costs the user only
    // the overrides.
    auto j = nlohmann::json::parse(stored, nullptr, false);
    if (j.is_discarded()) log::Warn("stored input bindings are not JSON; using the defaults");
    else bindings_.ApplyOverrides(j);
  }
  // Action states restart from zero with the new list. A control still held during a reload
  // therefore reports its action as down again at the next Evaluate.
  actions_.clear();
  for (const auto& a : bindings_.actions()) actions_.push_back({a.name, ActionState{}});
}

InputPlayer* InputSystem::player(int index) { return index == 0 ? player0_.get() : nullptr; }

// Runs one frame of input in a fixed order: clear the last frame's edges and deltas, take in
// window events, then scripted events, then the pads, then work out the actions. Evaluate must
// come last because it reads what the other steps wrote.
void InputSystem::BeginFrame(std::int64_t frame, float dt, const std::vector<SDL_Event>* windowEvents) {
  screenHeight_ = static_cast<float>(Screen::height());
  // Clearing must come before any event is applied, or it would wipe the edges this frame has just
  // set. Held states carry on.
  for (auto& k : keys_) k.Roll();
  for (auto& m : mouse_) m.Roll();
  for (auto& p : pads_)
    for (auto& b : p->buttons) b.Roll();
  soft_.pressed_.assign(soft_.pressed_.size(), 0);
  soft_.released_.assign(soft_.released_.size(), 0);
  // Taken before this frame's pad values come in: ControlEdge and FirstControlPressed compare the
  // two sets to see an axis cross the half-way mark.
  pad_->prevAxes = pad_->axes;
  for (auto& [name, b] : scriptButtons_) b.Roll();
  mouseDelta_ = Vec2(0.0f);
  wheel_ = Vec2(0.0f);
  // A finger lifted in the last frame stayed listed through it so that readers could see its
  // released flag; only now does it go. Erasing keeps the order, so the mouse stays in front.
  pointerSlots_.erase(std::remove_if(pointerSlots_.begin(), pointerSlots_.end(),
                                     [](PointerSlot* s) { return s->gone && s->p.id != 0; }),
                      pointerSlots_.end());
  for (auto* s : pointerSlots_) {
    s->p.delta = Vec2(0.0f);
    s->p.pressed = s->p.released = false;
    s->gone = false;
  }

  ApplySdlEvents(windowEvents);
  ApplyScripted(frame);
  PollPads();
  Evaluate(dt);
}

// Moves one pointer and sets its edges. Any phase other than "down" and "up" only moves it, and an
// id without a slot is ignored.
void InputSystem::SetPointer(int id, const char* phase, Vec2 pos, bool touch) {
  PointerSlot* slot = nullptr;
  for (auto* s : pointerSlots_)
    if (s->p.id == id) slot = s;
  if (!slot) return;
  const std::string_view ph = phase;
  Pointer& p = slot->p;
  p.isTouch = touch;
  // Added up, not set, because several moves may come in one frame: going from x 10 to 15 and then
  // to 22 gives a delta of 12.
  p.delta += pos - p.position;
  p.position = pos;
  if (ph == "down" && !p.held) {
    p.held = true;
    p.pressed = true;
    // The jump from the last known position to the point of contact is not a drag, so a press
    // starts with no delta.
    p.delta = Vec2(0.0f);
  } else if (ph == "up" && p.held) {
    p.held = false;
    p.released = true;
    if (touch) slot->gone = true;
  }
  // The first finger and the mouse are mouse button 0.
  if (id == 0 || (touch && id == 1)) {
    if (ph == "down") mouse_[0].Set(true);
    else if (ph == "up") mouse_[0].Set(false);
  }
  // The first finger also carries the mouse position, so code that reads only mousePosition works
  // with touch. While the mouse itself is held, the finger's moves leave that position alone and
  // only its down and up set it.
  if (touch && id == 1 && pointerSlots_.front()->p.id == 0) {
    Pointer& m = pointerSlots_.front()->p;
    if (!m.held || ph != "move") m.position = pos;
  }
}

void InputSystem::ApplyScripted(std::int64_t frame) {
  if (!Runtime::Exists()) return;
  // Finds the pad that has no controller behind it, or makes one at first use, so gamepads() lists
  // a scripted pad only once a script has needed it.
  auto virtualPad = [&]() -> Pad& {
    for (auto& p : pads_)
      if (!p->controller) return *p;
    auto p = std::make_unique<Pad>();
    p->name = "scripted pad";
    pads_.push_back(std::move(p));
    return *pads_.back();
  };
  for (const InputEvent& e : Runtime::Get().inputScript().EventsAt(frame)) {
    // A value no device can give would turn every reader's state into NaN for good.
    if (!std::isfinite(e.value) || !std::isfinite(e.x) || !std::isfinite(e.y)) {
      log::Warn("scripted input: frame {}: \"{}\" has a value that is not a finite number; ignored", frame, e.name);
      continue;
    }
    switch (e.kind) {
      case InputEvent::Kind::Button: {
        auto [prefix, rest] = Split(e.name);
        // Action names are tried before control names. An event naming an action acts on it
        // directly, whatever controls the user has bound to it.
        if (bindings_.Find(e.name)) {
          auto it = std::find_if(scriptButtons_.begin(), scriptButtons_.end(), [&](auto& x) { return x.first == e.name; });
          // The entry is made once and then kept, so the held state lasts from the down event to
          // the up event, however many frames lie between.
          if (it == scriptButtons_.end()) it = scriptButtons_.insert(scriptButtons_.end(), {e.name, ButtonState{}});
          it->second.Set(e.down);
        } else if (prefix == "Pad" && IndexIn(kPadButtons, kPadButtonCount, rest) >= 0) {
          virtualPad().buttons[static_cast<std::size_t>(IndexIn(kPadButtons, kPadButtonCount, rest))].Set(e.down);
        } else if (prefix == "Mouse" && IndexIn(kMouseButtons, 3, rest) > 0) {
          mouse_[IndexIn(kMouseButtons, 3, rest)].Set(e.down);
        } else if (prefix == "Touch" && IsNumber(rest)) {
          soft_.SetButton(std::atoi(std::string(rest).c_str()), e.down);
        } else {
          log::Warn("scripted input: no action or button \"{}\"", e.name);
        }
        break;
      }
      case InputEvent::Kind::Axis: {
        auto [prefix, rest] = Split(e.name);
        // Wheel and mouse movement add up within a frame and BeginFrame sets them back to zero.
        // Pad axes and action axes further down are levels instead: the newest value replaces the
        // old one and holds until the next event.
        if (e.name == "Mouse/Wheel") wheel_.y = std::clamp(wheel_.y + e.value, -kMaxWheel, kMaxWheel);
        else if (e.name == "Mouse/X") mouseDelta_.x = std::clamp(mouseDelta_.x + e.value, -kMaxMouseDelta, kMaxMouseDelta);
        else if (e.name == "Mouse/Y") mouseDelta_.y = std::clamp(mouseDelta_.y + e.value, -kMaxMouseDelta, kMaxMouseDelta);
        else if (prefix == "Pad" && IndexIn(kPadAxes, kPadAxisCount, rest) >= 0)
          virtualPad().axes[static_cast<std::size_t>(IndexIn(kPadAxes, kPadAxisCount, rest))] = std::clamp(e.value, -1.0f, 1.0f);
        else if (bindings_.Find(e.name)) {
          auto it = std::find_if(scriptAxes_.begin(), scriptAxes_.end(), [&](auto& x) { return x.first == e.name; });
          // A scripted action axis stands for a stick.
          const float v = std::clamp(e.value, -1.0f, 1.0f);
          if (it == scriptAxes_.end()) scriptAxes_.push_back({e.name, v});
          else it->second = v;
        } else {
          log::Warn("scripted input: no axis \"{}\"", e.name);
        }
        break;
      }
      case InputEvent::Kind::Key:
        if (ButtonState* k = KeyMut(e.name)) k->Set(e.down);
        else log::Warn("scripted input: unknown key \"{}\"", e.name);
        break;
      case InputEvent::Kind::Pointer:
        // For pointer events the name field holds the phase, such as "down" or "up". Scripts
        // always move the mouse pointer, id 0, never a finger.
        SetPointer(0, e.name.c_str(), glm::clamp(Vec2(e.x, e.y), Vec2(-kMaxPointer), Vec2(kMaxPointer)), false);
        break;
      case InputEvent::Kind::Tilt:
        // From the first tilt event on, the scripted value wins over the tilt bindings in
        // acceleration(), even when it is 0.
        scriptTilt_ = std::clamp(e.value, -1.0f, 1.0f);
        scriptTiltSet_ = true;
        break;
      case InputEvent::Kind::App:
        break;
    }
  }
}

InputSystem::ButtonState* InputSystem::KeyMut(std::string_view name) {
  int i = KeyIndex(name);
  return i < 0 ? nullptr : &keys_[static_cast<std::size_t>(i)];
}

const InputSystem::ButtonState* InputSystem::Key(std::string_view name) const {
  int i = KeyIndex(name);
  return i < 0 ? nullptr : &keys_[static_cast<std::size_t>(i)];
}

const InputSystem::ButtonState& InputSystem::MouseButton(int b) const {
  // An index out of range yields this shared, never-pressed state, so callers can use the
  // reference without a check.
  static const ButtonState none;
  return b >= 0 && b < 3 ? mouse_[b] : none;
}

// Gives the present level of any named control: 0 or 1 for buttons, -1 to 1 for a scripted stick,
// 0 to 1 for half of a stick, and the frame's movement for mouse and wheel. Names that match
// nothing give 0.
float InputSystem::ControlValue(std::string_view control) const {
  auto [prefix, rest] = Split(control);
  if (prefix.empty()) {
    const ButtonState* k = Key(rest);
    return k && k->held ? 1.0f : 0.0f;
  }
  if (prefix == "Pad") {
    // A whole axis is tried first, then a half, then a button. "Pad/LeftX" at -0.8 reads -0.8,
    // while "Pad/LeftX-" reads 0.8. A button counts as held if any pad holds it.
    if (int a = IndexIn(kPadAxes, kPadAxisCount, rest); a >= 0) return pad_->axes[static_cast<std::size_t>(a)];
    if (int h = HalfAxis(rest); h != 0) return HalfValue(pad_->axes, h);
    if (int b = IndexIn(kPadButtons, kPadButtonCount, rest); b >= 0)
      for (auto& p : pads_)
        if (p->buttons[static_cast<std::size_t>(b)].held) return 1.0f;
    return 0.0f;
  }
  if (prefix == "Mouse") {
    if (rest == "X") return mouseDelta_.x;
    if (rest == "Y") return mouseDelta_.y;
    if (rest == "Wheel") return wheel_.y;
    int b = IndexIn(kMouseButtons, 3, rest);
    return b >= 0 && mouse_[b].held ? 1.0f : 0.0f;
  }
  if (prefix == "Touch" && IsNumber(rest))
    return soft_.GetButton(std::atoi(std::string(rest).c_str())) ? 1.0f : 0.0f;
  return 0.0f;
}

bool InputSystem::ControlPressed(std::string_view control) const { return ControlEdge(control, true); }

bool InputSystem::ControlReleased(std::string_view control) const { return ControlEdge(control, false); }

bool InputSystem::ControlEdge(std::string_view control, bool down) const {
  const auto edge = [down](const ButtonState& s) { return down ? s.pressed : s.released; };
  // A pad axis acts as a button held beyond half way.
  const auto crossed = [down](float now, float before) {
    // Exactly 0.5 still counts as up: 0.5 to 0.6 is a press, 0.6 to 0.5 a release. A whole axis
    // has edges only on its positive side; the negative side needs the "-" half.
    return down ? now > 0.5f && before <= 0.5f : now <= 0.5f && before > 0.5f;
  };
  auto [prefix, rest] = Split(control);
  if (prefix.empty()) {
    const ButtonState* k = Key(rest);
    return k && edge(*k);
  }
  if (prefix == "Pad") {
    if (int a = IndexIn(kPadAxes, kPadAxisCount, rest); a >= 0)
      return crossed(pad_->axes[static_cast<std::size_t>(a)], pad_->prevAxes[static_cast<std::size_t>(a)]);
    if (int h = HalfAxis(rest); h != 0) return crossed(HalfValue(pad_->axes, h), HalfValue(pad_->prevAxes, h));
    if (int b = IndexIn(kPadButtons, kPadButtonCount, rest); b >= 0)
      for (auto& p : pads_)
        if (edge(p->buttons[static_cast<std::size_t>(b)])) return true;
    return false;
  }
  if (prefix == "Mouse") {
    // X, Y and Wheel are not in the button list, so mouse movement has a value but no edges.
    int b = IndexIn(kMouseButtons, 3, rest);
    return b >= 0 && edge(mouse_[b]);
  }
  if (prefix == "Touch" && IsNumber(rest)) {
    // The size check covers ids that were never set, since the arrays grow only as far as the
    // highest id used.
    const auto& edges = down ? soft_.pressed_ : soft_.released_;
    auto i = static_cast<std::size_t>(std::atoi(std::string(rest).c_str()));
    return i < edges.size() && edges[i];
  }
  return false;
}

// Made for asking the user for a new control: the returned name can be passed to Bindings::Rebind
// as it is. When several controls go down in one frame, keys win over pad buttons, then pad axes,
// then mouse buttons. Software buttons are not reported.
std::string InputSystem::FirstControlPressed() const {
  for (std::size_t i = 0; i < KeyCount(); ++i)
    if (keys_[i].pressed) return KeyName(i);
  for (int b = 0; b < kPadButtonCount; ++b)
    for (auto& p : pads_)
      if (p->buttons[static_cast<std::size_t>(b)].pressed) return std::string("Pad/") + kPadButtons[b];
  for (int a = 0; a < kPadAxisCount; ++a) {
    float v = pad_->axes[static_cast<std::size_t>(a)], pv = pad_->prevAxes[static_cast<std::size_t>(a)];
    // Magnitudes are compared so that both directions of a stick count. LeftX going from 0 to -0.8
    // gives "Pad/LeftX-"; the triggers, indices 4 and 5, get no sign.
    if (std::fabs(v) > 0.5f && std::fabs(pv) <= 0.5f)
      return std::string("Pad/") + kPadAxes[a] + (a >= 4 ? "" : v > 0 ? "+" : "-");
  }
  for (int b = 0; b < 3; ++b)
    if (mouse_[b].pressed) return std::string("Mouse/") + kMouseButtons[b];
  return {};
}

std::vector<Pointer> InputSystem::pointers() const {
  std::vector<Pointer> out;
  for (auto* s : pointerSlots_) out.push_back(s->p);
  return out;
}

float InputSystem::BindingValue(const Binding& b, bool& pressed, bool& released) const {
  pressed = released = false;
  // Without its modifier the binding is fully silent, edges included, so moving the mouse does not
  // turn the camera unless the right button is held.
  if (!b.whileHeld.empty() && ControlValue(b.whileHeld) <= 0.5f) return 0.0f;
  float v;
  if (b.isPair()) {
    // Both halves held cancel out to 0, but each half still reports its own edges.
    v = ControlValue(b.positive) - ControlValue(b.negative);
    pressed = ControlPressed(b.positive) || ControlPressed(b.negative);
    released = ControlReleased(b.positive) || ControlReleased(b.negative);
  } else {
    v = ControlValue(b.control);
    pressed = ControlPressed(b.control);
    released = ControlReleased(b.control);
  }
  v *= b.scale;
  return b.invert ? -v : v;
}

Vec3 InputSystem::acceleration() const {
  if (scriptTiltSet_) return Vec3(scriptTilt_, 0, 0);
  // The strongest binding wins, with its sign: 0.4 and -0.7 give -0.7. On equal strength the
  // earlier one stays.
  float best = 0;
  for (const Binding& b : bindings_.tilt()) {
    bool p, r;
    float v = BindingValue(b, p, r);
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return Vec3(std::clamp(best, -1.0f, 1.0f), 0, 0);
}

std::vector<GamepadInfo> InputSystem::gamepads() const {
  std::vector<GamepadInfo> out;
  for (auto& p : pads_) out.push_back({p->instanceId, p->name});
  return out;
}

const InputSystem::ActionState* InputSystem::Action(std::string_view name) const {
  for (auto& [n, s] : actions_)
    if (n == name) return &s;
  return nullptr;
}

// Turns the controls into one state per action. The bindings are looked up anew each frame, so a
// rebind made through Input::bindings() works from the next frame on.
void InputSystem::Evaluate(float dt) {
  for (auto& [name, st] : actions_) {
    const ActionDef* def = bindings_.Find(name);
    if (!def) continue;
    const bool prevHeld = st.held;
    float raw = 0;
    bool pressed = false, released = false, held = false;
    for (const Binding& b : def->bindings) {
      bool p, r;
      float v = BindingValue(b, p, r);
      // The strongest binding decides the value; they are not added, so a key and a stick pushed
      // together stay within the range of one.
      if (std::fabs(v) > std::fabs(raw)) raw = v;
      pressed |= p;
      released |= r;
      // On a button a control counts beyond half way, as in ControlEdge; on an axis any value
      // other than 0 counts.
      held |= def->axis ? v != 0.0f : v > 0.5f;
    }
    for (auto& [n, s] : scriptButtons_)
      if (n == name) {
        pressed |= s.pressed;
        released |= s.released;
        held |= s.held;
        // A scripted button lifts a weaker value to 1, so the action also reads correctly as an
        // axis.
        if (s.held && std::fabs(raw) < 1) raw = 1;
      }
    for (auto& [n, v] : scriptAxes_)
      if (n == name && std::fabs(v) > std::fabs(raw)) raw = v;
    // Settled again from the final value, because scripted axes may have changed raw and scripted
    // buttons may have set held.
    if (def->axis) held = raw != 0.0f;
    st.raw = raw;
    st.held = held;
    // A second control pressed while the first is held gives no new down, since the action was
    // held already. A tap that starts and ends within one frame has held false but both edges set,
    // so down and up are both true in that frame and the tap is not lost.
    st.down = !prevHeld && (held || pressed);
    st.up = (prevHeld && !held) || (!held && pressed && released);
    if (def->smoothing > 0) {
      // With smoothing 20 and dt 0.016 the share is 0.32, so a stick pushed to 1 reads 0.32, then
      // about 0.54. The cap at 1 keeps a long frame, from 0.05 s at this setting, from
      // overshooting.
      st.smooth += (raw - st.smooth) * std::min(1.0f, def->smoothing * dt);
      // The approach never quite reaches 0 by itself; the snap lets callers compare a released
      // axis with 0.
      if (raw == 0.0f && std::fabs(st.smooth) < 1e-4f) st.smooth = 0;
    } else {
      st.smooth = raw;
    }
  }
}

// ---- Input facade -------------------------------------------------------------------------------

InputPlayer* Input::GetPlayer(int index) {
  auto* s = InputSystem::Current();
  return s ? s->player(index) : nullptr;
}
SoftwareController* Input::GetSoftwareController(int index) {
  auto* s = InputSystem::Current();
  return s && index == 0 ? &s->softwareController() : nullptr;
}
bool Input::GetKey(std::string_view key) {
  auto* s = InputSystem::Current();
  auto* k = s ? s->Key(key) : nullptr;
  return k && k->held;
}
bool Input::GetKeyDown(std::string_view key) {
  auto* s = InputSystem::Current();
  auto* k = s ? s->Key(key) : nullptr;
  return k && k->pressed;
}
bool Input::GetKeyUp(std::string_view key) {
  auto* s = InputSystem::Current();
  auto* k = s ? s->Key(key) : nullptr;
  return k && k->released;
}
bool Input::GetMouseButton(int b) {
  auto* s = InputSystem::Current();
  return s && s->MouseButton(b).held;
}
bool Input::GetMouseButtonDown(int b) {
  auto* s = InputSystem::Current();
  return s && s->MouseButton(b).pressed;
}
bool Input::GetMouseButtonUp(int b) {
  auto* s = InputSystem::Current();
  return s && s->MouseButton(b).released;
}
Vec2 Input::mousePosition() {
  auto* s = InputSystem::Current();
  // The front entry is the mouse slot from the constructor, so the list is not empty while a
  // system exists.
  return s ? s->pointers().front().position : Vec2(0.0f);
}
Vec2 Input::mouseScrollDelta() {
  auto* s = InputSystem::Current();
  return s ? s->wheel() : Vec2(0.0f);
}
std::vector<Pointer> Input::pointers() {
  auto* s = InputSystem::Current();
  return s ? s->pointers() : std::vector<Pointer>{};
}
int Input::touchCount() {
  int n = 0;
  // A finger lifted in this frame still counts, so the code that reacts to its release sees a
  // count that includes it.
  for (const Pointer& p : pointers())
    if (p.isTouch && (p.held || p.released)) ++n;
  return n;
}
Vec3 Input::acceleration() {
  auto* s = InputSystem::Current();
  return s ? s->acceleration() : Vec3(0.0f);
}
std::vector<GamepadInfo> Input::gamepads() {
  auto* s = InputSystem::Current();
  return s ? s->gamepads() : std::vector<GamepadInfo>{};
}
float Input::ControlValue(std::string_view control) {
  auto* s = InputSystem::Current();
  return s ? s->ControlValue(control) : 0.0f;
}
bool Input::ControlPressed(std::string_view control) {
  auto* s = InputSystem::Current();
  return s && s->ControlPressed(control);
}
std::string Input::FirstControlPressed() {
  auto* s = InputSystem::Current();
  return s ? s->FirstControlPressed() : std::string();
}
Bindings* Input::bindings() {
  auto* s = InputSystem::Current();
  return s ? &s->bindings() : nullptr;
}

// Stores only the lists that differ from the defaults, so a later change to the default bindings
// still reaches the actions the user left alone.
void Input::SaveUserBindings() {
  auto* s = InputSystem::Current();
  if (!s) return;
  Bindings defaults;
  std::string error;
  auto text = Assets::ReadText("input/bindings.json");
  // The defaults are chosen in the same way as in LoadBindings. Comparing against another set
  // would store differences the user never made.
  if (!text || !defaults.Parse(*text, error)) defaults.UseBuiltIn();
  nlohmann::json ov = s->bindings().OverridesAgainst(defaults);
  // With nothing changed the key is removed, and LoadBindings then takes the plain defaults.
  if (ov.empty()) Prefs::DeleteKey(kBindingsPrefKey);
  else Prefs::SetString(kBindingsPrefKey, ov.dump());
}

void Input::ResetUserBindings() {
  auto* s = InputSystem::Current();
  // The key must go before the reload, because LoadBindings reads it and would bring the overrides
  // back.
  Prefs::DeleteKey(kBindingsPrefKey);
  if (s) s->LoadBindings();
}

// ---- the module ---------------------------------------------------------------------------------

namespace {
// Owns the input system and drives it once a frame, so the static Input functions have a current
// system as long as this module lives.
class InputModule final : public Module {
 public:
  explicit InputModule(Runtime& rt) : rt_(rt), sys_(rt.headless()) {}
  const char* name() const override { return "input"; }
  // After the window's event pump (-1000), before the event system (-800).
  int order() const override { return -900; }
  void FrameStart() override {
    Window* w = Window::Get();
    // Unscaled time keeps smoothed axes moving at time scale 0. Without an open window the event
    // list is null, while scripted input still runs.
    sys_.BeginFrame(rt_.frameCount(), Time::unscaledDeltaTime(), w && w->open() ? &w->events() : nullptr);
  }

 private:
  Runtime& rt_;
  InputSystem sys_;
};
}  // namespace

}  // namespace eng

namespace eng {
TWK_MODULE(InputModule);
}
