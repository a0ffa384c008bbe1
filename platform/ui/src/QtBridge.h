#pragma once
// What the sources of this layer share about Qt: text conversion, colours,
// fonts, keys and the host widgets that route Qt's events to our controls.
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QString>
#include <QWidget>

#include <string>
#include <utility>

#include "ui/Controls.h"
#include "ui/Forms.h"

namespace ui::detail {

// Our code-page-1250 texts and Qt's UTF-16 ones: the one place of conversion.
QString ToQ(const std::string& text);
std::string FromQ(const QString& text);

QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);

// A caption with "&" accelerators for a widget that does not show them.
QString StripAccel(const std::string& caption);

// Qt key to the Windows virtual-key code; 0 for keys without one.
uint16_t VirtualKey(int qtKey);
int QtKey(uint16_t vk);
TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton);

// Routes one Qt event of a host widget to its control. Returns true when the
// event is consumed and Qt must not handle it.
bool RouteEvent(TControl* control, QWidget* widget, QEvent* event);

// A widget standing for a control.
class HostBase {
 public:
  TControl* control_ = nullptr;
  virtual ~HostBase() = default;
};

template <class W>
class Host : public W, public HostBase {
 public:
  template <class... A>
  explicit Host(TControl* control, A&&... args) : W(std::forward<A>(args)...) {
    control_ = control;
  }

 protected:
  bool event(QEvent* e) override {
    if (control_ && RouteEvent(control_, this, e)) return true;
    return W::event(e);
  }
  bool focusNextPrevChild(bool next) override;
};

// Tab moves handled by our Tab order when the control is on a form.
bool FocusNextPrev(TControl* control, bool next);

template <class W>
bool Host<W>::focusNextPrevChild(bool next) {
  if (control_ && FocusNextPrev(control_, next)) return true;
  return W::focusNextPrevChild(next);
}

// Whether the mouse press now reaching the widget gave it the focus through
// a modal window (an exit handler's message shown while the focus moved):
// the press's release came while that window was shown, and the widget
// gets none. Answered once per press.
bool PressWentThroughModalWindow(const QWidget* widget);

// A control is leaving its form: the form forgets it as its active control.
void FormForget(TForm* form, TControl* control);

// A screen cursor installed from a file, nullptr for other numbers.
const class QCursor* ScreenCursor(int number);

// The control of a widget, looking through the widget's parents.
TControl* ControlOf(QWidget* widget);

}  // namespace ui::detail
