/*
 * Tests how a storey gets its management set from three linked tables, when its MZD is compulsory
 * and which value it takes, how rows are found by code, and how storey designations are counted in
 * a stand. The fixture builds one branch of the plan tree, from TLHC down to a single TEtaz, and
 * registers one in-memory double as all three tables. A test fills the double's rows and sets,
 * adds categories, statuses and species to the tree, then calls the static functions of
 * TLesniPrvek or the storey's own properties. Messages go through a shared responder, so an
 * expected message is announced before the call that shows it. Model switches, the unit view
 * factory and the conversion hooks are global, so the fixture puts them back around a test.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CodeListDouble.h"
#include "PlanTestSupport.h"
#include "forest/CodeListsUnchanged.h"
#include "forest/ManagementSetTables.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/StandStoreyCounts.h"
#include "forest/StoreyServices.h"
#include "rtl/TestSupport.h"

namespace {

// The three management-set tables of a code-list container: forest types by
// column, species-and-category rows, and management-set rows by number.
class TRavlinTablesDouble : public TElement, public TLesTypPhsTable, public TDrKtgPhsTable, public THospSoubPhsTable {
 public:
  // Tries the whole forest type first and then its first two characters, so "3K1" finds column 0
  // through "3K", while "9Z1" finds neither and gives -1.
  int32_t FindLesTypColumn(const std::string& lt) override {
    auto it = columns.find(lt);
    if (it == columns.end()) it = columns.find(lt.substr(0, 2));
    return it == columns.end() ? -1 : it->second;
  }
  bool GetKTGaZvlStDohromady() override { return together; }
  int32_t RowCount() override { return static_cast<int32_t>(rows.size()); }
  // The index is not checked, and the reference points into the vector, so it must not be kept
  // across a change of the rows.
  const TDrKtgPhsFields& Row(int32_t index) override { return rows[static_cast<size_t>(index)]; }
  // Translates a row number into a position in sets, or -1. The loop runs to the end, so of two
  // sets with the same number the later one counts.
  int32_t IndexOfCisRad1(int32_t number) override {
    int32_t found = -1;
    for (size_t i = 0; i < sets.size(); ++i)
      if (sets[i].first == number) found = static_cast<int32_t>(i);
    return found;
  }
  // Walks left from the wanted column to the first filled cell. With "11", "12" and an empty third
  // cell, column 2 gives "12". Column 0 is the last resort and is returned even when it is empty.
  std::string LastNonEmptyText(int32_t index, int32_t column) override {
    const auto& cells = sets[static_cast<size_t>(index)].second;
    for (int32_t c = column; c > 0; --c)
      if (!cells[static_cast<size_t>(c)].empty()) return cells[static_cast<size_t>(c)];
    return cells[0];
  }
  std::map<std::string, int32_t> columns{{"3K", 0}};
  // Selects how a row is matched: true reads categories and statuses from the single text
  // Ktg_ZvlSt, false reads them from the separate columns KtgPhs and ZvlStPHS.
  bool together = true;
  std::vector<TDrKtgPhsFields> rows;
  // Pairs a row number with its 36 cells. The number is what ties a set to a row of the species
  // table, so the order of the two vectors need not agree.
  std::vector<std::pair<int32_t, std::array<std::string, 36>>> sets;

  // A row number whose column 0 holds the management set.
  void Set(int32_t number, const std::string& hs) {
    std::array<std::string, 36> cells{};
    cells[0] = hs;
    sets.emplace_back(number, cells);
  }
  // A row of categories and statuses for a species (main) and supporting species.
  TDrKtgPhsFields& Row(int32_t number, const std::string& ktgZvlSt, const std::string& species,
                       const std::string& supporting = "") {
    TDrKtgPhsFields row;
    row.CisRadku = number;
    row.Ktg_ZvlSt = ktgZvlSt;
    row.ZkrDrev = species;
    row.DrevPodpur = supporting;
    rows.push_back(row);
    // The reference stays valid only until the next row is added, so a caller sets further fields
    // at once or goes through rows again.
    return rows.back();
  }
};

// The named-property view of a unit: the age of the unit's current storey.
class TUnitViewDouble : public TOwnerEntity {
  SX_CLASS(TUnitViewDouble)
 public:
  TLHC* unit = nullptr;
  // Looks up the current storey on every read instead of storing an age, so a view that outlives a
  // change of VEK still answers with the new value. A unit without a current storey has age 0.
  int32_t GetVEK() {
    TEtaz* storey = unit->AktualniEtazKdyzJe();
    return storey ? storey->VEK : 0;
  }
};

// Publishes VEK by name, which is how a condition text such as "VEK > 50" can reach the getter.
const TClassInfo& TUnitViewDouble::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TUnitViewDouble>("TUnitViewDouble", &TOwnerEntity::StaticClass(), "Tests")
          .read("VEK", &TUnitViewDouble::GetVEK);
  return info;
}

struct StoreyRulesLevel : ::testing::Test {
  std::unique_ptr<TLHC> lhc{new TLHC};
  // The raw pointers below lead into the tree under lhc and are set in SetUp; they mark the one
  // stand, group and storey that the tests extend.
  TPorost* por = nullptr;
  TPorostniSkupina* grp = nullptr;
  TEtaz* e = nullptr;
  TCodeListDouble lists;
  TRavlinTablesDouble ravlin;

  void SetUp() override {
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
    auto* odd = Add<TOddeleni>(lhc->GetOddeleniMN(), "12");
    odd->ODD = 12;
    auto* dil = Add<TDilec>(odd->GetDilecMN(), "1");
    dil->DIL = "1";
    por = Add<TPorost>(dil->GetPorostMN(), "a");
    por->POR = "a";
    grp = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1");
    grp->SetPSK("1");
    grp->LT = "3K1";
    e = Add<TEtaz>(grp->GetEtazMN(), "1");
    // The setter stores the code in its three-character form " 1 ", which the designation tests
    // depend on.
    e->SetETAZ("1");
    auto* container = new TOwnerEntity;
    container->SetName("CiselNerion");
    // The code-list container hangs beside the unit, where the storey's GetciselNerionOwnEnt finds
    // it. A storey outside such a tree has no container and gets management set 0.
    lhc->SetNextElement(container);
    // One object answers for all three tables, yet under separate keys, so a test can erase a
    // single key to make just that table missing.
    for (auto member : {TCiselNerionMember::LesTypPhs, TCiselNerionMember::DrKtgPhs, TCiselNerionMember::HospSoubPhs})
      lists.members_[member] = &ravlin;
    SetUnitViewFactory([](TLHC& unit) {
      auto view = std::make_unique<TUnitViewDouble>();
      view->unit = &unit;
      return std::unique_ptr<TElement>(std::move(view));
    });
    // Drops whatever was shown during the set-up, so the message counts in a test start from
    // nothing.
    rtl::test::Responder().Clear();
  }
  void TearDown() override {
    // The factory and the hooks are global and would reach the next test. A hook may also capture
    // a test's local variable by reference, which no longer exists at this point.
    SetUnitViewFactory({});
    SetStoreyConversionHooks({});
    ResetModelSwitches();
  }
  // Writes the code straight into the field without a setter, so a test can store an unusual
  // spelling such as "s m".
  TDrevina* Species(const std::string& code, int32_t zast) {
    auto* row = Add<TDrevina>(e->GetDrevinaMN(), code);
    row->DR_ZKR = code;
    row->ZAST = zast;
    return row;
  }
  void Category(const std::string& code) {
    // The check keeps the stand at one row per category when a test calls this in a loop over its
    // cases.
    if (!por->HasKATEGORIE(code)) Add<TKategorie1>(por->GetKategorie1MN(), code)->KATEGORIE = code;
  }
  void Status(const std::string& code) { Add<TZvlSt>(por->GetZvlStMN(), code)->SetZVL_STATUT(code); }
  const std::vector<std::string>& Shown() { return rtl::test::Responder().Shown; }
  // Must come before the call that shows the message. It names just a part of the text; the full
  // text is compared through Shown.
  void ExpectMessage(const std::string& part) { rtl::test::Responder().Expect(rtl::mrOk, part); }
};

// ---------------------------------------------------------------- the species vote

TEST_F(StoreyRulesLevel, SpeciesVoteWeighsMainAndSupportingAnswers) {
  struct Voter {
    std::string species;
    int32_t share;
    std::string main, supporting;  // management sets of the species' rows ("" = no row)
  };
  // A supporting answer counts in the sum with its species' share. In the second case set 5
  // collects 30 as main and 40+30+30 as supporting, 130 against 40 for set 3. In the third, set 3
  // has 40+5 and set 5 has 45, so the main weights 40 and 45 decide for 5.
  struct Case {
    const char* name;
    std::vector<Voter> voters;
    int32_t expected;
  } cases[] = {
      {"a main weight of 50 or more wins", {{"AA", 60, "3", ""}, {"BB", 40, "5", ""}}, 3},
      {"below 50 the largest sum wins",
       {{"AA", 40, "3", "5"}, {"BB", 30, "5", "5"}, {"CC", 30, "7", "5"}},
       5},
      {"on an equal sum the larger main weight", {{"AA", 40, "3", ""}, {"BB", 45, "5", ""}, {"CC", 5, "7", "3"}}, 5},
      {"no rows for the winner gives 0", {{"AA", 60, "", ""}, {"BB", 40, "5", ""}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ravlin.rows.clear();
    ravlin.sets.clear();
    e->GetDrevinaMN()->VymazVse();
    // Numbers a row and its set alike within a case; without the shared number the row would lead
    // to no management set.
    int32_t number = 0;
    for (const Voter& v : c.voters) {
      Species(v.species, v.share);
      if (!v.main.empty()) {
        ravlin.Row(++number, "01", v.species);
        ravlin.Set(number, v.main);
      }
      if (!v.supporting.empty()) {
        // A supporting row leaves the main species empty, so it cannot answer the main lookup by
        // accident.
        ravlin.Row(++number, "01", "", v.species);
        ravlin.Set(number, v.supporting);
      }
    }
    Category("01");
    std::string error;
    EXPECT_EQ(TLesniPrvek::UrciHSDleRavlinNas(e, error), c.expected);
    // Only the fourth case fails: AA has 60 of the weight but no row, so the answer 0 wins over
    // set 5. AA misses both as main and as supporting species, yet its text comes once, with a
    // blank added after it.
    if (c.expected == 0)
      EXPECT_EQ(error, "V RAVLIN jsem nenašel odpovídající řádek pro kategorii, zvl.st. a ochranu přírody. ");
    else
      EXPECT_EQ(error, "");
  }
}

TEST_F(StoreyRulesLevel, SpeciesVoteBeyondTwentyOneNumbers) {
  Category("01");
  for (int i = 0; i < 30; ++i) {
    const std::string code = "S" + std::to_string(i);
    // The shares are 29 times 3 plus 13, which makes 100. No species reaches 50, so the largest
    // sum wins, and that is the thirtieth species with set 100+29. A vote that kept fewer than
    // thirty numbers would miss it.
    Species(code, i == 29 ? 13 : 3);
    ravlin.Row(i + 1, "01", code);
    ravlin.Set(i + 1, std::to_string(100 + i));
  }
  std::string error;
  EXPECT_EQ(TLesniPrvek::UrciHSDleRavlinNas(e, error), 129);
}

// A storey without species rows lets its planting rows vote, weighted by ZAL_DR_P. The same answer
// comes whether the category is read from the stand or passed in as text.
TEST_F(StoreyRulesLevel, SpeciesVoteFallsBackToPlantingRowsAndNeedsTheContainer) {
  Category("01");
  auto* planting = Add<TZalesneni>(e->GetZalesneniMN(), "BK");
  planting->SetZAL_DR("BK");
  planting->ZAL_DR_P = 100;
  ravlin.Row(1, "01", "BK");
  ravlin.Set(1, "41");
  std::string error;
  EXPECT_EQ(TLesniPrvek::UrciHSDleRavlinNas(e, error), 41);
  EXPECT_EQ(TLesniPrvek::HSDleKategorii(e, "01", error), 41);
  // This storey has no parents, so no code-list container can be reached from it.
  TEtaz loose;
  EXPECT_EQ(TLesniPrvek::UrciHSDleRavlinNas(&loose, error), 0);
}

TEST_F(StoreyRulesLevel, AForestTypeMissingFromTheTableFailsEveryVoterAlike) {
  Category("01");
  grp->LT = "9Z1";
  ravlin.Row(1, "01", "SM", "BK");  // rows that would answer for a known forest type
  ravlin.Set(1, "41");
  const std::string missing = "Lesni typ \"9Z1\" neni v Ravlin. ";
  struct Case {
    const char* name;
    // Planting is ignored as soon as there are species rows: the first case has three species and
    // one planting row, and expects three texts, not four.
    std::vector<const char*> species, planting;
    std::string error;        // the vote's text (an untouched "old" without voters)
    std::string errorOlder;   // the older method's text: the first category text's
  } cases[] = {
      {"each species row gives the text once", {"SM", "BK", "JD"}, {"DB"}, missing + missing + missing,
       missing + missing + missing},
      {"planting rows vote without species rows", {}, {"DB", "BK"}, missing + missing, missing + missing},
      {"without voters", {}, {}, "old", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e->GetDrevinaMN()->VymazVse();
    e->GetZalesneniMN()->VymazVse();
    for (const char* code : c.species) Species(code, 30);
    for (const char* code : c.planting) Add<TZalesneni>(e->GetZalesneniMN(), code)->SetZAL_DR(code);
    // A marker that shows whether the call touched the text. Without voters the vote leaves it
    // alone, while the older method clears it.
    std::string error = "old";
    EXPECT_EQ(TLesniPrvek::HSDleKategorii(e, "01", error), 0);
    EXPECT_EQ(error, c.error);
    error = "old";
    EXPECT_EQ(e->UrciHSPostaru(error), 0);
    EXPECT_EQ(error, c.errorOlder);
  }
  grp->LT = "3K1";  // the same rows with the type known
  Species("SM", 100);
  std::string error;
  EXPECT_EQ(TLesniPrvek::HSDleKategorii(e, "01", error), 41);
  EXPECT_TRUE(Shown().empty());
}

// ---------------------------------------------------------------- matching a row

TEST_F(StoreyRulesLevel, RowsMatchCategoriesAndStatusesTogether) {
  // A comma separates whole alternatives, a slash lists categories of which one is enough, and the
  // part after the colon is a status that must also be present. Category 02 with status 29
  // therefore fits the second alternative.
  ravlin.Row(7, "05, 01/02:29", "SM");
  ravlin.Set(7, "21");
  Category("02");
  std::string error;
  EXPECT_EQ(TLesniPrvek::HSForSpeciesTogether(e, error, "SM", false), 0);  // status 29 is missing
  EXPECT_EQ(error, "V RAVLIN jsem nenašel odpovídající řádek pro kategorii, zvl.st. a ochranu přírody.");
  Status("29");
  // Blanks in the species are ignored, and a successful search clears the error text left by the
  // failed one.
  EXPECT_EQ(TLesniPrvek::HSForSpeciesTogether(e, error, "S M", false), 21);
  EXPECT_EQ(error, "");
  EXPECT_EQ(TLesniPrvek::HSForSpeciesTogether(e, error, "SM", true), 0);  // not a supporting species
  // HSProDrevinu follows the table's flag; with the flag set it agrees with the combined search,
  // and the next test uses it with the flag off.
  EXPECT_EQ(TLesniPrvek::HSProDrevinu(e, error, "SM", false), 21);
}

TEST_F(StoreyRulesLevel, RowsMatchCategoriesStatusesAndProtectionSeparately) {
  ravlin.together = false;
  Category("01");
  std::string error;
  // The conditions below pile up on one row, and the storey is brought to fit after each new one.
  // A 0 is therefore caused by the column changed just before it.
  auto hs = [&] { return TLesniPrvek::HSProDrevinu(e, error, "SM", false); };
  TDrKtgPhsFields& row = ravlin.Row(3, "", "SM");
  row.KtgPhs = "01";
  ravlin.Set(3, "31");
  EXPECT_EQ(hs(), 31);

  // The value "V" asks for some code without naming it: it fails while PO_KOD is unset and fits
  // once it is 4. A number must be equal, with a leading blank ignored.
  ravlin.rows[0].POphs = "V";
  EXPECT_EQ(hs(), 0);
  grp->PO_KOD = 4;
  EXPECT_EQ(hs(), 31);
  ravlin.rows[0].POphs = "5";
  EXPECT_EQ(hs(), 0);
  ravlin.rows[0].POphs = " 4";
  EXPECT_EQ(hs(), 31);

  ravlin.rows[0].EVLphs = "V";
  EXPECT_EQ(hs(), 0);
  grp->GetEVL_KODmn()->PridejCislo("17");
  EXPECT_EQ(hs(), 31);
  // Here a slash asks for all the listed codes, unlike the slash between categories: with 17 alone
  // the row fails, and it fits after 18 is added.
  ravlin.rows[0].EVLphs = "17/18";
  EXPECT_EQ(hs(), 0);
  grp->GetEVL_KODmn()->PridejCislo("18");
  EXPECT_EQ(hs(), 31);

  ravlin.rows[0].ZvlStPHS = "29";
  EXPECT_EQ(hs(), 0);
  Status("29");
  EXPECT_EQ(hs(), 31);
}

TEST_F(StoreyRulesLevel, SpecialConditionIsTestedOnTheUnitView) {
  Category("01");
  TDrKtgPhsFields& row = ravlin.Row(3, "01", "SM");
  row.SpecPodminka = "VEK > 50";
  ravlin.Set(3, "31");
  std::string error;
  e->VEK = 60;
  EXPECT_EQ(TLesniPrvek::HSForSpeciesTogether(e, error, "SM", false), 31);
  e->VEK = 40;  // the view is kept for the unit and reads the current storey again
  EXPECT_EQ(TLesniPrvek::HSForSpeciesTogether(e, error, "SM", false), 0);
  // The result is the row's own number or -1, not its position: the row at index 0 is reported as
  // 3.
  EXPECT_EQ(FindDrKtgPhsRow(&ravlin, e, "01", false, "SM"), -1);
  e->VEK = 60;
  EXPECT_EQ(FindDrKtgPhsRow(&ravlin, e, "01", false, "SM"), 3);

  // Without a view a condition never holds.
  std::unique_ptr<TLHC> other{new TLHC};
  // A second unit is needed because the first one already keeps its view, so clearing the factory
  // would not take that view away. Age 60 would satisfy the condition, which leaves the missing
  // view as the reason for -1.
  SetUnitViewFactory({});
  auto* odd = Add<TOddeleni>(other->GetOddeleniMN(), "1");
  auto* dil = Add<TDilec>(odd->GetDilecMN(), "1");
  auto* stand = Add<TPorost>(dil->GetPorostMN(), "a");
  auto* group = Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), "1");
  auto* storey = Add<TEtaz>(group->GetEtazMN(), "1");
  storey->VEK = 60;
  EXPECT_EQ(FindDrKtgPhsRow(&ravlin, storey, "01", false, "SM"), -1);
}

// ---------------------------------------------------------------- the tables

TEST_F(StoreyRulesLevel, ManagementSetFromTheTables) {
  ravlin.columns["6A"] = 2;
  ravlin.Row(4, "01", "SM");
  ravlin.Row(5, "01", "SM,BK");  // the later fitting row decides
  std::array<std::string, 36> cells{};
  cells[0] = "11";
  cells[1] = "12";  // column 2 is empty: its left neighbour answers
  ravlin.sets.emplace_back(5, cells);
  // Too high on purpose: had the earlier row 4 been chosen, the result below would be 9999 and not
  // 12.
  ravlin.Set(4, "12000");
  TOwnerEntity* container = e->GetciselNerionOwnEnt();
  ASSERT_NE(container, nullptr);
  std::string error = "old";
  // Both rows fit SM, so row 5 decides. Column 2 of its set is empty and the search steps left to
  // "12"; the old error text is cleared.
  EXPECT_EQ(HospSoubZRavlinTabulek(container, e, "6A", error, false, " S M", "01"), 12);
  EXPECT_EQ(error, "");

  // The forest type is looked up as given, then by its first two characters, and an unknown type
  // fails with its own text. The last case uses "3K1", which leads to column 0 and so to "11"
  // instead of "12".
  struct Case {
    const char* lt;
    const char* species;
    const char* category;
    int32_t expected;
    const char* error;
  } cases[] = {
      {"9Z", "SM", "01", 0, "Lesni typ \"9Z\" neni v Ravlin."},
      {"3K1", "DB", "01", 0, "Pro drevinu \"DB\" a kategorii \"01\" jsem v Ravlin nenašel odpovídající řádek."},
      {"3K1", "BK", "02", 0, "Pro drevinu \"BK\" a kategorii \"02\" jsem v Ravlin nenašel odpovídající řádek."},
      {"3K1", "BK", "01", 11, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HospSoubZRavlinTabulek(container, e, c.lt, error, false, c.species, c.category), c.expected) << c.lt;
    EXPECT_EQ(error, c.error) << c.lt;
  }
  ravlin.rows.pop_back();  // row 4 now decides: 12000 is out of range
  EXPECT_EQ(HospSoubZRavlinTabulek(container, e, "3K1", error, false, "SM", "01"), 9999);
  EXPECT_EQ(error, "  Hosp.soub=12000. Příliš vysoké číslo.");
  // Row 8 is the last fitting row but no set carries its number. The search does not go back to
  // row 4; it fails and names the missing row.
  ravlin.Row(8, "01", "SM");
  EXPECT_EQ(HospSoubZRavlinTabulek(container, e, "3K1", error, false, "SM", "01"), 0);
  EXPECT_EQ(error, "V Ravlin neexistuje řádek číslo 8");
  EXPECT_TRUE(Shown().empty());

  // A missing table is shown and gives 0 without an error text.
  for (const char* table : {"HospSoubPhsMN", "DrKtgPhsMN", "LesTypPhsMN"}) ExpectMessage(table);
  // The tables are checked in the order LesTypPhs, DrKtgPhs, HospSoubPhs, and the first missing
  // one ends the search. Erasing them from the last checked to the first makes each call report a
  // different table, one message per call.
  lists.members_.erase(TCiselNerionMember::HospSoubPhs);
  EXPECT_EQ(HospSoubZRavlinTabulek(container, e, "3K1", error, false, "SM", "01"), 0);
  lists.members_.erase(TCiselNerionMember::DrKtgPhs);
  EXPECT_EQ(HospSoubZRavlinTabulek(container, e, "3K1", error, false, "SM", "01"), 0);
  lists.members_.erase(TCiselNerionMember::LesTypPhs);
  EXPECT_EQ(HospSoubZRavlinTabulek(container, e, "3K1", error, false, "SM", "01"), 0);
  EXPECT_EQ(error, "");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Chybí údaje v RAVLIN(HospSoubPhsMN).", "Chybí údaje v RAVLIN(DrKtgPhsMN).",
                                                "Chybí údaje v RAVLIN(LesTypPhsMN)."}));
}

TEST_F(StoreyRulesLevel, CommaListsCompareWholeItemsWithoutBlanks) {
  EXPECT_TRUE(IsInCommaList(" SM , BK", "SM"));
  // Two neighbouring commas enclose an empty item, and an empty text matches it.
  EXPECT_TRUE(IsInCommaList("SM,,BK", ""));
  EXPECT_FALSE(IsInCommaList("SMX,BK", "SM"));
  // Upper and lower case differ here, although blanks around an item do not matter.
  EXPECT_FALSE(IsInCommaList("sm", "SM"));
  EXPECT_FALSE(IsInCommaList("", "SM"));
}

// ---------------------------------------------------------------- management set of the storey

TEST_F(StoreyRulesLevel, FailureIsStoredOrShown) {
  ModelSwitches().PocitatHSdleRavlinPostaru = false;
  Category("01");
  Species("SM", 100);
  // This value in the field asks for the failure text to be written there in place of a message.
  // Once the field is empty, the same failure is shown with the storey's designation in front.
  e->ChybaHSDlePhs = "ZAPIS CHYBU";
  const std::string rowError = "V RAVLIN jsem nenašel odpovídající řádek pro kategorii, zvl.st. a ochranu přírody. ";
  EXPECT_EQ(e->GetPropValue("HSdleRavlinNas"), "0");
  EXPECT_EQ(e->ChybaHSDlePhs, rowError);
  EXPECT_TRUE(Shown().empty());
  e->ChybaHSDlePhs.clear();
  ExpectMessage(" : V RAVLIN");
  EXPECT_EQ(e->GetHSdleRavlinNas(), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{e->GetCeleOznaceni() + " : " + rowError});

  ravlin.Row(1, "01", "SM");
  ravlin.Set(1, "45");
  EXPECT_EQ(e->GetHSdleRavlinNas(), 45);
  // The count is still the one message from the failure above, so a successful search shows
  // nothing.
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(StoreyRulesLevel, OlderMethodTriesTheCategoryTextsInOrder) {
  Category("01");
  Category("02");
  Status("29");
  Status("5");
  // The texts run from the most specific on: all categories joined, with all statuses, with single
  // statuses and with none; then the first category the same way; then single categories with
  // single statuses, and last the bare categories. Repeats are kept, as "01:29" shows.
  EXPECT_EQ(e->KategoriePostaru(),
            (std::vector<std::string>{"01/02:29/5", "01/02:29", "01/02:5", "01/02", "01:29", "01:5", "01", "01:29",
                                      "01:5", "02:29", "02:5", "01", "02"}));
  Species("SM", 100);
  ravlin.Row(1, "02:5", "SM");
  ravlin.Set(1, "52");
  std::string error;
  EXPECT_EQ(e->UrciHSPostaru(error), 52);
  // The eleventh text, "02:5", finds the row, yet the error still holds the failure of the first
  // text. A non-empty error is therefore no sign of failure here; the getter below shows no
  // message because the result is not 0.
  EXPECT_EQ(error, "Pro drevinu \"SM\" a kategorii \"01/02:29/5\" jsem v Ravlin nenašel odpovídající řádek. ");
  EXPECT_EQ(e->GetHSdleRavlinNas(), 52);  // the older method is the default
  EXPECT_TRUE(Shown().empty());

  ravlin.rows.clear();
  ExpectMessage(" : Pro drevinu");
  EXPECT_EQ(e->GetHSdleRavlinNasStary(), 0);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find(" : Pro drevinu \"SM\" a kategorii \"01/02:29/5\""), std::string::npos);
}

TEST_F(StoreyRulesLevel, OlderMethodShowsAMissingTableAtEveryCategoryTextTried) {
  Status("29");  // the texts ":29", ":29" and ""
  Species("SM", 100);
  lists.members_.erase(TCiselNerionMember::LesTypPhs);
  for (int i = 0; i < 6; ++i) ExpectMessage("Chybí údaje v RAVLIN(LesTypPhsMN).");
  std::string error;
  EXPECT_EQ(e->UrciHSPostaru(error), 0);
  EXPECT_EQ(Shown().size(), 6u);  // each text's main and supporting answer, the repeated text too
}

TEST_F(StoreyRulesLevel, OlderMethodWithoutCategoryRowsAndSortedCategories) {
  Status("29");
  // With no category the joined statuses and the single status both give ":29", and the last text
  // is empty.
  EXPECT_EQ(e->KategoriePostaru(), (std::vector<std::string>{":29", ":29", ""}));
  por->GetZvlStMN()->VymazVse();
  // Added in reverse order, so the joined text "01/02" at the end shows that the categories were
  // sorted.
  Category("02");
  Category("01");
  ModelSwitches().triditKategoriePredHSdleRAVLIN = true;
  Species("SM", 100);
  ravlin.Row(1, "01", "SM");
  ravlin.Set(1, "11");
  EXPECT_EQ(e->GetHSdleRavlinNas(), 11);
  EXPECT_EQ(por->GetKategorie1MN()->GetKategorieVcetnePrekryvu(), "01/02");
}

TEST_F(StoreyRulesLevel, OlderMethodTurnsAnExceptionIntoZero) {
  Category("01");
  Species("SM", 100);
  // The condition cannot be parsed. The exception it raises must end inside the getter as one
  // message and the value 0.
  ravlin.Row(1, "01", "SM").SpecPodminka = "VEK > (";
  ravlin.Set(1, "11");
  ExpectMessage(" : ");
  EXPECT_EQ(e->GetHSdleRavlinNasStary(), 0);
  EXPECT_EQ(Shown().size(), 1u);
}

// ---------------------------------------------------------------- MZD

TEST_F(StoreyRulesLevel, CompulsoryMzdByTheUnitsRule) {
  // Under rule 2 a bare storey of 0.05 needs MZD only if a value is already entered, while one of
  // 0.081 needs it in any case. Rule 0 asks a bare storey of 0.05 for it without a value. Planting
  // of kind 6 is enough under rules 0 and 1, and rule 3 asks for nothing even at age 90.
  struct Case {
    const char* name;
    int rule;
    int32_t vek;
    const char* zalDruh;
    double etazPs;
    const char* mzd;
    bool expected;
  } cases[] = {
      {"rule 2, aged 90", 2, 90, "-", 0.5, "", true},
      {"rule 2, young", 2, 30, "-", 0.5, "", false},
      {"rule 0, planting of kind 6", 0, 30, "6", 0.5, "", true},
      {"rule 1, planting of kind 6", 1, 30, "6", 0.5, "", true},
      {"rule 2, bare and small without MZD", 2, 0, "1", 0.05, "", false},
      {"rule 2, bare and small with MZD", 2, 0, "1", 0.05, "10", true},
      {"rule 2, bare and large", 2, 0, "1", 0.081, "", true},
      {"rule 0, bare", 0, 0, "4", 0.05, "", true},
      {"another rule", 3, 90, "-", 0.5, "", false},
  };
  for (const Case& c : cases) {
    lhc->ZpusobVyplneniPovinnehoMZD = static_cast<uint8_t>(c.rule);
    e->VEK = c.vek;
    e->SetZAL_DRUH(c.zalDruh);
    e->ETAZ_PS = c.etazPs;
    e->SetMZDs(c.mzd);
    EXPECT_EQ(e->GetMusiBytMZD(), c.expected) << c.name;
  }
  // A new unit starts with rule 2.
  EXPECT_EQ(TLHC().ZpusobVyplneniPovinnehoMZD, 2);
}

TEST_F(StoreyRulesLevel, CompulsoryMzdFromFellingAndRenewal) {
  lhc->ZpusobVyplneniPovinnehoMZD = 2;
  e->VEK = 40;
  e->POC_OBNOVY = 30;
  bool allowed = false;
  // The second hook decides whether renewal counts for this storey. It captures the flag by
  // reference, so changing the flag below takes effect without installing the hook again.
  SetStoreyConversionHooks({nullptr, [&](TEtaz&) { return allowed; }});
  EXPECT_FALSE(e->GetMusiBytMZD());
  allowed = true;
  EXPECT_TRUE(e->GetMusiBytMZD());
  lhc->ZpusobVyplneniPovinnehoMZD = 0;
  allowed = false;
  EXPECT_TRUE(e->GetMusiBytMZD());  // rule 0 does not ask the management set
  e->POC_OBNOVY = 0;
  // With POC_OBNOVY back at 0, a small TO_P alone makes MZD compulsory.
  e->TO_P = 0.005;
  EXPECT_TRUE(e->GetMusiBytMZD());

  e->TO_P = 0;
  // -1 stands for a value not filled in. It is exported as an empty text while MZD is optional and
  // as "0" once age 81 makes it compulsory; the switch below keeps it empty even then.
  e->MZD = -1;
  EXPECT_EQ(e->GetPropValue("MZD_xml"), "");
  e->VEK = 81;
  EXPECT_EQ(e->GetPropValue("MZD_xml"), "0");
  ModelSwitches().VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt = true;
  EXPECT_EQ(e->GetPropValue("MZD_xml"), "");
}

struct StoreyMzdTable : StoreyRulesLevel {
  // A row needs 13 cells in the order built here: the management set, the first species, the
  // forest types, species 2 to 10, and the share. Column names must keep their mixed spelling, as
  // Mel_DR1 differs from Mel_dr2.
  void Table(const std::vector<std::vector<std::string>>& rows) {
    lhc->SetNextElement(new tciselnik);
    std::vector<std::string> columns{"Cislo_HS", "Mel_DR1", "LT"};
    for (int i = 2; i <= 10; ++i) columns.push_back("Mel_dr" + std::to_string(i));
    columns.push_back("MZD");
    lists.AddTable("TB_Mel_Drev", columns, rows);
  }
};

// The same with the rule table's rows read once, where a pass visits only
// the rows it selects.
TEST_F(StoreyMzdTable, SharesAndSpeciesByThePasses) {
  //        HS    first  LT         dr2   dr3 .. dr10                         MZD
  Table({{"25", "BK", "3K1 4A", "jd", "", "", "", "", "", "", "", "", "20"},
         {"25", "LP", "3K 5B", "", "", "", "", "", "", "", "", "", "30"},
         {"25", "DB", "X", "", "", "", "", "", "", "", "", "", "40"},
         {"26", "HB", "3K1", "", "", "", "", "", "", "", "", "", "50"}});
  // Both rounds must give the same answers. The scope object lives for one round, and HS is set
  // anew because the round ends with 27.
  for (const bool unchanged : {false, true}) {
    std::optional<TCodeListsUnchanged> scope;
    if (unchanged) scope.emplace();
    e->HS = 25;
    struct Case {
      const char* lt;
      int32_t mzd;
    } cases[] = {{"3K1", 20}, {"3K7", 30}, {"6A1", 40}};
    // For set 25 the whole type is tried first, so "3K1" gives 20. "3K7" is in no list and falls
    // back to "3K", which gives 30. "6A1" fits neither way and takes the row marked "X", 40. The
    // row of set 26 also lists 3K1 but must not answer.
    for (const Case& c : cases) {
      grp->LT = c.lt;
      EXPECT_EQ(e->GetPropValue("MZDDleHS"), std::to_string(c.mzd)) << c.lt << unchanged;
    }
    grp->LT = "3K1";
    // The species come from all three passes in turn, exact type, two characters, then "X", and
    // "jd" is returned in capitals.
    EXPECT_EQ(e->GetPropValue("VsechnyMZDr"), "BK,JD,LP,DB") << unchanged;
    e->HS = 27;
    // A filled table without a row for set 27 gives 0, which differs from the -1 that an empty
    // table leads to.
    EXPECT_EQ(e->GetMZDDleHS(), 0);
    EXPECT_EQ(e->GetVsechnyMZDr(), "");
  }
}

TEST_F(StoreyMzdTable, EmptyTableAsksTheCodeLists) {
  Table({});
  EXPECT_EQ(e->GetMZDDleHS(), -1);  // the code lists' fixed table has nothing for the type
  TCodeListsUnchanged unchanged;
  EXPECT_EQ(e->GetMZDDleHS(), -1);
}

TEST_F(StoreyMzdTable, ShareOfSoilImprovingPlanting) {
  // Read before the table and any planting exist; the share is then 100.
  EXPECT_EQ(e->GetPropValue("MZDzeZales"), "100");
  Table({{"25", "BK", "3K1", "", "", "", "", "", "", "", "", "", "20"}});
  e->HS = 25;
  int rowNumber = 0;
  for (auto [code, share] : std::vector<std::pair<const char*, int32_t>>{{"BK", 30}, {"SM", 50}, {"bk", 15}}) {
    auto* row = Add<TZalesneni>(e->GetZalesneniMN(), "z" + std::to_string(++rowNumber));
    row->SetZAL_DR(code);
    row->ZAL_DR_P = share;
  }
  // BK is the listed species, so 30 and 15 are added and the 50 of SM is left out; "bk" counts as
  // BK.
  EXPECT_EQ(e->GetMZDzeZales(), 45);
  TCodeListsUnchanged unchanged;
  EXPECT_EQ(e->GetMZDzeZales(), 45);
}

// ---------------------------------------------------------------- searches by code

TEST_F(StoreyRulesLevel, SearchesByCode) {
  TDrevina* sm = Species("SM", 40);
  TDrevina* bk = Species("BK", 40);
  TDrevina* secondSm = Species("s m", 20);
  // Case and blanks are ignored on both sides, so "SM" and "s m" both fit, and the row added later
  // is returned.
  EXPECT_EQ(e->FindDrevina("sm"), secondSm);
  EXPECT_EQ(e->FindDrevina(" BK "), bk);
  EXPECT_EQ(e->FindDrevina("DB"), nullptr);
  EXPECT_FALSE(sm->MaNejvetsiZastoupeni());  // BK has as much
  bk->ZAST = 30;
  // The largest share must be strictly larger: 40 against 40 fails, 40 against 30 holds.
  EXPECT_TRUE(sm->MaNejvetsiZastoupeni());
  EXPECT_FALSE(secondSm->MaNejvetsiZastoupeni());

  auto* planting = Add<TZalesneni>(e->GetZalesneniMN(), "JD");
  planting->SetZAL_DR("jd");
  EXPECT_EQ(e->FindZalesneni("JD"), planting);
  EXPECT_EQ(e->FindZalesneni("BK"), nullptr);

  Category("02");
  EXPECT_TRUE(por->HasKATEGORIE("02"));
  EXPECT_FALSE(por->HasKATEGORIE("01"));
  // The category belongs to the stand, and the group does not answer for its parent.
  EXPECT_FALSE(grp->HasKATEGORIE("02"));
  grp->GetEVL_KODmn()->PridejCislo("17");
  EXPECT_TRUE(grp->GetEVL_KODmn()->HasCISLO("17"));
  EXPECT_FALSE(grp->GetEVL_KODmn()->HasCISLO("18"));
}

TEST_F(StoreyRulesLevel, BlankSpeciesRow) {
  e->RId = 77;
  Species("SM", 70);
  e->AddBlankSpeciesRow();
  ASSERT_EQ(e->GetDrevinaMN()->GetPocetPrvku(), 2);
  // The new row becomes the current one, which is why the getter returns it. Its code is three
  // blanks, not an empty text, and Vazba carries the storey's RId.
  TDrevina* blank = e->GetDrevinaMN()->GetDrevina();
  EXPECT_EQ(blank->DR_ZKR, "   ");
  EXPECT_EQ(blank->Vazba, 77);
  EXPECT_EQ(blank->ZAST, 0);
  EXPECT_TRUE(Shown().empty());

  ExpectMessage("Prázdný dřevinný řádek existuje.");
  // A second call adds nothing while a blank row exists; it reports that row instead, and the
  // count stays at 2.
  e->AddBlankSpeciesRow();
  EXPECT_EQ(e->GetDrevinaMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Prázdný dřevinný řádek existuje. Zobrazuji existujicí dřevinný řádek."});

  e->GetDrevinaMN()->VymazVse();
  Species("SM", 70);
  ModelSwitches().NabizetZast100 = true;
  e->AddBlankSpeciesRow();
  blank = e->GetDrevinaMN()->GetDrevina();
  ASSERT_NE(blank, nullptr);
  // With the switch on, the new row is offered the rest up to 100, here 100-70, and the cell is
  // coloured to mark the offered value.
  EXPECT_EQ(blank->ZAST, 30);
  EXPECT_EQ(blank->GetUklBarva("ZAST"), clAqua);
}

// ---------------------------------------------------------------- storey designations

TEST_F(StoreyRulesLevel, StoreyNumbers) {
  // The first two characters are read as a number with blanks ignored, and the third plays no
  // part: "1 2" gives 1. Blank or empty gives 0, and text that is no number gives -2, as "1a "
  // does because its letter stands in the second place. "-1 " is a real number and gives -1.
  struct Case {
    const char* code;
    int32_t number;
  } cases[] = {{"ab ", -2}, {"12a", 12}, {" 1a", 1}, {"  a", 0}, {"", 0}, {"1", 1}, {"a1 ", -2},
                {"07 ", 7}, {"1 2", 1}, {" 9", 9}, {"-1 ", -1}, {"1a ", -2}, {"00", 0}};
  for (const Case& c : cases) EXPECT_EQ(CisloEtaze(c.code), c.number) << '"' << c.code << '"';
}

// The younger storey of a higher index is the first such in the stand's
// order (groups in order, their storeys in order), whatever its index: not
// the one of the next index, not the youngest.
TEST_F(StoreyRulesLevel, AYoungerStoreyOfAHigherIndexIsTheFirstInTheStand) {
  auto* second = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "2");
  second->SetPSK("2");
  auto storey = [&](TPorostniSkupina* group, const std::string& code, int32_t vek) {
    auto* s = Add<TEtaz>(group->GetEtazMN(), code);
    s->SetETAZ(code);
    s->VEK = vek;
    return s;
  };
  storey(grp, " 1a", 40);
  TEtaz* d = storey(grp, " 1d", 30);
  storey(second, " 1c", 35);
  TEtaz* b = storey(second, " 1b", 1);
  storey(second, " 2e", 1);  // another class
  // Younger means strictly younger. From " 1a" at age 31 the storey d, aged 30, is the first that
  // fits; at 30 it no longer does, c is 35, and b, aged 1, is found; at 1 nothing is left. A code
  // without an index has no higher one, so it finds nothing at any age here.
  struct Case {
    const char* code;
    int32_t age;
    TEtaz* younger;
  } cases[] = {{" 1a", 36, d},       {" 1a", 31, d},       {" 1a", 30, b}, {" 1a", 1, nullptr}, {" 1c", 31, d},
               {" 1d", 99, nullptr}, {" 1 ", 99, nullptr}, {"1", 99, nullptr}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.code) + " " + std::to_string(k.age));
    EXPECT_EQ(TStandStoreyCounts(*por).YoungerWithHigherIndex(k.code, k.age), k.younger);
    std::string designation;
    EXPECT_EQ(por->ExistujeMladsiEtazSVyssimIndexem(k.code, k.age, designation), k.younger != nullptr);
    EXPECT_EQ(designation, k.younger ? k.younger->GetCeleOznaceni() : "");
  }
}

TEST_F(StoreyRulesLevel, StoreyDesignationsOfAStand) {
  auto* second = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "2");
  second->SetPSK("2");
  auto* third = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "3");
  third->SetPSK("3");
  auto storey = [&](TPorostniSkupina* group, const std::string& code, int32_t vek) {
    auto* s = Add<TEtaz>(group->GetEtazMN(), code);
    s->SetETAZ(code);
    s->VEK = vek;
    return s;
  };
  e->VEK = 80;  // " 1 "
  storey(grp, "1a", 60);
  storey(second, "1b", 20);
  storey(second, "12a", 10);

  EXPECT_FALSE(por->EtazNeniJedinecna("12a"));
  storey(grp, "12a", 10);
  storey(third, "12a", 10);
  EXPECT_TRUE(por->EtazNeniJedinecna("12a"));
  EXPECT_TRUE(Shown().empty());
  ExpectMessage("podivná chyba");
  // No storey has this code, which the check does not expect; it reports that and still answers
  // true, as if the code were not unique.
  EXPECT_TRUE(por->EtazNeniJedinecna("13a"));
  EXPECT_EQ(Shown(), std::vector<std::string>{"V " + por->GetCeleOznaceni() + " podivná chyba při kontrole jedinečnosti etáže."});
  rtl::test::Responder().Clear();

  EXPECT_EQ(por->PocetEtaziBezIndexu("1"), 1);
  // Only the number of the given code is used, so " 1x" finds the storey " 1 ". For "12a" the
  // stand has three storeys of that number, but all carry an index.
  EXPECT_TRUE(por->ExistujeEtazBezIndexu(" 1x"));
  EXPECT_FALSE(por->ExistujeEtazBezIndexu("12a"));
  EXPECT_EQ(por->PocetEtaziSIndexem(" 1 "), 2);
  EXPECT_TRUE(por->ExistujeEtazSIndexem("12 "));
  EXPECT_FALSE(por->ExistujeEtazSIndexem("13 "));
  // Blanks are removed on both sides, so "1 a" equals the stored " 1a".
  EXPECT_EQ(por->PocetEtaziStejnychBezMezer("1 a"), 1);
  EXPECT_EQ(por->PocetEtaziStejnychBezMezer("12a"), 3);

  std::string designation;
  EXPECT_TRUE(por->ExistujeMladsiEtazSVyssimIndexem(" 1a", 50, designation));
  EXPECT_NE(designation.find(" 1b"), std::string::npos);
  designation.clear();
  // The storey 1b is aged 20 and thus not younger than 20; the designation is left as it was.
  EXPECT_FALSE(por->ExistujeMladsiEtazSVyssimIndexem(" 1a", 20, designation));
  EXPECT_FALSE(por->ExistujeMladsiEtazSVyssimIndexem(" 1 ", 99, designation));
  EXPECT_EQ(designation, "");

  // A code left short by a reader is not counted and is reported.
  TEtaz* shortOne = storey(third, "1", 5);
  // Assigning the field directly avoids the setter, which would pad the code to three characters.
  shortOne->ETAZ = "1";
  ExpectMessage("krátké označení etáže");
  EXPECT_EQ(por->PocetEtaziBezIndexu(" 1 "), 1);
  EXPECT_EQ(Shown(),
            std::vector<std::string>{"V etáži " + shortOne->GetCeleOznaceni() + " krátké označení etáže.*1*"});
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

}  // namespace
