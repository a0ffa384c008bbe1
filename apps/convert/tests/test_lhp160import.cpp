#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "MoventaTestSupport.h"
#include "OldPlanRecords.h"
#include "forest/PlanHierarchy.h"
#include "moventa/Lhp160Import.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"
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
