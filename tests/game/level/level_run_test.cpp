// A level run from start to the hub over the real "level_1": the bear, driven by scripted input,
// takes a key, frees the caged bear, the result panel comes up, the hub button leads to the hub,
// and the save file holds the freed bear and its best time.
#include "engine/core/input_script.h"
#include "engine/ui/widgets.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/core/keys_manager.h"
#include "game/core/save_manager.h"
#include "game/core/timer_manager.h"
#include "game/level/bear_cage.h"
#include "game/level/key.h"
#include "tests/game/core/game_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using twk::test::GameSceneTest;

namespace {

class LevelRunTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path real(TWK_DEFAULT_ASSETS_DIR);
    // The real project: its build list and layers.
    fs::copy_file(real / "project.json", assets.path() / "project.json", fs::copy_options::overwrite_existing);
    for (const char* scene : {"level_1", "hub"})
      fs::copy_file(real / "scenes" / (std::string(scene) + ".json"),
                    assets.path() / "scenes" / (std::string(scene) + ".json"), fs::copy_options::overwrite_existing);
  }
  // Scripted input from the next frame on: `at` frames later, the event.
  void Axis(std::int64_t at, const char* axis, float value) {
    eng::InputEvent e;
    e.frame = rt->frameCount() + at;
    e.kind = eng::InputEvent::Kind::Axis;
    e.name = axis;
    e.value = value;
    rt->inputScript().Add(e);
  }
  void Button(std::int64_t at, const char* button, bool down) {
    eng::InputEvent e;
    e.frame = rt->frameCount() + at;
    e.kind = eng::InputEvent::Kind::Button;
    e.name = button;
    e.down = down;
    rt->inputScript().Add(e);
  }
  // The stick toward a point for the next frame: the move input is read relative to the camera.
  void Steer(const eng::Vec3& target) {
    const eng::Camera* cam = CameraManager::Cam();
    if (!cam) return;
    eng::Vec3 fwd = cam->transform().forward();
    fwd.y = 0;
    fwd = glm::normalize(fwd);
    const eng::Vec3 right(fwd.z, 0, -fwd.x);
    eng::Vec3 to = target - Bear().transform().position();
    to.y = 0;
    if (glm::dot(to, to) < 1e-6f) return;
    to = glm::normalize(to);
    Axis(1, "MoveX", glm::dot(to, right));
    Axis(1, "MoveY", glm::dot(to, fwd));
  }
  // Runs frames until `done` holds, at most `seconds`.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (done()) return true;
      Frames(1, kDt);
    }
    return done();
  }
  static PlayerController& Bear() { return *PlayerController::instance; }
};

}  // namespace

TEST_F(LevelRunTest, FreeingABearFromStartToTheHub) {
  Start(true);
  rt->LoadSceneNow("level_1");
  Seconds(1.6f);
  ASSERT_NE(GameManager::instance.get(), nullptr);
  ASSERT_TRUE(SaveManager::GetCurrentSave().bestTimes.size() > 0);

  // The key of the first cage lies at (30, 0.8, 6): the bear starts just west of it and is steered
  // onto it.
  eng::Object* key = Path("Keys/Key 1");
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->GetComponent<Key>()->keyID, 0);
  Bear().TeleportPlayer(eng::Vec3(25, 0.9f, 6));
  Seconds(0.2f);
  const eng::Vec3 keyPos = key->transform().position();
  ASSERT_TRUE(RunUntil([&] { Steer(keyPos); return Bear().keysManager->HasKey(0); }, 4)) << "the key was not taken";
  Axis(1, "MoveX", 0);
  Axis(1, "MoveY", 0);
  Seconds(0.3f);
  EXPECT_TRUE(TimerManager::instance->timerStarted);

  // The first cage stands at (-28, 0, -30): the bear is put in front of it, facing it, and attacks.
  Bear().TeleportPlayer(eng::Vec3(-28, 0.9f, -27.8f));
  Bear().transform().setEulerAngles(eng::Vec3(0, 180, 0));
  Seconds(0.3f);
  const float before = TimerManager::instance->timer;
  EXPECT_GT(before, 0);
  Button(1, "Attack", true);
  Button(3, "Attack", false);
  ASSERT_TRUE(RunUntil([&] { return Active("GameManager/Canvas/End Game"); }, 2)) << "the cage did not open";
  EXPECT_TRUE(SaveManager::GetCurrentSave().savedBears[0]);
  EXPECT_FALSE(TimerManager::instance->timerStarted);
  const std::int32_t best = SaveManager::GetCurrentSave().bestTimes[0];
  EXPECT_GT(best, 0);

  // The panel's hub button.
  eng::Object* hub = Path("GameManager/Canvas/End Game/Buttons/Hub");
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->GetComponent<eng::Button>() != nullptr);
  hub->GetComponent<eng::Button>()->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return rt->sceneName() == "hub" && !LevelLoader::isLoading; }, 6));
  EXPECT_EQ(HubManager::respawnPoint, "1");

  // The file, read as a new process would.
  const auto plain = SaveManager::Unscramble(data.Read("data.json"));
  ASSERT_TRUE(plain.has_value());
  const auto j = nlohmann::json::parse(*plain);
  const auto& slot = j.at("saveA");
  EXPECT_TRUE(slot.at("savedBears").at(0).get<bool>());
  EXPECT_EQ(slot.at("bestTimes").at(0).get<std::int32_t>(), best);
}
