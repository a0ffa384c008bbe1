#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

#include "QtBridge.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

using namespace ui::detail;

namespace {

// The combo box's widget: the owner's hook runs before the list shows. In an
// editable box only an entry chosen in the open list (a click, or the arrow
// keys and Return there) is a pick of the user's: the typed text is not
// completed to an entry, the end of its editing (Tab, Return, a click
// elsewhere) chooses no entry, and the arrow keys and the wheel on the closed
// box leave its text as it is.
class ComboWidget : public Host<QComboBox> {
 public:
  using Host<QComboBox>::Host;
  void showPopup() override {
    if (auto* combo = static_cast<TComboBox*>(control_)) {
      if (inHook_) return;
      inHook_ = true;
      ui::Guarded(combo, [&] { combo->DropDown(); });
      inHook_ = false;
      if (!control_) return;
    }
    QComboBox::showPopup();
    WidenList();
  }
  void hidePopup() override {
    bool shown = view() && view()->isVisible();
    QComboBox::hidePopup();
    // The list closes before the entry chosen in it is announced.
    if (shown) fromList_ = true;
    if (shown && control_) {
      auto* combo = static_cast<TComboBox*>(control_);
      if (combo->OnCloseUp) ui::Guarded(combo, [&] { combo->OnCloseUp(combo); });
    }
  }
  // Whether the entry just announced is the user's pick; asked once per announcement.
  bool TakePick() {
    const bool pick = !isEditable() || fromList_;
    fromList_ = false;
    return pick;
  }

 protected:
  bool event(QEvent* e) override {
    // The list closed without a choice (Escape, a click beside it): what
    // comes next is no pick from it.
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::FocusOut:
      case QEvent::MouseButtonPress:
      case QEvent::Wheel: fromList_ = false; break;
      default: break;
    }
    return Host<QComboBox>::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (isEditable() && IsStep(*e)) {
      e->accept();
      return;
    }
    QComboBox::keyPressEvent(e);
  }
  void wheelEvent(QWheelEvent* e) override {
    if (isEditable()) {
      e->ignore();
      return;
    }
    QComboBox::wheelEvent(e);
  }

 private:
  // A key that steps through the entries of the closed box (Alt+Down opens the list).
  static bool IsStep(const QKeyEvent& e) {
    switch (e.key()) {
      case Qt::Key_Down: return !(e.modifiers() & Qt::AltModifier);
      case Qt::Key_Up:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: return true;
      default: return false;
    }
  }
  // The open list is as wide as its longest entry, so that no entry is cut
  // short, within the screen; the box keeps its own width.
  void WidenList() {
    QAbstractItemView* list = view();
    QWidget* popup = list ? list->window() : nullptr;
    if (!popup || popup == window() || !popup->isVisible() || count() == 0) return;
    // The entries' width, and what the popup adds around them (its frame and
    // the scroll bar of a long list).
    const int wanted = list->sizeHintForColumn(0) + popup->width() - list->viewport()->width();
    if (wanted <= popup->width()) return;
    QRect place = popup->geometry();
    const QRect screen = popup->screen() ? popup->screen()->availableGeometry() : place;
    place.setWidth(std::min(wanted, screen.width()));
    if (place.right() > screen.right()) place.moveRight(screen.right());
    if (place.left() < screen.left()) place.moveLeft(screen.left());
    popup->setGeometry(place);
  }
  bool inHook_ = false;
  bool fromList_ = false;  // the list has just closed
};

QComboBox* Box(const TComboBox& c) { return static_cast<QComboBox*>(c.Widget()); }

// The line edit of an editable box, made or made again with the box's
// style: no completion, the end of the editing leaves the current entry
// alone, and typing is a change of the user's.
void PrepareLineEdit(TComboBox* combo) {
  QComboBox* w = Box(*combo);
  QLineEdit* e = w->lineEdit();
  if (!e) return;
  w->setCompleter(nullptr);
  QObject::disconnect(e, &QLineEdit::editingFinished, w, nullptr);
  QObject::connect(e, &QLineEdit::textEdited, w, [combo] { ui::Guarded(combo, [combo] { combo->Change(); }); });
}

}  // namespace

const TClassInfo& TComboBox::StaticClass() {
  return rtl::PlainClassInfo<TComboBox>("TComboBox", TWinControl::StaticClass(), "StdCtrls");
}
const TClassInfo& TKComboBox::StaticClass() {
  return rtl::PlainClassInfo<TKComboBox>("TKComboBox", TComboBox::StaticClass(), "StdCtrls");
}

// ---- TComboItems ----

int TComboItems::Count() const { return Box(combo_)->count(); }

std::string TComboItems::Strings(int index) const {
  if (index < 0 || index >= Count()) throw EListError(rtl::ListIndexText(index));
  return FromQ(Box(combo_)->itemText(index));
}

void TComboItems::SetStrings(int index, const std::string& text) {
  if (index < 0 || index >= Count()) throw EListError(rtl::ListIndexText(index));
  Box(combo_)->setItemText(index, ToQ(text));
}

int TComboItems::Add(const std::string& text) {
  int index = Count();
  if (combo_.sorted_) {
    index = 0;
    while (index < Count() && rtl::AnsiCompareText(Strings(index), text) <= 0) ++index;
  }
  Insert(index, text);
  return index;
}

void TComboItems::AddStrings(const std::vector<std::string>& texts) {
  if (combo_.sorted_) {
    for (const std::string& text : texts) Add(text);
    return;
  }
  if (!texts.empty()) InsertAll(Count(), texts.data(), texts.size());
}

void TComboItems::Insert(int index, const std::string& text) {
  if (index < 0 || index > Count()) throw EListError(rtl::ListIndexText(index));
  InsertAll(index, &text, 1);
}

void TComboItems::InsertAll(int index, const std::string* texts, size_t n) {
  QComboBox* box = Box(combo_);
  // Qt selects the first entry added to an empty list; the box stays without entry.
  bool keepText = combo_.style_ == TComboBoxStyle::csDropDown;
  QString text0 = keepText ? box->currentText() : QString();
  int current = box->currentIndex();
  combo_.settingText_ = true;
  if (n == 1) {
    box->insertItem(index, ToQ(texts[0]));
  } else {
    QStringList list;
    list.reserve(qsizetype(n));
    for (size_t i = 0; i < n; ++i) list.append(ToQ(texts[i]));
    box->insertItems(index, list);
  }
  if (current < 0) box->setCurrentIndex(-1);
  if (keepText && current < 0) box->setEditText(text0);
  combo_.settingText_ = false;
}

void TComboItems::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(rtl::ListIndexText(index));
  combo_.settingText_ = true;
  Box(combo_)->removeItem(index);
  combo_.settingText_ = false;
}

void TComboItems::Clear() {
  combo_.settingText_ = true;
  Box(combo_)->clear();
  combo_.settingText_ = false;
}

int TComboItems::IndexOf(const std::string& text) const { return combo_.FindStringExact(text); }

// ---- TComboBox ----

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
  auto* w = new ComboWidget(this);
  w->setEditable(true);
  w->setInsertPolicy(QComboBox::NoInsert);
  w->setMaxVisibleItems(dropDownCount_);
  // A pick of the user: the entry's text, then OnClick and OnChange.
  QObject::connect(w, &QComboBox::activated, w, [this, w](int) {
    if (!w->TakePick()) return;
    ui::Guarded(this, [this] {
      Click();
      Change();
    });
  });
  AttachWidget(w);
  PrepareLineEdit(this);
  SetColor(clWindow);
  SetBounds(0, 0, 145, 21);
}

void TComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TComboBox::Change() {
  if (OnChange) OnChange(this);
}

int TComboBox::ItemIndex() const { return Box(*this)->currentIndex(); }

void TComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= items_.Count()) index = -1;
  settingText_ = true;
  Box(*this)->setCurrentIndex(index);
  if (index < 0 && Box(*this)->isEditable()) Box(*this)->setEditText(QString());
  settingText_ = false;
}

void TComboBox::SetStyle(TComboBoxStyle style) {
  if (style == style_) return;
  std::string text = GetText();
  style_ = style;
  QComboBox* box = Box(*this);
  box->setEditable(style == TComboBoxStyle::csDropDown);
  if (QLineEdit* e = box->lineEdit()) e->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
  PrepareLineEdit(this);
  ApplyText(text);
  ApplyFont();
}

void TComboBox::SetDropDownCount(int count) {
  dropDownCount_ = std::max(count, 1);
  Box(*this)->setMaxVisibleItems(dropDownCount_);
}

void TComboBox::SetSorted(bool v) {
  if (v == sorted_) return;
  sorted_ = v;
  if (!v) return;
  std::vector<std::string> all;
  for (int i = 0; i < items_.Count(); ++i) all.push_back(items_.Strings(i));
  std::string text = GetText();
  std::stable_sort(all.begin(), all.end(), [](const std::string& a, const std::string& b) { return rtl::AnsiCompareText(a, b) < 0; });
  items_.Clear();
  for (const auto& s : all) items_.Insert(items_.Count(), s);
  ApplyText(text);
}

void TComboBox::SetMaxLength(int v) {
  maxLength_ = std::max(v, 0);
  if (QLineEdit* e = Box(*this)->lineEdit()) e->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

bool TComboBox::DroppedDown() const {
  QAbstractItemView* view = Box(*this)->view();
  return view && view->isVisible();
}

void TComboBox::SetDroppedDown(bool v) {
  if (v == DroppedDown()) return;
  if (v) Box(*this)->showPopup();
  else Box(*this)->hidePopup();
}

int TComboBox::FindStringExact(const std::string& text, int startAfter) const {
  int n = items_.Count();
  if (n == 0) return -1;
  int start = startAfter < -1 || startAfter >= n ? -1 : startAfter;
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    if (rtl::AnsiSameText(items_.Strings(i), text)) return i;
  }
  return -1;
}

int TComboBox::SelStart() const {
  QLineEdit* e = Box(*this)->lineEdit();
  if (!e) return 0;
  return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void TComboBox::SetSelStart(int pos) {
  if (QLineEdit* e = Box(*this)->lineEdit()) e->setCursorPosition(std::max(pos, 0));
}

int TComboBox::SelLength() const {
  QLineEdit* e = Box(*this)->lineEdit();
  return e && e->hasSelectedText() ? static_cast<int>(e->selectionLength()) : 0;
}

void TComboBox::SelectAll() {
  if (QLineEdit* e = Box(*this)->lineEdit()) e->selectAll();
}

std::string TComboBox::GetText() const { return FromQ(Box(*this)->currentText()); }

void TComboBox::ApplyText(const std::string& text) {
  QComboBox* box = Box(*this);
  settingText_ = true;
  if (box->isEditable()) {
    // The entry whose text this is becomes current, as Windows does.
    int i = box->findText(ToQ(text), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    box->setCurrentIndex(i);
    box->setEditText(ToQ(text));
  } else {
    box->setCurrentIndex(FindStringExact(text));
  }
  settingText_ = false;
}

void TComboBox::ApplyColor() {
  QPalette pal = Widget()->palette();
  pal.setColor(QPalette::Base, ToQColor(Color()));
  Widget()->setPalette(pal);
}

void TKComboBox::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_RETURN) key = VK_TAB;
  TComboBox::KeyDown(key, shift);
}
