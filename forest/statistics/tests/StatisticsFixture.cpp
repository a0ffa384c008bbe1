/*
 * Builds the plan trees, the data directory and the unit that the statistics tests compute on, and
 * reads the resulting tables back. The small helpers add one element under its owner, and the
 * division builders assemble whole trees from them. StatisticsUnit either hands these trees out
 * through a reader double or stores them first and lets the data store read them.
 * ComputeEverything then runs the summaries over the opened unit, and ReadSummaryTable loads a
 * written table for comparison. The division reader and the message responder are global, so a
 * StatisticsUnit installs them when made and replaces them when destroyed.
 */
#include "StatisticsFixture.h"

#include <algorithm>

#include "codelists/Ciselnik.h"
#include "forest/PlanHierarchy.h"
#include "statistics/LesniCelekSummaries.h"
#include "rtl/TestSupport.h"
#include "statistics/PlochyAPocetJPRLMN.h"
#include "statistics/PlochyLesnichTypuMN.h"
#include "statistics/PlochyVychZasahMN.h"
#include "statistics/SummarySet.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/Ovr98Sample.h"
#include "ui/TestDriver.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

namespace stats::test {

namespace {

template <class E, class S>
E* Child(S* set, const std::string& designation) {
  // The new element is picked up as the set's current one, so nothing may move the set between
  // these two calls. The cast is unchecked: E has to be the element class of the set.
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

TDilec* Compartment(TOddeleni* odd, const std::string& dil) {
  auto* c = Child<TDilec>(odd->GetDilecMN(), dil);
  c->DIL = dil;
  return c;
}

TPorost* Stand(TDilec* dil, const std::string& por) {
  auto* s = Child<TPorost>(dil->GetPorostMN(), por);
  s->POR = por;
  return s;
}

TPorostniSkupina* Group(TPorost* por, const std::string& psk, double area, const std::string& lt) {
  auto* g = Child<TPorostniSkupina>(por->GetPorostniSkupinaMN(), psk);
  g->PSK = psk;
  g->Plocha = area;
  g->LT = lt;
  return g;
}

// Both area fields get the same value, and ZAKM, OBMYTI and OBN_DOBA are fixed, so tests differ
// only in what the caller passes.
TEtaz* Storey(TPorostniSkupina* psk, const std::string& etaz, int vek, double area, int hs) {
  auto* e = Child<TEtaz>(psk->GetEtazMN(), etaz);
  e->ETAZ = etaz;
  e->VEK = vek;
  e->ETAZ_PP = area;
  e->ETAZ_PS = area;
  e->HS = hs;
  e->ZAKM = 10;
  e->OBMYTI = 100;
  e->OBN_DOBA = 20;
  return e;
}

TDrevina* Species(TEtaz* et, const std::string& zkr, int zast, const std::string& imise = "") {
  // The count before adding is part of the name, so a species entered twice in one storey stays
  // distinct: the first two entries of a storey may be "SM0" and "BK1".
  auto* d = Child<TDrevina>(et->GetDrevinaMN(), zkr + std::to_string(et->GetDrevinaMN()->GetCount()));
  d->DR_ZKR = zkr;
  d->ZAST = zast;
  d->IMISE = imise;
  return d;
}

void Damage(TDrevina* dr, int kind, int extent) {
  // Kind and extent together form the name, so two damages of one kind can stand on the same
  // species, as "26_20" and "26_10" do in division 7.
  auto* p = Child<TPoskozeni>(dr->GetPoskozeniMN(), std::to_string(kind) + "_" + std::to_string(extent));
  p->POSKOZ_D = kind;
  p->POSKOZ_R = extent;
}

void Afforestation(TEtaz* et, const std::string& kind, double area) {
  auto* z = Child<TZalesneni>(et->GetZalesneniMN(), kind + std::to_string(et->GetZalesneniMN()->GetCount()));
  z->ZAL_DRUH = kind;
  z->ZAL_P = area;
  z->ZAL_DR = "SM";
  z->ZAL_DR_P = 100;
}

}  // namespace

bool TRecordingBox::Has(const std::string& line) const { return IndexOf(line) >= 0; }

int TRecordingBox::IndexOf(const std::string& line) const {
  auto it = std::find(Lines.begin(), Lines.end(), line);
  return it == Lines.end() ? -1 : static_cast<int>(it - Lines.begin());
}

void FillUnitHeader(TLHC& lhc) {
  lhc.LHC_KOD = 201001;
  lhc.LHC_NAZ = "Zkušební LHC";
  lhc.LHP_OD = "01.01.2010";
  lhc.LHP_DO = "31.12.2019";
}

TOddeleni* BuildDivision7() {
  auto* odd = new TOddeleni;
  odd->ODD = 7;
  odd->SetName("7");

  TPorost* a = Stand(Compartment(odd, "1"), "a");
  a->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("10a");
  TPorostniSkupina* g1 = Group(a, "1", 2.0, "3K9");
  g1->CHKO_KOD = 7;
  g1->CHKO_Z_KOD = 2;
  g1->PO_KOD = 3;
  g1->SetEVL_KOD("CZ0214001$CZ0214002");
  g1->CIL_HS = 1;
  g1->KU_KOD = 612345;
  TEtaz* e40 = Storey(g1, "1", 40, 1.0, 245);
  e40->TV_P = 0.5;
  e40->TV_NAL = "1";
  e40->TV_POC = 1;
  e40->PRO_P = 0.3;
  e40->PRO_NAL = "1";
  e40->PRO_POC = 2;
  a->PAS_OHR = "A";
  a->LES_OBL = "26";
  g1->LLES_URAD = 2101;
  g1->KAT_PAR_KOD = 11;
  TDrevina* sm = Species(e40, "SM", 60, "0");
  sm->DR_ZAS_CEL = 101;
  sm->GEN_KLAS = "A";
  // Two damages of the same kind with extents 20 and 10 sit on one species, so a summary meets the
  // kind twice for a single tree row.
  Damage(sm, 26, 20);
  Damage(sm, 26, 10);
  Species(e40, "BK", 40, "")->GEN_KLAS = "C";
  TEtaz* e41 = Storey(g1, "2", 41, 0.6, 245);
  e41->TV_P = 0.4;
  e41->TV_NAL = "2";
  Species(e41, "DB", 100, "3A");
  // A storey of age 0 with no species, whose afforestation covers its whole 0.4.
  TEtaz* clearing = Storey(g1, "0v", 0, 0.4, 245);
  Afforestation(clearing, "1", 0.4);
  Group(a, "2", 1.0, "3K9");  // a group without storeys
  auto* bzl = Child<TBezlesi>(a->GetBezlesiMN(), "1");
  bzl->BZL = 1;
  bzl->Plocha = 0.2;
  bzl->LLES_URAD = 2102;  // an ORP met only on unstocked land
  auto* jp = Child<TJinyPozemek>(a->GetJinyPozemekMN(), "1");
  jp->JP = 1;
  jp->Plocha = 0.1;
  jp->LLES_URAD = 2101;
  jp->KAT_PAR_KOD = 15;
  auto* ost = Child<TOstatni>(a->GetOstatniMN(), "1");
  ost->Plocha = 0.05;
  ost->LLES_URAD = 2101;

  TDilec* d2 = Compartment(odd, "2");
  TPorost* b = Stand(d2, "b");
  // Five categories in one text, with "10a" in second place, whereas stand a has "10a" alone.
  b->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("32a/10a/21c/31b/32e");
  b->LES_OBL = "25";
  TPorostniSkupina* gb = Group(b, "1", 3.0, "3K1");
  gb->LLES_URAD = 2101;
  gb->KAT_PAR_KOD = 13;
  gb->CIL_HS = 0;
  TEtaz* e10 = Storey(gb, "1", 10, 1.5, 248);
  // The trailing blank is deliberate input: as plain text "SM " differs from the "SM" used
  // elsewhere.
  Species(e10, "SM ", 50);
  Damage(Species(e10, "JD", 50), 26, 0);  // its only bark peeling has extent 0
  Afforestation(e10, "2", 0.001);  // not above 0.001: not counted
  TEtaz* e79 = Storey(gb, "2", 79, 1.0, 1521);
  // The class is in lower case here, while the other storeys use "A" and "C".
  Species(e79, "SM", 100)->GEN_KLAS = "b";
  Afforestation(e79, "7", 0.25);
  TEtaz* e181 = Storey(gb, "3", 181, 0.5, 1030);
  TDrevina* old = Species(e181, "BK", 100);
  old->DR_ZAS_CEL = 25;
  Damage(old, 26, 50);
  TPorost* c = Stand(d2, "c");
  c->PAS_OHR = "B";
  TPorostniSkupina* gc = Group(c, "1", 1.0, "5V");
  gc->CIL_HS = 100;
  TEtaz* e305 = Storey(gc, "1", 305, 1.0, 245);
  e305->PRO_P = 0.2;
  e305->PRO_NAL = "2";
  Species(e305, "DB", 100);
  return odd;
}

// Two simple stands whose group and storey areas are equal. The caller owns the tree.
TOddeleni* BuildDivision12() {
  auto* odd = new TOddeleni;
  odd->ODD = 12;
  odd->SetName("12");
  TEtaz* e11 = Storey(Group(Stand(Compartment(odd, "3"), "a"), "1", 1.5, "3K9"), "1", 11, 1.5, 245);
  // The first letter picks the share: SM gets 50, BK and JD 25 each, 100 together. The second
  // storey does the same with DB as the main species.
  for (const char* zkr : {"SM", "BK", "JD"}) Species(e11, zkr, zkr[0] == 'S' ? 50 : 25);
  e11->TV_P = 1.5;
  e11->TV_NAL = "1";
  TEtaz* e80 = Storey(Group(Stand(Compartment(odd, "4"), "a"), "1", 2.5, "3K9"), "1", 80, 2.5, 245);
  for (const char* zkr : {"DB", "SM", "JD"}) Species(e80, zkr, zkr[0] == 'D' ? 50 : 25);
  Afforestation(e80, "3", 0.5);
  return odd;
}

// Any number other than 7 and 12 yields a division with a number and a name but no compartments,
// which the caller owns as well.
TOddeleni* BuildDivision(int odd) {
  if (odd == 7) return BuildDivision7();
  if (odd == 12) return BuildDivision12();
  auto* empty = new TOddeleni;
  empty->ODD = odd;
  empty->SetName(std::to_string(odd));
  return empty;
}

// The application, the responder and the class registrations come first, then the division source
// is prepared, and the unit is opened last because it reads through that source.
StatisticsUnit::StatisticsUnit(std::vector<int> divisions, std::function<TOddeleni*(int)> build,
                               TDivisionSource source) {
  ui::test::EnsureApplication();
  rtl::SetUserInteraction(&messages);
  RegisterCodeListClasses();  // the code lists' services, as the program installs them
  RegisterStatisticsClasses();
  if (source == TDivisionSource::DataStore) {
    CreateDataTables98(fx.DataDir);
    TOvr98 module;
    module.FormCreate();
    TLHC header;
    module.TB_LHC.First();
    // The header is loaded before it is filled, so fields that FillUnitHeader does not set go back
    // as they were read.
    NactiLHC_DB98(&header, module);
    FillUnitHeader(header);
    UlozLHC_DB98(&header, module);
    for (int odd : divisions) {
      // The built tree is freed once it is written; the unit later gets its own trees from the
      // reader.
      std::unique_ptr<TOddeleni> division(build(odd));
      UlozOddeleni_DB98(division.get(), module, false);
    }
    // The tables are posted and closed before the unit opens them, so that the reader finds the
    // complete rows.
    module.PostAndCloseDataTables();
    SetParadox98DivisionIO(DataStoreParadox98IO());
  } else {
    // Each division gets its own base, ten apart: 7 is added with 10 and 12 with 20.
    int base = 10;
    for (int odd : divisions) {
      fx.AddDivisionChain(odd, base);
      base += 10;
    }
    TParadox98DivisionIO io;
    // The tree is chosen by the ODD of the current row, and the reader itself moves the table on;
    // without Next the same division would be handed out again. The lambda keeps a pointer to this
    // fixture, so it must not outlive it.
    io.NactiOddeleni = [this, build](TOvr98& ovr, bool, TStatusControl*) {
      ++reads;
      TOddeleni* division = build(ovr.TB_ODD.FieldByName("ODD").AsInteger());
      ovr.TB_ODD.Next();
      return division;
    };
    io.NactiLHC = [](TOvr98&, TLHC& lhc) { FillUnitHeader(lhc); };
    SetParadox98DivisionIO(io);
  }
  OpenUnit();
}

// The old unit is destroyed before the new one is made, so the two never exist over the same
// directory at once. The source kind is set before GetOvr98 is called.
void StatisticsUnit::OpenUnit() {
  unit.reset();
  unit = std::make_unique<TLesniCelek>();
  unit->DataSourceKind = 2;
  unit->GetOvr98();
  unit->ProgressEdit = &box;
}

// The unit goes first, while the division reader and the progress box it points to still exist.
// Then the reader holding a pointer to this object is replaced by an empty one, and the shared
// responder takes over from the member that is about to disappear.
StatisticsUnit::~StatisticsUnit() {
  unit.reset();
  SetParadox98DivisionIO({});
  rtl::SetUserInteraction(&rtl::test::Responder());
}

// The order matters: old sets are freed, new ones flagged, then the divisions loaded and the
// tables written. ComputeDivision skips a set whose flag is not yet set, so flags raised after the
// loading would come too late.
void ComputeEverything(TLesniCelek& unit) {
  FreeSummarySets(unit);
  for (int i = 0; i < kSummaryComputationCount; ++i) {
    const TSummarySlot slot = SummaryComputationRows()[i].Slot;
    TSouhrnnaMnozina* set = GetSummarySet(unit, slot);
    // A computation row may have no set in this unit; it is passed over.
    if (!set) continue;
    set->ProvadetVypocet = true;
    // These three sets have rows of their own to prepare, which has to happen before the divisions
    // arrive. The slot decides the type, so the casts rely on each slot holding its matching set.
    if (slot == TSummarySlot::PlochyVychZasah) static_cast<TPlochyVychZasahMN*>(set)->FillRows();
    if (slot == TSummarySlot::PlochyAPocetJPRL) static_cast<TPlochyAPocetJPRLMN*>(set)->FillRows();
    if (slot == TSummarySlot::PlochyTrofickychRad) static_cast<TPlochyTrofickychRadMN*>(set)->FillSeries();
  }
  LoadAllDivisions(unit);
  ComputeSummaryTables(unit);
}

}  // namespace stats::test

namespace stats::test {

// Compares names exactly, including case, and gives -1 when no field matches.
int TSummaryTableContents::FieldIndex(const std::string& field) const {
  for (size_t i = 0; i < Fields.size(); ++i)
    if (Fields[i].name == field) return static_cast<int>(i);
  return -1;
}

// A row past the end throws through at(). An unknown field gives -1, which turns into the largest
// size_t and so lies outside any record.
std::string TSummaryTableContents::Text(size_t row, const std::string& field) const {
  const db::Value& v = Rows.at(row).at(static_cast<size_t>(FieldIndex(field)));
  return v.IsNull() ? std::string() : v.AsText();
}

// Null reads as 0.0, so a test that must tell null from a stored zero has to look at the value in
// Rows itself.
double TSummaryTableContents::Number(size_t row, const std::string& field) const {
  const db::Value& v = Rows.at(row).at(static_cast<size_t>(FieldIndex(field)));
  return v.IsNull() ? 0.0 : v.AsFloat();
}

// Copies field definitions, key count and all records into memory in the file's record order, so
// row 0 is the first record. The table is opened read-only and is not changed.
TSummaryTableContents ReadSummaryTable(const std::string& path) {
  TSummaryTableContents out;
  auto file = db::TableFile::Open(path, db::OpenMode::ReadOnly);
  out.Fields = file->Fields();
  out.KeyFields = file->KeyFieldCount();
  for (int64_t i = 0; i < file->RecordCount(); ++i) out.Rows.push_back(file->Read(i));
  return out;
}

}  // namespace stats::test
