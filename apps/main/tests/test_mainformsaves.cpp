// The main window's removals and saves on the sample unit, read back from
// the tables: every command that removes rows has the save delete them; a
// division refused at reading is told in one message and the window stays
// on a division that loads; a save that writes nothing is no save for
// another session; a failed save says whether the data stayed as before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Ovr98Fixture.h"
#include "SilvarexTestSupport.h"
#include "db/SaveJournal.h"
#include "db/Table.h"
#include "db/TableFile.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"
#include "silvarex/FBzl2000.h"
#include "silvarex/MainForm.h"
#include "silvarex/MainFormTableCommands.h"
#include "ui/TestDriver.h"
#include "unit/ComboBoxMujOdd.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

namespace fs = std::filesystem;

TPorostniSkupina* GroupOf(TPorost* stand, const std::string& psk) {
  if (!stand) return nullptr;
  for (TElement* e : stand->GetPorostniSkupinaMN()->Prvky())
    if (auto* g = static_cast<TPorostniSkupina*>(e); RemoveSpaces(g->PSK.str()) == RemoveSpaces(psk)) return g;
  return nullptr;
}

TEtaz* StoreyOf(TPorostniSkupina* group, const std::string& etaz) {
  if (!group) return nullptr;
  for (TElement* e : group->GetEtazMN()->Prvky())
    if (auto* s = static_cast<TEtaz*>(e); RemoveSpaces(s->ETAZ) == RemoveSpaces(etaz)) return s;
  return nullptr;
}

// The storeys of that designation over the groups of a stand.
int StoreysOf(TPorost* stand, const std::string& etaz) {
  int count = 0;
  for (TElement* g : stand->GetPorostniSkupinaMN()->Prvky()) count += StoreyOf(static_cast<TPorostniSkupina*>(g), etaz) != nullptr;
  return count;
}

template <class T>
T* RowWhere(TLesniMnozina* set, const std::function<bool(T&)>& wanted) {
  for (TElement* e : set->Prvky())
    if (auto* row = dynamic_cast<T*>(e); row && wanted(*row)) return row;
  return nullptr;
}

template <class T>
int CountWhere(TLesniMnozina* set, const std::function<bool(T&)>& wanted) {
  int count = 0;
  for (TElement* e : set->Prvky())
    if (auto* row = dynamic_cast<T*>(e); row && wanted(*row)) ++count;
  return count;
}

class MainFormSaves : public SilvarexMainJob {
 protected:
  TMainForm& Begin() {
    TMainForm& f = Start();
    // Only the save button saves: the moves below write nothing.
    f.Settings.UkladatNaDiskPo = "JenTlacit";
    ApplyMainSettings(f.Settings);
    return f;
  }
  TOddeleni* Odd() { return form->LesniCelek->GetLHC()->GetOddeleniMN()->Current(); }
  TPorost* Por() {
    TDilec* dil = Odd() ? Odd()->GetDilecMN()->Current() : nullptr;
    return dil ? dil->GetPorostMN()->Current() : nullptr;
  }
  TPorostniSkupina* Psk() { return Por() ? Por()->GetPorostniSkupinaMN()->Current() : nullptr; }
  TEtaz* Etaz() { return Psk() ? Psk()->GetEtazMN()->Current() : nullptr; }

  // The compartment, stand and stand group of the division shown made
  // current (each completed as a pick in its box completes it).
  void GoTo(const std::string& dil, const std::string& por, const std::string& psk = "") {
    TMainForm& f = *form;
    f.ZmenaUrovne(1, dil);
    TDilec* d = Odd()->DilecJmenem(dil);
    ASSERT_NE(d, nullptr) << dil;
    Odd()->GetDilecMN()->SetAktualniPrvek(d);
    f.ZmenaUrovne(2, por);
    TPorost* p = d->PorostJmenem(por);
    ASSERT_NE(p, nullptr) << por;
    d->GetPorostMN()->SetAktualniPrvek(p);
    if (!psk.empty()) {
      TPorostniSkupina* g = GroupOf(p, psk);
      ASSERT_NE(g, nullptr) << psk;
      p->GetPorostniSkupinaMN()->SetAktualniPrvek(g);
    }
    f.RefreshDisplay();
  }

  void Save() {
    responder.Expect(rtl::mrOk, "Oddělení uloženo.");
    ui::test::Click(form->ButUlOdd);
    EXPECT_TRUE(responder.AllAnswered());
  }
  // The division as the tables hold it now.
  std::unique_ptr<TOddeleni> Stored(int number) {
    return std::unique_ptr<TOddeleni>(form->LesniCelek->LoadOddeleni(number));
  }

  // Ctrl+Delete on the grid's row of `row`, answered "Ano".
  void CtrlDeleteRow(TStringGridMuj* grid, TObecnyLesniPrvek* row, const std::string& question) {
    ASSERT_NE(row, nullptr);
    int at = -1;
    for (int r = 1; r < grid->RowCount(); ++r)
      if (grid->RowElement(r) == row) at = r;
    ASSERT_GT(at, 0) << question;
    grid->SetLRow(at);
    responder.Expect(rtl::mrYes, question);
    uint16_t key = VK_DELETE;
    grid->OnKeyDown(grid, key, ssCtrl);
    EXPECT_TRUE(responder.AllAnswered());
  }
  // Ctrl+Delete on a level field, answered "Ano".
  void CtrlDeleteLevel(const char* field, const std::string& question) {
    responder.Expect(rtl::mrYes, question);
    uint16_t key = VK_DELETE;
    form->LevelKeyDown(form->Field(field), key, ssCtrl);
    EXPECT_TRUE(responder.AllAnswered());
  }
  // The land dialog of the stand shown ("Bezlesí,jiné,ost"), worked by `work`.
  void InLandDialog(const std::function<void(TFBzl2000&)>& work) {
    ui::test::WhenModal([&](TForm* m) {
      auto* w = dynamic_cast<TFBzl2000*>(m);
      ASSERT_NE(w, nullptr);
      work(*w);
      w->Close();
    });
    ui::test::Click(form->ButBezl);
  }

  // The park table of "Vygeneruj data pro Vorna", one row.
  std::string ParkTable(const char* dilec, const char* porost, const char* kats) {
    const std::string path = home.File("park.dbf");
    db::TTable park;
    park.SetTableName(path);
    park.FieldDefs.Add("ODDELENI", db::ftInteger);
    for (const char* f : {"DILEC", "POROST", "KATS", "TVL", "MANAGEMENT", "ZONA"}) park.FieldDefs.Add(f, db::ftString, 20);
    park.CreateTable();
    park.Open();
    park.Append();
    park.FieldByName("ODDELENI").SetAsInteger(1);
    park.FieldByName("DILEC").SetAsString(dilec);
    park.FieldByName("POROST").SetAsString(porost);
    park.FieldByName("KATS").SetAsString(kats);
    park.FieldByName("TVL").SetAsString("5");
    park.FieldByName("MANAGEMENT").SetAsString("B");
    park.FieldByName("ZONA").SetAsString("1");
    park.Post();
    park.Close();
    return path;
  }

  // The data directory's files, by name (the shared-use file aside).
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(unitDir))
      if (!rtl::SameText(e.path().filename().string(), "Sdileni.ini"))
        rtl::ReadFileBytes(e.path().string(), files[e.path().filename().string()]);
    return files;
  }
};

// Each command of the window, its grids and its dialogs that removes rows,
// on rows read from the tables: after the save the tables hold them no more.
TEST_F(MainFormSaves, EveryRemovalCommandHasItsRowsDeletedByTheSave) {
  TMainForm& f = Begin();
  ASSERT_EQ(Odd()->ODD, 1);
  // Stand A b stored as "-", as a stand added and saved without its designation.
  GoTo("A", "b");
  Por()->SetPOR("-");
  Por()->SetBylEditovan(true);
  Save();

  using K = TKategorie1;
  using Z = TZalesneni;
  using D = TDrevina;
  using P = TPoskozeni;
  struct Removal {
    const char* command;
    std::function<void()> remove;
    // The rows removed, counted in a division read from the tables.
    std::function<int(TOddeleni&)> rows;
  };
  auto stand = [](TOddeleni& o, const char* dil, const char* por) {
    TDilec* d = o.DilecJmenem(dil);
    return d ? d->PorostJmenem(por) : nullptr;
  };
  auto storey = [&](TOddeleni& o, const char* dil, const char* por, const char* psk, const char* etaz) {
    return StoreyOf(GroupOf(stand(o, dil, por), psk), etaz);
  };
  auto species = [&](TEtaz* e, const char* code) {
    return e ? RowWhere<D>(e->GetDrevinaMN(), [code](D& d) { return RemoveSpaces(d.DR_ZKR) == code; }) : nullptr;
  };
  const Removal removals[] = {
      {"afforestation grid, Ctrl+Delete",
       [&] {
         GoTo("A", "a", "10");
         CtrlDeleteRow(f.stGrmZalesneni, RowWhere<Z>(Etaz()->GetZalesneniMN(), [](Z& z) { return RemoveSpaces(z.ZAL_DR) == "SM"; }),
                       "Mám opravdu smazat řádek dřeviny zalesnění?");
       },
       [&](TOddeleni& o) {
         return CountWhere<Z>(storey(o, "A", "a", "10", "10")->GetZalesneniMN(),
                              [](Z& z) { return RemoveSpaces(z.ZAL_DR) == "SM"; });
       }},
      {"\"Zales\"",
       [&] {
         GoTo("A", "a", "10");
         ASSERT_GT(Etaz()->GetZalesneniMN()->GetPocetPrvku(), 0);
         ui::test::Click(f.ButZales);
         EXPECT_EQ(Etaz()->GetZalesneniMN()->GetPocetPrvku(), 0);
       },
       [&](TOddeleni& o) { return storey(o, "A", "a", "10", "10")->GetZalesneniMN()->GetPocetPrvku(); }},
      {"species grid, Ctrl+Delete",
       [&] {
         GoTo("A", "a", "10");
         CtrlDeleteRow(f.stGrmDrevina, species(Etaz(), "JD"), "Mám opravdu smazat řádek dřeviny?");
       },
       [&](TOddeleni& o) { return species(storey(o, "A", "a", "10", "10"), "JD") ? 1 : 0; }},
      {"damage grid, Ctrl+Delete",
       [&] {
         GoTo("A", "a", "2");
         TDrevina* jd = species(Etaz(), "JD");
         ASSERT_NE(jd, nullptr);
         f.stGrmPoskozeni->SetObLesMN(jd->GetPoskozeniMN());
         f.stGrmPoskozeni->Reload();
         CtrlDeleteRow(f.stGrmPoskozeni, jd->GetPoskozeniMN()->At(0), "Mám opravdu smazat řádek poškození?");
       },
       [&](TOddeleni& o) { return species(storey(o, "A", "a", "2", "2"), "JD")->GetPoskozeniMN()->GetPocetPrvku(); }},
      {"damage code cleared, then the cursor rules' action SmazPoskozeni0",
       [&] {
         GoTo("B", "a", "4");
         TDrevina* sm = species(Etaz(), "SM");
         ASSERT_NE(sm, nullptr);
         Etaz()->GetDrevinaMN()->SetAktualniPrvek(sm);
         TPoskozeni* row = RowWhere<P>(sm->GetPoskozeniMN(), [](P& p) { return p.POSKOZ_D == 2; });
         ASSERT_NE(row, nullptr);
         row->SetPOSKOZ_D(0);
         row->SetBylEditovan(true);
         std::unique_ptr<TLHCPrezCele> view = CreatePrezCele(f.LesniCelek->GetLHC());
         view->SetPropBoolean("SmazPoskozeni0", true);
       },
       [&](TOddeleni& o) {
         TLesniMnozina* rows = species(storey(o, "B", "a", "4", "4"), "SM")->GetPoskozeniMN();
         // The other damage row of the species stays.
         EXPECT_EQ(CountWhere<P>(rows, [](P& p) { return p.POSKOZ_D == 1; }), 1);
         return CountWhere<P>(rows, [](P& p) { return p.POSKOZ_D == 2 || p.POSKOZ_D == 0; });
       }},
      {"special-status grid, Ctrl+Delete",
       [&] {
         GoTo("A", "a");
         CtrlDeleteRow(f.stGrmZvlSt, Por()->GetZvlStMN()->At(0), "Mám opravdu smazat řádek zvláštního statutu?");
       },
       [&](TOddeleni& o) { return stand(o, "A", "a")->GetZvlStMN()->GetPocetPrvku(); }},
      {"category grid, Ctrl+Delete",
       [&] {
         GoTo("A", "a");
         CtrlDeleteRow(f.stGrmKategorie1, Por()->GetKategorie1MN()->At(0), "Mám opravdu smazat řádek kategorie1?");
       },
       [&](TOddeleni& o) { return stand(o, "A", "a")->GetKategorie1MN()->GetPocetPrvku(); }},
      {"the cursor rules' KategorieVcetnePrekryvu written",
       [&] {
         GoTo("B", "b");
         std::unique_ptr<TLHCPrezCele> view = CreatePrezCele(f.LesniCelek->GetLHC());
         view->SetPropValue("KategorieVcetnePrekryvu", "32c");
         EXPECT_EQ(Por()->GetKategorie1MN()->GetKategorieVcetnePrekryvu(), "32c");
       },
       [&](TOddeleni& o) {
         return CountWhere<K>(stand(o, "B", "b")->GetKategorie1MN(), [](K& k) { return RemoveSpaces(k.KATEGORIE) != "32c"; });
       }},
      {"land dialog, an unstocked row numbered 0 and left",
       [&] {
         GoTo("A", "a");
         InLandDialog([](TFBzl2000& w) {
           TStringGridMuj* grid = w.stGrmBezlesi;
           ASSERT_EQ(grid->RowCount(), 2);
           grid->DoEnter();
           grid->SetCells(grid->FindColumnIndex("BZL"), 1, "0");
           grid->DoExit();
           EXPECT_EQ(grid->ObLesMN()->GetPocetPrvku(), 0);
         });
       },
       [&](TOddeleni& o) { return stand(o, "A", "a")->GetBezlesiMN()->GetPocetPrvku(); }},
      {"land dialog, other land, Ctrl+Delete",
       [&] {
         GoTo("B", "a");
         InLandDialog([&](TFBzl2000& w) {
           CtrlDeleteRow(w.stGrmJinyPozemek, w.stGrmJinyPozemek->RowElement(1), "Mám opravdu smazat řádek jiného pozemku ?");
         });
       },
       [&](TOddeleni& o) { return stand(o, "B", "a")->GetJinyPozemekMN()->GetPocetPrvku(); }},
      {"\"Vygeneruj data pro Vorna\" on the stored stand \"-\"",
       [&] {
         GoTo("A", "-");
         responder.Expect(rtl::mrOk, "hotovo");
         GenerateParkData(f, ParkTable("A", "x", "32b"));
         EXPECT_TRUE(responder.AllAnswered());
       },
       [&](TOddeleni& o) {
         TPorost* s = stand(o, "A", "x") ? stand(o, "A", "x") : stand(o, "A", "-");
         return s ? CountWhere<K>(s->GetKategorie1MN(), [](K& k) { return RemoveSpaces(k.KATEGORIE) == "10"; }) : -1;
       }},
      {"storey field, Ctrl+Delete",
       [&] {
         GoTo("B", "a", "8/2");
         Psk()->GetEtazMN()->SetAktualniPrvek(StoreyOf(Psk(), "2"));
         CtrlDeleteLevel("StGrm1ETAZ", "Mám opravdu smazat celou etáž?");
       },
       // The group is named by its storeys afterwards: counted over the stand.
       [&](TOddeleni& o) { return StoreysOf(stand(o, "B", "a"), "2"); }},
      {"stand group field, Ctrl+Delete",
       [&] {
         GoTo("B", "b", "9");
         CtrlDeleteLevel("StGrm1PSK", "Mám opravdu smazat celou porostní skupinu ?");
       },
       [&](TOddeleni& o) { return GroupOf(stand(o, "B", "b"), "9") ? 1 : 0; }},
      {"stand field, Ctrl+Delete",
       [&] {
         GoTo("C", "b");
         CtrlDeleteLevel("StGrm1POR", "Mám opravdu smazat celý porost?");
       },
       [&](TOddeleni& o) { return stand(o, "C", "b") ? 1 : 0; }},
  };
  std::unique_ptr<TOddeleni> before = Stored(1);
  ASSERT_NE(before, nullptr);
  for (const Removal& r : removals) {
    SCOPED_TRACE(r.command);
    EXPECT_GT(r.rows(*before), 0);
    r.remove();
  }
  Save();
  std::unique_ptr<TOddeleni> after = Stored(1);
  ASSERT_NE(after, nullptr);
  for (const Removal& r : removals) EXPECT_EQ(r.rows(*after), 0) << r.command;
  // What the removals left stays, and what they put in its place is there.
  ASSERT_NE(storey(*after, "A", "a", "10", "10"), nullptr);
  EXPECT_EQ(storey(*after, "A", "a", "10", "10")->GetDrevinaMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(StoreysOf(stand(*after, "B", "a"), "8"), 1);
  ASSERT_NE(stand(*after, "A", "x"), nullptr);
  EXPECT_EQ(stand(*after, "A", "x")->GetKategorie1MN()->GetKategorieVcetnePrekryvu(), "32b");
  EXPECT_EQ(stand(*after, "B", "b")->GetKategorie1MN()->GetKategorieVcetnePrekryvu(), "32c");

  // A whole compartment.
  GoTo("C", "a");
  CtrlDeleteLevel("stGrm1DIL", "Mám opravdu smazat celoý dilec?");
  Save();
  after = Stored(1);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->DilecJmenem("C"), nullptr);
  EXPECT_NE(after->DilecJmenem("B"), nullptr);
}

// A division whose stand groups share an ID (division 50 of the received
// unit), reached by every way of the window: the refusal is the one message,
// and the window shows a division that loads, its number in the list.
TEST_F(MainFormSaves, ARefusedDivisionIsToldOnceAndALoadedDivisionStaysShown) {
  store::test::Ovr98Fixture::AddSharedIdDivision(unitDir, 50, 40, 900000);
  TMainForm& f = Begin();
  ASSERT_EQ(Odd()->ODD, 1);
  const std::string refusal =
      "Tabulka PS.DB obsahuje více řádků se stejným ID 900004 (oddělení 50); oddělení nelze otevřít.";
  auto shows = [&](int odd) {
    EXPECT_TRUE(responder.AllAnswered());
    ASSERT_NE(Odd(), nullptr);
    EXPECT_EQ(Odd()->ODD, odd);
    EXPECT_EQ(f.CobODD->Text(), DivisionListText(std::to_string(odd)));
    EXPECT_TRUE(f.Enabled());
    for (TElement* d : f.LesniCelek->GetLHC()->GetOddeleniMN()->Prvky()) EXPECT_NE(static_cast<TOddeleni*>(d)->ODD, 50);
  };

  // Picked in the "Oddělení" list.
  responder.Expect(rtl::mrOk, refusal);
  f.CobODD->SetItemIndex(f.CobODD->FindStringExact(" 50"));
  f.CobODD->Change();
  shows(1);

  // Alt+PageDown from the division before it in the list.
  SwitchDivision(&f, f.LesniCelek, "3", false);
  f.RefreshDisplay();
  ASSERT_EQ(Odd()->ODD, 3);
  responder.Expect(rtl::mrOk, refusal);
  uint16_t key = VK_NEXT;
  f.KeyDown(key, ssAlt);
  shows(3);

  // Division 3 deleted: the entry at its place is refused, the one before it is shown.
  responder.Expect(rtl::mrYes, "Mám opravdu smazat celé oddělení?");
  responder.Expect(rtl::mrOk, refusal);
  key = VK_DELETE;
  f.LevelKeyDown(f.Field("StGrm1ODD"), key, ssCtrl);
  shows(2);

  // A division whose rows another session deleted is still said not to exist.
  std::unique_ptr<TOddeleni> one = Stored(1);
  ASSERT_NE(one, nullptr);
  ASSERT_TRUE(f.LesniCelek->DeleteOddeleni(*one));
  responder.Expect(rtl::mrOk, "Vybrané oddělení neexistuje.");
  f.CobODD->SetItemIndex(f.CobODD->FindStringExact("  1"));
  f.CobODD->Change();
  shows(2);
}

// Two sessions of division 1: this window (Jan) and another process (Eva).
// A save with nothing changed, here or there, says it saved and is no save
// for the other session: Jan's save of a real edit after Eva's asks nothing;
// after Eva's save of a real edit it asks.
TEST_F(MainFormSaves, OnlyASaveThatWroteRowsIsASaveForAnotherSession) {
  home.Write("rdz.ini", "[DATABASE]\r\nDATA=PATH=" + unitDir + "\r\nDATA_OBECNE=" + unitDir +
                            "\r\nMANAGER=NE\r\nJmenoProSdileni=Jan\r\n");
  Begin();
  const std::string sdileni = unitDir + "/Sdileni.ini";
  auto record = [&] { return rtl::TIniFile(sdileni).ReadString("UlozeniOddeleni", "1", ""); };
  auto saver = [&](const std::string& r) { return r.substr(r.rfind(';') + 1); };
  // Eva, in a process of her own, loads division 1, ages the storey of
  // stand group A a 10 by `years` and saves it, asked nothing.
  auto evaSaves = [&](int years) {
    return rtl::test::InChildProcess([&] {
      form->LesniCelek->ReleaseOvr98();  // this process holds her tables alone
      TLesniCelek eva;
      eva.DataSourceKind = 2;
      eva.JmenoProUlozeni = "Eva";
      TOddeleni* hers = eva.LoadAndAddOddeleni(1);
      TEtaz* storey = hers ? StoreyOf(GroupOf(hers->DilecJmenem("A")->PorostJmenem("a"), "10"), "10") : nullptr;
      if (!storey) return 2;
      if (years != 0) {
        storey->VEK += years;
        storey->SetBylEditovan(true);
      }
      const size_t shown = responder.Shown.size();
      return eva.SaveOddeleni(*hers) && responder.Shown.size() == shown ? 0 : 1;
    });
  };
  auto janEdits = [&](int age) {
    GoTo("A", "a", "10");
    Etaz()->VEK = age;
    Etaz()->SetBylEditovan(true);
  };
  const std::string before = record();

  // Nothing changed here: saved, the record as it was.
  Save();
  EXPECT_EQ(record(), before);
  // Nothing changed there; a real edit here then asks nothing.
  ASSERT_EQ(evaSaves(0), 0);
  EXPECT_EQ(record(), before);
  janEdits(101);
  Save();
  EXPECT_EQ(saver(record()), "Jan");
  // Eva's real edit is a save: the next one here asks.
  ASSERT_EQ(evaSaves(5), 0);
  EXPECT_EQ(saver(record()), "Eva");
  janEdits(102);
  responder.Expect(rtl::mrYes, "Oddělení 1 mezitím uložil(a) Eva");
  Save();
  EXPECT_EQ(saver(record()), "Jan");
}

// A stand group deleted, and the save's table writes failing: refused at
// the first table the save writes, refused at a later one (a table the save
// then never opens for writing, not even to put it back), and failing at a
// later one when the first cannot be put back. The message says which of
// them happened; in the first two the files are as before the save.
TEST_F(MainFormSaves, AFailedSaveSaysWhetherTheDataStayedAsBefore) {
  TMainForm& f = Begin();
  GoTo("A", "a", "2");
  CtrlDeleteLevel("StGrm1PSK", "Mám opravdu smazat celou porostní skupinu ?");
  const auto before = Files();
  const std::string kept = "Uložení oddělení 1 se nezdařilo; data zůstala ve stavu před uložením.\n";
  const std::string folder = "\nAdresář dat: " + unitDir;
  struct Case {
    const char* what;
    const char* failing;
    db::WriteFailure how;
    const char* notPutBack;  // the file whose put-back fails
    std::string message;
  } cases[] = {
      {"the first table written refused", "PS.DB", db::WriteFailure::Denied, "",
       kept + "Tabulka PS.DB je otevřena jen pro čtení, změnu nelze uložit." + folder},
      {"a later table refused", "ETAZ.DB", db::WriteFailure::Denied, "ETAZ.DB",
       kept + "Tabulka ETAZ.DB je otevřena jen pro čtení, změnu nelze uložit." + folder},
      {"a later table failing, the first not put back", "ETAZ.DB", db::WriteFailure::Once, "PS.DB",
       "Uložení oddělení 1 se nezdařilo a soubor PS.DB se nepodařilo vrátit do stavu před uložením. Vrátí se při "
       "příštím otevření adresáře dat ze souboru SXJOURNAL.JNL, který v adresáři ponechte.\n"
       "Chyba při práci s tabulkou ETAZ.DB (Cannot write table)." + folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::FailFirstWriteOf(c.failing, c.how);
    db::FailPutBackOf(c.notPutBack);
    responder.Expect(rtl::mrOk, c.message);
    responder.Expect(rtl::mrOk, "Chyba v uložení.");
    ui::test::Click(f.ButUlOdd);
    db::FailTableWritesAfter(-1);
    db::FailPutBackOf("");
    EXPECT_TRUE(responder.AllAnswered());
    ASSERT_GE(responder.Shown.size(), 2u);
    EXPECT_EQ(responder.Shown[responder.Shown.size() - 2], c.message);
    const bool putBack = *c.notPutBack == 0 || std::string(c.notPutBack) == c.failing;
    if (putBack) {
      EXPECT_TRUE(Files() == before);
    }
    EXPECT_EQ(rtl::FileExists(unitDir + "/" + db::kSaveJournalName), !putBack);
  }
  // The next save puts the file back from the journal first, then saves.
  responder.Expect(rtl::mrOk, "Poslední uložení oddělení 1 nebylo dokončeno; data byla vrácena do stavu před uložením.");
  Save();
  std::unique_ptr<TOddeleni> after = Stored(1);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(GroupOf(after->DilecJmenem("A")->PorostJmenem("a"), "2"), nullptr);
  EXPECT_NE(GroupOf(after->DilecJmenem("A")->PorostJmenem("a"), "10"), nullptr);
}

}  // namespace
