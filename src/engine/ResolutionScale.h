#pragma once
// The scale the world is drawn at, chosen frame by frame to hold a frame-time budget: frames
// over the budget (kPatience in a row, so that a lone hitch such as a picture loaded does not
// count) bring the next one's scale down at once, by as much as their pixels would need; frames
// well under it let the scale creep back up, a step at a time, so that the picture does not pump. The scale moves in whole steps (kStep) so that a steady load gives a steady
// picture, and never goes under `lowest`. The UI is not scaled: only the world's pixels are.
namespace kovel {

class ResolutionScale {
 public:
  static constexpr float kStep = 0.05f;
  static constexpr int kPatience = 3;
  explicit ResolutionScale(double budgetSeconds = 0.013, float lowest = 0.6f) : budget_(budgetSeconds), lowest_(lowest) {}

  // A fixed scale (clamped to lowest..1), or 0 to choose it frame by frame again.
  void fix(float scale);
  bool fixed() const { return fixed_; }
  // The frame just shown took `seconds` of work at scale(): sets the next frame's scale.
  void frameTook(double seconds);
  float scale() const { return scale_; }
  double budget() const { return budget_; }

 private:
  double budget_;
  float lowest_;
  float scale_ = 1;
  bool fixed_ = false;
  double smoothed_ = 0;  // the recent frames' work, weighted to the latest
  int calm_ = 0;         // frames in a row well under the budget
  int over_ = 0;         // frames in a row over it
};

}  // namespace kovel
