/*
 * Passes sign-in, achievement, leaderboard and cloud-save requests to one eng::GamesService and
 * brings the answers back to the title menu. Awake settles which instance survives and which
 * service it uses. OnSignedIn sets isLogged, and the achievement, leaderboard and cloud entry
 * points do nothing until it is true. A cloud write goes through OpenForWrite, then TakeCover if
 * it is manual, then Commit and EndWrite, with one shared CloudWrite carried along. A load goes
 * from ShowSaveUI to LoadCloudCopy and on to SaveManager::InitSave. Answers come in callbacks that
 * hold a handle and test it again, because the component may be gone by then.
 */
#include "game/core/games_service_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/platform/local_games_service.h"
#include "engine/render/render_system.h"
#include "game/core/save_manager.h"
#include "game/core/texture_scale.h"
#include "game/ui/games_service_screens.h"
#include "game/ui/main_menu_controller.h"

#include <fmt/format.h>

#include <algorithm>

TWK_COMPONENT(GamesServiceManager) {
  t.state("filename", &GamesServiceManager::filename);
  t.state("isAutoSave", &GamesServiceManager::isAutoSave);
  t.method("TryLogin", &GamesServiceManager::TryLogin);
  t.method("ShowSaveUI", &GamesServiceManager::ShowSaveUI);
  t.method("SaveToCloud", &GamesServiceManager::SaveToCloud);
}

// The lambda runs once while the program's statics are initialised; the bool exists only to give
// it something to initialise.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("GamesServiceManager", "instance", &GamesServiceManager::instance);
  eng::RegisterStatic("GamesServiceManager", "isLogged", &GamesServiceManager::isLogged);
  eng::RegisterStaticReset("GamesServiceManager", "isLogged", &GamesServiceManager::isLogged);
  return true;
}();

// The elements are copies of the header's inline strings, which are initialised first because
// their definitions come earlier in this translation unit.
const std::array<std::string, 6> GamesServiceManager::kAchievements = {
    achievementFirstBear,     achievement10Bears,      achievement20Bears,
    achievementFirstGoldBear, achievement20GoldBears, achievementAllStickers};

// One cloud write with its own target, handle and cover: an automatic copy asked for while a
// manual one waits for its cover never takes over the manual one's fields.
struct GamesServiceManager::CloudWrite {
  // The base name without a suffix; OpenForWrite derives the numbered names from it.
  std::string name;
  bool isAutoSave = true;
  // Empty until OpenForWrite gets its answer; Commit needs it to tell the service which copy to
  // write.
  eng::SavedGame game;
  // Stays unset for an automatic copy, and for a manual one whose screenshot could not be taken.
  std::optional<eng::Image> cover;
};

namespace {

// Can be null, so callers test the result before using it.
MainMenuController* Title() { return MainMenuController::Instance(); }

// Saved-game names a manual copy tries when its own is taken: "_2", "_3", ...
constexpr int kMaxNameAttempts = 20;

}  // namespace

// Defined here and not in the header, because local_ is a unique_ptr to a type the header only
// declares, and destroying it needs the full type.
GamesServiceManager::GamesServiceManager() = default;
GamesServiceManager::~GamesServiceManager() = default;

void GamesServiceManager::Awake() {
  // A duplicate leaves before it touches the service, so the first instance keeps its sign-in and
  // its pending requests.
  if (instance && instance.get() != this) {
    eng::Destroy(&object());
    return;
  }
  instance = this;
  eng::World().DontDestroyOnLoad(object().root());
  // A service given through SetService before Awake is kept, and no local one is made.
  if (!service_) {
    local_ = std::make_unique<eng::LocalGamesService>();
    service_ = local_.get();
    // Must follow the creation of local_, which ConnectScreens reads.
    ConnectScreens();
  }
}

void GamesServiceManager::Start() {
  // The instance test keeps a duplicate turned away by Awake from signing in. signInTried_ is
  // static, so one attempt by any instance rules out another silent one, and with a title present
  // the sign-in is left to the title.
  if (instance.get() != this || signInTried_ || isLogged || Title() || !service_) return;
  if (service_->RemembersSignIn()) SignIn();
}

void GamesServiceManager::SetService(eng::GamesService* service) {
  service_ = service;
  // Another service, or null, destroys the local one; passing the local service itself keeps it.
  if (service_ != local_.get()) local_.reset();
}

void GamesServiceManager::ConnectScreens() {
  eng::LocalGamesService* local = local_.get();
  if (!local) return;
  // The callbacks hold a handle and not a pointer, so they can tell when the screens have been
  // destroyed.
  eng::Handle<GamesServiceScreens> screens(GetComponentInChildren<GamesServiceScreens>(true));
  local->onShowAchievements = [screens](const auto& progress) {
    if (GamesServiceScreens* s = screens.get()) s->ShowAchievements(progress);
  };
  local->onShowLeaderboard = [screens](const std::string& id, const auto& rows) {
    if (GamesServiceScreens* s = screens.get()) s->ShowLeaderboard(id, rows);
  };
  local->onShowSavedGames = [screens](const std::string& title, const auto& games, bool allowDelete, auto chosen) {
    if (GamesServiceScreens* s = screens.get()) s->ShowSavedGames(title, games, allowDelete, std::move(chosen));
    else chosen(std::nullopt);
  };
  if (GamesServiceScreens* s = screens.get())
    s->onDelete = [local](const std::string& name) { return local->DeleteSavedGame(name); };
}

// ---- sign-in ------------------------------------------------------------------------------------

void GamesServiceManager::SignIn() {
  // Set before the request, so a pending or failed attempt also counts for Start. TryLogin does
  // not look at it and can ask again.
  signInTried_ = true;
  if (MainMenuController* title = Title()) title->SignInLoadFeedback();
  // A missing service is reported as a failed sign-in, so the title that was just told to show the
  // wait also gets an answer.
  if (!service_) return OnSignedIn(false);
  eng::Handle<GamesServiceManager> self(this);
  service_->Authenticate([self](bool success) {
    if (GamesServiceManager* g = self.get()) g->OnSignedIn(success);
  });
}

void GamesServiceManager::OnSignedIn(bool success) {
  // A failure clears the flag as well, which closes the gated entry points again.
  isLogged = success;
  eng::log::Info("Games service: {}", success ? "signed in" : "sign-in failed");
  if (MainMenuController* title = Title()) title->SignInFeedback(success);
}

void GamesServiceManager::TryLogin() {
  if (!isLogged) SignIn();
}

// ---- achievements and leaderboards --------------------------------------------------------------

double GamesServiceManager::AchievementPercent(int value, int max) {
  // Keeps the division below away from zero and a negative max from reaching std::clamp, which
  // needs its low bound to be no higher than its high one.
  if (max <= 0) return 0.0;
  // The clamp comes first: 15 of 20 gives 75.0, 25 of 20 gives 100.0 and -3 of 20 gives 0.0. The
  // value becomes a double before the multiplication, so nothing is truncated or overflows.
  return static_cast<double>(std::clamp(value, 0, max)) * 100.0 / static_cast<double>(max);
}

void GamesServiceManager::ShowAchievements() {
  if (!isLogged) return;
  // The static entry points reach the service through virtual members of the current instance, so
  // an override in a derived class receives the call.
  if (GamesServiceManager* g = instance.get()) g->DisplayAchievements();
}

void GamesServiceManager::UnlockAchievement(const std::string& id) {
  if (!isLogged) return;
  eng::log::Info("Unlock achievement {}", id);
  if (GamesServiceManager* g = instance.get()) g->ReportAchievement(id, 100.0);
}

void GamesServiceManager::SetAchievementValue(const std::string& id, int value, int max) {
  if (!isLogged) return;
  const double percent = AchievementPercent(value, max);
  eng::log::Info("Set achievement {} to {}", id, percent);
  if (GamesServiceManager* g = instance.get()) g->ReportAchievement(id, percent);
}

void GamesServiceManager::PostToLeaderboard(const std::string& id, int score) {
  if (!isLogged) return;
  if (GamesServiceManager* g = instance.get()) g->ReportScore(id, score);
}

void GamesServiceManager::ShowLeaderboard(const std::string& id) {
  if (!isLogged) return;
  eng::log::Info("Show leaderboard {}", id);
  if (GamesServiceManager* g = instance.get()) g->DisplayLeaderboard(id);
}

void GamesServiceManager::ReportAchievement(const std::string& id, double percent) {
  // The static callers test isLogged but not the service, which SetService can make null, so this
  // method and the three below test it themselves.
  if (service_) service_->ReportProgress(id, percent);
}

void GamesServiceManager::ReportScore(const std::string& id, int score) {
  if (service_) service_->ReportScore(id, score);
}

void GamesServiceManager::DisplayLeaderboard(const std::string& id) {
  if (service_) service_->ShowLeaderboard(id);
}

void GamesServiceManager::DisplayAchievements() {
  if (service_) service_->ShowAchievements();
}

// ---- names --------------------------------------------------------------------------------------

std::string GamesServiceManager::FilenameFor(const eng::LocalTime& t) {
  return fmt::format("TWK{}{}{}{}{}{}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Reads the clock at each call, so two calls can give different names; SaveToCloud calls it once
// and keeps the result.
std::string GamesServiceManager::GetFilename() const { return FilenameFor(eng::Clock::NowLocal()); }

std::string GamesServiceManager::DateTimeText(const eng::LocalTime& t) {
  // Padding gives fixed-width fields, unlike the file name: 5 March 2024, 9:07:02 reads
  // "2024-03-05 09:07:02".
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// ---- loading a cloud copy -----------------------------------------------------------------------

void GamesServiceManager::ShowSaveUI() {
  if (!isLogged || !service_) return;
  eng::Handle<GamesServiceManager> self(this);
  service_->ShowSavedGames(kPickerTitle, kPickerMaxShown, false, true, [self](std::optional<std::string> chosen) {
    GamesServiceManager* g = self.get();
    if (!g || !chosen) return;  // closed without a choice: nothing
    g->LoadCloudCopy(*chosen);
  });
}

// The refusals in LoadCloudCopy end here, which takes down the loading state it put up on the
// title.
void GamesServiceManager::LoadFailed(const std::string& why) {
  eng::log::Error("Games service: cloud load failed: {}", why);
  if (MainMenuController* title = Title()) title->SetGamesServiceLoading(false);
}

void GamesServiceManager::LoadCloudCopy(const std::string& name) {
  if (MainMenuController* title = Title()) title->SetGamesServiceLoading(true);
  eng::Handle<GamesServiceManager> self(this);
  service_->OpenSavedGame(name, [self, name](std::optional<eng::SavedGame> game) {
    GamesServiceManager* g = self.get();
    if (!g) return;
    // The service is tested again because SetService may have replaced it with null while the open
    // request was pending.
    if (!game || !g->service_) return g->LoadFailed("cannot open " + name);
    g->service_->ReadSavedGame(*game, [self, name](std::optional<std::vector<std::uint8_t>> data) {
      // The read is a second wait, so the handle is resolved anew; g from the outer callback may
      // no longer be valid.
      GamesServiceManager* g2 = self.get();
      if (!g2) return;
      if (!data) return g2->LoadFailed("cannot read " + name);
      const std::string text(data->begin(), data->end());
      // The copy replaces all three slots: a damaged one must not cost the local save.
      std::string why;
      if (text.empty() || !SaveManager::ParseCloudText(text, &why)) return g2->LoadFailed(name + " is refused (" + why + ")");
      SaveManager::InitSave(text);
      // Comes after InitSave, so the menu reloads over the replaced save and not the old one.
      if (MainMenuController* title = Title()) title->ReloadMenu();
    });
  });
}

// ---- writing a copy -----------------------------------------------------------------------------

void GamesServiceManager::AutoSaveToCloud() {
  if (!isLogged || !service_) return;
  // Shared ownership keeps the write alive through the callbacks, after this method has returned.
  auto write = std::make_shared<CloudWrite>();
  write->name = kAutoSaveName;
  write->isAutoSave = true;
  // The public fields describe the latest request only; the write in progress reads its own copy.
  isAutoSave = true;
  filename = write->name;
  // An automatic copy stays at attempt 1 and so keeps its one name, replacing the previous
  // automatic copy.
  OpenForWrite(write, 1);
}

void GamesServiceManager::SaveToCloud() {
  if (!isLogged || !service_) return;
  auto write = std::make_shared<CloudWrite>();
  write->name = GetFilename();
  write->isAutoSave = false;
  isAutoSave = false;
  filename = write->name;
  if (MainMenuController* title = Title()) {
    title->EnableCloudButtons(false);
    // EndWrite takes the loading state down again, whether or not the copy was written.
    title->SetGamesServiceLoading(true);
  }
  OpenForWrite(write, 1);
}

void GamesServiceManager::OpenForWrite(std::shared_ptr<CloudWrite> write, int attempt) {
  // Attempt 1 uses the plain name, attempt 2 adds "_2". The suffix goes on the unchanged base
  // name, so attempt 3 gives "_3" and not "_2_3".
  const std::string name = attempt == 1 ? write->name : fmt::format("{}_{}", write->name, attempt);
  eng::Handle<GamesServiceManager> self(this);
  service_->OpenSavedGame(name, [self, write, attempt](std::optional<eng::SavedGame> game) {
    GamesServiceManager* g = self.get();
    if (!g) return;
    if (!game) {
      eng::log::Error("Games service: cannot open the cloud copy {}", write->name);
      return g->EndWrite(*write, false);
    }
    // A manual copy never replaces another one: names of two moments can be the same
    // (2024-1-11 and 2024-11-1 both give TWK2024111...), so a taken name gets "_2", "_3"...
    if (!write->isAutoSave && game->existed) {
      // The last name tried ends in "_20"; if that is taken too, the write ends as failed.
      if (attempt < kMaxNameAttempts && g->service_) return g->OpenForWrite(write, attempt + 1);
      eng::log::Error("Games service: no free name for the cloud copy {}", write->name);
      return g->EndWrite(*write, false);
    }
    // Commit uses the write's own handle, since a later request can overwrite gameMeta during the
    // wait for the cover.
    write->game = *game;
    g->gameMeta = *game;
    if (write->isAutoSave) g->Commit(write);
    else g->StartRoutine(g->TakeCover(write));
  });
}

// Takes the pointer by value so that the coroutine frame owns a share of the write across the
// wait; a reference could outlive what it refers to.
eng::Routine GamesServiceManager::TakeCover(std::shared_ptr<CloudWrite> write) {
  eng::Object* canvas = eng::World().Find(kCanvasName);
  // Only an active canvas is remembered, so one that was already hidden is not switched on
  // afterwards.
  eng::Handle<eng::Object> hidden(canvas && canvas->activeSelf() ? canvas : nullptr);
  if (eng::Object* c = hidden.get()) c->SetActive(false);
  // The frame has to be drawn without the canvas before it is captured, or the interface would be
  // on the cover.
  co_await eng::EndOfFrame();
  eng::TextureRef shot;
  if (eng::RenderSystem* render = eng::RenderSystem::Get()) shot = render->CaptureScreenshotAsTexture();
  // The handle is resolved again because the canvas may have been destroyed during the wait.
  if (eng::Object* c = hidden.get()) c->SetActive(true);
  // With no usable screenshot the cover stays unset and the save is still committed.
  if (shot && shot->width > 0 && shot->height > 0) {
    screenshot = TextureScale::Point(*shot, kCoverWidth, kCoverHeight);
    eng::Image cover;
    cover.width = screenshot->width;
    cover.height = screenshot->height;
    cover.rgba = screenshot->pixels;
    write->cover = std::move(cover);
  }
  Commit(write);
}

void GamesServiceManager::Commit(std::shared_ptr<CloudWrite> write) {
  // Reached after a wait in the manual case, so the service may have gone since the copy was
  // opened.
  if (!service_) return EndWrite(*write, false);
  eng::SavedGameUpdate update;
  update.playedSeconds = SaveManager::GetPlayTime();
  update.description = std::string(write->isAutoSave ? "Last automatic save at " : "Saved game at ") +
                       DateTimeText(eng::Clock::NowLocal());
  update.cover = std::move(write->cover);
  // A moved-from optional still counts as holding a value, so it is emptied explicitly.
  write->cover.reset();
  eng::Handle<GamesServiceManager> self(this);
  // The save bytes are read here, so a manual copy holds the save as it is after the cover was
  // taken, not as it was when asked for.
  service_->CommitSavedGame(write->game, SaveManager::GetBytes(), std::move(update), [self, write](bool ok) {
    if (GamesServiceManager* g = self.get()) g->EndWrite(*write, ok);
  });
}

// Common end of both kinds of write; failures are logged for both before the automatic one leaves.
void GamesServiceManager::EndWrite(const CloudWrite& write, bool ok) {
  if (!ok) eng::log::Error("Games service: the cloud copy {} was not written", write.name);
  // Only a manual copy shows on the title: an automatic one never touches its buttons.
  if (write.isAutoSave) return;
  screenshot.reset();
  MainMenuController* title = Title();
  // The title may have closed while the write was under way.
  if (!title) return;
  if (ok) title->EnableCloudButtons(true);
  title->SetGamesServiceLoading(false);
}
