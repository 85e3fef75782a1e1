#pragma once
// The hub's studio, kept by the shopkeeper Daraderuz: walking in parks the bear on a stage under
// an orbiting camera; the wardrobe's four grids try on any item (items not owned come off again
// on the way out), the shop window sells the six-hour offer for coins or mission tokens and opens
// cases for 75 coins with an animation a press speeds up. While it is open the game cannot be
// paused (GameManager reads isRunning).
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "game/cinematics/cinematic.h"
#include "game/core/singleton_behavior.h"
#include "game/cosmetics/cosmetic.h"

#include <array>
#include <string>
#include <vector>

namespace eng {
class Text;
class VirtualCamera;
}  // namespace eng
class CosmeticDisplayer;

class StudioManager : public SingletonBehavior<StudioManager> {
 public:
  static inline bool isRunning = false;
  static constexpr int kCasePrice = 75;
  static constexpr int kVCamPriority = 50;
  static constexpr float kTileStep = 180.0f;  // interface units between wardrobe tiles
  static constexpr float kRunTime = 3.0f;     // s, the shopkeeper's run along its path
  static inline const std::string achievementDressedUp = "achievement_dressed_up";
  static inline const std::string achievementEpicPull = "achievement_epic_pull";
  static inline const std::string achievementCollector = "achievement_collector";

  eng::Handle<eng::VirtualCamera> vCam;  // scene
  eng::Handle<eng::Object> studioUI;        // "Studio UI", found on the first frame
  eng::Handle<eng::Object> studioUICamera;  // "Studio UI Camera"
  eng::Handle<eng::Text> moneyDisplay, vererezizDisplay, itemNameDisplay;  // scene
  std::string coinImage, vererezizImage;  // scene: sprites of the two currencies
  eng::AudioClipPtr lootboxSound;         // scene
  std::array<int, 3> shopPricesPerRarity{100, 300, 1500};  // coins: Common, Rare, Epic

  eng::Vec2 camAngle{200.0f, -12.0f};  // orbit yaw and pitch, degrees
  eng::Vec2 camInertia{0.0f};          // per frame
  bool isInit = false, isShopOpened = false, isOpeningCase = false, canAccelerateCaseOpening = false;
  float caseOpeningSpeed = 1.0f;
  int currentTab = 0;
  std::array<std::int32_t, 4> cosmeticsEquipedOnEnter{};

  // The shopkeeper.
  std::vector<Cinematic> daraderuzCinematic;  // scene: the first visit's shots, at least six
  eng::Handle<eng::Object> daraderuz;         // scene: a talking character with a collider
  eng::CurvePath daraderuzPath;               // scene
  eng::Handle<eng::Object> daraderuzStart, daraderuzEnd;  // scene: poses at the path's ends
  eng::Vec3 lastDaraderuzPos{0.0f};
  float daraderuzRunT = 0.0f;  // 0 at the start, 1 at the end
  eng::RoutineHandle runRoutine;
  std::vector<Cinematic> helpShots;  // Help's queue: the cinematic player plays this array itself

  // Bound to the studio's buttons.
  void OpenShopWindow(bool open);
  void SwitchTab(int tab);
  void OpenCase();
  void CloseWinTab();
  void Help();
  void EquipCosmetic(int unlockId);
  void OpenBuyWindow(int unlockId);
  void BuyItem(int unlockId);
  void Exit();

  void Enter();
  void ShowStudioUI();
  void InitMainUI();
  void InitShop();
  void UnlockItem(const Cosmetic& c);
  void EquipCosmetic(int unlockId, int slot);
  void RemoveLockedItems();
  bool IsAnyItemLocked() const;
  void EnableVCam(bool enable);
  eng::Vec3 GetRotationCenter() const;
  // The price of an item and whether it is paid in tokens.
  int PriceOf(const Cosmetic& c, bool* tokens = nullptr) const;
  bool CanPay(const Cosmetic& c) const;
  eng::Object* UI(const char* path) const;
  eng::Object* WardrobeGrid(int slot) const;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  eng::Routine OpenCaseRoutine();
  eng::Routine DaraderuzRoutine(bool entering);
  void StartDaraderuz(bool entering);
  void UpdateCamera();
  void SwayTiles() const;
  void UpdateCaseSpeed();
  void Leave();
  void ShowCoins() const;
  void SelectLater(eng::Object* target) const;
  static bool Owned(int id);
  std::vector<CosmeticDisplayer*> shopTiles_;
  std::int64_t enterFrame_ = -1;  // the cancel press of the entering frame is not a leave
};
