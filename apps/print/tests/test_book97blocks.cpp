// The stand group, storey and line blocks of the database-driven book over a
// small 1997 data directory, on a recording printer: the pairing of species,
// damage and afforestation lines, the totals rows and the printed values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "BookTestSupport.h"
#include "Ovr97Fixture.h"
#include "folimark/Book97.h"
#include "folimark/Book97Blocks.h"
#include "folimark/BookPrinter.h"
#include "folimark/FCanv97.h"
#include "folimark/FFolimark.h"
#include "ui/DBGrids.h"
#include "ui/ExtCtrls.h"
#include "print/Bitmap.h"
#include "print/RecordingCanvas.h"
#include "rtl/TestSupport.h"
#include "ui/TestDriver.h"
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

  void Print(TBook97Options options = {}) {
    Print(options, printer, 3795, 2550);
  }
  void Print(TBook97Options options, TBookPrintSurface& surface, int width, int height, bool records = false) {
    TBook97Blocks blocks = Book97BlocksOf(*module);
    auto groups = Book97GroupsOf(*module);
    TBook97Args args;
    args.Options = options;
    args.PageNumber = &page;
    args.PageWidth = width;
    args.PageHeight = height;
    args.Canvas = &surface.Canvas();
    args.Printer = &surface;
    args.Groups = groups.get();
    args.Blocks = &blocks;
    args.EnterpriseRecords = args.MunicipalRecords = records;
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

TEST_F(Book97BlocksTest, AGroupTallerThanAPageStartsAfterTheHeaderAndBreaksAtRows) {
  for (int i = 0; i < 30; ++i)
    Ovr97Fixture::InsertNamed(fx.Data("DREVINA.DB"), {{"VAZBA", N(15)}, {"ID", N(100 + i)}, {"DR_ZKR", T("K" + std::to_string(i))},
                                                      {"ZAST", I(1)}});
  module = std::make_unique<TOvr>();
  module->FormCreate();
  Print();
  // The group starts on the stand's first page; its rows go on to page 2,
  // which repeats the header and the column header.
  ASSERT_EQ(printer.breaks.size(), 2u);
  EXPECT_EQ(page, 3);
  const auto groupLabels = printer.Texts("Por.skupina:");
  ASSERT_EQ(groupLabels.size(), 1u);
  const auto pageLabels = printer.Texts("Strana:");
  ASSERT_EQ(pageLabels.size(), 2u);
  EXPECT_EQ(printer.Texts("Druh").size(), 4u);  // the column header's damage and afforestation "Druh", twice
  // Every species line lies above the bottom of its page, texts and lines together.
  TBook97Args args;
  args.PageNumber = &page;
  args.PageWidth = 3795;
  args.PageHeight = 2550;
  const int bottom = TBook97Layout(args).Bottom;
  for (int i = 0; i < 30; ++i) {
    const auto texts = printer.Texts("K" + std::to_string(i));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_LE(texts.front()->R.Top, bottom + LineHeight() / 5) << i;
  }
}

TEST_F(Book97BlocksTest, StandHeaderCellsCodeNamesAndDescription) {
  // A forest-region name of 30 characters after "-", a special status of 0.
  Ovr97Fixture::InsertNamed(fx.Cis("CIS_LEOB.DB"),
                            {{"Kod", T("41")}, {"POPIS", T("41-Pahorkatiny a vrchoviny Moravy")}});
  module = std::make_unique<TOvr>();
  module->FormCreate();
  module->TB_Porost.Edit();
  module->TB_Porost.FieldByName("LES_obl").SetAsString("41");
  module->TB_Porost.FieldByName("Zvl_status").SetAsInteger(0);
  module->TB_Porost.Post();
  module->AppendPorPoznRow();
  module->TB_POR_POZN.FieldByName("Poznamka").SetAsString(std::string(30, 'x') + " " + std::string(400, 'y'));
  module->TB_POR_POZN.Post();
  Print();
  for (const char* label : {"Oddělení:", "Dílec:", "Kategorie/překryv:", "LO:", "Zvl.St.:", "LHC:",
                            "Pásmo ohrož:", "Platnost:", "LS(LZ):", "Strana:", "Revír:", "Popis dílce:"})
    EXPECT_EQ(printer.Texts(label).size(), 1u) << label;
  EXPECT_EQ(printer.Texts("Plocha:").size(), 2u);  // the division's and the stand's
  EXPECT_EQ(printer.Texts("41").size(), 1u);
  EXPECT_EQ(printer.Texts("Pahorkatiny a").size(), 1u);
  EXPECT_EQ(printer.Texts(" vrchoviny Moravy").size(), 1u);
  // The description: the first word on its line, the long word broken at the width.
  EXPECT_EQ(printer.Texts(std::string(30, 'x')).size(), 1u);
  const int h = LineHeight();
  const int first = printer.Texts(std::string(30, 'x')).front()->R.Top;
  int yLines = 0;
  for (const TCanvasCall& c : printer.canvas.Calls())
    if (c.Kind == TCanvasCall::Op::TextOut && !c.Text.empty() && c.Text[0] == 'y') ++yLines;
  EXPECT_GE(yLines, 2);
  // The stand group lies below the description's lines.
  EXPECT_GT(Y("Por.skupina:"), first + yLines * h);
}

TEST_F(Book97BlocksTest, PrintedPageMatchesTheReference) {
  rtl::test::TempDir dir;
  TBookPrinter book;
  book.FileName = dir.File("kniha97.pdf");
  book.Title = "Hospodářská kniha";
  book.SetOrientation(poLandscape);
  book.BeginDoc();
  TBook97Options options;
  options.PrintOwner = true;
  Print(options, book, static_cast<int>(std::nearbyint(1.15 * book.PageWidth())), book.PageHeight(), true);
  rtl::test::Responder().Expect(rtl::mrOk, PrintedText(dir.File("kniha97.pdf")));
  book.EndDoc();
  ASSERT_TRUE(std::filesystem::exists(dir.File("kniha97.pdf")));
  // The stand page, the enterprise records grid and the municipal records page.
  EXPECT_EQ(PdfPageCount(dir.File("kniha97.pdf")), 3);
  EXPECT_EQ(page, 4);
  const char* names[] = {"book97_stand_page", "book97_records_grid", "book97_municipal_page"};
  for (int i = 0; i < 3; ++i) {
    TBitmap picture;
    ASSERT_TRUE(RenderPdfPageForTest(dir.File("kniha97.pdf"), i + 1, 60, dir.File("strana" + std::to_string(i + 1)),
                                     picture));
    EXPECT_TRUE(ui::test::CheckImage(picture, names[i]));
  }
}

TEST_F(Book97BlocksTest, PreviewDrawsOnTheImageOfTheFormCreatedOnFirstUse) {
  TFCanv97& form = Canv97Form();
  EXPECT_EQ(&form, &Canv97Form());
  EXPECT_EQ(form.WindowState(), TWindowState::wsMinimized);
  TBitmap& picture = *form.Image1->Picture()->Bitmap();
  ASSERT_EQ(picture.Width(), 1500);
  ASSERT_EQ(picture.Height(), 1500);
  picture.Canvas().Brush().SetColor(clWhite);
  picture.Canvas().FillRect(TRect{0, 0, 1500, 1500});
  TBook97Blocks blocks = Book97BlocksOf(*module);
  auto groups = Book97GroupsOf(*module);
  TBook97Args args;
  args.PageNumber = &page;
  args.PageWidth = 1500;
  args.PageHeight = 1000;
  args.Canvas = &picture.Canvas();
  args.ToPrinter = false;
  args.ScreenHeight = 1000;
  args.Groups = groups.get();
  args.Blocks = &blocks;
  PrintStand97(args);
  EXPECT_EQ(page, 2);
  EXPECT_TRUE(ui::test::CheckImage(picture, "book97_preview"));
}

TEST_F(Book97BlocksTest, DatasetViewBindsItsGridsToTheModuleOfEachShow) {
  module.reset();  // the form's module takes the databases' names
  TFFolimark form;
  EXPECT_EQ(form.Caption(), "FFolimark");
  EXPECT_EQ(form.Button1->Caption(), "Button1");
  form.FormShow();
  TOvr* first = form.Module();
  ASSERT_NE(first, nullptr);
  const std::pair<TDBGrid*, db::TDataSet*> bound[] = {
      {form.DBODD, &first->TB_ODD},        {form.DBDIL, &first->TB_DL},         {form.DBPorost, &first->TB_Porost},
      {form.DBPSK, &first->TB_SK},         {form.DBEtaz, &first->TB_ETAZ},      {form.DBDrev, &first->TB_DR},
      {form.DBPror, &first->TB_Pror},      {form.DBNavrh, &first->TB_NAVRH},    {form.DBTezOb, &first->TB_TEZOB},
      {form.DBZal, &first->TB_ZAL},        {form.DBPosk, &first->Tb_Poskoz},    {form.DBPrekryv, &first->TB_PREKRYV},
      {form.DBPorPozn, &first->TB_POR_POZN}, {form.DBPS_POZN, &first->TB_PS_POZN}, {form.DBOrgUr1, &first->TB_OrgUr1},
  };
  for (const auto& [grid, table] : bound) {
    ASSERT_NE(grid->DataSource(), nullptr) << grid->Name();
    EXPECT_EQ(grid->DataSource()->DataSet(), table) << grid->Name();
  }
  // A second show binds a new module; the first is not left behind.
  form.FormShow();
  ASSERT_NE(form.Module(), nullptr);
  EXPECT_EQ(form.DBODD->DataSource()->DataSet(), &form.Module()->TB_ODD);
  TBitmap picture;
  ui::test::GrabWindow(&form, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "ffolimark", {40, 2000}));
}

// The records grid on a page of its own side, with the test's options.
struct Book97RecordsTest : Book97BlocksTest {
  TBook97Args args;
  void SetUp() override {
    Book97BlocksTest::SetUp();
    args.PageNumber = &page;
    args.PageWidth = 3795;
    args.PageHeight = 2550;
    args.Canvas = &printer.canvas;
  }
  std::vector<const TCanvasCall*> DottedLines() const {
    std::vector<const TCanvasCall*> out;
    for (const TCanvasCall& c : printer.canvas.Calls())
      if (c.Kind == TCanvasCall::Op::LineTo && c.Pen.Style() == psDot) out.push_back(&c);
    return out;
  }
};

TEST_F(Book97RecordsTest, NumberBoxAtTheRightEndOfARightPageWithThreeCells) {
  args.Options.CompartmentAndStand = true;
  TBook97Layout l(args);
  l.RightPage = true;
  l.Stops = Book97Stops(l.W, true);
  DrawForestRecordsGrid(l, *module);
  const TBook97RecordsStops s = Book97RecordsStops(l);
  EXPECT_EQ(s.BoxLeft, s.Right - l.RX(3.7));
  for (const char* label : {"Odd.", "Díl.", "Por."}) {
    ASSERT_EQ(printer.Texts(label).size(), 1u) << label;
    EXPECT_GE(printer.Texts(label).front()->R.Left, s.BoxLeft) << label;
  }
  EXPECT_TRUE(printer.Texts("Oddělení").empty());
  EXPECT_EQ(printer.Texts("Opakované").size(), 1u);
  EXPECT_FALSE(DottedLines().empty());
}

TEST_F(Book97RecordsTest, CompressedSplitsTheRepeatedLabelAndAShortPageHasNoDottedRows) {
  args.Options.Compressed = true;
  TBook97Layout l(args);
  l.Bottom = l.Top + 11 * l.h - 1;
  DrawForestRecordsGrid(l, *module);
  EXPECT_EQ(printer.Texts("Opako-").size(), 1u);
  EXPECT_EQ(printer.Texts(" vané").size(), 1u);
  EXPECT_TRUE(printer.Texts("Opakované").empty());
  EXPECT_EQ(printer.Texts("Oddělení").size(), 1u);
  EXPECT_TRUE(DottedLines().empty());
}

}  // namespace
