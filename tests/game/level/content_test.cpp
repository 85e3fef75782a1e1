// What the game relies on in the levels as authored: in each, the coins and the coin cage, a key for
// every key cage but the boss's, the three stickers, the gate and the translations of every text the
// scene shows; in "level_1" also the teleport pair and the placed pickups, markers and props acting
// on the real bear; in levels 2 to 4 the levers (each object they drive in view of its shot) and the
// puzzles, played to their rewards.
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/cinematics/cinematic_trigger.h"
#include "game/cinematics/teleport_manager.h"
#include "game/core/coins_manager.h"
#include "engine/anim/animator.h"
#include "game/core/health_manager.h"
#include "game/core/keys_manager.h"
#include "game/level/bear_cage.h"
#include "game/level/bear_gate.h"
#include "game/level/coin.h"
#include "game/level/coin_helper.h"
#include "game/level/grabbable_object.h"
#include "game/level/heart.h"
#include "game/level/key.h"
#include "game/level/creatures/fish_ai.h"
#include "game/level/levers/desert_boss_button.h"
#include "game/level/levers/lever.h"
#include "game/level/puzzles/sliding_puzzle.h"
#include "game/level/puzzles/spawn_puzzle_ball.h"
#include "game/level/puzzles/temple_button.h"
#include "game/level/puzzles/temple_path.h"
#include "game/level/level_tutorial_trigger.h"
#include "game/level/sticker.h"
#include "game/level/teleport_trigger.h"
#include "game/level/vureze_tip_trigger.h"
#include "game/ui/translate_ui.h"
#include "real_level.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The keys of a translation file: key, tab, text on each line.
std::set<std::string> LanguageKeys(const std::string& language) {
  std::ifstream in(std::string(TWK_DEFAULT_ASSETS_DIR) + "/Languages/" + language);
  std::set<std::string> keys;
  for (std::string line; std::getline(in, line);) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos && tab > 0) keys.insert(line.substr(0, tab));
  }
  return keys;
}

// A shipped level loaded and run past its first frames.
class ShippedLevelTest : public twk::test::RealLevelTest {
 protected:
  void Load(const char* scene) {
    Start(true);
    rt->LoadSceneNow(scene);
    Seconds(1.6f);
  }
  template <class T>
  std::vector<T*> All() const {
    return rt->FindObjectsOfType<T>(true);
  }
  // The first eight children of "Cages": the level's cages.
  std::vector<BearCage*> Cages() const {
    std::vector<BearCage*> out;
    eng::Object* cages = Path("Cages");
    for (int i = 0; cages && i < std::min(8, cages->childCount()); ++i)
      if (BearCage* c = cages->child(i)->GetComponent<BearCage>()) out.push_back(c);
    return out;
  }
  // Something solid where the bear would have to stand to take it.
  static bool Buried(const eng::Object* o) {
    return !eng::Physics::OverlapSphere(o->transform().position(), 0.3f, eng::kAllLayers, eng::QueryTriggers::Ignore)
                .empty();
  }
};

class LevelContentTest : public ShippedLevelTest {
 protected:
  void SetUp() override {
    ShippedLevelTest::SetUp();
    Load("level_1");
  }
  TeleportTrigger* Teleport(const std::string& path) const { return Path(path)->GetComponent<TeleportTrigger>(); }
};

}  // namespace

namespace {

// Each level's rows of the hub's bear table, stickers and coin count; the key of a boss's cage is
// left by the boss, so no placed key carries it.
struct LevelCase {
  const char* scene;
  int level;
  int bossKey;  // -1: every key cage has its key placed
  const char* someText;  // one text the scene shows
};

void PrintTo(const LevelCase& level, std::ostream* os) { *os << level.scene; }

const LevelCase kLevels[] = {
    {"level_1", 1, 6, "tuto_move"},
    {"level_2", 2, 8, "tuto_ice"},
    {"level_3", 3, 16, "tuto_sphinx"},
    {"level_4", 4, 24, "tuto_mouse"},
};

class LevelsContentTest : public ShippedLevelTest, public ::testing::WithParamInterface<LevelCase> {
 protected:
  void SetUp() override {
    ShippedLevelTest::SetUp();
    Load(GetParam().scene);
  }
};

}  // namespace

TEST_P(LevelsContentTest, CoinsMatchTheHubsCountWithOneCoinCageAndNoPickupIsBuried) {
  CoinsManager* coins = CoinsManager::Instance();
  ASSERT_NE(coins, nullptr);
  const int n = coins->GetMaxCoinsCount();
  EXPECT_EQ(n, CoinsManager::CoinsPerLevel[GetParam().level - 1]) << "the hub's level panel counts the level's coins";
  EXPECT_EQ(coins->GetRemainingCoins(), n);
  // The coin arrow finds the holder by name: the interface's coin counter is also "Coins".
  const CoinHelper* arrow = All<CoinHelper>().at(0);
  EXPECT_EQ(arrow->coinsHolder.get(), &coins->object());

  for (int i = 0; i < n; ++i) {
    eng::Object* coin = coins->object().child(i);
    SCOPED_TRACE(coin->name());
    EXPECT_EQ(coin->tag(), "Coin");
    ASSERT_NE(coin->GetComponent<Coin>(), nullptr);
    const auto* sphere = coin->GetComponent<eng::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger && sphere->enabled());
    EXPECT_FALSE(Buried(coin));
  }
  // The other pickups in view are not buried either (a heart or key may wait hidden elsewhere).
  std::vector<eng::Object*> pickups;
  for (const Key* k : All<Key>()) pickups.push_back(&k->object());
  for (const Heart* h : All<Heart>()) pickups.push_back(&h->object());
  for (const Sticker* s : All<Sticker>()) pickups.push_back(&s->object());
  for (eng::Object* o : pickups) {
    if (!o->activeInHierarchy()) continue;
    EXPECT_FALSE(Buried(o)) << o->name();
  }

  int coinCages = 0;
  for (const BearCage* cage : Cages())
    if (!cage->isUsingKey) ++coinCages;
  EXPECT_EQ(coinCages, 1);
  EXPECT_GT(n - 25, 0);
}

TEST_P(LevelsContentTest, EightCagesOfTheLevelsBearsEachKeyCageWithItsKeyThreeStickersAndAGate) {
  const LevelCase& level = GetParam();
  const auto cages = Cages();
  ASSERT_EQ(cages.size(), 8u);
  std::multiset<int> keyIds;
  for (const Key* k : All<Key>()) keyIds.insert(k->keyID);
  std::set<int> bears, expectedBears;
  for (int i = 0; i < 8; ++i) expectedBears.insert(8 * (level.level - 1) + i);
  for (const BearCage* cage : cages) {
    bears.insert(cage->bearID);
    const bool placed = cage->isUsingKey && cage->bearID != level.bossKey;
    EXPECT_EQ(keyIds.count(cage->bearID), placed ? 1u : 0u) << "bear " << int(cage->bearID);
  }
  EXPECT_EQ(bears, expectedBears);
  if (level.bossKey >= 0) {
    const auto boss = std::find_if(cages.begin(), cages.end(), [&](const BearCage* c) { return c->bearID == level.bossKey; });
    ASSERT_NE(boss, cages.end()) << "no cage for the boss's key";
    EXPECT_TRUE((*boss)->isUsingKey);
  }
  for (const Key* k : All<Key>()) EXPECT_TRUE(expectedBears.contains(k->keyID)) << k->object().name();

  std::set<int> stickers;
  for (const Sticker* s : All<Sticker>()) stickers.insert(s->stickerID);
  EXPECT_EQ(All<Sticker>().size(), 3u);
  const int first = 3 * (level.level - 1);
  EXPECT_EQ(stickers, (std::set<int>{first, first + 1, first + 2})) << "three a level, from (level - 1) x 3";

  const auto gates = All<BearGate>();
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_EQ(gates[0]->openCondition, 3);
}

TEST_P(LevelsContentTest, EveryTextTheSceneShowsIsInBothLanguages) {
  std::set<std::string> used;
  for (const CinematicTrigger* t : All<CinematicTrigger>())
    for (const Cinematic& shot : t->cinematics) {
      if (!shot.text.empty()) used.insert(shot.text);
      if (!shot.characterName.empty()) used.insert(shot.characterName);
    }
  for (const VurezeTipTrigger* t : All<VurezeTipTrigger>()) used.insert(t->text);
  for (const TranslateUI* t : All<TranslateUI>()) used.insert(t->key);
  used.insert(GameManager::instance->levelName);
  EXPECT_TRUE(used.contains(GetParam().someText) && used.contains("ui_sticker_found"));

  for (const char* language : {"english", "french"}) {
    const auto keys = LanguageKeys(language);
    ASSERT_FALSE(keys.empty()) << language;
    for (const std::string& key : used) EXPECT_TRUE(keys.contains(key)) << key << " in " << language;
  }
}

// A placed mechanism names what it works on from the scene's roots: each of those names resolves.
TEST_P(LevelsContentTest, EveryPlacedMechanismFindsWhatItWorksOn) {
  for (const FishAI* f : All<FishAI>()) EXPECT_NE(f->waterRenderer.get(), nullptr) << f->object().path();
  for (const TempleButton* b : All<TempleButton>()) EXPECT_NE(b->path.get(), nullptr) << b->object().path();
  for (const SlidingPuzzle* p : All<SlidingPuzzle>()) EXPECT_NE(p->key.get(), nullptr) << p->object().path();
  for (const DesertBossButton* b : All<DesertBossButton>()) EXPECT_NE(b->block.get(), nullptr) << b->object().path();
  for (const SpawnPuzzleBall* c : All<SpawnPuzzleBall>()) {
    EXPECT_NE(c->key.get(), nullptr) << c->object().path();
    EXPECT_NE(c->ball.get(), nullptr) << c->object().path();
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsContentTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.scene); });

// Each pad leads beside the other, onto ground and into no zone, and walking onto them takes the
// bear up to the lookout and down again.
// A caged bear is seen between its bars; opening sinks them and the bear hops free; a bear freed
// before stands behind see-through bars. The companion shows the keys held.
TEST_F(LevelContentTest, CagesShowTheirBearsAndTheCompanionTheKeysHeld) {
  const auto cages = Cages();
  ASSERT_EQ(cages.size(), 8u);
  for (BearCage* c : cages) {
    SCOPED_TRACE(c->object().name());
    eng::Object* bars = c->object().Find("cage/Bars");
    ASSERT_NE(bars, nullptr);
    EXPECT_GE(bars->childCount(), 12) << "bars to look between, not one box";
    EXPECT_FALSE(c->object().Find("bear")->GetComponentsInChildren<eng::Renderer>().empty());
  }

  eng::Object* companion = Path("Player/Model/body/Vureze");
  ASSERT_NE(companion, nullptr);
  auto shown = [&](int key) {
    return companion->Find("Keys/Key " + std::to_string(key))->transform().localScale().x > 0.5f;
  };
  EXPECT_FALSE(shown(1));
  Bear().keysManager->AddKey(0);
  Seconds(0.3f);
  EXPECT_TRUE(shown(1));
  EXPECT_FALSE(shown(2));

  BearCage& first = *cages[0];
  first.OpenCage();
  eng::Object* bear = first.object().Find("bear");
  float highest = 0;
  for (int i = 0; i < 90; ++i) {
    Frames(1, kDt);
    highest = std::max(highest, bear->transform().localPosition().y);
  }
  EXPECT_LT(first.object().Find("cage/Bars")->transform().localPosition().y, -2.0f) << "the bars sank";
  EXPECT_LT(first.object().Find("cage/Roof")->transform().localPosition().y, 0.5f);
  EXPECT_GT(highest, 1.0f) << "the freed bear hops";
  EXPECT_FALSE(shown(1)) << "the key was spent";

  // The next visit: the freed bear's cage stands see-through, the others as they were.
  rt->LoadSceneNow("level_1");
  Frames(2, kDt);
  for (const char* part : {"cage/Bars", "cage/Roof"})
    for (eng::Renderer* r : Path("Cages/Cage 1")->Find(part)->GetComponentsInChildren<eng::Renderer>())
      EXPECT_EQ(r->sharedMaterials.at(0)->blend, eng::BlendMode::Transparent) << part;
  for (eng::Renderer* r : Path("Cages/Cage 2")->Find("cage/Bars")->GetComponentsInChildren<eng::Renderer>())
    EXPECT_EQ(r->sharedMaterials.at(0)->blend, eng::BlendMode::Opaque);
}

TEST_F(LevelContentTest, TeleportPairLeadsEachWayAndNotStraightBack) {
  ASSERT_EQ(All<TeleportTrigger>().size(), 2u);
  TeleportTrigger* up = Teleport("Cave/Teleport Up");
  TeleportTrigger* down = Teleport("Lookout/Teleport Down");
  for (auto [from, to] : {std::pair{up, down}, std::pair{down, up}}) {
    SCOPED_TRACE(from->object().name());
    const eng::Vec3 arrival = from->PlayerTarget();
    EXPECT_LT(glm::distance(arrival, to->transform().position()), 15.0f);
    // In no zone (coins aside): not the other pad, which would send the bear back, nor a tip,
    // whose bubble the wipe would clear while spending the zone.
    for (const eng::Collider* c : eng::Physics::OverlapSphere(arrival, 0.5f))
      EXPECT_FALSE(c->isTrigger && !c->object().CompareTag("Coin")) << c->object().name();
    eng::RaycastHit hit;
    EXPECT_TRUE(eng::Physics::Raycast(arrival, -eng::kVec3Up, hit, 3.0f, eng::kDefaultRaycastLayers,
                                      eng::QueryTriggers::Ignore));
  }

  const auto ride = [&](TeleportTrigger* pad, TeleportTrigger* other) {
    Bear().TeleportPlayer(pad->transform().position() + eng::Vec3(0, 0.95f, 0));
    return RunUntil([&] {
      return glm::distance(Bear().transform().position(), other->transform().position()) < 15.0f &&
             !TeleportManager::Instance()->IsTeleporting();
    }, 5);
  };
  ASSERT_TRUE(ride(up, down)) << "the cave's pad did not lead up";
  EXPECT_GT(Bear().transform().position().y, 12);
  Seconds(0.5f);
  ASSERT_TRUE(ride(down, up)) << "the lookout's pad did not lead down";
  EXPECT_LT(Bear().transform().position().y, 2);
}

// Walking east from the start: the first tutorial marker stops the bear for its shot and hides
// itself; a button ends the shot.
TEST_F(LevelContentTest, FirstTutorialMarkerPlaysItsShotOnTheWayIn) {
  eng::Object* marker = Path("Tutorials/Question Mark Moves");
  ASSERT_NE(marker, nullptr);
  const CinematicManager& cinema = *CinematicManager::instance;
  ASSERT_TRUE(RunUntil([&] {
    Steer(marker->transform().position());
    return cinema.isRunning;
  }, 3)) << "walking into the marker played nothing";
  ReleaseStick();
  ASSERT_NE(cinema.CurrentShot(), nullptr);
  EXPECT_EQ(cinema.CurrentShot()->text, "tuto_move");
  Seconds(0.1f);
  EXPECT_FALSE(marker->GetComponent<LevelTutorialTrigger>()->_isEnabled);
  EXPECT_NE(marker->transform().Find("Tutorial"), nullptr) << "the marker's shots play again later";

  Seconds(2.5f);  // the line is typed out
  Tap("Jump");
  EXPECT_TRUE(RunUntil([&] { return !cinema.isRunning; }, 1));
}

// The bear takes what it runs into by the pickup's "Collect": the start's coin trail and a heart.
TEST_F(LevelContentTest, BearTakesTheStartTrailAndAHeart) {
  CoinsManager& coins = *CoinsManager::Instance();
  const eng::Vec3 key = Path("Keys/Key 1")->transform().position();
  ASSERT_TRUE(RunUntil([&] {
    Steer(key);
    return coins.GetCurrentCoinCount() >= 3;
  }, 4)) << "the bear ran through the start trail and took " << coins.GetCurrentCoinCount();
  ReleaseStick();

  HealthManager& health = *HealthManager::instance;
  health.SetHealth(1);
  eng::Object* heart = Path("Hearts/Heart Cages");
  Bear().TeleportPlayer(heart->transform().position() + eng::Vec3(1.5f, 0, 0));
  Seconds(0.2f);
  ASSERT_TRUE(RunUntil([&] {
    Steer(heart->transform().position());
    return health.GetHealth() == 2;
  }, 2)) << "the heart was not taken";
  EXPECT_FALSE(heart->GetComponent<eng::SphereCollider>()->enabled()) << "regrowing";
}

namespace {

class SnowValleyTest : public ShippedLevelTest {
 protected:
  void SetUp() override {
    ShippedLevelTest::SetUp();
    Load("level_2");
  }
};

}  // namespace

// The campfire's coal carries the tag the ice block melts for: carried beside the block it lets
// Key 4 out where the block stood, onto ground the bear can reach.
TEST_F(SnowValleyTest, CarryingTheHotCoalToTheIceBlockLetsItsKeyOut) {
  eng::Object* coal = Path("Village/Hot Coal");
  eng::Object* key = Path("Keys/Key 4");
  ASSERT_TRUE(coal && key && Path("Village/Ice Block"));
  const eng::Vec3 block = Path("Village/Ice Block")->transform().position();
  EXPECT_LT(key->transform().position().y, -20) << "the key waits out of reach until the ice melts";

  Bear().TeleportPlayer(coal->transform().position() + eng::Vec3(2, 0.4f, 0));
  Seconds(0.2f);
  ASSERT_TRUE(RunUntil([&] {
    Steer(coal->transform().position());
    return Bear().grabbedObject.get() != nullptr;
  }, 2)) << "the coal was not picked up";
  ASSERT_TRUE(RunUntil([&] {
    Steer(block);
    return Path("Village/Ice Block") == nullptr;
  }, 8)) << "the ice did not melt round the coal";
  ReleaseStick();
  EXPECT_LT(glm::distance(key->transform().position(), block), 0.01f);
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::Raycast(key->transform().position(), -eng::kVec3Up, hit, 2.0f, eng::kDefaultRaycastLayers,
                                    eng::QueryTriggers::Ignore));
  EXPECT_FALSE(Buried(key));
}

namespace {

// Every shipped scene as it loads, over the real assets.
class ShippedScenesTest : public twk::test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    namespace fs = std::filesystem;
    CopyShippedAssets({"ui", "Flags", "textures", "materials", "meshes"});
    const fs::path real(TWK_DEFAULT_ASSETS_DIR);
    fs::copy(real / "scenes", assets.path() / "scenes", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy_file(real / "project.json", assets.path() / "project.json", fs::copy_options::overwrite_existing);
    Start(true);
  }
};

}  // namespace

// A colour the author made see-through must be drawn blended: a solid draw hides what lies behind
// (a caged bear behind its bars, the floor under the water).
TEST_F(ShippedScenesTest, EveryMaterialWithASeeThroughColourBlendsInEveryScene) {
  int translucent = 0;
  for (const auto& entry : std::filesystem::directory_iterator(assets.path() / "scenes")) {
    const std::string scene = entry.path().stem().string();
    SCOPED_TRACE(scene);
    rt->LoadSceneNow(scene);
    Frames(2, kDt);
    auto check = [&](const eng::MaterialRef& m, const std::string& where) {
      if (!m || !(m->color().a < 1.0f)) return;
      ++translucent;
      EXPECT_NE(m->blend, eng::BlendMode::Opaque) << where << " '" << m->name << "'";
    };
    for (eng::Renderer* r : rt->FindObjectsOfType<eng::Renderer>(true))
      for (const eng::MaterialRef& m : r->sharedMaterials) check(m, r->object().path());
    for (BearCage* c : rt->FindObjectsOfType<BearCage>(true)) check(c->transparentCage, c->object().path());
    for (CoinsManager* c : rt->FindObjectsOfType<CoinsManager>(true)) check(c->ghostCoinMaterial, c->object().path());
  }
  EXPECT_GT(translucent, 8) << "the cages' see-through bars, the water, the ghost coins";
}

namespace {

class GiantHouseTest : public ShippedLevelTest {
 protected:
  void SetUp() override {
    ShippedLevelTest::SetUp();
    Load("level_4");
  }
};

}  // namespace

// The mouse by its hole takes the kitchen's bottle cap: the cap dropped by it sends the mouse away
// and Key 6 up from under the floor onto it.
TEST_F(GiantHouseTest, TheBottleCapBroughtToTheMouseLetsItsKeyUp) {
  eng::Object* cap = Path("Kitchen/Bottle Cap");
  eng::Object* key = Path("Keys/Key 6");
  eng::Object* mouse = Path("Living Room/Mouse");
  ASSERT_TRUE(cap && key && mouse);
  EXPECT_LT(key->transform().position().y, -20) << "the key waits out of reach until the mouse has its cap";
  Seconds(0.5f);
  ASSERT_NE(Path("Living Room/Mouse"), nullptr) << "the mouse left without its cap";

  cap->GetComponent<eng::Rigidbody>()->MovePosition(mouse->transform().position() + eng::Vec3(0, 2, 0));
  ASSERT_TRUE(RunUntil([&] { return Path("Living Room/Mouse") == nullptr; }, 2)) << "the mouse ignored the cap";
  EXPECT_NEAR(key->transform().position().y, 0.8f, 0.01f);
  EXPECT_FALSE(Buried(key));
  eng::RaycastHit hit;
  EXPECT_TRUE(eng::Physics::Raycast(key->transform().position(), -eng::kVec3Up, hit, 2.0f, eng::kDefaultRaycastLayers,
                                    eng::QueryTriggers::Ignore));
}

namespace {

// A lever of a level, what it drives and, for a lever with a fixed shot, where the shot stands.
struct PlacedLever {
  const char* scene;
  const char* lever;   // path from the roots
  const char* target;  // the object its action finds by name
  bool shot;
  eng::Vec3 position, rotation;  // the shot's pose
};

void PrintTo(const PlacedLever& l, std::ostream* os) { *os << l.scene << " " << l.lever; }

const PlacedLever kLevers[] = {
    {"level_2", "Mechanisms/Lift Lever", "level_2_lift", false, {}, {}},
    {"level_3", "Mechanisms/Stairs Lever", "Stone Blocks", true, {-11, 16, 18}, {43, 48, 2}},
    {"level_3", "Mechanisms/Ruins Lever", "Ruins Circle", true, {-145, 28, -30}, {38, -139, 8}},
    {"level_3", "Mechanisms/Big Stairs Lever", "Big Stairs", true, {130, 35, 16}, {28, 46, 8}},
    {"level_3", "Mechanisms/Puzzle Lever 3", "Puzzle Plane", false, {}, {}},
    {"level_4", "Mechanisms/Fridge Lever", "Fridge", false, {}, {}},
    {"level_4", "Mechanisms/Basement Lever", "Basement Door", true, {145, 42, 16}, {25, -3, 1}},
    {"level_4", "Mechanisms/Sewer Lever", "Barrier", false, {}, {}},
    {"level_4", "Mechanisms/Cube Lever", "Rotating Cube", false, {}, {}},
};

// Where a player sees an object: the middle of its drawn parts.
eng::Vec3 SeenCentre(eng::Object& o) {
  eng::Vec3 sum(0);
  int n = 0;
  for (eng::Renderer* r : o.GetComponentsInChildren<eng::Renderer>()) {
    sum += r->transform().position();
    ++n;
  }
  return n ? sum / float(n) : o.transform().position();
}

// Inside the picture of a camera at `pos`, `rot` (60 degrees high, 16:9), and in front of it.
bool InPicture(const eng::Vec3& pos, const eng::Vec3& rot, const eng::Vec3& point) {
  const eng::Vec3 local = glm::inverse(eng::Euler(rot)) * (point - pos);
  const float half = std::tan(glm::radians(30.0f));
  return local.z > 1 && local.z < 150 && std::abs(local.y / local.z) < half * 0.9f &&
         std::abs(local.x / local.z) < half * 16 / 9 * 0.9f;
}

class PlacedLeverTest : public ShippedLevelTest, public ::testing::WithParamInterface<PlacedLever> {
 protected:
  void SetUp() override {
    ShippedLevelTest::SetUp();
    Load(GetParam().scene);
  }
  // The bear walks into the lever from two units before it; true once the lever has flipped.
  bool TouchLever(eng::Object& lever) {
    const Lever& l = *lever.GetComponent<Lever>();
    const eng::Vec3 at = lever.transform().position();
    Bear().TeleportPlayer(at + eng::Vec3(0, 0.95f, 0) - lever.transform().forward() * 2.0f);
    Seconds(0.2f);
    const bool flipped = RunUntil([&] {
      Steer(at);
      return l.isActive != l.defaultState;
    }, 2);
    ReleaseStick();
    return flipped;
  }
};

}  // namespace

// Each lever drives an object its action finds by name (the first of that name in the scene), and a
// lever with a shot shows that object in the shot's picture once it has moved.
TEST_P(PlacedLeverTest, TouchingTheLeverDrivesItsObjectInViewOfItsShot) {
  const PlacedLever& c = GetParam();
  eng::Object* lever = Path(c.lever);
  ASSERT_NE(lever, nullptr);
  eng::Object* target = rt->Find(c.target);
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->IsChildOf(Path("Mechanisms"))) << "an older object of the same name answers first";
  const eng::Vec3 before = SeenCentre(*target);

  ASSERT_TRUE(TouchLever(*lever)) << "the bear did not throw the lever";
  const CinematicManager& cinema = *CinematicManager::instance;
  if (c.shot) {
    ASSERT_TRUE(cinema.isRunning) << "no shot";
    ASSERT_NE(cinema.CurrentShot(), nullptr);
    EXPECT_LT(glm::distance(cinema.CurrentShot()->position, c.position), 0.01f);
    EXPECT_TRUE(RunUntil([&] { return !cinema.isRunning; }, 5));
    const eng::Vec3 seen = SeenCentre(*target);
    EXPECT_TRUE(InPicture(c.position, c.rotation, seen)) << "the shot misses " << c.target << " at (" << seen.x
                                                         << ", " << seen.y << ", " << seen.z << ")";
  } else {
    EXPECT_FALSE(cinema.isRunning);
    Seconds(2.0f);
  }
  // Whatever it drives has moved or turned by now.
  bool moved = glm::distance(before, SeenCentre(*target)) > 0.2f;
  if (const auto* anim = target->GetComponent<eng::Animator>())
    moved = moved || anim->GetBool("enabled") || anim->GetFloat("speed") > 0;
  if (const auto* clip = target->GetComponent<eng::ClipPlayer>()) moved = moved || clip->isPlaying();
  EXPECT_TRUE(moved) << c.target << " did not move";
}

INSTANTIATE_TEST_SUITE_P(Levels, PlacedLeverTest, ::testing::ValuesIn(kLevers),
                         [](const ::testing::TestParamInfo<PlacedLever>& info) {
                           std::string name = std::string(info.param.scene) + "_" + info.param.target;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

namespace {

class DesertPuzzlesTest : public ShippedLevelTest {
 protected:
  void SetUp() override {
    ShippedLevelTest::SetUp();
    Load("level_3");
  }
  // From `from`, up a stair along +z with a hop every third of a second until past `topZ`, then on
  // to the heart; true once the heart is taken.
  bool HopUpToHeart(const eng::Vec3& from, float topZ, eng::Object& heart) {
    HealthManager& health = *HealthManager::instance;
    health.SetHealth(1);
    Bear().TeleportPlayer(from + eng::Vec3(0, 0.95f, 0));
    Seconds(0.2f);
    int frame = 0;
    return RunUntil([&] {
      const eng::Vec3 bear = Bear().transform().position();
      const bool climbing = bear.z < topZ;
      Steer(climbing ? eng::Vec3(from.x, 0, topZ + 10) : heart.transform().position());
      if (++frame % 20 == 0 && climbing) Tap("Jump");
      return health.GetHealth() == 2;
    }, 15);
  }
};

}  // namespace

// The lever puzzle's levers lay out its six slabs from the start (with every lever off, 3 and 4
// stand up) and stand in reach on the sand before it; throwing all three flips the layout.
TEST_F(DesertPuzzlesTest, ThePuzzleLeversRaiseTheirSlabs) {
  eng::Object* plane = Path("Mechanisms/Puzzle Plane");
  ASSERT_NE(plane, nullptr);
  const float start[6] = {-0.48f, -0.48f, -0.48f, 0.5f, 0.5f, -0.48f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(plane->child(i)->transform().localPosition().y, start[i]) << "piece " << i;
  for (int i = 1; i <= 3; ++i) {
    eng::Object* lever = Path("Mechanisms/Puzzle Lever " + std::to_string(i));
    ASSERT_NE(lever, nullptr);
    eng::RaycastHit hit;
    EXPECT_TRUE(eng::Physics::Raycast(lever->transform().position() + eng::Vec3(0, 0.5f, 0), -eng::kVec3Up, hit, 1.0f,
                                      eng::kDefaultRaycastLayers, eng::QueryTriggers::Ignore));
    lever->GetComponent<Lever>()->Trigger();
  }
  Seconds(0.8f);
  // Lever 1 lifts piece 1 and sinks 4, lever 2 lifts 0 and sinks 3, lever 3 lifts 2 and 5.
  const float expected[6] = {0.5f, 0.5f, 0.5f, -0.48f, -0.48f, 0.5f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(plane->child(i)->transform().localPosition().y, expected[i]) << "piece " << i;
}

// The ball chute's ball rolls down its course into the pen the bear cannot enter, and the heart
// there flies out into the bear.
TEST_F(DesertPuzzlesTest, TheChutesBallSendsThePensHeartToTheBear) {
  eng::Object* chute = Path("Mechanisms/Ball Chute");
  eng::Object* heart = Path("Mechanisms/Heart Ball Pen");
  ASSERT_TRUE(chute && heart);
  HealthManager& health = *HealthManager::instance;
  health.SetHealth(1);
  Bear().TeleportPlayer(chute->transform().position() + eng::Vec3(0, 0.95f, 0));
  ASSERT_TRUE(RunUntil([&] { return health.GetHealth() == 2; }, 8)) << "the heart never reached the bear; it is at ("
                                                                   << heart->transform().position().x << ", "
                                                                   << heart->transform().position().z << ")";
}

// The sphinx's nose breaks under the bear and sinks to the heart between the paws.
TEST_F(DesertPuzzlesTest, TheSphinxNoseBreaksUnderTheBear) {
  eng::Object* nose = Path("Mechanisms/Sphinx Nose/Nose");
  ASSERT_NE(nose, nullptr);
  Bear().TeleportPlayer(nose->transform().position() + eng::Vec3(0, 1.6f, 0));
  ASSERT_TRUE(RunUntil([&] { return Path("Mechanisms/Sphinx Nose/Nose") == nullptr; }, 8)) << "the nose held";
  EXPECT_LT(Bear().transform().position().y, 4.0f) << "the bear came down with it";
  EXPECT_FALSE(Buried(Path("Mechanisms/Heart Sphinx")));
}

// The temple's hidden stair is a climb of short hops from the button to its ledge, unseen until
// the bear stands on the button.
TEST_F(DesertPuzzlesTest, TheTemplesHiddenStairShowsFromItsButtonAndClimbsToItsLedge) {
  eng::Object* steps = Path("Mechanisms/Temple Steps");
  eng::Object* button = Path("Mechanisms/Temple Button");
  ASSERT_TRUE(steps && button);
  ASSERT_EQ(steps->childCount(), 6);
  std::vector<eng::Vec3> path{button->transform().position()};
  for (int i = 0; i < steps->childCount(); ++i) path.push_back(steps->child(i)->transform().position() + eng::Vec3(0, 0.2f, 0));
  path.push_back(Path("Mechanisms/Temple Ledge")->transform().position() + eng::Vec3(0, 0.2f, 0));
  for (size_t i = 1; i < path.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(path[i].y - path[i - 1].y, 1.3f) << "a hop too high";
    EXPECT_LE(std::hypot(path[i].x - path[i - 1].x, path[i].z - path[i - 1].z), 4.5f) << "a hop too far";
  }
  auto alpha = [&] { return steps->child(3)->GetComponent<TemplePath>()->mat->color().a; };
  EXPECT_LT(alpha(), 0.01f);
  Bear().TeleportPlayer(button->transform().position() + eng::Vec3(0, 0.95f, 0));
  Seconds(0.5f);
  EXPECT_GT(alpha(), 0.5f) << "standing on the button shows the stair";
}

// The sliding puzzle south of the frozen lake: its eight pieces, solved by touches, lift the
// heart kept under it to a height the bear reaches with a jump.
TEST_F(SnowValleyTest, SolvingTheSlidingPuzzleLiftsItsHeart) {
  eng::Object* root = Path("Mechanisms/Sliding Puzzle");
  eng::Object* heart = Path("Mechanisms/Heart Puzzle");
  ASSERT_TRUE(root && heart);
  SlidingPuzzle* puzzle = root->GetComponent<SlidingPuzzle>();
  ASSERT_NE(puzzle, nullptr);
  EXPECT_LT(heart->transform().position().y, -10) << "the heart waits out of sight";
  // The shortest solution from the authored layout, by child index.
  for (int piece : {4, 6, 2, 3, 6, 4, 7, 2, 5, 1, 2, 5, 4, 7}) {
    puzzle->MovePiece(piece);
    Seconds(0.7f);
  }
  Seconds(0.6f);
  ASSERT_TRUE(puzzle->win);
  EXPECT_LT(glm::distance(heart->transform().position(), root->transform().position() + eng::Vec3(0, 4, 0)), 0.01f);
  EXPECT_FALSE(Buried(heart));
}

// Every mechanism built for the levels stands in one of the shipped scenes, so none is left as a
// template nobody meets.
TEST(ShippedMechanismsTest, EveryMechanismTemplateStandsInAShippedScene) {
  std::string scenes;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TWK_DEFAULT_ASSETS_DIR) + "/scenes")) {
    std::ifstream in(entry.path());
    scenes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const char* name : {"Lever", "Desert Boss Button", "Desert Boss Block", "Stone Blocks", "Ruins Circle",
                           "Big Stairs", "Fridge", "Basement Door", "Sewer Barrier", "Snow Lift", "Rotating Cube",
                           "Puzzle Plane", "Sliding Puzzle", "Ball Chute", "Sphinx Nose", "Temple Button",
                           "Temple Path", "Bird Flock", "Fish School", "Bee Swarm", "Giant Crocodile", "Robot Vacuum",
                           "Flag Banner", "Wall Clock", "Electric Arc", "Snow Weather", "Spinning Fan",
                           "Rattling Crate", "Oven", "TV", "Conveyor Stripes", "Glow Strip", "Ice Column",
                           "Flowing Water Strip", "House Row", "Stone Stairs"})
    EXPECT_NE(scenes.find("\"template\": \"" + std::string(name) + "\""), std::string::npos) << name;
}

// The snow lift, switched on by its lever, carries the bear up to its deck, where the heart is.
TEST_F(SnowValleyTest, TheLiftCarriesTheBearUpToTheHeartOnItsDeck) {
  eng::Object* car = Path("Mechanisms/level_2_lift/Car");  // its platform follows it, detached
  eng::Object* heart = Path("Mechanisms/Heart Lift Deck");
  ASSERT_TRUE(car && heart);
  Bear().TeleportPlayer(car->transform().position() + eng::Vec3(0, 1.3f, 0));
  Path("Mechanisms/Lift Lever")->GetComponent<Lever>()->Trigger();
  ASSERT_TRUE(RunUntil([&] { return Bear().transform().position().y > 19.5f; }, 10)) << "the bear did not ride up";
  HealthManager& health = *HealthManager::instance;
  health.SetHealth(1);
  EXPECT_TRUE(RunUntil([&] {
    Steer(heart->transform().position());
    return health.GetHealth() == 2;
  }, 3)) << "the deck's heart was not reached";
}

// Once their levers have raised them, the temple's great stair leads a hopping bear onto the roof
// and its heart, and the stone blocks up the north mesa to the heart on top.
TEST_F(DesertPuzzlesTest, TheRaisedStairsLeadUpToTheirHearts) {
  Path("Mechanisms/Big Stairs Lever")->GetComponent<Lever>()->Trigger();
  Path("Mechanisms/Stairs Lever")->GetComponent<Lever>()->Trigger();
  Seconds(4);  // the shots and the rise
  eng::Object* stairs = Path("Mechanisms/Big Stairs");
  EXPECT_TRUE(HopUpToHeart(stairs->transform().position() + eng::Vec3(0, 0, -2), 50, *Path("Mechanisms/Heart Temple Roof")))
      << "the bear stopped " << Bear().transform().position().y << " up at z " << Bear().transform().position().z;
  eng::Object* blocks = Path("Mechanisms/Stone Blocks");
  EXPECT_TRUE(HopUpToHeart(blocks->transform().position() + eng::Vec3(0, 0, -2), 37, *Path("Hearts/Heart North Mesa")))
      << "the bear stopped " << Bear().transform().position().y << " up at z " << Bear().transform().position().z;
}

// The temple's hidden stair carries a hopping bear over the pit to the ledge and its heart.
TEST_F(DesertPuzzlesTest, TheHiddenStairLeadsOverThePitToItsLedge) {
  EXPECT_TRUE(HopUpToHeart(eng::Vec3(162, 0, 54), 79, *Path("Mechanisms/Heart Temple Ledge")))
      << "the bear stopped " << Bear().transform().position().y << " up at z " << Bear().transform().position().z;
}

// The fridge's lever opens its door on a heart; the sewer's lever sinks the bars shutting the
// channel round another. Closed, neither heart can be reached.
TEST_F(GiantHouseTest, TheFridgeAndSewerLeversOpenTheWayToTheirHearts) {
  HealthManager& health = *HealthManager::instance;
  auto reach = [&](const eng::Vec3& from, eng::Object& heart) {
    health.SetHealth(1);
    Bear().TeleportPlayer(from + eng::Vec3(0, 0.95f, 0));
    Seconds(0.2f);
    int frame = 0;
    return RunUntil([&] {
      Steer(heart.transform().position());
      if (++frame % 20 == 0) Tap("Jump");
      return health.GetHealth() == 2;
    }, 6);
  };
  const struct {
    const char* lever;
    const char* heart;
    eng::Vec3 from;
  } cases[] = {{"Mechanisms/Fridge Lever", "Mechanisms/Heart Fridge", {108, 0, 18}},
               {"Mechanisms/Sewer Lever", "Mechanisms/Sewer/Heart Sewer", {175, -12, 94}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heart);
    eng::Object* heart = Path(c.heart);
    ASSERT_NE(heart, nullptr);
    EXPECT_FALSE(reach(c.from, *heart)) << "the way stood open";
    Path(c.lever)->GetComponent<Lever>()->Trigger();
    Seconds(2);
    EXPECT_TRUE(reach(c.from, *heart)) << "the bear stopped at (" << Bear().transform().position().x << ", "
                                       << Bear().transform().position().z << ")";
  }
}

// The basement door shuts the ramp past the gate until its lever opens it.
TEST_F(GiantHouseTest, TheBasementDoorShutsTheRampUntilItsLeverOpensIt) {
  const eng::Vec3 below(142, -8, 115);
  auto walkDown = [&] {
    Bear().TeleportPlayer(eng::Vec3(142, 0.5f, 97));
    Seconds(0.2f);
    return RunUntil([&] {
      Steer(below);
      return Bear().transform().position().z > 105;
    }, 3);
  };
  EXPECT_FALSE(walkDown()) << "the closed door let the bear by";
  Path("Mechanisms/Basement Lever")->GetComponent<Lever>()->Trigger();
  Seconds(2.5f);
  EXPECT_TRUE(walkDown()) << "the open door still stops the bear at z " << Bear().transform().position().z;
}
