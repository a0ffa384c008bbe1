/*
 * Builds the popup menu of the management set and connects its entries to the windows that edit
 * the set's tables. A click gathers a fresh TManagementSetContext from the main form, with folder,
 * code lists, module and current forest position, and passes it to the entry's handler. The table
 * of names and captions in ManagementSetEntries drives the menu rows, and the handlers are
 * attached to the items by the same names.
 */
#include "silvarex/ManagementSetMenu.h"

#include "codelists/Ciselnik.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Application.h"
#include "rtl/Files.h"
#include "silvarex/CodeTableWindows.h"
#include "silvarex/MainForm.h"
#include "silvarex/ManagementSetGrids.h"
#include "silvarex/ProtectionTablesEditor.h"
#include "store/Ovr98.h"
#include "ui/FormTable.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"
#include "unit/S_OznBZ.h"
#include "CurrentElement.h"

// Collects what the windows need from the form's present state. With no unit loaded just Blocked
// is filled in, so handlers must cope with empty paths and a null module.
TManagementSetContext ManagementSetContext(TMainForm& form) {
  TManagementSetContext c;
  c.Blocked = form.Settings.ZablokovatZmenyVPHS;
  TLesniCelek* unit = form.LesniCelek;
  if (!unit) return c;
  c.PhsFolder = unit->GetPHSNazev();
  c.Ciselnik = unit->GetCiselnik();
  c.Module = unit->GetOvr98();
  if (c.Module) {
    // The table's file name is joined to the set's folder; the added delimiter keeps the two
    // apart.
    c.CisSchuPath = rtl::IncludeTrailingPathDelimiter(c.PhsFolder) + c.Module->Tb_cisSchu.GetTableName();
    c.SeparateTablesInUse = c.Module->ModelOptions.DoplnovatKtgZvlOchrZeSamostTabulek;
  }
  TLHC* lhc = unit->GetLHC();
  // Each level is looked up in the current element of the level above, so the first null makes all
  // deeper ones null too.
  auto* odd = lhc ? CurrentOf<TOddeleni>(lhc->GetOddeleniMN()) : nullptr;
  auto* dil = odd ? CurrentOf<TDilec>(odd->GetDilecMN()) : nullptr;
  auto* por = dil ? CurrentOf<TPorost>(dil->GetPorostMN()) : nullptr;
  auto* psk = por ? CurrentOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()) : nullptr;
  // The key is filled as deep as the selection goes: with a current division and section but no
  // stand, Odd and Dil are set and Por keeps its initial value.
  if (odd) c.Key.Odd = odd->ODD;
  if (dil) c.Key.Dil = dil->DIL;
  if (por) {
    c.Key.Por = por->POR;
    c.MajKod = db::Value::Text(por->MAJ_KOD);
  }
  // The cadastre code comes from the stand group, one level below the owner code. Without a
  // current group it is not set, a case ShowCadastresGrid tests for.
  if (psk) c.KuKod = db::Value::Int(psk->KU_KOD);
  return c;
}

// The order here is the order in which rows are handed to the menu. The names double as keys for
// Command, so a renamed entry needs the same change in BuildManagementSetMenu.
const std::vector<TManagementSetEntry>& ManagementSetEntries() {
  static const std::vector<TManagementSetEntry> entries = {
      {"MICisHS", "Číselníky hosp.souborů"},
      {"MIMzdHs", "MZD dle LT a HS"},
      {"MIKatPor", "Seznam kategorií porostů"},
      {"MIMajetky", "Číselník majetků"},
      {"MIOLH", "Číselník OLH"},
      {"MIKatastry", "Číselník katastrů"},
      {"MIOrgUr", "Číselník správ a revírů"},
      {"MIOznBZ", "Meze bezlesí, jiných a ost. "},
      {"MIProbir", "Probírky"},
      {"MIPltLt", "PLT dle  LT"},
      {"MISmlChrUz", "Smluv.chr.území"},
      {"MIKtgZvlOchr", "Ktg, zvlst a ochr. prir."},
  };
  return entries;
}

// Adds up the offsets of form, panel and button to place the menu 100 to the left of the button
// and 20 below its lower edge. With tops of 100, 30 and 5 and a button height of 25, y is 180.
void ManagementSetMenuPoint(TMainForm& form, int& x, int& y) {
  x = form.Left() + form.ButCisPHS->Left() - 100;
  y = form.Top() + form.Panel1->Top() + form.ButCisPHS->Top() + form.ButCisPHS->Height() + 20;
}

namespace {

// The command of an entry: messages run before the dialog is made and after it is gone.
void Command(TMainForm& form, const char* item, std::function<void(const TManagementSetContext&)> open) {
  // The handler keeps its own copy of open but a reference to the form, so the form must outlive
  // the menu item. The context is taken at the click, after waiting messages have run, and so
  // follows the current selection.
  MenuItemByName(form, item).OnClick = [&form, open](TObject*) {
    Application().ProcessMessages();
    open(ManagementSetContext(form));
    Application().ProcessMessages();
  };
}

}  // namespace

void BuildManagementSetMenu(TMainForm& form) {
  std::vector<TMenuRow> rows;
  for (const TManagementSetEntry& e : ManagementSetEntries()) rows.push_back({e.Name, "", e.Caption});
  // The items must exist before the Command calls below look them up by name.
  BuildMenu(form, *form.PopupCisPHS, rows);
  form.ButCisPHS->OnClick = [&form](TObject*) {
    int x = 0, y = 0;
    ManagementSetMenuPoint(form, x, y);
    form.PopupCisPHS->Popup(x, y);
  };
  Command(form, "MIKatPor", [](const TManagementSetContext& c) {
    ShowStandCategories(c.PhsFolder, c.CisSchuPath, c.Ciselnik, c.Blocked, c.SeparateTablesInUse, c.Key);
  });
  Command(form, "MIMajetky", [](const TManagementSetContext& c) { ShowOwnersGrid(c.PhsFolder, c.Blocked, c.MajKod); });
  // The module's own OLH table goes along so that it can be closed while columns are added;
  // without a module, null is passed.
  Command(form, "MIOLH", [](const TManagementSetContext& c) {
    ShowForestManagersGrid(c.PhsFolder, c.Blocked, c.Module ? &c.Module->TB_OLH : nullptr);
  });
  Command(form, "MIKatastry",
          [](const TManagementSetContext& c) { ShowCadastresGrid(c.PhsFolder, c.Blocked, c.KuKod); });
  Command(form, "MIOrgUr", [](const TManagementSetContext& c) { ShowOrganisationGrids(c.PhsFolder, c.Blocked); });
  Command(form, "MIOznBZ", [](const TManagementSetContext&) {
    TS_OznBZ dialog;
    dialog.ShowModal();
  });
  Command(form, "MIPltLt", [](const TManagementSetContext& c) {
    // The table shown belongs to the module, so without one the click does nothing.
    if (!c.Module) return;
    TFPLT_LT window;
    window.ShowTable(c.Module->Tb_PLT_LT);
  });
  Command(form, "MISmlChrUz", [](const TManagementSetContext& c) {
    if (!c.Module) return;
    TFSmlChrUz window;
    window.ShowTable(c.Module->Tb_cisSchu);
  });
  // The module is passed by reference, hence the null test first.
  Command(form, "MIKtgZvlOchr", [](const TManagementSetContext& c) {
    if (c.Module) ShowProtectionTables(*c.Module, c.CisSchuPath, c.Ciselnik, c.SeparateTablesInUse);
  });
}
