#pragma once
// An enemy that moves under the ground of a marked area, shown by a spray of clods, and bursts
// forward when the bear comes close. All underground enemies of a scene share one check of
// whether the bear is in the area (made once a frame by the first to run); the shared flags are
// cleared when the last of them goes, so they never carry over into the next scene.
//
// Child 0 has a clip player with the burst, child 1 the clod particle system.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace eng {
class ClipPlayer;
class ParticleSystem;
class Collider;
}

class UndergroundEnemy : public eng::Component {
 public:
  bool isAttacking = false;
  float nextAttack = 0;  // game time
  eng::Handle<eng::ClipPlayer> anim;
  eng::Handle<eng::ParticleSystem> clodSpawner;
  eng::Handle<eng::Collider> areaCollider;  // scene: the marked area
  static inline bool playerChecked = false;
  static inline bool playerInArea = false;
  static inline bool lastPlayerInArea = false;
  int playerCheckLayer = 1;  // scene
  float speed = 5;           // units/s
  eng::Vec3 startPos{0.0f};

  static constexpr float kSteerRate = 5;     // degrees per frame
  static constexpr float kLead = 0.5f;       // units ahead of the bear it aims at
  static constexpr float kBurstRest = 1;     // seconds after a burst

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  // Back to the process-start values (scene starts, tests).
  static void ResetShared();

 private:
  void CheckArea();
  void Clods(bool on);
  static inline int live_ = 0;
};
