// The tumblewick executable, headless, as a black box.
#include "engine/core/input_script.h"
#include "support/fixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using twk::test::RunCommand;
using twk::test::TempDir;

namespace {
// Runs the executable as a child process on a small project written to temporary folders, then
// checks its exit code, its messages and the files it leaves. Run only builds the command line;
// RunCommand executes it, and dumps and traces come back through the out folder. The last test
// starts no process: it hands text straight to the InputScript parser and checks the events or the
// error message.
std::string Exe() { return TWK_TUMBLEWICK_EXE; }

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.Write("project.json", R"({"scenes": ["save_select", "walk"]})");
    assets.Write("scenes/save_select.json", R"({"objects": []})");
    assets.Write("scenes/walk.json", R"({"objects": [
      {"name": "Root", "tag": "Respawn", "position": [1, 2, 3], "children": [{"name": "Leaf", "position": [0, 1, 0]}]}
    ]})");
    // Not listed in project.json, yet --scene finds it by name: the error expected below is about
    // its component, not about an unknown scene.
    assets.Write("scenes/broken.json", R"({"objects": [{"name": "X", "components": [{"type": "NoSuchThing"}]}]})");
  }
  // Error output is folded into stdout, so usage and error text can be searched for in r.out
  // whichever stream it was written to.
  std::string Run(const std::string& args) {
    return Exe() + " --headless --assets " + assets.str() + " --data-dir " + data.str() + " " + args + " 2>&1";
  }
  TempDir assets, data, out;
};
}  // namespace

TEST_F(RunnerTest, DumpListsTheScenesObjects) {
  auto dump = out.str() + "/dump.json";
  auto r = RunCommand(Run("--scene walk --frames 120 --dump " + dump));
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = nlohmann::json::parse(out.Read("dump.json"));
  EXPECT_EQ(j["scene"], "walk");
  // This counts the frames done, while the trace below numbers its frames from 0. 120 frames at
  // the default 1/60 s step give the 2.0 s checked next.
  EXPECT_EQ(j["frame"], 120);
  EXPECT_NEAR(j["time"].get<double>(), 2.0, 1e-6);
  ASSERT_EQ(j["objects"].size(), 2u);
  EXPECT_EQ(j["objects"][1]["path"], "Root/Leaf");
  // Positions are written in world space: Leaf's own y of 1 on top of Root's 2 gives 3.
  EXPECT_EQ(j["objects"][1]["position"][1], 3.0);
  EXPECT_EQ(j["objects"][0]["tag"], "Respawn");
}

TEST_F(RunnerTest, TraceWritesARowPerFrameAndObject) {
  // Missing names no object in the scene; it gets no rows and the run still exits with 0. Three
  // frames of two objects make six rows, each with the time at the end of its frame.
  auto r = RunCommand(Run("--scene walk --frames 3 --trace " + out.str() + "/t.csv --trace-objects Root,Root/Leaf,Missing"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(out.Read("t.csv"),
            "frame,time,path,x,y,z\n"
            "0,0.016667,Root,1.000000,2.000000,3.000000\n"
            "0,0.016667,Root/Leaf,1.000000,3.000000,3.000000\n"
            "1,0.033333,Root,1.000000,2.000000,3.000000\n"
            "1,0.033333,Root/Leaf,1.000000,3.000000,3.000000\n"
            "2,0.050000,Root,1.000000,2.000000,3.000000\n"
            "2,0.050000,Root/Leaf,1.000000,3.000000,3.000000\n");
}

TEST_F(RunnerTest, ErrorsAndExitCodes) {
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  out.Write("bad.jsonl", "{\"frame\": 1, \"button\": \"Jump\"}\n");
  // Code 2 stands for a command line that cannot be used, code 1 for a scene or input file that
  // fails to load.
  const std::vector<Case> cases = {
      {"--bogus", 2, "usage: tumblewick"},
      {"--frames", 2, "--frames needs a number"},
      {"--dt 0", 2, "--dt must be above 0"},
      {"--trace x.csv", 2, "--trace needs --trace-objects"},
      {"--scene nowhere --frames 1", 1, "unknown scene 'nowhere'"},
      {"--scene broken --frames 1", 1, "unknown component type 'NoSuchThing'"},
      {"--scene walk --input " + out.str() + "/bad.jsonl", 1, "line 1: \"down\" must be true or false"},
      {"--scene walk --input " + out.str() + "/none.jsonl", 1, "cannot read input file"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = RunCommand(Run(c.args));
    EXPECT_EQ(r.code, c.code);
    EXPECT_THAT(r.out, testing::HasSubstr(c.says));
  }
}

TEST_F(RunnerTest, StartsOnTheTitleSceneAndIsDeterministic) {
  auto a = RunCommand(Run("--frames 5 --seed 3 --dump " + out.str() + "/a.json"));
  auto b = RunCommand(Run("--frames 5 --seed 3 --dump " + out.str() + "/b.json"));
  ASSERT_EQ(a.code, 0) << a.out;
  ASSERT_EQ(b.code, 0) << b.out;
  // The dumps are compared as whole texts, so a value that differs between runs, such as a clock
  // reading, would fail here.
  EXPECT_EQ(out.Read("a.json"), out.Read("b.json"));
  EXPECT_EQ(nlohmann::json::parse(out.Read("a.json"))["scene"], "save_select");
}

TEST_F(RunnerTest, AQuitEventEndsTheRunEarly) {
  out.Write("quit.jsonl", "{\"frame\": 9, \"app\": \"quit\"}\n");
  auto r = RunCommand(Run("--scene walk --frames 100 --input " + out.str() + "/quit.jsonl --dump " + out.str() + "/d.json"));
  ASSERT_EQ(r.code, 0) << r.out;
  // Frames count from 0 and the one with the quit event is still completed, so frames 0 to 9 make
  // 10.
  EXPECT_EQ(nlohmann::json::parse(out.Read("d.json"))["frame"], 10);
}

TEST(InputScriptTest, ParsesEveryKindAndKeepsFileOrderWithinAFrame) {
  eng::InputScript s;
  std::string err;
  ASSERT_TRUE(s.Parse("{\"frame\":30,\"button\":\"Jump\",\"down\":true}\r\n"
                      "// a comment line\n"
                      "{\"frame\":0,\"axis\":\"MoveY\",\"value\":1}\n"
                      "{\"frame\":10,\"pointer\":\"down\",\"x\":100,\"y\":200}\n"
                      "{\"frame\":10,\"pointer\":\"drag\",\"x\":110,\"y\":200}\n"
                      "{\"frame\":50,\"app\":\"background\"}\n"
                      "{\"frame\":5,\"key\":\"Escape\",\"down\":true}\n"
                      "{\"frame\":6,\"tilt\":-0.5}\n",
                      err))
      << err;
  auto ten = s.EventsAt(10);
  ASSERT_EQ(ten.size(), 2u);
  EXPECT_EQ(ten[0].name, "down");
  EXPECT_EQ(ten[1].name, "drag");
  EXPECT_FLOAT_EQ(ten[1].x, 110);
  EXPECT_EQ(s.EventsAt(0).at(0).kind, eng::InputEvent::Kind::Axis);
  EXPECT_EQ(s.EventsAt(5).at(0).kind, eng::InputEvent::Kind::Key);
  EXPECT_FLOAT_EQ(s.EventsAt(6).at(0).value, -0.5f);
  // The highest frame number, not that of the last line: the entry for 50 comes before those for 5
  // and 6.
  EXPECT_EQ(s.lastFrame(), 50);

  const std::vector<std::pair<std::string, std::string>> bad = {
      {"{\"frame\":-1,\"button\":\"Jump\",\"down\":true}", "line 1: \"frame\""},
      {"{\"button\":\"Jump\",\"down\":true}", "\"frame\""},
      {"\n{\"frame\":1,\"pointer\":\"hover\"}", "line 2: \"pointer\""},
      {"{\"frame\":1,\"app\":\"sleep\"}", "\"app\""},
      {"{\"frame\":1}", "expected one of"},
      {"[1]", "expected an object"},
      {"{nope", "not valid JSON"},
  };
  for (auto& [text, says] : bad) {
    eng::InputScript t;
    EXPECT_FALSE(t.Parse(text, err)) << text;
    EXPECT_THAT(err, testing::HasSubstr(says));
    EXPECT_TRUE(t.empty());
  }
}
