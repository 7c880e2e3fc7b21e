// The binding table: defaults every context can use, a clash refused with its holder, stored
// changes read back, and a damaged entry that keeps the defaults.
#include <gtest/gtest.h>

#include "platform/Bindings.h"
#include "platform/Settings.h"

namespace kovel {
namespace {

// Dereferences the parse result unchecked, so the text must be a name that parses. Names that may
// be malformed go through parseInput itself, as in the round-trip test.
InputName in(const char* text) { return *parseInput(text); }

TEST(Bindings, DefaultsShareInputsOnlyBetweenContextsThatNeverMeet) {
  Bindings b;
  for (const auto& a : actionTable()) {
    EXPECT_FALSE(b.inputsOf(a.name).empty()) << a.name;
    // Looks up each default input in reverse. Any other action found on it must belong to a
    // context that is never active together with this one, or one press would fire both.
    for (const auto& input : b.inputsOf(a.name))
      for (auto other : b.actionsOf(input))
        if (other != a.name) {
          EXPECT_FALSE(contextsOverlap(a.context, findAction(other)->context)) << a.name << " " << other;
        }
  }
  // key:Up belongs to two actions at once, and only the context passed in decides which one
  // answers.
  EXPECT_EQ(b.actionIn(in("key:Up"), ActionContext::Menu), "ui.up");
  EXPECT_EQ(b.actionIn(in("key:Up"), ActionContext::Drive), "drive.throttle");
  EXPECT_EQ(b.actionIn(in("key:F12"), ActionContext::Drive), "screenshot");
  EXPECT_EQ(b.actionIn(in("key:Keypad_Enter"), ActionContext::Menu), "ui.accept");
}

TEST(Bindings, InputNamesReadAndWriteTheSame) {
  struct Case { const char* text; bool valid; };
  for (auto c : {Case{"key:Up", true}, Case{"pad:dpup", true}, Case{"axis:leftx", true}, Case{"key:Keypad_Enter", true},
                 Case{"Up", false}, Case{"key:", false}, Case{"mouse:1", false}, Case{"key:a:b", false}}) {
    auto p = parseInput(c.text);
    EXPECT_EQ(p.has_value(), c.valid) << c.text;
    if (p) {
      EXPECT_EQ(formatInput(*p), c.text);
    }
  }
  // The underscore stands for a space inside a name, because the stored list puts spaces between
  // its inputs.
  EXPECT_EQ(in("key:Keypad_Enter").name, "Keypad Enter");
}

TEST(Bindings, ABindingIsStoredAndAClashRefusedWithItsHolder) {
  MemorySettings store;
  Bindings b;
  auto r = b.bind("drive.throttle", in("key:I"), in("key:W"), &store);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(store.getString("controls.drive.throttle"), "key:Up key:I axis:righttrigger");

  // With nullopt nothing is replaced, so this would add an input.
  r = b.bind("drive.brake", in("key:I"), std::nullopt, &store);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.clashWith, "drive.throttle");
  r = b.bind("drive.brake", in("key:F11"), std::nullopt, &store);  // an always-action's key
  EXPECT_EQ(r.clashWith, "fullscreen");
  EXPECT_TRUE(b.bind("ui.accept", in("key:I"), std::nullopt, &store).ok);  // menus never drive
  EXPECT_FALSE(b.bind("drive.brake", in("axis:leftx"), std::nullopt, &store).ok);  // a button, no axis
  // Names SDL gives that a stored list could not read back: the store keeps what it had.
  for (const char* name : {"Keypad :", ""}) {
    // Built by hand, since parseInput would not yield these names. No action holds them, so the
    // refusal leaves clashWith empty.
    r = b.bind("drive.brake", InputName{InputName::Key, name}, std::nullopt, &store);
    EXPECT_FALSE(r.ok) << name;
    EXPECT_EQ(r.clashWith, "") << name;
  }
  EXPECT_FALSE(store.has("controls.drive.brake"));

  Bindings again;
  again.load(store);
  // The stored list replaces the default one instead of adding to it, which is why key:W no longer
  // triggers.
  EXPECT_TRUE(again.triggers(in("key:I"), "drive.throttle"));
  EXPECT_FALSE(again.triggers(in("key:W"), "drive.throttle"));
  EXPECT_TRUE(again.triggers(in("key:I"), "ui.accept"));

  again.resetToDefaults(&store);
  EXPECT_FALSE(store.has("controls.drive.throttle"));
  EXPECT_TRUE(again.triggers(in("key:W"), "drive.throttle"));
}

TEST(Bindings, ADamagedEntryKeepsTheDefaultsAndIsNamed) {
  MemorySettings store;
  store.setString("controls.drive.brake", "key:Space nonsense");
  Bindings b;
  std::vector<std::string> problems;
  b.load(store, &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("controls.drive.brake"), std::string::npos);
  // pad:x is not in the damaged entry, so it can only come from the defaults.
  EXPECT_TRUE(b.triggers(in("pad:x"), "drive.brake"));
}

}  // namespace
}  // namespace kovel
