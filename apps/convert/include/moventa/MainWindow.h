#pragma once
// Moventa's main window TFPrev_hl: one button per conversion, import,
// comparison or repair routine, the progress box Edit1 and the hidden memo.
// The routines bind themselves to their buttons (BindMoventaRoutine); the
// window carries the exports, the SQL connection and the bookkeeping of the
// forest-unit object every routine works on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exchange/TransferReport.h"
#include "ui/Forms.h"

class TButton;
class TEdit;
class TLabel;
class TLesniCelek;
class TMemo;
class TStatusControl;
class TWorld;

// One button of the window: its component name, caption, whether it is shown,
// the text Edit1 holds after its routine (nullptr: the routine writes its
// own), and whether Edit1 is repainted afterwards.
struct TMoventaButton {
  const char* Name;
  const char* Caption;
  bool Visible;
  const char* FinalText;
  bool Repaint = true;
};
const std::vector<TMoventaButton>& MoventaButtons();
// The text Edit1 holds after the button's routine was cancelled, refused or
// stopped: its closing text told as not carried out ("… nebylo provedeno.").
std::string MoventaFailureText(const TMoventaButton& button);

class TFPrev_hl;
// A routine bound to a button; it works on the window's forest-unit object.
using TMoventaRoutine = std::function<void(TFPrev_hl& window)>;
// Binds (or with an empty function unbinds) the routine of a button. A button
// without a routine starts nothing and leaves Edit1 as it is.
void BindMoventaRoutine(const std::string& button, TMoventaRoutine routine);

// The exports to the exchange standard: the forest-unit object's own exports
// unless replaced (tests); an export left empty is reported as unavailable.
// An export gives false when it was refused (the user told).
using TMoventaExport = std::function<bool(TLesniCelek&)>;
struct TMoventaExports {
  TMoventaExport ExportFstFrom97, ExportFst98, ExportFst98From97, ExportFst2000;
};
TMoventaExports& MoventaExports();

class TFPrev_hl : public TForm {
  SX_CLASS(TFPrev_hl)
 public:
  explicit TFPrev_hl(TComponent* owner = nullptr);
  ~TFPrev_hl() override;

  TEdit* Edit1 = nullptr;
  TMemo* Memo1 = nullptr;
  TLabel* LFileVersion = nullptr;
  TLabel* LPopisVerze = nullptr;

  void FormCreate();
  void FormShow();
  // Frees the forest-unit object and creates a new one (after each export).
  void RecreateUnit();

  TLesniCelek* Unit() const { return unit_; }
  TWorld* World() const { return world_; }
  TButton& Button(const std::string& name);
  // Whether a routine is running (the routine buttons are disabled meanwhile).
  bool RoutineRunning() const { return running_; }

  // Connects the SQL database of the plan schema: true when connected.
  bool ConnectSqlDatabase(bool reportOpened);
  // Connects the enterprise schema without a dialog: true when connected.
  bool ConnectEnterpriseSql();

  // Shows the protocol memo below the progress box, the window grown to
  // hold it; it stays shown.
  void ShowProtocol();
  // A transfer's report of what it could not carry, appended to the protocol
  // memo (shown); every report a routine tells while the window lives goes
  // there, and the memo shows the newest (ShowProtocolFrom).
  void ShowTransferReport(const TTransferReport& report);
  // The protocol memo scrolled to what was added from line `first` on: its
  // first line in view, and its last too when the memo holds them all.
  void ShowProtocolFrom(int first);

  // Runs a button's action as its click does.
  void RunButton(const std::string& name);

 private:
  void Progress(const std::string& text);
  void SetRoutineButtonsEnabled(bool enabled);
  void RunExport(const std::string& iniName, const TMoventaExport& exportFn,
                 const std::string& doneText);
  void ExportFor2000();
  void ExportForDaz();

  TWorld* world_ = nullptr;
  bool ownsWorld_ = false;
  TLesniCelek* unit_ = nullptr;  // held by the world's object model
  std::unique_ptr<TStatusControl> editBox_;
  bool running_ = false;
  TTransferReportSink previousReportSink_;
};
