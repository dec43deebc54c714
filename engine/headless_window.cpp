#include "engine/headless_window.h"

#include "engine/key_tokens.h"
#include "engine/programs.h"

void HeadlessWindow::deliver(KeyCode code, int keySource) {
  // Undo and redo are the Edit menu's, not keys: the state they keep is left exactly as it is.
  if (code == key::undo || code == key::redo) {
    code == key::undo ? calc_.undo() : calc_.redo();
    return;
  }
  calc_.state().keySource = static_cast<int16_t>(keySource);
  if (code == key::backspace)
    calc_.backspaceKey();
  else
    calc_.dispatchKey(code);
}

void HeadlessWindow::pressKey(KeyCode code, int keySource) {
  deliver(code, keySource);
  // Keys a step queued while no program ran are handled after the current key, as posted commands.
  while (!queued_.empty()) {
    const KeyCode next = queued_.front();
    queued_.pop_front();
    deliver(next, source::program);
  }
}

void HeadlessWindow::sendKeyCommand(KeyCode code) {
  if (calc_.state().entryState == ErrorShown) return;
  if (calc_.state().runState == run::running)
    deliver(code, source::program);
  else
    queued_.push_back(code);
}

bool HeadlessWindow::runProgram(long maxSteps) {
  long steps = 0;
  while (calc_.state().runState == run::running) {
    if (steps++ >= maxSteps) {
      calc_.stopProgram();
      return false;
    }
    executeStep(calc_);
    while (!queued_.empty()) {
      const KeyCode next = queued_.front();
      queued_.pop_front();
      deliver(next, source::program);
    }
  }
  calc_.settleChange();
  return true;
}

bool HeadlessWindow::pressKeys(const std::vector<KeyCode>& keys, long maxSteps) {
  // A program stopped for running too long is stopped as a user key would; the keys after it still act.
  bool finished = true;
  for (KeyCode k : keys) {
    pressKey(k);
    if (!runProgram(maxSteps)) finished = false;
  }
  return finished;
}

bool HeadlessWindow::run(const std::string& tokens, long maxSteps) {
  const auto keys = keysOfTokens(splitTokens(tokens));
  return keys && pressKeys(*keys, maxSteps);
}

std::string HeadlessWindow::displayLine() {
  calc_.flushDisplay();
  std::string line = display_.text();
  if (display_.exponentShown()) {
    std::string field = display_.exponentField();
    const auto first = field.find_first_not_of(' ');
    const auto last = field.find_last_not_of(' ');
    line += "  " + (first == std::string::npos ? std::string() : field.substr(first, last - first + 1));
  }
  const std::string marks = display_.annunciatorText();
  if (!marks.empty()) line += "  " + marks;
  return line;
}
