#include "engine/registers.h"

#include "engine/calculator.h"

// placeholder
void registerDigitKey(Calculator&, int) {}
void clearStatistics(Calculator&) {}
void clearFinancial(Calculator&) {}
void clearAllRegisters(Calculator&) {}
