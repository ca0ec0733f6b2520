// Routines: the first step runs at once; waits resume at their moments; a routine stops
// when its component is destroyed or when stopped, even from inside itself.
#include <gtest/gtest.h>

#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"

namespace hx::test {
namespace {

// Runs coroutine routines on a component and checks, from a journal of step names and frame
// numbers, when each step ran. Every routine writes to steps as it goes, so a test starts one,
// drives engine.Frame with a fixed time step and compares the whole list. Frame numbers come from
// Time::FrameCount, which reads 0 before a new engine's first frame. Tests that check cleanup also
// ask RoutineRunner how many routines are left, or whether a given handle still runs.
class Runner : public Component {
  HX_TYPE(Runner, Component)

 public:
  std::vector<std::string> steps;
  RoutineHandle self;

  Routine Seconds(float s) {
    steps.push_back("begin@" + std::to_string(Time::FrameCount()));
    co_await WaitForSeconds(s);
    steps.push_back("after@" + std::to_string(Time::FrameCount()));
  }
  Routine Frames() {
    for (int i = 0; i < 3; ++i) {
      steps.push_back("frame@" + std::to_string(Time::FrameCount()));
      co_await NextFrame();
    }
  }
  Routine EndOf() {
    co_await EndOfFrame();
    steps.push_back("end@" + std::to_string(Time::FrameCount()));
  }
  Routine StopsItself() {
    steps.push_back("one");
    co_await NextFrame();
    // self has to hold this routine's handle by now; the caller stores it after StartRoutine
    // returns, which happens at the wait above.
    StopRoutine(self);
    steps.push_back("two");  // the current step finishes; nothing after the next wait
    co_await NextFrame();
    steps.push_back("three");
  }
  Routine Forever() {
    for (;;) {
      steps.push_back("tick");
      co_await NextFrame();
    }
  }
};

Runner* MakeRunner(Engine& e) { return e.scene().CreateObject("r")->AddComponent<Runner>(); }

struct WaitCase {
  float seconds;
  int framesToRun;
  std::vector<std::string> expected;
};

class SecondsTable : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SecondsTable, ResumesOnTheRightFrame) {
  Engine engine;
  Runner* r = MakeRunner(engine);
  r->StartRoutine(r->Seconds(GetParam().seconds));
  for (int i = 0; i < GetParam().framesToRun; ++i) engine.Frame(0.1f);
  EXPECT_EQ(r->steps, GetParam().expected);
}

// With frames of 0.1 s, a wait of 0.25 s is still pending at 0.2 and resumes in frame 3, at 0.3. A
// wait of zero still gives up the current step and resumes in frame 1.
INSTANTIATE_TEST_SUITE_P(Waits, SecondsTable,
                         ::testing::Values(WaitCase{0.0f, 1, {"begin@0", "after@1"}}, WaitCase{0.25f, 2, {"begin@0"}},
                                           WaitCase{0.25f, 3, {"begin@0", "after@3"}},
                                           WaitCase{0.1f, 1, {"begin@0", "after@1"}}));

TEST(Routines, FirstStepRunsInsideStart) {
  Engine engine;
  Runner* r = MakeRunner(engine);
  r->StartRoutine(r->Frames());
  EXPECT_EQ(r->steps, (std::vector<std::string>{"frame@0"}));
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"frame@0", "frame@1", "frame@2"}));
  // The third wait resumes in frame 3, where the loop ends without another entry, so the finished
  // routine must have left the runner by frame 5.
  EXPECT_EQ(RoutineRunner::Get().Count(), 0u);
}

TEST(Routines, EndOfFrameResumesAfterUpdateInTheSameFrame) {
  Engine engine;
  Runner* r = MakeRunner(engine);
  r->StartRoutine(r->EndOf());
  // The wait comes before the first entry, so starting the routine records nothing.
  EXPECT_TRUE(r->steps.empty());
  engine.Frame(0.02f);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"end@1"}));
}

TEST(Routines, StopFromInsideFinishesTheStepOnly) {
  Engine engine;
  Runner* r = MakeRunner(engine);
  r->self = r->StartRoutine(r->StopsItself());
  for (int i = 0; i < 4; ++i) engine.Frame(0.02f);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"one", "two"}));
}

TEST(Routines, StopWhenTheComponentIsDestroyed) {
  Engine engine;
  Runner* r = MakeRunner(engine);
  r->StartRoutine(r->Forever());
  engine.Frame(0.02f);
  EXPECT_EQ(RoutineRunner::Get().Count(), 1u);
  Destroy(&r->gameObject());
  engine.Frame(0.02f);
  EXPECT_EQ(RoutineRunner::Get().Count(), 0u);
  engine.Frame(0.02f);  // would touch freed memory under the sanitizer if it still ran
}

TEST(Routines, StopAllAndStopOne) {
  Engine engine;
  Runner* r = MakeRunner(engine);
  // Both handles come from the same method on the same component, so stopping one must go by
  // handle, not by routine name or owner.
  RoutineHandle a = r->StartRoutine(r->Forever());
  RoutineHandle b = r->StartRoutine(r->Forever());
  r->StopRoutine(a);
  EXPECT_FALSE(RoutineRunner::Get().IsRunning(a));
  EXPECT_TRUE(RoutineRunner::Get().IsRunning(b));
  r->StopAllRoutines();
  EXPECT_FALSE(RoutineRunner::Get().IsRunning(b));
}

}  // namespace
}  // namespace hx::test
