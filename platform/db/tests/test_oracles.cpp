// Other readers agree with what we write: pxlib for Paradox tables, the
// Python dbf module for dBase tables (and we read what that module writes).
#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <cstdlib>
#include <fstream>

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
