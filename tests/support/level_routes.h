#pragma once
// The keyboard routes through "level_2" to "level_4" from the start to the first freed bear, for the
// tests that play those levels: each level's bear starts facing the way to Key 5 with the camera
// behind it, runs over the key into the cages' cinematic (one press ends the typing, the next the
// line), puts the camera behind it again (R) and runs on into Cage 5, which the attack opens. At
// the last frame the result panel is up with its first button selected.
#include "support/level1_route.h"

#include <vector>

namespace twk::test {

inline const std::vector<Press> kKeyFiveRoute = {
    {0, "W", true},   {230, "W", false},  {232, "Space", true}, {234, "Space", false},
    {300, "Space", true}, {302, "Space", false}, {306, "R", true}, {308, "R", false},
    {308, "W", true}, {390, "W", false}, {392, "F", true},    {395, "F", false},
};

// The frame at which the route has freed the bear.
inline constexpr int kKeyFiveRouteFrames = 450;

}  // namespace twk::test
