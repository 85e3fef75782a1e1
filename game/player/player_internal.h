#pragma once
// Look-ups shared by the player's source files.

class CameraController;

namespace player_internal {

// Game time in seconds.
float Now();
// Yaw of the main camera in degrees; 0 without one or while it looks straight up or down.
float MainCameraYaw();
// The free orbit camera of the scene's rig, or none.
CameraController* FreeCamera();
// The free camera sits inside the bear's head, where the model would fill the view.
bool CameraTooClose();

}  // namespace player_internal
