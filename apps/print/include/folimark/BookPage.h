#pragma once
// The printed management book, stand by stand: the arguments of one stand's
// pages, the state of the composer while it lays them out, and the
// operations that place the header, the stand groups, the footer and the
// records pages, decide which pages are really printed and count every page.
//
// Positions are layout centimetres on a sheet 28.6 wide and 20 high,
// converted to device pixels with halves rounded to even.
#include <cstdint>
#include <string>

#include "rtl/Colors.h"

class TCanvas;
class TPorost;
class TDilec;
class TOddeleni;
class TPorostniSkupina;
class TSeznamStranek;
class TBookPrintSurface;

// Everything one stand's pages are printed with, in the order the book
// dialog hands it over. PageCounter, LinePos and PageSuppressed come back.
struct TStandPrintArgs {
  TPorost* Stand = nullptr;
  int32_t PageCounter = 0;           // the number of the next page
  int32_t OnlyPage = 0;              // 0 all
  int32_t FromPage = 0;              // 0 no lower bound
  int32_t ToPage = 0;                // 0 no upper bound
  TSeznamStranek* PageList = nullptr;
  bool PrintOwner = false;
  bool PrintMultiplicity = false;
  bool StandInsteadOfCompartment = false;
  bool CompartmentAndStand = false;
  bool OnPrinter = true;
  bool RecordsDAZ = false;
  bool RecordsMunicipal = false;
  int32_t PageSide = 0;              // 0..4; 5, 6 the park edition's; 99 none
  TCanvas* Canvas = nullptr;
  int32_t PageWidth = 0;
  int32_t PageHeight = 0;
  bool PrintOwnershipKind = false;
  bool PrintOLH = false;
  bool PrintAfforestationArea = false;
  bool Condensed = false;
  bool CondensedRecords = false;
  bool PrintMeasure = false;
  bool MultiplyMeasureAreas = false;
  bool ZeroInImission = false;
  bool OrgLevelsByVLS = false;
  int32_t ThickLineWidth = 0;        // 0 the default
  bool HideRecordsDesignation = false;
  bool TwoSpaces = false;
  int32_t Language = 0;              // 0 Czech, 1 German, 2 English
  bool PrintRotation = false;
  bool QualityInsteadOfSnags = false;
  bool PrintSection = false;
  bool DistrictInsteadOfSection = false;
  bool PrintTerrainType = false;
  bool WhiteUnderText = false;
  TColor HeaderColour = static_cast<TColor>(0xFFFF);
  std::string BookFontName = "Arial CE";
  bool ColourByCategory = false;
  double TopMarginLines = 2.0833;
  bool FenceRecords = false;
  bool ForestryInsteadOfDistrict = false;
  bool RegenerationInsteadOfAfforestation = false;
  bool SpeciesAreaInsteadOfSnags = false;
  bool HideDivisionArea = false;
  bool NoPageBreaks = false;
  bool PageSuppressed = false;       // reported by ComposeStandPages
  bool PrintOldDesignation = false;
  bool PrintTitleDeed = false;
  bool PrintOwnerName = false;
  bool ThinningPerHectare = false;
  bool PrintGeneticOrigin = false;
  bool ShowPropertyCode = false;
  bool PrintInternalNote = false;
  bool PrintTargetHS = false;
  bool PrintApproachDistance = false;
  int32_t LinePos = 0;               // where the next stand may start; 0 a new page

  // Not handed over by the dialog: the printer the pages are ended on (the
  // program's printer object; none in the preview) and, in the preview, the
  // screen height that bounds the page.
  TBookPrintSurface* Printer = nullptr;
  int32_t ScreenHeight = 0;

  // The header's division area, summed once for the stands of a book that
  // follow one another in one division (the data does not change while a
  // book prints). Arguments used again after the data changed start with
  // AreaOfDivision = nullptr.
  TOddeleni* AreaOfDivision = nullptr;
  int32_t AreaOfDivisionNumber = 0;
  double DivisionArea = 0;
};

// The columns of the state-forest records form, in pixels.
struct TRecordsFormPositions {
  int32_t X86 = 0, X87 = 0, X88 = 0, X89 = 0, X90 = 0, X91 = 0, X92 = 0, X93 = 0, X94 = 0, X95 = 0, X96 = 0,
          X97 = 0, X98 = 0, X99 = 0, X100 = 0, X101 = 0, X102 = 0, X103 = 0, X104 = 0, X105 = 0, X106 = 0,
          X107 = 0, X108 = 0, X109 = 0, X110 = 0, X111 = 0, X112 = 0, X113 = 0, X114 = 0, X116 = 0, X117 = 0,
          X118 = 0, X119 = 0, X120 = 0, X121 = 0, X122 = 0;
  // Every column moved by dx.
  void Shift(int32_t dx);
};

// Positions of the page for its side, in pixels (the base offset included);
// the records form's columns come first.
struct TBookPageGeometry : TRecordsFormPositions {
  int32_t X3 = 0, X4 = 0, X5 = 0, X6 = 0, X7 = 0, X8 = 0, X9 = 0, X10 = 0, X11 = 0, X12 = 0, X13 = 0, X14 = 0,
          X15 = 0;
  // The group strip.
  int32_t X16 = 0, X17 = 0, X18 = 0, X19 = 0, X20 = 0, X21 = 0, X22 = 0, X23 = 0, X24 = 0, X25 = 0;
  // The storey strip; X26 and X39 are the left and right edge of the species
  // table, which the footer follows.
  int32_t X26 = 0, X28 = 0, X29 = 0, X30 = 0, X31 = 0, X32 = 0, X33 = 0, X35 = 0, X36 = 0, X37 = 0, X38 = 0,
          X39 = 0;
  // The species table.
  int32_t X40 = 0, X41 = 0, X42 = 0, X43 = 0, X44 = 0, X45 = 0, X46 = 0, X47 = 0, X48 = 0, X49 = 0, X50 = 0,
          X51 = 0, X52 = 0, X54 = 0, X55 = 0, X56 = 0, X58 = 0, X59 = 0, X60 = 0, X61 = 0, X62 = 0, X63 = 0,
          X64 = 0, X65 = 0, X66 = 0, X67 = 0, X68 = 0, X69 = 0, X70 = 0, X71 = 0, X72 = 0, X73 = 0, X75 = 0,
          X76 = 0, X77 = 0, X78 = 0, X79 = 0, X80 = 0, X81 = 0, X82 = 0, X83 = 0, X84 = 0, X85 = 0;
  int32_t pad5 = 0, hd = 0;
};

// What the state-forest records form is drawn with.
struct RecordsFormLayout {
  bool TwoGaps = false;  // three boxes with one empty row after rows 20 and 31
  std::string BookFontName;
  bool HideDesignation = false;
  bool StandInsteadOfCompartment = false, CompartmentAndStand = false;
  bool CondensedRecords = false;  // condensed records in a normal book
  bool Condensed = false;         // a condensed book
  int32_t SmallSize = 7, NormalSize = 9;
  int32_t Bottom = 0, LineHeight = 0, Top = 0, Inset = 0;
  TRecordsFormPositions Columns;  // X112 = X113 without the fence column
};

struct BookPageContext {
  TStandPrintArgs* A = nullptr;
  TPorost* Stand = nullptr;
  TDilec* Dilec = nullptr;
  TOddeleni* Oddeleni = nullptr;
  TCanvas* Canvas = nullptr;
  int32_t PageWidthPx = 0, PageHeightPx = 0;

  int32_t B = 0;  // base offset of every horizontal position
  TBookPageGeometry G;
  int32_t lh = 0, pad = 0, Hh = 0;
  int32_t SmallSize = 7, ValueSize = 9, BigSize = 12, NormalSize = 9, ThickLine = 3;
  TColor HeaderColour = clYellow;

  int32_t Y = 0, Y0 = 0, PageBottom = 0, Remaining = 0;
  // The top of the current table row.
  int32_t RowY = 0;
  bool RightPage = true;
  bool PageSuppressed = false;
  bool HeaderJustDrawn = false;
  int32_t StatusLines = 2;  // h: rows the special statuses need in the header

  int32_t LX(double cm) const;
  int32_t LY(double cm) const;
  int32_t LXR(double cm) const;
  // A drawn page: not suppressed.
  bool Drawing() const { return !PageSuppressed; }
  // The unit's editions.
  bool Park = false, Vorna = false, Lomav = false;
  bool SelectionForest = false;
};

// Prints the pages of one stand, ending its last page when that page is printed.
void PrintStandPages(TStandPrintArgs& args);
// Lays the pages out without ending the last one; reports PageSuppressed.
void ComposeStandPages(TStandPrintArgs& args);

void ComputePageGeometry(BookPageContext& ctx);
// Side and suppression of page N, then the geometry for that side.
void SetUpPage(BookPageContext& ctx, int32_t n);
// A new printer page for a drawn page, then queued messages run.
void EndBookPage(BookPageContext& ctx);
void EndStandPageIfNeeded(BookPageContext& ctx);
void BreakStandPage(BookPageContext& ctx);
void DrawTitlePage(BookPageContext& ctx);
void DrawFooter(BookPageContext& ctx);
int32_t GroupHeight(BookPageContext& ctx, TPorostniSkupina* group);
bool GroupBreaksPage(BookPageContext& ctx, TPorostniSkupina* group);
bool GroupExceedsSpace(BookPageContext& ctx, int32_t height, TPorostniSkupina* group);
// The header strip: Full with description, nature protection and owner's
// name; with Continue only the positions are computed.
void DrawStandHeader(BookPageContext& ctx, bool full, bool cont);

// The blocks below the header (the stand groups and the records pages).
class TEtaz;
class TDrevina;
class TPoskozeni;
class TZalesneni;
void DrawStandGroupBlock(BookPageContext& ctx, TPorostniSkupina* group);
void DrawStoreyBlock(BookPageContext& ctx, TEtaz* storey, bool headerJustDrawn, bool multiStorey);
void DrawSpeciesColumnHeadings(BookPageContext& ctx);
void DrawStoreyLine(BookPageContext& ctx, TEtaz* storey);
void DrawSpeciesRow(BookPageContext& ctx, TDrevina* species);
void DrawDamageRow(BookPageContext& ctx, TPoskozeni* damage);
void DrawAfforestationRow(BookPageContext& ctx, TZalesneni* row);
void DrawRowRules(BookPageContext& ctx);
void DrawStoreyTotal(BookPageContext& ctx, TEtaz* storey, bool multiStorey);
void DrawGroupTotal(BookPageContext& ctx, TPorostniSkupina* group);
int32_t StoreyLineCount(TEtaz* storey);
// Records pages, page end and short header, then the column headings again.
void BreakTablePage(BookPageContext& ctx);
// The records pages the book asks for after a stand page, each a page of its own.
void DrawRecordsPages(BookPageContext& ctx);
void DrawRecordsPageDAZ(BookPageContext& ctx, bool hideDesignation, TPorost* stand, bool twoGaps);
void DrawRecordsPageMunicipal(BookPageContext& ctx);
// The state-forest form with its left edge at x86 (the layout's columns move with it).
void DrawForestRecordsForm(TCanvas* canvas, TPorost* stand, int32_t x86, const RecordsFormLayout& layout);

// The header's rows of special statuses: h from the stand's statuses.
int32_t StatusLineCount(TPorost* stand);
// Takes the special statuses the book does not print out of the loaded stand.
void RemoveProtectionStatuses(TPorost* stand);
