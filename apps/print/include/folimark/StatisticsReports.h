#pragma once
// The report layouts of Folimark's statistics: the lists of the summary
// tables of the vypocty folder ("Sestavy dle LČR", "Úkoly LHP") and of the
// MZD summary and its code lists. Each layout has a title band with
// QRLabel_LHC and QRLabel_plat, a column header band, a detail band of data
// texts over its table Table1 (the MZD layouts over the tables of TF_MZD)
// and its groups and totals. The layouts are created at the program's start
// and live for the run: captions and band settings one item sets stay until
// another item sets them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Table.h"
#include "folimark/FolimarkForms.h"
#include "print/Report.h"

class TLesniCelek;

class TFolimarkReport : public TQuickRep {
 public:
  // The layout of that class ("TQRFOddOrU"); raises for an unknown class.
  explicit TFolimarkReport(const std::string& layoutClass);
  const std::string LayoutClass;
  db::TTable Table1;
  TQRLabel* QRLabel_LHC = nullptr;
  TQRLabel* QRLabel_plat = nullptr;
  // A label of the layout by name; raises when it has none.
  TQRLabel& Label(std::string_view name) const;
  // A band by name; raises when it has none.
  TQRBand& Band(std::string_view name) const;
  // Binds the layout and its data texts to the data set.
  void Bind(db::TDataSet& dataSet);
};

// The classes of the layouts, in the program's form order.
const std::vector<std::string>& FolimarkReportClasses();

// The form that holds a layout for the run.
class TFolimarkReportForm : public TFolimarkEmptyForm {
  SX_CLASS(TFolimarkReportForm)
 public:
  TFolimarkReportForm(const std::string& layoutClass, const std::string& caption);
  std::unique_ptr<TFolimarkReport> Report;
};
// The program's living layout of the class; nullptr when none was created.
TFolimarkReport* LivingFolimarkReport(std::string_view layoutClass);

// The preview pattern: the first output bin, the unit's header in
// QRLabel_LHC and QRLabel_plat.
void SetReportHeader(TFolimarkReport& report, TLesniCelek& unit);
// The heading printed on the first page (QRLabNaz) and the report's title
// after it: the print job, the preview's caption, the proposed PDF name and
// the empty-report message name what the page shows. The title is the
// heading without its surrounding blanks and a trailing ":".
void SetReportHeading(TFolimarkReport& report, const std::string& heading);
// The ten year labels QRLabRok1..10 from the plan's start: the year of
// LHP_OD (YearOfDate; 0 when none) and the nine years after.
void SetYearColumns(TFolimarkReport& report, const std::string& lhpOd);
// The increment labels from the first row of the open table: "b.k." for
// Bez_Kury "ANO", "s k." for another value, plain without the field.
void SetBarkLabels(TFolimarkReport& report);
// The first preview of the Holar task list moves every control 50 to the
// right; later previews find the title set and move nothing.
void ShiftHolarOnFirstUse(TFolimarkReport& report);
