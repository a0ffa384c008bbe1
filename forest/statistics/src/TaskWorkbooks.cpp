/*
 * Fills the task workbooks from the TUkoly rows of a set, three sheet rows to a stand and at most
 * five stands to a page. Write drives the work: it fills the first head, places each stand, and
 * adds total lines and a new page where the page is full or the next row belongs to another
 * district or administration. All steps write at the shared next free row r_ and move it on. The
 * rows must arrive sorted by administration and district, because groups are found by comparing
 * neighbours.
 */
#include "statistics/TaskWorkbooks.h"

#include <cstdint>
#include <string>
#include <vector>

#include "forest/PlanDates.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "statistics/ExcelHelper.h"
#include "statistics/SummaryWorkbooks.h"
#include "statistics/UkolyMN.h"
#include "unit/LesniCelek.h"

namespace {

constexpr int kFirstDataRow = 13;
constexpr int kStandsPerPage = 5;

// The area and volume sums of one level (page, district, administration, unit).
struct TTaskSums {
  double Area = 0;
  int32_t Volume = 0;
};

class TTaskWorkbook {
 public:
  TTaskWorkbook(TSummaryWorkbookRun& run) : run_(run), progress_(run.Entry.Number == 28) {}

  void Write(const std::vector<TUkoly*>& rows) {
    FirstPageHead(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
      Stand(*rows[i]);
      // The last row leaves before the page check, so exactly five stands do not open an empty
      // second page; the closing totals follow the loop.
      if (i + 1 == rows.size()) break;
      const TUkoly& next = *rows[i + 1];
      if (next.NSprava == rows[i]->NSprava && next.NRevir == rows[i]->NRevir) {
        // With seven stands in one district, the fifth brings j_ to 5, the page total and a new
        // page follow, and the other two go there.
        if (j_ < kStandsPerPage) continue;
        r_ += 2;
        Line(page_, "", 9, 10);
      } else {
        Line(page_, "", 0, 0);
        Line(district_, "celkem za revír : ", 5, 6);
        if (next.NSprava != rows[i]->NSprava) Line(administration_, "celkem za správu : ", 7, 8);
      }
      NewPage(next);
    }
    Line(page_, "", 19, 20);
    Line(district_, "celkem za revír : ", 21, 22);
    Line(administration_, "celkem za správu : ", 23, 24);
    Line(unit_, "celkem za celé LHC : ", 25, 26);
    Step(27);
    // Stand and Line copy from these template rows, so they can go only after the last total.
    ExcelDeleteRows(7, 12, r_);
    Step(28);
  }

 private:
  void Step(int step) {
    if (progress_ && step > 0) ShowStatusText("do ukTV.xlt " + std::to_string(step) + " ", run_.Unit.ProgressEdit);
  }

  void FirstPageHead(const std::vector<TUkoly*>& rows) {
    TLHC* lhc = run_.Unit.GetLHC();
    ExcelFillNamesFromView(lhc, nullptr);
    ExcelSetText(1, 3, std::to_string(lhc->LHC_KOD) + " - " + lhc->LHC_NAZ);
    ExcelSetText(1, 16, lhc->LHP_OD);
    ExcelSetText(1, 18, " - ");
    ExcelSetText(1, 19, lhc->LHP_DO);
    if (!rows.empty()) OrganisationCells(3, *rows.front());
    const int32_t year = YearNumberOfDate(lhc->LHP_OD);
    for (int k = 0; k < 10; ++k) ExcelSetText(6, 10 + k, std::to_string(year + k));
  }

  static void OrganisationCells(int row, const TUkoly& task) {
    ExcelSetText(row, 3, std::to_string(task.NSprava));
    ExcelSetText(row, 6, std::to_string(task.NRevir));
  }

  void Stand(const TUkoly& task) {
    for (int k = 0; k < 3; ++k) {
      Step(1 + k);
      ExcelCopyRowCells(7 + k, r_ + k);
    }
    Step(4);
    ExcelSetText(r_, 1, std::to_string(task.NOdd) + " " + task.NDil + " " + task.NPor + " " + task.NEtaz);
    ExcelSetText(r_, 3, std::to_string(task.NVEK));
    ExcelSetNumber(r_, 4, false, task.NPSK_P);
    ExcelSetText(r_, 5, std::to_string(task.NZAS_CEL));
    ExcelSetNumber(r_, 6, false, task.NPlochaTezby);
    ExcelSetText(r_, 7, std::to_string(task.NObjemTezby));
    ExcelSetText(r_, 8, std::to_string(task.NNalehavost));
    ExcelSetText(r_, 9, std::to_string(task.NNasobnost));
    // All four levels grow together, so a total line can restart its own level without touching
    // the wider ones.
    for (TTaskSums* sums : {&page_, &district_, &administration_, &unit_}) {
      AccumulateArea(sums->Area, task.NPlochaTezby);
      sums->Volume += task.NObjemTezby;
    }
    r_ += 3;
    ++j_;
  }

  // A total line on a copy of template row 11; its sums start again.
  void Line(TTaskSums& sums, const char* label, int stepBefore, int stepAfter) {
    Step(stepBefore);
    ExcelCopyRowCells(11, r_);
    Step(stepAfter);
    if (*label) ExcelSetText(r_, 1, label);
    ExcelSetNumber(r_, 6, false, sums.Area);
    ExcelSetText(r_, 7, std::to_string(sums.Volume));
    // sums refers to the caller's member, so this restarts that level at zero.
    sums = TTaskSums{};
    ++r_;
  }

  // A page break, the head copied from the first page and the next row's
  // administration and district.
  void NewPage(const TUkoly& next) {
    j_ = 0;
    ExcelAddPageBreak(r_, 1);
    for (int k = 0; k < 4; ++k) {
      Step(11 + k);
      ExcelCopyRowCells(1 + k, r_ + k);
    }
    Step(15);
    double height = 0;
    ExcelCopyRows(5, 6, r_ + 4, true, height);
    Step(17);
    Step(18);
    OrganisationCells(r_ + 2, next);
    // The head takes six rows, four copied singly and two together: with r_ at 30 it fills 30 to
    // 35, its administration and district stand in row 32, and the next stand starts at 36.
    r_ += 6;
  }

  TSummaryWorkbookRun& run_;
  const bool progress_;
  int r_ = kFirstDataRow;
  int j_ = 0;
  TTaskSums page_, district_, administration_, unit_;
};

}  // namespace

void WriteTaskWorkbook(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  TTaskWorkbook(run).Write(ElementsOf<TUkoly>(&set));
}

void RegisterTaskWorkbooks() {
  // The five entries share one layout and differ in template, output and set.
  for (int n = 28; n <= 32; ++n) RegisterSummaryWorkbookLayout(n, WriteTaskWorkbook);
}
