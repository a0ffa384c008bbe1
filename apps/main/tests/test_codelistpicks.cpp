// Picks from the code lists of the main window and its dialogs on the sample
// unit, with keys and clicks going to the focused widget: a pick stores the
// code of the entry picked, read back from the saved tables; a name typed that
// is no code leaves the value and is told; a pick whose code the field cannot
// hold is told and changes nothing; the list opens by Alt+Down and F4 however
// the field was entered.
#include <gtest/gtest.h>

#include <map>
#include <functional>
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

// Selects the text where the cursor is (End, Shift+Home), so that what is
// typed next replaces it.
void SelectText() {
  Press(VK_END);
  Press(VK_HOME, ssShift);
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

// The code-list boxes laid over the main window's fields: two codes of the
// list as the field holds them, a name of a "code - name" list, the field as
// messages name it, a text that is no code of the list and that the field
// takes by its length and type, and whether the sample's tables keep it.
struct TMainBox {
  const char* box;
  const char* field;
  const char* codes[2];
  const char* name;  // none: a list of another conversion mode
  const char* notACode;
  bool kept = true;
};
const std::vector<TMainBox>& MainBoxes() {
  static const std::vector<TMainBox> boxes = {
      {"CobPAS_OHR", "Pás.ohr. (PAS_OHR)", {"A", "B"}, nullptr, "E"},
      {"CobMAJ_DRUH", "Dr.vl. (MAJ_DRUH)", {"3", "4"}, "obecní", "9"},
      {"CobMAJ_KOD", "Čís.maj. (MAJ_KOD)", {"2", "3"}, nullptr, "77"},
      {"CobDRUH_POZ", "Dr.poz. (DRUH_POZ)", {"10", "14"}, "lesní pozemek", "99"},
      {"CobSDR_POR", "Sdr.por (SDR_POR)", {"M", "K"}, "mlazina", "Y"},
      {"CobOLH", "Odb.hosp. (OLH_98)", {"1", "2"}, nullptr, "8"},
      {"CobLES_PODOBL", "Podobl. (LES_PODOBL)", {"2b", "2a"}, "Podkrušnohorské", "pol"},
      {"CobLES_OBL", "Les.obl (LES_OBL)", {"31", "8"}, "Krušné hory", "99"},
      {"CobKU_KOD", "K.ú. (KU_KOD)", {"699002", "699003"}, nullptr, "699009"},
      {"CobKVAL_P", "Kv.p. (KVAL_P)", {"2", "3"}, "neuvedeno", "7"},
      // The office list's codes stand 200000 above the office numbers.
      {"CobLES_URAD", "ORP (LES_URAD)", {"102", "6"}, "Dolní Lhota", "7"},
      {"CobHOSP_ZP", "H.způsob (HOSP_ZP)", {"2", "3"}, "podrostní", "8"},
      {"CobTER_TYP", "Ter.typ. (TER_TYP)", {"4", "5"}, "rovina", "77"},
      {"CobLVS", "LVS", {"3", "4"}, nullptr, "77"},
      // The sample's stand-group table has no column TypManag of the
      // Lomavsko edition, and a storey keeps its afforestation kind in its
      // afforestation rows (it has none).
      {"CobTypManag", "Typ.manag.", {"2", "3"}, "aktivní management", "9", false},
      {"CobDAN", "Osv.od daně (DAN)", {"N", "A"}, "osvobozený", "X"},
      {"CobPOT_VLAST", "Potenc.vl. (POT_VLAST)", {"2", "1"}, "bez nároku", "9"},
      {"CobPLT", "Pods. LT (PLT)", {"0Z1", "0M1"}, nullptr, "zzz"},
      {"CobZAL_DRUH", "Dr.zal. (ZAL_DRUH)", {"3", "4"}, "přirozená obnova", "9", false},
      {"CobTO_DUVOD", "Dův.TO (TO_DUVOD)", {"2", "3"}, "výchovná těžba", "9"},
      {"CobTO_ZPUSOB", "Způs.TO (TO_ZPUSOB)", {"2", "3"}, "harvestor", "9"},
      {"CobTO_NAL", "Nal.TO (TO_NAL)", {"2", "3"}, "naléhavý zásah", "9"},
      {"CobTV_NAL", "Nal.TV (TV_NAL)", {"2", "3"}, "naléhavý zásah", "9"},
      {"CobPRO_NAL", "Nal.pror. (PRO_NAL)", {"2", "3"}, "naléhavý zásah", "9"},
      {"CobM_Z_ZASOBY", "Zp.zj.zás. (M_Z_ZASOBY)", {"2", "3"}, "odhad", "9"},
      {"CobHOSP_TV", "H.tvar (HOSP_TV)", {"S", "N"}, "les vysoký", "X"},
  };
  return boxes;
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
  // The division's first stand made current and shown.
  TPorost* FirstStand() {
    TOddeleni* odd = Odd();
    auto* dil = static_cast<TDilec*>(odd->GetDilecMN()->Prvky().front());
    odd->GetDilecMN()->SetAktualniPrvek(dil);
    auto* por = static_cast<TPorost*>(dil->GetPorostMN()->Prvky().front());
    dil->GetPorostMN()->SetAktualniPrvek(por);
    form->RefreshDisplay();
    ui::test::ProcessEvents();
    return por;
  }
  // A value of an element of the current division that the tables must hold.
  struct TStored {
    TObecnyLesniPrvek* element;
    std::string property, value;
  };
  // The division read again from the tables, each value compared (trimmed).
  std::unique_ptr<TOddeleni> ExpectInTables(const std::vector<TStored>& stored) {
    std::unique_ptr<TOddeleni> again(form->LesniCelek->LoadOddeleni(Odd()->ODD));
    EXPECT_NE(again, nullptr);
    if (!again) return again;
    for (const TStored& s : stored) {
      SCOPED_TRACE(s.property);
      TObecnyLesniPrvek* element = Counterpart(*again, s.element);
      EXPECT_NE(element, nullptr);
      if (element) {
        EXPECT_EQ(rtl::Trim(element->GetPropValue(s.property)), s.value);
      }
    }
    return again;
  }

  // The ways a planner leaves a field: Tab, Return, a click into another
  // field, the window's save (of the main window; a dialog's close).
  enum class TOut { Tab, Return, Click, Save };
  static const char* Named(TOut out) {
    return out == TOut::Tab ? "Tab" : out == TOut::Return ? "Return" : out == TOut::Click ? "click" : "save";
  }
  // A click where the planner clicks into the text of a code-list box:
  // whatever lies there takes it (the field laid under the box's text).
  static void ClickIntoText(TComboBoxCiselnik* box) {
    ui::test::ClickAt(box->Parent(), box->Left() + 4, box->Top() + box->Height() / 2);
    ui::test::ProcessEvents();
  }
  // Leaves the focused field of the window `w`; `elsewhere` takes the click.
  // A dialog's save is its close, which ends its modal run once the caller
  // returns to it.
  void Leave(TForm& w, TOut out, TControl* elsewhere) {
    switch (out) {
      case TOut::Tab: Press(VK_TAB); break;
      case TOut::Return: Press(VK_RETURN); break;
      case TOut::Click:
        ui::test::Click(elsewhere);
        ui::test::ProcessEvents();
        break;
      case TOut::Save:
        if (&w == form.get()) Save();
        else w.Close();
        break;
    }
  }
  // The message of a value refused for a field as its label names it, which
  // keeps `kept`.
  static std::string Refusal(const std::string& typed, const std::string& field, const std::string& kept) {
    return "\"" + typed + "\" " + std::string(kNotACode) + ", který lze uložit do " + field + ". Hodnota se nezměnila, zůstává \"" +
           kept + "\".";
  }
  // Runs `work` in the dialog that `open` shows, then closes it.
  template <class TDialog>
  static void InDialog(const std::function<void()>& open, const std::function<void(TDialog&)>& work) {
    ui::test::WhenModal([&](TForm* d) {
      auto& w = dynamic_cast<TDialog&>(*d);
      ui::test::ProcessEvents();
      work(w);
      if (d->Visible()) d->Close();
    });
    open();
  }
  // A click into the cell of `column` in the grid's first row, which takes
  // the focus and makes the cell current.
  static void ClickIntoCell(TForm& w, TStringGridMuj* grid, const char* column) {
    const int col = grid->FindColumnIndex(column);
    ASSERT_GE(col, 0);
    TRect cell = grid->CellRect(col, 1);
    ui::test::ClickAt(grid, cell.Left + 2, cell.Top + 2);
    ui::test::ProcessEvents();
    ASSERT_EQ(w.ActiveControl(), grid);
    ASSERT_EQ(grid->Col(), col);
  }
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
  std::vector<TStored> stored;
  for (const TMainBox& p : MainBoxes()) {
    if (!p.name) continue;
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
    EXPECT_EQ(shown, code);
    EXPECT_EQ(f.ActiveControl(), field);
    if (p.kept) stored.push_back({field->Prvek(), field->JmenoProperty, shown});
  }
  // Read back from the tables.
  Save();
  std::unique_ptr<TOddeleni> again = ExpectInTables(stored);
  ASSERT_NE(again, nullptr);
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
  TPorost* por = FirstStand();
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

// Each code-list box of the main window entered by a click into its text
// (which lands in the field laid under it) and left by Tab, Return, a click
// elsewhere and by the save: a text that is no code of its list is told by
// the field's label, and the field keeps its value; a code of the list is
// stored. Read back from the saved tables.
TEST_F(CodeListPicks, TextTypedAfterAClickIntoABoxIsStoredOnlyWhenItIsACode) {
  TMainForm& f = Start();
  // The management type's field shows in the Lomavsko edition.
  f.LesniCelek->GetLHC()->VerzeProLomav = true;
  f.RefreshDisplay();
  ui::test::ProcessEvents();
  TStringGridMujJednoPole* elsewhere = f.Field("StGrm1PSK_P");
  ASSERT_NE(elsewhere, nullptr);
  std::vector<TStored> stored;
  for (const TMainBox& c : MainBoxes()) {
    TComboBoxCiselnik* box = Box(c.box);
    ASSERT_TRUE(box && box->Pole) << c.box;
    TStringGridMujJednoPole* field = box->Pole;
    ASSERT_NE(field->Prvek(), nullptr) << c.box;
    // Saved last, the refused text is what the tables would hold if it were stored.
    for (TOut out : {TOut::Tab, TOut::Return, TOut::Click, TOut::Save}) {
      const std::string code = rtl::Trim(field->GetStringProperty()) == c.codes[0] ? c.codes[1] : c.codes[0];
      for (const std::string& typed : {code, std::string(c.notACode)}) {
        SCOPED_TRACE(std::string(c.box) + " " + Named(out) + " " + typed);
        const std::string before = field->GetStringProperty();
        ClickIntoText(box);
        ASSERT_EQ(f.ActiveControl(), field);
        Type(typed);
        if (typed != code) responder.Expect(rtl::mrOk, Refusal(typed, c.field, before));
        Leave(f, out, elsewhere);
        EXPECT_TRUE(responder.AllAnswered());
        EXPECT_EQ(rtl::Trim(field->GetStringProperty()), typed == code ? code : rtl::Trim(before));
        EXPECT_EQ(rtl::Trim(field->Cells(0, 0)), rtl::Trim(field->GetStringProperty()));
      }
    }
    if (c.kept) stored.push_back({field->Prvek(), field->JmenoProperty, rtl::Trim(field->GetStringProperty())});
  }
  ExpectInTables(stored);
}

// The nature-protection window opened from the main window: each code-list
// box entered by a click into its text, and each list of codes clicked into,
// left by Tab, Return, a click elsewhere and by the window's close: a text that
// is no code of its list is told by the field's label and not stored, a
// code is stored. Read back from the saved tables.
TEST_F(CodeListPicks, TextTypedIntoTheProtectionWindowIsStoredOnlyWhenItIsACode) {
  TMainForm& f = Start();
  TPorostniSkupina* psk = Odd()->GetDilecMN()->Current()->GetPorostMN()->Current()->GetPorostniSkupinaMN()->Current();
  ASSERT_NE(psk, nullptr);
  struct TSingle {
    size_t index;  // of KodCombo
    const char* field;
    const char* code;      // typed
    const char* stored;    // the code stored for it
    const char* notACode;
  } singles[] = {{0, "Ptačí oblast-PO (PO_KOD)", "501", "501", "502"},
                 {1, "Chráněná krajinná oblast-CHKO (CHKO_KOD)", "5", "5", "999"},
                 {2, "Chráněná krajinná oblast - zóna  CHKO_Z (CHKO_Z_KOD)", "2", "2", "7"},
                 {3, "Národní park-NP (NP_KOD)", "3", "3", "9"},
                 {4, "Národní park - zóna  - NP_Z (NP_Z_KOD)", "4", "4", "5"},
                 {5, "Přírodní památka - PP (PP_KOD)", "401", "401", "400"},
                 {6, "Přírodní rezervace - PR (PR_KOD)", "302", "302", "303"},
                 // The box names the areas: a name is typed into it.
                 {7, "Smluvně chráněné území - SCHU (SCHU_KOD)", "Soustava Bukovinské lesy (fiktivní)", "1", "Soustava Brdy"}};
  struct TList {
    const char* grid;
    const char* kind;
    const char* code;
    const char* notACode;
  } lists[] = {{"stGrmEVL", "EVL", "999002", "999003"}, {"stGrmNPR", "NPR", "201", "202"}, {"stGrmNPP", "NPP", "101", "102"}};
  const char* const kProps[] = {"PO_KOD", "CHKO_KOD", "CHKO_Z_KOD", "NP_KOD", "NP_Z_KOD", "PP_KOD", "PR_KOD", "SCHU_KOD"};
  // Every field empty, every list without codes.
  auto clear = [&] {
    for (const char* prop : kProps) psk->SetPropValue(prop, "0");
    for (TNasobny_LongIntMN* set : {psk->GetEVL_KODmn(), psk->GetNPR_KODmn(), psk->GetNPP_KODmn()}) set->VymazVse();
  };
  auto session = [&](const std::function<void(TFOchrPrir&)>& work) {
    InDialog<TFOchrPrir>([&] { f.OchrPrirEnter(nullptr); }, work);
  };
  // The click `enter` makes, the text selected and `typed` typed, the field
  // left by `out` (in the window `open`; the close in a window of its own),
  // then `check`.
  auto attempt = [&](TFOchrPrir* open, const std::function<void(TFOchrPrir&)>& enter, const std::string& typed, TOut out,
                     const std::function<void()>& check) {
    auto act = [&](TFOchrPrir& w) {
      enter(w);
      SelectText();
      Type(typed);
      Leave(w, out, w.StGrmOzn);
    };
    if (open) act(*open);
    else session(act);
    EXPECT_TRUE(responder.AllAnswered());
    check();
  };
  auto single = [&](TFOchrPrir* open, const TSingle& s, const std::string& typed, TOut out) {
    SCOPED_TRACE(std::string(kProps[s.index]) + " " + Named(out) + " " + typed);
    const std::string before = psk->GetPropValue(kProps[s.index]);
    if (typed == s.notACode) responder.Expect(rtl::mrOk, Refusal(typed, s.field, before));
    auto enter = [&](TFOchrPrir& w) {
      TComboBoxCiselnik* box = w.KodCombo[s.index];
      ClickIntoText(box);
      // The box lies over its field here: the click reaches the box.
      ASSERT_TRUE(w.ActiveControl() == box || w.ActiveControl() == box->Pole);
    };
    attempt(open, enter, typed, out,
            [&] { EXPECT_EQ(psk->GetPropValue(kProps[s.index]), typed == s.code ? s.stored : before); });
  };
  auto list = [&](TFOchrPrir* open, const TList& l, const std::string& typed, TOut out) {
    SCOPED_TRACE(std::string(l.grid) + " " + Named(out) + " " + typed);
    // A click into the first row; an empty list gets its row 0 from it.
    auto enter = [&](TFOchrPrir& w) {
      auto* grid = dynamic_cast<TStringGridMuj*>(w.FindControl(l.grid));
      ASSERT_NE(grid, nullptr);
      ui::test::ClickAt(grid, 5, grid->RowHeights(0) + 5);
      ui::test::ProcessEvents();
      ASSERT_EQ(w.ActiveControl(), grid);
      ASSERT_EQ(grid->RowCount(), 2);
    };
    const std::string before = psk->HasProtection(l.kind, l.code) ? l.code : "0";
    if (typed == l.notACode) responder.Expect(rtl::mrOk, Refusal(typed, l.kind, before));
    attempt(open, enter, typed, out, [&] {
      EXPECT_TRUE(psk->HasProtection(l.kind, l.code)) << psk->GetOCHR_PRIR();
      EXPECT_FALSE(psk->HasProtection(l.kind, l.notACode)) << psk->GetOCHR_PRIR();
    });
  };
  for (TOut out : {TOut::Tab, TOut::Return, TOut::Click}) {
    clear();
    session([&](TFOchrPrir& w) {
      for (const TSingle& s : singles)
        for (const char* typed : {s.code, s.notACode}) single(&w, s, typed, out);
      for (const TList& l : lists)
        for (const char* typed : {l.code, l.notACode}) list(&w, l, typed, out);
    });
  }
  // The close: a window for each text typed.
  clear();
  for (const TSingle& s : singles)
    for (const char* typed : {s.code, s.notACode}) single(nullptr, s, typed, TOut::Save);
  for (const TList& l : lists)
    for (const char* typed : {l.code, l.notACode}) list(nullptr, l, typed, TOut::Save);
  Save();
  std::unique_ptr<TOddeleni> again(f.LesniCelek->LoadOddeleni(Odd()->ODD));
  ASSERT_NE(again, nullptr);
  auto* reread = dynamic_cast<TPorostniSkupina*>(Counterpart(*again, psk));
  ASSERT_NE(reread, nullptr);
  for (const TSingle& s : singles) EXPECT_EQ(reread->GetPropValue(kProps[s.index]), s.stored) << kProps[s.index];
  for (const TList& l : lists) {
    EXPECT_TRUE(reread->HasProtection(l.kind, l.code)) << l.kind << " " << reread->GetOCHR_PRIR();
    EXPECT_FALSE(reread->HasProtection(l.kind, l.notACode)) << l.kind << " " << reread->GetOCHR_PRIR();
  }
}

// The other-land window opened from the main window: the kind typed into
// each of its three grids after a click into the kind's cell, left by Tab, Return,
// by a click elsewhere and by the window's close: a text that is no code of
// the kind's list is told by the column's caption and not stored, a code is
// stored. Read back from the saved tables.
TEST_F(CodeListPicks, AKindTypedIntoTheLandWindowIsStoredOnlyWhenItIsACode) {
  TMainForm& f = Start();
  TOddeleni* odd = Odd();
  TPorost* por = FirstStand();
  // A row of each kind: the sample's unstocked land, and other land and an
  // other area numbered as the user numbers them.
  ASSERT_EQ(por->GetBezlesiMN()->GetPocetPrvku(), 1);
  for (auto [set, number] : {std::pair<TLesniMnozina*, const char*>{por->GetJinyPozemekMN(), "JP"},
                             std::pair<TLesniMnozina*, const char*>{por->GetOstatniMN(), "OST"}}) {
    ASSERT_EQ(set->GetPocetPrvku(), 0);
    set->SetNovyNeboAktualniPrvek("5");
    auto* row = static_cast<TObecnyLesniPrvek*>(set->GetAktualniPrvekKdyzJe());
    row->SetPropValue(number, "5");
    row->Vazba = por->RId;
    row->BylEditovan = true;
  }
  f.RefreshDisplay();
  ui::test::ProcessEvents();
  struct TCase {
    TStringGridMuj* TFBzl2000::*grid;
    TLesniMnozina* set;
    const char* column;
    const char* field;
    const char* codes[2];
    const char* notACode;
  } cases[] = {{&TFBzl2000::stGrmBezlesi, por->GetBezlesiMN(), "BZL_DRUH", "Dr.b. (BZL_DRUH)", {"SK", "LS"}, "QQ"},
               {&TFBzl2000::stGrmJinyPozemek, por->GetJinyPozemekMN(), "JP_DRUH", "Dr.j. (JP_DRUH)", {"ZC", "VP"}, "QQ"},
               {&TFBzl2000::stGrmOstatni, por->GetOstatniMN(), "OP_DRUH", "Dr.o. (OP_DRUH)", {"2", "3"}, "9"}};
  auto kind = [](const TCase& c) { return rtl::Trim(c.set->Prvky().front()->GetPropValue(c.column)); };
  auto session = [&](const std::function<void(TFBzl2000&)>& work) {
    InDialog<TFBzl2000>(
        [&] {
          ui::test::Click(f.ButBezl);
          ui::test::ProcessEvents();
        },
        work);
  };
  // A window for each text typed: a click into the kind's cell of the row,
  // the text selected and typed, the cell left by `out`.
  auto typeInto = [&](const TCase& c, const std::string& typed, TOut out) {
    SCOPED_TRACE(std::string(c.column) + " " + Named(out) + " " + typed);
    const std::string before = kind(c);
    const bool code = typed != c.notACode;
    if (!code) responder.Expect(rtl::mrOk, Refusal(typed, c.field, before));
    session([&](TFBzl2000& w) {
      TStringGridMuj* grid = w.*c.grid;
      ClickIntoCell(w, grid, c.column);
      if (::testing::Test::HasFatalFailure()) return;
      const int col = grid->Col();
      SelectText();
      Type(typed);
      Leave(w, out, w.StGrmPOR);
      if (out != TOut::Save) {
        EXPECT_EQ(rtl::Trim(grid->Cells(col, 1)), code ? typed : before);
      }
    });
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(kind(c), code ? typed : before);
  };
  for (TOut out : {TOut::Tab, TOut::Return, TOut::Click, TOut::Save}) {
    for (const TCase& c : cases) {
      const std::string code = kind(c) == c.codes[0] ? c.codes[1] : c.codes[0];
      for (const std::string& typed : {code, std::string(c.notACode)}) typeInto(c, typed, out);
    }
  }
  std::vector<std::string> kinds;
  for (const TCase& c : cases) kinds.push_back(kind(c));
  Save();
  std::unique_ptr<TOddeleni> again(f.LesniCelek->LoadOddeleni(odd->ODD));
  ASSERT_NE(again, nullptr);
  auto* stand = dynamic_cast<TPorost*>(Counterpart(*again, por));
  ASSERT_NE(stand, nullptr);
  TLesniMnozina* sets[] = {stand->GetBezlesiMN(), stand->GetJinyPozemekMN(), stand->GetOstatniMN()};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(sets[i]->GetPocetPrvku(), 1) << cases[i].column;
    EXPECT_EQ(rtl::Trim(sets[i]->Prvky().front()->GetPropValue(cases[i].column)), kinds[i]) << cases[i].column;
  }
}

// The main window's code columns typed into directly: a code of the
// column's list typed into the species grid after a click into the cell is
// stored, a text that is no code is told by the column's caption and not
// stored, left by Tab, Return, a click elsewhere and by the save. Read back from
// the saved tables.
TEST_F(CodeListPicks, ACodeTypedIntoASpeciesColumnIsStoredOnlyWhenItIsACode) {
  TMainForm& f = Start();
  TStringGridMuj* grid = f.stGrmDrevina;
  ASSERT_GT(grid->RowCount(), 1);
  auto* species = dynamic_cast<TDrevina*>(grid->RowElement(1));
  ASSERT_NE(species, nullptr);
  auto* storey = dynamic_cast<TEtaz*>(species->FindNearestOwnerOfClass(TEtaz::StaticClass()));
  ASSERT_NE(storey, nullptr);
  struct TCase {
    const char* column;
    const char* field;
    const char* codes[2];
    const char* notACode;
  } cases[] = {{"GEN_KLAS", "Gn. (GEN_KLAS)", {"A", "B"}, "E"}, {"IMISE", "Exh. (IMISE)", {"1", "2"}, "9"}};
  for (TOut out : {TOut::Tab, TOut::Return, TOut::Click, TOut::Save}) {
    for (const TCase& c : cases) {
      const std::string code = rtl::Trim(species->GetPropValue(c.column)) == c.codes[0] ? c.codes[1] : c.codes[0];
      for (const std::string& typed : {code, std::string(c.notACode)}) {
        SCOPED_TRACE(std::string(c.column) + " " + Named(out) + " " + typed);
        const std::string before = rtl::Trim(species->GetPropValue(c.column));
        ClickIntoCell(f, grid, c.column);
        if (HasFatalFailure()) return;
        const int col = grid->Col();
        Type(typed);
        if (typed != code) responder.Expect(rtl::mrOk, Refusal(typed, c.field, before));
        Leave(f, out, f.Field("StGrm1PSK_P"));
        EXPECT_TRUE(responder.AllAnswered());
        EXPECT_EQ(rtl::Trim(species->GetPropValue(c.column)), typed == code ? code : before);
        EXPECT_EQ(rtl::Trim(grid->Cells(col, 1)), rtl::Trim(species->GetPropValue(c.column)));
      }
    }
  }
  std::unique_ptr<TOddeleni> again(f.LesniCelek->LoadOddeleni(Odd()->ODD));
  ASSERT_NE(again, nullptr);
  auto* reread = dynamic_cast<TEtaz*>(Counterpart(*again, storey));
  ASSERT_NE(reread, nullptr);
  TDrevina* row = nullptr;
  for (TElement* e : reread->GetDrevinaMN()->Prvky())
    if (rtl::Trim(static_cast<TDrevina*>(e)->DR_ZKR) == rtl::Trim(species->DR_ZKR)) row = static_cast<TDrevina*>(e);
  ASSERT_NE(row, nullptr);
  for (const TCase& c : cases)
    EXPECT_EQ(rtl::Trim(row->GetPropValue(c.column)), rtl::Trim(species->GetPropValue(c.column))) << c.column;
}

// A division change by the keys (Alt+PgDn) is a way out as well: a text
// that is no code, typed into the field under a box after a click or into
// the box entered by Tab, is told, and the division read again from the
// tables does not hold it.
TEST_F(CodeListPicks, ADivisionChangeByTheKeysRefusesATextThatIsNoCode) {
  TMainForm& f = Start();
  const int32_t first = Odd()->ODD;
  for (bool intoTheBox : {false, true}) {
    SCOPED_TRACE(intoTheBox ? "the box" : "the field");
    TComboBoxCiselnik* box = Box("CobHOSP_ZP");
    const std::string before = box->Pole->GetStringProperty();
    if (intoTheBox) {
      f.SetActiveControl(box);
      ui::test::ProcessEvents();
    } else {
      ClickIntoText(box);
    }
    ASSERT_EQ(f.ActiveControl(), intoTheBox ? static_cast<TWinControl*>(box) : box->Pole);
    Type("8");
    responder.Expect(rtl::mrOk, Refusal("8", "H.způsob (HOSP_ZP)", before));
    Press(VK_NEXT, ssAlt);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_NE(Odd()->ODD, first);
    Press(VK_PRIOR, ssAlt);
    ASSERT_EQ(Odd()->ODD, first);
    for (TElement* d : Odd()->GetDilecMN()->Prvky())
      for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky())
        for (TElement* g : static_cast<TPorost*>(p)->GetPorostniSkupinaMN()->Prvky())
          EXPECT_NE(rtl::Trim(g->GetPropValue("HOSP_ZP")), "8") << g->GetName();
  }
}

// The user's own way with messages: each is a modal window of its own
// (answered as the responder says). While the first one is up the user lets
// go of the mouse button pressed on `Released`: the window system gives the
// release to no window, as the main window is blocked meanwhile.
class TModalMessages : public rtl::TUserInteraction {
 public:
  explicit TModalMessages(rtl::TScriptedResponder& responder) : responder_(responder) {}
  TControl* Released = nullptr;
  int Ask(const rtl::DialogRequest& request) override {
    const int answer = responder_.Ask(request);
    TForm box(nullptr);
    ui::test::WhenModal([this](TForm* shown) {
      if (Released) ui::test::ReleaseByUser(Released);
      Released = nullptr;
      shown->Close();
    });
    box.ShowModal();
    return answer;
  }

 private:
  rtl::TScriptedResponder& responder_;
};

// A save that meets a text refused in the focused box still saves: the
// refusal puts the old value back and is told, and the division is written
// with an edit made before (read back from the tables). The save button is
// clicked as the user clicks it, the refusal a modal window during which
// the mouse button is let go; a division change by the keys and the close
// ask and save as well.
TEST_F(CodeListPicks, ASaveThatMeetsARefusedTextSavesTheDivision) {
  TMainForm& f = Start();
  TModalMessages messages(responder);
  for (const std::string way : {"save button", "next division", "close"}) {
    SCOPED_TRACE(way);
    f.BringToFront();  // after the message windows
    FirstStand();
    const int32_t number = Odd()->ODD;
    TStringGridMujJednoPole* kind = Box("CobMAJ_DRUH")->Pole;
    TStringGridMujJednoPole* place = Box("CobDRUH_POZ")->Pole;
    auto* stand = dynamic_cast<TPorost*>(kind->Prvek());
    ASSERT_NE(stand, nullptr);
    const std::string por = stand->POR;
    const std::string dil = static_cast<TDilec*>(stand->FindNearestOwnerOfClass(TDilec::StaticClass()))->DIL;
    const std::string code = rtl::Trim(kind->GetStringProperty()) == "3" ? "4" : "3";
    ClickIntoText(Box("CobMAJ_DRUH"));
    Type(code);
    Press(VK_TAB);
    ASSERT_EQ(rtl::Trim(kind->GetStringProperty()), code);
    const std::string before = rtl::Trim(place->GetStringProperty());
    ClickIntoText(Box("CobDRUH_POZ"));
    ASSERT_EQ(f.ActiveControl(), place);
    Type("99");
    responder.Expect(rtl::mrOk, Refusal("99", "Dr.poz. (DRUH_POZ)", before));
    if (way == "save button") {
      responder.Expect(rtl::mrOk, "Oddělení uloženo.");
      rtl::SetUserInteraction(&messages);
      messages.Released = f.ButUlOdd;
      ui::test::PressByUser(f.ButUlOdd);
      ui::test::ProcessEvents();
      rtl::SetUserInteraction(&responder);
    } else {
      responder.Expect(rtl::mrYes, "Mají se změny uložit ?");
      if (way == "next division") Press(VK_NEXT, ssAlt);
      else f.Close();
      ui::test::ProcessEvents();
    }
    EXPECT_TRUE(responder.AllAnswered());
    std::unique_ptr<TOddeleni> again(f.LesniCelek->LoadOddeleni(number));
    ASSERT_NE(again, nullptr);
    TPorost* read = nullptr;
    for (TElement* d : again->GetDilecMN()->Prvky())
      if (static_cast<TDilec*>(d)->DIL == dil)
        for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky())
          if (static_cast<TPorost*>(p)->POR == por) read = static_cast<TPorost*>(p);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(rtl::Trim(read->GetPropValue("MAJ_DRUH")), code);
    EXPECT_EQ(rtl::Trim(read->GetPropValue("DRUH_POZ")), before);
    if (way == "next division") Press(VK_PRIOR, ssAlt);
  }
  Application().ResetTerminated();
}

// An empty list of the protection window reached by the keys gets no row
// from the focus alone; the first key typed starts its row 0 and is the
// first character of the code, which is stored as typed.
TEST_F(CodeListPicks, ACodeTypedIntoAnEmptyProtectionListReachedByTheKeysIsItsFirstRow) {
  TMainForm& f = Start();
  TPorostniSkupina* psk = Odd()->GetDilecMN()->Current()->GetPorostMN()->Current()->GetPorostniSkupinaMN()->Current();
  ASSERT_NE(psk, nullptr);
  psk->GetEVL_KODmn()->VymazVse();
  ui::test::WhenModal([&](TForm* d) {
    auto& w = dynamic_cast<TFOchrPrir&>(*d);
    ui::test::ProcessEvents();
    w.SetActiveControl(w.stGrmEVL);
    ui::test::ProcessEvents();
    EXPECT_EQ(w.stGrmEVL->RowCount(), 1);
    Type("999002");
    EXPECT_EQ(w.stGrmEVL->RowCount(), 2);
    EXPECT_EQ(w.stGrmEVL->Cells(0, 1), "999002");
    Press(VK_TAB);
    EXPECT_TRUE(psk->HasProtection("EVL", "999002")) << psk->GetOCHR_PRIR();
    d->Close();
  });
  f.OchrPrirEnter(nullptr);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_TRUE(psk->HasProtection("EVL", "999002")) << psk->GetOCHR_PRIR();
}

}  // namespace
