// The driving test as a player meets it in the real offscreen window, through SDL events and on
// the real physics: the main menu's entry clicked opens the test's card; START ENGINE clicked,
// the examiner's first direction is heard and captioned; the car driven with the arrow keys
// through the stop sign and at a person on the pavement ends the test, and the marking sheet
// stands with the serious and the dangerous fault counted and the test not passed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "driving/DrivingTest.h"
#include "driving/LevelState.h"
#include "engine/RealGame.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {
namespace {

constexpr unsigned kRouteOne = 1;  // a seed whose route turns right at the first junction
constexpr const char* kPerson = "Levels/Level30/Walker4";  // on the pavement north of the first junction

struct DrivingTestWindow : ::testing::Test {
  test::RealGame g;
  void SetUp() override {
    TestSeed = kRouteOne;
    if (!g.open(640, 360)) GTEST_SKIP() << g.skipReason;
  }
  void TearDown() override {
    TestSeed.reset();
    LevelNO = 0;
  }
  std::string text(const std::string& path) { return g.find(path).get<Text>()->text(); }
};

TEST_F(DrivingTestWindow, FromTheMenuToADirectionAndTheSheet) {
  g.click("Canvas/Main/Buttons/DrivingTest");
  for (int i = 0; i < 300 && !g.game->world().find("Examiner"); ++i) g.frames(1);
  ASSERT_NE(g.game->world().find("Examiner"), nullptr) << "the entry opened no driving test";
  ASSERT_EQ(LevelNO, kDrivingTestLevel);
  EXPECT_EQ(g.find("Examiner").get<DrivingTest>()->chosen(), 1);
  const std::string engine = g.engineButton(5);
  ASSERT_FALSE(engine.empty());
  EXPECT_TRUE(g.find("Panels/EngineLayer/Instruction31").shown()) << "the test's card stands over the start";
  EXPECT_EQ(text("Panels/EngineLayer/Instruction31/Title"), "DRIVING TEST");

  const std::size_t from = g.trace.size();
  g.click(engine);
  g.frames(10);
  EXPECT_TRUE(g.traced(from, "play Sounds/TestRight")) << "no direction heard at the start";
  EXPECT_TRUE(g.traced(from, "text Captions/Voice/Text Take the next road on the right."));
  EXPECT_TRUE(g.find("Captions/Voice").shown());

  // Up held from the start, through the stop sign without stopping, then at the person walking
  // the pavement beyond the junction: the arrows steer towards them.
  Object& car = g.find("PlayerCar");
  test::RealGame::hold(SDLK_UP, true);
  SDL_Keycode held = 0;
  auto steer = [&](SDL_Keycode k) {
    if (k == held) return;
    if (held) test::RealGame::hold(held, false);
    if (k) test::RealGame::hold(k, true);
    held = k;
  };
  bool ended = false;
  for (int i = 0; i < 40 * 60 && !ended; ++i) {
    const Vec3 p = car.position(), f = car.rotation() * Vec3(0, 0, 1);
    const Vec3 to = g.find(kPerson).position() - p;
    // Keep to the lane to the junction, then head for the person.
    const float aim = p.z < 4 ? (-64.0f - p.x) * 0.3f - f.x : f.z * to.x - f.x * to.z;
    steer(p.z < -8 && std::abs(aim) < 0.05f ? 0 : aim > 0.3f ? SDLK_RIGHT : aim < -0.3f ? SDLK_LEFT : 0);
    g.frames(1);
    ended = g.find("TestScreen/Sheet").shown();
  }
  steer(0);
  test::RealGame::hold(SDLK_UP, false);
  ASSERT_TRUE(ended) << "the sheet never came; the car is at " << car.position().x << ", " << car.position().z;
  EXPECT_TRUE(g.traced(from, "fault stop-early"));
  EXPECT_TRUE(g.traced(from, "fault pedestrian"));
  EXPECT_TRUE(g.traced(from, "fault speeding-serious")) << "full throttle through the town's limit";
  EXPECT_EQ(text("TestScreen/Sheet/Result"), "NOT PASSED");
  EXPECT_EQ(text("TestScreen/Sheet/Serious"), "Serious faults: 2");
  EXPECT_EQ(text("TestScreen/Sheet/Dangerous"), "Dangerous faults: 1");
  EXPECT_FALSE(g.find("EndScreen/Failpanel").shown()) << "the sheet stands in the failure panel's place";

  // The report, from the sheet's button, names each fault with its class.
  g.click("TestScreen/Sheet/Report");
  ASSERT_TRUE(g.find("ReportScreen/ReportCard").shown());
  std::string said;
  for (int page = 0; page < 2; ++page) {
    for (int i = 0; i < 4; ++i) said += text("ReportScreen/ReportCard/Said" + std::to_string(i)) + "\n";
    if (g.find("ReportScreen/ReportCard/More").shown()) g.click("ReportScreen/ReportCard/More");
  }
  EXPECT_NE(said.find("Dangerous fault: Hit a person on foot"), std::string::npos) << said;
  EXPECT_NE(said.find("Serious fault: Left the stop zone"), std::string::npos) << said;
}

// A pass (the finish reached with no fault) gives the certificate: the player's name, the date and
// the result, kept as a picture in the data folder by its Save, the path said on the card.
TEST(DrivingTestCertificate, APassIsKeptAsAPictureInTheDataFolder) {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / ("kovel-certificate-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  const char* was = std::getenv("XDG_DATA_HOME");
  const std::string before = was ? was : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  TestSeed = kRouteOne;
  {
    test::RealGame g;
    if (!g.open(640, 360)) GTEST_SKIP() << g.skipReason;
    g.game->world().settings().setString("name", "Ada");
    g.click("Canvas/Main/Buttons/DrivingTest");
    for (int i = 0; i < 300 && !g.game->world().find("Examiner"); ++i) g.frames(1);
    const std::string engine = g.engineButton(5);
    ASSERT_FALSE(engine.empty());
    g.click(engine);
    // The drive itself is the headless routes' test; here the finish is reached at once.
    g.call("PlayerCar", "Player1", "completeL1");
    for (int i = 0; i < 12 * 60 && !g.find("TestScreen/Sheet").shown(); ++i) g.frames(1);
    ASSERT_TRUE(g.find("TestScreen/Sheet").shown());
    EXPECT_EQ(g.find("TestScreen/Sheet/Result").get<Text>()->text(), "PASSED");
    ASSERT_TRUE(g.find("TestScreen/Sheet/Certificate").shown()) << "a pass offers its certificate";
    g.click("TestScreen/Sheet/Certificate");
    ASSERT_TRUE(g.find("TestScreen/Certificate").shown());
    auto text = [&](const std::string& f) { return g.find("TestScreen/Certificate/" + f).get<Text>()->text(); };
    EXPECT_EQ(text("Name"), "Ada");
    EXPECT_EQ(text("Result"), "Driving test passed with 0 driving faults.");
    EXPECT_EQ(text("Date").size(), 10u) << text("Date");
    const std::size_t from = g.trace.size();
    g.click("TestScreen/Certificate/Save");
    g.frames(2);
    EXPECT_TRUE(g.traced(from, "picture certificate-"));
    const std::string saved = text("Saved");
    ASSERT_EQ(saved.rfind("Saved to ", 0), 0u) << saved;
    const fs::path picture = saved.substr(9);
    EXPECT_EQ(picture.parent_path().parent_path().parent_path(), home) << picture;
    std::ifstream png(picture, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << picture << " is no picture";
    g.click("TestScreen/Certificate/Close");
    EXPECT_FALSE(g.find("TestScreen/Certificate").shown());
  }
  TestSeed.reset();
  LevelNO = 0;
  if (was) setenv("XDG_DATA_HOME", before.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  fs::remove_all(home);
}

}  // namespace
}  // namespace kovel
