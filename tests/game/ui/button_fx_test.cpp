// Button sounds: pitch ranges for pad selection and pointer clicks, half volume, silent without a
// game manager or title screen.
#include "engine/audio/audio.h"
#include "engine/ui/event_system.h"
#include "game/core/game_scene.h"
#include "game/ui/button_fx.h"

#include <gtest/gtest.h>

namespace {
class ButtonFXTest : public twk::test::GameSceneTest {
 protected:
  // Recognises played sounds by the name of the object that carries the source. The order of the
  // result matters to the first test, which tells the two kinds of sound apart by index.
  std::vector<eng::AudioSource*> Sounds() {
    std::vector<eng::AudioSource*> out;
    for (eng::AudioSource* s : rt->FindObjectsOfType<eng::AudioSource>())
      if (s->object().name() == "One Shot Sound") out.push_back(s);
    return out;
  }
};
}  // namespace

TEST_F(ButtonFXTest, SelectingPlaysHighAndClickingPlaysLowAtHalfVolume) {
  Play("level_1");
  GameManager::sfxVolume = 1;
  eng::Object* button = rt->CreateObject("Button");
  auto* fx = button->AddComponent<ButtonFX>();
  fx->sound = eng::AudioClip::Load("music/boss_theme");
  ASSERT_TRUE(fx->sound);

  // Selection comes before the click in each round, and no frame runs until the sounds are
  // counted.
  for (int i = 0; i < 20; ++i) {
    eng::BaseEventData select;
    fx->OnSelect(select);
    eng::PointerEventData click;
    fx->OnPointerClick(click);
  }
  auto made = Sounds();
  // Twenty rounds of two sounds make 40.
  ASSERT_EQ(made.size(), 40u);
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(made[i]->volume, 0.5f);
    // Even indexes are selections, pitched 1.0 to 1.1; odd ones are clicks, pitched 0.7 to 0.8.
    const bool selected = i % 2 == 0;
    EXPECT_GE(made[i]->pitch, selected ? 1.0f : 0.7f);
    EXPECT_LE(made[i]->pitch, selected ? 1.1f : 0.8f);
  }
}

TEST_F(ButtonFXTest, NoManagerMeansNoSound) {
  Start(true);
  eng::Object* button = rt->CreateObject("Button");
  auto* fx = button->AddComponent<ButtonFX>();
  // A clip is assigned here as well, so the silence is not put down to an unset sound.
  fx->sound = eng::AudioClip::Load("music/boss_theme");
  eng::BaseEventData select;
  fx->OnSelect(select);
  EXPECT_TRUE(Sounds().empty());
}
