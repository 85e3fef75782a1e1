#pragma once
// A caged hub bear in a level. An attack on the cage while carrying its key (or, for a coin cage,
// with nearly all of the scene's coins) frees the bear and ends the run: the timer stops, the
// bear is marked free with its best time, the camera turns to the cage and the end-of-run panel
// "GameManager/Canvas/End Game" shows the run against the bear's gold time. The save is
// committed once per opening.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "game/core/scene_names.h"

#include <cstdint>
#include <string>

class BearCage : public eng::Component {
 public:
  static inline const char* const kPanelPath = paths::kEndGamePanel;
  // A coin cage opens with this many coins short of the scene's total.
  static constexpr int kCoinAllowance = 25;

  std::uint8_t bearID = 0;  // row of the hub's bear table and of the slot's bear lists
  bool isUsingKey = true;   // false: opens by coins
  eng::MaterialRef transparentCage;
  eng::AudioClipPtr victoryMusic;
  eng::Handle<eng::Object> _cageModel;  // the child "cage", found on the first frame

  void OpenCage();
  void ResumeGame();
  bool AreOpenConditionsMet() const;
  void SetupCageUI();

  // The panel's gold-time line for a run of `run` seconds against `gold` whole seconds.
  static std::string GoldTimeLine(float run, int gold, bool newBest);

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  // The run time of the level timer, seconds.
  static float RunTime();
};
