#pragma once
// The game's window with its OpenGL ES 3.0 context, on SDL2.
#include <string>

struct SDL_Window;

namespace kovel {

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  // False with one line in `error` when there is no window or no GL ES 3 context.
  // `waitForDisplay`: swapping waits for the display's refresh (off for timed runs).
  bool open(const std::string& title, int width, int height, bool fullscreen, bool hidden, bool waitForDisplay,
            std::string& error);
  void toggleFullscreen();
  // The size in pixels that GL draws to.
  void drawableSize(int& w, int& h) const;
  // The size in the window system's units, which mouse positions are given in: fewer than the
  // drawable's pixels on a high-density screen.
  void windowSize(int& w, int& h) const;
  // Tests: the window takes `k` drawable pixels for each of its units, as a high-density screen
  // does, where the window system gives it none (the offscreen driver): windowSize() reports the
  // drawable's size divided by k. 1 or less: as the window system says.
  void simulatePixelsPerUnit(int k) { simulated_ = k; }
  // Shows the frame, then waits until the one before it has been drawn: at most one frame is
  // queued behind the one being drawn. Where showing a frame waits for nothing (no display to
  // wait for, an offscreen surface), a frame that asks little of the driver would otherwise be
  // queued faster than it is drawn, without end.
  void swap();
  SDL_Window* sdl() const { return window_; }
  bool vsync() const { return vsync_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  void* previousFrame_ = nullptr;  // the fence after the last frame shown
  int simulated_ = 0;
};

}  // namespace kovel
