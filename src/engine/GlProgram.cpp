/*
 * Compiles and links a pair of shaders into a program, and copies mesh data into GPU buffers drawn
 * with one call. build() compiles the vertex stage, then the fragment stage, then links, stopping
 * at the first failure with a one-line message. upload() records buffers and vertex layout in a
 * vertex array, so draw() has only that to bind.
 */
#include "engine/GlProgram.h"

#include <cstddef>
#include <vector>

namespace kovel {

namespace {
GLuint compile(GLenum kind, const char* source, std::string& log) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zeroed, so an empty driver log still gives a valid empty string; a longer log is cut to 1023
    // characters.
    char buf[1024] = {};
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

std::string firstLine(const std::string& s) {
  auto nl = s.find('\n');
  return nl == std::string::npos ? s : s.substr(0, nl);
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, const char* vertex, const char* fragment, std::string& error) {
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, log);
  if (!vs) return error = std::string("shader ") + name + " (vertex): " + firstLine(log), false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, log);
  if (!fs) {
    glDeleteShader(vs);
    return error = std::string("shader ") + name + " (fragment): " + firstLine(log), false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Still attached, the shaders are only marked for deletion here; GL frees them when the program
  // is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[1024] = {};
    glGetProgramInfoLog(id_, sizeof buf, nullptr, buf);
    error = std::string("shader ") + name + " (link): " + firstLine(buf);
    return false;
  }
  return true;
}

GlMesh::~GlMesh() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlMesh::upload(const MeshData& data) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  // Bound before the rest because the vertex array captures the index buffer binding and the
  // attribute pointers set while it is bound.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(ShapeVertex), data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(std::uint32_t), data.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(ShapeVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, colour)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, paint)));
  // Unbound so that a later index buffer binding elsewhere cannot replace the one recorded in this
  // mesh.
  glBindVertexArray(0);
  count_ = static_cast<GLsizei>(data.indices.size());
}

void GlMesh::draw(DrawCounts& counts) const {
  // Covers both a mesh never uploaded and one uploaded without indices; neither counts as a draw
  // call.
  if (!count_) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
  // Three indices make a triangle: 36 indices add one call and 12 triangles.
  counts.add(count_ / 3);
}

}  // namespace kovel
