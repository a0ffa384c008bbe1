#pragma once
// The management book in an Excel workbook, basic layout: the template
// "vzorPok1" holds in its first 28 rows one block of rows for each part of a
// stand page, for right pages (rows 2-13) and for left pages (rows 15-26).
// Each part of a stand copies its block below everything written so far and
// fills its cells; the heights of the current page are summed so that a
// stand group that would not fit starts a new page.
#include <cstdint>

class TEdit;
class TPorost;
struct TBookOptions;

// The sheet row at which the next template block is copied (the dialog sets
// it to 28 when it opens the template) and whether the current page is a
// left page.
extern int32_t ExcelBookRow;
extern bool ExcelBookLeftPage;

// Writes all pages of the stand. Progress (may be nullptr) shows each stand
// group's full designation. PageNumber is printed in each stand header and
// advanced at each page break; PageSide 1-3 puts even pages on the left, 0
// every page, 4 none, other values keep the side. PageHeight in points.
void ExcelBookWriteStand(TEdit* Progress, TPorost* Stand, int32_t& PageNumber, int32_t PageSide, double PageHeight,
                         const TBookOptions& Options);
// Deletes the template rows 1 to 28, so that the book starts at the top.
void ExcelBookFinish();
