/*
 * Drives an ordered flight through rings, with currentRing as the shared progress marker.
 * OnTriggerEnter disarms the ring just passed, arms the next and boosts the plane along the line
 * between them, or reports the win after the last. FixedUpdate watches for a bear that has left
 * the plane and landed where it may not; it then requests a send-back whose action resets the
 * rings.
 */
#include "game/progression/missions/plane_rings.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/level/paper_plane.h"
#include "game/player/player_controller.h"
#include "game/progression/mission_controller.h"
#include "game/progression/missions/mission_paths.h"
#include "game/progression/missions/mission_send_back.h"

#include <cmath>

TWK_COMPONENT(PlaneRings) {
  t.field("activeMaterial", &PlaneRings::activeMaterial);
  t.field("inactiveMaterial", &PlaneRings::inactiveMaterial);
  t.field("plane", &PlaneRings::plane);
  t.field("walkableArea", &PlaneRings::walkableArea);
  t.state("currentRing", &PlaneRings::currentRing);
  t.state("lastBoost", &PlaneRings::lastBoost);
  t.method("ResetRings", &PlaneRings::ResetRings);
}

namespace {

// fmod keeps the sign of its input, so -90 stays -90 there and becomes 270 on return.
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

// The mission controller is looked up on the topmost object of the course's hierarchy; callers
// accept null and go on without it.
MissionController* Controller(const eng::Object& course) {
  eng::Object* root = const_cast<eng::Object&>(course).root();
  return root ? root->GetComponent<MissionController>() : nullptr;
}

}  // namespace

void PlaneRings::Start() {
  for (const char* name : mission_paths::kLevelPlanes)
    if (eng::Object* o = eng::World().Find(name)) eng::Destroy(o);
  // The scene's rings may all be on: only ring 0 may count, or the course could be cut short.
  ResetRings();
}

// Yaw is measured from +z towards +x, so (1, 0, 0) gives pitch 0 and yaw 90. A climb such as (0,
// 1, 1) has pitch -45, returned as 315.
eng::Vec2 PlaneRings::BoostAngles(const eng::Vec3& d) {
  const float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  // Positive pitch looks down, as Euler x does.
  const float pitch = -std::atan2(d.y, flat) * 180.0f / 3.14159265f;
  return {Wrap360(pitch), Wrap360(yaw)};
}

void PlaneRings::FixedUpdate() {
  PlayerController* player = PlayerController::instance.get();
  const PaperPlane* flown = plane.get();
  // Busy is tested on each physics step, because the bear can stay on forbidden ground for many
  // steps while one wipe is pending.
  if (!player || MissionSendBack::Busy() || (flown && flown->IsPlayerIn())) return;
  const MissionController* mission = Controller(object());
  if ((mission && mission->MissionEnded()) || walkableArea.Contains(player->transform().position())) return;
  const eng::Object* ground = player->IsGrounded() ? player->GetGroundObject() : nullptr;
  const eng::Object* planeRoot = flown ? flown->object().root() : nullptr;
  // Roots are compared so that standing on a child part of the plane counts as the plane. Without
  // a plane its root is null, and any ground is foreign.
  const bool onForeignGround = ground && const_cast<eng::Object*>(ground)->root() != planeRoot;
  if (!onForeignGround && !player->IsInWater()) return;
  // These steps run after the bear has been put back: it is unfrozen, then the rings return to
  // their starting state to match the restart.
  MissionSendBack::Now([this] {
    if (PlayerController* p = PlayerController::instance.get()) p->FreezePlayer(false);
    ResetRings();
  });
}

bool PlaneRings::IsPlaneOrBear(const eng::Collider& other) const {
  if (other.object().CompareTag(tags::kPlayer)) return true;
  const PlayerController* player = PlayerController::instance.get();
  // A bear in flight may be carried as a child of another object, and then it is that parent's
  // collider that meets the ring.
  const eng::Object* carrier = player ? player->object().parent() : nullptr;
  return carrier && &other.object() == carrier;
}

void PlaneRings::OnTriggerEnter(eng::Collider& other) {
  if (!IsPlaneOrBear(other) || !IsArmed(currentRing)) return;
  // Kept from before the increment, since the boost needs the positions of both rings.
  const int passed = currentRing;
  ArmRing(passed, false);
  ++currentRing;
  // With five rings, passing ring 4 makes currentRing 5. The win returns here, before child 5,
  // which is no ring, could be armed or aimed at.
  if (currentRing >= RingCount()) {
    if (MissionController* mission = Controller(object())) mission->WinMission();
    return;
  }
  ArmRing(currentRing, true);
  // The direction runs from ring to ring, not from the plane's own position, so the boost is the
  // same however off-centre the pass was.
  Boost(BoostAngles(object().child(currentRing)->transform().position() -
                    object().child(passed)->transform().position()));
}

void PlaneRings::Boost(const eng::Vec2& pitchYaw) {
  lastBoost = pitchYaw;
  if (PaperPlane* p = plane.get()) p->Boost(pitchYaw);
}
