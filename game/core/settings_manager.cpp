/*
 * Turns stored preferences into live game state and builds the options screen that edits them. On
 * the first frame it collects the scenery objects, then either applies a reduced set for the intro
 * or builds the rows top to bottom. Each builder reads a preference, creates a widget and runs a
 * setter, and the same setter runs again when the widget changes. Setters apply the value, store
 * it and, for sliders, rewrite the label. The builders share a layout cursor (verticalPos,
 * alignLeft) and the last selectable of each column, so their call order decides both placement
 * and pad navigation. After that, the frame update only hides the help bubble and handles cancel.
 */
#include "game/core/settings_manager.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/render/components.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/event_system.h"
#include "game/camera/camera_controller.h"
#include "game/core/game_manager.h"
#include "game/core/music_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/core/timer_manager.h"
#include "game/core/twk_input.h"
#include "game/core/twk_utils.h"
#include "game/level/key_helper.h"
#include "game/level/vureze_tip_trigger.h"
#include "game/player/vehicle_controller.h"
#include "game/ui/main_menu_controller.h"
#include "game/ui/pause_menu_manager.h"
#include "game/ui/toggle_switch_ui.h"
#include "game/ui/translate_ui.h"
#include "game/ui/ui_nav_manager.h"

#include <algorithm>
#include <cmath>

// Registers the execution order and binds members to name strings. The strings are separate from
// the C++ identifiers, so renaming a member here does not rename what it is registered as.
TWK_COMPONENT(SettingsManager) {
  t.order(SettingsManager::kExecutionOrder);
  t.field("helpBubble", &SettingsManager::helpBubble);
  t.field("optionsOkButton", &SettingsManager::optionsOkButton);
  t.field("contentHolder", &SettingsManager::contentHolder);
  t.field("titleTemplate", &SettingsManager::titleTemplate);
  t.field("sliderTemplate", &SettingsManager::sliderTemplate);
  t.field("toggleTemplate", &SettingsManager::toggleTemplate);
  t.field("vehicleControls", &SettingsManager::vehicleControls);
  t.field("graphicPresets", &SettingsManager::graphicPresets);
  t.field("controlMapper", &SettingsManager::controlMapper);
  t.field("fancyMaterials", &SettingsManager::fancyMaterials);
  t.field("fastMaterials", &SettingsManager::fastMaterials);
  t.state("intro", &SettingsManager::intro);
  t.state("verticalPos", &SettingsManager::verticalPos);
  t.state("alignLeft", &SettingsManager::alignLeft);
  t.state("controlMapperOpened", &SettingsManager::controlMapperOpened);
  t.method("UsePreset", &SettingsManager::UsePreset);
  t.method("ShowControlMapper", &SettingsManager::ShowControlMapper);
}

// The variable exists only for its initializer, which registers the static frame rate during
// static initialization, before any instance exists.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("SettingsManager", "targetFramerate", &SettingsManager::targetFramerate);
  return true;
}();

namespace {

// Halves to even, the default rounding mode.
int Nearest(float v) { return static_cast<int>(std::nearbyint(v)); }

// Only a stored 1 counts as on; 0 or any other number reads as off. The default is used when the
// key is missing.
bool On(const std::string& key, int defaultValue) { return eng::Prefs::GetInt(key, defaultValue) == 1; }

// Handles that no longer resolve to an object are skipped, so a list gathered at the start stays
// usable after some of its objects are gone.
void ShowAll(std::vector<eng::Handle<eng::Object>>& objects, bool show) {
  for (auto& h : objects)
    if (eng::Object* o = h.get()) o->SetActive(show);
}

// Keeps handles rather than raw pointers, because the lists outlive this call and are used by
// later toggles.
std::vector<eng::Handle<eng::Object>> Tagged(const char* tag) {
  std::vector<eng::Handle<eng::Object>> out;
  for (eng::Object* o : eng::World().FindAllWithTag(tag)) out.emplace_back(o);
  return out;
}

}  // namespace

// ---- first frame ------------------------------------------------------------------------------

void SettingsManager::Start() {
  // The order matters. SetLabel and Update test the intro flag, the scenery setters work on the
  // lists from Gather, and HookControlMapper copies the up link that SetupUI gives the confirm
  // button.
  intro = eng::World().sceneName() == scenes::kIntro;
  Gather();
  if (intro) {
    ApplyIntroSettings();
    return;
  }
  SetupUI();
  HookControlMapper();
}

// Ties the remapping screen to the options page. The close listener is attached even if the page
// turns out to have no "Controls" button, since it is added before that search.
void SettingsManager::HookControlMapper() {
  if (eng::ControlMapper* mapper = controlMapper.get())
    mapper->onClose.AddListener(*this, [this] {
      // A close from here has already cleared the flag; a cancel on the screen has not.
      if (controlMapperOpened) ShowControlMapper(false);
    });
  // The "Controls" button has no handle of its own; it is looked up by name under the parent of
  // the confirm button, so the two must stay on the same page object.
  eng::Button* ok = optionsOkButton.get();
  eng::Object* page = ok ? ok->object().parent() : nullptr;
  eng::Object* controls = page ? page->Find("Controls") : nullptr;
  auto* button = controls ? controls->GetComponent<eng::Button>() : nullptr;
  if (!button) return;
  if (!controlMapper) {
    // Nothing to open: a button that does nothing would only confuse.
    controls->SetActive(false);
    return;
  }
  button->onClick.AddListener(*this, [this] { ShowControlMapper(true); });
  // The two buttons sit side by side: right from the confirm button reaches this one and left
  // returns. Up from either then leads to the same row.
  UINavManager::SetRightNavigation(ok, button);
  UINavManager::SetLeftNavigation(button, ok);
  if (eng::Selectable* up = ok->navigation.selectOnUp.get()) UINavManager::SetUpNavigation(button, up);
}

// Must run before any scenery setter. ToggleFlowers, ToggleBirds, ToggleFishes and ToggleHD_FX act
// on what was collected here, so objects spawned later are not affected by them.
void SettingsManager::Gather() {
  hdObjects = Tagged("HD_FX");
  flowers = Tagged("Flowers");
  birds = Tagged("Birds");
  fishes = eng::World().Find("Fishes");
}

// Runs the same setters as the rows, so each value is also written back to the preferences.
// SetLabel returns early in the intro, which is why no labels are needed.
void SettingsManager::ApplyIntroSettings() {
  // The rows have stored every key by now (the title builds them before the intro can start);
  // these defaults only matter for an intro started directly.
  ChangeShadowQuality(static_cast<float>(std::clamp(eng::Prefs::GetInt("shadows", 1), 0, 3)));
  // The stored number is an index into kFramerates, not a rate: 2 gives 60 frames per second.
  SetTargetFramerate(static_cast<float>(std::clamp(eng::Prefs::GetInt("framerate", 2), 0, 3)));
  ToggleFlowers(On("showFlowers", 0));
  ToggleBirds(On("showBirds", 0));
  SetMusicVolume(static_cast<float>(eng::Prefs::GetInt("music", 0)));
  SetSFXVolume(static_cast<float>(eng::Prefs::GetInt("sfx", 0)));
}

// ---- building the rows ------------------------------------------------------------------------

void SettingsManager::SetupUI() {
  // Only a warning, because the builders tolerate a missing row: Place returns null, and the
  // sliders and switches still run their setters with the stored values.
  if (!contentHolder) {
    eng::log::Warn("SettingsManager: no options content; the settings are applied without rows");
  }
  // The sequence of calls is the layout. The cursor starts at -10; the first title takes it to
  // -70, and the two volume sliders to -190. Inserting or moving a call shifts the rows below it
  // and changes which rows are linked for the pad.
  AddTitle("title_sound");
  AddSlider("music", "ui_music", 100, 100, musicLabel, &SettingsManager::SetMusicVolume);
  AddSlider("sfx", "ui_sfx_volume", 100, 100, sfxLabel, &SettingsManager::SetSFXVolume);

  AddTitle("title_gameplay");
  AddSwitch("fast_restart", "speedrunMode", 0, &SettingsManager::ToggleFastRestart);
  AddSwitch("timer", "showTimer", 0, &SettingsManager::ShowTimer);
  AddSwitch("key_help", "keyHelp", 1, &SettingsManager::ToggleKeyHelp);
  AddSwitch("vureze_tips", "vurezeTips", 1, &SettingsManager::ToggleVurezeTips);
  AddSwitch("hide_inputs", "hideInputs", 0, &SettingsManager::ToggleHideInputs);
  AddSwitch("invert_camera", "invertCamera", 0, &SettingsManager::ToggleInvertedCamera);
  // This seventh switch has no partner and leaves the right half empty; the slider after it sees
  // alignLeft false and moves down a row first.
  AddSwitch("fps_counter", "fpscounter", 1, &SettingsManager::ToggleFPSCounter);
  AddSlider("cameraSensitivity", "ui_camera_sensitivity", 1, 2, cameraSensitivityLabel,
            &SettingsManager::ChangeCameraSensitivity);
  AddVehicleControls();

  AddTitle("title_graphics1");
  AddPresets();

  AddTitle("title_graphics2");
  AddSlider("shadows", "ui_shadows", 1, 2, qualityLabel, &SettingsManager::ChangeShadowQuality);
  AddSwitch("flowers", "showFlowers", 1, &SettingsManager::ToggleFlowers);
  AddSwitch("birds", "showBirds", 1, &SettingsManager::ToggleBirds);
  AddSwitch("fish", "showFishes", 1, &SettingsManager::ToggleFishes);
  AddSwitch("fancy_shaders", "shaders", 1, &SettingsManager::ToggleFancyShaders);
  // The returned slider is kept because it ends the list. It is null when the row could not be
  // created, and then no link to the confirm button is made.
  eng::Slider* last = AddSlider("framerate", "ui_framerate", 2, 3, framerateLabel, &SettingsManager::SetTargetFramerate);
  // Down from the last row reaches the confirm button, so a pad can leave the list both ways.
  if (eng::Button* ok = optionsOkButton.get(); ok && last) UINavManager::SetDownNavigation(last, ok);

  // Sizes the content from the final cursor, so the height follows the rows without a constant to
  // maintain. With the present rows the cursor ends at -1090, which gives 1110 units including a
  // margin of 20.
  if (eng::RectTransform* content = contentHolder.get())
    content->SetSizeDelta(eng::Vec2(content->sizeDelta.x, static_cast<float>(std::abs(verticalPos) + 20)));
  if (eng::Object* bubble = helpBubble.get()) bubble->SetActive(false);
}

// Creates a row under the content, pinned to its top edge with a top-centre pivot, so y is the
// row's upper edge and grows more negative downwards. The anchors choose the width: 0 to 1 is the
// full row, 0 to 0.5 the left half. Returns null if there is no content or the template yields
// nothing.
eng::Object* SettingsManager::Place(const std::string& templateName, float y, float anchorMinX, float anchorMaxX) {
  eng::RectTransform* content = contentHolder.get();
  if (!content) return nullptr;
  eng::Object* row = eng::World().Instantiate(templateName, &content->object());
  if (!row) return nullptr;
  if (auto* rect = row->GetComponent<eng::RectTransform>()) {
    rect->SetAnchors(eng::Vec2(anchorMinX, 1), eng::Vec2(anchorMaxX, 1));
    rect->SetPivot(eng::Vec2(0.5f, 1));
    // A width delta of 0 makes the row exactly as wide as its anchor span, while the template's
    // own height is kept.
    rect->SetSizeDelta(eng::Vec2(0, rect->sizeDelta.y));
    rect->SetAnchoredPosition(eng::Vec2(0, y));
  }
  return row;
}

void SettingsManager::AddTitle(const std::string& key) {
  // A title never shares a row with a left switch waiting for its partner.
  if (!alignLeft) verticalPos -= kRowHeight;
  if (eng::Object* row = Place(titleTemplate, static_cast<float>(verticalPos)))
    if (auto* label = row->GetComponentInChildren<TranslateUI>(true)) {
      label->key = key;
      label->UpdateText();
    }
  verticalPos -= kRowHeight;
  alignLeft = true;
}

// Builds a full-width row, restores the stored value and applies it. The label handle must be
// filled before the setter runs, because the setter writes the label's text. The setter runs even
// if no row was made.
eng::Slider* SettingsManager::AddSlider(const std::string& key, const std::string& labelKey, int defaultValue,
                                        int maximum, eng::Handle<eng::Text>& label,
                                        void (SettingsManager::*setter)(float)) {
  // A lone left switch has not advanced the cursor yet, so without this step the slider would be
  // drawn over it.
  if (!alignLeft) verticalPos -= kRowHeight;
  eng::Object* row = Place(sliderTemplate, static_cast<float>(verticalPos));
  verticalPos -= kRowHeight;
  alignLeft = true;
  // Keeps an out-of-range stored value usable: a "shadows" value of 3 with a maximum of 2 becomes
  // 2, and the setter then stores 2.
  const float value = static_cast<float>(std::clamp(eng::Prefs::GetInt(key, defaultValue), 0, maximum));
  eng::Slider* slider = row ? row->GetComponent<eng::Slider>() : nullptr;
  if (row) {
    // The preference key doubles as the object name. UsePreset finds rows by it, so the two must
    // stay equal.
    row->setName(key);
    if (row->childCount() > 2) label = row->child(2)->GetComponent<eng::Text>();
  }
  (void)labelKey;
  if (slider) {
    slider->maxValue = static_cast<float>(maximum);
    // Set before the handler is attached, so the setter runs once below and not twice.
    slider->SetValueWithoutNotify(value);
    slider->onValueChanged.AddListener([this, setter](float v) { (this->*setter)(v); });
    LinkSlider(slider);
  }
  (this->*setter)(value);
  return slider;
}

// A slider spans both columns, so it links to the last selectable of each and then becomes the
// last of both. The next left and right switches will therefore both link up to it.
void SettingsManager::LinkSlider(eng::Selectable* slider) {
  eng::Selectable* left = lastLeftRowSelectable.get();
  eng::Selectable* right = lastRightRowSelectable.get();
  if (!left && !right) {
    // No earlier row exists, so this is the top of the list: up from the confirm button jumps
    // here.
    if (eng::Button* ok = optionsOkButton.get()) UINavManager::SetUpNavigation(ok, slider);
  } else {
    if (left) {
      UINavManager::SetUpNavigation(slider, left);
      UINavManager::SetDownNavigation(left, slider);
    }
    if (right) {
      UINavManager::SetUpNavigation(slider, right);
      UINavManager::SetDownNavigation(right, slider);
    }
  }
  lastLeftRowSelectable = slider;
  lastRightRowSelectable = slider;
}

// Builds half a row; calls alternate between left and right. The name makes the text keys and the
// key is the preference: "flowers" with "showFlowers" gives the texts "ui_flowers" and
// "help_flowers", and a row object called "showFlowers".
eng::Toggle* SettingsManager::AddSwitch(const std::string& name, const std::string& key, int defaultValue,
                                        void (SettingsManager::*setter)(bool)) {
  const bool left = alignLeft;
  eng::Object* row = Place(toggleTemplate, static_cast<float>(verticalPos), left ? 0.0f : 0.5f, left ? 0.5f : 1.0f);
  // Only the right half finishes the row. A left switch leaves the cursor in place so that its
  // partner gets the same y.
  if (!left) verticalPos -= kRowHeight;
  alignLeft = !alignLeft;
  const bool on = On(key, defaultValue);
  eng::Toggle* toggle = row ? row->GetComponent<eng::Toggle>() : nullptr;
  if (row) {
    row->setName(key);
    if (row->childCount() > 1)
      if (auto* label = row->child(1)->GetComponent<TranslateUI>()) {
        label->key = "ui_" + name;
        label->UpdateText();
      }
  }
  if (toggle) {
    // Set silently and before the listeners are attached, so building the screen does not pop up
    // help bubbles.
    toggle->SetIsOnWithoutNotify(on);
    ToggleSwitchUI* look = row->GetComponent<ToggleSwitchUI>();
    const std::string help = "help_" + name;
    toggle->onValueChanged.AddListener([this, setter](bool v) { (this->*setter)(v); });
    toggle->onValueChanged.AddListener([look = eng::Handle<ToggleSwitchUI>(look)](bool) {
      if (ToggleSwitchUI* l = look.get()) l->Clicked();
    });
    toggle->onValueChanged.AddListener([this, help](bool) { ShowHelp(help); });
    // The silent set above raised no change event, so the look is notified once by hand, just as
    // the listener does on later changes.
    if (look) look->Clicked();

    eng::Selectable* lastLeft = lastLeftRowSelectable.get();
    if (left) {
      if (lastLeft) {
        UINavManager::SetUpNavigation(toggle, lastLeft);
        UINavManager::SetDownNavigation(lastLeft, toggle);
      }
      lastLeftRowSelectable = toggle;
    } else {
      if (eng::Selectable* lastRight = lastRightRowSelectable.get()) {
        UINavManager::SetUpNavigation(toggle, lastRight);
        UINavManager::SetDownNavigation(lastRight, toggle);
      }
      // For a right switch, lastLeft is the left partner placed just before it, so the pair is
      // linked sideways as well as to the rows above.
      if (lastLeft) {
        UINavManager::SetLeftNavigation(toggle, lastLeft);
        UINavManager::SetRightNavigation(lastLeft, toggle);
      }
      lastRightRowSelectable = toggle;
    }
  }
  (this->*setter)(on);
  return toggle;
}

// Builds a row of three toggles whose child index is the control type: 0, 1 or 2. It leaves the
// last selectables alone, so the next row is linked to the row above this one.
void SettingsManager::AddVehicleControls() {
  if (!alignLeft) verticalPos -= kRowHeight;
  eng::Object* row = Place(vehicleControls, static_cast<float>(verticalPos));
  verticalPos -= kWideRowHeight;
  alignLeft = true;
  const int type = std::clamp(eng::Prefs::GetInt("vehicleControls", 0), 0, 2);
  if (row) {
    for (int i = 0; i < std::min(3, row->childCount()); ++i)
      if (auto* toggle = row->child(i)->GetComponent<eng::Toggle>()) {
        if (i == type) toggle->SetIsOnWithoutNotify(true);
        // Every state change reports its own index; a switch-over ends with the new one's.
        toggle->onValueChanged.AddListener([this, i](bool) { ChangeVehicleControlType(i); });
      }
  }
  ChangeVehicleControlType(type);
}

// Builds one button per column, the child index being the preset number. Nothing is applied here.
// The rows a preset changes are created later, which works because UsePreset looks them up only
// when clicked.
void SettingsManager::AddPresets() {
  if (!alignLeft) verticalPos -= kRowHeight;
  eng::Object* row = Place(graphicPresets, static_cast<float>(verticalPos));
  verticalPos -= kWideRowHeight;
  alignLeft = true;
  if (!row) return;
  // Both are read before the loop, which overwrites the handles as it goes.
  eng::Selectable* lasts[2] = {lastLeftRowSelectable.get(), lastRightRowSelectable.get()};
  for (int i = 0; i < std::min(2, row->childCount()); ++i) {
    auto* button = row->child(i)->GetComponent<eng::Button>();
    if (!button) continue;
    button->onClick.AddListener([this, i] { UsePreset(i); });
    if (lasts[i]) {
      UINavManager::SetUpNavigation(button, lasts[i]);
      UINavManager::SetDownNavigation(lasts[i], button);
    }
    (i == 0 ? lastLeftRowSelectable : lastRightRowSelectable) = button;
  }
}

// ---- every frame ------------------------------------------------------------------------------

void SettingsManager::Update() {
  // The intro has no option rows, so there is no bubble to hide and no page to cancel.
  if (intro) return;
  // The input that changed a switch also opened its bubble, so the bubble ignores input until more
  // than two frame lengths have passed, about 33 ms at 60 frames per second. Without that wait the
  // same press could hide it at once.
  if (eng::Object* bubble = helpBubble.get(); bubble && bubble->activeSelf() && TWKInput::AnyInput() &&
                                              eng::Time::unscaledTime() - helpShowTime >
                                                  2.0 * eng::Time::unscaledDeltaTime())
    bubble->SetActive(false);
  HandleCancel();
}

void SettingsManager::HandleCancel() {
  // The remapping screen takes its own cancel (it closes itself).
  if (controlMapperOpened) return;
  eng::Button* ok = optionsOkButton.get();
  // The confirm button being active in the hierarchy stands for "the options page is open";
  // otherwise the cancel press belongs to someone else.
  if (!ok || !ok->object().activeInHierarchy() || !TWKInput::PressCancel()) return;
  eng::EventSystem* es = eng::EventSystem::current();
  const eng::Object* selected = es ? es->currentSelectedGameObject() : nullptr;
  if (selected != &ok->object()) {
    // With nothing selected, the comparison also fails, so cancel first moves the selection to the
    // confirm button.
    if (UINavManager* nav = TWKUtils::GetNavManager()) nav->SetSelectedObject(&ok->object(), true);
  } else {
    ok->onClick.Invoke();
  }
}

// ---- setters ----------------------------------------------------------------------------------

void SettingsManager::SetLabel(eng::Handle<eng::Text>& label, const std::string& key, const std::string& value) const {
  if (intro) return;
  if (eng::Text* text = label.get()) text->SetText(LanguageManager::GetText(key) + " : " + value);
}

// The slider works in whole percent: 75 is stored as 75, shown as "75%" and passed on as 0.75.
void SettingsManager::SetMusicVolume(float value) {
  const int n = Nearest(value);
  MusicManager::SetVolumeSetting(static_cast<float>(n) / 100.0f);
  eng::Prefs::SetInt("music", n);
  SetLabel(musicLabel, "ui_music", std::to_string(n) + "%");
}

// The live volume is scaled by temporarySFXVolumeFix, so 100 on the slider gives 0.85. The stored
// number stays unscaled, and RefreshLabels divides the factor out again.
void SettingsManager::SetSFXVolume(float value) {
  const int n = Nearest(value);
  GameManager::sfxVolume = static_cast<float>(n) / 100.0f * temporarySFXVolumeFix;
  eng::Prefs::SetInt("sfx", n);
  SetLabel(sfxLabel, "ui_sfx_volume", std::to_string(n) + "%");
}

void SettingsManager::ToggleFastRestart(bool on) {
  // A speedrun save holds the live flag off, while the line below still stores the player's choice
  // for other saves.
  GameManager::fastRestart = on && !SaveManager::speedrunSave;
  eng::Prefs::SetInt("speedrunMode", on ? 1 : 0);
}

void SettingsManager::ShowTimer(bool on) {
  if (TimerManager* timer = TimerManager::instance.get()) timer->ShowTimer(on);
  eng::Prefs::SetInt("showTimer", on ? 1 : 0);
}

// The preference is written even if the scene has no key helper, so the choice applies in the next
// scene that has one.
void SettingsManager::ToggleKeyHelp(bool on) {
  if (eng::Object* o = eng::World().Find(paths::kKeyHelper))
    if (auto* helper = o->GetComponent<KeyHelper>()) helper->activateHelp = on;
  eng::Prefs::SetInt("keyHelp", on ? 1 : 0);
}

void SettingsManager::ToggleVurezeTips(bool on) {
  VurezeTipTrigger::activated = on;
  eng::Prefs::SetInt("vurezeTips", on ? 1 : 0);
}

void SettingsManager::ToggleHideInputs(bool on) {
  if (GameManager* gm = GameManager::instance.get()) gm->ToggleHideInputs(on);
  eng::Prefs::SetInt("hideInputs", on ? 1 : 0);
}

void SettingsManager::ToggleInvertedCamera(bool on) {
  CameraController::invertCamera = on;
  eng::Prefs::SetInt("invertCamera", on ? 1 : 0);
}

eng::Object* SettingsManager::GameManagerObject() const {
  GameManager* gm = GameManager::instance.get();
  return gm ? &gm->object() : nullptr;
}

void SettingsManager::ToggleFPSCounter(bool on) {
  // Off slides the counter 100 units down instead of deactivating it.
  if (eng::Object* fps = object().Find("Canvas/Player UI/FPS"))
    if (auto* rect = fps->GetComponent<eng::RectTransform>()) rect->SetAnchoredPosition(eng::Vec2(0, on ? 0.0f : -100.0f));
  eng::Prefs::SetInt("fpscounter", on ? 1 : 0);
}

// The stored value is an index: 0, 1 and 2 select sensitivities of 0.5, 1 and 2. The clamp keeps
// the array access in range, and the label reuses the quality texts, such as "ui_quality1".
void SettingsManager::ChangeCameraSensitivity(float value) {
  const int n = std::clamp(Nearest(value), 0, 2);
  CameraController::cameraDragSensitivity = kCameraSensitivities[n];
  eng::Prefs::SetInt("cameraSensitivity", n);
  // Also refreshed in the intro, which has no label to refresh.
  if (eng::Text* text = cameraSensitivityLabel.get())
    text->SetText(LanguageManager::GetText("ui_camera_sensitivity") + " : " +
                  LanguageManager::GetText("ui_quality" + std::to_string(n)));
}

// Type 0 puts both input pads at their base position, 1 swaps their sides and 2 turns on gyro
// steering without moving them.
void SettingsManager::ChangeVehicleControlType(int type) {
  eng::Object* gm = GameManagerObject();
  if (!gm) return;
  eng::Object* vertical = gm->Find("Canvas/Player UI/Vehicle Inputs/Vertical");
  eng::Object* horizontal = gm->Find("Canvas/Player UI/Vehicle Inputs/Horizontal");
  auto place = [](eng::Object* o, float x) {
    if (auto* rect = o ? o->GetComponent<eng::RectTransform>() : nullptr) rect->SetAnchoredPosition(eng::Vec2(x, 0));
  };
  if (type == 0) {
    place(vertical, 0);
    place(horizontal, 0);
  } else if (type == 1) {
    // The two pads change sides.
    place(vertical, 840);
    place(horizontal, -840);
  }
  VehicleController::gyroControls = type == 2;
  eng::Prefs::SetInt("vehicleControls", type);
}

void SettingsManager::ChangeShadowQuality(float quality) {
  // Caps the range at 2, so the 3 that the intro's clamp lets through is treated and stored as 2.
  const float q = std::min(quality, 2.0f);
  eng::Light* sun = nullptr;
  if (eng::RenderSystem* rs = eng::RenderSystem::Get()) sun = rs->Sun();
  if (!sun) sun = eng::RenderSettings::Get().sun.get();
  // The scene that runs, not the last gameplay scene: the title and the intro have their own.
  const std::string& scene = eng::World().sceneName();
  // In these three scenes the sun casts no shadows whatever the setting, and the global shadow
  // settings are left alone. The chosen quality is still stored below, so other scenes honour it.
  if (scene == scenes::kLevel4 || scene == scenes::kArcade || scene == scenes::kHive) {
    if (sun) sun->shadows = eng::LightShadows::None;
  } else if (q >= 2) {
    if (sun) sun->shadows = eng::LightShadows::Soft;
    eng::QualitySettings::shadows = eng::ShadowQuality::All;
    eng::QualitySettings::shadowResolution = eng::ShadowResolution::VeryHigh;
    eng::QualitySettings::shadowDistance = 40;
  } else if (q >= 1) {
    if (sun) sun->shadows = eng::LightShadows::Hard;
    eng::QualitySettings::shadows = eng::ShadowQuality::HardOnly;
    eng::QualitySettings::shadowResolution = eng::ShadowResolution::Low;
    eng::QualitySettings::shadowDistance = 20;
  } else {
    // Disabling shadows globally is enough here; the sun's own mode is left as it was and is set
    // again when a higher quality is chosen.
    eng::QualitySettings::shadows = eng::ShadowQuality::Disable;
  }
  // Truncates where the branches above compare with >=, so both agree: 1.5 takes the hard-shadow
  // branch and is stored as 1.
  const int stored = static_cast<int>(q);
  eng::Prefs::SetInt("shadows", stored);
  SetLabel(qualityLabel, "ui_shadows", LanguageManager::GetText("ui_quality" + std::to_string(stored)));
}

void SettingsManager::ToggleFlowers(bool on) {
  ShowAll(flowers, on);
  ToggleTerrainDetail(on);
  eng::Prefs::SetInt("showFlowers", on ? 1 : 0);
}

void SettingsManager::ToggleTerrainDetail(bool on) {
  // The terrain's trees and foliage are its children; its ground is the object itself.
  if (eng::Object* terrain = eng::World().Find("Terrain"))
    for (int i = 0; i < terrain->childCount(); ++i) terrain->child(i)->SetActive(on);
}

void SettingsManager::ToggleBirds(bool on) {
  ShowAll(birds, on);
  eng::Prefs::SetInt("showBirds", on ? 1 : 0);
}

void SettingsManager::ToggleFishes(bool on) {
  if (eng::Object* f = fishes.get()) f->SetActive(on);
  eng::Prefs::SetInt("showFishes", on ? 1 : 0);
}

// Stores nothing itself; ToggleFancyShaders drives it and keeps the state under "shaders".
void SettingsManager::ToggleHD_FX(bool on) { ShowAll(hdObjects, on); }

// Swaps materials pair by pair on the renderers present now. A renderer whose material is in
// neither list is left alone, and one already using the wanted set does not match, so repeating a
// call changes nothing.
void SettingsManager::ToggleFancyShaders(bool on) {
  // Entries beyond the shorter list have no partner and are ignored, which keeps both index
  // accesses in range.
  const std::size_t pairs = std::min(fancyMaterials.size(), fastMaterials.size());
  if (pairs > 0)
    for (eng::MeshRenderer* r : eng::World().FindObjectsOfType<eng::MeshRenderer>(true)) {
      const eng::MaterialRef current = r->sharedMaterial();
      for (std::size_t j = 0; j < pairs; ++j) {
        const eng::MaterialRef& from = on ? fastMaterials[j] : fancyMaterials[j];
        const eng::MaterialRef& to = on ? fancyMaterials[j] : fastMaterials[j];
        if (current && current == from) {
          r->setSharedMaterial(to);
          // The first matching pair wins, so a material listed twice is replaced by its earliest
          // partner.
          break;
        }
      }
    }
  ToggleHD_FX(on);
  eng::Prefs::SetInt("shaders", on ? 1 : 0);
}

void SettingsManager::SetTargetFramerate(float value) {
  // Clamping before rounding keeps the index within the four entries of kFramerates: 2.6 becomes
  // 3, which is 120.
  const int n = Nearest(std::clamp(value, 0.0f, 3.0f));
  targetFramerate = kFramerates[n];
  eng::Screen::SetTargetFrameRate(targetFramerate);
  eng::Prefs::SetInt("framerate", n);
  SetLabel(framerateLabel, "ui_framerate", std::to_string(targetFramerate) + " FPS");
}

// ---- presets, help, language, remapping -------------------------------------------------------

void SettingsManager::UsePreset(int preset) {
  eng::RectTransform* content = contentHolder.get();
  if (content) {
    eng::Object& rows = content->object();
    for (const char* key : {"showFlowers", "showBirds", "showFishes", "shaders"})
      if (eng::Object* row = rows.Find(key))
        if (auto* toggle = row->GetComponent<eng::Toggle>()) toggle->SetIsOn(preset == 0);
    if (eng::Object* row = rows.Find("shadows"))
      if (auto* slider = row->GetComponent<eng::Slider>()) slider->SetValue(preset == 0 ? 2.0f : 0.0f);
  }
  // The switches showed their help while they changed; a preset leaves none up.
  if (eng::Object* bubble = helpBubble.get()) bubble->SetActive(false);
}

// Shows one shared bubble with the given text beside the current selection. A new call reuses the
// bubble, so it replaces the previous help.
void SettingsManager::ShowHelp(const std::string& key) {
  eng::Object* bubble = helpBubble.get();
  if (!bubble) return;
  bubble->SetActive(true);
  if (bubble->childCount() > 0)
    if (auto* label = bubble->child(0)->GetComponent<TranslateUI>()) {
      label->key = key;
      label->UpdateText();
    }
  UINavManager* nav = TWKUtils::GetNavManager();
  auto* rect = bubble->GetComponent<eng::RectTransform>();
  eng::Object* parent = bubble->parent();
  auto* parentRect = parent ? parent->GetComponent<eng::RectTransform>() : nullptr;
  eng::Vec3 local(0.0f);
  // The selection's centre (or the pointer) in screen pixels, as the bubble's anchored position.
  if (nav && rect && parentRect && eng::ScreenPointToLocalPoint(parent->transform(), nav->GetSelectionPosition(), local)) {
    const eng::Rect area = parentRect->rect();
    // An anchored position is measured from the anchor, not from the parent's origin. For a parent
    // area from (-400, -300) to (400, 300) and an anchor of (0.5, 1), the anchor lies at (0, 300),
    // so a local point (100, 50) becomes (100, -250). Only anchorMin is read, which suits a bubble
    // whose two anchors coincide.
    const eng::Vec2 anchor = area.Min() + (area.Max() - area.Min()) * rect->anchorMin;
    rect->SetAnchoredPosition(eng::Vec2(local.x, local.y) - anchor);
  }
  // Restarts the wait that Update checks; both must use unscaled time to be comparable.
  helpShowTime = static_cast<float>(eng::Time::unscaledTime());
}

// The language must change first, because the rest re-reads its texts. RefreshLabels is needed as
// well, since the slider labels join a translated name and a value and are written by SetLabel,
// not by TranslateUI.
void SettingsManager::SetLanguage(LanguageManager::Language language) {
  LanguageManager::SetLanguage(language);
  for (TranslateUI* label : eng::World().FindObjectsOfType<TranslateUI>(true)) label->UpdateText();
  RefreshLabels();
  if (eng::Object* menu = eng::World().Find("Menu Manager"))
    if (auto* controller = menu->GetComponent<MainMenuController>()) controller->UpdateSaveNames();
}

// Rebuilds the slider labels without running the setters, so nothing is applied or stored again.
// Values come from the preferences or from the live state.
void SettingsManager::RefreshLabels() {
  if (!musicLabel && !sfxLabel && !qualityLabel && !framerateLabel && !cameraSensitivityLabel) return;
  SetLabel(qualityLabel, "ui_shadows", LanguageManager::GetText("ui_quality" + std::to_string(eng::Prefs::GetInt("shadows", 0))));
  SetLabel(cameraSensitivityLabel, "ui_camera_sensitivity",
           LanguageManager::GetText("ui_quality" + std::to_string(eng::Prefs::GetInt("cameraSensitivity", 0))));
  SetLabel(framerateLabel, "ui_framerate", std::to_string(eng::Screen::targetFrameRate()) + " FPS");
  SetLabel(musicLabel, "ui_music", std::to_string(Nearest(MusicManager::volumeSetting * 100)) + "%");
  // Reverses the scaling in SetSFXVolume: 50 is live as 0.425, and 42.5 / 0.85 gives 50 again.
  // Rounding absorbs the float error.
  SetLabel(sfxLabel, "ui_sfx_volume", std::to_string(Nearest(GameManager::sfxVolume * 100 / temporarySFXVolumeFix)) + "%");
}

// Opens or closes the remapping screen and adjusts what surrounds it. With a game manager that is
// the player UI and the pause menu; without one it is the title menu with its logo and save slots.
void SettingsManager::ShowControlMapper(bool show) {
  // Must be set before Close below. Closing can call the onClose listener, which would call this
  // method again if the flag were still true.
  controlMapperOpened = show;
  GameManager* gm = GameManager::instance.get();
  if (gm) gm->TogglePlayerUI(!show);
  if (!gm) {
    if (MainMenuController* menu = MainMenuController::Instance()) {
      menu->ShowOptions(false);
      if (eng::Object* logo = object().Find("Logo")) logo->SetActive(!show);
      if (eng::Object* slots = object().Find("Save Menu")) slots->SetActive(!show);
    }
  }
  eng::ControlMapper* mapper = controlMapper.get();
  if (show) {
    if (mapper) mapper->Open();
    return;
  }
  if (gm)
    if (PauseMenuManager* pause = gm->pauseMenu.get()) pause->ShowOptions(true);
  // When the screen closed itself, this call came from its onClose listener, so it is closed here
  // only if it still reports being open.
  if (mapper && mapper->isOpen()) mapper->Close();
  if (!gm)
    if (MainMenuController* menu = MainMenuController::Instance()) menu->ShowOptions(false);
}
