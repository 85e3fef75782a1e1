// The cinematic player: shots held until a button or their time, queues, the typewriter with its
// speed, blips and skipping, the end callback, refusals, the death's endless wait shot, and the
// scene triggers.
#include "engine/audio/audio.h"
#include "engine/camera/camera.h"
#include "game/camera/camera_manager.h"
#include "engine/ui/text.h"
#include "game/cinematics/cutscene_animation_controller.h"
#include "game/core/health_manager.h"
#include "game/core/save_manager.h"
#include "game/level/auto_destroy.h"
#include "tests/game/cinematics/cinematic_scene.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

using twk::test::CinematicSceneTest;
using Mode = CameraMode;

// Drives the cinematic player through its start, end and death calls, through scripted button
// presses and through a trigger and a cutscene placed in the scene. Tests write their scenes and
// assets first, start the scene, then advance it by whole frames or seconds and read the player's
// fields, the canvas objects and the cameras. Because the checks fall between frames, the waits
// are chosen to land clearly before or after a shot's time. Typed lines run at about 50 characters
// a second, and many of the numbers below follow from that.
class CinematicTest : public CinematicSceneTest {
 protected:
  // Runs frames and collects the voice blips made meanwhile, with their start offset and state.
  struct Blip {
    float time;
    bool playing;
    float pitch;
  };
  // Looks at the scene after each frame, so a blip is recorded in the state it has at the end of
  // the frame in which it is first found. Every AutoDestroy object counts as a blip, so a scene
  // holding others would raise the totals.
  std::vector<Blip> RunCollectingBlips(int frames) {
    std::vector<Blip> out;
    for (int f = 0; f < frames; ++f) {
      Frames(1, kDt);
      for (AutoDestroy* b : rt->FindObjectsOfType<AutoDestroy>()) {
        // A blip lives for several frames and is found again in each of them; the insert succeeds
        // only the first time its id is seen.
        if (!seen_.insert(b->instanceId()).second) continue;
        eng::AudioSource* s = b->GetComponent<eng::AudioSource>();
        out.push_back({s->time(), s->isPlaying(), s->pitch});
      }
    }
    return out;
  }
  // Kept between calls, so that a blip still alive from an earlier run of frames is not counted
  // twice when a test collects in several steps.
  std::set<std::uint64_t> seen_;
};

TEST_F(CinematicTest, ShotWithoutTimeWaitsForAButtonPressedAfterATenth) {
  CinematicManager& cm = PlayCinematicScene();
  ASSERT_TRUE(HudShown());
  bool ended = false;
  cm.SetCallback([&] { ended = true; });
  Frames(1, kDt);
  // A duration of 0 means the shot has no time of its own and is held until a button.
  cm.StartCinematic(Shot(""));
  EXPECT_TRUE(cm.isRunning);
  EXPECT_FALSE(HudShown());
  EXPECT_FALSE(GameManager::canPause);
  EXPECT_TRUE(Active("GameManager/Canvas/Cinematic UI"));
  EXPECT_FALSE(Active("GameManager/Canvas/Cinematic UI/Content"));  // no text, no box
  EXPECT_FALSE(Active("GameManager/Canvas/Cinematic UI/Character"));

  // The press comes one frame after the start, well inside the first tenth of a second, so it must
  // be dropped and not remembered for later.
  Press("Jump");  // too early
  EXPECT_TRUE(cm.isRunning);
  Seconds(3);
  EXPECT_TRUE(cm.isRunning);
  // A different button from the early one: either of them can advance a shot.
  Press("Attack");
  EXPECT_FALSE(cm.isRunning);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(HudShown());
  EXPECT_FALSE(Active("GameManager/Canvas/Cinematic UI"));
  EXPECT_EQ(cm.CurrentShot(), nullptr);
}

TEST_F(CinematicTest, TypesAtItsSpeedWithBlipsAndAButtonCompletesTheLineFirst) {
  CinematicManager& cm = PlayCinematicScene();
  // A missing key shows as itself: a 100-character line.
  const std::string line(100, 'a');
  // Every tenth character is a space (indices 9, 19 and so on to 99), which gives 90 letters and
  // 10 spaces. The spaces count as shown characters, so the completed line is still expected to
  // report 100.
  std::string spaced;
  for (int i = 0; i < 100; ++i) spaced += (i % 10 == 9) ? ' ' : 'b';
  cm.StartCinematicQueue({Shot(line), Shot(spaced)});
  EXPECT_TRUE(Active("GameManager/Canvas/Cinematic UI/Content"));
  // The name is given as the key char_vureze and comes out translated, unlike the line, whose key
  // has no entry.
  EXPECT_EQ(cm._characterText->text, "Vureze");
  EXPECT_TRUE(cm._animationRunning);

  std::vector<Blip> blips = RunCollectingBlips(59);  // one second with the first frame
  EXPECT_NEAR(Line()->maxVisibleCharacters, 50, 1);
  // The newest letters are raised above their place, and settle as the next ones come.
  {
    eng::TextInfo& info = Line()->textInfo();
    // The limit minus one is the index of the last letter shown. This holds only while the line is
    // being typed: afterwards the limit is -1 and the index would be invalid.
    const eng::CharacterInfo& newest = info.characterInfo[Line()->maxVisibleCharacters - 1];
    // Letter 10 appeared about 0.8 s earlier, (50 - 10) / 50, so its raise has had time to settle.
    const eng::CharacterInfo& old = info.characterInfo[10];
    EXPECT_GT(info.vertices[newest.vertexIndex].y, newest.bottomLeft.y + 1.0f);
    EXPECT_NEAR(info.vertices[old.vertexIndex].y, old.bottomLeft.y, 0.01f);
  }
  std::vector<Blip> more = RunCollectingBlips(54);  // 1.9 s
  EXPECT_TRUE(cm._animationRunning);
  blips.insert(blips.end(), more.begin(), more.end());
  more = RunCollectingBlips(12);  // 2.1 s
  blips.insert(blips.end(), more.begin(), more.end());
  EXPECT_FALSE(cm._animationRunning);
  // A finished line has its limit removed and not set to its length, so code that reads this field
  // must expect -1.
  EXPECT_EQ(Line()->maxVisibleCharacters, -1);
  // At most one blip every three letters, each playing at 80 to 120 percent.
  EXPECT_LE(blips.size(), 34u);
  EXPECT_GE(blips.size(), 24u);
  for (const Blip& b : blips) {
    EXPECT_TRUE(b.playing);
    EXPECT_GE(b.pitch, 0.8f);
    EXPECT_LT(b.pitch, 1.2f);
  }

  // Shot 2: the first button completes the line, the second advances (and ends the queue).
  Press("Jump");
  ASSERT_EQ(cm._currentCinematic, 1u);
  // Long enough to pass the tenth in which presses are dropped, and short enough that only about
  // 15 of the 100 characters are out.
  Seconds(0.3f);
  ASSERT_TRUE(cm._animationRunning);
  Press("Jump");
  EXPECT_FALSE(cm._animationRunning);
  EXPECT_EQ(Line()->visibleCharacterCount(), 100);
  EXPECT_TRUE(cm.isRunning);
  EXPECT_EQ(cm._currentCinematic, 1u);
  Frames(1, kDt);
  Press("Jump");
  EXPECT_FALSE(cm.isRunning);
}

TEST_F(CinematicTest, VoiceBlipsStartInsideAShortClip) {
  // A voice clip shorter than the offsets of 0 to 4 s drawn for each blip.
  assets.Write("sounds/voice/short.json",
               R"({"layers": [{"wave": "sine", "start": 0, "length": 1.5, "frequency": 400}]})");
  // Replaces the voice template in the test's assets, so it has to be written before the scene is
  // played. Each blip is removed after 0.09 s, long before the 1.5 s clip could end by itself.
  assets.Write("templates/Cinematic Voice.json",
               R"({"name": "Cinematic Voice", "components": [{"type": "AudioSource", "clip": "voice/short"},
                  {"type": "AutoDestroy", "time": 0.09}]})");
  CinematicManager& cm = PlayCinematicScene();
  cm.StartCinematic(Shot(std::string(120, 'x')));
  // 120 characters take about 2.4 s, so 150 frames (2.5 s) cover the whole line.
  const std::vector<Blip> blips = RunCollectingBlips(150);
  ASSERT_GE(blips.size(), 20u);
  // Offsets of whole seconds wrapped into the clip: 0, 0.5 or 1 s, never held at its end.
  for (const Blip& b : blips) {
    EXPECT_TRUE(b.playing);
    // The clip's end, 1.5 s, is itself a multiple of 0.5 and would pass the next check, so it is
    // ruled out here.
    EXPECT_LT(b.time, 1.4f);
    // The added 0.01 keeps a time just under a multiple from wrapping to nearly 0.5: 0.998 becomes
    // 1.008 and leaves 0.008, which is accepted, where 0.998 alone would leave 0.498.
    EXPECT_NEAR(std::fmod(b.time + 0.01f, 0.5f), 0.01f, 0.005f) << b.time;
  }
}

TEST_F(CinematicTest, ShotsWithATimeAdvanceByThemselvesAndIgnoreButtons) {
  CinematicManager& cm = PlayCinematicScene();
  int ends = 0;
  cm.SetCallback([&] { ++ends; });
  Frames(1, kDt);
  // The shots change at 0.5 and 1.0 s and the queue ends at 1.5 s. The checks below fall at about
  // 0.32, 0.62, 1.12 and 1.62 s, each clear of a change.
  cm.StartCinematicQueue({Shot("", 0.5f, Mode::Fixed), Shot("", 0.5f, Mode::Wait), Shot("", 0.5f)});
  Seconds(0.3f);
  // At 0.3 s a press is no longer too early, so it is the shot's own time that makes the player
  // ignore it.
  Press("Jump");
  EXPECT_EQ(cm._currentCinematic, 0u);
  Seconds(0.3f);
  EXPECT_EQ(cm._currentCinematic, 1u);
  EXPECT_EQ(cm._lastUsedCameraMode, Mode::Wait);
  Seconds(0.5f);
  EXPECT_EQ(cm._currentCinematic, 2u);
  Seconds(0.5f);
  EXPECT_FALSE(cm.isRunning);
  EXPECT_EQ(ends, 1);
  Seconds(1);
  EXPECT_EQ(ends, 1);  // one-shot
}

TEST_F(CinematicTest, ANewStartReplacesTheQueueAndKeepsTheCallback) {
  CinematicManager& cm = PlayCinematicScene();
  int ends = 0;
  cm.SetCallback([&] { ++ends; });
  Frames(1, kDt);
  // The first two shots are over after 0.4 s. The third has no time, so it is still held at 0.5 s
  // when the new start replaces it.
  cm.StartCinematicQueue({Shot("one", 0.2f), Shot("two", 0.2f), Shot("three")});
  Seconds(0.5f);
  ASSERT_EQ(cm._currentCinematic, 2u);

  const std::string line = "a line long enough to be typed for a while";
  cm.StartCinematic(Shot(line));
  EXPECT_EQ(cm._currentCinematic, 0u);
  EXPECT_EQ(cm._cinematicQueue.size(), 1u);
  EXPECT_EQ(Line()->text, line);
  // Replacing a running queue does not count as its end, so the callback stays waiting for the new
  // one.
  EXPECT_EQ(ends, 0);

  // A start while typing runs one typewriter: the new line starts again from nothing, and the
  // old one does not finish it early (a button then completes the line rather than ending).
  Seconds(0.5f);
  ASSERT_TRUE(cm._animationRunning);
  cm.StartCinematic(Shot(line));
  // About 10 characters of the new line. Had the typing gone on from the first start it would
  // stand near 35, far over the limit of 12.
  Seconds(0.2f);
  EXPECT_LE(Line()->maxVisibleCharacters, 12);
  // The line has 42 characters and takes about 0.84 s. The first typewriter, begun 0.5 s before
  // the restart, would have finished 0.34 s after it; now, at 0.6 s, only the second one should be
  // at work.
  Seconds(0.4f);
  EXPECT_TRUE(cm._animationRunning);
  // A finished line also passes the upper bound of 12 above, since its limit is -1, so that value
  // is excluded separately.
  EXPECT_NE(Line()->maxVisibleCharacters, -1);
  Press("Jump");
  EXPECT_TRUE(cm.isRunning);
  Frames(1, kDt);
  Press("Jump");
  EXPECT_FALSE(cm.isRunning);
  EXPECT_EQ(ends, 1);
}

TEST_F(CinematicTest, CallbackThatSetsTheNextOneKeepsIt) {
  CinematicManager& cm = PlayCinematicScene();
  int first = 0, second = 0;
  cm.SetCallback([&] {
    ++first;
    // Set while the first callback is still running. A player that cleared its callback after the
    // call, and not before it, would throw this one away.
    cm.SetCallback([&] { ++second; });
  });
  Frames(1, kDt);
  cm.StartCinematic(Shot("", 0.2f));
  Seconds(0.5f);
  EXPECT_EQ(first, 1);
  // The second run calls the callback stored during the first one, and the first is not called
  // again.
  cm.StartCinematic(Shot("", 0.2f));
  Seconds(0.5f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(CinematicTest, RefusedWithoutAManagerWhileDeadOrWithAnEmptyQueue) {
  CinematicManager& cm = PlayCinematicScene();
  {
    twk::test::LogCapture log;
    cm.StartCinematicQueue({});
    EXPECT_FALSE(cm.isRunning);
    EXPECT_TRUE(log.Contains("empty queue"));
  }
  // While the player is dead both ways of starting are refused, for a single shot and for a queue.
  HealthManager::instance->isPlayerDead = true;
  cm.StartCinematic(Shot(""));
  cm.StartCinematicQueue({Shot("")});
  EXPECT_FALSE(cm.isRunning);
  // The second argument lets a shot start despite the death.
  cm.StartCinematic(Shot(""), true);
  EXPECT_TRUE(cm.isRunning);
  cm.EndCinematic();
  // Cleared so that the next refusal can come only from the missing GameManager.
  HealthManager::instance->isPlayerDead = false;

  GameManager::instance->object().SetActive(false);
  rt->Destroy(&GameManager::instance->object());
  // A frame for the destruction to take effect before the start is tried.
  Frames(1, kDt);
  cm.StartCinematic(Shot(""));
  EXPECT_FALSE(cm.isRunning);
}

TEST_F(CinematicTest, DeathHoldsAnEndlessWaitShotUntilTheRevive) {
  CinematicManager& cm = PlayCinematicScene();
  cm.StartCinematic(Shot("talking", 0, Mode::Fixed));
  // The death replaces the shot that is already running, so the Fixed one with its text must be
  // gone in the checks below.
  HealthManager::instance->Death();
  ASSERT_TRUE(cm.isRunning);
  ASSERT_NE(cm.CurrentShot(), nullptr);
  EXPECT_EQ(cm.CurrentShot()->duration, 99999.0f);
  EXPECT_EQ(cm.CurrentShot()->cameraMode, Mode::Wait);
  EXPECT_FALSE(Active("GameManager/Canvas/Cinematic UI/Content"));
  Seconds(0.5f);
  // Late enough to count as a press, but the wait shot has a duration and so ignores buttons.
  Press("Jump");
  Seconds(10);
  EXPECT_TRUE(cm.isRunning);
  EXPECT_FALSE(TWKInput::ListenToInput());
  // The shot's time is far from over, so it is the revive that ends it.
  HealthManager::instance->Revive();
  EXPECT_FALSE(cm.isRunning);
}

TEST_F(CinematicTest, TriggerPlaysItsQueueOnceAndReadsTheGateOnlyInLevels) {
  const std::string trigger = R"({"name": "Intro Trigger", "components": [{"type": "CinematicTrigger",
      "dontPlayAgain": true, "checkCoinDoor": true,
      "cinematics": [{"text": "", "position": [0, 0, 0], "rotation": [0, 0, 0], "cameraMode": 0, "duration": 0.3,
                      "characterName": "", "pitch": 100, "fieldOfViewOffset": 0}]}]})";
  // In the hub (level number 0) the gate flag is not read at all.
  CinematicScene("hub", trigger);
  // Both scenes are written before the first one is played, and each holds a trigger of the same
  // name.
  CinematicScene("level_1", trigger);
  Play("hub");
  ASSERT_TRUE(Path("Intro Trigger"));
  Path("Intro Trigger")->GetComponent<CinematicTrigger>()->TriggerCinematic();
  EXPECT_TRUE(CinematicManager::instance->isRunning);
  Frames(1, kDt);
  // The trigger's object is removed after it has played, while its 0.3 s cinematic runs on in the
  // manager without it.
  EXPECT_FALSE(Path("Intro Trigger"));
  EXPECT_EQ(CinematicTrigger::alreadyPlayed, std::vector<std::string>{"Intro Trigger"});
  Seconds(0.5f);
  EXPECT_FALSE(CinematicManager::instance->isRunning);

  // Played before: gone on the next visit.
  rt->LoadSceneNow("level_1");
  Frames(2, kDt);
  EXPECT_FALSE(Path("Intro Trigger"));

  // Not played, but the level's gate is open.
  CinematicTrigger::alreadyPlayed.clear();
  // Index 0 is the gate of level 1. The list of played triggers was just emptied, so only the open
  // gate can remove the trigger now.
  SaveManager::GetCurrentSave().coinDoors.at(0) = true;
  rt->LoadSceneNow("level_1");
  Frames(2, kDt);
  EXPECT_FALSE(Path("Intro Trigger"));
  SaveManager::GetCurrentSave().coinDoors.at(0) = false;
  rt->LoadSceneNow("level_1");
  Frames(2, kDt);
  EXPECT_TRUE(Path("Intro Trigger"));
}

TEST_F(CinematicTest, CutsceneHoldsAWaitShotUntilItsAnimationExits) {
  // Play lasts 1 s and moves to Exit at its very end with no blend, so the cutscene should be over
  // shortly after 1 s.
  assets.Write("anim/test_cutscene.json", R"({"default": "Play",
      "states": [{"name": "Play", "length": 1.0, "loop": false}, {"name": "Exit", "length": 1.0, "loop": false}],
      "transitions": [{"from": "Play", "to": "Exit", "exitTime": 1, "duration": 0}]})");
  CinematicScene("level_1", R"({"name": "Cutscene", "components": [
      {"type": "Animator", "controller": "test_cutscene"},
      {"type": "CutsceneAnimationController", "cameraTarget": "Cutscene/Camera#Camera"}],
      "children": [{"name": "Camera", "components": [{"type": "Camera"}]}, {"name": "Prop"}]})");
  Play("level_1");
  auto* cutscene = Path("Cutscene")->GetComponent<CutsceneAnimationController>();
  ASSERT_NE(cutscene, nullptr);
  EXPECT_FALSE(Active("Cutscene/Prop"));  // hidden until played
  int ends = 0;
  cutscene->onAnimationEnd.AddListener([&] { ++ends; });
  cutscene->PlayAnimation();
  CinematicManager& cm = *CinematicManager::instance;
  EXPECT_TRUE(Active("Cutscene/Prop"));
  ASSERT_TRUE(cm.isRunning);
  EXPECT_EQ(cm.CurrentShot()->cameraMode, Mode::Wait);
  // Far longer than the animation, so the shot cannot run out first: its end must come from the
  // animation's exit.
  EXPECT_EQ(cm.CurrentShot()->duration, 9999.0f);
  Seconds(0.5f);
  EXPECT_TRUE(cm.isRunning);
  // 1.2 s in all, just past the exit at 1 s.
  Seconds(0.7f);
  EXPECT_FALSE(cm.isRunning);
  EXPECT_FALSE(cutscene->IsAnimatingCamera());
  EXPECT_EQ(ends, 1);
}

TEST_F(CinematicTest, ShotsPlaceTheirCamerasAndOnlyTheLastOneIsUndone) {
  CinematicManager& cm = PlayCinematicScene();
  CameraManager& cams = *CameraManager::Instance();
  // A camera counts as on only if it exists, its object is active and its priority is above zero.
  auto on = [](const eng::Handle<eng::VirtualCamera>& v) { return v && v->object().activeSelf() && v->priority > 0; };
  ASSERT_FALSE(on(cams.fixedVCam));
  ASSERT_FALSE(on(cams.waitVCam));

  Cinematic fixed = Shot("", 0.5f, Mode::Fixed);
  fixed.position = eng::Vec3(3, 4, 5);
  Cinematic wait = Shot("", 0.5f, Mode::Wait);
  wait.position = eng::Vec3(-2, 6, 1);
  wait.rotation = eng::Vec3(10, 90, 0);
  wait.fieldOfViewOffset = 12;
  cm.StartCinematicQueue({fixed, wait});
  EXPECT_TRUE(on(cams.fixedVCam));
  EXPECT_EQ(cams.fixedVCam->priority, CameraManager::kFixedPriority);
  EXPECT_NEAR(glm::distance(cams.fixedVCam->transform().position(), fixed.position), 0, 1e-4);

  // Past the first shot's 0.5 s, so the Wait shot now places its camera.
  Seconds(0.6f);
  ASSERT_EQ(cm._currentCinematic, 1u);
  EXPECT_TRUE(on(cams.waitVCam));
  EXPECT_EQ(cams.waitVCam->priority, CameraManager::kCinematicPriority);
  EXPECT_NEAR(glm::distance(cams.waitVCam->transform().position(), wait.position), 0, 1e-4);
  EXPECT_NEAR(cams.waitVCam->transform().eulerAngles().y, 90, 0.01);
  // The shot's offset of 12 is added to a field of view of 60.
  EXPECT_FLOAT_EQ(cams.waitVCam->fieldOfView, 72);

  Seconds(0.5f);
  ASSERT_FALSE(cm.isRunning);
  EXPECT_FALSE(on(cams.waitVCam));
  EXPECT_TRUE(on(cams.fixedVCam));  // the earlier shot's camera stays

  // A new queue undoes the running one's last camera first.
  cams.SetFixedCamTarget(nullptr);
  cm.StartCinematicQueue({wait});
  ASSERT_TRUE(on(cams.waitVCam));
  // No frame has run since the last start, so the 0.5 s shot cannot have expired: the new start
  // itself must switch its camera off.
  cm.StartCinematicQueue({Shot("")});
  EXPECT_FALSE(on(cams.waitVCam));
  cm.EndCinematic();
}
