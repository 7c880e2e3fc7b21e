// Object ids belong to the world that made the objects: two runs in one process number their
// objects alike, and a reference asks its own world whether its object still lives.
#include <gtest/gtest.h>

#include "platform/Ref.h"
#include "platform/TestWorld.h"

namespace kovel {
namespace {

const char* kScene = R"({"objects": [{"name": "One"}, {"name": "Two"}]})";

TEST(ObjectIds, EachWorldNumbersItsObjectsAfreshAndARefAsksItsOwnWorld) {
  ScriptRegistry reg;
  test::TestWorld first(reg), second(reg);
  ASSERT_TRUE(first.open("s", kScene));
  ASSERT_TRUE(second.open("s", kScene));
  Object* gone = first.world->find("Two");
  Object* kept = second.world->find("Two");
  ASSERT_TRUE(gone && kept);
  EXPECT_EQ(gone->id(), kept->id()) << "the same scene gets the same ids in a second world";

  Ref<Object> ref;
  ref.set(gone);
  RefList<Object> list;
  list.set({first.world->find("One"), gone});
  gone->remove();
  first.frames(1);
  EXPECT_EQ(ref.ptr(), nullptr) << "removed from its world, though the other has an object of its id";
  EXPECT_THROW(list[1], SceneFault);
  EXPECT_NO_THROW(list[0]);
  EXPECT_EQ(second.world->objectById(kept->id()), kept);
}

}  // namespace
}  // namespace kovel
