#pragma once
// The geometry of the shapes scene objects are drawn with, built on the CPU (no GL here).
//
// Every shape fills its bounding box `size`, centred on the object's origin. Axes as in the scene
// files: +X right, +Y up, +Z forward. Simple shapes (box, cylinder, plane, sphere) are unit meshes
// scaled by the size; composite shapes are baked for their size in metres, so that poles stay thin
// and wheels round whatever the box. Which part of a composite takes the material:
//   road          the surface (texture runs along +Z; untextured roads get painted markings)
//   road-corner   the quarter-turn surface from the -Z edge to the +X edge (texture along the bend)
//   car           the body and roof; glass, wheels and lights have their own paint
//   sign-post     the +Z face of the sign plate (its alpha cuts the plate's outline); pole in metal
//   traffic-light the housing; the lamps are child objects
//   building      the walls; roof, windows and door have their own paint
//   tree          the crown; the trunk is brown
//   marker        a translucent box with a stronger frame along its edges
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Rendering.h"

namespace kovel {

// How a vertex is painted.
enum class Paint : std::uint8_t {
  Fixed = 0,     // its own colour
  Material = 1,  // the material's colour times its texture, times its own colour as a tint
  Masked = 2,    // its own colour, with the alpha of the material's texture (the back of a sign)
};

struct ShapeVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  glm::vec4 colour{1.0f};
  float paint = 1;  // a Paint value
};

struct MeshData {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint32_t> indices;
  bool empty() const { return indices.empty(); }
};

// Builds meshes out of primitives placed by a matrix. Triangles always face along their normals.
class MeshBuilder {
 public:
  struct Look {
    Paint paint = Paint::Material;
    glm::vec4 colour{1.0f};
  };
  // The unit box -0.5..0.5; `faces` gives the look of +X, -X, +Y, -Y, +Z, -Z in that order.
  void box(const glm::mat4& m, const Look (&faces)[6]);
  void box(const glm::mat4& m, Look look);
  // Radius 0.5 about Y, from y -0.5 to 0.5; `topRadius` 0 makes a cone.
  void cylinder(const glm::mat4& m, Look look, int segments = 20, float topRadius = 0.5f, bool caps = true);
  void sphere(const glm::mat4& m, Look look, int rings = 12, int segments = 20);
  // The unit square in the XZ plane at y 0, facing +Y.
  void plane(const glm::mat4& m, Look look);
  // A quad from four corners (counter-clockwise seen from the side it faces) with their uvs.
  void quad(const Vec3 (&p)[4], const Vec2 (&uv)[4], Vec3 normal, Look look);
  MeshData take() { return std::move(mesh_); }
  const MeshData& mesh() const { return mesh_; }
  MeshData& mesh() { return mesh_; }
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  std::uint32_t vertex(const ShapeVertex& v);

 private:
  MeshData mesh_;
};

// The unit meshes of the simple shapes.
MeshData unitBoxMesh();
MeshData unitCylinderMesh();
MeshData unitSphereMesh();
MeshData unitPlaneMesh();

// A composite shape baked for `size`. `textured` says whether the material has a texture (an
// untextured road gets painted markings).
MeshData compositeMesh(ShapeKind kind, Vec3 size, bool textured);
bool isComposite(ShapeKind kind);
// Whether each triangle's corners share one normal (boxes and what is built of them, not the
// rounded sides of cylinders, cones and spheres): such a mesh is lit per vertex exactly.
bool faceted(const MeshData& mesh);

// The colour a shape takes when the scene leaves its material plain white and untextured.
Colour defaultPaint(ShapeKind kind);

// Whether a shape is drawn translucent whatever its colour (the marker).
bool alwaysTranslucent(ShapeKind kind);

}  // namespace kovel
