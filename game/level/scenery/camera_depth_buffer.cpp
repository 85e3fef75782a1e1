/*
 * Once at start, puts the authored material on the camera's full-screen pass; a pass already on
 * the object is reused and its material replaced, so a second one is not stacked.
 */
#include "game/level/scenery/camera_depth_buffer.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/components.h"

TWK_COMPONENT(CameraDepthBuffer) { t.field("mat", &CameraDepthBuffer::mat); }

void CameraDepthBuffer::Start() {
  if (!GetComponent<eng::Camera>()) {
    eng::log::Warn("camera depth pass \"{}\" has no camera", object().path());
    return;
  }
  auto* pass = GetComponent<eng::FullScreenPass>();
  if (!pass) pass = object().AddComponent<eng::FullScreenPass>();
  pass->passMaterial = mat;
}
