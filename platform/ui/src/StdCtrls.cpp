/*
 * Gives Qt widgets the interface of the program's visual controls, from labels and buttons to
 * edits, memos, radio groups, splitters and status bars. Constructors attach the Qt widget before
 * they set bounds or colours, because the setters reach it through Widget(). User actions arrive
 * as Qt signals and run through ui::Guarded into Click or the OnChange handlers. Much of the state
 * is read back from the widget, but an edit in status line mode can hold a newer text than its
 * widget, so code that needs the widget's text must hand it over first.
 */
#include "ui/StdCtrls.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <limits>

#include "QtBridge.h"
#include "print/Bitmap.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "ui/Forms.h"

using namespace ui::detail;

namespace {


// A panel paints its caption inside its bevel.
class PanelWidget : public QFrame {
 public:
  // Set by TPanel with the accelerator marks already taken out. Both fields are plain, so whoever
  // changes one has to call update() too.
  QString caption;
  Qt::Alignment alignment = Qt::AlignCenter;

 protected:
  void paintEvent(QPaintEvent* e) override {
    // The frame comes first, so that the caption lies over it; contentsRect then keeps the caption
    // inside the bevel, with 2 pixels more on either side.
    QFrame::paintEvent(e);
    if (caption.isEmpty()) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect().adjusted(2, 0, -2, 0), static_cast<int>(alignment | Qt::AlignVCenter), caption);
  }
};

// A radio button that a click checks but never unchecks.
class RadioWidget : public QRadioButton {
 protected:
  // TRadioButton turns auto-exclusion off, and Qt would then let a second click on a checked
  // button clear it.
  void nextCheckState() override {
    if (!isChecked()) setChecked(true);
  }
};

// The bar of a splitter: dragging it moves it.
class SplitterWidget : public QWidget {
 public:
  // Called once, at the release, with the whole distance in pixels: a press at x 200 and a release
  // at 230 pass 30.
  std::function<void(int)> moved;
  bool vertical = true;

 protected:
  // Global coordinates make the distance independent of where the bar itself stands.
  void mousePressEvent(QMouseEvent* e) override { start_ = e->globalPosition().toPoint(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QPoint d = e->globalPosition().toPoint() - start_;
    if (moved) moved(vertical ? d.x() : d.y());
  }

 private:
  QPoint start_;
};

QLabel* LabelOf(const TControl* c) { return static_cast<QLabel*>(c->Widget()); }

// Text of the system (CR LF line ends) to Qt's (LF) and back.
QString ToQLines(const std::string& text) {
  QString q = ToQ(text);
  // The pairs go first; replacing single CRs before them would turn each CR LF into two line ends.
  // "a\r\nb\rc" becomes "a\nb\nc".
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QChar('\r'), QChar('\n'));
  return q;
}

std::string FromQLines(const QString& text) {
  QString q = text;
  // QTextCursor gives U+2029 between the paragraphs of a selection. It has to become LF before the
  // next step, which widens each LF to CR LF.
  q.replace(QChar(0x2029), QChar('\n'));
  q.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQ(q);
}

}  // namespace

// ---------------------------------------------------------------------------
// TLabel

const TClassInfo& TLabel::StaticClass() { return rtl::PlainClassInfo<TLabel>("TLabel", TGraphicControl::StaticClass(), "StdCtrls"); }

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  auto* w = new Host<QLabel>(this);
  // Otherwise QLabel would guess the format, and a text holding tags could be shown as markup.
  w->setTextFormat(Qt::PlainText);
  w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  w->setContentsMargins(0, 0, 0, 0);
  w->setIndent(0);
  AttachWidget(w);
  SetBounds(0, 0, 32, 13);
}

void TLabel::ApplyText(const std::string& text) {
  // QLabel shows its text as it stands, so the accelerator marks are removed here unless
  // ShowAccelChar is off. The new text then has to be measured again.
  LabelOf(this)->setText(ShowAccelChar ? StripAccel(text) : ToQ(text));
  AdjustSize();
}

void TLabel::ApplyFont() {
  TControl::ApplyFont();
  AdjustSize();
}

void TLabel::ApplyColor() {
  // With no background of its own the label lets its parent show through; the colour is applied
  // once SetTransparent(false) comes back here.
  if (transparent_) {
    Widget()->setAutoFillBackground(false);
    return;
  }
  TControl::ApplyColor();
}

void TLabel::ScaleFromDesign(int m, int d) {
  TGraphicControl::ScaleFromDesign(m, d);
  // An auto-sized label takes its size from its text, so the scaled bounds are replaced by
  // measured ones.
  AdjustSize();
}

void TLabel::SetAutoSize(bool v) {
  autoSize_ = v;
  AdjustSize();
}

void TLabel::SetWordWrap(bool v) {
  wordWrap_ = v;
  LabelOf(this)->setWordWrap(v);
  AdjustSize();
}

void TLabel::SetAlignment(TAlignment a) {
  alignment_ = a;
  Qt::Alignment h = a == TAlignment::taCenter ? Qt::AlignHCenter : a == TAlignment::taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
  LabelOf(this)->setAlignment(h | Qt::AlignTop);
}

void TLabel::SetTransparent(bool v) {
  transparent_ = v;
  ApplyColor();
}

// Does nothing before the widget exists or with autoSize_ off. Setters of text, font and wrapping
// end here, so the bounds follow each of them.
void TLabel::AdjustSize() {
  if (!autoSize_ || !Widget()) return;
  QFontMetrics fm(Widget()->font());
  QString t = LabelOf(this)->text();
  if (wordWrap_) {
    // Wrapping keeps the width and lets only the height grow; 100000 is simply more height than a
    // text needs. An empty text still gets the height of one line.
    QRect r = fm.boundingRect(QRect(0, 0, std::max(1, Width()), 100000), Qt::TextWordWrap, t);
    SetBounds(Left(), Top(), Width(), std::max(fm.height(), r.height()));
  } else {
    // Without wrapping the widest line gives the width, and the height is one line more than there
    // are line ends: "ab\ncd" has one LF and gets two line heights.
    SetBounds(Left(), Top(), TextWidth(), fm.height() * static_cast<int>(t.count(QChar('\n')) + 1));
  }
}

int TLabel::TextWidth() const {
  // Measures line by line, since a line end starts again at the left; an empty text gives 0.
  QFontMetrics fm(Widget()->font());
  int w = 0;
  for (const QString& line : LabelOf(this)->text().split(QChar('\n'))) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

// ---------------------------------------------------------------------------
// TPanel, TGroupBox, TRadioGroup

const TClassInfo& TPanel::StaticClass() { return rtl::PlainClassInfo<TPanel>("TPanel", TWinControl::StaticClass(), "ExtCtrls"); }

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<PanelWidget>(this);
  w->setFrameStyle(QFrame::Panel | QFrame::Raised);
  w->setLineWidth(1);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
  SetTabStop(false);
  SetBounds(0, 0, 185, 41);
}

void TPanel::ApplyText(const std::string& text) {
  static_cast<PanelWidget*>(Widget())->caption = StripAccel(text);
  Widget()->update();
}

void TPanel::ApplyColor() { TControl::ApplyColor(); }

void TPanel::SetBevelOuter(TBevelCut b) {
  bevelOuter_ = b;
  auto* w = static_cast<QFrame*>(Widget());
  if (b == TBevelCut::bvNone) w->setFrameStyle(QFrame::NoFrame);
  else w->setFrameStyle(QFrame::Panel | (b == TBevelCut::bvRaised ? QFrame::Raised : QFrame::Sunken));
  // AlignRect depends on the bevel, so aligned children have to be placed again when it changes.
  Realign();
}

void TPanel::SetAlignment(TAlignment a) {
  alignment_ = a;
  // Holds just the horizontal part; the paint code adds the vertical centring.
  static_cast<PanelWidget*>(Widget())->alignment =
      a == TAlignment::taCenter ? Qt::AlignHCenter : a == TAlignment::taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
  Widget()->update();
}

TRect TPanel::AlignRect() const {
  // The 1 matches the line width set in the constructor. A raised panel of 185 by 41 gives {1, 1,
  // 184, 40}: the last two are edges, not sizes.
  int b = bevelOuter_ == TBevelCut::bvNone ? 0 : 1;
  return {b, b, Width() - b, Height() - b};
}

const TClassInfo& TGroupBox::StaticClass() { return rtl::PlainClassInfo<TGroupBox>("TGroupBox", TWinControl::StaticClass(), "StdCtrls"); }

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<QGroupBox>(this);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
  SetTabStop(false);
  SetBounds(0, 0, 185, 105);
}

void TGroupBox::ApplyText(const std::string& text) { static_cast<QGroupBox*>(Widget())->setTitle(ToQ(text)); }

TRect TGroupBox::AlignRect() const {
  // Leaves the title's line and 2 pixels free at the top. With a font 13 high, a box of 185 by 105
  // gives {2, 15, 183, 103}.
  int top = QFontMetrics(Widget()->font()).height() + 2;
  return {2, top, Width() - 2, Height() - 2};
}

const TClassInfo& TRadioGroup::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TRadioGroup>("TRadioGroup", &TGroupBox::StaticClass(), "ExtCtrls")
                                     .prop("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex);
  return info;
}

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) {}

void TRadioGroup::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  Rebuild();
}

void TRadioGroup::AddItem(const std::string& caption) {
  items_.push_back(caption);
  Rebuild();
}

// Replaces all the buttons at each change of the items, so pointers from Buttons() do not survive
// SetItems or AddItem.
void TRadioGroup::Rebuild() {
  for (TRadioButton* b : buttons_) delete b;
  buttons_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    auto* b = new TRadioButton(this);
    b->SetParent(this);
    b->SetCaption(items_[i]);
    // Checked before OnClick is set, so that restoring the selection does not count as a click of
    // the user.
    b->SetChecked(static_cast<int>(i) == itemIndex_);
    // The handler keeps the button's index, which stays right because each rebuild makes new
    // buttons with new handlers. A button turned on records its index first, so a handler run by
    // the group's Click reads the new ItemIndex.
    b->OnClick = [this, i](TObject*) {
      if (!buttons_[i]->Checked()) return;
      itemIndex_ = static_cast<int>(i);
      Click();
    };
    buttons_.push_back(b);
  }
  // With index 4 and only 3 items left no button was checked above, and the index says so with -1.
  if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
  ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
  // Resizing, changing the parent and setting the columns all lead here, also while there are no
  // buttons; perCol would then be 0 and the divisions below would fail.
  if (buttons_.empty() || !Widget()) return;
  int count = static_cast<int>(buttons_.size());
  // Rounds up and fills column by column: 5 buttons in 2 columns give (5 + 1) / 2 = 3 rows, with 0
  // to 2 in the first column and 3 and 4 in the second.
  int perCol = (count + columns_ - 1) / columns_;
  int buttonWidth = (Width() - 10) / columns_;
  int th = QFontMetrics(Widget()->font()).height();
  // With height 105 and a font 13 high, 87 pixels are free; three rows get 29 each and start at
  // 14, 43 and 72. Pixels left over by the division are halved, one half going above the first
  // row.
  int free = Height() - th - 5;
  int buttonHeight = free / perCol;
  int topMargin = th + 1 + (free % perCol) / 2;
  for (int i = 0; i < count; ++i)
    buttons_[i]->SetBounds((i / perCol) * buttonWidth + 8, (i % perCol) * buttonHeight + topMargin, buttonWidth, buttonHeight);
}

void TRadioGroup::SetItemIndex(int index) {
  // An index outside the items clears the selection and raises no error.
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  itemIndex_ = index;
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
    // Checking a button runs its OnClick, which would report a click of the group. The handler is
    // lifted for the change and put back after it, so setting the index from code stays silent.
    auto saved = buttons_[i]->OnClick;
    buttons_[i]->OnClick = nullptr;
    buttons_[i]->SetChecked(i == index);
    buttons_[i]->OnClick = saved;
  }
}

void TRadioGroup::SetColumns(int columns) {
  // ArrangeButtons divides by the columns, so they may not fall below 1.
  columns_ = std::clamp(columns, 1, 16);
  ArrangeButtons();
}

// at() throws std::out_of_range for an index without a button, a negative one included.
TRadioButton* TRadioGroup::Buttons(int index) const { return buttons_.at(index); }

void TRadioGroup::SetBounds(int left, int top, int width, int height) {
  TGroupBox::SetBounds(left, top, width, height);
  ArrangeButtons();
}

void TRadioGroup::SetParent(TWinControl* parent) {
  TGroupBox::SetParent(parent);
  ArrangeButtons();
}

// ---------------------------------------------------------------------------
// Buttons

const TClassInfo& TButton::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TButton>("TButton", &TWinControl::StaticClass(), "StdCtrls")
                                     .field("ModalResult", &TButton::ModalResult)
                                     .field("Default", &TButton::Default)
                                     .field("Cancel", &TButton::Cancel);
  return info;
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<QPushButton>(this);
  w->setAutoDefault(true);  // Enter clicks the focused button
  // Guarded stands between Qt's signal and the handler code, here as in the other controls.
  QObject::connect(w, &QPushButton::clicked, w, [this] { ui::Guarded(this, [this] { Click(); }); });
  AttachWidget(w);
  SetBounds(0, 0, 75, 25);
}

void TButton::ApplyText(const std::string& text) { static_cast<QPushButton*>(Widget())->setText(ToQ(text)); }

bool TButton::WidgetEvent(QEvent* e) {
  // A press whose focus move showed a modal window (the message of the
  // field left) gets no release: the user let go while that window was
  // shown. The press is the click, so that the button's work is not
  // skipped in silence.
  if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
      PressWentThroughModalWindow(Widget())) {
    ui::Guarded(this, [this] { Click(); });
    // True marks the press as handled, since its click has just been carried out.
    return true;
  }
  return false;
}

void TButton::Click() {
  // The form gets its result before TControl::Click runs, so code called from there can still
  // change it. A result of 0 leaves the form alone.
  if (ModalResult != 0)
    if (TForm* form = GetParentForm(this)) form->SetModalResult(ModalResult);
  TControl::Click();
}

const TClassInfo& TBitBtn::StaticClass() { return rtl::PlainClassInfo<TBitBtn>("TBitBtn", TButton::StaticClass(), "Buttons"); }

// glyph_ is there from the start, so Glyph() can dereference it; an empty bitmap means that no
// glyph was set.
TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), glyph_(std::make_unique<TBitmap>()) {}

// Defined where Bitmap.h is included, as unique_ptr needs the complete TBitmap to delete it.
TBitBtn::~TBitBtn() = default;

const TBitmap& TBitBtn::Glyph() const { return *glyph_; }

void TBitBtn::SetGlyph(const TBitmap& glyph) {
  glyph_->Assign(glyph);
  ApplyGlyph();
}

bool TBitBtn::HasGlyphShown() const { return !static_cast<QPushButton*>(Widget())->icon().isNull(); }

// A bitmap with pixels wins over the standard icon of the kind; kinds without a standard icon show
// none.
void TBitBtn::ApplyGlyph() {
  auto* w = static_cast<QPushButton*>(Widget());
  if (glyph_->Width() > 0 && glyph_->Height() > 0) {
    // The bottom-left pixel's colour is the glyph's transparent colour.
    QImage img = glyph_->Image().convertToFormat(QImage::Format_ARGB32);
    // The mask drops the alpha, so that only red, green and blue are compared. A glyph with a
    // magenta bottom-left pixel loses its magenta everywhere, not just at the edges.
    QRgb key = img.pixel(0, img.height() - 1) & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
      // The cast relies on the conversion to ARGB32 above, which gives each pixel one 32-bit QRgb.
      // Writing 0 makes the pixel fully transparent.
      auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x)
        if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
    }
    w->setIcon(QIcon(QPixmap::fromImage(img)));
    w->setIconSize(img.size());
    return;
  }
  QStyle::StandardPixmap standard;
  switch (kind_) {
    case TBitBtnKind::bkOK: standard = QStyle::SP_DialogOkButton; break;
    case TBitBtnKind::bkCancel: standard = QStyle::SP_DialogCancelButton; break;
    case TBitBtnKind::bkYes: standard = QStyle::SP_DialogYesButton; break;
    case TBitBtnKind::bkNo: standard = QStyle::SP_DialogNoButton; break;
    case TBitBtnKind::bkClose: standard = QStyle::SP_DialogCloseButton; break;
    case TBitBtnKind::bkHelp: standard = QStyle::SP_DialogHelpButton; break;
    // Reached also by kinds that have a caption and a result, such as bkAbort and bkRetry.
    default: w->setIcon(QIcon()); return;
  }
  w->setIcon(w->style()->standardIcon(standard, nullptr, w));
  w->setIconSize(QSize(16, 16));
}

void TBitBtn::SetKind(TBitBtnKind kind) {
  kind_ = kind;
  struct KindInfo { TBitBtnKind kind; const char* caption; int result; bool def, cancel; };
  static const KindInfo kinds[] = {
      {TBitBtnKind::bkOK, "OK", rtl::mrOk, true, false},         {TBitBtnKind::bkCancel, "Cancel", rtl::mrCancel, false, true},
      {TBitBtnKind::bkHelp, "&Help", 0, false, false},           {TBitBtnKind::bkYes, "&Yes", rtl::mrYes, true, false},
      {TBitBtnKind::bkNo, "&No", rtl::mrNo, false, true},        {TBitBtnKind::bkClose, "&Close", 0, false, false},
      {TBitBtnKind::bkAbort, "Abort", rtl::mrAbort, false, true}, {TBitBtnKind::bkRetry, "&Retry", rtl::mrRetry, false, false},
      {TBitBtnKind::bkIgnore, "&Ignore", rtl::mrIgnore, false, false}, {TBitBtnKind::bkAll, "&All", rtl::mrAll, false, false}};
  // A kind not in the table changes neither the caption nor the result nor the two flags.
  for (const auto& k : kinds)
    if (k.kind == kind) {
      SetCaption(k.caption);
      ModalResult = k.result;
      Default = k.def;
      Cancel = k.cancel;
    }
  // The close button has the modal result 0, which does not end a form, so its handler closes the
  // form itself. It takes the place of an OnClick set before.
  if (kind == TBitBtnKind::bkClose)
    OnClick = [this](TObject*) {
      if (TForm* f = GetParentForm(this)) f->Close();
    };
  // Comes after kind_ is set, since the standard icon is chosen by it.
  ApplyGlyph();
}

const TClassInfo& TSpeedButton::StaticClass() {
  return rtl::PlainClassInfo<TSpeedButton>("TSpeedButton", TGraphicControl::StaticClass(), "Buttons");
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
  auto* w = new Host<QToolButton>(this);
  w->setFocusPolicy(Qt::NoFocus);
  w->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QObject::connect(w, &QToolButton::clicked, w, [this, w] {
    // Qt has already switched a checkable button when clicked arrives, so isChecked() is the new
    // state. A click on the button that is down has just raised it; unless AllowAllUp is set it
    // goes down again.
    if (groupIndex_ != 0) {
      if (!w->isChecked() && !AllowAllUp) w->setChecked(true);
      if (w->isChecked()) SetDown(true);
    }
    // Calls TControl::Click and not the class's own Click, which would switch the button a second
    // time.
    ui::Guarded(this, [this] { TControl::Click(); });
  });
  AttachWidget(w);
  SetBounds(0, 0, 23, 22);
}

void TSpeedButton::ApplyText(const std::string& text) { static_cast<QToolButton*>(Widget())->setText(ToQ(text)); }

void TSpeedButton::SetGroupIndex(int index) {
  groupIndex_ = index;
  // Group 0 makes a plain push button that cannot stay down.
  static_cast<QToolButton*>(Widget())->setCheckable(index != 0);
}

bool TSpeedButton::Down() const { return static_cast<QToolButton*>(Widget())->isChecked(); }

void TSpeedButton::SetDown(bool down) {
  auto* w = static_cast<QToolButton*>(Widget());
  // Outside a group there is no down state to set.
  if (groupIndex_ == 0) return;
  w->setChecked(down);
  // Only pressing a button affects the others: those of the same group on the same parent come up.
  // Their widgets are set directly, and setChecked sends no clicked signal, so none of them
  // reports a click.
  if (!down || !Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i)); other && other != this && other->groupIndex_ == groupIndex_)
      static_cast<QToolButton*>(other->Widget())->setChecked(false);
}

void TSpeedButton::Click() {
  // A click made from code moves the state as the user's click would: with AllowAllUp it switches,
  // otherwise the button ends down.
  if (groupIndex_ != 0) SetDown(AllowAllUp ? !Down() : true);
  TControl::Click();
}

// ---------------------------------------------------------------------------
// Edits

const TClassInfo& TEdit::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TEdit>("TEdit", &TWinControl::StaticClass(), "StdCtrls")
                                     .prop("Text", &TEdit::Text, &TEdit::SetText)
                                     .prop("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly)
                                     .prop("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength);
  return info;
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<QLineEdit>(this);
  w->setMaxLength(32767);
  // textEdited comes from the user's typing alone, while textChanged also follows setText; a text
  // set by the program can thus call OnChange but does not set Modified.
  QObject::connect(w, &QLineEdit::textEdited, w, [this] { Modified = true; });
  QObject::connect(w, &QLineEdit::textChanged, w, [this] {
    if (OnChange) ui::Guarded(this, [this] { OnChange(this); });
  });
  AttachWidget(w);
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
}

TEdit::~TEdit() = default;

// What a status line keeps: whether it draws the text itself (the program's
// line, until the user works in the box), whether the edit widget still
// lacks the text set last, the text's layout, made when it is first drawn
// after a change, when it was drawn last and the repaint asked within the
// frame since.
struct TEdit::TStatusLine {
  using Clock = std::chrono::steady_clock;
  // A frame of a display drawing 60 pictures a second.
  static constexpr Clock::duration kFrame = std::chrono::microseconds(16667);
  bool drawn = true;
  // While true, text_ holds the valid text and the widget an older one. TakeStatusText ends this
  // state.
  bool pending = false;
  // Cleared when the text or the way of drawing changes; the next paint then makes the layout
  // again.
  bool laidOut = false;
  QTextLayout layout;
  Clock::time_point painted;
  QTimer due;
};

void TEdit::SetStatusLine(bool on) {
  if (on == StatusLine()) return;
  if (on) {
    statusLine_ = std::make_unique<TStatusLine>();
    QTextOption option = statusLine_->layout.textOption();
    // Spaces at the end count in the width, so that a long text scrolls far enough to include
    // them.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(Qt::LeftToRight);
    statusLine_->layout.setTextOption(option);
    statusLine_->layout.setCacheEnabled(true);
    // Single shot: one start stands for all the changes that arrive before it fires.
    statusLine_->due.setSingleShot(true);
    statusLine_->due.setTimerType(Qt::PreciseTimer);
    QObject::connect(&statusLine_->due, &QTimer::timeout, Widget(), [this] { Widget()->repaint(); });
  } else {
    // The widget must have the text before the state goes, because GetText reads the widget from
    // then on.
    TakeStatusText();
    statusLine_.reset();
  }
  // Also runs with the state already gone, when it only resets the widget's attribute and asks for
  // a paint.
  DrawStatusLine(on);
}

void TEdit::DrawStatusLine(bool drawn) {
  if (statusLine_) {
    statusLine_->drawn = drawn;
    statusLine_->laidOut = false;
  }
  // The status line paints its whole rectangle: what lies behind it is not
  // painted first.
  Widget()->setAttribute(Qt::WA_OpaquePaintEvent, drawn);
  Widget()->update();
}

void TEdit::Repaint() {
  if (statusLine_ && statusLine_->drawn) RedrawStatusLine(true);
  else TWinControl::Repaint();
}

// Limits drawing to one paint a frame; needs statusLine_ to be set. Texts that come faster than
// that are not queued: the paint shows the one set last.
void TEdit::RedrawStatusLine(bool now) {
  TStatusLine& line = *statusLine_;
  const TStatusLine::Clock::duration since = TStatusLine::Clock::now() - line.painted;
  if (since < TStatusLine::kFrame) {
    // Painted 5 ms ago, the line has 11.667 ms to wait, rounded up to 12 so that the timer does
    // not fire within the frame. A timer already running keeps its time; restarting it at each
    // change could put the paint off without end.
    if (!line.due.isActive()) line.due.start(std::chrono::ceil<std::chrono::milliseconds>(TStatusLine::kFrame - since));
    return;
  }
  // The paint asked for below covers what the timer was waiting to show.
  line.due.stop();
  if (now) Widget()->repaint();
  else Widget()->update();
}

void TEdit::TakeStatusText() const {
  if (!statusLine_ || !statusLine_->pending) return;
  // Cleared before setText, whose change signal can run a handler that reads the text; GetText
  // then takes it from the widget.
  statusLine_->pending = false;
  auto* w = static_cast<QLineEdit*>(Widget());
  QString q = ToQ(text_);
  // An equal text is not set again, as setText would drop the selection and move the cursor to the
  // end.
  if (w->text() != q) w->setText(q);
}

std::string TEdit::GetText() const {
  // Reading does not hand the text over, so asking for it costs the widget nothing.
  if (statusLine_ && statusLine_->pending) return text_;
  return FromQ(static_cast<QLineEdit*>(Widget())->text());
}

void TEdit::ApplyText(const std::string& text) {
  auto* w = static_cast<QLineEdit*>(Widget());
  // A status line takes its text as it is set and lays it out when it
  // draws it; the edit widget gets it when the user works in the box. A
  // text the widget would cut, or that a handler wants to see change, goes
  // to the widget at once.
  if (statusLine_ && !OnChange && int(text.size()) <= (maxLength_ > 0 ? maxLength_ : 32767)) {
    statusLine_->pending = true;
    // A line already drawn waits for its turn within the frame; one left to the edit widget goes
    // back to drawing itself, which also drops the old layout.
    if (statusLine_->drawn) {
      statusLine_->laidOut = false;
      RedrawStatusLine(false);
    } else {
      DrawStatusLine(true);
    }
    return;
  }
  // Ends the pending state, or GetText would go on answering from text_ while the widget holds the
  // text.
  TakeStatusText();
  QString q = ToQ(text);
  if (w->text() != q) w->setText(q);
}

bool TEdit::WidgetEvent(QEvent* e) {
  if (!statusLine_) return false;
  switch (e->type()) {
    case QEvent::Paint:
      // True means that the paint is done; false leaves it to the edit widget.
      return statusLine_->drawn && PaintStatusLine();
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
      // The user works in the box: it is the edit, holding the text.
      TakeStatusText();
      // Runs before the widget sees the event, so the key or click already works on the current
      // text. Gaining the focus is not in the list: the line stays drawn and shows the focus in
      // its outline.
      if (statusLine_->drawn) DrawStatusLine(false);
      return false;
    default:
      return false;
  }
}

// The status line as the edit shows the same text: its background, the
// style's outline (of the focus when it has it) and inner shadow on square
// corners, the text in the widget's font at the place the edit puts it
// (the end in view when the text is wider than the box), no cursor.
bool TEdit::PaintStatusLine() {
  auto* w = static_cast<QLineEdit*>(Widget());
  // Another echo mode, as for a password, is left to the widget, which hides the characters.
  if (w->echoMode() != QLineEdit::Normal) return false;
  TStatusLine& line = *statusLine_;
  line.painted = TStatusLine::Clock::now();
  const QPalette& pal = w->palette();
  QPainter p(w);
  const QRect r = w->rect();
  p.fillRect(r, pal.base());
  QStyleOptionFrame frame;
  frame.initFrom(w);
  frame.rect = r;
  frame.lineWidth = w->hasFrame() ? w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, w) : 0;
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Sunken;
  if (w->hasFrame()) {
    // Colours laid over what lies beneath them, worked out here: each line
    // is filled, none stroked or blended.
    const auto over = [](const QColor& top, int alpha, const QColor& under) {
      // Rounds to the nearest value, the 127 carrying the sign of the difference because integer
      // division cuts towards zero. Black over 255 with alpha 18 gives (-4590 - 127) / 255 = -18,
      // hence 237.
      const auto mix = [alpha](int t, int u) { return u + ((t - u) * alpha + (t > u ? 127 : -127)) / 255; };
      return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()), mix(top.blue(), under.blue()));
    };
    QColor outline = pal.window().color().darker(140);
    QColor inside = pal.base().color();
    if (w->hasFocus()) {
      outline = pal.highlight().color().darker(125);
      if (outline.value() > 160) outline.setHsl(outline.hue(), outline.saturation(), 160);
      // The focus colour laid thinly over the background forms a ring one pixel inside the
      // outline. The shadow further down is mixed over this same colour.
      inside = over(outline, 40, inside);
      p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, 1), inside);
      p.fillRect(QRect(r.left() + 1, r.bottom() - 1, r.width() - 2, 1), inside);
      p.fillRect(QRect(r.left() + 1, r.top() + 1, 1, r.height() - 2), inside);
      p.fillRect(QRect(r.right() - 1, r.top() + 1, 1, r.height() - 2), inside);
    }
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), outline);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), outline);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), outline);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), outline);
    // Starts 2 pixels in and ends 2 before the right edge, which leaves the outline and the sides
    // of the ring untouched.
    p.fillRect(QRect(r.left() + 2, r.top() + 1, r.width() - 4, 1), over(Qt::black, 18, inside));
  }
  const QRect contents = w->style()->subElementRect(QStyle::SE_LineEditContents, &frame, w) - w->textMargins();
  const QFontMetrics fm(w->font());
  constexpr int kHorizontalMargin = 2;  // as the edit keeps them
  // Spare height that is odd puts the extra pixel above the text: 17 high with a font of 14 gives
  // (3 + 1) / 2 = 2 above and 1 below.
  const QRect text(contents.x() + kHorizontalMargin, contents.y() + (contents.height() - fm.height() + 1) / 2,
                   contents.width() - 2 * kHorizontalMargin, fm.height());
  if (!line.laidOut) {
    // The characters the edit shows as blanks.
    QString shown = line.pending ? ToQ(text_) : w->text();
    // Each such character is replaced by one blank, so the length stays; tabs are left for the
    // layout.
    for (QChar& c : shown)
      if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
    line.layout.setText(shown);
    line.layout.setFont(w->font());
    line.layout.beginLayout();
    QTextLine l = line.layout.createLine();
    // A width no text reaches keeps everything on one line; the division holds it within the range
    // of Qt's fixed-point measures.
    if (l.isValid()) l.setLineWidth(std::numeric_limits<int>::max() / 256);
    line.layout.endLayout();
    line.laidOut = true;
  }
  // A text 140 wide counts as 141; in a box with room for 113 it is moved 28 to the left, which
  // brings its end into view. A text that fits is not moved.
  const int used = qRound(line.layout.lineCount() ? line.layout.lineAt(0).naturalTextWidth() : 0.0) + 1;
  const int scrolled = used <= text.width() ? 0 : used - text.width();
  const qreal ascent = line.layout.lineCount() ? line.layout.lineAt(0).ascent() : fm.ascent();
  p.setClipRect(contents);
  p.setPen(pal.text().color());
  // Puts the line's baseline where the widget's font has it. If another font in the text raises
  // the ascent from 11 to 14, the layout is drawn 3 pixels higher and the baseline stays.
  line.layout.draw(&p, QPointF(text.x() - scrolled, text.y() + fm.ascent() - ascent));
  return true;
}

void TEdit::ApplyColor() {
  QPalette pal = Widget()->palette();
  // The field of an edit is painted in the Base colour of the palette, not in the Window colour.
  pal.setColor(QPalette::Base, ToQColor(Color()));
  Widget()->setPalette(pal);
}

void TEdit::SetReadOnly(bool v) {
  readOnly_ = v;
  static_cast<QLineEdit*>(Widget())->setReadOnly(v);
}

void TEdit::SetMaxLength(int v) {
  // A waiting text was measured against the old limit. Once it is in the widget, setMaxLength can
  // cut it to the new one.
  TakeStatusText();
  maxLength_ = v;
  // Zero or less means no limit of the program's own, which is the same 32767 the constructor
  // sets.
  static_cast<QLineEdit*>(Widget())->setMaxLength(v > 0 ? v : 32767);
}

void TEdit::SetBorderStyle(TBorderStyle b) {
  borderStyle_ = b;
  static_cast<QLineEdit*>(Widget())->setFrame(b != TBorderStyle::bsNone);
}

void TEdit::SetPasswordChar(char c) {
  passwordChar_ = c;
  // Only whether the character is zero matters to the widget; which character it is goes no
  // further than passwordChar_.
  static_cast<QLineEdit*>(Widget())->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

// For callers that only read: the widget gets the waiting text, but the line goes on drawing
// itself.
QLineEdit* TEdit::LineEdit() const {
  TakeStatusText();
  return static_cast<QLineEdit*>(Widget());
}

// For callers that change the cursor or the selection. The drawn line shows neither, so the box
// goes back to the edit widget.
QLineEdit* TEdit::EditedLineEdit() {
  QLineEdit* w = LineEdit();
  if (statusLine_ && statusLine_->drawn) DrawStatusLine(false);
  return w;
}

int TEdit::SelStart() const {
  QLineEdit* w = LineEdit();
  // Without a selection selectionStart() is -1, so the cursor's place is the answer.
  return w->hasSelectedText() ? w->selectionStart() : w->cursorPosition();
}

void TEdit::SetSelStart(int pos) { EditedLineEdit()->setCursorPosition(pos); }

int TEdit::SelLength() const { return LineEdit()->selectionLength(); }

void TEdit::SetSelLength(int len) {
  const int start = SelStart();
  EditedLineEdit()->setSelection(start, len);
}

std::string TEdit::SelText() const { return FromQ(LineEdit()->selectedText()); }

void TEdit::SelectAll() { EditedLineEdit()->selectAll(); }

const TClassInfo& TKEdit::StaticClass() { return rtl::PlainClassInfo<TKEdit>("TKEdit", TEdit::StaticClass(), "StdCtrls"); }

void TKEdit::KeyDown(uint16_t& key, TShiftState shift) {
  // key is a reference and changes before the inherited handling, which therefore sees Enter as
  // Tab.
  if (key == VK_RETURN) key = VK_TAB;
  TEdit::KeyDown(key, shift);
}

const TClassInfo& TMaskEdit::StaticClass() { return rtl::PlainClassInfo<TMaskEdit>("TMaskEdit", TEdit::StaticClass(), "Mask"); }
const TClassInfo& TKMaskEdit::StaticClass() { return rtl::PlainClassInfo<TKMaskEdit>("TKMaskEdit", TMaskEdit::StaticClass(), "Mask"); }

void TKMaskEdit::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_RETURN) key = VK_TAB;
  TMaskEdit::KeyDown(key, shift);
}

// ---------------------------------------------------------------------------
// Memos and rich-text panes

namespace {
QTextEdit* EditOf(const TControl* c) { return static_cast<QTextEdit*>(c->Widget()); }
}  // namespace

const TClassInfo& TCustomMemo::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TCustomMemo>("TCustomMemo", &TWinControl::StaticClass(), "StdCtrls").noConstructor();
  return info;
}
const TClassInfo& TMemo::StaticClass() { return rtl::PlainClassInfo<TMemo>("TMemo", TCustomMemo::StaticClass(), "StdCtrls"); }

TCustomMemo::TCustomMemo(TComponent* owner, bool rich) : TWinControl(owner) {
  auto* w = new Host<QTextEdit>(this);
  w->setAcceptRichText(rich);
  // Tab leaves the memo and is not typed into it.
  w->setTabChangesFocus(true);
  w->setLineWrapMode(QTextEdit::WidgetWidth);
  w->document()->setDocumentMargin(1);
  // Comes for text set by the program too, not just for typing.
  QObject::connect(w, &QTextEdit::textChanged, w, [this] {
    if (OnChange) ui::Guarded(this, [this] { OnChange(this); });
  });
  AttachWidget(w);
  SetColor(clWindow);
  SetScrollBars(TScrollStyle::ssNone);
  SetBounds(0, 0, 185, 89);
}

std::string TCustomMemo::GetText() const { return FromQLines(EditOf(this)->toPlainText()); }

void TCustomMemo::ApplyText(const std::string& text) {
  EditOf(this)->setPlainText(ToQLines(text));
  // Setting the text is no edit, so Modified() is false afterwards.
  EditOf(this)->document()->setModified(false);
}

void TCustomMemo::ApplyColor() {
  QPalette pal = Widget()->palette();
  pal.setColor(QPalette::Base, ToQColor(Color()));
  Widget()->setPalette(pal);
}

void TCustomMemo::SetReadOnly(bool v) {
  readOnly_ = v;
  EditOf(this)->setReadOnly(v);
}

void TCustomMemo::SetWordWrap(bool v) {
  wordWrap_ = v;
  EditOf(this)->setLineWrapMode(v ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TCustomMemo::SetScrollBars(TScrollStyle s) {
  scrollBars_ = s;
  bool h = s == TScrollStyle::ssHorizontal || s == TScrollStyle::ssBoth;
  bool v = s == TScrollStyle::ssVertical || s == TScrollStyle::ssBoth;
  EditOf(this)->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  EditOf(this)->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

bool TCustomMemo::Modified() const { return EditOf(this)->document()->isModified(); }
void TCustomMemo::SetModified(bool v) { EditOf(this)->document()->setModified(v); }

int TCustomMemo::SelStart() const { return EditOf(this)->textCursor().selectionStart(); }

void TCustomMemo::SetSelStart(int pos) {
  QTextCursor c = EditOf(this)->textCursor();
  // Clamped because QTextCursor refuses a position past the end and would stay where it was. The
  // edit's cursor is a copy, so it has to be set back to take effect.
  c.setPosition(std::clamp(pos, 0, GetTextLen()));
  EditOf(this)->setTextCursor(c);
}

int TCustomMemo::SelLength() const {
  QTextCursor c = EditOf(this)->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

void TCustomMemo::SetSelLength(int len) {
  QTextCursor c = EditOf(this)->textCursor();
  int start = c.selectionStart();
  // Puts the anchor at the start, then stretches the selection from there. From 10 with length 100
  // in a text of 40, it covers 10 to 40.
  c.setPosition(start);
  c.setPosition(std::clamp(start + len, 0, GetTextLen()), QTextCursor::KeepAnchor);
  EditOf(this)->setTextCursor(c);
}

std::string TCustomMemo::SelText() const { return FromQLines(EditOf(this)->textCursor().selectedText()); }

void TCustomMemo::SetSelText(const std::string& text) {
  QTextCursor c = EditOf(this)->textCursor();
  // Replaces the selection if there is one. The current format is passed on, so the new text looks
  // as typed text would.
  c.insertText(ToQLines(text), EditOf(this)->currentCharFormat());
  EditOf(this)->setTextCursor(c);
}

TPoint TCustomMemo::CaretPos() const {
  QTextCursor c = EditOf(this)->textCursor();
  // Column first, then line, both from 0. Lines are paragraphs here: one that wraps over several
  // rows counts once.
  return {c.positionInBlock(), c.blockNumber()};
}

// Positions count a line break as one character, as the rich-text pane does.
int TCustomMemo::GetTextLen() const { return EditOf(this)->document()->characterCount() - 1; }

void TCustomMemo::ScrollToCaret() { EditOf(this)->ensureCursorVisible(); }
void TCustomMemo::SelectAll() { EditOf(this)->selectAll(); }
void TCustomMemo::CutToClipboard() { EditOf(this)->cut(); }
void TCustomMemo::CopyToClipboard() { EditOf(this)->copy(); }
void TCustomMemo::PasteFromClipboard() { EditOf(this)->paste(); }

// A memo's text holds each line followed by a line end: the empty block after
// the last line end is no line.
int TMemoLines::Count() const {
  QTextDocument* d = EditOf(&memo_)->document();
  int n = d->blockCount();
  // "a\nb\n" makes three blocks with the last one empty, so 2 lines; "a\nb" is 2 as well. An empty
  // memo has one empty block and counts 0.
  if (d->lastBlock().text().isEmpty()) --n;
  return std::max(0, n);
}

std::string TMemoLines::Strings(int index) const {
  if (index < 0 || index >= Count()) throw EListError(rtl::ListIndexText(index));
  return FromQ(EditOf(&memo_)->document()->findBlockByNumber(index).text());
}

void TMemoLines::SetStrings(int index, const std::string& line) {
  if (index < 0 || index >= Count()) throw EListError(rtl::ListIndexText(index));
  QTextBlock b = EditOf(&memo_)->document()->findBlockByNumber(index);
  QTextCursor c(b);
  // Selects the line without its line end, so the insertion replaces the text and leaves the lines
  // around it alone.
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(ToQ(line), EditOf(&memo_)->currentCharFormat());
}

void TMemoLines::Add(const std::string& line) { Insert(Count(), line); }

void TMemoLines::Insert(int index, const std::string& line) {
  int n = Count();
  // The index may equal the count, which means adding at the end; the other methods refuse it.
  if (index < 0 || index > n) throw EListError(rtl::ListIndexText(index));
  QTextEdit* e = EditOf(&memo_);
  QTextDocument* d = e->document();
  // A cursor of its own on the document; the insertion does not go through the user's selection.
  QTextCursor c(d);
  QTextCharFormat fmt = e->currentCharFormat();
  if (index == n) {
    c.movePosition(QTextCursor::End);
    // A last line without a line end has to be closed first, or the new one would run on from it:
    // "a" with "b" added becomes "a\nb\n", just as "a\n" does.
    if (!d->lastBlock().text().isEmpty()) c.insertText(QStringLiteral("\n"), fmt);
    c.insertText(ToQLines(line) + QChar('\n'), fmt);
  } else {
    // Written at the start of the line that holds this index, which its line end then pushes one
    // down.
    c.setPosition(d->findBlockByNumber(index).position());
    c.insertText(ToQLines(line) + QChar('\n'), fmt);
  }
  // Told only once the text is in place, with the index the line was given.
  memo_.LineAdded(index);
}

void TMemoLines::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(rtl::ListIndexText(index));
  QTextDocument* d = EditOf(&memo_)->document();
  QTextBlock b = d->findBlockByNumber(index);
  QTextCursor c(b);
  // Selecting up to the start of the next block takes the line end along. The last block has none
  // after it and just loses its text; the empty block left over is not counted as a line.
  if (b.next().isValid()) c.setPosition(b.next().position(), QTextCursor::KeepAnchor);
  else c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.removeSelectedText();
}

void TMemoLines::Clear() { memo_.SetText(""); }

std::string TMemoLines::Text() const {
  std::string out;
  // Ends each line with CR LF, the last one too, so a memo holding "a" gives "a\r\n" here, while
  // its own GetText gives "a".
  for (int i = 0, n = Count(); i < n; ++i) out += Strings(i) + "\r\n";
  return out;
}

void TMemoLines::SetText(const std::string& text) { memo_.SetText(text); }

void TMemoLines::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  // A failed read throws before the memo is touched, so its old text stays.
  if (!rtl::ReadFileBytes(fileName, bytes)) throw Exception(rtl::FileNotReadText(fileName));
  memo_.SetText(bytes);
}

void TMemoLines::SaveToFile(const std::string& fileName) const {
  // Writes the form Text() gives, so the file ends with a line end unless there are no lines.
  if (!rtl::WriteFileBytes(fileName, Text())) throw Exception(rtl::FileNotWrittenText(fileName));
}

void TRichEdit::SetSelColor(TColor color) {
  QTextCharFormat f;
  f.setForeground(ToQColor(color));
  // Merging changes the colour alone and keeps font and style. It applies to the selection or,
  // without one, to what is typed next.
  EditOf(this)->mergeCurrentCharFormat(f);
}

TColor TRichEdit::SelColor() const {
  QColor c = EditOf(this)->currentCharFormat().foreground().color();
  // Red goes into the lowest byte, so pure blue is 0xFF0000.
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

int TRichEdit::FindText(const std::string& text, int startPos, int length, bool matchCase) const {
  // Line ends are single LFs here and in the text searched for, so the result can be given to
  // SetSelStart.
  QString all = EditOf(this)->document()->toPlainText();
  QString what = ToQLines(text);
  // A negative length searches to the end; a longer one than the text has is cut to it.
  int end = length < 0 ? static_cast<int>(all.size()) : std::min(static_cast<int>(all.size()), startPos + length);
  if (startPos < 0 || startPos > end) return -1;
  int at = static_cast<int>(all.indexOf(what, startPos, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive));
  // The match must lie wholly inside the range. "abc" in "abcabc" from 1 with length 3 is found at
  // 3 but ends at 6, past the limit of 4, so the answer is -1; length 5 would give 3.
  return at >= 0 && at + what.size() <= end ? at : -1;
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons

const TClassInfo& TCheckBox::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TCheckBox>("TCheckBox", &TWinControl::StaticClass(), "StdCtrls")
                                     .prop("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked);
  return info;
}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<QCheckBox>(this);
  // toggled also follows SetChecked, so a change made by the program counts as a click; setting
  // the state it already has does not.
  QObject::connect(w, &QCheckBox::toggled, w, [this](bool) { ui::Guarded(this, [this] { TControl::Click(); }); });
  AttachWidget(w);
  SetBounds(0, 0, 97, 17);
}

bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(Widget())->isChecked(); }
void TCheckBox::SetChecked(bool v) { static_cast<QCheckBox*>(Widget())->setChecked(v); }
void TCheckBox::ApplyText(const std::string& text) { static_cast<QCheckBox*>(Widget())->setText(ToQ(text)); }

const TClassInfo& TRadioButton::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TRadioButton>("TRadioButton", &TWinControl::StaticClass(), "StdCtrls")
                                     .prop("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked);
  return info;
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<RadioWidget>(this);
  // The exclusion is done below among the controls of the same parent, and not by Qt.
  w->setAutoExclusive(false);
  QObject::connect(w, &QRadioButton::toggled, w, [this](bool on) {
    // Being turned off is no click. This also ends the chain when the siblings are cleared below,
    // each of which comes back here with false.
    if (!on) return;
    if (Parent())
      for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this)
          other->SetChecked(false);
    // The siblings are off by now, so a handler finds this button alone checked on its parent.
    ui::Guarded(this, [this] { TControl::Click(); });
  });
  AttachWidget(w);
  SetBounds(0, 0, 113, 17);
}

bool TRadioButton::Checked() const { return static_cast<QRadioButton*>(Widget())->isChecked(); }
void TRadioButton::SetChecked(bool v) { static_cast<QRadioButton*>(Widget())->setChecked(v); }
void TRadioButton::ApplyText(const std::string& text) { static_cast<QRadioButton*>(Widget())->setText(ToQ(text)); }

// ---------------------------------------------------------------------------
// Splitter, progress bars, status bar

const TClassInfo& TSplitter::StaticClass() { return rtl::PlainClassInfo<TSplitter>("TSplitter", TGraphicControl::StaticClass(), "ExtCtrls"); }

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  auto* w = new Host<SplitterWidget>(this);
  w->setCursor(Qt::SizeHorCursor);
  w->moved = [this](int d) { MoveBy(d); };
  AttachWidget(w);
  SetAlign(TAlign::alLeft);
  SetBounds(0, 0, 3, 100);
}

TControl* TSplitter::FindNeighbour() const {
  if (!Parent()) return nullptr;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* c = Parent()->Controls(i);
    // The neighbour has to be visible and aligned to the same side, with its edge exactly at the
    // bar: for a left splitter at 120, a control at 0 with width 120.
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    switch (Align()) {
      case TAlign::alLeft: if (c->Left() + c->Width() == Left()) return c; break;
      case TAlign::alRight: if (c->Left() == Left() + Width()) return c; break;
      case TAlign::alTop: if (c->Top() + c->Height() == Top()) return c; break;
      case TAlign::alBottom: if (c->Top() == Top() + Height()) return c; break;
      default: break;
    }
  }
  return nullptr;
}

void TSplitter::MoveBy(int delta) {
  TControl* n = FindNeighbour();
  // With nothing touching the bar there is nothing to resize, and OnMoved is not called.
  if (!n || delta == 0) return;
  switch (Align()) {
    case TAlign::alLeft: n->SetWidth(std::max(MinSize, n->Width() + delta)); break;
    // At the right and the bottom the neighbour lies beyond the bar, so it shrinks as the bar
    // moves towards it. MinSize holds in all four cases: 40 wide with a move of 30 and a minimum
    // of 20 stops at 20.
    case TAlign::alRight: n->SetWidth(std::max(MinSize, n->Width() - delta)); break;
    case TAlign::alTop: n->SetHeight(std::max(MinSize, n->Height() + delta)); break;
    case TAlign::alBottom: n->SetHeight(std::max(MinSize, n->Height() - delta)); break;
    default: return;
  }
  // The bar is not moved here; the new alignment places it beside the resized neighbour. OnMoved
  // follows, when the layout is done.
  if (Parent()) Parent()->Realign();
  if (OnMoved) ui::Guarded(this, [this] { OnMoved(this); });
}

const TClassInfo& TProgressBar::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TProgressBar>("TProgressBar", &TWinControl::StaticClass(), "ComCtrls")
                                     .prop("Min", &TProgressBar::Min, &TProgressBar::SetMin)
                                     .prop("Max", &TProgressBar::Max, &TProgressBar::SetMax)
                                     .prop("Position", &TProgressBar::Position, &TProgressBar::SetPosition);
  return info;
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<QProgressBar>(this);
  w->setTextVisible(false);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
  SetTabStop(false);
  // Needs the attached widget to pass the limits to.
  ApplyRange();
  SetBounds(0, 0, 150, 16);
}

void TProgressBar::ApplyRange() {
  auto* w = static_cast<QProgressBar*>(Widget());
  // A maximum below the minimum counts as equal to it. The range goes first, because QProgressBar
  // ignores a value outside the range it has.
  w->setRange(min_, std::max(min_, max_));
  w->setValue(std::clamp(position_, min_, std::max(min_, max_)));
}

// The position is drawn along by the limit: raising the minimum to 20 moves a position of 5 to 20.
void TProgressBar::SetMin(int v) { min_ = v; position_ = std::max(position_, min_); ApplyRange(); }
void TProgressBar::SetMax(int v) { max_ = v; position_ = std::min(position_, std::max(min_, max_)); ApplyRange(); }
void TProgressBar::SetPosition(int v) { position_ = std::clamp(v, min_, std::max(min_, max_)); ApplyRange(); }

const TClassInfo& TGauge::StaticClass() { return rtl::PlainClassInfo<TGauge>("TGauge", TProgressBar::StaticClass(), "Gauges"); }

TGauge::TGauge(TComponent* owner) : TProgressBar(owner) {
  // Works on the bar the base constructor has made and only turns its percentage text on.
  auto* w = static_cast<QProgressBar*>(Widget());
  w->setTextVisible(true);
  w->setFormat(QStringLiteral("%p%"));
  w->setAlignment(Qt::AlignCenter);
}

const TClassInfo& TStatusBar::StaticClass() { return rtl::PlainClassInfo<TStatusBar>("TStatusBar", TWinControl::StaticClass(), "ComCtrls"); }

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<QFrame>(this);
  w->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(2);
  auto* simple = new QLabel(w);
  // The name by which AddPanel and ApplyText find this label again.
  simple->setObjectName(QStringLiteral("simple"));
  layout->addWidget(simple, 1);
  AttachWidget(w);
  SetTabStop(false);
  SetBounds(0, 0, 200, 19);
  SetAlign(TAlign::alBottom);
}

void TStatusBar::AddPanel(int width) {
  auto* w = Widget();
  auto* label = new QLabel(w);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setFixedWidth(width);
  auto* layout = static_cast<QHBoxLayout*>(w->layout());
  // The plain text and the panels share the bar, and the first panel puts the plain text away.
  if (panels_.empty()) w->findChild<QLabel*>(QStringLiteral("simple"))->hide();
  // The last panel takes the rest of the bar.
  if (!panels_.empty()) static_cast<QLabel*>(panels_.back().label)->setFixedWidth(panels_.back().width);
  layout->insertWidget(layout->count(), label, 0);
  panels_.push_back({width, label, {}});
  label->setMinimumWidth(width);
  // Lifts the upper limit that setFixedWidth set above. Panels of 50 and 80 in a bar of 200 leave
  // the first at 50, while the second takes what remains.
  label->setMaximumWidth(QWIDGETSIZE_MAX);
  layout->setStretch(layout->count() - 1, 1);
}

std::string TStatusBar::PanelText(int index) const { return panels_.at(index).text; }

void TStatusBar::SetPanelText(int index, const std::string& text) {
  Panel& p = panels_.at(index);
  // Kept beside the label, so PanelText answers without asking the widget; an index without a
  // panel throws from at().
  p.text = text;
  static_cast<QLabel*>(p.label)->setText(ToQ(text));
}

void TStatusBar::ApplyText(const std::string& text) {
  // The text goes to the plain label, which is hidden once the bar has panels.
  Widget()->findChild<QLabel*>(QStringLiteral("simple"))->setText(ToQ(text));
}

