// The program's main job end to end: the main window shown on the sample
// forest unit of the run script's home folder, the data directory confirmed
// in the chooser, the remembered division shown, and the window closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "SilvarexTestSupport.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "db/Value.h"
#include "rtl/Dialogs.h"
#include "rtl/System.h"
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
#include "unit/PohybKurzoru.h"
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
  EXPECT_EQ(dil->DIL, "A");
  auto* status = dynamic_cast<TComboBox*>(f.FindControl("CobZVL_STATUT"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Items().Count(), 8);  // ZVL_STAT.DB
  // The sample stand group's cadastre 699001 takes the six-digit lists.
  auto* cadastre = dynamic_cast<TComboBox*>(f.FindControl("CobKU_KOD"));
  auto* office = dynamic_cast<TComboBox*>(f.FindControl("CobLES_URAD"));
  ASSERT_TRUE(cadastre && office);
  EXPECT_EQ(cadastre->Items().Count(), 4);  // KU6.DB
  EXPECT_EQ(office->Items().Count(), 2);    // ORP.DB
  struct Lists {
    int32_t code;
    const char* office;  // the first entry of CobLES_URAD
  } lists[] = {{1000000, "Horní Bukovina"},               // KU6.DB, ORP.DB
               {1000001, "Lesní úřad Horní Bukovina"}};  // the management set's KATASTRY.DB, Cis_LDU.DB
  for (const Lists& l : lists) {
    SCOPED_TRACE(l.code);
    f.FillCadastreBoxes(l.code);
    EXPECT_EQ(cadastre->Items().Count(), 4);
    ASSERT_EQ(office->Items().Count(), 2);
    EXPECT_EQ(office->Items().Strings(0), l.office);
  }
  // The management set's model files and pick lists are loaded.
  EXPECT_NE(f.LesniCelek->GetCiselNerion()->PhsCache(TPhsCache::HospSoubPhs), nullptr);
  EXPECT_NE(f.LesniCelek->GetPoznNmdDto()->GetVybPoznMN(), nullptr);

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

  // Colouring the cells from their entry modes is no change: the close asks
  // nothing and writes the position under the directory.
  f.Close();
  ui::test::ProcessEvents();
  EXPECT_TRUE(responder.AllAnswered());
  rtl::TIniFile phs(home.File("LHP/PHS/PHS.INI"));
  EXPECT_EQ(phs.ReadString(unitDir, "Aktual_ODDELENI", ""), "1");
  EXPECT_EQ(phs.ReadString(unitDir, "Aktual_DILEC", ""), "A");
  EXPECT_EQ(phs.ReadString("ObecneParametry", "Katastr6mist9Mist", ""), "KU9mist");
  EXPECT_EQ(rtl::TIniFile(home.File("rdz.ini")).ReadString("DATABASE", "DATA_OBECNE", ""), unitDir);
  // The pick lists are stored beside the management set's tables.
  EXPECT_TRUE(rtl::FileExists(home.File("LHP/PHS/VybPozn.QAV")));
}

// What a file shows of itself: bytes, mode and time; "" when it is missing.
std::string FileState(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return "";
  std::ifstream f(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return bytes + "|" + std::to_string(static_cast<int>(fs::status(path).permissions())) + "|" +
         std::to_string(fs::last_write_time(path).time_since_epoch().count());
}

TEST_F(SilvarexMainJob, AManagementSetsRulesThatReachFurtherAreRefusedAndTheHomeFoldersRulesStay) {
  const std::vector<std::string> canaries{home.File("secret.txt"), home.File("LHP/canary.txt"),
                                          home.File("LHP/Jinde/victim.txt"), home.File(".profile")};
  fs::create_directories(home.File("LHP/Jinde"));
  for (const std::string& c : canaries) std::ofstream(c, std::ios::binary) << "the user's " << c;
  std::vector<std::string> before;
  for (const std::string& c : canaries) before.push_back(FileState(c));
  // Rules moving Enter from the species share to the height, then a device
  // that would truncate a file of the user's and the world saved as a library.
  home.Write("LHP/PHS/PohKurz.oil",
             "ACTIVEELEMENT = WORLD.ObjectModel\r\n"
             "CREATEELEMENT(TPohybKurzoru, PohybKurzoru)\r\n"
             "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru\r\n"
             "CREATEELEMENT(TOwnerEntity, stGrmDrevina#ZAST)\r\n"
             "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(stGrmDrevina#ZAST)\r\n"
             "CREATEELEMENT(TPodminkaSkoku, Dalsi)\r\n"
             "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(stGrmDrevina#ZAST).FINDELEMENTBYNAME(Dalsi)\r\n"
             "Podminka = 'VZDY'\r\n"
             "CREATEELEMENT(TOkynkoTlacitko, stGrmDrevina#VYSKA)\r\n"
             "ACTIVEELEMENT = WORLD.ObjectModel\r\n"
             "CREATEELEMENT(TTextFileDevice, Dev)\r\n"
             "Dev.FileName = 'C:\\secret.txt'\r\n"
             "Dev.Rewrite\r\n"
             "WORLD.Save('C:\\Plugin.QAV')\r\n");
  responder.Expect(rtl::mrOk, "PohKurz.oil se nenačetla: na řádku 11 je \"TTextFileDevice\"");
  TMainForm& f = Start();
  std::string target;
  FindJumpTarget("stGrmDrevina#ZAST", 1, target);
  EXPECT_EQ(target, "stGrmDrevina#TLOUSTKA");
  f.Close();
  ui::test::ProcessEvents();
  EXPECT_TRUE(responder.AllAnswered());
  for (size_t i = 0; i < canaries.size(); ++i) EXPECT_EQ(FileState(canaries[i]), before[i]) << canaries[i];
  EXPECT_FALSE(fs::exists(home.File("Plugin.QAV")));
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
      EXPECT_EQ(d.Table1.FieldByName("ODD").AsString(), "1");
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

TEST_F(SilvarexMainJob, SharedDataAsksBeforeLoggingInAndMarksTheLogin) {
  rtl::PinClock(db::EncodeDate(2011, 3, 7) + (9 * 3600 + 5 * 60) / 86400.0);
  const std::string other = "Čas přihlášení: 6.3.2011   18:0:0    Uzivatel: Eva";
  const std::string sdileni = unitDir + "/Sdileni.ini";
  for (int answer : {rtl::mrNo, rtl::mrYes}) {
    SCOPED_TRACE(answer == rtl::mrYes ? "logged in" : "ended");
    home.Write("rdz.ini", "[DATABASE]\r\nDATA=PATH=" + unitDir + "\r\nDATA_OBECNE=" + unitDir +
                              "\r\nMANAGER=NE\r\nkontrolovatSdileni=a n o\r\nJmenoProSdileni=Jan\r\n");
    rtl::TIniFile(sdileni).WriteString("Sdileno", "Prihlasen", other);
    responder.Expect(answer, "Chceš se přesto přihlásit?");
    AnswerChooser();
    TMainForm& f = ShowMainWindow();
    EXPECT_TRUE(responder.AllAnswered());
    ASSERT_FALSE(responder.Requests.empty());
    const rtl::DialogRequest& question = responder.Requests.back();
    EXPECT_EQ(question.Caption, "Dotaz přihlášení");
    EXPECT_NE(question.Text.find(other), std::string::npos);
    if (answer == rtl::mrNo) {
      // The program ends writing nothing beyond what the chooser wrote.
      EXPECT_TRUE(Application().Terminated());
      EXPECT_EQ(rtl::TIniFile(sdileni).ReadString("Sdileno", "Prihlasen", ""), other);
      EXPECT_EQ(rtl::TIniFile(home.File("LHP/PHS/PHS.INI")).ReadString(unitDir, "Aktual_ODDELENI", "none"), "none");
      EXPECT_EQ(rtl::TIniFile(home.File("rdz.ini")).ReadString("DATABASE", "NacitatOddeleni", "none"), "none");
      Application().ResetTerminated();
      form.reset();
      ResetModelSwitches();
      continue;
    }
    EXPECT_EQ(rtl::TIniFile(sdileni).ReadString("Sdileno", "Prihlasen", ""),
              "Čas přihlášení: 7.3.2011   9:5:0    Uzivatel: Jan");
    f.Close();
    ui::test::ProcessEvents();
    EXPECT_EQ(rtl::TIniFile(sdileni).ReadString("Sdileno", "Prihlasen", ""), "NENI");
  }
  rtl::UnpinClock();
}

TEST_F(SilvarexMainJob, ADirectoryWithoutPlanDataEndsTheProgramWritingNothing) {
  const std::string empty = home.File("prazdny");
  ASSERT_TRUE(rtl::ForceDirectories(empty));
  const std::string rdz = "[DATABASE]\r\nDATA_OBECNE=" + empty + "\r\nMANAGER=NE\r\n";
  home.Write("rdz.ini", rdz);
  responder.Expect(rtl::mrOk, "V adresáři \"\" nejsou data LHP");
  AnswerChooser();
  ShowMainWindow();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_TRUE(Application().Terminated());
  EXPECT_EQ(home.Read("rdz.ini"), rdz);
  Application().ResetTerminated();
}

// A unit copied without the management-set folder PHS beside it: one message
// names the folder looked for and where it must lie, and the program ends
// before loading anything, writing no settings.
TEST_F(SilvarexMainJob, AUnitWithoutItsManagementSetFolderEndsTheProgramWithOneMessage) {
  const std::string phs = home.File("LHP/PHS");
  fs::remove_all(phs);
  const std::string rdz = home.Read("rdz.ini");
  responder.Expect(rtl::mrOk, "Nenalezen adresář PHS \"" + phs + "\". Musí ležet vedle adresáře dat LHP \"" +
                                  unitDir + "\".");
  AnswerChooser();
  ShowMainWindow();
  EXPECT_TRUE(responder.AllAnswered());
  ASSERT_EQ(responder.Requests.size(), 1u);
  EXPECT_EQ(responder.Requests[0].Text.find("World Level Error"), std::string::npos);
  EXPECT_TRUE(Application().Terminated());
  EXPECT_EQ(home.Read("rdz.ini"), rdz);
  EXPECT_FALSE(fs::exists(phs));
  Application().ResetTerminated();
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
  EXPECT_EQ(current(), "1Ba");
  key(VK_NEXT, ssShift);
  EXPECT_EQ(current(), "1Bb");
  key(VK_NEXT, ssAlt);
  EXPECT_EQ(current(), "2Aa");
  key(VK_NEXT, ssShift);
  ASSERT_EQ(current(), "2Ab");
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
    EXPECT_EQ(dialog->EdDil->Text(), "A");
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
  EXPECT_EQ(odd->GetDilecMN()->Current()->DIL, "A");
  EXPECT_EQ(odd->GetDilecMN()->Current()->GetPorostMN()->Current()->POR, "b");
  TEtaz* reread = odd->GetDilecMN()->Current()->GetPorostMN()->Current()->GetPorostniSkupinaMN()->At(0)->GetEtazMN()->At(0);
  EXPECT_EQ(reread->GetDrevinaMN()->At(0)->ZAST, 55);
}

}  // namespace
