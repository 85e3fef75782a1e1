/*
 * Each LateUpdate measures distance and angle to the player, turns body and head, and keeps this
 * character's place in the shared canTalkList. Update reads that list through CanTalk on an attack
 * press, so the press acts on what an earlier LateUpdate settled, and TryTalk opens the shot.
 * lastNearPlayer and lastAngleValid hold the previous state, which lets ResetNPC run on a change
 * instead of on every frame out of range.
 */
#include "game/cinematics/npc.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/fast_math.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/player/player_controller.h"
#include "game/progression/hub_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

TWK_COMPONENT(NPC) {
  DescribeNpcFields(t);
  t.state("nearPlayer", &NPC::nearPlayer);
  t.state("lastNearPlayer", &NPC::lastNearPlayer);
  t.state("lastAngleValid", &NPC::lastAngleValid);
}

// Nothing reads this constant; it exists so that its initialiser registers the shared list for
// resetting.
[[maybe_unused]] static const bool kNpcStatics = [] {
  eng::RegisterStaticReset("NPC", "canTalkList", &NPC::canTalkList);
  return true;
}();

namespace {

bool CinematicRunning() {
  const CinematicManager* cm = CinematicManager::instance.get();
  return cm && cm->isRunning;
}

eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0.0f, v.z}; }

// Degrees between two directions on the ground plane; 0 when either is zero.
float FlatAngle(const eng::Vec3& a, const eng::Vec3& b) {
  const eng::Vec3 fa = Flat(a), fb = Flat(b);
  const float la = glm::length(fa), lb = glm::length(fb);
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives no number; hence the clamp.
  return glm::degrees(std::acos(std::clamp(glm::dot(fa, fb) / (la * lb), -1.0f, 1.0f)));
}

// Maps an angle into 0 to 360: for -30 the floor is -1, which gives 330.
float Wrap360(float a) { return a - 360.0f * std::floor(a / 360.0f); }

}  // namespace

void FaceMainCamera(eng::Object* o) {
  const eng::Camera* cam = CameraManager::Cam();
  if (!o || !cam) return;
  const eng::Vec3 to = cam->transform().position() - o->transform().position();
  if (glm::dot(to, to) > 1e-8f) o->transform().setRotation(eng::LookRotation(to));
}

// ---- talk list --------------------------------------------------------------------------------

void NPC::PurgeTalkList() {
  std::erase_if(canTalkList, [](const eng::Handle<NPC>& h) { return !h; });
}

bool NPC::IsInTalkList() const {
  return std::any_of(canTalkList.begin(), canTalkList.end(), [this](const eng::Handle<NPC>& h) { return h.get() == this; });
}

void NPC::AddToTalkList() {
  PurgeTalkList();
  // A character already listed keeps its place, so the order stays that of coming into range.
  if (!IsInTalkList()) canTalkList.emplace_back(this);
}

void NPC::RemoveFromTalkList() {
  std::erase_if(canTalkList, [this](const eng::Handle<NPC>& h) { return !h || h.get() == this; });
}

bool NPC::CanTalk() const {
  // Dropped first, so that characters already gone do not count toward the crowd below.
  PurgeTalkList();
  if (canTalkList.empty() || !IsInTalkList()) return false;
  if (canTalkList.size() == 1) return true;
  const eng::Vec3 d = GetHeadPos() - PlayerController::GetHeadPos();
  // The limit is squared, about 31.6 units between the heads; closer than that, only the last to
  // come in range may talk.
  if (glm::dot(d, d) >= kCrowdDistance) return true;
  return canTalkList.back().get() == this;
}

eng::Vec3 NPC::GetHeadPos() const { return transform().position() + headStartPos; }

void NPC::ShowPrompt(bool show) const {
  if (eng::Object* prompt = actionHelper.get()) prompt->SetActive(show);
}

void NPC::ResetNPC() {
  RemoveFromTalkList();
  nearPlayer = false;
  ShowPrompt(false);
  // Only TurnTowardPlayer moves the feet, so a character that does not turn needs no foot reset.
  // The quaternion is the identity, w first.
  if (rotateTowardPlayer && footRight && footLeft) {
    footRight->transform().setLocalPosition(footRightStartPos);
    footRight->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
    footLeft->transform().setLocalPosition(footLeftStartPos);
    footLeft->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
  }
}

// ---- steps ------------------------------------------------------------------------------------

void NPC::Start() {
  ShowPrompt(false);
  const eng::Object* parent = object().parent();
  if (parent && parent->name() == paths::kHubBears) {
    // The hub's freed bears take their name and line from their place; a child beyond the table
    // keeps its own.
    const int i = object().siblingIndex();
    if (i < HubManager::BearCount) {
      characterName = HubManager::bearsData[static_cast<std::size_t>(i)].GetNameKey();
      // The first child, index 0, gets "hub_bear_01".
      text = fmt::format("hub_bear_{:02}", i + 1);
    }
  }
  // Taken before any shuffling, because TurnTowardPlayer offsets the feet from these positions and
  // ResetNPC returns to them.
  if (footRight && footLeft) {
    footRightStartPos = footRight->transform().localPosition();
    footLeftStartPos = footLeft->transform().localPosition();
  }
  if (head) headStartPos = head->transform().localPosition();
}

void NPC::OnDestroy() { RemoveFromTalkList(); }

void NPC::TurnTowardPlayer(const eng::Vec3& toPlayer, float angle) {
  const eng::Vec3 flat = Flat(toPlayer);
  if (glm::dot(flat, flat) > 1e-8f) {
    const eng::Quat goal = eng::LookRotation(flat);
    // A share of the remaining turn, so the motion slows as it closes in: at 60 frames a second
    // about 0.067 a frame. The clamp stops a long frame from overshooting.
    const float f = std::clamp(kTurnRate * eng::Time::deltaTime(), 0.0f, 1.0f);
    transform().setRotation(glm::slerp(transform().rotation(), goal, f));
  }
  if (!footRight || !footLeft) return;
  // The step height grows with the angle: none up to 10 degrees, about 0.17 at 30, and a third
  // from 50 on.
  const float e = std::clamp(angle - 10.0f, 0.0f, 40.0f) / 120.0f;
  const float time = static_cast<float>(eng::Time::time());
  // Sine and cosine of the same phase alternate the feet: one is at its highest while the other is
  // down.
  const float r = e * std::abs(FastMath::Sin(6 * time));
  const float l = e * std::abs(FastMath::Cos(6 * time));
  footRight->transform().setLocalPosition(footRightStartPos + eng::Vec3(0, 1, 0) * r);
  footRight->transform().setLocalEulerAngles(eng::Vec3(80 * r, 2 * angle * r, 0));
  footLeft->transform().setLocalPosition(footLeftStartPos + eng::Vec3(0, 1, 0) * l);
  footLeft->transform().setLocalEulerAngles(eng::Vec3(80 * l, -2 * angle * r, 0));
}

void NPC::LateUpdate() {
  if (!PlayerController::instance) return;
  const eng::Vec3 playerHead = PlayerController::GetHeadPos();
  const eng::Vec3 v = playerHead - GetHeadPos();
  // Compared squared, so the default 25 means 5 units, and the default talkDist of 5 about 2.2.
  nearPlayer = glm::dot(v, v) < lookDist;
  if (!nearPlayer) {
    if (lastNearPlayer) ResetNPC();
    lastNearPlayer = false;
    return;
  }
  const float angle = FlatAngle(transform().forward(), v);
  // A character that turns reacts up to 110 degrees off its forward, one that stays put only up to
  // 70.
  const float limit = rotateTowardPlayer ? kFacingLimit : kFacingLimitStill;
  if (angle >= limit) {
    if (lastAngleValid) ResetNPC();
    lastAngleValid = false;
  } else {
    if (rotateTowardPlayer) TurnTowardPlayer(v, angle);
    bool mayTalk = false;
    if (angle < kTalkAngle && glm::dot(v, v) < talkDist) {
      // Must come before CanTalk, which refuses a character that is not in the list. During a
      // cinematic it stays listed and only the prompt is hidden.
      AddToTalkList();
      mayTalk = CanTalk() && !CinematicRunning();
    } else {
      RemoveFromTalkList();
    }
    ShowPrompt(mayTalk);
    if (mayTalk) FaceMainCamera(actionHelper.get());
    lastAngleValid = true;
    // The head looks only when it exists; a character without one still talks.
    if (lookAtPlayer && head) {
      const eng::Vec3 look = playerHead - head->transform().position();
      if (glm::dot(look, look) > 1e-8f) head->transform().setRotation(eng::LookRotation(look));
    }
  }
  lastNearPlayer = nearPlayer;
}

void NPC::Update() {
  if (TWKInput::attack() && CanTalk()) TryTalk();
}

bool NPC::TryTalk() {
  PlayerController* player = PlayerController::instance.get();
  // The checks come before anything is changed, so a press in mid-air or during a cinematic leaves
  // the player's motion alone.
  if (!player || !player->IsGrounded() || CinematicRunning()) return false;
  CinematicManager* cm = CinematicManager::instance.get();
  if (!cm) return false;
  player->StopVelocity();
  const eng::Vec3 p = transform().position() + transform().rotation() * cameraPos;
  // The camera aims halfway between this character's head and the player's position, which keeps
  // both in frame.
  const eng::Vec3 middle = (GetHeadPos() + player->transform().position()) * 0.5f;
  eng::Vec3 euler = eng::EulerAngles(eng::LookRotation(middle - p));
  euler = eng::Vec3(Wrap360(euler.x), Wrap360(euler.y), Wrap360(euler.z));
  if (CameraManager* cams = CameraManager::Instance()) cams->EnableSmoothTransition(true);
  cm->movePlayerCameraOnEnd = true;
  cm->SetCallback(callback);
  if (!cm->StartCinematic(Cinematic(text, p, euler, CameraMode::Wait, 0, characterName, pitch, 0)))
    return false;
  ShowPrompt(false);
  return true;
}
