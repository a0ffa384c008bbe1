// The main window's commands that create and remove plan elements: the "Pr"
// buttons (a whole branch down to a storey), Ctrl+Delete on the level fields,
// the change of the division number, the detail grids' row rules and the
// "Kop" buttons.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CurrentElement.h"
#include "MainFormPosition.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "silvarex/DetailGridRows.h"
#include "silvarex/DilPorPskForm.h"
#include "silvarex/MainForm.h"
#include "store/Ovr98.h"
#include "store/Ovr98RowIO.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMujOdd.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

// Marks the properties of a copied stand group that PridejSkupinu sets or takes over by itself, so
// the user can tell them from typed values.
constexpr TColor kComputed = clInfoBk;  // a value computed, not entered

// Counts nothing but mrYes as consent, so closing the question another way cancels the command.
// The removal methods test it last, after their null checks, so no question appears when there is
// nothing to remove.
bool AskCommand(const std::string& question) {
  return rtl::UserInteraction().Ask(rtl::YesNoRequest("Ověření příkazu", question)) == rtl::mrYes;
}

// Runs one of the named-property view's actions on the unit.
void RunViewAction(TLesniCelek* unit, const char* action) {
  // Writing true to the named property is what runs the action. The view is built for this one
  // call and destroyed on return, so an effect that has to last must be kept in the unit or its
  // plan, not in the view.
  if (!unit) return;
  std::unique_ptr<TLHCPrezCele> view = CreatePrezCele(unit->GetLHC());
  view->SetPropBoolean(action, true);
}

// The empty rows of the detail grids.
bool BlankZalesneni(TZalesneni& r) { return RemoveSpaces(r.ZAL_DR).empty(); }
// A number of 0 marks the row as empty, while text codes are tested after RemoveSpaces. The
// starting values written by the AddRow rules below, "0" and three blanks, therefore still count
// as empty.
bool BlankPoskozeni(TPoskozeni& r) { return r.POSKOZ_D == 0; }
bool BlankZvlSt(TZvlSt& r) { return RemoveSpaces(r.ZVL_STATUT).empty(); }
bool BlankKategorie(TKategorie1& r) { return RemoveSpaces(r.KATEGORIE).empty(); }
bool BlankTelefon(TNasobny_Vlastnik& r) { return r.CISLO_TEL == 0; }

// The row test of a grid's rules for rows of one class.
template <class T>
std::function<bool(TObecnyLesniPrvek&)> IsEmptyRow(bool (*empty)(T&)) {
  // The function pointer is captured by value, so the test may outlive this call. A row of another
  // class fails the cast and is reported as not empty, which keeps it from being taken for a blank
  // one.
  return [empty](TObecnyLesniPrvek& r) {
    auto* row = dynamic_cast<T*>(&r);
    return row && empty(*row);
  };
}

// The set's empty row made current with the message `exists`, or a new row
// named by the set's prefix and `designation`; the new row, none when one existed.
template <class T>
T* NewEmptyRow(TLesniMnozina* set, bool (*empty)(T&), const char* designation, const char* exists) {
  // At most one blank row is wanted in a set, so the first one found is reused. Returning null
  // here tells the caller to leave its fields alone: the caller's initialisation is meant for a
  // row just created.
  for (TElement* e : set->Prvky())
    if (auto* row = dynamic_cast<T*>(e); row && empty(*row)) {
      set->SetAktualniPrvek(row);
      rtl::ShowMessage(exists);
      return nullptr;
    }
  // The element's name is the set's prefix, a space and the designation, so designation "0" gives
  // "<prefix> 0". The new row is then read back as the current element, and the cast yields null
  // if that is not a T.
  set->SetNovyPrvekVzdy(set->PredponaName + " " + designation);
  return dynamic_cast<T*>(set->GetAktualniPrvek());
}

// The removal of a row through the parent of class P: RemoveDetailRow with P's Delete.
template <class P, class T>
std::function<void(TObecnyLesniPrvek&)> RemoveThrough(void (P::*remove)(T*)) {
  // P and T are deduced from the member pointer: &TEtaz::DeleteDrevina gives TEtaz and TDrevina.
  // The parent is looked up from the row at the time of removal, and nothing is called when no
  // owner of class P exists. The static_cast is unchecked, so a remover has to be paired with the
  // grid whose rows are of class T.
  return [remove](TObecnyLesniPrvek& r) {
    RemoveDetailRow(r, [remove](TObecnyLesniPrvek& row) {
      if (auto* parent = dynamic_cast<P*>(row.FindNearestOwnerOfClass(P::StaticClass())))
        (parent->*remove)(static_cast<T*>(&row));
    });
  };
}

}  // namespace

// ---- binding

// The refresh's empty damage row of a species without any.
void TMainForm::AddEmptyDamageRow(TDrevina* drevina) {
  // Vazba ties the row to its species by the species' RId. It is set on a new row only; a blank
  // row already there just becomes current and keeps its link.
  if (!drevina) return;
  if (TPoskozeni* row = NewEmptyRow(drevina->GetPoskozeniMN(), &BlankPoskozeni, "0",
                                    "Prázdný řádek poškození existuje. Zobrazuji existujicí řádek poškození."))
    row->Vazba = drevina->RId;
}

// Has to run once the controls exist: ButUlOdd is used without a test, whereas the storey button
// and the storey field may be absent. The row rules come last because they look at the grids.
void TMainForm::BindElementCommands() {
  ButUlOdd->OnClick = [this](TObject* s) { UlozOddeleniClick(s); };
  if (ButPrEtaz) ButPrEtaz->OnClick = [this](TObject* s) { PrClick(s); };
  if (auto* etaz = Field("StGrm1ETAZ"))
    etaz->OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { LevelKeyDown(s, k, sh); };
  CreateRowRules();
}

// Gives null for a grid that has no rules. The pointer belongs to rowRules_, so it must not be
// kept across a call of CreateRowRules, which destroys the old rules.
TDetailGridRows* TMainForm::RowRules(TObject* grid) const {
  for (const auto& rules : rowRules_)
    if (rules->Grid() == grid) return rules.get();
  return nullptr;
}

void TMainForm::CreateRowRules() {
  // Clearing first makes a second call replace the rules; otherwise one grid would have two sets
  // and RowRules would go on returning the older.
  rowRules_.clear();
  // The one place where a set of rules gets its Refresh and its grid. A grid the window does not
  // have is skipped. The rules are moved in, so the local variable must not be used after the
  // call.
  auto add = [this](TStringGridMuj* grid, TDetailGridRules rules) {
    if (!grid) return;
    rules.Refresh = [this] { RefreshDisplay(); };
    rowRules_.push_back(std::make_unique<TDetailGridRows>(grid, std::move(rules)));
  };

  // Species rows: a stored row goes through the storey's removal.
  TDetailGridRules species;
  // Species are added by an action of the property view and not by NewEmptyRow, so there is no
  // field to fill in here.
  species.AddRow = [this] { RunViewAction(LesniCelek, "PridejDrevinu"); };
  species.AfterAddOnEnter = [this] {
    if (stGrmDrevina && stGrmDrevina->CanFocus() && Showing()) SetActiveControl(stGrmDrevina);
  };
  species.IsEmpty = [](TObecnyLesniPrvek& r) {
    auto* d = dynamic_cast<TDrevina*>(&r);
    return d && RemoveSpaces(d->DR_ZKR).empty();
  };
  species.Remove = RemoveThrough(&TEtaz::DeleteDrevina);
  species.DeleteQuestion = "Mám opravdu smazat řádek dřeviny?";
  // These two actions bracket the delete question and belong together: the state set before the
  // question is put back after it, so neither should be changed or dropped alone.
  species.BeforeQuestion = [this] { RunViewAction(LesniCelek, "NastavNeProvadetExitDreviny"); };
  species.AfterQuestion = [this] { RunViewAction(LesniCelek, "NastavProvadetExitDreviny"); };
  // The deleted species may have been the current one, so the storey's first remaining species is
  // chosen. With no species left, the set is not touched.
  species.AfterDelete = [this] {
    if (TEtaz* etaz = CurrentPosition(LesniCelek).etaz)
      if (TDrevina* first = etaz->GetDrevinaMN()->At(0)) etaz->GetDrevinaMN()->SetAktualniPrvek(first);
  };
  add(stGrmDrevina, std::move(species));

  TDetailGridRules planting;
  planting.AddRow = [this] {
    TEtaz* etaz = CurrentPosition(LesniCelek).etaz;
    // ShowMessage returns nothing, so returning its call shows the text and leaves the lambda in
    // one step. The other AddRow rules use the same form when the parent element is missing.
    if (!etaz) return rtl::ShowMessage("Napřed přidej etáž");
    if (TZalesneni* row = NewEmptyRow(etaz->GetZalesneniMN(), &BlankZalesneni, "   ",
                                      "Prázdný řádek zalesnění existuje. Zobrazuji existujicí řádek zalesnění.")) {
      row->ZAL_DR = "   ";
      // The new row starts with the storey's own ZAL_DRUH, and Vazba links it to that storey.
      row->ZAL_DRUH = etaz->GetZAL_DRUH();
      row->Vazba = etaz->RId;
    }
  };
  planting.IsEmpty = IsEmptyRow(&BlankZalesneni);
  planting.Remove = RemoveThrough(&TEtaz::DeleteZalesneni);
  planting.DeleteQuestion = "Mám opravdu smazat řádek dřeviny zalesnění?";
  add(stGrmZalesneni, std::move(planting));

  TDetailGridRules damage;
  damage.AddRow = [this] {
    TEtaz* etaz = CurrentPosition(LesniCelek).etaz;
    // Damage hangs on a species, so both a current storey and a current species in it are needed;
    // lacking either leads to the same message.
    TDrevina* drevina = etaz ? CurrentOf<TDrevina>(etaz->GetDrevinaMN()) : nullptr;
    if (!drevina) return rtl::ShowMessage("Napřed přidej drevinu");
    if (TPoskozeni* row = NewEmptyRow(drevina->GetPoskozeniMN(), &BlankPoskozeni, "0",
                                      "Prázdný řádek poškození existuje. Zobrazuji existujicí řádek poškození."))
      row->Vazba = drevina->RId;
  };
  damage.IsEmpty = IsEmptyRow(&BlankPoskozeni);
  damage.Remove = RemoveThrough(&TDrevina::DeletePoskozeni);
  damage.DeleteQuestion = "Mám opravdu smazat řádek poškození?";
  // The species grid has a column built from the damage (Poskozeni_Ciselne_Prelamane), so it is
  // reloaded too. The damage grid is then hidden and its set detached, so that the hidden grid
  // does not hold on to the set of a species that may go away.
  damage.AfterDrop = [this] {
    if (stGrmDrevina) stGrmDrevina->Reload();
    stGrmPoskozeni->Reload();
    stGrmPoskozeni->SetVisible(false);
    stGrmPoskozeni->SetObLesMN(nullptr);
  };
  damage.AfterAddOnDown = [this] {
    TLesniMnozina* set = stGrmPoskozeni->ObLesMN();
    int count = set ? set->GetPocetPrvku() : 0;
    // One row is counted less than the set holds, but at least one, plus the heading row and 5
    // pixels. With rows 16 high and a heading of 20, four elements give 17 * 3 + 20 + 5 = 76,
    // while none, one or two give 17 + 25 = 42.
    stGrmPoskozeni->SetHeight((stGrmPoskozeni->DefaultRowHeight() + 1) * (count > 1 ? count - 1 : 1) +
                              stGrmPoskozeni->RowHeights(0) + 5);
    stGrmPoskozeni->Invalidate();
  };
  add(stGrmPoskozeni, std::move(damage));

  TDetailGridRules statuses;
  statuses.AddRow = [this] {
    TPorost* por = CurrentPosition(LesniCelek).por;
    if (!por) return rtl::ShowMessage("Napřed přidej Porost");
    if (TZvlSt* row = NewEmptyRow(por->GetZvlStMN(), &BlankZvlSt, "   ",
                                  "Prázdný řádek zvláštního statutu existuje. Zobrazuji existujicí řádek zvláštního "
                                  "statutu.")) {
      row->ZVL_STATUT = "   ";
      row->Vazba = por->RId;
    }
  };
  statuses.IsEmpty = IsEmptyRow(&BlankZvlSt);
  statuses.Remove = RemoveThrough(&TPorost::DeleteZvlSt);
  // CobZVL_STATUT is the box laid over this grid's cells. While it is visible the user may still
  // be choosing a code for the blank row, so the row must stay. A window without the box puts no
  // limit on dropping.
  statuses.MayDrop = [this] {
    auto* combo = dynamic_cast<TControl*>(FindControl("CobZVL_STATUT"));
    return !combo || !combo->Visible();
  };
  statuses.DeleteQuestion = "Mám opravdu smazat řádek zvláštního statutu?";
  add(stGrmZvlSt, std::move(statuses));

  TDetailGridRules categories;
  categories.AddRow = [this] {
    TPorost* por = CurrentPosition(LesniCelek).por;
    if (!por) return rtl::ShowMessage("Napřed přidej Porost");
    if (TKategorie1* row = NewEmptyRow(por->GetKategorie1MN(), &BlankKategorie, "   ",
                                       "Prázdný řádek Kategorie existuje. Zobrazuji existujicí řádek Kategorie.")) {
      row->KATEGORIE = "   ";
      row->Vazba = por->RId;
    }
  };
  categories.IsEmpty = IsEmptyRow(&BlankKategorie);
  categories.Remove = RemoveThrough(&TPorost::DeleteKategorie1);
  categories.DeleteQuestion = "Mám opravdu smazat řádek kategorie1?";
  add(stGrmKategorie1, std::move(categories));

  // Telephone numbers are a column of the stand group's own row: freeing a
  // number and marking the group edited stores the change.
  TDetailGridRules phones;
  // The result is ignored on purpose: a telephone number has no row of its own, so there is no
  // Vazba to set.
  phones.AddRow = [this] {
    TPorostniSkupina* psk = CurrentPosition(LesniCelek).psk;
    if (!psk) return rtl::ShowMessage("Napřed přidej Skupinu");
    NewEmptyRow(psk->GetNasobny_VlastnikMN(), &BlankTelefon, "0",
                "Prázdný řádek čísla tel. existuje. Zobrazuji existujicí řádek.");
  };
  phones.IsEmpty = IsEmptyRow(&BlankTelefon);
  // The order matters. The group is found first, because the search starts from the row and the
  // row is gone after FreeElement. The current element is cleared before the freeing, so the set
  // does not keep pointing at a destroyed row.
  phones.Remove = [](TObecnyLesniPrvek& r) {
    auto* psk = dynamic_cast<TPorostniSkupina*>(r.FindNearestOwnerOfClass(TPorostniSkupina::StaticClass()));
    if (TLesniMnozina* set = r.OwnerMnozina()) {
      if (set->GetAktualniPrvek() == &r) set->SetAktualniPrvek(nullptr);
      set->FreeElement(&r);
    }
    if (psk) psk->SetBylEditovan(true);
  };
  phones.DeleteQuestion = "Mám opravdu smazat řádek čís.tel.?";
  // The empty row's number 0 shows empty until a number is typed.
  if (stGrmCISLO_TEL) stGrmCISLO_TEL->ZeroShownEmpty = true;
  add(stGrmCISLO_TEL, std::move(phones));
}

// ---- "Pr": adding

void TMainForm::PrClick(TObject* sender) {
  // This position serves only to test whether an element is current at the level; the adding
  // methods read the position afresh, since ZmenaUrovne runs in between.
  TPozice p = CurrentPosition(LesniCelek);
  auto focus = [this](const char* name) {
    if (auto* f = Field(name); f && Showing() && f->CanFocus()) SetActiveControl(f);
  };
  if (sender == ButPrOdd) {
    PridejOddeleni();
    RefreshDisplay();
    SyncDivisionCombo();
    focus("StGrm1ODD");
  } else if (sender == ButPrDil) {
    // The text in the level's box is applied while the old element is still current. After the
    // adding, the same text would go to the new element. Levels are numbered 1 for the
    // compartment, 2 for the stand and 3 for the stand group.
    if (CobMunDIL && p.dil) ZmenaUrovne(1, CobMunDIL->Text());
    PridejDilec("-");
    RefreshDisplay();
    focus("stGrm1DIL");
  } else if (sender == ButPrPor) {
    if (CobMunPOR && p.por) ZmenaUrovne(2, CobMunPOR->Text());
    PridejPorost();
    RefreshDisplay();
    focus("StGrm1POR");
  } else if (sender == ButPrPSK) {
    if (CobMunPSK && p.psk) ZmenaUrovne(3, CobMunPSK->Text());
    PridejSkupinu();
    RefreshDisplay();
    focus("StGrm1PSK");
  } else if (sender == ButPrEtaz) {
    PridejEtaz();
    RefreshDisplay();
    focus("StGrm1ETAZ");
  }
}

// The last link of the chain division, compartment, stand, group, storey. It is reached from the
// button and from the end of PridejSkupinu.
void TMainForm::PridejEtaz() {
  TPorostniSkupina* psk = CurrentPosition(LesniCelek).psk;
  if (!psk) {
    rtl::ShowMessage("Napřed přidej porostní skupinu");
    return;
  }
  TEtazMN* storeys = psk->GetEtazMN();
  // Selects by name, then Current() tells whether a storey "XXX" was there. If so it stays
  // selected and is shown; if not, the same name is used for the new one.
  storeys->SetJmenoAktualnihoPrvku("XXX");
  if (storeys->Current()) {
    rtl::ShowMessage("Etaz \"xxx\" existuje. Zobrazuji existujicí etáž.");
    return;
  }
  storeys->SetNovyPrvek("XXX");
  TEtaz* etaz = storeys->Current();
  if (!etaz) return;
  etaz->SetETAZ("XXX");
  etaz->Vazba = psk->RId;
  // A new storey covers its whole group: with a group area of 2.40 it gets ETAZ_PS 2.40 and a
  // share of 100. The group's area must therefore be set before this method runs.
  etaz->ETAZ_PS = psk->GetPlocha();
  etaz->PODIL_ET = 100;
  etaz->EnsureVlastnosti();
}

void TMainForm::PridejSkupinu() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.por) {
    rtl::ShowMessage("Napřed přidej porost.");
    return;
  }
  TPorostniSkupinaMN* groups = p.por->GetPorostniSkupinaMN();
  // A stand may hold one group "XXX" that awaits its real designation. Finding it ends the chain
  // here, so no further storey is added to it.
  for (TElement* e : groups->Prvky())
    if (auto* g = dynamic_cast<TPorostniSkupina*>(e); g && g->PSK == "XXX") {
      groups->SetAktualniPrvek(g);
      rtl::ShowMessage("Porostní skupina \"xxx\" existuje. Zobrazuji existujicí porostní skupinu.");
      return;
    }
  // The model: the current group, the stand's last group, else the last
  // group of the last stand (from the last compartment) that has groups.
  TPorostniSkupina* model = p.psk ? p.psk : groups->At(groups->GetPocetPrvku() - 1);
  // Both loops test model as well, so the search stops at the first hit. With compartments A and B
  // where no stand of B has a group, B is gone through from its last stand and then A. The lookups
  // rely on At giving null for the index -1 of an empty set.
  if (!model) {
    std::vector<TElement*> compartments = p.odd->GetDilecMN()->Prvky();
    for (auto c = compartments.rbegin(); c != compartments.rend() && !model; ++c) {
      std::vector<TElement*> stands = static_cast<TDilec*>(*c)->GetPorostMN()->Prvky();
      for (auto s = stands.rbegin(); s != stands.rend() && !model; ++s) {
        TPorostniSkupinaMN* g = static_cast<TPorost*>(*s)->GetPorostniSkupinaMN();
        model = g->At(g->GetPocetPrvku() - 1);
      }
    }
  }
  if (model) {
    // The copy starts with the model's values, so what belongs to the model alone is reset below:
    // its designation, texts and identity. Two of the fields are cleared only if the settings ask
    // for it. A property added to the group later has to be considered here too.
    auto* copy = dynamic_cast<TPorostniSkupina*>(model->CreateCopy());
    if (!copy) return;
    copy->PSK = "XXX";
    copy->SetName(groups->PredponaName + " XXX");
    if (Settings.nesklepOchrPrir) copy->SetOCHR_PRIR("");
    copy->TxtNepis.clear();
    copy->KodPrirStan.clear();
    copy->Biotop.clear();
    copy->RSO.clear();
    copy->Revize.clear();
    copy->Prioritni.clear();
    copy->Rok_Sum = 0;
    copy->StupPriroz.clear();
    copy->KodLokDruh.clear();
    copy->PRIB_VZD = 0;
    if (Settings.nesklepStOzn) copy->StareOzn.clear();
    copy->Vazba = p.por->RId;
    // Without this the copy would carry the model's row id, and two groups would claim the same
    // stored row. The marker in Puvodni_oznaceni goes with it to show that the group is new.
    copy->RId = -1;
    copy->Puvodni_oznaceni = kNovyPrvekMarker;
    copy->PSK_TEXT.clear();
    // The area starts at 1 in both branches, and PridejEtaz afterwards takes it over from the
    // group into the new storey.
    copy->SetPSK_P(1);
    copy->Vymera = 1.0;
    // The group has to be in the set before it can be made the current one; from here on the set
    // holds it.
    groups->SetNextElement(copy);
    groups->SetAktualniPrvek(copy);
    copy->EnsureVlastnosti();
    for (const char* prop : {"PRIB_VZD", "PSK_TEXT", "HOSP_ZP", "TxtNepis"}) copy->SetUklBarva(prop, kComputed);
    copy->Face = "N";
    copy->BotanLok.clear();
    copy->StupPrir.clear();
  } else {
    // Reached only when the whole division has no group to copy. The element is created as "-" and
    // then gets PSK "XXX", the value the search at the top looks for.
    groups->SetNovyNeboAktualniPrvek("-");
    TPorostniSkupina* group = groups->Current();
    if (!group) return;
    group->PSK = "XXX";
    group->Vazba = p.por->RId;
    group->RId = -1;
    group->Puvodni_oznaceni = kNovyPrvekMarker;
    group->PSK_TEXT.clear();
    group->SetPSK_P(1);
    group->Vymera = 1.0;
    group->EnsureVlastnosti();
  }
  // Both branches meet here, so a new group gets its first storey. The early returns above skip
  // this step.
  PridejEtaz();
}

void TMainForm::PridejPorost() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.dil) {
    rtl::ShowMessage("Napřed přidej dílec.");
    return;
  }
  TPorostMN* stands = p.dil->GetPorostMN();
  // The designation "-" stands for a stand not yet named, and one per compartment is enough. When
  // it exists it is shown and nothing is built below it.
  for (TElement* e : stands->Prvky())
    if (auto* s = dynamic_cast<TPorost*>(e); s && s->POR == "-") {
      stands->SetAktualniPrvek(s);
      rtl::ShowMessage("Porost \"-\" existuje. Zobrazuji existujicí porost.");
      return;
    }
  TPorost* model = nullptr;
  std::vector<TElement*> compartments = p.odd->GetDilecMN()->Prvky();
  // Unlike for groups, the current stand gets no preference: the model is the last stand of the
  // last compartment that has one. In a division with stands in A and none in the new compartment
  // B, it comes from A.
  for (auto c = compartments.rbegin(); c != compartments.rend() && !model; ++c) {
    TPorostMN* s = static_cast<TDilec*>(*c)->GetPorostMN();
    model = s->At(s->GetPocetPrvku() - 1);
  }
  TPorost* stand = nullptr;
  if (model) {
    stand = dynamic_cast<TPorost*>(model->CreateCopy());
    if (!stand) return;
    // The copy is tied to the current compartment, which need not be the model's, and loses the
    // model's row id and text.
    stand->Vazba = p.dil->RId;
    stand->RId = -1;
    stand->Puvodni_oznaceni = kNovyPrvekMarker;
    stand->GetPOR_TEXT()->Clear();
    stands->SetNextElement(stand);
    stand->SetPOR("-");
    stands->SetAktualniPrvek(stand);
  } else {
    stands->SetNovyNeboAktualniPrvek("-");
    stand = stands->Current();
    if (!stand) return;
    stand->SetPOR("-");
    stand->Vazba = p.dil->RId;
  }
  stand->EnsureVlastnosti();
  PridejSkupinu();
}

// The designation is "-" from the button and "+" when PridejOddeleni builds a branch inside the
// old division, where a compartment "-" may already exist.
void TMainForm::PridejDilec(const std::string& designation) {
  TOddeleni* odd = CurrentPosition(LesniCelek).odd;
  if (!odd) {
    rtl::ShowMessage("Napřed přidej oddělení.");
    return;
  }
  TDilecMN* compartments = odd->GetDilecMN();
  if (TElement* existing = ElementByListedName(compartments, designation)) {
    compartments->SetAktualniPrvek(existing);
    rtl::ShowMessage("Dílec \"" + designation + "\" existuje. Zobrazuji existujicí dílec.");
    return;
  }
  compartments->SetNovyPrvek(designation);
  TDilec* dil = compartments->Current();
  if (!dil) return;
  dil->DIL = designation;
  dil->Vazba = odd->RId;
  dil->EnsureVlastnosti();
  // Continues downwards, so one call leaves a compartment with a stand, a group and a storey.
  PridejPorost();
}

// Works in a fixed order: settle the old division, build the new branch, exchange the divisions,
// enter "0" in the list, save, switch. An early return before the exchange leaves the old division
// shown.
void TMainForm::PridejOddeleni() {
  TLesniMnozina* divisions = LesniCelek->GetLHC()->GetOddeleniMN();
  TOddeleni* previous = CurrentOf<TOddeleni>(divisions);
  TStringList* list = LesniCelek->GetSeznamOddeleni();
  if (previous) {
    // Without PtatSeNaUkladani changes are saved unasked. When the user answers no to the
    // question, the adding goes on and the changes go with the old division, which is freed below.
    if (HasChanges(previous) && (!Settings.PtatSeNaUkladani || AskSaveQuestion(std::to_string(previous->ODD)))) {
      // Nothing is created while the current division could not be saved
      // or its save was declined.
      const TDivisionSave saved = SaveDivision(LesniCelek, previous);
      if (!saved) {
        if (!saved.WasDeclined()) rtl::ShowMessage("Přidané oddělení nelze uložit");
        return;
      }
      // The changes are stored now, so the edited marks are dropped throughout the division.
      previous->ClearEditedDeep();
    }
    // One unnumbered division at a time: a second entry "0" could not be told from the first, so
    // the box is turned to the existing one instead.
    if (list && list->IndexOf(DivisionListText("0")) >= 0) {
      rtl::ShowMessage("Oddělení 0 už existuje. Napřed vyplň stávající oddělení.");
      if (CobODD) CobODD->SetItemIndex(CobODD->FindStringExact(DivisionListText("0")));
      return;
    }
  }
  // Held by the smart pointer until release() hands it to the set.
  auto division = std::make_unique<TOddeleni>();
  division->SetName("0");
  division->ODD = 0;
  division->Puvodni_oznaceni = kNovyPrvekMarker;
  division->SetBylEditovan(true);
  division->EnsureVlastnosti();
  const bool keepOne = divisions->NechavatJenJedenPrvek;
  if (previous) {
    // The branch is built in the division shown, under a name no compartment has.
    PridejDilec("+");
    TDilecMN* compartments = previous->GetDilecMN();
    TElement* branch = ElementByListedName(compartments, "+");
    // The branch is taken out of the old division before that is freed, or it would be freed with
    // it. Both DIL and the element's name change from "+" to "-", so the two keep agreeing.
    if (branch) {
      compartments->SetElementToRemove(branch);
      static_cast<TDilec*>(branch)->DIL = "-";
      branch->SetName(compartments->PredponaName + " -");
    }
    // For the exchange the old and the new division must be in the set together. The flag is put
    // back to its saved value as soon as the old one is freed, and the branch is then linked to
    // the new division.
    divisions->NechavatJenJedenPrvek = false;
    TOddeleni* added = division.release();
    divisions->SetNextElement(added);
    divisions->SetAktualniPrvek(added);
    divisions->FreeElement(previous);
    divisions->NechavatJenJedenPrvek = keepOne;
    if (branch) {
      added->GetDilecMN()->SetNextElement(branch);
      static_cast<TDilec*>(branch)->Vazba = added->RId;
      added->GetDilecMN()->SetAktualniPrvek(branch);
    }
  } else {
    // With no old division, the new one has to become current first, because PridejDilec adds to
    // the current division.
    TOddeleni* added = division.release();
    divisions->SetNextElement(added);
    divisions->SetAktualniPrvek(added);
    PridejDilec("-");
  }
  if (list) list->Add(DivisionListText("0"));
  if (CobODD) {
    // The box is refilled from the list before the entry is looked up; the other way round, the
    // new "0" would not be found.
    CobODD->FillDivisions();
    CobODD->SetItemIndex(CobODD->FindStringExact(DivisionListText("0")));
  }
  TOddeleni* added = CurrentOf<TOddeleni>(divisions);
  // If the save fails or is declined, the new division stays current but is not switched to. Only
  // a failure gets a message, since the user knows of a refusal.
  const TDivisionSave saved = SaveDivision(LesniCelek, added);
  if (!saved) {
    if (!saved.WasDeclined()) rtl::ShowMessage("Přidané oddělení 0 nelze uložit");
    return;
  }
  SwitchDivision(this, LesniCelek, "0", false);
}

// ---- Ctrl+Delete: removing

void TMainForm::LevelKeyDown(TObject* sender, uint16_t& key, TShiftState shift) {
  if (key != VK_DELETE || !(shift & ssCtrl)) return;
  auto* field = dynamic_cast<TComponent*>(sender);
  if (!field) return;
  const std::string name = field->Name();
  // A group's key is used up only when the group was removed, so after a refusal Ctrl+Delete goes
  // on to the field. For the other levels it is used up whatever the outcome.
  if (rtl::SameText(name, "StGrm1PSK")) {
    if (SmazSkupinu()) key = 0;
    return;
  }
  key = 0;
  if (rtl::SameText(name, "StGrm1ODD")) SmazOddeleni();
  else if (rtl::SameText(name, "stGrm1DIL")) SmazDilec();
  else if (rtl::SameText(name, "StGrm1POR")) SmazPorost();
  else if (rtl::SameText(name, "StGrm1ETAZ")) SmazEtaz();
}

void TMainForm::SmazOddeleni() {
  TOddeleni* odd = CurrentPosition(LesniCelek).odd;
  if (!odd || !AskCommand("Mám opravdu smazat celé oddělení?")) return;
  if (!LesniCelek->DeleteOddeleni(*odd)) {
    rtl::ShowMessage("Oddělení nejde smazat.");
    return;
  }
  TStringList* list = LesniCelek->GetSeznamOddeleni();
  if (!list) return;
  // The object is still needed after DeleteOddeleni, for its number here, and is freed only
  // further down.
  int index = list->IndexOf(DivisionListText(std::to_string(odd->ODD)));
  if (index >= 0) list->Delete(index);
  if (CobODD) CobODD->FillDivisions();
  TLesniMnozina* divisions = LesniCelek->GetLHC()->GetOddeleniMN();
  if (list->Count() == 0) {
    divisions->FreeElement(odd);
    divisions->SetAktualniPrvek(nullptr);
  } else {
    // The entry at the deleted division's place is shown; when it is refused
    // at reading, the next one that loads (those after it, then those before
    // it), the refusals told together in one message.
    const int at = index >= 0 && index < list->Count() ? index : list->Count() - 1;
    const bool keepOne = divisions->NechavatJenJedenPrvek;
    divisions->NechavatJenJedenPrvek = false;
    TOddeleni* loaded = nullptr;
    std::string missing;
    {
      TRefusedRows refusals;
      // Runs through all entries once. With five entries left and at = 2 the indexes are 2, 3, 4
      // and then, from 5 - 1 - k, 1 and 0. A division that fails without being refused ends the
      // search and is reported by name.
      for (int k = 0; k < list->Count() && !loaded && missing.empty(); ++k) {
        const std::string entry = (*list)[at + k < list->Count() ? at + k : list->Count() - 1 - k];
        loaded = LesniCelek->LoadAndAddOddeleni(DigitsToInt(entry));
        if (!loaded && !LesniCelek->LastDivisionRefused()) missing = entry;
      }
    }
    divisions->NechavatJenJedenPrvek = keepOne;
    // The old division goes only after the loaded one is in the set, which is why the flag was off
    // during loading. When nothing could be loaded, no division is current.
    divisions->FreeElement(odd);
    divisions->SetAktualniPrvek(loaded);
    if (!missing.empty()) rtl::ShowMessage("Nemohu načíst oddělění " + missing + ".");
    if (loaded) {
      bool conflict = false;
      loaded->SetColoursFromZpZad(conflict);
      // Comes after the colouring, so that neither loading nor colouring leaves the division
      // marked as edited.
      loaded->ClearEditedDeep();
      if (conflict) rtl::ShowMessage("Konflikt v barvách");
    }
  }
  RefreshDisplay();
  SyncDivisionCombo();
  // The number now shown becomes the reference. If 12 was deleted and 13 appears, leaving the
  // field would otherwise compare 13 with 12 and take it for a renumbering.
  if (auto* f = Field("StGrm1ODD")) oddNaVstupu_ = RemoveSpaces(f->Cells(0, 0));
}

void TMainForm::SmazDilec() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.odd) return;
  // A division keeps at least one compartment, and this is checked before the question so that the
  // user is not asked in vain.
  if (p.dil && p.odd->GetDilecMN()->GetPocetPrvku() == 1) {
    rtl::ShowMessage("V oddělění musí být alespoň jeden dílec. Smažte celé oddělení.");
    return;
  }
  if (!p.dil || !AskCommand("Mám opravdu smazat celoý dilec?")) return;
  p.odd->DeleteDilec(p.dil);
  p.odd->GetDilecMN()->SetAktualniPrvek(nullptr);
  RefreshDisplay();
}

void TMainForm::SmazPorost() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.dil) return;
  if (p.por && p.dil->GetPorostMN()->GetPocetPrvku() == 1) {
    rtl::ShowMessage("V dílci musí být alespoň jeden porost. Smažte celý dílec.");
    return;
  }
  if (!p.por || !AskCommand("Mám opravdu smazat celý porost?")) return;
  p.dil->DeletePorost(p.por);
  // The removed stand may not stay the current one, and the display is refreshed only after that.
  p.dil->GetPorostMN()->SetAktualniPrvek(nullptr);
  RefreshDisplay();
}

// Here the last one may go, unlike a compartment, stand or storey: a stand without groups is a
// permitted state. The result tells LevelKeyDown whether to use up the key.
bool TMainForm::SmazSkupinu() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.por || !p.psk || !AskCommand("Mám opravdu smazat celou porostní skupinu ?")) return false;
  p.por->DeletePorostniSkupina(p.psk);
  p.por->GetPorostniSkupinaMN()->SetAktualniPrvek(nullptr);
  RefreshDisplay();
  return true;
}

void TMainForm::SmazEtaz() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.psk) return;
  if (p.etaz && p.psk->GetEtazMN()->GetPocetPrvku() == 1) {
    rtl::ShowMessage("V por.skupině musí být alespoň jedna etáž. Smažte celou por.skupinu.");
    return;
  }
  if (!p.etaz || !AskCommand("Mám opravdu smazat celou etáž?")) return;
  p.psk->DeleteEtaz(p.etaz);
  p.psk->GetEtazMN()->SetAktualniPrvek(nullptr);
  // The group's designation is derived from its storeys, so it is computed after the removal, and
  // the group is marked edited to have the new value stored.
  p.psk->SetPSK(p.psk->GetPSKzEtazi3());
  p.psk->SetBylEditovan(true);
  RefreshDisplay();
}

// ---- the division number

void TMainForm::OddEnter(TObject*) {
  if (auto* f = Field("StGrm1ODD")) oddNaVstupu_ = RemoveSpaces(f->Cells(0, 0));
}

void TMainForm::OddExit(TObject*) {
  if (oddExitDetached_) return;
  oddExitDetached_ = true;
  // The destructor resets the flag on each way out, exceptions included. The flag is needed
  // because messages and a switch of division move the focus and can bring this handler up again.
  struct Attach {
    bool& flag;
    ~Attach() { flag = false; }
  } attach{oddExitDetached_};
  ZmenaCislaOddeleni();
}

void TMainForm::ZmenaCislaOddeleni() {
  TStringGridMujJednoPole* field = Field("StGrm1ODD");
  TOddeleni* odd = CurrentPosition(LesniCelek).odd;
  if (!field || !odd) return;
  const std::string typed = RemoveSpaces(field->Cells(0, 0));
  // Both sides have their spaces removed, so leaving the field unchanged does nothing.
  if (typed == oddNaVstupu_) return;
  const std::string oldEntry = DivisionListText(oddNaVstupu_), newEntry = DivisionListText(typed);
  TStringList* list = LesniCelek->GetSeznamOddeleni();
  if (!list) return;
  if (list->IndexOf(newEntry) < 0) {
    TOvr98* ovr = LesniCelek->HasOvr98() ? LesniCelek->GetOvr98() : nullptr;
    // The stored row is still found under the old number. Changing 12 to a free 15 finds row 12,
    // replaces the list entry, sets ODD to 15, writes that into the row and remembers "15" for the
    // next exit.
    if (ovr && ovr->LocateDivisionRow(oddNaVstupu_)) {
      int index = list->IndexOf(oldEntry);
      if (index >= 0) list->Delete(index);
      list->Add(newEntry);
      if (CobODD) CobODD->FillDivisions();
      odd->SetODD(DigitsToInt(typed));
      if (CobODD) CobODD->SetItemIndex(CobODD->FindStringExact(newEntry));
      ovr->TB_ODD.Edit();
      UlozRadekOddeleni_DB98(odd, *ovr, LesniCelek->BezBarev);
      odd->SetName(std::to_string(odd->ODD));
      if (!LesniCelek->BezBarev) PostFlushEdit(ovr->TB_ODD);
      oddNaVstupu_ = typed;
    } else {
      rtl::ShowMessage("Nelze nastavit oddeleni " + std::to_string(odd->ODD) + ".");
      // The division keeps the number its rows have.
      odd->SetODD(DigitsToInt(oddNaVstupu_));
      RefreshDisplay();
    }
    return;
  }
  // The typed number belongs to another division. This one gets its own number back before it is
  // saved: with 12 retyped as an existing 15, it is stored as 12 and then 15 is shown.
  odd->SetODD(DigitsToInt(oddNaVstupu_));
  if (!Settings.PtatSeNaUkladani || AskSaveQuestion(newEntry)) {
    const TDivisionSave saved = SaveDivision(LesniCelek, odd);
    if (saved) {
      odd->ClearEditedDeep();
      rtl::ShowMessage("Oddělení " + newEntry + " již je v seznamu. Zobrazuji stávající oddělení.");
      SwitchDivision(this, LesniCelek, newEntry, false);
      SyncDivisionCombo();
      if (TOddeleni* shown = CurrentPosition(LesniCelek).odd) oddNaVstupu_ = std::to_string(shown->ODD);
    } else if (!saved.WasDeclined()) {
      rtl::ShowMessage("Oddělení " + newEntry + " již je v seznamu a zároveň nemohu uložit oddělení " +
                       std::to_string(odd->ODD) + ".");
    }
  }
  RefreshDisplay();
}

// ---- "Kop": copying

void TMainForm::KopClick(TObject* sender) { KopirujClick(sender == ButKopPor); }

void TMainForm::KopirujClick(bool stand) {
  TPozice p = CurrentPosition(LesniCelek);
  if (stand) {
    if (CobMunPOR && p.por) ZmenaUrovne(2, CobMunPOR->Text());
  } else if (CobMunPSK && p.psk) {
    ZmenaUrovne(3, CobMunPSK->Text());
  }
  // Read again because ZmenaUrovne may have changed which elements are current.
  p = CurrentPosition(LesniCelek);
  if (!p.odd || !p.dil || !p.por || (!stand && !p.psk)) return;
  TFDilPorPsk dialog;
  dialog.LesniCelek = LesniCelek;
  // A null group tells the dialog that a whole stand is to be copied.
  dialog.Fill(p.odd, p.dil, p.por, stand ? nullptr : p.psk);
  dialog.ShowModal();
  if (dialog.Zkopirovano) RefreshDisplay();
  SyncDivisionCombo();
}
