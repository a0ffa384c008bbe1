#pragma once
// The find and replace dialog of the script workbench: the text to find and
// the text to insert with their earlier texts, the operation, the options, the
// direction, the scope and the origin. A workbench window keeps one dialog for
// its whole life, so the settings of one search carry over to the next.
#include <string>

#include "ui/Forms.h"
#include "ui/SyntaxEdit.h"

class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TRadioButton;

class TSyntaxFindDialog : public TForm {
  SX_CLASS(TSyntaxFindDialog)
 public:
  explicit TSyntaxFindDialog(TComponent* owner = nullptr);

  TLabel* l_FindText = nullptr;
  TComboBox* FindTextComboBox = nullptr;
  TLabel* l_NewText = nullptr;
  TComboBox* NewTextComboBox = nullptr;
  TGroupBox* gb_Operation = nullptr;
  TRadioButton* rb_SearchOnly = nullptr;
  TRadioButton* rb_SearchReplace = nullptr;
  TGroupBox* gb_Options = nullptr;
  TCheckBox* cb_MatchCase = nullptr;
  TCheckBox* cb_WholeWords = nullptr;
  TCheckBox* cb_IgnoreNonSpacing = nullptr;
  TCheckBox* cb_SpaceCompression = nullptr;
  TCheckBox* cb_RegularExpression = nullptr;
  TCheckBox* cb_PromptOnReplace = nullptr;
  TGroupBox* gb_Direction = nullptr;
  TRadioButton* rb_Forward = nullptr;
  TRadioButton* rb_Backward = nullptr;
  TGroupBox* gb_Scope = nullptr;
  TRadioButton* rb_Global = nullptr;
  TRadioButton* rb_SelectedText = nullptr;
  TGroupBox* gb_Origin = nullptr;
  TRadioButton* rb_FromCursor = nullptr;
  TRadioButton* rb_FromHome = nullptr;
  TButton* b_OK = nullptr;
  TButton* b_ReplaceAll = nullptr;
  TButton* b_Cancel = nullptr;

  std::string SearchText() const;
  void SetSearchText(const std::string& text);
  std::string ReplaceText() const;
  // "Search and replace" (else "Search only").
  bool Replacing() const;
  void SetReplacing(bool replacing);
  // "&Selected text" (else "&Global").
  void SetSelectedOnly(bool selectedOnly);

  // The editor's search options the dialog's boxes stand for (replacing and
  // replacing all are the caller's to add).
  TSearchOptions SearchOptions() const;

  // What activation does: the enabling rules and the focus in the text to find.
  void Activated();

 private:
  void OperationChanged();
  void SearchTextChanged();
  void RegularExpressionChanged();
  // "OK" and "Replace &all": the text to find goes to the top of its list.
  void KeepSearchText();
};
