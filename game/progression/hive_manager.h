#pragma once
// The hive world's flow: one area active at a time (each with its own offset of the distant
// skybox camera), eight checkpoints deciding where a restart after a death begins (the hive has no
// revive: its game-over screen restarts at the last checkpoint), the factory's fog, the ending
// scene and the start of the credits.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

#include <array>
#include <vector>

class TeleportTrigger;

class HiveManager : public eng::Component {
 public:
  static constexpr int kAreaCount = 4;       // one skybox offset each
  static constexpr int kCheckpointCount = 8;  // 0 to 7
  static constexpr float kCreditsDelay = 2;   // seconds from StartCredits to the load
  static constexpr float kDefaultMusicDelay = 0.1f;  // seconds
  // Scene names the checkpoints reach.
  static constexpr const char* kHiveEntranceTeleporter = "Hive Entrance Teleporter";
  static constexpr const char* kBackyardEntranceTeleporter = "Backyard Entrance Teleporter";
  static constexpr const char* kFactoryEntrance2Teleporter = "Factory Entrance 2 Teleporter";
  static constexpr const char* kBossEntranceTeleporter = "Boss Entrance Teleporter";
  static constexpr const char* kBeeQueenFightTrigger = "Bee Queen Fight Trigger";
  static constexpr const char* kPhase2StartCinematic = "Phase 2 Start Cinematic";
  static constexpr const char* kBossPhase3Trigger = "Boss Phase 3 Trigger";
  static constexpr const char* kEndingTrack = "Birds Ambiance";
  static constexpr const char* kGameOverCheckpoint = "Canvas/Game Over/Checkpoint";

  static inline eng::Handle<HiveManager> instance;
  // The checkpoint the next load of the hive starts from; 0 or less: the beginning.
  static inline int targetRespawnCheckpoint = 0;

  std::vector<eng::Handle<eng::Object>> areas;
  int currentCheckpoint = 0;
  eng::Handle<TeleportTrigger> endingTeleporter;
  eng::Handle<eng::Object> endingUITransition;
  std::array<eng::Vec3, kAreaCount> _skyboxPositionOffsets = {
      eng::Vec3(0, 0, 0), eng::Vec3(500, -10, 0), eng::Vec3(500, -100, 500), eng::Vec3(0, 0, 0)};
  int currentArea = -1;  // the area LoadArea last made active

  void LoadCheckpoint();
  // Exactly area n active; an index outside the areas and offsets is refused.
  void LoadArea(int n);
  void SetCheckpoint(int n) { currentCheckpoint = n; }
  int GetCurrentCheckpoint() const { return currentCheckpoint; }
  void EnableFactoryFog(bool enable);
  void StartEndingScene();
  void StartCredits();

  void Awake() override { instance = this; }
  void Start() override;

 private:
  eng::Routine LoadCreditsDelayed();
  void Teleport(const char* name) const;
  void FireCinematic(const char* name) const;
  eng::RoutineHandle creditsRoutine_;
};
