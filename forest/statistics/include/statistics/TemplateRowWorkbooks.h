#pragma once
// The summary workbooks built from template rows: fixed rows near the top of
// the template hold the formats of a data, heading or total row; each is
// copied onto the next free row and filled, and the template rows are
// deleted at the end so that the written rows move up into their place.
// Entries 6 and 33 to 48 of the workbook run (two of them only fill fixed
// cells).

class TSouhrnnaMnozina;
class TSummaryWorkbookRun;

// Registers the layouts of entries 6 and 33 to 48 with the workbook run.
void RegisterTemplateRowWorkbooks();

// The layouts, by their workbook.
void WriteHS_LT(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WritePLO(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WriteLVS(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WriteTrof(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WriteLT_LT(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WriteCilHS(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WritePlVek(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WritePocJPRL(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WritePlZAL_DR(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WritePlVychZAs(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WriteSkBzlJpOst(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WriteKatParKod(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
// One workbook per threat zone "A", "B", "C", "D" and the empty zone, each
// opened and saved here; a zone without rows makes no workbook.
void WritePlDrImise(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WriteLoupani(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WriteVybLHPPazdur(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
void WriteOrpFenKl(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
