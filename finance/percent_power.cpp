#include "finance/percent_power.h"

#include "engine/calculator.h"

// placeholder
void handlePowerKey(Calculator&, KeyCode) {}
void handlePercentKey(Calculator&, KeyCode) {}
