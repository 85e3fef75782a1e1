#pragma once
// Interface widgets: selectables (buttons, toggles, sliders) with navigation, toggle groups and
// scroll views.
#include "engine/core/event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

#include <functional>
#include <vector>

namespace eng {

class Selectable;

// Where a selectable's move presses lead.
struct Navigation {
  enum Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
  int mode = Automatic;
  Handle<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;

  template <class B>
  static void Describe(B& b) {
    b.field("mode", &Navigation::mode);
    b.field("selectOnUp", &Navigation::selectOnUp);
    b.field("selectOnDown", &Navigation::selectOnDown);
    b.field("selectOnLeft", &Navigation::selectOnLeft);
    b.field("selectOnRight", &Navigation::selectOnRight);
  }
};

// An event with a value: the bindings from data get their own fixed argument, listeners from code
// get the value; one given an owner is dropped once the owner is destroyed.
template <class T>
class ValueEvent {
 public:
  void AddListener(std::function<void(T)> f) { listeners_.Listen(std::move(f)); }
  void AddListener(Component& owner, std::function<void(T)> f) { listeners_.Listen(owner, std::move(f)); }
  void RemoveAllListeners() { listeners_.Clear(); }
  std::size_t listenerCount() const { return listeners_.listenerCount(); }
  void Invoke(T v) const {
    bound.Invoke();
    listeners_.Raise(v);
  }
  Event bound;

 private:
  Signal<T> listeners_;
};

template <class T>
struct Codec<ValueEvent<T>> {
  static json Save(const ValueEvent<T>& e, SaveContext& c) { return Codec<Event>::Save(e.bound, c); }
  static void Load(ValueEvent<T>& e, const json& j, LoadContext& c) { Codec<Event>::Load(e.bound, j, c); }
};

class Selectable : public Component,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Navigation navigation;
  Handle<Graphic> targetGraphic;
  // Colour tints of the target graphic by state.
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Interactable and not under a group that forbids interaction.
  bool IsInteractable() const;
  void SetInteractable(bool on);
  // Makes this the event system's selection.
  void Select();
  bool isSelected() const;

  // Every enabled selectable on an active object.
  static const std::vector<Selectable*>& allSelectables();

  // The selectable a move in this direction reaches (by the navigation mode); null for none.
  Selectable* FindSelectableOnLeft() const;
  Selectable* FindSelectableOnRight() const;
  Selectable* FindSelectableOnUp() const;
  Selectable* FindSelectableOnDown() const;
  // The best interactable selectable in a world direction from this one's rectangle edge.
  Selectable* FindSelectable(Vec3 dir) const;

  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnMove(AxisEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void UpdateTint();
  bool pointerInside_ = false, pointerDown_ = false, hasSelection_ = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Event onClick;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  // Clicks from code: the handlers run when interactable.
  void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  bool isOn = false;
  Handle<ToggleGroup> group;
  Handle<Graphic> graphic;  // shown while on
  ValueEvent<bool> onValueChanged;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Handlers run only when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void UpdateGraphic();
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void Start() override;
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  // A member went on: every other member goes off first (their handlers run before its own).
  void NotifyToggleOn(Toggle* t, bool notify);
  const std::vector<Handle<Toggle>>& toggles() const { return toggles_; }

 private:
  std::vector<Handle<Toggle>> toggles_;
};

class Slider : public Selectable, public IDragHandler {
 public:
  enum Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  int direction = LeftToRight;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  ValueEvent<float> onValueChanged;

  void Start() override;
  void SetValue(float v);  // clamped (and rounded for whole numbers); handlers only on a change
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnMove(AxisEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FromPointer(Vec2 screen);
  int axis() const { return direction >= BottomToTop ? 1 : 0; }
  bool reversed() const { return direction == RightToLeft || direction == TopToBottom; }
};

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // none: this object's rectangle
  bool horizontal = true, vertical = true;
  int movementType = Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 20.0f;  // canvas units per wheel notch
  ValueEvent<Vec2> onValueChanged;

  Vec2 velocity{0.0f};

  void LateUpdate() override;
  void StopMovement() { velocity = Vec2(0.0f); }
  bool dragging() const { return dragging_; }

  // Places the content (its anchored position), applying the movement limits now.
  void SetContentAnchoredPosition(Vec2 p);
  // 0..1 along each axis: 0 left / bottom, 1 right / top; (0, 1) shows the top-left.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 n);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v);

  RectTransform* viewRect() const;
  // How far the content must move to sit inside the limits (zero when inside), in the view's
  // local units.
  Vec2 CalculateOffset(Vec2 delta = Vec2(0.0f)) const;

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  struct Bounds2 { Vec2 min, max; };
  Bounds2 ContentBounds() const;
  Bounds2 ViewBounds() const;
  Vec2 LocalPointer(Vec2 screen) const;
  void MoveContent(Vec2 p);
  bool dragging_ = false;
  Vec2 pointerStart_{0.0f}, contentStart_{0.0f}, prevPosition_{0.0f};
};

}  // namespace eng
