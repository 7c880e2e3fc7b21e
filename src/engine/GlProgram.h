#pragma once
// Shader programs and meshes on OpenGL ES 3.0. Needs a current context.
#include <GLES3/gl3.h>

#include <string>

#include "engine/Shapes.h"

namespace kovel {

// Draw calls and triangles submitted, for the frame benchmark's table: each drawer (the world's
// renderer, the UI's painter) counts its own since it was made.
struct DrawCounts {
  long long calls = 0, triangles = 0;
  void add(long long drawnTriangles) {
    ++calls;
    triangles += drawnTriangles;
  }
};

// A linked program. Compile or link errors come back as one line.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  bool build(const char* name, const char* vertex, const char* fragment, std::string& error);
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

// A mesh on the GPU: position, normal, uv, colour and paint per vertex (attributes 0 to 4).
class GlMesh {
 public:
  GlMesh() = default;
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;
  void upload(const MeshData& data);
  void draw(DrawCounts& counts) const;  // counted into `counts`
  bool ready() const { return count_ > 0; }

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
};

}  // namespace kovel
