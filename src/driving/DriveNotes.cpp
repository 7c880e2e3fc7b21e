/*
 * Turns contacts, indicator changes and new entries of the fault log into a knock, a tick and a
 * line of text. Each script remembers its last event, so that one mishap is not told again every
 * frame.
 */
#include "driving/DriveNotes.h"

#include "driving/FaultLog.h"
#include "driving/FaultRules.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
bool isDriven(const Object& car) {
  const auto* c = car.get<CarController>();
  return c && c->driven();
}
}  // namespace

void HitSound::fixedUpdate() { drivenThisStep_ = isDriven(object()); }

void HitSound::onTriggerEnter(Object& other) {
  if (other.tag() == "healthdown") knock();
}

void HitSound::onCollision(Object& other) {
  if (!groundLike(other)) knock();
}

void HitSound::knock() {
  if (!hit || !(isDriven(object()) || drivenThisStep_)) return;
  const Ticks now = world().gameTime();
  // A contact inside the gap leaves last_ alone, so contacts every 0.1 s knock again at 0.3 s.
  if (last_ >= 0 && ticksToSeconds(now - last_) < gap) return;
  last_ = now;
  hit->play();
}

void IndicatorTick::update() {
  const auto* car = object().get<CarController>();
  const int phase = car ? car->indicators.phase() : -1;
  // A change to -1 is silent; a change from it ticks.
  if (phase != phase_ && phase >= 0 && tick) tick->play();
  phase_ = phase;
}

void FaultNote::update() {
  const auto& faults = log->faults();
  if (faults.size() < seen_) seen_ = 0;  // a new run's log
  if (faults.size() == seen_) return;
  // Of several faults in one frame, only the newest is shown.
  seen_ = faults.size();
  // The older note's pending hide would otherwise take the new words away early.
  stopAllSequences();
  run(Show(seen_ - 1));
}

Sequence FaultNote::Show(std::size_t fault) {
  const Settings& settings = world().settings();
  const bool mph = settings.getInt("SpeedUnits") == 1;
  // The report's own sentence, translated, with the numbers filled in.
  const std::string words =
      fillIn(tr(settings, "{}."), faultSentence(log->faults()[fault], mph, storedLanguage(settings)));
  text->setText(words);
  line->show();
  co_await wait(seconds);
  line->hide();
}

}  // namespace kovel
