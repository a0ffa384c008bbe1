#pragma once
// The common dialogs as components: file open and save, font, find, folder
// and login. Each asks through the user-interaction service, so that tests
// answer them with the scripted responder.
#include <string>
#include <vector>

#include "rtl/Dialogs.h"
#include "ui/Controls.h"
#include "ui/FormTable.h"

enum : uint32_t { ofOverwritePrompt = 1, ofAllowMultiSelect = 2, ofFileMustExist = 4, ofPathMustExist = 8, ofHideReadOnly = 16 };
using TOpenOptions = uint32_t;

class TOpenDialog : public TComponent {
  SX_CLASS(TOpenDialog)
 public:
  explicit TOpenDialog(TComponent* owner = nullptr) : TComponent(owner) {}
  // "name|*.a;*.b|name|*.c"; FilterIndex counts from 1.
  std::string Filter;
  int FilterIndex = 1;
  std::string DefaultExt;
  // The folder the dialog opens in; after a choice it is the chosen file's folder.
  std::string InitialDir;
  std::string FileName;
  std::vector<std::string> Files;
  std::string Title;
  // Files chosen before, oldest first, handed to the dialog as its history.
  std::vector<std::string> HistoryList;
  TOpenOptions Options = ofHideReadOnly;
  // Shows the dialog; true when a file was chosen.
  virtual bool Execute();
  // Runs when the file type chosen differs from FilterIndex, before the
  // default extension is added (the place to change DefaultExt by the type).
  TNotifyEvent OnTypeChange;

 protected:
  bool Run(rtl::DialogRequest::Kind kind, const char* defaultTitle);
};

class TSaveDialog : public TOpenDialog {
  SX_CLASS(TSaveDialog)
 public:
  using TOpenDialog::TOpenDialog;
  bool Execute() override;
};

class TFontDialog : public TComponent {
  SX_CLASS(TFontDialog)
 public:
  explicit TFontDialog(TComponent* owner = nullptr) : TComponent(owner) {}
  TFont& Font() { return font_; }
  // Starts with Font; on OK Font holds the choice.
  bool Execute();

 private:
  TFont font_;
};

enum : uint32_t { frDown = 1, frMatchCase = 2, frWholeWord = 4 };
using TFindOptions = uint32_t;

class TFindDialog : public TComponent {
  SX_CLASS(TFindDialog)
 public:
  explicit TFindDialog(TComponent* owner = nullptr) : TComponent(owner) {}
  std::string FindText;
  TFindOptions Options = frDown;
  // Asks for the text; on OK runs OnFind.
  bool Execute();
  TNotifyEvent OnFind;
};

// The printer set-up: the printers of the process-wide printer, the PDF
// file name and the orientation; on OK the choice is set on Printer(). A PDF
// file whose folder is missing or may not be written into is told (the
// folder named) and the dialog is shown again with what the user gave.
class TPrinterSetupDialog : public TComponent {
  SX_CLASS(TPrinterSetupDialog)
 public:
  explicit TPrinterSetupDialog(TComponent* owner = nullptr) : TComponent(owner) {}
  bool Execute();
};

namespace ui {

// Asks for a folder; true with `directory` set when one was chosen.
bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory);

struct LoginData {
  std::string Alias, UserName, Password;
};
// The login dialog of a database connection: true with `data` filled on OK.
bool LoginDialog(const std::string& caption, LoginData& data);

// The controls of the yes/no question (Kind::YesNo): the framed box
// "Bevel1" holding "Memo", the buttons "BitBtn1" and "BitBtn2"; client area
// 310 x 175. The window class that shows the question builds the same table.
const std::vector<TControlRow>& YesNoDialogControls();
// The controls of the login window (Kind::Login): the labels, the edits
// "EAlias", "EUserName", "EPassword" and the buttons "ButOK", "ButStorno";
// outer size 544 x 184.
const std::vector<TControlRow>& LoginDialogControls();
// The look of a window built from those tables: border, size, fonts, colours,
// the buttons' kinds and captions.
void StyleYesNoDialog(TForm& dlg);
void StyleLoginDialog(TForm& dlg);

}  // namespace ui
