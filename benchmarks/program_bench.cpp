#include <benchmark/benchmark.h>

#include "engine/headless_window.h"
#include "engine/programs.h"

namespace {

// A running program as tarvik-cli runs it: 1 + GTO 01, three steps a turn, in batches.
void BM_ProgramSteps(benchmark::State& state) {
  HeadlessWindow w;
  w.run("P/R 1 + GTO 01 P/R");
  constexpr long batch = 30000;
  for (auto _ : state) {
    w.state().runState = run::running;
    w.runProgram(batch);  // stops the program when the batch is used up
    benchmark::DoNotOptimize(w.state().stackX);
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_ProgramSteps);

// The same loop through runLoop, which returns at every go-to as the window's idle handler needs.
void BM_ProgramRunLoop(benchmark::State& state) {
  HeadlessWindow w;
  w.run("P/R 1 + GTO 01 P/R");
  w.state().runState = run::running;
  for (auto _ : state) {
    runLoop(w.calculator());  // 1 and + as keys, then the go-to returns
    benchmark::DoNotOptimize(w.state().stackX);
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_ProgramRunLoop);

}  // namespace
