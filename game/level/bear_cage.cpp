/*
 * Frees a caged bear and closes the run. An attack on the trigger passes the key or coin test and
 * reaches OpenCage, which stops the timer, marks the bear free, has SetupCageUI record the time
 * and fill the panel, starts the camera shot and commits the save. ResumeGame later closes the
 * panel, ends the shot and hides the cage. bearID indexes both the hub's table and the save's
 * lists, so an id outside the table makes OpenCage and SetupCageUI return at once.
 */
#include "game/level/bear_cage.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/coins_manager.h"
#include "game/core/game_manager.h"
#include "game/core/games_service_manager.h"
#include "game/core/keys_manager.h"
#include "game/core/language_manager.h"
#include "game/core/music_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/core/timer_manager.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "game/level/bear_gate.h"
#include "game/player/player_controller.h"
#include "game/progression/hub_manager.h"
#include "game/ui/ui_nav_manager.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

TWK_COMPONENT(BearCage) {
  t.field("bearID", &BearCage::bearID);
  t.field("isUsingKey", &BearCage::isUsingKey);
  t.field("transparentCage", &BearCage::transparentCage);
  t.field("victoryMusic", &BearCage::victoryMusic);
  t.state("_cageModel", &BearCage::_cageModel);
  t.method("OpenCage", &BearCage::OpenCage);
  t.method("ResumeGame", &BearCage::ResumeGame);
  t.method("SetupCageUI", &BearCage::SetupCageUI);
}

namespace {

// Covers the hub table only. The save's lists have sizes of their own, which is why each access to
// them is checked separately.
bool InTable(int bearID) { return bearID >= 0 && bearID < HubManager::BearCount; }

// Rounds halves to even (the default rounding mode).
long long RoundEven(double v) { return std::llrint(v); }

// Prefers the manager the player refers to and searches the world only when there is no player or
// no such reference.
KeysManager* Keys() {
  if (const PlayerController* p = PlayerController::instance.get())
    if (KeysManager* k = p->keysManager.get()) return k;
  return eng::World().FindObjectOfType<KeysManager>();
}

// The title's badge sits just before the centred title text, whatever its length.
void PlaceBadge(eng::Object& badge, eng::Text& title) {
  auto* r = badge.GetComponent<eng::RectTransform>();
  if (!r) return;
  constexpr float kGap = 16;  // canvas units between the badge and the text
  const float textWidth = title.textInfo().preferredSize.x;
  const eng::Vec2 size = r->sizeDelta;
  // With text 200 wide and a badge 40 wide, x becomes -100 - 16 - 20 = -136. The height is kept.
  r->SetAnchoredPosition(eng::Vec2(-0.5f * textWidth - kGap - 0.5f * size.x, r->anchoredPosition.y));
}

void SetLabel(eng::Object* panel, int child, const std::string& text) {
  // A panel with fewer children is tolerated silently, so the order of the panel's children
  // decides which label gets which text.
  if (!panel || child >= panel->childCount()) return;
  if (auto* label = panel->child(child)->GetComponentInChildren<eng::Text>(true)) label->SetText(text);
}

}  // namespace

float BearCage::RunTime() {
  const TimerManager* timer = TimerManager::instance.get();
  return timer ? timer->timer : 0.0f;
}

void BearCage::Start() {
  eng::Transform* cage = transform().Find(paths::kCageModel);
  _cageModel = cage ? &cage->object() : nullptr;
  if (!InTable(bearID)) {
    eng::log::Warn("Cage {} names bear {}, outside the bear table", object().path(), bearID);
    return;
  }
  const SaveGame& save = SaveManager::GetCurrentSave();
  // The first two parts of the model (bars and roof, each one piece or a group of pieces) turn
  // see-through round a bear already freed.
  if (cage && transparentCage && bearID < save.savedBears.size() && save.savedBears[bearID])
    for (int i = 0; i < 2 && i < cage->childCount(); ++i)
      for (auto* r : cage->GetChild(i)->object().GetComponentsInChildren<eng::Renderer>(true)) r->setMaterial(transparentCage);
  if (eng::Transform* bear = transform().Find(paths::kCagedBear))
    if (auto* cosmetics = bear->object().GetComponentInChildren<BearCosmetics>(true)) {
      const NPCBearData& row = HubManager::bearsData[bearID];
      cosmetics->DisplayCosmetic(row.headItem, Cosmetic::CosmeticType::Hat);
      cosmetics->DisplayCosmetic(row.bodyItem, Cosmetic::CosmeticType::Body);
      cosmetics->DisplayCosmetic(row.skin, Cosmetic::CosmeticType::Skin);
    }
}

void BearCage::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayerAttack) || !AreOpenConditionsMet()) return;
  // A hit during a running cinematic is dropped, not kept for later.
  if (const CinematicManager* cm = CinematicManager::instance.get(); cm && cm->isRunning) return;
  OpenCage();
}

bool BearCage::AreOpenConditionsMet() const {
  if (isUsingKey) {
    const KeysManager* keys = Keys();
    return keys && keys->HasKey(bearID);
  }
  const CoinsManager* coins = CoinsManager::Instance();
  // With 100 coins in the scene the cage opens from 75; with 25 or fewer it opens without any.
  return coins && coins->GetCurrentCoinCount() >= coins->GetMaxCoinsCount() - kCoinAllowance;
}

// Tests the id but neither key nor coins: OnTriggerEnter does that, so a direct call opens the
// cage regardless.
void BearCage::OpenCage() {
  if (!InTable(bearID)) return;
  if (TimerManager* timer = TimerManager::instance.get()) timer->StopTimer();
  GameManager* gm = GameManager::instance.get();
  if (gm) gm->ResetEnemiesPos();
  if (PlayerController* player = PlayerController::instance.get()) player->EndLevel();
  if (gm) gm->SetCurrentCage(this);

  SaveGame& save = SaveManager::GetCurrentSave();
  // Must come before GetSavedBearsCount below, so that the achievement values include this bear.
  if (bearID < save.savedBears.size()) save.savedBears[bearID] = true;

  if (eng::Object* model = _cageModel.get())
    if (auto* clip = model->GetComponent<eng::ClipPlayer>()) {
      clip->setEnabled(true);
      clip->Play();
    }
  if (eng::Transform* bear = transform().Find(paths::kCagedBear))
    if (auto* anim = bear->object().GetComponentInChildren<eng::Animator>()) anim->SetTrigger("free");

  // Has to run before the save is written, because it also stores the best time in the slot.
  SetupCageUI();

  if (CinematicManager* cm = CinematicManager::instance.get()) {
    const eng::Quat rot = transform().rotation();
    Cinematic shot;
    // Stands 3 up and 6 along the cage's own Z axis, whichever way the cage is turned; the yaw of
    // 180 then faces the camera back toward it.
    shot.position = transform().position() + rot * eng::Vec3(0, 3, 6);
    shot.rotation = eng::EulerAngles(rot * eng::Euler(20, 180, 0));
    shot.cameraMode = CameraMode::Wait;
    // The shot is to hold until ResumeGame calls EndCinematic, hence the huge duration.
    shot.duration = 99999;
    shot.pitch = 100;
    shot.fieldOfViewOffset = 0;
    cm->StartCinematic(shot);
  }
  // With the box off, further attacks cannot trigger a second opening through it.
  if (auto* box = GetComponent<eng::BoxCollider>()) box->setEnabled(false);

  const int freed = save.GetSavedBearsCount();
  GamesServiceManager::UnlockAchievement(GamesServiceManager::achievementFirstBear);
  GamesServiceManager::SetAchievementValue(GamesServiceManager::achievement10Bears, freed, 10);
  GamesServiceManager::SetAchievementValue(GamesServiceManager::achievement20Bears, freed, 20);
  // The leaderboard takes whole milliseconds, while the slot's best time is kept in hundredths: a
  // run of 83.456 s is 83456 here and 8346 there.
  HubManager::SetBearLeaderboard(bearID, static_cast<int>(RoundEven(static_cast<double>(RunTime()) * 1000.0)));

  // Turned down to a tenth under the victory sound; ResumeGame sets it back to 1.
  if (MusicManager* music = MusicManager::Instance()) music->SetVolumeFactor(0.1f);
  if (gm && victoryMusic) gm->Create2DSound(victoryMusic, 100, 100, 1, true);
  // The key is spent before the commit, so the file holds the freed bear and the used key
  // together.
  if (isUsingKey)
    if (KeysManager* keys = Keys()) keys->RemoveKey(bearID);

  // The commit comes before the gate's display: nothing after the bear is marked free may stand
  // between it and the file.
  SaveManager::SaveFileToDisk();
  if (BearGate* gate = BearGate::Instance()) gate->UpdateConditionDisplay();
}

void BearCage::SetupCageUI() {
  if (!InTable(bearID)) return;
  eng::Object* panel = eng::World().FindPath(kPanelPath);
  if (!panel) {
    // No return yet: the best time below is recorded even without a panel to show it on.
    eng::log::Warn("No end-of-run panel at {}", kPanelPath);
  }
  const float t = RunTime();
  const NPCBearData& row = HubManager::bearsData[bearID];

  SaveGame& save = SaveManager::GetCurrentSave();
  bool newBest = false;
  if (bearID < save.bestTimes.size()) {
    const auto h = static_cast<std::int32_t>(RoundEven(static_cast<double>(t) * 100.0));
    std::int32_t& best = save.bestTimes[bearID];
    // Zero stands for no time yet, so a first run always counts as best. An equal time is not a
    // new best.
    if (best == 0 || h < best) {
      best = h;
      newBest = true;
    }
  }
  if (!panel) return;
  panel->SetActive(true);

  // Child 0 is the title, with the badge as its first child and the text as its second. Children 1
  // to 3 are the time, gold and coin lines, and the first child of child 4 gets the selection.
  if (panel->childCount() > 0) {
    eng::Object* title = panel->child(0);
    if (title->childCount() > 1)
      if (auto* label = title->child(1)->GetComponent<eng::Text>()) {
        label->SetText(fmt::format("{} {}!", LanguageManager::GetText("ui_freed"), row.GetName()));
        PlaceBadge(*title->child(0), *label);
      }
  }
  SetLabel(panel, 1, fmt::format("{}: {}", LanguageManager::GetText("ui_time"), TimerManager::SecondToTime(t, true)));
  SetLabel(panel, 2, GoldTimeLine(t, row.goldTime, newBest));
  const CoinsManager* coins = CoinsManager::Instance();
  SetLabel(panel, 3, fmt::format("{}: {}", LanguageManager::GetText("ui_coin_count"), coins ? coins->GetDisplayedCount() : 0));

  if (panel->childCount() > 4 && panel->child(4)->childCount() > 0)
    if (UINavManager* nav = GameManager::GetNavManager()) nav->SetSelectedObject(panel->child(4)->child(0), 0.25f);
  if (eng::Object* restart = eng::World().FindPath(std::string(kPanelPath) + "/Buttons/Fast Restart"))
    restart->SetActive(GameManager::fastRestart);
}

std::string BearCage::GoldTimeLine(float run, int gold, bool newBest) {
  const float g = static_cast<float>(gold);
  // The sign is printed by hand and the difference passed as a positive number: 58 s against 60
  // gives a minus and 2 s, 65.5 s a plus and 5.5 s. An exact match shows a plus.
  const float diff = run - g;
  return fmt::format("{}: {} ({}{}){}", LanguageManager::GetText("ui_gold_time"), TimerManager::SecondToTime(g, true),
                     diff < 0 ? "-" : "+", TimerManager::SecondToTime(std::fabs(diff), true),
                     newBest ? " " + LanguageManager::GetText("ui_new_best") : std::string());
}

void BearCage::ResumeGame() {
  if (eng::Object* panel = eng::World().FindPath(kPanelPath)) panel->SetActive(false);
  if (CinematicManager* cm = CinematicManager::instance.get()) cm->EndCinematic();
  if (PlayerController* player = PlayerController::instance.get()) player->ResumeLevel();
  if (UINavManager* nav = GameManager::GetNavManager()) nav->ShowCursor(false);
  if (MusicManager* music = MusicManager::Instance()) music->SetVolumeFactor(1);
  // Hides the whole cage, bear included, once the other steps are done.
  object().SetActive(false);
}
