#pragma once
// Deterministic 2D gradient noise (improved Perlin with a fixed permutation).

namespace eng {

// Smooth noise in [0, 1]; 0.5 on every integer lattice point. The same input always gives the
// same output. Non-finite coordinates give 0.5.
float PerlinNoise(float x, float y);

}  // namespace eng
