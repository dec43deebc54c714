/*
 * Takes a key from the window or a program to its effect on the machine state and the display. key
 * opens a change in the undo history and tells the recorder, handleKey first deals with what the
 * machine is in the middle of (an error, a running program, program mode, a pending sequence), and
 * actOnKey picks the function by code and prefix. entryState and prefix carry a sequence from one
 * key to the next. A MathError thrown on the way ends in recoverFromMathError; otherwise afterKey
 * classes the key and refreshes the display. Undo and redo rewrite the same state and redraw it
 * through showState.
 */
#include "engine/calculator.h"

#include "engine/arithmetic.h"
#include "engine/entry.h"
#include "engine/errors.h"
#include "engine/formatter.h"
#include "engine/key_tokens.h"
#include "engine/programs.h"
#include "engine/registers.h"
#include "engine/statistics.h"
#include "finance/dates.h"
#include "finance/percent_power.h"
#include "finance/tvm.h"

namespace {

bool isArithmeticKey(KeyCode code) {
  return code == key::divide || code == key::multiply || code == key::subtract || code == key::add;
}

// A range test: it holds as long as the codes from n to fv stay consecutive, with no other key
// between them.
bool isFinancialKey(KeyCode code) { return code >= key::n && code <= key::fv; }

// Keys that keep a number being keyed going; any other key ends the entry first.
// Codes without a function, f R↓ and f Σ+ change nothing, so the entry goes on. SST goes on
// with a number that the program's own steps are keying, so stepping keys it as running does.
bool continuesEntry(KeyCode code, int prefix, bool entryFromProgram) {
  if (code == key::f || code == key::g || !isKeyCode(code)) return true;
  if (code == key::sst && prefix == 0 && entryFromProgram) return true;
  if (prefix == 0) return isDigitKey(code) || code == key::point || code == key::eex || code == key::chs;
  return prefix == key::f && (code == key::eex || code == key::chs || code == key::rollDown || code == key::sigmaPlus);
}

// Keys that belong to a STO or RCL sequence; any other key ends it. ENTER lifts the stack and
// leaves the sequence pending; codes without a function change nothing. Unlike a digit, "."
// after f or g keeps its shifted meaning (f . and g s).
bool continuesStoRcl(KeyCode code, int prefix, int entryState) {
  if (isDigitKey(code) || code == key::f || code == key::g || code == key::sto || code == key::rcl ||
      isFinancialKey(code) || ((code == key::point || code == key::enter) && prefix == 0) || !isKeyCode(code))
    return true;
  if (entryState != StoPending) return false;
  return isArithmeticKey(code) || (code == key::eex && prefix != key::g);
}

// Keys whose f and g functions each first drop the prefix, then do one thing.
using KeyAction = void (*)(Calculator&);
struct LayeredKey {
  KeyCode code;
  KeyAction plain, f, g;
};

// Ends the entry and asks for a stack lift before the next value; R/S, for one, tests stackLift
// before it calls liftStack.
void idleWithLift(Calculator& c) {
  c.state().entryState = Idle;
  c.state().stackLift = 1;
}
void idle(Calculator& c) { c.state().entryState = Idle; }
void nothing(Calculator&) {}

constexpr LayeredKey layeredKeys[] = {
    {key::sst, singleStepKey,
     [](Calculator& c) {
       clearStatistics(c);
       c.state().stackLift = 0;
       idle(c);
     },
     backStepKey},
    {key::rollDown, rollDownKey, nothing,
     [](Calculator& c) {
       // handleKey collects the two digits that follow, so both counters must start from zero
       // here.
       c.state().entryState = GotoPending;
       c.state().gotoTens = 0;
       c.state().gotoDigitCount = 0;
     }},
    {key::swapXY, swapXYKey,
     [](Calculator& c) {
       clearFinancial(c);
       idleWithLift(c);
     },
     idle},
    {key::clx, clearXKey,
     [](Calculator& c) {
       clearAllRegisters(c);
       idleWithLift(c);
     },
     idle},
    {key::enter, enterKey,
     [](Calculator& c) {
       showAllDigits(c);
       idleWithLift(c);
     },
     lastXKey},
    {key::point, decimalPointKey,
     [](Calculator& c) {
       setSci(c);
       idleWithLift(c);
     },
     [](Calculator& c) {
       stdDevKey(c);
       // An error raised by stdDevKey must stay in entryState: going idle over it would make
       // afterKey draw X in place of the message.
       if (c.state().entryState != ErrorShown) idleWithLift(c);
     }},
    {key::sigmaPlus, sigmaPlusKey, nothing, sigmaMinusKey},
};

const LayeredKey* findLayeredKey(KeyCode code) {
  for (const LayeredKey& k : layeredKeys)
    if (k.code == code) return &k;
  // No entry here sends actOnKey on to its own switch.
  return nullptr;
}

}  // namespace

// The bits decide and the mode flags are derived from them, so a mode is changed by passing new
// bits here. The date flag runs the other way round: with ann::dmy set, mdyMode is 0.
void Calculator::setAnnunciators(int bits) {
  state_.annunciators = static_cast<int16_t>(bits);
  window_->setAnnunciators(bits);
  state_.beginMode = (bits & ann::begin) ? 1 : 0;
  state_.mdyMode = (bits & ann::dmy) ? 0 : 1;
  state_.compoundC = (bits & ann::compound) ? 1 : 0;
}

// The same prefix twice cancels itself, while f followed by g leaves g alone pending; the two bits
// are never lit together by this method.
void Calculator::togglePrefix(KeyCode k) {
  const int mine = k == key::f ? ann::f : ann::g;
  const int other = k == key::f ? ann::g : ann::f;
  int bits = state_.annunciators;
  if (state_.prefix == k) {
    state_.prefix = 0;
    bits &= ~mine;
  } else {
    bits = (bits | mine) & ~other;
    state_.prefix = static_cast<int16_t>(k);
  }
  setAnnunciators(bits);
}

void Calculator::clearPrefix() {
  setAnnunciators(state_.annunciators & ~(ann::f | ann::g));
  state_.prefix = 0;
}

void Calculator::showX() { ::showX(*this); }

void Calculator::drawOwed() {
  // Any value but Owed::X takes the entry branch, Nothing included, so the caller has to know that
  // something is owed. X is drawn from the copies kept in owedX_ and owedFormat_, the entry from
  // the current state.
  const Owed what = owed_;
  owed_ = Owed::Nothing;
  if (what == Owed::X)
    drawX(*window_, formatForDisplay(owedFormat_, owedX_));
  else
    drawEntry(*this);
}

void Calculator::showError(int id) { ::showError(*this, id); }

void Calculator::dispatchKey(KeyCode code) { key(code); }

void Calculator::backspaceKey() { key(key::backspace); }

void Calculator::key(KeyCode code) {
  // A key let in by another key's pause belongs to that key's change; so do the keys a program
  // replays (of its run, or of the step SST carried out).
  const bool own = depth_ == 0 && state_.keySource != source::program;
  // Keys that are not own still act through handleKey, but neither open a change nor reach the
  // recorder.
  if (own) {
    // The state is recorded before the first key of a change; later keys find changeOpen_ set and
    // share that record, so one undo takes back the whole sequence.
    if (!changeOpen_) {
      history_.record(state_);
      changeOpen_ = true;
    }
    recorder_.beforeKey(state_, code);
  }
  // The destructor lowers the depth even when an exception leaves the key; a depth stuck above
  // zero would block undo and keep later keys from being recorded.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(++d) {}
    ~Depth() { --depth; }
  };
  {
    const Depth inside(depth_);
    if (code == key::backspace)
      backspace(*this);
    else
      handleKey(code);
  }
  if (own) recorder_.afterKey(state_);
  // Must come after the block that holds Depth, since settleChange does nothing while depth_ is
  // above zero.
  settleChange();
}

void Calculator::settleChange() {
  // A change stays open through a running program and an unfinished sequence; stopProgram calls
  // here again once the run is over.
  if (!changeOpen_ || depth_ > 0 || state_.runState == run::running || sequencePending(state_)) return;
  changeOpen_ = false;
  recorder_.changeComplete(state_);
}

bool Calculator::canUndo() const { return depth_ == 0 && state_.runState != run::running && history_.canUndo(); }

bool Calculator::canRedo() const { return depth_ == 0 && state_.runState != run::running && history_.canRedo(); }

bool Calculator::undo() { return restore(true); }

bool Calculator::redo() { return restore(false); }

bool Calculator::restore(bool back) {
  if (!(back ? canUndo() : canRedo())) return false;
  // The separators and the currency sign are the desktop's as they are now.
  const char thousands = state_.thousandsSep, decimal = state_.decimalSep;
  // A copy is needed, as the history overwrites state_ before the sign is put back.
  const auto currency = state_.currencySym;
  if (back)
    history_.undo(state_);
  else
    history_.redo(state_);
  state_.thousandsSep = thousands;
  state_.decimalSep = decimal;
  state_.currencySym = currency;
  // The next key must open a change of its own, starting from the restored state.
  changeOpen_ = false;
  recorder_.reset();
  showState();
  recorder_.mark(state_, back ? tape_mark::undone : tape_mark::redone);
  return true;
}

void Calculator::recordChange(const MachineState& before, int markText, std::string_view detail, bool withX) {
  // The caller has already altered state_ and passes the state as it was, which is what an undo
  // must bring back.
  history_.record(before);
  changeOpen_ = false;
  recorder_.mark(state_, markText, detail, withX);
}

// Redraws from the state alone, for when it was replaced as a whole. An error without a text falls
// through to X, as do the entry states not named here.
void Calculator::showState() {
  setAnnunciators(state_.annunciators);
  switch (state_.entryState) {
    case ErrorShown: {
      const std::string text = errorDisplayText(state_.shownError);
      if (text.empty()) break;
      showText(text);
      return;
    }
    case DigitEntry: showEntry(*this); return;
    case ProgramMode: showLine(*this, state_.programLine); return;
    default: break;
  }
  showX();
}

void Calculator::stopProgram() {
  // Calling this with no program running changes nothing, so stackLift and the entry are not
  // disturbed.
  if (state_.runState != run::running) return;
  state_.runState = run::stopped;
  state_.lastKeyClassNext = 0;
  state_.stoOperator = 0;
  state_.stackLift = 1;
  state_.lastKeyClass = 5;
  state_.regBank = 0;
  state_.entryState = Idle;
  showX();
  settleChange();
}

void Calculator::clearError() {
  if (state_.entryState != ErrorShown) return;
  state_.entryState = Idle;
  state_.runState = run::stopped;
  showX();
}

void Calculator::recoverFromMathError(int id) {
  reportMathError(*this, id);
  // X goes back to the value handleKey noted before the key, unless a function has since set
  // xForRecovery to another.
  state_.stackX = state_.xForRecovery;
  state_.entryState = ErrorShown;
  state_.runState = run::stopped;
  state_.programLine = 0;
}

void Calculator::handleKey(KeyCode code) {
  MachineState& s = state_;
  if (s.entryState == PowerOn) {
    // The first key after power-on takes the modes from the window, then goes on to do its own
    // work below.
    s.annunciators = static_cast<int16_t>(window_->readModes());
    s.entryState = Idle;
    showX();
  }
  // A shown date only ends here; unlike an error, it does not use up the key.
  if (s.entryState == DateShown) s.entryState = Idle;
  if (s.entryState == ErrorShown) {
    // The key that clears an error is used up by it: pressing 5 removes the message and enters no
    // digit.
    clearError();
    return;
  }
  // A key of the user's stops the program and does nothing else, whereas the program's own keys
  // pass on to be carried out.
  if (s.runState == run::running && s.keySource != source::program) {
    stopProgram();
    return;
  }
  if (s.entryState == ProgramMode) {
    recordKey(*this, code);
    return;
  }

  // Taken before anything acts on the key, so that a MathError can put X back.
  s.xBeforeKey = s.stackX;
  s.xForRecovery = s.stackX;
  try {
    if (s.entryState == GotoPending) {
      if (isDigitKey(code)) {
        const int digit = digitOfKey(code);
        // With 4 and then 2, the first digit stores 40 in gotoTens and the second sets programLine
        // to 40 + 2 = 42. Any other key gives up the sequence and then acts as usual.
        if (++s.gotoDigitCount >= 2) {
          s.programLine = static_cast<int16_t>(s.gotoTens + digit);
          s.entryState = Idle;
        } else {
          s.gotoTens = static_cast<int16_t>(10 * digit);
        }
        return;
      }
      s.entryState = Idle;
    }
    if ((s.entryState == StoPending || s.entryState == RclPending) && !continuesStoRcl(code, s.prefix, s.entryState)) {
      s.entryState = Idle;
      // Without this, the operator of an abandoned STO sequence would outlive it.
      s.stoOperator = 0;
    }
    if (s.entryState == DigitEntry && !continuesEntry(code, s.prefix, s.entryFromProgram != 0)) s.entryState = Idle;

    switch (code) {
      case key::sto:
      case key::rcl: {
        const int pending = code == key::sto ? StoPending : RclPending;
        if (s.entryState == pending) {
          // Returning here skips afterKey, so the display and the key class stay as they were and
          // the sequence is still pending.
          beep();
          return;
        }
        s.stoOperator = 0;  // RCL ends a STO sequence, operator and all
        s.regBank = 0;
        s.entryState = static_cast<int16_t>(pending);
        if (s.prefix != 0) clearPrefix();
        return;
      }
      case key::point:
        if (s.prefix == 0 && (s.entryState == StoPending || s.entryState == RclPending)) {
          // The bank is kept for the digit that completes the sequence; STO and RCL reset it to 0
          // when they start.
          s.regBank = 10;
          return;
        }
        break;
      case key::chs:
        if (s.prefix == key::g) {
          clearPrefix();
          dateKey(*this);
          return;
        }
        break;
      case key::runStop:
        if (s.prefix == key::f) {
          clearPrefix();
          enterProgramMode(*this);
          return;
        }
        break;
      case key::off: window_->closeCalculator(); return;
      default: break;
    }
    actOnKey(code);
    // After STO +, entryState is still StoPending, so the operator survives to the next key; once
    // the sequence is complete it is dropped.
    if (s.entryState != StoPending) s.stoOperator = 0;  // also after STO op n, i, PV, PMT, FV
  } catch (const MathError& e) {
    recoverFromMathError(e.id);
    return;
  }
  afterKey(code);
}

// Tests run from digits through arithmetic and financial keys to the layered table and the switch,
// and the first match ends the call. MathError is not caught here but in handleKey.
void Calculator::actOnKey(KeyCode code) {
  MachineState& s = state_;
  const int prefix = s.prefix;
  const bool stoRclPending = s.entryState == StoPending || s.entryState == RclPending;

  if (isDigitKey(code)) {
    const int digit = digitOfKey(code);
    if (stoRclPending)
      registerDigitKey(*this, digit);  // a prefix keyed inside the sequence stays pending
    else if (prefix == key::f)
      setFix(*this, digit);
    else if (prefix == key::g)
      digitModeKey(digit);
    else
      digitKey(*this, digit);
    return;
  }
  if (isArithmeticKey(code)) {
    if (prefix != 0) clearPrefix();
    // Within a STO sequence the operator is just noted; the register key that follows makes use of
    // it.
    if (s.entryState == StoPending)
      s.stoOperator = static_cast<int16_t>(code);
    else
      arithmeticKey(*this, code);
    return;
  }
  if (isFinancialKey(code)) {
    handleFinancialKey(*this, code);
    return;
  }

  if (const LayeredKey* layered = findLayeredKey(code)) {
    if (prefix == 0) {
      layered->plain(*this);
    } else {
      // The prefix is dropped before the action, which is chosen by the copy taken at the start of
      // the method.
      clearPrefix();
      (prefix == key::f ? layered->f : layered->g)(*this);
    }
    return;
  }

  switch (code) {
    case key::power:
    case key::reciprocal: handlePowerKey(*this, code); break;
    case key::percentTotal:
    case key::deltaPercent:
    case key::percent: handlePercentKey(*this, code); break;
    case key::chs:
      if (prefix != 0) clearPrefix();
      chsKey(*this);
      break;
    case key::eex:
      if (prefix == key::g) {
        clearPrefix();
        daysKey(*this);
        break;
      }
      if (prefix != 0) clearPrefix();
      if (s.entryState == StoPending) {
        s.entryState = Idle;
        s.stackLift = 1;
        // setAnnunciators derives compoundC from the bits again, so the bit must be changed along
        // with the flag or the toggle would be undone.
        s.compoundC = s.compoundC ? 0 : 1;
        const int bits = s.compoundC ? (s.annunciators | ann::compound) : (s.annunciators & ~ann::compound);
        setAnnunciators(bits);
      } else {
        eexKey(*this);
      }
      break;
    case key::runStop:
      if (prefix == key::g) {
        clearPrefix();
        // Events are handled during this second, so another key may arrive inside this one; depth_
        // makes it part of the same change.
        pause(1000, true);
        break;
      }
      // The lift is carried out now and its request cleared, so the program starts with X already
      // copied up and no second lift due.
      if (s.stackLift == 1) {
        liftStack(s);
        s.stackLift = 0;
      }
      s.entryState = Idle;
      // No step is carried out here; the state is only marked as running, which also keeps the
      // change open in settleChange.
      s.runState = run::running;
      break;
    case key::f:
    case key::g: togglePrefix(code); break;
    default: break;  // no function
  }
}

// The g layer of the digit keys.
void Calculator::digitModeKey(int digit) {
  MachineState& s = state_;
  clearPrefix();
  s.entryState = Idle;
  switch (digit) {
    case 7:
      setAnnunciators(s.annunciators | ann::begin);
      // Makes afterKey class this key with the financial keys (1) instead of the 5 a digit key
      // would get.
      s.lastKeyClassNext = 1;
      break;
    case 8:
      setAnnunciators(s.annunciators & ~ann::begin);
      s.lastKeyClassNext = 1;
      break;
    case 4: setAnnunciators(s.annunciators | ann::dmy); break;
    case 5: setAnnunciators(s.annunciators & ~ann::dmy); break;
    case 0: meanKey(*this); break;
    case 1: estimateXKey(*this); break;
    case 2: estimateYKey(*this); break;
    case 3: factorialKey(*this); break;
    case 6: weightedMeanKey(*this); break;
    default: break;
  }
  // The statistics and factorial functions may have left an error, which must not be replaced by
  // Idle.
  if (s.entryState != ErrorShown) {
    s.stackLift = 1;
    s.entryState = Idle;
  }
}

void Calculator::afterKey(KeyCode code) {
  MachineState& s = state_;
  // A class set by the key's function wins over the one derived from its code, and is used up so
  // that it does not reach the next key.
  if (s.lastKeyClassNext != 0) {
    s.lastKeyClass = s.lastKeyClassNext;
    s.lastKeyClassNext = 0;
  } else {
    s.lastKeyClass = isFinancialKey(code) ? 1 : 5;
  }
  // The error text is already on the display, and drawing X or the entry would wipe it.
  if (s.entryState == ErrorShown) return;
  if (s.entryState == DigitEntry)
    showEntry(*this);
  else
    showX();
}
