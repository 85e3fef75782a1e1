#pragma once
// A small arena for the finale's characters: a floor, the companion (a capsule on its own motor
// whose gravity centre lies far above, so it stands upright), its path controller, and the pieces
// a case adds. The real "Purple Ball" and "Boss Debris" templates are the projectiles.
#include "engine/motor/motor.h"
#include "game/core/health_manager.h"
#include "game/core/twk_input.h"
#include "game/hive/playable_vureze.h"
#include "game/hive/vureze_path_controller.h"
#include "tests/game/hive/hive_scene.h"

#include <string>

namespace twk::test {

class FinaleSceneTest : public HiveSceneTest {
 protected:
  // The companion at (0, 0.66, 0) on a 200-wide floor, its sphere's centre 30 above; `extra`
  // objects after it; `modelComponents` on its model (a JSON list body).
  void FinaleScene(const std::string& extra = "", float sphereRadius = 50, const std::string& companionPos = "[0, 0.66, 0]",
                   const std::string& modelComponents = "") {
    std::string objects = R"({"name": "Floor", "position": [0, -0.5, 0], "scale": [200, 1, 200], "components": [{"type": "BoxCollider"}]},
      {"name": "Vureze", "position": )" + companionPos + R"(, "layer": 14, "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.3},
        {"type": "CharacterMotor", "stableGroundLayers": 1, "collidableLayers": 1},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "PlayableVureze", "motor": "Vureze#CharacterMotor", "attackTrigger": "Vureze/Attack", "body": "Vureze/vureze/Body",
         "gravitySourcePosition": [0, 30, 0], "gravityTransform": "Vureze/Gravity", "pathController": "Path#VurezePathController",
         "cameraScript": "Camera Rig/Vureze Camera#VurezeCamera", "shadow": "Vureze/Shadow"}],
       "children": [{"name": "vureze", "components": [)" + modelComponents + R"(], "children": [{"name": "Body", "components": [{"type": "MeshFilter", "mesh": "sphere"},
            {"type": "MeshRenderer", "materials": [{"color": "#9b6bd6"}]}]}, {"name": "vureze_head", "position": [0, 0.3, 0]}]},
         {"name": "Attack", "tag": "PlayerAttack", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1.5}]},
         {"name": "Gravity"}, {"name": "Shadow"}]},
      {"name": "Path", "components": [{"type": "VurezePathController", "hiveSphereRadius": )" + std::to_string(sphereRadius) +
                          R"(, "pilarPhaseThresholdRadius": )" + std::to_string(sphereRadius * 0.75f) +
                          R"(, "enemyHolder": "Enemies", "pilarPhaseStartPoint": "Pillar Start", "finalPhaseStartPoint": "Roof Start"}]},
      {"name": "Enemies"}, {"name": "Pillar Start", "position": [5, 0.66, 5]}, {"name": "Roof Start", "position": [-5, 0.66, -5]})";
    if (!extra.empty()) objects += "," + extra;
    Scene("hive", objects);
  }

  PlayableVureze& Companion() { return *PlayableVureze::Instance(); }
  HealthManager& Health() { return *HealthManager::instance; }
  static int Hearts() { return HealthManager::instance->GetHealth(); }

  // One physics step's worth of frames (the fixed step is 0.02 s).
  void Steps(int n) { Frames(n, 0.02f); }
};

}  // namespace twk::test
