// The summary workbooks: the run over the entries (flags, connection test,
// header reload, saves and their failures, a failure while filling, two runs
// in a row) and the template-row layouts, each workbook read back from its
// file by openpyxl.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "codelists/ManagementSets.h"
#include "forest/PlanHierarchy.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "statistics/ExcelHelper.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/KubikyTezbyDleDrevinMN.h"
#include "statistics/OddeleniPoOrgUrovnichMN.h"
#include "statistics/PlochyAPocetJPRLMN.h"
#include "statistics/PorostyPoKategoriichMN.h"
#include "statistics/PrirustyPoHS_ZvlSt_KtgMN.h"
#include "statistics/ProbirkyVEtazichMN.h"
#include "statistics/SeznEtazi.h"
#include "statistics/TezbyMN.h"
#include "statistics/PlochyCilHSpMN.h"
#include "statistics/PlochyDR_LoupaniMN.h"
#include "statistics/PlochyLesnichTypuMN.h"
#include "statistics/PlochyOchrPrirMN.h"
#include "statistics/PlochyORPMN.h"
#include "statistics/PlochyVEK_STMN.h"
#include "statistics/PlochyVychZasahMN.h"
#include "statistics/PlochyZAl_DRUHMN.h"
#include "statistics/StatisticsServices.h"
#include "statistics/SummaryWorkbooks.h"
#include "statistics/TaskWorkbooks.h"
#include "statistics/TemplateRowWorkbooks.h"
#include "statistics/UkolyMN.h"
#include "statistics/VybLHPPazdurMN.h"
#include "ReportOracle.h"
#include "StatisticsFixture.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

using namespace stats::test;

namespace {

// One cell as openpyxl reads it: its type ('n' number, 's' text, '-'
// empty), value, number format and bottom border.
struct TOracleCell {
  // A cell that the reader script didn't report is returned as a default TOracleCell, so '-' here
  // makes an unlisted address and a bordered cell without a value look alike to Empty().
  char Type = '-';
  std::string Value, Format, Bottom;
  // std::stod throws on empty text, so a numeric expectation on an empty cell ends the test with
  // an exception instead of passing as 0. It also parses text: "1." gives 1. Where number or text
  // matters, Type has to be compared too.
  double Number() const { return std::stod(Value); }
};

// One worksheet as the reader script printed it. Cells holds just the cells with a value or a
// bottom border, keyed by address such as "B5", and a cell's absence is an answer in itself.
// MaxRow is openpyxl's own figure and can lie below the last cell with a value.
struct TOracleSheet {
  std::map<std::string, TOracleCell> Cells;
  std::vector<std::string> Merges;
  std::vector<int> Breaks;  // a page break after each of these rows
  int MaxRow = 0;
  // Looks up without inserting, so it works on the const sheets that the tests hold, and asking
  // for an empty cell does not add one to Cells. The result is a copy.
  TOracleCell At(const std::string& address) const {
    auto it = Cells.find(address);
    return it == Cells.end() ? TOracleCell{} : it->second;
  }
  std::string Text(const std::string& address) const { return At(address).Value; }
  // Also true for a cell that has a border but no value; such a cell is stored with type '-'.
  // Bottom can therefore be "medium" at an address that counts as empty.
  bool Empty(const std::string& address) const { return At(address).Type == '-'; }
};

// Prints one tab-separated record per line: "file", "merge", "break" and "maxrow" with one value
// each, and for a cell its address, type, value, number format and bottom border. A cell with
// neither value nor bottom border is skipped. Formulas would come out as their text, because the
// workbook is loaded without data_only. The sheet must be named List1, or openpyxl raises an
// error.
const char* const kOracle = R"(import sys, openpyxl
for name in sys.argv[1:]:
    print('file\t' + name)
    ws = openpyxl.load_workbook(name)['List1']
    for row in ws.iter_rows():
        for c in row:
            b = c.border.bottom.style if c.border is not None and c.border.bottom is not None else None
            if c.value is None and not b:
                continue
            t = '-' if c.value is None else ('s' if isinstance(c.value, str) else 'n')
            print('%s\t%s\t%s\t%s\t%s' % (c.coordinate, t, '' if c.value is None else c.value, c.number_format, b or ''))
    for m in ws.merged_cells.ranges:
        print('merge\t' + m.coord)
    for b in ws.row_breaks.brk:
        print('break\t%d' % b.id)
    print('maxrow\t%d' % ws.max_row)
)";

// Splits at sep and keeps empty fields, including the last one.
std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::stringstream s(line);
  std::string part;
  while (std::getline(s, part, sep)) out.push_back(part);
  // std::getline yields nothing after a final separator. The line of a cell without a bottom
  // border ends in a tab, so "A5, n, 1, 0.00, (empty)" would give four fields, and Read, which
  // wants five, would drop the cell.
  if (!line.empty() && line.back() == sep) out.emplace_back();
  return out;
}

// The Excel references, the program folder, the services and the clipboard are reached through
// globals and free functions, so they outlive one test. SetUp puts them into a known state and
// TearDown releases what a run left behind; a test that changes one of them, such as the program
// folder, relies on this pair.
struct SummaryWorkbooks : ::testing::Test {
  StatisticsUnit u;
  rtl::test::TempDir scratch;

  void SetUp() override {
    // Without this an application left by an earlier test would still be assigned, and the test
    // that expects no application after a run without flags could not tell whose it is.
    ExcelApplication.Clear();
    ExcelCurrentWorkbook.Clear();
    SetExcelApplicationFactory(nullptr);
    SetExcelProgramFolder(SX_BUILD_DATA);
    InstallStatisticsServices();
    FreeSummarySets(*u.unit);
    // The code lists, made before the run: the test program's folder holds
    // no document table, whose absence is shown once here.
    u.unit->GetCiselNerion();
    // Most tests require that no message was shown by the run, so the one just provoked by the
    // missing table must go first.
    u.messages.Clear();
  }
  void TearDown() override {
    EndReportExcel();
    SetPrezCeleFactory(nullptr);
    office::ClearClipboard();
  }

  // The set of the slot with its run flag on.
  template <class M = TSouhrnnaMnozina>
  M& Flagged(TSummarySlot slot) {
    // The static_cast below is unchecked: a caller that names M must name the class which the slot
    // really holds. The default, the base class, needs no such care. The reference is to the
    // unit's own set, so what a test changes through it is what the run writes.
    TSouhrnnaMnozina* set = GetSummarySet(*u.unit, slot);
    set->ProvadetVypocet = true;
    return *static_cast<M*>(set);
  }
  template <class R>
  static R& Add(TSouhrnnaMnozina& set, const std::string& key) {
    // A key that is already in the set gives back the same row. The tests use this to fill one row
    // in two statements: "DILEC" gets its count 4 by one call and its area 10 by the next, and the
    // workbook then shows their quotient 2.5.
    return set.Row<R>(key);
  }

  // Path of an output workbook from its bare name, "PLO" for ".../PLO.xlsx". The same bare name is
  // the key under which Read returns the sheet.
  std::string Output(const std::string& name) const { return u.Vypocty() + "/" + name + ".xlsx"; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Output(name)); }

  void Run() { WriteSummariesToExcel(*u.unit); }

  // The workbooks of vypocty read back by openpyxl, by output name; texts in
  // code page 1250.
  std::map<std::string, TOracleSheet> Read(const std::vector<std::string>& names) {
    // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
    // and closed before Python is started on it.
    std::ofstream(scratch.Path() + "oracle.py") << kOracle;
    std::string cmd = std::string(SX_PYTHON) + " " + scratch.Path() + "oracle.py";
    // Quoted so that a folder name with a space still reaches the script as one argument.
    for (const std::string& n : names) cmd += " '" + Output(n) + "'";
    // The whole output is converted before it is split. Tabs and line ends are plain ASCII and
    // stay as they are, and the texts can then be compared directly with the literals of the
    // tests.
    const std::string got = rtl::Utf8ToCp1250(rtl::test::RunCapture(cmd));
    std::map<std::string, TOracleSheet> sheets;
    // Points at the sheet of the last "file" record; the records after it belong to that sheet.
    // Elements of a std::map don't move when others are inserted, so the pointer stays good until
    // the next "file" record replaces it. Until the first one, records are skipped.
    TOracleSheet* sheet = nullptr;
    std::stringstream lines(got);
    std::string line;
    while (std::getline(lines, line)) {
      std::vector<std::string> f = Split(line, '\t');
      if (f.size() < 2) continue;
      if (f[0] == "file") {
        // The script echoes the full path; the stem turns ".../PLO.xlsx" back into the name that
        // the test asked for.
        const std::string stem = std::filesystem::path(f[1]).stem().string();
        sheet = &sheets[stem];
      } else if (!sheet) {
        continue;
      } else if (f[0] == "merge") {
        sheet->Merges.push_back(f[1]);
      } else if (f[0] == "break") {
        sheet->Breaks.push_back(std::stoi(f[1]));
      } else if (f[0] == "maxrow") {
        sheet->MaxRow = std::stoi(f[1]);
      } else if (f.size() >= 5) {
        // The keywords are tested first, so what arrives here with five fields is a cell. The type
        // field is one printed letter, hence f[1][0] is there to read.
        sheet->Cells[f[0]] = TOracleCell{f[1][0], f[2], f[3], f[4]};
      }
    }
    // Fewer sheets than names means that the script stopped at an earlier workbook, for example
    // one that was not written. The raw output is added to the failure to show how far it got.
    EXPECT_EQ(sheets.size(), names.size()) << got;
    return sheets;
  }
  // The vector is spelled out because Read has two overloads: a braced list with a single string
  // would fit this one as well. Two literals in braces are ambiguous too, since std::string can be
  // built from a pair of const char pointers; callers with exactly two names spell out the vector
  // for that reason.
  TOracleSheet Read(const std::string& name) { return Read(std::vector<std::string>{name})[name]; }
};

}  // namespace

// Pins the properties of the entry table that the layouts rest on. The table is an array counted
// from 0, while SummaryWorkbookEntry takes the entry's Number, counted from 1, so entry 37 is
// e[36].
TEST_F(SummaryWorkbooks, TheTableOfTheEntries) {
  const TSummaryWorkbookEntry* e = SummaryWorkbookEntries();
  for (int i = 0; i < kSummaryWorkbookCount; ++i) EXPECT_EQ(e[i].Number, i + 1);
  EXPECT_STREQ(SummaryWorkbookEntry(37).Template, "CilHS");
  EXPECT_STREQ(SummaryWorkbookEntry(37).Output, "CilHSzLT");
  EXPECT_STREQ(SummaryWorkbookEntry(38).Output, "CilHSzHS");
  // Four entries fill the same template into different outputs, so the template's name can't serve
  // as the key of an entry.
  for (int n : {21, 22, 23, 24}) EXPECT_STREQ(SummaryWorkbookEntry(n).Template, "VicEtSt1");
  EXPECT_STREQ(SummaryWorkbookEntry(34).SortProperty, "nLVS");
  EXPECT_EQ(SummaryWorkbookEntry(5).SortProperty, nullptr);
  // Entries 4 and 5 write two workbooks from one set, and entry 5 names no sort property. The test
  // that compares SoubPoKtg with EtKtgHS expects both in the order of entry 4.
  EXPECT_EQ(SummaryWorkbookEntry(5).Slot, SummaryWorkbookEntry(4).Slot);
  EXPECT_TRUE(SummaryWorkbookEntry(45).OwnWorkbooks);
  for (int n : {1, 2, 3}) EXPECT_TRUE(SummaryWorkbookEntry(n).StarredMessage);
  for (int n : {15, 16, 17}) EXPECT_TRUE(SummaryWorkbookEntry(n).OptionalTemplate);
  EXPECT_EQ(SummaryWorkbookEntry(26).Save, TWorkbookSave::Explicit);
  EXPECT_EQ(SummaryWorkbookEntry(27).Save, TWorkbookSave::Helper);
  // Each number must have a layout registered, whether or not a test below writes its workbook.
  // The number is added to the message, as the loop would not show which entry is missing.
  for (int n = 1; n <= kSummaryWorkbookCount; ++n)
    EXPECT_NE(SummaryWorkbookLayout(n), nullptr) << n;
}

// A run without flags must still read the header again but leave the folder and the Excel
// application as they were. Both halves are made visible by planting wrong or foreign content
// before the run.
TEST_F(SummaryWorkbooks, EveryFlagOffOnlyTestsTheConnectionAndReloadsTheHeader) {
  ASSERT_TRUE(rtl::ForceDirectories(u.Vypocty()));
  // A file with content that no run would write: if PLO were saved or replaced, the byte
  // comparison at the end would notice it.
  std::ofstream(Output("PLO"), std::ios::binary) << "older";
  // A wrong code, put in so that 201001 after the run can come only from the reload of the header.
  u.unit->GetLHC()->LHC_KOD = 1;
  u.box.Lines.clear();
  Run();
  EXPECT_EQ(u.unit->GetLHC()->LHC_KOD, 201001);
  EXPECT_TRUE(u.box.Has("Z silvarexu 98 načteno oddělení 7"));
  ASSERT_NE(u.unit->GetLHC()->GetOddeleni(), nullptr);
  EXPECT_EQ(u.unit->GetLHC()->GetOddeleni()->ODD, 7);
  EXPECT_FALSE(VarIsAssigned(ExcelApplication));
  // The folder must hold exactly the planted file. This also rules out the working copy zzz, which
  // runs with flagged entries leave there.
  std::vector<std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(u.Vypocty())) files.push_back(f.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"PLO.xlsx"});
  std::string bytes;
  rtl::ReadFileBytes(Output("PLO"), bytes);
  EXPECT_EQ(bytes, "older");
  EXPECT_TRUE(u.messages.Shown.empty());
}

TEST_F(SummaryWorkbooks, AConnectionThatFailsEndsTheRunBeforeAnyEntry) {
  Flagged(TSummarySlot::PlochyPLO);
  // The application variable holds something that is no application.
  ExcelApplication = TExcelRef(std::make_shared<office::Workbook>());
  Run();
  // ASSERT rather than EXPECT, because the next line reads element 0 and must not do so on an
  // empty list.
  ASSERT_EQ(u.messages.Shown.size(), 1u);
  EXPECT_EQ(u.messages.Shown[0], "Sestavy nebudou uloženy v XLS. Nepodařilo se navázat spojení sExcelem");
  EXPECT_FALSE(Exists("PLO"));
  // The missing progress line fixes the order of the steps: the connection is tested before the
  // header is read, and a failed test ends the run ahead of both the header and the entries.
  EXPECT_FALSE(u.box.Has("Z silvarexu 98 načteno oddělení 7"));
}

// FreeAll empties a set but leaves its flag on, so the entry still runs. With no rows the total
// line moves up to the first row below the template's head, which is why the captions are expected
// in row 5, or in row 4 for plZAL_DR.
TEST_F(SummaryWorkbooks, EmptySetsStillGetTheirWorkbookWithZeroTotals) {
  for (TSummarySlot slot : {TSummarySlot::PlochyPLO, TSummarySlot::PlochyLvs, TSummarySlot::PlochyCilHSzLT,
                            TSummarySlot::PlochyCilHSzHS, TSummarySlot::PlochyZAl_DRUH,
                            TSummarySlot::PlochyTrofickychRad, TSummarySlot::PlochyLesnichTypu,
                            TSummarySlot::PlochyLesnichTypuHolvek, TSummarySlot::VybLHPPazdur})
    Flagged(slot).FreeAll();
  // The target-management-set sets keep their named rows, all without area.
  GetPlochyCilHSzHS(*u.unit)->SetNovyNeboAktualniPrvek("1");
  Run();
  EXPECT_TRUE(u.messages.Shown.empty());
  auto s = Read({"PLO", "LVS", "CilHSzLT", "CilHSzHS", "plZAL_DR", "Trof", "HS_LT", "LT_LT", "VybLHPPazdur"});
  struct Case {
    const char* file;
    const char* label;  // the total line's caption
    const char* text;
    const char* sum;    // its zero sum
  };
  for (const Case& c : {Case{"PLO", "A5", "Celkem", "G5"}, Case{"LVS", "A5", "Celkem", "F5"},
                        Case{"CilHSzLT", "A5", "Celkem", "H5"}, Case{"CilHSzHS", "A5", "Celkem", "H5"},
                        Case{"plZAL_DR", "B4", "ZALESNĚNÍ CELKEM", "D4"}, Case{"Trof", "A5", "Celkem:", "H5"}}) {
    const TOracleSheet& sh = s[c.file];
    EXPECT_EQ(sh.Text(c.label), c.text) << c.file;
    EXPECT_EQ(sh.At(c.sum).Type, 'n') << c.file;
    EXPECT_EQ(sh.At(c.sum).Number(), 0) << c.file;
    EXPECT_EQ(sh.At(c.sum).Format, "0.00") << c.file;
    // The total is the last line in use. A larger number would mean that template rows were left
    // below it, a smaller one that the total is missing.
    EXPECT_EQ(sh.MaxRow, std::string(c.file) == "plZAL_DR" ? 4 : 5) << c.file;
  }
  // The unit header of the entries that write it.
  for (const char* f : {"PLO", "LVS", "Trof", "LT_LT"}) {
    EXPECT_EQ(s[f].Text("A2"), "201001 - Zkušební LHC") << f;
    EXPECT_EQ(s[f].Text("H2"), "Platnost: 01.01.2010-31.12.2019") << f;
  }
  EXPECT_EQ(s["Trof"].At("A5").Bottom, "medium");
  EXPECT_EQ(s["plZAL_DR"].At("A3").Bottom, "medium");
  EXPECT_EQ(s["plZAL_DR"].At("D4").Bottom, "medium");
  // HS_LT: the unit line keeps the template's content where zero is skipped,
  // and the header names are filled.
  const TOracleSheet& hs = s["HS_LT"];
  for (const char* a : {"B4", "E4", "H4"}) EXPECT_EQ(hs.Text(a), "-") << a;
  for (const char* a : {"C4", "F4", "I4"}) EXPECT_EQ(hs.At(a).Number(), 100) << a;
  EXPECT_EQ(hs.Text("B2"), "201001");
  EXPECT_EQ(hs.Text("C2"), "Zkušební LHC");
  EXPECT_EQ(hs.Text("G2"), "01.01.2010");
  EXPECT_EQ(hs.Text("I2"), "31.12.2019");
  EXPECT_TRUE(hs.Empty("A5"));
  // Nothing below the template's captions in the listing.
  EXPECT_EQ(s["VybLHPPazdur"].MaxRow, 4);
  EXPECT_EQ(s["LT_LT"].MaxRow, 4);
}

// Three workbooks whose rows fall into groups or are dropped for too small an area. The rows are
// entered out of order, so the expected order proves the sort, and the areas are chosen so that
// each subtotal differs from its neighbours.
TEST_F(SummaryWorkbooks, ForestTypesWithTheirSubtotalsAndSeries) {
  auto& hs = Flagged(TSummarySlot::PlochyLesnichTypu);
  hs.FreeAll();
  struct Row { int chs; const char* lt; double area; };
  // Sorted by CHS_LT: 24-3K1, 24-3K9 (one series, one group), 24-4B2, 25-5V.
  for (const Row& r : {Row{25, "5V", 1}, Row{24, "3K9", 2}, Row{24, "3K1", 3}, Row{24, "4B2", 4}}) {
    // The key joins the two parts, "255V" or "243K9", so the four rows stay distinct although
    // three share the number 24.
    auto& row = Add<TPlochyLesnichTypu>(hs, std::to_string(r.chs) + r.lt);
    row.nCHS = r.chs;
    row.nLT = r.lt;
    row.nPlocha = r.area;
  }
  auto& lt = Flagged<TPlochyLesnichTypuHolvekMN>(TSummarySlot::PlochyLesnichTypuHolvek);
  lt.FreeAll();
  struct Type { const char* lt; const char* name; const char* series; double area; };
  for (const Type& t : {Type{"1X1", "malý", "X", 0.0001}, Type{"1X2", "nic", "X", 0}, Type{"2Y1", "první", "Y", 3},
                        Type{"2Y2", "malý", "Y", 0.00005}, Type{"2Y3", "druhý", "Y", 1}}) {
    auto& row = Add<TPlochyLesnichTypuHolvek>(lt, t.lt);
    row.nLT = t.lt;
    row.nNazevLT = t.name;
    row.nEkologickaRada = t.series;
    row.nPlocha = t.area;
  }
  // Set by hand to 8, while the rows add up to about 4. The shares show which of the two is the
  // divisor: 4 of 8 gives 50 % for the series Y and 3 of 8 gives 37.5 % for 2Y1.
  lt.SumaPlochy = 8;
  auto& cil = Flagged(TSummarySlot::PlochyCilHSzLT);
  cil.FreeAll();
  for (double area : {0.001, 2.0, 0.0005}) {
    auto& row = Add<TPlochyCilHS>(cil, std::to_string(area));
    // Turns the area into a recognisable name: 2.0 becomes "20000". The sheet thus tells by the
    // text in A5 which of the three rows was kept.
    row.nCilHS = std::to_string(static_cast<int>(area * 10000));
    row.nPlocha = area;
  }
  Run();
  auto s = Read({"HS_LT", "LT_LT", "CilHSzLT"});

  const TOracleSheet& h = s["HS_LT"];
  // The sum of the four rows, 1 + 2 + 3 + 4, and the base of the percentages: 24-3K1 with 3 ha has
  // 3 of 10, hence 30 in C5.
  EXPECT_EQ(h.At("B4").Number(), 10);
  EXPECT_EQ(h.Text("A5"), "24-3K1");
  EXPECT_EQ(h.Text("A6"), "24-3K9");
  EXPECT_EQ(h.Text("A7"), "24-4B2");
  EXPECT_EQ(h.Text("A8"), "25-5V");
  EXPECT_EQ(h.At("C5").Number(), 30);
  // One series and group in the first two rows: both subtotals on the second only.
  for (const char* a : {"D5", "E5", "G5", "H5"}) EXPECT_TRUE(h.Empty(a)) << a;
  EXPECT_EQ(h.Text("D6"), "24-3K");
  // Series subtotal of 24-3K: 3 + 2 = 5 ha, or 50 % of 10. The group column stays empty in this
  // row because group 24 goes on with 24-4B2.
  EXPECT_EQ(h.At("E6").Number(), 5);
  EXPECT_EQ(h.At("F6").Number(), 50);
  EXPECT_TRUE(h.Empty("G6"));
  EXPECT_EQ(h.Text("D7"), "24-4B");
  EXPECT_EQ(h.Text("G7"), "24");
  // Group subtotal over both series of 24: 5 + 4 = 9 ha, 90 % of 10. It stands on the group's last
  // row, next to that row's own series subtotal.
  EXPECT_EQ(h.At("H7").Number(), 9);
  EXPECT_EQ(h.At("I7").Number(), 90);
  EXPECT_EQ(h.Text("G8"), "25");
  EXPECT_EQ(h.At("H8").Number(), 1);
  // Lines under the unit line, before each group and under the last row.
  for (const char* a : {"A4", "I4", "A7", "A8"}) EXPECT_EQ(h.At(a).Bottom, "medium") << a;
  EXPECT_EQ(h.At("A5").Bottom, "");
  // The series changes below this row but the group does not, so there is no line; only a change
  // of group draws one.
  EXPECT_EQ(h.At("A6").Bottom, "");
  EXPECT_EQ(h.At("B5").Format, "0.00");
  EXPECT_EQ(h.MaxRow, 8);

  // LT_LT: series X has no row above 0.0001 and gets no heading; the
  // heading of Y shows the whole series' area, summed as areas are held,
  // with two decimals (its 0.00005 ha row adds nothing).
  const TOracleSheet& l = s["LT_LT"];
  EXPECT_EQ(l.Text("A5"), "ekologická řada Y");
  // The areas 3 and 1 of the two listed rows. The share beside it is taken from SumaPlochy: 4 of 8
  // is 50.
  EXPECT_EQ(l.At("H5").Number(), 4);
  EXPECT_EQ(l.At("I5").Number(), 50);
  EXPECT_EQ(l.Text("A6"), "2Y1");
  EXPECT_EQ(l.Text("B6"), "první");
  EXPECT_EQ(l.At("I6").Number(), 37.5);
  EXPECT_EQ(l.Text("A7"), "2Y3");
  EXPECT_EQ(l.MaxRow, 7);

  // CilHS: rows of 0.001 or less are left out; the total is the rows' sum
  // with the two decimals areas hold, so they add nothing to it either.
  const TOracleSheet& c = s["CilHSzLT"];
  EXPECT_EQ(c.Text("A5"), "20000");
  EXPECT_EQ(c.At("H5").Number(), 2);
  EXPECT_EQ(c.Text("A6"), "Celkem");
  EXPECT_EQ(c.At("H6").Number(), 2);
  EXPECT_EQ(c.MaxRow, 6);
}

// Eight species make one full page of seven and a second page with a single species. That checks
// the page limit, the repeated head and the row shift after the template rows are deleted.
TEST_F(SummaryWorkbooks, LoupaniPutsSevenSpeciesToAPage) {
  auto& set = Flagged(TSummarySlot::PlochyDR_Loupani);
  set.FreeAll();
  for (int i = 0; i < 8; ++i) {
    auto& row = Add<TPlochyDR_Loupani>(set, "D" + std::to_string(i));
    row.nDR_ZKR = "D" + std::to_string(i);
    for (int k = 0; k < TPlochyDR_Loupani::kCells; ++k) {
      // Each value tells its own origin: the whole part is the species and the hundredths are the
      // class, both counted from 0. 7.16 in B50 is species 7, class 16, and its stock in C50 is 10
      // * 7 + 16 = 86.
      row.Plocha[static_cast<size_t>(k)] = i + k / 100.0;
      row.Zasoba[static_cast<size_t>(k)] = 10 * i + k;
    }
  }
  Run();
  const TOracleSheet s = Read("Loupani");
  // Written from row 9 on (page 2 from row 36, its class rows 39 to 55),
  // then rows 4 to 8 deleted: everything stands five rows higher.
  EXPECT_EQ(s.Text("A4"), "Poškození loupáním");
  EXPECT_EQ(s.Text("A5"), "Dřevina:");
  EXPECT_EQ(s.Text("B5"), "D0");
  // A species takes two columns, area and stock, from column B on: species 6 starts twelve columns
  // after B, in N, and closes the page.
  EXPECT_EQ(s.Text("N5"), "D6");
  EXPECT_EQ(s.Text("B6"), "plocha (ha)");
  EXPECT_EQ(s.Text("A7"), "1.");
  EXPECT_EQ(s.Text("A23"), "17.");
  EXPECT_EQ(s.At("D7").Number(), 1);
  EXPECT_EQ(s.At("D8").Number(), 1.01);
  EXPECT_EQ(s.At("E23").Number(), 26);
  EXPECT_EQ(s.At("D7").Format, "0.00");
  EXPECT_TRUE(s.Empty("A24"));
  EXPECT_EQ(s.Text("A31"), "Poškození loupáním");
  EXPECT_EQ(s.Text("B32"), "D7");
  // The second page has one species, so the next pair of columns must not keep a name from the
  // first page.
  EXPECT_TRUE(s.Empty("D32"));
  EXPECT_EQ(s.Text("A34"), "1.");
  EXPECT_EQ(s.Text("A50"), "17.");
  EXPECT_EQ(s.At("B50").Number(), 7.16);
  EXPECT_EQ(s.At("C50").Number(), 86);
  EXPECT_EQ(s.MaxRow, 50);
  // The species name spans its area and stock columns. The merges are checked at their final
  // addresses, so they must have moved up along with the cells when the template rows were
  // deleted.
  for (const char* m : {"B32:C32", "B5:C5"})
    EXPECT_NE(std::find(s.Merges.begin(), s.Merges.end(), m), s.Merges.end()) << m;
}

// The set is split by the zone of its rows and each zone that occurs gets a workbook of its own.
// Zone B and zone D have no row: nothing may be created for the first, and a file that already
// exists for the second must stay untouched.
TEST_F(SummaryWorkbooks, PlDrImiseMakesOneWorkbookPerZoneWithRows) {
  auto& set = Flagged<TPlochyDR_ImiseMN>(TSummarySlot::PlochyDR_Imise);
  set.FreeAll();
  struct Row { const char* key; const char* zone; double area01; double area0; };
  // "a" and " A " must land in the same workbook, so case and surrounding spaces don't separate
  // zones. Row 4 has an empty zone and area in class 0 only; row 5 lies below the 0.0001 limit.
  // Both test a workbook without rows.
  for (const Row& r : {Row{"1", "a", 1.5, 0}, Row{"2", " A ", 0.5, 0}, Row{"3", "E", 2, 0}, Row{"4", "", 0, 3},
                       Row{"5", "C", 0.00005, 0}}) {
    auto& row = Add<TPlochyDR_IMISE>(set, r.key);
    row.nDR_ZKR = std::string("D") + r.key;
    row.nPAS_OHR = r.zone;
    row.nPlocha01 = r.area01;
    row.nZasoba01 = 100;
    // Half of the first area, so that column N can be told from column B: row D1 has 1.5 there and
    // 0.75 here.
    row.nPlocha4b = r.area01 / 2;
    row.nPlocha0 = r.area0;
    row.PlochaZaPasmo = 1;
  }
  ASSERT_TRUE(rtl::ForceDirectories(u.Vypocty()));
  std::ofstream(Output("PlDrImiseD"), std::ios::binary) << "older";
  Run();
  EXPECT_TRUE(u.messages.Shown.empty());
  EXPECT_FALSE(Exists("PlDrImiseB"));
  std::string bytes;
  rtl::ReadFileBytes(Output("PlDrImiseD"), bytes);
  EXPECT_EQ(bytes, "older");
  auto s = Read({"PlDrImiseA", "PlDrImiseC", "PlDrImise"});
  const TOracleSheet& a = s["PlDrImiseA"];
  EXPECT_EQ(a.Text("A3"), "Pásmo ohrožení: A");
  EXPECT_EQ(a.Text("E3"), "Plocha(ha):");
  EXPECT_EQ(a.At("G3").Number(), 2);
  EXPECT_EQ(a.Text("A7"), "D1");
  EXPECT_EQ(a.At("B7").Number(), 1.5);
  EXPECT_EQ(a.At("C7").Number(), 100);
  EXPECT_EQ(a.At("N7").Number(), 0.75);
  EXPECT_EQ(a.At("O7").Number(), 0);
  EXPECT_EQ(a.Text("A8"), "D2");
  EXPECT_EQ(a.MaxRow, 8);
  // A zone whose rows have no area above 0.0001 outside class 0 still gets
  // its workbook, without rows.
  EXPECT_EQ(s["PlDrImiseC"].MaxRow, 6);
  EXPECT_EQ(s["PlDrImise"].Text("A3"), "Pásmo ohrožení nevyplněno");
  EXPECT_EQ(s["PlDrImise"].MaxRow, 6);
  // The rows stay the unit's.
  EXPECT_EQ(set.GetPocetPrvku(), 5);
  // While the workbooks are made the rows are grouped by zone. Afterwards the unit's set must
  // again be the one owner of a row, otherwise a temporary grouping would be left holding it.
  EXPECT_EQ(set.Prvky()[0]->GetOwnersCount(), 1);
}

// Rows are entered out of order and expected by municipality, then region, then species. Region 26
// occurs under both municipalities, so a new municipality must start its region anew even though
// the region's code is the same.
TEST_F(SummaryWorkbooks, OrpFenKlHeadsEachMunicipalityAndRegion) {
  auto& set = Flagged(TSummarySlot::PlochyORP_FenKlas);
  set.FreeAll();
  struct Row { int orp; const char* obl; const char* dr; double a; double b; };
  for (const Row& r : {Row{2, "26", "BK", 4, 0}, Row{1, "26", "SM", 1, 2}, Row{1, "26", "BK", 3, 0},
                       Row{1, "31", "JD", 0, 5}}) {
    // The key needs all three parts, since municipality 1 has two species in region 26 and the
    // species BK occurs in both municipalities.
    auto& row = Add<TPlochyORP_FenKlas>(set, std::to_string(r.orp) + r.obl + r.dr);
    row.nORP = r.orp;
    row.nORP_Nazev = "Obec " + std::to_string(r.orp);
    row.nLES_OBL = r.obl;
    row.nLES_OBL_Nazev = std::string(r.obl) + " oblast";
    row.nDR_ZKR = r.dr;
    row.nPlochaA = r.a;
    row.nPlochaB = r.b;
  }
  Run();
  const TOracleSheet s = Read("OrpFenKl");
  // Written from row 9; rows 2 to 8 deleted.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"A2", "ORP Obec 1"}, {"A3", "Dřevina"}, {"A4", "Přírodní lesní oblast č. 26 oblast"}, {"A5", "BK"},
      {"A6", "SM"},         {"A7", "Součet za oblast"}, {"A8", "Přírodní lesní oblast č. 31 oblast"}, {"A9", "JD"},
      {"A10", "Součet za oblast"}, {"A11", "ORP Obec 2"}, {"A12", "Dřevina"},
      {"A13", "Přírodní lesní oblast č. 26 oblast"}, {"A14", "BK"}, {"A15", "Součet za oblast"}};
  for (const auto& [address, text] : expected) EXPECT_EQ(s.Text(address), text) << address;
  // Region 26 of municipality 1: BK 3 and SM 1 give 4 in column F, SM's 2 alone is column G. The 4
  // ha of municipality 2 must not be added here; they stand in F15.
  EXPECT_EQ(s.At("F7").Number(), 4);
  EXPECT_EQ(s.At("G7").Number(), 2);
  EXPECT_EQ(s.At("G10").Number(), 5);
  EXPECT_EQ(s.At("F15").Number(), 4);
  EXPECT_EQ(s.MaxRow, 15);
}

// One run over seven small summaries. Rows are given few values, each different where it matters,
// so that a value written to the wrong cell shows up as a wrong number and not as a match by
// chance.
TEST_F(SummaryWorkbooks, FixedCellsAndRowsOfTheOtherSummaries) {
  auto& counts = Flagged<TPlochyAPocetJPRLMN>(TSummarySlot::PlochyAPocetJPRL);
  // Creates the named rows of the set. The calls of Add below then find these rows by key and fill
  // them instead of adding new ones.
  counts.FillRows();
  Add<TPlochyAPocetJPRL>(counts, "DILEC").nPocet = 4;
  Add<TPlochyAPocetJPRL>(counts, "DILEC").nPlocha = 10;
  Add<TPlochyAPocetJPRL>(counts, "ETAZ").nPocet = 2;
  Add<TPlochyAPocetJPRL>(counts, "ETAZ").nPlocha = 3.5;
  Add<TPlochyAPocetJPRL>(counts, "DREVINA").nPocet = 5;
  auto& tending = Flagged<TPlochyVychZasahMN>(TSummarySlot::PlochyVychZasah);
  tending.FillRows();
  Add<TPlochyVychZasah>(tending, "PROBIRKAnad40").nPlocha = 2.5;
  Add<TPlochyVychZasah>(tending, "CELKEM").nPlochaNaleh = 1.25;
  auto& ages = Flagged(TSummarySlot::PlochyVEK_ST);
  auto* first = static_cast<TPlochyVEK_ST*>(ages.Prvky()[0]);
  first->nPlocha = 4;
  first->NormalniPlocha = 8;
  // Held as a fraction and written as a percentage: 0.5 here is 50 in D5. It agrees with the two
  // areas above, 4 of 8.
  first->PodilKNormalite = 0.5;
  auto& orp = Flagged(TSummarySlot::PlochyORP_SK_BzlJpOst);
  orp.FreeAll();
  auto& land = Add<TPlochyORP_SK_BzlJpOst>(orp, "1");
  land.nORP_Nazev = "Obec";
  land.nPlochaSkup = 1;
  land.nPlochaBzl = 2;
  land.nPlochaJP = 3;
  land.nPlochaOst = 4;
  auto& kat = Flagged(TSummarySlot::PlochyORP_KatParKod);
  kat.FreeAll();
  for (int i = 1; i <= 2; ++i) {
    auto& row = Add<TPlochyORP_KatParKod>(kat, std::to_string(i));
    row.nORP_Nazev = "Obec " + std::to_string(i);
    // Rows 1 and 2 carry 1 and 2 in one column and 10 and 20 in another, so the totals 3 and 30
    // also show that the columns are summed separately.
    row.nPlocha11 = i;
    row.nPlochaJC = 10 * i;
  }
  auto& lvs = Flagged(TSummarySlot::PlochyLvs);
  lvs.FreeAll();
  for (const char* zone : {"5", "3"}) {
    auto& row = Add<TPlochyLvs>(lvs, zone);
    row.nLvs = zone;
    // Zone "5" comes first with 1 ha, then zone "3" with 3 ha. After sorting, zone 3 stands in row
    // 5 and its share is 3 of 4, hence 75.
    row.nPlocha = zone[0] == '5' ? 1 : 3;
  }
  // The eight trophic series without area: no share can be computed.
  Flagged<TPlochyTrofickychRadMN>(TSummarySlot::PlochyTrofickychRad).FillSeries();
  Run();
  EXPECT_TRUE(u.messages.Shown.empty());
  auto s = Read({"PocJPRL", "PlVychZAs", "plVek", "SkBzlJpOst", "KatParKod", "LVS", "Trof"});

  const TOracleSheet& p = s["PocJPRL"];
  EXPECT_EQ(p.At("B5").Number(), 0);
  // The row for divisions has count 0. The mean area would divide by zero, so the cell is left
  // empty, not set to 0.
  EXPECT_TRUE(p.Empty("B6"));  // no division: no mean area
  EXPECT_EQ(p.At("C5").Number(), 4);
  // Area 10 over count 4; in F6 below it is 3.5 over 2, which gives 1.75.
  EXPECT_EQ(p.At("C6").Number(), 2.5);
  EXPECT_EQ(p.At("F5").Number(), 2);
  EXPECT_EQ(p.At("F6").Number(), 1.75);  // the storeys' mean area
  EXPECT_EQ(p.At("C8").Number(), 5);
  EXPECT_EQ(p.At("F8").Number(), 2.5);

  const TOracleSheet& t = s["PlVychZAs"];
  EXPECT_EQ(t.At("B5").Number(), 0);
  EXPECT_EQ(t.At("D5").Number(), 2.5);
  EXPECT_EQ(t.At("E6").Number(), 1.25);
  EXPECT_EQ(t.At("E6").Format, "0.00");

  const TOracleSheet& v = s["plVek"];
  EXPECT_EQ(v.Text("A5"), "1.");
  // The type is checked separately because "1." must stay text with its full stop; as a number it
  // would lose it.
  EXPECT_EQ(v.At("A5").Type, 's');
  EXPECT_EQ(v.At("D5").Number(), 50);
  // The 30 classes as the set holds them before its normal areas fold them.
  EXPECT_EQ(v.Text("A34"), "30.");
  EXPECT_EQ(v.MaxRow, 34);

  const TOracleSheet& b = s["SkBzlJpOst"];
  EXPECT_EQ(b.Text("A5"), "Obec");
  // Sum of the three areas 1, 2 and 3. The fourth, 4, has its own column and is not part of it.
  EXPECT_EQ(b.At("E5").Number(), 6);
  EXPECT_EQ(b.At("F5").Number(), 4);

  const TOracleSheet& k = s["KatParKod"];
  EXPECT_EQ(k.Text("A6"), "Obec 2");
  EXPECT_EQ(k.Text("A7"), "CELKEM");
  EXPECT_EQ(k.At("B7").Number(), 3);
  EXPECT_EQ(k.At("F7").Number(), 30);
  for (const char* a : {"A3", "F4", "A6", "F7"}) EXPECT_EQ(k.At(a).Bottom, "medium") << a;
  EXPECT_EQ(k.At("A5").Bottom, "");

  // Sorted by "nLVS", which the rows spell nLvs.
  const TOracleSheet& l = s["LVS"];
  EXPECT_EQ(l.Text("A5"), "3");
  EXPECT_EQ(l.At("G5").Number(), 75);
  EXPECT_EQ(l.Text("A6"), "5");
  EXPECT_EQ(l.Text("A7"), "Celkem");
  EXPECT_EQ(l.At("F7").Number(), 4);

  const TOracleSheet& tr = s["Trof"];
  for (int r = 5; r <= 12; ++r) {
    EXPECT_EQ(tr.At("H" + std::to_string(r)).Number(), 0) << r;
    EXPECT_TRUE(tr.Empty("I" + std::to_string(r))) << r;
  }
  EXPECT_EQ(tr.Text("A13"), "Celkem:");
}

// A failed save is reported and the next entry is taken up, in contrast to a failure while
// filling, which ends the run. Two failures are provoked so that the messages' order can be
// checked as well.
TEST_F(SummaryWorkbooks, ASaveThatFailsIsShownWithThePathAndTheRunGoesOn) {
  Flagged(TSummarySlot::PlochyLesnichTypu);
  Flagged(TSummarySlot::PlochyPLO);
  // Files that cannot be replaced: folders of their names.
  ASSERT_TRUE(rtl::ForceDirectories(Output("HS_LT")));
  ASSERT_TRUE(rtl::ForceDirectories(Output("PLO")));
  Flagged(TSummarySlot::PlochyLvs);
  Run();
  const std::string dir = u.unit->GetZdrojNazev();
  EXPECT_EQ(u.messages.Shown,
            (std::vector<std::string>{"Nepodařilo se uložení do souboru " + rtl::ShownPath(dir) + "/vypocty/HS_LT.xlsx",
                                      "Nepodařilo se uložení do souboru " + rtl::ShownPath(dir) + "/vypocty/PLO.xlsx"}));
  // The flagged set that can be saved must have its workbook in spite of the two failures.
  EXPECT_TRUE(Exists("LVS"));
  EXPECT_TRUE(Exists("zzz"));
}

// The workbooks stay open and visible after a run, so the next run must close them before it saves
// under the same names.
TEST_F(SummaryWorkbooks, TwoRunsInARowCloseTheFirstRunsWorkbooks) {
  Flagged(TSummarySlot::PlochyPLO);
  Flagged(TSummarySlot::PlochyLvs);
  Run();
  ASSERT_TRUE(VarIsAssigned(ExcelApplication));
  // Not used after the second run, which may put another application into the variable. The count
  // at the end is therefore asked of ExcelApplication again.
  office::Application& app = ExcelApplication.Application();
  EXPECT_EQ(app.WorkbookCount(), 2);
  EXPECT_TRUE(app.Visible);
  // Workbooks counts from 1. The shared pointer keeps the object alive after the application lets
  // go of it; otherwise IsClosed could not be asked after the second run.
  std::shared_ptr<office::Workbook> first = app.Workbooks(1);
  // With the first file gone, its presence at the end proves that the second run wrote it.
  std::filesystem::remove(Output("PLO"));
  Run();
  EXPECT_TRUE(first->IsClosed());
  EXPECT_EQ(ExcelApplication.Application().WorkbookCount(), 2);
  EXPECT_TRUE(Exists("PLO"));
}

TEST_F(SummaryWorkbooks, AFailureWhileFillingEndsTheRunAndKeepsEarlierWorkbooks) {
  Flagged(TSummarySlot::PlochyPLO);
  Flagged<TPlochyAPocetJPRLMN>(TSummarySlot::PlochyAPocetJPRL).FillRows();
  Flagged(TSummarySlot::VybLHPPazdur);
  // Puts a throwing layout in place of entry 40, PocJPRL. PLO comes before it and VybLHPPazdur
  // after it, so their files show what was done before the failure and what was no longer reached.
  RegisterSummaryWorkbookLayout(40, [](TSummaryWorkbookRun&, TSouhrnnaMnozina&) {
    throw std::runtime_error("selhání");
  });
  EXPECT_THROW(Run(), std::runtime_error);
  // The layouts are registered globally, so the real one has to return before other tests run.
  // EXPECT_THROW catches the exception and does not leave the test, hence this line is reached in
  // either case.
  RegisterSummaryWorkbookLayout(40, WritePocJPRL);
  EXPECT_TRUE(Exists("PLO"));
  EXPECT_FALSE(Exists("PocJPRL"));
  EXPECT_FALSE(Exists("VybLHPPazdur"));
}

// Uses computed rows of the fixture's unit instead of rows made by hand, to show that each of
// these layouts copes with what the calculations deliver. Few values are checked; the exact cells
// are covered by the tests above.
TEST_F(SummaryWorkbooks, TheFixtureUnitInEveryTemplateRowWorkbook) {
  ComputeEverything(*u.unit);
  // Drops what the calculation may have reported, so that the check below speaks of the run alone.
  u.messages.Clear();
  Run();
  // The part after << is evaluated only when the expectation fails, that is when there is a
  // message. front() is thus not called on an empty list.
  EXPECT_TRUE(u.messages.Shown.empty()) << u.messages.Shown.front();
  const std::vector<std::string> outputs = {"HS_LT", "PLO", "LVS", "Trof", "LT_LT", "CilHSzLT", "CilHSzHS", "plVek",
                                            "PocJPRL", "plZAL_DR", "PlVychZAs", "SkBzlJpOst", "KatParKod",
                                            "Loupani", "VybLHPPazdur", "OrpFenKl"};
  auto s = Read(outputs);
  // One listing row per storey, 33 columns, the template rows gone.
  const TOracleSheet& v = s["VybLHPPazdur"];
  const int storeys = GetVybLHPPazdur(*u.unit)->GetPocetPrvku();
  // Without rows, the row count and the cells of row 5 would prove nothing, so the test stops here
  // in that case.
  ASSERT_GT(storeys, 0);
  EXPECT_EQ(v.MaxRow, 4 + storeys);
  EXPECT_EQ(v.At("A5").Type, 'n');
  // AG is column 33, the last of the listing, but it may be empty for a given storey. A value in
  // F5 is accepted instead.
  EXPECT_FALSE(v.Empty("AG5") && v.Empty("F5"));
  EXPECT_EQ(v.At("E5").Format, "0.00");
  EXPECT_EQ(v.Text("A4"), "Odd.");
  // The unit counts of the fixture.
  EXPECT_EQ(s["PocJPRL"].At("B5").Number(), 2);
  // Every workbook is .xlsx and the working copy zzz is there too.
  for (const std::string& o : outputs) EXPECT_TRUE(Exists(o)) << o;
  EXPECT_TRUE(Exists("zzz"));
  EXPECT_TRUE(Exists("PlDrImiseA"));
}

// ---------------------------------------------------------------- named-range workbooks
// The cell of "Zacatek" is in column B: c-1 is column A, c0 column B, and so on.

namespace {

// Fills the fields that identify a storey with fixed values, leaving the division and one mark to
// the caller. The reference is to the row in the set, and the caller adds the values that its
// listing is about.
template <class R>
R& ListingRow(TSouhrnnaMnozina& set, const std::string& key, int32_t odd, const char* psk) {
  R& row = set.Row<R>(key);
  row.NOdd = odd;
  row.NDil = "A";
  row.NPor = "1";
  row.NPSK = psk;
  row.NEtaz = "1";
  return row;
}

}  // namespace

// SoubPoKtg (Zacatek B3, lines from row 10) and EtKtgHS (Zacatek B4, rows
// from row 5) over the same groups: the lines of the one are the group
// totals of the other, in order and sums.
TEST_F(SummaryWorkbooks, SoubPoKtgLinesAreTheGroupTotalsOfEtKtgHS) {
  struct Row { int hs; const char* ktg; double area; };
  // The rows are listed in the order expected after the sort, because the check walks through them
  // once from first to last. A group holds category, management set and the sum of its rows'
  // areas.
  struct Case { std::vector<Row> rows; std::vector<std::tuple<std::string, int, double>> groups; };
  const Case cases[] = {
      {{{1, "H", 2.5}}, {{"H", 1, 2.5}}},
      // In the sort order of entry 4: category, then management set.
      {{{1, "H", 1}, {1, "H", 2}, {3, "H", 8}, {1, "L", 4}}, {{"H", 1, 3}, {"H", 3, 8}, {"L", 1, 4}}},
  };
  for (const Case& c : cases) {
    auto& set = Flagged(TSummarySlot::EtazeDleKtgHS);
    set.FreeAll();
    int k = 0;
    for (const Row& r : c.rows) {
      // Divisions are numbered 10, 11, 12 and so on in the order of entry. The number is later
      // read from column F and tells which row stands where.
      auto& row = ListingRow<TEtazeDleKtgHS>(set, std::to_string(k), 10 + k, "a");
      row.NHS = r.hs;
      row.NKtg = r.ktg;
      // The value that both workbooks add up. In the second case the rows of H 1 have 1 and 2, so
      // the group total is 3 in both.
      row.NEtaz_PP1 = r.area;
      ++k;
    }
    Run();
    auto s = Read(std::vector<std::string>{"SoubPoKtg", "EtKtgHS"});
    const TOracleSheet& soub = s["SoubPoKtg"];
    const TOracleSheet& et = s["EtKtgHS"];
    EXPECT_EQ(soub.Text("C2"), "Zkušební LHC");
    for (int r = 4; r < 9; ++r) EXPECT_TRUE(soub.Empty("B" + std::to_string(r))) << r;
    // The next row to be read in EtKtgHS; it moves by one for each storey and each total. In the
    // second case storeys take rows 5, 6, 8 and 10 and totals 7, 9 and 11, so row 12 must be
    // empty.
    int etRow = 5;
    size_t next = 0;
    for (size_t g = 0; g < c.groups.size(); ++g) {
      const auto& [ktg, hs, sum] = c.groups[g];
      const std::string line = std::to_string(10 + g);
      // Column B numbers the lines of SoubPoKtg from 0: row 10 holds 0, row 11 holds 1.
      EXPECT_EQ(soub.At("B" + line).Number(), static_cast<double>(g));
      EXPECT_EQ(soub.Text("C" + line), "Za kategorii");
      EXPECT_EQ(soub.Text("D" + line), ktg);
      EXPECT_EQ(soub.Text("E" + line), "Hosp.soubor");
      EXPECT_EQ(soub.At("F" + line).Number(), hs);
      EXPECT_EQ(soub.At("H" + line).Number(), sum);
      // The storeys of the group, then its total between thick lines.
      while (next < c.rows.size() && c.rows[next].hs == hs && ktg == c.rows[next].ktg) {
        EXPECT_EQ(et.At("F" + std::to_string(etRow)).Number(), 10 + static_cast<double>(next));
        ++etRow;
        ++next;
      }
      const std::string t = std::to_string(etRow);
      EXPECT_EQ(et.Text("B" + t), "Za kategorii:");
      EXPECT_EQ(et.Text("C" + t), ktg);
      EXPECT_EQ(et.Text("D" + t), "Hosp.soub.:");
      EXPECT_EQ(et.At("E" + t).Number(), hs);
      EXPECT_EQ(et.At("K" + t).Number(), sum);
      EXPECT_NE(et.At("A" + std::to_string(etRow - 1)).Bottom, "");
      EXPECT_NE(et.At("N" + t).Bottom, "");
      ++etRow;
    }
    EXPECT_TRUE(soub.Empty("B" + std::to_string(10 + c.groups.size())));
    EXPECT_TRUE(et.Empty("B" + std::to_string(etRow)));
  }
}

// What remains of each layout when there is nothing to list: some write just their head, others a
// total of zero as well. The flags stay on, as FreeAll takes only the rows away.
TEST_F(SummaryWorkbooks, EmptySetsOfTheNamedRangeWorkbooks) {
  Flagged(TSummarySlot::EtazeDleKtgHS).FreeAll();
  Flagged(TSummarySlot::OddeleniPoOrgUrovnich).FreeAll();
  Flagged(TSummarySlot::ProbirkyVEtazich0).FreeAll();
  Flagged(TSummarySlot::ViceEtazStup2a).FreeAll();
  Flagged(TSummarySlot::ZpusobZjZasob).FreeAll();
  Flagged(TSummarySlot::PrirustyPoHS_ZvlSt_Ktg).FreeAll();
  Flagged(TSummarySlot::SkupinyOchrPrir).FreeAll();
  Flagged(TSummarySlot::PlochyOchrPrir).FreeAll();
  Run();
  EXPECT_TRUE(u.messages.Shown.empty());
  auto s = Read({"EtKtgHS", "OddOrgUr", "Pror", "VicEtSt2a", "ZpZZasob", "Prirusty", "SkOchrPrir", "OchrPrSum"});
  // Nature protection: the heading cells only; SkOchrPrir without its samples.
  EXPECT_EQ(s["SkOchrPrir"].Text("A2"), "LHC: Zkušební LHC");
  EXPECT_EQ(s["SkOchrPrir"].MaxRow, 4);
  EXPECT_EQ(s["OchrPrSum"].Text("B2"), "Zkušební LHC");
  EXPECT_TRUE(s["OchrPrSum"].Empty("B5"));
  // Storeys and divisions: the header names only.
  for (const char* f : {"EtKtgHS", "OddOrgUr"}) {
    EXPECT_EQ(s[f].Text("B2"), "201001") << f;
    for (const char* a : {"A5", "B5", "A6", "B6"}) EXPECT_TRUE(s[f].Empty(a)) << f << a;
  }
  // A thinning set: the total alone at Zacatek(1).
  const TOracleSheet& p = s["Pror"];
  EXPECT_EQ(p.Text("A6"), "Celkem :");
  EXPECT_EQ(p.At("G6").Number(), 0);
  EXPECT_EQ(p.At("H6").Number(), 0);
  EXPECT_NE(p.At("A5").Bottom, "");
  EXPECT_TRUE(p.Empty("B5"));
  // Multi-storey stands: the heading and a zero total at Zacatek(0).
  const TOracleSheet& v = s["VicEtSt2a"];
  EXPECT_EQ(v.Text("E3"), "Druhý věkový stupeň v etáži");
  EXPECT_EQ(v.Text("B5"), "Celkem : ");
  EXPECT_EQ(v.At("H5").Number(), 0);
  EXPECT_EQ(v.At("I5").Number(), 0);
  EXPECT_NE(v.At("A4").Bottom, "");
  EXPECT_NE(v.At("N5").Bottom, "");
  // Methods and increments: nothing below Zacatek.
  for (const char* f : {"ZpZZasob", "Prirusty"})
    for (const char* a : {"A5", "B5", "H5"}) EXPECT_EQ(s[f].At(a).Type, '-') << f << a;
}

// District, administration and unit cover the same two divisions, so the three totals must all be
// 1.25 + 2.5 = 3.75, and none may be left out or added twice because it equals the one before.
TEST_F(SummaryWorkbooks, OddOrgUrWithOneDistrictGivesThreeEqualTotals) {
  auto& set = Flagged(TSummarySlot::OddeleniPoOrgUrovnich);
  set.FreeAll();
  for (int odd : {1, 2}) {
    auto& row = Add<TOddeleniPoOrgUrovnich>(set, std::to_string(odd));
    row.NOdd = odd;
    row.NORG_UROVEN1 = 5;
    row.NORG_UROVEN2 = 7;
    row.NPlocha = odd * 1.25;
  }
  Run();
  const TOracleSheet s = Read("OddOrgUr");
  EXPECT_EQ(s.At("D5").Number(), 1);
  EXPECT_EQ(s.At("D6").Number(), 2);
  EXPECT_EQ(s.At("E6").Number(), 2.5);
  struct Line { const char* row; const char* caption; bool district; };
  for (const Line& l : {Line{"7", "Celkem za revír:", true}, Line{"8", "Celkem za správu:", false},
                        Line{"9", "Celkem za LHC:", false}}) {
    const std::string r = l.row;
    EXPECT_EQ(s.Text("A" + r), l.caption);
    EXPECT_EQ(s.At("B" + r).Number(), 5);
    // Only the district line carries a code in column C; the lines for the administration and the
    // unit leave it empty.
    EXPECT_EQ(s.Empty("C" + r), !l.district) << r;
    EXPECT_EQ(s.At("E" + r).Number(), 3.75);
    EXPECT_NE(s.At("A" + r).Bottom, "");
  }
  EXPECT_TRUE(s.Empty("A10"));
}

// Division 3 has the district code 1 again, but under another administration, so the codes have to
// be compared as a pair.
TEST_F(SummaryWorkbooks, AdministrationAndDistrictChangesInOddOrgUr) {
  auto& set = Flagged(TSummarySlot::OddeleniPoOrgUrovnich);
  set.FreeAll();
  struct Row { int odd, spr, rev; };
  for (const Row& r : {Row{1, 1, 1}, Row{2, 1, 2}, Row{3, 2, 1}}) {
    auto& row = Add<TOddeleniPoOrgUrovnich>(set, std::to_string(r.odd));
    row.NOdd = r.odd;
    row.NORG_UROVEN1 = r.spr;
    row.NORG_UROVEN2 = r.rev;
    row.NPlocha = r.odd;
  }
  Run();
  const TOracleSheet s = Read("OddOrgUr");
  // Rows from 5 on, in order. After division 2 both levels change: the district closes with 2,
  // then the administration with 1 + 2 = 3. The last division closes district and administration
  // with 3 each and the unit with 1 + 2 + 3 = 6.
  const std::vector<std::pair<std::string, double>> expected = {
      {"", 1}, {"Celkem za revír:", 1}, {"", 2}, {"Celkem za revír:", 2}, {"Celkem za správu:", 3},
      {"", 3}, {"Celkem za revír:", 3}, {"Celkem za správu:", 3}, {"Celkem za LHC:", 6}};
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::string r = std::to_string(5 + i);
    EXPECT_EQ(s.Text("A" + r), expected[i].first) << r;
    EXPECT_EQ(s.At("E" + r).Number(), expected[i].second) << r;
  }
  // The district total names the district that ended.
  EXPECT_EQ(s.At("C8").Number(), 2);
  EXPECT_EQ(s.At("B9").Number(), 1);
}

TEST_F(SummaryWorkbooks, ZpZZasobLeavesOneEmptyRowBetweenMethods) {
  auto& set = Flagged(TSummarySlot::ZpusobZjZasob);
  set.FreeAll();
  struct Row { int method; double area; };
  int k = 0;
  // Method 2 is entered first but expected second. Method 1 takes rows 5 and 6 with the total 1 +
  // 2 = 3 in row 7; after the empty row 8, method 2 has its row 9 and the total 4 in row 10.
  for (const Row& r : {Row{2, 4}, Row{1, 1}, Row{1, 2}}) {
    auto& row = ListingRow<TZpusobZjZasob>(set, std::to_string(k), 1, std::to_string(k).c_str());
    row.NM_Z_ZASOBY = r.method;
    row.NPSK_P = r.area;
    ++k;
  }
  Run();
  const TOracleSheet s = Read("ZpZZasob");
  EXPECT_EQ(s.At("B5").Number(), 1);
  EXPECT_EQ(s.At("B6").Number(), 1);
  EXPECT_EQ(s.Text("A7"), "Součet za způsob zj.zás. 1");
  EXPECT_EQ(s.At("H7").Number(), 3);
  EXPECT_NE(s.At("A6").Bottom, "");
  EXPECT_NE(s.At("A7").Bottom, "");
  for (const char* a : {"A8", "B8", "H8"}) EXPECT_TRUE(s.Empty(a)) << a;
  EXPECT_EQ(s.At("B9").Number(), 2);
  EXPECT_EQ(s.Text("A10"), "Součet za způsob zj.zás. 2");
  EXPECT_EQ(s.At("H10").Number(), 4);
  for (const char* a : {"A11", "B11", "H11"}) EXPECT_TRUE(s.Empty(a)) << a;
}

TEST_F(SummaryWorkbooks, PrirustyTotalsPerCategoryAndStatusOfRoundedValues) {
  auto& set = Flagged(TSummarySlot::PrirustyPoHS_ZvlSt_Ktg);
  set.FreeAll();
  struct Row { const char* zvl; int hs; double cbp; };
  // The values are halves on purpose. Status A gives 2 for 2.5 and 1 for 1.4, together 3; status B
  // gives 0 for 0.5. Summing first and rounding afterwards would make 4 out of 4.4.
  for (const Row& r : {Row{"B", 1, 0.5}, Row{"A", 1, 2.5}, Row{"A", 3, 1.4}}) {
    auto& row = Add<TPrirustyPoHS_ZvlSt_Ktg>(set, std::string(r.zvl) + std::to_string(r.hs));
    row.NKtg = "H";
    row.NZvlSt = r.zvl;
    row.NHS = r.hs;
    row.NCBP = r.cbp;
    row.NPMP = 1.5;
    row.NCPP = 10;
  }
  Run();
  const TOracleSheet s = Read("Prirusty");
  EXPECT_EQ(s.Text("C5"), "A");
  EXPECT_EQ(s.At("E5").Number(), 2);  // 2.5 to even
  EXPECT_EQ(s.At("F5").Number(), 2);
  EXPECT_EQ(s.At("D6").Number(), 3);
  // The caption names the category alone, yet the total closes a category and status together.
  // That is why the same text stands again in row 9 for status B.
  EXPECT_EQ(s.Text("B7"), "celkem za kategorii: H");
  EXPECT_EQ(s.At("E7").Number(), 3);
  // Two rows of 1.5, each rounded to 2 before they are added; the unrounded sum would be 3. The
  // unit line has three of them, hence 6.
  EXPECT_EQ(s.At("F7").Number(), 4);
  EXPECT_EQ(s.At("G7").Number(), 20);
  EXPECT_EQ(s.Text("C8"), "B");
  EXPECT_EQ(s.At("E8").Number(), 0);  // 0.5 to even
  EXPECT_EQ(s.Text("B9"), "celkem za kategorii: H");
  // The unit sums the rounded values: 3, not the 4 of the unrounded 4.4.
  EXPECT_EQ(s.Text("B10"), "celkem za LHC: ");
  EXPECT_EQ(s.At("E10").Number(), 3);
  EXPECT_EQ(s.At("F10").Number(), 6);
  EXPECT_EQ(s.At("G10").Number(), 30);
  EXPECT_NE(s.At("A9").Bottom, "");
  EXPECT_TRUE(s.Empty("B11"));
}

// The plain listings: every cell of one row where its layout puts it.
TEST_F(SummaryWorkbooks, ListingsPlaceTheirCellsRelativeToZacatek) {
  auto& kat = Flagged(TSummarySlot::PorostyPoKategoriich);
  kat.FreeAll();
  auto& k = Add<TPorostyPoKategoriich>(kat, "1");
  k.NKategorie = "10";
  k.NOdd = 3;
  k.NDil = "B";
  k.NPor = "2";
  k.NPlocha = 1.5;
  k.NPrekryv = 0.25;
  auto& prob = Flagged(TSummarySlot::ProbirkyVEtazich4);
  prob.FreeAll();
  for (int i : {1, 2}) {
    auto& row = ListingRow<TProbirkyVEtazich>(prob, std::to_string(i), i, "a");
    // Area i and 2 * i for i = 1 and 2 give the totals 3 and 6 in G8 and H8. The rows stand in 5
    // and 6, row 7 is left with its line, and the total follows in row 8.
    row.NPlochaProb = i;
    row.NPSK_P = 2 * i;
  }
  auto& vel = Flagged(TSummarySlot::VelkeTezby);
  vel.FreeAll();
  auto& v = ListingRow<TVelkeTezby>(vel, "1", 4, "b");
  v.NVEK = 90;
  v.NProcentoTezby = 30;
  v.NPlochaDleProcenta = 0.6;
  v.NPlochaTezby = 2;
  v.NObjemTezby = 500;
  auto& duv = Flagged(TSummarySlot::DuvodyTezbyVsechny);
  duv.FreeAll();
  auto& d1 = ListingRow<TDuvodyTezbyVsechny>(duv, "1", 5, "c");
  d1.NDUVOD = "K";
  d1.NDuvTxt = "kůrovec";
  d1.NObjemTezby = 7;
  ListingRow<TDuvodyTezbyVsechny>(duv, "2", 6, "d");
  // The management sets left out of the summaries: 11 and 45.
  TCisHsMN* sets = u.unit->GetCiselNerion()->GetCisHsMN();
  sets->FreeAll();
  for (int hs : {11, 12, 45}) {
    // Adds the new row and makes it the current one; the next line fetches it from there, so
    // nothing may move the set's current row in between.
    sets->SetNovyPrvekVzdy("HS" + std::to_string(hs));
    auto* set = static_cast<TCisHs*>(sets->GetAktualniPrvek());
    set->CISLO_HS = hs;
    // "A" lets a management set into the summaries and "N" keeps it out. With 12 let in, the
    // heading of DUV_TEZBVse names 11 and 45.
    set->SetJdeDoSestavDTO(hs == 12 ? "A" : "N");
  }
  auto& myt = Flagged(TSummarySlot::MytEtZakm6);
  myt.FreeAll();
  auto& m = ListingRow<TMytEtZakm6>(myt, "1", 8, "e");
  // One of the sets marked "N". The row is still expected in MytZakm6, so this layout lists what
  // the set holds and does not filter by that mark.
  m.NHS = 45;
  m.NZAKM = 5;
  m.NZas_Celk = 300;
  auto& kub = Flagged(TSummarySlot::KubikyTezbyDleDrevin);
  kub.FreeAll();
  auto& kb = Add<TKubikyTezbyDleDrevin>(kub, "1");
  kb.Drev = "SM";
  kb.Vek_st = 9;
  kb.Objem_TezSkut = 120;
  // Halves again: 30.5 is written as 30 and the 31.5 below as 32, each going to the even
  // neighbour.
  kb.PrumTloustka = 30.5;
  kb.ObjemTezDleProc = 100;
  kb.PrumTloustkaSpoc = 31.5;
  Run();
  EXPECT_TRUE(u.messages.Shown.empty());
  auto s = Read({"porPoKtg", "Nad40", "VEL_TEZB", "DUV_TEZBVse", "MytZakm6", "SKubTezDr"});
  const TOracleSheet& p = s["porPoKtg"];
  EXPECT_EQ(p.At("B5").Number(), 10);
  EXPECT_EQ(p.At("C5").Number(), 3);
  EXPECT_EQ(p.Text("D5"), "B");
  EXPECT_EQ(p.At("F5").Number(), 1.5);
  EXPECT_EQ(p.At("G5").Number(), 0.25);
  EXPECT_EQ(p.At("F5").Format, "0.00");
  EXPECT_EQ(p.Text("J2"), "31.12.2019");
  // Thinnings from Zacatek's own row, the total below a thick line.
  const TOracleSheet& n = s["Nad40"];
  EXPECT_EQ(n.At("B5").Number(), 1);
  EXPECT_EQ(n.Text("E5"), "a");
  EXPECT_EQ(n.At("B6").Number(), 2);
  EXPECT_NE(n.At("A7").Bottom, "");
  EXPECT_EQ(n.Text("A8"), "Celkem :");
  EXPECT_EQ(n.At("G8").Number(), 3);
  EXPECT_EQ(n.At("H8").Number(), 6);
  EXPECT_EQ(n.At("G8").Format, "0.00");
  const TOracleSheet& ve = s["VEL_TEZB"];
  EXPECT_EQ(ve.At("B5").Number(), 4);
  EXPECT_EQ(ve.At("G5").Number(), 90);
  EXPECT_EQ(ve.At("H5").Number(), 30);
  EXPECT_EQ(ve.At("I5").Number(), 0.6);
  EXPECT_EQ(ve.At("J5").Number(), 2);
  EXPECT_EQ(ve.At("K5").Number(), 500);
  // Two sheet rows per felling; an empty reason leaves "Důvod:" alone.
  const TOracleSheet& du = s["DUV_TEZBVse"];
  EXPECT_EQ(du.Text("I5"), "K");
  EXPECT_EQ(du.At("K5").Number(), 7);
  EXPECT_EQ(du.Text("B6"), "Důvod:kůrovec");
  EXPECT_EQ(du.At("B7").Number(), 6);
  EXPECT_EQ(du.Text("B8"), "Důvod:");
  EXPECT_EQ(du.Text("B3"), "Neuvedené HS: 11,45");
  const TOracleSheet& my = s["MytZakm6"];
  EXPECT_EQ(my.At("A5").Number(), 45);
  EXPECT_EQ(my.At("B5").Number(), 8);
  EXPECT_EQ(my.At("G5").Number(), 5);
  EXPECT_EQ(my.At("I5").Number(), 300);
  // Felled volumes: the title cell, rows from Zacatek(1), diameters to even.
  const TOracleSheet& kt = s["SKubTezDr"];
  EXPECT_EQ(kt.Text("D3"), "Těžby dle dřevin a věkových stupňů");
  EXPECT_EQ(kt.Text("B5"), "SM");
  EXPECT_EQ(kt.At("C5").Number(), 9);
  EXPECT_EQ(kt.At("E5").Number(), 30);
  EXPECT_EQ(kt.At("G5").Number(), 32);
}

// A template without "Zacatek" ends the run with the workbook layer's
// error; the workbooks saved before it stay.
TEST_F(SummaryWorkbooks, ATemplateWithoutZacatekEndsTheRun) {
  // Works on a copy of the templates in the scratch folder, so that spoiling one of them doesn't
  // touch the build's data. The next SetUp points the program folder back to the original.
  const std::string folder = scratch.Path() + "program";
  std::filesystem::create_directories(folder + "/sablony");
  for (const auto& f : std::filesystem::directory_iterator(std::string(SX_BUILD_DATA) + "/sablony"))
    std::filesystem::copy_file(f.path(), folder + "/sablony/" + f.path().filename().string());
  // PLO's template has no range named "Zacatek", so under the name of Hol_vxyz it stands for a
  // template that lacks it. overwrite_existing is needed because the proper template was copied
  // just before.
  std::filesystem::copy_file(folder + "/sablony/PLO.xltx", folder + "/sablony/Hol_vxyz.xltx",
                             std::filesystem::copy_options::overwrite_existing);
  SetExcelProgramFolder(folder);
  // VEL_TEZB comes before the spoiled entry and ZpZZasob after it; both are flagged to show that
  // the earlier file stays and the later one is not begun.
  Flagged(TSummarySlot::VelkeTezby).FreeAll();
  auto& hol = Flagged(TSummarySlot::Holiny_vxyz);
  hol.FreeAll();
  ListingRow<THoliny_vxyz>(hol, "1", 1, "a");
  Flagged(TSummarySlot::ZpusobZjZasob).FreeAll();
  EXPECT_ANY_THROW(Run());
  EXPECT_TRUE(Exists("VEL_TEZB"));
  EXPECT_FALSE(Exists("Hol_vxyz"));
  EXPECT_FALSE(Exists("ZpZZasob"));
}

// ---------------------------------------------------------------- task workbooks

namespace {

struct TTaskRow {
  int sprava, revir, odd;
};

// Fills a set with stands that differ in administration, district and division alone. Each has
// area 0.5 and volume 10, so a total tells how many stands it covers: 2.5 and 50 are five stands,
// 3.5 and 70 are seven. It empties the set first and can be called again on the same one.
void AddTasks(TSouhrnnaMnozina& set, const std::vector<TTaskRow>& rows) {
  set.FreeAll();
  int k = 0;
  for (const TTaskRow& t : rows) {
    auto& row = ListingRow<TUkoly>(set, std::to_string(k++), t.odd, "a");
    row.NSprava = t.sprava;
    row.NRevir = t.revir;
    row.NVEK = 40;
    row.NPSK_P = 2;
    row.NZAS_CEL = 100;
    row.NPlochaTezby = 0.5;
    row.NObjemTezby = 10;
    row.NNalehavost = 1;
    row.NNasobnost = 2;
  }
}

}  // namespace

// Rows as they stand after the template rows 7-12 are deleted: the first
// page's data from row 7.
TEST_F(SummaryWorkbooks, TaskWorkbooksPutFiveStandsToAPageWithTheirTotals) {
  // Seven stands of one district.
  std::vector<TTaskRow> seven;
  // Seven stands fill one page of five and leave two for the second, so the page sums are 2.5 and
  // 1 while the district total runs on to 3.5.
  for (int i = 1; i <= 7; ++i) seven.push_back({3, 4, i});
  AddTasks(Flagged(TSummarySlot::UkolyTV), seven);
  // Five stands, then another district of the same administration.
  std::vector<TTaskRow> five;
  for (int i = 1; i <= 5; ++i) five.push_back({3, 4, i});
  five.push_back({3, 6, 9});
  AddTasks(Flagged(TSummarySlot::UkolyTezby), five);
  AddTasks(Flagged(TSummarySlot::UkolyTVDo40), {});
  u.box.Lines.clear();
  Run();
  EXPECT_TRUE(u.messages.Shown.empty());
  auto s = Read({"ukTV", "ukolyTez", "ukTVdo40"});

  const TOracleSheet& tv = s["ukTV"];
  EXPECT_EQ(tv.Text("C1"), "201001 - Zkušební LHC");
  EXPECT_EQ(tv.Text("P1"), "01.01.2010");
  EXPECT_EQ(tv.Text("R1"), " - ");
  EXPECT_EQ(tv.Text("S1"), "31.12.2019");
  const char* years = "JKLMNOPQRS";
  for (int k = 0; k < 10; ++k) EXPECT_EQ(tv.At(std::string(1, years[k]) + "6").Number(), 2010 + k);
  EXPECT_EQ(tv.At("C3").Number(), 3);
  EXPECT_EQ(tv.At("F3").Number(), 4);
  // A stand takes three rows, so the five of the first page start in rows 7, 10, 13, 16 and 19.
  // The caption is made of division, part, stand and storey; the mark "a" is not in it.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(tv.Text("A" + std::to_string(7 + 3 * k)), std::to_string(k + 1) + " A 1 1");
  EXPECT_EQ(tv.At("C7").Number(), 40);
  EXPECT_EQ(tv.At("D7").Number(), 2);
  EXPECT_EQ(tv.At("I7").Number(), 2);
  for (const char* a : {"A22", "A23", "F22", "F23"}) EXPECT_TRUE(tv.Empty(a)) << a;
  // The page line, then a break and the head again (same administration
  // and district, the years copied), stands 6 and 7 and the four lines.
  EXPECT_TRUE(tv.Empty("A24"));
  EXPECT_EQ(tv.At("F24").Number(), 2.5);
  EXPECT_EQ(tv.At("G24").Number(), 50);
  // The break comes after the page line, so the repeated head begins in row 25, and the stands of
  // the second page begin six rows further on, in row 31.
  EXPECT_EQ(tv.Breaks, std::vector<int>{24});
  EXPECT_EQ(tv.Text("C25"), "201001 - Zkušební LHC");
  EXPECT_EQ(tv.Text("A26"), "Úkoly výchovy");
  EXPECT_EQ(tv.At("C27").Number(), 3);
  EXPECT_EQ(tv.At("F27").Number(), 4);
  EXPECT_EQ(tv.Text("A29"), "Porost");
  EXPECT_EQ(tv.At("J30").Number(), 2010);
  EXPECT_EQ(tv.Text("A31"), "6 A 1 1");
  EXPECT_EQ(tv.Text("A34"), "7 A 1 1");
  struct Line { const char* row; const char* label; double area; int volume; };
  // Checks summary lines by caption, area in column F and volume in column G. The page line has no
  // caption, which the tests pass as "".
  auto lines = [](const TOracleSheet& sh, std::initializer_list<Line> ls) {
    for (const Line& l : ls) {
      const std::string r = l.row;
      EXPECT_EQ(sh.Text("A" + r), l.label) << r;
      EXPECT_EQ(sh.At("F" + r).Number(), l.area) << r;
      EXPECT_EQ(sh.At("G" + r).Number(), l.volume) << r;
    }
  };
  lines(tv, {{"37", "", 1, 20}, {"38", "celkem za revír : ", 3.5, 70}, {"39", "celkem za správu : ", 3.5, 70},
             {"40", "celkem za celé LHC : ", 3.5, 70}});
  EXPECT_EQ(tv.MaxRow, 40);

  // Five stands and a new district: the page line at once, the district
  // line, a new page; no administration line before it.
  const TOracleSheet& tez = s["ukolyTez"];
  // The fifth stand ends in row 21. Because the district ends with it, the page line follows
  // directly in row 22 instead of row 24 as on a full page that goes on.
  lines(tez, {{"22", "", 2.5, 50}, {"23", "celkem za revír : ", 2.5, 50}});
  EXPECT_EQ(tez.Breaks, std::vector<int>{23});
  EXPECT_EQ(tez.At("C26").Number(), 3);
  EXPECT_EQ(tez.At("F26").Number(), 6);
  EXPECT_EQ(tez.Text("A30"), "9 A 1 1");
  // The second page holds one stand, and so does its district: 0.5 and 10. The administration
  // covers both districts, six stands, which gives 3 and 60.
  lines(tez, {{"33", "", 0.5, 10}, {"34", "celkem za revír : ", 0.5, 10}, {"35", "celkem za správu : ", 3, 60},
              {"36", "celkem za celé LHC : ", 3, 60}});
  // The other workbooks report no steps.
  EXPECT_EQ(std::count_if(u.box.Lines.begin(), u.box.Lines.end(),
                          [](const std::string& l) { return l == "do ukTV.xlt 27 "; }),
            1);

  // An empty set: a head without administration and district, the four
  // lines with zero sums at rows 7 to 10.
  const TOracleSheet& e = s["ukTVdo40"];
  EXPECT_TRUE(e.Empty("C3"));
  EXPECT_TRUE(e.Empty("F3"));
  EXPECT_EQ(e.At("J6").Number(), 2010);
  lines(e, {{"7", "", 0, 0}, {"8", "celkem za revír : ", 0, 0}, {"9", "celkem za správu : ", 0, 0},
            {"10", "celkem za celé LHC : ", 0, 0}});
  EXPECT_EQ(e.MaxRow, 10);
  EXPECT_TRUE(e.Breaks.empty());

  // Entry 28 with a change of district and of administration: its progress
  // lines hold steps 1 to 28, never 16. The plan's start as the sample unit
  // holds it ("yyyy-mm-dd") gives the years of its year row.
  TParadox98DivisionIO io = Paradox98DivisionIO();
  io.NactiLHC = [](TOvr98&, TLHC& lhc) {
    FillUnitHeader(lhc);
    lhc.LHP_OD = "2021-01-01";
  };
  SetParadox98DivisionIO(io);
  std::vector<TTaskRow> changes;
  // Six stands pass the page limit, then the district changes and finally the administration, so
  // one run goes through the page, district and administration branches that the steps report.
  for (int i = 1; i <= 6; ++i) changes.push_back({3, 4, i});
  changes.push_back({3, 6, 7});
  changes.push_back({5, 1, 8});
  AddTasks(Flagged(TSummarySlot::UkolyTV), changes);
  GetSummarySet(*u.unit, TSummarySlot::UkolyTezby)->ProvadetVypocet = false;
  GetSummarySet(*u.unit, TSummarySlot::UkolyTVDo40)->ProvadetVypocet = false;
  // The first run has already left step lines for ukTV; they must go, or they could stand in for
  // steps that the second run misses.
  u.box.Lines.clear();
  Run();
  for (int step = 1; step <= 28; ++step)
    EXPECT_EQ(u.box.Has("do ukTV.xlt " + std::to_string(step) + " "), step != 16) << step;
  const TOracleSheet sample = Read("ukTV");
  EXPECT_EQ(sample.Text("P1"), "2021-01-01");
  for (int k = 0; k < 10; ++k) EXPECT_EQ(sample.At(std::string(1, years[k]) + "6").Number(), 2021 + k);
}

// ---------------------------------------------------------------- nature-protection workbooks

namespace {

// One group of the protection summaries, as passed to both sets. The level code and level name are
// used for all three organisation levels alike, so a group's caption repeats the name three times.
struct TGroupRow {
  const char* kind;
  int code;
  const char* name;
  int zone;
  const char* level;  // the organisation levels' codes
  int division;
  const char* levelName;
  double porPuda, bzl;
};

}  // namespace

TEST_F(SummaryWorkbooks, ProtectionWorkbooksByKindAreaZoneAndGroup) {
  auto& groups = Flagged<TSkupinyOchrPrirMN>(TSummarySlot::SkupinyOchrPrir);
  groups.FreeAll();
  auto& areas = Flagged<TPlochyOchrPrirMN>(TSummarySlot::PlochyOchrPrir);
  areas.FreeAll();
  // CHKO 5 in zones 1 (one group over divisions 3 and 4) and 2 (a group of
  // levels named "*"), NP 9 without a zone, two bird areas.
  const TGroupRow rows[] = {
      {"CHKO", 5, "CHKO-Křivoklátsko", 1, "1", 4, "Správa A", 0.5, 0},
      {"CHKO", 5, "CHKO-Křivoklátsko", 1, "1", 3, "Správa A", 0.5, 0},
      {"CHKO", 5, "CHKO-Křivoklátsko", 2, "2", 3, "*bez názvu", 0, 2},
      {"NP", 9, "NP-Šumava", 0, "1", 3, "Správa A", 1, 0},
      {"PO", 102, "PO-Ptáci B", 0, "1", 3, "Správa A", 2, 0},
      {"PO", 101, "PO-Ptáci A", 0, "1", 3, "Správa A", 1, 0},
  };
  for (const TGroupRow& g : rows) {
    // Finds the group or makes it. The division is part of what identifies a group, so divisions 3
    // and 4 give two rows here, while the area set below, which takes no division, gets one row
    // for both.
    TSkupinyOchrPrir* row = groups.najdiNeboVytvorPrvekOchr(g.kind, g.code, g.name, g.zone, g.level, g.level, g.level,
                                                            g.division, g.levelName, g.levelName, g.levelName);
    ASSERT_NE(row, nullptr);
    // Added, not assigned, because the row may exist already. For CHKO 5 in zone 1 the area row
    // receives 0.5 twice and ends at 1.
    row->porPuda += g.porPuda;
    row->Bzl_Pl += g.bzl;
    row->ZkrDilPorPSK = "A1a";
    TPlochyOchrPrir* area = areas.najdiNeboVytvorPrvekOchr(g.kind, g.code, g.name, g.zone);
    ASSERT_NE(area, nullptr);
    area->porPuda += g.porPuda;
    area->Bzl_Pl += g.bzl;
  }
  // Shares of 1/32, 2/32 and 3/32: 3.125, 6.25 and 9.375 %, halves to even.
  areas.plochaLHC = 32;
  Run();
  EXPECT_TRUE(u.messages.Shown.empty());
  auto s = Read(std::vector<std::string>{"SkOchrPrir", "OchrPrSum"});

  // SkOchrPrir: rows 6-19 (the samples) gone, output from row 6.
  const TOracleSheet& sk = s["SkOchrPrir"];
  EXPECT_EQ(sk.Text("A2"), "LHC: Zkušební LHC");
  EXPECT_EQ(sk.Text("E2"), "Platnost: 01.01.2010 - 31.12.2019");
  // Column and text of each line from row 6 on. The order differs from the order of entry:
  // division 3 comes before 4 and bird area 101 before 102. A level name that starts with "*" is
  // written as empty, and the total's caption then ends after "Celkem ".
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"B", "Chráněné krajinné oblasti (CHKO) "},
      {"A", "Křivoklátsko  1.zóna"},
      {"B", "Správa A,Správa A,Správa A"},
      {"B", ""},  // division 4 of the same group
      {"A", "Celkem Správa A,Správa A,Správa A"},
      {"A", "Celkem Křivoklátsko  1.zóna"},
      {"A", "Křivoklátsko  2.zóna"},
      {"B", ""},
      {"A", "Celkem "},
      {"A", "Celkem Křivoklátsko  2.zóna"},
      {"A", "Celkem za CHKO Křivoklátsko"},
      {"A", "Celkem CHKO za LHC: "},
      {"B", "Národní parky   "},
      {"A", "Šumava  0.zóna"},
      {"B", "Správa A,Správa A,Správa A"},
      {"A", "Celkem Správa A,Správa A,Správa A"},
      {"A", "Celkem Šumava  0.zóna"},
      {"A", "Celkem za NP Šumava"},
      {"A", "Celkem NP za LHC: "},
      {"B", "NATURA 2000 - Ptačí oblasti (PO)"},
      {"A", "PO-Ptáci A"},
      {"B", "Správa A,Správa A,Správa A"},
      {"A", "Celkem Správa A,Správa A,Správa A"},
      {"A", "Celkem za PO Ptáci A"},
      {"A", "PO-Ptáci B"},
      {"B", "Správa A,Správa A,Správa A"},
      {"A", "Celkem Správa A,Správa A,Správa A"},
      {"A", "Celkem za PO Ptáci B"},
      {"A", "Celkem PO za LHC: "},
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string r = std::to_string(6 + i);
    EXPECT_EQ(sk.Text(lines[i].first + r), lines[i].second) << r;
  }
  EXPECT_EQ(sk.At("C8").Number(), 3);
  EXPECT_EQ(sk.At("C9").Number(), 4);
  // Divisions 3 and 4 with 0.5 each. Counting from row 6, the total is the fifth line.
  EXPECT_EQ(sk.At("E10").Number(), 1);   // the group total
  EXPECT_EQ(sk.At("H15").Number(), 2);   // zone 2: stands, unstocked and other land
  EXPECT_EQ(sk.At("H16").Number(), 3);   // the area
  EXPECT_EQ(sk.At("I17").Number(), 0);   // zeros written too
  EXPECT_EQ(sk.At("E34").Number(), 3);
  EXPECT_EQ(sk.At("E8").Format, "0.00");
  EXPECT_EQ(sk.MaxRow, 34);

  // OchrPrSum: framed headings and totals, shares in column 8.
  const TOracleSheet& sum = s["OchrPrSum"];
  EXPECT_EQ(sum.Text("B2"), "Zkušební LHC");
  EXPECT_EQ(sum.Text("E2"), "Platnost: 01.01.2010 - 31.12.2019");
  struct Line { int row; const char* code; const char* text; double area; double share; };
  // A negative area marks a heading, which has no numbers; its frame is checked instead. The
  // shares are taken of 32 ha: 1 ha is 3.125 and is written as 3.12, 3 ha is 9.375 and is written
  // as 9.38.
  for (const Line& l : {Line{5, "", "Chráněné krajinné oblasti (CHKO)", -1, -1},
                        Line{6, "5", "Křivoklátsko  1.zóna", 1, 3.12}, Line{7, "5", "Křivoklátsko  2.zóna", 2, 6.25},
                        Line{8, "", "Celkem  za CHKO:", 3, 9.38}, Line{9, "", "Národní parky (NP)", -1, -1},
                        Line{10, "9", "Šumava  0.zóna", 1, 3.12}, Line{11, "", "Celkem  za NP:", 1, 3.12},
                        Line{12, "", "NATURA 2000 - Ptačí oblasti (PO)", -1, -1}, Line{13, "101", "Ptáci A", 1, 3.12},
                        Line{14, "102", "Ptáci B", 2, 6.25}, Line{15, "", "Celkem  za PO:", 3, 9.38}}) {
    const std::string r = std::to_string(l.row);
    EXPECT_EQ(sum.At("A" + r).Value, l.code) << r;
    EXPECT_EQ(sum.Text("B" + r), l.text) << r;
    if (l.area >= 0) {
      EXPECT_EQ(sum.At("F" + r).Number(), l.area) << r;
      EXPECT_EQ(sum.At("H" + r).Number(), l.share) << r;
    } else {
      // The upper edge of the frame is looked up as the bottom border of the row above, the one
      // side that the reader script reports.
      EXPECT_NE(sum.At("A" + std::to_string(l.row - 1)).Bottom, "") << r;
      EXPECT_NE(sum.At("H" + r).Bottom, "") << r;
    }
  }
  EXPECT_NE(sum.At("A7").Bottom, "");  // framing the kind total
  EXPECT_EQ(sum.MaxRow, 200);
  // MaxRow is 200 however few lines are filled, so the end of the output is shown by the empty
  // cell below the last total.
  EXPECT_TRUE(sum.Empty("B16"));
  // The kind heading's characters: bold Arial 10.
  std::ofstream(scratch.Path() + "font.py") << R"(import sys, zipfile, openpyxl
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
fonts = []
z = zipfile.ZipFile(sys.argv[1])
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        runs = si.findall('m:r', ns)
        if runs and ''.join(r.find('m:t', ns).text for r in runs).startswith('Chr'):
            for r in runs:
                pr = r.find('m:rPr', ns)
                fonts.append(None if pr is None else (pr.find('m:rFont', ns).get('val'), pr.find('m:sz', ns).get('val'), pr.find('m:b', ns) is not None))
if not fonts:
    f = openpyxl.load_workbook(sys.argv[1])['List1']['B5'].font
    fonts.append((f.name, str(int(f.sz)), bool(f.b)))
print(all(f == ('Arial', '10', True) for f in fonts))
)";
  // The script looks at the heading's rich-text runs and falls back to the font of cell B5 if it
  // finds none. The list it tests is therefore not empty, and "True" can't come from a check of
  // nothing.
  EXPECT_EQ(rtl::test::RunCapture(std::string(SX_PYTHON) + " " + scratch.Path() + "font.py '" + Output("OchrPrSum") + "'"),
            "True\n");

  // A unit area of 0.001 leaves column 8 as the template has it; two areas
  // of one zoned kind get an area total each.
  areas.plochaLHC = 0.001;
  // A second area of the same kind. In the first run CHKO had one area and no total of its own;
  // now each area gets a line, 3 for the first and 4 for this one, and the kind's total becomes 7.
  areas.najdiNeboVytvorPrvekOchr("CHKO", 6, "CHKO-Brdy", 1)->porPuda = 4;
  // Leaves SkOchrPrir out of the second run, as only the shares and area totals of OchrPrSum are
  // of interest here.
  groups.ProvadetVypocet = false;
  Run();
  const TOracleSheet again = Read("OchrPrSum");
  for (int r = 5; r <= 18; ++r) EXPECT_EQ(again.At("H" + std::to_string(r)).Type, '-') << r;
  EXPECT_EQ(again.Text("B6"), "Křivoklátsko  1.zóna");
  EXPECT_EQ(again.Text("B8"), "Celkem CHKO Křivoklátsko:");
  EXPECT_EQ(again.At("F8").Number(), 3);
  EXPECT_EQ(again.Text("B9"), "Brdy  1.zóna");
  EXPECT_EQ(again.Text("B10"), "Celkem CHKO Brdy:");
  EXPECT_EQ(again.Text("B11"), "Celkem  za CHKO:");
  EXPECT_EQ(again.At("F11").Number(), 7);
}
