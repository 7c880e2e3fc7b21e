#pragma once
// The driving test: a drive through free drive's town on one of several routes, the examiner
// saying where to go, marked as a practical test.
//
// As the scene opens the test chooses its route (seeded: `TestSeed`, else a fresh seed; the
// choice and the seed are one `log` line) and puts its points in the level's "Route", where the
// autopilot, the fault log and the way back read a level's route. From the route's lanes in the
// town's road graph it works out the examiner's directions: before each junction where the route
// turns, "Take the next road on the left/right"; before a roundabout, which exit; going straight
// on at a junction after a turn, "Follow the road ahead". Each is spoken (with its caption) once
// the car is within kSayBefore metres of the junction, and not before the junction before it is
// passed.
//
// When the level ends (its completion or failure panel comes) the marking sheet stands in their
// place: every fault of the fault log in its class, and the result: a pass with at most
// kMaxDrivingFaults driving faults and no serious or dangerous one. A pass with fewer driving
// faults than any before is stored as the best result ("TestBest": the driving faults of the
// best pass).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driving/LevelState.h"
#include "driving/RoadGraph.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sound.h"
#include "platform/Widgets.h"

namespace kovel {

class LevelController;
class ScriptRegistry;
struct Fault;

enum class FaultClass { Driving, Serious, Dangerous };
// The class a test marks a fault of this kind in: touching a person or another car is
// dangerous; a red light, a no-entry, a crossing not given way at, leaving a stop before GO, the
// wrong side and more than 30 % over the limit serious; every other fault a driving fault.
FaultClass faultClass(const std::string& kind);
const char* faultClassText(FaultClass c);  // "Driving fault", in English (translated as drawn)

inline constexpr int kMaxDrivingFaults = 15;
struct TestMarks {
  int driving = 0, serious = 0, dangerous = 0;
  bool passed() const { return driving <= kMaxDrivingFaults && serious == 0 && dangerous == 0; }
};
TestMarks markTest(const std::vector<Fault>& faults);

// One of the examiner's directions: where along the route (metres) the junction begins, from
// where it may first be given, and what is said (an index into DrivingTest::Directions).
struct Direction {
  enum Say { Left, Right, Ahead, Exit1, Exit2, Exit3 };
  float at = 0;
  float from = 0;
  Say say = Ahead;
};
// The directions of a route that drives `lanes` (names of the graph's lanes, in order) from
// `startAlong` metres into the first of them.
std::vector<Direction> directionsOf(const RoadGraph& graph, const std::vector<std::string>& lanes, float startAlong);

// On each of the test's routes: the graph's lanes it drives, in order.
class TestRoute : public Script {
 public:
  static constexpr const char* kTypeName = "TestRoute";
  RefList<Object> lanes;
};

class DrivingTest : public Script {
 public:
  static constexpr const char* kTypeName = "DrivingTest";
  static constexpr float kSayBefore = 45;  // m before a junction that its direction is given

  Ref<Object> Route;        // the level's route, filled with the chosen one's points
  RefList<Object> Choices;  // the routes, each with its TestRoute, points and give-ways
  Ref<Object> Graph;        // the town's road graph
  Ref<Object> Car;          // the player's car: its fault log and its place along the route
  Ref<LevelController> game;
  RefList<Sound> Directions;  // by Direction::Say
  Ref<Object> Sheet;
  Ref<Text> Result, Driving, Serious, Dangerous, Best;
  Ref<Object> Caption;  // the voices' caption line, which the sheet takes away
  // A pass's certificate: its button on the sheet, and the card with the player's name, the
  // date and the result, whose Save keeps it as a picture in the data folder.
  Ref<Object> CertificateButton, Certificate;
  Ref<Text> CertificateName, CertificateDate, CertificateResult, CertificateSaved;

  // Buttons.
  void OpenCertificate();
  void SaveCertificate();
  void CloseCertificate();

  void awake() override;
  void start() override;
  void update() override;

  int chosen() const { return chosen_; }
  const std::vector<Direction>& directions() const { return directions_; }

 private:
  void showSheet();
  int chosen_ = -1;
  std::vector<Direction> directions_;
  std::size_t next_ = 0;  // the first direction not yet given
  bool marked_ = false;
};

void registerDrivingTest(ScriptRegistry& r);

}  // namespace kovel
