#pragma once
// Pictures under assets/images as GL textures, each loaded once. A picture that is missing or
// unreadable is reported once, by name, and drawn as a neutral grey checker.
#include <GLES3/gl3.h>

#include <bitset>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kovel {

class LogSink;

struct GlTexture {
  GLuint id = 0;
  int width = 1, height = 1;
  bool missing = false;
  bool cutout = false;  // some texels are under half opaque: drawing it needs the alpha cut
};

class GlTextures {
 public:
  // The largest side of a picture read (64 MB decoded); the game's own are 512 at most. A
  // larger one is refused with one line naming it, and the checker stands in.
  static constexpr int kMaxPictureSide = 4096;

  GlTextures(std::string imagesDir, LogSink* log);
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  // Empty name: plain white. Mipmapped and repeating. A picture the language has its own copy of
  // (images/<language>/<name>, made by tools/make_images.py: its country's stop sign) is that copy.
  const GlTexture& get(const std::string& name);
  // The player's language ("ja"), which picks the pictures' own copies; English has none.
  void setLanguage(std::string_view code);
  const GlTexture& white() const { return white_; }
  // A texture made from RGBA rows, top row first (text, tests).
  static GlTexture fromPixels(const unsigned char* rgba, int w, int h, bool mipmaps);
  std::size_t loadedCount() const { return cache_.size(); }
  // Whether a loaded picture is fully opaque over the part `uv` (u0, v0 top, u1, v1 bottom) when
  // drawn over `w` x `h` pixels, its filtering included: the UI then draws it without blending.
  // False for a picture drawn smaller than its texels (its smaller levels blend in more).
  bool opaqueOver(GLuint id, glm::vec4 uv, float w, float h) const;

 private:
  std::string dir_;
  LogSink* log_;
  GlTexture white_, checker_;
  std::unordered_map<std::string, GlTexture> cache_;
  std::string language_ = "en";
  // Per picture name asked for in the language: the file it is read from, found once.
  std::unordered_map<std::string, std::string> localName_;
  // Per loaded picture: which of its 16 x 16 cells (rows from the top) are fully opaque, and its
  // size in texels.
  struct Opacity {
    std::bitset<256> cells;
    int width, height;
  };
  std::unordered_map<GLuint, Opacity> opacity_;
};

// Rows of a grey checker, `cells` squares a side (the stand-in for a missing picture).
std::vector<unsigned char> checkerPixels(int size, int cells);

}  // namespace kovel
