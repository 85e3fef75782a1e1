// The whole game played through the executable as a player would, from an empty data folder: the
// title's first-launch language choice, slot A, the story intro, the hub's first visit, each level
// entered through the hub's own door and played to a freed bear, back to the hub through the
// result panel, the hive through its door to the bee queen's ascent, lost and started over from its
// checkpoint; then the final fight on the hive's roof won, the game's ending, the credits to their
// end and on to the hub; at the next launch slot A loaded from the title into the hub. The runs
// share one data folder; each starts in the scene the one before ended in (the roof fight in the
// hive at its last checkpoint, the last run as a new launch on the title), and every scene change
// inside a run is made by the game's own menus, doors and triggers. The scenes a run went through
// are read from its trace (an object only one scene holds), the progress from data.json.
#include "game/core/save_manager.h"
#include "support/dump.h"
#include "support/fixture.h"
#include "support/level_routes.h"
#include "support/roof_fight_assets.h"
#include "support/scripted_input.h"
#include "support/trace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using twk::test::DumpComponent;
using twk::test::DumpObject;
using twk::test::GroundWalker;
using twk::test::InputScript;
using twk::test::RunCommand;
using twk::test::TempDir;
using twk::test::ReadTraceRows;
using twk::test::TraceRow;

namespace {

namespace fs = std::filesystem;

// A root object that only one scene holds, traced to see which scene ran in each frame.
const std::vector<std::pair<std::string, std::string>> kSceneMarkers = {
    {"Menu Manager", "save_select"}, {"Intro Manager", "intro"}, {"Hub UI", "hub"},
    {"Cages", "level"},              {"Hive", "hive"},          {"Credits", "credits"},
};

// Frames from the press on a door panel's GO to the new scene's first frame (the launch, the
// loading screen's wait and its volume ramp), and from there until input is listened to again
// (the fade-in).
constexpr int kGoToLoadFrames = 330;
constexpr int kLoadToInputFrames = 62;
// From the press on the result panel's "Hub" to the hub standing at the level's exit.
constexpr int kHubButtonToHubFrames = 260;

struct GameRun {
  int code = -1;
  std::string log;
  nlohmann::json dump;
  std::string trace;
  // The scenes in the order they ran, each with its first frame.
  std::vector<std::pair<std::string, int>> scenes;
  std::vector<std::string> SceneNames() const {
    std::vector<std::string> out;
    for (const auto& s : scenes) out.push_back(s.first);
    return out;
  }
  int FirstFrameOf(const std::string& scene) const {
    for (const auto& s : scenes)
      if (s.first == scene) return s.second;
    return -1;
  }
};

std::vector<std::pair<std::string, int>> ScenesFromTrace(const std::string& csv) {
  std::vector<std::pair<std::string, int>> out;
  for (const TraceRow& r : ReadTraceRows(csv))
    for (const auto& [marker, scene] : kSceneMarkers)
      if (r.object == marker && (out.empty() || out.back().first != scene)) out.emplace_back(scene, r.frame);
  return out;
}

// Where the hive's ending teleport puts the bear: the meadow, over the zone that starts the credits.
constexpr std::pair<float, float> kEndingArrival = {0, 990};

// The first traced frame from `from` on in which the bear stands within `radius` of `at` (x, z)
// (or, with `near` false, farther away); -1 if none.
int FirstFrameNear(const std::string& csv, std::pair<float, float> at, float radius, int from = 0, bool near = true) {
  for (const TraceRow& r : ReadTraceRows(csv)) {
    if (r.object != "Player" || r.frame < from) continue;
    const float dx = r.x - at.first, dz = r.z - at.second;
    if ((dx * dx + dz * dz <= radius * radius) == near) return r.frame;
  }
  return -1;
}

// A shipped scene file, comments allowed.
nlohmann::json ReadScene(const std::string& name) {
  std::ifstream in(fs::path(TWK_DEFAULT_ASSETS_DIR) / "scenes" / (name + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, true, true);
}

// The world x and z of a placed object, by its path of names from a root (a template instance
// without a name of its own goes by its template's; parents unrotated).
std::pair<float, float> ScenePosition(const nlohmann::json& scene, const std::string& path) {
  const nlohmann::json* level = &scene["objects"];
  float x = 0, z = 0;
  std::stringstream parts(path);
  for (std::string name; std::getline(parts, name, '/');) {
    const nlohmann::json* found = nullptr;
    for (const auto& o : *level)
      if (o.value("name", o.value("template", "")) == name) found = &o;
    if (!found) throw std::runtime_error("no " + path + " in the scene");
    if (found->contains("position")) x += (*found)["position"][0].get<float>(), z += (*found)["position"][2].get<float>();
    static const nlohmann::json kNone = nlohmann::json::array();
    level = found->contains("children") ? &(*found)["children"] : &kNone;
  }
  return {x, z};
}

class PlaythroughTest : public ::testing::Test {
 protected:
  // One run of the game on the shared data folder, starting on the title or in `scene`, with
  // frames of `dt` seconds, the gameplay random generator's `seed` and `extra` options.
  GameRun Play(const std::string& input, int frames, const std::string& scene = "", const std::string& dt = "",
               int seed = 1, const std::string& extra = "") {
    dir.Write("input.jsonl", input);
    std::string markers;
    for (const auto& m : kSceneMarkers) markers += (markers.empty() ? "" : ",") + m.first;
    const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --seed " + std::to_string(seed) +
                            " --frames " + std::to_string(frames) + (scene.empty() ? "" : " --scene " + scene) +
                            (dt.empty() ? "" : " --dt " + dt) + " --input " + dir.str() + "/input.jsonl --data-dir " +
                            dir.str() + "/data --dump " + dir.str() + "/dump.json --trace " + dir.str() +
                            "/trace.csv --trace-objects \"Player," + markers + "\" " + extra + " 2>&1";
    const auto res = RunCommand(cmd);
    GameRun run;
    run.code = res.code;
    run.log = res.out;
    if (fs::exists(dir.path() / "dump.json")) run.dump = nlohmann::json::parse(dir.Read("dump.json"));
    run.trace = dir.Read("trace.csv");
    run.scenes = ScenesFromTrace(run.trace);
    return run;
  }
  GameRun Play(const InputScript& input, int frames, const std::string& scene = "", const std::string& dt = "") {
    return Play(input.str(), frames, scene, dt);
  }

  nlohmann::json Slot() const {
    const auto text = SaveManager::Unscramble(dir.Read("data/data.json"));
    if (!text) return {};
    return nlohmann::json::parse(*text)["saveA"];
  }

  std::vector<int> FreedBears() const {
    std::vector<int> out;
    const nlohmann::json slot = Slot();
    if (!slot.contains("savedBears")) return out;
    for (int i = 0; i < static_cast<int>(slot["savedBears"].size()); ++i)
      if (slot["savedBears"][i].get<bool>()) out.push_back(i);
    return out;
  }

  // Bears freed in an earlier session, written into slot A as the game writes it: the hub's doors
  // to levels 2, 3 and 4 and the hive open at 4, 8, 12 and 22 freed bears, and a visit to a level
  // here frees one.
  void AddEarlierProgress(std::initializer_list<int> bears) {
    const auto text = SaveManager::Unscramble(dir.Read("data/data.json"));
    ASSERT_TRUE(text) << "no readable save to add to";
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(*text);
    for (int b : bears) record["saveA"]["savedBears"][b] = true;
    dir.Write("data/data.json", SaveManager::Scramble(record.dump()));
  }

  // From the hub's arrival point, after `wait` frames (the unlock cinematics a new count of freed
  // bears plays), through `legs` onto the door at `door`; returns the frame of the press on GO.
  int WalkOntoDoor(InputScript& input, int wait, std::initializer_list<std::pair<float, float>> legs,
                   const std::string& door) {
    GroundWalker walk(input, wait, arrival_.first, arrival_.second, 0);
    walk.Through(legs);
    const auto [x, z] = ScenePosition(hub_, door);
    // Stop short of the pad's middle: the bear is drawn onto it and the panel opens with GO
    // selected, which a W still held would move away from.
    const int on = walk.To(x, z, kDoorStopShort);
    input.Tap(on + 40, "Enter");
    return on + 40;
  }

  // The result panel's "Hub": three steps right from its first button, then confirm; returns the
  // frame at which the hub stands at the level's exit.
  static int LeaveByTheHubButton(InputScript& input, int frame) {
    for (int i = 0; i < 3; ++i, frame += 12) input.Tap(frame, "Right");
    input.Tap(frame + 10, "Enter");
    return frame + 10 + kHubButtonToHubFrames;
  }

  // A level entered through its door, played from its start by the key-five route to Cage 5, and
  // left by the result panel's Hub button.
  void PlayLevelThroughItsDoor(int level, int wait, std::initializer_list<std::pair<float, float>> legs,
                               const std::string& door, int bear) {
    SCOPED_TRACE("level_" + std::to_string(level));
    InputScript input;
    const int go = WalkOntoDoor(input, wait, legs, door);
    const int start = go + kGoToLoadFrames + kLoadToInputFrames;
    input.Route(twk::test::kKeyFiveRoute, start);
    const int end = LeaveByTheHubButton(input, start + twk::test::kKeyFiveRouteFrames + 30);
    const GameRun run = Play(input, end, "hub");
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.SceneNames(), (std::vector<std::string>{"hub", "level", "hub"})) << run.log;
    EXPECT_EQ(run.FirstFrameOf("level"), go + kGoToLoadFrames) << "the door's launch and loading took longer";
    EXPECT_EQ(run.dump.value("scene", ""), "hub");
    const auto freed = FreedBears();
    EXPECT_NE(std::find(freed.begin(), freed.end(), bear), freed.end()) << "bear " << bear << " was not freed";
  }

  // Level 1 from its start, entered through the door (input listened to from `start`): onto Key 1,
  // south of the crate pen, to the cages' cinematic band (which holds the bear at its north edge:
  // one press ends the typing, the next the line, R puts the camera behind the bear again), west to
  // above Cage 1 and into its front, then the attack. The recorded route of the level's own test
  // turns with the camera, whose automatic follow only waits for the first second of the process,
  // so after a door it would curve away; these legs run straight whatever the camera did before.
  // Returns the frame of the attack.
  int PlayLevel1(InputScript& input, int start) {
    const nlohmann::json level = ReadScene("level_1");
    const auto [sx, sz] = ScenePosition(level, "Player");
    const auto [kx, kz] = ScenePosition(level, "Keys/Key 1");
    const auto [bx, bz] = ScenePosition(level, "Cinematic Triggers/Cages Intro");
    const auto [cx, cz] = ScenePosition(level, "Cages/Cage 1");
    GroundWalker walk(input, start, sx, sz, 90);  // the bear starts facing east
    walk.Through({{kx, kz}, {21.8f, -0.6f}, {bx, bz + 3}});
    const int held = walk.To(bx, bz + 0.4f);
    input.Tap(held + 30, "Space").Tap(held + 70, "Space").Tap(held + 110, "R");
    walk.Wait(150);
    walk.StandsAt(bx, bz + 1.5f);
    walk.To(cx, bz + 1.5f);
    const int atCage = walk.To(cx, cz + 0.5f);  // the cage's box stops the bear at its front
    input.Tap(atCage, "F");
    return atCage;
  }

  static constexpr float kDoorStopShort = 1.0f;
  TempDir dir;
  const nlohmann::json hub_ = ReadScene("hub");
  const std::pair<float, float> arrival_ = ScenePosition(hub_, "Player");
};

TEST_F(PlaythroughTest, FromAnEmptyDataFolderThroughEveryLevelToTheHiveAndTheCredits) {
  // 1. First launch: the onboarding proposes English with its confirm button selected; confirming
  // starts slot A, which is empty, so the story intro plays (every press moves its captions on),
  // then the hub's first visit with its cutscene and the companion's lines. Then the level 1 door
  // north of the arrival point, and level 1 to Key 1 and Cage 1, and back by the Hub button.
  {
    InputScript input;
    input.Tap(45, "Enter");
    input.TapEvery("Space", 120, 1800, 20);
    GroundWalker walk(input, 1850, arrival_.first, arrival_.second, 0);
    const auto [x, z] = ScenePosition(hub_, "Entrances/Level 1 Entrance");
    const int go = walk.To(x, z, kDoorStopShort) + 40;
    input.Tap(go, "Enter");
    const int freed = PlayLevel1(input, go + kGoToLoadFrames + kLoadToInputFrames);
    const GameRun run = Play(input, LeaveByTheHubButton(input, freed + 60));
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.SceneNames(), (std::vector<std::string>{"save_select", "intro", "hub", "level", "hub"}));
    EXPECT_EQ(run.FirstFrameOf("level"), go + kGoToLoadFrames) << "the door's launch and loading took longer";
    EXPECT_EQ(run.dump.value("scene", ""), "hub");
    const auto prefs = nlohmann::json::parse(dir.Read("data/prefs.json"));
    EXPECT_EQ(prefs.value("lang", ""), "english");
    EXPECT_EQ(prefs.value("started", 0), 1);
    const nlohmann::json slot = Slot();
    ASSERT_FALSE(slot.is_null()) << "nothing saved";
    EXPECT_FALSE(slot.value("emptySave", true));
    EXPECT_TRUE(slot.value("daraderuzCutscene", false)) << "the hub's first visit was not recorded";
    EXPECT_EQ(FreedBears(), std::vector<int>{0});
  }

  // 2-4. Levels 2, 3 and 4 through their doors, each after the unlock cinematics its new count of
  // freed bears plays: east through the gap in the ring of freed bears, west through it and the
  // opened blocker, north through it and round the level 1 pad to the shrinking machine.
  ASSERT_FALSE(HasFatalFailure());
  AddEarlierProgress({1, 2, 3});
  PlayLevelThroughItsDoor(2, 400, {{0, 0}}, "Entrances/Level 2 Entrance", 12);
  ASSERT_FALSE(HasFatalFailure());
  AddEarlierProgress({13, 14, 15});
  PlayLevelThroughItsDoor(3, 750, {{0, 0}}, "Entrances/Level 3 Entrance", 20);
  ASSERT_FALSE(HasFatalFailure());
  AddEarlierProgress({21, 22, 23});
  PlayLevelThroughItsDoor(4, 450, {{0, 0}, {0, 13}, {-5, 20}}, "Entrances/Level 4 Entrance", 28);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(FreedBears(), (std::vector<int>{0, 1, 2, 3, 12, 13, 14, 15, 20, 21, 22, 23, 28}));

  // 5. The hive's door, then north through every teleporter and checkpoint zone into the boss area
  // and on into the bee queen's trigger: her introduction (presses move it on), then the ascent
  // starts with the bear on the helix's first platform. W held runs it off the helix: every fall
  // costs a heart, the last one ends the run, and the game-over screen's "Checkpoint" (above the
  // selected "Hub") reloads the hive at the ascent's checkpoint: the queen's introduction again,
  // and the ascent starts over.
  AddEarlierProgress({4, 5, 6, 7, 8, 9, 10, 11, 16});
  {
    InputScript input;
    const int go = WalkOntoDoor(input, 450, {{0, 0}, {20, 0}}, "Entrances/Hive Entrance");
    const int start = go + kGoToLoadFrames + kLoadToInputFrames;
    input.Key(start, "W", true).Key(start + 1695, "W", false);
    input.TapEvery("Space", start + 1715, start + 1800, 30);
    input.Key(start + 1900, "W", true).Key(start + 2300, "W", false);
    const int checkpoint = start + 2430;
    input.Tap(checkpoint - 30, "Up").Tap(checkpoint, "Enter");
    input.TapEvery("Space", checkpoint + 290, checkpoint + 390, 30);
    const int end = checkpoint + 520;
    const GameRun run = Play(input, end, "hub");
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.SceneNames(), (std::vector<std::string>{"hub", "hive"}));
    EXPECT_EQ(run.dump.value("scene", ""), "hive");
    const auto helix = ScenePosition(ReadScene("hive"), "Boss Area/Helix/Player Start");
    const int onHelix = FirstFrameNear(run.trace, helix, 1.0f, start);
    const int fallen = FirstFrameNear(run.trace, helix, 3.0f, onHelix, false);
    const int again = FirstFrameNear(run.trace, helix, 1.0f, checkpoint);
    EXPECT_GT(onHelix, 0) << "the queen's introduction did not place the bear on the helix";
    EXPECT_TRUE(fallen > onHelix && fallen < checkpoint) << "the bear did not leave the helix's start";
    EXPECT_GT(again, checkpoint) << "the checkpoint did not bring the bear back to the helix";
    const auto* hive = DumpComponent(DumpObject(run.dump, "Hive"), "HiveManager");
    ASSERT_NE(hive, nullptr);
    EXPECT_EQ((*hive)["fields"]["currentCheckpoint"], 5) << "the queen's introduction did not end";
    EXPECT_EQ((*hive)["state"]["currentArea"], 2);
    const auto* ascent = DumpComponent(DumpObject(run.dump, "Boss Area/Helix Camera"), "HiveFightCamera");
    ASSERT_NE(ascent, nullptr);
    const float t = (*ascent)["state"]["t"].get<float>();
    EXPECT_GT(t, 0.0f) << "the ascent did not start again";
    EXPECT_LT(t, (end - again) / 60.0f) << "the ascent went on instead of starting over";
    const auto* queen = DumpComponent(DumpObject(run.dump, "Boss Area/Bee Queen"), "BeeQueenFight");
    ASSERT_NE(queen, nullptr);
    EXPECT_TRUE((*queen)["state"]["activated"].get<bool>());
  }

  // 6. The end of the game: the companion's fight with the purple bear on the hive's roof, from
  // the same slot. The ascent, the companion's sphere and its pillars are not played: the bear on
  // the helix and the companion in the sphere must be steered from where they stand (open-loop
  // input drifts off the helix within seconds, and the queen destroys the platform ahead), and the
  // hive's checkpoints live only as long as the process (a death reloads at the last one, a new
  // launch starts at the entrance). So this run starts the hive at its roof checkpoint, as the
  // hive's own fight test does (the helix's platforms, the sphere's shell and pillars and the first
  // areas left out, the roof's corners within the companion's reach), in frames of 0.1 s to keep
  // its minutes short. Attack presses alone beat the boss; then the game goes on by itself: the
  // ending cutscene, its teleport onto the meadow, whose zone starts the credits, which scroll to
  // their end and, the final boss beaten, go on to the hub.
  {
    twk::test::WriteRoofFightAssets(dir);
    constexpr float kDt = 0.1f;
    constexpr int kFrames = 1600;
    // The boss's corners and throws are drawn from the seed; these presses win on seed 0.
    const GameRun run = Play(twk::test::AttackPresses(kFrames, kDt), kFrames, "hive", "0.1", 0,
                             "--assets " + dir.str() + "/assets");
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.SceneNames(), (std::vector<std::string>{"hive", "credits", "hub"}));
    EXPECT_EQ(run.dump.value("scene", ""), "hub");
    const int meadow = FirstFrameNear(run.trace, kEndingArrival, 4.0f);
    EXPECT_GE(meadow, 0) << "the ending's teleport did not bring the bear onto the meadow";
    EXPECT_LT(meadow, run.FirstFrameOf("credits"));
    EXPECT_TRUE(Slot().value("finalBoss", false)) << "the final boss is not recorded as beaten";
    EXPECT_EQ(FreedBears().size(), 22u) << "the ending cost the slot its bears";
  }

  // 7. The next launch: past the logo, Save A (selected 0.2 s after) and its dialog's Load
  // bring the player back to the hub, where the bears freed on the way wait round the plaza.
  {
    InputScript input;
    input.Taps(30, 30, {"Space", "Enter", "Enter"});
    const GameRun run = Play(input, 330);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.SceneNames(), (std::vector<std::string>{"save_select", "hub"}));
    for (const char* bear : {"Bears/Bear 01", "Bears/Bear 13", "Bears/Bear 21", "Bears/Bear 29"}) {
      const nlohmann::json* o = DumpObject(run.dump, bear);
      ASSERT_NE(o, nullptr) << bear;
      EXPECT_TRUE((*o)["active"].get<bool>()) << bear << " does not wait in the hub";
    }
  }
}

}  // namespace
