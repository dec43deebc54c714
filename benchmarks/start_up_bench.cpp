// The time from a process start to a painted calculator against the same for minimal windows,
// each in a fresh process of this program (so all load the same libraries): a window with one
// line of text (it pays the font set-up the calculator needs too) and a blank one. The time runs
// until the child has painted its window, as it tells on its standard output; what it does after
// (tearing down its widgets, ending) is no part of a start. The calculator child also tells when
// the splash, the first window the user sees, was painted.
#include "benchmarks/start_up_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/font_preload.h"
#include "window/settings_and_state.h"
#include "window/start_up.h"

namespace {

// Until the window system has shown the window. Each pass blocks until an event comes, the
// timer's at the latest (processEvents given a time limit would not wait, and spin).
bool waitUntilExposed(QWidget& w) {
  QElapsedTimer waited;
  waited.start();
  QTimer wake;
  wake.start(50);
  while (!(w.windowHandle() && w.windowHandle()->isExposed()) && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return w.windowHandle() && w.windowHandle()->isExposed();
}

// A home of its own for the measured programs: no settings or autosave of the developer's, and a
// single-instance socket that a calculator the developer has open does not answer.
QTemporaryDir& measureHome() {
  static QTemporaryDir home;
  return home;
}

// The steady clock, which every process of the machine reads alike, in nanoseconds.
qint64 steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What a child measured: nanoseconds from its start to the painted window, and to the painted
// splash (the calculator only); -1 when it failed.
struct ChildTimes {
  qint64 window = -1, splash = -1, mapped = -1;
};

ChildTimes timeOf(const char* what) {
  // Each kind of start in a home of its own. The calculators save their settings as they end, as
  // at Sair: every start after the first finds what the one before it left, as a user's does.
  const QString home = measureHome().path() + QLatin1Char('/') + QString::fromLatin1(what);
  const QString settings = home + QStringLiteral("/.config/tarvik");
  QDir().mkpath(settings);
  // The calculator without its splash reads Splash=No in its settings, which keep the line.
  QFile ini(settings + QStringLiteral("/TARVIK.INI"));
  if (std::strcmp(what, "no-splash") == 0 && !ini.exists() && ini.open(QIODevice::WriteOnly))
    ini.write("[Options]\r\nSplash=No\r\n");
  ini.close();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
  QProcess p;
  p.setProcessEnvironment(env);
  const qint64 started = steadyNs();
  p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure-start-up"), QString::fromLatin1(what)});
  if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  // "<window painted> <splash painted or 0> <window mapped>", steady-clock nanoseconds.
  const QList<QByteArray> told = p.readAllStandardOutput().trimmed().split(' ');
  ChildTimes times;
  if (told.size() != 3) return times;
  times.window = told[0].toLongLong() - started;
  if (const qint64 splash = told[1].toLongLong()) times.splash = splash - started;
  times.mapped = told[2].toLongLong() - started;
  return times;
}

// Each iteration starts each program once; the counters hold the fastest of each, as other work on
// the machine only ever adds time. Goals: the first window within 1.3 times the label window's
// time; with Splash=No the calculator mapped and painted within 1.2 times a minimal window's.
// The minimal window is measured twice: at 400 x 300, and at the size the calculator's window
// has (the larger window costs the window system and the first paint more, whatever it shows).
void startUpToFirstPaint(benchmark::State& state) {
  qint64 blank = LLONG_MAX, label = LLONG_MAX, calculator = LLONG_MAX, splash = LLONG_MAX;
  qint64 labelMapped = LLONG_MAX, bare = LLONG_MAX, bareMapped = LLONG_MAX;
  qint64 sized = LLONG_MAX, sizedMapped = LLONG_MAX;
  for (auto _ : state) {
    const ChildTimes b = timeOf("blank"), l = timeOf("label"), c = timeOf("calculator"), n = timeOf("no-splash"),
                     s = timeOf("sized-label");
    if (b.window < 0 || l.window < 0 || c.window < 0 || c.splash < 0 || n.window < 0 || n.splash >= 0 || s.window < 0) {
      state.SkipWithError("a measured program failed");
      return;
    }
    state.SetIterationTime(double(c.window) / 1e9);
    blank = std::min(blank, b.window);
    label = std::min(label, l.window);
    calculator = std::min(calculator, c.window);
    splash = std::min(splash, c.splash);
    labelMapped = std::min(labelMapped, l.mapped);
    bare = std::min(bare, n.window);
    bareMapped = std::min(bareMapped, n.mapped);
    sized = std::min(sized, s.window);
    sizedMapped = std::min(sizedMapped, s.mapped);
  }
  state.counters["blank_ms"] = double(blank) / 1e6;
  state.counters["label_ms"] = double(label) / 1e6;
  state.counters["splash_ms"] = double(splash) / 1e6;
  state.counters["calculator_ms"] = double(calculator) / 1e6;
  state.counters["to_label"] = double(calculator) / double(label);
  state.counters["splash_to_label"] = double(splash) / double(label);
  state.counters["to_blank"] = double(calculator) / double(blank);
  // Splash=No: the main window's mapping and its paint against the label windows'.
  state.counters["no_splash_ms"] = double(bare) / 1e6;
  state.counters["no_splash_mapped_to_label"] = double(bareMapped) / double(labelMapped);
  state.counters["no_splash_to_label"] = double(bare) / double(label);
  state.counters["sized_label_ms"] = double(sized) / 1e6;
  state.counters["no_splash_mapped_to_sized_label"] = double(bareMapped) / double(sizedMapped);
  state.counters["no_splash_to_sized_label"] = double(bare) / double(sized);
}

}  // namespace

BENCHMARK(startUpToFirstPaint)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

bool isStartUpChild(int argc, char** argv) { return argc > 2 && std::strcmp(argv[1], "--measure-start-up") == 0; }

namespace {

// Notes when the splash has been painted: at the first event after its first paint event.
class SplashPaintWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (paintedAt == 0 && painting && watched != splash) paintedAt = steadyNs();
    if (!splash && watched->objectName() == QLatin1String("splashWindow")) splash = watched;
    if (watched == splash && event->type() == QEvent::Paint) painting = true;
    return false;
  }
  QObject* splash = nullptr;
  bool painting = false;
  qint64 paintedAt = 0;
};

}  // namespace

int runStartUpChild(int argc, char** argv) {
  const bool calculator = std::strcmp(argv[2], "calculator") == 0 || std::strcmp(argv[2], "no-splash") == 0;
  // The calculator's start as runTarvik makes it.
  std::jthread fontConfig;
  if (calculator) fontConfig = std::jthread(loadFontConfiguration);
  QApplication app(argc, argv);
  std::jthread fontDatabase;
  if (calculator) fontDatabase = std::jthread(loadFontDatabase);
  SplashPaintWatch splashWatch;
  const bool sized = std::strcmp(argv[2], "sized-label") == 0;
  const bool label = sized || std::strcmp(argv[2], "label") == 0;
  std::unique_ptr<QWidget> shown;
  StartedProgram program;
  if (calculator) {
    app.installEventFilter(&splashWatch);
    prepareApplication();
    int exitCode = 0;
    program = startProgram({}, exitCode);
    if (!program.window) return 2;
  } else {
    shown = label ? std::make_unique<QLabel>(QStringLiteral("Tarvik")) : std::make_unique<QWidget>();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const Placement first = checkPlacement({}, screen.width(), screen.height());
    shown->resize(sized ? QSize(first.width, first.height) : QSize(400, 300));
    shown->show();
  }
  QWidget* w = calculator ? static_cast<QWidget*>(program.window.get()) : shown.get();
  if (!waitUntilExposed(*w)) return 3;
  const qint64 mapped = steadyNs();
  w->repaint();
  std::printf("%lld %lld %lld\n", static_cast<long long>(steadyNs()), static_cast<long long>(splashWatch.paintedAt),
              static_cast<long long>(mapped));
  std::fflush(stdout);
  if (calculator) saveSettingsAndState(*program.window, false);
  return 0;
}
