// The main window's commands for the management-set tables and tools: the
// menu and where it opens, the colour toggle of the last-left field, the
// stand insertion, the repair of the division links and the reload of the
// management sets after declined changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "SilvarexTestSupport.h"
#include "codelists/CiselNerion.h"
#include "codelists/ManagementSets.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Colors.h"
#include "silvarex/MainForm.h"
#include "silvarex/MainFormTableCommands.h"
#include "silvarex/ManagementSetEditors.h"
#include "store/Ovr98.h"
#include "ui/ExtCtrls.h"
#include "ui/Menus.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace fs = std::filesystem;

namespace {

// The add-stand command of the window as the tests need it: a stand "-"
// added to the current compartment and made current.
// The add commands of the window as the tests need them: a division, a
// compartment or a stand (with its stand group) added with the placeholder
// designation and made current.
class TCommandsForm : public TMainForm {
 public:
  int AddStandCalls = 0, AddCompartmentCalls = 0, AddDivisionCalls = 0;
  std::function<void()> BeforeNewDivision;  // the current division is saved here
  // Stands in for the window's add buttons, told apart by the sender; any other sender is ignored.
  // The counters count clicks only, so the compartment that comes with a new division does not
  // raise AddCompartmentCalls.
  void PrClick(TObject* sender) override {
    TOddeleniMN* divisions = LesniCelek->GetLHC()->GetOddeleniMN();
    if (sender == ButPrOdd) {
      ++AddDivisionCalls;
      // The hook runs while the previous division is still current and the new one does not exist
      // yet. It is empty in most tests, and calling an empty std::function would throw.
      if (BeforeNewDivision) BeforeNewDivision();
      // The element count makes the key: with one division present the new key is "ODD 101". The
      // division's number ODD is not set here.
      divisions->SetNovyPrvekVzdy("ODD " + std::to_string(divisions->GetPocetPrvku() + 100));
      AddCompartment(static_cast<TOddeleni*>(divisions->GetAktualniPrvek()));
      return;
    }
    auto* odd = static_cast<TOddeleni*>(divisions->GetAktualniPrvek());
    if (sender == ButPrDil) {
      ++AddCompartmentCalls;
      AddCompartment(odd);
      return;
    }
    if (sender != ButPrPor) return;
    ++AddStandCalls;
    AddStand(static_cast<TDilec*>(odd->GetDilecMN()->GetAktualniPrvek()));
  }

 private:
  // The key carries the number of stands already there, so a compartment with two stands gets "POR
  // -2", while the designation itself is just "-". One stand group is added as well, so the caller
  // finds a complete stand.
  static void AddStand(TDilec* dil) {
    TPorostMN* stands = dil->GetPorostMN();
    stands->SetNovyPrvekVzdy("POR -" + std::to_string(stands->GetPocetPrvku()));
    auto* por = static_cast<TPorost*>(stands->GetAktualniPrvek());
    por->POR = "-";
    por->GetPorostniSkupinaMN()->SetNovyPrvekVzdy("PSK 1");
  }
  static void AddCompartment(TOddeleni* odd) {
    odd->GetDilecMN()->SetNovyPrvekVzdy("DIL -" + std::to_string(odd->GetDilecMN()->GetPocetPrvku()));
    auto* dil = static_cast<TDilec*>(odd->GetDilecMN()->GetAktualniPrvek());
    dil->DIL = "-";
  }
};

// Gives each test a forest unit with division 7 and its compartment A, without stands, and a
// temporary home folder holding the sample code lists. The window is built only when a test calls
// Form(), so a test can first shape the data that the window will show.
class TableCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::EnsureApplication();
    rtl::SetHomeFolder(home.Path());
    CopySampleCodeLists(home.Path());
    unit = std::make_unique<TLesniCelek>();
    unit->adresarObecnychDatLHP = "/data/U1";
    TLHC* lhc = unit->GetLHC();
    lhc->GetOddeleniMN()->SetNovyPrvekVzdy("ODD 7");
    auto* odd = static_cast<TOddeleni*>(lhc->GetOddeleniMN()->GetAktualniPrvek());
    odd->ODD = 7;
    odd->GetDilecMN()->SetNovyPrvekVzdy("DIL a");
    dil = odd->GetDilecMN()->At(0);
    dil->DIL = "A";
  }
  // The form goes before the unit because it holds a plain pointer to it. The last-left field name
  // and the home folder outlive the fixture, so both are reset here for the next test, the folder
  // while the temporary directory still exists.
  void TearDown() override {
    form.reset();
    unit.reset();
    LastExitedControl().clear();
    Application().ProcessMessages();
    rtl::SetHomeFolder("");
  }
  // Adds to the fixture's compartment directly, not through the window's button, so no call is
  // counted. No stand group is created; a test that needs one adds it to the returned stand.
  TPorost* AddStand(const char* designation) {
    dil->GetPorostMN()->SetNovyPrvekVzdy(std::string("POR ") + designation);
    auto* por = static_cast<TPorost*>(dil->GetPorostMN()->GetAktualniPrvek());
    por->POR = designation;
    return por;
  }
  // Creates the window on the first call and refreshes it on every call. The answer to the
  // division-list message is queued once, before the first refresh.
  TCommandsForm& Form() {
    if (!form) {
      form = std::make_unique<TCommandsForm>();
      form->OnCreate(form.get());
      form->LesniCelek = unit.get();
      rtl::test::Responder().Expect(rtl::mrOk, "Neumím načíst seznam oddělení.");
    }
    form->RefreshDisplay();
    return *form;
  }
  std::vector<std::string> Designations() {
    std::vector<std::string> out;
    for (TElement* e : dil->GetPorostMN()->Prvky()) out.push_back(static_cast<TPorost*>(e)->POR);
    return out;
  }

  // Members are destroyed in reverse order, so the folder outlives the unit and the unit outlives
  // the form. The compartment pointer owns nothing and points into the unit's tree.
  rtl::test::TempDir home;
  std::unique_ptr<TLesniCelek> unit;
  TDilec* dil = nullptr;
  std::unique_ptr<TCommandsForm> form;
};

}  // namespace

TEST_F(TableCommandsTest, BarvaTogglesTheLastLeftField) {
  TPorost* por = AddStand("a");
  TCommandsForm& f = Form();
  por->SetUklBarva("POR", clYellow);
  // A field never left: nothing happens.
  ToggleLastFieldColour(f);
  EXPECT_EQ(por->GetUklBarva("POR"), TColor(clYellow));
  EXPECT_FALSE(por->BylEditovan);
  // The command finds its field by this name, which stands for the designation field of the first
  // stand grid. From here on the colour goes from yellow to aqua, and the button's click below
  // takes it back to yellow.
  LastExitedControl() = "StGrm1POR";
  ToggleLastFieldColour(f);
  EXPECT_EQ(por->GetUklBarva("POR"), TColor(clAqua));
  EXPECT_TRUE(por->BylEditovan);
  EXPECT_TRUE(f.Field("StGrm1POR")->FieldEdited);
  ui::test::Click(f.Button8);
  EXPECT_EQ(por->GetUklBarva("POR"), TColor(clYellow));
}

TEST_F(TableCommandsTest, InsertingAStandSortsTheCompartmentFirst) {
  AddStand("b");
  AddStand("a");
  // The stands were added as b, a, so index 0 is "b" until the command sorts them.
  dil->GetPorostMN()->SetAktualniPrvek(dil->GetPorostMN()->Prvky()[0]);  // "b"
  TCommandsForm& f = Form();
  InsertStandCommand(f);
  EXPECT_EQ(f.AddStandCalls, 1);
  // Sorted a, b; the new stand takes "b" before the former "b", now "c".
  EXPECT_EQ(Designations(), (std::vector<std::string>{"a", "b", "c"}));
  auto* current = static_cast<TPorost*>(dil->GetPorostMN()->GetAktualniPrvek());
  // Compares the object and not just the letter: the current stand must be the inserted one at
  // index 1, not the former "b", which now sits at index 2.
  EXPECT_EQ(current, dil->GetPorostMN()->Prvky()[1]);
  EXPECT_TRUE(current->BylEditovan);
}

TEST(TableCommands, RepairingDivisionLinksWritesZeroForAnEmptyUnitId) {
  rtl::test::TempDir dir;
  // Writes a table file whose row values follow the order of the field names. The table object is
  // local, so it is gone before the data module's tables are pointed at the same files.
  auto create = [&](const char* file, std::vector<const char*> fields, std::vector<std::vector<db::Value>> rows) {
    db::TTable t;
    t.SetTableName(dir.Path() + file);
    for (const char* f : fields) t.FieldDefs.Add(f, db::ftFloat);
    t.CreateTable();
    t.Open();
    for (const auto& row : rows) {
      t.Append();
      for (size_t i = 0; i < row.size(); ++i) t.Fields(int(i)).SetValue(row[i]);
      t.Post();
    }
  };
  create("LHC.DB", {"LHC_KOD", "ID"}, {{db::Value::Float(100100), db::Value()}});
  // One division has link 5 and the other an empty link. Both must end as "0", so an existing link
  // is overwritten too, not only a missing one filled in.
  create("ODDELENI.DB", {"VAZBA", "ODD", "ID"},
         {{db::Value::Float(5), db::Value::Float(1), db::Value::Float(11)},
          {db::Value(), db::Value::Float(2), db::Value::Float(12)}});
  TOvr98 module;
  module.TB_LHC.SetTableName(dir.Path() + "LHC.DB");
  module.TB_ODD.SetTableName(dir.Path() + "ODDELENI.DB");
  RepairDivisionLinks(module);
  module.TB_LHC.First();
  EXPECT_EQ(module.TB_LHC.FieldByName("ID").AsString(), "0");
  for (module.TB_ODD.First(); !module.TB_ODD.Eof(); module.TB_ODD.Next())
    EXPECT_EQ(module.TB_ODD.FieldByName("VAZBA").AsString(), "0");
}

TEST_F(TableCommandsTest, DeclinedChangesAreReloadedFromTheFolder) {
  AddStand("a");
  const std::string phs = home.Path() + "PHS";
  fs::create_directories(phs);
  auto module = std::make_unique<TOvr98>();
  module->DB_ph98.Params.Add("PATH=" + phs);
  unit->SetOvr98(std::move(module));
  unit->JakBylNacten = "Silvarex98-Paradox";
  TCiselNerion* container = unit->GetCiselNerion();
  auto* sets = new TCisHsMN;
  sets->SetNovyPrvekVzdy("1");
  auto* hs = static_cast<TCisHs*>(sets->GetAktualniPrvek());
  hs->CISLO_HS = 13;
  hs->OBMYTI = 100;
  container->SetPhsCache(TPhsCache::CisHs, sets);
  // The folder now holds the value 100. The window's edit to 130 is made in memory only, so the
  // two differ when the changes are declined.
  container->SavePhsCaches(phs);
  TCommandsForm& f = Form();
  ui::test::WhenModal([&](TForm* window) {
    auto& d = dynamic_cast<TFSPCisHS&>(*window);
    auto* shown = static_cast<TCisHs*>(container->GetCisHsMN()->Prvky()[0]);
    shown->OBMYTI = 130;
    shown->BylEditovan = true;
    d.StGrmHSZasahPhs->Reload();
    // The answer has to be queued before Close, which brings up the question about saving.
    rtl::test::Responder().Expect(rtl::mrNo, "Mají se změny uložit ?");
    window->Close();
  });
  CisHsCommand(f);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  ASSERT_NE(container->GetCisHsMN(), nullptr);
  // The set is fetched from the container again rather than read through the earlier pointer,
  // since reloading may replace the objects. 100 shows that the folder's value won over the edited
  // 130.
  EXPECT_EQ(static_cast<TCisHs*>(container->GetCisHsMN()->Prvky()[0])->OBMYTI, 100);
}

TEST_F(TableCommandsTest, ParkDataBuildDivisionsCompartmentsAndStands) {
  // Division 7 starts with a placeholder compartment and stand, both "-". The first park row fills
  // these, so it causes no add call.
  AddStand("-")->GetPorostniSkupinaMN()->SetNovyPrvekVzdy("PSK 1");
  dil->DIL = "-";
  {
    // The block ends the table object's life before the command opens the same file.
    db::TTable park;
    park.SetTableName(home.Path() + "park.dbf");
    park.FieldDefs.Add("ODDELENI", db::ftInteger);
    for (const char* f : {"DILEC", "POROST", "KATS", "TVL", "MANAGEMENT", "ZONA"}) park.FieldDefs.Add(f, db::ftString, 20);
    park.CreateTable();
    park.Open();
    struct Row { int odd; const char *dilec, *porost, *kats, *tvl, *zona; };
    // The rows mix notations on purpose: "TVL 5" must give 5, "Z2" must give 2, and the blanks in
    // " A" and "a " must vanish, so that the last row becomes 8Aa.
    for (const Row& r : {Row{7, "A", "a", "10a, 32b", "TVL 5", "Z2"}, Row{7, "A", "b", "10a", "6", "1"},
                         Row{7, "B", "a", "10b", "7", "3"}, Row{8, " A", "a ", "10a", "8", "1"}}) {
      park.Append();
      park.FieldByName("ODDELENI").SetAsInteger(r.odd);
      park.FieldByName("DILEC").SetAsString(r.dilec);
      park.FieldByName("POROST").SetAsString(r.porost);
      park.FieldByName("KATS").SetAsString(r.kats);
      park.FieldByName("TVL").SetAsString(r.tvl);
      park.FieldByName("MANAGEMENT").SetAsString("B");
      park.FieldByName("ZONA").SetAsString(r.zona);
      park.Post();
    }
  }
  TCommandsForm& f = Form();
  f.Settings.PtatSeNaUkladani = true;
  auto planOf = [&] {
    std::vector<std::string> plan;
    for (TElement* o : unit->GetLHC()->GetOddeleniMN()->Prvky())
      for (TElement* d : static_cast<TOddeleni*>(o)->GetDilecMN()->Prvky())
        for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky())
          plan.push_back(std::to_string(static_cast<TOddeleni*>(o)->ODD) + static_cast<TDilec*>(d)->DIL +
                         static_cast<TPorost*>(p)->POR);
    return plan;
  };
  std::vector<std::string> saved;
  std::string categories, group;
  bool edited = false;
  // Division 7 has to be examined here, because once the command has finished the unit contains
  // only division 8. The results are kept in the variables above and checked after the run.
  f.BeforeNewDivision = [&] {
    saved = planOf();
    auto* first = static_cast<TPorost*>(dil->GetPorostMN()->Prvky()[0]);
    categories = first->GetKategorie1MN()->GetKategorieVcetnePrekryvu();
    auto* psk = static_cast<TPorostniSkupina*>(first->GetPorostniSkupinaMN()->Prvky()[0]);
    group = psk->PSK + "|" + std::to_string(psk->CIL_HS) + "|" + psk->TypManag + "|" + std::to_string(psk->NP_KOD) +
            "|" + std::to_string(psk->NP_Z_KOD);
    edited = first->BylEditovan && psk->BylEditovan;
  };
  // Two messages are expected during the command, the division-list message and then "hotovo"; the
  // check after the run fails if either was not shown.
  rtl::test::Responder().Expect(rtl::mrOk, "Neumím načíst seznam oddělení.");  // no division list here
  rtl::test::Responder().Expect(rtl::mrOk, "hotovo");
  GenerateParkData(f, home.Path() + "park.dbf");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_TRUE(f.Settings.PtatSeNaUkladani);  // restored
  EXPECT_EQ(f.AddDivisionCalls, 1);
  EXPECT_EQ(f.AddCompartmentCalls, 1);  // B; the new division's placeholder takes A
  EXPECT_EQ(f.AddStandCalls, 3);         // b, a in B, a in division 8
  EXPECT_EQ(saved, (std::vector<std::string>{"7Aa", "7Ab", "7Ba"}));
  EXPECT_EQ(planOf(), (std::vector<std::string>{"8Aa"}));
  EXPECT_EQ(categories, "10a/32b");
  EXPECT_EQ(group, "99 |5|B|66|2");
  EXPECT_TRUE(edited);
}
