/*
 * Checks the reader of data files, from header forms to positioning. The constructor reads the two
 * separators, the column count and names, and the row count; ReadRecord then fills NosicHlavicka
 * with one record, and Konec turns true on the read after the last. The values of the last record
 * stay in place after the end. Callers that jump with SeekTo also have to set CisloNactenehoRadku
 * back, since the reader ends by counting rows. The last test covers the fixed column numbers used
 * for lookups.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ExchangeFiles.h"
#include "exchange/ExchangeClasses.h"
#include "exchange/ExchangeColumns.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "framework/NerionClasses.h"
#include "framework/TypeElements.h"
#include "rtl/TestSupport.h"

namespace {

struct DataReader : ::testing::Test {
  rtl::test::TempDir dir;
  void SetUp() override { RegisterExchangeClasses(); }

  std::unique_ptr<TPrenasecZeStandarduData> Open(const std::string& bytes, const std::string& name = "PP.FST") {
    dir.Write(name, bytes);
    return std::make_unique<TPrenasecZeStandarduData>(dir.File(name));
  }
  std::unique_ptr<TPrenasecZeStandarduData> Open(const std::vector<std::string>& columns,
                                                 const std::vector<std::vector<std::string>>& rows) {
    return Open(ExchangeBytes(DataFileLines(columns, rows)));
  }
};

// Copies the values, so the result survives the next ReadRecord, which overwrites the carrier.
std::vector<std::string> Values(TPrenasecZeStandarduData& r) {
  std::vector<std::string> v;
  TStringListElement* nosic = r.GetNosicHlavicka();
  for (int i = 0; i < nosic->GetCount(); ++i) v.push_back(nosic->GetStrings(i));
  return v;
}

using V = std::vector<std::string>;

}  // namespace

TEST_F(DataReader, RecordsUntilTheRowCountThenTheLastStays) {
  auto r = Open({"ODD", "DIL", "POR"}, {{"1", "a", "1"}, {"2", "b", "2"}, {"3", "c", "3"}});
  EXPECT_EQ(r->OddelovacPropert, "@");
  EXPECT_EQ(r->OddelovacMeziNasobnymiHodnotami, "&");
  EXPECT_EQ(r->PocetHodnotHlavicky, 3);
  EXPECT_EQ(r->PocetDatovychRadku, 3);
  EXPECT_EQ(r->GetNosicHlavicka()->GetName(), "NosicHlavicka");
  for (int i = 1; i <= 3; ++i) {
    r->ReadRecord();
    ASSERT_FALSE(r->GetKonec()) << i;
    EXPECT_EQ(r->GetCisloOddeleni(), i);
  }
  r->ReadRecord();
  EXPECT_TRUE(r->GetKonec());
  EXPECT_EQ(Values(*r), (V{"3", "c", "3"}));
  EXPECT_EQ(r->CisloNactenehoRadku, 4);
  // After the end the number is this constant, although the ODD column still holds 3.
  EXPECT_EQ(r->GetCisloOddeleni(), TPrenasecZeStandarduData::kOddeleniPoKonci);
  EXPECT_EQ(r->GetPropValue("Konec"), "True");
}

TEST_F(DataReader, HeaderForms) {
  // The cases cover a count line with a trailing blank, an empty count line, which means no column
  // names so that the next line is already the row count, and a row count written "R=1", which
  // reads as 1.
  struct Case {
    std::string bytes;
    int columns, rows;
    std::string separator;
  } cases[] = {
      {"@\r\n&\r\n12 \r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nI\r\nJ\r\nK\r\nL\r\n0\r\n", 12, 0, "@"},
      {"@\r\n&\r\n\r\n1\r\n", 0, 1, "@"},
      {"#\r\n&\r\n1\r\nODD\r\nR=1\r\n", 1, 1, "#"},
  };
  for (const Case& c : cases) {
    auto r = Open(c.bytes);
    EXPECT_EQ(r->PocetHodnotHlavicky, c.columns) << c.bytes;
    EXPECT_EQ(r->GetNosicHlavicka()->GetCount(), c.columns) << c.bytes;
    EXPECT_EQ(r->PocetDatovychRadku, c.rows) << c.bytes;
    EXPECT_EQ(r->OddelovacPropert, c.separator) << c.bytes;
  }
  // An empty count line: records without values.
  auto r = Open("@\r\n&\r\n\r\n1\r\n\r\n");
  r->ReadRecord();
  EXPECT_FALSE(r->GetKonec());
  EXPECT_TRUE(Values(*r).empty());
}

TEST_F(DataReader, ColumnsByNumberAndByName) {
  // The columns stand in another order than their numbers and in lower or mixed case. In "2#12#x"
  // the division is therefore the second value, and it has to be found by name, not by place.
  auto r = Open(ExchangeBytes({"#", "&", "3", "dil", "odd", "Etaz_Text", "1", "2#12#x"}));
  r->ReadRecord();
  EXPECT_EQ(r->ColumnValue(kSloupecODD), "12");  // a lower-case name under its upper-case name
  EXPECT_EQ(r->ColumnValue(kSloupecDIL), "2");
  EXPECT_EQ(r->ColumnValue(kSloupecJP), "");      // no such column
  // A number beyond the known columns gives an empty text, just like a known column that the file
  // lacks.
  EXPECT_EQ(r->ColumnValue(300), "");
  EXPECT_EQ(r->GetNosicHlavicka()->ValueOfName("ETAZ_TEXT"), "x");
  EXPECT_EQ(r->GetCisloOddeleni(), 12);
}

TEST_F(DataReader, DivisionNumberOfALetterIsZero) {
  auto r = Open(V{"ODD"}, std::vector<V>{{"A"}});
  r->ReadRecord();
  // Text that is no number gives 0 here instead of raising.
  EXPECT_EQ(r->GetCisloOddeleni(), 0);
}

TEST_F(DataReader, ValueLimitSpillsIntoTheNextColumn) {
  const std::string longValue = std::string(2000, 'x') + std::string(500, 'y');
  // The fifth value has 2500 characters. It is cut at 2000, the other 500 go on as the value of F,
  // and "6" moves along to G.
  auto r = Open({"A", "B", "C", "D", "E", "F", "G", "H"}, {{"1", "2", "3", "4", longValue, "6", "7", "8"}});
  r->ReadRecord();
  V v = Values(*r);
  EXPECT_EQ(v[4], std::string(2000, 'x'));
  EXPECT_EQ(v[5], std::string(500, 'y'));
  EXPECT_EQ(v[6], "6");
  // A value of exactly the limit keeps the columns in place.
  auto exact = Open({"A", "B", "C"}, {{std::string(2000, 'z'), "2", "3"}});
  exact->ReadRecord();
  EXPECT_EQ(Values(*exact), (V{std::string(2000, 'z'), "2", "3"}));
}

TEST_F(DataReader, LongLineAcrossTheBlockBoundary) {
  V row;
  // 30 values of 1999 characters and 29 separators make a line of 59,999 characters, with each
  // value just under the limit of 2000. The letter changes from column to column, so a lost or
  // repeated piece shows up.
  for (int i = 0; i < 30; ++i) row.push_back(std::string(1999, static_cast<char>('a' + i % 26)));
  V columns;
  for (int i = 0; i < 30; ++i) columns.push_back("C" + std::to_string(i));
  auto r = Open(columns, {row, V(30, "k")});
  r->ReadRecord();
  EXPECT_EQ(Values(*r), row);
  r->ReadRecord();
  EXPECT_EQ(Values(*r), V(30, "k"));
  r->ReadRecord();
  EXPECT_TRUE(r->GetKonec());
}

TEST_F(DataReader, LineEndsAndTrailingSeparator) {
  // A record ends when its three values are complete, not at a line end. Line ends inside it are
  // skipped, as in "1@a\r\n@x", and a separator after the last value does not open a fourth.
  struct Case {
    const char* what;
    std::string data;
  } cases[] = {
      {"plain", "1@a@x\r\n2@b@y\r\n"},
      {"trailing separator", "1@a@x@\r\n2@b@y@\r\n"},
      {"line end inside a record", "1@a\r\n@x\r\n2@\r\nb@y\r\n"},
      {"LF alone", "1@a@x\n2@b@y\n"},
      {"CR alone", "1@a@x\r2@b@y\r\n"},
  };
  for (const Case& c : cases) {
    // In the LF case the header uses the bare LF too, so the header is tested with the same line
    // ends as the data.
    const std::string header = std::string(c.what) == "LF alone" ? "@\n&\n3\nODD\nDIL\nPOR\n2\n"
                                                                   : "@\r\n&\r\n3\r\nODD\r\nDIL\r\nPOR\r\n2\r\n";
    auto r = Open(header + c.data);
    ASSERT_EQ(r->PocetHodnotHlavicky, 3) << c.what;
    r->ReadRecord();
    EXPECT_EQ(Values(*r), (V{"1", "a", "x"})) << c.what;
    r->ReadRecord();
    EXPECT_EQ(Values(*r), (V{"2", "b", "y"})) << c.what;
    r->ReadRecord();
    EXPECT_TRUE(r->GetKonec()) << c.what;
  }
}

TEST_F(DataReader, ValuesReplacedFromRecordToRecord) {
  // Each record's values replace the last ones whether they are longer,
  // shorter, empty or the same; the text read last stays in CtenyStr.
  const std::vector<V> rows = {{"10", "abc", "x"},
                               {"1", "abcdefghijklmnopqrstuvwxyz", "x"},
                               {"", "ab", ""},
                               {"", "ab", "yz"},
                               {"7", "", "yz"}};
  auto r = Open({"ODD", "DIL", "POR"}, rows);
  for (const V& row : rows) {
    r->ReadRecord();
    ASSERT_FALSE(r->GetKonec());
    EXPECT_EQ(Values(*r), row);
    EXPECT_EQ(r->CtenyStr, row.back());
  }
  r->ReadRecord();
  EXPECT_TRUE(r->GetKonec());
  EXPECT_EQ(Values(*r), rows.back());
}

TEST_F(DataReader, ReadOnlyUpToTheDivision) {
  auto r = Open({"DIL", "POR", "ODD", "PSK", "ETAZ"}, {{"1", "a", "5", "1", "2"}, {"2", "b", "6", "3", "4"}});
  // Reading stops once ODD is filled. The columns after it are emptied, not left with old values,
  // and the rest of the line is skipped.
  r->cistJenPoODD = true;
  r->ReadRecord();
  EXPECT_EQ(Values(*r), (V{"1", "a", "5", "", ""}));
  EXPECT_EQ(r->CtenyStr, "5");
  // SeekRadku is the start of the record just read, not of the next one, so seeking to it reads
  // this record again.
  const int32_t first = r->SeekRadku;
  r->ReadRecord();
  EXPECT_GT(r->SeekRadku, first);
  EXPECT_EQ(Values(*r), (V{"2", "b", "6", "", ""}));  // the reader stood at the next line
  r->cistJenPoODD = false;
  r->SeekTo(first);
  r->CisloNactenehoRadku = 0;  // as the callers that position a reader do
  r->ReadRecord();
  EXPECT_EQ(Values(*r), (V{"1", "a", "5", "1", "2"}));
}

TEST_F(DataReader, SeekToARememberedRecordAndToTheEnd) {
  auto r = Open({"ODD", "POR"}, {{"1", "a"}, {"2", "b"}, {"3", "c"}});
  r->ReadRecord();
  r->ReadRecord();
  const int32_t remembered = r->SeekRadku;
  r->ReadRecord();
  r->SeekTo(remembered);
  // Three of three rows have been counted by now. Without the reset the next read would take the
  // count as used up and end instead of returning the record.
  r->CisloNactenehoRadku = 0;  // as the callers that position a reader do
  r->ReadRecord();
  EXPECT_EQ(Values(*r), (V{"2", "b"}));
  r->SeekTo(1 << 20);  // past the end: the end, never a record of blanks
  r->CisloNactenehoRadku = 0;
  r->ReadRecord();
  EXPECT_TRUE(r->GetKonec());
  EXPECT_EQ(Values(*r), (V{"2", "b"}));
}

TEST_F(DataReader, FileThatCannotBeOpened) {
  TPrenasecZeStandarduData r(dir.File("NENI.FST"));
  EXPECT_EQ(r.PocetHodnotHlavicky, 0);
  EXPECT_EQ(r.PocetDatovychRadku, -1);
  EXPECT_TRUE(r.GetKonec());
  // Reading on is allowed and changes nothing: Konec stays true and the columns stay empty.
  r.ReadRecord();
  EXPECT_TRUE(r.GetKonec());
  EXPECT_EQ(r.GetCisloOddeleni(), 32000);
  EXPECT_EQ(r.ColumnValue(kSloupecODD), "");
}

TEST_F(DataReader, ShorterThanItsRowCountEnds) {
  auto r = Open(ExchangeBytes({"@", "&", "2", "ODD", "POR", "5", "1@a"}));
  r->ReadRecord();
  EXPECT_EQ(Values(*r), (V{"1", "a"}));
  int reads = 0;
  // The row count says five but the file ends after one. The bound of 10 stops a reader that never
  // ends, and the check below allows it at most two reads to notice.
  while (!r->GetKonec() && reads < 10) {
    r->ReadRecord();
    ++reads;
  }
  EXPECT_TRUE(r->GetKonec());
  EXPECT_LE(reads, 2);
}

TEST_F(DataReader, FileNameWithoutRegardToCase) {
  dir.Write("cis_051.FST", ExchangeBytes(DataFileLines({"ODD"}, {{"4"}})));
  TPrenasecZeStandarduData r(dir.File("Cis_051.FST"));
  r.ReadRecord();
  EXPECT_EQ(r.GetCisloOddeleni(), 4);
}

TEST_F(DataReader, PublishedInDeclaredOrder) {
  TPrenasecZeStandarduData r;
  const TClassInfo& c = r.ClassType();
  std::vector<std::string> names;
  for (const TPropInfo& p : c.Props) names.push_back(p.Name);
  const V own = {"konecJenDleRadku", "cistJenPoODD", "OddelovacPropert", "OddelovacMeziNasobnymiHodnotami",
                 "PocetHodnotHlavicky", "PocetDatovychRadku", "CisloNactenehoRadku", "NosicHlavicka", "CtenyStr",
                 "SeekRadku", "Konec", "CisloOddeleni"};
  ASSERT_GE(names.size(), own.size());
  EXPECT_EQ(V(names.end() - own.size(), names.end()), own);
  // Created by class name, then opened.
  std::unique_ptr<TElement> created(CreateElementByName("TPrenasecZeStandarduData"));
  auto* reader = dynamic_cast<TPrenasecZeStandarduData*>(created.get());
  ASSERT_NE(reader, nullptr);
  dir.Write("BZL.FST", ExchangeBytes(DataFileLines({"ODD", "BZL"}, {{"9", "1"}})));
  reader->Create(dir.File("bzl.fst"));
  reader->ReadRecord();
  EXPECT_EQ(reader->ColumnValue(kSloupecBZL), "1");
}

// Needs no registered classes, so it runs without the fixture. The literal numbers pin the order
// of the dictionary: a column inserted before one of them would shift it and fail here.
TEST(ColumnDictionary, KeyNumbers) {
  EXPECT_EQ(CisloSloupceSlovniku("LHC_KOD"), 0);
  EXPECT_EQ(CisloSloupceSlovniku("ODD"), kSloupecODD);
  EXPECT_EQ(CisloSloupceSlovniku("DIL"), kSloupecDIL);
  EXPECT_EQ(CisloSloupceSlovniku("POR"), kSloupecPOR);
  EXPECT_EQ(CisloSloupceSlovniku("PSK"), kSloupecPSK);
  EXPECT_EQ(CisloSloupceSlovniku("ETAZ"), kSloupecETAZ);
  EXPECT_EQ(CisloSloupceSlovniku("DR_ZKR"), kSloupecDR_ZKR);
  EXPECT_EQ(CisloSloupceSlovniku("BZL"), kSloupecBZL);
  EXPECT_EQ(CisloSloupceSlovniku("JP"), kSloupecJP);
  EXPECT_EQ(CisloSloupceSlovniku("LHC_LIC"), 112);
  EXPECT_EQ(CisloSloupceSlovniku("DR_ZAS_TAB"), 118);
  // -1 means that the column has no number. Such a column can still be read with ValueOfName.
  EXPECT_EQ(CisloSloupceSlovniku("LHP_LIC"), -1);  // reached by name only
}
