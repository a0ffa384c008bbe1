// The program's main job end to end: the main window shown on the sample
// forest unit of the run script's home folder, the data directory confirmed
// in the chooser, the remembered division shown, and the window closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SilvarexTestSupport.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"
#include "silvarex/CodeTableWindows.h"
#include "silvarex/MainForm.h"
#include "silvarex/ManagementSetGrids.h"
#include "silvarex/ManagementSetMenu.h"
#include "silvarex/ProtectionTablesEditor.h"
#include "silvarex/StandCategoriesEditor.h"
#include "store/Ovr98.h"
#include "print/Bitmap.h"
#include "ui/DBGrids.h"
#include "ui/FileCtrl.h"
#include "ui/FormTable.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/UnitServices.h"

namespace {

namespace fs = std::filesystem;

class SilvarexMainJob : public SilvarexRun {
 protected:
  void SetUp() override {
    SilvarexRun::SetUp();
    InstallForestUnitServices();
    // The home folder as scripts/prepare-home.sh leaves it.
    fs::copy(SX_SAMPLE_HOME, home.Path(), fs::copy_options::recursive | fs::copy_options::skip_existing);
    unitDir = home.File("LHP/U1");
    home.Write("rdz.ini", "[DATABASE]\r\nDATA=PATH=" + unitDir + "\r\nDATA_OBECNE=" + unitDir + "\r\nMANAGER=NE\r\n");
    responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    rtl::SetUserInteraction(&responder);
  }
  void TearDown() override {
    form.reset();
    rtl::SetUserInteraction(&rtl::test::Responder());
    ResetModelSwitches();
    SilvarexRun::TearDown();
  }

  // The chooser answered "Vybrat" on the folder it opens on; that folder is kept.
  void AnswerChooser() {
    ui::test::WhenModal([this](TForm* f) {
      auto* chooser = dynamic_cast<TS_VyhlSoub1*>(f);
      ASSERT_NE(chooser, nullptr);
      chosen = chooser->DirectoryListBox1->Directory();
      EXPECT_EQ(chooser->OKBtn->Caption(), "Vybrat");
      ui::test::Click(chooser->OKBtn);
    });
  }

  TMainForm& ShowMainWindow() {
    form = std::make_unique<TMainForm>();
    form->OnCreate(form.get());
    form->Show();
    ui::test::ProcessEvents();
    return *form;
  }

  rtl::TScriptedResponder responder;
  std::string unitDir;
  std::string chosen;
  std::unique_ptr<TMainForm> form;
};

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

TEST_F(SilvarexMainJob, TheManagementSetMenuOpensTheEditorsOfTheUnitsManagementSet) {
  AnswerChooser();
  TMainForm& f = ShowMainWindow();
  ASSERT_NE(f.LesniCelek, nullptr);
  std::vector<std::string> captions;
  for (int i = 0; i < f.PopupCisPHS->Items().Count(); ++i) captions.push_back(f.PopupCisPHS->Items().Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{
                          "Číselníky hosp.souborů", "MZD dle LT a HS", "Seznam kategorií porostů", "Číselník majetků",
                          "Číselník OLH", "Číselník katastrů", "Číselník správ a revírů",
                          "Meze bezlesí, jiných a ost. ", "Probírky", "PLT dle  LT", "Smluv.chr.území",
                          "Ktg, zvlst a ochr. prir."}));
  int x = 0, y = 0;
  ManagementSetMenuPoint(f, x, y);
  EXPECT_EQ(x, f.Left() + f.ButCisPHS->Left() - 100);
  EXPECT_EQ(y, f.Top() + f.Panel1->Top() + f.ButCisPHS->Top() + f.ButCisPHS->Height() + 20);
  TOvr98* module = f.LesniCelek->GetOvr98();
  // With the block on the stand categories are read-only; without it the cadastres are not.
  for (bool blocked : {true, false}) {
    SCOPED_TRACE(blocked);
    f.Settings.ZablokovatZmenyVPHS = blocked;
    ui::test::WhenModal([&](TForm* form) {
      auto& d = dynamic_cast<TFSP_KatPor&>(*form);
      EXPECT_EQ(d.Table1.ReadOnly, blocked);
      EXPECT_EQ(fs::path(d.Table1.TablePath()).parent_path(), fs::path(home.File("LHP/PHS")));
      EXPECT_EQ(d.Table1.FieldByName("ODD").AsString(), "2");
      EXPECT_TRUE(d.Table1.FindField("OchrJmeno"));
      form->Close();
    });
    MenuItemByName(f, "MIKatPor").Click();
    ui::test::WhenModal([&](TForm* form) {
      EXPECT_EQ(dynamic_cast<TFSP_Katast&>(*form).Table1.ReadOnly, blocked);
      form->Close();
    });
    MenuItemByName(f, "MIKatastry").Click();
  }
  ui::test::WhenModal([&](TForm* form) {
    auto& d = dynamic_cast<TFSpKtgZvlOchr&>(*form);
    EXPECT_EQ(d.Grids[0]->DataSource(), &module->DTZ_PorKtg);
    form->Close();
  });
  MenuItemByName(f, "MIKtgZvlOchr").Click();
  ui::test::WhenModal([&](TForm* form) {
    auto& w = dynamic_cast<TFSmlChrUz&>(*form);
    EXPECT_EQ(w.Table1, &module->Tb_cisSchu);
    form->Close();
  });
  MenuItemByName(f, "MISmlChrUz").Click();
  EXPECT_TRUE(responder.AllAnswered());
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
