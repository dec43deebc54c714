// The windows' benchmarks run on the offscreen platform, inside one application object.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "benchmarks/start_up_bench.h"

int main(int argc, char** argv) {
  // A window measured by the start-up benchmark, on the platform it inherits from the run below.
  if (isStartUpChild(argc, argv)) return runStartUpChild(argc, argv);
  // Offscreen unless a platform is asked for (TARVIK_BENCH_PLATFORM=xcb under an X server).
  const QByteArray platform = qgetenv("TARVIK_BENCH_PLATFORM");
  qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
