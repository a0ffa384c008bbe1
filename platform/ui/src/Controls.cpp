/*
 * Implements the common behavior of components and controls on top of Qt widgets. A control keeps
 * its own bounds, font, color and text and pushes them into its widget through the Apply methods,
 * while widget events come back through RouteEvent to the control's handlers. Owner and parent are
 * separate links: the owner deletes its components, the parent places and shows its controls.
 * Fonts and colors flow from parent to child until a child gets its own. Code that changes bounds
 * must respect the aligning flag, which keeps a parent's layout from starting itself again.
 */
#include "ui/Controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>
#include <cmath>

#include "QtBridge.h"
#include "rtl/CodePage.h"
#include "rtl/FontMap.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "ui/ActnList.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

using namespace ui::detail;

namespace {
// Set while a control takes its parent's font, so that the change does not
// count as a font of its own.
bool g_inheritingFont = false;
// Set while a substituted key is handed to the widget's own handling.
bool g_substituting = false;

// Rounds to the nearest integer, halves away from zero: 10 * 5 / 4 is 12.5 and gives 13. A zero
// divisor returns v unchanged.
int MulDiv(int v, int m, int d) { return d == 0 ? v : static_cast<int>(std::lround(static_cast<double>(v) * m / d)); }
}  // namespace

// Gives the event routing and the alignment code one way to reach these members on another
// control.
struct ControlAccess {
  static void ApplyBoundsOf(TControl* c) { c->ApplyBounds(); }
  static bool WidgetEvent(TControl* c, QEvent* e) { return c->WidgetEvent(e); }
  static bool ClickOnMouseUp(TControl* c) { return c->ClickOnMouseUp(); }
  // Sets bounds without asking the parent to realign, because the parent's own Realign is the
  // caller. Negative sizes are not corrected here; Realign does that before the call.
  static void SetBoundsRaw(TControl* c, int l, int t, int w, int h) {
    bool resized = w != c->width_ || h != c->height_;
    c->left_ = l; c->top_ = t; c->width_ = w; c->height_ = h;
    c->ApplyBounds();
    if (resized) c->NotifyResize();
  }
};

// ---------------------------------------------------------------------------
// Conversions

namespace ui::detail {

// Program text is code page 1250 and Qt text is UTF-16, so strings passed to or from a widget go
// through this pair.
QString ToQ(const std::string& text) { return QString::fromStdU16String(rtl::Cp1250ToUtf16(text)); }

std::string FromQ(const QString& text) { return rtl::Utf16ToCp1250(text.toStdU16String()); }

// A TColor holds red in its lowest byte, the reverse of the usual RGB order: 0xFF8000 gives red
// 0x00, green 0x80 and blue 0xFF.
QColor ToQColor(TColor color) {
  TColor rgb = ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QFont ToQFont(const TFont& font) {
  QFont f(QString::fromStdString(rtl::MapWindowFontFamily(font.Name())));
  // The sign of the height is dropped, so -13 gives 13 pixels. Qt accepts only sizes above zero,
  // hence the minimum of 1.
  f.setPixelSize(std::max(1, std::abs(font.Height())));
  f.setBold(font.Style() & fsBold);
  f.setItalic(font.Style() & fsItalic);
  f.setUnderline(font.Style() & fsUnderline);
  f.setStrikeOut(font.Style() & fsStrikeOut);
  f.setStyleStrategy(QFont::PreferDefault);
  return f;
}

// A single "&" marks the accelerator and is dropped, a double one stands for the character itself:
// "&Save && close" becomes "Save & close".
QString StripAccel(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += caption[i];
  }
  return ToQ(out);
}

namespace {
// The order matters to QtKey, which takes the first match: VK_TAB gives Key_Tab and not
// Key_Backtab, VK_RETURN gives Key_Return and not Key_Enter. The last pair serves only VirtualKey,
// since 0x34 lies in the digit range that QtKey tests before the table.
const std::pair<int, uint16_t> kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU}, {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP}, {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN}, {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Plus, 0xBB}, {Qt::Key_Comma, 0xBC}, {Qt::Key_Minus, 0xBD}, {Qt::Key_Period, 0xBE},
    {Qt::Key_Dollar, 0x34}};
}  // namespace

// Zero means that the key has no virtual code; the routing below then skips KeyDown and KeyUp and
// looks only at the character.
uint16_t VirtualKey(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<uint16_t>('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<uint16_t>('0' + (k - Qt::Key_0));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return static_cast<uint16_t>(VK_F1 + (k - Qt::Key_F1));
  for (auto [q, vk] : kKeys)
    if (q == k) return vk;
  return 0;
}

int QtKey(uint16_t vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
  for (auto [q, v] : kKeys)
    if (v == vk) return q;
  return 0;
}

TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (mods & Qt::ShiftModifier) s |= ssShift;
  if (mods & Qt::ControlModifier) s |= ssCtrl;
  if (mods & Qt::AltModifier) s |= ssAlt;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

// Climbs from an inner widget, such as the line edit within a box, to the nearest host. The result
// can be null even when a host is found, because a control being destroyed clears the host's link
// first.
TControl* ControlOf(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* h = dynamic_cast<HostBase*>(w)) return h->control_;
  return nullptr;
}

bool FocusNextPrev(TControl* control, bool next) {
  TForm* form = GetParentForm(control);
  if (!form) return false;
  // Reports the move as done without moving anything, so that no control of a dying form receives
  // the focus.
  if (form->Destroying()) return true;
  auto* wc = dynamic_cast<TWinControl*>(control);
  // A control that hides itself while the form moves the focus from it (in
  // its exit handler) leaves the focus where the form moves it.
  if (wc && wc != form && form->ActiveControl() && form->ActiveControl() != wc) return true;
  // When the form itself or a control without a window asks, the search starts from the active
  // control.
  form->SelectNext(wc && wc != form ? wc : form->ActiveControl(), next);
  return true;
}

namespace {

// A button other than right or middle is reported as the left one.
TMouseButton ButtonOf(Qt::MouseButton b) {
  return b == Qt::RightButton ? TMouseButton::mbRight : b == Qt::MiddleButton ? TMouseButton::mbMiddle : TMouseButton::mbLeft;
}

// Key down, then the character: the form first when it previews keys.
bool RouteKeyPress(TWinControl* wc, QWidget* widget, QKeyEvent* ke) {
  // Returning true uses the key up; false lets the widget handle it. The order is Tab, shortcuts,
  // KeyDown, the default and cancel buttons, and then the character for KeyPress.
  TForm* form = GetParentForm(wc);
  TShiftState shift = ShiftOf(ke->modifiers());
  uint16_t key = VirtualKey(ke->key());
  // The form is left out when it is the target itself, or its handlers would run twice.
  bool preview = form && form != wc && form->KeyPreview;
  if (key == VK_TAB && !(shift & (ssCtrl | ssAlt)) && !wc->WantsTab()) {
    if (!form) return false;
    // Shift+Tab can arrive as Key_Backtab, which also maps to VK_TAB, so the direction depends on
    // both the modifier and the Qt key.
    form->SelectNext(wc == form ? form->ActiveControl() : wc, !(shift & ssShift) && ke->key() != Qt::Key_Backtab);
    return true;
  }
  // Shortcuts of the form's actions and popup menus come before the control.
  if (key && form && ui::DispatchShortCut(form, ShortCut(key, shift))) return true;
  if (key) {
    // Handlers get the key by reference: setting it to 0 swallows it, another value replaces it.
    // The original is kept to tell these cases apart.
    uint16_t original = key;
    if (preview) ui::Guarded(form, [&] { form->KeyDown(key, shift); });
    if (key) ui::Guarded(wc, [&] { wc->KeyDown(key, shift); });
    // Leaving here also suppresses KeyPress for this key.
    if (key == 0) return true;
    if (key != original) {
      // A handler that turns Return into Tab moves the focus; no Tab is sent to the widget.
      if (key == VK_TAB && form) {
        form->SelectNext(wc, !(shift & ssShift));
        return true;
      }
      QKeyEvent substitute(QEvent::KeyPress, QtKey(key), ke->modifiers());
      // While the flag is set RouteEvent returns at once, so the replacement reaches the widget's
      // own handling and does not run the handlers again.
      g_substituting = true;
      QApplication::sendEvent(widget, &substitute);
      g_substituting = false;
      return true;
    }
    if (form && !(shift & (ssCtrl | ssAlt))) {
      // The buttons come after KeyDown, so a handler can keep Return or Escape from them by
      // setting the key to 0.
      if (key == VK_RETURN && !wc->WantsReturn()) {
        if (TButton* b = form->DefaultButton()) {
          ui::Guarded(b, [&] { b->Click(); });
          return true;
        }
      }
      if (key == VK_ESCAPE) {
        if (TButton* b = form->CancelButton()) {
          ui::Guarded(b, [&] { b->Click(); });
          return true;
        }
      }
    }
  }
  QString text = ke->text();
  // Keys that yield no text, or more than one UTF-16 unit, never reach KeyPress.
  if (text.size() != 1) return false;
  char16_t u = text[0].unicode();
  // ASCII is taken directly and other characters go through the code page. A result of 0 skips
  // KeyPress and leaves the key to the widget.
  char ch = u < 0x80 ? static_cast<char>(u) : static_cast<char>(rtl::UnicodeToCp1250(u, 0));
  if (!ch) return false;
  char original = ch;
  if (preview) ui::Guarded(form, [&] { form->KeyPress(ch); });
  if (ch) ui::Guarded(wc, [&] { wc->KeyPress(ch); });
  if (ch == 0) return true;
  // The key code stays and only the text changes, as when a handler turns "." into ",".
  if (ch != original) {
    QString t = ToQ(std::string(1, ch));
    QKeyEvent substitute(QEvent::KeyPress, ke->key(), ke->modifiers(), t);
    g_substituting = true;
    QApplication::sendEvent(widget, &substitute);
    g_substituting = false;
    return true;
  }
  return false;
}

}  // namespace

// Returns true when the event is used up and the widget must not see it. Most mouse handlers only
// listen, so their cases return false and the widget still reacts.
bool RouteEvent(TControl* c, QWidget* widget, QEvent* e) {
  if (g_substituting) return false;
  // A key event that the focused widget ignored travels on to its parents;
  // our handlers have seen it already.
  static QEvent* lastKey = nullptr;
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
    // The address alone is not enough, as a later event can lie at the same one; the focused
    // widget is therefore let through even on a match.
    if (e == lastKey && widget != QApplication::focusWidget()) return false;
    lastKey = e;
  }
  // The control's own event hook comes first and can keep the event from the handlers below.
  if (ControlAccess::WidgetEvent(c, e)) return true;
  switch (e->type()) {
    case QEvent::KeyPress:
      if (auto* wc = dynamic_cast<TWinControl*>(c)) return RouteKeyPress(wc, widget, static_cast<QKeyEvent*>(e));
      return false;
    case QEvent::KeyRelease:
      if (auto* wc = dynamic_cast<TWinControl*>(c)) {
        auto* ke = static_cast<QKeyEvent*>(e);
        uint16_t key = VirtualKey(ke->key());
        TShiftState shift = ShiftOf(ke->modifiers());
        TForm* form = GetParentForm(wc);
        if (key && form && form != wc && form->KeyPreview) ui::Guarded(form, [&] { form->KeyUp(key, shift); });
        if (key) ui::Guarded(wc, [&] { wc->KeyUp(key, shift); });
        // True only if a handler set a known key to 0; a key without a virtual code goes on to the
        // widget.
        return key == 0 && VirtualKey(ke->key()) != 0;
      }
      return false;
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(e);
      // The event may come from an inner widget with its own origin, so the position is worked out
      // again relative to the control.
      QPoint p = c->Widget()->mapFromGlobal(me->globalPosition().toPoint());
      if (c->OnMouseDown)
        ui::Guarded(c, [&] { c->OnMouseDown(c, ButtonOf(me->button()), ShiftOf(me->modifiers(), me->buttons()), p.x(), p.y()); });
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(e);
      QPoint p = c->Widget()->mapFromGlobal(me->globalPosition().toPoint());
      if (c->OnMouseUp)
        ui::Guarded(c, [&] { c->OnMouseUp(c, ButtonOf(me->button()), ShiftOf(me->modifiers(), me->buttons()), p.x(), p.y()); });
      // Releasing the button outside the control gives no click, so a press can be taken back by
      // dragging away.
      if (me->button() == Qt::LeftButton && ControlAccess::ClickOnMouseUp(c) && c->Widget()->rect().contains(p))
        ui::Guarded(c, [&] { c->Click(); });
      return false;
    }
    case QEvent::MouseButtonDblClick:
      if (c->OnDblClick) {
        ui::Guarded(c, [&] { c->OnDblClick(c); });
        return true;
      }
      return false;
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      QPoint p = c->Widget()->mapFromGlobal(me->globalPosition().toPoint());
      if (c->OnMouseMove) ui::Guarded(c, [&] { c->OnMouseMove(c, ShiftOf(me->modifiers(), me->buttons()), p.x(), p.y()); });
      return false;
    }
    case QEvent::ContextMenu:
      if (TPopupMenu* pm = c->PopupMenu()) {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        // Set before the menu opens, so that its handlers can tell which control it was opened
        // for.
        pm->PopupComponent = c;
        pm->Popup(ce->globalPos().x(), ce->globalPos().y());
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace ui::detail

// ---------------------------------------------------------------------------
// TComponent

const TClassInfo& TComponent::StaticClass() {
  // Built once, on first use. The names listed here are the ones by which properties can be found
  // and set at run time.
  static const TClassInfo info = rtl::ClassBuilder<TComponent>("TComponent", &TObject::StaticClass(), "Classes")
                                     .prop("Name", &TComponent::Name, &TComponent::SetName)
                                     .field("Tag", &TComponent::Tag);
  return info;
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Owned components go first, while this one is still linked to its owner.
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name) { name_ = name; }

TComponent* TComponent::FindComponent(std::string_view name) const {
  // Components may be nameless, and an empty name must not find the first of them.
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (rtl::SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* c) {
  // A component has one owner at a time. Inserting it again into the same owner moves it to the
  // end of the list.
  if (c->owner_) c->owner_->RemoveComponent(c);
  c->owner_ = this;
  components_.push_back(c);
}

void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  // A component that is not in the list is ignored and sends no notification.
  if (it == components_.end()) return;
  components_.erase(it);
  c->owner_ = nullptr;
  Notification(c);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    // Deletes from the newest to the oldest. The link is cut before the delete, so that the
    // component's destructor does not come back to change this list.
    TComponent* c = components_.back();
    components_.pop_back();
    c->owner_ = nullptr;
    Notification(c);
    delete c;
  }
}

// ---------------------------------------------------------------------------
// TControl

const TClassInfo& TControl::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TControl>("TControl", &TComponent::StaticClass(), "Controls")
                                     .prop("Left", &TControl::Left, &TControl::SetLeft)
                                     .prop("Top", &TControl::Top, &TControl::SetTop)
                                     .prop("Width", &TControl::Width, &TControl::SetWidth)
                                     .prop("Height", &TControl::Height, &TControl::SetHeight)
                                     .prop("Caption", &TControl::Caption, &TControl::SetCaption)
                                     .prop("Visible", &TControl::Visible, &TControl::SetVisible)
                                     .prop("Enabled", &TControl::Enabled, &TControl::SetEnabled)
                                     .prop("Hint", &TControl::Hint, &TControl::SetHint)
                                     .noConstructor();
  return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
  // A change to the font makes it the control's own and ends the inheritance, unless the change
  // comes from the parent.
  font_.OnChange = [this] {
    if (!g_inheritingFont) parentFont_ = false;
    ApplyFont();
  };
}

TControl::~TControl() {
  SetAction(nullptr);
  // From here on, events still reaching the widget find no control behind it.
  if (auto* h = dynamic_cast<HostBase*>(widget_)) h->control_ = nullptr;
  font_.OnChange = nullptr;
  // This must come before SetParent(nullptr), since the form is found by climbing the parent
  // links.
  if (TForm* form = GetParentForm(this); form && form != this) FormForget(form, this);
  if (parent_) SetParent(nullptr);
  delete widget_;
  widget_ = nullptr;
}

TControl* TControl::FromWidget(QWidget* widget) { return ControlOf(widget); }

void TControl::AttachWidget(QWidget* widget) {
  widget_ = widget;
  // The control deletes its widget itself, so Qt must not do so when the window closes.
  widget_->setAttribute(Qt::WA_DeleteOnClose, false);
  // A widget without a parent would show as a window of its own; it stays hidden until SetParent
  // gives it a place.
  if (!dynamic_cast<TForm*>(this)) widget_->hide();
  ApplyFont();
}

void TControl::SetParent(TWinControl* parent) {
  // Returning early keeps the control's place in the parent's lists; going on would move it to the
  // end.
  if (parent == parent_) return;
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Compared as controls: while a windowed control is being destroyed it is
    // no TWinControl any more.
    auto& tabs = parent_->tabList_;
    tabs.erase(std::remove_if(tabs.begin(), tabs.end(), [this](TWinControl* t) { return static_cast<TControl*>(t) == this; }),
               tabs.end());
    TWinControl* old = parent_;
    parent_ = nullptr;
    if (widget_) widget_->setParent(nullptr);
    // The old parent closes the gap, with the control already out of its list.
    if (align_ != TAlign::alNone) old->Realign();
  }
  parent_ = parent;
  if (!parent_) return;
  parent_->controls_.push_back(this);
  if (auto* self = dynamic_cast<TWinControl*>(this)) parent_->tabList_.push_back(self);
  if (widget_) {
    // Qt hides a widget when its parent changes, so the visible state is applied again after the
    // bounds.
    widget_->setParent(parent_->ChildHost());
    ApplyBounds();
    widget_->setVisible(visible_);
  }
  if (parentFont_) ParentFontChanged();
  if (parentColor_) ParentColorChanged();
  if (align_ != TAlign::alNone) parent_->Realign();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // Compared before the fields are overwritten, and after negative sizes became 0.
  bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyBounds();
  // The parent realigns before the resize is announced, so OnResize sees the bounds that alignment
  // left. While the parent is placing its children, the call is skipped.
  if (align_ != TAlign::alNone && parent_ && !parent_->aligning_) parent_->Realign();
  if (resized) NotifyResize();
}

void TControl::NotifyResize() {
  // Children are aligned to the new size before the handler runs.
  if (auto* wc = dynamic_cast<TWinControl*>(this)) wc->Realign();
  if (OnResize) ui::Guarded(this, [&] { OnResize(this); });
}

void TControl::ApplyBounds() {
  if (widget_) widget_->setGeometry(left_, top_, width_, height_);
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Without a parent only the flag is stored here; SetParent applies it later.
  if (widget_ && parent_) widget_->setVisible(visible);
  if (align_ != TAlign::alNone && parent_) parent_->Realign();
}

// True only if this control and its ancestors are visible and the chain ends in a form whose
// widget is on screen.
bool TControl::Showing() const {
  if (!visible_) return false;
  if (parent_) return parent_->Showing();
  return dynamic_cast<const TForm*>(this) && widget_ && widget_->isVisible();
}

void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (widget_) widget_->setEnabled(enabled);
}

void TControl::SetText(const std::string& text) {
  text_ = text;
  ApplyText(text);
}

void TControl::SetParentFont(bool v) {
  parentFont_ = v;
  if (v) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parent_ || !parentFont_) return;
  // Calls for deeper children reset the flag before the outer Assign returns. This does no harm,
  // because the font's OnChange reads the flag before ApplyFont goes down to the children.
  g_inheritingFont = true;
  font_.Assign(parent_->font_);
  g_inheritingFont = false;
}

void TControl::ApplyFont() {
  if (widget_) {
    widget_->setFont(ToQFont(font_));
    QPalette pal = widget_->palette();
    // A Qt font carries no color, so the font's color goes into the palette's text roles.
    QColor c = ToQColor(font_.Color());
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    widget_->setPalette(pal);
  }
  if (auto* wc = dynamic_cast<TWinControl*>(this))
    for (TControl* child : wc->controls_) child->ParentFontChanged();
}

void TControl::SetColor(TColor color) {
  // Cleared first, because ApplyColor does nothing while the color still comes from the parent.
  parentColor_ = false;
  color_ = color;
  ApplyColor();
  if (auto* wc = dynamic_cast<TWinControl*>(this))
    for (TControl* child : wc->controls_) child->ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!parent_ || !parentColor_) return;
  // The color is only recorded and the palette is not touched. A child with a color of its own
  // stops the passing down at that point.
  color_ = parent_->color_;
  if (auto* wc = dynamic_cast<TWinControl*>(this))
    for (TControl* child : wc->controls_) child->ParentColorChanged();
}

void TControl::ApplyColor() {
  if (!widget_ || parentColor_) return;
  QPalette pal = widget_->palette();
  pal.setColor(QPalette::Window, ToQColor(color_));
  pal.setColor(QPalette::Button, ToQColor(color_));
  widget_->setPalette(pal);
  widget_->setAutoFillBackground(true);
}

void TControl::SetHint(const std::string& hint) {
  hint_ = hint;
  // Called for its side effect: it sets the tool tip from the new text.
  SetShowHint(showHint_);
}

// A hint of "Save|Saves the file" shows "Save"; one without "|" is shown whole, since the search
// then yields the largest length.
void TControl::SetShowHint(bool v) {
  showHint_ = v;
  if (!widget_) return;
  // The short hint is the part before "|"; the rest is the long one for status lines.
  std::string shortHint = hint_.substr(0, hint_.find('|'));
  widget_->setToolTip(v ? ToQ(shortHint) : QString());
}

TPoint TControl::ClientToScreen(TPoint p) const {
  if (!widget_) return p;
  // Client coordinates count from the widget that holds the children, if there is one, and
  // otherwise from the control's own widget.
  QWidget* w = ChildHost() ? ChildHost() : widget_;
  QPoint g = w->mapToGlobal(QPoint(p.X, p.Y));
  return {g.x(), g.y()};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  if (!widget_) return p;
  QWidget* w = ChildHost() ? ChildHost() : widget_;
  QPoint l = w->mapFromGlobal(QPoint(p.X, p.Y));
  return {l.x(), l.y()};
}

void TControl::Repaint() {
  if (widget_) widget_->repaint();
}
// Queues a paint for the event loop, while Repaint and Update paint at once.
void TControl::Invalidate() {
  if (widget_) widget_->update();
}
void TControl::Update() {
  if (widget_) widget_->repaint();
}
void TControl::BringToFront() {
  if (widget_) widget_->raise();
}
void TControl::SendToBack() {
  if (widget_) widget_->lower();
}

void TControl::ChangeScale(int m, int d) {
  // Scales the present, already rounded values, so repeated calls add up their errors: 5 halved
  // gives 3, and doubled again gives 6. ScaleFromDesign avoids this.
  SetBounds(MulDiv(left_, m, d), MulDiv(top_, m, d), MulDiv(width_, m, d), MulDiv(height_, m, d));
  if (!parentFont_) font_.SetHeight(MulDiv(font_.Height(), m, d));
}

void TControl::ScaleBy(int m, int d) { ChangeScale(m, d); }

// Scales from an unrounded design length instead of the last result. A design of 10 at 5/4 shows
// 13; at 3/2 it then gives 15, where scaling the 13 would give 16.
int TScaledLength::Scale(int current, int m, int d, TScaleRounding rounding) {
  if (m <= 0 || d <= 0) return current;
  // If the length is no longer the one shown last, somebody changed it, and the design is worked
  // out anew from the last ratio: 20 set at 5/4 means a design of 16.
  if (!known_ || current != shown_) design_ = static_cast<double>(current) * d_ / m_;
  const double length = design_ * m / d;
  // The two roundings differ only at exact halves: 12.5 becomes 12 with half to even and 13
  // otherwise.
  shown_ = static_cast<int>(rounding == TScaleRounding::HalfToEven ? rtl::RoundHalfEven(length) : std::lround(length));
  m_ = m, d_ = d;
  known_ = true;
  return shown_;
}

TControl::TDesignLayout& TControl::Design() {
  // Created on first use, so controls that are not scaled from a design carry no record.
  if (!design_) design_ = std::make_unique<TDesignLayout>();
  return *design_;
}

void TControl::ScaleFromDesign(int m, int d) {
  if (m <= 0 || d <= 0) return;
  TDesignLayout& l = Design();
  // All four lengths are computed before SetBounds starts, so they rest on the old bounds even if
  // the call sets off a realignment.
  SetBounds(l.left.Scale(left_, m, d), l.top.Scale(top_, m, d), l.width.Scale(width_, m, d),
            l.height.Scale(height_, m, d));
  // A font taken from the parent (laid out before its controls) has the
  // parent's design: a font of its own given later at some scale is scaled
  // from there, not from the height it was given at.
  if (parentFont_) {
    if (parent_) l.font = static_cast<TControl*>(parent_)->Design().font;
  } else {
    font_.SetHeight(l.font.Scale(font_.Height(), m, d));
  }
  // What the control took (a size of its own, its parent's alignment).
  l.left.Took(left_), l.top.Took(top_), l.width.Took(width_), l.height.Took(height_);
  l.font.Took(font_.Height());
}

void TControl::SetLaidOutBounds(int left, int top, int width, int height) {
  SetBounds(left, top, width, height);
  // Without a design record there is nothing to keep in step; the first scaling creates one from
  // the bounds then present.
  if (!design_) return;
  design_->left.Took(left_), design_->top.Took(top_), design_->width.Took(width_), design_->height.Took(height_);
}

int TControl::ScaleDesignLength(size_t slot, int current, int m, int d, TScaleRounding rounding) {
  // For further lengths a control scales, such as column widths. A slot must stand for the same
  // length in each call; the list grows to fit the highest one used.
  TDesignLayout& l = Design();
  if (l.more.size() <= slot) l.more.resize(slot + 1);
  return l.more[slot].Scale(current, m, d, rounding);
}

void TControl::Click() {
  // A click handler of the control's own takes the place of the action; the two do not both run.
  if (OnClick) OnClick(this);
  else if (action_) action_->Execute();
}

void TControl::SetAction(TAction* action) {
  // Setting the same action again neither registers the control twice nor copies the action's
  // state again.
  if (action_ == action) return;
  if (action_) action_->RemoveClient(this);
  action_ = action;
  if (action_) {
    action_->AddClient(this);
    ActionChanged();
  }
}

void TControl::ActionChanged() {
  if (!action_) return;
  // The action's values overwrite those set on the control itself.
  SetCaption(action_->Caption());
  SetEnabled(action_->Enabled());
  SetHint(action_->Hint());
  SetVisible(action_->Visible());
}

// ---------------------------------------------------------------------------
// TGraphicControl, TWinControl

const TClassInfo& TGraphicControl::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TGraphicControl>("TGraphicControl", &TControl::StaticClass(), "Controls").noConstructor();
  return info;
}

const TClassInfo& TWinControl::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TWinControl>("TWinControl", &TControl::StaticClass(), "Controls")
                                     .prop("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
                                     .prop("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
                                     .noConstructor();
  return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Repeats the detaching of the base destructor because it must happen while this is still a
  // windowed control. The children then leave too, so that deleting the widget later does not take
  // their widgets with it.
  if (auto* h = dynamic_cast<HostBase*>(Widget())) h->control_ = nullptr;
  if (TForm* form = GetParentForm(this); form && form != this) FormForget(form, this);
  if (Parent()) SetParent(nullptr);
  // Child controls outlive their parent only as parentless controls; their
  // owner frees them.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

int TWinControl::TabOrder() const {
  // -1 stands for having no place in a tab order.
  if (!Parent()) return -1;
  auto& tabs = Parent()->tabList_;
  auto it = std::find(tabs.begin(), tabs.end(), this);
  return it == tabs.end() ? -1 : static_cast<int>(it - tabs.begin());
}

void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& tabs = Parent()->tabList_;
  tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
  // The control is already out of the list, so the order counts among the others: with three
  // controls, 9 becomes 2, the last place.
  order = std::clamp(order, 0, static_cast<int>(tabs.size()));
  tabs.insert(tabs.begin() + order, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* c : tabList_) {
    list.push_back(c);
    // Each container is followed by its own children before its next sibling comes.
    c->GetTabOrderList(list);
  }
}

void TWinControl::GetReadingOrderList(std::vector<TWinControl*>& list, int rowTolerance) const {
  std::vector<TWinControl*> children = tabList_;
  std::stable_sort(children.begin(), children.end(), [](TWinControl* a, TWinControl* b) { return a->Top() < b->Top(); });
  std::vector<std::pair<int, TWinControl*>> rows;  // row number, control
  int row = -1, rowTop = 0;
  for (TWinControl* c : children) {
    // Measured from the first control of the row, not from the previous one, so a slow slant
    // cannot merge rows. With a tolerance of 4, tops of 10 and 13 share a row and 15 starts a new
    // one.
    if (row < 0 || c->Top() - rowTop > rowTolerance) {
      ++row;
      rowTop = c->Top();
    }
    rows.emplace_back(row, c);
  }
  // Left to right within a row; the top decides only between equal left edges.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.second->Left() != b.second->Left()) return a.second->Left() < b.second->Left();
    return a.second->Top() < b.second->Top();
  });
  for (const auto& [r, c] : rows) {
    list.push_back(c);
    c->GetReadingOrderList(list, rowTolerance);
  }
}

bool TWinControl::CanFocus() const {
  // A widget that takes no focus is ruled out before the chain of parents is checked.
  if (!Widget() || Widget()->focusPolicy() == Qt::NoFocus) return false;
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return Showing();
}

void TWinControl::SetFocus() {
  TForm* form = GetParentForm(this);
  if (form && form != this) {
    // Goes through the form, which keeps track of the active control, instead of focusing the
    // widget directly.
    form->SetActiveControl(this);
    return;
  }
  if (Widget()) Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
  TForm* form = GetParentForm(this);
  // Asks the form's record and not Qt, so the answer can be true while another window has the
  // keyboard.
  if (form && form != this) return form->ActiveControl() == this;
  return Widget() && Widget()->hasFocus();
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::ApplyBounds() { TControl::ApplyBounds(); }

void TWinControl::Realign() {
  // Placing a child can lead back here through its resize handling; the flag ends that loop.
  if (aligning_) return;
  aligning_ = true;
  // Each aligned control cuts its strip from this rectangle, in the order top, bottom, left,
  // right, and the client gets the rest. In 400 by 300, a top of 30, a bottom of 20 and a left of
  // 100 leave the client 300 by 250 at (100, 30).
  TRect r = AlignRect();
  auto collect = [&](TAlign a) {
    std::vector<TControl*> v;
    for (TControl* c : controls_)
      if (c->Align() == a && c->Visible()) v.push_back(c);
    return v;
  };
  auto place = [](TControl* c, int l, int t, int w, int h) { ControlAccess::SetBoundsRaw(c, l, t, std::max(0, w), std::max(0, h)); };
  auto tops = collect(TAlign::alTop);
  // The present positions decide the stacking, so moving a control past its neighbor swaps them;
  // equal tops keep the list order.
  std::stable_sort(tops.begin(), tops.end(), [](TControl* a, TControl* b) { return a->Top() < b->Top(); });
  // The height is read again after placing, so a control that settled on another height still
  // moves the next one correctly.
  for (TControl* c : tops) { place(c, r.Left, r.Top, r.Width(), c->Height()); r.Top += c->Height(); }
  auto bottoms = collect(TAlign::alBottom);
  // Sorted downward, so that the lowest control stays at the bottom edge.
  std::stable_sort(bottoms.begin(), bottoms.end(), [](TControl* a, TControl* b) { return a->Top() > b->Top(); });
  for (TControl* c : bottoms) { place(c, r.Left, r.Bottom - c->Height(), r.Width(), c->Height()); r.Bottom -= c->Height(); }
  auto lefts = collect(TAlign::alLeft);
  std::stable_sort(lefts.begin(), lefts.end(), [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
  for (TControl* c : lefts) { place(c, r.Left, r.Top, c->Width(), r.Height()); r.Left += c->Width(); }
  auto rights = collect(TAlign::alRight);
  std::stable_sort(rights.begin(), rights.end(), [](TControl* a, TControl* b) { return a->Left() > b->Left(); });
  for (TControl* c : rights) { place(c, r.Right - c->Width(), r.Top, c->Width(), r.Height()); r.Right -= c->Width(); }
  // Several client-aligned controls get the same rectangle and lie on top of each other.
  for (TControl* c : collect(TAlign::alClient)) place(c, r.Left, r.Top, r.Width(), r.Height());
  aligning_ = false;
}

void TWinControl::ScaleBy(int m, int d) {
  ChangeScale(m, d);
  // Works on a copy, since resize handlers may move controls to another parent and so change the
  // list during the loop.
  for (TControl* c : std::vector<TControl*>(controls_)) c->ScaleBy(m, d);
}

void TWinControl::ScaleFromDesign(int m, int d) {
  // The parent comes first, because children using its font read its design record.
  TControl::ScaleFromDesign(m, d);
  for (TControl* c : std::vector<TControl*>(controls_)) c->ScaleFromDesign(m, d);
}

TForm* GetParentForm(const TControl* control) {
  const TControl* c = control;
  while (c && c->Parent()) c = c->Parent();
  // The topmost control may be no form, as with a control not yet placed on one; the result is
  // then null, and so it is for a null argument.
  return const_cast<TForm*>(dynamic_cast<const TForm*>(c));
}
