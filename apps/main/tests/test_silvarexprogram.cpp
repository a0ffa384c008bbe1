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
#include "unit/StringGridMuj.h"
#include "silvarex/DilPorPskForm.h"
#include "db/Table.h"
#include "framework/Utilities.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Text.h"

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

// The main road: open the unit, move to a stand of another division, type a
// species share, save, read the tables back, and find the same position
// after a restart.
TEST_F(SilvarexMainJob, MovingEditingAndSavingReachTheTablesAndThePositionIsKept) {
  AnswerChooser();
  TMainForm& f = ShowMainWindow();
  ASSERT_NE(f.LesniCelek, nullptr);
  auto* start = dynamic_cast<TWinControl*>(f.FindControl("StGrm1POR_P"));
  ASSERT_NE(start, nullptr);
  f.SetActiveControl(start);
  auto key = [&](uint16_t k, TShiftState shift) {
    ui::test::KeyDown(f.ActiveControl() ? f.ActiveControl() : start, k, shift);
    ui::test::ProcessEvents();
  };
  auto current = [&] {
    auto* odd = f.LesniCelek->GetLHC()->GetOddeleniMN()->Current();
    auto* dil = odd->GetDilecMN()->Current();
    auto* por = dil->GetPorostMN()->Current();
    return std::to_string(odd->ODD) + dil->DIL + por->POR;
  };
  key(VK_NEXT, ssCtrl);
  EXPECT_EQ(current(), "1b1");
  key(VK_NEXT, ssShift);
  EXPECT_EQ(current(), "1b2");
  key(VK_NEXT, ssAlt);
  EXPECT_EQ(current(), "2a1");
  key(VK_NEXT, ssShift);
  ASSERT_EQ(current(), "2a2");
  EXPECT_EQ(f.CobODD->Text(), "  2");
  EXPECT_TRUE(f.Enabled());

  // A new share of the first species, typed and confirmed with Enter.
  TEtaz* etaz = f.LesniCelek->GetLHC()->GetOddeleniMN()->Current()->GetDilecMN()->Current()->GetPorostMN()
                    ->Current()->GetPorostniSkupinaMN()->Current()->GetEtazMN()->Current();
  ASSERT_NE(etaz, nullptr);
  ASSERT_GE(etaz->GetDrevinaMN()->GetPocetPrvku(), 2);
  TDrevina* edited = etaz->GetDrevinaMN()->At(0);
  TDrevina* other = etaz->GetDrevinaMN()->At(1);
  const int32_t otherShare = other->ZAST;
  ASSERT_NE(edited->ZAST, 55);
  TStringGridMuj* species = f.stGrmDrevina;
  f.SetActiveControl(species);
  species->SetRow(1);
  species->SetCol(species->FindColumnIndex("ZAST"));
  ui::test::TypeText(species, "55");
  ui::test::KeyDown(species, VK_RETURN);
  ui::test::ProcessEvents();
  EXPECT_EQ(edited->ZAST, 55);
  EXPECT_TRUE(edited->GetBylEditovan());
  f.LFileVersion->SetCaption("Verze:1.0.0.0");
  f.LPopisVerze->SetCaption("");
  TBitmap picture;
  ui::test::GrabWindow(&f, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "mainform_edited"));

  // The copy dialog opens on the position and is left without a copy.
  ui::test::WhenModal([](TForm* m) {
    auto* dialog = dynamic_cast<TFDilPorPsk*>(m);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->EdOdd->Text(), "2");
    EXPECT_EQ(dialog->EdDil->Text(), "a");
    EXPECT_TRUE(dialog->EdPSK->Visible());
    ui::test::Click(dialog->ButCancel);
  });
  ui::test::Click(f.ButKopPSK);

  responder.Expect(rtl::mrOk, "Oddělení uloženo.");
  ui::test::Click(f.ButUlOdd);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(edited->GetBylEditovan());

  // The species table as the datasets layer reads it.
  db::TTable table;
  table.SetTableName(unitDir + "/DREVINA.DB");
  table.Open();
  bool found = false, otherFound = false;
  for (table.First(); !table.Eof(); table.Next()) {
    int32_t id = table.FieldByName("ID").AsInteger();
    if (id == edited->RId) {
      found = true;
      EXPECT_EQ(table.FieldByName("ZAST").AsInteger(), 55);
      EXPECT_EQ(rtl::Trim(table.FieldByName("ZPZADZAS").AsString()), rtl::Trim(edited->ZPZADZAS));
      EXPECT_EQ(DigitsToInt(table.FieldByName("ZPZADZAS").AsString()) & 0x7F, static_cast<int>(dleZast));
    }
    if (id == other->RId) {
      otherFound = true;
      EXPECT_EQ(table.FieldByName("ZAST").AsInteger(), otherShare);
    }
  }
  table.Close();
  EXPECT_TRUE(found);
  EXPECT_TRUE(otherFound);

  // Closed and started again (the unit of the first run let go, as the
  // ended process would): the same position.
  f.Close();
  ui::test::ProcessEvents();
  EXPECT_TRUE(responder.AllAnswered());
  world->GetObjectModel()->FreeElement(f.LesniCelek);
  form.reset();
  Application().ResetTerminated();
  AnswerChooser();
  TMainForm& again = ShowMainWindow();
  ASSERT_NE(again.LesniCelek, nullptr);
  auto* odd = again.LesniCelek->GetLHC()->GetOddeleniMN()->Current();
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->ODD, 2);
  EXPECT_EQ(odd->GetDilecMN()->Current()->DIL, "a");
  EXPECT_EQ(odd->GetDilecMN()->Current()->GetPorostMN()->Current()->POR, "2");
  TEtaz* reread = odd->GetDilecMN()->Current()->GetPorostMN()->Current()->GetPorostniSkupinaMN()->At(0)->GetEtazMN()->At(0);
  EXPECT_EQ(reread->GetDrevinaMN()->At(0)->ZAST, 55);
}

}  // namespace
