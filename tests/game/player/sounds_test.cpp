// The player's sound catalogue (pitch ranges, the tiny-bear factor, the scheduled woosh), the
// footsteps of the model's animation events (ice, footprints, the stick gate for swim and climb)
// and the random eye blinks.
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "game/level/bear_animation_events.h"
#include "game/player/eyes_blink.h"
#include "game/player/player_controller.h"
#include "game/player/player_sound_controller.h"
#include "tests/game/core/game_scene.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

using twk::test::GameSceneTest;

namespace {
// Holds what one played sound looked like, so that tests compare plain values and not live
// sources. The sound tests write a small level with a bear, its model and three blocks, then call
// the sound controller or the animation events directly. Sounds() hands back what is new since its
// last call, so a test has to collect the sounds of one action before it starts the next. The eye
// test at the end uses a scene of its own and watches a clip player frame by frame.
struct Heard {
  std::string clip;
  float pitch, volume;
};
}  // namespace

class PlayerSoundsTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    std::string clips;
    // These fields are lists of variations. Each gets a single clip, which makes the pick
    // predictable: "doubleJump" becomes ["player/double_jump_1"].
    for (const char* f : {"jump", "doubleJump", "longJump", "footstep", "footstepIce", "climb"})
      clips += std::string(R"(")") + f + R"(": ["player/)" + Snake(f) + R"(_1"], )";
    for (const char* f : {"attack", "dive", "ledgeGrab", "stompInit", "stompHit", "stompBoost", "woosh", "swim",
                          "waterSplash", "damage", "knock", "death"})
      clips += std::string(R"(")") + f + R"(": "player/)" + Snake(f) + R"(", )";
    // Cuts the last comma and space; the text is pasted in just before a closing brace, where a
    // trailing comma would be invalid JSON.
    clips.resize(clips.size() - 2);
    // A ground block tagged "Ice" beside a plain one, and a footprint template.
    assets.Write("templates/Footprint.json", R"({"name": "Footprint"})");
    // The bear is the scene's player.
    assets.Write("scenes/level_1.json", R"({"objects": [{"template": "GameManager"},
       {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "CameraController"}, {"type": "CameraManager"}],
        "children": [{"name": "Pause Particles", "active": false}]},
       {"name": "Cinematic Manager", "components": [{"type": "CinematicManager"}]},
       {"name": "Managers", "components": [{"type": "HealthManager"}, {"type": "CoinsManager"}, {"type": "TimerManager"}]},
       {"name": "Bear", "position": [0, 1, 0], "components": [{"type": "PlayerController"}, {"type": "PlayerSoundController", )" + clips +
                         R"(}], "children": [{"name": "Model", "position": [0, -0.95, 0], "components": [
                            {"type": "BearAnimationEvents", "footstepPrefab": "Footprint", "groundLayers": 1}]}]},
                        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
                        {"name": "Ice", "tag": "Ice", "position": [10, -0.5, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
                        {"name": "Stretched", "position": [20, -0.5, 0], "scale": [8, 1, 2], "components": [{"type": "BoxCollider"}]}]})");
  }

  // Turns a field name into its clip name: "ledgeGrab" becomes "ledge_grab". Each capital gets an
  // underscore in front, so a name starting with one would begin with an underscore.
  static std::string Snake(const std::string& s) {
    std::string out;
    for (char c : s) {
      if (c >= 'A' && c <= 'Z') {
        out += '_';
        out += static_cast<char>(c - 'A' + 'a');
      } else {
        out += c;
      }
    }
    return out;
  }

  // One-shot sounds made since the last call.
  std::vector<Heard> Sounds() {
    std::vector<Heard> out;
    for (eng::AudioSource* s : rt->FindObjectsOfType<eng::AudioSource>(true)) {
      // The name is compared by its beginning, which keeps other audio sources out; a source
      // already reported is skipped by its instance id.
      if (s->object().name().rfind("One Shot Sound", 0) != 0 || seen_.count(s->object().instanceId())) continue;
      seen_[s->object().instanceId()] = true;
      out.push_back({s->clip ? s->clip->name : "", s->pitch, s->volume});
    }
    return out;
  }

  PlayerSoundController& Sfx() { return *Path("Bear")->GetComponent<PlayerSoundController>(); }

  // Instance ids already handed out by Sounds(); an id stays here for the rest of the test.
  std::map<std::uint64_t, bool> seen_;
};

TEST_F(PlayerSoundsTest, EachSoundPlaysItsClipInItsPitchRangeAndTheTinyBearRaisesOnlyTheVoice) {
  Play("level_1");
  // Half volume shows that the setting is multiplied in: the climb sound at 0.4 has to come out at
  // 0.2.
  GameManager::sfxVolume = 0.5f;
  struct Case {
    void (PlayerSoundController::*play)();
    const char* clip;
    // Pitch bounds are in hundredths, so 120 to 140 means 1.2 to 1.4.
    float lo, hi, volume;
    // Whether the tiny bear's factor applies; the woosh, climb, swim and splash sounds keep their
    // pitch.
    bool scaled;
  };
  const Case cases[] = {
      {&PlayerSoundController::PlayJumpSound, "player/jump_1", 90, 110, 1, true},
      {&PlayerSoundController::PlayLongJumpSound, "player/long_jump_1", 90, 110, 1, true},
      {&PlayerSoundController::PlayAttackSound, "player/attack", 90, 110, 1, true},
      {&PlayerSoundController::PlayLedgeGrabSound, "player/ledge_grab", 120, 140, 1, true},
      {&PlayerSoundController::PlayStompHitSound, "player/stomp_hit", 90, 110, 1, true},
      {&PlayerSoundController::PlayStompBoostSound, "player/stomp_boost", 90, 110, 1, true},
      {&PlayerSoundController::PlayWoosh, "player/woosh", 90, 110, 1, false},
      {&PlayerSoundController::PlayClimbSound, "player/climb_1", 80, 120, 0.4f, false},
      {&PlayerSoundController::PlaySwimSound, "player/swim", 90, 120, 0.2f, false},
      {&PlayerSoundController::PlayWaterSplashSound, "player/water_splash", 90, 110, 1, false},
      {&PlayerSoundController::PlayDamageSound, "player/damage", 120, 140, 1, true},
      {&PlayerSoundController::PlayDrowningSound, "player/damage", 120, 140, 1, true},
      {&PlayerSoundController::PlayKnockSound, "player/knock", 100, 120, 1, true},
      {&PlayerSoundController::PlayDeathSound, "player/death", 80, 100, 1, true},
  };
  PlayerController& player = *Path("Bear")->GetComponent<PlayerController>();
  for (bool tiny : {false, true}) {
    player.hasTinyBearCosmetic = tiny;
    EXPECT_EQ(Sfx().GetPitchFactor(), tiny ? 1.5f : 1.0f);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.clip << " tiny " << tiny);
      // For the tiny bear an attack range of 90 to 110 becomes 1.35 to 1.65, while the woosh stays
      // at 0.9 to 1.1.
      const float f = tiny && c.scaled ? 1.5f : 1.0f;
      // The pitch is random, so each sound is played several times to sample its range.
      for (int i = 0; i < 8; ++i) {
        (Sfx().*c.play)();
        // Collecting after each play keeps the count at one; a sound left behind would be counted
        // with the next.
        const std::vector<Heard> heard = Sounds();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].clip, c.clip);
        EXPECT_GE(heard[0].pitch, c.lo * f / 100.0f - 1e-5f);
        EXPECT_LE(heard[0].pitch, c.hi * f / 100.0f + 1e-5f);
        EXPECT_FLOAT_EQ(heard[0].volume, 0.5f * c.volume);
      }
    }
  }
}

TEST_F(PlayerSoundsTest, TheDoubleJumpAndDiveAddAWooshAndTheStompOneHalfASecondLater) {
  Play("level_1");
  Sfx().PlayDoubleJumpSound();
  std::vector<Heard> heard = Sounds();
  ASSERT_EQ(heard.size(), 2u);
  std::map<std::string, float> pitch;
  // Keyed by clip, because the order in which the two sources are found does not matter.
  for (const Heard& h : heard) pitch[h.clip] = h.pitch;
  ASSERT_TRUE(pitch.count("player/woosh") && pitch.count("player/double_jump_1"));
  EXPECT_GE(pitch["player/double_jump_1"], 1.1f - 1e-5f);

  Sfx().PlayDiveSound();
  // Besides checking the count, this collects the dive's two sounds so that the stomp starts from
  // an empty list.
  EXPECT_EQ(Sounds().size(), 2u);

  Sfx().PlayStompInitSound();
  heard = Sounds();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].clip, "player/stomp_init");
  // The woosh is due 0.5 s after the stomp begins: still silent at 0.45 s, heard by 0.55 s.
  Seconds(0.45f);
  EXPECT_TRUE(Sounds().empty());
  Seconds(0.1f);
  heard = Sounds();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].clip, "player/woosh");
}

TEST_F(PlayerSoundsTest, FootstepsLeaveFootprintsOnGroundButNotOnIce) {
  Play("level_1");
  GameManager::sfxVolume = 1;
  BearAnimationEvents& events = *Path("Bear/Model")->GetComponent<BearAnimationEvents>();
  // The argument is the sideways offset of the foot; 0.2 shows up as x in the recorded position.
  events.PlayFootstep(0.2f);
  std::vector<Heard> heard = Sounds();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].clip, "player/footstep_1");
  EXPECT_FLOAT_EQ(heard[0].volume, 0.55f);
  EXPECT_NEAR(events.lastFootstepPos.x, 0.2f, 1e-4f);
  EXPECT_NEAR(events.lastFootstepPos.y, 0.0f, 1e-4f);
  // The print becomes a child of the block it was left on, so finding it by this path also checks
  // its parent.
  eng::Object* print = Path("Ground/Footprint");
  ASSERT_NE(print, nullptr);
  // The print floats 0.03 above the ground, whose top is at y = 0, and lies 0.12 ahead of the
  // bear.
  EXPECT_NEAR(print->transform().position().y, 0.03f, 1e-4f);
  EXPECT_NEAR(print->transform().position().z, 0.12f, 1e-4f);
  // It faces along the ground's normal.
  EXPECT_NEAR(print->transform().forward().y, 1.0f, 1e-4f);

  // Moves the bear above the ice block: the step gets its own clip and a lower volume, but no
  // print.
  Path("Bear")->transform().setPosition(eng::Vec3(10, 1, 0));
  events.PlayFootstep(-0.2f);
  heard = Sounds();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].clip, "player/footstep_ice_1");
  EXPECT_FLOAT_EQ(heard[0].volume, 0.1f);
  EXPECT_EQ(Path("Ice/Footprint"), nullptr);

  // In the air: no ground within reach, nothing.
  Path("Bear")->transform().setPosition(eng::Vec3(0, 3, 0));
  events.PlayFootstep(0);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(PlayerSoundsTest, APrintOnStretchedGroundKeepsItsShapeAndRidesWithTheGround) {
  Play("level_1");
  eng::Object* bear = Path("Bear");
  // The turn matters: a rotated child of an unevenly scaled parent is sheared, which an aligned
  // one would not show.
  bear->transform().SetPositionAndRotation(eng::Vec3(20, 1, 0), eng::Euler(0, 30, 0));
  Path("Bear/Model")->GetComponent<BearAnimationEvents>()->PlayFootstep(0);
  // On scaled ground the prints hang under a "Footprints" child, which cancels the scale of 8, 1,
  // 2 so that the print itself ends up at 1, 1, 1.
  eng::Object* print = Path("Stretched/Footprints/Footprint");
  ASSERT_NE(print, nullptr);
  // Turned 30 degrees against a box stretched 8:2, it would be sheared under the box itself.
  const eng::Vec3 s = print->transform().lossyScale();
  EXPECT_NEAR(s.x, 1.0f, 1e-4f);
  EXPECT_NEAR(s.y, 1.0f, 1e-4f);
  EXPECT_NEAR(s.z, 1.0f, 1e-4f);
  EXPECT_NEAR(print->transform().forward().y, 1.0f, 1e-4f);
  // With its forward axis along the ground's normal, the print's up axis is what points the way
  // the bear walks.
  EXPECT_NEAR(glm::dot(print->transform().up(), bear->transform().forward()), 1.0f, 1e-4f);
  // A second print shares the frame.
  Path("Bear/Model")->GetComponent<BearAnimationEvents>()->PlayFootstep(0.2f);
  // The block still has one child, so the second print went into the existing frame and did not
  // create another.
  EXPECT_EQ(Path("Stretched")->transform().childCount(), 1);
  EXPECT_EQ(Path("Stretched/Footprints")->transform().childCount(), 2);
  const eng::Vec3 before = print->transform().position();
  Path("Stretched")->transform().setPosition(eng::Vec3(20, 0.5, 3));
  // The block went from (20, -0.5, 0) to (20, 0.5, 3), so the print has to move by (0, 1, 3) as
  // well.
  EXPECT_NEAR(glm::distance(print->transform().position(), before + eng::Vec3(0, 1, 3)), 0.0f, 1e-4f);
}

TEST_F(PlayerSoundsTest, SwimAndClimbStrokesAreSilentWhileTheStickIsReleased) {
  Play("level_1");
  BearAnimationEvents& events = *Path("Bear/Model")->GetComponent<BearAnimationEvents>();
  // A slight push counts as released: 0.2 on both axes has a squared length of 0.08. The later 0.8
  // gives 0.64 and is heard.
  TWKInput::_moveInput = eng::Vec2(0.2f, 0.2f);
  // The raw and the eased stick are set alike, and no frame runs in between that could update them
  // from the input script.
  TWKInput::rawMoveInput = TWKInput::_moveInput;
  events.PlaySwimSound();
  events.PlayClimbSound();
  EXPECT_TRUE(Sounds().empty());
  TWKInput::_moveInput = eng::Vec2(0.0f, 0.8f);
  TWKInput::rawMoveInput = TWKInput::_moveInput;
  events.PlaySwimSound();
  events.PlayClimbSound();
  EXPECT_EQ(Sounds().size(), 2u);
  // The stick values are static, so they are put back to zero for the tests that follow.
  TWKInput::_moveInput = eng::Vec2(0.0f);
  TWKInput::rawMoveInput = eng::Vec2(0.0f);
}

class EyesBlinkTest : public GameSceneTest {};

TEST_F(EyesBlinkTest, EyesBlinkWithinTheirIntervalAndStopAfterThePendingBlinkWhenDisabled) {
  // The blink lasts 0.1 s, far less than the shortest gap of 1 s, so the clip is seen to stop
  // between two blinks.
  assets.Write("anim/clips/blink.json", R"({"length": 0.1, "curves": [{"path": "", "property": "localScale.y", "keys": [[0, 1], [0.05, 0.1], [0.1, 1]]}]})");
  // The clip does not play by itself, so a start seen below comes from the blinking component.
  Scene("level_1", R"({"name": "Eyes", "components": [{"type": "ClipPlayer", "clip": "blink", "playAutomatically": false},
                                                      {"type": "EyesBlink", "minBlinkTime": 1, "maxBlinkTime": 2}]})");
  Play("level_1");
  eng::ClipPlayer& clip = *Path("Eyes")->GetComponent<eng::ClipPlayer>();
  EyesBlink& eyes = *Path("Eyes")->GetComponent<EyesBlink>();
  // Sample each frame for 12 s: blinks start 1 to 2 s apart.
  std::vector<double> starts;
  bool was = false;
  for (int i = 0; i < 720; ++i) {
    Frames(1, kDt);
    // A blink is counted on the frame where the clip goes from stopped to playing, not on each
    // frame it plays.
    if (clip.isPlaying() && !was) starts.push_back(eng::Time::time());
    was = clip.isPlaying();
  }
  // With gaps of at most 2 s, blinks start no later than 2, 4, 6, 8 and 10 s, which makes at least
  // five in 12 s.
  ASSERT_GE(starts.size(), 5u);
  for (std::size_t i = 1; i < starts.size(); ++i) {
    // The slack of 0.05 s covers starts being noticed only at whole frames.
    EXPECT_GE(starts[i] - starts[i - 1], 1.0 - 0.05);
    EXPECT_LE(starts[i] - starts[i - 1], 2.0 + 0.05);
  }
  eyes.setEnabled(false);
  int after = 0;
  // Takes over the present state, so a blink already running when the component is disabled is not
  // counted as a new one.
  was = clip.isPlaying();
  for (int i = 0; i < 300; ++i) {
    Frames(1, kDt);
    if (clip.isPlaying() && !was) ++after;
    was = clip.isPlaying();
  }
  // One blink may already have been scheduled and still come. Blinking that went on would give at
  // least two in these 5 s.
  EXPECT_LE(after, 1);
}
