// Soak: random scripted input over every scene of the build list, in the real executable. A run
// must end normally (under the sanitizer preset: no error, no leak), leave finite positions in
// the dump and a save that reads back. This short form runs in the suite; scripts/soak.sh runs
// the long one (TWK_SOAK_FRAMES, TWK_SOAK_SEEDS from TWK_SOAK_FIRST_SEED).
#include "robustness.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using twk::test::EnvNumber;
using twk::test::TempDir;

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SoakTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SoakTest, RandomInputLeavesNoCrashNoNonFinitePoseAndAReadableSave) {
  const std::string scene = GetParam();
  const long frames = EnvNumber("TWK_SOAK_FRAMES", 240);
  const long first = EnvNumber("TWK_SOAK_FIRST_SEED", 1);  // runs of one scene can be split by seed
  const long seeds = EnvNumber("TWK_SOAK_SEEDS", 1);
  for (long seed = first; seed < first + seeds; ++seed) {
    SCOPED_TRACE(scene + " seed " + std::to_string(seed));
    TempDir run;
    std::ofstream(run.path() / "input.jsonl") << twk::test::RandomInput(static_cast<std::uint32_t>(seed * 7919), frames);
    const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene " + scene + " --frames " +
                            std::to_string(frames) + " --seed " + std::to_string(seed) + " --input " +
                            (run.path() / "input.jsonl").string() + " --data-dir " + (run.path() / "data").string() +
                            " --dump " + (run.path() / "dump.json").string() + " --log-file " +
                            (run.path() / "log.txt").string() + " 2>&1";
    const auto result = twk::test::RunCommand(cmd);
    ASSERT_EQ(result.code, 0) << result.out.substr(result.out.size() > 4000 ? result.out.size() - 4000 : 0);
    EXPECT_EQ(twk::test::FirstNonFinitePose(Read(run.path() / "dump.json")), "");
    EXPECT_EQ(twk::test::SaveProblem(run.path() / "data"), "");
  }
}

std::vector<std::string> Scenes() {
  const auto list = twk::test::ReadBuildList();
  return list.present;
}

INSTANTIATE_TEST_SUITE_P(BuildList, SoakTest, ::testing::ValuesIn(Scenes()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
