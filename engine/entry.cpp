#include "engine/entry.h"

#include "engine/calculator.h"

// placeholder
void digitKey(Calculator&, int) {}
void decimalPointKey(Calculator&) {}
void eexKey(Calculator&) {}
void chsKey(Calculator&) {}
void showEntry(Calculator& calc) { calc.showX(); }
Real entryValue(const MachineState& s) { return s.stackX; }
void backspace(Calculator&) {}
