#pragma once
// Flat 2D drawing over the window for the UI, the driving controls, the adverts and the
// overlays: textured or plain quads, rounded panels, radial fills, circles. Window pixels, y up.
// Quads are gathered into one vertex buffer and drawn at flush(), in the order they came, one
// draw per run of quads of one shape on the same picture (plain quads join a picture's run),
// each shape with its own shader.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/GlProgram.h"
#include "engine/GlTextures.h"
#include "platform/UiLayout.h"
#include "platform/Math.h"

namespace kovel {

class UiPainter {
 public:
  enum class Shape { Rect = 0, Radial = 1, Circle = 2, Rounded = 3 };
  struct Quad {
    Rect rect;
    glm::vec4 uv{0, 0, 1, 1};  // u0, v0 (top), u1, v1 (bottom)
    Colour colour;
    GLuint texture = 0;  // 0: plain colour
    bool coverage = false;  // the picture holds only coverage, in red (the text's atlas): white with it as alpha
    Shape shape = Shape::Rect;
    float fill = 1;      // radial: the part of the pie shown, clockwise from the top
    float radius = 0;    // rounded: corner radius in pixels
    float degrees = 0;   // turn about the rect's centre, clockwise
  };

  bool init(std::string& error);
  ~UiPainter();
  // Where the pictures' opacity is found, so that large opaque pictures are drawn unblended.
  void usePictures(const GlTextures* pictures) { pictures_ = pictures; }
  // Starts 2D drawing over a window of this size: no depth, alpha blending. Quads gathered
  // before it for a window of another size are drawn first; for the same size they stay
  // gathered, so that a frame's UI, gathered in several parts, is drawn in one go.
  void begin(int width, int height);
  void draw(const Quad& q);
  // The parts of the window the gathered quads paint over opaquely (window pixels, y up, a pixel
  // inside their edges): the world under them is never seen, so it need not be shaded.
  const std::vector<Rect>& covered() const { return covered_; }
  // Draws what was gathered; before the picture is read or shown.
  void flush();
  void rect(const Rect& r, Colour c, float radius = 0);
  void image(const Rect& r, GLuint texture, Colour c = {}, glm::vec4 uv = {0, 0, 1, 1});
  int width() const { return width_; }
  int height() const { return height_; }
  // Draw calls and triangles submitted since it was made.
  const DrawCounts& drawCounts() const { return counts_; }

 private:
  void countDraw(long long triangles) { counts_.add(triangles); }
  DrawCounts counts_;
  struct Vertex {
    float corner[2];
    float rect[4];
    float uv[4];
    float colour[4];
    float shape[4];  // shape, fill, radius, turn in radians
    float textured;  // 0 plain, 1 a picture, 2 a coverage picture
  };
  void add(const Quad& q, Shape as, bool opaque, glm::vec4 part);
  struct Run {
    GLuint texture;
    GLint first;
    GLsizei count;
    int shape;
    bool blend;  // false while every quad in it is opaque
    bool alone;  // a large opaque quad, drawn in a run of its own without blending
    bool plain;  // holds a large plain quad: no picture joins it
  };
  // Per shape, without and with a picture.
  static constexpr int kVariants = 8;
  GlProgram programs_[kVariants];
  GLint uScreen_[kVariants] = {};
  glm::ivec2 screenOf_[kVariants] = {};  // the window size each program's uScreen was last set for
  GLuint vao_ = 0, vbo_ = 0;
  int width_ = 1, height_ = 1;
  const GlTextures* pictures_ = nullptr;
  // Kept between frames: once grown, a frame allocates nothing.
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  std::vector<Rect> covered_;
};

}  // namespace kovel
