/*
 * Runs a modal dialog that edits three kinds of land rows of the shown stand, with one grid per
 * kind. A table of names, captions and questions drives a single set of handlers, so a handler
 * receives the kind as an argument and looks the rest up. The constructor builds the controls
 * without any data; the data arrives on show through ShowData, which binds the grids to the
 * stand's own sets and is called again after changes. A new row starts with the number 0 and has
 * to be renumbered by the user, because leaving the grid or closing the form drops rows still at
 * 0. Selecting the protection column opens a further dialog for that row.
 */
#include "silvarex/FBzl2000.h"

#include <vector>

#include "DialogSupport.h"
#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "rtl/Dialogs.h"
#include "silvarex/FOchrPrir.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

using G1 = TStringGridMujJednoPole;
// Serves as a marker as well as a caption: ShowData recognises a management column that is still
// hidden by this text, so no real caption may equal it.
constexpr const char* kSkryty = "Mng.r.Nevid";

// The look of one grid column. The defaults let a row give just three values: {"BZL", 37,
// "Bezlesí"} becomes a centred, visible column 37 wide.
struct TSloupec {
  const char* prop;
  int width;
  const char* caption;
  TPoziceTisku alignment = uprostred;
  bool visible = true;
};

// Everything that differs between the three kinds.
struct TDruhInfo {
  const char* grid;
  const char* panel;
  const char* number;      // the number property
  // The column that holds the kind code. A double click opens the code box only here, and the box
  // is bound to the same property.
  const char* kindColumn;
  const char* combo;
  // A bare file name; FormCreate puts the code list folder in front of it.
  const char* table;
  const char* protection;  // the protection column
  const char* validKind;   // whether the kind code is known
  const char* mngColumn;   // the park edition's management regime; nullptr: none
  const char* deleteQuestion;
  // Told when adding a row finds that one numbered 0 is already there.
  const char* existing;
  std::vector<TSloupec> columns;
};

// The enum value is used directly as the index, so the entries must stand in the order of the enum
// values. The table is built once, on the first call, and the returned reference stays valid until
// the program ends.
const TDruhInfo& Info(TFBzl2000::TDruh druh) {
  static const TDruhInfo kinds[3] = {
      {"stGrmBezlesi", "PBezlesi", "BZL", "BZL_DRUH", "CobBZL_DRUH", "CIS_BEZL.DB", "OCHR_PRIR_BZL", "BZL_DRUHVPoradku",
       "BZL_MNG_REZIM", "Mám opravdu smazat řádek bezlesí ?",
       "Bezlesi \"0\" existuje. Zobrazuji existujicí bezlesi.",
       {{"BZL", 37, "Bezlesí"},
        {"MAJ_KOD_BZL", 55, "Majitel"},
        {"MAJ_DRUH_BZL", 30, "Dr.m."},
        {"KU_KOD_BZL", 70, "Katastr.území", naPravo},
        {"LES_URAD_BZL", 40, "L.úř.", naPravo},
        {"BZL_P_st", 45, "Plocha", naPravo},
        {"BZL_V_st", 45, "Výměra", naPravo},
        {"KVAL_P_BZL", 17, "Kv."},
        {"BZL_VYUZ", 150, "Způsob využití", naLevo},
        {"BZL_DRUH", 30, "Dr.b."},
        {"POT_VLAST_BZL", 32, "Pot.Vl."},
        {"SKUPPARC_BZL", 45, "Sk.parc."},
        {"INV_CIS_BZL", 45, "Inv.čís."},
        {"CISLO_TEL_Bzl", 45, "Čísl.tel."},
        {"LT_BZL", 35, "LT"},
        {"PLT_BZL", 35, "PLT"},
        {"SLT_BZL", 35, "SLT"},
        {"LVS_BZL", 35, "LVS"},
        {"BZL_MNG_REZIM", 35, kSkryty, uprostred, false},
        {"OCHR_PRIR_BZL", 145, "Ochrana přírody"}}},
      {"stGrmJinyPozemek", "PJinePoz", "JP", "JP_DRUH", "CobJP_DRUH", "CIS_JINE.DB", "OCHR_PRIR_JP", "JP_DRUHVPoradku",
       "JP_MNG_REZIM", "Mám opravdu smazat řádek jiného pozemku ?",
       "Jiný pozemek \"0\" existuje. Zobrazuji existujicí jiný pozemek.",
       {{"JP", 37, "Jiné"},
        {"MAJ_KOD_JP", 48, "Majitel"},
        {"MAJ_DRUH_JP", 27, "Dr.m."},
        {"KU_KOD_JP", 68, "Katastr.území", naPravo},
        {"LES_URAD_JP", 34, "L.úř.", naPravo},
        {"JP_P_st", 40, "Plocha", naPravo},
        {"JP_V_st", 40, "Výměra", naPravo},
        {"KVAL_P_JP", 17, "Kv."},
        {"JP_VYUZ", 150, "Způsob využití", naLevo},
        {"JP_DRUH", 26, "Dr.j."},
        {"POT_VLAST_JP", 32, "Pot.Vl."},
        {"SKUPPARC_JP", 38, "Sk.parc."},
        {"DRUH_POZ_JP", 34, "Dr.poz."},
        {"INV_CIS_JP", 45, "Inv.čís."},
        {"CISLO_TEL_JP", 45, "Čísl.tel."},
        {"LVS_JP", 35, "LVS"},
        {"JP_MNG_REZIM", 35, kSkryty, uprostred, false},
        {"OCHR_PRIR_JP", 145, "Ochrana přírody"}}},
      {"stGrmOstatni", "POstatni", "OST", "OP_DRUH", "CobOP_DRUH", "CIS_OST.DB", "OCHR_PRIR_OST", "OP_DRUHVPoradku",
       nullptr, "Mám opravdu smazat řádek ostatního pozemku ?",
       "Ostatní pozemek \"0\" existuje. Zobrazuji existujicí ostatní pozemek.",
       {{"OST", 37, "Ostat."},
        {"MAJ_KOD_OST", 48, "Majitel"},
        {"MAJ_DRUH_OST", 27, "Dr.m."},
        {"KU_KOD_OST", 68, "Katastr.území", naPravo},
        {"LES_URAD_OST", 34, "L.úř.", naPravo},
        {"OST_P_st", 40, "Plocha", naPravo},
        {"OST_V_st", 40, "Výměra", naPravo},
        {"KVAL_P_OST", 17, "Kv."},
        {"OST_VYUZ", 150, "Způsob využití", naLevo},
        {"OP_DRUH", 26, "Dr.o."},
        {"POT_VLAST_OST", 32, "Pot.Vl."},
        {"SKUPPARC_OST", 38, "Sk.parc."},
        {"DRUH_POZ_OST", 34, "Dr.poz."},
        {"CISLO_TEL_OST", 45, "Čísl.tel."},
        {"OCHR_PRIR_OST", 145, "Ochrana přírody"}}},
  };
  return kinds[druh];
}

constexpr TFBzl2000::TDruh kDruhy[3] = {TFBzl2000::Bezlesi, TFBzl2000::JinyPozemek, TFBzl2000::Ostatni};

// The layout of the form; BuildControls makes the controls from it and FormCreate finds them by
// name. The panels stack to 41 + 120 + 104 + 97 = 362. The jiný pozemek panel is the one aligned
// to the client area, so it takes up the height the others leave when the form is resized. The
// code boxes start hidden and appear on a double click.
const std::vector<TControlRow>& Bzl2000Controls() {
  static const std::vector<TControlRow> rows = {
      {&TPanel::StaticClass, "PHlavicka", "", 0, 0, 925, 41, "", TAlign::alTop},
      {&TLabel::StaticClass, "LabODD", "PHlavicka", 8, 4, 45, 13, "Oddělení"},
      {&TLabel::StaticClass, "LabDIL", "PHlavicka", 66, 4, 30, 13, "Dílec"},
      {&TLabel::StaticClass, "LabPOR", "PHlavicka", 104, 4, 40, 13, "Porost"},
      {&G1::StaticClass, "StGrmODD", "PHlavicka", 8, 18, 35, 19},
      {&G1::StaticClass, "StGrmDIL", "PHlavicka", 66, 18, 19, 19},
      {&G1::StaticClass, "StGrmPOR", "PHlavicka", 104, 18, 20, 19},
      {&TPanel::StaticClass, "PBezlesi", "", 0, 41, 925, 120, "", TAlign::alTop},
      {&TStringGridMuj::StaticClass, "stGrmBezlesi", "PBezlesi", 1, 1, 923, 118, nullptr, TAlign::alClient},
      {&TComboBoxCiselnikProGrid::StaticClass, "CobBZL_DRUH", "PBezlesi", 300, 20, 200, 19, nullptr, TAlign::alNone,
       {{"Visible", "False"}}},
      {&TPanel::StaticClass, "POstatni", "", 0, 265, 925, 97, "", TAlign::alBottom},
      {&TStringGridMuj::StaticClass, "stGrmOstatni", "POstatni", 1, 1, 923, 95, nullptr, TAlign::alClient},
      {&TComboBoxCiselnikProGrid::StaticClass, "CobOP_DRUH", "POstatni", 300, 20, 200, 19, nullptr, TAlign::alNone,
       {{"Visible", "False"}}},
      {&TPanel::StaticClass, "PJinePoz", "", 0, 161, 925, 104, "", TAlign::alClient},
      {&TStringGridMuj::StaticClass, "stGrmJinyPozemek", "PJinePoz", 1, 1, 923, 102, nullptr, TAlign::alClient},
      {&TComboBoxCiselnikProGrid::StaticClass, "CobJP_DRUH", "PJinePoz", 300, 20, 200, 19, nullptr, TAlign::alNone,
       {{"Visible", "False"}}},
  };
  return rows;
}

// A column's descriptor by its property name; none when the class lacks it.
TVlastnostiSloupcu* Column(TStringGridMuj* grid, const std::string& prop) {
  // Without column descriptors the lookup ends like a property that is not found, so callers have
  // one null case to handle.
  if (!grid->Sloupce) return nullptr;
  for (TElement* e : grid->Sloupce->Prvky())
    if (auto* c = static_cast<TVlastnostiSloupcu*>(e); rtl::SameText(c->PropertyName, prop)) return c;
  return nullptr;
}

// A column index without a descriptor counts as not matching, so handlers can pass the grid's
// current column unchecked.
bool InColumn(TStringGridMuj* grid, int col, const char* prop) {
  TVlastnostiSloupcu* c = grid->ColumnDescriptor(col);
  return c && rtl::SameText(c->PropertyName, prop);
}

// The stand's removal of a row of the kind: a stored row waits in the
// stand's deleted rows of the kind for the save, which deletes it.
void DeleteFromStand(TPorost& por, TFBzl2000::TDruh druh, TObecnyLesniPrvek* row) {
  // Each kind has its own delete method in the stand, hence the casts. A null row, or one of
  // another class, fails its cast and nothing is deleted.
  if (druh == TFBzl2000::Bezlesi) {
    if (auto* e = dynamic_cast<TBezlesi*>(row)) por.DeleteBezlesi(e);
  } else if (druh == TFBzl2000::JinyPozemek) {
    if (auto* e = dynamic_cast<TJinyPozemek*>(row)) por.DeleteJinyPozemek(e);
  } else if (auto* e = dynamic_cast<TOstatni*>(row)) {
    por.DeleteOstatni(e);
  }
}

}  // namespace

const TClassInfo& TFBzl2000::StaticClass() {
  return rtl::PlainClassInfo<TFBzl2000>("TFBzl2000", TForm::StaticClass(), "FBzl2000");
}

// The control classes are registered before FormCreate builds controls of them. LesniCelek is not
// set yet at this point, so nothing here may read the unit; that waits for OnShow.
TFBzl2000::TFBzl2000(TComponent* owner) : TForm(owner) {
  RegisterOchrPrirClasses();
  SetName("FBzl2000");
  SetCaption("Bezlesí, jiné pozemky, ostatní ");
  SetBounds(Left(), Top(), 941, 401);
  SetPosition(TPosition::poScreenCenter);
  OnShow = [this](TObject*) { ShowData(); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  FormCreate(this);
}

// Returns a member that FormCreate fills, so it must not be used before the controls are built.
TStringGridMuj* TFBzl2000::Grid(TDruh druh) const {
  return druh == Bezlesi ? stGrmBezlesi : druh == JinyPozemek ? stGrmJinyPozemek : stGrmOstatni;
}

TComboBoxCiselnikProGrid* TFBzl2000::Combo(TDruh druh) const {
  return druh == Bezlesi ? CobBZL_DRUH : druh == JinyPozemek ? CobJP_DRUH : CobOP_DRUH;
}

// Null when the shown position has no stand; callers test for it.
TPorost* TFBzl2000::Porost() { return ShownPosition(LesniCelek).por; }

// The set belongs to the stand and is looked up anew on each call, so a change of position is
// followed. Null means that there is no stand, which is not the same as an empty set.
TLesniMnozina* TFBzl2000::SetOf(TDruh druh) {
  TPorost* por = Porost();
  if (!por) return nullptr;
  if (druh == Bezlesi) return por->GetBezlesiMN();
  if (druh == JinyPozemek) return por->GetJinyPozemekMN();
  return por->GetOstatniMN();
}

// Builds the controls once; created_ turns a repeated call into a no-op, so handlers and columns
// are not set up twice.
void TFBzl2000::FormCreate(TObject*) {
  if (created_) return;
  created_ = true;
  BuildControls(*this, Bzl2000Controls());
  PHlavicka = &ControlByName<TPanel>(*this, "PHlavicka");
  PBezlesi = &ControlByName<TPanel>(*this, "PBezlesi");
  PJinePoz = &ControlByName<TPanel>(*this, "PJinePoz");
  POstatni = &ControlByName<TPanel>(*this, "POstatni");
  StGrmODD = HeaderField(*this, "StGrmODD", "ODD");
  StGrmDIL = HeaderField(*this, "StGrmDIL", "DIL");
  StGrmPOR = HeaderField(*this, "StGrmPOR", "POR");
  stGrmBezlesi = &ControlByName<TStringGridMuj>(*this, "stGrmBezlesi");
  stGrmJinyPozemek = &ControlByName<TStringGridMuj>(*this, "stGrmJinyPozemek");
  stGrmOstatni = &ControlByName<TStringGridMuj>(*this, "stGrmOstatni");
  CobBZL_DRUH = &ControlByName<TComboBoxCiselnikProGrid>(*this, "CobBZL_DRUH");
  CobJP_DRUH = &ControlByName<TComboBoxCiselnikProGrid>(*this, "CobJP_DRUH");
  CobOP_DRUH = &ControlByName<TComboBoxCiselnikProGrid>(*this, "CobOP_DRUH");
  // Empty sets that exist just so that CreateColumns has an element class to take the properties
  // from; no stand is known yet.
  TBezlesiMN bezlesi;
  TJinyPozemekMN jine;
  TOstatniMN ostatni;
  // Indexed by the enum value, as in Info, so the order must match it too.
  TLesniMnozina* sources[3] = {&bezlesi, &jine, &ostatni};
  for (TDruh druh : kDruhy) {
    const TDruhInfo& info = Info(druh);
    TStringGridMuj* grid = Grid(druh);
    grid->SetDefaultLook();
    grid->HighlightMode = 1;
    grid->SetObLesMN(sources[druh]);
    grid->CreateColumns();
    // Hides every column first, so that a property missing from the kind's table stays out of
    // sight instead of appearing under a default caption.
    for (TElement* e : grid->Sloupce->Prvky()) static_cast<TVlastnostiSloupcu*>(e)->Visible = false;
    for (const TSloupec& s : info.columns)
      if (TVlastnostiSloupcu* c = Column(grid, s.prop)) {
        c->Width = s.width;
        c->Caption = s.caption;
        c->Alignment = s.alignment;
        c->Visible = s.visible;
      }
    grid->SetupColumns();
    // The sets above are local and die at the end of this method. The grid must let go of them
    // here or it would keep a dangling pointer until ShowData binds the real set.
    grid->SetObLesMN(nullptr);
    TComboBoxCiselnikProGrid* combo = Combo(druh);
    combo->SetHeight(19);
    combo->SetZpPrevodu(3);
    combo->JmenoHlProperty = info.kindColumn;
    combo->Grid = grid;
    combo->NactiZTabulkyIJinySloupec(AppFolder() + "ciselnik\\" + info.table, "POPIS", "KOD");
    // The handlers copy druh because they run long after this turn of the loop has ended.
    grid->OnEnter = [this, druh](TObject*) { GridEnter(druh); };
    // An empty grid gets its row 0 when the user clicks or types into it;
    // the focus alone (after a pick elsewhere, say) adds nothing.
    grid->OnMouseDown = [this, druh](TObject*, TMouseButton button, TShiftState, int, int) {
      if (button == TMouseButton::mbLeft) GridFirstRow(druh);
    };
    grid->OnKeyPress = [this, druh](TObject*, char& key) {
      // Control keys such as Tab (9), Enter (13) and Escape (27) add no row. The cast matters for
      // accented letters: where char is signed, byte 225 would read as -31 and fail the test.
      if (static_cast<unsigned char>(key) >= 32) GridFirstRow(druh);
    };
    grid->OnExit = [this, druh](TObject*) { GridExit(druh); };
    grid->OnKeyDown = [this, druh](TObject*, uint16_t& key, TShiftState shift) { GridKeyDown(druh, key, shift); };
    grid->OnDblClick = [this, druh](TObject*) { GridDblClick(druh); };
    grid->OnSelectCell = [this, druh](TObject*, int col, int row, bool& can) { GridSelectCell(druh, col, row, can); };
  }
}

// Repainting also reads the data again. The guard is needed because the grid members are not
// usable until FormCreate has run.
void TFBzl2000::Repaint() {
  TForm::Repaint();
  if (created_) ShowData();
}

// Brings the header and the grids in line with the current position. It is safe to repeat, and the
// handlers call it after changing a set or an element. With no stand the grids are bound to null.
void TFBzl2000::ShowData() {
  TShownPosition p = ShownPosition(LesniCelek);
  const std::pair<G1*, TObecnyLesniPrvek*> header[] = {{StGrmODD, p.odd}, {StGrmDIL, p.dil}, {StGrmPOR, p.por}};
  for (auto [field, element] : header) ShowFieldOf(field, element);
  const bool park = LesniCelek && LesniCelek->GetLHC()->VerzeProDera1;
  for (TDruh druh : kDruhy) {
    TStringGridMuj* grid = Grid(druh);
    grid->SetObLesMN(SetOf(druh));
    grid->Reload();
    // The park edition shows the management regime.
    if (const char* mng = Info(druh).mngColumn; park && mng) {
      TVlastnostiSloupcu* c = Column(grid, mng);
      // True just the first time: the caption changes from the marker to the real one, so later
      // calls skip the second SetupColumns and Reload. The ostatní kind has no such column and
      // never gets here.
      if (c && c->Caption == kSkryty) {
        c->Caption = "Mng.r.";
        c->Visible = true;
        grid->SetupColumns();
        grid->Reload();
      }
    }
    // FormClose stores the contents of a grid only when it is not read-only, so this also decides
    // whether edits are kept.
    grid->SetPouzeCteni(false);
  }
}

// Adds a row numbered 0 to the kind's set, or makes the existing one current. It does not refresh
// the grid; the caller follows with ShowData.
void TFBzl2000::PridejRadek(TDruh druh) {
  TPorost* por = Porost();
  if (!por) {
    rtl::ShowMessage("Napřed přidej porost.");
    return;
  }
  TLesniMnozina* set = SetOf(druh);
  // The count tells a new row from a found one. With 3 rows before, 4 after means that a row was
  // created and needs its values; still 3 means that a row 0 was already there, and the user is
  // told so.
  int before = set->GetPocetPrvku();
  set->SetNovyNeboAktualniPrvek("0");
  auto* element = dynamic_cast<TObecnyLesniPrvek*>(set->GetAktualniPrvekKdyzJe());
  if (!element) return;
  if (set->GetPocetPrvku() > before) {
    element->SetPropValue(Info(druh).number, "0");
    // Ties the new row to its stand. A row that already existed keeps the link it has.
    element->Vazba = por->RId;
  } else {
    rtl::ShowMessage(Info(druh).existing);
  }
}

// Shows the protection dialog for one element, which edits it in place. A null element is ignored,
// so callers may pass the result of a failed cast.
void TFBzl2000::OtevriOchrPrir(TLesniPlosnyPrvek* element) {
  if (!element) return;
  // The element's record is rewritten only when it is marked edited.
  std::string before = element->GetOCHR_PRIR();
  ShowOchrPrir(LesniCelek, element);
  if (element->GetOCHR_PRIR() != before) element->BylEditovan = true;
}

// Covers focus arriving when the protection column is already current, where no cell selection
// would open the dialog.
void TFBzl2000::GridEnter(TDruh druh) {
  TStringGridMuj* grid = Grid(druh);
  // Both events stay paused while the dialog is up and the grid reloads; otherwise the focus
  // coming back to the grid could open the dialog again.
  TPausedEvent pause(grid->OnEnter);
  TPausedEvent select(grid->OnSelectCell);
  TLesniMnozina* set = SetOf(druh);
  if (set && set->GetPocetPrvku() > 0 && InColumn(grid, grid->Col(), Info(druh).protection)) {
    OtevriOchrPrir(dynamic_cast<TLesniPlosnyPrvek*>(grid->RowElement(grid->Row())));
    ShowData();
  }
}

// Called for a left click or a typed character, and does nothing once the set has a row.
void TFBzl2000::GridFirstRow(TDruh druh) {
  TLesniMnozina* set = SetOf(druh);
  // A missing stand falls through on purpose: PridejRadek then tells the user to add a stand
  // first.
  if (set && set->GetPocetPrvku() > 0) return;
  PridejRadek(druh);
  ShowData();
}

// Opens the protection dialog when its column is selected. The selection itself is never refused,
// since the last parameter is left untouched.
void TFBzl2000::GridSelectCell(TDruh druh, int col, int row, bool&) {
  TStringGridMuj* grid = Grid(druh);
  if (!InColumn(grid, col, Info(druh).protection)) return;
  auto* element = dynamic_cast<TLesniPlosnyPrvek*>(grid->RowElement(row));
  if (!element) return;
  TPausedEvent pause(grid->OnSelectCell);
  TPausedEvent enter(grid->OnEnter);
  // Makes the clicked row current before ShowData reloads the grid, as the selection has not
  // finished yet.
  SetOf(druh)->SetAktualniPrvek(element);
  OtevriOchrPrir(element);
  ShowData();
}

// Ctrl+Delete removes the current row after a question; Down on the last row appends one. Other
// keys pass through unchanged.
void TFBzl2000::GridKeyDown(TDruh druh, uint16_t& key, TShiftState shift) {
  TStringGridMuj* grid = Grid(druh);
  // The question box and the reload run inside this handler, so a further key must not start it
  // again.
  TPausedEvent pause(grid->OnKeyDown);
  if (key == VK_DELETE && (shift & ssCtrl)) {
    if (AskDotaz("Ověření příkazu", Info(druh).deleteQuestion) != rtl::mrYes) return;
    // The row under the cursor is the one deleted.
    if (TObecnyLesniPrvek* row = grid->RowElement(grid->Row()); row && grid->ObLesMN())
      grid->ObLesMN()->SetAktualniPrvek(row);
    // The set and the stand are fetched again after the question, and the current element set just
    // above is the one handed over.
    if (TPorost* por = Porost(); por && SetOf(druh))
      DeleteFromStand(*por, druh, dynamic_cast<TObecnyLesniPrvek*>(SetOf(druh)->GetAktualniPrvekKdyzJe()));
    ShowData();
  } else if (key == VK_DOWN && grid->Row() == grid->RowCount() - 1) {
    PridejRadek(druh);
    ShowData();
  }
}

// Tidies up when the focus leaves the grid; FormClose also calls it directly for each kind.
void TFBzl2000::GridExit(TDruh druh) {
  TStringGridMuj* grid = Grid(druh);
  TPausedEvent pause(grid->OnExit);
  TPausedEvent select(grid->OnSelectCell);
  // Moves the cursor off the protection column, because GridEnter would otherwise open the dialog
  // as soon as the focus came back. The count is tested since column 1 has to exist.
  if (InColumn(grid, grid->Col(), Info(druh).protection) && grid->ColCount() > 1) grid->SetCol(1);
  TLesniMnozina* set = SetOf(druh);
  TPorost* por = Porost();
  if (!set || !por) return;
  // A row left numbered 0 goes as the grids' empty rows go: freed when never
  // stored, else removed through the stand, so that the save deletes its row.
  bool removed = false;
  // The number is compared as text: of rows "12", "0" and "7" only the middle one goes.
  for (TElement* e : set->Prvky())
    if (auto* element = dynamic_cast<TObecnyLesniPrvek*>(e); element && element->GetPropValue(Info(druh).number) == "0") {
      RemoveDetailRow(*element, [&](TObecnyLesniPrvek& row) { DeleteFromStand(*por, druh, &row); });
      removed = true;
    }
  if (removed) ShowData();
}

// Opens the code list beside the kind cell; a double click in another column does nothing.
void TFBzl2000::GridDblClick(TDruh druh) {
  const TDruhInfo& info = Info(druh);
  TStringGridMuj* grid = Grid(druh);
  if (!InColumn(grid, grid->Col(), info.kindColumn)) return;
  Application().ProcessMessages();
  // A kind the code list does not know is cleared before the list opens.
  if (auto* element = grid->RowElement(grid->Row()); element && !element->GetPropBoolean(info.validKind)) {
    element->SetPropValue(info.kindColumn, "");
    grid->Reload();
  }
  TComboBoxCiselnikProGrid* combo = Combo(druh);
  if (!combo->Visible()) {
    auto* panel = static_cast<TControl*>(grid->Parent());
    // The box starts at the left edge of the next column, so the kind cell stays visible.
    int left = grid->Left() + grid->GetColumnLeft(grid->Col() + 1);
    // The width runs to 5 short of the panel's edge: in a panel 925 wide, a left of 500 gives 925
    // - 500 - 5 = 420. The top lies one row height below the top of the grid.
    combo->SetBounds(left, grid->Top() + grid->RowHeights(0), panel->Width() - left - 5, combo->Height());
    combo->SetVisible(true);
    // The list opens in the box that has the focus, so that the keys go to it.
    combo->SetFocus();
    combo->SetDroppedDown(true);
  } else {
    combo->SetFocus();
  }
  Application().ProcessMessages();
}

// Closing is never refused here, as the close action is left unchanged.
void TFBzl2000::FormClose(TObject*, TCloseAction&) {
  for (TDruh druh : kDruhy) {
    TStringGridMuj* grid = Grid(druh);
    // Storing comes before GridExit, so that a number just typed over the 0 is in the element when
    // rows at 0 are looked for.
    if (grid->ObLesMN() && !grid->GetPouzeCteni()) grid->StoreToSet();
    GridExit(druh);
  }
  Application().ProcessMessages();
}

// The unit is set between construction and ShowModal because OnShow reads it. The form lives on
// the stack and is gone when the call returns.
void ShowBzl2000(TLesniCelek* unit) {
  TFBzl2000 form;
  form.LesniCelek = unit;
  form.ShowModal();
}
