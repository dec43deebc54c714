// A running program in the calculator's window, with the program window closed and open: the
// program is sliced by the event loop, and each slice runs the after-change path, where the open
// window only keeps its 50 ms follow timer going. Offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>

#include "engine/key_tokens.h"
#include "resources/commands.h"
#include "window/face_widget.h"
#include "window/key_button.h"
#include "window/main_window.h"
#include "window/viewer_windows.h"

namespace {

void press(MainWindow& w, const char* tokens) {
  const auto keys = keysOfTokens(splitTokens(tokens));
  for (KeyCode k : *keys) w.pressKey(w.face()->keyOf(k), k);
}

// Counts R0 down to zero: seven steps a turn, and the event loop between turns (at the test and
// at the go-to).
void runProgram(benchmark::State& state, bool windowOpen) {
  MainWindow w;
  w.create();
  w.resize(640, 480);
  w.show();
  press(w, "P/R RCL 0 1 - STO 0 x=0 GTO 00 GTO 01 P/R");
  if (windowOpen) w.viewers().toggle(command::showProgram);
  QCoreApplication::processEvents();
  constexpr int turns = 2000;
  const MachineState& s = w.calculator().state();
  for (auto _ : state) {
    w.calculator().state().reg[0] = turns;
    press(w, "R/S");
    while (s.runState == run::running) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  if (s.reg[0] != 0) state.SkipWithError("the program did not count down");
  state.SetItemsProcessed(state.iterations() * turns * 7);
}

void programRunWindowClosed(benchmark::State& state) { runProgram(state, false); }
void programRunWindowOpen(benchmark::State& state) { runProgram(state, true); }

}  // namespace

BENCHMARK(programRunWindowClosed)->Unit(benchmark::kMillisecond);
BENCHMARK(programRunWindowOpen)->Unit(benchmark::kMillisecond);
