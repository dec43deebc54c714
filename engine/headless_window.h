#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/calc_window.h"
#include "engine/calculator.h"
#include "engine/display_control.h"

// A window without a screen: keeps the display's state, counts beeps, never sleeps.
// tarvik-cli and the engine tests drive the calculator through it.
class HeadlessWindow : public CalcWindow {
 public:
  HeadlessWindow() : calc_(*this) {}
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  Calculator& calculator() { return calc_; }
  MachineState& state() { return calc_.state(); }
  // The display as shown: what the calculator owes it is drawn first.
  DisplayControl& display() {
    calc_.flushDisplay();
    return display_;
  }

  // Presses one key as the main window does (key::backspace for Backspace), then the keys it queued.
  void pressKey(KeyCode code, int keySource = source::keyboard);
  // Presses a sequence of keys; a program started by R/S runs to its stop after each key.
  // Returns false when a program was stopped because it ran more than maxSteps steps (the keys
  // after it are still pressed).
  bool pressKeys(const std::vector<KeyCode>& keys, long maxSteps = 100000);
  // Runs the keys of whitespace-separated tarvik-cli tokens; false on an unknown token.
  bool run(const std::string& tokens, long maxSteps = 100000);
  // Runs a started program until it stops; false when maxSteps ran out (the program is then stopped).
  bool runProgram(long maxSteps);

  // The display as drawn so far, without what the calculator still owes it: what a screen would
  // show while it paints without asking (a pause, a repaint at once).
  const DisplayControl& drawnDisplay() const { return display_; }
  // The display line as tarvik-cli prints it.
  std::string displayLine();

  int beeps = 0;
  bool closeRequested = false;
  std::vector<int> pauses;  // milliseconds asked for, in order

  // CalcWindow
  void showText(const std::string& text) override { display_.setText(text); }
  void showExponent(int value, bool negative) override { display_.message(DM_SETEXPONENT, value, negative); }
  void clearExponent() override { display_.message(DM_CLEAREXPONENT, 0, 0); }
  void setAnnunciators(int bits) override { display_.message(DM_SETANNUNCIATORS, bits, 0); }
  int readModes() override { return static_cast<int>(display_.message(DM_GETMODES, 0, 0)); }
  void closeCalculator() override { closeRequested = true; }
  void pause(int milliseconds, bool) override { pauses.push_back(milliseconds); }
  void beep() override { ++beeps; }
  void sendKeyCommand(KeyCode code) override;
  void repaintDisplay() override {}

 private:
  void deliver(KeyCode code, int keySource);

  DisplayControl display_;
  Calculator calc_;
  std::deque<KeyCode> queued_;
};
