// The windows' benchmarks run on the offscreen platform, inside one application object.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "benchmarks/start_up_bench.h"

int main(int argc, char** argv) {
  // A window measured by the start-up benchmark, on the platform it inherits from the run below.
  if (isStartUpChild(argc, argv)) return runStartUpChild(argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
