#pragma once

#include "engine/key_codes.h"

class Calculator;

// Keys 21 and 22 with any prefix (y^x, 1/x, PRICE, YTM, sqrt, e^x).
void handlePowerKey(Calculator& calc, KeyCode code);
// Keys 23, 24 and 25 with any prefix (%T, Δ%, %, SL, SOYD, DB, LN, FRAC, INTG).
void handlePercentKey(Calculator& calc, KeyCode code);
