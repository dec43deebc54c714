#include <benchmark/benchmark.h>

#include "engine/formatter.h"
#include "engine/headless_window.h"
#include "engine/machine_state.h"

namespace {

// What the display and the schedule show most: money amounts, rates, small and huge values.
constexpr Real typicalValues[] = {0,       1234.5L,  -804.62L,  0.005L,   9.996L,        123456789.0L,
                                  1.0L / 3, 1e-12L,  6.02e23L,  -0.0625L, 1234567890.0L, 100000.0L};
constexpr int typicalCount = sizeof typicalValues / sizeof typicalValues[0];

void BM_FormatNumber(benchmark::State& state) {
  int k = 0;
  for (auto _ : state) {
    FormattedNumber r = formatNumber(typicalValues[k], 9, 2, ',', '.');
    benchmark::DoNotOptimize(r);
    k = k + 1 == typicalCount ? 0 : k + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatNumber);

void BM_FormatForDisplay(benchmark::State& state) {
  MachineState s;
  s.sciMode = static_cast<int16_t>(state.range(0));
  s.fixDigits = 4;
  int k = 0;
  for (auto _ : state) {
    FormattedNumber r = formatForDisplay(s, typicalValues[k]);
    benchmark::DoNotOptimize(r);
    k = k + 1 == typicalCount ? 0 : k + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatForDisplay)->Arg(0)->Arg(1);

// A number keyed digit by digit: every key rebuilds X and the entry display.
void BM_KeyedNumber(benchmark::State& state) {
  HeadlessWindow w;
  const std::vector<KeyCode> keys = {key::d1, key::d2, key::d3, key::d4, key::point, key::d5, key::d6, key::enter};
  for (auto _ : state) {
    for (KeyCode k : keys) w.calculator().dispatchKey(k);
    benchmark::DoNotOptimize(w.state().stackX);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(keys.size()));
}
BENCHMARK(BM_KeyedNumber);

}  // namespace
