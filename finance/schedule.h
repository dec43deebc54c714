#pragma once

#include <vector>

#include "finance/loan.h"
#include "finance/schedule_systems.h"

// One line of the schedule: row 0 is the loan before any payment (balance PV), row k payment k.
struct ScheduleRow {
  Real principal = 0, interest = 0, balance = 0;
};

// The table kept whole for a window, a copy or a printout: n fits a 61,439-byte block of 30-byte
// rows with room for three more, so no more than 2,044 payments.
constexpr int maxSchedulePayments = 2044;

struct Schedule {
  Loan loan;
  AmortisationSystem system = AmortisationSystem::price;
  // The first installment: for price the payment recomputed from n, i, PV and FV (never the
  // stored PMT), for rounded that payment in cents; and the last installment.
  Real payment = 0, lastPayment = 0;
  std::vector<ScheduleRow> rows;  // 0..n
  Real totalPrincipal = 0, totalInterest = 0;
};

// Fills out from the loan by the system's rules. False when the loan has more payments than a schedule holds or a
// negative count (out is then left empty); a floating-point fault or math-library error throws
// MathError. out's storage is reused, so a caller that keeps one Schedule allocates once.
bool computeSchedule(const Loan& loan, Schedule& out, AmortisationSystem system = AmortisationSystem::price);
