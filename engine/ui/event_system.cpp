/*
 * Turns the frame's pointers and player 0's navigation input into handler calls on interface
 * objects. The module refreshes the layout, then has the current event system process pointers
 * before navigation, so navigation acts on the selection a press has just changed. Each pointer
 * has a track that lasts across frames and remembers what it hovers, pressed and drags. Those
 * objects and the selection are held as handles and fetched again when needed, because handlers
 * may change them.
 */
#include "engine/ui/event_system.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Enabled systems in the order they were enabled; the last one is current.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> s;
  return s;
}
}  // namespace

void EventSystem::OnEnable() {
  auto& s = Systems();
  // Removing first means a system already listed moves to the end and is never listed twice.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.push_back(this);
}

// Disabling the current system hands control back to the one enabled before it.
void EventSystem::OnDisable() {
  auto& s = Systems();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().back(); }

// A selection made before Start is kept.
void EventSystem::Start() {
  if (!selected_ && firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject.get());
}

// Null clears the selection. During OnDeselect the old object is still the selected one; during
// OnSelect the new one already is. Selecting the same object again sends nothing.
void EventSystem::SetSelectedGameObject(Object* o) {
  if (selecting_) return;
  if (selected_.get() == o) return;
  selecting_ = true;
  BaseEventData e;
  e.eventSystem = this;
  ExecuteEvents::Execute<IDeselectHandler>(selected_.get(), e, &IDeselectHandler::OnDeselect);
  selected_ = o;
  BaseEventData s;
  s.eventSystem = this;
  ExecuteEvents::Execute<ISelectHandler>(o, s, &ISelectHandler::OnSelect);
  selecting_ = false;
}

Object* EventSystem::pointerOver(int pointerId) const {
  for (auto& t : pointers_)
    if (t.data.pointerId == pointerId) return t.data.pointerEnter.get();
  return nullptr;
}

void EventSystem::Process() {
  if (!isActiveAndEnabled()) return;
  ProcessPointers();
  ProcessNavigation();
}

// Objects shared by both chains get no notice: moving from A to its sibling B exits A and enters
// B, while their parent hears nothing. With over null the whole old chain is left. Exit handlers
// still see the old pointerEnter, enter handlers the new one.
void EventSystem::HandleEnterExit(PointerTrack& t, Object* over) {
  Object* old = t.data.pointerEnter.get();
  if (old == over) return;
  // Exit the old chain up to the common ancestor, enter the new chain.
  Object* common = nullptr;
  for (Object* a = old; a && !common; a = a->parent())
    for (Object* b = over; b; b = b->parent())
      if (a == b) {
        common = a;
        break;
      }
  for (Object* a = old; a && a != common; a = a->parent())
    ExecuteEvents::Execute<IPointerExitHandler>(a, t.data, &IPointerExitHandler::OnPointerExit);
  t.data.pointerEnter = over;
  for (Object* b = over; b && b != common; b = b->parent())
    ExecuteEvents::Execute<IPointerEnterHandler>(b, t.data, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::ProcessPointers() {
  // Tracks not marked again by the loop below belong to pointers that are gone; they get their
  // exit notices and are then erased.
  for (auto& t : pointers_) t.seen = false;
  for (const Pointer& p : Input::pointers()) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const PointerTrack& t) { return t.data.pointerId == p.id; });
    if (it == pointers_.end()) {
      PointerTrack t;
      t.data.pointerId = p.id;
      t.data.eventSystem = this;
      pointers_.push_back(t);
      it = pointers_.end() - 1;
    }
    it->seen = true;
    ProcessPointer(p, *it);
  }
  // Fingers that went away: leave what they were over.
  for (auto& t : pointers_)
    if (!t.seen) HandleEnterExit(t, nullptr);
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](const PointerTrack& t) { return !t.seen; }),
                  pointers_.end());
}

// Steps run in the order hover, press, drag, release, scroll. Press and release are separate
// checks, so a tap that does both within one frame still gives a full click.
void EventSystem::ProcessPointer(const Pointer& p, PointerTrack& t) {
  PointerEventData& d = t.data;
  d.position = p.position;
  d.delta = p.delta;
  d.button = 0;
  d.used = false;
  // The front hit is the one that receives events; handlers are then searched from it up through
  // its parents.
  auto hits = UI::Raycast(p.position);
  Object* over = hits.empty() ? nullptr : &hits.front()->object();
  // A finger that is not down hovers nothing.
  if (p.isTouch && !p.held && !p.pressed && !p.released) over = nullptr;
  // A lifted finger keeps its hover until the up and click notices have gone out; the exit follows
  // at the end of the release.
  if (!(p.isTouch && p.released)) HandleEnterExit(t, over);

  if (p.pressed) {
    d.pressPosition = p.position;
    d.eligibleForClick = true;
    d.dragging = false;
    d.delta = Vec2(0.0f);
    d.rawPointerPress = over;
    // A press on something that does not take the selection clears it.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);
    // The nearest object handling pointer down takes the press. If there is none, the nearest
    // click handler does, so an object that handles only clicks can still be clicked.
    Object* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, d, &IPointerDownHandler::OnPointerDown);
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    d.pointerPress = press;
    // Looked up apart from the press, so a parent can take the drag while its child takes the
    // press.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  }

  if (p.held || p.released) {
    Object* drag = d.pointerDrag.get();
    // Distance is measured from the press point, not from the last frame: with a threshold of 5, a
    // press at (100, 100) starts dragging at (103, 104). The begin notice is sent once per press.
    if (drag && !d.dragging && glm::length(p.position - d.pressPosition) >= pixelDragThreshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
      d.dragging = true;
    }
    // Holding still during a drag sends nothing.
    if (drag && d.dragging && (p.delta.x != 0 || p.delta.y != 0)) {
      // A drag moves the press off its object: no click at the release.
      if (d.pointerPress.get() != drag) d.eligibleForClick = false;
      ExecuteEvents::Execute<IDragHandler>(drag, d, &IDragHandler::OnDrag);
    }
  }

  if (p.released) {
    Object* press = d.pointerPress.get();
    // The up notice goes to the object that took the press, wherever the pointer is now.
    ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    // Searched upwards, so releasing over a child of the pressed object still clicks it, while
    // releasing over another click handler does not.
    Object* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (press && press == clickHandler && d.eligibleForClick) {
      ++d.clickCount;
      ExecuteEvents::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
    }
    if (Object* drag = d.pointerDrag.get(); drag && d.dragging)
      ExecuteEvents::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
    d.pointerPress.reset();
    d.pointerDrag.reset();
    d.dragging = false;
    d.eligibleForClick = false;
    if (p.isTouch) HandleEnterExit(t, nullptr);
  }

  // The wheel belongs to pointer 0 alone. The delta is cleared afterwards so that later notices
  // from this track do not carry it.
  if (p.id == 0) {
    Vec2 wheel = Input::mouseScrollDelta();
    if (wheel.x != 0 || wheel.y != 0) {
      d.scrollDelta = wheel;
      ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, d, &IScrollHandler::OnScroll);
      d.scrollDelta = Vec2(0.0f);
    }
  }
}

// A frame that delivers a move sends no submit or cancel. Those two go to the selected object
// only, not up to its parents.
void EventSystem::ProcessNavigation() {
  if (!sendNavigationEvents) return;
  InputPlayer* pl = Input::GetPlayer(0);
  if (!pl) return;
  Object* sel = selected_.get();

  Vec2 move(pl->GetAxisRaw(horizontalAxis), pl->GetAxisRaw(verticalAxis));
  MoveDirection dir = MoveDirection::None;
  if (std::fabs(move.x) > moveDeadZone || std::fabs(move.y) > moveDeadZone) {
    // The larger axis wins and a tie goes to the vertical one: (0.7, 0.7) is Up.
    if (std::fabs(move.x) > std::fabs(move.y)) dir = move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    else dir = move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
  }
  const double now = Time::unscaledTime();
  bool used = false;
  if (dir == MoveDirection::None) {
    // Letting go resets the repeat, so the next press acts at once.
    consecutiveMoves_ = 0;
    lastMoveDir_ = MoveDirection::None;
  } else {
    const bool similar = dir == lastMoveDir_;
    // A new direction also acts at once. With the default settings, a direction held from time 0
    // moves at about 0, 0.5, 0.6 and 0.7 seconds.
    bool allow = !similar || now >= nextMoveTime_;
    if (allow) {
      AxisEventData e;
      e.eventSystem = this;
      e.moveVector = move;
      e.moveDir = dir;
      if (sel) ExecuteEvents::Execute<IMoveHandler>(sel, e, &IMoveHandler::OnMove);
      used = true;
      consecutiveMoves_ = similar ? consecutiveMoves_ + 1 : 1;
      // The lower bound keeps a rate of zero or less from dividing by zero or giving a negative
      // wait.
      nextMoveTime_ = now + (consecutiveMoves_ == 1 ? repeatDelay : 1.0f / std::max(0.01f, inputActionsPerSecond));
      lastMoveDir_ = dir;
    }
  }
  if (used) return;
  sel = selected_.get();
  if (!sel) return;
  if (pl->GetButtonDown(submitButton)) {
    BaseEventData e;
    e.eventSystem = this;
    ExecuteEvents::Execute<ISubmitHandler>(sel, e, &ISubmitHandler::OnSubmit);
  }
  // Read again because OnSubmit may have changed or cleared the selection.
  sel = selected_.get();
  if (sel && pl->GetButtonDown(cancelButton)) {
    BaseEventData e;
    e.eventSystem = this;
    ExecuteEvents::Execute<ICancelHandler>(sel, e, &ICancelHandler::OnCancel);
  }
}

TWK_COMPONENT(EventSystem) {
  t.field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
  t.field("horizontalAxis", &EventSystem::horizontalAxis);
  t.field("verticalAxis", &EventSystem::verticalAxis);
  t.field("submitButton", &EventSystem::submitButton);
  t.field("cancelButton", &EventSystem::cancelButton);
  t.field("inputActionsPerSecond", &EventSystem::inputActionsPerSecond);
  t.field("repeatDelay", &EventSystem::repeatDelay);
  t.field("moveDeadZone", &EventSystem::moveDeadZone);
  t.field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
  t.field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

// ---- the UI module ------------------------------------------------------------------------------

namespace {
class UIModule final : public Module {
 public:
  explicit UIModule(Runtime&) {}
  const char* name() const override { return "ui"; }
  // After the input module (-900), before every component's Update.
  int order() const override { return -800; }
  void FrameStart() override {
    // Pointer hits are tested against element rectangles, so the layout is brought up to date
    // before events are processed.
    UI::RefreshLayout();
    if (EventSystem* es = EventSystem::current()) es->Process();
  }
  // Components may have changed the interface during their updates, so the layout is refreshed
  // again before drawing.
  void AfterLateUpdate() override { UI::RefreshLayout(); }
  // Before the renderer's Render (order 1000), which draws what was submitted; the layout is
  // the one AfterLateUpdate just made.
  void Render() override { UI::SubmitToRenderer(true); }
};
}  // namespace

TWK_MODULE(UIModule);

}  // namespace eng
