#pragma once
// A car's indicators, as its stalk works them: left or right, blinking while on, and cancelled
// by the car itself once the turn they were put on for is over (the car has turned most of the
// way in their direction and its wheel is back to straight), as the wheel's return cancels a
// real stalk. A lane change or a bend does not turn the car far enough to cancel them, nor does
// standing mid-turn with the wheel still turned.
#include <cmath>

namespace kovel {

enum class Signal { Off, Left, Right };

class Indicators {
 public:
  static constexpr float kPeriod = 0.8f;        // s of one flash and the dark after it
  static constexpr float kCancelTurn = 0.7f;    // rad turned their way (about 40 degrees) that make a turn
  static constexpr float kStraightWheel = 0.15f;  // the wheel (-1..1) this near the middle is straight
  static constexpr float kStraightFor = 0.3f;     // s straight after the turn before they cancel

  Signal signal() const { return signal_; }
  // The stalk moved to `s`: on anew (from its first flash), or off.
  void set(Signal s);
  // A key or button for `s`: on when off or on the other side, off when already on that side.
  void toggle(Signal s) { set(signal_ == s ? Signal::Off : s); }
  // One step of the car: its heading (radians, growing as it turns right) and its wheel (-1..1,
  // positive right) after `dt` seconds.
  void step(float heading, float wheel, float dt);
  // Seconds since they came on (0 while off), counted in the car's steps.
  float onFor() const { return on_; }
  // Whether the lamps are alight now: the first half of each period from the moment they came on.
  bool lit() const { return signal_ != Signal::Off && std::fmod(on_, kPeriod) < kPeriod / 2; }
  // The flashes begun since they came on (a tick sounds at each change of the lamps).
  int phase() const { return signal_ == Signal::Off ? -1 : static_cast<int>(on_ / (kPeriod / 2)); }
  // Radians turned their way since they came on; turning the other way takes it down to 0 at most.
  float turned() const { return turned_; }

 private:
  Signal signal_ = Signal::Off;
  float on_ = 0;
  float turned_ = 0;
  float lastHeading_ = 0;
  bool haveHeading_ = false;
  bool turnMade_ = false;
  float straight_ = 0;
};

}  // namespace kovel
