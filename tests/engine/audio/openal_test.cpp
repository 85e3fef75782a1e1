// The OpenAL output mirrors the module's state. Runs on OpenAL Soft's null device, which mixes
// without sound hardware; skipped where OpenAL cannot open even that.
#include "engine/audio/audio_module.h"
#include "engine/core/runtime.h"
#include "support/fixture.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace eng;
using twk::test::RuntimeTest;

namespace {
// States of the OpenAL sources that exist now.
std::vector<ALint> SourceStates() {
  std::vector<ALint> out;
  for (ALuint id = 1; id < 256; ++id)
    if (alIsSource(id)) {
      ALint st = 0;
      alGetSourcei(id, AL_SOURCE_STATE, &st);
      out.push_back(st);
    }
  return out;
}
}  // namespace

class OpenALTest : public RuntimeTest {};

TEST_F(OpenALTest, SourcesStartPauseAndStopOnTheDevice) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  assets.Write("sounds/tone.json", R"({"sampleRate": 8000, "layers": [{"length": 1}]})");
  assets.Write("audio/mixer.json", R"({"groups": [{"name": "SFX"}],
      "snapshots": [{"name": "Normal"}, {"name": "Muffled", "groups": {"SFX": {"lowpass": 400}}}]})");
  eng::RuntimeOptions o;
  o.headless = true;
  o.makeModules = false;
  rt = std::make_unique<eng::Runtime>(o);
  auto* m = static_cast<AudioModule*>(rt->AddModule(std::make_unique<AudioModule>(*rt, AudioModule::Output::OpenAL)));
  if (std::string(m->backend().name()) != "openal") GTEST_SKIP() << "no OpenAL device";

  auto* s = rt->CreateFromData(json::parse(R"([{"position": [3, 0, 4], "components": [{"type": "AudioSource",
      "clip": "tone", "loop": true, "spatialBlend": 1, "maxDistance": 20, "outputGroup": "SFX"}]}])"), "test")[0]
                ->GetComponent<AudioSource>();
  s->Play();
  s->PlayOneShot(AudioClip::Load("tone"), 0.5f);
  AudioMixerSnapshot{"Muffled"}.TransitionTo(0.2f);
  Frames(2);
  EXPECT_EQ(SourceStates(), (std::vector<ALint>{AL_PLAYING, AL_PLAYING}));
  s->Pause();
  Frames(1);
  auto st = SourceStates();
  EXPECT_EQ(std::count(st.begin(), st.end(), AL_PAUSED), 1);
  s->UnPause();
  s->setTime(0.5f);
  s->pitch = 1.5f;
  Frames(1);
  EXPECT_EQ(SourceStates(), (std::vector<ALint>{AL_PLAYING, AL_PLAYING}));
  s->Stop();
  Frames(1);
  EXPECT_TRUE(SourceStates().empty());  // released
  s->PlayScheduled(Audio::dspTime() + 0.05);
  Frames(1);
  EXPECT_TRUE(SourceStates().empty());  // not yet due
  Frames(5);
  EXPECT_EQ(SourceStates(), (std::vector<ALint>{AL_PLAYING}));
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  rt.reset();  // closes the device with voices still open
}
