// The code-list grids of the management-set folder: the block, the upgrade
// of OLH.DB, the positioning, the stored last edit and the created ORGUR3.DB.
// The folder's path holds an apostrophe, which every statement must survive.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/Table.h"
#include "print/Bitmap.h"
#include "rtl/TestSupport.h"
#include "silvarex/ManagementSetGrids.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"

namespace {

struct PhsFolder {
  // Has to stay ahead of path, whose initialiser reads dir.Path().
  rtl::test::TempDir dir;
  std::string path;
  PhsFolder() : path(dir.Path() + "Les'PHS") {
    std::filesystem::create_directories(path);
    ui::test::EnsureApplication();
  }
  // A table of integer KOD (primary key) and string POPIS with the rows given.
  void Create(const char* file, const char* key, std::vector<std::pair<int, std::string>> rows,
              std::vector<const char*> more = {}) {
    db::TTable t;
    t.SetTableName(path + "/" + file);
    t.FieldDefs.Add(key, db::ftInteger);
    t.FieldDefs.Add("POPIS", db::ftString, 20);
    for (const char* f : more) t.FieldDefs.Add(f, db::ftString, 10);
    // The primary key gives the table its order and lets the tests find a record with SetKey() and
    // GotoKey().
    t.IndexDefs.Add("", key, db::ixPrimary);
    t.CreateTable();
    t.Open();
    for (auto& [k, popis] : rows) {
      t.Append();
      t.FieldByName(key).SetAsInteger(k);
      t.FieldByName("POPIS").SetAsString(popis);
      t.Post();
    }
  }
  // Opens the file anew, so the names are those stored on disk and not those of a table object a
  // dialog has used.
  std::vector<std::string> Fields(const char* file) {
    db::TTable t;
    t.SetTableName(path + "/" + file);
    t.Open();
    std::vector<std::string> names;
    for (int i = 0; i < t.FieldCount(); ++i) names.push_back(t.Fields(i).FieldName);
    return names;
  }
};

}  // namespace

TEST(ManagementSetGrids, OwnersAndCadastresArePositionedAndKeepTheLastEdit) {
  PhsFolder phs;
  phs.Create("MAJETKY.DB", "MAJ_KOD", {{1, "Obec"}, {5, "Stát"}, {9, "Církev"}});
  phs.Create("KATASTRY.DB", "KOD", {{600, "Horní"}, {700, "Dolní"}});
  struct Case { bool owners; db::Value key; int expected; };
  // Key 4 is missing among 1, 5 and 9, so the grid stands on the next higher one, 5. Key 700 is
  // found exactly, and an empty key leaves the grid on the first record, 600.
  const Case cases[] = {{true, db::Value::Int(4), 5}, {false, db::Value::Int(700), 700}, {false, db::Value(), 600}};
  for (const Case& c : cases) {
    ui::test::WhenModal([&](TForm* form) {
      auto& d = dynamic_cast<TPhsGridDialog&>(*form);
      EXPECT_EQ(d.Caption(), c.owners ? "Majetky" : "Katastry");
      EXPECT_FALSE(d.Table1.ReadOnly);
      EXPECT_EQ(d.Table1.Fields(0).AsInteger(), c.expected);
      // A value typed and not yet stored when the dialog closes.
      d.Table1.Edit();
      d.Table1.FieldByName("POPIS").SetAsString("upraveno");
      form->Close();
    });
    if (c.owners) ShowOwnersGrid(phs.path, false, c.key);
    else ShowCadastresGrid(phs.path, false, c.key);
    db::TTable t;
    t.SetTableName(phs.path + (c.owners ? "/MAJETKY.DB" : "/KATASTRY.DB"));
    t.Open();
    // The record is looked up by its key in a freshly opened table, so the check reads what was
    // stored under the expected number.
    t.SetKey();
    t.Fields(0).SetAsInteger(c.expected);
    ASSERT_TRUE(t.GotoKey());
    EXPECT_EQ(t.FieldByName("POPIS").AsString(), "upraveno");
  }
}

TEST(ManagementSetGrids, ForestManagersUpgradeOnlyWhenNotBlocked) {
  for (bool blocked : {true, false}) {
    SCOPED_TRACE(blocked);
    PhsFolder phs;
    phs.Create("OLH.DB", "KOD", {{1, "Novák"}});
    // A second table is open on the same file when the dialog is called. Adding fields must cope
    // with that, and the table has to be open again afterwards.
    db::TTable module;
    module.SetTableName(phs.path + "/OLH.DB");
    module.Open();
    ui::test::WhenModal([&](TForm* form) {
      auto& d = dynamic_cast<TS_OLH&>(*form);
      EXPECT_EQ(d.Caption(), "Odborní lesní hospodáři");
      EXPECT_EQ(d.Table1.ReadOnly, blocked);
      EXPECT_TRUE(d.Table1.Active());
      form->Close();
    });
    ShowForestManagersGrid(phs.path, blocked, &module);
    EXPECT_TRUE(module.Active());
    module.Close();
    // A blocked folder keeps its two original fields; otherwise the upgrade appends two more after
    // them.
    std::vector<std::string> want{"KOD", "POPIS"};
    if (!blocked) want = {"KOD", "POPIS", "OLH_ID", "OLH_PRAV_TIT"};
    EXPECT_EQ(phs.Fields("OLH.DB"), want);
  }
}

TEST(ManagementSetGrids, OrganisationLevelsCreateAMissingThirdLevel) {
  PhsFolder phs;
  phs.Create("ORGUR1.DB", "KOD", {{1, "Správa Sever"}});
  // ORGUR3.DB is left out on purpose, so the dialog has to create it.
  phs.Create("ORGUR2.DB", "KOD", {{11, "Revír Buk"}, {12, "Revír Jedle"}});
  ui::test::WhenModal([&](TForm* form) {
    auto& d = dynamic_cast<TFSP_OrgUr&>(*form);
    EXPECT_EQ(d.Label1->Caption(), "Číselník lesních správ [závodů]");
    EXPECT_TRUE(d.Table3.Active());
    EXPECT_EQ(d.Table3.RecordCount(), 0);
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(form, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, "fsp_orgur"));
    form->Close();
  });
  // The folder is opened blocked, and the missing table is created all the same.
  ShowOrganisationGrids(phs.path, true);
  EXPECT_EQ(phs.Fields("ORGUR3.DB"), (std::vector<std::string>{"KOD", "POPIS"}));
  db::TTable t3;
  t3.SetTableName(phs.path + "/ORGUR3.DB");
  // This object was not opened, so the index definitions have to be read from the file before they
  // can be checked.
  t3.UpdateIndexDefs();
  ASSERT_GE(t3.IndexDefs.Count(), 1);
  EXPECT_EQ(t3.IndexDefs[0].Fields, "KOD");
  // Options is a set of bits, so the primary flag is tested with & and other flags do not matter.
  EXPECT_TRUE(t3.IndexDefs[0].Options & db::ixPrimary);
}

TEST(ManagementSetGrids, KategPorUpgradesOnlyWhatIsMissing) {
  PhsFolder phs;
  phs.Create("KATEGPOR.DB", "ODD", {{7, "x"}}, {"KATEGORIE"});
  db::TTable t;
  t.SetDatabaseName(phs.path);
  t.SetTableName("KATEGPOR.DB");
  t.Open();
  // The result counts statements, not fields: three statements add the five fields that are
  // missing, SpecOchr to OchrJmeno.
  EXPECT_EQ(UpgradeKategPor(t), 3);
  EXPECT_TRUE(t.Active());
  // The record from before the upgrade must still be there.
  EXPECT_EQ(t.RecordCount(), 1);
  // An upgraded table runs no statement.
  EXPECT_EQ(UpgradeKategPor(t), 0);
  t.Close();
  EXPECT_EQ(phs.Fields("KATEGPOR.DB"), (std::vector<std::string>{"ODD", "POPIS", "KATEGORIE", "SpecOchr", "PskBzlJp",
                                                                 "ZONA", "OchrPrir", "OchrJmeno"}));
}
