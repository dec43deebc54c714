// One key with the paper tape's window open and the tape full (10,000 lines): the key, the
// window's refresh it posts (a line in, the oldest out, scrolled to the end) and the repaint, as
// the event loop runs them; against the same keys with the window closed. Offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "resources/commands.h"
#include "window/face_widget.h"
#include "window/key_button.h"
#include "window/main_window.h"
#include "window/viewer_windows.h"

namespace {

void pressKeys(benchmark::State& state, bool tapeOpen) {
  MainWindow w;
  w.create();
  w.resize(640, 480);
  w.show();
  PaperTape& tape = w.calculator().tape();
  for (std::size_t k = 0; k < PaperTape::maxLines; ++k) tape.append(std::to_string(k), "ENTER");
  if (tapeOpen) w.viewers().toggle(command::showTape);
  QCoreApplication::processEvents();
  // 1 ENTER +: ENTER and + each put a line on the tape, + its result too.
  const int keys[] = {37, 36, 40};
  for (auto _ : state)
    for (int k : keys) {
      w.pressKey(w.face()->keyOf(k), k);
      QCoreApplication::sendPostedEvents();
    }
  if (tape.size() != PaperTape::maxLines) state.SkipWithError("the tape is not full");
  state.counters["time_per_key"] = benchmark::Counter(static_cast<double>(state.iterations() * std::size(keys)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void keyWithFullTapeClosed(benchmark::State& state) { pressKeys(state, false); }
void keyWithFullTapeOpen(benchmark::State& state) { pressKeys(state, true); }

}  // namespace

BENCHMARK(keyWithFullTapeClosed)->Unit(benchmark::kMicrosecond);
BENCHMARK(keyWithFullTapeOpen)->Unit(benchmark::kMicrosecond);
