/*
 * Entry points of the statistics keys; each is handed the calculator it works on by reference.
 */
#pragma once

class Calculator;

void sigmaPlusKey(Calculator& calc);
void sigmaMinusKey(Calculator& calc);
void meanKey(Calculator& calc);          // g 0
void stdDevKey(Calculator& calc);        // g .
void estimateXKey(Calculator& calc);     // g 1
void estimateYKey(Calculator& calc);     // g 2
void weightedMeanKey(Calculator& calc);  // g 6
