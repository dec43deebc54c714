#pragma once

#include "engine/key_codes.h"

class Calculator;

// + - x / (codes 40, 30, 20, 10)
void arithmeticKey(Calculator& calc, KeyCode code);
void enterKey(Calculator& calc);
void lastXKey(Calculator& calc);
void swapXYKey(Calculator& calc);
void rollDownKey(Calculator& calc);
void clearXKey(Calculator& calc);
// g n!
void factorialKey(Calculator& calc);
