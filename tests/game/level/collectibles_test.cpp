// Coins, hearts: the flight to the counter, the found-coin record, the combo and the regrowth.
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/core/coins_manager.h"
#include "game/core/health_manager.h"
#include "game/level/coin.h"
#include "game/level/heart.h"
#include "tests/game/core/game_scene.h"

#include <string>

using twk::test::GameSceneTest;

namespace {

class CollectiblesTest : public GameSceneTest {
 protected:
  // "level_1" with a camera looking down +z, `coins` coins under the coin manager and a heart.
  void Level(int coins, bool heartRespawns = true) {
    std::string children;
    for (int i = 0; i < coins; ++i) {
      if (i) children += ",";
      children += R"({"name": "Coin )" + std::to_string(i) + R"(", "tag": "Coin", "position": [)" +
                  std::to_string(i * 2) + R"(, 1, 10], "components": [{"type": "SphereCollider", "isTrigger": true},
                     {"type": "Coin"}, {"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]})";
    }
    const std::string objects =
        R"({"template": "GameManager"},
           {"template": "Camera Rig"},
           {"name": "Cinematic Manager", "components": [{"type": "CinematicManager"}]},
           {"name": "Player", "tag": "Player", "components": [{"type": "PlayerController"}]},
           {"name": "Managers", "components": [{"type": "HealthManager"}, {"type": "TimerManager"}]},
           {"name": "Heart", "tag": "Heart", "position": [0, 1, 5], "components": [{"type": "SphereCollider", "isTrigger": true},
              {"type": "Heart", "respawn": )" + std::string(heartRespawns ? "true" : "false") + R"(},
              {"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]},
           {"name": "Coins", "components": [{"type": "CoinsManager"}], "children": [)" + children + "]}";
    assets.Write("scenes/level_1.json", R"({"objects": [)" + objects + "]}");
    Play("level_1");
    Seconds(2.0f);  // past the combo window that the counter's first display opens
  }
  Coin* CoinAt(int i) const { return Path("Coins/Coin " + std::to_string(i))->GetComponent<Coin>(); }
  static eng::SphereCollider* Sphere(eng::Component* c) { return c->GetComponent<eng::SphereCollider>(); }
  Heart* TheHeart() const { return Path("Heart")->GetComponent<Heart>(); }
};

TEST_F(CollectiblesTest, CoinFliesToTheTopLeftOfTheViewForAThirdOfASecondAndMarksItsRecord) {
  Level(6);
  CoinsManager& coins = *CoinsManager::Instance();
  Coin* coin = CoinAt(3);
  const eng::Vec3 start = coin->transform().position();
  const eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  const eng::Vec3 target = cam->transform().position() + cam->ViewportPointToRay({0.05f, 0.95f}).direction * 4.0f;

  coin->Collect();
  EXPECT_FALSE(Sphere(coin)->enabled()) << "taken once: the collider is off from the first touch";
  Frames(10, kDt);  // t = 0.5 at the last placement but one
  const eng::Vec3 mid = coin->transform().position();
  EXPECT_LT(glm::distance(mid, target), glm::distance(start, target));
  EXPECT_LT(coin->transform().localScale().x, 0.6f);
  EXPECT_GT(coin->transform().localScale().x, 0.1f);
  EXPECT_EQ(coins.GetCurrentCoinCount(), 0) << "counted only when it arrives";

  Frames(11, kDt);  // a third of a second in all
  EXPECT_EQ(coins.GetCurrentCoinCount(), 1);
  EXPECT_FALSE(coin->object().activeSelf()) << "switched off, not destroyed, outside the arcade";
  EXPECT_NEAR(glm::distance(coin->transform().position(), target), 0.0f, glm::distance(start, target) * 0.06f);
  EXPECT_NEAR(coin->transform().localScale().x, 0.1f, 0.05f);
  EXPECT_EQ(SaveManager::GetCurrentSave().levelCoins[0], "000100");
}

TEST_F(CollectiblesTest, ASecondCoinTakenDuringTheFirstFlightRaisesTheCombo) {
  Level(4);
  CoinsManager& coins = *CoinsManager::Instance();
  CoinAt(0)->Collect();
  Frames(5, kDt);
  CoinAt(2)->Collect();
  Frames(30, kDt);
  EXPECT_EQ(coins.GetCurrentCoinCount(), 2);
  EXPECT_EQ(SaveManager::GetCurrentSave().levelCoins[0], "1010") << "each reports its own sibling index";
  EXPECT_FLOAT_EQ(coins.GetCoinSFXPitch(), 92.5f) << "the second coin's sound includes the first's combo";

  // A coin whose object is switched off in flight never arrives.
  CoinAt(1)->Collect();
  CoinAt(1)->object().SetActive(false);
  Frames(30, kDt);
  EXPECT_EQ(coins.GetCurrentCoinCount(), 2);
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

  health.SetHealth(1);
  heart->Collect();
  EXPECT_EQ(health.GetHealth(), 2);
  EXPECT_FALSE(Sphere(heart)->enabled());
  EXPECT_FLOAT_EQ(heart->transform().localScale().x, 0.0f);
  Seconds(15.5f);
  EXPECT_NEAR(heart->transform().localScale().x, 0.5f, 1e-5f);
  Seconds(15.0f);  // 30.5 s: full size, not yet takeable
  EXPECT_FLOAT_EQ(heart->transform().localScale().x, 1.0f);
  EXPECT_FALSE(Sphere(heart)->enabled());
  Seconds(0.6f);
  EXPECT_TRUE(Sphere(heart)->enabled());
  EXPECT_EQ(heart->GetComponent<eng::MeshRenderer>()->material()->color().r, 1.0f);
  heart->Collect();
  EXPECT_EQ(health.GetHealth(), 3);
}

TEST_F(CollectiblesTest, HeartWithoutRespawnIsGoneAfterOneUse) {
  Level(0, false);
  HealthManager::instance->SetHealth(2);
  TheHeart()->Collect();
  Frames(1, kDt);
  EXPECT_EQ(Path("Heart"), nullptr);
  EXPECT_EQ(HealthManager::instance->GetHealth(), 3);
}

}  // namespace
