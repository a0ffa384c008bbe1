// The data-source kind detected from what the chosen directory holds, and
// what the detection writes into Rdz.ini.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ovr98Fixture.h"
#include "db/Query.h"
#include "db/SqlNames.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "store/Ovr98.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"
#include "unit/S_VyhlSoub1.h"

using namespace store::test;

namespace {

struct ChooseSource : ::testing::Test {
  rtl::test::TempDir home;
  std::unique_ptr<TLesniCelek> unit;

  void SetUp() override {
    ui::test::EnsureApplication();
    RegisterForestUnitClasses();
    rtl::SetHomeFolder(home.Path());
    unit = std::make_unique<TLesniCelek>();
    NeptatSeNaData = false;
  }
  void TearDown() override {
    unit.reset();
    NeptatSeNaData = false;
    Application().ResetTerminated();
    rtl::SetHomeFolder("");
    rtl::test::Responder().Clear();
  }

  std::string Folder(const std::string& name) {
    std::string dir = home.Path() + name;
    rtl::ForceDirectories(dir);
    return dir;
  }
  // OST_POZ.DB, LHC.DB (with LHC_PN_PRO when pnPro) and ETAZ.DB (with PODIL_ET when podil).
  static void ParadoxTables(const std::string& dir, bool pnPro, bool podil) {
    using FT = db::FieldType;
    Ovr98Fixture::Create(dir + "/OST_POZ.DB", {F("ID", FT::Long)}, 0);
    std::vector<db::FieldDef> lhc = {F("LHC_KOD", FT::Alpha, 10)};
    db::Record row = {T("2094 01")};
    if (pnPro) {
      lhc.push_back(F("LHC_PN_PRO", FT::Number));
      row.push_back(N(1));
    }
    Ovr98Fixture::Create(dir + "/LHC.DB", lhc, 0, {row});
    std::vector<db::FieldDef> etaz = {F("ETAZ", FT::Alpha, 3)};
    if (podil) etaz.push_back(F("PODIL_ET", FT::Number));
    Ovr98Fixture::Create(dir + "/ETAZ.DB", etaz, 0);
  }
  static void Exchange(const std::string& dir, bool withPor, const std::string& katalog) {
    rtl::WriteFileBytes(dir + "/PP.FST", "@\r\n&\r\n1\r\nODD\r\n0\r\n");
    rtl::WriteFileBytes(dir + "/JP.FST", withPor ? "@\r\n&\r\n2\r\nODD\r\nPOR\r\n0\r\n" : "@\r\n&\r\n1\r\nODD\r\n0\r\n");
    if (!katalog.empty()) rtl::WriteFileBytes(dir + "/KATALOG.FST", katalog + "\r\n1\r\n");
  }
  std::string Rdz(const std::string& key) {
    return rtl::TIniFile(home.Path() + "Rdz.ini").ReadString("DATABASE", key, "<none>");
  }
  int Kind() { return unit->DataSourceKind; }
};

TEST_F(ChooseSource, TheKindFollowsWhatTheDirectoryHolds) {
  struct Case {
    const char* name;
    std::function<std::string()> make;  // the directory
    bool skipCheck;
    int kind;
    bool unitCode;  // LHC_KOD 209401 read from LHC.DB
    bool writesData;
  };
  const std::vector<Case> cases = {
      {"DAZ-Oracle, empty", [&] { return Folder("DAZ-Oracle"); }, true, 9, false, false},
      {"DAZ-Oracle with 1998 tables",
       [&] {
         auto d = Folder("x/DAZ-Oracle2");
         ParadoxTables(d, true, true);
         return d;
       },
       true, 2, true, true},
      {"exchange 2000",
       [&] {
         auto d = Folder("f8");
         Exchange(d, true, " 2000 ");
         return d;
       },
       true, 8, false, false},
      {"exchange without POR",
       [&] {
         auto d = Folder("f3");
         Exchange(d, false, "");
         return d;
       },
       true, 3, false, false},
      {"exchange 1998",
       [&] {
         auto d = Folder("f4");
         Exchange(d, true, "1998");
         return d;
       },
       true, 4, false, false},
      {"1998 tables",
       [&] {
         auto d = Folder("p2");
         ParadoxTables(d, true, true);
         return d;
       },
       false, 2, true, true},
      {"1997 tables",
       [&] {
         auto d = Folder("p1");
         ParadoxTables(d, false, true);
         return d;
       },
       false, 1, true, true},
      {"without PODIL_ET, check skipped",
       [&] {
         auto d = Folder("p2s");
         ParadoxTables(d, true, false);
         return d;
       },
       true, 2, true, true},
      {"an apostrophe in the path",
       [&] {
         auto d = Folder("O'Brien/U1");
         ParadoxTables(d, true, true);
         return d;
       },
       false, 2, true, true},
      {"nothing recognised", [&] { return Folder("prazdny"); }, true, 7, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unit = std::make_unique<TLesniCelek>();
    rtl::DeleteFile(home.Path() + "Rdz.ini");
    std::string dir = c.make();
    unit->ChooseDataSource(false, dir + "/", c.skipCheck, false);
    EXPECT_EQ(Kind(), c.kind);
    if (c.unitCode) {
      EXPECT_EQ(unit->GetLHC()->LHC_KOD, 209401);
    }
    EXPECT_EQ(Rdz("DATA"), c.writesData ? "PATH=" + dir : std::string("<none>"));
    EXPECT_EQ(Rdz("DATA_OBECNE"), c.kind == 7 ? std::string("<none>") : dir);
    EXPECT_EQ(unit->adresarObecnychDatLHP, c.kind == 7 ? std::string() : dir);
    if (c.kind == 3 || c.kind == 4 || c.kind == 8) {
      EXPECT_EQ(unit->AdresarStandardu, dir);
    }
  }
  EXPECT_TRUE(NeptatSeNaData);  // the 1998 data module will not ask again
  EXPECT_EQ(Rdz("MANAGER"), "<none>");
  unit = std::make_unique<TLesniCelek>();
  unit->ChooseDataSource(false, home.Path() + "p2", true, true);
  EXPECT_EQ(Rdz("MANAGER"), "NE");
}

// An exchange folder whose JP.FST is a FIFO or a link to a file of the
// user's: told, not waited on, and the folder not taken as exchange data. In
// a child process with a deadline, so that a wait fails instead of hanging.
TEST_F(ChooseSource, AnExchangeFolderWhoseJpIsNoRegularFileIsRefusedWithoutWaiting) {
  namespace fs = std::filesystem;
  rtl::WriteFileBytes(home.Path() + "users.txt", "@\r\n&\r\n2\r\nODD\r\nPOR\r\n0\r\n");
  for (bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "link");
    const std::string dir = Folder(fifo ? "fifo" : "link");
    Exchange(dir, true, "2000");
    const std::string jp = dir + "/JP.FST";
    fs::remove(jp);
    if (fifo) ASSERT_EQ(::mkfifo(jp.c_str(), 0666), 0);
    else fs::create_symlink(home.Path() + "users.txt", jp);
    const int status = rtl::test::InChildProcess([&] {
      ::alarm(120);
      rtl::test::Responder().Expect(rtl::mrOk, rtl::NotRegularFileText(jp));
      unit->ChooseDataSource(false, dir, true, false);
      return (rtl::test::Responder().AllAnswered() ? 0 : 1) + (Kind() == 7 ? 0 : 2) +
             (unit->AdresarStandardu.empty() ? 0 : 4) + (::testing::Test::HasFailure() ? 8 : 0);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fifo, fs::is_fifo(fs::symlink_status(jp)));
  }
}

// An exchange folder whose JP.FST holds a line without an end (a 1 GiB
// hole; a header line of 2 MiB): refused naming the file, the folder not
// taken as exchange data. In a child process whose allocations are capped,
// so that a read of the whole file fails the test.
TEST_F(ChooseSource, AnExchangeFolderWhoseJpHoldsALineWithoutAnEndIsRefused) {
  SX_RUN_IN_CAPPED_CHILD(256);
  struct Case { const char* what; bool hole; };
  for (const Case& c : {Case{"1 GiB hole", true}, Case{"2 MiB header line", false}}) {
    SCOPED_TRACE(c.what);
    const std::string dir = Folder(c.hole ? "hole" : "line");
    Exchange(dir, true, "2000");
    const std::string jp = dir + "/JP.FST";
    if (c.hole) {
      std::filesystem::remove(jp);
      const int fd = ::open(jp.c_str(), O_CREAT | O_WRONLY, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::ftruncate(fd, off_t(1) << 30), 0);
      ::close(fd);
    } else {
      rtl::WriteFileBytes(jp, "@\r\n&\r\n2\r\nODD" + std::string(2 << 20, 'x'));
    }
    unit = std::make_unique<TLesniCelek>();
    rtl::test::Responder().Clear();
    rtl::test::Responder().Expect(rtl::mrOk, DlouhyRadekText(jp, TPrenasecZeStandarduData::kMaxDelkaRadku));
    unit->ChooseDataSource(false, dir, true, false);
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    EXPECT_EQ(Kind(), 7);
    EXPECT_TRUE(unit->AdresarStandardu.empty());
  }
}

TEST_F(ChooseSource, AliasIsKindFiveAndWritesNoDataPath) {
  unit->ChooseDataSource(false, " ALIAS ", true, false);
  EXPECT_EQ(Kind(), 5);
  EXPECT_EQ(Rdz("DATA_OBECNE"), "ALIAS");
  EXPECT_EQ(unit->adresarObecnychDatLHP, "ALIAS");
  EXPECT_EQ(Rdz("DATA"), "<none>");
}

TEST_F(ChooseSource, OldFixedRecordFilesGiveKindZeroAndTheFirstUnitCode) {
  std::string dir = Folder("stare");
  for (const char* name : {"209401.01V", "209402.01V", "poznamky.txV"}) rtl::WriteFileBytes(dir + "/" + name, "x");
  rtl::test::Responder().Expect(
      rtl::mrOk, "V adresáři " + dir + "jsou data lhc č.209401 i lhc č.209402. Načítám pouze lhc č.209401 .");
  unit->ChooseDataSource(false, dir, true, false);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(Kind(), 0);
  EXPECT_EQ(unit->GetLHC()->LHC_KOD, 209401);
  EXPECT_EQ(Rdz("DATA"), "<none>");
}

// A folder of the files of 25 units: the 24 other than the one taken are
// told in one message, a screenful of them and the rest counted.
TEST_F(ChooseSource, OldFixedRecordFilesOfManyUnitsAreToldInOneMessage) {
  std::string dir = Folder("mnoho");
  for (int k = 0; k < 25; ++k) rtl::WriteFileBytes(dir + "/" + std::to_string(209400 + k) + ".01V", "");
  rtl::test::Responder().Clear();
  rtl::test::Responder().Expect(rtl::mrOk, "Načítám pouze lhc č.");
  unit->ChooseDataSource(false, dir, true, false);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  ASSERT_EQ(rtl::test::Responder().Shown.size(), 1u);
  EXPECT_NE(rtl::test::Responder().Shown[0].find("\n… a dalších 4"), std::string::npos) << rtl::test::Responder().Shown[0];
  EXPECT_EQ(Kind(), 0);
}

TEST_F(ChooseSource, IncompatibleTablesAreRefusedAndTheProgramAskedToEnd) {
  std::string dir = Folder("stara2011");
  ParadoxTables(dir, true, false);
  rtl::test::Responder().Expect(rtl::mrOk, "Data nejsou kompatibilní s silvarex2011.");
  unit->ChooseDataSource(false, dir, false, false);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(Kind(), 7);
  EXPECT_TRUE(Application().Terminated());
  EXPECT_FALSE(rtl::FileExists(home.Path() + "Rdz.ini"));
}

// Whether the storey table has PODIL_ET is read from its header: a table
// that cannot be opened ends the choice with the error a query over all its
// rows raised; a table with the column and rows gives the kind as before.
TEST_F(ChooseSource, TheStoreyColumnIsReadFromTheHeaderWithTheErrorsOfAQueryOverTheTable) {
  const struct {
    const char* name;
    std::function<void(const std::string& dir)> make;  // ETAZ.DB
  } cases[] = {
      {"missing", [](const std::string& dir) { std::filesystem::remove(dir + "/ETAZ.DB"); }},
      {"no table", [](const std::string& dir) { rtl::WriteFileBytes(dir + "/ETAZ.DB", "ETAZ;PODIL_ET\r\n01;100\r\n"); }},
      {"header cut short",
       [](const std::string& dir) {
         std::string bytes;
         ASSERT_TRUE(rtl::ReadFileBytes(dir + "/ETAZ.DB", bytes));
         rtl::WriteFileBytes(dir + "/ETAZ.DB", bytes.substr(0, 40));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = Folder(std::string("etaz_") + c.name);
    ParadoxTables(dir, true, true);
    c.make(dir);
    std::string queried;
    try {
      db::TQuery query;
      query.SQL.Add("SELECT * from " + db::SqlLiteral(dir + "\\ETAZ.DB"));
      query.Open();
    } catch (const std::exception& e) {
      queried = e.what();
    }
    ASSERT_FALSE(queried.empty());
    std::string told;
    try {
      unit->ChooseDataSource(false, dir, false, false);
    } catch (const std::exception& e) {
      told = e.what();
    }
    EXPECT_EQ(told, queried);
    EXPECT_FALSE(Application().Terminated());
  }
  const std::string dir = Folder("etaz_rows");
  ParadoxTables(dir, true, true);
  for (int i = 0; i < 300; ++i) Ovr98Fixture::Insert(dir + "/ETAZ.DB", {T(std::to_string(i % 100)), N(i)});
  unit->ChooseDataSource(false, dir, false, false);
  EXPECT_EQ(Kind(), 2);
  EXPECT_FALSE(Application().Terminated());
}

TEST_F(ChooseSource, ACancelledChoiceLeavesKindSevenAndRdzUntouched) {
  ui::test::WhenModal([&](TForm* form) {
    auto* d = dynamic_cast<TS_VyhlSoub1*>(form);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), "Obecné hledání");
    EXPECT_TRUE(d->AliasBtn->Visible());
    ui::test::Click(d->CancelBtn);
  });
  unit->ChooseDataSource(true, "", true, false);
  EXPECT_EQ(Kind(), 7);
  EXPECT_FALSE(rtl::FileExists(home.Path() + "Rdz.ini"));
}

}  // namespace

// A data directory whose name holds a line break (a folder unpacked from an
// archive): Rdz.ini cannot hold it, so the writes are refused and told once,
// the file keeps its bytes, and the data are opened all the same.
TEST_F(ChooseSource, AFolderNameWithALineBreakIsToldOnceAndTheDataOpen) {
  std::string dir = Folder("data\nLHP");
  ParadoxTables(dir, true, true);
  const std::string rdz = "[DATABASE]\r\nDATA=PATH=C:\\pqm\\data\r\nMANAGER=ANO\r\n";
  ASSERT_TRUE(rtl::WriteFileBytes(home.Path() + "Rdz.ini", rdz));
  rtl::test::Responder().Expect(rtl::mrOk, "nebylo nic zap");
  unit->ChooseDataSource(false, dir, true, true);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(rtl::test::Responder().Shown.size(), 1u);
  EXPECT_EQ(Kind(), 2);
  EXPECT_EQ(unit->adresarObecnychDatLHP, dir);
  std::string bytes;
  ASSERT_TRUE(rtl::ReadFileBytes(home.Path() + "Rdz.ini", bytes));
  // MANAGER=NE holds no line break: it alone is written.
  EXPECT_EQ(bytes, "[DATABASE]\r\nDATA=PATH=C:\\pqm\\data\r\nMANAGER=NE\r\n");
  // The data module of this run opens the folder chosen, not DATA.
  EXPECT_EQ(ZvolenaDataMimoRdz, "PATH=" + dir);
  // A folder the file can name is kept there again.
  const std::string plain = Folder("dalsi");
  ParadoxTables(plain, true, true);
  unit = std::make_unique<TLesniCelek>();
  unit->ChooseDataSource(false, plain, true, true);
  EXPECT_EQ(ZvolenaDataMimoRdz, "");
  EXPECT_EQ(Rdz("DATA"), "PATH=" + plain);
}
