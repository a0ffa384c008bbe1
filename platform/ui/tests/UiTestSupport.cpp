/*
 * Starts the Qt application once for the tests, offscreen and with a temporary runtime directory,
 * unless the environment already sets these variables.
 */
#include "UiTestSupport.h"

#include <cstdlib>

#include "rtl/TestSupport.h"
#include "ui/Forms.h"

namespace ui::test {

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "sx_ui_tests";
  static char* argv[] = {name, nullptr};
  if (ApplicationReady()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static rtl::test::TempDir runtime;
  ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 0);
  InitApplication(argc, argv);
}

}  // namespace ui::test
