// Talking characters, a walking one and a sign, next to the real player on a floor: how far they
// look and talk, at which angles, who answers when two are in range, and the talk press.
#include "engine/core/runtime.h"
#include "game/cinematics/moving_npc.h"
#include "game/cinematics/npc.h"
#include "game/cinematics/sign.h"
#include "game/core/fast_math.h"
#include "game/progression/hub_manager.h"
#include "cinematic_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// A character at its feet' position, facing +z unless turned: the head 1.3 up, as high as the
// player's head, so that ranges are flat distances.
std::string Character(const std::string& name, float x, float z, float yaw, bool turns, bool withHead = true,
                      const std::string& type = "NPC", const std::string& extra = "", const std::string& parent = "") {
  // The references to the prompt and head need the full path, while the object's own name stays
  // short: Bear 0 under Bears refers to Bears/Bear 0/Prompt.
  const std::string path = parent.empty() ? name : parent + "/" + name;
  std::string fields = R"("actionHelper": ")" + path + R"(/Prompt", "rotateTowardPlayer": )" + (turns ? "true" : "false") +
                       R"(, "text": "line_)" + name + R"(", "characterName": "name_)" + name + "\"";
  // With a head the character points to its Head child; without one it gets a fixed point at the
  // same height of 1.3, and the child is left out below.
  if (withHead) fields += R"(, "head": ")" + path + R"(/Head")";
  else fields += R"(, "headStartPos": [0, 1.3, 0])";
  // Further fields as raw JSON, written without a leading comma.
  if (!extra.empty()) fields += ", " + extra;
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
         R"(], "rotation": [0, )" + std::to_string(yaw) + R"(, 0], "components": [{"type": ")" + type + "\", " + fields +
         R"(}], "children": [{"name": "Prompt", "position": [0, 2, 0]})" +
         (withHead ? R"(, {"name": "Head", "position": [0, 1.3, 0]})" : "") + "]}";
}

// Puts characters written as JSON on a floor with the player from the real template, then moves
// the player about and reads what each character decides. PlayWith builds and starts the scene,
// Stand places the player and lets a few frames pass so that the ranges are worked out again, and
// TapAttack sends the talk press. The list of characters ready to talk is static and shared by
// them all, so it is emptied before and after each test.
class NpcTest : public twk::test::CinematicSceneTest {
 protected:
  void SetUp() override {
    CinematicSceneTest::SetUp();
    // The real layers, which the player template names.
    std::filesystem::copy_file(std::filesystem::path(TWK_DEFAULT_ASSETS_DIR) / "project.json",
                               assets.path() / "project.json", std::filesystem::copy_options::overwrite_existing);
    NPC::canTalkList.clear();
    FastMath::Init();
  }
  void TearDown() override {
    CinematicSceneTest::TearDown();
    NPC::canTalkList.clear();
  }
  // The real player on a floor, with the given characters.
  void PlayWith(const std::string& characters) {
    // A slab 1 thick centred at -0.5 has its top at y = 0, where the characters' feet are. The
    // comma after it is always written, so at least one character must be passed.
    CinematicScene("level_1", R"({"name": "Floor", "position": [0, -0.5, 0], "scale": [60, 1, 60],
                                   "components": [{"type": "BoxCollider"}]},)" + characters);
    // The player of the fixture has no body: the template's stands and falls.
    std::string text = assets.Read("scenes/level_1.json");
    // Must match the fixture's text exactly: if it is not found, replace throws.
    const std::string plain = R"({"name": "Player", "components": [{"type": "PlayerController"}]})";
    // Starts 20 units away from the origin, so a character there is out of range until the test
    // moves the player.
    text.replace(text.find(plain), plain.size(), R"({"template": "Player", "position": [0, 0.9, -20]})");
    assets.Write("scenes/level_1.json", text);
    Play("level_1");
  }
  static PlayerController& Bear() { return *PlayerController::instance; }
  // The bear's head at (x, z) on the floor, settled for a few frames.
  void Stand(float x, float z) {
    Bear().TeleportPlayer(eng::Vec3(x, 0.9f, z));
    Frames(3, kDt);
  }
  NPC& Npc(const std::string& name) const { return *Path(name)->GetComponent<NPC>(); }
  bool Prompt(const std::string& name) const { return Active(name + "/Prompt"); }
  // Holds the button for one frame and releases it in the next, where Press does both within a
  // single frame.
  void TapAttack() {
    QueueButton("Attack", true);
    Frames(1, kDt);
    QueueButton("Attack", false);
    Frames(1, kDt);
  }
};

}  // namespace

TEST_F(NpcTest, LooksWithinFiveUnitsAndTalksWithinTheSquaredTalkRangeWhenFacing) {
  // Squared ranges of 25 and 5: 5 units to look, about 2.24 to talk.
  PlayWith(Character("Still", 0, 0, 0, false));
  struct Case { float x, z; bool near, valid, talk; };
  const float r = 2.0f;
  // A point 2 units from the character, turned by the given angle from the +z it faces: 30 degrees
  // gives (1, 1.73). The squared distance of 4 is within talk range, so in these cases the angle
  // alone decides.
  const auto at = [&](float deg) { return std::pair{r * std::sin(glm::radians(deg)), r * std::cos(glm::radians(deg))}; };
  // The straight-ahead cases lie on both sides of the limits: 4.9 squared is 24.01 and 5.1 squared
  // is 26.01 against 25, while 2.2 squared is 4.84 and 2.3 squared is 5.29 against 5.
  const Case cases[] = {
      {0, 4.9f, true, true, false}, {0, 5.1f, false, false, false}, {0, 2.2f, true, true, true},
      {0, 2.3f, true, true, false}, {at(30).first, at(30).second, true, true, true},
      {at(50).first, at(50).second, true, true, false},   // facing, but beyond 40 degrees
      {at(80).first, at(80).second, true, false, false},  // beyond 70 degrees for a character that does not turn
  };
  // One character goes through all the cases in turn, so each also checks that it leaves the state
  // of the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player at " << c.x << ", " << c.z);
    Stand(c.x, c.z);
    NPC& npc = Npc("Still");
    EXPECT_EQ(npc.nearPlayer, c.near);
    // The angle is tested only together with nearness, so its value out of range is left open.
    EXPECT_EQ(npc.lastAngleValid && npc.nearPlayer, c.valid);
    EXPECT_EQ(npc.IsInTalkList(), c.talk);
    EXPECT_EQ(Prompt("Still"), c.talk);
  }
  EXPECT_NEAR(Path("Still")->transform().eulerAngles().y, 0, 0.01f) << "it never turned";
}

TEST_F(NpcTest, ATurningCharacterFollowsUpTo110DegreesAndIgnoresThePlayerBehindIt) {
  PlayWith(Character("Turner", 0, 0, 0, true));
  // At 120 degrees the player is 2 units away, near enough to be noticed, but past the 110 degrees
  // a turning character accepts.
  Stand(2 * std::sin(glm::radians(120.0f)), 2 * std::cos(glm::radians(120.0f)));
  Seconds(1);
  EXPECT_FALSE(Npc("Turner").lastAngleValid);
  EXPECT_NEAR(Path("Turner")->transform().eulerAngles().y, 0, 0.01f) << "behind it: no turn";
  // 100 degrees is within the limit for noticing but far beyond the 40 for talking, so the
  // character can talk only after it has turned.
  Stand(2 * std::sin(glm::radians(100.0f)), 2 * std::cos(glm::radians(100.0f)));
  Seconds(2);
  EXPECT_TRUE(Npc("Turner").lastAngleValid);
  EXPECT_NEAR(Path("Turner")->transform().eulerAngles().y, 100, 3) << "it turned to the player";
  EXPECT_TRUE(Npc("Turner").IsInTalkList()) << "and now faces it within talk range";
}

TEST_F(NpcTest, OfTwoInRangeTheLaterAnswersUntilItLeaves) {
  // Both are turned 30 degrees inward, so each faces a player standing between them.
  PlayWith(Character("A", -1, 0, 30, false) + "," + Character("B", 1, 0, -30, false));
  // Straight ahead of A's place, 30 degrees off its facing and within 40. B is 2 across and 1.5
  // along, a squared distance of 6.25, which is over 5.
  Stand(-1, 1.5f);
  ASSERT_TRUE(Npc("A").IsInTalkList());
  ASSERT_FALSE(Npc("B").IsInTalkList());
  EXPECT_TRUE(Prompt("A"));
  // Each is now 1 across and 1.6 along: 3.56 squared, and about 32 degrees against their turn of
  // 30. A was already listed, so B is the later one.
  Stand(0, 1.6f);
  ASSERT_TRUE(Npc("A").IsInTalkList() && Npc("B").IsInTalkList());
  EXPECT_TRUE(Prompt("B"));
  EXPECT_FALSE(Prompt("A"));
  EXPECT_FALSE(Npc("A").CanTalk());
  // Leaving B's range hands the prompt back to A, which stayed in the list all along.
  Stand(-1, 1.5f);
  EXPECT_FALSE(Npc("B").IsInTalkList());
  EXPECT_TRUE(Prompt("A"));
  // A character removed with its scene leaves the list.
  Stand(0, 1.6f);
  // The player still stands within B's range, so only the removal can take it off the list.
  eng::World().Destroy(Path("B"));
  Frames(2, kDt);
  EXPECT_EQ(NPC::canTalkList.size(), 1u);
  EXPECT_TRUE(Npc("A").CanTalk());
}

TEST_F(NpcTest, TheTalkPressOpensTheLineOnTheGroundOnly) {
  PlayWith(Character("Talker", 0, 0, 0, false) + "," + Character("Headless", 10, 0, 0, false, false));
  Stand(0, 1.5f);
  // Lifts the bear 1.3 above its standing height. The squared distance is then about 2.25 + 1.69 =
  // 3.94, still under 5, so the range does not stop the talk.
  Bear().TeleportPlayer(eng::Vec3(0, 2.2f, 1.5f));
  Frames(1, kDt);
  ASSERT_FALSE(Bear().IsGrounded());
  ASSERT_TRUE(Npc("Talker").CanTalk()) << "in range, only the air stops it";
  TapAttack();
  EXPECT_FALSE(CinematicManager::instance->isRunning) << "in the air";
  // Time to land.
  Seconds(1);
  Stand(0, 1.5f);  // the air attack carried the bear on
  ASSERT_TRUE(Bear().IsGrounded());
  ASSERT_TRUE(Npc("Talker").CanTalk());
  TapAttack();
  ASSERT_TRUE(CinematicManager::instance->isRunning);
  const Cinematic* shot = CinematicManager::instance->CurrentShot();
  EXPECT_EQ(shot->text, "line_Talker");
  EXPECT_EQ(shot->characterName, "name_Talker");
  // No time of its own, so the line stays until a button is pressed.
  EXPECT_EQ(shot->duration, 0);
  EXPECT_FALSE(Prompt("Talker"));
  // Ends the first line so that the next check can only see one started by the second character.
  CinematicManager::instance->EndCinematic();

  // A character without a head talks from its head point.
  Stand(10, 1.5f);
  Seconds(0.5f);
  ASSERT_TRUE(Npc("Headless").CanTalk());
  TapAttack();
  ASSERT_TRUE(CinematicManager::instance->isRunning);
  EXPECT_EQ(CinematicManager::instance->CurrentShot()->text, "line_Headless");
}

TEST_F(NpcTest, HubBearsTakeTheirKeysFromTheirPlaceUpToTheTablesEnd) {
  std::string bears;
  // One more than the 32 keys checked here, so the last bear has no key of its own.
  for (int i = 0; i < 33; ++i)
    bears += (i ? "," : "") + Character("Bear " + std::to_string(i), 3.0f * i, 30, 0, false, true, "NPC", "", "Bears");
  PlayWith(R"({"name": "Bears", "children": [)" + bears + "]}");
  const NPC& first = *Path("Bears/Bear 0")->GetComponent<NPC>();
  // The place counts from 0 and the keys from 01 with two digits: the first child gets 01 and the
  // one at index 31 gets 32. The keys replace the name and line written in the scene.
  EXPECT_EQ(first.characterName, "char_bear_01");
  EXPECT_EQ(first.text, "hub_bear_01");
  EXPECT_EQ(Path("Bears/Bear 31")->GetComponent<NPC>()->text, "hub_bear_32");
  const NPC& extra = *Path("Bears/Bear 32")->GetComponent<NPC>();
  EXPECT_EQ(extra.text, "line_Bear 32") << "a 33rd bear keeps its own line";
}

TEST_F(NpcTest, AWalkerWalksToItsPointAndStopsToFaceThePlayer) {
  // The path points are places in the world, not offsets from the start: the walker begins at z =
  // -3 and is expected at z = 0.
  PlayWith(Character("Walker", 0, -3, 0, true, true, "MovingNPC",
                     R"("pathPoints": [[0, 0, 0], [0, 0, 6]], "walkSpeed": 3)"));
  // More than 20 units from the first point, so the player does not stop the walk.
  Stand(15, 15);
  // The 3 units to the point take 1 s at a speed of 3, which leaves half a second to spare.
  Seconds(1.5f);
  auto& walker = *Path("Walker")->GetComponent<MovingNPC>();
  EXPECT_LT(glm::distance(Path("Walker")->transform().position(), eng::Vec3(0, 0, 0)), 0.5f);
  EXPECT_TRUE(walker.lastTargetReached);
  // Sent on toward the other point, it stops once the player stands in front of it.
  walker.nextPoint = 1;
  Seconds(0.5f);
  const eng::Vec3 z = Path("Walker")->transform().position();
  ASSERT_GT(z.z, 0.5f);
  // 2 units ahead of it on its way, inside the range of 5 in which it notices the player.
  Stand(z.x, z.z + 2);
  // Read after the frames that Stand runs, so the steps taken while it was stopping are not
  // counted.
  const eng::Vec3 held = Path("Walker")->transform().position();
  Seconds(1);
  // Walking on for this second would have carried it about 3 units.
  EXPECT_LT(glm::distance(Path("Walker")->transform().position(), held), 0.05f);
}

TEST_F(NpcTest, ASignShowsItsPromptInsideAndReadsItsText) {
  // The trigger box reaches from z = 0 to 3 and 1.5 to either side, so the player's start at z =
  // -20 is outside it and (0, 1.5) is in its middle.
  PlayWith(R"({"name": "Sign", "position": [0, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 1.5], "size": [3, 2, 3]},
      {"type": "Sign", "text": "sign_text", "characterName": "sign"}], "children": [
      {"name": "Camera", "position": [2, 2, 4], "rotation": [15, 200, 0]}, {"name": "Prompt", "position": [0, 2.5, 0]}]})");
  EXPECT_FALSE(Active("Sign/Prompt"));
  Stand(0, 1.5f);
  EXPECT_TRUE(Active("Sign/Prompt"));
  TapAttack();
  ASSERT_TRUE(CinematicManager::instance->isRunning);
  EXPECT_EQ(CinematicManager::instance->CurrentShot()->text, "sign_text");
  // The shot is taken from the sign's Camera child. The sign stands at the origin, so the child's
  // local position is also its place in the world.
  EXPECT_NEAR(glm::distance(CinematicManager::instance->CurrentShot()->position, eng::Vec3(2, 2, 4)), 0, 0.01f);
  EXPECT_FALSE(Active("Sign/Prompt"));
  CinematicManager::instance->EndCinematic();
  // Well beyond the box's far side at z = 3. Leaving must clear the sign's own flag as well as the
  // prompt, which the talk had already hidden.
  Stand(0, 12);
  EXPECT_FALSE(Active("Sign/Prompt"));
  EXPECT_FALSE(Path("Sign")->GetComponent<Sign>()->playerIn);
}
