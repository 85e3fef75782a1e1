/*
 * Runs a studio where the player tries on cosmetics, buys them or draws them from a case. The
 * trigger calls Enter, which holds the player and shows the UI, directly or after a cinematic.
 * ShowStudioUI sets isRunning, and Update drives the camera, tiles and cancel input until Leave or
 * Help clears it. Items being tried on go straight into the save's worn list even when locked, so
 * RemoveLockedItems has to run before a save that could store them. Ownership also lives in the
 * save; the wardrobe tiles are built from it once and then updated by UnlockItem.
 */
#include "game/cosmetics/studio_manager.h"

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/coins_manager.h"
#include "game/core/fast_math.h"
#include "game/core/game_manager.h"
#include "game/core/games_service_manager.h"
#include "game/core/language_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/core/twk_utils.h"
#include "game/cinematics/npc.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "game/cosmetics/cosmetic_displayer.h"
#include "game/cosmetics/cosmetics_manager.h"
#include "game/player/player_controller.h"
#include "game/progression/date_time_manager.h"
#include "game/ui/ui_nav_manager.h"

#include <algorithm>
#include <cmath>

using eng::Vec2;
using eng::Vec3;
using R = Cosmetic::Rarity;

TWK_COMPONENT(StudioManager) {
  t.field("vCam", &StudioManager::vCam);
  t.field("moneyDisplay", &StudioManager::moneyDisplay);
  t.field("vererezizDisplay", &StudioManager::vererezizDisplay);
  t.field("itemNameDisplay", &StudioManager::itemNameDisplay);
  t.field("coinImage", &StudioManager::coinImage);
  t.field("vererezizImage", &StudioManager::vererezizImage);
  t.field("lootboxSound", &StudioManager::lootboxSound);
  t.field("shopPricesPerRarity", &StudioManager::shopPricesPerRarity);
  t.field("daraderuzCinematic", &StudioManager::daraderuzCinematic);
  t.field("daraderuz", &StudioManager::daraderuz);
  t.field("daraderuzPath", &StudioManager::daraderuzPath);
  t.field("daraderuzStart", &StudioManager::daraderuzStart);
  t.field("daraderuzEnd", &StudioManager::daraderuzEnd);
  t.state("camAngle", &StudioManager::camAngle);
  t.state("isShopOpened", &StudioManager::isShopOpened);
  t.state("isOpeningCase", &StudioManager::isOpeningCase);
  t.state("caseOpeningSpeed", &StudioManager::caseOpeningSpeed);
  t.state("currentTab", &StudioManager::currentTab);
  t.state("daraderuzRunT", &StudioManager::daraderuzRunT);
  t.method("OpenShopWindow", &StudioManager::OpenShopWindow);
  t.method("SwitchTab", &StudioManager::SwitchTab);
  t.method("OpenCase", &StudioManager::OpenCase);
  t.method("CloseWinTab", &StudioManager::CloseWinTab);
  t.method("Help", &StudioManager::Help);
  // EquipCosmetic is overloaded, so the cast picks the one-argument version, which takes its slot
  // from currentTab.
  t.method("EquipCosmetic", static_cast<void (StudioManager::*)(int)>(&StudioManager::EquipCosmetic));
  t.method("OpenBuyWindow", &StudioManager::OpenBuyWindow);
  t.method("BuyItem", &StudioManager::BuyItem);
  t.method("Exit", &StudioManager::Exit);
}

// The lambda registers isRunning during static initialisation. The bool exists only to give that
// call something to initialise, and nothing reads it.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("StudioManager", "isRunning", &StudioManager::isRunning);
  return true;
}();

namespace {

constexpr float kSelectDelay = 0.2f;   // s before a newly shown screen's button is selected
constexpr float kCaseIntro = 0.1f;     // s of game time before a press may speed the case up
constexpr float kCaseRest = 3.9f;      // s of game time for the rest of the animation
constexpr float kCaseRush = 3.0f;      // time scale a press sets
constexpr float kCaseRushFall = 2.0f;  // its fall per real second

const char* kMain = "Main";
const char* kPlayerLock = "Main/Player Lock";
const char* kOpenShop = "Main/Open Shop";
const char* kViewport = "Main/Panel/Viewport";
const char* kTabs = "Main/Panel/Tab Selection";
const char* kShop = "Shop";
const char* kShopItems = "Shop/Shop Window/Items";
const char* kOpenCaseButton = "Shop/Open Case";
const char* kBuyItem = "Shop/Buy Item";
const char* kCaseOpening = "Case Opening";
const char* kLootbox = "Case Opening/Lootbox";
const char* kLootboxTile = "Case Opening/Lootbox/lootbox/Cosmetic";
const char* kWin = "Case Opening/Win";
const char* kHudCoins = "GameManager/Canvas/Player UI/Coins UI/Text";

void SetText(eng::Object* o, const std::string& s) {
  if (!o) return;
  if (auto* t = o->GetComponent<eng::Text>()) t->SetText(s);
}

void SetInteractable(eng::Object* o, bool on) {
  if (!o) return;
  if (auto* b = o->GetComponent<eng::Button>()) b->interactable = on;
}

// "{0}", "{1}", "{2}" of a translated pattern.
std::string Fill(std::string pattern, const std::vector<std::string>& args) {
  // Each argument replaces the first occurrence of its slot, and a slot the pattern lacks is
  // skipped: "{0} for {1}" with "Hat" and "50" becomes "Hat for 50".
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string slot = "{" + std::to_string(i) + "}";
    if (auto at = pattern.find(slot); at != std::string::npos) pattern.replace(at, slot.size(), args[i]);
  }
  return pattern;
}

// This is a reference into the current save, so a write through it is what the next save to disk
// stores.
std::vector<std::int32_t>& Worn() { return SaveManager::GetCurrentSave().equipedCosmetics; }

BearCosmetics* PlayerLooks() {
  PlayerController* p = PlayerController::instance.get();
  return p ? p->GetCosmeticsScript() : nullptr;
}

}  // namespace

// Resolves the path on each call and gives null when the UI or the path is absent. Callers have to
// allow for null, so that a missing piece of the layout skips its own step and no more.
eng::Object* StudioManager::UI(const char* path) const {
  eng::Object* ui = studioUI.get();
  eng::Transform* t = ui ? ui->transform().Find(path) : nullptr;
  return t ? &t->object() : nullptr;
}

// The viewport's children stand in CosmeticType order, so a slot, a tab number and the enum value
// are the same index. Reordering the grids in the scene would mix up the types.
eng::Object* StudioManager::WardrobeGrid(int slot) const {
  eng::Object* v = UI(kViewport);
  return v && slot >= 0 && slot < v->childCount() ? v->child(slot) : nullptr;
}

// An id past the end of the unlock list counts as locked: with 10 entries, id 9 reads the last
// flag and id 10 is not owned. Testing id <= 0 first also keeps a negative id away from the
// unsigned cast.
bool StudioManager::Owned(int id) {
  const auto& owned = SaveManager::GetCurrentSave().unlockCosmetics;
  // Id 0 (nothing worn) is never locked.
  return id <= 0 || (static_cast<std::size_t>(id) < owned.size() && owned[static_cast<std::size_t>(id)]);
}

void StudioManager::Start() {
  eng::Object* ui = eng::World().Find("Studio UI");
  eng::Object* cam = eng::World().Find("Studio UI Camera");
  studioUI = ui;
  studioUICamera = cam;
  if (ui) ui->SetActive(false);
  if (cam) cam->SetActive(false);
  EnableVCam(false);
  // Zero stands for the start pose set below, so the first StartDaraderuz(true) runs the whole
  // path.
  daraderuzRunT = 0;
  if (eng::Object* d = daraderuz.get())
    if (eng::Object* s = daraderuzStart.get()) d->transform().SetPositionAndRotation(s->transform().position(), s->transform().rotation());
}

// The time scale is global and may still be raised by a case animation, so it is put back here.
// isRunning is static: left set, it would make the next StudioManager ignore its trigger.
void StudioManager::OnDestroy() {
  if (isRunning) eng::Time::setTimeScale(1.0f);
  isRunning = false;
  SingletonBehavior<StudioManager>::OnDestroy();
}

// During the first-visit cinematic isRunning is still false, so the separate cinematic test is
// what keeps the trigger from entering a second time.
void StudioManager::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer) || isRunning || SaveManager::speedrunSave) return;
  const CinematicManager* cm = CinematicManager::instance.get();
  if (cm && cm->isRunning) return;
  Enter();
}

void StudioManager::Enter() {
  if (PlayerController* p = PlayerController::instance.get()) {
    p->EnablePhysics(false);
    p->SetPosition(transform().position());
    // The player is turned half a circle from the trigger's own facing.
    p->SetRotation(transform().rotation() * eng::AngleAxis(180.0f, eng::kVec3Up));
  }
  StartDaraderuz(true);
  SaveGame& save = SaveManager::GetCurrentSave();
  CinematicManager* cm = CinematicManager::instance.get();
  // With the save flag set, the UI waits for the cinematic's callback. The flag is then cleared,
  // so later entries go straight to ShowStudioUI.
  if (save.daraderuzCutscene && cm && !daraderuzCinematic.empty()) {
    cm->SetCallback([this] { ShowStudioUI(); });
    if (CameraManager* cams = CameraManager::Instance()) cams->EnableSmoothTransition(true);
    cm->StartCinematicQueue(daraderuzCinematic);
    save.daraderuzCutscene = false;
  } else {
    ShowStudioUI();
  }
  if (UINavManager* nav = GameManager::GetNavManager()) {
    nav->useCameraSpaceUI = true;
    if (eng::Object* cam = studioUICamera.get()) nav->uiCamera = cam->GetComponent<eng::Camera>();
  }
  // Remembers the outfit worn on entry, which RemoveLockedItems falls back to. Slots the save does
  // not hold become 0: a list of two entries fills the first two and leaves the rest empty.
  const auto& worn = Worn();
  for (std::size_t i = 0; i < cosmeticsEquipedOnEnter.size(); ++i)
    cosmeticsEquipedOnEnter[i] = i < worn.size() ? worn[i] : 0;
  if (eng::Object* lock = UI(kPlayerLock)) lock->SetActive(false);
  // Update skips cancel on this frame, so a press made while walking in does not close the studio
  // at once.
  enterFrame_ = eng::World().frameCount();
}

// Runs on entry and again as the callback after Help, so it has to be repeatable: InitMainUI
// returns early once the tiles exist, and the camera angles start over each time.
void StudioManager::ShowStudioUI() {
  isRunning = true;
  if (GameManager* gm = GameManager::instance.get()) gm->TogglePlayerUI(false);
  if (eng::Object* ui = studioUI.get()) ui->SetActive(true);
  if (eng::Object* cam = studioUICamera.get()) cam->SetActive(true);
  InitMainUI();
  camAngle = Vec2(200.0f, -12.0f);
  camInertia = Vec2(0.0f);
  SetInteractable(UI(kOpenCaseButton), CoinsManager::CanBuy(kCasePrice));
  // isShopOpened outlives the UI being hidden, so the selection has to follow the screen that
  // comes back and not assume the wardrobe.
  SelectLater(UI(isShopOpened ? kOpenCaseButton : kOpenShop));
  if (eng::Object* label = itemNameDisplay.get() ? &itemNameDisplay->object() : nullptr) SetText(label, "");
  ShowCoins();
  EnableVCam(true);
}

void StudioManager::SelectLater(eng::Object* target) const {
  if (!target) return;
  if (UINavManager* nav = GameManager::GetNavManager()) nav->SetSelectedObject(target, kSelectDelay);
}

// Clones child 0 of each grid once per item, then turns that child into the tile for wearing
// nothing. Until the cosmetics are loaded it returns with isInit still false, so the next
// ShowStudioUI tries again.
void StudioManager::InitMainUI() {
  if (isInit || !CosmeticsManager::IsInit()) return;
  isInit = true;
  SaveGame& save = SaveManager::GetCurrentSave();
  for (const Cosmetic* c : CosmeticsManager::cosmeticList) {
    if (c->rarity == R::Hive) continue;
    const auto id = static_cast<std::size_t>(c->unlockId);
    // Special items are unlocked in the save here, before SetLocked below reads it, so their tiles
    // appear open. Hive items were skipped above and get no tile.
    if (c->rarity == R::Special && id < save.unlockCosmetics.size()) save.unlockCosmetics[id] = true;
    eng::Object* grid = WardrobeGrid(static_cast<int>(c->type));
    if (!grid || grid->childCount() == 0) continue;
    // Counted before cloning, k includes the default tile at index 0 and so is the new tile's
    // place in rows of three. k = 4 gives column 1 and row 1: x = 0 and y = -kTileStep - 80.
    const int k = grid->childCount();
    eng::Object* tile = eng::World().Instantiate(*grid->child(0), grid);
    if (!tile) continue;
    if (auto* rect = tile->GetComponent<eng::RectTransform>())
      rect->anchoredPosition = Vec2(kTileStep * static_cast<float>(k % 3) - kTileStep, -kTileStep * static_cast<float>(k / 3) - 80.0f);
    // UnlockItem finds the tile again by this name, so it has to stay the plain unlock id.
    tile->setName(std::to_string(c->unlockId));
    auto* d = tile->GetComponent<CosmeticDisplayer>();
    if (!d) continue;
    d->SetItemDisplay(c, true);
    d->SetLocked(!Owned(c->unlockId));
    if (eng::Button* b = d->GetButton()) {
      b->onClick.RemoveAllListeners();
      const int unlockId = c->unlockId;
      b->onClick.AddListener(*this, [this, unlockId] { EquipCosmetic(unlockId); });
    }
  }
  // Child 0 is changed only now, after the loop above has finished using it as the template for
  // the clones.
  for (int slot = 0; slot < 4; ++slot) {
    eng::Object* grid = WardrobeGrid(slot);
    if (!grid || grid->childCount() == 0) continue;
    if (auto* rect = grid->GetComponent<eng::RectTransform>()) {
      // Rounds up to whole rows of three, so the scroll range covers a part-filled last row: 7
      // tiles give 9 / 3 = 3 rows, and 6 tiles give 8 / 3 = 2.
      const int rows = (grid->childCount() + 2) / 3;
      rect->sizeDelta.y = kTileStep * static_cast<float>(rows);
    }
    if (auto* first = grid->child(0)->GetComponent<CosmeticDisplayer>()) {
      first->SetDisplayAsDefault(static_cast<Cosmetic::CosmeticType>(slot));
      if (eng::Button* b = first->GetButton()) {
        b->onClick.RemoveAllListeners();
        // Id 0 empties a slot. The call takes that slot from currentTab, which matches this tile
        // because SwitchTab leaves only the current tab's grid active.
        b->onClick.AddListener(*this, [this] { EquipCosmetic(0); });
      }
    }
  }
  SwitchTab(currentTab);
}

// Keeps currentTab, the active grid, the tab buttons and the scroll area in step.
// EquipCosmetic(int) relies on currentTab, and SwayTiles skips the grids made inactive here. A
// number outside 0 to 3 changes nothing.
void StudioManager::SwitchTab(int tab) {
  if (tab < 0 || tab > 3) return;
  currentTab = tab;
  for (int i = 0; i < 4; ++i)
    if (eng::Object* g = WardrobeGrid(i)) g->SetActive(i == tab);
  if (eng::Object* tabs = UI(kTabs))
    for (int i = 0; i < tabs->childCount(); ++i)
      if (auto* r = tabs->child(i)->GetComponent<eng::RectTransform>()) r->anchoredPosition.y = i == tab ? 0.0f : 10.0f;
  eng::Object* panel = UI("Main/Panel");
  eng::Object* grid = WardrobeGrid(tab);
  if (panel && grid)
    if (auto* scroll = panel->GetComponent<eng::ScrollRect>()) {
      // All four grids share one scroll area, so its content is pointed at the new grid. Leftover
      // movement is stopped before the jump to the top, or it would carry the new grid along.
      scroll->content = grid->GetComponent<eng::RectTransform>();
      scroll->StopMovement();
      scroll->SetVerticalNormalizedPosition(1.0f);  // the grid's first row
    }
}

// Handles the tile buttons and drops repeated presses. RemoveLockedItems calls the two-argument
// version instead, so this guard cannot make it skip a slot.
void StudioManager::EquipCosmetic(int unlockId) {
  if (UINavManager::PreventMultipleButtonPress()) return;
  EquipCosmetic(unlockId, currentTab);
}

// Puts an item on the bear and into the worn list without asking whether it is owned, which is how
// locked items are tried on. An unknown id empties the slot, while an item of another type leaves
// everything as it was. The lock then shows if anything worn is not owned.
void StudioManager::EquipCosmetic(int unlockId, int slot) {
  auto& worn = Worn();
  if (slot < 0 || slot > 3) return;
  // The saved list may be shorter than the four slots, and the write below indexes it directly.
  if (worn.size() < 4) worn.resize(4, 0);
  const Cosmetic* c = CosmeticsManager::GetFromUnlockId(unlockId);
  if (c && static_cast<int>(c->type) != slot) return;
  worn[static_cast<std::size_t>(slot)] = c ? unlockId : 0;
  if (BearCosmetics* looks = PlayerLooks()) looks->DisplayCosmetic(c ? unlockId : 0, static_cast<Cosmetic::CosmeticType>(slot));
  if (eng::Text* label = itemNameDisplay.get()) label->SetText(c ? c->GetName() : LanguageManager::GetText("cosmetic_default"));
  if (eng::Object* lock = UI(kPlayerLock)) lock->SetActive(IsAnyItemLocked());
}

bool StudioManager::IsAnyItemLocked() const {
  for (std::int32_t id : Worn())
    if (!Owned(id)) return true;
  return false;
}

// Puts each slot that wears an unowned item back to what it held on entry. An item tried on and
// then bought passes Owned and stays on.
void StudioManager::RemoveLockedItems() {
  // This is a copy on purpose: EquipCosmetic writes to the saved list, and may resize it, while
  // the loop is reading.
  const auto worn = Worn();
  for (std::size_t i = 0; i < 4 && i < worn.size(); ++i)
    if (!Owned(worn[i])) EquipCosmetic(cosmeticsEquipedOnEnter[i], static_cast<int>(i));
}

void StudioManager::EnableVCam(bool enable) {
  eng::VirtualCamera* cam = vCam.get();
  if (!cam) return;
  cam->priority = enable ? kVCamPriority : 0;
  cam->object().SetActive(enable);
}

// The point the camera looks at circles this object at radius 1, at right angles to the camera's
// horizontal direction. Yaw 0 puts the camera towards +z and this point at (-1, 0, 0); yaw 90
// gives +x and (0, 0, 1). The object's position therefore stays to one side of the picture at each
// yaw.
Vec3 StudioManager::GetRotationCenter() const {
  return transform().position() + Vec3(-FastMath::Cos(camAngle.x * eng::kDeg2Rad), 0, FastMath::Sin(camAngle.x * eng::kDeg2Rad));
}

void StudioManager::Update() {
  UpdateCaseSpeed();
  if (!isRunning) return;
  UpdateCamera();
  SwayTiles();
  if (TWKInput::PressCancel() && eng::World().frameCount() != enterFrame_) Exit();
}

void StudioManager::UpdateCamera() {
  const float dt = eng::Time::deltaTime();
  Vec2 move = TWKInput::touchCameraDrag;
  // Without a touch drag the last one carries on as inertia. cameraInput is added afterwards, so
  // it stops as soon as it is let go.
  if (move == Vec2(0.0f)) move = camInertia;
  else camInertia = move;
  move += TWKInput::cameraInput * 10.0f * dt;
  camAngle.x += move.x;
  camAngle.y = std::clamp(camAngle.y + move.y, -70.0f, 10.0f);
  // A frame of 0.016 s keeps 1 - 0.064 = 93.6% of the inertia. The clamp stops a frame longer than
  // 0.25 s from making the factor negative and reversing the motion.
  camInertia *= 1.0f - std::clamp(4.0f * dt, 0.0f, 1.0f);
  eng::VirtualCamera* cam = vCam.get();
  if (!cam) return;
  const Vec3 centre = GetRotationCenter();
  const Vec3 dir = eng::Euler(Vec3(camAngle.y, camAngle.x, 0)) * Vec3(0, 0, 1);
  // camAngle describes where the camera stands, three units out from the centre; LookAt then turns
  // it back inwards.
  cam->transform().setPosition(centre + 3.0f * dir);
  cam->transform().LookAt(centre);
}

void StudioManager::SwayTiles() const {
  const auto time = static_cast<float>(eng::Time::time());
  // One rotation is shared by the wardrobe and shop models, its yaw swinging between -170 and -150
  // degrees.
  const eng::Quat sway = eng::Euler(Vec3(10.0f, 10.0f * std::cos(time) - 160.0f, 2.0f));
  eng::Object* viewport = UI(kViewport);
  const eng::RectTransform* view = viewport ? viewport->GetComponent<eng::RectTransform>() : nullptr;
  auto sway1 = [&](eng::Object* tile, bool clipToPanel) {
    if (!tile || tile->childCount() == 0) return;
    eng::Object* model = tile->child(0);
    model->transform().setRotation(sway);
    // Models are 3D: the panel's mask does not clip them, so a tile scrolled out hides its own.
    if (clipToPanel && view) model->SetActive(view->ContainsWorldPoint(tile->transform().position()));
  };
  if (viewport && viewport->activeInHierarchy())
    for (int g = 0; g < viewport->childCount(); ++g)
      if (viewport->child(g)->activeSelf())
        for (int i = 0; i < viewport->child(g)->childCount(); ++i) sway1(viewport->child(g)->child(i), true);
  if (eng::Object* items = UI(kShopItems))
    for (int i = 0; i < items->childCount(); ++i) sway1(items->child(i), false);
}

// Steps back one level per call: first the buy window, then the shop, then the studio itself. It
// is refused while a case opens, because OpenCaseRoutine is switching the same screens and has not
// yet charged for the case.
void StudioManager::Exit() {
  if (!isRunning || isOpeningCase) return;
  const CinematicManager* cm = CinematicManager::instance.get();
  if (cm && cm->isRunning) return;
  if (eng::Object* buy = UI(kBuyItem); buy && buy->activeSelf()) {
    buy->SetActive(false);
    SelectLater(UI(kOpenCaseButton));
    return;
  }
  if (isShopOpened) {
    OpenShopWindow(false);
    return;
  }
  Leave();
}

void StudioManager::Leave() {
  if (GameManager* gm = GameManager::instance.get()) gm->TogglePlayerUI(true);
  if (PlayerController* p = PlayerController::instance.get()) p->EnablePhysics(true);
  if (CameraManager* cams = CameraManager::Instance()) cams->ForceMovePlayerCam();
  EnableVCam(false);
  if (eng::Object* ui = studioUI.get()) ui->SetActive(false);
  if (eng::Object* cam = studioUICamera.get()) cam->SetActive(false);
  isRunning = false;
  StartDaraderuz(false);
  // This has to come before the save, which would otherwise store items that were only tried on,
  // and before the achievement test, which would otherwise count them. That test needs all four
  // slots filled.
  RemoveLockedItems();
  if (UINavManager* nav = GameManager::GetNavManager()) {
    nav->ShowCursor(false);
    nav->SetSelectedObject(nullptr);
    nav->useCameraSpaceUI = false;
  }
  SaveManager::SaveFileToDisk();
  const auto& worn = Worn();
  if (worn.size() >= 4 && std::all_of(worn.begin(), worn.begin() + 4, [](std::int32_t id) { return id != 0; }))
    GamesServiceManager::UnlockAchievement(achievementDressedUp);
}

// The shop and the wardrobe replace each other on screen. Locked items come off at each switch, so
// the saves made by BuyItem and OpenCaseRoutine do not store an item that was only being tried on.
void StudioManager::OpenShopWindow(bool open) {
  isShopOpened = open;
  RemoveLockedItems();
  if (eng::Object* shop = UI(kShop)) shop->SetActive(open);
  if (eng::Object* main = UI(kMain)) main->SetActive(!open);
  if (eng::Object* buy = UI(kBuyItem)) buy->SetActive(false);
  if (open) InitShop();
  if (UINavManager* nav = GameManager::GetNavManager()) nav->ShowCursor(false);
  SelectLater(UI(open ? kOpenCaseButton : kOpenShop));
}

// Fills the shop's existing tiles from the generated offer and stops at the shorter of the two. It
// runs again after a purchase or a closed win screen, so newly owned items are marked and can no
// longer be pressed.
void StudioManager::InitShop() {
  const std::vector<const Cosmetic*> offer = CosmeticsManager::GenerateShopList();
  eng::Object* items = UI(kShopItems);
  shopTiles_.clear();
  for (int i = 0; items && i < items->childCount() && i < static_cast<int>(offer.size()); ++i) {
    auto* d = items->child(i)->GetComponent<CosmeticDisplayer>();
    if (!d) continue;
    shopTiles_.push_back(d);
    const Cosmetic* c = offer[static_cast<std::size_t>(i)];
    d->SetItemDisplay(c, true);
    eng::Button* b = d->GetButton();
    if (!b) continue;
    // The tiles are reused on each run; without clearing, one press would also fire the handlers
    // of earlier offers.
    b->onClick.RemoveAllListeners();
    b->onClick.bindings.clear();
    const bool owned = Owned(c->unlockId);
    d->SetLocked(owned);  // the overlay marks a bought item
    b->interactable = !owned;
    if (!owned) {
      const int id = c->unlockId;
      b->onClick.AddListener(*this, [this, id] { OpenBuyWindow(id); });
    }
  }
  ShowCoins();
  if (DateTimeManager* clock = DateTimeManager::instance.get()) clock->UpdateShopTimeUI();
}

void StudioManager::ShowCoins() const {
  const CoinsManager* coins = CoinsManager::Instance();
  // Shows the count the coin manager is displaying, or the total when there is no manager.
  const int shown = coins ? coins->GetDisplayedCount() : CoinsManager::GetTotalCoinCount();
  if (eng::Text* t = moneyDisplay.get()) t->SetText("x" + std::to_string(shown));
  if (eng::Text* t = vererezizDisplay.get()) t->SetText("x" + std::to_string(SaveManager::GetCurrentSave().missionTokens));
}

// Verereziz items carry their own price and are paid in mission tokens; the others take a coin
// price by rarity. A rarity past the end of the table gives 0, which means no price and not a free
// item.
int StudioManager::PriceOf(const Cosmetic& c, bool* tokens) const {
  const bool byTokens = c.rarity == R::Verereziz;
  if (tokens) *tokens = byTokens;
  if (byTokens) return c.vererezizPrice;
  const auto r = static_cast<std::size_t>(c.rarity);
  return r < shopPricesPerRarity.size() ? shopPricesPerRarity[r] : 0;
}

// The table size is tested again here, because the 0 that PriceOf returns for an unlisted rarity
// would otherwise look affordable.
bool StudioManager::CanPay(const Cosmetic& c) const {
  bool tokens = false;
  const int price = PriceOf(c, &tokens);
  if (tokens) return SaveManager::GetCurrentSave().missionTokens >= price;
  // Special and Hive items are not sold.
  return static_cast<std::size_t>(c.rarity) < shopPricesPerRarity.size() && CoinsManager::CanBuy(price);
}

// The window opens even when the player cannot pay, so the price can be read; only the Buy button
// is disabled. BuyItem makes its own check when pressed.
void StudioManager::OpenBuyWindow(int unlockId) {
  if (UINavManager::PreventMultipleButtonPress()) return;
  const Cosmetic* c = CosmeticsManager::GetFromUnlockId(unlockId);
  eng::Object* buy = UI(kBuyItem);
  if (!c || !buy) return;
  buy->SetActive(true);
  bool tokens = false;
  const int price = PriceOf(*c, &tokens);
  eng::Transform* w = buy->transform().Find("Window");
  auto child = [&](const char* path) -> eng::Object* {
    eng::Transform* t = w ? w->Find(path) : nullptr;
    return t ? &t->object() : nullptr;
  };
  SetText(child("Text"), Fill(LanguageManager::GetText("ui_cosm_buy"),
                              {c->GetName(), std::to_string(price), LanguageManager::GetText(tokens ? "ui_tokens" : "ui_coins")}));
  if (eng::Object* item = child("Item"))
    if (auto* d = item->GetComponent<CosmeticDisplayer>()) d->SetItemDisplay(c, true);
  SetText(child("Buy/Price"), std::to_string(price) + "x");
  if (eng::Object* img = child("Buy/Image"))
    if (auto* image = img->GetComponent<eng::UIImage>()) image->sprite = tokens ? vererezizImage : coinImage;
  eng::Object* button = child("Buy");
  SetInteractable(button, CanPay(*c));
  if (button)
    if (auto* b = button->GetComponent<eng::Button>()) {
      // The one window serves all items, so the previous handler has to go, or Buy would also
      // purchase the item shown before.
      b->onClick.RemoveAllListeners();
      b->onClick.bindings.clear();
      b->onClick.AddListener(*this, [this, unlockId] { BuyItem(unlockId); });
    }
  SelectLater(button);
}

// Changes ownership, the wardrobe tile and the balance first and saves once after all of them.
// InitShop then rebuilds the offer, which marks the item as bought.
void StudioManager::BuyItem(int unlockId) {
  const Cosmetic* c = CosmeticsManager::GetFromUnlockId(unlockId);
  // An owned item is not sold twice: two presses in one frame would pay twice.
  if (!c || Owned(unlockId) || !CanPay(*c)) return;
  SaveGame& save = SaveManager::GetCurrentSave();
  save.unlockCosmetics[static_cast<std::size_t>(unlockId)] = true;
  UnlockItem(*c);
  bool tokens = false;
  const int price = PriceOf(*c, &tokens);
  if (tokens) {
    save.missionTokens -= price;
  } else {
    CoinsManager::SubTotalCoinCount(price);
    if (CoinsManager* coins = CoinsManager::Instance()) coins->UpdateCoinDisplay();
  }
  ShowCoins();
  SaveManager::SaveFileToDisk();
  if (eng::Object* buy = UI(kBuyItem)) buy->SetActive(false);
  InitShop();
  // Moves the wardrobe to the bought item's tab, so its tile is in the grid shown when the shop
  // closes.
  SwitchTab(static_cast<int>(c->type));
  SelectLater(UI(kOpenCaseButton));
}

// Changes only the wardrobe tile; the caller sets ownership in the save. Before isInit there is no
// tile to change, and InitMainUI will read the save when it builds them.
void StudioManager::UnlockItem(const Cosmetic& c) {
  if (!isInit) return;
  eng::Object* grid = WardrobeGrid(static_cast<int>(c.type));
  eng::Transform* tile = grid ? grid->transform().Find(std::to_string(c.unlockId)) : nullptr;
  if (!tile) return;
  if (auto* d = tile->object().GetComponent<CosmeticDisplayer>()) d->SetLocked(false);
}

// The balance is checked here although the price is taken at the end of the routine; isOpeningCase
// turns away further presses in between.
void StudioManager::OpenCase() {
  if (isOpeningCase || !CoinsManager::CanBuy(kCasePrice)) return;
  StartRoutine(OpenCaseRoutine());
}

// The drop is picked before the animation, so the box can already show it. The routine then waits
// 0.1 + 3.9 = 4 seconds of game time, which a raised time scale shortens, and only afterwards
// unlocks the item or refunds it and takes the price.
eng::Routine StudioManager::OpenCaseRoutine() {
  isOpeningCase = true;
  if (UINavManager* nav = GameManager::GetNavManager()) nav->ShowCursor(false);
  if (eng::Object* shop = UI(kShop)) shop->SetActive(false);
  eng::Object* opening = UI(kCaseOpening);
  if (opening) {
    opening->SetActive(true);
    if (opening->childCount() > 0) opening->child(0)->SetActive(true);
  }
  if (eng::Object* box = UI(kLootbox)) {
    box->SetActive(true);
    if (auto* clip = box->GetComponent<eng::ClipPlayer>()) clip->Play();
  }
  if (eng::Object* win = UI(kWin)) win->SetActive(false);
  const Cosmetic* item = CosmeticsManager::GetRandomDrop();
  if (eng::Object* tile = UI(kLootboxTile))
    if (auto* d = tile->GetComponent<CosmeticDisplayer>()) d->SetItemDisplay(item, false);
  if (GameManager* gm = GameManager::instance.get()) gm->Create2DSound(lootboxSound, 100, 100, 1);
  co_await eng::WaitSeconds(kCaseIntro);
  // Waiting until now keeps the press that opened the case from also speeding it up.
  canAccelerateCaseOpening = true;
  co_await eng::WaitSeconds(kCaseRest);
  // The flag goes down before the time scale is reset, or UpdateCaseSpeed could raise it again on
  // a later frame.
  canAccelerateCaseOpening = false;
  caseOpeningSpeed = 1.0f;
  eng::Time::setTimeScale(1.0f);
  if (eng::Object* box = UI(kLootbox)) box->SetActive(false);
  eng::Object* win = UI(kWin);
  if (win) win->SetActive(true);
  eng::Transform* winItem = win ? win->transform().Find("Item") : nullptr;
  if (winItem && item)
    if (auto* d = winItem->object().GetComponent<CosmeticDisplayer>()) d->SetItemDisplay(item, true);
  eng::Transform* ok = win ? win->transform().Find("Ok") : nullptr;
  if (ok) SelectLater(&ok->object());
  eng::Transform* text = win ? win->transform().Find("Text") : nullptr;
  if (item) {
    const auto r = static_cast<std::size_t>(item->rarity);
    // Ownership is tested before it is set, so only a real duplicate is refunded. The full price
    // is still taken below: a refund of 30 makes the case cost kCasePrice - 30.
    if (Owned(item->unlockId)) {
      const int refund = r < CosmeticsManager::caseRefundPerRarity.size() ? CosmeticsManager::caseRefundPerRarity[r] : 0;
      if (text) SetText(&text->object(), Fill(LanguageManager::GetText("ui_cosm_owned"), {item->GetName(), std::to_string(refund)}));
      CoinsManager::AddTotalCoinCount(refund);
    } else {
      if (text) SetText(&text->object(), LanguageManager::GetText("ui_cosm_new") + "\n" + item->GetName());
      SaveManager::GetCurrentSave().unlockCosmetics[static_cast<std::size_t>(item->unlockId)] = true;
      UnlockItem(*item);
    }
  }
  CoinsManager::SubTotalCoinCount(kCasePrice);
  if (CoinsManager* coins = CoinsManager::Instance()) coins->UpdateCoinDisplay();
  ShowCoins();
  if (eng::Object* hud = eng::World().FindPath(kHudCoins)) {
    const CoinsManager* coins = CoinsManager::Instance();
    SetText(hud, "x" + std::to_string(coins ? coins->GetDisplayedCount() : CoinsManager::GetTotalCoinCount()));
  }
  SaveManager::SaveFileToDisk();
  isOpeningCase = false;
  GamesServiceManager::SetAchievementValue(achievementCollector, SaveManager::GetCurrentSave().GetCosmeticCount(), 25);
  if (item && item->rarity == R::Epic) GamesServiceManager::UnlockAchievement(achievementEpicPull);
}

// A press sets the speed to 3, which falls by 2 per real second: 2 after half a second and back to
// 1 after a whole one. Unscaled time is needed because scaled time would make the fall faster the
// higher the speed. The max keeps a long frame from slowing the game below normal.
void StudioManager::UpdateCaseSpeed() {
  if (!canAccelerateCaseOpening) return;
  if (TWKInput::AnyButton()) caseOpeningSpeed = kCaseRush;
  if (caseOpeningSpeed > 1.0f) {
    caseOpeningSpeed = std::max(1.0f, caseOpeningSpeed - kCaseRushFall * eng::Time::unscaledDeltaTime());
    eng::Time::setTimeScale(caseOpeningSpeed);
  }
}

void StudioManager::CloseWinTab() {
  if (eng::Object* win = UI(kWin)) win->SetActive(false);
  if (eng::Object* opening = UI(kCaseOpening)) opening->SetActive(false);
  if (eng::Object* shop = UI(kShop)) shop->SetActive(true);
  // The drop may be one of the items on offer, so the tiles are rebuilt, and the case button is
  // checked again against the new balance.
  InitShop();
  eng::Object* button = UI(kOpenCaseButton);
  SetInteractable(button, CoinsManager::CanBuy(kCasePrice));
  SelectLater(button);
}

// Plays entries 1 to 5 of the entry cinematic again, hence the minimum of six. The player stays
// held because Leave does not run. Clearing isRunning stops the studio camera and cancel input
// until the callback shows the UI again.
void StudioManager::Help() {
  CinematicManager* cm = CinematicManager::instance.get();
  if (!cm || daraderuzCinematic.size() < 6) return;
  // Unowned items come off first: a commit during the explanation would save them as worn.
  RemoveLockedItems();
  isRunning = false;
  cm->SetCallback([this] { ShowStudioUI(); });
  if (eng::Object* ui = studioUI.get()) ui->SetActive(false);
  if (eng::Object* cam = studioUICamera.get()) cam->SetActive(false);
  if (CameraManager* cams = CameraManager::Instance()) cams->EnableSmoothTransition(true);
  helpShots.assign(daraderuzCinematic.begin() + 1, daraderuzCinematic.begin() + 6);
  cm->StartCinematicQueue(helpShots);
}

// A paused app may be ended without returning, so the outfit is put right and saved now. The
// argument is ignored, so a call for resuming does the same.
void StudioManager::OnApplicationPause(bool /*paused*/) {
  if (!isRunning) return;
  RemoveLockedItems();
  SaveManager::SaveFileToDisk();
}

// Stops the run in progress first, or two routines would push daraderuzRunT in opposite
// directions. The value itself is kept, so leaving halfway sends the figure back from where it is.
void StudioManager::StartDaraderuz(bool entering) {
  TWKUtils::TryStopRoutine(this, runRoutine);
  runRoutine = StartRoutine(DaraderuzRoutine(entering));
}

// daraderuzRunT climbs to 1 on entering and falls to 0 on leaving, taking kRunTime seconds of game
// time for the full path. The NPC and collider are off during the run and come back only after the
// return to the start.
eng::Routine StudioManager::DaraderuzRoutine(bool entering) {
  eng::Object* keeper = daraderuz.get();
  if (!keeper) co_return;
  auto talk = [keeper](bool on) {
    if (auto* npc = keeper->GetComponent<NPC>()) npc->setEnabled(on);
    if (auto* col = keeper->GetComponent<eng::Collider>()) col->setEnabled(on);
  };
  talk(false);
  for (;;) {
    if ((entering && daraderuzRunT >= 1.0f) || (!entering && daraderuzRunT <= 0.0f)) {
      // The final pose is set outright, so the figure ends exactly on the marker even if the path
      // stops beside it.
      if (eng::Object* pose = (entering ? daraderuzEnd : daraderuzStart).get())
        keeper->transform().SetPositionAndRotation(pose->transform().position(), pose->transform().rotation());
      talk(!entering);
      co_return;
    }
    daraderuzRunT += (entering ? 1.0f : -1.0f) * eng::Time::deltaTime() / kRunTime;
    // The path is read only inside its range: a long frame would overshoot it.
    daraderuzRunT = std::clamp(daraderuzRunT, 0.0f, 1.0f);
    lastDaraderuzPos = keeper->transform().position();
    const int points = daraderuzPath.PointCount();
    if (points > 0) {
      // The path parameter counts points from 0: with 5 points, a run value of 0.5 gives 2, the
      // third point.
      Vec3 p = daraderuzPath.PositionAtParameter(daraderuzRunT * static_cast<float>(points - 1));
      // Adds a hop of up to half a unit. The sine's angle reaches 31 radians, and each pi of it is
      // one hop, so a full run has nearly ten.
      p.y += std::abs(std::sin(31.0f * daraderuzRunT)) * 0.5f;
      keeper->transform().setPosition(p);
      const Vec3 d = p - lastDaraderuzPos;
      // Faces the direction of travel: a step along +x gives atan2(1, 0), or 90 degrees. A frame
      // without horizontal movement is skipped, since atan2(0, 0) would turn the figure to yaw 0.
      if (d.x != 0.0f || d.z != 0.0f) keeper->transform().setRotation(eng::AngleAxis(std::atan2(d.x, d.z) * eng::kRad2Deg, eng::kVec3Up));
    }
    co_await eng::NextFrame();
  }
}
