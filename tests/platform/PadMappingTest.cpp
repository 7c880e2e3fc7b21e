// The gamepad mapper's answers as SDL mapping elements, the line it writes, and the mapping file
// with a pad mapped again.
#include <gtest/gtest.h>

#include "platform/PadMapping.h"

namespace kovel {
namespace {

constexpr RawPadInput button(int i) { return {RawPadInput::Button, i, 1, false}; }
constexpr RawPadInput hat(int v) { return {RawPadInput::Hat, 0, v, false}; }
constexpr RawPadInput axis(int i, int sign, bool restsAtEnd = false) { return {RawPadInput::Axis, i, sign, restsAtEnd}; }

TEST(PadMapping, EachRawElementStandsForWhatItCan) {
  struct Case {
    const char* target;
    RawPadInput raw;
    const char* element;  // nullptr: no answer for this target
  };
  const Case cases[] = {
      {"a", button(3), "b3"},
      {"dpleft", hat(8), "h0.8"},
      {"b", axis(4, -1), "-a4"},                   // half an axis as a button
      {"leftx", axis(0, 1), "a0"},                 // the stick pushed right
      {"leftx", axis(1, -1), "a1~"},               // an axis that runs the other way, turned round
      {"leftx", button(2), nullptr},               // a button is no stick
      {"leftx", hat(2), nullptr},
      {"righttrigger", axis(5, 1, true), "a5"},    // resting at one end: its whole travel
      {"lefttrigger", axis(5, -1, true), "a5~"},
      {"righttrigger", axis(2, 1), "+a2"},         // resting in the middle: the half pushed
      {"lefttrigger", button(6), "b6"},
  };
  for (const Case& c : cases) {
    auto e = mappingElement(c.target, c.raw);
    if (c.element) {
      EXPECT_EQ(e.value_or("none"), c.element) << c.target;
    } else {
      EXPECT_FALSE(e) << c.target << " took " << *e;
    }
  }
}

TEST(PadMapping, TheDraftAsksInTurnSkipsAndWritesOneLine) {
  PadMappingDraft d({"03000000aabb00001122000011010000", "Odd, pad"});
  EXPECT_FALSE(d.line("Linux")) << "nothing answered, nothing to write";
  EXPECT_EQ(d.asking(), "a");
  EXPECT_TRUE(d.answer(button(1)));
  EXPECT_EQ(d.asking(), "b");
  EXPECT_TRUE(d.answer(button(1))) << "an element already given skips";
  EXPECT_EQ(d.asking(), "x");
  d.skip();
  EXPECT_TRUE(d.answer(button(0)));  // y
  while (d.asking() != "leftx") d.skip();
  EXPECT_FALSE(d.answer(button(7))) << "the stick waits for an axis";
  EXPECT_TRUE(d.answer(axis(0, 1)));
  EXPECT_TRUE(d.answer(axis(2, 1, true)));
  EXPECT_TRUE(d.answer(axis(3, 1, true)));
  EXPECT_TRUE(d.finished());
  EXPECT_FALSE(d.answer(button(9)));
  // The comma of the pad's name would end its field: it becomes a space.
  EXPECT_EQ(d.line("Linux").value_or(""),
            "03000000aabb00001122000011010000,Odd  pad,a:b1,y:b0,leftx:a0,lefttrigger:a2,righttrigger:a3,platform:Linux,");
  PadMappingDraft bad({"not a guid", "x"});
  bad.answer(button(0));
  EXPECT_FALSE(bad.line("Linux")) << "a line SDL would refuse is not written";
}

TEST(PadMapping, AMappedPadReplacesItsOwnLineAndKeepsTheOthers) {
  const std::string a1 = "0300000011110000aaaa000000000000,One,a:b0,platform:Linux,";
  const std::string a2 = "0300000011110000aaaa000000000000,One,a:b2,platform:Linux,";
  const std::string b = "0300000022220000bbbb000000000000,Two,a:b1,platform:Linux,";
  EXPECT_EQ(withMappingLine("", a1), a1 + "\n");
  EXPECT_EQ(withMappingLine("# mine\r\n" + a1 + "\n" + b, a2), "# mine\n" + b + "\n" + a2 + "\n");
  EXPECT_EQ(withMappingLine(a1 + "\n\n" + b + "\n", a2), "\n" + b + "\n" + a2 + "\n");
}

}  // namespace
}  // namespace kovel
