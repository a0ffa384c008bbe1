#pragma once
// Banded report layouts. A layout (TQuickRep) runs over a data set and is made
// of bands: title, page header, column header, detail, group header and
// footer, summary and page footer. The bands carry labels, data texts and
// expressions (with sums). Prepare() lays the bands out on A4 pages and keeps
// the pages as data: the bands printed and the text and place of each of
// their controls. Print() draws the pages on the process printer as a job of
// their own; Preview() hands them to the installed preview.
//
// Units: control positions and band heights are screen pixels at 96 per inch,
// as the layouts are designed; drawing scales them to the device. The page
// set-up is in millimetres.
//
// A layout lives as long as its program wants: captions, band heights and
// switches set by one use stay for the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "print/Canvas.h"
#include "print/Printer.h"
#include "print/Types.h"
#include "rtl/Object.h"

namespace db {
class TDataSet;
}
namespace print::report {
class Expression;
struct Row;
}  // namespace print::report

class TQuickRep;
class TQRBand;

enum TQRBandType {
  rbTitle, rbPageHeader, rbColumnHeader, rbDetail, rbGroupHeader, rbGroupFooter, rbSummary, rbPageFooter
};

template <>
struct rtl::EnumNames<TQRBandType> {
  static const std::vector<std::string>& Names();
};
template <>
struct rtl::EnumNames<TAlignment> {
  static const std::vector<std::string>& Names();
};

// ---------------------------------------------------------------------------
// Controls of a band.
class TQRControl : public TObject {
  SX_CLASS(TQRControl)
 public:
  TQRControl();
  ~TQRControl() override;

  std::string Name;
  // Within the band, in layout units.
  int Left = 0;
  int Top = 0;
  int Width = 65;
  int Height = 17;
  TAlignment Alignment = TAlignment::taLeftJustify;
  TFont Font;  // Arial 10 unless set
  // A disabled control prints nothing.
  bool Enabled = true;

  TQRBand* Band() const { return band_; }

  // ---- for the layout ----
  // The text printed for the row (the group's first or last row in group
  // bands, the last row in footers and the summary).
  virtual std::string PrintText(const print::report::Row& row) = 0;

 private:
  friend class TQRBand;
  TQRBand* band_ = nullptr;
};

// A fixed text; captions are changed at run time.
class TQRLabel : public TQRControl {
  SX_CLASS(TQRLabel)
 public:
  std::string Caption;
  std::string PrintText(const print::report::Row& row) override { return Caption; }
};

// The value of a field of the current row. A field the data set lacks (the
// field name is matched without regard to case) and an empty value print
// nothing. A number is shown in the display format Mask ("0.00", "00.0")
// when one is given, else as the data set renders the field.
class TQRDBText : public TQRControl {
  SX_CLASS(TQRDBText)
 public:
  db::TDataSet* DataSet = nullptr;  // the layout's data set when not set
  std::string DataField;
  std::string Mask;
  // The text breaks into lines within Width, at blanks (a word wider than
  // Width at its characters); the control and its band grow to hold every
  // line, so nothing of a long text is lost.
  bool WordWrap = false;
  std::string PrintText(const print::report::Row& row) override;
};

// An expression of fields, constants and sums (print/ReportExpression.h
// describes the language). Sums count every row of the data set from the
// start of the report, or, with ResetAfterPrint, since the control last
// printed: per group in a group footer, per page in a page footer. A number
// is shown in the display format Mask; an empty value (a division by 0)
// prints nothing.
class TQRExpr : public TQRControl {
  SX_CLASS(TQRExpr)
 public:
  TQRExpr();
  ~TQRExpr() override;

  std::string Expression;
  std::string Mask;
  bool ResetAfterPrint = false;
  std::string PrintText(const print::report::Row& row) override;

  // ---- for the layout ----
  // The parsed expression; raises Exception "Chybný výraz ..." for a text
  // that is no expression.
  print::report::Expression& Parsed();
  void Accumulate(const print::report::Row& row);
  void Reset();

 private:
  std::unique_ptr<print::report::Expression> parsed_;
};

// ---------------------------------------------------------------------------
// Bands.
class TQRBand : public TObject {
  SX_CLASS(TQRBand)
 public:
  TQRBand();
  ~TQRBand() override;

  std::string Name;
  TQRBandType BandType = rbDetail;
  // Layout units. A band of height 0 prints nothing (a group header still
  // starts its group).
  int Height = 20;
  // A disabled band prints nothing; the groups and sums go on.
  bool Enabled = true;

  TQuickRep* Report() const { return report_; }

  // Adds a control owned by the band.
  template <class T>
  T& Add(const std::string& name) {
    auto c = std::make_unique<T>();
    T& ref = *c;
    ref.Name = name;
    AddControl(std::move(c));
    return ref;
  }
  void AddControl(std::unique_ptr<TQRControl> control);
  int ControlCount() const { return int(controls_.size()); }
  TQRControl& Controls(int i) const { return *controls_.at(size_t(i)); }

 private:
  friend class TQuickRep;
  TQuickRep* report_ = nullptr;
  std::vector<std::unique_ptr<TQRControl>> controls_;
};

// A group header: a new group starts when the value of Expression changes
// from one row to the next; the FooterBand of the group that ends prints
// before the header of the next. Groups nest in the order of their bands.
class TQRGroup : public TQRBand {
  SX_CLASS(TQRGroup)
 public:
  TQRGroup();
  ~TQRGroup() override;

  std::string Expression;
  TQRBand* FooterBand = nullptr;

  print::report::Expression& Parsed();

 private:
  std::unique_ptr<print::report::Expression> parsed_;
};

// ---------------------------------------------------------------------------
// Prepared pages: what a layout prints, as data.
struct TQRPrintedControl {
  std::string Name;
  std::string Text;
  // On the page, in layout units.
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  TAlignment Alignment = TAlignment::taLeftJustify;
  TFont Font;
  // A wrapping data text's lines, top to bottom (Text holds the whole text);
  // empty for a text printed on one line.
  std::vector<std::string> Lines;
};

struct TQRPrintedBand {
  std::string Name;
  TQRBandType BandType = rbDetail;
  int Top = 0;  // on the page, layout units
  int Height = 0;  // the band's, grown by wrapped texts
  std::vector<TQRPrintedControl> Controls;

  // The text of the named control (without regard to case); "" when none.
  std::string Text(std::string_view control) const;
  // Every text of the band, left to right.
  std::vector<std::string> Texts() const;
};

struct TQRPage {
  int Number = 0;  // 1 for the first page
  int Width = 0;   // layout units
  int Height = 0;
  std::vector<TQRPrintedBand> Bands;

  std::vector<const TQRPrintedBand*> BandsOf(TQRBandType type) const;
};

// ---------------------------------------------------------------------------
enum : uint8_t { FirstPageHeader = 1, LastPageFooter = 2 };
using TQROptions = uint8_t;

// The printer settings a layout keeps for its jobs.
struct TQRPrinterSettings {
  int OutputBin = 0;  // index into TPrinter::Bins(); 0 is the first bin
  bool Duplex = false;
  int Copies = 1;
};

// May clear printReport to stop the preview or the print.
using TQRBeforePrintEvent = std::function<void(TQuickRep& sender, bool& printReport)>;

class TQuickRep : public TObject {
  SX_CLASS(TQuickRep)
 public:
  TQuickRep();
  ~TQuickRep() override;

  std::string Name;
  db::TDataSet* DataSet = nullptr;  // opened by Prepare when closed, and closed again
  std::string ReportTitle;          // the print job's name

  // Page set-up: A4 in millimetres.
  TPrinterOrientation Orientation = poPortrait;
  double PaperWidth = 210;
  double PaperLength = 297;
  double LeftMargin = 10;
  double RightMargin = 10;
  double TopMargin = 10;
  double BottomMargin = 10;
  // FirstPageHeader: the page header prints on the first page too;
  // LastPageFooter: the page footer prints on the last page too.
  TQROptions Options = FirstPageHeader | LastPageFooter;
  // An empty data set still gives one page with the title, the column
  // header and the summary; otherwise it gives no page.
  bool PrintIfEmpty = false;

  TQRPrinterSettings PrinterSettings;
  TQRBeforePrintEvent BeforePrint;

  // The bands in the order they were added.
  TQRBand& AddBand(TQRBandType type, const std::string& name);
  TQRGroup& AddGroup(const std::string& name);
  int BandCount() const { return int(bands_.size()); }
  TQRBand& Bands(int i) const { return *bands_.at(size_t(i)); }
  TQRBand* FindBand(std::string_view name) const;
  // A control of any band, by name without regard to case; nullptr when none.
  TQRControl* FindControl(std::string_view name) const;
  // Every control of every band, band by band.
  std::vector<TQRControl*> Controls() const;

  // The page in layout units, after the orientation.
  int PageWidth() const;
  int PageHeight() const;

  // Lays the bands out over the rows of the data set.
  void Prepare();
  const std::vector<TQRPage>& Pages() const { return pages_; }
  int PageCount() const { return int(pages_.size()); }

  // Prepares and prints the pages on the process printer (Printer()) as a
  // job of their own, with the layout's orientation, bin and duplex; the
  // printer's settings are restored afterwards. Nothing when BeforePrint
  // says no; without a page the user is told the layout is empty
  // (EmptyReportMessage) and no job starts.
  void Print();
  // Prepares the pages and shows them through the installed preview; returns
  // when the preview is closed. Nothing when BeforePrint says no.
  void Preview();

  // Draws a prepared page on a canvas at the canvas's resolution, the top
  // left corner of the sheet at (originX, originY) device pixels.
  void DrawPage(TCanvas& canvas, int page, int originX = 0, int originY = 0) const;

 private:
  bool AskBeforePrint();

  std::vector<std::unique_ptr<TQRBand>> bands_;
  std::vector<TQRPage> pages_;
};

// ---------------------------------------------------------------------------
// The preview: shows the prepared pages of a layout and returns when closed.
// Programs install the preview window; without one nothing is shown (a batch
// run), and tests install a recorder.
using TQRPreviewHandler = std::function<void(TQuickRep& report)>;
void SetReportPreview(TQRPreviewHandler handler);
const TQRPreviewHandler& ReportPreview();

// What the user is told of a layout without a page (its table has no row
// and it does not print when empty), with its title when it has one.
std::string EmptyReportMessage(const TQuickRep& report);

// Records the pages of every preview while it lives, and restores the
// previous handler when it goes.
class TQRPreviewRecorder {
 public:
  TQRPreviewRecorder();
  ~TQRPreviewRecorder();
  TQRPreviewRecorder(const TQRPreviewRecorder&) = delete;
  TQRPreviewRecorder& operator=(const TQRPreviewRecorder&) = delete;

  std::vector<std::vector<TQRPage>> Previews;
  // Run after recording, with the layout still previewing (tests print from it).
  std::function<void(TQuickRep&)> OnPreview;

 private:
  TQRPreviewHandler previous_;
};
