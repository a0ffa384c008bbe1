// The GIS area import of the main window and its check window; see the header.
#include "silvarex/GisAreaImport.h"

#include <memory>

#include "db/DataSet.h"
#include "db/Query.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "silvarex/MainForm.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"
#include "unit/LowerLimits.h"
#include "unit/LuvenaNacti.h"
#include "unit/StringGridMuj.h"
#include "unit/TabulkuDoOdd.h"

// Remembers between two imports how the last search for the table ended. A failed search sets it,
// so the next run passes true to VyhledejP0110; a successful one clears it again.
bool HledatP0110SDialogem = false;

namespace {

const char* const kGisUnit = "FSP_KonNactiPl";

// Yields null in three cases: no set, no current element, or a current element of another class.
// Callers can therefore chain it from level to level and test only the last result.
template <class E>
E* GisCurrent(TLesniMnozina* set) {
  return set ? dynamic_cast<E*>(set->GetAktualniPrvekKdyzJe()) : nullptr;
}

// Elements of a class other than E are skipped and a null set counts as empty, so the callers need
// no tests of their own.
template <class E, class F>
void GisEach(TLesniMnozina* set, F&& visit) {
  if (!set) return;
  for (TElement* e : set->Prvky())
    if (auto* element = dynamic_cast<E*>(e)) visit(*element);
}

// The check grid's columns, titles centred ("@$&" breaks the line).
const std::vector<TShownColumn>& CheckColumns() {
  // The first item of each row must be a property name registered in TSumNactP0110::StaticClass;
  // the grid finds its columns by it.
  static const std::vector<TShownColumn> columns = {
      {"LOdd", "Oddělení", 70, uprostred},
      {"LDIL", "Dílec", 70, uprostred},
      {"LPOR", "Porost", 70, uprostred},
      {"LPSK", "Porostní@$&Skupina", 70, uprostred},
      {"JeVSilvarexu", "Je přítomen@$& v Silvarex. datech", 105, uprostred},
      {"PocetVP0110", "Počet ploch@$&v mapě", 112, uprostred},
  };
  return columns;
}

// A missing field reads as an empty string, which CountMapAreas takes as "matches anything" and
// not as a value.
std::string GisText(db::TDataSet& query, const char* field) {
  db::TField* f = query.FindField(field);
  return f ? f->AsString() : std::string();
}

}  // namespace

// ---------------------------------------------------------------- the check rows

const TClassInfo& TSumNactP0110::StaticClass() {
  using T = TSumNactP0110;
  // The names given here are the ones CheckColumns refers to, so renaming one means changing both
  // places.
  static const TClassInfo info = rtl::ClassBuilder<T>("TSumNactP0110", &TObecnyLesniPrvek::StaticClass(), kGisUnit)
                                     .field("LOdd", &T::LOdd)
                                     .field("LDIL", &T::LDIL)
                                     .field("LPOR", &T::LPOR)
                                     .field("LPSK", &T::LPSK)
                                     .field("JeVSilvarexu", &T::JeVSilvarexu)
                                     .field("PocetVP0110", &T::PocetVP0110);
  return info;
}

const TClassInfo& TSumNactP0110Mn::StaticClass() {
  return rtl::PlainClassInfo<TSumNactP0110Mn>("TSumNactP0110Mn", TLesniMnozina::StaticClass(), kGisUnit);
}

// The element class has to be set before the first Add, which expects the new element to be a
// TSumNactP0110.
TSumNactP0110Mn::TSumNactP0110Mn() {
  SetElementClass(TSumNactP0110::StaticClass());
  PredponaName = "NactP0110";
}

TSumNactP0110* TSumNactP0110Mn::Add(int32_t odd, const std::string& dil, const std::string& por,
                                    const std::string& psk, const char* present, int32_t count) {
  // The number in the name is the present count plus one: with two rows in the set the next is
  // "NactP0110 3". The new element becomes the current one, which is how the next line gets hold
  // of it.
  SetNovyPrvekVzdy(PredponaName + " " + std::to_string(GetPocetPrvku() + 1));
  auto* row = dynamic_cast<TSumNactP0110*>(GetAktualniPrvek());
  // Null tells the caller that no row could be filled; CountMapAreas checks for it before keeping
  // the pointer.
  if (!row) return nullptr;
  row->LOdd = odd;
  row->LDIL = dil;
  row->LPOR = por;
  row->LPSK = psk;
  row->JeVSilvarexu = present;
  row->PocetVP0110 = count;
  return row;
}

// ---------------------------------------------------------------- the check window

const TClassInfo& TFSP_KonNactiPl::StaticClass() {
  return rtl::PlainClassInfo<TFSP_KonNactiPl>("TFSP_KonNactiPl", TForm::StaticClass(), kGisUnit);
}

namespace {

const std::vector<TControlRow>& KonNactiPlControls() {
  static const std::vector<TControlRow> rows = {
      {&TPanel::StaticClass, "Panel1", "", 0, 0, 562, 81, "", TAlign::alTop},
      {&TGroupBox::StaticClass, "GroupBox1", "", 0, 81, 562, 391, "", TAlign::alClient},
  };
  return rows;
}

}  // namespace

// The classes are registered before anything is built. The set must exist before the grid is given
// it, and the window stays its owner: the destructor deletes it.
TFSP_KonNactiPl::TFSP_KonNactiPl(TComponent* owner) : TForm(owner) {
  RegisterGisAreaImportClasses();
  SetName("FSP_KonNactiPl");
  SetCaption("Kontrola načítaných ploch");
  SetPosition(TPosition::poScreenCenter);
  SetWidth(570);
  SetHeight(506);
  BuildControls(*this, KonNactiPlControls());
  Panel1 = &ControlByName<TPanel>(*this, "Panel1");
  GroupBox1 = &ControlByName<TGroupBox>(*this, "GroupBox1");
  SumNact = new TSumNactP0110Mn;

  StGrmSumNact = new TStringGridMuj(this);
  StGrmSumNact->SetParent(GroupBox1);
  StGrmSumNact->SetName("StGrmSumNact");
  StGrmSumNact->SetListLook();
  StGrmSumNact->SetFixedCols(0);
  StGrmSumNact->SetAlign(TAlign::alClient);
  StGrmSumNact->HighlightMode = 1;
  StGrmSumNact->AutoRowHeight = true;
  StGrmSumNact->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                           goEditing);
  // The order matters: the columns are created from the element class of the set, and only then
  // can ShowOnlyColumns pick the six to be shown.
  StGrmSumNact->SetObLesMN(SumNact);
  StGrmSumNact->CreateColumns();
  StGrmSumNact->ShowOnlyColumns(CheckColumns());
}

TFSP_KonNactiPl::~TFSP_KonNactiPl() {
  // The grid goes first: it refers to the set.
  delete StGrmSumNact;
  // Repaint tests this pointer, so it must not keep pointing at the deleted grid.
  StGrmSumNact = nullptr;
  delete SumNact;
}

// Needs Oddeleni to be set, which FillFromPlan checks. The four kinds of element share one column:
// a number such as BZL 101 is stored as the text "101" in LPSK, so that CountMapAreas can compare
// it with the SKUPINA field like a group name. Counts start at 0, and an entry that keeps 0 has no
// area in the map.
void TFSP_KonNactiPl::AddStand(const std::string& dil, TPorost& stand) {
  const int32_t odd = Oddeleni->ODD;
  GisEach<TPorostniSkupina>(stand.GetPorostniSkupinaMN(),
                            [&](TPorostniSkupina& g) { SumNact->Add(odd, dil, stand.POR, g.PSK, "ANO", 0); });
  GisEach<TBezlesi>(stand.GetBezlesiMN(),
                    [&](TBezlesi& b) { SumNact->Add(odd, dil, stand.POR, std::to_string(b.BZL), "ANO", 0); });
  GisEach<TJinyPozemek>(stand.GetJinyPozemekMN(),
                        [&](TJinyPozemek& j) { SumNact->Add(odd, dil, stand.POR, std::to_string(j.JP), "ANO", 0); });
  GisEach<TOstatni>(stand.GetOstatniMN(),
                    [&](TOstatni& o) { SumNact->Add(odd, dil, stand.POR, std::to_string(o.OP), "ANO", 0); });
}

// Rebuilds the rows from nothing, first from the plan and then from the map. Scope sets how much
// of the plan is listed: 0 the whole division, 1 the current compartment, 2 the current stand, and
// a higher value just the current stand group. Without a division the list holds only what the map
// adds.
void TFSP_KonNactiPl::FillFromPlan() {
  SumNact->VymazVse();
  if (Oddeleni) {
    TDilec* compartment = GisCurrent<TDilec>(Oddeleni->GetDilecMN());
    TPorost* stand = compartment ? GisCurrent<TPorost>(compartment->GetPorostMN()) : nullptr;
    switch (Scope) {
      case 0:
        GisEach<TDilec>(Oddeleni->GetDilecMN(), [&](TDilec& d) {
          GisEach<TPorost>(d.GetPorostMN(), [&](TPorost& p) { AddStand(d.DIL, p); });
        });
        break;
      case 1:
        if (compartment) GisEach<TPorost>(compartment->GetPorostMN(), [&](TPorost& p) { AddStand(compartment->DIL, p); });
        break;
      case 2:
        // A stand is looked up only inside a compartment, so a stand that is not null means the
        // compartment is there too.
        if (stand) AddStand(compartment->DIL, *stand);
        break;
      default:
        // The same chain holds one level lower: a group found here implies both its stand and its
        // compartment.
        if (TPorostniSkupina* group = stand ? GisCurrent<TPorostniSkupina>(stand->GetPorostniSkupinaMN()) : nullptr)
          SumNact->Add(Oddeleni->ODD, compartment->DIL, stand->POR, group->PSK, "ANO", 0);
        break;
    }
  }
  // Counting has to come after the plan rows, because it matches the map against them and reports
  // what is left over as missing.
  if (Query) CountMapAreas(Query);
  StGrmSumNact->SetObLesMN(SumNact);
  StGrmSumNact->Reload();
}

// Matches each map row with the entries by four keys. A key the row does not give is no condition,
// so one row can raise several entries: with DILEC and POROST filled but SKUPINA empty, it adds 1
// to every listed entry of that stand. The division number is -1 when the field is missing, with
// the same effect.
void TFSP_KonNactiPl::CountMapAreas(db::TDataSet* query) {
  if (!query || !query->Active()) return;
  db::TField* oddField = query->FindField("ODDELENI");
  // This is a separate list of pointers, so rows added to the set during the loop appear in it
  // only through the push_back below.
  std::vector<TElement*> entries = SumNact->Prvky();
  for (query->First(); !query->Eof(); query->Next()) {
    const int32_t odd = oddField ? oddField->AsInteger() : -1;
    const std::string dil = GisText(*query, "DILEC");
    const std::string por = GisText(*query, "POROST");
    // Blanks are removed here and from the entry's name in the comparison, so "1 a" and "1a" count
    // as the same group.
    const std::string psk = RemoveSpaces(GisText(*query, "SKUPINA"));
    bool matched = false;
    for (TElement* e : entries) {
      auto& entry = static_cast<TSumNactP0110&>(*e);
      if ((odd == -1 || odd == entry.LOdd) && (dil.empty() || dil == entry.LDIL) &&
          (por.empty() || por == entry.LPOR) && (psk.empty() || psk == RemoveSpaces(entry.LPSK))) {
        // If three map rows name the same missing group, the first creates the entry with 1 and
        // the other two bring it to 3.
        ++entry.PocetVP0110;
        matched = true;
      }
    }
    // A row missing in the plan gets its own entry; a later row with the same
    // keys is counted into it.
    if (!matched)
      if (TSumNactP0110* row = SumNact->Add(odd, dil, por, psk, "NENI!!!", 1)) entries.push_back(row);
  }
  // The loop leaves the query at its end. ImportGisAreas goes on using the same query, so it is
  // put back on the first row.
  query->First();
}

// The grid keeps its own cell texts, so they are refreshed from the set before the window is
// drawn.
void TFSP_KonNactiPl::Repaint() {
  if (StGrmSumNact) StGrmSumNact->FillFromSet();
  TForm::Repaint();
}

// ---------------------------------------------------------------- the import

namespace {

// Appended to the start of each section name, giving for example "PolozkyVyberu_P0110_skupina".
const char* const kGisSections = "_P0110_skupina";

// The elements the import works on, found before anything is changed.
struct TGisPosition {
  TDilec* Dilec = nullptr;
  TPorost* Porost = nullptr;
  TPorostniSkupina* Skupina = nullptr;
};

// Expects the element for the given scope to be present; ImportGisAreas has checked that before it
// calls. Only the lists within the scope are emptied, so owners elsewhere in the division stay.
void GisClearOwnerLists(TOddeleni& division, const TGisPosition& at, uint8_t scope) {
  switch (scope) {
    case 0: division.ClearNasobnyVlastnik(); break;
    case 1: GisEach<TPorost>(at.Dilec->GetPorostMN(), [](TPorost& p) { p.ClearNasobnyVlastnik(); }); break;
    case 2: at.Porost->ClearNasobnyVlastnik(); break;
    default: at.Skupina->GetNasobny_VlastnikMN()->VymazVse(); break;
  }
}

// Unlike the clearing above, this tests each pointer, because the position found again after the
// import may be incomplete. An element that was not found is simply not marked.
void GisMarkEdited(TOddeleni& division, const TGisPosition& at, uint8_t scope) {
  if (scope == 0)
    division.MarkAllEdited();
  else if (scope == 1 && at.Dilec)
    at.Dilec->MarkAllEdited();
  else if (scope == 2 && at.Porost)
    at.Porost->MarkAllEdited();
  else if (scope >= 3 && at.Skupina)
    at.Skupina->MarkAllEdited();
}

// The comparison is exact, blanks included, and if several groups have the name the first one is
// returned.
TPorostniSkupina* GisGroupNamed(TPorost& stand, const std::string& psk) {
  TPorostniSkupina* found = nullptr;
  GisEach<TPorostniSkupina>(stand.GetPorostniSkupinaMN(), [&](TPorostniSkupina& g) {
    if (!found && g.PSK == psk) found = &g;
  });
  return found;
}

// The remembered compartment, stand and stand group made current again.
TGisPosition GisRestore(TOddeleni& division, const std::string& dil, const std::string& por, const std::string& psk,
                   bool withGroup) {
  // The search is by name and goes from the top down. It stops at the first level that is not
  // found, leaving that level and those below it null, while the levels already found stay
  // current.
  TGisPosition at;
  at.Dilec = division.DilecJmenem(dil);
  if (!at.Dilec) return at;
  division.GetDilecMN()->SetAktualniPrvek(at.Dilec);
  at.Porost = at.Dilec->PorostJmenem(por);
  if (!at.Porost) return at;
  at.Dilec->GetPorostMN()->SetAktualniPrvek(at.Porost);
  if (!withGroup) return at;
  at.Skupina = GisGroupNamed(*at.Porost, psk);
  if (at.Skupina) at.Porost->GetPorostniSkupinaMN()->SetAktualniPrvek(at.Skupina);
  return at;
}

}  // namespace

// Runs in fixed steps: find the position, read and check the settings, search for the table, show
// the check window, create elements from the second query, import the rows, and restore the
// position. False means that it stopped before the check window.
bool ImportGisAreas(TLesniCelek* Celek, TOddeleni* Oddeleni, uint8_t Scope) {
  TGisPosition at;
  if (Oddeleni) {
    at.Dilec = GisCurrent<TDilec>(Oddeleni->GetDilecMN());
    at.Porost = at.Dilec ? GisCurrent<TPorost>(at.Dilec->GetPorostMN()) : nullptr;
    at.Skupina = at.Porost ? GisCurrent<TPorostniSkupina>(at.Porost->GetPorostniSkupinaMN()) : nullptr;
  }
  // A stand implies a compartment and a division, so this one test covers the dereferences that
  // follow. The group is required only for scope 3 and above.
  if (!at.Porost || (Scope >= 3 && !at.Skupina)) {
    rtl::ShowMessage("Nelze načíst plochy: chybí aktuální dílec, porost nebo porostní skupina.");
    return false;
  }
  TOddeleni& division = *Oddeleni;
  // The names are copied because they are needed again after the import, when GisRestore looks the
  // elements up by them.
  const std::string dil = at.Dilec->DIL;
  const std::string por = at.Porost->POR;
  const std::string psk = at.Skupina ? at.Skupina->PSK : std::string();

  ReadSpodniMeze();
  auto import = std::make_unique<TTabulkuDoOdd>();
  import->cestaNaIniFile = AppFolder() + "P0110NAC.INI";
  import->PolozkyVyberuSection = std::string("PolozkyVyberu") + kGisSections;
  import->podminkypolozekVyberuSection = std::string("podminkypolozekVyberu") + kGisSections;
  import->plnenePolozkyVObjektechSection = std::string("plnenePolozkyVObjektech") + kGisSections;
  import->naplneniPolozekSection = std::string("naplneniPolozek") + kGisSections;
  import->ReadSettings();
  if (!import->CheckFillSection()) {
    rtl::ShowMessage("V souboru " + import->cestaNaIniFile + " není v pořádku připojení na tabulku. ");
    return false;
  }
  division.SetStoreyFlagsFromColours();

  auto luvena = std::make_unique<tLuvenaNacti>();
  if (luvena->VyhledejP0110(division.ODD, dil, por, psk, HledatP0110SDialogem, Scope)) {
    HledatP0110SDialogem = false;
  } else {
    rtl::ShowMessage("Oddělení \"" + std::to_string(division.ODD) + "\" neni v P0110.");
    HledatP0110SDialogem = true;
    // Only a table the user accepted with a missing area or number column
    // is loaded; without a table or without rows of the division nothing in
    // the plan may change.
    const int32_t code = luvena->ErrorCode();
    // Codes 2 and 4 go on with the import after the message; with another code the function ends
    // here, and the next run searches with HledatP0110SDialogem set.
    if (code != 2 && code != 4) return false;
  }

  db::TQuery* values = luvena->GetQ_P0110();
  import->LOdd = &division;
  import->TabHodnot = values;
  import->cestaNaTabulku = luvena->AdresarLuveny;
  // This check comes after the table has been assigned, since it concerns the link between the
  // settings and that table.
  if (!import->CheckSelectionItems()) {
    rtl::ShowMessage("V souboru " + import->cestaNaIniFile + " není v pořádku připojení na tabulku " +
                     luvena->AdresarLuveny);
    return false;
  }

  {
    // The block ends the window's life before the import starts, so its grid and rows are gone
    // when the plan changes. The window is for viewing: the import follows whichever way it is
    // closed.
    TFSP_KonNactiPl check(nullptr);
    check.Query = values;
    check.LesniCelek = Celek;
    check.Oddeleni = &division;
    check.Scope = Scope;
    TStringListElement* sources = import->FillSources();
    // The owner lists are emptied only if the settings have PridejCislo_TEL among the fill
    // sources; otherwise the existing owners are kept.
    if (sources && sources->FindItem("PridejCislo_TEL")) GisClearOwnerLists(division, at, Scope);
    check.FillFromPlan();
    check.ShowModal();
  }

  import->TabHodnot = luvena->GetQ_P0110BzlJineOst();
  import->CreateElementsFromTable(Scope);
  import->TabHodnot = values;
  import->ImportRow(1, Scope, psk, por, dil);
  import->ImportAllRows();
  import.reset();
  // The importer was given queries that come from this object, so it has to be released first.
  luvena.reset();

  // The old group pointer is only compared with null here, not followed. It tells whether a group
  // was current at the start and should be made current again.
  at = GisRestore(division, dil, por, psk, at.Skupina != nullptr);
  GisMarkEdited(division, at, Scope);
  return true;
}

void TMainForm::ButNacPlochyClick(TObject*) {
  if (!LesniCelek) return;
  // The mask keeps the lowest two bits, so the scope is between 0 and 3 whatever was stored: 5
  // becomes 1. Having no current division is allowed, as ImportGisAreas answers that with its
  // message. The display is refreshed even when the import returns false.
  ImportGisAreas(LesniCelek, LesniCelek->GetLHC()->AktualniOddeleniKdyzJe(),
                 static_cast<uint8_t>(Settings.UrovenNacitaniPloch & 3));
  RefreshDisplay();
}

void RegisterGisAreaImportClasses() {
  // The window's constructor calls this for each new window; the flag makes sure the classes are
  // registered once.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterElementClass(TSumNactP0110::StaticClass());
  RegisterElementClass(TSumNactP0110Mn::StaticClass());
  RegisterElementClass(TFSP_KonNactiPl::StaticClass());
}
