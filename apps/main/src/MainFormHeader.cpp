// The main window's settings command "Hlavička LHC": the settings handed to
// the unit header and settings dialog and taken back from its controls, the
// window size stored when asked, and the edited header saved or dropped.
#include <string>

#include "AskDotaz.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"
#include "silvarex/Hla2000.h"
#include "silvarex/MainForm.h"
#include "silvarex/MainSettings.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

// Values come from three places, Settings, ModelSwitches() and the LHC header, and go back to the
// same three after the modal dialog. Without a loaded unit the command ends before any dialog is
// built.
void TMainForm::SettingsCommand(TObject*) {
  if (!LesniCelek) return;
  TLHC* lhc = LesniCelek->GetLHC();
  TModelSwitches& m = ModelSwitches();
  TFHla2000 dialog;
  dialog.LesniCelek = LesniCelek;
  // The dialog holds the address of Settings, not a copy, so anything it writes there while open
  // is already in this form's settings when the controls are read back.
  dialog.Settings = &Settings;
  (MenitVelikostPrvku ? dialog.RadButDelatScaleBy : dialog.RadButNeDelatScaleby)->SetChecked(true);
  dialog.Ch_CiselnikZvlStBezOchrPrir->SetChecked(m.CiselnikZvlStBezOchrPrir);
  // Spaces and letter case are dropped before comparing, so a stored "KU6mist" becomes "KU6MIST"
  // and checks RadButKU6. Text that matches none of the three leaves these buttons as the dialog
  // built them.
  std::string cadastre = rtl::UpperCase(RemoveSpaces(m.Katastr6mist9Mist));
  if (cadastre == "DLEDAT") dialog.RadButKUDleDat->SetChecked(true);
  if (cadastre == "KU6MIST") dialog.RadButKU6->SetChecked(true);
  if (cadastre == "KU9MIST") dialog.RadButKU9->SetChecked(true);
  // The stored mode is an index into kZpusobMZD, of which entries 0 to 2 are used; a larger mode
  // leaves the combo text alone.
  if (lhc->ZpusobVyplneniPovinnehoMZD < 3) dialog.ComboMZD->SetText(TFHla2000::kZpusobMZD[lhc->ZpusobVyplneniPovinnehoMZD]);
  TRadioButton* levels[4] = {dialog.RadButNactOdd, dialog.RadButNactDil, dialog.RadButNactPor, dialog.RadButNactPsk};
  // The mask keeps the index inside the four buttons: a stored 5 would select entry 1.
  levels[Settings.UrovenNacitaniPloch & 3]->SetChecked(true);
  TRadioButton* granularities[5] = {dialog.RadButOdd, dialog.RadButDil, dialog.RadButPor, dialog.RadButPSK,
                                    dialog.RadButTlac};
  // The default for a granularity of zero or less; a positive one then checks its own button, for
  // example 3 checks RadButPSK.
  dialog.RadButOdd->SetChecked(true);
  if (int g = Settings.Granularity(); g > 0) granularities[g]->SetChecked(true);
  dialog.Ch_BezKury->SetChecked(m.ObjemyBezKury);
  dialog.Ch_PtatNaUkla->SetChecked(Settings.PtatSeNaUkladani);
  dialog.Ch_MZD999->SetChecked(Settings.UkladatMZD999);
  dialog.Ch_ZablokovatZmenyVPHS->SetChecked(Settings.ZablokovatZmenyVPHS);
  dialog.Ch_nesklepStOzn->SetChecked(Settings.nesklepStOzn);
  dialog.Ch_nesklepOchrPrir->SetChecked(Settings.nesklepOchrPrir);
  dialog.Ch_doplnujTextyZKategPor->SetChecked(Settings.DoplnujTextyZKategPor);
  dialog.Ch_PocitatHSdleRavlinPostaru->SetChecked(m.PocitatHSdleRavlinPostaru);
  dialog.Ch_DoplnovatKtgZvlOchrZeSamostTabulek->SetChecked(m.DoplnovatKtgZvlOchrZeSamostTabulek);
  dialog.Ch_triditKategoriePredHSdleRAVLIN->SetChecked(m.triditKategoriePredHSdleRAVLIN);
  dialog.RadButOddNaraz->SetChecked(true);

  dialog.ShowModal();

  if (dialog.UlozitVelikostOkna) {
    // Width() and Height() are those of the main window, not of the dialog.
    rtl::TIniFile rdz(RdzPath());
    rdz.WriteString("monitor", "SirkaHlavnihoFormulare", std::to_string(Width()));
    rdz.WriteString("monitor", "VyskaHlavnihoFormulare", std::to_string(Height()));
  }
  // Every setting back from the controls, whatever closed the dialog.
  Settings.PtatSeNaUkladani = dialog.Ch_PtatNaUkla->Checked();
  Settings.UkladatMZD999 = dialog.Ch_MZD999->Checked();
  Settings.ZablokovatZmenyVPHS = dialog.Ch_ZablokovatZmenyVPHS->Checked();
  Settings.nesklepStOzn = dialog.Ch_nesklepStOzn->Checked();
  Settings.nesklepOchrPrir = dialog.Ch_nesklepOchrPrir->Checked();
  Settings.DoplnujTextyZKategPor = dialog.Ch_doplnujTextyZKategPor->Checked();
  m.CiselnikZvlStBezOchrPrir = dialog.Ch_CiselnikZvlStBezOchrPrir->Checked();
  m.PocitatHSdleRavlinPostaru = dialog.Ch_PocitatHSdleRavlinPostaru->Checked();
  m.DoplnovatKtgZvlOchrZeSamostTabulek = dialog.Ch_DoplnovatKtgZvlOchrZeSamostTabulek->Checked();
  m.triditKategoriePredHSdleRAVLIN = dialog.Ch_triditKategoriePredHSdleRAVLIN->Checked();
  for (int g = 0; g < 5; ++g)
    if (granularities[g]->Checked()) Settings.UkladatNaDiskPo = kUkladatNaDiskPo[g];
  if (dialog.RadButKUDleDat->Checked()) m.Katastr6mist9Mist = "DleDat";
  if (dialog.RadButKU6->Checked()) m.Katastr6mist9Mist = "KU6mist";
  if (dialog.RadButKU9->Checked()) m.Katastr6mist9Mist = "KU9mist";
  // Text equal to none of the three names keeps the mode the header already had, including one of
  // 3 or more.
  for (uint8_t mode = 0; mode < 3; ++mode)
    if (dialog.ComboMZD->Text() == TFHla2000::kZpusobMZD[mode]) lhc->ZpusobVyplneniPovinnehoMZD = mode;
  for (int level = 0; level < 4; ++level)
    if (levels[level]->Checked()) Settings.UrovenNacitaniPloch = level;
  MenitVelikostPrvku = dialog.RadButDelatScaleBy->Checked();
  // Applied only after all fields of Settings have been taken back, so the whole set takes effect
  // at once.
  ApplyMainSettings(Settings);

  if (lhc->GetBylEditovan()) {
    // Any answer other than yes counts as no and leads to the reload below.
    bool save = AskDotaz("Dotaz na uložení.", "V hlavičce LHC byly provedeny změny .", "Mají se změny uložit ?", "",
                         nullptr) == rtl::mrYes;
    if (save) {
      // Only source kind 2 has its header written here; with another kind the edits simply stay in
      // the loaded header.
      if (LesniCelek->GetDataSourceKind() == 2) LesniCelek->SaveLHCHeader();
    } else {
      LesniCelek->LoadUnitByKind();
    }
    // The header is asked for again because the reload may have replaced the object that lhc
    // points to.
    LesniCelek->GetLHC()->SetBylEditovan(false);
  }
  RefreshDisplay();
}
