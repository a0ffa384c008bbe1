/*
 * Lays out and paginates the stand book for a printer or a screen preview. PrintStand97 walks the
 * stand groups, breaks the page before a group that does not fit, and leaves the contents to the
 * callbacks in Args.Blocks. All steps share one TBook97Layout: Y is the row being drawn,
 * NextBlockY the top of the next block, Top and Bottom the page's limits, and Skip marks a page
 * that is numbered but not printed. BeginPage97 sets number, side and Skip of a page, and
 * NextPage97 ends it. Stops holds the column positions for the current side.
 */
#include "folimark/Book97.h"

#include <cmath>

#include "db/Table.h"
#include "folimark/BookPrinter.h"
#include "framework/CanvasText.h"
#include "framework/Utilities.h"
#include "print/Canvas.h"
#include "store/Ovr97.h"

namespace {

// Rounded to the nearest integer, halves to the even neighbour.
int Rnd(double x) { return static_cast<int>(std::nearbyint(x)); }

// The storeys of the current stand group and the note of the group, read
// from the 1997 module's tables linked to its current stand.
class TOvrGroups final : public TBook97Groups {
 public:
  explicit TOvrGroups(TOvr& ovr) : ovr_(ovr) {}
  void First() override { ovr_.TB_SK.First(); }
  bool Eof() override { return ovr_.TB_SK.Eof(); }
  void Next() override { ovr_.TB_SK.Next(); }
  int NoteLength() override {
    db::TTable& notes = ovr_.TB_PS_POZN;
    // Eof and Bof together mean that the table has no record, so there is no note to measure.
    if (notes.Eof() && notes.Bof()) return 0;
    return static_cast<int>(notes.FieldByName("Poznamka").AsString().size());
  }
  std::vector<int> StoreyLineCounts() override {
    std::vector<int> counts;
    // Reads from wherever TB_ETAZ stands, so it has to stand on its first storey on entry. Going
    // back to the first afterwards keeps this true for the next call.
    for (; !ovr_.TB_ETAZ.Eof(); ovr_.TB_ETAZ.Next()) counts.push_back(StoreyPrintLineCount97(ovr_));
    ovr_.TB_ETAZ.First();
    return counts;
  }

 private:
  TOvr& ovr_;
};

}  // namespace

// The returned object keeps only a reference, so ovr must outlive it.
std::unique_ptr<TBook97Groups> Book97GroupsOf(TOvr& ovr) { return std::make_unique<TOvrGroups>(ovr); }

// One shared set of callbacks, created at the first call and handed out for changing.
TBook97Blocks& Book97Blocks() {
  static TBook97Blocks blocks;
  return blocks;
}

TBook97Stops Book97Stops(int W, bool rightPage) {
  auto L = [W](double x) { return LayoutToPixelsX(W, x); };
  // The margin M moves everything built with S, while L alone gives a plain width. Right pages are
  // shifted by 1.4 layout units, left pages by 0.1.
  const int M = rightPage ? L(1.4) : L(0.1);
  auto S = [&](double x) { return L(x) + M; };
  TBook97Stops s;
  s.HeadLeft = S(1.2);
  s.HeadRight = S(22.3);
  if (!rightPage) {
    s.HeadDivision = s.HeadLeft;
    s.HeadDivisionEnd = S(3.1);
    s.HeadArea = S(3.1);
    s.HeadAreaEnd = S(5.1);
    s.HeadOwner = S(5.1);
    s.HeadRegion = S(8.7);
    s.HeadUnit = S(12.6);
    s.HeadValidity = S(14.8);
    s.HeadPageLabel = S(19.8);
    s.HeadLevel2 = S(19.05);
    s.HeadPageEnd = s.HeadRight;
  } else {
    // The header's cells mirrored: the number and area cells at the right.
    s.HeadDivision = s.HeadRight - L(1.9);
    s.HeadDivisionEnd = s.HeadRight;
    s.HeadArea = s.HeadRight - L(3.9);
    s.HeadAreaEnd = s.HeadRight - L(1.9);
    s.HeadOwner = s.HeadLeft;
    s.HeadRegion = S(3.8);
    s.HeadUnit = S(8.7);
    s.HeadValidity = S(10.9);
    s.HeadPageLabel = S(15.9);
    s.HeadLevel2 = S(15.15);
    s.HeadPageEnd = s.HeadRight - L(3.9);
  }
  const double group[] = {4.12, 7, 9.17, 13.11, 16.15};
  s.Group[0] = s.HeadLeft;
  for (int i = 0; i < 5; ++i) s.Group[i + 1] = S(group[i]);
  s.Group[6] = s.HeadRight;
  const double storey[] = {1.8, 4.2, 7, 10.4, 13.55, 17.83};
  for (int i = 0; i < 6; ++i) s.Storey[i] = S(storey[i]);
  // Storey cell 5 ends at the right edge, so stops 6 and 7 coincide.
  s.Storey[6] = s.Storey[7] = s.HeadRight;
  // The stand table; -1 marks the stops given by others.
  const double table[30] = {1.8,   2.5,   3.05,  3.5,   4.2,  4.83, 5.65, 6.33,  -1,   -1,
                            8.6,   9.23,  9.85,  10.4,  11.13, 11.9, 12.65, 13.55, 13.55, 14.35,
                            15.2,  16.05, 17,    17.83, 18.55, 19.4, 19.93, 20.63, 21.3, -1};
  for (int i = 0; i < 30; ++i)
    if (table[i] >= 0) s.T[i] = S(table[i]);
  // Stops 8 and 9 chain from stop 7, so they must be set in this order; L is used because stop 7
  // already contains the margin.
  s.T[8] = s.T[7] + L(0.95);
  s.T[9] = s.T[8] + L(0.65);
  s.T[29] = s.HeadRight;
  return s;
}

// The PageNumber pointer in args is dereferenced here and must not be null. W and H have to be set
// before any L or V call, and h before the sizes derived from it.
TBook97Layout::TBook97Layout(const TBook97Args& args)
    : Args(args), Canvas(args.Canvas), Options(args.Options), PageNumber(*args.PageNumber) {
  const bool c = Options.Compressed;
  LabelSize = c ? 6 : 7;
  HeadlineSize = c ? 11 : 12;
  GroupTextSize = c ? 7 : 9;
  ThickPen = c ? 2 : 3;
  W = args.PageWidth - 2;
  H = args.PageHeight - 22;
  // On paper the rows may start down to nine tenths of the height; in the preview the limit is the
  // screen height.
  Bottom = args.ToPrinter ? Rnd(H * 0.9) : args.ScreenHeight;
  h = V(c ? 0.4 : 0.6);
  Pad = h / 4;
  SmallPad = L(0.05);
  LabelStep = L(0.25);
  Top = Rnd(h * 2.0833);
  FirstLineFactor = c ? 0.05 : 0.15;
  SecondLineFactor = c ? 1.05 : 1.1;
  HeaderHeight = Rnd(2.5 * h);
  // Only a starting value: ChoosePageSide97 replaces the stops for each page begun.
  Stops = Book97Stops(W, false);
}

int TBook97Layout::L(double x) const { return LayoutToPixelsX(W, x); }
int TBook97Layout::V(double y) const { return LayoutToPixelsY(H, y); }
int TBook97Layout::RX(double x) const { return L(x / 24.1 * 21); }

// ---------------------------------------------------------------- pages

void ChoosePageSide97(TBook97Layout& layout) {
  const int32_t p = layout.PageNumber;
  const bool even = p % 2 == 0;
  layout.Skip = false;
  layout.RightPage = false;
  switch (layout.Args.PrintMode) {
    case 1:  // "Jen levé stránky"
      // Odd numbers are left pages and even ones right pages, so printing the left side alone
      // skips page 2, 4 and so on.
      layout.Skip = even;
      break;
    case 2:  // "Jen pravé stránky"
      layout.Skip = !even;
      layout.RightPage = true;
      // Page 1 is skipped in this mode, so the title comes before page 2, the first one printed.
      if (p == 2) PrintTitlePage97(layout);
      break;
    case 3:  // "Oboustranně"
      layout.RightPage = even;
      if (p == 1) PrintTitlePage97(layout);
      break;
    case 4:  // "Jednostr-jako prave"
      layout.RightPage = true;
      break;
    default:  // "Jednostr-jako leve"
      break;
  }
  // A single requested page overrides the mode's skipping: with mode 1 and OnlyPage 4, page 4 is
  // printed although it is even. The side chosen above stays.
  if (layout.Args.OnlyPage > 0) layout.Skip = p != layout.Args.OnlyPage;
  // Must come after RightPage is settled, since the margin and the header's mirroring depend on
  // it.
  layout.Stops = Book97Stops(layout.W, layout.RightPage);
}

void PrintTitlePage97(TBook97Layout& layout) {
  // Never printed in the preview or when a single page was asked for.
  if (!layout.Args.ToPrinter || layout.Args.OnlyPage >= 1 || !layout.Args.Printer) return;
  TBookPrintSurface& printer = *layout.Args.Printer;
  TCanvas& canvas = printer.Canvas();
  canvas.Font().SetName("Arial CE");
  canvas.Font().SetStyle(fsBold);
  canvas.Font().SetSize(2 * layout.HeadlineSize);
  const std::string title = "Hospodářská kniha";
  // The height is measured with the font set above, so the font has to come first.
  TextOutCentered(&canvas, 0, printer.PageWidth(), (printer.PageHeight() - canvas.TextHeight(title)) / 2, title);
  printer.NewPage();
}

void NextPage97(TBook97Layout& layout) {
  if (layout.Args.ToPrinter) {
    // Judges by the Skip of the page being ended, so it normally runs before BeginPage97 sets the
    // next one. A skipped page had nothing drawn and needs no new sheet.
    if (!layout.Skip && layout.Args.Printer) layout.Args.Printer->NewPage();
    return;
  }
  // The preview's pages stand one under the other on one tall picture.
  layout.Top += Rnd(layout.Args.ScreenHeight * 1.1);
  layout.Bottom = layout.Args.ScreenHeight + layout.Top;
}

void BeginPage97(TBook97Layout& layout) {
  // The number goes up first because side, Skip and title all depend on it; the title page, if
  // due, is finished before the drawn page starts.
  ++layout.PageNumber;
  ChoosePageSide97(layout);
  // A printer that starts its pages when drawn on starts a drawn page here.
  if (layout.Args.ToPrinter && !layout.Skip && layout.Args.Printer) layout.Args.Printer->StartPage();
}

// ---------------------------------------------------------------- composer

int StandGroupHeight97(TBook97Layout& layout) {
  // Height in pixels: two rows for the group itself, then for each storey its lines plus four
  // rows. Storeys of 3 and 5 lines give 2 + 7 + 9 = 18 rows. Right after a header the column
  // header and the note's further rows, one per 80 characters, are added.
  TBook97Groups& groups = *layout.Args.Groups;
  int needed = 0;
  if (layout.HeaderJustDrawn) needed = layout.HeaderHeight - layout.h + (groups.NoteLength() / 80) * layout.h;
  needed += 2 * layout.h;
  for (int lines : groups.StoreyLineCounts()) needed += (lines + 4) * layout.h;
  return needed;
}

bool StandGroupDoesNotFit97(TBook97Layout& layout) {
  // Right after a header a group always starts on that page.
  return layout.Remaining() < StandGroupHeight97(layout) && !layout.HeaderJustDrawn;
}

void DrawPageFooter97(TBook97Layout& layout) {
  // Draws at NextBlockY, so that must already be the end of the last group. Skip is not tested
  // here; the callers do it.
  TCanvas& canvas = *layout.Canvas;
  const TBook97Stops& s = layout.Stops;
  canvas.Pen().SetWidth(layout.ThickPen);
  canvas.MoveTo(s.Storey[0], layout.NextBlockY);
  canvas.LineTo(s.HeadRight, layout.NextBlockY);
  canvas.Font().SetStyle(0);
  canvas.Font().SetSize(layout.FooterSize);
  TextOutRight(&canvas, s.HeadRight, layout.NextBlockY, "Kestrova");
}

namespace {

void StandHeader(TBook97Layout& layout, bool first) {
  BeginPage97(layout);
  const TBook97Blocks* blocks = layout.Args.Blocks;
  // Called for skipped pages too, so the callback itself must respect Skip and still set Y,
  // NextBlockY and HeaderJustDrawn. Without a callback the lines below do the least that the later
  // steps rely on.
  if (blocks && blocks->StandHeader) {
    blocks->StandHeader(layout, first);
    return;
  }
  layout.Y = layout.NextBlockY = layout.Top;
  layout.HeaderJustDrawn = true;
}

}  // namespace

void DrawEnterpriseRecordsPage97(TBook97Layout& layout) {
  NextPage97(layout);
  BeginPage97(layout);
  const TBook97Blocks* blocks = layout.Args.Blocks;
  if (!layout.Skip && blocks && blocks->EnterpriseRecordsGrid) blocks->EnterpriseRecordsGrid(layout);
}

void DrawMunicipalRecordsPage97(TBook97Layout& layout) {
  // The other way round than for the enterprise records: here NextPage97 already sees the Skip of
  // the new page.
  BeginPage97(layout);
  NextPage97(layout);
  // The page numbered before the sheet ends: the drawn page starts after it.
  if (layout.Args.ToPrinter && !layout.Skip && layout.Args.Printer) layout.Args.Printer->StartPage();
  const TBook97Blocks* blocks = layout.Args.Blocks;
  if (!layout.Skip && blocks && blocks->MunicipalRecordsPage) blocks->MunicipalRecordsPage(layout);
}

void FinishPage97(TBook97Layout& layout) {
  // Each records page takes a number of its own. With both options on, stand page 5 is followed by
  // records pages 6 and 7, and the stand goes on as page 8. No footer is drawn here; PrintStand97
  // draws it beforehand where it wants one.
  if (layout.Args.EnterpriseRecords) DrawEnterpriseRecordsPage97(layout);
  if (layout.Args.MunicipalRecords) DrawMunicipalRecordsPage97(layout);
  NextPage97(layout);
  StandHeader(layout, false);
}

void BreakPageIfBelow97(TBook97Layout& layout) {
  // A row whose top lies exactly on Bottom still goes on this page.
  if (layout.Bottom >= layout.Y) return;
  FinishPage97(layout);
  // Sets Y below the new column header, so the caller simply continues at l.Y.
  DrawColumnHeader97(layout, layout.NextBlockY);
}

void PrintStand97(const TBook97Args& args) {
  TBook97Layout layout(args);
  // Cancels the increment in BeginPage97, so the first page carries the number the layout was
  // built with. Starting from 5 with one break, the pages are 5 and 6, and the closing increment
  // leaves 7.
  --layout.PageNumber;
  StandHeader(layout, true);
  const TBook97Blocks* blocks = args.Blocks;
  TBook97Groups& groups = *args.Groups;
  for (groups.First(); !groups.Eof(); groups.Next()) {
    if (StandGroupDoesNotFit97(layout)) {
      if (!layout.Skip) DrawPageFooter97(layout);
      FinishPage97(layout);
    }
    // Runs on skipped pages as well, because the groups have to move Y for the page breaks to be
    // found.
    if (blocks && blocks->StandGroup) blocks->StandGroup(layout);
    layout.NextBlockY = layout.Y;
  }
  if (!layout.Skip) DrawPageFooter97(layout);
  if (args.EnterpriseRecords) DrawEnterpriseRecordsPage97(layout);
  if (args.MunicipalRecords) DrawMunicipalRecordsPage97(layout);
  NextPage97(layout);
  ++layout.PageNumber;
}

// ---------------------------------------------------------------- column header

void DrawColumnHeader97(TBook97Layout& layout, int y0) {
  const int hh = layout.HeaderHeight;
  // Y moves before the Skip test, so the rows below keep their place on a page that is not drawn.
  layout.Y = y0 + hh;
  if (layout.Skip) return;
  TCanvas* canvas = layout.Canvas;
  const TBook97Stops& s = layout.Stops;
  const TBook97Options& o = layout.Options;
  const int h = layout.h;
  const auto& T = s.T;
  // With y0 = 0, h = 24 and a header height of 60, rotated labels start at 53, group titles stand
  // at 6, single labels at 31 and two-line labels at 28 and 41.
  const int yRot = Rnd(y0 + hh - h / 3.5);
  const int y1 = y0 + h / 4;
  const int y2 = Rnd(y0 + hh - 1.2 * h);
  const int y3 = Rnd(y0 + hh - 1.35 * h);
  const int y4 = Rnd(y0 + hh - 0.8 * h);

  canvas->Font().SetName("Arial CE");
  canvas->Font().SetSize(layout.LabelSize);
  canvas->Font().SetStyle(0);
  SetFontAngle(canvas, 90);
  // A rotated label of lines, the first at the stop (plus one step for `shift`).
  auto rotated = [&](int stop, std::initializer_list<const char*> lines, int shift = 0) {
    int x = stop + layout.SmallPad + shift * layout.LabelStep;
    for (const char* line : lines) {
      canvas->TextOut(x, yRot, line);
      x += layout.LabelStep;
    }
  };
  rotated(T[0], {"Hosp.", "soubor"});
  rotated(T[1], {"Věk"}, 1);
  if (o.Compressed) rotated(T[2], {"Zakme-", "nění"});
  else rotated(T[2], {"Zakmenění"});
  rotated(T[3], {"Dřevina"}, 1);
  rotated(T[4], {"Zastou-", "pení"});
  rotated(T[5], {"Výč.", "tloušťka"});
  rotated(T[6], {"Výška"}, 1);
  rotated(T[8], {"Bonita", "abs."});
  // Has to follow the same option as DrawSpeciesRow97, which computes the values printed under
  // this label.
  const char* standard = o.RelativeSiteIndexByStandard ? (o.Compressed ? "v.81/96Sb" : "vyhl.81/96Sb")
                                                       : (o.Compressed ? "v.84/96Sb" : "vyhl.84/96Sb");
  rotated(T[9], {o.Compressed ? "Bon.rel." : "Bonita.rel.", standard});
  rotated(T[10], {"Gen.", o.Compressed ? "klasif." : "klasifikace"});
  rotated(T[7], {"Objem", "střed.", "kmene"});

  // Urgency: rotated with the count of interventions, else in two lines.
  auto urgency = [&](int from, int to) {
    if (o.UrgencyWithCount) {
      const int x = Rnd(layout.SmallPad * 1.3) + from;
      // Compressed labels start three quarters of the way down to the bottom edge: from 53 and 60
      // comes 58.
      const int y = o.Compressed ? (yRot + 3 * (y0 + hh)) / 4 : yRot;
      canvas->TextOut(x, y, "Naléh.");
      canvas->TextOut(x + layout.LabelStep, y, "Násob.");
    } else {
      TextOutCentered(canvas, from, to, y3, "Nalé-");
      TextOutCentered(canvas, from, to, y4, "havost");
    }
  };
  urgency(T[18], T[19]);
  urgency(T[23], T[24]);

  canvas->Font().SetName("Arial CE");
  canvas->Font().SetSize(layout.LabelSize);
  canvas->Font().SetStyle(0);
  // Back to horizontal text; the angle would otherwise stay on the canvas for the labels that
  // follow.
  SetFontAngle(canvas, 0);
  const int pad = layout.Pad;
  canvas->TextOut(T[4] + pad, y1, "%");
  canvas->TextOut(T[5] + pad, y1, "cm");
  canvas->TextOut(T[6] + pad, y1, "m");
  canvas->TextOut(T[7] + pad, y1, "m3 b.k.");
  TextOutCentered(canvas, T[11], T[13], y1, "Poškození");
  TextOutCentered(canvas, T[14], T[17], y1, "Zásoba v m3 b.k.");
  TextOutCentered(canvas, T[18], T[21], y1, "Těžba výchovná");
  TextOutCentered(canvas, T[21], T[23], y1, "Těžba obnovní");
  TextOutCentered(canvas, T[23], T[25], y1, "Prořezávky");
  TextOutCentered(canvas, T[25], T[29], y1, "Zalesnění");
  TextOutCentered(canvas, T[11], T[12], y2, "Druh");
  TextOutCentered(canvas, T[12], T[13], y2, "%");
  TextOutCentered(canvas, T[13], T[14], y2, "Imise");
  TextOutCentered(canvas, T[16], T[17], y2, "Celkem");
  auto twoLines = [&](int from, int to, const char* first, const char* second) {
    TextOutCentered(canvas, from, to, y3, first);
    TextOutCentered(canvas, from, to, y4, second);
  };
  twoLines(T[14], T[15], "Na 1", "ha");
  twoLines(T[15], T[16], "Souše", "na 1 ha");
  twoLines(T[19], T[20], "Plocha", "ha");
  twoLines(T[20], T[21], "Objem", "m3");
  twoLines(T[21], T[22], "Plocha", "ha");
  twoLines(T[22], T[23], "Objem", "m3");
  twoLines(T[24], T[25], "Plocha", "ha");
  TextOutCentered(canvas, T[25], T[26], y2, "Druh");
  twoLines(T[26], T[27], "Dře-", "vina");
  twoLines(T[27], T[28], "Zast", "v %");
  twoLines(T[28], T[29], "Plocha", "ha");

  auto line = [&](int x1, int ya, int x2, int yb) {
    canvas->MoveTo(x1, ya);
    canvas->LineTo(x2, yb);
  };
  const int bottom = y0 + hh;
  canvas->Pen().SetWidth(layout.ThickPen);
  line(T[0], y0, T[0], bottom);
  line(T[0], bottom, T[29], bottom);
  line(T[29], y0, T[29], bottom);
  for (int i : {3, 11, 13, 14, 17, 18, 21, 23, 25}) line(T[i], y0, T[i], bottom);
  canvas->Pen().SetWidth(layout.ThinPen);
  for (int i : {1, 2, 4, 5, 6, 7, 8, 9, 10}) line(T[i], y0, T[i], bottom);
  line(T[11], y0 + h, T[13], y0 + h);
  line(T[14], y0 + h, T[17], y0 + h);
  line(T[18], y0 + h, T[29], y0 + h);
  // These lines start one row lower, since the group titles above them span several columns.
  for (int i : {12, 15, 16, 19, 20, 22, 24, 27, 28, 26}) line(T[i], y0 + h, T[i], bottom);
}

// ---------------------------------------------------------------- texts

TCodeName97 SplitCodeName97(const std::string& name, size_t limit) {
  const std::string part = CopyAfter(name, '-');
  // A text exactly as long as the limit is already split. With limit 15, "Severni lesni oblast" is
  // cut to "Severni lesni o" and then back to the blank, giving "Severni lesni" and " oblast"; the
  // second part keeps its leading blank.
  if (part.size() < limit) return {part, {}};
  TCodeName97 out;
  out.First = CopyBeforeLast(part.substr(0, limit), ' ');
  out.Second = part.substr(out.First.size());
  return out;
}

// Widths are measured in the font now set on the canvas, so callers set the printing font first.
// An empty text gives no lines. At least one character leaves rest in each round, so the loop
// ends.
std::vector<std::string> BreakTextLines97(TCanvas& canvas, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (!rest.empty()) {
    std::string line = rest;
    // Cut back to the last blank until the line fits.
    while (canvas.TextWidth(line) > width) {
      const size_t blank = line.find_last_of(' ');
      if (blank == std::string::npos || blank == 0) break;
      line.erase(blank);
    }
    // A word wider than the row: as many characters as fit, at least one.
    while (line.size() > 1 && canvas.TextWidth(line) > width) line.pop_back();
    lines.push_back(line);
    rest.erase(0, line.size());
    // Only the one blank at the break is dropped. With room for five equal characters, "aa bb cc"
    // becomes "aa bb" and "cc".
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
  }
  return lines;
}
