// What the bear shows: the animation speed, idle gestures and run dust each frame; after the frame
// the blob shadow, hiding the model from a camera inside it, the lean, the body laid along the
// ground in a dive slide and the head turned toward points of interest. The after-frame writes
// run after the animator, so they override its pose for the frame.
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/particles.h"
#include "game/core/health_manager.h"
#include "game/core/twk_input.h"
#include "game/level/player_look_point.h"
#include "game/player/player_anim_controller.h"
#include "game/player/player_controller.h"
#include "game/player/player_internal.h"

#include <cmath>
#include <string>

using eng::Quat;
using eng::Vec3;

using player_internal::CameraTooClose;

namespace {

// Beyond this angle from the body's facing the head stays with the body; within half of it the
// head looks straight at the point.
constexpr float kHeadLookMaxAngle = 100.0f;
constexpr float kHeadLookSqrRange = 20.0f;  // compared with the squared distance as it is

}  // namespace

void PlayerController::UpdatePresentation() {
  PlayerAnimController* a = anim.get();
  if (a) a->SetAnimSpeed(grabLedge ? 0.0f : glm::length(TWKInput::moveInput()) * (IsInHoney() ? 0.4f : 1.0f));

  const bool riding = inVehicle || inPlane;
  const bool arcade = a && a->GetState() == "enter_arcade";
  if (isMoving || isDiving) {
    idleTime = 0;
    if (!isActive && !riding && !isKnocked && !arcade && a) a->PlayAnim("idle");
  } else {
    idleTime += eng::Time::deltaTime();
    if (idleTime > nextIdleAnim) {
      if (!arcade && !riding && a)
        a->PlayAnimWithTransition("idle_anim_" + std::to_string(eng::Random::Range(1, 3)), "idle", 1.9f, 0.2f, 0.2f);
      nextIdleAnim = static_cast<float>(eng::Random::Range(30, 100)) / 10.0f;
      idleTime = 0;
    }
  }

  if (eng::Object* dust = runParticles.get())
    if (auto* ps = dust->GetComponent<eng::ParticleSystem>())
      ps->rateOverTime = IsGrounded() && speed > 0 ? glm::length(dir) / speed * 15.0f : 0.0f;
}

void PlayerController::LateUpdate() {
  if (eng::Object* s = shadow.get(); s && shadowActive) {
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(transform().position(), -eng::kVec3Up, hit, 5.0f, GetGroundLayers(),
                              eng::QueryTriggers::Ignore))
      s->transform().SetPositionAndRotation(hit.point + hit.normal * 0.032f, eng::LookRotation(hit.normal));
    else
      s->transform().setPosition(Vec3(0, -1, 0));
  }

  // The hurt blink owns the model's scale while it runs.
  if (!isDamageTickingAnimation) SetModelScale(CameraTooClose() ? 0.0f : 1.0f);

  if (object().childCount() == 0) return;
  eng::Transform& model = object().child(0)->transform();
  const PlayerAnimController* a = anim.get();
  if ((a && a->IsLocalRotationUsed()) || (isDiving && !IsGrounded()) || isKnocked || inVehicle || inPlane ||
      isStomping || !isActive || HealthManager::IsPlayerDead())
    return;

  if ((playerState == PlayerState::Normal || playerState == PlayerState::Climbing) && !grabLedge)
    model.setLocalRotation(eng::AngleAxis(TWKInput::moveInput().x * -15.0f, eng::kVec3Forward));

  if (isDiving && IsGrounded()) {
    Vec3 d = lastLookDir;
    const Vec3 forward = transform().forward();
    if (dashDirection == eng::Vec2(0.0f)) {
      if (std::fabs(glm::dot(d, groundNormal)) > 0.01f)
        d = eng::SafeNormalize(eng::ProjectOnPlane(forward * 100.0f, groundNormal));
    } else {
      const Vec3 w = groundNormal.y == 1.0f
                         ? forward
                         : eng::SafeNormalize(eng::ProjectOnPlane(
                               Vec3(dashDirection.x, 0, dashDirection.y) * 100.0f, groundNormal));
      d = eng::Lerp(d, w, eng::Clamp(eng::Time::deltaTime() * 8.0f, 0.0f, 1.0f));
    }
    lastLookDir = d;
    if (d == Vec3(0.0f)) {
      model.setLocalEulerAngles(Vec3(90, 0, 0));
    } else {
      const float p = eng::EulerAngles(eng::LookRotation(d)).x;
      model.setLocalEulerAngles(Vec3(p + 90.0f, 0, 0));
      model.setLocalPosition(Vec3(0, std::tan(p * eng::kDeg2Rad) - 0.925f, -1));
    }
  }

  if (model.childCount() <= 5) return;
  eng::Transform& head = *model.GetChild(5);
  const Quat body = transform().rotation();
  for (const eng::Handle<PlayerLookPoint>& h : headLookPoints) {
    const PlayerLookPoint* point = h.get();
    if (!point || !point->object().activeInHierarchy()) continue;
    const Vec3 to = point->GetPos() - head.position();
    if (glm::dot(to, to) >= kHeadLookSqrRange) continue;
    const Quat q = eng::LookRotation(to);
    const float angle = eng::Angle(body, q);
    if (angle < kHeadLookMaxAngle)
      head.setRotation(eng::Slerp(body, q, std::min((kHeadLookMaxAngle - angle) / 50.0f, 1.0f)));
  }
}
