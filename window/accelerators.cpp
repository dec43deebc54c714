#include "window/accelerators.h"

#include <array>
#include <iterator>

#include "engine/key_table.h"

namespace {

using A = Accelerator;

constexpr A letter(int key, bool shift, int command) {
  return {A::VirtualKey, key, shift, false, A::MainKeys, command};
}
constexpr A character(int c, int command) { return {A::Character, c, false, false, A::AnyKeys, command}; }
constexpr A pad(int key, int command) { return {A::VirtualKey, key, false, false, A::NumericPad, command}; }
constexpr A mainBlock(int key, int command) { return {A::VirtualKey, key, false, false, A::MainKeys, command}; }
constexpr A special(int key, bool shift, bool ctrl, int command) {
  return {A::VirtualKey, key, shift, ctrl, A::AnyKeys, command};
}

// The PC keys that the key table gives each key, then the ones only this table knows.
constexpr auto table = [] {
  // The size has to match exactly: an entry too many writes past the array and one too few reaches
  // the throw, and either stops the compilation.
  std::array<A, 81> t{};
  std::size_t n = 0;
  for (const KeyInfo& k : keyTable) {
    if (k.typed) t[n++] = character(k.typed, k.code);
    if (k.padKey) t[n++] = pad(k.padKey, k.code);
    // Shift is compared exactly, so a letter needs an entry with it and one without.
    if (k.letter) t[n++] = letter(k.letter, false, k.code), t[n++] = letter(k.letter, true, k.code);
    if (k.mainKey) t[n++] = mainBlock(k.mainKey, k.code);
  }
  // Control characters stand for Ctrl with a letter: C is the third letter, so 3 copies, and V
  // gives 22. Plain Return never gets as far as the 13 that minimises, as its virtual-key entry is
  // found first.
  const A others[] = {
      {A::VirtualKey, Qt::Key_R, false, true, A::MainKeys, key::runStop},
      {A::VirtualKey, Qt::Key_R, true, true, A::MainKeys, key::runStop},
      {A::VirtualKey, Qt::Key_S, false, true, A::MainKeys, key::sst},
      special(Qt::Key_Down, false, false, key::rollDown),
      letter(Qt::Key_W, true, key::rollDown),
      special(Qt::Key_Delete, false, false, key::clx),
      special(Qt::Key_Return, false, false, key::enter),
      {A::VirtualKey, Qt::Key_Plus, false, true, A::NumericPad, key::sigmaPlus},
      special(Qt::Key_Insert, false, true, command::copy),
      character(3, command::copy),
      special(Qt::Key_Insert, true, false, command::paste),
      character(22, command::paste),
      special(Qt::Key_Backspace, false, false, command::backspace),
      special(Qt::Key_Left, false, false, command::backspace),
      character(13, command::minimise),
      character(9, command::minimise),
  };
  for (const A& a : others) t[n++] = a;
  return n == t.size() ? t : throw "accelerator table 12 has 81 entries";
}();

static_assert(std::size(table) == 81, "accelerator table 12 has 81 entries");

// Keys that exist on the main block and the numeric pad alike, told apart by the pad flag;
// Enter, Delete, Insert and the arrows count the same wherever they are.
bool padMatches(A::Pad pad, bool onPad) {
  switch (pad) {
    case A::MainKeys: return !onPad;
    case A::NumericPad: return onPad;
    case A::AnyKeys: return true;
  }
  return false;
}

// Qt reports the pad's Enter as Key_Enter, while the table holds only Key_Return.
int normalisedKey(int qtKey) { return qtKey == Qt::Key_Enter ? Qt::Key_Return : qtKey; }

}  // namespace

// The table is static: the caller gets a view of it and must not free it.
const Accelerator* acceleratorTable(int& count) {
  count = static_cast<int>(std::size(table));
  return table.data();
}

int typedCharacter(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  // Shift+Tab arrives as Key_Backtab and has to count as a tab whatever its text is.
  if (qtKey == Qt::Key_Backtab) return 9;
  if (!text.isEmpty()) return text.at(0).unicode();
  // Reached when the press carries no text: Ctrl+M gives 12 + 1 = 13.
  if ((modifiers & Qt::ControlModifier) && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey - Qt::Key_A + 1;
  return 0;
}

int acceleratorCommand(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool alt = modifiers & Qt::AltModifier;
  const bool onPad = modifiers & Qt::KeypadModifier;
  const int keyCode = normalisedKey(qtKey);
  if (!alt)
    for (const A& a : table)
      if (a.kind == A::VirtualKey && a.key == keyCode && a.shift == shift && a.ctrl == ctrl && padMatches(a.pad, onPad))
        return a.command;
  // Alt rules out character entries too, even if the press types a character.
  if (alt) return 0;
  const int c = typedCharacter(qtKey, modifiers, text);
  if (c == 0) return 0;
  for (const A& a : table)
    if (a.kind == A::Character && a.key == c) return a.command;
  return 0;
}

int editShortcutCommand(int qtKey, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers held =
      modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (qtKey == Qt::Key_Z && held == Qt::ControlModifier) return command::undo;
  if ((qtKey == Qt::Key_Z && held == (Qt::ControlModifier | Qt::ShiftModifier)) ||
      (qtKey == Qt::Key_Y && held == Qt::ControlModifier))
    return command::redo;
  return 0;
}
