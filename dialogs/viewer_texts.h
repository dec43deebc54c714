#pragma once

#include <array>
#include <string>

#include "engine/real.h"

struct MachineState;

// The texts of the register viewers' value fields, in the order of their controls (101 first).

// One stack value: the fixed form (whatever the display's form) when its text fits fieldChars
// characters, else the scientific form; each followed by a blank, the exponent and a blank.
std::string stackFieldText(const MachineState& s, Real value, int fieldChars);
// X, Y, Z, T and LAST X.
std::array<std::string, 5> stackViewerTexts(const MachineState& s, int fieldChars);
// n, i (as a percentage), PV, PMT, FV in the display's form, and the payment mode.
std::array<std::string, 6> financialViewerTexts(const MachineState& s);
// The summation registers R1 to R6 in the display's form.
std::array<std::string, 6> statisticsViewerTexts(const MachineState& s);
