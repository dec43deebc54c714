#pragma once

#include <QString>
#include <Qt>

#include "resources/commands.h"

// Keyboard accelerator table 12: PC keys to calculator key codes and commands.

struct Accelerator {
  enum Kind { VirtualKey, Character };
  enum Pad { MainKeys, NumericPad, AnyKeys };
  Kind kind;
  int key;  // a Qt::Key for virtual keys, a character code for character entries
  bool shift;
  bool ctrl;
  Pad pad;
  int command;
};

// All 81 entries.
const Accelerator* acceleratorTable(int& count);

// The command of a key press: virtual-key entries first (exact Shift and Ctrl state, no Alt),
// then character entries on the character the press types. 0 when no entry takes it.
int acceleratorCommand(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);
// The Edit menu's undo and redo, which the accelerator table has no entry for: Ctrl+Z, and
// Ctrl+Shift+Z or Ctrl+Y. 0 for any other press.
int editShortcutCommand(int qtKey, Qt::KeyboardModifiers modifiers);
// The character a press types, as the character handling sees it (0 for none); Ctrl with a
// letter gives its control character.
int typedCharacter(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);
