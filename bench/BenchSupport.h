// What the benchmarks of a generated unit share.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// The size of the generated unit: 10,000 stand groups, or fewer when the
// environment variable SX_BENCH_STAND_GROUPS asks for a quick run.
inline int StandGroups() {
  static const int n = [] {
    const char* v = std::getenv("SX_BENCH_STAND_GROUPS");
    return v ? std::max(1, std::atoi(v)) : 10000;
  }();
  return n;
}

// The pages of a PDF file as pdfinfo tells them; -1 when it cannot.
inline int PdfPages(const std::string& file) {
  int pages = -1;
  const std::string command = "pdfinfo '" + file + "' 2>/dev/null";
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, pipe))
      if (std::string(line).rfind("Pages:", 0) == 0) pages = std::atoi(line + 6);
    ::pclose(pipe);
  }
  return pages;
}

}  // namespace bench
