// World placements are kept per object after they are worked out: every change to an object's or a
// parent's placement, or to its parent, must show in it and its branch, and in nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/TestWorld.h"

namespace kovel {
namespace {

struct Placed {
  Vec3 position, scale;
  Quat rotation;
};

// The world placement worked out afresh from the local ones, as the object once did on every call.
Placed fresh(const Object& o) {
  if (!o.parent()) return {o.localPosition(), o.localScale(), o.localRotation()};
  Placed up = fresh(*o.parent());
  return {up.position + up.rotation * (up.scale * o.localPosition()), up.scale * o.localScale(),
          up.rotation * o.localRotation()};
}

void expectFresh(const Object& o, const std::string& when) {
  Placed f = fresh(o);
  const Vec3 p = o.position(), s = o.scale();
  const Quat r = o.rotation();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(p[i], f.position[i]) << o.name() << " position " << i << " after " << when;
    EXPECT_FLOAT_EQ(s[i], f.scale[i]) << o.name() << " scale " << i << " after " << when;
  }
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r[i], f.rotation[i]) << o.name() << " rotation " << i << " after " << when;
}

Quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)); }

TEST(ObjectPose, EveryChangeReachesTheBranchBelowAndNothingElse) {
  ScriptRegistry reg;
  test::TestWorld tw(reg);
  World& w = tw.make();
  // a - b - c, and d on its own; b's first child c, then e beside it.
  auto a = std::make_unique<Object>(w, "a");
  auto d = std::make_unique<Object>(w, "d");
  Object& b = a->addChild(std::make_unique<Object>(w, "b"));
  Object& c = b.addChild(std::make_unique<Object>(w, "c"));
  Object& e = b.addChild(std::make_unique<Object>(w, "e"));
  b.setLocalPose(Vec3(1, 0, 0), yaw(90));
  c.setLocalPose(Vec3(0, 0, 2), Quat(1, 0, 0, 0));
  e.setLocalPose(Vec3(0, 1, 0), yaw(-30));
  d.get()->setLocalPose(Vec3(5, 0, 5), yaw(180));
  Object* all[] = {a.get(), &b, &c, &e, d.get()};

  struct Step {
    const char* what;
    std::function<void()> change;
    Object* moved;                // the object whose branch changed placement
    std::vector<Object*> reading;  // read after the change (the rest stays cached from before)
  };
  std::unique_ptr<Object> loose;
  Step steps[] = {
      {"a moved", [&] { a->setLocalPose(Vec3(0, 0, 10), yaw(45)); }, a.get(), {&c}},
      {"a turned", [&] { a->turnY(30); }, a.get(), {&c, &e}},
      {"a scaled", [&] { a->setLocalScale(Vec3(2, 1, 2)); }, a.get(), {&c}},
      {"c placed in the world", [&] { c.setPosition(Vec3(3, 4, 5)); }, &c, {&c}},
      {"c turned in the world", [&] { c.setRotation(yaw(10)); }, &c, {&c}},
      // b read alone, then a moved: b is marked again, c and e were still marked from b's change.
      {"b moved", [&] { b.setLocalPose(Vec3(0, 2, 0), yaw(15)); }, &b, {&b}},
      {"a moved after b", [&] { a->setPosition(Vec3(-4, 0, 1)); }, a.get(), {&c, &e}},
      {"b taken out", [&] { loose = a->detachChild(b); }, &b, {&c}},
      {"b put under d", [&] { d->addChild(std::move(loose)); }, &b, {&c, &e}},
      {"d moved", [&] { d->moveTo(*a); }, d.get(), {&c}},
  };
  for (Object* o : all) expectFresh(*o, "set-up");
  for (auto& step : steps) {
    std::map<const Object*, std::uint64_t> stamps;
    for (Object* o : all) stamps[o] = o->poseStamp();
    step.change();
    for (Object* o : step.reading) expectFresh(*o, step.what);
    for (Object* o : all) {
      bool below = false;
      for (const Object* p = o; p; p = p->parent()) below = below || p == step.moved;
      if (below)
        EXPECT_GT(o->poseStamp(), stamps[o]) << o->name() << " after " << step.what;
      else
        EXPECT_EQ(o->poseStamp(), stamps[o]) << o->name() << " after " << step.what;
      expectFresh(*o, step.what);
    }
  }
  EXPECT_EQ(b.parent(), d.get());
}

}  // namespace
}  // namespace kovel
