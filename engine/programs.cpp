#include "engine/programs.h"

#include "engine/calculator.h"

// placeholder
void recordKey(Calculator&, KeyCode) {}
void enterProgramMode(Calculator& calc) {
  MachineState& s = calc.state();
  calc.setAnnunciators(s.annunciators | ann::prgm);
  s.entryState = ProgramMode;
}
void leaveProgramMode(Calculator&) {}
void showLine(Calculator&, int) {}
int executeStep(Calculator& calc) {
  calc.state().runState = run::stopped;
  return 0;
}
void runLoop(Calculator& calc) {
  while (calc.state().runState == run::running && executeStep(calc) == 1) {
  }
}
int lastUsedLine(const Calculator&) { return 0; }
void singleStepKey(Calculator&) {}
void backStepKey(Calculator&) {}
