/*
 * Builds triangle meshes in memory, from single boxes, cylinders, spheres and planes up to whole
 * roads, cars and houses. The solids pass through two steps: vertex() appends a corner and returns
 * its index, then triangle() joins three indices and settles their winding. The unit meshes span
 * -0.5 to 0.5 and can be stretched to size. The composites are built at their real size about the
 * origin, because line widths, window counts and wheel radii must not stretch with it.
 * compositeMesh() picks the function for a kind, which fills a local builder, and take() ends the
 * build.
 */
#include "engine/Shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace kovel {

namespace {
constexpr float kPi = 3.14159265358979f;

// The scale acts first, then the move, so `size` is the full extent of a unit shape and `centre`
// its middle. With centre y 1 and size y 4, the unit's -0.5..0.5 becomes -1..3.
glm::mat4 place(Vec3 centre, Vec3 size) {
  return glm::scale(glm::translate(glm::mat4(1.0f), centre), size);
}

glm::vec4 rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

MeshBuilder::Look fixed(glm::vec4 c) { return {Paint::Fixed, c}; }
MeshBuilder::Look material(glm::vec4 tint = glm::vec4(1.0f)) { return {Paint::Material, tint}; }
}  // namespace

// ---- the builder ----

std::uint32_t MeshBuilder::vertex(const ShapeVertex& v) {
  // Indices are positions in this list, so they stay good only while vertices are appended and not
  // removed or reordered.
  mesh_.vertices.push_back(v);
  return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Wind the triangle so that it faces along its vertices' normals: culling relies on it.
  const auto& va = mesh_.vertices[a];
  const auto& vb = mesh_.vertices[b];
  const auto& vc = mesh_.vertices[c];
  // The cross product gives the side the triangle faces, and the summed normals the side it should
  // face. For (0,0,0), (1,0,0), (0,0,1) with normals up, the cross is (0,-1,0) and the dot -3, so
  // b and c swap. Callers may therefore pass corners in either direction, and mirroring matrices
  // work too. All three vertices must already be in the mesh.
  Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// The corners must follow one another round the edge, in either direction, because the quad is cut
// along p[0]-p[2]. All four share one normal, so it shades flat.
void MeshBuilder::quad(const Vec3 (&p)[4], const Vec2 (&uv)[4], Vec3 normal, Look look) {
  std::uint32_t i[4];
  for (int k = 0; k < 4; ++k)
    i[k] = vertex({p[k], normal, uv[k], look.colour, static_cast<float>(look.paint)});
  triangle(i[0], i[1], i[2]);
  triangle(i[0], i[2], i[3]);
}

void MeshBuilder::box(const glm::mat4& m, Look look) {
  const Look faces[6] = {look, look, look, look, look, look};
  box(m, faces);
}

void MeshBuilder::box(const glm::mat4& m, const Look (&faces)[6]) {
  // The inverse transpose keeps normals square to their faces under uneven scaling: a scale of
  // (2,1,1) turns (1,1,0) into (0.5,1,0) before normalising. It needs an invertible matrix, so no
  // axis may be scaled to zero.
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  // For each face: normal, u direction (the viewer's right, seen from outside), v direction.
  struct Face {
    Vec3 n, u, v;
  };
  // The row order +X, -X, +Y, -Y, +Z, -Z is also the order of the `faces` argument. building()
  // relies on it to colour the top and bottom apart from the walls, so reordering the rows would
  // recolour its sides.
  static const Face kFaces[6] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (int f = 0; f < 6; ++f) {
    const Face& F = kFaces[f];
    Vec3 c = F.n * 0.5f;
    Vec3 p[4] = {c - F.u * 0.5f - F.v * 0.5f, c + F.u * 0.5f - F.v * 0.5f, c + F.u * 0.5f + F.v * 0.5f,
                 c - F.u * 0.5f + F.v * 0.5f};
    for (auto& q : p) q = Vec3(m * glm::vec4(q, 1.0f));
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad(p, uv, glm::normalize(nm * F.n), faces[f]);
  }
}

// The unit cylinder stands along Y with height 1 and bottom radius 0.5; `topRadius` is in the same
// units, and 0 makes a cone.
void MeshBuilder::cylinder(const glm::mat4& m, Look look, int segments, float topRadius, bool caps) {
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  auto at = [&](Vec3 p) { return Vec3(m * glm::vec4(p, 1.0f)); };
  const float r0 = 0.5f, r1 = topRadius;
  // The side's normal leans up as the radius shrinks (a cone).
  float lean = (r0 - r1);
  std::vector<std::uint32_t> bottom, top;
  // One column more than there are segments: the last lies on the first but has u = 1, so the
  // texture ends there instead of running backwards across the final segment.
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * s / segments;
    Vec3 dir(std::cos(a), 0, std::sin(a));
    // The unit height is 1, so the radius lost on the way up is the slope itself. For a cone the
    // side runs 0.5 inwards per 1 up, and (0.5 in, 1 up) against a normal of (1 out, 0.5 up) gives
    // -0.5 + 0.5 = 0, a right angle.
    Vec3 n = glm::normalize(nm * glm::normalize(Vec3(dir.x, lean, dir.z)));
    float u = static_cast<float>(s) / segments;
    bottom.push_back(vertex({at(dir * r0 + Vec3(0, -0.5f, 0)), n, {u, 0}, look.colour, float(look.paint)}));
    top.push_back(vertex({at(dir * r1 + Vec3(0, 0.5f, 0)), n, {u, 1}, look.colour, float(look.paint)}));
  }
  for (int s = 0; s < segments; ++s) {
    if (r1 > 0) {
      triangle(bottom[s], bottom[s + 1], top[s + 1]);
      triangle(bottom[s], top[s + 1], top[s]);
    } else {
      triangle(bottom[s], bottom[s + 1], top[s]);  // a cone: the top ring is one point
    }
  }
  if (!caps) return;
  for (int end = 0; end < 2; ++end) {
    float y = end ? 0.5f : -0.5f, r = end ? r1 : r0;
    // An end without radius has no disc to close, so a cone gets only its base. The caps have
    // vertices of their own because their normals point along the axis, not outwards as the side's
    // do.
    if (r <= 0) continue;
    Vec3 n = glm::normalize(nm * Vec3(0, end ? 1 : -1, 0));
    std::uint32_t centre = vertex({at({0, y, 0}), n, {0.5f, 0.5f}, look.colour, float(look.paint)});
    std::vector<std::uint32_t> rim;
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * s / segments;
      rim.push_back(vertex({at({std::cos(a) * r, y, std::sin(a) * r}), n,
                            {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, look.colour, float(look.paint)}));
    }
    for (int s = 0; s < segments; ++s) triangle(centre, rim[s], rim[s + 1]);
  }
}

void MeshBuilder::sphere(const glm::mat4& m, Look look, int rings, int segments) {
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  std::vector<std::uint32_t> idx;
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * r / rings;  // from the bottom
    for (int s = 0; s <= segments; ++s) {
      float th = 2 * kPi * s / segments;
      // `d` is a unit direction from the centre, so it serves as the normal, and half of it as the
      // position on a sphere of diameter 1.
      Vec3 d(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
      idx.push_back(vertex({Vec3(m * glm::vec4(d * 0.5f, 1.0f)), glm::normalize(nm * d),
                            {static_cast<float>(s) / segments, static_cast<float>(r) / rings}, look.colour,
                            float(look.paint)}));
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = idx[r * (segments + 1) + s], b = idx[r * (segments + 1) + s + 1];
      std::uint32_t c = idx[(r + 1) * (segments + 1) + s], d = idx[(r + 1) * (segments + 1) + s + 1];
      // At the bottom pole a and b are the same point, and at the top c and d are, so one triangle
      // of each quad there would have no area and is left out. With 14 rings and 24 segments that
      // leaves 624 of 672.
      if (r > 0) triangle(a, b, d);
      if (r < rings - 1) triangle(a, d, c);
    }
}

// A single sheet at y = 0 facing +Y: with back faces culled it cannot be seen from below.
void MeshBuilder::plane(const glm::mat4& m, Look look) {
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  Vec3 p[4] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
  for (auto& q : p) q = Vec3(m * glm::vec4(q, 1.0f));
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  quad(p, uv, glm::normalize(nm * Vec3(0, 1, 0)), look);
}

// ---- unit meshes ----

bool faceted(const MeshData& mesh) {
  // Compares the first corner's normal with the other two; 0.9999 allows about 0.8 degrees between
  // unit normals. The side of a 28-segment cylinder turns nearly 13 degrees per segment, so it
  // fails. A mesh with no triangles counts as faceted.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 n = mesh.vertices[mesh.indices[i]].normal;
    for (std::size_t k = 1; k < 3; ++k)
      if (glm::dot(n, mesh.vertices[mesh.indices[i + k]].normal) < 0.9999f) return false;
  }
  return true;
}

MeshData unitBoxMesh() {
  MeshBuilder b;
  b.box(glm::mat4(1.0f), material());
  return b.take();
}
MeshData unitCylinderMesh() {
  MeshBuilder b;
  b.cylinder(glm::mat4(1.0f), material(), 28);
  return b.take();
}
MeshData unitSphereMesh() {
  MeshBuilder b;
  b.sphere(glm::mat4(1.0f), material(), 14, 24);
  return b.take();
}
MeshData unitPlaneMesh() {
  MeshBuilder b;
  b.plane(glm::mat4(1.0f), material());
  return b.take();
}

// ---- composites ----

namespace {

const glm::vec4 kWhitePaint = rgb(0.95f, 0.95f, 0.92f);
const glm::vec4 kMetal = rgb(0.55f, 0.57f, 0.6f);
const glm::vec4 kGlass = rgb(0.16f, 0.22f, 0.3f);
const glm::vec4 kRubber = rgb(0.07f, 0.07f, 0.08f);

void road(MeshBuilder& b, Vec3 s, bool textured) {
  b.box(place({0, 0, 0}, s), material());
  if (textured) return;
  // Painted markings: edge lines and a dashed centre line, just above the surface.
  float y = s.y / 2 + 0.004f, t = 0.008f;
  // The lines are centred 0.35 m in from each edge. On a road narrower than 0.7 m the limit of 0
  // puts both on the centre line instead of letting them change sides.
  float edge = std::max(0.0f, s.x / 2 - 0.35f);
  for (float side : {-1.0f, 1.0f}) b.box(place({side * edge, y, 0}, {0.15f, t, s.z}), fixed(kWhitePaint));
  const float dash = 2.0f, gap = 2.0f;
  // The dash count is rounded down and the steps stretched to fill the length exactly. A 10 m road
  // gets 2 steps of 5 m, with 2 m dashes centred at -2.5 and 2.5. That leaves half a gap at each
  // end, so the rhythm carries on over a join with an equal tile. A 3 m road gets one dash of 1.5
  // m.
  int n = std::max(1, static_cast<int>(s.z / (dash + gap)));
  float step = s.z / n;
  for (int i = 0; i < n; ++i) {
    float z = -s.z / 2 + step * (i + 0.5f);
    b.box(place({0, y, z}, {0.15f, t, std::min(dash, step * 0.5f)}), fixed(kWhitePaint));
  }
}

// The quarter turn: the road surface is the quarter disc of radius s.x about the tile's (+X, -Z)
// corner, so that it enters through the middle of the -Z edge and leaves through the middle of
// the +X edge. u runs across the road (0 on the outside, as a straight road's -X edge meets it),
// v along the bend.
void roadCorner(MeshBuilder& b, Vec3 s, bool textured) {
  const int segs = 24, rings = 6;
  const float W = s.x, D = s.z;
  const Vec3 pivot(W / 2, 0, -D / 2);
  const float yTop = s.y / 2, yBottom = -s.y / 2;
  // a = 0 along the -Z edge (pointing -X from the pivot), pi/2 along the +X edge (pointing +Z).
  auto pointAt = [&](float r01, float a, float y) {
    // r01 is the share of the full radius. At 0.5 the point is x = 0 on the -Z edge for a = 0, and
    // z = 0 on the +X edge for a = pi/2. Scaling x by W and z by D keeps both true on a tile that
    // is not square, where the arc becomes an ellipse.
    return pivot + Vec3(-std::cos(a) * r01 * W, y, std::sin(a) * r01 * D);
  };
  std::vector<std::vector<std::uint32_t>> grid(rings + 1);
  for (int r = 0; r <= rings; ++r) {
    float r01 = static_cast<float>(r) / rings;
    for (int i = 0; i <= segs; ++i) {
      float f = static_cast<float>(i) / segs;
      // v counts road widths along the arc at this radius, as a straight road's texture does.
      Vec2 uv(1 - r01, f * (kPi / 2) * r01);
      grid[r].push_back(b.vertex({pointAt(r01, f * kPi / 2, yTop), {0, 1, 0}, uv, {1, 1, 1, 1}, 1}));
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int i = 0; i < segs; ++i) {
      // The innermost row lies wholly on the pivot, so there the first triangle of each quad would
      // have no area.
      if (r > 0) b.triangle(grid[r][i], grid[r][i + 1], grid[r + 1][i + 1]);
      b.triangle(grid[r][i], grid[r + 1][i + 1], grid[r + 1][i]);
    }
  // The curved outer side.
  std::vector<std::uint32_t> top, bottom;
  // The rim is built again, not shared with the surface, because its normals point outwards;
  // shared vertices would shade the edge as if it were rounded.
  for (int i = 0; i <= segs; ++i) {
    float f = static_cast<float>(i) / segs, a = f * kPi / 2;
    Vec3 out = glm::normalize(Vec3(-std::cos(a), 0, std::sin(a)));
    top.push_back(b.vertex({pointAt(1, a, yTop), out, {f, 1}, {1, 1, 1, 1}, 1}));
    bottom.push_back(b.vertex({pointAt(1, a, yBottom), out, {f, 0}, {1, 1, 1, 1}, 1}));
  }
  for (int i = 0; i < segs; ++i) {
    b.triangle(bottom[i], bottom[i + 1], top[i + 1]);
    b.triangle(bottom[i], top[i + 1], top[i]);
  }
  if (textured) return;
  // Painted centre line along the bend.
  float y = yTop + 0.004f;
  for (int i = 0; i < 6; ++i) {
    float a = (i + 0.5f) / 6 * kPi / 2;
    // Turning by `a` about Y takes the dash's long Z axis to (sin a, 0, cos a), the direction of
    // the bend at that point on a square tile. The six dashes sit at 7.5, 22.5 and so on up to
    // 82.5 degrees.
    glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), pointAt(0.5f, a, y)), a, Vec3(0, 1, 0));
    b.box(glm::scale(m, {0.15f, 0.008f, 1.0f}), fixed(kWhitePaint));
  }
}

void car(MeshBuilder& b, Vec3 s) {
  float r = std::min(0.25f * s.y, 0.1f * s.z);  // wheel radius
  float wheelW = std::min(0.26f, 0.16f * s.x);
  float bottom = -s.y / 2;
  // The body starts a little above half a wheel radius from the ground, so the wheels show beneath
  // it. A car 1.5 m high and 4.2 m long has r = 0.375 and a body from -0.544 to 0.075, and the
  // cabin fills the rest up to 0.75.
  float bodyLow = bottom + r * 0.55f, bodyHigh = bottom + s.y * 0.55f;
  b.box(place({0, (bodyLow + bodyHigh) / 2, 0}, {s.x * 0.98f, bodyHigh - bodyLow, s.z}), material());
  // Cabin of glass with a roof in the body colour.
  float cabinH = s.y / 2 - bodyHigh;
  float roofH = std::min(0.08f, cabinH * 0.2f);
  b.box(place({0, bodyHigh + (cabinH - roofH) / 2, -0.06f * s.z}, {s.x * 0.84f, cabinH - roofH, s.z * 0.46f}),
        fixed(kGlass));
  b.box(place({0, s.y / 2 - roofH / 2, -0.06f * s.z}, {s.x * 0.86f, roofH, s.z * 0.48f}), material());
  // Bumpers, lights.
  for (float end : {1.0f, -1.0f}) {
    // The bumpers reach 5 cm beyond s.z / 2 at each end, so the mesh is slightly longer than the
    // size asked for.
    b.box(place({0, bodyLow + 0.08f, end * (s.z / 2 + 0.02f)}, {s.x * 0.96f, 0.14f, 0.06f}), fixed(rgb(0.12f, 0.12f, 0.13f)));
    glm::vec4 lamp = end > 0 ? rgb(1.0f, 0.97f, 0.8f) : rgb(0.8f, 0.05f, 0.05f);
    for (float side : {-1.0f, 1.0f})
      b.box(place({side * s.x * 0.34f, bodyHigh - 0.14f, end * (s.z / 2 + 0.01f)}, {s.x * 0.18f, 0.1f, 0.04f}), fixed(lamp));
  }
  // Wheels: cylinders with their axis along X.
  for (float side : {-1.0f, 1.0f})
    for (float end : {1.0f, -1.0f}) {
      glm::mat4 m = glm::translate(glm::mat4(1.0f), {side * (s.x / 2 - wheelW / 2), bottom + r, end * s.z * 0.32f});
      // The matrices act from last to first: the cylinder is scaled while upright, so its Y scale
      // is the wheel's width, then laid along X, then moved into place.
      m = glm::rotate(m, kPi / 2, Vec3(0, 0, 1));
      b.cylinder(glm::scale(m, {2 * r, wheelW, 2 * r}), fixed(kRubber), 16);
      // The hub is 1 cm wider than the tyre and moved 5 mm outwards, so it stands 1 cm proud on
      // the outside and ends level with the tyre on the inside. Level outer faces would flicker
      // against each other.
      glm::mat4 hub = glm::translate(glm::mat4(1.0f), {side * (s.x / 2 - wheelW / 2 + 0.005f), bottom + r, end * s.z * 0.32f});
      hub = glm::rotate(hub, kPi / 2, Vec3(0, 0, 1));
      b.cylinder(glm::scale(hub, {r, wheelW + 0.01f, r}), fixed(kMetal), 12);
    }
}

void signPost(MeshBuilder& b, Vec3 s) {
  float plateH = std::min(s.x, s.y * 0.45f);
  float plateD = std::clamp(s.z * 0.3f, 0.01f, 0.05f);
  float poleR = std::min({0.05f, s.x * 0.08f, s.z * 0.5f});
  float plateY = s.y / 2 - plateH / 2;
  // The pole runs from the ground to the plate's middle, just behind it: behind the plate's back
  // even where that takes it out of a thin box, never through the picture.
  const float poleZ = -plateD / 2 - poleR;
  // For a size of 0.6 x 2.5 x 0.1 the plate is 0.6 high and 0.03 thick, with its middle at y =
  // 0.95. The pole, of radius 0.048, rises from -1.25 to 0.95 at z = -0.063, so its back lies at
  // -0.111, outside the box's -0.05.
  b.cylinder(place({0, (-s.y / 2 + plateY) / 2, poleZ}, {2 * poleR, plateY + s.y / 2, 2 * poleR}), fixed(kMetal), 12);
  // The plate: its +Z face shows the picture; the back is metal cut to the same outline.
  float zf = plateD / 2;
  float x = s.x / 2, y0 = plateY - plateH / 2, y1 = plateY + plateH / 2;
  {
    Vec3 p[4] = {{x, y0, zf}, {-x, y0, zf}, {-x, y1, zf}, {x, y1, zf}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    b.quad(p, uv, {0, 0, 1}, material());
  }
  {
    Vec3 p[4] = {{x, y0, -zf}, {-x, y0, -zf}, {-x, y1, -zf}, {x, y1, -zf}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The back gives each x the same u as the front does, so a mask taken from the picture cuts
    // both sides along one outline.
    b.quad(p, uv, {0, 0, -1}, {Paint::Masked, kMetal});
  }
}

void trafficLight(MeshBuilder& b, Vec3 s) {
  float housingH = s.y * 0.42f;
  float poleR = std::min({0.07f, s.x * 0.15f, s.z * 0.15f});
  float poleTop = s.y / 2 - housingH;
  b.cylinder(place({0, (-s.y / 2 + poleTop) / 2, 0}, {2 * poleR, poleTop + s.y / 2, 2 * poleR}), fixed(kMetal), 12);
  b.box(place({0, s.y / 2 - housingH / 2, 0}, {s.x, housingH, s.z}), material());
  // A back plate a little wider than the housing.
  b.box(place({0, s.y / 2 - housingH / 2, -s.z / 2 + 0.01f}, {s.x * 1.0f, housingH * 1.0f, 0.02f}),
        fixed(rgb(0.05f, 0.05f, 0.05f)));
}

void building(MeshBuilder& b, Vec3 s) {
  float roofH = std::min(0.4f, s.y * 0.05f);
  float wallH = s.y - roofH;
  const MeshBuilder::Look wall = material();
  const MeshBuilder::Look roof = fixed(rgb(0.3f, 0.28f, 0.27f));
  b.box(place({0, -s.y / 2 + wallH / 2, 0}, {s.x, wallH, s.z}), {wall, wall, roof, roof, wall, wall});
  // The roof slab overhangs the walls by 15 cm on each side, beyond the size asked for.
  b.box(place({0, s.y / 2 - roofH / 2, 0}, {s.x + 0.3f, roofH, s.z + 0.3f}), roof);
  // Windows on every face, one row per storey of 3 m; a door on the +Z face.
  int floors = std::max(1, static_cast<int>(wallH / 3.0f));
  // Storeys stretch to fill the wall: a 9 m building has 0.4 m of roof and 8.6 m of wall, which
  // makes 2 storeys of 4.3 m. Columns are fitted to the width in the same way.
  float storey = wallH / floors;
  const glm::vec4 glass = rgb(0.25f, 0.35f, 0.45f);
  auto face = [&](Vec3 centre, Vec3 across, Vec3 out, float width, bool door) {
    int cols = std::max(1, static_cast<int>(width / 3.0f));
    float colW = width / cols;
    for (int f = 0; f < floors; ++f)
      for (int c = 0; c < cols; ++c) {
        float y = -s.y / 2 + storey * (f + 0.55f);
        Vec3 p = centre + across * (-width / 2 + colW * (c + 0.5f)) + out * 0.03f;
        p.y = y;
        // Whole-number division picks the middle of an odd number of columns (1 of 0..2), and of
        // an even number the one just past the middle.
        bool isDoor = door && f == 0 && c == cols / 2;
        float w = std::min(1.3f, colW * 0.55f), h = std::min(1.5f, storey * 0.5f);
        if (isDoor) {
          w = std::min(1.2f, colW * 0.6f);
          h = std::min(2.2f, storey * 0.75f);
          p.y = -s.y / 2 + h / 2;
        }
        // `across` and `out` are axis directions that may be negative, so their absolute values
        // turn them into extents. The pane is 6 cm deep and centred 3 cm out, so its back touches
        // the wall and its front stands clear of it.
        Vec3 size = glm::abs(across) * w + Vec3(0, h, 0) + glm::abs(out) * 0.06f;
        b.box(place(p, size), fixed(isDoor ? rgb(0.35f, 0.22f, 0.12f) : glass));
      }
  };
  face({0, 0, s.z / 2}, {1, 0, 0}, {0, 0, 1}, s.x, true);
  face({0, 0, -s.z / 2}, {1, 0, 0}, {0, 0, -1}, s.x, false);
  face({s.x / 2, 0, 0}, {0, 0, 1}, {1, 0, 0}, s.z, false);
  face({-s.x / 2, 0, 0}, {0, 0, 1}, {-1, 0, 0}, s.z, false);
}

void tree(MeshBuilder& b, Vec3 s) {
  float w = std::min(s.x, s.z);
  float trunkH = s.y * 0.35f;
  b.cylinder(place({0, -s.y / 2 + trunkH / 2, 0}, {w * 0.14f, trunkH, w * 0.14f}), fixed(rgb(0.4f, 0.27f, 0.15f)), 10);
  // Two cones of foliage, the lower one wider.
  float c0 = -s.y / 2 + s.y * 0.22f;
  // This cone covers 22% to 72% of the height and the next 52% to 100%, so they overlap with no
  // gap. The trunk ends at 35%, hidden inside the foliage.
  b.cylinder(place({0, c0 + s.y * 0.25f, 0}, {s.x, s.y * 0.5f, s.z}), material(), 14, 0.0f);
  b.cylinder(place({0, s.y / 2 - s.y * 0.24f, 0}, {s.x * 0.75f, s.y * 0.48f, s.z * 0.75f}), material(rgb(1.08f, 1.08f, 1.08f)),
             14, 0.0f);
}

void marker(MeshBuilder& b, Vec3 s) {
  b.box(place({0, 0, 0}, s), material());
  // A frame along the vertical edges and the top: the same colour, more opaque.
  const MeshBuilder::Look frame = material(rgb(1, 1, 1, 2.2f));
  // Bars are 6% of the shortest side, kept between 4 and 15 cm: a 1 m marker gets 6 cm, a 3 m one
  // 15 cm. Each is set in by half its thickness, so the frame stays within the box.
  float t = std::clamp(std::min({s.x, s.y, s.z}) * 0.06f, 0.04f, 0.15f);
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      b.box(place({sx * (s.x / 2 - t / 2), 0, sz * (s.z / 2 - t / 2)}, {t, s.y, t}), frame);
  for (float sz : {-1.0f, 1.0f}) b.box(place({0, s.y / 2 - t / 2, sz * (s.z / 2 - t / 2)}, {s.x, t, t}), frame);
  for (float sx : {-1.0f, 1.0f}) b.box(place({sx * (s.x / 2 - t / 2), s.y / 2 - t / 2, 0}, {t, t, s.z}), frame);
}

}  // namespace

bool isComposite(ShapeKind k) {
  switch (k) {
    case ShapeKind::Box:
    case ShapeKind::Cylinder:
    case ShapeKind::Plane:
    case ShapeKind::Sphere: return false;
    // A kind added later counts as composite until it is listed above, and compositeMesh() then
    // draws it as a plain box.
    default: return true;
  }
}

MeshData compositeMesh(ShapeKind kind, Vec3 size, bool textured) {
  // Raises zero or negative sides to 1 mm, which keeps the scale matrices invertible for the
  // normals.
  Vec3 s = glm::max(size, Vec3(0.001f));
  MeshBuilder b;
  switch (kind) {
    case ShapeKind::Road: road(b, s, textured); break;
    case ShapeKind::RoadCorner: roadCorner(b, s, textured); break;
    case ShapeKind::Car: car(b, s); break;
    case ShapeKind::SignPost: signPost(b, s); break;
    case ShapeKind::TrafficLight: trafficLight(b, s); break;
    case ShapeKind::Building: building(b, s); break;
    case ShapeKind::Tree: tree(b, s); break;
    case ShapeKind::Marker: marker(b, s); break;
    default: b.box(place({0, 0, 0}, s), material()); break;
  }
  return b.take();
}

Colour defaultPaint(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Road:
    case ShapeKind::RoadCorner: return {0.22f, 0.22f, 0.24f, 1};
    case ShapeKind::TrafficLight: return {0.12f, 0.12f, 0.13f, 1};
    case ShapeKind::Tree: return {0.2f, 0.5f, 0.2f, 1};
    case ShapeKind::Marker: return {1.0f, 0.85f, 0.1f, 0.45f};
    default: return {1, 1, 1, 1};
  }
}

bool alwaysTranslucent(ShapeKind kind) { return kind == ShapeKind::Marker; }

}  // namespace kovel
