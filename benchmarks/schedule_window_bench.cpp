// The schedule window at the payment limit: the table computed, the text rendered, the window
// built and its list painted with the lines in view. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QListView>

#include "engine/machine_state.h"
#include "finance/gui/schedule_window.h"

namespace {

void openLongestSchedule(benchmark::State& state) {
  MachineState s;
  s.finN = maxSchedulePayments;
  s.finI = 0.0025L;
  s.finPV = 250000;
  for (auto _ : state) {
    Schedule table;
    if (prepareSchedule(s, table)) state.SkipWithError("no schedule");
    ScheduleWindow window(nullptr, s, std::move(table), false);
    benchmark::DoNotOptimize(renderSchedule(window.summary(), window.table(), ScheduleFormat::text, {',', '.'}));
    window.show();
    window.list()->scrollToBottom();
    window.list()->grab();
  }
}

}  // namespace

BENCHMARK(openLongestSchedule)->Unit(benchmark::kMillisecond);
