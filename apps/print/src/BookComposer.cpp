/*
 * Lays out one stand over as many pages as it needs and ends its last printer page.
 * PrintStandPages calls ComposeStandPages, which fills a BookPageContext from the print arguments,
 * draws the header, then places the groups one by one, going through BreakStandPage when a group
 * does not fit. PageCounter and LinePos in the arguments carry the position over from one stand to
 * the next.
 */
#include "folimark/BookPage.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Numbers.h"

namespace {

int32_t ComposerRound(double value) { return static_cast<int32_t>(rtl::RoundHalfEven(value)); }

int32_t TopOfFreshPage(const BookPageContext& ctx) { return ComposerRound(ctx.lh * ctx.A->TopMarginLines); }

}  // namespace

void BreakStandPage(BookPageContext& ctx) {
  DrawRecordsPages(ctx);
  EndBookPage(ctx);
  ctx.A->LinePos = 0;
  ctx.Y0 = TopOfFreshPage(ctx);
  DrawStandHeader(ctx, false, false);
}

void ComposeStandPages(TStandPrintArgs& a) {
  // A ToPage of 0 means no upper limit, held here as 32000.
  const int32_t toPage = a.ToPage == 0 ? 32000 : a.ToPage;
  // Pages below FromPage are laid out as suppressed pages (SetUpPage), so
  // that the counter reaches FromPage; only pages past ToPage end the book.
  if (a.PageCounter > toPage || !a.Stand) return;
  // Matched by the increment after the last group, which leaves the counter one past the last page
  // used.
  --a.PageCounter;

  BookPageContext ctx;
  ctx.A = &a;
  ctx.Stand = a.Stand;
  ctx.Dilec = a.Stand->OwnerDilec();
  ctx.Oddeleni = ctx.Dilec ? ctx.Dilec->OwnerOddeleni() : nullptr;
  ctx.Canvas = a.Canvas;
  ctx.PageSuppressed = false;
  if (TLHC* unit = a.Stand->OwnerLHC()) {
    ctx.Park = unit->VerzeProDera1;
    ctx.Vorna = unit->VerzeProVorna;
    ctx.Lomav = unit->VerzeProLomav;
  }
  ctx.SelectionForest = a.Stand->Vyb_Les == "A";
  if (a.Condensed) {
    ctx.SmallSize = 6, ctx.ValueSize = 7, ctx.BigSize = 11, ctx.ThickLine = 2;
  } else {
    ctx.SmallSize = 7, ctx.ValueSize = 9, ctx.BigSize = 12, ctx.ThickLine = 3;
  }
  ctx.NormalSize = 9;
  if (a.ThickLineWidth != 0) ctx.ThickLine = a.ThickLineWidth;
  ctx.HeaderColour = a.HeaderColour;
  ctx.PageWidthPx = a.PageWidth - 2;
  ctx.PageHeightPx = a.PageHeight - 22;
  // With PageHeight 1022 the usable height is 1000: a stand starting a printer page stops at 900,
  // one continuing a page may use all 1000.
  if (a.OnPrinter)
    ctx.PageBottom = a.LinePos <= 0 ? ComposerRound(0.9 * ctx.PageHeightPx) : ctx.PageHeightPx;
  else
    ctx.PageBottom = a.ScreenHeight > 0 ? a.ScreenHeight : ctx.PageHeightPx;
  ctx.lh = a.Condensed ? ctx.LY(0.4) : ctx.LY(0.6);
  ctx.Hh = a.Condensed ? ComposerRound(3.0 * ctx.lh) : ComposerRound(2.5 * ctx.lh);
  // Must precede StatusLineCount, which counts only the statuses still on the stand.
  RemoveProtectionStatuses(a.Stand);
  ctx.StatusLines = StatusLineCount(a.Stand);
  ctx.Y0 = TopOfFreshPage(ctx) + a.LinePos;
  ctx.pad = ctx.lh / 4;
  ComputePageGeometry(ctx);

  TPorostniSkupinaMN* groups = a.Stand->GetPorostniSkupinaMN();
  // A positive LinePos means the page already holds earlier output. If the first group plus two
  // lines does not fit below the header, that page is ended and layout restarts at the top margin.
  if (a.LinePos > 0) {
    DrawStandHeader(ctx, true, true);
    TPorostniSkupina* first = groups->At(0);
    if (ctx.Remaining < 1 || (first && GroupExceedsSpace(ctx, ctx.Remaining - 2 * ctx.lh, first))) {
      SetUpPage(ctx, a.PageCounter + 1);
      EndBookPage(ctx);
      a.LinePos = 0;
      ctx.Y0 = TopOfFreshPage(ctx);
      ComputePageGeometry(ctx);
    } else {
      --a.PageCounter;
    }
  }

  DrawStandHeader(ctx, true, false);
  for (TElement* e : groups->Prvky()) {
    auto* group = static_cast<TPorostniSkupina*>(e);
    if (GroupBreaksPage(ctx, group)) {
      if (ctx.Drawing()) DrawFooter(ctx);
      BreakStandPage(ctx);
    }
    DrawStandGroupBlock(ctx, group);
  }
  if (ctx.Drawing()) DrawFooter(ctx);
  DrawRecordsPages(ctx);
  ++a.PageCounter;
  // The height used so far, less one line; the next stand adds it to its Y0.
  a.LinePos = ctx.PageBottom - ctx.Remaining - ctx.lh;
  a.PageSuppressed = ctx.PageSuppressed;
}

void PrintStandPages(TStandPrintArgs& a) {
  a.PageSuppressed = false;
  const int32_t first = a.PageCounter;
  ComposeStandPages(a);
  const int32_t last = a.PageCounter - 1;
  TSeznamStranek* list = a.PageList;
  // A stand that begins below FromPage ends its last page when that page
  // reached the range and was printed.
  const bool ends = (a.OnlyPage == 0 || first == a.OnlyPage) &&
                    (!list || list->JenVytvoritSeznam || list->HasCISLO(std::to_string(first))) &&
                    (a.ToPage == 0 || first <= a.ToPage) && (a.FromPage == 0 || last >= a.FromPage);
  // Setting A is enough, as EndStandPageIfNeeded reads nothing else.
  BookPageContext ctx;
  ctx.A = &a;
  if (ends && !a.PageSuppressed) {
    EndStandPageIfNeeded(ctx);
  } else if (list && !list->JenVytvoritSeznam && a.PageCounter - 1 == list->NaposledTistenaStrana) {
    EndStandPageIfNeeded(ctx);
  }
}
