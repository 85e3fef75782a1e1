#pragma once
// A hub door into a level or the hive. It exists only once enough bears are freed; stepping on it
// parks the bear and opens the level's panel, the panel's start button plays the door's own start
// animation and loads the level 4 s later. States: idle, selecting (panel open; cancel returns to
// idle), starting (the player is ignored from then on).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

#include <string>

class LevelEntrance : public eng::Component {
 public:
  static constexpr float kLoadDelay = 4.0f;  // seconds from the start button to the scene change

  int levelID = 1;          // 1 to 4 the levels, 200 the hive
  int unlockCondition = 0;  // freed bears needed for the entrance to exist
  bool starting = false;
  // A level or hive panel is open.
  static inline bool isSelectingLevel = false;

  // The scene this entrance leads to: "level_N", or "hive".
  std::string SceneName() const;
  bool IsHive() const;

  void StartPlatform();
  void LoadLevel();

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;

 protected:
  // The entrance's start animation.
  virtual void OnStartAnim() = 0;
  // Puts the player one unit above the entrance.
  void PlacePlayerOnTop() const;
  // Enables and plays the entrance's own clip player, when it has one.
  void PlayOwnAnimation() const;
};

// What every entrance kind registers of its base: a type's registration holds its own entries
// only.
template <class T>
void DescribeLevelEntrance(eng::TypeBuilder<T>& t) {
  t.field("levelID", &LevelEntrance::levelID);
  t.field("unlockCondition", &LevelEntrance::unlockCondition);
  t.state("starting", &LevelEntrance::starting);
  t.method("StartPlatform", &LevelEntrance::StartPlatform);
  t.method("LoadLevel", &LevelEntrance::LoadLevel);
}
