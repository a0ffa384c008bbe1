// The main window's fields under the keyboard on the sample unit: passing
// through a field, Enter and Escape change nothing the user did not change;
// Tab goes through the window as it reads; Enter goes along the species row.
// Entry as the user types it, every key going to whichever widget has the
// focus at that moment: a code-list box takes exactly what is typed; Enter
// through the species row marks nothing entered; a species row's stocks are
// computed as its values are entered; an empty phone number shows empty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SilvarexTestSupport.h"
#include "codelists/MensurationCoefficients.h"
#include "forest/PlanHierarchy.h"
#include "framework/MemoFormDevice.h"
#include "framework/StdtxtForm.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "silvarex/MainForm.h"
#include "unit/ComboBoxMuj.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

class MainFormKeys : public SilvarexMainJob {
 protected:
  TOddeleni* Odd() { return form->LesniCelek->GetLHC()->GetOddeleniMN()->Current(); }
  TEtaz* Etaz() {
    auto* por = Odd()->GetDilecMN()->Current()->GetPorostMN()->Current();
    return por->GetPorostniSkupinaMN()->Current()->GetEtazMN()->Current();
  }
  TWinControl* Control(const char* name) { return dynamic_cast<TWinControl*>(form->FindControl(name)); }
  // The unit folder's files after the save button, by name.
  std::map<std::string, std::string> Save() {
    responder.Expect(rtl::mrOk, "Oddělení uloženo.");
    ui::test::Click(form->ButUlOdd);
    ui::test::ProcessEvents();
    EXPECT_TRUE(responder.AllAnswered());
    // The tables and their files; the shared-use file records each save.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(unitDir))
      if (entry.is_regular_file() && !rtl::SameText(entry.path().filename().string(), "Sdileni.ini"))
        rtl::ReadFileBytes(entry.path().string(), files[entry.path().filename().string()]);
    return files;
  }
  // The tab stops met from `first` on, `count` of them.
  std::vector<std::string> TabFrom(const char* first, size_t count) {
    form->SetActiveControl(Control(first));
    std::vector<std::string> names;
    while (names.size() < count) {
      names.push_back(form->ActiveControl()->Name());
      ui::test::KeyDown(form->ActiveControl(), VK_TAB);
    }
    return names;
  }
  // Tab from "Pl.skut." into the HS box.
  void TabIntoHs() {
    form->SetActiveControl(Control("StGrm1ETAZ_PS"));
    ui::test::ProcessEvents();
    ui::test::KeyDownFocused(VK_TAB);
    ui::test::ProcessEvents();
    ASSERT_EQ(form->ActiveControl(), Control("CobHS"));
  }
  // Makes the compartment, stand and group of those names current in the division.
  void GoTo(const std::string& dil, const std::string& por, const std::string& psk) {
    auto pick = [](TLesniMnozina* set, auto same) {
      for (TElement* e : set->Prvky())
        if (same(e)) return set->SetAktualniPrvek(e), true;
      return false;
    };
    ASSERT_TRUE(pick(Odd()->GetDilecMN(), [&](TElement* e) { return static_cast<TDilec*>(e)->DIL == dil; }));
    auto* d = Odd()->GetDilecMN()->Current();
    ASSERT_TRUE(pick(d->GetPorostMN(), [&](TElement* e) { return static_cast<TPorost*>(e)->POR == por; }));
    auto* p = d->GetPorostMN()->Current();
    ASSERT_TRUE(pick(p->GetPorostniSkupinaMN(),
                     [&](TElement* e) { return rtl::Trim(static_cast<TPorostniSkupina*>(e)->PSK) == psk; }));
    form->RefreshDisplay();
    ui::test::ProcessEvents();
  }
  // The species row of that code in the storey.
  static TDrevina* Species(TEtaz* etaz, const std::string& zkr) {
    for (TElement* e : etaz->GetDrevinaMN()->Prvky())
      if (auto* row = dynamic_cast<TDrevina*>(e); row && rtl::Trim(row->DR_ZKR) == zkr) return row;
    return nullptr;
  }
  // The current division as the tables hold it now.
  std::unique_ptr<TOddeleni> Reloaded() { return std::unique_ptr<TOddeleni>(form->LesniCelek->LoadOddeleni(Odd()->ODD)); }
  // The storey in a division at the place of `storey` (compartment, stand, group and storey by name).
  static TEtaz* StoreyIn(TOddeleni& division, TEtaz* storey) {
    auto* group = storey->OwnerPorostniSkupina();
    auto* stand = static_cast<TPorost*>(storey->FindNearestOwnerOfClass(TPorost::StaticClass()));
    auto* compartment = static_cast<TDilec*>(storey->FindNearestOwnerOfClass(TDilec::StaticClass()));
    for (TElement* d : division.GetDilecMN()->Prvky())
      for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky())
        for (TElement* g : static_cast<TPorost*>(p)->GetPorostniSkupinaMN()->Prvky())
          for (TElement* e : static_cast<TPorostniSkupina*>(g)->GetEtazMN()->Prvky())
            if (static_cast<TDilec*>(d)->DIL == compartment->DIL && static_cast<TPorost*>(p)->POR == stand->POR &&
                static_cast<TPorostniSkupina*>(g)->PSK == group->PSK && static_cast<TEtaz*>(e)->ETAZ == storey->ETAZ)
              return static_cast<TEtaz*>(e);
    return nullptr;
  }
};

TEST_F(MainFormKeys, PassingEnterAndEscapeChangeNothingTheUserDidNotChange) {
  TMainForm& f = Start();
  ASSERT_GT(Etaz()->GetDrevinaMN()->GetPocetPrvku(), 0);
  const std::map<std::string, std::string> untouched = Save();
  TStringGridMuj* species = f.stGrmDrevina;
  // Puts the cursor into the control (the species grid: into the first row's share).
  auto enter = [&](TWinControl* control) {
    f.SetActiveControl(control);
    if (control == species) {
      species->SetRow(1);
      species->SetCol(species->FindColumnIndex("ZAST"));
    }
    ui::test::ProcessEvents();
  };
  // The element and property whose colour the field shows.
  auto colour = [&](TWinControl* control) {
    if (control == species) return species->RowElement(1)->GetUklBarva("ZAST");
    auto* field = dynamic_cast<TStringGridMujJednoPole*>(control);
    if (auto* box = dynamic_cast<TComboBoxCiselnik*>(control)) field = box->Pole;
    return field->Prvek()->GetUklBarva(field->JmenoProperty);
  };
  enum TAct { Pass, EnterKey, TypeAndEscape };
  const char* names[] = {"StGrm1Etaz_ZAS_HA", "StGrm1Etaz_ZAS_CELK", "StGrm1PSK_P", "StGrm1VEK", "CobHS", "stGrmDrevina"};
  for (const char* name : names) {
    for (TAct act : {Pass, EnterKey, TypeAndEscape}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(act));
      TWinControl* control = Control(name);
      ASSERT_NE(control, nullptr);
      const TColor before = colour(control);
      enter(control);
      if (act == EnterKey) ui::test::KeyDown(control, VK_RETURN);
      if (act == TypeAndEscape) {
        ui::test::TypeText(control, "9");
        // A code-list box writes at once and keeps the keys.
        EXPECT_EQ(f.ActiveControl(), control);
        ui::test::KeyDown(f.ActiveControl(), VK_ESCAPE);
      }
      ui::test::ProcessEvents();
      f.SetActiveControl(f.ButUlOdd);
      ui::test::ProcessEvents();
      EXPECT_FALSE(Odd()->GetBylEditovanNeboNoveVytvorenRekurz());
      EXPECT_EQ(colour(control), before);
      EXPECT_TRUE(Save() == untouched) << "the tables differ from a save without touching the fields";
    }
  }
  // Typed and left: stored, as ever.
  enter(Control("StGrm1VEK"));
  ui::test::TypeText(Control("StGrm1VEK"), "77");
  f.SetActiveControl(f.ButUlOdd);
  EXPECT_EQ(Etaz()->VEK, 77);
  EXPECT_TRUE(Etaz()->GetBylEditovan());
  EXPECT_EQ(Etaz()->GetUklBarva("VEK"), clAqua);
  EXPECT_FALSE(Save() == untouched);
}

TEST_F(MainFormKeys, TabGoesThroughTheWindowAsItReads) {
  Start();
  // The storey row from its area to its end, and on to the next row; a box
  // over a field takes the field's stop.
  EXPECT_EQ(TabFrom("StGrm1ETAZ_PS", 18),
            (std::vector<std::string>{"StGrm1ETAZ_PS", "CobHS", "StGrm1VEK", "StGrm1ZAKM", "CobM_Z_ZASOBY",
                                      "StGrm1Rok_zjisteni_zasoby", "StGrm1PRO_POC", "CobPRO_NAL", "StGrm1TV_POC",
                                      "CobTV_NAL", "CobTO_NAL", "CobTO_ZPUSOB", "CobTO_DUVOD", "CobZAL_DRUH",
                                      "StGrm1MZD", "ButPrEtaz", "CobHOSP_TV", "StGrm1EtVedle"}));
  // Shift+Tab goes back.
  ui::test::KeyDown(Control("StGrm1VEK"), VK_TAB, ssShift);
  EXPECT_EQ(form->ActiveControl()->Name(), "CobHS");
}

TEST_F(MainFormKeys, EnterGoesAlongTheSpeciesRowAsItReads) {
  TMainForm& f = Start();
  TStringGridMuj* species = f.stGrmDrevina;
  f.SetActiveControl(species);
  species->SetRow(1);
  species->SetCol(species->FindColumnIndex("ZAST"));
  std::vector<std::string> columns;
  for (int i = 0; i < 4; ++i) {
    columns.push_back(species->Cells(species->Col(), 0));
    ui::test::KeyDown(species, VK_RETURN);
    ui::test::ProcessEvents();
  }
  EXPECT_EQ(columns, (std::vector<std::string>{"Zast.", "D", "H", "Bon"}));
}

TEST_F(MainFormKeys, TheHsBoxTakesExactlyWhatIsTyped) {
  TMainForm& f = Start();
  auto* box = dynamic_cast<TComboBoxCiselnik*>(Control("CobHS"));
  ASSERT_NE(box, nullptr);
  TStringGridMujJednoPole* field = f.Field("StGrm1HS");
  TEtaz* etaz = Etaz();
  const int32_t before = etaz->HS;
  const TColor colour = etaz->GetUklBarva("HS");
  // Typed, then taken back: twice on the same box, so that nothing typed the
  // first time is left for the second.
  for (const char* typed : {"45", "43", "45"}) {
    SCOPED_TRACE(typed);
    TabIntoHs();
    EXPECT_EQ(box->Text(), std::to_string(before)) << "the box shows the field's value when the focus comes to it";
    ui::test::TypeFocused(typed);
    ui::test::ProcessEvents();
    EXPECT_EQ(f.ActiveControl(), box) << "the keys stay with the box";
    EXPECT_EQ(box->Text(), typed);
    EXPECT_EQ(field->Cells(0, 0), typed);
    EXPECT_EQ(etaz->HS, std::atoi(typed));
    EXPECT_EQ(etaz->GetUklBarva("HS"), clAqua);
    ui::test::KeyDownFocused(VK_ESCAPE);
    ui::test::ProcessEvents();
    EXPECT_EQ(etaz->HS, before);
    EXPECT_EQ(box->Text(), std::to_string(before));
    EXPECT_EQ(field->Cells(0, 0), std::to_string(before));
    EXPECT_EQ(etaz->GetUklBarva("HS"), colour);
  }
  // The field's length and type: a fifth digit and a letter are not taken.
  TabIntoHs();
  ui::test::TypeFocused("4444");
  EXPECT_EQ(box->Text(), "4444");
  EXPECT_EQ(etaz->HS, 4444);
  ui::test::TypeFocused("5x");
  EXPECT_EQ(box->Text(), "4444");
  EXPECT_EQ(etaz->HS, 4444);
  ui::test::KeyDownFocused(VK_ESCAPE);
  ui::test::ProcessEvents();
  EXPECT_EQ(etaz->HS, before);
  EXPECT_EQ(box->Text(), std::to_string(before));
  // A code outside the list is taken as typed and saved (the checking
  // program reports it).
  TabIntoHs();
  ui::test::TypeFocused("44");
  ui::test::KeyDownFocused(VK_TAB);
  ui::test::ProcessEvents();
  EXPECT_EQ(f.ActiveControl()->Name(), "StGrm1VEK");
  EXPECT_EQ(etaz->HS, 44);
  Save();
  EXPECT_FALSE(Odd()->GetBylEditovanNeboNoveVytvorenRekurz());
  std::unique_ptr<TOddeleni> again = Reloaded();
  ASSERT_NE(again, nullptr);
  TEtaz* read = StoreyIn(*again, etaz);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->HS, 44);
}

TEST_F(MainFormKeys, EnterThroughTheSpeciesRowMarksNothingEntered) {
  TMainForm& f = Start();
  GoTo("B", "a", "4");
  TStringGridMuj* species = f.stGrmDrevina;
  TDrevina* spruce = Species(Etaz(), "SM");
  ASSERT_NE(spruce, nullptr);
  const char* cells[] = {"DR_ZKR", "ZAST", "TLOUSTKA", "VYSKA", "BON_A", "DR_ZAS_HA", "DR_ZAS_CEL", "POCET_KMENU",
                         "VYCETNI_ZAKLADNA"};
  std::map<std::string, TColor> colours;
  for (const char* cell : cells) colours[cell] = spruce->GetUklBarva(cell);
  const TZpZadZas mode = spruce->GetZpZadZasT();
  const std::string stored = spruce->ZPZADZAS;
  const int32_t stems = spruce->POCET_KMENU;
  const double basal = spruce->VYCETNI_ZAKLADNA;
  ASSERT_FALSE(Odd()->GetBylEditovanNeboNoveVytvorenRekurz());
  // A click on the spruce's "Dřev.", then Return through it, the share, D and H.
  int row = 0;
  for (int r = 1; r < species->RowCount(); ++r)
    if (species->RowElement(r) == spruce) row = r;
  ASSERT_GT(row, 0);
  const int col = species->FindColumnIndex("DR_ZKR");
  ui::test::ClickAt(species, species->GetColumnLeft(col) + 4, species->RowTop(row) + 4);
  ui::test::ProcessEvents();
  ASSERT_EQ(species->Row(), row);
  ASSERT_EQ(species->Col(), col);
  std::vector<std::string> passed;
  for (int i = 0; i < 4; ++i) {
    passed.push_back(species->Cells(species->Col(), 0));
    ui::test::KeyDownFocused(VK_RETURN);
    ui::test::ProcessEvents();
  }
  EXPECT_EQ(passed, (std::vector<std::string>{"Dřev.", "Zast.", "D", "H"}));
  ui::test::KeyDownFocused(VK_ESCAPE);
  ui::test::ProcessEvents();
  for (const char* cell : cells) EXPECT_EQ(spruce->GetUklBarva(cell), colours[cell]) << cell;
  EXPECT_EQ(spruce->GetZpZadZasT(), mode);
  // Only a value computed by the rules' actions flags the row edited.
  const bool computed = spruce->POCET_KMENU != stems || spruce->VYCETNI_ZAKLADNA != basal;
  EXPECT_EQ(spruce->GetBylEditovan(), computed);
  EXPECT_EQ(Odd()->GetBylEditovanNeboNoveVytvorenRekurz(), computed);
  if (computed) Save();
  // Read back: the share's colour and the stored entry mode as before.
  std::unique_ptr<TOddeleni> again = Reloaded();
  ASSERT_NE(again, nullptr);
  TEtaz* storey = StoreyIn(*again, Etaz());
  ASSERT_NE(storey, nullptr);
  TDrevina* read = Species(storey, "SM");
  ASSERT_NE(read, nullptr);
  read->EnsureVlastnosti();
  EXPECT_EQ(read->GetUklBarva("ZAST"), colours["ZAST"]);
  EXPECT_EQ(rtl::Trim(read->ZPZADZAS), rtl::Trim(stored));
}

TEST_F(MainFormKeys, ANewSpeciesRowHasItsStocksWhenItsValuesAreEntered) {
  TMainForm& f = Start();
  ResetCoefficientGapReports();
  TStringGridMuj* species = f.stGrmDrevina;
  // A new row, its values typed with Enter after each, from the species code on.
  auto enterRow = [&](const std::vector<const char*>& values) {
    f.SetActiveControl(species);
    species->AddRow();
    auto* row = dynamic_cast<TDrevina*>(species->RowElement(species->Row()));
    species->SetCol(species->FindColumnIndex("DR_ZKR"));
    ui::test::ProcessEvents();
    for (const char* value : values) {
      ui::test::TypeFocused(value);
      ui::test::KeyDownFocused(VK_RETURN);
      ui::test::ProcessEvents();
    }
    return row;
  };
  TDrevina* spruce = enterRow({"SM", "60", "18", "17", "30"});
  ASSERT_NE(spruce, nullptr);
  EXPECT_EQ(rtl::Trim(spruce->DR_ZKR), "SM");
  EXPECT_EQ(spruce->ZAST, 60);
  EXPECT_EQ(spruce->TLOUSTKA, 18);
  EXPECT_EQ(spruce->VYSKA, 17);
  EXPECT_EQ(spruce->BON_A, 30);
  EXPECT_EQ(spruce->GetZpZadZasT(), dleZast);
  EXPECT_GT(spruce->ZAS_TAB_HA, 0);
  EXPECT_GT(spruce->DR_ZAS_HA, 0);
  EXPECT_GT(spruce->DR_ZAS_CEL, 0);
  EXPECT_GT(spruce->POCET_KMENU, 0);
  EXPECT_GT(spruce->VYCETNI_ZAKLADNA, 0);
  const int32_t vtab = spruce->ZAS_TAB_HA, perHa = spruce->DR_ZAS_HA, total = spruce->DR_ZAS_CEL,
                stems = spruce->POCET_KMENU;
  // The beech's coefficient sets are not known: the protocol window shows
  // the line, once however often the row is computed.
  TDrevina* beech = enterRow({"BK", "40", "20", "18", "28"});
  ASSERT_NE(beech, nullptr);
  EXPECT_EQ(rtl::Trim(beech->DR_ZKR), "BK");
  TMemoFormDevice* protocol = tool->GetProtocol();
  ASSERT_NE(protocol, nullptr);
  ASSERT_NE(protocol->Form(), nullptr);
  EXPECT_TRUE(protocol->Form()->Visible());
  std::vector<std::string> lines;
  for (const std::string& line : ProtocolLines())
    if (line.find("Nejsou známy koeficienty") != std::string::npos) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  std::set<std::string> distinct(lines.begin(), lines.end());
  EXPECT_EQ(distinct.size(), lines.size()) << "each gap once";
  Save();
  std::unique_ptr<TOddeleni> again(form->LesniCelek->LoadOddeleni(Odd()->ODD));
  ASSERT_NE(again, nullptr);
  TDrevina* read = nullptr;
  for (TElement* d : again->GetDilecMN()->Prvky())
    for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky())
      for (TElement* g : static_cast<TPorost*>(p)->GetPorostniSkupinaMN()->Prvky())
        for (TElement* e : static_cast<TPorostniSkupina*>(g)->GetEtazMN()->Prvky())
            for (TElement* r : static_cast<TEtaz*>(e)->GetDrevinaMN()->Prvky())
              if (auto* d = static_cast<TDrevina*>(r); rtl::Trim(d->DR_ZKR) == "SM" && d->ZAST == 60 && d->TLOUSTKA == 18) read = d;
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->ZAS_TAB_HA, vtab);
  EXPECT_EQ(read->DR_ZAS_HA, perHa);
  EXPECT_EQ(read->DR_ZAS_CEL, total);
  EXPECT_EQ(read->POCET_KMENU, stems);
}

TEST_F(MainFormKeys, AnEmptyGridShowsNoEditorOverItsTitles) {
  TMainForm& f = Start();
  // Through the groups of the first stand: a grid that had its editor up
  // with a value shows its titles only where the next group has no rows.
  auto* groups = Odd()->GetDilecMN()->Current()->GetPorostMN()->Current()->GetPorostniSkupinaMN();
  int empty = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (TElement* group : groups->Prvky()) {
      groups->SetAktualniPrvek(group);
      f.RefreshDisplay();
      ui::test::ProcessEvents();
      std::vector<TStringGridMuj*> filled;
      for (int i = 0; i < f.ComponentCount(); ++i) {
        auto* grid = dynamic_cast<TStringGridMuj*>(f.Components(i));
        if (!grid || !grid->Showing()) continue;
        if (grid->RowCount() > 1) filled.push_back(grid);
        if (grid->RowCount() > 1) continue;
        ++empty;
        EXPECT_FALSE(grid->EditorShowing()) << grid->Name() << ": " << grid->EditorText();
      }
      for (TStringGridMuj* grid : filled) {
        f.SetActiveControl(grid);
        grid->SetRow(1);
        grid->SetEditorMode(true);
        ui::test::ProcessEvents();
      }
      f.SetActiveControl(f.ButUlOdd);
      ui::test::ProcessEvents();
    }
  EXPECT_GT(empty, 0);
}

TEST_F(MainFormKeys, AnEmptyPhoneNumberShowsEmptyAndATypedOneIsStored) {
  TMainForm& f = Start();
  // The first group of the division without numbers.
  TPorostniSkupina* group = nullptr;
  for (TElement* d : Odd()->GetDilecMN()->Prvky())
    for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky())
      for (TElement* g : static_cast<TPorost*>(p)->GetPorostniSkupinaMN()->Prvky())
        if (auto* psk = static_cast<TPorostniSkupina*>(g); !group && psk->GetNasobny_VlastnikMN()->GetPocetPrvku() == 0) {
          group = psk;
          GoTo(static_cast<TDilec*>(d)->DIL, static_cast<TPorost*>(p)->POR, rtl::Trim(psk->PSK));
        }
  ASSERT_NE(group, nullptr);
  TStringGridMuj* grid = f.stGrmCISLO_TEL;
  ASSERT_TRUE(grid->Showing());
  ASSERT_EQ(grid->RowCount(), 1);
  const int col = grid->FindColumnIndex("CISLO_TEL");
  // Entering the empty grid adds the empty row: its number 0 shows empty.
  f.SetActiveControl(grid);
  ui::test::ProcessEvents();
  ASSERT_EQ(grid->RowCount(), 2);
  auto* row = dynamic_cast<TNasobny_Vlastnik*>(grid->RowElement(1));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->CISLO_TEL, 0);
  EXPECT_EQ(grid->Cells(col, 1), "");
  if (grid->EditorShowing()) {
    EXPECT_EQ(grid->EditorText(), "");
  }
  // A number typed into it is stored and shown as typed.
  ui::test::TypeFocused("123");
  ui::test::KeyDownFocused(VK_RETURN);
  ui::test::ProcessEvents();
  EXPECT_EQ(row->CISLO_TEL, 123);
  EXPECT_EQ(grid->Cells(col, 1), "123");
  f.SetActiveControl(f.ButUlOdd);
  ui::test::ProcessEvents();
  Save();
  std::unique_ptr<TOddeleni> again = Reloaded();
  ASSERT_NE(again, nullptr);
  std::string numbers = "none";
  for (TElement* d : again->GetDilecMN()->Prvky())
    for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky())
      for (TElement* g : static_cast<TPorost*>(p)->GetPorostniSkupinaMN()->Prvky())
        if (static_cast<TDilec*>(d)->DIL == static_cast<TDilec*>(group->FindNearestOwnerOfClass(TDilec::StaticClass()))->DIL &&
            static_cast<TPorost*>(p)->POR == static_cast<TPorost*>(group->FindNearestOwnerOfClass(TPorost::StaticClass()))->POR &&
            static_cast<TPorostniSkupina*>(g)->PSK == group->PSK)
          numbers = static_cast<TPorostniSkupina*>(g)->GetNasobny_VlastnikMN()->GetJoined(",");
  EXPECT_EQ(numbers, "123");
}

}  // namespace
