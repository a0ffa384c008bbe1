#pragma once
// The summary workbooks of a forest unit: after the summary tables, the same
// sets are written into workbooks made from the layout templates in
// "sablony" beside the program and saved in "vypocty" of the data directory.
//
// One table lists the 48 workbook entries in the order of the run (template,
// output, set, sort property, kind of save). The cell layouts are functions
// that register themselves for their entries; the run skips an entry that
// has no layout yet. Each layout fills the open workbook only: opening the
// template, the first save under "zzz", the sort and the final save are the
// run's frame. The one entry with several outputs (the imission zones)
// opens and saves its workbooks itself through the run it is handed.
#include <string>
#include <utility>

#include "statistics/LesniCelekSummaries.h"

class TLesniCelek;
class TSouhrnnaMnozina;

// How an entry saves its finished workbook.
enum class TWorkbookSave : char {
  Explicit = 'E',  // the old file deleted, then saved; a failure shown with the full path
  Helper = 'H',    // ExcelSaveToVypocty
};

struct TSummaryWorkbookEntry {
  int Number;                // 1 .. 48, the place in the run
  const char* Template;      // in sablony, without extension
  const char* Output;        // in vypocty, without extension (entry 45: the stem)
  TSummarySlot Slot;         // the unit's set
  const char* SortProperty;  // ascending; nullptr: none
  TWorkbookSave Save;
  // The save message begins "Nepodařilo se uložení do souboru ** ".
  bool StarredMessage;
  // The template may be missing: the entry is then skipped silently.
  bool OptionalTemplate;
  // The layout opens and saves its workbooks itself (one per output).
  bool OwnWorkbooks;
};

constexpr int kSummaryWorkbookCount = 48;
// The entries in the order of the run.
const TSummaryWorkbookEntry* SummaryWorkbookEntries();
const TSummaryWorkbookEntry& SummaryWorkbookEntry(int number);

// What a layout gets: the unit, the data directory and its entry, and, for
// a layout that makes its own workbooks, the frame's opening and saving.
class TSummaryWorkbookRun {
 public:
  TSummaryWorkbookRun(TLesniCelek& unit, std::string dataDir, const TSummaryWorkbookEntry& entry)
      : Unit(unit), DataDir(std::move(dataDir)), Entry(entry) {}
  TLesniCelek& Unit;
  const std::string DataDir;
  const TSummaryWorkbookEntry& Entry;
  // The entry's template opened (visible) and saved at once as "zzz".
  void OpenTemplate() const;
  // The current workbook saved under the output name as the entry saves.
  void SaveAs(const std::string& output) const;
};

using TSummaryWorkbookLayout = void (*)(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set);
// The layout of an entry (replacing one registered before); nullptr removes it.
void RegisterSummaryWorkbookLayout(int number, TSummaryWorkbookLayout layout);
TSummaryWorkbookLayout SummaryWorkbookLayout(int number);

// The workbooks of every set whose run flag is on, in the order of the
// entries. A failed connection test, or a failure while the first entry
// opens its template, shows "Sestavy nebudou uloženy v XLS. Nepodařilo se
// navázat spojení sExcelem" and ends the run; a failed save is shown and
// the run goes on; any other failure while a workbook is filled ends the
// run and reaches the caller (the workbooks saved before stay).
void WriteSummariesToExcel(TLesniCelek& unit);

// The division list built again and the first division loaded as the
// current one: the unit's ReloadDivisions under the name the workbook run
// uses.
void ReloadFirstDivision(TLesniCelek& unit);
