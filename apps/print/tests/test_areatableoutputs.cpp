/*
 * Checks where the area tables go besides the division's printout: the drawing by cadastral area
 * and parcel category, rich text, database tables, the spreadsheet control and the Excel
 * templates. One output call walks the land and fills the targets it is given; the database tables
 * it fills are then copied to the control or exported to workbooks. The results are read back from
 * the recorded drawing, the control's document or the saved files. The workbook tests also share
 * the global Excel variables, which their fixture clears before and after each test.
 */
#include <filesystem>
#include <fstream>
#include <memory>

#include "AreaTableTestSupport.h"
#include "db/Table.h"
#include "folimark/AreaTable.h"
#include "folimark/AreaTableByCadastre.h"
#include "folimark/AreaTableRichText.h"
#include "folimark/AreaTableRows.h"
#include "folimark/AreaTableWorkbooks.h"
#include "statistics/ExcelHelper.h"
#include "folimark/FormDoXLS.h"
#include "office/Workbook.h"
#include "rtl/Files.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/OutputFolders.h"
#include "rtl/TestSupport.h"
#include "print/Bitmap.h"
#include "ui/F1Book.h"
#include "ui/RichText.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"

namespace {

struct AreaTableOutputs : AreaTableTest {
  void SetUp() override {
    AreaTableTest::SetUp();
    ui::test::EnsureApplication();
  }
  // Copies the texts, so a list stays usable after the next output has cleared the canvas.
  std::vector<std::string> TextsInOrder() const {
    std::vector<std::string> out;
    for (const TCanvasCall& c : printer.canvas.Calls())
      if (c.Kind == TCanvasCall::Op::TextOut) out.push_back(c.Text);
    return out;
  }
  // Matches whole texts and starts at `from` itself, so passing the last find again finds the same
  // text. A missing text gives npos, and so does a search that starts from npos.
  static size_t IndexOf(const std::vector<std::string>& texts, const std::string& text, size_t from = 0) {
    for (size_t i = from; i < texts.size(); ++i)
      if (texts[i] == text) return i;
    return std::string::npos;
  }
  // One call fills the drawing and, where given, the rich text and the database table; a null
  // target is left out. The printer's breaks are not cleared here, so a test that counts them does
  // so before calling again.
  void ByCadastre(uint8_t language, TRichEdit* rich = nullptr, db::TDataSet* table = nullptr) {
    printer.canvas.Clear();
    OutputAreaTableByCadastre(lhc->GetOddeleniMN(), &printer.canvas, rich, table, 3300, 2550, true, clYellow,
                              "Arial CE", language, nullptr, &printer);
  }
  // The unit's land in cadastral areas c (ORP 7), b and a (ORP 5), added in that order.
  void ThreeCadastralAreas() {
    // The last two numbers of a group are its ORP and its parcel category. Unstocked and other
    // land take the category last; the area outside carries none. In sum: stand ground 6,
    // unstocked 0.5, other land 0.25 and outside 0.75.
    GroupIn(por, "1", 300, 3.0, 7, 12);
    GroupIn(por, "2", 200, 2.0, 5, 11);
    GroupIn(por, "3", 100, 1.0, 5, 13);
    BareIn(por, 1, "SK", 0.5, 100, 14);
    OtherLandIn(por, 2, "ZC", 0.25, 300, 11);
    OutsideIn(por, 3, 0.75, 200);
  }
  // Keeps empty fields, so a line with 26 tabs gives 27 fields and a column can be checked by its
  // place. An index is one less than the field's number.
  static std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
      const size_t tab = line.find('\t', start);
      // On the last field `tab` is npos, and substr cuts the over-long length at the end of the
      // line.
      out.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) return out;
      start = tab + 1;
    }
  }
};

}  // namespace

TEST_F(AreaTableOutputs, CadastralAreasInOrpOrderWithTotals) {
  ThreeCadastralAreas();
  TFRichEd window;
  std::unique_ptr<db::TTable> poKatast;
  rtl::test::TempDir dir;
  poKatast = CreatePoKatast(rtl::OutputFolder(dir.Path(), "XLS"));
  ByCadastre(0, window.RichEdit1, poKatast.get());
  const std::vector<std::string> texts = TextsInOrder();
  size_t at = 0;
  // The land was added with ORP 7 first, yet ORP 5 with Lhota and Ves must come first, and Lhota
  // before Ves. The total of an ORP follows its areas and the grand total comes last.
  for (const char* piece : {"Plochy dle obcí s rozšířenou půs., katastrů a druhů pozemků", "Lhota", "Ves",
                            " Celkem  za  ORP:", "Horní Dlouhá Lhota u Zelené Hory", " Celkem  za  ORP:", "Celkem:"}) {
    at = IndexOf(texts, piece, at);
    ASSERT_NE(at, std::string::npos) << piece;
  }
  // Lhota: stand ground 1, unstocked 0.5, forest land 1.5, PUPFL 1.5.
  const size_t lhota = IndexOf(texts, "Lhota");
  EXPECT_NE(IndexOf(texts, "1,50", lhota), std::string::npos);
  EXPECT_EQ(printer.breaks.size(), 1u);  // the table ends its page

  // Rich text: the Czech header, one paragraph per cadastral area.
  const ui::rtf::Document doc = window.RichEdit1->RichDocument();
  ASSERT_GE(doc.paragraphs.size(), 6u);
  EXPECT_EQ(doc.paragraphs[0].Text(), " ORP    \tKatastr\tPorostní\tBezlesí\tLesní\tJiné\tCelkem\tOstatní");
  // Three heading paragraphs come before the first area. The numbers are stand ground 1, unstocked
  // 0.5, their sum 1.5, other land 0, the total 1.5 and the area outside 0.
  EXPECT_EQ(Fields(doc.paragraphs[3].Text()),
            (std::vector<std::string>{"Jilemnice", "Lhota", "1,00", "0,50", "1,50", "0,00", "1,50", "0,00"}));
  EXPECT_EQ(doc.paragraphs[3].format.tabs,
            (std::vector<int>{80, 160, 240, 280, 320, 360, 400, 440, 480}));

  // PoKatast.db: the rows and the totals.
  poKatast->First();
  // Both label fields are joined by "|", since the totals spread their wording over the two. The
  // long name, drawn whole on the page, is cut to 20 characters in the table.
  std::vector<std::string> labels;
  for (; !poKatast->Eof(); poKatast->Next())
    labels.push_back(poKatast->FieldByName("Les_URAD").AsString() + "|" + poKatast->FieldByName("KATASTR").AsString());
  EXPECT_EQ(labels, (std::vector<std::string>{"Jilemnice|Lhota", "Jilemnice|Ves", "Celkem |za les.úrad",
                                              "Semily|Horní Dlouhá Lhota u", "Celkem |za les.úrad", "Celkem :|"}));
  poKatast->Last();
  // The last record is the grand total: Lhota 1.5, Ves 2 and the long-named area 3 + 0.25 give
  // 6.75. The 0.75 outside stays in its own field.
  EXPECT_DOUBLE_EQ(poKatast->FieldByName("PUPFL").AsFloat(), 6.75);
  EXPECT_DOUBLE_EQ(poKatast->FieldByName("Ostat").AsFloat(), 0.75);

  // English: English title and headings; the rich-text header stays Czech.
  ByCadastre(2, window.RichEdit1);
  const std::vector<std::string> english = TextsInOrder();
  EXPECT_NE(IndexOf(english, "Lands according to  forest offices, cadastral areas and kinds of lands"),
            std::string::npos);
  EXPECT_NE(IndexOf(english, "Competent state forest authority"), std::string::npos);
  EXPECT_NE(IndexOf(english, "Totally:"), std::string::npos);
  EXPECT_EQ(IndexOf(english, "Katastr"), std::string::npos);
  EXPECT_EQ(window.RichEdit1->RichDocument().paragraphs[0].Text(),
            " ORP    \tKatastr\tPorostní\tBezlesí\tLesní\tJiné\tCelkem\tOstatní");
}

TEST_F(AreaTableOutputs, CadastreTablePicture) {
  ThreeCadastralAreas();
  TBitmap page;
  page.SetSize(1500, 1050);
  page.Canvas().Brush().SetColor(clWhite);
  page.Canvas().FillRect(TRect{0, 0, 1500, 1050});
  // Drawn as for the screen, without a printer, on a page as large as the bitmap.
  OutputAreaTableByCadastre(lhc->GetOddeleniMN(), &page.Canvas(), nullptr, nullptr, 1500, 1050, false, clYellow,
                            "Arial CE", 0, nullptr);
  EXPECT_TRUE(ui::test::CheckImage(page, "area_table_by_cadastre"));
}

TEST_F(AreaTableOutputs, ParcelCategoriesAddUpToTheLandOfTheFirstTable) {
  ThreeCadastralAreas();
  OutputAreaTableByParcelCategory(lhc->GetOddeleniMN(), &printer.canvas, 3300, 2550, true, clYellow, "Arial CE",
                                  nullptr, &printer);
  const std::vector<std::string> texts = TextsInOrder();
  EXPECT_NE(IndexOf(texts, "  Plochy dle pověřených obcí, katastrů a kategorií parcel"), std::string::npos);
  // The numbers of the row are drawn right after its label, so the five texts behind it are the
  // four categories and their total.
  const size_t grand = IndexOf(texts, "Celkem :");
  ASSERT_NE(grand, std::string::npos);
  // Categories 11 (2.0 + 0.25), 12 (3.0), 13 (1.0), 14 (0.5) and their total:
  // stand ground 6 + unstocked 0.5 + other land 0.25; the other area is in none.
  EXPECT_EQ(std::vector<std::string>(texts.begin() + grand + 1, texts.begin() + grand + 6),
            (std::vector<std::string>{"2,25", "3,00", "1,00", "0,50", "6,75"}));
  // A missing ORP total fails too, because npos is greater than any index.
  EXPECT_EQ(IndexOf(texts, "Celkem za o.r.p. :") < grand, true);
}

TEST_F(AreaTableOutputs, StandTableAsRichText) {
  GroupIn(por, "1", 100, 1.5);
  TPorost* second = Stand("b");
  GroupIn(second, "1", 200, 2.0);
  TFRichEd window;
  // A new control holds its own name as text. The output has to replace it, or the paragraph count
  // below would not come out.
  EXPECT_EQ(window.RichEdit1->Lines().Text(), "RichEdit1\r\n");
  TAreaTableArgs a = PrinterArgs();
  a.StandColumn = true;
  a.RichText = window.RichEdit1;
  OutputAreaTableOfOddeleni(a);
  rtl::test::TempDir dir;
  SaveRichEditLines(*window.RichEdit1, rtl::OutputFolder(dir.Path(), "RTF") + "\\Odd12a.rtf");
  // Reads the control's document afresh at each call. Paragraphs without runs are dropped, and the
  // first run decides whether a paragraph counts as bold.
  auto paragraphs = [&] {
    std::vector<std::pair<bool, std::string>> out;
    for (const ui::rtf::Paragraph& p : window.RichEdit1->RichDocument().paragraphs)
      if (!p.runs.empty()) out.emplace_back(p.runs[0].format.bold, p.Text());
    return out;
  };
  auto doc = paragraphs();
  // Three bold headings, then for both stands a line, a bold total and a row of hyphens, and at
  // the end the bold division total: 3 + 2 x 3 + 1 = 10.
  ASSERT_EQ(doc.size(), 10u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(doc[i].first) << i;
  EXPECT_EQ(Fields(doc[2].second).size(), 27u);
  const std::string hyphens(693, '-');
  // The places where the two stands begin; each takes three paragraphs.
  for (size_t first : {3u, 6u}) {
    EXPECT_FALSE(doc[first].first);
    EXPECT_TRUE(doc[first + 1].first);
    EXPECT_EQ(doc[first + 2].second, hyphens);
  }
  EXPECT_TRUE(doc[9].first);
  // A single cadastral area: its area in fields 7 and 25.
  const std::vector<std::string> line = Fields(doc[3].second);
  // 27 fields although most are empty: the columns keep their places in a line with few numbers.
  ASSERT_EQ(line.size(), 27u);
  EXPECT_EQ(line[0], "12");
  EXPECT_EQ(line[5], "100");
  EXPECT_EQ(line[6], "1,50");
  EXPECT_EQ(line[24], "1,50");
  EXPECT_EQ(Fields(doc[9].second)[3], "Celkem za oddělení : ");
  EXPECT_EQ(window.RichEdit1->RichDocument().paragraphs[3].format.tabs.size(), 27u);

  // Unstocked land of kind SK: fields 10 and 25. A second output holds only its own table.
  BareIn(por, 4, "SK", 0.5);
  OutputAreaTableOfOddeleni(a);
  doc = paragraphs();
  // One line more than before. Had the second table been added behind the first, there would be 10
  // + 11 = 21.
  ASSERT_EQ(doc.size(), 11u);
  const std::vector<std::string> bare = Fields(doc[4].second);
  EXPECT_EQ(bare[3], "4");
  EXPECT_EQ(bare[9], "0,50");
  EXPECT_EQ(bare[24], "0,50");

  SaveRichEditLines(*window.RichEdit1, rtl::OutputFolder(dir.Path(), "RTF") + "\\Odd12b.rtf");
  // Each file holds its own table only.
  for (const auto& [file, count] : {std::pair<const char*, size_t>{"RTF/Odd12a.rtf", 10}, {"RTF/Odd12b.rtf", 11}}) {
    // Read into a new control, so nothing from the window that was saved can be counted.
    TRichEdit read;
    read.LoadFromFile(dir.File(file));
    size_t filled = 0;
    for (const ui::rtf::Paragraph& p : read.RichDocument().paragraphs) filled += p.runs.empty() ? 0 : 1;
    EXPECT_EQ(filled, count) << file;
  }
}

TEST_F(AreaTableOutputs, FolderThatCannotBeCreated) {
  rtl::test::TempDir dir;
  // A plain file stands where the folder's parent should be, so the folder RTF cannot be made
  // under it. The temporary stream closes at the end of the statement, which leaves the file on
  // disk.
  std::ofstream(dir.File("soubor")) << "x";
  TFRichEd window;
  const std::string folder = dir.File("soubor") + "\\RTF";
  // The expected message names the folder, not the file that was to be saved in it.
  rtl::test::Responder().Expect(rtl::mrOk, "Není vytvořen adresář " + rtl::ShownPath(folder));
  SaveRichEditLines(*window.RichEdit1, folder + "\\Odd1.rtf");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_FALSE(std::filesystem::exists(dir.File("soubor/RTF/Odd1.rtf")));
}

TEST_F(AreaTableOutputs, PloTabRowsAndTheSpreadsheetLimits) {
  GroupIn(por, "1", 100, 1.5);
  BareIn(por, 7, "OP", 0.5);
  rtl::test::TempDir dir;
  std::unique_ptr<db::TTable> table = CreatePloTab(rtl::OutputFolder(dir.Path(), "XLS"), TPloTabVariant::A, false);
  EXPECT_EQ(table->FieldCount(), 26);
  TAreaTableArgs a = PrinterArgs();
  // With a table set, the output adds one record for each printed line and total besides drawing
  // them.
  a.OutputTable = table.get();
  OutputAreaTableOfOddeleni(a);
  // The cadastre line, the unstocked-land line, the stand total and the division total.
  ASSERT_EQ(table->RecordCount(), 4);
  table->First();
  EXPECT_EQ(table->FieldByName("ODD").AsInteger(), 12);
  EXPECT_EQ(table->FieldByName("por").AsString(), "3b a");
  EXPECT_EQ(table->FieldByName("KU").AsString(), "Lhota");
  EXPECT_DOUBLE_EQ(table->FieldByName("POR_PUD").AsFloat(), 1.5);
  table->Next();
  EXPECT_EQ(table->FieldByName("bzl,jp").AsString(), "7");
  EXPECT_DOUBLE_EQ(table->FieldByName("OP").AsFloat(), 0.5);
  EXPECT_DOUBLE_EQ(table->FieldByName("PUPFL").AsFloat(), 0.5);
  table->Next();
  // The stand total adds the unstocked 0.5 to the stand ground of 1.5.
  EXPECT_DOUBLE_EQ(table->FieldByName("PUPFL").AsFloat(), 2.0);
  EXPECT_DOUBLE_EQ(table->FieldByName("OP").AsFloat(), 0.5);
  table->Next();
  EXPECT_EQ(table->FieldByName("por").AsString(), "celkem");

  TformDoXLS form;
  // The field names go to row 1 and the records follow from row 2, so row 3 is the second record,
  // the unstocked land with number 7.
  CopyTableToF1Book(*table, *form.F1Book1);
  EXPECT_EQ(form.F1Book1->TextRC(1, 1), "ODD");
  EXPECT_EQ(form.F1Book1->TextRC(1, 26), "OST_PUD");
  // Numbers arrive as numbers, not as text.
  EXPECT_TRUE(form.F1Book1->IsNumberRC(2, 1));
  EXPECT_EQ(form.F1Book1->TextRC(2, 3), "");
  EXPECT_EQ(form.F1Book1->TextRC(3, 3), "7");

  // The window as the dialog shows it.
  form.Show();
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(&form, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "formdoxls"));
  form.Close();

  // From the table's file, after the table is closed; a missing file is passed over.
  const std::string file = table->GetTableName();
  table->Close();
  TformDoXLS fromFile;
  // Copies by file name, with the table object itself closed.
  CopyTableFileToF1Book(file, *fromFile.F1Book1);
  EXPECT_EQ(fromFile.F1Book1->TextRC(3, 3), "7");
  CopyTableFileToF1Book(dir.File("XLS/chybi.db"), *fromFile.F1Book1);
  // The text is still the one from the copy before.
  EXPECT_EQ(fromFile.F1Book1->TextRC(3, 3), "7");
  // Opened again because the next copy reads the table itself.
  table->Open();

  // More records than MaxRow - 1: refused, the control unchanged.
  TformDoXLS small;
  // One of the four rows is needed for the field names, which leaves room for three records; the
  // table has four.
  small.F1Book1->SetMaxRow(4);
  rtl::test::Responder().Expect(rtl::mrOk, "Počet řádků zobrazované tabulky nesmí být vyšší než 3");
  CopyTableToF1Book(*table, *small.F1Book1);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // Not even the field names are written when the copy is refused.
  EXPECT_EQ(small.F1Book1->TextRC(1, 1), "");

  // Variant C has 27 fields: refused by the column limit.
  table->Close();
  std::unique_ptr<db::TTable> wide = CreatePloTab(rtl::OutputFolder(dir.Path(), "XLS"), TPloTabVariant::C, false);
  // One field more than variant A, and one more than the control's 26 columns.
  EXPECT_EQ(wide->FieldCount(), 27);
  rtl::test::Responder().Expect(rtl::mrOk, "Počet sloupců zobrazované tabulky nesmí být vyšší než 26");
  CopyTableToF1Book(*wide, *small.F1Book1);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

namespace {

// The template exports on the build's templates, read back by openpyxl.
struct AreaTableWorkbooks : AreaTableOutputs {
  // Holds the tables, the workbooks and the reading script of a single test.
  rtl::test::TempDir dir;

  void SetUp() override {
    AreaTableOutputs::SetUp();
    // The Excel variables are global and outlive a test; clearing them makes the export start
    // without a workbook of an earlier one.
    ExcelApplication.Clear();
    ExcelCurrentWorkbook.Clear();
    SetExcelProgramFolder(SX_BUILD_DATA);
  }
  void TearDown() override {
    // Closing needs the application, so it comes before the variables are cleared, and it is
    // passed over when no test step started Excel.
    if (VarIsAssigned(ExcelApplication)) ExcelCloseAllWorkbooks();
    ExcelApplication.Clear();
    ExcelCurrentWorkbook.Clear();
    SetExcelProgramFolder("");
    // The base comes down last, the reverse of SetUp.
    AreaTableOutputs::TearDown();
  }
  // The defined names of the saved workbook that point at #REF!, read back.
  static std::string RefErrorNames(const std::string& file) {
    // Gives the names with their targets rather than a count, so a failed comparison shows which
    // ones are broken. Deleting rows turns a name that pointed at them into #REF!.
    std::string names;
    const std::unique_ptr<office::Workbook> book = office::Workbook::Load(file);
    for (const office::DefinedName& n : book->Names())
      if (n.refersTo.find("#REF!") != std::string::npos) names += n.name + "=" + n.refersTo + " ";
    return names;
  }
  std::string Oracle(const std::string& file, const std::string& body) {
    // The body is added behind the opening lines and runs at the top level of the script, with the
    // sheet List1 as `ws`; what it prints is the result. Its lines must therefore begin without
    // indentation.
    dir.Write("oracle.py", "import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\nws = wb['List1']\n" + body);
    return rtl::Utf8ToCp1250(rtl::test::RunCapture("/usr/bin/python3 " + dir.File("oracle.py") + " '" + file + "'"));
  }
};

}  // namespace

TEST_F(AreaTableWorkbooks, PlotabSFromTheTableByStands) {
  GroupIn(por, "1", 100, 1.5);
  BareIn(por, 7, "OP", 0.5);
  GroupIn(Stand("b"), "1", 200, 2.0);
  std::unique_ptr<db::TTable> table = CreatePloTab(rtl::OutputFolder(dir.Path(), "XLS"), TPloTabVariant::C, false);
  // The table has to be filled by an output before it is exported; the export reads the records,
  // not the unit.
  TAreaTableArgs a = PrinterArgs();
  a.OutputTable = table.get();
  OutputAreaTableOfOddeleni(a);
  ExportPlotabS(*table, rtl::OutputFolder(dir.Path(), "XLS"));
  const std::string file = dir.File("XLS/plotabS.xlsx");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(dir.File("XLS/zzz.xlsx")));
  // Records from row 8; the three pattern rows deleted afterwards move them to row 5.
  const std::string got = Oracle(file, R"(for r in range(5, 11):
    print(r, ws.cell(r, 1).value, ws.cell(r, 3).value, ws.cell(r, 4).value, ws.cell(r, 6).value, ws.cell(r, 7).value, ws.cell(r, 14).value, ws.cell(r, 25).value, ws.cell(r, 1).font.b)
print([b.id for b in ws.row_breaks.brk])
print(sorted(n for n in wb.defined_names))
)");
  // The six records stand in rows 5 to 10, and the bold ones are the totals. Stand a has 1.5 + 0.5
  // = 2, stand b 2, and the division 3.5 + 0.5 = 4. Areas of zero leave empty cells, read as None.
  // The page break comes at row 10, the division total.
  EXPECT_EQ(got,
            "5 12 3b a None Lhota 1.5 None 1.5 False\n"
            "6 None None 7 Lhota None 0.5 0.5 False\n"
            "7 12 3b a None None 1.5 0.5 2 True\n"
            "8 12 3b b None Ves 2 None 2 False\n"
            "9 12 3b b None None 2 None 2 True\n"
            "10 12 None None None 3.5 0.5 4 True\n"
            "[10]\n"
            "[]\n");
  EXPECT_EQ(RefErrorNames(file), "");
}

TEST_F(AreaTableWorkbooks, PoKatastSAndPlochovka) {
  GroupIn(por, "1", 300, 3.0, 7);
  GroupIn(por, "2", 100, 1.0, 5);
  BareIn(por, 1, "SK", 0.5);
  std::unique_ptr<db::TTable> poKatast = CreatePoKatast(rtl::OutputFolder(dir.Path(), "XLS"));
  // The drawing is a by-product here; the call is made to fill the table for the export.
  ByCadastre(0, nullptr, poKatast.get());
  ExportPoKatastS(*poKatast, rtl::OutputFolder(dir.Path(), "XLS"));
  const std::string got = Oracle(dir.File("XLS/PoKatastS.xlsx"), R"(for r in range(5, 10):
    print(r, ws.cell(r, 3).value, ws.cell(r, 4).value, ws.cell(r, 5).value, ws.cell(r, 1).border.bottom.style, ws.cell(r, 14).border.bottom.style)
)");
  // The areas start at row 5, with ORP 5 before ORP 7 although it was added later. Column 5 holds
  // the stand ground, so the unstocked 0.5 does not show in it.
  EXPECT_EQ(got,
            "5 Jilemnice Lhota 1 thick thick\n"
            "6 Celkem  za les.úrad 1 thick thick\n"
            "7 Semily Horní Dlouhá Lhota u 3 thick thick\n"
            "8 Celkem  za les.úrad 3 thick thick\n"
            "9 Celkem : None 4 thick thick\n");

  std::unique_ptr<db::TTable> summary = CreatePloTab(rtl::OutputFolder(dir.Path(), "XLS"), TPloTabVariant::B, false);
  TAreaTableArgs a = PrinterArgs();
  a.WholeUnit = true;
  a.Divisions = lhc->GetOddeleniMN();
  a.OutputTable = summary.get();
  OutputAreaTableOfOddeleni(a);
  ExportPlochovka(*summary, rtl::OutputFolder(dir.Path(), "XLS"));
  // Stand ground 3 + 1 = 4, unstocked 0.5, together 4.5.
  EXPECT_EQ(Oracle(dir.File("XLS/sumpltabS.xlsx"), "print(ws['B1'].value, ws['B5'].value, ws['F5'].value, ws['I5'].value, ws['X5'].value)\n"),
            "Sumář Celkem za celek: 4 0.5 4.5\n");
  // The rows of "radek" and "konec" are gone and their names with them; "celkem" stays.
  auto book = office::Workbook::Load(dir.File("XLS/sumpltabS.xlsx"));
  EXPECT_EQ(book->FindName("radek"), nullptr);
  EXPECT_EQ(book->FindName("konec"), nullptr);
  ASSERT_NE(book->FindName("celkem"), nullptr);
  EXPECT_EQ(RefErrorNames(dir.File("XLS/sumpltabS.xlsx")), "");
}

TEST_F(AreaTableOutputs, NewPageBeforeACadastralAreaRowWithLessThanThreeRowsLeft) {
  // Forty areas of one ORP make forty rows, too many for a page 600 high.
  for (int ku = 1; ku <= 40; ++ku) GroupIn(por, std::to_string(ku), ku, 1.0, 5);
  printer.canvas.Clear();
  // Called directly, because ByCadastre has a fixed page height of 2550.
  OutputAreaTableByCadastre(lhc->GetOddeleniMN(), &printer.canvas, nullptr, nullptr, 3300, 600, true, clYellow,
                            "Arial CE", 0, nullptr, &printer);
  const auto titles = printer.Texts("Plochy dle obcí s rozšířenou půs., katastrů a druhů pozemků");
  ASSERT_EQ(titles.size(), 2u);
  ASSERT_EQ(printer.breaks.size(), 2u);  // within the rows, and the table's own end
  // The first page ends before the row that would leave less than three rows below it.
  const int r = LayoutToPixelsY(600, 0.5), bottom = 570;
  int lastTop = 0;
  // Calls up to the first break lie on the first page; the greatest top among their texts belongs
  // to its last row.
  for (size_t i = 0; i < printer.breaks[0]; ++i) {
    const TCanvasCall& c = printer.canvas.Calls()[i];
    if (c.Kind == TCanvasCall::Op::TextOut) lastTop = std::max(lastTop, c.R.Top);
  }
  // A text stands 0.1 below the top of its row, so taking that off gives the row's top. The row
  // itself must still fit above the bottom, and the space under it must be less than three rows.
  EXPECT_LE(lastTop - LayoutToPixelsY(600, 0.1) + r, bottom);
  EXPECT_GT(lastTop - LayoutToPixelsY(600, 0.1) + 4 * r, bottom);
}

TEST_F(AreaTableOutputs, UnknownKindAndTheOwnerColumnInTheOutputs) {
  GroupIn(por, "1", 100, 1.0);
  BareIn(por, 2, "xx", 0.5);
  TFRichEd window;
  rtl::test::TempDir dir;
  // Variant C has no MAJIT: with the owner column the owner is simply not written.
  std::unique_ptr<db::TTable> table = CreatePloTab(rtl::OutputFolder(dir.Path(), "XLS"), TPloTabVariant::C, false);
  TAreaTableArgs a = PrinterArgs();
  a.OwnerColumn = true;
  a.RichText = window.RichEdit1;
  a.OutputTable = table.get();
  OutputAreaTableOfOddeleni(a);
  // The cadastre line, the unstocked land, the stand total and the division total: the unknown
  // kind still gets its record.
  EXPECT_EQ(table->RecordCount(), 4);
  // The unknown kind keeps the columns: its area in the DB field (18) and in 25.
  const ui::rtf::Document doc = window.RichEdit1->RichDocument();
  // Paragraphs 0 to 2 are the headings and 3 is the cadastre line, so 4 is the unstocked land.
  const std::vector<std::string> bare = Fields(doc.paragraphs[4].Text());
  ASSERT_EQ(bare.size(), 27u);
  EXPECT_EQ(bare[17], "0,50");
  EXPECT_EQ(bare[24], "0,50");
}
