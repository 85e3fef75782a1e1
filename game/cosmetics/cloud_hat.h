#pragma once
// A cloud floating over the wearer's head: the item's first child, detached on the first frame
// so that it neither turns nor bobs with the head, follows the great-grandparent (the bear).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

class CloudHat : public eng::Component {
 public:
  eng::Handle<eng::Object> cloud;
  eng::Handle<eng::Object> anchor;
  eng::Vec3 eulerRot{0.0f};

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
};
