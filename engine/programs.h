#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/key_codes.h"
#include "engine/machine_state.h"

class Calculator;

using ProgramMemory = std::array<uint32_t, programLines>;

// The keys of a program step: key3 alone for one key, key2 and key3 for two, all three for
// three; a go-to has key1 g, key2 GTO and the line number as key3.
struct StepKeys {
  int key1, key2, key3;
  bool isGoto() const { return key1 == key::g && key2 == key::rollDown; }
};
StepKeys stepKeys(uint32_t word);
// What the display shows for the step word on line (as showLine shows it).
std::string stepText(uint32_t word, int line);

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
int lastUsedLine(const ProgramMemory& program);
// SST and g BST in run mode.
void singleStepKey(Calculator& calc);
void backStepKey(Calculator& calc);
