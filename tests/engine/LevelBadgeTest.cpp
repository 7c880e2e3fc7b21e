// The level badges of the driving scene carry no words in their pictures: "LEVEL N" is written
// over each from the catalogues. In every language and on either side of the road the words lie
// on the badge picture's plate, and fit their box there by the rules the window draws with.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <memory>
#include <string>

#include "engine/TextFit.h"
#include "engine/TextShaper.h"
#include "platform/Language.h"
#include "platform/RoadSide.h"
#include "platform/SceneLoader.h"
#include "platform/UiLayout.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/headless/HeadlessServices.h"
#include "game/GameScripts.h"

namespace kovel {
namespace {

struct Picture {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, stbi_image_free};
  const unsigned char* at(int x, int y) const { return rgba.get() + 4 * (y * w + x); }
};

Picture load(const std::string& name) {
  Picture p;
  int n = 0;
  p.rgba.reset(stbi_load((std::string(KOVEL_ASSETS_DIR) + "/images/" + name).c_str(), &p.w, &p.h, &n, 4));
  return p;
}

// Whether every pixel of the picture under `box` (a part of `badge`, canvas pixels, y up) is the
// one opaque colour of a plate.
bool onOnePlainColour(const Picture& p, const Rect& badge, const Rect& box) {
  const float sx = p.w / badge.w, sy = p.h / badge.h;
  const int x0 = int((box.x - badge.x) * sx), x1 = int((box.x + box.w - badge.x) * sx);
  const int y0 = int((badge.y + badge.h - box.y - box.h) * sy), y1 = int((badge.y + badge.h - box.y) * sy);
  if (x0 < 0 || y0 < 0 || x1 > p.w || y1 > p.h) return false;
  const unsigned char* first = p.at(x0, y0);
  if (first[3] != 255) return false;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 4; ++c)
        if (p.at(x, y)[c] != first[c]) return false;
  return true;
}

TEST(LevelBadge, TheWordsOfEveryBadgeLieOnItsPlateAndFitInEveryLanguageOnBothSides) {
  setCatalogueFolder(std::string(KOVEL_LOCALE_DIR));
  TextShaper shaper;
  std::string error;
  ASSERT_TRUE(shaper.init(error)) << error;
  for (const bool left : {false, true}) {
    SCOPED_TRACE(left ? "on the left" : "on the right");
    FolderSceneLibrary library(std::string(KOVEL_ASSETS_DIR) + "/scenes", gameScripts());
    HeadlessServices services;
    World world(services.services(), library);
    world.settings().setInt(kDriveOnLeftKey, left ? 1 : 0);
    auto scene = library.build(world, "Kovel gamePlay 1", error);
    ASSERT_TRUE(scene) << error;
    const Object* hud = nullptr;
    for (auto& root : scene->roots)
      if (root->name() == "HUD") hud = root.get();
    ASSERT_NE(hud, nullptr);
    const Rect screen{0, 0, kReferenceWidth, kReferenceHeight};
    int badges = 0;
    for (auto& o : hud->children()) {
      if (o->name().rfind("LevelImage", 0) != 0) continue;
      ++badges;
      const Image* image = o->get<Image>();
      const std::string n = o->name().substr(10);
      SCOPED_TRACE(image->picture);
      const Picture picture = load(image->picture);
      ASSERT_TRUE(picture.rgba) << "unreadable";
      const Object* words = o->children().empty() ? nullptr : o->children()[0].get();
      ASSERT_TRUE(words && words->get<Text>()) << "no words over the badge";
      const Text& text = *words->get<Text>();
      EXPECT_EQ(text.text(), "LEVEL " + n);
      const Rect badge = placeRect(image->rect, screen), box = placeRect(text.rect, badge);
      EXPECT_TRUE(onOnePlainColour(picture, badge, box)) << "the words' box runs off the plate";
      for (const Language& language : kLanguages) {
        const std::string shown = translate(language.code, text.text());
        const TextShaper::Style style{language.writing, language.rightToLeft, language.code};
        TextFit fit = fitText(int(text.fontSize), box.w, box.h, [&](int px, int wrap, float& w, float& h) {
          TextShaper::Shaped s = shaper.shape(shown, style, px, false, float(wrap));
          w = s.width;
          h = s.height;
        });
        EXPECT_TRUE(fit.fits) << language.code << ": \"" << shown << "\" does not fit " << box.w << "x" << box.h
                              << " even at " << fit.px << " px";
      }
    }
    EXPECT_EQ(badges, 20);
  }
}

}  // namespace
}  // namespace kovel
