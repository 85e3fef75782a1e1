/*
 * Switches the scene between its usual light and a dark view from above lit by a torch. Start
 * saves the ambient colours, entering blacks out the ambient light and the sun and turns on the
 * fixed camera, and leaving puts the saved colours and the sun back. In between, each late update
 * moves the camera and torch with the player and flickers the torch, except while a cinematic
 * runs.
 */
#include "game/camera/labyrinth_camera.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/components.h"
#include "engine/render/render_system.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(LabyrinthCamera) {
  t.field("torch", &LabyrinthCamera::torch).field("torchColor", &LabyrinthCamera::torchColor);
  t.state("playerIn", &LabyrinthCamera::playerIn).state("gradientTarget", &LabyrinthCamera::gradientTarget);
  t.method("EnterLabyrinth", &LabyrinthCamera::EnterLabyrinth).method("ExitLabyrinth", &LabyrinthCamera::ExitLabyrinth);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("LabyrinthCamera", "instance", &LabyrinthCamera::instance);
  return true;
}();

namespace {

eng::Light* SunLight() {
  if (eng::Light* s = eng::RenderSettings::Get().sun.get()) return s;
  eng::RenderSystem* rs = eng::RenderSystem::Get();
  return rs ? rs->Sun() : nullptr;
}

eng::Object* ScenePlayer() {
  PlayerController* p = PlayerController::instance.get();
  return p ? &p->object() : nullptr;
}

}  // namespace

void LabyrinthCamera::Awake() { instance = this; }

void LabyrinthCamera::Start() {
  instance = this;
  const eng::RenderSettings& rs = eng::RenderSettings::Get();
  skyColors = {rs.ambientSkyColor, rs.ambientEquatorColor, rs.ambientGroundColor};
}

void LabyrinthCamera::EnterLabyrinth() {
  playerIn = true;
  if (torch) torch->object().SetActive(true);
  if (CameraManager* m = CameraManager::Instance()) m->EnableFixedVcam(true);
  eng::RenderSettings& rs = eng::RenderSettings::Get();
  rs.ambientMode = eng::AmbientMode::Flat;
  rs.ambientLight = eng::Color(0.0f, 0.0f, 0.0f, 1.0f);
  // The sun is looked up while lit: a disabled light is no longer "the brightest".
  if (eng::Light* sun = SunLight()) {
    sun_ = sun;
    sun->setEnabled(false);
  }
}

void LabyrinthCamera::ExitLabyrinth() {
  playerIn = false;
  if (torch) torch->object().SetActive(false);
  if (CameraManager* m = CameraManager::Instance()) m->EnableFixedVcam(false);
  eng::RenderSettings& rs = eng::RenderSettings::Get();
  // Trilight is the mode that uses the three saved colours; flat mode uses only `ambientLight`.
  rs.ambientMode = eng::AmbientMode::Trilight;
  rs.ambientSkyColor = skyColors[0];
  rs.ambientEquatorColor = skyColors[1];
  rs.ambientGroundColor = skyColors[2];
  // The light remembered on entry comes first, because a search by brightness would pass over it
  // while it is disabled.
  eng::Light* sun = sun_ ? sun_.get() : SunLight();
  if (sun) sun->setEnabled(true);
}

void LabyrinthCamera::LateUpdate() {
  if (!playerIn) return;
  if (CinematicManager* cm = CinematicManager::instance.get(); cm && cm->isRunning) return;
  eng::Object* p = ScenePlayer();
  if (!p) return;
  const eng::Vec3 pos = p->transform().position();
  // The offset is in world axes and does not turn with the player. With 15 up and 3 along z the
  // camera looks down at about 79 degrees, not straight down, so its view direction is never
  // parallel to the up axis.
  if (CameraManager* m = CameraManager::Instance()) m->SetFixedVCamPosition(pos + eng::Vec3(0.0f, 15.0f, 3.0f));
  if (torch) torch->transform().setPosition(pos + eng::Vec3(0.0f, 2.5f, 0.0f));
  const float goal = static_cast<float>(eng::Random::Range(0, 100)) / 100.0f;
  // Moves part of the way to a new random goal each frame: with a 0.02 s frame the factor is 0.12,
  // so 0.5 with a goal of 1 becomes 0.56. The clamp stops frames longer than 1/6 s from
  // overshooting.
  gradientTarget = eng::Lerp(gradientTarget, goal, eng::Clamp01(6.0f * eng::Time::deltaTime()));
  if (torch) torch->color = torchColor.Evaluate(gradientTarget);
}
