// What the driving report says: each row's words with the fault's numbers in them, the clock
// as a player reads it, and where a fault lies along its route.
#include <gtest/gtest.h>

#include <string>

#include "driving/FaultLog.h"
#include "driving/FaultRules.h"
#include "platform/Language.h"

namespace kovel {
namespace {

Fault fault(std::string kind, double clock, std::vector<std::pair<std::string, float>> numbers) {
  Fault f;
  f.kind = std::move(kind);
  f.clock = clock;
  f.numbers = std::move(numbers);
  return f;
}

TEST(FaultRules, TheSentenceCarriesTheNumbersAndTheTime) {
  struct Case {
    Fault f;
    const char* said;
  };
  const Case cases[] = {
      {fault("stop-early", 41.3, {{"speed", 12.4f}}), "Left the stop zone at 12 km/h before GO, at 0:41"},
      {fault("stop-fast", 59.6, {{"speed", 37.5f}}), "Came into the stop zone at 38 km/h, at 1:00"},
      {fault("off-road", 125, {{"wheels", 2}, {"speed", 30.2f}}),
       "Drove off the road with 2 wheels at 30 km/h, at 2:05"},
      {fault("bend-speed", 3, {{"speed", 51}, {"sideways", 4.86f}}),
       "Took a bend at 51 km/h, 4.9 m/s\u00b2 sideways, at 0:03"},
      // A number the fault lacks reads 0; a kind with no row is named as it is.
      {fault("red-light", 0, {}), "Drove past a red light at 0 km/h, at 0:00"},
      {fault("unheard-of", 61, {{"speed", 9}}), "unheard-of, at 1:01"},
  };
  for (const Case& c : cases) EXPECT_EQ(faultSentence(c.f), c.said) << c.f.kind;
  // In the units the speedometer shows; a speed limit as its signs show it.
  EXPECT_EQ(faultSentence(fault("stop-early", 41.3, {{"speed", 48.3f}}), true),
            "Left the stop zone at 30 mph before GO, at 0:41");
  EXPECT_EQ(faultSentence(fault("speeding", 70, {{"speed", 57.2f}, {"limit", 50}})),
            "Drove at 57 km/h for 3 s where the limit is 50 km/h, at 1:10");
  EXPECT_EQ(faultSentence(fault("speeding-serious", 8, {{"speed", 76}, {"limit", 48.28f}}), true),
            "Drove at 47 mph where the limit is 30 mph, at 0:08");
}

// In another language the translated row is filled: the numbers go where its sentence puts them,
// the speed's unit in that language.
TEST(FaultRules, TheTranslatedSentenceCarriesTheNumbers) {
  setCatalogueFolder(std::string(KOVEL_LOCALE_DIR));
  const Fault late = fault("stop-early", 41.3, {{"speed", 12.4f}});
  EXPECT_EQ(faultSentence(late, false, "fr"), "Sortie de la zone d'arrêt à 12 km/h avant GO, à 0:41");
  EXPECT_EQ(faultSentence(late, false, "ru"), "Выезд из зоны остановки на 12 км/ч до GO, в 0:41");
  EXPECT_EQ(faultSentence(fault("hazard", 65, {{"speed", 20}}), true, "ja"), "12 mphで障害物に衝突（1:05）");
  EXPECT_EQ(faultSentence(late, false, "en"), "Left the stop zone at 12 km/h before GO, at 0:41");
  EXPECT_EQ(faultSentence(fault("speeding-serious", 8, {{"speed", 76}, {"limit", 50}}), false, "ru"),
            "Ехал 76 км/ч при ограничении 50 км/ч, в 0:08");
}

// A row added later must be reachable by its kind and say when the fault was.
TEST(FaultRules, EachKindHasOneRowThatGivesTheTime) {
  for (const FaultRule& r : faultRules()) {
    EXPECT_EQ(faultRule(r.kind), &r) << r.kind << ": a second row of the same kind";
    EXPECT_NE(std::string(r.said).find("{time}"), std::string::npos) << r.kind;
  }
}

TEST(FaultRules, AFaultLiesWhereItsNearestPointOnTheRouteIs) {
  const std::vector<Vec2> route = {{0, 0}, {0, 10}, {10, 10}};
  EXPECT_FLOAT_EQ(metresAlong(route, {1, 4}), 4);     // beside the first leg
  EXPECT_FLOAT_EQ(metresAlong(route, {6, 12}), 16);   // beside the second
  EXPECT_FLOAT_EQ(metresAlong(route, {-3, -3}), 0);   // before the start
  EXPECT_FLOAT_EQ(metresAlong(route, {14, 10}), 20);  // past the end
  EXPECT_FLOAT_EQ(metresAlong({}, {1, 1}), 0);
}

}  // namespace
}  // namespace kovel
