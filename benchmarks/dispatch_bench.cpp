// The cost of one key through the calculator, over typical key sequences.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/headless_window.h"
#include "engine/key_tokens.h"

namespace {

// A token may stand for several keys, which are appended in order. A token that keysOfToken does
// not know adds nothing and raises no error, so a misspelt one shortens the sequence.
std::vector<KeyCode> keysOf(const char* tokens) {
  std::vector<KeyCode> keys;
  for (const std::string& t : splitTokens(tokens))
    if (const auto k = keysOfToken(t)) keys.insert(keys.end(), k->begin(), k->end());
  return keys;
}

// Presses the sequence over and over on one calculator; the figure is per key.
void pressSequence(benchmark::State& state, const char* tokens) {
  const std::vector<KeyCode> keys = keysOf(tokens);
  // One calculator serves all passes, so its stack and registers carry over from each pass to the
  // next.
  HeadlessWindow w;
  for (auto _ : state) {
    for (KeyCode k : keys) w.pressKey(k);
    benchmark::DoNotOptimize(w.state().stackX);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  // kIsRate divides the key count by the elapsed seconds and kInvert turns that into seconds per
  // key: 1,000 passes of 11 keys in 1.1 ms give 100 ns.
  state.counters["time_per_key"] = benchmark::Counter(static_cast<double>(state.iterations() * keys.size()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void digitEntry(benchmark::State& s) { pressSequence(s, "1 2 3 4 5 6 . 7 8 9 CLx"); }
void enterAndArithmetic(benchmark::State& s) { pressSequence(s, "12.5 ENTER 3 + 4 * 2 / 1 - CLx"); }
void stackMoves(benchmark::State& s) { pressSequence(s, "1 ENTER 2 ENTER 3 x<>y RDN LSTx CLx"); }
// STO 1 sets the register afresh on each pass, so STO + 1 takes it from 7 to 14 every time instead
// of letting it grow.
void registers(benchmark::State& s) { pressSequence(s, "7 STO 1 RCL 1 STO + 1 RCL .5 CLx"); }
void loanPayment(benchmark::State& s) { pressSequence(s, "12 n 1 i 1000 PV 0 FV PMT"); }

}  // namespace

BENCHMARK(digitEntry);
BENCHMARK(enterAndArithmetic);
BENCHMARK(stackMoves);
BENCHMARK(registers);
BENCHMARK(loanPayment);
