#pragma once
// The persistent loading screen through which every scene change goes: it covers the screen with
// a random tip, banks the scene's coins, fades the sound out, loads the scene, then fades back in
// and gives input and pausing back.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <string>

class LevelLoader : public eng::Component {
 public:
  static inline bool isInit = false;
  static inline eng::Handle<LevelLoader> instance;
  // A scene change is under way.
  static inline bool isLoading = false;
  // The cover's animator state while it covers the screen.
  static inline const char* const kShownState = "shown";

  int tipCount = 4;
  eng::Handle<eng::Object> blocker;  // full-screen input blocker
  eng::Handle<eng::Animator> anim;   // bool "toggle": the cover shows
  eng::Handle<eng::Object> textDisplay;  // the "Tip" label
  std::string targetLevel;
  // The tip key last shown.
  std::string tipKey;

  // Starts a change to the named scene. Not refused while another one runs (callers that can
  // be pressed twice test `isLoading` first): the later call retargets the change.
  static void LoadLevel(const std::string& name);

  eng::Routine FadeOut();
  eng::Routine FadeIn();
  void ChangeLevel();
  void DisableRendering();

  void Awake() override;
  void Start() override;

 private:
  void SetUp();
  void OnSceneLoaded();
  void StartLoad(const std::string& name);
  void SetMasterVolume(float v);

  eng::RoutineHandle fadeIn_, fadeOut_;
  int sceneLoads_ = 0;
  bool changing_ = false;  // a change asked for by LoadLevel is under way
};
