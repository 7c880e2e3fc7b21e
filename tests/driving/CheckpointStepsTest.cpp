// The car's checkpoint steps: what each hides and shows, whether it sounds, and when.
#include <gtest/gtest.h>

#include "StepsFixture.h"
#include "driving/CarRules.h"
#include "driving/CheckpointChains.h"

namespace kovel {
namespace {

using nlohmann::json;

std::string entry(int i) { return "Checkpoints/C" + std::to_string(i); }

// The car's scene, with `extra` objects and a Checkpoints entry for each the lesson table numbers.
json carScene(const json& extra = json::array()) {
  json scene = test::stepsScene("car.json");
  json& list = scene["objects"][0]["scripts"][0]["fields"]["Checkpoints"];
  json& group = scene["objects"][1]["children"];
  for (int i = static_cast<int>(list.size()); i < kCheckpointEntries; ++i) {
    list.push_back(entry(i));
    group.push_back({{"name", "C" + std::to_string(i)}});
  }
  for (const json& o : extra) scene["objects"].push_back(o);
  return scene;
}

TEST(CheckpointSteps, EachStepActsAsItsRowSaysAfterOneZeroWait) {
  test::DrivingWorld w;
  ASSERT_TRUE(w.open(carScene()));
  w.frames(1);
  CarRules& car = *w.at("Car").get<CarRules>();
  w.take();
  // Every step the lesson table gives the car.
  for (const CheckpointStepRow& row : kCheckpointSteps) {
    SCOPED_TRACE(row.step);
    const OpDesc* op = car.type()->op(row.step);
    ASSERT_NE(op, nullptr) << "not registered";
    ASSERT_TRUE(op->sequence);
    op->call(car, {});
    EXPECT_EQ(w.take(), std::vector<std::string>{}) << "acted inside its starter";
    w.frames(1);
    std::vector<std::string> want;
    if (row.playsSound) want.push_back("play Sounds/CheckpSound");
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
  const TagRow rows[] = {
      {"CheckpointL8iii", {"play Sounds/CheckpSound", "hide " + entry(38), "hide " + entry(44)}},
      {"CheckpointL8vi", {"play Sounds/CheckpSound", "hide " + entry(41)}},
      {"CheckpointL7iii", {"hide " + entry(30), "show " + entry(31)}},
      {"Checkpointl101", {"play Sounds/CheckpSound", "hide " + entry(47), "show " + entry(48)}},
      {"CheckpointL101", {}},  // upper-case L: no row of the dispatch
  };
  for (const TagRow& row : rows) {
    SCOPED_TRACE(row.tag);
    test::DrivingWorld w;
    ASSERT_TRUE(w.open(carScene(json::array({{{"name", "Trigger"}, {"tag", row.tag}}}))));
    w.frames(1);
    w.take();
    w.enter("Car", "Trigger");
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
  list.erase(list.begin() + 18, list.end());  // entries 0 to 17
  ASSERT_TRUE(w.open(scene));
  w.frames(1);
  CarRules& car = *w.at("Car").get<CarRules>();
  w.take();
  car.type()->op("checkpointL5ii")->call(car, {});
  w.frames(1);
  auto lines = w.take();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "play Sounds/CheckpSound");
  EXPECT_EQ(lines[1], "hide " + entry(17));
  EXPECT_EQ(lines[2].rfind("error Player1 on Car: gameplay1.Checkpoints[18] is past the end", 0), 0u) << lines[2];
  EXPECT_FALSE(w.at(entry(17)).shown());
  w.frames(5);
  EXPECT_EQ(w.take(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kovel
