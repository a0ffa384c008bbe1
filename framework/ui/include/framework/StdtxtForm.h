#pragma once
// The protocol window: a rich-text pane that long runs write into through a
// TMemoFormDevice, where the user reads, searches, saves and re-opens the
// protocol and can break the run. It outlives its device; closing it frees
// the device it still has.
#include <string>

#include "ui/CommonDialogs.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

class TMemoFormDevice;

class TStdtxtForm : public TForm {
  SX_CLASS(TStdtxtForm)
 public:
  explicit TStdtxtForm(TComponent* owner = nullptr);
  ~TStdtxtForm() override;

  TRichEdit& Editor() { return *editor_; }
  TStatusBar& StatusBar() { return *status_; }
  TPopupMenu& Commands() { return *commands_; }
  TOpenDialog& OpenDialog() { return open_; }
  TSaveDialog& SaveDialog() { return save_; }

  TMemoFormDevice* Device() const { return device_; }
  void SetDevice(TMemoFormDevice* device) { device_ = device; }
  bool Busy = false;       // output in progress: the window cannot close
  bool Closing() const { return closing_; }

  // The line being written, shown as the last line.
  std::string LineBuffer;
  TColor TextColor = clBlack;

  // Puts the window beside or below the program's window (ui::ProgramWindow:
  // the main window), within the screen,
  // where it covers none of it; where the screen leaves no such room, where
  // it covers least of it and none of the field being typed in. With
  // `mayShrink` the window is made smaller to the room it gets.
  void PlaceBesideMainWindow(bool mayShrink);

  // The commands.
  void OpenFile();
  void SaveFile();
  void FindText();
  void ChangeFont();
  void BreakOutput();
  void DetectCodePageCommand();
  void ConvertSelectionCommand();
  void UpdateStatus();

 private:
  void Find(TObject* sender);
  TRichEdit* editor_ = nullptr;
  TStatusBar* status_ = nullptr;
  TPopupMenu* commands_ = nullptr;
  TOpenDialog open_;
  TSaveDialog save_;
  TFindDialog find_;
  TFontDialog font_;
  TMemoFormDevice* device_ = nullptr;
  bool closing_ = false;
};
