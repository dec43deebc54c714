#pragma once

#include <cstddef>
#include <string_view>

#include "engine/key_codes.h"
#include "resources/strings.h"

class PaperTape;
struct MachineState;

// Text numbers of the tape's marks.
namespace tape_mark {
constexpr int result = textId(32010), clearedStack = textId(32011), fileOpened = textId(32012), pasted = textId(32013),
              undone = textId(32014), redone = textId(32015), edited = textId(32016);
}

// What the keys put on the paper tape. Each key or function gets a line with its name as the
// caption reads; a number keyed before it stands on the same line as keyed; a STO, RCL or GTO
// sequence, or a prefix with its key, is one line once complete. After each change that ends an
// operation comes the resulting X as the display shows it, or the error's text.
//
// Called with the machine state around each key from the user (keys a program replays are part
// of the run that R/S began, which ends with the program's result). Nothing here allocates, but
// for an error's text.
class TapeRecorder {
 public:
  explicit TapeRecorder(PaperTape& tape) : tape_(tape) {}

  // A key from the user (key::backspace for Backspace), before and after the calculator handles it.
  void beforeKey(const MachineState& s, KeyCode code);
  void afterKey(const MachineState& s);
  // The change is complete: its keys are done and no program runs.
  void changeComplete(const MachineState& s);
  // A line marking what happened outside the keys (markText a text number; detail fills its %s),
  // after the line of a sequence left half keyed; withX puts X beside the mark.
  void mark(const MachineState& s, int markText, std::string_view detail = {}, bool withX = true);
  // Forgets a sequence half keyed and the result it owed (an undo took them back).
  void reset();

 private:
  enum class Outcome : unsigned char { None, Result, ClearedStack };

  static Outcome outcomeOf(const MachineState& s, KeyCode code);
  void addName(std::string_view name, bool digit);
  void takeNumber(const MachineState& s);
  void flush();
  void appendX(const MachineState& s, std::string_view name);

  PaperTape& tape_;
  char number_[48] = {};
  std::size_t numberSize_ = 0;
  char name_[48] = {};
  std::size_t nameSize_ = 0;
  bool lastWasDigit_ = false;
  bool ignored_ = false;
  bool wasEntry_ = false;
  bool backspace_ = false;
  Outcome outcome_ = Outcome::None;
  Outcome owed_ = Outcome::None;
};
