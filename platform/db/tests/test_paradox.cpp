#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <bit>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>

#include "../paradox/ParadoxFormat.h"
#include "TestTables.h"
#include "db/Errors.h"
#include "db/KeyOrder.h"
#include "db/TableFile.h"
#include "rtl/Exception.h"
#include "rtl/FileEntries.h"
#include "rtl/FolderNames.h"
#include "rtl/TestSupport.h"

using namespace db;
using dbtest::F;

namespace {

std::vector<FieldDef> AllTypes() {
  return {F("ID", FieldType::Long),        F("Nazev", FieldType::Alpha, 20), F("Datum", FieldType::Date),
          F("Kratke", FieldType::Short),   F("Penize", FieldType::Currency),  F("Cislo", FieldType::Number),
          F("Ano", FieldType::Logical),    F("Pozn", FieldType::Memo, 10),    F("Data", FieldType::Blob, 0),
          F("Fmt", FieldType::FmtMemo, 5), F("Ole", FieldType::Ole, 0),       F("Obr", FieldType::Graphic, 0),
          F("Cas", FieldType::Time),       F("Kdy", FieldType::Timestamp),    F("Auto", FieldType::AutoInc),
          F("Bcd", FieldType::BCD, 17, 2), F("Bajty", FieldType::Bytes, 6)};
}

Record Row(int id, const std::string& name, const std::string& memo) {
  return {Value::Int(id),
          Value::Text(name),
          Value::Date(EncodeDate(2024, 2, 29)),
          Value::Int(-1234),
          Value::Float(12.5),
          Value::Float(-3.25e-3),
          Value::Bool(id % 2 == 0),
          memo.empty() ? Value() : Value::Text(memo),
          Value::Bytes(std::string(3000, char(id))),
          Value::Text("fmt"),
          Value(),
          Value::Bytes("GIF89a"),
          Value::Time(0.5),
          Value::DateTime(EncodeDate(1999, 12, 31) + 0.25),
          Value(),
          Value::Float(-1234.56),
          Value::Bytes(std::string("\x01\x02\x03", 3))};
}

}  // namespace

TEST(ParadoxTable, EveryFieldTypeRoundTripsWithCzechTextsNullsAndMemos) {
  rtl::test::TempDir dir;
  for (int version : {3, 4, 5, 7}) {
    std::string path = dir.File("typy" + std::to_string(version) + ".db");
    CreateOptions o;
    o.keyFieldCount = 1;
    o.paradoxVersion = version;
    o.blockSizeKB = 2;
    {
      auto t = TableFile::Create(path, AllTypes(), o);
      t->Insert(Row(2, dbtest::Czech(), std::string(5000, 'x')));
      t->Insert(Row(1, "kratky", "short"));
      t->Insert({Value::Int(3)});
      t->Flush();
    }
    auto t = TableFile::Open(dir.File("TYPY" + std::to_string(version) + ".DB"));
    ASSERT_EQ(t->RecordCount(), 3);
    EXPECT_EQ(t->FieldCount(), 17);
    EXPECT_EQ(t->FindField("nazev"), 1);
    Record a = t->Read(0), b = t->Read(1), c = t->Read(2);
    EXPECT_EQ(a[0].AsInteger(), 1);
    EXPECT_EQ(b[1].AsText(), dbtest::Czech());
    EXPECT_EQ(b[7].AsText(), std::string(5000, 'x'));
    EXPECT_EQ(a[7].AsText(), "short");
    int y, m, d;
    DecodeDate(a[2].AsDateTime(), y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240229);
    EXPECT_EQ(a[3].AsInteger(), -1234);
    EXPECT_DOUBLE_EQ(a[4].AsFloat(), 12.5);
    EXPECT_DOUBLE_EQ(a[5].AsFloat(), -3.25e-3);
    EXPECT_FALSE(a[6].AsBoolean());
    EXPECT_TRUE(b[6].AsBoolean());
    EXPECT_EQ(a[8].AsText(), std::string(3000, char(1)));
    EXPECT_EQ(a[9].AsText(), "fmt");
    EXPECT_TRUE(a[10].IsNull());
    EXPECT_EQ(a[11].AsText(), "GIF89a");
    EXPECT_DOUBLE_EQ(a[12].AsDateTime(), 0.5);
    EXPECT_NEAR(a[13].AsDateTime(), EncodeDate(1999, 12, 31) + 0.25, 1e-9);
    EXPECT_EQ(a[14].AsInteger(), 2);  // numbered in insert order
    EXPECT_EQ(b[14].AsInteger(), 1);
    EXPECT_DOUBLE_EQ(a[15].AsFloat(), -1234.56);
    EXPECT_EQ(a[16].AsText(), std::string("\x01\x02\x03\0\0\0", 6));
    for (int i = 1; i < 17; ++i) {
      if (i == 14) continue;
      EXPECT_TRUE(c[size_t(i)].IsNull()) << i;
    }
    // One row read again and again (blanks after values, a shorter text after
    // a longer one) holds each row as its fields read one by one.
    Record row;
    for (int64_t pos : {2, 1, 0, 2, 1}) EXPECT_EQ(dbtest::ReadIntoMismatch(*t, pos, row), "");
  }
}

TEST(ParadoxTable, KeepsKeyOrderAcrossBlockSplitsUpdatesAndDeletes) {
  rtl::test::TempDir dir;
  std::string path = dir.File("klic.db");
  CreateOptions o;
  o.keyFieldCount = 2;
  o.blockSizeKB = 1;
  auto t = TableFile::Create(path, {F("VAZBA", FieldType::Number), F("ID", FieldType::Long), F("TEXT", FieldType::Alpha, 60)}, o);
  // Keys inserted out of order fill and split blocks in the middle.
  for (int i = 0; i < 500; ++i) {
    int k = (i * 7919) % 500;
    t->Insert({Value::Float(k % 10), Value::Int(k), Value::Text("r" + std::to_string(k))});
  }
  EXPECT_THROW(t->Insert({Value::Float(3), Value::Int(3)}), EKeyViolation);
  for (int64_t i = 1; i < t->RecordCount(); ++i) {
    Record p = t->Read(i - 1), q = t->Read(i);
    bool ordered = p[0].AsFloat() < q[0].AsFloat() || (p[0].AsFloat() == q[0].AsFloat() && p[1].AsInteger() < q[1].AsInteger());
    ASSERT_TRUE(ordered) << i;
  }
  // Changing a key moves the row; deleting every other row empties blocks.
  int64_t pos = t->Update(0, {Value::Float(99), Value::Int(0), Value::Text("moved")});
  EXPECT_EQ(pos, t->RecordCount() - 1);
  while (t->RecordCount() > 100) t->Delete(t->RecordCount() / 2);
  t->Flush();
  t.reset();
  auto r = TableFile::Open(path);
  EXPECT_EQ(r->RecordCount(), 100);
  EXPECT_EQ(r->Read(99)[2].AsText(), "moved");
  EXPECT_TRUE(std::filesystem::exists(dir.File("klic.PX")) || std::filesystem::exists(dir.File("klic.px")));
}

// Keys compared by their bytes order as the bytes do, whatever their length
// and wherever they first differ: keys of every length from 1 to 17 bytes,
// each differing from the others in one byte (below and above 0x80),
// inserted out of order into blocks that split, are read in byte order; an
// equal key is a key violation.
TEST(ParadoxTable, KeysOfEveryLengthOrderAsTheirBytes) {
  rtl::test::TempDir dir;
  CreateOptions o = dbtest::Keyed(1);
  o.blockSizeKB = 1;
  for (int length = 1; length <= 17; ++length) {
    auto t = TableFile::Create(dir.File("k" + std::to_string(length) + ".db"),
                               {F("K", FieldType::Alpha, length), F("N", FieldType::Alpha, 60)}, o);
    std::vector<std::string> keys;
    for (int at = 0; at < length; ++at)
      for (int c : {0x01, 0x41, 0x7F, 0x80, 0xFF}) {
        std::string k(size_t(length), 'M');
        k[size_t(at)] = char(c);
        keys.push_back(k);
      }
    for (size_t i = 0; i < keys.size(); ++i) t->Insert({Value::Text(keys[(i * 37) % keys.size()]), Value::Text("r")});
    EXPECT_THROW(t->Insert({Value::Text(keys[keys.size() / 2])}), EKeyViolation) << length;
    std::sort(keys.begin(), keys.end());
    ASSERT_EQ(t->RecordCount(), int64_t(keys.size())) << length;
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(t->Get(int64_t(i), 0).AsText(), keys[i]) << length << " " << i;
  }
}

// Rows coming and going anywhere in a table of small blocks: every row read
// by its place, and every place a write returns, is the place the keys give
// (rows inserted after the row written last, keys changed within their
// neighbours or past them, blocks split and emptied).
TEST(ParadoxTable, RowPlacesStayRightWhileRowsComeAndGoAnywhere) {
  rtl::test::TempDir dir;
  CreateOptions o;
  o.keyFieldCount = 1;
  o.blockSizeKB = 1;
  auto t = TableFile::Create(dir.File("mista.db"), {F("ID", FieldType::Long), F("TEXT", FieldType::Alpha, 60)}, o);
  std::set<int> keys;
  auto rank = [&](int k) { return int64_t(std::distance(keys.begin(), keys.find(k))); };
  auto check = [&](int step) {
    ASSERT_EQ(t->RecordCount(), int64_t(keys.size())) << step;
    int64_t i = 0;
    for (int k : keys) ASSERT_EQ(t->Read(i++)[0].AsInteger(), k) << step << " at " << i - 1;
  };
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, int((seed >> 8) % 100000); };
  for (int step = 0; step < 1500; ++step) {
    const int r = next() % 10;
    if (r < 5 || keys.size() < 3) {
      // New rows, often right after the one written last.
      const int k = r < 2 && !keys.empty() ? *keys.rbegin() / 2 * 2 + 1 : next() * 2;
      if (keys.count(k)) continue;
      keys.insert(k);
      ASSERT_EQ(t->Insert({Value::Int(k), Value::Text("r")}), rank(k)) << step;
      const int after = k + 1;
      if (!keys.count(after) && r < 4) {
        keys.insert(after);
        ASSERT_EQ(t->Insert({Value::Int(after), Value::Text("a")}), rank(after)) << step;
      }
    } else if (r < 8) {
      // A key changed: by one (it stays between its neighbours) or anywhere.
      const int64_t pos = next() % int64_t(keys.size());
      const int old = *std::next(keys.begin(), pos);
      const int k = r == 5 ? old + 1 : next() * 2 + 1;
      if (keys.count(k)) {
        EXPECT_THROW(t->Update(pos, {Value::Int(k), Value::Text("u")}), EKeyViolation) << step;
      } else {
        keys.erase(old);
        keys.insert(k);
        ASSERT_EQ(t->Update(pos, {Value::Int(k), Value::Text("u")}), rank(k)) << step;
      }
    } else {
      const int64_t pos = next() % int64_t(keys.size());
      keys.erase(std::next(keys.begin(), pos));
      t->Delete(pos);
    }
    if (step % 50 == 0) check(step);
  }
  check(-1);
  t->Flush();
  t.reset();
  auto r = TableFile::Open(dir.File("mista.db"));
  ASSERT_EQ(r->RecordCount(), int64_t(keys.size()));
  int64_t i = 0;
  for (int k : keys) ASSERT_EQ(r->Read(i++)[0].AsInteger(), k);
}

TEST(ParadoxTable, EncryptedTablesNeedARegisteredPasswordAndStayEncrypted) {
  rtl::test::TempDir dir;
  std::string path = dir.File("tajne.db");
  CreateOptions o;
  o.keyFieldCount = 1;
  o.password = "71K8Q02";
  {
    auto t = TableFile::Create(path, {F("KOD", FieldType::Short), F("POPIS", FieldType::Alpha, 30), F("M", FieldType::Memo, 1)}, o);
    t->Insert({Value::Int(7), Value::Text("tajny text"), Value::Text(std::string(300, 'm'))});
    t->Flush();
  }
  std::string bytes = dir.Read("tajne.db");
  EXPECT_EQ(bytes.find("tajny text"), std::string::npos);
  RemovePassword("71K8Q02");
  EXPECT_THROW(TableFile::Open(path), EDatabaseError);
  AddPassword("qx");
  AddPassword("71K8Q02");
  {
    auto t = TableFile::Open(path);
    EXPECT_EQ(t->Read(0)[1].AsText(), "tajny text");
    EXPECT_EQ(t->Read(0)[2].AsText(), std::string(300, 'm'));
    t->Insert({Value::Int(8), Value::Text("druhy")});
  }
  auto t = TableFile::Open(path);
  EXPECT_EQ(t->RecordCount(), 2);
  EXPECT_EQ(t->Read(1)[1].AsText(), "druhy");
}

TEST(ParadoxTable, RestructureAddsDropsAndWidensColumnsKeepingRows) {
  rtl::test::TempDir dir;
  std::string path = dir.File("ps.db");
  CreateOptions o;
  o.keyFieldCount = 1;
  {
    auto t = TableFile::Create(path, {F("ID", FieldType::Long), F("BZL_VYUZ", FieldType::Alpha, 20), F("X", FieldType::Short)}, o);
    t->Insert({Value::Int(1), Value::Text("abc"), Value::Int(5)});
    t->Insert({Value::Int(2), Value::Text(dbtest::Czech()), Value::Int(6)});
    t->AddIndex({"PoX", {2}});
  }
  TableFile::Restructure(path, {F("ID", FieldType::Long), F("BZL_VYUZ", FieldType::Alpha, 70), F("X", FieldType::Short), F("TXTNEPIS", FieldType::Alpha, 255)},
                         {"ID", "bzl_vyuz", "X", ""});
  auto t = TableFile::Open(path);
  ASSERT_EQ(t->FieldCount(), 4);
  EXPECT_EQ(t->Fields()[1].size, 70);
  EXPECT_EQ(t->Read(1)[1].AsText(), dbtest::Czech());
  EXPECT_TRUE(t->Read(1)[3].IsNull());
  EXPECT_GE(t->FindIndex("PoX"), 0);
  t.reset();
  TableFile::Restructure(path, {F("ID", FieldType::Long), F("X", FieldType::Short)}, {"ID", "X"});
  t = TableFile::Open(path);
  EXPECT_EQ(t->FieldCount(), 2);
  EXPECT_EQ(t->Read(0)[1].AsInteger(), 5);
}

TEST(ParadoxTable, EmptyLeavesAnEmptyTableAndLocksKeepOthersOut) {
  rtl::test::TempDir dir;
  std::string path = dir.File("lock.db");
  CreateOptions o;
  o.keyFieldCount = 1;
  auto t = TableFile::Create(path, {F("ID", FieldType::Long), F("M", FieldType::Memo, 1)}, o);
  t->Insert({Value::Int(1), Value::Text("memo text")});
  t.reset();
  {
    auto ex = TableFile::Open(path, OpenMode::Exclusive);
    EXPECT_THROW(TableFile::Open(path, OpenMode::Shared), ELockError);
    ex->Empty();
  }
  auto a = TableFile::Open(path, OpenMode::Shared);
  auto b = TableFile::Open(path, OpenMode::ReadOnly);
  EXPECT_EQ(b->RecordCount(), 0);
  EXPECT_THROW(b->Insert({Value::Int(1)}), EDatabaseError);
  EXPECT_THROW(TableFile::Open(path, OpenMode::Exclusive), ELockError);
}

TEST(ParadoxTable, ATableTheUserMayNotWriteOpensForReading) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  rtl::test::TempDir dir;
  std::string path = dir.File("ciselnik.db");
  {
    auto t = TableFile::Create(path, {F("Kod", FieldType::Number), F("POPIS", FieldType::Alpha, 15)});
    t->Insert({Value::Float(1), Value::Text("jedna")});
  }
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  auto t = TableFile::Open(path, OpenMode::Shared);
  EXPECT_TRUE(t->IsReadOnly());
  EXPECT_EQ(t->Read(0)[1].AsText(), "jedna");
  EXPECT_THROW(TableFile::Open(path, OpenMode::Exclusive), EDatabaseError);
}

TEST(ParadoxTable, AFullTableRefusesTheNextRowAndOpensWithTheRowsItHad) {
  // One row per 1 KB block: a plain table may use every 16-bit block number,
  // a keyed one only those its index can address.
  rtl::test::TempDir dir;
  const std::vector<FieldDef> wide = {F("ID", FieldType::Long), F("A", FieldType::Alpha, 255), F("B", FieldType::Alpha, 255),
                                      F("C", FieldType::Alpha, 255), F("D", FieldType::Alpha, 249)};
  struct Case {
    const char* name;
    int keys;
    int64_t rows;
  };
  for (const Case& c : {Case{"plna.db", 0, 65535}, Case{"plnak.db", 1, 32767}}) {
    std::string path = dir.File(c.name);
    CreateOptions o;
    o.keyFieldCount = c.keys;
    o.blockSizeKB = 1;
    {
      auto t = TableFile::Create(path, wide, o);
      for (int64_t i = 0; i < c.rows; ++i) t->Insert({Value::Int(2 * i + 2), Value::Text("r")});
      EXPECT_THROW(t->Insert({Value::Int(2 * c.rows + 2)}), EDatabaseError) << c.name;
      if (c.keys) {
        EXPECT_THROW(t->Insert({Value::Int(1)}), EDatabaseError) << c.name;
      }
      // The table is written when it is closed.
    }
    EXPECT_EQ(std::filesystem::file_size(path), 0x800u + uint64_t(c.rows) * 1024u) << c.name;
    auto t = TableFile::Open(path, OpenMode::ReadOnly);
    ASSERT_EQ(t->RecordCount(), c.rows) << c.name;
    EXPECT_EQ(t->Read(0)[0].AsInteger(), 2);
    EXPECT_EQ(t->Read(c.rows - 1)[0].AsInteger(), 2 * c.rows);
    t.reset();
    // Once a row is gone, its block takes the next one.
    auto w = TableFile::Open(path);
    w->Delete(5);
    EXPECT_NO_THROW(w->Insert({Value::Int(2 * c.rows + 2)})) << c.name;
    EXPECT_EQ(w->RecordCount(), c.rows);
  }
}

TEST(ParadoxTable, ATableCreatedForManyRowsGetsBlocksThatHoldThem) {
  // Rows of 224 bytes; the block size asked for, the rows expected, the size given.
  rtl::test::TempDir dir;
  const std::vector<FieldDef> fields = {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 220)};
  struct Case {
    int keys, askedKB;
    int64_t rows;
    int givenKB;
  };
  const Case cases[] = {
      {1, 4, 0, 4},         {1, 4, 100, 4},     {1, 4, 290000, 4},  {1, 4, 300000, 8},   {1, 4, 1000000, 16},
      {0, 4, 1000000, 8},   {0, 1, 290000, 2},  {1, 16, 1000, 16},  {1, 4, 50000000, 32},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "bloky" + std::to_string(n++) + ".db";
    CreateOptions o;
    o.keyFieldCount = c.keys;
    o.blockSizeKB = c.askedKB;
    o.expectedRows = c.rows;
    {
      auto t = TableFile::Create(dir.File(name), fields, o);
      t->Insert({Value::Int(1), Value::Text("a")});
    }
    EXPECT_EQ(int(uint8_t(dir.Read(name)[5])), c.givenKB) << name << ": " << c.rows << " rows";
    if (c.keys) {
      EXPECT_EQ(int(uint8_t(dir.Read(name.substr(0, name.size() - 3) + ".px")[5])), c.givenKB) << name;
    }
    EXPECT_EQ(TableFile::Open(dir.File(name), OpenMode::ReadOnly)->Read(0)[1].AsText(), "a") << name;
  }
}

// Another tool may number a keyed table's blocks up to 0xFFFF and write those
// numbers into the .PX. The rows are read by their chain; a writer adds rows
// in the free blocks and keeps the .PX pointing at the blocks by their numbers.
TEST(ParadoxTable, AKeyedTableWithBlockNumbersAbove32767ReadsWholeAndTakesChanges) {
  rtl::test::TempDir dir;
  auto le16 = [](const std::string& b, size_t o) { return unsigned(uint8_t(b[o])) | (unsigned(uint8_t(b[o + 1])) << 8); };
  auto putLe16 = [](std::string& b, size_t o, unsigned v) {
    b[o] = char(v & 0xFF);
    b[o + 1] = char(v >> 8);
  };
  auto be16 = [](const std::string& b, size_t o) { return (unsigned(uint8_t(b[o])) << 8) | uint8_t(b[o + 1]); };
  auto longAt = [&](const std::string& b, size_t o) { return int32_t(((be16(b, o) << 16) | be16(b, o + 2)) ^ 0x80000000u); };
  // One row in each 1 KB block; rows 10, 20, 30, 40 in blocks 1-4.
  const std::vector<FieldDef> wide = {F("ID", FieldType::Long), F("A", FieldType::Alpha, 255), F("B", FieldType::Alpha, 255),
                                      F("C", FieldType::Alpha, 255), F("D", FieldType::Alpha, 249)};
  {
    auto t = TableFile::Create(dir.File("cizi.db"), wide, [] {
      CreateOptions o = dbtest::Keyed(1);
      o.blockSizeKB = 1;
      return o;
    }());
    for (int id : {10, 20, 30, 40}) t->Insert({Value::Int(id), Value::Text("r" + std::to_string(id))});
  }
  // The same blocks moved to numbers 0xFFFF, 0x8000, 1 and 0xC000 of a file of
  // 0xFFFF blocks (the rest free), chained in that order, and the .PX entries
  // pointing at them.
  const unsigned moved[] = {0xFFFF, 0x8000, 1, 0xC000};
  std::string db = dir.Read("cizi.db"), px = dir.Read("cizi.px");
  const size_t hs = le16(db, 2), pxHs = le16(px, 2);
  ASSERT_EQ(db.size(), hs + 4 * 1024);
  std::string head = db.substr(0, hs);
  putLe16(head, 0x0C, 0xFFFF);
  putLe16(head, 0x0E, moved[0]);
  putLe16(head, 0x10, moved[3]);
  {
    std::ofstream out(dir.File("cizi.db"), std::ios::binary | std::ios::trunc);
    out.write(head.data(), std::streamsize(hs));
    for (int i = 0; i < 4; ++i) {
      std::string block = db.substr(hs + size_t(i) * 1024, 1024);
      putLe16(block, 0, i < 3 ? moved[i + 1] : 0);
      putLe16(block, 2, i > 0 ? moved[i - 1] : 0);
      out.seekp(std::streamoff(hs + (moved[i] - 1) * 1024));
      out.write(block.data(), 1024);
    }
  }
  std::filesystem::resize_file(dir.File("cizi.db"), hs + 0xFFFFu * 1024);
  for (int i = 0; i < 4; ++i) {
    size_t at = pxHs + 6 + size_t(i) * 10 + 4;
    ASSERT_EQ(be16(px, at) ^ 0x8000u, unsigned(i + 1));
    px[at] = char((moved[i] ^ 0x8000u) >> 8);
    px[at + 1] = char(moved[i] & 0xFF);
  }
  dir.Write("cizi.px", px);

  auto ids = [&] {
    std::vector<int64_t> out;
    auto t = TableFile::Open(dir.File("cizi.db"), OpenMode::ReadOnly);
    for (int64_t i = 0; i < t->RecordCount(); ++i) out.push_back(t->Read(i)[0].AsInteger());
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<int64_t>{10, 20, 30, 40}));
  {
    auto t = TableFile::Open(dir.File("cizi.db"));
    Record r = t->Read(3);
    r[1] = Value::Text("zmena");
    t->Update(3, r);
    t->Insert({Value::Int(25), Value::Text("nova")});
    t->Insert({Value::Int(50), Value::Text("posledni")});
    t->Flush();
  }
  EXPECT_EQ(ids(), (std::vector<int64_t>{10, 20, 25, 30, 40, 50}));
  EXPECT_EQ(TableFile::Open(dir.File("cizi.db"), OpenMode::ReadOnly)->Read(4)[1].AsText(), "zmena");
  // Every .PX entry, in key order, points at the block that starts with its key,
  // the moved blocks by their numbers read as unsigned.
  auto firstKeyOf = [&](unsigned block) {
    std::string rec(4, '\0');
    std::ifstream in(dir.File("cizi.db"), std::ios::binary);
    in.seekg(std::streamoff(hs + (block - 1) * 1024 + 6));
    in.read(rec.data(), 4);
    return longAt(rec, 0);
  };
  px = dir.Read("cizi.px");
  ASSERT_EQ(le16(px, 2), pxHs);
  const int entries = int(int16_t(le16(px, pxHs + 4))) / 10 + 1;
  ASSERT_EQ(entries, 6);
  std::vector<unsigned> targets;
  for (int i = 0; i < entries; ++i) {
    size_t at = pxHs + 6 + size_t(i) * 10;
    unsigned target = be16(px, at + 4) ^ 0x8000u;
    ASSERT_GE(target, 1u);
    ASSERT_LE(target, 0xFFFFu);
    targets.push_back(target);
    EXPECT_EQ(longAt(px, at), firstKeyOf(target)) << "entry " << i;
    EXPECT_EQ(be16(px, at + 6) ^ 0x8000u, 1u) << "entry " << i;
  }
  EXPECT_EQ(targets[0], 0xFFFFu);
  EXPECT_EQ(targets[1], 0x8000u);
  EXPECT_EQ(targets[4], 0xC000u);
}

TEST(ParadoxTable, AFieldOfASizeItsTypeCannotHaveIsRefusedNamingTheField) {
  rtl::test::TempDir dir;
  const std::vector<FieldDef> fields = {F("ID", FieldType::Long),    F("KRATKE", FieldType::Short), F("CISLO", FieldType::Number),
                                        F("DATUM", FieldType::Date), F("ANO", FieldType::Logical),  F("POZN", FieldType::Memo, 1),
                                        F("NAZEV", FieldType::Alpha, 10)};
  {
    auto t = TableFile::Create(dir.File("pole.db"), fields);
    t->Insert({Value::Int(1), Value::Int(2), Value::Float(3), Value::Date(4), Value::Bool(true), Value::Text("p"), Value::Text("n")});
  }
  const std::string good = dir.Read("pole.db");
  const size_t descriptors = 0x78;  // after the header part of 4.0 and later tables
  struct Case {
    int field;
    int type;  // -1: as it is
    int size;
  };
  const Case cases[] = {{0, -1, 2}, {0, -1, 8}, {1, -1, 4}, {2, -1, 4}, {3, -1, 3}, {4, -1, 2}, {5, -1, 5}, {6, -1, 0}, {6, 0x30, 10}};
  for (const Case& c : cases) {
    std::string bytes = good;
    if (c.type >= 0) bytes[descriptors + 2 * size_t(c.field)] = char(c.type);
    bytes[descriptors + 2 * size_t(c.field) + 1] = char(c.size);
    std::string name = "pole_" + fields[size_t(c.field)].name + std::to_string(c.size) + ".db";
    dir.Write(name, bytes);
    try {
      TableFile::Open(dir.File(name), OpenMode::ReadOnly);
      ADD_FAILURE() << name << " opened";
    } catch (const ECorruptFile& e) {
      EXPECT_NE(e.Message().find("field " + fields[size_t(c.field)].name + " "), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(name), std::string::npos) << e.Message();
    }
  }
}

// The row last stored is known to read back as given where each value is
// of the kind its field holds and reads back as it; a value converted, cut
// or read as a blank is not; a number out of its field's range is refused,
// naming the field, and nothing is stored.
TEST(ParadoxTable, TheRowLastStoredIsKnownAsGivenWhereItReadsSo) {
  rtl::test::TempDir dir;
  auto t = TableFile::Create(dir.File("dane.db"), {F("KRATKE", FieldType::Short), F("DLOUHE", FieldType::Long),
                                                   F("CISLO", FieldType::Number), F("NAZEV", FieldType::Alpha, 4)});
  const Value none;
  const dbtest::StoredCase cases[] = {
      {{Value::Int(5), Value::Int(-7), Value::Float(2.5), Value::Text("abcd")}, true},
      {{Value::Int(32767), Value::Int(2147483647), Value::Float(-0.0), Value::Text(dbtest::Czech().substr(0, 1))}, true},
      {{Value::Int(-32767), Value::Int(-2147483647), Value::Float(0), Value::Text("a")}, true},
      {{Value::Int(0), Value::Int(0), none, none}, true},
      {{none, none, none, none}, true},
      {{Value::Float(5), none, none, none}, false},                                   // read as an integer
      {{Value::Text("12"), none, none, none}, false},                                 // likewise
      {{none, Value::Bool(true), none, none}, false},                                 // likewise
      {{none, none, Value::Int(3), none}, false},                                     // read as a number
      {{none, none, Value::Float(std::bit_cast<double>(~uint64_t(0))), none}, false},  // stored as a blank
      {{none, none, none, Value::Text("abcde")}, false},                              // cut
      {{none, none, none, Value::Text("")}, false},                                   // read as a blank
      {{none, none, none, Value::Text(std::string("a\0b", 3))}, false},              // read up to the zero
      {{none, none, none, Value::Bytes("ab")}, false},                                // read as a text
  };
  std::string raw;
  dbtest::ExpectStoredAsGiven(*t, cases, raw);
  const int64_t count = t->RecordCount();
  const std::pair<Record, std::string> refused[] = {
      {{Value::Int(32768), none, none, none}, "KRATKE"},
      {{Value::Int(-32768), none, none, none}, "KRATKE"},
      {{none, Value::Int(2147483648), none, none}, "DLOUHE"},
      {{none, Value::Int(-2147483648), none, none}, "DLOUHE"},
  };
  for (const auto& [r, field] : refused) {
    try {
      t->Insert(r);
      ADD_FAILURE() << field << " taken";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(e.Message().find("out of range of the field: " + field + "."), std::string::npos) << e.Message();
    }
  }
  EXPECT_EQ(t->RecordCount(), count);
}

// A row is stored as each of its fields would be written alone, whatever way
// the row's writer takes for a value: for every fixed-size type a list of
// values (blanks, the edges of each width, negative zero, texts of the
// field's length, longer and empty, values of other kinds converted) gives
// the bytes the writer of any value gives; a value a field cannot hold is
// refused with that writer's reason, naming the field, and nothing is stored.
TEST(ParadoxTable, ARowIsStoredAsItsFieldsWrittenOneByOne) {
  rtl::test::TempDir dir;
  const std::vector<FieldDef> fields = {
      F("A", FieldType::Alpha, 5), F("S", FieldType::Short),     F("L", FieldType::Long),
      F("N", FieldType::Number),   F("M", FieldType::Currency),  F("D", FieldType::Date),
      F("B", FieldType::Logical),  F("T", FieldType::Time),      F("TS", FieldType::Timestamp),
      F("C", FieldType::BCD, 0, 2), F("Y", FieldType::Bytes, 3), F("I", FieldType::AutoInc)};
  auto t = TableFile::Create(dir.File("pole.db"), fields);
  const Value none;
  const double allOnes = std::bit_cast<double>(~uint64_t(0));
  // The values of each field; row r takes value r of each list (the last
  // one where a list is shorter).
  const std::vector<std::vector<Value>> values = {
      {none, Value::Text("abcde"), Value::Text("abcdef"), Value::Text(""), Value::Text("a"),
       Value::Text(dbtest::Czech().substr(0, 5)), Value::Bytes("xy"), Value::Int(-12), Value::Float(2.5),
       Value::Text(std::string("a\0b", 3))},
      {none, Value::Int(0), Value::Int(32767), Value::Int(-32767), Value::Int(1), Value::Int(-1), Value::Float(5),
       Value::Float(-2.6), Value::Text("12"), Value::Text(" "), Value::Bool(true)},
      {none, Value::Int(0), Value::Int(2147483647), Value::Int(-2147483647), Value::Int(-1), Value::Float(1e9),
       Value::Text("-7"), Value::Bool(false)},
      {none, Value::Float(0), Value::Float(-0.0), Value::Float(1e308), Value::Float(-1e-308), Value::Float(allOnes),
       Value::Int(3), Value::Int(-(int64_t(1) << 53)), Value::Text("2,5"), Value::Text("")},
      {none, Value::Float(-12.34), Value::Int(7), Value::Float(-0.0)},
      {none, Value::Date(0), Value::Date(-693593), Value::Date(2958465), Value::Date(45000.75), Value::Int(3),
       Value::DateTime(10.5)},
      {none, Value::Bool(true), Value::Bool(false), Value::Int(0), Value::Int(2), Value::Text("T")},
      {none, Value::Time(0), Value::Time(0.5), Value::Time(0.99999999)},
      {none, Value::DateTime(0), Value::DateTime(45000.5), Value::Date(1)},
      {none, Value::Float(0), Value::Float(-1.25), Value::Float(12345678.99), Value::Int(-5)},
      {none, Value::Bytes("abc"), Value::Bytes("abcd"), Value::Bytes(std::string("\0\0\1", 3)), Value::Text("z")},
      {Value::Int(1), Value::Int(2147483647), Value::Int(5)}};
  // Rows of blanks but for one value its field cannot hold.
  const std::vector<std::pair<size_t, Value>> refused = {
      {1, Value::Int(32768)},      {1, Value::Int(-32768)}, {1, Value::Text("x")},   {2, Value::Int(2147483648)},
      {2, Value::Int(-2147483648)}, {3, Value::Bytes("b")},  {5, Value::Date(-693594)}, {5, Value::Date(2958466)},
      {6, Value::Text("snad")},     {9, Value::Float(1e40)}};
  std::vector<Record> rows;
  for (size_t r = 0; r < 11; ++r) {
    Record row;
    for (const auto& list : values) row.push_back(list[std::min(r, list.size() - 1)]);
    rows.push_back(row);
  }
  for (const auto& [field, v] : refused) {
    Record row(fields.size());
    row[field] = v;
    row.back() = Value::Int(9);
    rows.push_back(row);
  }
  Record read;
  std::string raw;
  for (size_t r = 0; r < rows.size(); ++r) {
    // The bytes and the refusal of the fields one by one.
    std::string expected;
    std::string reason;
    for (size_t f = 0; f < fields.size() && reason.empty(); ++f) {
      const uint8_t type = paradox::RawType(fields[f].type);
      const int length = paradox::RawFieldLength(type, paradox::RawSize(fields[f], "pole.db"));
      std::string bytes(size_t(length), '\0');
      try {
        paradox::EncodeAnyOverZeros(type, rows[r][f], reinterpret_cast<unsigned char*>(bytes.data()), length,
                                    fields[f].decimals);
      } catch (const EConvertError& e) {
        reason = e.Message() + ": " + fields[f].name + ".";
      }
      expected += bytes;
    }
    const int64_t count = t->RecordCount();
    try {
      const int64_t pos = t->Insert(rows[r]);
      EXPECT_EQ(reason, "") << "row " << r;
      t->ReadIntoKeeping(pos, read, raw);
      EXPECT_EQ(raw, expected) << "row " << r;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message().substr(0, reason.size()), reason) << "row " << r << ": " << e.Message();
      EXPECT_NE(reason, "") << "row " << r << ": " << e.Message();
      EXPECT_EQ(t->RecordCount(), count);
    }
  }
}

TEST(ParadoxTable, SmallMemosShareChunksAndFreedMemoSpaceIsReused) {
  rtl::test::TempDir dir;
  std::string path = dir.File("poznamky.db");
  auto memo = [](int i, char c) { return std::to_string(i) + std::string(100 - std::to_string(i).size(), c); };
  const int rows = 8000;
  {
    auto t = TableFile::Create(path, {F("ID", FieldType::Long), F("POZN", FieldType::Memo, 1), F("DATA", FieldType::Blob, 0)},
                               dbtest::Keyed(1));
    for (int i = 0; i < rows; ++i) {
      t->Insert({Value::Int(i), Value::Text(memo(i, 'a')), i % 1000 == 0 ? Value::Bytes(std::string(9000, char(i))) : Value()});
      if (i % 400 == 0) t->Flush();
    }
  }
  uint64_t first = std::filesystem::file_size(dir.File("poznamky.mb"));
  EXPECT_LT(first, 2u << 20);
  {
    // Every memo edited once, flushed as it goes; large blobs swapped for small ones and back.
    auto t = TableFile::Open(path);
    for (int i = 0; i < rows; ++i) {
      Record r = t->Read(i);
      r[1] = Value::Text(memo(i, 'b'));
      if (i % 1000 == 0) r[2] = Value::Bytes(std::string(i % 2000 ? 9000 : 50, char(i + 1)));
      t->Update(i, r);
      if (i % 100 == 0) t->Flush();
    }
  }
  uint64_t second = std::filesystem::file_size(dir.File("poznamky.mb"));
  EXPECT_LT(second, first + first / 4);
  auto t = TableFile::Open(path, OpenMode::ReadOnly);
  ASSERT_EQ(t->RecordCount(), rows);
  for (int i = 0; i < rows; ++i) {
    Record r = t->Read(i);
    ASSERT_EQ(r[1].AsText(), memo(i, 'b')) << i;
    if (i % 1000 == 0) {
      EXPECT_EQ(r[2].AsText(), std::string(i % 2000 ? 9000 : 50, char(i + 1))) << i;
    } else {
      EXPECT_TRUE(r[2].IsNull()) << i;
    }
  }
  t.reset();
  // A table rebuilt from these rows holds the same.
  TableFile::Restructure(path, {F("ID", FieldType::Long), F("POZN", FieldType::Memo, 1), F("DATA", FieldType::Blob, 0)},
                         {"ID", "POZN", "DATA"});
  t = TableFile::Open(path, OpenMode::ReadOnly);
  EXPECT_EQ(t->Read(rows - 1)[1].AsText(), memo(rows - 1, 'b'));
  EXPECT_LE(std::filesystem::file_size(dir.File("poznamky.mb")), second);
}

// A flush after a few changed rows writes only the .PX entries of their
// blocks and those above them; after inserts, rows appended after the last
// (new blocks at the end), splits, moved keys and deletes (each flushed) the
// file is the one the rows give, as a new writer builds it.
TEST(ParadoxTable, TheIndexKeptAcrossFlushesIsTheOneTheRowsGive) {
  rtl::test::TempDir dir;
  CreateOptions o;
  o.keyFieldCount = 1;
  o.blockSizeKB = 1;
  std::string path = dir.File("zmeny.db");
  // A long key: six rows to a data block, four entries to an index block,
  // so the index has several levels and many entries lead their blocks.
  auto t = TableFile::Create(path, {F("KLIC", FieldType::Alpha, 150), F("NAZEV", FieldType::Alpha, 10)}, o);
  auto key = [](int k) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", k);
    return Value::Text(buf);
  };
  // The .PX a new writer builds for a copy of the rows, after every flush.
  std::filesystem::create_directories(dir.File("kopie"));
  auto rebuilt = [&] {
    std::filesystem::copy_file(dir.File("zmeny.db"), dir.File("kopie/zmeny.db"),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(dir.File("kopie/zmeny.px"));
    TableFile::Open(dir.File("kopie/zmeny.db"));
    return dir.Read("zmeny.px") == dir.Read("kopie/zmeny.px");
  };
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, int(seed >> 8); };
  for (int i = 0; i < 600; ++i) t->Insert({key(i * 4), Value::Text("radek")});
  t->Flush();
  ASSERT_TRUE(rebuilt());
  int last = 2400;  // keys from here on come after every other
  for (int step = 0; step < 400; ++step) {
    {
      int64_t pos = next() % t->RecordCount();
      switch (next() % 7) {
        case 6:  // rows after the last, a block or more of them at times
          for (int n = next() % 3 == 0 ? 1 + next() % 30 : 1; n > 0; --n) t->Insert({key(last++), Value::Text("konec")});
          break;
        case 0:  // a new key between others, or at the front of a block
          try {
            t->Insert({key(next() % 2400), Value::Text("novy")});
          } catch (const EKeyViolation&) {
          }
          break;
        case 1:
          if (t->RecordCount() > 300) t->Delete(pos);
          break;
        case 2:  // the same key
          t->Update(pos, {t->Get(pos, 0), Value::Text("zmena")});
          break;
        case 3:  // the row moves
          try {
            t->Update(pos, {key(next() % 2400), Value::Text("presun")});
          } catch (const EKeyViolation&) {
          }
          break;
        case 4:  // a new key that stays between its neighbours (the row keeps its place)
          try {
            t->Update(pos - pos % 3, {key(std::stoi(t->Get(pos - pos % 3, 0).AsText()) + 1), Value::Text("posun")});
          } catch (const EKeyViolation&) {
          }
          break;
        default:  // a row near the front of a block goes
          if (t->RecordCount() > 300) t->Delete(pos - pos % 3);
          break;
      }
      t->Flush();
    }
    ASSERT_TRUE(rebuilt()) << step;
  }
}

// A flush cut short after the rows but before the .PX leaves an index behind
// the rows; the next opening for writing brings it up to date, a read-only
// opening leaves the files as they are.
TEST(ParadoxTable, AnIndexFileLeftBehindTheRowsIsWrittenAnewByTheNextWriter) {
  rtl::test::TempDir dir;
  CreateOptions o;
  o.keyFieldCount = 1;
  o.blockSizeKB = 1;
  std::string path = dir.File("stara.db");
  {
    auto t = TableFile::Create(path, {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 40)}, o);
    for (int i = 0; i < 40; ++i) t->Insert({Value::Int(i * 2), Value::Text("radek")});
  }
  std::string stale = dir.Read("stara.px");
  {
    auto t = TableFile::Open(path);
    for (int i = 0; i < 200; ++i) t->Insert({Value::Int(i * 2 + 1), Value::Text("novy")});
  }
  std::string current = dir.Read("stara.px");
  ASSERT_NE(stale, current);
  dir.Write("stara.px", stale);
  TableFile::Open(path, OpenMode::ReadOnly);
  EXPECT_EQ(dir.Read("stara.px"), stale);
  TableFile::Open(path);
  EXPECT_EQ(dir.Read("stara.px"), current);
  // A .PX that is missing altogether is written too.
  std::filesystem::remove(dir.File("stara.px"));
  TableFile::Open(path, OpenMode::Exclusive);
  EXPECT_EQ(dir.Read("stara.px"), current);
}

// The secondary indexes too: left counting other rows (a row added), or
// holding the old value of a row whose indexed field changed (the same count),
// they are written anew by the next writer; a read-only open leaves them.
TEST(ParadoxTable, SecondaryIndexFilesLeftBehindTheRowsAreWrittenAnewByTheNextWriter) {
  rtl::test::TempDir dir;
  CreateOptions o;
  o.keyFieldCount = 1;
  o.blockSizeKB = 1;
  std::string path = dir.File("sekundar.db");
  {
    auto t = TableFile::Create(path, {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 40)}, o);
    t->AddIndex({"NAZEV", {1}});
    for (int i = 0; i < 60; ++i) t->Insert({Value::Int(i), Value::Text("radek " + std::to_string(i % 7))});
  }
  auto indexFiles = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
      std::string ext = e.path().extension().string();
      if (ext.size() == 4 && (ext[1] == 'X' || ext[1] == 'x' || ext[1] == 'Y' || ext[1] == 'y'))
        files[e.path().filename().string()] = dir.Read(e.path().filename().string());
    }
    return files;
  };
  ASSERT_EQ(indexFiles().size(), 2u);
  struct Change {
    const char* what;
    void (*apply)(TableFile&);
  };
  for (const Change& c : {Change{"row added", [](TableFile& t) { t.Insert({Value::Int(100), Value::Text("novy")}); }},
                          Change{"indexed field changed", [](TableFile& t) {
                                   t.Update(5, {Value::Int(5), Value::Text("jiny nazev")});
                                 }}}) {
    SCOPED_TRACE(c.what);
    auto stale = indexFiles();
    {
      auto t = TableFile::Open(path);
      c.apply(*t);
    }
    auto current = indexFiles();
    ASSERT_NE(current, stale);
    // As if the flush had stopped before the indexes were written.
    for (const auto& [name, bytes] : stale) dir.Write(name, bytes);
    TableFile::Open(path, OpenMode::ReadOnly);
    EXPECT_EQ(indexFiles(), stale);
    TableFile::Open(path);
    EXPECT_EQ(indexFiles(), current);
    // Current indexes are left as they are by a writer that changes nothing.
    auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& [name, bytes] : current) std::filesystem::last_write_time(dir.File(name), old);
    TableFile::Open(path);
    for (const auto& [name, bytes] : current) EXPECT_EQ(std::filesystem::last_write_time(dir.File(name)), old) << name;
  }
}

TEST(ParadoxTable, AFixedCreationTimeMakesTheSameRowsTheSameBytes) {
  rtl::test::TempDir dir;
  std::filesystem::create_directories(dir.Path() + "a");
  std::filesystem::create_directories(dir.Path() + "b");
  auto write = [&](const std::string& name) {
    CreateOptions options;
    options.keyFieldCount = 1;
    auto t = TableFile::Create(dir.File(name), {F("KOD", FieldType::Long), F("POPIS", FieldType::Alpha, 20)}, options);
    t->Insert({Value::Int(1), Value::Text("jedna")});
    t->Flush();
  };
  SetFixedCreationTime(1609459200);
  write("a/T.DB");
  sleep(1);
  write("b/T.DB");
  SetFixedCreationTime(0);
  EXPECT_TRUE(dir.Read("a/T.DB") == dir.Read("b/T.DB"));
  EXPECT_TRUE(dir.Read("a/T.PX") == dir.Read("b/T.PX"));
  EXPECT_GE(TableCreationTime(), 1609459200u);  // the clock again
}

// A file of a table that is a link or a special file is refused with the
// message naming it, nothing read from it or written through it: a table
// that is a link to a copy elsewhere, an index that is a FIFO (opened in a
// child process with a deadline, so that a wait fails instead of hanging),
// and links standing at the name an index is written anew under.
TEST(ParadoxTable, LinksAndSpecialFilesOfATableAreRefusedNamingThem) {
  namespace fs = std::filesystem;
  rtl::test::TempDir dir;
  fs::create_directories(dir.File("U1"));
  fs::create_directories(dir.File("jinde"));
  const std::string path = dir.File("U1/ps.db");
  CreateOptions o = dbtest::Keyed(1);
  o.blockSizeKB = 1;
  {
    auto t = TableFile::Create(path, {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 40)}, o);
    for (int i = 0; i < 40; ++i) t->Insert({Value::Int(i), Value::Text("radek")});
  }
  const std::string rows = dir.Read("U1/ps.db"), index = dir.Read("U1/ps.px");
  auto refusedNaming = [&](const std::function<void()>& open, const std::string& named) {
    try {
      open();
      ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(rtl::ErrorMessage(e), rtl::NotRegularFileText(named));
    }
  };

  // The table a link to a copy elsewhere: neither opened nor written.
  fs::copy_file(path, dir.File("jinde/ps.db"));
  fs::remove(path);
  fs::create_symlink("../jinde/ps.db", path);
  for (OpenMode mode : {OpenMode::Shared, OpenMode::ReadOnly, OpenMode::Exclusive})
    refusedNaming([&] { TableFile::Open(path, mode); }, path);
  EXPECT_EQ(dir.Read("jinde/ps.db"), rows);
  fs::remove(path);
  dir.Write("U1/ps.db", rows);

  // The index a FIFO.
  fs::remove(dir.File("U1/ps.px"));
  ASSERT_EQ(::mkfifo(dir.File("U1/ps.px").c_str(), 0666), 0);
  const int status = rtl::test::InChildProcess([&] {
    ::alarm(120);
    try {
      TableFile::Open(path);
    } catch (const EDatabaseError& e) {
      return rtl::ErrorMessage(e) == rtl::NotRegularFileText(dir.File("U1/ps.px")) ? 0 : 2;
    }
    return 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir.File("U1/ps.px"))));
  fs::remove(dir.File("U1/ps.px"));

  // An index behind its rows, written anew past links at its temporary name,
  // to a file that exists and to one that does not.
  dir.Write("jinde/doc.txt", "the user's");
  for (const std::string& target : {std::string("../jinde/doc.txt"), dir.File("jinde/new.desktop")}) {
    SCOPED_TRACE(target);
    dir.Write("U1/ps.px", index + "x");
    fs::create_symlink(target, dir.File("U1/ps.px.~tmp"));
    TableFile::Open(path);
    EXPECT_EQ(dir.Read("U1/ps.px"), index);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File("U1/ps.px"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File("U1/ps.px.~tmp"))));
    EXPECT_EQ(dir.Read("jinde/doc.txt"), "the user's");
    EXPECT_FALSE(fs::exists(dir.File("jinde/new.desktop")));
  }
}

namespace {

// Grows a file to `size` bytes without giving it blocks.
void GrowSparse(const std::string& path, int64_t size) {
  ASSERT_EQ(::truncate(path.c_str(), off_t(size)), 0) << path;
}

// The files of a table's family, by their upper-case extension.
std::map<std::string, std::string> FamilyByExtension(const std::string& table) {
  std::map<std::string, std::string> files;
  for (const std::string& f : TableFile::FamilyFiles(table)) {
    std::string ext = std::filesystem::path(f).extension().string();
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    files[ext] = f;
  }
  return files;
}

void MakeKeyedTableWithMemos(const std::string& path) {
  auto t = TableFile::Create(path, {F("ODD", FieldType::Long), F("NAZEV", FieldType::Alpha, 20), F("POZN", FieldType::Memo, 10)},
                             dbtest::Keyed(1));
  t->AddIndex({"NAZEV", {1}});
  for (int i = 0; i < 30; ++i)
    t->Insert({Value::Int(i), Value::Text("oddeleni " + std::to_string(i % 4)), Value::Text(std::string(300, char('a' + i % 26)))});
}

}  // namespace

// A table's .PX, secondary index files and memo grown to 2 GiB and 64 GiB
// without blocks (in a child whose allocations are capped): the indexes
// are compared by size and written anew without being read; the memo is
// read only as far as its rows refer to, and a row referring far into it,
// further than the table's rows can justify, refuses the table as damaged.
TEST(ParadoxTable, HugeSparseIndexesAndMemosAreNeverReadWhole) {
  SX_RUN_IN_CAPPED_CHILD(256);
  rtl::test::TempDir dir;
  const std::string table = dir.File("ODDELENI.DB");
  MakeKeyedTableWithMemos(table);
  auto files = FamilyByExtension(table);
  ASSERT_EQ(files.size(), 5u);  // .DB .MB .PX .X02 .Y02
  std::map<std::string, std::string> current;
  for (const auto& [ext, file] : files) current[ext] = dir.Read(std::filesystem::path(file).filename().string());
  for (int64_t size : {int64_t(2) << 30, int64_t(64) << 30}) {
    for (const std::vector<std::string>& grown : {std::vector<std::string>{".PX"}, std::vector<std::string>{".X02", ".Y02"}}) {
      SCOPED_TRACE(grown.front() + " " + std::to_string(size));
      for (const std::string& ext : grown) GrowSparse(files[ext], size);
      TableFile::Open(table, OpenMode::ReadOnly);
      {
        auto t = TableFile::Open(table);
        EXPECT_EQ(t->RecordCount(), 30);
        EXPECT_EQ(t->Read(7)[2].AsText(), std::string(300, 'h'));
      }
      for (const std::string& ext : grown)
        EXPECT_EQ(dir.Read(std::filesystem::path(files[ext]).filename().string()), current[ext]);
    }
    SCOPED_TRACE(".MB " + std::to_string(size));
    GrowSparse(files[".MB"], size);
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Shared})
      EXPECT_EQ(TableFile::Open(table, mode)->Read(7)[2].AsText(), std::string(300, 'h'));
    EXPECT_EQ(std::filesystem::file_size(files[".MB"]), uint64_t(size));
    // A row whose blob pointer leads near the end of the grown file.
    const std::string db = dir.Read("ODDELENI.DB");
    std::string far = db;
    bool patched = false;
    for (size_t at = 0; at + 8 <= far.size() && !patched; ++at) {
      uint32_t pointer = 0;
      for (int k = 0; k < 4; ++k) pointer |= uint32_t(uint8_t(far[at + size_t(k)])) << (8 * k);
      if (far.compare(at + 4, 4, std::string("\x2C\x01\0\0", 4)) != 0 || pointer < 0x1000 || (pointer & 0xF00) != 0 ||
          (pointer & 0xFF) >= 64)
        continue;
      pointer = uint32_t(std::min<int64_t>(size, int64_t(1) << 32) - 0x1000) | (pointer & 0xFF);
      for (int k = 0; k < 4; ++k) far[at + size_t(k)] = char((pointer >> (8 * k)) & 0xFF);
      patched = true;
    }
    ASSERT_TRUE(patched);
    dir.Write("ODDELENI.DB", far);
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Shared}) {
      try {
        TableFile::Open(table, mode)->Read(0);
        ADD_FAILURE() << "a memo of " << size << " bytes read";
      } catch (const ECorruptFile& e) {
        EXPECT_NE(e.Message().find("ODDELENI.MB"), std::string::npos) << e.Message();
      }
    }
    dir.Write("ODDELENI.DB", db);
    EXPECT_EQ(std::filesystem::file_size(files[".MB"]), uint64_t(size));
    GrowSparse(files[".MB"], int64_t(current[".MB"].size()));
  }
}

// A data directory of 200,000 entries beside its tables: each open lists
// the folder once at most, the folder is told once, and the tables open
// with their memos and indexes (found by their names past the listing's bound).
TEST(ParadoxTable, AFolderOfManyEntriesIsListedOncePerOpenAndToldOnce) {
  rtl::test::TempDir dir;
  MakeKeyedTableWithMemos(dir.File("ODDELENI.DB"));
  TableFile::Create(dir.File("P0110.dbf"), {F("KOD", FieldType::Alpha, 10), F("POZN", FieldType::Memo)})
      ->Insert({Value::Text("k"), Value::Text("memo")});
  for (int i = 0; i < 200000; ++i) {
    const int fd = ::open(dir.File("f" + std::to_string(i) + ".txt").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  rtl::test::Responder().Expect(rtl::mrOk, "obsahuje v");
  for (int round = 0; round < 2; ++round)
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Shared}) {
      // A name in another letter case is found only among the entries a
      // listing reads; the folder is listed once for it all the same.
      for (const char* name : {"oddeleni.db", "p0110.DBF"}) {
        const uint64_t before = rtl::FolderListingsMade();
        try {
          TableFile::Open(dir.File(name), mode);
        } catch (const EDatabaseError& e) {
          EXPECT_EQ(e.ErrorCode(), DbError::TableNotFound) << e.Message();
        }
        EXPECT_LE(rtl::FolderListingsMade() - before, 1u);
      }
      for (const char* name : {"ODDELENI.DB", "P0110.dbf"}) {
        SCOPED_TRACE(name);
        const uint64_t before = rtl::FolderListingsMade();
        auto t = TableFile::Open(dir.File(name), mode);
        EXPECT_LE(rtl::FolderListingsMade() - before, 1u);
        if (t->Format() == TableFormat::Paradox) {
          EXPECT_EQ(t->Read(7)[2].AsText(), std::string(300, 'h'));
          EXPECT_EQ(t->Indexes().size(), 2u);
        } else {
          EXPECT_EQ(t->Read(0)[1].AsText(), "memo");
        }
      }
    }
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(rtl::test::Responder().Shown.size(), 1u);
}

// A table copied over another keeps the holes of its files.
TEST(ParadoxTable, ACopiedFamilyKeepsTheHolesOfItsFiles) {
  rtl::test::TempDir dir;
  MakeKeyedTableWithMemos(dir.File("ZDROJ.DB"));
  MakeKeyedTableWithMemos(dir.File("CIL.DB"));
  // A memo file with free space at its end that holds no blocks.
  const std::string memo = FamilyByExtension(dir.File("ZDROJ.DB"))[".MB"];
  GrowSparse(memo, int64_t(40) << 20);
  struct stat before {};
  ASSERT_EQ(::stat(memo.c_str(), &before), 0);
  TableFile::CopyFamily(dir.File("ZDROJ.DB"), dir.File("CIL.DB"));
  const std::string copied = FamilyByExtension(dir.File("CIL.DB"))[".MB"];
  struct stat after {};
  ASSERT_EQ(::stat(copied.c_str(), &after), 0);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_LE(after.st_blocks, before.st_blocks);
  std::ifstream a(memo, std::ios::binary), b(copied, std::ios::binary);
  std::string x(1 << 20, '\0'), y(1 << 20, '\0');
  bool same = true;
  while (same && a && b) {
    a.read(x.data(), std::streamsize(x.size()));
    b.read(y.data(), std::streamsize(y.size()));
    same = a.gcount() == b.gcount() && x == y;
  }
  EXPECT_TRUE(same);
}

namespace {

// Writes `bytes` at `offset` of a file in place, as another program would
// under a table held open.
void WriteInPlace(const std::string& path, uint64_t offset, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), off_t(offset)), ssize_t(bytes.size()));
  ::close(fd);
}

// A keyed table of 1 KB blocks, 15 rows of 64 bytes each, `rows` rows in key
// order (keys 0, 10, 20 ...). Returns its rows, key and text.
std::map<int, std::string> MakeBlocks(const std::string& path, int rows, const std::string& password = "") {
  CreateOptions o;
  o.keyFieldCount = 1;
  o.blockSizeKB = 1;
  o.password = password;
  auto t = TableFile::Create(path, {F("ID", FieldType::Long), F("TEXT", FieldType::Alpha, 60)}, o);
  std::map<int, std::string> made;
  for (int i = 0; i < rows; ++i) {
    made[i * 10] = "r" + std::to_string(i);
    t->Insert({Value::Int(i * 10), Value::Text(made[i * 10])});
  }
  t->Flush();
  return made;
}

// The rows of a table of MakeBlocks, key and text, are `rows` in key order.
void ExpectBlockRows(const TableFile& f, const std::map<int, std::string>& rows, const std::string& when) {
  ASSERT_EQ(f.RecordCount(), int64_t(rows.size())) << when;
  int64_t i = 0;
  for (const auto& [k, text] : rows) {
    const Record r = f.Read(i++);
    ASSERT_EQ(r[0].AsInteger(), k) << when;
    ASSERT_EQ(r[1].AsText(), text) << when;
  }
}

}  // namespace

// A table opened for writing reads the blocks it has not changed from its
// file, a window of them at a time, and holds those it changes: rows updated
// in place, a block split in the middle, a block emptied, rows appended past
// the file's end, in a file of more blocks than one window takes; plain and
// encrypted (each block decrypted as it is read).
TEST(ParadoxTable, AWrittenTableReadsTheBlocksItKeepsUnchangedFromItsFile) {
  AddPassword("lesy77");
  for (const std::string password : {"", "lesy77"}) {
    SCOPED_TRACE(password.empty() ? "plain" : "encrypted");
    rtl::test::TempDir dir;
    const std::string path = dir.File("bloky.db");
    std::map<int, std::string> rows = MakeBlocks(path, 3000, password);  // 200 blocks of 1 KB: beyond a window
    auto t = TableFile::Open(path);
    auto check = [&](const TableFile& f, const std::string& when) { ExpectBlockRows(f, rows, when); };
    // The end first: rows appended there go to blocks the file does not hold yet.
    for (int k = 30000; k < 30100; ++k) {
      t->Insert({Value::Int(k), Value::Text("konec")});
      rows[k] = "konec";
    }
    check(*t, "appended");
    // A row changed in place in a block far from the others read.
    t->Update(1500, {Value::Int(15000), Value::Text("zmena")});
    rows[15000] = "zmena";
    // A full block in the middle split by a row between its keys.
    t->Insert({Value::Int(10005), Value::Text("vlozen")});
    rows[10005] = "vlozen";
    // A block emptied: its neighbours linked to each other.
    for (int n = 0; n < 15; ++n) {
      t->Delete(450);
      rows.erase(std::next(rows.begin(), 450));
    }
    check(*t, "changed");
    t->Flush();
    check(*t, "flushed");
    t.reset();
    check(*TableFile::Open(path), "opened again");
    check(*TableFile::Open(path, OpenMode::ReadOnly), "read only");
  }
  RemovePassword("lesy77");
}

// Rows read in every order a table's users read them give what the file
// holds: a chain read onward between the probes of searches all over the
// file, more probes than blocks kept apart, a chain read backward, the last
// block and the one before it; plain and encrypted, read-only and for
// writing.
TEST(ParadoxTable, SearchesBetweenReadsOfAChainReadTheRowsTheFileHolds) {
  AddPassword("lesy77");
  for (const std::string password : {"", "lesy77"})
    for (const OpenMode mode : {OpenMode::Shared, OpenMode::ReadOnly}) {
      SCOPED_TRACE((password.empty() ? "plain, " : "encrypted, ") +
                   std::string(mode == OpenMode::Shared ? "for writing" : "read only"));
      rtl::test::TempDir dir;
      const std::string path = dir.File("hledani.db");
      MakeBlocks(path, 3000, password);  // 200 blocks of 15 rows
      auto t = TableFile::Open(path, mode);
      const auto is = [&](int64_t pos) {
        const Record r = t->Read(pos);
        ASSERT_EQ(r[0].AsInteger(), pos * 10) << pos;
        ASSERT_EQ(r[1].AsText(), "r" + std::to_string(pos)) << pos;
      };
      uint32_t probe = 12345;
      for (int64_t pos = 0; pos < 3000; ++pos) {
        is(pos);
        if (pos % 5 != 0) continue;
        // A search: probes halving towards a place far off.
        probe = probe * 1103515245u + 12345u;
        const int64_t target = int64_t(probe % 3000);
        for (int64_t lo = 0, hi = 3000; lo < hi;) {
          const int64_t mid = (lo + hi) / 2;
          is(mid);
          if (mid < target) lo = mid + 1; else hi = mid;
        }
      }
      for (int64_t pos = 2999; pos >= 0; pos -= 7) is(pos);
      is(2999);
      is(2984);
      is(2999);
    }
  RemovePassword("lesy77");
}

// Another program's save under a table held open: a block it gave more or
// fewer rows is refused when first read, for reading and for a change, and
// nothing is written from it; the other save's rows stay whole.
TEST(ParadoxTable, ABlockAnotherSaveChangedUnderAnOpenTableIsRefusedWhenRead) {
  for (const OpenMode mode : {OpenMode::Shared, OpenMode::ReadOnly}) {
    SCOPED_TRACE(mode == OpenMode::Shared ? "for writing" : "read only");
    rtl::test::TempDir dir;
    const std::string path = dir.File("spolecna.db");
    MakeBlocks(path, 60);  // blocks 1-4, 15 rows each
    auto held = TableFile::Open(path, mode);
    {
      auto other = TableFile::Open(path);
      other->Insert({Value::Int(205), Value::Text("jina")});  // into the second block
      other->Flush();
    }
    const auto refused = [&](const std::function<void()>& step) {
      try {
        step();
        ADD_FAILURE() << "not refused";
      } catch (const ECorruptFile& e) {
        EXPECT_EQ(e.Message(), "Table changed while it was read.\nTable: " + path);
      }
    };
    refused([&] { held->Read(20); });
    if (mode == OpenMode::Shared) {
      refused([&] { held->Update(20, {Value::Int(200), Value::Text("moje")}); });
      refused([&] { held->Delete(20); });
      // A key moved into the block changed: refused before the row leaves its own.
      refused([&] { held->Update(0, {Value::Int(207), Value::Text("presun")}); });
      held->Flush();
    }
    held.reset();
    auto t = TableFile::Open(path, OpenMode::ReadOnly);
    ASSERT_EQ(t->RecordCount(), 61);
    EXPECT_EQ(t->Read(21)[1].AsText(), "jina");
    EXPECT_EQ(t->Read(20)[1].AsText(), "r20");
    EXPECT_EQ(t->Read(0)[1].AsText(), "r0");
  }
}

// A block damaged after the table was opened gives, when its rows are first
// read, the error the opening gives for it.
TEST(ParadoxTable, ABlockDamagedAfterTheOpeningGivesTheOpeningsError) {
  for (const OpenMode mode : {OpenMode::Shared, OpenMode::ReadOnly}) {
    SCOPED_TRACE(mode == OpenMode::Shared ? "for writing" : "read only");
    rtl::test::TempDir dir;
    const std::string path = dir.File("poskozena.db");
    MakeBlocks(path, 60);
    const std::string bytes = dir.Read("poskozena.db");
    const uint64_t headerSize = uint16_t(uint8_t(bytes[2]) | (uint8_t(bytes[3]) << 8));
    auto held = TableFile::Open(path, mode);
    // The second block's size of its rows no longer a whole number of rows.
    WriteInPlace(path, headerSize + 1024 + 4, std::string("\x05\x00", 2));
    std::string opening;
    try {
      TableFile::Open(path, OpenMode::ReadOnly);
    } catch (const ECorruptFile& e) {
      opening = e.Message();
    }
    ASSERT_EQ(opening, "Corrupt data block 2.\nTable: " + path);
    try {
      held->Read(20);
      ADD_FAILURE() << "read";
    } catch (const ECorruptFile& e) {
      EXPECT_EQ(e.Message(), opening);
    }
    // The blocks before it read as they were.
    EXPECT_EQ(held->Read(14)[1].AsText(), "r14");
  }
}

// Once the file holds what a flush wrote (FlushWritten), the blocks a table
// held go, but for the ones it used last: read again from the file, their
// rows are the ones written, not copies read before the changes; the primary
// index written after that is the one the rows give; plain and encrypted.
TEST(ParadoxTable, BlocksLetGoOnceTheFileHoldsAFlushReadBackAsWritten) {
  AddPassword("lesy77");
  for (const std::string password : {"", "lesy77"}) {
    SCOPED_TRACE(password.empty() ? "plain" : "encrypted");
    rtl::test::TempDir dir;
    const std::string path = dir.File("bloky.db");
    std::map<int, std::string> rows = MakeBlocks(path, 3000, password);  // 200 blocks of 15 rows
    auto t = TableFile::Open(path);
    auto check = [&](const TableFile& f, const std::string& when) { ExpectBlockRows(f, rows, when); };
    // The .PX a new writer builds for a copy of the rows.
    std::filesystem::create_directories(dir.File("kopie"));
    auto rebuilt = [&] {
      std::filesystem::copy_file(path, dir.File("kopie/bloky.db"), std::filesystem::copy_options::overwrite_existing);
      std::filesystem::remove(dir.File("kopie/bloky.px"));
      TableFile::Open(dir.File("kopie/bloky.db"));
      return dir.Read("bloky.px") == dir.Read("kopie/bloky.px");
    };
    uint32_t seed = 11;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, int(seed >> 8); };
    int last = 30000;
    for (int round = 0; round < 6; ++round) {
      const std::string when = "round " + std::to_string(round);
      // Every block read first: the window and the blocks read alone keep
      // copies of the blocks changed next, as the file held them.
      check(*t, when + ", read");
      std::vector<int> changed;
      for (int n = 0; n < 40; ++n) {
        const int64_t pos = next() % t->RecordCount();
        const int k = int(t->Get(pos, 0).AsInteger());
        switch (next() % 4) {
          case 0:
            t->Update(pos, {Value::Int(k), Value::Text("z" + std::to_string(round))});
            rows[k] = "z" + std::to_string(round);
            changed.push_back(k);
            break;
          case 1:  // between two keys: a full block splits
            if (rows.count(k + 1 + round) == 0 && rows.count(k + 10) == 1) {
              t->Insert({Value::Int(k + 1 + round), Value::Text("vlozen")});
              rows[k + 1 + round] = "vlozen";
              changed.push_back(k + 1 + round);
            }
            break;
          case 2:
            t->Delete(pos);
            rows.erase(k);
            break;
          default:
            t->Insert({Value::Int(last), Value::Text("konec")});
            rows[last++] = "konec";
            break;
        }
      }
      t->Flush();
      t->FlushWritten();
      // The rows changed first, each where it is now, then all of them.
      for (const int k : changed) {
        const auto it = rows.find(k);
        if (it == rows.end()) continue;
        const Record r = t->Read(std::distance(rows.begin(), it));
        ASSERT_EQ(r[0].AsInteger(), k) << when;
        ASSERT_EQ(r[1].AsText(), it->second) << when;
      }
      check(*t, when + ", let go");
      ASSERT_TRUE(rebuilt()) << when;
    }
    t.reset();
    check(*TableFile::Open(path, OpenMode::ReadOnly), "opened again");
  }
  RemovePassword("lesy77");
}

// A block emptied once the blocks around it were let go takes itself out of
// the chain through the block before it, which the next flush writes too:
// the freed block, taken again by new rows at the end, leaves every row in
// its place when the file is read again.
TEST(ParadoxTable, ABlockEmptiedAfterTheBlocksAroundItWereLetGoLeavesTheChainWhole) {
  rtl::test::TempDir dir;
  const std::string path = dir.File("bloky.db");
  std::map<int, std::string> rows = MakeBlocks(path, 3000);  // 200 blocks of 15 rows
  {
    auto t = TableFile::Open(path);
    // A row changed in each of the first 20 blocks: the table holds them,
    // and lets go all but those it used last once the file holds them.
    for (int64_t block = 0; block < 20; ++block) {
      const int k = int(t->Get(block * 15, 0).AsInteger());
      t->Update(block * 15, {Value::Int(k), Value::Text("zmena")});
      rows[k] = "zmena";
    }
    t->Flush();
    t->FlushWritten();
    // The rows of a block let go, from its last one.
    const int64_t first = 10 * 15;
    ASSERT_EQ(t->Get(first, 0).AsInteger(), 1500);
    for (int64_t pos = first + 14; pos >= first; --pos) {
      rows.erase(int(t->Get(pos, 0).AsInteger()));
      t->Delete(pos);
    }
    t->Flush();
    t->FlushWritten();
    for (int k = 90000; k < 90040; ++k) {
      t->Insert({Value::Int(k), Value::Text("konec")});
      rows[k] = "konec";
    }
    t->Flush();
    t->FlushWritten();
    ExpectBlockRows(*t, rows, "written");
  }
  ExpectBlockRows(*TableFile::Open(path, OpenMode::ReadOnly), rows, "opened again");
}

// Blocks stay held while the file is not known to hold the flush that wrote
// them: no FlushWritten (a hold of writes not written), or rows changed
// after the flush. Another program's rows written under the table since are
// not taken for its own; a block let go is refused when read once another
// program changed its rows.
TEST(ParadoxTable, BlocksStayHeldUntilTheFileIsKnownToHoldTheirFlush) {
  enum class After { Nothing, FlushWrittenAfterAChange, FlushWritten };
  for (const After after : {After::Nothing, After::FlushWrittenAfterAChange, After::FlushWritten}) {
    SCOPED_TRACE(int(after));
    rtl::test::TempDir dir;
    const std::string path = dir.File("drzene.db");
    MakeBlocks(path, 600);  // 40 blocks of 15 rows
    auto held = TableFile::Open(path);
    // A row changed in each of 20 blocks, the first block's the first.
    for (int b = 0; b < 20; ++b) held->Update(b * 15, {Value::Int(b * 150), Value::Text("moje")});
    held->Flush();
    if (after == After::FlushWrittenAfterAChange) held->Insert({Value::Int(100000), Value::Text("konec")});
    if (after != After::Nothing) held->FlushWritten();
    {
      auto other = TableFile::Open(path);
      other->Insert({Value::Int(5), Value::Text("jina")});  // into the first block
      other->Flush();
    }
    if (after != After::FlushWritten) {
      EXPECT_EQ(held->Read(0)[1].AsText(), "moje");
      EXPECT_EQ(held->Read(1)[1].AsText(), "r1");
      continue;
    }
    try {
      held->Read(0);
      ADD_FAILURE() << "not refused";
    } catch (const ECorruptFile& e) {
      EXPECT_EQ(e.Message(), "Table changed while it was read.\nTable: " + path);
    }
    // The blocks used last are still held.
    EXPECT_EQ(held->Read(19 * 15)[1].AsText(), "moje");
  }
}
