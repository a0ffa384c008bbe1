#pragma once
// Drives real windows from tests without Qt in the test's sources: input is
// delivered to the controls' widgets as the user's would be, nested modal
// dialogs are filled from a callback, and pictures of windows and pages are
// compared with reference images.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ui/Forms.h"

class TBitmap;
class TCustomMemo;

namespace ui::test {

// The offscreen Qt application of the test program, made on first use.
void EnsureApplication();

// A left click in the middle of the control.
void Click(TControl* control);
// A left click at a point of the control's client area.
void ClickAt(TControl* control, int x, int y);
void DoubleClick(TControl* control, int x, int y);
// The press and the release of a left click in the middle of the control,
// each as the window system delivers it: through the window's queue of
// input, so that a window a modal one blocks gets neither.
void PressByUser(TControl* control);
void ReleaseByUser(TControl* control);
// A key with its shift state, delivered to the control's focused widget.
void KeyDown(TWinControl* control, uint16_t key, TShiftState shift = 0);
// Types a code-page-1250 text into the control, one key after another.
void TypeText(TWinControl* control, const std::string& text);
// Keys as the user presses them: each goes to the widget that has the focus
// at that moment, wherever the previous key moved it.
void KeyDownFocused(uint16_t key, TShiftState shift = 0);
void TypeFocused(const std::string& text);
// Files dropped on the form from the shell.
void DropFiles(TForm* form, const std::vector<std::string>& paths);
// Resizes the window as the user dragging its frame does: the window
// system gives its widget the new outer size less the frame.
void ResizeByUser(TForm* form, int width, int height);
// The first and the last line of a memo that its box shows (at least half
// of each line's height in view).
std::pair<int, int> VisibleLines(TCustomMemo& memo);
// Where the control lies on the screen, as the window system shows it (of
// a window: its area inside the frame).
TRect ScreenRect(TControl* control);
// The window system's view of a window: whether it is of a kind kept above
// the window it is transient for (a dialog or a tool window; a plain window
// carries no such link), the form whose window that is (nullptr for none),
// and whether the user can resize it by its frame.
bool KeptAboveItsParent(TForm* form);
TForm* TransientParent(TForm* form);
bool ResizableByUser(TForm* form);
// Runs the callback with the next form that enters its modal loop, inside
// the loop; ShowModal then returns as usual when the callback closes it.
void WhenModal(std::function<void(TForm* form)> callback);
// Handles the pending events, then does what the application does when idle.
void ProcessEvents();

// A picture of the window (with a dropped-down list or an open popup menu on
// it) written as <name>.png into the "screenshots" folder of the test build;
// the path is printed and returned.
std::string SaveScreenshot(TForm* form, const std::string& name);
// The window's picture, as SaveScreenshot takes it.
void GrabWindow(TForm* form, TBitmap& picture);

// A caption or label of a window that its box does not hold, or that runs
// into the control beside it on its line.
struct TCaptionFault {
  std::string Control;  // the control's name
  std::string Text;     // its caption (code page 1250)
  std::string Problem;  // what is wrong, with the widths in pixels
};
// Measures the window's title against its width (ui::TitleBarWidth; the
// fault's control is "(title)"), and the captions of its buttons, check boxes, radio buttons,
// group boxes and panels with the font the window shows them in against the
// room their box leaves for the text, and each label against its box (when
// it does not size itself) and against the visible controls beside it on its
// line (which its text must not reach).
std::vector<TCaptionFault> CaptionFaults(TForm& form);
// A caption the box its window gives it cannot hold in any readable face,
// named by the window's class and the control's name, with the reason.
struct TCaptionException {
  const char* Form;
  const char* Control;
  const char* Reason;
};
// The tallest a window may be: what a planner's screen holds.
constexpr int kTallestWindow = 1000;
// Fails the test for each fault of the window that the list does not name,
// and for a window taller than kTallestWindow.
void ExpectCaptionsFit(TForm& form, const std::vector<TCaptionException>& exceptions = {});

// The folder where screenshots, actual and difference pictures are written.
std::string ScreenshotFolder();

// Compares a picture with the reference <referenceFolder>/<name>.png: each
// colour channel may differ by `tolerance`, and at most `maxDiffering` pixels
// may differ by more (fonts antialias differently between machines). On a
// difference the actual picture (<name>.png) and a difference picture
// (<name>.diff.png) are written into the screenshot folder; a missing
// reference fails as well, its actual picture written to be looked at and
// committed. Empty when they match, else what differs.
struct ImageTolerance {
  int channel = 40;
  int maxDiffering = 300;
};
std::string CompareImage(const TBitmap& picture, const std::string& referenceFolder, const std::string& name,
                         ImageTolerance tolerance = {});

#ifdef SX_REFERENCE_DIR
// The image check of windows and printed pages alike, against the calling
// library's tests/reference folder.
inline ::testing::AssertionResult CheckImage(const TBitmap& picture, const std::string& name,
                                             ImageTolerance tolerance = {}) {
  std::string difference = CompareImage(picture, SX_REFERENCE_DIR, name, tolerance);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}
#endif

}  // namespace ui::test
