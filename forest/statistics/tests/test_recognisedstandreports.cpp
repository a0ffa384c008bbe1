// The recognised-stand reports: the region and species filters, and the
// application forms of both decrees read back by openpyxl.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "forest/PlanHierarchy.h"
#include "office/TextWidths.h"
#include "office/Workbook.h"
#include "PlanTrees.h"
#include "ReportOracle.h"
#include "rtl/TestSupport.h"
#include "statistics/ExcelHelper.h"
#include "statistics/RecognisedStandReports.h"
#include "statistics/StatisticsServices.h"
#include "statistics/UznanePorostyMN.h"
#include "StatisticsFixture.h"
#include "TemplateSource.h"
#include "unit/LesniCelek.h"

using namespace stats::test;
using namespace stats::test::tree;
namespace fs = std::filesystem;

namespace {

struct RecognisedStandReports : ::testing::Test {
  StatisticsUnit u{{7, 8}, RecognisedDivision};
  rtl::test::TempDir scratch;

  void SetUp() override { StartReportExcel(); }
  void TearDown() override { EndReportExcel(); }

  TUznanePorostyMN& Set() { return RecognisedStands(*u.unit); }
  // Rows of the set given directly: species, region.
  void Rows(std::initializer_list<std::pair<const char*, int>> rows) {
    Set().FreeAll();
    int n = 0;
    for (const auto& [species, region] : rows) {
      auto* r = new TUznanePorosty;
      r->Drevina = species;
      r->Kraj = region;
      r->poradoveCisloPorostu = ++n;
      Set().SetNextElement(r);
    }
  }
  std::vector<std::string> Left() {
    std::vector<std::string> out;
    for (TElement* e : Set().Items())
      out.push_back(static_cast<TUznanePorosty*>(e)->Drevina + "/" +
                    std::to_string(static_cast<TUznanePorosty*>(e)->poradoveCisloPorostu));
    return out;
  }
  std::string File(const std::string& name) const { return u.Vypocty() + "/" + name + ".xlsx"; }
  std::map<std::string, TReportSheet> Read(const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const std::string& n : names) files.push_back(File(n));
    auto sheets = ReadReportWorkbooks(files, scratch.Path());
    EXPECT_EQ(sheets.size(), names.size());
    return sheets;
  }
};

}  // namespace

TEST_F(RecognisedStandReports, RegionAndSpeciesFilters) {
  struct Case {
    int region;
    const char* species;
    std::vector<std::string> left;
  } cases[] = {
      {0, "*", {"SM/1", " sm /2", "BK/3", "SM/4", "JD/5"}},
      {0, "  *  ", {"SM/1", " sm /2", "BK/3", "SM/4", "JD/5"}},
      {0, "   ", {"SM/1", " sm /2", "BK/3", "SM/4", "JD/5"}},
      {0, " sm ", {"SM/1", " sm /2", "SM/4"}},
      {62, "*", {"SM/1", "BK/3", "JD/5"}},
      {62, "Sm", {"SM/1"}},
      {64, "sm", {" sm /2", "SM/4"}},
      {51, "*", {}},
  };
  for (const Case& c : cases) {
    Rows({{"SM", 62}, {" sm ", 64}, {"BK", 62}, {"SM", 64}, {"JD", 62}});
    FilterRecognisedStandsByRegion(*u.unit, c.region);
    FilterRecognisedStandsBySpecies(*u.unit, c.species);
    EXPECT_EQ(Set().Kraj, c.region);
    EXPECT_EQ(Left(), c.left) << c.region << " '" << c.species << "'";
  }
}

TEST_F(RecognisedStandReports, OlderDecreeWritesFourFormsKeepingTheNumbers) {
  TRecognisedStandQuery q;
  q.Species = " bk ";
  ASSERT_TRUE(RunRecognisedStandReport(*u.unit, q, TRecognisedStandDecree::Decree29_2004, &u.box));
  EXPECT_TRUE(u.box.Has("Zpracovávám oddělení 8 do uznanych porostu "));
  EXPECT_EQ(u.unit->ProgressEdit, nullptr);
  // SM, BK, JD of each division, numbered 1..6; the BK rows are 2 and 5.
  EXPECT_EQ(Left(), (std::vector<std::string>{"BK/2", "BK/5"}));
  EXPECT_TRUE(u.messages.Shown.empty()) << ::testing::PrintToString(u.messages.Shown);
  auto sheets = Read({"posudek", "uznani_identif", "uznani_selekt", "posudek_zavrel"});
  const TReportSheet& p = sheets["posudek"];
  // Zacatek is A4; rows 5 and 6 are the data rows, the end name moved to 7.
  EXPECT_EQ(p.Names.at("Zacatek"), "A4");
  EXPECT_EQ(p.Names.at("konec"), "A7");
  EXPECT_EQ(p.At("A5"), "BK");
  EXPECT_EQ(p.At("D5"), "2");
  EXPECT_EQ(p.At("D6"), "5");
  EXPECT_EQ(p.At("B5"), "1a2");
  EXPECT_EQ(p.At("I5"), "2.5");  // an area is a number
  EXPECT_EQ(p.Types.at("I5"), 'n');
  EXPECT_EQ(p.At("K5"), "B");
  EXPECT_TRUE(p.Empty("C5"));  // column 2 is left as the template has it
  EXPECT_EQ(p.At("I2"), "0");  // kraj
  EXPECT_EQ(p.At("B2"), "201001");
  EXPECT_EQ(sheets["uznani_identif"].At("D6"), "80");  // vek in column 3
  EXPECT_EQ(sheets["uznani_identif"].Names.at("Konec"), "A7");
  EXPECT_EQ(sheets["uznani_selekt"].At("B6"), "5");
  EXPECT_EQ(sheets["posudek_zavrel"].At("H5"), "26");  // bonita
  // The data rows have the data row's format, not the header's: plain, no
  // fill, a data row's height, the areas with two decimals; no spare row
  // is left between them and the end row.
  const std::pair<const char*, int> areaColumns[] = {
      {"posudek", 9}, {"uznani_identif", 7}, {"uznani_selekt", 7}, {"posudek_zavrel", 12}};
  for (const auto& [name, area] : areaColumns) {
    SCOPED_TRACE(name);
    auto book = office::Workbook::Load(File(name));
    office::Worksheet& ws = book->Worksheets("List1");
    EXPECT_TRUE(ws.Cells(4, 1).GetStyle().font.bold);
    for (int r : {5, 6}) {
      const office::Style& style = ws.Cells(r, 1).GetStyle();
      EXPECT_FALSE(style.font.bold) << r;
      EXPECT_EQ(style.fill.kind, office::Color::Kind::None) << r;
      // A data row's lines: one, or as many as its longest text needs, each
      // word whole in its column.
      const double height = ws.RowHeight(r);
      EXPECT_DOUBLE_EQ(std::fmod(height, 12.75), 0.0) << r;
      for (const auto& [c, cell] : ws.RowMap().at(r).cells) {
        if (cell.value.type != office::CellType::Text) continue;
        const office::Font& font = ws.Cells(r, c).GetStyle().font;
        EXPECT_LE(office::WrappedLineCount(cell.value.text, ws.ColumnWidth(c), font) * 12.75, height) << r << "," << c;
        EXPECT_LE(office::ColumnWidthForPoints(office::LongestWordWidth(cell.value.text, font)), ws.ColumnWidth(c))
            << r << "," << c << " " << cell.value.text;
      }
      EXPECT_EQ(ws.Cells(r, area).GetStyle().numberFormat, "0.00") << r;
      EXPECT_EQ(ws.Cells(r, area + 1).GetStyle().numberFormat, "0.00") << r;
    }
    EXPECT_EQ(ws.Cells(5, area).Value().number, 2.5);
  }
  // After the command the first division is current again.
  ASSERT_NE(u.unit->GetLHC()->GetOddeleni(), nullptr);
  EXPECT_EQ(u.unit->GetLHC()->GetOddeleni()->ODD, 7);
}

TEST_F(RecognisedStandReports, NewerDecreeWritesLeftOfTheStartAndNoRegion) {
  TRecognisedStandQuery q;
  q.TiskAB = false;  // class C: JD and DB of each division
  ASSERT_TRUE(RunRecognisedStandReport(*u.unit, q, TRecognisedStandDecree::Decree44_2010, &u.box));
  auto sheets = Read({"posudek10", "uznani_identif10"});
  const TReportSheet& p = sheets["posudek10"];
  EXPECT_EQ(p.Names.at("Zacatek"), "B4");
  EXPECT_EQ(p.Names.count("kraj"), 0u);
  EXPECT_EQ(p.At("A5"), "1");
  EXPECT_EQ(p.At("A8"), "4");
  EXPECT_EQ(p.At("B5"), "JD");
  EXPECT_EQ(p.At("B6"), "DB");
  EXPECT_EQ(p.At("D7"), "8");  // Oddeleni
  EXPECT_EQ(p.At("E5"), "1");  // Dilec
  EXPECT_EQ(sheets["uznani_identif10"].At("A6"), "DB");
  EXPECT_EQ(sheets["uznani_identif10"].At("J5"), "2");  // PorostniSkupina
}

TEST_F(RecognisedStandReports, AnEmptyListStillGivesEveryFormAndASecondCommandStartsAfresh) {
  TRecognisedStandQuery q;
  ASSERT_TRUE(RunRecognisedStandReport(*u.unit, q, TRecognisedStandDecree::Decree29_2004, &u.box));
  EXPECT_EQ(Set().GetCount(), 6);
  q.Region = "62-Jihomoravský";
  ASSERT_TRUE(RunRecognisedStandReport(*u.unit, q, TRecognisedStandDecree::Decree29_2004, &u.box));
  EXPECT_EQ(Set().GetCount(), 0);
  auto sheets = Read({"posudek", "uznani_identif", "uznani_selekt", "posudek_zavrel"});
  for (auto& [name, sheet] : sheets) {
    EXPECT_EQ(sheet.At("B2"), "201001") << name;
    EXPECT_EQ(sheet.At("I2"), "62") << name;
    EXPECT_EQ(sheet.MaxRow, 5) << name;
    EXPECT_TRUE(sheet.Empty("A5")) << name;
  }
}

// A program folder whose sablony holds the built templates but uznani_identif,
// which is missing or (with lines) made from the given lines.
std::string ProgramFolder(const std::string& root, const std::vector<std::string>& lines) {
  const std::string folder = root + "/program/";
  fs::create_directories(folder + "sablony");
  for (const auto& f : fs::directory_iterator(std::string(SX_BUILD_DATA) + "sablony"))
    if (f.path().filename() != "uznani_identif.xltx")
      fs::copy(f.path(), folder + "sablony/" + f.path().filename().string());
  if (!lines.empty()) xltx::BuildTemplate(lines)->SaveAs(folder + "sablony/uznani_identif.xltx");
  return folder;
}

TEST_F(RecognisedStandReports, AFormWithoutItsEndNameIsReportedAndTheOthersAreMade) {
  SetExcelProgramFolder(ProgramFolder(scratch.Path(), {"sheet List1", "cell A4 \"x\"", "name Zacatek A4"}));
  TRecognisedStandQuery q;
  EXPECT_FALSE(RunRecognisedStandReport(*u.unit, q, TRecognisedStandDecree::Decree29_2004, &u.box));
  ASSERT_EQ(u.messages.Shown.size(), 1u) << ::testing::PrintToString(u.messages.Shown);
  EXPECT_EQ(u.messages.Shown[0].rfind("Sešit \"uznani_identif.xls\" nebyl vytvořen: ", 0), 0u);
  for (const char* made : {"posudek", "uznani_selekt", "posudek_zavrel"}) EXPECT_TRUE(fs::exists(File(made))) << made;
  EXPECT_FALSE(fs::exists(File("uznani_identif")));
}

TEST_F(RecognisedStandReports, AMissingTemplateIsReportedOnceAndTheOthersAreMade) {
  SetExcelProgramFolder(ProgramFolder(scratch.Path(), {}));
  TRecognisedStandQuery q;
  EXPECT_FALSE(RunRecognisedStandReport(*u.unit, q, TRecognisedStandDecree::Decree29_2004, &u.box));
  // The opening reports the missing template; no second message follows.
  ASSERT_EQ(u.messages.Shown.size(), 1u) << ::testing::PrintToString(u.messages.Shown);
  EXPECT_NE(u.messages.Shown[0].find("uznani_identif"), std::string::npos);
  for (const char* made : {"posudek", "uznani_selekt", "posudek_zavrel"}) EXPECT_TRUE(fs::exists(File(made))) << made;
  EXPECT_FALSE(fs::exists(File("uznani_identif")));
}
