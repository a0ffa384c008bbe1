// Picks from the code lists of the main window and its dialogs on the sample
// unit, with keys and clicks going to the focused widget: a pick stores the
// code of the entry picked, read back from the saved tables; a name typed that
// is no code leaves the value and is told; a pick whose code the field cannot
// hold is told and changes nothing; the list opens by Alt+Down and F4 however
// the field was entered.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SilvarexTestSupport.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Text.h"
#include "silvarex/FBzl2000.h"
#include "silvarex/FOchrPrir.h"
#include "silvarex/MainForm.h"
#include "unit/ComboBoxMuj.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

constexpr const char* kNotACode = "není kód z číselníku";

void Press(uint16_t key, TShiftState shift = 0) {
  ui::test::KeyDownFocused(key, shift);
  ui::test::ProcessEvents();
}

void Type(const std::string& text) {
  ui::test::TypeFocused(text);
  ui::test::ProcessEvents();
}

// Picks the entry of that code from the box's open list with the arrow keys
// and Return; the box has the focus.
void PickFromOpenList(TComboBoxMuj* box, const std::string& code) {
  Press(VK_DOWN, ssAlt);
  ASSERT_TRUE(box->DroppedDown()) << box->Name();
  const int target = box->IndexOfValue(code);
  ASSERT_GE(target, 0) << box->Name() << " " << code;
  for (int i = box->ItemIndex(); i < target; ++i) Press(VK_DOWN);
  for (int i = box->ItemIndex(); i > target; --i) Press(VK_UP);
  Press(VK_RETURN);
  EXPECT_FALSE(box->DroppedDown()) << box->Name();
}

class CodeListPicks : public SilvarexMainJob {
 protected:
  TOddeleni* Odd() { return form->LesniCelek->GetLHC()->GetOddeleniMN()->Current(); }
  void Save() {
    responder.Expect(rtl::mrOk, "Oddělení uloženo.");
    ui::test::Click(form->ButUlOdd);
    ui::test::ProcessEvents();
    EXPECT_TRUE(responder.AllAnswered());
  }
  // The element of a division read again at the place of `element` (a
  // stand, a stand group or a storey of the current division).
  static TObecnyLesniPrvek* Counterpart(TOddeleni& division, TObecnyLesniPrvek* element) {
    auto* storey = dynamic_cast<TEtaz*>(element);
    auto* group = storey ? storey->OwnerPorostniSkupina() : dynamic_cast<TPorostniSkupina*>(element);
    auto* stand = group ? static_cast<TPorost*>(group->FindNearestOwnerOfClass(TPorost::StaticClass()))
                        : dynamic_cast<TPorost*>(element);
    if (!stand) return nullptr;
    auto* compartment = static_cast<TDilec*>(stand->FindNearestOwnerOfClass(TDilec::StaticClass()));
    for (TElement* d : division.GetDilecMN()->Prvky()) {
      if (static_cast<TDilec*>(d)->DIL != compartment->DIL) continue;
      for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky()) {
        if (static_cast<TPorost*>(p)->POR != stand->POR) continue;
        if (!group) return static_cast<TPorost*>(p);
        for (TElement* g : static_cast<TPorost*>(p)->GetPorostniSkupinaMN()->Prvky()) {
          if (static_cast<TPorostniSkupina*>(g)->PSK != group->PSK) continue;
          if (!storey) return static_cast<TPorostniSkupina*>(g);
          for (TElement* e : static_cast<TPorostniSkupina*>(g)->GetEtazMN()->Prvky())
            if (static_cast<TEtaz*>(e)->ETAZ == storey->ETAZ) return static_cast<TEtaz*>(e);
        }
      }
    }
    return nullptr;
  }
  TComboBoxCiselnik* Box(const char* name) { return dynamic_cast<TComboBoxCiselnik*>(form->FindControl(name)); }
};

// Every "code - name" box of the main window: the entry picked stores its
// code (of two candidates, the one the field does not hold yet), kept after
// the save and a reload of the division; a name typed is told and changes
// nothing.
TEST_F(CodeListPicks, APickFromAnyBoxOfTheMainWindowStoresTheEntrysCode) {
  TMainForm& f = Start();
  // The management type's field shows in the Lomavsko edition.
  f.LesniCelek->GetLHC()->VerzeProLomav = true;
  f.RefreshDisplay();
  ui::test::ProcessEvents();
  struct TPick {
    const char* box;
    const char* table;
    const char* codes[2];  // picked: the first the field does not hold
    const char* name;      // typed: a name of the list
    bool kept = true;      // the sample's tables keep it
  };
  const TPick picks[] = {
      {"CobMAJ_DRUH", "Druh_VLA.DB", {"3", "4"}, "obecní"},
      {"CobDRUH_POZ", "Druh_Poz.DB", {"10", "14"}, "lesní pozemek"},
      {"CobSDR_POR", "SDR_POR.DB", {"M", "K"}, "mlazina"},
      {"CobLES_PODOBL", "Cis_PODOB.DB", {"2b", "2a"}, "Podkrušnohorské"},
      {"CobLES_OBL", "Cis_LEOB.DB", {"31", "8"}, "Krušné hory"},
      {"CobKVAL_P", "KVAL_P.DB", {"2", "3"}, "neuvedeno"},
      {"CobLES_URAD", "ORP.DB", {"200102", "200006"}, "Dolní Lhota"},
      {"CobHOSP_ZP", "ZPUSOB.DB", {"2", "3"}, "podrostní"},
      {"CobTER_TYP", "CIS_TETY.DB", {"4", "5"}, "rovina"},
      // The sample's stand-group table has no column TypManag of the
      // Lomavsko edition, and a storey keeps its afforestation kind in its
      // afforestation rows (it has none).
      {"CobTypManag", "CISMANAG.DB", {"2", "3"}, "aktivní management", false},
      {"CobDAN", "Cis_Dan.DB", {"N", "A"}, "osvobozený"},
      {"CobPOT_VLAST", "POT_VLA.DB", {"2", "1"}, "bez nároku"},
      {"CobZAL_DRUH", "DRUH_ZAL.DB", {"3", "4"}, "přirozená obnova", false},
      {"CobTO_DUVOD", "DUV_TEZB.DB", {"2", "3"}, "výchovná těžba"},
      {"CobTO_ZPUSOB", "Zp_TEZBY.DB", {"2", "3"}, "harvestor"},
      {"CobTO_NAL", "Cis_NaleKomb.DB", {"2", "3"}, "naléhavý zásah"},
      {"CobTV_NAL", "Cis_NaleKomb.DB", {"2", "3"}, "naléhavý zásah"},
      {"CobPRO_NAL", "CIS_NALEKomb.DB", {"2", "3"}, "naléhavý zásah"},
      {"CobM_Z_ZASOBY", "CIS_ZJZ.DB", {"2", "3"}, "odhad"},
      {"CobHOSP_TV", "TVAR.DB", {"S", "N"}, "les vysoký"},
  };
  struct TStored {
    TObecnyLesniPrvek* element;
    std::string property, shown;
  };
  std::vector<TStored> stored;
  for (const TPick& p : picks) {
    SCOPED_TRACE(p.box);
    TComboBoxCiselnik* box = Box(p.box);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->ZpPrevodu, 0);
    ASSERT_NE(box->Pole, nullptr);
    TStringGridMujJednoPole* field = box->Pole;
    ASSERT_TRUE(box->Visible() && field->Visible());
    ASSERT_NE(field->Prvek(), nullptr);
    // The items are "code - name".
    ASSERT_GT(box->Items().Count(), 1);
    for (int i = 0; i < box->Items().Count(); ++i)
      EXPECT_NE(box->Items().Strings(i).find(" - "), std::string::npos) << box->Items().Strings(i);
    // A name typed: told, and the field keeps its value.
    const std::string before = field->GetStringProperty();
    f.SetActiveControl(box);
    ui::test::ProcessEvents();
    ASSERT_EQ(f.ActiveControl(), box);
    responder.Expect(rtl::mrOk, kNotACode);
    Type(p.name);
    Press(VK_TAB);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(field->GetStringProperty(), before);
    // The entry picked from the open list stores its code.
    const std::string code = field->GetStringProperty() == p.codes[0] ? p.codes[1] : p.codes[0];
    f.SetActiveControl(box);
    ui::test::ProcessEvents();
    PickFromOpenList(box, code);
    const std::string shown = rtl::Trim(field->GetStringProperty());
    // The office list's codes stand 200000 above the office number shown.
    EXPECT_EQ(shown, std::string(p.box) == "CobLES_URAD" ? std::to_string(std::stoi(code) - 200000) : code);
    EXPECT_EQ(f.ActiveControl(), field);
    if (p.kept) stored.push_back({field->Prvek(), field->JmenoProperty, shown});
  }
  // Read back from the tables.
  Save();
  std::unique_ptr<TOddeleni> again(f.LesniCelek->LoadOddeleni(Odd()->ODD));
  ASSERT_NE(again, nullptr);
  for (const TStored& s : stored) {
    SCOPED_TRACE(s.property);
    TObecnyLesniPrvek* element = Counterpart(*again, s.element);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(rtl::Trim(element->GetPropValue(s.property)), s.shown);
  }
  // The office's ORP itself is kept, not a forest office of that number.
  auto* group = dynamic_cast<TPorostniSkupina*>(Counterpart(*again, Box("CobLES_URAD")->Pole->Prvek()));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->LLES_URAD, 200102);
}

// A pick whose code is longer than the field: told, and nothing changes;
// typed codes of the list and an emptied field are taken as before.
TEST_F(CodeListPicks, ACodeTheFieldCannotHoldIsToldAndTypedCodesStay) {
  TMainForm& f = Start();
  TComboBoxCiselnik* box = Box("CobTO_NAL");
  ASSERT_TRUE(box && box->Pole);
  TStringGridMujJednoPole* field = box->Pole;
  const std::string before = field->GetStringProperty();
  f.SetActiveControl(box);
  ui::test::ProcessEvents();
  responder.Expect(rtl::mrOk, "\"12\" " + std::string(kNotACode));
  PickFromOpenList(box, "12");
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(field->GetStringProperty(), before);
  EXPECT_EQ(f.ActiveControl(), box);
  // A code typed, and a code typed into the office box as the field shows it.
  struct TTyped {
    const char* box;
    const char* typed;
    const char* value;
  } typed[] = {{"CobTO_NAL", "3", "3"}, {"CobSDR_POR", "K", "K"}, {"CobLES_URAD", "6", "6"}};
  for (const TTyped& t : typed) {
    SCOPED_TRACE(t.box);
    TComboBoxCiselnik* b = Box(t.box);
    f.SetActiveControl(b);
    ui::test::ProcessEvents();
    Type(t.typed);
    Press(VK_TAB);
    EXPECT_EQ(b->Pole->GetStringProperty(), t.value);
  }
}

// Alt+Down and F4 open the list of a field entered by a click, as of a box
// entered by Tab.
TEST_F(CodeListPicks, TheListOpensByKeyAfterAClickIntoTheField) {
  TMainForm& f = Start();
  for (const char* name : {"CobHS", "CobSDR_POR", "CobPAS_OHR"}) {
    for (TShiftState shift : {TShiftState(ssAlt), TShiftState(0)}) {
      SCOPED_TRACE(std::string(name) + (shift ? " Alt+Down" : " F4"));
      TComboBoxCiselnik* box = Box(name);
      ASSERT_TRUE(box && box->Pole);
      ui::test::Click(f.Field("StGrm1PSK_P"));
      ui::test::ProcessEvents();
      ui::test::Click(box->Pole);
      ui::test::ProcessEvents();
      ASSERT_EQ(f.ActiveControl(), box->Pole);
      Press(shift ? VK_DOWN : VK_F4, shift);
      EXPECT_TRUE(box->DroppedDown());
      EXPECT_EQ(f.ActiveControl(), box);
      Press(VK_ESCAPE);
      EXPECT_FALSE(box->DroppedDown());
    }
  }
}

// The other-land window opened from the main window on the first stand: the
// unstocked land's kind picked from its list is stored, a name typed is
// told and changes nothing; kept after the save and a reload.
TEST_F(CodeListPicks, TheLandKindPickedIsStored) {
  TMainForm& f = Start();
  TOddeleni* odd = Odd();
  auto* dil = static_cast<TDilec*>(odd->GetDilecMN()->Prvky().front());
  odd->GetDilecMN()->SetAktualniPrvek(dil);
  auto* por = static_cast<TPorost*>(dil->GetPorostMN()->Prvky().front());
  dil->GetPorostMN()->SetAktualniPrvek(por);
  f.RefreshDisplay();
  ui::test::ProcessEvents();
  ASSERT_EQ(por->GetBezlesiMN()->GetPocetPrvku(), 1);
  auto* land = static_cast<TBezlesi*>(por->GetBezlesiMN()->Prvky().front());
  ASSERT_EQ(rtl::Trim(land->GetPropValue("BZL_DRUH")), "NC");
  ui::test::WhenModal([&](TForm* d) {
    auto& w = dynamic_cast<TFBzl2000&>(*d);
    TStringGridMuj* grid = w.stGrmBezlesi;
    TComboBoxCiselnikProGrid* box = w.CobBZL_DRUH;
    const int col = grid->FindColumnIndex("BZL_DRUH");
    ASSERT_GE(col, 0);
    auto open = [&] {
      w.SetActiveControl(grid);
      ui::test::ProcessEvents();
      grid->SetRow(1);
      grid->SetCol(col);
      TRect cell = grid->CellRect(col, 1);
      ui::test::DoubleClick(grid, cell.Left + 2, cell.Top + 2);
      ui::test::ProcessEvents();
      ASSERT_EQ(w.ActiveControl(), box);
    };
    // A name typed: told at its first key, the kind stays.
    open();
    // A kind of the list stays when the list opens.
    EXPECT_EQ(rtl::Trim(land->GetPropValue("BZL_DRUH")), "NC");
    if (box->DroppedDown()) Press(VK_ESCAPE);
    responder.Expect(rtl::mrOk, kNotACode);
    Type("lesní školky");
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(rtl::Trim(land->GetPropValue("BZL_DRUH")), "NC");
    // The keys after the first go into the kind's cell, the focus being back
    // in the grid: refused as the cell is left.
    EXPECT_EQ(w.ActiveControl(), grid);
    responder.Expect(rtl::mrOk, "\"esní školky\" " + std::string(kNotACode) + ", který lze uložit do Dr.b. (BZL_DRUH).");
    // The pick: "SK" stored.
    open();
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(rtl::Trim(land->GetPropValue("BZL_DRUH")), "NC");
    if (!box->DroppedDown()) Press(VK_DOWN, ssAlt);
    const int target = box->IndexOfValue("SK");
    ASSERT_GE(target, 0);
    for (int i = box->ItemIndex(); i < target; ++i) Press(VK_DOWN);
    for (int i = box->ItemIndex(); i > target; --i) Press(VK_UP);
    Press(VK_RETURN);
    EXPECT_EQ(rtl::Trim(land->GetPropValue("BZL_DRUH")), "SK");
    // The focus stays in the grid of the pick; the empty grids get no row.
    EXPECT_EQ(w.ActiveControl(), grid);
    EXPECT_EQ(w.stGrmJinyPozemek->RowCount(), 1);
    EXPECT_EQ(w.stGrmOstatni->RowCount(), 1);
    d->Close();
  });
  ui::test::Click(f.ButBezl);
  ui::test::ProcessEvents();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_TRUE(land->BylEditovan);
  Save();
  std::unique_ptr<TOddeleni> again(f.LesniCelek->LoadOddeleni(odd->ODD));
  ASSERT_NE(again, nullptr);
  auto* stand = dynamic_cast<TPorost*>(Counterpart(*again, por));
  ASSERT_NE(stand, nullptr);
  ASSERT_EQ(stand->GetBezlesiMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(rtl::Trim(stand->GetBezlesiMN()->Prvky().front()->GetPropValue("BZL_DRUH")), "SK");
}

// The nature-protection window opened from the main window: each single code
// picked from its list and each code of the three lists picked in its grid is
// stored, a code the group holds is the entry its list shows, and a name typed
// is told; all kept after the save and a reload.
TEST_F(CodeListPicks, NatureProtectionPicksAreStored) {
  TMainForm& f = Start();
  TPorostniSkupina* psk = f.LesniCelek->GetLHC()->GetOddeleniMN()->Current()->GetDilecMN()->Current()->GetPorostMN()
                              ->Current()->GetPorostniSkupinaMN()->Current();
  ASSERT_NE(psk, nullptr);
  psk->PO_KOD = 501;
  struct TSingle {
    size_t index;  // of KodCombo and KodPole
    const char* property;
    const char* code;
  } singles[] = {{1, "CHKO_KOD", "5"}, {2, "CHKO_Z_KOD", "2"}, {3, "NP_KOD", "3"},  {4, "NP_Z_KOD", "4"},
                 {5, "PP_KOD", "401"}, {6, "PR_KOD", "302"},   {0, "PO_KOD", "501"}};
  struct TList {
    const char* grid;
    const char* code;
  } lists[] = {{"stGrmEVL", "999002"}, {"stGrmNPR", "201"}, {"stGrmNPP", "101"}};
  ui::test::WhenModal([&](TForm* d) {
    auto& w = dynamic_cast<TFOchrPrir&>(*d);
    ui::test::ProcessEvents();
    // The code the group holds is shown in its box and is the entry its list shows.
    EXPECT_EQ(w.KodCombo[0]->Text(), "501");
    w.SetActiveControl(w.KodCombo[0]);
    ui::test::ProcessEvents();
    Press(VK_DOWN, ssAlt);
    ASSERT_TRUE(w.KodCombo[0]->DroppedDown());
    EXPECT_EQ(w.KodCombo[0]->Value(""), "501");
    EXPECT_EQ(w.KodCombo[0]->Text().substr(0, 6), "501 - ");
    Press(VK_ESCAPE);
    for (const TSingle& s : singles) {
      SCOPED_TRACE(s.property);
      TComboBoxCiselnik* box = w.KodCombo[s.index];
      w.SetActiveControl(box);
      ui::test::ProcessEvents();
      ASSERT_EQ(w.ActiveControl(), box);
      PickFromOpenList(box, s.code);
      EXPECT_EQ(psk->GetPropValue(s.property), s.code);
      // The focus stays where the pick was made.
      EXPECT_EQ(w.ActiveControl(), box->Pole);
    }
    // A name typed into CHKO: told, CHKO stays.
    w.SetActiveControl(w.KodCombo[1]);
    ui::test::ProcessEvents();
    responder.Expect(rtl::mrOk, kNotACode);
    Type("CHKO Brdy");
    Press(VK_TAB);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(psk->CHKO_KOD, 5);
    // The lists: a click into the empty grid adds its row, a double click on
    // it opens the list, then the pick; the focus stays in the grid, and no
    // other grid gets a row.
    for (const TList& l : lists) {
      SCOPED_TRACE(l.grid);
      auto* grid = dynamic_cast<TStringGridMuj*>(w.FindControl(l.grid));
      ASSERT_NE(grid, nullptr);
      ASSERT_EQ(grid->RowCount(), 1);
      std::map<TStringGridMuj*, int> rowsBefore;
      for (TStringGridMuj* other : {w.stGrmEVL, w.stGrmNPR, w.stGrmNPP}) rowsBefore[other] = other->RowCount();
      ui::test::ClickAt(grid, 5, grid->RowHeights(0) + 5);
      ui::test::ProcessEvents();
      ASSERT_EQ(grid->RowCount(), 2);
      const int col = grid->FindColumnIndex("CISLO_LongInt");
      ASSERT_GE(col, 0);
      const int row = grid->RowCount() - 1;
      grid->SetRow(row);
      grid->SetCol(col);
      TRect cell = grid->CellRect(col, row);
      ui::test::DoubleClick(grid, cell.Left + 2, cell.Top + 2);
      ui::test::ProcessEvents();
      TComboBoxCiselnikProGrid* box = w.ComboOf(grid);
      ASSERT_TRUE(box->Visible());
      ASSERT_EQ(w.ActiveControl(), box);
      if (!box->DroppedDown()) Press(VK_DOWN, ssAlt);
      const int target = box->IndexOfValue(l.code);
      ASSERT_GE(target, 0);
      for (int i = box->ItemIndex(); i < target; ++i) Press(VK_DOWN);
      for (int i = box->ItemIndex(); i > target; --i) Press(VK_UP);
      Press(VK_RETURN);
      EXPECT_EQ(grid->Cells(col, row), l.code);
      EXPECT_EQ(w.ActiveControl(), grid);
      for (TStringGridMuj* other : {w.stGrmEVL, w.stGrmNPR, w.stGrmNPP})
        if (other != grid) {
          EXPECT_EQ(other->RowCount(), rowsBefore[other]) << other->Name();
        }
    }
    d->Close();
  });
  f.OchrPrirEnter(nullptr);
  EXPECT_TRUE(responder.AllAnswered());
  Save();
  std::unique_ptr<TOddeleni> again(f.LesniCelek->LoadOddeleni(Odd()->ODD));
  ASSERT_NE(again, nullptr);
  auto* reread = dynamic_cast<TPorostniSkupina*>(Counterpart(*again, psk));
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->GetOCHR_PRIR(), psk->GetOCHR_PRIR());
  for (const TSingle& s : singles) EXPECT_EQ(reread->GetPropValue(s.property), s.code) << s.property;
  for (auto [kind, code] : {std::pair{"EVL", "999002"}, std::pair{"NPR", "201"}, std::pair{"NPP", "101"}})
    EXPECT_TRUE(reread->HasProtection(kind, code)) << kind << " " << reread->GetOCHR_PRIR();
  EXPECT_EQ(psk->GetChybaVOchrPrir(), "");
}

}  // namespace
