/*
 * Tests the banded report from layout to output. Small in-memory tables feed layouts of bands,
 * labels, fields and expressions; Prepare turns them into pages, and the tests read the printed
 * bands and texts back from those pages. Grouping, sums, masks, page breaks, wrapping and repeated
 * preparation are checked this way. The later tests go further and send prepared pages to a
 * recording canvas, a preview recorder and a PDF file. Layout changes have to be made before
 * Prepare, since the pages hold its result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "PrintTestSupport.h"
#include "db/MemTable.h"
#include "db/Table.h"
#include "print/RecordingCanvas.h"
#include "print/Report.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

using db::Value;
using print::test::Cz;

namespace {

// Describes one column of a test table. The size is given for text columns and stays 0 for
// numbers.
struct Column {
  const char* name;
  db::TFieldType type;
  int size = 0;
};

// A table of the given columns and rows, in the order given.
std::unique_ptr<db::TMemTable> Table(const std::vector<Column>& columns, const std::vector<std::vector<Value>>& rows) {
  // The columns are defined before Open, and each row is appended and posted on its own. The table
  // comes back open, and the caller must keep it alive as long as a report points to it.
  auto t = std::make_unique<db::TMemTable>();
  for (const Column& c : columns) t->FieldDefs.Add(c.name, c.type, c.size);
  t->Open();
  for (const auto& r : rows) {
    t->Append();
    for (size_t i = 0; i < r.size(); ++i) t->Fields(int(i)).SetValue(r[i]);
    t->Post();
  }
  return t;
}

// S and N keep the row lists short. A plain Value() in those lists is an empty field.
Value S(const char* s) { return Value::Text(s); }
Value N(double v) { return Value::Float(v); }

// The returned reference lets a test set further properties in the same statement. Tests also hold
// on to references to bands while adding more bands, so adding must not move existing ones.
TQRLabel& Label(TQRBand& band, const std::string& name, const std::string& caption, int left = 0) {
  auto& l = band.Add<TQRLabel>(name);
  l.Caption = caption;
  l.Left = left;
  return l;
}
TQRDBText& Field(TQRBand& band, const std::string& name, const std::string& field, int left = 0,
                 const std::string& mask = "") {
  auto& t = band.Add<TQRDBText>(name);
  t.DataField = field;
  t.Left = left;
  t.Mask = mask;
  return t;
}
// With reset true a sum starts again after it is printed, as group and page footers need; with
// false it runs on to the end. A faulty expression is not noticed here but in Prepare.
TQRExpr& Expr(TQRBand& band, const std::string& name, const std::string& expr, int left = 0,
              const std::string& mask = "", bool reset = false) {
  auto& e = band.Add<TQRExpr>(name);
  e.Expression = expr;
  e.Left = left;
  e.Mask = mask;
  e.ResetAfterPrint = reset;
  return e;
}

// The texts of the named control in every band of the type, over all pages.
std::vector<std::string> TextsOf(const TQuickRep& r, TQRBandType type, const std::string& control) {
  // Bands are gathered page by page, so comparing the list checks the number and the order of the
  // printed bands as well as their texts.
  std::vector<std::string> out;
  for (const TQRPage& p : r.Pages())
    for (const TQRPrintedBand* b : p.BandsOf(type)) out.push_back(b->Text(control));
  return out;
}

int CountOf(const TQuickRep& r, TQRBandType type) {
  int n = 0;
  for (const TQRPage& p : r.Pages()) n += int(p.BandsOf(type).size());
  return n;
}

class ReportTest : public ::testing::Test {
 protected:
  // The expected texts use a decimal comma, while masks and expressions are written with a point:
  // 3.5 under the mask 0.00 prints as 3,50.
  ReportTest() { rtl::SetDecimalSeparator(','); }
};

}  // namespace

// Groups by Kateg: the footer of a group sums its own rows and shows its last
// row, the header its first; the summary sums everything.
TEST_F(ReportTest, GroupFootersSumTheirGroupAndTheSummaryEverything) {
  // Group A adds up to 1.5 + 2.0 = 3.5 and group B to 0.25, which makes 3.75 for the summary. Por
  // differs in each row, so it tells which row a band was printed from.
  auto t = Table({{"Kateg", db::ftString, 1}, {"Plocha", db::ftFloat}, {"Por", db::ftString, 1}},
                 {{S("A"), N(1.5), S("a")}, {S("A"), N(2.0), S("b")}, {S("B"), N(0.25), S("c")}});
  TQuickRep r;
  r.DataSet = t.get();
  TQRGroup& g = r.AddGroup("QRGroup1");
  g.Expression = "Kateg";
  // The field names differ in case from the column names here and below, because the lookup must
  // ignore case.
  Field(g, "GH_Por", "POR");
  Field(r.AddBand(rbDetail, "Detail"), "D_Por", "Por");
  TQRBand& footer = r.AddBand(rbGroupFooter, "Footer");
  // This link makes the band the footer of this group; the summary below has no such link.
  g.FooterBand = &footer;
  Field(footer, "F_Kateg", "kateg");
  Field(footer, "F_Por", "Por", 40);
  // Without the reset the footer of B would show 3,75, the sum carried over from A.
  Expr(footer, "F_Sum", "SUM(Plocha)", 100, "0.00", true);
  Expr(r.AddBand(rbSummary, "Summary"), "S_Sum", "SUM(Plocha)", 100, "0.00");
  r.Prepare();

  ASSERT_EQ(r.PageCount(), 1);
  EXPECT_EQ(TextsOf(r, rbGroupFooter, "F_Sum"), (std::vector<std::string>{"3,50", "0,25"}));
  EXPECT_EQ(TextsOf(r, rbGroupFooter, "F_Kateg"), (std::vector<std::string>{"A", "B"}));
  // A change of group shows only on the following row, yet the footer must still print the values
  // of the row before it, b and not c for the first group.
  EXPECT_EQ(TextsOf(r, rbGroupFooter, "F_Por"), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(TextsOf(r, rbGroupHeader, "GH_Por"), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(TextsOf(r, rbSummary, "S_Sum"), std::vector<std::string>{"3,75"});
  // Bands follow one another in the order of the rows.
  std::vector<TQRBandType> order;
  // The summary stands after the last group footer, and the second header comes only after the
  // first group has been closed.
  for (const auto& b : r.Pages()[0].Bands) order.push_back(b.BandType);
  EXPECT_EQ(order, (std::vector<TQRBandType>{rbGroupHeader, rbDetail, rbDetail, rbGroupFooter, rbGroupHeader,
                                             rbDetail, rbGroupFooter, rbSummary}));
  // A second preparation starts the sums again.
  r.Prepare();
  EXPECT_EQ(TextsOf(r, rbSummary, "S_Sum"), std::vector<std::string>{"3,75"});
}

// The same expression drives the group and is printed in its footer, so the footer shows the value
// that held the group together. For the first case 1*100+2 gives 102 twice and 1*100+3 gives 103,
// so three rows form two groups.
TEST_F(ReportTest, GroupExpressionsOfTheLayouts) {
  struct Case {
    const char* expression;
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
    std::vector<std::string> footers;  // the group expression's value in each footer
  } cases[] = {
      {"Org_Ur1*100+Org_ur2", {{"ORG_UR1", db::ftInteger}, {"ORG_UR2", db::ftInteger}},
       {{Value::Int(1), Value::Int(2)}, {Value::Int(1), Value::Int(2)}, {Value::Int(1), Value::Int(3)}},
       {"102", "103"}},
      {"KATEGORIE+' '+ZVL_STAT", {{"KATEGORIE", db::ftString, 2}, {"ZVL_STAT", db::ftString, 2}},
       {{S("10"), S("A")}, {S("10"), S("B")}}, {"10 A", "10 B"}},
      {"KTG+str(HS)", {{"KTG", db::ftString, 1}, {"HS", db::ftInteger}},
       {{S("H"), Value::Int(1)}, {S("H"), Value::Int(1)}, {S("H"), Value::Int(2)}, {S("L"), Value::Int(2)}},
       {"H1", "H2", "L2"}},
      {"SPRAVA*1000+REVIR", {{"SPRAVA", db::ftInteger}, {"REVIR", db::ftInteger}},
       {{Value::Int(3), Value::Int(7)}, {Value::Int(3), Value::Int(8)}}, {"3007", "3008"}},
      {"M_Z_ZASOBY", {{"M_Z_ZASOBY", db::ftString, 1}}, {{S("P")}, {S("P")}, {S("R")}}, {"P", "R"}},
  };
  for (const Case& c : cases) {
    auto t = Table(c.columns, c.rows);
    TQuickRep r;
    r.DataSet = t.get();
    TQRGroup& g = r.AddGroup("v");
    g.Expression = c.expression;
    g.FooterBand = &r.AddBand(rbGroupFooter, "Footer");
    // The footer has no sum here: its text is the group expression itself, evaluated on the last
    // row of the group.
    Expr(*g.FooterBand, "Value", c.expression);
    r.Prepare();
    EXPECT_EQ(TextsOf(r, rbGroupFooter, "Value"), c.footers) << c.expression;
    // Headers must match footers in number, so a group that opens without closing, or the other
    // way round, is caught.
    EXPECT_EQ(CountOf(r, rbGroupHeader), int(c.footers.size())) << c.expression;
  }
}

TEST_F(ReportTest, ExpressionLanguage) {
  // The sums are 15 for A and 50 for B, so the first case gives 15/50*100 = 30. Bare fields take
  // the last row: -A + 1.5 is -5 + 1.5 = -3.5, which also shows that the minus binds to A alone.
  auto t = Table({{"A", db::ftFloat}, {"B", db::ftFloat}, {"T", db::ftString, 5}, {"E", db::ftFloat}},
                 {{N(10), N(40), S("x"), Value()}, {N(5), N(10), S("y"), Value()}});
  struct Case {
    const char* expression;
    const char* mask;
    const char* text;
  } cases[] = {
      {"SUM(A)/sum(B)*100", "0.00", "30,00"},
      {"Sum(a) + SUM(b)", "", "65"},
      {"(A+B)*2", "", "30"},  // the last row
      {"-A + 1.5", "0.0", "-3,5"},
      {"T+' '+str(B)", "", "y 10"},
      {"'Celkem: '+str(SUM(A))", "", "Celkem: 15"},
      {"E", "0.00", ""},              // an empty field
      {"NEMA", "", ""},               // a field the table lacks
      {"SUM(E)/SUM(E)", "0.00", ""},  // 0 / 0
      {"A/0", "", ""},
      {"A/(B-B)", "", ""},
  };
  for (const Case& c : cases) {
    TQuickRep r;
    r.DataSet = t.get();
    // A detail band without height takes no room on the page, but its rows still count in the sums
    // of the summary.
    r.AddBand(rbDetail, "Detail").Height = 0;
    Expr(r.AddBand(rbSummary, "Summary"), "X", c.expression, 0, c.mask);
    r.Prepare();
    EXPECT_EQ(TextsOf(r, rbSummary, "X"), std::vector<std::string>{c.text}) << c.expression;
  }
  // The faults are, in order, an open parenthesis, a missing operand, an unknown function, an
  // unclosed text and an unknown character.
  for (const char* bad : {"SUM(A", "A +", "MAX(A)", "'text", "A $ B"}) {
    TQuickRep r;
    r.DataSet = t.get();
    Expr(r.AddBand(rbSummary, "Summary"), "X", bad);
    try {
      r.Prepare();
      // Reached only if Prepare accepts the expression; without this line a missing exception
      // would go unnoticed.
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      // rfind with position 0 tests that the message begins with this text and leaves open what
      // follows the quoted expression.
      EXPECT_EQ(e.Message().rfind(Cz("Chybný výraz \"") + bad + "\"", 0), 0u) << e.Message();
    }
    // A failed preparation must not leave pages behind.
    EXPECT_EQ(r.PageCount(), 0);
  }
}

// The MZD summary: a weighted percentage whose felled area is 0 prints nothing.
TEST_F(ReportTest, ADivisionByZeroPrintsNothing) {
  // Both tables have 15 in the first sum. Divided by 50 it prints as 30,0, while divided by 0 it
  // gives an empty text instead of an error or a zero.
  for (bool felled : {true, false}) {
    auto t = felled ? Table({{"SumPrcVyhl", db::ftFloat}, {"PloTezProc", db::ftFloat}}, {{N(10), N(40)}, {N(5), N(10)}})
                    : Table({{"SumPrcVyhl", db::ftFloat}, {"PloTezProc", db::ftFloat}}, {{N(10), N(0)}, {N(5), N(0)}});
    TQuickRep r;
    r.DataSet = t.get();
    Field(r.AddBand(rbDetail, "Detail"), "D", "PloTezProc", 0, "0.00");
    Expr(r.AddBand(rbSummary, "Summary"), "X", "SUM(SumPrcVyhl)/sum(PloTezProc)*100", 0, "00.0");
    r.Prepare();
    EXPECT_EQ(TextsOf(r, rbSummary, "X"), std::vector<std::string>{felled ? "30,0" : ""});
  }
}

TEST_F(ReportTest, DataTextsWithMasksEmptyAndMissingFields) {
  auto t = Table({{"Plocha", db::ftFloat}, {"Proc", db::ftFloat}, {"HS", db::ftInteger}, {"Txt", db::ftString, 5}},
                 {{N(3.5), N(7.5), Value::Int(41), S("abc")}, {Value(), Value(), Value(), Value()}});
  TQuickRep r;
  r.DataSet = t.get();
  TQRBand& d = r.AddBand(rbDetail, "Detail");
  Field(d, "Plocha", "PLOCHA", 0, "0.00");
  // The two zeros before the point ask for at least two digits, so 7.5 prints as 07,5.
  Field(d, "Proc", "proc", 100, "00.0");
  Field(d, "HS", "HS", 200);
  // A number mask on a text column has no effect, and the value prints as it is: abc.
  Field(d, "Txt", "Txt", 300, "0.00");
  Field(d, "Zas", "ZAS_CELK", 400);  // not in the table: prints nothing
  r.Prepare();
  ASSERT_EQ(r.PageCount(), 1);
  auto details = r.Pages()[0].BandsOf(rbDetail);
  // Checked with ASSERT because the next lines index both bands.
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details[0]->Texts(), (std::vector<std::string>{"3,50", "07,5", "41", "abc", ""}));
  // A row of empty fields still prints its band, with blank texts and not 0,00.
  EXPECT_EQ(details[1]->Texts(), (std::vector<std::string>{"", "", "", "", ""}));
}

// 120 rows over three pages: each page footer sums the rows of its page.
TEST_F(ReportTest, PageFootersSumTheirOwnPage) {
  std::vector<std::vector<Value>> rows;
  // The areas are 0.5, 1.0 and so on up to 60, which add up to 0.5 * 120 * 121 / 2 = 3630.
  // Multiples of a half print exactly with two decimals, so printed texts can be added up again
  // without rounding errors.
  for (int i = 1; i <= 120; ++i) rows.push_back({Value::Int(i), N(i * 0.5)});
  auto t = Table({{"ODD", db::ftInteger}, {"PLOCHA", db::ftFloat}}, rows);
  TQuickRep r;
  r.DataSet = t.get();
  Label(r.AddBand(rbTitle, "Title"), "Nadpis", Cz("Oddělení")).Height = 30;
  // Bands are numbered in the order they were added, so band 0 is the title.
  r.Bands(0).Height = 40;
  Label(r.AddBand(rbColumnHeader, "Hlavicka"), "H_Odd", "Odd.");
  TQRBand& d = r.AddBand(rbDetail, "Detail");
  Field(d, "ODD", "ODD");
  Field(d, "PLOCHA", "PLOCHA", 100, "0.00");
  TQRBand& pf = r.AddBand(rbPageFooter, "PageFooter");
  // The same sum is kept twice: this one restarts after each page footer, while the one in the
  // summary runs over all the pages.
  Expr(pf, "PageSum", "SUM(PLOCHA)", 100, "0.00", true);
  Expr(r.AddBand(rbSummary, "Summary"), "Total", "SUM(PLOCHA)", 100, "0.00");
  r.Prepare();

  ASSERT_EQ(r.PageCount(), 3);
  double pages = 0;
  // The counter runs on across the pages, so a row lost or printed twice at a page break shows up
  // at once. After 120 rows it stands at 121.
  int expectedOdd = 1;
  for (const TQRPage& p : r.Pages()) {
    EXPECT_EQ(p.BandsOf(rbColumnHeader).size(), 1u) << p.Number;
    EXPECT_EQ(p.BandsOf(rbTitle).size(), p.Number == 1 ? 1u : 0u);
    // The page's own sum is rebuilt from the printed detail texts and compared with its footer.
    double own = 0;
    int bottom = 0;
    for (const TQRPrintedBand* b : p.BandsOf(rbDetail)) {
      EXPECT_EQ(b->Text("ODD"), std::to_string(expectedOdd++));
      own += rtl::StrToFloat(b->Text("PLOCHA"));
      bottom = b->Top + b->Height;
    }
    ASSERT_EQ(p.BandsOf(rbPageFooter).size(), 1u);
    const TQRPrintedBand& footer = *p.BandsOf(rbPageFooter)[0];
    // The last detail band may touch the footer but not reach into it.
    EXPECT_LE(bottom, footer.Top) << p.Number;
    EXPECT_EQ(footer.Text("PageSum"), rtl::FormatFloat("0.00", own)) << p.Number;
    pages += rtl::StrToFloat(footer.Text("PageSum"));
  }
  EXPECT_EQ(expectedOdd, 121);
  EXPECT_EQ(TextsOf(r, rbSummary, "Total"), std::vector<std::string>{rtl::FormatFloat("0.00", pages)});
  EXPECT_EQ(TextsOf(r, rbSummary, "Total"), std::vector<std::string>{"3630,00"});

  // Without LastPageFooter the last page has none; without FirstPageHeader
  // the first page has no page header.
  Label(r.AddBand(rbPageHeader, "PageHeader"), "Strana", "Strana");
  // Clearing the options switches both off at once. The middle page is neither first nor last, so
  // it keeps its header and its footer.
  r.Options = 0;
  r.Prepare();
  ASSERT_EQ(r.PageCount(), 3);
  EXPECT_EQ(r.Pages()[0].BandsOf(rbPageHeader).size(), 0u);
  EXPECT_EQ(r.Pages()[1].BandsOf(rbPageHeader).size(), 1u);
  EXPECT_EQ(r.Pages()[1].BandsOf(rbPageFooter).size(), 1u);
  EXPECT_EQ(r.Pages()[2].BandsOf(rbPageFooter).size(), 0u);
}

// A wrapping data text breaks within its column at blanks (a word wider than
// the column at its characters) and makes its band taller; the next band
// starts below it, and a grown band that no longer fits starts a page whose
// footer counts it.
TEST_F(ReportTest, WrappedTextsGrowTheirBandsAndMoveToTheNextPage) {
  // The first three rows cover a text that fits, one that breaks at blanks and one that has no
  // blank to break at. The 60 rows added after them fill further pages with tall bands.
  const std::string sentence =
      Cz("Součet zastoupení dřevin v etáži není 100 %, zastoupení smrku je zadáno 45 % a buku 30 %");
  const std::string word(60, 'x');
  std::vector<std::vector<Value>> rows = {{Value::Text(Cz("krátký")), N(1)}, {Value::Text(sentence), N(1)}, {Value::Text(word), N(1)}};
  for (int i = 0; i < 60; ++i) rows.push_back({Value::Text(sentence), N(1)});
  auto t = Table({{"Txt", db::ftString, 250}, {"Radek", db::ftFloat}}, rows);
  TQuickRep r;
  r.DataSet = t.get();
  TQRBand& d = r.AddBand(rbDetail, "Detail");
  d.Height = 18;
  TQRDBText& text = Field(d, "Txt", "Txt", 100);
  text.Width = 120;
  text.WordWrap = true;
  // Radek is 1 in each row, so its sum is the number of rows on the page.
  Expr(r.AddBand(rbPageFooter, "PageFooter"), "Pocet", "SUM(Radek)", 0, "0", true);
  r.Prepare();

  // The widths as the PDF measures them.
  TCanvas measure;
  measure.SetMetrics(0, 0, TPrinter::kPdfPixelsPerInch);
  // Converts device pixels of the PDF to layout units of 1/96 inch, the units in which the column
  // width of 120 is given.
  auto units = [&](const std::string& s) { return double(measure.TextWidth(s)) * 96 / TPrinter::kPdfPixelsPerInch; };
  // Puts the lines together again to prove that no character was lost. Lines broken at blanks are
  // joined with a blank, pieces of the long word with nothing.
  auto joined = [](const std::vector<std::string>& lines, const char* between) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : between) + l;
    return out;
  };
  const std::vector<const TQRPrintedBand*> first = r.Pages()[0].BandsOf(rbDetail);
  // The three rows examined below must be on the first page.
  ASSERT_GE(first.size(), 3u);
  const TQRPrintedControl& shortOne = first[0]->Controls[0];
  EXPECT_EQ(shortOne.Lines, std::vector<std::string>{Cz("krátký")});
  // A text that fits leaves its band at the height set in the layout.
  EXPECT_EQ(first[0]->Height, 18);
  const TQRPrintedControl& longOne = first[1]->Controls[0];
  EXPECT_GE(longOne.Lines.size(), 4u);
  EXPECT_EQ(joined(longOne.Lines, " "), sentence);
  EXPECT_EQ(longOne.Text, sentence);
  // The band grows by what the control gained over its single-line height of 17. A control grown
  // to 68, for example, would make the band 18 + 68 - 17 = 69 high, so the space around the text
  // stays the same.
  EXPECT_EQ(first[1]->Height, 18 + longOne.Height - 17);
  EXPECT_EQ(first[1]->Top, first[0]->Top + 18);
  // The next band starts at the grown height, not at the 18 of the layout.
  EXPECT_EQ(first[2]->Top, first[1]->Top + first[1]->Height);
  const TQRPrintedControl& wordOne = first[2]->Controls[0];
  EXPECT_GE(wordOne.Lines.size(), 2u);
  EXPECT_EQ(joined(wordOne.Lines, ""), word);
  for (const auto* c : {&longOne, &wordOne})
    for (const std::string& line : c->Lines) {
      // The lines have to be measured in the font they were printed with, or the width check would
      // mean nothing.
      measure.Font().Assign(c->Font);
      EXPECT_LE(units(line), 120) << line;
    }

  // Every band ends above its page's footer, and each footer counts the rows of its page.
  ASSERT_GE(r.PageCount(), 2);
  int counted = 0;
  for (const TQRPage& p : r.Pages()) {
    const std::vector<const TQRPrintedBand*> details = p.BandsOf(rbDetail);
    ASSERT_EQ(p.BandsOf(rbPageFooter).size(), 1u);
    const TQRPrintedBand& footer = *p.BandsOf(rbPageFooter)[0];
    for (const TQRPrintedBand* b : details) EXPECT_LE(b->Top + b->Height, footer.Top) << p.Number;
    // A band moved to the next page must count there and not on the page it did not fit on.
    EXPECT_EQ(footer.Text("Pocet"), std::to_string(details.size())) << p.Number;
    counted += int(details.size());
  }
  // Together the pages must hold the 63 rows, none dropped or repeated by a page break.
  EXPECT_EQ(counted, int(rows.size()));
}

// The two uses of one layout in a row: only the totals per category and
// management set, then the storeys again.
TEST_F(ReportTest, BandsSwitchedAtRunTimeStaySwitched) {
  // The first two rows share the group H1 with 1 + 2 = 3, the third forms H3 with 4, and the total
  // is 7.
  auto t = Table({{"KTG", db::ftString, 1}, {"HS", db::ftInteger}, {"ETAZ_PP", db::ftFloat}},
                 {{S("H"), Value::Int(1), N(1)}, {S("H"), Value::Int(1), N(2)}, {S("H"), Value::Int(3), N(4)}});
  TQuickRep r;
  r.DataSet = t.get();
  TQRBand& title = r.AddBand(rbTitle, "Title");
  Label(title, "QRLabel_LHC", "LHC");
  TQRBand& columns = r.AddBand(rbColumnHeader, "ColumnHeader");
  Label(columns, "H_PP", "Plocha");
  TQRGroup& v = r.AddGroup("v");
  v.Expression = "KTG+str(HS)";
  Field(v, "V_HS", "HS");
  TQRBand& detail = r.AddBand(rbDetail, "Detail");
  Field(detail, "D_PP", "ETAZ_PP", 0, "0.00");
  v.FooterBand = &r.AddBand(rbGroupFooter, "Footer");
  Field(*v.FooterBand, "F_Ktg", "Ktg");
  Field(*v.FooterBand, "F_HS", "HS", 50);
  Expr(*v.FooterBand, "F_PP", "SUM(ETAZ_PP)", 100, "0.00", true);
  Expr(r.AddBand(rbSummary, "Summary"), "S_PP", "SUM(ETAZ_PP)", 100, "0.00");

  // Switching the detail band off hides the rows but must not keep them out of the sums.
  detail.Enabled = false;
  columns.Enabled = false;
  // With height 0 the group header is not printed, though the group still breaks and prints its
  // footer.
  v.Height = 0;
  r.Prepare();
  ASSERT_EQ(r.PageCount(), 1);
  std::vector<TQRBandType> order;
  for (const auto& b : r.Pages()[0].Bands) order.push_back(b.BandType);
  EXPECT_EQ(order, (std::vector<TQRBandType>{rbTitle, rbGroupFooter, rbGroupFooter, rbSummary}));
  EXPECT_EQ(TextsOf(r, rbGroupFooter, "F_PP"), (std::vector<std::string>{"3,00", "4,00"}));
  EXPECT_EQ(TextsOf(r, rbGroupFooter, "F_HS"), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(TextsOf(r, rbSummary, "S_PP"), std::vector<std::string>{"7,00"});

  // The same report object is switched back and prepared again, so nothing of the shorter form may
  // remain.
  detail.Enabled = true;
  columns.Enabled = true;
  v.Height = 20;
  r.Prepare();
  EXPECT_EQ(CountOf(r, rbDetail), 3);
  EXPECT_EQ(CountOf(r, rbColumnHeader), 1);
  EXPECT_EQ(TextsOf(r, rbGroupHeader, "V_HS"), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(TextsOf(r, rbDetail, "D_PP"), (std::vector<std::string>{"1,00", "2,00", "4,00"}));
  EXPECT_EQ(TextsOf(r, rbGroupFooter, "F_PP"), (std::vector<std::string>{"3,00", "4,00"}));
}

// The error list after a run that found nothing.
TEST_F(ReportTest, AnEmptyTablePrintsTitleAndHeadingsWhenAsked) {
  // The table has its columns but no rows, so the fields of the layout can be found although there
  // is nothing to print in them.
  auto t = Table({{"ODD", db::ftInteger}, {"CisKont", db::ftInteger}, {"Poznamka", db::ftString, 80}}, {});
  TQuickRep r;
  r.DataSet = t.get();
  r.PrintIfEmpty = true;
  auto& title = Label(r.AddBand(rbTitle, "Title"), "QRLabel1", Cz("Seznam chyb "), 0);
  title.Alignment = TAlignment::taCenter;
  title.Width = 600;
  const char* headings[] = {"Odd.", "Díl.", "Por.", "Por.skupina", "Etáž", "Číslo chyby", "Poznámka :"};
  TQRBand& columns = r.AddBand(rbColumnHeader, "ColumnHeader");
  for (int i = 0; i < 7; ++i) Label(columns, "H" + std::to_string(i), Cz(headings[i]), i * 80);
  TQRBand& detail = r.AddBand(rbDetail, "Detail");
  Field(detail, "DBT_ODD", "ODD");
  Field(detail, "DBT_poznamka", "POZNAMKA", 480);
  r.Prepare();
  ASSERT_EQ(r.PageCount(), 1);
  const TQRPage& p = r.Pages()[0];
  ASSERT_EQ(p.BandsOf(rbTitle).size(), 1u);
  EXPECT_EQ(p.BandsOf(rbTitle)[0]->Text("QRLabel1"), Cz("Seznam chyb "));
  ASSERT_EQ(p.BandsOf(rbColumnHeader).size(), 1u);
  std::vector<std::string> expected;
  for (const char* h : headings) expected.push_back(Cz(h));
  EXPECT_EQ(p.BandsOf(rbColumnHeader)[0]->Texts(), expected);
  // The title and the headings come without a detail band, not with a blank one.
  EXPECT_TRUE(p.BandsOf(rbDetail).empty());

  // Without the option even the title is left out. The count also falls from 1 to 0, so Prepare
  // drops the pages of the run before.
  r.PrintIfEmpty = false;
  r.Prepare();
  EXPECT_EQ(r.PageCount(), 0);
}

// A closed table file named by its full path is opened for the report and
// closed again; its rows print in table order.
TEST_F(ReportTest, AClosedTableFileIsOpenedAndClosedAgain) {
  rtl::test::TempDir dir;
  db::TTable t;
  t.SetTableName(dir.File("TB_CHyby.DBF"));
  t.TableType = db::ttDBase;
  t.FieldDefs.Add("ODD", db::ftInteger);
  t.FieldDefs.Add("CISKONT", db::ftInteger);
  t.FieldDefs.Add("POZNAMKA", db::ftString, 60);
  t.CreateTable();
  t.Open();
  // The rows are stored out of numerical order, so that table order can be told from sorted order.
  for (int i : {3, 1, 2}) {
    t.Append();
    t.FieldByName("ODD").SetAsInteger(i);
    t.FieldByName("CISKONT").SetAsInteger(i * 10);
    t.FieldByName("POZNAMKA").SetAsString(Cz("Chybí dřevina"));
    t.Post();
  }
  // Closed on purpose: the report has to open the table by itself and leave it as it was found.
  t.Close();
  TQuickRep r;
  r.DataSet = &t;
  TQRBand& d = r.AddBand(rbDetail, "Detail");
  Field(d, "DBT_ODD", "Odd");
  Field(d, "DBT_CisKont", "CisKont", 60);
  Field(d, "DBT_poznamka", "Poznamka", 120);
  r.Prepare();
  EXPECT_FALSE(t.Active());
  EXPECT_EQ(TextsOf(r, rbDetail, "DBT_ODD"), (std::vector<std::string>{"3", "1", "2"}));
  EXPECT_EQ(TextsOf(r, rbDetail, "DBT_CisKont"), (std::vector<std::string>{"30", "10", "20"}));
  EXPECT_EQ(TextsOf(r, rbDetail, "DBT_poznamka")[0], Cz("Chybí dřevina"));
}

// The first-use shift: every control 50 units to the right.
TEST_F(ReportTest, MovedControlsPrintMovedAndStayMoved) {
  auto t = Table({{"ODD", db::ftInteger}, {"PLOCHA", db::ftFloat}}, {{Value::Int(7), N(1.25)}});
  TQuickRep r;
  r.DataSet = t.get();
  r.Orientation = poLandscape;
  Label(r.AddBand(rbTitle, "Title"), "QRLabNaz", Cz("Výpis úkolů LHP - výchova Holar"), 200);
  TQRBand& d = r.AddBand(rbDetail, "Detail");
  Field(d, "ODD", "odd", 10).Alignment = TAlignment::taRightJustify;
  Field(d, "PLOCHA", "Plocha", 120, "0.00");
  // Controls are found by name without regard to case, and an unknown name gives a null pointer.
  EXPECT_EQ(r.FindControl("qrlabnaz"), &r.Bands(0).Controls(0));
  EXPECT_EQ(r.FindControl("nothing"), nullptr);

  // Prepares the report anew, draws its first page at 600 pixels per inch and keeps just the text
  // calls, whose positions are compared.
  auto draw = [&] {
    r.Prepare();
    TRecordingCanvas canvas(7000, 5000, 600);
    r.DrawPage(canvas, 0);
    std::vector<TCanvasCall> texts;
    for (const auto& c : canvas.Calls())
      if (c.Kind == TCanvasCall::Op::TextOut) texts.push_back(c);
    return texts;
  };
  auto before = draw();
  // The positions on the prepared page are kept for the last check, because the next Prepare
  // replaces those pages.
  std::vector<int> lefts;
  for (const auto& b : r.Pages()[0].Bands)
    for (const auto& c : b.Controls) lefts.push_back(c.Left);
  // The shift is made on the layout controls, not on the printed page, so it takes effect with the
  // next Prepare.
  for (TQRControl* c : r.Controls()) c->Left += 50;
  auto after = draw();
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].Text, before[i].Text);
    // 50 layout units are 50 * 600 / 96 = 312.5 device pixels, hence the tolerance of one pixel
    // for rounding.
    EXPECT_NEAR(after[i].R.Left - before[i].R.Left, 50 * 600 / 96.0, 1) << before[i].Text;
    EXPECT_EQ(after[i].R.Top, before[i].R.Top);
  }
  // The fonts are scaled to the device: Arial 10 at 600 pixels per inch.
  EXPECT_EQ(after[0].Font.Height(), -83);
  // A later preparation keeps the moved layout.
  auto again = draw();
  for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].R.Left, after[i].R.Left);
  // k walks through the saved positions in the same order of bands and controls. The difference
  // must still be 50 after a further Prepare, so the shift is not added again.
  size_t k = 0;
  for (const auto& b : r.Pages()[0].Bands)
    for (const auto& c : b.Controls) EXPECT_EQ(c.Left, lefts[k++] + 50);
}

namespace {

// Adds a temporary folder for the output, which is also set as the home folder. Members are
// constructed before the constructor body runs, so dir can be used there.
class ReportPrintTest : public ReportTest {
 protected:
  ReportPrintTest() {
    rtl::SetHomeFolder(dir.Path());
    TPrinter::SetFileChooser(nullptr);
  }
  ~ReportPrintTest() override {
    // The printer is shared between tests, so its file name must not carry over to the next one.
    Printer().FileName.clear();
    // The body of the destructor runs before dir is destroyed, so the files are still there to be
    // copied.
    if (const char* keep = std::getenv("SX_KEEP_PDF"))
      std::filesystem::copy(dir.Path(), keep,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  rtl::test::TempDir dir;
};

}  // namespace

// A landscape task list over two pages, printed and previewed.
TEST_F(ReportPrintTest, PrintWritesThePagesAndThePreviewGetsTheSame) {
  std::vector<std::vector<Value>> rows;
  // Integer division puts rows 1 to 20 in district 1 and rows 21 to 40 in district 2. Each area is
  // 1, so the sums below are simply row counts.
  for (int i = 1; i <= 40; ++i) rows.push_back({Value::Int((i - 1) / 20 + 1), Value::Int(i), N(1)});
  auto t = Table({{"REVIR", db::ftInteger}, {"ODD", db::ftInteger}, {"PLOCHA_TEZ", db::ftFloat}}, rows);
  TQuickRep r;
  r.DataSet = t.get();
  r.Orientation = poLandscape;
  r.ReportTitle = "Ukoly";
  Label(r.AddBand(rbTitle, "Title"), "QRLabNaz", Cz("Výpis úkolů LHP - obnovní těžba"), 200).Width = 400;
  TQRGroup& g = r.AddGroup("Revir");
  g.Expression = "REVIR";
  Label(g, "L_Revir", Cz("Revír :"));
  Field(g, "G_Revir", "REVIR", 80);
  TQRBand& d = r.AddBand(rbDetail, "Detail");
  Field(d, "ODD", "ODD").Width = 40;
  r.FindControl("ODD")->Alignment = TAlignment::taRightJustify;
  g.FooterBand = &r.AddBand(rbGroupFooter, "Footer");
  Label(*g.FooterBand, "L_Footer", Cz("Celkem za revír :"));
  Expr(*g.FooterBand, "F_Sum", "sum(PLOCHA_TEZ)", 300, "0.00", true);
  Label(r.AddBand(rbPageFooter, "PageFooter"), "L_Page", Cz("Celkem za stránku:"));
  // Band 4 is the page footer, as the group counts as a band too: title 0, group 1, detail 2,
  // group footer 3. A band added earlier would shift this number.
  Expr(r.Bands(4), "P_Sum", "sum(PLOCHA_TEZ)", 300, "0.00", true);
  Expr(r.AddBand(rbSummary, "Summary"), "S_Sum", "sum(PLOCHA_TEZ)", 300, "0.00");
  // Starts as true so that the false expected after the preview proves that the handler ran and
  // read the report's own setting.
  bool duplex = true;
  r.BeforePrint = [&](TQuickRep& sender, bool& print) { duplex = sender.PrinterSettings.Duplex; };

  // Has to exist before Preview is called in order to receive the pages.
  TQRPreviewRecorder recorder;
  r.Preview();
  ASSERT_EQ(r.PageCount(), 2);
  EXPECT_FALSE(duplex);
  ASSERT_EQ(recorder.Previews.size(), 1u);
  ASSERT_EQ(recorder.Previews[0].size(), 2u);
  EXPECT_GT(r.Pages()[0].Width, r.Pages()[0].Height);

  Printer().FileName = dir.File("ukoly.pdf");
  // The settings are saved before printing, to show that the report's orientation and duplex do
  // not stay on the shared printer.
  TPrinterSettings before = Printer().Settings();
  r.PrinterSettings.Duplex = true;
  r.Print();
  EXPECT_TRUE(duplex);
  EXPECT_EQ(Printer().Orientation(), before.Orientation);
  EXPECT_FALSE(Printer().Duplex);
  std::string pdf = dir.File("ukoly.pdf");
  EXPECT_EQ(print::test::PdfInfoField(pdf, "Pages"), "2");
  // A4 is 595 by 842 points, so the larger number first means that the page itself is landscape.
  EXPECT_EQ(print::test::PdfInfoField(pdf, "Page size"), "842 x 595 pts (A4)");
  std::string text = print::test::PdfText(pdf);
  size_t at = text.find("Výpis úkolů LHP - obnovní těžba");
  EXPECT_NE(at, std::string::npos);
  // The rows in their order, the group and page totals and the summary.
  for (int i = 1; i <= 40; ++i) {
    // Looks for the number on a line of its own, starting from the previous hit, which checks the
    // order as well. If the extracted text puts it beside other words, any later occurrence is
    // accepted.
    size_t next = text.find("\n" + std::to_string(i) + "\n", at);
    if (next == std::string::npos) next = text.find(std::to_string(i), at);
    ASSERT_NE(next, std::string::npos) << i;
    at = next;
  }
  EXPECT_EQ(TextsOf(r, rbGroupFooter, "F_Sum"), (std::vector<std::string>{"20,00", "20,00"}));
  // The page breaks after row 30, in the middle of the second group. Page sums of 30 and 10 beside
  // group sums of 20 and 20 show that the two restart independently.
  EXPECT_EQ(TextsOf(r, rbPageFooter, "P_Sum"), (std::vector<std::string>{"30,00", "10,00"}));
  EXPECT_EQ(TextsOf(r, rbSummary, "S_Sum"), std::vector<std::string>{"40,00"});
  // The printed pages are those the preview received.
  for (int p = 0; p < 2; ++p) {
    // Pages are numbered from 1 in the PDF but from 0 in the recorder.
    std::string page = print::test::PdfText(pdf, p + 1, p + 1);
    for (const auto& b : recorder.Previews[0][size_t(p)].Bands)
      for (const auto& c : b.Controls)
        EXPECT_NE(page.find(rtl::Cp1250ToUtf8(c.Text)), std::string::npos) << p << " " << c.Name;
  }

  // Cancelled by its handler, the layout neither previews nor prints.
  r.BeforePrint = [](TQuickRep&, bool& print) { print = false; };
  // A new file name is used because the earlier PDF exists already and could not show that nothing
  // was written.
  Printer().FileName = dir.File("nothing.pdf");
  r.Preview();
  r.Print();
  // The count is still 1, from the preview made at the start of the test.
  EXPECT_EQ(recorder.Previews.size(), 1u);
  EXPECT_FALSE(rtl::FileExists(dir.File("nothing.pdf")));
}
