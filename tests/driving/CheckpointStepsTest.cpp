// The car's checkpoint steps: what each hides and shows, whether it sounds, and when.
#include <gtest/gtest.h>

#include "StepsFixture.h"
#include "driving/CarRules.h"

namespace kovel {
namespace {

using nlohmann::json;

// Opens a small driving world around the car, starts steps by registered name, by trigger tag or
// by a direct call, and compares the lines the world logged with an expected list. A starter must
// log nothing itself; the step acts when a later frame resumes it. take() empties the log, so it
// is called before a step starts to drop whatever came earlier.
struct StepRow {
  const char* step;
  int hides;
  bool showsNext;
  bool sounds;
};

// One row per step; letter case is part of the name.
const StepRow kSteps[] = {
    {"checkpointL4i", 10, true, true},     {"checkpointL4ii", 11, true, true},
    {"checkpointL4iii", 12, true, true},   {"checkpointL4iv", 13, true, true},
    {"checkpointL4v", 14, true, true},     {"checkpointL4vi", 15, false, true},
    {"checkpointL5i", 16, true, true},     {"checkpointL5ii", 17, true, true},
    {"checkpointL5iii", 18, true, true},   {"checkpointL5iv", 19, true, true},
    {"checkpointL5v", 20, true, true},     {"checkpointL5vi", 21, false, true},
    {"checkpointL6i", 22, true, true},     {"checkpointL6ii", 23, true, true},
    {"checkpointL6iii", 24, true, true},   {"checkpointL6iv", 25, true, true},
    {"checkpointL6v", 26, true, true},     {"checkpointL6vi", 27, false, true},
    {"checkpointL7i", 28, true, true},     {"checkpointL7ii", 29, true, true},
    {"checkpointL7iii", 30, true, false},  {"checkpointL7iv", 31, true, true},
    {"checkpointL7v", 32, true, true},     {"checkpointL7vi", 33, true, true},
    {"checkpointL7vii", 34, true, true},   {"checkpointL7viii", 35, false, true},
    {"checkpointL8i", 36, false, true},    {"checkpointL8ii", 37, false, true},
    {"checkpointL8iii", 38, false, true},  {"checkpointL8iv", 39, false, true},
    {"checkpointL8v", 40, false, true},    {"checkpointL8vi", 41, false, true},
    {"checkpointl8i", 42, false, false},   {"checkpointl8ii", 43, false, false},
    {"checkpointl8iii", 44, false, false}, {"checkpointl8iv", 45, false, false},
    {"checkpointl8v", 46, false, false},   {"checkpointL101", 47, true, true},
    {"checkpointL102", 48, true, true},    {"checkpointL103", 49, true, true},
    {"checkpointL104", 50, true, true},    {"checkpointL105", 51, true, true},
    {"checkpointL106", 52, true, true},    {"checkpointL107", 53, true, true},
    {"checkpointL108", 54, true, true},    {"checkpointL109", 55, true, true},
    {"checkpointL1010", 56, true, true},   {"checkpointL1011", 57, true, true},
    {"checkpointL1012", 58, false, true},
};

std::string entry(int i) { return "Checkpoints/C" + std::to_string(i); }

TEST(CheckpointSteps, EachStepActsAsItsRowSaysAfterOneZeroWait) {
  test::DrivingWorld w;
  ASSERT_TRUE(w.open("car.json", json::array()));
  w.frames(1);
  CarRules& car = *w.at("Car").get<CarRules>();
  w.take();
  // One world serves the whole table, so a line logged a frame too late by one step turns up in
  // the next row's comparison and fails it there.
  for (const StepRow& row : kSteps) {
    SCOPED_TRACE(row.step);
    const OpDesc* op = car.type()->op(row.step);
    // Stops the test here, since the pointer is dereferenced on the next lines.
    ASSERT_NE(op, nullptr) << "not registered";
    ASSERT_TRUE(op->sequence);
    op->call(car, {});
    EXPECT_EQ(w.take(), std::vector<std::string>{}) << "acted inside its starter";
    w.frames(1);
    std::vector<std::string> want;
    // The order is part of the check: sound, hide, show. checkpointL7iii gives "hide
    // Checkpoints/C30", "show Checkpoints/C31" with no sound, while checkpointL4vi gives the sound
    // and "hide Checkpoints/C15" alone.
    if (row.sounds) want.push_back("play Sounds/CheckpSound");
    want.push_back("hide " + entry(row.hides));
    if (row.showsNext) want.push_back("show " + entry(row.hides + 1));
    EXPECT_EQ(w.take(), want);
  }
  EXPECT_EQ(w.errors(), std::vector<std::string>{});
}

// Through the car's trigger dispatch: a tag may start two steps, and the L10 tags differ in
// letter case from their steps.
struct TagRow {
  const char* tag;
  std::vector<std::string> lines;  // in the frame after the entry's
};

TEST(CheckpointSteps, TriggerTagsStartTheirStepsAtTheNextResumption) {
  // The first tag starts two steps, hiding 38 and 44, yet one sound is expected because
  // checkpointl8iii is silent in the table above.
  const TagRow rows[] = {
      {"CheckpointL8iii", {"play Sounds/CheckpSound", "hide " + entry(38), "hide " + entry(44)}},
      {"CheckpointL8vi", {"play Sounds/CheckpSound", "hide " + entry(41)}},
      {"CheckpointL7iii", {"hide " + entry(30), "show " + entry(31)}},
      {"Checkpointl101", {"play Sounds/CheckpSound", "hide " + entry(47), "show " + entry(48)}},
      {"CheckpointL101", {}},  // upper-case L: no row of the dispatch
  };
  // A fresh world for each tag keeps one row's hidden entries and waiting steps out of the next.
  for (const TagRow& row : rows) {
    SCOPED_TRACE(row.tag);
    test::DrivingWorld w;
    ASSERT_TRUE(w.open("car.json", json::array({{{"name", "Trigger"}, {"tag", row.tag}}})));
    w.frames(1);
    w.take();
    w.enter("Car", "Trigger");
    // This frame delivers the entry and starts the steps; their zero wait ends in the following
    // one.
    w.frames(1);
    EXPECT_EQ(w.take(), std::vector<std::string>{}) << "acted inside the trigger report";
    w.frames(1);
    EXPECT_EQ(w.take(), row.lines);
  }
}

TEST(CheckpointSteps, AShortListStopsTheStepWithWhatItDidStanding) {
  test::DrivingWorld w;
  auto scene = test::stepsScene("car.json");
  auto& list = scene["objects"][0]["scripts"][0]["fields"]["Checkpoints"];
  // checkpointL5ii hides 17 and shows 18, so cutting the list at 18 makes the hide succeed and the
  // show fail. The reference edits the scene itself, which has to happen before it is opened.
  list.erase(list.begin() + 18, list.end());  // entries 0 to 17
  ASSERT_TRUE(w.open(scene));
  w.frames(1);
  CarRules& car = *w.at("Car").get<CarRules>();
  w.take();
  car.run(car.checkpointL5ii());
  w.frames(1);
  auto lines = w.take();
  // An assertion, because the three lines are indexed below.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "play Sounds/CheckpSound");
  EXPECT_EQ(lines[1], "hide " + entry(17));
  // rfind from position 0 compared with 0 is a starts-with test, leaving the rest of the message
  // free.
  EXPECT_EQ(lines[2].rfind("error Player1 on Car: gameplay1.Checkpoints[18] is past the end", 0), 0u) << lines[2];
  EXPECT_FALSE(w.at(entry(17)).shown());
  // Further frames show that the stopped step is neither resumed nor reported again.
  w.frames(5);
  EXPECT_EQ(w.take(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kovel
