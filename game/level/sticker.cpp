/*
 * Fades a sticker by camera distance until the player touches it, then runs a timed pickup.
 * OnTriggerEnter freezes and hides the player, starts the camera shot and the banner, and records
 * the find in the current save. UnfreezePlayer, called by name after animDuration, undoes the
 * freeze and the banner and destroys the sticker. The isCollected flag divides the two phases.
 */
#include "game/level/sticker.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"

#include <algorithm>

TWK_COMPONENT(Sticker) {
  t.field("stickerID", &Sticker::stickerID);
  t.field("maxVisibility", &Sticker::maxVisibility);
  t.state("isCollected", &Sticker::isCollected);
  t.method("UnfreezePlayer", &Sticker::UnfreezePlayer);
}

namespace {
// A scene's id outside the slot's list reads as not found and is never written.
bool InRange(int id) {
  const auto& flags = SaveManager::GetCurrentSave().stickers;
  return id >= 0 && static_cast<std::size_t>(id) < flags.size();
}
}  // namespace

void Sticker::Start() {
  if (object().childCount() > 0) mr = object().child(0)->GetComponent<eng::MeshRenderer>();
  if (eng::MeshRenderer* r = mr.get()) mat = r->material();
  if (!InRange(stickerID)) eng::log::Warn("Sticker {}: id {} is outside the slot's stickers", object().name(), stickerID);
  // Replaces the authored value: a sticker already in the save is capped at half strength.
  maxVisibility = InRange(stickerID) && SaveManager::GetCurrentSave().stickers[stickerID] ? 0.5f : 1.0f;
}

void Sticker::Update() {
  const eng::MeshRenderer* r = mr.get();
  const eng::Camera* cam = CameraManager::Cam();
  if (isCollected || !r || !r->isVisible() || !cam || !mat) return;
  const eng::Vec3 d = cam->transform().position() - transform().position();
  // Works on the squared distance: a new sticker is opaque within 5 units (25), about 0.67 at 15
  // units (1 - 200 / 600) and gone at 25. A ghost starting from 0.5 is gone at about 18.
  const float alpha = std::clamp(maxVisibility - (glm::dot(d, d) - 25) / 600, 0.0f, 1.0f);
  mat->setColor(eng::Color(1, 1, 1, alpha));
}

void Sticker::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer) || isCollected) return;
  // Set first, so another touch during the shot cannot start the pickup again; it also stops the
  // fading in Update.
  isCollected = true;
  if (PlayerController* player = PlayerController::instance.get()) {
    player->EnablePhysics(false);
    player->transform().setLocalScale(eng::Vec3(0.0f));
  }
  if (CameraManager* cams = CameraManager::Instance()) cams->EnableSmoothTransition(true);
  if (CinematicManager* cinema = CinematicManager::instance.get()) {
    Cinematic shot;
    // Two units behind the sticker along its forward and turned the same way, so the camera faces
    // it.
    shot.position = transform().position() - 2.0f * transform().forward();
    shot.rotation = transform().eulerAngles();
    shot.cameraMode = CameraMode::Wait;
    shot.duration = animDuration;
    shot.pitch = 100;
    shot.fieldOfViewOffset = 0;
    cinema->StartCinematic(shot);
  }
  // The same length as the shot, so the player returns as it ends.
  Invoke("UnfreezePlayer", animDuration);
  if (auto* anim = GetComponent<eng::ClipPlayer>()) anim->Play();
  if (GameManager* gm = GameManager::instance.get())
    if (eng::Transform* banner = gm->transform().Find(paths::kStickerFound)) {
      banner->object().SetActive(true);
      if (auto* clip = banner->object().GetComponent<eng::ClipPlayer>()) {
        clip->Stop();
        clip->Play();
      }
    }
  // Recorded at the touch, not after the shot, so the find does not depend on UnfreezePlayer
  // running.
  if (InRange(stickerID)) SaveManager::GetCurrentSave().stickers[stickerID] = true;
}

void Sticker::UnfreezePlayer() {
  // Looked up afresh, since the player may have gone during the wait.
  if (PlayerController* player = PlayerController::instance.get()) {
    player->EnablePhysics(true);
    player->transform().setLocalScale(eng::Vec3(1.0f));
  }
  if (GameManager* gm = GameManager::instance.get())
    if (eng::Transform* banner = gm->transform().Find(paths::kStickerFound)) banner->object().SetActive(false);
  eng::Destroy(&object());
}
