/*
 * Shows the achievement list, the leaderboard and the saved-game picker, filling rows that already
 * exist in the scene rather than creating them. Each Show method writes its data into a screen and
 * ends in Open, which activates the screen and moves the selection to its close button; Close
 * undoes both. The picker also holds state between calls: games_ is the list on view and chosen_
 * the pending answer. A pick or a close takes chosen_ out, clears it and then calls it, so one
 * ShowSavedGames call gets at most one answer.
 */
#include "game/ui/games_service_screens.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/core/game_manager.h"
#include "game/core/games_service_manager.h"
#include "game/core/language_manager.h"
#include "game/core/timer_manager.h"
#include "game/ui/main_menu_controller.h"
#include "game/ui/ui_nav_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

// Choose and Delete are not registered here: they need a row number, which Awake binds to each
// row's buttons.
TWK_COMPONENT(GamesServiceScreens) {
  t.field("achievementsScreen", &GamesServiceScreens::achievementsScreen);
  t.field("achievementRows", &GamesServiceScreens::achievementRows);
  t.field("leaderboardScreen", &GamesServiceScreens::leaderboardScreen);
  t.field("leaderboardTitle", &GamesServiceScreens::leaderboardTitle);
  t.field("leaderboardRows", &GamesServiceScreens::leaderboardRows);
  t.field("pickerScreen", &GamesServiceScreens::pickerScreen);
  t.field("pickerRows", &GamesServiceScreens::pickerRows);
  t.field("pickerTitle", &GamesServiceScreens::pickerTitle);
  t.field("pickerEmpty", &GamesServiceScreens::pickerEmpty);
  t.method("OpenAchievements", &GamesServiceScreens::OpenAchievements);
  t.method("CloseAchievements", &GamesServiceScreens::CloseAchievements);
  t.method("CloseLeaderboard", &GamesServiceScreens::CloseLeaderboard);
  t.method("ClosePicker", &GamesServiceScreens::ClosePicker);
}

namespace {

// The nav manager known to GameManager comes first and the title menu's own is the fallback. Null
// is a normal result, so callers check it.
UINavManager* Nav() {
  if (UINavManager* nav = GameManager::GetNavManager()) return nav;
  if (MainMenuController* title = MainMenuController::Instance()) return title->GetNavManager();
  return nullptr;
}

// A missing row, child or text component is skipped, so a row layout may leave out a label.
void SetText(eng::Object* row, const char* child, const std::string& text) {
  if (!row) return;
  if (eng::Object* o = row->Find(child))
    if (auto* label = o->GetComponent<eng::Text>()) label->SetText(text);
}

// "leaderboard_bear_07" is bear 8's board.
std::string BoardName(const std::string& id) {
  // Walks back from the end over the trailing digits. For "leaderboard_bear_07" digits stops at
  // the "0", so stoi reads "07" as 7 and the name shows 8.
  std::size_t digits = id.size();
  while (digits > 0 && id[digits - 1] >= '0' && id[digits - 1] <= '9') --digits;
  // An id without trailing digits has no bear number, so it is shown as it is.
  if (digits == id.size()) return id;
  return fmt::format("{} {}", LanguageManager::GetText("ui_bear"), std::stoi(id.substr(digits)) + 1);
}

}  // namespace

void GamesServiceScreens::Awake() {
  eng::Object* rows = pickerRows.get();
  if (!rows) return;
  // The row number is captured by value and the rows keep their order, so button i acts on
  // whatever games_[i] holds at the time of the press. That is why FillPicker can refill rows
  // without wiring them again.
  for (int i = 0; i < rows->childCount(); ++i) {
    eng::Object* row = rows->child(i);
    if (auto* b = row->GetComponent<eng::Button>()) b->onClick.AddListener(*this, [this, i] { Choose(i); });
    if (eng::Object* del = row->Find("Delete"))
      if (auto* b = del->GetComponent<eng::Button>()) b->onClick.AddListener(*this, [this, i] { Delete(i); });
  }
}

// Moves the selection to the close button so that the screen can be left without a pointer.
// Content is filled in before this call.
void GamesServiceScreens::Open(eng::Object* screen) {
  if (!screen) return;
  screen->SetActive(true);
  if (UINavManager* nav = Nav())
    if (eng::Object* close = screen->Find("Window/Close")) nav->SetSelectedObject(close, true);
}

void GamesServiceScreens::Close(eng::Object* screen) {
  // A screen that is already hidden returns here; otherwise a second close would step the
  // selection back once more for a screen that had not taken it.
  if (!screen || !screen->activeSelf()) return;
  screen->SetActive(false);
  if (UINavManager* nav = Nav()) nav->GoBackToPreviousSelection();
}

// Rows follow the order of kAchievements, not of progress, so an achievement with no progress
// entry is still listed, at 0 percent. Spare rows are hidden, and achievements beyond the last row
// are not shown.
void GamesServiceScreens::ShowAchievements(const std::vector<eng::LocalGamesService::Achievement>& progress) {
  eng::Object* rows = achievementRows.get();
  for (int i = 0; rows && i < rows->childCount(); ++i) {
    eng::Object* row = rows->child(i);
    const bool used = i < static_cast<int>(GamesServiceManager::kAchievements.size());
    row->SetActive(used);
    if (!used) continue;
    const std::string& id = GamesServiceManager::kAchievements[static_cast<std::size_t>(i)];
    double percent = 0;
    // The search does not stop at a match, so the last entry wins if an id appears twice.
    for (const auto& a : progress)
      if (a.id == id) percent = a.percent;
    SetText(row, "Name", LanguageManager::GetText(id));
    // Rounding down keeps an unfinished achievement from reading "100%": 99.9 shows as "99%", and
    // from 100 on the unlocked text takes over.
    SetText(row, "Progress", percent >= 100 ? LanguageManager::GetText("ui_unlocked")
                                            : fmt::format("{}%", static_cast<int>(std::floor(percent))));
    // An achievement still to earn shows its star greyed.
    if (eng::Object* icon = row->Find("Icon"))
      if (auto* image = icon->GetComponent<eng::UIImage>())
        image->color = percent >= 100 ? eng::Color(1.0f, 0.85f, 0.4f, 1) : eng::Color(0.5f, 0.5f, 0.55f, 1);
    // The bar takes a fraction and keeps the decimals the label drops: 45.5 percent gives 0.455.
    if (eng::Object* fill = row->Find("Bar/Fill"))
      if (auto* image = fill->GetComponent<eng::UIImage>()) image->fillAmount = static_cast<float>(percent / 100.0);
  }
  Open(achievementsScreen.get());
}

void GamesServiceScreens::ShowLeaderboard(const std::string& id, const std::vector<eng::LeaderboardEntry>& rows) {
  if (eng::Text* title = leaderboardTitle.get())
    title->SetText(fmt::format("{} - {}", LanguageManager::GetText("ui_leaderboard"), BoardName(id)));
  // All runs go into one text, a line each, ranked by their place in rows. Nothing is sorted here,
  // so the caller must pass them best first. Scores are divided by 1000 to get seconds: 83450
  // becomes 83.45.
  std::string lines;
  for (std::size_t i = 0; i < rows.size(); ++i)
    lines += fmt::format("{}. {}   {}\n", i + 1, rows[i].player,
                         TimerManager::SecondToTime(static_cast<float>(rows[i].score) / 1000.0f, true));
  if (rows.empty()) lines = LanguageManager::GetText("ui_no_scores");
  if (eng::Text* list = leaderboardRows.get()) list->SetText(lines);
  Open(leaderboardScreen.get());
}

void GamesServiceScreens::ShowSavedGames(const std::string& /*title*/, const std::vector<eng::SavedGameInfo>& games,
                                         bool allowDelete, std::function<void(std::optional<std::string>)> chosen) {
  // A picker still open answers "nothing" before it shows the new list.
  if (chosen_) {
    // The callback is moved out and chosen_ cleared before the call, so if it comes back into this
    // class it cannot be answered a second time. The explicit nullptr is needed because a
    // moved-from std::function has an unspecified state.
    auto old = std::move(chosen_);
    chosen_ = nullptr;
    old(std::nullopt);
  }
  // The picker works on its own copy, so Delete can erase entries without touching the caller's
  // list.
  games_ = games;
  allowDelete_ = allowDelete;
  chosen_ = std::move(chosen);
  if (eng::Text* t = pickerTitle.get()) t->SetText(LanguageManager::GetText("ui_select_saved_game"));
  FillPicker();
  Open(pickerScreen.get());
}

// Redraws every row from games_, both on opening and after a deletion. Games beyond the last row
// stay in the list unseen and move into view as earlier ones are deleted.
void GamesServiceScreens::FillPicker() {
  eng::Object* rows = pickerRows.get();
  for (int i = 0; rows && i < rows->childCount(); ++i) {
    eng::Object* row = rows->child(i);
    const bool used = i < static_cast<int>(games_.size());
    row->SetActive(used);
    if (!used) continue;
    const eng::SavedGameInfo& g = games_[static_cast<std::size_t>(i)];
    SetText(row, "Name", g.name);
    SetText(row, "Info", fmt::format("{}  ({})", g.description, TimerManager::SecondToTime(static_cast<float>(g.playedSeconds), false)));
    if (eng::Object* del = row->Find("Delete")) del->SetActive(allowDelete_);
  }
  // The "empty" text follows the list, so it also appears once the last copy has been deleted.
  if (eng::Text* empty = pickerEmpty.get()) empty->object().SetActive(games_.empty());
}

// Goes through the service because ShowAchievements needs progress data, which this class does not
// keep.
void GamesServiceScreens::OpenAchievements() { GamesServiceManager::ShowAchievements(); }
void GamesServiceScreens::CloseAchievements() { Close(achievementsScreen.get()); }
void GamesServiceScreens::CloseLeaderboard() { Close(leaderboardScreen.get()); }

void GamesServiceScreens::ClosePicker() {
  // The screen is hidden before the callback runs, so a callback that opens the picker again does
  // not have its new screen closed by this call.
  Close(pickerScreen.get());
  if (!chosen_) return;
  auto chosen = std::move(chosen_);
  chosen_ = nullptr;
  chosen(std::nullopt);
}

void GamesServiceScreens::Choose(int row) {
  // Without a pending request a press does nothing. The upper bound is the number of games, not of
  // rows.
  if (!chosen_ || row < 0 || row >= static_cast<int>(games_.size())) return;
  // A copy, because the callback may call ShowSavedGames, which replaces games_ while the name is
  // still in use.
  const std::string name = games_[static_cast<std::size_t>(row)].name;
  Close(pickerScreen.get());
  auto chosen = std::move(chosen_);
  chosen_ = nullptr;
  chosen(name);
}

void GamesServiceScreens::Delete(int row) {
  if (!allowDelete_ || row < 0 || row >= static_cast<int>(games_.size())) return;
  // The entry leaves the list only once onDelete reports success; a refusal leaves the picker as
  // it was.
  if (!onDelete(games_[static_cast<std::size_t>(row)].name)) return;
  // Later games move up one place: deleting row 1 of 3 puts the old row 2 on row 1. The picker
  // stays open and chosen_ stays pending.
  games_.erase(games_.begin() + row);
  FillPicker();
}

bool GamesServiceScreens::IsPickerOpen() const {
  // Reads the screen's own active flag, the same one Close tests.
  const eng::Object* s = pickerScreen.get();
  return s && s->activeSelf();
}
