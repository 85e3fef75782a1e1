// Boss fights played through the executable with the keyboard, in the real level: the bear is put
// at the foot of the basement ramp (and Cage 1 behind the rat's room), walks into the rat's start
// trigger, waits out of reach, steps in each time the head lands and attacks; three hits beat the
// rat, the bear takes key 24 where it lay and frees the bear of Cage 1, and the save holds it.
// The rat attacks only with head slams here (a scene value), so the fight takes 25 s. A second run
// dies mid-fight, revives and still wins. The guardian walks into its blocks. The turtle is fought
// with its tuned stuns and speeds from a recorded stick: it dodges the shell, hits it in each stun,
// keeps clear of the rocks, takes the key and frees the bear of Cage 7; at 10 frames a second, as
// its 50 s of game time would take too long at 60. The yeti likewise: 5, 8 and 11 attacks before its
// stuns, 110 s of game time, from a recorded stick.
#include "game/core/save_manager.h"
#include "support/dump.h"
#include "support/fixture.h"
#include "support/scripted_input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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

namespace fs = std::filesystem;

// A copy of the shipped assets with the level changed by `edit`.
void CopyLevel(const TempDir& dir, const std::string& level, const std::function<void(nlohmann::json&)>& edit) {
  fs::copy(TWK_DEFAULT_ASSETS_DIR, dir.path() / "assets", fs::copy_options::recursive);
  const fs::path scene = dir.path() / "assets" / "scenes" / (level + ".json");
  std::ifstream in(scene);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, true, true);
  in.close();
  edit(j);
  std::ofstream(scene) << j.dump();
}

nlohmann::json* Root(nlohmann::json& scene, const std::string& key, const std::string& value) {
  for (auto& o : scene["objects"])
    if (o.value(key, "") == value) return &o;
  return nullptr;
}

nlohmann::json* Child(nlohmann::json* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (auto& c : (*parent)["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// The rat's fight: the bear at the ramp's foot facing the rat, Cage 1 behind its room.
void RatFightScene(nlohmann::json& j) {
  if (nlohmann::json* p = Root(j, "template", "Player")) {
    (*p)["position"] = {128, -11.1, 113};
    (*p)["rotation"] = {0, 0, 0};
  }
  if (nlohmann::json* cage = Child(Root(j, "name", "Cages"), "Cage 1")) (*cage)["position"] = {128, -12, 148};
  if (nlohmann::json* rat = Child(Root(j, "name", "Rat Room"), "Rat Boss"))
    (*rat)["overrides"]["."]["components"]["RatBoss"]["attackSequence"] = {1};
}

// The guardian's fight: the bear north of its start trigger facing it, the three blocks laid in the
// guardian's way to the bear (it walks into each in turn), no minions, Cage 1 south of the tomb.
void GuardianFightScene(nlohmann::json& j) {
  if (nlohmann::json* p = Root(j, "template", "Player")) {
    (*p)["position"] = {0, 0.9, -59};
    (*p)["rotation"] = {0, 0, 0};
  }
  if (nlohmann::json* cage = Child(Root(j, "name", "Cages"), "Cage 1")) {
    (*cage)["position"] = {0, 0, -90};
    (*cage)["rotation"] = {0, 0, 0};
  }
  nlohmann::json* fight = Root(j, "name", "Guardian Fight");
  if (nlohmann::json* blocks = Child(fight, "Guardian Blocks")) {
    const double z[] = {-76, -68, -61};
    for (std::size_t i = 0; i < 3 && i < (*blocks)["children"].size(); ++i) (*blocks)["children"][i]["position"] = {0, 0.6, z[i]};
  }
  if (nlohmann::json* g = Child(fight, "Guardian Boss")) (*g)["overrides"]["."]["components"]["GuardianBoss"]["minionPrefab"] = "";
}

// Into the trigger: the intro drops the bear inside the gate; past the line. The guardian walks into
// the blocks by itself; then, the camera behind the bear, back south over the key (a block taken on
// the way is dropped by the first attack) into Cage 1.
std::vector<Press> GuardianFight() {
  return {{5, "R", true},       {7, "R", false},       {10, "W", true},       {50, "W", false},
          {120, "Space", true}, {122, "Space", false}, {160, "Space", true}, {162, "Space", false},
          {990, "R", true},     {992, "R", false},     {1000, "S", true},     {1360, "S", false},
          {1362, "F", true},    {1365, "F", false},    {1400, "F", true},     {1403, "F", false},
          {1440, "F", true},    {1443, "F", false}};
}

// Into the trigger (the rat wakes), past the intro line, 4 units on.
std::vector<Press> RatIntro() {
  return {{5, "R", true},       {7, "R", false},       {10, "W", true},       {70, "W", false},
          {110, "Space", true}, {112, "Space", false}, {150, "Space", true}, {152, "Space", false},
          {156, "R", true},     {158, "R", false},     {300, "W", true},      {340, "W", false}};
}

// At a landing of the head: a step in and five attacks; then, unless it was the last, a step back
// out of the next slam's reach.
void HitTheHead(std::vector<Press>& p, int land, bool stepBack) {
  p.push_back({land + 1, "W", true});
  p.push_back({land + 25, "W", false});
  for (int i = 0; i < 5; ++i) {
    p.push_back({land + 26 + 10 * i, "F", true});
    p.push_back({land + 28 + 10 * i, "F", false});
  }
  if (!stepBack) return;
  p.push_back({land + 75, "S", true});
  p.push_back({land + 99, "S", false});
}

// The end cutscene over: on over the key into Cage 1 and attack it.
void IntoTheCage(std::vector<Press>& p, int from) {
  for (const Press& e : std::vector<Press>{{from, "R", true},         {from + 2, "R", false},
                                           {from + 5, "W", true},     {from + 145, "W", false},
                                           {from + 147, "F", true},   {from + 150, "F", false},
                                           {from + 185, "F", true},   {from + 188, "F", false}})
    p.push_back(e);
}

void Sort(std::vector<Press>& p) {
  std::stable_sort(p.begin(), p.end(), [](const Press& a, const Press& b) { return a.frame < b.frame; });
}

// The head lands 5 s apart from 7 s in: three windows, each hit.
std::vector<Press> RatFight() {
  std::vector<Press> p = RatIntro();
  for (int land : {421, 721, 1021}) HitTheHead(p, land, true);
  IntoTheCage(p, 1255);
  Sort(p);
  return p;
}

// One hit, then the bear stays in reach: the next slam costs a heart and the one after walking
// into its landing spot the last. On the game-over screen Up selects "Revive", Enter confirms it
// and Enter takes the (first, free) reward; a press leaves the revive screen. The rat resumes
// 2 s later and two more hits beat it.
std::vector<Press> RatFightWithADeath() {
  std::vector<Press> p = RatIntro();
  HitTheHead(p, 421, false);
  for (const Press& e : std::vector<Press>{{940, "W", true},      {966, "W", false},      {1110, "Up", true},
                                           {1112, "Up", false},   {1130, "Enter", true},  {1132, "Enter", false},
                                           {1160, "Enter", true}, {1162, "Enter", false}, {1200, "Space", true},
                                           {1202, "Space", false}})
    p.push_back(e);
  HitTheHead(p, 1411, true);
  HitTheHead(p, 1711, false);
  IntoTheCage(p, 1935);
  Sort(p);
  return p;
}

// The turtle's fight: the bear in the gate garden south of the start trigger, the camera behind it
// facing north, Cage 7 inside the court by its south wall.
void TurtleFightScene(nlohmann::json& j) {
  if (nlohmann::json* p = Root(j, "template", "Player")) {
    (*p)["position"] = {0, 0.9, 50};
    (*p)["rotation"] = {0, 0, 0};
  }
  if (nlohmann::json* rig = Root(j, "template", "Camera Rig")) {
    (*rig)["position"] = {0, 0, 50};
    (*rig)["rotation"] = {0, 0, 0};
  }
  if (nlohmann::json* cage = Child(Root(j, "name", "Cages"), "Cage 7")) {
    (*cage)["position"] = {0, 0, 75};
    (*cage)["rotation"] = {0, 0, 0};
  }
}

// Into the trigger, past the intro line; then an attack in each of the three stuns, and one at
// the cage once the key is taken (10 frames a second).
const std::vector<Press> kTurtleKeys = {
    {5, "W", true}, {30, "W", false}, {70, "Space", true}, {71, "Space", false}, {75, "Space", true},
    {76, "Space", false}, {126, "F", true}, {127, "F", false}, {277, "F", true}, {278, "F", false},
    {449, "F", true}, {450, "F", false}, {541, "F", true}, {542, "F", false}};

// The stick from a frame on, recorded from a fight played by watching the shell: aside from its
// runs at the bear, to it once stunned, away from the falling rocks, then over the key to the cage.
struct Stick {
  int frame;
  double x, y;
};
const std::vector<Stick> kTurtleStick = {
    {80, 0, 0}, {92, -1, 0}, {94, -1, -0.016}, {96, -0.994, -0.106}, {98, -0.957, -0.289},
    {100, -0.809, -0.588}, {102, -0.395, -0.919}, {104, 0, 0}, {110, -0.02, 1}, {114, -0.023, 1},
    {118, -0.861, 0.509}, {120, 0.004, 1}, {122, 0.022, 1}, {124, 0.013, 1}, {126, 0, 0},
    {130, -0.812, -0.583}, {134, 0, 0}, {150, -1, 0.001}, {152, -1, -0.013}, {154, -0.996, -0.093},
    {156, -0.963, -0.27}, {158, -0.797, -0.604}, {160, -0.218, -0.976}, {162, 0, 0}, {177, -1, 0.01},
    {179, -1, 0.001}, {181, -0.999, -0.044}, {183, -0.992, -0.125}, {185, -0.969, -0.245}, {187, 0, 0},
    {202, -1, 0.008}, {204, -1, -0.022}, {206, -0.971, -0.24}, {208, -0.396, -0.918}, {210, 0, 0},
    {225, -0.01, 1}, {229, 0.268, -0.963}, {231, 0.578, -0.816}, {233, 0.543, -0.84}, {235, -0.009, 1},
    {239, -0.005, 1}, {243, -0.983, -0.186}, {245, -0.555, 0.832}, {247, 0.008, 1}, {251, 0.003, 1},
    {255, 0, 1}, {267, -0.001, 1}, {277, 0, 0}, {281, 0.149, -0.989}, {285, 0, 0},
    {301, -1, -0.001}, {303, -1, -0.014}, {305, -0.995, -0.101}, {307, -0.945, -0.326}, {309, -0.561, -0.828},
    {311, 0, 0}, {320, -1, -0.002}, {322, -1, -0.013}, {324, -0.996, -0.094}, {326, -0.954, -0.301},
    {328, -0.645, -0.764}, {330, 0.317, -0.948}, {332, 0, 0}, {338, -1, 0.008}, {340, -1, -0.007},
    {342, -0.996, -0.088}, {344, -0.956, -0.294}, {346, -0.648, -0.761}, {348, 0, 0}, {360, -1, -0.015},
    {362, -1, -0.026}, {364, -0.995, -0.105}, {366, -0.95, -0.311}, {368, -0.628, -0.778}, {370, 0, 0},
    {382, -1, 0}, {384, -1, -0.013}, {386, -0.996, -0.091}, {388, -0.96, -0.28}, {390, -0.711, -0.704},
    {392, 0.187, -0.982}, {394, 0, 0}, {403, -0.013, 1}, {407, -0.011, 1}, {411, -0.008, 1},
    {415, -0.003, 1}, {419, -0.228, 0.974}, {421, 0.492, -0.87}, {423, 0.818, -0.575}, {425, 0.795, -0.607},
    {427, -0.014, 1}, {431, -0.005, 1}, {435, -0.001, 1}, {439, 0.8, 0.6}, {441, -0.011, 1},
    {447, -0.006, 1}, {449, 0, 0}, {493, 0.529, -0.848}, {496, 0.748, 0.664}, {499, -0.59, 0.807},
    {502, -0.785, 0.62}, {505, -0.716, 0.699}, {508, -0.438, 0.899}, {511, -0.057, 0.998}, {514, 0.29, 0.957},
    {517, 0.78, 0.625}, {520, 0.063, -0.998}, {523, -0.217, 0.976}, {526, -0.282, 0.959}, {529, -0.281, 0.96},
    {532, -0.237, 0.971}, {535, -0.173, 0.985}, {538, -0.078, 0.997}, {541, 0, 0}};

// The yeti's fight: the bear and the camera at the arena's mouth facing the yeti, Cage 1 inside the
// arena by its east side.
void YetiFightScene(nlohmann::json& j) {
  for (const char* name : {"Player", "Camera Rig"})
    if (nlohmann::json* o = Root(j, "template", name)) {
      (*o)["position"] = {50, std::string(name) == "Player" ? 0.9 : 0.0, -47};
      (*o)["rotation"] = {0, 180, 0};
    }
  if (nlohmann::json* cage = Child(Root(j, "name", "Cages"), "Cage 1")) {
    (*cage)["position"] = {62, 0, -52};
    (*cage)["rotation"] = {0, 0, 0};
  }
}

// Into the start trigger, past the intro line; attacks in the three stuns and at the cage (10
// frames a second).
const std::vector<Press> kYetiKeys = {
    {3, "W", true}, {18, "W", false}, {30, "Space", true}, {31, "Space", false}, {40, "Space", true},
    {41, "Space", false}, {50, "Space", true}, {51, "Space", false}, {251, "F", true}, {252, "F", false},
    {577, "F", true}, {578, "F", false}, {1017, "F", true}, {1018, "F", false}, {1109, "F", true},
    {1110, "F", false}};

// Recorded like the turtle's: the bear waits west of both waves' lines, runs back and forth
// there while a snowball is thrown, goes in to the yeti in each stun, then takes the key to the
// cage.
const std::vector<Stick> kYetiStick = {
    {55, 1, 0}, {57, 1, 0.005}, {59, 1, 0.022}, {61, 0.999, 0.043}, {63, 0.998, 0.066},
    {65, 0.996, 0.09}, {67, 0.509, 0.861}, {69, 0.353, 0.936}, {71, 0.246, 0.969}, {73, 0.161, 0.987},
    {75, 0.073, 0.997}, {77, -0.089, 0.996}, {81, -0.103, -0.995}, {85, 0.021, -1}, {89, 0.964, 0.267},
    {91, 0.867, 0.498}, {93, 0.776, 0.631}, {95, 0.669, 0.744}, {97, 0.458, 0.889}, {99, -0.977, -0.213},
    {101, -0.953, -0.302}, {103, -0.945, -0.327}, {105, -0.944, -0.329}, {107, -0.948, -0.319}, {109, -0.954, -0.3},
    {111, -0.962, -0.272}, {113, -0.976, -0.219}, {115, 0.993, 0.12}, {117, 0.992, 0.124}, {119, 0.99, 0.139},
    {121, 0.978, 0.211}, {125, 0, 0}, {197, 0.975, 0.222}, {199, 0.974, 0.226}, {201, 0.97, 0.243},
    {203, 0.957, 0.289}, {205, -0.973, -0.23}, {207, -0.969, -0.246}, {209, -0.971, -0.239}, {211, -0.975, -0.223},
    {213, -0.98, -0.2}, {215, -0.985, -0.172}, {217, -0.991, -0.137}, {219, -0.996, -0.084}, {221, 0.991, 0.133},
    {223, 0.993, 0.117}, {225, 0.992, 0.125}, {227, 0.99, 0.143}, {229, 0.986, 0.168}, {231, -0.989, 0.149},
    {233, -0.994, 0.11}, {235, -0.994, 0.108}, {237, -0.993, 0.12}, {239, -0.99, 0.14}, {241, -0.987, 0.163},
    {243, -0.982, 0.19}, {245, -0.976, 0.219}, {247, -0.967, 0.254}, {249, -0.954, 0.298}, {251, 0, 0},
    {255, 1, 0.004}, {257, 1, 0.012}, {259, 0.999, 0.032}, {261, 0.998, 0.058}, {263, 0.996, 0.089},
    {265, 0.234, 0.972}, {267, 0.092, 0.996}, {269, 0.04, 0.999}, {271, 0.013, 1}, {273, -0.001, 1},
    {275, -0.009, 1}, {277, -0.013, 1}, {279, -0.016, 1}, {281, -0.014, 1}, {283, -0.015, 1},
    {285, -0.019, 1}, {289, 0.015, -1}, {293, 0.017, -1}, {297, 0, 0}, {301, -0.015, 1},
    {305, 0, 0}, {341, 1, -0.015}, {343, 1, -0.011}, {345, 1, 0.008}, {347, 0.999, 0.046},
    {349, -0.976, -0.219}, {351, -0.978, -0.207}, {353, -0.982, -0.189}, {355, -0.986, -0.166}, {357, -0.99, -0.139},
    {359, -0.994, -0.106}, {361, -0.998, -0.064}, {363, -1, 0.009}, {365, 0.992, 0.126}, {367, 0.995, 0.1},
    {369, 0.995, 0.103}, {371, 0.993, 0.118}, {373, 0.99, 0.141}, {375, 0, 0}, {451, 0.981, 0.192},
    {453, 0.981, 0.196}, {455, 0.977, 0.214}, {457, 0.965, 0.261}, {459, -0.974, -0.228}, {461, -0.97, -0.242},
    {463, -0.972, -0.234}, {465, -0.976, -0.217}, {467, -0.981, -0.194}, {469, -0.986, -0.166}, {471, -0.991, -0.13},
    {473, -0.997, -0.077}, {475, 0.991, 0.135}, {477, 0.993, 0.117}, {479, 0.992, 0.124}, {481, 0.99, 0.142},
    {483, 0.986, 0.166}, {485, 0, 0}, {489, -0.997, -0.075}, {493, 0, 0}, {497, 0.998, 0.068},
    {501, 0, 0}, {505, -0.997, -0.075}, {509, 0, 0}, {513, 0.998, 0.066}, {517, 0, 0},
    {521, -0.997, -0.075}, {525, 0, 0}, {529, 0.998, 0.068}, {533, 0, 0}, {537, -0.997, -0.076},
    {541, 0, 0}, {545, 0.998, 0.066}, {549, 0, 0}, {553, -0.997, -0.074}, {557, 0, 0},
    {561, -0.983, 0.185}, {563, -0.982, 0.189}, {565, -0.979, 0.204}, {567, -0.974, 0.225}, {569, -0.968, 0.25},
    {571, -0.961, 0.278}, {573, -0.951, 0.31}, {575, -0.936, 0.353}, {577, 0, 0}, {581, 1, 0.004},
    {583, 1, 0.011}, {585, 1, 0.031}, {587, 0.998, 0.058}, {589, 0.996, 0.088}, {591, 0.243, 0.97},
    {593, 0.103, 0.995}, {595, 0.05, 0.999}, {597, 0.024, 1}, {599, 0.009, 1}, {601, 0.001, 1},
    {603, -0.004, 1}, {605, -0.007, 1}, {607, -0.009, 1}, {609, -0.01, 1}, {611, 0.903, 0.429},
    {613, 0.987, 0.162}, {615, 0.999, -0.048}, {617, 0.954, -0.3}, {619, -0.959, -0.284}, {621, -0.97, -0.242},
    {623, -0.978, -0.209}, {625, -0.991, -0.133}, {629, 0, 0}, {701, -0.995, -0.102}, {703, -0.995, -0.097},
    {705, -0.997, -0.078}, {707, 0.992, 0.13}, {709, 0.994, 0.112}, {711, 0.993, 0.118}, {713, 0.991, 0.135},
    {715, 0.987, 0.159}, {717, 0.982, 0.19}, {719, 0.972, 0.236}, {721, -0.98, -0.201}, {723, -0.977, -0.214},
    {725, -0.978, -0.207}, {727, -0.982, -0.189}, {729, -0.986, -0.165}, {731, -0.991, -0.133}, {733, -0.996, -0.087},
    {735, 0.987, 0.159}, {739, 0.991, 0.131}, {743, 0.987, 0.159}, {747, -0.988, -0.157}, {751, -0.986, -0.165},
    {755, 0, 0}, {759, 0.986, 0.164}, {763, 0, 0}, {767, -0.986, -0.166}, {771, 0, 0},
    {775, 0.988, 0.155}, {779, 0, 0}, {783, -0.988, -0.156}, {787, 0, 0}, {791, 0.99, 0.141},
    {795, 0, 0}, {799, -0.989, -0.145}, {803, 0, 0}, {807, 0.991, 0.134}, {811, -0.986, -0.166},
    {813, -0.986, -0.17}, {815, -0.988, -0.157}, {817, -0.991, -0.134}, {819, -0.996, -0.092}, {821, 0.993, 0.122},
    {823, 0.994, 0.108}, {825, 0.993, 0.116}, {827, 0.991, 0.134}, {829, 0.987, 0.159}, {831, 0.982, 0.19},
    {833, 0.973, 0.231}, {835, 0.952, 0.308}, {837, -0.976, -0.217}, {839, -0.972, -0.236}, {841, -0.973, -0.231},
    {843, -0.977, -0.215}, {845, -0.983, -0.181}, {849, 0.967, 0.255}, {853, 0.989, 0.151}, {857, -0.965, -0.262},
    {861, -0.987, -0.163}, {865, 0.953, 0.303}, {869, 0.992, 0.129}, {873, -0.95, -0.313}, {877, -0.988, -0.157},
    {881, 0.928, 0.373}, {885, 0.994, 0.112}, {889, -0.921, -0.389}, {893, -0.99, -0.144}, {897, 0.886, 0.464},
    {901, 0.995, 0.102}, {905, -0.867, -0.498}, {909, -0.992, -0.127}, {913, 0.816, 0.579}, {917, 0.996, 0.092},
    {921, -0.956, -0.293}, {923, -0.961, -0.278}, {925, -0.966, -0.257}, {927, -0.973, -0.231}, {929, -0.981, -0.194},
    {931, -0.992, -0.126}, {933, 0.993, 0.12}, {935, 0.994, 0.113}, {937, 0.992, 0.124}, {939, 0.99, 0.144},
    {941, 0.986, 0.169}, {943, 0.98, 0.2}, {945, 0.971, 0.239}, {947, 0.953, 0.302}, {949, -0.978, -0.209},
    {951, -0.973, -0.23}, {953, -0.974, -0.225}, {955, -0.979, -0.206}, {959, 0, 0}, {999, -0.983, 0.182},
    {1001, -0.982, 0.187}, {1003, -0.979, 0.202}, {1005, -0.975, 0.224}, {1007, -0.968, 0.249}, {1009, -0.961, 0.277},
    {1011, -0.951, 0.309}, {1013, -0.938, 0.348}, {1015, -0.912, 0.411}, {1017, 0, 0}, {1061, 0.912, -0.41},
    {1064, 0.868, 0.497}, {1067, 0.177, 0.984}, {1070, -0.525, 0.851}, {1073, -0.89, 0.456}, {1076, -0.815, -0.579},
    {1079, 0, 0}, {1082, 0.536, -0.844}, {1085, 0.551, -0.835}, {1088, 0.677, -0.736}, {1091, 0.837, -0.548},
    {1094, 0.982, -0.187}, {1097, 0.905, 0.426}, {1100, 0.24, 0.971}, {1103, -0.577, 0.817}, {1106, -0.941, 0.337},
    {1109, 0, 0}};

std::string StickLines(const std::vector<Stick>& sticks) {
  std::string out;
  char line[160];
  for (const Stick& s : sticks) {
    std::snprintf(line, sizeof line, "{\"frame\":%d,\"axis\":\"MoveX\",\"value\":%.3f}\n", s.frame, s.x);
    out += line;
    std::snprintf(line, sizeof line, "{\"frame\":%d,\"axis\":\"MoveY\",\"value\":%.3f}\n", s.frame, s.y);
    out += line;
  }
  return out;
}

struct FightResult {
  nlohmann::json dump;
  nlohmann::json slot;
};

FightResult Play(const TempDir& dir, const std::string& level, const std::vector<Press>& presses, int frames,
                 const std::string& moreInput = "", const std::string& dt = "") {
  dir.Write("input.jsonl", moreInput + InputScript().Route(presses, 0).str());
  const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene " + level + " --frames " +
                          std::to_string(frames) + (dt.empty() ? "" : " --dt " + dt) + " --assets " + dir.str() + "/assets --input " + dir.str() +
                          "/input.jsonl --data-dir " + dir.str() + "/data --dump " + dir.str() + "/dump.json 2>/dev/null";
  const auto r = RunCommand(cmd);
  EXPECT_EQ(r.code, 0) << cmd;
  FightResult run;
  run.dump = nlohmann::json::parse(dir.Read("dump.json"));
  const auto plain = SaveManager::Unscramble(dir.Read("data/data.json"));
  if (plain) run.slot = nlohmann::json::parse(*plain).at("saveA");
  return run;
}

}  // namespace

TEST(BossFightRunTest, TheRatBeatenByTheKeyboardLeavesKey24WhichFreesTheBearOfCage1) {
  TempDir dir;
  CopyLevel(dir, "level_4", RatFightScene);
  const FightResult run = Play(dir, "level_4", RatFight(), 1500);

  EXPECT_EQ(DumpObject(run.dump, "Rat Room/Rat Boss"), nullptr) << "the rat is gone";
  const nlohmann::json* wall = DumpObject(run.dump, "Rat Room/Invisible Wall");
  ASSERT_NE(wall, nullptr);
  EXPECT_FALSE((*wall)["active"].get<bool>()) << "its barrier dropped";
  const nlohmann::json* hearts = DumpComponent(DumpObject(run.dump, "Level Managers"), "HealthManager");
  ASSERT_NE(hearts, nullptr);
  EXPECT_EQ((*hearts)["fields"]["health"].get<int>(), 2) << "never hit: out of reach between the windows";
  const nlohmann::json* cageBox = DumpComponent(DumpObject(run.dump, "Cages/Cage 1"), "BoxCollider");
  ASSERT_NE(cageBox, nullptr);
  EXPECT_FALSE((*cageBox)["enabled"].get<bool>()) << "Cage 1 did not open";

  ASSERT_FALSE(run.slot.is_null()) << "no readable save";
  for (int i = 24; i < 32; ++i) EXPECT_EQ(run.slot.at("savedBears").at(i).get<bool>(), i == 24) << "bear " << i;
}

TEST(BossFightRunTest, ADeathAndARevivalMidFightStillEndInTheRatBeatenAndTheBearFreed) {
  TempDir dir;
  CopyLevel(dir, "level_4", RatFightScene);
  const FightResult run = Play(dir, "level_4", RatFightWithADeath(), 2200);

  EXPECT_EQ(DumpObject(run.dump, "Rat Room/Rat Boss"), nullptr) << "the rat is gone";
  const nlohmann::json* hearts = DumpComponent(DumpObject(run.dump, "Level Managers"), "HealthManager");
  ASSERT_NE(hearts, nullptr);
  EXPECT_FALSE((*hearts)["state"]["isPlayerDead"].get<bool>());
  EXPECT_EQ((*hearts)["fields"]["health"].get<int>(), 3) << "revived with full hearts, not hit again";
  const nlohmann::json* cageBox = DumpComponent(DumpObject(run.dump, "Cages/Cage 1"), "BoxCollider");
  ASSERT_NE(cageBox, nullptr);
  EXPECT_FALSE((*cageBox)["enabled"].get<bool>()) << "Cage 1 did not open";
  ASSERT_FALSE(run.slot.is_null()) << "no readable save";
  EXPECT_TRUE(run.slot.at("savedBears").at(24).get<bool>());
}

TEST(BossFightRunTest, TheGuardianWalkingIntoItsBlocksLeavesKey16WhichFreesTheBearOfCage1) {
  TempDir dir;
  CopyLevel(dir, "level_3", GuardianFightScene);
  const FightResult run = Play(dir, "level_3", GuardianFight(), 1500);

  EXPECT_EQ(DumpObject(run.dump, "Guardian Fight/Guardian Boss"), nullptr) << "the guardian is gone";
  const nlohmann::json* bridge = DumpObject(run.dump, "Guardian Fight/Bridge");
  ASSERT_NE(bridge, nullptr);
  EXPECT_TRUE((*bridge)["active"].get<bool>()) << "the bridge is shown";
  const nlohmann::json* cageBox = DumpComponent(DumpObject(run.dump, "Cages/Cage 1"), "BoxCollider");
  ASSERT_NE(cageBox, nullptr);
  EXPECT_FALSE((*cageBox)["enabled"].get<bool>()) << "Cage 1 did not open";
  ASSERT_FALSE(run.slot.is_null()) << "no readable save";
  for (int i = 16; i < 24; ++i) EXPECT_EQ(run.slot.at("savedBears").at(i).get<bool>(), i == 16) << "bear " << i;
}

TEST(BossFightRunTest, TheTurtleStunnedAndHitThreeTimesLeavesKey6WhichFreesTheBearOfCage7) {
  TempDir dir;
  CopyLevel(dir, "level_1", TurtleFightScene);
  const FightResult run = Play(dir, "level_1", kTurtleKeys, 560, StickLines(kTurtleStick), "0.1");

  EXPECT_EQ(DumpObject(run.dump, "Turtle Arena/Turtle Boss"), nullptr) << "the turtle is gone";
  const nlohmann::json* shell = DumpObject(run.dump, "Turtle Arena/Turtle Shell");
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE((*shell)["active"].get<bool>()) << "the dead shell is shown";
  const nlohmann::json* hearts = DumpComponent(DumpObject(run.dump, "Level Managers"), "HealthManager");
  ASSERT_NE(hearts, nullptr);
  EXPECT_FALSE((*hearts)["state"]["isPlayerDead"].get<bool>());
  const nlohmann::json* cageBox = DumpComponent(DumpObject(run.dump, "Cages/Cage 7"), "BoxCollider");
  ASSERT_NE(cageBox, nullptr);
  EXPECT_FALSE((*cageBox)["enabled"].get<bool>()) << "Cage 7 did not open";
  ASSERT_FALSE(run.slot.is_null()) << "no readable save";
  for (int i = 0; i < 8; ++i) EXPECT_EQ(run.slot.at("savedBears").at(i).get<bool>(), i == 6) << "bear " << i;
}

TEST(BossFightRunTest, TheYetiHitInItsThreeStunsLeavesKey8WhichFreesTheBearOfCage1) {
  TempDir dir;
  CopyLevel(dir, "level_2", YetiFightScene);
  const FightResult run = Play(dir, "level_2", kYetiKeys, 1125, StickLines(kYetiStick), "0.1");

  const nlohmann::json* yeti = DumpObject(run.dump, "Yeti Fight/Yeti Boss");
  ASSERT_NE(yeti, nullptr) << "the yeti stays as scenery";
  EXPECT_EQ(DumpComponent(yeti, "YetiBoss"), nullptr) << "the fight did not end";
  EXPECT_EQ(DumpObject(run.dump, "Yeti Fight/Yeti Protection"), nullptr) << "the shield is gone";
  const nlohmann::json* mouth = DumpComponent(DumpObject(run.dump, "Yeti Fight/Boss Entrance Collider"), "BoxCollider");
  ASSERT_NE(mouth, nullptr);
  EXPECT_FALSE((*mouth)["enabled"].get<bool>()) << "the arena's mouth is open again";
  const nlohmann::json* hearts = DumpComponent(DumpObject(run.dump, "Level Managers"), "HealthManager");
  ASSERT_NE(hearts, nullptr);
  EXPECT_FALSE((*hearts)["state"]["isPlayerDead"].get<bool>());
  const nlohmann::json* cageBox = DumpComponent(DumpObject(run.dump, "Cages/Cage 1"), "BoxCollider");
  ASSERT_NE(cageBox, nullptr);
  EXPECT_FALSE((*cageBox)["enabled"].get<bool>()) << "Cage 1 did not open";
  ASSERT_FALSE(run.slot.is_null()) << "no readable save";
  for (int i = 8; i < 16; ++i) EXPECT_EQ(run.slot.at("savedBears").at(i).get<bool>(), i == 8) << "bear " << i;
}
