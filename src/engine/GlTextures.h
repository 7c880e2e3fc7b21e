#pragma once
// Pictures under assets/images as GL textures, each loaded once. A picture that is missing or
// unreadable is reported once, by name, and drawn as a neutral grey checker.
#include <GLES3/gl3.h>

#include <string>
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
  GlTextures(std::string imagesDir, LogSink* log);
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  // Empty name: plain white. Mipmapped and repeating.
  const GlTexture& get(const std::string& name);
  const GlTexture& white() const { return white_; }
  // A texture made from RGBA rows, top row first (text, tests).
  static GlTexture fromPixels(const unsigned char* rgba, int w, int h, bool mipmaps);
  std::size_t loadedCount() const { return cache_.size(); }

 private:
  std::string dir_;
  LogSink* log_;
  GlTexture white_, checker_;
  std::unordered_map<std::string, GlTexture> cache_;
};

// Rows of a grey checker, `cells` squares a side (the stand-in for a missing picture).
std::vector<unsigned char> checkerPixels(int size, int cells);

}  // namespace kovel
