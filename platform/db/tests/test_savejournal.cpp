// The save journal as the next program finds it: a save still under way is
// left alone, one whose writer is gone is put back, and one whose tables
// were written after it stopped is left as it is, with its journal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TestTables.h"
#include "db/SaveJournal.h"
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
      struct stat st {};
      ASSERT_EQ(::stat(u.Journal().c_str(), &st), 0);
      struct timespec later[2] = {st.st_mtim, st.st_mtim};
      later[0].tv_sec += 60;
      later[1].tv_sec += 60;
      ASSERT_EQ(::utimensat(AT_FDCWD, u.b.c_str(), later, 0), 0);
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
