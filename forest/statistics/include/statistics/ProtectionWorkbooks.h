#pragma once
// The nature-protection workbooks (entries 2 and 3 of the workbook run):
// SkOchrPrir lists, kind by kind, the protected areas with their zones, the
// organisation groups and divisions inside them and totals per group, zone,
// area and kind; OchrPrSum gives one line per area (and zone) with its share
// of the unit's area and totals per area of the zoned kinds and per kind.

class TSouhrnnaMnozina;
class TSummaryWorkbookRun;

// Registers the layouts of entries 2 and 3 with the workbook run.
void RegisterProtectionWorkbooks();

void WriteSkOchrPrir(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WriteOchrPrSum(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
