#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>

#include "TestTables.h"
#include "rtl/CodePage.h"
#include "db/DataSource.h"
#include "db/MemTable.h"
#include "db/Session.h"
#include "db/Table.h"
#include "rtl/Files.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

using namespace db;
using dbtest::F;
using dbtest::Keyed;

namespace {

// A data directory of the 1998 layout in miniature: divisions, compartments,
// stands and proposals, linked by VAZBA = the parent's ID.
struct ForestDir {
  rtl::test::TempDir dir;
  ForestDir() {
    auto odd = TableFile::Create(dir.File("ODDELENI.DB"), {F("ID", FieldType::Long), F("VAZBA", FieldType::Long), F("ODD", FieldType::Short)}, Keyed(1));
    auto dil = TableFile::Create(dir.File("DILEC.DB"), {F("ID", FieldType::Long), F("VAZBA", FieldType::Number), F("DIL", FieldType::Alpha, 2)}, Keyed(1));
    auto por = TableFile::Create(dir.File("POROST.DB"), {F("ID", FieldType::Long), F("VAZBA", FieldType::Number), F("POR", FieldType::Alpha, 2)}, Keyed(1));
    int id = 100;
    for (int o = 1; o <= 3; ++o) {
      odd->Insert({Value::Int(o), Value::Int(0), Value::Int(o * 10)});
      for (const char* d : {"A", "B"}) {
        int dilId = id++;
        dil->Insert({Value::Int(dilId), Value::Float(o), Value::Text(d)});
        for (int p = 1; p <= o; ++p) por->Insert({Value::Int(id++), Value::Float(dilId), Value::Text(std::to_string(p))});
      }
    }
    dil->AddIndex({"VAZBA", {1}});
    por->AddIndex({"VAZBA", {1}});
    auto navrh = TableFile::Create(dir.File("NAVRH.DB"), {F("ID", FieldType::Number), F("Vazba", FieldType::Number),
                                                          F("N_Druh_vykonu", FieldType::Short), F("N_Zkratka_Dreviny", FieldType::Alpha, 3)}, Keyed(1));
    int nid = 1;
    for (int vazba : {101, 103})
      for (int kind : {0, 3, 7, 8, 10, 11, 12}) navrh->Insert({Value::Float(nid++), Value::Float(vazba), Value::Int(kind), Value::Text("SM")});
    navrh->Insert({Value::Float(900001), Value::Float(101), Value::Int(10), Value::Text("BK")});
    navrh->AddIndex({"Vazba;N_Druh_vykonu;ID", {1, 2, 0}});
    navrh->AddIndex({"VAZBA", {1}});
  }
  std::string Path() const { return dir.File(""); }
};

std::vector<int> Column(TDataSet& t, const char* field) {
  std::vector<int> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName(field).AsInteger());
  return out;
}

// A walk run once with nothing watching the detail and once with a
// subscriber: both see the same rows, and only the subscriber is told.
template <class Run>
void ExpectUnwatchedSeesAsWatched(Run run, const std::vector<std::string>& expected) {
  auto [quiet, none] = run(false);
  auto [watched, heard] = run(true);
  EXPECT_EQ(none, 0);
  EXPECT_GT(heard, 0);
  EXPECT_EQ(quiet, watched);
  EXPECT_EQ(quiet, expected);
}

}  // namespace

TEST(DataSets, ThreeLevelMasterDetailFollowsTheMasterAndDetailInsertsSetTheirLink) {
  ForestDir fd;
  TDatabase db;
  db.SetDatabaseName("DB_TX98");
  db.Params.Add("PATH=" + fd.Path());
  db.Open();
  TTable odd, dil, por;
  odd.SetDatabaseName("db_tx98");  // alias names are case-insensitive
  odd.SetTableName("oddeleni");
  dil.SetDatabaseName("DB_Tx98");
  dil.SetTableName("Dilec.db");
  por.SetDatabaseName("DB_TX98");
  por.SetTableName("POROST.DB");
  TDataSource dsOdd(&odd), dsDil(&dil);
  dil.SetIndexFieldNames("VAZBA");
  dil.SetMasterSource(&dsOdd);
  dil.SetMasterFields("ID");
  por.SetIndexName("VAZBA");
  por.SetMasterSource(&dsDil);
  por.SetMasterFields("ID");
  por.Open();
  dil.Open();
  odd.Open();
  EXPECT_EQ(db.DataSets().size(), 3u);

  int walked = 0;
  for (odd.First(); !odd.Eof(); odd.Next()) {
    int o = odd.FieldByName("ID").AsInteger();
    ASSERT_EQ(dil.RecordCount(), 2) << o;
    for (dil.First(); !dil.Eof(); dil.Next()) {
      EXPECT_EQ(dil.FieldByName("vazba").AsInteger(), o);
      EXPECT_EQ(por.RecordCount(), o);
      for (por.First(); !por.Eof(); por.Next()) {
        EXPECT_EQ(por.FieldByName("Vazba").AsInteger(), dil.FieldByName("ID").AsInteger());
        ++walked;
      }
    }
  }
  EXPECT_EQ(walked, 2 * (1 + 2 + 3));

  // A new compartment of division 2: VAZBA copied through the parent's ID as text.
  odd.First();
  odd.Next();
  dil.Append();
  dil.FieldByName("VAZBA").SetAsString(odd.FieldByName("ID").AsString());
  dil.FieldByName("ID").SetAsInteger(500);
  dil.FieldByName("DIL").SetAsString("C");
  dil.Post();
  EXPECT_EQ(dil.RecordCount(), 3);
  EXPECT_EQ(dil.FieldByName("DIL").AsString(), "C");  // the posted row is current
  EXPECT_EQ(por.RecordCount(), 0);                     // and its stands follow
  odd.First();
  EXPECT_EQ(dil.RecordCount(), 2);

  // The database closes its data sets.
  db.Close();
  EXPECT_FALSE(odd.Active());
  EXPECT_FALSE(dil.Active());
  EXPECT_FALSE(por.Active());
  EXPECT_TRUE(db.DataSets().empty());
}

TEST(DataSets, StoreyRangesSelectTheKindsAndAreResetByTheMasterLink) {
  ForestDir fd;
  TTable por, zal, tezob, plain;
  por.SetTableName(fd.dir.File("POROST.DB"));
  TDataSource dsPor(&por);
  por.Open();
  ASSERT_TRUE(por.FindKey({Value::Int(101)}));
  for (TTable* t : {&zal, &tezob, &plain}) {
    t->SetTableName(fd.dir.File("navrh"));
    t->SetIndexFieldNames("Vazba;N_Druh_vykonu;ID");
    t->SetMasterSource(&dsPor);
    t->SetMasterFields("ID");
    t->Open();
  }
  auto applyRange = [&](TTable& t, int first, int last) {
    int id = por.FieldByName("ID").AsInteger();
    t.SetRangeStart();
    t.FieldByName("VAZBA").SetAsInteger(id);
    t.FieldByName("N_Druh_vykonu").SetAsInteger(first);
    t.FieldByName("ID").SetAsString("0");
    t.SetRangeEnd();
    t.FieldByName("VAZBA").SetAsInteger(id);
    t.FieldByName("N_Druh_vykonu").SetAsInteger(last);
    t.FieldByName("ID").SetAsString("900000");
    t.ApplyRange();
  };
  applyRange(zal, 0, 7);
  applyRange(tezob, 10, 10);
  EXPECT_EQ(Column(zal, "N_Druh_vykonu"), (std::vector<int>{0, 3, 7}));
  EXPECT_EQ(Column(tezob, "ID"), (std::vector<int>{5}));  // ID 900001 is left out
  EXPECT_EQ(plain.RecordCount(), 8);                      // the plain view shows every row of the stand

  // The range stays applied across edits of the view.
  tezob.First();
  tezob.Edit();
  tezob.FieldByName("N_Zkratka_Dreviny").SetAsString("DB");
  tezob.Post();
  EXPECT_EQ(tezob.RecordCount(), 1);
  EXPECT_EQ(plain.RecordCount(), 8);

  // Moving the master resets the views to the master link alone.
  por.Next();
  EXPECT_EQ(zal.RecordCount(), 7);
  EXPECT_EQ(Column(zal, "Vazba"), std::vector<int>(7, 103));
  applyRange(zal, 0, 7);
  EXPECT_EQ(zal.RecordCount(), 3);
  // Cancelling a range on a detail keeps the master link.
  zal.CancelRange();
  EXPECT_EQ(zal.RecordCount(), 7);
}

TEST(DataSets, RangesFollowRowsChangedThroughAnotherView) {
  rtl::test::TempDir dir;
  {
    auto t = TableFile::Create(dir.File("ETAZ.DB"), {F("VAZBA", FieldType::Long), F("ID", FieldType::Long)}, Keyed(2));
    for (int v = 1; v <= 3; ++v)
      for (int id = 2; id <= 6; id += 2) t->Insert({Value::Int(v), Value::Int(id)});
    t->AddIndex({"ID", {1}});
  }
  // A range on the primary key (VAZBA 2) and one on a secondary index (ID 3 to 6).
  auto open = [&](TTable& t, const char* index, int from, int to) {
    t.SetTableName(dir.File("ETAZ.DB"));
    t.SetIndexName(index);
    t.Open();
    if (from) t.SetRange({Value::Int(from)}, {Value::Int(to)});
  };
  TTable byKey, byId, writer;
  open(byKey, "", 2, 2);
  open(byId, "ID", 3, 6);
  open(writer, "", 0, 0);
  // What each range shows applied afresh.
  auto fresh = [&](const char* index, int from, int to, const char* column) {
    TTable t;
    open(t, index, from, to);
    std::vector<int> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName(column).AsInteger() * 100 + t.FieldByName("ID").AsInteger());
    return out;
  };
  auto shown = [&](TTable& t, const char* column) {
    std::vector<int> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName(column).AsInteger() * 100 + t.FieldByName("ID").AsInteger());
    return out;
  };
  auto insert = [&](int vazba, int id) {
    writer.Insert();
    writer.FieldByName("VAZBA").SetAsInteger(vazba);
    writer.FieldByName("ID").SetAsInteger(id);
    writer.Post();
  };
  auto find = [&](int vazba, int id) { ASSERT_TRUE(writer.FindKey({Value::Int(vazba), Value::Int(id)})); };
  auto move = [&](int vazba, int id, int toVazba, int toId) {
    find(vazba, id);
    writer.Edit();
    writer.FieldByName("VAZBA").SetAsInteger(toVazba);
    writer.FieldByName("ID").SetAsInteger(toId);
    writer.Post();
  };
  auto remove = [&](int vazba, int id) {
    find(vazba, id);
    writer.Delete();
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"added before", [&] { insert(1, 9); }},
      {"added at the start", [&] { insert(2, 1); }},
      {"added before the start", [&] { insert(1, 99); }},
      {"added inside", [&] { insert(2, 3); }},
      {"added at the end", [&] { insert(2, 7); }},
      {"added after", [&] { insert(3, 1); }},
      {"removed before", [&] { remove(1, 2); }},
      {"removed first", [&] { remove(2, 1); }},
      {"removed inside", [&] { remove(2, 4); }},
      {"removed last", [&] { remove(2, 7); }},
      {"removed after", [&] { remove(3, 1); }},
      {"moved out", [&] { move(2, 3, 4, 3); }},
      {"moved in", [&] { move(1, 4, 2, 5); }},
      {"moved within", [&] { move(2, 2, 2, 8); }},
      {"moved across", [&] { move(1, 99, 3, 0); }},
  };
  EXPECT_EQ(shown(byKey, "VAZBA"), (std::vector<int>{202, 204, 206}));
  for (const auto& [what, change] : changes) {
    change();
    // Counted first: the views are brought up to the change before any move.
    EXPECT_EQ(byKey.RecordCount(), int64_t(fresh("", 2, 2, "VAZBA").size())) << what;
    EXPECT_EQ(byId.RecordCount(), int64_t(fresh("ID", 3, 6, "VAZBA").size())) << what;
    EXPECT_EQ(shown(byKey, "VAZBA"), fresh("", 2, 2, "VAZBA")) << what;
    EXPECT_EQ(shown(byId, "VAZBA"), fresh("ID", 3, 6, "VAZBA")) << what;
  }
  EXPECT_EQ(shown(byKey, "VAZBA"), (std::vector<int>{205, 206, 208}));
  // Every row of the range removed, then one added again.
  for (int id : {5, 6, 8}) remove(2, id);
  EXPECT_TRUE(byKey.IsEmpty());
  EXPECT_EQ(shown(byId, "VAZBA"), fresh("ID", 3, 6, "VAZBA"));
  insert(2, 10);
  insert(1, 5);  // several changes seen at once
  EXPECT_EQ(shown(byKey, "VAZBA"), (std::vector<int>{210}));
  EXPECT_EQ(shown(byId, "VAZBA"), fresh("ID", 3, 6, "VAZBA"));
}

TEST(DataSets, ARangedViewPlacesTheRowsItPostsAsAFreshViewShowsThem) {
  // A view brings its range up to a row it posted itself by the values it
  // wrote: in the primary order and in a case-insensitive one.
  struct View {
    const char* index;
    std::vector<Value> from, to;
    const char* outField;  // a key field, and a value that takes a row out of the range
    Value outValue;
  };
  const std::vector<View> views = {
      {"", {Value::Int(2)}, {Value::Int(2)}, "VAZBA", Value::Int(4)},
      {"KodCI", {Value::Text("c")}, {Value::Text("e")}, "KOD", Value::Text("a")},
  };
  struct Row {
    int vazba, id;
    const char* kod;
  };
  // Below, at either end of and within each range, and past it.
  const std::vector<Row> rows = {{1, 9, "Z"}, {2, 1, "b"}, {2, 5, "D"}, {2, 7, "C"}, {3, 1, "E"}, {2, 3, "f"}};
  for (const View& view : views) {
    rtl::test::TempDir dir;
    {
      auto t = TableFile::Create(dir.File("ETAZ.DB"),
                                 {F("VAZBA", FieldType::Long), F("ID", FieldType::Long), F("KOD", FieldType::Alpha, 4)}, Keyed(2));
      for (int v = 1; v <= 3; ++v)
        for (int id = 2; id <= 6; id += 2) t->Insert({Value::Int(v), Value::Int(id), Value::Text(std::string(1, char('a' + id)))});
      t->AddIndex({"KodCI", {2}, false, true});
    }
    auto open = [&](TTable& t) {
      t.SetTableName(dir.File("ETAZ.DB"));
      t.SetIndexName(view.index);
      t.Open();
      t.SetRange(view.from, view.to);
    };
    auto shown = [](TTable& t) {
      std::vector<int> out;
      for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName("VAZBA").AsInteger() * 100 + t.FieldByName("ID").AsInteger());
      return out;
    };
    auto fresh = [&] {
      TTable t;
      open(t);
      return shown(t);
    };
    TTable v;
    open(v);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(view.index) + " " + std::to_string(row.vazba * 100 + row.id));
      v.Insert();
      for (int i = 0; i < v.FieldCount(); ++i) EXPECT_TRUE(v.Fields(i).IsNull()) << v.Fields(i).FieldName;
      v.FieldByName("VAZBA").SetAsInteger(row.vazba);
      v.FieldByName("ID").SetAsInteger(row.id);
      v.FieldByName("KOD").SetAsString(row.kod);
      v.Post();
      // The view as it stands after the post, then a fresh one.
      const int current = v.FieldByName("VAZBA").AsInteger() * 100 + v.FieldByName("ID").AsInteger();
      const int64_t count = v.RecordCount();
      const std::vector<int> seen = shown(v);
      const std::vector<int> expected = fresh();
      EXPECT_EQ(count, int64_t(expected.size()));
      EXPECT_EQ(seen, expected);
      if (std::count(expected.begin(), expected.end(), row.vazba * 100 + row.id)) {
        EXPECT_EQ(current, row.vazba * 100 + row.id);
      }
    }
    // The first row of the range changed so that it leaves the range.
    v.First();
    v.Edit();
    v.FieldByName(view.outField).SetValue(view.outValue);
    v.Post();
    EXPECT_EQ(shown(v), fresh()) << view.index;
  }
}

TEST(DataSets, KeySearchNearestExactAndLocate) {
  ForestDir fd;
  TTable t;
  t.SetTableName(fd.dir.File("NAVRH.DB"));
  t.SetIndexName("Vazba;N_Druh_vykonu;ID");
  t.Open();
  // Nearest: the first row whose key is not smaller, no exact match needed.
  t.SetKey();
  t.FieldByName("Vazba").SetAsString("101");
  t.FieldByName("N_Druh_vykonu").SetAsInteger(9);
  t.GotoNearest();
  EXPECT_EQ(t.FieldByName("N_Druh_vykonu").AsInteger(), 10);
  t.FindNearest({Value::Int(50)});
  EXPECT_EQ(t.FieldByName("Vazba").AsInteger(), 101);
  EXPECT_EQ(t.FieldByName("N_Druh_vykonu").AsInteger(), 0);
  t.FindNearest({Value::Int(999)});
  EXPECT_TRUE(t.Eof());
  // Exact keys only; a failed search does not move.
  ASSERT_TRUE(t.FindKey({Value::Int(103), Value::Int(11)}));
  int64_t at = t.RecNo();
  EXPECT_FALSE(t.FindKey({Value::Int(103), Value::Int(9)}));
  EXPECT_EQ(t.RecNo(), at);
  // EditKey keeps the previous key values.
  t.SetKey();
  t.FieldByName("Vazba").SetAsInteger(101);
  t.FieldByName("N_Druh_vykonu").SetAsInteger(12);
  ASSERT_TRUE(t.GotoKey());
  t.EditKey();
  t.FieldByName("N_Druh_vykonu").SetAsInteger(3);
  ASSERT_TRUE(t.GotoKey());
  EXPECT_EQ(t.FieldByName("Vazba").AsInteger(), 101);
  EXPECT_EQ(t.FieldByName("N_Druh_vykonu").AsInteger(), 3);
  // SetKey starts an empty key: the values set before are gone, also one of
  // a column the index does not hold, set in key state as any field is.
  t.SetKey();
  t.FieldByName("N_Zkratka_Dreviny").SetAsString("BK");
  t.FieldByName("N_Druh_vykonu").SetAsInteger(12);
  t.EditKey();
  EXPECT_EQ(t.FieldByName("N_Zkratka_Dreviny").AsString(), "BK");
  t.SetKey();
  EXPECT_EQ(t.FieldByName("N_Zkratka_Dreviny").AsString(), "");
  EXPECT_TRUE(t.FieldByName("N_Druh_vykonu").IsNull());
  t.FieldByName("Vazba").SetAsInteger(101);
  ASSERT_TRUE(t.GotoKey());
  EXPECT_EQ(t.FieldByName("N_Druh_vykonu").AsInteger(), 0);
  // Locate searches the values, with case and prefix options.
  EXPECT_FALSE(t.Locate("N_Zkratka_Dreviny", {Value::Text("bk")}));
  EXPECT_TRUE(t.Locate("n_zkratka_dreviny", {Value::Text("bk")}, loCaseInsensitive));
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 900001);
  EXPECT_TRUE(t.Locate("Vazba;N_Druh_vykonu", {Value::Text("103"), Value::Int(7)}));
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 10);
  EXPECT_TRUE(t.Locate("N_Zkratka_Dreviny", {Value::Text("b")}, loCaseInsensitive | loPartialKey));
  // Key operations need an index.
  TTable plain;
  plain.SetTableName(fd.dir.File("ODDELENI.DB"));
  plain.SetIndexFieldNames("ODD");
  try {
    plain.Open();
    FAIL() << "opened without an index on ODD";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), DbError::NoIndex);
  }
}

TEST(DataSets, BeforePostHandlerDetachesItselfAndCatchesTheKeyViolation) {
  rtl::test::TempDir dir;
  TableFile::Create(dir.File("POSKOZ.DB"), {F("VAZBA", FieldType::Number), F("DRUH_POSKOZENI", FieldType::Short), F("PROC", FieldType::Short)}, Keyed(2));
  TTable t;
  t.SetTableName(dir.File("poskoz.db"));
  t.Open();
  int messages = 0;
  std::function<void(TDataSet&)> handler;
  handler = [&](TDataSet& ds) {
    ds.BeforePost = nullptr;
    try {
      ds.Post();
      ds.Edit();
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), DbError::KeyViolation);
      ++messages;
      ds.Delete();  // cancels the pending insert
      ds.Edit();
    }
    ds.BeforePost = handler;
  };
  t.BeforePost = handler;
  int afterPosts = 0;
  t.AfterPost = [&](TDataSet& ds) {
    ++afterPosts;
    static_cast<TTable&>(ds).FlushBuffers();
  };
  auto add = [&](int kind, int proc) {
    t.Append();
    t.FieldByName("VAZBA").SetAsInteger(1);
    t.FieldByName("DRUH_POSKOZENI").SetAsInteger(kind);
    t.FieldByName("PROC").SetAsInteger(proc);
    t.Post();
  };
  add(3, 10);
  EXPECT_EQ(t.State(), dsBrowse);
  EXPECT_EQ(t.RecordCount(), 1);
  add(3, 20);  // a second damage row of the same kind
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.FieldByName("PROC").AsInteger(), 10);
  EXPECT_TRUE(static_cast<bool>(t.BeforePost));
  add(4, 30);
  EXPECT_EQ(t.RecordCount(), 2);
  EXPECT_GE(afterPosts, 4);
  // Without the handler the key violation reaches the caller and the row stays pending.
  t.BeforePost = nullptr;
  t.Append();
  t.FieldByName("VAZBA").SetAsInteger(1);
  t.FieldByName("DRUH_POSKOZENI").SetAsInteger(4);
  EXPECT_THROW(t.Post(), EKeyViolation);
  EXPECT_EQ(t.State(), dsInsert);
  t.Cancel();
  t.Close();
  auto f = TableFile::Open(dir.File("POSKOZ.DB"));
  EXPECT_EQ(f->RecordCount(), 2);
}

TEST(DataSets, PersistentFieldsWithoutAColumnFailTheOpeningAndCalculatedFieldsAreComputed) {
  rtl::test::TempDir dir;
  auto file = TableFile::Create(dir.File("MEL_DREV.DB"), {F("Cislo_HS", FieldType::Number), F("Mel_dr1", FieldType::Alpha, 3), F("Mel_dr2", FieldType::Alpha, 3)}, Keyed(1));
  file->Insert({Value::Float(21), Value::Text("SM"), Value::Text("BK")});
  file.reset();
  TTable t;
  t.SetTableName(dir.File("MEL_DREV.DB"));
  t.AddField("Cislo_HS", ftFloat);
  t.AddField("MEL_DR1", ftString, 3);
  t.AddField("Vyuziti", ftString, 2);
  try {
    t.Open();
    FAIL() << "opened without the column Vyuziti";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), DbError::FieldNotFound);
    EXPECT_NE(e.Message().find("Vyuziti"), std::string::npos);
  }
  EXPECT_FALSE(t.Active());
  t.ClearFields();
  t.AddField("Cislo_HS", ftFloat);
  t.AddField("Mel_dr1", ftString, 3);
  t.AddField("Mel_dr2", ftString, 3);
  TField& sum = t.AddField("MEL_drSum", ftString, 80, fkCalculated);
  t.OnCalcFields = [](TDataSet& ds) {
    ds.FieldByName("MEL_drSum").SetAsString(ds.FieldByName("Mel_dr1").AsString() + "," + ds.FieldByName("Mel_dr2").AsString());
  };
  t.Open();
  EXPECT_EQ(t.FieldCount(), 4);
  EXPECT_EQ(sum.AsString(), "SM,BK");
  t.Edit();
  t.FieldByName("Mel_dr2").SetAsString("JD");
  EXPECT_EQ(sum.AsString(), "SM,JD");
  EXPECT_THROW(sum.SetAsString("x"), EDatabaseError);
  t.Post();
  t.Close();
  t.Open();  // persistent fields survive closing
  EXPECT_EQ(&t.FieldByName("MEL_drSum"), &sum);
  EXPECT_EQ(sum.AsString(), "SM,JD");
}

TEST(DataSets, EditedValuesStayWithTheEditAndBrowsedValuesFollowTheStoredRow) {
  rtl::test::TempDir dir;
  auto file = TableFile::Create(dir.File("R.DB"), {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 8)}, Keyed(1));
  for (int i = 1; i <= 3; ++i) file->Insert({Value::Int(i), Value::Text("r" + std::to_string(i))});
  file.reset();
  TTable a, b;
  a.SetTableName(dir.File("R"));
  b.SetTableName(dir.File("R"));
  a.Open();
  b.Open();
  TField& name = a.FieldByName("NAZEV");
  // An edit is seen by its own data set only, and is gone after Cancel.
  a.Edit();
  name.SetAsString("edited");
  EXPECT_EQ(name.AsString(), "edited");
  EXPECT_EQ(b.FieldByName("NAZEV").AsString(), "r1");
  a.Cancel();
  EXPECT_EQ(name.AsString(), "r1");
  // A row changed by another data set is read anew; editing starts from it.
  b.Edit();
  b.FieldByName("NAZEV").SetAsString("by b");
  b.Post();
  EXPECT_EQ(name.AsString(), "by b");
  a.Edit();
  EXPECT_EQ(name.AsString(), "by b");
  a.FieldByName("ID").SetAsInteger(1);
  a.Post();
  EXPECT_EQ(name.AsString(), "by b");
  // Moving on shows the next row; a new row starts blank.
  a.Next();
  EXPECT_EQ(name.AsString(), "r2");
  a.Insert();
  EXPECT_TRUE(name.IsNull());
  a.FieldByName("ID").SetAsInteger(4);
  a.Post();
  EXPECT_TRUE(name.IsNull());
  EXPECT_EQ(a.FieldByName("ID").AsInteger(), 4);
  b.Last();
  EXPECT_EQ(b.FieldByName("ID").AsInteger(), 4);
}

TEST(DataSets, ARowReadAgainShowsWhatAnotherDataSetStoredInItMemosIncluded) {
  rtl::test::TempDir dir;
  auto file = TableFile::Create(dir.File("M.DB"),
                                {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 8), F("POZN", FieldType::Memo, 1)},
                                Keyed(1));
  const std::string before = "a" + std::string(300, 'x'), after = "a" + std::string(300, 'y');
  file->Insert({Value::Int(1), Value::Text("r1"), Value::Text(before)});
  file->Insert({Value::Int(2), Value::Text("r2"), Value::Text(before)});
  file.reset();
  TTable a, b;
  a.SetTableName(dir.File("M"));
  b.SetTableName(dir.File("M"));
  a.Open();
  b.Open();
  // a stands on the first row while b rewrites it; a's First reads it again.
  b.Edit();
  b.FieldByName("POZN").SetAsString(after);  // the same length, the same first letter
  b.Post();
  a.First();
  EXPECT_EQ(a.FieldByName("POZN").AsString(), after);
  b.Edit();
  b.FieldByName("NAZEV").SetAsString("by b");
  b.Post();
  a.First();
  EXPECT_EQ(a.FieldByName("NAZEV").AsString(), "by b");
  // Another row changed: the first row keeps its values.
  b.Next();
  b.Edit();
  b.FieldByName("NAZEV").SetAsString("r2 by b");
  b.Post();
  a.First();
  EXPECT_EQ(a.FieldByName("NAZEV").AsString(), "by b");
  EXPECT_EQ(a.FieldByName("POZN").AsString(), after);
  a.Next();
  EXPECT_EQ(a.FieldByName("NAZEV").AsString(), "r2 by b");
}

TEST(DataSets, EditingStatesDeletesAndFieldConversions) {
  rtl::test::TempDir dir;
  TableFile::Create(dir.File("T.DB"), {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 5), F("Plocha", FieldType::Number),
                                       F("Datum", FieldType::Date), F("Ok", FieldType::Logical), F("K", FieldType::Short)}, Keyed(1));
  TTable t;
  t.SetTableName(dir.File("T"));
  t.Open();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(t.Eof() && t.Bof());
  t.Edit();  // an empty table goes into insert state
  EXPECT_EQ(t.State(), dsInsert);
  t.Cancel();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_THROW(t.FieldByName("ID").SetAsInteger(1), EDatabaseError);
  for (int i = 1; i <= 5; ++i) {
    t.Insert();
    t.FieldByName("ID").SetAsInteger(i * 10);
    t.FieldByName("NAZEV").SetAsString(dbtest::Czech());  // cut to five characters
    t.FieldByName("Plocha").SetAsString("1,25");
    t.FieldByName("Datum").SetAsString("29.2.2024");
    t.FieldByName("Ok").SetAsBoolean(i % 2 == 0);
    t.Post();
  }
  EXPECT_EQ(t.RecordCount(), 5);
  t.First();
  TField& naz = t.FieldByName("nazev");
  EXPECT_EQ(naz.AsString(), dbtest::Czech().substr(0, 5));
  EXPECT_EQ(naz.Size, 5);
  EXPECT_EQ(naz.DataType, ftString);
  rtl::SetDecimalSeparator(',');
  EXPECT_EQ(t.FieldByName("Plocha").AsString(), "1,25");
  EXPECT_DOUBLE_EQ(t.FieldByName("Plocha").AsFloat(), 1.25);
  EXPECT_EQ(t.FieldByName("Datum").AsString(), "29.2.2024");
  EXPECT_EQ(t.FieldByName("Ok").AsString(), "False");
  EXPECT_TRUE(t.FieldByName("K").IsNull());
  EXPECT_EQ(t.FieldByName("K").AsInteger(), 0);
  EXPECT_EQ(t.FieldByName("K").AsString(), "");
  t.Edit();
  EXPECT_THROW(t.FieldByName("K").SetAsString("12a"), EConvertError);
  try {
    t.FieldByName("K").SetAsInteger(40000);
    ADD_FAILURE() << "40000 taken into a short field";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), rtl::Utf8ToCp1250("40000 není platná hodnota pole 'K', povolený rozsah je -32768 až 32767."));
  }
  EXPECT_THROW(t.FieldByName("Datum").SetAsString("31.2.2024"), EConvertError);
  t.FieldByName("K").SetAsString("");
  t.Cancel();

  // After a delete the next row is current; deleting the last leaves the new last.
  t.MoveBy(2);
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 30);
  t.Delete();
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 40);
  t.Last();
  t.Delete();
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 40);
  // Deleting from the end empties the table.
  while (!t.IsEmpty()) {
    t.Last();
    t.Delete();
  }
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_THROW(t.Delete(), EDatabaseError);
}

// A value a field refuses leaves the field as it was, in edit and in key
// state; a field set from the row's own value (its own or another
// column's) converts it as any other value.
TEST(DataSets, ARefusedValueLeavesTheFieldAndTheRowsOwnValuesConvert) {
  rtl::test::TempDir dir;
  TableFile::Create(dir.File("T.DB"), {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 3), F("Plocha", FieldType::Number),
                                       F("K", FieldType::Short)}, Keyed(1));
  TTable t;
  t.SetTableName(dir.File("T"));
  t.Open();
  t.Append();
  t.FieldByName("ID").SetAsInteger(7);
  t.FieldByName("NAZEV").SetAsString("abc");
  t.FieldByName("Plocha").SetAsFloat(1.5);
  t.FieldByName("K").SetAsInteger(3);
  t.Post();
  struct Refused {
    const char* field;
    Value value;
  };
  const Refused refused[] = {{"K", Value::Text("12a")},     {"K", Value::Int(40000)},   {"ID", Value::Text("x")},
                             {"Plocha", Value::Text("1..2")}, {"ID", Value::Float(1e12)}};
  for (bool key : {false, true}) {
    if (key) {
      t.SetKey();
      t.FieldByName("ID").SetAsInteger(7);
    } else {
      t.Edit();
    }
    for (const Refused& r : refused) {
      TField& f = t.FieldByName(r.field);
      const std::string before = f.AsString();
      EXPECT_ANY_THROW(f.SetValue(r.value)) << r.field << " " << r.value.AsText();
      EXPECT_EQ(f.AsString(), before) << r.field << " " << r.value.AsText() << (key ? " in key state" : "");
    }
    t.Cancel();
  }
  t.Edit();
  const Record* row = t.RowValues();
  ASSERT_NE(row, nullptr);
  t.FieldByName("NAZEV").SetValue((*row)[1]);  // its own value
  t.FieldByName("Plocha").SetValue((*row)[0]);  // the integer 7 as a number
  t.FieldByName("K").SetValue((*t.RowValues())[0]);
  t.FieldByName("NAZEV").SetValue((*t.RowValues())[2]);  // the number 7 as a text
  t.Post();
  t.Close();
  t.Open();
  EXPECT_EQ(t.FieldByName("NAZEV").AsString(), "7");
  EXPECT_EQ(t.FieldByName("Plocha").AsFloat(), 7.0);
  EXPECT_EQ(t.FieldByName("K").AsInteger(), 7);
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 7);
}

// Fields read from the row's values looked up once give what reading them
// one by one gives: browsed, edited, after another view changed the row,
// and (read one by one) in key state and for calculated fields.
TEST(DataSets, FieldsReadFromTheRowsValuesAsReadOneByOne) {
  rtl::test::TempDir dir;
  TableFile::Create(dir.File("T.DB"), {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 5), F("Plocha", FieldType::Number)},
                    Keyed(1));
  TTable t, other;
  for (TTable* x : {&t, &other}) x->SetTableName(dir.File("T"));
  t.AddField("ID", ftInteger);
  t.AddField("NAZEV", ftString, 5);
  t.AddField("Plocha", ftFloat);
  t.AddField("Dvojnasobek", ftFloat, 0, fkCalculated);
  t.OnCalcFields = [](TDataSet& ds) { ds.FieldByName("Dvojnasobek").SetAsFloat(2 * ds.FieldByName("Plocha").AsFloat()); };
  t.Open();
  other.Open();
  for (int i = 1; i <= 2; ++i) {
    t.Append();
    t.FieldByName("ID").SetAsInteger(i);
    t.FieldByName("NAZEV").SetAsString("R" + std::to_string(i));
    t.FieldByName("Plocha").SetAsFloat(1.5 * i);
    t.Post();
  }
  auto same = [&](const char* when) {
    const Record* row = t.RowValues();
    for (int i = 0; i < t.FieldCount(); ++i) {
      TField& f = t.Fields(i);
      EXPECT_EQ(f.AsStringIn(row), f.AsString()) << when << " " << f.FieldName;
      if (f.DataType == ftString) continue;
      EXPECT_DOUBLE_EQ(f.AsFloatIn(row), f.AsFloat()) << when << " " << f.FieldName;
      EXPECT_EQ(f.AsIntegerIn(row), f.AsInteger()) << when << " " << f.FieldName;
    }
  };
  t.First();
  same("browsed");
  EXPECT_EQ(t.FieldByName("Dvojnasobek").AsFloatIn(t.RowValues()), 3.0);
  other.Last();
  other.Edit();
  other.FieldByName("NAZEV").SetAsString("Jiny");
  other.Post();
  t.Last();
  same("changed through another view");
  EXPECT_EQ(t.FieldByName("NAZEV").AsStringIn(t.RowValues()), "Jiny");
  t.Edit();
  t.FieldByName("Plocha").SetAsFloat(7.25);
  same("edited");
  EXPECT_EQ(t.FieldByName("Plocha").AsFloatIn(t.RowValues()), 7.25);
  t.Cancel();
  t.SetKey();
  EXPECT_EQ(t.RowValues(), nullptr);
  t.FieldByName("ID").SetAsInteger(1);
  EXPECT_EQ(t.FieldByName("ID").AsIntegerIn(t.RowValues()), 1);
  t.Cancel();
  t.Close();
  EXPECT_EQ(t.RowValues(), nullptr);
}

namespace {

// The current row's fields show what a read of the stored row of the same
// ID (the first column) gives, value and kind.
void ExpectCurrentRowAsStored(TTable& t, const std::string& what) {
  Record stored;
  for (int64_t pos = 0; pos < t.File()->RecordCount() && stored.empty(); ++pos)
    if (Record r = t.File()->Read(pos); r[0] == t.FieldByName("ID").Value()) stored = r;
  ASSERT_EQ(stored.size(), size_t(t.FieldCount())) << what;
  for (int i = 0; i < t.FieldCount(); ++i) {
    const Value shown = t.Fields(i).Value(), read = stored[size_t(i)];
    EXPECT_TRUE(shown.kind() == read.kind() && shown == read) << what << " " << t.Fields(i).FieldName;
  }
}

}  // namespace

// A row just posted shows what a read of the stored row gives, whether its
// values were stored as given or changed on the way (a text with a zero
// byte, an auto-increment filled in, a number written into an integer, a
// number whose stored bytes are all zero and so read as a blank, dates and
// times), inserted or edited, its values set as values or through the typed
// setters.
TEST(DataSets, APostedRowShowsWhatIsStored) {
  rtl::test::TempDir dir;
  TableFile::Create(dir.File("T.DB"), {F("ID", FieldType::Long), F("A", FieldType::AutoInc), F("T", FieldType::Alpha, 4),
                                       F("S", FieldType::Short), F("N", FieldType::Number), F("D", FieldType::Date),
                                       F("L", FieldType::Logical), F("TM", FieldType::Time)}, Keyed(1));
  TTable t;
  t.SetTableName(dir.File("T"));
  t.Open();
  struct Case {
    const char* field;
    Value value;
  };
  const Case cases[] = {
      {"T", Value::Text("abcd")}, {"T", Value::Text(std::string("a\0b", 3))}, {"T", Value::Text("")},
      {"S", Value::Int(-7)},      {"S", Value::Float(3)},                      {"N", Value::Float(-0.0)},
      {"N", Value::Float(2.5)},   {"N", Value::Int(4)},                        {"D", Value::Date(45000.75)},
      {"L", Value::Bool(true)},   {"TM", Value::Time(0.5)},                    {"A", Value::Int(77)},
      {"T", Value()},             {"N", Value::Float(std::bit_cast<double>(~uint64_t(0)))},
  };
  int id = 0;
  for (const Case& c : cases) {
    t.Append();
    t.FieldByName("ID").SetAsInteger(++id);
    t.FieldByName(c.field).SetValue(c.value);
    t.Post();
    ExpectCurrentRowAsStored(t, std::string("insert ") + c.field + " " + std::to_string(id));
    // The same value written by an edit of the row posted.
    t.Edit();
    t.FieldByName(c.field).SetValue(c.value);
    t.FieldByName("S").SetAsInteger(id);
    t.Post();
    ExpectCurrentRowAsStored(t, std::string("edit ") + c.field + " " + std::to_string(id));
  }
  // Integers and numbers through the typed setters, into number and
  // integer columns.
  t.Append();
  t.FieldByName("ID").SetAsInteger(++id);
  t.FieldByName("N").SetAsInteger(5);
  t.FieldByName("S").SetAsFloat(2.5);
  t.FieldByName("A").SetAsFloat(9);
  t.Post();
  ExpectCurrentRowAsStored(t, "typed setters");
  EXPECT_EQ(t.FieldByName("N").Value(), Value::Float(5));
  EXPECT_EQ(t.FieldByName("S").Value(), Value::Int(3));
  EXPECT_EQ(t.FieldByName("A").Value(), Value::Int(9));
  // An edit that writes no field stores the row as it was read.
  t.First();
  t.Edit();
  t.Post();
  ExpectCurrentRowAsStored(t, "untouched");
  EXPECT_EQ(t.RecordCount(), id);
}

// The same over a dBase table, each row posted field by field and appended
// whole: texts kept, cut to the field, trimmed of their blanks or emptied
// on the way, logicals, numbers and dates. A data set with a control on its
// source appends through Append, the fields and Post (its control hears of
// each field), and both store the same bytes.
TEST(DataSets, ARowPostedOrAppendedWholeToADBaseTableShowsWhatIsStored) {
  rtl::test::TempDir dir;
  const std::vector<FieldDef> sloupce = {F("ID", FieldType::Alpha, 5), F("T", FieldType::Alpha, 4),
                                         F("L", FieldType::Logical), F("N", FieldType::Number, 8, 2),
                                         F("D", FieldType::Date)};
  TableFile::Create(dir.File("TICHA.DBF"), sloupce);
  TableFile::Create(dir.File("SLEDOVANA.DBF"), sloupce);
  struct Case {
    const char* field;
    Value value;
  };
  const Case cases[] = {
      {"T", Value::Text("abcd")},  {"T", Value::Text("ab  ")},  {"T", Value::Text("abcdef")},
      {"T", Value::Text("ab cd")}, {"T", Value::Text(std::string("a\0", 2))}, {"T", Value::Text(" a")},
      {"T", Value::Text("")},      {"T", Value()},              {"T", Value::Int(12)},
      {"L", Value::Bool(true)},    {"L", Value::Bool(false)},   {"N", Value::Float(2.5)},
      {"N", Value::Int(3)},        {"D", Value::Date(45000)},
  };
  for (const char* jmeno : {"TICHA.DBF", "SLEDOVANA.DBF"}) {
    TTable t;
    t.SetTableName(dir.File(jmeno));
    t.Open();
    std::vector<TDataEvent> events;
    TDataSource ds(&t);
    const bool sledovana = std::string(jmeno) == "SLEDOVANA.DBF";
    if (sledovana) ds.Subscribe([&](TDataEvent e, TField*) { events.push_back(e); });
      int id = 0;
    for (const Case& c : cases) {
      const std::string what = std::string(jmeno) + " " + c.field + " " + std::to_string(id + 1);
      t.Append();
      t.FieldByName("ID").SetAsInteger(++id);
      t.FieldByName(c.field).SetValue(c.value);
      t.Post();
      ExpectCurrentRowAsStored(t, "posted " + what);
      Record whole(size_t(t.FieldCount()));
      whole[0] = Value::Text(std::to_string(++id));
      whole[size_t(t.FieldByName(c.field).Index())] = c.value;
      events.clear();
      t.AppendRecord(whole);
      ExpectCurrentRowAsStored(t, "appended " + what);
      EXPECT_EQ(t.State(), dsBrowse);
      if (sledovana) {
        EXPECT_NE(std::find(events.begin(), events.end(), deFieldChange), events.end()) << what;
      }
    }
    EXPECT_EQ(t.RecordCount(), id);
    t.Close();
  }
  std::string ticha, sledovana;
  ASSERT_TRUE(rtl::ReadFileBytes(dir.File("TICHA.DBF"), ticha));
  ASSERT_TRUE(rtl::ReadFileBytes(dir.File("SLEDOVANA.DBF"), sledovana));
  ASSERT_EQ(ticha.size(), sledovana.size());
  EXPECT_EQ(ticha.substr(4), sledovana.substr(4));  // (bytes 1 to 3: the day written)
}

// Rows added at once to a closed memory table: key order, values fitted as
// a field's assignment fits them, a repeated key refused after the rows
// before it, an open table refused.
TEST(DataSets, MemoryTableRowsAddedAtOnce) {
  TMemTable m;
  m.FieldDefs.Add("ID", ftInteger);
  m.FieldDefs.Add("PLOCHA", ftFloat);
  m.FieldDefs.Add("TEXT", ftString, 10);
  m.IndexDefs.Add("", "ID", ixPrimary);
  m.AddRows({{Value::Int(5), Value::Int(2), Value::Text("pět")},
             {Value::Text("1"), Value::Text("1.5"), Value::Text("")},
             {Value::Int(3)}});
  m.Open();
  EXPECT_EQ(Column(m, "ID"), (std::vector<int>{1, 3, 5}));
  m.First();
  EXPECT_DOUBLE_EQ(m.FieldByName("PLOCHA").AsFloat(), 1.5);
  EXPECT_TRUE(m.FieldByName("TEXT").IsNull());  // an empty text is null
  m.Last();
  EXPECT_EQ(m.FieldByName("PLOCHA").Value().kind(), Value::Kind::Float);
  EXPECT_EQ(m.FieldByName("TEXT").AsString(), "pět");
  EXPECT_THROW(m.AddRows({{Value::Int(7)}}), EDatabaseError);

  TMemTable dvojita;
  dvojita.FieldDefs.Add("ID", ftInteger);
  dvojita.IndexDefs.Add("", "ID", ixPrimary);
  EXPECT_THROW(dvojita.AddRows({{Value::Int(2)}, {Value::Int(4)}, {Value::Int(2)}}), EKeyViolation);
  dvojita.Open();
  EXPECT_EQ(Column(dvojita, "ID"), (std::vector<int>{2, 4}));
}

TEST(DataSets, BookmarksControlsAndTheDataSourceNotification) {
  TMemTable m;
  m.FieldDefs.Add("ID", ftInteger);
  m.FieldDefs.Add("TEXT", ftString, 10);
  m.IndexDefs.Add("", "ID", ixPrimary);
  m.Open();
  for (int i : {5, 1, 9, 3}) {
    m.Append();
    m.FieldByName("ID").SetAsInteger(i);
    m.Post();
  }
  EXPECT_EQ(Column(m, "ID"), (std::vector<int>{1, 3, 5, 9}));
  m.First();
  m.Next();
  TBookmark mark = m.GetBookmark();
  m.Insert();
  m.FieldByName("ID").SetAsInteger(2);  // lands before the bookmarked row
  m.Post();
  m.Last();
  m.GotoBookmark(mark);
  EXPECT_EQ(m.FieldByName("ID").AsInteger(), 3);
  m.Delete();
  EXPECT_FALSE(m.BookmarkValid(mark));
  EXPECT_THROW(m.GotoBookmark(mark), EDatabaseError);
  m.FreeBookmark(mark);

  TMemTable detail;
  detail.FieldDefs.Add("VAZBA", ftInteger);
  detail.FieldDefs.Add("N", ftInteger);
  detail.IndexDefs.Add("", "VAZBA;N", ixPrimary);
  detail.Open();
  for (int v : {1, 2, 2, 5}) {
    detail.Append();
    detail.FieldByName("VAZBA").SetAsInteger(v);
    detail.FieldByName("N").SetAsInteger(detail.RecordCount());
    detail.Post();
  }
  TDataSource ds(&m);
  detail.SetMasterSource(&ds);
  detail.SetMasterFields("ID");
  std::vector<TDataEvent> events;
  int id = ds.Subscribe([&](TDataEvent e, TField*) { events.push_back(e); });
  m.DisableControls();
  m.First();
  m.Next();
  EXPECT_TRUE(events.empty());             // controls hear nothing
  EXPECT_EQ(detail.RecordCount(), 2);      // details follow all the same
  m.EnableControls();
  EXPECT_EQ(events, (std::vector<TDataEvent>{deDataSetChange}));
  events.clear();
  m.Edit();
  m.FieldByName("TEXT").SetAsString("x");
  EXPECT_NE(std::find(events.begin(), events.end(), deFieldChange), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), deUpdateState), events.end());
  m.Post();
  ds.Unsubscribe(id);
  events.clear();
  m.Next();
  EXPECT_TRUE(events.empty());
  // A new detail row starts with the master's link value.
  m.First();
  detail.Insert();
  EXPECT_EQ(detail.FieldByName("VAZBA").AsInteger(), 1);
  detail.Cancel();
}

// Two views of the forest directory's DILEC.DB.
struct TwoDilecViews {
  ForestDir fd;
  TDatabase db;
  TTable a, b;
  TwoDilecViews() {
    db.SetDatabaseName("DB_TX98");
    db.Params.Add("PATH=" + fd.Path());
    db.Open();
    for (TTable* t : {&a, &b}) {
      t->SetDatabaseName("DB_TX98");
      t->SetTableName("DILEC.DB");
      t->Open();
    }
  }
};

// Two views of one keyed table: rows the other view adds, rewrites and
// removes move this view's current row and bookmarks, and a post still
// rewrites the row being edited.
TEST(DataSets, RowsChangedThroughAnotherViewLeaveTheCurrentRowAndBookmarksOnTheirRows) {
  TwoDilecViews views;
  TTable &a = views.a, &b = views.b;
  b.SetIndexFieldNames("VAZBA");  // another order over the same rows
  ASSERT_TRUE(a.FindKey({Value::Int(102)}));
  TBookmark at102 = a.GetBookmark();
  a.Next();  // ID 104
  TBookmark at104 = a.GetBookmark();
  a.Edit();
  a.FieldByName("DIL").SetAsString("E");
  // Rows before and after it, through the other view.
  for (int id : {50, 103, 900}) {
    b.Append();
    b.FieldByName("ID").SetAsInteger(id);
    b.FieldByName("VAZBA").SetAsFloat(2);
    b.Post();
  }
  a.Post();
  EXPECT_EQ(a.FieldByName("ID").AsInteger(), 104);
  b.SetIndexFieldNames("");
  ASSERT_TRUE(b.FindKey({Value::Int(104)}));
  EXPECT_EQ(b.FieldByName("DIL").AsString(), "E");
  ASSERT_TRUE(b.FindKey({Value::Int(102)}));
  EXPECT_EQ(b.FieldByName("DIL").AsString(), "B");
  // The bookmarked rows are found where they went; a row rewritten since
  // is no longer the row bookmarked.
  b.FindKey({Value::Int(50)});
  b.Delete();
  a.GotoBookmark(at102);
  EXPECT_EQ(a.FieldByName("ID").AsInteger(), 102);
  ASSERT_TRUE(b.FindKey({Value::Int(102)}));
  b.Edit();
  b.FieldByName("DIL").SetAsString("Z");
  b.Post();
  EXPECT_FALSE(a.BookmarkValid(at102));
  EXPECT_THROW(a.GotoBookmark(at102), EDatabaseError);
  // at104 was taken before a's own post rewrote its row.
  EXPECT_FALSE(a.BookmarkValid(at104));
  ASSERT_TRUE(a.FindKey({Value::Int(104)}));
  TBookmark again = a.GetBookmark();
  a.First();
  a.GotoBookmark(again);
  EXPECT_EQ(a.FieldByName("ID").AsInteger(), 104);
  EXPECT_EQ(a.FieldByName("DIL").AsString(), "E");
  // The current row rewritten through the other view: a follows its key.
  ASSERT_TRUE(b.FindKey({Value::Int(104)}));
  b.Edit();
  b.FieldByName("DIL").SetAsString("Q");
  b.Post();
  a.Refresh();
  EXPECT_EQ(a.FieldByName("ID").AsInteger(), 104);
  EXPECT_EQ(a.FieldByName("DIL").AsString(), "Q");
}

// A cancelled edit shows the row as stored: its own written values dropped,
// a rewrite or a new row through another view taken in.
TEST(DataSets, ACancelledEditShowsTheRowAsStored) {
  TwoDilecViews views;
  TTable &a = views.a, &b = views.b;
  ASSERT_TRUE(a.FindKey({Value::Int(102)}));
  a.Edit();
  a.FieldByName("DIL").SetAsString("E");
  a.Cancel();
  EXPECT_EQ(a.State(), dsBrowse);
  EXPECT_EQ(a.FieldByName("DIL").AsString(), "B");
  a.Edit();
  a.Cancel();
  EXPECT_EQ(a.FieldByName("DIL").AsString(), "B");
  // Rewritten through the other view while a stood in an untouched edit.
  a.Edit();
  ASSERT_TRUE(b.FindKey({Value::Int(102)}));
  b.Edit();
  b.FieldByName("DIL").SetAsString("Z");
  b.Post();
  EXPECT_GT(a.RecNo(), 0);  // a's view brought up to date while in edit
  a.Cancel();
  EXPECT_EQ(a.FieldByName("ID").AsInteger(), 102);
  EXPECT_EQ(a.FieldByName("DIL").AsString(), "Z");
  // A row added before it: a stays on its row.
  const int64_t recNo = a.RecNo();
  a.Edit();
  b.Append();
  b.FieldByName("ID").SetAsInteger(50);
  b.FieldByName("VAZBA").SetAsFloat(2);
  b.Post();
  a.Cancel();
  EXPECT_EQ(a.FieldByName("ID").AsInteger(), 102);
  EXPECT_EQ(a.RecNo(), recNo + 1);
  // Posted untouched: the row as it stands.
  a.Edit();
  a.Post();
  EXPECT_EQ(a.FieldByName("DIL").AsString(), "Z");
  ASSERT_TRUE(b.FindKey({Value::Int(102)}));
  EXPECT_EQ(b.FieldByName("DIL").AsString(), "Z");
}

// A row of the two whole-number columns A and B, posted.
static void AppendRowAB(TMemTable& m, int64_t a, int64_t b) {
  m.Append();
  m.FieldByName("A").SetAsInteger(a);
  m.FieldByName("B").SetAsInteger(b);
  m.Post();
}

// A set field reaches its own handler, then the details linked on it (the
// link's names taken without regard to case and blanks), then the controls
// and the source's handler; details linked on other fields stay where they are.
TEST(DataSets, AFieldChangeMovesOnlyTheDetailsLinkedOnIt) {
  std::vector<std::string> log;
  TMemTable m;
  m.FieldDefs.Add("A", ftInteger);
  m.FieldDefs.Add("B", ftInteger);
  m.FieldDefs.Add("TEXT", ftString, 10);
  m.IndexDefs.Add("", "A;B", ixPrimary);
  m.Open();
  AppendRowAB(m, 1, 1);
  auto makeDetail = [](TMemTable& d) {
    d.FieldDefs.Add("A", ftInteger);
    d.FieldDefs.Add("B", ftInteger);
    d.FieldDefs.Add("N", ftInteger);
    d.IndexDefs.Add("", "A;B;N", ixPrimary);
    d.Open();
  };
  TMemTable both, onB;
  makeDetail(both);
  makeDetail(onB);
  TDataSource ds(&m);
  both.SetMasterSource(&ds);
  both.SetMasterFields(" a ; B");
  onB.SetMasterSource(&ds);
  onB.SetMasterFields("b");
  both.AfterScroll = [&](TDataSet&) { log.push_back("both"); };
  onB.AfterScroll = [&](TDataSet&) { log.push_back("onB"); };
  m.FieldByName("A").OnChange = [&](TField& f) { log.push_back("change " + f.FieldName); };
  m.FieldByName("TEXT").OnChange = [&](TField& f) { log.push_back("change " + f.FieldName); };
  ds.Subscribe([&](TDataEvent e, TField* f) {
    if (e == deFieldChange) log.push_back("control " + (f ? f->FieldName : std::string("-")));
  });
  ds.OnDataChange = [&](TDataSource&, TField* f) {
    if (f) log.push_back("source " + f->FieldName);
  };
  m.Edit();
  log.clear();
  m.FieldByName("TEXT").SetAsString("x");
  EXPECT_EQ(log, (std::vector<std::string>{"change TEXT", "control TEXT", "source TEXT"}));
  log.clear();
  m.FieldByName("A").SetAsInteger(2);
  EXPECT_EQ(log, (std::vector<std::string>{"change A", "both", "control A", "source A"}));
  log.clear();
  m.FieldByName("B").SetAsInteger(3);
  EXPECT_EQ(log, (std::vector<std::string>{"both", "onB", "control B", "source B"}));
  m.Cancel();
}

// TIntegerSets sets as SetAsInteger does field by field, whoever watches: the
// values asked for, what the handlers, controls and details hear, the errors,
// the row's values and state are the same either way, with or without
// anyone watching.
TEST(DataSets, IntegerSetsSetAsSetAsIntegerFieldByField) {
  struct Case {
    const char* name;
    std::vector<int64_t> values;  // for A (Long), S (Short), F (Number), T (a text field)
    std::function<void(TMemTable& m, TDataSource& ds, TMemTable& detail, std::vector<std::string>& log)> setup;
    bool calculated = false;
  };
  const auto none = [](TMemTable&, TDataSource&, TMemTable&, std::vector<std::string>&) {};
  const Case cases[] = {
      {"nobody watches", {1, 2, 3, 4}, none},
      {"a short number out of range", {1, 40000, 3, 4}, none},
      {"a handler of a field", {1, 2, 3, 4},
       [](TMemTable& m, TDataSource&, TMemTable&, std::vector<std::string>& log) {
         m.FieldByName("F").OnChange = [&log](TField& f) { log.push_back("change " + f.FieldName + " " + f.AsString()); };
       }},
      {"a control", {1, 2, 3, 4},
       [](TMemTable&, TDataSource& ds, TMemTable&, std::vector<std::string>& log) {
         ds.Subscribe([&log](TDataEvent e, TField* f) {
           log.push_back("control " + std::to_string(int(e)) + " " + (f ? f->FieldName : std::string("-")));
         });
       }},
      {"a detail linked on a field", {5, 2, 3, 4},
       [](TMemTable&, TDataSource& ds, TMemTable& detail, std::vector<std::string>& log) {
         detail.SetMasterSource(&ds);
         detail.SetMasterFields("A");
         detail.AfterScroll = [&log](TDataSet& d) { log.push_back("detail rows " + std::to_string(d.RecordCount())); };
       }},
      {"a detail linked on another field", {5, 2, 3, 4},
       [](TMemTable&, TDataSource& ds, TMemTable& detail, std::vector<std::string>& log) {
         detail.SetMasterSource(&ds);
         detail.SetMasterFields("TEXT");
         detail.AfterScroll = [&log](TDataSet&) { log.push_back("detail moved"); };
       }},
      {"a handler of a field set between others", {1, 2, 3, 4},
       [](TMemTable& m, TDataSource&, TMemTable&, std::vector<std::string>& log) {
         m.FieldByName("S").OnChange = [&log](TField& f) { log.push_back("change " + f.FieldName + " " + f.AsString()); };
       }},
      {"a handler that adds a control", {1, 2, 3, 4},
       [](TMemTable& m, TDataSource& ds, TMemTable&, std::vector<std::string>& log) {
         m.FieldByName("S").OnChange = [&ds, &log](TField&) {
           ds.Subscribe([&log](TDataEvent e, TField* f) {
             log.push_back("control " + std::to_string(int(e)) + " " + (f ? f->FieldName : std::string("-")));
           });
         };
       }},
      {"calculated fields", {1, 2, 3, 4}, none, true},
      {"a read-only field", {1, 2, 3, 4},
       [](TMemTable& m, TDataSource&, TMemTable&, std::vector<std::string>&) { m.FieldByName("F").ReadOnly = true; }},
      {"not editing", {1, 2, 3, 4}, [](TMemTable& m, TDataSource&, TMemTable&, std::vector<std::string>&) { m.Cancel(); }},
      {"controls disabled", {1, 2, 3, 4},
       [](TMemTable& m, TDataSource&, TMemTable&, std::vector<std::string>&) { m.DisableControls(); }},
  };
  auto run = [](const Case& c, bool batch) {
    std::vector<std::string> log;
    TMemTable m;
    m.FieldDefs.Add("A", ftInteger);
    m.FieldDefs.Add("S", ftSmallint);
    m.FieldDefs.Add("F", ftFloat);
    m.FieldDefs.Add("T", ftString, 10);
    m.FieldDefs.Add("TEXT", ftString, 10);
    m.IndexDefs.Add("", "A", ixPrimary);
    if (c.calculated) {
      for (const char* n : {"A", "S", "F", "T", "TEXT"}) m.AddField(n, ftUnknown);
      m.AddField("SUM", ftFloat, 0, fkCalculated);
      m.OnCalcFields = [&log](TDataSet& d) {
        const double sum = d.FieldByName("A").AsFloat() + d.FieldByName("S").AsFloat() + d.FieldByName("F").AsFloat();
        d.FieldByName("SUM").SetAsFloat(sum);
        log.push_back("calc " + d.FieldByName("SUM").AsString());
      };
    }
    m.Open();
    m.Append();
    m.FieldByName("A").SetAsInteger(1);
    m.Post();
    TMemTable detail;
    detail.FieldDefs.Add("V", ftString, 10);
    detail.IndexDefs.Add("", "V", ixPrimary);
    detail.Open();
    for (const char* v : {"1", "5"}) {
      detail.Append();
      detail.FieldByName("V").SetAsString(v);
      detail.Post();
    }
    TDataSource ds(&m);
    m.Edit();
    c.setup(m, ds, detail, log);
    TField* fields[] = {&m.FieldByName("A"), &m.FieldByName("S"), &m.FieldByName("F"), &m.FieldByName("T")};
    auto valueOf = [&](size_t i) {
      log.push_back("value " + std::to_string(i));
      return c.values[i];
    };
    try {
      if (batch) {
        TDataSet::TIntegerSets sets(m);
        for (size_t i = 0; i < std::size(fields); ++i) sets.Set(*fields[i], valueOf(i));
      } else {
        for (size_t i = 0; i < std::size(fields); ++i) fields[i]->SetAsInteger(valueOf(i));
      }
    } catch (const std::exception& e) {
      log.push_back(std::string("error ") + e.what());
    }
    log.push_back("state " + std::to_string(int(m.State())) + (m.Modified() ? " modified" : ""));
    for (TField* f : fields) log.push_back(f->FieldName + " " + f->AsString());
    // Controls disabled while the row was set hear of it when enabled again.
    ds.Subscribe([&log](TDataEvent e, TField*) { log.push_back("told " + std::to_string(int(e))); });
    if (m.ControlsDisabled()) m.EnableControls();
    if (m.State() == dsEdit) m.Post();
    log.push_back("rows " + std::to_string(m.RecordCount()) + ", A " + m.FieldByName("A").AsString());
    return log;
  };
  for (const Case& c : cases) {
    const std::vector<std::string> batch = run(c, true);
    EXPECT_EQ(batch, run(c, false)) << c.name;
    EXPECT_NE(std::find(batch.begin(), batch.end(), "value 0"), batch.end()) << c.name;
  }
}

// A field change follows the links as they are when it happens: links made,
// moved to another field and dropped after the field was last changed.
TEST(DataSets, AFieldChangeFollowsLinksMadeOrChangedSinceTheLastChange) {
  TMemTable m;
  m.FieldDefs.Add("A", ftInteger);
  m.FieldDefs.Add("B", ftInteger);
  m.IndexDefs.Add("", "A", ixPrimary);
  m.Open();
  AppendRowAB(m, 1, 1);
  TMemTable d;
  d.FieldDefs.Add("V", ftInteger);
  d.FieldDefs.Add("N", ftInteger);
  d.IndexDefs.Add("", "V;N", ixPrimary);
  d.Open();
  TDataSource ds(&m);
  m.Edit();
  m.FieldByName("A").SetAsInteger(2);  // no detail yet
  int moves = 0;
  d.AfterScroll = [&](TDataSet&) { ++moves; };
  d.SetMasterSource(&ds);
  d.SetMasterFields("A");
  auto movesAfter = [&](const char* field, int value) {
    const int before = moves;
    m.FieldByName(field).SetAsInteger(value);
    return moves - before;
  };
  EXPECT_EQ(movesAfter("A", 3), 1);
  EXPECT_EQ(movesAfter("B", 3), 0);
  d.SetMasterFields("B");
  EXPECT_EQ(movesAfter("A", 4), 0);
  EXPECT_EQ(movesAfter("B", 4), 1);
  d.SetMasterSource(nullptr);
  EXPECT_EQ(movesAfter("B", 5), 0);
  m.Cancel();
}

// Three levels of keyed memory tables: masters (ID), details (VAZBA = the
// master's ID, ID) and grand-details (VAZBA = the detail's ID, N).
struct ThreeLevels {
  TMemTable m, d, g;
  TDataSource dsM{&m}, dsD{&d}, dsG{&g};
  ThreeLevels() {
    m.FieldDefs.Add("ID", ftInteger);
    m.IndexDefs.Add("", "ID", ixPrimary);
    d.FieldDefs.Add("VAZBA", ftInteger);
    d.FieldDefs.Add("ID", ftInteger);
    d.IndexDefs.Add("", "VAZBA;ID", ixPrimary);
    g.FieldDefs.Add("VAZBA", ftInteger);
    g.FieldDefs.Add("N", ftInteger);
    g.IndexDefs.Add("", "VAZBA;N", ixPrimary);
    for (TMemTable* t : {&m, &d, &g}) t->Open();
    auto add = [](TMemTable& t, std::vector<int> values) {
      t.Append();
      for (size_t i = 0; i < values.size(); ++i) t.Fields(int(i)).SetAsInteger(values[i]);
      t.Post();
    };
    for (int id : {1, 2, 3}) add(m, {id});
    for (auto [vazba, id] : {std::pair{1, 10}, {1, 11}, {2, 20}, {7, 70}, {7, 71}}) add(d, {vazba, id});
    for (auto [vazba, n] : {std::pair{10, 1}, {10, 2}, {11, 1}, {20, 5}, {70, 9}}) add(g, {vazba, n});
    d.SetMasterSource(&dsM);
    d.SetMasterFields("ID");
    g.SetMasterSource(&dsD);
    g.SetMasterFields("ID");
    m.First();
  }
  // What a reader sees of both levels below the master.
  std::string Seen() {
    std::string out = "d" + std::to_string(d.RecordCount()) + (d.Bof() ? "b" : "") + (d.Eof() ? "e" : "");
    if (!d.IsEmpty()) out += ":" + d.FieldByName("ID").AsString();
    out += " g" + std::to_string(g.RecordCount()) + (g.Eof() ? "e" : "");
    if (!g.IsEmpty()) out += ":" + g.FieldByName("N").AsString();
    return out;
  }
};

// Details nobody watches follow their master when they are next used;
// details that are watched follow at once. Either way every reader, handler
// and subscriber sees what an immediate move would show.
TEST(DataSets, DetailsNobodyWatchesFollowTheirMasterWhenNextUsed) {
  auto run = [](bool watched) {
    ThreeLevels t;
    std::vector<std::string> seen;
    int heard = 0;
    if (watched) t.dsG.Subscribe([&](TDataEvent, TField*) { ++heard; });
    seen.push_back(t.Seen());
    t.m.Next();
    t.m.Next();
    t.m.First();
    seen.push_back(t.Seen());
    // A new master row: its details are read between Insert and Post, and
    // after the row has the ID that its stored details carry.
    t.m.Insert();
    seen.push_back(t.Seen());
    t.m.FieldByName("ID").SetAsInteger(7);
    seen.push_back(t.Seen());
    t.m.Post();
    seen.push_back(t.Seen());
    // A bookmark out of the detail's view and back in it, a search and a walk.
    t.m.First();
    t.m.Next();
    TBookmark mark = t.d.GetBookmark();
    t.m.First();
    seen.push_back(t.d.BookmarkValid(mark) ? "valid" : "gone");
    t.m.Next();
    seen.push_back(t.d.BookmarkValid(mark) ? "valid" : "gone");
    t.m.First();
    seen.push_back(t.d.Locate("ID", {Value::Int(11)}) ? t.Seen() : "no 11");
    for (t.d.First(); !t.d.Eof(); t.d.Next()) seen.push_back(t.g.FieldByName("VAZBA").AsString());
    return std::pair{seen, heard};
  };
  ExpectUnwatchedSeesAsWatched(run, {"d2b:10 g2:1", "d2b:10 g2:1", "d0be g0e", "d2b:70 g1:9", "d2b:70 g1:9", "gone",
                               "valid", "d2:11 g1:1", "10", "11"});
}

TEST(DataSets, ADetailWithHandlersOrAPendingEditFollowsItsMasterAtOnce) {
  ThreeLevels t;
  // A scroll handler of the grand-detail runs at each move of the master
  // that moves it, before anything reads the data sets.
  std::vector<int> scrolled;
  t.g.AfterScroll = [&](TDataSet& ds) { scrolled.push_back(int(ds.RecordCount())); };
  t.m.Next();
  t.m.Next();
  EXPECT_EQ(scrolled, (std::vector<int>{1, 0}));
  // An edit left pending in a grand-detail is posted when its masters move.
  t.g.AfterScroll = nullptr;
  t.m.First();
  t.g.Edit();
  t.g.FieldByName("N").SetAsInteger(4);
  const uint64_t changes = t.g.File()->ChangeCount();
  t.m.Next();
  EXPECT_GT(t.g.File()->ChangeCount(), changes);
  EXPECT_EQ(t.g.State(), dsBrowse);
  // The scroll count grows with every move, put off or not.
  const uint64_t before = t.g.ScrollCount();
  t.m.First();
  EXPECT_GT(t.g.ScrollCount(), before);
  const uint64_t after = t.g.ScrollCount();
  EXPECT_EQ(t.g.ScrollCount(), after);
}

// A range set on a detail whose master moved since it was last used, with
// nothing watching it or with a subscriber, shows the same rows, and its own
// detail follows the row the range places it on; a range that fails to
// convert leaves the detail to follow its master as before.
TEST(DataSets, ARangeOnADetailLeftBehindByItsMasterShowsTheRangeAndItsDetailFollows) {
  auto run = [](bool watched) {
    ThreeLevels t;
    int heard = 0;
    if (watched) t.dsD.Subscribe([&](TDataEvent, TField*) { ++heard; });
    std::vector<std::string> seen;
    const uint64_t scrolls = t.d.ScrollCount();
    t.m.Next();
    t.m.Next();
    t.m.First();
    t.d.SetRange({Value::Int(1), Value::Int(11)}, {Value::Int(1), Value::Int(11)});
    seen.push_back(t.Seen());
    seen.push_back(t.d.ScrollCount() > scrolls ? "moved" : "still");
    t.m.Next();
    t.d.SetRange({Value::Int(2), Value::Int(0)}, {Value::Int(2), Value::Int(99)});
    seen.push_back(t.Seen());
    t.m.First();
    EXPECT_THROW(t.d.SetRange({Value::Text("x")}, {Value::Text("y")}), std::exception);
    if (t.d.State() != dsBrowse) t.d.Cancel();
    t.d.CancelRange();
    seen.push_back(t.Seen());
    return std::pair{seen, heard};
  };
  ExpectUnwatchedSeesAsWatched(run, {"d1b:11 g1:1", "moved", "d1b:20 g1:5", "d2b:10 g2:1"});
}

// A range set on a detail over as many fields as the link, from the master's
// value to another, is not the link's: the master's next change of its data
// gives the detail the link's range again, even on the same row.
TEST(DataSets, ARangeOfTheLinksLengthOnADetailGivesWayToTheLink) {
  ThreeLevels t;
  t.d.SetRange({Value::Int(1)}, {Value::Int(7)});
  EXPECT_EQ(t.d.RecordCount(), 5);
  t.m.Refresh();
  EXPECT_EQ(t.d.RecordCount(), 2);
  t.d.SetRange({Value::Int(1)}, {Value::Int(1)});
  t.m.Refresh();
  EXPECT_EQ(t.d.RecordCount(), 2);
  t.m.Next();
  EXPECT_EQ(t.Seen(), "d1b:20 g1:5");
}

// A detail takes its master's link values wherever the master's fields read
// them: from a row the master must first bring up to date with a change
// another view made, from its key buffer in key state, from a calculated
// field, through a link changed to another field, and from a master's row
// over a range of the link's length set on the detail. Each case leaves the
// detail on other rows than the master's last row gave it.
TEST(DataSets, ADetailTakesItsMastersLinkValuesWhereverTheFieldsReadThem) {
  struct Views {
    ForestDir fd;
    TDatabase db;
    TTable o, other, d;
    TDataSource ds{&o};
    Views() {
      db.SetDatabaseName("DB_LINK");
      db.Params.Add("PATH=" + fd.Path());
      db.Open();
      for (TTable* t : {&o, &other}) {
        t->SetDatabaseName("DB_LINK");
        t->SetTableName("ODDELENI.DB");
      }
      o.AddField("ID", ftInteger);
      o.AddField("VAZBA", ftInteger);
      o.AddField("ODD", ftSmallint);
      o.AddField("NEXT", ftInteger, 0, fkCalculated);
      o.OnCalcFields = [](TDataSet& t) { t.FieldByName("NEXT").SetAsInteger(t.FieldByName("ID").AsInteger() + 1); };
      o.Open();
      other.Open();
      d.SetDatabaseName("DB_LINK");
      d.SetTableName("DILEC.DB");
      d.SetIndexFieldNames("VAZBA");
      d.Open();
      d.SetMasterSource(&ds);
      d.SetMasterFields("ID");
    }
  };
  // The compartments' IDs by division: 1 -> 100, 102; 2 -> 104, 107; 3 -> 110, 114.
  const struct {
    const char* what;
    std::function<void(Views&)> change;
    std::vector<int> shown;
  } cases[] = {
      {"the master moved", [](Views& v) { v.o.Next(); }, {104, 107}},
      {"the master's row rewritten through another view before it is read",
       [](Views& v) {
         v.o.DisableControls();
         v.o.Edit();
         v.o.Cancel();  // the controls are told when enabled again
         ASSERT_TRUE(v.other.FindKey({Value::Int(1)}));
         v.other.Edit();
         v.other.FieldByName("ID").SetAsInteger(5);
         v.other.Post();
         v.o.EnableControls();  // the master reads its row again: ID 2 follows the rewritten one
       },
       {104, 107}},
      {"the master in key state",
       [](Views& v) {
         v.o.DisableControls();
         v.o.SetKey();
         v.o.FieldByName("ID").SetAsInteger(3);
         v.o.EnableControls();
       },
       {110, 114}},
      {"a link on a calculated field",
       [](Views& v) {
         v.d.SetMasterFields("NEXT");
         v.o.Next();
       },
       {110, 114}},
      {"a link changed to another field",
       [](Views& v) {
         v.o.Next();
         v.d.SetMasterFields("ODD");
       },
       {}},
      {"a range of the link's length on the detail",
       [](Views& v) {
         v.d.SetRange({Value::Int(1)}, {Value::Int(3)});
         v.o.Refresh();
       },
       {100, 102}},
  };
  for (const auto& c : cases) {
    Views v;
    ASSERT_EQ(Column(v.d, "ID"), (std::vector<int>{100, 102})) << c.what;
    c.change(v);
    EXPECT_EQ(Column(v.d, "ID"), c.shown) << c.what;
  }
}

// A database of the name standing for the folder.
static void NameDatabase(TDatabase& database, const std::string& name, const std::string& folder) {
  database.SetDatabaseName(name);
  database.Params.Add("PATH=" + folder);
}

TEST(DataSets, AConnectedDatabaseIsRenamedWithItsOpenTablesWhereTheyStand) {
  ForestDir fd;
  TDatabase a, b;
  NameDatabase(a, "Bp_txV", fd.Path());
  NameDatabase(b, "Bp_txP", fd.Path());
  a.Open();
  b.Open();
  TTable odd, dil;
  odd.SetDatabaseName("bp_txv");
  odd.SetTableName("ODDELENI");
  dil.SetDatabaseName("Bp_txV");
  dil.SetTableName("DILEC");
  odd.Open();
  dil.Open();
  odd.Next();
  dil.SetRange({Value::Int(102)}, {Value::Int(107)});
  dil.Last();
  dil.Edit();
  dil.FieldByName("DIL").SetAsString("Z");

  // A name another connection holds is refused and nothing is renamed.
  try {
    a.Rename("BP_TXP");
    FAIL() << "two connections of one name";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), DbError::DuplicateDatabase);
  }
  EXPECT_EQ(a.GetDatabaseName(), "Bp_txV");
  EXPECT_EQ(odd.GetDatabaseName(), "bp_txv");

  const std::string path = odd.TablePath();
  a.Rename("Bp_txC");
  EXPECT_TRUE(a.Connected());
  EXPECT_EQ(a.GetDatabaseName(), "Bp_txC");
  for (TTable* t : {&odd, &dil}) {
    EXPECT_TRUE(t->Active());
    EXPECT_EQ(t->GetDatabaseName(), "Bp_txC");
    EXPECT_EQ(t->Database(), &a);
  }
  EXPECT_EQ(odd.TablePath(), path);
  EXPECT_EQ(odd.FieldByName("ODD").AsInteger(), 20);  // the row it stood on
  EXPECT_EQ(dil.State(), dsEdit);                     // the edit goes on
  dil.Post();
  EXPECT_EQ(dil.RecordCount(), 3);  // the range holds
  dil.First();
  EXPECT_EQ(dil.FieldByName("ID").AsInteger(), 102);
  // The tables stay the database's: closing it closes them.
  a.Close();
  EXPECT_FALSE(odd.Active());
  EXPECT_FALSE(dil.Active());
  // A closed database is only renamed.
  a.Rename("Bp_txD");
  EXPECT_FALSE(a.Connected());
  EXPECT_EQ(a.GetDatabaseName(), "Bp_txD");
  EXPECT_EQ(odd.GetDatabaseName(), "Bp_txC");
  // The posted edit was kept.
  TTable check;
  check.SetTableName(fd.dir.File("DILEC.DB"));
  check.Open();
  ASSERT_TRUE(check.Locate("ID", {Value::Int(107)}));
  EXPECT_EQ(check.FieldByName("DIL").AsString(), "Z");
}

TEST(DataSets, SessionNamesLocksAndSharedFiles) {
  ForestDir fd;
  TDatabase a, b;
  NameDatabase(a, "Bp_txV", fd.Path());
  NameDatabase(b, "BP_TXV", fd.Path());
  a.Open();
  try {
    b.Open();
    FAIL() << "two connections of one name";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), DbError::DuplicateDatabase);
  }
  EXPECT_THROW(a.SetDatabaseName("X"), EDatabaseError);
  // Renaming a module's database: disconnect, rename, connect; tables follow by name.
  a.Close();
  a.SetDatabaseName("Bp_txP");
  a.Open();
  b.Open();
  TTable t1, t2;
  t1.SetDatabaseName("BP_TXP");
  t1.SetTableName("navrh");
  t2.SetDatabaseName("bp_txv");
  t2.SetTableName("NAVRH.db");
  t1.Open();
  t2.Open();
  EXPECT_EQ(t1.File(), t2.File());  // one file object for both views
  t1.Append();
  t1.FieldByName("ID").SetAsInteger(777);
  t1.Post();
  EXPECT_EQ(t2.RecordCount(), t1.RecordCount());
  EXPECT_TRUE(t2.Locate("ID", {Value::Int(777)}));

  TTable ex;
  ex.SetTableName(fd.dir.File("NAVRH.DB"));
  ex.Exclusive = true;
  try {
    ex.Open();
    FAIL() << "exclusive while shared";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), DbError::TableLocked);
  }
  TTable missing;
  missing.SetDatabaseName("Bp_txP");
  missing.SetTableName("ORGUR1.DB");
  try {
    missing.Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), DbError::TableNotFound);
  }
  TTable unknown;
  unknown.SetDatabaseName("NO_SUCH_ALIAS");
  unknown.SetTableName("X.DB");
  EXPECT_THROW(unknown.Open(), EDatabaseError);
  // Read-only tables refuse changes.
  TTable ro;
  ro.SetTableName(fd.dir.File("ODDELENI.DB"));
  ro.ReadOnly = true;
  ro.Open();
  EXPECT_THROW(ro.Edit(), EDatabaseError);

  // The session keeps one entry per password.
  Session().AddPassword("71K8Q02");
  Session().RemovePassword("71K8Q02");
  Session().AddPassword("71K8Q02");
  auto pw = RegisteredPasswords();
  EXPECT_EQ(std::count(pw.begin(), pw.end(), "71K8Q02"), 1);
}

TEST(DataSets, CreateIndexEmptyAndBatchMove) {
  rtl::test::TempDir dir;
  TTable t;
  t.SetTableName(dir.File("vypocty.db"));
  t.TableType = ttParadox;
  t.Exclusive = true;
  t.FieldDefs.Add("DRUH", ftString, 3);
  t.FieldDefs.Add("id", ftInteger);
  t.FieldDefs.Add("OBJEM", ftFloat);
  t.CreateTable();
  t.Exclusive = false;
  t.Open();
  for (auto [d, i] : std::vector<std::pair<const char*, int>>{{"SM", 2}, {"BK", 1}, {"SM", 1}, {"BK", 1}}) {
    t.Insert();
    t.FieldByName("DRUH").SetAsString(d);
    t.FieldByName("ID").SetAsInteger(i);
    t.Post();
  }
  t.Close();
  // A primary index over rows that share a key is refused and the rows stay.
  EXPECT_THROW(t.AddIndex("AAA", "DRUH;ID", ixPrimary), EKeyViolation);
  t.Open();
  EXPECT_EQ(t.RecordCount(), 4);
  t.Last();
  t.Delete();
  t.Close();
  t.AddIndex("AAA", "DRUH;id", ixPrimary);
  t.AddIndex("PoId", "ID");
  t.UpdateIndexDefs();
  ASSERT_EQ(t.IndexDefs.Count(), 2);
  EXPECT_EQ(t.IndexDefs[0].Fields, "DRUH;id");
  EXPECT_TRUE(t.IndexDefs[0].Options & ixPrimary);
  t.Open();
  std::vector<std::string> keys;
  for (t.First(); !t.Eof(); t.Next()) keys.push_back(t.FieldByName("DRUH").AsString() + t.FieldByName("ID").AsString());
  EXPECT_EQ(keys, (std::vector<std::string>{"BK1", "SM1", "SM2"}));

  // BatchMove copies into a new table, here a dBase one.
  TTable copy;
  copy.SetTableName(dir.File("kopie"));
  copy.TableType = ttDBase;
  copy.BatchMove(t, batCopy);
  copy.Open();
  EXPECT_EQ(copy.RecordCount(), 3);
  EXPECT_TRUE(copy.Locate("DRUH;ID", {Value::Text("SM"), Value::Int(2)}));
  copy.Close();

  t.EmptyTable();
  EXPECT_TRUE(t.IsEmpty());
  t.Close();
  t.DeleteIndex("PoId");
  t.UpdateIndexDefs();
  EXPECT_EQ(t.IndexDefs.Count(), 1);
  t.DeleteTable();
  EXPECT_FALSE(t.Exists());
}

// Fields found at one structure generation are still there while it stays:
// moving through rows and editing keep it; opening, closing, fields added or
// cleared and a data set going each change it.
TEST(DataSets, TheStructureGenerationChangesWithTheFieldsOfAnyDataSet) {
  rtl::test::TempDir dir;
  auto file = TableFile::Create(dir.File("T.DB"), {F("ID", FieldType::Long), F("A", FieldType::Alpha, 3)}, Keyed(1));
  file->Insert({Value::Int(1), Value::Text("x")});
  file->Insert({Value::Int(2), Value::Text("y")});
  file.reset();
  TTable t;
  t.SetTableName(dir.File("T.DB"));
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"open", [&] { t.Open(); }},
      {"close", [&] { t.Close(); }},
      {"add a field", [&] { t.AddField("ID", ftInteger); }},
      {"clear the fields", [&] { t.ClearFields(); }},
      {"open again", [&] { t.Open(); }},
      {"another data set goes", [&] { TTable other; }},
  };
  for (const auto& [what, change] : changes) {
    const uint64_t before = TDataSet::StructureGeneration();
    change();
    EXPECT_NE(TDataSet::StructureGeneration(), before) << what;
  }
  const uint64_t open = TDataSet::StructureGeneration();
  TField* a = &t.FieldByName("A");
  t.First();
  t.Next();
  t.Edit();
  a->SetAsString("z");
  t.Post();
  EXPECT_EQ(TDataSet::StructureGeneration(), open);
  EXPECT_EQ(&t.FieldByName("A"), a);
}
