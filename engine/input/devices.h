#pragma once
// What the input system's two halves share (internal to engine/input): the control names of pad
// buttons, pad axes and mouse buttons, the keyboard key table's look-ups, and the device records
// the SDL side fills (sdl_devices.cpp) and the action side reads (input.cpp).
#include "engine/input/input.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

typedef struct _SDL_GameController SDL_GameController;

namespace eng {

// Pad buttons and axes in SDL's game-controller order.
inline constexpr const char* kPadButtons[] = {"South",      "East",        "West",         "North",  "Back",
                                              "Guide",      "Start",       "LeftStick",    "RightStick",
                                              "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown",
                                              "DpadLeft",   "DpadRight"};
inline constexpr int kPadButtonCount = 15;
inline constexpr const char* kPadAxes[] = {"LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"};
inline constexpr int kPadAxisCount = 6;
inline constexpr const char* kMouseButtons[] = {"Left", "Right", "Middle"};

// Bounds of the unbounded controls, far beyond what a device gives in one frame.
inline constexpr float kMaxMouseDelta = 10000.0f;  // pixels a frame
inline constexpr float kMaxWheel = 100.0f;         // wheel notches a frame
inline constexpr float kMaxPointer = 1.0e6f;       // pixels from the window's corner

// The keyboard keys by name ("A", "Space", "LeftShift", "F1"...), in table order.
std::size_t KeyCount();
const char* KeyName(std::size_t index);
// -1 for a name not in the table.
int KeyIndex(std::string_view name);

struct InputSystem::Pad {
  SDL_GameController* controller = nullptr;  // null for the virtual pad of scripts and tests
  int instanceId = -1;
  std::string name;
  std::array<ButtonState, kPadButtonCount> buttons{};
  std::array<float, kPadAxisCount> axes{};
};

struct InputSystem::PadAggregate {
  std::array<float, kPadAxisCount> axes{}, prevAxes{};
};

struct InputSystem::PointerSlot {
  Pointer p;
  std::int64_t finger = 0;  // the SDL finger id
  bool gone = false;  // released last frame: dropped at the next roll
};

}  // namespace eng
