/*
 * Moves the head in FixedUpdate and records its trail by distance; LateUpdate then places the
 * segments on older entries of that trail. Start builds the body and the ring buffer, sets
 * started_ and hides the object until Appear. Damage takes a hit and closes the canBeDamaged gate,
 * then starts either HitRoutine, which opens it again after the cooldown, or DeathRoutine, which
 * removes the body and finally the object. Child i is a body segment from 1 on, and its part is
 * _parts[i - 1].
 */
#include "game/enemies/caterpillar_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/components.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/fast_math.h"
#include "game/core/health_manager.h"
#include "game/enemies/caterpillar_part.h"
#include "game/player/player_controller.h"
#include "game/core/scene_names.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using eng::Vec3;

TWK_COMPONENT(CaterpillarAI) {
  t.field("caterpillarSize", &CaterpillarAI::caterpillarSize);
  t.field("moveSpeed", &CaterpillarAI::moveSpeed);
  t.field("damagedMoveSpeed", &CaterpillarAI::damagedMoveSpeed);
  t.field("jumpHeight", &CaterpillarAI::jumpHeight);
  t.field("pathPoints", &CaterpillarAI::pathPoints);
  t.field("health", &CaterpillarAI::health);
  t.field("deathCinematic", &CaterpillarAI::deathCinematic);
  t.field("smokeParticles", &CaterpillarAI::smokeParticles);
  t.field("deathActivatedPillar", &CaterpillarAI::deathActivatedPillar);
  t.field("firstDamageColor", &CaterpillarAI::firstDamageColor);
  t.field("secondDamageColor", &CaterpillarAI::secondDamageColor);
  t.field("bodyMaterial", &CaterpillarAI::bodyMaterial);
  t.field("hairMaterial", &CaterpillarAI::hairMaterial);
  t.state("nextPoint", &CaterpillarAI::nextPoint);
  t.state("canBeDamaged", &CaterpillarAI::canBeDamaged);
  t.state("_historyIndex", &CaterpillarAI::_historyIndex);
  t.method("Appear", &CaterpillarAI::Appear);
}

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }
}  // namespace

void CaterpillarAI::Awake() {
  // Before the first OnEnable tints them: "white" means these authored colours.
  if (bodyMaterial) bodyColor_ = bodyMaterial->color();
  if (hairMaterial) hairColor_ = hairMaterial->color();
}

void CaterpillarAI::Appear() {
  // Before Start has built the body there is nothing to show, and an object being destroyed must
  // not come back.
  if (started_ && !object().destroying()) object().SetActive(true);
}

void CaterpillarAI::Start() {
  // Returning here leaves started_ false, so the update methods and Appear do nothing.
  if (object().childCount() < 3) {
    eng::log::Error("CaterpillarAI '{}': needs a head and two body segments", object().name());
    return;
  }
  _head = object().child(0);
  _parts.assign(std::max(caterpillarSize, 2), {});
  _parts[0] = object().child(1)->GetComponent<CaterpillarPart>();
  _parts[1] = object().child(2)->GetComponent<CaterpillarPart>();
  const Vec3 headPos = _head->transform().position();
  // A size of 10 makes eight copies, children 3 to 10; the odd ones step in the other phase.
  for (int i = 3; i <= caterpillarSize; ++i) {
    eng::Object* copy = eng::World().Instantiate(*object().child(2), &object());
    if (!copy) continue;
    copy->transform().SetPositionAndRotation(headPos, eng::kQuatIdentity);
    _parts[i - 1] = copy->GetComponent<CaterpillarPart>();
    if (i % 2 == 1)
      if (CaterpillarPart* p = _parts[i - 1].get()) p->SetOddAnimation(true);
  }
  ShareMaterials();
  // Turns the models by random multiples of 90 degrees so that the copies look different; child 1
  // keeps its authored pose.
  for (int i = 2; i < object().childCount(); ++i)
    if (object().child(i)->childCount() > 0)
      object().child(i)->child(0)->transform().setLocalEulerAngles(
          Vec3(90.0f * eng::Random::Range(0, 4), 90.0f * eng::Random::Range(0, 4), 90.0f * eng::Random::Range(0, 4)));
  // Segment i reads 3 * i entries back, so the last of 10 needs entry 30, which fits in the 32
  // slots.
  _historySize = 3 * caterpillarSize + 2;
  _positionHistory.assign(_historySize, headPos);
  // Lays a straight trail behind the head along world z, so the segments have goals before it
  // moves. With 32 slots, slot 31 is 1 unit back and slot 0 is 32; slot 31 is also what History(1)
  // reads while the index is 0.
  for (int i = 0; i < _historySize; ++i)
    _positionHistory[i] = headPos + Vec3(0, 0, -1) * static_cast<float>(_historySize - i);
  started_ = true;
  // The scene shows it when the caterpillar is to appear.
  object().SetActive(false);
}

void CaterpillarAI::ShareMaterials() {
  // Starts at 1, leaving the head's materials alone.
  for (int i = 1; i < object().childCount(); ++i) {
    eng::Object* seg = object().child(i);
    if (seg->childCount() == 0) continue;
    eng::Object* model = seg->child(0);
    if (auto* r = model->GetComponent<eng::MeshRenderer>(); r && bodyMaterial) r->setSharedMaterial(bodyMaterial);
    for (int k = 0; k < model->childCount(); ++k)
      if (auto* r = model->child(k)->GetComponent<eng::MeshRenderer>(); r && hairMaterial)
        r->setSharedMaterial(hairMaterial);
  }
}

// Runs at every activation, so showing the caterpillar lowers the pillar, allows hits and restarts
// the wave.
void CaterpillarAI::OnEnable() {
  if (deathActivatedPillar) deathActivatedPillar->SetBool("active", false);
  canBeDamaged = true;
  Tint(eng::Color::White());
  _jumpTime = Now();
}

void CaterpillarAI::OnDisable() { Tint(eng::Color::White()); }

void CaterpillarAI::Tint(const eng::Color& c) {
  // An exact white is the signal to restore, so a damage colour of pure white would also bring
  // back the authored colours.
  const bool white = c.r == 1 && c.g == 1 && c.b == 1;
  if (bodyMaterial) bodyMaterial->setColor(white ? bodyColor_ : c);
  if (hairMaterial) hairMaterial->setColor(white ? hairColor_ : c);
}

eng::Vec3 CaterpillarAI::History(int k) const {
  if (_positionHistory.empty()) return Vec3(0.0f);
  // Adding the size keeps the sum positive for the offsets used here: with size 32 and index 5, k
  // = 1 gives 36 % 32 = 4, the slot written last.
  return _positionHistory[std::abs(_historySize + _historyIndex - k) % _historySize];
}

void CaterpillarAI::FixedUpdate() {
  eng::Object* head = _head.get();
  if (!started_ || !head || pathPoints.empty()) return;
  eng::Transform& h = head->transform();
  const int n = static_cast<int>(pathPoints.size());
  nextPoint %= n;
  const Vec3 to = pathPoints[nextPoint] - h.position();
  // Within 1 unit counts as reached. From point 5 the head goes to 6; from 4 it picks 5 or 6.
  if (glm::dot(to, to) < 1) {
    // Every even point is a fork with two successors.
    nextPoint = nextPoint % 2 == 1 ? nextPoint + 1 : eng::Random::Range(nextPoint + 1, nextPoint + 3);
    // With 8 points, point 7 leads on to 8, which wraps to 0.
    nextPoint %= n;
  }
  if (Now() - _jumpTime > kWavePeriod) _jumpTime = Now();
  const float dt = eng::Time::fixedDeltaTime();
  const eng::Quat look = eng::LookRotation(pathPoints[nextPoint] - h.position());
  // The turn rate grows with the speed, 150 degrees/s at 10, so the tightest circle stays about
  // 3.8 units in radius however fast it crawls.
  h.setRotation(eng::RotateTowards(h.rotation(), look, moveSpeed * 15 * dt));
  h.setPosition(h.position() + h.forward() * moveSpeed * dt);
  const Vec3 d = h.position() - History(1);
  // Recording by distance, about 0.77 units or more per entry, ties the spacing of the segments to
  // the path and not to the speed; a stopped head adds nothing.
  if (glm::dot(d, d) >= kHistoryStep) {
    _positionHistory[_historyIndex] = h.position();
    _historyIndex = (_historyIndex + 1) % _historySize;
  }
}

float CaterpillarAI::HopAt(float t) const {
  // One half sine lasting about 0.79 s, and 0 outside it. Segment i asks for a time 0.1 * i
  // earlier, so segment 10 hops 1 s after the wave starts and lands before the next one.
  const float x = 4 * (t - _jumpTime);
  return x > 0 && x < 3.14159265f ? FastMath::Sin(x) : 0.0f;
}

void CaterpillarAI::LateUpdate() {
  if (!started_) return;
  // Goes from front to back, because a segment uses the position its neighbour ahead was just
  // given.
  for (int i = 1; i < object().childCount(); ++i) PlaceSegment(i);
}

void CaterpillarAI::PlaceSegment(int i) {
  eng::Transform& s = object().child(i)->transform();
  const int k = 3 * i;
  const float t = Now();
  const float wiggle = std::abs(FastMath::Sin(t * 5 + k * 5.0f)) * 0.15f;
  const float hop = jumpHeight * HopAt(t - 0.1f * i);
  float rise = 0;
  if (const eng::Object* p = PlayerController::t.get()) {
    const Vec3 d = p->transform().position() - s.position();
    // With jumpHeight 3, a bear 5 units away horizontally gives 2, one within 4 the full 3, and
    // one at 7 or more nothing.
    if (glm::dot(d, d) < kRiseRange) rise = std::clamp(jumpHeight + 4 - glm::length(Flat(d)), 0.0f, jumpHeight);
  }
  // The largest of the three wins, so they never add up to more than jumpHeight, unless the small
  // wiggle is higher.
  const float e = std::max({wiggle, hop, rise});
  const Vec3 goal = History(k) + Vec3(0, e, 0);
  // The clamp keeps a long frame from overshooting the goal.
  Vec3 pos = eng::Lerp(s.position(), goal, std::clamp(eng::Time::deltaTime() * 15, 0.0f, 1.0f));
  eng::Transform* ahead = i > 1 ? &object().child(i - 1)->transform() : nullptr;
  if (ahead) {
    const Vec3 gap = Flat(pos - ahead->position());
    const float l = glm::length(gap);
    // Pulls the segment in horizontally to the allowed gap: at 3 units a third of the gap is taken
    // off, leaving 2. Its height is untouched.
    if (l > kSegmentGap) pos -= gap * ((l - kSegmentGap) / l);
  }
  s.setPosition(pos);
  eng::Quat goalRot = eng::kQuatIdentity;
  if (i == 1) {
    if (_head) goalRot = _head->transform().rotation();
  } else {
    const Vec3 look = Flat(ahead->position() - pos);
    // Neighbours at the same horizontal spot give no direction, so the goal stays unrotated.
    if (glm::dot(look, look) >= 0.00001f * 0.00001f) goalRot = eng::LookRotation(look);
  }
  s.setRotation(eng::Slerp(s.rotation(), goalRot, std::clamp(eng::Time::deltaTime() * 10, 0.0f, 1.0f)));
  // The limit of 0.25 lies above the largest wiggle, 0.15, so wiggling alone still counts as
  // grounded.
  if (i >= 2 && i - 1 < static_cast<int>(_parts.size()))
    if (CaterpillarPart* p = _parts[i - 1].get()) p->SetGroundedAnimation(e < 0.25f);
}

void CaterpillarAI::TagSegments(const std::string& tag) {
  for (int i = 1; i < object().childCount(); ++i) object().child(i)->setTag(tag);
}

void CaterpillarAI::SetMoveSpeed(float speed) {
  moveSpeed = speed;
  // Starts at the second part; a speed of 10 plays its feet animation at 1.
  for (std::size_t i = 1; i < _parts.size(); ++i)
    if (CaterpillarPart* p = _parts[i].get()) p->SetAnimationSpeed(0.1f * speed);
}

void CaterpillarAI::Damage() {
  if (!canBeDamaged) return;
  // Closed before anything else, so a second contact during the cooldown costs no health;
  // DeathRoutine does not open it again.
  canBeDamaged = false;
  TagSegments(tags::kUntagged);
  --health;
  if (health <= 0) {
    StartRoutine(DeathRoutine());
    return;
  }
  // Raised before HitRoutine starts, because that remembers this value. From 3 health and speed
  // 10, the first hit leaves 2 and 15, the second 1 and 20, and the third kills.
  SetMoveSpeed(moveSpeed + 5);
  jumpHeight += 2;
  Tint(health == 1 ? secondDamageColor : firstDamageColor);
  StartRoutine(HitRoutine());
}

eng::Routine CaterpillarAI::HitRoutine() {
  PlayerController* player = PlayerController::instance.get();
  if (player && _head) {
    const Vec3 away = Flat(player->transform().position() - _head->transform().position());
    // Directly above the head there is no sideways direction, so the push is purely upward.
    const Vec3 eject = (glm::dot(away, away) > 1e-10f ? glm::normalize(away) : Vec3(0.0f)) * 10.0f + Vec3(0, 10, 0);
    player->SetNotGrounded();
    co_await eng::NextFixedStep();
    // Looked up again because the player may have gone during the wait.
    if (PlayerController* p = PlayerController::instance.get()) p->SetDash(eject, 0.5f);
  }
  // Kept across the burst, so the lasting increase from Damage survives it.
  const float remembered = moveSpeed;
  SetMoveSpeed(damagedMoveSpeed);
  co_await eng::WaitSeconds(DAMAGE_COOLDOWN);
  SetMoveSpeed(remembered);
  // The tag returns together with canBeDamaged, so segments start to hurt again just when they can
  // be hit.
  TagSegments(tags::kDamage);
  canBeDamaged = true;
}

eng::Routine CaterpillarAI::DeathRoutine() {
  SetMoveSpeed(0);
  // Works from the tail forward so that removing a child does not shift the indices still to come.
  // Ten segments take about 1 s.
  for (int i = object().childCount() - 1; i >= 1; --i) {
    eng::Object* seg = object().child(i);
    if (!smokeParticles.empty())
      eng::World().Instantiate(smokeParticles, seg->transform().position() + eng::kVec3Up, eng::kQuatIdentity);
    eng::Destroy(seg);
    co_await eng::WaitSeconds(0.1);
  }
  co_await eng::WaitSeconds(0.5);
  if (deathActivatedPillar) deathActivatedPillar->SetBool("active", true);
  // No shot is started over a dead player.
  if (CinematicManager* cm = CinematicManager::instance.get(); cm && !HealthManager::IsPlayerDead())
    cm->StartCinematic(deathCinematic);
  eng::Destroy(&object());
}
