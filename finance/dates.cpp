#include "finance/dates.h"

#include "engine/calculator.h"

// placeholder
void dateKey(Calculator&) {}
void daysKey(Calculator&) {}
