// "level_1" played through the executable with the keyboard alone, as a player would: from the start
// to the nearest key, across the cages' cinematic and into the first cage, with the result panel and
// the save at the end. Nothing places the bear; the positions along the way say where a broken route
// went astray.
#include "game/core/save_manager.h"
#include "support/dump.h"
#include "support/fixture.h"
#include "support/trace.h"
#include "support/level_routes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using twk::test::RunCommand;
using twk::test::DumpComponent;
using twk::test::DumpObject;
using twk::test::TempDir;

namespace {

using twk::test::Press;

// The route itself is shared with the tests that go on from its freed bear.
const std::vector<Press>& kRoute = twk::test::kLevel1Route;
constexpr int kFrames = twk::test::kLevel1RouteFrames;

struct Waypoint {
  int frame;
  const char* where;
  float x, z;
};

// Where the bear is seen along the route (within a unit).
const std::vector<Waypoint> kWaypoints = {
    {60, "running north-west onto Key 1", 30.4f, 5.6f},
    {160, "south of the crate pen, heading for the cages", 21.8f, -0.6f},
    {360, "at the heart before the cages", 0.0f, -21.0f},
    {400, "held by the cages' cinematic", -1.7f, -22.6f},
    {465, "still held until the line is moved on", -1.7f, -22.6f},
    {600, "running west along the cages", -17.9f, -24.2f},
    {660, "north of Cage 1", -26.9f, -25.0f},
    {kFrames - 1, "against Cage 1", -28.1f, -28.4f},
};

std::string Script(const std::vector<Press>& route) {
  std::string s;
  for (const Press& p : route) s += twk::test::KeyLine(p.frame, p.key, p.down) + "\n";
  return s;
}

struct Point {
  float x, y, z;
};

// frame -> position of each traced object.
std::map<std::string, std::map<int, Point>> ReadTrace(const std::string& csv) {
  std::map<std::string, std::map<int, Point>> out;
  for (const twk::test::TraceRow& r : twk::test::ReadTraceRows(csv)) out[r.object][r.frame] = {r.x, r.y, r.z};
  return out;
}

}  // namespace

TEST(RouteTest, TheKeyboardAloneTakesAKeyAndFreesItsBear) {
  TempDir dir;
  dir.Write("route.jsonl", Script(kRoute));
  const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene level_1 --frames " +
                          std::to_string(kFrames) + " --input " + dir.str() + "/route.jsonl --data-dir " + dir.str() +
                          "/data --dump " + dir.str() + "/dump.json --trace " + dir.str() +
                          "/trace.csv --trace-objects \"Player,Key Helper\" 2>&1";
  const auto res = RunCommand(cmd);
  ASSERT_EQ(res.code, 0) << res.out;
  const auto trace = ReadTrace(dir.Read("trace.csv"));
  ASSERT_TRUE(trace.count("Player") && trace.count("Key Helper"));
  const auto& bear = trace.at("Player");
  const auto& arrow = trace.at("Key Helper");

  for (const Waypoint& w : kWaypoints) {
    SCOPED_TRACE(w.where);
    ASSERT_TRUE(bear.count(w.frame)) << "frame " << w.frame;
    const Point p = bear.at(w.frame);
    EXPECT_LT(std::hypot(p.x - w.x, p.z - w.z), 1.0f)
        << "frame " << w.frame << ": the bear is at (" << p.x << ", " << p.z << "), expected near (" << w.x << ", "
        << w.z << ")";
    EXPECT_NEAR(p.y, 0.91f, 0.05f) << "frame " << w.frame << ": off the ground";
  }

  // The arrow is parked until the key is held, then hangs over the bear.
  EXPECT_LT(arrow.at(30).y, -50.0f);
  const Point a = arrow.at(120), b = bear.at(120);
  EXPECT_NEAR(a.y - b.y, 1.6f, 0.05f) << "over the bear's head";
  EXPECT_LT(std::hypot(a.x - b.x, a.z - b.z), 0.05f);

  const auto dump = nlohmann::json::parse(dir.Read("dump.json"));
  const nlohmann::json* key = DumpObject(dump, "Keys/Key 1");
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE((*key)["active"].get<bool>()) << "Key 1 was not taken";
  const nlohmann::json* helper = DumpComponent(DumpObject(dump, "Key Helper"), "KeyHelper");
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ((*helper)["state"]["cagePos"], nlohmann::json::array({-28.0, 2.799999952316284, -30.0}))
      << "the arrow does not point at Cage 1";
  EXPECT_EQ(DumpObject(dump, "Cinematic Triggers/Cages Intro"), nullptr) << "the cages' cinematic did not play";
  const nlohmann::json* keys = DumpComponent(DumpObject(dump, "Player"), "KeysManager");
  ASSERT_NE(keys, nullptr);
  EXPECT_TRUE((*keys)["state"]["_ownedKeys"].empty()) << "the key was not used";
  const nlohmann::json* cageBox = DumpComponent(DumpObject(dump, "Cages/Cage 1"), "BoxCollider");
  ASSERT_NE(cageBox, nullptr);
  EXPECT_FALSE((*cageBox)["enabled"].get<bool>()) << "Cage 1 did not open";
  const nlohmann::json* panel = DumpObject(dump, "GameManager/Canvas/End Game");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE((*panel)["active"].get<bool>()) << "no result panel";
  const nlohmann::json* timer = DumpComponent(DumpObject(dump, "Level Managers"), "TimerManager");
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE((*timer)["state"]["timerStarted"].get<bool>());
  const float runTime = (*timer)["state"]["timer"].get<float>();
  EXPECT_GT(runTime, 10.0f);

  // The save, read as the next process would.
  const auto plain = SaveManager::Unscramble(dir.Read("data/data.json"));
  ASSERT_TRUE(plain.has_value()) << "no readable save";
  const auto slot = nlohmann::json::parse(*plain).at("saveA");
  EXPECT_TRUE(slot.at("savedBears").at(0).get<bool>());
  for (int i = 1; i < 8; ++i) EXPECT_FALSE(slot.at("savedBears").at(i).get<bool>()) << "bear " << i;
  EXPECT_EQ(slot.at("bestTimes").at(0).get<std::int32_t>(), static_cast<std::int32_t>(std::llrint(runTime * 100.0)));
}

namespace {

// A level played by keys alone from its start to one key and the cage it opens.
struct LevelRoute {
  const char* scene;
  std::vector<Press> presses;
  int frames;
  const char* key;
  const char* cage;
  int bear;  // the cage's bear index
  std::vector<Waypoint> waypoints;
};

void PrintTo(const LevelRoute& route, std::ostream* os) { *os << route.scene; }

// Each level's bear starts facing the way to its first key with the camera behind it; the cages'
// cinematic stops it on the way on: one press ends the typing, the next the line, R puts the
// camera behind the bear again and W runs on into the cage.
const LevelRoute kLevelRoutes[] = {
    {"level_2",
     twk::test::kKeyFiveRoute,
     twk::test::kKeyFiveRouteFrames, "Keys/Key 5", "Cages/Cage 5", 12,
     {{100, "running north onto Key 5", 4.0f, 12.95f},
      {220, "held by the cages' cinematic", 4.0f, 25.55f},
      {298, "still held until the line is moved on", 4.0f, 25.55f},
      {449, "against Cage 5", 4.34f, 32.39f}}},
    {"level_3",
     twk::test::kKeyFiveRoute,
     twk::test::kKeyFiveRouteFrames, "Keys/Key 5", "Cages/Cage 5", 20,
     {{100, "running east onto Key 5", 12.95f, 4.0f},
      {220, "held by the cages' cinematic", 22.67f, 4.0f},
      {298, "still held until the line is moved on", 22.67f, 4.0f},
      {449, "against Cage 5", 28.39f, 4.29f}}},
    {"level_4",
     twk::test::kKeyFiveRoute,
     twk::test::kKeyFiveRouteFrames, "Keys/Key 5", "Cages/Cage 5", 28,
     {{100, "running north onto Key 5", 4.0f, -7.05f},
      {220, "held by the cages' cinematic", 4.0f, 5.55f},
      {298, "still held until the line is moved on", 4.0f, 5.55f},
      {449, "against Cage 5", 4.34f, 12.39f}}},
};

class LevelRouteTest : public ::testing::TestWithParam<LevelRoute> {};

}  // namespace

TEST_P(LevelRouteTest, TheKeyboardAloneTakesAKeyAndFreesItsBear) {
  const LevelRoute& route = GetParam();
  TempDir dir;
  dir.Write("route.jsonl", Script(route.presses));
  const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene " + route.scene + " --frames " +
                          std::to_string(route.frames) + " --input " + dir.str() + "/route.jsonl --data-dir " +
                          dir.str() + "/data --dump " + dir.str() + "/dump.json --trace " + dir.str() +
                          "/trace.csv --trace-objects \"Player\" 2>&1";
  const auto res = RunCommand(cmd);
  ASSERT_EQ(res.code, 0) << res.out;
  EXPECT_EQ(res.out.find("error: "), std::string::npos) << res.out;
  const auto trace = ReadTrace(dir.Read("trace.csv"));
  ASSERT_TRUE(trace.count("Player"));
  const auto& bear = trace.at("Player");
  for (const Waypoint& w : route.waypoints) {
    SCOPED_TRACE(w.where);
    ASSERT_TRUE(bear.count(w.frame)) << "frame " << w.frame;
    const Point p = bear.at(w.frame);
    EXPECT_LT(std::hypot(p.x - w.x, p.z - w.z), 1.0f)
        << "frame " << w.frame << ": the bear is at (" << p.x << ", " << p.z << "), expected near (" << w.x << ", "
        << w.z << ")";
    EXPECT_NEAR(p.y, 0.91f, 0.05f) << "frame " << w.frame << ": off the ground";
  }

  const auto dump = nlohmann::json::parse(dir.Read("dump.json"));
  const nlohmann::json* key = DumpObject(dump, route.key);
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE((*key)["active"].get<bool>()) << route.key << " was not taken";
  const nlohmann::json* keys = DumpComponent(DumpObject(dump, "Player"), "KeysManager");
  ASSERT_NE(keys, nullptr);
  EXPECT_TRUE((*keys)["state"]["_ownedKeys"].empty()) << "the key was not used";
  const nlohmann::json* cageBox = DumpComponent(DumpObject(dump, route.cage), "BoxCollider");
  ASSERT_NE(cageBox, nullptr);
  EXPECT_FALSE((*cageBox)["enabled"].get<bool>()) << route.cage << " did not open";
  const nlohmann::json* panel = DumpObject(dump, "GameManager/Canvas/End Game");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE((*panel)["active"].get<bool>()) << "no result panel";
  const nlohmann::json* timer = DumpComponent(DumpObject(dump, "Level Managers"), "TimerManager");
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE((*timer)["state"]["timerStarted"].get<bool>());
  const float runTime = (*timer)["state"]["timer"].get<float>();
  EXPECT_GT(runTime, 3.0f);

  // The save, read as the next process would: only this bear of the level is free, with its time.
  const auto plain = SaveManager::Unscramble(dir.Read("data/data.json"));
  ASSERT_TRUE(plain.has_value()) << "no readable save";
  const auto slot = nlohmann::json::parse(*plain).at("saveA");
  const int first = route.bear / 8 * 8;
  for (int i = first; i < first + 8; ++i)
    EXPECT_EQ(slot.at("savedBears").at(i).get<bool>(), i == route.bear) << "bear " << i;
  EXPECT_EQ(slot.at("bestTimes").at(route.bear).get<std::int32_t>(),
            static_cast<std::int32_t>(std::llrint(runTime * 100.0)));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRouteTest, ::testing::ValuesIn(kLevelRoutes),
                         [](const ::testing::TestParamInfo<LevelRoute>& info) { return std::string(info.param.scene); });
