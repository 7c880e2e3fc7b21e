// Timed sequences: started inside the caller, waits in game time, ended with their script.
#include <gtest/gtest.h>

#include "platform/TestWorld.h"

namespace kovel {
namespace {

// Records each step of its sequence with the frame it ran in.
class Stepper : public Script {
 public:
  static constexpr const char* kTypeName = "Stepper";
  std::vector<std::string> log;
  double seconds = 1.0;
  Sequence Steps() {
    log.push_back("begin@" + std::to_string(world().frameNumber()));
    co_await wait(seconds);
    log.push_back("after@" + std::to_string(world().frameNumber()));
  }
  void Go() { run(Steps()); }
};

struct SequenceFixture : ::testing::Test {
  ScriptRegistry reg;
  std::unique_ptr<test::TestWorld> tw;
  Stepper* stepper = nullptr;
  void SetUp() override {
    reg.add<Stepper>("Stepper").op("Go", &Stepper::Go);
    tw = std::make_unique<test::TestWorld>(reg);
    ASSERT_TRUE(tw->open("s", R"({"objects":[{"name":"A","scripts":[{"type":"Stepper"}]}]})"));
    stepper = tw->world->find("A")->get<Stepper>();
    tw->frames(1);  // start-up
  }
};

TEST_F(SequenceFixture, RunsAtOnceUpToTheFirstWait) {
  stepper->Go();
  ASSERT_EQ(stepper->log.size(), 1u);
  EXPECT_EQ(stepper->log[0], "begin@1");
}

TEST_F(SequenceFixture, WaitResumesJustAcrossItsDeadlineAndNotBefore) {
  // Frames of exactly 0.25 s: the 1 s wait started at game time t ends at t + 1.
  stepper->Go();
  tw->frames(3, 0.25);
  EXPECT_EQ(stepper->log.size(), 1u) << "resumed before its deadline";
  tw->world->frame(secondsToTicks(0.25) - 1);  // one tick short
  EXPECT_EQ(stepper->log.size(), 1u);
  tw->world->frame(1);  // exactly on the deadline
  ASSERT_EQ(stepper->log.size(), 2u);
}

TEST_F(SequenceFixture, ZeroWaitGoesOnInALaterFrame) {
  stepper->seconds = 0;
  stepper->Go();
  EXPECT_EQ(stepper->log.size(), 1u);
  tw->frames(1);
  ASSERT_EQ(stepper->log.size(), 2u);
  EXPECT_EQ(stepper->log[1], "after@2");
}

TEST_F(SequenceFixture, TimeScaleZeroHoldsEveryWait) {
  stepper->Go();
  tw->world->setTimeScale(0);
  tw->frames(600);
  EXPECT_EQ(stepper->log.size(), 1u);
  tw->world->setTimeScale(1);
  tw->frames(61);
  EXPECT_EQ(stepper->log.size(), 2u);
}

TEST_F(SequenceFixture, HidingTheObjectEndsTheRunForGood) {
  stepper->Go();
  tw->world->find("A")->hide();
  tw->frames(120);
  tw->world->find("A")->show();
  tw->frames(120);
  EXPECT_EQ(stepper->log.size(), 1u);
  EXPECT_EQ(tw->world->scheduler().liveRuns(), 0u);
}

TEST_F(SequenceFixture, EveryStartIsAnIndependentRun) {
  stepper->Go();
  tw->frames(30);
  stepper->Go();
  tw->frames(31);
  EXPECT_EQ(stepper->log.size(), 3u);  // first run ended, second still waiting
  tw->frames(30);
  EXPECT_EQ(stepper->log.size(), 4u);
}

}  // namespace
}  // namespace kovel

namespace kovel {
namespace {

class Faulty : public Script {
 public:
  static constexpr const char* kTypeName = "Faulty";
  Ref<Object> missing;
  int steps = 0;
  Sequence Broken() {
    ++steps;
    co_await wait(0.5);
    ++steps;
    missing->hide();  // ends the run here
    ++steps;
  }
};

TEST_F(SequenceFixture, ARunStartedOnAnotherScriptDiesWithThatScript) {
  reg.add<Faulty>("Faulty");
  ASSERT_TRUE(tw->open("t", R"({"objects":[{"name":"Owner","scripts":[{"type":"Stepper"}]},
                                           {"name":"Other","scripts":[{"type":"Stepper"}]}]})"));
  auto* owner = tw->world->find("Owner")->get<Stepper>();
  auto* other = tw->world->find("Other")->get<Stepper>();
  tw->frames(1);
  other->run(owner->Steps());  // defined by Owner, run by Other
  tw->world->find("Other")->hide();
  tw->frames(120);
  EXPECT_EQ(owner->log.size(), 1u);
  EXPECT_EQ(tw->world->scheduler().liveRuns(), 0u);
}

TEST_F(SequenceFixture, AFaultEndsTheRunWithOneErrorLineAndItIsNeverResumed) {
  reg.add<Faulty>("Faulty").field("missing", &Faulty::missing);
  ASSERT_TRUE(tw->open("t", R"({"objects":[{"name":"F","scripts":[{"type":"Faulty"}]}]})"));
  auto* f = tw->world->find("F")->get<Faulty>();
  tw->frames(1);
  f->run(f->Broken());
  tw->frames(120);
  EXPECT_EQ(f->steps, 2);
  EXPECT_EQ(tw->world->scheduler().liveRuns(), 0u);
  EXPECT_TRUE(tw->saw("error Faulty on F: Faulty.missing is left empty in the scene; the step stopped there"));
}

TEST_F(SequenceFixture, StopAllEndsEveryRunAndNoneIsResumed) {
  stepper->Go();
  stepper->Go();
  stepper->stopAllSequences();
  tw->frames(120);
  EXPECT_EQ(stepper->log.size(), 2u);  // the two begins, no ends
  EXPECT_EQ(tw->world->scheduler().liveRuns(), 0u);
}

}  // namespace
}  // namespace kovel

namespace kovel {
namespace {

TEST_F(SequenceFixture, LongAndShortWaitsAllEndJustAcrossTheirDeadlines) {
  // Near waits and ones far beyond a few seconds take different paths through the scheduler.
  for (double seconds : {0.5, 4.19, 4.3, 10.0, 100.0}) {
    stepper->log.clear();
    stepper->seconds = seconds;
    Ticks begin = tw->world->gameTime();
    stepper->Go();
    Ticks deadline = begin + secondsToTicks(seconds);
    // Big frames up to just before the deadline, then one tick short, then across it.
    while (tw->world->gameTime() + secondsToTicks(0.25) < deadline - 1) tw->world->frame(secondsToTicks(0.25));
    tw->world->frame(deadline - 1 - tw->world->gameTime());
    EXPECT_EQ(stepper->log.size(), 1u) << seconds << " s: resumed a tick early";
    tw->world->frame(1);
    EXPECT_EQ(stepper->log.size(), 2u) << seconds << " s: not resumed at its deadline";
  }
}

TEST_F(SequenceFixture, RunsDueInOneFrameResumeEarliestDeadlineFirstThenOldestFirst) {
  std::vector<int> order;
  struct Local {
    static Sequence Mark(std::vector<int>* out, int id, double s) {
      co_await wait(s);
      out->push_back(id);
    }
  };
  stepper->run(Local::Mark(&order, 1, 0.5));
  stepper->run(Local::Mark(&order, 2, 0.2));
  stepper->run(Local::Mark(&order, 3, 0.5));
  tw->world->frame(secondsToTicks(1.0));
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

}  // namespace
}  // namespace kovel
