// The enterprise schema: connection, code lookups (also through the plan's
// name getters), the writer and the reader, on SQLite and (when the test
// server runs) on PostgreSQL.
#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

#include "SqlPlanTestSupport.h"
#include "db/Aliases.h"
#include "db/Query.h"
#include "exchange/DazUnitReader.h"
#include "exchange/DazUnitWriter.h"
#include "exchange/FOraDAZ.h"
#include "exchange/SqlStatement.h"
#include "exchange/SqlUnitWriter.h"
#include "forest/CodeListServices.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Files.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace {

// An unset variable gives an empty string, since building a std::string from a null pointer is
// undefined. Callers can therefore test with empty() and join the parts without a check of their
// own.
std::string DazEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Adds a new element under the name and returns it by asking the set for its current element, so
// nothing may move the set between the two calls. The cast is unchecked: E must be the class of
// element that this set creates.
template <class E>
E* DazNewIn(TLesniMnozina* set, const std::string& name) {
  set->SetNovyPrvekVzdy(name);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// Unit 512 / 7, division 3, compartment "A'": stand "1" (owner 101, SDR_POR
// blank, status blanks, no organisational units, categories 10 and 32a)
// with group "1" (KVAL_P 0, LES_URAD 0, area 3.5) holding storey "1" (SM
// 10 % with damage kinds 5 (150), 5 (20) and 3; planting BK) and storey
// "2"; unstocked land 1 with KVAL_P 0 and LES_URAD 0; other land 1. Stand
// "2" (owner 102) has one organisational unit and status 7.
struct TDazSampleUnit {
  // Holds the tree. The four raw pointers below point into it and are good only while this sample
  // lives; the tests never delete them.
  std::unique_ptr<TLHC> unit = std::make_unique<TLHC>();
  TOddeleni* division = nullptr;
  TPorost* stand = nullptr;
  TPorost* stand2 = nullptr;
  TDrevina* species = nullptr;

  TDazSampleUnit() {
    unit->LHC_KOD = 512;
    // This is the value the tables carry as LHC_ID, so rows a test inserts by hand for this unit
    // use LHC_ID 7.
    unit->LHC_KOD_ID = 7;
    unit->LHC_NAZ = "Polesí 'Na Skále'";
    unit->LHP_OD = "1.1.2005";
    division = DazNewIn<TOddeleni>(unit->GetOddeleniMN(), "ODD 3");
    division->ODD = 3;
    auto* compartment = DazNewIn<TDilec>(division->GetDilecMN(), "DIL A'");
    // The apostrophe makes the writer quote a key column: the stand is found again with DIL='A''',
    // and the read division must show A' once more.
    compartment->DIL = "A'";
    stand = DazNewIn<TPorost>(compartment->GetPorostMN(), "POR 1");
    stand->POR = "1";
    stand->MAJ_KOD = "101";
    // A blank, not an empty text: the writer stores "N" for it and also puts "N" into this plan
    // element.
    stand->SDR_POR = " ";
    // The two lines are stored in one column, joined by a blank, and come back as a single text.
    stand->GetPOR_TEXT()->Add("u cesty");
    stand->GetPOR_TEXT()->Add("druhý řádek");
    DazNewIn<TKategorie1>(stand->GetKategorie1MN(), "K 10")->KATEGORIE = "10";
    DazNewIn<TKategorie1>(stand->GetKategorie1MN(), "K 32a")->KATEGORIE = "32a";
    auto* group = DazNewIn<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), "PSK 1");
    group->PSK = "1";
    // Zero is stored differently by level: for the group KVAL_P and LES_URAD become null, while
    // the same zeros on the unstocked land below are stored as 0.
    group->KVAL_P = 0;
    group->LLES_URAD = 0;
    group->Plocha = 3.5;
    group->PSK_TEXT = "it's";
    group->LT = "5S";
    auto* storey = DazNewIn<TEtaz>(group->GetEtazMN(), "ETAZ 1");
    storey->ETAZ = "1";
    storey->VEK = 80;
    storey->TO_P = 1.25;
    species = DazNewIn<TDrevina>(storey->GetDrevinaMN(), "DR SM");
    species->DR_ZKR = "SM";
    species->PROC_SOUS = 10;
    species->ZAST = 100;
    species->VYB_STR = "3";
    // Kind 5 is given twice on purpose. The three entries end as two rows, kind 5 with degree 99
    // and kind 3 with its 10, and the plan's own set shrinks to two elements as well.
    const int32_t damage[][2] = {{5, 150}, {5, 20}, {3, 10}};
    for (const auto& d : damage) {
      auto* p = DazNewIn<TPoskozeni>(species->GetPoskozeniMN(), "P");
      p->POSKOZ_D = d[0];
      p->POSKOZ_R = d[1];
    }
    auto* planting = DazNewIn<TZalesneni>(storey->GetZalesneniMN(), "Z BK");
    planting->ZAL_DR = "BK";
    planting->ZAL_DR_P = 100;
    // A storey without species or planting still gets its row: T_ETAZ holds two rows while
    // T_DREVIN holds one.
    DazNewIn<TEtaz>(group->GetEtazMN(), "ETAZ 2")->ETAZ = "2";
    auto* unstocked = DazNewIn<TBezlesi>(stand->GetBezlesiMN(), "B 1");
    unstocked->BZL = 1;
    unstocked->LLES_URAD = 0;
    unstocked->Plocha = 0.2;
    auto* other = DazNewIn<TJinyPozemek>(stand->GetJinyPozemekMN(), "J 1");
    other->JP = 1;
    other->Plocha = 0.1;

    stand2 = DazNewIn<TPorost>(compartment->GetPorostMN(), "POR 2");
    stand2->POR = "2";
    stand2->MAJ_KOD = "102";
    stand2->SDR_POR = "A";
    stand2->GetOrg_UrovenMN()->SetNovyPrvek("1");
    // The element just made under the name "1" is the current one. Its name gives the column: the
    // value 4 lands in ORG_UR1, and ORG_UR2 stays null.
    stand2->GetOrg_UrovenMN()->Current()->ORG_UROVEN = 4;
    stand2->SetPropValue("ZVL_STATUT", "7");
  }
};

// The container's enterprise member for the plan's name getters.
class TDazCodeLists : public TCodeListServices {
 public:
  TElement* enterprise = nullptr;
  // Hands out the form for the enterprise member and null for the others. The pointer is borrowed,
  // so the form must outlive its use by the name getters.
  TElement* CiselNerionMember(TOwnerEntity&, TCiselNerionMember member) override {
    return member == TCiselNerionMember::EnterpriseDatabase ? enterprise : nullptr;
  }
};

// Each test runs once for each engine, with a fixture object of its own and so with its own
// directory, alias file and, on PostgreSQL, its own schema. Tests share no rows and may insert the
// same keys.
class DazSchemaTest : public ::testing::TestWithParam<db::AliasKind> {
 protected:
  void SetUp() override {
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    std::string ini = "[DAZ]\r\nKind=SQLite\r\nFile=daz.sqlite\r\n";
    if (GetParam() == db::AliasKind::PostgreSQL) {
      // Skipping leaves SetUp at once, but googletest still calls TearDown. That is harmless
      // because schema_ is still empty and form_ is still null.
      if (DazEnv("SX_PG_HOST").empty())
        GTEST_SKIP() << "No PostgreSQL test server (scripts/test.sh starts one); the PostgreSQL case is skipped.";
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      // The process number and the test's name keep parallel runs apart. Process 4711 running
      // ReadingMergesRowsOfOneDesignation/PostgreSQL gets
      // sxd_4711_readingmergesrowsofonedesignation_postgresql. Lower case matters because
      // PostgreSQL folds unquoted names to it.
      schema_ = "sxd_" + std::to_string(getpid()) + "_" + rtl::LowerCase(info->name());
      // The name of a parameterised test contains a slash, which an unquoted SQL identifier cannot
      // hold.
      for (char& c : schema_)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      // The connections opened in this fixture each pass a USER NAME of their own, so the user
      // written here is a placeholder.
      ini = "[DAZ]\r\nKind=PostgreSQL\r\nHost=" + DazEnv("SX_PG_HOST") + "\r\nPort=" + DazEnv("SX_PG_PORT") +
            "\r\nDatabase=" + DazEnv("SX_PG_DATABASE") + "\r\nUser=nobody\r\nSchema=" + schema_ + "\r\n";
    }
    dir_.Write("ALIASES.INI", ini);
    db::SetAliasFile(dir_.File("ALIASES.INI"));
    // The log lies in the test's own directory, so a test can take the absence of the file as
    // proof that no statement was refused.
    db::SetSqlErrorLogFile(LogFile());
    {
      // The tables are made by the server's own user; the fixed login DAZ
      // gets the rights to them.
      db::TDatabase setup;
      setup.SetDatabaseName("DAZ_SETUP");
      setup.AliasName = "DAZ";
      setup.Params.Add("USER NAME=" + sqltest::TestUser(GetParam()));
      setup.Open();
      if (!schema_.empty()) {
        Exec("DAZ_SETUP", "CREATE SCHEMA " + schema_);
        // A role belongs to the whole server and survives the DROP SCHEMA in TearDown, so from the
        // second test on this statement is refused. If the role were missing for another reason,
        // the GRANT that follows would fail and show it.
        try {
          Exec("DAZ_SETUP", "CREATE ROLE \"DAZ\" LOGIN");
        } catch (const std::exception&) {
          // made by an earlier run
        }
        // Without USAGE on the schema the rights to its tables would not help: PostgreSQL would
        // not let DAZ reach them.
        Exec("DAZ_SETUP", "GRANT USAGE ON SCHEMA " + schema_ + " TO \"DAZ\"");
      }
      CreateDazSchema(setup);
      // GRANT ON ALL TABLES covers the tables that exist at that moment, so it must come after
      // CreateDazSchema.
      if (!schema_.empty()) Exec("DAZ_SETUP", "GRANT ALL ON ALL TABLES IN SCHEMA " + schema_ + " TO \"DAZ\"");
      // The form connects separately and sees the schema, the tables and the grants only once they
      // are committed.
      setup.Commit();
    }
    form_ = std::make_unique<TFOraDAZ>();
    ASSERT_TRUE(ConnectEnterpriseDatabase(*form_, form_->DAZ_Database, "DAZ", "DAZ"));
  }

  void TearDown() override {
    // The form's connection goes first: DROP SCHEMA needs exclusive locks on the tables and would
    // wait for a transaction still open there.
    form_.reset();
    if (!schema_.empty()) {
      db::TDatabase own;
      own.SetDatabaseName("DAZ_DROP");
      own.AliasName = "DAZ";
      own.Params.Add("USER NAME=" + sqltest::TestUser(GetParam()));
      own.Open();
      Exec("DAZ_DROP", "DROP SCHEMA " + schema_ + " CASCADE");
      own.Commit();
    }
    // The alias file and the log file are settings of the process. They are cleared so that later
    // tests do not use paths in a directory that is gone.
    db::SetAliasFile("");
    db::SetSqlErrorLogFile("");
  }

  // Runs on an open connection found by its database name and does not commit; the caller does
  // that.
  static void Exec(const std::string& database, const std::string& sql) {
    db::TQuery q;
    q.SetDatabaseName(database);
    q.SQL.Add(sql);
    q.ExecSQL();
  }
  // A statement on the form's connection, committed.
  void ExecDaz(const std::string& sql) {
    Exec("DAZ_ORAC", sql);
    form_->DAZ_Database.Commit();
  }
  // The first column of the first row, "null" for null.
  std::string Value(const std::string& sql) {
    db::TQuery q;
    q.SetDatabaseName("DAZ_ORAC");
    q.SQL.Add(sql);
    q.Open();
    // Three outcomes stay distinct: no row gives "(none)", a null gives "null", and an empty
    // stored text gives "", which the ZDR_REP case relies on.
    std::string v = q.Eof() ? "(none)" : q.Fields(0).IsNull() ? "null" : q.Fields(0).AsString();
    q.Close();
    return v;
  }
  std::string LogFile() const { return dir_.File("ChybyORA.TXT"); }

  rtl::test::TempDir dir_;
  // Stays empty on SQLite, and so also tells SetUp and TearDown whether there is a schema to make,
  // grant and drop.
  std::string schema_;
  std::unique_ptr<TFOraDAZ> form_;
};

INSTANTIATE_TEST_SUITE_P(Engines, DazSchemaTest, ::testing::Values(db::AliasKind::SQLite, db::AliasKind::PostgreSQL),
                         [](const auto& info) { return info.param == db::AliasKind::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace

TEST_P(DazSchemaTest, ConnectingKeepsAnOpenConnectionAndGivesUpAfterOneFailedAttempt) {
  // The mark shows whether an open connection is touched: the call must return true without
  // writing the alias or the user "X" and "Y" into the parameters.
  form_->DAZ_Database.Params.Clear();
  form_->DAZ_Database.Params.Add("MARK=1");
  EXPECT_TRUE(ConnectEnterpriseDatabase(*form_, form_->DAZ_Database, "X", "Y"));
  EXPECT_EQ(form_->DAZ_Database.Params.GetText(), "MARK=1\r\n");

  // A server that cannot be reached: the engine's error, the message, false.
  dir_.Write("BAD.INI", "[DAZ]\r\nKind=PostgreSQL\r\nHost=" + dir_.File("nosocket") + "\r\nPort=1\r\nDatabase=x\r\n");
  // The host is a path without a socket, which PostgreSQL clients take as a socket directory, so
  // the attempt fails at once without any network. This alias is PostgreSQL in the SQLite run too.
  db::SetAliasFile(dir_.File("BAD.INI"));
  db::TDatabase other;
  other.SetDatabaseName("DAZ_OTHER");
  auto& responder = rtl::test::Responder();
  responder.Expect(rtl::mrOk, "DAZ");
  responder.Expect(rtl::mrOk, "Databázi nelze připojit. Zkuste to znovu.");
  EXPECT_FALSE(ConnectEnterpriseDatabase(*form_, other, "DAZ", "DAZ"));
  EXPECT_TRUE(responder.AllAnswered());
  // The failed attempt leaves its settings in the database object. The password is not among the
  // caller's arguments; the connecting function supplies it.
  EXPECT_EQ(other.AliasName, "DAZ");
  EXPECT_EQ(other.Params.Values("USER NAME"), "DAZ");
  EXPECT_EQ(other.Params.Values("PASSWORD"), "ZUH");
  // TearDown opens the alias DAZ again to drop the schema, so the good file must be back in force.
  db::SetAliasFile(dir_.File("ALIASES.INI"));
}

TEST_P(DazSchemaTest, CodeLookupsFilterByEveryKeyAndMarkAMiss) {
  ExecDaz("INSERT INTO C_KU (KOD, POPIS) VALUES (700000001, 'Lipník')");
  ExecDaz("INSERT INTO C_MAJ (LHC_ID, MAJ_KOD, MAJ_DRUH, MAJ_NAZ) VALUES (7, 101, 2, 'Obec Lhota')");
  // A row of unit 8: looking up owner 102 from unit 7 must miss, although code and kind agree.
  ExecDaz("INSERT INTO C_MAJ (LHC_ID, MAJ_KOD, MAJ_DRUH, MAJ_NAZ) VALUES (8, 102, 2, 'Jiný celek')");
  ExecDaz("INSERT INTO C_054 (LHC_ID, KOD, JMENO) VALUES (7, 5, 'Ing. Novák')");
  ExecDaz("INSERT INTO C_ORG_UR (KOD, LHC_ID, PORADI, POPIS) VALUES (4, 7, 1, 'Revír Sever')");
  // Code 4 exists at two levels. The first argument of FindORG_UROVEN_nazev is matched with PORADI
  // and the second with KOD, so ("1", "4") and ("2", "4") give different names.
  ExecDaz("INSERT INTO C_ORG_UR (KOD, LHC_ID, PORADI, POPIS) VALUES (4, 7, 2, 'Úsek 4')");
  form_->SetPropValue("VLHC_ID", "7");
  EXPECT_EQ(form_->VLHC_ID, "7");
  TFOraDAZ& f = *form_;
  // All lookups run while this array is built, thus with VLHC_ID still 7. A miss returns the code
  // between hyphens, so an empty code gives "--".
  const struct {
    std::string got, expected;
  } cases[] = {
      {f.FindNazevKatastru("700000001"), "Lipník"},  {f.FindNazevKatastru("123"), "-123-"},
      {f.FindMAJ_NAZ("101", "2"), "Obec Lhota"},     {f.FindMAJ_NAZ("101", "1"), "-101-"},
      {f.FindMAJ_NAZ("102", "2"), "-102-"},          {f.FindOLH_nazev("5"), "Ing. Novák"},
      {f.FindOLH_nazev("6"), "-6-"},                 {f.FindORG_UROVEN_nazev("1", "4"), "Revír Sever"},
      {f.FindORG_UROVEN_nazev("2", "4"), "Úsek 4"}, {f.FindORG_UROVEN_nazev("3", "4"), "-4-"},
      {f.FindMAJ_NAZ("", "2"), "--"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
  // Without a unit identifier nothing matches (no statement error).
  form_->VLHC_ID.clear();
  EXPECT_EQ(f.FindMAJ_NAZ("101", "2"), "-101-");
  EXPECT_EQ(f.FindOLH_nazev("5"), "-5-");
}

TEST_P(DazSchemaTest, ThePlansNameGettersAskTheFormWhenTheContainerRefersToIt) {
  ExecDaz("INSERT INTO C_KU (KOD, POPIS) VALUES (700000001, 'Lipník')");
  ExecDaz("INSERT INTO C_MAJ (LHC_ID, MAJ_KOD, MAJ_DRUH, MAJ_NAZ) VALUES (7, 101, 2, 'Obec Lhota')");
  ExecDaz("INSERT INTO C_054 (LHC_ID, KOD, JMENO) VALUES (7, 5, 'Ing. Novák')");
  ExecDaz("INSERT INTO C_ORG_UR (KOD, LHC_ID, PORADI, POPIS) VALUES (4, 7, 1, 'Revír Sever')");
  form_->VLHC_ID = "7";
  TDazCodeLists lists;
  lists.enterprise = form_.get();
  SetCodeListServices(&lists);
  TDazSampleUnit sample;
  auto* container = new TOwnerEntity;
  // The container hangs on the unit under this name; together with the services set above it leads
  // the plan's getters to the form.
  container->SetName("CiselNerion");
  sample.unit->SetNextElement(container);
  sample.stand->MAJ_DRUH = 2;
  sample.stand->OLH_98n = "5";
  TPorost& s2 = *sample.stand2;
  s2.MAJ_KOD = "101";
  // Same owner code as stand 1 but kind 1, while the table has 101 with kind 2: the lookup must
  // miss and give "-101-".
  s2.MAJ_DRUH = 1;
  auto* group = static_cast<TPorostniSkupina*>(sample.stand->GetPorostniSkupinaMN()->Prvky()[0]);
  group->KU_KOD = 700000001;
  EXPECT_EQ(sample.stand->GetPropValue("MAJ_NAZ"), "Obec Lhota");
  EXPECT_EQ(s2.GetPropValue("MAJ_NAZ"), "-101-");
  EXPECT_EQ(sample.stand->GetPropValue("OLH_nazev"), "Ing. Novák");
  EXPECT_EQ(s2.GetPropValue("ORG_UROVEN1_nazev"), "Revír Sever");
  EXPECT_EQ(group->GetPropValue("NazevKatastru"), "Lipník");
  // The services are a process-wide pointer to the local lists, so it must be cleared before they
  // are destroyed.
  SetCodeListServices(nullptr);
}

TEST_P(DazSchemaTest, TheHeaderGoesToTheOwnersTableWithItsDates) {
  // A date is bound as a value and logged as text: 1.1.2005 is logged as '01-LED-2005', with the
  // Czech month abbreviation. An empty date becomes null and reads back as an empty text.
  const struct {
    const char* from;
    const char* stored;
    const char* logged;
  } cases[] = {{"1.1.2005", "1.1.2005", "'01-LED-2005'"}, {"", "", "null"}};
  int key = 1;
  for (const auto& c : cases) {
    TLHC unit;
    unit.LHC_KOD = 512;
    unit.LHC_KOD_ID = key++;
    unit.LHP_OD = c.from;
    unit.LHC_NAZ = "Les 'U Lípy'";
    EXPECT_EQ(InsertDazLhcRow(&unit, form_->Query1), 0);
    EXPECT_EQ(form_->Query1.LogText[0].rfind("INSERT INTO DAZ.T_LHC (LHC_KOD,LHC_ID,LHP_OD,LHP_DO,LHC_NAZ)", 0),
              0u);
    // The null after the start date is LHP_DO, which the unit leaves unset. The log doubles the
    // apostrophes, while the stored name read below has them single.
    EXPECT_NE(form_->Query1.LogText[1].find(std::string(",") + c.logged + ",null,'Les ''U Lípy'''"),
              std::string::npos)
        << form_->Query1.LogText[1];
    db::TQuery q;
    q.SetDatabaseName("DAZ_ORAC");
    q.SQL.Add("select LHP_OD, LHC_NAZ from T_LHC where LHC_ID=" + std::to_string(unit.LHC_KOD_ID));
    q.Open();
    EXPECT_EQ(SqlDateText(q.Fields(0).Value()), c.stored);
    EXPECT_EQ(q.Fields(1).AsString(), "Les 'U Lípy'");
    q.Close();
  }
}

TEST_P(DazSchemaTest, ADivisionIsWrittenWithTheWritersRules) {
  TDazSampleUnit sample;
  form_->DAZ_Database.StartTransaction();  // a transaction open already: no second one
  // The result is the number of refused statements. If it is not 0, the log is shown with the
  // failure.
  EXPECT_EQ(StoreDivisionToDaz(sample.division, *form_), 0) << (rtl::FileExists(LogFile()) ? dir_.Read("ChybyORA.TXT") : "");
  EXPECT_FALSE(form_->DAZ_Database.InTransaction());
  {
    // Committed: another connection sees the rows.
    db::TDatabase check;
    // Uses a second connection because the writer's own would see its rows even without a commit.
    check.SetDatabaseName("DAZ_CHECK");
    check.AliasName = "DAZ";
    check.Params.Add("USER NAME=" + sqltest::TestUser(GetParam()));
    check.Open();
    db::TQuery q;
    q.SetDatabaseName("DAZ_CHECK");
    q.SQL.Add("select count(*) from T_POR");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 2);
    q.Close();
  }
  const std::string stand1 = " where POR='1' and DIL='A''' and MAJ_KOD=101";
  // Besides plain copies, these rows pin the values the writer changes or supplies: OLH is 1
  // although the stand sets none, and the second category has PORADI 1, so the order counts from
  // 0. Stand 1 has no status and gets no T_ZVS row.
  const struct {
    std::string sql, expected;
  } rows[] = {
      {"select ORG_UR1 from T_POR" + stand1, "null"},
      {"select ORG_UR3 from T_POR" + stand1, "null"},
      {"select SDR_POR from T_POR" + stand1, "N"},
      {"select OLH from T_POR" + stand1, "1"},
      {"select POR_TEXT from T_POR" + stand1, "u cesty druhý řádek"},
      {"select ORG_UR1 from T_POR where POR='2'", "4"},
      {"select ORG_UR2 from T_POR where POR='2'", "null"},
      {"select count(*) from T_ZVS", "1"},
      {"select ZVL_STATUT from T_ZVS where POR='2'", "7"},
      {"select count(*) from T_KATEG", "2"},
      {"select KATEGORIE from T_KATEG where PORADI=1", "32a"},
      {"select KVAL_P from T_PSK", "null"},
      {"select LES_URAD from T_PSK", "null"},
      {"select PSK_TEXT from T_PSK", "it's"},
      {"select KVAL_P from T_BZL", "0"},
      {"select LES_URAD from T_BZL", "0"},
      {"select count(*) from T_ETAZ", "2"},
      {"select count(*) from T_POSKOZ", "2"},
      {"select POSKOZ_R from T_POSKOZ where POSKOZ_D=5", "99"},
      {"select ZDR_REP from T_DREVIN", ""},
      {"select DR_CBP from T_DREVIN", "null"},
      {"select HK from T_DREVIN", "0"},
      {"select VYB_STR from T_DREVIN", "3"},
      {"select ZAL_DR_P from T_ZAL_DR where ZAL_DR='BK'", "100"},
      {"select count(*) from T_JP", "1"},
  };
  for (const auto& r : rows) EXPECT_EQ(Value(r.sql), r.expected) << r.sql;
  // The plan itself changed in the three places.
  EXPECT_EQ(sample.stand->SDR_POR, "N");
  ASSERT_EQ(sample.species->GetPoskozeniMN()->Prvky().size(), 2u);
  EXPECT_EQ(static_cast<TPoskozeni*>(sample.species->GetPoskozeniMN()->Prvky()[0])->POSKOZ_R, 99);
  EXPECT_FALSE(rtl::FileExists(LogFile()));
}

TEST_P(DazSchemaTest, ARefusedStatementIsLoggedCountedAndTheRestCommitted) {
  // The division's key is taken, so its first insert is refused. The compartment and all below it
  // must still be written, which on PostgreSQL needs the refused statement isolated, since an
  // error otherwise blocks the rest of a transaction.
  ExecDaz("INSERT INTO T_ODD (LHC_ID, ODD) VALUES (7, 3)");
  TDazSampleUnit sample;
  EXPECT_EQ(StoreDivisionToDaz(sample.division, *form_), 1);
  EXPECT_FALSE(form_->DAZ_Database.InTransaction());
  std::string log = dir_.Read("ChybyORA.TXT");
  EXPECT_NE(log.find("\r\n****\r\nINSERT INTO T_ODD (LHC_ID,ODD)\r\nVALUES      (7,3)"), std::string::npos) << log;
  EXPECT_EQ(Value("select count(*) from T_DIL"), "1");
  EXPECT_EQ(Value("select DIL from T_DIL"), "A'");
  EXPECT_EQ(Value("select count(*) from T_DREVIN"), "1");
  rtl::test::Responder().Expect(rtl::mrOk, "Počet příkazů, které se nepodařilo zapsat do databáze: 1. Jsou uvedeny v souboru \"");
  ReportFailedStatements(1);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_P(DazSchemaTest, TheCallerIsAskedAgainWhileTheUnitKeyExists) {
  ExecDaz("INSERT INTO T_LHC (LHC_KOD, LHC_ID) VALUES (512, 7)");
  int asked = 0;
  // The first answer is the taken key 7, the second the free key 8. A third call would return
  // false, so a lookup that wrongly keeps asking ends instead of looping.
  auto ask = [&asked](std::string& kod, std::string& id) {
    ++asked;
    kod = "512";
    id = asked == 1 ? "7" : "8";
    return asked < 3;
  };
  rtl::test::Responder().Expect(rtl::mrOk, "Nelze zkopírovat. LHC_KOD \"512\", LHC_KOD_ID \"7\" již existuje. Zadej znovu.");
  std::string kod, id;
  EXPECT_TRUE(AskFreeDazUnitKey(*form_, ask, kod, id));
  EXPECT_EQ(id, "8");
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_P(DazSchemaTest, ReadingMergesRowsOfOneDesignation) {
  // Both T_POR rows are stand 1 but have different owners, and both T_DREVIN rows are SM in one
  // storey. Reading makes one stand and one species of them, collecting the rows below each.
  const char* statements[] = {
      "INSERT INTO T_ODD (LHC_ID, ODD) VALUES (7, 3)",
      "INSERT INTO T_DIL (LHC_ID, ODD, DIL) VALUES (7, 3, 'A')",
      "INSERT INTO T_POR (LHC_ID, ODD, DIL, POR, MAJ_KOD, ORG_UR1, SDR_POR, OLH, POR_TEXT, HIST_LHC) "
      "VALUES (7, 3, 'A', '1', 101, 4, 'A', 1, 'první', '19a4')",
      "INSERT INTO T_POR (LHC_ID, ODD, DIL, POR, MAJ_KOD, SDR_POR, OLH, POR_TEXT, HIST_LHC) "
      "VALUES (7, 3, 'A', '1', 102, 'B', 1, 'druhý', '19a4')",
      "INSERT INTO T_PSK (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, PSK_P, KVAL_P) VALUES (7, 3, 'A', '1', 101, '1', 2.5, 2)",
      "INSERT INTO T_PSK (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, PSK_P) VALUES (7, 3, 'A', '1', 102, '5', 1.25)",
      "INSERT INTO T_ZVS (LHC_ID, ODD, DIL, POR, MAJ_KOD, ZVL_STATUT) VALUES (7, 3, 'A', '1', 101, 7)",
      "INSERT INTO T_ZVS (LHC_ID, ODD, DIL, POR, MAJ_KOD, ZVL_STATUT) VALUES (7, 3, 'A', '1', 101, 9)",
      "INSERT INTO T_ETAZ (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, ETAZ, VEK) VALUES (7, 3, 'A', '1', 101, '1', '02', 40)",
      "INSERT INTO T_DREVIN (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, ETAZ, DR_ZKR, PROC_SOUS, ZAST) "
      "VALUES (7, 3, 'A', '1', 101, '1', '02', 'SM', 10, 40)",
      "INSERT INTO T_DREVIN (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, ETAZ, DR_ZKR, PROC_SOUS, ZAST) "
      "VALUES (7, 3, 'A', '1', 101, '1', '02', 'SM', 20, 60)",
      "INSERT INTO T_POSKOZ (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, ETAZ, DR_ZKR, PROC_SOUS, POSKOZ_D, POSKOZ_R) "
      "VALUES (7, 3, 'A', '1', 101, '1', '02', 'SM', 10, 5, 30)",
      "INSERT INTO T_POSKOZ (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, ETAZ, DR_ZKR, PROC_SOUS, POSKOZ_D, POSKOZ_R) "
      "VALUES (7, 3, 'A', '1', 101, '1', '02', 'SM', 20, 3, 20)",
  };
  for (const char* sql : statements) ExecDaz(sql);
  // The caller owns the returned division. It is an object even when the schema has no such
  // division, as the last case shows.
  std::unique_ptr<TOddeleni> division(LoadOddeleniFromDaz("512", "7", "3", *form_));
  EXPECT_EQ(division->ODD, 3);
  ASSERT_EQ(division->GetDilecMN()->Prvky().size(), 1u);
  auto* compartment = static_cast<TDilec*>(division->GetDilecMN()->Prvky()[0]);
  ASSERT_EQ(compartment->GetPorostMN()->Prvky().size(), 1u);
  auto* stand = static_cast<TPorost*>(compartment->GetPorostMN()->Prvky()[0]);
  // For plain columns the later row wins: owner 102 and "B" replace 101 and "A". The texts of both
  // rows are kept, one line each.
  EXPECT_EQ(stand->MAJ_KOD, "102");
  EXPECT_EQ(stand->SDR_POR, "B");
  // The letter is dropped from the stored '19a4' and the remaining digits are read as 194.
  EXPECT_EQ(stand->HIST_LHC, 194);
  // Here the first of the two status rows counts, 7 and not 9, unlike the stand's own columns.
  EXPECT_EQ(stand->GetPropValue("ZVL_STATUT"), "7");
  EXPECT_EQ(stand->GetPOR_TEXT()->Count(), 2);
  ASSERT_EQ(stand->GetPorostniSkupinaMN()->Prvky().size(), 2u);
  auto* group = static_cast<TPorostniSkupina*>(stand->GetPorostniSkupinaMN()->Prvky()[0]);
  EXPECT_EQ(group->PSK_Nactene, "1");
  EXPECT_EQ(group->PSK, rtl::TrimRight(NormalizeEtazNoZero("02")));  // composed from its storeys
  EXPECT_EQ(group->KVAL_P, 2);
  ASSERT_EQ(group->GetEtazMN()->Prvky().size(), 1u);
  auto* storey = static_cast<TEtaz*>(group->GetEtazMN()->Prvky()[0]);
  EXPECT_EQ(storey->ETAZ_nactene, "02");
  EXPECT_EQ(storey->ETAZ, NormalizeEtazNoZero("02"));
  EXPECT_EQ(storey->ETAZ, " 2 ");
  EXPECT_EQ(storey->VEK, 40);
  ASSERT_EQ(storey->GetDrevinaMN()->Prvky().size(), 1u);
  auto* species = static_cast<TDrevina*>(storey->GetDrevinaMN()->Prvky()[0]);
  EXPECT_EQ(species->ZAST, 60);
  EXPECT_EQ(species->PROC_SOUS, 20);
  // Each species row brought one damage row, kind 5 and kind 3. Both hang on the merged species,
  // although its share is now 20.
  EXPECT_EQ(species->GetPoskozeniMN()->Prvky().size(), 2u);

  // A division the schema lacks: ODD 0, no compartments.
  std::unique_ptr<TOddeleni> missing(LoadOddeleniFromDaz("512", "7", "99", *form_));
  EXPECT_EQ(missing->ODD, 0);
  EXPECT_TRUE(missing->GetDilecMN()->Prvky().empty());
}

TEST_P(DazSchemaTest, AUnitWrittenAndReadBackKeepsItsTree) {
  TDazSampleUnit sample;
  ASSERT_EQ(InsertDazLhcRow(sample.unit.get(), form_->Query1), 0);
  ASSERT_EQ(StoreDivisionToDaz(sample.division, *form_), 0);

  TLHC unit;
  LoadLhcFromDaz(&unit, form_->QuNact, "512", "7");
  EXPECT_EQ(unit.LHC_KOD, 512);
  EXPECT_EQ(unit.LHC_KOD_ID, 7);
  EXPECT_EQ(unit.LHC_NAZ, "Polesí 'Na Skále'");
  std::unique_ptr<TOddeleni> division(LoadOddeleniFromDaz("512", "7", "3", *form_));
  EXPECT_EQ(division->ODD, 3);
  auto* compartment = static_cast<TDilec*>(division->GetDilecMN()->Prvky().at(0));
  EXPECT_EQ(compartment->DIL, "A'");
  ASSERT_EQ(compartment->GetPorostMN()->Prvky().size(), 2u);
  auto* stand = static_cast<TPorost*>(compartment->GetPorostMN()->Prvky()[0]);
  EXPECT_EQ(stand->POR, "1");
  EXPECT_EQ(stand->MAJ_KOD, "101");
  EXPECT_EQ(stand->SDR_POR, "N");
  // The sample never sets this field; the 1 is what the writer stored.
  EXPECT_EQ(stand->OLH_98n, "1");
  // The whole text, its lines as one.
  EXPECT_EQ(stand->GetPOR_TEXT_Vse(), "u cesty druhý řádek");
  // Three elements come back although the stand was written with none and its columns are null.
  EXPECT_EQ(stand->GetOrg_UrovenMN()->Prvky().size(), 3u);
  EXPECT_EQ(stand->GetKategorie1MN()->Prvky().size(), 2u);
  EXPECT_EQ(stand->GetPropValue("ZVL_STATUT"), "");
  auto* stand2 = static_cast<TPorost*>(compartment->GetPorostMN()->Prvky()[1]);
  EXPECT_EQ(stand2->GetPropValue("ZVL_STATUT"), "7");
  EXPECT_EQ(static_cast<TOrg_Uroven*>(stand2->GetOrg_UrovenMN()->Prvky()[0])->ORG_UROVEN, 4);

  auto* group = static_cast<TPorostniSkupina*>(stand->GetPorostniSkupinaMN()->Prvky().at(0));
  EXPECT_EQ(group->PSK_Nactene, "1");
  EXPECT_EQ(group->PSK, " 2/ 1");  // recomposed from its (normalised) storeys
  EXPECT_DOUBLE_EQ(group->GetPlocha(), 3.5);
  // Stored as null, read back as 0, so the plan's value survives the difference in the table.
  EXPECT_EQ(group->KVAL_P, 0);
  EXPECT_EQ(group->PSK_TEXT, "it's");
  EXPECT_EQ(group->LT, "5S");
  ASSERT_EQ(group->GetEtazMN()->Prvky().size(), 2u);
  auto* storey = static_cast<TEtaz*>(group->GetEtazMN()->Prvky()[0]);
  EXPECT_EQ(storey->VEK, 80);
  EXPECT_DOUBLE_EQ(storey->TO_P, 1.25);
  auto* species = static_cast<TDrevina*>(storey->GetDrevinaMN()->Prvky().at(0));
  EXPECT_EQ(species->DR_ZKR_Ulozeny(), "SM");
  EXPECT_EQ(species->PROC_SOUS, 10);
  EXPECT_EQ(species->ZAST, 100);
  EXPECT_EQ(species->VYB_STR, "3");
  ASSERT_EQ(species->GetPoskozeniMN()->Prvky().size(), 2u);
  for (TElement* e : species->GetPoskozeniMN()->Prvky()) {
    auto* damage = static_cast<TPoskozeni*>(e);
    // Kind 5 comes back with the writer's 99, and kind 3 with its original 10.
    EXPECT_EQ(damage->POSKOZ_R, damage->POSKOZ_D == 5 ? 99 : 10);
  }
  auto* planting = static_cast<TZalesneni*>(storey->GetZalesneniMN()->Prvky().at(0));
  EXPECT_EQ(planting->GetZAL_DR(), "BK");
  EXPECT_EQ(planting->ZAL_DR_P, 100);
  auto* unstocked = static_cast<TBezlesi*>(stand->GetBezlesiMN()->Prvky().at(0));
  EXPECT_EQ(unstocked->BZL, 1);
  EXPECT_DOUBLE_EQ(unstocked->Plocha, 0.2);
  auto* other = static_cast<TJinyPozemek*>(stand->GetJinyPozemekMN()->Prvky().at(0));
  EXPECT_EQ(other->JP, 1);
  EXPECT_DOUBLE_EQ(other->Plocha, 0.1);
}
