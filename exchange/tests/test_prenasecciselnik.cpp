/*
 * Checks the reader of code list files. Its constructor reads the header, which is the list's
 * name, the number of columns, their names, the separator and the number of rows; each ReadRecord
 * then puts one row into NosicHlavicka until Konec is set. Open writes a file and returns a reader
 * standing before the first row, and ReadAll drains it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ExchangeFiles.h"
#include "exchange/ExchangeClasses.h"
#include "exchange/PrenasecZeStandarduCiselnik.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/Exception.h"
#include "rtl/TestSupport.h"

namespace {

using V = std::vector<std::string>;

struct CodeListReader : ::testing::Test {
  rtl::test::TempDir dir;
  void SetUp() override { RegisterExchangeClasses(); }

  // The file is written as cis_051 and opened as Cis_051, so each test also relies on the name
  // being found without regard to case. An error in the header is thrown from here, since the
  // constructor reads it.
  std::unique_ptr<TPrenasecZeStandarduCiselnik> Open(const std::string& bytes) {
    dir.Write("cis_051.FST", bytes);
    return std::make_unique<TPrenasecZeStandarduCiselnik>(dir.File("Cis_051.FST"));
  }
};

V Values(TPrenasecZeStandarduCiselnik& r) {
  V v;
  for (int i = 0; i < r.GetNosicHlavicka()->GetCount(); ++i) v.push_back(r.GetNosicHlavicka()->GetStrings(i));
  return v;
}

// Reads to the end and returns the rows read; stops a reader that would not end.
std::vector<V> ReadAll(TPrenasecZeStandarduCiselnik& r) {
  std::vector<V> rows;
  for (int guard = 0; guard < 100; ++guard) {
    r.ReadRecord();
    // The end shows only after a read that finds no further row, so Konec is tested before the
    // values are taken; otherwise the last row would be counted twice.
    if (r.GetKonec()) break;
    rows.push_back(Values(r));
  }
  return rows;
}

}  // namespace

TEST_F(CodeListReader, ReadsHeaderAndRows) {
  auto r = Open(ExchangeBytes(CodeListLines("Lesní oblasti", {"kod", "NAZ"}, {{"1", "Krušné hory"}, {"2", "Šumava"}})));
  EXPECT_EQ(r->JmenoCiselniku, Win1250LettersToCp852("Lesní oblasti"));  // the name line as read
  EXPECT_EQ(r->PocetHodnotHlavicky, 2);
  EXPECT_EQ(r->PocetDatovychRadku, 2);
  EXPECT_EQ(r->OddelovacPropert, "@");
  EXPECT_EQ(r->GetNosicHlavicka()->GetNames(0), "KOD");
  std::vector<V> rows = ReadAll(*r);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0], "2");
  // Two rows plus the read that found the end.
  EXPECT_EQ(r->CisloNactenehoRadku, 3);
  EXPECT_EQ(Values(*r)[0], "2");  // the last row stays
}

TEST_F(CodeListReader, CountLineThatIsNoWholeNumberRaises) {
  // The counts are read strictly: "3x" is not taken as 3, nor "2 rows" as 2 in the row count
  // below.
  EXPECT_THROW(Open(ExchangeBytes({"X", "3x", "A", "B", "C", "@", "0"})), EConvertError);
  EXPECT_THROW(Open(ExchangeBytes({"X", "1", "A", "@", "2 rows"})), EConvertError);
}

TEST_F(CodeListReader, RowOfTheWrongLengthIsReportedAndReadingGoesOn) {
  rtl::test::Responder().Expect(0, "Chybná délka řádku \"2\"");  // too few values
  rtl::test::Responder().Expect(0, "Chybná délka řádku \"b\"");  // too many
  // The row "2" lacks a value and gets an empty one; "3@b@c" has one too many and loses the "c".
  // Each message quotes the last value that had a column, "2" and "b". The row after a bad one is
  // read in its right place.
  auto r = Open(ExchangeBytes({"X", "2", "A", "B", "@", "4", "1@a", "2", "3@b@c", "4@d"}));
  std::vector<V> rows = ReadAll(*r);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (V{"1", "a"}));
  EXPECT_EQ(rows[1], (V{"2", ""}));
  EXPECT_EQ(rows[2], (V{"3", "b"}));
  EXPECT_EQ(rows[3], (V{"4", "d"}));
}

TEST_F(CodeListReader, FewerRowsThanTheCountEndAtTheEndOfTheFile) {
  // The header promises five rows and the file has two. The third read meets the end of the file,
  // reports it once and sets Konec, without handing out an empty row.
  rtl::test::Responder().Expect(0, "Chybná délka řádku");
  auto r = Open(ExchangeBytes({"X", "2", "A", "B", "@", "5", "1@a", "2@b"}));
  std::vector<V> rows = ReadAll(*r);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_TRUE(r->GetKonec());
  EXPECT_EQ(Values(*r), (V{"2", "b"}));
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(CodeListReader, LastRowWithoutItsLineEnd) {
  auto r = Open("X\r\n2\r\nA\r\nB\r\n@\r\n1\r\n1@a");
  std::vector<V> rows = ReadAll(*r);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (V{"1", "a"}));
}

TEST_F(CodeListReader, FileThatCannotBeOpened) {
  TPrenasecZeStandarduCiselnik r(dir.File("cis_099.FST"));
  EXPECT_EQ(r.PocetHodnotHlavicky, 0);
  // -1 tells a file that could not be opened from one whose header gives 0 rows.
  EXPECT_EQ(r.PocetDatovychRadku, -1);
  EXPECT_TRUE(r.GetKonec());
}

TEST_F(CodeListReader, PublishedInDeclaredOrder) {
  TPrenasecZeStandarduCiselnik r;
  V names;
  for (const TPropInfo& p : r.ClassType().Props) names.push_back(p.Name);
  const V own = {"JmenoCiselniku", "OddelovacPropert", "PocetHodnotHlavicky", "PocetDatovychRadku",
                 "CisloNactenehoRadku", "NosicHlavicka", "CtenyStr", "CtenyChar", "Konec"};
  ASSERT_GE(names.size(), own.size());
  EXPECT_EQ(V(names.end() - own.size(), names.end()), own);
}
