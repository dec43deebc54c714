#pragma once

#include <string>
#include <string_view>

#include "engine/calc_window.h"
#include "engine/formatter.h"
#include "engine/machine_state.h"
#include "engine/paper_tape.h"
#include "engine/tape_recorder.h"
#include "engine/undo_history.h"

// One calculator: its machine state and the window it talks to. No globals: a test may make
// as many as it likes.
class Calculator {
 public:
  explicit Calculator(CalcWindow& window) : window_(&window), recorder_(tape_) {}
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  MachineState& state() { return state_; }
  const MachineState& state() const { return state_; }
  CalcWindow& window() { return *window_; }

  // Handles one key (clicked, typed, or replayed by a running program).
  void dispatchKey(KeyCode code);
  // The PC keyboard's Backspace and Left-arrow.
  void backspaceKey();
  // Stops a running program (a key or character from the user while it runs).
  void stopProgram();
  // Clears an error shown on the display.
  void clearError();

  // Undo and redo. One change is a key; a prefix with its key, or a STO, RCL or GTO sequence, in
  // run or program mode; a program's run from R/S to its stop; or a change from outside the keys
  // (recordChange). Neither is possible while a program runs or a key is still being handled.
  bool canUndo() const;
  bool canRedo() const;
  // Puts the state back as it was before the last change (or forward again), shows it and marks
  // the tape; false when there is nothing to undo (redo).
  bool undo();
  bool redo();
  // A change made outside the keys (a paste, an editor's OK, an opened file), from the state
  // before it: undoable, and marked on the tape (markText; detail fills its %s; withX puts X beside).
  void recordChange(const MachineState& before, int markText, std::string_view detail = {}, bool withX = true);
  // Ends the change under way once its keys are done and no program runs: called after each key
  // and wherever a program stops.
  void settleChange();
  // Shows the display as the state stands: X, the number being keyed, the error, the program line.
  void showState();

  // The paper tape of the work (not part of the machine state: not saved, not undone).
  PaperTape& tape() { return tape_; }
  const PaperTape& tape() const { return tape_; }
  TapeRecorder& tapeRecorder() { return recorder_; }
  const UndoHistory& history() const { return history_; }

  // annunciators <- bits, tells the display, and sets the mode mirrors.
  void setAnnunciators(int bits);
  void togglePrefix(KeyCode key);
  void clearPrefix();

  // Display helpers used by every key handler.
  // Hides the exponent field first, whatever the window does with a text; a text owed before is
  // replaced whole.
  void showText(const std::string& text) {
    owed_ = Owed::Nothing;
    window_->clearExponent();
    window_->showText(text);
  }
  // The parts of the display that change alone draw what is owed first.
  void showExponent(int value, bool negative) {
    flushDisplay();
    window_->showExponent(value, negative);
  }
  void clearExponent() {
    flushDisplay();
    window_->clearExponent();
  }
  void repaintDisplay() {
    flushDisplay();
    window_->repaintDisplay();
  }
  void pause(int milliseconds, bool pump) {
    flushDisplay();
    window_->pause(milliseconds, pump);
  }
  void showX();
  // X, or the number being keyed, is formatted for the display only when the display is looked
  // at, not at every key or program step: these leave it owed (X as it is now, in the display
  // format of now; the number being keyed as it stands then, which only the entry keys change,
  // and each shows it again), and flushDisplay draws what is owed. The window is told when a
  // debt begins (CalcWindow::displayOwed); whoever reads the display flushes first.
  void oweX() {
    owedX_ = state_.stackX;
    owedFormat_ = displayFormatOf(state_);
    owe(Owed::X);
  }
  void oweEntry() { owe(Owed::Entry); }
  void flushDisplay() {
    if (owed_ != Owed::Nothing) drawOwed();
  }
  bool displayOwed() const { return owed_ != Owed::Nothing; }
  void showError(int id);
  void beep() { window_->beep(); }

 private:
  // Every key (key::backspace for Backspace): the undo history and the tape around handleKey.
  void key(KeyCode code);
  void handleKey(KeyCode code);
  bool restore(bool back);
  void actOnKey(KeyCode code);
  void digitModeKey(int digit);
  void afterKey(KeyCode code);
  void recoverFromMathError(int id);
  enum class Owed : unsigned char { Nothing, X, Entry };
  void owe(Owed what) {
    if (owed_ == Owed::Nothing) window_->displayOwed();
    owed_ = what;
  }
  void drawOwed();

  MachineState state_;
  CalcWindow* window_;
  UndoHistory history_;
  PaperTape tape_;
  TapeRecorder recorder_;
  bool changeOpen_ = false;  // a change has begun (its state is in the history) and goes on
  int depth_ = 0;            // keys being handled (a pause lets another key in)
  Owed owed_ = Owed::Nothing;
  Real owedX_ = 0;
  DisplayFormat owedFormat_;
};
