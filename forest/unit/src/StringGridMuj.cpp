/*
 * A grid shows the elements of a bound set, one per row below the title row, with one property per
 * column. Filling writes the property texts into the cells and keeps a copy of them; a cell that
 * differs from its copy counts as changed and is written back on Enter, on a change of cell or
 * when the grid loses focus. These events also start the actions registered for the cell, directly
 * or through posted messages, and Enter then moves the cursor on. The set and its elements can be
 * freed at any time by such actions, so they are held by reference number and checked again after
 * each step that may run other code.
 */
#include "unit/StringGridMuj.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "forest/ColumnFormat.h"
#include "framework/Message.h"
#include "framework/NerionClasses.h"
#include "framework/PropertyAccess.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "ui/Forms.h"
#include "unit/ComboBoxMuj.h"
#include "unit/PohybKurzoru.h"
#include "unit/TextLayout.h"

namespace {

constexpr TColor kNavy = clNavy;
// Rows grow for their text up to this height, whatever the text.
constexpr int kMaxAutoRowHeight = 2000;

}  // namespace

// Holds the key of the cell that DoExit left last, in the form ColumnKey builds.
std::string& LastExitedControl() {
  static std::string control;
  return control;
}

// Returned by reference, so callers both read and set the one shared flag; it starts as true.
bool& TableComboIdle() {
  static bool idle = true;
  return idle;
}

// ---------------------------------------------------------------------------
// TStringGridMujElement

const TClassInfo& TStringGridMujElement::StaticClass() {
  return rtl::PlainClassInfo<TStringGridMujElement>("TStringGridMujElement", TOwnerElement::StaticClass(),
                                                    "StringGridMuj");
}

// Handles text messages numbered 10 of the form "kind,key"; everything else goes to the base
// class. For "PoEntruIExitu" the exit actions run before the enter actions.
void TStringGridMujElement::HandleMessage(TNerionMessage& message, bool& handled) {
  auto* text = dynamic_cast<TNerionTextMessage*>(&message);
  if (message.Message != 10 || !text) {
    TOwnerElement::HandleMessage(message, handled);
    return;
  }
  handled = true;
  std::string kind, key;
  SplitAtStr(text->Text, ",", kind, key);
  if (kind == "PoExitu" || kind == "PoEntruIExitu") RunExitActions(key, ExitActionsRan);
  if (kind == "PoEntru" || kind == "PoEntruIExitu") RunEnterActions(key, EnterActionsRan);
  // Grid is null once the grid is being destroyed, and a grid may also have no parent form.
  if ((EnterActionsRan || ExitActionsRan) && Grid)
    if (TForm* form = GetParentForm(Grid)) form->Repaint();
}

// ---------------------------------------------------------------------------
// TStringGridMuj

const TClassInfo& TStringGridMuj::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TStringGridMuj>("TStringGridMuj", &TStringGrid::StaticClass(), "StringGridMuj")
          .field("VybiraloSe", &TStringGridMuj::VybiraloSe)
          .field("PrvniRadaHeigth", &TStringGridMuj::PrvniRadaHeigth)
          .field("TitleColor", &TStringGridMuj::TitleColor)
          .prop("PouzeCteni", &TStringGridMuj::GetPouzeCteni, &TStringGridMuj::SetPouzeCteni)
          .prop("KontrolovatSdileni", &TStringGridMuj::GetKontrolovatSdileni, &TStringGridMuj::SetKontrolovatSdileni)
          .field("DrzetRowVOknePoMnozineDoGridu", &TStringGridMuj::DrzetRowVOknePoMnozineDoGridu)
          .prop("LRow", &TStringGridMuj::GetLRow, &TStringGridMuj::SetLRow);
  return info;
}

// The flag makes repeated calls harmless, so each user of the grid may call this.
void RegisterStringGridMujClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterElementClass(TStringGridMujElement::StaticClass());
}

void SetDataEntryFont(TFont& font) {
  font.SetName("Arial CE");
  font.SetSize(10);
  font.SetStyle(fsBold);
  font.SetColor(clBlack);
}

TStringGridMuj::TStringGridMuj(TComponent* owner) : TStringGrid(owner) {
  SetDataEntryFont(Font());
  titleFont_.SetName("Small Fonts");
  titleFont_.SetSize(7);
  titleFont_.SetStyle(0);
  titleFont_.SetColor(clBlack);
  // Owned by the grid through a raw pointer and freed in the destructor; its Grid pointer leads
  // back here for repainting.
  MessageElement = new TStringGridMujElement;
  MessageElement->Grid = this;
}

TStringGridMuj::~TStringGridMuj() {
  // Cleared first, so nothing that runs while the element is deleted can reach a grid already
  // being destroyed.
  MessageElement->Grid = nullptr;
  delete MessageElement;
  delete Sloupce;
}

// Looks the set up anew on each call and returns null once it has been freed. Callers should not
// keep the pointer across code that may free the set.
TLesniMnozina* TStringGridMuj::ObLesMN() {
  if (!setRef_) return nullptr;
  return dynamic_cast<TLesniMnozina*>(TObject::FromRefNumber(setRef_));
}

// Binds without filling. Until the next Reload or FillFromSet the rows have no elements. Row 0 is
// left alone because its objects are the column descriptors.
void TStringGridMuj::SetObLesMN(TLesniMnozina* set) {
  setRef_ = set ? set->RefNumber() : 0;
  rowRefs_.clear();
  for (int row = 1; row < RowCount(); ++row) SetObjects(0, row, nullptr);
}

// One freed row element is enough to drop the whole binding, so a call may empty the grid as a
// side effect. References of 0, such as that of the title row, are skipped.
bool TStringGridMuj::BindingAlive() {
  if (!setRef_) return false;
  bool alive = ObLesMN() != nullptr;
  for (size_t row = 1; alive && row < rowRefs_.size(); ++row)
    alive = !rowRefs_[row] || TObject::FromRefNumber(rowRefs_[row]) != nullptr;
  if (!alive) DropBinding();
  return alive;
}

void TStringGridMuj::DropBinding() {
  setRef_ = 0;
  rowRefs_.clear();
  // Object (0, 0) is the descriptor of the first column, not an element, and must survive. The
  // other pointers are cleared before the row count shrinks, so nothing that change triggers can
  // find a freed element.
  for (int row = 0; row < RowCount(); ++row) SetObjects(0, row, row == 0 ? Objects(0, 0) : nullptr);
  SetRowCount(1);
  Invalidate();
}

TObecnyLesniPrvek* TStringGridMuj::RowElement(int32_t row) {
  if (!setRef_ || row < 1 || row >= RowCount() || row >= static_cast<int32_t>(rowRefs_.size())) return nullptr;
  TObject* held = Objects(0, row);
  if (!held) return nullptr;
  // The held pointer may be dangling, so it is only compared with the live object for the row's
  // reference number; the cast below is reached once they match.
  if (TObject::FromRefNumber(rowRefs_[static_cast<size_t>(row)]) != held || !ObLesMN()) {
    // The element (or its set) was freed under the grid.
    DropBinding();
    return nullptr;
  }
  return dynamic_cast<TObecnyLesniPrvek*>(held);
}

// Descriptors are stored as the objects of the title row by SetupColumnsScaled. Null means a
// column out of range or not set up.
TVlastnostiSloupcu* TStringGridMuj::ColumnDescriptor(int32_t col) {
  if (col < 0 || col >= ColCount()) return nullptr;
  return dynamic_cast<TVlastnostiSloupcu*>(Objects(col, 0));
}

// The key under which actions and jump rules know a cell: grid G1 and property Vek give "G1#Vek".
// The row plays no part in it.
std::string TStringGridMuj::ColumnKey(int32_t col) {
  return Name() + "#" + TVlastnostiSloupcu::GetPropertyName(ColumnDescriptor(col));
}

// ---- look and columns ----

void TStringGridMuj::SetDefaultLook() {
  SetDefaultRowHeight(18);
  // Height of the title row, applied by FillFromSet; -1 there means that height and the fixed row
  // are left as they are.
  PrvniRadaHeigth = 12;
  SetBorderStyle(TBorderStyle::bsSingle);
  // DrawCell paints the whole cell itself, background included.
  DefaultDrawing = false;
  SetOptions(Options() | goEditing);
  SetEditorMode(true);
  HighlightMode = 0;
  TitleColor = clBtnFace;
  titleFont_.SetName("Small Fonts");
  titleFont_.SetSize(7);
  titleFont_.SetStyle(0);
  titleFont_.SetColor(clBlack);
  SetFixedCols(0);
}

void TStringGridMuj::SetListLook() {
  SetDefaultRowHeight(18);
  PrvniRadaHeigth = 45;
  SetBorderStyle(TBorderStyle::bsSingle);
  DefaultDrawing = false;
  SetEditorMode(false);
  HighlightMode = 0;
  TitleColor = clBtnFace;
  titleFont_.SetName("MS Sans Serif");
  titleFont_.SetSize(8);
  titleFont_.SetStyle(fsBold);
  titleFont_.SetColor(clNavy);
}

void TStringGridMuj::CreateColumns() {
  TLesniMnozina* set = ObLesMN();
  // Columns are made once, from the element class of the first set bound, and are kept when
  // another set follows.
  if (Sloupce || !set) return;
  Sloupce = TVlastnostiSloupcuMN::CreateForClass(set->ElementClass());
  // Called before the layout, so changes it makes to the descriptors still reach the grid.
  ColumnsCreated();
  SetupColumns();
}

void TStringGridMuj::SetupColumnsScaled(int32_t base, int32_t actual) {
  if (!Sloupce) return;
  // Has to come first: it settles the column indexes and the visible count used below.
  Sloupce->NumberVisibleColumns();
  SetColCount(std::max<int32_t>(Sloupce->VisibleCount, 1));
  for (TElement* e : Sloupce->Prvky()) {
    auto* c = static_cast<TVlastnostiSloupcu*>(e);
    if (!c->Visible || c->ColumnIndex < 0) continue;
    SetCells(c->ColumnIndex, 0, c->Caption);
    // With base 96 and actual 120 a width of 60 becomes 75. A base of 0 leaves widths unscaled and
    // avoids the division.
    int width = base ? static_cast<int>(std::lround(static_cast<double>(c->Width) * actual / base)) : c->Width;
    SetColWidths(c->ColumnIndex, width);
    SetObjects(c->ColumnIndex, 0, c);
  }
}

void TStringGridMuj::SetupColumns() { SetupColumnsScaled(1, 1); }

void TStringGridMuj::ShowOnlyColumns(const std::vector<TShownColumn>& columns) {
  if (!Sloupce) return;
  // Everything is hidden first, so a property missing from the list disappears. The remembered
  // cell texts keep the old layout until the grid is filled again.
  for (TElement* e : Sloupce->Prvky()) static_cast<TVlastnostiSloupcu*>(e)->Visible = false;
  for (const TShownColumn& shown : columns) {
    Sloupce->SetJmenoAktualnihoPrvku(shown.Prop);
    auto* c = dynamic_cast<TVlastnostiSloupcu*>(Sloupce->GetAktualniPrvek());
    if (!c) continue;
    c->Visible = true;
    c->Width = shown.Width;
    c->Caption = shown.Caption;
    c->Alignment = shown.Alignment;
  }
  SetupColumns();
}

// ---- filling and storing ----

void TStringGridMuj::Reload() {
  TLesniMnozina* set = ObLesMN();
  if (!set) {
    if (setRef_) DropBinding();
    SetRowCount(1);
    return;
  }
  // Prepares every element before FillFromSet reads its properties.
  for (TElement* e : set->Prvky())
    if (auto* element = dynamic_cast<TObecnyLesniPrvek*>(e)) element->EnsureVlastnosti();
  FillFromSet();
  // Message handlers run here and may change or free the set, so callers must look it up again
  // afterwards.
  Application().ProcessMessages();
}

// Text typed but not yet stored is overwritten, so it has to be stored before a refill. Cells, row
// references and remembered texts are all renewed together, because change detection depends on
// their agreeing.
void TStringGridMuj::FillFromSet() {
  TLesniMnozina* set = ObLesMN();
  if (!set) {
    if (setRef_) DropBinding();
    SetRowCount(1);
    return;
  }
  std::vector<TElement*> elements = set->Prvky();
  int rows = static_cast<int>(elements.size()) + 1;
  if (RowCount() != rows) SetRowCount(rows);
  rowRefs_.assign(static_cast<size_t>(rows), 0);
  for (size_t i = 0; i < elements.size(); ++i) {
    int row = static_cast<int>(i) + 1;
    if (Objects(0, row) != elements[i]) SetObjects(0, row, elements[i]);
    rowRefs_[static_cast<size_t>(row)] = elements[i]->RefNumber();
  }
  if (PrvniRadaHeigth != -1) {
    if (RowHeights(0) != PrvniRadaHeigth) SetRowHeights(0, PrvniRadaHeigth);
    // The title row is fixed only while there is at least one row below it.
    if (RowCount() > 1 && FixedRows() != 1) SetFixedRows(1);
  }
  shown_.assign(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(ColCount())));
  for (int row = 1; row < rows; ++row) {
    TElement* element = elements[static_cast<size_t>(row - 1)];
    bool changed = false;
    for (int col = 0; col < ColCount(); ++col) {
      TVlastnostiSloupcu* column = ColumnDescriptor(col);
      if (!column) continue;
      std::string text = GetPropValueByIndex(element, column->PropertyIndex);
      if (ZeroShownEmpty && text == "0") text.clear();
      // Remembered after the zero has been blanked; otherwise each blanked zero would look like a
      // change by the user and be written back as empty.
      shown_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
      if (text != Cells(col, row)) {
        SetCells(col, row, text);
        changed = true;
      }
    }
    // Back to the default height, so a shorter text can shrink the row; DrawCell lets it grow
    // again if needed.
    if (changed && AutoRowHeight) SetRowHeights(row, DefaultRowHeight());
  }
  int32_t current = RowOfCurrentElement();
  // SetLRow is used because moving to this row must not store cells or run exit actions.
  if (current > 0 && current != Row()) SetLRow(current);
  // Lets the next mouse move scroll the current row into view, once.
  DrzetRowVOknePoMnozineDoGridu = true;
  Application().ProcessMessages();
}

bool TStringGridMuj::ShownText(int32_t col, int32_t row, std::string& text) const {
  if (row < 0 || static_cast<size_t>(row) >= shown_.size() || col < 0 ||
      static_cast<size_t>(col) >= shown_[static_cast<size_t>(row)].size())
    return false;
  text = shown_[static_cast<size_t>(row)][static_cast<size_t>(col)];
  return true;
}

// A cell the grid did not fill counts as changed.
bool TStringGridMuj::CellChangedByUser(int32_t col, int32_t row) {
  std::string shown;
  return !ShownText(col, row, shown) || Cells(col, row) != shown;
}

void TStringGridMuj::StoreToSet() { StoreChangedCells(); }

// A code box belongs to a column when it sits on the same owner, serves this grid and names the
// same property, ignoring case. Null means the column accepts any text.
TComboBoxMuj* TStringGridMuj::CodeBoxOf(TVlastnostiSloupcu* column) {
  TComponent* owner = Owner();
  if (!column || !owner) return nullptr;
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (auto* box = dynamic_cast<TComboBoxCiselnikProGrid*>(owner->Components(i));
        box && box->Grid == this && rtl::SameText(box->JmenoHlProperty, column->PropertyName))
      return box;
  return nullptr;
}

// Writes each changed cell through the property setter and returns how many were written; refused
// codes are not counted but reported through the flag. A refused cell does not stop the others
// from being stored.
int TStringGridMuj::StoreChangedCells(bool* refused) {
  if (refused) *refused = false;
  if (!BindingAlive()) return 0;
  int written = 0;
  struct TRefusal {
    TComboBoxMuj* box;
    std::string typed, kept;
  };
  std::vector<TRefusal> refusals;
  for (int row = 1; row < RowCount(); ++row) {
    TObecnyLesniPrvek* element = RowElement(row);
    if (!element) continue;
    for (int col = 0; col < ColCount(); ++col) {
      TVlastnostiSloupcu* column = ColumnDescriptor(col);
      if (!column || !CellChangedByUser(col, row)) continue;
      std::string text = Cells(col, row);
      if (TComboBoxMuj* box = CodeBoxOf(column); box && !box->Stores(text)) {
        // The cell shows the stored value again, in its colour.
        std::string kept;
        // A cell the last fill did not cover has no remembered text, so the stored value is read
        // from the element.
        if (!ShownText(col, row, kept)) kept = GetPropValueByIndex(element, column->PropertyIndex);
        SetCells(col, row, kept);
        // The colour is taken back only if the recorded typing belongs to this very cell.
        if (typing_.ElementRef == element->RefNumber() && typing_.Prop == column->PropertyName) UndoTyping();
        // The open editor holds its own text and would go on showing the refused code.
        if (col == Col() && row == Row()) UpdateEditor();
        refusals.push_back({box, text, kept});
        continue;
      }
      SetPropValueByIndex(element, column->PropertyIndex, text);
      ++written;
      // The written text becomes the new reference, so the cell no longer counts as changed. The
      // bounds are checked because the setter may have led to a refill of another size.
      if (static_cast<size_t>(row) < shown_.size() && static_cast<size_t>(col) < shown_[static_cast<size_t>(row)].size())
        shown_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
      // The setter may have freed rows under the grid.
      if (!BindingAlive()) break;
    }
    if (!BindingAlive()) break;
  }
  if (BindingAlive()) typing_ = {};
  // Told once the cells show what stays.
  for (const TRefusal& r : refusals) r.box->TellNotStored(r.typed, r.kept);
  if (refused) *refused = !refusals.empty();
  return written;
}

void TStringGridMuj::UndoTyping() {
  // The record is cleared before anything else, so a second call does nothing. The element is
  // looked up by number because it may have been freed since the typing began.
  TTyping typing = typing_;
  typing_ = {};
  if (!typing.ElementRef) return;
  auto* element = dynamic_cast<TObecnyLesniPrvek*>(TObject::FromRefNumber(typing.ElementRef));
  if (!element) return;
  element->SetUklBarva(typing.Prop, typing.Colour);
  element->BylEditovan = typing.BylEditovan;
  Invalidate();
}

// ---- rows ----

void TStringGridMuj::AddRow() {
  TLesniMnozina* set = ObLesMN();
  if (!set) return;
  // The argument is the current count as text, "3" for a set of three elements.
  set->SetNovyPrvekVzdy(std::to_string(set->GetPocetPrvku()));
  Reload();
  SetLRow(RowCount() - 1);
}

void TStringGridMuj::DeleteCurrentRow() {
  if (!BindingAlive() || RowCount() <= 1 || Row() < 1) return;
  TLesniMnozina* set = ObLesMN();
  int32_t row = Row();
  if (TObecnyLesniPrvek* element = RowElement(row)) set->FreeElement(element);
  // Has to follow the removal at once: while a row still refers to the freed element, BindingAlive
  // would drop the whole binding.
  Reload();
  // The row that moved up is selected; after deleting row 5 of 5 elements it is row 4.
  if (RowCount() > 1) SetLRow(std::min(row, RowCount() - 1));
}

void TStringGridMuj::DuplicateCurrentRow() {
  if (!BindingAlive()) return;
  TObecnyLesniPrvek* element = RowElement(Row());
  if (!element) return;
  ObLesMN()->SetNextElement(element->CreateCopy());
  Reload();
  SetLRow(RowCount() - 1);
}

void TStringGridMuj::SetLRow(int32_t row) {
  // Makes SelectCell skip storing and exit actions, since this move comes from the program and not
  // from the user.
  StoreOnSelect = false;
  try {
    SetRow(row);
  } catch (...) {
    // Without this an exception would leave storing on cell changes switched off for good.
    StoreOnSelect = true;
    throw;
  }
  StoreOnSelect = true;
}

int32_t TStringGridMuj::FindColumnIndex(const std::string& name) {
  if (!Sloupce) return -1;
  for (TElement* e : Sloupce->Prvky()) {
    auto* c = static_cast<TVlastnostiSloupcu*>(e);
    if (rtl::SameText(c->PropertyName, name)) return c->ColumnIndex;
  }
  return -1;
}

// Returns 0, the title row, when there is no current element or no row shows it.
int32_t TStringGridMuj::RowOfCurrentElement() {
  TLesniMnozina* set = ObLesMN();
  TElement* current = set ? set->GetAktualniPrvek() : nullptr;
  if (!current) return 0;
  int32_t found = 0;
  for (int row = 1; row < RowCount(); ++row)
    if (Objects(0, row) == current) found = row;
  return found;
}

int32_t TStringGridMuj::GetColumnLeft(int32_t col) {
  // Each column takes its width and one pixel of line. Widths 40 and 60 put column 2 at 1 + 41 +
  // 61 = 103. Scrolling is not taken into account.
  int32_t left = 1;
  for (int c = 0; c < col && c < ColCount(); ++c) left += ColWidths(c) + 1;
  return left;
}

int32_t TStringGridMuj::RowTop(int32_t row) {
  int32_t top = 1;
  for (int r = 0; r < row && r < RowCount(); ++r) top += RowHeights(r) + 1;
  return top;
}

void TStringGridMuj::KeepCurrentRowVisible() {
  if (!ObLesMN()) return;
  int visible = VisibleRowCount();
  // Scrolls no further than needed: with 8 visible rows from row 3, moving to row 12 makes row 5
  // the top one.
  if (Row() > TopRow() + visible - 1) SetTopRow(Row() - visible + 1);
  else if (Row() < TopRow()) SetTopRow(Row());
}

bool TStringGridMuj::IsHighlighted(int32_t col, int32_t row) {
  switch (HighlightMode) {
    case 1: return col == Col() && row == Row();
    case 2: return row == Row();
    case 3: return col == Col();
    default: return false;
  }
}

// ---- read-only and sharing ----

bool TStringGridMuj::GetPouzeCteni() {
  TLesniMnozina* set = ObLesMN();
  // Without a set there is nothing to edit, so the grid reports itself read-only.
  return set ? set->GetPouzeCteni() : true;
}

void TStringGridMuj::SetPouzeCteni(bool value) {
  // Numbers the stage reached, for the message in the handler below.
  int step = 10;
  try {
    if (!ObLesMN()) {
      // With no set bound, editing is switched off whichever value was asked for.
      SetOptions(Options() & ~(goEditing | goAlwaysShowEditor));
      return;
    }
    if (value) {
      step = 11;
      ObLesMN()->SetPouzeCteni(true);
      step = 12;
      Application().ProcessMessages();
      step = 13;
      SetOptions(Options() & ~goEditing);
      step = 14;
      if (Col() > 1) {
        SetCol(Col() - 1);
        step = 15;
        Invalidate();
      }
    } else {
      step = 20;
      Application().ProcessMessages();
      step = 21;
      // Pending messages may have freed the set.
      if (TLesniMnozina* set = ObLesMN()) set->SetPouzeCteni(false);
      step = 22;
      Application().ProcessMessages();
      step = 23;
      // The set is asked again, and editing returns only if it really reports itself writable.
      if (TLesniMnozina* set = ObLesMN(); set && !set->GetPouzeCteni()) SetOptions(Options() | goEditing);
      step = 31;
    }
  } catch (const std::exception&) {
    rtl::ShowMessage("Pozor v TStringGridMuj.SetPouzeCteni  " + std::to_string(step));
  }
}

bool TStringGridMuj::GetKontrolovatSdileni() {
  TLesniMnozina* set = ObLesMN();
  return set ? set->KontrolovatSdileni : false;
}

void TStringGridMuj::SetKontrolovatSdileni(bool value) {
  if (TLesniMnozina* set = ObLesMN()) set->KontrolovatSdileni = value;
}

// ---- painting ----

void TStringGridMuj::Repaint() {
  if (ObLesMN()) return;
  TStringGrid::Repaint();
}

void TStringGridMuj::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  TCanvas& canvas = Canvas();
  if (row == 0) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(TitleColor);
    canvas.FillRect(rect);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(titleFont_);
    WrapTextOutShrink(&canvas, rect.Left, rect.Right, Cells(col, 0), uprostred, rect.Bottom, rect.Top);
    return;
  }
  if (row >= RowCount()) return;
  TObecnyLesniPrvek* element = RowElement(row);
  TVlastnostiSloupcu* column = ColumnDescriptor(col);
  if (!element || !column) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(cl3DLight);
    canvas.FillRect(rect);
    return;
  }
  TForm* form = GetParentForm(this);
  // The highlight shows only while the grid is the form's active control.
  bool highlighted = IsHighlighted(col, row) && form && form->ActiveControl() == this;
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(highlighted ? kNavy : element->GetUklBarva(column->PropertyName));
  canvas.FillRect(rect);
  if (int32_t mark = element->GetCellMark(column->PropertyName); mark > 0) DrawCellMark(canvas, rect, mark);
  canvas.Brush().SetStyle(bsClear);
  // Must come after DrawCellMark, which leaves its own small font on the canvas.
  canvas.Font().Assign(Font());
  if (highlighted) canvas.Font().SetColor(clYellow);
  TRect r = rect;
  bool fits = WrapTextOutShrink(&canvas, r.Left, r.Right, Cells(col, row), column->Alignment, r.Bottom, r.Top);
  // The row grows by 2 pixels at a time until the text fits or the limit is reached. The height
  // belongs to the whole row, so the tallest text among its cells decides.
  while (!fits && AutoRowHeight && RowHeights(row) < kMaxAutoRowHeight) {
    SetRowHeights(row, RowHeights(row) + 2);
    r.Bottom += 2;
    fits = WrapTextOutShrink(&canvas, r.Left, r.Right, Cells(col, row), column->Alignment, r.Bottom, r.Top);
  }
}

// ---- typing ----

bool RefusesTypedValue(const std::string& text, int32_t length, int32_t maxLength, char type, int32_t decimals) {
  // A maximum of 0 or less means no length limit.
  if (maxLength > 0 && length > maxLength) return true;
  // Empty text passes for every type, so a cell can be cleared.
  if (text.empty()) return false;
  switch (type) {
    case 'I': return !IsDigits(text);
    case 'A': return !IsLettersOnly(text);
    case 'F': {
      if (!IsFloatLenient(text)) return true;
      // Zero or fewer decimals means their number is not checked.
      if (decimals <= 0) return false;
      char separator = text.find(',') != std::string::npos ? ',' : '.';
      size_t at = text.find(separator);
      // Counts the characters after the separator: "12,345" has 6, with the comma at index 2, so 6
      // - 2 - 1 = 3 and a limit of 2 refuses it.
      return at != std::string::npos && static_cast<int32_t>(text.size() - at - 1) > decimals;
    }
    default: return false;
  }
}

// Puts the kept text back in the editor with the cursor at its end and nothing selected.
void RefuseEditedText(TCustomGrid& grid, const std::string& kept) {
  Beep32Times();
  grid.SetEditorText(kept);
  grid.SetEditorSel(static_cast<int>(kept.size()), 0);
}

// Blue turns yellow and any other colour turns aqua; either way the element counts as edited.
void ToggleEnteredColour(TObecnyLesniPrvek* element, const std::string& prop) {
  TColor colour = element->GetUklBarva(prop);
  element->SetUklBarva(prop, IsModraBarva(colour) ? clYellow : clAqua);
  element->BylEditovan = true;
}

// Fills a red shape over the right fifth of the cell, its left side shortened by a fifth at top
// and bottom, and writes the number there. Brush, pen and font stay changed on the canvas.
void DrawCellMark(TCanvas& canvas, const TRect& rect, int32_t mark) {
  int w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
  int x80 = rect.Left + static_cast<int>(std::lround(w * 0.8));
  int y20 = rect.Top + static_cast<int>(std::lround(h * 0.2));
  int y80 = rect.Top + static_cast<int>(std::lround(h * 0.8));
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clRed);
  canvas.Pen().SetColor(clRed);
  canvas.Polygon({{rect.Right, rect.Top}, {x80, y20}, {x80, y80}, {rect.Right, rect.Bottom}});
  canvas.Font().SetName("Small Fonts");
  canvas.Font().SetSize(7);
  canvas.Font().SetStyle(0);
  canvas.Font().SetColor(clBlack);
  canvas.TextOut(x80, y20, std::to_string(mark));
}

bool TStringGridMuj::Refuses(TVlastnostiSloupcu* column, const std::string& text) {
  return RefusesTypedValue(text, static_cast<int32_t>(text.size()), GetColumnMaxZnaku(column), GetColumnTypPolozky(column),
                           GetColumnPocetDesetin(column));
}

void TStringGridMuj::SetEditText(int col, int row, const std::string& value) {
  TObecnyLesniPrvek* element = BindingAlive() ? RowElement(row) : nullptr;
  TVlastnostiSloupcu* column = ColumnDescriptor(col);
  // A change colours the cell and flags the element before the checks, so a
  // refused value still shows that the user touched the cell.
  if (element && column && value != Cells(col, row)) {
    // Only the first change is recorded. Later keystrokes would find the cell already aqua, and
    // the colour it had before would be lost.
    if (!typing_.ElementRef)
      typing_ = {element->RefNumber(), column->PropertyName, element->GetUklBarva(column->PropertyName), element->BylEditovan};
    element->SetUklBarva(column->PropertyName, clAqua);
    element->BylEditovan = true;
  }
  if (Refuses(column, value)) {
    // The cell itself has not been changed yet, so it still holds the last accepted text.
    RefuseEditedText(*this, Cells(col, row));
    return;
  }
  TStringGrid::SetEditText(col, row, value);
}

void TStringGridMuj::KeyDown(uint16_t& key, TShiftState shift) {
  VybiraloSe = true;
  TStringGrid::KeyDown(key, shift);
}

void TStringGridMuj::KeyPress(char& key) {
  TVlastnostiSloupcu* column = ColumnDescriptor(Col());
  int32_t maxLength = GetColumnMaxZnaku(column);
  // Only characters from '0' upwards are held back, so Backspace, Enter, separators and the '$'
  // handled below still get through when the text is full.
  if (maxLength > 0 && EditorShowing() && static_cast<unsigned char>(key) >= '0') {
    int32_t length = static_cast<int32_t>(EditorText().size());
    // A selection will be replaced by the typed character, so its length is deducted: with a
    // maximum of 5, a full text with 2 characters selected still accepts input.
    if (length >= maxLength && length - EditorSelLength() >= maxLength) {
      key = 0;
      return;
    }
  }
  bool enter = key == '\r';
  if (key == '$') {
    if (TObecnyLesniPrvek* element = BindingAlive() ? RowElement(Row()) : nullptr; element && column) {
      // The toggle starts from the colour the value had before this edit's typing.
      UndoTyping();
      ToggleEnteredColour(element, column->PropertyName);
      InvalidateCell(Col(), Row());
    }
    // From here the key acts as Enter, so '$' never becomes part of the text.
    key = '\r';
    enter = true;
  }
  TStringGrid::KeyPress(key);
  if (enter) AfterEnter();
}

// The order matters: the value is stored and its element made current before any action reads
// them, and the cursor moves last, once the actions have run and the grid shows their results.
void TStringGridMuj::AfterEnter() {
  StopwatchStart();
  int32_t col = Col();
  TObecnyLesniPrvek* element = BindingAlive() ? RowElement(Row()) : nullptr;
  TVlastnostiSloupcu* column = ColumnDescriptor(col);
  // Noted before storing, after which the cell looks unchanged. SelectCell reads the flag when the
  // cursor leaves, and so still runs the exit actions.
  CellChanged = element && column && CellChangedByUser(col, Row());
  // An unchanged text is not written, and its typing leaves no colour; a
  // refused code keeps the cursor in its cell.
  bool refused = false;
  if (StoreChangedCells(&refused) == 0) UndoTyping();
  if (refused) return;
  // Looked up again because the setters may have freed the row.
  element = BindingAlive() ? RowElement(Row()) : nullptr;
  if (element && ObLesMN()) ObLesMN()->SetAktualniPrvek(element);
  std::string key = ColumnKey(col);
  std::string target;
  FindJumpTarget(key, 0, target);
  MessageElement->PostTextMessage(10, "PoEntruIExitu," + key, MessageElement);
  bool ran = false, refresh = false;
  RunImmediateEnterActions(key, ran, refresh);
  if (ran) Reload();
  // The second kind of jump rule is tried only after the actions have run, and only if the first
  // gave no target.
  if (target.empty()) FindJumpTarget(key, 1, target);
  // Without any cursor rule Enter goes one column to the right; from the last column the target is
  // empty.
  if (target == kNoCursorRules) target = col + 1 < ColCount() ? ColumnKey(col + 1) : std::string();
  JumpToControl(GetParentForm(this), target, true);
}

// ---- changing cell, leaving, mouse ----

bool TStringGridMuj::CanEditShow() const { return Row() >= 1 && TStringGrid::CanEditShow(); }

// Runs before the move, so Col() and Row() are still the cell being left, while the parameters
// name the one to enter. Whatever happens with the old cell, errors included, the base class
// decides whether the move takes place.
bool TStringGridMuj::SelectCell(int col, int row) {
  int step = 0;
  std::string diagnostic;
  try {
    step = 1;
    if (BindingAlive()) {
      step = 2;
      diagnostic = " colcount=" + std::to_string(ColCount()) + " rowcount=" + std::to_string(RowCount()) +
                   " col=" + std::to_string(Col()) + " row=" + std::to_string(Row());
      TVlastnostiSloupcu* column = ColumnDescriptor(Col());
      TObecnyLesniPrvek* element = RowElement(Row());
      step = 3;
      if (column && element) {
        diagnostic += " index=" + std::to_string(column->PropertyIndex);
        step = 4;
        bool changedByUser = CellChangedByUser(Col(), Row());
        step = 5;
        diagnostic.clear();
        // The text differs if the user typed and then moved away; the flag is set if AfterEnter
        // has already stored the value.
        if (changedByUser || CellChanged) {
          CellChanged = false;
          // Off during SetLRow; the flag has then been cleared without any exit action.
          if (StoreOnSelect) {
            step = 6;
            if (Editable()) StoreToSet();
            step = 7;
            bool ran = false;
            RunExitActions(ColumnKey(Col()), ran);
          }
        } else {
          UndoTyping();
        }
      }
    }
  } catch (const std::exception& e) {
    rtl::ShowMessage(" V SelectCell " + Name() + " je chyba číslo " + std::to_string(step) + " hláška:" + e.what() +
                     diagnostic);
  }
  return TStringGrid::SelectCell(col, row);
}

void TStringGridMuj::DoExit() {
  // Recorded even when no set is bound.
  LastExitedControl() = ColumnKey(Col());
  if (BindingAlive()) {
    if (TObecnyLesniPrvek* element = RowElement(Row())) ObLesMN()->SetAktualniPrvek(element);
    if ((Editable() ? StoreChangedCells() : 0) == 0) UndoTyping();
    // Two messages, since exit actions can be registered for the cell's key or for the grid's
    // name.
    MessageElement->PostTextMessage(10, "PoExitu," + ColumnKey(Col()), MessageElement);
    MessageElement->PostTextMessage(10, "PoExitu," + Name(), MessageElement);
  }
  TStringGrid::DoExit();
}

void TStringGridMuj::RestoreEditText(int col, int row, const std::string& text) {
  // Calls the base version directly, which avoids the colouring and checks of this class's own
  // SetEditText.
  TStringGrid::SetEditText(col, row, text);
  UndoTyping();
}

void TStringGridMuj::GridMouseDown(int x, int y, TShiftState, bool) {
  VybiraloSe = true;
  MouseDownX = x;
  MouseDownY = y;
}

void TStringGridMuj::GridMouseMove(int, int, TShiftState) {
  if (!DrzetRowVOknePoMnozineDoGridu) return;
  KeepCurrentRowVisible();
  // Reset so that later mouse moves do not undo the user's own scrolling.
  DrzetRowVOknePoMnozineDoGridu = false;
}

// ---------------------------------------------------------------------------
// Free routines

void RefreshGridIfVisible(TStringGridMuj* grid) {
  // A hidden grid is not refilled here, so it has to be reloaded when it is shown.
  if (!grid || !grid->Visible()) return;
  grid->Reload();
  grid->Repaint();
}

void CallDoExit(TWinControl* control) {
  if (control) control->DoExit();
}

void CallControlDoExit(TWinControl* control) { CallDoExit(control); }

bool IsDataField(TWinControl* control) {
  // A null control gives false, because dynamic_cast of a null pointer yields null;
  // ExitFocusedField relies on that.
  return dynamic_cast<TCustomGrid*>(control) || dynamic_cast<TComboBoxCiselnik*>(control);
}

// Runs the exit handling of the focused field while the focus stays where it is, so a value still
// being typed into a grid is stored.
void ExitFocusedField(TForm* form) {
  if (TWinControl* focused = form ? form->ActiveControl() : nullptr; IsDataField(focused)) CallDoExit(focused);
}

int32_t ControlCenterX(TControl* control) { return control->Left() + control->Width() / 2; }

// Halves the width with the same rounding as ControlCenterX, so the two agree: a control at 10
// with width 25 has its centre at 22, and centring it there gives 10 again.
void CenterControlAtX(TControl* control, int32_t x) { control->SetLeft(x - control->Width() / 2); }

void PlaceBelow(TControl* control, TControl* above) { control->SetTop(above->Top() + above->Height()); }
