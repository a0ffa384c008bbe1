// The unit header and settings dialog, opened by the main window's button
// "Hlavička LHC" on the sample forest unit: the header shown and edited, the
// settings exchanged with the main window, the management set's parameters
// and the area-table path written when it closes.
#include <gtest/gtest.h>

#include <string>

#include "SilvarexTestSupport.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "print/Bitmap.h"
#include "rtl/Dialogs.h"
#include "rtl/IniFiles.h"
#include "silvarex/Hla2000.h"
#include "silvarex/MainForm.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

class HeaderDialog : public SilvarexMainJob {
 protected:
  std::string Phs(const char* section, const char* key) {
    return rtl::TIniFile(home.File("LHP/PHS/PHS.INI")).ReadString(section, key, "?");
  }
  std::string Rdz(const char* section, const char* key) {
    return rtl::TIniFile(home.File("rdz.ini")).ReadString(section, key, "?");
  }
};

TEST_F(HeaderDialog, TheSettingsCommandShowsTheHeaderAndTakesTheSettingsBack) {
  rtl::TIniFile(home.File("rdz.ini")).WriteString("DATABASE", "LUVENA", "D:\\GIS\\P0110.dbf");
  rtl::TIniFile(home.File("rdz.ini")).WriteString("DATABASE", "UkladatNaDiskPo", "Porostu");
  TMainForm& f = Start();
  ASSERT_NE(f.LesniCelek, nullptr);
  f.MenitVelikostPrvku = false;
  TLHC* lhc = f.LesniCelek->GetLHC();
  lhc->ZpusobVyplneniPovinnehoMZD = 1;
  bool shown = false;
  ui::test::WhenModal([&](TForm* form) {
    auto* d = dynamic_cast<TFHla2000*>(form);
    ASSERT_NE(d, nullptr);
    shown = true;
    EXPECT_EQ(d->Caption(), "Hlavička a nastavení");
    // The settings as the main window holds them.
    EXPECT_TRUE(d->RadButPor->Checked());
    EXPECT_TRUE(d->RadButNeDelatScaleby->Checked());
    EXPECT_TRUE(d->RadButKUDleDat->Checked());  // "dleDat" of the sample's PHS.INI
    EXPECT_EQ(d->ComboMZD->Text(), "exportovat MZD pod 80, je-li tez.proc před poč. obnovy");
    EXPECT_TRUE(d->Ch_PtatNaUkla->Checked());
    // The header, the data directory and, without a path in PHS.ini, Rdz.ini's.
    EXPECT_EQ(d->EdAdrSilvarex->Text(), f.LesniCelek->adresarObecnychDatLHP);
    EXPECT_EQ(d->EdAdrP0110->Text(), "D:\\GIS\\P0110.dbf");
    EXPECT_EQ(d->StGrmLHC_NAZ->GetStringProperty(), "Lesy Horní Bukovina");
    ASSERT_EQ(d->stGrmLhc->RowCount(), 2);
    EXPECT_EQ(d->stGrmLhc->Cells(0, 0), "LHC_KOD");
    EXPECT_EQ(d->stGrmLhc->Cells(0, 1), "990101");
    EXPECT_EQ(d->stGrmLhc->Cells(d->stGrmLhc->ColCount() - 1, 0), "LHO");

    d->EdAdrSilvarex->SetText("C:\\LHP\\U1");  // the picture does not show the temporary folder
    TBitmap picture;
    ui::test::GrabWindow(d, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, "hla2000"));

    // A check box switches its setting at once; only "Měnit…" asks about the size.
    d->Ch_BezKury->SetChecked(true);
    EXPECT_TRUE(ModelSwitches().ObjemyBezKury);
    d->Ch_PtatNaUkla->SetChecked(false);
    EXPECT_FALSE(f.Settings.PtatSeNaUkladani);
    responder.Expect(rtl::mrYes, "Má se uložit velikost hlavního okna zápisníku?");
    d->RadButDelatScaleBy->SetChecked(true);
    EXPECT_TRUE(d->UlozitVelikostOkna);
    d->RadButNeDelatScaleby->SetChecked(true);
    EXPECT_TRUE(responder.AllAnswered());
    responder.Expect(rtl::mrNo, "Má se uložit velikost hlavního okna zápisníku?");
    d->RadButNeDelatScaleby->SetChecked(true);
    d->RadButDelatScaleBy->SetChecked(true);
    EXPECT_FALSE(d->UlozitVelikostOkna);
    responder.Expect(rtl::mrYes, "Má se uložit velikost hlavního okna zápisníku?");
    d->RadButNeDelatScaleby->SetChecked(true);
    d->RadButDelatScaleBy->SetChecked(true);
    d->RadButTlac->SetChecked(true);
    d->RadButKU6->SetChecked(true);
    d->RadButNactPsk->SetChecked(true);
    d->ComboMZD->SetText("původní");
    d->Close();
  });
  ui::test::Click(f.ButHlavLHC);
  ui::test::ProcessEvents();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(responder.AllAnswered());
  // Taken back by the main window.
  EXPECT_EQ(f.Settings.UkladatNaDiskPo, "JenTlacit");
  EXPECT_EQ(f.Settings.UrovenNacitaniPloch, 3);
  EXPECT_EQ(ModelSwitches().Katastr6mist9Mist, "KU6mist");
  EXPECT_EQ(lhc->ZpusobVyplneniPovinnehoMZD, 0);
  EXPECT_TRUE(f.MenitVelikostPrvku);
  EXPECT_TRUE(f.L_Odkor->Visible());  // the display without bark
  EXPECT_EQ(Rdz("monitor", "SirkaHlavnihoFormulare"), std::to_string(f.Width()));
  EXPECT_EQ(Rdz("monitor", "VyskaHlavnihoFormulare"), std::to_string(f.Height()));
  // Written by the dialog: the management set's parameters and the path into both files.
  EXPECT_EQ(Phs("ObecneParametry", "ZpusobVyplneniPovinnehoMZD"), "normalne");
  EXPECT_EQ(Phs("ObecneParametry", "PocitatHSdleRavlinPostaru"), "ANO");
  EXPECT_EQ(Phs("ObecneParametry", "CiselnikZvlStBezOchrPrir"), "NE");
  EXPECT_EQ(Phs("DATABASE", "LUVENA"), "D:\\GIS\\P0110.dbf");
  EXPECT_EQ(Rdz("DATABASE", "LUVENA"), "D:\\GIS\\P0110.dbf");
  ModelSwitches().ObjemyBezKury = false;
}

TEST_F(HeaderDialog, ClosingWritesTheExportModeAndOnlyAPathThatReallyDiffers) {
  TMainForm& f = Start();
  ASSERT_NE(f.LesniCelek, nullptr);
  rtl::TIniFile(home.File("LHP/PHS/PHS.INI")).WriteString("DATABASE", "LUVENA", "C:\\Data\\P0110.dbf");
  struct Case {
    const char* combo;
    const char* path;
    const char* mode;      // ZpusobVyplneniPovinnehoMZD written
    const char* luvena;    // PHS.ini's LUVENA afterwards
  } cases[] = {
      {"původní", "c:\\ data\\p0110.DBF", "normalne", "C:\\Data\\P0110.dbf"},
      {"exportovat MZD pod 80, je-li tez.proc před poč. obnovy", "C:\\Data\\P0110.dbf", "dleBorvany",
       "C:\\Data\\P0110.dbf"},
      {"dle DAZ 2011", "C:\\Data2\\P0110.dbf", "dleKremlaky2011", "C:\\Data2\\P0110.dbf"},
      {"jak bylo dřív", "C:\\Data2\\P0110.dbf", "dleKremlaky2011", "C:\\Data2\\P0110.dbf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combo);
    TFHla2000 d;
    d.LesniCelek = f.LesniCelek;
    d.ShowData();
    d.ComboMZD->SetText(c.combo);
    d.EdAdrP0110->SetText(c.path);
    TCloseAction action = TCloseAction::caHide;
    d.FormClose(&d, action);
    EXPECT_EQ(Phs("ObecneParametry", "ZpusobVyplneniPovinnehoMZD"), c.mode);
    EXPECT_EQ(Phs("DATABASE", "LUVENA"), c.luvena);
  }
  // Rdz.ini got the one path that differed.
  EXPECT_EQ(Rdz("DATABASE", "LUVENA"), "C:\\Data2\\P0110.dbf");
}

TEST_F(HeaderDialog, AnEditedHeaderIsSavedOrReloaded) {
  TMainForm& f = Start();
  ASSERT_NE(f.LesniCelek, nullptr);
  for (int answer : {rtl::mrNo, rtl::mrYes}) {
    SCOPED_TRACE(answer == rtl::mrYes ? "saved" : "reloaded");
    ui::test::WhenModal([&](TForm* form) {
      auto* d = dynamic_cast<TFHla2000*>(form);
      ASSERT_NE(d, nullptr);
      d->SetActiveControl(d->StGrmLHC_NAZ);
      ui::test::TypeText(d->StGrmLHC_NAZ, "Lesy Dolní Bukovina");
      d->SetActiveControl(d->EdAdrP0110);  // leaving the field stores the name
      d->Close();
    });
    responder.Expect(answer, "V hlavičce LHC byly provedeny změny .");
    ui::test::Click(f.ButHlavLHC);
    ui::test::ProcessEvents();
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_FALSE(f.LesniCelek->GetLHC()->GetBylEditovan());
    // What the tables hold now.
    f.LesniCelek->LoadUnitByKind();
    EXPECT_EQ(f.LesniCelek->GetLHC()->LHC_NAZ, answer == rtl::mrYes ? "Lesy Dolní Bukovina" : "Lesy Horní Bukovina");
  }
}

}  // namespace
