#pragma once
// A zone that moves the bear (and the camera) behind the screen wipe when it walks or drives in.
// Positions are world points, or offsets turned with the zone when not `absolute`.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/camera/camera_mode.h"

class TeleportTrigger : public eng::Component {
 public:
  bool absolute = true;
  eng::Vec3 playerPos{0.0f};
  eng::Vec3 cameraPos{0.0f};
  CameraMode newCameraMode = CameraMode::Free;
  bool disableOnMission = false;
  bool dealDamageOnTeleport = false;
  eng::Event onTeleportAction;

  // The zone's collider blocks instead of triggering (while the player is dead).
  bool solid = false;

  // Every collider of the zone's object blocks (true) or triggers again.
  void SetSolid(bool s);

  // Behind the wipe; refused while another teleport runs.
  void TeleportPlayer();
  void TeleportPlayerDelayed(float delay);
  // No wipe: the player at `playerPos` now, the free camera at `cameraPos` 0.1 s later (both
  // world points whatever `absolute` says).
  void TeleportInstant();
  void ForcePlayerCameraPos();

  // Where the request sends the player and the camera.
  eng::Vec3 PlayerTarget() const;
  eng::Vec3 CameraTarget() const;

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  eng::Routine DelayedTeleport(float delay);
};
