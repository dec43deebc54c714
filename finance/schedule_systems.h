#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/real.h"

struct Loan;
struct Schedule;

// How a schedule makes its installments.
//   price:   the level payment of the loan with every digit (the calculator's own table);
//   rounded: that payment rounded to the cent, each period's interest rounded to the cent, the
//            principal the rest of the installment, and the last installment closing the balance
//            exactly (to -FV);
//   sac:     the same principal each period, (PV + FV) / n to the cent with the last one taking
//            the rest, each interest to the cent, the installment their sum.
// In either timing a payment at the start of the first period carries no interest.
enum class AmortisationSystem { price, rounded, sac };

// The word that names a system in TARVIK.INI and on tarvik-cli's command line (price, rounded, sac).
std::string_view systemWord(AmortisationSystem system);
std::optional<AmortisationSystem> systemOfWord(std::string_view word);
// The system as the schedule window offers it, and as a printout's pages are headed.
std::string systemChoiceText(AmortisationSystem system);
std::string systemTitle(AmortisationSystem system);

// An amount in cents to a whole number of cents, half away from zero. The figures are decimal
// ones held in binary: a product that lies within rounding error of a half cent is that half cent.
Real roundCents(Real cents);

// The rows and the installments of the two systems in cents (rounded, sac) into out, whose loan,
// count of rows and row 0 are already set. A fault throws MathError.
void fillCentSchedule(AmortisationSystem system, Schedule& out);
