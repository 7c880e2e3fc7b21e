#pragma once
// Text as a person types and counts it: characters are what the eye sees as one (a letter with
// its accents, an emoji with its skin tone or its joined parts, a flag), not bytes or code points.
#include <cstddef>
#include <string>
#include <string_view>

namespace kovel {

// The player's name, as the name boxes show it on one line.
constexpr std::size_t kNameCharacters = 16;

// `utf8` without control characters or malformed bytes, cut after `characters` characters,
// never inside one. Characters are approximated by code point classes: combining marks,
// variation selectors, skin-tone modifiers, tags and what a zero-width joiner joins stay with
// the character before them, and regional indicators pair into one flag.
std::string capCharacters(std::string_view utf8, std::size_t characters);

}  // namespace kovel
