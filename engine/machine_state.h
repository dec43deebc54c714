#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/key_codes.h"
#include "engine/real.h"
#include "engine/separators.h"
#include "engine/short_text.h"

// Annunciator bits, shared with the display control and the state file.
namespace ann {
constexpr int f = 0x01, g = 0x02, begin = 0x04, dmy = 0x08, compound = 0x10, prgm = 0x20;
}

// Where the keystroke grammar stands.
enum EntryState : int16_t {
  Idle = 1,
  DigitEntry = 2,
  PowerOn = 3,
  ErrorShown = 4,
  StoPending = 5,
  RclPending = 6,
  DateShown = 7,
  ProgramMode = 10,
  GotoPending = 11,
};

namespace run {
constexpr int16_t start = 3, running = 8, stopped = 9;
}

namespace source {
constexpr int16_t click = 1, keyboard = 2, program = 3;
}

constexpr int registerCount = 20;
constexpr int cashFlowGroups = 21;
constexpr int programLines = 100;

struct MachineState {
  // Saved registers (the state file holds these, in this order).
  Real stackX = 0, stackY = 0, stackZ = 0, stackT = 0;
  Real lastX = 0;
  std::array<Real, registerCount> reg{};                      // 0..9 R0..R9, 10..19 R.0..R.9
  Real finN = 0, finI = 0, finPV = 0, finPMT = 0, finFV = 0;  // finI is a fraction: 0.05 for 5 %
  std::array<int16_t, cashFlowGroups> nj{};
  std::array<uint32_t, programLines> program{};  // line 0 never holds a step
  int16_t fixDigits = 2;
  int16_t annunciators = 0;

  // Modes and mirrors; the mirrors are written only by Calculator::setAnnunciators.
  int16_t beginMode = 0;
  int16_t mdyMode = 1;
  int16_t compoundC = 0;
  int16_t sciMode = 0;
  static constexpr int16_t maxIntDigits = 9;
  char thousandsSep = ',';
  char decimalSep = '.';
  Separators separators() const { return {thousandsSep, decimalSep}; }
  ShortText<31> currencySym = "$";  // the whole sign: "R$" as well as "$"

  // Working state.
  int16_t prefix = 0;  // 0, key::f or key::g
  int16_t entryState = PowerOn;
  int16_t stackLift = 1;
  int16_t runState = run::start;
  int16_t keySource = 0;
  ShortText<15> intDigits;   // at most 12
  ShortText<15> fracDigits;  // at most 12
  ShortText<15> expDigits;   // at most 4
  char mantSign = ' ';
  char expSign = ' ';
  int16_t exponentEntry = 0;
  int16_t fractionEntry = 0;
  int16_t regBank = 0;
  int16_t stoOperator = 0;
  int16_t lastKeyClass = 5;
  int16_t lastKeyClassNext = 0;
  Real xBeforeKey = 0;
  Real xForRecovery = 0;
  int16_t gotoDigitCount = 0;
  int16_t gotoTens = 0;
  int16_t programLine = 0;
  int16_t entryFromProgram = 0;  // 1 while the number being keyed was begun by a program's step
  int16_t shownError = 0;        // while ErrorShown: the error the display shows (errorDisplayText)

  // The program recorder's working state (program mode).
  int16_t pmStoRcl = 0;
  int16_t pmKey1 = 0;
  int16_t pmKey2 = 0;
  int16_t pmGoto = 0;
  int16_t pmGotoDigits = 0;
  int16_t pmGotoTens = 0;
  int16_t pmGotoUnits = 0;
  int16_t pmGotoPoint = 0;
  int16_t pmPrefix = 0;

  bool operator==(const MachineState&) const = default;
};

// T <- Z, Z <- Y, Y <- X; X stays.
void liftStack(MachineState& s);
// Returns the old X; X <- Y, Y <- Z, Z <- T; T stays.
Real dropStack(MachineState& s);
// A key sequence waits for its next key: a prefix, STO, RCL or GTO, in run or program mode.
bool sequencePending(const MachineState& s);

// The undo history copies the whole state at every key: a copy of its bytes.
static_assert(std::is_trivially_copyable_v<MachineState>);
