#pragma once
// The user-interaction service. Every message box, question and modal choice
// of the system goes through the one installed TUserInteraction: the real
// dialogs in the programs, a scripted responder in tests, and a batch default
// that writes the text to the standard error stream.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace rtl {

// Windows-style flags of MessageBox.
enum : uint32_t {
  MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200
};

// Results; MessageBox's IDOK .. IDNO have the same numbers.
enum ModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
  mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };
enum MsgDlgButton : uint32_t {
  mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3, mbAbort = 1u << 4,
  mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7, mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9, mbHelp = 1u << 10
};
using MsgDlgButtons = uint32_t;

enum class DialogIcon { None, Information, Warning, Error, Question };

struct DialogRequest {
  // YesNo: the yes/no question with the text in a box and the buttons "&Ano"
  // and "&Ne" (mrYes, mrNo).
  enum class Kind { Message, Question3, OpenFile, SaveFile, SelectFolder, Find, Font, Login, YesNo, PrinterSetup };
  Kind kind = Kind::Message;
  std::string Caption;
  std::string Text;        // for Question3 the three lines joined by line ends;
                           // for the choosing dialogs their title
  std::string Lines[3];    // Question3 only
  bool HideLine3 = false;  // Question3: the third line is not shown
  DialogIcon Icon = DialogIcon::None;
  std::vector<int> Buttons;  // the results offered, in order of the buttons
  int DefaultResult = mrOk;  // the result of the default (focused) button
  // Captions that replace the usual ones, one per button ("" keeps the usual).
  std::vector<std::string> ButtonCaptions;
  // Placement set by the caller: -1 centres; Width 0 keeps the dialog's own.
  int Left = -1, Top = -1, Width = 0;

  // File dialogs: "name|*.a;*.b|name|*.c"; FilterIndex counts from 1.
  std::string Filter;
  int FilterIndex = 1;
  std::string DefaultExt, InitialDir, FileName;
  bool MultiSelect = false, OverwritePrompt = false, MustExist = false;
  // Files chosen before, oldest first; the dialog offers their folders.
  std::vector<std::string> History;
  // Font dialog: the font it starts with.
  std::string FontName;
  int FontSize = 0;
  uint32_t FontStyle = 0;  // bit 0 bold, 1 italic, 2 underline, 3 strike-out
  int32_t FontColor = 0;
  // Login dialog: the values it starts with.
  std::string Alias, UserName, Password;
  // Printer set-up: the printers to choose from and the chosen one, the
  // orientation; the output file of the PDF writer in FileName.
  std::vector<std::string> Choices;
  int ChoiceIndex = 0;
  bool Landscape = false;
};

// What a choosing dialog (file, folder, find, font, login) hands back.
struct DialogAnswer {
  std::vector<std::string> Files;  // chosen files, or the folder
  int FilterIndex = 1;
  std::string Text;                // find: the text to look for
  bool MatchCase = false, WholeWord = false, Down = true;
  std::string FontName;
  int FontSize = 0;
  uint32_t FontStyle = 0;
  int32_t FontColor = 0;
  std::string Alias, UserName, Password;
  // Printer set-up: the chosen printer, orientation and output file.
  int ChoiceIndex = 0;
  bool Landscape = false;
  std::string FileName;
};

class TUserInteraction {
 public:
  virtual ~TUserInteraction() = default;
  // Shows the dialog and returns the chosen result (one of Buttons).
  virtual int Ask(const DialogRequest& request) = 0;
  // A choosing dialog: returns mrOk with `answer` filled, or mrCancel.
  virtual int AskFor(const DialogRequest& request, DialogAnswer& answer) { return Ask(request); }
};

// Installs the service (not owned); nullptr restores the batch default.
void SetUserInteraction(TUserInteraction* service);
TUserInteraction& UserInteraction();

// Batch default: the text goes to standard error, the answer is the default button.
class TBatchInteraction : public TUserInteraction {
 public:
  int Ask(const DialogRequest& request) override;
  // Nothing can be chosen without a user: cancel.
  int AskFor(const DialogRequest& request, DialogAnswer& answer) override;
};

// Test responder: answers from a queue of expectations and records every text
// shown. A dialog with no expectation left, or whose text lacks the expected
// part, is reported through OnUnexpected (tests turn it into a failure).
class TScriptedResponder : public TUserInteraction {
 public:
  void Expect(int result, std::string textPart = {});
  // The answer of a choosing dialog whose text contains textPart.
  void Expect(int result, std::string textPart, DialogAnswer answer);
  int Ask(const DialogRequest& request) override;
  int AskFor(const DialogRequest& request, DialogAnswer& answer) override;
  bool AllAnswered() const { return expected_.empty(); }
  void Clear() { expected_.clear(); Shown.clear(); Requests.clear(); }

  std::vector<std::string> Shown;
  std::vector<DialogRequest> Requests;
  std::function<void(const std::string& text)> OnUnexpected;

 private:
  struct Expectation { int result; std::string part; DialogAnswer answer; };
  std::deque<Expectation> expected_;
};

// The system's ways of asking.
void ShowMessage(const std::string& text);
int MessageBox(const std::string& text, const std::string& caption, uint32_t flags);
int MessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons);
// The yes/no question (Kind::YesNo) with its caption and text.
DialogRequest YesNoRequest(const std::string& caption, const std::string& text);
// The yes/no dialog: true for yes.
bool AskYesNo(const std::string& text);
// The question with three lines and "Ano"/"Ne" (and "Ano všem"/"Ne všem" when
// allButtons): mrYes, mrNo, mrYesToAll or mrNoToAll; closing counts as mrNo.
int AskQuestion3(const std::string& caption, const std::string& line1, const std::string& line2,
                 const std::string& line3, bool allButtons);

}  // namespace rtl
