/*
 * Times one lap in which ring 0 serves as both start and finish. OnTriggerEnter moves currentRing
 * through the course, starts the clock at the first pass and sets lastRing once all rings are
 * done, so that the next pass of ring 0 wins. Update runs beside it, scaling the waiting model by
 * distance and ending the run when the clock passes the limit. Both read the same timer, which
 * Start keeps from starting by itself.
 */
#include "game/progression/missions/race_rings.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/health_manager.h"
#include "game/core/scene_names.h"
#include "game/core/timer_manager.h"
#include "game/player/player_controller.h"
#include "game/progression/mission_controller.h"

#include <algorithm>

TWK_COMPONENT(RaceRings) {
  t.field("activeMaterial", &RaceRings::activeMaterial);
  t.field("inactiveMaterial", &RaceRings::inactiveMaterial);
  t.field("vehicle", &RaceRings::vehicle);
  t.field("playerStartPos", &RaceRings::playerStartPos);
  t.field("verereziz", &RaceRings::verereziz);
  t.state("currentRing", &RaceRings::currentRing);
  t.state("lastRing", &RaceRings::lastRing);
}

namespace {

MissionController* Controller(eng::Object& course) {
  eng::Object* root = course.root();
  return root ? root->GetComponent<MissionController>() : nullptr;
}

// Without a timer manager the time reads 0, so neither the win limit nor the fail limit is
// reached.
float Timer() {
  const TimerManager* timer = TimerManager::instance.get();
  return timer ? timer->GetTimer() : 0.0f;
}

}  // namespace

// The square makes the model shrink fast near the bear: scale 4 at 4 units, 1 at 2 units and 0 at
// no distance.
float RaceRings::GiverScale(float d) { return std::min(d * d, 16.0f) / 4.0f; }

void RaceRings::Start() {
  // The scene's rings may all be on: only ring 0 may count, or the lap could be cut short.
  ResetRings();
  lastRing = false;
  if (eng::Object* car = vehicle.get(); car && playerStartPos) {
    const eng::Transform& start = playerStartPos->transform();
    // The offset is along world x and is not turned by the start's rotation, so rotating the start
    // line does not move the car to another side.
    car->transform().SetPositionAndRotation(start.position() + eng::Vec3(-kVehicleOffset, 0, 0), start.rotation());
  }
  // The clock starts at ring 0, not with the bear's first step.
  if (TimerManager* timer = TimerManager::instance.get()) timer->SetAutoStart(false);
}

void RaceRings::Update() {
  if (eng::Object* giver = verereziz.get())
    if (const PlayerController* player = PlayerController::instance.get())
      giver->transform().setLocalScale(
          eng::Vec3(GiverScale(glm::length(giver->transform().position() - player->transform().position()))));
  const MissionController* mission = Controller(object());
  // Between 70 and 72.5 s the run goes on although rings no longer respond; death follows only at
  // the later limit, and not once the mission has ended.
  if (Timer() >= kFailTime && !(mission && mission->MissionEnded()))
    if (HealthManager* health = HealthManager::instance.get(); health && !health->isPlayerDead) health->Death();
}

bool RaceRings::IsRacer(const eng::Collider& other) const {
  if (other.object().CompareTag(tags::kPlayer)) return true;
  const PlayerController* player = PlayerController::instance.get();
  // The car counts only while the bear is in it, so an empty car rolling through a ring makes no
  // progress.
  return other.object().CompareTag(tags::kVehicle) && player && player->inVehicle;
}

void RaceRings::OnTriggerEnter(eng::Collider& other) {
  // The time limit covers each ring, not just the finish. Before the first pass the clock has not
  // been started here, so ring 0 can open the lap.
  if (!IsRacer(other) || !IsArmed(currentRing) || Timer() >= kWinTime) return;
  // Has to come before the ring 0 branch: currentRing is 0 again on the finishing pass, and that
  // branch would start the clock anew.
  if (lastRing) {
    if (MissionController* mission = Controller(object())) mission->WinMission();
    return;
  }
  if (currentRing == 0) {
    if (eng::Object* giver = verereziz.get())
      if (auto* anim = giver->GetComponentInChildren<eng::Animator>()) anim->SetTrigger("start");
    if (TimerManager* timer = TimerManager::instance.get()) timer->StartTimer();
  }
  // The passed ring is disarmed before the index moves on, so driving back through it does not
  // count.
  ArmRing(currentRing, false);
  ++currentRing;
  if (currentRing < RingCount()) {
    ArmRing(currentRing, true);
  } else {
    // With three rings, passing ring 2 makes currentRing 3, which ends the list. The index goes
    // back to 0 and ring 0 is armed again, so the fourth pass is the finish.
    lastRing = true;
    currentRing = 0;
    ArmRing(0, true);
  }
}
