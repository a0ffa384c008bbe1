#include <gtest/gtest.h>

#include "TestTables.h"
#include "db/KeyOrder.h"
#include "db/TableFile.h"
#include "rtl/TestSupport.h"

using namespace db;
using dbtest::F;

namespace {

// NAVRH-like rows: (Vazba, N_Druh_vykonu, ID) with a primary key on ID.
std::unique_ptr<TableFile> Navrh(const rtl::test::TempDir& dir) {
  CreateOptions o;
  o.keyFieldCount = 1;
  auto t = TableFile::Create(dir.File("NAVRH.DB"), {F("ID", FieldType::Number), F("Vazba", FieldType::Number),
                                                    F("N_Druh_vykonu", FieldType::Short), F("Popis", FieldType::Alpha, 10)}, o);
  int id = 1;
  for (int vazba : {5, 3, 5, 7})
    for (int druh : {2, 1, 3}) t->Insert({Value::Float(id++), Value::Float(vazba), Value::Int(druh), Value::Text(druh == 1 ? "abc" : "ABD")});
  t->AddIndex({"Vazba;N_Druh_vykonu;ID", {1, 2, 0}});
  return t;
}

}  // namespace

TEST(KeyOrder, FindsExactAndNearestKeysAndRangesOnCompoundKeys) {
  rtl::test::TempDir dir;
  auto t = Navrh(dir);
  int idx = t->FindIndex("vazba;N_DRUH_VYKONU;id");
  ASSERT_GE(idx, 1);
  KeyOrder k(*t, idx);
  ASSERT_EQ(k.Count(), 12);
  // Range: VAZBA = 5, kinds 1..2, ID 0..900000 (both ends included).
  auto [a, b] = k.Range({Value::Float(5), Value::Int(1), Value::Int(0)}, {Value::Float(5), Value::Int(2), Value::Int(900000)});
  EXPECT_EQ(b - a, 4);
  for (int64_t i = a; i < b; ++i) EXPECT_EQ(t->Get(k.RowAt(i), 1).AsInteger(), 5);
  // Partial keys and values given as text, as the key buffer holds them.
  auto r = k.Range({Value::Text("5")}, {Value::Text("5")});
  EXPECT_EQ(r.second - r.first, 6);
  auto empty = k.Range({Value::Float(4)}, {Value::Float(4)});
  EXPECT_EQ(empty.first, empty.second);
  // Nearest: the first row whose key is not smaller.
  int64_t n = k.LowerBound({Value::Float(4)});
  EXPECT_EQ(t->Get(k.RowAt(n), 1).AsInteger(), 5);
  EXPECT_EQ(k.LowerBound({Value::Float(100)}), 12);
  EXPECT_TRUE(k.Find({Value::Float(7), Value::Int(3)}).has_value());
  EXPECT_FALSE(k.Find({Value::Float(7), Value::Int(4)}).has_value());
  // Primary index: the table's own order.
  KeyOrder pk(*t, t->FindIndex(""));
  EXPECT_EQ(*pk.Find({Value::Float(4)}), 3);
  // The order follows changes of the rows.
  t->Insert({Value::Float(50), Value::Float(4), Value::Int(1)});
  EXPECT_TRUE(k.Find({Value::Float(4)}).has_value());
}

TEST(KeyOrder, CaseInsensitiveIndexesIgnoreLetterCase) {
  rtl::test::TempDir dir;
  auto t = Navrh(dir);
  t->AddIndex({"PopisCI", {3}, false, true});
  KeyOrder ci(*t, t->FindIndex("PopisCI"));
  auto r = ci.Range({Value::Text("ABC")}, {Value::Text("abc")});
  EXPECT_EQ(r.second - r.first, 4);
  t->AddIndex({"PopisCS", {3}});
  KeyOrder cs(*t, t->FindIndex("popiscs"));
  auto s = cs.Range({Value::Text("ABC")}, {Value::Text("ABC")});
  EXPECT_EQ(s.second - s.first, 0);
  // The secondary index files exist and the table reopens with them.
  t.reset();
  auto again = TableFile::Open(dir.File("navrh.db"));
  EXPECT_GE(again->FindIndex("Vazba;N_Druh_vykonu;ID"), 0);
  EXPECT_GE(again->FindIndex("PopisCS"), 0);
}
