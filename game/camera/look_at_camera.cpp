/*
 * Turns its object toward the view camera's position just before drawing; with no camera the
 * rotation stays as it was.
 */
#include "game/camera/look_at_camera.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"

TWK_COMPONENT(LookAtCamera) {}

void LookAtCamera::OnWillRenderObject() {
  if (eng::Camera* cam = CameraManager::ViewCamera()) transform().LookAt(cam->transform().position());
}
