#pragma once
// The button "Číselníky PHS" of the main window and its pop-up menu of the
// management set's code lists and tables. Each entry lets queued window
// messages run, opens its editor for the unit of the main window (tables of
// the management-set folder read-only while the window's block
// ZablokovatZmenyVPHS is on) and lets messages run again afterwards.
#include <string>
#include <vector>

#include "db/Value.h"
#include "silvarex/StandCategoriesEditor.h"

class TMainForm;
class TOvr98;
class tciselnik;

// What the editors need of the main window's unit.
struct TManagementSetContext {
  std::string PhsFolder;    // the management-set folder
  std::string CisSchuPath;  // its table of contract-protected areas
  bool Blocked = false;
  bool SeparateTablesInUse = true;  // DoplnovatKtgZvlOchrZeSamostTabulek
  TOvr98* Module = nullptr;         // the 1998 data module (none for other sources)
  tciselnik* Ciselnik = nullptr;
  TStandKey Key;       // the current division, compartment and stand
  db::Value MajKod;    // the current stand's owner code (null without a stand)
  db::Value KuKod;     // the current stand group's cadastre (null without one)
};
TManagementSetContext ManagementSetContext(TMainForm& form);

// The entries of the menu: item name and caption, in order.
struct TManagementSetEntry {
  const char* Name;
  const char* Caption;
};
const std::vector<TManagementSetEntry>& ManagementSetEntries();

// Fills the menu PopupCisPHS with the entries and makes ButCisPHS open it.
// The interventions code list, the MZD tables and the thinning tables
// ("MICisHS", "MIMzdHs", "MIProbir") are wired by their editors.
void BuildManagementSetMenu(TMainForm& form);
// Where the menu opens: window left + button left - 100, window top + panel
// top + button top + button height + 20.
void ManagementSetMenuPoint(TMainForm& form, int& x, int& y);
