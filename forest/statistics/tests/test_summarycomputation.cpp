// The computation frame on the forest unit: the getters and the reset, the
// division loop, the accumulation and write lines, the folder, the loading
// kinds and the refusal of a computation started while one runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyVychZasahMN.h"
#include "statistics/PlochyZAl_DRUHMN.h"
#include "statistics/VybLHPPazdurMN.h"
#include "StatisticsFixture.h"
#include "store/Ovr98.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

using namespace stats::test;

namespace {

// Reads in binary, so the bytes come back without line-end conversion. A file that cannot be
// opened gives an empty string, and the comparison in the calling test then fails.
std::string FileBytes(const std::string& path) {
  std::ifstream in(rtl::LocalPath(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A 1997 module over the fixture's division table, its reader handing out
// the built trees (the table does not move).
class TOvr97Double : public TOvr97Module {
 public:
  // Only names the table and does not open it. NactiOddeleni reads whichever record the table
  // stands on, so the caller has to open and position it first.
  explicit TOvr97Double(const std::string& dataDir) : dataDir_(dataDir) {
    table_.SetTableName(dataDir + "/ODDELENI.DB");
  }
  db::TTable& OddeleniTable() override { return table_; }
  std::string StandDataParam() override { return "PATH=" + dataDir_; }
  std::string ManagementSetParam() override { return "PATH=" + dataDir_; }
  TOddeleni* NactiOddeleni(TStatusControl* progress) override {
    ShowStatusText("Načítám oddělení " + table_.FieldByName("ODD").AsString(), progress);
    return BuildDivision(table_.FieldByName("ODD").AsInteger());
  }
  TOddeleni* LoadDivision(int32_t) override { return nullptr; }
  void NactiLHC(TLHC& lhc) override { FillUnitHeader(lhc); }
  void NastavTabulkyCiselniku(tciselnik&) override {}

 private:
  std::string dataDir_;
  db::TTable table_;
};

}  // namespace

// The Write numbers must be a permutation of 1 to kSummaryComputationCount: each lies in that
// range and none comes twice, so none is left out. The range is asserted before the number is used
// as an index, and the array has one place more because the numbers start at 1.
TEST(SummaryComputation, TheTableOfTheComputation) {
  const TSummaryComputationRow* rows = SummaryComputationRows();
  bool writes[kSummaryComputationCount + 1] = {};
  int layout97 = 0;
  for (int i = 0; i < kSummaryComputationCount; ++i) {
    ASSERT_GE(rows[i].Write, 1);
    ASSERT_LE(rows[i].Write, kSummaryComputationCount);
    EXPECT_FALSE(writes[rows[i].Write]) << rows[i].Write;
    writes[rows[i].Write] = true;
    // FreeSummarySets leaves the recognised-stand set alone, so no row of the computation may
    // point to its slot.
    EXPECT_NE(rows[i].Slot, TSummarySlot::UznanePorosty);
    layout97 += rows[i].Layout97;
  }
  EXPECT_EQ(layout97, 30);
  EXPECT_STREQ(SummarySlotClassName(rows[32].Slot), "TProbirkyVEtazichMN");
  // EXPECT_STREQ holds a null pointer different from an empty string, so this pins that the row
  // has no ending at all.
  EXPECT_STREQ(rows[16].LineEnding, nullptr);
  EXPECT_STREQ(rows[45].WriteLine1, "Ukládám PorPoKtg.db ");
}

TEST(SummaryComputation, GettersAndReset) {
  StatisticsUnit u;
  TLesniCelek& unit = *u.unit;
  TVybLHPPazdurMN* listing = GetVybLHPPazdur(unit);
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(GetVybLHPPazdur(unit), listing);
  EXPECT_FALSE(listing->ProvadetVypocet);
  EXPECT_GE(unit.IndexOf(listing), 0);  // a child of the unit
  // These five rows exist before a division is read. They are the same number that a unit without
  // divisions writes to plZAl_DR.db.
  EXPECT_EQ(GetPlochyZAl_DRUH(unit)->GetPocetPrvku(), 5);
  EXPECT_EQ(GetOddeleniPoOrgUrovnich(unit)->ClassName(), "TOddeleniPoOrgUrovnichMN");

  TSouhrnnaMnozina* recognised = GetUznanePorosty(unit);
  ASSERT_NE(recognised, nullptr);
  // One row put in by hand, so that the end of the test can tell a kept set from one that was
  // emptied or made anew.
  recognised->SetNovyPrvek("1");
  ComputeEverything(unit);
  TSouhrnnaMnozina* tending = GetPlochyVychZasah(unit);
  auto* total = static_cast<TPlochyVychZasah*>(tending->FindRow("CELKEM"));
  ASSERT_NE(total, nullptr);
  // Kept as a number, because the sets are renewed by the next computation and neither the row nor
  // the set may be used after it. Both are fetched again below.
  const double first = total->nPlocha;

  // A second computation starts from empty sets.
  ComputeEverything(unit);
  EXPECT_NE(GetPlochyVychZasah(unit), nullptr);
  // If the first run's rows were still there, the second run would add the same areas to them and
  // the total would be doubled.
  EXPECT_DOUBLE_EQ(static_cast<TPlochyVychZasah*>(GetPlochyVychZasah(unit)->FindRow("CELKEM"))->nPlocha, first);
  EXPECT_EQ(ReadSummaryTable(u.Table("PlVychZas.db")).Rows.size(), 4u);

  FreeSummarySets(unit);
  // ExistingSummarySet looks without creating. The getter would make a new set here and hide that
  // the old one is gone.
  EXPECT_EQ(ExistingSummarySet(unit, TSummarySlot::PlochyVychZasah), nullptr);
  TPlochyVychZasahMN* fresh = GetPlochyVychZasah(unit);
  EXPECT_EQ(fresh->GetPocetPrvku(), 0);
  EXPECT_FALSE(fresh->ProvadetVypocet);
  // The recognised-stand set keeps its rows.
  EXPECT_EQ(GetUznanePorosty(unit), recognised);
  EXPECT_EQ(recognised->GetPocetPrvku(), 1);
  // Freeing a set empties its reference; freeing the unit frees the sets.
  unit.FreeElement(fresh);
  EXPECT_EQ(ExistingSummarySet(unit, TSummarySlot::PlochyVychZasah), nullptr);
}

TEST(SummaryComputation, ProgressLinesAndWriteOrder) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  const TRecordingBox& box = u.box;
  for (const char* line :
       {"Zpracovávám oddělení 7 do tabulky ttt6.db", "Zpracovávám oddělení 12 do tabulky VybLHPPazdur.db",
        "Vytvářím TbOddeleniPoOrgUrovnich ", "Tvořím VychZas.db ", "Indexuju VychZas.db ",
        "Otvírám VychZas.db ", "Vkládám VychZasah PROREZAVKA", "Pred close VychZas.db ", "Za close VychZas.db ",
        "Ukládám 5555.db ", "Ruším TbPlochyVychZasah ", "Tvořím Zal_DR.db ", "Indexuju Zal_DR.db ",
        "Vkládám ZAl_DRUH 7", "Tvořím PocJPRL.db ", "Tvořím VybLHPPazdur.db "})
    EXPECT_TRUE(box.Has(line)) << line;
  EXPECT_FALSE(box.Has("Indexuju PocJPRL.db "));
  EXPECT_FALSE(box.Has("Indexuju VybLHPPazdur.db "));
  ASSERT_FALSE(box.Lines.empty());
  EXPECT_EQ(box.Lines.back(), "Výsledky uloženy ");
  // The storeys' lines of the sets that take the progress box.
  int storeyLines = 0;
  // The comparison adds 1 for a line that holds the text and 0 for the others.
  for (const std::string& line : box.Lines) storeyLines += line.find(" Etáž: 0v") != std::string::npos;
  EXPECT_EQ(storeyLines, 5);  // the tending, age-class, rotation, afforestation and storey target-set sets
  // Write order: VybLHPPazdur (28), tending (33), counts (34), afforestation (37).
  const int listing = box.IndexOf("Ukládám VybLHPPazdur.db ");
  const int tending = box.IndexOf("Ukládám 5555.db ");
  const int counts = box.IndexOf("Ukládám 4444.db ");
  const int afforestation = box.IndexOf("Ukládám 2222.db ");
  EXPECT_LT(box.IndexOf("Vytvářím TbOddeleniPoOrgUrovnich "), listing);
  EXPECT_LT(listing, tending);
  EXPECT_LT(tending, counts);
  EXPECT_LT(counts, afforestation);
  EXPECT_EQ(box.IndexOf("Tvořím VychZas.db "), tending + 1);
  EXPECT_EQ(box.IndexOf("Ruším TbPlochyVychZasah "), box.IndexOf("Za close VychZas.db ") + 1);
  // Each division is read once, and none is left in memory.
  EXPECT_EQ(u.reads, 2);
  EXPECT_EQ(u.unit->GetLHC()->GetOddeleni(), nullptr);
  EXPECT_EQ(u.unit->GetLHC()->GetOddeleniMN()->GetPocetPrvku(), 0);
  EXPECT_EQ(u.unit->GetLHC()->LHC_KOD, 201001);
}

TEST(SummaryComputation, FlagsOffTouchNoFile) {
  StatisticsUnit u;
  ASSERT_TRUE(rtl::ForceDirectories(rtl::LocalPath(u.Vypocty())));
  {
    std::ofstream old(rtl::LocalPath(u.Table("PlVychZas.db")), std::ios::binary);
    // Text that is no Paradox table, so that creating the table anew would show as changed bytes.
    old << "not a table";
  }
  // The steps are run one by one because ComputeEverything switches the run flags on. The freeing
  // has to come first: a set made after it starts with its flag off, and a flag set earlier would
  // be lost with its set.
  FreeSummarySets(*u.unit);
  GetPlochyZAl_DRUH(*u.unit)->ProvadetVypocet = true;
  LoadAllDivisions(*u.unit);
  ComputeSummaryTables(*u.unit);
  EXPECT_EQ(FileBytes(u.Table("PlVychZas.db")), "not a table");
  EXPECT_FALSE(rtl::FileExists(rtl::LocalPath(u.Table("PocJPRL.db"))));
  EXPECT_EQ(ReadSummaryTable(u.Table("plZAl_DR.db")).Rows.size(), 6u);
  // Every set still received each division and shows its write lines.
  EXPECT_TRUE(u.box.Has("Zpracovávám oddělení 12 do tabulky ttt6.db"));
  EXPECT_TRUE(u.box.Has("Ukládám 5555.db "));
  EXPECT_FALSE(u.box.Has("Tvořím VychZas.db "));
}

TEST(SummaryComputation, UnitWithoutDivisionsWritesTheFixedRows) {
  StatisticsUnit u(std::vector<int>{});
  ComputeEverything(*u.unit);
  EXPECT_EQ(ReadSummaryTable(u.Table("plZAl_DR.db")).Rows.size(), 5u);
  EXPECT_EQ(ReadSummaryTable(u.Table("PlVychZas.db")).Rows.size(), 4u);
  TSummaryTableContents listing = ReadSummaryTable(u.Table("VybLHPPazdur.db"));
  // No rows, yet all 33 fields: the table is created even when there is nothing to list.
  EXPECT_EQ(listing.Rows.size(), 0u);
  EXPECT_EQ(listing.Fields.size(), 33u);
  EXPECT_EQ(ReadSummaryTable(u.Table("LT_LT.db")).Rows.size(), 0u);  // no forest type has area
  EXPECT_EQ(ReadSummaryTable(u.Table("TROF.db")).Rows.size(), 8u);
  EXPECT_EQ(ReadSummaryTable(u.Table("CilHSzLT.db")).Rows.size(), 28u);
  EXPECT_EQ(ReadSummaryTable(u.Table("plVek.db")).Rows.size(), 17u);
  EXPECT_FALSE(u.box.Has("Zpracovávám oddělení 7 do tabulky ttt6.db"));
}

TEST(SummaryComputation, Layout1997GivesEverySetItsTable) {
  StatisticsUnit u;
  // The factory holds a reference to this test's fixture, so it must be taken back before the
  // fixture goes.
  SetOvr97Factory([&u] { return std::make_unique<TOvr97Double>(u.fx.DataDir); });
  auto unit = std::make_unique<TLesniCelek>();
  // The source kind has to be set before GetOvr, which makes the module and sets JakBylNacten.
  unit->DataSourceKind = 1;
  unit->ProgressEdit = &u.box;
  unit->GetOvr();
  ASSERT_EQ(unit->JakBylNacten, "Silvarex97-Paradox");
  ComputeEverything(*unit);
  EXPECT_TRUE(u.box.Has("Načítám oddělení 12"));
  // VybLHPPazdur.db had no table in the 1997 layout before; now it has.
  EXPECT_EQ(ReadSummaryTable(u.Table("VybLHPPazdur.db")).Rows.size(), 9u);
  EXPECT_EQ(ReadSummaryTable(u.Table("PlVychZas.db")).Rows.size(), 4u);
  EXPECT_EQ(unit->GetLHC()->GetOddeleni(), nullptr);
  // The unit goes first, while the progress box it points to and the factory are still in place.
  unit.reset();
  SetOvr97Factory(nullptr);
}

TEST(SummaryComputation, OtherLoadingKindsAreRefusedWithAMessage) {
  StatisticsUnit u;
  u.unit->JakBylNacten = "LHP160";
  ComputeEverything(*u.unit);
  ASSERT_EQ(u.messages.Shown.size(), 1u);
  EXPECT_EQ(u.messages.Shown[0], "Souhrny lze spočítat jen z dat Silvarex98-Paradox a Silvarex97-Paradox.");
  // The refusal comes before any work: no division is read and the output folder is not created.
  EXPECT_EQ(u.reads, 0);
  EXPECT_FALSE(rtl::DirectoryExists(rtl::LocalPath(u.Vypocty())));
}

TEST(SummaryComputation, TheProgramsModuleMakesTheUnitA1998Unit) {
  StatisticsUnit u({12});
  u.unit.reset();  // one 1998 module at a time
  auto unit = std::make_unique<TLesniCelek>();
  unit->JakBylNacten = "LHP160";
  auto module = std::make_unique<TOvr98>();
  module->FormCreate();
  unit->SetOvr98(std::move(module));
  // Handing over the module replaces the kind "LHP160", which ComputeEverything would have refused
  // as in the test above.
  EXPECT_EQ(unit->JakBylNacten, "Silvarex98-Paradox");
  unit->ProgressEdit = &u.box;
  ComputeEverything(*unit);
  EXPECT_TRUE(rtl::DirectoryExists(rtl::LocalPath(u.Vypocty())));
  EXPECT_EQ(ReadSummaryTable(u.Table("VybLHPPazdur.db")).Rows.size(), 2u);
}

TEST(SummaryComputation, AComputationStartedWhileOneRunsIsRefused) {
  StatisticsUnit u;
  TLesniCelek& unit = *u.unit;
  int nested = 0;
  // The box calls this from inside the running computation. The two lines picked fall in its two
  // phases, the first while divisions are accumulated and the second while tables are written, so
  // nested ends at 2.
  u.box.OnLine = [&](const std::string& line) {
    if (line != "Zpracovávám oddělení 7 do tabulky ttt6.db" && line != "Tvořím VychZas.db ") return;
    ++nested;
    EXPECT_TRUE(SummaryComputationRunning(unit));
    TSouhrnnaMnozina* tending = ExistingSummarySet(unit, TSummarySlot::PlochyVychZasah);
    // A fatal assertion here leaves only the callback, and the computation goes on.
    ASSERT_NE(tending, nullptr);
    EXPECT_TRUE(tending->ProvadetVypocet);
    const size_t lines = u.box.Lines.size();
    FreeSummarySets(unit);
    LoadAllDivisions(unit);
    AccumulateDivision(unit);
    ComputeSummaryTables(unit);
    // Had one of the four calls done its work, it would have shown lines. The set is also still
    // the same object, so FreeSummarySets did not free it under the running computation.
    EXPECT_EQ(u.box.Lines.size(), lines);
    EXPECT_EQ(ExistingSummarySet(unit, TSummarySlot::PlochyVychZasah), tending);
  };
  ComputeEverything(unit);
  EXPECT_EQ(nested, 2);
  EXPECT_FALSE(SummaryComputationRunning(unit));
  // Two divisions and two reads: the nested LoadAllDivisions calls read nothing.
  EXPECT_EQ(u.reads, 2);
  EXPECT_EQ(ReadSummaryTable(u.Table("PlVychZas.db")).Rows.size(), 4u);
}
