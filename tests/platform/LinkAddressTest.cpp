// Which addresses a link may open: the web, and the game's own pages; the tricks that would
// reach another file through a page address are refused.
#include "platform/LinkAddress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace kovel {
namespace {

namespace fs = std::filesystem;

// pages/ with a page, a text file, a folder and a link leading out; beside it a page that is
// not the game's and a folder whose name starts like the pages folder's.
struct PagesFolder : ::testing::Test {
  // Its own folder per process and test: ctest runs this fixture's tests side by side, each in a
  // process of its own whose addresses may well be the same.
  fs::path root = fs::temp_directory_path() /
                  ("kovel-pages-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path pages = root / "pages";
  void SetUp() override {
    fs::create_directories(pages / "sub.html");
    fs::create_directories(root / "pages-extra");
    for (const fs::path& f : {pages / "privacy.html", pages / "notes.txt", root / "outside.html",
                              root / "pages-extra" / "x.html"})
      std::ofstream(f) << "<p>page</p>";
    fs::create_symlink(root / "outside.html", pages / "link.html");
  }
  void TearDown() override { fs::remove_all(root); }
  std::string file(const fs::path& p) { return "file://" + p.string(); }
};

TEST_F(PagesFolder, OnlyTheWebAndTheGamesOwnPagesOpen) {
  struct Case {
    std::string url;
    LinkKind kind;
  } const cases[] = {
      {"https://example.org/privacy", LinkKind::Web},
      {"http://example.org/?q=1&r=2", LinkKind::Web},
      {file(pages / "privacy.html"), LinkKind::ShippedPage},
      {file(pages / "sub.html" / ".." / "privacy.html"), LinkKind::ShippedPage},  // still inside
      {file(pages / ".." / "outside.html"), LinkKind::Refused},
      {file(pages / "link.html"), LinkKind::Refused},  // a link that leads out
      {file(root / "pages-extra" / "x.html"), LinkKind::Refused},  // a folder that only starts alike
      {file(pages / "notes.txt"), LinkKind::Refused},
      {file(pages / "sub.html"), LinkKind::Refused},  // a folder
      {file(pages / "missing.html"), LinkKind::Refused},
      {file(pages), LinkKind::Refused},
      {"file://pages/privacy.html", LinkKind::Refused},  // not an absolute path
      {file(pages / "privacy%2ehtml"), LinkKind::Refused},
      {file(pages / "privacy.html") + "?x=1", LinkKind::Refused},
      {"file:///etc/passwd", LinkKind::Refused},
      {"FILE://" + (pages / "privacy.html").string(), LinkKind::Refused},
      {"HTTPS://example.org", LinkKind::Refused},  // kept strict: the game's own links are lower case
      {"javascript:alert(1)", LinkKind::Refused},
      {"https://example.org/a b", LinkKind::Refused},
      {"https://example.org/\n--rm", LinkKind::Refused},
      {"", LinkKind::Refused},
      {"-https://example.org", LinkKind::Refused},
  };
  for (const Case& c : cases) EXPECT_EQ(checkLink(c.url, pages.string()).kind, c.kind) << c.url;
  EXPECT_EQ(checkLink(file(pages / "privacy.html"), "").kind, LinkKind::Refused) << "no pages folder, no page";
  EXPECT_FALSE(checkLink("file:///etc/passwd", pages.string()).why.empty()) << "a refusal says why";
}

// A game installed under a folder with a space or another letter in its name: its pages' addresses
// are percent-encoded, carry no space, and open; an address spelt any other way is refused, so the
// path checked is the one the opener decodes.
TEST_F(PagesFolder, APageUnderAFolderWithASpaceOpensPercentEncoded) {
  const fs::path spaced = root / "Kovel Games ü" / "pages";
  fs::create_directories(spaced);
  std::ofstream(spaced / "privacy.html") << "<p>page</p>";
  const std::string address = fileAddress((spaced / "privacy.html").string());
  EXPECT_EQ(address, file(root) + "/Kovel%20Games%20%C3%BC/pages/privacy.html");
  EXPECT_EQ(checkLink(address, spaced.string()).kind, LinkKind::ShippedPage) << address;
  for (const std::string& url : {file(spaced / "privacy.html"),                       // a raw space
                                 file(root) + "/Kovel%20Games%20%c3%bc/pages/privacy.html",  // lower-case escapes
                                 file(root) + "/Kovel%20Games%20%C3%BC/pages/privacy%2ehtml",  // a needless one
                                 file(root) + "/Kovel%20Games%20%C3%BC%2Fpages/privacy.html",  // an escaped '/'
                                 file(root) + "/Kovel%20Games%20%C3%BC/pages/privacy.html%00.txt",
                                 file(root) + "/Kovel%20Games%20%C3%BC/pages/privacy.html%",
                                 file(root) + "/Kovel%2xGames"})
    EXPECT_EQ(checkLink(url, spaced.string()).kind, LinkKind::Refused) << url;
}

}  // namespace
}  // namespace kovel
