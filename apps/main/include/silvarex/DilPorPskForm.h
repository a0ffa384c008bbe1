#pragma once
// The copy dialog of the main window: the current stand group (or stand,
// when the stand-group fields are hidden) copied to another designation,
// the compartment and the stand of the target created on the way when the
// division lacks them. The copies are added to the plan tree in memory as
// new elements; the next save of the division writes them.
#include <string>
#include <vector>

#include "ui/FormTable.h"
#include "ui/Forms.h"

class TButton;
class TDilec;
class TEdit;
class TLabel;
class TLesniCelek;
class TOddeleni;
class TPorost;
class TPorostniSkupina;

class TFDilPorPsk : public TForm {
  SX_CLASS(TFDilPorPsk)
 public:
  explicit TFDilPorPsk(TComponent* owner = nullptr);

  TLabel *Label9 = nullptr, *Label4 = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
  TEdit *EdOdd = nullptr, *EdDil = nullptr, *EdPor = nullptr, *EdPSK = nullptr;
  TLabel *Label10 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
  TEdit *EdOddKam = nullptr, *EdDilKam = nullptr, *EdPorKam = nullptr, *EdPSKKam = nullptr;
  TButton *ButOK = nullptr, *ButCancel = nullptr;

  TLesniCelek* LesniCelek = nullptr;  // set by the opener; not owned
  bool Zkopirovano = false;           // the dialog copied

  // The source and target fields from the position; without a stand group
  // the dialog copies the stand ("Kopírování porostu") and hides its fields.
  void Fill(TOddeleni* odd, TDilec* dil, TPorost* por, TPorostniSkupina* psk);

  void FormShow(TObject* sender);
  void ButOKClick(TObject* sender);
  void ButCancelClick(TObject* sender);
  void EdDilKamChange(TObject* sender);
  void EdPorKamChange(TObject* sender);
  void EdPSKKamChange(TObject* sender);
  void EdDilKamKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void EdPorKamKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void EdPSKKamKeyDown(TObject* sender, uint16_t& key, TShiftState shift);

 private:
  bool changing_ = false;  // a change handler is rewriting its field
};

const std::vector<TControlRow>& FDilPorPskControls();
