/*
 * Runs the hub: it sets the scene up from the save on arrival, then serves its panels. Start
 * either stages the first visit or moves the player to the requested respawn point, then shows
 * bears, stickers and scenery, and last the ending if a static flag asks for it. Level panels work
 * through lastPlatform, the entrance in use, which StartLevel and CancelLevelStart read back;
 * character panels share the shopOpened flag. Update turns the cancel button into closing
 * whichever of the two is open. Bear and sticker lists use zero-based indices, while level numbers
 * passed to the panels start at 1.
 */
#include "game/progression/hub_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/cinematics/cinematic_trigger.h"
#include "game/cinematics/cutscene_animation_controller.h"
#include "game/core/coins_manager.h"
#include "game/core/game_manager.h"
#include "game/core/games_service_manager.h"
#include "game/core/language_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/core/timer_manager.h"
#include "game/core/twk_input.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "game/player/player_controller.h"
#include "game/progression/level_entrance.h"
#include "game/progression/mission_manager.h"
#include "game/ui/translate_ui.h"
#include "game/ui/ui_nav_manager.h"

#include <fmt/format.h>

#include <algorithm>

TWK_COMPONENT(HubManager) {
  t.field("bearCount", &HubManager::bearCount);
  t.field("normalRow", &HubManager::normalRow);
  t.field("goldRow", &HubManager::goldRow);
  t.field("evenRowColor", &HubManager::evenRowColor);
  t.field("oddRowColor", &HubManager::oddRowColor);
  t.field("goldEvenRowColor", &HubManager::goldEvenRowColor);
  t.field("goldOddRowColor", &HubManager::goldOddRowColor);
  t.field("levelPreview", &HubManager::levelPreview);
  t.field("stickersPreview", &HubManager::stickersPreview);
  t.field("hiddenSticker", &HubManager::hiddenSticker);
  t.field("introCutscene", &HubManager::introCutscene);
  t.field("endingScene", &HubManager::endingScene);
  t.field("speedrunBoardUrl", &HubManager::speedrunBoardUrl);
  t.state("shopOpened", &HubManager::shopOpened);
  t.state("lastText", &HubManager::lastText);
  t.method("StartLevel", &HubManager::StartLevel);
  t.method("CancelLevelStart", &HubManager::CancelLevelStart);
  t.method("OpenShop", &HubManager::OpenShop);
  t.method("CancelShop", &HubManager::CancelShop);
  t.method("TutorialTip", &HubManager::TutorialTip);
  t.method("HubIntroCinematic", &HubManager::HubIntroCinematic);
  t.method("TriggerTutorialHelp", &HubManager::TriggerTutorialHelp);
  t.method("CloseCoinDetectorWindow", &HubManager::CloseCoinDetectorWindow);
  t.method("OpenSpeedrunWebsite", &HubManager::OpenSpeedrunWebsite);
  t.method("ShowBearLeaderboard", &HubManager::ShowBearLeaderboard);
  t.method("InitLevelUI", &HubManager::InitLevelUI);
  t.method("InitHiveUI", &HubManager::InitHiveUI);
  t.method("LoadEndingScene", &HubManager::LoadEndingScene);
}

// respawnPoint and shouldLoadEndingScene carry requests from one scene to the next;
// PlacePlayerAtRespawn and LoadEndingScene clear them when they are used.
[[maybe_unused]] static const bool kHubStatics = [] {
  eng::RegisterStatic("HubManager", "respawnPoint", &HubManager::respawnPoint);
  eng::RegisterStaticReset("HubManager", "instance", &HubManager::instance);
  eng::RegisterStatic("HubManager", "shouldLoadEndingScene", &HubManager::shouldLoadEndingScene);
  eng::RegisterStaticReset("HubManager", "lastPlatform", &HubManager::lastPlatform);
  return true;
}();

// Padded to two digits from the one-based id: the bear at index 8 has id 9 and the key
// "char_bear_09".
std::string NPCBearData::GetNameKey() const { return fmt::format("char_bear_{:02}", bearId); }

std::string NPCBearData::GetName() const { return LanguageManager::GetText(GetNameKey()); }

// The two times differ in unit: bestTime is in hundredths of a second and goldTime in seconds, as
// FillBearRow prints them.
bool NPCBearData::IsGold(int bestTime) const { return save_layout::IsGoldTime(bestTime, goldTime); }

namespace {
// Numbers that ShowFreedBears passes to DisplayCosmetic as hat, body and skin. A row's position is
// the bear's index, so moving a row dresses another bear.
struct Looks {
  int head, body, skin;
};
// What each bear wears, in row order.
constexpr std::array<Looks, HubManager::BearCount> kLooks = {{
    // level 1
    {0, 0, 0}, {2, 34, 0}, {27, 0, 0}, {7, 88, 0}, {23, 17, 74}, {3, 75, 74}, {65, 66, 73}, {11, 0, 0},
    // level 2
    {0, 0, 14}, {62, 96, 14}, {13, 15, 14}, {30, 53, 14}, {23, 33, 14}, {3, 95, 14}, {44, 0, 14}, {11, 0, 14},
    // level 3
    {0, 0, 39}, {5, 0, 39}, {0, 87, 39}, {57, 52, 14}, {12, 33, 39}, {6, 0, 39}, {10, 0, 39}, {1, 16, 39},
    // level 4
    {65, 66, 0}, {65, 66, 22}, {65, 24, 14}, {65, 66, 74}, {4, 66, 0}, {65, 66, 39}, {65, 66, 71}, {65, 66, 35},
}};
}  // namespace

// The row fixes the id: no counter, so copies and later records change nothing.
const std::array<NPCBearData, HubManager::BearCount> HubManager::bearsData = [] {
  std::array<NPCBearData, BearCount> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i] = {static_cast<int>(i) + 1, save_layout::kBearGoldTimes[i], kLooks[i].head, kLooks[i].body, kLooks[i].skin};
  return rows;
}();

// Numbered from 0, unlike the name keys: index 8 gives "leaderboard_bear_08" but the name
// "char_bear_09". Take care not to pass a bearId where an index is expected.
const std::array<std::string, HubManager::BearCount> HubManager::leaderboardsIds = [] {
  std::array<std::string, BearCount> ids;
  for (int i = 0; i < BearCount; ++i) ids[static_cast<std::size_t>(i)] = fmt::format("leaderboard_bear_{:02}", i);
  return ids;
}();

namespace {

using save_layout::kLevelCount;
using save_layout::kStickersPerLevel;
constexpr float kShopSelectDelay = 0.4f;  // s before a character panel's default button is selected
constexpr float kIntroDuration = 8.0f;    // s of the first-visit travelling shot
const eng::Vec3 kFirstVisitCameraPos(70, -6, -54);
const eng::Vec3 kRespawnCameraOffset(0, 2, -6);
const eng::Vec3 kIntroEndCameraOffset(4, 2, -5);
const eng::Vec3 kTutorialHelperHome(0, -7, 43);

// The speedrun board's page names of the levels 1 to 4.
constexpr std::array<const char*, 4> kSpeedrunSlugs = {"Turtle_Village", "Snow_Valley", "Beemothep_Desert",
                                                      "Giant_House"};

// Searches the whole world at each call and may give null, which SetActive and SetImage accept.
// Panel looks only below the hub's own object.
eng::Object* Scene(std::string_view path) { return eng::World().FindPath(path); }

void SetActive(eng::Object* o, bool active) {
  if (o) o->SetActive(active);
}

// An index outside the list reads as false, so a save with a shorter list counts the rest as not
// found. Entry does the same with 0.
bool Flag(const std::vector<bool>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() && list[static_cast<std::size_t>(i)];
}

int Entry(const std::vector<std::int32_t>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : 0;
}

void SetImage(eng::Object* o, const std::string& sprite) {
  if (!o) return;
  if (auto* image = o->GetComponent<eng::UIImage>()) image->sprite = sprite;
}

CameraController* FreeCamera() {
  CameraManager* cams = CameraManager::Instance();
  return cams ? cams->playerCameraController.get() : nullptr;
}

void HideCursor() {
  if (UINavManager* nav = GameManager::GetNavManager()) nav->ShowCursor(false);
}

void ShowPlayerUI(bool show) {
  if (GameManager* gm = GameManager::instance.get()) gm->TogglePlayerUI(show);
}

// The bear's companion, where the model carries one.
eng::Object* PlayerCompanion() {
  const PlayerController* player = PlayerController::instance.get();
  return player ? player->object().Find("Model/body/Vureze") : nullptr;
}

}  // namespace

bool HubManager::IsGoldBear(int bearIndex, int bestTime) { return save_layout::IsGoldBear(bearIndex, bestTime); }

// bearID is the zero-based index, not NPCBearData's bearId. An index out of range is dropped
// without a message.
void HubManager::SetBearLeaderboard(int bearID, int time) {
  if (bearID < 0 || bearID >= BearCount) return;
  GamesServiceManager::PostToLeaderboard(leaderboardsIds[static_cast<std::size_t>(bearID)], time);
}

eng::Object* HubManager::Panel(std::string_view name) const { return object().Find(name); }

// ---- arrival ----------------------------------------------------------------------------------

void HubManager::Awake() {
  instance = this;
  // Left from an earlier visit, the entrance is gone and no panel is open any more.
  lastPlatform.reset();
  // This static outlives the scene. Left true, it would make Update send a cancel press to
  // CancelLevelStart with no panel open.
  LevelEntrance::isSelectingLevel = false;
}

// The tutorial flag decides the way in: while it is set, the intro is staged and any respawn
// request stays untouched. The display steps after it only read the save.
void HubManager::Start() {
  instance = this;
  if (SaveManager::GetCurrentSave().tutorial) StartFirstVisit();
  else {
    SetActive(Scene(paths::kIntroObjects), false);
    PlacePlayerAtRespawn();
  }
  ShowFreedBears();
  BuildBearTable();
  ShowStickers();
  ReportGoldAndStickers();
  ShowLevel4Scenery();
  // Tests for exactly one bear, and nothing here records that the cinematic played: it is queued
  // at each arrival until a second bear is saved.
  if (SaveManager::GetCurrentSave().GetSavedBearsCount() == 1)
    if (eng::Object* first = Scene(paths::kFirstBearCinematic))
      if (auto* trigger = first->GetComponent<CinematicTrigger>())
        if (CinematicManager* cm = CinematicManager::instance.get()) cm->StartCinematicQueue(trigger->cinematics);
  // Comes last because it moves the player again, overriding the place chosen by the respawn step.
  if (shouldLoadEndingScene) LoadEndingScene();
}

// The tutorial flag stays set here and is cleared only by HubIntroCinematic, so leaving before
// that stages the first visit again. The companion stays hidden until then too.
void HubManager::StartFirstVisit() {
  if (PlayerController* player = PlayerController::instance.get()) player->SetRotation(eng::Quat(1, 0, 0, 0));
  if (CameraController* cam = FreeCamera()) cam->SetCameraPos(kFirstVisitCameraPos);
  SetActive(PlayerCompanion(), false);
  if (CutsceneAnimationController* intro = introCutscene.get()) intro->PlayAnimation();
}

void HubManager::PlacePlayerAtRespawn() {
  // Copied and cleared before the lookup, so an unknown name is used up as well and cannot affect
  // a later arrival.
  const std::string point = respawnPoint;
  respawnPoint.clear();
  if (point.empty()) return;
  eng::Object* points = Scene(paths::kRespawnPoints);
  eng::Object* target = points ? points->Find(point) : nullptr;
  PlayerController* player = PlayerController::instance.get();
  if (!target) {
    eng::log::Warn("hub: no respawn point '{}'; the player starts at the scene's place", point);
    return;
  }
  if (!player) return;
  // The player is placed one unit above the mark. The camera offset is turned by the mark's
  // rotation, so it keeps the same side of the player whichever way the mark faces. With an
  // unturned mark at (10, 0, 5), the player goes to (10, 1, 5) and the camera to (10, 3, -1).
  player->SetPosition(target->transform().position() + eng::Vec3(0, 1, 0));
  player->SetRotation(target->transform().rotation());
  if (CameraController* cam = FreeCamera())
    cam->SetCameraPos(player->transform().position() + target->transform().rotation() * kRespawnCameraOffset);
}

// A child's position under the bears object is its bear index, so the scene's order must match
// bearsData and the save's list.
void HubManager::ShowFreedBears() const {
  eng::Object* bears = Scene(paths::kHubBears);
  if (!bears) return;
  const SaveGame& save = SaveManager::GetCurrentSave();
  const int n = std::min(BearCount, bears->childCount());
  for (int i = 0; i < n; ++i) {
    eng::Object* bear = bears->child(i);
    // Only hides: a saved bear is never switched on here, so the scene has to hold the bears
    // active.
    if (!Flag(save.savedBears, i)) {
      bear->SetActive(false);
      continue;
    }
    if (auto* looks = bear->GetComponentInChildren<BearCosmetics>(true)) {
      const NPCBearData& row = bearsData[static_cast<std::size_t>(i)];
      looks->DisplayCosmetic(row.headItem, Cosmetic::CosmeticType::Hat);
      looks->DisplayCosmetic(row.bodyItem, Cosmetic::CosmeticType::Body);
      looks->DisplayCosmetic(row.skin, Cosmetic::CosmeticType::Skin);
    }
  }
}

// Child 0 is the header and serves as the template for the rows. Their number comes from the
// component's bearCount field, not from the constant BearCount.
void HubManager::BuildBearTable() const {
  eng::Object* table = Panel(paths::kBearInfoTable);
  if (!table || table->childCount() == 0) return;
  eng::Object* header = table->child(0);
  const std::vector<TranslateUI*> labels = header->GetComponentsInChildren<TranslateUI>(true);
  // Translation is off while the header is cloned, so that the rows come out with it off and leave
  // their texts to FillBearRow. The header gets it back at the end.
  for (TranslateUI* l : labels) l->setEnabled(false);
  const auto* rect = header->GetComponent<eng::RectTransform>();
  const float height = rect ? rect->size().y : 0.0f;
  // Rows are stacked below the header by its height: at 40 units, row 3 sits at y = -120. Without
  // a rect the height is 0 and the rows lie on top of the header.
  for (int i = 1; i <= bearCount; ++i) {
    eng::Object* row = eng::World().Instantiate(*header, table);
    row->setName(fmt::format("Row {}", i));
    if (auto* rowRect = row->GetComponent<eng::RectTransform>())
      rowRect->SetAnchoredPosition(eng::Vec2(0, -(height * static_cast<float>(i))));
  }
  for (TranslateUI* l : labels) l->setEnabled(true);
}

void HubManager::ShowStickers() const {
  eng::Object* stickers = Scene(paths::kHubStickers);
  if (!stickers) return;
  const SaveGame& save = SaveManager::GetCurrentSave();
  // The child's position is the sticker id. The smaller of the two counts keeps the loop inside
  // the children the scene has.
  const int n = std::min(stickers->childCount(), SaveGame::StickerCount);
  for (int i = 0; i < n; ++i) stickers->child(i)->SetActive(Flag(save.stickers, i));
}

// Sends totals taken from the save, not increments, so arriving again with the same save reports
// the same values.
void HubManager::ReportGoldAndStickers() const {
  const SaveGame& save = SaveManager::GetCurrentSave();
  const int gold = save.GetGoldBearsCount();
  if (gold >= 1) {
    GamesServiceManager::UnlockAchievement(GamesServiceManager::achievementFirstGoldBear);
    GamesServiceManager::SetAchievementValue(GamesServiceManager::achievement20GoldBears, gold, 20);
  }
  if (save.GetStickerCount() >= static_cast<int>(save.stickers.size()))
    GamesServiceManager::UnlockAchievement(GamesServiceManager::achievementAllStickers);
}

void HubManager::ShowLevel4Scenery() const {
  const SaveGame& save = SaveManager::GetCurrentSave();
  eng::Object* stuff = Scene(paths::kLevel4Stuff);
  if (!stuff) return;
  // The scenery needs at least 12 saved bears. The cutscene inside it shows only while level 4,
  // index 3 here, has none saved: 12 bears all from levels 1 to 3 show it, and the first bear of
  // level 4 removes it.
  if (save.GetSavedBearsCount() > 11) SetActive(stuff->Find(paths::kScientistCutscene), save.GetSavedBearsCountInLevel(3) == 0);
  else stuff->SetActive(false);
}

// ---- level panels -----------------------------------------------------------------------------

void HubManager::InitLevelUI(int levelID) {
  // levelID starts at 1, while the save, coin and preview lists start at 0, hence the levelID - 1
  // below. The range test protects those lookups.
  if (levelID < 1 || levelID > kLevelCount) {
    eng::log::Warn("hub: no level panel for level {}", levelID);
    return;
  }
  eng::Object* panel = Panel(paths::kStartLevelPanel);
  if (!panel) return;
  const std::size_t level = static_cast<std::size_t>(levelID - 1);
  if (level < levelPreview.size()) SetImage(panel->Find("Preview"), levelPreview[level]);
  if (eng::Object* title = panel->Find("Title"))
    if (auto* tr = title->GetComponentInChildren<TranslateUI>(true)) {
      tr->key = "ui_level" + std::to_string(levelID);
      tr->UpdateText();
    }
  // Child 0 is the table's header, so bear row r is child r + 1. With 8 bears a level, level 2
  // fills its rows with bears 8 to 15.
  if (eng::Object* table = panel->Find("BearInfo Table"))
    for (int r = 0; r < BearsPerLevel && r + 1 < table->childCount(); ++r)
      FillBearRow(table->child(r + 1), r, r + BearsPerLevel * (levelID - 1));
  // The "/3" is written into the format, while the icons below follow kStickersPerLevel: a change
  // to that constant has to be made here too.
  if (eng::Object* info = panel->Find("Info"))
    if (auto* text = info->GetComponent<eng::Text>())
      text->SetText(fmt::format("{0}: {1}/{2}\n{3}: {4}/3", LanguageManager::GetText("ui_coins_found"),
                                CoinsManager::GetCollectedCoinsInLevel(levelID - 1), CoinsManager::CoinsPerLevel[level],
                                LanguageManager::GetText("ui_stickers_found"),
                                SaveManager::GetCurrentSave().GetStickerCountInLevel(levelID - 1)));
  panel->SetActive(true);
  if (UINavManager* nav = GameManager::GetNavManager()) nav->SetSelectedObject(panel->Find("GO"));
  FillPanelStickers(panel, levelID);
}

void HubManager::FillBearRow(eng::Object* row, int r, int bear) const {
  const SaveGame& save = SaveManager::GetCurrentSave();
  const NPCBearData& data = bearsData[static_cast<std::size_t>(bear)];
  // The texts are taken by their order in the row: name, best time, gold time. Reordering them in
  // the scene swaps the columns.
  const std::vector<eng::Text*> texts = row->GetComponentsInChildren<eng::Text>(true);
  const int best = Entry(save.bestTimes, bear);
  if (texts.size() >= 3) {
    texts[0]->SetText(Flag(save.savedBears, bear) ? data.GetName() : "???");
    // The best time is stored in hundredths: 4250 becomes 42.5 seconds. The gold time below is
    // already in seconds and is not divided.
    texts[1]->SetText(TimerManager::SecondToTime(static_cast<float>(best) / 100.0f, true));
    texts[2]->SetText(TimerManager::SecondToTime(static_cast<float>(data.goldTime), false));
  }
  const bool gold = data.IsGold(best);
  if (auto* image = row->GetComponent<eng::UIImage>()) {
    image->sprite = gold ? goldRow : normalRow;
    const bool even = r % 2 == 0;
    image->color = even ? (gold ? goldEvenRowColor : evenRowColor) : (gold ? goldOddRowColor : oddRowColor);
  }
  if (auto* button = row->GetComponent<eng::Button>()) {
    // The same rows are refilled each time a level panel opens. Without clearing, a click on a row
    // of level 2 would also open the leaderboard of the level shown before.
    button->onClick.bindings.clear();
    button->onClick.RemoveAllListeners();
    // The listener stays with the button, so it holds a handle and checks it when clicked. The
    // cast is needed because this method is const and ShowBearLeaderboard is not.
    eng::Handle<HubManager> self(const_cast<HubManager*>(this));
    button->onClick.AddListener([self, bear] {
      if (HubManager* hub = self.get()) hub->ShowBearLeaderboard(bear);
    });
  }
}

void HubManager::FillPanelStickers(eng::Object* panel, int levelID) const {
  const SaveGame& save = SaveManager::GetCurrentSave();
  for (int k = 0; k < kStickersPerLevel; ++k) {
    // Ids run on across the levels: with 3 a level, level 2 has ids 3, 4 and 5, shown in "Sticker
    // 1" to "Sticker 3". A found sticker without a preview image falls back to the hidden one.
    const int id = kStickersPerLevel * (levelID - 1) + k;
    const bool found = Flag(save.stickers, id);
    const bool known = id < static_cast<int>(stickersPreview.size());
    SetImage(panel->Find(fmt::format("Sticker {}", k + 1)),
             found && known ? stickersPreview[static_cast<std::size_t>(id)] : hiddenSticker);
  }
}

void HubManager::InitHiveUI() {
  eng::Object* panel = Panel(paths::kHivePanel);
  if (!panel) return;
  panel->SetActive(true);
  if (UINavManager* nav = GameManager::GetNavManager()) nav->SetSelectedObject(panel->Find("GO"));
}

// The entrance does the actual start; this method only closes its panel and the player's UI. An
// entrance already starting is ignored, so pressing GO twice starts it once.
void HubManager::StartLevel() {
  LevelEntrance* entrance = lastPlatform.get();
  if (!entrance || entrance->starting) return;
  entrance->StartPlatform();
  SetActive(Panel(entrance->IsHive() ? paths::kHivePanel : paths::kStartLevelPanel), false);
  ShowPlayerUI(false);
}

void HubManager::CancelLevelStart() {
  // Cleared before the entrance is checked, so a vanished entrance cannot leave Update treating
  // later cancel presses as level cancels.
  LevelEntrance::isSelectingLevel = false;
  LevelEntrance* entrance = lastPlatform.get();
  if (!entrance) return;
  SetActive(Panel(entrance->IsHive() ? paths::kHivePanel : paths::kStartLevelPanel), false);
  if (PlayerController* player = PlayerController::instance.get()) player->EnablePhysics(true);
  ShowPlayerUI(true);
  HideCursor();
}

// ---- character panels and small actions -------------------------------------------------------

void HubManager::OpenShop(const std::string& shopName) {
  // Speedrun saves get no character panels, and only one panel may be open at a time.
  if (SaveManager::speedrunSave || shopOpened) return;
  eng::Object* panel = Panel(shopName);
  if (!panel) {
    eng::log::Warn("hub: no panel '{}'", shopName);
    return;
  }
  // Set only after the panel was found; a wrong name would otherwise block the other panels until
  // a cancel.
  shopOpened = true;
  panel->SetActive(true);
  ShowPlayerUI(false);
  if (CameraManager* cams = CameraManager::Instance()) {
    cams->EnableCinematicVcam(true);
    // The pose is found by name, so "Shop" needs a scene object called "Shop Camera Position".
    // Without one, the cinematic camera is still on but its transform is not set here.
    if (eng::Object* pose = Scene(shopName + " Camera Position")) cams->SetCinematicVCamTransform(pose->transform());
  }
  if (shopName == "Verereziz")
    if (auto* missions = eng::World().FindObjectOfType<MissionManager>()) missions->OnOpenUI();
  // Any panel other than these two must have a child named "Exit" to be selected. The selection is
  // delayed by 0.4 s.
  const char* button = shopName == "Shop" ? "6HP" : shopName == "Verereziz" ? "Start Mission" : "Exit";
  if (UINavManager* nav = GameManager::GetNavManager()) nav->SetSelectedObject(panel->Find(button), kShopSelectDelay);
}

void HubManager::CancelShop(const std::string& shopName) {
  if (!shopOpened) return;
  shopOpened = false;
  SetActive(Panel(shopName), false);
  ShowPlayerUI(true);
  if (CameraManager* cams = CameraManager::Instance()) {
    // The player's camera is moved while the cinematic one is still enabled, so it is in place
    // before the view is handed back.
    cams->ForceMovePlayerCam();
    cams->EnableCinematicVcam(false);
  }
  HideCursor();
}

// For the calls A, "", A, B the box is shown, hidden, shown and shown, but the text is set and the
// clip played only for the first A and for B.
void HubManager::TutorialTip(const std::string& key) {
  eng::Object* tip = Panel(paths::kTutorialTip);
  if (!tip) return;
  tip->SetActive(!key.empty());
  // "" only hides: the same key after it shows the box again without replaying it.
  if (key.empty() || key == lastText) return;
  if (eng::Object* text = tip->Find("Text"))
    if (auto* label = text->GetComponent<eng::Text>()) label->SetText(LanguageManager::GetText(key));
  if (auto* clip = tip->GetComponent<eng::ClipPlayer>()) {
    // Stopped first so that a new tip arriving while the clip still runs plays it from the start.
    clip->Stop();
    clip->Play();
  }
  lastText = key;
}

void HubManager::TriggerTutorialHelp() {
  eng::Object* helper = Scene(paths::kTutorialHelper);
  if (!helper) return;
  eng::Transform& t = helper->transform();
  // Below a world height of -20 each call lifts the helper by one unit; otherwise it goes to its
  // home, which is a local position. From y = -22.5 three calls raise it to -19.5 and the fourth
  // sends it home.
  if (t.position().y < -20) t.setPosition(t.position() + eng::Vec3(0, 1, 0));
  else t.setLocalPosition(kTutorialHelperHome);
}

void HubManager::CloseCoinDetectorWindow() {
  SetActive(Scene(paths::kCoinDetectorDialog), false);
  ShowPlayerUI(true);
  HideCursor();
}

// Level 2 gives the base address followed by "/Snow_Valley", so the base must not end in a slash.
// A level without a page gives an empty string, which OpenSpeedrunWebsite takes as nothing to
// open.
std::string HubManager::SpeedrunPage(int levelID) const {
  if (levelID < 1 || levelID > static_cast<int>(kSpeedrunSlugs.size())) return {};
  return speedrunBoardUrl + "/" + kSpeedrunSlugs[static_cast<std::size_t>(levelID - 1)];
}

void HubManager::OpenSpeedrunWebsite() {
  const LevelEntrance* entrance = lastPlatform.get();
  if (!entrance) return;
  const std::string page = SpeedrunPage(entrance->levelID);
  if (!page.empty()) eng::System::OpenLink(page);
}

// Takes the same zero-based index that FillBearRow stores in each row's listener.
void HubManager::ShowBearLeaderboard(int bearID) {
  if (bearID < 0 || bearID >= BearCount) return;
  GamesServiceManager::ShowLeaderboard(leaderboardsIds[static_cast<std::size_t>(bearID)]);
}

// ---- first visit and ending -------------------------------------------------------------------

void HubManager::HubIntroCinematic() {
  if (eng::Object* intro = Scene(paths::kIntroObjects)) {
    SetActive(intro->Find("Vureze"), false);
    SetActive(intro->Find("Tutorial Oob"), false);
  }
  SetActive(PlayerCompanion(), true);
  // Cleared in memory here and written by the save at the end, so the next arrival takes the
  // respawn path.
  SaveManager::GetCurrentSave().tutorial = false;
  if (eng::Object* travel = Scene(paths::kIntroCameraTravelling))
    if (auto* anim = travel->GetComponent<eng::ClipPlayer>()) anim->setEnabled(true);
  // A cinematic without text, in Wait mode, for the same 8 seconds that IntroRoutine moves the
  // camera. Both use kIntroDuration so that they end together.
  if (CinematicManager* cm = CinematicManager::instance.get())
    cm->StartCinematic(Cinematic("", eng::Vec3(0.0f), eng::Vec3(0.0f), CameraMode::Wait,
                                 kIntroDuration, "", 100, 0));
  SetActive(Panel(paths::kHubLogo), true);
  if (eng::Object* intro = Scene(paths::kIntroObjects))
    if (eng::Object* view = intro->Find("Intro View Player Pos"))
      if (PlayerController* player = PlayerController::instance.get()) {
        player->SetPosition(view->transform().position());
        // Only the mark's turn about y is passed, so a tilted mark does not tilt the player.
        player->SetRotation(view->transform().eulerAngles().y);
      }
  StartRoutine(IntroRoutine());
  SaveManager::SaveFileToDisk();
}

eng::Routine HubManager::IntroRoutine() {
  // Held by handle because the loop runs over many frames and the object may be destroyed between
  // two of them.
  eng::Handle<eng::Object> travel(Scene(paths::kIntroCameraTravelling));
  if (eng::Object* t = travel.get())
    if (auto* anim = t->GetComponent<eng::ClipPlayer>()) anim->Play();
  const double start = eng::Time::time();
  // The clip moves the travelling object, not the camera, so its transform is copied to the
  // cinematic camera every frame until 8 seconds have passed.
  while (eng::Time::time() - start < kIntroDuration) {
    if (eng::Object* t = travel.get())
      if (CameraManager* cams = CameraManager::Instance()) cams->SetCinematicVCamTransform(t->transform());
    co_await eng::NextFrame();
  }
  SetActive(Panel(paths::kHubLogo), false);
  // The offset is added in world axes, unlike the one in PlacePlayerAtRespawn, so the camera's
  // side does not depend on the player's facing.
  if (PlayerController* player = PlayerController::instance.get())
    if (CameraController* cam = FreeCamera()) cam->SetCameraPos(player->transform().position() + kIntroEndCameraOffset);
}

void HubManager::LoadEndingScene() {
  // Cleared before the checks, so the request is used up even when no ending object is set.
  shouldLoadEndingScene = false;
  eng::Object* ending = endingScene.get();
  if (!ending) return;
  ending->SetActive(true);
  // The first child marks where the player stands. An ending without children is still shown, and
  // the player stays where Start put them.
  if (ending->childCount() == 0) return;
  const eng::Transform& mark = ending->child(0)->transform();
  if (PlayerController* player = PlayerController::instance.get()) {
    player->SetPosition(mark.position());
    player->SetRotation(mark.eulerAngles().y);
  }
}

// ---- every frame ------------------------------------------------------------------------------

void HubManager::Update() {
  // Placed before the pause test, so any button hides the helper even while the game is paused.
  if (TWKInput::AnyButton()) SetActive(Scene(paths::kHoldingHelper), false);
  if (GameManager::pause || !TWKInput::PressCancel()) return;
  // A level panel takes precedence, so one press closes one thing: the level choice or the
  // character panel, never both.
  if (LevelEntrance::isSelectingLevel) CancelLevelStart();
  else if (shopOpened) {
    // CancelShop restores the camera, UI and flag but hides only the panel it is given, so the
    // "Verereziz" panel has to be hidden separately.
    CancelShop("Shop");
    SetActive(Panel("Verereziz"), false);
  }
}
