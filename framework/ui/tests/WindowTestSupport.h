#pragma once
// The Qt application the window tests need, made once (offscreen).
#include "ui/Forms.h"

inline void EnsureWindowApplication() {
  static int argc = 1;
  static char name[] = "sx_framework_ui_tests";
  static char* argv[] = {name, nullptr};
  if (!ui::ApplicationReady()) ui::InitApplication(argc, argv);
}
