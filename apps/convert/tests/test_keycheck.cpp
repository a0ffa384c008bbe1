#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MoventaTestSupport.h"
#include "OldPlanRecords.h"
#include "db/Aliases.h"
#include "moventa/KeyCheck.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "print/Bitmap.h"
#include "ui/DBGrids.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

namespace {

// The unit 123456 of the SQL database (an SQLite file of the schema) with
// division 12, compartment A, stand "a": storey 1 with SM and storey 2 bare.
struct KeyCheck : TRoutineTest {
  std::string folder;
  TKeyCheck check;
  void SetUp() override {
    TRoutineTest::SetUp();
    if (HasFatalFailure()) return;
    UseSqlitePlanDatabase(data.fx.Home);
    folder = data.fx.Home + "STARE";
    rtl::ForceDirectories(folder);
    check.Folder = data.fx.Home;
    const std::string key = "123456, 0, 12, 0, 'A', 'a', ";
    ExecPlanDatabase({"INSERT INTO LHC (LHC_KOD, LHC_KOD_ID, LHP_OD) VALUES (123456, 0, '2021-01-01')",
                      "INSERT INTO ETAZ (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ) VALUES (" + key +
                          "'1', '1')",
                      "INSERT INTO ETAZ (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ) VALUES (" + key +
                          "'2', '2')",
                      "INSERT INTO DREVINA (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ, DR_ID, DR_ZKR) "
                      "VALUES (" + key + "'1', '1', 1, 'SM')"});
  }
  void TearDown() override {
    check.Grid2.reset();
    check.Grid1.reset();
    db::SetAliasFile("");
    TRoutineTest::TearDown();
  }
  void ExpectLogin() { responder.Expect(rtl::mrOk, "Vyběr database LHP", SqlitePlanLogin()); }
  // The unit list, then the unit tables that fill TBKoIDC1.DB (the list
  // window connects its tables anew).
  void ExpectLogins() {
    ExpectLogin();
    ExpectLogin();
  }
  void ChooseOldFiles(const std::vector<std::vector<oldplan::Fields>>& files) {
    TFileSearchResult chosen{true, folder, {}};
    for (size_t i = 0; i < files.size(); ++i) {
      std::vector<std::string> lines;
      for (const oldplan::Fields& r : files[i]) lines.push_back(oldplan::Record(r));
      const std::string name = "U" + std::to_string(i) + ".06V";
      rtl::WriteFileBytes(folder + "/" + name, oldplan::Lines(lines));
      chosen.Files.push_back(folder + "/" + name);
    }
    data.chooser.Searches.push_back(chosen);
  }
  // A key table's rows as "ODD DIL POR PSK ETAZ DR_ZKR ID".
  static std::vector<std::string> Rows(db::TTable& table) {
    std::vector<std::string> rows;
    const bool opened = !table.Active();
    if (opened) table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      std::string row;
      for (const char* f : {"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "ID"})
        row += (row.empty() ? "" : " ") + table.FieldByName(f).AsString();
      rows.push_back(row);
    }
    if (opened) table.Close();
    return rows;
  }
};

const oldplan::Fields kBare = oldplan::With(oldplan::kSpecies, {{16, "  2"}, {18, "000"}});

}  // namespace

// The same key twice in one old file, IDC holding it once: the second row
// (its row number 2) is the one missing in IDC; the bare storey 2 is found
// on both sides without a species; both windows show their tables.
TEST_F(KeyCheck, OldFilesWithARepeatedKey) {
  ChooseOldFiles({{oldplan::kSpecies, oldplan::kSpecies, kBare}});
  ExpectLogins();
  CheckKeysAgainstIdc(*unit, kKeyCheckOldFiles, check);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(Rows(check.TBKonTab),
            (std::vector<std::string>{"12 A a 1 1 SM 1", "12 A a 1 1 SM 2", "12 A a 2 2  3"}));
  EXPECT_EQ(Rows(check.TbNeniVIdc), (std::vector<std::string>{"12 A a 1 1 SM 2"}));
  EXPECT_TRUE(Rows(check.tbNeniVIsh).empty());
  ASSERT_TRUE(check.Grid1 && check.Grid2);
  EXPECT_EQ(check.Grid1->Caption(), "Zobrazené řádky jsou ve starém LHP, ale nejsou v IDC");
  EXPECT_EQ(check.Grid2->Caption(), "Zobrazené řádky jsou v IDC, ale nejsou ve starém LHP");
  EXPECT_EQ(check.Grid1->Left(), 170);
  EXPECT_EQ(check.Grid1->Top(), 170);
  EXPECT_TRUE(check.Grid1->Visible());
  EXPECT_EQ(LinesStartingWith("Kontrola starého LHP \"").size(), 3u);
  EXPECT_EQ(LinesStartingWith("Kontrola průniku ").size(), 3u);
  EXPECT_EQ(lines.Lines.back(), "Připravuje se kontroly provedeny.");
  EXPECT_TRUE(rtl::FileExists(data.fx.Home + "TBKoIDC1.DB"));

  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(check.Grid1.get(), picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "f_grid_keys"));
  // Closing a window closes its table.
  check.Grid1->Close();
  EXPECT_FALSE(check.TbNeniVIdc.Active());
}

// PP.FST whose keys all exist: both windows empty. A storey of IDC that the
// file lacks is the only row of the second window when it is left out.
TEST_F(KeyCheck, StandardFileAgainstIdc) {
  const std::vector<std::string> columns = {"LHC_KOD", "LHP_OD", "ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR"};
  const std::vector<std::string> species = {"123456", "2021", "12", "A", "a", "1", "1", "SM"};
  const std::vector<std::string> bare = {"123456", "2021", "12", "A", "a", "2", "2", ""};
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> missingInSource;
  } cases[] = {
      {"all present", {species, bare}, {}},
      {"storey 2 missing", {species}, {"12 A a 2 2  2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string iskvr = data.fx.Home + "ISKVR";
    rtl::ForceDirectories(iskvr);
    WriteDataFile(iskvr + "/PP.FST", columns, c.rows);
    data.chooser.Searches.push_back({true, iskvr, {}});
    ExpectLogins();
    unit->FreeFUDtbLes();
    CheckKeysAgainstIdc(*unit, kKeyCheckStandard, check);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_TRUE(Rows(check.TbNeniVIdc).empty());
    EXPECT_EQ(Rows(check.tbNeniVIsh), c.missingInSource);
    ASSERT_TRUE(check.Grid1 && check.Grid2);
    EXPECT_EQ(check.Grid1->Caption(), "Zobrazené řádky jsou v IS KVR, ale nejsou v IDC");
    EXPECT_EQ(check.Grid2->Caption(), "Zobrazené řádky jsou v IDC, ale nejsou v IS KVR");
    EXPECT_EQ(LinesStartingWith("Zkontrolovano radku ").back(),
              "Zkontrolovano radku " + std::to_string(c.rows.size() + 2));
  }
}

// A unit code that the database does not hold: the message, and no key
// table of differences; a missing file ends the check before any login.
TEST_F(KeyCheck, AnUnknownUnitOrAMissingFileStops) {
  ChooseOldFiles({{oldplan::With(oldplan::kSpecies, {{3, "99"}})}});
  ExpectLogin();
  responder.Expect(rtl::mrOk, "hledam lhc :199456 ale nasel jsem lhc :");
  CheckKeysAgainstIdc(*unit, kKeyCheckOldFiles, check);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(rtl::FileExists(data.fx.Home + "NeniVIdc.DB"));
  EXPECT_FALSE(check.Grid1);

  data.chooser.Searches.push_back({true, folder, {folder + "/CHYBI.06V"}});
  responder.Expect(rtl::mrOk, "Soubor \"" + folder + "/CHYBI.06V\"starého LHP byl špatně vybrán.");
  CheckKeysAgainstIdc(*unit, kKeyCheckOldFiles, check);
  EXPECT_TRUE(responder.AllAnswered());
}
