// Coins, hearts and stickers: the flight to the counter, the found-coin record, the combo and its
// sound, the bear's touch, the regrowth, and the stickers' fade and find shot.
#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/coins_manager.h"
#include "game/core/health_manager.h"
#include "game/core/keys_manager.h"
#include "game/level/coin.h"
#include "game/level/heart.h"
#include "game/level/key.h"
#include "game/level/key_helper.h"
#include "game/level/sticker.h"
#include "tests/game/core/game_scene.h"

#include <algorithm>
#include <string>
#include <vector>

using twk::test::GameSceneTest;

namespace {

// Builds a small level around the collectibles and calls Collect or the trigger handlers directly,
// then advances frames to watch flights, counts and the saved record.
class CollectiblesTest : public GameSceneTest {
 protected:
  // "level_1" with a camera looking down +z, `coins` coins under the coin manager and a heart.
  void Level(int coins, bool heartRespawns = true, const std::string& extra = "") {
    std::string children;
    // Coins stand 2 apart on x. Their order under the manager is also their place in the saved
    // record, so coin 3 of six is the fourth digit of "000100".
    for (int i = 0; i < coins; ++i) {
      if (i) children += ",";
      children += R"({"name": "Coin )" + std::to_string(i) + R"(", "tag": "Coin", "position": [)" +
                  std::to_string(i * 2) + R"(, 1, 10], "components": [{"type": "SphereCollider", "isTrigger": true},
                     {"type": "Coin", "collectSound": "sample/chime", "coinBagSfx": "sample/hum"},
                     {"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]})";
    }
    const std::string objects =
        R"({"template": "GameManager"},
           {"template": "Camera Rig"},
           {"name": "Cinematic Manager", "components": [{"type": "CinematicManager"}]},
           {"name": "Player", "tag": "Player", "components": [{"type": "PlayerController", "keysManager": "Player"},
              {"type": "KeysManager"}]},
           {"name": "Managers", "components": [{"type": "HealthManager"}, {"type": "TimerManager"}]},
           {"name": "Heart", "tag": "Heart", "position": [0, 1, 5], "components": [{"type": "SphereCollider", "isTrigger": true},
              {"type": "Heart", "respawn": )" + std::string(heartRespawns ? "true" : "false") + R"(},
              {"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]},
           {"name": "Coins", "components": [{"type": "CoinsManager"}], "children": [)" + children + "]}" +
        (extra.empty() ? "" : "," + extra);
    // The scene file has to be written before Play loads it by name.
    assets.Write("scenes/level_1.json", R"({"objects": [)" + objects + "]}");
    Play("level_1");
    Seconds(2.0f);  // past the combo window that the counter's first display opens
  }
  Coin* CoinAt(int i) const { return Path("Coins/Coin " + std::to_string(i))->GetComponent<Coin>(); }
  static eng::SphereCollider* Sphere(eng::Component* c) { return c->GetComponent<eng::SphereCollider>(); }
  Heart* TheHeart() const { return Path("Heart")->GetComponent<Heart>(); }
  // Pitches of the sounds now playing `clip`.
  std::vector<float> PitchesOf(const eng::AudioClipPtr& clip) const {
    // One entry for each source holding the clip. The coins share their clips, so asking with coin
    // 0's clip also finds the sounds of the others.
    std::vector<float> out;
    for (const eng::AudioSource* s : rt->FindObjectsOfType<eng::AudioSource>())
      if (s->clip == clip) out.push_back(s->pitch);
    return out;
  }
};

TEST_F(CollectiblesTest, CoinFliesToTheTopLeftOfTheViewForAThirdOfASecondAndMarksItsRecord) {
  Level(6);
  CoinsManager& coins = *CoinsManager::Instance();
  Coin* coin = CoinAt(3);
  const eng::Vec3 start = coin->transform().position();
  const eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  // The point 4 units along the ray through the view's upper left corner area, 5 percent in from
  // the left and the top. The coin's path is measured against it.
  const eng::Vec3 target = cam->transform().position() + cam->ViewportPointToRay({0.05f, 0.95f}).direction * 4.0f;

  coin->Collect();
  EXPECT_FALSE(Sphere(coin)->enabled()) << "taken once: the collider is off from the first touch";
  Frames(10, kDt);  // t = 0.5 at the last placement but one
  const eng::Vec3 mid = coin->transform().position();
  EXPECT_LT(glm::distance(mid, target), glm::distance(start, target));
  // The coin shrinks from 1 to 0.1 on its way, which puts the halfway size near 0.55.
  EXPECT_LT(coin->transform().localScale().x, 0.6f);
  EXPECT_GT(coin->transform().localScale().x, 0.1f);
  // The collider goes off at the touch but the count waits for the arrival, so a coin in flight is
  // neither takeable again nor counted yet.
  EXPECT_EQ(coins.GetCurrentCoinCount(), 0) << "counted only when it arrives";

  Frames(11, kDt);  // a third of a second in all
  EXPECT_EQ(coins.GetCurrentCoinCount(), 1);
  EXPECT_FALSE(coin->object().activeSelf()) << "switched off, not destroyed, outside the arcade";
  // The last placement is about a twentieth short of the target, since arriving switches the coin
  // off instead of placing it once more. The 6 percent tolerance covers that, and for the same
  // reason the size may end near 0.145 instead of 0.1.
  EXPECT_NEAR(glm::distance(coin->transform().position(), target), 0.0f, glm::distance(start, target) * 0.06f);
  EXPECT_NEAR(coin->transform().localScale().x, 0.1f, 0.05f);
  EXPECT_EQ(SaveManager::GetCurrentSave().levelCoins[0], "000100");
}

TEST_F(CollectiblesTest, ASecondCoinTakenDuringTheFirstFlightRaisesTheCombo) {
  Level(4);
  CoinsManager& coins = *CoinsManager::Instance();
  CoinAt(0)->Collect();
  // Five frames are well short of the whole flight, so the second coin is taken while the first is
  // still on its way.
  Frames(5, kDt);
  CoinAt(2)->Collect();
  Frames(30, kDt);
  EXPECT_EQ(coins.GetCurrentCoinCount(), 2);
  EXPECT_EQ(SaveManager::GetCurrentSave().levelCoins[0], "1010") << "each reports its own sibling index";
  // The manager gives the pitch in percent and the sources hold it as a factor: 90 becomes 0.9 for
  // the first coin and 92.5 becomes 0.925 for the second.
  EXPECT_FLOAT_EQ(coins.GetCoinSFXPitch(), 92.5f) << "the second coin's sound includes the first's combo";
  const std::vector<float> pitches = PitchesOf(CoinAt(0)->collectSound);
  ASSERT_EQ(pitches.size(), 2u);
  EXPECT_FLOAT_EQ(pitches[0], 0.9f);
  EXPECT_FLOAT_EQ(pitches[1], 0.925f);
  const std::vector<float> bags = PitchesOf(CoinAt(0)->coinBagSfx);
  ASSERT_EQ(bags.size(), 2u) << "the bag follows each coin";
  // The bag's pitch is checked as a range, not as a fixed value, and independently of the combo.
  for (float p : bags) {
    EXPECT_GE(p, 1.1f);
    EXPECT_LE(p, 1.2f);
  }

  // A coin whose object is switched off in flight never arrives.
  CoinAt(1)->Collect();
  // The flight runs on the coin's own object, so switching that off ends it. The count stays at 2
  // even after more than a full flight's time.
  CoinAt(1)->object().SetActive(false);
  Frames(30, kDt);
  EXPECT_EQ(coins.GetCurrentCoinCount(), 2);
}

TEST_F(CollectiblesTest, TheBearsTouchTakesCoinsAndHearts) {
  Level(3);
  PlayerController& bear = *PlayerController::instance;
  // One below full, because a heart touched at full health is left in place.
  HealthManager::instance->SetHealth(2);
  bear.OnTriggerEnter(*Sphere(CoinAt(1)));
  bear.OnTriggerEnter(*Sphere(TheHeart()));
  EXPECT_FALSE(Sphere(CoinAt(1))->enabled());
  EXPECT_FALSE(Sphere(TheHeart())->enabled());
  EXPECT_EQ(HealthManager::instance->GetHealth(), 3);
  // The heart has already healed at the touch; the coin needs this time to fly before it counts.
  Seconds(0.5f);
  EXPECT_EQ(CoinsManager::Instance()->GetCurrentCoinCount(), 1);
  EXPECT_EQ(SaveManager::GetCurrentSave().levelCoins[0], "010");
}

TEST_F(CollectiblesTest, KeyFliesIntoTheMovingBearAndPointsTheArrowAtItsCage) {
  Level(0, true,
        R"({"name": "Key", "tag": "Key", "position": [0, 1, 6], "components": [{"type": "SphereCollider", "isTrigger": true},
              {"type": "Key", "keyID": 3}]},
           {"name": "Key Helper", "components": [{"type": "KeyHelper"}]},
           {"name": "Cages", "children": [{"name": "Cage", "position": [20, 0, 0], "components": [{"type": "BearCage", "bearID": 3}]}]})");
  PlayerController& bear = *PlayerController::instance;
  Key* key = Path("Key")->GetComponent<Key>();
  // The key goes through the bear's handler, as coins and hearts do, which starts its flight.
  bear.OnTriggerEnter(*Sphere(key));
  // The bear runs off along +x during the flight; a key aimed at where it stood would end near x = 0.
  for (int i = 0; i < 30 && key->object().activeSelf(); ++i) {
    // The bear moves 0.2 a frame, so a flight of about 20 frames takes it some 4 units along x.
    // Ending beyond x 3 therefore shows that the key follows the bear's current position. The
    // loop's limit of 30 frames keeps a key that does not arrive from hanging the test.
    bear.transform().Translate(eng::Vec3(0.2f, 0, 0), true);
    Frames(1, kDt);
  }
  EXPECT_FALSE(key->object().activeSelf());
  EXPECT_GT(key->transform().position().x, 3.0f);
  // Its last placement, a twentieth of the way short of the bear, one frame of running ago.
  EXPECT_LT(glm::distance(key->transform().position(), bear.transform().position()), 0.7f);
  EXPECT_TRUE(bear.keysManager->HasKey(3));
  const KeyHelper& arrow = *Path("Key Helper")->GetComponent<KeyHelper>();
  EXPECT_TRUE(arrow.hasKey);
  // Collecting the key also hands its id to the arrow, which finds the cage for bear 3 at (20, 0,
  // 0) and aims 2.8 above it.
  EXPECT_LT(glm::distance(arrow.cagePos, eng::Vec3(20, 2.8f, 0)), 1e-5f);
}

TEST_F(CollectiblesTest, HeartRestoresOneHeartAndGrowsBackOverThirtySeconds) {
  Level(0);
  HealthManager& health = *HealthManager::instance;
  Heart* heart = TheHeart();

  // At full health it stays in place, ready for later.
  health.SetHealth(3);
  heart->Collect();
  Frames(2, kDt);
  EXPECT_EQ(health.GetHealth(), 3);
  EXPECT_TRUE(Sphere(heart)->enabled());
  EXPECT_FLOAT_EQ(heart->transform().localScale().x, 1.0f);

  // Below full health the same call heals at once, switches the collider off and shrinks the heart
  // to nothing.
  health.SetHealth(1);
  heart->Collect();
  EXPECT_EQ(health.GetHealth(), 2);
  EXPECT_FALSE(Sphere(heart)->enabled());
  EXPECT_FLOAT_EQ(heart->transform().localScale().x, 0.0f);
  Seconds(15.5f);
  // Half size at 15.5 s and full size at 30.5 s fit a growth of 30 s that begins half a second
  // after the heart is taken.
  EXPECT_NEAR(heart->transform().localScale().x, 0.5f, 1e-5f);
  Seconds(15.0f);  // 30.5 s: full size, not yet takeable
  EXPECT_FLOAT_EQ(heart->transform().localScale().x, 1.0f);
  EXPECT_FALSE(Sphere(heart)->enabled());
  Seconds(0.6f);
  // The collider comes back after the full size is reached, somewhere between 30.5 and 31.1 s, so
  // a heart still growing cannot be touched.
  EXPECT_TRUE(Sphere(heart)->enabled());
  EXPECT_EQ(heart->GetComponent<eng::MeshRenderer>()->material()->color().r, 1.0f);
  // Taken a second time it heals again, from 2 to 3, so the regrowth restores its use and not just
  // its looks.
  heart->Collect();
  EXPECT_EQ(health.GetHealth(), 3);
}

TEST_F(CollectiblesTest, HeartWithoutRespawnIsGoneAfterOneUse) {
  Level(0, false);
  HealthManager::instance->SetHealth(2);
  TheHeart()->Collect();
  Frames(1, kDt);
  // Without respawn the object is destroyed, so the lookup finds nothing, unlike a coin, which
  // stays in the scene switched off.
  EXPECT_EQ(Path("Heart"), nullptr);
  EXPECT_EQ(HealthManager::instance->GetHealth(), 3);
}

// Sticker 4 of the slot, with its fading face as first child, and a trigger the bear can touch.
const char* kSticker = R"({"name": "Sticker", "position": [0, 1, 40], "components": [
    {"type": "BoxCollider", "isTrigger": true}, {"type": "Sticker", "stickerID": 4}],
  "children": [{"name": "Face", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]}]})";

// Starts each test with one unfound sticker in the level and a bear that has a collider to touch
// it with.
class StickerTest : public CollectiblesTest {
 protected:
  void SetUp() override {
    CollectiblesTest::SetUp();
    Level(0, true, kSticker);
    // The level's player has no collider of its own, and Touch needs one to hand over. It belongs
    // to this bear object, so a reloaded scene needs a new one.
    Bear().object().AddComponent<eng::SphereCollider>()->isTrigger = true;
  }
  static PlayerController& Bear() { return *PlayerController::instance; }
  // Null once the sticker has been taken and destroyed, which the find test relies on.
  Sticker* TheSticker() const {
    eng::Object* o = Path("Sticker");
    return o ? o->GetComponent<Sticker>() : nullptr;
  }
  // The sticker's alpha once it stands `d` units ahead of the camera.
  float AlphaAt(float d) {
    const eng::Transform& cam = CameraManager::Cam()->transform();
    // Placed straight along the camera's forward axis, so the sticker is in view and its distance
    // is exactly `d`.
    TheSticker()->transform().setPosition(cam.position() + cam.forward() * d);
    Frames(2, kDt);  // seen by the camera, then faded
    return TheSticker()->mat->color().a;
  }
  void Touch() { TheSticker()->OnTriggerEnter(*Bear().GetComponent<eng::SphereCollider>()); }
  bool BannerShown() const { return Active("GameManager/Canvas/Sticker Found"); }
};

TEST_F(StickerTest, FadesInNearTheCameraAndAFoundOneIsAFainterGhost) {
  struct Row {
    float d, alpha;
  };
  // alpha = max - (d^2 - 25) / 600, clamped: full within 5 units, gone at 25 (new) or ~18 (found).
  for (Row r : {Row{4, 1}, Row{5, 1}, Row{15, 1 - 200.0f / 600}, Row{24.9f, 1 - (24.9f * 24.9f - 25) / 600}, Row{26, 0}})
    EXPECT_NEAR(AlphaAt(r.d), r.alpha, 1e-4f) << "new sticker at " << r.d;

  SaveManager::GetCurrentSave().stickers[4] = true;  // found in an earlier visit
  // The sticker takes its visibility from the slot when the level starts, so marking it found has
  // to be followed by a reload.
  rt->LoadSceneNow("level_1");
  Seconds(1.6f);
  // A found sticker starts from 0.5 instead of 1. At 10 units that leaves 0.5 - 75 / 600 = 0.375,
  // and at 18.1 the result is just below zero and clamps to 0. Inside 5 units the term turns
  // positive: at 4 the alpha is 0.5 + 9 / 600 = 0.515, slightly above maxVisibility, while a new
  // sticker is held at 1.
  EXPECT_FLOAT_EQ(TheSticker()->maxVisibility, 0.5f);
  for (Row r : {Row{4, 0.5f + 9.0f / 600}, Row{10, 0.5f - 75.0f / 600}, Row{18.1f, 0}})
    EXPECT_NEAR(AlphaAt(r.d), r.alpha, 1e-4f) << "found sticker at " << r.d;
}

TEST_F(StickerTest, FindingItHidesTheBearForAFourSecondShotAndMarksTheSlot) {
  Sticker* sticker = TheSticker();
  // Read before the touch, because the shot's position is derived from where the sticker stood
  // when found.
  const eng::Vec3 at = sticker->transform().position();
  const eng::Vec3 forward = sticker->transform().forward();
  Touch();
  Touch();  // a second touch in the same moment changes nothing
  CinematicManager& cinema = *CinematicManager::instance;
  ASSERT_TRUE(cinema.isRunning);
  const Cinematic* shot = cinema.CurrentShot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->cameraMode, CameraMode::Wait);
  EXPECT_FLOAT_EQ(shot->duration, Sticker::animDuration);
  // The camera stands 2 units back from the sticker, against its forward direction.
  EXPECT_LT(glm::distance(shot->position, at - 2.0f * forward), 1e-4f);
  EXPECT_TRUE(shot->text.empty());
  // The bear is hidden by a scale of zero, so its object and controller stay available and the
  // scale can simply be set back afterwards.
  EXPECT_EQ(Bear().transform().localScale(), eng::Vec3(0.0f)) << "the bear disappears";
  EXPECT_FALSE(Bear().isActive);
  EXPECT_TRUE(BannerShown());
  EXPECT_TRUE(SaveManager::GetCurrentSave().stickers[4]);
  // Exactly one flag in the whole slot is set, so the find has marked no other sticker.
  EXPECT_EQ(std::count(SaveManager::GetCurrentSave().stickers.begin(), SaveManager::GetCurrentSave().stickers.end(), true), 1);

  // The two waits, 3.9 and then 0.2 s, bracket the shot's four seconds: still running before, all
  // restored after.
  Seconds(3.9f);
  EXPECT_TRUE(cinema.isRunning);
  EXPECT_NE(TheSticker(), nullptr);
  Seconds(0.2f);
  EXPECT_FALSE(cinema.isRunning);
  EXPECT_EQ(Bear().transform().localScale(), eng::Vec3(1.0f));
  EXPECT_TRUE(Bear().isActive);
  EXPECT_FALSE(BannerShown());
  EXPECT_EQ(TheSticker(), nullptr) << "taken for this visit";

  // On the next visit it is back as a ghost and can be found again, with its shot.
  rt->LoadSceneNow("level_1");
  Seconds(1.6f);
  ASSERT_NE(TheSticker(), nullptr);
  EXPECT_FLOAT_EQ(TheSticker()->maxVisibility, 0.5f);
  // The reload made a new bear, and the collider added in SetUp went with the old one.
  Bear().object().AddComponent<eng::SphereCollider>()->isTrigger = true;
  // Finding a ghost runs the shot again, and the slot's flag simply stays set.
  Touch();
  EXPECT_TRUE(CinematicManager::instance->isRunning);
  EXPECT_TRUE(SaveManager::GetCurrentSave().stickers[4]);
}

}  // namespace
