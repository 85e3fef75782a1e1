/*
 * Adds an offset to the fixed camera's current position on entry and subtracts it on exit, so the
 * shifts of overlapping zones add up.
 */
#include "game/camera/inerior_camera_offset.h"

#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/camera/camera_manager.h"

TWK_COMPONENT(IneriorCameraOffset) {
  t.field("offset", &IneriorCameraOffset::offset);
  t.state("isPlayerIn", &IneriorCameraOffset::isPlayerIn);
}

namespace {

void Shift(const eng::Vec3& by) {
  CameraManager* m = CameraManager::Instance();
  if (!m || !m->fixedVCam) return;
  m->SetFixedVCamPosition(m->fixedVCam->transform().position() + by);
}

}  // namespace

void IneriorCameraOffset::OnPlayerEnter() { Shift(offset); }

// Cancels the entry shift only if `offset` has not changed in between.
void IneriorCameraOffset::OnPlayerExit() { Shift(-offset); }
