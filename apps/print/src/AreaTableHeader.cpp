// The page of the area table by stands: its layout, its side, its end and
// its header with the headings and rules.
#include <cmath>
#include <vector>

#include "folimark/AreaTable.h"
#include "folimark/AreaTableRichText.h"
#include "folimark/BookPrinter.h"
#include "forest/ForestElement.h"
#include "forest/PlanHierarchy.h"
#include "framework/CanvasText.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"
#include "ui/Forms.h"

namespace {

// Height of one table row in layout units; the layout turns it into L.R, the step in which the
// title lines, heading lines and the strip of codes are placed.
constexpr double kRow = 0.5;

// A caption in Czech and in English; "|" is not used, the lines are listed.
struct TCaption {
  std::vector<const char*> cs, en;
};

// Language 2 takes the English lines and every other value the Czech ones, so a language without
// headings of its own still gets a valid list.
const std::vector<const char*>& Lines(const TAreaTableDrawing& d, const TCaption& c) {
  return d.A.Language == 2 ? c.en : c.cs;
}

// The 17 kinds: code and the label's lines in both languages.
struct TKind {
  const char* code;
  TCaption label;
};
// The order is the order of the columns: entry k is drawn between L.K[k] and L.K[k + 1]. The first
// eleven, RP to DB, lie left of the heavy rule at L.K[11] and the last six right of it, so moving
// an entry across that border also changes its group heading. AreaTableKindCode numbers the same
// entries from 1.
const std::array<TKind, 17>& Kinds() {
  static const std::array<TKind, 17> kinds{{
      {"RP", {{"Rozčleňovací průseky", "širší než 4 m"}, {"Rides over 4m ", "in width"}}},
      {"NC", {{"Nezpevněné lesní", "cesty širší než 4M"}, {"Unsurfaced forest", " roads over 4m width"}}},
      {"SK", {{"Lesní skládky"}, {"Forest depots"}}},
      {"LS", {{"Lesní školky"}, {"Nurseries"}}},
      {"SP", {{"Semenišťě"}, {"Seedling nurseries"}}},
      {"PE", {{"Produktovody a", "elektrovody"}, {"Power transmission", "lines"}}},
      {"OP", {{"Okusové plochy"}, {"Browsing areas"}}},
      {"SS", {{"Semenné sady"}, {"Seed orchards"}}},
      {"MA", {{"Matečnice"}, {"Ortet´s area"}}},
      {"KA", {{"Klonové archívy"}, {"Clone archive"}}},
      {"DB", {{"Další bezlesí"}, {"Other forest-free", "areas"}}},
      {"ZC", {{"Zpevněné lesní cesty"}, {"Surfaced forest", "roads"}}},
      {"VP", {{"Drobné vodní plochy"}, {"Small water areas"}}},
      {"HP", {{"Pozemky nad horní", "hranicí lesa"}, {"Lands above", "the timber line"}}},
      {"ZP", {{"Lesní pastviny a", "políčka pro zvěř"}, {"Pasture lands", ""}}},
      {"NP", {{"Neplodné půdy"}, {"Barren lands"}}},
      {"DJ", {{"Další jiné pozemky"}, {"Other lands"}}},
  }};
  return kinds;
}

// A rotated heading of one, two or three lines across a column: two lines
// split the column (w = (width - 2 gap) / 2), three take a third each.
void TurnedHeading(TAreaTableDrawing& d, int32_t left, int32_t right, int32_t y, int32_t gap,
                   const std::vector<const char*>& lines) {
  TCanvas* c = &d.Canvas();
  if (lines.size() == 1) {
    TextOutCenteredByHeight(c, left, right, y, lines[0]);
  } else if (lines.size() == 2) {
    // The two bands overlap in the middle. For a column from 0 to 100 with gap 10, w is 40, so the
    // first line is centred in 0 to 60 and the second in 40 to 100, which puts them around 30 and
    // 70.
    const int32_t w = (right - left - 2 * gap) / 2;
    TextOutCenteredByHeight(c, left, right - w, y, lines[0]);
    TextOutCenteredByHeight(c, left + w, right, y, lines[1]);
  } else {
    // The last band ends at the right edge and takes what the integer division drops: a column
    // from 0 to 100 gives 0 to 33, 33 to 66 and 66 to 100. An empty list draws nothing.
    const int32_t third = (right - left) / 3;
    for (size_t i = 0; i < lines.size(); ++i) {
      const int32_t l = left + static_cast<int32_t>(i) * third;
      TextOutCenteredByHeight(c, l, i + 1 == lines.size() ? right : l + third, y, lines[i]);
    }
  }
}

// Horizontal lines centred in a column, the first at y, each further one row lower.
void Heading(TAreaTableDrawing& d, int32_t left, int32_t right, int32_t y, const std::vector<const char*>& lines) {
  for (const char* line : lines) {
    TextOutCentered(&d.Canvas(), left, right, y, line);
    y += d.L.R;
  }
}

// Both lines stand above the table top L.T, the title two rows up and the owner one row up. With a
// division the owner is that of its current stand; without one the caller's ownerText is printed.
void DrawTitleAndOwner(TAreaTableDrawing& d, const std::string& ownerText, bool headings) {
  const TAreaTableLayout& L = d.L;
  TCanvas& c = d.Canvas();
  const bool en = d.A.Language == 2;
  if (headings) {
    d.Font(12, true);
    const char* title = d.A.Division ? (en ? "A. Register of stand area"
                                           : "A. Přehledné sestavení ploch a výměr dle základních jednotek rozdělení lesa")
                                     : (en ? " Summary " : " Sumář ");
    c.TextOut(L.E0, L.T - 2 * L.R, title);
  }
  if (!d.A.OwnerLine) return;
  d.Font(7, true);
  const std::string owner = en ? "Property:  " : "Majitel:  ";
  TOddeleni* division = d.A.Division;
  if (!division) {
    c.TextOut(L.E0, L.T - L.R, owner + ownerText);
    return;
  }
  // The remembered current compartment and stand are used only while both are still members of
  // their lists. The order of the tests matters, since the compartment must be known not to be
  // null before its list of stands is asked.
  TDilec* compartment = division->GetDilec();
  TPorost* stand = compartment ? compartment->GetPorost() : nullptr;
  if (!compartment || !division->GetDilecMN()->CurrentIsMember() || !stand ||
      !compartment->GetPorostMN()->CurrentIsMember()) {
    // The current elements are set anew here, so both pointers have to be read again afterwards.
    // The stand may still be null, and then the labels are printed with an empty name and number.
    division->InitAktualniPrvky();
    compartment = division->GetDilec();
    stand = compartment ? compartment->GetPorost() : nullptr;
  }
  const std::string name = stand ? PackedBreaksToBlanks135(stand->GetMAJ_NAZ()) : std::string();
  c.TextOut(L.E0, L.T - L.R, owner + name);
  TextOutRightPadded(&c, L.E11, L.T - L.R, (en ? "No:  " : "Číslo:  ") + (stand ? stand->MAJ_KOD : std::string()));
}

// Places the headings by the edges in d.L, so the layout has to be computed first. The turned
// headings share one font and the horizontal ones another, hence the grouping by direction rather
// than by column.
void DrawHeadings(TAreaTableDrawing& d) {
  const TAreaTableLayout& L = d.L;
  const TAreaTableArgs& a = d.A;
  const bool en = a.Language == 2;
  // Rotated headings of the designation columns.
  d.Font(9, false, true);
  // The turned headings start above the lowest row of the header, a little higher than the kind
  // labels.
  const int32_t turnedY = L.HB - L.R - d.Yu(0.2);
  const int32_t gap = d.X(0.11);
  TurnedHeading(d, L.E0, L.E1, turnedY, gap, {en ? "Compartment" : "Oddělení"});
  TurnedHeading(d, L.E1, L.E2, turnedY, gap, {en ? "Subcompartment" : "Dílec"});
  // Without the stand column E2 and E3 are the same edge, which leaves no width for a heading.
  if (a.StandColumn) TurnedHeading(d, L.E2, L.E3, turnedY, gap, {en ? "Stand" : "Porost"});
  TurnedHeading(d, L.E3, L.E4, turnedY, gap, Lines(d, {{"Bezlesí a", "jiné pozemky"}, {"Forest-free", "and other areas"}}));
  // With the owner column the space from E4 to E5 belongs to the owner, whose heading is drawn
  // further below as horizontal lines.
  if (!a.OwnerColumn)
    TurnedHeading(d, L.E4, L.E5, turnedY, gap,
                  Lines(d, {{"Pozemky ", "mimo PUPFL "},
                            {"Land out of PDFF ", "(plots determined ", "for forest function)"}}));
  // The kind labels.
  d.Pen(1);
  // The lower header has 3.5 units instead of 4.5, so its turned kind labels take a smaller font.
  d.Font(a.TallHeader ? 9 : 7, false, true);
  const int32_t kindY = L.HB - L.R - d.Yu(0.1);
  const int32_t kindGap = d.X(0.15);
  for (size_t k = 0; k < Kinds().size(); ++k) TurnedHeading(d, L.K[k], L.K[k + 1], kindY, kindGap, Lines(d, Kinds()[k].label));
  // Horizontal headings.
  d.Font(9, false);
  // Top line of the horizontal headings; the group headings over the kinds start higher, in the
  // row above the rule at L.T + L.R.
  const int32_t first = L.T + d.Yu(1.4);
  if (a.OwnerColumn) Heading(d, L.E4, L.E5, first, Lines(d, {{"Majitel", " "}, {"Property"}}));
  Heading(d, L.E5, L.E6, first, Lines(d, {{"Katastrální", "území"}, {"Cadastral", "area"}}));
  Heading(d, L.E6, L.E7, first, Lines(d, {{"Porostní", "půda", "( ha )"}, {"Wooded", "land", "( ha )"}}));
  const int32_t groups = L.T + d.Yu(0.1);
  Heading(d, L.E7, L.K[11], groups, {en ? "Wooded land (ha)" : "Bezlesí ( ha )"});
  Heading(d, L.K[11], L.E8, groups, {en ? "Other land (ha)" : "Jiné pozemky ( ha )"});
  Heading(d, L.E8, L.E9, first, Lines(d, {{"PUPFL", "celkem", "( ha )"}, {"PDFF", "Total", "( ha )"}}));
  Heading(d, L.E9, L.E10, first, Lines(d, {{"Kategorie", "s překryvem"}, {"Category", "with overlay"}}));
  if (!a.OwnerColumn) {
    // This heading has four lines. The first goes one row higher, so that the other three align
    // with the headings of the neighbouring columns.
    Heading(d, L.E10, L.E11, first - L.R, {en ? "Lands" : "Pozemky"});
    Heading(d, L.E10, L.E11, first, Lines(d, {{"mimo", "PUPFL", "( ha )"}, {"out of", "PDFF", "( ha )"}}));
  }
  // The two-letter codes fill the lowest row of the header, under the rule at L.HB - L.R, for
  // language 0 only.
  if (a.Language == 0)
    for (size_t k = 0; k < Kinds().size(); ++k)
      TextOutCentered(&d.Canvas(), L.K[k], L.K[k + 1], L.HB - L.R + d.Yu(0.1), Kinds()[k].code);
}

// Three widths show the structure: 5 for the top edge and main columns, 3 for the bottom edge and
// the line under the group headings, 1 for the rest. The pen is left at width 3, so later drawing
// has to set its own.
void DrawHeaderRules(TAreaTableDrawing& d) {
  const TAreaTableLayout& L = d.L;
  d.Pen(5);
  d.Line(L.E0, L.T, L.E11, L.T);
  for (int32_t x : {L.E0, L.E6, L.E7, L.K[11], L.E8, L.E9, L.E10, L.E11}) d.Line(x, L.T, x, L.HB);
  d.Pen(1);
  // E3 is left out without the stand column, because it then coincides with E2.
  std::vector<int32_t> thin{L.E1, L.E2};
  if (d.A.StandColumn) thin.push_back(L.E3);
  thin.push_back(L.E4);
  thin.push_back(L.E5);
  for (int32_t x : thin) d.Line(x, L.T, x, L.HB);
  // Inner edges of the kinds start one row down, below the group headings that span them. Edge 11
  // is skipped because the heavy rule between the groups already runs there from the top.
  for (int k = 1; k <= 16; ++k)
    if (k != 11) d.Line(L.K[k], L.T + L.R, L.K[k], L.HB);
  d.Line(L.E7, L.HB - L.R, L.E8, L.HB - L.R);
  d.Pen(3);
  d.Line(L.E7, L.T + L.R, L.E8, L.T + L.R);
  d.Line(L.E0, L.HB, L.E11, L.HB);
}

}  // namespace

// Takes the kind's number from 1 to 17, not the index from 0; any other number gives an empty
// text. The codes also serve as field names of the exported tables.
const char* AreaTableKindCode(int k) { return k >= 1 && k <= 17 ? Kinds()[k - 1].code : ""; }

// ---------------------------------------------------------------- drawing state

TAreaTableDrawing::TAreaTableDrawing(TAreaTableArgs& args) : A(args) {
  // Gives the silent canvas the size and horizontal resolution of the real one. Without a canvas
  // its metrics are left as they are.
  if (A.Canvas) silent_.SetMetrics(A.Canvas->DeviceWidth(), A.Canvas->DeviceHeight(), A.Canvas->PixelsPerInchX());
}

int32_t TAreaTableDrawing::X(double units) const { return LayoutToPixelsX(A.PageWidth, units); }
int32_t TAreaTableDrawing::Yu(double units) const { return LayoutToPixelsY(A.PageHeight, units); }

void TAreaTableDrawing::SetMarked(bool marked) { Marked = marked; }

// Sets every property of the font on each call, including the angle, so a turned or bold heading
// does not carry over into the next text. The clear brush keeps the text background from covering
// what is already drawn.
void TAreaTableDrawing::Font(int size, bool bold, bool turned) {
  TCanvas& c = Canvas();
  c.Font().SetName(A.FontName);
  c.Font().SetCharset(EASTEUROPE_CHARSET);
  c.Font().SetColor(clBlack);
  c.Font().SetSize(size);
  c.Font().SetStyle(bold ? fsBold : 0);
  SetFontAngle(&c, turned ? 90 : 0);
  c.Brush().SetStyle(bsClear);
}

void TAreaTableDrawing::Pen(int width, TPenStyle style) {
  TCanvas& c = Canvas();
  c.Pen().SetColor(clBlack);
  c.Pen().SetStyle(style);
  c.Pen().SetWidth(width);
}

void TAreaTableDrawing::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Canvas().MoveTo(x1, y1);
  Canvas().LineTo(x2, y2);
}

// ---------------------------------------------------------------- layout, page side, page end

TAreaTableLayout AreaTableLayout(const TAreaTableArgs& a, bool wide, int32_t pageOffset) {
  // Each edge is built on the one before it, so a change of one width moves everything to its
  // right. Widths are scaled by the page width and heights by the page height.
  auto x = [&](double units) { return LayoutToPixelsX(a.PageWidth, units); };
  auto y = [&](double units) { return LayoutToPixelsY(a.PageHeight, units); };
  TAreaTableLayout L;
  // The first term centres a narrowed table: with a width coefficient of 0.9 it is 0.1 / 2 * 28.6
  // = 1.43 units. The binding margin of 2.0 or 0.9 units is added to it.
  L.E0 = x((1 - a.WidthCoefficient) / 2 * 28.6) + x(wide ? 2.0 : 0.9);
  L.E1 = L.E0 + x(0.75);
  L.E2 = L.E1 + x(0.45);
  L.E3 = a.StandColumn ? L.E2 + x(0.45) : L.E2;
  L.E4 = L.E3 + x(a.StandColumn ? 0.82 : 1.0);
  // Both variants end at the same place apart from pixel rounding: 0.75 + 0.45 + 0.45 + 0.82 +
  // 0.83 and 0.75 + 0.45 + 1.0 + 1.1 are both 3.3 units. The 1.55 units added for the owner column
  // are saved again at E11, so the table keeps its total width.
  L.E5 = L.E4 + x(a.StandColumn ? 0.83 : 1.1) + (a.OwnerColumn ? x(1.55) : 0);
  L.E6 = L.E5 + x(2.5);
  L.E7 = L.E6 + x(1.5);
  L.K[0] = L.E7;
  // Each edge is measured from E7 and not from its neighbour, so pixel rounding does not add up
  // over the 17 columns.
  for (int k = 1; k <= 17; ++k) L.K[k] = L.E7 + x(k * 0.807);
  L.E8 = L.K[17];
  L.E9 = L.E8 + x(1.4);
  L.E10 = L.E9 + x(1.85);
  L.E11 = a.OwnerColumn ? L.E10 : L.E10 + x(1.55);
  // The page offset moves the whole page down, which is how pages follow one another on the screen
  // canvas.
  L.T = y((1 - a.HeightCoefficient) / 2 * 20) + y(1.8) + pageOffset;
  L.HB = L.T + y(a.TallHeader ? 4.5 : 3.5);
  L.R = y(kRow);
  L.TextDown = y(0.1);
  L.KindInset = x(0.1);
  return L;
}

// A marked page is counted but not printed. Mode 1 leaves out even pages and mode 2 odd ones, mode
// 3 widens the margin on odd pages, mode 4 on every page; other modes change nothing.
TAreaTablePageSide AreaTablePageSide(int32_t printMode, int32_t page, int32_t onlyPage) {
  TAreaTablePageSide side;
  const bool odd = page % 2 != 0;
  switch (printMode) {
    case 1: side.Marked = !odd; break;
    case 2: side.Wide = true; side.Marked = odd; break;
    case 3: side.Wide = odd; break;
    case 4: side.Wide = true; break;
    default: break;
  }
  // The page choice only adds marks: with mode 1 and onlyPage 3, page 3 is printed, while pages 1
  // and 5 are marked here and the even ones by the mode.
  if (onlyPage > 0 && page != onlyPage) side.Marked = true;
  return side;
}

// Marked still describes the page that ends, since the header of the next page sets the new value;
// a page that was not printed therefore needs no page feed. The caller has to draw that header
// afterwards, as it reads the new Offset.
void AreaTablePageBreak(TAreaTableDrawing& d) {
  if (d.A.OnPrinter) {
    TBookPrintSurface& printer = d.A.Printer ? *d.A.Printer : BookPrinter();
    if (!d.Marked) printer.NewPage();
    d.Bottom = static_cast<int32_t>(rtl::RoundHalfEven(d.A.PageHeight * 0.95));
  } else {
    // Screen pages lie 1.1 screen heights apart. With a height of 1000 the first break gives
    // Offset 1100 and Bottom 2100.
    d.Offset += static_cast<int32_t>(rtl::RoundHalfEven(ui::ScreenHeight() * 1.1));
    d.Bottom = ui::ScreenHeight() + d.Offset;
  }
}

// ---------------------------------------------------------------- header

void DrawAreaTableHeader(TAreaTableDrawing& d, const std::string& ownerText) {
  // The order is binding: the counter decides the side, the side decides the mark and the margin,
  // and the drawing below reads d.L and the canvas chosen from them.
  TAreaTableArgs& a = d.A;
  ++a.PageCounter;
  const TAreaTablePageSide side = AreaTablePageSide(a.PrintMode, a.PageCounter, a.OnlyPage);
  d.SetMarked(side.Marked);
  d.L = AreaTableLayout(a, side.Wide, d.Offset);
  // A printer page ended before is started only when something is drawn on it.
  if (a.OnPrinter && !d.Marked) (a.Printer ? *a.Printer : BookPrinter()).StartPage();
  // Languages other than 0 and 2 get just the rules and, if asked for, the owner line.
  const bool headings = a.Language == 0 || a.Language == 2;
  DrawTitleAndOwner(d, ownerText, headings);
  if (headings) DrawHeadings(d);
  DrawHeaderRules(d);
  if (d.RichText()) RichTextStandTableHeader(*d.RichText());
  // The first row of data starts directly under the header.
  d.Y = d.L.HB;
}
