// The program's main job end to end: the main window shown on the sample
// forest unit of the run script's home folder, the data directory confirmed
// in the chooser, the remembered division shown, and the window closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SilvarexMainJob.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"
#include "silvarex/MainForm.h"
#include "print/Bitmap.h"
#include "ui/FileCtrl.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/UnitServices.h"

namespace {

namespace fs = std::filesystem;

TEST_F(SilvarexMainJob, TheSampleUnitOpensOnTheRememberedDivisionAndClosesWritingThePosition) {
  // The position remembered for the sample unit; a cadastre format of the management set.
  rtl::TIniFile(home.File("LHP/PHS/PHS.INI")).WriteString(unitDir, "Aktual_ODDELENI", "1");
  rtl::TIniFile(home.File("LHP/PHS/PHS.INI")).WriteString("ObecneParametry", "Katastr6mist9Mist", "KU9mist");
  AnswerChooser();
  TMainForm& f = ShowMainWindow();
  EXPECT_EQ(fs::path(chosen), fs::path(unitDir));
  ASSERT_NE(f.LesniCelek, nullptr);
  EXPECT_EQ(f.Edit1->Text(), "První zobrazení");
  EXPECT_NE(f.Caption().find("Silvarex"), std::string::npos) << f.Caption();
  EXPECT_NE(f.Caption().find("U1"), std::string::npos) << f.Caption();
  TOddeleni* odd = dynamic_cast<TOddeleni*>(f.LesniCelek->GetLHC()->GetOddeleniMN()->GetAktualniPrvek());
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->ODD, 1);
  auto* dil = dynamic_cast<TDilec*>(odd->GetDilecMN()->GetAktualniPrvek());
  ASSERT_NE(dil, nullptr);
  EXPECT_EQ(dil->DIL, "a");
  auto* status = dynamic_cast<TComboBox*>(f.FindControl("CobZVL_STATUT"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Items().Count(), 8);  // ZVL_STAT.DB

  f.LFileVersion->SetCaption("Verze:1.0.0.0");
  f.LPopisVerze->SetCaption("");
  TBitmap picture;
  ui::test::GrabWindow(&f, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "mainform_sampleunit"));

  // The cursor rules of the home folder's PohKurz.oil: Enter goes on in reading order.
  ASSERT_NE(world->GetObjectModel()->FindByName("PohybKurzoru"), nullptr);
  auto* area = dynamic_cast<TWinControl*>(f.FindControl("StGrm1POR_P"));
  ASSERT_NE(area, nullptr);
  f.SetActiveControl(area);
  ui::test::KeyDown(area, VK_RETURN);
  ui::test::ProcessEvents();
  ASSERT_NE(f.ActiveControl(), nullptr);
  EXPECT_EQ(f.ActiveControl()->Name(), "StGrm1MAJ_KOD");

  // Closing without changes asks nothing and writes the position under the directory.
  f.Close();
  ui::test::ProcessEvents();
  EXPECT_TRUE(responder.AllAnswered());
  rtl::TIniFile phs(home.File("LHP/PHS/PHS.INI"));
  EXPECT_EQ(phs.ReadString(unitDir, "Aktual_ODDELENI", ""), "1");
  EXPECT_EQ(phs.ReadString(unitDir, "Aktual_DILEC", ""), "a");
  EXPECT_EQ(phs.ReadString("ObecneParametry", "Katastr6mist9Mist", ""), "KU9mist");
  EXPECT_EQ(rtl::TIniFile(home.File("rdz.ini")).ReadString("DATABASE", "DATA_OBECNE", ""), unitDir);
}

TEST_F(SilvarexMainJob, WithoutARememberedPositionTheFirstDivisionIsShown) {
  // The management set asks for the special-status list without nature protection.
  rtl::TIniFile(home.File("LHP/PHS/PHS.INI")).WriteString("ObecneParametry", "CiselnikZvlStBezOchrPrir", "ANO");
  AnswerChooser();
  TMainForm& f = ShowMainWindow();
  ASSERT_NE(f.LesniCelek, nullptr);
  auto* odd = dynamic_cast<TOddeleni*>(f.LesniCelek->GetLHC()->GetOddeleniMN()->GetAktualniPrvek());
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->ODD, 1);
  EXPECT_EQ(f.Edit1->Text(), "První zobrazení");
  // ZVL_STBzOchr.DB has 5 rows, ZVL_STAT.DB 8.
  auto* status = dynamic_cast<TComboBox*>(f.FindControl("CobZVL_STATUT"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Items().Count(), 5);
}

TEST_F(SilvarexMainJob, AnEmptyDivisionTableGetsDivisionZeroSavedAtStartUp) {
  std::string empty = home.File("LHP/U2");
  home.Write("rdz.ini", "[DATABASE]\r\nDATA_OBECNE=" + empty + "\r\nMANAGER=NE\r\n");
  AnswerChooser();
  TMainForm& f = ShowMainWindow();
  ASSERT_NE(f.LesniCelek, nullptr);
  EXPECT_EQ(fs::path(chosen), fs::path(empty));
  auto* odd = dynamic_cast<TOddeleni*>(f.LesniCelek->GetLHC()->GetOddeleniMN()->GetAktualniPrvek());
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->ODD, 0);
  EXPECT_EQ(f.LesniCelek->GetLHC()->GetOddeleniMN()->GetPocetPrvku(), 1);
  // Saved: the tables list it.
  f.LesniCelek->RefreshDivisionList();
  EXPECT_EQ(f.LesniCelek->GetSeznamOddeleni()->Count(), 1);
}

TEST_F(SilvarexMainJob, TheParkEditionMakesTheWindowAndItsPanelTaller) {
  int height = 0, panel = 0;
  {
    TMainForm plain;  // the layout without the start-up
    plain.OnCreate(&plain);
    height = plain.Height();
    panel = plain.Panel1->Height();
  }
  rtl::TIniFile(home.File("LHP/PHS/PHS.INI")).WriteString("ObecneParametry", "VerzeProNarodniPark", "ANO");
  AnswerChooser();
  TMainForm& f = ShowMainWindow();
  ASSERT_NE(f.LesniCelek, nullptr);
  EXPECT_EQ(f.Height(), height + 40);
  EXPECT_EQ(f.Panel1->Height(), panel + 40);
}

}  // namespace
