#pragma once
// The arcade hall's manager: its exit panels ("Hub", then the "Go back" confirm with the coins to
// bank, plain or doubled by the rewarded advert), the reset of the three games whenever the bear
// is put back at its start, and the pause menu's hub button, which here leads to the hall's exit.
// Its object is "Arcade UI", the panels' canvas.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

namespace eng {
class Object;
}

class ArcadeManager : public eng::Component {
 public:
  static inline const eng::Vec3 kExitPoint{0, 1, -17};   // where the hub button puts the bear
  static inline const eng::Vec3 kExitCameraOffset{0, 3, 0};  // the free camera, from the bear
  static constexpr float kSelectDelay = 0.2f;            // seconds before "Hub/Go" is selected

  static inline eng::Handle<ArcadeManager> instance;
  eng::Handle<eng::Object> coinsHolder;

  void ResetArcadeGames();
  void TeleportPlayerToExit();
  void OpenExitWindow();
  void OpenConfirm();
  void RemoveAllCoins();

  void Awake() override { instance = this; }
  void Start() override;

 private:
  eng::Object* Panel(const char* path) const;
  eng::Routine SeatCameraAfterTeleport();
};
