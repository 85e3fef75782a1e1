#pragma once
// The question-mark marker: touching it plays the level's tutorial shots (or the running daily
// mission's introduction) and hides it until the bear has been more than 10 units away.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/curve.h"

namespace eng {
class Object;
class Renderer;
}  // namespace eng

class CinematicTrigger;

class LevelTutorialTrigger : public eng::Component {
 public:
  eng::Handle<CinematicTrigger> levelTutorialCinematic;
  eng::Gradient questionMarkColors;
  eng::Handle<eng::Object> questionMark;  // its first child
  eng::Handle<eng::Renderer> questionMarkRenderer;
  float _triggerScale = 1;
  bool _isEnabled = true;

  void ShowLevelTutorial();
  void EnableTrigger(bool enable);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
};
