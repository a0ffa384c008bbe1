#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "MoventaTestSupport.h"
#include "OldPlanRecords.h"
#include "forest/PlanHierarchy.h"
#include "moventa/KeyCheck.h"
#include "moventa/LayoutConversions.h"
#include "moventa/Lhp160Import.h"
#include "moventa/MainWindow.h"
#include "rtl/Dialogs.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;
using oldplan::Fields;
using oldplan::kSpecies;
using oldplan::With;

namespace {

struct Lhp160 : TRoutineTest {
  std::string folder;
  void SetUp() override {
    // The fixture has no unit list (SEZLHC00.DB) and one description record:
    // the reader's own notes about them are not what these tests look at;
    // the message of a wrong path is counted by its test.
    Tolerated = {"Nebudou načteny položky", "Nešel načíst popis", "starého LHP byl špatně vybrán."};
    TRoutineTest::SetUp();
    folder = data.fx.Home + "STARE";
    rtl::ForceDirectories(folder);
  }
  std::string Write(const std::string& name, const std::vector<Fields>& records) {
    std::vector<std::string> out;
    for (const Fields& r : records) out.push_back(oldplan::Record(r));
    rtl::WriteFileBytes(folder + "/" + name, oldplan::Lines(out));
    return folder + "/" + name;
  }
  void Choose(const std::vector<std::string>& names) {
    TFileSearchResult r{true, folder, {}};
    for (const std::string& n : names) r.Files.push_back(folder + "/" + n);
    data.chooser.Searches.push_back(r);
  }
  int Count(const std::string& prefix) const { return static_cast<int>(LinesStartingWith(prefix).size()); }
};

}  // namespace

// Two files of one unit: the target is emptied once, the header is stored
// per file, the divisions of both are there; the text file without a
// description file imports without stand texts.
TEST_F(Lhp160, TwoFilesIntoThe1998Layout) {
  Write("U1234.06V", {kSpecies, With(kSpecies, {{7, "013"}})});
  rtl::WriteFileBytes(folder + "/U123406.tlh", oldplan::TlhRecord(12, 'A', "popis"));
  Write("U1234.07V", {With(kSpecies, {{7, "014"}})});
  Choose({"U1234.06V", "U1234.07V"});
  data.chooser.Directories = {data.Target};
  ImportLhp160To98(*unit);
  EXPECT_FALSE(unit->HasOvr98());
  EXPECT_EQ(Count("Před vyprazdněním tabulek "), 1);
  EXPECT_EQ(Count("Před uložením položek LHC z tabulky \""), 2);
  EXPECT_EQ(Count("Před uložením oddělení "), 3);
  ASSERT_EQ(data.chooser.SearchRequests.size(), 1u);
  EXPECT_EQ(data.chooser.SearchRequests[0].Caption, "Vyhledej  soubor starých dat LHP.");
  EXPECT_EQ(data.chooser.SearchRequests[0].Mask, "*.*v");
  EXPECT_TRUE(data.chooser.SearchRequests[0].MultiSelect);
  EXPECT_EQ(data.Rdz("Stara_Veta_LHP"), folder);
  std::vector<std::unique_ptr<TOddeleni>> divisions = ReadDivisions(data.Target);
  ASSERT_EQ(divisions.size(), 3u);
  EXPECT_EQ(divisions[0]->ODD, 12);
  EXPECT_EQ(divisions[2]->ODD, 14);
  // The second file has no description file: its stand has no text.
  auto standText = [](TOddeleni& d) {
    return d.GetDilec() && d.GetDilec()->GetPorost() ? d.GetDilec()->GetPorost()->GetPOR_TEXT()->GetText() : "?";
  };
  EXPECT_NE(standText(*divisions[0]).find("popis"), std::string::npos) << standText(*divisions[0]);
  EXPECT_EQ(standText(*divisions[2]).find("popis"), std::string::npos) << standText(*divisions[2]);
  EXPECT_EQ(standText(*divisions[2]).find_first_not_of("\r\n"), std::string::npos) << standText(*divisions[2]);
}

// The import is one save: a file wrongly chosen ends it before anything is
// written, the files before it included.
TEST_F(Lhp160, AMissingPathEndsTheImportBeforeAnythingIsWritten) {
  Write("U1234.06V", {kSpecies});
  Choose({"U1234.06V", "CHYBI.07V", "U1234.06V"});
  data.chooser.Directories = {data.Target};
  ImportLhp160To98(*unit);
  const std::string message =
      "Soubor \"" + rtl::IncludeTrailingPathDelimiter(folder) + "CHYBI.07V\"starého LHP byl špatně vybrán.";
  EXPECT_EQ(std::count(responder.Shown.begin(), responder.Shown.end(), message), 1);
  EXPECT_EQ(Count("Před uložením oddělení "), 0);
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 0);
}

TEST_F(Lhp160, ACancelledChoiceImportsNothing) {
  data.chooser.Directories = {data.Target};
  ImportLhp160To98(*unit);
  EXPECT_FALSE(unit->HasOvr98());
  EXPECT_EQ(Count("Před vytvořením LHC"), 0);
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 0);
}

namespace {

namespace fs = std::filesystem;

// A file of the user's outside the plan's folder (a key file): 20-byte
// stretches, each of them told apart by its number.
void UsersKeyFile(const std::string& path) {
  std::string bytes;
  for (int i = 0; bytes.size() < 1632; ++i) {
    const std::string number = std::to_string(1000 + i);
    bytes += "KLIC-UZIVATELE-" + number.substr(number.size() - 4) + "|";
  }
  rtl::WriteFileBytes(path, bytes);
}

// Whether any file under `folder` holds a stretch of the user's file.
bool HoldsUsersBytes(const std::string& folder) {
  for (const auto& [name, bytes] : TreeBytes(folder))
    if (bytes.find("KLIC-UZIVATELE") != std::string::npos) return true;
  return false;
}

}  // namespace

// A description file that is a link to a file of the user's, or a FIFO: told
// once, not waited on, and the plan imported without descriptions; no byte
// of the user's file reaches the target. The import runs in a child process
// with a deadline, so that a wait fails instead of hanging.
TEST_F(Lhp160, ADescriptionFileThatIsNoRegularFileIsToldOnceAndThePlanImportedWithoutIt) {
  const std::string users = data.fx.Home + "klic.bin";
  UsersKeyFile(users);
  for (bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "link");
    Write("U1234.06V", {kSpecies, With(kSpecies, {{7, "013"}})});
    const std::string tlh = folder + "/U123406.tlh";
    fs::remove(tlh);
    if (fifo) ASSERT_EQ(::mkfifo(tlh.c_str(), 0666), 0);
    else fs::create_symlink(users, tlh);
    Choose({"U1234.06V"});
    data.chooser.Directories = {data.Target};
    const std::string told = rtl::NotRegularFileText(tlh) + " Starý LHP se načte bez popisů porostů.";
    const int status = rtl::test::InChildProcess([&] {
      ::alarm(120);
      responder.Expect(rtl::mrOk, told);
      ImportLhp160To98(*unit);
      return int(std::count(responder.Shown.begin(), responder.Shown.end(), told)) +
             (::testing::Test::HasFailure() ? 10 : 0);
    });
    EXPECT_EQ(status, 1);
    std::vector<std::unique_ptr<TOddeleni>> divisions = ReadDivisions(data.Target);
    ASSERT_EQ(divisions.size(), 2u);
    TPorost* stand = divisions[0]->GetDilec() ? divisions[0]->GetDilec()->GetPorost() : nullptr;
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->GetPOR_TEXT()->GetText().find_first_not_of("\r\n"), std::string::npos);
    EXPECT_FALSE(HoldsUsersBytes(data.Target));
    EXPECT_EQ(fifo, fs::is_fifo(fs::symlink_status(tlh)));
  }
}

// The routines that take old-plan files, given none or a record file that is
// no regular file or cannot be read: the refusal told, nothing written in the
// target, and the button's text told as not carried out. Run in a child
// process with a deadline, so that waiting on a FIFO fails instead of hanging.
TEST_F(Lhp160, WithNothingToImportTheRoutinesEndNotCarriedOut) {
  BindLhp160Routines();
  BindKeyCheckRoutines();
  BindLayoutConversionRoutines();
  const std::string users = data.fx.Home + "stary.06V";
  Write("U1234.06V", {kSpecies});
  fs::rename(folder + "/U1234.06V", users);
  fs::create_symlink(users, folder + "/ODKAZ.06V");
  ASSERT_EQ(::mkfifo((folder + "/ROURA.06V").c_str(), 0666), 0);
  rtl::WriteFileBytes(folder + "/ZLE.DBF", "\x03garbage");
  rtl::WriteFileBytes(folder + "/U123406.tlh", oldplan::TlhRecord(12, 'A', "popis"));
  fs::create_symlink(users, folder + "/ODKAZ.tlh");
  Write("U1234.07V", {With(kSpecies, {{7, "014"}})});
  const std::string in = rtl::IncludeTrailingPathDelimiter(folder);
  const std::string toImport = "Operace z věty LHP 160 do silvarexu 98 nebyla provedena";
  struct Case {
    const char* button;
    std::vector<std::string> chosen;
    std::string told;  // "" for nothing told
    std::string text;
  };
  const Case cases[] = {
      {"ButLHP160SILVAREX98", {}, "", toImport},
      {"ButLHP160SILVAREX98", {"U1234.07V", "ODKAZ.06V"}, rtl::NotRegularFileText(in + "ODKAZ.06V"), toImport},
      {"ButzLHP160aEtaze", {"ROURA.06V"}, rtl::NotRegularFileText(in + "ROURA.06V"), toImport},
      {"ButLHP160SILVAREX98", {"ZLE.DBF"}, "Nemohu otevřít soubor LHP160 \"" + in + "ZLE.DBF\"", toImport},
      {"Button5", {"ODKAZ.06V"}, rtl::NotRegularFileText(in + "ODKAZ.06V"), "Kontrola nebyla provedena"},
      {"Button17", {}, "", "Načtení popisů porostů z TLH textů nebylo provedeno"},
      {"Button17", {"ODKAZ.tlh"}, rtl::NotRegularFileText(in + "ODKAZ.tlh"),
       "Načtení popisů porostů z TLH textů nebylo provedeno"},
  };
  const auto before = TreeBytes(data.Target);
  TFPrev_hl window(nullptr);
  window.FormCreate();
  window.FormShow();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + (c.chosen.empty() ? "nothing" : c.chosen.back()));
    data.chooser.Searches.clear();
    Choose(c.chosen);
    data.chooser.Directories = {data.Target};
    const int status = rtl::test::InChildProcess([&] {
      ::alarm(120);
      responder.Clear();
      if (!c.told.empty()) responder.Expect(rtl::mrOk, c.told);
      window.Edit1->SetText("");
      window.RunButton(c.button);
      return (responder.AllAnswered() ? 0 : 1) + (window.Edit1->Text() == c.text ? 0 : 2) +
             (::testing::Test::HasFailure() ? 4 : 0);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(TreeBytes(data.Target) == before);
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder + "/ROURA.06V")));
  for (const TMoventaButton& b : MoventaButtons()) BindMoventaRoutine(b.Name, {});
}
