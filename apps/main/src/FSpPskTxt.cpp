/*
 * Runs a dialog with three combo boxes for the note of a stand group and joins the three texts
 * into one line. The constructor builds the controls from a table, finds them again by name and
 * attaches the handlers. FormShow clears Ulozit, and the save and cancel buttons then set it
 * together with the modal result, so both carry the outcome. Vloz and Vymaz change the list of one
 * combo box, and UlozVyber passes that list on to its text set and saves it to the folder, if
 * there is one.
 */
#include "silvarex/FSpPskTxt.h"

#include "DialogSupport.h"
#include "codelists/CiselNerion.h"
#include "codelists/CodeSetRows.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"
#include "unit/LesniCelek.h"

namespace {

const std::vector<TControlRow>& SpPskTxtControls() {
  using P = std::vector<std::pair<const char*, std::string>>;
  // Built once and shared by all instances. The names must agree with those the constructor looks
  // up; the tab order starts at the save button, not at the first combo box.
  static const std::vector<TControlRow> rows = {
      {&TLabel::StaticClass, "LabPozn", "", 8, 8, 80, 20, "Poznámka:"},
      {&TComboBox::StaticClass, "CombPozn", "", 0, 27, 753, 24, nullptr, TAlign::alNone, P{{"TabOrder", "2"}}},
      {&TButton::StaticClass, "ButVlozPozn", "", 544, 0, 95, 25, "Vlož pozn.", TAlign::alNone, P{{"TabOrder", "3"}}},
      {&TButton::StaticClass, "ButVymazPozn", "", 648, 0, 103, 25, "Vymaž pozn.", TAlign::alNone, P{{"TabOrder", "4"}}},
      {&TLabel::StaticClass, "LabNMD", "", 8, 80, 300, 20, "Důvod nedodržení MZD(NMD):"},
      {&TComboBox::StaticClass, "CombNMD", "", 0, 104, 753, 24, nullptr, TAlign::alNone, P{{"TabOrder", "5"}}},
      {&TButton::StaticClass, "ButVlozNMD", "", 544, 76, 95, 25, "Vlož NMD", TAlign::alNone, P{{"TabOrder", "6"}}},
      {&TButton::StaticClass, "ButVymazNMD", "", 648, 76, 103, 25, "Vymaž NMD", TAlign::alNone, P{{"TabOrder", "9"}}},
      {&TLabel::StaticClass, "LabDTO", "", 8, 160, 530, 20,
       "Důvod těžby obnovní -DTO (u težeb pod 80 let nebo nad 1ha): "},
      {&TComboBox::StaticClass, "CombDTO", "", 0, 184, 753, 24, nullptr, TAlign::alNone, P{{"TabOrder", "7"}}},
      {&TButton::StaticClass, "ButVlozDTO", "", 544, 157, 95, 25, "Vlož DTO", TAlign::alNone, P{{"TabOrder", "8"}}},
      {&TButton::StaticClass, "ButVymazDTO", "", 648, 157, 103, 25, "Vymaž DTO", TAlign::alNone, P{{"TabOrder", "10"}}},
      {&TButton::StaticClass, "ButUloz", "", 56, 224, 89, 25, "Ulož", TAlign::alNone, P{{"TabOrder", "0"}}},
      {&TButton::StaticClass, "ButNeukl", "", 424, 224, 95, 25, "Neukládat", TAlign::alNone, P{{"TabOrder", "1"}}},
  };
  return rows;
}

}  // namespace

// A reason for which JenMezery holds is left out together with its tag. Trimming before each tag
// leaves one blank between the parts: "abc " with "x" and "y" gives "abc NMD:x DTO:y". If both
// reasons are left out, the note comes back untrimmed.
std::string SpojPoznamkuSkupiny(const std::string& poznamka, const std::string& nmd, const std::string& dto) {
  std::string text = poznamka;
  if (!JenMezery(nmd)) text = rtl::Trim(text) + " NMD:" + nmd;
  if (!JenMezery(dto)) text = rtl::Trim(text) + " DTO:" + dto;
  return text;
}

const TClassInfo& TFSpPskTxt::StaticClass() {
  return rtl::PlainClassInfo<TFSpPskTxt>("TFSpPskTxt", TForm::StaticClass(), "FSpPskTxt");
}

TFSpPskTxt::TFSpPskTxt(TComponent* owner) : TForm(owner) {
  SetName("FSpPskTxt");
  SetCaption("Poznámka u porostní skupiny");
  Font().SetName("MS Sans Serif");
  Font().SetSize(12);
  SetBounds(104, 145, 774, 297);
  BuildControls(*this, SpPskTxtControls());
  // The lookups must follow BuildControls, which creates the controls they search for.
  LabPozn = &ControlByName<TLabel>(*this, "LabPozn");
  LabNMD = &ControlByName<TLabel>(*this, "LabNMD");
  LabDTO = &ControlByName<TLabel>(*this, "LabDTO");
  CombPozn = &ControlByName<TComboBox>(*this, "CombPozn");
  CombNMD = &ControlByName<TComboBox>(*this, "CombNMD");
  CombDTO = &ControlByName<TComboBox>(*this, "CombDTO");
  auto button = [this](const char* name) { return &ControlByName<TButton>(*this, name); };
  ButVlozPozn = button("ButVlozPozn");
  ButVymazPozn = button("ButVymazPozn");
  ButVlozNMD = button("ButVlozNMD");
  ButVymazNMD = button("ButVymazNMD");
  ButVlozDTO = button("ButVlozDTO");
  ButVymazDTO = button("ButVymazDTO");
  ButUloz = button("ButUloz");
  ButNeukl = button("ButNeukl");
  OnShow = [this](TObject* s) { FormShow(s); };
  ButUloz->OnClick = [this](TObject* s) { ButUlozClick(s); };
  ButNeukl->OnClick = [this](TObject* s) { ButNeuklClick(s); };
  ButVlozPozn->OnClick = [this](TObject* s) { ButVlozPoznClick(s); };
  ButVymazPozn->OnClick = [this](TObject* s) { ButVymazPoznClick(s); };
  ButVlozNMD->OnClick = [this](TObject* s) { ButVlozNMDClick(s); };
  ButVymazNMD->OnClick = [this](TObject* s) { ButVymazNMDClick(s); };
  ButVlozDTO->OnClick = [this](TObject* s) { ButVlozDTOClick(s); };
  ButVymazDTO->OnClick = [this](TObject* s) { ButVymazDTOClick(s); };
  // One handler serves the three combo boxes; it tells them apart by the sender.
  for (TComboBox* c : {CombPozn, CombNMD, CombDTO})
    c->OnKeyDown = [this](TObject* s, uint16_t& key, TShiftState shift) { CombKeyDown(s, key, shift); };
}

// Starting from false means that a window closed without either button does not count as saved,
// even if the previous showing was.
void TFSpPskTxt::FormShow(TObject*) { Ulozit = false; }

// Nothing is written here: the texts stay in the combo boxes, and only Ulozit and the modal result
// change.
void TFSpPskTxt::ButUlozClick(TObject*) {
  size_t length = CombPozn->Text().size() + CombNMD->Text().size() + CombDTO->Text().size();
  // The limit applies to the sum, so one long text is accepted if the others are short. Leaving
  // before the modal result is set keeps the dialog open for shortening.
  if (length > static_cast<size_t>(kMaxDelkaTextuPoznamky)) {
    rtl::ShowMessage("Součet délek textů nesmí být vyšší než 1019");
    return;
  }
  Ulozit = true;
  SetModalResult(rtl::mrOk);
}

void TFSpPskTxt::ButNeuklClick(TObject*) {
  Ulozit = false;
  SetModalResult(rtl::mrCancel);
}

// Return walks from the note through both reasons to the save button, so a second Return there can
// confirm the dialog.
void TFSpPskTxt::CombKeyDown(TObject* sender, uint16_t& key, TShiftState) {
  if (key != VK_RETURN) return;
  if (sender == CombPozn) SetActiveControl(CombNMD);
  else if (sender == CombNMD) SetActiveControl(CombDTO);
  else if (sender == CombDTO) SetActiveControl(ButUloz);
}

// The remark is appended to the present caption, so each further call on the same label would
// append it again.
void TFSpPskTxt::OznacPovinny(TLabel* label) {
  label->SetCaption(label->Caption() + " Nutno doplnit!");
  label->Font().SetSize(10);
  label->Font().SetStyle(fsBold);
  label->Font().SetColor(clRed);
}

// Gives null without a LesniCelek or its GetPoznNmdDto(). A combo box other than the first two
// falls to the DTO set.
TVybTextMN* TFSpPskTxt::SetOf(TComboBox* combo) {
  TPoznNmdDto* vyber = LesniCelek ? LesniCelek->GetPoznNmdDto() : nullptr;
  if (!vyber) return nullptr;
  if (combo == CombPozn) return vyber->GetVybPoznMN();
  return combo == CombNMD ? vyber->GetVybNMDMN() : vyber->GetVybDTOMN();
}

// The list must be changed before UlozVyber runs, since that passes on the list as it stands.
void TFSpPskTxt::Vloz(TComboBox* combo) {
  combo->Items().Add(combo->Text());
  UlozVyber(combo);
}

void TFSpPskTxt::Vymaz(TComboBox* combo) {
  int index = combo->FindStringExact(combo->Text());
  // A text that is not in the list removes nothing, yet the list is still stored.
  if (index >= 0) combo->Items().Delete(index);
  UlozVyber(combo);
}

void TFSpPskTxt::UlozVyber(TComboBox* combo) {
  TVybTextMN* set = SetOf(combo);
  // A set that is not null also proves that LesniCelek and its GetPoznNmdDto() exist, which the
  // lines below rely on.
  if (!set) return;
  ZCombaDoMnoziny(combo, set, "VybTxt");
  // Without a management-set folder the lists are kept until the program saves them at close.
  std::string folder = LesniCelek->GetPHSNazev();
  // The save is called on the object holding all three sets, not just on the one that changed.
  if (!folder.empty()) LesniCelek->GetPoznNmdDto()->SaveToDir(folder);
}
