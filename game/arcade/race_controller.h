#pragma once
// The quad-bike race: a lap race on one of four tracks whose pieces grow into place one after
// the other, after which the pieces' meshes become one welded collider. The clock starts when the
// car first passes waypoint 0; every later pass after the whole loop is a lap, paid in coins that
// fall off the faster the par time is beaten.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <array>

namespace eng {
class Object;
class Text;
class MeshCollider;
}  // namespace eng

class RaceController : public eng::Component {
 public:
  static constexpr float kBuildRate = 10.0f;   // a piece's depth grows by this per second
  static constexpr float kWeldThreshold = 0.1f;  // squared distance
  static constexpr int kMaxCoins = 200;          // objects under "Coins" that stop new coins
  static constexpr int kMinLapCoins = 4, kMaxLapCoins = 30;

  eng::Handle<eng::Object> waypoints;  // children: the waypoint triggers in lap order
  eng::Handle<eng::Text> txt;          // the clock: this lap and the best one
  eng::Vec3 vehicleStart{0.0f};
  int currentTrack = 0;
  int nextWaypoint = -1;
  float time = 0, bestTime = 0;  // seconds; a best of 0 is none yet
  bool raceStarted = false;
  std::array<int, 4> targetTimes{28, 38, 16, 40};  // par lap seconds of tracks 0 to 3
  eng::Handle<eng::Object> coinsHolder;
  eng::Handle<eng::MeshCollider> trackCollider;

  // ceil(25 e^(-0.1 (lap - par))), held to 4..30.
  static int LapCoinCount(float lapTime, float parTime);

  // The tracks under child 0; none when the scene lacks them.
  eng::Object* Tracks() const;
  eng::Object* Track(int id) const;
  int PieceCount(int id) const;

  void WaypointTriggered();
  void SelectTrack(int track);
  void Reset();
  void GenerateTrackCollision(int track);

  void Start() override;
  void Update() override;

 private:
  eng::Routine ShowTrack(int track);
  void SpawnLapCoins(float lapTime);
  void RefreshClock();
  void ActivateOnlyNextWaypoint() const;
};
