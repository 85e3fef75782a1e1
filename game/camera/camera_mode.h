#pragma once
// How the camera behaves during a cinematic shot or after a teleport. A value carried by shots,
// teleports and triggers, apart from the camera controller so those need none of its header.
#include <cstdint>

enum class CameraMode : std::int32_t { Free = 0, Fixed = 1, Focus = 2, Wait = 3 };
