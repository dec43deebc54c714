// The financial solvers: the rate search, IRR over the largest series, and the closed-form solves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/headless_window.h"
#include "finance/cash_flows.h"
#include "finance/tvm_solvers.h"

namespace {

void rateOfAYearLoan(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(solveRate(12, -88.85L, 1000, 0, 0));
}

void rateOfAThirtyYearLoan(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(solveRate(360, -804.62L, 100000, 0, 0));
}

// 21 groups of 99 flows: 2,079 flows, the most the keys can hold.
std::vector<Real> largestSeries() {
  std::vector<Real> flows(maxCashFlows, 80);
  std::fill(flows.begin(), flows.begin() + maxGroupCount, -1000);
  return flows;
}

void irrOfTheLargestSeries(benchmark::State& state) {
  const std::vector<Real> flows = largestSeries();
  for (auto _ : state) benchmark::DoNotOptimize(internalRateOfReturn(0, flows.data(), maxCashFlows));
}

void npvOfTheLargestSeries(benchmark::State& state) {
  const std::vector<Real> flows = largestSeries();
  for (auto _ : state) benchmark::DoNotOptimize(netPresentValue(0.01L, flows.data(), maxCashFlows));
}

void paymentSolve(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(solvePMT(12, 0.01L, 1000, 0, 0, 0));
}

void periodsSolve(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(solveN(0.0075L, 100000, -804.62L, 0, 0));
}

// The i key solving again and again on the same registers (each press after the first solves).
void rateKey(benchmark::State& state) {
  HeadlessWindow w;
  w.run("12 n 1000 PV -88.85 PMT 0 FV i");
  for (auto _ : state) {
    w.pressKey(key::i);
    benchmark::DoNotOptimize(w.state().finI);
  }
}

// f IRR on 21 groups of 99 flows keyed in the registers.
void irrKey(benchmark::State& state) {
  HeadlessWindow w;
  w.run("1000 CHS CFo 99 Nj");
  for (int j = 1; j <= 19; ++j) w.run("80 CFj 99 Nj");
  w.run("80 CFj");
  w.state().nj[20] = 99;  // the keys cannot set the count of the last group
  for (auto _ : state) {
    w.state().finI = 0;
    w.run("IRR");
    benchmark::DoNotOptimize(w.state().finI);
  }
}

}  // namespace

BENCHMARK(rateOfAYearLoan);
BENCHMARK(rateOfAThirtyYearLoan);
BENCHMARK(irrOfTheLargestSeries);
BENCHMARK(npvOfTheLargestSeries);
BENCHMARK(paymentSolve);
BENCHMARK(periodsSolve);
BENCHMARK(rateKey);
BENCHMARK(irrKey);
