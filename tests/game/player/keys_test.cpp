// The bear on level_1 driven by keyboard keys and a pad through the executable, as a player drives
// it: the controls go through the real bindings, the facade and the camera-relative steering.
#include "support/dump.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

using twk::test::RunCommand;
using twk::test::TempDir;

namespace {

// Filled by position from the dump at the end of the test, so the order of the fields matters. The
// flags are read from state with a default of false, so a flag absent from the dump fails its
// check.
struct Bear {
  float x, y, z;
  nlohmann::json state;  // PlayerController's state
};

// One row is one run of the executable. The check sees only the state dumped after the last frame,
// never the frames between.
struct KeyRun {
  const char* what;
  std::vector<std::string> script;  // {frame, key, down}
  // Chosen so the run ends while the tested state still shows: the jump rows press at frame 30 and
  // stop at 54, 24 frames later, near the top of the arc.
  int frames;
  std::function<void(const Bear&)> check;
};

std::string Press(int frame, const char* key, bool down) { return twk::test::KeyLine(frame, key, down); }

// Pad(30, "South", true) gives {"frame":30,"button":"Pad/South","down":true}. The name goes in
// unescaped, so it must need no JSON escaping.
std::string Pad(int frame, const char* button, bool down) {
  return R"({"frame":)" + std::to_string(frame) + R"(,"button":"Pad/)" + button + R"(","down":)" +
         (down ? "true" : "false") + "}";
}

// The value is written as a bare JSON number: -1 becomes -1.000000. The rows send no return to
// zero, so the stick stays pushed until the run ends.
std::string Stick(int frame, const char* axis, float value) {
  return R"({"frame":)" + std::to_string(frame) + R"(,"axis":"Pad/)" + axis + R"(","value":)" + std::to_string(value) +
         "}";
}

// The bear starts at (36, 0.91, 0) facing east, the camera behind it.
constexpr float kStartX = 36.0f, kStartY = 0.91f;

}  // namespace

TEST(KeysTest, KeyboardAndPadDriveTheBasicMovesOnTheCourse) {
  const std::vector<KeyRun> runs = {
      {"W runs away from the camera (east)", {Press(0, "W", true)}, 60,
       [](const Bear& b) {
         EXPECT_GT(b.x - kStartX, 5.0f);
         EXPECT_NEAR(b.z, 0.0f, 0.05f);
       }},
      {"D runs to the camera's right (south)", {Press(0, "D", true)}, 60,
       [](const Bear& b) {
         // East is +x and north is +z, so the right of a camera looking east is -z.
         EXPECT_LT(b.z, -5.0f);
         EXPECT_NEAR(b.x, kStartX, 0.05f);
       }},
      {"Space jumps about two units", {Press(30, "Space", true), Press(32, "Space", false)}, 54,
       [](const Bear& b) { EXPECT_NEAR(b.y - kStartY, 2.0f, 0.3f); }},
      {"Space again in the air double-jumps",
       {Press(30, "Space", true), Press(32, "Space", false), Press(44, "Space", true)}, 50,
       [](const Bear& b) { EXPECT_TRUE(b.state.value("doubleJumped", false)); }},
      {"F tapped in the air dives",
       {Press(0, "W", true), Press(10, "Space", true), Press(12, "Space", false), Press(20, "F", true),
        Press(22, "F", false)},
       30, [](const Bear& b) { EXPECT_TRUE(b.state.value("isDiving", false)); }},
      {"F held in the air stomps",
       {Press(30, "Space", true), Press(32, "Space", false), Press(40, "F", true)}, 70,
       [](const Bear& b) {
         // The bear must be back at its starting height with the stomp flag still set, which is
         // why F is never released in this row.
         EXPECT_TRUE(b.state.value("isStomping", false));
         EXPECT_NEAR(b.y, kStartY, 0.05f);
       }},
      {"F then Space while running long-jumps",
       {Press(0, "W", true), Press(40, "F", true), Press(41, "Space", true), Press(43, "Space", false),
        Press(43, "F", false)},
       46, [](const Bear& b) { EXPECT_TRUE(b.state.value("longJumping", false)); }},
      {"the pad's left stick pushed up runs east", {Stick(0, "LeftY", 1)}, 60,
       [](const Bear& b) { EXPECT_GT(b.x - kStartX, 5.0f); }},
      {"the pad's left stick pushed left runs north", {Stick(0, "LeftX", -1)}, 60,
       [](const Bear& b) { EXPECT_GT(b.z, 5.0f); }},
      {"the pad's south button jumps", {Pad(30, "South", true), Pad(32, "South", false)}, 54,
       [](const Bear& b) { EXPECT_NEAR(b.y - kStartY, 2.0f, 0.3f); }},
      {"the pad's west button tapped in the air dives",
       {Stick(0, "LeftY", 1), Pad(10, "South", true), Pad(12, "South", false), Pad(20, "West", true),
        Pad(22, "West", false)},
       30, [](const Bear& b) { EXPECT_TRUE(b.state.value("isDiving", false)); }},
  };
  for (const KeyRun& r : runs) {
    SCOPED_TRACE(r.what);
    // A new directory for each run keeps one row's save data and dump from reaching the next.
    TempDir dir;
    std::string script;
    for (const std::string& l : r.script) script += l + "\n";
    dir.Write("keys.jsonl", script);
    // Standard error is merged into the captured output so that a failed run shows its messages in
    // the assertion below.
    const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene level_1 --frames " +
                            std::to_string(r.frames) + " --input " + dir.str() + "/keys.jsonl --data-dir " + dir.str() +
                            "/data --dump " + dir.str() + "/dump.json 2>&1";
    auto res = RunCommand(cmd);
    // An ASSERT ends the whole test, skipping the remaining rows, while a failed EXPECT inside a
    // check lets them go on.
    ASSERT_EQ(res.code, 0) << res.out;
    const auto dump = nlohmann::json::parse(dir.Read("dump.json"));
    const nlohmann::json* player = twk::test::DumpObject(dump, "Player");
    ASSERT_NE(player, nullptr);
    const nlohmann::json* controller = twk::test::DumpComponent(player, "PlayerController");
    ASSERT_NE(controller, nullptr);
    r.check({(*player)["position"][0], (*player)["position"][1], (*player)["position"][2], (*controller)["state"]});
  }
}
