// The main of a benchmark that runs windows: an offscreen Qt application
// with a runtime folder of its own, then the benchmarks asked for.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "rtl/TestSupport.h"
#include "ui/Forms.h"

namespace bench {

// `atEnd` runs after the benchmarks, before the library shuts down.
template <class AtEnd>
int RunOffscreenBenchmarks(int argc, char** argv, const char* program, AtEnd atEnd) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static rtl::test::TempDir runtime;
  ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 0);
  static std::string name = program;
  static char* qtArgv[] = {name.data(), nullptr};
  int qtArgc = 1;
  ui::InitApplication(qtArgc, qtArgv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  atEnd();
  benchmark::Shutdown();
  return 0;
}

inline int RunOffscreenBenchmarks(int argc, char** argv, const char* program) {
  return RunOffscreenBenchmarks(argc, argv, program, [] {});
}

}  // namespace bench
