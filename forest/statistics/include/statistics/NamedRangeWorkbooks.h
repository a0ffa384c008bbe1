#pragma once
// The list workbooks placed by defined names: every row of a set goes
// relative to the cell named "Zacatek"; the inserted kinds first insert one
// sheet row at the row named "konec", so that whatever the template holds
// below the data moves down with it. Entries 1, 4, 5 and 7 to 27 of the
// workbook run: stands by category, storeys by category and management set,
// divisions by organisation level, thinnings, fellings and their reasons,
// clearings, stock-determination methods, multi-storey stands, species
// volumes, increments and felled volumes.

class TSouhrnnaMnozina;
class TSummaryWorkbookRun;

// Registers the layouts of entries 1, 4, 5 and 7 to 27 with the workbook run.
void RegisterNamedRangeWorkbooks();
