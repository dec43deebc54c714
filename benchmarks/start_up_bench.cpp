// The time from a process start to a painted calculator against the same for minimal windows,
// each in a fresh process of this program (so all load the same libraries): a window with one
// line of text (it pays the font set-up the calculator needs too) and a blank one.
#include "benchmarks/start_up_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "window/start_up.h"

namespace {

// Until the window system has shown the window (blocks on the events, never spins).
bool waitUntilExposed(QWidget& w) {
  QElapsedTimer waited;
  waited.start();
  while (!(w.windowHandle() && w.windowHandle()->isExposed()) && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  return w.windowHandle() && w.windowHandle()->isExposed();
}

// A home of its own for the measured programs: no settings or autosave of the developer's, and a
// single-instance socket that a calculator the developer has open does not answer.
QTemporaryDir& measureHome() {
  static QTemporaryDir home;
  return home;
}

// Nanoseconds from the start of a child measuring what to its end, or -1 when it failed.
qint64 timeOf(const char* what) {
  const QString home = measureHome().path();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
  QProcess p;
  p.setProcessEnvironment(env);
  QElapsedTimer t;
  t.start();
  p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure-start-up"), QString::fromLatin1(what)});
  if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  return t.nsecsElapsed();
}

// Each iteration starts the three programs once; the counters hold the fastest of each, as other
// work on the machine only ever adds time. The goal is a calculator within 1.3 times the label window.
void startUpToFirstPaint(benchmark::State& state) {
  qint64 blank = LLONG_MAX, label = LLONG_MAX, calculator = LLONG_MAX;
  for (auto _ : state) {
    const qint64 b = timeOf("blank"), l = timeOf("label"), c = timeOf("calculator");
    if (b < 0 || l < 0 || c < 0) {
      state.SkipWithError("a measured program failed");
      return;
    }
    state.SetIterationTime(double(c) / 1e9);
    blank = std::min(blank, b);
    label = std::min(label, l);
    calculator = std::min(calculator, c);
  }
  state.counters["blank_ms"] = double(blank) / 1e6;
  state.counters["label_ms"] = double(label) / 1e6;
  state.counters["calculator_ms"] = double(calculator) / 1e6;
  state.counters["to_label"] = double(calculator) / double(label);
  state.counters["to_blank"] = double(calculator) / double(blank);
}

}  // namespace

BENCHMARK(startUpToFirstPaint)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

bool isStartUpChild(int argc, char** argv) {
  return argc > 2 && std::strcmp(argv[1], "--measure-start-up") == 0;
}

int runStartUpChild(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool calculator = std::strcmp(argv[2], "calculator") == 0;
  const bool label = std::strcmp(argv[2], "label") == 0;
  std::unique_ptr<QWidget> shown;
  StartedProgram program;
  if (calculator) {
    prepareApplication();
    int exitCode = 0;
    program = startProgram({}, exitCode);
    if (!program.window) return 2;
  } else {
    shown = label ? std::make_unique<QLabel>(QStringLiteral("Tarvik")) : std::make_unique<QWidget>();
    shown->resize(400, 300);
    shown->show();
  }
  QWidget* w = calculator ? static_cast<QWidget*>(program.window.get()) : shown.get();
  if (!waitUntilExposed(*w)) return 3;
  w->repaint();
  return 0;
}
