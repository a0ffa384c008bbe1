/*
 * Checks how a set of compartments is saved to a QAV file and read back, and how a sharing record
 * beside that file settles who may write. The QavFiles fixture supplies a temporary folder, a
 * builder of small sets and a loader that turns a file into a string of designations, so results
 * are compared by content. SharingLock extends it with a set bound to the file's address and
 * helpers that read or forge the record. Message boxes are queued in the Responder before the call
 * that raises them, and the tests then look at both the answer and the files left on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "PlanTestSupport.h"
#include "forest/ElementSetFiles.h"
#include "forest/PlanHierarchy.h"
#include "framework/ModelStreams.h"
#include "framework/NerionClasses.h"
#include "framework/World.h"
#include "rtl/Application.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

// An element whose value cannot be read: writing it breaks off the save.
class TNecitelnyPrvekQav : public TObecnyLesniPrvek {
  SX_CLASS(TNecitelnyPrvekQav)
 public:
  // Hodnota is registered as a property with this getter, so a save that reads the properties
  // meets the exception after writing has begun.
  std::string GetHodnota() { throw Exception("disk plný"); }
  void SetHodnota(const std::string&) {}
};

const TClassInfo& TNecitelnyPrvekQav::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TNecitelnyPrvekQav>("TNecitelnyPrvekQav", &TObecnyLesniPrvek::StaticClass(), "Testy")
          .prop("Hodnota", &TNecitelnyPrvekQav::GetHodnota, &TNecitelnyPrvekQav::SetHodnota);
  return info;
}

namespace {

namespace fs = std::filesystem;

struct QavFiles : ::testing::Test {
  rtl::test::TempDir dir;
  TWorld world;
  std::string path;

  void SetUp() override {
    RegisterForestBaseClasses();
    RegisterElementClass(TNecitelnyPrvekQav::StaticClass());
    // Names the file without creating it, so a test starts with no file unless it writes one.
    path = dir.File("HsPhs.QAV");
  }
  void TearDown() override { Application().DiscardPending(); }

  // A set of compartments with the designations.
  static std::unique_ptr<TDilecMN> Dilce(std::initializer_list<const char*> designations) {
    auto set = std::make_unique<TDilecMN>();
    set->SetName("Dilce");
    // The designation goes into DIL as well as the name, because DIL is what Designations reads
    // back.
    for (const char* d : designations) Add<TDilec>(set.get(), d)->DIL = d;
    return set;
  }
  // Joins the designations without a separator, so {"1", "2", "3"} gives "123"; use one-character
  // designations to keep results unambiguous. A null or a root of another class gives "?", which
  // tells a failed load from an empty set's "".
  static std::string Designations(TElement* loaded) {
    auto* set = dynamic_cast<TDilecMN*>(loaded);
    if (!set) return "?";
    std::string out;
    for (TElement* e : set->Prvky()) out += static_cast<TDilec*>(e)->DIL;
    return out;
  }
  std::string Loaded(const std::string& file) {
    // The loaded root belongs to the caller. Passing true asks for a message when the file is
    // missing, so an unexpected absence also fails through the Responder.
    std::unique_ptr<TOwnerEntity> back(LoadQavFile(file, true, {}));
    return Designations(back.get());
  }
  std::string Backup(int k) const { return QavSiblingName(path, std::to_string(k)); }
};

TEST_F(QavFiles, SiblingAndRecordNames) {
  // The suffix goes before the extension, or at the end when there is none, while the record name
  // swaps the extension for UZI.
  EXPECT_EQ(QavSiblingName("C:\\data\\HsPhs.QAV", "2"), "C:\\data\\HsPhs2.QAV");
  EXPECT_EQ(QavSiblingName("C:\\data\\HsPhs.QAV", "nn"), "C:\\data\\HsPhsnn.QAV");
  EXPECT_EQ(QavSiblingName("data/HsPhs", "1"), "data/HsPhs1");
  // A dot in a folder name is no extension.
  EXPECT_EQ(QavSiblingName("C:\\dat.a\\HsPhs", "1"), "C:\\dat.a\\HsPhs1");
  EXPECT_EQ(QavSharingRecordName("C:\\data\\VybDTO.QAV"), "C:\\data\\VybDTO.UZI");
  EXPECT_EQ(QavSharingRecordName("C:\\data\\VybDTO"), "C:\\data\\VybDTO.UZI");
}

TEST_F(QavFiles, TwoBackupsRotateAndTheNewFileReadsBack) {
  // The old files hold plain text, not QAV data: rotation has to move them as they are, without
  // reading them.
  dir.Write("HsPhs.QAV", "stary P");
  dir.Write("HsPhs1.QAV", "zaloha 1");
  dir.Write("HsPhs2.QAV", "zaloha 2");
  auto set = Dilce({"1", "2", "3"});
  ASSERT_TRUE(SaveQavFile(set.get(), path, 2));
  // Each file moves up one place: the old P becomes backup 1, backup 1 becomes backup 2, and the
  // former "zaloha 2" is dropped because two backups are the limit.
  EXPECT_EQ(dir.Read("HsPhs2.QAV"), "zaloha 1");
  EXPECT_EQ(dir.Read("HsPhs1.QAV"), "stary P");
  EXPECT_FALSE(rtl::FileExists(QavSiblingName(path, "3")));
  EXPECT_EQ(Loaded(path), "123");
  // A second save moves the first one into backup 1.
  auto next = Dilce({"4"});
  ASSERT_TRUE(SaveQavFile(next.get(), path, 2));
  EXPECT_EQ(dir.Read("HsPhs2.QAV"), "stary P");
  EXPECT_EQ(Loaded(Backup(1)), "123");
  EXPECT_EQ(Loaded(path), "4");
  // Nothing of the writing is left beside the files.
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path())) files += entry.is_regular_file() ? 1 : 0;
  // P and its two backups make three; a temporary file left behind would make four.
  EXPECT_EQ(files, 3u);
}

TEST_F(QavFiles, NoBackupsOverwritesAndTouchesNone) {
  dir.Write("HsPhs.QAV", "stary P");
  dir.Write("HsPhs1.QAV", "zaloha 1");
  auto set = Dilce({"7"});
  // With a count of 0 the old P is replaced outright, and a backup from earlier saves stays as it
  // was.
  ASSERT_TRUE(SaveQavFile(set.get(), path, 0));
  EXPECT_EQ(Loaded(path), "7");
  EXPECT_EQ(dir.Read("HsPhs1.QAV"), "zaloha 1");
  EXPECT_FALSE(rtl::FileExists(Backup(2)));
}

TEST_F(QavFiles, ASaveCreatesTheMissingFolders) {
  const std::string deep = dir.File("a/b/c/OddSkBlMap.QAV");
  auto set = Dilce({"1"});
  ASSERT_TRUE(SaveQavFile(set.get(), deep, 1));
  EXPECT_EQ(Loaded(deep), "1");
  // One backup was allowed, but there was no earlier file to move into it.
  EXPECT_FALSE(rtl::FileExists(QavSiblingName(deep, "1")));
}

// Every failed save shows its step and leaves the file and its backups byte for byte.
TEST_F(QavFiles, AFailedSaveKeepsTheFileAndItsBackups) {
  auto good = Dilce({"1", "2"});
  ASSERT_TRUE(SaveQavFile(good.get(), path, 0));
  dir.Write("HsPhs1.QAV", "zaloha 1");
  dir.Write("HsPhs2.QAV", "zaloha 2");
  const std::string before = dir.Read("HsPhs.QAV");

  // An element that cannot be written: the save breaks off while writing.
  auto broken = Dilce({"3"});
  // The unreadable element sits beneath the compartment, so the save fails inside the tree and not
  // at its root.
  broken->GetDilec()->SetNextElement(new TNecitelnyPrvekQav);
  // The number closing the message names the step that failed: 5 for writing here, 8 for moving
  // the backups and 1 for making the folder further down.
  rtl::test::Responder().Expect(rtl::mrOk, "Chyba při ukládání do bloku \"" + path + "\"  č.5");
  EXPECT_FALSE(SaveQavFile(broken.get(), path, 2));
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(dir.Read("HsPhs.QAV"), before);
  EXPECT_EQ(dir.Read("HsPhs1.QAV"), "zaloha 1");
  EXPECT_EQ(dir.Read("HsPhs2.QAV"), "zaloha 2");
  EXPECT_EQ(Loaded(path), "12");
  // The new content is written under this name beside the target, and a failed save must remove
  // it.
  EXPECT_FALSE(rtl::FileExists(path + ".~uklada"));

  // Backups that cannot be moved (a folder stands in the place of backup 2):
  // the written file is dropped, nothing is replaced.
  rtl::DeleteFile(Backup(2));
  // The file of that name had to be deleted first, since a folder cannot be made where a file
  // stands.
  ASSERT_TRUE(rtl::ForceDirectories(Backup(2)));
  rtl::test::Responder().Expect(rtl::mrOk, "  č.8");
  EXPECT_FALSE(SaveQavFile(good.get(), path, 2));
  EXPECT_EQ(dir.Read("HsPhs.QAV"), before);
  // Backup 1 must still be in place although the rotation had been started.
  EXPECT_EQ(dir.Read("HsPhs1.QAV"), "zaloha 1");
  EXPECT_FALSE(rtl::FileExists(path + ".~uklada"));

  // A folder that cannot be made (a file stands in its place).
  dir.Write("soubor", "x");
  rtl::test::Responder().Expect(rtl::mrOk, "  č.1");
  EXPECT_FALSE(SaveQavFile(good.get(), dir.File("soubor/HsPhs.QAV"), 2));
  EXPECT_EQ(dir.Read("soubor"), "x");
}

TEST_F(QavFiles, AFolderThatCannotBeWrittenKeepsTheFiles) {
  // Root ignores the permission bits, so the save would succeed and the test would prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  const std::string locked = dir.File("zamceno/");
  ASSERT_TRUE(rtl::ForceDirectories(locked));
  const std::string file = locked + "HsPhs.QAV";
  auto good = Dilce({"1"});
  ASSERT_TRUE(SaveQavFile(good.get(), file, 2));
  rtl::WriteFileBytes(QavSiblingName(file, "1"), "zaloha 1");
  std::string before;
  rtl::ReadFileBytes(file, before);
  // Read and execute without write: existing files can still be opened, but no entry can be
  // created or renamed in the folder, so the save stops at its writing step.
  fs::permissions(rtl::LocalPath(locked), fs::perms::owner_read | fs::perms::owner_exec);
  auto other = Dilce({"2"});
  rtl::test::Responder().Expect(rtl::mrOk, "  č.5");
  EXPECT_FALSE(SaveQavFile(other.get(), file, 2));
  // Write access is given back before the checks so that the temporary folder can be cleaned up.
  // The check above is an EXPECT, not an ASSERT, so its failure cannot skip this line.
  fs::permissions(rtl::LocalPath(locked), fs::perms::owner_all);
  std::string after, backup;
  rtl::ReadFileBytes(file, after);
  rtl::ReadFileBytes(QavSiblingName(file, "1"), backup);
  EXPECT_EQ(after, before);
  EXPECT_EQ(backup, "zaloha 1");
}

TEST_F(QavFiles, TheReplacementFileIsReadWhenNewerAndDeletedWhenOlder) {
  // The replacement stands beside P as HsPhsnn.QAV.
  const std::string replacement = QavSiblingName(path, "nn");
  // Only the replacement exists: it is read.
  auto fresh = Dilce({"9"});
  ASSERT_TRUE(SaveQavFile(fresh.get(), replacement, 0));
  EXPECT_EQ(Loaded(path), "9");
  EXPECT_TRUE(rtl::FileExists(replacement));

  // Older than P: deleted, P is read.
  auto current = Dilce({"5"});
  ASSERT_TRUE(SaveQavFile(current.get(), path, 0));
  const auto now = fs::last_write_time(rtl::LocalPath(path));
  // The times are set by hand because two saves in quick succession may carry the same or nearly
  // the same time.
  fs::last_write_time(rtl::LocalPath(replacement), now - std::chrono::hours(1));
  EXPECT_EQ(Loaded(path), "5");
  EXPECT_FALSE(rtl::FileExists(replacement));

  // Newer than P: read instead of P, and kept.
  ASSERT_TRUE(SaveQavFile(fresh.get(), replacement, 0));
  // P has not been written since its time was taken, so this is one hour later than P.
  fs::last_write_time(rtl::LocalPath(replacement), now + std::chrono::hours(1));
  EXPECT_EQ(Loaded(path), "9");
  EXPECT_TRUE(rtl::FileExists(replacement));
}

TEST_F(QavFiles, AWrapperRootGivesItsFirstElement) {
  auto wrapper = std::make_unique<TOwnerEntity>();
  wrapper->SetName("BaUKL");
  auto set = Dilce({"1", "2"});
  // The wrapper takes over the set, hence release(); keeping it in the unique_ptr as well would
  // free it twice.
  wrapper->SetNextElement(set.release());
  ASSERT_TRUE(SaveQavFile(wrapper.get(), path, 0));
  std::unique_ptr<TOwnerEntity> back(LoadQavFile(path, true, {}));
  ASSERT_TRUE(back);
  // Designations answers "?" for a plain wrapper, so "12" shows that the set inside it was
  // returned.
  EXPECT_EQ(Designations(back.get()), "12");
  // The caller owns it alone.
  EXPECT_EQ(back->GetOwnersCount(), 0);
}

TEST_F(QavFiles, MissingOrUnreadableFilesGiveNothing) {
  // No message unless asked for (an unexpected message fails the test).
  EXPECT_EQ(LoadQavFile(path, false, {}), nullptr);
  rtl::test::Responder().Expect(rtl::mrOk, "Soubor \"" + rtl::ShownPath(path) + "\" neexistuje.");
  EXPECT_EQ(LoadQavFile(path, true, {}), nullptr);

  dir.Write("HsPhs.QAV", "QAV0 to není");
  // The false argument silences the missing-file message alone; a file that exists but cannot be
  // used is reported regardless.
  rtl::test::Responder().Expect(rtl::mrOk, "Soubor \"" + path + "\" nejde načíst jako Qav.");
  EXPECT_EQ(LoadQavFile(path, false, {}), nullptr);

  // A bare TEntity can be saved, but it is no TOwnerEntity, so the load refuses it after reading.
  auto plain = std::make_unique<TEntity>();
  ASSERT_TRUE(SaveQavFile(plain.get(), path, 0));
  rtl::test::Responder().Expect(rtl::mrOk, "Soubor \"" + path + "\" neobsahuje TOwnerEntity.");
  EXPECT_EQ(LoadQavFile(path, false, {}), nullptr);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

// ---------------------------------------------------------------- sharing lock

struct SharingLock : QavFiles {
  // Built with the fixture, before SetUp has filled path, which is why the address is given to it
  // later.
  std::unique_ptr<TDilecMN> set = Dilce({"1"});
  std::string record;
  const std::string me = rtl::ComputerName();

  void SetUp() override {
    // Must come first: it fills path, from which the set's address and the record's name are
    // taken.
    QavFiles::SetUp();
    set->SetAdresaQavu(path);
    set->KontrolovatSdileni = true;
    set->SetHistoryText("h1");
    record = QavSharingRecordName(path);
  }
  // Opens the record anew at each call, so the answer is what stands on disk; "?" means no record
  // or no entry.
  std::string Holder() const { return rtl::TIniFile(record).ReadString("Sdileni", "Prave_uziva", "?"); }
  void Holds(const std::string& who) const { rtl::TIniFile(record).WriteString("Sdileni", "Prave_uziva", who); }
};

TEST_F(SharingLock, NobodyOrAMissingRecordGivesTheLockWithoutAQuestion) {
  for (bool withRecord : {false, true}) {
    SCOPED_TRACE(withRecord);
    // The first round leaves a record behind, so it is deleted before the second chooses its own
    // start.
    rtl::DeleteFile(record);
    if (withRecord) Holds("nikdo");
    set->SetPouzeCteni(false);
    EXPECT_FALSE(set->GetPouzeCteni());
    EXPECT_EQ(Holder(), me);
    set->SetPouzeCteni(true);
    EXPECT_TRUE(set->GetPouzeCteni());
    // Releasing keeps the record and writes "nikdo", the same value that counts as free when the
    // lock is taken.
    EXPECT_EQ(Holder(), "nikdo");
  }
  // This computer holding it already: no question either.
  Holds(me);
  set->SetPouzeCteni(false);
  EXPECT_FALSE(set->GetPouzeCteni());
  EXPECT_TRUE(rtl::test::Responder().Requests.empty());
}

TEST_F(SharingLock, AnotherHolderIsAskedFor) {
  struct Case {
    int answer;
    bool readOnly;
    // Null means the lock passes to this computer, whose name is known only at run time; otherwise
    // the record must stay byte for byte.
    const char* holderAfter;
  };
  for (const Case& c : {Case{rtl::mrNo, true, "STANICE-7"}, Case{rtl::mrCancel, true, "STANICE-7"},
                        Case{rtl::mrYes, false, nullptr}}) {
    SCOPED_TRACE(c.answer);
    Holds("STANICE-7");
    std::string before = dir.Read("HsPhs.UZI");
    // Requests pile up between rounds, and the check for exactly one question needs an empty list.
    rtl::test::Responder().Clear();
    rtl::test::Responder().Expect(c.answer, "je uživatelem \"STANICE-7\" již otevřen pro zápis.");
    set->SetPouzeCteni(false);
    EXPECT_EQ(set->GetPouzeCteni(), c.readOnly);
    if (c.holderAfter) EXPECT_EQ(dir.Read("HsPhs.UZI"), before);
    else EXPECT_EQ(Holder(), me);
    ASSERT_EQ(rtl::test::Responder().Requests.size(), 1u);
    const rtl::DialogRequest& asked = rtl::test::Responder().Requests.front();
    EXPECT_EQ(asked.kind, rtl::DialogRequest::Kind::Question3);
    EXPECT_EQ(asked.Lines[0], "Soubor \"" + path + "\"");
    EXPECT_EQ(asked.Lines[2], "Pokud jej přepišete, nemusí se zapsat některé změny. Chcete přesto zapsat?");
    EXPECT_EQ(asked.Left, 10);
    EXPECT_EQ(asked.Width, 620);
    // Yes and No are the buttons offered, yet mrCancel can still come back, and the cases above
    // treat it like No.
    EXPECT_EQ(asked.Buttons, (std::vector<int>{rtl::mrYes, rtl::mrNo}));
    set->SetPouzeCteni(true);
  }
}

TEST_F(SharingLock, ReleasingLeavesAnotherHoldersRecordAlone) {
  set->SetPouzeCteni(false);
  // Plays another computer taking the record over while this set is still open for writing; the
  // release must not overwrite it with "nikdo".
  Holds("STANICE-7");
  set->SetPouzeCteni(true);
  EXPECT_EQ(Holder(), "STANICE-7");
  // A name that only begins with this computer's name is another computer's.
  set->KontrolovatSdileni = true;
  Holds(me);
  set->SetPouzeCteni(false);
  // Guards the comparison of names: matching by prefix would take this holder for this computer
  // and release its lock.
  Holds(me + "x");
  set->SetPouzeCteni(true);
  EXPECT_EQ(Holder(), me + "x");
}

TEST_F(SharingLock, WithoutSharingCheckNoRecordIsTouched) {
  set->KontrolovatSdileni = false;
  set->SetPouzeCteni(false);
  EXPECT_FALSE(set->GetPouzeCteni());
  set->SetPouzeCteni(true);
  EXPECT_TRUE(set->GetPouzeCteni());
  set->SetPouzeCteni(false);
  EXPECT_FALSE(rtl::FileExists(record));
}

TEST_F(SharingLock, ARecordThatCannotBeWrittenIsReported) {
  // The folder chybi does not exist, so the record has nowhere to be written.
  set->SetAdresaQavu(dir.File("chybi/HsPhs.QAV"));
  rtl::test::Responder().Expect(rtl::mrOk, " chyba v TLesniMnozina.SetPouzeCteni chy=14");
  rtl::test::Responder().Expect(rtl::mrOk, "AO=" + set->AdresaQavu());
  // The third message repeats the history text that SetUp gave the set.
  rtl::test::Responder().Expect(rtl::mrOk, "historie=h1");
  set->SetPouzeCteni(false);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // Unlike a save, taking the lock does not create missing folders.
  EXPECT_FALSE(rtl::DirectoryExists(dir.File("chybi")));
}

}  // namespace
