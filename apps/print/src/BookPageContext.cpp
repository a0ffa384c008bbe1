/*
 * Holds the page mechanics beneath the composer: column positions in pixels, the choice of side
 * and suppression for each page number, the starting and ending of printer pages, and the height
 * estimates that decide page breaks. SetUpPage settles RightPage and PageSuppressed first, then
 * calls ComputePageGeometry, because the columns differ between left and right pages. The drawing
 * and page-ending functions work from that state in the shared BookPageContext.
 */
#include <algorithm>

#include "folimark/BookPage.h"
#include "folimark/BookPrinter.h"
#include "forest/PlanHierarchy.h"
#include "framework/CanvasText.h"
#include "print/Canvas.h"
#include "rtl/Application.h"
#include "rtl/Numbers.h"

namespace {

int32_t BookRound(double value) { return static_cast<int32_t>(rtl::RoundHalfEven(value)); }

}  // namespace

int32_t BookPageContext::LX(double cm) const { return LayoutToPixelsX(PageWidthPx, cm); }
int32_t BookPageContext::LY(double cm) const { return LayoutToPixelsY(PageHeightPx, cm); }
// Scales the records form, measured on a 24.1 cm sheet, to 21 cm: LXR(24.1) equals LX(21).
int32_t BookPageContext::LXR(double cm) const { return LX(cm / 24.1 * 21); }

void TRecordsFormPositions::Shift(int32_t dx) {
  using F = TRecordsFormPositions;
  // The positions are listed by hand, so one added to the form must be added here too, or it stays
  // behind when the form moves.
  for (int32_t F::*x : {&F::X86,  &F::X87,  &F::X88,  &F::X89,  &F::X90,  &F::X91,  &F::X92,  &F::X93,  &F::X94,
                        &F::X95,  &F::X96,  &F::X97,  &F::X98,  &F::X99,  &F::X100, &F::X101, &F::X102, &F::X103,
                        &F::X104, &F::X105, &F::X106, &F::X107, &F::X108, &F::X109, &F::X110, &F::X111, &F::X112,
                        &F::X113, &F::X114, &F::X116, &F::X117, &F::X118, &F::X119, &F::X120, &F::X121, &F::X122})
    this->*x += dx;
}

// Depends on RightPage, Park, the page width and the print options, so it must run again after a
// change to one of them. The X numbers do not follow the order across the page: X9, for example,
// lies left of X8.
void ComputePageGeometry(BookPageContext& ctx) {
  const TStandPrintArgs& a = *ctx.A;
  const bool r = ctx.RightPage;
  const bool s = a.PrintSection || a.DistrictInsteadOfSection;
  ctx.B = r ? ctx.LX(1.4) : ctx.LX(0.1);
  auto P = [&](double cm) { return ctx.LX(cm) + ctx.B; };
  TBookPageGeometry& g = ctx.G;
  g.X3 = P(1.2);
  g.X4 = r ? P(1.2) : P(5.1);
  g.X5 = r ? P(3.8) : P(8.7);
  g.X6 = r ? P(8.7) : P(12.6);
  g.X7 = r ? P(10.9) : P(14.8);
  g.X8 = r ? P(s ? 16.9 : 15.9) : P(s ? 20.8 : 19.8);
  g.X9 = r ? P(s ? 14.65 : 15.15) : P(s ? 18.55 : 19.05);
  g.X10 = P(22.3);
  g.X11 = r ? g.X10 - ctx.LX(3.9) : P(22.3);
  g.X12 = r ? g.X10 - ctx.LX(3.9) : P(3.1);
  g.X13 = r ? g.X10 - ctx.LX(1.9) : P(5.1);
  g.X14 = r ? g.X10 - ctx.LX(1.9) : P(1.2);
  g.X15 = r ? g.X10 : P(3.1);
  // The group strip.
  g.X16 = P(20.5);
  g.X17 = g.X3;
  g.X18 = P(4.12);
  g.X19 = P(7);
  g.X20 = P(8.3);
  g.X21 = P(9.17);
  g.X22 = P(a.PrintTargetHS ? 10.27 : 9.17);
  g.X23 = P(a.PrintTargetHS ? 14.51 : 13.11);
  g.X24 = P(16.15);
  g.X25 = g.X10;
  // The species table starts at 1.8 (German 1.4); genetic origin columns move it to X3.
  const bool de = a.Language == 1;
  const int32_t start = P(de ? 1.4 : 1.8);
  // With the genetic origin columns the table starts at X3, and the columns up to X51 move left by
  // the same amount. X52 stays put, so the space between X51 and X52 grows.
  const int32_t shift = a.PrintGeneticOrigin ? start - g.X3 : 0;
  const int32_t t1 = a.ThinningPerHectare ? ctx.LX(0.25) : 0;
  const int32_t t2 = t1 + (a.ThinningPerHectare ? ctx.LX(0.3) : 0);
  const bool park = ctx.Park;
  g.X26 = g.X40 = start - shift;
  g.X28 = P(4.2);
  g.X29 = P(7);
  g.X30 = P(10.4);
  g.X31 = P(13.55);
  g.X32 = P(15.55);
  g.X33 = P(a.PrintRotation ? 18.55 : 17.83);
  g.X35 = g.X31 + ctx.LX(0.6);
  g.X36 = g.X32 + ctx.LX(0.6);
  g.X37 = g.X33 + ctx.LX(0.6);
  g.X38 = g.X39 = g.X10;
  g.X41 = P(de ? 2.1 : 2.5) - shift;
  g.X42 = P(de ? 2.65 : 3.05) - shift;
  g.X43 = P(de ? 3.1 : 3.5) - shift;
  g.X44 = P(4.2) - shift;
  g.X45 = P(4.83) - shift;
  g.X46 = P(5.65) - shift;
  g.X47 = P(6.33) - shift;
  g.X48 = g.X47 + ctx.LX(park ? 0.8 : 0.95);
  g.X49 = g.X48 + ctx.LX(park ? 0.5 : 0.65);
  g.X51 = P(park ? 8.68 : 8.6) - shift;
  g.X50 = park ? g.X49 + ctx.LX(0.5) : g.X51;
  g.X52 = P(9.23);
  // Splits X51 to X52 into parts of 18, 18, 39 and about 25 percent: a width of 100 pixels puts
  // the inner edges at 18, 36 and 75.
  const int32_t w = g.X52 - g.X51, r18 = BookRound(0.18 * w);
  g.X54 = g.X51 + r18;
  g.X55 = g.X51 + 2 * r18;
  g.X56 = g.X51 + 2 * r18 + BookRound(0.39 * w);
  g.X58 = P(9.85) - t1;
  g.X59 = P(10.4) - t1;
  g.X61 = P(11.13) - t2;
  g.X63 = P(12.65) - t2;
  const int32_t x62 = a.Language == 1 ? P(11.8) : P(11.9) - (a.Language == 0 ? t2 : 0);
  // When quality replaces snags, X62 falls onto X63 and X60 gets an edge of its own; otherwise X60
  // falls onto X61.
  g.X62 = a.QualityInsteadOfSnags ? g.X63 : x62;
  g.X60 = a.QualityInsteadOfSnags ? x62 - ctx.LX(0.2) : g.X61;
  g.X64 = g.X65 = P(13.55) - t2;
  g.X66 = P(14.35) - t2;
  g.X67 = P(15.2) - t2;
  g.X68 = P(15.2);
  g.X69 = P(16.05);
  g.X70 = P(16.45);
  g.X71 = P(17);
  g.X72 = P(17.83);
  g.X73 = P(18.2);
  // Six columns between X65 and X73. The division drops the remainder, which widens the last one:
  // 103 pixels give five columns of 17 and one of 18.
  const int32_t step = (g.X73 - g.X65) / 6;
  g.X75 = g.X65 + step;
  g.X76 = g.X65 + 2 * step;
  g.X77 = g.X65 + 3 * step;
  g.X78 = g.X65 + 4 * step;
  g.X79 = g.X65 + 5 * step;
  g.X80 = P(18.55);
  g.X81 = P(19.4);
  g.X82 = P(de ? 19.73 : 19.93);
  g.X83 = P(de ? 20.83 : 20.63);
  g.X84 = P(de ? 21.5 : 21.3);
  g.X85 = g.X10;
  g.pad5 = ctx.LX(0.05);
  g.hd = ctx.LX(0.25);

  // The records form, in centimetres scaled to its narrower sheet.
  const bool fence = a.FenceRecords;
  g.X86 = g.X3;
  g.X87 = g.X86 + ctx.LXR(0.9);
  g.X88 = g.X87 + ctx.LXR(0.6);
  g.X89 = g.X88 + ctx.LXR(0.6);
  g.X90 = g.X89 + ctx.LXR(0.6);
  const int32_t f = ctx.LXR(fence ? 6 : 6.4);
  int32_t* fellingSpecies[] = {&g.X92, &g.X93, &g.X94, &g.X95, &g.X96, &g.X97};
  // Six inner edges make seven columns. X91 is set from the full width f, so the last column takes
  // the rounding remainder.
  for (int k = 0; k < 6; ++k) *fellingSpecies[k] = g.X90 + (k + 1) * (f / 7);
  g.X91 = g.X90 + f;
  g.X98 = g.X91 + ctx.LXR(0.8);
  g.X99 = g.X98 + ctx.LXR(1.3);
  g.X100 = g.X99 + ctx.LXR(0.9);
  g.X101 = g.X100 + ctx.LXR(0.7);
  g.X102 = g.X101 + ctx.LXR(0.6);
  const int32_t i4 = ctx.LXR(fence ? 3.4 : 3.6);
  g.X104 = g.X102 + i4 / 4;
  g.X105 = g.X102 + 2 * (i4 / 4);
  g.X106 = g.X102 + 3 * (i4 / 4);
  g.X103 = g.X102 + i4;
  const int32_t m = ctx.LXR(fence ? 0.85 : 0.9);
  int32_t* regeneration[] = {&g.X107, &g.X108, &g.X109, &g.X110, &g.X111, &g.X112};
  for (int k = 0; k < 6; ++k) *regeneration[k] = g.X103 + (k + 1) * m;
  // Without fence records the seventh column has no width, as X113 falls onto X112.
  g.X113 = fence ? g.X103 + 7 * m : g.X112;
  g.X114 = g.X10;
  const int32_t d = ctx.LXR(3.7);
  // This block sits at the right edge on right pages and at the left edge on left pages; X117
  // marks the start of the rest.
  g.X116 = r ? g.X114 - d : g.X86;
  g.X117 = r ? g.X86 : g.X114 - d;
  // For d = 100 the edges lie at 30, 40, 60, 70 and 100; in the other case at 40, 60 and 100, with
  // X121 and X122 falling onto X120.
  if (a.CompartmentAndStand) {
    g.X118 = g.X116 + 3 * d / 10;
    g.X119 = g.X116 + 4 * d / 10;
    g.X120 = g.X116 + 6 * d / 10;
    g.X121 = g.X116 + 7 * d / 10;
    g.X122 = g.X116 + d;
  } else {
    g.X118 = g.X116 + 2 * (d / 5);
    g.X119 = g.X116 + 3 * (d / 5);
    g.X120 = g.X116 + d;
    g.X121 = g.X122 = g.X120;
  }
}

// Later tests override earlier ones: the side gives a first answer, OnlyPage replaces it, and
// FromPage and the page list can only suppress further.
void SetUpPage(BookPageContext& ctx, int32_t n) {
  const TStandPrintArgs& a = *ctx.A;
  const bool odd = n % 2 != 0;
  // Adding 8 keeps the remainder between 0 and 7 for negative numbers too: -1 gives 7.
  const int32_t r8 = ((n % 8) + 8) % 8;
  bool titleBefore = false;
  switch (a.PageSide) {
    case 1:
      ctx.RightPage = false;
      ctx.PageSuppressed = odd;
      break;
    case 2:
      ctx.RightPage = true;
      ctx.PageSuppressed = !odd;
      titleBefore = true;
      break;
    case 3:
      ctx.RightPage = odd;
      ctx.PageSuppressed = false;
      titleBefore = true;
      break;
    case 4:
      ctx.RightPage = true;
      ctx.PageSuppressed = false;
      break;
    // The park edition's inner and outer pages, as its Excel book counts them.
    case 5:
      // Sides 5 and 6 share out each run of eight pages without overlap. Page 13 leaves remainder
      // 5, so side 5 prints it as a left page and side 6 suppresses it.
      ctx.RightPage = r8 == 0 || r8 == 4;
      ctx.PageSuppressed = !(r8 == 0 || r8 == 1 || r8 == 4 || r8 == 5);
      break;
    case 6:
      ctx.RightPage = r8 == 2 || r8 == 6;
      ctx.PageSuppressed = !(r8 == 2 || r8 == 3 || r8 == 6 || r8 == 7);
      break;
    default:  // 0, and no side chosen
      ctx.RightPage = false;
      ctx.PageSuppressed = false;
      break;
  }
  if (titleBefore && n == 0 && a.OnPrinter && a.OnlyPage <= 0 && !a.PageList) DrawTitlePage(ctx);
  if (a.OnlyPage > 0) ctx.PageSuppressed = n != a.OnlyPage;
  // Pages before the first one asked for are counted but not printed.
  if (a.FromPage > 0 && n < a.FromPage) ctx.PageSuppressed = true;
  if (a.PageList) {
    if (a.PageList->JenVytvoritSeznam) {
      ctx.PageSuppressed = true;
    } else if (a.PageList->HasCISLO(std::to_string(n))) {
      // PrintStandPages compares this number with the stand's last page to decide whether that
      // page must be ended.
      a.PageList->NaposledTistenaStrana = n;
    } else {
      ctx.PageSuppressed = true;
    }
  }
  ComputePageGeometry(ctx);
  if (!ctx.PageSuppressed && a.OnPrinter && a.Printer) a.Printer->StartPage();
}

namespace {

void NewPrinterPage(BookPageContext& ctx) {
  if (ctx.A->Printer) ctx.A->Printer->NewPage();
  // Pending window messages are handled here, so event handlers can run between two pages.
  Application().ProcessMessages();
}

}  // namespace

void EndBookPage(BookPageContext& ctx) {
  if (ctx.A->NoPageBreaks) return;
  if (ctx.A->OnPrinter && !ctx.PageSuppressed) NewPrinterPage(ctx);
}

// Unlike EndBookPage this ignores PageSuppressed; the caller must already have decided that the
// page was printed.
void EndStandPageIfNeeded(BookPageContext& ctx) {
  if (!ctx.A->NoPageBreaks && ctx.A->OnPrinter) NewPrinterPage(ctx);
}

void DrawTitlePage(BookPageContext& ctx) {
  const TStandPrintArgs& a = *ctx.A;
  TBookPrintSurface* printer = a.Printer;
  if (!printer) return;
  printer->StartPage();
  TCanvas& c = printer->Canvas();
  c.Font().SetName(a.BookFontName);
  c.Font().SetCharset(EASTEUROPE_CHARSET);
  c.Font().SetStyle(fsBold);
  c.Font().SetSize(2 * ctx.BigSize);
  c.Font().SetColor(clBlack);
  c.Brush().SetStyle(bsClear);
  const std::string title = a.Language == 2 ? "Management book" : "Hospodářská kniha";
  TextOutCentered(&c, 0, printer->PageWidth(), (printer->PageHeight() - c.TextHeight(title)) / 2, title);
  c.Brush().SetStyle(bsSolid);
  // The title page is drawn whatever the next page is, so it is always ended.
  if (!a.NoPageBreaks) NewPrinterPage(ctx);
}

void DrawFooter(BookPageContext& ctx) {
  TCanvas& c = *ctx.Canvas;
  c.Pen().SetStyle(psSolid);
  c.Pen().SetWidth(ctx.ThickLine);
  c.MoveTo(ctx.G.X26, ctx.Y);
  c.LineTo(ctx.G.X39, ctx.Y);
  // Back to a thin pen, since the canvas keeps its settings for whatever is drawn next.
  c.Pen().SetWidth(1);
  c.Font().SetName(ctx.A->BookFontName);
  c.Font().SetStyle(0);
  c.Font().SetSize(3);
  c.Font().SetCharset(EASTEUROPE_CHARSET);
  c.Brush().SetColor(clWhite);
  TextOutRight(&c, ctx.G.X39, ctx.Y, "Kestrova 13");
}

// Estimates the height without drawing. With lh 20, no fresh header, one protection line and one
// storey with 3 species lines and 2 GetZalesneniMN entries, it gives 16 + 40 + (3 + 4) * 20 = 196.
int32_t GroupHeight(BookPageContext& ctx, TPorostniSkupina* group) {
  const int32_t lh = ctx.lh;
  int32_t height = 0;
  if (ctx.HeaderJustDrawn) {
    std::string text = group->PSK_TEXT + " " + group->GetPocetCastiSlovne();
    if (ctx.A->PrintOldDesignation) text += " Pův.ozn:" + group->StareOzn;
    // Each full 80 bytes of heading text add a line, so 170 bytes add two.
    height += ctx.Hh + static_cast<int32_t>(text.size() / 80) * lh - lh;
  }
  height += BookRound(0.8 * lh * group->ProtectionLineCount()) + 2 * lh;
  for (TElement* e : group->GetEtazMN()->Prvky()) {
    auto* storey = static_cast<TEtaz*>(e);
    int32_t speciesLines = 0;
    for (TElement* d : storey->GetDrevinaMN()->Prvky())
      speciesLines += std::max(1, static_cast<TDrevina*>(d)->GetPoskozeniMN()->GetPocetPrvku());
    const int32_t lines = std::max(storey->GetZalesneniMN()->GetPocetPrvku(), speciesLines);
    height += (lines + 4) * lh;
  }
  return height;
}

bool GroupBreaksPage(BookPageContext& ctx, TPorostniSkupina* group) {
  // A group directly below a header is never moved on, however tall, as that would leave a header
  // without a group. A group that fits exactly also stays.
  return !ctx.HeaderJustDrawn && ctx.Remaining < GroupHeight(ctx, group);
}

// The same comparison against a space the caller names, without the exception for a fresh header.
bool GroupExceedsSpace(BookPageContext& ctx, int32_t height, TPorostniSkupina* group) {
  return height < GroupHeight(ctx, group);
}

void RemoveProtectionStatuses(TPorost* stand) {
  // The stand is a loaded copy that nothing else holds: the statuses taken
  // out are freed at once.
  if (stand) stand->RemoveUnprintedZvlSt();
}

// The stand must not be null here. A status name takes one line plus one for each full 30 bytes,
// so 65 bytes count as 3.
int32_t StatusLineCount(TPorost* stand) {
  int32_t n = 0;
  for (TElement* e : stand->GetZvlStMN()->Prvky())
    n += static_cast<int32_t>(static_cast<TZvlSt*>(e)->GetZVL_STATUT_nazevZkr().size() / 30) + 1;
  // Converts status lines to a height at three quarters: 8 lines give 7. Two lines would come out
  // as 2 and are raised to 3; the result is at least 2, even with no status.
  const int32_t h = n == 2 ? 3 : 3 * n / 4 + 1;
  return std::max(h, 2);
}
