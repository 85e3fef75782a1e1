#pragma once
// A headless boss fight: the game fixture with the real templates, the player from its template,
// the scene's music ("Scene 1" the default, "Boss") and the objects a test adds; or the shipped
// arena "boss_arena" (a 60-unit square with each boss, inactive, carrying its start trigger).
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "game/bosses/boss.h"
#include "game/core/music_manager.h"
#include "tests/game/core/game_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace twk::test {

class BossTest : public GameSceneTest {
 protected:
  static constexpr const char* kBase =
      R"({"name": "Input", "components": [{"type": "TWKInput"}]},
         {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
         {"template": "GameManager"},
         {"template": "Camera Rig"},
         {"name": "Cinematic Manager", "components": [{"type": "CinematicManager"}]},
         {"template": "Player", "position": [0, 0.9, 0]},
         {"name": "Managers", "components": [{"type": "HealthManager"}, {"type": "CoinsManager"}, {"type": "TimerManager"}]},
         {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
         {"name": "Music", "components": [{"type": "MusicManager"}], "children": [
           {"name": "Scene 1", "components": [{"type": "AudioSource", "clip": "music/level_theme", "loop": true, "volume": 0.8}]},
           {"name": "Boss", "components": [{"type": "AudioSource", "clip": "music/boss_theme", "loop": true, "volume": 0.9}]}]})";

  void SetUp() override {
    GameSceneTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path real(TWK_DEFAULT_ASSETS_DIR);
    fs::copy_file(real / "project.json", assets.path() / "project.json", fs::copy_options::overwrite_existing);
    CopyShippedAssets({"materials", "textures", "ui"});
  }

  // A level scene of the base objects and `extra` (a JSON list body), played.
  GameManager& PlayScene(const std::string& extra, const std::string& level = "level_1") {
    assets.Write("scenes/" + level + ".json", std::string(R"({"objects": [)") + kBase + "," + extra + "]}");
    return Play(level);
  }
  // The shipped arena played as `level` (the boss's level, for the level number it reads), with
  // the named boss switched on.
  GameManager& PlayArena(const std::string& bossName, const std::string& level) {
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(TWK_DEFAULT_ASSETS_DIR) / "scenes" / "boss_arena.json",
                  assets.path() / "scenes" / (level + ".json"), fs::copy_options::overwrite_existing);
    GameManager& gm = Play(level);
    if (eng::Object* b = Path("Bosses/" + bossName)) b->SetActive(true);
    Frames(1, kDt);
    return gm;
  }

  // The arena with that boss's group on, its intro shots dropped (they wait for a button), the
  // bear walked into its start trigger at `trigger`, run until the fight is on.
  template <class T>
  T& FightIn(const std::string& group, const std::string& level, const eng::Vec3& trigger) {
    PlayArena(group, level);
    T* boss = nullptr;
    for (T* b : rt->FindObjectsOfType<T>()) boss = b;
    EXPECT_NE(boss, nullptr) << group;
    boss->startCinematics.clear();
    PutBear(trigger);
    EXPECT_TRUE(RunUntil([&] { return boss->activated; }, 5)) << group << ": the fight did not start";
    return *boss;
  }

  static PlayerController& Bear() { return *PlayerController::instance; }
  static void PutBear(const eng::Vec3& p) {
    Bear().SetPosition(p);
    eng::Physics::SyncTransforms();
  }
  // Steps until `done` holds, at most `seconds`; false when it never does.
  template <class F>
  bool RunUntil(F&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (done()) return true;
      Frames(1, kDt);
    }
    return done();
  }
  // A trigger tagged like the bear's attack, for hits handed to a boss directly.
  eng::Collider& AttackCollider() {
    if (!attack_) {
      eng::Object* o = rt->CreateObject("Test Attack");
      o->setTag("PlayerAttack");
      attack_ = o->AddComponent<eng::SphereCollider>();
      attack_->isTrigger = true;
      attack_->setEnabled(false);
    }
    return *attack_;
  }
  static float MusicPitch(const std::string& track = "Boss") {
    TrackData* t = MusicManager::Instance() ? MusicManager::Instance()->GetTrack(track) : nullptr;
    return t && t->audioSource ? t->audioSource->pitch : -1.0f;
  }
  static bool TrackPlaying(const std::string& track) {
    TrackData* t = MusicManager::Instance() ? MusicManager::Instance()->GetTrack(track) : nullptr;
    return t && t->IsPlaying() && t->audioSource->volume > 0;
  }
  float Now() const { return static_cast<float>(eng::Time::time()); }

 private:
  eng::SphereCollider* attack_ = nullptr;
};

}  // namespace twk::test
