#include "platform/LinkAddress.h"

#include <algorithm>
#include <cctype>
#include <string>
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

// Bytes a file: address carries as they are; every other byte of a path is percent-encoded.
bool unreserved(unsigned char c) {
  return std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
}

// The path a file: address names, as the opener decodes it; false for an address that is not
// exactly what fileAddress() makes of that path (a stray or needless escape, a raw byte that
// should be escaped, an escaped '/' or NUL), so the path checked here is the one opened.
bool decodedPath(const std::string& encoded, std::string& path) {
  path.clear();
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      path += encoded[i];
      continue;
    }
    if (i + 2 >= encoded.size() || !std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(encoded[i + 2])))
      return false;
    path += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  return path.find('\0') == std::string::npos && fileAddress(path) == kFile + encoded;
}

LinkCheck shippedPage(const std::string& url, const std::string& pagesFolder) {
  namespace fs = std::filesystem;
  if (pagesFolder.empty()) return {LinkKind::Refused, "the game ships no pages here"};
  std::string decoded;
  if (!decodedPath(url.substr(std::string(kFile).size()), decoded) || !fs::path(decoded).is_absolute())
    return {LinkKind::Refused, "a file: address must be an absolute path, percent-encoded"};
  const fs::path path = decoded;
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

std::string fileAddress(const std::string& absolutePath) {
  std::string out = kFile;
  for (unsigned char c : absolutePath) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace kovel
