#pragma once
// A headless level for the bear: the real project and player template, a game manager whose
// heads-up display is shown (so input is listened to), the input facade, and boxes to stand on.
// One frame is one physics step of 0.02 s.
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/motor/motor.h"
#include "engine/physics/physics.h"
#include "engine/platform/resources.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/health_manager.h"
#include "game/core/level_loader.h"
#include "game/core/twk_input.h"
#include "game/player/player_anim_controller.h"
#include "game/player/player_controller.h"
#include "support/fixture.h"

#include <string>

namespace twk::test {

inline constexpr float kStep = 0.02f;

class PlayerTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    eng::Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
    GameManager::currentLevel = "level_1";
    Start(true);
    eng::Object* gmObj = rt->CreateObject("GameManager");
    auto* gm = gmObj->AddComponent<GameManager>();
    gm->playerUI = rt->CreateObject("Player UI", gmObj);
    GameManager::instance = gm;
    rt->CreateObject("TWKInput")->AddComponent<TWKInput>();
  }

  // A solid box; `layer` and `tag` as the level would set them.
  eng::Object* Box(const eng::Vec3& center, const eng::Vec3& size, int layer = 0, const std::string& tag = "Untagged",
                   bool trigger = false, const eng::Quat& rot = eng::kQuatIdentity) {
    eng::Object* o = rt->CreateObject("Box");
    o->SetActive(false);
    o->transform().SetPositionAndRotation(center, rot);
    o->setLayer(layer);
    o->setTag(tag);
    auto* b = o->AddComponent<eng::BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    o->SetActive(true);
    return o;
  }
  // Flat ground whose top is at y = 0.
  eng::Object* Ground(int layer = 0, const std::string& tag = "Untagged") {
    return Box(eng::Vec3(0, -0.5f, 0), eng::Vec3(200, 1, 200), layer, tag);
  }

  // The player template; its capsule (height 1.8) stands on y = 0 when placed at y = 0.9.
  PlayerController* Player(const eng::Vec3& pos = eng::Vec3(0, 0.9f, 0), float yaw = 0) {
    eng::Object* o = rt->Instantiate("Player", pos, eng::AngleAxis(yaw, eng::kVec3Up));
    EXPECT_NE(o, nullptr);
    player = o ? o->GetComponent<PlayerController>() : nullptr;
    return player;
  }

  void Event(eng::InputEvent::Kind kind, const std::string& name, bool down, float value = 0) {
    eng::InputEvent e;
    e.kind = kind;
    e.frame = rt->frameCount();
    e.name = name;
    e.down = down;
    e.value = value;
    rt->inputScript().Add(e);
  }
  void Button(const std::string& name, bool down) { Event(eng::InputEvent::Kind::Button, name, down); }
  void Axis(const std::string& name, float v) { Event(eng::InputEvent::Kind::Axis, name, false, v); }
  void Stick(float x, float y) {
    Axis("MoveX", x);
    Axis("MoveY", y);
  }
  // The facade latches a press in its frame step, after that frame's physics; the next frame's
  // step consumes it. Press returns after that consuming step.
  void Press(const std::string& name) {
    Button(name, true);
    Step();
    Button(name, false);
    Step();
  }
  void PressTogether(const std::string& a, const std::string& b) {
    Button(a, true);
    Button(b, true);
    Step();
    Button(a, false);
    Button(b, false);
    Step();
  }

  void Step(int n = 1) { Frames(n, kStep); }
  eng::Vec3 Pos() const { return player->transform().position(); }
  float Yaw() const { return eng::Yaw(player->transform().forward()); }
  float HSpeed() const { return glm::length(eng::Vec2(player->dir.x, player->dir.z)); }
  bool Grounded() const { return player->IsGrounded(); }
  // Steps until the player stands (at most n); false when it never does.
  bool Settle(int n = 100) {
    for (int i = 0; i < n; ++i) {
      Step();
      if (Grounded()) return true;
    }
    return false;
  }
  const std::string& AnimState() const { return player->anim->GetState(); }

  PlayerController* player = nullptr;
};

}  // namespace twk::test
