#pragma once

#include "engine/key_codes.h"

class Calculator;

// The keys n, i, PV, PMT, FV with any prefix (codes 11..15).
void handleFinancialKey(Calculator& calc, KeyCode code);
