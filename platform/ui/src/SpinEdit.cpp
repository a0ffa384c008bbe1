// Spin edits on a Qt spin box.
#include <QSpinBox>

#include <climits>

#include "QtBridge.h"
#include "rtl/Numbers.h"
#include "ui/ComCtrls.h"

using namespace ui::detail;

namespace {
QSpinBox* SpinOf(const TSpinEdit* s) { return static_cast<QSpinBox*>(s->Widget()); }
}  // namespace

const TClassInfo& TSpinEdit::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TSpinEdit>("TSpinEdit", &TWinControl::StaticClass(), "Spin")
                                     .field("Increment", &TSpinEdit::Increment)
                                     .prop("MaxValue", &TSpinEdit::MaxValue, &TSpinEdit::SetMaxValue)
                                     .prop("MinValue", &TSpinEdit::MinValue, &TSpinEdit::SetMinValue)
                                     .prop("Value", &TSpinEdit::Value, &TSpinEdit::SetValue);
  return info;
}

TSpinEdit::TSpinEdit(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<QSpinBox>(this);
  // With tracking on, valueChanged comes with each key typed and not only when the edit is
  // finished.
  w->setKeyboardTracking(true);
  // Fires for values set by the program as well as by the user. The widget is the connection's
  // context, so the connection ends with it.
  QObject::connect(w, &QSpinBox::valueChanged, w, [this, w](int) {
    w->setSingleStep(Increment);
    if (OnChange) ui::Guarded(this, [&] { OnChange(this); });
  });
  AttachWidget(w);
  // Needs the attached widget, and replaces Qt's own default range of 0 to 99.
  ApplyRange();
  SetBounds(0, 0, 121, 22);
}

// A maximum below the minimum leaves one value: limits 5 and 3 give the range 5 to 5. Qt moves the
// current value into the new range, which can call OnChange.
void TSpinEdit::ApplyRange() {
  // Both limits 0: no limit.
  if (minValue_ == 0 && maxValue_ == 0) SpinOf(this)->setRange(INT_MIN, INT_MAX);
  else SpinOf(this)->setRange(minValue_, std::max(minValue_, maxValue_));
}

void TSpinEdit::SetMinValue(int v) {
  minValue_ = v;
  ApplyRange();
}

void TSpinEdit::SetMaxValue(int v) {
  maxValue_ = v;
  ApplyRange();
}

int TSpinEdit::Value() const { return SpinOf(this)->value(); }

// Qt clamps a value outside the range, and setting the present value again sends no change.
void TSpinEdit::SetValue(int v) { SpinOf(this)->setValue(v); }

std::string TSpinEdit::GetText() const { return FromQ(SpinOf(this)->text()); }

void TSpinEdit::ApplyText(const std::string& text) {
  int v = 0;
  // Text that is no number leaves the value as it was.
  if (rtl::TryStrToInt(text, v)) SetValue(v);
}
