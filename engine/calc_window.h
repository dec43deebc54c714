#pragma once

#include <string>

#include "engine/key_codes.h"

// What the engine asks of its window. The engine never paints: the Qt main window
// implements this for the real face, tarvik-cli implements it headless.
class CalcWindow {
 public:
  virtual ~CalcWindow() = default;

  // Hide the exponent field, then set the display text.
  virtual void showText(const std::string& text) = 0;
  // Show the exponent field with this value; negative selects the minus sign.
  virtual void showExponent(int value, bool negative) = 0;
  virtual void clearExponent() = 0;
  // Hand the annunciator bits to the display (or keep them pending until it exists).
  virtual void setAnnunciators(int bits) = 0;
  // The display's mode bits (BEGIN, D.MY, C, PRGM).
  virtual int readModes() = 0;
  // Ask the main window to close.
  virtual void closeCalculator() = 0;
  // Wait; with pump, events are handled meanwhile (so keys may re-enter the engine).
  virtual void pause(int milliseconds, bool pump) = 0;
  // The system's asterisk sound.
  virtual void beep() = 0;
  // Replay a key as a running program does (see the program runner).
  virtual void sendKeyCommand(KeyCode code) = 0;
  // Paint the display now, without waiting for the event loop.
  virtual void repaintDisplay() = 0;
  // The calculator owes the display a text (Calculator::flushDisplay draws it): a window that
  // shows itself arranges to flush before it paints.
  virtual void displayOwed() {}
};
