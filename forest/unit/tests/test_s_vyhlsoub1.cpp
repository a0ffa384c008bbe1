// The file and folder chooser "Vyhledávání souboru": the recent data
// directories of ZdrojeAdr.QAV, a new data directory, the dialog functions'
// start folders and results, the multi-selecting file search and the look
// of the wide dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Ovr98Fixture.h"
#include "forest/ElementSetFiles.h"
#include "print/Bitmap.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"
#include "store/StoreDialogs.h"
#include "ui/FileCtrl.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/FdotazZad.h"
#include "unit/LesniCelek.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/StringGridMuj.h"
#include "unit/UnitServices.h"
#include "unit/Zdroje.h"

using namespace store::test;

namespace {

struct Chooser : ::testing::Test {
  rtl::test::TempDir home;
  TDateTime start = 46000.5;

  void SetUp() override {
    ui::test::EnsureApplication();
    RegisterForestUnitClasses();
    rtl::SetHomeFolder(home.Path());
  }
  void TearDown() override {
    rtl::UnpinClock();
    rtl::SetHomeFolder("");
    rtl::test::Responder().Clear();
  }

  // A data directory <home>/<name> whose LHC.DB names unit `code`.
  std::string DataDir(const std::string& name, int code) {
    std::string dir = home.Path() + name;
    rtl::ForceDirectories(dir);
    Ovr98Fixture::Create(dir + "/LHC.DB", {F("LHC_KOD", db::FieldType::Long), F("LHC_NAZ", db::FieldType::Alpha, 40)}, 0,
                         {{I(code), T("Celek " + std::to_string(code))}});
    return dir;
  }
  // Confirms the folder with "Vybrat" at minute `minute` after the start.
  void Confirm(const std::string& dir, int minute) {
    rtl::PinClock(start + minute / 1440.0);
    TS_VyhlSoub1 dialog;
    dialog.Edit1->SetText(dir);
    ui::test::Click(dialog.OKBtn);
    EXPECT_TRUE(dialog.Potvrzeno);
  }
  std::unique_ptr<TZdrojeMN> Stored() {
    return std::unique_ptr<TZdrojeMN>(dynamic_cast<TZdrojeMN*>(LoadQavFile(ZdrojeAdrFile(), false, {})));
  }
  static TZdroje* EntryFor(TZdrojeMN& set, const std::string& dir) {
    for (TElement* e : set.Prvky())
      if (static_cast<TZdroje*>(e)->ZDROJ_ADR == dir) return static_cast<TZdroje*>(e);
    return nullptr;
  }
};

TEST_F(Chooser, TheRecentListKeepsNineDirectoriesAndReusesTheOldest) {
  std::vector<std::string> dirs;
  for (int i = 0; i < 10; ++i) dirs.push_back(DataDir("U" + std::to_string(i), 209400 + i));
  for (int i = 0; i < 9; ++i) Confirm(dirs[i], 10 + i);
  auto stored = Stored();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetPocetPrvku(), 9);
  TZdroje* first = EntryFor(*stored, dirs[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->LHC_KOD, 209400);
  EXPECT_EQ(first->LHC_NAZ, "Celek 209400");
  EXPECT_EQ(first->GetSDateTime(), "9.12.2025 12:10:00");

  // The first one confirmed again only refreshes; the tenth then takes the
  // place of the second, now the oldest.
  Confirm(dirs[0], 30);
  Confirm(dirs[9], 31);
  stored = Stored();
  EXPECT_EQ(stored->GetPocetPrvku(), 9);
  EXPECT_EQ(EntryFor(*stored, dirs[1]), nullptr);
  ASSERT_NE(EntryFor(*stored, dirs[9]), nullptr);
  EXPECT_EQ(EntryFor(*stored, dirs[9])->LHC_KOD, 209409);
  EXPECT_DOUBLE_EQ(EntryFor(*stored, dirs[0])->MDateTime, start + 30 / 1440.0);

  // A folder without LHC.DB writes nothing.
  std::string before;
  rtl::ReadFileBytes(ZdrojeAdrFile(), before);
  rtl::ForceDirectories(home.Path() + "prazdny");
  Confirm(home.Path() + "prazdny", 40);
  std::string after;
  rtl::ReadFileBytes(ZdrojeAdrFile(), after);
  EXPECT_EQ(after, before);
}

TEST_F(Chooser, ARemovedRowLeavesTheFileOnlyWithVybrat) {
  std::string a = DataDir("A", 1), b = DataDir("B", 2), c = DataDir("C", 3);
  Confirm(a, 1);
  Confirm(b, 2);
  Confirm(c, 3);
  {
    TS_VyhlSoub1 dialog;
    dialog.Show();
    ASSERT_EQ(dialog.StGrmZdroje->RowCount(), 4);
    dialog.StGrmZdroje->SetLRow(2);
    ui::test::Click(dialog.UberRadekBtn);
    EXPECT_EQ(dialog.StGrmZdroje->RowCount(), 3);
    EXPECT_EQ(Stored()->GetPocetPrvku(), 3);  // not yet
    // A click on a row of the active grid puts its directory into Edit1.
    dialog.SetActiveControl(dialog.StGrmZdroje);
    dialog.StGrmZdroje->SetRow(1);
    EXPECT_EQ(dialog.Edit1->Text(), a);
    EXPECT_EQ(dialog.DirectoryListBox1->Directory(), a);
    ui::test::Click(dialog.OKBtn);
  }
  auto stored = Stored();
  EXPECT_EQ(stored->GetPocetPrvku(), 2);
  EXPECT_EQ(EntryFor(*stored, b), nullptr);
}

TEST_F(Chooser, ANewFolderIsCreatedWithItsParentsAndFilledFromTheTemplates) {
  rtl::ForceDirectories(home.Path() + "PRAZDDATA/ZDROJ");
  home.Write("PRAZDDATA/ZDROJ/oddeleni.db", "template");
  rtl::ForceDirectories(home.Path() + "PRAZDDATA/PHS");
  home.Write("PRAZDDATA/PHS/PHS.INI", "[ObecneParametry]");
  rtl::ForceDirectories(home.Path() + "data");
  TS_VyhlSoub1 dialog;
  dialog.Show();
  dialog.DirectoryListBox1->SetDirectory(home.Path() + "data");
  bool asked = false;
  ui::test::WhenModal([&](TForm* form) {
    auto* ask = dynamic_cast<TFdotazZad*>(form);
    ASSERT_NE(ask, nullptr);
    asked = ask->Caption() == "Vyhledání řetězce" && ask->Label1->Caption() == "Zadej název nového adresáře:" &&
            ask->Edit1->Text() == "zdroj" && !ask->Edit2->Visible();
    ask->Edit1->SetText(" nove/U1 ");
    ui::test::Click(ask->OKBtn);
  });
  ui::test::Click(dialog.ButNovAdr);
  EXPECT_TRUE(asked);
  std::string created = home.Path() + "data/nove/U1";
  EXPECT_TRUE(rtl::DirectoryExists(created));
  EXPECT_TRUE(dialog.VytvorenNovyAdresar);
  EXPECT_EQ(dialog.DirectoryListBox1->Directory(), created);
  EXPECT_EQ(dialog.Edit1->Text(), created);
  // The new source has no management-set folder beside it: one is asked for and copied.
  rtl::DialogAnswer phs;
  phs.Files = {home.Path() + "PRAZDDATA/PHS"};
  rtl::test::Responder().Expect(rtl::mrOk, "chybí adresář PHS", phs);
  ui::test::Click(dialog.OKBtn);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // The folder dialog shows the question as its caption.
  ASSERT_FALSE(rtl::test::Responder().Requests.empty());
  EXPECT_EQ(rtl::test::Responder().Requests.back().Caption, "U nově založeného zdroje chybí adresář PHS. Vyhledej PHS");
  EXPECT_EQ(home.Read("data/nove/U1/oddeleni.db"), "template");
  EXPECT_EQ(home.Read("data/nove/PHS/PHS.INI"), "[ObecneParametry]");
}

TEST_F(Chooser, DialogFunctionsStartWhereAskedAndGiveTheirResult) {
  std::string dir = home.Path() + "soubory";
  rtl::ForceDirectories(dir);
  home.Write("soubory/a.txt", "a");
  home.Write("soubory/b.txt", "b");
  home.Write("soubory/c.txt", "c");
  struct Case {
    const char* name;
    std::function<void(std::string&)> call;
    bool accept;
    std::string expected;
  };
  std::string shownEdit;
  const std::vector<Case> cases = {
      {"SelectFile on a file", [&](std::string& r) { SelectFile(dir + "/b.txt", "Soubor", "*.txt", r, true); }, true,
       dir + "/b.txt"},
      {"SelectFolder", [&](std::string& r) { SelectFolder(dir, "Adresář", "*.*", r, true); }, true, dir},
      {"SelectFolder cancelled", [&](std::string& r) { SelectFolder(dir, "Adresář", "*.*", r, true); }, false,
       "NicSeNevybralo"},
      {"SelectDbTable from a missing folder", [&](std::string& r) { SelectDbTable(false, dir + "/nic", "T", r, false); },
       true, rtl::ExcludeTrailingPathDelimiter(home.Path())},
      {"SelectSourceOrAlias by ALIAS",
       [&](std::string& r) { SelectSourceOrAlias(false, dir, "Obecné hledání", r, false, true, "*.*"); }, true, "ALIAS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::test::WhenModal([&](TForm* form) {
      auto* d = dynamic_cast<TS_VyhlSoub1*>(form);
      ASSERT_NE(d, nullptr);
      shownEdit = d->Edit1->Text();
      if (!c.accept) ui::test::Click(d->CancelBtn);
      else if (c.expected == "ALIAS") ui::test::Click(d->AliasBtn);
      else ui::test::Click(d->OKBtn);
    });
    std::string result;
    c.call(result);
    EXPECT_EQ(result, c.expected);
    if (std::string(c.name) == "SelectFile on a file") {
      EXPECT_EQ(shownEdit, dir + "/b.txt");
    }
  }

  // The data store's file search: a multi-selection gives the files in order.
  TUnitStoreDialogs dialogs;
  TFileSearchRequest request;
  request.Mask = "*.txt";
  request.Directory = dir;
  request.MultiSelect = true;
  ui::test::WhenModal([&](TForm* form) {
    auto* d = dynamic_cast<TS_VyhlSoub1*>(form);
    ASSERT_NE(d, nullptr);
    d->FileListBox1->SetSelected(2, true);
    d->FileListBox1->SetSelected(0, true);
    ui::test::Click(d->OKBtn);
  });
  TFileSearchResult found = dialogs.SearchFiles(request);
  EXPECT_TRUE(found.Confirmed);
  EXPECT_EQ(found.Directory, dir);
  EXPECT_EQ(found.Files, (std::vector<std::string>{dir + "/a.txt", dir + "/c.txt"}));
}

// A folder typed into the edit box is the one chosen: "Vybrat" and Return
// first move the lists there, so every dialog function gives that folder and
// the recent list records it. A typed text that is no folder leaves the lists.
TEST_F(Chooser, ATypedFolderIsTheChosenOne) {
  const std::string start = DataDir("U1", 209401);
  const std::string typed = DataDir("ISKVR", 209402);
  struct Case {
    const char* name;
    std::string text;
    bool byReturn;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Vybrat", typed, false, typed},
      {"Return", typed, true, typed},
      {"a folder that does not exist", home.Path() + "nic", false, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::test::WhenModal([&](TForm* form) {
      auto* d = dynamic_cast<TS_VyhlSoub1*>(form);
      ASSERT_NE(d, nullptr);
      d->Edit1->SetText(c.text);
      if (c.byReturn) ui::test::KeyDown(d->Edit1, VK_RETURN);
      else ui::test::Click(d->OKBtn);
    });
    std::string result;
    SelectSourceOrAlias(false, start, "Obecné hledání", result, false, false, "*.*");
    EXPECT_EQ(result, c.expected);
  }
  // The recent list holds the folder the lists went to, with its unit.
  auto stored = Stored();
  ASSERT_TRUE(stored);
  TZdroje* entry = EntryFor(*stored, typed);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->LHC_KOD, 209402);
}

TEST_F(Chooser, TheWideDialogShowsTheRecentDirectories) {
  // Fixed entries, so that the picture does not depend on the temporary folder.
  TZdrojeMN recent;
  const struct { int code; const char* name; const char* dir; int minute; } entries[] = {
      {209401, "Horní les", "C:\\LHP\\U1", 1}, {209402, "Dolní les", "C:\\LHP\\U2", 2}, {115, "Starý", "D:\\Data\\Stary", 3}};
  for (const auto& e : entries) {
    recent.SetNovyPrvekVzdy(std::to_string(recent.GetPocetPrvku()));
    auto* z = static_cast<TZdroje*>(recent.GetAktualniPrvek());
    z->LHC_KOD = e.code;
    z->LHC_NAZ = e.name;
    z->ZDROJ_ADR = e.dir;
    z->MDateTime = start + e.minute / 1440.0;
  }
  ASSERT_TRUE(SaveQavFile(&recent, ZdrojeAdrFile(), 0));
  rtl::ForceDirectories(home.Path() + "LHC/U1");
  TS_VyhlSoub1 dialog;
  dialog.SetNarrow(false);
  dialog.SetStartFolder(home.Path() + "LHC");
  dialog.Show();
  ui::test::ProcessEvents();
  EXPECT_EQ(dialog.ClientWidth(), 665);
  EXPECT_EQ(dialog.StGrmZdroje->RowCount(), 4);
  EXPECT_EQ(dialog.StGrmZdroje->Cells(dialog.StGrmZdroje->FindColumnIndex("SDateTime"), 0), "Poslední přihlášení");
  TBitmap picture;
  ui::test::GrabWindow(&dialog, picture);
  ui::test::SaveScreenshot(&dialog, "s_vyhlsoub1_wide");
  // The temporary folder's path differs between runs: the folder texts are not compared exactly.
  EXPECT_TRUE(ui::test::CheckImage(picture, "s_vyhlsoub1_wide", {40, 6000}));
}

}  // namespace

namespace {

// The data store's file search: a table's path typed whole is the table
// chosen, wherever the lists stand, and the window is wide enough for its
// caption, which says what to look for.
TEST_F(Chooser, TheFileSearchTakesAPathTypedWholeAndShowsItsCaptionWhole) {
  const std::string listed = DataDir("U1", 209401);
  const std::string elsewhere = home.Path() + "data";
  rtl::ForceDirectories(elsewhere);
  ASSERT_TRUE(rtl::WriteFileBytes(elsewhere + "/P0110.dbf", "table"));
  TUnitStoreDialogs dialogs;
  TFileSearchRequest request;
  request.Caption = "Vyhledej P0135.DBF ve které je oddělení 1 .";
  request.Mask = "P0135.DBF";
  request.Directory = listed;
  int width = 0, captionWidth = 0;
  ui::test::WhenModal([&](TForm* form) {
    auto* d = dynamic_cast<TS_VyhlSoub1*>(form);
    ASSERT_NE(d, nullptr);
    width = d->ClientWidth();
    TCanvas measure;
    measure.Font().Assign(d->Font());
    captionWidth = measure.TextWidth(d->Caption());
    d->Edit1->SetText(elsewhere + "/P0110.dbf");
    ui::test::Click(d->OKBtn);
  });
  const TFileSearchResult found = dialogs.SearchFiles(request);
  EXPECT_TRUE(found.Confirmed);
  EXPECT_EQ(found.Files, std::vector<std::string>{elsewhere + "/P0110.dbf"});
  EXPECT_EQ(SearchedTableFile(found, "P0135.dbf"), elsewhere + "/P0110.dbf");
  EXPECT_GT(width, captionWidth + 100);
  // A folder alone names the table in it.
  ui::test::WhenModal([&](TForm* form) { ui::test::Click(dynamic_cast<TS_VyhlSoub1&>(*form).OKBtn); });
  const TFileSearchResult folder = dialogs.SearchFiles(request);
  EXPECT_TRUE(folder.Files.empty());
  EXPECT_EQ(SearchedTableFile(folder, "P0135.dbf"), listed + "/P0135.dbf");
}

}  // namespace
