#pragma once
// Which addresses a link button may hand to the system's opener: http and https addresses,
// and file: addresses of pages the game ships in its pages folder. Everything else is refused.
#include <string>

namespace kovel {

enum class LinkKind { Web, ShippedPage, Refused };

struct LinkCheck {
  LinkKind kind = LinkKind::Refused;
  std::string why;  // Refused: what is wrong, in one phrase
};

// `pagesFolder` empty: no page is shipped, every file: address is refused. A shipped page is an
// absolute "file://" path, percent-encoded as fileAddress() makes it, that, decoded and followed
// through links and "..", names an existing .html file inside the folder.
LinkCheck checkLink(const std::string& url, const std::string& pagesFolder);

// "file://" and the page's absolute path, percent-encoded: every byte but letters, digits and
// "/-._~" is %XX, so a space or another letter in the game's folder reaches the opener whole.
std::string fileAddress(const std::string& absolutePath);

}  // namespace kovel
