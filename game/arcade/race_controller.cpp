/*
 * Drives the lap race: track choice, clock, waypoints and lap pay. `SelectTrack` starts a routine
 * that grows the pieces, then builds the collider and puts the bike back at the start. One
 * waypoint is active at a time, and `WaypointTriggered` moves on to the next and decides whether
 * the clock starts or a lap ends. `Reset` goes through that same call to arm waypoint 0, so the
 * order of its steps matters.
 */
#include "game/arcade/race_controller.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/ui/text.h"
#include "game/arcade/track_weld.h"
#include "game/core/coins_manager.h"
#include "game/core/scene_names.h"
#include "game/core/timer_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

TWK_COMPONENT(RaceController) {
  t.field("waypoints", &RaceController::waypoints);
  t.field("txt", &RaceController::txt);
  t.field("targetTimes", &RaceController::targetTimes);
  t.field("trackCollider", &RaceController::trackCollider);
  t.state("vehicleStart", &RaceController::vehicleStart);
  t.state("currentTrack", &RaceController::currentTrack);
  t.state("nextWaypoint", &RaceController::nextWaypoint);
  t.state("time", &RaceController::time);
  t.state("bestTime", &RaceController::bestTime);
  t.state("raceStarted", &RaceController::raceStarted);
  t.method("WaypointTriggered", &RaceController::WaypointTriggered);
  t.method("SelectTrack", &RaceController::SelectTrack);
  t.method("Reset", &RaceController::Reset);
}

// A lap at par pays 25. Five seconds under gives 25 e^0.5 = 41.2, held to 30; ten over gives 25
// e^-1 = 9.2, rounded up to 10. The clamp comes before the cast, so a huge result cannot overflow
// the int.
int RaceController::LapCoinCount(float lapTime, float parTime) {
  const double n = std::ceil(25.0 * std::exp(-0.1 * (static_cast<double>(lapTime) - parTime)));
  return static_cast<int>(std::clamp(n, static_cast<double>(kMinLapCoins), static_cast<double>(kMaxLapCoins)));
}

eng::Object* RaceController::Tracks() const { return object().childCount() > 0 ? object().child(0) : nullptr; }

// Null for an id out of range or a scene without tracks, so callers have to check.
eng::Object* RaceController::Track(int id) const {
  eng::Object* tracks = Tracks();
  return tracks && id >= 0 && id < tracks->childCount() ? tracks->child(id) : nullptr;
}

int RaceController::PieceCount(int id) const {
  const eng::Object* track = Track(id);
  return track ? track->childCount() : 0;
}

void RaceController::Start() {
  coinsHolder = eng::World().FindPath(paths::kCoins);
  // Read before the first `Reset`, which moves the bike to `vehicleStart`; every later reset
  // returns it here.
  if (eng::Object* bike = eng::World().FindPath(paths::kQuadBike)) vehicleStart = bike->transform().position();
  Reset();
  SelectTrack(0);
}

void RaceController::Update() {
  if (!raceStarted) return;
  time += eng::Time::deltaTime();
  RefreshClock();
}

void RaceController::RefreshClock() {
  if (eng::Text* label = txt.get())
    label->SetText(fmt::format("{}\n{}", TimerManager::SecondToTime(time, true), TimerManager::SecondToTime(bestTime, true)));
}

void RaceController::SelectTrack(int track) {
  eng::Object* tracks = Tracks();
  // A track that is found also proves `tracks` is not null for the loop below.
  if (!Track(track)) {
    eng::log::Warn("RaceController: no track {}", track);
    return;
  }
  currentTrack = track;
  for (int i = 0; i < tracks->childCount(); ++i) tracks->child(i)->SetActive(i == track);
  // Ends a build still running for an earlier choice; otherwise both would go on, and the older
  // one could finish last and leave its own collider.
  StopAllRoutines();
  StartRoutine(ShowTrack(track));
}

eng::Routine RaceController::ShowTrack(int track) {
  eng::Object* t = Track(track);
  if (!t) co_return;
  // The track or a piece may be destroyed between frames, so both are held by handle and checked
  // again after a wait.
  eng::Handle<eng::Object> handle = t;
  for (int i = 0; i < t->childCount(); ++i) t->child(i)->SetActive(false);
  for (int i = 0; handle && i < handle->childCount(); ++i) {
    eng::Handle<eng::Object> piece = handle->child(i);
    piece->SetActive(true);
    eng::Vec3 s = piece->transform().localScale();
    s.z = 0;
    piece->transform().setLocalScale(s);
    // Each piece grows out along its depth before the next one starts.
    while (s.z < 1) {
      co_await eng::NextFrame();
      if (!piece) co_return;
      // At 0.02 s a frame the depth gains 0.2, so a piece takes about five frames; a frame of 0.1
      // s or more finishes it in one.
      s.z += kBuildRate * eng::Time::deltaTime();
      s.y = 1;
      piece->transform().setLocalScale(s);
    }
    // The last gain can overshoot, as in 0.9 + 0.2 = 1.1, so the depth is set to exactly 1.
    s.z = 1;
    piece->transform().setLocalScale(s);
  }
  if (!handle) co_return;
  // Only now is every piece at full depth; the combined mesh takes each piece's current scale, so
  // an earlier call would bake in flat pieces.
  GenerateTrackCollision(track);
  Reset();
}

void RaceController::GenerateTrackCollision(int track) {
  eng::Object* t = Track(track);
  eng::MeshCollider* collider = trackCollider.get();
  if (!t || !collider) return;
  eng::MeshRef mesh = CombineTrackMeshes(*t);
  WeldVertices(*mesh, kWeldThreshold);
  std::vector<int> tris(mesh->triangles.begin(), mesh->triangles.end());
  collider->SetMesh(mesh->vertices, std::move(tris));
}

void RaceController::Reset() {
  if (eng::Object* bike = eng::World().FindPath(paths::kQuadBike)) {
    // Body and transform get the same pose so that they agree, and the velocities are cleared or
    // the bike would roll on from the start.
    if (auto* body = bike->GetComponent<eng::Rigidbody>()) {
      body->MovePosition(vehicleStart);
      body->MoveRotation(eng::kQuatIdentity);
      body->setVelocity(eng::Vec3(0.0f));
      body->setAngularVelocity(eng::Vec3(0.0f));
    }
    bike->transform().SetPositionAndRotation(vehicleStart, eng::kQuatIdentity);
  }
  // The best time goes too, so it lasts only until the next reset or track change.
  time = bestTime = 0;
  RefreshClock();
  // From -1 the call below advances to waypoint 0. That call also sets `raceStarted`, so the flag
  // has to be cleared after it, not before.
  nextWaypoint = -1;
  WaypointTriggered();
  raceStarted = false;
}

void RaceController::WaypointTriggered() {
  const eng::Object* list = waypoints.get();
  const int count = list ? list->childCount() : 0;
  if (count == 0) {
    eng::log::Warn("RaceController: no waypoints");
    return;
  }
  nextWaypoint = (nextWaypoint + 1) % count;
  // The first pass only starts the clock. A lap ends when waypoint 0 is passed again, seen here as
  // the index becoming 1: with four waypoints the passes give 1, 2, 3, 0, then 1 and a lap. This
  // needs at least two waypoints.
  if (!raceStarted) {
    raceStarted = true;
  } else if (nextWaypoint == 1) {
    // The lap time sets the best and the pay before it is zeroed for the next lap.
    if (bestTime == 0 || time < bestTime) bestTime = time;
    SpawnLapCoins(time);
    time = 0;
  }
  ActivateOnlyNextWaypoint();
}

void RaceController::ActivateOnlyNextWaypoint() const {
  const eng::Object* list = waypoints.get();
  for (int i = 0; list && i < list->childCount(); ++i) list->child(i)->SetActive(i == nextWaypoint);
}

void RaceController::SpawnLapCoins(float lapTime) {
  eng::Object* coins = coinsHolder.get();
  if (!coins) return;
  // The limit is checked once per lap, not per coin, so 199 objects can still grow by a full lap's
  // pay. At least one child is needed as the coin to copy.
  if (coins->childCount() < kMaxCoins && coins->childCount() > 0) {
    // Held to the array's range, so a track beyond the last par time uses the last one.
    const std::size_t par = static_cast<std::size_t>(std::clamp(currentTrack, 0, static_cast<int>(targetTimes.size()) - 1));
    const int n = LapCoinCount(lapTime, static_cast<float>(targetTimes[par]));
    const eng::Object& coin = *coins->child(0);
    const eng::Vec3 origin = transform().position();
    for (int i = 0; i < n; ++i) {
      const float x = i % 2 == 0 ? -1.0f : 1.0f + static_cast<float>(eng::Random::Range(-10, 10)) * 0.1f;
      // `i / 2` is a whole-number division, so coins lie in rows of two: 0 and 1 at z 5, 2 and 3
      // at z 9, and coin 29 at z 61.
      const eng::Vec3 at = origin + eng::Vec3(x, 2, 5 + 4 * static_cast<float>(i / 2));
      eng::World().Instantiate(coin, at, coin.transform().rotation(), coins);
    }
  }
  if (auto* manager = coins->GetComponent<CoinsManager>()) manager->UpdateCoinsAnimation();
}
