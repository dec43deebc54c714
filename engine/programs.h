#pragma once

#include "engine/key_codes.h"

class Calculator;

// Every key while in program mode.
void recordKey(Calculator& calc, KeyCode code);
// f P/R from run mode.
void enterProgramMode(Calculator& calc);
void leaveProgramMode(Calculator& calc);
// Shows line n in program form.
void showLine(Calculator& calc, int line);
// Carries out the step at programLine; 1 when it pressed keys, 0 when it handled the step itself.
int executeStep(Calculator& calc);
// Repeats executeStep while it returns 1 and the program runs.
void runLoop(Calculator& calc);
// The highest line 1..99 holding a step, or 0.
int lastUsedLine(const Calculator& calc);
// SST and g BST in run mode.
void singleStepKey(Calculator& calc);
void backStepKey(Calculator& calc);
