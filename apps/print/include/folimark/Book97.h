#pragma once
// The database-driven management book: one stand of the 1997 data module
// printed page by page (PrintStand97), with its page geometry, the column
// stops of left and right pages, the page sides and numbering, the fit test
// of a stand group, the page footer and the column header of the stand
// table. The blocks drawn inside a page (the stand header, the stand group
// with its storeys and rows) and the forest-records pages are drawn through
// TBook97Blocks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCanvas;
class TBookPrintSurface;
class TOvr;

// The options of the book dialog that the renderer reads.
struct TBook97Options {
  bool PrintOwner = false;
  bool MultiplyInterventionArea = false;
  bool PrintArea = false;
  bool RelativeSiteIndexByStandard = false;
  bool Compressed = false;
  bool AfforestationArea = false;
  bool PrintManager = false;
  bool PrintOwnershipKind = false;
  bool CompartmentAndStand = false;
  bool StandInsteadOfCompartment = false;
  bool UrgencyWithCount = false;
};

// The column stops of one page side, in pixels.
struct TBook97Stops {
  int HeadLeft = 0, HeadRight = 0, HeadDivision = 0, HeadDivisionEnd = 0, HeadArea = 0, HeadAreaEnd = 0,
      HeadOwner = 0, HeadRegion = 0, HeadUnit = 0, HeadValidity = 0, HeadPageLabel = 0, HeadLevel2 = 0,
      HeadPageEnd = 0;
  int Group[7] = {};
  int Storey[8] = {};
  int T[30] = {};
};
// The stops of a page W pixels wide (PageWidth - 2): margin L(0.1) on left
// pages, L(1.4) on right pages, each stop rounded on its own.
TBook97Stops Book97Stops(int W, bool rightPage);

// What the composer reads of the stand's groups: by default the stand-group
// table of the 1997 module linked to its current stand.
class TBook97Groups {
 public:
  virtual ~TBook97Groups() = default;
  virtual void First() = 0;
  virtual bool Eof() = 0;
  virtual void Next() = 0;
  // The length of the current group's note (PS_POZN.DB "Poznamka").
  virtual int NoteLength() = 0;
  // The print line count of each storey of the current group, from the
  // current storey to the last (the storey table rewound afterwards).
  virtual std::vector<int> StoreyLineCounts() = 0;
};
std::unique_ptr<TBook97Groups> Book97GroupsOf(TOvr& ovr);

struct TBook97Layout;

// The blocks of the page: the stand header (First: with the description
// rows), the stand group with its storeys, and the records pages' contents.
// Each draws only on a page that is not skipped and moves the Y cursor.
struct TBook97Blocks {
  std::function<void(TBook97Layout&, bool first)> StandHeader;
  std::function<void(TBook97Layout&)> StandGroup;
  std::function<void(TBook97Layout&)> EnterpriseRecordsGrid;
  std::function<void(TBook97Layout&)> MunicipalRecordsPage;
};
// The blocks the program draws with (filled by the block drawing).
TBook97Blocks& Book97Blocks();

// The arguments of one call.
struct TBook97Args {
  int32_t* PageNumber = nullptr;  // in/out
  int32_t OnlyPage = 0;
  TBook97Options Options;
  int PageHeight = 0;
  int PageWidth = 0;
  TCanvas* Canvas = nullptr;
  int PrintMode = 0;  // 0 .. 4
  bool MunicipalRecords = false;
  bool EnterpriseRecords = false;
  bool ToPrinter = true;
  // The printer the sheets go to (ToPrinter); the preview's screen height otherwise.
  TBookPrintSurface* Printer = nullptr;
  int ScreenHeight = 0;
  TBook97Groups* Groups = nullptr;
  const TBook97Blocks* Blocks = nullptr;
};

// The page state of one stand.
struct TBook97Layout {
  explicit TBook97Layout(const TBook97Args& args);
  const TBook97Args& Args;
  TCanvas* Canvas;
  const TBook97Options& Options;
  int32_t& PageNumber;
  int LabelSize, ValueSize = 9, HeadlineSize, GroupTextSize, FooterSize = 3;
  int ThickPen, ThinPen = 1;
  int W, H;
  int Bottom;
  int h, Pad, SmallPad, LabelStep;
  int Top;
  double FirstLineFactor, SecondLineFactor;
  int HeaderHeight;
  TBook97Stops Stops;
  bool RightPage = false;
  bool Skip = false;
  int Y = 0;
  int NextBlockY = 0;
  bool HeaderJustDrawn = false;
  bool SeveralStoreys = false;
  // The top of the storey block being drawn.
  int StoreyTop = 0;
  // The accumulators of the storey and the stand group (drawn by the blocks).
  int StoreyShare = 0, StoreyStockHa = 0, StoreyDeadStock = 0, StoreyStock = 0, StoreyThinningVolume = 0,
      StoreyRegenerationVolume = 0, StoreyAfforestationPercent = 0;
  double StoreyAfforestationArea = 0, StoreyThinningArea = 0, StoreyRegenerationArea = 0;
  int GroupStockHa = 0, GroupDeadStock = 0, GroupStock = 0;
  // The pages drawn (not skipped), in order, and the sheets started.
  std::vector<int32_t> DrawnPages;

  int L(double x) const;
  int V(double y) const;
  // RX(x) = L(x / 24.1 x 21), the unit of the records grid.
  int RX(double x) const;
  int Remaining() const { return Bottom - NextBlockY; }
};

// The side of the page numbered PageNumber: Skip, RightPage and the stops
// (the title page before page 2 in mode 2 and before page 1 in mode 3).
void ChoosePageSide97(TBook97Layout& layout);
// "Hospodářská kniha" centred on its own sheet (printer only, OnlyPage < 1).
void PrintTitlePage97(TBook97Layout& layout);
// A new sheet after a drawn page; in the preview the next page lies lower.
void NextPage97(TBook97Layout& layout);
// PageNumber + 1 and its side: a stand page or a records page begins.
void BeginPage97(TBook97Layout& layout);
int StandGroupHeight97(TBook97Layout& layout);
bool StandGroupDoesNotFit97(TBook97Layout& layout);
void DrawPageFooter97(TBook97Layout& layout);
// The records pages, a new page and the continuation header.
void FinishPage97(TBook97Layout& layout);
// Before a row: a page break when the cursor is below the bottom, the
// column header repeated at the top of the next page.
void BreakPageIfBelow97(TBook97Layout& layout);
void DrawColumnHeader97(TBook97Layout& layout, int y0);
void DrawEnterpriseRecordsPage97(TBook97Layout& layout);
void DrawMunicipalRecordsPage97(TBook97Layout& layout);

// The name of a code as the stand header prints it after the code: the part
// after the first "-"; shorter than `limit` it is one line, else the first
// `limit` characters cut back to their last blank, and the rest from there.
struct TCodeName97 {
  std::string First, Second;  // Second empty: one line
};
TCodeName97 SplitCodeName97(const std::string& name, size_t limit);
// A description in lines at most `width` pixels wide in the canvas's font:
// each the longest start of the remaining text cut back to a blank; a word
// wider than the row is broken at the width, so the layout always ends.
std::vector<std::string> BreakTextLines97(TCanvas& canvas, const std::string& text, int width);

// Prints the page block of the current stand of the 1997 module.
void PrintStand97(const TBook97Args& args);
