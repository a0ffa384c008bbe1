/*
 * Tests the exchange import against real databases: small .FST files go into a temporary folder,
 * the import runs on them, and the stored rows are counted with SQL. Both fixtures put identity
 * 123/4 into the database first, so the identity written in LHC.FST is already taken and the
 * import has to ask for another. The dialogs are answered from a queue that each test fills before
 * it calls the import. Message boxes go to the shared responder, where a test registers the texts
 * it expects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "MoventaTestSupport.h"
#include "SqlPlanTestSupport.h"
#include "db/Aliases.h"
#include "db/Query.h"
#include "db/Session.h"
#include "exchange/TransferReport.h"
#include "rtl/TestSupport.h"
#include "exchange/FOraDAZ.h"
#include "exchange/SqlTransferDialogs.h"
#include "moventa/ImportStandard.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

namespace fs = std::filesystem;

namespace {

using TKeptStatus = moventa::test::TKeptLines;

// The identity dialog "Zadej LHC" answered from a queue of (code, id) pairs,
// left with Storno when the queue is empty; every showing counted.
void AnswerIdentityDialogs(std::deque<std::pair<std::string, std::string>>& answers, int& shown) {
  // The runner keeps references to the queue and the counter, not copies. Both must therefore
  // outlive it, which is why each TearDown installs an empty runner before the fixture's members
  // go.
  SetSqlDialogRunner([&answers, &shown](TForm& dialog) {
    ++shown;
    if (answers.empty()) return;  // closed: Storno
    auto [code, id] = answers.front();
    answers.pop_front();
    // The cast is to a reference, so a dialog of another class throws std::bad_cast here instead
    // of being answered with the wrong fields.
    auto& key = dynamic_cast<TFVybLHCID&>(dialog);
    key.ELHC_KOD->SetText(code);
    key.ELHC_KOD_ID->SetText(id);
    ControlByName<TButton>(dialog, "BOK").Click();
  });
}

// The exchange import into the SQL database (kind 1): the unit's identity is
// asked with "Zadej LHC" until a free one is given or the dialog is left.
class StandardImportSql : public sqltest::SqlPlanTest {
 protected:
  void SetUp() override {
    rtl::SetUserInteraction(&rtl::test::Responder());
    savedHome_ = rtl::HomeFolder();
    sqltest::SqlPlanTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the rest of the preparation runs.
    if (IsSkipped() || HasFatalFailure()) return;
    rtl::SetHomeFolder(dir_.Path());
    fs::create_directories(dir_.Path() + "ciselnik");
    fs::copy_file(std::string(SX_SAMPLE_DATA_DIR) + "/ciselnik/CisDokum.DB", dir_.Path() + "ciselnik/CisDokum.DB");
    iskvr_ = dir_.Path() + "IS";
    fs::create_directories(iskvr_);
    Write("LHC.FST", {"LHC_KOD", "LHC_KOD_ID", "LHC_NAZ"}, {"123", "4", "Lesy"});
    Write("PP.FST", {"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "ZAST"}, {"1", "A", "1", "1a/1", "1", "SM", "100"});
    // The same pair as in LHC.FST above, so the file's own identity collides with a stored unit.
    ExecForm("INSERT INTO LHC (LHC_KOD, LHC_KOD_ID) VALUES (123, 4)");
    // The queue is still empty at this point; what a test assigns to answers_ later is seen
    // through the reference.
    AnswerIdentityDialogs(answers_, dialogs_);
  }
  void TearDown() override {
    SetSqlDialogRunner({});
    rtl::SetHomeFolder(savedHome_);
    sqltest::SqlPlanTest::TearDown();
  }
  // Writes a one-row table: a line "@", a line "&", the column count, one column name per line,
  // the row count, then the values joined by "@". LHC.FST thus ends with the lines "1" and
  // "123@4@Lesy". Binary mode keeps the written CR LF unchanged on every platform.
  void Write(const std::string& name, const std::vector<std::string>& columns, const std::vector<std::string>& row) {
    std::ofstream out(iskvr_ + "/" + name, std::ios::binary);
    out << "@\r\n&\r\n" << columns.size() << "\r\n";
    for (const std::string& c : columns) out << c << "\r\n";
    out << "1\r\n";
    for (size_t i = 0; i < row.size(); ++i) out << (i ? "@" : "") << row[i];
    out << "\r\n";
  }
  std::string savedHome_, iskvr_;
  std::deque<std::pair<std::string, std::string>> answers_;
  int dialogs_ = 0;
};

TEST_P(StandardImportSql, AnExistingIdentityIsAskedAgainAndCancelStoresNothing) {
  // One answer for two showings: 123/4 is refused as existing, then the second dialog finds the
  // queue empty and is left with Storno. The single LHC row counted below is the one from SetUp.
  answers_ = {{"123", "4"}};
  rtl::test::Responder().Expect(1, "Nelze zkopírovat. LHC_KOD \"123\", LHC_KOD_ID \"4\" již existuje. Zadej znovu.");
  TLesniCelek unit;
  EXPECT_FALSE(ImportStandard98(1, form_.get(), iskvr_, unit));
  EXPECT_EQ(dialogs_, 2);
  EXPECT_EQ(Count("LHC"), 1);
  EXPECT_EQ(Count("POROST"), 0);
}

// The other area of OST.FST reaches the writer, whose protocol counts it.
TEST_P(StandardImportSql, AFreeIdentityIsStoredWithTheUnit) {
  Write("OST.FST", {"ODD", "DIL", "POR", "OST", "OST_P"}, {"1", "A", "1", "1", "0.20"});
  // The first pair is refused and the second is free, hence two showings and one "Zadej znovu"
  // message.
  answers_ = {{"123", "4"}, {"123", "5"}};
  rtl::test::Responder().Expect(1, "již existuje. Zadej znovu.");
  rtl::test::Responder().Expect(1, "hotovo");
  TLesniCelek unit;
  std::vector<TTransferReport> reports;
  TTransferReportSink previous = SetTransferReportSink([&](const TTransferReport& r) { reports.push_back(r); });
  EXPECT_TRUE(ImportStandard98(1, form_.get(), iskvr_, unit));
  // The sink refers to the local vector, so the previous one is put back before the test ends. The
  // check above is an EXPECT, not an ASSERT, so a failed import still reaches this line.
  SetTransferReportSink(previous);
  EXPECT_EQ(dialogs_, 2);
  EXPECT_EQ(Count("LHC", "LHC_KOD=123 and LHC_KOD_ID=5"), 1);
  EXPECT_EQ(Count("POROST", "LHC_KOD_ID=5"), 1);
  // The transfer's report tells it once.
  ASSERT_EQ(reports.size(), 1u);
  // Whole lines are compared; the closing 1 is the single row written to OST.FST.
  EXPECT_EQ(std::count(reports[0].Lines.begin(), reports[0].Lines.end(),
                       "Ostatní plochy databáze LHP neobsahuje: nepřeneseno řádků 1."),
            1);
}

INSTANTIATE_TEST_SUITE_P(Engines, StandardImportSql, ::testing::Values(db::AliasKind::SQLite, db::AliasKind::PostgreSQL),
                         [](const auto& info) { return info.param == db::AliasKind::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace

namespace {

// The 2000 edition into the enterprise schema (kind 2, an SQLite file of the
// schema): the identity is asked against T_LHC, the header goes in once and
// every division of the records is stored under the identity given.
class StandardImportDaz : public ::testing::Test {
 protected:
  void SetUp() override {
    rtl::SetUserInteraction(&rtl::test::Responder());
    savedHome_ = rtl::HomeFolder();
    rtl::SetHomeFolder(dir_.Path());
    fs::create_directories(dir_.Path() + "ciselnik");
    fs::copy_file(std::string(SX_SAMPLE_DATA_DIR) + "/ciselnik/CisDokum.DB", dir_.Path() + "ciselnik/CisDokum.DB");
    dir_.Write("ALIASES.INI", "[DAZ]\r\nKind=SQLite\r\nFile=daz.sqlite\r\n");
    db::SetAliasFile(dir_.File("ALIASES.INI"));
    sqltest::EnsureQtApplication();
    {
      // A connection of its own creates the schema and commits it, then goes out of scope before
      // the form connects through the same alias.
      db::TDatabase setup;
      setup.SetDatabaseName("DAZ_SETUP");
      setup.AliasName = "DAZ";
      setup.Open();
      CreateDazSchema(setup);
      setup.Commit();
    }
    form_ = std::make_unique<TFOraDAZ>();
    ASSERT_TRUE(ConnectEnterpriseDatabase(*form_, form_->DAZ_Database, "DAZ", "DAZ"));
    Exec("INSERT INTO T_LHC (LHC_KOD, LHC_ID) VALUES (123, 4)");
    iskvr_ = dir_.Path() + "IS";
    fs::create_directories(iskvr_);
    WriteRecords("LHC.FST", {"LHC_KOD", "LHC_KOD_ID", "LHC_NAZ"}, {{"123", "4", "Lesy"}});
    // Two rows in divisions 1 and 2, which give the two T_ODD and two T_POR rows expected after a
    // successful import.
    WriteRecords("PP.FST", {"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "ZAST"},
                 {{"1", "A", "1", "1a/1", "1", "SM", "100"}, {"2", "B", "1", "1b/1", "1", "BK", "100"}});
    AnswerIdentityDialogs(answers_, dialogs_);
  }
  void TearDown() override {
    SetSqlDialogRunner({});
    // The form goes while the alias file and the home folder it was connected under are still set.
    form_.reset();
    db::SetAliasFile("");
    rtl::SetHomeFolder(savedHome_);
  }
  // The same layout as Write in the SQL fixture, but with any number of rows; the row count line
  // comes from rows.size().
  void WriteRecords(const std::string& name, const std::vector<std::string>& columns,
                    const std::vector<std::vector<std::string>>& rows) {
    std::ofstream out(iskvr_ + "/" + name, std::ios::binary);
    out << "@\r\n&\r\n" << columns.size() << "\r\n";
    for (const std::string& c : columns) out << c << "\r\n";
    out << rows.size() << "\r\n";
    for (const auto& row : rows) {
      for (size_t i = 0; i < row.size(); ++i) out << (i ? "@" : "") << row[i];
      out << "\r\n";
    }
  }
  // Needs form_ to be connected already, since the commit goes through its DAZ_Database.
  void Exec(const std::string& sql) {
    db::TQuery q;
    q.SetDatabaseName("DAZ_ORAC");
    q.SQL.Add(sql);
    q.ExecSQL();
    form_->DAZ_Database.Commit();
  }
  // Expects a select whose first column is a number. The commit comes first, so rows still pending
  // on the form's connection become permanent and are counted too.
  int64_t Count(const std::string& sql) {
    form_->DAZ_Database.Commit();
    db::TQuery q;
    q.SetDatabaseName("DAZ_ORAC");
    q.SQL.Add(sql);
    q.Open();
    const int64_t n = q.Fields(0).AsInteger();
    q.Close();
    return n;
  }
  rtl::test::TempDir dir_;
  std::string savedHome_, iskvr_;
  std::unique_ptr<TFOraDAZ> form_;
  std::deque<std::pair<std::string, std::string>> answers_;
  int dialogs_ = 0;
};

// The other area of OST.FST, which the schema has no table for, is told.
TEST_F(StandardImportDaz, TheDivisionsGoInUnderTheFreeIdentityGiven) {
  WriteRecords("OST.FST", {"ODD", "DIL", "POR", "OST", "OST_P"}, {{"2", "B", "1", "1", "0.20"}});
  answers_ = {{"123", "4"}, {"123", "5"}};
  rtl::test::Responder().Expect(1, "Nelze zkopírovat. LHC_KOD \"123\", LHC_KOD_ID \"4\" již existuje. Zadej znovu.");
  rtl::test::Responder().Expect(1, "hotovo");
  TLesniCelek unit;
  TKeptStatus progress;
  // Collects the progress lines of the import, so that the note about the untransferred OST.FST
  // row can be looked up afterwards.
  unit.ProgressEdit = &progress;
  EXPECT_TRUE(ImportStandard2000(2, nullptr, form_.get(), iskvr_, unit));
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(std::count(progress.Lines.begin(), progress.Lines.end(),
                       "Ostatní plochy podnikové schéma neobsahuje: nepřeneseno řádků 1."),
            1);
  EXPECT_EQ(dialogs_, 2);
  EXPECT_EQ(Count("select count(*) from T_LHC where LHC_KOD=123 and LHC_ID=5"), 1);
  // The row 123/4 from SetUp and the new 123/5; a header stored twice would give 3.
  EXPECT_EQ(Count("select count(*) from T_LHC"), 2);
  EXPECT_EQ(Count("select count(*) from T_ODD where LHC_ID=5"), 2);
  // The files carry identity 4, so a row here would mean that the identity from the file was used
  // instead of the one given in the dialog.
  EXPECT_EQ(Count("select count(*) from T_ODD where LHC_ID=4"), 0);
  EXPECT_EQ(Count("select count(*) from T_POR where LHC_ID=5"), 2);
}

// answers_ stays empty, so the first showing is already left with Storno and the only T_LHC row is
// the one from SetUp.
TEST_F(StandardImportDaz, CancellingTheIdentityStoresNothing) {
  TLesniCelek unit;
  EXPECT_FALSE(ImportStandard2000(2, nullptr, form_.get(), iskvr_, unit));
  EXPECT_EQ(dialogs_, 1);
  EXPECT_EQ(Count("select count(*) from T_LHC"), 1);
  EXPECT_EQ(Count("select count(*) from T_ODD"), 0);
}

}  // namespace
