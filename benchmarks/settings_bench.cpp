// What the settings add to every start: reading TARVIK.INI and the autosave TARVIK.FIN into a
// new window, listening for the session's end and the suspend, and Qt's own translation; and the
// save at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include "platform/qt_translations.h"
#include "platform/session_notices.h"
#include "window/main_window.h"
#include "window/settings_and_state.h"

namespace {

// A configuration folder of its own holding the files a calculator leaves at its end.
struct SavedFiles {
  QTemporaryDir home;
  SavedFiles() {
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    MainWindow w;
    w.create();
    w.resize(640, 480);
    w.calculator().state().stackX = 123.45L;
    saveSettingsAndState(w);
  }
};

void readSettingsAndAutosave(benchmark::State& state) {
  SavedFiles files;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<MainWindow>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(loadSettingsAndState(*w));
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
}

void listenToTheSession(benchmark::State& state) {
  for (auto _ : state) {
    SessionNotices notices;
    benchmark::DoNotOptimize(notices.watchingSleep());
  }
}

void writeSettingsAndAutosave(benchmark::State& state) {
  SavedFiles files;
  MainWindow w;
  w.create();
  w.resize(640, 480);
  for (auto _ : state) saveSettingsAndState(w);
}

// Qt's own translation for a Brazilian user, read at every start.
void loadQtTranslationsForBrazil(benchmark::State& state) {
  for (auto _ : state) {
    QTranslator translator;
    if (!loadQtTranslations(translator, QLocale(QLocale::Portuguese, QLocale::Brazil))) {
      state.SkipWithError("no Qt translation for pt_BR on this system");
      return;
    }
    benchmark::DoNotOptimize(translator.isEmpty());
  }
}

}  // namespace

BENCHMARK(loadQtTranslationsForBrazil)->Unit(benchmark::kMicrosecond);
BENCHMARK(readSettingsAndAutosave)->Unit(benchmark::kMicrosecond);
BENCHMARK(listenToTheSession)->Unit(benchmark::kMicrosecond);
BENCHMARK(writeSettingsAndAutosave)->Unit(benchmark::kMicrosecond);
