#pragma once
// The area table by stands: for one division, or for the whole forest unit,
// the area of every stand split by cadastral area and by the 17 kinds of
// unstocked and other land, with stand, division and unit totals, drawn on a
// printer canvas or on the preview's picture.
//
// Positions are layout units of a sheet 28.6 wide and 20 high; every distance
// is turned into pixels on its own (halves to even) and added in pixels.
// The rich-text control and the output table travel with every line drawn,
// for the outputs that write the same lines as text and as table rows.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "print/Canvas.h"
#include "rtl/Colors.h"

class TOddeleni;
class TPorost;
class TLesniMnozina;
class TRichEdit;
class TOvr98;
class TBookPrintSurface;
namespace db {
class TDataSet;
}

// Everything one table is drawn with, in the order the dialogs hand it over.
// PageCounter comes back.
struct TAreaTableArgs {
  TOddeleni* Division = nullptr;       // none for the whole-unit summary
  int32_t PageCounter = 0;             // the last page drawn; every header adds one
  int32_t OnlyPage = 0;                // 0, or the one page that is really drawn
  TCanvas* Canvas = nullptr;
  TRichEdit* RichText = nullptr;       // the text lines, when given
  db::TDataSet* OutputTable = nullptr; // one appended row per line, when given
  int32_t PageWidth = 0, PageHeight = 0;
  bool OnPrinter = false;              // page ends start printer pages; else pages follow below on the picture
  bool WholeUnit = false;
  TLesniMnozina* Divisions = nullptr;  // source of the summary; none: DivisionList
  bool StandColumn = false;            // "Tisknout porost"
  bool OwnerLine = false;              // "Tisknout majitele"
  bool TallHeader = false;             // header 4.5 units high, kind labels in 9 pt
  TColor TotalColour = clYellow;
  std::string FontName = "Arial CE";
  bool OwnerColumn = false;            // owner in every line, no other areas, no last column
  int32_t PrintMode = 0;               // 0..4, the page-side rule
  double WidthCoefficient = 1.0, HeightCoefficient = 1.0;
  uint8_t Language = 0;                // 0 Czech, 2 English; others: no title, no headings
  db::TDataSet* DivisionList = nullptr;  // field ODD, read from its current row

  // Not handed over by the dialogs: the printer whose pages end (the
  // program's printer object when none) and the data module the summary
  // loads divisions from.
  TBookPrintSurface* Printer = nullptr;
  TOvr98* Ovr98 = nullptr;
};

// The code of land-use kind k (1..17: RP ... DB unstocked land, ZC ... DJ other land).
const char* AreaTableKindCode(int k);

// An area with two decimals within 6 (line values, kind areas) or 8 (stand
// ground and PUPFL totals) significant digits.
std::string AreaTableArea(double value, int precision = 6);
// The stand's categories with overlaps.
std::string AreaTableCategories(TPorost* stand);

// Column edges and row heights in pixels. K[0] is E7, K[k] closes kind k,
// K[17] is E8.
struct TAreaTableLayout {
  int32_t E0 = 0, E1 = 0, E2 = 0, E3 = 0, E4 = 0, E5 = 0, E6 = 0, E7 = 0, E8 = 0, E9 = 0, E10 = 0, E11 = 0;
  std::array<int32_t, 18> K{};
  int32_t T = 0;      // top of the header
  int32_t HB = 0;     // bottom of the header
  int32_t R = 0;      // row height
  int32_t TextDown = 0;  // texts start this far below a row's top (0.1)
  int32_t KindInset = 0; // kind numbers start this far right of the column's edge (0.1)
};
TAreaTableLayout AreaTableLayout(const TAreaTableArgs& a, bool wide, int32_t pageOffset);

// The page side of page number `page`: the wide left margin (2.0 instead of
// 0.9) and whether the page is marked (laid out, but not drawn).
struct TAreaTablePageSide {
  bool Wide = false;
  bool Marked = false;
};
TAreaTablePageSide AreaTablePageSide(int32_t printMode, int32_t page, int32_t onlyPage);

// One call's drawing: the arguments, the layout of the current page, where
// the next line goes and where the page ends.
class TAreaTableDrawing {
 public:
  explicit TAreaTableDrawing(TAreaTableArgs& args);
  TAreaTableDrawing(const TAreaTableDrawing&) = delete;
  TAreaTableDrawing& operator=(const TAreaTableDrawing&) = delete;

  TAreaTableArgs& A;
  TAreaTableLayout L;
  int32_t Offset = 0;   // of the page on the screen picture
  int32_t Bottom = 0;   // where the page ends
  int32_t Y = 0;        // the top of the next line
  bool Marked = false;

  // The canvas drawn on: on a marked page one that only measures.
  TCanvas& Canvas() { return Marked ? silent_ : *A.Canvas; }
  TRichEdit* RichText() const { return A.RichText; }
  db::TDataSet* OutputTable() const { return A.OutputTable; }
  int32_t X(double units) const;
  int32_t Yu(double units) const;
  void SetMarked(bool marked);
  // The table's font at the size, regular or bold, turned by 90 degrees when
  // asked; texts are drawn without background.
  void Font(int size, bool bold = false, bool turned = false);
  void Pen(int width, TPenStyle style = psSolid);
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

 private:
  TCanvas silent_;
};

// The header of a new page: page counter, page side, layout, title, owner
// line (of the division's current stand, or `ownerText` without a
// division), headings and rules. The next line goes below it.
void DrawAreaTableHeader(TAreaTableDrawing& d, const std::string& ownerText);
// Ends the page: a new printer page (none after a marked page), or on the
// screen the next page 1.1 screen heights further down.
void AreaTablePageBreak(TAreaTableDrawing& d);
// Whether the stand's lines and its total fit above the page's end.
bool StandBlockFits(TAreaTableDrawing& d, TPorost* stand);
// The stand's cadastre, unstocked-land, other-land and other-area lines and
// its total; a page end first when it does not fit, unless it is the first.
void DrawStandBlock(TAreaTableDrawing& d, TPorost* stand, bool first);
void DrawStandTotalRow(TAreaTableDrawing& d, TPorost* stand);
void DrawDivisionTotalRow(TAreaTableDrawing& d, TOddeleni* division);

void DrawAreaTableOfDivision(TAreaTableArgs& a);
void DrawAreaTableSummary(TAreaTableArgs& a);
// The table of the division, or with WholeUnit the unit summary; draws on
// the canvas given and neither starts nor ends a print job.
void OutputAreaTableOfOddeleni(TAreaTableArgs& a);
// One division on the printer (the program's printer object unless another
// is given), the page scaled by the coefficients, total rows yellow.
void PrintAreaTableOfOddeleni(TOddeleni* division, int32_t& pageCounter, int32_t onlyPage, db::TDataSet* divisionList,
                              uint8_t language, double heightCoefficient, double widthCoefficient, int32_t printMode,
                              bool ownerColumn, const std::string& fontName, bool tallHeader, bool ownerLine,
                              bool standColumn, TBookPrintSurface* printer = nullptr);
