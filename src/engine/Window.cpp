/*
 * Owns the SDL window and its OpenGL ES context from open() to the destructor. open() requests the
 * context, creates window and context, then checks the driver's version string; a failure fills
 * `error` and returns false, leaving what was already created to the destructor. swap() shows a
 * frame and uses fences to keep the program from running ahead of the GPU.
 */
#include "engine/Window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

namespace kovel {

// The fence goes first, while its context still exists, and the context goes before its window.
// The pointers are tested because open() may have failed part way.
Window::~Window() {
  if (previousFrame_) glDeleteSync(static_cast<GLsync>(previousFrame_));
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

bool Window::open(const std::string& title, int width, int height, bool fullscreen, bool hidden, bool waitForDisplay,
                  std::string& error) {
  // SDL uses these when it creates the window and context, so they must be set before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) return error = std::string("cannot open a window: ") + SDL_GetError(), false;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_)
    return error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError() +
                   " (the game needs OpenGL ES 3; try SDL_VIDEODRIVER=offscreen for Mesa's software renderer)",
           false;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0;
  // "OpenGL ES 3.2 Mesa" gives major 3 and passes; a desktop string such as "4.6.0" does not match
  // and is refused.
  if (!version || std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3)
    return error = std::string("no OpenGL ES 3.0 context: the driver offers \"") + (version ? version : "nothing") + "\"",
           false;
  // A refused swap interval does not fail open(): vsync_ just stays false.
  vsync_ = SDL_GL_SetSwapInterval(waitForDisplay ? 1 : 0) == 0 && waitForDisplay;
  return true;
}

void Window::toggleFullscreen() {
  if (!window_) return;
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

void Window::windowSize(int& w, int& h) const {
  // With k = 2, a drawable 1281 pixels wide reports 640 units, as integer division drops the
  // remainder.
  if (simulated_ > 1) {
    drawableSize(w, h);
    w /= simulated_;
    h /= simulated_;
    return;
  }
  SDL_GetWindowSize(window_, &w, &h);
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
#ifndef __EMSCRIPTEN__  // in a page the browser shows the frame once the frame function returns, and paces the next
  GLsync shown = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (previousFrame_) {
    // Bounded: a driver that never signals costs a second a frame, not the game.
    glClientWaitSync(static_cast<GLsync>(previousFrame_), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(static_cast<GLsync>(previousFrame_));
  }
  // The next call waits for this fence. On the first call none is stored, so there is no wait.
  previousFrame_ = shown;
  glFlush();  // the fence itself reaches the driver now
#endif
}

}  // namespace kovel
