// A 99-line program looping in the calculator window against the same loops in tarvik-cli's
// headless window: the time to the program's stop, the display's final text compared, and the
// display's paints a second while it ran. Offscreen by default; TARVIK_BENCH_PLATFORM=xcb under
// an X server measures the window system's share too.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>
#include <string>

#include "benchmarks/paint_counter.h"
#include "engine/headless_window.h"
#include "engine/programs.h"
#include "window/display_widget.h"
#include "window/face_widget.h"
#include "window/main_window.h"

namespace {

// R0 counts the loops down; 93 lines of 1 + and CLx between the test and the go-to back.
std::string programKeys() {
  std::string keys = "P/R 1 STO - 0 RCL 0 x=0 GTO 00 ";
  for (int k = 0; k < 46; ++k) keys += "1 + ";
  return keys + "CLx GTO 01 P/R";
}

constexpr long steps(long loops) { return loops * 99; }

void programInTarvikCli(benchmark::State& state) {
  const long loops = state.range(0);
  HeadlessWindow w;
  w.run(programKeys());
  for (auto _ : state) {
    w.state().reg[0] = static_cast<Real>(loops);
    w.run("R/S", steps(loops) + 10);
    benchmark::DoNotOptimize(w.displayLine());
  }
  state.SetItemsProcessed(state.iterations() * steps(loops));
  state.SetLabel(w.displayLine());
}

void programInTheWindow(benchmark::State& state) {
  const long loops = state.range(0);
  HeadlessWindow reference;
  reference.run(programKeys());
  reference.state().reg[0] = static_cast<Real>(loops);
  reference.run("R/S", steps(loops) + 10);

  auto w = std::make_unique<MainWindow>();
  if (!w->create()) return state.SkipWithError("no window");
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  w->resize(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  w->show();
  QCoreApplication::processEvents();
  w->calculator().state().program = reference.state().program;
  DisplayWidget* display = w->face()->displayWindow();
  PaintCounter counter;
  display->installEventFilter(&counter);
  double seconds = 0;
  for (auto _ : state) {
    w->calculator().state().reg[0] = static_cast<Real>(loops);
    QElapsedTimer t;
    t.start();
    w->command(key::runStop);  // as a queued program key: no pressed look
    while (w->calculator().state().runState == run::running) QCoreApplication::processEvents();
    QCoreApplication::processEvents();  // the stop's paint
    seconds += t.nsecsElapsed() / 1e9;
  }
  const std::string shown = display->text().toStdString();
  if (shown != reference.displayLine())
    return state.SkipWithError(("the display shows " + shown + ", tarvik-cli " + reference.displayLine()).c_str());
  state.SetItemsProcessed(state.iterations() * steps(loops));
  state.counters["paints/s"] = seconds > 0 ? counter.paints / seconds : 0;
  state.SetLabel(shown);
}

}  // namespace

BENCHMARK(programInTarvikCli)->Args({20000})->Unit(benchmark::kMillisecond);
BENCHMARK(programInTheWindow)->Args({20000, 800, 640})->Args({20000, 2500, 1500})->Unit(benchmark::kMillisecond);
