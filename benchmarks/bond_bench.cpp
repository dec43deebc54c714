/*
 * Times the price and the yield of one 30-year bond as direct calls, then a yield found through
 * the calculator's keys.
 */
#include <benchmark/benchmark.h>

#include "engine/headless_window.h"
#include "finance/bonds.h"

namespace {

const DateRecord settlement{2005, 10, 3}, maturity{2035, 10, 3};  // 30 years: 61 coupons

void BM_BondPrice30Years(benchmark::State& state) {
  Real yield = 0.048L;
  for (auto _ : state) {
    // Makes the compiler take yield as changed on each pass, so the call cannot be worked out once
    // and moved out of the loop.
    benchmark::DoNotOptimize(yield);
    benchmark::DoNotOptimize(bondPrice(0.0525L, yield, settlement, maturity));
  }
}
BENCHMARK(BM_BondPrice30Years);

void BM_BondYield30Years(benchmark::State& state) {
  Real price = 107.07L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(price);
    benchmark::DoNotOptimize(bondYield(0.0525L, price, settlement, maturity));
  }
}
BENCHMARK(BM_BondYield30Years);

// The whole f YTM key: date parsing, the search and the display.
void BM_YtmKey30Years(benchmark::State& state) {
  HeadlessWindow w;
  w.state().finPMT = 5.25L;
  w.state().finPV = 107.07L;
  for (auto _ : state) {
    // The result lands in X, over one of the dates, so both are put back before each press.
    w.state().stackY = 3.102005L;
    w.state().stackX = 3.102035L;
    w.pressKeys({key::f, key::reciprocal});
    benchmark::DoNotOptimize(w.state().stackX);
  }
}
BENCHMARK(BM_YtmKey30Years);

}  // namespace
