/*
 * Runs the title scene: first-run setup, the intro, the three save slots, the options page and the
 * games service buttons. Start picks either onboarding or the start screen; from the latter, a
 * button press in Update starts the intro animation and shows the slots. SelectSave makes a slot
 * current and opens its dialog, and StartSave and DeleteSave then act on whichever slot is
 * current, so the slot must be set before they run. Sign-in results come back through the feedback
 * methods, which recolour and relabel the login buttons.
 */
#include "game/ui/main_menu_controller.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/platform/prefs.h"
#include "engine/platform/system.h"
#include "engine/render/components.h"
#include "engine/ui/graphic.h"
#include "game/cinematics/cinematic_trigger.h"
#include "game/core/ads_manager.h"
#include "game/core/game_manager.h"
#include "game/core/games_service_manager.h"
#include "game/core/health_manager.h"
#include "game/core/level_loader.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/core/settings_manager.h"
#include "game/core/timer_manager.h"
#include "game/core/twk_input.h"
#include "game/core/twk_utils.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "game/progression/hub_manager.h"
#include "game/ui/language_button.h"
#include "game/ui/translate_ui.h"

#include <algorithm>
#include <cmath>

TWK_COMPONENT(MainMenuController) {
  t.field("canvas", &MainMenuController::canvas);
  t.field("saveMenu", &MainMenuController::saveMenu);
  t.field("startMenu", &MainMenuController::startMenu);
  t.field("onboardingMenu", &MainMenuController::onboardingMenu);
  t.field("languageMenu", &MainMenuController::languageMenu);
  t.field("loadDialog", &MainMenuController::loadDialog);
  t.field("logo", &MainMenuController::logo);
  t.field("options", &MainMenuController::options);
  t.field("cameraStart", &MainMenuController::cameraStart);
  t.field("cameraEnd", &MainMenuController::cameraEnd);
  t.field("loginButtons", &MainMenuController::loginButtons);
  t.field("cloudButton", &MainMenuController::cloudButton);
  t.field("saveButton", &MainMenuController::saveButton);
  t.field("gamesServiceLoadingScreen", &MainMenuController::gamesServiceLoadingScreen);
  t.field("gamesServiceWindow", &MainMenuController::gamesServiceWindow);
  t.field("soundPrefab", &MainMenuController::soundPrefab);
  t.field("levelLoaderPrefab", &MainMenuController::levelLoaderPrefab);
  t.field("adsManagerPrefab", &MainMenuController::adsManagerPrefab);
  t.field("_navManager", &MainMenuController::_navManager);
  t.field("debugEnabled", &MainMenuController::debugEnabled);
  t.field("debugDisplay", &MainMenuController::debugDisplay);
  t.state("_canEndIntro", &MainMenuController::_canEndIntro);
  t.state("_isDoingOnboarding", &MainMenuController::_isDoingOnboarding);
  t.state("_isGamesServiceLoading", &MainMenuController::_isGamesServiceLoading);
  t.method("SelectSave", &MainMenuController::SelectSave);
  t.method("StartSave", &MainMenuController::StartSave);
  t.method("ShowDeleteDialog", &MainMenuController::ShowDeleteDialog);
  t.method("DeleteSave", &MainMenuController::DeleteSave);
  t.method("CloseLoadWindow", &MainMenuController::CloseLoadWindow);
  t.method("FinishSetup", &MainMenuController::FinishSetup);
  t.method("OpenLanguageSelection", &MainMenuController::OpenLanguageSelection);
  t.method("ShowOptions", &MainMenuController::ShowOptions);
  t.method("PlayCredits", &MainMenuController::PlayCredits);
  t.method("GamesServiceLogin", &MainMenuController::GamesServiceLogin);
  t.method("GamesServiceShowCloudSaves", &MainMenuController::GamesServiceShowCloudSaves);
  t.method("GamesServiceSaveToCloud", &MainMenuController::GamesServiceSaveToCloud);
  t.method("GamesServiceShowAchievements", &MainMenuController::GamesServiceShowAchievements);
  t.method("ShowGamesServiceWindow", &MainMenuController::ShowGamesServiceWindow);
}

namespace {

// Indexed by slot number, so an index must stay within 0 to 2.
constexpr const char* kSlotLetters[] = {"A", "B", "C"};

// Accepts an unset handle, so a scene may leave out any of these menus.
void SetActive(const eng::Handle<eng::Object>& o, bool active) {
  if (eng::Object* obj = o.get()) obj->SetActive(active);
}

}  // namespace

// ---- creation and frames ----------------------------------------------------------------------

void MainMenuController::AwakeAfterSingleton() {
  GameManager::InitGame();
  TimerManager::speedrunTimer = 0;
  TimerManager::speedrunFinished = false;
  // Silent from the first moment; SoundFadeIn, begun in Start, brings the volume up.
  eng::Audio::setMasterVolume(0);
  // A nav manager set on the field wins; otherwise one on the same object is used.
  if (!_navManager) _navManager = GetComponent<UINavManager>();
  // The options page is shared with the pause menu; its confirm button returns to the slots.
  if (eng::Object* page = options.get())
    if (eng::Object* ok = page->Find("Ok"))
      if (auto* button = ok->GetComponent<eng::Button>()) button->onClick.AddListener([this] { ShowOptions(false); });
  // A speedrun slot lives only for its run: empty it in memory (the mark keeps it off the disk).
  if (SaveManager::speedrunSave) SaveManager::DeleteSave();
  // Cleared only after the wipe above, since DeleteSave relies on the mark to leave the disk
  // alone.
  SaveManager::speedrunSave = false;
  if (!AdsManager::instance && !adsManagerPrefab.empty()) eng::World().Instantiate(adsManagerPrefab);
  if (eng::Text* debug = debugDisplay.get()) debug->object().SetActive(debugEnabled);
}

void MainMenuController::Start() {
  if (eng::Object* c = canvas.get()) _canvasGroup = c->GetComponent<eng::CanvasGroup>();
  // Puts the camera at the start pose so that IntroAnimation has a way to travel to cameraEnd.
  if (eng::Camera* cam = eng::Camera::main(); cam && cameraStart)
    cam->transform().SetPositionAndRotation(cameraStart->transform().position(), cameraStart->transform().rotation());

  UpdateSaveNames();
  // A missing "started" value reads as 0 and means a first run. FinishSetup writes 1, so later
  // visits go to the start screen.
  _isDoingOnboarding = eng::Prefs::GetInt("started", 0) == 0;

  SetActive(saveMenu, false);
  SetActive(languageMenu, false);
  if (logo) logo->object().SetActive(!_isDoingOnboarding);
  SetActive(startMenu, !_isDoingOnboarding);
  SetActive(onboardingMenu, _isDoingOnboarding);

  if (_isDoingOnboarding) {
    const auto language = LanguageManager::GetFromDeviceLanguage(eng::System::SystemLanguage());
    // This points the onboarding language button at the device's language before that language is
    // applied. The version text it writes is still in the old language; the UpdateVersionText call
    // further down writes it again in the new one.
    OnLanguageChanged(language);
    if (SettingsManager* settings = SettingsManager::Instance())
      settings->SetLanguage(language);
    else
      LanguageManager::SetLanguage(language);
    EnableCanvasInteraction(false);
    TWKUtils::Invoke(this, [this] { EnableCanvasInteraction(true); }, 0.5f);
  } else {
    // Presses are ignored until this delay has passed, so a button still held from before does not
    // skip the start screen at once. Onboarding does not schedule it, as there is no start screen
    // to leave.
    TWKUtils::Invoke(this, [this] { _canEndIntro = true; }, kIntroArmDelay);
  }

  StartRoutine(SoundFadeIn());
  UpdateBears();
  UpdateVersionText();

  if (GamesServiceManager* games = GamesServiceManager::instance.get()) games->SignIn();
  // A loader is created only if none has been set up yet and a prefab is given.
  if (!LevelLoader::isInit && !LevelLoader::instance && !levelLoaderPrefab.empty())
    eng::World().Instantiate(levelLoaderPrefab);
}

void MainMenuController::Update() {
  // The slots appear on the press itself while the logo and camera are still moving.
  // IntroAnimation clears _canEndIntro, so later presses do not start it again.
  if (_canEndIntro && TWKInput::AnyButton()) {
    StartRoutine(IntroAnimation());
    SetActive(saveMenu, true);
    SetActive(startMenu, false);
    if (UINavManager* nav = GetNavManager(); nav && SlotButton(0)) nav->SetSelectedObject(SlotButton(0), 0.2f);
  }
  // Cancel counts only while the dialog is really on view; elsewhere in the menu it does nothing
  // here.
  if (loadDialog && loadDialog->activeInHierarchy() && TWKInput::PressCancel()) CloseLoadWindow();

  if (_isGamesServiceLoading && gamesServiceLoadingScreen) {
    const float dt = eng::Time::deltaTime();
    eng::Object* spinner = gamesServiceLoadingScreen.get();
    // The first two children turn in opposite directions at different speeds. Multiplying by dt
    // keeps the speeds the same at any frame rate.
    if (spinner->childCount() > 0) spinner->child(0)->transform().Rotate(eng::Vec3(0, 0, 200 * dt));
    if (spinner->childCount() > 1) spinner->child(1)->transform().Rotate(eng::Vec3(0, 0, -150 * dt));
  }
}

void MainMenuController::EnableCanvasInteraction(bool enable) {
  if (eng::CanvasGroup* group = _canvasGroup.get()) group->interactable = true;
  if (!enable) return;
  if (eng::Object* onboarding = onboardingMenu.get(); onboarding && onboarding->childCount() > 1)
    Select(onboarding->child(1));
}

eng::Routine MainMenuController::IntroAnimation() {
  // Clearing the flag as the first step makes this run once: a second start finds it false and
  // ends here.
  if (!_canEndIntro) co_return;
  _canEndIntro = false;
  eng::RectTransform* rect = logo.get();
  if (rect) {
    // The clip player is stopped and disabled first, otherwise it could go on animating the logo
    // against the loop below. Colour and scale are then reset, as the clip may have stopped at any
    // point.
    if (auto* clip = rect->object().GetComponent<eng::ClipPlayer>()) {
      clip->Stop();
      clip->setEnabled(false);
    }
    if (auto* image = rect->object().GetComponent<eng::UIImage>()) image->color = eng::Color(1, 1, 1, 1);
    rect->transform().setLocalScale(eng::Vec3(1));
  }
  eng::Camera* cam = eng::Camera::main();
  eng::Object* end = cameraEnd.get();
  const double until = eng::Time::time() + 2.5;
  while (eng::Time::time() < until) {
    // Each frame covers a share of what is left, about 6 percent at 60 frames a second, so the
    // motion starts fast and slows down. The clamp keeps a long frame from going past the goal.
    const float t = std::clamp(eng::Time::deltaTime() * 3.5f, 0.0f, 1.0f);
    // The handle is read again each frame because the logo may be destroyed while the routine
    // waits.
    if ((rect = logo.get())) {
      rect->SetAnchoredPosition(glm::mix(rect->anchoredPosition, eng::Vec2(0.0f), t));
      eng::Vec3 s = rect->transform().localScale();
      s.x += (0.35f - s.x) * t;
      s.y += (0.35f - s.y) * t;
      rect->transform().setLocalScale(s);
    }
    if (cam && (end = cameraEnd.get())) {
      eng::Transform& ct = cam->transform();
      ct.SetPositionAndRotation(glm::mix(ct.position(), end->transform().position(), t),
                                glm::slerp(ct.rotation(), end->transform().rotation(), t));
    }
    co_await eng::NextFrame();
  }
  // The easing only comes close to its goal, so the last step sets the exact end values for the
  // logo and, below, the camera.
  if ((rect = logo.get())) {
    rect->SetAnchoredPosition(eng::Vec2(0.0f));
    rect->transform().setLocalScale(eng::Vec3(0.35f, 0.35f, 1));
  }
  if (cam && (end = cameraEnd.get()))
    cam->transform().SetPositionAndRotation(end->transform().position(), end->transform().rotation());
}

eng::Routine MainMenuController::SoundFadeIn() {
  eng::Audio::setMasterVolume(0.2f);
  // The volume follows the time since the scene loaded: about 0.29 at 0 seconds and 0.9 at about 2
  // seconds, where the loop ends and the volume is set to 1. StartSave sets it to 1 itself, which
  // also ends this loop at its next check.
  while (eng::Audio::masterVolume() < 0.9f) {
    const double s = eng::Time::timeSinceLevelLoad();
    eng::Audio::setMasterVolume(static_cast<float>(std::pow(s * 0.3 + 0.2, 1.5) + 0.2));
    co_await eng::NextFrame();
  }
  eng::Audio::setMasterVolume(1);
}

// ---- slots ------------------------------------------------------------------------------------

eng::Object* MainMenuController::SlotButton(int id) const {
  // The slot buttons are the save menu's first children, in slot order. A missing menu or an id
  // out of range gives null.
  eng::Object* menu = saveMenu.get();
  return menu && id >= 0 && id < menu->childCount() ? menu->child(id) : nullptr;
}

eng::Object* MainMenuController::InDialog(const char* path) const {
  eng::Object* dialog = loadDialog.get();
  return dialog ? dialog->Find(path) : nullptr;
}

void MainMenuController::Select(eng::Object* target, bool remember) {
  if (UINavManager* nav = GetNavManager()) nav->SetSelectedObject(target, remember);
}

void MainMenuController::UpdateSaveNames() {
  const std::string save = LanguageManager::GetText("ui_save");
  for (int i = 0; i < 3; ++i) {
    eng::Object* button = SlotButton(i);
    // A slot button's first child is its label; the stars that ShowStar colours come after it.
    if (!button || button->childCount() == 0) continue;
    if (auto* label = button->child(0)->GetComponent<eng::Text>()) label->SetText(save + " " + kSlotLetters[i]);
  }
}

// Slots are read by making each one current in turn, and slot 0 is left current at the end. A
// caller that needs another slot must set it again afterwards, as DeleteSave does.
void MainMenuController::UpdateBears() {
  if (!SaveManager::save) return;
  const int bearCount = static_cast<int>(HubManager::bearsData.size());
  eng::Object* bears = eng::World().FindPath("Bears");
  for (int i = 0; i < 3; ++i) {
    SaveManager::SetCurrentSave(i);
    const SaveGame& slot = SaveManager::GetCurrentSave();
    if (bears && i < bears->childCount())
      if (auto* cosmetics = bears->child(i)->GetComponentInChildren<BearCosmetics>(true)) cosmetics->SetupPlayer(slot);
    // The three stars stand for the final boss beaten, all bears saved and all bears gold. The
    // last two need the count to equal the number of bears in HubManager.
    ShowStar(i, 0, slot.finalBoss);
    ShowStar(i, 1, slot.GetSavedBearsCount() == bearCount);
    ShowStar(i, 2, slot.GetGoldBearsCount() == bearCount);
  }
  SaveManager::SetCurrentSave(0);
}

void MainMenuController::ShowStar(int slot, int star, bool earned) {
  eng::Object* button = SlotButton(slot);
  // Child 0 is the label, so star 0 is child 1 and star 2 is child 3. Buttons with fewer children
  // just show fewer stars.
  if (!button || star + 1 >= button->childCount()) return;
  // Only the alpha changes, so an unearned star keeps its place on the button.
  if (auto* image = button->child(star + 1)->GetComponent<eng::UIImage>())
    image->color = eng::Color(1, 1, 1, earned ? 1.0f : kUnearnedStarAlpha);
}

void MainMenuController::UpdateVersionText() {
  eng::Object* version = eng::World().Find("Version");
  if (!version) return;
  if (auto* label = version->GetComponent<eng::Text>()) {
    std::string text = LanguageManager::GetText("ui_version");
    // The version replaces the three characters "{0}" in the translated text: "v{0}" with 1.2
    // becomes "v1.2". A text without the mark is shown unchanged.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, eng::System::AppVersion());
    label->SetText(text);
  }
}

std::string MainMenuController::SlotSummary(int id, const SaveGame& slot) {
  // The clamp keeps the letter lookup inside the table for any id.
  std::string out = LanguageManager::GetText("ui_save") + " " + kSlotLetters[std::clamp(id, 0, 2)];
  // An empty slot has no progress to list, so the summary stops after two lines. A used one goes
  // on with lines such as "5/12", the count found over the size of the slot's own list.
  if (slot.emptySave) return out + "\n" + LanguageManager::GetText("ui_empty");
  out += "\n" + std::to_string(slot.GetSavedBearsCount()) + "/" + std::to_string(slot.savedBears.size()) + " " +
         LanguageManager::GetText("ui_bears_saved");
  out += "\n" + std::to_string(slot.GetStickerCount()) + "/" + std::to_string(slot.stickers.size()) + " " +
         LanguageManager::GetText("ui_stickers_found");
  out += "\n" + std::to_string(slot.coins) + " " + LanguageManager::GetText("ui_coins");
  return out;
}

// Only makes the slot current and opens the dialog; nothing is loaded until StartSave.
void MainMenuController::SelectSave(int id) {
  SaveManager::SetCurrentSave(id);
  const bool empty = SaveManager::GetCurrentSave().emptySave;
  if (eng::Object* dialog = loadDialog.get()) {
    // The dialog's second child is shown only for an empty slot.
    if (dialog->childCount() > 1) dialog->child(1)->SetActive(empty);
    if (dialog->childCount() > 0 && dialog->child(0)->childCount() > 0)
      if (auto* label = dialog->child(0)->child(0)->GetComponent<eng::Text>()) label->SetText(SlotSummary(id, SaveManager::GetCurrentSave()));
    dialog->SetActive(true);
    Select(InDialog("Window/Load"));
  }
  // These are shared by the whole process, so what an earlier slot left there would carry over
  // into this one.
  HubManager::respawnPoint.clear();
  CinematicTrigger::alreadyPlayed.clear();
}

void MainMenuController::StartSave() {
  // Ignores a second press during loading. Without this, a press repeated on a new slot would find
  // emptySave already false and ask for the hub instead of the intro.
  if (LevelLoader::isLoading) return;
  eng::Audio::setMasterVolume(1);
  SaveGame& slot = SaveManager::GetCurrentSave();
  // A used slot goes straight to the hub and is played as a normal save, whatever the speedrun
  // toggle says. Only an empty slot reads the toggle and gets the intro.
  if (!slot.emptySave) {
    SaveManager::speedrunSave = false;
    HealthManager::doubleLife = true;
    LevelLoader::LoadLevel(scenes::kHub);
    return;
  }
  slot.emptySave = false;
  bool speedrun = false;
  // The toggle is looked up by name in the scene; if it is not found, the slot starts as a normal
  // one.
  if (eng::Object* toggle = eng::World().Find("Speedrun Save"))
    if (auto* t = toggle->GetComponent<eng::Toggle>()) speedrun = t->isOn;
  SaveManager::speedrunSave = speedrun;
  // Six hearts belong to every normal slot; set on every start, so a normal slot started after
  // a speedrun in the same process gets them back.
  HealthManager::doubleLife = !speedrun;
  if (speedrun) SaveManager::CopySkin();
  LevelLoader::LoadLevel(scenes::kIntro);
}

void MainMenuController::ShowDeleteDialog(bool show) {
  eng::Object* del = InDialog("Delete Dialog");
  if (del) del->SetActive(show);
  // Selects a cancel button both ways, so that a repeated press does not confirm a deletion.
  // Passing false for remember keeps these moves out of the history that CloseLoadWindow steps
  // back through.
  Select(InDialog(show ? "Delete Dialog/Window/Cancel" : "Window/Cancel"), false);
}

void MainMenuController::DeleteSave() {
  SaveManager::DeleteSave();
  // Kept because UpdateBears ends with slot 0 current: after deleting slot 2, the restore below
  // makes 2 current again.
  const int current = SaveManager::currentGame;
  // The deleted slot's bear and stars must not keep showing its old progress.
  UpdateBears();
  SaveManager::SetCurrentSave(current);
  ShowDeleteDialog(false);
  CloseLoadWindow();
}

void MainMenuController::CloseLoadWindow() {
  // Hides the delete dialog as well, so it is not still open when the window is next shown for
  // another slot.
  ShowDeleteDialog(false);
  SetActive(loadDialog, false);
  if (UINavManager* nav = GetNavManager()) nav->GoBackToPreviousSelection();
}

// ---- onboarding -------------------------------------------------------------------------------

void MainMenuController::FinishSetup() {
  // Written before StartSave, which leaves the scene. StartSave uses the current slot, and
  // UpdateBears left that at 0 if save data was there, so a first run normally begins in slot A.
  eng::Prefs::SetInt("started", 1);
  StartSave();
}

void MainMenuController::OpenLanguageSelection() {
  SetActive(onboardingMenu, false);
  SetActive(languageMenu, true);
  // The selection moves to the first language, because the onboarding menu that held it has just
  // been hidden.
  if (eng::Object* menu = languageMenu.get())
    if (eng::Object* buttons = menu->Find("Buttons"); buttons && buttons->childCount() > 0) Select(buttons->child(0));
}

void MainMenuController::OnLanguageChanged(LanguageManager::Language language) {
  // In onboarding this also closes the language list and returns to the setup page, whose first
  // child is the language button and whose second takes the selection. Later on, only the slot
  // names need new text. The language itself is applied by the caller.
  if (_isDoingOnboarding) {
    SetActive(languageMenu, false);
    SetActive(onboardingMenu, true);
    if (eng::Object* c = canvas.get())
      if (eng::Object* onboarding = c->Find("Onboarding"); onboarding && onboarding->childCount() > 1)
        Select(onboarding->child(1));
    if (eng::Object* onboarding = onboardingMenu.get(); onboarding && onboarding->childCount() > 0)
      if (auto* button = onboarding->child(0)->GetComponent<LanguageButton>()) {
        button->language = language;
        button->UpdateButton();
      }
  } else {
    UpdateSaveNames();
  }
  UpdateVersionText();
}

// ---- menus ------------------------------------------------------------------------------------

void MainMenuController::ShowOptions(bool show) {
  // The options page and the slots take each other's place, and the selection follows to the one
  // shown. The page's "Ok" button, wired in AwakeAfterSingleton, calls this with false.
  SetActive(options, show);
  SetActive(saveMenu, !show);
  if (show) {
    if (eng::Object* o = options.get()) Select(o->Find("Ok"));
  } else {
    Select(SlotButton(0));
  }
}

void MainMenuController::PlayCredits() { LevelLoader::LoadLevel(scenes::kCredits); }

// ---- games service ----------------------------------------------------------------------------

void MainMenuController::GamesServiceLogin() {
  // The service buttons log their action first, so the log shows a press even when there is no
  // service instance to handle it.
  DebugOnScreen("Games service: sign in");
  if (GamesServiceManager* games = GamesServiceManager::instance.get()) games->TryLogin();
}

void MainMenuController::GamesServiceShowCloudSaves() {
  DebugOnScreen("Games service: cloud saves");
  if (GamesServiceManager* games = GamesServiceManager::instance.get()) games->ShowSaveUI();
}

void MainMenuController::GamesServiceSaveToCloud() {
  DebugOnScreen("Games service: save to cloud");
  if (GamesServiceManager* games = GamesServiceManager::instance.get()) games->SaveToCloud();
}

void MainMenuController::GamesServiceShowAchievements() {
  DebugOnScreen("Games service: achievements");
  GamesServiceManager::ShowAchievements();
}

void MainMenuController::ShowGamesServiceWindow(bool show) {
  SetActive(gamesServiceWindow, show);
  if (show) {
    // Opening the window only hides the cursor; closing it gives the selection back to the first
    // slot.
    if (UINavManager* nav = GetNavManager()) nav->ShowCursor(false);
  } else {
    Select(SlotButton(0));
  }
}

// Shown while a sign-in is running: the login buttons are greyed and disabled so that a second
// attempt cannot be started from them, and the cloud buttons are off. SignInFeedback must follow
// to enable the login buttons again.
void MainMenuController::SignInLoadFeedback() {
  for (auto& handle : loginButtons) {
    eng::Object* button = handle.get();
    if (!button) continue;
    if (auto* image = button->GetComponent<eng::UIImage>()) image->color = eng::Color(0.7f, 0.7f, 0.7f, 1);
    if (button->childCount() > 0)
      if (auto* label = button->child(0)->GetComponent<TranslateUI>()) {
        // The translation key is changed rather than the text, so the label stays translatable;
        // UpdateText then redraws it.
        label->key = "ui_loading_service";
        label->UpdateText();
      }
    if (auto* b = button->GetComponent<eng::Button>()) b->SetInteractable(false);
  }
  EnableCloudButtons(false);
}

void MainMenuController::SignInFeedback(bool success) {
  for (auto& handle : loginButtons) {
    eng::Object* button = handle.get();
    if (!button) continue;
    if (auto* image = button->GetComponent<eng::UIImage>())
      image->color = success ? eng::Color(0, 0.9f, 0, 1) : eng::Color(1, 0, 0, 1);
    if (button->childCount() > 0)
      if (auto* label = button->child(0)->GetComponent<TranslateUI>()) {
        label->key = success ? "ui_connected" : "ui_disconnected";
        label->UpdateText();
      }
    // Login is enabled after a failure too, so the player can try again. The cloud buttons come on
    // only after a success.
    if (auto* b = button->GetComponent<eng::Button>()) b->SetInteractable(true);
  }
  EnableCloudButtons(success);
}

void MainMenuController::EnableCloudButtons(bool enable) {
  if (eng::Button* b = cloudButton.get()) b->SetInteractable(enable);
  if (eng::Button* b = saveButton.get()) b->SetInteractable(enable);
}

void MainMenuController::SetGamesServiceLoading(bool loading) {
  // Update turns the spinner only while this flag is set, so it changes together with the screen's
  // visibility.
  _isGamesServiceLoading = loading;
  SetActive(gamesServiceLoadingScreen, loading);
}

// Loading the scene again runs the whole setup above from the start, so slots, bears and stars are
// read afresh.
void MainMenuController::ReloadMenu() { eng::World().LoadScene(scenes::kSaveSelect); }

void MainMenuController::DebugOnScreen(const std::string& text) {
  eng::log::Info("{}", text);
  // The log gets every message; the on-screen text grows by a line only when debugEnabled is set.
  if (!debugEnabled) return;
  if (eng::Text* label = debugDisplay.get()) label->SetText(label->GetText() + "\n" + text);
}

// ---- sounds -----------------------------------------------------------------------------------

void MainMenuController::Create2DSound(const eng::AudioClipPtr& clip, float minPitch, float maxPitch, float volume) {
  // Without a clip or a sound prefab there is nothing to play, so the call is dropped.
  if (!clip || soundPrefab.empty()) return;
  eng::Vec3 at(0.0f);
  if (eng::Camera* cam = eng::Camera::main()) at = cam->transform().position();
  eng::Object* sound = eng::World().Instantiate(soundPrefab, at, eng::Quat(1, 0, 0, 0));
  if (!sound) return;
  auto* source = sound->GetComponent<eng::AudioSource>();
  if (!source) source = sound->AddComponent<eng::AudioSource>();
  source->clip = clip;
  // Pitch limits are percentages: 90 and 110 give a random pitch between 0.9 and 1.1.
  source->pitch = eng::Random::Range(minPitch, maxPitch) / 100.0f;
  source->volume = GameManager::sfxVolume * volume;
  // A blend of 0 plays the sound flat, with no 3D falloff.
  source->spatialBlend = 0;
  source->outputGroup.clear();
  source->Play();
  // Passes a handle rather than a pointer, as the sound object may be gone before the wait ends.
  StartRoutine(RemoveSound(eng::Handle<eng::Object>(sound), clip->length() + 0.1));
}

eng::Routine MainMenuController::RemoveSound(eng::Handle<eng::Object> sound, double seconds) {
  // Waits in real seconds, so a change to the game's time scale does not alter when the object is
  // removed.
  co_await eng::WaitRealSeconds(seconds);
  if (eng::Object* o = sound.get()) eng::Destroy(o);
}
