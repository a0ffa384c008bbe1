// The main window's fields under the keyboard on the sample unit: passing
// through a field, Enter and Escape change nothing the user did not change;
// Tab goes through the window as it reads; Enter goes along the species row.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SilvarexTestSupport.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Files.h"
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
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(unitDir))
      if (entry.is_regular_file()) rtl::ReadFileBytes(entry.path().string(), files[entry.path().filename().string()]);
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

}  // namespace
