#pragma once
// The user settings and the options screen. Each setting is an integer in the preference store
// under a fixed key (booleans 0 and 1), read with its own default, applied to the running scene
// and written back whenever it changes. The options rows are built from templates on the first
// frame, and building a row applies its setting, so every scene starts with the stored settings
// applied even when the options are never opened. In the story intro only the sound, shadows,
// frame rate and scenery settings are applied, without rows.
//
// Frame order: runs after the game manager, so that a cancel press with the options open is
// left to this screen (the first selects "Ok", the second confirms) and never also resumes.
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/ui/control_mapper.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/core/language_manager.h"
#include "game/core/singleton_behavior.h"

#include <string>
#include <vector>

class SettingsManager : public SingletonBehavior<SettingsManager> {
 public:
  static constexpr int kExecutionOrder = -40;

  eng::Handle<eng::Text> qualityLabel, musicLabel, sfxLabel, cameraSensitivityLabel, framerateLabel;
  static inline int targetFramerate = 60;  // frames per second, last applied
  std::vector<eng::Handle<eng::Object>> hdObjects, flowers, birds;
  eng::Handle<eng::Object> fishes;
  eng::Handle<eng::Object> helpBubble;
  float helpShowTime = 0;  // unscaled seconds
  bool intro = false;
  eng::Handle<eng::Button> optionsOkButton;
  eng::Handle<eng::RectTransform> contentHolder;
  std::string titleTemplate = "Options Title";
  std::string sliderTemplate = "Options Slider";
  std::string toggleTemplate = "Options Toggle";
  std::string vehicleControls = "Options Vehicle Controls";
  std::string graphicPresets = "Options Presets";
  eng::Handle<eng::Selectable> lastLeftRowSelectable, lastRightRowSelectable;
  bool alignLeft = true;
  int verticalPos = -10;  // canvas units, the y of the next row
  // The remapping screen; the options page's "Controls" button (beside "Ok") opens it, and it
  // reports its own close (cancel) back through ShowControlMapper(false).
  eng::Handle<eng::ControlMapper> controlMapper;
  bool controlMapperOpened = false;
  std::vector<eng::MaterialRef> fancyMaterials, fastMaterials;  // paired by index
  static constexpr float temporarySFXVolumeFix = 0.85f;

  static constexpr int kRowHeight = 60;      // canvas units between rows
  static constexpr int kWideRowHeight = 90;  // the vehicle controls and the presets
  static constexpr int kFramerates[] = {15, 30, 60, 120};
  static constexpr float kCameraSensitivities[] = {0.5f, 1.0f, 2.0f};

  // ---- the rows' setters ----
  void SetMusicVolume(float value);
  void SetSFXVolume(float value);
  void ToggleFastRestart(bool on);
  void ShowTimer(bool on);
  void ToggleKeyHelp(bool on);
  void ToggleVurezeTips(bool on);
  void ToggleHideInputs(bool on);
  void ToggleInvertedCamera(bool on);
  void ToggleFPSCounter(bool on);
  void ChangeCameraSensitivity(float value);
  void ChangeVehicleControlType(int type);
  void ChangeShadowQuality(float quality);
  void ToggleFlowers(bool on);
  void ToggleBirds(bool on);
  void ToggleFishes(bool on);
  void ToggleFancyShaders(bool on);
  void SetTargetFramerate(float value);
  void ToggleHD_FX(bool on);
  void ToggleTerrainDetail(bool on);

  // 0: the high preset, 1: the low one. The frame rate is not part of a preset.
  void UsePreset(int preset);
  void ShowControlMapper(bool show);
  void SetLanguage(LanguageManager::Language language);
  void ShowHelp(const std::string& key);
  bool IsControlMapperOpened() const { return controlMapperOpened; }
  static int GetTargetFramerate() { return targetFramerate; }

  void Start() override;
  void Update() override;

 private:
  void SetupUI();
  void AddTitle(const std::string& key);
  eng::Slider* AddSlider(const std::string& key, const std::string& labelKey, int defaultValue, int maximum,
                         eng::Handle<eng::Text>& label, void (SettingsManager::*setter)(float));
  eng::Toggle* AddSwitch(const std::string& name, const std::string& key, int defaultValue,
                         void (SettingsManager::*setter)(bool));
  void AddVehicleControls();
  void AddPresets();
  eng::Object* Place(const std::string& templateName, float y, float anchorMinX = 0, float anchorMaxX = 1);
  void LinkSlider(eng::Selectable* slider);
  void ApplyIntroSettings();
  void Gather();
  void RefreshLabels();
  void SetLabel(eng::Handle<eng::Text>& label, const std::string& key, const std::string& value) const;
  void HandleCancel();
  void HookControlMapper();
  eng::Object* GameManagerObject() const;
};
