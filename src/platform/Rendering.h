#pragma once
// What the renderer draws of an object: its shape and material, cameras, animation states.
#include <map>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace kovel {

// The shapes scene objects are drawn with. Composite shapes are built by the renderer from
// boxes and cylinders; `size` is their bounding box in metres.
enum class ShapeKind { Box, Cylinder, Plane, Sphere, Road, RoadCorner, Car, SignPost, TrafficLight, Building, Tree, Marker };
const char* shapeKindName(ShapeKind k);
bool parseShapeKind(const std::string& s, ShapeKind& out);

struct Material {
  Colour colour;
  std::string texture;  // file under assets/images, or empty
  Vec2 textureScale{1.0f, 1.0f};
  bool unlit = false;
};

class MeshRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";
  const std::string& typeName() const override;
  ShapeKind shape = ShapeKind::Box;
  Vec3 size{1.0f};
  Material material;  // this object's own copy
  bool enabled = true;
  bool castsShadow = true;
  Vec2 textureOffset() const { return offset_; }
  void setTextureOffset(Vec2 uv);

 private:
  Vec2 offset_{0.0f};
};

class Camera : public Component {
 public:
  static constexpr const char* kTypeName = "Camera";
  const std::string& typeName() const override;
  float fovDegrees = 60;
  float nearPlane = 0.1f, farPlane = 500;
  int priority = 0;  // among shown cameras the highest draws
};

// An animation state machine reduced to what the game drives: boolean parameters, and
// per-state motion the renderer plays (a slide and a turn while a parameter holds).
class Animator : public Component {
 public:
  static constexpr const char* kTypeName = "Animator";
  const std::string& typeName() const override;
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  struct Motion {
    Vec3 moveTo{0.0f};       // local position the object eases to while the parameter is true
    Vec3 turnToDegrees{0.0f};
    float seconds = 1;
  };
  std::map<std::string, Motion> motions;  // by parameter name

 private:
  std::map<std::string, bool> params_;
};

}  // namespace kovel
