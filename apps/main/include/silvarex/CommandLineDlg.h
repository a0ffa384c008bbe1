#pragma once
// The script workbench: a developer window in which a command script or an
// OIL program is written, loaded, saved and run against the running program's
// element model, with a result pane, the editor's options and a find dialog.
// Any number of windows may be open; each has its own interpreter, its own
// copy of the file history and its own find dialog.
#include <string>
#include <vector>

#include "ui/Forms.h"
#include "ui/SyntaxEdit.h"

class TAction;
class TActionList;
class TCheckBox;
class TCommandLine;
class TElement;
class TFontDialog;
class TMenuItem;
class TOILHighlighter;
class TOpenDialog;
class TPanel;
class TPopupMenu;
class TRichEdit;
class TSaveDialog;
class TSpinEdit;
class TSplitter;
class TStatusBar;
class TSyntaxFindDialog;
class TToolBar;
class TButton;

class TCommandLineDlg : public TForm {
  SX_CLASS(TCommandLineDlg)
 public:
  // Builds the window, reads its place and file history from the options
  // file, starts with an empty text and shows itself.
  explicit TCommandLineDlg(TComponent* owner = nullptr);
  ~TCommandLineDlg() override;

  TToolBar* ToolBar1 = nullptr;
  TToolBar* ToolBar2 = nullptr;
  TToolBar* ToolBar3 = nullptr;
  TPanel* p_Run = nullptr;
  TPanel* diode = nullptr;
  TButton* b_Run = nullptr;
  TCheckBox* cb_Vycet = nullptr;
  TSpinEdit* se_CharWidth = nullptr;
  TStatusBar* StatusBar = nullptr;
  TRichEdit* RMemo = nullptr;
  TSplitter* Splitter = nullptr;
  TSyntaxEdit* SyntaxEdit = nullptr;

  TActionList* ActionList = nullptr;
  TPopupMenu* FileMenu = nullptr;
  TPopupMenu* EditMenu = nullptr;
  TPopupMenu* SearchMenu = nullptr;
  TPopupMenu* OptionsMenu = nullptr;
  TPopupMenu* PopupMenu = nullptr;
  TOpenDialog* OpenDialog = nullptr;
  TSaveDialog* SaveDialog = nullptr;
  TFontDialog* FontDialog = nullptr;
  TOILHighlighter* Highlighter = nullptr;

  // The action of that name ("FileRUNAction" ...); raises when there is none.
  TAction& ActionNamed(const std::string& name);
  // The item of the Options menu with that caption; nullptr when none.
  TMenuItem* OptionItem(const std::string& caption);

  // The element scripts start from (the interpreter's active element).
  void SetElement(TElement* element);
  TElement* Element() const { return element_; }
  TCommandLine& Interpreter() { return *interpreter_; }

  // Loads a .OIL, .TXT, .MSD, .MSC, .INI or .XML file into the editor.
  void LoadScriptFile(const std::string& fileName, bool readOnly);

  // The commands of the window.
  void NewFile();
  void OpenFile();
  // Asks for the file name and saves; false when the dialog was cancelled or
  // the file could not be written (the text keeps its modified mark).
  bool SaveFile();
  void RunScript();
  void OpenLink();
  void ShowClassProperties();
  // Tag 0: search only, tag 1: search and replace.
  void SearchFind(int tag);
  void SearchNext();
  void PickFont();

  // The find dialog, made on first use.
  TSyntaxFindDialog& FindDialog();
  const std::vector<std::string>& History() const { return history_; }
  TSearchOptions LastSearchOptions() const { return searchOptions_; }

 private:
  void BuildMenus();
  void BindActions();
  void ReadOptions();
  void WriteOptions();
  // Hands the file history to the open and the save dialog.
  void ShareHistory();
  // Reads the file into the editor; a file that cannot be read leaves the
  // editor as it was and is reported. True when it was read.
  bool LoadIntoEditor(const std::string& fileName);
  void Search(const std::string& text, const std::string& replacement, TSearchOptions options);
  void UpdateActionStates();
  void OptionClicked(TMenuItem* item);
  void ShowOptionChecks();
  void ShowCaret();
  void ShowMode();
  void CloseQuery(bool& canClose);
  void ShowResults(const std::vector<std::string>& lines);

  TCommandLine* interpreter_ = nullptr;
  TElement* element_ = nullptr;
  std::vector<std::string> history_;
  TSearchOptions searchOptions_ = 0;
  TSyntaxFindDialog* findDialog_ = nullptr;
  std::vector<std::pair<TMenuItem*, TSyntaxEditOption>> optionItems_;
};

// Opens a workbench window on the element, owned by the application.
TCommandLineDlg* OpenCommandLineDlg(TElement* element);
// Makes the main tool open a workbench window for request code 87.
void InstallCommandLineDlg();
