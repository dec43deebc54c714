// One key with the three register viewers open: the key, then the refreshes it posts and the
// repaint of what changed, as the event loop runs them. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

#include "resources/commands.h"
#include "window/face_widget.h"
#include "window/key_button.h"
#include "window/main_window.h"
#include "window/viewer_windows.h"

namespace {

void pressKeys(benchmark::State& state, bool viewers) {
  MainWindow w;
  w.create();
  w.resize(640, 480);
  w.show();
  if (viewers)
    for (int id : {command::showStack, command::showFinancial, command::showStatistics}) w.viewers().toggle(id);
  QCoreApplication::processEvents();
  // 1 ENTER + Σ+: every key changes X, Y or the summation registers, so every refresh repaints.
  const int keys[] = {37, 36, 40, 49};
  for (auto _ : state)
    for (int k : keys) {
      w.pressKey(w.face()->keyOf(k), k);
      QCoreApplication::sendPostedEvents();
    }
  state.counters["time_per_key"] = benchmark::Counter(static_cast<double>(state.iterations() * std::size(keys)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void keyWithoutViewers(benchmark::State& state) { pressKeys(state, false); }
void keyWithThreeViewers(benchmark::State& state) { pressKeys(state, true); }

}  // namespace

BENCHMARK(keyWithoutViewers)->Unit(benchmark::kMicrosecond);
BENCHMARK(keyWithThreeViewers)->Unit(benchmark::kMicrosecond);
