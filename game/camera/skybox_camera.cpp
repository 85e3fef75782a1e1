#include "game/camera/skybox_camera.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"

TWK_COMPONENT(SkyboxCamera) {
  t.field("positionOffset", &SkyboxCamera::positionOffset).field("targetCamera", &SkyboxCamera::targetCamera);
  t.method("SetEnabled", &SkyboxCamera::SetEnabled).method("SetOffset", &SkyboxCamera::SetOffset);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("SkyboxCamera", "instance", &SkyboxCamera::instance);
  return true;
}();

void SkyboxCamera::Awake() {
  // Taken at creation, not on the first frame: scene events may call SetEnabled or SetOffset
  // before it, and others reach the camera through `instance`.
  startPos = transform().position();
  myCamera = GetComponent<eng::Camera>();
  instance = this;
  Target();
}

eng::Camera* SkyboxCamera::Target() {
  // The rig may be created after this camera: found when first needed.
  if (!targetCamera)
    if (eng::Camera* main = CameraManager::Cam()) targetCamera = main;
  return targetCamera.get();
}

void SkyboxCamera::SetEnabled(bool enable) {
  setEnabled(enable);
  if (myCamera) myCamera->setEnabled(enable);
  if (eng::Camera* main = Target())
    main->clearFlags = enable ? eng::CameraClearFlags::Depth : eng::CameraClearFlags::Skybox;
}

void SkyboxCamera::LateUpdate() {
  eng::Camera* target = Target();
  if (myCamera) myCamera->setEnabled(true);
  if (!target) return;
  transform().SetPositionAndRotation(startPos + (target->transform().position() - positionOffset) * kScale,
                                     target->transform().rotation());
  if (myCamera) myCamera->fieldOfView = target->fieldOfView;
}
