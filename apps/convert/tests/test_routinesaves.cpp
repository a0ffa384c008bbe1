// A routine that stores divisions into a data directory is one save: a
// division that cannot be stored (every write failing from the middle of the
// routine's save on, as on a full disk) stops it, the target's tables go back
// to what they held before the routine, the user is told once, and no success
// is reported; a routine whose process ends there leaves a target that the
// next opening puts back. A target that keeps its data takes no division it
// holds already, and "ukončit" ends a routine before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "MoventaTestSupport.h"
#include "Ovr98StructureSupport.h"
#include "db/SaveJournal.h"
#include "db/TableFile.h"
#include "forest/ModelSwitches.h"
#include "moventa/ConversionFrame.h"
#include "moventa/CorrectionDialog.h"
#include "moventa/DivisionChange.h"
#include "moventa/EvidenceTables.h"
#include "moventa/IdcTransfers.h"
#include "moventa/SelectionDialogs.h"
#include "moventa/Lhp160Import.h"
#include "moventa/SingleStepPasses.h"
#include "UnitGenerator.h"
#include "moventa/ImportStandard.h"
#include "moventa/MainWindow.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "store/Ovr98.h"
#include "store/Ovr98Sample.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;
namespace fs = std::filesystem;
using Bytes = std::map<std::string, std::string>;

namespace {

const char* const kFailed = " se nezdařilo; data zůstala ve stavu před uložením.";

// Puts a folder back as `bytes` held it, removing every other file.
void PutBack(const std::string& dir, const Bytes& bytes) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && !bytes.count(e.path().filename().string())) fs::remove(e.path());
  for (const auto& [name, b] : bytes)
    std::ofstream(fs::path(dir) / name, std::ios::binary | std::ios::trunc).write(b.data(), std::streamsize(b.size()));
}

// The routines under test, each run from the same state: `atStart` is called
// once the target is chosen and before anything of the routine's save.
struct RoutineSave : TRoutineTest {
  enum class Target { SampleU2, NewDirectory, NumberedCopy };
  std::string iskvr;
  std::string newDir;
  void SetUp() override {
    TRoutineTest::SetUp();
    iskvr = data.fx.Home + "ISKVR";
    rtl::ForceDirectories(iskvr);
    // A new directory as the chooser makes it: the empty tables.
    newDir = data.fx.Home + "LHP/NOVY";
    rtl::ForceDirectories(newDir);
    CreateDataTables98(newDir);
    // Three divisions in the exchange files.
    WriteDataFile(iskvr + "/PP.FST", {"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "ZAST"},
                  {{"1", "A", "1", "1a/1", "1", "SM", "100"},
                   {"2", "B", "2", "2b/1", "1", "BK", "100"},
                   {"3", "C", "3", "3c/1", "1", "DB", "100"}});
    WriteDataFile(iskvr + "/LHC.FST", {"LHC_KOD", "LHC_KOD_ID", "LHC_NAZ"}, {{"123", "4", "Lesy"}});
    // The one message of a failed routine (counted below) and the next
    // opening's report of a save cut short.
    Tolerated = {kFailed, "Poslední uložení"};
  }
  std::string TargetDir(Target t) const {
    return t == Target::SampleU2 ? data.Target : t == Target::NewDirectory ? newDir : data.fx.DataDir;
  }

  // The frame copying every division; false when it did not succeed.
  bool RunFrame(Target t, const std::function<void()>& atStart) {
    data.chooser.Directories = {data.fx.DataDir, TargetDir(t)};
    TConversionFrame frame(*unit);
    frame.NumberedCopy = t == Target::NumberedCopy;
    frame.AskBackup = [&](const std::string&, const std::string&) -> TBackupChoice {
      ++backupQuestions;
      return TBackupChoice::ZALX;
    };
    frame.BeforeEmptying = [&](TOvr98&) {
      atStart();
      return true;
    };
    const bool ok = frame.Run();
    return ok;
  }
  // The exchange import of the 2000 layout.
  bool RunImport(Target t, const std::function<void()>& atStart) {
    data.chooser.Directories = {TargetDir(t)};
    startHook = atStart;
    bool ok = false;
    {
      THookedChooser hooked(*this);
      ok = ImportStandard2000(98, nullptr, nullptr, iskvr, *unit);
    }
    unit->SetOvr98(nullptr);
    return ok;
  }

  int backupQuestions = 0;
  // The chooser that calls the start hook when the target is chosen.
  std::function<void()> startHook;
  struct THookedChooser : TChooserDouble {
    RoutineSave& test;
    explicit THookedChooser(RoutineSave& t) : test(t) {
      Directories = t.data.chooser.Directories;
      SetStoreDialogs(this);
    }
    ~THookedChooser() { SetStoreDialogs(&test.data.chooser); }
    std::string SelectDbTable(bool n, const std::string& initial, const std::string& title) override {
      std::string chosen = TChooserDouble::SelectDbTable(n, initial, title);
      if (test.startHook) test.startHook();
      return chosen;
    }
  };
};

// Every write from the middle of the routine's save on fails (the tables
// are written at its end, each once): the one message for the save of the
// data, no success, the source as it was and the target
// as before the routine (a numbered copy removed, DATA on the source); the
// process ended at that write leaves a target that reads as before once
// opened again.
TEST_F(RoutineSave, AFailedDivisionPutsTheTargetBackAndTellsOnce) {
  struct Case {
    const char* name;
    bool import;
    Target target;
  };
  const Case cases[] = {{"frame into U2", false, Target::SampleU2},
                        {"frame into a new directory", false, Target::NewDirectory},
                        {"frame into the numbered copy", false, Target::NumberedCopy},
                        {"2000 import into U2", true, Target::SampleU2},
                        {"2000 import into a new directory", true, Target::NewDirectory}};
  const Bytes source = store::test::FolderBytes(data.fx.DataDir);
  const std::string copy = data.fx.DataDir + "(1)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = c.target == Target::NumberedCopy ? copy : TargetDir(c.target);
    const Bytes before = c.target == Target::NumberedCopy ? Bytes{} : store::test::FolderBytes(target);
    auto reset = [&] {
      if (c.target == Target::NumberedCopy) {
        fs::remove_all(copy);
      } else {
        PutBack(target, before);
      }
      PutBack(data.fx.DataDir, source);
      data.fx.SetRdz("DATA", "PATH=" + data.fx.DataDir);
      responder.Clear();
      unit = std::make_unique<TLesniCelek>();
      unit->ProgressEdit = &lines;
    };
    auto run = [&](const std::function<void()>& atStart) {
      return c.import ? RunImport(c.target, atStart) : RunFrame(c.target, atStart);
    };
    // A clean run: the writes of the routine's save.
    int64_t start = 0;
    if (c.import) responder.Expect(1, "hotovo");
    ASSERT_TRUE(run([&] { start = db::WritesMade(); }));
    const int64_t writes = db::WritesMade() - start;
    ASSERT_GT(writes, 10);
    reset();

    // Every write failing from the middle one on.
    backupQuestions = 0;
    const bool ok = run([&] { db::FailTableWritesAfter(writes / 2, db::WriteFailure::AllLater); });
    db::FailTableWritesAfter(-1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(backupQuestions, 0);
    ASSERT_EQ(responder.Shown.size(), 1u) << responder.Shown.front();
    EXPECT_EQ(responder.Shown[0].rfind("Uložení dat se nezdařilo", 0), 0u) << responder.Shown[0];
    EXPECT_NE(responder.Shown[0].find(kFailed), std::string::npos) << responder.Shown[0];
    EXPECT_TRUE(store::test::FolderBytes(data.fx.DataDir) == source);
    if (c.target == Target::NumberedCopy) {
      EXPECT_FALSE(fs::exists(copy));
    } else {
      EXPECT_TRUE(store::test::FolderBytes(target) == before);
    }
    // After a numbered copy DATA names the source (a target chosen in the
    // chooser becomes DATA, as always).
    if (c.target == Target::NumberedCopy) {
      EXPECT_EQ(data.Rdz("DATA"), "PATH=" + data.fx.DataDir);
    }
    reset();

    // The process ended at that write.
    const int status = rtl::test::InChildProcess([&] {
      run([&] { db::FailTableWritesAfter(writes / 2, db::WriteFailure::EndProcess); });
      return 0;
    });
    EXPECT_EQ(status, db::kEndedAtWriteStatus);
    if (c.target == Target::NumberedCopy) {
      EXPECT_EQ(data.Rdz("DATA"), "PATH=" + data.fx.DataDir);
    }
    EXPECT_TRUE(store::test::FolderBytes(data.fx.DataDir) == source);
    // Opened again, the target reads as before; a numbered copy that stayed
    // gets back its empty tables.
    if (fs::exists(target)) {
      EXPECT_EQ(CountRows(target, "TB_ODD"), 0);
      EXPECT_FALSE(fs::exists(fs::path(target) / db::kSaveJournalName));
    }
    if (c.target != Target::NumberedCopy) {
      EXPECT_TRUE(store::test::FolderBytes(target) == before);
    }
    reset();
  }
}

// A target kept as it is that already holds a division the source brings
// refuses the routine with one message naming those divisions; nothing of
// it is written and no success is told.
TEST_F(RoutineSave, ADivisionTheTargetHoldsIsNeverStoredTwice) {
  WriteDataFile(iskvr + "/PP.FST", {"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "ZAST"},
                {{std::to_string(data.Divisions[0]), "A", "1", "1a/1", "1", "SM", "100"},
                 {"999", "B", "2", "2b/1", "1", "BK", "100"},
                 {std::to_string(data.Divisions[2]), "C", "3", "3c/1", "1", "DB", "100"}});
  const std::string named = "Cílová data už obsahují oddělení " + std::to_string(data.Divisions[0]) + ", " +
                            std::to_string(data.Divisions[2]) + ", která se mají uložit. Nic nebylo uloženo.";
  const Bytes unitBytes = store::test::FolderBytes(data.fx.DataDir);
  // The 2000 edition never empties; the 1998 one answered "Ne".
  data.chooser.Directories = {data.fx.DataDir};
  responder.Expect(1, named);
  EXPECT_FALSE(ImportStandard2000(98, nullptr, nullptr, iskvr, *unit));
  unit->SetOvr98(nullptr);
  EXPECT_TRUE(store::test::FolderBytes(data.fx.DataDir) == unitBytes);

  struct TAnswerNo : TChooserDouble {
    TQuestionAnswer AskQuestion(const TQuestionRequest&) override {
      ++Questions;
      return TQuestionAnswer::No;
    }
  } no;
  no.Directories = {data.fx.DataDir};
  SetStoreDialogs(&no);
  responder.Expect(1, named);
  EXPECT_FALSE(ImportStandard98(98, nullptr, iskvr, *unit));
  unit->SetOvr98(nullptr);
  EXPECT_EQ(no.Questions, 1);
  EXPECT_TRUE(store::test::FolderBytes(data.fx.DataDir) == unitBytes);

  // The frame into a copy of the unit, answered "Ne".
  const std::string kept = data.NewLayout("U3");
  for (const auto& e : fs::directory_iterator(data.fx.DataDir))
    fs::copy_file(e.path(), fs::path(kept) / e.path().filename(), fs::copy_options::overwrite_existing);
  const Bytes keptBytes = store::test::FolderBytes(kept);
  no.Directories = {data.fx.DataDir, kept};
  std::string list;
  for (int d : data.Divisions) list += (list.empty() ? "" : ", ") + std::to_string(d);
  responder.Expect(1, "Cílová data už obsahují oddělení " + list + ", která se mají uložit.");
  {
    TConversionFrame frame(*unit);
    EXPECT_FALSE(frame.Run());
  }
  EXPECT_TRUE(store::test::FolderBytes(kept) == keptBytes);
  EXPECT_TRUE(store::test::FolderBytes(data.fx.DataDir) == unitBytes);
  EXPECT_TRUE(responder.AllAnswered());
  SetStoreDialogs(&data.chooser);
}

// "ukončit" to the emptying question ends the routine before anything is
// written.
TEST_F(RoutineSave, UkoncitEndsTheRoutineBeforeAnythingIsWritten) {
  const std::string kept = data.NewLayout("U3");
  for (const auto& e : fs::directory_iterator(data.fx.DataDir))
    fs::copy_file(e.path(), fs::path(kept) / e.path().filename(), fs::copy_options::overwrite_existing);
  const Bytes keptBytes = store::test::FolderBytes(kept);
  struct TAnswerEnd : TChooserDouble {
    TQuestionAnswer AskQuestion(const TQuestionRequest&) override { return TQuestionAnswer::NoToAll; }
  } end;
  end.Directories = {data.fx.DataDir, kept};
  SetStoreDialogs(&end);
  Application().ResetTerminated();
  bool stepRan = false;
  {
    TConversionFrame frame(*unit);
    frame.ProcessDivision = [&](TOddeleni&) { stepRan = true; };
    EXPECT_FALSE(frame.Run());
  }
  EXPECT_FALSE(stepRan);
  EXPECT_TRUE(Application().Terminated());
  EXPECT_TRUE(store::test::FolderBytes(kept) == keptBytes);
  Application().ResetTerminated();
  SetStoreDialogs(&data.chooser);
}

// The imports started from the window with the settings of the run script
// (prepare-home.sh) ask for their target; pointed at the sample unit itself,
// with its own exchange files, they stop naming the divisions it holds (the
// 1998 edition after "Ne" to emptying it), and every file of the unit stays.
TEST(RoutineSaveFromTheWindow, TheImportsAskForTheirTargetAndRefuseTheUnitItself) {
  ui::test::EnsureApplication();
  rtl::test::RunHome run;
  ASSERT_TRUE(run.Prepare()) << run.Output;
  rtl::SetHomeFolder(run.Home());
  const std::string unitDir = run.Home() + "LHP/U1";
  unitgen::WriteExchangeFiles(SX_SAMPLE_DATA_DIR, unitDir);
  const Bytes before = store::test::FolderBytes(unitDir);
  rtl::TScriptedResponder responder;
  responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
  rtl::SetUserInteraction(&responder);
  struct TAnswerNo : TChooserDouble {
    TQuestionAnswer AskQuestion(const TQuestionRequest&) override {
      ++Questions;
      return TQuestionAnswer::No;
    }
  } chooser;
  SetStoreDialogs(&chooser);
  ResetModelSwitches();
  BindImportStandardRoutines();
  {
    TFPrev_hl window(nullptr);
    window.FormCreate();
    window.FormShow();
    const std::pair<const char*, const char*> buttons[] = {{"ButImp2000", "Import ze standardu 2000 nebyl proveden."},
                                                           {"ButISdo98", "Operace nebyla provedena"}};
    for (const auto& [button, notDone] : buttons) {
      SCOPED_TRACE(button);
      chooser.Searches = {{true, unitDir + "/ISKVR", {}}};
      chooser.Directories = {unitDir};
      chooser.Titles.clear();
      window.Edit1->SetText("");
      responder.Expect(rtl::mrOk, "Cílová data už obsahují oddělení 1, 2, 3, která se mají uložit. Nic nebylo uloženo.");
      window.RunButton(button);
      EXPECT_TRUE(responder.AllAnswered());
      EXPECT_EQ(chooser.Titles, std::vector<std::string>{"Vyhledej adresář dat silvarexu."});
      EXPECT_EQ(window.Edit1->Text(), notDone);
      window.RecreateUnit();
      EXPECT_TRUE(store::test::FolderBytes(unitDir) == before);
    }
    EXPECT_EQ(chooser.Questions, 1);  // the 1998 edition's emptying question
  }
  for (const char* b : {"ButPrenasec", "ButISdo98", "ButImp2000", "ButzISdoUkvr", "Button9", "ButIsDoIIdcDaz"})
    BindMoventaRoutine(b, {});
  SetStoreDialogs(nullptr);
  rtl::SetUserInteraction(nullptr);
  rtl::SetHomeFolder("");
  ResetModelSwitches();
}

}  // namespace

// ---------------------------------------------------------------- cancelled routines

namespace {

struct CancelledRoutine : TRoutineTest {};

}  // namespace

// A routine cancelled at one of its questions, or stopped by a missing
// settings file, ends on its button's text told as not carried out, in place
// of the previous routine's text, and leaves the unit's files as they were.
TEST_F(CancelledRoutine, EndsOnItsNotCarriedOutText) {
  ui::test::EnsureApplication();
  BindCorrectionRoutines();
  BindSingleStepPasses();
  BindDivisionChange();
  BindLhp160Routines();
  BindEvidenceTables();
  BindIdcTransferRoutines();
  BindSelectionRoutines();
  const Bytes before = TreeBytes(data.fx.DataDir);
  // A target that holds divisions: its emptying is asked.
  const std::string heldTarget = data.NewLayout("U4");
  for (const auto& e : fs::directory_iterator(data.fx.DataDir))
    fs::copy_file(e.path(), fs::path(heldTarget) / e.path().filename(), fs::copy_options::overwrite_existing);
  const Bytes heldBefore = TreeBytes(heldTarget);
  struct Case {
    const char* button;
    std::function<void()> cancel;  // how the routine's question is answered
    const char* text;
  };
  auto noDialog = [] {};
  const Case cases[] = {
      // "Storno" in the correction switches.
      {"Button15", [] { ui::test::WhenModal([](TForm* f) { f->Close(); }); },
       "Z silvarexu 2000 do silvarexu 2000 nebylo provedeno."},
      {"Button19", [] { ui::test::WhenModal([](TForm* f) { f->Close(); }); },
       "Z silvarexu 2000 do silvarexu 2000 nebylo provedeno."},
      // "Opustit" in the choice of a table or of files.
      {"Button16", noDialog, "Z silvarexu do silvarexu TV dle Stibory nebylo provedeno."},
      {"Button11", noDialog, "Z silvarexu do silvarexu Změna rozdělení nebylo provedeno."},
      {"Button10", noDialog, "Z silvarexu do silvarexu Změna rozdělení nebylo provedeno."},
      {"ButLHP160SILVAREX98", [this] { data.chooser.Directories = {data.Target}; },
       "Operace z věty LHP 160 do silvarexu 98 nebyla provedena"},
      // "Opustit" in the question for the target's data directory, and
      // "ukončit" in the question whether to empty a target holding
      // divisions: the routine ends, the program goes on.
      {"ButLHP160SILVAREX98", [this] { responder.Expect(rtl::mrOk, "Neúspěšné otevření souboru s údaji."); },
       "Operace z věty LHP 160 do silvarexu 98 nebyla provedena"},
      {"ButLHP160SILVAREX98",
       [this, heldTarget] {
         data.chooser.Directories = {heldTarget};
         data.chooser.Answer = TQuestionAnswer::NoToAll;
       },
       "Operace z věty LHP 160 do silvarexu 98 nebyla provedena"},
      // No folder of the evidence tables chosen.
      {"ButNacEvid", noDialog, "Z silvarexu do silvarexu načtení hodnot nebylo provedeno."},
      // The list of the units in the database closed without one chosen.
      {"Button3",
       [this] {
         responder.Expect(rtl::mrCancel, "database LHP");
         responder.Expect(rtl::mrOk, "Databáze LHC nebude otevřena.");
         ui::test::WhenModal([](TForm* f) { f->Close(); });
       },
       "Operace nebyla provedena "},
      // "Opustit" in the selections' criteria.
      {"Button13", [] { ui::test::WhenModal([](TForm* f) { f->Close(); }); },
       "Z silvarexu98 do silvarexu98 nacteni P0110 nebylo provedeno."},
      // The fellings without their settings file: told before any directory.
      {"Button12",
       [this] {
         rtl::DeleteFile(data.fx.Home + "P0135NAC.INI");
         responder.Expect(rtl::mrOk, "V souboru " + AppFolder() + "P0135NAC.INI není v pořádku připojení na tabulku. ");
       },
       "Z silvarexu98 do silvarexu98 nacteni P0135 nebylo provedeno."},
  };
  {
    TFPrev_hl window(nullptr);
    window.FormCreate();
    window.FormShow();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.button);
      data.chooser.Directories.clear();
      data.chooser.Searches.clear();
      data.chooser.Answer = TQuestionAnswer::Yes;
      window.Edit1->SetText("Standard 2000 exportován");
      c.cancel();
      window.RunButton(c.button);
      EXPECT_TRUE(responder.AllAnswered());
      EXPECT_EQ(window.Edit1->Text(), c.text);
      EXPECT_FALSE(Application().Terminated());
      Application().ResetTerminated();
      EXPECT_TRUE(TreeBytes(data.fx.DataDir) == before);
      EXPECT_TRUE(TreeBytes(heldTarget) == heldBefore);
    }
    data.chooser.Answer = TQuestionAnswer::Yes;
  }
  // Every button the binders above bound is free again for the other tests.
  for (const TMoventaButton& b : MoventaButtons()) BindMoventaRoutine(b.Name, {});
}

// The texts of the buttons told as not carried out.
TEST(MoventaFailureText, EachClosingTextIsNegated) {
  const std::pair<const char*, const char*> cases[] = {
      {"Z silvarexu 2000 do silvarexu 2000 ukončeno.", "Z silvarexu 2000 do silvarexu 2000 nebylo provedeno."},
      {"Export do SQL ukončen.", "Export do SQL nebyl proveden."},
      {"Operace provedena ", "Operace nebyla provedena "},
      {"Import ze standardu 2000 proveden.", "Import ze standardu 2000 nebyl proveden."},
      {"Načtení popisů porostů z TLH textů provedeno", "Načtení popisů porostů z TLH textů nebylo provedeno"},
      {"Texty doplněny", "Texty nebyly doplněny"},
  };
  for (const auto& [done, notDone] : cases)
    EXPECT_EQ(MoventaFailureText({"B", "Tlačítko", true, done}), notDone);
  EXPECT_EQ(MoventaFailureText({"B", "6-timíst.katastr do P0110", true, nullptr}),
            "6-timíst.katastr do P0110 nebylo provedeno.");
}
