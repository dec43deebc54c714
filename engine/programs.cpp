#include "engine/programs.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "resources/strings.h"

namespace {

constexpr int lastLine = programLines - 1;
constexpr uint32_t clearRegWord = (key::f << 8) | key::clx;  // f CLEAR REG is never stored

// Texts of a line in program form.
constexpr int lineOneKey = textId(20017), lineTwoKeys = textId(20018), lineGoto = textId(20019),
              lineThreeKeys = textId(20020), lineEmpty = textId(20021);

int key1Of(uint32_t word) { return static_cast<int>((word >> 16) & 0xFF); }
int key2Of(uint32_t word) { return static_cast<int>((word >> 8) & 0xFF); }
int key3Of(uint32_t word) { return static_cast<int>(word & 0xFF); }
bool isGotoWord(uint32_t word) { return stepKeys(word).isGoto(); }

uint32_t makeWord(int k1, int k2, int k3) {
  return (static_cast<uint32_t>(k1 & 0xFF) << 16) | (static_cast<uint32_t>(k2 & 0xFF) << 8) |
         static_cast<uint32_t>(k3 & 0xFF);
}

void clearRecorderStoRcl(MachineState& s) {
  s.pmStoRcl = 0;
  s.pmKey1 = 0;
  s.pmKey2 = 0;
}

void clearRecorderGoto(MachineState& s) {
  s.pmGoto = 0;
  s.pmGotoDigits = 0;
  s.pmGotoTens = 0;
  s.pmGotoUnits = 0;
  s.pmGotoPoint = 0;
}

void record(Calculator& calc, int k1, int k2, int k3) {
  MachineState& s = calc.state();
  const uint32_t word = makeWord(k1, k2, k3);
  if (word == clearRegWord) return;
  if (s.programLine + 1 >= programLines) {
    calc.showError(err::programFull);
    leaveProgramMode(calc);
    return;
  }
  ++s.programLine;
  s.program[s.programLine] = word;
  showLine(calc, s.programLine);
}

void forwardOneLine(Calculator& calc) {
  MachineState& s = calc.state();
  int line = s.programLine + 1;
  if (line > lastLine || s.program[line] == 0) line = 0;
  s.programLine = static_cast<int16_t>(line);
  showLine(calc, line);
}

void backOneLine(Calculator& calc) {
  MachineState& s = calc.state();
  int line = s.programLine - 1;
  if (line < 0)
    line = lastUsedLine(calc);
  else if (line > lastLine || s.program[line] == 0)
    line = 0;
  s.programLine = static_cast<int16_t>(line);
  showLine(calc, line);
}

void clearProgramMemory(Calculator& calc) {
  MachineState& s = calc.state();
  s.program.fill(0);
  s.programLine = 0;
  showLine(calc, 0);
}

void gotoDigit(Calculator& calc, int digit) {
  MachineState& s = calc.state();
  if (s.pmGotoDigits == 0) {
    s.pmGotoTens = static_cast<int16_t>(10 * digit);
    s.pmGotoDigits = 1;
    return;
  }
  s.pmGotoUnits = static_cast<int16_t>(digit);
  const int target = s.pmGotoTens + s.pmGotoUnits;
  const bool move = s.pmGotoPoint != 0;
  clearRecorderGoto(s);
  if (move) {
    const int last = lastUsedLine(calc);
    s.programLine = static_cast<int16_t>(target < last ? target : last);
    showLine(calc, s.programLine);
  } else {
    record(calc, key::g, key::rollDown, target);
  }
}

// Ends a number the program was keying: the next digits, the program's or the user's at a stop,
// start a new one.
void finishEntry(Calculator& calc) {
  MachineState& s = calc.state();
  if (s.entryState != DigitEntry) return;
  s.entryState = Idle;
  calc.showX();
}

// The program ends at an empty line or GTO 00. An error reported by its last steps stays shown
// until the next key, as any error does.
void endProgram(Calculator& calc) {
  MachineState& s = calc.state();
  s.runState = run::stopped;
  s.stackLift = 1;
  finishEntry(calc);
  if (s.entryState != ErrorShown) s.entryState = Idle;
}

void press(Calculator& calc, int code) { calc.window().sendKeyCommand(code); }

}  // namespace

void recordKey(Calculator& calc, KeyCode code) {
  MachineState& s = calc.state();
  s.pmPrefix = s.prefix;
  if (s.prefix != 0 && code != key::f && code != key::g) calc.clearPrefix();
  if (!isKeyCode(code)) return;  // not a key of the keypad: nothing to record
  const int prefix = s.pmPrefix;

  if (isDigitKey(code)) {
    if (s.pmGoto) {
      gotoDigit(calc, digitOfKey(code));
    } else if (s.pmStoRcl) {
      const int k1 = s.pmKey1, k2 = s.pmKey2;
      clearRecorderStoRcl(s);
      record(calc, k1, k2, code);
    } else {
      record(calc, 0, prefix, code);
    }
    return;
  }

  switch (code) {
    case key::off:
      leaveProgramMode(calc);
      calc.window().closeCalculator();
      break;
    case key::f:
    case key::g: calc.togglePrefix(code); break;
    case key::n:
    case key::i:
    case key::pv:
    case key::pmt:
    case key::fv:
      if (s.pmStoRcl) {
        const int storcl = s.pmStoRcl;
        clearRecorderStoRcl(s);
        if (prefix == key::g && (code == key::n || code == key::i) && storcl == key::rcl)
          record(calc, key::rcl, key::g, code);
        else
          record(calc, 0, storcl, code);
      } else {
        record(calc, 0, prefix, code);
      }
      break;
    case key::divide:
    case key::multiply:
    case key::subtract:
    case key::add:
      if (s.pmStoRcl && s.pmKey1 == 0) {
        s.pmKey1 = s.pmKey2;
        s.pmKey2 = static_cast<int16_t>(code);
      } else {
        record(calc, 0, 0, code);
      }
      break;
    case key::chs:
    case key::eex:
    case key::sigmaPlus: record(calc, 0, prefix == key::f ? 0 : prefix, code); break;
    case key::runStop:
      if (prefix == key::f)
        leaveProgramMode(calc);
      else
        record(calc, 0, prefix, code);
      break;
    case key::sst:
      if (prefix == key::f)
        record(calc, 0, key::f, code);
      else if (prefix == key::g)
        backOneLine(calc);
      else
        forwardOneLine(calc);
      break;
    case key::rollDown:
      if (prefix == key::f) {
        clearProgramMemory(calc);
      } else if (prefix == key::g) {
        clearRecorderGoto(s);
        s.pmGoto = 1;
      } else {
        record(calc, 0, 0, code);
      }
      break;
    case key::enter:
      if (prefix != key::f) record(calc, 0, prefix, code);
      break;
    case key::sto:
    case key::rcl:
      s.pmKey2 = static_cast<int16_t>(code);
      s.pmStoRcl = static_cast<int16_t>(code);
      s.pmKey1 = 0;
      break;
    case key::point:
      if (s.pmStoRcl && s.pmKey1 == 0) {
        s.pmKey1 = s.pmKey2;
        s.pmKey2 = key::point;
      } else if (s.pmGoto) {
        s.pmGotoPoint = 1;
      } else {
        record(calc, 0, prefix, code);
      }
      break;
    default: record(calc, 0, prefix, code); break;
  }
}

void enterProgramMode(Calculator& calc) {
  MachineState& s = calc.state();
  // A STO or GTO left pending when program mode ended must not complete a step keyed much later.
  clearRecorderStoRcl(s);
  clearRecorderGoto(s);
  if (s.programLine < 0 || s.programLine > lastLine) s.programLine = 0;
  s.annunciators = static_cast<int16_t>(s.annunciators | ann::prgm);
  calc.clearPrefix();
  s.entryState = ProgramMode;
  showLine(calc, s.programLine);
}

void leaveProgramMode(Calculator& calc) {
  MachineState& s = calc.state();
  s.entryState = Idle;
  calc.setAnnunciators(s.annunciators & ~ann::prgm);
  calc.showX();
  s.programLine = 0;
}

StepKeys stepKeys(uint32_t word) { return {key1Of(word), key2Of(word), key3Of(word)}; }

std::string stepText(uint32_t word, int line) {
  if (word == 0) return loadText(lineEmpty);
  const StepKeys k = stepKeys(word);
  const int last = (!k.isGoto() && isDigitKey(k.key3)) ? digitOfKey(k.key3) : k.key3;
  if (k.isGoto()) return formatText(lineGoto, {line, key::g, key::rollDown, k.key3});
  if (k.key1 != 0) return formatText(lineThreeKeys, {line, k.key1, k.key2, last});
  if (k.key2 != 0) return formatText(lineTwoKeys, {line, k.key2, last});
  return formatText(lineOneKey, {line, last});
}

void showLine(Calculator& calc, int line) {
  if (line < 0 || line > lastLine) return;
  calc.showText(stepText(calc.state().program[line], line));
}

int executeStep(Calculator& calc) {
  MachineState& s = calc.state();
  // A step read from a file may have pressed f P/R: the keys that follow would be recorded.
  if (s.entryState == ProgramMode) {
    s.runState = run::stopped;
    return 0;
  }
  if (s.programLine <= 0) s.programLine = 1;
  // Past the last line of memory (a step on line 99, or a go-to loaded from a file) is the end.
  if (s.programLine > lastLine || s.program[s.programLine] == 0) {
    s.programLine = 0;
    endProgram(calc);
    return 0;
  }
  const uint32_t word = s.program[s.programLine];
  ++s.programLine;
  const int k1 = key1Of(word), k2 = key2Of(word), k3 = key3Of(word);

  if (isGotoWord(word)) {
    finishEntry(calc);
    s.programLine = static_cast<int16_t>(k3);
    if (k3 == 0) endProgram(calc);
    return 0;
  }
  if (k1 != 0) {
    press(calc, k1);
    press(calc, k2);
    press(calc, k3);
    return 1;
  }
  if (k2 == key::g) {
    // The steps handled here end a number being keyed, as their keys do when pressed by hand.
    switch (k3) {
      case key::runStop:
        finishEntry(calc);
        calc.showX();
        calc.repaintDisplay();
        calc.pause(1000, true);
        return 0;
      case key::swapXY:
        finishEntry(calc);
        if (s.stackX > s.stackY) ++s.programLine;
        return 0;
      case key::clx:
        finishEntry(calc);
        if (std::fabs(s.stackX) > 1e-99L) ++s.programLine;
        return 0;
      default: break;
    }
  }
  if (k2 != 0) {
    press(calc, k2);
    press(calc, k3);
    return 1;
  }
  if (k3 == key::runStop) {
    s.runState = run::stopped;
    finishEntry(calc);
    return 0;
  }
  press(calc, k3);
  return 1;
}

void runLoop(Calculator& calc) {
  const MachineState& s = calc.state();
  while (s.runState == run::running && executeStep(calc) == 1) {
  }
  calc.settleChange();  // the run from R/S ends as one change once the program stops
}

int lastUsedLine(const Calculator& calc) { return lastUsedLine(calc.state().program); }

int lastUsedLine(const ProgramMemory& program) {
  for (int line = lastLine; line >= 1; --line)
    if (program[line] != 0) return line;
  return 0;
}

void singleStepKey(Calculator& calc) {
  executeStep(calc);
  // Past the last line (after line 99, a test that skipped it, a go-to read from a file) the
  // next step is the end, where a running program goes: line 0.
  MachineState& s = calc.state();
  if (s.programLine > lastLine) s.programLine = 0;
}

void backStepKey(Calculator& calc) {
  MachineState& s = calc.state();
  s.programLine = static_cast<int16_t>(s.programLine > 0 ? s.programLine - 1 : lastUsedLine(calc));
}
