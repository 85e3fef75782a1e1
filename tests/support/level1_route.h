#pragma once
// The keyboard route through "level_1" from the start to the first freed bear (the one its route
// test walks), for tests that go on from there: at its last frame the result panel is up over
// Cage 1 with its first button selected.
#include "support/scripted_input.h"

#include <vector>

namespace twk::test {

// The bear starts at (36, 0.91, 0) facing east with the camera behind it. R puts the camera behind
// the bear again, so that W then runs straight on.
inline const std::vector<Press> kLevel1Route = {
    // Back and left together: north-west, over the start's coins onto Key 1 at (30, 6).
    {0, "S", true}, {0, "A", true}, {64, "S", false}, {64, "A", false},
    // Turn to the south-west, camera behind, and run past the crate pen towards the cages.
    {64, "D", true}, {77, "D", false}, {77, "R", true}, {79, "R", false}, {79, "W", true},
    // The cages' cinematic holds the bear at z -23: the first press ends the typing, the second the line.
    {430, "Space", true}, {432, "Space", false}, {470, "Space", true}, {472, "Space", false},
    // The camera comes back from the shot facing south: turn right, west along the row of cages.
    {472, "W", false}, {472, "D", true}, {478, "D", false}, {478, "R", true}, {480, "R", false}, {480, "W", true},
    // Above Cage 1: turn left (south) into it and attack.
    {664, "W", false}, {664, "A", true}, {700, "A", false}, {700, "F", true}, {703, "F", false},
};

// The frame at which the route has freed the bear.
inline constexpr int kLevel1RouteFrames = 760;

}  // namespace twk::test
