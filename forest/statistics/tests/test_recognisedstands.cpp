// The species rows of recognised seed stands and the parcels of a
// parcel-overlay table.
#include <gtest/gtest.h>

#include <memory>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "PlanTrees.h"
#include "rtl/Exception.h"
#include "rtl/TestSupport.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/ParcelyDlePorSkupinMN.h"
#include "statistics/StatisticsServices.h"
#include "statistics/UznanePorostyMN.h"
#include "StatisticsFixture.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"

using namespace stats::test;
using namespace stats::test::tree;

namespace {

// The species are read in the set's own order with repeats kept, so comparing the result checks
// row order and duplicates as well as content. The cast holds because the set has only
// TUznanePorosty rows.
std::vector<std::string> Species(TUznanePorostyMN& set) {
  std::vector<std::string> out;
  for (TElement* e : set.Prvky()) out.push_back(static_cast<TUznanePorosty*>(e)->Drevina);
  return out;
}

}  // namespace

// Two divisions are computed into one set that is not cleared between them, so the second call has
// to append its rows and carry the numbering on.
TEST(RecognisedStands, TakenRowsNumberedAcrossDivisions) {
  StatisticsUnit u({});
  std::unique_ptr<TOddeleni> first(RecognisedDivision(7)), second(RecognisedDivision(8));
  TUznanePorostyMN set;
  set.ProvadetVypocet = true;
  set.TiskAB = true;
  set.SetOddeleni(first.get());
  set.ComputeDivision(nullptr);
  EXPECT_EQ(Species(set), (std::vector<std::string>{"SM", "BK", "JD"}));
  // The switch affects only the computation that follows; the three rows already in the set stay.
  // JD comes out under both settings, so the two selections overlap.
  set.TiskAB = false;
  set.SetOddeleni(second.get());
  set.ComputeDivision(nullptr);
  EXPECT_EQ(Species(set), (std::vector<std::string>{"SM", "BK", "JD", "JD", "DB"}));
  // The number is the row's position in the whole set: the second division's first row gets 4, not
  // 1.
  for (int i = 0; i < set.GetCount(); ++i) {
    auto* row = static_cast<TUznanePorosty*>(set.Prvky()[static_cast<size_t>(i)]);
    EXPECT_EQ(row->poradoveCisloPorostu, i + 1);
    EXPECT_EQ(row->GetName(), "UznPor TUznanePorosty");
  }
  // Five rows give four codes, because JD stands at positions 3 and 4.
  EXPECT_EQ(set.GetZkrUznanychDrevin(), "SM,BK,JD,DB");
  EXPECT_EQ(set.GetPropValue("ZkrUznanychDrevin"), "SM,BK,JD,DB");

  auto* bk = static_cast<TUznanePorosty*>(set.Prvky()[1]);
  EXPECT_EQ(bk->Oddeleni, 7);
  EXPECT_EQ(bk->oblastProvenience, "26");
  EXPECT_EQ(bk->vyskovePasmo, "5");
  EXPECT_EQ(bk->StareOznaceniPorSkupiny, "1a2");
  EXPECT_DOUBLE_EQ(bk->PlochaSkupiny, 2.5);
  EXPECT_DOUBLE_EQ(bk->PlochaDreviny, 0.6);  // recomputed from the storey
  EXPECT_EQ(bk->PuvodPorostu, 3);
  EXPECT_EQ(bk->FenotypTrida, "B");
  // The fixture's code lists know no region of this element.
  EXPECT_EQ(bk->EvidCisloUznaneJednotky, "CZ-2-2B- BK....-..-5*++");
  EXPECT_EQ(bk->Kraj, 0);
  // The row's own site index with the storey's age, stocking and shares.
  EXPECT_EQ(bk->PopisBonVekZakmZast, "26 80 10 SM40, BK30, JD20, DB10");
  // This is the text above without the leading site index 26, age 80 and stocking 10.
  EXPECT_EQ(bk->PopisZast, "SM40, BK30, JD20, DB10");
  // Class and site index differ from row to row: JD has C and 24 where BK has B and 26.
  auto* jd = static_cast<TUznanePorosty*>(set.Prvky()[2]);
  EXPECT_EQ(jd->EvidCisloUznaneJednotky.substr(0, 8), "CZ-2-1C-");
  EXPECT_EQ(jd->PopisBonVekZakmZast.substr(0, 3), "24 ");
}

// The same division is computed twice into one set with its group changed in between. Each run
// adds two rows, so index 0 is the first run's first row and index 2 the second's.
TEST(RecognisedStands, ZoneFallsBackToTheForestType) {
  StatisticsUnit u({});
  std::unique_ptr<TOddeleni> d(RecognisedDivision(7));
  // This is the first group of the first stand in the first compartment. The pointer is borrowed
  // from the division and is valid only while d lives.
  auto* psk = static_cast<TPorostniSkupina*>(
      static_cast<TPorost*>(static_cast<TDilec*>(d->GetDilecMN()->Prvky()[0])->GetPorostMN()->Prvky()[0])
          ->GetPorostniSkupinaMN()
          ->Prvky()[0]);
  TUznanePorostyMN set;
  set.ProvadetVypocet = true;
  set.SetOddeleni(d.get());
  // With LVS at 0 the zone is taken from the start of LT, so "3K9" gives "3". When LT is empty
  // too, the zone is an empty text, not "0".
  psk->LVS = 0;
  psk->LT = "3K9";
  set.ComputeDivision(nullptr);
  psk->LT = "";
  set.ComputeDivision(nullptr);
  ASSERT_EQ(set.GetCount(), 4);
  EXPECT_EQ(static_cast<TUznanePorosty*>(set.Prvky()[0])->vyskovePasmo, "3");
  EXPECT_EQ(static_cast<TUznanePorosty*>(set.Prvky()[2])->vyskovePasmo, "");
  // Without the run flag nothing is added.
  set.ProvadetVypocet = false;
  set.ComputeDivision(nullptr);
  EXPECT_EQ(set.GetCount(), 4);
}

TEST(RecognisedStands, RegistrationNumberAndFellingProposal) {
  // The first argument chooses the digit before the class: 2 gives 1, 0 gives 2. A two-letter
  // species is filled with dots to six characters, and an empty zone leaves nothing between the
  // last dash and the region code.
  EXPECT_EQ(EvidCisloUznaneJednotky(2, "A", "BK", "5", "CZ071"), "CZ-2-1A- BK....-..-5CZ071");
  EXPECT_EQ(EvidCisloUznaneJednotky(0, "C", "SM", "", "CZ010"), "CZ-2-2C- SM....-..-CZ010");
  // The result is the larger of drTo and procHs percent of the stock. 30 % of 250 is 75, which
  // beats 60 but yields to 80. Halves round to the even number, so 2.5 becomes 2 and 7.5 becomes
  // 8.
  struct Case {
    int procHs, stock, drTo, expected;
  } cases[] = {{30, 250, 60, 75}, {30, 250, 80, 80}, {5, 50, 0, 2} /* 2.5 to even */, {15, 50, 0, 8} /* 7.5 */,
               {0, 0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(NavrhOmezMytTez(c.procHs, c.stock, c.drTo), c.expected) << c.procHs << " " << c.stock << " " << c.drTo;
}

TEST(RecognisedStands, SpeciesListAndTheReset) {
  StatisticsUnit u({});
  auto* set = static_cast<TUznanePorostyMN*>(GetUznanePorosty(*u.unit));
  ASSERT_NE(set, nullptr);
  // The list's species as the workbooks' name ZkrUznDr gives them: each
  // once, in the order they first come, joined by commas.
  InstallStatisticsServices();
  // The value is asked for anew in each case, after the rows have been replaced, so it has to
  // follow the set's present content.
  auto species = [&] { return CreatePrezCele(u.unit->GetLHC(), set)->GetPropValue("ZkrUznDr"); };
  // BO and BOR stay two species although one is the beginning of the other. The last case leaves
  // three rows in the set, which the count after the reset relies on.
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{}, ""}, {{"SM", "BO", "SM"}, "SM,BO"}, {{"BO", "BOR", "BO", "DB"}, "BO,BOR,DB"}, {{"SM", "BK", "SM"}, "SM,BK"}};
  for (const auto& [rows, expected] : cases) {
    // Without this the species of the previous case would still lead the list.
    set->FreeAll();
    for (const char* zkr : rows) {
      auto* row = new TUznanePorosty;
      row->Drevina = zkr;
      set->SetNextElement(row);
    }
    EXPECT_EQ(set->GetZkrUznanychDrevin(), expected);
    EXPECT_EQ(species(), expected);
  }
  // The reset of the computation keeps the set and its rows.
  FreeSummarySets(*u.unit);
  // Comparing the pointers shows that the very same set survives, not a new one filled again. Its
  // three rows are the last case's SM, BK, SM.
  EXPECT_EQ(ExistingSummarySet(*u.unit, TSummarySlot::UznanePorosty), set);
  EXPECT_EQ(set->GetCount(), 3);
}

// ---------------------------------------------------------------- parcels

namespace {

// One record of the overlay table, in the order of its fixed columns. The land kind is missing
// here because its columns differ from table to table.
struct TParcelRecord {
  int odd;
  const char* dil;
  const char* por;
  const char* skupina;
  double plocha;
  int ku;
  const char* parcis;
  const char* parpod;
  int parcast;
};

// An overlay table with the given columns for the land kind. The users'
// tables are dBase files; a Paradox table can hold a column name longer
// than dBase's ten characters (DRU_POZ_KOD).
void WriteOverlay(const std::string& path, db::TTableType type, const std::vector<TParcelRecord>& records,
                  const std::vector<const char*>& kindColumns) {
  db::TTable t;
  t.SetTableName(path);
  t.TableType = type;
  t.FieldDefs.Add("ODDELENI", db::ftInteger);
  t.FieldDefs.Add("DILEC", db::ftString, 2);
  t.FieldDefs.Add("POROST", db::ftString, 2);
  t.FieldDefs.Add("SKUPINA", db::ftString, 6);
  t.FieldDefs.Add("PLOCHA", db::ftFloat);
  t.FieldDefs.Add("KU_KOD", db::ftInteger);
  t.FieldDefs.Add("PARCIS", db::ftString, 6);
  t.FieldDefs.Add("PARPOD", db::ftString, 4);
  t.FieldDefs.Add("PARCAST", db::ftInteger);
  // Twelve characters are enough for the longest value stored here, the eleven of DRU_POZ_KOD.
  for (const char* kind : kindColumns) t.FieldDefs.Add(kind, db::ftString, 12);
  // The table is created from the definitions collected so far, so every column must be added
  // before this call.
  t.CreateTable();
  t.Open();
  for (const TParcelRecord& r : records) {
    t.Append();
    t.FieldByName("ODDELENI").SetAsInteger(r.odd);
    t.FieldByName("DILEC").SetAsString(r.dil);
    t.FieldByName("POROST").SetAsString(r.por);
    t.FieldByName("SKUPINA").SetAsString(r.skupina);
    t.FieldByName("PLOCHA").SetAsFloat(r.plocha);
    t.FieldByName("KU_KOD").SetAsInteger(r.ku);
    t.FieldByName("PARCIS").SetAsString(r.parcis);
    t.FieldByName("PARPOD").SetAsString(r.parpod);
    t.FieldByName("PARCAST").SetAsInteger(r.parcast);
    // Each land-kind column holds its own name as its value, so a loaded row tells which column it
    // was read from.
    for (const char* kind : kindColumns) t.FieldByName(kind).SetAsString(kind);
    t.Post();
  }
  t.Close();
}

// The rows still belong to the set, so the returned pointers must not be used after it is gone.
std::vector<TParcelyDlePorSkupin*> Rows(TLesniMnozina& set) { return ElementsOf<TParcelyDlePorSkupin>(&set); }

}  // namespace

TEST(ParcelsByStandGroup, LoadSortMergeAndDrop) {
  rtl::test::TempDir dir;
  const std::string path = dir.File("P0333.db");
  WriteOverlay(path, db::ttParadox,
               {{7, "1", "a", "123/2", 0.25, 600001, "15", "2", 1},
                {0, "1", "a", "1", 9.0, 600001, "15", "2", 1},  // division 0: no row
                {7, "1", "a", "12", 0.5, 600001, "15", "2", 1},
                {7, "1", "b", "1a05", 0.0015, 600001, "16", "", 0},
                {7, "1", "a", "1", 0.001, 600001, "15", "2", 2}},
               {"DRUH_POZ", "DRU_POZ_KOD"});
  db::TTable table;
  table.SetTableName(path);
  table.TableType = db::ttParadox;
  TParcelyDlePorSkupinMN set;
  // The table is handed over unopened, so loading opens it itself.
  set.LoadFromTable(table, nullptr);
  ASSERT_EQ(set.GetCount(), 4);
  std::vector<TParcelyDlePorSkupin*> rows = Rows(set);
  EXPECT_EQ(rows[0]->GetName(), "ParcPSK TParcelyDlePorSkupin");
  // No KULTURA: the land kind of the last column the table has.
  EXPECT_EQ(rows[0]->NDRUH_POZ, "DRU_POZ_KOD");
  EXPECT_EQ(rows[0]->NPorSkup, "123/2");
  // The key is the division padded with dashes to four places, then compartment, stand, cadastral
  // code, parcel 15, subdivision 2 and part 1. The group "123/2" is not in it.
  EXPECT_EQ(rows[0]->GetOddDilPorPsKuParcMinus(), "---71a600001152" "1");
  EXPECT_EQ(rows[0]->NKATPAR_KOD, 0);
  // The result is three digits or three blanks. Only digits before a slash count and letters are
  // skipped: "1a05" gives 105, while "99/100" has just two digits before the slash and gives
  // blanks.
  struct Case {
    const char* skupina;
    const char* expected;
  } numbers[] = {{"123/2", "123"}, {"12", "   "}, {"1a05", "105"}, {"", "   "}, {"100", "100"}, {"99/100", "   "}};
  for (const Case& c : numbers) {
    TParcelyDlePorSkupin row;
    row.NPorSkup = c.skupina;
    EXPECT_EQ(row.GetPropValue("TrojmCisloZNPorSkup"), c.expected) << c.skupina;
  }

  // Sorting by the key brings the rows of one parcel together before the merge, its parts 1 and 2
  // side by side.
  set.SortByProperty("OddDilPorPsKuParcMinus", true);
  std::unique_ptr<TParcelyDlePorSkupinMN> merged = set.MergeByParcel();
  EXPECT_EQ(set.GetCount(), 4);  // the source stays
  std::vector<TParcelyDlePorSkupin*> out = Rows(*merged);
  // Parts 1 and 2 of parcel 15/2 in stand 1a merge; 16 of stand 1b (0.0015) is dropped.
  ASSERT_EQ(out.size(), 1u);
  // 0.25 + 0.5 + 0.001, from three different groups. The 0.001 is included, so small areas are
  // judged by the merged sum and not row by row.
  EXPECT_NEAR(out[0]->NPlocha, 0.751, 1e-12);
  EXPECT_EQ(out[0]->NPARCIS, "15");
  EXPECT_EQ(out[0]->NDRUH_POZ, "DRU_POZ_KOD");
  EXPECT_EQ(out[0]->NPorSkup, "");  // not copied for the merge
  EXPECT_EQ(out[0]->NPARCAST, 0);

  // A dBase table with DRUH_POZ and KULTURA: KULTURA wins.
  WriteOverlay(dir.File("P0333.DBF"), db::ttDBase, {{12, "2", "b", "5", 1.0, 600002, "1", "", 0}},
               {"KULTURA", "DRUH_POZ"});
  db::TTable dbf;
  dbf.SetTableName(dir.File("P0333.DBF"));
  dbf.TableType = db::ttDBase;
  TParcelyDlePorSkupinMN fromDbf;
  fromDbf.LoadFromTable(dbf, nullptr);
  ASSERT_EQ(fromDbf.GetCount(), 1);
  // KULTURA is the first of the two columns here, so its precedence does not come from the column
  // order.
  EXPECT_EQ(Rows(fromDbf)[0]->NDRUH_POZ, "KULTURA");
  EXPECT_EQ(Rows(fromDbf)[0]->NOdd, 12);
  EXPECT_EQ(Rows(fromDbf)[0]->NKU_KOD, 600002);

  // An empty source gives an empty set, not a null pointer.
  TParcelyDlePorSkupinMN empty;
  EXPECT_EQ(empty.MergeByParcel()->GetCount(), 0);
}

// A table without the division column loads quietly to nothing, whereas a division that is not a
// number raises an exception.
TEST(ParcelsByStandGroup, MissingDivisionColumnAndConversionError) {
  rtl::test::TempDir dir;
  {
    db::TTable t;
    t.SetTableName(dir.File("bezodd.dbf"));
    t.TableType = db::ttDBase;
    t.FieldDefs.Add("DILEC", db::ftString, 2);
    t.CreateTable();
    t.Open();
    t.Append();
    t.FieldByName("DILEC").SetAsString("1");
    t.Post();
    t.Close();
    TParcelyDlePorSkupinMN set;
    set.LoadFromTable(t, nullptr);
    EXPECT_EQ(set.GetCount(), 0);
  }
  db::TTable t;
  t.SetTableName(dir.File("text.dbf"));
  t.TableType = db::ttDBase;
  // The division is a text column here so that a value such as "x7" can be stored at all.
  t.FieldDefs.Add("ODDELENI", db::ftString, 4);
  t.FieldDefs.Add("KULTURA", db::ftString, 4);
  t.CreateTable();
  t.Open();
  // The good record comes first, so that one row is already loaded when the second fails.
  for (const char* odd : {"7", "x7"}) {
    t.Append();
    t.FieldByName("ODDELENI").SetAsString(odd);
    t.FieldByName("KULTURA").SetAsString("10");
    t.Post();
  }
  TParcelyDlePorSkupinMN set;
  EXPECT_THROW(set.LoadFromTable(t, nullptr), EConvertError);
  // Loading is not rolled back: a caller that catches the exception finds the rows read before the
  // bad record still in the set.
  ASSERT_EQ(set.GetCount(), 1);
  EXPECT_EQ(Rows(set)[0]->NOdd, 7);
  EXPECT_EQ(Rows(set)[0]->NDRUH_POZ, "10");
}
