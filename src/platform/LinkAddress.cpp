#include "platform/LinkAddress.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kovel {

namespace {

constexpr const char* kFile = "file://";

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Spaces, control bytes and DEL: an opener could split or misread them.
bool plain(const std::string& s) {
  return std::none_of(s.begin(), s.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

LinkCheck shippedPage(const std::string& url, const std::string& pagesFolder) {
  namespace fs = std::filesystem;
  if (pagesFolder.empty()) return {LinkKind::Refused, "the game ships no pages here"};
  const fs::path path = url.substr(std::string(kFile).size());
  // Percent escapes would be decoded by the opener into a path other than the one checked here.
  if (!path.is_absolute() || url.find('%') != std::string::npos)
    return {LinkKind::Refused, "a file: address must be a plain absolute path"};
  std::error_code ec;
  const fs::path page = fs::canonical(path, ec);
  if (ec) return {LinkKind::Refused, "no such page"};
  const fs::path folder = fs::canonical(pagesFolder, ec);
  if (ec) return {LinkKind::Refused, "the pages folder is missing"};
  // Inside the folder: every component of the folder starts the page's path.
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), page.begin(), page.end());
  if (f != folder.end() || p == page.end()) return {LinkKind::Refused, "only the game's own pages open"};
  if (!fs::is_regular_file(page, ec) || page.extension() != ".html")
    return {LinkKind::Refused, "only the game's own pages open"};
  return {LinkKind::ShippedPage, {}};
}

}  // namespace

LinkCheck checkLink(const std::string& url, const std::string& pagesFolder) {
  if (!plain(url)) return {LinkKind::Refused, "an address without spaces or control characters"};
  if (startsWith(url, "https://") || startsWith(url, "http://")) return {LinkKind::Web, {}};
  if (startsWith(url, kFile)) return shippedPage(url, pagesFolder);
  return {LinkKind::Refused, "only http and https addresses and the game's own pages open"};
}

std::string fileAddress(const std::string& absolutePath) { return kFile + absolutePath; }

}  // namespace kovel
