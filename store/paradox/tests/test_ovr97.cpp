/*
 * Checks how TOvr opens a directory of tables in FormCreate: which folders it takes, when it asks
 * for one, and what it does with tables that are old or absent. Each test prepares the directory
 * with Ovr97Fixture and sets up the expected dialogs before FormCreate runs, because they are
 * answered during that call. Afterwards the open tables are checked in the module, and the
 * settings and table structures are checked in the files themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Ovr97Fixture.h"
#include "db/Errors.h"
#include "rtl/Application.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "store/Ovr97.h"

using namespace store::test;

namespace {

// The chosen folder travels in Files, as its only entry.
rtl::DialogAnswer Ovr97Folder(const std::string& folder) {
  rtl::DialogAnswer a;
  a.Files = {folder};
  return a;
}

// Reads the structure from the file and not through the module; a negative index means that there
// is no such column.
bool Ovr97HasColumn(const std::string& path, const char* name) {
  return db::TableFile::Open(path, db::OpenMode::ReadOnly)->FindField(name) >= 0;
}

}  // namespace

// The value is compared with its case: "ne" asks for the directory just as "ANO" or a missing
// rdz.ini does.
TEST(Ovr97, AsksForTheDirectoryUnlessManagerIsExactlyNE) {
  struct Case { const char* manager; bool asks; };
  const Case cases[] = {{"NE", false}, {nullptr, true}, {"ANO", true}, {"ne", true}};
  for (const Case& c : cases) {
    Ovr97Fixture fx;
    if (c.manager)
      fx.SetRdz("MANAGER", c.manager);
    else
      std::filesystem::remove(fx.Home + "rdz.ini");
    auto& r = rtl::test::Responder();
    // The Responder is shared by all cases, and the number of requests is checked below, so those
    // of earlier cases must go.
    r.Clear();
    if (c.asks) {
      // The path points to the home folder, not to the data, so the dialog's starting folder can
      // be told from the folder chosen in it.
      fx.SetRdz("DATA", "PATH=" + fx.Home);
      r.Expect(rtl::mrOk, "Vyhledej adresář dat silvarexu97.", Ovr97Folder(fx.DataDir));
    }
    {
      TOvr module;
      module.FormCreate();
      EXPECT_EQ(module.DataDirectory(), fx.DataDir) << (c.manager ? c.manager : "missing");
      EXPECT_EQ(module.DB_ph.Directory(), fx.PhsDir);
      EXPECT_EQ(module.Db_cisel.Directory(), fx.Home + "CISELNIK");
      EXPECT_TRUE(module.TB_ODD.Active());
      EXPECT_TRUE(module.Tb_jine.Active());
      EXPECT_TRUE(module.Tb_ZP_TEZBY.Active());
      EXPECT_TRUE(module.FindNavrh && module.FindTezob);
    }
    EXPECT_TRUE(r.AllAnswered());
    EXPECT_EQ(r.Requests.size(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_EQ(r.Requests[0].InitialDir, fx.Home);
      // The chosen folder is written back to the settings with its PATH= prefix.
      EXPECT_EQ(rtl::TIniFile(fx.Home + "rdz.ini").ReadString("DATABASE", "DATA", ""), "PATH=" + fx.DataDir);
    }
  }
}

TEST(Ovr97, TheManagementSetFolderLiesBesideTheDataPath) {
  Ovr97Fixture fx;
  // A trailing separator puts PHS inside the data directory.
  std::filesystem::copy(fx.PhsDir, fx.DataDir + "/PHS");
  fx.SetRdz("DATA", "PATH=" + fx.DataDir + "\\");
  TOvr module;
  module.FormCreate();
  EXPECT_EQ(module.DB_ph.Directory(), fx.DataDir + "\\PHS");
  EXPECT_TRUE(module.TB_HS.Active());
}

// With these folders present the code lists keep the built-in path, whereas the first test gets
// CISELNIK under the home folder.
TEST(Ovr97, TheCodeListFolderStaysBuiltInWhenTheOldFolderExists) {
  Ovr97Fixture fx;
  std::filesystem::create_directories(fx.Home + "PQM/CISELNIK");
  std::filesystem::create_directories(fx.Home + "SILVAREX97");
  std::filesystem::copy(fx.CisDir, fx.Home + "SILVAREX97/CISELNIK");
  TOvr module;
  module.FormCreate();
  EXPECT_EQ(module.Db_cisel.Directory(), "C:\\SILVAREX97\\CISELNIK");
  EXPECT_TRUE(module.Tb_DrevCis.Active());
}

// After the cancelled dialog and its message, no table may be active and no file changed.
// JINE_POZ.DB has the old columns on purpose: a repair made too early would alter its bytes.
TEST(Ovr97, ACancelledChoiceStopsBeforeAnythingIsOpenedOrRepaired) {
  Ovr97Fixture fx;
  fx.UseOldJinePoz();
  fx.SetRdz("MANAGER", "ANO");
  std::string rdz, jine;
  ASSERT_TRUE(rtl::ReadFileBytes(fx.Home + "rdz.ini", rdz));
  ASSERT_TRUE(rtl::ReadFileBytes(fx.Data("JINE_POZ.DB"), jine));
  // The flag belongs to the global application. It is cleared here so that the check below sees
  // only this test's effect, and cleared again afterwards for the tests that follow.
  Application().ResetTerminated();
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrCancel, "Vyhledej adresář dat silvarexu97.");
  r.Expect(rtl::mrOk, "Neuspěšné otevření souboru s údaji.");
  {
    TOvr module;
    EXPECT_THROW(module.FormCreate(), EOvr98NoDataDirectory);
    for (db::TTable* t : module.Tables()) EXPECT_FALSE(t->Active()) << t->Name;
    EXPECT_FALSE(module.DB_zr.Connected());
  }
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_TRUE(Application().Terminated());
  Application().ResetTerminated();
  std::string after;
  ASSERT_TRUE(rtl::ReadFileBytes(fx.Home + "rdz.ini", after));
  EXPECT_EQ(after, rdz);
  ASSERT_TRUE(rtl::ReadFileBytes(fx.Data("JINE_POZ.DB"), after));
  EXPECT_EQ(after, jine);
}

TEST(Ovr97, OldLandTablesGetTheirMissingColumnsWithTheMessages) {
  Ovr97Fixture fx;
  fx.UseOldJinePoz();
  // OST_POZ and BEZLESI without Vyuziti, each with a row that must survive.
  Ovr98Fixture::Create(fx.Data("OST_POZ.DB"), Ovr97FieldList("VAZBA N|ID N|OST N|OST_P N|OST_V N|OST_P0 N|MAJ_KOD N|"
                                                              "MAJ_DRUH S|KU_KOD N|LES_URAD N|KVAL_P N|DRUH_POZ N|"
                                                              "OST_VYUZ A30|POT_VLAST N|SKUPPARC A8"),
                       2, {{N(1), N(7), N(2), N(0.5)}});
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "V tabulce jiné vyplňte kolonku Vyuziti.Použijte program Opravy.");
  r.Expect(rtl::mrOk, "V tabulce jiné vyplňte kolonku Katgorie. Použijte program Opravy.");
  r.Expect(rtl::mrOk, "V tabulce ostatní vyplňte kolonku Vyuziti. Použijte program Opravy.");
  {
    TOvr module;
    module.FormCreate();
    EXPECT_TRUE(module.Tb_jine.Active());
    EXPECT_TRUE(module.Tb_ost.Active());
  }
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_TRUE(Ovr97HasColumn(fx.Data("JINE_POZ.DB"), "Vyuziti"));
  EXPECT_TRUE(Ovr97HasColumn(fx.Data("JINE_POZ.DB"), "Kategorie"));
  auto ost = db::TableFile::Open(fx.Data("OST_POZ.DB"), db::OpenMode::ReadOnly);
  EXPECT_GE(ost->FindField("Vyuziti"), 0);
  EXPECT_EQ(ost->RecordCount(), 1);
  // The repaired directory opens without a word.
  TOvr again;
  again.FormCreate();
  // The Responder was not cleared, so the count stays at the first opening's three messages only
  // if the second one shows none.
  EXPECT_EQ(r.Requests.size(), 3u);
}

TEST(Ovr97, AnOldBezlesiIsRepairedToo) {
  Ovr97Fixture fx;
  Ovr98Fixture::Create(fx.Data("BEZLESI.DB"), Ovr97FieldList("VAZBA N|ID N|BZL N|MAJ_KOD N|MAJ_DRUH S|KU_KOD N|"
                                                              "LES_URAD N|BZL_P0 N|BZL_P N|BZL_V N|KVAL_P N|BZL_VYUZ A30|"
                                                              "POT_VLAST N|SKUPPARC A8"),
                       2);
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "V tabulce bezlesí vyplňte kolonku Vyuziti. Použijte program Opravy.");
  TOvr module;
  module.FormCreate();
  EXPECT_TRUE(r.AllAnswered());
  // The column is already visible in the module that made the repair, without a second opening.
  EXPECT_TRUE(module.Tb_BZL.FindField("Vyuziti"));
}

// The missing table is created with its two columns and opened in the same FormCreate, after one
// message asking for its entries.
TEST(Ovr97, AMissingOrganisationLevelIsCreatedAndOfferedForEntry) {
  Ovr97Fixture fx;
  db::TableFile::DeleteTable(fx.Phs("ORGUR1.DB"));
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Zapiš čiselník správ( lesních závodů ).");
  TOvr module;
  module.FormCreate();
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_TRUE(module.TB_OrgUr1.Active());
  auto file = db::TableFile::Open(fx.Phs("ORGUR1.DB"), db::OpenMode::ReadOnly);
  ASSERT_EQ(file->FieldCount(), 2);
  EXPECT_EQ(file->Fields()[0].name, "KOD");
  EXPECT_EQ(file->Fields()[1].name, "POPIS");
  EXPECT_EQ(file->Fields()[1].size, 20);
}

// Unlike an organisation level, a plan table is not created when it is missing; the error passes
// out of FormCreate.
TEST(Ovr97, AMissingPlanTableEndsCreationWithTheEnginesError) {
  Ovr97Fixture fx;
  db::TableFile::DeleteTable(fx.Data("DREVINA.DB"));
  TOvr module;
  EXPECT_THROW(module.FormCreate(), db::EDatabaseError);
}
