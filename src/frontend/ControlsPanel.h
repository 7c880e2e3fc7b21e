#pragma once
// The settings' Controls panel: each action of the binding table on a row, by its name, with a
// cell per key, pad button or axis it has and a "+" cell to add one, six rows a page. Choosing a
// cell waits for the next press (Escape, or 6 s with none, gives up): it takes the cell's place,
// or is refused with one line naming the action that holds it. Reset to defaults forgets every
// change. Changes are stored at once, per action.
//
// Also the gamepad mapper, for a joystick SDL does not know: opened when one is connected, or
// from the panel, it asks for each of a known pad's buttons in turn, then hands the mapping to
// the window, which gives it to SDL and keeps it in the mapping file.
#include <memory>
#include <optional>
#include <string>

#include "platform/Bindings.h"
#include "platform/PadMapping.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Time.h"
#include "platform/Widgets.h"

namespace kovel {

class ControlsPanel : public Script {
 public:
  static constexpr const char* kTypeName = "ControlsPanel";
  static constexpr int kRows = 6;   // actions a page
  static constexpr int kCells = 5;  // inputs shown an action, the "+" among them

  Ref<Object> panel;
  RefList<Text> names;     // a row's action
  RefList<Button> cells;   // row by row, kCells a row
  Ref<Text> note;          // what a press waits for, or why it was refused
  Ref<Text> page;          // "1/3"
  Ref<Button> mapButton;   // opens the mapper; pressable while an unknown pad is connected
  Ref<Object> mapper;      // the gamepad mapper's panel
  Ref<Text> mapperName;    // the pad's own name
  Ref<Text> mapperPrompt;  // "Press A"

  void update() override;

  void Open();
  void Close();
  void Choose(int cell);
  void PreviousPage();
  void NextPage();
  void Reset();
  void MapPad();
  void SkipPadButton();
  void CancelMapping();

  // The action's name as the panel shows it, in English (the catalogue's message id).
  static const char* actionLabel(std::string_view action);
  // An input as the panel shows it: a key by SDL's name (the arrow keys as arrows), a pad button
  // or axis after "Pad".
  std::string inputLabel(const InputName& input) const;
  // A pad button or axis by the name printed on pads ("A", "Start", "LB", "↑", "LT").
  static std::string padLabel(std::string_view sdlName);

 private:
  void fill();
  void endCapture();
  void take(const InputName& input);
  void askNext();
  void finishMapping();
  int pages() const;

  int page_ = 0;
  int capturing_ = -1;  // the cell waiting for a press
  Ticks captureSince_ = 0;
  std::unique_ptr<PadMappingDraft> draft_;
  std::string offered_;  // the unknown pad the mapper last opened for by itself
};

}  // namespace kovel
