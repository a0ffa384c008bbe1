/*
 * Combo boxes that pick a value from a code list and write it into a single field, a grid cell or
 * a dataset record. ZpPrevodu decides what an entry stands for: the code before its '-', its whole
 * text, or a separate value at the same index in hodnoty_. Value turns the shown text into what is
 * stored, FindValue goes the other way, and each Change that writes checks the text with TextValue
 * first. SetZpPrevodu has to run before a list with separate values is loaded, because it creates
 * hodnoty_.
 */
#include "unit/ComboBoxMuj.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "db/Table.h"
#include "forest/ForestElement.h"
#include "framework/NerionClasses.h"
#include "framework/PropertyAccess.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "ui/Forms.h"
#include "unit/PohybKurzoru.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

// A MaxLeft of this value keeps the box's left edge where it is on dropping down; any other value
// is the edge it moves to.
constexpr int32_t kStaysInPlace = -1111;

// The code of a "code - name" item: the text before the first '-', trimmed.
std::string CodeOf(const std::string& item) { return rtl::Trim(CopyBefore(item, '-')); }

void ShowFormRepaint(TControl* control) {
  if (TForm* form = GetParentForm(control)) form->Repaint();
}

}  // namespace

// ---------------------------------------------------------------------------
// TComboBoxMuj

const TClassInfo& TComboBoxMuj::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TComboBoxMuj>("TComboBoxMuj", &TComboBox::StaticClass(), "ComboBoxMuj")
                                     .read("HledanyStr", &TComboBoxMuj::GetHledanyStr);
  return info;
}

TComboBoxMuj::TComboBoxMuj(TComponent* owner) : TComboBox(owner) {}
TComboBoxMuj::~TComboBoxMuj() = default;

// Searched for when a box has no field or grid to ask; DropDown then opens on the first item
// unless an entry happens to match.
std::string TComboBoxMuj::GetHledanyStr() { return "Blbina"; }

// Modes 3 and 4 need a value beside each item, so their list is created here, once, and survives a
// later change of mode.
void TComboBoxMuj::SetZpPrevodu(uint8_t mode) {
  ZpPrevodu = mode;
  if ((mode == 3 || mode == 4) && !hodnoty_) hodnoty_ = std::make_unique<TStringList>();
}

void TComboBoxMuj::NactiZTabulky(const std::string& tableName, const std::string& column) {
  if (ZpPrevodu == 3 || ZpPrevodu == 4)
    rtl::ShowMessage("V číselníku \"" + Name() + "\" je ZpPrevodu=dleJinehoSloupce. Nelze použít NactiZTabulky.");
  db::TTable table;
  table.SetTableName(tableName);
  table.Open();
  Items().Clear();
  for (table.First(); !table.Eof(); table.Next()) Items().Add(table.FieldByName(column).AsString());
  if (Items().Count() > 0) SetItemIndex(0);
  table.Close();
}

// The mode picks the loader. Mode 0 with a code column builds the items itself: code "12" and name
// "Smrk" give "12 - Smrk", from which CodeOf gets "12" back.
void TComboBoxMuj::NactiCiselnik(const std::string& tableName, const std::string& column, const std::string& codeColumn) {
  if (ZpPrevodu == 3 || ZpPrevodu == 4) {
    NactiZTabulkyIJinySloupec(tableName, column, codeColumn);
    return;
  }
  // Without a code column the items are taken as they are, so in mode 0 the column must already
  // hold "code - name" texts.
  if (ZpPrevodu != 0 || codeColumn.empty()) {
    NactiZTabulky(tableName, column);
    return;
  }
  db::TTable table;
  table.SetTableName(tableName);
  table.Open();
  Items().Clear();
  for (table.First(); !table.Eof(); table.Next()) {
    // Trimmed because CodeOf trims too: with a blank left on, a name that already begins with its
    // code would get it twice. An empty code gives " - name", an item whose code is empty.
    const std::string code = rtl::Trim(table.FieldByName(codeColumn).AsString());
    const std::string name = table.FieldByName(column).AsString();
    // A name that begins with its own code already is the item.
    Items().Add(!code.empty() && CodeOf(name) == code ? name : code + " - " + name);
  }
  if (Items().Count() > 0) SetItemIndex(0);
  table.Close();
}

// Fills Items and hodnoty_ in step, so that entry i stores hodnoty_[i]. A failure is told with the
// last step reached, and the rows added before it stay in the box.
void TComboBoxMuj::NactiZTabulkyIJinySloupec(const std::string& tableName, const std::string& column,
                                             const std::string& otherColumn) {
  if (ZpPrevodu != 3 && ZpPrevodu != 4)
    rtl::ShowMessage("V číselníku \"" + Name() + "\" není ZpPrevodu=dleJinehoSloupce. Nelze použít IJinySloupec.");
  // Names the step under way; the handler below shows it, so a new step needs its own marker to be
  // told apart.
  std::string marker = "A1";
  db::TTable table;
  try {
    marker = "A2";
    table.SetTableName(tableName);
    marker = "A3";
    table.Open();
    marker = "A4";
    Items().Clear();
    marker = "A5";
    // The values exist only once the mode asked for them.
    marker = "A6";
    // Caught by the handler below: a box whose mode was never set to 3 or 4 through SetZpPrevodu
    // ends up empty, with a message naming step A6.
    if (!hodnoty_) throw Exception("Hodnoty");
    hodnoty_->Clear();
    marker = "A7";
    for (table.First(); !table.Eof(); table.Next()) {
      marker = "A8";
      Items().Add(table.FieldByName(column).AsString());
      marker = "A9";
      const std::string other = table.FieldByName(otherColumn).AsString();
      marker = "A10";
      // Mode 4 stores the text of a whole number, whatever form the column's own text has; mode 3
      // stores that text unchanged.
      hodnoty_->Add(ZpPrevodu == 4 ? std::to_string(table.FieldByName(otherColumn).AsInteger()) : other);
      marker = "A11";
    }
    marker = "A12";
  } catch (const std::exception&) {
    rtl::ShowMessage("Cau pozor chyba NactiZTabulkyIJinySloupec toto číslo potřebuji=" + marker);
  }
  if (Items().Count() > 0) SetItemIndex(0);
  // The table may have failed to open, so it is closed only when active.
  if (table.Active()) table.Close();
}

// Gives what the shown text stores: "12 - Smrk" gives "12" in mode 0 and itself in mode 2. In
// modes 3 and 4 a text without a value gives current back, so that writing the result changes
// nothing.
std::string TComboBoxMuj::Value(const std::string& current) {
  switch (ZpPrevodu) {
    case 0: return CodeOf(Text());
    case 2: return Text();
    case 3:
    case 4: {
      // The entry the box shows; a typed text that is no entry has none.
      int index = ItemIndex();
      // The selected entry is tried first because two entries may show the same text with
      // different values, and a search by text could find the wrong one.
      if (index < 0 || Items().Strings(index) != Text()) index = FindStringExact(Text());
      if (index < 0 || !hodnoty_ || index >= hodnoty_->Count()) return current;
      return (*hodnoty_)[index];
    }
    default: return {};
  }
}

// The shift works one way: with PosunKodu 200000 the value "6" matches the code "200006", but the
// value "200006" does not match the code "6". A shift of 0 leaves only equal texts.
bool TComboBoxMuj::SameCode(const std::string& code, const std::string& value) const {
  if (code == value) return true;
  if (PosunKodu == 0 || value.empty() || code.empty()) return false;
  // Whole numbers only: "6" stands for the code 200006, and nothing else does.
  auto number = [](const std::string& text, int64_t& n) {
    // Ten digits at most keep stoll from overflowing; a sign or a blank makes the text no number.
    // Empty texts were turned away above, since stoll would throw on them.
    if (text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    n = std::stoll(text);
    return true;
  };
  int64_t c = 0, v = 0;
  return number(code, c) && number(value, v) && c == v + PosunKodu;
}

// Sets value in any case and returns whether the shown text belongs to the list. An empty list or
// a blank text passes, as there is nothing to check against. In mode 0 a typed "12" is enough,
// because only the code is looked up; modes 3 and 4 need the full text of an entry.
bool TComboBoxMuj::TextValue(const std::string& current, std::string& value) {
  value = Value(current);
  if (Items().Count() == 0 || rtl::Trim(Text()).empty()) return true;
  switch (ZpPrevodu) {
    case 0: return FindValue(value, false) >= 0;
    case 3:
    case 4: {
      int index = ItemIndex();
      if (index < 0 || Items().Strings(index) != Text()) index = FindStringExact(Text());
      return index >= 0 && hodnoty_ && index < hodnoty_->Count();
    }
    default: return true;
  }
}

// Checks a value, where TextValue checks the shown text. A blank value, an empty list and the
// modes without codes pass.
bool TComboBoxMuj::IsCode(const std::string& value) {
  const std::string trimmed = rtl::Trim(value);
  if (trimmed.empty() || Items().Count() == 0) return true;
  switch (ZpPrevodu) {
    case 0:
    case 3:
    case 4: return FindValue(trimmed, false) >= 0;
    default: return true;
  }
}

// The derived boxes for a field and for a grid add the limits of their target to this check.
bool TComboBoxMuj::Stores(const std::string& value) { return IsCode(value); }

std::string TComboBoxMuj::FieldTitle() { return Name(); }

void TComboBoxMuj::TellNotStored(const std::string& typed, const std::string& kept) {
  rtl::ShowMessage(NotACodeText(typed, FieldTitle(), kept));
}

int TComboBoxMuj::IndexOfValue(const std::string& value) { return FindValue(value, true); }

// Returns the first match or -1. With letMessagesRun, modes 3 and 4 handle waiting messages before
// each comparison, so event handlers may run during the search; TextValue and IsCode pass false to
// keep their checks free of that.
int TComboBoxMuj::FindValue(const std::string& value, bool letMessagesRun) {
  for (int i = 0; i < Items().Count(); ++i) {
    switch (ZpPrevodu) {
      case 0:
        if (SameCode(CodeOf(Items().Strings(i)), value)) return i;
        break;
      case 2:
        if (Items().Strings(i) == value) return i;
        break;
      case 3:
      case 4:
        if (letMessagesRun) Application().ProcessMessages();
        if (hodnoty_ && i < hodnoty_->Count() && (*hodnoty_)[i] == value) return i;
        break;
      default: break;
    }
  }
  return -1;
}

void TComboBoxMuj::DropDown() {
  // A value that is not in the list gives -1, which is raised to 0, so the box opens on its first
  // item.
  if (Items().Count() > 0) SetItemIndex(std::max(IndexOfValue(GetHledanyStr()), 0));
  TComboBox::DropDown();
}

// Sorts by the code (keyMode 0), by the text after the '-' (1) or by the whole text. Each row is
// taken out of the box, placed into a sorted vector by binary search and added back at the end.
void TComboBoxMuj::SortItems(int32_t keyMode, bool ascending) {
  int count = Items().Count();
  if (count == 0) return;
  struct Row {
    std::string key, compared, text, value;
  };
  // The values of modes 3 and 4 move with their items.
  const bool withValues = hodnoty_ && hodnoty_->Count() == count;
  auto keyOf = [keyMode](const std::string& text) {
    switch (keyMode) {
      // The padding makes codes compare by size: 7 and 12 become "---------7" and "--------12",
      // and '-' sorts before the digits, so 7 comes first. As plain texts "12" would precede "7".
      case 0: return PadLeft(RemoveSpaces(CopyBefore(text, '-')), 10, '-');
      case 1: return CopyAfter(text, '-');
      default: return text;
    }
  };
  std::vector<Row> sorted;
  // Runs from the end, so that deleting item i leaves the indexes of the items still to be read
  // unchanged.
  for (int i = count - 1; i >= 0; --i) {
    Row row;
    row.text = Items().Strings(i);
    if (withValues) row.value = (*hodnoty_)[i];
    row.key = keyOf(row.text);
    row.compared = rtl::Trim(RemoveDiacritics(row.key));
    // After the last row whose key is not greater.
    size_t lo = 0, hi = sorted.size();
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (sorted[mid].compared <= row.compared) lo = mid + 1;
      else hi = mid;
    }
    if (lo == 0 && !sorted.empty()) lo = row.key < sorted[0].key ? 0 : 1;
    sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(lo), std::move(row));
    Items().Delete(i);
  }
  if (!ascending) std::reverse(sorted.begin(), sorted.end());
  // The values are rebuilt in the order of the items, or index i would name different entries in
  // the two lists. When the counts differed at the start they are left alone.
  if (withValues) hodnoty_->Clear();
  for (const Row& r : sorted) {
    Items().Add(r.text);
    if (withValues) hodnoty_->Add(r.value);
  }
}

std::string NotACodeText(const std::string& value, const std::string& field, const std::string& kept) {
  return "\"" + value + "\" není kód z číselníku, který lze uložit do " + field + ". Hodnota se nezměnila, zůstává \"" + kept +
         "\".";
}

// The name of a field as messages show it. The caption "Věk" with the property "VEK1" gives "Věk
// (VEK1)", with a property in mixed case just "Věk"; a blank caption gives the property.
std::string FieldTitle(const std::string& caption, const std::string& property) {
  const std::string shown = rtl::Trim(caption);
  if (shown.empty()) return property;
  // A name without the letters a to z counts as a column name; digits and underscores do not
  // matter.
  const bool column = !property.empty() && std::none_of(property.begin(), property.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  if (!column || rtl::SameText(shown, property)) return shown;
  return shown + " (" + property + ")";
}

// ---------------------------------------------------------------------------
// TComboBoxCiselnik

const TClassInfo& TComboBoxCiselnik::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TComboBoxCiselnik>("TComboBoxCiselnik", &TComboBoxMuj::StaticClass(), "ComboBoxMuj")
          .field("MinWidth", &TComboBoxCiselnik::MinWidth)
          .field("MaxWidth", &TComboBoxCiselnik::MaxWidth)
          .field("MaxLeft", &TComboBoxCiselnik::MaxLeft);
  return info;
}

// Links box and field both ways and lays the box over the field, one pixel higher. MinWidth and
// SavedLeft describe the closed box, to which Shrink and Change return after a drop-down.
void TComboBoxCiselnik::AttachToGrid(TStringGridMujJednoPole* field) {
  Pole = field;
  field->CodeBox = this;
  SetTop(field->Top() - 1);
  SavedLeft = field->Left();
  SetLeft(MaxLeft != kStaysInPlace ? SavedLeft : field->Left());
  MinWidth = field->GetMwidth() + 15;
  SetWidth(MinWidth);
  SetHeight(21);
}

std::string TComboBoxCiselnik::GetHledanyStr() { return Pole ? Pole->GetStringProperty() : TComboBoxMuj::GetHledanyStr(); }

// A blank value is not put to the field: it passes as soon as IsCode lets it through.
bool TComboBoxCiselnik::Stores(const std::string& value) {
  return IsCode(value) && (!Pole || rtl::Trim(value).empty() || !Pole->RefusesValue(value));
}

std::string TComboBoxCiselnik::FieldTitle() { return Pole ? Pole->Title() : TComboBoxMuj::FieldTitle(); }

// Hides the field and widens the box for the list; Shrink or Change undoes both.
void TComboBoxCiselnik::DropDown() {
  if (Pole) Pole->SetVisible(false);
  SetWidth(MaxWidth);
  if (MaxLeft != kStaysInPlace) {
    // Has to be read before SetLeft, or the way back to the closed position is lost.
    SavedLeft = Left();
    SetLeft(MaxLeft);
  }
  TComboBoxMuj::DropDown();
}

void TComboBoxCiselnik::Shrink() {
  if (Pole) Pole->SetVisible(true);
  SetWidth(MinWidth);
  if (MaxLeft != kStaysInPlace) SetLeft(SavedLeft);
}

void TComboBoxCiselnik::ShowValue() {
  if (!Pole) return;
  const std::string value = Pole->GetStringProperty();
  // Modes 3 and 4 show the item of the value, the others the value itself.
  const int index = ZpPrevodu == 3 || ZpPrevodu == 4 ? IndexOfValue(value) : -1;
  // In modes 3 and 4 a value that no entry carries is shown as its raw text.
  if (index >= 0) SetItemIndex(index);
  else SetText(value);
  // A long item shows its beginning.
  SetSelStart(0);
}

void TComboBoxCiselnik::ShowFieldValue() {
  if (!Pole) return;
  ShowValue();
  SelectAll();
}

// Marks the coming Change as a pick from the list, so it has to run before that Change, which
// reads the mark and clears it.
void TComboBoxCiselnik::Click() {
  picked_ = true;
  TComboBoxMuj::Click();
}

// Writes the box's value to the field and its element. A pick is settled at once, either stored or
// refused with a message; a typed text that is no code yet is left for RefuseTyped.
void TComboBoxCiselnik::Change() {
  const bool picked = picked_;
  // Cleared before any return, so that a later typed change is not taken for a pick.
  picked_ = false;
  if (!Pole) {
    TComboBoxMuj::Change();
    return;
  }
  const std::string shown = Pole->GetStringProperty();
  std::string value;
  // TextValue has to come first, as it fills the value that Stores judges.
  const bool isCode = TextValue(shown, value) && Stores(value);
  if (!picked) typed_ = true;
  // DropDown hid the field; it must be visible again before a pick asks CanFocus below.
  Pole->SetVisible(true);
  if (!isCode && picked) {
    // A pick the field cannot take is told and changes nothing.
    Shrink();
    ShowFieldValue();
    enteredText_ = Text();
    // Cleared before the message, so that leaving the box does not report the same text a second
    // time.
    typed_ = false;
    TellNotStored(value, shown);
    return;
  }
  // A text typed is written once it is a code; what it is when the box is
  // left is settled there.
  if (TObecnyLesniPrvek* element = Pole->Prvek(); element && isCode && value != shown) {
    // Called while the property still holds the old value.
    Pole->NoteChange(true);
    Pole->SetStringProperty(value);
    element->SetUklBarva(Pole->JmenoProperty, clAqua);
    element->BylEditovan = true;
    Pole->SetCells(0, 0, value);
  }
  SetWidth(MinWidth);
  if (MaxLeft != kStaysInPlace) SetLeft(SavedLeft);
  TComboBoxMuj::Change();
  // Typing goes on in the box; a pick hands the cursor to the field.
  if (!picked) return;
  if (TForm* form = GetParentForm(this); form && Pole->CanFocus()) form->SetActiveControl(Pole);
}

// Settles a typed text when the box is left or Enter is pressed. Returns true only if the text was
// refused and the field's value shown again; picks and untouched boxes return false.
bool TComboBoxCiselnik::RefuseTyped() {
  if (!typed_ || !Pole) return false;
  // Cleared first, so one typed text is judged once even if the message below makes the box lose
  // the cursor.
  typed_ = false;
  const std::string shown = Pole->GetStringProperty();
  std::string value;
  if (TextValue(shown, value) && Stores(value)) return false;
  // Kept for the message, since ShowFieldValue replaces the text. The field is asked for its value
  // again there because RestoreEdit may have changed it.
  const std::string typed = Text();
  Pole->RestoreEdit();
  ShowFieldValue();
  enteredText_ = Text();
  TellNotStored(typed, Pole->GetStringProperty());
  return true;
}

void TComboBoxCiselnik::KeyPress(char& key) {
  if (key != '\r') {
    const auto code = static_cast<unsigned char>(key);
    // Characters below 32, such as backspace, go through unchecked, and so does typing in modes 3
    // and 4, where the whole text is judged on leaving.
    if (Pole && code >= 32 && (ZpPrevodu == 0 || ZpPrevodu == 2)) {
      const std::string text = Text();
      const int start = std::clamp(SelStart(), 0, static_cast<int>(text.size()));
      const int length = std::clamp(SelLength(), 0, static_cast<int>(text.size()) - start);
      std::string typed = text;
      // The text as it would be after the key: "1234" with "23" selected and the key '9' becomes
      // "194".
      typed.replace(static_cast<size_t>(start), static_cast<size_t>(length), 1, key);
      // A code list's box takes any character up to the field's length: a
      // text that is no code the field takes is told when the box is left.
      const bool refused = ZpPrevodu == 0 ? Pole->RefusesLength(static_cast<int32_t>(text.size()), length)
                                          : Pole->RefusesKey(key, static_cast<int32_t>(text.size()), length) ||
                                                Pole->RefusesValue(typed);
      if (refused) {
        key = 0;
        return;
      }
    }
    TComboBoxMuj::KeyPress(key);
    return;
  }
  // Enter is consumed here, so every return below leaves it handled.
  key = 0;
  // A text that is no code stays in the box, with the field's value again.
  if (RefuseTyped()) return;
  StopwatchStart();
  // A box without rules of its own moves by its field's, as Enter in the field does.
  std::string rules = Name();
  std::string target;
  FindJumpTarget(rules, 0, target);
  // An empty target and kNoCursorRules differ: only the second passes the search on to the field's
  // name, which RunEnterActions then uses as well.
  if (target == kNoCursorRules && Pole) {
    rules = Pole->Name();
    target.clear();
    FindJumpTarget(rules, 0, target);
  }
  bool ran = false;
  RunEnterActions(rules, ran);
  // The second search runs after the actions, and only if the first gave no target.
  if (target.empty()) FindJumpTarget(rules, 1, target);
  // The marker is no control name and must not reach JumpToControl.
  if (target == kNoCursorRules) target.clear();
  // The text the box showed when entered is no choice of the user's.
  if (Text() != enteredText_) Change();
  // Enter ends the edit, as in the field: a text refused later keeps the
  // value stored now, not the one the box was entered with.
  if (Pole) Pole->BeginEdit();
  // The stored text becomes the new starting point, so a second Enter without an edit does not
  // call Change.
  enteredText_ = Text();
  TForm* form = GetParentForm(this);
  JumpToControl(form, target, true);
  // Where the rules leave the cursor in the box, the next key replaces the code.
  if (form && form->ActiveControl() == this) SelectAll();
}

void TComboBoxCiselnik::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_ESCAPE && Pole) {
    // Called before the test so that it runs in any case: it takes back a value already written,
    // while the text comparison catches one only typed. If neither applies, Escape goes on to the
    // base class.
    const bool restored = Pole->RestoreEdit();
    if (restored || Text() != enteredText_) {
      ShowFieldValue();
      enteredText_ = Text();
      key = 0;
      return;
    }
  }
  TComboBoxMuj::KeyDown(key, shift);
}

void TComboBoxCiselnik::DoEnter() {
  picked_ = false;
  typed_ = false;
  ShowFieldValue();
  // Taken after ShowFieldValue, which sets the text; KeyPress and KeyDown compare against it to
  // see whether the user changed anything.
  enteredText_ = Text();
  if (Pole) Pole->EnterEdit();
  TComboBoxMuj::DoEnter();
}

void TComboBoxCiselnik::DoExit() {
  // Comes before LeaveEdit, while the field's edit is still open, because a refusal calls
  // RestoreEdit.
  RefuseTyped();
  if (Pole) Pole->LeaveEdit(this);
  Shrink();
  bool ran = false;
  RunExitActions(Name(), ran);
  if (ran) ShowFormRepaint(this);
  TComboBoxMuj::DoExit();
}

// ---------------------------------------------------------------------------
// TComboBoxCiselnikProGrid

const TClassInfo& TComboBoxCiselnikProGrid::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TComboBoxCiselnikProGrid>("TComboBoxCiselnikProGrid", &TComboBoxMuj::StaticClass(), "ComboBoxMuj")
          .field("JmenoHlProperty", &TComboBoxCiselnikProGrid::JmenoHlProperty);
  return info;
}

std::string TComboBoxCiselnikProGrid::GetHledanyStr() {
  if (!Grid) return TComboBoxMuj::GetHledanyStr();
  return Grid->Cells(Grid->FindColumnIndex(JmenoHlProperty), Grid->Row());
}

// The value must be a code and also fit the column's length, type and decimals. Without a grid or
// a column descriptor, being a code is enough.
bool TComboBoxCiselnikProGrid::Stores(const std::string& value) {
  if (!IsCode(value)) return false;
  TVlastnostiSloupcu* c = Grid ? Grid->ColumnDescriptor(Grid->FindColumnIndex(JmenoHlProperty)) : nullptr;
  const std::string trimmed = rtl::Trim(value);
  return !c || trimmed.empty() ||
         !RefusesTypedValue(value, static_cast<int32_t>(trimmed.size()), c->MaxZnaku, c->TypPolozky, c->PocetDesetin);
}

std::string TComboBoxCiselnikProGrid::FieldTitle() {
  TVlastnostiSloupcu* c = Grid ? Grid->ColumnDescriptor(Grid->FindColumnIndex(JmenoHlProperty)) : nullptr;
  // The leading :: reaches the free function, which the method of the same name hides.
  return ::FieldTitle(c ? c->Caption : std::string(), JmenoHlProperty);
}

void TComboBoxCiselnikProGrid::Change() {
  if (!Grid) {
    TComboBoxMuj::Change();
    return;
  }
  int col = Grid->FindColumnIndex(JmenoHlProperty);
  int row = Grid->Row();
  std::string value;
  if (!TextValue(Grid->Cells(col, row), value) || !Stores(value)) {
    // The cell keeps its value; the box shows it again.
    const std::string kept = Grid->Cells(col, row);
    // Read before SetText replaces it, so the message can quote what was refused.
    const std::string text = Text();
    SetText(kept);
    TellNotStored(text, kept);
    if (TForm* form = GetParentForm(this); form && Grid->CanFocus()) form->SetActiveControl(Grid);
    return;
  }
  // The same value picked again changes nothing.
  if (value != Grid->Cells(col, row)) {
    Grid->SetCells(col, row, value);
    if (TObecnyLesniPrvek* element = Grid->RowElement(row)) {
      element->SetUklBarva(JmenoHlProperty, clAqua);
      element->BylEditovan = true;
    }
    // Runs once the cell holds the new value, and also when the row has no element.
    Grid->StoreToSet();
  }
  TComboBoxMuj::Change();
  if (TForm* form = GetParentForm(this); form && Grid->CanFocus()) form->SetActiveControl(Grid);
}

void TComboBoxCiselnikProGrid::KeyPress(char& key) {
  // Remembered before the base class sees the key, which it may set to 0. Either an Enter or a
  // swallowed key returns the cursor to the grid.
  bool enter = key == '\r';
  TComboBoxMuj::KeyPress(key);
  if ((key == 0 || enter) && Grid)
    if (TForm* form = GetParentForm(this); form && Grid->CanFocus()) form->SetActiveControl(Grid);
}

void TComboBoxCiselnikProGrid::DoExit() {
  TComboBoxMuj::DoExit();
  // The box is shown over the grid only while it is in use.
  SetVisible(false);
}

// ---------------------------------------------------------------------------
// TComboBoxCiselnikProTabulku

const TClassInfo& TComboBoxCiselnikProTabulku::StaticClass() {
  using T = TComboBoxCiselnikProTabulku;
  static const TClassInfo info = rtl::ClassBuilder<T>("TComboBoxCiselnikProTabulku", &TComboBoxMuj::StaticClass(), "ComboBoxMuj")
                                     .field("sloupecTabulkyProVkl", &T::sloupecTabulkyProVkl)
                                     .field("sloupecTabulkyProCelyNaz", &T::sloupecTabulkyProCelyNaz)
                                     .field("sloupecTabulkyProZnacku", &T::sloupecTabulkyProZnacku)
                                     .field("Znacka", &T::Znacka);
  return info;
}

void TComboBoxCiselnikProTabulku::Change() {
  if (!DataSet) return;
  const std::string kept = DataSet->FieldByName(sloupecTabulkyProVkl).AsString();
  std::string value;
  if (!TextValue(kept, value)) {
    TellNotStored(Text(), kept);
    return;
  }
  // Stays false while the record is edited and posted. Both ways out set it back to true; a missed
  // one would leave it false for whoever reads it next.
  TableComboIdle() = false;
  try {
    DataSet->Edit();
    DataSet->FieldByName(sloupecTabulkyProVkl).SetAsString(value);
    // The full item text goes beside its value, for example "12 - Smrk" next to "12".
    DataSet->FieldByName(sloupecTabulkyProCelyNaz).SetAsString(Text());
    if (!sloupecTabulkyProZnacku.empty()) DataSet->FieldByName(sloupecTabulkyProZnacku).SetAsString(Znacka);
    DataSet->Post();
  } catch (...) {
    TableComboIdle() = true;
    throw;
  }
  TableComboIdle() = true;
}

// ---------------------------------------------------------------------------

void ZCombaDoMnoziny(TComboBox* combo, TLesniMnozina* set, const std::string& propertyName) {
  // The old elements go first, so the set ends up with those made from the items, in item order.
  set->VymazVse();
  for (int i = 0; i < combo->Items().Count(); ++i) {
    auto* element = dynamic_cast<TElement*>(set->ElementClass().Create());
    if (!element) continue;
    if (!SetPropByName(element, propertyName, combo->Items().Strings(i))) rtl::ShowMessage("Chyba v ZCombaDoMnoziny.");
    set->SetNextElement(element);
  }
}

// Appends to the items already there; a caller who wants only the set's values must clear the box
// first.
void ZMnozinyDoComba(TComboBox* combo, TLesniMnozina* set, const std::string& propertyName) {
  for (TElement* element : set->Prvky()) combo->Items().Add(GetPropByName(element, propertyName));
}
