// The SQL schema of the plan: login, logged statements, the unit writer and
// reader, and the unit-list window's operations, on SQLite and (when the
// test server runs) on PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>

#include "SqlPlanTestSupport.h"
#include "db/Query.h"
#include "exchange/LHPDatabase.h"
#include "exchange/SqlStatement.h"
#include "exchange/SqlUnitReader.h"
#include "exchange/SqlUnitWriter.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Files.h"
#include "rtl/StringList.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"

using namespace sqltest;

namespace {

// Adds an element to the set and returns it. The cast is unchecked, so E must be the element type
// that the set really creates; a wrong E compiles and then writes through a wrong pointer.
template <class E>
E* NewIn(TLesniMnozina* set, const std::string& name) {
  // Adds the element and makes it the set's current one, which the next line relies on. Tests use
  // it to put two elements of the same name into one set, such as the two "P" rows of kind 5 or
  // the two "O 3" rows.
  set->SetNovyPrvekVzdy(name);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// A unit 100100/0 with division 7: compartment "A'", stand "1" with two
// organisational units and two categories; group "1'" (KVAL_P 0, area 3.5,
// a text with an apostrophe) with storey "1" (species SM selection "V",
// dead wood 10 %, damage kinds 5, 5 and 3 = its degree, one planting row)
// and storey "2" without species; unstocked land and other land with
// LES_URAD 0.
struct TSampleUnit {
  // The one owning member: the pointers below lead into the tree under this unit and are valid
  // only as long as the sample lives. Storing the sample also changes it, so a test that compares
  // with the original values must not read them from here afterwards.
  std::unique_ptr<TLHC> unit = std::make_unique<TLHC>();
  TOddeleni* division = nullptr;
  TPorost* stand = nullptr;
  TPorostniSkupina* group = nullptr;
  TEtaz* storey = nullptr;
  TDrevina* species = nullptr;

  // Builds the tree from the top down, because each set is reached through the element that holds
  // it. The values are picked to hit the writer's rules: zeros, blanks, apostrophes, and a damage
  // list that must be reduced.
  TSampleUnit() {
    unit->LHC_KOD = 100100;
    unit->LHC_KOD_ID = 0;
    unit->LHC_NAZ = "Les 'U Lípy'";
    // The day-first form in which the reader also returns dates. The log shows the same day as
    // '01-LED-2010'.
    unit->LHP_OD = "1.1.2010";
    unit->LHP_DO = "31.12.2019";
    unit->ETAT_TO = 700;
    unit->ETAT_TV = 500;
    unit->PUVOD_DAT = "LHP";
    division = NewIn<TOddeleni>(unit->GetOddeleniMN(), "ODD 7");
    division->ODD = 7;
    auto* compartment = NewIn<TDilec>(division->GetDilecMN(), "DIL A'");
    compartment->DIL = "A'";
    stand = NewIn<TPorost>(compartment->GetPorostMN(), "POR 1");
    stand->POR = "1";
    stand->MAJ_KOD = "101";
    stand->MAJ_DRUH = 2;
    // A blank, not an empty text: the writer turns it into "N", both in the row and in this
    // object.
    stand->SDR_POR = " ";
    stand->HIST_LHPOD = "1.1.2000";
    stand->GetPOR_TEXT()->Add("porost u cesty");
    stand->GetOrg_UrovenMN()->SetNovyPrvek("1");
    // With 12 below this gives the division's ODD_ID 4012000: 4 followed by 012 and by 000 for the
    // level that isn't set.
    stand->GetOrg_UrovenMN()->Current()->ORG_UROVEN = 4;
    stand->GetOrg_UrovenMN()->SetNovyPrvek("2");
    stand->GetOrg_UrovenMN()->Current()->ORG_UROVEN = 12;
    NewIn<TKategorie1>(stand->GetKategorie1MN(), "K 10")->KATEGORIE = "10";
    NewIn<TKategorie1>(stand->GetKategorie1MN(), "K 32a")->KATEGORIE = "32a";
    group = NewIn<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), "PSK 1'");
    group->PSK = "1'";
    group->KVAL_P = 0;
    group->Plocha = 3.5;
    group->PSK_TEXT = "it's here";
    group->KU_KOD = 600001;
    group->LT = "5S";
    storey = NewIn<TEtaz>(group->GetEtazMN(), "ETAZ 1");
    storey->ETAZ = "1";
    storey->VEK = 80;
    storey->TO_P = 1.25;
    storey->TO_DUVOD = "";
    species = NewIn<TDrevina>(storey->GetDrevinaMN(), "DR SM");
    species->DR_ZKR = "SM";
    species->VYB_STR = "V";
    species->ZAST = 100;
    species->DR_ZAS_CEL = 400;
    // Stored as an amount and not as a share: 10 % of DR_ZAS_CEL 400 gives OBJ_SOUSI 40, and the
    // reader gets the 10 back from the two.
    species->PROC_SOUS = 10;
    // Columns are kind, extent and degree. The two rows of kind 5 end up as one row with extent
    // 99, and the third, whose kind equals its degree, is stored as kind 98, so three elements
    // become two rows.
    const int32_t damage[][3] = {{5, 150, 2}, {5, 20, 1}, {3, 10, 3}};
    for (const auto& d : damage) {
      auto* p = NewIn<TPoskozeni>(species->GetPoskozeniMN(), "P");
      p->POSKOZ_D = d[0];
      p->POSKOZ_R = d[1];
      p->POSKOZ_ST = d[2];
    }
    auto* planting = NewIn<TZalesneni>(storey->GetZalesneniMN(), "Z BK");
    planting->ZAL_DR = "BK";
    planting->ZAL_P = 0.5;
    planting->ZAL_DR_P = 100;
    NewIn<TEtaz>(group->GetEtazMN(), "ETAZ 2")->ETAZ = "2";
    auto* unstocked = NewIn<TBezlesi>(stand->GetBezlesiMN(), "B 1");
    unstocked->BZL = 1;
    unstocked->Plocha = 0.2;
    auto* other = NewIn<TJinyPozemek>(stand->GetJinyPozemekMN(), "J 1");
    other->JP = 1;
    other->LLES_URAD = 0;
    other->Plocha = 0.1;
  }
};

// Returns the first field of the first row as text. Callers use it where the query yields a single
// row, since further rows would go unnoticed.
std::string QueryText(TFU_DTB_LES& form, const std::string& sql) {
  db::TQuery q;
  q.SetDatabaseName("LHP_ORAC");
  q.SQL.Add(sql);
  q.Open();
  // Null gets a word of its own so that it can't be mistaken for 0 or an empty text: LES_URAD is
  // "null" in POROST_SKUP but "0" in JINE_POZ.
  std::string v = q.Fields(0).IsNull() ? "null" : q.Fields(0).AsString();
  q.Close();
  return v;
}

}  // namespace

class SqlSchemaTest : public SqlPlanTest {};

// Runs each test of the suite once per engine, and the lambda puts the engine's name into the test
// name. An expectation must therefore hold for both engines, or be as loose as the error fragment
// used further down.
INSTANTIATE_TEST_SUITE_P(Engines, SqlSchemaTest, ::testing::Values(db::AliasKind::SQLite, db::AliasKind::PostgreSQL),
                         [](const auto& info) { return info.param == db::AliasKind::SQLite ? "SQLite" : "PostgreSQL"; });

TEST_P(SqlSchemaTest, LoginIsAskedOnlyWhenNotConnectedAndRepeatedAfterAFailure) {
  auto& responder = rtl::test::Responder();
  // The form is already connected, so this must succeed without a dialog; no answer is queued for
  // one.
  EXPECT_TRUE(ConnectLHPDatabase(&form_->LHP_DATABASE, "LHP", "LHP"));
  EXPECT_TRUE(responder.AllAnswered());

  db::TDatabase other;
  PresetLHPConnection(other, "LHP_OTHER");
  // The answers are queued in the order the dialogs appear: the refused login, the engine's error
  // that quotes the name, the retry message, and the second login, which is cancelled and ends the
  // loop with false.
  ExpectLogin("NEZNAMY");  // a login the engine refuses
  responder.Expect(rtl::mrOk, "NEZNAMY");
  responder.Expect(rtl::mrOk, "Databázi nelze připojit. Zkuste to znovu.");
  responder.Expect(rtl::mrCancel, "Vyběr database LHP");
  EXPECT_FALSE(ConnectLHPDatabase(&other, "LHP", "LHP"));
  EXPECT_TRUE(responder.AllAnswered());
  // The password typed is never kept in the dialog's next start.
  EXPECT_EQ(responder.Requests.back().UserName, user_);
}

TEST_P(SqlSchemaTest, ShowingTheWindowWithTheLoginCancelledLeavesTheListEmpty) {
  TFU_DTB_LES second;
  second.LHP_DATABASE.SetDatabaseName("LHP_DRUHA");
  auto& responder = rtl::test::Responder();
  // Cancelling gives a second message, that the unit list won't be opened. Show returns normally
  // and the query stays closed.
  responder.Expect(rtl::mrCancel, "Vyběr database LHP");
  responder.Expect(rtl::mrOk, "Databáze LHC nebude otevřena.");
  second.Show();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(second.QuLHC.Active());
  second.Hide();
}

TEST_P(SqlSchemaTest, AFailingInsertIsLoggedWithItsValues) {
  TSampleUnit sample;
  // The first store must succeed and leave no log file; otherwise the log checked below could
  // begin with some other statement.
  ASSERT_TRUE(StoreLHCToDatabase(sample.unit.get(), form_->Query1));
  EXPECT_FALSE(rtl::FileExists(LogFile()));
  EXPECT_FALSE(StoreLHCToDatabase(sample.unit.get(), form_->Query1));  // the same key again
  std::string log = dir_.Read("ChybyORA.TXT");
  // Finding the text at position 0 makes this a prefix test: the separator line comes before the
  // first logged statement.
  EXPECT_EQ(log.rfind("\r\n****\r\nINSERT INTO LHC (LHC_KOD,LHC_KOD_ID,LHP_OD,LHP_DO,LHC_NAZ,", 0), 0u) << log;
  // The logged statement holds values, not parameter names: dates with Czech month abbreviations,
  // doubled apostrophes, and 1200, which is ETAT_TO 700 plus ETAT_TV 500.
  EXPECT_NE(log.find("\r\nVALUES      (100100,0,'01-LED-2010','31-PRO-2019','Les ''U Lípy''','0',700,1200,"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find(":LHC_KOD"), std::string::npos);
  EXPECT_EQ(log.find("zuh"), std::string::npos);
}

TEST_P(SqlSchemaTest, StatementTextsOfTheKinds) {
  // One statement object yields two texts: SQL with named parameters for the engine and LogText
  // with the values written out. The six values cover the conversions, and input that can't be
  // read as a number or a date becomes null.
  TSqlStatement s("T");
  s.Dec("A", 3.5);
  s.Num("B", "");
  s.Num("C", "12,5");
  s.Date("D", "bez data");
  // The third argument doubles the apostrophe in the log text, giving 'a''b'; F, without it, is
  // logged as 'a'b'. The value bound for F is the plain a'b.
  s.Text("E", "a'b", true);
  s.Text("F", "a'b");
  db::TQuery q;
  s.ToInsert(q);
  ASSERT_EQ(q.LogText.Count(), 2);
  EXPECT_EQ(q.LogText[1], "VALUES      (3.50,null,12.5,null,'a''b','a'b')");
  EXPECT_EQ(q.SQL[1], "VALUES      (:A,:B,:C,:D,:E,:F)");
  EXPECT_DOUBLE_EQ(q.ParamByName("A").Value.AsFloat(), 3.5);
  EXPECT_TRUE(q.ParamByName("B").IsNull());
  EXPECT_EQ(q.ParamByName("F").Value.AsText(), "a'b");
}

TEST_P(SqlSchemaTest, WrittenRowsFollowTheRulesOfTheSchema) {
  TSampleUnit sample;
  // Terrain type 1 is the only known one here, so the group's "7" is written as null instead of
  // being refused.
  ExecForm("INSERT INTO TER_TYPY (TER_TYP) VALUES (1)");
  sample.group->TER_TYP = "7";  // not a known terrain type
  ASSERT_TRUE(StoreLHCToDatabase(sample.unit.get(), form_->Query1));
  // The result is the number of refused statements, so 0 together with the missing log file means
  // that each row went in.
  EXPECT_EQ(StoreOddeleniToDatabase(sample.division, *form_), 0);
  EXPECT_FALSE(rtl::FileExists(LogFile()));

  // The stand has two organisational levels; the third column stays null, while the second holds
  // 12.
  EXPECT_EQ(QueryText(*form_, "select OR_UR3_KOD from POROST"), "null");
  EXPECT_EQ(QueryText(*form_, "select OR_UR2_KOD from POROST"), "12");
  EXPECT_EQ(QueryText(*form_, "select ODD_ID from POROST"), "4012000");
  EXPECT_EQ(QueryText(*form_, "select SDR_POR from POROST"), "N");
  EXPECT_EQ(sample.stand->SDR_POR, "N");
  // KVAL_P 0 means "not set" and goes in as null; the reader turns it back into 0, so the round
  // trip hides the difference and it has to be checked in the table itself.
  EXPECT_EQ(QueryText(*form_, "select KVAL_P from POROST_SKUP"), "null");
  EXPECT_EQ(QueryText(*form_, "select LES_URAD from POROST_SKUP"), "null");
  EXPECT_EQ(QueryText(*form_, "select TER_TYP from POROST_SKUP"), "null");
  EXPECT_EQ(QueryText(*form_, "select LES_URAD from JINE_POZ"), "0");
  EXPECT_EQ(QueryText(*form_, "select VYB_STR from DREVINA"), "99");
  EXPECT_EQ(QueryText(*form_, "select OBJ_SOUSI from DREVINA"), "40");
  // The sample gives the owner a code but no name, and the writer fills in this text.
  EXPECT_EQ(QueryText(*form_, "select MAJ_NAZ from MAJETEK"), "nevyplněn");
  EXPECT_EQ(Count("SKODY"), 2);
  EXPECT_EQ(Count("SKODY", "POSKOZ_D=5 and POSKOZ_R=99"), 1);
  EXPECT_EQ(Count("SKODY", "POSKOZ_D=98"), 1);
  // The reduction of the damage list is done on the object itself, not just on the rows: the three
  // elements have become two, and the first now has extent 99.
  EXPECT_EQ(sample.species->GetPoskozeniMN()->Prvky().size(), 2u);
  EXPECT_EQ(sample.species->GetPoskozeniMN()->At(0)->POSKOZ_R, 99);
  EXPECT_EQ(Count("POROST_SKUP", "PSK_P=3.5"), 1);
  EXPECT_EQ(Count("PREKRYV"), 2);
  EXPECT_EQ(Count("ETAZ"), 2);
  EXPECT_EQ(Count("DREV_ZALES"), 1);

  // A second stand of the same owner adds no owner row.
  auto* second = NewIn<TPorost>(sample.stand->OwnerDilec()->GetPorostMN(), "POR 2");
  second->POR = "2";
  // The same owner code as the first stand, so the writer has to notice that the row exists; a
  // plain insert would count as a refused statement and the result would not be 0.
  second->MAJ_KOD = "101";
  EXPECT_EQ(StorePorostToDatabase(second, *form_), 0);
  EXPECT_EQ(Count("MAJETEK"), 1);
}

TEST_P(SqlSchemaTest, AUnitReadsBackAsItWasWritten) {
  TSampleUnit sample;
  // A second species row of the same abbreviation: read back as one row
  // with the later values and the damage of both.
  auto* again = NewIn<TDrevina>(sample.storey->GetDrevinaMN(), "DR SM2");
  // Shares the abbreviation SM with the first species of the storey though the element names
  // differ. The reader goes by the abbreviation, so the second row overwrites ZAST 100 with 30 and
  // adds its damage to the same element.
  again->DR_ZKR = "SM";
  again->ZAST = 30;
  auto* later = NewIn<TPoskozeni>(again->GetPoskozeniMN(), "P");
  later->POSKOZ_D = 8;
  later->POSKOZ_R = 40;
  ASSERT_TRUE(StoreLHCToDatabase(sample.unit.get(), form_->Query1));
  ASSERT_EQ(StoreOddeleniToDatabase(sample.division, *form_), 0);

  TLHC unit;
  // Reads the unit's own row only; the stands come through a separate selection below. ETAT_TV
  // returns as 500, the stored sum 1200 less ETAT_TO 700.
  LoadLHCFromDatabase(&unit, form_->QuNact, 100100, 0);
  EXPECT_EQ(unit.LHC_NAZ, "Les 'U Lípy'");
  EXPECT_EQ(unit.LHP_OD, "1.1.2010");
  EXPECT_EQ(unit.LHP_DO, "31.12.2019");
  EXPECT_EQ(unit.ETAT_TO, 700);
  EXPECT_EQ(unit.ETAT_TV, 500);

  // Must come before the load: it fills QuPorost, from which the loader takes the rows of one
  // division and moves on. Eof afterwards shows that the loader consumed the only stand.
  SelectStandsOfUnit(100100, 0, *form_);
  std::unique_ptr<TOddeleni> division(LoadOddeleniFromDatabase(*form_, nullptr, 0, 100100));
  EXPECT_TRUE(form_->QuPorost.Eof());
  EXPECT_EQ(division->ODD, 7);
  TDilec* compartment = division->GetDilecMN()->At(0);
  ASSERT_NE(compartment, nullptr);
  EXPECT_EQ(compartment->DIL, "A'");
  TPorost* stand = compartment->GetPorostMN()->At(0);
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(stand->POR, "1");
  EXPECT_EQ(stand->MAJ_KOD, "101");
  EXPECT_EQ(stand->SDR_POR, "N");
  EXPECT_EQ(stand->HIST_LHPOD, "1.1.2000");
  EXPECT_EQ(stand->GetPOR_TEXT_1Radek(), "porost u cesty");
  // Two levels were written but three come back: the null third column is read as a level with
  // value 0.
  ASSERT_EQ(stand->GetOrg_UrovenMN()->Prvky().size(), 3u);
  EXPECT_EQ(stand->GetOrg_UrovenMN()->At(0)->ORG_UROVEN, 4);
  EXPECT_EQ(stand->GetOrg_UrovenMN()->At(1)->ORG_UROVEN, 12);
  EXPECT_EQ(stand->GetOrg_UrovenMN()->At(2)->ORG_UROVEN, 0);
  EXPECT_EQ(stand->GetKategorie1MN()->Prvky().size(), 2u);
  TPorostniSkupina* group = stand->GetPorostniSkupinaMN()->At(0);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->PSK, "1'");
  EXPECT_EQ(group->PSK_TEXT, "it's here");
  EXPECT_DOUBLE_EQ(group->GetPlocha(), 3.5);
  EXPECT_EQ(group->KVAL_P, 0);
  EXPECT_EQ(group->GetEtazMN()->Prvky().size(), 2u);
  TEtaz* storey = group->GetEtazMN()->At(0);
  EXPECT_EQ(storey->VEK, 80);
  EXPECT_DOUBLE_EQ(storey->TO_P, 1.25);
  ASSERT_EQ(storey->GetDrevinaMN()->Prvky().size(), 1u);
  TDrevina* species = storey->GetDrevinaMN()->At(0);
  EXPECT_EQ(species->ZAST, 30);  // the later row's values
  // The first row had "V"; the second set no selection code, and as the later row it wins here
  // too.
  EXPECT_EQ(species->VYB_STR, "0");
  std::vector<int32_t> kinds;
  for (TElement* e : species->GetPoskozeniMN()->Prvky()) kinds.push_back(static_cast<TPoskozeni*>(e)->POSKOZ_D);
  // Order matters: 5 and 98 come from the first species row, already reduced by the writer, and 8
  // is appended from the second.
  EXPECT_EQ(kinds, (std::vector<int32_t>{5, 98, 8}));
  EXPECT_EQ(species->GetPoskozeniMN()->At(0)->POSKOZ_R, 99);
  ASSERT_EQ(storey->GetZalesneniMN()->Prvky().size(), 1u);
  EXPECT_EQ(storey->GetZalesneniMN()->At(0)->GetZAL_DR(), "BK");
  EXPECT_DOUBLE_EQ(storey->GetZalesneniMN()->At(0)->ZAL_P, 0.5);
  EXPECT_EQ(stand->GetBezlesiMN()->Prvky().size(), 1u);
  EXPECT_DOUBLE_EQ(stand->GetBezlesiMN()->At(0)->Plocha, 0.2);
  EXPECT_EQ(stand->GetJinyPozemekMN()->Prvky().size(), 1u);
}

TEST_P(SqlSchemaTest, SelectionCodeAndDeadWoodShareComeBack) {
  TSampleUnit sample;
  // Only the division is stored, without a row in LHC. The writer and the selection below work
  // without one.
  ASSERT_EQ(StoreOddeleniToDatabase(sample.division, *form_), 0);
  // Selects and loads in one call, and the test owns the returned division. There is a single SM
  // row here, so nothing overwrites its selection code and dead wood share.
  std::unique_ptr<TOddeleni> division(SelectStandsOfDivision(100100, 0, 7, nullptr, *form_));
  TDrevina* species = division->GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPorostniSkupinaMN()->At(0)
                          ->GetEtazMN()->At(0)->GetDrevinaMN()->At(0);
  ASSERT_NE(species, nullptr);
  EXPECT_EQ(species->VYB_STR, "V");
  EXPECT_EQ(species->PROC_SOUS, 10);
  EXPECT_EQ(species->DR_ZAS_CEL, 400);
}

TEST_P(SqlSchemaTest, ARefusedStatementIsCountedAndAFailingCountRollsTheDivisionBack) {
  TSampleUnit sample;
  // A category row already there: the stand's first category is refused.
  ExecForm("INSERT INTO PREKRYV (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, KATEG_URC, KATEGORIE) "
          "VALUES (100100, 0, 7, 4012000, 'A''', '1', 0, 'x')");
  int failed = StoreOddeleniToDatabase(sample.division, *form_);
  // The clash concerns one category row. The writer counts it and goes on, so the stand itself is
  // still stored.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(Count("POROST"), 1);
  EXPECT_EQ(FailedStatementsMessage(failed), "Počet příkazů, které se nepodařilo zapsat do databáze: 1. Jsou uvedeny v souboru \"" +
                                                 LogFile() + "\".");
  // A fragment of the message is enough, so the path of the log file can be left out.
  rtl::test::Responder().Expect(rtl::mrOk, "Počet příkazů, které se nepodařilo zapsat do databáze: 1.");
  ReportFailedStatements(failed);
  ReportFailedStatements(0);  // nothing shown

  TSampleUnit another;
  another.division->ODD = 8;
  // The writer looks terrain types up in this table. Without it the lookup throws, which is not a
  // refused statement: the whole division is rolled back and the exception reaches the caller.
  ExecForm("DROP TABLE TER_TYPY");
  EXPECT_ANY_THROW(StoreOddeleniToDatabase(another.division, *form_));
  EXPECT_EQ(Count("POROST", "ODD=8"), 0);
  // Division 7 was committed by the earlier call, so the rollback of division 8 must not touch it.
  EXPECT_EQ(Count("POROST", "ODD=7"), 1);
}

TEST_P(SqlSchemaTest, WindowOperationsOnTheUnitTables) {
  TSampleUnit sample;
  // BK and JD are added after SM, so the order of the walk (SM, BK, JD) differs from the
  // alphabetical order and the test can tell the two apart.
  NewIn<TDrevina>(sample.storey->GetDrevinaMN(), "DR BK")->DR_ZKR = "BK";
  NewIn<TDrevina>(sample.storey->GetDrevinaMN(), "DR JD")->DR_ZKR = "JD";
  ASSERT_TRUE(StoreLHCToDatabase(sample.unit.get(), form_->Query1));
  ASSERT_EQ(StoreOddeleniToDatabase(sample.division, *form_), 0);

  // The comparison table: storey 1 with its three species, storey 2 alone;
  // the IDs follow the walk, the table its key.
  // Closing the unit tables disconnects: the next opening asks for the login.
  ExpectLogin();
  db::TTable species;
  // Sends the table file TBKoIDC1.DB into the test's temporary folder. It has to be set before the
  // build.
  form_->SpeciesRowTableFolder = dir_.Path();
  form_->BuildSpeciesRowTable(species);
  EXPECT_TRUE(rtl::FileExists(dir_.File("TBKoIDC1.DB")));
  std::vector<std::string> rows;
  for (species.First(); !species.Eof(); species.Next())
    rows.push_back(species.FieldByName("ID").AsString() + " " + species.FieldByName("ETAZ").AsString() + " " +
                   species.FieldByName("DR_ZKR").AsString());
  species.Close();
  // The ID counts the walk: SM 1, BK 2, JD 3, and 4 for storey 2, which has no species and still
  // gets a row with an empty abbreviation. The rows themselves come sorted by storey and
  // abbreviation.
  EXPECT_EQ(rows, (std::vector<std::string>{"2 1 BK", "3 1 JD", "1 1 SM", "4 2 "}));

  EXPECT_EQ(form_->TU_DREVINA.RecordCount(), 3);
  ExpectLogin();
  // Empties the detail tables and keeps LHC, so the unit stays in the list without any stands.
  form_->EmptyUnitTables();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  for (const char* table : {"POROST", "POROST_SKUP", "ETAZ", "DREVINA", "SKODY", "MAJETEK", "PREKRYV", "BEZLESI"})
    EXPECT_EQ(Count(table), 0) << table;
  EXPECT_EQ(Count("LHC"), 1);

  // A key that isn't listed leaves the query at its end, and that is how a caller recognises a
  // miss.
  form_->LocateUnit(999999, 0);
  EXPECT_TRUE(form_->QuLHC.Eof());
  form_->LocateUnit(100100, 0);
  EXPECT_FALSE(form_->QuLHC.Eof());
  EXPECT_EQ(form_->QuLHC.FieldByName("LHC_KOD").AsInteger(), 100100);
}

TEST_P(SqlSchemaTest, ApostropheTextsAreListedAndASecondPressHidesThem) {
  TSampleUnit sample;
  ASSERT_EQ(StoreOddeleniToDatabase(sample.division, *form_), 0);
  form_->FindApostropheTexts();
  ASSERT_EQ(form_->RichEdit1->Lines().Count(), 1);
  // The line is a condition to be pasted into a query; it names the row down to the group, with
  // the apostrophes shown as they are stored.
  EXPECT_EQ(form_->RichEdit1->Lines().Strings(0), "or( LHC_KOD=100100 and ODD=7 and DIL='A'' and POR='1' and PSK='1'' )");
  EXPECT_TRUE(form_->DBGrid1->Visible());
  form_->FindApostropheTexts();
  EXPECT_FALSE(form_->DBGrid1->Visible());
  EXPECT_TRUE(form_->GU_LHC->Visible());
}

TEST_P(SqlSchemaTest, TheWindowShowsItsControlTable) {
  EXPECT_EQ(form_->Caption(), "Seznam LHC");
  // Compares the built window with the table it is built from, row by row. The assertion on the
  // cast stops the test before a missing or wrongly typed control is used.
  for (const TControlRow& line : FU_DTB_LESControls()) {
    auto* control = dynamic_cast<TControl*>(form_->FindComponent(line.Name));
    ASSERT_NE(control, nullptr) << line.Name;
    EXPECT_TRUE(control->InheritsFrom(line.Class())) << line.Name;
    EXPECT_EQ(control->Left(), line.Left) << line.Name;
    EXPECT_EQ(control->Top(), line.Top) << line.Name;
    if (line.Caption) {
      EXPECT_EQ(control->Caption(), line.Caption) << line.Name;
    }
    // A control counts as visible unless its row says "False", so rows without the property expect
    // true.
    bool visible = true;
    for (const auto& [name, text] : line.Props)
      if (std::string(name) == "Visible") visible = text != "False";
    EXPECT_EQ(control->Visible(), visible) << line.Name;
  }
}

namespace {

// A progress box that notes whether the window's buttons were enabled when
// each line arrived.
class TButtonWatch final : public TStatusControl {
 public:
  explicit TButtonWatch(TFU_DTB_LES& form) : form_(form) {}
  void SetText(const std::string& text) override {
    Lines.push_back(text);
    // Once true it stays true, so a single line that arrives while the button is enabled fails the
    // test, whatever the later lines find.
    EnabledMeanwhile = EnabledMeanwhile || ControlByName<TButton>(form_, "BZobrazLHC").Enabled();
    // A click meanwhile starts nothing.
    ControlByName<TButton>(form_, "BVybCarka").OnClick(nullptr);
  }
  // Reports itself as not shown; the lines arrive through SetText all the same.
  bool Showing() override { return false; }
  void Repaint() override {}
  std::vector<std::string> Lines;
  bool EnabledMeanwhile = false;

 private:
  TFU_DTB_LES& form_;
};

}  // namespace

TEST_P(SqlSchemaTest, ButtonsAreDisabledWhileAnOperationRunsAndEnabledOnEveryWayOut) {
  TButtonWatch watch(*form_);
  // The form keeps the address of a local object, so the box has to be taken away again before the
  // test ends.
  form_->SetProgressBox(&watch);
  TButton& list = ControlByName<TButton>(*form_, "BZobrazLHC");
  ExpectLogin();
  form_->SetTableLinks();
  EXPECT_FALSE(watch.EnabledMeanwhile);
  EXPECT_FALSE(watch.Lines.empty());
  // The handler is called directly, past the disabled state of the button, so this also shows that
  // the handler itself starts nothing while an operation runs.
  EXPECT_FALSE(form_->DBGrid1->Visible());  // the apostrophe search never ran
  EXPECT_TRUE(list.Enabled());

  // An operation that fails: the engine's error through the exception
  // handler, the buttons enabled again.
  ExecForm("DROP TABLE LHC");
  ExpectLogin();
  // Each engine words it its own way; the message is the system's Czech one.
  rtl::test::Responder().Expect(rtl::mrOk, "databáz");
  // The exception must not escape from the click: it is shown as a message, and the buttons and
  // Busy are reset as after a success.
  ControlByName<TButton>(*form_, "BBezVazeb").OnClick(nullptr);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_TRUE(list.Enabled());
  EXPECT_FALSE(form_->Busy());
  form_->SetProgressBox(nullptr);
}

namespace {

class TLineRecorder final : public TStatusControl {
 public:
  void SetText(const std::string& text) override { Lines.push_back(text); }
  bool Showing() override { return false; }
  void Repaint() override {}
  std::vector<std::string> Lines;
};

}  // namespace

TEST_P(SqlSchemaTest, TheUnitObjectsProgressBoxFollowsTheStandGroups) {
  TSampleUnit sample;
  TLineRecorder box;
  TObecnyLesniPrvek* asked = nullptr;
  // The finder is global and refers to local variables, so it is cleared right after the store;
  // left in place it would be called with dangling references by a later test.
  SetUnitProgressBoxFinder([&](TObecnyLesniPrvek* element) {
    asked = element;
    return &box;
  });
  EXPECT_EQ(StoreOddeleniToDatabase(sample.division, *form_), 0);
  SetUnitProgressBoxFinder(nullptr);
  EXPECT_EQ(asked, sample.group);
  // One stand group gives two lines, one when it begins and one when it is done.
  ASSERT_EQ(box.Lines.size(), 2u);
  EXPECT_EQ(box.Lines[0].rfind("Ukladam do idc ", 0), 0u);
  EXPECT_EQ(box.Lines[1], " provedeno ");
}

// What the schema has a place for comes back: the whole allowable cut as
// ETAT_TO + ETAT_TV, the owner kind, the group's cadastral area, a period
// held year first, the whole of a long note as one line. Other areas and
// special statuses have no table: the protocol counts their rows once, and
// says when ETAT is not the sum it keeps.
TEST_P(SqlSchemaTest, WhatTheSchemaHoldsComesBackAndTheProtocolNamesTheRest) {
  TSampleUnit sample;
  // The stored date must not depend on the order in which the object holds it; it reads back as
  // 1.1.2010.
  sample.unit->LHP_OD = "2010-01-01";
  // Differs on purpose from 700 + 500 = 1200. The schema keeps the sum, so 1300 is lost and the
  // protocol has to say so.
  sample.unit->ETAT = 1300;
  std::string note;
  // Every fifth word is followed by two blanks, so a reader that rejoins pieces and squeezes
  // blanks would change the note.
  for (int i = 0; note.size() < 600; ++i) note += "slovo" + std::to_string(i) + (i % 5 == 4 ? "  " : " ");
  note.resize(600);
  // The cut at 600 may fall on a blank, which trimming could drop; a letter at the end keeps the
  // comparison exact.
  note.back() = 'z';
  sample.stand->SetPOR_TEXT_Vse(note);
  for (const char* number : {"3", "3"}) NewIn<TOstatni>(sample.stand->GetOstatniMN(), std::string("O ") + number);
  NewIn<TZvlSt>(sample.stand->GetZvlStMN(), "Z 1");
  sample.group->SetPropValue("LVS", "5");
  ASSERT_TRUE(StoreLHCToDatabase(sample.unit.get(), form_->Query1));
  ASSERT_EQ(StoreOddeleniToDatabase(sample.division, *form_), 0);
  const std::vector<std::string> protocol = SqlTransferProtocol();
  // The header, at least one column line and the three closing lines make five. The assertion also
  // keeps the indexes n - 3 to n - 1 valid.
  ASSERT_GE(protocol.size(), 5u);
  const size_t n = protocol.size();
  EXPECT_EQ(protocol[0].rfind("Databáze LHP nemá místo pro sloupce níže", 0), 0u) << protocol[0];
  // A line a column that held a value, with the rows that held one.
  for (size_t i = 1; i + 3 < n; ++i)
    EXPECT_EQ(protocol[i].rfind("Databáze LHP nemá místo pro sloupec ", 0), 0u) << protocol[i];
  EXPECT_NE(std::find(protocol.begin(), protocol.end(),
                      "Databáze LHP nemá místo pro sloupec LVS (porostní skupina), řádků s hodnotou: 1"),
            protocol.end())
      << ::testing::PrintToString(protocol);
  EXPECT_EQ(protocol[n - 3], "Ostatní plochy databáze LHP neobsahuje: nepřeneseno řádků 2.");
  EXPECT_EQ(protocol[n - 2], "Zvláštní statuty databáze LHP neobsahuje: nepřeneseno řádků 1.");
  EXPECT_EQ(protocol[n - 1], "Etát LHC se liší od součtu etátu těžby obnovní a výchovné: databáze LHP drží jen ten součet.");

  TLHC unit;
  LoadLHCFromDatabase(&unit, form_->QuNact, 100100, 0);
  EXPECT_EQ(unit.LHP_OD, "1.1.2010");
  EXPECT_EQ(unit.ETAT, 1200);
  SelectStandsOfUnit(100100, 0, *form_);
  std::unique_ptr<TOddeleni> division(LoadOddeleniFromDatabase(*form_, nullptr, 0, 100100));
  TPorost* stand = division->GetDilecMN()->At(0)->GetPorostMN()->At(0);
  EXPECT_EQ(stand->GetPOR_TEXT_Vse(), note);
  EXPECT_EQ(stand->MAJ_DRUH, 2);
  TPorostniSkupina* group = stand->GetPorostniSkupinaMN()->At(0);
  EXPECT_EQ(group->KU_KOD, 600001);
  // The storey without an area of a group of area 3.5.
  EXPECT_EQ(group->GetEtazMN()->At(0)->PODIL_ET, 0);

  // A unit whose ETAT is the sum has nothing to say about it.
  sample.unit->ETAT = 1200;
  // The unit 100100/0 is already stored, so a new second key is needed for the insert to go in.
  sample.unit->LHC_KOD_ID = 1;
  ASSERT_TRUE(StoreLHCToDatabase(sample.unit.get(), form_->Query1));
  EXPECT_EQ(SqlTransferProtocol().size(), 1u);
}
