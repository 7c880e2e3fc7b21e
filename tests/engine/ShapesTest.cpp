// The shapes' geometry: inside their bounding box, facing out, and painted as documented.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Shapes.h"

namespace kovel {
namespace {

// Builds each case with and without a texture and checks its bounds, normals and winding. The
// height may miss by 5 percent, but by at least 3 cm, so that thin shapes are not held to a hair:
// a road 0.05 high gets 0.03, a building 14 high gets 0.7.
TEST(Shapes, EveryShapeFillsItsBoxAndItsTrianglesFaceOut) {
  // Each shape at the sizes the scenes give it, and a stretched one.
  const std::pair<ShapeKind, Vec3> cases[] = {
      {ShapeKind::Road, {8, 0.05f, 40}},        {ShapeKind::Road, {6, 0.2f, 3}},
      {ShapeKind::RoadCorner, {8, 0.05f, 8}},   {ShapeKind::RoadCorner, {12, 0.1f, 6}},
      {ShapeKind::Car, {1.8f, 1.4f, 4.2f}},     {ShapeKind::Car, {2.5f, 3, 9}},
      {ShapeKind::SignPost, {0.9f, 2.8f, 0.1f}}, {ShapeKind::SignPost, {2, 4, 0.3f}},
      {ShapeKind::TrafficLight, {0.5f, 3.2f, 0.4f}}, {ShapeKind::Building, {12, 14, 10}},
      {ShapeKind::Building, {4, 2.5f, 30}},     {ShapeKind::Tree, {3, 6, 3}},
      {ShapeKind::Marker, {8, 3, 2}},           {ShapeKind::Marker, {2.6f, 0.05f, 5}},
  };
  for (auto [k, size] : cases)
      for (bool textured : {false, true}) {
        MeshData m = compositeMesh(k, size, textured);
        ASSERT_FALSE(m.empty()) << shapeKindName(k);
        // Start inside out, so the first vertex sets both corners. The mesh is known not to be
        // empty by now, so they do get set.
        Vec3 lo(1e9f), hi(-1e9f);
        for (auto& v : m.vertices) {
          lo = glm::min(lo, v.position);
          hi = glm::max(hi, v.position);
          EXPECT_NEAR(glm::length(v.normal), 1, 1e-3) << shapeKindName(k);
        }
        // Within the box (roofs, bumpers and painted lines may stand a few centimetres proud).
        const float slack = 0.2f;
        // The box is centred on the origin: a road 8 wide may reach from -4.2 to 4.2 in x.
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(lo, -size / 2.0f - slack))) << shapeKindName(k);
        EXPECT_TRUE(glm::all(glm::lessThanEqual(hi, size / 2.0f + slack))) << shapeKindName(k);
        // And filling it: the shape reaches the box's height.
        EXPECT_NEAR(hi.y - lo.y, size.y, std::max(0.03f, size.y * 0.05f)) << shapeKindName(k);
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
          const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
          // Points to the side from which the corners run counter-clockwise, and its length is
          // twice the triangle's area.
          Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
          // A triangle with no area has no facing to check.
          if (glm::length(face) < 1e-9f) continue;
          // The corners' normals are summed because on a rounded surface they may differ from each
          // other; the winding has to agree with them as a whole.
          EXPECT_GE(glm::dot(face, a.normal + b.normal + c.normal), 0) << shapeKindName(k) << " triangle " << i / 3;
        }
      }
}

// The height must be exact to 0.0001, while the width is allowed 0.01. Depth is not measured.
TEST(Shapes, UnitMeshesAreCentredWithUnitSize) {
  for (const MeshData& m : {unitBoxMesh(), unitCylinderMesh(), unitSphereMesh()}) {
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    EXPECT_NEAR(lo.y, -0.5f, 1e-4);
    EXPECT_NEAR(hi.y, 0.5f, 1e-4);
    EXPECT_NEAR(hi.x - lo.x, 1, 0.01);
  }
}

TEST(Shapes, UntexturedRoadsGetMarkingsAndSignsShowTheirFaceOnPlusZ) {
  // Paint is stored in the vertex as a float, so the enum is cast to compare. Each match adds one.
  auto fixedCount = [](const MeshData& m) {
    int n = 0;
    for (auto& v : m.vertices) n += v.paint == static_cast<float>(Paint::Fixed);
    return n;
  };
  EXPECT_GT(fixedCount(compositeMesh(ShapeKind::Road, {8, 0.05f, 40}, false)), 0);
  EXPECT_EQ(fixedCount(compositeMesh(ShapeKind::Road, {8, 0.05f, 40}, true)), 0) << "the texture has the markings";
  MeshData sign = compositeMesh(ShapeKind::SignPost, {0.9f, 2.8f, 0.1f}, true);
  int front = 0, masked = 0;
  for (auto& v : sign.vertices) {
    if (v.paint == static_cast<float>(Paint::Material)) {
      // Above 0.99 means within about 8 degrees of straight ahead.
      EXPECT_GT(v.normal.z, 0.99f) << "the picture faces +Z";
      ++front;
    }
    masked += v.paint == static_cast<float>(Paint::Masked);
  }
  // Four vertices, one for each corner of a single rectangle.
  EXPECT_EQ(front, 4);
  EXPECT_EQ(masked, 4) << "the back is cut to the same outline";
  // Nothing of the post stands in front of its picture, at the scenes' sizes and others.
  for (Vec3 size : {Vec3{1.2f, 3.2f, 0.1f}, Vec3{0.9f, 2.8f, 0.1f}, Vec3{2, 4, 0.3f}, Vec3{1, 3, 0.02f}}) {
    MeshData post = compositeMesh(ShapeKind::SignPost, size, true);
    // Ends as the z of the picture's rearmost vertex, so the strict comparison below puts the rest
    // of the post behind the whole picture. A vertex level with it fails too.
    float face = 1e9f;
    for (auto& v : post.vertices)
      if (v.paint == static_cast<float>(Paint::Material)) face = std::min(face, v.position.z);
    for (auto& v : post.vertices)
      if (v.paint != static_cast<float>(Paint::Material))
        EXPECT_LT(v.position.z, face) << "size " << size.x << " x " << size.y << " x " << size.z << ": a vertex at z "
                                      << v.position.z << " stands before the picture";
  }
  EXPECT_EQ(defaultPaint(ShapeKind::Box), (Colour{1, 1, 1, 1}));
  EXPECT_LT(defaultPaint(ShapeKind::Road).r, 0.5f) << "a plain road is asphalt, not white";
}

}  // namespace
}  // namespace kovel
