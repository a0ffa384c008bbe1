// The main window's commands that compute or propose values for the current
// position (the proposal buttons and the calculation menu), and those that
// open detail windows: the stand-group note, nature protection, land without
// stand, the code-list boxes over grid cells, the damage grid over the
// species grid and the two explorers.
#include <string>

#include "CurrentElement.h"
#include "DialogSupport.h"
#include "codelists/CiselNerion.h"
#include "codelists/CodeSetRows.h"
#include "forest/PlanHierarchy.h"
#include "framework/World.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"
#include "silvarex/FBzl2000.h"
#include "silvarex/FOchrPrir.h"
#include "silvarex/FSpPskTxt.h"
#include "silvarex/MainForm.h"
#include "store/Ovr98.h"
#include "ui/FormTable.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

// An area counts as planned from this size on.
constexpr double kPlanovano = 0.001;

// The calculation menu's items and the view's actions each runs, in order.
struct TAkce {
  // Component name given to the menu item. BindCommands finds the item by it, and AkceClick
  // compares it to recognise the item that needs extra work.
  const char* name;
  const char* caption;
  // Property names of the view. RunView sets them one after another, so their order here is the
  // order of execution.
  std::vector<const char*> actions;
};
// The rows are built once, on the first call. An item's position is also the index passed to
// AkceClick, so the menu and the actions must both be taken from this one list.
const std::vector<TAkce>& AkceMenu() {
  static const std::vector<TAkce> items = {
      {"MnuZastoupeni", "Výpočet zastoupení, zakmenění", {"VypoctiVsechnyZasobyvEtazi", "VypoctiZakmeneni"}},
      {"MnuBonity", "Výpočet bonit", {"ZeptejSeAVypoctiVsechnyBonAvEtazi"}},
      {"MnuKategorie", "Určení kategorie porostu , zvl.statutu a ochr. přírody",
       {"DoplnKategorii", "DoplnZvlSt", "DoplnOchrPrirDleKategPor_DoPorostu"}},
      {"MnuHospSoub", "Určení hospodářského souboru", {"VypoctiHospSoub", "VypoctiObmytiObnDobu", "DoplnMZD"}},
      {"MnuNavrhOpatreni", "Návrh hospodářských opatření", {"NavrhniZasahDlePHS"}},
  };
  return items;
}

// Changes only the colour stored for the named properties. The caller sets the values and
// BylEditovan itself.
void MarkComputed(TObecnyLesniPrvek* element, std::initializer_list<const char*> props) {
  for (const char* p : props) element->SetUklBarva(p, clInfoBk);
}

}  // namespace

// The buttons and PopupMenu1 must exist when this runs, while the two grids may be absent. The
// menu is built only while it is empty, so a repeated call assigns the handlers again without
// doubling the items.
void TMainForm::BindCommands() {
  ButPror->OnClick = [this](TObject* s) { ButProrClick(s); };
  ButTV->OnClick = [this](TObject* s) { ButTVClick(s); };
  ButTO->OnClick = [this](TObject* s) { ButTOClick(s); };
  ButZales->OnClick = [this](TObject* s) { ButZalesClick(s); };
  ButAkce->OnClick = [this](TObject* s) { ButAkceClick(s); };
  ButBezl->OnClick = [this](TObject* s) { ButBezlClick(s); };
  ButNerion->OnClick = [this](TObject* s) { ButNerionClick(s); };
  ButSvet->OnClick = [this](TObject* s) { ButSvetClick(s); };
  if (PopupMenu1->Items().Count() == 0) {
    std::vector<TMenuRow> rows;
    for (const TAkce& a : AkceMenu()) rows.push_back({a.name, "", a.caption});
    BuildMenu(*this, *PopupMenu1, rows);
    // Each handler captures its index by value, because the loop variable is gone by the time the
    // item is clicked.
    for (size_t i = 0; i < AkceMenu().size(); ++i)
      MenuItemByName(*this, AkceMenu()[i].name).OnClick = [this, i](TObject*) { AkceClick(static_cast<int>(i)); };
  }
  if (stGrmDrevina) {
    stGrmDrevina->OnSelectCell = [this](TObject* s, int c, int r, bool& can) { DrevinaSelectCell(s, c, r, can); };
    stGrmDrevina->OnDblClick = [this](TObject* s) { DrevinaDblClick(s); };
  }
  if (stGrmPoskozeni) stGrmPoskozeni->OnDblClick = [this](TObject* s) { PoskozeniDblClick(s); };
}

// ---- proposals ----

namespace {

// Descends from the plan through department, section and stand to the group, taking the current
// element at each level. A null at any level becomes the result, so callers need only one check,
// and a non-null result also proves that the unit exists.
TPorostniSkupina* CurrentGroup(TLesniCelek* unit) {
  TLHC* lhc = unit ? unit->GetLHC() : nullptr;
  auto* odd = lhc ? CurrentOf<TOddeleni>(lhc->GetOddeleniMN()) : nullptr;
  auto* dil = odd ? CurrentOf<TDilec>(odd->GetDilecMN()) : nullptr;
  auto* por = dil ? CurrentOf<TPorost>(dil->GetPorostMN()) : nullptr;
  return por ? CurrentOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()) : nullptr;
}

TEtaz* CurrentStorey(TLesniCelek* unit) {
  TPorostniSkupina* psk = CurrentGroup(unit);
  return psk ? CurrentOf<TEtaz>(psk->GetEtazMN()) : nullptr;
}

// The display refreshed; after a proposal the named field takes the focus.
void AfterProposal(TMainForm* form, bool proposed, const char* field) {
  // The refresh runs after clearing as well as after a proposal. Only the focus depends on
  // `proposed`, so a cleared field does not pull the user into it.
  form->RefreshDisplay();
  if (TStringGridMujJednoPole* f = proposed ? form->Field(field) : nullptr; f && f->CanFocus()) f->SetFocus();
}

// Setting a property of the view to "TRUE" is what runs the calculation. The view lives only for
// this call. `unit` is dereferenced unchecked, so callers test it first, directly or through a
// non-null storey.
void RunView(TLesniCelek* unit, const std::vector<const char*>& actions) {
  std::unique_ptr<TLHCPrezCele> view = CreatePrezCele(unit->GetLHC());
  for (const char* action : actions) view->SetPropValue(action, "TRUE");
}

}  // namespace

// Works as a toggle on the storey's PRO_P: 0.0005 is below the 0.001 limit and asks for a
// proposal, while 0.25 is taken as already planned and is cleared.
void TMainForm::ButProrClick(TObject*) {
  TEtaz* etaz = CurrentStorey(LesniCelek);
  bool proposed = true;
  if (etaz && etaz->PRO_P < kPlanovano) {
    RunView(LesniCelek, {"NavrhniPror"});
  } else if (etaz) {
    // Clearing must not move the focus to the field, unlike a proposal.
    proposed = false;
    etaz->PRO_P = 0;
    etaz->PRO_NAL.clear();
    etaz->PRO_POC = 0;
    MarkComputed(etaz, {"PRO_P", "PRO_POC", "PRO_NAL"});
    etaz->BylEditovan = true;
  }
  AfterProposal(this, proposed, "StGrm1PRO_POC");
}

void TMainForm::ButTVClick(TObject*) {
  TEtaz* etaz = CurrentStorey(LesniCelek);
  bool proposed = true;
  // A small area alone is not enough: if GetEtaz_TV() is not 0, the click clears the storey and
  // its species instead of proposing over them.
  if (etaz && etaz->TV_P < kPlanovano && etaz->GetEtaz_TV() == 0) {
    RunView(LesniCelek, {"NavrhniTVDleVyhl"});
  } else if (etaz) {
    proposed = false;
    etaz->TV_P = 0;
    etaz->TV_NAL.clear();
    etaz->TV_POC = 0;
    // The area is shown and coloured as TV_P_TAX.
    MarkComputed(etaz, {"TV_P", "TV_P_TAX", "TV_POC", "TV_NAL"});
    etaz->BylEditovan = true;
    // The species carry their own shares of the plan, so they are reset together with the storey.
    // Elements of another type are skipped.
    for (TElement* e : etaz->GetDrevinaMN()->Prvky()) {
      auto* dr = dynamic_cast<TDrevina*>(e);
      if (!dr) continue;
      dr->BylEditovan = true;
      dr->DR_TV = dr->N_ProcentoTV = dr->N_ObjemHaTV = 0;
      MarkComputed(dr, {"DR_TV", "N_ProcentoTV", "N_ObjemHaTV"});
    }
  }
  AfterProposal(this, proposed, "StGrm1TV_POC");
}

void TMainForm::ButTOClick(TObject*) {
  TEtaz* etaz = CurrentStorey(LesniCelek);
  bool proposed = true;
  // Any single filled value counts as a plan. With TO_P at 0 but TO_NAL filled in, the click
  // clears rather than proposes.
  if (etaz && etaz->TO_P < kPlanovano && etaz->TO_NAL.empty() && etaz->TO_ZPUSOB.empty() && etaz->TO_DUVOD.empty() &&
      etaz->GetEtaz_TO() == 0) {
    RunView(LesniCelek, {"NavrhniTO"});
  } else if (etaz) {
    proposed = false;
    etaz->TO_P = 0;
    etaz->TO_NAL.clear();
    etaz->TO_DUVOD.clear();
    etaz->TO_ZPUSOB.clear();
    MarkComputed(etaz, {"TO_P_TAX", "TO_ZPUSOB", "TO_NAL"});
    etaz->BylEditovan = true;
    for (TElement* e : etaz->GetDrevinaMN()->Prvky()) {
      auto* dr = dynamic_cast<TDrevina*>(e);
      if (!dr) continue;
      // Tested before the value is zeroed on the next step. A species that already had 0 is not
      // marked as edited.
      if (dr->DR_TO != 0) dr->BylEditovan = true;
      dr->DR_TO = 0;
      MarkComputed(dr, {"DR_TO"});
    }
  }
  AfterProposal(this, proposed, "StGrm1TO_NAL");
}

void TMainForm::ButZalesClick(TObject*) {
  TEtaz* etaz = CurrentStorey(LesniCelek);
  bool proposed = true;
  // Existing rows count as a plan even when the area is 0, so both must be missing before a
  // proposal is made.
  if (etaz && etaz->GetZAL_P_TAX() < kPlanovano && etaz->GetZalesneniMN()->GetPocetPrvku() == 0) {
    RunView(LesniCelek, {"NavrhniZalesneni"});
  } else if (etaz) {
    proposed = false;
    // The rows go through the storey (from the last), so that the save
    // deletes those stored; the cleared values are marked computed.
    etaz->ZrusZalesneni();
    MarkComputed(etaz, {"ZAL_P_TAX", "ZAL_DRUH"});
  }
  AfterProposal(this, proposed, "StGrm1ZAL_DRUH");
}

// ---- calculations ----

TPoint TMainForm::AkceMenuPoint() {
  // Adds the button's offset to the form's position. With the form at 100, 50 and a button 25 high
  // at 300, 10, the menu opens at 400, 105.
  return {Left() + ButAkce->Left(), Top() + ButAkce->Top() + ButAkce->Height() + 20};
}

void TMainForm::ButAkceClick(TObject*) {
  TPoint p = AkceMenuPoint();
  PopupMenu1->Popup(p.X, p.Y);
}

// `item` is a position in AkceMenu(). A missing unit or an index out of range does nothing, which
// also protects RunView from a null unit.
void TMainForm::AkceClick(int item) {
  if (!LesniCelek || item < 0 || item >= static_cast<int>(AkceMenu().size())) return;
  RunView(LesniCelek, AkceMenu()[item].actions);
  // Converted to std::string so that the text is compared, not the pointers. Going by name keeps
  // this step tied to its item if the rows are reordered.
  if (std::string(AkceMenu()[item].name) == "MnuHospSoub") {
    for (const char* name : {"StGrm1HS", "StGrm1OBMYTI", "StGrm1OBN_DOBA", "StGrm1MZD"})
      if (TStringGridMujJednoPole* f = Field(name); f && f->Visible()) f->Reload();
    // The element behind the field is marked as edited whether or not the field is visible, since
    // the calculation does not depend on what is shown.
    if (TStringGridMujJednoPole* hs = Field("StGrm1HS"); hs && hs->Prvek()) hs->Prvek()->BylEditovan = true;
  }
  Repaint();
}

// ---- detail windows ----

namespace {

// The contract-protected-areas table of the management set, as the
// protection window reads it.
void SetCisSchuPath(TLesniCelek* unit) {
  // Trailing separators are dropped because one is added when the path is joined: "C:\PHS\" and
  // "C:\PHS" give the same result.
  std::string folder = unit->GetPHSNazev();
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  // A unit without Ovr98 leaves the name empty, and the default CisSCHU.db is then used.
  std::string table = unit->HasOvr98() ? unit->GetOvr98()->Tb_cisSchu.GetTableName() : std::string();
  // Only the file name is kept, so the table is looked for in the management set's folder whatever
  // path its name carried: "D:\a\X.db" becomes the folder plus "\X.db".
  size_t slash = table.find_last_of("\\/");
  if (slash != std::string::npos) table = table.substr(slash + 1);
  OchrPrirNastaveni().CestaCisSchu = folder + "\\" + (table.empty() ? std::string("CisSCHU.db") : table);
}

}  // namespace

void TMainForm::OchrPrirEnter(TObject*) {
  Application().ProcessMessages();
  TPorostniSkupina* psk = CurrentGroup(LesniCelek);
  if (!psk) return;
  rtl::TIniFile rdz(RdzPath());
  // A missing key reads as "ANO" and so turns alphabetical sorting on. The comparison is exact, so
  // "ano" turns it off.
  OchrPrirNastaveni().TriditAbecedne = rdz.ReadString("DATABASE", "triditAbecedneCiselnikyOchrPrir", "ANO") == "ANO";
  SetCisSchuPath(LesniCelek);
  // Kept for comparison after the window closes, so that merely opening it does not mark the group
  // as edited.
  std::string before = psk->GetOCHR_PRIR();
  ShowOchrPrir(LesniCelek, psk);
  if (psk->GetOCHR_PRIR() != before) psk->BylEditovan = true;
  Application().ProcessMessages();
  RefreshDisplay();
}

// Needs only the unit, not a current group. The table path is set again here because the unit may
// have changed since the settings were last written.
void TMainForm::ButBezlClick(TObject*) {
  if (!LesniCelek) return;
  Application().ProcessMessages();
  SetCisSchuPath(LesniCelek);
  ShowBzl2000(LesniCelek);
  Application().ProcessMessages();
}

namespace {

// Puts the unit into the world's object model when it is not there, and asks
// the main tool to explore `data`.
void Explore(TLesniCelek* unit, std::unique_ptr<TLesniCelek>& owned, TElement* data) {
  TWorld* world = TWorld::Current();
  if (!world || !unit) return;
  TObjectModel* model = world->GetObjectModel();
  // A unit the model already owns is not added a second time.
  if (model && !unit->HasOwner(model)) {
    // The object model takes over the unit the window kept.
    if (owned.get() == unit) owned.release();
    model->SetNextElement(unit);
  }
  // The message is posted with `data` as the element to explore. Without a main tool nothing is
  // sent, though the unit stays in the model.
  if (auto* tool = world->GetMainTool()) unit->PostMessageTo(39, tool, data);
}

}  // namespace

void TMainForm::ButNerionClick(TObject*) { Explore(LesniCelek, ownedUnit_, LesniCelek); }

// With no world the argument is null, but Explore returns before using it.
void TMainForm::ButSvetClick(TObject*) { Explore(LesniCelek, ownedUnit_, TWorld::Current()); }

// ---- the stand-group note ----

void TMainForm::NmdDtoClick(TObject*) { NmdDto(true); }

void TMainForm::PskTextEnter(TObject*) { NmdDto(false); }

// `zTlacitka` is true for the button, which opens the dialog for any group with a storey. Entering
// the field opens it only when the test below finds a reason. Both ways honour the suppression
// switch.
void TMainForm::NmdDto(bool zTlacitka) {
  // A reference, so that the reset reaches the shared switch. The switch suppresses one call only,
  // and the next one proceeds normally.
  bool& potlacit = PrezCeleSwitches().NezobrazovatNMD_DTO;
  if (potlacit) {
    potlacit = false;
    return;
  }
  // Nothing is created for a position without a group or storey.
  TPorostniSkupina* psk = CurrentGroup(LesniCelek);
  TEtaz* etaz = CurrentStorey(LesniCelek);
  if (!etaz || !psk) return;
  if (!zTlacitka && !psk->GetJePritomenNMD_DTO() && !etaz->GetMusiBytMZD()) return;
  TFSpPskTxt dialog;
  dialog.LesniCelek = LesniCelek;
  TPoznNmdDto* vyber = LesniCelek->GetPoznNmdDto();
  ZMnozinyDoComba(dialog.CombPozn, vyber->GetVybPoznMN(), "VybTxt");
  ZMnozinyDoComba(dialog.CombNMD, vyber->GetVybNMDMN(), "VybTxt");
  ZMnozinyDoComba(dialog.CombDTO, vyber->GetVybDTOMN(), "VybTxt");
  // The note box is the default focus. The two checks below may move it, and as the NMD check
  // comes last, it wins when both texts are required and blank.
  dialog.SetActiveControl(dialog.CombPozn);
  dialog.CombNMD->SetText(psk->GetNMD_Text());
  dialog.CombDTO->SetText(psk->GetDTO_Text());
  dialog.CombPozn->SetText(psk->GetPoznamka_Text());
  if (etaz->GetMusiBytDTO() && etaz->GetHS_JdeDoSestavDTO() && JenMezery(psk->GetDTO_Text())) {
    TFSpPskTxt::OznacPovinny(dialog.LabDTO);
    dialog.SetActiveControl(dialog.CombDTO);
  }
  // For example, 20 against a required 30 marks the label, but only while the NMD text is blank.
  if (etaz->GetMZDi() < etaz->GetMZDDleHS() && etaz->GetMusiBytMZD() && JenMezery(psk->GetNMD_Text())) {
    TFSpPskTxt::OznacPovinny(dialog.LabNMD);
    dialog.SetActiveControl(dialog.CombNMD);
  }
  dialog.ShowModal();
  // The three texts are stored as one string, so the comparison with PSK_TEXT covers a change in
  // any of them. Closing without Ulozit, or with the same text, leaves the group untouched.
  std::string text = SpojPoznamkuSkupiny(dialog.CombPozn->Text(), dialog.CombNMD->Text(), dialog.CombDTO->Text());
  if (!dialog.Ulozit || text == psk->PSK_TEXT) return;
  psk->PSK_TEXT = text;
  psk->BylEditovan = true;
  psk->SetUklBarva("PSK_TEXT", clAqua);
  if (TStringGridMujJednoPole* field = Field("StGrm1PSK_TEXT")) {
    field->Reload();
    field->Repaint();
  }
}

// ---- the damage grid and the code-list boxes over cells ----

void TMainForm::DrevinaSelectCell(TObject*, int col, int row, bool& canSelect) {
  // Only the damage column is handled. Selection of its cells is refused, and the damage grid
  // takes the focus instead.
  TVlastnostiSloupcu* column = stGrmDrevina->ColumnDescriptor(col);
  if (!column || column->PropertyName != "Poskozeni_Ciselne_Prelamane") return;
  TLesniMnozina* set = stGrmDrevina->ObLesMN();
  // Since the selection is refused below, the clicked row's element is made current here, so that
  // the damage grid belongs to that species.
  if (TObecnyLesniPrvek* element = stGrmDrevina->RowElement(row); set && element) set->SetAktualniPrvek(element);
  canSelect = false;
  if (stGrmPoskozeni->Visible()) {
    if (stGrmPoskozeni->CanFocus()) stGrmPoskozeni->SetFocus();
    return;
  }
  auto* drevina = set ? dynamic_cast<TDrevina*>(set->GetAktualniPrvekKdyzJe()) : nullptr;
  // A species row without a code gets no damage grid.
  if (!drevina || rtl::Trim(drevina->GetDR_ZKR()).empty()) return;
  // The display refresh binds, places and fits the damage grid while the switch is on.
  PrezCeleSwitches().ZobrazovatPoskozeni = 1;
  RefreshDisplay();
  if (stGrmPoskozeni->CanFocus()) stGrmPoskozeni->SetFocus();
}

// Opens the named box beside the grid's current cell. A width of 0 or less means up to 5 short of
// Panel1's right edge: with the left at 210 and a panel 800 wide, that is 585.
void TMainForm::ShowCellCombo(TStringGridMuj* grid, const char* comboName, int width) {
  auto* combo = dynamic_cast<TComboBox*>(FindControl(comboName));
  if (!grid || !combo) return;
  if (!combo->Visible()) {
    // The left edge of the next column is the right edge of the current one, so the box does not
    // cover the cell.
    int left = grid->Left() + grid->GetColumnLeft(grid->Col() + 1);
    if (width <= 0) width = Panel1->Width() - left - 5;
    combo->SetBounds(left, grid->Top() + grid->RowHeights(0), width, combo->Height());
    combo->SetVisible(true);
    // The list opens in the box that has the focus, so that the keys go to it.
    if (combo->CanFocus()) combo->SetFocus();
    combo->SetDroppedDown(true);
  } else {
    // An open box keeps its place and size and only gets the focus back.
    if (combo->CanFocus()) combo->SetFocus();
  }
}

void TMainForm::DrevinaDblClick(TObject*) {
  int col = -1, row = -1;
  stGrmDrevina->MouseToCell(stGrmDrevina->MouseDownX, stGrmDrevina->MouseDownY, col, row);
  // The cell is worked out from where the mouse was pressed. A double click that did not land on
  // the selected cell, such as one on a heading, is ignored.
  if (col != stGrmDrevina->Col() || row != stGrmDrevina->Row()) return;
  TVlastnostiSloupcu* column = stGrmDrevina->ColumnDescriptor(col);
  if (!column) return;
  if (column->PropertyName == "GEN_KLAS") ShowCellCombo(stGrmDrevina, "CobGEN_KLAS", stGrmDrevina->Width() / 3);
  else if (column->PropertyName == "IMISE") ShowCellCombo(stGrmDrevina, "CobIMISE", stGrmDrevina->Width() / 3);
}

void TMainForm::ZvlStDblClick(TObject*) {
  TVlastnostiSloupcu* column = stGrmZvlSt ? stGrmZvlSt->ColumnDescriptor(stGrmZvlSt->Col()) : nullptr;
  if (column && column->PropertyName == "ZVL_STATUT") ShowCellCombo(stGrmZvlSt, "CobZVL_STATUT", 0);
}

void TMainForm::PoskozeniDblClick(TObject*) {
  TVlastnostiSloupcu* column = stGrmPoskozeni->ColumnDescriptor(stGrmPoskozeni->Col());
  if (!column || column->PropertyName != "POSKOZ_D") return;
  // Placing the box must not run the damage grid's exit, which would hide it.
  TPausedEvent pause(stGrmPoskozeni->OnExit);
  ShowCellCombo(stGrmPoskozeni, "cobPOSKOZ_D", 0);
}
