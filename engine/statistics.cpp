#include "engine/statistics.h"

#include "engine/calculator.h"

// placeholder
void sigmaPlusKey(Calculator&) {}
void sigmaMinusKey(Calculator&) {}
void meanKey(Calculator&) {}
void stdDevKey(Calculator&) {}
void estimateXKey(Calculator&) {}
void estimateYKey(Calculator&) {}
void weightedMeanKey(Calculator&) {}
