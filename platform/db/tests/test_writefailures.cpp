// Every way a table is saved, cut short after its 1st, 2nd, ... write as if
// the process had died there: the table must open again and hold either the
// rows it had before or the rows it has after.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>

#include "../src/FileIO.h"
#include "TestTables.h"
#include "db/Errors.h"
#include "db/TableFile.h"
#include "rtl/TestSupport.h"

using namespace db;
using dbtest::F;

namespace {

namespace fs = std::filesystem;

// The number in front makes each text differ, and the filler runs from 40 to 3039 characters, so
// the memos fall both below and well above 1 KB. Memo(5) has 40 + 185 = 225 of them.
std::string Memo(int i) { return "poznamka " + std::to_string(i) + std::string(size_t(40 + (i * 37) % 3000), 'm'); }

// Every row as text, in table order; "" when the table does not open or read whole.
std::string Snapshot(const std::string& path) {
  try {
    auto t = TableFile::Open(path, OpenMode::ReadOnly);
    std::string out;
    for (int64_t i = 0; i < t->RecordCount(); ++i) {
      // A null gives "~" and an empty text "|", so a memo that was removed differs from one that
      // is merely empty.
      for (const Value& v : t->Read(i)) out += v.IsNull() ? "~" : v.AsText() + "|";
      out += "\n";
    }
    // Index definitions belong to the snapshot because adding an index changes no row; without
    // them "index rewrite" would look like no change at all.
    for (const IndexDef& d : t->Indexes()) {
      out += "index " + d.name;
      for (int f : d.fields) out += " " + std::to_string(f);
      out += "\n";
    }
    // The count ends the text without a line feed. It keeps an emptied table ("#0") apart from one
    // that does not open ("").
    return out + "#" + std::to_string(t->RecordCount());
  } catch (const EDatabaseError&) {
    return "";
  }
}

void CopyFolder(const fs::path& from, const fs::path& to) {
  // Leftovers of the previous cut must go first: copy_file raises when the target file exists, and
  // a stray file would falsify the next run.
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename());
}

// One way of saving. `run` is called again and again on fresh copies of the same table, so it must
// make the same change each time and leave the table closed.
struct SavePath {
  const char* name;
  std::function<void(const std::string& path)> run;  // opens the table itself
  // A row moved to another block may be cut short with the row in both
  // blocks (old and new key), never in neither.
  bool mayHoldBoth = false;
};

// The rows of a snapshot (without the count line), sorted.
std::vector<std::string> SnapshotLines(const std::string& snapshot) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < snapshot.size()) {
    size_t end = snapshot.find('\n', at);
    // The piece without a line feed is the row count. It is dropped because a table holding a row
    // twice has another count than either snapshot.
    if (end == std::string::npos) break;
    lines.push_back(snapshot.substr(at, end - at));
    at = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Both tables' rows at once: every row of `before` and of `after`, each once.
bool HoldsBoth(const std::string& got, const std::string& before, const std::string& after) {
  // set_union needs sorted input, which SnapshotLines gives. A line in both snapshots comes out
  // once: with ID 10 changed to 301, 150 old and 150 new rows make 151.
  std::vector<std::string> a = SnapshotLines(before), b = SnapshotLines(after), both;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
  return !got.empty() && SnapshotLines(got) == both;
}

void Change(const std::string& path, const std::function<void(TableFile&)>& what) {
  auto t = TableFile::Open(path);
  what(*t);
  // Flushed here so that a failing write reaches the caller as an exception, not during the
  // table's destruction.
  t->Flush();
}

// The changes rely on the rows the test creates: row i has ID 2 * i, up to 298. In the keyed table
// ID 151 therefore falls between two rows and 999 behind the last. Each change must alter the
// snapshot, or the test stops.
std::vector<SavePath> SavePaths(bool paradox) {
  std::vector<SavePath> paths = {
      {"insert", [](const std::string& p) { Change(p, [](TableFile& t) { t.Insert({Value::Int(151), Value::Text("novy"), Value::Text(Memo(151))}); }); }},
      {"insert at the end", [](const std::string& p) { Change(p, [](TableFile& t) { t.Insert({Value::Int(999), Value::Text("konec"), Value::Text(Memo(5))}); }); }},
      {"update", [](const std::string& p) {
         Change(p, [](TableFile& t) { t.Update(40, {t.Get(40, 0), Value::Text("zmena"), t.Get(40, 2)}); });
       }},
      {"memo write", [](const std::string& p) {
         // 7000 * 37 % 3000 is 1000, so 1040 filler characters replace the 1557 of row 41.
         Change(p, [](TableFile& t) { t.Update(41, {t.Get(41, 0), t.Get(41, 1), Value::Text(Memo(7000))}); });
       }},
      {"memo removed", [](const std::string& p) { Change(p, [](TableFile& t) { t.Update(42, {t.Get(42, 0), t.Get(42, 1), Value()}); }); }},
      {"delete", [](const std::string& p) { Change(p, [](TableFile& t) { t.Delete(43); }); }},
      {"delete emptying a block", [](const std::string& p) {
         Change(p, [](TableFile& t) {
           // Counts on the next row becoming row 0 after each deletion, which takes IDs 0, 2 ...
           // 22.
           for (int i = 0; i < 12; ++i) t.Delete(0);
         });
       }},
      {"empty", [](const std::string& p) { Change(p, [](TableFile& t) { t.Empty(); }); }},
      {"restructure", [](const std::string& p) {
         // The second list names the old field each new one is filled from; "" marks NOVE, which
         // has none. NAZEV also grows from 20 to 40.
         TableFile::Restructure(p, {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 40), F("POZN", FieldType::Memo, 10),
                                    F("NOVE", FieldType::Alpha, 5)},
                                {"ID", "NAZEV", "POZN", ""});
       }},
  };
  if (paradox) {
    paths.push_back({"index rewrite", [](const std::string& p) { Change(p, [](TableFile& t) { t.AddIndex({"PoNazvu", {1}}); }); }});
    paths.push_back({"key changed, row moved back", [](const std::string& p) {
                       // Row 140 has ID 280; key 1 belongs between 0 and 2, far in front of its
                       // old place.
                       Change(p, [](TableFile& t) { t.Update(140, {Value::Int(1), t.Get(140, 1), t.Get(140, 2)}); });
                     }, true});
    paths.push_back({"key changed, row moved on", [](const std::string& p) {
                       // Row 5 has ID 10; key 301 sends it behind the last row, 298.
                       Change(p, [](TableFile& t) { t.Update(5, {Value::Int(301), t.Get(5, 1), t.Get(5, 2)}); });
                     }, true});
  }
  return paths;
}

}  // namespace

// Each save runs once undisturbed to learn the new rows, then on fresh copies with the failure one
// write later each time, until a run gets through.
TEST(WriteFailures, ATableCutShortAtAnyWriteOpensWithTheOldOrTheNewRows) {
  rtl::test::TempDir dir;
  for (bool paradox : {true, false}) {
    fs::path base = fs::path(dir.Path()) / (paradox ? "base_px" : "base_dbf");
    fs::create_directories(base);
    std::string name = paradox ? "tab.db" : "tab.dbf";
    {
      CreateOptions o;
      o.keyFieldCount = paradox ? 1 : 0;
      // Small blocks spread the 150 rows over several, which the saves that empty a block or move
      // a row to another one need.
      o.blockSizeKB = 1;
      o.dbfVariant = DbfVariant::FoxPro;
      auto t = TableFile::Create((base / name).string(), {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 20), F("POZN", FieldType::Memo, 10)}, o);
      // Even IDs leave the odd keys free for the inserts and key changes.
      for (int i = 0; i < 150; ++i) t->Insert({Value::Int(i * 2), Value::Text("radek " + std::to_string(i)), Value::Text(Memo(i))});
      if (paradox) t->AddIndex({"PoPozn", {1}});
    }
    std::string before = Snapshot((base / name).string());
    ASSERT_FALSE(before.empty());
    for (const SavePath& sp : SavePaths(paradox)) {
      fs::path work = fs::path(dir.Path()) / "work";
      CopyFolder(base, work);
      std::string path = (work / name).string();
      sp.run(path);
      std::string after = Snapshot(path);
      ASSERT_FALSE(after.empty()) << sp.name;
      // Were both snapshots equal, the checks below could not tell a lost save from a finished
      // one.
      ASSERT_TRUE(after != before) << sp.name;
      bool done = false;
      for (int64_t n = 0; !done && n < 400; ++n) {
        CopyFolder(base, work);
        detail::FailWritesAfter(n);
        try {
          sp.run(path);
          done = true;
        } catch (const EDatabaseError&) {
        }
        // The failure setting outlives the save, so it is lifted on both outcomes before anything
        // else touches the table.
        detail::FailWritesAfter(-1);
        std::string got = Snapshot(path);
        EXPECT_TRUE(got == before || got == after || (sp.mayHoldBoth && HoldsBoth(got, before, after)))
            << (paradox ? "Paradox, " : "dBase, ") << sp.name << ", cut after write " << n
                                                   << (got.empty() ? ": does not open" : "");
        // A cut save must not leave its temporary files behind either. Only the file name is
        // searched, so a "~" in the folder's path does no harm.
        for (const auto& e : fs::directory_iterator(work))
          EXPECT_EQ(e.path().filename().string().find("~"), std::string::npos) << sp.name << ": " << e.path();
        // The check above would also accept the old rows; a save that reported success must show
        // the new ones.
        if (done) {
          EXPECT_TRUE(got == after) << sp.name;
        }
      }
      // Fails when 400 writes were not enough, since the later cuts would then be untested.
      EXPECT_TRUE(done) << sp.name;
    }
  }
}

TEST(WriteFailures, ACopiedFamilyReplacesTheTargetWhollyOrNotAtAll) {
  rtl::test::TempDir dir;
  fs::create_directories(dir.File("work"));
  // Both tables have the same base name, so the source gets a folder of its own. The search for
  // leftovers, which does not descend into subfolders, passes it by.
  std::string source = dir.File("work/ETAZ.db"), target = dir.File("ETAZ.DB");
  auto make = [](const std::string& path, int rows, bool index) {
    auto t = TableFile::Create(path, {F("VAZBA", FieldType::Long), F("ID", FieldType::Long), F("TEXT", FieldType::Memo, 10)},
                               dbtest::Keyed(2));
    for (int i = 0; i < rows; ++i) t->Insert({Value::Int(i), Value::Int(i * 10), Value::Text(Memo(i))});
    if (index) {
      IndexDef d;
      d.name = "ID";
      d.fields = {1};
      t->AddIndex(d);
    }
    t->Flush();
  };
  make(target, 3, true);
  make(source, 5, false);
  std::vector<std::string> targetFiles = TableFile::FamilyFiles(target);
  EXPECT_GE(targetFiles.size(), 5u);  // .DB .PX .MB and the secondary index's two files
  std::string old = Snapshot(target), copied = Snapshot(source);
  bool done = false;
  int failures = 0;
  // The target is not rebuilt between attempts: each failed copy has to leave it whole, as the
  // next one starts from it.
  for (int n = 0; !done && n < 50; ++n) {
    detail::FailWritesAfter(n);
    try {
      TableFile::CopyFamily(source, target);
      done = true;
    } catch (const EDatabaseError&) {
      ++failures;
    }
    detail::FailWritesAfter(-1);
    EXPECT_EQ(Snapshot(target), done ? copied : old) << n;
    for (const auto& e : fs::directory_iterator(dir.Path()))
      EXPECT_EQ(e.path().string().find(".~"), std::string::npos) << e.path();
  }
  EXPECT_TRUE(done);
  // Shows that the failures really struck; a copy succeeding at once would pass the loop without
  // testing anything.
  EXPECT_GE(failures, 3);
  // The secondary index the copied table does not have is gone with its files.
  EXPECT_EQ(TableFile::FamilyFiles(target).size(), TableFile::FamilyFiles(source).size());
  // The source was made without AddIndex, so the one index left is that of the key.
  EXPECT_EQ(TableFile::Open(target, OpenMode::ReadOnly)->Indexes().size(), 1u);
}
