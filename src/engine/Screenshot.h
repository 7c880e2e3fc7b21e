#pragma once
// Reading back the drawn frame and writing it as a PNG.
#include <string>
#include <vector>

namespace kovel {

// The bound framebuffer's RGBA pixels, top row first.
std::vector<unsigned char> readFramePixels(int width, int height);
// False with `error` set if the file cannot be written.
bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
              std::string& error);
// "screenshot-YYYYMMDD-HHMMSS.png" for the local time now.
std::string screenshotName();

}  // namespace kovel
