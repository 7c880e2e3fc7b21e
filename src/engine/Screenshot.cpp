/*
 * Reads the drawn frame back as tightly packed RGBA, writes such a buffer as a PNG, and makes a
 * time-stamped name for it; the functions share no state, so the width and height given to the
 * writer must be those the pixels were read with.
 */
#include "engine/Screenshot.h"

#include <GLES3/gl3.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace kovel {

std::vector<unsigned char> readFramePixels(int w, int h) {
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
  // The flip below and writePng both take a row as exactly w * 4 bytes, so GL must add no padding.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL gives the bottom row first.
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * 4);
  // An odd height leaves the middle row alone: for h = 5, rows 0 and 4 swap, then 1 and 3.
  for (int y = 0; y < h / 2; ++y) {
    unsigned char* a = &px[static_cast<std::size_t>(y) * w * 4];
    unsigned char* b = &px[static_cast<std::size_t>(h - 1 - y) * w * 4];
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window is opaque
  return px;
}

bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int w, int h, std::string& error) {
  if (rgba.size() < static_cast<std::size_t>(w) * h * 4) return error = "screenshot: no pixels", false;
  // Cleared so that the message cannot carry a reason left by an earlier call.
  errno = 0;
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
    error = "screenshot: cannot write " + path + (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
    return false;
  }
  return true;
}

std::string screenshotName() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "screenshot-%Y%m%d-%H%M%S.png", &tm);
  return buf;
}

}  // namespace kovel
