// The display refresh of the main window: every field bound anew to the
// current position in the plan tree of the loaded division, and what the
// edition flags show, hide, rename and move.
#include <algorithm>
#include <set>
#include <string>

#include "forest/ForestElement.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "CurrentElement.h"
#include "silvarex/MainForm.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"
#include "unit/ComboBoxMujOdd.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {


// The fields bound before the refresh may end for want of a stand.
const std::set<std::string> kBoundBeforeStandCheck = {"StGrm1ODD",      "stGrm1DIL",     "StGrm1POR",
                                                      "StGrm1MAJ_KOD",  "StGrm1MAJ_DRUH", "stGrm1KAT_SPEC",
                                                      "StGrm1PAS_OHR",  "StGrm1ORG_UROVEN1"};

}  // namespace

// Null when the form has no such control or it is of another class; callers skip the field then.
TStringGridMujJednoPole* TMainForm::Field(const std::string& name) const {
  return dynamic_cast<TStringGridMujJednoPole*>(FindControl(name));
}

// A null element unbinds the field. Each call also lifts read-only, so a caller that wants a
// locked field must lock it after binding.
void TMainForm::BindField(const std::string& name, TObecnyLesniPrvek* element) {
  TStringGridMujJednoPole* field = Field(name);
  if (!field) return;
  field->SetPrvek(element);
  field->Repaint();
  field->SetPouzeCteni(false);
}

// The label and any code-list box listed for the field follow it, so none of them is left standing
// alone.
void TMainForm::ShowField(const std::string& name, bool visible) {
  if (auto* c = dynamic_cast<TControl*>(FindControl(name))) c->SetVisible(visible);
  if (TLabel* label = LabelOf(name)) label->SetVisible(visible);
  for (const TMainField& f : MainFormFields())
    if (f.Combo && name == f.Name)
      if (auto* combo = dynamic_cast<TControl*>(FindControl(f.Combo))) combo->SetVisible(visible);
}

// A null set is passed on, which detaches the grid from the level that has gone; the reload has to
// come after the set is changed.
void TMainForm::SetGridSet(TStringGridMuj* grid, TLesniMnozina* set) {
  if (!grid) return;
  grid->SetObLesMN(set);
  grid->Reload();
  grid->SetPouzeCteni(false);
}

// Puts a field at an alternative Left, below its label, the label centred
// over it (or over its code-list box, attached to it again).
void TMainForm::MoveField(const std::string& name, int left) {
  TStringGridMujJednoPole* field = Field(name);
  TLabel* label = LabelOf(name);
  if (!field) return;
  field->SetLeft(left);
  if (label) PlaceBelow(field, label);
  // The label is centred over the field unless a code-list box is found, and only at the end, when
  // the final places are known.
  TControl* centre = field;
  for (const TMainField& f : MainFormFields())
    if (f.Combo && name == f.Name)
      if (auto* combo = dynamic_cast<TComboBoxCiselnik*>(FindControl(f.Combo))) {
        combo->AttachToGrid(field);
        centre = combo;
      }
  if (label) CenterControlAtX(label, ControlCenterX(centre));
}

std::string TMainForm::CaptionText() {
  TLHC* lhc = LesniCelek ? LesniCelek->GetLHC() : nullptr;
  std::string caption = "Silvarex 20" + GetMajorVersion();
  if (lhc) {
    // These are separate tests, so with several flags set the last one decides the caption.
    if (lhc->VerzeProSRZDolbeny) caption = "Silvarex 2003 Verze pro ŠRZ Dolbeny";
    if (lhc->VerzeProVorna) caption = "Silvarex 2003 Verze pro VORNA";
    if (lhc->VerzeProDera1) caption = "Silvarex  Verze pro DEVLA";
    if (lhc->VerzeProLomav) caption = "Silvarex  Verze pro Lomavsko";
  }
  return caption + " " + (LesniCelek ? LesniCelek->adresarObecnychDatLHP : std::string());
}

// Works from the division down to the storey, passing null to the fields of a missing level so
// that they let go of their old element. Edition flags are applied along the way. Steps that
// measure or lock controls come after the ones that fill them.
void TMainForm::RefreshDisplay() {
  // A refresh started from within a running one returns at once instead of binding the fields in a
  // nested pass.
  if (!LesniCelek || refreshing_) return;
  refreshing_ = true;
  // Clears the flag on the early return for a missing stand too; left set, it would block every
  // later refresh.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{refreshing_};
  TLHC* lhc = LesniCelek->GetLHC();
  const bool vorna = lhc->VerzeProVorna, dera = lhc->VerzeProDera1, srz = lhc->VerzeProSRZDolbeny,
             lomav = lhc->VerzeProLomav;
  // 1. Caption.
  SetCaption(CaptionText());
  // 2. The current position.
  auto* odd = CurrentOf<TOddeleni>(lhc->GetOddeleniMN());
  auto* dil = odd ? CurrentOf<TDilec>(odd->GetDilecMN()) : nullptr;
  auto* por = dil ? CurrentOf<TPorost>(dil->GetPorostMN()) : nullptr;
  auto* psk = por ? CurrentOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()) : nullptr;
  auto* etaz = psk ? CurrentOf<TEtaz>(psk->GetEtazMN()) : nullptr;
  auto* drevina = etaz ? CurrentOf<TDrevina>(etaz->GetDrevinaMN()) : nullptr;
  // The list type is spelled out because the five pointers have different types and share only
  // this base.
  for (TObecnyLesniPrvek* e : std::initializer_list<TObecnyLesniPrvek*>{odd, dil, por, psk, etaz})
    if (e) e->EnsureVlastnosti();
  // 3.–4. Division, compartment, stand lists.
  BindField("StGrm1ODD", odd);
  if (CobODD && CobODD->LesniCelek() != LesniCelek) CobODD->SetForestUnit(LesniCelek);
  if (CobMunDIL) CobMunDIL->SetObLesMN(odd ? odd->GetDilecMN() : nullptr);
  BindField("stGrm1DIL", dil);
  if (CobMunPOR) CobMunPOR->SetObLesMN(dil ? dil->GetPorostMN() : nullptr);
  // 5.–6. Sets of the stand and the group.
  SetGridSet(stGrmKategorie1, por ? por->GetKategorie1MN() : nullptr);
  SetGridSet(stGrmZvlSt, por ? por->GetZvlStMN() : nullptr);
  SetGridSet(stGrmCISLO_TEL, psk ? psk->GetNasobny_VlastnikMN() : nullptr);
  // Hidden after its set is bound, so the grid keeps following the group while out of sight.
  if (dera) ShowField("stGrmCISLO_TEL", false);
  if (CobMunPSK) CobMunPSK->SetObLesMN(por ? por->GetPorostniSkupinaMN() : nullptr);
  if (CobMunETAZ) CobMunETAZ->SetObLesMN(psk ? psk->GetEtazMN() : nullptr);
  // 7. Species and their columns by edition.
  if (stGrmDrevina) {
    stGrmDrevina->SetObLesMN(etaz ? etaz->GetDrevinaMN() : nullptr);
    // Columns are adjusted before the reload, which then fills the grid in its final layout.
    AdjustSpeciesColumns(por);
    stGrmDrevina->Reload();
    stGrmDrevina->SetPouzeCteni(false);
  }
  // 8.–9. Afforestation and damage rows.
  SetGridSet(stGrmZalesneni, etaz ? etaz->GetZalesneniMN() : nullptr);
  SetGridSet(stGrmPoskozeni, drevina ? drevina->GetPoskozeniMN() : nullptr);
  // Comes after the species grid is reloaded, because the damage grid takes its place from that
  // grid's rows and columns.
  PlaceDamageGrid(drevina);
  // 10.–11. The stand.
  for (const char* name : {"StGrm1POR", "StGrm1MAJ_KOD", "StGrm1MAJ_DRUH", "stGrm1KAT_SPEC", "StGrm1PAS_OHR"})
    BindField(name, por);
  if (!por) {
    // Locked after BindField, which would lift read-only again. A field newly bound above this
    // check must also be named in kBoundBeforeStandCheck, or the loop below unbinds it.
    BindField("StGrm1ORG_UROVEN1", nullptr);
    if (auto* f = Field("StGrm1ORG_UROVEN1")) f->SetPouzeCteni(true);
    // The later fields would keep elements of a level no longer shown.
    for (const TMainField& f : MainFormFields())
      if (!kBoundBeforeStandCheck.count(f.Name))
        if (auto* field = Field(f.Name)) field->SetPrvek(nullptr);
    // Nothing below runs without a stand, so whatever must hold in that case has to be done above.
    return;
  }
  for (const char* name : {"StGrm1ORG_UROVEN1", "StGrm1ORG_UROVEN2", "StGrm1ORG_UROVEN3"}) BindField(name, por);
  // 12.–13.
  for (const char* name : {"StGrm1Vyb_Les", "StGrm1BezPrir"}) {
    // The pattern used for edition fields from here on: shown and bound when the edition has them,
    // otherwise hidden and unbound, so a hidden field holds no element.
    ShowField(name, srz);
    BindField(name, srz ? por : nullptr);
  }
  for (const char* name : {"StGrm1LES_OBL", "StGrm1LES_PODOBL", "StGrm1OLH", "StGrm1KATEGORIE_ST", "StGrm1SDR_POR",
                           "StGrm1DRUH_POZ", "StGrm1POR_TEXT", "StGrm1POR_P", "StGrm1POR_V"})
    BindField(name, por);
  // 14.–15. The stand group.
  LZadnaSkupina->SetVisible(psk == nullptr);
  for (const char* name : {"StGrm1PSK", "StGrm1PSK_P", "StGrm1LT", "CobMunPSK"})
    if (auto* c = dynamic_cast<TControl*>(FindControl(name))) c->SetVisible(psk != nullptr);
  BindField("StGrm1PSK", psk);
  // The positions are absolute, so repeating the moves at each refresh does not shift the fields
  // further.
  if (vorna) {
    MoveField("StGrm1PSK_P", AltPozice[0]);
    MoveField("StGrm1PSK_V", AltPozice[1]);
    // The width is set before the move, because MoveField centres the label by the field's or
    // box's middle. Entry 3 is thus a width, while the other entries used here are left edges.
    if (auto* lt = Field("StGrm1LT")) lt->SetMwidth(AltPozice[3]);
    MoveField("StGrm1LT", AltPozice[2]);
    MoveField("StGrm1LVS", AltPozice[4]);
    MoveField("StGrm1SLT", AltPozice[5]);
    MoveField("StGrm1Terenni_skupina", AltPozice[6]);
  }
  for (const char* name : {"StGrm1PSK_P", "StGrm1PSK_V", "StGrm1LT", "StGrm1LVS"}) BindField(name, psk);
  // 16.–19.
  ShowField("stGrm1Cil_HS", true);
  BindField("stGrm1Cil_HS", psk);
  BindField("StGrm1TER_TYP", psk);
  // Only the editions with neither flag hide the field here; VORNA gets it placed and shown
  // further down.
  if (lomav) {
    ShowField("StGrm1TypManag", true);
    BindField("StGrm1TypManag", psk);
  } else if (!vorna) {
    ShowField("StGrm1TypManag", false);
  }
  for (const char* name : {"StGrm1HOSP_ZP", "StGrm1LES_URAD", "StGrm1SKUPPARC", "StGrm1KVAL_P", "StGrm1KU_KOD",
                           "StGrm1SLT"})
    BindField(name, psk);
  if (vorna) ShowField("StGrm1PLT", false);
  else BindField("StGrm1PLT", psk);
  for (const char* name : {"StGrm1Terenni_skupina", "StGrm1Uzivatel", "StGrm1POT_VLAST", "StGrm1DAN",
                           "StGrm1PRIB_VZD", "StGrm1StareOzn"})
    BindField(name, psk);
  ShowField("StGrm1MNG_REZIM", dera);
  BindField("StGrm1MNG_REZIM", dera ? psk : nullptr);
  // 20. The VORNA fields and the management type.
  for (const char* name : {"stGrm1Face", "stGrm1BotanLok", "stGrm1ZoologLok", "stGrm1StupPrir"}) {
    ShowField(name, vorna);
    BindField(name, vorna ? psk : nullptr);
  }
  if (vorna) {
    BindField("StGrm1TypManag", psk);
    TStringGridMujJednoPole* typ = Field("StGrm1TypManag");
    TLabel* typLabel = LabelOf("StGrm1TypManag");
    TLabel* pskPLabel = LabelOf("StGrm1PSK_P");
    if (typ && typLabel && pskPLabel) {
      // Written only when the text differs, which spares the cell a needless change.
      if (typ->Cells(0, 0) != typ->GetStringProperty()) typ->SetCells(0, 0, typ->GetStringProperty());
      // The label goes first: MoveField puts the field below its label, so a label still at its
      // old height would carry the field there.
      typLabel->SetTop(pskPLabel->Top());
      MoveField("StGrm1TypManag", AltPozice[7]);
      ShowField("StGrm1TypManag", true);
    }
  }
  // 21.–22.
  for (const char* name : {"StGrm1PSK_TEXT", "StGrm1TxtNepis", "StGrm1OCHR_PRIR"}) BindField(name, psk);
  for (const char* name : {"stGrm1KodPrirStan", "stGrm1Biotop", "stGrm1RSO", "stGrm1Revize", "stGrm1Prioritni",
                           "stGrm1Rok_Sum", "stGrm1StupPriroz", "stGrm1KodLokDruh"}) {
    ShowField(name, dera);
    BindField(name, dera ? psk : nullptr);
  }
  // 23.–29. The storey.
  for (const char* name : {"StGrm1ETAZ", "StGrm1ETAZ_PS", "StGrm1PODIL_ET", "StGrm1ETAZ_PP", "StGrm1PRO_P",
                           "StGrm1TV_P", "StGrm1TO_P", "StGrm1TBH_P", "stGrm1ProcentoTBH", "StGrm1ZAL_P", "StGrm1HS",
                           "StGrm1VEK", "StGrm1ZAKM", "StGrm1M_Z_ZASOBY", "StGrm1KVAL_HS", "StGrm1Rok_zjisteni_zasoby"})
    BindField(name, etaz);
  ShowField("StGrm1STR_VRS", dera);
  BindField("StGrm1STR_VRS", dera ? etaz : nullptr);
  if (TLabel* hs = LabelOf("StGrm1HS")) {
    // With both flags set the VORNA caption replaces this one.
    if (dera) hs->SetCaption("TVL");
    if (vorna) {
      hs->SetCaption("VTVL(HS)");
      if (TLabel* cil = LabelOf("stGrm1Cil_HS")) cil->SetCaption("TVL");
    }
  }
  // These two are bound to the stand, although they stand among the storey fields.
  for (const char* name : {"StGrm1ZONACE", "StGrm1CISLO_ZONY"}) {
    ShowField(name, dera);
    BindField(name, dera ? por : nullptr);
  }
  for (const char* name : {"StGrm1PRO_POC", "StGrm1PRO_NAL", "StGrm1TV_POC", "StGrm1TV_NAL", "StGrm1TO_NAL",
                           "StGrm1TO_DUVOD", "StGrm1ZAL_DRUH", "StGrm1TO_ZPUSOB", "StGrm1MZD", "StGrm1HOSP_TV",
                           "StGrm1EtVedle", "StGrm1OBMYTI", "StGrm1OBN_DOBA"})
    BindField(name, etaz);
  // The property name and the character count are changed before the binding below, so the field
  // is already set up when it receives the storey.
  if (auto* f = Field("StGrm1Etaz_ZAS_HA")) {
    f->JmenoProperty = "Etaz_ZAS_HARozpocit";
    f->PocetZnaku = 4;
  }
  if (auto* f = Field("StGrm1Etaz_ZAS_CELK")) {
    f->JmenoProperty = "Etaz_ZAS_CELKRozpocit";
    f->PocetZnaku = 5;
  }
  for (const char* name : {"StGrm1Etaz_ZAS_HA", "StGrm1Etaz_ZAS_CELK", "StGrm1EtazN_ObjemHaTV", "StGrm1Etaz_TV",
                           "StGrm1Etaz_TO"})
    BindField(name, etaz);
  // These fields were bound above and are only hidden here, so the order matters: an earlier
  // hiding could be undone by a later ShowField.
  if (vorna)
    for (const char* name : {"StGrm1VEK", "StGrm1OBMYTI", "StGrm1OBN_DOBA", "StGrm1M_Z_ZASOBY", "StGrm1ZAKM",
                             "StGrm1EtazN_ObjemHaTV", "StGrm1Etaz_TV", "StGrm1Etaz_TO"})
      ShowField(name, false);
  // 30. Volumes without bark: no field takes input.
  const bool bezKury = ModelSwitches().ObjemyBezKury;
  // Sets the state of every grid component in both directions, so a grid disabled earlier for
  // another reason is enabled again when volumes include bark.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* grid = dynamic_cast<TCustomGrid*>(Components(i))) grid->SetEnabled(!bezKury);
  L_Odkor->SetVisible(bezKury);
}

// Shows, hides and renames species columns by edition flag, then rescales them. `factor` stays 0
// for other editions, whose widths are not touched; with several flags set, the last one supplies
// it.
void TMainForm::AdjustSpeciesColumns(TPorost* por) {
  TLHC* lhc = LesniCelek->GetLHC();
  TVlastnostiSloupcuMN* columns = stGrmDrevina->Sloupce;
  if (!columns) return;
  auto column = [columns](const char* prop) -> TVlastnostiSloupcu* {
    // Names are compared without regard to case. The cast is unchecked, so the set must hold
    // nothing but TVlastnostiSloupcu.
    for (TElement* e : columns->Prvky())
      if (rtl::SameText(static_cast<TVlastnostiSloupcu*>(e)->PropertyName, prop)) return static_cast<TVlastnostiSloupcu*>(e);
    return nullptr;
  };
  int factor = 0;
  if (lhc->VerzeProVorna) {
    for (const char* prop : {"TLOUSTKA", "VYSKA", "BON_A", "ZAS_TAB_HA", "DR_ZAS_TAB", "POCET_KMENU", "VYCETNI_ZAKLADNA",
                             "PROC_SOUS", "OBJ_SOUS", "N_ObjemHaTV", "DR_TV", "DR_TO"})
      TVlastnostiSloupcu::SetVisible(column(prop), false);
    factor = stGrmDrevina->Width();
  }
  if (lhc->VerzeProDera1) {
    TVlastnostiSloupcu* jehl = column("POC_JEHL");
    // The old caption serves as a once-only mark: after the change to "jhl." the test fails, and
    // later refreshes leave the caption and visibility alone.
    if (jehl && jehl->Caption == "jehlnevi") {
      jehl->Caption = "jhl.";
      jehl->Visible = true;
    }
    factor = stGrmDrevina->Width();
  }
  if (lhc->VerzeProSRZDolbeny) {
    // The two column groups are exclusive and switched both ways, as the next stand may differ:
    // "A" in Vyb_Les shows the first group and hides the second. Without a stand they stay as they
    // were.
    if (por) {
      bool selection = por->Vyb_Les == "A";
      for (const char* prop : {"TVyb", "TL8_16", "TL16_24", "TL24_36", "TL36_52", "TL52_72", "TL72_plus"})
        TVlastnostiSloupcu::SetVisible(column(prop), selection);
      for (const char* prop : {"VYSKA", "TLOUSTKA", "ZAS_TAB_HA", "N_ProcentoTV", "N_ObjemHaTV", "DR_TV", "DR_TO"})
        TVlastnostiSloupcu::SetVisible(column(prop), !selection);
    }
    // Scaled by the width of the form here, where the other two editions use the width of the
    // grid.
    factor = Width();
  }
  if (factor) stGrmDrevina->SetupColumnsScaled(PuvodniSirka, factor);
}

// Lays the damage grid over the species grid beside the current species. It is shown when the
// switch asks for it or the cobPOSKOZ_D box is visible.
void TMainForm::PlaceDamageGrid(TDrevina* drevina) {
  if (!stGrmPoskozeni || !stGrmDrevina) return;
  auto* combo = dynamic_cast<TControl*>(FindControl("cobPOSKOZ_D"));
  bool wanted = PrezCeleSwitches().ZobrazovatPoskozeni != 0 || (combo && combo->Visible());
  if (!wanted) {
    stGrmPoskozeni->SetVisible(false);
    return;
  }
  if (!drevina || rtl::Trim(drevina->GetDR_ZKR()).empty()) return;
  int c = stGrmDrevina->FindColumnIndex("Poskozeni_Ciselne_Prelamane");
  // No current row gives a negative index, which is raised to row 0.
  int r = std::max(stGrmDrevina->RowOfCurrentElement(), 0);
  // An empty row gives the user a line to type into; it is added to the species in the plan, not
  // just to the grid.
  if (drevina->GetPoskozeniMN()->GetPocetPrvku() == 0) AddEmptyDamageRow(drevina);
  stGrmPoskozeni->SetObLesMN(drevina->GetPoskozeniMN());
  // Left edge and width both use column c - 1, so a column that is missing or first keeps the old
  // bounds.
  if (c >= 1) {
    int left = stGrmDrevina->GetColumnLeft(c - 1) + stGrmDrevina->Left();
    int width = stGrmDrevina->ColWidths(c) + stGrmDrevina->ColWidths(c - 1);
    // VORNA adds two more columns to the width but keeps the left edge; c >= 3 keeps c - 3 from
    // going negative.
    if (LesniCelek->GetLHC()->VerzeProVorna && c >= 3)
      width += stGrmDrevina->ColWidths(c - 2) + stGrmDrevina->ColWidths(c - 3);
    // The last two terms make up for scrolling and cancel out while TopRow() is 1. Unscrolled, a
    // row top of 60, a grid top of 100 and a header of 20 give 140.
    int top = stGrmDrevina->RowTop(r) + stGrmDrevina->Top() - stGrmDrevina->RowHeights(0) +
              stGrmDrevina->RowTop(1) - stGrmDrevina->RowTop(stGrmDrevina->TopRow());
    int count = drevina->GetPoskozeniMN()->GetPocetPrvku();
    // Room for at least one row below the header. With a default row height and header of 20,
    // three damages give 21 * 2 + 20 + 5 = 67, while one or two both give 46.
    int height = (stGrmPoskozeni->DefaultRowHeight() + 1) * std::max(count - 1, 1) + stGrmPoskozeni->RowHeights(0) + 5;
    int bottom = stGrmDrevina->Top() + stGrmDrevina->Height();
    // A grid reaching below the species grid is moved up until the bottoms meet: top 180, height
    // 67 and bottom 230 give 163.
    if (top + height > bottom) top -= top + height - bottom;
    stGrmPoskozeni->SetBounds(left, top, width, height);
  }
  // Filled before it is shown, so the rows of the previous species do not appear at the new place.
  stGrmPoskozeni->Reload();
  stGrmPoskozeni->SetVisible(true);
  stGrmPoskozeni->Repaint();
}
