// Sources on the null backend: state over time, scheduled starts, one-shots, the mixer,
// distance, master volume.
#include "engine/audio/audio.h"
#include "engine/audio/audio_module.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "support/fixture.h"

#include <gmock/gmock.h>

using namespace eng;
using twk::test::LogCapture;
using twk::test::RuntimeTest;

namespace {
constexpr float kDt = 0.125f;

constexpr const char* kMixer = R"({
  "groups": [{"name": "Music"}, {"name": "SFX"}, {"name": "Steps", "parent": "SFX"}],
  "snapshots": [
    {"name": "Normal"},
    {"name": "Underwater", "groups": {"SFX": {"volume": 0.5, "lowpass": 220}, "Music": {"volume": 0.25}}}
  ],
  "default": "Normal"
})";
}  // namespace

class PlaybackTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    assets.Write("sounds/one.json", R"({"sampleRate": 8000, "layers": [{"length": 1}]})");
    assets.Write("sounds/blip.json", R"({"sampleRate": 8000, "layers": [{"length": 0.25}]})");
    assets.Write("audio/mixer.json", kMixer);
  }
  AudioSource* Source(const std::string& fields = "", const std::string& objectKeys = "") {
    if (!rt) Start(true);
    const std::string entry = R"([{"name": "S")" + objectKeys + R"(, "components": [{"type": "AudioSource", "clip": "one")" +
                             fields + "}]}]";
    return rt->CreateFromData(json::parse(entry), "test")[0]->GetComponent<AudioSource>();
  }
};

TEST_F(PlaybackTest, HeadlessAlwaysUsesTheNullBackend) {
  Start(true);
  EXPECT_STREQ(Audio::backendName(), "null");
}

TEST_F(PlaybackTest, StateAdvancesOnTheClock) {
  AudioSource* s = Source();
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  Frames(2, kDt);
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  s->pitch = 2;  // twice as fast
  Frames(1, kDt);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  Frames(4, kDt);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  s->UnPause();
  s->pitch = 1;
  Frames(1, kDt);
  EXPECT_FLOAT_EQ(s->time(), 0.625f);
  s->setTime(0.25f);  // seek
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  Frames(6, kDt);  // 1.0: the clip ends and rewinds
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);

  // Audio runs on real time: time scale 0 does not stop it.
  s->loop = true;
  s->Play();
  Time::setTimeScale(0);
  Frames(10, kDt);  // 1.25 s of a 1 s loop
  Time::setTimeScale(1);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.25f);

  // Play restarts; a time set while stopped is the next start; Stop rewinds.
  s->Play();
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  s->Stop();
  s->setTime(0.5f);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  s->Play();
  Frames(1, kDt);
  EXPECT_FLOAT_EQ(s->time(), 0.625f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(PlaybackTest, ScheduledPlayStartsOnTheAudioClock) {
  AudioSource* s = Source();
  Frames(3, kDt);
  const double now = Audio::dspTime();
  EXPECT_DOUBLE_EQ(now, 0.375);
  s->PlayScheduled(now + 0.3);
  EXPECT_TRUE(s->isScheduled());
  EXPECT_TRUE(s->isPlaying());  // counts as playing while it waits
  Frames(2, kDt);               // clock 0.625: not yet
  EXPECT_TRUE(s->isScheduled());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  EXPECT_FLOAT_EQ(s->audibleVolume(), 0.0f);
  Frames(1, kDt);  // clock 0.75, due at 0.675: started, where it would be had it started on time
  EXPECT_FALSE(s->isScheduled());
  EXPECT_NEAR(s->time(), 0.075, 1e-6);
  EXPECT_FLOAT_EQ(s->audibleVolume(), 1.0f);

  // A time already passed plays at once; Stop cancels a scheduled start.
  s->PlayScheduled(Audio::dspTime() - 1);
  EXPECT_FALSE(s->isScheduled());
  EXPECT_TRUE(s->isPlaying());
  s->PlayScheduled(Audio::dspTime() + 0.1);
  s->Stop();
  Frames(4, kDt);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlaybackTest, OneShotsPlayOverTheClipAndEndByThemselves) {
  AudioSource* s = Source(R"(, "loop": true, "volume": 0.8)");
  auto blip = AudioClip::Load("blip");
  s->PlayOneShot(blip, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->audibleVolume(), 0.4f);
  Frames(2, kDt);
  EXPECT_FALSE(s->isPlaying());  // 0.25 s: done
  s->Play();
  s->PlayOneShot(blip);
  s->PlayOneShot(nullptr);  // nothing
  Frames(1, kDt);
  s->Stop();  // ends one-shots too
  EXPECT_FALSE(s->isPlaying());
  Frames(1, kDt);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlaybackTest, DisabledSourcesDoNotPlayAndDisablingStops) {
  AudioSource* s = Source();
  s->setEnabled(false);
  LogCapture log;
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log.Contains("cannot play a disabled audio source"));
  s->setEnabled(true);
  s->Play();
  s->object().SetActive(false);
  s->object().SetActive(true);
  EXPECT_FALSE(s->isPlaying());

  AudioSource* auto_ = Source(R"(, "playOnAwake": true)");
  EXPECT_TRUE(auto_->isPlaying());
  auto_->setEnabled(false);
  auto_->setEnabled(true);
  EXPECT_TRUE(auto_->isPlaying());  // again, from the start
  EXPECT_FLOAT_EQ(auto_->time(), 0.0f);
}

TEST_F(PlaybackTest, ChangingTheClipWhilePlayingStopsIt) {
  AudioSource* s = Source();
  s->Play();
  Frames(1, kDt);
  s->clip = AudioClip::Load("blip");
  Frames(1, kDt);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlaybackTest, SnapshotsMoveTheGroupsOverTime) {
  AudioSource* sfx = Source(R"(, "outputGroup": "SFX", "loop": true)");
  AudioSource* steps = Source(R"(, "outputGroup": "Steps", "loop": true)");
  AudioSource* music = Source(R"(, "outputGroup": "Music", "loop": true)");
  AudioSource* plain = Source(R"(, "loop": true)");
  for (AudioSource* s : {sfx, steps, music, plain}) s->Play();
  AudioMixer& mixer = *Audio::mixer();
  EXPECT_EQ(mixer.currentSnapshot(), "Normal");
  EXPECT_FLOAT_EQ(sfx->audibleVolume(), 1.0f);
  EXPECT_FLOAT_EQ(sfx->audibleCutoff(), AudioMixer::kOpenCutoff);

  AudioMixerSnapshot underwater{"Underwater"};
  underwater.TransitionTo(1.0f);
  Frames(4, kDt);  // half way, on real time even at time scale 0
  EXPECT_TRUE(mixer.inTransition());
  EXPECT_FLOAT_EQ(sfx->audibleVolume(), 0.75f);
  EXPECT_FLOAT_EQ(music->audibleVolume(), 0.625f);
  EXPECT_NEAR(sfx->audibleCutoff(), 2200.0f, 0.5f);  // half way in pitch: 22000 -> 220
  EXPECT_FLOAT_EQ(steps->audibleVolume(), 0.75f);    // a child group follows its parent
  EXPECT_FLOAT_EQ(plain->audibleVolume(), 1.0f);     // no group: only the master applies

  // Back to normal from where it stands, at once.
  AudioMixerSnapshot{"Normal"}.TransitionTo(0);
  EXPECT_FLOAT_EQ(sfx->audibleVolume(), 1.0f);
  EXPECT_FLOAT_EQ(sfx->audibleCutoff(), AudioMixer::kOpenCutoff);

  Time::setTimeScale(0);
  underwater.TransitionTo(0.5f);
  Frames(2, kDt);
  Time::setTimeScale(1);
  EXPECT_FLOAT_EQ(sfx->audibleVolume(), 0.75f);
  // Interrupted half way: the way back starts from the half-way mix.
  AudioMixerSnapshot{"Normal"}.TransitionTo(0.5f);
  Frames(2, kDt);
  EXPECT_FLOAT_EQ(sfx->audibleVolume(), 0.875f);
  Frames(2, kDt);
  EXPECT_FALSE(mixer.inTransition());
  EXPECT_FLOAT_EQ(sfx->audibleVolume(), 1.0f);

  LogCapture log;
  EXPECT_FALSE(mixer.TransitionTo("Cave", 1));
  EXPECT_TRUE(log.Contains("no snapshot \"Cave\""));
  EXPECT_EQ(mixer.currentSnapshot(), "Normal");
  sfx->outputGroup = "Nope";
  EXPECT_FLOAT_EQ(sfx->audibleVolume(), 1.0f);
  EXPECT_TRUE(log.Contains("no mixer group \"Nope\""));
}

TEST_F(PlaybackTest, ABrokenMixerFileFallsBackToAPlainMixer) {
  assets.Write("audio/mixer.json", R"({"groups": [{"name": "A", "parent": "Z"}]})");
  LogCapture log;
  Start(true);
  EXPECT_TRUE(log.Contains("audio/mixer.json: group A: parent must be listed before it; using a plain mixer"));
  EXPECT_TRUE(Audio::mixer()->HasSnapshot("Normal"));
  EXPECT_EQ(Audio::mixer()->FindGroup("Master"), 0);
}

TEST_F(PlaybackTest, DistanceMasterVolumeAndMute) {
  Start(true);
  rt->CreateFromData(json::parse(R"([{"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10]}])"), "test");
  AudioSource* s = Source(R"(, "spatialBlend": 1, "minDistance": 2, "maxDistance": 12, "loop": true)",
                          R"(, "position": [0, 0, -10])");
  s->Play();
  struct Case {
    Vec3 at;
    float blend;
    float expect;
  };
  const std::vector<Case> cases = {
      {{0, 0, -10}, 1, 1.0f},   // on the listener
      {{0, 2, -10}, 1, 1.0f},   // at the minimum distance
      {{7, 0, -10}, 1, 0.5f},   // half way from 2 to 12
      {{0, 0, 5}, 1, 0.0f},     // beyond the maximum
      {{7, 0, -10}, 0.5f, 0.75f},  // half 3D
      {{0, 0, 50}, 0, 1.0f},    // 2D ignores distance
  };
  for (const Case& c : cases) {
    s->transform().setPosition(c.at);
    s->spatialBlend = c.blend;
    EXPECT_FLOAT_EQ(s->audibleVolume(), c.expect) << c.at.x << "," << c.at.y << "," << c.at.z;
  }
  // An AudioListener takes over from the main camera.
  s->transform().setPosition({0, 0, 5});
  s->spatialBlend = 1;
  EXPECT_FLOAT_EQ(s->audibleVolume(), 0.0f);
  Object* ears = rt->CreateFromData(json::parse(R"([{"name": "Ears", "position": [0, 0, -2],
                                                     "components": [{"type": "AudioListener"}]}])"), "test")[0];
  EXPECT_FLOAT_EQ(s->audibleVolume(), 0.5f);
  ears->SetActive(false);
  EXPECT_FLOAT_EQ(s->audibleVolume(), 0.0f);

  s->spatialBlend = 0;
  Audio::setMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(s->audibleVolume(), 0.5f);
  Audio::setMasterVolume(3);
  EXPECT_FLOAT_EQ(Audio::masterVolume(), 1.0f);
  s->mute = true;
  EXPECT_FLOAT_EQ(s->audibleVolume(), 0.0f);
  Frames(4, kDt);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);  // muted sources run on
}
