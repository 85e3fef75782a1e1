#pragma once
// A lift: rises toward `endPos` while the player stands in its trigger and sinks back toward
// `startPos` otherwise, at one full ride per `duration` seconds.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/level/platforms/platform_mover.h"

class LiftPlatform : public eng::Component, public PlatformMover {
 public:
  eng::Handle<eng::PhysicsMover> mover;
  eng::Vec3 startPos{0.0f}, endPos{0.0f};  // world points
  float duration = 2;
  float offset = 0;  // 0 at startPos, 1 at endPos
  bool playerIn = false;

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void UpdateMovement(eng::Vec3& goalPosition, eng::Quat& goalRotation, float deltaTime) override;
};
