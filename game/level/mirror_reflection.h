#pragma once
// A mirror: while the player stands in its trigger, a posed copy of the bear (the first child)
// stands mirrored across the mirror's plane (the object's z) and copies the bear's bones one
// level deep. The vampire hat shows no reflection.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class MirrorReflection : public eng::Component {
 public:
  static constexpr int kVampireHat = 90;

  bool playerIn = false;
  eng::Vec3 startPos{0.0f};
  eng::Handle<eng::Object> cloneBear, cloneBearBones, playerBearBones;

  void VampireSkin();

  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};
