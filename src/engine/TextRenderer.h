#pragma once
// Text drawn with SDL2_ttf in the DejaVu fonts: each distinct (text, pixel size, weight, wrap
// width) is rendered once into a texture, white, and tinted when drawn; entries not drawn for a
// while are dropped.
#include <GLES3/gl3.h>

#include <list>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

struct _TTF_Font;

namespace kovel {

class TextRenderer {
 public:
  struct Rendered {
    GLuint texture = 0;
    int width = 0, height = 0;  // pixels
  };
  // False with `error` set when SDL2_ttf or the fonts cannot be had; text is then not drawn.
  bool init(std::string& error);
  ~TextRenderer();
  // Null for empty text or without fonts. `wrapWidth` 0: one line.
  const Rendered* get(const std::string& text, int pixelSize, bool bold, int wrapWidth = 0);
  // Width in pixels of a single line, without rendering it.
  int measure(const std::string& text, int pixelSize, bool bold);
  // Drops textures not used since the previous call but one.
  void endFrame();

 private:
  _TTF_Font* font(int pixelSize, bool bold);
  using Key = std::tuple<std::string, int, bool, int>;
  struct Entry {
    Rendered r;
    unsigned lastUsed = 0;
  };
  std::map<Key, Entry> cache_;
  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  unsigned frame_ = 0;
  bool ready_ = false;
  bool initialised_ = false;
  std::string regular_, bold_;
};

}  // namespace kovel
