// The summary set base: row lookup through the name index as rows come, go
// and are renamed, and the table writer with its lines and variations, its
// engine errors and an untouched file when the run flag is off.
#include <gtest/gtest.h>

#include <fstream>

#include "db/Errors.h"
#include "db/Table.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "statistics/SummarySet.h"
#include "StatisticsFixture.h"
#include "ui/TestDriver.h"

using namespace stats::test;

namespace {

class TTestRadek : public TSouhrnnyRadek {
  SX_CLASS(TTestRadek)
 public:
  std::string nKod;
  int32_t nPocet = 0;
  double nPlocha = 0;
};

// The names given here are how the table card and SortByIntegerProperty reach the members, so they
// must match the strings used in TTestMN.
const TClassInfo& TTestRadek::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TTestRadek>("TTestRadek", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("nKod", &TTestRadek::nKod)
                                     .field("nPocet", &TTestRadek::nPocet)
                                     .field("nPlocha", &TTestRadek::nPlocha);
  return info;
}

// A set whose card, records and sort a test chooses.
class TTestMN : public TSouhrnnaMnozina {
  SX_CLASS(TTestMN)
 public:
  TTestMN() {
    SetElementClass(TTestRadek::StaticClass());
    PredponaName = "Test";
    Card.Label = "Test.db";
    // Each entry gives the field's name, type letter, size and the row property it is filled from.
    // The size 4 of KOD is what cuts "toolong" to "tool"; 'I' is read back as Long and 'N' as
    // Number.
    Card.Fields = {{"KOD", 'A', 4, "nKod"}, {"POCET", 'I', 0, "nPocet"}, {"PLOCHA", 'N', 0, "nPlocha"}};
  }
  TSummaryTableCard Card;
  bool Expand = false;  // two records per row, the second shown by its fields
  bool Sort = false;    // rows sorted by nPocet before the first record

  // Adds to the row of that key, or makes it when there is none. Add("ab", 1) and Add("AB", 2) end
  // in one row with nPocet 3, nPlocha about 0.3 and nKod "AB", the key given last.
  TTestRadek& Add(const std::string& key, int count) {
    auto& row = Row<TTestRadek>(key);
    row.nKod = key;
    row.nPocet += count;
    row.nPlocha += count / 10.0;
    return row;
  }

 protected:
  const TSummaryTableCard& TableCard() const override { return Card; }
  void BeforeRecords() override {
    if (Sort) SortByIntegerProperty("nPocet", true);
  }
  void WriteRecords(TSummaryRecordWriter& out) override {
    for (TElement* row : Prvky()) {
      out.Record(*row);
      // The text given here is shown instead of the usual line with the row's name: "Vkládám b/2"
      // after "Vkládám Test b".
      if (Expand) out.Record(*row, "Vkládám " + static_cast<TTestRadek*>(row)->nKod + "/2");
    }
  }
};

const TClassInfo& TTestMN::StaticClass() {
  return rtl::PlainClassInfo<TTestMN>("TTestMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

struct SummarySetTest : ::testing::Test {
  // Declared first and so destroyed last, after the table whose file lies in this folder.
  rtl::test::TempDir dir;
  TRecordingBox box;
  TTestMN set;
  db::TTable table;
  void SetUp() override {
    ui::test::EnsureApplication();
    table.SetTableName(Path());
    table.TableType = db::ttParadox;
    // The flag is off in a new set, and WriteTable would then do nothing.
    set.ProvadetVypocet = true;
  }
  std::string Path() const { return dir.File("test.db"); }
};

}  // namespace

TEST_F(SummarySetTest, RowsAreFoundByNameWithoutRegardToCase) {
  set.Add("ab", 1);
  set.Add("AB", 2);
  set.Add("cd", 3);
  ASSERT_EQ(set.GetPocetPrvku(), 2);
  EXPECT_EQ(static_cast<TTestRadek*>(set.FindRow("Ab"))->nPocet, 3);
  EXPECT_EQ(set.Prvky()[0]->GetName(), "Test ab");
  // An unknown name clears the current row and does not add one.
  set.SetJmenoAktualnihoPrvku("xx");
  EXPECT_EQ(set.GetAktualniPrvek(), nullptr);
  EXPECT_EQ(set.GetPocetPrvku(), 2);
  set.SetNovyPrvek("CD");  // exists: no new row, nothing current
  EXPECT_EQ(set.GetAktualniPrvek(), nullptr);
  EXPECT_EQ(set.GetPocetPrvku(), 2);

  // Renamed, freed and added from outside: the lookup follows.
  TElement* cd = set.FindRow("cd");
  // Renaming must move the index entry: the old name no longer finds the row and the new one does,
  // whatever its case.
  cd->SetName("Test ef");
  EXPECT_EQ(set.FindRow("cd"), nullptr);
  EXPECT_EQ(set.FindRow("EF"), cd);
  set.FreeElement(set.FindRow("ab"));
  EXPECT_EQ(set.FindRow("ab"), nullptr);
  set.SetNovyPrvekVzdy("Test ef");  // a second row of that name
  // Two rows now share the name. Freeing the one found first must leave the other reachable, not
  // drop the name from the index.
  set.FreeElement(cd);
  ASSERT_NE(set.FindRow("ef"), nullptr);
  EXPECT_NE(set.FindRow("ef"), cd);
  auto* foreign = new TTestRadek;
  foreign->SetName("gh");
  // The row is named "gh" without the prefix, while FindRow("gh") looks for "Test gh". It is found
  // only once it is renamed to that.
  set.InsertElement(0, foreign);
  EXPECT_EQ(set.FindRow("gh"), nullptr);  // inserted rows keep their names
  foreign->SetName("Test gh");
  EXPECT_EQ(set.FindRow("gh"), foreign);
  set.VymazVse();
  // An index entry left over from before the clearing would lead to a row that is gone, and the
  // Add below would use it.
  EXPECT_EQ(set.FindRow("gh"), nullptr);
  set.Add("gh", 1);
  EXPECT_EQ(set.GetPocetPrvku(), 1);
}

TEST_F(SummarySetTest, ManyRowsAreFoundQuickly) {
  // The first pass makes the rows and the second finds each again, so each count ends at 2.
  // Searching row by row would take some 400 million name comparisons over both passes. No time
  // limit is checked; a slow lookup shows only in the duration.
  for (int i = 0; i < 20000; ++i) set.Add(std::to_string(i), 1);
  for (int i = 0; i < 20000; ++i) set.Add(std::to_string(i), 1);
  EXPECT_EQ(set.GetPocetPrvku(), 20000);
  EXPECT_EQ(static_cast<TTestRadek*>(set.FindRow("19999"))->nPocet, 2);
}

TEST_F(SummarySetTest, WritesOneRecordPerRowWithItsLines) {
  // Added out of alphabetical order, so that the records show the order of the rows and not a
  // sorted one.
  set.Add("b", 2);
  set.Add("a", 1);
  set.Add("toolong", 3);
  set.WriteTable(table, &box);
  const std::vector<std::string> lines = {"Tvořím Test.db ",        "Otvírám Test.db ",      "Vkládám Test b",
                                          "Vkládám Test a",         "Vkládám Test toolong",  "Pred close Test.db ",
                                          "Za close Test.db "};
  EXPECT_EQ(box.Lines, lines);
  TSummaryTableContents t = ReadSummaryTable(Path());
  ASSERT_EQ(t.Rows.size(), 3u);
  EXPECT_EQ(t.KeyFields, 0);
  EXPECT_EQ(t.Text(0, "KOD"), "b");  // the order written
  EXPECT_EQ(t.Text(2, "KOD"), "tool");  // cut to the field's size
  EXPECT_EQ(t.Number(2, "POCET"), 3);
  EXPECT_NEAR(t.Number(2, "PLOCHA"), 0.3, 1e-12);
  EXPECT_EQ(t.Fields[1].type, db::FieldType::Long);
  EXPECT_EQ(t.Fields[2].type, db::FieldType::Number);
  EXPECT_FALSE(table.Active());

  // Written again: the table is made anew.
  set.FreeElement(set.FindRow("a"));
  // The progress box is optional; without one the table is written with no lines shown.
  set.WriteTable(table, nullptr);
  EXPECT_EQ(ReadSummaryTable(Path()).Rows.size(), 2u);
}

TEST_F(SummarySetTest, CardVariations) {
  struct Case {
    const char* name;
    std::string indexName;
    TIndexLine indexLine;
    bool afterCreate, expand, sort;
    // One label each for the create, index, open, before-close and after-close lines. An empty one
    // falls back to Card.Label: with "T1.db", "", "T3.db", "", "T5.db" the fourth line still reads
    // "Pred close Test.db ".
    std::array<std::string, 5> labels;
    std::vector<std::string> lines;
    std::vector<std::string> codes;
    int keyFields;
  };
  // The rows go in as b, a. With a primary index the table reads back as a, b although the lines
  // still say b first; in the sorted case the lines change too, because the rows themselves are
  // reordered before writing.
  const std::vector<Case> cases = {
      {"index", "AAA", TIndexLine::WithIndex, false, false, false, {},
       {"Tvořím Test.db ", "Indexuju Test.db ", "Otvírám Test.db ", "Vkládám Test b", "Vkládám Test a",
        "Pred close Test.db ", "Za close Test.db "},
       {"a", "b"}, 1},
      {"line without index", "", TIndexLine::Always, false, false, false, {},
       {"Tvořím Test.db ", "Indexuju Test.db ", "Otvírám Test.db ", "Vkládám Test b", "Vkládám Test a",
        "Pred close Test.db ", "Za close Test.db "},
       {"b", "a"}, 0},
      {"index without line", "ccc", TIndexLine::Never, false, false, false, {},
       {"Tvořím Test.db ", "Otvírám Test.db ", "Vkládám Test b", "Vkládám Test a", "Pred close Test.db ",
        "Za close Test.db "},
       {"a", "b"}, 1},
      {"index after create", "Vobi", TIndexLine::WithIndex, true, false, false, {},
       {"Tvořím Test.db ", "Otvírám Test.db ", "Vkládám Test b", "Vkládám Test a", "Pred close Test.db ",
        "Za close Test.db "},
       {"a", "b"}, 1},
      {"labels, expanded rows", "", TIndexLine::WithIndex, false, true, false,
       {"T1.db", "", "T3.db", "", "T5.db"},
       {"Tvořím T1.db ", "Otvírám T3.db ", "Vkládám Test b", "Vkládám b/2", "Vkládám Test a", "Vkládám a/2",
        "Pred close Test.db ", "Za close T5.db "},
       {"b", "b", "a", "a"}, 0},
      {"sorted", "", TIndexLine::WithIndex, false, false, true, {},
       {"Tvořím Test.db ", "Otvírám Test.db ", "Vkládám Test a", "Vkládám Test b", "Pred close Test.db ",
        "Za close Test.db "},
       {"a", "b"}, 0},
  };
  for (const Case& c : cases) {
    TTestMN s;
    s.ProvadetVypocet = true;
    s.Add("b", 2);
    s.Add("a", 1);
    s.Card.IndexName = c.indexName;
    // Set in all cases, also those without an index name. Their key field count of 0 shows that
    // the name decides whether an index is made.
    s.Card.IndexFields = "KOD";
    s.Card.IndexLine = c.indexLine;
    s.Card.IndexAfterCreate = c.afterCreate;
    s.Card.LineLabels = c.labels;
    s.Expand = c.expand;
    s.Sort = c.sort;
    TRecordingBox lines;
    db::TTable t;
    // Every case writes to the same path, so each one also replaces the table left by the case
    // before.
    t.SetTableName(Path());
    t.TableType = db::ttParadox;
    s.WriteTable(t, &lines);
    EXPECT_EQ(lines.Lines, c.lines) << c.name;
    TSummaryTableContents read = ReadSummaryTable(Path());
    EXPECT_EQ(read.KeyFields, c.keyFields) << c.name;
    ASSERT_EQ(read.Rows.size(), c.codes.size()) << c.name;
    for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(read.Text(i, "KOD"), c.codes[i]) << c.name;
  }
}

TEST_F(SummarySetTest, EmptySetWritesFieldsAndIndexOnly) {
  set.Card.IndexName = "AAA";
  set.Card.IndexFields = "KOD;POCET";
  set.WriteTable(table, &box);
  TSummaryTableContents t = ReadSummaryTable(Path());
  EXPECT_EQ(t.Rows.size(), 0u);
  EXPECT_EQ(t.Fields.size(), 3u);
  // The semicolon separates the key's fields, here two.
  EXPECT_EQ(t.KeyFields, 2);
  // Create, index, open, before close and after close; there is no record line.
  EXPECT_EQ(box.Lines.size(), 5u);
}

TEST_F(SummarySetTest, FlagOffTouchesNothing) {
  {
    // The block closes the stream, so the bytes are on disk and the file is free before WriteTable
    // runs.
    std::ofstream old(rtl::LocalPath(Path()), std::ios::binary);
    old << "old bytes";
  }
  set.ProvadetVypocet = false;
  set.Add("a", 1);
  set.WriteTable(table, &box);
  EXPECT_TRUE(box.Lines.empty());
  std::ifstream in(rtl::LocalPath(Path()), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "old bytes");
}

TEST_F(SummarySetTest, EngineErrorsReachTheCaller) {
  // A missing folder.
  db::TTable missing;
  missing.SetTableName(dir.File("nowhere/test.db"));
  missing.TableType = db::ttParadox;
  set.Add("a", 1);
  EXPECT_ANY_THROW(set.WriteTable(missing, &box));
  // Two rows of one key in an indexed table.
  set.Add("A ", 1);
  set.Card.IndexName = "AAA";
  set.Card.IndexFields = "KOD";
  set.FindRow("A ")->SetName("Test x");
  static_cast<TTestRadek*>(set.FindRow("x"))->nKod = "a";
  EXPECT_ANY_THROW(set.WriteTable(table, nullptr));
  // A table another data set holds open cannot be created anew.
  set.FreeAll();
  // Without the index a repeated key can no longer be the cause, so the error below comes from the
  // lock alone.
  set.Card.IndexName.clear();
  set.Card.IndexFields.clear();
  set.Add("a", 1);
  auto tableAt = [&](db::TTable& t) {
    t.SetTableName(dir.File("held.db"));
    t.TableType = db::ttParadox;
  };
  db::TTable first, holder, again;
  tableAt(first);
  // WriteTable closes its table when done, so from here on only holder keeps the file open.
  set.WriteTable(first, nullptr);
  tableAt(holder);
  holder.Open();
  tableAt(again);
  EXPECT_THROW(set.WriteTable(again, nullptr), db::ELockError);
}
