// The teleport wipe: its phases over the real wipe image, the action while the screen is
// covered, the delay, the pause bar and the display with a cinematic started meanwhile.
#include "engine/ui/graphic.h"
#include "game/cinematics/teleport_manager.h"
#include "game/ui/vureze_tips_ui.h"
#include "tests/game/cinematics/cinematic_scene.h"

#include <vector>

using twk::test::CinematicSceneTest;

// Plays the teleport wipe in a real cinematic scene and watches, frame by frame, what is drawn and
// what is locked. Wipe() has to come first, because it plays the scene that the manager, the image
// and the display are read from. Run() then steps the scene and keeps one row per frame, so the
// whole course of the fill can be judged and not just its end. The actions handed to the manager
// write to locals by reference, which holds because each wipe finishes inside its own test.
class TeleportTest : public CinematicSceneTest {
 protected:
  TeleportManager& Wipe() {
    PlayCinematicScene();
    return *TeleportManager::Instance();
  }
  eng::UIImage* Image() const { return TeleportManager::Instance()->transitionUI.get(); }
  bool ImageShown() const { return Active("GameManager/Canvas/Transition"); }

  struct Sample {
    bool teleporting, canPause, hud, image, clockwise;
    float fill;
  };
  std::vector<Sample> Run(float seconds) {
    std::vector<Sample> out;
    // The cast drops a part frame: 1.2 s at 60 frames a second gives about 72 samples.
    for (int f = 0; f < static_cast<int>(seconds / kDt); ++f) {
      Frames(1, kDt);
      out.push_back({TeleportManager::Instance()->IsTeleporting(), GameManager::canPause, HudShown(), ImageShown(),
                     Image()->fillClockwise, Image()->fillAmount});
    }
    return out;
  }
};

TEST_F(TeleportTest, CoversRunsTheActionOnceAndUncovers) {
  TeleportManager& tm = Wipe();
  ASSERT_NE(Image(), nullptr);
  EXPECT_EQ(Image()->fillMethod, eng::UIImage::Radial360);
  ASSERT_FALSE(ImageShown());
  int actions = 0;
  // Both starting values are ones the checks reject, so an action that never ran cannot pass as a
  // covered screen.
  float fillAtAction = -1;
  bool hudAtAction = true;
  tm.TeleportPlayer(TeleportParameters([&] {
    ++actions;
    fillAtAction = Image()->fillAmount;
    hudAtAction = HudShown();
  }));
  // A delay of 0 begins in the same frame.
  EXPECT_TRUE(tm.IsTeleporting());
  EXPECT_FALSE(GameManager::canPause);

  // Covering and uncovering take about 40 frames together, so 1.2 s runs past the end and the last
  // checks see the restored state.
  const std::vector<Sample> run = Run(1.2f);
  EXPECT_EQ(actions, 1);
  EXPECT_FLOAT_EQ(fillAtAction, 1.0f);
  EXPECT_FALSE(hudAtAction);
  // About a third of a second each way: the fill rises while clockwise, then falls.
  int covering = 0, uncovering = 0;
  // Carried across the turn, so the first uncovering frame is also held to at most the last
  // covering fill.
  float last = 0;
  for (const Sample& s : run) {
    if (!s.image) continue;
    EXPECT_TRUE(s.teleporting);
    EXPECT_FALSE(s.canPause);
    EXPECT_FALSE(s.hud);
    if (s.clockwise) {
      EXPECT_GE(s.fill, last);
      ++covering;
    } else {
      EXPECT_LE(s.fill, last);
      ++uncovering;
    }
    last = s.fill;
  }
  // These counts also keep the loop honest: with no image drawn it would skip every sample and
  // check nothing.
  EXPECT_NEAR(covering, 20, 2);
  EXPECT_NEAR(uncovering, 20, 2);
  EXPECT_FALSE(tm.IsTeleporting());
  EXPECT_FALSE(ImageShown());
  EXPECT_TRUE(HudShown());
  EXPECT_TRUE(GameManager::canPause);
}

TEST_F(TeleportTest, DelayedRequestWaitsAndAMoveRequestRunsToo) {
  TeleportManager& tm = Wipe();
  int actions = 0;
  tm.TeleportPlayerDelayed(0.5f, TeleportParameters(eng::Vec3(1, 2, 3), eng::Vec3(4, 5, 6), [&] { ++actions; },
                                                    CameraMode::Fixed, true, false));
  // Samples at 0.4 s and 0.6 s bracket the 0.5 s delay.
  Seconds(0.4f);
  EXPECT_FALSE(tm.IsTeleporting());
  Seconds(0.2f);
  EXPECT_TRUE(tm.IsTeleporting());
  Seconds(1.2f);
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(tm.IsTeleporting());
}

TEST_F(TeleportTest, CinematicStartedUnderTheWipeKeepsTheDisplayHidden) {
  TeleportManager& tm = Wipe();
  CinematicManager& cm = *CinematicManager::instance;
  // The action runs under full cover, about a third of a second in, so the cinematic is already
  // running when the wipe ends and the wipe must not bring the display back.
  tm.TeleportPlayer(TeleportParameters([&] { cm.StartCinematic(Shot("", 5)); }));
  Seconds(1.2f);
  EXPECT_FALSE(tm.IsTeleporting());
  EXPECT_TRUE(cm.isRunning);
  EXPECT_FALSE(HudShown());
  Seconds(5);
  EXPECT_FALSE(cm.isRunning);
  EXPECT_TRUE(HudShown());
}

TEST_F(TeleportTest, WipeClosesTheTipBubble) {
  TeleportManager& tm = Wipe();
  VurezeTipsUI* tips = VurezeTipsUI::Instance();
  ASSERT_NE(tips, nullptr);
  tips->ShowTip("tip_a");
  ASSERT_TRUE(Active("GameManager/Canvas/Player UI/Vureze Tips"));
  // An empty std::function throws when called, so the wipe has to get through without an action.
  tm.TeleportPlayer(TeleportParameters(std::function<void()>()));
  // The queue is empty as soon as the call returns; the bubble itself is checked after the wipe.
  EXPECT_TRUE(tips->_tipsQueue.empty());
  Seconds(1.2f);
  EXPECT_FALSE(Active("GameManager/Canvas/Player UI/Vureze Tips"));
}

TEST_F(TeleportTest, MoveRequestPlacesThePlayerAndAWipeAloneMovesNothing) {
  TeleportManager& tm = Wipe();
  PlayerController& player = *PlayerController::instance;
  player.setEnabled(false);  // its own step would move it
  const eng::Vec3 start = player.transform().position();

  tm.TeleportPlayer(TeleportParameters([] {}));
  EXPECT_TRUE(player.isInvulnerable);
  Seconds(1.2f);
  EXPECT_FALSE(player.isInvulnerable);
  EXPECT_NEAR(glm::distance(player.transform().position(), start), 0, 1e-4);

  const eng::Vec3 target(12, 3, -7);
  // Differs from the target, so an action that never ran fails the distance check.
  eng::Vec3 atAction(0.0f);
  tm.TeleportPlayer(TeleportParameters(target, target + eng::Vec3(0, 2, -6),
                                       [&] { atAction = player.transform().position(); },
                                       CameraMode::Free, false, false));
  Seconds(1.2f);
  EXPECT_NEAR(glm::distance(atAction, target), 0, 1e-4);  // moved before the action runs
  EXPECT_NEAR(glm::distance(player.transform().position(), target), 0, 1e-4);
  EXPECT_FALSE(player.isInvulnerable);
}
