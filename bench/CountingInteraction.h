// The messages of a benchmark's run: counted and answered by their default
// button, not shown (SX_BENCH_SHOW_MESSAGES prints their texts).
#pragma once

#include <cstdio>
#include <cstdlib>

#include "rtl/Dialogs.h"

namespace bench {

class TCountingInteraction : public rtl::TUserInteraction {
 public:
  int told = 0;
  int Ask(const rtl::DialogRequest& request) override {
    ++told;
    if (std::getenv("SX_BENCH_SHOW_MESSAGES")) std::fprintf(stderr, "message: %s\n", request.Text.c_str());
    return request.DefaultResult;
  }
};

}  // namespace bench
