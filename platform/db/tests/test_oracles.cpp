// Other readers agree with what we write: pxlib for Paradox tables, the
// Python dbf module for dBase tables (and we read what that module writes).
#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "TestTables.h"
#include "db/TableFile.h"
#include "rtl/CodePage.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"

#include <unistd.h>

using namespace db;
using dbtest::F;


TEST(Oracles, PxlibReadsOurParadoxTablesInOurOrder) {
  rtl::test::TempDir dir;
  PX_boot();
  struct Case {
    int version;
    bool encrypted;
    bool churn;  // rows deleted and keys changed: blocks split, freed and out of file order
  };
  int n = 0;
  for (Case c : {Case{3, false, false}, Case{4, false, false}, Case{5, false, true}, Case{7, false, false},
                 Case{7, true, true}}) {
    std::string name = "orakl" + std::to_string(n++);
    std::string path = dir.File(name + ".db");
    CreateOptions o;
    o.keyFieldCount = 2;
    o.paradoxVersion = c.version;
    o.blockSizeKB = 1;
    if (c.encrypted) o.password = "71K8Q02";
    {
      auto t = TableFile::Create(path, {F("ODD", FieldType::Short), F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 30),
                                        F("PLOCHA", FieldType::Number), F("DATUM", FieldType::Date), F("L", FieldType::Logical)}, o);
      for (int i = 0; i < 3000; ++i) {
        int k = (i * 7919) % 3000;
        t->Insert({Value::Int(k % 13), Value::Int(k), Value::Text(dbtest::Czech() + std::to_string(k)), Value::Float(k * 0.5),
                   Value::Date(EncodeDate(2000, 1, 1) + k), Value::Bool(k % 2)});
      }
      if (c.churn) {
        for (int i = 0; i < 1200; ++i) t->Delete((int64_t(i) * 37) % t->RecordCount());
        for (int i = 0; i < 200; ++i) {
          Record r = t->Read(i);
          r[1] = Value::Int(100000 + i);
          t->Update(i, r);
        }
      }
      t->Flush();
    }
    auto ours = TableFile::Open(path, OpenMode::ReadOnly);
    for (bool withIndex : {false, true}) {
      pxdoc_t* px = PX_new();
      ASSERT_EQ(PX_open_file(px, path.c_str()), 0);
      pxdoc_t* pi = nullptr;
      if (withIndex) {
        pi = PX_new();
        std::string pxPath = dir.File(name + ".px");
        ASSERT_EQ(PX_open_file(pi, pxPath.c_str()), 0);
        ASSERT_EQ(PX_read_primary_index(pi), 0);
        ASSERT_EQ(PX_add_primary_index(px, pi), 0);
      }
      int count = PX_get_num_records(px);
      ASSERT_EQ(count, ours->RecordCount()) << name;
      for (int i = 0; i < count; ++i) {
        pxval_t** rec = PX_retrieve_record(px, i);
        ASSERT_NE(rec, nullptr) << name << " " << i;
        Record r = ours->Read(i);
        EXPECT_EQ(rec[0]->value.lval, r[0].AsInteger());
        EXPECT_EQ(rec[1]->value.lval, r[1].AsInteger());
        ASSERT_NE(rec[2]->value.str.val, nullptr);
        EXPECT_EQ(std::string(rec[2]->value.str.val), r[2].AsText());
        EXPECT_DOUBLE_EQ(rec[3]->value.dval, r[3].AsFloat());
        EXPECT_EQ(double(rec[4]->value.lval) - 693594.0, r[4].AsDateTime());
        EXPECT_EQ(rec[5]->value.lval != 0, r[5].AsBoolean());
        for (int f = 0; f < 6; ++f) {
          if (rec[f]->type == pxfAlpha && rec[f]->value.str.val) px->free(px, rec[f]->value.str.val);
          px->free(px, rec[f]);
        }
        px->free(px, rec);
      }
      PX_close(px);
      PX_delete(px);
      if (pi) {
        PX_close(pi);
        PX_delete(pi);
      }
    }
  }
}

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

unsigned Le16At(const std::string& b, size_t o) { return uint8_t(b[o]) | (unsigned(uint8_t(b[o + 1])) << 8); }

// The records of a Paradox block file in the order of its block chain, each
// with the number of the block holding it.
std::vector<std::pair<unsigned, std::string>> ChainRecords(const std::string& file) {
  std::vector<std::pair<unsigned, std::string>> out;
  size_t recSize = Le16At(file, 0), headerSize = Le16At(file, 2), blockSize = size_t(uint8_t(file[5])) * 1024;
  for (unsigned n = Le16At(file, 0x0E), guard = 0; n != 0 && guard < 70000; ++guard) {
    size_t at = headerSize + (n - 1) * blockSize;
    int add = int16_t(Le16At(file, at + 4));
    for (int r = 0; add >= 0 && r <= add / int(recSize); ++r) out.emplace_back(n, file.substr(at + 6 + size_t(r) * recSize, recSize));
    n = Le16At(file, at);
  }
  return out;
}

// A Paradox long integer (big endian, sign bit flipped).
int32_t LongAt(const std::string& r, size_t at) {
  uint32_t u = (uint32_t(uint8_t(r[at])) << 24) | (uint32_t(uint8_t(r[at + 1])) << 16) | (uint32_t(uint8_t(r[at + 2])) << 8) |
               uint32_t(uint8_t(r[at + 3]));
  return int32_t(u ^ 0x80000000u);
}

}  // namespace

// A table flushed after every single change (its index files written only
// where they changed) reads the same in pxlib and in our reader, and its
// index files hold what a table rebuilding them from its rows writes.
TEST(Oracles, IndexFilesKeptAtEveryFlushMatchTheRowsAndAFreshBuild) {
  rtl::test::TempDir dir;
  PX_boot();
  const std::vector<std::string> indexFiles = {".px", ".x02", ".y02", ".xg0", ".yg0"};
  for (bool encrypted : {false, true}) {
    std::string name = encrypted ? "sifra" : "vyvoj";
    std::string path = dir.File(name + ".db");
    CreateOptions o;
    o.keyFieldCount = 1;
    o.blockSizeKB = 1;
    if (encrypted) o.password = "71K8Q02";
    auto t = TableFile::Create(path, {F("ID", FieldType::Long), F("VAZBA", FieldType::Long), F("NAZEV", FieldType::Alpha, 20)}, o);
    t->AddIndex({"VAZBA", {1}});
    t->AddIndex({"VAZNAZ", {1, 2}});

    auto check = [&](const std::string& phase) {
      SCOPED_TRACE(name + ", " + phase);
      // pxlib through the .PX: the same rows in the same order.
      pxdoc_t* px = PX_new();
      pxdoc_t* pi = PX_new();
      ASSERT_EQ(PX_open_file(px, path.c_str()), 0);
      ASSERT_EQ(PX_open_file(pi, dir.File(name + ".px").c_str()), 0);
      ASSERT_EQ(PX_read_primary_index(pi), 0);
      ASSERT_EQ(PX_add_primary_index(px, pi), 0);
      ASSERT_EQ(PX_get_num_records(px), t->RecordCount());
      for (int i = 0; i < PX_get_num_records(px); ++i) {
        pxval_t** rec = PX_retrieve_record(px, i);
        ASSERT_NE(rec, nullptr) << i;
        Record r = t->Read(i);
        EXPECT_EQ(rec[0]->value.lval, r[0].AsInteger()) << i;
        EXPECT_EQ(rec[1]->value.lval, r[1].AsInteger()) << i;
        for (int f = 0; f < 3; ++f) {
          if (rec[f]->type == pxfAlpha && rec[f]->value.str.val) px->free(px, rec[f]->value.str.val);
          px->free(px, rec[f]);
        }
        px->free(px, rec);
      }
      PX_close(px);
      PX_delete(px);
      PX_close(pi);
      PX_delete(pi);
      if (!encrypted) {
        // The .X02: every row once, by VAZBA then ID, pointing at the row's data block.
        std::map<int32_t, unsigned> blockOf;
        for (const auto& [block, rec] : ChainRecords(FileBytes(path))) blockOf[LongAt(rec, 0)] = block;
        auto x = ChainRecords(FileBytes(dir.File(name + ".x02")));
        ASSERT_EQ(int64_t(x.size()), t->RecordCount());
        for (size_t i = 0; i < x.size(); ++i) {
          const std::string& r = x[i].second;
          if (i > 0) {
            const std::string& p = x[i - 1].second;
            EXPECT_LT(std::make_pair(LongAt(p, 0), LongAt(p, 4)), std::make_pair(LongAt(r, 0), LongAt(r, 4))) << i;
          }
          unsigned hint = ((unsigned(uint8_t(r[8])) << 8) | uint8_t(r[9])) ^ 0x8000u;
          EXPECT_EQ(hint, blockOf[LongAt(r, 4)]) << "row " << LongAt(r, 4);
        }
      }
      // A copy that writes its index files afresh from the rows writes the same bytes.
      rtl::test::TempDir copy;
      for (const char* ext : {".db", ".px", ".x02", ".y02", ".xg0", ".yg0"})
        std::filesystem::copy_file(dir.File(name + ext), copy.File(name + ext));
      {
        auto c = TableFile::Open(copy.File(name + ".db"), OpenMode::Exclusive);
        c->Update(0, c->Read(0));
        c->Flush();
      }
      for (const auto& ext : indexFiles)
        EXPECT_TRUE(FileBytes(dir.File(name + ext)) == FileBytes(copy.File(name + ext))) << ext;
    };

    // Appends in key order, each flushed.
    for (int i = 0; i < 400; ++i) {
      t->Insert({Value::Int(10 * i), Value::Int(i % 7), Value::Text("n" + std::to_string(i % 11))});
      t->Flush();
    }
    check("appends");
    // Keys between the others: blocks split and rows move to new blocks.
    for (int k = 0; k < 300; ++k) {
      int id = 10 * ((k * 37) % 400) + 5;
      t->Insert({Value::Int(id), Value::Int(k % 5), Value::Text("m" + std::to_string(k % 13))});
      t->Flush();
    }
    check("inserts");
    // New keys move rows to other blocks; new VAZBA values move them in the secondary indexes.
    for (int k = 0; k < 120; ++k) {
      int64_t pos = (int64_t(k) * 53) % t->RecordCount();
      Record r = t->Read(pos);
      r[0] = Value::Int(k % 2 ? 100000 + k : -1000 - k);
      r[1] = Value::Int(k % 9);
      t->Update(pos, r);
      t->Flush();
      // An update that keeps the key and changes only the indexed field.
      Record s = t->Read(pos);
      s[1] = Value::Int(100 - k);
      t->Update(pos, s);
      t->Flush();
    }
    check("updates");
    // Deletes that empty whole blocks.
    for (int k = 0; k < 150; ++k) {
      t->Delete(100);
      t->Flush();
    }
    for (int k = 0; k < 40; ++k) {
      t->Delete(t->RecordCount() - 1);
      t->Flush();
    }
    check("deletes");
  }
}

namespace {

// The key (a Long in the first field) of each record pxlib gives at positions
// `at`, `at + step`, ... (through the table's .PX when one is added).
void ExpectPxlibKeys(pxdoc_t* px, const TableFile& ours, int64_t step, const std::string& name) {
  const int count = PX_get_num_records(px);
  ASSERT_EQ(count, ours.RecordCount()) << name;
  const int fields = PX_get_num_fields(px);
  auto check = [&](int i) {
    pxval_t** rec = PX_retrieve_record(px, i);
    ASSERT_NE(rec, nullptr) << name << " " << i;
    EXPECT_EQ(rec[0]->value.lval, ours.Read(i)[0].AsInteger()) << name << " " << i;
    for (int f = 0; f < fields; ++f) {
      if (rec[f]->type == pxfAlpha && rec[f]->value.str.val) px->free(px, rec[f]->value.str.val);
      px->free(px, rec[f]);
    }
    px->free(px, rec);
  };
  for (int64_t i = 0; i < count; i += step) check(int(i));
  check(count - 1);
}

}  // namespace

// One row in each 1 KB block: a plain table may use every 16-bit block
// number, and pxlib walks its chain as we do.
TEST(Oracles, PxlibReadsAPlainTableUsingEveryBlockNumber) {
  rtl::test::TempDir dir;
  PX_boot();
  std::string path = dir.File("plna.db");
  CreateOptions o;
  o.blockSizeKB = 1;
  {
    auto t = TableFile::Create(path, {F("ID", FieldType::Long), F("A", FieldType::Alpha, 255), F("B", FieldType::Alpha, 255),
                                      F("C", FieldType::Alpha, 255), F("D", FieldType::Alpha, 249)}, o);
    for (int i = 0; i < 0xFFFF; ++i) t->Insert({Value::Int(i), Value::Text("r")});
  }
  ASSERT_EQ(std::filesystem::file_size(path), 0x800u + 0xFFFFu * 1024u);
  auto ours = TableFile::Open(path, OpenMode::ReadOnly);
  pxdoc_t* px = PX_new();
  ASSERT_EQ(PX_open_file(px, path.c_str()), 0);
  // pxlib finds each row by walking its list of blocks from the first: a sample of rows.
  ExpectPxlibKeys(px, *ours, 61, "plna");
  PX_close(px);
  PX_delete(px);
}

// A keyed table of a million rows, created for them and filled in scrambled
// key order (blocks split and fill out of file order), reads whole in pxlib
// through its .PX. Takes minutes under the sanitizers: run with
// SX_LARGE_TESTS=1.
TEST(Oracles, PxlibReadsAMillionRowKeyedTableThroughItsIndex) {
  if (!std::getenv("SX_LARGE_TESTS")) GTEST_SKIP() << "a large table: set SX_LARGE_TESTS=1 to run it";
  rtl::test::TempDir dir;
  PX_boot();
  const int rows = 1000000;
  std::string path = dir.File("milion.db");
  CreateOptions o = dbtest::Keyed(1);
  o.expectedRows = rows;
  {
    // 224-byte rows: 4 KB blocks would need more block numbers than an index addresses.
    auto t = TableFile::Create(path, {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 200), F("PLOCHA", FieldType::Number),
                                      F("DATUM", FieldType::Date), F("ODD", FieldType::Long), F("L", FieldType::Logical),
                                      F("S", FieldType::Short), F("K", FieldType::Bytes, 1)}, o);
    for (int i = 0; i < rows; ++i) {
      int k = int((int64_t(i) * 7919) % rows);
      t->Insert({Value::Int(k), Value::Text("n" + std::to_string(k)), Value::Float(k * 0.5), Value::Date(EncodeDate(2000, 1, 1) + k % 5000),
                 Value::Int(k % 97)});
    }
  }
  auto ours = TableFile::Open(path, OpenMode::ReadOnly);
  ASSERT_EQ(ours->RecordCount(), rows);
  for (int i = 0; i < rows; i += 9973) ASSERT_EQ(ours->Read(i)[0].AsInteger(), i);
  EXPECT_EQ(ours->Read(rows - 1)[0].AsInteger(), rows - 1);
  pxdoc_t* px = PX_new();
  pxdoc_t* pi = PX_new();
  ASSERT_EQ(PX_open_file(px, path.c_str()), 0);
  ASSERT_EQ(PX_open_file(pi, dir.File("milion.px").c_str()), 0);
  ASSERT_EQ(PX_read_primary_index(pi), 0);
  ASSERT_EQ(PX_add_primary_index(px, pi), 0);
  // pxlib looks each row up from the first index entry: a sample of rows.
  ExpectPxlibKeys(px, *ours, 997, "milion");
  PX_close(px);
  PX_delete(px);
  PX_close(pi);
  PX_delete(pi);
}

namespace {
// Runs a script; its output comes back when it fails.
std::string Python(const std::string& script) {
  std::string file = "/tmp/sx_db_oracle_" + std::to_string(::getpid()) + ".py";
  std::string log = file + ".log";
  std::ofstream(file) << script;
  int rc = std::system((std::string(SX_PYTHON3) + " " + file + " > " + log + " 2>&1").c_str());
  std::ifstream in(log);
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(file.c_str());
  std::remove(log.c_str());
  return rc == 0 ? std::string() : "failed: " + out;
}
}  // namespace

TEST(Oracles, PythonDbfReadsOurTablesAndWeReadItsTables) {
  rtl::test::TempDir dir;
  for (DbfVariant v : {DbfVariant::DBase3, DbfVariant::FoxPro}) {
    std::string path = dir.File(v == DbfVariant::FoxPro ? "nase_fp.dbf" : "nase.dbf");
    CreateOptions o;
    o.dbfVariant = v;
    {
      auto t = TableFile::Create(path, {F("KOD", FieldType::Alpha, 20), F("CISLO", FieldType::Number, 8, 2), F("D", FieldType::Date),
                                        F("L", FieldType::Logical), F("POZN", FieldType::Memo)}, o);
      t->Insert({Value::Text(dbtest::Czech()), Value::Float(-12.5), Value::Date(EncodeDate(2020, 5, 17)), Value::Bool(true),
                 Value::Text("dlouha poznamka " + std::string(600, 'p'))});
      t->Insert({Value::Text("B"), Value::Float(3), Value(), Value::Bool(false), Value()});
    }
    std::string script =
        "import dbf, datetime\n"
        "t = dbf.Table(r'" + path + "', codepage='cp1250')\n"
        "t.open()\n"
        "r = t[0]\n"
        "assert len(t) == 2\n"
        "assert r.kod.strip() == '\\u017dlu\\u0165ou\\u010dk\\u00fd k\\u016f\\u0148', repr(r.kod)\n"
        "assert r.cislo == -12.5, r.cislo\n"
        "assert r.d == datetime.date(2020, 5, 17), r.d\n"
        "assert r.l is True or r.l == True\n"
        "assert r.pozn.strip() == 'dlouha poznamka ' + 'p' * 600\n"
        "assert t[1].cislo == 3\n"
        "t.close()\n";
    EXPECT_EQ(Python(script), "") << script;
  }
  // Written by the module, read by us.
  std::string theirs = dir.File("jejich.dbf");
  std::string script =
      "import dbf, datetime\n"
      "t = dbf.Table(r'" + theirs + "', 'kod C(12); plocha N(10,3); datum D; ok L; pozn M', dbf_type='db3', codepage='cp1250')\n"
      "t.open(dbf.READ_WRITE)\n"
      "t.append(('\\u017elu\\u0165ou\\u010dk\\u00fd', 1234.567, datetime.date(1999, 12, 31), True, 'memo ' * 100))\n"
      "t.append(('x', -1, None, False, ''))\n"
      "t.close()\n";
  ASSERT_EQ(Python(script), "") << script;
  auto t = TableFile::Open(theirs);
  ASSERT_EQ(t->RecordCount(), 2);
  Record r = t->Read(0);
  EXPECT_EQ(r[0].AsText(), rtl::Utf8ToCp1250("žluťoučký"));
  EXPECT_DOUBLE_EQ(r[1].AsFloat(), 1234.567);
  EXPECT_DOUBLE_EQ(r[2].AsDateTime(), EncodeDate(1999, 12, 31));
  EXPECT_TRUE(r[3].AsBoolean());
  std::string memo;
  for (int i = 0; i < 100; ++i) memo += "memo ";
  EXPECT_EQ(rtl::TrimRight(r[4].AsText()), rtl::TrimRight(memo));
  EXPECT_EQ(t->Read(1)[1].AsInteger(), -1);
}
