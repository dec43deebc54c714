#pragma once

#include <string>

#include "engine/real.h"

class Calculator;
struct MachineState;

// Puts text on the clipboard as plain text in place of what it held. Every copy of the program
// goes through here; the new data replaces a pending copy of the amortisation schedule, which
// thereby stops owning the clipboard (scheduleOwnsClipboard reads the clipboard itself).
// ownNumber marks the text as X copied by this calculator, so that its paste reads it back with
// its point whatever the user's separators.
void putTextOnClipboard(const std::string& text, bool ownNumber = false);
// X on the clipboard as text in full precision ("%.*LG", 15).
void copyXToClipboard(const MachineState& s);
// Whether the clipboard's text is a number that can be pasted (shorter than 100 bytes, only
// the characters of a number in the user's conventions, within the display's range). value,
// when given, receives the number, or 0 when there is none.
bool readClipboardNumber(const MachineState& s, Real* value = nullptr);
// Pushes the clipboard's number onto the stack and shows it; nothing happens when there is none
// (false).
bool pasteX(Calculator& calc);
