/*
 * Runs a timed collecting game on three cooperating loops. Start trims the eggs and seeds a ring
 * buffer of player positions, FixedUpdate records the path into it, and Update checks the clock
 * and pulls the found followers along that path. OnTriggerEnter links them: it raises eggCount,
 * which decides both which follower wakes next and which ones MoveFollowEgg may move. Start has to
 * run first, because the buffer is empty until then.
 */
#include "game/progression/missions/egg_hunt.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/core/health_manager.h"
#include "game/core/scene_names.h"
#include "game/core/timer_manager.h"
#include "game/player/player_controller.h"
#include "game/progression/mission_controller.h"

#include <algorithm>
#include <cmath>

TWK_COMPONENT(EggHunt) {
  t.field("historySize", &EggHunt::historySize);
  t.field("followEggs", &EggHunt::followEggs);
  t.field("vererezizTrigger", &EggHunt::vererezizTrigger);
  t.state("historyIndex", &EggHunt::historyIndex);
  t.state("eggCount", &EggHunt::eggCount);
}

void EggHunt::Start() {
  // At least one slot is kept, since the size is used as a divisor and an empty buffer would stop
  // the recording.
  historySize = std::max(1, historySize);
  const PlayerController* player = PlayerController::instance.get();
  // Seeded with where the bear stands, so a follower never heads for the world origin.
  playerPosHistory.assign(static_cast<std::size_t>(historySize),
                          player ? player->transform().position() : eng::Vec3(0.0f));
  historyIndex = 0;
  // The loop depends on childCount falling at once, hence DestroyImmediate and not Destroy. With
  // seven eggs four random ones go; with three or fewer none does.
  while (object().childCount() > kEggsToFind)
    eng::World().DestroyImmediate(object().child(eng::Random::Range(0, object().childCount())));
  if (TimerManager* timer = TimerManager::instance.get()) {
    timer->SetCountDown(true);
    timer->SetTimer(kHuntSeconds);
  }
  if (eng::Collider* trigger = vererezizTrigger.get()) trigger->setEnabled(false);
}

int EggHunt::HistorySlot(int offset) const {
  const int n = std::max(1, historySize);
  // The C++ remainder keeps the sign of the dividend, so a step back past slot 0 comes out
  // negative. With 16 slots, index 1 and offset 4 it is -3, which the next line turns into slot
  // 13.
  const int slot = (historyIndex - offset) % n;
  return slot < 0 ? slot + n : slot;
}

void EggHunt::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer) || eggCount >= kEggsToFind) return;
  const PlayerController* player = PlayerController::instance.get();
  if (!player) return;
  const eng::Vec3 at = player->transform().position();
  // The entry does not tell which egg was touched, so the first live child within range of the
  // bear is taken, one per entry.
  for (int i = 0; i < object().childCount(); ++i) {
    eng::Object* egg = object().child(i);
    // An egg already marked for destruction can still be listed as a child; without this check it
    // could count twice.
    if (egg->destroying()) continue;
    const eng::Vec3 d = egg->transform().position() - at;
    if (glm::dot(d, d) >= kPickupRangeSq) continue;
    // Read before the increment below, eggCount is the index of the next sleeping follower: the
    // first egg wakes child 0. It starts where the egg lay and glides into line from there.
    if (eng::Object* line = followEggs.get(); line && eggCount < line->childCount()) {
      eng::Object* follower = line->child(eggCount);
      follower->transform().setPosition(egg->transform().position());
      follower->SetActive(true);
    }
    ++eggCount;
    eng::Destroy(egg);
    if (eggCount == kEggsToFind)
      if (eng::Collider* trigger = vererezizTrigger.get()) trigger->setEnabled(true);
    return;
  }
}

void EggHunt::FixedUpdate() {
  const PlayerController* player = PlayerController::instance.get();
  if (!player || playerPosHistory.empty()) return;
  const eng::Vec3 p = player->transform().position();
  // Measured from the newest entry, one slot back. A bear that moves less than about 0.39 units
  // adds nothing, so standing still does not bunch the line up on one spot.
  const eng::Vec3 d = p - playerPosHistory[static_cast<std::size_t>(HistorySlot(1))];
  if (glm::dot(d, d) < kRecordStepSq) return;
  playerPosHistory[static_cast<std::size_t>(historyIndex)] = p;
  historyIndex = (historyIndex + 1) % static_cast<int>(playerPosHistory.size());
}

void EggHunt::Update() {
  const TimerManager* timer = TimerManager::instance.get();
  const MissionController* mission = MissionController::instance.get();
  // An ended mission is exempt, so a clock that runs out after the win does not kill the bear.
  if (timer && timer->GetTimer() <= 0 && !(mission && mission->MissionEnded()))
    if (HealthManager* health = HealthManager::instance.get(); health && !health->isPlayerDead) health->Death();
  for (int i = 0; i < kEggsToFind; ++i) MoveFollowEgg(i);
}

void EggHunt::MoveFollowEgg(int i) {
  eng::Object* line = followEggs.get();
  const PlayerController* player = PlayerController::instance.get();
  if (!line || !player || i >= line->childCount() || eggCount <= i || playerPosHistory.empty()) return;
  // Followers trail two entries apart: 2, 4 and 6 slots back for children 0, 1 and 2.
  const int offset = 2 * (i + 1);
  eng::Vec3 target = playerPosHistory[static_cast<std::size_t>(HistorySlot(offset))];
  // On the ground the target drops by 1.0 when the sine is 0 and by 0.3 when it is 1 or -1, which
  // makes the hop; the offset puts the followers out of step. In the air the recorded height is
  // used as it is.
  if (player->IsGrounded())
    target.y -= 1.0f - 0.7f * std::abs(std::sin(6.0f * static_cast<float>(eng::Time::time()) + static_cast<float>(offset)));
  eng::Transform& egg = line->child(i)->transform();
  // At 0.02 s a frame the egg covers 12% of the gap. Frames longer than a sixth of a second would
  // overshoot the target without the clamp.
  const float k = std::clamp(kFollowRate * eng::Time::deltaTime(), 0.0f, 1.0f);
  egg.setPosition(egg.position() + (target - egg.position()) * k);
}
