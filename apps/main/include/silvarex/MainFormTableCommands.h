#pragma once
// The main window's commands for the management-set tables and a few tools:
// the editors of the "Číselníky PHS" menu, "Co je nového", "Barva",
// "Zálohuj", and four entries of the general pop-up menu ("Uprav ID v
// ODDELENI.DB", "Vlož porost do dílce", "První znak PSK dle Vorna",
// "Vygeneruj data pro Vorna"). BindTableCommands builds the menu and binds
// the buttons and entries of a main window.
#include <functional>
#include <string>
#include <vector>

#include "ui/FormTable.h"

class TMainForm;
class TOvr98;

// Binds the interventions, MZD and thinning editors into the "Číselníky
// PHS" menu (built by BuildManagementSetMenu when it is not yet), builds the
// four general entries and binds the other buttons of the group.
void BindTableCommands(TMainForm& form);

// The menu's commands, each letting queued messages run before it creates
// its dialog and after it frees it.
void CisHsCommand(TMainForm& form);
void MzdTablesCommand(TMainForm& form);
void ThinningTablesCommand(TMainForm& form);

// "Barva": the colour mark of the last-left field toggled (aqua and yellow).
void ToggleLastFieldColour(TMainForm& form);
// "Uprav ID v ODDELENI.DB".
void RepairDivisionLinks(TOvr98& module);
// "Vlož porost do dílce".
void InsertStandCommand(TMainForm& form);
// "První znak PSK dle Vorna".
void ParkMarkToNoteCommand(TMainForm& form);
// "Vygeneruj data pro Vorna": the park's dBase table chosen by the user.
void GenerateParkDataCommand(TMainForm& form);
// The same on a given table file.
void GenerateParkData(TMainForm& form, const std::string& dbfPath);
// "Zálohuj".
void BackupCommand(TMainForm& form);

