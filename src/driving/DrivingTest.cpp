/*
 * Runs a marked drive over a route picked at random, from the choice of route to the result sheet
 * and certificate. awake() moves the chosen route's points into the level's route, and start()
 * needs them there to measure where on the first lane the drive begins. directionsOf turns the
 * lanes into a list ordered along the route, which update() walks with next_ as the car advances.
 * When a panel of the level's end is shown, showSheet() marks the fault log once and marked_ stops
 * everything after it.
 */
#include "driving/DrivingTest.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <random>
#include <unordered_map>

#include "driving/FaultLog.h"
#include "driving/LevelController.h"
#include "driving/RoadGuide.h"
#include "driving/VoiceCaption.h"
#include "platform/Language.h"
#include "platform/RoadSide.h"
#include "platform/ScriptType.h"
#include "platform/Settings.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr const char* kBestKey = "TestBest";
constexpr float kPassedBy = 5;  // m past a junction's start where its direction is no longer given
}  // namespace

// A kind not named here counts as a driving fault, so a new kind that should weigh more has to be
// added to one of these tests.
FaultClass faultClass(const std::string& kind) {
  if (kind == "pedestrian" || kind == "scrape-car") return FaultClass::Dangerous;
  if (kind == "red-light" || kind == "no-entry" || kind == "crossing" || kind == "stop-early" || kind == "wrong-side" ||
      kind == "speeding-serious")
    return FaultClass::Serious;
  return FaultClass::Driving;
}

const char* faultClassText(FaultClass c) {
  switch (c) {
    case FaultClass::Driving: return N_("Driving fault");
    case FaultClass::Serious: return N_("Serious fault");
    case FaultClass::Dangerous: return N_("Dangerous fault");
  }
  return "";
}

// A log with one red-light, one pedestrian and one kind not listed in faultClass gives one mark in
// each class. Driving faults alone still pass at 15 and fail at 16.
TestMarks markTest(const std::vector<Fault>& faults) {
  TestMarks m;
  for (const Fault& f : faults) switch (faultClass(f.kind)) {
      case FaultClass::Driving: ++m.driving; break;
      case FaultClass::Serious: ++m.serious; break;
      case FaultClass::Dangerous: ++m.dangerous; break;
    }
  return m;
}

std::vector<Direction> directionsOf(const RoadGraph& graph, const std::vector<std::string>& lanes, float startAlong) {
  std::unordered_map<std::string, int> index;
  // Lanes are matched by name; if two lanes shared one, the later would win.
  for (std::size_t i = 0; i < graph.lanes.size(); ++i) index[graph.lanes[i].name] = static_cast<int>(i);
  std::vector<const RoadGraph::Lane*> route;
  for (const std::string& name : lanes) {
    auto it = index.find(name);
    if (it == index.end()) return {};  // a route the graph does not hold has no directions
    route.push_back(&graph.lanes[it->second]);
  }
  // Distances count from where the drive begins, so the first lane starts below zero. Lanes of 50,
  // 10 and 80 m entered 20 m in give -20, 30, 40 and 120. The extra last entry is the route's end,
  // which keeps startOf[end] valid when the route stops inside a junction.
  std::vector<float> startOf(route.size() + 1, -startAlong);
  for (std::size_t i = 0; i < route.size(); ++i) startOf[i + 1] = startOf[i] + route[i]->length();

  // A piece of a roundabout's ring: it has the way, and leads on round the ring (a road with the
  // way leads into junctions, whose lanes ask nothing).
  auto ringPiece = [&](const RoadGraph::Lane& l) {
    return l.junction < 0 && l.control == RoadGraph::Control::Priority &&
           std::any_of(l.next.begin(), l.next.end(), [&](int n) {
             return graph.lanes[n].junction < 0 && graph.lanes[n].control == RoadGraph::Control::Priority;
           });
  };
  std::vector<Direction> out;
  Direction::Say last = Direction::Ahead;  // the test begins on the road ahead
  float passed = 0;                        // where the junction before ends
  for (std::size_t i = 0; i < route.size(); ++i) {
    const RoadGraph::Lane& lane = *route[i];
    if (lane.junction < 0) continue;
    Direction d;
    d.at = startOf[i];
    d.from = passed;
    std::size_t end = i + 1;
    // A junction lane that leads onto a ring piece is the way into a roundabout, so the exit is
    // announced in place of the lane's own turn.
    if (end < route.size() && ringPiece(*route[end])) {
      // Round the ring: each piece that ends where a way off leaves it passes an exit.
      int exits = 0;
      // Only pieces with more than one way on count. Driving pieces with 2, 1 and 2 ways on passes
      // two exits and gives Exit2.
      for (; end < route.size() && ringPiece(*route[end]); ++end)
        if (route[end]->next.size() > 1) ++exits;
      if (end < route.size()) ++end;  // and off it, by its way out
      // The clamp keeps the value inside the enum: a count of 0 gives Exit1, and 3 or more gives
      // Exit3.
      d.say = static_cast<Direction::Say>(Direction::Exit1 + std::clamp(exits - 1, 0, 2));
    } else {
      const Signal turn = lane.turn();
      d.say = turn == Signal::Left ? Direction::Left : turn == Signal::Right ? Direction::Right : Direction::Ahead;
    }
    passed = startOf[end];
    // Going straight on is worth saying only after something else was said. Ahead, Left, Ahead,
    // Ahead yields just Left and Ahead.
    if (d.say != Direction::Ahead || last != Direction::Ahead) out.push_back(d);
    last = d.say;
  }
  return out;
}

void DrivingTest::awake() {
  // Leaving here keeps chosen_ at -1, which start() takes as no test route, so no directions are
  // given.
  if (Choices.size() == 0 || !Route) return;
  const std::uint32_t seed = TestSeed ? *TestSeed : std::random_device{}();
  std::mt19937 rng(seed);
  // The generator's raw output is fixed by the standard, so a seed picks the same route on every
  // platform as long as the number of choices is unchanged.
  chosen_ = static_cast<int>(rng() % Choices.size());
  world().debug("driving test: route " + std::to_string(chosen_) + " of " + std::to_string(Choices.size()) +
                ", seed " + std::to_string(seed));
  // The chosen route's points and give-ways become the level's route.
  Object& from = Choices[chosen_];
  // The pointers are collected first because detachChild changes the very list of children being
  // walked.
  std::vector<Object*> points;
  for (auto& c : from.children()) points.push_back(c.get());
  for (Object* p : points) Route->addChild(from.detachChild(*p));
}

void DrivingTest::start() {
  directions_.clear();
  next_ = 0;
  marked_ = false;
  // A chosen_ of 0 or more also means that awake() found Route set, which is why Route is used
  // below without a check.
  if (chosen_ < 0 || !Graph) return;
  const TestRoute* route = Choices[chosen_].get<TestRoute>();
  if (!route || Route->childCount() == 0) return;
  std::vector<std::string> lanes;
  for (std::size_t i = 0; i < route->lanes.size(); ++i) lanes.push_back(route->lanes[i].name());
  const RoadGraph graph = RoadGraph::read(*Graph);
  float startAlong = 0;
  for (const RoadGraph::Lane& l : graph.lanes)
    if (!lanes.empty() && l.name == lanes.front()) {
      // The first point of the route is where the drive begins; its place along the first lane is
      // taken off every distance in directionsOf.
      const Vec3 p = Route->child(0).position();
      startAlong = l.project({p.x, p.z});
    }
  directions_ = directionsOf(graph, lanes, startAlong);
}

void DrivingTest::update() {
  if (!Car || !game) return;
  // This stands before the check for a driven car, because the sheet must come even when the car
  // is no longer being driven.
  if (!marked_ && (game->Completepanel->shown() || game->Failpanel->shown())) showSheet();
  const auto* car = Car->get<CarController>();
  const auto* guide = Car->get<RoadGuide>();
  if (marked_ || !car || !guide || !car->driven()) return;
  // A direction whose junction began more than kPassedBy metres back is dropped unsaid: one at 100
  // m is skipped once the car is beyond 105 m.
  const float along = guide->alongRoute();
  while (next_ < directions_.size() && along > directions_[next_].at + kPassedBy) ++next_;
  if (next_ >= directions_.size()) return;
  const Direction& d = directions_[next_];
  // For a junction at 200 m the words come at 155 m, or at 170 m if the junction before it ends
  // only there.
  if (along >= std::max(d.from, d.at - kSayBefore)) {
    // The voices are named as the town is laid out for driving on the right: mirrored for the
    // left, the one named for a left turn says right, and the other way round.
    int say = d.say;
    if ((say == Direction::Left || say == Direction::Right) && drivesOnLeft(world().settings()))
      say = say == Direction::Left ? Direction::Right : Direction::Left;
    // A direction without a voice still counts as given, so the ones after it are not held up.
    if (Directions.present(say)) speak(Directions[say]);
    ++next_;
  }
}

void DrivingTest::showSheet() {
  // Set first, so that update() does not build the sheet a second time.
  marked_ = true;
  const FaultLog* log = Car->get<FaultLog>();
  const TestMarks m = log ? markTest(log->faults()) : TestMarks{};
  // A pedestrian hit ends the level before its end is reached: never a pass.
  const bool passed = m.passed() && game->Completepanel->shown();
  Settings& settings = world().settings();
  game->Completepanel->hide();
  game->Failpanel->hide();
  Result->setText(tr(settings, passed ? N_("PASSED") : N_("NOT PASSED")));
  // Each fillIn call fills one placeholder, the inner one first: 4 faults read as "Driving faults:
  // 4 (at most 15)".
  Driving->setText(fillIn(fillIn(tr(settings, "Driving faults: {} (at most {})"), std::to_string(m.driving)),
                          std::to_string(kMaxDrivingFaults)));
  Serious->setText(fillIn(tr(settings, "Serious faults: {}"), std::to_string(m.serious)));
  Dangerous->setText(fillIn(tr(settings, "Dangerous faults: {}"), std::to_string(m.dangerous)));
  const int best = settings.getInt(kBestKey, -1);
  // No stored result reads as -1, since 0 is a real and unbeatable best. With 6 stored, a pass
  // with 4 replaces it and another with 6 does not.
  if (passed && (best < 0 || m.driving < best)) settings.setInt(kBestKey, m.driving);
  // Read again so that the sheet shows a best result set just now.
  const int now = settings.getInt(kBestKey, -1);
  Best->setText(now < 0 ? tr(settings, "Best result: not passed yet.")
                        : fillIn(trn(settings, "Best result: passed with {} driving fault.",
                                     "Best result: passed with {} driving faults.", static_cast<unsigned long>(now)),
                                 std::to_string(now)));
  if (CertificateButton) CertificateButton->setShown(passed);
  // The name stands for the whole card: a scene that sets CertificateName must set the date,
  // result and saved texts too, as they are used without a check.
  if (passed && CertificateName) {
    CertificateName->setText(settings.getString("name", tr(settings, "Player Name")));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The date takes 10 characters and its terminator.
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    CertificateDate->setText(date);
    CertificateResult->setText(fillIn(trn(settings, "Driving test passed with {} driving fault.",
                                          "Driving test passed with {} driving faults.", static_cast<unsigned long>(m.driving)),
                                      std::to_string(m.driving)));
    // Clears the message left by an earlier save.
    CertificateSaved->setText("");
  }
  // The last direction's words would stand over the sheet; the test is over.
  if (Caption) Caption->hide();
  Sheet->show();
}

void DrivingTest::OpenCertificate() {
  if (Certificate) Certificate->show();
}

void DrivingTest::SaveCertificate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The finished name is 31 characters long, so it fits with its terminator. It is exact to the
  // second, so two saves within one second get the same name.
  char name[48];
  std::strftime(name, sizeof name, "certificate-%Y%m%d-%H%M%S.png", &local);
  const std::string path = world().savePicture(name);
  Settings& settings = world().settings();
  // An empty path means that the picture was not written, and the player is told so.
  CertificateSaved->setText(path.empty() ? tr(settings, "The picture could not be saved here.")
                                         : fillIn(tr(settings, "Saved to {}"), path));
}

void DrivingTest::CloseCertificate() {
  if (Certificate) Certificate->hide();
}

// TestRoute is registered as well because start() looks for one on the chosen route and gives no
// directions without it.
void registerDrivingTest(ScriptRegistry& r) {
  r.add<TestRoute>("TestRoute").field("lanes", &TestRoute::lanes);
  r.add<DrivingTest>("DrivingTest")
      .field("Route", &DrivingTest::Route)
      .field("Choices", &DrivingTest::Choices)
      .field("Graph", &DrivingTest::Graph)
      .field("Car", &DrivingTest::Car)
      .field("game", &DrivingTest::game)
      .field("Directions", &DrivingTest::Directions)
      .field("Sheet", &DrivingTest::Sheet)
      .field("Result", &DrivingTest::Result)
      .field("Driving", &DrivingTest::Driving)
      .field("Serious", &DrivingTest::Serious)
      .field("Dangerous", &DrivingTest::Dangerous)
      .field("Best", &DrivingTest::Best)
      .field("Caption", &DrivingTest::Caption)
      .field("CertificateButton", &DrivingTest::CertificateButton)
      .field("Certificate", &DrivingTest::Certificate)
      .field("CertificateName", &DrivingTest::CertificateName)
      .field("CertificateDate", &DrivingTest::CertificateDate)
      .field("CertificateResult", &DrivingTest::CertificateResult)
      .field("CertificateSaved", &DrivingTest::CertificateSaved)
      .op("OpenCertificate", &DrivingTest::OpenCertificate)
      .op("SaveCertificate", &DrivingTest::SaveCertificate)
      .op("CloseCertificate", &DrivingTest::CloseCertificate);
}

}  // namespace kovel
