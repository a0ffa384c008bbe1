// SQL databases: the same statements on an SQLite file and on PostgreSQL
// (the test server that scripts/test.sh starts), transactions, bound
// parameters, the error log, and the alias settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "TestTables.h"
#include "db/Aliases.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Table.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "rtl/TestSupport.h"

using namespace db;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A database of the plan's SQL schema on the kind of server of the test's
// parameter; for PostgreSQL a schema of its own, dropped afterwards.
class ServerSql : public ::testing::TestWithParam<AliasKind> {
 protected:
  void SetUp() override {
    std::string ini = "[LHP]\r\nKind=SQLite\r\nFile=lhp.sqlite\r\n";
    if (GetParam() == AliasKind::PostgreSQL) {
      if (Env("SX_PG_HOST").empty())
        GTEST_SKIP() << "No PostgreSQL test server (scripts/test.sh starts one); the PostgreSQL case is skipped.";
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      schema_ = "sx_" + std::to_string(getpid()) + "_" + rtl::LowerCase(info->name());
      for (char& c : schema_)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      ini = "[LHP]\r\nKind=PostgreSQL\r\nHost=" + Env("SX_PG_HOST") + "\r\nPort=" + Env("SX_PG_PORT") + "\r\nDatabase=" +
            Env("SX_PG_DATABASE") + "\r\nUser=nobody\r\nSchema=" + schema_ + "\r\n";
    }
    dir_.Write("ALIASES.INI", ini);
    SetAliasFile(dir_.File("ALIASES.INI"));
    SetSqlErrorLogFile(dir_.File("ChybyORA.TXT"));
    db_ = std::make_unique<TDatabase>();
    Connect(*db_);
    if (!schema_.empty()) Exec({"CREATE SCHEMA " + schema_});
    Exec({"CREATE TABLE LHC (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, LHP_OD DATE, LHC_NAZ VARCHAR(50), ETAT_TO INTEGER, "
          "PSK_P NUMERIC(10,2), NAHRANO TIMESTAMP)"});
    db_->Commit();
  }

  void TearDown() override {
    if (db_ && !schema_.empty()) {
      db_->Rollback();
      Exec({"DROP SCHEMA " + schema_ + " CASCADE"});
      db_->Commit();
    }
    db_.reset();
    SetAliasFile("");
    SetSqlErrorLogFile("");
  }

  // The connection as the programs make it: alias LHP, database LHP_ORAC,
  // the login in the parameter lines (the test server's user wins over the
  // settings file's).
  void Connect(TDatabase& db) {
    db.SetDatabaseName("LHP_ORAC");
    db.AliasName = "LHP";
    db.LoginPrompt = false;
    db.Params.Clear();
    db.Params.Add("SQLPASSTHRU MODE=SHARED NOAUTOCOMMIT");
    db.Params.Add("USER NAME=" + (GetParam() == AliasKind::PostgreSQL ? Env("SX_PG_USER") : std::string("LHP")));
    db.Params.Add("PASSWORD=zuh");
    db.Open();
  }

  int64_t Exec(std::initializer_list<std::string> lines) {
    TQuery q;
    q.SetDatabaseName("LHP_ORAC");
    for (const auto& l : lines) q.SQL.Add(l);
    q.ExecSQL();
    return q.RowsAffected();
  }

  int64_t Count(const std::string& where = "") {
    TQuery q;
    q.SetDatabaseName("LHP_ORAC");
    q.SQL.Add("Select count(*) from LHC");
    if (!where.empty()) q.SQL.Add(where);
    q.Open();
    return q.Fields(0).AsInteger();
  }

  void InsertUnit(TQuery& q, int kod, int id, const std::string& name) {
    q.Close();
    q.SetDatabaseName("LHP_ORAC");
    q.SQL.Clear();
    q.SQL.Add("INSERT INTO LHC(LHC_KOD,LHC_KOD_ID,LHP_OD,LHC_NAZ,ETAT_TO,PSK_P,NAHRANO)");
    q.SQL.Add("VALUES      (:LHC_KOD,:LHC_KOD_ID,:LHP_OD,:LHC_NAZ,:ETAT_TO,:PSK_P,:NAHRANO)");
    q.ParamByName("LHC_KOD").SetAsInteger(kod);
    q.ParamByName("LHC_KOD_ID").SetAsInteger(id);
    q.ParamByName("LHP_OD").SetAsDate(EncodeDate(2021, 1, 1));
    q.ParamByName("LHC_NAZ").SetAsString(name);
    q.ParamByName("ETAT_TO").Clear();
    q.ParamByName("PSK_P").SetAsFloat(3.5);
    q.ParamByName("NAHRANO").SetAsDateTime(EncodeDate(2024, 2, 29) + 0.5);
    q.ExecSQL();
  }

  rtl::test::TempDir dir_;
  std::string schema_;
  std::unique_ptr<TDatabase> db_;
};

TEST_P(ServerSql, UnitRoundTripWithBoundParameters) {
  db_->StartTransaction();
  EXPECT_TRUE(db_->InTransaction());
  EXPECT_THROW(db_->StartTransaction(), EDatabaseError);  // one transaction at a time
  TQuery q;
  InsertUnit(q, 605, 0, dbtest::Czech());
  EXPECT_EQ(q.RowsAffected(), 1);
  // Texts that would break a statement built by concatenation stay data.
  for (const std::string& name : {std::string("O'Brien; DROP TABLE LHC"), std::string("'); delete from LHC; --")})
    InsertUnit(q, 606, 1, name);
  db_->Commit();
  EXPECT_FALSE(db_->InTransaction());

  q.Close();
  q.SQL.Clear();
  q.SQL.Add("select * from LHC ");
  q.SQL.Add("where (LHC_KOD=:kod)and(LHC_KOD_ID=:id)");
  q.ParamByName("kod").SetAsInteger(605);
  q.ParamByName("id").SetAsInteger(0);
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("LHC_NAZ").AsString(), dbtest::Czech());
  EXPECT_EQ(q.FieldByName("lhc_naz").DataType, ftString);
  EXPECT_EQ(q.FieldByName("LHC_NAZ").Size, 50);
  EXPECT_EQ(q.FieldByName("LHP_OD").DataType, ftDate);
  EXPECT_EQ(q.FieldByName("LHP_OD").AsDateTime(), EncodeDate(2021, 1, 1));
  EXPECT_EQ(q.FieldByName("NAHRANO").AsDateTime(), EncodeDate(2024, 2, 29) + 0.5);
  EXPECT_EQ(q.FieldByName("LHC_KOD").DataType, ftInteger);
  EXPECT_DOUBLE_EQ(q.FieldByName("PSK_P").AsFloat(), 3.5);
  EXPECT_TRUE(q.FieldByName("ETAT_TO").IsNull());

  q.Close();
  q.SQL.Clear();
  q.SQL.Add("select LHC_NAZ from LHC where LHC_KOD = 606 order by LHC_NAZ");
  q.Open();
  std::vector<std::string> names;
  for (q.First(); !q.Eof(); q.Next()) names.push_back(q.Fields(0).AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"'); delete from LHC; --", "O'Brien; DROP TABLE LHC"}));
  q.Close();
  EXPECT_EQ(Count(), 3);

  // The dialect's habits: a number glued to AND, DELETE without FROM.
  EXPECT_EQ(Count("WHERE LHC_KOD=606and LHC_KOD_ID=1"), 2);
  EXPECT_EQ(Exec({"DELETE LHC where ((LHC_KOD = 606) and ( LHC_KOD_ID = 1))"}), 2);
  db_->Commit();
  EXPECT_EQ(Count(), 1);
}

TEST_P(ServerSql, RollbackAndCloseUndoUncommittedWork) {
  db_->StartTransaction();
  TQuery q;
  InsertUnit(q, 1, 0, "a");
  EXPECT_EQ(Count(), 1);  // the transaction sees its own rows
  db_->Rollback();
  EXPECT_FALSE(db_->InTransaction());
  EXPECT_EQ(Count(), 0);

  // Nothing commits by itself: work outside a started transaction is rolled
  // back when the database closes.
  InsertUnit(q, 2, 0, "b");
  q.Close();
  db_->Close();
  Connect(*db_);
  EXPECT_EQ(Count(), 0);

  // Another connection of the same alias under another name has its own
  // transaction: uncommitted rows stay unseen there.
  InsertUnit(q, 3, 0, "c");
  TDatabase other;
  other.SetDatabaseName("LHP_NOVA");
  other.AliasName = "LHP";
  for (int i = 0; i < db_->Params.Count(); ++i) other.Params.Add(db_->Params[i]);
  other.Open();
  TQuery o;
  o.SetDatabaseName("LHP_NOVA");
  o.SQL.Add("Select count(*) from LHC");
  if (GetParam() == AliasKind::PostgreSQL) {
    o.Open();
    EXPECT_EQ(o.Fields(0).AsInteger(), 0);
    o.Close();
  }
  db_->Commit();
  o.Open();
  EXPECT_EQ(o.Fields(0).AsInteger(), 1);
  o.Close();
  other.Close();

  // The database name is unique in the session.
  TDatabase twin;
  twin.SetDatabaseName("lhp_orac");
  twin.AliasName = "LHP";
  EXPECT_THROW(twin.Open(), EDatabaseError);
}

TEST_P(ServerSql, AConnectionThatOnlyReadKeepsNoOtherFromCommitting) {
  // The list of a window reads inside its started transaction; a second
  // connection to the same database (the target of a copy) writes and
  // commits meanwhile, and the reader sees the row afterwards.
  db_->StartTransaction();
  EXPECT_EQ(Count(), 0);
  TDatabase other;
  other.SetDatabaseName("LHP_NOVA");
  other.AliasName = "LHP";
  for (int i = 0; i < db_->Params.Count(); ++i) other.Params.Add(db_->Params[i]);
  other.Open();
  TQuery o;
  o.SetDatabaseName("LHP_NOVA");
  o.SQL.Add("INSERT INTO LHC(LHC_KOD,LHC_KOD_ID) VALUES (2,0)");
  o.ExecSQL();
  EXPECT_NO_THROW(other.Commit());
  EXPECT_EQ(Count(), 1);
  // Writes still wait for Commit: a pending write is rolled back.
  TQuery q;
  InsertUnit(q, 3, 0, "c");
  EXPECT_EQ(Count(), 2);
  db_->Rollback();
  EXPECT_EQ(Count(), 1);
  other.Close();
}

TEST_P(ServerSql, FailedStatementsGoToTheErrorLog) {
  db_->StartTransaction();
  TQuery good;
  InsertUnit(good, 7, 0, "kept");
  TQuery q;
  q.SetDatabaseName("LHP_ORAC");
  q.SQL.Add("INSERT INTO NOSUCH(LHC_KOD)");
  q.SQL.Add("VALUES      (7)");
  EXPECT_FALSE(ExecSQLWithLog(q));
  q.SQL.Clear();
  q.SQL.Add("select nosuch from LHC");
  EXPECT_FALSE(ExecSQLWithLog(q));
  EXPECT_EQ(dir_.Read("ChybyORA.TXT"),
            "\r\n****\r\nINSERT INTO NOSUCH(LHC_KOD)\r\nVALUES      (7)\r\n\r\n****\r\nselect nosuch from LHC\r\n");
  // A failed statement leaves the transaction usable.
  InsertUnit(good, 8, 0, "also kept");
  db_->Commit();
  EXPECT_EQ(Count(), 2);
  EXPECT_THROW(Exec({"select * from LHC; delete from LHC"}), EDatabaseError);
  EXPECT_EQ(Count(), 2);
}

TEST_P(ServerSql, TablesOfTheSqlDatabaseWithMasterLinkAndEmptying) {
  TQuery q;
  InsertUnit(q, 700, 0, "a");
  InsertUnit(q, 700, 1, "b");
  InsertUnit(q, 701, 0, "c");
  db_->Commit();

  TQuery master;
  master.SetDatabaseName("LHP_ORAC");
  master.SQL.Add("select * from LHC where LHC_KOD_ID = 0 order by LHC_KOD");
  TDataSource source(&master);
  TTable detail;
  detail.SetDatabaseName("LHP_ORAC");
  detail.SetTableName("LHC");
  detail.Exclusive = true;  // accepted
  detail.SetMasterSource(&source);
  detail.SetMasterFields("LHC_KOD");
  detail.SetIndexFieldNames("LHC_KOD");
  master.Open();
  detail.Open();
  EXPECT_FALSE(detail.CanModify());
  EXPECT_EQ(detail.RecordCount(), 2);  // the rows of unit code 700
  master.Next();
  EXPECT_EQ(detail.RecordCount(), 1);
  EXPECT_EQ(detail.FieldByName("LHC_NAZ").AsString(), "c");

  // Emptying deletes inside the connection's transaction.
  db_->StartTransaction();
  detail.EmptyTable();
  EXPECT_TRUE(detail.Active());
  EXPECT_TRUE(detail.IsEmpty());
  EXPECT_EQ(Count(), 0);
  db_->Rollback();
  detail.Close();
  master.Close();
  EXPECT_EQ(Count(), 3);
}

TEST_P(ServerSql, TheLogShowsTheStatementsTextFormWhenGiven) {
  TQuery q;
  q.SetDatabaseName("LHP_ORAC");
  q.SQL.Add("INSERT INTO NEZNAMA (A)");
  q.SQL.Add("VALUES      (:A)");
  q.ParamByName("A").SetAsInteger(5);
  q.LogText.Add("INSERT INTO NEZNAMA (A)");
  q.LogText.Add("VALUES      (5)");
  EXPECT_FALSE(ExecSQLWithLog(q));
  EXPECT_EQ(dir_.Read("ChybyORA.TXT"), "\r\n****\r\nINSERT INTO NEZNAMA (A)\r\nVALUES      (5)\r\n");
}

// A table qualified with the alias name ("LHP.LHC", any case) is the
// database's own table on either engine; texts that look alike stay.
TEST_P(ServerSql, ATableQualifiedWithTheAliasNameIsTheDatabasesOwn) {
  EXPECT_EQ(Exec({"INSERT INTO LHP.LHC (LHC_KOD, LHC_NAZ)", "VALUES (1, 'LHP.LHC')"}), 1);
  EXPECT_EQ(Count("where LHC_NAZ='LHP.LHC'"), 1);
  TQuery q;
  q.SetDatabaseName("LHP_ORAC");
  q.SQL.Add("select lhp.LHC.LHC_NAZ from lhp.LHC");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsString(), "LHP.LHC");
  q.Close();
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerSql, ::testing::Values(AliasKind::SQLite, AliasKind::PostgreSQL),
                         [](const auto& info) { return info.param == AliasKind::SQLite ? "SQLite" : "PostgreSQL"; });

// ---- SQLite files from elsewhere -------------------------------------------

namespace {

TDatabase& Connected(TDatabase& d, const char* name, const char* alias, bool readOnly) {
  d.SetDatabaseName(name);
  d.AliasName = alias;
  d.ReadOnly = readOnly;
  d.Open();
  return d;
}

// The first value of the statement's first row, run on the database named `name`.
std::string First(const char* name, const std::string& sql) {
  TQuery q;
  q.SetDatabaseName(name);
  q.SQL.Add(sql);
  q.Open();
  return q.Fields(0).AsString();
}

void Exec(const char* name, const std::string& sql) {
  TQuery q;
  q.SetDatabaseName(name);
  q.SQL.Add(sql);
  q.ExecSQL();
}

}  // namespace

// An SQLite file may come from elsewhere. A database only read is opened
// read-only: a missing file is not made, a write is refused. Every
// connection is defensive (the schema cannot be written behind SQLite's
// back) and does not trust the file's schema. A view over a query that never
// ends is ended, with a message naming why, by the bound on a result's rows
// or, where no row comes (a count, a sort), by the bound on a statement's
// steps; rows of huge texts or blobs by the bound on their bytes, before a
// value past it is fetched; in a child whose allocations are capped, the
// bounds lowered.
TEST(SqliteFiles, AFileFromElsewhereIsOpenedDefensivelyAndARunawayQueryEnds) {
  SX_RUN_IN_CAPPED_CHILD(256);
  rtl::test::TempDir dir;
  dir.Write("ALIASES.INI", "[LHP]\r\nKind=SQLite\r\nFile=lhp.sqlite\r\n"
                           "[CHYBI]\r\nKind=SQLite\r\nFile=chybi/chybi.sqlite\r\n");
  SetAliasFile(dir.File("ALIASES.INI"));
  {
    TDatabase missing;
    EXPECT_THROW(Connected(missing, "CHYBI_CTENI", "CHYBI", true), EDatabaseError);
    EXPECT_FALSE(rtl::DirectoryExists(dir.File("chybi")));
  }
  {
    TDatabase writer;
    Connected(writer, "ZAPIS", "LHP", false);
    Exec("ZAPIS", "CREATE TABLE LHC (LHC_KOD INTEGER, LHC_KOD_ID INTEGER)");
    Exec("ZAPIS", "INSERT INTO LHC VALUES (1, 2)");
    Exec("ZAPIS", "CREATE VIEW NEKONECNO AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                  "SELECT n AS LHC_KOD, n AS LHC_KOD_ID FROM r");
    // Defensive: the schema's text stays SQLite's own.
    Exec("ZAPIS", "PRAGMA writable_schema = ON");
    EXPECT_THROW(Exec("ZAPIS", "UPDATE sqlite_master SET sql = 'CREATE TABLE LHC (X)' WHERE name = 'LHC'"),
                 EDatabaseError);
    writer.Commit();
  }
  TDatabase reader;
  Connected(reader, "CTENI", "LHP", true);
  EXPECT_EQ(First("CTENI", "select count(*) from LHC"), "1");
  EXPECT_EQ(First("CTENI", "PRAGMA trusted_schema"), "0");
  EXPECT_THROW(Exec("CTENI", "INSERT INTO LHC VALUES (3, 4)"), EDatabaseError);
  reader.Rollback();

  const TSqlStatementBounds bounds = SqlStatementBounds();
  SetSqlStatementBounds({1000, 2000000, 100000});
  struct Case {
    const char* sql;
    const char* told;
  };
  for (const Case& c : {Case{"select * from NEKONECNO", "Dotaz byl ukončen: vrátil více než 1000 řádků"},
                        Case{"select count(*) from NEKONECNO", "Dotaz byl ukončen: běžel déle, než dotaz nad daty smí "
                                                               "(více než 2000000 kroků)"},
                        Case{"select * from NEKONECNO order by LHC_KOD desc", "(více než 2000000 kroků)"},
                        Case{"select hex(zeroblob(250)) from NEKONECNO", "Dotaz byl ukončen: vrátil více než 100000 bajtů"},
                        Case{"select zeroblob(300000000)", "vrátil více než 100000 bajtů"}}) {
    SCOPED_TRACE(c.sql);
    try {
      First("CTENI", c.sql);
      ADD_FAILURE() << "not ended";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(rtl::Utf8ToCp1250(c.told)), std::string::npos) << e.what();
    }
  }
  // The database reads on after a statement that was ended.
  EXPECT_EQ(First("CTENI", "select LHC_KOD_ID from LHC"), "2");
  SetSqlStatementBounds(bounds);
  reader.Close();
  SetAliasFile("");
  if (rtl::test::HeapPeak() >= 0) {
    EXPECT_LT(rtl::test::HeapPeak(), int64_t(200) << 20);
  }
}

// ---- aliases ---------------------------------------------------------------

TEST(Aliases, SettingsFileAndDefaults) {
  rtl::test::TempDir dir;
  SetAliasFile(dir.File("ALIASES.INI"));  // missing: the defaults
  AliasInfo a;
  ASSERT_TRUE(FindAlias("lhp", a));
  EXPECT_EQ(a.kind, AliasKind::SQLite);
  EXPECT_EQ(rtl::ExtractFileName(a.path), "LHP.SQLITE");
  ASSERT_TRUE(FindAlias("DAZ", a));
  EXPECT_EQ(a.kind, AliasKind::SQLite);
  ASSERT_TRUE(FindAlias("DB_TX98", a));
  EXPECT_EQ(a.kind, AliasKind::Paradox);
  EXPECT_FALSE(FindAlias("NOSUCH", a));

  dir.Write("ALIASES.INI",
            "[daz]\r\nKind=PostgreSQL\r\nHost=db.example\r\nPort=5433\r\nDatabase=podnik\r\nUser=daz\r\nSchema=daz\r\n"
            "[DB_TX98]\r\nKind=Paradox\r\nPath=" + dir.Path() + "\r\n[LHP]\r\nKind=SQLite\r\nFile=plan.db\r\n[BAD]\r\nKind=Oracle\r\n");
  ASSERT_TRUE(FindAlias("DAZ", a));
  EXPECT_EQ(a.kind, AliasKind::PostgreSQL);
  EXPECT_EQ(a.host, "db.example");
  EXPECT_EQ(a.port, "5433");
  EXPECT_EQ(a.database, "podnik");
  EXPECT_EQ(a.schema, "daz");
  ASSERT_TRUE(FindAlias("LHP", a));
  EXPECT_EQ(a.path, dir.File("plan.db"));  // relative to the settings file
  ASSERT_TRUE(FindAlias("DB_PHS98", a));   // not in the file: the default
  EXPECT_THROW(FindAlias("bad", a), EDatabaseError);

  // A Paradox alias names the folder of a query's tables and of a table's.
  auto t = TableFile::Create(dir.File("ODDELENI.DB"), {dbtest::F("ODD", FieldType::Short)});
  t->Insert({Value::Int(4)});
  t.reset();
  TQuery q;
  q.SetDatabaseName("db_tx98");
  q.SQL.Add("select odd from oddeleni");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 4);
  q.Close();
  TTable table;
  table.SetDatabaseName("DB_TX98");
  table.SetTableName("oddeleni");
  table.Open();
  EXPECT_EQ(table.RecordCount(), 1);
  table.Close();

  // A query may name an SQL alias directly.
  q.SetDatabaseName("LHP");
  q.SQL.Clear();
  q.SQL.Add("select 1 + 1");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 2);
  q.Close();
  EXPECT_TRUE(rtl::FileExists(dir.File("plan.db")));
  SetAliasFile("");
}

}  // namespace
