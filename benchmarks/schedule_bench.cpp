// The amortisation schedule at its payment limit: the table, and the clipboard's renderings of it.
#include <benchmark/benchmark.h>

#include "finance/schedule.h"
#include "finance/schedule_text.h"

namespace {

// At 0.0025 a period on 250,000, the first period's interest is 625.
const Loan longestLoan{maxSchedulePayments, 0.0025L, 250000, 0, 0};

void computeLongestSchedule(benchmark::State& state) {
  // Declared outside the loop, so its construction is not timed and each later pass is handed the
  // table that the one before it filled.
  Schedule table;
  for (auto _ : state) benchmark::DoNotOptimize(computeSchedule(longestLoan, table));
}

void render(benchmark::State& state, ScheduleFormat format) {
  Schedule table;
  // The table and its summary are made once, before timing starts, so the figure covers
  // renderSchedule alone and both formats work from the same data.
  computeSchedule(longestLoan, table);
  const ScheduleSummary summary = scheduleSummary(table, {',', '.'});
  for (auto _ : state) benchmark::DoNotOptimize(renderSchedule(summary, table, format, {',', '.'}));
}

void renderLongestText(benchmark::State& state) { render(state, ScheduleFormat::text); }
void renderLongestCsv(benchmark::State& state) { render(state, ScheduleFormat::csv); }

}  // namespace

BENCHMARK(computeLongestSchedule)->Unit(benchmark::kMicrosecond);
BENCHMARK(renderLongestText)->Unit(benchmark::kMillisecond);
BENCHMARK(renderLongestCsv)->Unit(benchmark::kMillisecond);
