// The test driver: real input through QTest, pictures through QWidget::grab.
#include "ui/TestDriver.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <vector>
#include <cstdlib>

#include "QtBridge.h"
#include "print/Bitmap.h"
#include "rtl/CodePage.h"
#include "rtl/TestSupport.h"

using namespace ui::detail;

namespace ui::test {
namespace {

Qt::KeyboardModifiers ModifiersOf(TShiftState shift) {
  Qt::KeyboardModifiers mods;
  if (shift & ssShift) mods |= Qt::ShiftModifier;
  if (shift & ssCtrl) mods |= Qt::ControlModifier;
  if (shift & ssAlt) mods |= Qt::AltModifier;
  return mods;
}

// The widget that takes the control's keys: its focused inner widget if any.
QWidget* KeyTarget(TControl* control) {
  QWidget* w = control->Widget();
  if (QWidget* window = w->window(); !window->isActiveWindow()) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
  }
  if (!w->hasFocus() && !w->isAncestorOf(QApplication::focusWidget())) w->setFocus(Qt::OtherFocusReason);
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == w || w->isAncestorOf(focus)) ? focus : (w->focusProxy() ? w->focusProxy() : w);
}

// The widget under a point of the control and the point in its coordinates.
QWidget* MouseTarget(TControl* control, QPoint& p) {
  QWidget* w = control->Widget();
  QWidget* child = w->childAt(p);
  if (!child) return w;
  p = child->mapFrom(w, p);
  return child;
}

QImage GrabImage(TForm* form) {
  QWidget* window = form->Widget()->window();
  QPoint origin = window->mapToGlobal(QPoint(0, 0));
  // Open popups (dropped-down lists, menus) are windows of their own: the
  // picture grows to hold them, on a dark ground outside the window.
  QRect area(QPoint(0, 0), window->size());
  std::vector<QWidget*> popups;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == window || !top->isVisible() || top->windowType() != Qt::Popup) continue;
    popups.push_back(top);
    area |= QRect(top->mapToGlobal(QPoint(0, 0)) - origin, top->size());
  }
  area = area.intersected(QRect(0, 0, 2000, 2000));
  QImage shot(area.right() + 1, area.bottom() + 1, QImage::Format_RGB32);
  shot.fill(Qt::darkGray);
  QPainter p(&shot);
  p.drawImage(0, 0, window->grab().toImage());
  for (QWidget* top : popups) p.drawImage(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab().toImage());
  return shot;
}

void SaveImage(const QImage& image, const std::string& path) {
  if (!image.save(QString::fromStdString(path), "PNG")) std::printf("cannot write %s\n", path.c_str());
}

}  // namespace

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "sx_tests";
  static char* argv[] = {name, nullptr};
  if (ApplicationReady()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static rtl::test::TempDir runtime;
  ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 0);
  InitApplication(argc, argv);
}

void Click(TControl* control) { ClickAt(control, control->Widget()->width() / 2, control->Widget()->height() / 2); }

void ClickAt(TControl* control, int x, int y) {
  QPoint p(x, y);
  QWidget* target = MouseTarget(control, p);
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, p);
}

void DoubleClick(TControl* control, int x, int y) {
  QPoint p(x, y);
  QWidget* target = MouseTarget(control, p);
  // A double click is a press and release, then a double-click press and a release.
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, p);
}

void KeyDown(TWinControl* control, uint16_t key, TShiftState shift) {
  QTest::keyClick(KeyTarget(control), static_cast<Qt::Key>(QtKey(key)), ModifiersOf(shift));
}

void TypeText(TWinControl* control, const std::string& text) {
  for (char c : text) {
    // Each key goes to the widget focused then (a grid's editor takes the focus on the first).
    QWidget* target = KeyTarget(control);
    auto u = static_cast<unsigned char>(c);
    if (u < 0x80 && u >= 0x20) {
      QTest::keyClick(target, c);
      continue;
    }
    QString s = QString::fromStdString(rtl::Cp1250ToUtf8(std::string(1, c)));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, s);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, s);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }
}

void DropFiles(TForm* form, const std::vector<std::string>& paths) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const auto& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(rtl::Cp1250ToUtf8(p)));
  mime.setUrls(urls);
  QWidget* w = form->Widget();
  QPointF centre(w->width() / 2.0, w->height() / 2.0);
  QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
}

void WhenModal(std::function<void(TForm* form)> callback) { RunWhenModal(std::move(callback)); }

void ProcessEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  Idle();
}

std::string ScreenshotFolder() {
  std::string folder = std::string(SX_BUILD_DIR) + "/screenshots";
  QDir().mkpath(QString::fromStdString(folder));
  return folder;
}

std::string SaveScreenshot(TForm* form, const std::string& name) {
  ProcessEvents();
  std::string path = ScreenshotFolder() + "/" + name + ".png";
  SaveImage(GrabImage(form), path);
  std::printf("screenshot: %s\n", path.c_str());
  return path;
}

void GrabWindow(TForm* form, TBitmap& picture) {
  ProcessEvents();
  QImage shot = GrabImage(form);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  shot.save(&buffer, "PNG");
  picture.LoadFromBytes(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::string CompareImage(const TBitmap& picture, const std::string& referenceFolder, const std::string& name,
                         ImageTolerance tolerance) {
  QImage actual = picture.Image().convertToFormat(QImage::Format_RGB32);
  std::string actualPath = ScreenshotFolder() + "/" + name + ".png";
  std::string referencePath = referenceFolder + "/" + name + ".png";
  QImage reference(QString::fromStdString(referencePath));
  if (reference.isNull()) {
    SaveImage(actual, actualPath);
    return "no reference picture " + referencePath + "; this run's picture is " + actualPath;
  }
  reference = reference.convertToFormat(QImage::Format_RGB32);
  if (reference.size() != actual.size()) {
    SaveImage(actual, actualPath);
    return "picture " + name + " is " + std::to_string(actual.width()) + " x " + std::to_string(actual.height()) +
           ", the reference " + std::to_string(reference.width()) + " x " + std::to_string(reference.height()) +
           "; this run's picture is " + actualPath;
  }
  QImage diff(actual.size(), QImage::Format_RGB32);
  diff.fill(Qt::white);
  int differing = 0;
  for (int y = 0; y < actual.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
    const auto* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
    auto* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
    for (int x = 0; x < actual.width(); ++x) {
      int dr = std::abs(qRed(a[x]) - qRed(r[x])), dg = std::abs(qGreen(a[x]) - qGreen(r[x])),
          db = std::abs(qBlue(a[x]) - qBlue(r[x]));
      if (std::max({dr, dg, db}) > tolerance.channel) {
        ++differing;
        d[x] = qRgb(255, 0, 0);
      } else {
        d[x] = qRgb(255 - qGray(r[x]) / 4, 255 - qGray(r[x]) / 4, 255 - qGray(r[x]) / 4);
      }
    }
  }
  if (differing <= tolerance.maxDiffering) return "";
  SaveImage(actual, actualPath);
  std::string diffPath = ScreenshotFolder() + "/" + name + ".diff.png";
  SaveImage(diff, diffPath);
  return std::to_string(differing) + " pixels of " + name + " differ from " + referencePath + " (at most " +
         std::to_string(tolerance.maxDiffering) + " may); see " + actualPath + " and " + diffPath;
}

}  // namespace ui::test
