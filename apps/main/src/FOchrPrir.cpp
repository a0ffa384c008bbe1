/*
 * Runs a modal dialog that edits the nature protection codes of one element: eight single codes,
 * each with a code box laid over its field, and three lists of codes kept in grids. The
 * constructor builds the controls and loads the code tables, and ShowData then fills them from the
 * element and can be repeated after a change. Edits go straight into the element, so the caller
 * compares its state before and after to learn of a change. Closing first collects what is still
 * in the grids and the focused field, then lets the element check itself, and the user may stay in
 * the form. The sort order of the code lists is shared by all openings of the dialog.
 */
#include "silvarex/FOchrPrir.h"

#include "DialogSupport.h"
#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "rtl/IniFiles.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

using G1 = TStringGridMujJednoPole;

// One single protection code: its property, field, box and code table
// ("" for the contract-protected areas, whose table the opener names), and
// whether its list follows the sort switch (the zones keep their order).
struct TKod {
  const char* prop;
  const char* field;
  const char* combo;
  const char* table;
  bool sorted;
};
// The position in this table is also the index into KodPole and KodCombo, and loops run to 8, so a
// new code needs changes in all of these. The label is found as "Lab" plus the property name, for
// example LabPO_KOD.
const TKod kKody[8] = {
    {"PO_KOD", "StGrmPO_KOD", "CobPO_KOD", "C_OCHR_PO.DB", true},
    {"CHKO_KOD", "StGrmCHKO_KOD", "CobCHKO_KOD", "C_OCHR_CHKO.DB", true},
    {"CHKO_Z_KOD", "StGrmCHKO_Z_KOD", "CobCHKO_Z_KOD", "C_OCHR_ZONY.DB", false},
    {"NP_KOD", "StGrmNP_KOD", "CobNP_KOD", "C_OCHR_NP.DB", true},
    {"NP_Z_KOD", "StGrmNP_Z_KOD", "CobNP_Z_KOD", "C_OCHR_ZONY.DB", false},
    {"PP_KOD", "StGrmPP_KOD", "CobPP_KOD", "C_OCHR_PP.DB", true},
    {"PR_KOD", "StGrmPR_KOD", "CobPR_KOD", "C_OCHR_PR.DB", true},
    {"SCHU_KOD", "StGrmSCHU_KOD", "CobSCHU_KOD", "", true},
};

// One list of codes: grid, caption, box and code table.
struct TSeznam {
  const char* grid;
  // Used as the column caption and, after "Lab", as the name of the label above the grid, so
  // changing it alone breaks the lookup.
  const char* caption;
  const char* combo;
  const char* table;
};
// The order must match the two arrays of members in FormCreate. It differs from the order on
// screen, where NPP stands in the middle.
const TSeznam kSeznamy[3] = {
    {"stGrmEVL", "EVL", "CobEVL", "C_OCHR_EVL.DB"},
    {"stGrmNPR", "NPR", "CobNPR", "C_OCHR_NPR.DB"},
    {"stGrmNPP", "NPP", "CobNPP", "C_OCHR_NPP.DB"},
};

// Positions of the code fields and boxes are starting points, since FormCreate moves the fields
// under their labels and attaches the boxes. The sort button has no caption here because ShowData
// sets it according to the current order.
const std::vector<TControlRow>& OchrPrirControls() {
  static const std::vector<TControlRow> rows = {
      {&TLabel::StaticClass, "LabODD", "", 8, 6, 45, 13, "Oddělení"},
      {&TLabel::StaticClass, "LabDIL", "", 66, 6, 30, 13, "Dílec"},
      {&TLabel::StaticClass, "LabPOR", "", 104, 6, 40, 13, "Porost"},
      {&TLabel::StaticClass, "LabOzn", "", 150, 6, 50, 13, "Označení"},
      {&G1::StaticClass, "StGrmODD", "", 8, 20, 35, 19},
      {&G1::StaticClass, "StGrmDIL", "", 66, 20, 19, 19},
      {&G1::StaticClass, "StGrmPOR", "", 104, 20, 20, 19},
      {&G1::StaticClass, "StGrmOzn", "", 150, 20, 80, 19},
      {&TLabel::StaticClass, "LabPO_KOD", "", 60, 60, 120, 13, "Ptačí oblast-PO"},
      {&TLabel::StaticClass, "LabCHKO_KOD", "", 60, 112, 180, 13, "Chráněná krajinná oblast-CHKO"},
      {&TLabel::StaticClass, "LabCHKO_Z_KOD", "", 60, 164, 220, 13, "Chráněná krajinná oblast - zóna  CHKO_Z"},
      {&TLabel::StaticClass, "LabNP_KOD", "", 60, 216, 120, 13, "Národní park-NP"},
      {&TLabel::StaticClass, "LabNP_Z_KOD", "", 400, 60, 160, 13, "Národní park - zóna  - NP_Z"},
      {&TLabel::StaticClass, "LabPP_KOD", "", 400, 112, 140, 13, "Přírodní památka - PP"},
      {&TLabel::StaticClass, "LabPR_KOD", "", 400, 164, 140, 13, "Přírodní rezervace - PR"},
      {&TLabel::StaticClass, "LabSCHU_KOD", "", 400, 216, 180, 13, "Smluvně chráněné území - SCHU"},
      {&G1::StaticClass, "StGrmPO_KOD", "", 140, 74, 60, 19},
      {&TComboBoxCiselnik::StaticClass, "CobPO_KOD", "", 60, 73, 75, 21},
      {&G1::StaticClass, "StGrmCHKO_KOD", "", 140, 126, 60, 19},
      {&TComboBoxCiselnik::StaticClass, "CobCHKO_KOD", "", 60, 125, 75, 21},
      {&G1::StaticClass, "StGrmCHKO_Z_KOD", "", 140, 178, 60, 19},
      {&TComboBoxCiselnik::StaticClass, "CobCHKO_Z_KOD", "", 60, 177, 75, 21},
      {&G1::StaticClass, "StGrmNP_KOD", "", 140, 230, 60, 19},
      {&TComboBoxCiselnik::StaticClass, "CobNP_KOD", "", 60, 229, 75, 21},
      {&G1::StaticClass, "StGrmNP_Z_KOD", "", 480, 74, 60, 19},
      {&TComboBoxCiselnik::StaticClass, "CobNP_Z_KOD", "", 400, 73, 75, 21},
      {&G1::StaticClass, "StGrmPP_KOD", "", 480, 126, 60, 19},
      {&TComboBoxCiselnik::StaticClass, "CobPP_KOD", "", 400, 125, 75, 21},
      {&G1::StaticClass, "StGrmPR_KOD", "", 480, 178, 60, 19},
      {&TComboBoxCiselnik::StaticClass, "CobPR_KOD", "", 400, 177, 75, 21},
      {&G1::StaticClass, "StGrmSCHU_KOD", "", 480, 230, 60, 19},
      {&TComboBoxCiselnik::StaticClass, "CobSCHU_KOD", "", 400, 229, 75, 21},
      {&TLabel::StaticClass, "LabEVL", "", 60, 280, 200, 13, "Evropsky významná lokalita - EVL"},
      {&TLabel::StaticClass, "LabNPP", "", 270, 280, 200, 13, "Národní přírodní památka - NPP"},
      {&TLabel::StaticClass, "LabNPR", "", 480, 280, 200, 13, "Národní přírodní rezervace  - NPR"},
      {&TStringGridMuj::StaticClass, "stGrmEVL", "", 60, 296, 83, 100},
      {&TComboBoxCiselnikProGrid::StaticClass, "CobEVL", "", 150, 296, 200, 19, nullptr, TAlign::alNone,
       {{"Visible", "False"}}},
      {&TStringGridMuj::StaticClass, "stGrmNPR", "", 480, 296, 83, 100},
      {&TComboBoxCiselnikProGrid::StaticClass, "CobNPR", "", 570, 296, 100, 19, nullptr, TAlign::alNone,
       {{"Visible", "False"}}},
      {&TStringGridMuj::StaticClass, "stGrmNPP", "", 270, 296, 83, 100},
      {&TComboBoxCiselnikProGrid::StaticClass, "CobNPP", "", 360, 296, 200, 19, nullptr, TAlign::alNone,
       {{"Visible", "False"}}},
      {&TLabel::StaticClass, "LabHint", "", 60, 420, 560, 13,
       "Číselniky u EVL,NPP a NPR se objeví po dvojitém kliknutí na příslušné políčko"},
      {&TButton::StaticClass, "ButTridCisOchr", "", 60, 460, 200, 25, ""},
  };
  return rows;
}

// The full path of a code table in the program's ciselnik folder.
std::string Ciselnik(const char* table) { return AppFolder() + "ciselnik\\" + table; }

}  // namespace

// One instance for the whole program, made on first use. CestaCisSchu has to be filled before the
// dialog is constructed, because FormCreate loads that table at once; the sort switch is read on
// each ShowData.
TOchrPrirNastaveni& OchrPrirNastaveni() {
  static TOchrPrirNastaveni settings;
  return settings;
}

const TClassInfo& TFOchrPrir::StaticClass() {
  return rtl::PlainClassInfo<TFOchrPrir>("TFOchrPrir", TForm::StaticClass(), "FOchrPrir");
}

// Called by the constructors of both forms before they build controls from their layout tables, so
// it runs again for each form made.
void RegisterOchrPrirClasses() {
  RegisterStringGridMujClasses();
  RegisterStringGridMujJednoPoleClasses();
}

// FormCreate is called directly as well as being set as OnCreate; whichever comes second finds
// created_ set and returns. Unit and element are still unset here.
TFOchrPrir::TFOchrPrir(TComponent* owner) : TForm(owner) {
  RegisterOchrPrirClasses();
  SetName("FOchrPrir");
  SetCaption("Ochrana přírody");
  SetBounds(Left(), Top(), 714, 578);
  SetPosition(TPosition::poScreenCenter);
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject*) { ShowData(); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  FormCreate(this);
}

// Builds the controls, loads the code lists and wires the handlers, all without an element. Only
// the first call has an effect.
void TFOchrPrir::FormCreate(TObject*) {
  if (created_) return;
  created_ = true;
  BuildControls(*this, OchrPrirControls());
  // Header: the designations of the position.
  StGrmODD = HeaderField(*this, "StGrmODD", "ODD");
  StGrmDIL = HeaderField(*this, "StGrmDIL", "DIL");
  StGrmPOR = HeaderField(*this, "StGrmPOR", "POR");
  StGrmOzn = HeaderField(*this, "StGrmOzn", "Ozn");
  // Code fields with their code-list boxes laid over them.
  for (size_t i = 0; i < 8; ++i) {
    const TKod& k = kKody[i];
    TLabel& label = ControlByName<TLabel>(*this, std::string("Lab") + k.prop);
    G1* field = KodPole[i] = &ControlByName<G1>(*this, k.field);
    // The field's messages name it by its label.
    label.FocusControl = field;
    // Names the element's property this field works with; ShowData then needs to pass just the
    // element.
    field->JmenoProperty = k.prop;
    field->PocetZnaku = 6;
    field->TypPolozky = 'I';
    field->SetMheight(19);
    field->SetMwidth(60);
    // The field keeps its column; its label is centred over it.
    CenterControlAtX(&label, field->Left() + field->Width() / 2);
    PlaceBelow(field, &label);
    CenterControlAtX(field, ControlCenterX(&label));
    TComboBoxCiselnik* combo = KodCombo[i] = &ControlByName<TComboBoxCiselnik>(*this, k.combo);
    combo->MaxWidth = 185;
    combo->SetDropDownCount(12);
    combo->AttachToGrid(field);
    if (*k.table) {
      // "code - name": a pick stores the code of its row.
      combo->NactiCiselnik(Ciselnik(k.table), "POPIS", "KOD");
    } else {
      // The contract-protected areas come from a table named in the settings, with column names of
      // its own, so neither the folder nor the usual POPIS and KOD apply.
      combo->SetZpPrevodu(3);
      combo->NactiZTabulkyIJinySloupec(OchrPrirNastaveni().CestaCisSchu, "SCHU_NAZEV", "SCHU_KOD");
    }
    // Centred once more, now over the box, because the box covers the field and its place and
    // width are settled only after attaching and loading.
    CenterControlAtX(&label, ControlCenterX(combo));
  }
  // The lists of codes: only the number is shown.
  std::array<TStringGridMuj**, 3> grids = {&stGrmEVL, &stGrmNPR, &stGrmNPP};
  std::array<TComboBoxCiselnikProGrid**, 3> combos = {&CobEVL, &CobNPR, &CobNPP};
  // An empty set used just to create the columns, shared by the three grids in turn.
  TNasobny_LongIntMN columnsSource;
  for (size_t i = 0; i < 3; ++i) {
    const TSeznam& s = kSeznamy[i];
    TStringGridMuj* grid = *grids[i] = &ControlByName<TStringGridMuj>(*this, s.grid);
    grid->SetDefaultLook();
    grid->HighlightMode = 1;
    TLabel& label = ControlByName<TLabel>(*this, std::string("Lab") + s.caption);
    PlaceBelow(grid, &label);
    grid->SetLeft(label.Left());
    grid->SetObLesMN(&columnsSource);
    grid->CreateColumns();
    for (TElement* e : grid->Sloupce->Prvky()) {
      auto* c = static_cast<TVlastnostiSloupcu*>(e);
      // The number is the one column the user needs; the other properties of the row class stay
      // hidden and keep their defaults.
      c->Visible = c->PropertyName == "CISLO_LongInt";
      if (!c->Visible) continue;
      c->Width = 37;
      c->Caption = s.caption;
      c->Alignment = uprostred;
      c->TypPolozky = 'I';
    }
    grid->SetupColumns();
    // The set is local to this method, so the grid must drop it before the method ends.
    grid->SetObLesMN(nullptr);
    TComboBoxCiselnikProGrid* combo = *combos[i] = &ControlByName<TComboBoxCiselnikProGrid>(*this, s.combo);
    combo->SetHeight(19);
    combo->JmenoHlProperty = "CISLO_LongInt";
    combo->Grid = grid;
    combo->NactiCiselnik(Ciselnik(s.table), "POPIS", "KOD");
    // An empty grid gets its row 0 when the user clicks or types into it;
    // the focus alone (after a pick elsewhere, say) adds nothing.
    grid->OnMouseDown = [this, grid](TObject*, TMouseButton button, TShiftState, int, int) {
      if (button == TMouseButton::mbLeft) GridFirstRow(grid);
    };
    grid->OnKeyPress = [this, grid](TObject*, char& key) {
      // The cast keeps accented letters, whose bytes are above 127, from turning negative and
      // being taken for control keys.
      if (static_cast<unsigned char>(key) >= 32) GridFirstRow(grid);
    };
    // The focus going to the grid's code box keeps the row whose code is
    // being chosen (a new row is 0 until the pick).
    grid->OnExit = [this, grid](TObject*) {
      // Without this test, opening the box on a new row would delete that row at once, as it is
      // still 0. It relies on ActiveControl already naming the control that gets the focus.
      if (ActiveControl() != ComboOf(grid)) GridExit(grid);
    };
    grid->OnKeyDown = [this, grid](TObject*, uint16_t& key, TShiftState shift) { GridKeyDown(grid, key, shift); };
    grid->OnDblClick = [this, grid](TObject*) { GridDblClick(grid); };
  }
  ButTridCisOchr = &ControlByName<TButton>(*this, "ButTridCisOchr");
  ButTridCisOchr->OnClick = [this](TObject* s) { ButTridCisOchrClick(s); };
}

// Null without an element or for an unknown grid, and handlers then do nothing. The set belongs to
// the element, so changes to it are changes to the element.
TNasobny_LongIntMN* TFOchrPrir::SetOf(TStringGridMuj* grid) {
  if (!Prvek) return nullptr;
  if (grid == stGrmEVL) return Prvek->GetEVL_KODmn();
  if (grid == stGrmNPR) return Prvek->GetNPR_KODmn();
  if (grid == stGrmNPP) return Prvek->GetNPP_KODmn();
  return nullptr;
}

TComboBoxCiselnikProGrid* TFOchrPrir::ComboOf(TStringGridMuj* grid) {
  if (grid == stGrmEVL) return CobEVL;
  if (grid == stGrmNPR) return CobNPR;
  return grid == stGrmNPP ? CobNPP : nullptr;
}

// Repainting also loads the data again, once the controls exist.
void TFOchrPrir::Repaint() {
  TForm::Repaint();
  if (created_) ShowData();
}

// Refreshes the whole dialog from the shared settings, the position and the element. It also works
// without an element: the header still shows the position, and the grids are bound to null.
void TFOchrPrir::ShowData() {
  const bool byName = OchrPrirNastaveni().TriditAbecedne;
  for (size_t i = 0; i < 8; ++i)
    if (kKody[i].sorted) KodCombo[i]->SortItems(byName ? 1 : 0, true);
  for (TComboBoxCiselnikProGrid* c : {CobEVL, CobNPR, CobNPP}) c->SortItems(byName ? 1 : 0, true);
  // The caption names the order a click will switch to, not the one in force: sorted by name, it
  // offers sorting by number.
  ButTridCisOchr->SetCaption(byName ? "Třídit číselniky číselně" : "Třídit číselniky abecedně");
  TShownPosition p = ShownPosition(LesniCelek);
  if (Prvek) Prvek->EnsureVlastnosti();
  const std::pair<G1*, TObecnyLesniPrvek*> header[] = {
      {StGrmODD, p.odd}, {StGrmDIL, p.dil}, {StGrmPOR, p.por}, {StGrmOzn, Prvek}};
  for (auto [field, element] : header) ShowFieldOf(field, element);
  for (G1* field : KodPole) {
    ShowFieldOf(field, Prvek);
    field->SetPouzeCteni(false);
  }
  // The boxes lie over their fields: each shows its field's code.
  for (TComboBoxCiselnik* combo : KodCombo) combo->ShowValue();
  for (TStringGridMuj* grid : {stGrmEVL, stGrmNPR, stGrmNPP}) {
    grid->SetObLesMN(SetOf(grid));
    grid->Reload();
    grid->SetPouzeCteni(false);
  }
}

// Turns the order around for this dialog and for later ones.
void TFOchrPrir::ButTridCisOchrClick(TObject*) {
  // A reference into the shared settings, so flipping it below changes the setting itself and not
  // a copy.
  bool& byName = OchrPrirNastaveni().TriditAbecedne;
  byName = !byName;
  rtl::TIniFile rdz(AppFolder() + "Rdz.ini");
  // Also written to the ini file, as ANO for sorting by name and NE for sorting by number.
  rdz.WriteString("DATABASE", "triditAbecedneCiselnikyOchrPrir", byName ? "ANO" : "NE");
  ShowData();
}

// Starts an empty list with a 0, which gives the user a cell to type into or double-click. A list
// that has rows is left alone.
void TFOchrPrir::GridFirstRow(TStringGridMuj* grid) {
  TNasobny_LongIntMN* set = SetOf(grid);
  if (!set || set->GetPocetPrvku() > 0) return;
  set->PridejCislo("0");
  ShowData();
}

// Ctrl+Delete removes a code and Down on the last row appends a 0. The deletion asks no question,
// and the element leaves the set at once.
void TFOchrPrir::GridKeyDown(TStringGridMuj* grid, uint16_t& key, TShiftState shift) {
  TPausedEvent pause(grid->OnKeyDown);
  TNasobny_LongIntMN* set = SetOf(grid);
  if (!set) return;
  if (key == VK_DELETE && (shift & ssCtrl)) {
    // The row under the cursor is the one deleted.
    if (TObecnyLesniPrvek* row = grid->RowElement(grid->Row())) set->SetAktualniPrvek(row);
    if (TElement* current = set->GetAktualniPrvekKdyzJe()) set->FreeElement(current);
    ShowData();
  } else if (key == VK_DOWN && grid->Row() == grid->RowCount() - 1) {
    // A 0 that is never filled in does no lasting harm to the list, since GridExit drops it.
    set->PridejCislo("0");
    ShowData();
  }
}

// Drops rows whose code is still 0, the value of a row without a chosen code: 12, 0, 45 becomes
// 12, 45.
void TFOchrPrir::GridExit(TStringGridMuj* grid) {
  TPausedEvent pause(grid->OnExit);
  TNasobny_LongIntMN* set = SetOf(grid);
  if (!set) return;
  bool freed = false;
  for (TElement* e : set->Prvky())
    if (auto* row = dynamic_cast<TNasobny_LongInt*>(e); row && row->CISLO_LongInt == 0) {
      set->FreeElement(row);
      freed = true;
    }
  // Reloads only if something went, so that simply leaving a grid does not refresh the whole form.
  if (freed) ShowData();
}

// Opens the list of codes to the right of the number cell. If the box is already showing, it just
// gets the focus back.
void TFOchrPrir::GridDblClick(TStringGridMuj* grid) {
  TVlastnostiSloupcu* column = grid->ColumnDescriptor(grid->Col());
  if (!column || column->PropertyName != "CISLO_LongInt") return;
  TComboBoxCiselnikProGrid* combo = ComboOf(grid);
  if (!combo->Visible()) {
    int left = grid->Left() + grid->GetColumnLeft(grid->Col() + 1);
    // The box and the grid share the form as parent, so the grid's coordinates can be used as they
    // are. The width leaves 50 free at the right: with a client width of 700 and a left of 150 it
    // is 500.
    combo->SetBounds(left, grid->Top() + grid->RowHeights(0), ClientWidth() - left - 50, combo->Height());
    combo->SetVisible(true);
    // The list opens in the box that has the focus, so that the keys go to it.
    combo->SetFocus();
    combo->SetDroppedDown(true);
  } else {
    combo->SetFocus();
  }
}

// The order matters: the grids are stored, then the focused field, and only then is the element
// checked, so that the check sees the last edits.
void TFOchrPrir::FormClose(TObject*, TCloseAction& action) {
  // The grids' rows are stored and rows left at 0 dropped.
  for (TStringGridMuj* grid : {stGrmEVL, stGrmNPR, stGrmNPP}) {
    if (grid->ObLesMN() && !grid->GetPouzeCteni()) grid->StoreToSet();
    // Called directly and not through OnExit, so a row still at 0 goes even when the focus is in
    // the grid's code box.
    GridExit(grid);
  }
  Application().ProcessMessages();
  // A code still being typed is written into the element, or refused and told.
  if (!dynamic_cast<TStringGridMuj*>(ActiveControl())) ExitFocusedField(this);
  // With no element there is nothing to check and the form closes.
  if (!Prvek) return;
  std::string chyba = Prvek->GetChybaVOchrPrir();
  if (chyba.empty()) return;
  // Asked only when the element reports an error. Any answer other than yes keeps the form open,
  // with the edits made so far still in the element.
  if (AskDotaz("Chyba v údajích ochrany přírody", chyba, "Mám přesto zavřít formulář a uložit data s chybou ?", "") !=
      rtl::mrYes)
    action = TCloseAction::caNone;
}

// Both members are set before ShowModal because OnShow fills the form from them. The element must
// outlive the call, and its edits are already in it when the call returns.
void ShowOchrPrir(TLesniCelek* unit, TLesniPlosnyPrvek* element) {
  TFOchrPrir form;
  form.LesniCelek = unit;
  form.Prvek = element;
  form.ShowModal();
  Application().ProcessMessages();
}
