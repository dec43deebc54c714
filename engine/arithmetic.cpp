#include "engine/arithmetic.h"

#include "engine/calculator.h"

// placeholder
void arithmeticKey(Calculator&, KeyCode) {}
void enterKey(Calculator&) {}
void lastXKey(Calculator&) {}
void swapXYKey(Calculator&) {}
void rollDownKey(Calculator&) {}
void clearXKey(Calculator&) {}
void factorialKey(Calculator&) {}
