#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <sys/stat.h>

#include "../../../forest/unit/tests/ProgramStartChecks.h"
#include "../../../framework/fuzz/FuzzModelFiles.h"
#include "MoventaTestSupport.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "moventa/BackupDialog.h"
#include "moventa/ConversionFrame.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "store/Ovr98.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

namespace {

struct FrameRun : TRoutineTest {
  // The progress lines of the frame itself.
  std::vector<std::string> FrameLines() const {
    std::vector<std::string> out;
    for (const std::string& l : lines.Lines)
      if (l.rfind("Z silvarexu 98 načteno oddělení ", 0) == 0 || l.rfind("Ukládám oddělení ", 0) == 0)
        out.push_back(l);
    return out;
  }
  static std::string FrameJoin(const std::vector<std::string>& v) {
    std::string s;
    for (size_t i = 0; i < v.size() && i < 20; ++i) s += v[i] + "\n";
    return s;
  }
};

}  // namespace

TEST_F(FrameRun, ANoOpRoutineCopiesEveryDivisionAndTheHeaderOnce) {
  ASSERT_EQ(data.Divisions.size(), 3u);
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  std::vector<int> seen;
  TConversionFrame frame(*unit);
  frame.ShowSaveProgress = true;
  frame.ProcessDivision = [&](TOddeleni& d) {
    seen.push_back(d.ODD);
    // The target is the unit's module while the routine works on a division.
    EXPECT_EQ(unit->GetOvr98(), frame.Target());
    EXPECT_EQ(unit->GetOvr98()->Name, "Ovr98B");
  };
  ASSERT_TRUE(frame.Run());
  EXPECT_EQ(seen, data.Divisions);
  EXPECT_FALSE(unit->HasOvr98());
  EXPECT_EQ(data.chooser.Titles, (std::vector<std::string>{"Vyhledej adresář dat silvarexu ze kterého budeš načítat.",
                                                           "Vyhledej adresář dat silvarexu."}));
  std::vector<std::string> expected;
  for (int odd : data.Divisions) {
    expected.push_back("Z silvarexu 98 načteno oddělení " + std::to_string(odd));
    expected.push_back("Ukládám oddělení " + std::to_string(odd));
  }
  EXPECT_EQ(FrameLines(), expected);
  EXPECT_EQ(FrameJoin(CompareDirectories(data.fx.DataDir, data.Target)), "");
  EXPECT_EQ(CountRows(data.Target, "TB_LHC"), 1);
  EXPECT_EQ(CountRows(data.fx.DataDir, "TB_ODD"), 3);
}

// The program's start and a routine's frame over a unit whose management set
// turns switches of the forest model on: the classes scripts and model files
// create by name are registered, and the switches reach the model as the
// frame opens the data directories.
TEST_F(FrameRun, TheStartRegistersTheClassesAndTheManagementSetsSwitchesReachTheModel) {
  programstart::test::ExpectRegistered({});
  data.fx.SetPhs("VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt", "ANO");
  data.fx.SetPhs("ODVOZ_TEZzHS", "ano");
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  TConversionFrame frame(*unit);
  int on = 0;
  frame.ProcessDivision = [&](TOddeleni&) {
    on += ModelSwitches().VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt && ModelSwitches().ODVOZ_TEZzHS;
  };
  ASSERT_TRUE(frame.Run());
  EXPECT_EQ(on, static_cast<int>(data.Divisions.size()));
}

// The sample's management sets with a received HsPhs.QAV holding elements
// that reach for the disk before its set: a routine that loads the management sets refuses the file with one
// message naming it, and nothing around the folder or in the home folder
// changes.
TEST_F(FrameRun, AManagementSetFileHoldingOtherClassesTouchesNothingOutside) {
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  std::filesystem::copy(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/PHS", data.fx.PhsDir,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  fuzz::ReceiveDiskTouchingHsPhs(data.fx.PhsDir);
  const auto before = fuzz::ReceivedCanaries(data.fx.Home);
  Tolerated = {"obsahuje třídu", "nebyl uložen"};
  {
    TConversionFrame frame(*unit);
    frame.LoadManagementSets = true;
    ASSERT_TRUE(frame.Run());
  }
  unit.reset();
  EXPECT_EQ(fuzz::ReceivedCanaries(data.fx.Home), before);
  EXPECT_TRUE(fuzz::OneRefusalOfTheCraftedHsPhs(responder.Shown)) << ::testing::PrintToString(responder.Shown);
}

TEST_F(FrameRun, TheSourceChosenAsTargetIsRefusedBeforeAnythingIsEmptied) {
  // The same folder as written, with a trailing separator, and in other
  // letter case (the file names resolve without regard to case).
  std::string upper = data.fx.DataDir;
  upper.replace(upper.size() - 2, 2, "u1");
  // Written with a trailing separator, the module looks for PHS inside it.
  std::filesystem::copy(data.fx.PhsDir, data.fx.DataDir + "/PHS");
  for (const std::string& same : {data.fx.DataDir, data.fx.DataDir + "/", upper}) {
    SCOPED_TRACE(same);
    data.chooser.Directories = {data.fx.DataDir, same};
    data.chooser.Questions = 0;
    responder.Expect(rtl::mrOk, "Zdrojový adresář musí být různý od adresáře do kterého se bude ukládat.");
    bool routineRan = false;
    {
      TConversionFrame frame(*unit);
      frame.ProcessDivision = [&](TOddeleni&) { routineRan = true; };
      EXPECT_FALSE(frame.Run());
      EXPECT_FALSE(unit->HasOvr98());
    }
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_FALSE(routineRan);
    EXPECT_EQ(data.chooser.Questions, 0);
    EXPECT_EQ(CountRows(data.fx.DataDir, "TB_ODD"), 3);
  }
}

TEST_F(FrameRun, AnEmptySourceStoresOnlyTheHeader) {
  std::string empty = data.fx.Home + "LHP/U3";
  rtl::ForceDirectories(empty);
  CreateDataTables98(empty);
  data.chooser.Directories = {empty, data.Target};
  TConversionFrame frame(*unit);
  ASSERT_TRUE(frame.Run());
  EXPECT_EQ(FrameLines(), std::vector<std::string>{});
  EXPECT_EQ(CountRows(data.Target, "TB_LHC"), 1);
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 0);
}

TEST_F(FrameRun, ANumberedCopyHoldsTheConvertedDataUntilTheDirectoriesAreRearranged) {
  data.chooser.Directories = {data.fx.DataDir, data.fx.DataDir};
  const std::string copy = data.fx.DataDir + "(1)";
  std::string shownS, shownN;
  TConversionFrame frame(*unit);
  frame.NumberedCopy = true;
  frame.AskBackup = [&](const std::string& S, const std::string& N) {
    shownS = S;
    shownN = N;
    // While the question is open the converted data lie in the copy and
    // DATA points at the old source again.
    EXPECT_EQ(data.Rdz("DATA"), "PATH=" + data.fx.DataDir);
    EXPECT_EQ(FrameJoin(CompareDirectories(data.fx.DataDir, copy)), "");
    return AskBackupWindow(S, N);
  };
  // Closing the window keeps the old source in the numbered folder.
  ui::test::WhenModal([](TForm* form) { form->SetModalResult(rtl::mrCancel); });
  ASSERT_TRUE(frame.Run());
  EXPECT_EQ(shownS, data.fx.DataDir);
  EXPECT_EQ(shownN, copy);
  EXPECT_EQ(data.Rdz("DATA"), "PATH=" + data.fx.DataDir);
  EXPECT_EQ(data.Rdz("MANAGER"), "ANO");
  EXPECT_TRUE(rtl::DirectoryExists(copy));
  EXPECT_FALSE(rtl::DirectoryExists(data.fx.DataDir + "FF"));
  EXPECT_EQ(FrameJoin(CompareDirectories(copy, data.fx.DataDir)), "");
  EXPECT_EQ(CountRows(data.fx.DataDir, "TB_LHC"), 1);
}

// The copy takes the source's place: every file and folder of the source the
// routine does not write goes into it, the template's own version of a file
// replaced; the tables the routine wrote stay as it wrote them.
TEST_F(FrameRun, ANumberedCopyCarriesEveryFileTheRoutineDoesNotWrite) {
  const std::string S = data.fx.DataDir;
  rtl::ForceDirectories(S + "/vypocty/XLS");
  for (const char* file : {"P0110.dbf", "P0135.DBF", "poznamka.txt", "Nastaveni.ini", "vypocty/VicEtSt1a.xlsx",
                           "vypocty/XLS/porPoKtg.xlsx"}) {
    std::ofstream out(S + "/" + file, std::ios::binary);
    out << "obsah " << file;
  }
  const auto before = TreeBytes(S);
  data.chooser.Directories = {S, S};
  const std::string copy = S + "(1)";
  bool asked = false;
  TConversionFrame frame(*unit);
  frame.NumberedCopy = true;
  frame.AskBackup = [&](const std::string&, const std::string& N) -> TBackupChoice {
    asked = true;
    const auto carried = TreeBytes(N);
    for (const auto& [file, bytes] : before) {
      const auto found = carried.find(file);
      EXPECT_TRUE(found != carried.end()) << file;
      // A table file of the routine is the copy's own, the rest the source's.
      const bool written = file.find('/') == std::string::npos && file.find(".DB") != std::string::npos;
      if (found != carried.end() && !written) {
        EXPECT_TRUE(found->second == bytes) << file;
      }
    }
    EXPECT_EQ(FrameJoin(CompareDirectories(S, N)), "");
    return TBackupChoice::ZAL1;
  };
  ASSERT_TRUE(frame.Run());
  EXPECT_TRUE(asked);
  // Kept: the old source whole in the numbered folder.
  EXPECT_TRUE(TreeBytes(copy) == before);
  EXPECT_EQ(FrameJoin(CompareDirectories(copy, S)), "");
}

// A sparse file of the unit (a map of tens of megabytes holding a few
// blocks) is carried into the copy with its holes.
TEST_F(FrameRun, ANumberedCopyKeepsTheHolesOfASparseFile) {
  const std::string S = data.fx.DataDir;
  const std::string map = S + "/mapa.tif";
  {
    std::ofstream out(map, std::ios::binary);
    out << "II*";
  }
  std::filesystem::resize_file(map, uint64_t(48) << 20);
  struct stat source {};
  ASSERT_EQ(::stat(map.c_str(), &source), 0);
  data.chooser.Directories = {S, S};
  TConversionFrame frame(*unit);
  frame.NumberedCopy = true;
  bool asked = false;
  frame.AskBackup = [&](const std::string&, const std::string& N) -> TBackupChoice {
    asked = true;
    struct stat copied {};
    EXPECT_EQ(::stat((N + "/mapa.tif").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_size, source.st_size);
    EXPECT_LE(copied.st_blocks, source.st_blocks);
    return TBackupChoice::ZAL1;
  };
  ASSERT_TRUE(frame.Run());
  EXPECT_TRUE(asked);
}

// A copy the target's disk cannot hold (its free space asked through the
// replaceable query) is told before anything is made: no numbered folder,
// the settings and the source as they were.
TEST_F(FrameRun, ANumberedCopyTheDiskCannotHoldIsRefusedBeforeItStarts) {
  const std::string S = data.fx.DataDir;
  const auto before = TreeBytes(S);
  std::vector<std::string> asked;
  rtl::SetFreeSpaceQuery([&](const std::string& path) {
    asked.push_back(path);
    return int64_t(4096);
  });
  data.chooser.Directories = {S, S};
  responder.Expect(rtl::mrOk, "Kopie nebyla vytvo");
  bool routineRan = false;
  {
    TConversionFrame frame(*unit);
    frame.NumberedCopy = true;
    frame.ProcessDivision = [&](TOddeleni&) { routineRan = true; };
    EXPECT_FALSE(frame.Run());
  }
  rtl::SetFreeSpaceQuery({});
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_FALSE(routineRan);
  EXPECT_FALSE(std::filesystem::exists(S + "(1)"));
  EXPECT_EQ(data.Rdz("DATA"), "PATH=" + S);
  EXPECT_TRUE(TreeBytes(S) == before);
}

// Enter on the backup question keeps the old source under a numbered name.
TEST(BackupDialog, EnterKeepsTheOldSource) {
  ui::test::EnsureApplication();
  for (const char* N : {"/d/U1(1)", "/d/U1(2)"}) {
    SCOPED_TRACE(N);
    ui::test::WhenModal([](TForm* form) {
      ui::test::KeyDown(form->ActiveControl(), VK_RETURN);
      if (form->ModalResult() == 0) form->SetModalResult(rtl::mrCancel);
    });
    TFDotNaZal dialog(nullptr, "/d/U1", N);
    EXPECT_EQ(dialog.ActiveControl(), std::string(N) == "/d/U1(1)" ? dialog.ButZal1 : dialog.ButZalX);
    dialog.Choice = TBackupChoice::BEZZAL;  // so that only a click on a keeping button passes
    dialog.ShowModal();
    EXPECT_EQ(dialog.Choice, std::string(N) == "/d/U1(1)" ? TBackupChoice::ZAL1 : TBackupChoice::ZALX);
  }
}

TEST_F(FrameRun, DataIsRestoredWhenARoutineEndsEarly) {
  data.chooser.Directories = {data.fx.DataDir, data.fx.DataDir};
  {
    TConversionFrame frame(*unit);
    frame.NumberedCopy = true;
    frame.ProcessDivision = [](TOddeleni&) { throw std::runtime_error("stop"); };
    EXPECT_THROW(frame.Run(), std::runtime_error);
  }
  EXPECT_EQ(data.Rdz("DATA"), "PATH=" + data.fx.DataDir);
  EXPECT_EQ(CountRows(data.fx.DataDir, "TB_ODD"), 3);
}

TEST(BackupDialog, ButtonsAndCaptionsFollowTheNumberedFolder) {
  ui::test::EnsureApplication();
  struct Case {
    const char* N;
    bool zalXVisible;
    const char* zal1;
    const char* zalX;
  } cases[] = {
      {"/d/U1(1)", false, "Původní zdroj ponechat v \"/d/U1(1)\"", ""},
      {"/d/U1(2)", true, "Původním zdrojem přemazat \"/d/U1(1)\"", "Původní zdroj ponechat v \"/d/U1(2)\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.N);
    TFDotNaZal dialog(nullptr, "/d/U1", c.N);
    EXPECT_EQ(dialog.Caption(), "Dotaz na zálohování");
    EXPECT_EQ(dialog.Label1->Caption(), "Převedená data jsou v adresáři:");
    EXPECT_EQ(dialog.Label2->Caption(), "\"/d/U1\"");
    EXPECT_EQ(dialog.ButBezZal->Caption(), "Původní zdroj smazat");
    EXPECT_EQ(dialog.ButZal1->Caption(), c.zal1);
    EXPECT_EQ(dialog.ButZalX->Visible(), c.zalXVisible);
    if (c.zalXVisible) {
      EXPECT_EQ(dialog.ButZalX->Caption(), c.zalX);
    }
    EXPECT_EQ(dialog.Choice, TBackupChoice::ZALX);
    dialog.ButZal1->Click();
    EXPECT_EQ(dialog.Choice, TBackupChoice::ZAL1);
    dialog.ButBezZal->Click();
    EXPECT_EQ(dialog.Choice, TBackupChoice::BEZZAL);
  }
}
