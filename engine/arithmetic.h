#pragma once

#include "engine/key_codes.h"
#include "engine/real.h"

class Calculator;

// left op right for the arithmetic keys + - x / (codes 40, 30, 20, 10), with the faults of the
// FPU raised as MathError; a result equal to zero is +0. Shared by register arithmetic.
Real applyOperator(KeyCode op, Real left, Real right);

// + - x / (codes 40, 30, 20, 10)
void arithmeticKey(Calculator& calc, KeyCode code);
void enterKey(Calculator& calc);
void lastXKey(Calculator& calc);
void swapXYKey(Calculator& calc);
void rollDownKey(Calculator& calc);
void clearXKey(Calculator& calc);
// g n!
void factorialKey(Calculator& calc);
