#pragma once
// Keeps the pad-selected row of a scroll list in view: when the selection comes within the top
// fifth or below the upper 60 % of the view, the content glides (0.2 s of real time) to bring it
// back inside.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"

class AutoScrollRect : public eng::Component {
 public:
  eng::Handle<eng::ScrollRect> scrollRect;
  eng::Handle<eng::RectTransform> scrollRectTransform;
  eng::Handle<eng::RectTransform> contentPanel;
  eng::Handle<eng::RectTransform> selectedRectTransform;
  eng::Handle<eng::Object> lastSelected;

  void Awake() override;
  void Update() override;

 private:
  void ScrollTo(float target);
  eng::Routine SmoothScroll(float target);
  eng::RoutineHandle scrolling_;
};
