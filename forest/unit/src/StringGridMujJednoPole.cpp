/*
 * A grid of one cell shows and edits one named property of a forest element. Reload brings the
 * value from the element into the cell, SetEditText checks and marks what is typed, and
 * StoreIfChanged writes it back on Enter or when the field is left. The record edit_ holds the
 * state from before the change, so that Escape can undo text, colour and flags. After Enter,
 * AfterEnter runs the field's actions, partly through messages to its own message element, and
 * moves the cursor. A code box beside the field counts as part of the same edit.
 */
#include "unit/StringGridMujJednoPole.h"

#include <exception>

#include "framework/Message.h"
#include "framework/NerionClasses.h"
#include "framework/PropertyAccess.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"
#include "unit/PohybKurzoru.h"
#include "unit/StringGridMuj.h"
#include "unit/TextLayout.h"

// ---------------------------------------------------------------------------
// TStringGridMujJednoPoleElement

const TClassInfo& TStringGridMujJednoPoleElement::StaticClass() {
  return rtl::PlainClassInfo<TStringGridMujJednoPoleElement>("TStringGridMujJednoPoleElement",
                                                             TOwnerElement::StaticClass(), "StringGridMuj");
}

// Takes text messages numbered 10 and passes the others to the base class. Such a message counts
// as handled even with no Grid to act on.
void TStringGridMujJednoPoleElement::HandleMessage(TNerionMessage& message, bool& handled) {
  auto* text = dynamic_cast<TNerionTextMessage*>(&message);
  if (message.Message != 10 || !text) {
    TOwnerElement::HandleMessage(message, handled);
    return;
  }
  handled = true;
  if (!Grid) return;
  std::string key = Grid->Name();
  RunEnterActions(key, EnterActionsRan);
  RunExitActions(key, ExitActionsRan);
  // AfterEnter posts an empty text first and "refresh" when immediate actions ran; "refresh"
  // repaints the form even if neither flag is set.
  if (EnterActionsRan || ExitActionsRan || text->Text == "refresh")
    if (TForm* form = GetParentForm(Grid)) form->Repaint();
}

// ---------------------------------------------------------------------------
// TStringGridMujJednoPole

const TClassInfo& TStringGridMujJednoPole::StaticClass() {
  using T = TStringGridMujJednoPole;
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TStringGridMujJednoPole", &TStringGrid::StaticClass(), "StringGridMuj")
          .propT<int32_t>("PoziceTisku", [](T& g) { return static_cast<int32_t>(g.PoziceTisku); },
                          [](T& g, int32_t v) { g.PoziceTisku = static_cast<TPoziceTisku>(v); })
          .field("DoubleWidth", &T::DoubleWidth)
          .field("DoublePrec", &T::DoublePrec)
          .field("JmenoProperty", &T::JmenoProperty)
          .prop("StringProperty", &T::GetStringProperty, &T::SetStringProperty)
          .prop("Mheight", &T::GetMheight, &T::SetMheight)
          .prop("Mwidth", &T::GetMwidth, &T::SetMwidth)
          .prop("PouzeCteni", &T::GetPouzeCteni, &T::SetPouzeCteni)
          .field("PocetZnaku", &T::PocetZnaku)
          .field("TypPolozky", &T::TypPolozky)
          .field("DesMista", &T::DesMista);
  return info;
}

void RegisterStringGridMujJednoPoleClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterElementClass(TStringGridMujJednoPoleElement::StaticClass());
}

TStringGridMujJednoPole::TStringGridMujJednoPole(TComponent* owner) : TStringGrid(owner) {
  SetColCount(1);
  SetRowCount(1);
  SetFixedCols(0);
  SetFixedRows(0);
  SetScrollBars(TScrollStyle::ssNone);
  SetBorderStyle(TBorderStyle::bsNone);
  SetDataEntryFont(Font());
  // Owned here and deleted in the destructor; its Grid points back to this field.
  MessageElement = new TStringGridMujJednoPoleElement;
  MessageElement->Grid = this;
}

TStringGridMujJednoPole::~TStringGridMujJednoPole() {
  // Cleared before the delete, so that the element no longer refers to a field being destroyed.
  MessageElement->Grid = nullptr;
  delete MessageElement;
}

// The element is kept as a reference number and looked up on each call; 0 means none. Callers test
// the result for null.
TObecnyLesniPrvek* TStringGridMujJednoPole::Prvek() {
  return prvekRef_ ? dynamic_cast<TObecnyLesniPrvek*>(TObject::FromRefNumber(prvekRef_)) : nullptr;
}

// Binding does not reload the cell; Reload does that.
void TStringGridMujJednoPole::SetPrvek(TObecnyLesniPrvek* element) {
  int32_t ref = element ? element->RefNumber() : 0;
  if (ref != prvekRef_) edit_ = {Cells(0, 0)};  // what was remembered belongs to the element left
  prvekRef_ = ref;
}

// Gives an empty text without an element, "*" when the element lacks the property and "###" after
// an exception. The step number in the message tells how far the reading got.
std::string TStringGridMujJednoPole::GetStringProperty() {
  TObecnyLesniPrvek* element = Prvek();
  if (!element) return {};
  int step = 0;
  try {
    step = 1;
    if (!element->HasProperty(JmenoProperty)) return "*";
    step = 2;
    std::string text = element->GetPropValue(JmenoProperty);
    step = 3;
    // A DoubleWidth of -1 leaves the text as it came; otherwise it is read as a number and
    // formatted, a negative DoublePrec counting as 0.
    if (DoubleWidth != -1) {
      step = 4;
      double value = StrToFloatLenient(text);
      step = 5;
      text = FormatFixed(DoubleWidth, DoublePrec < 0 ? 0 : DoublePrec, value);
    }
    // Tested after formatting and on the exact text, so "0" is blanked but "0.00" is not.
    if (NulaPrazdna && text == "0") text.clear();
    return text;
  } catch (const std::exception&) {
    rtl::ShowMessage("Chyba ### v " + Name() + " jmp.pr.\"" + JmenoProperty + "\". Číslo chyby:" + std::to_string(step) +
                     " v prvku " + element->GetName());
    return "###";
  }
}

void TStringGridMujJednoPole::SetStringProperty(const std::string& text) {
  if (TObecnyLesniPrvek* element = Prvek()) SetPropByName(element, JmenoProperty, text);
}

// The row is smaller than the control: a height of 20 gives a row of 16 with a single border and
// 19 without. Set the border style first, as a later change does not resize the row here.
void TStringGridMujJednoPole::SetMheight(int32_t height) {
  SetHeight(height);
  SetRowHeights(0, BorderStyle() == TBorderStyle::bsSingle ? height - 4 : height - 1);
}

void TStringGridMujJednoPole::SetMwidth(int32_t width) {
  SetWidth(width);
  SetColWidths(0, BorderStyle() == TBorderStyle::bsSingle ? width - 4 : width - 1);
}

// Without an element the field is read-only whatever the value, and the reload empties it.
// Clearing goEditing also stops StoreIfChanged from writing.
void TStringGridMujJednoPole::SetPouzeCteni(bool value) {
  if (!Prvek() || value) {
    SetOptions(Options() & ~(goEditing | goAlwaysShowEditor));
    if (!Prvek()) Reload();
    return;
  }
  SetOptions(Options() | goEditing);
  Reload();
}

void TStringGridMujJednoPole::StoreValue() { SetStringProperty(Cells(0, 0)); }

void TStringGridMujJednoPole::Reload() {
  FieldEdited = false;
  SetCells(0, 0, GetStringProperty());
  // Shown again in the middle of a change, the edit keeps its start so that
  // Escape can go back to it.
  if (!edit_.Noted) edit_.Text = Cells(0, 0);
  UpdateEditor();
}

// ---- the edit: from entering to leaving or Enter ----

void TStringGridMujJednoPole::BeginEdit() { edit_ = {Cells(0, 0)}; }

// After a handover between the grid and its code box the starting text is kept, so both controls
// share one edit and one undo.
void TStringGridMujJednoPole::EnterEdit() {
  if (!handover_) BeginEdit();
  handover_ = false;
}

void TStringGridMujJednoPole::LeaveEdit(TWinControl* from) {
  TForm* form = GetParentForm(this);
  // The form must already name the control being entered; otherwise a handover cannot be told from
  // leaving the field.
  TWinControl* next = form ? form->ActiveControl() : nullptr;
  handover_ = CodeBox && next != from && (next == this || next == CodeBox);
  // Leaving for good accepts the change: the noted state is dropped and the colour stays.
  if (!handover_) edit_.Noted = edit_.Written = false;
}

void TStringGridMujJednoPole::NoteChange(bool written) {
  TObecnyLesniPrvek* element = Prvek();
  if (!element) return;
  // The first change alone takes the snapshot; a later one would record the changed colour as the
  // original. Call this before altering colour or flags.
  if (!edit_.Noted) {
    edit_.Noted = true;
    edit_.Colour = element->GetUklBarva(JmenoProperty);
    edit_.BylEditovan = element->BylEditovan;
    edit_.FieldEdited = FieldEdited;
  }
  if (written) edit_.Written = true;
}

void TStringGridMujJednoPole::RestoreColour() {
  if (!edit_.Noted) return;
  // Dropped even when the element is gone, so that a second call does nothing.
  edit_.Noted = false;
  TObecnyLesniPrvek* element = Prvek();
  if (!element) return;
  element->SetUklBarva(JmenoProperty, edit_.Colour);
  element->BylEditovan = edit_.BylEditovan;
  FieldEdited = edit_.FieldEdited;
  InvalidateCell(0, 0);
}

TStringGridMujJednoPole::TStored TStringGridMujJednoPole::StoreIfChanged() {
  if (!Prvek() || !(Options() & goEditing)) return TStored::Nothing;
  if (!TextChanged()) {
    // Typing that ended at the starting text leaves no colour or edited flag behind.
    RestoreColour();
    return TStored::Nothing;
  }
  if (auto* box = dynamic_cast<TComboBoxMuj*>(CodeBox); box && !box->Stores(Cells(0, 0))) {
    // Copied first, because RestoreEdit overwrites the cell and the message still needs the
    // refused text.
    const std::string typed = Cells(0, 0);
    RestoreEdit();
    if (auto* over = dynamic_cast<TComboBoxCiselnik*>(box)) over->ShowValue();
    box->TellNotStored(typed, GetStringProperty());
    return TStored::Refused;
  }
  StoreValue();
  // Tells RestoreEdit that the element holds the new value and must be written back too.
  edit_.Written = true;
  return TStored::Stored;
}

// Takes the caption of a label whose FocusControl is this grid or its code box; the last match
// wins. The test for a null FocusControl keeps unattached labels from matching a missing code box.
std::string TStringGridMujJednoPole::Title() {
  std::string caption;
  if (TComponent* owner = Owner())
    for (int i = 0; i < owner->ComponentCount(); ++i)
      if (auto* label = dynamic_cast<TLabel*>(owner->Components(i));
          label && label->FocusControl && (label->FocusControl == this || label->FocusControl == CodeBox))
        caption = label->Caption();
  return FieldTitle(caption, JmenoProperty);
}

// Returns false when there is nothing to undo, which lets KeyDown pass Escape on.
bool TStringGridMujJednoPole::RestoreEdit() {
  if (!Prvek() || (!TextChanged() && !edit_.Noted && !edit_.Written)) return false;
  if (edit_.Written) SetStringProperty(edit_.Text);
  edit_.Written = false;
  SetCells(0, 0, edit_.Text);
  RestoreColour();
  UpdateEditor();
  return true;
}

void TStringGridMujJednoPole::RestoreEditText(int col, int row, const std::string& text) {
  // Calls the base directly, so that putting a text back is neither checked nor coloured as a new
  // change.
  TStringGrid::SetEditText(col, row, text);
  RestoreColour();
}

void TStringGridMujJednoPole::Repaint() {
  // With an element bound this call does nothing; painting then comes from invalidated cells and
  // the form.
  if (Prvek()) return;
  TStringGrid::Repaint();
}

void TStringGridMujJednoPole::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  TCanvas& canvas = Canvas();
  TObecnyLesniPrvek* element = Prvek();
  if (!element) {
    TStringGrid::DrawCell(col, row, rect, state);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clInfoBk);
    canvas.FillRect(rect);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(Font());
    WrapTextOutShrink(&canvas, rect.Left + 1, rect.Right - 1, Cells(col, row), PoziceTisku, rect.Bottom, rect.Top);
    return;
  }
  TForm* form = GetParentForm(this);
  bool active = form && form->ActiveControl() == this;
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(active ? clNavy : element->GetUklBarva(JmenoProperty));
  canvas.FillRect(rect);
  canvas.Brush().SetStyle(bsClear);
  // Assigned anew at each painting, so the yellow of an active field does not remain once it loses
  // focus.
  canvas.Font().Assign(Font());
  if (active) canvas.Font().SetColor(clYellow);
  // Painted from the element, not from the cell, so text not yet stored does not appear here.
  WrapTextOutShrink(&canvas, rect.Left + 1, rect.Right - 1, GetStringProperty(), PoziceTisku, rect.Bottom, rect.Top);
  if (int32_t mark = element->GetCellMark(JmenoProperty); mark > 0) DrawCellMark(canvas, rect, mark);
}

void TStringGridMujJednoPole::SetEditText(int col, int row, const std::string& value) {
  if (TObecnyLesniPrvek* element = Prvek()) {
    // Coloured and flagged before the checks, as in the set-bound grid.
    if (value != Cells(col, row)) {
      NoteChange(false);
      element->SetUklBarva(JmenoProperty, clAqua);
      element->BylEditovan = true;
      FieldEdited = true;
    }
    if (RefusesValue(value)) {
      // The base call is skipped, so the cell does not take the refused text by this path.
      RefuseEditedText(*this, Cells(col, row));
      return;
    }
  }
  TStringGrid::SetEditText(col, row, value);
}

void TStringGridMujJednoPole::KeyDown(uint16_t& key, TShiftState shift) {
  // Escape with nothing to put back goes on to the window.
  if (key == VK_ESCAPE && RestoreEdit()) {
    key = 0;
    return;
  }
  // The field entered by a click opens its code list as the box does.
  if (auto* box = dynamic_cast<TComboBox*>(CodeBox);
      box && (key == VK_F4 || (key == VK_DOWN && (shift & ssAlt))) && box->CanFocus()) {
    key = 0;
    if (TForm* form = GetParentForm(this)) form->SetActiveControl(box);
    // If the box did not get the focus, its list stays closed.
    if (!box->Focused()) return;
    box->SetDroppedDown(true);
    return;
  }
  TStringGrid::KeyDown(key, shift);
}

// Selected text will be replaced and does not count: with a limit of 5, a full text of 5 refuses a
// key, but with 2 selected it takes one. A limit of 0 means none.
bool TStringGridMujJednoPole::RefusesLength(int32_t length, int32_t selected) const {
  return PocetZnaku > 0 && length >= PocetZnaku && length - selected >= PocetZnaku;
}

bool TStringGridMujJednoPole::RefusesKey(char key, int32_t length, int32_t selected) const {
  auto code = static_cast<unsigned char>(key);
  // Codes below '0', such as Backspace, Enter, the minus sign and the decimal separators, pass
  // even when the field is full. Whole values are checked later by RefusesValue.
  if (code >= '0' && RefusesLength(length, selected)) return true;
  return (TypPolozky == 'I' || TypPolozky == 'F') && code > '9';
}

bool TStringGridMujJednoPole::RefusesValue(const std::string& value) const {
  return RefusesTypedValue(value, static_cast<int32_t>(rtl::Trim(value).size()), PocetZnaku, TypPolozky, DesMista);
}

void TStringGridMujJednoPole::KeyPress(char& key) {
  TObecnyLesniPrvek* element = Prvek();
  if (!element) {
    TStringGrid::KeyPress(key);
    return;
  }
  const bool showing = EditorShowing();
  if (RefusesKey(key, showing ? static_cast<int32_t>(EditorText().size()) : 0, showing ? EditorSelLength() : 0)) {
    key = 0;
    return;
  }
  bool enter = key == '\r';
  // '$' toggles the colour and then acts as Enter. RestoreColour has dropped the snapshot by then,
  // so StoreIfChanged does not undo the toggle.
  if (key == '$') {
    // The toggle starts from the colour the value had before this edit's typing.
    RestoreColour();
    ToggleEnteredColour(element, JmenoProperty);
    FieldEdited = true;
    InvalidateCell(0, 0);
    key = '\r';
    enter = true;
  }
  // The base may change key, so Enter is remembered in a local before this call.
  TStringGrid::KeyPress(key);
  if (enter) AfterEnter();
}

void TStringGridMujJednoPole::AfterEnter() {
  StopwatchStart();
  // An unchanged text is not written; a refused one keeps the cursor here.
  const TStored stored = StoreIfChanged();
  // The text now in the cell becomes the new start, so Escape after Enter does not go back past
  // it.
  BeginEdit();
  if (stored == TStored::Refused) return;
  const std::string key = Name();
  std::string target;
  // The target is looked up before the actions run; the second lookup below is made if this one
  // found none.
  FindJumpTarget(key, 0, target);
  MessageElement->PostTextMessage(10, "", MessageElement);
  bool ran = false, refresh = false;
  RunImmediateEnterActions(key, ran, refresh);
  TForm* form = GetParentForm(this);
  if (refresh && form) form->Repaint();
  if (ran) MessageElement->PostTextMessage(10, "refresh", MessageElement);
  if (target.empty()) FindJumpTarget(key, 1, target);
  if (target == kNoCursorRules) target.clear();
  // The jump makes this field lose focus, and DoExit would otherwise run the exit actions here;
  // the posted message runs them. The flag is set back on an exception too.
  ExitActionsOn = false;
  try {
    JumpToControl(form, target, false);
  } catch (...) {
    ExitActionsOn = true;
    throw;
  }
  ExitActionsOn = true;
  // When the jump ends in a combo box, waiting messages are handled first and the jump is then
  // repeated.
  if (form && dynamic_cast<TComboBox*>(form->ActiveControl())) {
    Application().ProcessMessages();
    JumpToControl(form, target, true);
  }
}

void TStringGridMujJednoPole::DoEnter() {
  EnterEdit();
  TStringGrid::DoEnter();
}

void TStringGridMujJednoPole::DoExit() {
  LastExitedControl() = Name();
  // Must come before LeaveEdit, which clears the noted state that undoing a refused or unchanged
  // text needs.
  StoreIfChanged();
  LeaveEdit(this);
  if (FieldEdited && ExitActionsOn) {
    // Cleared before the actions run, so that one change runs them once.
    FieldEdited = false;
    bool ran = false;
    RunExitActions(Name(), ran);
    if (ran)
      if (TForm* form = GetParentForm(this)) form->Repaint();
  }
  TStringGrid::DoExit();
}

void RefreshFieldGridIfVisible(TStringGridMujJednoPole* field) {
  if (!field || !field->Visible()) return;
  field->Reload();
  field->Repaint();
}
