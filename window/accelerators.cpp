#include "window/accelerators.h"

#include <iterator>

namespace {

using A = Accelerator;

constexpr A letter(int key, bool shift, int command) { return {A::VirtualKey, key, shift, false, A::MainKeys, command}; }
constexpr A character(int c, int command) { return {A::Character, c, false, false, A::AnyKeys, command}; }
constexpr A pad(int key, int command) { return {A::VirtualKey, key, false, false, A::NumericPad, command}; }
constexpr A digit(int key, int command) { return {A::VirtualKey, key, false, false, A::MainKeys, command}; }
constexpr A special(int key, bool shift, bool ctrl, int command) {
  return {A::VirtualKey, key, shift, ctrl, A::AnyKeys, command};
}

#define LETTER(k, cmd) letter(Qt::Key_##k, false, cmd), letter(Qt::Key_##k, true, cmd)

constexpr A table[] = {
    character('/', 10), pad(Qt::Key_Slash, 10),
    LETTER(N, 11), LETTER(I, 12), LETTER(P, 13), LETTER(M, 14), LETTER(V, 15), LETTER(H, 16),
    digit(Qt::Key_7, 17), pad(Qt::Key_7, 17), digit(Qt::Key_8, 18), pad(Qt::Key_8, 18),
    digit(Qt::Key_9, 19), pad(Qt::Key_9, 19),
    character('*', 20), pad(Qt::Key_Asterisk, 20),
    LETTER(Y, 21), LETTER(X, 22), LETTER(T, 23), LETTER(D, 24),
    character('%', 25),
    LETTER(E, 26),
    digit(Qt::Key_4, 27), pad(Qt::Key_4, 27), digit(Qt::Key_5, 28), pad(Qt::Key_5, 28),
    digit(Qt::Key_6, 29), pad(Qt::Key_6, 29),
    character('-', 30), pad(Qt::Key_Minus, 30),
    {A::VirtualKey, Qt::Key_R, false, true, A::MainKeys, 31}, {A::VirtualKey, Qt::Key_R, true, true, A::MainKeys, 31},
    {A::VirtualKey, Qt::Key_S, false, true, A::MainKeys, 32},
    special(Qt::Key_Down, false, false, 33), letter(Qt::Key_W, true, 33),
    character('<', 34),
    LETTER(C, 35), special(Qt::Key_Delete, false, false, 35),
    special(Qt::Key_Return, false, false, 36),
    digit(Qt::Key_1, 37), pad(Qt::Key_1, 37), digit(Qt::Key_2, 38), pad(Qt::Key_2, 38),
    digit(Qt::Key_3, 39), pad(Qt::Key_3, 39),
    character('+', 40), pad(Qt::Key_Plus, 40),
    LETTER(F, 42), LETTER(G, 43), LETTER(S, 44), LETTER(R, 45),
    digit(Qt::Key_0, 47), pad(Qt::Key_0, 47),
    character('.', 48),
    LETTER(U, 49), {A::VirtualKey, Qt::Key_Plus, false, true, A::NumericPad, 49},
    special(Qt::Key_Insert, false, true, command::copy), character(3, command::copy),
    special(Qt::Key_Insert, true, false, command::paste), character(22, command::paste),
    special(Qt::Key_Backspace, false, false, command::backspace), special(Qt::Key_Left, false, false, command::backspace),
    character(13, command::minimise), character(9, command::minimise),
};

#undef LETTER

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

int normalisedKey(int qtKey) { return qtKey == Qt::Key_Enter ? Qt::Key_Return : qtKey; }

}  // namespace

const Accelerator* acceleratorTable(int& count) {
  count = static_cast<int>(std::size(table));
  return table;
}

int typedCharacter(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  if (qtKey == Qt::Key_Backtab) return 9;
  if (!text.isEmpty()) return text.at(0).unicode();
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
  if (alt) return 0;
  const int c = typedCharacter(qtKey, modifiers, text);
  if (c == 0) return 0;
  for (const A& a : table)
    if (a.kind == A::Character && a.key == c) return a.command;
  return 0;
}
