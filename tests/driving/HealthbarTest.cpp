// The health bar: the slider follows the health, the fill's colour follows the gradient and its
// length the health's share of the range.
#include <gtest/gtest.h>

#include "driving/Healthbar.h"
#include "driving/Register.h"
#include "platform/TestWorld.h"

namespace kovel::test {
namespace {

// Red when empty, green when full.
constexpr const char* kBar = R"({"objects":[{"name":"Bar","slider":{"min":MIN,"max":200,"value":200},
  "children":[{"name":"Fill","image":{}}],
  "scripts":[{"type":"Healthbar","fields":{"slider":"Bar","fill":"Bar/Fill",
    "gradient":[{"at":0,"colour":[1,0,0]},{"at":1,"colour":[0,1,0]}]}}]}]})";

struct BarCase {
  int minimum;
  int health;         // after setMaxHealth(100)
  float value;        // the slider's value
  float colourAt;     // the gradient position of the fill's colour
};

class HealthbarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(HealthbarTest, ShowsHealthWithinTheRangeAndColoursTheFill) {
  const BarCase& c = GetParam();
  ScriptRegistry reg;
  registerDrivingScripts(reg);
  TestWorld tw(reg);
  std::string scene = kBar;
  scene.replace(scene.find("MIN"), 3, std::to_string(c.minimum));
  ASSERT_TRUE(tw.open("bar", scene));
  Healthbar& bar = *tw.world->find("Bar")->get<Healthbar>();
  Slider& slider = *tw.world->find("Bar")->get<Slider>();
  Image& fill = *tw.world->find("Bar/Fill")->get<Image>();
  const Colour green{0, 1, 0, 1};

  bar.setMaxHealth(100);
  EXPECT_EQ(slider.maximum(), 100);
  EXPECT_EQ(slider.value(), 100);
  EXPECT_EQ(fill.colour(), green);
  EXPECT_EQ(fill.fill(), 1);

  bar.Sethealth(c.health);
  EXPECT_FLOAT_EQ(slider.value(), c.value);
  const Colour want{1 - c.colourAt, c.colourAt, 0, 1};
  EXPECT_NEAR(fill.colour().r, want.r, 1e-5);
  EXPECT_NEAR(fill.colour().g, want.g, 1e-5);
  // The drawn bar's length follows the same share of the range.
  EXPECT_NEAR(fill.fill(), c.colourAt, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Values, HealthbarTest,
                         ::testing::Values(BarCase{0, 60, 60, 0.6f}, BarCase{0, 0, 0, 0},
                                           BarCase{0, -20, 0, 0},    // below the range: empty
                                           BarCase{0, 150, 100, 1},  // above it: full
                                           BarCase{20, 60, 60, 0.5f}));

}  // namespace
}  // namespace kovel::test
