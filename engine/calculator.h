#pragma once

#include <string>

#include "engine/calc_window.h"
#include "engine/machine_state.h"

// One calculator: its machine state and the window it talks to. No globals: a test may make
// as many as it likes.
class Calculator {
 public:
  explicit Calculator(CalcWindow& window) : window_(&window) {}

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

  // annunciators <- bits, tells the display, and sets the mode mirrors.
  void setAnnunciators(int bits);
  void togglePrefix(KeyCode key);
  void clearPrefix();

  // Display helpers used by every key handler.
  // Hides the exponent field first, whatever the window does with a text.
  void showText(const std::string& text) {
    window_->clearExponent();
    window_->showText(text);
  }
  void showX();
  void showError(int id);
  void beep() { window_->beep(); }

 private:
  void actOnKey(KeyCode code);
  void digitModeKey(int digit);
  void afterKey(KeyCode code);
  void recoverFromMathError(int id);

  MachineState state_;
  CalcWindow* window_;
};
