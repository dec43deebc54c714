#pragma once

class Calculator;

// f AMORT: amortises the next X payments of the loan in the financial registers.
void amortise(Calculator& calc);
// f INT: simple interest over finN days on a 360-day and a 365-day year.
void simpleInterest(Calculator& calc);
