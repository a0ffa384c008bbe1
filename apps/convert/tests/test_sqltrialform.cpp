/*
 * Drives the trial SQL form through its buttons against a real database, once on SQLite and once
 * on PostgreSQL. The fixture writes an alias file, creates the tables on a connection of its own
 * and only then makes the form. The tests queue the expected dialogs, click, and read the results
 * back through the form's connection. The responder, the alias file and that connection outlive a
 * single form, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "SqlPlanTestSupport.h"
#include "db/Aliases.h"
#include "db/Errors.h"
#include "db/Query.h"
#include "db/Session.h"
#include "moventa/SqlTrialForm.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The trial SQL form on a test database behind the alias "pokus" (an SQLite
// file, or a schema of its own on the PostgreSQL test server) holding the
// tables lhc and oddeleni.
class SqlTrialForm : public ::testing::TestWithParam<db::AliasKind> {
 protected:
  void SetUp() override {
    rtl::SetUserInteraction(&rtl::test::Responder());
    rtl::test::Responder().Clear();
    std::string ini = "[pokus]\r\nKind=SQLite\r\nFile=pokus.sqlite\r\n";
    if (GetParam() == db::AliasKind::PostgreSQL) {
      // A skip leaves SetUp here but TearDown still runs; schema_ is still empty, so no DROP is
      // sent.
      if (Env("SX_PG_HOST").empty())
        GTEST_SKIP() << "No PostgreSQL test server (scripts/test.sh starts one); the PostgreSQL case is skipped.";
      // Process id and test name keep concurrent runs apart: process 4711 gets
      // sxfsql_4711_connectlistinsertandcreatebezlesi_postgresql, the slash before the parameter's
      // name turned into an underscore below. Lower case matches how PostgreSQL folds the unquoted
      // name in CREATE SCHEMA.
      schema_ = "sxfsql_" + std::to_string(getpid()) + "_" +
                rtl::LowerCase(::testing::UnitTest::GetInstance()->current_test_info()->name());
      for (char& c : schema_)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      ini = "[pokus]\r\nKind=PostgreSQL\r\nHost=" + Env("SX_PG_HOST") + "\r\nPort=" + Env("SX_PG_PORT") +
            "\r\nDatabase=" + Env("SX_PG_DATABASE") + "\r\nUser=" + sqltest::TestUser(GetParam()) +
            "\r\nSchema=" + schema_ + "\r\n";
    }
    ini_ = ini;
    dir_.Write("ALIASES.INI", ini);
    db::SetAliasFile(dir_.File("ALIASES.INI"));
    sqltest::EnsureQtApplication();
    if (!schema_.empty()) Exec("CREATE SCHEMA " + schema_);
    Exec("CREATE TABLE lhc (LHC_KOD integer, LHC_KOD_ID integer)");
    Exec("CREATE TABLE oddeleni (VAZBA integer, ODD integer, ID integer)");
    form_ = std::make_unique<TFSQL>();
  }
  // The form and its connections go first, since an open transaction on the tables would block
  // DROP SCHEMA. The alias file is given up after the drop, which still opens "pokus".
  void TearDown() override {
    form_.reset();
    FreeSqlTrialConnections();
    if (!schema_.empty()) Exec("DROP SCHEMA " + schema_ + " CASCADE");
    db::SetAliasFile("");
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  }
  // Runs a statement on a connection of its own and commits.
  void Exec(const std::string& sql) {
    db::TDatabase own;
    own.SetDatabaseName("FSQL_TEST");
    own.AliasName = "pokus";
    own.Open();
    db::TQuery q;
    q.SetDatabaseName("FSQL_TEST");
    q.SQL.Add(sql);
    q.ExecSQL();
    own.Commit();
  }
  // The names of the columns of a table, read through the form's connection.
  std::vector<std::string> Columns(const std::string& table) {
    db::TQuery q;
    q.SetDatabaseName(SqlTrialConnection()->GetDatabaseName());
    q.SQL.Add("select * from " + table);
    q.Open();
    std::vector<std::string> names;
    // PostgreSQL folds unquoted names to lower case and SQLite keeps them as written; upper case
    // lets one expectation serve both.
    for (int i = 0; i < q.FieldCount(); ++i) names.push_back(rtl::UpperCase(q.Fields(i).FieldName));
    q.Close();
    return names;
  }
  // Needs a connected form. Reading on the form's own connection also counts rows it has not
  // committed yet.
  int64_t Count(const std::string& table, const std::string& where) {
    db::TQuery q;
    q.SetDatabaseName(SqlTrialConnection()->GetDatabaseName());
    q.SQL.Add("select count(*) from " + table + " where " + where);
    q.Open();
    const int64_t n = q.Fields(0).AsInteger();
    q.Close();
    return n;
  }

  rtl::test::TempDir dir_;
  std::string schema_, ini_;
  std::unique_ptr<TFSQL> form_;
};

TEST_P(SqlTrialForm, ListingBeforeAnyConnectionAsksToConnect) {
  rtl::test::Responder().Expect(1, "napřed se připoj");
  form_->Button1->Click();
  EXPECT_EQ(SqlTrialConnection(), nullptr);
}

TEST_P(SqlTrialForm, ConnectListInsertAndCreateBezlesi) {
  Exec("INSERT INTO lhc (LHC_KOD, LHC_KOD_ID) VALUES (123, 4)");
  Exec("INSERT INTO lhc (LHC_KOD, LHC_KOD_ID) VALUES (456, 1)");
  // One message for connecting, one for each lhc row, then one each for the insert and the new
  // table.
  for (const char* text : {"pripojeni probehlo v poradku", "123", "456", "Provedeno.", "Provedeno."})
    rtl::test::Responder().Expect(1, text);
  form_->ButPripojit->Click();
  db::TDatabase* first = SqlTrialConnection();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->Connected());
  form_->Button1->Click();
  form_->ButInsert->Click();
  form_->ButCreateTable->Click();
  // Results are read before the repeated create below, because in PostgreSQL a failed statement
  // blocks the rest of its transaction.
  EXPECT_EQ(Count("oddeleni", "VAZBA=0 and ODD=12 and ID=2"), 1);

  const std::vector<std::string> columns = Columns("Bezlesi");
  // Stops the test here on a wrong count, as index 62 below needs all 63 columns.
  ASSERT_EQ(columns.size(), 63u);
  EXPECT_EQ(columns[0], "VAZBA");
  EXPECT_EQ(columns[4], "MAJ_DRUH");
  EXPECT_EQ(columns[33], "VYUZITI");
  EXPECT_EQ(columns[62], "SLT_BR");

  // A second table of the same name is the engine's error; the form stays usable.
  EXPECT_THROW(form_->ButCreateTable->Click(), db::EDatabaseError);

  // Each press makes a new connection; the earlier one stays connected.
  rtl::test::Responder().Expect(1, "pripojeni probehlo v poradku");
  form_->ButPripojit->Click();
  EXPECT_NE(SqlTrialConnection(), first);
  EXPECT_TRUE(first->Connected());
}

TEST_P(SqlTrialForm, AFailedConnectionIsReportedAndListingStillAsksToConnect) {
  // A host that is an absolute path means a Unix socket directory to PostgreSQL's client; none
  // exists here, so connecting fails without any network.
  dir_.Write("ALIASES.INI", "[pokus]\r\nKind=PostgreSQL\r\nHost=" + dir_.File("no-server") +
                                "\r\nPort=1\r\nDatabase=none\r\nUser=none\r\n");
  rtl::test::Responder().Expect(1, "pripojeni se nezdařilo");
  rtl::test::Responder().Expect(1, "napřed se připoj");
  form_->ButPripojit->Click();
  form_->Button1->Click();
  EXPECT_THROW(form_->ButInsert->Click(), db::EDatabaseError);
  // TearDown needs the working alias again to drop the schema.
  dir_.Write("ALIASES.INI", ini_);
}

INSTANTIATE_TEST_SUITE_P(Engines, SqlTrialForm, ::testing::Values(db::AliasKind::SQLite, db::AliasKind::PostgreSQL),
                         [](const auto& info) { return info.param == db::AliasKind::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
