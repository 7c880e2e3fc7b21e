// The rear-view mirror in the real window: a player starts a lesson and drives off with the
// keyboard; a car-sized block standing behind the car on its left shows in the mirror on the
// left, as a mirror shows it (a camera turned round would put it on the right), and nowhere
// else on screen. Turned off with the settings' button, clicked as a player clicks it, the
// mirror and the block are gone, and stay gone when the game starts again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "RealGame.h"
#include "driving/LevelState.h"
#include "platform/MirrorSetting.h"
#include "platform/Rendering.h"

namespace kovel {
namespace {

struct Seen {
  int left = 0, right = 0, outside = 0;  // marker pixels in each half of the mirror, and off it
};

struct RearMirrorWindow : ::testing::Test {
  test::RealGame g;
  Object* marker = nullptr;

  // The settings are kept in a file, for a second start to read.
  const std::string store = "/tmp/kovel-" + std::to_string(getpid()) + "-RearMirrorWindow.db";

  void SetUp() override {
    std::filesystem::remove(store);
    const bool opened = g.open(640, 360, store);
    if (!g.game) GTEST_SKIP() << g.skipReason;
    ASSERT_TRUE(opened);
  }

  // Lesson 1 from START ENGINE (Enter), then the car driven off for a second with Up held.
  void driveOff() {
    const std::string engine = g.engineButton(20);
    ASSERT_FALSE(engine.empty()) << "no START ENGINE in 20 s";
    g.key(SDLK_RETURN);
    ASSERT_TRUE(g.traced(0, " press " + engine)) << "Enter did not start the engine";
    test::RealGame::hold(SDLK_UP, true);
    g.frames(60);
    test::RealGame::hold(SDLK_UP, false);
    g.frames(5);
  }

  // A magenta block the size of a car, `behind` metres behind the player's car and 2.5 m to its
  // left (the car faces its +Z, its right is +X): far enough back that the driving camera, which
  // follows the car looking ahead, has it behind itself.
  void placeMarker(float behind) {
    Object& car = g.find("PlayerCar");
    if (!marker) {
      auto block = std::make_unique<Object>(g.game->world(), "MirrorMarker");
      auto mesh = std::make_unique<MeshRenderer>();
      mesh->shape = ShapeKind::Box;
      mesh->size = Vec3(1.8f, 1.5f, 4.0f);
      mesh->material.colour = {1, 0, 1, 1};
      mesh->material.unlit = true;
      mesh->castsShadow = false;
      block->addComponent(std::move(mesh));
      Object* root = nullptr;
      g.game->world().forEachRoot([&](Object& r) {
        if (!root && r.parent() == nullptr && &r != &car) root = &r;
      });
      ASSERT_NE(root, nullptr);
      marker = &root->addChild(std::move(block));
    }
    marker->setPosition(car.position() + car.rotation() * Vec3(-2.5f, 0.75f, -behind));
    marker->setRotation(car.rotation());
  }

  void TearDown() override {
    g.game.reset();
    std::filesystem::remove(store);
  }

  Seen look() {
    g.frames(2);  // the mirror's picture is drawn every second frame
    g.game->captureNextFrame();
    g.frames(1);
    const auto& px = g.game->captured();
    const float s = g.game->screen().canvas().scale;
    const Rect m = g.game->mirrorFrame();
    // The mirror in window pixels, y down as the captured rows are.
    const float x0 = m.x * s, x1 = (m.x + m.w) * s, y0 = g.h - (m.y + m.h) * s, y1 = g.h - m.y * s;
    Seen seen;
    for (int y = 0; y < g.game->height(); ++y)
      for (int x = 0; x < g.game->width(); ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * g.game->width() + x) * 4;
        if (!(px[i] > 180 && px[i + 1] < 90 && px[i + 2] > 180)) continue;
        const bool in = m.w > 0 && x >= x0 && x < x1 && y >= y0 && y < y1;
        if (!in) ++seen.outside;
        else if (x < (x0 + x1) / 2) ++seen.left;
        else ++seen.right;
      }
    return seen;
  }
};

TEST_F(RearMirrorWindow, ShowsWhatIsBehindReversedAndTheSettingHidesIt) {
  g.reopen(scenes::kGameplay, 0);
  driveOff();
  placeMarker(14);
  const Seen on = look();
  const Rect frame = g.game->mirrorFrame();
  ASSERT_GT(frame.w, 0) << "no mirror while driving";
  EXPECT_GT(frame.y + frame.h, g.game->screen().canvas().height - 60) << "the mirror is at the top";
  EXPECT_GT(on.left, 40) << "the block behind on the left is not in the mirror's left half";
  EXPECT_EQ(on.right, 0) << "the block shows on the mirror's right: the picture is not reversed";
  EXPECT_EQ(on.outside, 0) << "the block is seen outside the mirror";
  for (const UiScreen::Box& b : g.game->screen().boxes()) {
    const Object* o = g.game->world().objectById(b.id);
    if (o && o->shown() && (o->get<Button>() || o->get<Text>()))
      EXPECT_FALSE(frame.overlaps(b.rect)) << "the mirror covers " << o->path();
  }
  for (auto& [name, r] : g.driveControls()) EXPECT_FALSE(frame.overlaps(r)) << "the mirror covers the " << name;

  marker->remove();
  marker = nullptr;

  // Off in the settings, as a player turns it off.
  g.game->world().loadScene(scenes::kMainMenu);
  g.frames(3);
  g.click("Canvas/Main/Buttons/Settings");
  g.key(SDLK_ESCAPE);  // the schemes' help, shown the first time
  const auto* toggle = g.find("Canvas/SettingP/Mirror").get<Button>();
  EXPECT_TRUE(toggle->selected) << "on by default";
  g.click("Canvas/SettingP/Mirror");
  EXPECT_EQ(g.game->world().settings().getInt(kRearMirrorKey, 1), 0);
  EXPECT_FALSE(toggle->selected);
  EXPECT_EQ(toggle->label, "Mirror: off");

  // Kept: a new start finds the mirror off, and drives without it.
  g.game.reset();
  ASSERT_TRUE(g.open(640, 360, store));
  g.click("Canvas/Main/Buttons/Settings");
  EXPECT_EQ(g.find("Canvas/SettingP/Mirror").get<Button>()->label, "Mirror: off") << "the stored choice, read at start";
  LevelNO = 0;
  g.game->world().loadScene(scenes::kGameplay);
  driveOff();
  placeMarker(14);
  const Seen off = look();
  EXPECT_EQ(g.game->mirrorFrame().w, 0) << "the mirror is drawn though turned off";
  EXPECT_EQ(off.left + off.right + off.outside, 0) << "what is behind is still seen";
}

}  // namespace
}  // namespace kovel
