// The display's paint with the exponent field and every annunciator lit, in windows from small
// to 4K: once with the text it painted last (an expose, an annunciator change) and once after a
// new text (what every key does). Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "benchmarks/paint_counter.h"
#include "window/display_widget.h"
#include "window/face_widget.h"
#include "window/main_window.h"

namespace {

std::unique_ptr<MainWindow> windowOfSize(benchmark::State& state) {
  auto w = std::make_unique<MainWindow>();
  if (!w->create()) return nullptr;
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  w->resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  w->show();
  // Under a window system, until it has mapped the window (it paints nothing before); each pass
  // waits for an event, the timer's at the latest.
  QElapsedTimer waited;
  waited.start();
  QTimer wake;
  wake.start(50);
  while (!(w->windowHandle() && w->windowHandle()->isExposed()) && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
  DisplayWidget* d = w->face()->displayWindow();
  d->message(DM_SETANNUNCIATORS, 0x3F, 0);
  d->message(DM_SETEXPONENT, -12, 1);
  return w;
}

void paintSameText(benchmark::State& state) {
  auto w = windowOfSize(state);
  if (!w) return state.SkipWithError("no window");
  DisplayWidget* d = w->face()->displayWindow();
  d->setText("-1,234,567.89");
  QImage target(d->size(), QImage::Format_RGB32);
  d->render(&target);
  for (auto _ : state) d->render(&target);
  state.SetLabel(QStringLiteral("display %1x%2").arg(d->width()).arg(d->height()).toStdString());
}

// Each paint shows a number it has not shown before, as keys typed one after another do.
void paintNewText(benchmark::State& state) {
  auto w = windowOfSize(state);
  if (!w) return state.SkipWithError("no window");
  DisplayWidget* d = w->face()->displayWindow();
  QImage target(d->size(), QImage::Format_RGB32);
  long n = 100000;
  for (auto _ : state) {
    d->setText(" " + std::to_string(n++) + ".25");
    d->render(&target);
  }
}

// A PC key typed into the calculator until the display shows it: the key handled, then the
// event loop's next turn paints the display (and the keys' pressed looks). Counted: the pixels
// the window painted for each key, over every widget.
void keyToPaintedDisplay(benchmark::State& state) {
  auto w = windowOfSize(state);
  if (!w) return state.SkipWithError("no window");
  w->activateWindow();
  QCoreApplication::processEvents();
  PaintCounter counter;
  qApp->installEventFilter(&counter);
  DisplayWidget* display = w->face()->displayWindow();
  // Each changes the display (a point typed after the digits would show nothing new).
  const QString keys = QStringLiteral("1234567890");
  int k = 0;
  long pixels = 0, displayPixels = 0;
  for (auto _ : state) {
    const bool clear = k == keys.size();
    QKeyEvent press(QEvent::KeyPress, clear ? Qt::Key_Delete : Qt::Key(keys[k].unicode()), Qt::NoModifier,
                    clear ? QString() : QString(keys[k]));
    QCoreApplication::sendEvent(w->face(), &press);
    counter.reset();
    QCoreApplication::processEvents();
    if (!counter.regions.contains(display->objectName())) return state.SkipWithError("the display was not painted");
    pixels += counter.pixels();
    displayPixels += PaintCounter::area(counter.regions.value(display->objectName()));
    k = clear ? 0 : k + 1;
  }
  qApp->removeEventFilter(&counter);
  state.counters["px/key"] = benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
  state.counters["display px/key"] = benchmark::Counter(double(displayPixels), benchmark::Counter::kAvgIterations);
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Args({800, 640})->Args({1920, 1440})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(paintSameText)->Apply(sizes);
BENCHMARK(paintNewText)->Apply(sizes);
BENCHMARK(keyToPaintedDisplay)->Apply(sizes);
