#pragma once

#include <string>

// Every user-visible text by its number (UTF-8). A number without a text gives an empty text.
std::string loadText(int number);

// The number of a dialog template's text: its caption (control 0) or a control's text.
constexpr int dialogTextNumber(int templateNumber, int control) { return templateNumber * 100000 + control; }
