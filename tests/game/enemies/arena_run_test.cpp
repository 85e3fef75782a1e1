// The enemy arena played through the executable with the keyboard: the bear runs into the rabbit
// in its way and loses a heart, then stomps it; the rabbit vanishes to its start and stays away
// while the camera stays, past its respawn delay. The same run twice gives the same dump.
#include "support/dump.h"
#include "support/fixture.h"
#include "support/scripted_input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

// North into the rabbit 7 units ahead, then a jump and a held attack: the stomp lands by it.
const std::vector<Press> kScript = {
    {30, "W", true}, {60, "W", false}, {110, "Space", true}, {112, "Space", false}, {118, "F", true}, {160, "F", false},
};
constexpr int kFrames = 600;  // 10 s: twice the rabbit's 5 s respawn delay

std::string RunArena(const TempDir& dir, const std::string& name) {
  dir.Write("input.jsonl", InputScript().Route(kScript, 0).str());
  const std::string dump = (dir.path() / (name + ".json")).string();
  const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene enemy_arena --frames " +
                          std::to_string(kFrames) + " --data-dir " + (dir.path() / name).string() + " --input " +
                          (dir.path() / "input.jsonl").string() + " --dump " + dump + " 2>/dev/null";
  const auto r = RunCommand(cmd);
  EXPECT_EQ(r.code, 0) << cmd;
  return dir.Read(name + ".json");
}

}  // namespace

TEST(ArenaRunTest, TheBearHurtByTheRabbitStompsItAndItStaysAwayWhileTheCameraStays) {
  TempDir dir;
  const std::string first = RunArena(dir, "first");
  const std::string second = RunArena(dir, "second");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second) << "the same scene, input and seed give the same dump";

  const nlohmann::json dump = nlohmann::json::parse(first);
  const nlohmann::json* health = DumpComponent(DumpObject(dump, "Level Managers"), "HealthManager");
  ASSERT_NE(health, nullptr);
  EXPECT_FALSE((*health)["state"]["isPlayerDead"].get<bool>());
  EXPECT_EQ((*health)["fields"]["health"].get<int>(), 1) << "two hearts at the start, one lost to the rabbit";

  const nlohmann::json* rabbitObj = DumpObject(dump, "Enemies/Rabbit");
  const nlohmann::json* rabbit = DumpComponent(rabbitObj, "RabbitAI");
  ASSERT_NE(rabbit, nullptr);
  EXPECT_TRUE((*rabbit)["state"]["dead"].get<bool>());
  EXPECT_TRUE((*rabbit)["state"]["waitForRespawn"].get<bool>()) << "past its delay, but the camera never left";
  EXPECT_NEAR((*rabbitObj)["position"][2].get<float>(), 7.0f, 1e-3f) << "put back at its start";

  // The other kinds, far out of sight, were left alone.
  for (const char* kind : {"Turtle", "Penguin", "Fennec", "Rat"}) {
    const nlohmann::json* obj = DumpObject(dump, std::string("Enemies/") + kind);
    ASSERT_NE(obj, nullptr) << kind;
    bool dead = true;
    for (const auto& c : (*obj)["components"])
      if (c.contains("state") && c["state"].contains("dead")) dead = c["state"]["dead"].get<bool>();
    EXPECT_FALSE(dead) << kind;
  }
}
