/*
 * Computes the poses of virtual cameras and shows the winning one on a real camera.
 * AfterLateUpdate first evaluates the enabled virtual cameras, which store their results in
 * state_, then lets each enabled brain pick one, blend toward it and write its own transform and
 * Camera. The order matters, because a brain reads states made in the same frame. Components join
 * the system's lists in Awake and must leave in OnDestroy, since the lists hold plain pointers.
 */
#include "engine/camera/camera.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/noise.h"
#include "engine/render/components.h"

#include <algorithm>
#include <cmath>

namespace eng {

CameraState BlendStates(const CameraState& a, const CameraState& b, float t) {
  CameraState s;
  s.position = LerpUnclamped(a.position, b.position, t);
  s.rotation = Slerp(a.rotation, b.rotation, t);
  s.fieldOfView = LerpUnclamped(a.fieldOfView, b.fieldOfView, t);
  s.nearClipPlane = LerpUnclamped(a.nearClipPlane, b.nearClipPlane, t);
  s.farClipPlane = LerpUnclamped(a.farClipPlane, b.farClipPlane, t);
  return s;
}

// Flat at both ends, so a blend starts and stops softly: 0.25 gives about 0.156, 0.5 gives 0.5.
float BlendCurve(float t) {
  t = Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

// ---- virtual cameras ------------------------------------------------------------------------

Transform* VirtualCamera::Follow() const { return follow ? &follow->transform() : nullptr; }
Transform* VirtualCamera::LookAt() const { return lookAt ? &lookAt->transform() : nullptr; }
void VirtualCamera::setFollow(Transform* t) { follow = t ? Handle<Object>(&t->object()) : Handle<Object>(); }
void VirtualCamera::setLookAt(Transform* t) { lookAt = t ? Handle<Object>(&t->object()) : Handle<Object>(); }

void VirtualCamera::Awake() {
  if (auto* cs = CameraSystem::Get()) {
    cs->Add(this);
    registered_ = true;
  }
  state_.position = transform().position();
  state_.rotation = transform().rotation();
}

// The new number wins priority ties, and clearing hasDamped_ makes the next Evaluate start at the
// wanted position instead of gliding from an old one.
void VirtualCamera::OnEnable() {
  if (auto* cs = CameraSystem::Get()) activation_ = cs->NextActivation();
  hasDamped_ = false;
}

void VirtualCamera::OnDestroy() {
  if (registered_)
    if (auto* cs = CameraSystem::Get()) cs->Remove(this);
  registered_ = false;
}

bool VirtualCamera::isLive() const {
  if (auto* cs = CameraSystem::Get())
    for (CameraBrain* b : cs->brains())
      if (b->activeVirtualCamera() == this) return true;
  return false;
}

void VirtualCamera::ForceCameraPosition(const Vec3& position, const Quat& rotation) {
  transform().SetPositionAndRotation(position, rotation);
  // The next Evaluate glides from here; an axis with zero damping still jumps to the follow
  // position.
  damped_ = position;
  hasDamped_ = true;
  state_.position = position;
  state_.rotation = rotation;
}

Vec3 VirtualCamera::FollowPosition(const Transform& t) {
  switch (offsetSpace) {
    case FollowSpace::Target: return t.position() + t.rotation() * followOffset;
    case FollowSpace::TowardLookAt: {
      if (lookAt) {
        Vec3 d = lookAt->transform().position() - t.position();
        d.y = 0.0f;
        // Right over the target the direction is kept from before, so the camera does not spin.
        if (glm::dot(d, d) > 0.25f) towardLookAt_ = glm::normalize(d);
      }
      // With the look-at object along +x, an offset of (0, 2, -6) puts the camera 6 units toward
      // -x and 2 up. Without a look-at object the last direction is used, +z at first.
      return t.position() + LookRotation(towardLookAt_, kVec3Up) * followOffset;
    }
    case FollowSpace::World: break;
  }
  return t.position() + followOffset;
}

// Position comes first, then the aim from that position, then noise. Noise goes into state_ but
// not into the transform, which is read back next frame, so the shake does not pile up.
void VirtualCamera::Evaluate(float dt) {
  Vec3 pos = transform().position();
  Quat rot = transform().rotation();
  if (body == CameraBody::Follow && follow) {
    const Transform& t = follow->transform();
    const Vec3 want = FollowPosition(t);
    if (!hasDamped_) {
      damped_ = want;
      hasDamped_ = true;
    } else {
      // Exponential approach that settles (to 1%) in `damping` seconds on each axis.
      for (int i = 0; i < 3; ++i) {
        const float d = damping[i];
        // With damping 0.5, half a second leaves exp(-4.6), about 1% of the gap, in one step or in
        // many if the target stands still. At dt 0 a damped axis does not move.
        const float k = d <= 0.0f ? 1.0f : 1.0f - std::exp(-4.6f * dt / d);
        damped_[i] += (want[i] - damped_[i]) * k;
      }
    }
    pos = damped_;
    transform().setPosition(pos);
  }
  if (lookAt) {
    const Vec3 dir = lookAt->transform().position() - pos;
    // When the two points nearly coincide there is no direction to face, so the rotation is kept.
    if (glm::dot(dir, dir) > 1e-8f) {
      rot = LookRotation(dir, kVec3Up);
      transform().setRotation(rot);
    }
  }
  if (auto* noise = GetComponent<CameraNoise>(); noise && noise->enabled()) {
    noise->Advance(dt);
    Vec3 np, nr;
    noise->Sample(np, nr);
    // The offset is turned by the rotation before noise is added, so it runs along the camera's
    // steady axes.
    pos += rot * np;
    rot = rot * Euler(nr);
  }
  state_.position = pos;
  state_.rotation = rot;
  state_.fieldOfView = fieldOfView;
  state_.nearClipPlane = nearClipPlane;
  state_.farClipPlane = farClipPlane;
}

// ---- noise ----------------------------------------------------------------------------------

NoiseProfile NoiseProfile::Handheld() {
  NoiseProfile p;
  p.position = {{{0.04f, 0.04f, 0.02f}, {0.35f, 0.4f, 0.3f}}};
  p.rotation = {{{0.5f, 0.5f, 0.2f}, {0.3f, 0.35f, 0.25f}}, {{0.12f, 0.12f, 0.05f}, {1.4f, 1.6f, 1.2f}}};
  return p;
}

// Adds up the channels per axis, with time as one noise coordinate; doubling and subtracting 1
// turns 0..1 into -1..1. The result depends on time_, seed and the settings alone, so repeated
// calls without Advance agree.
void CameraNoise::Sample(Vec3& position, Vec3& euler) const {
  position = Vec3(0.0f);
  euler = Vec3(0.0f);
  if (amplitudeGain == 0.0f) return;
  const auto t = static_cast<float>(time_);
  auto sum = [&](const std::vector<NoiseChannel>& chans, float base) {
    Vec3 v(0.0f);
    for (std::size_t c = 0; c < chans.size(); ++c)
      for (int i = 0; i < 3; ++i) {
        // Each axis and channel reads its own row of the noise field.
        const float row = base + static_cast<float>(seed) * 7.31f + static_cast<float>(c) * 3.17f + static_cast<float>(i) * 11.7f;
        v[i] += chans[c].amplitude[i] * (PerlinNoise(t * chans[c].frequency[i] + 0.37f, row) * 2.0f - 1.0f);
      }
    return v * amplitudeGain;
  };
  position = sum(profile.position, 0.5f);
  euler = sum(profile.rotation, 101.5f);
}

// ---- brain ----------------------------------------------------------------------------------

void CameraBrain::Awake() {
  if (auto* cs = CameraSystem::Get()) {
    cs->Add(this);
    registered_ = true;
  }
  out_.position = transform().position();
  out_.rotation = transform().rotation();
  if (auto* cam = GetComponent<Camera>()) {
    out_.fieldOfView = cam->fieldOfView;
    out_.nearClipPlane = cam->nearClipPlane;
    out_.farClipPlane = cam->farClipPlane;
  }
}

void CameraBrain::OnDestroy() {
  if (registered_)
    if (auto* cs = CameraSystem::Get()) cs->Remove(this);
  registered_ = false;
}

float CameraBrain::blendProgress() const { return blending_ && duration_ > 0 ? Clamp01(elapsed_ / duration_) : 1.0f; }

void CameraBrain::ManualUpdate(float dt) {
  auto* cs = CameraSystem::Get();
  VirtualCamera* next = cs ? cs->PickLive() : nullptr;
  if (!next) {
    // hadLive_ and out_ stay, so the next live camera is blended to from the pose last shown.
    live_.reset();
    return;  // nothing to show: the camera stays where it is
  }
  if (next != live_.get()) {
    // The first live camera is cut to; later changes blend from the pose shown now, which is
    // the blended pose when a blend is under way.
    if (hadLive_ && defaultBlend > 0.0f) {
      // from_ is a frozen copy, while the target's state is read anew each frame, so the blend
      // follows a moving target.
      from_ = out_;
      blending_ = true;
      elapsed_ = 0.0f;
      duration_ = defaultBlend;
    } else {
      blending_ = false;
    }
    live_ = next;
    hadLive_ = true;
  } else if (blending_) {
    elapsed_ += std::max(0.0f, dt);
  }
  if (blending_ && elapsed_ >= duration_) blending_ = false;
  // With defaultBlend 0.5 and frames of 0.25 s, the first frame shows from_, the second is
  // halfway, and the third shows the target. The check above ends the blend before the ratio can
  // pass 1.
  out_ = blending_ ? BlendStates(from_, next->state(), BlendCurve(elapsed_ / duration_)) : next->state();

  transform().SetPositionAndRotation(out_.position, out_.rotation);
  if (auto* cam = GetComponent<Camera>()) {
    cam->fieldOfView = out_.fieldOfView;
    cam->nearClipPlane = out_.nearClipPlane;
    cam->farClipPlane = out_.farClipPlane;
  }
}

// ---- module ---------------------------------------------------------------------------------

CameraSystem* CameraSystem::Get() { return Runtime::Exists() ? Runtime::Get().module<CameraSystem>() : nullptr; }

void CameraSystem::Remove(VirtualCamera* c) { std::erase(cameras_, c); }
void CameraSystem::Remove(CameraBrain* b) { std::erase(brains_, b); }

// Gives null when no camera qualifies. Priority decides first: 11 beats 10 however old its
// activation. Between two at 10, activation 5 beats activation 3.
VirtualCamera* CameraSystem::PickLive() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : cameras_) {
    if (!c->isActiveAndEnabled() || c->object().destroying()) continue;
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activationOrder() > best->activationOrder()))
      best = c;
  }
  return best;
}

void CameraSystem::AfterLateUpdate() {
  const float dt = Time::deltaTime();
  // The loops run over copies, so a component that joins or leaves meanwhile does not upset the
  // iteration. Cameras that are not live are evaluated too, which keeps their damping current for
  // when they are picked.
  auto cams = cameras_;
  for (VirtualCamera* c : cams)
    if (c->isActiveAndEnabled()) c->Evaluate(dt);
  auto brains = brains_;
  for (CameraBrain* b : brains)
    if (b->isActiveAndEnabled()) b->ManualUpdate(dt);
}

TWK_MODULE(CameraSystem);

TWK_COMPONENT(VirtualCamera) {
  t.field("priority", &VirtualCamera::priority)
      .field("follow", &VirtualCamera::follow)
      .field("lookAt", &VirtualCamera::lookAt)
      .field("body", &VirtualCamera::body)
      .field("followOffset", &VirtualCamera::followOffset)
      .field("offsetSpace", &VirtualCamera::offsetSpace)
      .field("damping", &VirtualCamera::damping)
      .field("fieldOfView", &VirtualCamera::fieldOfView)
      .field("nearClipPlane", &VirtualCamera::nearClipPlane)
      .field("farClipPlane", &VirtualCamera::farClipPlane);
}
TWK_COMPONENT(CameraNoise) {
  t.field("amplitudeGain", &CameraNoise::amplitudeGain)
      .field("frequencyGain", &CameraNoise::frequencyGain)
      .field("profile", &CameraNoise::profile)
      .field("seed", &CameraNoise::seed);
}
TWK_COMPONENT(CameraBrain) {
  t.single();
  t.field("defaultBlend", &CameraBrain::defaultBlend);
}

}  // namespace eng
