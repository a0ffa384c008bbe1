/*
 * A workbench window for writing, loading, saving and running OIL scripts, with a syntax editor
 * and a results pane. Constant tables describe its actions, menus, options and tool buttons;
 * BuildMenus turns them into objects and BindActions connects the buttons, both finding actions by
 * name. A run copies the editor's lines, passes them with the window's interpreter to
 * RunScriptText and shows the results in RMemo. OpenDialog's folder and file name serve as the
 * current file for loading and saving. Closing offers to save changed text, then writes position,
 * folder and history to the options file.
 */
#include "silvarex/CommandLineDlg.h"

#include <cstdio>

#include "framework/IniFileTool.h"
#include "framework/NerionClasses.h"
#include "framework/PropertyAccess.h"
#include "framework/TextFunctions.h"
#include "framework/World.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"
#include "scripting/CommandLine.h"
#include "silvarex/MainTool.h"
#include "silvarex/OilHighlighter.h"
#include "silvarex/ScriptRun.h"
#include "silvarex/SyntaxFindDialog.h"
#include "ui/ActnList.h"
#include "ui/ComCtrls.h"
#include "ui/CommonDialogs.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"

namespace {

const char* const kRunCaption = "Spustit OIL [F9]";
const char* const kRunningCaption = "OIL běží...";
const char* const kNewFileName = "New Document.oil";

// The window's commands: name, caption, shortcut and what they do.
struct WorkbenchAction {
  // ActionNamed looks an action up by this name, so the menu and button tables must spell it
  // exactly the same; a mismatch throws while the window is being constructed.
  const char* name;
  const char* caption;
  // Zero stands for no shortcut.
  TShortCut shortcut;
  // A plain function pointer, so the table's lambdas can capture nothing and get the window as an
  // argument. Null makes BuildMenus disable the action, as for ControlCharsAction.
  void (*run)(TCommandLineDlg&);
};
const WorkbenchAction kWorkbenchActions[] = {
    {"FileNewAction", "Nový soubor", 0, [](TCommandLineDlg& d) { d.NewFile(); }},
    {"FileOpenAction", "&Otevřít", ShortCut('O', ssCtrl), [](TCommandLineDlg& d) { d.OpenFile(); }},
    {"FileSaveAction", "&Uložit", ShortCut('S', ssCtrl), [](TCommandLineDlg& d) { d.SaveFile(); }},
    {"FileRUNAction", "Spustit OIL", ShortCut(VK_F9, 0), [](TCommandLineDlg& d) { d.RunScript(); }},
    {"LinkOpenAction", "Otevřít odkaz", ShortCut('L', ssCtrl | ssAlt), [](TCommandLineDlg& d) { d.OpenLink(); }},
    {"ClassOpenAction", "Vlastnosti třídy", ShortCut('T', ssCtrl | ssAlt),
     [](TCommandLineDlg& d) { d.ShowClassProperties(); }},
    {"FileExitAction", "Zavřít editor", ShortCut('X', ssAlt), [](TCommandLineDlg& d) { d.Close(); }},
    {"EditCutAction", "Cu&t", ShortCut('X', ssCtrl), [](TCommandLineDlg& d) { d.SyntaxEdit->CutToClipboard(); }},
    {"EditCopyAction", "&Copy", ShortCut('C', ssCtrl), [](TCommandLineDlg& d) { d.SyntaxEdit->CopyToClipboard(); }},
    {"EditPasteAction", "&Paste", ShortCut('V', ssCtrl),
     [](TCommandLineDlg& d) { d.SyntaxEdit->PasteFromClipboard(); }},
    {"EditUndoAction", "&Undo", ShortCut('Z', ssCtrl), [](TCommandLineDlg& d) { d.SyntaxEdit->Undo(); }},
    {"EditRedoAction", "&Redo", ShortCut('Z', ssCtrl | ssShift), [](TCommandLineDlg& d) { d.SyntaxEdit->Redo(); }},
    {"ControlCharsAction", "C&ontrol Chars", ShortCut('K', ssCtrl), nullptr},
    {"SearchFindAction", "Hledat...", ShortCut('F', ssCtrl), [](TCommandLineDlg& d) { d.SearchFind(0); }},
    {"SearchNextAction", "Hledat další...", ShortCut(VK_F3, 0), [](TCommandLineDlg& d) { d.SearchNext(); }},
    {"SearchReplaceAction", "Nahradit...", ShortCut('R', ssCtrl), [](TCommandLineDlg& d) { d.SearchFind(1); }},
    {"FontAction", "&Pick font...", 0, [](TCommandLineDlg& d) { d.PickFont(); }},
};

// The menus: the menu, the item's caption and its action (none: an item
// without a command of its own, "-" a separator).
struct WorkbenchMenuItem {
  // Must be one of the names listed in BuildMenus, since the item is added through the menu found
  // by it.
  const char* menu;
  // Null where an action is given, because the item then takes its caption from the action.
  const char* caption;
  const char* action;
};
// OptionsMenu has no rows here; BuildMenus fills it from kWorkbenchOptions.
const WorkbenchMenuItem kWorkbenchMenus[] = {
    {"FileMenu", nullptr, "FileNewAction"},
    {"FileMenu", nullptr, "FileOpenAction"},
    {"FileMenu", nullptr, "FileSaveAction"},
    {"FileMenu", "Uložit jako...", nullptr},
    {"FileMenu", "-", nullptr},
    {"FileMenu", nullptr, "FileRUNAction"},
    {"FileMenu", nullptr, "LinkOpenAction"},
    {"FileMenu", "-", nullptr},
    {"FileMenu", nullptr, "FileExitAction"},
    {"EditMenu", nullptr, "EditCutAction"},
    {"EditMenu", nullptr, "EditCopyAction"},
    {"EditMenu", nullptr, "EditPasteAction"},
    {"EditMenu", "-", nullptr},
    {"EditMenu", nullptr, "EditUndoAction"},
    {"EditMenu", nullptr, "EditRedoAction"},
    {"EditMenu", "-", nullptr},
    {"EditMenu", nullptr, "ControlCharsAction"},
    {"SearchMenu", nullptr, "SearchFindAction"},
    {"SearchMenu", nullptr, "SearchNextAction"},
    {"SearchMenu", nullptr, "SearchReplaceAction"},
    {"PopupMenu", nullptr, "LinkOpenAction"},
    {"PopupMenu", nullptr, "FileRUNAction"},
};

// The Options menu: each item switches the editor option it names.
struct WorkbenchOption {
  const char* caption;
  TSyntaxEditOption option;
};
// OptionItem finds an item by its full caption, "&" included, so the captions must stay distinct.
const WorkbenchOption kWorkbenchOptions[] = {
    {"&Auto indent mode", eoAutoIndent},
    {"Backspace &unindents", eoBackspaceUnindents},
    {"Cursor beyond &EOL", eoCursorBeyondEOL},
    {"&Cursor through tabs", eoCursorThroughTabs},
    {"Enable &triple clicks", eoTripleClicks},
    {"&Group Undo", eoGroupUndo},
    {"Hide selection", eoHideSelection},
    {"&Insert mode", eoInsertMode},
    {"&Keep trailing blanks", eoKeepTrailingBlanks},
    {"&Optimal fill", eoOptimalFill},
    {"S&mart tab", eoSmartTab},
    {"Sho&w control characters", eoShowControlChars},
    {"Show cursor while read onl&y", eoShowCursorWhileReadOnly},
    {"Show line nu&mbers", eoLineNumbers},
    {"Show scro&ll hint", eoScrollHint},
    {"Undo after sa&ve", eoUndoAfterSave},
    {"Use &Syntax highlighting", eoSyntaxHighlight},
    {"Use tab cha&racters", eoTabCharacters},
};

// The options the editor starts with. eoWantTabs has no menu item, so the user cannot switch it
// off; six options of the menu, such as eoHideSelection and eoTabCharacters, start switched off.
constexpr TSyntaxEditOptions kWorkbenchEditorOptions =
    eoAutoIndent | eoBackspaceUnindents | eoCursorThroughTabs | eoGroupUndo | eoInsertMode | eoLineNumbers |
    eoCursorBeyondEOL | eoShowCursorWhileReadOnly | eoScrollHint | eoSmartTab | eoTripleClicks | eoSyntaxHighlight |
    eoWantTabs;

// The tool buttons: the button and the action it runs or the menu it opens.
struct WorkbenchButton {
  const char* button;
  // Each row sets either action or menu. BindActions tests the action first and, where it is null,
  // requires the menu.
  const char* action;
  const char* menu;
};
const WorkbenchButton kWorkbenchButtons[] = {
    {"tb_Soubor", nullptr, "FileMenu"},
    {"tb_Edit", nullptr, "EditMenu"},
    {"tb_Hledani", nullptr, "SearchMenu"},
    {"tb_Options", nullptr, "OptionsMenu"},
    {"tb_New", "FileNewAction", nullptr},
    {"tb_Open", "FileOpenAction", nullptr},
    {"tb_Save", "FileSaveAction", nullptr},
    {"tb_Cut", "EditCutAction", nullptr},
    {"tb_Copy", "EditCopyAction", nullptr},
    {"tb_Paste", "EditPasteAction", nullptr},
    {"tb_Font", "FontAction", nullptr},
    {"tb_Undo", "EditUndoAction", nullptr},
    {"tb_Redo", "EditRedoAction", nullptr},
    {"tb_Find", "SearchFindAction", nullptr},
    {"tb_FindNext", "SearchNextAction", nullptr},
    {"tb_Replace", "SearchReplaceAction", nullptr},
};

// The status bar's panels.
enum { kPanelCaret, kPanelModified, kPanelMode, kPanelLast };

}  // namespace

const TClassInfo& TCommandLineDlg::StaticClass() {
  return rtl::PlainClassInfo<TCommandLineDlg>("TCommandLineDlg", TForm::StaticClass(), "CommandLineDlg");
}

// The order of the steps matters: the controls come first, then the dialogs and the interpreter,
// then the menus and buttons that refer to them. Saved options are read after the dialogs exist,
// as they go into them. The window is already visible when the constructor returns.
TCommandLineDlg::TCommandLineDlg(TComponent* owner) : TForm(owner) {
  SetCaption("O.I.L. Dialog");
  SetFormStyle(TFormStyle::fsStayOnTop);
  SetBounds(0, 0, 760, 480);
  // The positions fit together before any alignment: the run panel ends at 72 + 29 = 101, where
  // editor and results begin, and 101 + 333 = 434 is the top of the status bar. Across, 509 for
  // the editor, 3 for the splitter and 240 for the results make 752.
  BuildControls(*this, {
      {&TToolBar::StaticClass, "ToolBar1", "", 0, 0, 752, 24, "", TAlign::alTop, {{"ShowCaptions", "True"}}},
      {&TToolButton::StaticClass, "tb_Soubor", "ToolBar1", 0, 0, 23, 22, "&Soubor"},
      {&TToolButton::StaticClass, "tb_Edit", "ToolBar1", 0, 0, 23, 22, "Edit"},
      {&TToolButton::StaticClass, "tb_Hledani", "ToolBar1", 0, 0, 23, 22, "Hledání"},
      {&TToolButton::StaticClass, "tb_Options", "ToolBar1", 0, 0, 23, 22, "Options"},
      {&TToolBar::StaticClass, "ToolBar2", "", 0, 24, 752, 24, "", TAlign::alTop, {{"ShowCaptions", "True"}}},
      {&TToolButton::StaticClass, "tb_New", "ToolBar2", 0, 0, 23, 22},
      {&TToolButton::StaticClass, "tb_Open", "ToolBar2", 0, 0, 23, 22},
      {&TToolButton::StaticClass, "tb_Save", "ToolBar2", 0, 0, 23, 22},
      {&TToolButton::StaticClass, "tb_Cut", "ToolBar2", 0, 0, 23, 22},
      {&TToolButton::StaticClass, "tb_Copy", "ToolBar2", 0, 0, 23, 22},
      {&TToolButton::StaticClass, "tb_Paste", "ToolBar2", 0, 0, 23, 22},
      {&TToolButton::StaticClass, "tb_Font", "ToolBar2", 0, 0, 23, 22},
      {&TToolButton::StaticClass, "tb_Undo", "ToolBar2", 0, 0, 23, 22},
      {&TToolButton::StaticClass, "tb_Redo", "ToolBar2", 0, 0, 23, 22},
      {&TSpinEdit::StaticClass, "se_CharWidth", "ToolBar2", 560, 1, 44, 22, "", TAlign::alNone,
       {{"MinValue", "4"}, {"MaxValue", "32"}, {"Value", "8"},
        {"Hint", "Set an explicit character width for the text"}}},
      {&TToolBar::StaticClass, "ToolBar3", "", 0, 48, 752, 24, "", TAlign::alTop, {{"ShowCaptions", "True"}}},
      {&TToolButton::StaticClass, "tb_Find", "ToolBar3", 0, 0, 23, 22},
      {&TToolButton::StaticClass, "tb_FindNext", "ToolBar3", 0, 0, 23, 22},
      {&TToolButton::StaticClass, "tb_Replace", "ToolBar3", 0, 0, 23, 22},
      {&TPanel::StaticClass, "p_Run", "", 0, 72, 752, 29, "", TAlign::alTop},
      {&TPanel::StaticClass, "diode", "p_Run", 4, 5, 19, 19, ""},
      {&TButton::StaticClass, "b_Run", "p_Run", 28, 2, 130, 25, kRunCaption},
      {&TCheckBox::StaticClass, "cb_Vycet", "p_Run", 170, 6, 80, 17, "Výčet"},
      {&TStatusBar::StaticClass, "StatusBar", "", 0, 434, 752, 19, "", TAlign::alBottom},
      {&TRichEdit::StaticClass, "RMemo", "", 512, 101, 240, 333, "", TAlign::alRight},
      {&TSplitter::StaticClass, "Splitter", "", 509, 101, 3, 333, "", TAlign::alRight},
      {&TSyntaxEdit::StaticClass, "SyntaxEdit", "", 0, 101, 509, 333, "", TAlign::alClient},
  });
  ToolBar1 = &ControlByName<TToolBar>(*this, "ToolBar1");
  ToolBar2 = &ControlByName<TToolBar>(*this, "ToolBar2");
  ToolBar3 = &ControlByName<TToolBar>(*this, "ToolBar3");
  se_CharWidth = &ControlByName<TSpinEdit>(*this, "se_CharWidth");
  p_Run = &ControlByName<TPanel>(*this, "p_Run");
  diode = &ControlByName<TPanel>(*this, "diode");
  b_Run = &ControlByName<TButton>(*this, "b_Run");
  cb_Vycet = &ControlByName<TCheckBox>(*this, "cb_Vycet");
  StatusBar = &ControlByName<TStatusBar>(*this, "StatusBar");
  RMemo = &ControlByName<TRichEdit>(*this, "RMemo");
  Splitter = &ControlByName<TSplitter>(*this, "Splitter");
  SyntaxEdit = &ControlByName<TSyntaxEdit>(*this, "SyntaxEdit");

  // Lime means idle; RunScript turns the lamp red while a script runs.
  diode->SetColor(clLime);
  RMemo->SetWordWrap(false);
  RMemo->SetScrollBars(TScrollStyle::ssBoth);
  // One panel for each kPanel constant, in that order: caret 80, modified 70, mode 80, last 300.
  for (int width : {80, 70, 80, 300}) StatusBar->AddPanel(width);

  // The editor as the workbench uses it.
  SyntaxEdit->Font().SetName("Courier New");
  // A negative height measures the characters themselves, without the extra leading of the line.
  SyntaxEdit->Font().SetHeight(-13);
  SyntaxEdit->SetGutterWidth(50);
  SyntaxEdit->GutterFont().SetName("Terminal");
  SyntaxEdit->GutterFont().SetHeight(-8);
  SyntaxEdit->SetRightEdge(120);
  SyntaxEdit->MaxLeftChar = 1024;
  SyntaxEdit->MaxUndo = 32767;
  SyntaxEdit->IndentStep = 1;
  // The same 8 that se_CharWidth starts with, so the editor and the spin box agree.
  SyntaxEdit->SetCharWidth(8);
  SyntaxEdit->SetOptions(kWorkbenchEditorOptions);
  Highlighter = new TOILHighlighter(this);
  THighlightAttribute plain;
  plain.Foreground = clWindowText;
  plain.Background = clWindow;
  for (int i = 0; i < Highlighter->GetAttributeCount(); ++i) {
    // The attribute is changed as a copy and written back, so what is not set here, such as a font
    // style, stays as the highlighter had it. Comments, strings and symbols get a colour; the
    // others use the plain window colours.
    THighlightAttribute a = Highlighter->Attributes(i);
    a.Foreground = clWindowText;
    a.Background = clWindow;
    if (i == TOILHighlighter::aiComment) a.Foreground = clGray;
    if (i == TOILHighlighter::aiString) a.Foreground = clRed;
    if (i == TOILHighlighter::aiSymbol) a.Foreground = clNavy;
    Highlighter->SetAttributes(i, a);
  }
  SyntaxEdit->SetHighlighter(Highlighter);

  OpenDialog = new TOpenDialog(this);
  SaveDialog = new TSaveDialog(this);
  FontDialog = new TFontDialog(this);
  interpreter_ = new TCommandLine;

  BuildMenus();
  BindActions();

  SyntaxEdit->OnCaretMove = [this](TObject*) { ShowCaret(); };
  SyntaxEdit->OnSettingChange = [this](TObject*) { ShowMode(); };
  SyntaxEdit->OnReplaceText = [](TObject*, const std::string& found, const std::string&, int, int,
                                 TReplaceAction& action) {
    switch (rtl::MessageDlg("Replace this occurence of '" + found + "'?", rtl::MsgDlgType::Confirmation,
                            rtl::mbYes | rtl::mbNo | rtl::mbCancel | rtl::mbAll)) {
      case rtl::mrYes: action = TReplaceAction::raReplace; break;
      case rtl::mrNo: action = TReplaceAction::raSkip; break;
      case rtl::mrAll: action = TReplaceAction::raReplaceAll; break;
      // Cancel, and closing the question without a choice, both stop the replacing.
      default: action = TReplaceAction::raCancel; break;
    }
  };
  b_Run->OnClick = [this](TObject*) { RunScript(); };
  se_CharWidth->OnChange = [this](TObject*) { SyntaxEdit->SetCharWidth(se_CharWidth->Value()); };
  OnCloseQuery = [this](TObject*, bool& canClose) { CloseQuery(canClose); };
  // Closing destroys the window, so a pointer to it is good only until then.
  OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
  SetAcceptFiles(true);
  OnDropFiles = [this](TObject*, const std::vector<std::string>& paths) {
    // Of several dropped files just the first is loaded, and it stays editable.
    if (!paths.empty()) LoadScriptFile(paths.front().substr(0, 260), false);
  };

  // Replaces the bounds set above with the saved ones; without an options file the window gets 200
  // by 200 at the top left.
  ReadOptions();
  NewFile();
  // The checks must match the editor before the first click, because OptionClicked derives the
  // options from the checks of all items.
  ShowOptionChecks();
  se_CharWidth->SetValue(SyntaxEdit->CharWidth());
  ShowCaret();
  ShowMode();
  SetActiveControl(SyntaxEdit);
  Show();
}

TCommandLineDlg::~TCommandLineDlg() {
  // The editor is destroyed later, with the form's components, and must not call back into a
  // window whose own part is already gone.
  SyntaxEdit->OnCaretMove = nullptr;
  SyntaxEdit->OnSettingChange = nullptr;
  // The find dialog has no owner and the interpreter is a plain object, so both are deleted here.
  // The find dialog may never have been created; deleting null does nothing.
  delete findDialog_;
  delete interpreter_;
}

// Creates the actions first, because the menu items look them up by name, and then the menus from
// their tables. Must run before BindActions.
void TCommandLineDlg::BuildMenus() {
  ActionList = new TActionList(this);
  for (const WorkbenchAction& a : kWorkbenchActions) {
    auto* action = new TAction(this);
    action->SetName(a.name);
    action->SetCaption(a.caption);
    action->SetShortCut(a.shortcut);
    // Joining the list is what lets ActionNamed find the action.
    action->SetActionList(ActionList);
    // The function pointer is captured by value, so the handler does not depend on the loop
    // variable.
    if (a.run) action->OnExecute = [this, run = a.run](TObject*) { run(*this); };
    else action->SetEnabled(false);
  }
  FileMenu = new TPopupMenu(this);
  EditMenu = new TPopupMenu(this);
  SearchMenu = new TPopupMenu(this);
  OptionsMenu = new TPopupMenu(this);
  PopupMenu = new TPopupMenu(this);
  const std::pair<const char*, TPopupMenu*> menus[] = {
      {"FileMenu", FileMenu}, {"EditMenu", EditMenu}, {"SearchMenu", SearchMenu},
      {"OptionsMenu", OptionsMenu}, {"PopupMenu", PopupMenu}};
  for (const auto& [name, menu] : menus) menu->SetName(name);
  for (const WorkbenchMenuItem& m : kWorkbenchMenus) {
    TPopupMenu* menu = nullptr;
    for (const auto& [name, candidate] : menus)
      if (std::string_view(name) == m.menu) menu = candidate;
    // The menu owns its items, so they are freed with it.
    auto* item = new TMenuItem(menu);
    if (m.action) item->SetAction(&ActionNamed(m.action));
    else item->SetCaption(m.caption);
    menu->Items().Add(item);
  }
  for (const WorkbenchOption& o : kWorkbenchOptions) {
    auto* item = new TMenuItem(OptionsMenu);
    item->SetCaption(o.caption);
    item->OnClick = [this, item](TObject*) { OptionClicked(item); };
    OptionsMenu->Items().Add(item);
    // These pairs link each item with its option for ShowOptionChecks, OptionClicked and
    // OptionItem.
    optionItems_.emplace_back(item, o.option);
  }
  auto* line = new TMenuItem(OptionsMenu);
  line->SetCaption("-");
  OptionsMenu->Items().Add(line);
  auto* font = new TMenuItem(OptionsMenu);
  font->SetAction(&ActionNamed("FontAction"));
  OptionsMenu->Items().Add(font);
  // One popup menu serves the form, the editor and the results, so a script can be run from any of
  // them.
  SetPopupMenu(PopupMenu);
  SyntaxEdit->SetPopupMenu(PopupMenu);
  RMemo->SetPopupMenu(PopupMenu);
}

// Gives each tool button its action or its drop-down menu. It relies on BuildMenus having named
// both.
void TCommandLineDlg::BindActions() {
  for (const WorkbenchButton& b : kWorkbenchButtons) {
    auto& button = ControlByName<TToolButton>(*this, b.button);
    if (b.action) {
      button.SetAction(&ActionNamed(b.action));
    } else {
      button.SetStyle(TToolButtonStyle::tbsDropDown);
      // The cast is to a reference, so a name that belongs to something other than a popup menu
      // throws instead of giving null.
      button.SetDropdownMenu(&dynamic_cast<TPopupMenu&>(*RequireControl(*this, b.menu)));
    }
  }
  // The buttons are arranged first because the spin box is placed by the last one: a button at 400
  // that is 60 wide puts the box at 400 + 60 + 8 = 468.
  ToolBar2->ArrangeButtons();
  TToolButton* last = ToolBar2->Buttons(ToolBar2->ButtonCount() - 1);
  se_CharWidth->SetLeft(last->Left() + last->Width() + 8);
  // All six share one handler that refreshes the whole group, so it does not matter which of them
  // is asked to update first.
  for (const char* name : {"EditUndoAction", "EditRedoAction", "FileSaveAction", "EditCopyAction",
                           "EditCutAction", "EditPasteAction"})
    ActionNamed(name).OnUpdate = [this](TObject*) { UpdateActionStates(); };
}

// Compares names exactly and throws when none fits, so callers can use the reference without a
// check.
TAction& TCommandLineDlg::ActionNamed(const std::string& name) {
  for (int i = 0; i < ActionList->ActionCount(); ++i)
    if (ActionList->Actions(i)->Name() == name) return *ActionList->Actions(i);
  throw Exception("Action " + name + " does not exist");
}

// Returns null when no option has this caption, unlike ActionNamed, which throws.
TMenuItem* TCommandLineDlg::OptionItem(const std::string& caption) {
  for (const auto& [item, option] : optionItems_)
    if (item->Caption() == caption) return item;
  return nullptr;
}

// ---------------------------------------------------------------- options file

void TCommandLineDlg::ReadOptions() {
  rtl::TIniFile ini(OptionsFileName());
  // Left is kept in section OILForm and the other values in OILFForm. WriteOptions uses the same
  // split, and the two must change together.
  int left = ini.ReadInteger("OILForm", "Left", 0);
  int top = ini.ReadInteger("OILFForm", "Top", 0);
  int height = ini.ReadInteger("OILFForm", "Height", 200);
  int width = ini.ReadInteger("OILFForm", "Width", 200);
  SetBounds(left, top, width, height);
  OpenDialog->InitialDir = ini.ReadString("OILFForm", "OpenDir", "");
  history_ = ReadScriptHistory(ini);
  ShareHistory();
}

// Needed after each change of history_, as in ReadOptions and SaveFile, so that both dialogs offer
// the same list.
void TCommandLineDlg::ShareHistory() {
  OpenDialog->HistoryList = history_;
  SaveDialog->HistoryList = history_;
}

void TCommandLineDlg::WriteOptions() {
  rtl::TIniFile ini(OptionsFileName());
  // Emptied before writing, so that keys no longer written do not stay in the section.
  ini.EraseSection("OILFForm");
  ini.WriteInteger("OILForm", "Left", Left());
  ini.WriteInteger("OILFForm", "Top", Top());
  ini.WriteInteger("OILFForm", "Height", Height());
  ini.WriteInteger("OILFForm", "Width", Width());
  rtl::TToldIniWrites(ini.FileName()).WriteString("OILFForm", "OpenDir", OpenDialog->InitialDir);
  WriteScriptHistory(ini, history_);
}

// ---------------------------------------------------------------- element and files

void TCommandLineDlg::SetElement(TElement* element) {
  // Window and interpreter are given the same element together, so that scripts run on the one the
  // window holds.
  element_ = element;
  interpreter_->SetActiveElement(element);
}

void TCommandLineDlg::NewFile() {
  SyntaxEdit->ClearAll();
  SyntaxEdit->FileName = kNewFileName;
  // Set after the clearing, so that an empty new text does not lead to a save question on closing.
  SyntaxEdit->SetModified(false);
  SetCaption("New OIL - Editor");
  StatusBar->SetPanelText(kPanelModified, "");
  StatusBar->SetPanelText(kPanelLast, "");
}

// Asks for a file and loads it. Cancelling, or a file that cannot be read, leaves the text, the
// caption and the dialog's folder for the next open as they were, except that an empty folder has
// become the program's folder.
void TCommandLineDlg::OpenFile() {
  if (OpenDialog->InitialDir.empty()) OpenDialog->InitialDir = rtl::ProgramFolder();
  OpenDialog->Title = "Oteření scriptu NERIONu";
  OpenDialog->Filter = "NERION script (*.OIL)|*.oil|Všechny soubory|*.*";
  OpenDialog->DefaultExt = "oil";
  // The dialog takes the chosen file as its own; a file that cannot be read
  // must not be proposed by the next open or save.
  const std::string previousDir = OpenDialog->InitialDir;
  const std::string previousName = OpenDialog->FileName;
  if (!OpenDialog->Execute()) return;
  const std::string path = OpenDialog->FileName;
  if (!LoadIntoEditor(path)) {
    OpenDialog->InitialDir = previousDir;
    OpenDialog->FileName = previousName;
    return;
  }
  // From here on the file counts as the current one, and both dialogs propose its folder and name.
  OpenDialog->InitialDir = rtl::ExtractFilePath(path);
  SaveDialog->InitialDir = OpenDialog->InitialDir;
  SaveDialog->FileName = path;
  SyntaxEdit->SetModified(false);
  StatusBar->SetPanelText(kPanelModified, "");
  SetCaption("OIL: " + path);
}

// Shared by OpenFile and LoadScriptFile. It reports a failure itself; false tells the caller to
// keep its file names and caption unchanged.
bool TCommandLineDlg::LoadIntoEditor(const std::string& fileName) {
  // The editor takes the text and the file name only once the file was read.
  try {
    SyntaxEdit->LoadFromFile(fileName);
  } catch (const std::exception&) {
    rtl::ShowMessage("Soubor " + fileName + " nelze načíst.");
    return false;
  }
  return true;
}

// Asks for a name on every save, proposing the current file from OpenDialog. False means that the
// user cancelled or the writing failed; CloseQuery relies on this to keep the window open.
bool TCommandLineDlg::SaveFile() {
  SaveDialog->InitialDir = OpenDialog->InitialDir;
  SaveDialog->FileName = OpenDialog->FileName;
  SaveDialog->Title = "Uložení scriptu NERIONu do souboru";
  SaveDialog->Filter = "NERION script (*OIL)|*.oil|text (*.txt)|*.txt";
  SaveDialog->DefaultExt = "oil";
  SaveDialog->Options |= ofOverwritePrompt;
  if (!SaveDialog->Execute()) return false;
  const std::string path = SaveDialog->FileName;
  try {
    SyntaxEdit->SaveToFile(path);
  } catch (const std::exception& e) {
    // The text keeps its modified mark: nothing says it was saved.
    Application().ShowException(e);
    return false;
  }
  // Reached only after the file was written, so a failed save enters neither the history nor the
  // caption.
  AddToScriptHistory(history_, path);
  ShareHistory();
  SetCaption("OIL: " + path);
  // The saved file becomes the current one, which the next save proposes.
  OpenDialog->InitialDir = rtl::ExtractFilePath(path);
  OpenDialog->FileName = path;
  return true;
}

// Loads a file by name, without a dialog. The extension is compared in upper case, so "a.oil"
// passes as ".OIL", while "a.csv" is refused with a message and nothing in the window changes.
void TCommandLineDlg::LoadScriptFile(const std::string& fileName, bool readOnly) {
  const std::string ext = rtl::AnsiUpperCase(rtl::ExtractFileExt(fileName));
  if (ext != ".OIL" && ext != ".TXT" && ext != ".MSD" && ext != ".MSC" && ext != ".INI" && ext != ".XML") {
    rtl::ShowMessage("Neznámý typ souboru!");
    return;
  }
  // A file that cannot be read leaves the window as it was: its name must
  // not be taken, or the next save would overwrite that file.
  if (!LoadIntoEditor(fileName)) return;
  OpenDialog->FileName = fileName;
  OpenDialog->InitialDir = rtl::ExtractFilePath(fileName);
  SyntaxEdit->SetModified(false);
  if (readOnly) SyntaxEdit->SetReadOnly(true);
  StatusBar->SetPanelText(kPanelModified, "");
  SetCaption(rtl::ExtractFileName(fileName) + " - Editor");
}

// ---------------------------------------------------------------- run

void TCommandLineDlg::ShowResults(const std::vector<std::string>& lines) {
  // The text is put together first and set in one go; every line ends with a line break, the last
  // one too.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  RMemo->SetText(text);
}

// Runs the editor's text and shows what it returns, marking the window as busy meanwhile.
void TCommandLineDlg::RunScript() {
  diode->SetColor(clRed);
  b_Run->SetCaption(kRunningCaption);
  // Lets the red lamp and the new caption be painted before the script occupies the thread.
  Application().ProcessMessages();
  // Its destructor restores the button and the lamp on every way out, also when the script throws.
  struct RunEnd {
    TCommandLineDlg& dlg;
    ~RunEnd() {
      dlg.b_Run->SetCaption(kRunCaption);
      dlg.diode->SetColor(clLime);
    }
  } end{*this};
  RMemo->Clear();
  TStringList lines;
  // The script works on a copy of the lines, so changes to the editor during the run do not reach
  // it.
  for (int i = 0; i < SyntaxEdit->Lines().Count(); ++i) lines.Add(SyntaxEdit->Lines().Strings(i));
  TStringList results;
  RunScriptText(lines, cb_Vycet->Checked(), *interpreter_, results);
  ShowResults(results.Lines);
  // The focus returns to the editor after text that is not an OIL program. After a program it
  // stays where the run left it, and an empty text moves nothing. A hidden editor cannot take the
  // focus, hence the last test.
  if (lines.Count() > 0 && !IsOilProgramText(lines) && SyntaxEdit->Visible()) SyntaxEdit->SetFocus();
}

// Treats the selected text as a path and opens that file in a second window, so the text here
// stays. The file is checked before the window is created; the extension rule of LoadScriptFile
// still applies.
void TCommandLineDlg::OpenLink() {
  const std::string path = ExpandAppPath(SyntaxEdit->SelText());
  if (!rtl::FileExists(path)) {
    rtl::ShowMessage("Soubor " + path + " neexistuje");
    return;
  }
  TCommandLineDlg* other = OpenCommandLineDlg(TWorld::Current());
  other->Show();
  other->LoadScriptFile(path, false);
}

// Lists the properties of the class whose name is selected, one per line with its TypeKind: a
// property Abc of kind tkInteger gives "Abc : tkInteger". One without a TypeKind has nothing after
// the colon.
void TCommandLineDlg::ShowClassProperties() {
  RMemo->Clear();
  const std::string name = SyntaxEdit->SelText();
  TWorld* world = TWorld::Current();
  TNerionClasses* classes = world ? world->GetObjectClasses() : nullptr;
  TNerionClass* record = classes ? classes->FindClassRecord(name) : nullptr;
  // A missing world, class list or class all end here with the same message, the results being
  // already cleared.
  if (!record) {
    rtl::ShowMessage("Třída " + name + " neexistuje");
    return;
  }
  std::vector<std::string> lines{"   Class ... " + record->GetName()};
  for (int i = 0; i < record->GetCount(); ++i) {
    TElement* property = record->GetElement(i);
    if (!property) continue;
    const TPropInfo* kind = FindPropInfo(property, "TypeKind");
    lines.push_back(property->GetName() + " : " + (kind ? GetPropValueText(property, kind) : std::string()));
  }
  ShowResults(lines);
}

// ---------------------------------------------------------------- search

TSyntaxFindDialog& TCommandLineDlg::FindDialog() {
  // Created on first use and then kept, so that SearchNext can repeat the last text. Without an
  // owner, it is left to the destructor to delete.
  if (!findDialog_) findDialog_ = new TSyntaxFindDialog(nullptr);
  return *findDialog_;
}

// Tag 1 asks for a replacement, 0 for a plain search. A selection becomes both the search text and
// the limit of the search; otherwise the word at the caret is proposed, and with no word there the
// previous text stays.
void TCommandLineDlg::SearchFind(int tag) {
  TSyntaxFindDialog& dialog = FindDialog();
  dialog.SetReplacing(tag == 1);
  if (SyntaxEdit->SelAvail()) {
    dialog.SetSearchText(SyntaxEdit->SelText());
    dialog.SetSelectedOnly(true);
  } else {
    dialog.SetSelectedOnly(false);
    const std::string word = SyntaxEdit->WordAtCursor();
    if (!word.empty()) dialog.SetSearchText(word);
  }
  const int result = dialog.ShowModal();
  if (result != rtl::mrOk && result != rtl::mrAll) return;
  TSearchOptions options = dialog.SearchOptions();
  if (dialog.Replacing()) {
    options |= ssoReplace;
    // The "all" answer counts only when replacing; in a plain search it acts like OK.
    if (result == rtl::mrAll) options |= ssoReplaceAll;
  }
  // Kept for SearchNext, including the replace flags.
  searchOptions_ = options;
  Search(dialog.SearchText(), dialog.ReplaceText(), options);
}

void TCommandLineDlg::SearchNext() {
  // With nothing searched for yet, F3 opens the find dialog instead.
  if (!findDialog_ || findDialog_->SearchText().empty()) {
    SearchFind(0);
    return;
  }
  // Both scope flags are dropped so that the search goes on from the caret instead of covering the
  // scope again. The others stay: after ssoReplace with ssoEntireScope, F3 goes on with
  // ssoReplace.
  Search(findDialog_->SearchText(), findDialog_->ReplaceText(), searchOptions_ & ~(ssoEntireScope | ssoSelectedOnly));
}

void TCommandLineDlg::Search(const std::string& text, const std::string& replacement, TSearchOptions options) {
  // Zero means that nothing was found or replaced.
  if (SyntaxEdit->SearchReplace(text, replacement, options) == 0)
    rtl::MessageDlg("No further occurence of '" + text + "' found.", rtl::MsgDlgType::Information, rtl::mbOK);
}

// ---------------------------------------------------------------- options, font, state

void TCommandLineDlg::ShowOptionChecks() {
  // Sets the checks from the editor's options, the opposite direction to OptionClicked.
  for (const auto& [item, option] : optionItems_) item->SetChecked((SyntaxEdit->Options() & option) != 0);
}

// Flips the clicked item and rebuilds the options from all checks. Starting from the current
// options keeps those without an item: unchecking line numbers removes eoLineNumbers, while
// eoWantTabs survives.
void TCommandLineDlg::OptionClicked(TMenuItem* clicked) {
  clicked->SetChecked(!clicked->Checked());
  TSyntaxEditOptions options = SyntaxEdit->Options();
  for (const auto& [item, option] : optionItems_) {
    if (item->Checked()) options |= option;
    else options &= ~static_cast<TSyntaxEditOptions>(option);
  }
  SyntaxEdit->SetOptions(options);
}

void TCommandLineDlg::PickFont() {
  // The dialog starts from the editor's present font.
  FontDialog->Font().Assign(SyntaxEdit->Font());
  if (!FontDialog->Execute()) return;
  SyntaxEdit->Font().Assign(FontDialog->Font());
  // Set again after the font change, so that the width chosen in the spin box remains in force.
  SyntaxEdit->SetCharWidth(se_CharWidth->Value());
}

// Brings the edit and save actions in line with the editor and the clipboard. The hints name the
// step that undo or redo would take and are empty when there is none. Save is available only while
// the text is modified, and the status bar shows the same state.
void TCommandLineDlg::UpdateActionStates() {
  TAction& undo = ActionNamed("EditUndoAction");
  undo.SetEnabled(SyntaxEdit->CanUndo());
  undo.SetHint(undo.Enabled() ? "Undo " + UndoKindName(SyntaxEdit->UndoKind()) : std::string());
  TAction& redo = ActionNamed("EditRedoAction");
  redo.SetEnabled(SyntaxEdit->CanRedo());
  redo.SetHint(redo.Enabled() ? "Redo " + UndoKindName(SyntaxEdit->RedoKind()) : std::string());
  ActionNamed("FileSaveAction").SetEnabled(SyntaxEdit->Modified());
  ActionNamed("EditCopyAction").SetEnabled(SyntaxEdit->SelAvail());
  ActionNamed("EditCutAction").SetEnabled(SyntaxEdit->SelAvail());
  ActionNamed("EditPasteAction").SetEnabled(ui::ClipboardHasText());
  StatusBar->SetPanelText(kPanelModified, SyntaxEdit->Modified() ? "Modified" : "");
}

void TCommandLineDlg::ShowCaret() {
  TPoint caret = SyntaxEdit->CaretXY();
  // Two int values take at most 11 characters each; with " : " and the closing zero that is 26, so
  // 32 is enough.
  char text[32];
  std::snprintf(text, sizeof text, "%d : %d", caret.Y, caret.X);
  StatusBar->SetPanelText(kPanelCaret, text);
}

void TCommandLineDlg::ShowMode() {
  // Read only is tested first, since the insert mode has no meaning in a text that cannot be
  // changed.
  StatusBar->SetPanelText(kPanelMode, SyntaxEdit->ReadOnly()     ? "Read only"
                                      : SyntaxEdit->InsertMode() ? "Insert"
                                                                 : "Overwrite");
}

// ---------------------------------------------------------------- closing

void TCommandLineDlg::CloseQuery(bool& canClose) {
  // The tests run from left to right: unchanged text brings no question, and SaveFile is called
  // only after yes. Answering no lets the window close and drops the changes.
  if (SyntaxEdit->Modified() &&
      rtl::MessageDlg("Text scriptu byl modifikován ... chcete jej uložit do souboru ?",
                      rtl::MsgDlgType::Confirmation, rtl::mbYes | rtl::mbNo) == rtl::mrYes &&
      !SaveFile()) {
    // Not saved after all: the window stays with its text.
    canClose = false;
    return;
  }
  // Done only once the closing goes ahead, so a refused close keeps the options file untouched.
  RemoveOilProgram();
  WriteOptions();
}

// ---------------------------------------------------------------- opening

TCommandLineDlg* OpenCommandLineDlg(TElement* element) {
  // Created without an owner. The constructor already shows the window, and the element is set
  // right after it; the returned pointer is good until the user closes the window.
  auto* dlg = new TCommandLineDlg(nullptr);
  // The application frees what is left open when the program ends; a
  // workbench never becomes the program's main window.
  if (ui::MainForm()) ui::RegisterApplicationForm(dlg);
  dlg->SetElement(element);
  return dlg;
}

void InstallCommandLineDlg() {
  // The main tool opens the workbench through this function and so needs no knowledge of the
  // class. The pointer can be dropped, because the window frees itself on closing.
  TMainTool::SetOilDialogFactory([](TElement* data) { OpenCommandLineDlg(data); });
}
