#pragma once
// A toggle: on or off, switched by click or submit, optionally one of a ToggleGroup.
#include "engine/ui/selectable.h"

namespace eng {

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

}  // namespace eng
