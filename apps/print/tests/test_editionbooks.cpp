// The management book in Excel for the park and regional editions: the
// fixed tables, the page side, and each layout's blocks, cells, legend and
// page breaks on the templates the build makes; one book read back by
// openpyxl.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "BookTestSupport.h"
#include "SheetTestSupport.h"
#include "folimark/EditionBooks.h"
#include "folimark/FVybTisk.h"
#include "office/TextWidths.h"
#include "office/Workbook.h"
#include "rtl/CodePage.h"
#include "rtl/TestSupport.h"
#include "statistics/ExcelHelper.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"

namespace {

const office::Style& StyleAt(int row, int col) { return Sheet().Cells(row, col).GetStyle(); }
std::vector<int> Breaks() { return {Sheet().HPageBreaks().begin(), Sheet().HPageBreaks().end()}; }
// The rows of a column holding the text.
std::vector<int> RowsWith(int col, const std::string& text, int last = 200) {
  std::vector<int> out;
  for (int r = 1; r <= last; ++r)
    if (Shown(r, col) == text) out.push_back(r);
  return out;
}

// ---------------------------------------------------------------- tables

TEST(EditionBookTables, ManagementSetsStandTypesAndTheirExactTexts) {
  const TSiteTypeColour* c = SiteTypeColour(1521);
  ASSERT_TRUE(c);
  EXPECT_EQ(SiteTypeName(1521), "Kyselé a chudé smrkové bučiny");
  EXPECT_EQ(c->ColourIndex, 38);
  EXPECT_EQ((std::vector<int>{c->Red, c->Green, c->Blue}), (std::vector<int>{210, 126, 21}));
  EXPECT_EQ(SiteTypeName(999), "");
  EXPECT_EQ(SiteTypeColour(999), nullptr);
  EXPECT_EQ(SiteTypeName(720), "Chudé, kyselé a kamenité  bukové smrčiny");

  const TSiteTypeColour* d = DolbenySiteTypeColour(1030);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ColourIndex, 48);
  EXPECT_EQ((std::vector<int>{d->Red, d->Green, d->Blue}), (std::vector<int>{255, 128, 0}));
  EXPECT_EQ(DolbenySiteTypeName(1030), "Bučiny na vápenci exponované");
  EXPECT_EQ(DolbenySiteTypeName(521), SiteTypeName(521));
  EXPECT_EQ(DolbenySiteTypeColour(546)->ColourIndex, 40);
  EXPECT_EQ(MarsiceSiteTypeColour(46)->ColourIndex, 42);
  EXPECT_EQ(MarsiceSiteTypeName(521), "");

  int n = 0, k = 0, l = 0;
  StandTypeSegments(&n);
  SiteTypeNames(&k);
  SiteTypeColours(&l);
  EXPECT_EQ((std::vector<int>{n, k, l}), (std::vector<int>{23, 14, 14}));
  EXPECT_EQ(StandTypeSegment2008Text("39"), StandTypeSegmentText("39"));
  EXPECT_EQ(StandTypeSegmentText(" 2 1"), "Přechodné mladé porosty  s usměrňujícím zásahem bez hroubí");
  EXPECT_EQ(StandTypeSegment2008Text("21"), "Přechodné mladé porosty s usměrňujícím zásahem bez hroubí");
  EXPECT_EQ(StandTypeSegmentText("32").substr(23, 3), "s\xA0u");
  EXPECT_EQ(StandTypeSegmentText("03"), "");
  EXPECT_EQ(StandTypeSegment2008Text("03"), "Plocha s ponechanými polomy");
  EXPECT_EQ(DolbenyStandType("2"), "Porosty středního věku");
  EXPECT_EQ(DolbenyStandType("19"), StandTypeSegmentText("19"));
  EXPECT_EQ(MarsiceStandType("4a"), "Akátový");
  EXPECT_EQ(MarsiceStandType("6"), "");
}

TEST(EditionBookTables, PageSide) {
  struct Case {
    int32_t side, only;
    // Pages 1-8: "." written on the normal side, "a" on the alternate side,
    // "-" suppressed, "=" suppressed on the alternate side.
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, "........"}, {1, 0, "-.-.-.-."}, {2, 0, "a=a=a=a="}, {3, 0, "a.a.a.a."}, {4, 0, "aaaaaaaa"},
      {5, 0, ".--a.--a"}, {6, 0, "-a.--a.-"}, {99, 0, "........"}, {3, 7, "=-=-=-a-"},
  };
  for (const Case& c : cases) {
    std::string got;
    for (int32_t page = 1; page <= 8; ++page) {
      auto [suppressed, alternate] = ExcelBookPageSide(page, c.only, c.side);
      got += suppressed ? (alternate ? '=' : '-') : (alternate ? 'a' : '.');
    }
    EXPECT_EQ(got, c.expected) << "PageSide " << c.side << " OnlyPage " << c.only;
  }
}

// ---------------------------------------------------------------- books

struct EditionBook : ExcelBookTest {
  int32_t page = 1;

  void Open(const std::string& name) {
    if (VarIsAssigned(ExcelApplication)) ExcelCloseAllWorkbooks();
    ExcelOpenWorkbook(ExcelTemplateName("sablonyKnih", name), false);
    ASSERT_TRUE(VarIsAssigned(ExcelCurrentWorkbook));
    ExcelBookPageTotal = 0;
    page = 1;
  }
  TEtaz* StoreyOf(TPorostniSkupina* group) { return static_cast<TEtaz*>(group->GetEtazMN()->Prvky().front()); }
  // A group "g" of one storey with `species` species named SM0, SM1, ...
  TPorostniSkupina* Named(const std::string& g, int species, int32_t hs = 0) {
    TPorostniSkupina* group = Group(g, species);
    group->PSK = g;
    TEtaz* storey = StoreyOf(group);
    storey->ETAZ = "1";
    storey->HS = hs;
    int i = 0;
    for (TElement* e : storey->GetDrevinaMN()->Prvky()) e->SetPropValue("DR_ZKR", "SM" + std::to_string(i++));
    return group;
  }
  void Planting(TEtaz* storey, const std::string& code, double area) {
    auto* z = Add<TZalesneni>(storey->GetZalesneniMN(), code);
    z->SetPropValue("ZAL_DR", code);
    z->ZAL_P = area;
  }
};

// The park book with records: header at 39, card at 47, strip at 56; the
// legend of management set 1521 and the value fonts of the label cells.
TEST_F(EditionBook, ParkBookHeaderLegendAndValueFonts) {
  Open("HK_NVT");
  TelvavaBookRow = 39;
  lhc->LHC_NAZ = "Park";
  TPorostniSkupina* group = Named("1", 2, 1521);
  StoreyOf(group)->STR_VRS = "13";
  TelvavaBookWriteStand(por, page, 1000);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(Shown(41, 2), "12");
  EXPECT_EQ(Shown(39, 3), "LHC:  777");
  EXPECT_EQ(Shown(39, 5), "Park");
  EXPECT_EQ(Shown(42, 2), " 123b");
  EXPECT_EQ(Shown(44, 2), " 123ba");
  EXPECT_EQ(Shown(44, 5), "Kyselé a chudé smrkové bučiny");
  EXPECT_EQ(Shown(47, 2), " 123ba1");
  EXPECT_EQ(Shown(47, 5), "Segment typu porostu:  ");
  EXPECT_EQ(Shown(50, 6) + Shown(50, 7) + Shown(50, 8) + Shown(50, 9), "XX");
  EXPECT_EQ(Shown(50, 8), "X");
  EXPECT_EQ(Shown(53, 4) + Shown(53, 5), "SM0SM1");
  EXPECT_EQ(Shown(56, 8).substr(0, 16), "Min. pod. MZD:  ");
  for (int row : {43, 44})
    for (int col = 1; col <= 5; ++col)
      EXPECT_EQ(StyleAt(row, col).fill, office::Color::FromColorIndex(38)) << row << "/" << col;
  EXPECT_EQ(StyleAt(43, 6).fill.kind, office::Color::Kind::None);
  EXPECT_EQ(ExcelCurrentWorkbook.Workbook().Colors(38), 210 + 256 * 126 + 65536 * 21);

  const auto& runs = Sheet().Cells(39, 3).TextRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].start, 5);
  EXPECT_EQ(runs[0].font.name, "Arial");
  EXPECT_TRUE(runs[0].font.bold);
  EXPECT_EQ(runs[0].font.size, 8);
  // " 123ba1" is too wide for column B in bold 14 pt: its designation
  // characters "a1" keep bold Arial 14, the rest " 123b" takes the size at
  // which the whole fits (10); the 12.75-point row shows 14-point letters
  // centred in it whole. The division 12, a number, keeps the cell's bold 14.
  const auto& designation = Sheet().Cells(47, 2).TextRuns();
  ASSERT_EQ(designation.size(), 1u);
  EXPECT_EQ(designation[0].start, 6);
  EXPECT_EQ(designation[0].font.size, 14);
  EXPECT_TRUE(designation[0].font.bold);
  EXPECT_EQ(StyleAt(47, 2).font.size, 10);
  EXPECT_EQ(StyleAt(47, 2).vertical, office::VAlign::Center);
  EXPECT_EQ(Sheet().RowHeight(47), 12.75);
  EXPECT_EQ(Sheet().Cells(41, 2).Value().type, office::CellType::Number);
  EXPECT_EQ(StyleAt(41, 2).font.size, 14);
  EXPECT_TRUE(StyleAt(41, 2).font.bold);

  // No name and no colour for a set outside the table.
  Open("HK_NVT");
  TelvavaBookRow = 39;
  StoreyOf(group)->HS = 999;
  TelvavaBookWriteStand(por, page, 1000);
  EXPECT_EQ(Shown(44, 5), "");
  EXPECT_EQ(StyleAt(43, 1).fill.kind, office::Color::Kind::None);
}

// Categories and statuses give row R+6 its lines: max((categories + 1) div
// 3 + 1, statuses) x 12.75.
TEST_F(EditionBook, ProtectionRowGrowsWithStatuses) {
  Open("HK_NVT");
  TelvavaBookRow = 39;
  Named("1", 1);
  for (const char* code : {"20", "21", "22"}) Status(code);
  TelvavaBookWriteStand(por, page, 1000);
  EXPECT_DOUBLE_EQ(Sheet().RowHeight(45), 3 * 12.75);
  EXPECT_EQ(Shown(45, 4).substr(0, 12), "Zvl.statut: ");
}

// 13 species: six in the card, 7-12 and 13 in continuation blocks, each
// with a dotted line above it; the strip follows.
TEST_F(EditionBook, ParkBookSpeciesContinue) {
  Open("HK_NVT");
  TelvavaBookRow = 39;
  Named("1", 13);
  TelvavaBookWriteStand(por, page, 2000);
  EXPECT_EQ(RowsWith(4, "SM0"), std::vector<int>{53});
  EXPECT_EQ(Shown(53, 9), "SM5");
  EXPECT_EQ(Shown(56, 4), "SM6");
  EXPECT_EQ(Shown(56, 9), "SM11");
  EXPECT_EQ(Shown(59, 4), "SM12");
  EXPECT_EQ(Shown(59, 5), "");
  EXPECT_EQ(Shown(63, 6), "Dřevina:");  // the strip's second row
  const office::BorderLine dotted = office::BorderLineFromExcel(-4118, 3);
  for (int row : {55, 58}) {
    for (int col = 3; col <= 9; ++col) EXPECT_EQ(StyleAt(row, col).bottom.line, dotted) << row << "/" << col;
    EXPECT_NE(StyleAt(row, 10).bottom.line, dotted);
  }
  EXPECT_NE(StyleAt(52, 3).bottom.line, dotted);
}

// Page filling with records: rows of 12.75 points, header 8 rows (102),
// group 12 rows (153).
TEST_F(EditionBook, ParkBookFillsEachPage) {
  Named("1", 2);
  struct Case {
    double height;
    std::vector<int> breaks;
    std::vector<int> headers;  // rows of the division designation (R+2)
    int group;
  };
  const Case cases[] = {
      // Header and group exceed the empty page: 15 filler rows, the header
      // and 7 filler rows, the header again and the group.
      {200, {54, 69, 89}, {56, 71}, 77},
      // Within one filler row of the height: the break only.
      {260, {59}, {41}, 47},
      {268, {60}, {41}, 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    Open("HK_NVT");
    TelvavaBookRow = 39;
    TelvavaBookWriteStand(por, page, c.height);
    EXPECT_EQ(Breaks(), c.breaks);
    EXPECT_EQ(RowsWith(2, "12"), c.headers);
    EXPECT_EQ(RowsWith(2, " 123ba1"), std::vector<int>{c.group});
    EXPECT_EQ(ExcelBookPageTotal, 0);
  }
}

// A long comment has the card's cells up to "Etáž ps:" to itself, wraps
// there, and its row grows by its lines; the page accounting measures the
// grown row.
TEST_F(EditionBook, ParkBookCommentWrapsUpToTheNextLabel) {
  Open("HK_NVT");
  TelvavaBookRow = 39;
  TPorostniSkupina* group = Named("1", 2);
  group->PSK_TEXT = "Podmáčené stanoviště, porost rozvrácený větrem; zachovat jedli a buk z přirozeného "
                    "zmlazení, chránit před zvěří, těžbu soustředit do zimy na zamrzlou půdu, "
                    "vyklízení koněm, bez pojezdu mechanizací po celé ploše skupiny.";
  TelvavaBookWriteStand(por, page, 2000);
  const std::string comment = "Komentář:" + group->PSK_TEXT;
  ASSERT_EQ(Shown(51, 3), comment);  // card at 47, its comment row G+4
  const auto& merges = Sheet().MergedAreas();
  EXPECT_NE(std::find(merges.begin(), merges.end(), office::CellRect{51, 3, 51, 5}), merges.end());
  EXPECT_TRUE(StyleAt(51, 3).wrapText);
  EXPECT_EQ(Shown(51, 6), "Etáž ps:");
  const double widths = Sheet().ColumnWidth(3) + Sheet().ColumnWidth(4) + Sheet().ColumnWidth(5);
  const int lines = office::WrappedLineCount(comment, widths, StyleAt(51, 3).font);
  EXPECT_GE(lines, 2);
  EXPECT_DOUBLE_EQ(Sheet().RowHeight(51), lines * 12.75);
  // The page is filled up to its height counting the grown row: the rows
  // written from 39 on stay within it, short of it by less than a filler row.
  double written = 0;
  for (int r = 39; r < TelvavaBookRow; ++r) written += Sheet().RowHeight(r);
  EXPECT_LE(written, 2000);
  EXPECT_GT(written, 2000 - 12.75);
}

// Two-sided: a stand of four groups takes four pages of 300 points (header
// 9 rows, group 11 rows).
TEST_F(EditionBook, TwoSidedPagesSuppressedAndSides) {
  for (const char* g : {"1", "2", "3", "4"}) Named(g, 2);
  struct Case {
    int32_t start, only, side;
    std::vector<int> pageNumbers;  // rows of the stand headers with their page numbers
    int col;                       // of the designations
    std::vector<std::string> groups;
    // A page left out adds no break of its own.
    std::vector<int> breaks;
  };
  const Case cases[] = {
      {1, 0, 1, {2, 4}, 2, {" 123ba2", " 123ba4"}, {89}},
      {5, 7, 0, {7}, 2, {" 123ba3"}, {89}},
      {1, 0, 4, {1, 2, 3, 4}, 12, {" 123ba1", " 123ba2", " 123ba3", " 123ba4"}, {89, 109, 129}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    Open("HK_NVTo");
    TelvavaBookRow = 69;
    page = c.start;
    TelvavaSidedBookWriteStand(por, page, c.only, 300, c.side);
    EXPECT_EQ(page, c.start + 3);
    std::vector<int> numbers;
    for (size_t i = 0; i < c.groups.size(); ++i) {
      const int header = 69 + 20 * static_cast<int>(i);
      numbers.push_back(std::atoi(Shown(header, 10).c_str()));
      EXPECT_EQ(Shown(header + 2, c.col), "12");
      EXPECT_EQ(Shown(header + 9, c.col), c.groups[i]);
    }
    EXPECT_EQ(numbers, c.pageNumbers);
    EXPECT_EQ(Shown(69 + 20 * static_cast<int>(c.groups.size()), 10), "");
    EXPECT_EQ(TelvavaBookRow, 69 + 20 * static_cast<int>(c.groups.size()));
    EXPECT_EQ(Breaks(), c.breaks);
  }
}

// Every designation of every layout, here of a three-digit division, stands
// whole in its cell (the estimate of the workbook layer): its characters in
// bold Arial 14 unless even with the rest of the text at 8 points the
// cell's width cannot hold them, and then only as much smaller as the width
// needs; the rest smaller only as far as needed; the row's height shows the
// line whole. The areas of division, compartment and stand carry two
// decimals.
TEST_F(EditionBook, DesignationsOfThreeDigitDivisionsFitTheirCells) {
  Named("12", 8);
  struct Layout {
    const char* name;
    std::function<void()> write;
    int designations;  // text cells (the division is a number)
    int smaller;       // those whose designation the width cannot hold at 14 points
  };
  const Layout layouts[] = {
      {"HK_NVT", [&] { TelvavaBookRow = 39; TelvavaBookWriteStand(por, page, 1000); }, 3, 1},
      {"HK_NVTo", [&] { TelvavaBookRow = 69; TelvavaSidedBookWriteStand(por, page, 0, 1000, 4); }, 3, 1},
      {"HK_NVT2008B", [&] { Telvava2008BookStart(); Telvava2008BookWriteStand(por, page, 0, false, nullptr, 0); }, 3, 2},
      {"HK_NVT2008E", [&] { Telvava2008BookStart(); Telvava2008BookWriteStand(por, page, 0, true, nullptr, 4); }, 3, 2},
      {"HK_Dolbeny", [&] { DolbenyBookRow = 32; DolbenyBookWriteStand(por, page, 1000); }, 6, 2},
      {"HK_Vendovy", [&] { VendovyBookRow = 55; VendovyBookWriteStand(por, page, 2, nullptr); }, 2, 0},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    Open(layout.name);
    layout.write();
    int designations = 0, smaller = 0, areas = 0;
    for (const auto& [row, info] : Sheet().RowMap()) {
      if (row < 30) continue;  // the template rows
      for (const auto& [col, cell] : info.cells) {
        const office::Style& style = StyleAt(row, col);
        if (cell.value.type == office::CellType::Number && style.numberFormat == "0.00") ++areas;
        const auto& runs = Sheet().Cells(row, col).TextRuns();
        if (cell.value.type != office::CellType::Text || runs.size() != 1 || !runs[0].font.bold ||
            style.vertical != office::VAlign::Center)
          continue;
        ++designations;
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col) + " \"" + cell.value.text + "\"");
        const std::string_view text(cell.value.text);
        const size_t from = std::min<size_t>(runs[0].start - 1, text.size());
        const size_t to = std::min<size_t>(from + runs[0].length, text.size());
        office::FontRun line[3] = {{text.substr(0, from), style.font},
                                   {text.substr(from, to - from), runs[0].font},
                                   {text.substr(to), style.font}};
        double width = 0;
        office::CellRect area{row, col, row, col};
        for (const office::CellRect& m : Sheet().MergedAreas())
          if (m.Contains(row, col)) area = m;
        for (int c = area.col1; c <= area.col2; ++c) width += Sheet().ColumnWidth(c);
        EXPECT_EQ(runs[0].font.name, "Arial");
        EXPECT_TRUE(office::FitsOnOneLine(line, width));
        EXPECT_TRUE(office::RowShowsLineWhole(line, Sheet().RowHeight(row), style.vertical));
        EXPECT_FALSE(style.wrapText);
        const bool hasRest = !line[0].text.empty() || !line[2].text.empty();
        // Each font as large as the width allows: one point more does not fit.
        if (runs[0].font.size < 14) {
          ++smaller;
          if (hasRest) {
            EXPECT_EQ(style.font.size, 8);
          }
          line[1].font.size += 1;
          EXPECT_FALSE(office::FitsOnOneLine(line, width));
          line[1].font.size -= 1;
        }
        if (hasRest && style.font.size < 14) {
          line[0].font.size = line[2].font.size = style.font.size + 1;
          EXPECT_FALSE(office::FitsOnOneLine(line, width));
        }
      }
    }
    EXPECT_EQ(designations, layout.designations);
    EXPECT_EQ(smaller, layout.smaller);
    EXPECT_GE(areas, 3);
  }
}

// Cards without records, five groups: two by two, a page break after the
// fourth, the fifth in the left half; the closing step deletes its empty
// right half and the template rows.
TEST_F(EditionBook, CardsWithoutRecordsTwoByTwo) {
  Open("HK_NVT2008B");
  Telvava2008BookStart();
  for (const char* g : {"1", "2", "3", "4", "5"}) Named(g, 2);
  ui::test::EnsureApplication();
  TEdit progress;
  Telvava2008BookWriteStand(por, page, 0, false, &progress, 0);
  EXPECT_EQ(page, 6);
  auto* last = static_cast<TPorostniSkupina*>(por->GetPorostniSkupinaMN()->Prvky().back());
  EXPECT_EQ(progress.Text(), "za " + last->GetCeleOznaceni());
  EXPECT_EQ(Shown(76, 2), " 123ba1");
  EXPECT_EQ(Shown(76, 17), " 123ba2");
  EXPECT_EQ(Shown(96, 2), " 123ba3");
  EXPECT_EQ(Shown(96, 17), " 123ba4");
  EXPECT_EQ(Shown(118, 2), " 123ba5");
  EXPECT_EQ(Shown(118, 17), "");
  EXPECT_EQ(Shown(112, 17), "Odd.:");  // the template's right card under card 5
  EXPECT_EQ(Shown(83, 4) + Shown(84, 4), "SM0SM1");
  EXPECT_EQ(Shown(83, 19), "SM0");
  EXPECT_EQ(Breaks(), std::vector<int>{110});
  EXPECT_EQ(Telvava2008BookSlot, 2);
  EXPECT_EQ(Telvava2008BookRow, 111);

  Telvava2008BookClose(false);
  EXPECT_EQ(Telvava2008BookRow, 43);
  EXPECT_EQ(Shown(8, 2), " 123ba1");
  EXPECT_EQ(Shown(50, 2), " 123ba5");
  EXPECT_EQ(Shown(44, 17), "");
  EXPECT_EQ(Shown(44, 2), "Odd.:");
}

// The region name has the cells up to "Ochr.přír.:" to itself, and the
// volume per tree two decimals, as the printed book rounds it.
TEST_F(EditionBook, CardsMergeTheRegionAndRoundTheVolume) {
  Named("1", 2);
  for (const char* name : {"HK_NVT2008B", "HK_NVT2008E"}) {
    SCOPED_TRACE(name);
    Open(name);
    Telvava2008BookStart();
    Telvava2008BookWriteStand(por, page, 0, std::string(name) == "HK_NVT2008E", nullptr, 0);
    const auto& merges = Sheet().MergedAreas();
    int region = 0;
    for (int r = 69; r <= 76; ++r)
      if (Shown(r, 8).rfind("PLO: ", 0) == 0) region = r;
    ASSERT_GT(region, 0);
    EXPECT_NE(std::find(merges.begin(), merges.end(), office::CellRect{region, 8, region, 10}), merges.end());
    EXPECT_EQ(Shown(region, 11), "Ochr.přír.:");
    EXPECT_EQ(Shown(83, 4), "SM0");
    EXPECT_EQ(StyleAt(83, 7).numberFormat, "0.00");
  }
}

// Cards with records and PageSide 3: a card on each half page, the side by
// the parity of the card counter, a break after every second card; at most
// six species.
TEST_F(EditionBook, CardsWithRecordsAlternateSides) {
  Open("HK_NVT2008E");
  Telvava2008BookStart();
  for (const char* g : {"1", "2", "3", "4"}) Named(g, 8);
  Telvava2008BookWriteStand(por, page, 0, true, nullptr, 3);
  EXPECT_EQ(page, 5);
  EXPECT_EQ(Shown(76, 2), " 123ba1");   // page counter 1 -> 2: normal
  EXPECT_EQ(Shown(96, 2), " 123ba2");   // 2 -> 3: alternate next
  EXPECT_EQ(Shown(118, 12), " 123ba3");
  EXPECT_EQ(Shown(118, 2), "");
  EXPECT_EQ(Shown(112, 13), "12");
  EXPECT_EQ(Shown(112, 12), "Odd.:");  // the alternate template set was intact
  EXPECT_EQ(Shown(138, 2), " 123ba4");
  EXPECT_EQ(Breaks(), (std::vector<int>{110, 152}));
  EXPECT_EQ(Shown(88, 4), "SM5");
  EXPECT_EQ(RowsWith(4, "SM6").size(), 0u);
  EXPECT_EQ(Shown(118 + 12, 14), "SM5");  // the alternate card's species column
  Telvava2008BookClose(true);
  EXPECT_EQ(Shown(8, 2), " 123ba1");
}

// Vendovy: a page per group with the stand header; the side of each page.
TEST_F(EditionBook, VendovyPagesAndSides) {
  for (const char* g : {"1", "2", "3"}) Named(g, 1);
  struct Case {
    int32_t side;
    std::string sides;  // R right, L left, per group
  };
  for (const Case& c : {Case{3, "LRL"}, Case{0, "LLL"}, Case{2, "RRR"}}) {
    SCOPED_TRACE(c.side);
    Open("HK_Vendovy");
    VendovyBookStart(c.side);
    VendovyBookWriteStand(por, page, c.side, nullptr);
    EXPECT_EQ(page, 4);
    std::string got;
    for (int i = 0; i < 3; ++i) {
      const int r = 55 + 15 * i;
      got += Shown(r + 1, 16) == "12" ? "R" : Shown(r + 1, 1) == "12" ? "L" : "?";
      EXPECT_EQ(Shown(r + 1, got.back() == 'R' ? 12 : 16), std::to_string(1 + i));
      EXPECT_EQ(Shown(r + 14, 3), "SM0");
    }
    EXPECT_EQ(got, c.sides);
    EXPECT_EQ(Breaks(), (std::vector<int>{70, 85, 100}));
  }
  VendovyBookFinish();
  EXPECT_EQ(VendovyBookRow, 46);
}

// Two species and four afforestation rows share and then add table rows;
// the thin line under the fourth; the last intervention area above 0.001.
TEST_F(EditionBook, VendovyStoreyRows) {
  Open("HK_Vendovy");
  VendovyBookStart(2);
  TEtaz* storey = StoreyOf(Named("1", 2));
  for (const char* code : {"BK", "JD", "DB", "LP"}) Planting(storey, code, 0.5);
  storey->PRO_P = 0.5;
  storey->TV_P = 0;
  storey->TO_P = 1.2;
  storey->TV_NAL = "2";
  VendovyBookWriteStand(por, page, 2, nullptr);
  EXPECT_EQ(Shown(69, 13), "1.2");
  EXPECT_EQ(Shown(69, 11), "2");
  EXPECT_EQ((std::vector<std::string>{Shown(69, 3), Shown(70, 3), Shown(71, 3)}),
            (std::vector<std::string>{"SM0", "SM1", ""}));
  EXPECT_EQ((std::vector<std::string>{Shown(69, 14), Shown(70, 14), Shown(71, 14), Shown(72, 14), Shown(73, 14)}),
            (std::vector<std::string>{"BK", "JD", "DB", "LP", ""}));
  EXPECT_EQ(StyleAt(72, 1).bottom.line, office::BorderLineFromExcel(1, 1));
  EXPECT_EQ(StyleAt(72, 16).bottom.line, office::BorderLineFromExcel(1, 1));
  EXPECT_EQ(StyleAt(71, 1).bottom.line, office::BorderLine::None);
  EXPECT_EQ(VendovyBookRow, 73);
}

// Marsice: the zone from the statuses (the last present wins), the
// protection statuses gone, status 99 under the park's name; a first
// storey without MZD gives the bare label.
TEST_F(EditionBook, MarsiceZoneStatusesAndMzd) {
  Open("HK_Marsice");
  MarsiceBookRow = 32;
  TPorostniSkupina* group = Named("1", 1, 1040);
  StoreyOf(group)->MZD = -1;
  for (const char* code : {"3", "12", "99"}) Status(code);
  MarsiceBookWriteStand(por, page, 1000);
  EXPECT_EQ(por->ZONACE, "OP");
  EXPECT_EQ(Shown(38, 4), "Zvl.statut: Ochranné pásmo NP Marsice");
  EXPECT_EQ(Shown(39, 3), "Zonace:  OP");
  EXPECT_EQ(Shown(41, 5), "Kód lok./druh:");
  EXPECT_EQ(Shown(41, 7), "Typ porostu:  Cílový");
  EXPECT_EQ(Shown(46, 8), "Min.pod.MZD:");
  EXPECT_EQ(Shown(37, 5), "LIPO-DUBOVÉ BUČINY S HABREM");
  EXPECT_EQ(StyleAt(36, 21).fill, office::Color::FromColorIndex(40));
  EXPECT_EQ(Breaks(), std::vector<int>{49});

  Open("HK_Marsice");
  MarsiceBookRow = 32;
  StoreyOf(group)->MZD = 40;
  MarsiceBookWriteStand(por, page, 1000);
  EXPECT_EQ(Shown(46, 8), "Min.pod.MZD:  40%");
  MarsiceBookFinish();
  EXPECT_EQ(MarsiceBookRow, 18);
}

// Dolbeny: management set 1030, and a second group that does not fit: the
// page ends, the header is repeated and counts on the new page.
TEST_F(EditionBook, DolbenyLegendAndRepeatedHeader) {
  Open("HK_Dolbeny");
  DolbenyBookRow = 32;
  Named("1", 1, 1030);
  Named("2", 1);
  DolbenyBookWriteStand(por, page, 300);
  EXPECT_EQ(Shown(37, 5), "Bučiny na vápenci exponované");
  EXPECT_EQ(StyleAt(36, 1).fill, office::Color::FromColorIndex(48));
  EXPECT_EQ(StyleAt(36, 11).fill, office::Color::FromColorIndex(48));
  EXPECT_EQ(StyleAt(36, 6).fill.kind, office::Color::Kind::None);
  EXPECT_EQ(ExcelCurrentWorkbook.Workbook().Colors(48), 255 + 256 * 128);
  EXPECT_EQ(Shown(41, 5), "Typ porostu:  Mladé porosty");
  EXPECT_EQ(RowsWith(2, "12"), (std::vector<int>{34, 51}));
  EXPECT_EQ(Shown(32, 21), "12");
  EXPECT_EQ(Shown(58, 2), " 123ba2");
  EXPECT_EQ(Breaks(), (std::vector<int>{49, 66}));
  EXPECT_EQ(page, 1);
}

// A compartment "e" with numbered stands: the designations read as numbers
// with an exponent ("12e1" would be 120) stay the texts they are in both
// edition books, read back from the saved workbook.
TEST_F(EditionBook, DesignationsWithAnExponentLetterStayTexts) {
  rtl::test::TempDir dir;
  dil->DIL = "e";
  por->POR = "1";
  Named("1", 1);
  struct Case { const char* layout; int row; int col; const char* text; };
  for (const Case& c : {Case{"HK_NVT", 44, 2, " 12e1"}, Case{"HK_NVT", 47, 2, " 12e11"},
                        Case{"HK_NVT2008B", 76, 2, " 12e11"}}) {
    Open(c.layout);
    if (std::string(c.layout) == "HK_NVT") {
      TelvavaBookRow = 39;
      TelvavaBookWriteStand(por, page, 1000);
    } else {
      Telvava2008BookStart();
      Telvava2008BookWriteStand(por, page, 0, false, nullptr, 0);
    }
    const std::string file = dir.Path() + c.layout + ".xlsx";
    ExcelSaveAs(file);
    auto back = office::Workbook::Load(file);
    EXPECT_EQ(back->Worksheets("List1").Cells(c.row, c.col).Value(), (office::CellValue{office::CellType::Text, 0, c.text}))
        << c.layout << " " << c.row;
  }
}

// The park book saved and read back by openpyxl: values, the bold runs,
// the legend's palette entry, the dotted lines and the page breaks.
TEST_F(EditionBook, OpenpyxlReadsTheParkBook) {
  rtl::test::TempDir dir;
  Open("HK_NVT");
  TelvavaBookRow = 39;
  Named("1", 7, 521);
  TelvavaBookWriteStand(por, page, 400.5);
  EXPECT_EQ(Breaks(), std::vector<int>{70});
  TelvavaBookFinish();
  std::string file = dir.Path() + "kniha.xlsx";
  ExcelSaveAs(file);
  dir.Write("oracle.py", R"(import sys, zipfile, openpyxl
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
texts = [ET.fromstring(z.read(n)) for n in z.namelist() if n in ('xl/sharedStrings.xml', 'xl/worksheets/sheet1.xml')]
for si in [e for t in texts for e in t.iter() if e.tag.endswith('}si') or e.tag.endswith('}is')]:
    runs = si.findall('m:r', ns)
    if not runs or runs[0].find('m:t', ns).text != 'LHC:': continue
    for r in runs:
        pr = r.find('m:rPr', ns)
        if pr is not None:
            print(r.find('m:t', ns).text, pr.find('m:rFont', ns).get('val'), pr.find('m:sz', ns).get('val'),
                  pr.find('m:b', ns) is not None)
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['List1']
print(ws['C1'].value, '|', ws['B3'].value, ws['B9'].value, ws['D15'].value, ws['D18'].value)
f = ws['A5'].fill
print(f.patternType, f.fgColor.indexed, wb._colors[f.fgColor.indexed][-6:])
print([ws.cell(17, c).border.bottom.style for c in range(2, 11)])
print([b.id for b in ws.row_breaks.brk])
)");
  std::string got = rtl::test::RunCapture("/usr/bin/python3 " + dir.File("oracle.py") + " '" + file + "'");
  // A dotted line of weight 3 is the medium one of its kind.
  std::string dotted;
  for (int i = 0; i < 7; ++i) dotted += "'mediumDashDotDot', ";
  EXPECT_EQ(got, rtl::Cp1250ToUtf8("  777 Arial 8 True\n"
                                   "LHC:  777 | 12  123ba1 SM0 SM6\n"
                                   "solid 45 D27E15\n"
                                   "[None, " + dotted + "None]\n"
                                   "[31]\n"));
}

}  // namespace
