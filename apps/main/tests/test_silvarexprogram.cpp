// The program's main job end to end: the main window shown on the sample
// forest unit of the run script's home folder, the data directory confirmed
// in the chooser, the remembered division shown, and the window closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Ovr98Fixture.h"
#include "SilvarexTestSupport.h"
#include "../../../forest/unit/tests/ProgramStartChecks.h"
#include "../../../framework/fuzz/FuzzModelFiles.h"
#include "../../../platform/db/fuzz/FuzzJournal.h"
#include "forest/ModelSwitches.h"
#include "framework/ModelStreams.h"
#include "forest/PlanHierarchy.h"
#include "db/SaveJournal.h"
#include "db/TableFile.h"
#include "db/Value.h"
#include "rtl/Dialogs.h"
#include "rtl/System.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"
#include "scripting/CommandLine.h"
#include "silvarex/CodeTableWindows.h"
#include "silvarex/CommandLineDlg.h"
#include "silvarex/MainForm.h"
#include "silvarex/ManagementSetGrids.h"
#include "silvarex/ManagementSetMenu.h"
#include "silvarex/ProtectionTablesEditor.h"
#include "silvarex/StandCategoriesEditor.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "print/Bitmap.h"
#include "ui/DBGrids.h"
#include "ui/FileCtrl.h"
#include "ui/FormTable.h"
#include "ui/Forms.h"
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
  } lists[] = {{1000000, "200006 - Horní Bukovina"},          // KU6.DB, ORP.DB
               {1000001, "6 - Lesní úřad Horní Bukovina"}};  // the management set's KATASTRY.DB, Cis_LDU.DB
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

// A start on the sample and its close, then every model file of the home
// folder read again (the pick lists the close wrote, the code-list caches,
// the plug-in list): the error output holds no line about any of them.
TEST_F(SilvarexMainJob, AStartAndACloseSayNothingOfTheModelFilesWritten) {
  ::testing::internal::CaptureStderr();
  AnswerChooser();
  TMainForm& f = ShowMainWindow();
  ASSERT_NE(f.LesniCelek, nullptr);
  f.Close();
  ui::test::ProcessEvents();
  EXPECT_TRUE(rtl::FileExists(home.File("LHP/PHS/VybPozn.QAV")));
  int read = 0;
  for (const auto& entry : fs::recursive_directory_iterator(home.Path())) {
    if (!entry.is_regular_file() || rtl::UpperCase(entry.path().extension().string()) != ".QAV") continue;
    TLoad load(entry.path().string());
    load.Execute();
    delete load.GetOutput();
    ++read;
  }
  EXPECT_GT(read, 3);
  const std::string said = ::testing::internal::GetCapturedStderr();
  std::vector<std::string> aboutModelFiles;
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);)
    if (rtl::UpperCase(line).find(".QAV") != std::string::npos || line.find("Read or Write Only") != std::string::npos)
      aboutModelFiles.push_back(line);
  EXPECT_TRUE(aboutModelFiles.empty()) << aboutModelFiles.size() << " lines, the first: " << aboutModelFiles.front();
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

// The management set's switches of PHS.INI reach the forest model as the
// unit opens, and the compulsory-MZD rule the unit header.
TEST_F(SilvarexMainJob, TheManagementSetsSwitchesReachTheForestModel) {
  rtl::TIniFile phs(home.File("LHP/PHS/PHS.INI"));
  phs.WriteString("ObecneParametry", "VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt", "ANO");
  phs.WriteString("ObecneParametry", "ODVOZ_TEZzHS", "ano");
  phs.WriteString("ObecneParametry", "ZpusobVyplneniPovinnehoMZD", "dleBorvany");
  TMainForm& f = Start();
  ASSERT_NE(f.LesniCelek, nullptr);
  EXPECT_TRUE(ModelSwitches().VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt);
  EXPECT_TRUE(ModelSwitches().ODVOZ_TEZzHS);
  EXPECT_EQ(f.LesniCelek->GetLHC()->ZpusobVyplneniPovinnehoMZD, 1);
}

// What the program's start installs, as scripts meet it: the classes they
// create by name, the program's own among them; in the script workbench a
// selector is declared and an interpreter created and found, with no message.
TEST_F(SilvarexMainJob, TheStartRegistersWhatScriptsCreate) {
  programstart::test::ExpectRegistered({"TExplorer", "TDynamicProperties", "TObjectPropertyEditor"});
  TEntity* model = world->GetObjectModel();
  const size_t before = ui::Forms().size();
  TNerionMessage oil(87, nullptr, tool, model);
  Deliver(oil);
  ASSERT_EQ(ui::Forms().size(), before + 1);
  std::unique_ptr<TCommandLineDlg> workbench(dynamic_cast<TCommandLineDlg*>(ui::Forms().back()));
  ASSERT_NE(workbench, nullptr);
  workbench->SyntaxEdit->Lines().SetText(
      "S:TAllSelector\r\n"
      "ACTIVEELEMENT.CREATEELEMENT(TCommandLine,Nastroj)\r\n"
      "C:TCommandLine = ACTIVEELEMENT.FINDELEMENTBYNAME(Nastroj)\r\n"
      "C.Name\r\n");
  workbench->RunScript();
  EXPECT_EQ(workbench->RMemo->Lines().Text(), "Nastroj\r\n");
  EXPECT_NE(dynamic_cast<TCommandLine*>(model->FindByName("Nastroj")), nullptr);
}

// A received unit whose first stand of the shown division repeats one of its
// stand groups in 300 more rows: the start tells the refused rows in one
// message and the main window comes, the stand holding the group once.
TEST_F(SilvarexMainJob, ThreeHundredRepeatedGroupRowsAreToldInOneMessageBeforeTheMainWindow) {
  rtl::TIniFile(home.File("LHP/PHS/PHS.INI")).WriteString(unitDir, "Aktual_ODDELENI", "1");
  // The first row of each table below the division 1 row, by its link.
  auto firstRow = [&](const char* table, const char* column, double value, db::Record& row) {
    auto file = db::TableFile::Open(unitDir + "/" + table, db::OpenMode::ReadOnly);
    const int field = file->FindField(column);
    for (int64_t i = 0; i < file->RecordCount(); ++i)
      if (file->Get(i, field).AsFloat() == value) {
        row = file->Read(i);
        return file->Get(i, file->FindField("ID")).AsFloat();
      }
    ADD_FAILURE() << table << " has no row of " << column;
    return -1.0;
  };
  db::Record row, group;
  const double compartment = firstRow("DILEC.DB", "VAZBA", firstRow("ODDELENI.DB", "ODD", 1, row), row);
  const double stand = firstRow("POROST.DB", "VAZBA", compartment, row);
  firstRow("PS.DB", "VAZBA", stand, group);
  ASSERT_FALSE(group.empty());
  std::string psk;
  {
    auto groups = db::TableFile::Open(unitDir + "/PS.DB");
    psk = group[size_t(groups->FindField("PSK"))].AsText();
    for (int k = 0; k < 300; ++k) {
      group[size_t(groups->FindField("ID"))] = db::Value::Float(900000 + k);
      groups->Insert(group);
    }
    groups->Flush();
  }
  responder.Expect(rtl::mrOk, psk + " vyskytuje se duplicitní označení porostní skupiny.vazba=");
  TMainForm& f = Start();
  ASSERT_NE(f.LesniCelek, nullptr);
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(responder.AllAnswered());
  ASSERT_EQ(responder.Shown.size(), 1u) << ::testing::PrintToString(responder.Shown);
  EXPECT_NE(responder.Shown[0].find("\n… a dalších 280"), std::string::npos) << responder.Shown[0];
  auto* odd = dynamic_cast<TOddeleni*>(f.LesniCelek->GetLHC()->GetOddeleniMN()->GetAktualniPrvek());
  ASSERT_NE(odd, nullptr);
  int held = 0;
  for (TElement* c : odd->GetDilecMN()->Prvky())
    for (TElement* p : static_cast<TDilec*>(c)->GetPorostMN()->Prvky())
      if (static_cast<TPorost*>(p)->RId == int32_t(stand))
        for (TElement* g : static_cast<TPorost*>(p)->GetPorostniSkupinaMN()->Prvky())
          held += RemoveSpaces(static_cast<TPorostniSkupina*>(g)->PSK.str()) == RemoveSpaces(psk);
  EXPECT_EQ(held, 1);
}

// The sample unit with a received division 50 of 40 stand groups of one ID
// over 40 storeys of one ID, remembered as the division to show: followed
// link by link it would give every group every storey. The start refuses it
// with one message and opens on the unit's first division; nothing of
// division 50 is in memory.
TEST_F(SilvarexMainJob, ARememberedDivisionWhoseRowsShareAnIdIsRefusedAndTheFirstIsShown) {
  store::test::Ovr98Fixture::AddSharedIdDivision(unitDir, 50, 40, 900000);
  rtl::TIniFile(home.File("LHP/PHS/PHS.INI")).WriteString(unitDir, "Aktual_ODDELENI", "50");
  responder.Expect(rtl::mrOk,
                   "Tabulka PS.DB obsahuje více řádků se stejným ID 900004 (oddělení 50); oddělení nelze otevřít.");
  TMainForm& f = Start();
  ASSERT_NE(f.LesniCelek, nullptr);
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(responder.Shown.size(), 1u) << ::testing::PrintToString(responder.Shown);
  TOddeleniMN* divisions = f.LesniCelek->GetLHC()->GetOddeleniMN();
  auto* shown = dynamic_cast<TOddeleni*>(divisions->GetAktualniPrvek());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->ODD, 1);
  for (TElement* d : divisions->Prvky()) EXPECT_NE(static_cast<TOddeleni*>(d)->ODD, 50);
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

// With the settings the run script writes, a start marks the unit as in use
// under the login name; a start on a unit marked by another (another window,
// or a program that ended abnormally) asks before it opens the unit.
TEST_F(SilvarexMainJob, WithTheRunScriptsSettingsAStartOnAUnitInUseAsksFirst) {
  rtl::test::RunHome run;
  ASSERT_TRUE(run.Prepare()) << run.Output;
  rtl::SetHomeFolder(run.Home());
  unitDir = run.Home() + "LHP/U1";
  const std::string login = rtl::TIniFile(run.Home() + "rdz.ini").ReadString("DATABASE", "JmenoProSdileni", "");
  ASSERT_FALSE(login.empty());
  const std::string sdileni = unitDir + "/Sdileni.ini";
  auto marker = [&] { return rtl::TIniFile(sdileni).ReadString("Sdileno", "Prihlasen", ""); };
  rtl::PinClock(db::EncodeDate(2011, 3, 7) + (9 * 3600 + 5 * 60) / 86400.0);
  const std::string mine = "Čas přihlášení: 7.3.2011   9:5:0    Uzivatel: " + login;

  // The first start asks nothing and marks the unit.
  TMainForm& first = Start();
  EXPECT_EQ(marker(), mine);
  // Ended abnormally: no close, the mark stays.
  first.CloseWithoutHandlers();
  world->GetObjectModel()->FreeElement(first.LesniCelek);
  form.reset();
  EXPECT_EQ(marker(), mine);

  const std::string other = "Čas přihlášení: 6.3.2011   18:0:0    Uzivatel: Eva";
  for (int answer : {rtl::mrNo, rtl::mrYes}) {
    SCOPED_TRACE(answer == rtl::mrYes ? "Ano" : "ukončit");
    rtl::TIniFile(sdileni).WriteString("Sdileno", "Prihlasen", other);
    responder.Expect(answer, "Chceš se přesto přihlásit?");
    TMainForm& f = Start();
    EXPECT_TRUE(responder.AllAnswered());
    ASSERT_FALSE(responder.Requests.empty());
    EXPECT_EQ(responder.Requests.back().Caption, "Dotaz přihlášení");
    EXPECT_NE(responder.Requests.back().Text.find(other), std::string::npos);
    if (answer == rtl::mrNo) {
      // Asked before the unit was opened: nothing of it is loaded.
      EXPECT_TRUE(Application().Terminated());
      EXPECT_EQ(f.LesniCelek->GetLHC()->GetOddeleniMN()->GetPocetPrvku(), 0);
      EXPECT_EQ(marker(), other);
      Application().ResetTerminated();
      world->GetObjectModel()->FreeElement(f.LesniCelek);
      form.reset();
      continue;
    }
    // "Ano" opens the unit all the same, marked as this user's.
    EXPECT_GT(f.LesniCelek->GetLHC()->GetOddeleniMN()->GetPocetPrvku(), 0);
    EXPECT_EQ(marker(), mine);
    f.Close();
    ui::test::ProcessEvents();
    EXPECT_EQ(marker(), "NENI");
  }
  rtl::UnpinClock();
}

TEtaz* CurrentStorey(TMainForm& f) {
  return f.LesniCelek->GetLHC()->GetOddeleniMN()->Current()->GetDilecMN()->Current()->GetPorostMN()->Current()
      ->GetPorostniSkupinaMN()->Current()->GetEtazMN()->Current();
}

// The rows of every table of a data directory, as text.
std::map<std::string, std::vector<std::string>> TablesOf(const std::string& dir) {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".DB") continue;
    auto file = db::TableFile::Open(e.path().string(), db::OpenMode::ReadOnly);
    std::vector<std::string>& rows = out[e.path().filename().string()];
    for (int64_t i = 0; i < file->RecordCount(); ++i) {
      std::string row;
      for (int c = 0; c < file->FieldCount(); ++c) {
        const db::Value v = file->Get(i, c);
        row += (v.IsNull() ? std::string("<null>") : v.AsText()) + "|";
      }
      rows.push_back(row);
    }
  }
  return out;
}

// A division save that the process's end cut short (killed, a crash) at a
// write across the save: the next start, through the chooser and the
// detection of the data source, puts the tables back as they were before
// the save and says so once.
TEST_F(SilvarexMainJob, ASaveCutShortByTheProcessEndIsPutBackAtTheNextStartAndToldOnce) {
  const std::string countFile = home.File("writes.txt");
  // In a child process (the data module without windows, which a forked
  // process cannot paint): the first division read, its first storey and
  // species edited and saved; the process ends at write `cut` (-1: none),
  // else it writes how many writes the save made.
  auto saveInAChild = [&](int64_t cut) {
    return rtl::test::InChildProcess([&] {
      TOvr98 m;
      m.FormCreate();
      m.TB_ODD.First();
      TOddeleni* read = nullptr;
      NactiOddeleni_DB98(read, m, false);
      std::unique_ptr<TOddeleni> division(read);
      TEtaz* storey = division->GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPorostniSkupinaMN()->At(0)
                          ->GetEtazMN()->At(0);
      storey->SetPropValue("VEK", std::to_string(storey->VEK + 1));
      storey->SetBylEditovan(true);
      TDrevina* species = storey->GetDrevinaMN()->At(0);
      species->SetPropValue("VYSKA", std::to_string(species->VYSKA + 1));
      species->SetBylEditovan(true);
      m.UpgradeBeforeSave();
      const int64_t start = db::WritesMade();
      if (cut >= 0) db::FailTableWritesAfter(cut, db::WriteFailure::EndProcess);
      TRemovedRows removed;
      const bool ok = m.SaveAllOrNothing("oddělení " + std::to_string(division->ODD), [&] {
        return m.DeleteRemovedRows(*division, removed) && UlozZmenyOddeleni_DB98(division.get(), m, false);
      });
      std::ofstream(countFile) << db::WritesMade() - start;
      return ok ? 0 : 1;
    });
  };
  ASSERT_EQ(saveInAChild(-1), 0);
  int64_t writes = 0;
  std::ifstream(countFile) >> writes;
  ASSERT_GT(writes, 8);
  const auto before = TablesOf(unitDir);
  const std::string told = "nebylo dokončeno; data byla vrácena do stavu před uložením.";
  for (int64_t cut : {writes / 3, writes * 2 / 3}) {
    SCOPED_TRACE("write " + std::to_string(cut) + " of " + std::to_string(writes));
    ASSERT_EQ(saveInAChild(cut), db::kEndedAtWriteStatus);
    ASSERT_TRUE(fs::exists(fs::path(unitDir) / db::kSaveJournalName));
    responder.Clear();
    responder.Expect(rtl::mrOk, told);
    TMainForm& f = Start();
    EXPECT_TRUE(responder.AllAnswered());
    int shown = 0;
    for (const std::string& text : responder.Shown) shown += text.find(told) != std::string::npos;
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(fs::exists(fs::path(unitDir) / db::kSaveJournalName));
    EXPECT_TRUE(TablesOf(unitDir) == before);
    f.Close();
    ui::test::ProcessEvents();
    world->GetObjectModel()->FreeElement(f.LesniCelek);
    form.reset();
    Application().ResetTerminated();
  }
}

// A save journal received with a data folder that would write what it does
// not hold (its records in a hole of the file, a table made 2^40 bytes long),
// name a file with another name elsewhere, or carry a megabyte of words is
// refused at the program's start before anything is written: the folder and
// the file elsewhere stay as they were, and the user is told why, once, in a
// message of a few lines.
TEST_F(SilvarexMainJob, AReceivedJournalThatWouldWriteWhatItDoesNotHoldIsRefusedAtTheStart) {
  using fuzz::JournalBytes;
  const std::string elsewhere = home.File("jinde.DB");
  const std::string mebibyteOfZeros(size_t(1) << 20, '\0');
  struct Case {
    const char* what;
    std::function<std::string(const std::string& dir)> journal;
    const char* why;
    bool sparse = false;
  };
  const Case cases[] = {
      {"junk.dat written from a hole of the journal",
       [&](const std::string&) {
         JournalBytes j;
         j.StartRoutine().Division("kopie oddělení 1").File("junk.dat", false, 0);
         for (int i = 0; i < 4; ++i) j.Written(0, uint64_t(i) << 20, mebibyteOfZeros);
         return j.Commit().Bytes();
       },
       "(jeho záznamy leží v místě, kde soubor nemá zapsaná data)", true},
      {"POROST.DB of 2^40 bytes",
       [](const std::string&) {
         return JournalBytes().StartRoutine().Division("kopie oddělení 1").File("POROST.DB", true, uint64_t(1) << 40)
             .Written(0, uint64_t(1) << 40, "x").Commit().Bytes();
       },
       "(zvětšil by soubor \"POROST.DB\" o víc bajtů, než kolik jich pro něj obsahuje)"},
      {"a megabyte of start words",
       [](const std::string&) {
         return JournalBytes().Record('S', "SXJOURNAL3" + std::string(1000000, 'W')).Division("kopie oddělení 1")
             .File("POROST.DB", true, 0).Commit().Bytes();
       },
       "(jeho popis uložení je delší, než jaký uložení zapisují)"},
      {"POROST.DB of two names",
       [&](const std::string& dir) {
         fs::create_hard_link(dir + "/POROST.DB", elsewhere);
         return JournalBytes().StartRoutine().Division("kopie oddělení 1")
             .File("POROST.DB", true, fs::file_size(elsewhere)).Written(0, 0, "PWNED!").Commit().Bytes();
       },
       "(soubor \"POROST.DB\" má více názvů (pevných odkazů), zápis do něj by změnil i soubor jinde na disku)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own for each journal: a refusal is told once per journal in a run.
    const std::string dir = home.File("LHP/PRIJATA" + std::to_string(++n));
    fs::copy(unitDir, dir, fs::copy_options::recursive);
    home.Write("rdz.ini", "[DATABASE]\r\nDATA=PATH=" + dir + "\r\nDATA_OBECNE=" + dir + "\r\nMANAGER=NE\r\n");
    const std::string journal = c.journal(dir);
    const std::string path = dir + "/" + db::kSaveJournalName;
    if (c.sparse) {
      ASSERT_TRUE(fuzz::WriteSparse(path, journal));
    } else {
      std::ofstream(path, std::ios::binary) << journal;
    }
    const auto before = fuzz::TreeState(dir);
    responder.Clear();
    responder.Expect(rtl::mrOk, "podle kterého nelze data vrátit do stavu před uložením " + std::string(c.why) +
                                    "; data zůstala, jak jsou.");
    TMainForm& f = Start();
    EXPECT_TRUE(responder.AllAnswered());
    ASSERT_EQ(responder.Shown.size(), 1u);
    EXPECT_LT(responder.Shown[0].size(), 600u);
    EXPECT_TRUE(fuzz::TreeState(dir) == before);
    f.Close();
    ui::test::ProcessEvents();
    world->GetObjectModel()->FreeElement(f.LesniCelek);
    form.reset();
    Application().ResetTerminated();
    fs::remove(elsewhere);
  }
}

// The save question closed without a choice (its close box, as Alt+F4 closes
// it, or Escape) keeps the program open with the edit, the unit marked as in
// use again; "Ne" closes and discards the edit.
TEST_F(SilvarexMainJob, TheSaveQuestionClosedWithoutAChoiceKeepsTheProgramAndTheEdit) {
  home.Write("rdz.ini", "[DATABASE]\r\nDATA=PATH=" + unitDir + "\r\nDATA_OBECNE=" + unitDir +
                            "\r\nMANAGER=NE\r\nkontrolovatSdileni=ANO\r\nJmenoProSdileni=Jan\r\n");
  const std::string sdileni = unitDir + "/Sdileni.ini";
  auto marker = [&] { return rtl::TIniFile(sdileni).ReadString("Sdileno", "Prihlasen", ""); };
  TMainForm& f = Start();
  const auto before = TablesOf(unitDir);
  TEtaz* storey = CurrentStorey(f);
  const int32_t age = storey->VEK + 1;
  storey->SetPropValue("VEK", std::to_string(age));
  storey->SetBylEditovan(true);

  // The real question window, closed by its close box and by Escape.
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "close box");
    rtl::TIniFile(sdileni).WriteString("Sdileno", "Prihlasen", "NENI");
    std::string caption;
    rtl::SetUserInteraction(&ui::QtDialogs());
    ui::test::WhenModal([&](TForm* question) {
      caption = question->Caption();
      // The close box closes the window as Close does.
      if (escape) ui::test::KeyDown(question->ActiveControl(), VK_ESCAPE);
      else question->Close();
    });
    f.Close();
    ui::test::ProcessEvents();
    rtl::SetUserInteraction(&responder);
    EXPECT_EQ(caption, "Dotaz na uložení.");
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(Application().Terminated());
    EXPECT_EQ(CurrentStorey(f), storey);
    EXPECT_EQ(storey->VEK, age);
    EXPECT_TRUE(storey->GetBylEditovan());
    EXPECT_EQ(marker().rfind("Čas přihlášení: ", 0), 0u) << marker();
  }
  EXPECT_TRUE(TablesOf(unitDir) == before);

  responder.Expect(rtl::mrNo, "Mají se změny uložit ?");
  f.Close();
  ui::test::ProcessEvents();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(marker(), "NENI");
  EXPECT_TRUE(TablesOf(unitDir) == before);
  Application().ResetTerminated();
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

namespace {

// A received unit and its management set beside a folder of the user's:
// links and special files put into the received folders are neither read
// nor written through, and nothing waits on them.
class ReceivedLinks : public SilvarexMainJob {
 protected:
  void SetUp() override {
    SilvarexMainJob::SetUp();
    fs::create_directories(home.File("user"));
    home.Write("user/doc.txt", "the user's");
    phs = home.File("LHP/PHS");
  }

  // A link named `name` (in the home folder) to the user's document, or to
  // a name there that does not exist, spelled absolutely or relatively.
  void Link(const std::string& name, bool relative, bool targetExists) {
    const std::string target = targetExists ? "user/doc.txt" : "user/new.desktop";
    std::string up;
    for (char c : name) up += c == '/' ? "../" : "";
    fs::create_symlink(relative ? up + target : home.File(target), home.File(name));
  }

  void ExpectUserFolderUntouched() {
    EXPECT_EQ(home.Read("user/doc.txt"), "the user's");
    EXPECT_FALSE(fs::exists(home.File("user/new.desktop")));
    EXPECT_EQ(std::distance(fs::directory_iterator(home.File("user")), fs::directory_iterator()), 1);
  }

  bool IsRegular(const std::string& name) { return fs::is_regular_file(fs::symlink_status(home.File(name))); }

  // The program started on the unit and closed, with the dialogs expected
  // before; ready to start again.
  void StartAndClose() {
    TMainForm& f = Start();
    f.Close();
    ui::test::ProcessEvents();
    EXPECT_TRUE(responder.AllAnswered());
    if (f.LesniCelek) world->GetObjectModel()->FreeElement(f.LesniCelek);
    form.reset();
    Application().ResetTerminated();
  }

  std::string phs;
};

// The backup name of a pick list as a link (absolute and relative, to a file
// there and to none): the backup is written as a new file in the folder; a
// link at the name a settings file is written under is removed, not followed.
TEST_F(ReceivedLinks, LinksAtBackupAndTemporaryNamesAreReplacedNeverFollowed) {
  // The first start writes the pick lists; the second writes them as they
  // stay (a set read back names the file it was read from).
  StartAndClose();
  StartAndClose();
  ASSERT_TRUE(IsRegular("LHP/PHS/VybPozn.QAV"));
  for (bool relative : {false, true})
    for (bool exists : {true, false}) {
      SCOPED_TRACE(std::string(relative ? "relative" : "absolute") + (exists ? ", target there" : ", no target"));
      fs::remove(home.File("LHP/PHS/VybPozn1.QAV"));
      Link("LHP/PHS/VybPozn1.QAV", relative, exists);
      fs::remove(home.File("LHP/PHS/PHS.INI.~sx" + std::to_string(::getpid())));
      Link("LHP/PHS/PHS.INI.~sx" + std::to_string(::getpid()), relative, exists);
      StartAndClose();
      EXPECT_TRUE(IsRegular("LHP/PHS/VybPozn1.QAV"));
      EXPECT_EQ(home.Read("LHP/PHS/VybPozn1.QAV"), home.Read("LHP/PHS/VybPozn.QAV"));
      EXPECT_TRUE(IsRegular("LHP/PHS/PHS.INI"));
      ExpectUserFolderUntouched();
    }
}

// PHS.INI a link to a file of the user's: nothing is read from it, the
// position is not written through it, and one message names it.
TEST_F(ReceivedLinks, ASettingsFileThatIsALinkIsRefusedNamingIt) {
  home.Write("user/doc.txt", "[DATABASE]\r\nHESLO=tajne\r\n");
  fs::remove(home.File("LHP/PHS/PHS.INI"));
  fs::create_symlink("../../user/doc.txt", home.File("LHP/PHS/PHS.INI"));
  responder.Expect(rtl::mrOk, "PHS.INI\" není obyčejný soubor");
  StartAndClose();
  EXPECT_TRUE(fs::is_symlink(home.File("LHP/PHS/PHS.INI")));
  EXPECT_EQ(home.Read("user/doc.txt"), "[DATABASE]\r\nHESLO=tajne\r\n");
}

// Indexes behind their tables (one byte more each), with links at the name
// each is written anew under: the indexes are written as files of the
// folder, the file the links point to stays as it is.
TEST_F(ReceivedLinks, IndexesWrittenAnewPastLinksAtTheirTemporaryNames) {
  std::vector<std::string> indexes;
  for (const auto& e : fs::directory_iterator(unitDir))
    if (rtl::SameText(e.path().extension().string(), ".PX")) indexes.push_back(e.path().filename().string());
  ASSERT_FALSE(indexes.empty());
  for (const std::string& px : indexes) {
    const std::string name = "LHP/U1/" + px;
    home.Write(name, home.Read(name) + "x");
    Link(name + ".~tmp", true, true);
  }
  StartAndClose();
  for (const std::string& px : indexes) {
    SCOPED_TRACE(px);
    EXPECT_TRUE(IsRegular("LHP/U1/" + px));
  }
  ExpectUserFolderUntouched();
}

// A table of the unit a link to a copy elsewhere: the table is refused with
// a message naming it, and the copy keeps its bytes through an edit saved.
TEST_F(ReceivedLinks, ATableThatIsALinkIsRefusedNamingIt) {
  fs::create_directories(home.File("jinde"));
  fs::copy_file(unitDir + "/PS.DB", home.File("jinde/PS.DB"));
  const std::string copy = home.Read("jinde/PS.DB");
  fs::remove(unitDir + "/PS.DB");
  fs::create_symlink(home.File("jinde/PS.DB"), unitDir + "/PS.DB");
  responder.Expect(rtl::mrOk, "PS.DB\" není obyčejný soubor");
  TMainForm& f = Start();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(home.Read("jinde/PS.DB"), copy);
  (void)f;
}

// An index that is a FIFO: the start does not wait on it, one message names
// it, and the FIFO stays as it was. Run by the test below in a process of
// its own with a deadline, so that a wait fails instead of hanging.
TEST_F(ReceivedLinks, DISABLED_StartOnAnIndexThatIsAFifo) {
  const std::string px = unitDir + "/ODDELENI.PX";
  fs::remove(px);
  ASSERT_EQ(::mkfifo(px.c_str(), 0666), 0);
  responder.Expect(rtl::mrOk, "ODDELENI.PX\" není obyčejný soubor");
  StartAndClose();
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(px)));
}

TEST(ReceivedFifo, AnIndexThatIsAFifoIsRefusedWithoutWaiting) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string out = rtl::test::RunCapture("timeout -s KILL 120 '" + self +
                                                "' --gtest_also_run_disabled_tests"
                                                " --gtest_filter=ReceivedLinks.DISABLED_StartOnAnIndexThatIsAFifo");
  EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
  EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
}

// A received HsPhs.QAV holding elements that reach for the disk before its
// set: the program starts and closes with one message naming the file, and
// nothing around the folder or in the home folder changes.
TEST_F(ReceivedLinks, AManagementSetFileHoldingOtherClassesTouchesNothingOutside) {
  fuzz::ReceiveDiskTouchingHsPhs(phs);
  const auto before = fuzz::ReceivedCanaries(home.Path());
  responder.OnUnexpected = nullptr;
  StartAndClose();
  EXPECT_EQ(fuzz::ReceivedCanaries(home.Path()), before);
  EXPECT_TRUE(fuzz::OneRefusalOfTheCraftedHsPhs(responder.Shown)) << ::testing::PrintToString(responder.Shown);
}

// A data directory and a management-set folder that are themselves links
// (kept on another disk) open and save as before.
TEST_F(ReceivedLinks, FoldersThatAreLinksOpenAndSaveAsBefore) {
  fs::create_directories(home.File("disk"));
  fs::rename(unitDir, home.File("disk/U1"));
  fs::rename(phs, home.File("disk/PHS"));
  fs::create_directory_symlink(home.File("disk/U1"), unitDir);
  fs::create_directory_symlink("../disk/PHS", phs);
  rtl::TIniFile(phs + "/PHS.INI").WriteString(unitDir, "Aktual_ODDELENI", "1");
  StartAndClose();
  EXPECT_EQ(rtl::TIniFile(home.File("disk/PHS/PHS.INI")).ReadString(unitDir, "Aktual_DILEC", ""), "A");
  EXPECT_TRUE(fs::is_regular_file(home.File("disk/PHS/VybPozn.QAV")));
  EXPECT_TRUE(fs::is_symlink(phs));
}

// Whether every line of a settings file is a header, a key, a comment or
// blank: a line of another kind is what a name holding a line break leaves.
bool OnlyKeysAndSections(const std::string& bytes) {
  std::vector<std::string> lines;
  rtl::SplitTextLines(bytes, lines);
  for (const std::string& l : lines)
    if (!l.empty() && l[0] != '[' && l[0] != ';' && l.find('=') == std::string::npos) return false;
  return true;
}

// A data directory whose name holds a line break, chosen at start: Rdz.ini
// cannot name it and PHS.INI cannot have a section of it. Each refusal is
// told once (the start, the close), the program opens the unit and ends,
// and neither file gains a line of the name.
TEST_F(ReceivedLinks, ADataDirectoryNamedWithALineBreakIsToldOnceForEachSettingsFile) {
  const std::string named = home.File("LHP/U\n1");
  fs::rename(unitDir, named);
  ui::test::WhenModal([&](TForm* f) {
    auto* chooser = dynamic_cast<TS_VyhlSoub1*>(f);
    ASSERT_NE(chooser, nullptr);
    chooser->DirectoryListBox1->SetDirectory(named);
    ui::test::Click(chooser->OKBtn);
  });
  responder.Expect(rtl::mrOk, "nebylo nic zap");
  responder.Expect(rtl::mrOk, "nebylo nic zap");
  TMainForm& f = ShowMainWindow();
  ASSERT_NE(f.LesniCelek, nullptr);
  f.Close();
  ui::test::ProcessEvents();
  EXPECT_TRUE(responder.AllAnswered());
  ASSERT_EQ(responder.Shown.size(), 2u) << ::testing::PrintToString(responder.Shown);
  EXPECT_NE(rtl::AnsiUpperCase(responder.Shown[0]).find("RDZ.INI"), std::string::npos);
  EXPECT_NE(rtl::AnsiUpperCase(responder.Shown[1]).find("PHS.INI"), std::string::npos);
  EXPECT_TRUE(OnlyKeysAndSections(home.Read("rdz.ini"))) << home.Read("rdz.ini");
  EXPECT_TRUE(OnlyKeysAndSections(home.Read("LHP/PHS/PHS.INI")));
  world->GetObjectModel()->FreeElement(f.LesniCelek);
  ZvolenaDataMimoRdz.clear();
}

// The unit's management-set file and settings file grown to 2 GiB and its
// division index to 64 GiB without blocks (in a child whose allocations
// are capped): the start refuses the set file and the close the settings
// file, each naming it and its size once, and the index is written anew
// at its own size without being read.
TEST_F(ReceivedLinks, HugeSparseFilesOfTheUnitAreRefusedOrNeverReadWhole) {
  SX_RUN_IN_CAPPED_CHILD(256);
  const int64_t twoGiB = int64_t(2) << 30, sixtyFourGiB = int64_t(64) << 30;
  fs::resize_file(phs + "/HsPhs.QAV", uint64_t(twoGiB));
  fs::resize_file(phs + "/PHS.INI", uint64_t(twoGiB));
  fs::resize_file(unitDir + "/ODDELENI.PX", uint64_t(sixtyFourGiB));
  responder.OnUnexpected = nullptr;
  StartAndClose();
  // Told once each, naming the file and its size.
  auto shownOnce = [&](const std::string& file) {
    return std::count_if(responder.Shown.begin(), responder.Shown.end(), [&](const std::string& s) {
             return rtl::AnsiUpperCase(s).find(file + "\" JE P") != std::string::npos &&
                    s.find("(2147483648 bajt") != std::string::npos;
           }) == 1;
  };
  EXPECT_TRUE(shownOnce("HSPHS.QAV")) << ::testing::PrintToString(responder.Shown);
  EXPECT_TRUE(shownOnce("PHS.INI")) << ::testing::PrintToString(responder.Shown);
  EXPECT_EQ(fs::file_size(phs + "/PHS.INI"), uint64_t(twoGiB));
  EXPECT_LT(fs::file_size(unitDir + "/ODDELENI.PX"), uint64_t(1) << 20);
}

}  // namespace

namespace {

// A received HsPhs.QAV listing its elements under two parents (a lattice of
// 60 levels, more paths than any walk finishes) is refused at the start with
// one message. A text typed into the stand group's text, the window closed:
// the save question comes before the management set's files are stored,
// "Ano" stores the text, and the program ends.
TEST_F(ReceivedLinks, AManagementSetFileOfSharedElementsIsRefusedAndTheCloseAsksFirst) {
  home.Write("LHP/PHS/HsPhs.QAV", fuzz::LatticeFile("TOwnerEntity", 60));
  responder.Expect(rtl::mrOk, "HsPhs.QAV\" je poškozený: prvek je v něm uveden pod dvěma rodiči; soubor nebyl načten.");
  TMainForm& f = Start();
  EXPECT_TRUE(responder.AllAnswered());
  TStringGridMujJednoPole* text = f.Field("StGrm1PSK_TEXT");
  ASSERT_NE(text, nullptr);
  f.SetActiveControl(text);
  ui::test::ProcessEvents();
  ui::test::TypeFocused("psano pred zavrenim");
  ui::test::ProcessEvents();

  responder.Expect(rtl::mrYes, "Mají se změny uložit ?");
  responder.Expect(rtl::mrOk, "Soubor HsPhs.QAV nebyl uložen, protože se při načtení nepodařilo jej přečíst.");
  f.Close();
  ui::test::ProcessEvents();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(home.Read("LHP/PHS/HsPhs.QAV"), fuzz::LatticeFile("TOwnerEntity", 60));
  db::TTable notes;
  notes.SetTableName(unitDir + "/PS_POZN.DB");
  notes.Open();
  bool stored = false;
  for (notes.First(); !notes.Eof(); notes.Next())
    stored = stored || notes.FieldByName("Poznamka").AsString().find("psano pred zavrenim") != std::string::npos;
  notes.Close();
  EXPECT_TRUE(stored);
  Application().ResetTerminated();
}

}  // namespace
