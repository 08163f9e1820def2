#pragma once
// The main of a benchmark program that needs widgets. Its fixture must be gone before the
// application object, and before main returns: a window left to the C library's exit
// handlers is destroyed after Qt's thread storage, and the program crashes at its exit.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

namespace qm::bench {

// Runs the benchmarks the command line selects under one QApplication (which takes its own
// options, -platform and the like, first), then `destroy_fixture` while it still lives.
inline int RunWithApplication(int& argc, char** argv,
                              const std::function<void()>& destroy_fixture) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  destroy_fixture();
  return 0;
}

}  // namespace qm::bench
