/*
 * Shows the pause menu over a running scene, fades it in and out, and fills in the scene's
 * progress. Opening and closing both enter through EnablePauseMenu, which stops a running fade,
 * resets the pages and starts the opposite fade. Pages and dialogs take turns with the main screen
 * through ShowMainScreen, which also moves the navigation selection. Two flags, one for the
 * dialogs and one for the options page, decide what a cancel press does. Progress is computed from
 * the current save slot and the scene's coins on each opening.
 */
#include "game/ui/pause_menu_manager.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/system.h"
#include "game/core/coins_manager.h"
#include "game/core/game_manager.h"
#include "game/core/games_service_manager.h"
#include "game/core/language_manager.h"
#include "game/core/save_manager.h"
#include "game/progression/arcade_manager.h"
#include "game/progression/hub_manager.h"
#include "game/ui/translate_ui.h"
#include "game/ui/ui_nav_manager.h"

#include <algorithm>
#include <cmath>

TWK_COMPONENT(PauseMenuManager) {
  t.field("mainScreen", &PauseMenuManager::mainScreen);
  t.field("optionsScreen", &PauseMenuManager::optionsScreen);
  t.field("aboutWindow", &PauseMenuManager::aboutWindow);
  t.field("restartDialog", &PauseMenuManager::restartDialog);
  t.field("hubDialog", &PauseMenuManager::hubDialog);
  t.field("titleScreenDialog", &PauseMenuManager::titleScreenDialog);
  t.field("levelName", &PauseMenuManager::levelName);
  t.field("bearCounter", &PauseMenuManager::bearCounter);
  t.field("goldBearCounter", &PauseMenuManager::goldBearCounter);
  t.field("coinCounter", &PauseMenuManager::coinCounter);
  t.field("progressionSlider", &PauseMenuManager::progressionSlider);
  t.field("progressionText", &PauseMenuManager::progressionText);
  t.field("fadeSpeed", &PauseMenuManager::fadeSpeed);
  t.state("_hubButtonGoesToTitleScreen", &PauseMenuManager::_hubButtonGoesToTitleScreen);
  t.state("_dialogWindowOpened", &PauseMenuManager::_dialogWindowOpened);
  t.state("_optionsMenuOpened", &PauseMenuManager::_optionsMenuOpened);
  t.state("_isFading", &PauseMenuManager::_isFading);
  t.method("EnablePauseMenu", &PauseMenuManager::EnablePauseMenu);
  t.method("HandleCancelButton", &PauseMenuManager::HandleCancelButton);
  t.method("ShowOptions", &PauseMenuManager::ShowOptions);
  t.method("ShowMainScreen", &PauseMenuManager::ShowMainScreen);
  t.method("ShowAboutMenu", &PauseMenuManager::ShowAboutMenu);
  t.method("ShowRestartDialog", &PauseMenuManager::ShowRestartDialog);
  t.method("ShowHubDialog", &PauseMenuManager::ShowHubDialog);
  t.method("ShowTitleScreenDialog", &PauseMenuManager::ShowTitleScreenDialog);
  t.method("CloseAllDialog", &PauseMenuManager::CloseAllDialog);
  t.method("RateApp", &PauseMenuManager::RateApp);
  t.method("ShowTrailer", &PauseMenuManager::ShowTrailer);
  t.method("ShowWebsite", &PauseMenuManager::ShowWebsite);
  t.method("OpenChatInvite", &PauseMenuManager::OpenChatInvite);
  t.method("AchievementsUI", &PauseMenuManager::AchievementsUI);
}

namespace {

void SetActive(const eng::Handle<eng::Object>& o, bool active) {
  if (eng::Object* obj = o.get()) obj->SetActive(active);
}

std::string Count(int n, int total) { return std::to_string(n) + "/" + std::to_string(total); }

// Shows or hides the counter's parent, which frames it.
void ShowCounterParent(eng::Text* counter, bool show) {
  if (!counter) return;
  if (eng::Object* parent = counter->object().parent()) parent->SetActive(show);
}

}  // namespace

// ---- lifecycle --------------------------------------------------------------------------------

void PauseMenuManager::Awake() {
  _canvasGroup = GetComponent<eng::CanvasGroup>();
  // The first FadeIn climbs from here; without it the menu would appear at whatever alpha the
  // scene holds.
  if (eng::CanvasGroup* group = _canvasGroup.get()) group->alpha = 0;
  // The options page is shared with the title screen; its confirm button returns to this menu.
  if (eng::Object* options = optionsScreen.get())
    if (eng::Object* ok = options->Find("Ok"))
      if (auto* button = ok->GetComponent<eng::Button>()) button->onClick.AddListener([this] { ShowOptions(false); });
}

// Fills the lines that stay the same while the scene runs. The rate button needs at least two
// saved bears, and since this runs once, a bear saved later does not reveal it until the menu is
// created again.
void PauseMenuManager::Start() {
  eng::Object* main = mainScreen.get();
  if (!main) return;
  if (eng::Object* version = main->Find("Version"))
    if (auto* label = version->GetComponent<eng::Text>())
      label->SetText("Tumblewick - Version " + eng::System::AppVersion());
  if (eng::Object* device = main->Find("Device"))
    if (auto* label = device->GetComponent<eng::Text>())
      label->SetText(eng::System::OperatingSystem() + " running " + eng::System::GraphicsApiName() + " on " +
                     eng::System::GraphicsDeviceName());
  if (eng::Object* rate = main->Find("Side Buttons/Rate"))
    rate->SetActive(SaveManager::GetCurrentSave().GetSavedBearsCount() > 1);
}

// FadeOut clears _isFading before it switches the object off, so a finished fade returns at the
// check below and only an interrupted one goes on.
void PauseMenuManager::OnDisable() {
  // Switched off in the middle of a fade: stay off, so the menu does not come back half-faded
  // with its parent.
  if (!_isFading) return;
  _isFading = false;
  object().SetActive(false);
}

// ---- showing and fading -----------------------------------------------------------------------

void PauseMenuManager::EnablePauseMenu(bool enable) {
  // The object comes first because FadeOut leaves it inactive, and the fade routines run on it.
  object().SetActive(true);
  StopAllRoutines();
  // A stopped fade never reaches its own last lines, so its flag has to be cleared here.
  _isFading = false;
  // Closing passes through here as well: a dialog or page may have hidden the health and pause
  // displays, and this brings them back for play.
  ShowMainScreen(true);
  if (enable) {
    // The fade starts from the current alpha, so reopening halfway through a fade-out turns around
    // without a jump. From alpha 0.4 at speed 4, the remaining 0.6 takes 0.15 seconds.
    fade_ = StartRoutine(FadeIn());
    CloseAllDialog();
    UpdateProgress();
  } else {
    // Must follow ShowMainScreen, which has just selected Resume; otherwise a button of the
    // vanishing menu would stay selected during play.
    if (UINavManager* nav = GameManager::GetNavManager()) nav->SetSelectedObject(nullptr, false);
    fade_ = StartRoutine(FadeOut());
  }
}

eng::Routine PauseMenuManager::FadeIn() {
  _isFading = true;
  eng::CanvasGroup* group = _canvasGroup.get();
  if (group) group->blocksRaycasts = true;
  // The handle is resolved again on each pass, because the canvas group may have gone while the
  // routine waited for the next frame. At speed 4 the whole fade lasts a quarter of a second.
  while ((group = _canvasGroup.get()) && group->alpha < 1) {
    group->alpha = std::clamp(group->alpha + fadeSpeed * eng::Time::unscaledDeltaTime(), 0.0f, 1.0f);
    if (group->alpha >= 1) break;
    co_await eng::NextFrame();
  }
  _isFading = false;
}

eng::Routine PauseMenuManager::FadeOut() {
  _isFading = true;
  eng::CanvasGroup* group = _canvasGroup.get();
  // Released before the first step, so the fading menu no longer catches pointer presses meant for
  // what lies beneath it.
  if (group) group->blocksRaycasts = false;
  while ((group = _canvasGroup.get()) && group->alpha > 0) {
    group->alpha = std::clamp(group->alpha - fadeSpeed * eng::Time::unscaledDeltaTime(), 0.0f, 1.0f);
    if (group->alpha <= 0) break;
    co_await eng::NextFrame();
  }
  // Cleared before the object is switched off, so OnDisable does not take this for an interrupted
  // fade. With no canvas group, or alpha already 0, the loop is skipped and the menu goes off at
  // once.
  _isFading = false;
  object().SetActive(false);
}

void PauseMenuManager::Select(eng::Object* target, bool remember) {
  if (UINavManager* nav = GameManager::GetNavManager()) nav->SetSelectedObject(target, remember);
}

// Main screen and the game's health and pause displays go on and off together. Showing also
// selects Resume, so a caller that wants another button selected must do that after this call.
void PauseMenuManager::ShowMainScreen(bool show) {
  eng::Object* main = mainScreen.get();
  if (main) main->SetActive(show);
  if (GameManager* gm = GameManager::instance.get()) gm->ShowHealthAndPause(show);
  if (show && main) Select(main->Find("Main Buttons/Resume"));
}

// ---- pages and dialogs ------------------------------------------------------------------------

void PauseMenuManager::ShowDialog(eng::Object* window, bool show) {
  // One flag serves all three dialogs: it holds the state of the last call, whichever window that
  // was for.
  _dialogWindowOpened = show;
  if (window) window->SetActive(show);
  ShowMainScreen(!show);
  // The cancel button is found by the window's name from this object, so a dialog must be a direct
  // child of the menu. Cancel is preselected so that a hasty confirm does no harm.
  if (show && window)
    if (eng::Object* cancel = object().Find(window->name() + "/Window/Cancel")) Select(cancel);
}

void PauseMenuManager::ShowRestartDialog(bool show) {
  // Only an opening restarts at once: closing every dialog on each pause must never restart.
  if (show && GameManager::fastRestart) {
    if (GameManager* gm = GameManager::instance.get()) gm->RestartLevel();
    return;
  }
  ShowDialog(restartDialog.get(), show);
}

void PauseMenuManager::ShowHubDialog(bool show) {
  GameManager* gm = GameManager::instance.get();
  // In the arcade the hub button leads to the hall's exit; only an opening does, for the same
  // reason as the restart.
  if (show && gm && gm->isArcade) {
    // The menu is open at this point, so Pause ends the pause before the player is moved; no
    // dialog is shown.
    gm->Pause();
    if (ArcadeManager* arcade = ArcadeManager::instance.get()) arcade->TeleportPlayerToExit();
    return;
  }
  ShowDialog(hubDialog.get(), show);
}

void PauseMenuManager::ShowTitleScreenDialog(bool show) { ShowDialog(titleScreenDialog.get(), show); }

// Also runs on each opening of the menu. Each ShowDialog call with false clears the flag, shows
// the main screen and selects Resume again, so the menu ends up on its main page even if nothing
// was open.
void PauseMenuManager::CloseAllDialog() {
  ShowRestartDialog(false);
  ShowHubDialog(false);
  ShowDialog(titleScreenDialog.get(), false);
  SetActive(aboutWindow, false);
}

void PauseMenuManager::HandleCancelButton() {
  // A press that closes a dialog stops here, so it takes a second press to resume the game.
  if (_dialogWindowOpened) {
    CloseAllDialog();
    return;
  }
  if (_optionsMenuOpened) return;
  if (GameManager* gm = GameManager::instance.get()) gm->Pause();
}

void PauseMenuManager::ShowOptions(bool show) {
  _optionsMenuOpened = show;
  // Runs before Ok is selected below; on the way back it is what returns the selection to Resume.
  ShowMainScreen(!show);
  SetActive(optionsScreen, show);
  if (show)
    if (eng::Object* options = optionsScreen.get()) Select(options->Find("Ok"));
}

void PauseMenuManager::ShowAboutMenu(bool show) {
  ShowMainScreen(!show);
  SetActive(aboutWindow, show);
  if (show)
    if (eng::Object* about = aboutWindow.get()) Select(about->Find("Exit"));
}

void PauseMenuManager::ReplaceTitleScreenButton() {
  _hubButtonGoesToTitleScreen = true;
  eng::Object* hub = object().Find("Main/Main Buttons/Hub");
  if (!hub) return;
  if (auto* button = hub->GetComponent<eng::Button>()) {
    // Both the bindings and the listeners are emptied first, so the button no longer does its old
    // action, and calling this twice still leaves a single listener.
    button->onClick.bindings.clear();
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { ShowDialog(titleScreenDialog.get(), true); });
  }
  if (auto* label = hub->GetComponentInChildren<TranslateUI>(true)) {
    // Changing the key rather than the text keeps the label right when it is next enabled and
    // translates itself again.
    label->key = "ui_returntotitle";
    label->UpdateText();
  }
}

// ---- links ------------------------------------------------------------------------------------

void PauseMenuManager::RateApp() { eng::System::OpenLink(kStoreUrl); }
void PauseMenuManager::ShowTrailer() { eng::System::OpenLink(kTrailerUrl); }
void PauseMenuManager::ShowWebsite() { eng::System::OpenLink(kWebsiteUrl); }
void PauseMenuManager::OpenChatInvite() { eng::System::OpenLink(kChatUrl); }

void PauseMenuManager::AchievementsUI() {
  // The achievement list belongs to the games service; signed out there is none to show.
  GamesServiceManager::ShowAchievements();
}

// ---- progress ---------------------------------------------------------------------------------

PauseMenuManager::Progress PauseMenuManager::ComputeProgress() {
  Progress p;
  const GameManager* gm = GameManager::instance.get();
  const SaveGame& slot = SaveManager::GetCurrentSave();
  const CoinsManager* coins = CoinsManager::Instance();
  const int sceneCoins = coins ? coins->GetMaxCoinsCount() : 0;
  const int level = GameManager::GetLevelSuffix();
  const int hubBears = static_cast<int>(HubManager::bearsData.size());
  if (gm && gm->isArcade) {
    // The totals stay 0, which makes UpdateProgress hide the gold and coin counters, and the
    // negative value hides the bar.
    p.value = -1;
  } else if (gm && gm->isHive) {
    p.bears = slot.finalBoss ? 1 : 0;
    p.bearTotal = 1;
    p.goldTotal = 1;
    p.coins = CoinsManager::GetCollectedCoinsInHive();
    p.coinTotal = sceneCoins;
    // The one bear weighs 0.8 and the coins the other 0.2: with the boss beaten and 30 of 60
    // coins, 0.8 + 0.1 gives 90 percent.
    p.value = 0.8f * static_cast<float>(p.bears);
  } else if (gm && !gm->isHub && level >= 1) {
    // Only scenes with a level number have a level row; the credits end in "s".
    p.bears = slot.GetSavedBearsCountInLevel(level - 1);
    p.bearTotal = HubManager::BearsPerLevel;
    // Level numbers start at 1 while the slot's rows start at 0, hence the level - 1.
    p.gold = slot.GetGoldBearsCountInLevel(level - 1);
    p.goldTotal = HubManager::BearsPerLevel;
    p.coins = CoinsManager::GetCollectedCoinsInLevel(level - 1);
    p.coinTotal = sceneCoins;
    // Bears weigh 0.6, gold bears 0.2 and coins, added at the end, 0.2. Half of each gives 0.3 +
    // 0.1 + 0.1, or 50 percent.
    p.value = 0.6f * static_cast<float>(p.bears) / static_cast<float>(p.bearTotal) +
              0.2f * static_cast<float>(p.gold) / static_cast<float>(p.goldTotal);
  } else {
    // The hub, and any scene without a level number, shows the whole slot. coinTotal stays 0, so
    // bears and gold bears share the full bar: 10 bears and 5 gold of 20 give 0.4 + 0.05, or 45
    // percent.
    p.bears = slot.GetSavedBearsCount();
    p.bearTotal = hubBears;
    p.gold = slot.GetGoldBearsCount();
    p.goldTotal = hubBears;
    p.value = hubBears > 0 ? 0.8f * static_cast<float>(p.bears) / static_cast<float>(hubBears) +
                                 0.2f * static_cast<float>(p.gold) / static_cast<float>(hubBears)
                           : 0.0f;
  }
  // A scene without coins has no coin term (and no division by zero).
  if (p.value >= 0 && p.coinTotal > 0)
    p.value += 0.2f * static_cast<float>(std::min(p.coins, p.coinTotal)) / static_cast<float>(p.coinTotal);
  return p;
}

void PauseMenuManager::UpdateProgress() {
  const GameManager* gm = GameManager::instance.get();
  if (eng::Text* name = levelName.get(); name && gm) name->SetText(LanguageManager::GetText(gm->levelName));
  const Progress p = ComputeProgress();
  if (eng::Text* bears = bearCounter.get()) bears->SetText(Count(p.bears, p.bearTotal));
  eng::Text* gold = goldBearCounter.get();
  // A gold total of 1, as in the hive, or 0, as in the arcade, hides the counter together with its
  // frame.
  ShowCounterParent(gold, p.goldTotal > 1);
  if (gold) gold->SetText(Count(p.gold, p.goldTotal));
  eng::Text* coins = coinCounter.get();
  ShowCounterParent(coins, p.coinTotal > 0);
  if (coins) coins->SetText(Count(p.coins, p.coinTotal));
  if (eng::Slider* slider = progressionSlider.get()) {
    slider->object().SetActive(p.value >= 0);
    // Set without notifying, so that a refresh does not run the slider's change listeners.
    slider->SetValueWithoutNotify(std::max(p.value, 0.0f));
  }
  if (eng::Text* label = progressionText.get()) {
    std::string text = LanguageManager::GetText("ui_progression");
    // Rounded rather than cut off, so a float product just under 45 still reads 45. A translation
    // without the placeholder is shown unchanged.
    const int percent = static_cast<int>(std::nearbyint(p.value * 100));
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(percent));
    label->SetText(text);
  }
}
