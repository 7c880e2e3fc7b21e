#include "engine/TextRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <fstream>

namespace kovel {

namespace {
const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr unsigned kKeepFrames = 90;
}  // namespace

bool TextRenderer::init(std::string& error) {
  // Counted: every successful TTF_Init is matched by one TTF_Quit.
  if (TTF_Init() != 0) return error = std::string("text: ") + TTF_GetError(), false;
  initialised_ = true;
  regular_ = kRegular;
  bold_ = std::ifstream(kBold) ? kBold : kRegular;
  if (!std::ifstream(regular_)) return error = std::string("text: the font ") + kRegular + " is missing (fonts-dejavu-core)", false;
  ready_ = true;
  return true;
}

TextRenderer::~TextRenderer() {
  for (auto& [k, e] : cache_) glDeleteTextures(1, &e.r.texture);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (initialised_) TTF_Quit();
}

TTF_Font* TextRenderer::font(int px, bool bold) {
  auto key = std::make_pair(px, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), px);
  if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
  return fonts_[key] = f;
}

int TextRenderer::measure(const std::string& text, int px, bool bold) {
  if (!ready_ || text.empty()) return 0;
  TTF_Font* f = font(std::clamp(px, 4, 400), bold);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

const TextRenderer::Rendered* TextRenderer::get(const std::string& text, int px, bool bold, int wrapWidth) {
  if (!ready_ || text.empty()) return nullptr;
  px = std::clamp(px, 4, 400);
  Key key{text, px, bold, wrapWidth};
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.r;
  }
  TTF_Font* f = font(px, bold);
  if (!f) return nullptr;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                 : TTF_RenderUTF8_Blended(f, text.c_str(), white);
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return nullptr;
  Entry e;
  e.r.width = rgba->w;
  e.r.height = rgba->h;
  e.lastUsed = frame_;
  glGenTextures(1, &e.r.texture);
  glBindTexture(GL_TEXTURE_2D, e.r.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  return &(cache_[key] = e).r;
}

void TextRenderer::endFrame() {
  ++frame_;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteTextures(1, &it->second.r.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kovel
