#pragma once
// The question what to keep of the old source after a numbered copy:
// TFDotNaZal "Dotaz na zálohování".
#include <string>

#include "moventa/ConversionFrame.h"
#include "ui/Forms.h"

class TButton;
class TLabel;

class TFDotNaZal : public TForm {
  SX_CLASS(TFDotNaZal)
 public:
  // S the old source, N the numbered copy that holds the converted data.
  TFDotNaZal(TComponent* owner, const std::string& S, const std::string& N);
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TButton* ButBezZal = nullptr;
  TButton* ButZal1 = nullptr;
  TButton* ButZalX = nullptr;
  // ZALX until a button says otherwise (closing keeps it).
  TBackupChoice Choice = TBackupChoice::ZALX;
};

// N up to its last "(" followed by "(1)".
std::string FirstNumberedName(const std::string& N);
// Shows TFDotNaZal modally and gives its answer.
TBackupChoice AskBackupWindow(const std::string& S, const std::string& N);
