// Music: the default track at the start, fades, the mission and cosmetic rules, volume setting
// and factor, and a manager without tracks. And the one-shot sounds of the game manager.
#include "engine/audio/audio.h"
#include "game/core/music_manager.h"
#include "game/cosmetics/cut_music.h"
#include "tests/game/core/game_scene.h"

using twk::test::GameSceneTest;

namespace {
// The volume given here is the track's own level in the scene. The loudness a test sees is this
// level times the volume setting, the volume factor and a fixed 0.85.
std::string Track(const char* name, float volume) {
  return std::string(R"({"name": ")") + name +
         R"(", "components": [{"type": "AudioSource", "clip": "music/level_theme", "loop": true, "volume": )" +
         std::to_string(volume) + "}]}";
}
}  // namespace

// The statics volumeSetting and shouldCut outlive a scene, so they are set before and after each
// case and a case may change them freely. PlayWithMusic builds a manager whose tracks are its
// children in a fixed order: Scene 1 is index 0, Boss 1 and Mission 2.
class MusicManagerTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    MusicManager::volumeSetting = 1;
    CutMusic::shouldCut = false;
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    MusicManager::volumeSetting = 1;
    CutMusic::shouldCut = false;
  }
  // Returns the manager of the running scene, so the reference is dead once the runtime is reset.
  // With onStart false no track plays by itself and _lastPlayedTrack is still -1.
  MusicManager& PlayWithMusic(const std::string& scene = "level_1", bool onStart = true) {
    Scene(scene, std::string(R"({"name": "Music", "components": [{"type": "MusicManager", "playDefaultTrackOnStart": )") +
                     (onStart ? "true" : "false") + R"(}], "children": [)" + Track("Scene 1", 0.8f) + "," +
                     Track("Boss", 1.0f) + "," + Track("Mission", 0.5f) + "]}");
    Play(scene);
    return *MusicManager::Instance();
  }
  static eng::AudioSource& Source(const std::string& track) { return *MusicManager::Instance()->GetTrack(track)->audioSource; }
};

TEST_F(MusicManagerTest, TheDefaultTrackStartsWithTheSceneAtItsLevelTimesTheSetting) {
  MusicManager& m = PlayWithMusic();
  EXPECT_EQ(m._audioTrackCount, 3);
  EXPECT_TRUE(Source("Scene 1").isPlaying());
  // 0.8 (track level) × 1 (setting) × 0.85 = 0.68.
  EXPECT_NEAR(Source("Scene 1").volume, 0.68f, 1e-5);
  EXPECT_FALSE(Source("Boss").isPlaying());
  EXPECT_EQ(m._fadeDuration, 0.25f);
}

TEST_F(MusicManagerTest, AMissionInThisLevelOrAMusicCuttingCosmeticKeepsTheDefaultTrackSilent) {
  MissionManager::currentMission = 0;  // played in level 1
  MusicManager& m = PlayWithMusic();
  EXPECT_FALSE(Source("Scene 1").isPlaying());
  // With the mission on, a request for another track is refused too. The default fade lasts 0.25
  // s, so after 0.5 s a fade that had been accepted would be audible.
  m.FadeIn("Boss");
  Seconds(0.5f);
  EXPECT_FALSE(Source("Boss").isPlaying());
  m.FadeIn("Mission");
  Seconds(0.5f);
  EXPECT_NEAR(Source("Mission").volume, 0.5f * 0.85f, 1e-5);

  ResetProcessState();
  // Set after the reset so that the reset cannot undo it. The mission is gone by now, which leaves
  // the cosmetic as the reason for the silence.
  CutMusic::shouldCut = true;
  PlayWithMusic();
  EXPECT_FALSE(Source("Scene 1").isPlaying());
}

TEST_F(MusicManagerTest, FadesMoveTheLevelOverTheDurationAndAFadeOutStopsTheTrack) {
  MusicManager& m = PlayWithMusic();
  m.SetFadeDuration(1);
  m.FadeIn("Boss");
  Seconds(0.5f);
  // Halfway through a fade of 1 s the level is about half of 1.0 × 0.85, so 0.425. The wide
  // tolerance allows for time moving in whole frames.
  EXPECT_NEAR(Source("Boss").volume, 0.5f * 0.85f, 0.03f);
  // Brings the total to 1.1 s, just past the end, where the level must have landed on its target
  // and isFading is cleared.
  Seconds(0.6f);
  EXPECT_NEAR(Source("Boss").volume, 0.85f, 1e-5);
  EXPECT_FALSE(m.GetTrack("Boss")->isFading);

  m.FadeOut("Boss");
  Seconds(1.1f);
  EXPECT_FALSE(Source("Boss").isPlaying());
  EXPECT_EQ(Source("Boss").volume, 0.0f);
}

TEST_F(MusicManagerTest, ASecondFadeOnATrackReplacesTheFirstAndGoesOnFromWhereItStood) {
  MusicManager& m = PlayWithMusic();
  m.SetFadeDuration(1);
  m.FadeIn("Boss");
  Seconds(0.5f);
  const float mid = Source("Boss").volume;
  m.FadeOut("Boss");
  // One frame tells the cases apart: a fade out that began again at the full 0.85 would be above
  // mid, and one that cut to silence would be more than 0.1 below it.
  Frames(1);
  EXPECT_LT(Source("Boss").volume, mid);
  EXPECT_GT(Source("Boss").volume, mid - 0.1f);
  Seconds(1.1f);
  EXPECT_FALSE(Source("Boss").isPlaying());
}

TEST_F(MusicManagerTest, AFadeDelayIsUsedByTheNextFadeOnly) {
  MusicManager& m = PlayWithMusic("level_1", false);
  // With no duration a track is audible as soon as its fade begins, so isPlaying shows the delay
  // alone.
  m.SetFadeDuration(0);
  m.SetFadeDelay(1);
  // This call uses up the delay, so Mission starts at once. At 0.5 s Boss still waits, and at 1.1
  // s its delay of 1 s is over.
  m.FadeIn("Boss");
  m.FadeIn("Mission");
  Seconds(0.5f);
  EXPECT_FALSE(Source("Boss").isPlaying());
  EXPECT_TRUE(Source("Mission").isPlaying());
  Seconds(0.6f);
  EXPECT_TRUE(Source("Boss").isPlaying());
}

TEST_F(MusicManagerTest, VolumeFactorAndSettingApplyToPlayingTracks) {
  MusicManager& m = PlayWithMusic();
  m.SetVolumeFactor(0.1f);
  EXPECT_NEAR(Source("Scene 1").volume, 0.8f * 0.1f * 0.85f, 1e-6);
  m.SetVolumeFactor(1);
  const float back = Source("Scene 1").volume;
  // Setting the value it already has must not scale the volume a second time, hence the exact
  // comparison.
  MusicManager::SetVolumeSetting(1);
  EXPECT_EQ(Source("Scene 1").volume, back);
  MusicManager::SetVolumeSetting(0.5f);
  EXPECT_NEAR(Source("Scene 1").volume, 0.8f * 0.5f * 0.85f, 1e-6);
  // A silent track must not be started or made louder by a change of the setting.
  EXPECT_FALSE(Source("Boss").isPlaying());
  EXPECT_EQ(Source("Boss").volume, 0.0f);
}

TEST_F(MusicManagerTest, StopAllAndPlayDefaultFollowDeathAndRevive) {
  PlayWithMusic();
  MusicManager& m = *MusicManager::Instance();
  m.FadeIn("Boss");
  Seconds(0.5f);
  HealthManager::instance->Death();
  Seconds(0.5f);
  EXPECT_FALSE(Source("Scene 1").isPlaying());
  EXPECT_FALSE(Source("Boss").isPlaying());
  HealthManager::instance->Revive();  // time frozen on the revive screen
  // Ending the revive screen lets game time run again, without which the default track could not
  // fade in.
  GameManager::instance->EndReviveScreen();
  Seconds(0.5f);
  EXPECT_TRUE(Source("Scene 1").isPlaying());
  EXPECT_FALSE(Source("Boss").isPlaying());
  // Index 0 is Scene 1. Boss was the last track asked for before the death, so the default track
  // has to take over this field as well.
  EXPECT_EQ(m._lastPlayedTrack, 0);
}

TEST_F(MusicManagerTest, AnOffsetStartTakesThePlaybackTimeOfTheOtherTrack) {
  MusicManager& m = PlayWithMusic();
  Seconds(2);
  const float at = Source("Scene 1").time();
  // Makes sure that the old track is far enough in: a Boss track that started from 0 would then
  // miss the 0.1 s tolerance below.
  ASSERT_GT(at, 1.5f);
  m.FadeInWithOffset("Boss");
  Frames(1);
  EXPECT_NEAR(Source("Boss").time(), at, 0.1f);
}

TEST_F(MusicManagerTest, TracksExistFromCreationAndAManagerWithoutTracksDoesNothing) {
  Scene("level_1", R"({"name": "Music", "components": [{"type": "MusicManager"}], "children": [)" + Track("Scene 1", 0.8f) +
                       "," + Track("Boss", 1.0f) + "]}");
  // The scene is loaded by hand because the tracks must be there before any frame has run.
  Start(true);
  rt->LoadSceneNow("level_1");
  // Before the manager's first frame.
  ASSERT_EQ(MusicManager::Instance()->_audioTrackCount, 2);
  MusicManager::Instance()->FadeIn("Boss");
  Seconds(1);
  EXPECT_TRUE(Source("Boss").isPlaying());

  ResetProcessState();
  Scene("level_2", R"({"name": "Music", "components": [{"type": "MusicManager"}]})");
  Play("level_2");
  MusicManager& empty = *MusicManager::Instance();
  // An unknown name gives null. The calls after it have no expectations of their own: the case
  // passes if none of them fails on the missing tracks.
  EXPECT_EQ(empty.GetTrack("Scene 1"), nullptr);
  empty.FadeIn("Scene 1");
  empty.FadeInWithOffset("Boss");
  empty.FadeInWithOffset("Boss", "Scene 1");
  empty.FadeOut("Boss");
  empty.StopAll();
  empty.PlayDefault();
  empty.SetVolumeFactor(0.5f);
  Seconds(0.5f);
}

TEST_F(MusicManagerTest, OffsetAndVolumeCallsWithoutALastTrackOrAManager) {
  MusicManager& m = PlayWithMusic("level_1", false);
  ASSERT_EQ(m._lastPlayedTrack, -1);
  // There is no last track to take a time from, and Boss must start all the same.
  m.FadeInWithOffset("Boss");
  Seconds(0.5f);
  EXPECT_TRUE(Source("Boss").isPlaying());

  // Destroys the manager. The setting is static, so it must still be stored when there is no track
  // to apply it to.
  rt.reset();
  ASSERT_EQ(MusicManager::Instance(), nullptr);
  MusicManager::SetVolumeSetting(0.3f);
  EXPECT_EQ(MusicManager::volumeSetting, 0.3f);
}

class OneShotSoundTest : public GameSceneTest {};

TEST_F(OneShotSoundTest, SoundsPlayAtTheirVolumeAndLastTheirLengthOverThePitchInRealTime) {
  GameManager& gm = Play("level_1");
  GameManager::sfxVolume = 0.85f;
  MusicManager::volumeSetting = 0.5f;
  const eng::AudioClipPtr clip = eng::AudioClip::Load("music/boss_theme");
  ASSERT_TRUE(clip);
  const float length = clip->length();

  // A null clip must leave no object behind. The check counts all audio sources, so it also relies
  // on this scene having none.
  gm.CreateSound(nullptr, eng::Vec3(0.0f));
  gm.Create2DSound(nullptr);
  EXPECT_TRUE(rt->FindObjectsOfType<eng::AudioSource>().empty());

  gm.Create2DSound(clip, 50, 50, 1, true);
  gm.CreateSound(clip, eng::Vec3(3, 0, 0), 200, 200, 0.5f, 25);
  std::vector<eng::AudioSource*> made;
  for (eng::AudioSource* s : rt->FindObjectsOfType<eng::AudioSource>())
    if (s->object().name() == "One Shot Sound") made.push_back(s);
  // The lines below take the sources in the order in which they were made: the flat sound first,
  // then the placed one.
  ASSERT_EQ(made.size(), 2u);
  eng::AudioSource& flat = *made[0];
  eng::AudioSource& placed = *made[1];
  // Both sounds end up at 0.5 × 0.85 = 0.425. Their pitches are given in percent: 50 becomes 0.5
  // and 200 becomes 2.
  EXPECT_NEAR(flat.volume, 0.425f, 1e-6);
  EXPECT_EQ(flat.pitch, 0.5f);
  EXPECT_EQ(flat.spatialBlend, 0.0f);
  EXPECT_TRUE(flat.outputGroup.empty());
  EXPECT_NEAR(placed.volume, 0.425f, 1e-6);
  EXPECT_EQ(placed.pitch, 2.0f);
  EXPECT_EQ(placed.maxDistance, 25.0f);
  EXPECT_EQ(placed.spatialBlend, 1.0f);
  EXPECT_EQ(placed.outputGroup, "SFX");
  EXPECT_EQ(placed.transform().position(), eng::Vec3(3, 0, 0));
  // Handles turn false when their object is destroyed. The references above must not be used after
  // that.
  eng::Handle<eng::Object> slow(&flat.object()), fast(&placed.object());

  // Game time frozen: the sounds still play out on real time.
  eng::Time::setTimeScale(0);
  Seconds(length / 2 + 0.05f);
  EXPECT_TRUE(slow);
  EXPECT_TRUE(fast);
  Seconds(0.15f);
  EXPECT_FALSE(fast);  // length / 2 + 0.1 s
  EXPECT_TRUE(slow);
  // With a length of 4 s, the fast sound is checked at 2.05 s and 2.2 s around its end at 2.1 s.
  // This step reaches 8 s and the next 8.2 s, around the slow sound's end at 8.1 s.
  Seconds(length * 1.5f - 0.2f);
  EXPECT_TRUE(slow);
  Seconds(0.2f);
  EXPECT_FALSE(slow);  // length / 0.5 + 0.1 s
  MusicManager::volumeSetting = 1;
}

TEST_F(OneShotSoundTest, ADelayedSoundWaitsInGameTimeAtTheEffectsVolume) {
  GameManager& gm = Play("level_1");
  GameManager::sfxVolume = 0.5f;
  gm.Create2DSoundDelayed(eng::AudioClip::Load("music/boss_theme"), 1, 100, 100, 1, true);
  Seconds(0.9f);
  auto count = [&] {
    int n = 0;
    for (eng::AudioSource* s : rt->FindObjectsOfType<eng::AudioSource>()) n += s->object().name() == "One Shot Sound";
    return n;
  };
  // At 0.9 s of a delay of 1 s not even the object exists. It is made when the delay ends, so it
  // is there at 1.1 s.
  EXPECT_EQ(count(), 0);
  Seconds(0.2f);
  ASSERT_EQ(count(), 1);
  for (eng::AudioSource* s : rt->FindObjectsOfType<eng::AudioSource>())
    if (s->object().name() == "One Shot Sound") {
      EXPECT_EQ(s->volume, 0.5f);
    }
}
