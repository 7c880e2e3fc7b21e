// The car's sign and signal prompts: a warning sound, one or two pictures of the level
// controller shown for a while, then hidden again. Prompts do not coordinate: each hides its
// pictures at its own end, so the first prompt to end takes a shared picture (Hitpng,
// TrafficImg) away even while another that showed it is still waiting.
#include <array>

#include "driving/CarRules.h"
#include "driving/VoiceCaption.h"
#include "driving/LevelController.h"

namespace kovel {

namespace {

using Picture = Ref<Object> LevelController::*;
using Voice = Ref<Sound> LevelController::*;

enum class SoundAt { BeforePictures, AfterPictures };

struct Prompt {
  Voice sound;  // null: silent
  SoundAt soundAt;
  std::array<Picture, 2> shows;  // in order; a null second entry means one picture
  double seconds;                // game time the pictures stay
  std::array<Picture, 2> hides;  // in order
};

void showAll(LevelController& game, const std::array<Picture, 2>& pictures, bool shown) {
  for (Picture p : pictures)
    if (p) (game.*p)->setShown(shown);
}

// The one shape of every prompt. Sound and pictures start inside the caller; the hide waits.
Sequence prompt(CarRules* car, Prompt p) {
  LevelController& game = *car->game;
  if (p.sound && p.soundAt == SoundAt::BeforePictures) speak(*(game.*p.sound));
  showAll(game, p.shows, true);
  if (p.sound && p.soundAt == SoundAt::AfterPictures) speak(*(game.*p.sound));
  co_await wait(p.seconds);
  showAll(*car->game, p.hides, false);
}

constexpr SoundAt kFirst = SoundAt::BeforePictures;
constexpr SoundAt kAfter = SoundAt::AfterPictures;
using G = LevelController;

// sound, when it starts, shown in order, seconds, hidden in order
constexpr Prompt kYieldSign{&G::Slowdown, kFirst, {&G::YieldSignPng}, 1.0, {&G::YieldSignPng}};
constexpr Prompt kDontenter{&G::DntEntr, kFirst, {&G::Dontenterpng, &G::Hitpng}, 1.0, {&G::Dontenterpng, &G::Hitpng}};
constexpr Prompt kHitpng{&G::wrngsid, kFirst, {&G::Hitpng, &G::DbleLanepng}, 1.0, {&G::DbleLanepng, &G::Hitpng}};
constexpr Prompt kRedHitpng{&G::wrngsid, kFirst, {&G::Hitpng}, 1.0, {&G::Hitpng}};
constexpr Prompt khitred{nullptr, kFirst, {&G::Hitpng}, 1.0, {&G::Hitpng}};
constexpr Prompt kRoadBendSignL{&G::LaneChange, kAfter, {&G::RbendSignL}, 1.0, {&G::RbendSignL}};
constexpr Prompt kRoadBendSignR{&G::LaneChange, kAfter, {&G::RbendSignR}, 1.0, {&G::RbendSignR}};
constexpr Prompt kNOuTurnSign{&G::DontUTURN, kFirst, {&G::NoUTurnSign}, 1.0, {&G::NoUTurnSign}};
constexpr Prompt kNoLeft{&G::DontLftTrn, kFirst, {&G::NoLeftpng}, 1.0, {&G::NoLeftpng}};
constexpr Prompt kNoRight{&G::DontRightTrn, kFirst, {&G::NoRightpng}, 1.0, {&G::NoRightpng}};
constexpr Prompt kroundchowk{&G::Roundabout, kFirst, {&G::RoundAboutPng}, 1.0, {&G::RoundAboutPng}};
// All five traffic-light prompts are this one; the light itself is shown by the dispatch.
constexpr Prompt kTrafficLight{&G::Lightahd, kFirst, {&G::TrafficImg}, 3.0, {&G::TrafficImg}};

}  // namespace

Sequence CarRules::YieldSign() { return prompt(this, kYieldSign); }
Sequence CarRules::Dontenter() { return prompt(this, kDontenter); }
Sequence CarRules::Hitpng() { return prompt(this, kHitpng); }
Sequence CarRules::RedHitpng() { return prompt(this, kRedHitpng); }
Sequence CarRules::hitred() { return prompt(this, khitred); }
Sequence CarRules::RoadBendSignL() { return prompt(this, kRoadBendSignL); }
Sequence CarRules::RoadBendSignR() { return prompt(this, kRoadBendSignR); }
Sequence CarRules::NOuTurnSign() { return prompt(this, kNOuTurnSign); }
Sequence CarRules::NoLeft() { return prompt(this, kNoLeft); }
Sequence CarRules::NoRight() { return prompt(this, kNoRight); }
Sequence CarRules::roundchowk() { return prompt(this, kroundchowk); }
Sequence CarRules::Trafic1L3() { return prompt(this, kTrafficLight); }
Sequence CarRules::Trafic2L3() { return prompt(this, kTrafficLight); }
Sequence CarRules::Trafic3L3() { return prompt(this, kTrafficLight); }
Sequence CarRules::Trafic1L10() { return prompt(this, kTrafficLight); }
Sequence CarRules::Trafic2L10() { return prompt(this, kTrafficLight); }

}  // namespace kovel
