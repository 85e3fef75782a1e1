#pragma once
// Shared by the soak and crash-injection tests: the build list, scripted random input and the
// checks of what a run leaves behind (the dump, the save).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace twk::test {

// Scenes of the build list in assets/project.json that exist as files, and those that do not.
struct BuildList {
  std::vector<std::string> present, missing;
};
BuildList ReadBuildList();

// An integer from the environment, or the default.
long EnvNumber(const char* name, long fallback);

// Random scripted input for `frames` frames: every action's button and axis, keys, pad buttons
// and axes, mouse motion and wheel, pointer phases, tilt, app background and foreground (and a
// quit on the last frame), values up to the extremes a broken device could send.
std::string RandomInput(std::uint32_t seed, long frames);

// Empty when every position and rotation in the dump is a finite number; else the first object
// that is not.
std::string FirstNonFinitePose(const std::string& dumpText);

// Empty when the data folder's data.json is missing or reads as a record and no damaged copy
// sits beside it; else what is wrong.
std::string SaveProblem(const std::filesystem::path& dataDir);

}  // namespace twk::test
