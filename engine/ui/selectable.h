#pragma once
// The base of the navigable widgets: interactable state, colour tints on its target graphic,
// selection, and the move presses that lead to a neighbour (explicitly or by direction). Also the
// value event the widgets raise and the fields each registers.
#include "engine/core/event.h"
#include "engine/core/reflect.h"
#include "engine/core/signal.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

#include <cstddef>
#include <functional>
#include <utility>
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

// The fields every selectable registers for data; each widget's registration calls it first.
template <class T>
void DescribeSelectableFields(TypeBuilder<T>& t) {
  t.field("interactable", &T::interactable);
  t.field("navigation", &T::navigation);
  t.field("targetGraphic", &T::targetGraphic);
  t.field("normalColor", &T::normalColor);
  t.field("highlightedColor", &T::highlightedColor);
  t.field("pressedColor", &T::pressedColor);
  t.field("selectedColor", &T::selectedColor);
  t.field("disabledColor", &T::disabledColor);
}

}  // namespace eng
