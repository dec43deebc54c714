#pragma once

class Calculator;

// g DATE and g ΔDYS (the caller has dropped the prefix).
void dateKey(Calculator& calc);
void daysKey(Calculator& calc);
