// Tool bars and their buttons: Qt tool buttons placed left to right.
#include <QFontMetrics>
#include <QToolButton>

#include <algorithm>

#include "QtBridge.h"
#include "ui/ActnList.h"
#include "ui/ComCtrls.h"
#include "ui/ImgList.h"
#include "ui/Menus.h"

using namespace ui::detail;

template <>
struct rtl::EnumNames<TToolButtonStyle> {
  // The list is built on the first call and lives until the program ends, so the returned
  // reference stays valid.
  static const std::vector<std::string>& Names() {
    static const std::vector<std::string> n{"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"};
    return n;
  }
};

namespace {
// In pixels. ArrangeButtons gives this width to tbsSeparator and tbsDivider alike, in place of
// buttonWidth_.
constexpr int kSeparatorWidth = 8;
// The cast is unchecked and relies on the constructor having attached a Host<QToolButton>.
QToolButton* ButtonOf(const TToolButton* b) { return static_cast<QToolButton*>(b->Widget()); }
}  // namespace

// ---------------------------------------------------------------------------
// TToolButton

const TClassInfo& TToolButton::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TToolButton>("TToolButton", &TGraphicControl::StaticClass(), "ComCtrls")
          .prop("Caption", &TToolButton::Caption, &TToolButton::SetCaption)
          .prop("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu)
          .prop("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex)
          .prop("Style", &TToolButton::Style, &TToolButton::SetStyle);
  return info;
}

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
  auto* w = new Host<QToolButton>(this);
  w->setFocusPolicy(Qt::NoFocus);
  w->setAutoRaise(true);
  // With w as the context object, Qt drops the connection when the widget is destroyed, so the
  // lambda cannot run after that.
  QObject::connect(w, &QToolButton::clicked, w, [this] { ui::Guarded(this, [this] { Click(); }); });
  AttachWidget(w);
  SetBounds(0, 0, 23, 22);
}

// The old parent has to be read before the base call replaces it. The old bar then closes the gap,
// the look is rebuilt because images and the caption setting come from the new bar, and the new
// bar lays out last. A null parent, or one that is not a tool bar, skips the layout step.
void TToolButton::SetParent(TWinControl* parent) {
  TWinControl* old = Parent();
  TGraphicControl::SetParent(parent);
  if (auto* bar = dynamic_cast<TToolBar*>(old)) bar->ArrangeButtons();
  ApplyLook();
  if (auto* bar = dynamic_cast<TToolBar*>(parent)) bar->ArrangeButtons();
}

void TToolButton::SetStyle(TToolButtonStyle style) {
  style_ = style;
  ButtonOf(this)->setCheckable(style == TToolButtonStyle::tbsCheck);
  ApplyLook();
  // The style decides the width, so changing a button to a separator shifts everything to its
  // right.
  if (auto* bar = dynamic_cast<TToolBar*>(Parent())) bar->ArrangeButtons();
}

// No new layout is needed here, since ArrangeButtons does not take the image index into account.
void TToolButton::SetImageIndex(int index) {
  imageIndex_ = index;
  ApplyLook();
}

bool TToolButton::Down() const { return ButtonOf(this)->isChecked(); }

// Ignored for any style but tbsCheck, as the other styles are not checkable in Qt.
void TToolButton::SetDown(bool v) {
  if (style_ == TToolButtonStyle::tbsCheck) ButtonOf(this)->setChecked(v);
}

void TToolButton::SetDropdownMenu(TPopupMenu* menu) { dropdownMenu_ = menu; }

// The argument is unused: ApplyLook reads Caption() itself and blanks the text for separators. The
// bar is laid out again because a longer caption may need a wider button.
void TToolButton::ApplyText(const std::string&) {
  ApplyLook();
  if (auto* bar = dynamic_cast<TToolBar*>(Parent())) bar->ArrangeButtons();
}

void TToolButton::ApplyLook() {
  QToolButton* w = ButtonOf(this);
  bool separator = style_ == TToolButtonStyle::tbsSeparator || style_ == TToolButtonStyle::tbsDivider;
  auto* bar = dynamic_cast<TToolBar*>(Parent());
  TImageList* images = bar ? bar->Images() : nullptr;
  // The reference may bind to a temporary pixmap, whose life is then extended to the end of this
  // method. Separators and buttons without an image list get a null pixmap.
  const QPixmap& pm = images && !separator ? images->Pixmap(imageIndex_) : QPixmap();
  w->setIcon(pm.isNull() ? QIcon() : QIcon(pm));
  if (images) w->setIconSize(QSize(images->Width(), images->Height()));
  bool captions = !bar || bar->ShowCaptions() || pm.isNull();
  w->setText(separator ? QString() : ToQ(Caption()));
  // Without a pixmap the text is shown even when the bar hides captions, so the button does not
  // end up blank. With one, ShowCaptions picks between text under the icon and the icon alone.
  w->setToolButtonStyle(pm.isNull() ? Qt::ToolButtonTextOnly
                                    : captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  w->setEnabled(Enabled() && !separator);
}

// An OnClick handler takes precedence over the menu: with both set, the base Click runs and no
// menu opens. What counts is that a menu is assigned; the tbsDropDown style is not consulted.
void TToolButton::Click() {
  if (style_ == TToolButtonStyle::tbsSeparator || style_ == TToolButtonStyle::tbsDivider) return;
  if (dropdownMenu_ && !OnClick) {
    // The point is the button's lower left corner, so the menu opens just beneath it.
    TPoint p = ClientToScreen({0, Height()});
    dropdownMenu_->PopupComponent = this;
    dropdownMenu_->Popup(p.X, p.Y);
    return;
  }
  TGraphicControl::Click();
}

// The image index is written directly rather than through SetImageIndex, so the look is rebuilt
// once, at the end. When there is no action, the last index stays. Calling setChecked does not
// emit clicked, so following the action's state does not trigger Click.
void TToolButton::ActionChanged() {
  TGraphicControl::ActionChanged();
  if (TAction* a = Action()) {
    imageIndex_ = a->ImageIndex();
    if (style_ == TToolButtonStyle::tbsCheck) ButtonOf(this)->setChecked(a->Checked());
  }
  ApplyLook();
}

// ---------------------------------------------------------------------------
// TToolBar

const TClassInfo& TToolBar::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TToolBar>("TToolBar", &TWinControl::StaticClass(), "ComCtrls")
          .prop("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight)
          .prop("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth)
          .field("Flat", &TToolBar::Flat)
          .prop("Images", &TToolBar::Images, &TToolBar::SetImages)
          .prop("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions);
  return info;
}

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<QWidget>(this);
  w->setAutoFillBackground(true);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
  SetTabStop(false);
  SetBounds(0, 0, 150, 29);
}

// Other controls may sit on the bar too; each cast adds 1 for a tool button and 0 for anything
// else.
int TToolBar::ButtonCount() const {
  int n = 0;
  for (int i = 0; i < ControlCount(); ++i) n += dynamic_cast<TToolButton*>(Controls(i)) != nullptr;
  return n;
}

// The index counts tool buttons only. It is lowered only when the cast succeeds, so with children
// button, edit, button, index 1 becomes 0 at the first button, skips the edit and returns the
// second button. An index out of range gives nullptr.
TToolButton* TToolBar::Buttons(int index) const {
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && index-- == 0) return b;
  return nullptr;
}

void TToolBar::SetButtonWidth(int v) {
  buttonWidth_ = v;
  ArrangeButtons();
}

void TToolBar::SetButtonHeight(int v) {
  buttonHeight_ = v;
  ArrangeButtons();
}

void TToolBar::SetShowCaptions(bool v) {
  showCaptions_ = v;
  for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->ApplyLook();
  ArrangeButtons();
}

// With a null list the buttons fall back to text, and ArrangeButtons then measures captions even
// if ShowCaptions is off.
void TToolBar::SetImages(TImageList* images) {
  images_ = images;
  for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->ApplyLook();
  ArrangeButtons();
}

// Lays the buttons in a single row at the top, in child order and without wrapping. Hidden buttons
// take no room. With buttonWidth_ 23 and no captions, a button, a separator and a button start at
// 0, 23 and 31.
void TToolBar::ArrangeButtons() {
  int x = 0;
  for (int i = 0; i < ButtonCount(); ++i) {
    TToolButton* b = Buttons(i);
    if (!b->Visible()) continue;
    bool separator = b->Style() == TToolButtonStyle::tbsSeparator || b->Style() == TToolButtonStyle::tbsDivider;
    int width = buttonWidth_;
    if (separator) {
      width = kSeparatorWidth;
    } else if (!b->Caption().empty() && (showCaptions_ || !images_)) {
      QFontMetrics fm(b->Widget()->font());
      // The 12 extra pixels leave room around the text: a caption 40 wide gives 52, while one 8
      // wide gives 20 and so keeps a buttonWidth_ of 23.
      width = std::max(width, fm.horizontalAdvance(StripAccel(b->Caption())) + 12);
    }
    b->SetBounds(x, 0, width, buttonHeight_);
    x += width;
  }
}
