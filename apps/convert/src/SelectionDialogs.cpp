/*
 * Builds three modal dialogs in code and puts them behind four main-window buttons. A handler
 * creates its dialog, shows it, copies the entered values out and lets the dialog go before the
 * edit or selection routine runs on the window's unit. The selection and condition dialogs record
 * a confirmation in Result, which is cleared on show and read after ShowModal. The third dialog
 * serves two different questions and gives back the number of the checked radio button.
 */
#include "moventa/SelectionDialogs.h"

#include "db/Table.h"
#include "framework/Utilities.h"
#include "MoventaModules.h"
#include "moventa/ConditionEdits.h"
#include "moventa/MainWindow.h"
#include "rtl/Dialogs.h"
#include "rtl/IniFiles.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "framework/TextFunctions.h"

const TClassInfo& TS_UrOkr::StaticClass() {
  return rtl::PlainClassInfo<TS_UrOkr>("TS_UrOkr", TForm::StaticClass(), "S_UrOkr");
}
const TClassInfo& TFSPTesnarVyb::StaticClass() {
  return rtl::PlainClassInfo<TFSPTesnarVyb>("TFSPTesnarVyb", TForm::StaticClass(), "FSPTesnarVyb");
}
const TClassInfo& TFSP_PodmUpr::StaticClass() {
  return rtl::PlainClassInfo<TFSP_PodmUpr>("TFSP_PodmUpr", TForm::StaticClass(), "FSP_PodmUpr");
}

namespace {

using L = TLabel;
using E = TEdit;
using C = TComboBox;

// Adds the items in the given order and selects the first one. The lists passed here begin with
// "*", so a combo the user leaves alone reads as "no restriction". The list must not be empty,
// since index 0 is selected without a test.
void FillCombo(TComboBox& combo, std::initializer_list<const char*> items) {
  for (const char* item : items) combo.Items().Add(item);
  combo.SetItemIndex(0);
}

}  // namespace

// ---------------------------------------------------------------- TS_UrOkr

TS_UrOkr::TS_UrOkr(TComponent* owner) : TForm(owner) {
  SetName("S_UrOkr");
  SetCaption("Výběry");
  SetBounds(0, 0, 640, 570);
  SetPosition(TPosition::poScreenCenter);
  // A row gives the class, the name, the parent's name (empty for the form itself), left, top,
  // width, height and the text. The edits start with "*", which the label at the top tells the
  // user to keep where no selection is wanted.
  BuildControls(*this, {
      {&L::StaticClass, "Label0", "", 16, 8, 600, 16, "Pokud nechceš podle hodnoty vybírat ponech *"},
      {&L::StaticClass, "Label1", "", 16, 36, 260, 16, "Číslo okresního úřadu :"},
      {&E::StaticClass, "Ed_LES_URAD", "", 290, 32, 150, 21, "*"},
      {&L::StaticClass, "Label2", "", 16, 62, 260, 16, "Číslo ORG_UR1(závod,správa) :"},
      {&E::StaticClass, "Ed_ORG_UR1", "", 290, 58, 150, 21, "*"},
      {&L::StaticClass, "Label3", "", 16, 88, 260, 16, "Číslo ORG_UR2 (polesí,revír) :"},
      {&E::StaticClass, "Ed_ORG_UR2", "", 290, 84, 150, 21, "*"},
      {&L::StaticClass, "Label4", "", 16, 114, 260, 16, "Číslo ORG_UR3(úsek) :"},
      {&E::StaticClass, "Ed_org_UR3", "", 290, 110, 150, 21, "*"},
      {&L::StaticClass, "Label5", "", 16, 140, 260, 16, "Číslo katastru :"},
      {&E::StaticClass, "Ed_KU_KOD", "", 290, 136, 150, 21, "*"},
      {&L::StaticClass, "Label6", "", 16, 166, 260, 16, "Číslo  revíru dle k.u.  :"},
      {&E::StaticClass, "Ed_KU_REVIR", "", 290, 162, 150, 21, "*"},
      {&L::StaticClass, "Label7", "", 16, 192, 260, 16, "Číslo OLH :"},
      {&E::StaticClass, "Ed_OLH", "", 290, 188, 150, 21, "*"},
      {&L::StaticClass, "Label8", "", 16, 218, 260, 16, "KAT_PAR_KOD :"},
      {&E::StaticClass, "Ed_KAT_PAR_KOD", "", 290, 214, 150, 21, "*"},
      {&L::StaticClass, "Label9", "", 16, 244, 260, 16, "Kategorie včetně překryvu:"},
      {&E::StaticClass, "Ed_Kategorie", "", 290, 240, 150, 21, "*"},
      {&L::StaticClass, "Label10", "", 16, 270, 260, 16, "Zvl.st.  včetně překryvu:"},
      {&E::StaticClass, "Ed_ZVL_STATUT", "", 290, 266, 150, 21, "*"},
      {&L::StaticClass, "Label11", "", 16, 296, 260, 16, "Zvl.st.  bez překryvu:"},
      {&E::StaticClass, "Ed_ZVL_STATUTbezprekryvu", "", 290, 292, 150, 21, "*"},
      {&L::StaticClass, "Label12", "", 16, 322, 140, 16, "Ochrana přírody:"},
      {&C::StaticClass, "CombOchrPrir", "", 160, 318, 90, 21, "OchrPrir"},
      {&E::StaticClass, "Ed_SpecOchr", "", 260, 318, 180, 21, "*"},
      {&E::StaticClass, "Ed_Zona", "", 450, 318, 60, 21, "*"},
      {&L::StaticClass, "Label13", "", 16, 348, 260, 16, "Vyber podle výpočtu etátu :"},
      {&C::StaticClass, "CombVybIndDedukt", "", 290, 344, 150, 21, nullptr},
      {&L::StaticClass, "Label14", "", 16, 374, 260, 16, "Majitele 3 ha :"},
      {&C::StaticClass, "CombMajitele3ha", "", 290, 370, 150, 21, nullptr},
      {&L::StaticClass, "Label15", "", 16, 400, 260, 16, "Druh vlastnictví (MAJ_DRUH)"},
      {&C::StaticClass, "CombVybMaj_Druh", "", 290, 396, 150, 21, nullptr},
      {&L::StaticClass, "Label16", "", 16, 426, 260, 16, "Číslo majitele   (MAJ_KOD)"},
      {&E::StaticClass, "Ed_MAJ_KOD", "", 290, 422, 150, 21, "*"},
      {&L::StaticClass, "Label17", "", 16, 452, 260, 16, "Číslo LV   (CISLO_TEL)"},
      {&E::StaticClass, "Ed_cislo_tel", "", 290, 448, 150, 21, "*"},
      {&TCheckBox::StaticClass, "ChVybiratEVL_PO_Zvlst55_56", "", 16, 476, 600, 17,
       "Vybrat mýtné porosty  EVL,PO a zvlst 55,56  pro  soubory  JD,BK,DB,TP ost.list a pařezin"},
      {&TButton::StaticClass, "OKBtn", "", 450, 500, 80, 25, "Vybrat"},
      {&TButton::StaticClass, "CancelBtn", "", 540, 500, 80, 25, "Opustit"},
  });
  // The controls are looked up by the names in the table above, so this must come after
  // BuildControls, and a renamed row has to be renamed here too. Ed_org_UR3 and Ed_cislo_tel are
  // spelled with small letters in both places. The fields are plain pointers to controls of this
  // form and are of no use once the form is gone.
  for (auto [field, name] : {std::pair{&Ed_LES_URAD, "Ed_LES_URAD"}, {&Ed_ORG_UR1, "Ed_ORG_UR1"},
                             {&Ed_ORG_UR2, "Ed_ORG_UR2"}, {&Ed_org_UR3, "Ed_org_UR3"}, {&Ed_KU_KOD, "Ed_KU_KOD"},
                             {&Ed_KU_REVIR, "Ed_KU_REVIR"}, {&Ed_OLH, "Ed_OLH"}, {&Ed_KAT_PAR_KOD, "Ed_KAT_PAR_KOD"},
                             {&Ed_Kategorie, "Ed_Kategorie"}, {&Ed_ZVL_STATUT, "Ed_ZVL_STATUT"},
                             {&Ed_ZVL_STATUTbezprekryvu, "Ed_ZVL_STATUTbezprekryvu"}, {&Ed_SpecOchr, "Ed_SpecOchr"},
                             {&Ed_Zona, "Ed_Zona"}, {&Ed_MAJ_KOD, "Ed_MAJ_KOD"}, {&Ed_cislo_tel, "Ed_cislo_tel"}})
    *field = &ControlByName<TEdit>(*this, name);
  CombOchrPrir = &ControlByName<TComboBox>(*this, "CombOchrPrir");
  CombVybIndDedukt = &ControlByName<TComboBox>(*this, "CombVybIndDedukt");
  CombMajitele3ha = &ControlByName<TComboBox>(*this, "CombMajitele3ha");
  CombVybMaj_Druh = &ControlByName<TComboBox>(*this, "CombVybMaj_Druh");
  ChVybiratEVL_PO_Zvlst55_56 = &ControlByName<TCheckBox>(*this, "ChVybiratEVL_PO_Zvlst55_56");
  OKBtn = &ControlByName<TButton>(*this, "OKBtn");
  CancelBtn = &ControlByName<TButton>(*this, "CancelBtn");
  // The text of the chosen item goes into the criteria as it stands, so these words are values for
  // the selection steps as well as captions. Changing one here changes what the steps receive.
  FillCombo(*CombOchrPrir, {"*", "EVL", "NPP", "NPR", "PO", "CHKO", "NP", "PP", "PR", "SCHU"});
  FillCombo(*CombVybIndDedukt, {"*", "induktivní", "deduktivní"});
  FillCombo(*CombMajitele3ha, {"*", "Nad 3 ha", "Pod 3 ha"});
  FillCombo(*CombVybMaj_Druh, {"*", "1", "2", "3", "4", "5", "6", "7"});
  // Cleared at each show, so closing the window by its frame counts as leaving it, even if the
  // same form was confirmed at an earlier show.
  OnShow = [this](TObject*) { Result = false; };
  // Result is what the caller tests; the modal result ends ShowModal.
  OKBtn->OnClick = [this](TObject*) {
    Result = true;
    SetModalResult(rtl::mrOk);
  };
  CancelBtn->OnClick = [this](TObject*) {
    Result = false;
    SetModalResult(rtl::mrCancel);
  };
}

// Copies the control texts without trimming or checking them; RunSelections strips spaces and
// tests the values. The result is a separate value, so the caller can free the dialog as soon as
// it has it. It must be called while the form still exists, because it reads the controls.
TSelectionCriteria TS_UrOkr::Criteria() const {
  TSelectionCriteria c;
  c.OrgUr1 = Ed_ORG_UR1->Text();
  c.OrgUr2 = Ed_ORG_UR2->Text();
  c.OrgUr3 = Ed_org_UR3->Text();
  c.LesUrad = Ed_LES_URAD->Text();
  c.KuKod = Ed_KU_KOD->Text();
  c.Kategorie = Ed_Kategorie->Text();
  c.ZvlStatut = Ed_ZVL_STATUT->Text();
  c.ZvlStatutBezPrekryvu = Ed_ZVL_STATUTbezprekryvu->Text();
  c.Olh = Ed_OLH->Text();
  c.KatParKod = Ed_KAT_PAR_KOD->Text();
  c.KuRevir = Ed_KU_REVIR->Text();
  c.OchrPrir = CombOchrPrir->Text();
  c.SpecOchr = Ed_SpecOchr->Text();
  c.Zona = Ed_Zona->Text();
  c.VybiratEvlPo = ChVybiratEVL_PO_Zvlst55_56->Checked();
  c.IndDedukt = CombVybIndDedukt->Text();
  c.Majitele3ha = CombMajitele3ha->Text();
  c.MajDruh = CombVybMaj_Druh->Text();
  c.MajKod = Ed_MAJ_KOD->Text();
  c.CisloTel = Ed_cislo_tel->Text();
  return c;
}

// ---------------------------------------------------------------- TFSPTesnarVyb

TFSPTesnarVyb::TFSPTesnarVyb(TComponent* owner) : TForm(owner) {
  SetName("FSPTesnarVyb");
  SetCaption("FSPTesnarVyb");
  SetBounds(0, 0, 360, 170);
  SetPosition(TPosition::poScreenCenter);
  // The four buttons have the group box as their parent, so their positions count from its corner.
  // Their order here matches the variant numbers 1 to 4.
  BuildControls(*this, {
      {&TGroupBox::StaticClass, "RadioGroup1", "", 8, 8, 336, 124, ""},
      {&TRadioButton::StaticClass, "RadioButton1", "RadioGroup1", 12, 18, 316, 20, "Třída I. Navýšený podíl od 5 do15 %"},
      {&TRadioButton::StaticClass, "RadioButton2", "RadioGroup1", 12, 44, 316, 20, "Třída II. Navýšený podíl od 15 do 25 %"},
      {&TRadioButton::StaticClass, "RadioButton3", "RadioGroup1", 12, 70, 316, 20, "Třída III. Navýšený podíl od 25 do 35 %"},
      {&TRadioButton::StaticClass, "RadioButton4", "RadioGroup1", 12, 96, 316, 20, "Třída IV. Navýšený podíl nad 35 %"},
  });
  RadioButton1 = &ControlByName<TRadioButton>(*this, "RadioButton1");
  RadioButton2 = &ControlByName<TRadioButton>(*this, "RadioButton2");
  RadioButton3 = &ControlByName<TRadioButton>(*this, "RadioButton3");
  RadioButton4 = &ControlByName<TRadioButton>(*this, "RadioButton4");
  // One button is checked from the start, so Variant gives 1 when the user changes nothing.
  RadioButton1->SetChecked(true);
}

// Turns the form to its second question by hiding the last two buttons and giving the first two
// new captions. With the first button still checked from the constructor, the user can choose just
// variant 1 or 2. It has to be called before ShowModal to be seen.
void TFSPTesnarVyb::ForSpeciesShare() {
  RadioButton3->SetVisible(false);
  RadioButton4->SetVisible(false);
  RadioButton1->SetCaption("soucet zastoupení jehličnanů, DBC a AK <10");
  RadioButton2->SetCaption("soucet zastoupení jehličnanů, DBC a AK >50");
}

// Gives the position of the checked button counted from 1, or 0 when none is checked. With
// RadioButton3 checked, the loop hits at i = 2 and the result is 3. Hidden buttons are looked at
// as well.
int TFSPTesnarVyb::Variant() const {
  int variant = 0;
  // The array order fixes the numbers handed to the selection steps, so it must stay in step with
  // the captions.
  const TRadioButton* buttons[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
  for (int i = 0; i < 4; ++i)
    if (buttons[i]->Checked()) variant = i + 1;
  return variant;
}

// ---------------------------------------------------------------- TFSP_PodmUpr

TFSP_PodmUpr::TFSP_PodmUpr(TComponent* owner) : TForm(owner) {
  SetName("FSP_PodmUpr");
  SetCaption("FSP_PodmUpr");
  SetBounds(0, 0, 731, 325);
  SetPosition(TPosition::poScreenCenter);
  // The upper box sets a property to a value where a condition holds; the lower box replaces part
  // of a text. The handler accepts entries for one of the two jobs at a time, not for both.
  BuildControls(*this, {
      {&TGroupBox::StaticClass, "GroupBox1", "", 8, 8, 707, 130, "Úprava podle podmímek"},
      {&L::StaticClass, "Label1", "GroupBox1", 12, 20, 300, 16, "Podminka :"},
      {&E::StaticClass, "EdPodm", "GroupBox1", 12, 38, 683, 21, ""},
      {&L::StaticClass, "Label2", "GroupBox1", 12, 66, 300, 16, "Jméno vlastnosti: "},
      {&E::StaticClass, "EdProperty", "GroupBox1", 12, 84, 300, 21, ""},
      {&L::StaticClass, "Label3", "GroupBox1", 330, 66, 360, 16, "Hodnota, kterou bude vlastnost vyplněna"},
      {&E::StaticClass, "EdHodnot", "GroupBox1", 330, 84, 365, 21, ""},
      {&TGroupBox::StaticClass, "GroupBox2", "", 8, 146, 707, 100, "Nahrazení části textu"},
      {&L::StaticClass, "Label4", "GroupBox2", 12, 20, 300, 16, "Nahrazovnaný text :"},
      {&E::StaticClass, "EdNahrazovany", "GroupBox2", 12, 38, 683, 21, ""},
      {&L::StaticClass, "Label5", "GroupBox2", 12, 64, 300, 16, "Text, kterým bude nahrazen :"},
      {&E::StaticClass, "EdCimNahradit", "GroupBox2", 230, 62, 465, 21, ""},
      {&TButton::StaticClass, "ButOK", "", 480, 258, 120, 25, "Provést změny"},
      {&TButton::StaticClass, "ButStor", "", 610, 258, 100, 25, "Storno"},
  });
  auto& conditions = ControlByName<TGroupBox>(*this, "GroupBox1");
  conditions.Font().SetName("Arial");
  conditions.Font().SetStyle(fsBold);
  ControlByName<TGroupBox>(*this, "GroupBox2").Font().SetName("Arial");
  EdPodm = &ControlByName<TEdit>(*this, "EdPodm");
  EdProperty = &ControlByName<TEdit>(*this, "EdProperty");
  EdHodnot = &ControlByName<TEdit>(*this, "EdHodnot");
  EdNahrazovany = &ControlByName<TEdit>(*this, "EdNahrazovany");
  EdCimNahradit = &ControlByName<TEdit>(*this, "EdCimNahradit");
  ButOK = &ControlByName<TButton>(*this, "ButOK");
  ButStor = &ControlByName<TButton>(*this, "ButStor");
  // ButOK alone sets Result to true. ButStor and the window frame merely close the form, so after
  // either of them the value set here on show is what the caller finds.
  OnShow = [this](TObject*) { Result = false; };
  ButOK->OnClick = [this](TObject*) {
    Result = true;
    Close();
  };
  ButStor->OnClick = [this](TObject*) { Close(); };
}

// ---------------------------------------------------------------- the handlers

namespace {

// A field holding nothing but spaces counts as not filled in.
bool Filled(const std::string& text) { return !RemoveSpaces(text).empty(); }

// Runs the dialog and checks the combination of fields before anything in the unit is touched. A
// cancelled dialog or a refused combination is reported in the window's Edit1 and ends the routine
// there.
void ConditionEditsButton(TFPrev_hl& window) {
  auto dialog = std::make_unique<TFSP_PodmUpr>(nullptr);
  dialog->ShowModal();
  if (!dialog->Result) {
    window.Edit1->SetText("Doplnění podmínek neproběhlo.");
    return;
  }
  // The texts are copied out first because the edits go away with the dialog, which is released
  // before the long run starts.
  const std::string condition = dialog->EdPodm->Text(), property = dialog->EdProperty->Text(),
                    value = dialog->EdHodnot->Text(), replaced = dialog->EdNahrazovany->Text(),
                    replacement = dialog->EdCimNahradit->Text();
  dialog.reset();
  // Adds three yes/no answers, giving 0 to 3. With a condition and a property but no value the sum
  // is 2, and the second test below refuses it.
  const int frameFilled = Filled(condition) + Filled(property) + Filled(value);
  // A text to be replaced rules out any entry in the upper box. The replacement text takes no part
  // in the tests, so it may be empty.
  if (Filled(replaced) && frameFilled > 0) {
    window.Edit1->SetText(
        "Doplnění podmínek neproběhlo. Pokud vyplníte políčko \"Nahrazovnaný text\" nesmí být vyplněno nic z rámečku "
        "\"Úprava podle podmímek\" .");
    return;
  }
  // The upper box is all or nothing: 0 means it is not used, 3 that it is complete, while 1 or 2
  // is refused.
  if (frameFilled != 0 && frameFilled != 3) {
    window.Edit1->SetText("Doplnění podmínek neproběhlo. Nebyly vyplněny všechny údaje.");
    return;
  }
  // The texts are passed on as typed; spaces were removed just for the tests above.
  RunConditionEdits(*window.Unit(), condition, property, value, replaced, replacement);
  window.Edit1->SetText("Z silvarexu98 do silvarexu98 podle podminek ukončeno.");
}

// Takes the criteria from the dialog and runs the selection. Leaving the dialog is reported as a
// failed routine, so that the window shows no closing line for a run that did not happen.
void SelectionsButton(TFPrev_hl& window) {
  auto dialog = std::make_unique<TS_UrOkr>(nullptr);
  dialog->ShowModal();
  if (!dialog->Result) return moventa::RoutineFailed();
  const TSelectionCriteria criteria = dialog->Criteria();
  dialog.reset();
  // The table of revirs by cadastral area, remembered in Rdz.ini.
  db::TTable revirs;
  // Just the table name is set here, and it is empty when the ini file holds no entry.
  // RunSelections opens the table, and does so when a revir was entered, so a missing entry does
  // not disturb the other selections.
  revirs.SetTableName(rtl::TIniFile(AppFolder() + "rdz.ini").ReadString("DATABASE", "TbKURevir", ""));
  RunSelections(*window.Unit(), criteria, &revirs);
}

// Shows the variant dialog in one of its two forms and returns the chosen number. The number is
// read after the window closes in whatever way, and is 1 if the preset button was not changed.
int AskVariant(bool speciesShare) {
  auto dialog = std::make_unique<TFSPTesnarVyb>(nullptr);
  if (speciesShare) dialog->ForSpeciesShare();
  dialog->ShowModal();
  return dialog->Variant();
}

}  // namespace

// Button6 and Button20 use the same dialog: false offers the four classes, true the two
// species-share limits. The variant is asked for while the arguments are evaluated, so the dialog
// is closed before the selection begins.
void BindSelectionRoutines() {
  BindMoventaRoutine("Button18", ConditionEditsButton);
  BindMoventaRoutine("Button13", SelectionsButton);
  BindMoventaRoutine("Button6", [](TFPrev_hl& window) { SelectForMzdRegulation(*window.Unit(), AskVariant(false)); });
  BindMoventaRoutine("Button20", [](TFPrev_hl& window) { SelectBySpeciesShare(*window.Unit(), AskVariant(true)); });
}
