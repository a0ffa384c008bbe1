// Saves of a division are all or nothing: every write of the save (tables,
// indexes, memos, the journal) is made to fail once, to fail with every later
// write (a full disk), and to end the process; afterwards the unit reads as
// before the save or as after a clean one, never a mix, and a save that did
// not succeed leaves it as before and was reported.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "FileCallCounter.h"
#include "Ovr98Fixture.h"
#include "Ovr98StructureSupport.h"
#include "codelists/Ciselnik.h"
#include "db/SaveJournal.h"
#include "db/TableFile.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"
#include "store/SaveAllOrNothing.h"

using namespace store::test;
namespace fs = std::filesystem;

namespace {

template <class E, class S>
std::vector<E*> Children(S* set) {
  std::vector<E*> out;
  for (int i = 0; i < set->GetPocetPrvku(); ++i) out.push_back(static_cast<E*>(set->At(i)));
  return out;
}

// The tables a save of a division writes, row by row: a table that does not
// open fails the test.
const char* const kDivisionTables[] = {"LHC.DB",    "ODDELENI.DB", "DILEC.DB",   "POROST.DB",  "PS.DB",
                                       "ETAZ.DB",   "DREVINA.DB",  "POSKOZ.DB",  "NAVRH.DB",   "PS_POZN.DB",
                                       "BEZLESI.DB", "JINE_POZ.DB", "OST_POZ.DB", "PREKRYV.DB", "POR_POZN.DB",
                                       "ID.DB"};
using UnitRows = std::map<std::string, TableRows>;

UnitRows ReadUnit(const std::string& dir) {
  UnitRows out;
  for (const char* name : kDivisionTables) {
    try {
      out[name] = ReadTableRows(dir + "/" + name);
    } catch (const std::exception& ex) {
      ADD_FAILURE() << name << ": " << ex.what();
    }
  }
  return out;
}

// Puts the files back as they were, each in place (the module the test holds
// open keeps its files), and removes any other.
void PutFolderBack(const std::string& dir, const std::map<std::string, std::string>& bytes) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && !bytes.count(e.path().filename().string())) fs::remove(e.path());
  for (const auto& [name, b] : bytes)
    std::ofstream(fs::path(dir) / name, std::ios::binary | std::ios::trunc).write(b.data(), std::streamsize(b.size()));
}

// How a save ended in the process that ran it.
enum Outcome { kSaved = 0, kFailedAndReported = 1, kFailedSilently = 2, kWroteAtClose = 3 };


const char* ModeName(db::WriteFailure how) {
  return how == db::WriteFailure::Once ? "once" : how == db::WriteFailure::AllLater ? "all later" : "process ended";
}

enum class Save { EditDivision, DeleteDivision };

// A generated unit stored, and the module open on it with the last division
// read and, for an edit, changed: one stand deleted and values changed in
// POROST, PS, ETAZ and DREVINA. Each save runs in a child process of its
// own, from this same state.
struct SaveCase {
  Ovr98Fixture fx;
  std::unique_ptr<TOvr98> module;
  std::unique_ptr<TOddeleni> division;
  rtl::TScriptedResponder reports;
  int shown = 0;
  Save what;
  int lastDivision = 0;

  // A clean save in a child process: how far `counter` went during it
  // (the test fails when the save does not succeed).
  int64_t CountedDuringACleanSave(int64_t (*counter)()) {
    const std::string countFile = fx.Home + "count.txt";
    EXPECT_EQ(rtl::test::InChildProcess([&] {
                int64_t start = 0;
                Outcome o = Run([&] { start = counter(); });
                std::ofstream(countFile) << counter() - start;
                return int(o);
              }),
              kSaved);
    int64_t n = -1;
    std::ifstream(countFile) >> n;
    return n;
  }

  // `older`: the unit's ETAZ lacks PROC_HS, as in units stored before it.
  explicit SaveCase(Save w, bool older = false) : what(w) {
    CreateDataTables98(fx.DataDir);
    RegisterCodeListClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
    TGeneratedUnit unit = GenerateUnit(5, 50);
    EXPECT_GE(unit.Divisions.size(), 2u);
    EXPECT_EQ(rtl::test::InChildProcess([&] {
                TOvr98 m;
                m.FormCreate();
                bool ok = true;
                for (auto& d : unit.Divisions) ok = UlozZmenyOddeleni_DB98(d.get(), m, false) && ok;
                return ok ? 0 : 1;
              }),
              0);
    if (older) {
      const std::string etaz = fx.DataDir + "/ETAZ.DB";
      std::vector<db::FieldDef> fields;
      std::vector<std::string> sources;
      const std::vector<db::FieldDef> had = db::TableFile::Open(etaz, db::OpenMode::ReadOnly)->Fields();
      for (const db::FieldDef& f : had)
        if (f.name != "PROC_HS") {
          fields.push_back(f);
          sources.push_back(f.name);
        }
      db::TableFile::Restructure(etaz, fields, sources);
    }
    reports.OnUnexpected = [&](const std::string&) { ++shown; };
    rtl::SetUserInteraction(&reports);
    // The reporter of unfinished saves, as every program installs it at its start.
    db::SetUnfinishedSaveReporter(ReportUnfinishedSave);
    module = std::make_unique<TOvr98>();
    module->FormCreate();
    module->TB_ODD.Last();
    TOddeleni* read = nullptr;
    NactiOddeleni_DB98(read, *module, false);
    division.reset(read);
    lastDivision = division->ODD;
    if (what == Save::DeleteDivision) return;
    TDilec* compartment = division->GetDilecMN()->At(0);
    compartment->DeletePorost(compartment->GetPorostMN()->At(0));
    for (TDilec* c : Children<TDilec>(division->GetDilecMN()))
      for (TPorost* p : Children<TPorost>(c->GetPorostMN())) {
        p->SetPropValue("LES_OBL", "42");
        p->BylEditovan = true;
        TPorostniSkupina* g = p->GetPorostniSkupinaMN()->At(0);
        g->SetPropValue("PRIB_VZD", "4");
        g->BylEditovan = true;
        TEtaz* storey = g->GetEtazMN()->At(0);
        storey->SetPropValue("VEK", std::to_string(storey->VEK + 5));
        storey->BylEditovan = true;
        if (storey->GetDrevinaMN()->GetPocetPrvku() > 0) {
          TDrevina* species = storey->GetDrevinaMN()->At(0);
          species->SetPropValue("VYSKA", "31");
          species->BylEditovan = true;
        }
      }
  }
  ~SaveCase() {
    division.reset();
    module.reset();
    db::SetUnfinishedSaveReporter(nullptr);
    rtl::SetUserInteraction(&rtl::test::Responder());
    ResetModelSwitches();
  }

  // The save, in the child process; `prepare` runs just before it. Closing
  // the tables afterwards must write nothing: every write belongs to the save.
  Outcome Run(const std::function<void()>& prepare) {
    TOvr98& m = *module;
    const std::string unit = "oddělení " + std::to_string(division->ODD);
    bool ok = false;
    // As every division save: columns older tables lack first, outside the save.
    m.UpgradeBeforeSave();
    prepare();
    TRemovedRows removed;
    try {
      ok = what == Save::EditDivision
               ? m.SaveAllOrNothing(unit, [&] {
                   return m.DeleteRemovedRows(*division, removed) && UlozZmenyOddeleni_DB98(division.get(), m, false);
                 })
               : m.SaveAllOrNothing(unit, [&] { return m.LocateAndDeleteDivision(*division); });
    } catch (const std::exception&) {
      ++shown;  // the caller reports what the writer raised
    }
    db::FailTableWritesAfter(-1);
    const int64_t written = db::WritesMade();
    m.PostAndCloseDataTables();
    if (db::WritesMade() != written) return kWroteAtClose;
    return ok ? kSaved : shown > 0 ? kFailedAndReported : kFailedSilently;
  }
};

// Drives `what` through every write of the save in every failure mode.
void EveryWriteOfTheSave(Save what, bool older = false) {
  SaveCase c(what, older);
  const std::string dir = c.fx.DataDir;
  // An older unit gets its columns before any save; "before" is the unit so.
  if (older) c.module->UpgradeBeforeSave();
  const auto pristine = FolderBytes(dir);
  const UnitRows before = ReadUnit(dir);
  // A clean save: the state after, and the number of writes it makes.
  const int64_t writes = c.CountedDuringACleanSave(db::WritesMade);
  const UnitRows after = ReadUnit(dir);
  ASSERT_NE(before, after);
  EXPECT_FALSE(fs::exists(fs::path(dir) / db::kSaveJournalName));
  ASSERT_GT(writes, 3);

  for (db::WriteFailure how : {db::WriteFailure::Once, db::WriteFailure::AllLater, db::WriteFailure::EndProcess}) {
    for (int64_t n = 0; n <= writes; ++n) {
      PutFolderBack(dir, pristine);
      int status = rtl::test::InChildProcess([&] { return int(c.Run([&] { db::FailTableWritesAfter(n, how); })); });
      SCOPED_TRACE(std::string(ModeName(how)) + ", write " + std::to_string(n) + " of " + std::to_string(writes));
      // The next program to open the directory puts an unfinished save back.
      db::TRecovery r = db::RecoverUnfinishedSave(dir);
      EXPECT_TRUE(r.result == db::TRecoveryResult::Nothing ||
                  (r.result == db::TRecoveryResult::RolledBack && how == db::WriteFailure::EndProcess));
      EXPECT_FALSE(fs::exists(fs::path(dir) / db::kSaveJournalName));
      const UnitRows now = ReadUnit(dir);
      if (n == writes) {
        // No write failed: the save is whole.
        EXPECT_EQ(status, kSaved);
        EXPECT_EQ(now, after);
      } else if (how == db::WriteFailure::EndProcess) {
        EXPECT_EQ(status, db::kEndedAtWriteStatus);
        EXPECT_EQ(now, before);
      } else {
        EXPECT_EQ(status, kFailedAndReported);
        EXPECT_EQ(now, before);
      }
    }
  }

  // A program that opens the directory after a save ended half way puts the
  // unit back and says so, once.
  PutFolderBack(dir, pristine);
  ASSERT_EQ(rtl::test::InChildProcess([&] { return int(c.Run([&] { db::FailTableWritesAfter(writes / 2, db::WriteFailure::EndProcess); })); }),
            db::kEndedAtWriteStatus);
  ASSERT_TRUE(fs::exists(fs::path(dir) / db::kSaveJournalName));
  c.division.reset();
  c.module.reset();
  c.reports.Clear();
  {
    TOvr98 opened;
    opened.FormCreate();
  }
  ASSERT_EQ(c.reports.Shown.size(), 1u);
  EXPECT_EQ(c.reports.Shown[0], "Poslední uložení oddělení " + std::to_string(c.lastDivision) +
                                    " nebylo dokončeno; data byla vrácena do stavu před uložením.");
  EXPECT_FALSE(fs::exists(fs::path(dir) / db::kSaveJournalName));
  EXPECT_EQ(ReadUnit(dir), before);
}

}  // namespace

TEST(Ovr98Saves, ADivisionSaveCutAtAnyWriteLeavesTheUnitAsBeforeOrAsAfter) { EveryWriteOfTheSave(Save::EditDivision); }

TEST(Ovr98Saves, ADivisionDeletionCutAtAnyWriteLeavesTheUnitAsBeforeOrAsAfter) {
  EveryWriteOfTheSave(Save::DeleteDivision);
}

// The first write of POROST.DB fails, alone or with every later write: the
// save fails and says so, and the unit stays as before.
TEST(Ovr98Saves, TheFirstWriteOfPorostFailingFailsTheSaveAndKeepsTheUnit) {
  for (db::WriteFailure how : {db::WriteFailure::Once, db::WriteFailure::AllLater}) {
    SCOPED_TRACE(ModeName(how));
    SaveCase c(Save::EditDivision);
    const UnitRows before = ReadUnit(c.fx.DataDir);
    EXPECT_EQ(rtl::test::InChildProcess([&] { return int(c.Run([&] { db::FailFirstWriteOf("POROST.DB", how); })); }),
              kFailedAndReported);
    EXPECT_EQ(db::RecoverUnfinishedSave(c.fx.DataDir).result, db::TRecoveryResult::Nothing);
    EXPECT_EQ(ReadUnit(c.fx.DataDir), before);
  }
}

// A unit whose ETAZ lacks PROC_HS gets it before the save starts (a save
// writes nothing outside its own folder, and the upgrade works on a copy
// elsewhere); the save succeeds, and cut at any write it leaves the unit as
// before or as after.
TEST(Ovr98Saves, AnOlderUnitWithoutProcHsGetsItBeforeTheSaveAndIsSaved) {
  SaveCase c(Save::EditDivision, true);
  const std::string dir = c.fx.DataDir;
  ASSERT_LT(db::TableFile::Open(dir + "/ETAZ.DB", db::OpenMode::ReadOnly)->FindField("PROC_HS"), 0);
  const UnitRows before = ReadUnit(dir);
  EXPECT_EQ(rtl::test::InChildProcess([&] { return int(c.Run([] {})); }), kSaved);
  EXPECT_FALSE(fs::exists(fs::path(dir) / db::kSaveJournalName));
  EXPECT_GE(db::TableFile::Open(dir + "/ETAZ.DB", db::OpenMode::ReadOnly)->FindField("PROC_HS"), 0);
  EXPECT_NE(ReadUnit(dir), before);
}

TEST(Ovr98Saves, AnOlderUnitsSaveCutAtAnyWriteLeavesItAsBeforeOrAsAfter) { EveryWriteOfTheSave(Save::EditDivision, true); }

// A save ended half way, then the data directory copied with its times kept
// (or renamed): opening the copy puts back the copy's own tables, and the
// original stays as the ended save left it, journal and all, until it is
// opened in turn.
TEST(Ovr98Saves, ADirectoryCopiedOrRenamedAfterASaveEndedHalfWayPutsBackOnlyItsOwnTables) {
  SaveCase c(Save::EditDivision);
  const std::string dir = c.fx.DataDir;
  const auto pristine = FolderBytes(dir);
  const UnitRows before = ReadUnit(dir);
  const int64_t writes = c.CountedDuringACleanSave(db::WritesMade);
  ASSERT_GT(writes, 4);
  rtl::test::TempDir elsewhere;
  // Put back, or nothing to put back when the save had not touched a table yet.
  auto putBack = [](const std::string& folder) {
    const db::TRecoveryResult r = db::RecoverUnfinishedSave(folder).result;
    EXPECT_TRUE(r == db::TRecoveryResult::RolledBack || r == db::TRecoveryResult::Nothing) << int(r);
  };
  for (int64_t n : {int64_t(1), writes / 4, writes / 2, writes * 3 / 4, writes - 1}) {
    for (bool copied : {true, false}) {
      SCOPED_TRACE((copied ? "copied, write " : "renamed, write ") + std::to_string(n) + " of " + std::to_string(writes));
      PutFolderBack(dir, pristine);
      ASSERT_EQ(rtl::test::InChildProcess([&] { return int(c.Run([&] { db::FailTableWritesAfter(n, db::WriteFailure::EndProcess); })); }),
                db::kEndedAtWriteStatus);
      ASSERT_TRUE(fs::exists(fs::path(dir) / db::kSaveJournalName));
      const std::string other = elsewhere.File((copied ? "kopie" : "jinde") + std::to_string(n));
      if (!copied) {
        fs::rename(dir, other);
        putBack(other);
        EXPECT_EQ(ReadUnit(other), before);
        fs::rename(other, dir);
        continue;
      }
      ASSERT_EQ(std::system(("cp -a '" + dir + "' '" + other + "'").c_str()), 0);
      const auto left = FolderBytes(dir);
      putBack(other);
      EXPECT_EQ(ReadUnit(other), before);
      EXPECT_FALSE(fs::exists(fs::path(other) / db::kSaveJournalName));
      EXPECT_EQ(FolderBytes(dir), left);
      putBack(dir);
      EXPECT_EQ(ReadUnit(dir), before);
    }
  }
}

// Opening a unit whose journal cannot be its own (here a FIFO under the
// journal's name, a link under a started journal's name) touches nothing,
// tells the user once that saves there are refused while the file lies
// there, and a save then fails without writing.
TEST(Ovr98Saves, AJournalThatCannotBeTheUnitsOwnIsToldOnceAndRefusesSaves) {
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "link");
    SaveCase c(Save::EditDivision);
    const std::string dir = c.fx.DataDir;
    const std::string canary = c.fx.Home + "canary.txt";
    std::ofstream(canary) << "canary";
    const std::string refused = dir + (fifo ? "/SXJOURNAL.JNL" : "/SXJOURNAL.JNL.~1");
    if (fifo) ASSERT_EQ(::mkfifo(refused.c_str(), 0666), 0);
    else fs::create_symlink(canary, refused);
    const auto before = FolderBytes(dir);
    EXPECT_EQ(rtl::test::InChildProcess([&] { return int(c.Run([] {})); }), kFailedAndReported);
    c.division.reset();
    c.module.reset();
    c.reports.Clear();
    for (int i = 0; i < 2; ++i) {
      TOvr98 opened;
      opened.FormCreate();
    }
    ASSERT_EQ(c.reports.Shown.size(), 1u);
    EXPECT_EQ(c.reports.Shown[0], "V adresáři dat leží soubor " + rtl::Utf8ToCp1250(refused) +
                                      ", podle kterého nelze data vrátit do stavu před uložením; data zůstala, jak jsou. "
                                      "Dokud tam soubor je, uložení do tohoto adresáře se odmítají. Soubor ponechte pro kontrolu dat.");
    EXPECT_EQ(FolderBytes(dir), before);
    std::ifstream f(canary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()), "canary");
  }
}

// One division save reaches the disk once per file it changed and at most
// five times besides: the journal's start record, its name in the folder,
// the before-images of the save's one flush, the folder at the commit (where
// the save made, renamed or removed a file), and the folder once the
// journal is gone.
TEST(Ovr98Saves, ADivisionSaveSyncsEachFileItChangedOnceAndFiveTimesBesides) {
  SaveCase c(Save::EditDivision);
  const std::string dir = c.fx.DataDir;
  const auto before = FolderBytes(dir);
  const int64_t syncs = c.CountedDuringACleanSave(db::SyncsMade);
  const auto after = FolderBytes(dir);
  int64_t changed = FilesChanged(before, after);
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) ++changed;
  ASSERT_GT(changed, 3);
  RecordProperty("syncs", int(syncs));
  RecordProperty("files_changed", int(changed));
  EXPECT_LE(syncs, changed + 5) << changed << " files changed";
}

// One division save keeps its books once per file: each file it changed is
// opened, looked at and synced once, the journal is touched at most once per
// file, and the folder is synced where the journal's name needs it (made,
// then removed) and once more only where the save made, renamed or removed
// a file.
// A unit stored as one save (a routine's TUnitSave) writes its tables at the
// commit, each once: no table file changes while its divisions are saved,
// and the files end with the bytes the same divisions give saved one save
// each.
TEST(Ovr98Saves, AUnitSaveWritesItsTablesAtTheCommitWithTheBytesOfDivisionSaves) {
  Ovr98Fixture fx;
  RegisterCodeListClasses();
  RegisterPlanClasses();
  ResetModelSwitches();
  TGeneratedUnit unit = GenerateUnit(7, 60);
  ASSERT_GE(unit.Divisions.size(), 2u);
  CreateDataTables98(fx.DataDir);
  const auto empty = FolderBytes(fx.DataDir);
  auto tablesOnly = [](std::map<std::string, std::string> bytes) {
    bytes.erase(db::kSaveJournalName);
    return bytes;
  };
  // Each division a save of its own.
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              TOvr98 m;
              m.FormCreate();
              m.UpgradeBeforeSave();
              bool ok = true;
              for (auto& d : unit.Divisions) ok = UlozOddeleni_DB98(d.get(), m, false) && ok;
              m.PostAndCloseDataTables();
              return ok ? 0 : 1;
            }),
            0);
  const auto byDivision = FolderBytes(fx.DataDir);
  ASSERT_NE(byDivision, empty);
  PutFolderBack(fx.DataDir, empty);
  // The whole unit one save.
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              TOvr98 m;
              m.FormCreate();
              m.UpgradeBeforeSave();
              const auto before = tablesOnly(FolderBytes(fx.DataDir));
              TUnitSave save(m.DataDirectory(), m.DataTables());
              for (auto& d : unit.Divisions)
                if (!UlozOddeleni_DB98(d.get(), m, false)) return 1;
              if (tablesOnly(FolderBytes(fx.DataDir)) != before) return 2;
              if (!save.Commit()) return 3;
              m.PostAndCloseDataTables();
              return 0;
            }),
            0);
  EXPECT_TRUE(FolderBytes(fx.DataDir) == byDivision);
}

namespace {

// Every table of a folder as its reader reads it, by its file's name: each
// row in the table's order, each of its values as text ("<null>" for none).
using FolderRows = std::map<std::string, std::vector<std::vector<std::string>>>;
FolderRows RowsAndValues(const std::string& dir) {
  FolderRows out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || e.path().extension() != ".DB") continue;
    auto file = db::TableFile::Open(e.path().string(), db::OpenMode::ReadOnly);
    auto& rows = out[name];
    db::Record row;
    for (int64_t i = 0; i < file->RecordCount(); ++i) {
      file->ReadInto(i, row);
      auto& values = rows.emplace_back();
      for (const db::Value& v : row) values.push_back(v.IsNull() ? "<null>" : v.AsText());
    }
  }
  return out;
}

// Where two folders' rows first differ: the table, the row and the value,
// with both ("" where they hold the same tables, rows and values).
std::string FirstRowDifference(const FolderRows& got, const FolderRows& want) {
  for (const auto& [name, rows] : want) {
    auto it = got.find(name);
    if (it == got.end()) return name + " missing";
    if (it->second.size() != rows.size())
      return name + ": " + std::to_string(it->second.size()) + " rows, not " + std::to_string(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t v = 0; v < rows[r].size(); ++v)
        if (v >= it->second[r].size() || it->second[r][v] != rows[r][v])
          return name + ", row " + std::to_string(r) + ", value " + std::to_string(v) + ": \"" +
                 (v < it->second[r].size() ? it->second[r][v] : "") + "\", not \"" + rows[r][v] + "\"";
  }
  return got.size() == want.size() ? "" : "other tables";
}

// Each table of the folder opened as a program that writes it opens it,
// and flushed: its header, blocks and indexes are what its rows give (the
// engine writes anew whatever it finds otherwise), so nothing is written.
void ExpectTablesAsTheirRowsGive(const std::string& dir) {
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().extension() != ".DB") continue;
    auto file = db::TableFile::Open(e.path().string(), db::OpenMode::Exclusive);
    const int64_t writes = db::WritesMade();
    file->Flush();
    EXPECT_EQ(db::WritesMade(), writes) << e.path().filename();
  }
}

}  // namespace

// A routine's tables hold the rows and values of the same divisions saved
// one save each, every table of the unit compared row by row and value by
// value through the readers, and are as their rows give them; its journal
// alone, written again over the tables as they were before it (its writes
// lost), gives the routine's bytes again.
TEST(Ovr98Saves, ARoutineWritesTheRowsOfDivisionSavesAndItsJournalAloneWritesItsBytesAgain) {
  Ovr98Fixture fx;
  RegisterCodeListClasses();
  RegisterPlanClasses();
  ResetModelSwitches();
  TGeneratedUnit unit = GenerateUnit(11, 120);
  ASSERT_GE(unit.Divisions.size(), 3u);
  CreateDataTables98(fx.DataDir);
  const std::string dir = fx.DataDir;
  // The columns a save adds, added once for every way of saving below.
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              TOvr98 m;
              m.FormCreate();
              m.UpgradeBeforeSave();
              m.PostAndCloseDataTables();
              return 0;
            }),
            0);
  const auto empty = FolderBytes(dir);
  auto saveAll = [&](TOvr98& m) {
    bool ok = true;
    for (auto& d : unit.Divisions) ok = UlozOddeleni_DB98(d.get(), m, false) && ok;
    return ok;
  };
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              TOvr98 m;
              m.FormCreate();
              const bool ok = saveAll(m);
              m.PostAndCloseDataTables();
              return ok ? 0 : 1;
            }),
            0);
  ASSERT_NE(FolderBytes(dir), empty);
  const FolderRows byDivision = RowsAndValues(dir);
  PutFolderBack(dir, empty);
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              TOvr98 m;
              m.FormCreate();
              TRoutineSave routine(m.DataDirectory(), "kopie všech dat");
              const bool ok = saveAll(m);
              routine.End();
              m.PostAndCloseDataTables();
              return ok ? 0 : 1;
            }),
            0);
  const FolderRows byRoutine = RowsAndValues(dir);
  EXPECT_GT(byRoutine.size(), 10u);
  EXPECT_GT(byRoutine.count("DREVINA.DB") ? byRoutine.at("DREVINA.DB").size() : 0, 100u);
  EXPECT_EQ(FirstRowDifference(byRoutine, byDivision), "");
  const auto routineBytes = FolderBytes(dir);
  ExpectTablesAsTheirRowsGive(dir);
  // The routine ended before its checkpoint, every division committed.
  PutFolderBack(dir, empty);
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              TOvr98 m;
              m.FormCreate();
              TRoutineSave routine(m.DataDirectory(), "kopie všech dat");
              if (!saveAll(m)) return 1;
              std::fflush(nullptr);
              ::_exit(0);
            }),
            0);
  const std::string journal = (fs::path(dir) / db::kSaveJournalName).string();
  ASSERT_TRUE(fs::exists(journal));
  // The tables as before the routine, dated before its journal.
  auto tables = empty;
  PutFolderBack(dir, [&] {
    auto all = tables;
    all[db::kSaveJournalName] = FolderBytes(dir).at(db::kSaveJournalName);
    return all;
  }());
  const auto journalTime = fs::last_write_time(journal);
  for (const auto& [name, bytes] : tables) fs::last_write_time(fs::path(dir) / name, journalTime - std::chrono::seconds(10));
  const db::TRecovery r = db::RecoverUnfinishedSave(dir);
  EXPECT_EQ(r.result, db::TRecoveryResult::Replayed);
  EXPECT_EQ(r.replayed.size(), unit.Divisions.size());
  EXPECT_TRUE(FolderBytes(dir) == routineBytes);
}

TEST(Ovr98Saves, ADivisionSaveOpensLooksAtAndTouchesEachFileOnce) {
  SaveCase c(Save::EditDivision);
  const std::string dir = c.fx.DataDir;
  const auto before = FolderBytes(dir);
  const int64_t opens = c.CountedDuringACleanSave([] { return FileCallsMade().Opens; });
  PutFolderBack(dir, before);
  const int64_t stats = c.CountedDuringACleanSave([] { return FileCallsMade().Stats; });
  PutFolderBack(dir, before);
  const int64_t touches = c.CountedDuringACleanSave([] { return FileCallsMade().Touches; });
  PutFolderBack(dir, before);
  const int64_t syncs = c.CountedDuringACleanSave([] { return FileCallsMade().Syncs; });
  const int64_t changed = FilesChanged(before, FolderBytes(dir));
  ASSERT_GT(changed, 3);
  RecordProperty("files_changed", int(changed));
  RecordProperty("opens", int(opens));
  RecordProperty("stats", int(stats));
  RecordProperty("touches", int(touches));
  RecordProperty("syncs", int(syncs));
  // The journal touched before the first write of each file at most.
  EXPECT_LE(touches, changed);
  // Each file once, with the journal's start record, its name in the
  // folder, the before-images of the save's one flush and the folder once
  // the journal is gone (the save makes, renames and removes no file).
  EXPECT_LE(syncs, changed + 4);
  // Each file opened once for the save; besides, the folder and the journal
  // (while it is started and when it is checked for), and the tables' own
  // reading of their companions.
  EXPECT_LE(opens, changed + 12);
  // One look at each file, through the descriptor the save opens for it,
  // and at the folder once when the save starts; besides, a table looks at
  // an index file it opens anew to write it in place.
  EXPECT_LE(stats, 4 * changed);
}

namespace {

// A routine that stores the first divisions of a generated unit into empty
// tables division by division, each a save of its own (as Ordimar's copy of
// all data saves them), and stops at the first that fails. The module is
// open once; each run is a child process of its own from this state.
struct RoutineCase {
  Ovr98Fixture fx;
  std::unique_ptr<TOvr98> module;
  TGeneratedUnit unit;
  rtl::TScriptedResponder reports;
  int shown = 0;
  static constexpr size_t kDivisions = 2;

  RoutineCase() {
    CreateDataTables98(fx.DataDir);
    RegisterCodeListClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
    unit = GenerateUnit(5, 50);
    EXPECT_GE(unit.Divisions.size(), kDivisions);
    // Small divisions (the first stand of the first compartment of each):
    // a division writes each of its tables in a block or two.
    for (auto& d : unit.Divisions) {
      while (d->GetDilecMN()->GetPocetPrvku() > 1) d->DeleteDilec(d->GetDilecMN()->At(d->GetDilecMN()->GetPocetPrvku() - 1));
      TDilec* c = d->GetDilecMN()->At(0);
      while (c->GetPorostMN()->GetPocetPrvku() > 1) c->DeletePorost(c->GetPorostMN()->At(c->GetPorostMN()->GetPocetPrvku() - 1));
    }
    reports.OnUnexpected = [&](const std::string&) { ++shown; };
    rtl::SetUserInteraction(&reports);
    db::SetUnfinishedSaveReporter(ReportUnfinishedSave);
    module = std::make_unique<TOvr98>();
    module->FormCreate();
    module->UpgradeBeforeSave();
  }
  ~RoutineCase() {
    module.reset();
    db::SetUnfinishedSaveReporter(nullptr);
    rtl::SetUserInteraction(&rtl::test::Responder());
    ResetModelSwitches();
  }

  // The first `divisions` divisions; `prepare` runs just before, `noted`
  // after the routine's start and each division with the writes made so
  // far. Closing the tables afterwards must write nothing.
  Outcome Run(size_t divisions, const std::function<void()>& prepare,
              const std::function<void()>& noted = [] {}) {
    TOvr98& m = *module;
    prepare();
    bool ok = false;
    {
      TRoutineSave routine(m.DataDirectory(), "kopie všech dat");
      noted();
      ok = routine.Started();
      for (size_t d = 0; ok && d < divisions; ++d) {
        ok = UlozOddeleni_DB98(unit.Divisions[d].get(), m, false);
        noted();
      }
      ok = routine.End() && ok;
    }
    db::FailTableWritesAfter(-1);
    const int64_t written = db::WritesMade();
    m.PostAndCloseDataTables();
    if (db::WritesMade() != written) return kWroteAtClose;
    return ok ? kSaved : shown > 0 ? kFailedAndReported : kFailedSilently;
  }
};

}  // namespace

// A routine of division saves cut at any write: every write of it (the
// journal's, and the tables', all of which its checkpoint makes) fails once,
// fails with every later write (a full disk) or ends the process.
// Afterwards, once the next opening has written or put back what the
// journal holds, each division holds the bytes it had before it or after
// it, the divisions before it stay, and a cut before a division's commit
// leaves it as before, one after it as after. A division that fails in the process is put back and
// told, and the routine stops there; a checkpoint that fails is told and its
// divisions are written at the next opening. Then the routine is cut at its
// checkpoint with the tables as before it (none of its writes of them on the
// disk): the next opening writes every division from the journal, and tells
// it; stopped half way by a full disk, it tells that and the journal stays.
// (A replay cut at each of its writes: the journal's own tests.)
TEST(Ovr98Saves, ARoutineCutAtAnyWriteKeepsEachDivisionWholeOrAbsentAndItsReplayToo) {
  RoutineCase c;
  const std::string dir = c.fx.DataDir;
  const std::string journal = dir + "/" + db::kSaveJournalName;
  const auto pristine = FolderBytes(dir);
  // The next opening, in a process of its own (the module this one holds
  // stays as it is): what it did.
  auto recover = [&] { return db::TRecoveryResult(rtl::test::InChildProcess([&] { return int(db::RecoverUnfinishedSave(dir).result); })); };
  // The files after k divisions, and the writes made when the routine had
  // started and each division was saved.
  std::vector<std::map<std::string, std::string>> after;
  for (size_t k = 0; k <= RoutineCase::kDivisions; ++k) {
    PutFolderBack(dir, pristine);
    EXPECT_EQ(rtl::test::InChildProcess([&] { return int(c.Run(k, [] {})); }), kSaved);
    after.push_back(FolderBytes(dir));
  }
  ASSERT_NE(after[0], after[1]);
  ASSERT_NE(after[1], after[2]);
  const std::string countFile = c.fx.Home + "writes.txt";
  PutFolderBack(dir, pristine);
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              std::ofstream out(countFile);
              const int64_t start = db::WritesMade();
              const Outcome o = c.Run(RoutineCase::kDivisions, [] {}, [&] { out << db::WritesMade() - start << "\n"; });
              out << db::WritesMade() - start << "\n";
              return int(o);
            }),
            kSaved);
  std::vector<int64_t> marks;  // started, division 1 saved, ..., the routine ended
  {
    std::ifstream in(countFile);
    for (int64_t m = 0; in >> m;) marks.push_back(m);
  }
  ASSERT_EQ(marks.size(), RoutineCase::kDivisions + 2);
  const int64_t writes = marks.back();
  RecordProperty("writes", int(writes));
  // The division a write belongs to (0: the routine's start; kDivisions + 1:
  // its checkpoint).
  auto divisionOf = [&](int64_t n) {
    size_t d = 0;
    while (d + 1 < marks.size() && n >= marks[d]) ++d;
    return d;
  };

  const size_t divisions = RoutineCase::kDivisions;
  for (db::WriteFailure how : {db::WriteFailure::Once, db::WriteFailure::AllLater, db::WriteFailure::EndProcess}) {
    std::set<size_t> whole;  // the divisions a cut inside them left as after them
    for (int64_t n = 0; n <= writes; ++n) {
      PutFolderBack(dir, pristine);
      // A routine that ends with its process is taken up by the next
      // program; one that goes on is taken up by the next opening in its
      // own process, its tables closed (the status then carries both).
      int status = rtl::test::InChildProcess([&] {
        const Outcome o = c.Run(RoutineCase::kDivisions, [&] { db::FailTableWritesAfter(n, how); });
        return 100 + 8 * int(o) + int(db::RecoverUnfinishedSave(dir).result);
      });
      const size_t d = divisionOf(n);
      SCOPED_TRACE(std::string(ModeName(how)) + ", write " + std::to_string(n) + " of " + std::to_string(writes) +
                   ", division " + std::to_string(d));
      db::TRecoveryResult r = db::TRecoveryResult::Failed;
      if (status >= 100) {
        r = db::TRecoveryResult((status - 100) % 8);
        status = (status - 100) / 8;
      } else if (status == db::kEndedAtWriteStatus) {
        r = recover();
      }
      EXPECT_TRUE(r == db::TRecoveryResult::Nothing || r == db::TRecoveryResult::RolledBack ||
                  r == db::TRecoveryResult::Replayed)
          << int(r);
      const auto now = FolderBytes(dir);
      EXPECT_FALSE(now.count(db::kSaveJournalName));
      if (n == writes) {
        EXPECT_EQ(status, kSaved);
        EXPECT_TRUE(now == after.back());
      } else if (how == db::WriteFailure::EndProcess) {
        EXPECT_EQ(status, db::kEndedAtWriteStatus);
        if (d == 0) {
          EXPECT_TRUE(now == after[0]);
        } else if (d > divisions) {
          EXPECT_TRUE(now == after.back());
        } else if (now == after[d]) {
          whole.insert(d);
        } else {
          // As before the division, and only before its commit.
          EXPECT_TRUE(now == after[d - 1]);
          EXPECT_FALSE(whole.count(d)) << "an earlier cut left the division whole";
        }
      } else {
        // The division failing is put back and told, and the routine stops;
        // a checkpoint failing is told, and its divisions written at the next
        // opening.
        EXPECT_EQ(status, kFailedAndReported);
        EXPECT_TRUE(now == after[d == 0 ? 0 : d - 1]);
      }
    }
    // A division's own writes end with the append that carries its commit
    // record: no cut among them leaves it whole.
    EXPECT_TRUE(whole.empty());
  }
  // The tables are written at the checkpoint, each changed file at least once.
  EXPECT_GT(writes - marks[divisions], 3);

  // The routine cut at its checkpoint: every division committed, none of
  // the tables' writes on the disk.
  PutFolderBack(dir, pristine);
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              return int(c.Run(RoutineCase::kDivisions, [&] { db::FailTableWritesAfter(writes - 1, db::WriteFailure::EndProcess); }));
            }),
            db::kEndedAtWriteStatus);
  const auto left = FolderBytes(dir);
  ASSERT_TRUE(left.count(db::kSaveJournalName));
  // The module goes: the openings below are the process's own.
  c.module.reset();
  auto putBack = [&] {
    PutFolderBack(dir, pristine);
    std::ofstream(journal, std::ios::binary) << left.at(db::kSaveJournalName);
    // The tables dated as the journal, as a power cut leaves them.
    struct stat st {};
    ASSERT_EQ(::stat(journal.c_str(), &st), 0);
    const struct timespec times[2] = {st.st_mtim, st.st_mtim};
    for (const auto& [name, bytes] : pristine) ::utimensat(AT_FDCWD, (dir + "/" + name).c_str(), times, 0);
  };
  putBack();
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              const int64_t start = db::WritesMade();
              const db::TRecovery r = db::RecoverUnfinishedSave(dir);
              std::ofstream(countFile) << db::WritesMade() - start;
              return int(r.result);
            }),
            int(db::TRecoveryResult::Replayed));
  EXPECT_TRUE(FolderBytes(dir) == after.back());
  int64_t replayWrites = 0;
  std::ifstream(countFile) >> replayWrites;
  RecordProperty("replay_writes", int(replayWrites));
  ASSERT_GT(replayWrites, 10);

  // What opening the directory tells of a replay the full disk stopped, and
  // of a routine cut short.
  putBack();
  c.reports.Clear();
  db::FailTableWritesAfter(replayWrites / 2, db::WriteFailure::AllLater);
  EXPECT_EQ(db::CheckUnfinishedSave(dir).result, db::TRecoveryResult::Failed);
  db::FailTableWritesAfter(-1);
  EXPECT_EQ(db::CheckUnfinishedSave(dir).result, db::TRecoveryResult::Replayed);
  ASSERT_EQ(c.reports.Shown.size(), 2u);
  const std::string saves = "oddělení " + std::to_string(c.unit.Divisions[0]->ODD) + " až oddělení " +
                            std::to_string(c.unit.Divisions[1]->ODD);
  EXPECT_EQ(c.reports.Shown[0], "Poslední uložení kopie všech dat nebylo dokončeno a dokončená uložení (" + saves +
                                    ") se nepodařilo zapsat do tabulek. Zapíší se při příštím otevření adresáře dat; "
                                    "soubor " + rtl::Utf8ToCp1250(journal) + " do té doby ponechte.");
  // The replay names each file it wrote, with the size it left it at.
  const std::string replayed = "Poslední uložení kopie všech dat nebylo dokončeno; dokončená uložení (" + saves +
                               ") byla zapsána do tabulek. Zapsány byly soubory: ";
  EXPECT_EQ(c.reports.Shown[1].substr(0, replayed.size()), replayed);
  int named = 0;
  for (const auto& [name, bytes] : after.back()) {
    if (pristine.count(name) && pristine.at(name) == bytes) continue;
    ++named;
    EXPECT_NE(c.reports.Shown[1].find("\"" + name + "\" (" + std::to_string(bytes.size()) + " bajtů)"), std::string::npos)
        << name;
  }
  EXPECT_GT(named, 3);
  EXPECT_TRUE(FolderBytes(dir) == after.back());
}

// A routine's division reaches the disk once, with its journal's commit
// record (that sync may still run when the division's save returns, and
// ends before the next division writes); the tables reach it at the
// routine's end, each file the divisions changed once, with the journal's
// start record, its name in the folder, the folder's entries and the folder
// once the journal is gone.
TEST(Ovr98Saves, ARoutineSyncsEachDivisionOnceAndEachFileItChangedOnceAtItsEnd) {
  RoutineCase c;
  const std::string dir = c.fx.DataDir;
  const auto before = FolderBytes(dir);
  const std::string countFile = c.fx.Home + "syncs.txt";
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              std::ofstream out(countFile);
              int64_t last = FileCallsMade().Syncs;
              auto note = [&] {
                out << FileCallsMade().Syncs - last << "\n";
                last = FileCallsMade().Syncs;
              };
              const Outcome o = c.Run(RoutineCase::kDivisions, [] {}, note);
              note();
              return int(o);
            }),
            kSaved);
  std::vector<int64_t> syncs;  // the start, each division, the end
  {
    std::ifstream in(countFile);
    for (int64_t s = 0; in >> s;) syncs.push_back(s);
  }
  ASSERT_EQ(syncs.size(), RoutineCase::kDivisions + 2);
  const int64_t changed = FilesChanged(before, FolderBytes(dir));
  ASSERT_GT(changed, 3);
  RecordProperty("files_changed", int(changed));
  RecordProperty("syncs_at_the_end", int(syncs.back()));
  EXPECT_LE(syncs.front(), 2);
  int64_t divisions = 0;  // the syncs of the divisions so far
  for (size_t d = 1; d <= RoutineCase::kDivisions; ++d) {
    divisions += syncs[d];
    EXPECT_TRUE(divisions == int64_t(d) || divisions == int64_t(d) - 1) << "division " << d << ": " << divisions;
  }
  // The last division's sync, when it ran on, is counted with the end.
  EXPECT_LE(syncs.back() - (int64_t(RoutineCase::kDivisions) - divisions), changed + 2);
}
