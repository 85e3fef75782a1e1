// The animation and sound sample scene runs headless: the door cycles with its creak, the chime
// strikes on its clip's event, the hum plays.
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

using namespace eng;
using twk::test::LogCapture;
using twk::test::RuntimeTest;

class SampleAnimSceneTest : public RuntimeTest {};

TEST_F(SampleAnimSceneTest, DoorCyclesAndSoundsPlay) {
  Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
  LogCapture log;
  Start(true);
  rt->LoadSceneNow("sample_anim");
  Object* door = rt->Find("Door");
  ASSERT_TRUE(door);
  auto* anim = door->GetComponent<Animator>();
  auto* creak = door->GetComponent<AudioSource>();
  auto* chime = rt->Find("Chime")->GetComponent<AudioSource>();
  auto* hum = rt->Find("Generator")->GetComponent<AudioSource>();
  Transform& hinge = door->Find("Hinge")->transform();

  EXPECT_TRUE(hum->isPlaying());
  Frames(6, 1.0f / 60);
  EXPECT_TRUE(chime->isPlaying());  // struck at the start of its loop
  EXPECT_EQ(anim->currentStateName(), "closed");
  EXPECT_FALSE(creak->isPlaying());
  Frames(120, 1.0f / 60);  // 2.1 s: opening, creaking
  EXPECT_EQ(anim->currentStateName(), "opening");
  EXPECT_TRUE(creak->isPlaying());
  Frames(72, 1.0f / 60);  // 3.3 s: open (closed 2 s, opening 1.2 s)
  EXPECT_EQ(anim->currentStateName(), "open");
  EXPECT_NEAR(DeltaAngle(hinge.localEulerAngles().y, -100.0f), 0.0f, 1e-3);
  Frames(120, 1.0f / 60);  // 5.3 s: closing, creaking again
  EXPECT_EQ(anim->currentStateName(), "closing");
  EXPECT_TRUE(creak->isPlaying());
  Frames(60, 1.0f / 60);  // 6.3 s: closed
  EXPECT_EQ(anim->currentStateName(), "closed");
  EXPECT_NEAR(DeltaAngle(hinge.localEulerAngles().y, 0.0f), 0.0f, 1e-3);
  for (const std::string& l : log.lines()) ADD_FAILURE() << "unexpected log line: " << l;
}
