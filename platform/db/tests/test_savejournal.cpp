// The save journal as the next program finds it: a save still under way is
// left alone, one whose writer is gone is put back, and one whose tables
// were written after it stopped is left as it is, with its journal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "../fuzz/FuzzJournal.h"
#include "../src/FileIO.h"
#include "TestTables.h"
#include "db/DeferredFlush.h"
#include "db/Errors.h"
#include "db/SaveJournal.h"
#include "db/Table.h"
#include "db/TableFile.h"
#include "rtl/TestSupport.h"

using namespace db;
using dbtest::F;
namespace fs = std::filesystem;

namespace {

std::string Rows(const std::string& path) {
  auto t = TableFile::Open(path, OpenMode::ReadOnly);
  std::string out;
  for (int64_t i = 0; i < t->RecordCount(); ++i) out += t->Get(i, 1).AsText() + "|";
  return out;
}

// Two tables; a child process starts a save that changes both, then either
// waits for the parent (its save under way) or ends before finishing.
struct Unfinished {
  rtl::test::TempDir dir;
  std::string a = dir.File("A.DB"), b = dir.File("B.DB"), before;
  pid_t child = -1;
  int release[2] = {-1, -1}, ready[2] = {-1, -1};

  Unfinished() {
    for (const std::string& p : {a, b}) {
      auto t = TableFile::Create(p, {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 20)}, dbtest::Keyed(1));
      for (int i = 0; i < 50; ++i) t->Insert({Value::Int(i), Value::Text("radek " + std::to_string(i))});
      t->Flush();
    }
    before = Rows(a) + Rows(b);
  }
  // `wait`: the child holds its save open until Release().
  void Start(bool wait) {
    EXPECT_EQ(::pipe(release), 0);
    EXPECT_EQ(::pipe(ready), 0);
    fflush(nullptr);
    child = fork();
    if (child == 0) {
      ::close(release[1]);  // the parent's closing is the release
      TSaveJournal save(dir.Path(), "zkouška");
      for (const std::string& p : {a, b}) {
        auto t = TableFile::Open(p);
        for (int64_t i = 0; i < t->RecordCount(); i += 3) t->Update(i, {t->Get(i, 0), Value::Text("nove")});
        t->Delete(t->RecordCount() - 1);
        t->Flush();
        t->Abandon();
      }
      char c = 1;
      if (::write(ready[1], &c, 1) != 1) _exit(2);
      if (wait) (void)!::read(release[0], &c, 1);
      _exit(0);  // the save never finishes
    }
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
  }
  void Release() {
    ::close(release[1]);
    release[1] = -1;
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  ~Unfinished() {
    for (int fd : {release[0], release[1], ready[0], ready[1]})
      if (fd >= 0) ::close(fd);
  }
  std::string Journal() const { return dir.File(kSaveJournalName); }
};

// The file dated a minute after the journal, as a program that wrote it
// after the save broke off leaves it.
void DateAfterJournal(const std::string& file, const std::string& journal) {
  struct stat st {};
  ASSERT_EQ(::stat(journal.c_str(), &st), 0);
  struct timespec later[2] = {st.st_mtim, st.st_mtim};
  later[0].tv_sec += 60;
  later[1].tv_sec += 60;
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
}

}  // namespace

TEST(SaveJournal, TheNextOpeningPutsBackOnlyASaveWhoseWriterIsGoneAndWhoseTablesAreAsItLeftThem) {
  enum class After { WriterAlive, WriterGone, TornJournalTail, TableWrittenLater };
  struct Case {
    After after;
    TRecoveryResult result;
    bool asBefore;      // the tables read as before the save
    bool journalStays;
  };
  const Case cases[] = {
      {After::WriterAlive, TRecoveryResult::InUse, false, true},
      {After::WriterGone, TRecoveryResult::RolledBack, true, false},
      {After::TornJournalTail, TRecoveryResult::RolledBack, true, false},
      {After::TableWrittenLater, TRecoveryResult::Changed, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.after));
    Unfinished u;
    u.Start(c.after == After::WriterAlive);
    if (c.after != After::WriterAlive) u.Release();
    const std::string changed = Rows(u.a) + Rows(u.b);
    ASSERT_NE(changed, u.before);
    if (c.after == After::TornJournalTail) std::ofstream(u.Journal(), std::ios::app) << std::string("B\x10\0\0\0nedopsany", 14);
    if (c.after == After::TableWrittenLater) {
      ASSERT_NO_FATAL_FAILURE(DateAfterJournal(u.b, u.Journal()));
    }
    TRecovery r = RecoverUnfinishedSave(u.dir.Path());
    EXPECT_EQ(r.result, c.result);
    if (c.result != TRecoveryResult::InUse) {
      EXPECT_EQ(r.unit, "zkouška");
    }
    EXPECT_EQ(Rows(u.a) + Rows(u.b), c.asBefore ? u.before : changed);
    EXPECT_EQ(fs::exists(u.Journal()), c.journalStays);
    if (c.after == After::WriterAlive) {
      u.Release();
      EXPECT_EQ(RecoverUnfinishedSave(u.dir.Path()).result, TRecoveryResult::RolledBack);
      EXPECT_EQ(Rows(u.a) + Rows(u.b), u.before);
    }
  }
}

TEST(SaveJournal, ACommittedSaveLeavesNoJournalAndAFailedOneIsPutBackAtOnce) {
  for (bool commit : {true, false}) {
    Unfinished u;
    const std::string beforeA = Rows(u.a);
    {
      TSaveJournal save(u.dir.Path(), "zkouška");
      auto t = TableFile::Open(u.a);
      t->Update(0, {t->Get(0, 0), Value::Text("nove")});
      t->Flush();
      EXPECT_TRUE(fs::exists(u.Journal()));
      if (commit) save.Commit();
      t->Abandon();
    }
    EXPECT_FALSE(fs::exists(u.Journal()));
    EXPECT_EQ(Rows(u.a) == beforeA, !commit) << commit;
  }
}

namespace {

// Journals written record by record, as a save writes them or as someone
// may craft them.
using JournalText = fuzz::JournalBytes;

// What a folder holds, entry by entry (a link by where it points, a FIFO
// never opened), below `root`.
std::map<std::string, std::string> Entries(const std::string& root) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path p = it->path();
    const auto st = fs::symlink_status(p);
    std::string what;
    if (fs::is_symlink(st)) what = "link " + fs::read_symlink(p).string();
    else if (fs::is_regular_file(st) && fs::file_size(p) > 65536) {
      what = "large file of " + std::to_string(fs::file_size(p)) + " bytes";
    } else if (fs::is_regular_file(st)) {
      std::ifstream f(p, std::ios::binary);
      what = "file " + std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    } else if (fs::is_directory(st)) what = "folder";
    else what = "other";
    out[p.string()] = what;
  }
  return out;
}

// A data directory received from someone else: two tables, a folder inside,
// a canary beside the directory and one in a sibling folder.
struct Received {
  rtl::test::TempDir root;
  std::string unit = root.File("U1"), canary = root.File("canary.txt"), sibling = root.File("U2");
  Received() {
    fs::create_directory(unit);
    fs::create_directory(sibling);
    fs::create_directory(unit + "/SUB");
    std::ofstream(unit + "/PS.DB") << "porost 0123";
    std::ofstream(unit + "/ETAZ.DB") << "etaz 456789";
    std::ofstream(canary) << "canary";
    std::ofstream(sibling + "/victim.txt") << "victim";
  }
  std::string Journal() const { return unit + "/" + kSaveJournalName; }
  void WriteJournal(const std::string& bytes, const std::string& name = kSaveJournalName) const {
    std::ofstream(unit + "/" + name, std::ios::binary) << bytes;
    // Dated a year ahead, as an archive may keep it: its time protects nothing.
    struct timespec later[2] = {{::time(nullptr) + 365 * 86400, 0}, {::time(nullptr) + 365 * 86400, 0}};
    ::utimensat(AT_FDCWD, (unit + "/" + name).c_str(), later, 0);
  }
};

}  // namespace

// Every journal that names anything but a plain file of its own folder, or
// that no save could have written, is refused: nothing inside or outside the
// directory changes, the journal stays, the user is told once and saves in
// the directory are refused while it lies there. The sound journal of the
// same kind is put back, so each case differs from a good one in one thing.
TEST(SaveJournal, AJournalThatNamesAnythingButAPlainFileOfItsFolderIsRefusedTouchingNothing) {
  struct Case {
    const char* what;
    std::function<void(Received&)> make;
  };
  auto journal = [](std::function<void(JournalText&, Received&)> body) {
    return [body](Received& r) {
      JournalText j;
      body(j, r);
      r.WriteJournal(j.Bytes());
    };
  };
  const Case refused[] = {
      {"an absolute path", journal([](JournalText& j, Received& r) { j.Start().File(r.canary, true, 6).Image(0, 0, "PWNED!"); })},
      {"a path into a subfolder", journal([](JournalText& j, Received&) { j.Start().File("SUB/PS.DB", false, 0); })},
      {"the parent", journal([](JournalText& j, Received&) { j.Start().File("..", true, 0); })},
      {"a backslash", journal([](JournalText& j, Received&) { j.Start().File("..\\canary.txt", false, 0); })},
      {"a NUL byte", journal([](JournalText& j, Received&) { j.Start().File(std::string("PS.DB\0x", 7), false, 0); })},
      {"the journal's own name", journal([](JournalText& j, Received&) { j.Start().File("SXJOURNAL.JNL", false, 0); })},
      {"a name twice", journal([](JournalText& j, Received&) { j.Start().File("PS.DB", true, 11).File("PS.DB", true, 11); })},
      {"a subfolder's name", journal([](JournalText& j, Received&) { j.Start().File("SUB", false, 0); })},
      {"a link named like a table",
       journal([](JournalText& j, Received& r) {
         fs::create_symlink(r.canary, r.unit + "/LINK.DB");
         j.Start().File("LINK.DB", true, 6).Image(0, 0, "PWNED!");
       })},
      {"a link named like a new table",
       journal([](JournalText& j, Received& r) {
         fs::create_symlink(r.canary, r.unit + "/LINK.DB");
         j.Start().File("LINK.DB", false, 0);
       })},
      {"a size beyond the file and its images", journal([](JournalText& j, Received&) { j.Start().File("PS.DB", true, 4096); })},
      {"images past the size", journal([](JournalText& j, Received&) { j.Start().File("PS.DB", true, 11).Image(0, 8, "abcdef"); })},
      {"images under a file that did not exist",
       journal([](JournalText& j, Received&) { j.Start().File("NEW.DB", false, 0).Image(0, 0, "x"); })},
      {"an unknown record", journal([](JournalText& j, Received&) { j.Start().File("PS.DB", true, 11).Record('X', "?"); })},
      {"no start record", journal([](JournalText& j, Received&) { j.File("PS.DB", true, 11); })},
      {"the first format naming another folder",
       journal([](JournalText& j, Received& r) {
         j.Start("SXJOURNAL1").File(r.sibling + "/victim.txt", true, 6).Image(0, 0, "PWNED!");
         j.File(r.sibling + "/victim2.txt", false, 0);
       })},
      {"a journal larger than the bound",
       [](Received& r) {
         JournalText j;
         j.Start().File("PS.DB", true, 11).Image(0, 0, "porost");
         r.WriteJournal(j.Bytes());
         fs::resize_file(r.Journal(), kMaxJournalBytes + 1);
       }},
      {"a FIFO named as the journal", [](Received& r) { ASSERT_EQ(::mkfifo(r.Journal().c_str(), 0666), 0); }},
      {"a link named as the journal",
       [](Received& r) {
         JournalText j;
         j.Start().File("PS.DB", true, 11).Image(0, 0, "PWNED");
         std::ofstream(r.sibling + "/j", std::ios::binary) << j.Bytes();
         fs::create_symlink(r.sibling + "/j", r.Journal());
       }},
      {"a link named as a journal being started",
       [](Received& r) { fs::create_symlink(r.canary, r.unit + "/SXJOURNAL.JNL.~1"); }},
  };
  int told = 0;
  SetUnfinishedSaveReporter([&](const TRecovery& r) {
    EXPECT_EQ(r.result, TRecoveryResult::Refused);
    ++told;
  });
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    Received r;
    c.make(r);
    const auto before = Entries(r.root.Path());
    told = 0;
    EXPECT_EQ(CheckUnfinishedSave(r.unit).result, TRecoveryResult::Refused);
    EXPECT_EQ(CheckUnfinishedSave(r.unit + "/").result, TRecoveryResult::Refused);
    EXPECT_EQ(told, 1);
    EXPECT_THROW(TSaveJournal(r.unit, "oddělení 1"), ELockError);
    EXPECT_EQ(Entries(r.root.Path()), before);
  }
  SetUnfinishedSaveReporter(nullptr);

  // The sound journals of the same kinds are put back.
  struct Sound {
    const char* what;
    std::function<void(JournalText&, Received&)> body;
    const char* ps;  // PS.DB afterwards
    bool etaz;       // ETAZ.DB stays
  };
  const Sound sound[] = {
      {"images of a file", [](JournalText& j, Received&) { j.Start().File("PS.DB", true, 6).Image(0, 0, "PUVODN"); },
       "file PUVODN", true},
      {"a file the save made", [](JournalText& j, Received&) { j.Start().File("ETAZ.DB", false, 0); },
       "file porost 0123", false},
      {"the first format in its own folder",
       [](JournalText& j, Received& r) { j.Start("SXJOURNAL1").File(r.unit + "/PS.DB", true, 6).Image(0, 0, "PUVODN"); },
       "file PUVODN", true},
  };
  for (const Sound& c : sound) {
    SCOPED_TRACE(c.what);
    Received r;
    JournalText j;
    c.body(j, r);
    r.WriteJournal(j.Bytes());
    auto expected = Entries(r.root.Path());
    expected.erase(r.Journal());
    expected[r.unit + "/PS.DB"] = c.ps;
    if (!c.etaz) expected.erase(r.unit + "/ETAZ.DB");
    EXPECT_EQ(RecoverUnfinishedSave(r.unit).result, TRecoveryResult::RolledBack);
    EXPECT_EQ(Entries(r.root.Path()), expected);
  }
}

// A journal may only put back or write again the bytes it holds, into the
// files of tables: one whose records lie in a hole of its file, that would
// make a file longer than the bytes the file has and the journal holds for
// it, that names a file of another kind or one with other names elsewhere,
// or whose words have no bound is refused, touching nothing, and says why.
TEST(SaveJournal, AJournalThatWouldWriteBytesItDoesNotHoldIsRefusedSayingWhy) {
  const std::string mebibyteOfZeros(size_t(1) << 20, '\0');
  struct Case {
    const char* what;
    std::function<void(JournalText&, Received&)> body;
    TRefusal why;
    const char* file;  // named in the refusal
    bool sparse = false;
  };
  const Case refused[] = {
      {"a division whose bytes are a hole of the journal",
       [&](JournalText& j, Received&) {
         j.StartRoutine().Division("odd 1").File("NEW.DB", false, 0);
         for (int i = 0; i < 4; ++i) j.Written(0, uint64_t(i) << 20, mebibyteOfZeros);
         j.Commit();
       },
       TRefusal::Hole, "", true},
      {"a file of no table written",
       [](JournalText& j, Received&) { j.StartRoutine().Division("odd 1").File("junk.dat", false, 0).Written(0, 0, "x").Commit(); },
       TRefusal::NotATable, "junk.dat"},
      {"a size of 2^40 bytes written at its end",
       [](JournalText& j, Received&) {
         j.StartRoutine().Division("odd 1").File("PS.DB", true, uint64_t(1) << 40).Written(0, uint64_t(1) << 40, "x").Commit();
       },
       TRefusal::Grows, "PS.DB"},
      {"a later division claiming a size no records reach",
       [](JournalText& j, Received&) {
         j.StartRoutine().Division("odd 1").File("PS.DB", true, 11).Written(0, 11, "abc").Commit();
         j.Division("odd 2").File("PS.DB", true, 15).Written(0, 15, "d").Commit();
       },
       TRefusal::Grows, "PS.DB"},
      {"before-images with a gap past the file's end",
       [](JournalText& j, Received&) {
         j.Start().File("PS.DB", true, (1 << 20) + 1).Image(0, 0, "p").Image(0, 1 << 20, "x");
       },
       TRefusal::Grows, "PS.DB"},
      {"a cut that grows",
       [](JournalText& j, Received&) { j.StartRoutine().Division("odd 1").File("PS.DB", true, 11).Cut(0, 4096).Commit(); },
       TRefusal::Grows, "PS.DB"},
      {"a table of two names",
       [](JournalText& j, Received& r) {
         fs::create_hard_link(r.canary, r.unit + "/DVA.DB");
         j.StartRoutine().Division("odd 1").File("DVA.DB", true, 6).Written(0, 0, "PWNED!").Commit();
       },
       TRefusal::Linked, "DVA.DB"},
      {"a link named like a table",
       [](JournalText& j, Received& r) {
         fs::create_symlink(r.canary, r.unit + "/LINK.DB");
         j.Start().File("LINK.DB", true, 6).Image(0, 0, "PWNED!");
       },
       TRefusal::NotAFile, "LINK.DB"},
      {"a megabyte of start words",
       [](JournalText& j, Received&) {
         j.Record('S', "SXJOURNAL3" + std::string(1000000, 'a')).Division("odd 1").File("PS.DB", true, 11).Commit();
       },
       TRefusal::LongWords, ""},
  };
  int told = 0;
  SetUnfinishedSaveReporter([&](const TRecovery&) { ++told; });
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    Received r;
    JournalText j;
    c.body(j, r);
    if (c.sparse) {
      if (!fuzz::WriteSparse(r.Journal(), j.Bytes())) GTEST_SKIP() << "the file system makes no holes";
    } else {
      r.WriteJournal(j.Bytes());
    }
    const auto before = Entries(r.root.Path());
    told = 0;
    const TRecovery got = CheckUnfinishedSave(r.unit);
    EXPECT_EQ(got.result, TRecoveryResult::Refused);
    EXPECT_EQ(got.refusal, c.why);
    EXPECT_EQ(got.file, c.file);
    EXPECT_EQ(told, 1);
    EXPECT_THROW(TSaveJournal(r.unit, "oddělení 1"), ELockError);
    EXPECT_EQ(Entries(r.root.Path()), before);
  }
  SetUnfinishedSaveReporter(nullptr);

  // The journals of the same kinds that hold their bytes are taken, and the
  // recovery names the files it wrote with their sizes.
  struct Sound {
    const char* what;
    std::function<void(JournalText&, Received&)> body;
    TRecoveryResult result;
    const char* ps;         // PS.DB afterwards
    bool tailHole = false;  // a hole of 1 MiB follows the records
  };
  const Sound sound[] = {
      {"a later division claiming the size an earlier one wrote",
       [](JournalText& j, Received&) {
         j.StartRoutine().Division("odd 1").File("PS.DB", true, 11).Written(0, 11, "abc").Commit();
         j.Division("odd 2").File("PS.DB", true, 14).Written(0, 14, "d").Commit();
       },
       TRecoveryResult::Replayed, "file porost 0123abcd"},
      {"a file cut by the save, its bytes kept before the cut",
       [](JournalText& j, Received& r) {
         std::ofstream(r.unit + "/PS.DB", std::ios::trunc) << "poros";
         j.Start().File("PS.DB", true, 11).Image(0, 5, "t 0123");
       },
       TRecoveryResult::RolledBack, "file porost 0123"},
      {"a hole that runs to the end after the last record",
       [](JournalText& j, Received&) { j.Start().File("PS.DB", true, 6).Image(0, 0, "PUVODN"); },
       TRecoveryResult::RolledBack, "file PUVODN", true},
  };
  for (const Sound& c : sound) {
    SCOPED_TRACE(c.what);
    Received r;
    JournalText j;
    c.body(j, r);
    if (c.tailHole) {
      if (!fuzz::WriteSparse(r.Journal(), j.Bytes() + mebibyteOfZeros)) GTEST_SKIP() << "the file system makes no holes";
    } else {
      r.WriteJournal(j.Bytes());
    }
    auto expected = Entries(r.root.Path());
    expected.erase(r.Journal());
    expected[r.unit + "/PS.DB"] = c.ps;
    const TRecovery got = RecoverUnfinishedSave(r.unit);
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(Entries(r.root.Path()), expected);
    EXPECT_EQ(got.files, (std::vector<TRecoveredFile>{{"PS.DB", std::string(c.ps).size() - 5}}));
  }
}

// A routine's journal of either check sum: FNV-1a, as an earlier version
// left it, or the lane sum journals are written with now. Both are recovered
// alike; a record whose sum fails ends the journal there, as one cut short
// does; records summed otherwise than the start names end it after the
// start; a format no version writes is refused.
TEST(SaveJournal, AJournalOfEitherCheckSumIsRecoveredUpToARecordWhoseSumFails) {
  using Sum = JournalText::Sum;
  enum class Damage { None, FirstWrite, OtherSum };
  struct Case {
    const char* magic;
    Damage damage;
    TRecoveryResult result;
    const char* ps;  // PS.DB afterwards
    std::vector<std::string> replayed;
    const char* putBack;
  };
  const Case cases[] = {
      {"SXJOURNAL3", Damage::None, TRecoveryResult::Replayed, "file PREPSA 0123", {"odd 1"}, "odd 2"},
      {"SXJOURNAL5", Damage::None, TRecoveryResult::Replayed, "file PREPSA 0123", {"odd 1"}, "odd 2"},
      {"SXJOURNAL3", Damage::FirstWrite, TRecoveryResult::RolledBack, "file porost 0123", {}, "odd 1"},
      {"SXJOURNAL5", Damage::FirstWrite, TRecoveryResult::RolledBack, "file porost 0123", {}, "odd 1"},
      {"SXJOURNAL3", Damage::OtherSum, TRecoveryResult::Nothing, "file porost 0123", {}, ""},
      {"SXJOURNAL5", Damage::OtherSum, TRecoveryResult::Nothing, "file porost 0123", {}, ""},
      {"SXJOURNAL6", Damage::None, TRecoveryResult::Refused, "file porost 0123", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.magic) + " " + std::to_string(int(c.damage)));
    Received r;
    JournalText j;
    j.StartRoutine(c.magic);
    if (c.damage == Damage::OtherSum) j.Sums(std::string(c.magic) == "SXJOURNAL3" ? Sum::Lanes : Sum::Fnv);
    j.Division("odd 1").File("PS.DB", true, 11).Image(0, 0, "porost");
    const size_t firstWrite = j.Bytes().size();
    j.Written(0, 0, "PREPSA").Commit();
    j.Division("odd 2").File("PS.DB", true, 11).Image(0, 0, "PREPSA").Written(0, 0, "DRUHE!");
    std::string bytes = j.Bytes();
    if (c.damage == Damage::FirstWrite) bytes[firstWrite + 5 + 12] ^= 0x20;  // "pREPSA"
    r.WriteJournal(bytes);
    auto expected = Entries(r.root.Path());
    expected[r.unit + "/PS.DB"] = c.ps;
    if (c.result != TRecoveryResult::Refused) expected.erase(r.Journal());
    const TRecovery got = RecoverUnfinishedSave(r.unit);
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(Entries(r.root.Path()), expected);
    EXPECT_EQ(got.replayed, c.replayed);
    EXPECT_EQ(got.putBack, c.putBack);
  }
}

// A directory whose save ended half way, copied with its times kept or
// renamed, puts back its own tables: the copy reads as before the save, the
// original stays as the ended save left it until it is opened in turn.
TEST(SaveJournal, ACopiedOrRenamedDirectoryPutsBackItsOwnTablesAndNoOthers) {
  Unfinished u;
  u.Start(false);
  u.Release();
  const std::string left = Rows(u.a) + Rows(u.b);
  ASSERT_NE(left, u.before);
  rtl::test::TempDir elsewhere;
  const std::string copy = elsewhere.File("kopie");
  ASSERT_EQ(std::system(("cp -a '" + u.dir.Path() + "' '" + copy + "'").c_str()), 0);
  const auto original = Entries(u.dir.Path());
  EXPECT_EQ(RecoverUnfinishedSave(copy).result, TRecoveryResult::RolledBack);
  EXPECT_EQ(Rows(copy + "/A.DB") + Rows(copy + "/B.DB"), u.before);
  EXPECT_FALSE(fs::exists(copy + "/" + kSaveJournalName));
  EXPECT_EQ(Entries(u.dir.Path()), original);
  EXPECT_EQ(RecoverUnfinishedSave(u.dir.Path()).result, TRecoveryResult::RolledBack);
  EXPECT_EQ(Rows(u.a) + Rows(u.b), u.before);

  Unfinished moved;
  moved.Start(false);
  moved.Release();
  const std::string renamed = elsewhere.File("prejmenovany");
  fs::rename(moved.dir.Path(), renamed);
  EXPECT_EQ(RecoverUnfinishedSave(renamed).result, TRecoveryResult::RolledBack);
  EXPECT_EQ(Rows(renamed + "/A.DB") + Rows(renamed + "/B.DB"), moved.before);
  fs::rename(renamed, moved.dir.Path());
}

// During a save nothing but plain files of its folder is written: a table of
// another folder, or one reached through a link, fails before it is written
// (the error names it) and fails the save; a save of another folder is not
// taken in. The folder itself may be spelled any way or reached by a link.
TEST(SaveJournal, ASaveWritesOnlyPlainFilesOfItsOwnFolder) {
  Unfinished u, other;
  auto change = [](const std::string& path) {
    auto t = TableFile::Open(path);
    try {
      t->Update(0, {t->Get(0, 0), Value::Text("nove")});
      t->Flush();
    } catch (...) {
      t->Abandon();
      throw;
    }
    t->Abandon();
  };
  {
    const std::string otherBefore = Rows(other.a);
    TSaveJournal save(u.dir.Path(), "zkouška");
    try {
      change(other.a);
      ADD_FAILURE() << "a table of another folder was written";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(other.a), std::string::npos) << e.what();
    }
    EXPECT_TRUE(save.Failed());
    EXPECT_EQ(Rows(other.a), otherBefore);
    EXPECT_THROW(save.Commit(), EDatabaseError);
  }
  {
    TSaveJournal save(u.dir.Path(), "zkouška");
    EXPECT_THROW(TSaveJournal(other.dir.Path(), "jiné"), EDatabaseError);
    EXPECT_TRUE(save.Failed());
  }
  {
    // PS.DB of the directory is a link to a table elsewhere.
    fs::create_symlink(other.b, u.dir.File("PS.DB"));
    const std::string otherBefore = Rows(other.b);
    TSaveJournal save(u.dir.Path(), "zkouška");
    EXPECT_THROW(change(u.dir.File("PS.DB")), EDatabaseError);
    EXPECT_TRUE(save.Failed());
    EXPECT_EQ(Rows(other.b), otherBefore);
    fs::remove(u.dir.File("PS.DB"));
  }
  rtl::test::TempDir links;
  fs::create_directory_symlink(fs::path(u.dir.Path()).parent_path(), links.File("data"));
  const std::string spelled[] = {links.File("data"), u.dir.Path() + "../" + fs::path(u.dir.Path()).parent_path().filename().string()};
  for (const std::string& dir : spelled) {
    SCOPED_TRACE(dir);
    TSaveJournal save(dir, "zkouška");
    change(u.a);
    EXPECT_NO_THROW(save.Commit());
    EXPECT_FALSE(fs::exists(u.Journal()));
    EXPECT_EQ(Rows(u.a).substr(0, 5), "nove|");
  }
}

namespace {

// Two tables of 50 rows and the routine a child process runs on them:
// division n renames the rows whose ID ends in n and appends a row, as a
// division's save writes (the tables' flushes held, written once at its
// commit).
struct Routine {
  rtl::test::TempDir dir;
  std::string a = dir.File("A.DB"), b = dir.File("B.DB");

  Routine() {
    for (const std::string& p : {a, b}) {
      auto t = TableFile::Create(p, {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 20)}, dbtest::Keyed(1));
      for (int i = 0; i < 50; ++i) t->Insert({Value::Int(i), Value::Text("radek " + std::to_string(i))});
      t->Flush();
    }
  }
  std::string Journal() const { return dir.File(kSaveJournalName); }
  std::string Unit() const { return Rows(a) + Rows(b); }

  // Division n; with `end`, its writes made, then `end` ends the process
  // before its save is committed.
  void Division(int n, const std::function<void()>& end = {}) const {
    TSaveJournal save(dir.Path(), "oddělení " + std::to_string(n));
    TDeferredFlushes flushes;
    std::vector<std::unique_ptr<TTable>> open;
    for (const std::string& p : {a, b}) {
      TTable& t = *open.emplace_back(std::make_unique<TTable>());
      t.SetTableName(p);
      t.Open();
      for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName("ID").AsInteger() % 10 == n) {
          t.Edit();
          t.FieldByName("NAZEV").SetAsString("oddeleni " + std::to_string(n));
          t.Post();
        }
      t.Append();
      t.FieldByName("ID").SetAsInteger(100 + n);
      t.FieldByName("NAZEV").SetAsString("pridany " + std::to_string(n));
      t.Post();
      t.FlushBuffers();
    }
    if (end) {
      flushes.Finish();
      end();
    }
    save.Commit(flushes);
    for (auto& t : open) t->Close();
  }
  // The unit as `divisions` divisions of a routine leave it, in a folder of its own.
  static std::string After(int divisions) {
    Routine r;
    EXPECT_EQ(rtl::test::InChildProcess([&] {
                TSaveRoutine routine(r.dir.Path(), "kopie");
                for (int n = 1; n <= divisions; ++n) r.Division(n);
                routine.End();
                return 0;
              }),
              0);
    EXPECT_FALSE(fs::exists(r.Journal()));
    return r.Unit();
  }
};

// The bytes of the tables' files (the journal aside).
std::map<std::string, std::string> TableBytes(const Routine& r) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(r.dir.Path())) {
    if (e.path().filename() == kSaveJournalName) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

// The tables' files back as `bytes` holds them (any other file, the journal
// aside, removed), dated as the journal: as a power cut leaves them.
void PutTablesBack(const Routine& r, const std::map<std::string, std::string>& bytes) {
  for (const auto& e : fs::directory_iterator(r.dir.Path()))
    if (e.path().filename() != kSaveJournalName && !bytes.count(e.path().filename().string())) fs::remove(e.path());
  struct stat st {};
  ASSERT_EQ(::stat(r.Journal().c_str(), &st), 0);
  const struct timespec times[2] = {st.st_mtim, st.st_mtim};
  for (const auto& [name, b] : bytes) {
    std::ofstream(r.dir.File(name), std::ios::binary | std::ios::trunc) << b;
    ASSERT_EQ(::utimensat(AT_FDCWD, r.dir.File(name).c_str(), times, 0), 0);
  }
}

}  // namespace

// Tables kept open from one hold of their flushes to the next, as a
// routine's divisions keep them: each hold writes what was flushed under it
// when it ends (a nested one when the outermost ends), also a table it
// marked in the holds before.
TEST(SaveJournal, TablesKeptOpenAreWrittenWhenEachHoldOfTheirFlushesEnds) {
  rtl::test::TempDir dir;
  const std::string paths[] = {dir.File("A.DB"), dir.File("B.DB")};
  TTable tables[2];
  for (int k = 0; k < 2; ++k) {
    TableFile::Create(paths[k], {F("ID", FieldType::Long), F("NAZEV", FieldType::Alpha, 20)}, dbtest::Keyed(1))->Flush();
    tables[k].SetTableName(paths[k]);
    tables[k].Open();
  }
  auto add = [&](int k, int id) {
    TTable& t = tables[k];
    t.Append();
    t.FieldByName("ID").SetAsInteger(id);
    t.FieldByName("NAZEV").SetAsString("radek " + std::to_string(id));
    t.Post();
    t.FlushBuffers();
  };
  for (int n = 1; n <= 3; ++n) {
    {
      TDeferredFlushes outer;
      add(0, n);
      {
        TDeferredFlushes inner;
        add(1, n);
        add(0, n + 3);
      }
      add(1, n + 3);
    }
    // Both tables' rows in the order of their IDs, those of this hold among them.
    std::string rows;
    for (int id = 1; id <= n; ++id) rows += "radek " + std::to_string(id) + "|";
    for (int id = 4; id <= n + 3; ++id) rows += "radek " + std::to_string(id) + "|";
    for (const std::string& p : paths) EXPECT_EQ(Rows(p), rows) << p << ", hold " << n;
  }
}

// A routine cut short: the next opening writes its committed divisions into
// the tables again from the journal, puts back the one not committed, and
// tells which; a routine still under way, or tables written after it
// stopped, are left alone.
TEST(SaveJournal, TheNextOpeningWritesARoutinesCommittedDivisionsAndPutsBackTheOneUnderWay) {
  const std::string after[] = {Routine::After(0), Routine::After(1), Routine::After(2), Routine::After(3)};
  ASSERT_NE(after[0], after[2]);
  // TablesNeverWritten: the routine's writes of the tables never reached
  // the disk (the power cut before its checkpoint): the files hold what
  // they held before it, the journal what the divisions wrote.
  enum class End { InTheFirstDivision, InTheThirdDivision, BeforeTheCheckpoint, TablesNeverWritten, WriterAlive, TableWrittenLater };
  struct Case {
    End end;
    TRecoveryResult result;
    int divisions;  // the unit reads as after so many divisions (-1: as the routine left it)
    std::vector<std::string> replayed;
    const char* putBack;
  };
  const Case cases[] = {
      {End::InTheFirstDivision, TRecoveryResult::RolledBack, 0, {}, "oddělení 1"},
      {End::InTheThirdDivision, TRecoveryResult::Replayed, 2, {"oddělení 1", "oddělení 2"}, "oddělení 3"},
      {End::BeforeTheCheckpoint, TRecoveryResult::Replayed, 3, {"oddělení 1", "oddělení 2", "oddělení 3"}, ""},
      {End::TablesNeverWritten, TRecoveryResult::Replayed, 2, {"oddělení 1", "oddělení 2"}, "oddělení 3"},
      {End::WriterAlive, TRecoveryResult::InUse, -1, {}, ""},
      {End::TableWrittenLater, TRecoveryResult::Changed, -1, {"oddělení 1", "oddělení 2"}, "oddělení 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.end));
    Routine r;
    const auto pristine = TableBytes(r);
    int release[2], ready[2];
    ASSERT_EQ(::pipe(release), 0);
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      ::close(release[1]);
      TSaveRoutine routine(r.dir.Path(), "kopie");
      const int committed = c.end == End::InTheFirstDivision ? 0 : c.end == End::BeforeTheCheckpoint ? 3 : 2;
      // The routine never ends.
      auto end = [&] {
        char x = 1;
        if (::write(ready[1], &x, 1) != 1) _exit(2);
        if (c.end == End::WriterAlive) (void)!::read(release[0], &x, 1);
        _exit(0);
      };
      for (int n = 1; n <= committed; ++n) r.Division(n);
      if (committed < 3) r.Division(committed + 1, end);
      end();
    }
    char x = 0;
    ASSERT_EQ(::read(ready[0], &x, 1), 1);
    auto reap = [&] {
      ::close(release[1]);
      int status = 0;
      ::waitpid(child, &status, 0);
    };
    if (c.end != End::WriterAlive) reap();
    if (c.end == End::TablesNeverWritten) PutTablesBack(r, pristine);
    const std::string left = r.Unit();
    if (c.end == End::TableWrittenLater) {
      ASSERT_NO_FATAL_FAILURE(DateAfterJournal(r.b, r.Journal()));
    }
    const TRecovery got = RecoverUnfinishedSave(r.dir.Path());
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(r.Unit(), c.divisions < 0 ? left : after[c.divisions]);
    EXPECT_EQ(fs::exists(r.Journal()), c.divisions < 0);
    if (c.result != TRecoveryResult::InUse) {
      EXPECT_EQ(got.replayed, c.replayed);
      EXPECT_EQ(got.putBack, c.putBack);
      EXPECT_EQ(got.unit, c.replayed.empty() ? std::string(c.putBack) : std::string("kopie"));
    }
    if (c.end == End::WriterAlive) {
      reap();
      EXPECT_EQ(RecoverUnfinishedSave(r.dir.Path()).result, TRecoveryResult::Replayed);
      EXPECT_EQ(r.Unit(), after[2]);
    }
    ::close(release[0]);
    ::close(ready[0]);
    ::close(ready[1]);
  }
}

// A routine that names the parts it means to write keeps them in its
// journal: cut short, the next opening tells each part whole in the tables
// (written again from the journal, or before a checkpoint the routine made
// on the way), refused by the routine, or missing. The parts outlive the
// checkpoint, which cuts the divisions off the journal. Parts that do not
// fit in a record of the journal are not kept: the routine is recovered as
// one that names none.
TEST(SaveJournal, ARoutineCutShortTellsEachPartItMeantToWriteAsWholeRefusedOrMissing) {
  using enum TPartState;
  enum class Cut { InDivision4, BeforeDivision4, InDivision5 };
  struct Case {
    const char* what;
    bool checkpoint;  // a write between divisions 2 and 4: the routine's checkpoint before it
    Cut cut;
    bool tooManyParts;
    TRecoveryResult result;
    std::vector<TPartState> parts;  // of "oddělení 1" to "oddělení 5"
    std::vector<std::string> replayed;
    const char* putBack;
  };
  const Case cases[] = {
      {"cut in division 4", false, Cut::InDivision4, false, TRecoveryResult::Replayed,
       {Written, Written, Refused, Pending, Pending}, {"oddělení 1", "oddělení 2"}, "oddělení 4"},
      {"cut in division 4 after a checkpoint", true, Cut::InDivision4, false, TRecoveryResult::RolledBack,
       {Written, Written, Refused, Pending, Pending}, {}, "oddělení 4"},
      {"cut after a checkpoint, before division 4 wrote", true, Cut::BeforeDivision4, false,
       TRecoveryResult::RolledBack, {Written, Written, Refused, Pending, Pending}, {}, ""},
      {"cut in division 5 after a checkpoint", true, Cut::InDivision5, false, TRecoveryResult::Replayed,
       {Written, Written, Refused, Written, Pending}, {"oddělení 4"}, "oddělení 5"},
      {"parts beyond a record of the journal", false, Cut::InDivision4, true, TRecoveryResult::Replayed, {},
       {"oddělení 1", "oddělení 2"}, "oddělení 4"},
  };
  // In a child process: the routine's divisions 1, 2, 4 and 5 (its part 3
  // refused, never saved), a write between 2 and 4 when asked for; at the
  // cut the process ends (before the division's commit), or, with `cut`
  // false, the routine ends there.
  auto run = [](const Routine& r, const Case& c, bool cut) {
    return rtl::test::InChildProcess([&] {
      std::vector<TRoutinePart> parts;
      for (int n = 1; n <= 5; ++n) parts.push_back({"oddělení " + std::to_string(n), n == 3 ? Refused : Pending});
      for (int n = 0; c.tooManyParts && n < 60000; ++n) parts.push_back({"další oddělení " + std::to_string(n)});
      TSaveRoutine routine(r.dir.Path(), "kopie", parts);
      auto stop = [&](int division) {
        if (!cut) {
          routine.End();
          return 0;
        }
        if (division > 0) r.Division(division, [] { _exit(0); });
        _exit(0);
      };
      r.Division(1);
      r.Division(2);
      if (c.checkpoint) {
        auto t = TableFile::Open(r.a);
        t->Update(0, {t->Get(0, 0), Value::Text("mezi oddily")});
        t->Flush();
        t->Abandon();
      }
      if (c.cut == Cut::BeforeDivision4) return stop(0);
      if (c.cut == Cut::InDivision4) return stop(4);
      r.Division(4);
      return stop(5);
    });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Routine clean;
    ASSERT_EQ(run(clean, c, false), 0);
    Routine r;
    ASSERT_EQ(run(r, c, true), 0);
    ASSERT_TRUE(fs::exists(r.Journal()));
    const TRecovery got = RecoverUnfinishedSave(r.dir.Path());
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(r.Unit(), clean.Unit());
    EXPECT_FALSE(fs::exists(r.Journal()));
    std::vector<TPartState> states;
    for (size_t i = 0; i < got.parts.size(); ++i) {
      states.push_back(got.parts[i].state);
      EXPECT_EQ(got.parts[i].words, "oddělení " + std::to_string(i + 1));
    }
    EXPECT_EQ(states, c.parts);
    EXPECT_EQ(got.replayed, c.replayed);
    EXPECT_EQ(got.putBack, c.putBack);
    EXPECT_EQ(got.unit, c.parts.empty() && c.replayed.empty() ? std::string(c.putBack) : std::string("kopie"));
  }
}

// The parts of a routine's journal are input like the rest of it: parts
// anywhere but right after a routine's start, parts twice, a part of a state
// no writer writes, words running past the record or longer than any save's
// refuse the journal, touching nothing. Sound parts are told as the
// divisions committed after them mark them (one the parts do not name marks
// none), also when no division had written anything.
TEST(SaveJournal, ARoutinesPartsAreReadWithinTheirRecordAndMarkedByItsDivisions) {
  using enum TPartState;
  auto committed = [](JournalText& j, const std::string& words) {
    j.Division(words).File("PS.DB", true, 11).Image(0, 0, "porost").Written(0, 0, "PREPSA").Commit();
  };
  struct Case {
    const char* what;
    std::function<void(JournalText&)> body;
    TRecoveryResult result;
    TRefusal why;  // of a journal refused
    std::vector<TRoutinePart> parts;
    const char* ps = "file porost 0123";  // PS.DB afterwards
  };
  const TRecoveryResult refused = TRecoveryResult::Refused;
  const Case cases[] = {
      {"parts after a division",
       [&](JournalText& j) {
         committed(j.StartRoutine("SXJOURNAL5"), "odd 1");
         j.Parts({{0, "odd 2"}});
       },
       refused, TRefusal::Damaged, {}},
      {"parts twice", [](JournalText& j) { j.StartRoutine("SXJOURNAL5").Parts({{0, "odd 1"}}).Parts({{0, "odd 1"}}); },
       refused, TRefusal::Damaged, {}},
      {"parts in a save's journal", [](JournalText& j) { j.Start("SXJOURNAL4").Parts({{0, "odd 1"}}); }, refused,
       TRefusal::Damaged, {}},
      {"a part of a state no writer writes", [](JournalText& j) { j.StartRoutine("SXJOURNAL5").Parts({{3, "odd 1"}}); },
       refused, TRefusal::Damaged, {}},
      {"words running past the record",
       [](JournalText& j) { j.StartRoutine("SXJOURNAL5").Record('P', std::string("\0\x10\0odd 1", 8)); }, refused,
       TRefusal::Damaged, {}},
      {"words longer than any save's (1,024 bytes)",
       [](JournalText& j) { j.StartRoutine("SXJOURNAL5").Parts({{0, "odd 1"}, {0, std::string(1025, 'o')}}); },
       refused, TRefusal::LongWords, {}},
      {"parts and the divisions that mark them",
       [&](JournalText& j) {
         j.StartRoutine("SXJOURNAL5").Parts({{2, "odd 1"}, {1, "odd 2"}, {0, "odd 3"}, {0, "odd 4"}, {0, "odd 3"}});
         committed(j, "odd 3");
       },
       TRecoveryResult::Replayed, {},
       {{"odd 1", Written}, {"odd 2", Refused}, {"odd 3", Written}, {"odd 4", Pending}, {"odd 3", Pending}},
       "file PREPSA 0123"},
      {"a division the parts do not name",
       [&](JournalText& j) {
         j.StartRoutine("SXJOURNAL5").Parts({{0, "odd 1"}});
         committed(j, "odd 9");
       },
       TRecoveryResult::Replayed, {}, {{"odd 1", Pending}}, "file PREPSA 0123"},
      {"parts and no division written",
       [](JournalText& j) { j.StartRoutine("SXJOURNAL5").Parts({{2, "odd 1"}, {0, "odd 2"}}); },
       TRecoveryResult::RolledBack, {}, {{"odd 1", Written}, {"odd 2", Pending}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Received r;
    JournalText j;
    c.body(j);
    r.WriteJournal(j.Bytes());
    auto expected = Entries(r.root.Path());
    if (c.result != refused) {
      expected.erase(r.Journal());
      expected[r.unit + "/PS.DB"] = c.ps;
    }
    const TRecovery got = RecoverUnfinishedSave(r.unit);
    EXPECT_EQ(got.result, c.result);
    if (c.result == refused) EXPECT_EQ(got.refusal, c.why);
    else EXPECT_EQ(got.unit, "kopie");
    EXPECT_EQ(got.parts, c.parts);
    EXPECT_EQ(Entries(r.root.Path()), expected);
  }
}

// A routine's division whose last writes carry its commit: the journal
// keeps what they write but not what they overwrite (made only once the
// commit is on the disk, they are written again by a recovery, never put
// back), and a write of them made in a file failing in the process still
// puts the division back whole: here the writes in place of A.DB and B.DB
// kept for the routine's end, B.PX written whole (its table finds it longer
// than it lays it out: a block added by someone else) failing.
TEST(SaveJournal, ARoutinesCommitKeepsNoBeforeImagesInTheJournalYetAFailedWriteOfItIsPutBack) {
  const std::string oneDivision = Routine::After(1);
  Routine r;
  rtl::test::TempDir scratch;
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              TSaveRoutine routine(r.dir.Path(), "kopie");
              r.Division(1);
              // The kinds of the journal's records after the first commit.
              std::ifstream in(r.Journal(), std::ios::binary);
              const std::string journal{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
              std::string kinds;
              for (size_t at = 0; at + 9 <= journal.size(); at += 9 + detail::Le32(journal, at + 1)) kinds += journal[at];
              std::ofstream(scratch.File("kinds")) << kinds;
              std::ofstream(r.dir.File("B.PX"), std::ios::binary | std::ios::app) << std::string(2048, '\0');
              FailFirstWriteOf("B.PX", WriteFailure::Once);
              try {
                r.Division(2);
                return 1;
              } catch (const EDatabaseError&) {
              }
              routine.End();
              return 0;
            }),
            0);
  const std::string kinds = scratch.Read("kinds");
  EXPECT_EQ(kinds.find('B'), std::string::npos) << kinds;
  EXPECT_NE(kinds.find('A'), std::string::npos) << kinds;
  EXPECT_EQ(kinds.back(), 'C') << kinds;
  EXPECT_EQ(r.Unit(), oneDivision);
  EXPECT_FALSE(fs::exists(r.Journal()));
}

// A division's commit reaches the disk while the routine goes on with the
// next one. When that sync fails, the routine writes no table and no record
// more: the next division fails, the routine's end fails, the tables stay as
// before it, and the next opening writes the division whose commit the
// journal holds.
TEST(SaveJournal, ARoutineWhoseCommitCouldNotBeSyncedWritesNothingMore) {
  const std::string oneDivision = Routine::After(1);
  Routine r;
  const auto pristine = TableBytes(r);
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              TSaveRoutine routine(r.dir.Path(), "kopie");
              FailNextCommitSync();
              r.Division(1);
              try {
                r.Division(2);
                return 1;
              } catch (const EDatabaseError&) {
              }
              try {
                routine.End();
                return 2;
              } catch (const EDatabaseError&) {
              }
              return 0;
            }),
            0);
  EXPECT_EQ(TableBytes(r), pristine);
  ASSERT_TRUE(fs::exists(r.Journal()));
  const TRecovery got = RecoverUnfinishedSave(r.dir.Path());
  EXPECT_EQ(got.result, TRecoveryResult::Replayed);
  EXPECT_EQ(got.replayed, std::vector<std::string>{"oddělení 1"});
  EXPECT_EQ(r.Unit(), oneDivision);
  EXPECT_FALSE(fs::exists(r.Journal()));
}

// The writing of a routine's divisions from its journal is cut at each of
// its writes (the process ended, that write failing, or it and every later
// one failing: a full disk): the journal stays, the opening tells the
// failure, and the next one writes the divisions whole.
TEST(SaveJournal, AReplayCutAtAnyWriteIsDoneAnewByTheNextOpening) {
  const std::string twoDivisions = Routine::After(2);
  Routine r;
  const auto pristine = TableBytes(r);
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              TSaveRoutine routine(r.dir.Path(), "kopie");
              r.Division(1);
              r.Division(2);
              r.Division(3, [] { _exit(0); });
              return 1;
            }),
            0);
  ASSERT_TRUE(fs::exists(r.Journal()));
  // The journal as the routine left it, the tables as before it: none of
  // its writes of them reached the disk, so the journal alone makes them.
  std::ifstream in(r.Journal(), std::ios::binary);
  const std::string journal{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto putBack = [&] {
    std::ofstream(r.Journal(), std::ios::binary | std::ios::trunc) << journal;
    PutTablesBack(r, pristine);
  };
  putBack();
  rtl::test::TempDir scratch;
  const std::string countFile = scratch.File("writes.txt");
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              const int64_t start = WritesMade();
              const TRecovery got = RecoverUnfinishedSave(r.dir.Path());
              std::ofstream(countFile) << WritesMade() - start;
              return int(got.result);
            }),
            int(TRecoveryResult::Replayed));
  EXPECT_EQ(r.Unit(), twoDivisions);
  int64_t writes = 0;
  std::ifstream(countFile) >> writes;
  ASSERT_GT(writes, 4);
  for (WriteFailure how : {WriteFailure::Once, WriteFailure::AllLater, WriteFailure::EndProcess}) {
    for (int64_t n = 0; n < writes; ++n) {
      SCOPED_TRACE("mode " + std::to_string(int(how)) + ", write " + std::to_string(n) + " of " + std::to_string(writes));
      putBack();
      const int status = rtl::test::InChildProcess([&] {
        FailTableWritesAfter(n, how);
        return int(RecoverUnfinishedSave(r.dir.Path()).result);
      });
      EXPECT_EQ(status, how == WriteFailure::EndProcess ? kEndedAtWriteStatus : int(TRecoveryResult::Failed));
      EXPECT_TRUE(fs::exists(r.Journal()));
      const TRecovery again = RecoverUnfinishedSave(r.dir.Path());
      EXPECT_EQ(again.result, TRecoveryResult::Replayed);
      EXPECT_EQ(r.Unit(), twoDivisions);
      EXPECT_FALSE(fs::exists(r.Journal()));
    }
  }
}

namespace {

// A write as a table makes it: the bytes the file holds at [offset, offset
// + size) (zeros past its end), with the bytes at `changes` (offsets in the
// file) set to `mark`.
struct HeldWrite {
  uint64_t offset;
  size_t size;
  std::vector<uint64_t> changes;
  char mark;
};

// Where the bytes of `got` first differ from those of `want` (npos: nowhere).
size_t FirstDifference(const std::string& got, const std::string& want) {
  if (got == want) return std::string::npos;
  return size_t(std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin());
}

}  // namespace

// The writes of a file held by a flush in a routine's division, made after
// the journal's append: kept in memory until the routine's end (the file on
// the disk as before, read as they leave it), the file ends as the writes
// one after another in the order asked for leave it, however their changes
// lie (close together, pages apart, past the end), whether they meet or
// overlap, in any order; the division put back leaves it as before, and one
// written again from the journal as the writes left it.
TEST(SaveJournal, ARoutinesHeldWritesLeaveTheFileAsTheyWereAskedFor) {
  struct Case {
    const char* what;
    std::vector<HeldWrite> writes;
  };
  const Case cases[] = {
      {"changes close together and pages apart", {{0, 16384, {10, 40, 4200, 12000, 12001, 16383}, 'a'}}},
      {"writes that meet, the later place first, one past the end",
       {{4096, 4096, {5000}, 'b'}, {0, 4096, {100, 4000}, 'c'}, {8192, 12288, {9000, 20000}, 'd'}}},
      {"a later write over part of an earlier one, at a place before it",
       {{4050, 100, {4100}, 'e'}, {4000, 200, {4100, 4190}, 'f'}, {2000, 100, {2050}, 'g'}}},
      {"a write past a gap after the end, then the gap", {{20000, 100, {20050}, 'h'}, {16384, 3616, {17000}, 'i'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string before(16384, '\0');
    for (size_t i = 0; i < before.size(); ++i) before[i] = char('A' + i % 23);
    // The bytes of each write, and the file as they leave it.
    std::vector<std::string> bytes;
    std::string after = before;
    for (const HeldWrite& w : c.writes) {
      std::string b = after.substr(std::min<size_t>(w.offset, after.size()), w.size);
      b.resize(w.size, '\0');
      for (uint64_t at : w.changes) b[at - w.offset] = w.mark;
      if (after.size() < w.offset + w.size) after.resize(w.offset + w.size, '\0');
      after.replace(w.offset, w.size, b);
      bytes.push_back(b);
    }
    enum class End { Committed, PutBack, WrittenAgain };
    for (End end : {End::Committed, End::PutBack, End::WrittenAgain}) {
      SCOPED_TRACE(int(end));
      rtl::test::TempDir dir;
      const std::string path = dir.File("A.DB");
      dir.Write("A.DB", before);
      ASSERT_EQ(rtl::test::InChildProcess([&] {
                  TSaveRoutine routine(dir.Path(), "kopie");
                  {
                    TSaveJournal save(dir.Path(), "oddělení 1");
                    detail::LockedFile f;
                    OpenMode mode = OpenMode::Exclusive;
                    f.Open(path, "A", mode);
                    detail::HeldWrites held;
                    for (size_t i = 0; i < c.writes.size(); ++i) f.WriteAt(c.writes[i].offset, bytes[i].data(), bytes[i].size());
                    held.Write();
                    if (end == End::PutBack) return 0;  // the save rolled back, never committed
                    save.Commit();
                    // Kept for the routine's end: the file on the disk as
                    // before, and read as the writes leave it.
                    std::string read;
                    f.ReadAt(0, after.size() + 100, read);
                    if (read != after || f.Size() != after.size()) return 4;
                    std::ifstream in(path, std::ios::binary);
                    if (std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) != before)
                      return 5;
                  }
                  if (end == End::WrittenAgain) _exit(0);  // the routine never ends
                  routine.End();
                  return 0;
                }),
                0);
      if (end == End::WrittenAgain) {
        // The file as before, dated as the journal: its writes never reached the disk.
        dir.Write("A.DB", before);
        struct stat st {};
        ASSERT_EQ(::stat(dir.File(kSaveJournalName).c_str(), &st), 0);
        const struct timespec times[2] = {st.st_mtim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        EXPECT_EQ(RecoverUnfinishedSave(dir.Path()).result, TRecoveryResult::Replayed);
      }
      EXPECT_EQ(FirstDifference(dir.Read("A.DB"), end == End::PutBack ? before : after), std::string::npos);
      EXPECT_FALSE(fs::exists(dir.File(kSaveJournalName)));
    }
  }
}

// A routine's division writes over the bytes the division before it wrote,
// after the file was written in other ways in between (or not at all): the
// division put back leaves the file as it stood when the division began,
// and one committed as its write leaves it, whatever the file held there.
// The write of the last division is that of the first with one byte
// changed, so that a division that took the file for what the first left
// would find the bytes written in between unchanged.
TEST(SaveJournal, ARoutinesDivisionTakesTheBytesItOverwritesAsTheFileHoldsThem) {
  enum class Between {
    Nothing,
    AWriteMadeAtOnce,       // a division writes without holding its writes
    ACutAndAGrowth,         // a division's held cut, and the file grown again with zeros
    AWriteOutsideTheDivisions,
    AFailedHold,            // a division's first hold made, its second failing: put back
    TheFileReplaced,        // a division writes the file whole
    SomeoneElsesWrite,      // another program writes the file in place, a moment later
    SomeoneElsesGrowth,     // another program writes the file and makes it longer, at once
  };
  std::string before(16384, '\0');
  for (size_t i = 0; i < before.size(); ++i) before[i] = char('A' + i % 23);
  std::string first = before.substr(0, 4096);
  for (size_t at : {10, 2000, 4000}) first[at] = 'a';
  std::string last = first;
  last[3000] = 'z';
  for (Between between : {Between::Nothing, Between::AWriteMadeAtOnce, Between::ACutAndAGrowth,
                          Between::AWriteOutsideTheDivisions, Between::AFailedHold, Between::TheFileReplaced,
                          Between::SomeoneElsesWrite, Between::SomeoneElsesGrowth}) {
    for (bool commit : {false, true}) {
      SCOPED_TRACE(std::to_string(int(between)) + (commit ? ", committed" : ", put back"));
      rtl::test::TempDir dir;
      const std::string path = dir.File("A.DB");
      dir.Write("A.DB", before);
      rtl::test::TempDir scratch;
      const std::string found = scratch.File("found");
      ASSERT_EQ(rtl::test::InChildProcess([&] {
                  TSaveRoutine routine(dir.Path(), "kopie");
                  detail::LockedFile f;
                  OpenMode mode = OpenMode::Exclusive;
                  f.Open(path, "A", mode);
                  auto held = [&](uint64_t offset, const std::string& bytes) {
                    detail::HeldWrites hold;
                    f.WriteAt(offset, bytes.data(), bytes.size());
                    hold.Write();
                  };
                  {
                    TSaveJournal save(dir.Path(), "oddělení 1");
                    held(0, first);
                    save.Commit();
                  }
                  switch (between) {
                    case Between::Nothing: break;
                    case Between::AWriteMadeAtOnce: {
                      TSaveJournal save(dir.Path(), "oddělení 2");
                      f.WriteAt(100, "at once", 7);
                      save.Commit();
                      break;
                    }
                    case Between::ACutAndAGrowth: {
                      TSaveJournal save(dir.Path(), "oddělení 2");
                      detail::HeldWrites hold;
                      f.Truncate(100);
                      f.Truncate(before.size());
                      hold.Write();
                      save.Commit();
                      break;
                    }
                    case Between::AWriteOutsideTheDivisions: f.WriteAt(100, "outside", 7); break;
                    case Between::AFailedHold: {
                      TSaveJournal save(dir.Path(), "oddělení 2");
                      held(0, std::string(4096, 'f'));
                      // The next write: the journal's append of the hold.
                      FailTableWritesAfter(0, WriteFailure::Once);
                      try {
                        held(8192, std::string(100, 'g'));
                      } catch (const EDatabaseError&) {
                      }
                      break;  // the division is put back
                    }
                    case Between::TheFileReplaced: {
                      TSaveJournal save(dir.Path(), "oddělení 2");
                      detail::HeldWrites hold;
                      if (!detail::WriteWhole(path, std::string(8192, 'w'))) return 2;
                      hold.Write();
                      save.Commit();
                      break;
                    }
                    case Between::SomeoneElsesWrite:
                    case Between::SomeoneElsesGrowth: {
                      if (between == Between::SomeoneElsesWrite) ::usleep(50'000);
                      std::fstream other(path, std::ios::binary | std::ios::in | std::ios::out);
                      other.seekp(100);
                      other << "someone else";
                      if (between == Between::SomeoneElsesGrowth) {
                        other.seekp(0, std::ios::end);
                        other << "more";
                      }
                      if (!other.flush()) return 2;
                      break;
                    }
                  }
                  // The file as the last division finds it: as the routine's
                  // writes kept so far leave it.
                  std::string bytes;
                  if (!detail::ReadWhole(path, bytes)) return 3;
                  std::ofstream(found, std::ios::binary) << bytes;
                  {
                    TSaveJournal save(dir.Path(), "oddělení 3");
                    held(0, last);
                    if (commit) save.Commit();
                  }
                  routine.End();
                  return 0;
                }),
                0);
      std::string want = scratch.Read("found");
      ASSERT_NE(want.substr(0, 4096), last);
      if (commit) {
        if (want.size() < last.size()) want.resize(last.size(), '\0');
        want.replace(0, last.size(), last);
      }
      EXPECT_EQ(FirstDifference(dir.Read("A.DB"), want), std::string::npos);
      EXPECT_FALSE(fs::exists(dir.File(kSaveJournalName)));
    }
  }
}

// A routine keeps its divisions' writes in memory only so far
// (kKeptWriteBytes): a division that starts with more kept makes them in the
// file first, so that the file on the disk holds the divisions before it
// while it runs. Cut short there, the next opening writes those divisions
// and puts back the one under way; the write between failing (a full disk)
// stops the routine before that division, and the next opening writes the
// divisions before it from the journal.
TEST(SaveJournal, ARoutineKeepingMoreThanItsMemoryWritesTheFilesBetweenDivisions) {
  // The first division writes as much as the memory keeps, the second a
  // block after it; each division's bytes are its number.
  const std::string before(4096, 'x');
  const size_t sizes[] = {kKeptWriteBytes, 4096};
  auto after = [&](int divisions) {
    std::string bytes = before;
    for (int n = 1; n <= divisions; ++n) bytes.append(sizes[n - 1], char('0' + n));
    return bytes;
  };
  enum class End { Finished, CutInTheSecond, TheWriteBetweenFailing };
  for (End end : {End::Finished, End::CutInTheSecond, End::TheWriteBetweenFailing}) {
    SCOPED_TRACE(int(end));
    rtl::test::TempDir dir;
    const std::string path = dir.File("A.DB");
    dir.Write("A.DB", before);
    rtl::test::TempDir scratch;
    const std::string found = scratch.File("found");
    const int status = rtl::test::InChildProcess([&] {
      TSaveRoutine routine(dir.Path(), "kopie");
      detail::LockedFile f;
      OpenMode mode = OpenMode::Exclusive;
      f.Open(path, "A", mode);
      for (int n = 1; n <= 2; ++n) {
        if (n == 2 && end == End::TheWriteBetweenFailing) FailFirstWriteOf("A.DB", WriteFailure::Once);
        try {
          TSaveJournal save(dir.Path(), "oddělení " + std::to_string(n));
          if (n == 2) {
            // The file on the disk as the second division finds it.
            std::ifstream in(path, std::ios::binary);
            std::ofstream(found, std::ios::binary)
                << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
          }
          detail::HeldWrites hold;
          const std::string bytes(sizes[n - 1], char('0' + n));
          f.WriteAt(after(n - 1).size(), bytes.data(), bytes.size());
          hold.Write();
          if (n == 2 && end == End::CutInTheSecond) _exit(0);
          save.Commit();
        } catch (const EDatabaseError&) {
          if (n != 2 || end != End::TheWriteBetweenFailing) return 2;
          try {
            routine.End();
          } catch (const EDatabaseError&) {
            return 3;  // the journal stays
          }
          return 4;
        }
      }
      routine.End();
      return 0;
    });
    EXPECT_EQ(status, end == End::TheWriteBetweenFailing ? 3 : 0);
    if (end != End::TheWriteBetweenFailing) {
      EXPECT_EQ(FirstDifference(scratch.Read("found"), after(1)), std::string::npos);
    }
    if (end != End::Finished) {
      ASSERT_TRUE(fs::exists(dir.File(kSaveJournalName)));
      const TRecovery r = RecoverUnfinishedSave(dir.Path());
      EXPECT_EQ(r.result, TRecoveryResult::Replayed);
      EXPECT_EQ(r.replayed, std::vector<std::string>{"oddělení 1"});
    }
    EXPECT_EQ(FirstDifference(dir.Read("A.DB"), after(end == End::Finished ? 2 : 1)), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.File(kSaveJournalName)));
  }
}

// A routine that names its parts, cut at any write while its divisions'
// writes are kept in memory: division 1 keeps as much as the memory keeps,
// division 2 starts by making it in the file, a write between divisions 2
// and 3 makes the routine's checkpoint (division 2's writes made in the
// file, the parts written again, the journal cut), and the routine's end
// makes division 3's. After the next opening the file holds the divisions
// in order up to one, whole, and the parts it tells written are those.
TEST(SaveJournal, ARoutineWithItsWritesKeptCutAtAnyWriteTellsWrittenThePartsTheFileHolds) {
  const std::string before(4096, 'x');
  const size_t sizes[] = {kKeptWriteBytes, 4096, 4096};
  const std::string between = "mezi";
  // The file after `divisions` divisions, and after the write between
  // divisions 2 and 3 (`between`).
  auto after = [&](int divisions, bool written) {
    std::string bytes = before;
    for (int n = 1; n <= divisions; ++n) bytes.append(sizes[n - 1], char('0' + n));
    if (written) bytes.replace(0, between.size(), between);
    return bytes;
  };
  // The files a cut may leave, in order, and the divisions each holds.
  const std::pair<std::string, int> states[] = {{after(0, false), 0}, {after(1, false), 1}, {after(2, false), 2},
                                                {after(2, true), 2},  {after(3, true), 3}};
  std::vector<TRoutinePart> parts;
  for (int n = 1; n <= 3; ++n) parts.push_back({"oddělení " + std::to_string(n)});
  rtl::test::TempDir dir;
  rtl::test::TempDir scratch;
  const std::string path = dir.File("A.DB");
  // The routine, in a child process: the writes it made, at its end.
  auto run = [&](int64_t failAt) {
    return rtl::test::InChildProcess([&] {
      FailTableWritesAfter(failAt, WriteFailure::EndProcess);
      const int64_t start = WritesMade();
      {
        TSaveRoutine routine(dir.Path(), "kopie", parts);
        detail::LockedFile f;
        OpenMode mode = OpenMode::Exclusive;
        f.Open(path, "A", mode);
        for (int n = 1; n <= 3; ++n) {
          if (n == 3) f.WriteAt(0, between.data(), between.size());
          TSaveJournal save(dir.Path(), "oddělení " + std::to_string(n));
          detail::HeldWrites hold;
          const std::string bytes(sizes[n - 1], char('0' + n));
          f.WriteAt(after(n - 1, false).size(), bytes.data(), bytes.size());
          hold.Write();
          save.Commit();
        }
        routine.End();
      }
      std::ofstream(scratch.File("writes")) << WritesMade() - start;
      return 0;
    });
  };
  dir.Write("A.DB", before);
  ASSERT_EQ(run(-1), 0);
  ASSERT_EQ(FirstDifference(dir.Read("A.DB"), states[4].first), std::string::npos);
  const int64_t writes = std::stoll(scratch.Read("writes"));
  size_t last = 0;
  for (int64_t n = 0; n < writes; ++n) {
    SCOPED_TRACE("cut at write " + std::to_string(n) + " of " + std::to_string(writes));
    dir.Write("A.DB", before);
    ASSERT_EQ(run(n), kEndedAtWriteStatus);
    const TRecovery r = RecoverUnfinishedSave(dir.Path());
    EXPECT_FALSE(fs::exists(dir.File(kSaveJournalName)));
    const std::string now = dir.Read("A.DB");
    size_t state = last;
    while (state < std::size(states) && now != states[state].first) ++state;
    ASSERT_LT(state, std::size(states)) << "not the divisions in order, each whole, the write between in its place";
    last = state;
    std::vector<TPartState> want;
    for (int k = 1; k <= 3; ++k) want.push_back(k <= states[state].second ? TPartState::Written : TPartState::Pending);
    std::vector<TPartState> told;
    for (const TRoutinePart& p : r.parts) told.push_back(p.state);
    if (r.result == TRecoveryResult::Nothing) {
      EXPECT_EQ(state, 0u);
    } else {
      EXPECT_EQ(told, want);
    }
  }
  EXPECT_EQ(last, std::size(states) - 1);
}
