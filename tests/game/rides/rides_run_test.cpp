// The rides played through the executable with the keyboard alone on the "ride_arena" ground: the
// bear walks to the car, punches its way in, drives through a coin with the gas and gets out;
// walks back into the cannon, aims it flat and is fired onto the target. The same runs give the
// same dump twice. In the desert level a car driven slowly into the spur road's pit puts its
// driver out as it falls below -25, and the pit's reset zone sends the bear back before the ramp.
#include "support/dump.h"
#include "support/fixture.h"
#include "support/scripted_input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using twk::test::DumpComponent;
using twk::test::DumpObject;
using twk::test::InputScript;
using twk::test::Press;
using twk::test::RunCommand;
using twk::test::TempDir;

namespace {

// The bear starts at (0, 0.91, -20) facing north, the car 8 ahead. W walks it to the car, F
// punches it in; W is also the gas: along the road over the coin at z 10, then F gets out.
const std::vector<Press> kDrive = {
    {0, "W", true}, {40, "W", false}, {41, "F", true}, {44, "F", false},
    {60, "W", true}, {235, "W", false}, {240, "F", true}, {243, "F", false},
};
constexpr int kDriveFrames = 300;

// S walks the bear back into the cannon behind it; after the 1.5 s tilt S holds the aim down to
// its flattest, and F fires.
const std::vector<Press> kCannon = {
    {0, "S", true}, {60, "S", false}, {150, "S", true}, {200, "S", false}, {205, "F", true}, {208, "F", false},
};
constexpr int kCannonFrames = 330;

struct RideRun {
  int code;
  std::string out;
  nlohmann::json dump;
  std::string raw;
};

RideRun Play(const std::vector<Press>& presses, int frames) {
  TempDir dir;
  dir.Write("in.jsonl", InputScript().Route(presses, 0).str());
  const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene ride_arena --frames " +
                          std::to_string(frames) + " --input " + dir.str() + "/in.jsonl --data-dir " + dir.str() +
                          "/data --dump " + dir.str() + "/dump.json 2>&1";
  const auto res = RunCommand(cmd);
  RideRun run{res.code, res.out, {}, {}};
  if (res.code == 0) {
    run.raw = dir.Read("dump.json");
    run.dump = nlohmann::json::parse(run.raw);
  }
  return run;
}

// The desert's car turned south on the spur road 10 north of its pit, the bear and the
// camera 8 behind it facing the same way: W walks it to the car, F punches it in, a short push
// of gas rolls the car over the pit's edge.
const std::vector<Press> kIntoThePit = {
    {5, "W", true}, {50, "W", false}, {52, "F", true}, {55, "F", false}, {70, "W", true}, {120, "W", false},
};
constexpr int kPitFrames = 400;

void FacingThePit(nlohmann::json& scene) {
  for (auto& o : scene["objects"]) {
    if (o.value("template", "") == "Player" || o.value("template", "") == "Camera Rig") {
      o["position"] = {173, o.value("template", "") == "Player" ? 0.9 : 0.0, -12};
      o["rotation"] = {0, 180, 0};
    }
    if (o.value("name", "") == "Car Course")
      for (auto& c : o["children"])
        if (c.value("name", "") == "Car") {
          c["position"] = {173, 0.05, -20};
          c["rotation"] = {0, 180, 0};
        }
  }
}

std::vector<float> Position(const nlohmann::json* object) {
  return object ? (*object)["position"].get<std::vector<float>>() : std::vector<float>{};
}

}  // namespace

TEST(RidesRunTest, TheBearDrivesTheCarThroughACoinAndGetsOut) {
  const RideRun run = Play(kDrive, kDriveFrames);
  ASSERT_EQ(run.code, 0) << run.out;
  const nlohmann::json* car = DumpObject(run.dump, "Car");
  const nlohmann::json* controller = DumpComponent(car, "VehicleController");
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE((*controller)["state"]["playerInVehicle"].get<bool>()) << "the bear did not get out";
  EXPECT_GT((*controller)["state"]["nextVehicleExit"].get<float>(), 0) << "never driven";

  const nlohmann::json* bear = DumpObject(run.dump, "Player");
  ASSERT_NE(bear, nullptr) << "the bear is still seated in the car";
  const std::vector<float> b = Position(bear), c = Position(car);
  EXPECT_GT(c[2], 12.0f) << "the car did not pass the coin at z 10";
  EXPECT_LT(c[2], 30.0f) << "the car reached the ramp";
  EXPECT_LT(std::hypot(b[0] - c[0], b[2] - c[2]), 6.0f) << "the bear is not beside the car";

  const nlohmann::json* coin = DumpObject(run.dump, "Coins/Road Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_FALSE((*coin)["active"].get<bool>()) << "the coin was not taken";
  const nlohmann::json* coins = DumpComponent(DumpObject(run.dump, "Coins"), "CoinsManager");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ((*coins)["state"]["_currentCoinCount"].get<int>(), 1);
}

TEST(RidesRunTest, TheCannonFiresTheBearOntoItsTarget) {
  const RideRun run = Play(kCannon, kCannonFrames);
  ASSERT_EQ(run.code, 0) << run.out;
  const nlohmann::json* bear = DumpObject(run.dump, "Player");
  ASSERT_NE(bear, nullptr) << "the bear is still in the cannon";
  const std::vector<float> b = Position(bear), t = Position(DumpObject(run.dump, "Cannon Target"));
  ASSERT_EQ(t.size(), 3u);
  EXPECT_LT(std::hypot(b[0] - t[0], b[2] - t[2]), 6.0f) << "landed at (" << b[0] << ", " << b[2] << ")";
  EXPECT_NEAR(b[1], 0.91f, 0.05f) << "not standing";
  const nlohmann::json* cannon = DumpComponent(DumpObject(run.dump, "Cannon"), "Cannon");
  ASSERT_NE(cannon, nullptr);
  EXPECT_FALSE((*cannon)["state"]["playerIn"].get<bool>());
}

TEST(RidesRunTest, TheSameRidesTwiceGiveTheSameDump) {
  const RideRun a = Play(kDrive, kDriveFrames), b = Play(kDrive, kDriveFrames);
  ASSERT_EQ(a.code, 0) << a.out;
  ASSERT_EQ(b.code, 0) << b.out;
  EXPECT_EQ(a.raw, b.raw);
}

TEST(RidesRunTest, ACarDrivenIntoTheDesertSpursPitPutsItsDriverOutAndTheBearIsSentBackBeforeTheRamp) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::copy(TWK_DEFAULT_ASSETS_DIR, dir.path() / "assets", fs::copy_options::recursive);
  const fs::path level = dir.path() / "assets" / "scenes" / "level_3.json";
  std::ifstream in(level);
  nlohmann::json scene = nlohmann::json::parse(in, nullptr, true, true);
  in.close();
  FacingThePit(scene);
  std::ofstream(level) << scene.dump();
  dir.Write("in.jsonl", InputScript().Route(kIntoThePit, 0).str());
  const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene level_3 --frames " +
                          std::to_string(kPitFrames) + " --assets " + dir.str() + "/assets --input " + dir.str() +
                          "/in.jsonl --data-dir " + dir.str() + "/data --dump " + dir.str() + "/dump.json --trace " +
                          dir.str() + "/trace.csv --trace-objects Player,Car\\ Course/Car 2>&1";
  const auto res = RunCommand(cmd);
  ASSERT_EQ(res.code, 0) << res.out;
  const nlohmann::json dump = nlohmann::json::parse(dir.Read("dump.json"));

  // The bear's own rows stop while it sits in the car; the first one down in the pit is where the
  // car let it out: below -25, above the reset zone (its top at -32).
  std::istringstream trace(dir.Read("trace.csv"));
  std::string row;
  float firstOut = 0;
  while (std::getline(trace, row)) {
    std::vector<std::string> f;
    std::stringstream cells(row);
    for (std::string cell; std::getline(cells, cell, ',');) f.push_back(cell);
    if (f.size() == 6 && f[2] == "Player" && std::stof(f[4]) < -5) {
      firstOut = std::stof(f[4]);
      break;
    }
  }
  EXPECT_LT(firstOut, -25.0f) << "the bear never fell with the car";
  EXPECT_GT(firstOut, -32.0f) << "the car did not put its driver out before the reset zone";

  const nlohmann::json* car = DumpObject(dump, "Car Course/Car");
  const nlohmann::json* controller = DumpComponent(car, "VehicleController");
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE((*controller)["state"]["playerInVehicle"].get<bool>());
  EXPECT_LT(Position(car)[1], -35.0f) << "the car is not at the pit's floor";
  const std::vector<float> b = Position(DumpObject(dump, "Player"));
  ASSERT_EQ(b.size(), 3u) << "the bear is still seated in the car";
  EXPECT_LT(std::hypot(b[0] - 173, b[2] + 58), 1.0f) << "the bear is at (" << b[0] << ", " << b[2] << ")";
  EXPECT_NEAR(b[1], 0.91f, 0.05f) << "not standing on the lane";
  const nlohmann::json* hearts = DumpComponent(DumpObject(dump, "Level Managers"), "HealthManager");
  ASSERT_NE(hearts, nullptr);
  EXPECT_EQ((*hearts)["fields"]["health"].get<int>(), 1) << "the fall costs one of the two hearts";
}
