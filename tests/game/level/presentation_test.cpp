// Heads that follow the bear, the crowd of placed bears and the yeti's snowball.
#include "engine/physics/physics.h"
#include "game/level/head_look.h"
#include "game/level/mass_place_bears.h"
#include "game/level/snowball.h"
#include "tests/game/core/game_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using twk::test::GameSceneTest;

namespace {

class PresentationTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    Play("level_1");
  }
  // An onlooker at the origin facing +z, its head 1.5 up turned by `headYaw`.
  HeadLook& Onlooker(float headYaw) {
    eng::Object* body = rt->CreateObject("Onlooker");
    body->SetActive(false);
    eng::Object* head = rt->CreateObject("Head", body);
    head->transform().setLocalPosition(eng::Vec3(0, 1.5f, 0));
    head->transform().setLocalEulerAngles(eng::Vec3(0, headYaw, 0));
    auto* look = body->AddComponent<HeadLook>();
    look->head = head;
    body->SetActive(true);
    return *look;
  }
  static void PlacePlayer(const eng::Vec3& p) { PlayerController::instance->SetPosition(p); }
  static float Deg(const eng::Quat& a, const eng::Quat& b) { return eng::Angle(a, b); }
};

}  // namespace

TEST_F(PresentationTest, HeadTurnsFromItsOwnPoseTowardThePlayer) {
  HeadLook& look = Onlooker(30);
  eng::Object& head = *look.head;
  const eng::Quat rest = head.transform().rotation();
  PlacePlayer(eng::Vec3(-1, 1.1f, 3));  // in front, to the left
  const eng::Quat aim = eng::LookRotation(PlayerController::GetHeadPos() - head.transform().position());
  Frames(1, kDt);
  // One frame moves a tenth of the way from where the head was.
  const float total = Deg(rest, aim);
  ASSERT_GT(total, 20);
  EXPECT_NEAR(Deg(rest, head.transform().rotation()), 0.1f * total, 0.5f);
  EXPECT_NEAR(Deg(head.transform().rotation(), aim), 0.9f * total, 0.5f);
  Seconds(2);
  EXPECT_LT(Deg(head.transform().rotation(), aim), 1);
  EXPECT_TRUE(look._lookedLastFrame);

  // Behind the onlooker, past the allowed angle: back to the body's facing.
  PlacePlayer(eng::Vec3(0, 1.1f, -3));
  Seconds(2);
  EXPECT_LT(Deg(head.transform().rotation(), look.transform().rotation()), 1);

  // Out of range: the rest pose at once.
  PlacePlayer(eng::Vec3(0, 1.1f, 20));
  Frames(1, kDt);
  EXPECT_LT(Deg(head.transform().localRotation(), eng::Quat(1, 0, 0, 0)), 1e-3);
  EXPECT_FALSE(look._lookedLastFrame);
}

TEST_F(PresentationTest, CrowdTriesEverySpreadStepAndNeedsGround) {
  assets.Write("templates/Crowd Bear.json",
               R"({"name": "Crowd Bear", "children": [{"name": "Model", "components": [{"type": "BearCosmetics"}]}]})");
  struct Case {
    eng::Rect area;
    float spread;
    float groundY;  // a slab under the area at this height, or none when NaN
    int bears;
  };
  const float none = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {{0, 0, 9, 6}, 3, 0, 6},
      {{0, 0, 9, 6}, 3, none, 0},
      {{0, 0, 9, 6}, 0, 0, 0},
      {{0, 0, 10, 6}, 3, 0, 8},
  };
  for (const Case& c : cases) {
    eng::Object* ground = nullptr;
    if (!std::isnan(c.groundY)) {
      ground = rt->CreateObject("Crowd Ground");
      ground->transform().setPosition(eng::Vec3(5, c.groundY - 0.5f, 3));
      ground->AddComponent<eng::BoxCollider>()->size = eng::Vec3(30, 1, 30);
      eng::Physics::SyncTransforms();
    }
    eng::Object* crowd = rt->CreateObject("Crowd");
    crowd->SetActive(false);
    auto* place = crowd->AddComponent<MassPlaceBears>();
    place->bearPrefab = "Crowd Bear";
    place->area = c.area;
    place->spread = c.spread;
    crowd->SetActive(true);
    Frames(1, kDt);
    EXPECT_EQ(crowd->childCount(), c.bears) << c.area.width << " " << c.spread;
    for (int i = 0; i < crowd->childCount(); ++i) EXPECT_NEAR(crowd->child(i)->transform().position().y, 0, 1e-3);
    rt->DestroyImmediate(crowd);
    if (ground) rt->DestroyImmediate(ground);
  }
}

TEST_F(PresentationTest, SnowballFliesForwardFallsAndGoes) {
  eng::Object* ball = rt->CreateObject("Snowball");
  ball->SetActive(false);
  ball->transform().setPosition(eng::Vec3(0, 5, 0));
  ball->transform().setEulerAngles(eng::Vec3(0, 90, 0));  // along +x
  ball->AddComponent<Snowball>();
  ball->SetActive(true);
  eng::Handle<eng::Object> handle(ball);
  Seconds(1);
  const eng::Vec3 p = ball->transform().position();
  EXPECT_NEAR(p.x, 15, 0.5f);
  EXPECT_NEAR(p.z, 0, 1e-3);
  EXPECT_NEAR(p.y, 5 + 2 - 2.5f, 0.1f);  // thrown up at 2, falling at 5 per second squared
  Seconds(2.1f);
  EXPECT_FALSE(handle);
}
