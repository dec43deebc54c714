#include "engine/tape_recorder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/errors.h"
#include "engine/formatter.h"
#include "engine/key_names.h"
#include "engine/key_tokens.h"
#include "engine/machine_state.h"
#include "engine/paper_tape.h"
#include "resources/strings.h"

namespace {

bool isFinancialKey(KeyCode code) { return code >= key::n && code <= key::fv; }

// Appends part to buf (capacity bytes, no terminator), as far as it fits.
void put(char* buf, std::size_t capacity, std::size_t& size, std::string_view part) {
  const std::size_t take = std::min(part.size(), capacity - size);
  std::memcpy(buf + size, part.data(), take);
  size += take;
}

}  // namespace

TapeRecorder::Outcome TapeRecorder::outcomeOf(const MachineState& s, KeyCode code) {
  using O = Outcome;
  const int p = s.prefix;
  if (s.entryState == ProgramMode || s.entryState == GotoPending || s.entryState == StoPending) return O::None;
  if (s.entryState == RclPending) return isDigitKey(code) || isFinancialKey(code) ? O::Result : O::None;
  if (isFinancialKey(code)) {
    if (p == 0) return s.lastKeyClass == 5 ? O::None : O::Result;                  // stores, or solves
    return p == key::f || code == key::n || code == key::i ? O::Result : O::None;  // CFo, CFj, Nj store
  }
  if (isDigitKey(code)) {
    const int d = digitOfKey(code);
    return p == key::g && (d <= 3 || d == 6) ? O::Result : O::None;  // means, estimates, n!, x̄w
  }
  switch (code) {
    case key::point: return p == key::g ? O::Result : O::None;
    case key::eex: return p == key::g ? O::Result : O::None;
    case key::runStop: return p == 0 ? O::Result : O::None;  // the program's result, once it stops
    case key::sst: return p == key::f ? O::ClearedStack : O::None;
    case key::rollDown:
    case key::swapXY: return p == 0 ? O::Result : O::None;
    case key::clx: return p == key::f ? O::ClearedStack : O::None;
    case key::enter: return p == key::g ? O::Result : O::None;
    case key::sigmaPlus: return p == key::f ? O::None : O::Result;
    case key::off:
    case key::sto:
    case key::rcl: return O::None;
    default: return isKeyCode(code) ? O::Result : O::None;  // arithmetic, CHS, DATE, powers, percentages
  }
}

void TapeRecorder::addName(std::string_view name, bool digit) {
  if (name.empty()) return;
  // GTO 05, STO 1: the digits of a line or register number stand together.
  if (nameSize_ > 0 && !(digit && lastWasDigit_)) put(name_, sizeof name_, nameSize_, " ");
  put(name_, sizeof name_, nameSize_, name);
  lastWasDigit_ = digit;
}

void TapeRecorder::takeNumber(const MachineState& s) {
  numberSize_ = 0;
  const auto add = [this](std::string_view part) { put(number_, sizeof number_, numberSize_, part); };
  if (s.mantSign == '-') add("-");
  add(s.intDigits);
  if (s.fractionEntry > 0) {
    add(std::string_view(&s.decimalSep, 1));
    add(s.fracDigits);
  }
  if (s.exponentEntry == 1) {
    add(s.expSign == '-' ? "e-" : "e");
    add(s.expDigits);
  }
}

void TapeRecorder::beforeKey(const MachineState& s, KeyCode code) {
  // Such a key only stops the program or clears the error.
  ignored_ = s.runState == run::running || s.entryState == ErrorShown;
  if (ignored_) return;
  wasEntry_ = s.entryState == DigitEntry;
  backspace_ = code == key::backspace;
  // Taken now: the key that ends the number may clear what the entry kept (ENTER its exponent).
  if (wasEntry_) takeNumber(s);
  outcome_ = Outcome::None;
  if (backspace_) {
    // Outside a number Backspace clears X, as CLx does.
    if (s.entryState == Idle || s.entryState == PowerOn) addName(tapeName(key::clx, 0), false);
    return;
  }
  // A prefix is named with the key that uses it.
  if (code == key::f || code == key::g || !isKeyCode(code)) return;
  outcome_ = outcomeOf(s, code);
  addName(tapeName(code, s.prefix), isDigitKey(code));
}

void TapeRecorder::afterKey(const MachineState& s) {
  if (ignored_) return;
  // A number ends with the key that uses it; one rubbed out by Backspace leaves nothing.
  if (wasEntry_ && (s.entryState == DigitEntry || backspace_)) numberSize_ = 0;
  if (sequencePending(s)) return;
  if (s.entryState == DigitEntry) {
    nameSize_ = 0;  // the key was part of the number (a digit, the point, EEX, CHS)
    lastWasDigit_ = false;
    owed_ = Outcome::None;
    return;
  }
  flush();
  owed_ = outcome_;
}

void TapeRecorder::flush() {
  if (numberSize_ > 0 || nameSize_ > 0)
    tape_.append(std::string_view(number_, numberSize_), std::string_view(name_, nameSize_));
  numberSize_ = nameSize_ = 0;
  lastWasDigit_ = false;
}

void TapeRecorder::appendX(const MachineState& s, std::string_view name) {
  const FormattedNumber f = formatForDisplay(s, s.stackX);
  char text[FormattedNumber::textSize + FormattedNumber::exponentSize + 1];
  std::size_t n = 0;
  put(text, sizeof text, n, f.text);
  if (f.hasExponent()) {
    put(text, sizeof text, n, " ");
    put(text, sizeof text, n, f.exponent);
  }
  tape_.append(std::string_view(text, n), name);
}

void TapeRecorder::changeComplete(const MachineState& s) {
  const Outcome owed = owed_;
  owed_ = Outcome::None;
  if (s.entryState == ErrorShown) {
    const std::string error = errorDisplayText(s.shownError);
    if (!error.empty()) tape_.append({}, error);
  } else if (owed == Outcome::Result) {
    appendX(s, textView(tape_mark::result));
  } else if (owed == Outcome::ClearedStack) {
    tape_.append({}, textView(tape_mark::clearedStack));
  }
}

void TapeRecorder::mark(const MachineState& s, int markText, std::string_view detail, bool withX) {
  flush();
  owed_ = Outcome::None;
  const std::string text = formatText(markText, {std::string(detail)});
  if (withX)
    appendX(s, text);
  else
    tape_.append({}, text);
}

void TapeRecorder::reset() {
  numberSize_ = nameSize_ = 0;
  lastWasDigit_ = false;
  owed_ = Outcome::None;
  ignored_ = false;
}
