#pragma once
// The common question window: up to three lines, "Ano" and "Ne", and the
// hidden "Ano všem" and "Ne všem" that a caller shows for a series of
// questions. Callers set the caption, the labels, the buttons' captions and
// visibility and the focused button, show it and read Odpoved and Vsem.
// Showing it asks through the user-interaction service (the three-line
// question), whose real dialog has this window's look.
#include <string>
#include <vector>

#include "ui/FormTable.h"
#include "ui/Forms.h"

class TButton;
class TLabel;
class TPanel;

class TdotazF1 : public TForm {
  SX_CLASS(TdotazF1)
 public:
  explicit TdotazF1(TComponent* owner = nullptr);
  TPanel* Bevel1 = nullptr;
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
  TButton* OKBtn = nullptr;       // "Ano"
  TButton* CancelBtn = nullptr;   // "Ne"
  TButton* ButAnoVsem = nullptr;  // "Ano všem", hidden
  TButton* ButNeVsem = nullptr;   // "Ne všem", hidden
  // The answer was yes; the answer holds for all remaining questions. Both
  // are cleared when the window is shown, so closing it otherwise is "no".
  bool Odpoved = false;
  bool Vsem = false;
  // Set by a caller for whom closing the window without a choice (its close
  // box, Alt+F4, Escape) is not "Ne": ShowModal then answers mrCancel.
  bool RozlisitZavreni = false;
  // mrYes, mrNo, mrYesToAll or mrNoToAll (mrCancel as above); pending
  // messages run afterwards.
  int ShowModal();
};

const std::vector<TControlRow>& dotazF1Controls();

// The window asked once: caption, three lines (an empty line stays empty),
// "Ano" focused or, with focusNo, "Ne"; mrYes or mrNo.
int AskDotazF1(const std::string& caption, const std::string& line1, const std::string& line2,
               const std::string& line3, bool focusNo);
