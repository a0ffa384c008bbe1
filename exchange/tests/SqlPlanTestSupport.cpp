/*
 * Gives each test a database of its own, on SQLite or PostgreSQL, and a window logged in to it.
 * Setup writes the alias file, creates the tables over a short-lived connection and only then
 * opens the window, whose login dialog is answered from a queued reply. The helpers then run
 * statements either on a separate connection or on the window's own.
 */
#include "SqlPlanTestSupport.h"

#include <cstdlib>
#include <unistd.h>

#include "db/Query.h"
#include "db/Session.h"
#include "exchange/LHPDatabase.h"
#include "rtl/Text.h"
#include "ui/Forms.h"

namespace sqltest {

namespace {

std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

void EnsureQtApplication() {
  // Qt refers to argc and argv for as long as the application lives, so they are static, like the
  // runtime directory below.
  static int argc = 1;
  static char name[] = "sx_exchange_tests";
  static char* argv[] = {name, nullptr};
  if (ui::ApplicationReady()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static rtl::test::TempDir runtime;
  ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 0);
  ui::InitApplication(argc, argv);
}

std::string TestUser(db::AliasKind kind) { return kind == db::AliasKind::PostgreSQL ? EnvText("SX_PG_USER") : "LHP"; }

void SqlPlanTest::SetUp() {
  std::string ini = "[LHP]\r\nKind=SQLite\r\nFile=lhp.sqlite\r\n";
  user_ = TestUser(GetParam());
  if (GetParam() == db::AliasKind::PostgreSQL) {
    // Skipping leaves the schema name empty, so TearDown, which still runs, drops nothing.
    if (EnvText("SX_PG_HOST").empty())
      GTEST_SKIP() << "No PostgreSQL test server (scripts/test.sh starts one); the PostgreSQL case is skipped.";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    schema_ = "sxx_" + std::to_string(getpid()) + "_" + rtl::LowerCase(info->name());
    // The name goes unquoted into SQL, so other characters become "_": process 4711 and test
    // Writes/1 give sxx_4711_writes_1. The process number keeps parallel runs apart.
    for (char& c : schema_)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    ini = "[LHP]\r\nKind=PostgreSQL\r\nHost=" + EnvText("SX_PG_HOST") + "\r\nPort=" + EnvText("SX_PG_PORT") +
          "\r\nDatabase=" + EnvText("SX_PG_DATABASE") + "\r\nUser=nobody\r\nSchema=" + schema_ + "\r\n";
  }
  dir_.Write("ALIASES.INI", ini);
  db::SetAliasFile(dir_.File("ALIASES.INI"));
  db::SetSqlErrorLogFile(LogFile());
  EnsureQtApplication();
  {
    // The block ends this connection before the window opens its own.
    db::TDatabase setup;
    PresetLHPConnection(setup, "LHP_SETUP");
    setup.Params.Clear();
    setup.Params.Add("USER NAME=" + user_);
    setup.Open();
    // Only PostgreSQL has a schema name; the schema has to exist before the tables are created.
    if (!schema_.empty()) {
      db::TQuery q;
      q.SetDatabaseName("LHP_SETUP");
      q.SQL.Add("CREATE SCHEMA " + schema_);
      q.ExecSQL();
      setup.Commit();
    }
    CreateLHPSchema(setup);
  }
  form_ = std::make_unique<TFU_DTB_LES>();
  // The answer must be queued first, because the login dialog comes up while the table is being
  // opened.
  ExpectLogin();
  form_->OpenLHCTable();
  ASSERT_TRUE(form_->LHP_DATABASE.Connected());
}

void SqlPlanTest::TearDown() {
  // The window goes first, since locks held by its connection could make DROP SCHEMA wait. The
  // alias file is reset last because the drop still connects through it.
  form_.reset();
  if (!schema_.empty()) ExecOwn("DROP SCHEMA " + schema_ + " CASCADE");
  db::SetAliasFile("");
  db::SetSqlErrorLogFile("");
}

void SqlPlanTest::ExpectLogin(const std::string& alias) {
  rtl::DialogAnswer answer;
  answer.Alias = alias;
  answer.UserName = user_;
  answer.Password = "zuh";
  rtl::test::Responder().Expect(rtl::mrOk, "Vyběr database LHP", answer);
}

void SqlPlanTest::ExecOwn(const std::string& sql) {
  db::TDatabase own;
  PresetLHPConnection(own, "LHP_OWN");
  own.Params.Clear();
  own.Params.Add("USER NAME=" + user_);
  own.Open();
  // Declared after the connection, so it is destroyed before it.
  db::TQuery q;
  q.SetDatabaseName("LHP_OWN");
  q.SQL.Add(sql);
  q.ExecSQL();
  own.Commit();
}

void SqlPlanTest::ExecForm(const std::string& sql) {
  db::TQuery q;
  q.SetDatabaseName("LHP_ORAC");
  q.SQL.Add(sql);
  q.ExecSQL();
  form_->LHP_DATABASE.Commit();
}

int64_t SqlPlanTest::Count(const std::string& table, const std::string& where) {
  db::TQuery q;
  q.SetDatabaseName("LHP_ORAC");
  // The condition comes without the word "where"; an empty one counts the whole table. Running on
  // the window's connection, the count also sees changes not yet committed there.
  q.SQL.Add("select count(*) from " + table + (where.empty() ? "" : " where " + where));
  q.Open();
  int64_t n = q.Fields(0).AsInteger();
  q.Close();
  return n;
}

}  // namespace sqltest
