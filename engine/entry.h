#pragma once

#include "engine/real.h"

class Calculator;
struct MachineState;

// Number entry: the typed digits are kept as strings and X is rebuilt from them.
void digitKey(Calculator& calc, int digit);
void decimalPointKey(Calculator& calc);
void eexKey(Calculator& calc);
void chsKey(Calculator& calc);
// The entry display: X <- entryValue, then the typed number is shown (owed to the display
// until it is looked at, see Calculator::flushDisplay).
void showEntry(Calculator& calc);
// Shows the typed number as it stands, with its exponent field or none.
void drawEntry(Calculator& calc);
Real entryValue(const MachineState& s);
// The PC keyboard's Backspace (does not pass through dispatchKey).
void backspace(Calculator& calc);
