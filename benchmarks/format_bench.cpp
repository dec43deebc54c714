#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/entry.h"
#include "engine/formatter.h"
#include "engine/headless_window.h"
#include "engine/machine_state.h"

namespace {

// What the display and the schedule show most: money amounts, rates, small and huge values.
constexpr Real typicalValues[] = {0,        1234.5L, -804.62L, 0.005L,   9.996L,        123456789.0L,
                                  1.0L / 3, 1e-12L,  6.02e23L, -0.0625L, 1234567890.0L, 100000.0L};
constexpr int typicalCount = sizeof typicalValues / sizeof typicalValues[0];

void BM_FormatNumber(benchmark::State& state) {
  int k = 0;
  for (auto _ : state) {
    FormattedNumber r = formatNumber(typicalValues[k], 9, 2, {',', '.'});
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

// Random values over the whole everyday range (10^-12 to 10^15, either sign) in one display
// format: FIX 0 to FIX 9 (arguments 0..9) or SCI with four decimals (argument 10).
void BM_FormatRandomValues(benchmark::State& state) {
  std::mt19937_64 rng(42);
  std::vector<Real> values(4096);
  for (Real& v : values) {
    v = std::pow(10.0L, static_cast<Real>(rng() % 27000) / 1000 - 12) * (rng() % 2 ? 1 : -1);
  }
  MachineState s;
  s.sciMode = state.range(0) == 10 ? 1 : 0;
  s.fixDigits = static_cast<int16_t>(state.range(0) == 10 ? 4 : state.range(0));
  std::size_t k = 0;
  for (auto _ : state) {
    FormattedNumber r = formatForDisplay(s, values[k]);
    benchmark::DoNotOptimize(r);
    k = (k + 1) & (values.size() - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatRandomValues)->DenseRange(0, 10);

// The value of a number being typed, rebuilt after every digit: random entries of up to twelve
// integer and twelve fraction digits, a quarter of them with an exponent.
void BM_EntryValue(benchmark::State& state) {
  std::mt19937_64 rng(7);
  std::vector<MachineState> entries(256);
  for (MachineState& e : entries) {
    for (std::size_t n = 1 + rng() % 12; n > 0; --n) e.intDigits += static_cast<char>('0' + rng() % 10);
    for (std::size_t n = rng() % 13; n > 0; --n) e.fracDigits += static_cast<char>('0' + rng() % 10);
    e.exponentEntry = rng() % 4 == 0 ? 1 : 0;
    e.expDigits = std::to_string(rng() % 30);
  }
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(entryValue(entries[k]));
    k = (k + 1) & (entries.size() - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EntryValue);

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
