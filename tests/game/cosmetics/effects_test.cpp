// The special items' behaviours, on the shipped templates worn by real bears.
#include "cosmetics_fixture.h"
#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "game/core/music_manager.h"
#include "game/cosmetics/bear_scaler.h"
#include "game/cosmetics/bobble_head.h"
#include "game/cosmetics/cape_preview.h"
#include "game/cosmetics/cut_music.h"
#include "game/cosmetics/dice.h"
#include "game/cosmetics/music_glasses.h"
#include "game/cosmetics/spawner_hat.h"
#include "game/player/player_sound_controller.h"

using twk::test::CosmeticsTest;
using T = Cosmetic::CosmeticType;

namespace {
// Dresses bears in the special items and checks what the items' components do from frame to frame.
// A test puts an item on with DisplayCosmetic, steps frames, and fetches the component from the
// copy named "prefab" under the part with On, which gives null when there is no copy; id 0 takes
// the item off again. Where exact numbers matter, fields are set directly and a single step is
// called by hand. Input, music volume and the music cut are static and shared by all bears, which
// the tests with two bears rely on.
template <class C>
C* On(const BearCosmetics& b, const std::string& part) {
  eng::Transform* t = b.transform().Find(part + "/prefab");
  return t ? t->object().GetComponentInChildren<C>(true) : nullptr;
}
}  // namespace

TEST_F(CosmeticsTest, TheTinyBearKeepsThePlayerAtHalfSizeAfterEveryFrameAndRaisesItsSounds) {
  PlayerController& p = Player();
  Frames(1);
  BearCosmetics& looks = *p.GetCosmeticsScript();
  looks.DisplayCosmetic(100, T::Body);
  EXPECT_TRUE(p.hasTinyBearCosmetic);
  EXPECT_FLOAT_EQ(p.GetComponent<PlayerSoundController>()->GetPitchFactor(), 1.5f);
  // Several frames tell a size that is held from one that is halved again each frame, which would
  // reach 0.25 on the second.
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    EXPECT_FLOAT_EQ(looks.transform().localScale().x, 0.5f) << "frame " << i;
  }
  looks.transform().setLocalScale(eng::Vec3(0.0f));  // hidden by the blink, or the camera too close
  // Called directly, so that nothing else in a frame can change the scale between hiding the bear
  // and the check.
  looks.object().GetComponentInChildren<BearScaler>()->LateUpdate();
  EXPECT_FLOAT_EQ(looks.transform().localScale().x, 0.0f) << "hidden stays hidden";
  looks.DisplayCosmetic(0, T::Body);
  Frames(2);
  EXPECT_FLOAT_EQ(looks.transform().localScale().x, 1.0f) << "the dying copy no longer shrinks it";
  EXPECT_FALSE(p.hasTinyBearCosmetic);
  EXPECT_FLOAT_EQ(p.GetComponent<PlayerSoundController>()->GetPitchFactor(), 1.0f);
}

TEST_F(CosmeticsTest, TheTinyBearOnAHubBearRestoresItsEarlierScale) {
  BearCosmetics& b = HubBear();
  b.transform().setLocalScale(eng::Vec3(1.2f));
  b.DisplayCosmetic(100, T::Body);
  // The item halves the scale it finds, 1.2 to 0.6, and does so within the call, as no frame is
  // stepped. Taking it off must bring back 1.2 and not a plain 1.
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 0.6f);
  b.DisplayCosmetic(0, T::Body);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.2f);
}

TEST_F(CosmeticsTest, TheBobbleHeadsFirstStepStartsFromItsInitialSpeed) {
  BearCosmetics& b = HubBear();
  b.DisplayCosmetic(84, T::Hat);
  Frames(1);  // its first frame
  BobbleHead* bobble = On<BobbleHead>(b, "head");
  ASSERT_NE(bobble, nullptr);
  bobble->headAngle = eng::Vec3(0.0f);
  bobble->vel = eng::Vec3(2.0f);
  // With the previous position equal to the current one, the step sees no movement that could push
  // the head.
  bobble->previousPos = bobble->transform().position();
  bobble->FixedUpdate();  // no motion: only the spring and damping act
  // The angle is zero, so the spring adds nothing and damping alone acts: 2 - 0.025 * 2 = 1.95.
  // The angle then advances by that new speed, from 0 to 1.95.
  EXPECT_FLOAT_EQ(bobble->vel.x, 2.0f - 0.025f * 2.0f);
  EXPECT_FLOAT_EQ(bobble->vel.z, 1.95f);
  // The y speed ends at zero although the y angle still advances by 1.95 in this step.
  EXPECT_EQ(bobble->vel.y, 0.0f);
  EXPECT_FLOAT_EQ(bobble->headAngle.x, 1.95f);
  EXPECT_FLOAT_EQ(bobble->headAngle.y, 1.95f);
  EXPECT_FLOAT_EQ(bobble->headAngle.z, 1.95f);
}

TEST_F(CosmeticsTest, TheCapePreviewSwaysFromEightDegreesAtTimeZero) {
  EXPECT_NEAR(CapePreview::AngleAt(0.0f), 8.0f, 1e-3f);
  // The cosine term is cos(5.89) * 3, about 2.77, which makes the expected angle about 15.77
  // degrees.
  EXPECT_NEAR(CapePreview::AngleAt(3.14159f / 4.0f), 8.0f + 5.0f + std::cos(7.5f * 3.14159f / 4.0f) * 3.0f, 0.05f);
}

TEST_F(CosmeticsTest, TheDieRollsOncePerLatchedJumpEvenWhileTheBearCannotJump) {
  BearCosmetics& b = HubBear();  // no player to consume the press
  b.DisplayCosmetic(91, T::Hat);
  Frames(1);
  Dice* die = On<Dice>(b, "head");
  ASSERT_NE(die, nullptr);
  // Rolls are counted from here, so one made while the hat was put on would not upset the test.
  const int start = die->rolls;
  TWKInput::_jump = true;  // latched and left up for several frames
  Frames(3);
  EXPECT_EQ(die->rolls, start + 1);
  TWKInput::_jump = false;
  // The die needs a frame with the press down. Lowering and raising it between two frames would
  // look like one long press and give no second roll.
  Frames(1);
  TWKInput::_jump = true;
  Frames(1);
  EXPECT_EQ(die->rolls, start + 2);
  // The flag is static, so it is lowered again for whatever runs next.
  TWKInput::_jump = false;
}

TEST_F(CosmeticsTest, OnlyTheFirstMusicGlassesPlayAtTheMusicVolumeAndTheSecondsEndLeavesThemPlaying) {
  MusicManager::volumeSetting = 1.0f;
  BearCosmetics& a = HubBear();
  BearCosmetics& b = HubBear(eng::Vec3(3, 0, 0));
  a.DisplayCosmetic(94, T::Hat);
  // Lets the first pair register before the second bear is dressed; the order decides which pair
  // is heard.
  Frames(1);
  b.DisplayCosmetic(94, T::Hat);
  Frames(1);
  MusicGlasses* first = On<MusicGlasses>(a, "head");
  MusicGlasses* second = On<MusicGlasses>(b, "head");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(MusicGlasses::instance.get(), first);
  EXPECT_FLOAT_EQ(first->music->volume, 0.85f);
  EXPECT_FLOAT_EQ(second->music->volume, 0.0f);
  MusicManager::volumeSetting = 0.5f;
  Frames(1);
  // The glasses' own level of 0.85 is scaled by the setting: 0.85 * 0.5 = 0.425. The change
  // arrives within one frame, so the setting is followed while the music plays.
  EXPECT_FLOAT_EQ(first->music->volume, 0.425f);
  b.DisplayCosmetic(0, T::Hat);
  Frames(1);
  EXPECT_EQ(MusicGlasses::instance.get(), first) << "a second pair's end keeps the first registered";
  EXPECT_TRUE(At(a, "body/Vureze/head/Vureze Glasses")) << "the companion's pair";
}

TEST_F(CosmeticsTest, MusicIsCutOnlyForThePlayerAndComesBackWhenTheGlassesGo) {
  BearCosmetics& hub = HubBear();
  hub.DisplayCosmetic(94, T::Hat);
  EXPECT_FALSE(CutMusic::shouldCut) << "a hub bear leaves the music alone";
  BearCosmetics& player = *Player().GetCosmeticsScript();
  player.DisplayCosmetic(94, T::Hat);
  EXPECT_TRUE(CutMusic::shouldCut);
  // The hub bear never caused the cut, so undressing it must not lift the one that the player's
  // glasses hold.
  hub.DisplayCosmetic(0, T::Hat);
  EXPECT_TRUE(CutMusic::shouldCut);
  // Climbs from the model to the object with the PlayerController and destroys all of it. The
  // glasses are not taken off first, so the cut has to be lifted by their destruction.
  eng::Destroy(&player.object().GetComponentInParent<PlayerController>()->object());
  Frames(1);
  EXPECT_FALSE(CutMusic::shouldCut) << "destroyed with its wearer, the cut is lifted";
}

TEST_F(CosmeticsTest, TheSpawnerHatThrowsPastTheSquareRootOfTwentyAndKeepsTwentyBalls) {
  BearCosmetics& b = HubBear();  // no player: the balls meet no ground test
  b.DisplayCosmetic(83, T::Hat);
  Frames(1);
  SpawnerHat* hat = On<SpawnerHat>(b, "head");
  ASSERT_NE(hat, nullptr);
  eng::Object* holder = hat->ballHolder.get();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->childCount(), 1) << "one on the first frame";
  eng::Object& root = *b.object().parent();
  // The threshold is the square root of 20, about 4.47. A move of 4.4 stays below it, and the next
  // 0.1 makes 4.5, so distance is measured from the last throw and not per frame.
  root.transform().setPosition(root.transform().position() + eng::Vec3(4.4f, 0, 0));
  Frames(1);
  EXPECT_EQ(holder->childCount(), 1) << "4.4 units: not yet";
  root.transform().setPosition(root.transform().position() + eng::Vec3(0.1f, 0, 0));
  Frames(1);
  EXPECT_EQ(holder->childCount(), 2) << "4.5 units";
  // Each move of 5 passes the threshold, so thirty more throws would bring the two balls to 32 if
  // the holder had no limit.
  for (int i = 0; i < 30; ++i) {
    root.transform().setPosition(root.transform().position() + eng::Vec3(5, 0, 0));
    Frames(1);
  }
  EXPECT_EQ(holder->childCount(), SpawnerHat::kMaxBalls);
}
