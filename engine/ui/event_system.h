#pragma once
// The interface event system: the current selection, pad and keyboard navigation, submit and
// cancel, and pointer events (down, up, click, enter, exit, drag, scroll) delivered to components
// that implement the handler interfaces below.
//
// Where in the frame: the UI module runs the current event system in FrameStart at order -800,
// after the input module (-900) and before every component's Update. So a click handler, a
// selection change and their SkipFrame-style effects happen before any game component's frame
// step of the same frame (docs/ui.md).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <string>
#include <vector>

namespace eng {

class Object;
class EventSystem;

enum class MoveDirection { Left, Up, Right, Down, None };

struct BaseEventData {
  EventSystem* eventSystem = nullptr;
  bool used = false;
};

struct PointerEventData : BaseEventData {
  int pointerId = 0;
  int button = 0;  // 0 the primary button / a finger
  Vec2 position{0.0f};
  Vec2 delta{0.0f};
  Vec2 pressPosition{0.0f};
  Vec2 scrollDelta{0.0f};
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  Handle<Object> pointerEnter;  // the object under the pointer that got the enter notice
  Handle<Object> pointerPress;  // the object that took the press (and may take the click)
  Handle<Object> pointerDrag;   // the object that takes drag events
  Handle<Object> rawPointerPress;
};

struct AxisEventData : BaseEventData {
  Vec2 moveVector{0.0f};
  MoveDirection moveDir = MoveDirection::None;
};

struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect(BaseEventData& e) = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect(BaseEventData& e) = 0; };
struct IMoveHandler { virtual ~IMoveHandler() = default; virtual void OnMove(AxisEventData& e) = 0; };
struct ISubmitHandler { virtual ~ISubmitHandler() = default; virtual void OnSubmit(BaseEventData& e) = 0; };
struct ICancelHandler { virtual ~ICancelHandler() = default; virtual void OnCancel(BaseEventData& e) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };

// Delivers an event to the enabled components of an active object that implement H.
namespace ExecuteEvents {
template <class H>
bool CanHandle(const Object& o);
// The first object from o upwards that has a handler of H; null when none.
template <class H>
Object* GetEventHandler(Object* o);
template <class H, class E>
bool Execute(Object* o, E& data, void (H::*fn)(E&));
template <class H, class E>
Object* ExecuteHierarchy(Object* o, E& data, void (H::*fn)(E&)) {
  Object* target = GetEventHandler<H>(o);
  if (target) Execute<H>(target, data, fn);
  return target;
}
}  // namespace ExecuteEvents

class EventSystem final : public Component {
 public:
  Handle<Object> firstSelectedGameObject;
  std::string horizontalAxis = "MoveX";
  std::string verticalAxis = "MoveY";
  std::string submitButton = "UISubmit";
  std::string cancelButton = "UICancel";
  // Held navigation repeats: first after repeatDelay, then inputActionsPerSecond times a second
  // (unscaled time).
  float inputActionsPerSecond = 10.0f;
  float repeatDelay = 0.5f;
  // Axis value beyond which a stick or key counts as a navigation press.
  float moveDeadZone = 0.6f;
  bool sendNavigationEvents = true;
  // Pixels a pointer must move while pressed before drag events start.
  float pixelDragThreshold = 5.0f;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // The event system in charge: the most recently enabled one.
  static EventSystem* current();

  Object* currentSelectedGameObject() const { return selected_.get(); }
  // Sends the deselect notice to the old selection and the select notice to the new one. A call
  // made from inside a select or deselect notice is ignored.
  void SetSelectedGameObject(Object* o);
  bool alreadySelecting() const { return selecting_; }
  // The object under a pointer as of its last processing; null when none.
  Object* pointerOver(int pointerId = 0) const;
  bool IsPointerOverGameObject(int pointerId = 0) const { return pointerOver(pointerId) != nullptr; }

  // One frame of event processing (called by the UI module).
  void Process();

 private:
  struct PointerTrack {
    PointerEventData data;
    bool seen = false;
  };
  void ProcessPointers();
  void ProcessPointer(const struct Pointer& p, PointerTrack& t);
  void ProcessNavigation();
  void HandleEnterExit(PointerTrack& t, Object* over);

  Handle<Object> selected_;
  bool selecting_ = false;
  std::vector<PointerTrack> pointers_;
  // Navigation repeat state.
  MoveDirection lastMoveDir_ = MoveDirection::None;
  double nextMoveTime_ = 0;
  int consecutiveMoves_ = 0;
};

}  // namespace eng

#include "engine/core/object.h"

namespace eng::ExecuteEvents {
template <class H>
bool CanHandle(const Object& o) {
  if (!o.activeInHierarchy()) return false;
  for (auto& c : o.components())
    if (c->alive() && c->enabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}
template <class H>
Object* GetEventHandler(Object* o) {
  for (Object* p = o; p; p = p->parent())
    if (CanHandle<H>(*p)) return p;
  return nullptr;
}
template <class H, class E>
bool Execute(Object* o, E& data, void (H::*fn)(E&)) {
  if (!o || !o->activeInHierarchy()) return false;
  std::vector<H*> hs;
  for (auto& c : o->components())
    if (c->alive() && c->enabled())
      if (auto* h = dynamic_cast<H*>(c.get())) hs.push_back(h);
  Handle<Object> keep(o);
  for (H* h : hs) {
    if (!keep) break;
    (h->*fn)(data);
  }
  return !hs.empty();
}
}  // namespace eng::ExecuteEvents
