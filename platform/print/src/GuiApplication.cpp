#include "print/GuiApplication.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>

#include <cstdlib>

#include "rtl/CodePage.h"
#include "rtl/Exception.h"

namespace print {

void EnsureGuiApplication() {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    if (!qobject_cast<QGuiApplication*>(app))
      throw Exception(rtl::Utf8ToCp1250("Kreslení potřebuje grafickou aplikaci Qt."));
    return;
  }
  // Without a display (batch runs, tests) fonts and painting still work offscreen.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "silvarex";
  static char* argv[] = {name, nullptr};
  // Kept for the whole run: Qt's font and paint state must outlive every canvas.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace print
