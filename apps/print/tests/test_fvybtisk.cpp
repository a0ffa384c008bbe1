// The book print dialog: the page edits, the rows of a selection table, the
// page list of "by table with whole-book numbers", the preview and the
// editions' controls.
#include <filesystem>
#include <map>

#include "BookTestSupport.h"
#include "SheetTestSupport.h"
#include <fstream>

#include "db/MemTable.h"
#include "office/Workbook.h"
#include "statistics/ExcelHelper.h"
#include "db/Query.h"
#include "db/Table.h"
#include "folimark/EditionBooks.h"
#include "folimark/FCanvOR.h"
#include "folimark/FVybTisk.h"
#include "rtl/Files.h"
#include "rtl/OutputFolders.h"
#include "rtl/Process.h"
#include "rtl/TestSupport.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

namespace {

// Divisions made anew on every read, as the data module reads them: for
// each division its compartments, each with its stands; every stand has
// `groups` stand groups of `species` species.
struct TDivisionsDouble : TBookDivisionSource {
  std::map<int, std::map<std::string, std::vector<std::string>>> plan;
  int groups = 1, species = 2;
  std::vector<int> order;
  size_t at = 0;
  int reads = 0;
  std::function<void()> onRead;

  TOddeleni* Make(int odd) {
    auto* division = new TOddeleni;
    division->ODD = odd;
    for (auto& [dil, stands] : plan[odd]) {
      auto* compartment = Add<TDilec>(division->GetDilecMN(), dil);
      compartment->DIL = dil;
      for (const std::string& por : stands) {
        auto* stand = Add<TPorost>(compartment->GetPorostMN(), por);
        stand->POR = por;
        for (int g = 1; g <= groups; ++g) {
          auto* group = Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), std::to_string(g));
          auto* storey = Add<TEtaz>(group->GetEtazMN(), "1");
          for (int i = 0; i < species; ++i) Add<TDrevina>(storey->GetDrevinaMN(), "SM" + std::to_string(i));
        }
      }
    }
    ++reads;
    if (onRead) onRead();
    return division;
  }
  TOddeleni* FindDivision(const std::string& odd) override {
    int n = std::atoi(odd.c_str());
    return plan.count(n) ? Make(n) : nullptr;
  }
  void First() override {
    order.clear();
    for (auto& [n, d] : plan) order.push_back(n);
    at = 0;
  }
  bool Eof() override { return at >= order.size(); }
  TOddeleni* ReadNext() override { return Make(order[at++]); }
};

// The unit's own code sets come from the program folder; the tests use the
// code-list double of the plan tree instead.
struct TVybTiskUnit : TLesniCelek {
  TOwnerEntity* GetciselNerionOwnEnt() override { return nullptr; }
};

struct VybTiskTest : BookStandTest {
  rtl::test::TempDir dir;
  std::unique_ptr<TLesniCelek> unit;
  std::unique_ptr<TFVybTisk> form;
  TDivisionsDouble* divisions = nullptr;
  db::TMemTable table;

  void SetUp() override {
    BookStandTest::SetUp();
    ui::test::EnsureApplication();
    RegisterForestUnitClasses();
    unit = std::make_unique<TVybTiskUnit>();
    form = std::make_unique<TFVybTisk>();
    form->ForestUnit = unit.get();
    form->PrintSurface = &printer;
    form->OptionsFileName = dir.File("PHS.ini");
    auto source = std::make_unique<TDivisionsDouble>();
    divisions = source.get();
    form->DivisionSource = std::move(source);
  }
  void TearDown() override {
    form.reset();
    unit.reset();
    EditionStandWriters() = {};
    BookStandTest::TearDown();
  }

  // A selection table of the named columns and rows.
  void Table(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows) {
    FillTextTable(table, columns, rows);
    form->SetSelection(&table);
  }
  int PrintRow() {
    int32_t result = -1, linePos = 0;
    form->PrintSelectionRow(table, result, linePos, StandOutputMode::Printer);
    return result;
  }
  std::vector<int> Pages() const {
    std::vector<int> out;
    for (TElement* e : form->PageList->Prvky()) out.push_back(static_cast<TNasobny_LongInt*>(e)->CISLO_LongInt);
    return out;
  }
};

TEST_F(VybTiskTest, PageEditsTakeNumbersEmptyTextsAndRejectTheRest) {
  struct Case {
    TEdit* TFVybTisk::*edit;
    int32_t TFVybTisk::*value;
    std::string text;
    int32_t expect;
    std::string resetTo;  // empty: no message
  };
  const Case cases[] = {
      {&TFVybTisk::Edit1, &TFVybTisk::StartPage, "", 1, ""},
      {&TFVybTisk::Edit1, &TFVybTisk::StartPage, "  ", 1, ""},
      {&TFVybTisk::Edit1, &TFVybTisk::StartPage, "17", 17, ""},
      {&TFVybTisk::Edit1, &TFVybTisk::StartPage, "abc", 1, "1"},
      {&TFVybTisk::Edit2, &TFVybTisk::OnlyPage, " ", 0, ""},
      {&TFVybTisk::Edit2, &TFVybTisk::OnlyPage, "4", 4, ""},
      {&TFVybTisk::EdTiskOdStr, &TFVybTisk::FromPage, "1a", 0, "0"},
      {&TFVybTisk::EdTiskDoStr, &TFVybTisk::ToPage, "12", 12, ""},
  };
  for (const Case& c : cases) {
    form.get()->*c.value = 99;
    if (!c.resetTo.empty())
      rtl::test::Responder().Expect(rtl::mrOk, "Stranu lze zadavat pouze arabskými číslicemi.");
    (form.get()->*c.edit)->SetText(c.text);
    EXPECT_EQ(form.get()->*c.value, c.expect) << c.text;
    if (!c.resetTo.empty()) {
      EXPECT_EQ((form.get()->*c.edit)->Text(), c.resetTo);
    }
    EXPECT_TRUE(rtl::test::Responder().AllAnswered()) << c.text;
  }
  form->ComboBox1->SetItemIndex(3);
  form->ComboBox1->Change();
  EXPECT_EQ(form->PageSide, 3);
}

TEST_F(VybTiskTest, RowsPrintDivisionsCompartmentsAndStandsAndReportWhatIsMissing) {
  divisions->plan[7] = {{"1", {"a", "b"}}, {"2", {"a"}}};
  divisions->plan[8] = {{"1", {"a"}}};
  // ODD only: the whole division, three stands on three pages.
  Table({"ODD"}, {{"7"}});
  form->Edit1->SetText("5");
  EXPECT_EQ(PrintRow(), 0);
  EXPECT_EQ(form->StartPage, 8);
  EXPECT_EQ(form->Edit1->Text(), "8");
  EXPECT_EQ(form->EditInfo->Text(), "cau 3");
  EXPECT_EQ(printer.breaks.size(), 3u);

  // ODD and DIL: the compartment; a missing one is reported and the next row prints.
  Table({"ODD", "DIL"}, {{"7", "X"}, {"7", "1"}});
  rtl::test::Responder().Expect(rtl::mrOk, "Dílec 7X není v databázi.");
  form->Edit3->SetText("0");
  form->ProcessRows(0, StandOutputMode::Printer);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(form->StartPage, 10);

  // Stand rows; missing division and stand, told in one message after the
  // rows; a table without ODD ends the command.
  Table({"ODD", "DIL", "POR"}, {{"9", "1", "a"}, {"8", "1", "c"}, {"8", "1", "a"}});
  rtl::test::Responder().Expect(rtl::mrOk, "Oddělení 9 není v databázi.\nPorost  81c není v databázi.");
  EXPECT_TRUE(form->ProcessRows(0, StandOutputMode::Printer));
  EXPECT_EQ(form->StartPage, 11);
  Table({"DIL"}, {{"1"}});
  rtl::test::Responder().Expect(rtl::mrOk, "Z tabulky nelze tisknout, chybí sloupec ODD ");
  EXPECT_EQ(PrintRow(), 1);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(VybTiskTest, RowCountsFromTheCurrentRow) {
  divisions->plan[1] = {{"1", {"a"}}};
  divisions->plan[2] = {{"1", {"a"}}};
  divisions->plan[3] = {{"1", {"a"}}};
  for (int count : {0, 2}) {
    Table({"ODD"}, {{"1"}, {"2"}, {"3"}});
    table.Next();  // the current row is the second
    divisions->reads = 0;
    EXPECT_TRUE(form->ProcessRows(count, StandOutputMode::Printer));
    EXPECT_EQ(divisions->reads, 2) << count;
  }
  Table({"ODD"}, {{"1"}, {"2"}, {"3"}});
  divisions->reads = 0;
  form->ProcessRows(2, StandOutputMode::Printer);
  EXPECT_EQ(divisions->reads, 2);
}

TEST_F(VybTiskTest, AllDivisionsWalkToTheEndPastDivisionsWithoutStands) {
  divisions->plan[1] = {{"1", {"a"}}};
  divisions->plan[2] = {};  // no stands: no page
  divisions->plan[3] = {{"1", {"a", "b"}}};
  form->StartPage = 1;
  form->PrintAllDivisions();
  EXPECT_EQ(divisions->reads, 3);
  EXPECT_EQ(printer.breaks.size(), 3u);
  EXPECT_EQ(form->StartPage, 1);  // the walk keeps its own counter
  // With a last page the walk stops once the counter has passed it.
  divisions->plan[4] = {{"1", {"a"}}};
  divisions->reads = 0;
  form->ToPage = 1;
  form->PrintAllDivisions();
  EXPECT_EQ(divisions->reads, 1);
}

TEST_F(VybTiskTest, StandsOfTheTableAreRecordedAsWholeSheets) {
  struct Case {
    int32_t start, pages;
    std::vector<int> expect;
  };
  const Case cases[] = {{6, 2, {5, 6, 7, 8}}, {5, 1, {5, 6}}, {4, 1, {3, 4}}};
  for (const Case& c : cases) {
    Table({"ODD", "DIL"}, {{"12", "3b"}});
    delete form->PageList;
    form->PageList = new TSeznamStranek;
    form->PageList->JenVytvoritSeznam = true;
    EditionStandWriters().WriteStand = [&](StandOutputMode, TPorost*, int32_t& page, TFVybTisk& dialog) {
      EXPECT_EQ(&dialog, form.get());
      page += c.pages;
    };
    int32_t page = c.start, linePos = 0;
    form->DispatchStandOutput(por, page, linePos, StandOutputMode::ExcelVendovy);
    EXPECT_EQ(Pages(), c.expect) << c.start;
  }
  // A stand the table does not name is not recorded.
  Table({"ODD", "DIL"}, {{"12", "1"}});
  delete form->PageList;
  form->PageList = new TSeznamStranek;
  form->PageList->JenVytvoritSeznam = true;
  int32_t page = 3, linePos = 0;
  form->DispatchStandOutput(por, page, linePos, StandOutputMode::ExcelVendovy);
  EXPECT_TRUE(Pages().empty());
}

// Two passes: the pages of the table's stands with their whole-book numbers.
TEST_F(VybTiskTest, ByTableWithWholeBookNumbersListsThenPrintsOnlyThosePages) {
  divisions->plan[1] = {{"7", {"a", "b"}}};
  divisions->plan[2] = {{"8", {"a"}}};
  Table({"ODD", "DIL", "POR"}, {{"2", "8", "a"}});
  form->Edit1->SetText("1");
  divisions->reads = 0;
  form->ButDleTabCislov->OnClick(form->ButDleTabCislov);
  EXPECT_EQ(divisions->reads, 4);  // both passes read every division
  ASSERT_NE(form->PageList, nullptr);
  EXPECT_EQ(Pages(), (std::vector<int>{3, 4}));
  EXPECT_FALSE(form->PageList->JenVytvoritSeznam);
  EXPECT_EQ(form->StartPage, 1);
  // The second pass draws page 3 alone (the stand of the table), with its
  // number, and ends it.
  EXPECT_EQ(form->PageList->NaposledTistenaStrana, 3);
  EXPECT_EQ(printer.breaks.size(), 1u);
  EXPECT_FALSE(printer.Texts("3").empty());
  EXPECT_FALSE(printer.Texts("8").empty());
  EXPECT_TRUE(printer.Texts("7").empty());  // the stands of division 1
  EXPECT_TRUE(printer.Texts("1").empty());
  // The next command drops the list.
  form->ButVse->OnClick(form->ButVse);
  EXPECT_EQ(form->PageList, nullptr);
}

TEST_F(VybTiskTest, SelectionTableMatchesByItsColumns) {
  struct Case {
    std::vector<std::string> columns;
    std::vector<std::string> row;
    bool expect;
  };
  const Case cases[] = {
      {{"DIL"}, {"3b"}, false},
      {{"ODD"}, {"12"}, true},
      {{"ODD"}, {"13"}, false},
      {{"ODD", "DIL"}, {"12", "3b"}, true},
      {{"ODD", "DIL"}, {"12", "3c"}, false},
      {{"ODD", "DIL", "Por"}, {"12", "3b", "a"}, true},
      {{"ODD", "DIL", "Por"}, {"12", "3b", "b"}, false},
  };
  for (const Case& c : cases) {
    Table(c.columns, {c.row});
    EXPECT_EQ(IsStandInSelectionTable(12, "3b", "a", &table), c.expect) << c.columns.size() << c.row[0];
  }
}

// Any file name works as the chosen table: no statement is built from it.
TEST_F(VybTiskTest, AChosenTableWithBlanksAndAnApostropheInItsName) {
  std::string path = dir.File("it's my table.db");
  {
    db::TTable create;
    create.SetTableName(path);
    create.TableType = db::ttParadox;
    create.FieldDefs.Add("ODD", db::ftString, 5);
    create.CreateTable();
    create.Open();
    create.Append();
    create.FieldByName("ODD").SetAsString("7");
    create.Post();
    create.Close();
  }
  form->SelectTableFile(path);
  ASSERT_NE(form->Selection(), nullptr);
  EXPECT_NE(form->Selection(), &form->Query1());
  EXPECT_TRUE(form->Selection()->Active());
  EXPECT_EQ(form->Selection()->FieldByName("ODD").AsString(), "7");
  EXPECT_EQ(form->DBGrid1->DataSource()->DataSet(), form->Selection());
}

TEST_F(VybTiskTest, PreviewShowsTheFirstGroupOnTheCurrentPage) {
  divisions->plan[12] = {{"1", {"a"}}};
  divisions->groups = 3;
  Table({"ODD", "DIL", "POR"}, {{"12", "1", "a"}});
  form->StartPage = 42;
  TRecordingCanvas page{3000, 2000, 96};
  form->PreviewCanvas = &page;
  TPorost* shown = nullptr;
  ui::test::WhenModal([&](TForm* f) {
    auto* preview = dynamic_cast<TFCanvOR*>(f);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->WindowState(), TWindowState::wsMaximized);
    f->Close();
  });
  int32_t result = -1;
  form->OutputSelectionRowStand(table, result, 0);
  EXPECT_EQ(result, 0);
  TOddeleni* loaded = unit->GetLHC()->GetOddeleniMN()->At(0);
  ASSERT_NE(loaded, nullptr);
  shown = loaded->GetDilecMN()->At(0)->GetPorostMN()->At(0);
  EXPECT_EQ(shown->GetPorostniSkupinaMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(form->StartPage, 42);
  // The stand follows on the current page (10 pixels below its top), whose
  // number is the one before the next page's; no other number is drawn.
  auto drawn = [&](const std::string& text) {
    int n = 0;
    for (const TCanvasCall& c : page.Calls()) n += c.Kind == TCanvasCall::Op::TextOut && c.Text == text;
    return n;
  };
  EXPECT_EQ(drawn("41"), 1);
  EXPECT_EQ(drawn("42"), 0);
  EXPECT_EQ(drawn("40"), 0);
  // Missing columns are named.
  Table({"ODD", "DIL"}, {{"12", "1"}});
  rtl::test::Responder().Expect(rtl::mrOk, "V tabulce \"Výběr\" chybí políčko \"POR\"");
  form->OutputSelectionRowStand(table, result, 0);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(VybTiskTest, OptionsAndTheParkEditionsControls) {
  dir.Write("PHS.ini", "[Hosp_Kniha]\nOboustranne=ANO\nTisk_Majitele=TRUE\n");
  form->ReadBookOptions();
  EXPECT_EQ(form->PageSide, 3);
  EXPECT_EQ(form->ComboBox1->ItemIndex(), 3);
  EXPECT_TRUE(form->Check("Ch_BilePodFontem")->Checked());
  EXPECT_TRUE(form->Check("ChMajitel")->Checked());
  EXPECT_FALSE(form->Check("ChNasobnost")->Checked());
  form->Check("Ch0VImisich")->SetChecked(true);
  form->FormClose();
  EXPECT_TRUE(ReadBookOptions(dir.File("PHS.ini")).Tisk_0_v_Imisich);

  form->ShowEditionControls();
  EXPECT_FALSE(form->ButXLSTLV->Visible());
  EXPECT_FALSE(form->RBLheTlv->Visible());
  EXPECT_FALSE(form->LabTlv->Visible());
  EXPECT_EQ(form->ComboBox1->Items().Count(), 5);
  unit->GetLHC()->VerzeProDera1 = true;
  form->ShowEditionControls();
  form->ShowEditionControls();
  EXPECT_TRUE(form->ButXLSTLV->Visible());
  EXPECT_TRUE(form->LabTlv->Visible());
  ASSERT_EQ(form->ComboBox1->Items().Count(), 7);
  EXPECT_EQ(form->ComboBox1->Items().Strings(5), "vnitřní 1,4,5,8");
  EXPECT_EQ(form->ComboBox1->Items().Strings(6), "vnější  2,3,6,7");
}

// The Excel commands over a program folder holding the book templates.
struct VybTiskExcelTest : VybTiskTest {
  std::string program = dir.Path() + "program/";
  std::string data = dir.Path() + "data";

  void SetUp() override {
    VybTiskTest::SetUp();
    ExcelApplication.Clear();
    ExcelCurrentWorkbook.Clear();
    SetExcelProgramFolder(program);
    rtl::ForceDirectories(program + "sablonyKnih");
    rtl::ForceDirectories(data);
    office::Workbook book;
    book.SaveAs(program + "sablonyKnih/vzorPok1.xltx");
    form->OutputFolder = data;
  }
  void TearDown() override {
    if (VarIsAssigned(ExcelApplication)) ExcelCloseAllWorkbooks();
    ExcelApplication.Clear();
    ExcelCurrentWorkbook.Clear();
    SetExcelProgramFolder("");
    VybTiskTest::TearDown();
  }
};

TEST_F(VybTiskExcelTest, DolbenyAndMarsiceNeedTheParkRecords) {
  rtl::test::Responder().Expect(rtl::mrOk, "Dolbeny bez evidence neumím.");
  form->ButXLSDolbeny->OnClick(form->ButXLSDolbeny);
  rtl::test::Responder().Expect(rtl::mrOk, "Marsice bez evidence neumím.");
  form->ButXLSMarsice->OnClick(form->ButXLSMarsice);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_FALSE(VarIsAssigned(ExcelApplication));  // no template was opened
  EXPECT_TRUE(form->ButVse->Enabled());
}

// "Od řádku do XLS" writes every stand of the rows into the basic book, with
// the page height of its edit: at 50 points each stand's second group goes
// on a page of its own.
TEST_F(VybTiskExcelTest, RowsIntoTheWorkingFileOfTheXlsFolder) {
  std::filesystem::copy_file(std::string(SX_BUILD_DATA) + "sablonyKnih/vzorPok1.xltx",
                             program + "sablonyKnih/vzorPok1.xltx", std::filesystem::copy_options::overwrite_existing);
  divisions->plan[1] = {{"1", {"a", "b"}}};
  divisions->plan[2] = {{"1", {"a"}}};
  divisions->groups = 2;
  divisions->onRead = [] { EXPECT_FALSE(ExcelApplication.Application().Visible); };
  for (auto [height, pages] : {std::pair{"400.5", 3}, std::pair{"50", 6}}) {
    SCOPED_TRACE(height);
    Table({"ODD"}, {{"1"}, {"2"}});
    form->Edit1->SetText("1");
    form->EdVyskaStrankyVmm->SetText(height);
    form->Edit3->SetText("0");
    form->Button8->OnClick(form->Button8);
    EXPECT_EQ(form->StartPage, 1 + pages);
    // Three stands of two groups, each group 9 rows, each header 5 rows;
    // the template rows 1 to 28 are gone.
    EXPECT_EQ(ExcelBookRow, 3 * 5 * (pages / 3) + 3 * 2 * 9);
    EXPECT_TRUE(rtl::FileExists(data + "/XLS/zzz.xlsx"));
    EXPECT_TRUE(ExcelApplication.Application().Visible);  // shown once the book is written
  }
}

// An Excel command that refuses its selection, or a row count that is no
// number, ends before the template is opened: the workbook the last command
// wrote stays as it was.
TEST_F(VybTiskExcelTest, ACommandThatRefusesItsSelectionWritesNoWorkbook) {
  divisions->plan[1] = {{"1", {"a"}}};
  Table({"ODD"}, {{"1"}});
  form->Edit3->SetText("0");
  form->Button8->OnClick(form->Button8);
  const std::string workbook = data + "/XLS/zzz.xlsx";
  std::string written;
  ASSERT_TRUE(rtl::ReadFileBytes(workbook, written));
  const int reads = divisions->reads;
  struct Case {
    const char* what;
    std::vector<std::string> columns;
    TButton* button;
    const char* count;
    bool atEnd;        // the grid past its last row
    const char* told;  // nullptr: the conversion error is raised
  };
  const Case cases[] = {
      {"rows to the end", {"ODD"}, form->ButXLSVendovy, "0", true, "Výběr je vytištěn do konce."},
      {"no ODD", {"DIL"}, form->Button8, "0", false, "Z tabulky nelze tisknout, chybí sloupec ODD "},
      {"the stand of the row without POR", {"ODD", "DIL"}, form->Button5, "0", false, "chybí políčko \"POR\""},
      {"a count that is no number", {"ODD"}, form->ButXLSTLV2, "x", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table(c.columns, {std::vector<std::string>(c.columns.size(), "1")});
    if (c.atEnd) {
      form->Selection()->Last();
      form->Selection()->Next();
    }
    form->Edit3->SetText(c.count);
    ExcelCloseAllWorkbooks();
    if (c.told) {
      rtl::test::Responder().Expect(rtl::mrOk, c.told);
      c.button->OnClick(c.button);
      EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    } else {
      EXPECT_THROW(c.button->OnClick(c.button), Exception);
    }
    EXPECT_EQ(ExcelApplication.Application().WorkbookCount(), 0);  // no template was opened
    std::string now;
    EXPECT_TRUE(rtl::ReadFileBytes(workbook, now));
    EXPECT_TRUE(now == written);
    EXPECT_EQ(divisions->reads, reads);
    EXPECT_TRUE(c.button->Enabled());
  }
}

// The written book is handed to the program for workbooks; when none takes
// it, the user is told so with the file.
TEST_F(VybTiskExcelTest, TheWrittenBookIsHandedOnOrTheMissingProgramTold) {
  std::filesystem::copy_file(std::string(SX_BUILD_DATA) + "sablonyKnih/vzorPok1.xltx",
                             program + "sablonyKnih/vzorPok1.xltx", std::filesystem::copy_options::overwrite_existing);
  divisions->plan[1] = {{"1", {"a"}}};
  const auto run = [&] {
    Table({"ODD"}, {{"1"}});
    form->Edit1->SetText("1");
    form->Edit3->SetText("0");
    form->Button8->OnClick(form->Button8);
  };
  rtl::RecordedDocuments().clear();
  run();
  ASSERT_EQ(rtl::RecordedDocuments().size(), 1u);
  EXPECT_TRUE(rtl::RecordedDocuments()[0].ends_with("zzz.xlsx")) << rtl::RecordedDocuments()[0];

  rtl::SetDocumentOpener([](const std::string&) { return false; });
  rtl::test::Responder().Expect(rtl::mrOk, "chybí excel\n" + rtl::ShownPath(data) + "/XLS/zzz.xlsx");
  run();
  rtl::SetDocumentOpener({});
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(VybTiskExcelTest, AWorkingFileThatCannotBeSavedEndsTheCommand) {
  // "XLS" is a file here: the folder is refused before anything is read.
  std::ofstream(data + "/XLS") << "x";
  Table({"ODD"}, {{"1"}});
  divisions->plan[1] = {{"1", {"a"}}};
  rtl::test::Responder().Expect(rtl::mrOk, rtl::OutputFolderRefusedText(data + "\\XLS"));
  form->Button8->OnClick(form->Button8);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(divisions->reads, 0);
  EXPECT_TRUE(form->Button8->Enabled());
}

// Each edition command fills its own template from the rows and saves the
// book into the working file; the division stands in its layout's header
// once the template rows are gone.
TEST_F(VybTiskExcelTest, EditionCommandsSaveTheirBooks) {
  EditionStandWriters() = EditionBookWriters();
  for (const char* name : {"HK_NVT", "HK_NVTo", "HK_NVT2008E", "HK_NVT2008B", "HK_Vendovy", "HK_Dolbeny", "HK_Marsice"})
    std::filesystem::copy_file(std::string(SX_BUILD_DATA) + "sablonyKnih/" + name + ".xltx",
                               program + "sablonyKnih/" + name + ".xltx");
  divisions->plan[7] = {{"1", {"a"}}};
  divisions->groups = 2;
  struct Case {
    TButton* button;
    bool records;
    int row, col;  // of the division number
  };
  const Case cases[] = {
      {form->ButXLSTLV, true, 3, 2},     {form->ButXLSTLV, false, 3, 2},    {form->ButXLSTLV2, true, 2, 3},
      {form->ButXLSTLV2, false, 2, 3},   {form->ButXLSVendovy, false, 2, 1}, {form->ButXLSDolbeny, true, 3, 2},
      {form->ButXLSMarsice, true, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->Name() + (c.records ? " with records" : ""));
    std::filesystem::remove(data + "/XLS/zzz.xlsx");
    Table({"ODD"}, {{"7"}});
    form->Edit1->SetText("1");
    form->Edit3->SetText("0");
    form->RBLheTlv->SetChecked(c.records);
    form->ComboBox1->SetItemIndex(0);
    c.button->OnClick(c.button);
    EXPECT_TRUE(rtl::FileExists(data + "/XLS/zzz.xlsx"));
    EXPECT_EQ(Shown(c.row, c.col), "7");
    EXPECT_TRUE(form->ButVse->Enabled());
  }
}

TEST_F(VybTiskTest, ACommandRunsAloneAndEnablesTheButtonsHoweverItEnds) {
  divisions->plan[1] = {{"1", {"a"}}};
  bool checked = false;
  divisions->onRead = [&] {
    if (checked) return;
    checked = true;
    EXPECT_TRUE(form->CommandRunning());
    EXPECT_FALSE(form->ButVse->Enabled());
    EXPECT_FALSE(form->Button3->Enabled());
    bool canClose = true;
    form->OnCloseQuery(form.get(), canClose);
    EXPECT_FALSE(canClose);
    int reads = divisions->reads;
    form->ButVse->OnClick(form->ButVse);  // a second command does not start
    EXPECT_EQ(divisions->reads, reads);
  };
  form->ButVse->OnClick(form->ButVse);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(form->ButVse->Enabled());
  EXPECT_FALSE(form->CommandRunning());

  // A row that ends the command, and an error: the buttons come back.
  Table({"DIL"}, {{"1"}});
  rtl::test::Responder().Expect(rtl::mrOk, "Z tabulky nelze tisknout, chybí sloupec ODD ");
  form->Button3->OnClick(form->Button3);
  EXPECT_TRUE(form->Button3->Enabled());
  form->Edit3->SetText("x");
  EXPECT_THROW(form->Button3->OnClick(form->Button3), Exception);
  EXPECT_TRUE(form->Button3->Enabled());
  EXPECT_FALSE(form->CommandRunning());
  bool canClose = true;
  form->OnCloseQuery(form.get(), canClose);
  EXPECT_TRUE(canClose);
}

// A command from the current row after another read the selection to its
// end says so and prints nothing; with a row chosen again it prints.
TEST_F(VybTiskTest, PrintingFromTheRowAfterTheSelectionsEndSaysWhy) {
  divisions->plan[1] = {{"1", {"a"}}};
  divisions->plan[2] = {{"1", {"a"}}};
  Table({"ODD"}, {{"1"}, {"2"}});
  form->Edit3->SetText("0");
  form->Button3->OnClick(form->Button3);
  const int reads = divisions->reads;
  EXPECT_GT(reads, 0);
  rtl::test::Responder().Expect(rtl::mrOk, "Výběr je vytištěn do konce.");
  form->Button7->OnClick(form->Button7);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(divisions->reads, reads);
  form->Selection()->First();
  form->Button7->OnClick(form->Button7);
  EXPECT_GT(divisions->reads, reads);
}

// On the program's printer: "Od řádku, více porostů na stránce" after the
// selection's end asks for no file and leaves no job open for the next
// print; "Prázdná stránka" puts its page into the job, which writes it.
TEST_F(VybTiskTest, APrintOfNothingLeavesNoJobAndABlankPageIsWritten) {
  divisions->plan[1] = {{"1", {"a"}}};
  Table({"ODD"}, {{"1"}});
  form->PrintSurface = nullptr;
  form->EndJobAfterCommand = true;
  rtl::test::TempDir out;
  struct Clear {
    ~Clear() {
      if (BookPrinter().Printing()) BookPrinter().Abort();
      BookPrinter().FileName.clear();
      Printer().FileName.clear();
    }
  } clear;
  rtl::test::Responder().Expect(rtl::mrOk, "Nastavení tisku", PdfFileAnswer(out.File("kniha.pdf")));
  rtl::test::Responder().Expect(rtl::mrOk, PrintedText(out.File("kniha.pdf")));
  form->Button3->OnClick(form->Button3);
  EXPECT_FALSE(BookPrinter().Printing());
  ASSERT_TRUE(rtl::FileExists(out.File("kniha.pdf")));

  rtl::test::Responder().Expect(rtl::mrOk, "Výběr je vytištěn do konce.");
  form->Button7->OnClick(form->Button7);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_FALSE(BookPrinter().Printing());

  rtl::test::Responder().Expect(rtl::mrOk, "Nastavení tisku", PdfFileAnswer(out.File("prazdna.pdf")));
  form->ButPrazdStr->OnClick(form->ButPrazdStr);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  ASSERT_TRUE(BookPrinter().Printing());
  rtl::test::Responder().Expect(rtl::mrOk, PrintedText(out.File("prazdna.pdf")));
  BookPrinter().EndDoc();  // as the main window does when the dialog closes
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  ASSERT_TRUE(rtl::FileExists(out.File("prazdna.pdf")));
  EXPECT_EQ(PdfPageCount(out.File("prazdna.pdf")), 1);
}

TEST_F(VybTiskTest, LooksAsDesigned) {
  unit->GetLHC()->VerzeProDera1 = false;
  form->ButXLSTLV->SetVisible(false);
  form->RBLheTlv->SetVisible(false);
  form->LabTlv->SetVisible(false);
  form->OnShow = nullptr;  // the stand list needs the data folder
  form->Show();
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(form.get(), picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "fvybtisk"));
  form->CloseWithoutHandlers();
}

TEST(VybTiskFile, CharacterTestFileHoldsTheCodes20To255) {
  rtl::test::TempDir home;
  std::string old = rtl::HomeFolder();
  rtl::SetHomeFolder(home.Path());
  EXPECT_THROW(WriteCharacterTestFile(), Exception);  // no folder Silvarex98
  rtl::ForceDirectories(home.Path() + "Silvarex98");
  WriteCharacterTestFile();
  std::string bytes = home.Read("Silvarex98/POK.txt");
  rtl::SetHomeFolder(old);
  ASSERT_EQ(bytes.size(), 236u);
  EXPECT_EQ(static_cast<unsigned char>(bytes.front()), 20);
  EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 255);
}

}  // namespace
