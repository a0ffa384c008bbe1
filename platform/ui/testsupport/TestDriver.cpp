// The test driver: real input through QTest, pictures through QWidget::grab.
#include "ui/TestDriver.h"

#include <QApplication>
#include <QFontMetrics>
#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTextEdit>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <cstdlib>

#include "QtBridge.h"
#include "print/Bitmap.h"
#include "rtl/CodePage.h"
#include "rtl/TestSupport.h"
#include "ui/StdCtrls.h"

using namespace ui::detail;

namespace ui::test {
namespace {

// Each bit adds its own Qt flag, so ssShift with ssCtrl gives both modifiers; other bits of the
// shift state are ignored.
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
  // Keyboard focus belongs to the active window, so the window is activated before the focus is
  // looked at or moved.
  if (QWidget* window = w->window(); !window->isActiveWindow()) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
  }
  // Focus already inside the control is left where it is; taking it back to the outer widget would
  // pull it out of an open inner editor between two keys.
  if (!w->hasFocus() && !w->isAncestorOf(QApplication::focusWidget())) w->setFocus(Qt::OtherFocusReason);
  QWidget* focus = QApplication::focusWidget();
  // When the focus did not arrive in the control, the keys go to its focus proxy, or else to the
  // widget itself, so the result is never null.
  return focus && (focus == w || w->isAncestorOf(focus)) ? focus : (w->focusProxy() ? w->focusProxy() : w);
}

// The widget under a point of the control and the point in its coordinates.
QWidget* MouseTarget(TControl* control, QPoint& p) {
  // p is both input and output. It comes back in the child's coordinates, or unchanged when no
  // child lies under it, and must be used only with the widget returned.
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
  // A popup may reach left of or above the window, which gives negative coordinates. The cut keeps
  // the window's corner at (0, 0) and limits the picture to 2000 pixels each way.
  area = area.intersected(QRect(0, 0, 2000, 2000));
  // right() and bottom() are the last pixels inside, hence the + 1. A 200 x 100 window with an 80
  // x 60 popup at (20, 200) gives a picture of 200 x 260.
  QImage shot(area.right() + 1, area.bottom() + 1, QImage::Format_RGB32);
  shot.fill(Qt::darkGray);
  QPainter p(&shot);
  p.drawImage(0, 0, window->grab().toImage());
  for (QWidget* top : popups) p.drawImage(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab().toImage());
  return shot;
}

void SaveImage(const QImage& image, const std::string& path) {
  // A failed write is only printed, so callers go on and still report the path.
  if (!image.save(QString::fromStdString(path), "PNG")) std::printf("cannot write %s\n", path.c_str());
}

}  // namespace

void EnsureApplication() {
  // These are static because a QApplication goes on referring to argc and argv for as long as it
  // lives.
  static int argc = 1;
  static char name[] = "sx_tests";
  static char* argv[] = {name, nullptr};
  if (ApplicationReady()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static, so that the folder outlasts this call; it is created only when the application has not
  // been set up yet.
  static rtl::test::TempDir runtime;
  ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 0);
  // The environment must be complete before this call, since Qt picks its platform when the
  // application is created. Both variables are set without overwriting, so a value given from
  // outside wins.
  InitApplication(argc, argv);
}

void Click(TControl* control) { ClickAt(control, control->Widget()->width() / 2, control->Widget()->height() / 2); }

// x and y are in the control's coordinates; MouseTarget rewrites p for the inner widget that is
// really hit.
void ClickAt(TControl* control, int x, int y) {
  QPoint p(x, y);
  QWidget* target = MouseTarget(control, p);
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, p);
}

void DoubleClick(TControl* control, int x, int y) {
  QPoint p(x, y);
  // Looked up once, so both clicks go to the same widget and point even if the first one changes
  // what lies there.
  QWidget* target = MouseTarget(control, p);
  // A double click is a press and release, then a double-click press and a release.
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, p);
}

namespace {

// Sends the event to the native window instead of a chosen widget, so Qt itself decides who
// receives it. The control's window must already have been created, as windowHandle() is null
// before that.
void MouseByUser(TControl* control, bool press) {
  QWidget* w = control->Widget();
  QWindow* window = w->window()->windowHandle();
  const QPoint at = window->mapFromGlobal(w->mapToGlobal(w->rect().center()));
  if (press) QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
  else QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace

// Leaves the button down, so a test can look at the pressed state; ReleaseByUser has to follow to
// complete the click.
void PressByUser(TControl* control) { MouseByUser(control, true); }
void ReleaseByUser(TControl* control) { MouseByUser(control, false); }

// Despite the name this is a whole keystroke, press and release. The key is translated by QtKey
// before it is sent.
void KeyDown(TWinControl* control, uint16_t key, TShiftState shift) {
  QTest::keyClick(KeyTarget(control), static_cast<Qt::Key>(QtKey(key)), ModifiersOf(shift));
}

namespace {

// One typed character to the widget.
void TypeChar(QWidget* target, char c) {
  auto u = static_cast<unsigned char>(c);
  // Printable ASCII goes through keyClick, which finds the key code itself. Other bytes are sent
  // as bare text with an unknown key: 0xF8, for example, arrives as the letter ř.
  if (u < 0x80 && u >= 0x20) {
    QTest::keyClick(target, c);
    return;
  }
  QString s = QString::fromStdString(rtl::Cp1250ToUtf8(std::string(1, c)));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, s);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, s);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

// The widget that has the focus now; the active window's when none has it.
QWidget* FocusedWidget() {
  // Can still be null when no window is active, which is why both callers check the result.
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  return QApplication::activeWindow();
}

}  // namespace

void TypeText(TWinControl* control, const std::string& text) {
  // Each key goes to the widget focused then (a grid's editor takes the focus on the first).
  for (char c : text) TypeChar(KeyTarget(control), c);
}

void KeyDownFocused(uint16_t key, TShiftState shift) {
  QWidget* target = FocusedWidget();
  // A failed ASSERT leaves only this function; the calling test is marked as failed but runs on.
  ASSERT_NE(target, nullptr) << "no widget has the focus";
  QTest::keyClick(target, static_cast<Qt::Key>(QtKey(key)), ModifiersOf(shift));
}

void TypeFocused(const std::string& text) {
  for (char c : text) {
    // Asked again for each character, because the one before may have moved the focus.
    QWidget* target = FocusedWidget();
    ASSERT_NE(target, nullptr) << "no widget has the focus";
    TypeChar(target, c);
  }
}

void DropFiles(TForm* form, const std::vector<std::string>& paths) {
  // Both events only point to this object, so it must outlive them; sendEvent returns after
  // delivery, which makes a local variable enough.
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

// The sizes are those of the whole window, while resize() sets the inside. With a frame 8 pixels
// wide, 640 becomes 632; the result never drops below 1.
void ResizeByUser(TForm* form, int width, int height) {
  form->Widget()->resize(std::max(1, width - form->FrameWidth()), std::max(1, height - form->FrameHeight()));
}

TRect ScreenRect(TControl* control) {
  QWidget* w = control->Widget();
  const QPoint at = w->mapToGlobal(QPoint(0, 0));
  // Right and bottom are exclusive, so right minus left is the width.
  return {at.x(), at.y(), at.x() + w->width(), at.y() + w->height()};
}

bool KeptAboveItsParent(TForm* form) {
  const Qt::WindowType type = form->Widget()->windowType();
  return type == Qt::Dialog || type == Qt::Tool;
}

// Gives null in three cases: the form has no native window yet, that window has no transient
// parent, or the parent belongs to none of the listed forms.
TForm* TransientParent(TForm* form) {
  QWindow* window = form->Widget()->windowHandle();
  QWindow* parent = window ? window->transientParent() : nullptr;
  if (!parent) return nullptr;
  for (TForm* f : Forms())
    if (f->Widget()->windowHandle() == parent) return f;
  return nullptr;
}

bool ResizableByUser(TForm* form) {
  const QWidget* w = form->Widget();
  // A fixed size shows as equal minimum and maximum; the maximise button is required as well, so a
  // form without it counts as not resizable.
  return w->minimumSize() != w->maximumSize() && w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
}

// Must be called before the code that opens the dialog, because that code does not return while
// the dialog is open.
void WhenModal(std::function<void(TForm* form)> callback) { RunWhenModal(std::move(callback)); }

void ProcessEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Handlers run in the first round may post further events. These are delivered here, the second
  // round takes what follows from them, and Idle comes last.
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

// The picture travels as PNG bytes in memory. PNG loses nothing, so tests can compare colours
// exactly after the transfer.
void GrabWindow(TForm* form, TBitmap& picture) {
  ProcessEvents();
  QImage shot = GrabImage(form);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  shot.save(&buffer, "PNG");
  // The length is passed along because PNG data contains zero bytes, which would end a plain C
  // string early.
  picture.LoadFromBytes(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Returns an empty string for a match, otherwise a message for the test log. Each failure also
// saves this run's picture, so it can be looked at or taken as the new reference.
std::string CompareImage(const TBitmap& picture, const std::string& referenceFolder, const std::string& name,
                         ImageTolerance tolerance) {
  // Both pictures are brought to 32 bits per pixel, which the loop below relies on when it reads
  // their rows as QRgb.
  QImage actual = picture.Image().convertToFormat(QImage::Format_RGB32);
  std::string actualPath = ScreenshotFolder() + "/" + name + ".png";
  std::string referencePath = referenceFolder + "/" + name + ".png";
  QImage reference(QString::fromStdString(referencePath));
  if (reference.isNull()) {
    SaveImage(actual, actualPath);
    return "no reference picture " + referencePath + "; this run's picture is " + actualPath;
  }
  reference = reference.convertToFormat(QImage::Format_RGB32);
  // Must come before the pixel loop, which uses the width and height of the actual picture to
  // index the reference too.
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
      // The worst channel decides, and the limit itself still passes: with a tolerance of 8,
      // differences of (8, 8, 8) are accepted and (0, 0, 9) is counted.
      if (std::max({dr, dg, db}) > tolerance.channel) {
        ++differing;
        d[x] = qRgb(255, 0, 0);
      } else {
        // Matching pixels become a pale negative of the reference, from 255 for black to 192 for
        // white, so the red ones stand out.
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

namespace {

// The room a control's box leaves for its caption: the frame and padding of
// a button, the indicator of a check box or radio button and its gap, the
// frame of a group box's title.
constexpr int kButtonPadding = 4;
constexpr int kIndicatorRoom = 17;
constexpr int kGroupTitleRoom = 16;
constexpr int kPanelPadding = 4;

// A caption of several lines needs the width of its longest line, not their sum. The control's own
// font is used, so the result changes with it.
int TextWidth(const TControl& control, const std::string& caption) {
  QFontMetrics metrics(ToQFont(control.Font()));
  int width = 0;
  for (const QString& line : StripAccel(caption).split(QLatin1Char('\n')))
    width = std::max(width, metrics.horizontalAdvance(line));
  return width;
}

std::string Pixels(int need, int room) {
  return std::to_string(need) + " px of text, " + std::to_string(room) + " px of room";
}

void CheckControl(TControl& c, std::vector<TCaptionFault>& faults) {
  const std::string caption = c.Caption();
  if (caption.empty()) return;
  // Stays at -1 for a control of none of the kinds below, which then goes on to the label checks.
  int room = -1;
  if (c.Is<TButton>()) {
    room = c.Width() - kButtonPadding;
    // The glyph shares the button with the text: a width of 89 leaves 85 after the padding and 65
    // beside a glyph.
    if (auto* bit = dynamic_cast<TBitBtn*>(&c); bit && bit->HasGlyphShown()) room -= 20;
  } else if (c.Is<TSpeedButton>()) {
    room = c.Width() - kButtonPadding;
  } else if (c.Is<TCheckBox>() || c.Is<TRadioButton>()) {
    room = c.Width() - kIndicatorRoom;
  } else if (c.Is<TGroupBox>()) {
    room = c.Width() - kGroupTitleRoom;
  } else if (c.Is<TPanel>()) {
    room = c.Width() - kPanelPadding;
  }
  const int need = TextWidth(c, caption);
  if (room >= 0) {
    if (need > room) faults.push_back({c.Name(), caption, "cut: " + Pixels(need, room)});
    return;
  }
  auto* label = dynamic_cast<TLabel*>(&c);
  // A wrapping label can break its text, so the width of an unbroken line says nothing about it.
  // Other kinds of control end here too.
  if (!label || label->WordWrap()) return;
  // A label that sizes itself cannot cut its text, but it can grow into a neighbour, so it is only
  // checked for that below.
  if (!label->AutoSize() && need > c.Width()) {
    faults.push_back({c.Name(), caption, "cut: " + Pixels(need, c.Width())});
    return;
  }
  if (!c.Visible() || !c.Parent()) return;
  // Where the text lies on its line.
  int from = c.Left();
  // With Left 10, Width 100 and a text of 60, right-justified text lies at 50..110 and centred
  // text at 30..90.
  if (label->Alignment() == TAlignment::taRightJustify) from = c.Left() + c.Width() - need;
  else if (label->Alignment() == TAlignment::taCenter) from = c.Left() + (c.Width() - need) / 2;
  const int to = from + need;
  TWinControl& parent = *c.Parent();
  // Left and Top count from the parent's corner, so only controls with the same parent can be
  // compared directly.
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* other = parent.Controls(i);
    if (other == &c || !other->Visible() || other->Align() != TAlign::alNone) continue;
    if (other->Is<TPanel>() && other->Caption().empty()) continue;  // a frame behind the line
    // On the same line: the two boxes share at least half the lower one's
    // height (a label above its box touches it by a pixel or two).
    const int shared = std::min(c.Top() + c.Height(), other->Top() + other->Height()) - std::max(c.Top(), other->Top());
    // A label at 10..23 and a box at 8..29 share 13 pixels, and 26 >= 13 puts them on one line. If
    // the box starts at 22 they share 1, and 2 < 13 does not.
    const bool sameLine = shared > 0 && 2 * shared >= std::min(c.Height(), other->Height());
    // Both ends are strict, so text that stops exactly where the neighbour begins does not count
    // as running into it.
    const bool reached = other->Left() < to && from < other->Left() + other->Width();
    // A control that holds the whole label (a frame drawn around it) is no neighbour.
    const bool around = other->Left() <= from && to <= other->Left() + other->Width() &&
                        other->Top() <= c.Top() && c.Top() + c.Height() <= other->Top() + other->Height();
    if (sameLine && reached && !around)
      faults.push_back({c.Name(), caption, "runs into " + other->Name() + ": text " + std::to_string(from) + ".." +
                                               std::to_string(to) + ", " + other->Name() + " from " +
                                               std::to_string(other->Left())});
  }
}

// Goes down through every container. Buttons and other boxes are measured even while hidden; only
// the neighbour check for labels asks whether controls are visible.
void CheckChildren(TWinControl& parent, std::vector<TCaptionFault>& faults) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    CheckControl(*c, faults);
    if (auto* inner = dynamic_cast<TWinControl*>(c)) CheckChildren(*inner, faults);
  }
}

}  // namespace

std::vector<TCaptionFault> CaptionFaults(TForm& form) {
  std::vector<TCaptionFault> faults;
  // The window's own title, which the window system writes in its bar.
  if (const int need = ui::TitleBarWidth(form.Caption()); need > form.Width())
    faults.push_back({"(title)", form.Caption(), "cut in the title bar: " + Pixels(need, form.Width())});
  CheckChildren(form, faults);
  return faults;
}

// Failures are added without stopping, so one run lists every fault of the form. An exception
// matches by form class and control name, not by text, and so covers all faults of that control;
// "(title)" is the name for the window title. The height limit has no exceptions.
void ExpectCaptionsFit(TForm& form, const std::vector<TCaptionException>& exceptions) {
  if (form.Height() > kTallestWindow)
    ADD_FAILURE() << form.ClassName() << " is " << form.Height() << " px tall, more than " << kTallestWindow
                  << " px: it must fit the screen and scroll";
  for (const TCaptionFault& fault : CaptionFaults(form)) {
    bool excepted = false;
    for (const TCaptionException& e : exceptions)
      excepted = excepted || (form.ClassName() == e.Form && fault.Control == e.Control);
    if (!excepted)
      ADD_FAILURE() << form.ClassName() << "." << fault.Control << " \"" << rtl::Cp1250ToUtf8(fault.Text)
                    << "\": " << fault.Problem;
  }
}


std::pair<int, int> VisibleLines(TCustomMemo& memo) {
  ProcessEvents();
  auto* edit = static_cast<QTextEdit*>(memo.Widget());
  // cursorForPosition expects viewport coordinates, so the probe points are taken from the
  // viewport's rectangle rather than the widget's.
  const QRect view = edit->viewport()->rect();
  // A line counts when its middle is in view (a sliver at an edge does not).
  const int half = QFontMetrics(edit->font()).height() / 2;
  // The numbers start at 0 and count paragraphs, so a line wrapped over several rows counts once.
  // With a font 16 pixels high the probes lie 8 pixels inside the top and bottom edges.
  return {edit->cursorForPosition(QPoint(view.left(), view.top() + half)).blockNumber(),
          edit->cursorForPosition(QPoint(view.left(), view.bottom() - half)).blockNumber()};
}

}  // namespace ui::test
