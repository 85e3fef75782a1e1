// The player in water. So far only the queries; the swimming and under-water steps come with the
// water rules (until then a player in water holds still).
#include "game/player/player_controller.h"

void PlayerController::SwimmingMovement() {}
void PlayerController::UnderwaterMovement() {}
void PlayerController::SetWaterObject(eng::Object* water) { lastWaterObject = water; }
void PlayerController::UpdateWaterObject(eng::Object* water) { lastWaterObject = water; }
bool PlayerController::CanGoUnderwater() const { return false; }
