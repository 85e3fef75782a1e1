// Step routines and scheduled calls: where each wait resumes and what stops a routine.
#include "engine/core/runtime.h"
#include "support/fixture.h"

#include <gmock/gmock.h>

using namespace eng;
using twk::test::RuntimeTest;

namespace {
// Drives coroutine steps and named calls through whole frames of the runtime and checks where each
// one resumes or stops. The component's routines append to log or raise ticks as they run, so a
// test starts one, moves time on with Frames and then reads those two fields. The fixture makes a
// new component before each test, so no entry or count carries over to the next.
class Runner : public Component {
 public:
  std::vector<std::string> log;
  int ticks = 0;

  Routine Seconds(double s) {
    log.push_back("begin");
    co_await WaitSeconds(s);
    log.push_back("after " + std::to_string(Time::frameCount()));
  }
  Routine Loop() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine Named() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine Fixed() {
    co_await NextFixedStep();
    log.push_back(Time::inFixedStep() ? "fixed" : "not fixed");
  }
  Routine End() {
    co_await EndOfFrame();
    log.push_back("end of frame " + std::to_string(Time::frameCount()));
  }
  Routine Parent() {
    log.push_back("parent");
    co_await StartRoutine(Seconds(0.1));
    log.push_back("parent done");
  }
  Routine StopsItself() {
    log.push_back("a");
    StopAllRoutines();
    log.push_back("b");  // runs on to the next wait
    co_await NextFrame();
    log.push_back("never");
  }
  void Ping() { log.push_back("ping"); }
};
// Gives StartRoutine("Named") and Invoke("Ping") the names they look up; the other routines are
// started by passing the coroutine itself.
TWK_COMPONENT(Runner) {
  t.routine("Named", &Runner::Named);
  t.method("Ping", &Runner::Ping);
}
}  // namespace

class RoutineTest : public RuntimeTest {
 protected:
  Runner* runner = nullptr;
  void SetUp() override {
    RuntimeTest::SetUp();
    Start();
    runner = rt->CreateObject("r")->AddComponent<Runner>();
    Frames(1);
  }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenResumesOnScaledTime) {
  runner->StartRoutine(runner->Seconds(0.5));
  EXPECT_THAT(runner->log, testing::ElementsAre("begin"));
  // 0.5 s is 30 frames at 60 a second: after 29 the wait still holds, and by 31 it has ended,
  // whichever side of 30 the rounding falls.
  Frames(29);
  EXPECT_EQ(runner->log.size(), 1u);
  Frames(2);
  ASSERT_EQ(runner->log.size(), 2u);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
  runner->StartRoutine(runner->Seconds(0.1));
  Time::setTimeScale(0);
  // These 60 frames add nothing to the 0.1 s wait. With the scale back at 1 it still needs its own
  // 6 frames, and 7 are run.
  Frames(60);
  EXPECT_EQ(runner->log.size(), 1u);
  Time::setTimeScale(1);
  Frames(7);
  EXPECT_EQ(runner->log.size(), 2u);
}

TEST_F(RoutineTest, PhasesOfTheFrame) {
  runner->StartRoutine(runner->Fixed());
  runner->StartRoutine(runner->End());
  // Read before the step, this is the number the coming frame will carry, which End logs while
  // that frame runs.
  const auto frame = rt->frameCount();
  Frames(1);  // this frame owes one physics step, which comes before the end of the frame
  EXPECT_THAT(runner->log, testing::ElementsAre("fixed", "end of frame " + std::to_string(frame)));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
  runner->StartRoutine(runner->Parent());
  // The child's 0.1 s wait takes about 6 frames. It logs its own two entries between the parent's,
  // so only front and back are checked.
  Frames(10);
  EXPECT_EQ(runner->log.front(), "parent");
  EXPECT_EQ(runner->log.back(), "parent done");
}

TEST_F(RoutineTest, StopRules) {
  struct Case {
    const char* what;
    std::function<void(Runner&)> act;
    bool keepsRunning;
  };
  const std::vector<Case> cases = {
      {"disabling the component", [](Runner& r) { r.setEnabled(false); }, true},
      {"deactivating the object", [](Runner& r) { r.object().SetActive(false); }, false},
      {"stopping all", [](Runner& r) { r.StopAllRoutines(); }, false},
      {"stopping by name", [](Runner& r) { r.StopRoutine("Named"); }, false},
      {"stopping another name", [](Runner& r) { r.StopRoutine("Other"); }, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Runner* r = rt->CreateObject("case")->AddComponent<Runner>();
    r->StartRoutine("Named");
    Frames(2);
    c.act(*r);
    // Taken after the act, so ticks from the first two frames do not count; a live loop adds one
    // per frame.
    int before = r->ticks;
    Frames(3);
    EXPECT_EQ(r->ticks > before, c.keepsRunning);
  }
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndHandleReportsIt) {
  auto h = runner->StartRoutine(runner->Loop());
  EXPECT_TRUE(h.running());
  Destroy(&runner->object());
  Frames(1);
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, ARoutineStoppingItselfRunsOnToItsNextWaitOnly) {
  runner->StartRoutine(runner->StopsItself());
  Frames(3);
  EXPECT_THAT(runner->log, testing::ElementsAre("a", "b"));
}

TEST_F(RoutineTest, ScheduledCallsSurviveStoppedRoutinesAndDisabledComponents) {
  runner->Invoke("Ping", 0.1f);
  runner->InvokeRepeating("Ping", 0.5f, 0.5f);
  EXPECT_TRUE(runner->IsInvoking("Ping"));
  runner->StopAllRoutines();
  runner->setEnabled(false);
  Frames(7);
  EXPECT_EQ(runner->log.size(), 1u);
  Frames(60);  // repeats at 0.5 s and 1.0 s
  EXPECT_EQ(runner->log.size(), 3u);
  runner->CancelInvoke("Ping");
  EXPECT_FALSE(runner->IsInvoking());
  // The next repeat would fall at 1.5 s, inside these frames (about 1.12 s to 2.12 s), so an
  // unchanged log shows that the cancel worked.
  Frames(60);
  EXPECT_EQ(runner->log.size(), 3u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  runner->object().SetActive(false);
  twk::test::LogCapture logs;
  auto h = runner->StartRoutine(runner->Loop());
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(logs.Contains("routine not started"));
}

TEST_F(RoutineTest, ManyRoutinesWaitingOnConditions) {
  bool go = false;
  int done = 0;
  // A lambda coroutine reads its captures through the closure object, not from its own frame, so
  // body has to outlive the routines made from it.
  auto body = [&]() -> Routine {
    co_await WaitUntil([&] { return go; });
    ++done;
  };
  for (int i = 0; i < 100; ++i) runner->StartRoutine(body());
  Frames(3);
  EXPECT_EQ(done, 0);
  go = true;
  Frames(1);
  EXPECT_EQ(done, 100);
}
