/*
 * Lets a player standing in a trigger start a dialogue shot. The trigger events set playerIn and
 * switch the prompt, and Update idles until that flag is up. From then on Update keeps the prompt
 * facing the camera, starts the cinematic on the attack press and drops the flag once the player
 * is too far off.
 */
#include "game/cinematics/sign.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/cinematics/npc.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(Sign) {
  t.field("text", &Sign::text);
  t.field("characterName", &Sign::characterName);
  t.field("pitch", &Sign::pitch);
  t.state("playerIn", &Sign::playerIn);
}

namespace {
bool CinematicRunning() {
  const CinematicManager* cm = CinematicManager::instance.get();
  return cm && cm->isRunning;
}
}  // namespace

eng::Object* Sign::Prompt() const { return object().childCount() > 1 ? object().child(1) : nullptr; }

void Sign::ShowPrompt(bool show) const {
  if (eng::Object* p = Prompt()) p->SetActive(show);
}

void Sign::Start() { ShowPrompt(false); }

void Sign::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  playerIn = true;
  ShowPrompt(true);
}

void Sign::OnTriggerExit(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  playerIn = false;
  ShowPrompt(false);
}

void Sign::Update() {
  if (!playerIn) return;
  FaceMainCamera(Prompt());
  // Set afresh each frame, so the prompt returns by itself if the player is still here when the
  // cinematic ends.
  ShowPrompt(!CinematicRunning());
  PlayerController* player = PlayerController::instance.get();
  if (TWKInput::attack() && player && player->IsGrounded() && !CinematicRunning() && object().childCount() > 0) {
    if (CameraManager* cams = CameraManager::Instance()) cams->EnableSmoothTransition(true);
    const eng::Transform& cam = object().child(0)->transform();
    if (CinematicManager* cm = CinematicManager::instance.get())
      cm->StartCinematic(Cinematic(text, cam.position(), cam.eulerAngles(), CameraMode::Wait, 0,
                                   characterName, pitch, 0));
    // The prompt was set before the cinematic started; without this it could stay up until the
    // next Update.
    ShowPrompt(false);
  }
  if (!player) return;
  const eng::Vec3 d = transform().position() - player->transform().position();
  // Catches a player who left without an exit event. Squares are compared: 7 units off gives 49
  // and stays, 8 gives 64 and leaves.
  if (glm::dot(d, d) > kLeaveDistance) {
    playerIn = false;
    ShowPrompt(false);
  }
}
