/*
 * Lets the user tick which summary computations to run. One table of names, captions and result
 * slots drives it: the constructor turns each entry into a check box, and FormCreate ticks them
 * through Box, which looks a control up by the entry's name. The buttons set or clear the boxes
 * together, or record in ProvestVypocet whether to go on and then close the window. No computation
 * is started here; the dialog only leaves the ticks and the flag behind.
 */
#include "folimark/FSpCoProvedVypocet.h"

#include "ui/FormTable.h"
#include "ui/StdCtrls.h"

const TClassInfo& TFSpCoProvedVypocet::StaticClass() {
  return rtl::PlainClassInfo<TFSpCoProvedVypocet>("TFSpCoProvedVypocet", TForm::StaticClass(), "FSpCoProvedVypocet");
}

// The order of the entries is the order of the boxes, filled down the first column and then the
// second. Each name becomes a component name and must be unique, as Box finds the control by it.
// The slot ties an entry to its result; the plVek.xls entry names a second slot,
// PlochyObmytObnDoba, besides its own.
const std::vector<TComputationChoice>& ComputationChoices() {
  using S = TSummarySlot;
  // Built once, on the first call, and kept to the end of the program, so the returned reference
  // stays valid for callers that hold on to it.
  static const std::vector<TComputationChoice> choices = {
      {"ChTiSkupinyOchrPrir", "Výpis lokalit ochrany přírody dle JPRL (SkOchrPrir.xls)", S::SkupinyOchrPrir},
      {"ChTiPorostyPoKategoriich", "Porosty po kategoriích (porPoKtg.xls)", S::PorostyPoKategoriich},
      {"ChTiPlochyDR_Loupani",
       "Poškození dřevin ohryzem a loupáním dle věkových stupňů a dřevin (Loupani.xls)", S::PlochyDR_Loupani},
      {"ChTiPlochyDR_Imise",
       "Sumář ploch dle pásem ohrožení imisemi a stupnů poškození imisemi (PlDrImise.xls)", S::PlochyDR_Imise},
      {"ChTiPlochyORP_FenKlas", "Sumář dřevin podle fenotypové klasifikace (OrpFenKl.xls)", S::PlochyORP_FenKlas},
      {"ChTiPlochyORP_KatParKod",
       "Sum.ploch dle jednotlivých kategorií zařizovaných parcel, dle ORP (KatParKod.xls)", S::PlochyORP_KatParKod},
      {"ChTiPlochyORP_SK_BzlJpOst",
       "Sumář ploch LHP dle jednotlivých obcí s rozšířenou pravomocí (SkBzlJpOst.xls)", S::PlochyORP_SK_BzlJpOst},
      {"ChTiPlochyVychZasah", "Přehledná tabulka ploch výchovných zásahů v ha (PlVychZAs.xls)", S::PlochyVychZasah},
      {"ChTiPlochyAPocetJPRL", "Tabulka statistických údajů o JPRL (PocJPRL.xls)", S::PlochyAPocetJPRL},
      {"ChTiPlochyVEK_ST", "Věková struktura (plVek.xls)", S::PlochyVEK_ST, S::PlochyObmytObnDoba},
      {"ChTiPlochyZAl_DRUH",
       "Zalesňovací úkol stanovený LHP dle jednotlivých druhů zalesnění (plZAL_DR.xls)", S::PlochyZAl_DRUH},
      {"ChTiPlochyTrofickychRad",
       "Zastoupení trofických řad - plocha porostní půdy dle LHP (Trof.xls)", S::PlochyTrofickychRad},
      {"ChTiOddeleniPoOrgUrovnich", "Oddělění po revírech (OddOrgUr.xls)", S::OddeleniPoOrgUrovnich},
      {"ChTiPlochyLesnichTypu",
       "Přehled LT a SHS v porostech uvedených jako převládající  (HS_LT.xls)", S::PlochyLesnichTypu},
      {"ChTiPlochyLesnichTypuHolvek",
       "SLT(LT) a charakteristiky lesních typů - po ekologických řadách (LT_LT.xls)", S::PlochyLesnichTypuHolvek},
      {"ChTiPlochyCilHSzLT",
       "Zastoupení cílových hospodářských souborů určených z LT (CilHSzLT.xls)", S::PlochyCilHSzLT},
      {"ChTiPlochyCilHSzHS",
       "Zastoupení cílových hospodářských souborů odvozených z HS (CilHSzHS.xls)", S::PlochyCilHSzHS},
      {"ChTiPlochyLvs", "Lesní vegetační stupně (LVS.xls)", S::PlochyLvs},
      {"ChTiPlochyPLO", "Přírodní lesní oblasti (PLO.xls)", S::PlochyPLO},
      {"ChTiPrirustyPoHS_ZvlSt_Ktg", "Přírůsty (Prirusty.xls)", S::PrirustyPoHS_ZvlSt_Ktg},
      {"ChTiPlochyOchrPrir", "Sumář lokalit ochrany přírody (OchrPrSum.xls)", S::PlochyOchrPrir},
      {"ChTiLViceEtazStup1a", "První věkový stupeň v etáži (VicEtSt1.xls)", S::ViceEtazStup1a},
      {"ChTiLViceEtazStup2a", "Druhý věkový stupeň v etáži (VicEtSt2.xls)", S::ViceEtazStup2a},
      {"ChTiLViceEtazStup3a", "Třetí věkový stupeň v etáži (VicEtSt3.xls)", S::ViceEtazStup3a},
      {"ChTiLViceEtazStup4a", "Čtvrtý věkový stupeň v etáži (VicEtSt4.xls)", S::ViceEtazStup4a},
      {"ChTILSeznDrevinHmotn", "Hmotnatosti středních kmenů (DrevHmot.xls)", S::SeznDrevinHmotn},
      {"ChTiLZpusobZjZasob", "Průměrkované a relaskopované por.skupiny (ZpZZasob.xls)", S::ZpusobZjZasob},
      {"ChTiLHoliny_vxyz", "Holiny s indexem v,x,y,z (Hol_vxyz.xls)", S::Holiny_vxyz},
      {"ChTiLMytEtZakm6",
       "Por.skupiny a etáže mýtního věku se zakmeněním menším než 6 včetně(MytZakm6.xls)", S::MytEtZakm6},
      {"ChTiLVelkeTezby",
       "Por.skup. a et. nad 4 ha s těž.proc. nad 50% nebo mýt.těžbou nad 2 ha(VEL_TEZB.xls)", S::VelkeTezby},
      {"ChTiLDuvodyTezbyVsechny",
       "Mýtní těžby vyžadující povolení org.st.spr. lesů podle les.zákona (DUV_TEZBVse.xls)", S::DuvodyTezbyVsechny},
      {"ChTiLDuvodyTezbyPod80let",
       "Mýt.těž. mladší 80 let vyžadující povolení podle lesního zákona(DUV_TEZBPod80.xls)", S::DuvodyTezbyPod80let},
      {"ChTiLDuvodyTezbyVetsi1Ha",
       "Mýt.těž. větší než 1 ha vyžadující povolení podle lesního zákona(DUV_TEZB1ha.xls)", S::DuvodyTezbyVetsi1Ha},
      {"ChTiLEtazeDleKtgHS",
       "Porostní skupiny a etáže po hospodářských souborech a kategoriích (EtKtgHS.xls)", S::EtazeDleKtgHS},
      {"ChTiLPlanovaneProrezavky", "Prořezávky celkem (Pror.xls)", S::ProbirkyVEtazich0},
      {"ChTiLPlanovaneProrezavkyNal1", "Naléhavé prořezávky (ProrNal.xls)", S::ProbirkyVEtazich1},
      {"ChTiLProbirkaDo40", "Probírky do 40-ti let celkem (Do40.xls)", S::ProbirkyVEtazich2},
      {"ChTILProbirkaDo40Nal1", "Naléhavé probírky do 40-ti let (Do40Nal.xls)", S::ProbirkyVEtazich3},
      {"ChTiLProbirkaNad40", "Probírky nad 40 let celkem (Nad40.xls)", S::ProbirkyVEtazich4},
      {"ChTiLProbirkaNad40Nal1", "Naléhavé probírky nad 40 let(Nad40Nal.xls)", S::ProbirkyVEtazich5},
      {"ChTiLUkolyTezby", "Výpis úkolů LHP - obnovní těžba (ukolyTez.xls)", S::UkolyTezby},
      {"ChTiLUkolyTV", "Výpis úkolů LHP - výchova (ukTV.xls)", S::UkolyTV},
      {"ChTiLUkolyTVDo40", "Výpis úkolů LHP - probírky do 40 let (ukTVdo40.xls)", S::UkolyTVDo40},
      {"ChTiLUkolyTVNad40", "Výpis úkolů LHP - probírky nad 40 let (ukTVnad40.xls)", S::UkolyTVNad40},
      {"ChTiLUkolyProrez", "Výpis úkolů LHP - prořezávky (ukPror.xls)", S::UkolyProrez},
      {"ChTiLKubikyTezbyDleDrevin", "Navžená těžba - tloušťka a kubíky (SKubTezDr.xls)", S::KubikyTezbyDleDrevin},
      {"ChTiVybLHPPazdur", "Vypis dat LHP (VybLHPPzd.xls)", S::VybLHPPazdur},
  };
  return choices;
}

namespace {

// The boxes in two columns, the buttons below them.
constexpr int kBoxWidth = 560, kBoxHeight = 17, kRowStep = 19, kRows = 24;

// Places come from the running index alone, so an entry added in the middle of the table shifts
// those after it. Two columns of 24 rows give 48 places, and the table fills 47; a 49th entry
// would start at left 8 + 2 * 568 = 1144, just outside the client area, so kRows has to grow
// first.
std::vector<TControlRow> ChoiceControls() {
  std::vector<TControlRow> rows;
  int i = 0;
  for (const TComputationChoice& c : ComputationChoices()) {
    // Integer division picks the column and the remainder the row: entry 23 sits at left 8, top 8
    // + 23 * 19 = 445, and entry 24 opens the second column at left 576, top 8.
    rows.push_back({&TCheckBox::StaticClass, c.Name, "", 8 + (i / kRows) * (kBoxWidth + 8),
                    8 + (i % kRows) * kRowStep, kBoxWidth, kBoxHeight, c.Caption});
    ++i;
  }
  // Gives 8 + 24 * 19 + 8 = 472, which clears the last row of boxes, ending at 445 + 17 = 462.
  const int buttons = 8 + kRows * kRowStep + 8;
  rows.push_back({&TButton::StaticClass, "OKBtn", "", 8, buttons, 120, 25, "Provést výpočet"});
  rows.push_back({&TButton::StaticClass, "CancelBtn", "", 136, buttons, 75, 25, "Storno"});
  // Both right-hand buttons are measured from the right edge of the second column, 2 * 560 + 16 =
  // 1136: this one runs from 970 to 1045, leaving 8 before the next at 1053.
  rows.push_back({&TButton::StaticClass, "ButOdpojVse", "", 2 * kBoxWidth + 16 - 166, buttons, 75, 25, "Odpoj vše"});
  rows.push_back({&TButton::StaticClass, "ButPripojVse", "", 2 * kBoxWidth + 16 - 83, buttons, 75, 25, "Připoj vše"});
  return rows;
}

}  // namespace

TFSpCoProvedVypocet::TFSpCoProvedVypocet(TComponent* owner) : TForm(owner) {
  SetName("FSpCoProvedVypocet");
  SetCaption("FSpCoProvedVypocet");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  BuildControls(*this, ChoiceControls());
  SetClientWidth(2 * kBoxWidth + 24);
  // The top of the button row from ChoiceControls, 472, plus the button height 25 and a margin of
  // 8, giving 505; the two sums have to change together.
  SetClientHeight(8 + kRows * kRowStep + 8 + 25 + 8);
  OKBtn = &ControlByName<TButton>(*this, "OKBtn");
  CancelBtn = &ControlByName<TButton>(*this, "CancelBtn");
  ButOdpojVse = &ControlByName<TButton>(*this, "ButOdpojVse");
  ButPripojVse = &ControlByName<TButton>(*this, "ButPripojVse");
  OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
  CancelBtn->OnClick = [this](TObject*) { CancelBtnClick(); };
  ButOdpojVse->OnClick = [this](TObject*) { ButOdpojVseClick(); };
  ButPripojVse->OnClick = [this](TObject*) { ButPripojVseClick(); };
  // Comes last, as it looks up the boxes that BuildControls has made.
  FormCreate();
}

TCheckBox& TFSpCoProvedVypocet::Box(const std::string& name) { return ControlByName<TCheckBox>(*this, name); }

void TFSpCoProvedVypocet::FormCreate() {
  // The boxes start ticked and with the captions of the table.
  for (const TComputationChoice& c : ComputationChoices()) {
    Box(c.Name).SetCaption(c.Caption);
    Box(c.Name).SetChecked(true);
  }
}

// The flag is set before closing, so code that resumes once the dialog is closed already finds the
// answer.
void TFSpCoProvedVypocet::OKBtnClick() {
  ProvestVypocet = true;
  Close();
}

void TFSpCoProvedVypocet::CancelBtnClick() {
  ProvestVypocet = false;
  Close();
}

// Walks the form's components instead of the table, so a check box is reached whatever its name;
// the buttons fail the cast and are passed over.
void TFSpCoProvedVypocet::SetAllBoxes(bool checked) {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* box = dynamic_cast<TCheckBox*>(Components(i))) box->SetChecked(checked);
}

void TFSpCoProvedVypocet::ButOdpojVseClick() { SetAllBoxes(false); }
void TFSpCoProvedVypocet::ButPripojVseClick() { SetAllBoxes(true); }
