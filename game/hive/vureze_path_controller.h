#pragma once
// Guards the companion's run through the hollow sphere: catches falls through the shell's holes
// (beyond the sphere's radius: back to the last ground, a heart less) and off the pillars (beyond
// the pillar radius: a wipe back to the pillars' start), aims the run's enemies at the companion
// and moves it between the phases.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class VurezePathController : public eng::Component {
 public:
  static constexpr float kSphereRunRange = 10;  // enemies' anger range in the sphere run, units
  static constexpr float kPillarRange = 20;     // and in the pillar phase
  static constexpr float kTeleportYaw = -155;   // companion camera after the pillar wipe, degrees
  static constexpr float kTeleportPitch = 20;

  eng::Handle<eng::Object> vureze;  // the companion's object
  eng::Handle<eng::Object> pilarPhaseStartPoint;
  bool _pilarPhaseReached = false;
  float pilarPhaseThresholdRadius = 70;  // units from the sphere's centre
  float pilarPhaseThresholdRadiusSqr = 0;
  float hiveSphereRadius = 90;  // units
  float hiveSphereRadiusSqr = 0;
  eng::Vec3 _gravitySourcePosition{0.0f};
  eng::Handle<eng::Object> finalPhaseStartPoint;
  eng::Handle<eng::Object> enemyHolder;  // its children are the run's enemies

  void Activate();
  void StartPilarPhase();
  void EndPilarPhase();
  void KillAllEnemiesOnPath();
  void SetEnemiesRange(float range);
  void TeleportToPilarPhaseStart();
  void OnVurezeTeleported();

  void Start() override;
  void Update() override;
};
