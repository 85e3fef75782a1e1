// The caterpillar's trail and hits, the stand-alone rigid-body enemy's waking and its water, and
// the underground enemies' shared area check.
#include "enemy_fixture.h"
#include "game/core/fast_math.h"
#include "game/enemies/caterpillar_ai.h"
#include "game/enemies/caterpillar_part.h"
#include "game/enemies/enemy.h"
#include "game/enemies/underground_enemy.h"

using namespace eng;
using twk::test::EnemyTest;
using twk::test::kStep;

TEST_F(EnemyTest, TheCaterpillarKeepsA32SlotTrailWithSegmentsLaggingThreeEntriesEach) {
  FastMath::Init();
  Ground();
  Player(Vec3(0, 0.9f, -60));
  Object* root = rt->Instantiate("Caterpillar", Vec3(0, 0, 0), kQuatIdentity);
  ASSERT_NE(root, nullptr);
  auto* c = root->GetComponent<CaterpillarAI>();
  c->pathPoints = {Vec3(20, 1, 0), Vec3(20, 1, 20), Vec3(0, 1, 20), Vec3(0, 1, 0)};
  Step();
  EXPECT_FALSE(root->activeSelf()) << "hidden until the scene shows it";
  EXPECT_EQ(c->_historySize, 32);
  EXPECT_EQ(root->childCount(), 11);
  c->Appear();
  EXPECT_TRUE(root->activeSelf());
  ASSERT_TRUE(c->bodyMaterial);
  EXPECT_NEAR(c->bodyMaterial->color().g, 0.76f, 0.01f) << "shown in its own green, not whitened";
  Step(200);
  const Vec3 first = root->child(1)->transform().position();
  const Vec3 trail = c->History(3);
  EXPECT_LT(glm::length(Vec3(first.x - trail.x, 0, first.z - trail.z)), 0.5f) << "three entries behind the head";
  for (int i = 1; i <= 10; ++i) {
    const Vec3 seg = root->child(i)->transform().position();
    if (i > 1) {
      const Vec3 ahead = root->child(i - 1)->transform().position();
      EXPECT_LE(glm::length(Vec3(seg.x - ahead.x, 0, seg.z - ahead.z)), 2.01f) << "segment " << i;
    }
  }
}

TEST_F(EnemyTest, TheCaterpillarTakesAtMostOneHitASecondRacesAfterEachAndBurstsOnTheThird) {
  FastMath::Init();
  Ground();
  Player(Vec3(0, 0.9f, -60));
  Object* root = rt->Instantiate("Caterpillar", Vec3(0, 0, 0), kQuatIdentity);
  auto* c = root->GetComponent<CaterpillarAI>();
  c->pathPoints = {Vec3(20, 1, 0), Vec3(20, 1, 20), Vec3(0, 1, 20), Vec3(0, 1, 0)};
  Step();
  root->SetActive(true);
  Step(5);
  CaterpillarPart* seg = root->child(3)->GetComponent<CaterpillarPart>();
  ASSERT_NE(seg, nullptr);
  EXPECT_FLOAT_EQ(c->moveSpeed, 10);
  seg->OnPlayerCollision();
  EXPECT_EQ(c->health, 2);
  Step();
  EXPECT_FLOAT_EQ(c->moveSpeed, 20) << "racing";
  EXPECT_EQ(root->child(3)->tag(), "Untagged") << "harmless meanwhile";
  for (int i = 0; i < 44; ++i) {
    seg->OnPlayerCollision();  // standing on it, step after step
    Step();
  }
  EXPECT_EQ(c->health, 2);
  Step(10);
  EXPECT_FLOAT_EQ(c->moveSpeed, 15);
  EXPECT_EQ(root->child(3)->tag(), "Damage");
  seg->OnPlayerStomp();
  EXPECT_EQ(c->health, 1);
  Step(55);
  EXPECT_FLOAT_EQ(c->moveSpeed, 20);
  Handle<Object> h(root);
  seg->OnPlayerStomp();
  EXPECT_EQ(c->health, 0);
  Step(30);
  EXPECT_LT(root->childCount(), 11) << "bursting segment by segment";
  EXPECT_GT(root->childCount(), 3) << "at 0.1 s a segment";
  Step(60);
  EXPECT_FALSE(h);
}

TEST_F(EnemyTest, AStandAloneEnemyWakesWithin20InSightAndSleepsBeyond25) {
  Ground();
  Player(Vec3(0, 0.9f, 40));
  Object* o = rt->Instantiate("Frog", Vec3(0, 0.41f, 0), kQuatIdentity);
  auto* e = o->GetComponent<Enemy>();
  Step(3);
  EXPECT_FALSE(e->lastActive);
  player->SetPosition(Vec3(0, 0.9f, 18));
  Step(3);
  EXPECT_TRUE(e->lastActive);
  player->SetPosition(Vec3(0, 0.9f, e->transform().position().z + 24));
  Step(2);
  EXPECT_TRUE(e->lastActive) << "still awake within 25";
  player->SetPosition(Vec3(0, 0.9f, e->transform().position().z + 27));
  Step(2);
  EXPECT_FALSE(e->lastActive);
}

TEST_F(EnemyTest, AStandAloneSwimmerTakesTheBoundsOfTheWaterColliderItMetAndOthersDrown) {
  Ground();
  Player(Vec3(0, 0.9f, 40));
  Object* water = Box(Vec3(0, 1, 0), Vec3(6, 2, 6), 4, "Swim", true);
  // A second, solid collider on the water object that is not the water.
  water->SetActive(false);
  auto* lip = water->AddComponent<SphereCollider>();
  lip->radius = 0.2f;
  lip->center = Vec3(0, -5, 0);
  water->SetActive(true);
  auto* fish = rt->Instantiate("Fish", Vec3(0, 1, 0), kQuatIdentity)->GetComponent<Enemy>();
  auto* frog = rt->Instantiate("Frog", Vec3(2, 1, 0), kQuatIdentity)->GetComponent<Enemy>();
  Step(3);
  EXPECT_FALSE(fish->dead);
  EXPECT_NEAR(fish->waterBounds.Max().y, 2.0f, 1e-3f);
  EXPECT_TRUE(frog->dead);
}

TEST_F(EnemyTest, UndergroundEnemiesShareOneAreaCheckThatTheNextSceneStartsClear) {
  UndergroundEnemy::playerInArea = UndergroundEnemy::lastPlayerInArea = true;
  UndergroundEnemy::playerChecked = true;
  Ground();
  Object* area = Box(Vec3(0, -0.45f, 0), Vec3(10, 0.9f, 10));
  Player(Vec3(20, 0.9f, 0));
  Object* mole = rt->Instantiate("Mole", Vec3(0, 0, 0), kQuatIdentity);
  EXPECT_FALSE(UndergroundEnemy::playerInArea) << "what the last scene left is cleared";
  mole->GetComponent<UndergroundEnemy>()->areaCollider = area->GetComponent<BoxCollider>();
  Step(3);
  EXPECT_FALSE(UndergroundEnemy::playerInArea);
  player->SetPosition(Vec3(2, 0.9f, 0));
  Step(3);
  EXPECT_TRUE(UndergroundEnemy::playerInArea);
  World().DestroyImmediate(mole);
  EXPECT_FALSE(UndergroundEnemy::playerInArea) << "the last one gone clears the shared check";
}
