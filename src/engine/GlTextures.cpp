#include "engine/GlTextures.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

#include <cmath>
#include <filesystem>

#include "platform/Services.h"

namespace kovel {

std::vector<unsigned char> checkerPixels(int size, int cells) {
  std::vector<unsigned char> px(size * size * 4);
  int cell = std::max(1, size / cells);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      unsigned char v = ((x / cell + y / cell) % 2) ? 150 : 110;
      unsigned char* p = &px[(y * size + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  return px;
}

GlTexture GlTextures::fromPixels(const unsigned char* rgba, int w, int h, bool mipmaps) {
  GlTexture t;
  t.width = w;
  t.height = h;
  for (long long i = 0, n = static_cast<long long>(w) * h; i < n && !t.cutout; ++i) t.cutout = rgba[i * 4 + 3] < 128;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go in top first, so v = 0 is the top of the picture; the shapes' uvs count v upwards,
  // and the shaders flip it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    // Bilinear in the nearest level: on the software rasteriser a blend of two levels costs
    // twice the texel reads on every pixel of the ground, for a change hard to see.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return t;
}

GlTextures::GlTextures(std::string imagesDir, LogSink* log) : dir_(std::move(imagesDir)), log_(log) {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = fromPixels(white, 1, 1, false);
  auto px = checkerPixels(64, 8);
  checker_ = fromPixels(px.data(), 64, 64, true);
  checker_.missing = true;
}

GlTextures::~GlTextures() {
  for (auto& [name, t] : cache_)
    if (!t.missing) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_.id);
  glDeleteTextures(1, &checker_.id);
}

void GlTextures::setLanguage(std::string_view code) {
  if (code == language_) return;
  language_ = code;
  localName_.clear();
}

const GlTexture& GlTextures::get(const std::string& asked) {
  if (asked.empty()) return white_;
  const std::string* named = &asked;
  if (language_ != "en") {
    auto local = localName_.find(asked);
    if (local == localName_.end()) {
      std::string copy = language_ + "/" + asked;
      std::error_code ec;
      local = localName_.emplace(asked, std::filesystem::is_regular_file(dir_ + "/" + copy, ec) ? copy : asked).first;
    }
    named = &local->second;
  }
  const std::string& name = *named;
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  std::string path = dir_ + "/" + name;
  int w = 0, h = 0, n = 0;
  // The size a file claims is checked before a byte of it is decoded: a small file may claim a
  // picture of gigabytes.
  if (stbi_info(path.c_str(), &w, &h, &n) && (w > kMaxPictureSide || h > kMaxPictureSide)) {
    if (log_)
      log_->line(true, "image " + path + " is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                           std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide) +
                           "; a grey checker stands in");
    return cache_[name] = checker_;
  }
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!px) {
    if (log_) {
      std::error_code ec;
      const char* what = std::filesystem::exists(path, ec) ? "damaged image " : "missing image ";
      log_->line(true, what + path + " (" + stbi_failure_reason() + "); a grey checker stands in");
    }
    return cache_[name] = checker_;
  }
  GlTexture t = fromPixels(px, w, h, true);
  Opacity o{{}, w, h};
  o.cells.set();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (px[(static_cast<std::size_t>(y) * w + x) * 4 + 3] < 255) o.cells.reset((y * 16 / h) * 16 + x * 16 / w);
  opacity_[t.id] = o;
  stbi_image_free(px);
  return cache_[name] = t;
}

bool GlTextures::opaqueOver(GLuint id, glm::vec4 uv, float w, float h) const {
  auto it = opacity_.find(id);
  if (it == opacity_.end()) return false;
  const Opacity& o = it->second;
  const float u0 = std::min(uv.x, uv.z), u1 = std::max(uv.x, uv.z), v0 = std::min(uv.y, uv.w), v1 = std::max(uv.y, uv.w);
  if (u0 < 0 || v0 < 0 || u1 > 1 || v1 > 1) return false;
  if ((u1 - u0) * static_cast<float>(o.width) > w || (v1 - v0) * static_cast<float>(o.height) > h) return false;
  // Drawn at its size or larger, the picture is read from its full-size level, each pixel from
  // the four texels round its place: from the texel before the part's first half-texel to the
  // one after its last (a hair more either way for rounding), wrapping round the edges. The
  // cells those texels lie in must all be opaque.
  auto cells = [](float f0, float f1, int size) {
    const float a = f0 * static_cast<float>(size) - 0.51f, b = f1 * static_cast<float>(size) - 0.49f;
    const int first = static_cast<int>(std::floor(a)), last = static_cast<int>(std::floor(b)) + 1;
    std::bitset<16> seen;
    for (int t = first; t <= last && !seen.all(); ++t) seen.set(((t % size + size) % size) * 16 / size);
    return seen;
  };
  const std::bitset<16> xs = cells(u0, u1, o.width), ys = cells(v0, v1, o.height);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (ys[y] && xs[x] && !o.cells[y * 16 + x]) return false;
  return true;
}

}  // namespace kovel
