#include "finance/tvm.h"

#include "engine/calculator.h"

// placeholder
void handleFinancialKey(Calculator&, KeyCode) {}
