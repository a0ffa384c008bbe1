#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <set>

#include "../paradox/ParadoxTable.h"
#include "TestTables.h"
#include "db/Errors.h"
#include "db/DataSource.h"
#include "db/KeyOrder.h"
#include "db/Session.h"
#include "db/Table.h"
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

// A range searched outward from a place gives the plain range wherever the
// search begins: before, inside, after the range, at either end, out of
// bounds; for ranges of one row, many rows, no row, reversed ends, keys
// below and above every row.
TEST(KeyOrder, RangeNearAGivenPlaceIsThePlainRange) {
  rtl::test::TempDir dir;
  CreateOptions o;
  o.keyFieldCount = 2;
  auto t = TableFile::Create(dir.File("NEAR.DB"), {F("Vazba", FieldType::Number), F("ID", FieldType::Long)}, o);
  int id = 0;
  for (int vazba = 1; vazba <= 40; ++vazba)
    for (int k = 0; k < (vazba * 7) % 5; ++k) t->Insert({Value::Float(vazba), Value::Int(++id)});
  auto s = TableFile::Create(dir.File("SEC.DB"), {F("Vazba", FieldType::Number), F("ID", FieldType::Long)});
  for (int i = 0; i < 60; ++i) s->Insert({Value::Float((i * 13) % 17), Value::Int(i)});
  s->AddIndex({"Vazba", {0}});
  for (auto [table, index] : {std::pair{t.get(), t->FindIndex("")}, std::pair{s.get(), s->FindIndex("Vazba")}}) {
    KeyOrder k(*table, index);
    const int64_t n = k.Count();
    for (int from = 0; from <= 42; ++from)
      for (int to : {from - 1, from, from + 3}) {
        const std::vector<Value> start = {Value::Float(from)}, end = {Value::Float(to)};
        const auto plain = k.Range(start, end);
        for (int64_t near = -1; near <= n + 1; ++near)
          EXPECT_EQ(k.RangeNear(start, end, near), plain) << "from " << from << " to " << to << " near " << near;
      }
  }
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

// An order that follows the table change by change (inserts, deletes, updates
// in place and updates that move rows) equals one built afresh, ties by
// table position included; several changes at once are followed as well.
TEST(KeyOrder, FollowsEachChangeAsAFreshOrderSortsTheRows) {
  rtl::test::TempDir dir;
  auto t = Navrh(dir);
  t->AddIndex({"Popis", {3}, false, true, true});
  for (int idx : {t->FindIndex("Vazba;N_Druh_vykonu;ID"), t->FindIndex("Popis")}) {
    ASSERT_GE(idx, 1);
    KeyOrder kept(*t, idx);
    auto same = [&](int step) {
      KeyOrder fresh(*t, idx);
      ASSERT_EQ(kept.Count(), fresh.Count()) << step;
      for (int64_t i = 0; i < fresh.Count(); ++i) ASSERT_EQ(kept.RowAt(i), fresh.RowAt(i)) << "step " << step << " place " << i;
    };
    same(0);
    for (int step = 1; step <= 120; ++step) {
      int64_t n = t->RecordCount();
      switch (step % 4) {
        case 0: t->Insert({Value::Float(1000 + step + idx * 1000), Value::Float(step % 6), Value::Int(step % 3),
                           Value::Text(step % 5 ? "abc" : "ABC")}); break;
        case 1: if (n > 5) t->Delete((step * 7) % n); break;
        case 2: {  // the key stays: the row keeps its place in the table
          Record r = t->Read((step * 3) % n);
          r[1] = Value::Float(step % 4);
          r[3] = Value::Text(step % 2 ? "zz" : "Abc");
          t->Update((step * 3) % n, r);
          break;
        }
        case 3: {  // a new key moves the row
          Record r = t->Read((step * 5) % n);
          r[0] = Value::Float(-step - idx * 1000);
          t->Update((step * 5) % n, r);
          break;
        }
      }
      if (step % 10 == 0) {
        // Several changes before the order is read.
        t->Delete(0);
        t->Insert({Value::Float(5000 + step + idx * 1000), Value::Float(1), Value::Int(1), Value::Text("m")});
      }
      same(step);
    }
  }
}

// A Paradox table compares a stored key in place as the plain reading of the
// row orders it: whole and real numbers, texts (blank, long, with letters above 127,
// case aside or not) and keys of another kind than the column's.
TEST(KeyOrder, StoredKeysCompareAsTheirValuesDo) {
  rtl::test::TempDir dir;
  auto t = TableFile::Create(dir.File("KEYS.DB"), {F("Id", FieldType::AutoInc), F("S", FieldType::Short),
                                                   F("L", FieldType::Long), F("A", FieldType::Alpha, 24),
                                                   F("N", FieldType::Number), F("M", FieldType::Currency)});
  const std::string longText = "Dlouh\xE1 pozn\xE1mka k porostu";  // longer than a short string
  const std::vector<Record> rows = {
      {Value(), Value::Int(-3), Value::Int(70000), Value::Text("abc"), Value::Float(1.5), Value::Float(-0.25)},
      {Value(), Value(), Value(), Value(), Value(), Value()},
      {Value(), Value::Int(0), Value::Int(-70000), Value::Text("\xC8" "ek"), Value::Float(-2), Value::Float(12)},
      {Value(), Value::Int(12), Value::Int(5), Value::Text(longText), Value::Float(5), Value::Float(0)},
      {Value(), Value::Int(12), Value::Int(5), Value::Text("ABC"), Value::Float(0), Value::Float(70000.5)},
  };
  for (const Record& r : rows) t->Insert(r);
  auto* p = dynamic_cast<paradox::ParadoxTable*>(t.get());
  ASSERT_NE(p, nullptr);
  // The plain reading: each key field read as a value and compared.
  auto plain = [&](int64_t pos, const std::vector<int>& fields, const std::vector<Value>& key, size_t n, bool ci) {
    for (size_t k = 0; k < n; ++k)
      if (int c = t->CompareField(fields[k], t->Get(pos, fields[k]), key[k], ci)) return c;
    return 0;
  };
  const std::vector<Value> keys = {Value(),          Value::Int(-3),    Value::Int(0),         Value::Int(12),
                                   Value::Int(70000), Value::Int(-70001), Value::Float(5),      Value::Float(-2.5),
                                   Value::Text(""),   Value::Text("12"), Value::Text("abc"),   Value::Text("ABC"),
                                   Value::Text("ab"), Value::Text(longText), Value::Text("\xC8" "ek"),
                                   Value::Text("cek"), Value::Bool(true)};
  for (int64_t pos = 0; pos < t->RecordCount(); ++pos)
    for (int field = 0; field < t->FieldCount(); ++field)
      for (const Value& a : keys)
        for (const Value& b : keys)
          for (bool ci : {false, true}) {
            const std::vector<int> fields = {field, (field + 1) % t->FieldCount()};
            const std::vector<Value> key = {a, b};
            for (size_t n : {size_t(1), size_t(2)})
              EXPECT_EQ(p->CompareKeyAt(pos, fields, key, n, ci), plain(pos, fields, key, n, ci))
                  << "row " << pos << " field " << field << " key " << a.AsText() << "/" << b.AsText() << " n " << n
                  << " ci " << ci;
          }
  EXPECT_THROW(p->CompareKeyAt(0, {9}, {Value::Int(1)}, 1, false), EDatabaseError);
  EXPECT_THROW(p->CompareKeyAt(9, {1}, {Value::Int(1)}, 1, false), EDatabaseError);
}

// A received table may hold a NaN or an infinity in a Number column (its
// bytes say so). Keys compare in a total order: such a value has its place
// (a NaN below every number when its sign is set, above them otherwise, as
// the stored bytes sort) and equals no number. So a range of a number holds
// the rows of that number only, in the primary key's order and in a
// secondary index's alike, and a detail shows only the rows whose link
// equals its master's value.
TEST(KeyOrder, ANaNOrAnInfinityHasItsPlaceAndEqualsNoNumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // In key order, -0 and 0 one place.
  const std::vector<double> ordered = {-nan, -inf, -1, -0.0, 0, 5, 7, inf, nan};
  const auto rank = [&](size_t i) { return i >= 4 ? i - 1 : i; };
  for (size_t i = 0; i < ordered.size(); ++i)
    for (size_t j = 0; j < ordered.size(); ++j) {
      const int expected = rank(i) < rank(j) ? -1 : (rank(i) > rank(j) ? 1 : 0);
      EXPECT_EQ(CompareNumbers(ordered[i], ordered[j]), expected) << ordered[i] << " " << ordered[j];
    }

  rtl::test::TempDir dir;
  auto keyed = TableFile::Create(dir.File("ETAZ.DB"), {F("VAZBA", FieldType::Number), F("ID", FieldType::Long)},
                                 dbtest::Keyed(2));
  auto plain = TableFile::Create(dir.File("DREVINA.DB"), {F("VAZBA", FieldType::Number), F("ID", FieldType::Long)});
  const std::vector<double> links = {5, nan, 7, -inf, 5, -nan, inf, 0, -0.0, nan, 6};
  for (size_t i = 0; i < links.size(); ++i)
    for (TableFile* t : {keyed.get(), plain.get()}) t->Insert({Value::Float(links[i]), Value::Int(int64_t(i) + 1)});
  plain->AddIndex({"VAZBA", {0}});
  // The rows whose link is the value: a number's equal numbers, a NaN's own bits.
  const auto same = [](double a, double b) {
    return std::isnan(a) || std::isnan(b) ? std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) : a == b;
  };
  for (TableFile* t : {keyed.get(), plain.get()}) {
    KeyOrder order(*t, t->FindIndex(t == keyed.get() ? "" : "VAZBA"));
    for (int64_t i = 0; i + 1 < order.Count(); ++i)
      EXPECT_LE(t->CompareField(0, t->Get(order.RowAt(i), 0), t->Get(order.RowAt(i + 1), 0)), 0) << t->Path() << i;
    for (double key : {5.0, 7.0, 0.0, -0.0, 6.0, 4.0, inf, -inf, nan, -nan}) {
      std::multiset<int64_t> expected, found;
      for (size_t i = 0; i < links.size(); ++i)
        if (same(links[i], key)) expected.insert(int64_t(i) + 1);
      const auto [first, last] = order.Range({Value::Float(key)}, {Value::Float(key)});
      for (int64_t place = first; place < last; ++place) found.insert(t->Get(order.RowAt(place), 1).AsInteger());
      EXPECT_EQ(found, expected) << t->Path() << " " << key;
    }
  }

  // A storey table as a detail of its stand groups: the group of ID 5 shows
  // its two storeys, and PlacesUnder finds them as the link does.
  auto groups = TableFile::Create(dir.File("PS.DB"), {F("ID", FieldType::Number)}, dbtest::Keyed(1));
  groups->Insert({Value::Float(5)});
  keyed.reset();
  groups.reset();
  TTable master, detail;
  master.SetTableName(dir.File("PS.DB"));
  detail.SetTableName(dir.File("ETAZ.DB"));
  TDataSource source(&master);
  detail.SetIndexFieldNames("VAZBA");
  detail.SetMasterSource(&source);
  detail.SetMasterFields("ID");
  master.Open();
  detail.Open();
  std::vector<int32_t> shown;
  for (detail.First(); !detail.Eof(); detail.Next()) shown.push_back(detail.FieldByName("ID").AsInteger());
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 5}));
  const auto [first, last] = detail.PlacesUnder({Value::Float(5)});
  std::vector<int32_t> under;
  for (int64_t place = first; place < last; ++place)
    under.push_back(int32_t(detail.File()->Get(detail.RowOfPlace(place), 1).AsInteger()));
  EXPECT_EQ(under, shown);
  // The files put back under the open tables (as a failed save does): the
  // places are those of the file the table holds now.
  Session().ReopenTables([](const std::string&) { return true; });
  const auto [again, againLast] = detail.PlacesUnder({Value::Float(5)});
  under.clear();
  for (int64_t place = again; place < againLast; ++place)
    under.push_back(int32_t(detail.File()->Get(detail.RowOfPlace(place), 1).AsInteger()));
  EXPECT_EQ(under, shown);
}
