#pragma once
// The statistics items of the main window's menus "Sestavy dle LČR",
// "Sestavy dle LČR do XLS" and "Úkoly LHP": one row per item in menu order,
// with the workbook an XLS item opens and the message shown when it is
// missing.
#include <functional>
#include <string>
#include <vector>

#include "ui/FormTable.h"

class TFVybHkPt;
class TStatusControl;

struct TStatisticsItem {
  const char* Name;
  const char* Parent;
  const char* Caption;
  const char* Workbook = nullptr;  // XLS items: the workbook of the vypocty folder
  const char* Message = nullptr;   // shown when that workbook is missing
  bool Visible = true;
};
const std::vector<TStatisticsItem>& StatisticsMenuItems();

// The menu rows of the items, appended after the window's own rows (each
// parent keeps its "Proveď výpočty" first).
void AppendStatisticsMenuRows(std::vector<TMenuRow>& rows);

// The workbook pattern: the workbook (a name of the system, "X.xls") of the
// vypocty folder of `dataDir` handed to the desktop's application when it
// exists; otherwise the message. Whether it was opened.
bool OpenStatisticsWorkbook(const std::string& dataDir, const std::string& workbook, const std::string& message);

// What an item does; empty for the items whose report is not available, which
// stay disabled.
using TStatisticsCommand = std::function<void(TFVybHkPt&, TStatusControl*)>;
TStatisticsCommand StatisticsCommand(const TStatisticsItem& item);
// Whether the item has its command (the care plans: their writer's hand-over
// is installed).
bool StatisticsItemAvailable(const std::string& name);
