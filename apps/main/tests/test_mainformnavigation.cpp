// The main window's moves through the sample unit (PageUp/PageDown with
// Shift, Ctrl and Alt), the saves the save granularity asks for on the way,
// and what a failed save keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "SilvarexTestSupport.h"
#include "db/TableFile.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/System.h"
#include "rtl/Text.h"
#include "silvarex/MainForm.h"
#include "unit/ComboBoxMujOdd.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"
#include "rtl/StringList.h"
#include <memory>

namespace {

struct TAt {
  int odd;
  const char *dil, *por, *psk;
};

class MainFormNavigation : public SilvarexMainJob {
 protected:
  TLHC* Lhc() { return form->LesniCelek->GetLHC(); }
  TOddeleni* Odd() { return Lhc()->GetOddeleniMN()->Current(); }
  TDilec* Dil() { return Odd() ? Odd()->GetDilecMN()->Current() : nullptr; }
  TPorost* Por() { return Dil() ? Dil()->GetPorostMN()->Current() : nullptr; }
  TPorostniSkupina* Psk() { return Por() ? Por()->GetPorostniSkupinaMN()->Current() : nullptr; }
  TEtaz* Etaz() { return Psk() ? Psk()->GetEtazMN()->Current() : nullptr; }

  void Key(uint16_t key, TShiftState shift = 0) {
    uint16_t k = key;
    form->KeyDown(k, shift);
    EXPECT_EQ(k, 0) << "the key is consumed";
    EXPECT_TRUE(form->Enabled());
  }
  void ExpectAt(const TAt& at) {
    ASSERT_NE(Psk(), nullptr);
    EXPECT_EQ(Odd()->ODD, at.odd);
    EXPECT_EQ(Dil()->DIL, at.dil);
    EXPECT_EQ(Por()->POR, at.por);
    EXPECT_TRUE(rtl::SameText(rtl::Trim(Psk()->PSK), at.psk)) << Psk()->PSK.str();
  }
  // The last element of each level of the division made current.
  void GoToLast() {
    Odd()->GetDilecMN()->SetAktualniPrvek(Odd()->GetDilecMN()->At(Odd()->GetDilecMN()->GetPocetPrvku() - 1));
    Dil()->GetPorostMN()->SetAktualniPrvek(Dil()->GetPorostMN()->At(Dil()->GetPorostMN()->GetPocetPrvku() - 1));
    auto* groups = Por()->GetPorostniSkupinaMN();
    groups->SetAktualniPrvek(groups->At(groups->GetPocetPrvku() - 1));
    Psk()->GetEtazMN()->SetAktualniPrvek(Psk()->GetEtazMN()->At(Psk()->GetEtazMN()->GetPocetPrvku() - 1));
    form->RefreshDisplay();
  }
  void Granularity(const char* text, bool ask = true) {
    form->Settings.UkladatNaDiskPo = text;
    form->Settings.PtatSeNaUkladani = ask;
    ApplyMainSettings(form->Settings);
  }
};

TEST_F(MainFormNavigation, TheKeysMoveByTheirLevelAndWrapAtTheEndsOfTheList) {
  Start();
  ExpectAt({1, "A", "a", "2"});
  uint64_t beeps = rtl::BeepCount();
  // PageUp at the very start: the last position of the same division.
  responder.Expect(rtl::mrOk, " Zacatek seznamu oddělení.");
  Key(VK_PRIOR);
  EXPECT_EQ(rtl::BeepCount(), beeps + 1);
  ExpectAt({1, "C", "b", "11"});
  EXPECT_EQ(Etaz(), Psk()->GetEtazMN()->At(Psk()->GetEtazMN()->GetPocetPrvku() - 1));
  // The moves of each level.
  Key(VK_PRIOR, ssCtrl);
  EXPECT_EQ(Dil()->DIL, "B");
  Key(VK_NEXT, ssCtrl);
  EXPECT_EQ(Dil()->DIL, "C");
  Key(VK_PRIOR, ssShift);
  ExpectAt({1, "C", "a", "5"});
  Key(VK_NEXT);
  ExpectAt({1, "C", "a", "9"});
  Key(VK_PRIOR);
  ExpectAt({1, "C", "a", "5"});
  Key(VK_PRIOR);  // back over the compartment: the last group of its last stand
  ExpectAt({1, "B", "b", "12"});
  Key(VK_NEXT, ssShift);
  ExpectAt({1, "C", "a", "5"});
  EXPECT_EQ(form->CobMunDIL->Text(), "C");
  Key(VK_NEXT, ssAlt);
  EXPECT_EQ(Odd()->ODD, 2);
  EXPECT_EQ(form->CobODD->Text(), "  2");
  Key(VK_NEXT, ssAlt);
  EXPECT_EQ(Odd()->ODD, 3);
  responder.Expect(rtl::mrOk, " Konec seznamu oddělení.");
  Key(VK_NEXT, ssAlt);
  EXPECT_EQ(Odd()->ODD, 3);
  // PageDown on the last storey of the unit: the first of the same division.
  GoToLast();
  ExpectAt({3, "B", "d", "5"});
  responder.Expect(rtl::mrOk, " Konec seznamu oddělení.");
  Key(VK_NEXT);
  ExpectAt({3, "A", "a", "1"});
  EXPECT_EQ(Etaz(), Psk()->GetEtazMN()->At(0));
  // Shift+Ctrl acts as Shift.
  Key(VK_NEXT, ssShift | ssCtrl);
  ExpectAt({3, "A", "b", "3"});
  EXPECT_EQ(rtl::BeepCount(), beeps + 3);
  EXPECT_TRUE(responder.AllAnswered());
}

TEST_F(MainFormNavigation, TheSaveGranularityDecidesWhichLevelChangeSaves) {
  Start();
  struct Case {
    const char* granularity;
    int level;
    bool saves;
  } cases[] = {
      {"Porostu", 3, false}, {"Porostu", 2, true},    {"Porostu", 1, true},   {"PorSkupine", 3, true},
      {"Dilci", 2, false},   {"Oddeleni", 1, false},  {"JenTlacit", 1, false}, {"JenTlacit", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.granularity) + " " + std::to_string(c.level));
    Granularity(c.granularity);
    TEtaz* etaz = Etaz();
    ASSERT_NE(etaz, nullptr);
    etaz->VEK = 999;
    etaz->SetBylEditovan(true);
    TOddeleni* before = Odd();
    // "Ne": the division is loaded again and the edit is gone.
    if (c.saves) responder.Expect(rtl::mrNo, "Mají se změny uložit ?");
    TElement* chosen = c.level == 1 ? static_cast<TElement*>(Dil()) : c.level == 2 ? static_cast<TElement*>(Por()) : Psk();
    std::string name = chosen->GetName().substr(chosen->GetName().find(' ') + 1);
    form->ZmenaUrovne(c.level, name);
    EXPECT_TRUE(responder.AllAnswered());
    if (c.saves) {
      EXPECT_NE(Odd(), before);
      ASSERT_NE(Etaz(), nullptr);
      EXPECT_NE(Etaz()->VEK, 999);
      EXPECT_FALSE(Odd()->GetBylEditovanNeboNoveVytvorenRekurz());
    } else {
      EXPECT_EQ(Odd(), before);
      EXPECT_EQ(Etaz()->VEK, 999);
      etaz->SetBylEditovan(false);
      etaz->VEK = 0;
    }
  }
  // Alt moves ask whatever the granularity.
  Granularity("JenTlacit");
  Etaz()->SetBylEditovan(true);
  responder.Expect(rtl::mrNo, "Mají se změny uložit ?");
  Key(VK_NEXT, ssAlt);
  EXPECT_EQ(Odd()->ODD, 2);
  EXPECT_TRUE(responder.AllAnswered());
}

TEST_F(MainFormNavigation, AnElementReadOnlyAsAHeaderIsCompletedWhenChosen) {
  Start();
  TDilec* b = Odd()->GetDilecMN()->At(1);
  ASSERT_EQ(b->DIL, "B");
  const int stands = b->GetPorostMN()->GetPocetPrvku();
  ASSERT_GT(stands, 0);
  b->GetPorostMN()->VymazVse();
  b->JeNactenCely = false;
  form->ZmenaUrovne(1, "B");
  EXPECT_TRUE(b->JeNactenCely);
  EXPECT_EQ(b->GetPorostMN()->GetPocetPrvku(), stands);
}

TEST_F(MainFormNavigation, TheSaveButtonSavesAndClearsTheEditedFlags) {
  TMainForm& f = Start();
  Etaz()->VEK = 77;
  Etaz()->SetBylEditovan(true);
  responder.Expect(rtl::mrOk, "Oddělení uloženo.");
  ui::test::Click(f.ButUlOdd);
  EXPECT_FALSE(Odd()->GetBylEditovanNeboNoveVytvorenRekurz());
  // Read back from the tables.
  TOddeleni* loaded = f.LesniCelek->LoadOddeleni(1);
  ASSERT_NE(loaded, nullptr);
  auto* etaz = loaded->GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPorostniSkupinaMN()->At(0)->GetEtazMN()->At(0);
  EXPECT_EQ(etaz->VEK, 77);
  delete loaded;
}

// The next save's write of the storeys' table fails: the save is put back
// and told.
void BreakTheNextSave() { db::FailFirstWriteOf("ETAZ.DB", db::WriteFailure::Once); }
const char* const kSaveFailed = "se nezdařilo; data zůstala ve stavu před uložením.";

TEST_F(MainFormNavigation, AFailedSaveKeepsTheDivisionWithItsChanges) {
  struct Case {
    const char* what;
    const char* message;
  } cases[] = {{"stand change", "Nepodařilo se uložit stávající oddělení."},
               {"Alt move", "Přidané oddělení nelze uložit"},
               {"add division", "Přidané oddělení nelze uložit"}};
  TMainForm& f = Start();
  Granularity("Porostu");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TOddeleni* before = Odd();
    BreakTheNextSave();
    Etaz()->VEK = 555;
    Etaz()->SetBylEditovan(true);
    responder.Expect(rtl::mrYes, "Mají se změny uložit ?");
    responder.Expect(rtl::mrOk, kSaveFailed);
    responder.Expect(rtl::mrOk, c.message);
    std::string what = c.what;
    if (what == "stand change") f.ZmenaUrovne(2, "2");
    if (what == "Alt move") Key(VK_NEXT, ssAlt);
    if (what == "add division") ui::test::Click(f.ButPrOdd);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(Odd(), before);
    EXPECT_TRUE(Etaz()->GetBylEditovan());
    ASSERT_NE(Etaz(), nullptr);
    EXPECT_EQ(Etaz()->VEK, 555);
    EXPECT_EQ(f.LesniCelek->GetSeznamOddeleni()->IndexOf("  0"), -1);
  }
  // At close: "Ne" to ending without the changes keeps the window and the division.
  BreakTheNextSave();
  Etaz()->SetBylEditovan(true);
  TOddeleni* before = Odd();
  responder.Expect(rtl::mrYes, "Mají se změny uložit ?");
  responder.Expect(rtl::mrOk, kSaveFailed);
  responder.Expect(rtl::mrOk, "se neuložilo správně.");
  responder.Expect(rtl::mrNo, "Přesto program ukončit?");
  f.Close();
  ui::test::ProcessEvents();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(Odd(), before);
  EXPECT_EQ(Etaz()->VEK, 555);
}

}  // namespace

namespace {

// Loads the division again from the tables, as a later session would see it.
void Reload(TMainForm& f, int number) {
  SwitchDivision(&f, f.LesniCelek, std::to_string(number), false);
  f.RefreshDisplay();
}

TEST_F(MainFormNavigation, TheDivisionNumberIsStoredOrTheDivisionOfThatNumberShown) {
  TMainForm& f = Start();
  TStringGridMujJednoPole* field = f.Field("StGrm1ODD");
  ASSERT_NE(field, nullptr);
  // A new number: the list, the box and the division table follow.
  field->OnEnter(field);
  field->SetCells(0, 0, " 7");
  field->OnExit(field);
  EXPECT_EQ(Odd()->ODD, 7);
  TStringList* list = f.LesniCelek->GetSeznamOddeleni();
  EXPECT_GE(list->IndexOf("  7"), 0);
  EXPECT_EQ(list->IndexOf("  1"), -1);
  EXPECT_EQ(f.CobODD->Text(), "  7");
  f.LesniCelek->RefreshDivisionList();
  EXPECT_GE(f.LesniCelek->GetSeznamOddeleni()->IndexOf("  7"), 0);
  // The number of another division: this one is stored under its own
  // number and the other one is shown.
  Etaz()->VEK = 44;
  Etaz()->SetBylEditovan(true);
  field = f.Field("StGrm1ODD");
  field->OnEnter(field);
  field->SetCells(0, 0, "2");
  responder.Expect(rtl::mrYes, "V oddělení   2 byly provedeny změny .");
  responder.Expect(rtl::mrOk, "Oddělení   2 již je v seznamu. Zobrazuji stávající oddělení.");
  field->OnExit(field);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(Odd()->ODD, 2);
  EXPECT_EQ(f.CobODD->Text(), "  2");
  std::unique_ptr<TOddeleni> kept(f.LesniCelek->LoadOddeleni(7));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPorostniSkupinaMN()->At(0)->GetEtazMN()->At(0)->VEK, 44);
}

TEST_F(MainFormNavigation, ANumberIsNotTakenWhenTheDivisionsRowIsGone) {
  TMainForm& f = Start();
  // Another session removed the division's rows meanwhile.
  ASSERT_TRUE(f.LesniCelek->DeleteOddeleni(*Odd()));
  TStringGridMujJednoPole* field = f.Field("StGrm1ODD");
  field->OnEnter(field);
  field->SetCells(0, 0, "8");
  responder.Expect(rtl::mrOk, "Nelze nastavit oddeleni 1.");
  field->OnExit(field);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(Odd()->ODD, 1);
  EXPECT_GE(f.LesniCelek->GetSeznamOddeleni()->IndexOf("  1"), 0);
  EXPECT_EQ(f.LesniCelek->GetSeznamOddeleni()->IndexOf("  8"), -1);
}

TEST_F(MainFormNavigation, DivisionsAreAddedAsNumberZeroAndDeleted) {
  TMainForm& f = Start();
  // Add: division 0 with its branch, stored and read back.
  ui::test::Click(f.ButPrOdd);
  ASSERT_NE(Odd(), nullptr);
  EXPECT_EQ(Odd()->ODD, 0);
  ExpectAt({0, "-", "-", "XXX"});
  EXPECT_NE(Etaz(), nullptr);
  EXPECT_NE(Odd()->RId, -1);
  EXPECT_EQ(f.CobODD->Text(), "  0");
  std::unique_ptr<TOddeleni> stored(f.LesniCelek->LoadOddeleni(0));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetDilecMN()->GetPocetPrvku(), 1);
  responder.Expect(rtl::mrOk, "Oddělení 0 už existuje. Napřed vyplň stávající oddělení.");
  ui::test::Click(f.ButPrOdd);
  EXPECT_TRUE(responder.AllAnswered());
  // Delete: its rows go, the entry at its place is shown.
  responder.Expect(rtl::mrNo, "Mám opravdu smazat celé oddělení?");
  uint16_t key = VK_DELETE;
  f.LevelKeyDown(f.Field("StGrm1ODD"), key, ssCtrl);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Odd()->ODD, 0);
  responder.Expect(rtl::mrYes, "Mám opravdu smazat celé oddělení?");
  key = VK_DELETE;
  f.LevelKeyDown(f.Field("StGrm1ODD"), key, ssCtrl);
  EXPECT_TRUE(responder.AllAnswered());
  ASSERT_NE(Odd(), nullptr);
  EXPECT_NE(Odd()->ODD, 0);
  EXPECT_EQ(f.LesniCelek->GetSeznamOddeleni()->IndexOf("  0"), -1);
  EXPECT_EQ(std::unique_ptr<TOddeleni>(f.LesniCelek->LoadOddeleni(0)), nullptr);
  EXPECT_EQ(f.LesniCelek->GetSeznamOddeleni()->Count(), 3);
}

TEST_F(MainFormNavigation, DeletedStoredRowsStayDeletedAfterSaveAndReload) {
  TMainForm& f = Start();
  // A telephone number entered and saved.
  f.stGrmCISLO_TEL->OnEnter(f.stGrmCISLO_TEL);
  ASSERT_EQ(Psk()->GetNasobny_VlastnikMN()->GetPocetPrvku(), 1);
  Psk()->GetNasobny_VlastnikMN()->At(0)->CISLO_TEL = 123;
  Psk()->SetBylEditovan(true);
  responder.Expect(rtl::mrOk, "Oddělení uloženo.");
  ui::test::Click(f.ButUlOdd);
  Reload(f, 1);
  ASSERT_EQ(Psk()->GetNasobny_VlastnikMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(Psk()->GetNasobny_VlastnikMN()->At(0)->CISLO_TEL, 123);
  // Ctrl+Delete on it; a species row left without its abbreviation.
  f.stGrmCISLO_TEL->SetLRow(1);
  responder.Expect(rtl::mrYes, "Mám opravdu smazat řádek čís.tel.?");
  uint16_t key = VK_DELETE;
  f.stGrmCISLO_TEL->OnKeyDown(f.stGrmCISLO_TEL, key, ssCtrl);
  const int species = Etaz()->GetDrevinaMN()->GetPocetPrvku();
  ASSERT_GE(species, 2);
  const std::string gone = Etaz()->GetDrevinaMN()->At(0)->DR_ZKR;
  Etaz()->GetDrevinaMN()->At(0)->DR_ZKR = "  ";
  f.stGrmDrevina->OnExit(f.stGrmDrevina);
  responder.Expect(rtl::mrOk, "Oddělení uloženo.");
  ui::test::Click(f.ButUlOdd);
  Reload(f, 1);
  // The group's column keeps no number ("0" reads as a row without one).
  for (TElement* e : Psk()->GetNasobny_VlastnikMN()->Prvky())
    EXPECT_EQ(static_cast<TNasobny_Vlastnik*>(e)->CISLO_TEL, 0);
  ASSERT_EQ(Etaz()->GetDrevinaMN()->GetPocetPrvku(), species - 1);
  for (TElement* e : Etaz()->GetDrevinaMN()->Prvky()) EXPECT_NE(static_cast<TDrevina*>(e)->DR_ZKR, gone);
  EXPECT_TRUE(responder.AllAnswered());
}

// Another session saved division 1 after this one loaded it: every way
// this session saves the division asks first, and "Ne" keeps the window on
// the division with the edit, writing nothing and telling of no failure;
// "Ano" writes and leaves this session's record under its name.
TEST_F(MainFormNavigation, ASaveDeclinedOverAnotherSessionsSaveStaysWithTheEdit) {
  // The name for the shared use given, its check off.
  home.Write("rdz.ini", "[DATABASE]\r\nDATA=PATH=" + unitDir + "\r\nDATA_OBECNE=" + unitDir +
                            "\r\nMANAGER=NE\r\nJmenoProSdileni=Jan\r\n");
  TMainForm& f = Start();
  Granularity("Porostu");
  const std::string sdileni = unitDir + "/Sdileni.ini";
  rtl::TIniFile(sdileni).WriteString("UlozeniOddeleni", "1", "999;14.12.2026 9:00:00;Eva");
  const std::string question = "Oddělení 1 mezitím uložil(a) Eva v 14.12.2026 9:00:00. Přepsat jeho změny?";
  // The data directory's files but the shared-use file.
  auto tables = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(unitDir)) {
      if (rtl::SameText(e.path().filename().string(), "Sdileni.ini")) continue;
      rtl::ReadFileBytes(e.path().string(), files[e.path().filename().string()]);
    }
    return files;
  };
  const auto before = tables();
  TOddeleni* odd = Odd();
  for (const std::string what : {"save button", "division box", "next division", "stand change", "close"}) {
    SCOPED_TRACE(what);
    Etaz()->VEK = 555;
    Etaz()->SetBylEditovan(true);
    if (what != "save button") responder.Expect(rtl::mrYes, "Mají se změny uložit ?");
    responder.Expect(rtl::mrNo, question);
    if (what == "save button") ui::test::Click(f.ButUlOdd);
    if (what == "division box") {
      f.CobODD->SetItemIndex(f.CobODD->FindStringExact("  2"));
      f.CobODD->Change();
    }
    if (what == "next division") Key(VK_NEXT, ssAlt);
    if (what == "stand change") f.ZmenaUrovne(2, "2");
    if (what == "close") f.Close();
    ui::test::ProcessEvents();
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.Enabled());
    EXPECT_EQ(Odd(), odd);
    EXPECT_EQ(f.CobODD->Text(), "  1");
    ASSERT_NE(Etaz(), nullptr);
    EXPECT_EQ(Etaz()->VEK, 555);
    EXPECT_TRUE(Etaz()->GetBylEditovan());
    EXPECT_TRUE(tables() == before);
  }
  responder.Expect(rtl::mrYes, question);
  responder.Expect(rtl::mrOk, "Oddělení uloženo.");
  ui::test::Click(f.ButUlOdd);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(tables() == before);
  const std::string record = rtl::TIniFile(sdileni).ReadString("UlozeniOddeleni", "1", "");
  EXPECT_EQ(record.substr(0, 5), "1000;") << record;
  EXPECT_EQ(record.substr(record.rfind(';')), ";Jan") << record;
}

}  // namespace

namespace {

// How a division is looked up in the unit's list of divisions.
TEST(DivisionListEntry, NumbersAreRightAlignedInThreeCharacters) {
  struct Case {
    const char* number;
    const char* entry;
  } cases[] = {{"7", "  7"}, {" 12", " 12"}, {"0", "  0"}, {"999", "999"}, {"1000", "1000"}};
  for (const Case& c : cases) EXPECT_EQ(DivisionListText(c.number), c.entry) << c.number;
}

}  // namespace
