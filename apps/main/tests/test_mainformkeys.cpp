// The main window's fields under the keyboard on the sample unit: passing
// through a field, Enter and Escape change nothing the user did not change;
// Tab goes through the window as it reads; Enter goes along the species row.
// Entry as the user types it, every key going to whichever widget has the
// focus at that moment: a code-list box takes exactly what is typed and is
// left with one key; Enter through the species row marks nothing entered and
// a passage through the grid colours nothing; a species row's stocks are
// computed as its values are entered; an empty phone number shows empty; the
// year of the stock survey shows its four digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SilvarexTestSupport.h"
#include "codelists/MensurationCoefficients.h"
#include "db/Table.h"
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
  // The division saved by its button and read again from the tables: the
  // storey at the place of `storey` in it (nullptr for none).
  TEtaz* SavedAndReadAgain(TEtaz* storey) {
    form->SetActiveControl(form->ButUlOdd);
    Save();
    readAgain = Reloaded();
    return readAgain ? StoreyIn(*readAgain, storey) : nullptr;
  }
  std::unique_ptr<TOddeleni> readAgain;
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

// The sample unit's start says nothing in the protocol. A species whose
// coefficient sets are not known, its D and H typed: the protocol window
// opens with the line, clear of the grid, and the keyboard stays where it
// was (the Bon typed next lands in its cell).
TEST_F(MainFormKeys, TheProtocolWindowOpensWithoutTakingTheKeys) {
  TMainForm& f = Start();
  ResetCoefficientGapReports();
  EXPECT_EQ(tool->GetProtocol(), nullptr);
  EXPECT_TRUE(ProtocolLines().empty());
  for (TForm* window : ui::Forms()) EXPECT_FALSE(window->Is<TStdtxtForm>() && window->Visible());

  TStringGridMuj* species = f.stGrmDrevina;
  f.SetActiveControl(species);
  species->AddRow();
  auto* beech = dynamic_cast<TDrevina*>(species->RowElement(species->Row()));
  ASSERT_NE(beech, nullptr);
  species->SetCol(species->FindColumnIndex("DR_ZKR"));
  ui::test::ProcessEvents();
  for (const char* value : {"BK", "40", "20", "18"}) {
    ui::test::TypeFocused(value);
    ui::test::KeyDownFocused(VK_RETURN);
    ui::test::ProcessEvents();
  }
  ASSERT_NE(tool->GetProtocol(), nullptr);
  TStdtxtForm* protocol = tool->GetProtocol()->Form();
  ASSERT_NE(protocol, nullptr);
  EXPECT_TRUE(protocol->Visible());
  const std::vector<std::string> lines = ProtocolLines();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("Nejsou známy koeficienty"), std::string::npos) << lines[0];
  EXPECT_TRUE(f.Active());
  EXPECT_FALSE(protocol->Active());
  EXPECT_EQ(f.ActiveControl(), species);
  // It says what it is and lies clear of the grid being typed in, within the screen.
  EXPECT_EQ(protocol->Caption(), "Protokol");
  const TRect window = ui::test::ScreenRect(protocol), grid = ui::test::ScreenRect(species);
  EXPECT_FALSE(window.Left < grid.Right && grid.Left < window.Right && window.Top < grid.Bottom &&
               grid.Top < window.Bottom)
      << window.Left << "," << window.Top << " " << window.Width() << "x" << window.Height() << " over " << grid.Left
      << "," << grid.Top << " " << grid.Width() << "x" << grid.Height();
  EXPECT_GE(window.Left, 0);
  EXPECT_GE(window.Top, 0);
  EXPECT_LE(window.Right, ui::ScreenWidth());
  EXPECT_LE(window.Bottom, ui::ScreenHeight());
  EXPECT_EQ(species->Col(), species->FindColumnIndex("BON_A"));
  ui::test::TypeFocused("28");
  ui::test::KeyDownFocused(VK_RETURN);
  ui::test::ProcessEvents();
  EXPECT_EQ(beech->BON_A, 28);
  EXPECT_EQ(beech->VYSKA, 18);
  EXPECT_EQ(protocol->Editor().Lines().Count(), 2);  // the line and the blank one after it
}

// A gap is told in the protocol once in the work on a division, however
// many rows need the set; the division read again (another division and
// back) is a new session, which tells it again.
TEST_F(MainFormKeys, AGapIsToldOnceInTheWorkOnADivisionAndAgainWhenItIsReadAgain) {
  TMainForm& f = Start();
  ResetCoefficientGapReports();
  TStringGridMuj* species = f.stGrmDrevina;
  auto enterBeech = [&] {
    f.SetActiveControl(species);
    species->AddRow();
    species->SetCol(species->FindColumnIndex("DR_ZKR"));
    ui::test::ProcessEvents();
    for (const char* value : {"BK", "10", "20", "18"}) {
      ui::test::TypeFocused(value);
      ui::test::KeyDownFocused(VK_RETURN);
      ui::test::ProcessEvents();
    }
  };
  auto gaps = [&] {
    std::vector<std::string> told;
    for (const std::string& line : ProtocolLines())
      if (line.rfind("Nejsou známy koeficienty", 0) == 0) told.push_back(line);
    return told;
  };
  enterBeech();
  const std::vector<std::string> once = gaps();
  ASSERT_FALSE(once.empty());
  EXPECT_NE(std::find(once.begin(), once.end(), CoefficientGapText(TCoefficientKind::TreeVolumes, 5)), once.end());
  enterBeech();
  EXPECT_EQ(gaps(), once);
  Save();
  const int32_t first = Odd()->ODD;
  f.SetActiveControl(species);
  ui::test::KeyDownFocused(VK_NEXT, ssAlt);
  ui::test::ProcessEvents();
  ASSERT_NE(Odd()->ODD, first);
  ui::test::KeyDownFocused(VK_PRIOR, ssAlt);
  ui::test::ProcessEvents();
  ASSERT_EQ(Odd()->ODD, first);
  enterBeech();
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(gaps(), twice);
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

// Three code-list boxes of the window (a list of codes, a list of names over
// a letter code, a list of names standing for codes) under the user's keys: a
// typed code stays what was typed (no list entry that merely begins with it
// replaces it), Tab, Return and a click elsewhere leave the box with one key,
// Return goes where Enter in the box's field goes, only a pick from the open
// list picks, and the arrow keys on a closed box change nothing.
TEST_F(MainFormKeys, ATypedCodeStaysAndOneKeyLeavesTheBox) {
  TMainForm& f = Start();
  struct TBoxCase {
    const char* box;
    const char* code;       // typed: a list entry begins with it, none is it
    const char* codeValue;  // the field's value after it; nullptr: the value before
    const char* entry;      // typed: a list entry
    const char* entryValue;
    const char* tabNext;     // where Tab goes from the box
    const char* returnNext;  // where Enter in the box's field goes
    const char* nextTyped;   // a value the next field takes
  };
  const TBoxCase cases[] = {
      {"CobHS", "4", "4", "43", "43", "StGrm1VEK", "StGrm1VEK", "16"},
      {"CobSDR_POR", "M", "M", "K", "K", "CobDRUH_POZ", "StGrm1DRUH_POZ", "7"},
      {"CobPAS_OHR", "p", nullptr, "pásmo ohrožení B", "B", "StGrm1ORG_UROVEN1", "StGrm1ORG_UROVEN1", "16"},
  };
  // The field a control edits: its own or its box's.
  auto fieldOf = [](TWinControl* control) {
    if (auto* box = dynamic_cast<TComboBoxCiselnik*>(control)) return box->Pole;
    return dynamic_cast<TStringGridMujJednoPole*>(control);
  };
  // One box's cases; a failed assertion ends that box's only.
  auto check = [&](const TBoxCase& c) {
    auto* box = dynamic_cast<TComboBoxCiselnik*>(Control(c.box));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->Pole, nullptr);
    TStringGridMujJednoPole* field = box->Pole;
    auto enterBox = [&] {
      f.SetActiveControl(box);
      ui::test::ProcessEvents();
      ASSERT_EQ(f.ActiveControl(), box);
    };
    auto press = [](uint16_t key, TShiftState shift = 0) {
      ui::test::KeyDownFocused(key, shift);
      ui::test::ProcessEvents();
    };
    auto type = [](const char* text) {
      ui::test::TypeFocused(text);
      ui::test::ProcessEvents();
    };
    auto name = [&] { return f.ActiveControl() ? f.ActiveControl()->Name() : std::string("(none)"); };
    // Typed, then Tab, Return or a click elsewhere.
    for (const char* leave : {"Tab", "Return", "Click"}) {
      SCOPED_TRACE(leave);
      const std::string before = field->GetStringProperty();
      enterBox();
      type(c.code);
      EXPECT_EQ(box->Text(), c.code);
      // A text that is no code is told and leaves the value.
      if (!c.codeValue) responder.Expect(rtl::mrOk, "není kód z číselníku");
      if (std::string(leave) == "Tab") press(VK_TAB);
      if (std::string(leave) == "Return") press(VK_RETURN);
      if (std::string(leave) == "Click") {
        ui::test::Click(f.Field("StGrm1PSK_P"));
        ui::test::ProcessEvents();
      }
      EXPECT_TRUE(responder.AllAnswered());
      EXPECT_EQ(field->GetStringProperty(), c.codeValue ? c.codeValue : before);
      const std::string how = leave;
      // Enter after a text that is no code stays in the box.
      const std::string returnNext = c.codeValue ? c.returnNext : c.box;
      EXPECT_EQ(name(), how == "Tab" ? c.tabNext : how == "Return" ? returnNext : "StGrm1PSK_P");
    }
    // A list entry typed, then a value for the next field, each with one key.
    for (uint16_t key : {VK_TAB, VK_RETURN}) {
      SCOPED_TRACE(key);
      enterBox();
      type(c.entry);
      press(key);
      EXPECT_EQ(field->GetStringProperty(), c.entryValue);
      const std::string next = name();
      EXPECT_EQ(next, key == VK_TAB ? c.tabNext : c.returnNext);
      TStringGridMujJednoPole* nextField = fieldOf(f.ActiveControl());
      EXPECT_TRUE(nextField && nextField != field) << next;
      if (!nextField || nextField == field) continue;
      type(c.nextTyped);
      press(key);
      EXPECT_EQ(field->GetStringProperty(), c.entryValue);
      EXPECT_EQ(nextField->GetStringProperty(), c.nextTyped);
    }
    // The arrow keys on the closed box change nothing.
    enterBox();
    const std::string shown = box->Text(), value = field->GetStringProperty();
    for (uint16_t key : {VK_DOWN, VK_DOWN, VK_UP}) press(key);
    EXPECT_EQ(box->Text(), shown);
    EXPECT_EQ(field->GetStringProperty(), value);
    EXPECT_EQ(f.ActiveControl(), box);
    // A pick from the open list: the entry after the shown one, picked with
    // the arrow key and Return in the list, hands the cursor to the field.
    press(VK_DOWN, ssAlt);
    ASSERT_TRUE(box->DroppedDown());
    const int picked = box->ItemIndex() + 1;
    ASSERT_LT(picked, box->Items().Count());
    press(VK_DOWN);
    press(VK_RETURN);
    EXPECT_FALSE(box->DroppedDown());
    EXPECT_EQ(box->ItemIndex(), picked);
    EXPECT_EQ(field->GetStringProperty(), box->Value(""));
    EXPECT_EQ(f.ActiveControl(), field);
  };
  for (const TBoxCase& c : cases) {
    SCOPED_TRACE(c.box);
    check(c);
  }
}

// A passage through the species grid colours nothing: the beech's share on
// 1 A a 2, not entered at load (its row stores the stock per hectare as the
// entered value), keeps its colour under Return, Tab and a click, and after a
// save every cell of the division that nothing was typed into reads back with
// its colour at load.
TEST_F(MainFormKeys, APassageThroughTheSpeciesGridColoursNothing) {
  TMainForm& f = Start();
  ASSERT_EQ(Odd()->ODD, 1);
  GoTo("A", "a", "2");
  TStringGridMuj* species = f.stGrmDrevina;
  TEtaz* storey = Etaz();
  TDrevina* beech = Species(storey, "BK");
  ASSERT_NE(beech, nullptr);
  ASSERT_EQ(rtl::Trim(beech->ZPZADZAS), "1");
  // The colours of a division: its storeys' entered areas and every cell of
  // their species rows, storey by storey and row by row.
  std::vector<std::string> columns;
  for (TElement* e : species->Sloupce->Prvky()) columns.push_back(static_cast<TVlastnostiSloupcu*>(e)->PropertyName);
  auto colours = [&](TOddeleni& division) {
    std::vector<std::pair<std::string, TColor>> all;
    for (TEtaz* etaz : division.Etaze()) {
      etaz->EnsureVlastnosti();
      for (const char* cell : {"ETAZ_PS", "PRO_P", "TV_P_TAX", "TO_P_TAX"})
        all.emplace_back(etaz->ETAZ + " " + cell, etaz->GetUklBarva(cell));
      for (TElement* e : etaz->GetDrevinaMN()->Prvky()) {
        auto* row = static_cast<TDrevina*>(e);
        row->EnsureVlastnosti();
        for (const std::string& column : columns)
          all.emplace_back(etaz->ETAZ + " " + rtl::Trim(row->DR_ZKR) + " " + column, row->GetUklBarva(column));
      }
    }
    return all;
  };
  const auto atLoad = colours(*Odd());
  const TColor share = beech->GetUklBarva("ZAST");
  ASSERT_NE(share, clAqua);
  int row = 0;
  for (int r = 1; r < species->RowCount(); ++r)
    if (species->RowElement(r) == beech) row = r;
  ASSERT_GT(row, 0);
  // Return through the share, D and H; Tab from the share; a click elsewhere.
  const int col = species->FindColumnIndex("ZAST");
  for (const char* passage : {"Return", "Tab", "Click"}) {
    SCOPED_TRACE(passage);
    ui::test::ClickAt(species, species->GetColumnLeft(col) + 4, species->RowTop(row) + 4);
    ui::test::ProcessEvents();
    ASSERT_EQ(species->RowElement(species->Row()), beech);
    ASSERT_EQ(species->Col(), col);
    if (std::string(passage) == "Return")
      for (int i = 0; i < 3; ++i) {
        ui::test::KeyDownFocused(VK_RETURN);
        ui::test::ProcessEvents();
      }
    if (std::string(passage) == "Tab") ui::test::KeyDownFocused(VK_TAB);
    if (std::string(passage) == "Click") ui::test::Click(f.Field("StGrm1PSK_P"));
    ui::test::ProcessEvents();
    f.SetActiveControl(f.ButUlOdd);
    ui::test::ProcessEvents();
    EXPECT_EQ(beech->GetUklBarva("ZAST"), share);
    EXPECT_TRUE(colours(*Odd()) == atLoad);
  }
  // The storey's age typed, so that the save rewrites the storey's rows.
  f.SetActiveControl(Control("StGrm1VEK"));
  ui::test::ProcessEvents();
  ui::test::TypeFocused("77");
  ui::test::KeyDownFocused(VK_TAB);
  ui::test::ProcessEvents();
  ASSERT_EQ(storey->VEK, 77);
  Save();
  // Read back as a start of the program reads it: the colours from the stored entry modes.
  std::unique_ptr<TOddeleni> again = Reloaded();
  ASSERT_NE(again, nullptr);
  bool conflict = false;
  again->SetColoursFromZpZad(conflict);
  EXPECT_FALSE(conflict);
  TEtaz* read = StoreyIn(*again, storey);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->VEK, 77);
  TDrevina* beechRead = Species(read, "BK");
  ASSERT_NE(beechRead, nullptr);
  EXPECT_EQ(rtl::Trim(beechRead->ZPZADZAS), "1");
  const auto readBack = colours(*again);
  ASSERT_EQ(readBack.size(), atLoad.size());
  for (size_t i = 0; i < atLoad.size(); ++i) {
    EXPECT_EQ(readBack[i].first, atLoad[i].first);
    EXPECT_EQ(readBack[i].second, atLoad[i].second) << atLoad[i].first;
  }
}

// The storey's year of the stock survey shows its four digits once typed,
// whether left by Tab or by Enter, and after the division is read again; the
// storey's table keeps the year's last two digits.
TEST_F(MainFormKeys, TheYearShowsItsFourDigitsTypedAndReadAgain) {
  TMainForm& f = Start();
  TStringGridMujJednoPole* year = f.Field("StGrm1Rok_zjisteni_zasoby");
  TEtaz* storey = Etaz();
  for (const auto& [typed, key] : {std::pair{"2019", VK_TAB}, std::pair{"2017", VK_RETURN}}) {
    SCOPED_TRACE(typed);
    f.SetActiveControl(f.ButUlOdd);
    f.SetActiveControl(year);
    ui::test::ProcessEvents();
    ui::test::TypeFocused(typed);
    ui::test::KeyDownFocused(key);
    ui::test::ProcessEvents();
    EXPECT_EQ(storey->Rok_zjisteni_zasoby, std::atoi(typed));
    // The field shows its drawn cell, not an editor too narrow for four digits.
    EXPECT_FALSE(year->EditorShowing()) << year->EditorText();
    EXPECT_EQ(year->Cells(0, 0), typed);
    EXPECT_EQ(year->GetStringProperty(), typed);
  }
  TEtaz* read = SavedAndReadAgain(storey);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Rok_zjisteni_zasoby, 2017);
  std::set<int32_t> stored;
  db::TTable table;
  table.SetTableName(unitDir + "/ETAZ.DB");
  table.Open();
  for (table.First(); !table.Eof(); table.Next()) stored.insert(table.FieldByName("Rok_zjisteni_zasoby").AsInteger());
  table.Close();
  EXPECT_EQ(stored.count(17), 1u);
  EXPECT_EQ(stored.count(2017), 0u);
}

// A storey without a year of the stock survey has no year (not 2000), and
// stays without one when another of its values is typed and the division
// saved and read again.
TEST_F(MainFormKeys, AnEmptyYearStaysEmptyWhenTheStoreyIsSaved) {
  {
    db::TTable table;
    table.SetTableName(unitDir + "/ETAZ.DB");
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      table.Edit();
      table.FieldByName("Rok_zjisteni_zasoby").Clear();
      table.Post();
    }
    table.Close();
  }
  TMainForm& f = Start();
  TStringGridMujJednoPole* year = f.Field("StGrm1Rok_zjisteni_zasoby");
  TEtaz* storey = Etaz();
  ASSERT_NE(storey, nullptr);
  const int32_t id = storey->RId;
  EXPECT_EQ(storey->Rok_zjisteni_zasoby, 0);  // no year, not 2000
  EXPECT_EQ(year->Cells(0, 0), "");  // shown empty, not "0" nor "2000"
  // Another value of the storey typed, the division saved.
  TStringGridMujJednoPole* age = f.Field("StGrm1VEK");
  const int32_t newAge = storey->VEK + 1;
  f.SetActiveControl(age);
  ui::test::ProcessEvents();
  ui::test::TypeFocused(std::to_string(newAge));
  ui::test::KeyDownFocused(VK_TAB);
  ui::test::ProcessEvents();
  ASSERT_EQ(storey->VEK, newAge);
  TEtaz* read = SavedAndReadAgain(storey);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->VEK, newAge);
  EXPECT_EQ(read->Rok_zjisteni_zasoby, 0);
  // In the table: every year still empty, the saved storey's among them.
  db::TTable table;
  table.SetTableName(unitDir + "/ETAZ.DB");
  table.Open();
  bool saved = false;
  for (table.First(); !table.Eof(); table.Next()) {
    db::TField& column = table.FieldByName("Rok_zjisteni_zasoby");
    EXPECT_TRUE(column.IsNull()) << column.AsInteger();
    saved = saved || table.FieldByName("ID").AsInteger() == id;
  }
  table.Close();
  EXPECT_TRUE(saved);
}

}  // namespace
