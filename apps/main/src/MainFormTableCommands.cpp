/*
 * The main window's menu entries and buttons act here on the loaded unit: table dialogs, the
 * repair of division links, a stand's insertion, a colour toggle, a backup and the filling of
 * divisions from a dbf table. BindTableCommands hangs the commands on the controls, and they look
 * up the unit and the current position only when clicked. That position is shared with the form
 * and can change when a command presses a form button through PrClick, so it is taken again after
 * such a press.
 */
#include "silvarex/MainFormTableCommands.h"

#include "codelists/CiselNerion.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "forest/PropertyDescriptors.h"
#include "rtl/Application.h"
#include "rtl/Colors.h"
#include "rtl/Dialogs.h"
#include "rtl/StringList.h"
#include "silvarex/CodeTableWindows.h"
#include "silvarex/MainForm.h"
#include "silvarex/ManagementSetEditors.h"
#include "silvarex/ManagementSetGrids.h"
#include "silvarex/ManagementSetMenu.h"
#include "store/Ovr98.h"
#include "ui/ExtCtrls.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"
#include "unit/S_OznBZ.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"
#include "CurrentElement.h"

namespace {

// Queued messages run before a dialog is created and after it is freed.
template <class F>
void WithMessagesRun(F&& body) {
  Application().ProcessMessages();
  body();
  Application().ProcessMessages();
}

bool Blocked(TMainForm& form) { return form.Settings.ZablokovatZmenyVPHS; }
std::string PhsFolder(TMainForm& form) { return form.LesniCelek ? form.LesniCelek->GetPHSNazev() : std::string(); }
// GetOvr98 is asked for only after HasOvr98 confirms it. The result is null without a unit or
// without that module, so callers that use its tables must test it.
TOvr98* Module(TMainForm& form) {
  return form.LesniCelek && form.LesniCelek->HasOvr98() ? form.LesniCelek->GetOvr98() : nullptr;
}

struct TPosition4 {
  TOddeleni* odd = nullptr;
  TDilec* dil = nullptr;
  TPorost* por = nullptr;
  TPorostniSkupina* psk = nullptr;
};
// Each level is looked up inside the one above, so a null level leaves all the lower ones null.
// The result is a snapshot: after a command that moves the position its pointers must not be
// relied on.
TPosition4 Current(TMainForm& form) {
  TPosition4 p;
  if (!form.LesniCelek) return p;
  TLHC* lhc = form.LesniCelek->GetLHC();
  p.odd = lhc ? CurrentOf<TOddeleni>(lhc->GetOddeleniMN()) : nullptr;
  p.dil = p.odd ? CurrentOf<TDilec>(p.odd->GetDilecMN()) : nullptr;
  p.por = p.dil ? CurrentOf<TPorost>(p.dil->GetPorostMN()) : nullptr;
  p.psk = p.por ? CurrentOf<TPorostniSkupina>(p.por->GetPorostniSkupinaMN()) : nullptr;
  return p;
}

void ReleaseNotesCommand() {
  WithMessagesRun([] {
    TFSpCoJeNov dialog;
    dialog.ShowModal();
  });
}

// The general pop-up's entries handled here.
const std::vector<TMenuRow>& GeneralMenuRows() {
  static const std::vector<TMenuRow> rows = {
      {"UpravIdVOddeleni1", "", "Uprav ID v ODDELENI.DB"},
      {"VlozPorostDoDilce1", "", "Vlož porost do dílce"},
      {"PrvniZnakPSKDleVorna1", "", "První znak PSK dle Vorna"},
      {"VygenerujDataProVorna1", "", "Vygeneruj data pro Vorna"},
  };
  return rows;
}

}  // namespace

void CisHsCommand(TMainForm& form) {
  if (!form.LesniCelek) return;
  bool declined = false;
  WithMessagesRun([&] {
    TFSPCisHS dialog;
    dialog.LesniCelek = form.LesniCelek;
    dialog.Modul = Module(form);
    dialog.StGrmHSZasahPhs->SetPouzeCteni(Blocked(form));
    dialog.ShowModal();
    // The flag is copied out because the dialog is destroyed when this lambda ends, while the
    // reload below waits until the queued messages have run.
    declined = dialog.OdmitnutoUlozeni;
  });
  if (declined) form.LesniCelek->GetCiselNerion()->LoadSetsFromDir(PhsFolder(form), false);
}

void MzdTablesCommand(TMainForm& form) {
  WithMessagesRun([&] { ShowMzdTables(PhsFolder(form), Blocked(form)); });
}

void ThinningTablesCommand(TMainForm& form) {
  TOvr98* m = Module(form);
  if (!m) return;
  WithMessagesRun([&] { ShowThinningTables(m->Tb_probir, PhsFolder(form), Blocked(form)); });
}

void ToggleLastFieldColour(TMainForm& form) {
  const std::string last = LastExitedControl();
  if (last.empty()) return;
  // A name with "#" stands for a grid cell: "Grid#POR" gives the grid "Grid" and the property
  // "POR". A name without it is a single-field control, handled further down.
  const size_t hash = last.find('#');
  if (hash != std::string::npos) {
    auto* grid = dynamic_cast<TStringGridMuj*>(form.FindControl(last.substr(0, hash)));
    if (!grid) return;
    // The name carries no row, so the element comes from the row the grid stands on now.
    TObecnyLesniPrvek* element = grid->RowElement(grid->Row());
    if (!element) return;
    ToggleEnteredColour(element, last.substr(hash + 1));
    RefreshGridIfVisible(grid);
    return;
  }
  auto* field = dynamic_cast<TStringGridMujJednoPole*>(form.FindControl(last));
  if (!field || !field->Prvek()) return;
  ToggleEnteredColour(field->Prvek(), field->JmenoProperty);
  field->Reload();
  field->FieldEdited = true;
  field->SetVisible(false);
  field->SetVisible(true);
}

void RepairDivisionLinks(TOvr98& module) {
  if (!module.TB_LHC.Active()) module.TB_LHC.Open();
  if (!module.TB_ODD.Active()) module.TB_ODD.Open();
  module.TB_LHC.First();
  module.RelinkDivisionsToUnit();
}

void InsertStandCommand(TMainForm& form) {
  TPosition4 p = Current(form);
  // Taken before the button press below, which can change the current stand. It stays null when
  // there was none.
  TPorost* remembered = p.por;
  if (p.dil) {
    TPorostMN* stands = p.dil->GetPorostMN();
    std::string previous;
    bool ascending = true;
    for (TElement* e : stands->Prvky()) {
      auto* s = static_cast<TPorost*>(e);
      if (!previous.empty() && s->POR < previous) ascending = false;
      previous = s->POR;
    }
    // Sorting is done only when some stand's POR is lower than the one before it, as in "1", "3",
    // "2"; a list already in order is left alone.
    if (!ascending) stands->SortByProperty("POR", true);
  }
  form.RefreshDisplay();
  form.PrClick(form.ButPrPor);
  TPosition4 after = Current(form);
  // Only a current stand named "-" is taken as the new one to place; if the press left another
  // stand current, nothing is inserted.
  if (after.dil && after.por && after.por->POR == "-")
    InsertStandIntoCompartment(after.dil->GetPorostMN(), remembered);
  form.RefreshDisplay();
  if (TStringGridMujJednoPole* grid = form.Field("StGrm1POR"))
    if (grid->CanFocus()) grid->SetFocus();
}

void ParkMarkToNoteCommand(TMainForm& form) {
  if (!form.LesniCelek) return;
  {
    TLHCPrezCele view;
    view.LHC = form.LesniCelek->GetLHC();
    // The work is done by the property's setter, reached through a temporary view over the unit's
    // LHC. The note field is reloaded afterwards to show the changed text.
    view.SetPropValue("PrvniMistoPSKDleVORNADoPozn", "");
  }
  if (TStringGridMujJednoPole* note = form.Field("StGrm1TxtNepis")) {
    note->Reload();
    if (TObecnyLesniPrvek* psk = note->Prvek()) psk->BylEditovan = true;
  }
}

namespace {

std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// Joins all digits found anywhere in the text, so "12a3" gives 123 and a text without digits gives
// 0. The joined number must fit an int, or std::stoi throws.
int32_t DigitsOf(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits.empty() ? 0 : std::stoi(digits);
}

// Pads on the left to the form searched for in the division list: 7 becomes "  7", while 1234
// stays as it is.
std::string RightIn3(int32_t number) {
  std::string s = std::to_string(number);
  return s.size() >= 3 ? s : std::string(3 - s.size(), ' ') + s;
}

}  // namespace

// Walks the table once, comparing each row only with the current position. Rows of one division,
// and of one compartment within it, must therefore follow each other. The division current at the
// start takes the first row's number.
void GenerateParkData(TMainForm& form, const std::string& dbfPath) {
  if (!form.LesniCelek) return;
  const bool ask = form.Settings.PtatSeNaUkladani;
  form.Settings.PtatSeNaUkladani = false;
  // Puts the user's setting back on every way out, an exception included; while the table is
  // worked through, the setting is off.
  struct Restore {
    TMainForm& form;
    bool ask;
    ~Restore() { form.Settings.PtatSeNaUkladani = ask; }
  } restore{form, ask};
  db::TTable park;
  park.SetTableName(dbfPath);
  park.Open();
  park.First();
  while (!park.Eof()) {
    const int32_t oddeleni = park.FieldByName("ODDELENI").AsInteger();
    TPosition4 p = Current(form);
    if (p.odd && p.odd->ODD != oddeleni) {
      if (TStringList* names = form.LesniCelek->GetSeznamOddeleni()) {
        const int index = names->IndexOf(RightIn3(p.odd->ODD));
        // The list entry is changed along with the number, or the list would still show the old
        // one.
        if (index >= 0) (*names)[index] = RightIn3(oddeleni);
      }
      p.odd->ODD = oddeleni;
      p.odd->BylEditovan = true;
    }
    const std::string dilec = WithoutBlanks(park.FieldByName("DILEC").AsString());
    p = Current(form);
    if (!p.dil || p.dil->DIL != dilec) {
      // A compartment named "-" is used up by renaming it; the button is pressed only when the
      // current one already has a real name or there is none. Stands below follow the same rule.
      if (!p.dil || p.dil->DIL != "-") form.PrClick(form.ButPrDil);
      p = Current(form);
      if (p.dil) {
        p.dil->DIL = dilec;
        p.dil->BylEditovan = true;
      }
    }
    const std::string porost = WithoutBlanks(park.FieldByName("POROST").AsString());
    p = Current(form);
    if (!p.por || p.por->POR != porost) {
      if (!p.por || p.por->POR != "-") form.PrClick(form.ButPrPor);
      p = Current(form);
      if (p.por) {
        p.por->POR = porost;
        p.por->BylEditovan = true;
        // Blanks go first and commas become slashes, so "1, 2" is handed on as "1/2".
        std::string kats = WithoutBlanks(park.FieldByName("KATS").AsString());
        for (char& c : kats)
          if (c == ',') c = '/';
        // A stand "-" stored before keeps its categories' rows no longer:
        // the save deletes them.
        p.por->ReplaceKategorie1(kats);
        for (TElement* e : p.por->GetKategorie1MN()->Prvky())
          if (auto* k = dynamic_cast<TObecnyLesniPrvek*>(e)) k->BylEditovan = true;
        p = Current(form);
        if (p.psk) {
          p.psk->PSK = "99 ";
          p.psk->CIL_HS = DigitsOf(park.FieldByName("TVL").AsString());
          p.psk->TypManag = park.FieldByName("MANAGEMENT").AsString();
          p.psk->NP_KOD = 66;
          p.psk->NP_Z_KOD = DigitsOf(park.FieldByName("ZONA").AsString());
          p.psk->BylEditovan = true;
        }
      }
    }
    park.Next();
    // Looks ahead to the next row: a different number calls for another division, which the next
    // pass then renumbers. The end of the table is tested first, so no extra division is started
    // after the last row.
    if (!park.Eof() && park.FieldByName("ODDELENI").AsInteger() != (Current(form).odd ? Current(form).odd->ODD : 0))
      form.PrClick(form.ButPrOdd);
  }
  park.Close();
  form.RefreshDisplay();
  rtl::ShowMessage("hotovo");
}

void GenerateParkDataCommand(TMainForm& form) {
  std::string path;
  SelectFile(PhsFolder(form), "Tabulka porostů národního parku", "*.dbf", path, true);
  // Both an empty path and this marker text mean that no file was chosen.
  if (path.empty() || path == "NicSeNevybralo") return;
  GenerateParkData(form, path);
}

void BackupCommand(TMainForm& form) {
  if (!form.LesniCelek) return;
  BackupDataDirectory(PhsFolder(form), form.LesniCelek->GetZdrojNazev(), &form);
}


void BindTableCommands(TMainForm& form) {
  // The "Číselníky PHS" menu is the management-set menu's; its three
  // editors of the interventions, MZD and thinning tables are bound here.
  if (form.PopupCisPHS && form.PopupCisPHS->Items().Count() == 0) BuildManagementSetMenu(form);
  // Tested apart from the building above, so the handlers are set even when the menu was already
  // filled. The items must exist by now, since they are looked up by name.
  if (form.PopupCisPHS) {
    MenuItemByName(form, "MICisHS").OnClick = [&form](TObject*) { CisHsCommand(form); };
    MenuItemByName(form, "MIMzdHs").OnClick = [&form](TObject*) { MzdTablesCommand(form); };
    MenuItemByName(form, "MIProbir").OnClick = [&form](TObject*) { ThinningTablesCommand(form); };
  }
  // The first entry's presence shows that the menu is already built, so a repeated call adds no
  // second set. The handlers hold the form by reference and must not outlive it.
  if (form.PopupMenu1 && !form.FindComponent("UpravIdVOddeleni1")) {
    BuildMenu(form, *form.PopupMenu1, GeneralMenuRows());
    MenuItemByName(form, "UpravIdVOddeleni1").OnClick = [&form](TObject*) {
      if (TOvr98* m = Module(form)) RepairDivisionLinks(*m);
    };
    MenuItemByName(form, "VlozPorostDoDilce1").OnClick = [&form](TObject*) { InsertStandCommand(form); };
    MenuItemByName(form, "PrvniZnakPSKDleVorna1").OnClick = [&form](TObject*) { ParkMarkToNoteCommand(form); };
    MenuItemByName(form, "VygenerujDataProVorna1").OnClick = [&form](TObject*) { GenerateParkDataCommand(form); };
  }
  if (form.ButCoJeNov) form.ButCoJeNov->OnClick = [](TObject*) { ReleaseNotesCommand(); };
  if (form.Button8) form.Button8->OnClick = [&form](TObject*) { ToggleLastFieldColour(form); };
  if (form.ButZaloh) form.ButZaloh->OnClick = [&form](TObject*) { BackupCommand(form); };
}
