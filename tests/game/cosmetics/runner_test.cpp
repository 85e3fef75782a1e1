// Cosmetics as a player meets them, through the tumblewick executable: a dressed slot starting a
// level, and a purchase in the hub's studio by scripted presses.
#include "game/core/save_manager.h"
#include "support/dump.h"
#include "support/fixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;
using twk::test::DumpComponent;
using twk::test::DumpObject;
using twk::test::RunCommand;
using twk::test::TempDir;

namespace {

// A used slot A wearing these items and owning them, with coins; the studio's first-visit
// explanation already seen.
void WriteSlot(const TempDir& data, const std::vector<int>& worn, int coins) {
  json a;
  a["emptySave"] = false;
  a["tutorial"] = false;
  a["coins"] = coins;
  a["equipedCosmetics"] = worn;
  std::vector<bool> owned(103, false);
  for (int id : worn) owned[static_cast<std::size_t>(id)] = true;
  a["unlockCosmetics"] = owned;
  a["daraderuzCutscene"] = false;
  data.Write("data.json", SaveManager::Scramble(json{{"saveA", a}}.dump()));
}

json ReadSlot(const TempDir& data) {
  auto text = SaveManager::Unscramble(data.Read("data.json"));
  return text ? json::parse(*text)["saveA"] : json();
}

std::string GameRun(const TempDir& data, const std::string& scene, int frames, const std::string& extra = "") {
  return std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene " + scene + " --frames " + std::to_string(frames) +
         " --dt 0.0166667 --data-dir " + data.str() + " --dump " + data.str() + "/dump.json " + extra + " 2>&1";
}

std::string MeshAt(const json& dump, const std::string& path) {
  const json* f = DumpComponent(DumpObject(dump, path), "MeshFilter");
  return f ? (*f)["fields"]["mesh"].get<std::string>() : "";
}

std::string MaterialNameAt(const json& dump, const std::string& path) {
  const json* r = DumpComponent(DumpObject(dump, path), "MeshRenderer");
  if (!r) return "";
  const json& m = (*r)["fields"]["materials"][0];
  return m.is_string() ? m.get<std::string>() : m["name"].get<std::string>();
}

}  // namespace

TEST(CosmeticsRunnerTest, ASlotWearingFourItemsStartsLevelOneWithThemOnTheBear) {
  TempDir data;
  WriteSlot(data, {7, 16, 18, 19}, 10);  // crown, muscular body, gold skin, gold companion
  auto r = RunCommand(GameRun(data, "level_1", 30));
  ASSERT_EQ(r.code, 0) << r.out;
  const json dump = json::parse(data.Read("dump.json"));
  const json* looks = DumpComponent(DumpObject(dump, "Player/Model"), "BearCosmetics");
  ASSERT_NE(looks, nullptr);
  EXPECT_EQ((*looks)["state"]["worn"], json::array({7, 16, 18, 19}));
  EXPECT_EQ(MeshAt(dump, "Player/Model/head/cosmetic"), "(run-time mesh) crown");
  EXPECT_EQ(MaterialNameAt(dump, "Player/Model/head/cosmetic"), "Materials/Gold Coin");
  EXPECT_EQ(MeshAt(dump, "Player/Model/body/cosmetic"), "(run-time mesh) muscular_body");
  EXPECT_FALSE((*DumpComponent(DumpObject(dump, "Player/Model/body"), "MeshRenderer"))["enabled"].get<bool>())
      << "the muscular body replaces the bear's own";
  EXPECT_EQ(MaterialNameAt(dump, "Player/Model/head"), "Gold Bear (Instance)");
  EXPECT_EQ(MaterialNameAt(dump, "Player/Model/body/Vureze/head"), "Materials/Gold Vureze");
}

TEST(CosmeticsRunnerTest, InTheHubTheBearWalksIntoTheStudioAndBuysAnItemWithCoins) {
  TempDir data;
  WriteSlot(data, {2, 17, 22, 20}, 1000);
  // South down the path onto the studio's doormat; the shop; right to the first Rare offer and
  // buy it (a skin, 300 coins, on the headless clock's period); back to the wardrobe's skins and
  // right three times to it; wear it and leave.
  std::string input;
  auto at = [&](int frame, const std::string& what) { input += R"({"frame":)" + std::to_string(frame) + "," + what + "}\n"; };
  auto press = [&](int frame, const std::string& button) {
    at(frame, R"("button":")" + button + R"(","down":true)");
    at(frame + 2, R"("button":")" + button + R"(","down":false)");
  };
  auto right = [&](int frame) {
    at(frame, R"("axis":"MoveX","value":1)");
    at(frame + 4, R"("axis":"MoveX","value":0)");
  };
  at(60, R"("axis":"MoveY","value":-1)");
  at(170, R"("axis":"MoveY","value":0)");
  press(220, "UISubmit");
  right(270);
  press(300, "UISubmit");
  press(350, "UISubmit");
  press(400, "UICancel");
  right(450);
  right(470);
  right(490);
  press(520, "UISubmit");
  press(560, "UICancel");
  data.Write("studio.jsonl", input);
  auto r = RunCommand(GameRun(data, "hub", 600, "--input " + data.str() + "/studio.jsonl"));
  ASSERT_EQ(r.code, 0) << r.out;

  const json a = ReadSlot(data);
  ASSERT_TRUE(a.is_object());
  const int bought = a["equipedCosmetics"][2].get<int>();
  EXPECT_NE(bought, 22) << "a new skin is worn";
  EXPECT_TRUE(a["unlockCosmetics"][static_cast<std::size_t>(bought)].get<bool>()) << "and owned";
  EXPECT_EQ(a["coins"], 700) << "a Rare item costs 300 coins";
  EXPECT_EQ(a["equipedCosmetics"][0], 2);
  const json dump = json::parse(data.Read("dump.json"));
  const json* player = DumpObject(dump, "Player");
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(DumpObject(dump, "Studio/Studio UI")->at("active").get<bool>()) << "the studio was left";
}
