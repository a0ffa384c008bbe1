#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "TestTables.h"
#include "db/Errors.h"
#include "db/Query.h"
#include "db/TableFile.h"
#include "rtl/TestSupport.h"

using namespace db;
using dbtest::F;

TEST(DbfTable, CharNumberFloatLogicalDateAndMemoRoundTripInEveryVariant) {
  rtl::test::TempDir dir;
  for (DbfVariant v : {DbfVariant::DBase3, DbfVariant::DBase4, DbfVariant::FoxPro}) {
    std::string path = dir.File("p0110_" + std::to_string(int(v)) + ".dbf");
    CreateOptions o;
    o.dbfVariant = v;
    {
      auto t = TableFile::Create(path, {F("ODDELENI", FieldType::Number, 4), F("DILEC", FieldType::Alpha, 1),
                                        F("PLOCHA", FieldType::Number, 10, 2), F("OK", FieldType::Logical),
                                        F("DATUM", FieldType::Date), F("POZN", FieldType::Memo)}, o);
      t->Insert({Value::Int(7), Value::Text("A"), Value::Float(12.345), Value::Bool(true), Value::Date(EncodeDate(2001, 9, 11)),
                 Value::Text(dbtest::Czech() + std::string(700, 'y'))});
      t->Insert({Value::Int(-12), Value(), Value(), Value(), Value(), Value()});
      EXPECT_THROW(t->Insert({Value::Int(12345)}), EDatabaseError);  // four digits at most, never cut
      t->Flush();
    }
    auto t = TableFile::Open(path);
    ASSERT_EQ(t->RecordCount(), 2);
    Record a = t->Read(0), b = t->Read(1);
    EXPECT_EQ(a[0].AsInteger(), 7);
    EXPECT_EQ(a[1].AsText(), "A");
    EXPECT_DOUBLE_EQ(a[2].AsFloat(), 12.35);
    EXPECT_TRUE(a[3].AsBoolean());
    EXPECT_EQ(a[4].kind(), Value::Kind::Date);
    EXPECT_DOUBLE_EQ(a[4].AsDateTime(), EncodeDate(2001, 9, 11));
    EXPECT_EQ(a[5].AsText(), dbtest::Czech() + std::string(700, 'y'));
    EXPECT_EQ(b[0].AsInteger(), -12);
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(b[size_t(i)].IsNull()) << i;
    // One row read again and again holds each row as its fields read one by one.
    Record row;
    for (int64_t pos : {1, 0, 1, 0}) EXPECT_EQ(dbtest::ReadIntoMismatch(*t, pos, row), "");
  }
}

TEST(DbfTable, UpdatesDeletesAndEmptiesKeepTheFileConsistent) {
  rtl::test::TempDir dir;
  std::string path = dir.File("TB_CHyby.DBF");
  auto t = TableFile::Create(path, {F("KOD", FieldType::Alpha, 10), F("M", FieldType::Memo)});
  for (int i = 0; i < 10; ++i) t->Insert({Value::Text("k" + std::to_string(i)), Value::Text("memo " + std::to_string(i))});
  t->Update(3, {Value::Text("zmena"), Value::Text("memo 3")});
  t->Delete(0);
  t->Flush();
  t.reset();
  t = TableFile::Open(dir.File("tb_chyby.dbf"));
  ASSERT_EQ(t->RecordCount(), 9);
  EXPECT_EQ(t->Read(2)[0].AsText(), "zmena");
  EXPECT_EQ(t->Read(2)[1].AsText(), "memo 3");
  t->Empty();
  t->Insert({Value::Text("novy")});
  t.reset();
  t = TableFile::Open(path);
  ASSERT_EQ(t->RecordCount(), 1);
  EXPECT_EQ(t->Read(0)[0].AsText(), "novy");
}

namespace {

// A dBase file of one field (`type`, `length`) and two records filled with 'x'.
std::string OneFieldDbf(char version, char type, int length) {
  std::string h(65, '\0');
  h[0] = version;
  h[4] = 2;
  h[8] = 65;
  h[10] = char(1 + length);
  std::memcpy(&h[32], "POLE", 4);
  h[32 + 11] = type;
  h[32 + 16] = char(length);
  h[64] = '\x0D';
  for (int r = 0; r < 2; ++r) h += " " + std::string(size_t(length), 'x');
  return h + "\x1A";
}

}  // namespace

TEST(DbfTable, FixedSizeFieldsWithAnotherLengthAreRefusedNamingTheField) {
  rtl::test::TempDir dir;
  struct Case {
    char version, type;
    int length;
    bool good;
  };
  const Case cases[] = {
      {0x03, 'I', 1, false}, {0x03, 'I', 2, false}, {0x03, 'I', 3, false}, {0x03, 'I', 8, false},
      {0x03, 'I', 4, true},  {0x30, 'B', 4, false}, {0x30, 'B', 8, true},  {0x03, 'B', 10, true},
      {0x30, 'T', 4, false}, {0x30, 'Y', 7, false}, {0x04, '@', 4, false}, {0x04, '+', 2, false},
      {0x04, 'O', 4, false}, {0x03, 'D', 6, false}, {0x03, 'L', 2, false}, {0x03, 'D', 8, true},
  };
  for (const auto& c : cases) {
    std::string name = std::string("pole_") + c.type + std::to_string(c.length) + "_" + std::to_string(int(c.version)) + ".dbf";
    dir.Write(name, OneFieldDbf(c.version, c.type, c.length));
    try {
      auto t = TableFile::Open(dir.File(name), OpenMode::ReadOnly);
      ASSERT_EQ(t->RecordCount(), 2);
      t->Read(0);
      t->Read(1);
      EXPECT_TRUE(c.good) << name << " opened";
    } catch (const ECorruptFile& e) {
      EXPECT_FALSE(c.good) << name << ": " << e.Message();
      EXPECT_NE(e.Message().find("POLE"), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(name), std::string::npos) << e.Message();
    }
  }
}

// Tables larger than the read window are read through it when
// opened for reading only: every row in any order reads as it does in a
// table opened for changes, deleted dBase records left out. The keyed
// Paradox tables take their rows in scrambled key order, so their block
// chain jumps about the file; one of them is encrypted.
TEST(DbfTable, ATableLargerThanTheReadWindowReadsTheSameInAnyOrder) {
  rtl::test::TempDir dir;
  struct Case {
    const char* name;
    int keyFields;
    const char* password;
  };
  AddPassword("71K8Q02");
  for (const Case& c : {Case{"velka.dbf", 0, ""}, Case{"velka.db", 0, ""}, Case{"klic.db", 1, ""},
                        Case{"tajna.db", 1, "71K8Q02"}}) {
    SCOPED_TRACE(c.name);
    std::string path = dir.File(c.name);
    {
      CreateOptions o;
      o.blockSizeKB = 2;
      o.keyFieldCount = c.keyFields;
      o.password = c.password;
      auto t = TableFile::Create(path, {F("ID", FieldType::Long), F("TEXT", FieldType::Alpha, 200)}, o);
      for (int k = 0; k < 9000; ++k) {
        int i = c.keyFields ? (k * 7919) % 9000 : k;
        t->Insert({Value::Int(i), Value::Text("radek " + std::to_string(i * 7))});
      }
      for (int i = 0; i < 300; ++i) t->Delete(i * 20);
    }
    auto changing = TableFile::Open(path, OpenMode::Exclusive);
    std::vector<std::string> rows;
    for (int64_t i = 0; i < changing->RecordCount(); ++i) rows.push_back(changing->Read(i)[1].AsText());
    changing.reset();
    auto reading = TableFile::Open(path, OpenMode::ReadOnly);
    ASSERT_EQ(reading->RecordCount(), 8700);
    ASSERT_EQ(int64_t(rows.size()), 8700);
    for (int64_t i = reading->RecordCount(); i-- > 0;) ASSERT_EQ(reading->Read(i)[1].AsText(), rows[size_t(i)]) << i;
    for (int64_t i = 0, step = 0; step < 3000; ++step, i = (i + 4099) % reading->RecordCount())
      ASSERT_EQ(reading->Get(i, 1).AsText(), rows[size_t(i)]) << i;
  }
  RemovePassword("71K8Q02");
}

// One row read again and again keeps its texts' room: each text read must
// be exactly that row's, whether it is longer or shorter than the one before
// (lengths across 4, 8 and 16 bytes and the string's own short room).
TEST(DbfTable, RowReadAgainHoldsEachTextExactly) {
  rtl::test::TempDir dir;
  const size_t lengths[] = {1, 3, 4, 7, 8, 9, 15, 16, 17, 40, 39, 12, 5, 0, 16, 8, 2, 24, 23, 6};
  std::vector<std::string> texts;
  for (size_t i = 0; i < std::size(lengths); ++i) {
    std::string s;
    for (size_t k = 0; k < lengths[i]; ++k) s += char('a' + (i * 7 + k) % 26);
    texts.push_back(s);
  }
  std::string path = dir.File("texty.dbf");
  {
    auto t = TableFile::Create(path, {F("KOD", FieldType::Alpha, 40), F("N", FieldType::Number, 4)});
    for (const std::string& s : texts) t->Insert({s.empty() ? Value() : Value::Text(s), Value::Int(int64_t(s.size()))});
    t->Flush();
  }
  for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Exclusive}) {
    auto t = TableFile::Open(path, mode);
    Record row;
    for (size_t i = 0; i < texts.size(); ++i) {
      t->ReadInto(int64_t(i), row);
      SCOPED_TRACE(texts[i]);
      if (texts[i].empty()) {
        EXPECT_TRUE(row[0].IsNull());
      } else {
        EXPECT_EQ(row[0].kind(), Value::Kind::Text);
        EXPECT_EQ(row[0].AsText(), texts[i]);
        EXPECT_EQ(row[0], Value::Text(texts[i]));
      }
    }
  }
}

// Numbers are stored as text, and other writers leave them in more forms
// than the plain right-aligned one: every form reads as the same value, by
// row and by field, whether the table is open for reading or for changes.
TEST(DbfTable, NumbersStoredAsTextReadTheSameInEveryForm) {
  rtl::test::TempDir dir;
  // The first two fields' last eight bytes, and the word before the second
  // one's point, reach back before the record.
  const int widths[] = {3, 9, 12, 6, 20, 20, 16, 15};
  const int decimals[] = {0, 7, 3, 0, 0, 5, 2, 0};
  const int fields = int(std::size(widths));
  struct Case {
    int field;
    std::string text;  // padded on the left to the field's width
    Value expected;
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      {2, "-123.456", Value::Float(-123.456)},
      {2, "0.100", Value::Float(0.1)},
      {2, "42", Value::Float(42)},
      {2, "-.500", Value::Float(-0.5)},
      {2, "1,500", Value::Float(1.5)},
      {2, "42.5" + nul + nul, Value::Float(42.5)},
      {2, "12345678.123", Value::Float(12345678.123)},
      {2, "1234.567", Value::Float(1234.567)},
      {2, "-1234.567", Value::Float(-1234.567)},
      {2, "12345.678", Value::Float(12345.678)},
      {2, "-123456.789", Value::Float(-123456.789)},
      {2, "1234567.1x3", Value()},
      {2, "1x34567.123", Value()},
      {2, "-0.000", Value::Float(-0.0)},
      {2, ".125", Value::Float(0.125)},
      {2, "1.5", Value::Float(1.5)},
      {2, "12.3456", Value::Float(12.3456)},
      {2, "12.34.5", Value()},
      {2, "1x3.456", Value()},
      {2, "123 .456", Value()},
      {3, "42", Value::Int(42)},
      {3, "42.0", Value::Int(42)},
      {3, "42.5", Value::Float(42.5)},
      {3, "-0", Value::Int(0)},
      {3, "5.", Value::Int(5)},
      {3, "+5", Value::Int(5)},
      {3, nul + nul + "42" + nul + " ", Value::Int(42)},
      {3, "42    ", Value::Int(42)},
      {3, "******", Value()},
      {3, "12 34", Value()},
      {3, "-12345", Value::Int(-12345)},
      {3, "1-2", Value()},
      {3, "-", Value()},
      {3, "", Value()},
      {3, std::string(6, '\0'), Value()},
      {4, "1234567890123456", Value::Int(1234567890123456)},
      {4, "9007199254740993", Value::Float(9007199254740992.0)},
      {4, "-999999999999999", Value::Int(-999999999999999)},
      {0, "7", Value::Int(7)},
      {0, "-12", Value::Int(-12)},
      {0, "1.5", Value::Float(1.5)},
      {1, "1.1234567", Value::Float(1.1234567)},
      {1, "-.1234567", Value::Float(-0.1234567)},
      {1, "12.5", Value::Float(12.5)},
      {5, "1234567.12345", Value::Float(1234567.12345)},
      {5, "-12345678.12345", Value::Float(-12345678.12345)},
      {5, "123456789.12345", Value::Float(123456789.12345)},
      {5, "0.00001", Value::Float(0.00001)},
      {5, "1.5", Value::Float(1.5)},
      {5, "12x4567.12345", Value()},
      {6, "1234567890123.45", Value::Float(1234567890123.45)},
      {6, "-123456789012.34", Value::Float(-123456789012.34)},
      {6, "-.05", Value::Float(-0.05)},
      {6, "12345678901234.5", Value::Float(12345678901234.5)},
      {6, "1234567890123.4" + nul, Value::Float(1234567890123.4)},
      {6, "-1234567890-2.45", Value()},
      {7, "123456789012345", Value::Int(123456789012345)},
      {7, "-12345678901234", Value::Int(-12345678901234)},
      {7, "5 ", Value::Int(5)},
      {7, "12345678901234x", Value()},
  };
  int recordLength = 1 + 3 + 9 + 12 + 6 + 20 + 20 + 16 + 15;
  int headerLength = 32 + fields * 32 + 1;
  std::string f(size_t(headerLength), '\0');
  f[0] = 0x03;
  f[4] = char(std::size(cases));
  f[8] = char(headerLength & 0xFF);
  f[9] = char(headerLength >> 8);
  f[10] = char(recordLength);
  for (int k = 0; k < fields; ++k) {
    size_t at = 32 + size_t(k) * 32;
    f[at] = char('A' + k);
    f[at + 11] = 'N';
    f[at + 16] = char(widths[k]);
    f[at + 17] = char(decimals[k]);
  }
  f[size_t(headerLength) - 1] = '\x0D';
  for (const Case& c : cases) {
    std::string rec = " ";
    for (int k = 0; k < fields; ++k) {
      std::string text = k == c.field ? c.text : "";
      rec += std::string(size_t(widths[k]) - text.size(), ' ') + text;
    }
    f += rec;
  }
  dir.Write("cisla.dbf", f + "\x1A");
  for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Exclusive}) {
    auto t = TableFile::Open(dir.File("cisla.dbf"), mode);
    ASSERT_EQ(t->RecordCount(), int64_t(std::size(cases)));
    Record row;
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      t->ReadInto(int64_t(i), row);
      for (const Value& v : {row[size_t(c.field)], t->Get(int64_t(i), c.field)}) {
        SCOPED_TRACE("\"" + c.text + "\"");
        ASSERT_EQ(v.kind(), c.expected.kind());
        if (v.IsNull()) continue;
        double got = v.AsFloat(), want = c.expected.AsFloat();
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " " << want;
        if (v.kind() == Value::Kind::Integer) {
          EXPECT_EQ(v.AsInteger(), c.expected.AsInteger());
        }
      }
      for (int k = 0; k < fields; ++k) {
        if (k != c.field) {
          EXPECT_TRUE(row[size_t(k)].IsNull());
        }
      }
    }
  }
}

TEST(DbfTable, DatesReadTheSameInEveryForm) {
  rtl::test::TempDir dir;
  struct Case {
    std::string text;
    double expected;  // 0: no date
  };
  const Case cases[] = {
      {"20010911", EncodeDate(2001, 9, 11)},
      {"00010101", EncodeDate(1, 1, 1)},
      {"99991231", EncodeDate(9999, 12, 31)},
      {"20011301", 0},
      {"20010900", 0},
      {"20010932", 0},
      {"00000000", 0},
      {"        ", 0},
      {std::string(8, '\0'), 0},
      {" 2001091", 0},
      {"2001091x", EncodeDate(2001, 9, 1)},  // read as the C library reads the day
  };
  const int headerLength = 32 + 32 + 1, recordLength = 1 + 8;
  std::string f(size_t(headerLength), '\0');
  f[0] = 0x03;
  f[4] = char(std::size(cases));
  f[8] = char(headerLength);
  f[10] = char(recordLength);
  f[32] = 'D';
  f[32 + 11] = 'D';
  f[32 + 16] = 8;
  f[size_t(headerLength) - 1] = '\x0D';
  for (const Case& c : cases) f += " " + c.text;
  dir.Write("datumy.dbf", f + "\x1A");
  for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Exclusive}) {
    auto t = TableFile::Open(dir.File("datumy.dbf"), mode);
    Record row;
    for (size_t i = 0; i < std::size(cases); ++i) {
      t->ReadInto(int64_t(i), row);
      for (const Value& v : {row[0], t->Get(int64_t(i), 0)}) {
        SCOPED_TRACE("\"" + cases[i].text + "\"");
        if (cases[i].expected == 0) {
          EXPECT_TRUE(v.IsNull());
        } else {
          ASSERT_EQ(v.kind(), Value::Kind::Date);
          EXPECT_EQ(v.AsDateTime(), cases[i].expected);
        }
      }
    }
  }
}

// The row last stored is known to read back as given where every value is
// a text kept whole without blanks at its end, a logical or a null; not
// after another change, nor for a value that reads otherwise.
TEST(DbfTable, TheRowLastStoredIsKnownAsGivenWhereItReadsSo) {
  rtl::test::TempDir dir;
  auto t = TableFile::Create(dir.File("TB_CHYBY.DBF"), {F("T", FieldType::Alpha, 4), F("L", FieldType::Logical),
                                                        F("N", FieldType::Number, 6, 1), F("D", FieldType::Date)});
  const dbtest::StoredCase cases[] = {
      {{Value::Text("abcd"), Value::Bool(true), Value(), Value()}, true},
      {{Value::Text(dbtest::Czech().substr(0, 4)), Value::Bool(false), Value(), Value()}, true},
      {{Value(), Value(), Value(), Value()}, true},
      {{Value::Text("ab "), Value(), Value(), Value()}, false},                   // read without its blank
      {{Value::Text(std::string("a\0", 2)), Value(), Value(), Value()}, false},  // likewise
      {{Value::Text("abcde"), Value(), Value(), Value()}, false},                // cut
      {{Value::Text(""), Value(), Value(), Value()}, false},                     // read as null
      {{Value::Int(7), Value(), Value(), Value()}, false},                       // read as a text
      {{Value(), Value::Int(1), Value(), Value()}, false},                       // read as a logical
      {{Value(), Value(), Value::Float(2.5), Value()}, false},
      {{Value(), Value(), Value(), Value::Date(45000)}, false},
  };
  std::string raw;
  dbtest::ExpectStoredAsGiven(*t, cases, raw);
  // Not the row asked for, nor after another change.
  const Record first = cases[0].row;
  EXPECT_FALSE(t->StoredAsGiven(0, first, raw));
  const int64_t pos = t->Insert(first);
  EXPECT_FALSE(t->StoredAsGiven(pos, cases[2].row, raw));
  EXPECT_TRUE(t->StoredAsGiven(pos, first, raw));
  t->Update(0, first);
  EXPECT_FALSE(t->StoredAsGiven(pos, first, raw));
  EXPECT_TRUE(t->StoredAsGiven(0, first, raw));
  t->Delete(1);
  EXPECT_FALSE(t->StoredAsGiven(0, first, raw));
}

// Rows appended past the count the file's header holds are written while
// they come; the file shows them only once the header is written, and ends
// with the same bytes as a table written at its close: a stale count from an
// emptied table never shows rows written early, and a row changed after it
// was written is written again.
TEST(DbfTable, RowsAppendedAreWrittenAsTheyComeAndShowOnlyWithTheHeader) {
  rtl::test::TempDir dir;
  const std::vector<FieldDef> fields = {F("KOD", FieldType::Alpha, 6), F("POZNAMKA", FieldType::Alpha, 250)};
  auto row = [](int i) { return Record{Value::Text("k" + std::to_string(i)), Value::Text(std::string(200, char('a' + i % 26)))}; };
  auto countInHeader = [&](const std::string& bytes) {
    uint32_t n;
    std::memcpy(&n, bytes.data() + 4, 4);
    return n;
  };
  const int rows = 3000;  // about 770 KB
  const std::string path = dir.File("chyby.dbf");
  auto t = TableFile::Create(path, fields);
  t->Flush();
  for (int i = 0; i < rows; ++i) t->Insert(row(i));
  std::string before = dir.Read("chyby.dbf");
  EXPECT_EQ(countInHeader(before), 0u);
  EXPECT_GT(before.size(), size_t(500000));  // written on the way
  t->Flush();
  const size_t header = size_t(uint8_t(before[8])) | size_t(uint8_t(before[9])) << 8;
  std::string bytes = dir.Read("chyby.dbf");
  ASSERT_EQ(bytes.size(), header + size_t(rows) * 257 + 1);
  EXPECT_EQ(countInHeader(bytes), uint32_t(rows));
  EXPECT_EQ(bytes.back(), '\x1A');
  // An emptied table keeps its old count in the file until its header is written.
  t->Empty();
  for (int i = 0; i < rows / 2; ++i) t->Insert(row(i + 7));
  EXPECT_EQ(countInHeader(dir.Read("chyby.dbf")), uint32_t(rows));
  EXPECT_LE(dir.Read("chyby.dbf").size(), header + 1);
  t->Flush();
  t.reset();
  auto r = TableFile::Open(path, OpenMode::ReadOnly);
  ASSERT_EQ(r->RecordCount(), rows / 2);
  for (int i : {0, 1000, rows / 2 - 1}) EXPECT_EQ(r->Read(i)[0].AsText(), row(i + 7)[0].AsText()) << i;
  r.reset();
  t = TableFile::Open(path);
  for (int i = 0; i < rows; ++i) t->Insert(row(i));
  t->Update(rows / 2 + 500, {Value::Text("zmena"), Value()});  // written already
  t->Flush();
  t.reset();
  r = TableFile::Open(path, OpenMode::ReadOnly);
  ASSERT_EQ(r->RecordCount(), rows / 2 + rows);
  EXPECT_EQ(r->Read(rows / 2 + 500)[0].AsText(), "zmena");
  EXPECT_TRUE(r->Read(rows / 2 + 500)[1].IsNull());
  EXPECT_EQ(r->Read(rows / 2 + 2999)[1].AsText(), row(2999)[1].AsText());
}

namespace {

// The number of records the header of a dBase file holds, set to `count`,
// and the file grown (without blocks) to hold that many.
void ClaimRecords(const std::string& path, uint32_t count) {
  std::string head(12, '\0');
  {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(head.data(), 1, head.size(), f), head.size());
    for (int k = 0; k < 4; ++k) head[4 + size_t(k)] = char((count >> (8 * k)) & 0xFF);
    std::fseek(f, 0, SEEK_SET);
    std::fwrite(head.data(), 1, 8, f);
    std::fclose(f);
  }
  const uint64_t headerLen = uint8_t(head[8]) | (uint8_t(head[9]) << 8);
  const uint64_t recordLen = uint8_t(head[10]) | (uint8_t(head[11]) << 8);
  ASSERT_EQ(::truncate(path.c_str(), off_t(headerLen + uint64_t(count) * recordLen + 1)), 0);
}

}  // namespace

// Received tables that claim far more than they hold (in a child whose
// allocations are capped). A table of one row whose memo file is grown to
// 2 GiB without blocks reads its row and the one memo it refers to; a row
// referring to a memo block far in the grown file refuses the table as
// damaged. Records that lie in a hole of the file are no records (a record's
// flag is a blank or "*", and a hole reads as zeros): a header claiming
// 100,000 records over a hole, or a table of 200 columns whose records are a
// 1 GiB hole behind its first, is refused as damaged, naming the table,
// opened for reading or for changes and through local SQL, in the time it
// takes to read its first records. Nothing read changes a file, and the
// heap never holds 200 MB.
TEST(DbfTable, ReceivedTablesAreReadByWhatTheirFilesHold) {
  SX_RUN_IN_CAPPED_CHILD(256);
  rtl::test::TempDir dir;
  auto refused = [&](const std::string& path, const std::string& name) {
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Shared}) {
      try {
        TableFile::Open(path, mode);
        ADD_FAILURE() << "read " << path;
      } catch (const ECorruptFile& e) {
        EXPECT_NE(std::string(e.what()).find("the records it counts are not in the file.\nTable: " + path),
                  std::string::npos)
            << e.what();
      }
    }
    TQuery q;
    q.SetDatabaseName(dir.Path());
    q.SQL.Add("select count(*) from " + name);
    EXPECT_THROW(q.Open(), EDatabaseError);
  };
  for (DbfVariant v : {DbfVariant::DBase3, DbfVariant::FoxPro}) {
    SCOPED_TRACE(int(v));
    const std::string name = "P0110_" + std::to_string(int(v));
    const std::string path = dir.File(name + ".dbf");
    CreateOptions o;
    o.dbfVariant = v;
    TableFile::Create(path, {F("KOD", FieldType::Alpha, 10), F("POZN", FieldType::Memo)}, o)
        ->Insert({Value::Text("k"), Value::Text("memo")});
    const std::string memo = dir.File(name + (v == DbfVariant::FoxPro ? ".fpt" : ".dbt"));
    ASSERT_EQ(::truncate(memo.c_str(), off_t(2) << 30), 0);
    const std::string table = dir.Read(name + ".dbf");
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Shared}) {
      auto t = TableFile::Open(path, mode);
      ASSERT_EQ(t->RecordCount(), 1);
      EXPECT_EQ(t->Read(0)[1].AsText(), "memo");
    }
    {
      TQuery q;
      q.SetDatabaseName(dir.Path());
      q.SQL.Add("select count(*), max(KOD) from " + name);
      q.Open();
      EXPECT_EQ(q.Fields(0).Value().AsInteger(), 1);
      EXPECT_EQ(q.Fields(1).Value().AsText(), "k");
    }
    EXPECT_EQ(std::filesystem::file_size(memo), uint64_t(2) << 30);
    EXPECT_EQ(dir.Read(name + ".dbf"), table);
    // The header's count raised to 100,000 over a hole.
    ClaimRecords(path, 100000);
    const std::string claimed = dir.Read(name + ".dbf");
    refused(path, name);
    EXPECT_EQ(dir.Read(name + ".dbf"), claimed);
    // The first row's memo block moved to the last block of the grown file.
    std::string far = table;
    const size_t field = size_t(uint8_t(far[8]) | (uint8_t(far[9]) << 8)) + 1 + 10;
    const uint32_t block = uint32_t(((uint64_t(2) << 30) - 512) / (v == DbfVariant::FoxPro ? 64 : 512));
    const std::string digits = std::to_string(block);
    far.replace(field, 10, std::string(10 - digits.size(), ' ') + digits);
    dir.Write(name + ".dbf", far);
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Shared})
      EXPECT_THROW(TableFile::Open(path, mode), ECorruptFile);
    EXPECT_EQ(std::filesystem::file_size(memo), uint64_t(2) << 30);
  }
  // 200 columns of 20 characters, their records a hole of 1 GiB behind the first.
  std::vector<FieldDef> fields;
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) names.push_back("VYPLN" + std::to_string(i));
  for (const std::string& n : names) fields.push_back(F(n.c_str(), FieldType::Alpha, 20));
  const std::string wide = dir.File("P0120.dbf");
  TableFile::Create(wide, fields)->Insert({Value::Text("prvni")});
  const uint32_t records = uint32_t((uint64_t(1) << 30) / 4001);
  ClaimRecords(wide, records);
  refused(wide, "P0120");
  EXPECT_EQ(std::filesystem::file_size(wide), 4001u * records + 200u * 32u + 32u + 1u + 1u);
  if (rtl::test::HeapPeak() >= 0) {
    EXPECT_LT(rtl::test::HeapPeak(), int64_t(200) << 20);
  }
}
