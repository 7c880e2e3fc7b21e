// What the world hands to the device and the services, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/TestWorld.h"

namespace kovel {
namespace {

TEST(WorldServices, OnlyHttpAndHttpsLinksReachTheDevice) {
  ScriptRegistry reg;
  test::TestWorld tw(reg);
  ASSERT_TRUE(tw.open("s", R"({"objects":[]})"));
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org/?q=1&r=2", true},
      {"HTTPS://example.org", false},  // kept strict: the game's own links are lower case
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--rm", false},
      {"", false},
      {"-https://example.org", false},
  };
  for (const Case& c : cases) {
    std::size_t before = tw.services.device.links.size();
    std::size_t errors = tw.services.log.lines().size();
    tw.world->openLink(c.url);
    EXPECT_EQ(tw.services.device.links.size() - before, c.opens ? 1u : 0u) << c.url;
    EXPECT_EQ(tw.services.log.lines().size() - errors, c.opens ? 0u : 1u) << c.url << ": one error line when refused";
  }
  // The refused address is echoed with its control bytes escaped: nothing raw reaches the log.
  tw.world->openLink("https://example.org/\n\x1b[2J\x07\x7f");
  const std::string line = tw.services.log.lines().back();
  EXPECT_NE(line.find("https://example.org/\\n\\x1b[2J\\x07\\x7f"), std::string::npos) << line;
  EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) << line;
}

TEST(WorldServices, OnlyAStoredSettingIsTracedAndAFailedWriteIsAnError) {
  // Refuses the keys that begin with "full": a disk that filled up while saving.
  struct FullDisk : Settings {
    Persisted persist(const std::string& key, const SettingValue*) override {
      if (key.rfind("full", 0) == 0) return {false, "disk full writing " + key};
      return {};
    }
  };
  ScriptRegistry reg;
  test::TestWorld tw(reg);
  tw.services.settings = std::make_unique<FullDisk>();
  ASSERT_TRUE(tw.open("s", R"({"objects":[]})"));
  tw.world->settings().setInt("levels2", 1);
  tw.world->settings().setInt("fullLevels3", 1);
  EXPECT_TRUE(tw.saw("setting levels2 1"));
  EXPECT_TRUE(tw.saw("error disk full writing fullLevels3"));
  EXPECT_FALSE(tw.saw("setting fullLevels3 1")) << "a value that was not stored is not traced as stored";
  EXPECT_EQ(tw.world->settings().getInt("fullLevels3"), 1) << "the value holds for this run";
}

}  // namespace
}  // namespace kovel
