// The stand group, storey and line blocks of the database-driven book over a
// small 1997 data directory, on a recording printer: the pairing of species,
// damage and afforestation lines, the totals rows and the printed values.
#include <gtest/gtest.h>

#include <memory>

#include "BookTestSupport.h"
#include "Ovr97Fixture.h"
#include "folimark/Book97.h"
#include "folimark/Book97Blocks.h"
#include "print/RecordingCanvas.h"
#include "store/Ovr97.h"

using namespace store::test;

namespace {

// Division 1, stand group 14 with storey 15: species SM, BO (two damage
// rows) and MD, four afforestation rows.
struct Book97BlocksTest : ::testing::Test {
  Ovr97Fixture fx;
  std::unique_ptr<TOvr> module;
  TRecordingBookPrinter printer;
  int32_t page = 1;

  void SetUp() override {
    fx.AddDivisionChain(1, 10);
    const char* species[] = {"SM", "BO", "MD"};
    const char* imise[] = {"01", "2", ""};
    const int stock[] = {200, 0, 40};
    for (int i = 0; i < 3; ++i)
      Ovr97Fixture::InsertNamed(fx.Data("DREVINA.DB"),
                                {{"VAZBA", N(15)}, {"ID", N(21 + i)}, {"DR_ZKR", T(species[i])},
                                 {"ZAST", I(i == 2 ? 0 : 50)}, {"Imise", T(imise[i])},
                                 {"DR_ZAS_HA", I(stock[i])}, {"Proc_sous", N(10)}, {"DR_ZAS_Celk", I(stock[i] * 2)}});
    for (int k : {1, 2})
      Ovr97Fixture::InsertNamed(fx.Data("POSKOZ.DB"), {{"VAZBA", N(22)}, {"Druh_poskozeni", I(k)},
                                                       {"Stupen_poskozeni", I(k + 4)}});
    const char* planted[] = {"BK", "JD", "DB", "LP"};
    for (int i = 0; i < 4; ++i)
      Ovr97Fixture::InsertNamed(fx.Data("NAVRH.DB"),
                                {{"Vazba", N(15)}, {"ID", N(41 + i)}, {"N_Druh_vykonu", I(1)},
                                 {"N_Zkratka_dreviny", T(planted[i])}, {"N_Procento", I(25)}, {"N_Plocha", N(0.5)}});
    module = std::make_unique<TOvr>();
    module->FormCreate();
  }

  void Print() {
    TBook97Blocks blocks = Book97BlocksOf(*module);
    auto groups = Book97GroupsOf(*module);
    TBook97Args args;
    args.PageNumber = &page;
    args.PageWidth = 3795;
    args.PageHeight = 2550;
    args.Canvas = &printer.canvas;
    args.Printer = &printer;
    args.Groups = groups.get();
    args.Blocks = &blocks;
    PrintStand97(args);
  }
  // The y of the only text drawn as `text`.
  int Y(const std::string& text) const {
    auto found = printer.Texts(text);
    EXPECT_EQ(found.size(), 1u) << text;
    return found.empty() ? -1 : found.front()->R.Top;
  }
  // Whether `text` was drawn on the row of text y `y`.
  bool On(int y, const std::string& text) const {
    for (const TCanvasCall* c : printer.Texts(text))
      if (c->R.Top == y) return true;
    return false;
  }
  int LineHeight() const {
    TBook97Args args;
    args.PageNumber = const_cast<int32_t*>(&page);
    args.PageWidth = 3795;
    args.PageHeight = 2550;
    return TBook97Layout(args).h;
  }
};

TEST_F(Book97BlocksTest, SpeciesDamageAndAfforestationLinesArePairedLineByLine) {
  Print();
  const int h = LineHeight();
  const int y0 = Y("SM");
  // Line 1: species 1 and afforestation 1; line 2: species 2, its first
  // damage row and afforestation 2; line 3: the second damage row and
  // afforestation 3; line 4: species 3 and afforestation 4.
  EXPECT_TRUE(On(y0, "BK"));
  EXPECT_TRUE(On(y0 + h, "BO"));
  EXPECT_TRUE(On(y0 + h, "JD"));
  EXPECT_TRUE(On(y0 + h, "1"));
  EXPECT_TRUE(On(y0 + h, "5"));
  EXPECT_TRUE(On(y0 + 2 * h, "6"));
  EXPECT_TRUE(On(y0 + 2 * h, "DB"));
  EXPECT_TRUE(On(y0 + 3 * h, "MD"));
  EXPECT_TRUE(On(y0 + 3 * h, "LP"));
  // An empty line, then the totals of the only storey: the group's name, no
  // storey number and no group totals row.
  EXPECT_TRUE(On(y0 + 5 * h, "Por.sk.celkem:"));
  EXPECT_EQ(printer.Texts("Por.sk.celkem:").size(), 1u);
  EXPECT_TRUE(printer.Texts("Etáž:").empty());
  EXPECT_TRUE(printer.Texts("Etáž celkem:").empty());
  EXPECT_TRUE(On(y0 + 5 * h, "100"));  // the afforestation percentages
  EXPECT_TRUE(On(y0 + 5 * h, "2,00"));  // and areas
}

TEST_F(Book97BlocksTest, SpeciesValuesAsPrinted) {
  Print();
  const int y0 = Y("SM");
  // Imise "01" prints "0/1"; a stock of 0 prints nothing, a share of 0 "0".
  EXPECT_TRUE(On(y0, "0/1"));
  EXPECT_TRUE(On(y0, "200"));
  EXPECT_TRUE(On(y0, "20"));  // the dead stock: 10 % of 200
  EXPECT_TRUE(On(y0, "400"));
  const int yMd = Y("MD");
  EXPECT_TRUE(On(yMd, "0"));
  EXPECT_TRUE(On(yMd, "40"));
  EXPECT_TRUE(On(yMd, "80"));
  // The storey totals: share 100, stocks 240, 24 and 480.
  const int yTotals = Y("Por.sk.celkem:");
  EXPECT_TRUE(On(yTotals, "240"));
  EXPECT_TRUE(On(yTotals, "24"));
  EXPECT_TRUE(On(yTotals, "480"));
}

TEST_F(Book97BlocksTest, SeveralStoreysNumberTheStoreysAndAddTheGroupTotals) {
  Ovr97Fixture::InsertNamed(fx.Data("ETAZ.DB"), {{"VAZBA", N(14)}, {"ID", N(16)}, {"ETAZ", T("02")}, {"VEK", I(20)}});
  Ovr97Fixture::InsertNamed(fx.Data("DREVINA.DB"), {{"VAZBA", N(16)}, {"ID", N(25)}, {"DR_ZKR", T("BR")},
                                                    {"ZAST", I(100)}, {"DR_ZAS_HA", I(30)}});
  module = std::make_unique<TOvr>();
  module->FormCreate();
  Print();
  EXPECT_EQ(printer.Texts("Etáž:").size(), 2u);
  EXPECT_EQ(printer.Texts("Etáž celkem:").size(), 2u);
  const int h = LineHeight();
  const int yLast = printer.Texts("Etáž celkem:").back()->R.Top;
  // The group totals row right after the second storey's totals: 240 + 30.
  EXPECT_TRUE(On(yLast + h, "Por.sk.celkem:"));
  EXPECT_TRUE(On(yLast + h, "270"));
}

}  // namespace
