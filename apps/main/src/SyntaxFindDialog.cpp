/*
 * Builds a modal find-and-replace dialog and turns the state of its controls into a search text, a
 * replacement text and a set of option flags. A caller presets it through the setters, shows it,
 * and reads the answers back from the same controls, which hold all of the dialog's state. Small
 * handlers tied to the controls keep the enabled state of the buttons and options in step with
 * what is typed and chosen. When the dialog is confirmed, the search text moves to the top of the
 * search box's drop-down list.
 */
#include "silvarex/SyntaxFindDialog.h"

#include <algorithm>

#include "ui/FormTable.h"
#include "ui/StdCtrls.h"

namespace {
constexpr int kFindDialogMinWidth = 360;
// Serves as the opening height and as both the lower and the upper height limit, so the three
// cannot drift apart.
constexpr int kFindDialogHeight = 400;
}  // namespace

const TClassInfo& TSyntaxFindDialog::StaticClass() {
  return rtl::PlainClassInfo<TSyntaxFindDialog>("TSyntaxFindDialog", TForm::StaticClass(), "SyntaxFindDialog");
}

TSyntaxFindDialog::TSyntaxFindDialog(TComponent* owner) : TForm(owner) {
  SetCaption("Find or replace text");
  SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
  SetPosition(TPosition::poScreenCenter);
  SetBounds(0, 0, 420, kFindDialogHeight);
  // Each row gives class, name, parent, left, top, width, height and caption, then optionally an
  // alignment and further properties. An empty parent puts the control on the form itself;
  // otherwise the position counts from the named group box. The ModalResult values tell the caller
  // how the dialog ended: 1 for b_OK, 8 for b_ReplaceAll, 2 for b_Cancel.
  BuildControls(*this, {
      {&TLabel::StaticClass, "l_FindText", "", 8, 12, 88, 13, "Text to find:"},
      {&TComboBox::StaticClass, "FindTextComboBox", "", 100, 8, 300, 21, ""},
      {&TLabel::StaticClass, "l_NewText", "", 8, 40, 88, 13, "Text to insert:"},
      {&TComboBox::StaticClass, "NewTextComboBox", "", 100, 36, 300, 21, ""},
      {&TGroupBox::StaticClass, "gb_Operation", "", 8, 64, 392, 46, " Operation: "},
      {&TRadioButton::StaticClass, "rb_SearchOnly", "gb_Operation", 12, 20, 170, 17, "Search only", TAlign::alNone,
       {{"Checked", "True"}}},
      {&TRadioButton::StaticClass, "rb_SearchReplace", "gb_Operation", 200, 20, 180, 17, "Search and replace"},
      {&TGroupBox::StaticClass, "gb_Options", "", 8, 116, 392, 88, " Options: "},
      {&TCheckBox::StaticClass, "cb_MatchCase", "gb_Options", 12, 20, 180, 17, "&Case sensitive"},
      {&TCheckBox::StaticClass, "cb_WholeWords", "gb_Options", 12, 42, 180, 17, "&Whole words only"},
      {&TCheckBox::StaticClass, "cb_IgnoreNonSpacing", "gb_Options", 12, 64, 190, 17, "&Ignore non-spacing characters"},
      {&TCheckBox::StaticClass, "cb_SpaceCompression", "gb_Options", 210, 20, 176, 17, "Space c&ompression",
       TAlign::alNone, {{"Hint", "Treat continous space characters as one space"}}},
      {&TCheckBox::StaticClass, "cb_RegularExpression", "gb_Options", 210, 42, 176, 17, "&Regular expression"},
      {&TCheckBox::StaticClass, "cb_PromptOnReplace", "gb_Options", 210, 64, 176, 17, "&Prompt on replace"},
      {&TGroupBox::StaticClass, "gb_Direction", "", 8, 210, 192, 66, " Direction: "},
      {&TRadioButton::StaticClass, "rb_Forward", "gb_Direction", 12, 20, 170, 17, "Forwar&d", TAlign::alNone,
       {{"Checked", "True"}}},
      {&TRadioButton::StaticClass, "rb_Backward", "gb_Direction", 12, 42, 170, 17, "&Backward"},
      {&TGroupBox::StaticClass, "gb_Scope", "", 208, 210, 192, 66, " Scope: "},
      {&TRadioButton::StaticClass, "rb_Global", "gb_Scope", 12, 20, 170, 17, "&Global", TAlign::alNone,
       {{"Checked", "True"}}},
      {&TRadioButton::StaticClass, "rb_SelectedText", "gb_Scope", 12, 42, 170, 17, "&Selected text"},
      {&TGroupBox::StaticClass, "gb_Origin", "", 8, 282, 192, 66, "Origin: "},
      {&TRadioButton::StaticClass, "rb_FromCursor", "gb_Origin", 12, 20, 170, 17, "&From cursor"},
      {&TRadioButton::StaticClass, "rb_FromHome", "gb_Origin", 12, 42, 170, 17, "From &home position",
       TAlign::alNone, {{"Checked", "True"}}},
      {&TButton::StaticClass, "b_OK", "", 320, 288, 80, 25, "OK", TAlign::alNone,
       {{"Default", "True"}, {"ModalResult", "1"}}},
      {&TButton::StaticClass, "b_ReplaceAll", "", 232, 322, 80, 25, "Replace &all", TAlign::alNone,
       {{"ModalResult", "8"}}},
      {&TButton::StaticClass, "b_Cancel", "", 320, 322, 80, 25, "Cancel", TAlign::alNone,
       {{"Cancel", "True"}, {"ModalResult", "2"}}},
  });
  // The lookups go by name, so renaming a row in the table above means changing the string here as
  // well.
  l_FindText = &ControlByName<TLabel>(*this, "l_FindText");
  FindTextComboBox = &ControlByName<TComboBox>(*this, "FindTextComboBox");
  l_NewText = &ControlByName<TLabel>(*this, "l_NewText");
  NewTextComboBox = &ControlByName<TComboBox>(*this, "NewTextComboBox");
  gb_Operation = &ControlByName<TGroupBox>(*this, "gb_Operation");
  rb_SearchOnly = &ControlByName<TRadioButton>(*this, "rb_SearchOnly");
  rb_SearchReplace = &ControlByName<TRadioButton>(*this, "rb_SearchReplace");
  gb_Options = &ControlByName<TGroupBox>(*this, "gb_Options");
  cb_MatchCase = &ControlByName<TCheckBox>(*this, "cb_MatchCase");
  cb_WholeWords = &ControlByName<TCheckBox>(*this, "cb_WholeWords");
  cb_IgnoreNonSpacing = &ControlByName<TCheckBox>(*this, "cb_IgnoreNonSpacing");
  cb_SpaceCompression = &ControlByName<TCheckBox>(*this, "cb_SpaceCompression");
  cb_RegularExpression = &ControlByName<TCheckBox>(*this, "cb_RegularExpression");
  cb_PromptOnReplace = &ControlByName<TCheckBox>(*this, "cb_PromptOnReplace");
  gb_Direction = &ControlByName<TGroupBox>(*this, "gb_Direction");
  rb_Forward = &ControlByName<TRadioButton>(*this, "rb_Forward");
  rb_Backward = &ControlByName<TRadioButton>(*this, "rb_Backward");
  gb_Scope = &ControlByName<TGroupBox>(*this, "gb_Scope");
  rb_Global = &ControlByName<TRadioButton>(*this, "rb_Global");
  rb_SelectedText = &ControlByName<TRadioButton>(*this, "rb_SelectedText");
  gb_Origin = &ControlByName<TGroupBox>(*this, "gb_Origin");
  rb_FromCursor = &ControlByName<TRadioButton>(*this, "rb_FromCursor");
  rb_FromHome = &ControlByName<TRadioButton>(*this, "rb_FromHome");
  b_OK = &ControlByName<TButton>(*this, "b_OK");
  b_ReplaceAll = &ControlByName<TButton>(*this, "b_ReplaceAll");
  b_Cancel = &ControlByName<TButton>(*this, "b_Cancel");
  SetActiveControl(FindTextComboBox);

  // Wider at will, never narrower than the controls need; the height stays.
  SetConstraints({kFindDialogMinWidth, kFindDialogHeight, 0, kFindDialogHeight});
  // Values preset before the dialog appears are brought in line with the enabled states at this
  // point.
  OnShow = [this](TObject*) { Activated(); };
  rb_SearchOnly->OnClick = [this](TObject*) { OperationChanged(); };
  rb_SearchReplace->OnClick = [this](TObject*) { OperationChanged(); };
  FindTextComboBox->OnChange = [this](TObject*) { SearchTextChanged(); };
  cb_RegularExpression->OnClick = [this](TObject*) { RegularExpressionChanged(); };
  cb_IgnoreNonSpacing->OnClick = [this](TObject*) { RegularExpressionChanged(); };
  // Both confirming buttons record the search text; b_Cancel has no such handler, so a cancelled
  // search leaves the list as it was.
  b_OK->OnClick = [this](TObject*) { KeepSearchText(); };
  b_ReplaceAll->OnClick = [this](TObject*) { KeepSearchText(); };
}

std::string TSyntaxFindDialog::SearchText() const { return FindTextComboBox->Text(); }

// The handler is called directly, so the buttons match the new text whether or not SetText raises
// OnChange.
void TSyntaxFindDialog::SetSearchText(const std::string& text) {
  FindTextComboBox->SetText(text);
  SearchTextChanged();
}

std::string TSyntaxFindDialog::ReplaceText() const { return NewTextComboBox->Text(); }

bool TSyntaxFindDialog::Replacing() const { return rb_SearchReplace->Checked(); }

// Checks one button of the pair and reapplies the dependent states itself, without relying on a
// click event. Running OperationChanged twice does no harm, since it derives everything from the
// current state.
void TSyntaxFindDialog::SetReplacing(bool replacing) {
  (replacing ? rb_SearchReplace : rb_SearchOnly)->SetChecked(true);
  OperationChanged();
}

void TSyntaxFindDialog::SetSelectedOnly(bool selectedOnly) {
  (selectedOnly ? rb_SelectedText : rb_Global)->SetChecked(true);
}

// Builds the flags from zero on each call. Only one side of each radio pair has a flag;
// rb_Forward, rb_Global and rb_FromCursor are expressed by a missing bit. With the initial radio
// choices and all check boxes clear, the result is ssoEntireScope alone, from rb_FromHome. Whether
// to replace is not among the flags; Replacing() answers that.
TSearchOptions TSyntaxFindDialog::SearchOptions() const {
  TSearchOptions options = 0;
  if (cb_MatchCase->Checked()) options |= ssoMatchCase;
  if (cb_WholeWords->Checked()) options |= ssoWholeWord;
  if (rb_Backward->Checked()) options |= ssoBackwards;
  if (rb_FromHome->Checked()) options |= ssoEntireScope;
  if (rb_SelectedText->Checked()) options |= ssoSelectedOnly;
  if (cb_IgnoreNonSpacing->Checked()) options |= ssoIgnoreNonSpacing;
  if (cb_SpaceCompression->Checked()) options |= ssoSpaceCompress;
  if (cb_RegularExpression->Checked()) options |= ssoRegExpr;
  if (cb_PromptOnReplace->Checked()) options |= ssoPrompt;
  return options;
}

// SearchTextChanged has to come second: OperationChanged reads b_OK's enabled state, which may
// still be out of date, and the second call sets b_OK from the text and then works out
// b_ReplaceAll again.
void TSyntaxFindDialog::Activated() {
  OperationChanged();
  SearchTextChanged();
  SetActiveControl(FindTextComboBox);
}

void TSyntaxFindDialog::OperationChanged() {
  bool replacing = Replacing();
  l_NewText->SetEnabled(replacing);
  NewTextComboBox->SetEnabled(replacing);
  cb_PromptOnReplace->SetEnabled(replacing);
  // Uses b_OK's state as the sign that there is a search text, so b_ReplaceAll needs both a
  // replace operation and something to find.
  b_ReplaceAll->SetEnabled(replacing && b_OK->Enabled());
}

// b_OK must be updated first because the next line reads it back. Clearing the text disables both
// buttons, so an empty string cannot be confirmed by a click.
void TSyntaxFindDialog::SearchTextChanged() {
  b_OK->SetEnabled(!SearchText().empty());
  b_ReplaceAll->SetEnabled(b_OK->Enabled() && Replacing());
}

// Only the regular expression box decides the outcome; a click on cb_IgnoreNonSpacing merely
// reapplies the same state. The disabled controls keep their checked state and come back unchanged
// when the box is cleared.
void TSyntaxFindDialog::RegularExpressionChanged() {
  bool plain = !cb_RegularExpression->Checked();
  // The casts give the braced list a single element type, which the mix of check boxes and radio
  // buttons would not have by itself.
  for (TControl* c : {static_cast<TControl*>(cb_SpaceCompression), static_cast<TControl*>(cb_WholeWords),
                      static_cast<TControl*>(rb_Forward), static_cast<TControl*>(rb_Backward)})
    c->SetEnabled(plain);
}

// Moves the text to the front of the list without leaving duplicates. With the items a, b, a and
// the text a, indexes 2 and 0 are deleted and a is inserted, leaving a, b.
void TSyntaxFindDialog::KeepSearchText() {
  // Copied before the list is touched, so that changes to the items cannot affect the text being
  // stored.
  std::string text = SearchText();
  TComboItems& items = FindTextComboBox->Items();
  // Runs from the end so that a deletion does not shift the items still to be checked.
  for (int i = items.Count() - 1; i >= 0; --i)
    if (items.Strings(i) == text) items.Delete(i);
  items.Insert(0, text);
  FindTextComboBox->SetItemIndex(0);
}
