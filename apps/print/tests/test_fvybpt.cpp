// The area table selection dialog over a 1998 data directory of three
// divisions, driven through its buttons with the main window that hands it
// over: the print jobs on the PDF printer, the RTF files, the tables and
// workbooks, the chosen division list and the language of PHS.ini.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>

#include "BookTestSupport.h"
#include "StatisticsFixture.h"
#include "codelists/CiselNerion.h"
#include "db/DataSet.h"
#include "db/Table.h"
#include "folimark/AreaTable.h"
#include "folimark/BookPrinter.h"
#include "folimark/FPTCanvas.h"
#include "folimark/FVybHkPt.h"
#include "folimark/FVybPT.h"
#include "folimark/FolimarkForms.h"
#include "folimark/FormDoXLS.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "office/Workbook.h"
#include "print/Bitmap.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "statistics/ExcelHelper.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

using namespace stats::test;

namespace {

template <class E, class S>
E* TableChild(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// Divisions 1 (stands 1a of 2 ha and 1b of 1 ha), 2 (4.25 ha) and 3 (5.5 ha),
// each stand of one group in cadastral area 100.
TOddeleni* BuildTableDivision(int number) {
  auto* odd = new TOddeleni;
  odd->ODD = number;
  odd->SetName(std::to_string(number));
  auto* c = TableChild<TDilec>(odd->GetDilecMN(), "1");
  c->DIL = "1";
  const std::vector<std::pair<const char*, double>> stands =
      number == 1 ? std::vector<std::pair<const char*, double>>{{"a", 2.0}, {"b", 1.0}}
                  : std::vector<std::pair<const char*, double>>{{"a", number == 2 ? 4.25 : 5.5}};
  for (const auto& [por, area] : stands) {
    auto* s = TableChild<TPorost>(c->GetPorostMN(), por);
    s->POR = por;
    auto* g = TableChild<TPorostniSkupina>(s->GetPorostniSkupinaMN(), "1");
    g->PSK = "1";
    g->Plocha = area;
    g->KU_KOD = 100;
    g->SetORP(5);
  }
  return odd;
}

std::string TablePdfText(const std::string& pdf) {
  return rtl::Utf8ToCp1250(rtl::test::RunCapture("pdftotext -raw '" + pdf + "' -"));
}

std::string TableFileBytes(const std::string& path) {
  std::ifstream in(rtl::LocalPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int TableOccurrences(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

struct VybPTTest : ::testing::Test {
  std::unique_ptr<StatisticsUnit> data;
  std::unique_ptr<TFVybHkPt> window;
  std::unique_ptr<TFVybPT> dialog;
  rtl::test::TempDir out;

  void SetUp() override {
    ui::test::EnsureApplication();
    ResetModelSwitches();
    data = std::make_unique<StatisticsUnit>(std::vector<int>{1, 2, 3}, BuildTableDivision,
                                            TDivisionSource::DataStore);
    data->unit.reset();  // the window opens its own
    TCiselNerion().SavePhsCaches(data->fx.PhsDir);
    using namespace store::test;
    Ovr98Fixture::Create(data->fx.Cis("CisDokum.DB"),
                         {F("Typ_Dokum", db::FieldType::Alpha, 4), F("Kod", db::FieldType::Alpha, 10),
                          F("Popis", db::FieldType::Alpha, 20)},
                         0, {{T("R"), T("1"), T("rozhodnutí")}});
    data->messages.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    SetExcelProgramFolder(SX_BUILD_DATA);
    window = std::make_unique<TFVybHkPt>();
    window->FormCreate();
    window->FormShow();
    InstallFolimarkHandovers();
    window->UpdateMenu();
  }
  void TearDown() override {
    if (BookPrinter().Printing()) BookPrinter().EndDoc();
    dialog.reset();
    window.reset();
    FolimarkHandovers() = {};
    SetExcelProgramFolder("");
    data.reset();
    ResetModelSwitches();
  }
  // The dialog as the main window hands it over, shown (without its modal loop).
  TFVybPT& Dialog(bool endJobs = true) {
    dialog = std::make_unique<TFVybPT>();
    dialog->FontTisku = window->FontTisku;
    dialog->UkoncovatTisk = endJobs;
    dialog->ForestUnit = window->Unit();
    dialog->FormShow();
    return *dialog;
  }
  std::string DataDir() { return rtl::ExcludeTrailingPathDelimiter(window->Unit()->GetOvr98()->DataDirectory()); }
  // A print job on the PDF printer into `file`: the set-up dialog answered
  // with it, and the message that ends the job naming it.
  void PrintInto(const std::string& file) {
    data->messages.Expect(rtl::mrOk, "Nastavení tisku", PdfFileAnswer(out.File(file)));
    data->messages.Expect(rtl::mrOk, PrintedText(out.File(file)));
  }
  // The preview (or another modal window) closed as it opens.
  static void CloseNextModal(int* count = nullptr) {
    ui::test::WhenModal([count](TForm* form) {
      if (count) ++*count;
      form->Close();
    });
  }
  // The division area as the tables write it.
  std::string DivisionArea(int odd) {
    TOddeleni* division = nullptr;
    NajdiANactiOddeleni_DB98(std::to_string(odd), division, *window->Unit()->GetOvr98(), true);
    std::unique_ptr<TOddeleni> own(division);
    return AreaTableArea(GetPOR_P(division), 8);
  }
};

TEST_F(VybPTTest, TheMenuHandsOverToTheDialogAndToTheParcelTable) {
  EXPECT_TRUE(window->Item("MiPlochovaTabulka").Enabled());
  EXPECT_TRUE(window->Item("MiPlochTabParcel").Enabled());
  window->Ed_Font->SetText("Arial");
  window->Ch_UkonTisk->SetChecked(false);
  int shown = 0;
  ui::test::WhenModal([&](TForm* form) {
    ++shown;
    auto* d = dynamic_cast<TFVybPT*>(form);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), "Výběr tisku plochové tabulky");
    EXPECT_EQ(d->FontTisku, window->FontTisku);
    EXPECT_FALSE(d->UkoncovatTisk);
    EXPECT_EQ(d->ForestUnit, window->Unit());
    EXPECT_EQ(ZpusobTisku, 4);
    EXPECT_FALSE(VysokaHlavicka);
    EXPECT_EQ(d->Jazyk, 0);
    db::TDataSet* list = d->DivisionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RecordCount(), 3);
    d->Close();
  });
  window->Item("MiPlochovaTabulka").Click();
  EXPECT_EQ(shown, 1);
  // The parcel table asks for the overlay; cancelling ends it silently.
  data->messages.Expect(rtl::mrCancel, "");
  window->Item("MiPlochTabParcel").Click();
  EXPECT_TRUE(data->messages.AllAnswered());
}

TEST_F(VybPTTest, TheWindowShowsItsControls) {
  TFVybPT& d = Dialog();
  EXPECT_EQ(d.Width(), 837);
  EXPECT_EQ(d.Height(), 374);
  struct Caption {
    TControl* control;
    const char* text;
  } captions[] = {{d.ButZobrOdd, "Zobraz oddělení dle řádku"}, {d.BuTiskOdd, "Tiskni oddělení dle řádku"},
                  {d.ButXlsSest, "XLS-sestava"},               {d.ButTiskOdRad, "Tiskni od řádku"},
                  {d.ButSouc, "Zobraz součet za celek"},       {d.ButKatas, "Zobraz po katastrech"},
                  {d.ButPotVlast, "Zobraz podle kategorií parcel"}, {d.Button3, "Výběr tabulky"},
                  {d.ChTiskMajVRad, "Tisknout majitele v každém řádku"}};
  for (const Caption& c : captions) EXPECT_EQ(c.control->Caption(), c.text);
  EXPECT_EQ(d.EdPocRadkuPlochov->Text(), "1");
  EXPECT_EQ(d.Edit2->Text(), "");
  EXPECT_EQ(d.ComboBox1->Text(), "Jednostr-jako prave");
  d.ComboBox1->SetItemIndex(1);
  d.ComboBox1->Change();
  EXPECT_EQ(ZpusobTisku, 1);
  d.ComboBox1->SetItemIndex(4);
  d.ComboBox1->Change();
  d.Show();
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(&d, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "fvybpt"));
}

TEST_F(VybPTTest, PrintAllPrintsEveryDivisionInOneJob) {
  TFVybPT& d = Dialog();
  PrintInto("all.pdf");
  ui::test::Click(d.ButTiskVse);
  EXPECT_TRUE(data->messages.AllAnswered());
  EXPECT_FALSE(BookPrinter().Printing());
  const std::string text = TablePdfText(out.File("all.pdf"));
  size_t at = 0;
  for (int odd : {1, 2, 3}) {
    at = text.find("Celkem za oddělení", at);
    ASSERT_NE(at, std::string::npos) << odd << "\n" << text;
    const size_t area = text.find(DivisionArea(odd), at);
    ASSERT_NE(area, std::string::npos) << odd;
    at = area;
  }
  EXPECT_EQ(PdfPageCount(out.File("all.pdf")), 3);
  EXPECT_TRUE(d.ButTiskVse->Enabled());
  // The job carries the printout's title, which also names the file a job
  // proposes when the user names none.
  EXPECT_EQ(PdfTitle(out.File("all.pdf")), kAreaTableJobTitle);
  EXPECT_EQ(rtl::ExtractFileName(TPrinter::DefaultFileName(BookPrinter().Title)), "Plochová tabulka.pdf");
}

// Each printout of the area table names its own job: the PDF's title and the
// file the job proposes tell the summary and the tables by cadastral area and
// parcel category from the table by divisions.
TEST_F(VybPTTest, EachPrintoutNamesItsOwnJob) {
  TFVybPT& d = Dialog();
  const struct {
    TButton* button;
    const char* file;
    const char* title;
  } cases[] = {{d.ButTiskSouc, "souc.pdf", "Plochová tabulka - sumář"},
               {d.ButTiskKatas, "katas.pdf", "Plochová tabulka - po katastrech"},
               {d.ButTiskPotVlast, "parc.pdf", "Plochová tabulka - podle kategorií parcel"}};
  for (const auto& c : cases) {
    PrintInto(c.file);
    ui::test::Click(c.button);
    EXPECT_FALSE(BookPrinter().Printing()) << c.title;
    EXPECT_EQ(PdfTitle(out.File(c.file)), c.title);
    EXPECT_EQ(rtl::ExtractFileName(TPrinter::DefaultFileName(BookPrinter().Title)), std::string(c.title) + ".pdf");
  }
  EXPECT_TRUE(data->messages.AllAnswered());
}

TEST_F(VybPTTest, PrintFromRowTakesTheCountOfRows) {
  // firstRow 0: the last row, moved past as the grid's arrow key does: the
  // list stands on it at its end.
  struct Case {
    const char* count;
    int firstRow;
    int divisions;
  } cases[] = {{"0", 2, 2}, {"2", 1, 2}, {"1", 3, 1}, {"x2", 1, 2}, {"1", 0, 1}, {"0", 0, 1}};
  int run = 0;
  for (const Case& c : cases) {
    TFVybPT& d = Dialog();
    db::TDataSet* list = d.DivisionList();
    list->First();
    for (int i = 1; i < c.firstRow; ++i) list->Next();
    if (c.firstRow == 0) {
      list->Last();
      list->Next();
      ASSERT_TRUE(list->Eof());
    }
    d.EdPocRadkuPlochov->SetText(c.count);
    const std::string file = "from" + std::to_string(++run) + ".pdf";
    PrintInto(file);
    ui::test::Click(d.ButTiskOdRad);
    EXPECT_TRUE(data->messages.AllAnswered()) << c.count;
    const std::string text = TablePdfText(out.File(file));
    EXPECT_EQ(TableOccurrences(text, "Celkem za oddělení"), c.divisions) << c.count;
    EXPECT_EQ(PdfPageCount(out.File(file)), c.divisions) << c.count;
  }
}

TEST_F(VybPTTest, AJobLeftOpenContinuesWithoutAPrinterDialog) {
  TFVybPT& d = Dialog(false);
  PrintInto("open.pdf");  // the only set-up dialog
  ui::test::Click(d.BuTiskOdd);
  EXPECT_TRUE(BookPrinter().Printing());
  // A division's table leaves its page open: the summary goes on it and
  // ends it; the next division and the table by cadastral area share page
  // 2, which the latter ends; the table by parcel category fills page 3.
  ui::test::Click(d.ButTiskSouc);
  ui::test::Click(d.BuTiskOdd);
  EXPECT_TRUE(BookPrinter().Printing());
  ui::test::Click(d.ButTiskKatas);
  ui::test::Click(d.ButTiskPotVlast);
  EXPECT_TRUE(BookPrinter().Printing());
  // The main window ends the job left open when the dialog closes; the
  // file is told then.
  ui::test::WhenModal([](TForm* form) { form->Close(); });
  window->Item("MiPlochovaTabulka").Click();
  EXPECT_TRUE(data->messages.AllAnswered());
  EXPECT_FALSE(BookPrinter().Printing());
  EXPECT_EQ(PdfPageCount(out.File("open.pdf")), 3);
  const std::string text = TablePdfText(out.File("open.pdf"));
  EXPECT_EQ(TableOccurrences(text, "Celkem za oddělení"), 2);
  EXPECT_EQ(TableOccurrences(text, "Celkem za celek"), 1);
}

TEST_F(VybPTTest, RtfTablesAndWorkbooksAreWrittenWithTheDrawnTotals) {
  TFVybPT& d = Dialog();
  int modal = 0;
  // RTF of the selected division (row 2), of the summary and by cadastral area.
  d.DivisionList()->First();
  d.DivisionList()->Next();
  CloseNextModal(&modal);
  ui::test::Click(d.ButRTFOddel);
  CloseNextModal(&modal);
  ui::test::Click(d.ButRtfSoucCel);
  CloseNextModal(&modal);
  ui::test::Click(d.ButRtfKatas);
  EXPECT_EQ(modal, 3);
  for (const char* file : {"/RTF/Odd2.rtf", "/RTF/Soucet.rtf", "/RTF/PoKatastrech.rtf"})
    EXPECT_TRUE(rtl::FileExists(DataDir() + file)) << file;
  const std::string rtf = TableFileBytes(DataDir() + "/RTF/Odd2.rtf");
  EXPECT_NE(rtf.find("4,25"), std::string::npos);
  // Each names A4 landscape, with a line (twips) that holds its last tab
  // stop and the field after it: a word processor keeps every row on a line.
  // The 4 pt text and the stops stay.
  for (const char* file : {"/RTF/Odd2.rtf", "/RTF/Soucet.rtf", "/RTF/PoKatastrech.rtf"}) {
    SCOPED_TRACE(file);
    const std::string bytes = TableFileBytes(DataDir() + file);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(bytes, m, std::regex(R"(\\paperw(\d+)\\paperh(\d+)\\margl(\d+)\\margr(\d+))")));
    EXPECT_EQ(std::stoi(m[1]), 16840);
    EXPECT_EQ(std::stoi(m[2]), 11900);
    EXPECT_NE(bytes.find("\\landscape"), std::string::npos);
    const int stop = std::string(file) == "/RTF/PoKatastrech.rtf" ? 480 : 470;
    EXPECT_NE(bytes.find("\\tx" + std::to_string(stop * 20)), std::string::npos);
    EXPECT_GE(std::stoi(m[1]) - std::stoi(m[3]) - std::stoi(m[4]), (stop + 40) * 20);
    EXPECT_NE(bytes.find("\\fs8"), std::string::npos);
  }

  // The table by stands through the spreadsheet window, then its file.
  CloseNextModal(&modal);
  ui::test::Click(d.ButXLS);
  EXPECT_EQ(d.Edit2->Text(), "3");
  ASSERT_TRUE(rtl::FileExists(DataDir() + "/XLS/ploTab.db"));
  ASSERT_TRUE(rtl::FileExists(DataDir() + "/XLS/plotab.xlsx"));
  ui::test::Click(d.ButXlsSest);
  EXPECT_TRUE(rtl::FileExists(DataDir() + "/XLS/plotabS.xlsx"));
  CloseNextModal(&modal);
  ui::test::Click(d.ButXLSsouc);
  ui::test::Click(d.ButXLSSoucSest);
  CloseNextModal(&modal);
  ui::test::Click(d.ButKUdoXLS);
  ui::test::Click(d.ButKUDoXlsSest);
  EXPECT_EQ(modal, 6);
  for (const char* file : {"/XLS/sumpltab.xlsx", "/XLS/sumpltabS.xlsx", "/XLS/PoKatast.xlsx", "/XLS/PoKatastS.xlsx"})
    EXPECT_TRUE(rtl::FileExists(DataDir() + file)) << file;
  // The grid's workbooks print on A4 landscape, their columns across one
  // page; each holds the rows of its own table only, although one grid
  // showed them one after another (plotab the longest).
  int plotabRows = 0;
  for (const char* file : {"/XLS/plotab.xlsx", "/XLS/sumpltab.xlsx", "/XLS/PoKatast.xlsx"}) {
    SCOPED_TRACE(file);
    auto written = office::Workbook::Load(rtl::LocalPath(DataDir() + file));
    const office::Worksheet& sheet = written->Worksheets(1);
    const office::PageSetup& page = sheet.GetPageSetup();
    EXPECT_EQ(page.paperSize, 9);
    EXPECT_EQ(page.orientation, office::Orientation::Landscape);
    EXPECT_TRUE(page.fitToPage);
    EXPECT_EQ(page.fitToWidth, 1);
    EXPECT_EQ(page.fitToHeight, 0);
    if (!plotabRows) plotabRows = sheet.UsedRows();
    else EXPECT_LT(sheet.UsedRows(), plotabRows);
    // Every text on one line of its column.
    for (const auto& [row, info] : sheet.RowMap()) {
      for (const auto& [col, cell] : info.cells) {
        if (cell.value.type != office::CellType::Text) continue;
        const office::Font& font = written->StyleAt(cell.style).font;
        EXPECT_EQ(office::WrappedLineCount(cell.value.text, sheet.ColumnWidth(col), font), 1) << cell.value.text;
      }
    }
    // The last used row holds a value.
    bool filled = false;
    for (const auto& [col, cell] : sheet.RowMap().at(sheet.UsedRows()).cells)
      filled = filled || cell.value.type != office::CellType::Empty;
    EXPECT_TRUE(filled);
  }
  EXPECT_TRUE(data->messages.AllAnswered());

  // The summary workbook's POR_PUD is the unit's stand area, 12.75 ha.
  auto book = office::Workbook::Load(rtl::LocalPath(DataDir() + "/XLS/sumpltab.xlsx"));
  office::Worksheet& sheet = book->Worksheets(1);
  int column = 0;
  for (int c = 1; c <= 26; ++c)
    if (rtl::UpperCase(sheet.Cells(1, c).Value().text) == "POR_PUD") column = c;
  ASSERT_GT(column, 0);
  EXPECT_NEAR(sheet.Cells(2, column).Value().number, 12.75, 1e-9);
  // The division totals of plotab add up to the same.
  auto stands = office::Workbook::Load(rtl::LocalPath(DataDir() + "/XLS/plotab.xlsx"));
  office::Worksheet& rows = stands->Worksheets(1);
  int porPud = 0, kind = 0;
  for (int c = 1; c <= 26; ++c) {
    const std::string name = rtl::UpperCase(rows.Cells(1, c).Value().text);
    if (name == "POR_PUD") porPud = c;
    if (name == "POR") kind = c;
  }
  ASSERT_GT(porPud, 0);
  ASSERT_GT(kind, 0);
  double sum = 0;
  for (int r = 2; r < 200; ++r)
    if (rtl::Trim(rows.Cells(r, kind).Value().text) == "celkem") sum += rows.Cells(r, porPud).Value().number;
  EXPECT_NEAR(sum, 12.75, 1e-9);
}

TEST_F(VybPTTest, AChosenTableBecomesTheListAndMissingDivisionsAreReported) {
  TFVybPT& d = Dialog();
  // A file name with a blank and an apostrophe.
  const std::string chosen = data->fx.Home + "výběr d'ODD.db";
  store::test::Ovr98Fixture::Create(chosen, {store::test::F("ODD", db::FieldType::Long)}, 0,
                                    {{store::test::I(1)}, {store::test::I(12)}});
  rtl::DialogAnswer answer;
  answer.Files = {chosen};
  data->messages.Expect(rtl::mrOk, "", answer);
  ui::test::Click(d.Button3);
  db::TDataSet* list = d.DivisionList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->RecordCount(), 2);
  list->First();
  list->Next();
  data->messages.Expect(rtl::mrOk, "Oddělní 12 není v databázi.");
  ui::test::Click(d.ButZobrOdd);
  data->messages.Expect(rtl::mrOk, "Oddělení 12 není v databázi.");
  ui::test::Click(d.BuTiskOdd);
  EXPECT_TRUE(data->messages.AllAnswered());
  EXPECT_FALSE(BookPrinter().Printing());
  // Row 1 is division 1: shown.
  list->First();
  int modal = 0;
  CloseNextModal(&modal);
  ui::test::Click(d.ButZobrOdd);
  EXPECT_EQ(modal, 1);
  EXPECT_EQ(AktualniOddeleni, nullptr);
}

TEST_F(VybPTTest, GermanInPhsIniDrawsTablesWithoutTitleAndHeadings) {
  {
    rtl::TIniFile ini(data->fx.Phs("PHS.ini"));
    ini.WriteString("Hosp_Kniha", "Jazyk", "NEMECKY");
  }
  TFVybPT& d = Dialog();
  EXPECT_EQ(d.Jazyk, 1);
  PrintInto("de.pdf");
  ui::test::Click(d.BuTiskOdd);
  const std::string text = TablePdfText(out.File("de.pdf"));
  EXPECT_EQ(text.find("A. Přehledné sestavení"), std::string::npos);
  EXPECT_NE(text.find(DivisionArea(1)), std::string::npos);
  // Czech again: the title is there.
  {
    rtl::TIniFile ini(data->fx.Phs("PHS.ini"));
    ini.WriteString("Hosp_Kniha", "Jazyk", "CESKY");
  }
  TFVybPT& cz = Dialog();
  EXPECT_EQ(cz.Jazyk, 0);
  PrintInto("cz.pdf");
  ui::test::Click(cz.BuTiskOdd);
  EXPECT_NE(TablePdfText(out.File("cz.pdf")).find("A. Přehledné sestavení"), std::string::npos);
}

}  // namespace
