#pragma once

class Calculator;

// A digit while STO or RCL is pending: store, register arithmetic, or recall.
void registerDigitKey(Calculator& calc, int digit);
// f CLEAR Σ, f CLEAR FIN, f CLEAR REG (the caller has dropped the prefix).
void clearStatistics(Calculator& calc);
void clearFinancial(Calculator& calc);
void clearAllRegisters(Calculator& calc);
