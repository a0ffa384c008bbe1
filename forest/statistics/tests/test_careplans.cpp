// The care plans: blocks, pages and the columns of the four layouts, read
// back by openpyxl. The plan starts on sheet row 10; after the model rows
// are deleted that is row 2, so sheet row r of the plan is row r - 8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "forest/PlanHierarchy.h"
#include "office/Workbook.h"
#include "rtl/System.h"
#include "PlanTrees.h"
#include "ReportOracle.h"
#include "rtl/TestSupport.h"
#include "statistics/CarePlans.h"
#include "statistics/ExcelHelper.h"
#include "statistics/StatisticsServices.h"
#include "StatisticsFixture.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

using namespace stats::test;
using namespace stats::test::tree;
namespace fs = std::filesystem;

namespace {

// A storey with `n` species rows (none when 0).
TEtaz* PlanStorey(TPorostniSkupina* psk, const std::string& etaz, int n) {
  TEtaz* et = Storey(psk, etaz, 40, psk->Plocha);
  et->HS = 451;
  for (int i = 0; i < n; ++i) tree::Species(et, i == 0 ? "SM" : "BK", i == 0 ? 60 : 1);
  return et;
}

// Compartment 1, stand a: group 1 (one storey, SM with 10 % thinning and
// BK with a felling of 120 m3 and 15 % thinning; urgencies TO "0",
// PRO "2", TV "1"), group 2 (two storeys, the second without species),
// group 3 (one storey of 31 rows: 32 on the estimate), group 4 (a storey
// without species). Stand a also holds one unstocked area.
TOddeleni* PlanDivision(int odd) {
  TOddeleni* d = Division(odd);
  TPorost* por = Stand(Compartment(d, "1"), "a");
  TPorostniSkupina* g1 = Group(por, "1", 2.0);
  g1->LT = "3K1";
  g1->PRIB_VZD = 250;
  g1->PSK_TEXT = "Pěstební poznámka";
  TEtaz* et = PlanStorey(g1, "1", 2);
  et->TO_NAL = " 0 ";
  et->PRO_NAL = "2";
  et->TV_NAL = "1";
  auto species = ElementsOf<TDrevina>(et->GetDrevinaMN());
  species[0]->N_ProcentoTV = 10;
  species[1]->N_ProcentoTV = 15;
  species[1]->SetDR_TO(120);
  species[0]->SetDR_TV(30);
  TPorostniSkupina* g2 = Group(por, "2", 1.0);
  PlanStorey(g2, "1", 1)->ETAZ_PP = 0.6;
  PlanStorey(g2, "2", 0)->ETAZ_PP = 0.4;
  PlanStorey(Group(por, "3", 1.5), "1", 31);
  PlanStorey(Group(por, "4", 0.5), "1", 0);
  auto* land = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  land->BZL_VYUZ = "S";
  land->Plocha = 0.12;
  return d;
}

struct CarePlans : ::testing::Test {
  StatisticsUnit u{{7}, PlanDivision};
  rtl::test::TempDir scratch;

  void SetUp() override { StartReportExcel(); }
  void TearDown() override { EndReportExcel(); }
  TReportSheet Read(const std::string& name) {
    auto sheets = ReadReportWorkbooks({u.Vypocty() + "/" + name + ".xlsx"}, scratch.Path());
    EXPECT_EQ(sheets.size(), 1u);
    return sheets[name];
  }
};

// A 1997 module over the fixture's data directory that reads no division.
class TPlanOvr97 : public TOvr97Module {
 public:
  explicit TPlanOvr97(const std::string& dataDir) : dataDir_(dataDir) {}
  db::TTable& OddeleniTable() override { return table_; }
  std::string StandDataParam() override { return "PATH=" + dataDir_; }
  std::string ManagementSetParam() override { return "PATH=" + dataDir_; }
  TOddeleni* NactiOddeleni(TStatusControl*) override { return nullptr; }
  TOddeleni* LoadDivision(int32_t) override { return nullptr; }
  void NactiLHC(TLHC&) override {}
  void NastavTabulkyCiselniku(tciselnik&) override {}

 private:
  std::string dataDir_;
  db::TTable table_;
};

std::string At(const TReportSheet& s, const char* col, int planRow) { return s.At(col + std::to_string(planRow - 8)); }

}  // namespace

TEST_F(CarePlans, PlainLayoutBlocksAndPages) {
  ASSERT_TRUE(WriteCarePlan(*u.unit));
  EXPECT_TRUE(u.box.Has("Zpracovávám oddělení 7 do plánu péče"));
  EXPECT_TRUE(u.messages.Shown.empty()) << ::testing::PrintToString(u.messages.Shown);
  const TReportSheet s = Read("PlanPece");
  EXPECT_EQ(s.At("B1"), "Označení");  // model row 4 is the first row
  // Group 1, rows 10-12: one storey, no label.
  EXPECT_TRUE(At(s, "B", 11).empty());
  EXPECT_EQ(At(s, "D", 11), "2");  // areas are numbers
  EXPECT_EQ(At(s, "E", 11), "3K1");
  EXPECT_EQ(At(s, "J", 11), "40");
  EXPECT_EQ(At(s, "L", 11), "1");  // TV_NAL wins; " 0 " never writes
  EXPECT_EQ(At(s, "H", 11), "SM");
  EXPECT_EQ(At(s, "M", 11), "SM 10%");
  EXPECT_EQ(At(s, "H", 12), "BK");
  EXPECT_EQ(At(s, "M", 12), "BK 15%");
  // Group 2, rows 13-17: labels; the second storey without species keeps its row.
  EXPECT_EQ(At(s, "B", 14), "Etáž 1");
  EXPECT_EQ(At(s, "B", 15), "Etáž 2");
  EXPECT_EQ(At(s, "J", 16), "40");
  EXPECT_TRUE(At(s, "H", 16).empty());
  // Group 3 (estimate 32) starts a page: header on row 17 after the break
  // under row 16, then its 32 rows run over the page end.
  EXPECT_EQ(At(s, "B", 17), "Označení");
  EXPECT_EQ(At(s, "B", 18), "71a3");
  // Group 4 (estimate 2) breaks again: 33 rows are on the page.
  EXPECT_EQ(At(s, "B", 50), "Označení");
  EXPECT_EQ(At(s, "B", 51), "71a4");
  std::vector<int> breaks = s.Breaks;
  std::sort(breaks.begin(), breaks.end());
  EXPECT_EQ(breaks, (std::vector<int>{16 - 8, 49 - 8}));
  EXPECT_EQ(s.MaxRow, 52 - 8);
}

TEST_F(CarePlans, SecondPlainLayoutShowsTheFelling) {
  ASSERT_TRUE(WriteCarePlan2(*u.unit));
  const TReportSheet s = Read("PlanPece");
  EXPECT_EQ(At(s, "M", 11), "SM 10%");
  EXPECT_EQ(At(s, "M", 12), "BK 120m3");
}

TEST_F(CarePlans, DecreeLayoutsShareTheGroupRowForOneStorey) {
  ASSERT_TRUE(WriteCarePlanVyhl(*u.unit));
  const TReportSheet s = Read("PlanPeceVyhl");
  // Group 1: one storey on the group's row 10, its second species on 11.
  EXPECT_EQ(At(s, "B", 10), "71a1");
  EXPECT_EQ(At(s, "D", 10), "2");
  EXPECT_EQ(At(s, "C", 10), "1");
  EXPECT_EQ(At(s, "E", 10), "451");
  EXPECT_EQ(At(s, "F", 10), "SM");
  EXPECT_EQ(At(s, "F", 11), "BK");
  EXPECT_EQ(At(s, "L", 10), "Pěstební poznámka");
  EXPECT_TRUE(At(s, "I", 10).empty());
  EXPECT_NE(std::find(s.Merges.begin(), s.Merges.end(), "J2:J3"), s.Merges.end());
  // Group 2: storeys on rows of their own with ETAZ_PP; the second has none.
  EXPECT_EQ(At(s, "D", 13), "0.6");
  EXPECT_EQ(At(s, "D", 14), "0.4");
  EXPECT_EQ(At(s, "J", 14), "Bez zásahu.");
  EXPECT_TRUE(At(s, "F", 14).empty());

  ASSERT_TRUE(WriteCarePlanVyh11(*u.unit));
  const TReportSheet t = Read("PlanPeceVyh11");
  EXPECT_EQ(At(t, "I", 10), "250");
  EXPECT_EQ(At(t, "K", 10), "30");   // thinning volume
  EXPECT_EQ(At(t, "K", 11), "120");  // the felling replaces it
  EXPECT_EQ(At(t, "M", 10), "Pěstební poznámka");
  // The unstocked area follows the stand's groups.
  const int land = t.MaxRow;
  EXPECT_EQ(t.At("M" + std::to_string(land)), "S");
  EXPECT_EQ(t.At("D" + std::to_string(land)), "0.12");
  EXPECT_EQ(t.Types.at("D" + std::to_string(land)), 'n');
}

TEST_F(CarePlans, The1997LayoutSavesNoPlan) {
  SetOvr97Factory([this] { return std::make_unique<TPlanOvr97>(u.fx.DataDir); });
  u.unit = std::make_unique<TLesniCelek>();
  u.unit->DataSourceKind = 1;
  u.unit->GetOvr();
  ASSERT_EQ(u.unit->JakBylNacten, "Silvarex97-Paradox");
  EXPECT_FALSE(WriteCarePlan(*u.unit));
  u.unit.reset();
  SetOvr97Factory(nullptr);
  EXPECT_EQ(u.messages.Shown, (std::vector<std::string>{"Pro Silvarex97-Paradox nelze provést"}));
  EXPECT_TRUE(fs::exists(u.Vypocty() + "/zzz.xlsx"));
  EXPECT_FALSE(fs::exists(u.Vypocty() + "/PlanPece.xlsx"));
}

namespace {

// Group 1 with two species and an afforestation of twelve species (an
// intervention of many lines) and a long text; groups 2 .. 14 of one storey
// with two species (3 rows on the estimate each).
TOddeleni* LongTextDivision(int odd) {
  TOddeleni* d = Division(odd);
  TPorost* por = Stand(Compartment(d, "1"), "a");
  TPorostniSkupina* g1 = Group(por, "1", 1.35);
  g1->PSK_TEXT = "Porost na podmáčeném stanovišti, nutno zachovat přirozené zmlazení jedle a buku "
                 "a chránit je před zvěří oplocením; těžbu soustředit do zimního období.";
  TEtaz* et = PlanStorey(g1, "1", 2);
  const char* kinds[] = {"SM", "BK", "JD", "MD", "DB", "LP", "JV", "KL", "BO", "OL", "JS", "HB"};
  for (int i = 0; i < 12; ++i) {
    auto* z = Add<TZalesneni>(et->GetZalesneniMN(), std::to_string(i + 1));
    z->ZAL_DR = kinds[i];
    z->ZAL_DR_P = 5 + i;
  }
  for (int g = 2; g <= 14; ++g) PlanStorey(Group(por, std::to_string(g), 1.0), "1", 2);
  return d;
}

struct CarePlanTexts : ::testing::Test {
  StatisticsUnit u{{7}, LongTextDivision};
  char separator = rtl::DecimalSeparator();

  void SetUp() override {
    StartReportExcel();
    rtl::SetDecimalSeparator(',');  // a Czech system
  }
  void TearDown() override {
    rtl::SetDecimalSeparator(separator);
    EndReportExcel();
  }
  std::unique_ptr<office::Workbook> Load(const std::string& name) {
    return office::Workbook::Load(u.Vypocty() + "/" + name + ".xlsx");
  }
};

// The height of rows first .. last of a sheet.
double Height(const office::Worksheet& ws, int first, int last) {
  double h = 0;
  for (int r = first; r <= last; ++r) h += ws.RowHeight(r);
  return h;
}

// The merged area that holds the cell, or the cell alone.
office::CellRect AreaOf(const office::Worksheet& ws, int row, int col) {
  for (const office::CellRect& m : ws.MergedAreas())
    if (m.Contains(row, col)) return m;
  return {row, col, row, col};
}

// The rows of the area hold the cell's text wrapped in the area's width.
void ExpectWhole(const office::Worksheet& ws, int row, int col) {
  const office::CellRect area = AreaOf(ws, row, col);
  const office::Style& style = ws.Parent().StyleAt(ws.FindCell(row, col)->style);
  EXPECT_TRUE(style.wrapText);
  double width = 0;
  for (int c = area.col1; c <= area.col2; ++c) width += ws.ColumnWidth(c);
  const std::string text = ws.FindCell(row, col)->value.text;
  const int lines = office::WrappedLineCount(text, width, style.font);
  EXPECT_GT(lines, 2) << text;
  EXPECT_GE(Height(ws, area.row1, area.row2) + 0.01, lines * office::LineHeight(style.font)) << text;
}

}  // namespace

TEST_F(CarePlanTexts, TheInterventionWrapsInItsStoreysRowsAndTheRowsGrow) {
  ASSERT_TRUE(WriteCarePlan2(*u.unit));
  auto book = Load("PlanPece");
  const office::Worksheet& ws = book->Worksheets(1);
  // Group 1 on rows 2 (designation) and 3-4 (its species); the intervention
  // in K3 spans the species rows.
  ASSERT_NE(ws.FindCell(3, 11)->value.text.find("SM 5%, BK 6%"), std::string::npos);
  EXPECT_EQ(AreaOf(ws, 3, 11), (office::CellRect{3, 11, 4, 11}));
  ExpectWhole(ws, 3, 11);
  // The area: a number shown with two decimals.
  const office::Cell* area = ws.FindCell(3, 4);
  EXPECT_EQ(area->value.type, office::CellType::Number);
  EXPECT_DOUBLE_EQ(area->value.number, 1.35);
  EXPECT_EQ(ws.Parent().StyleAt(area->style).numberFormat, "0.00");
  // The grown rows count on the page: 31 rows hold group 1 (3 rows and its
  // growth) and fewer of the further groups than without it.
  ASSERT_FALSE(ws.HPageBreaks().empty());
  const int grown = static_cast<int>(std::ceil(Height(ws, 3, 4) / ws.RowHeight(5))) - 2;
  EXPECT_GT(grown, 0);
  const int groupsOnPage = (31 - 3 - grown) / 3;
  EXPECT_EQ(*ws.HPageBreaks().begin(), 2 + 3 + 3 * groupsOnPage);
}

TEST_F(CarePlanTexts, TheDecreeLayoutsWrapTheInterventionAndTheGroupText) {
  ASSERT_TRUE(WriteCarePlanVyhl(*u.unit));
  ASSERT_TRUE(WriteCarePlanVyh11(*u.unit));
  for (const auto& [name, textCol] : {std::pair{"PlanPeceVyhl", 12}, std::pair{"PlanPeceVyh11", 13}}) {
    SCOPED_TRACE(name);
    auto book = Load(name);
    const office::Worksheet& ws = book->Worksheets(1);
    // Group 1: its storey on the group's row 2, its second species on row 3.
    EXPECT_EQ(AreaOf(ws, 2, 10), (office::CellRect{2, 10, 3, 10}));
    ExpectWhole(ws, 2, 10);
    EXPECT_EQ(AreaOf(ws, 2, textCol), (office::CellRect{2, textCol, 3, textCol}));
    ExpectWhole(ws, 2, textCol);
    EXPECT_EQ(ws.FindCell(2, 4)->value.type, office::CellType::Number);
  }
}
