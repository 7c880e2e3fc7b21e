#pragma once
// Flat 2D drawing over the window for the UI, the driving controls, the adverts and the
// overlays: textured or plain quads, rounded panels, radial fills, circles. Window pixels, y up.
// Quads are gathered into one vertex buffer and drawn at flush(), one draw per run of quads on
// the same picture (plain quads join any run), in the order they came.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/GlProgram.h"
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
    Shape shape = Shape::Rect;
    float fill = 1;      // radial: the part of the pie shown, clockwise from the top
    float radius = 0;    // rounded: corner radius in pixels
    float degrees = 0;   // turn about the rect's centre, clockwise
  };

  bool init(std::string& error);
  ~UiPainter();
  // Starts 2D drawing over a window of this size: no depth, alpha blending. Quads gathered
  // before it are drawn first.
  void begin(int width, int height);
  void draw(const Quad& q);
  // Draws what was gathered; before the picture is read or shown.
  void flush();
  void rect(const Rect& r, Colour c, float radius = 0);
  void image(const Rect& r, GLuint texture, Colour c = {}, glm::vec4 uv = {0, 0, 1, 1});
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Vertex {
    float corner[2];
    float rect[4];
    float uv[4];
    float colour[4];
    float shape[4];  // shape, fill, radius, turn in radians
    float textured;
  };
  struct Run {
    GLuint texture;
    GLint first;
    GLsizei count;
  };
  GlProgram program_;
  GLint uScreen_ = -1, uTex_ = -1;
  GLuint vao_ = 0, vbo_ = 0;
  int width_ = 1, height_ = 1;
  // Kept between frames: once grown, a frame allocates nothing.
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace kovel
