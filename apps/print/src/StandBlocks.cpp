// The blocks below the header strip. Until the stand-group strips and the
// records forms are drawn here, a stand group takes its measured height on
// the page and a records page is started and counted but left empty.
#include "folimark/BookPage.h"

void DrawStandGroupBlock(BookPageContext& ctx, TPorostniSkupina* group) {
  ctx.Y += GroupHeight(ctx, group);
  ctx.HeaderJustDrawn = false;
  ctx.Remaining = ctx.PageBottom - ctx.Y;
}

namespace {

void StartRecordsPage(BookPageContext& ctx) {
  EndBookPage(ctx);
  ++ctx.A->PageCounter;
  SetUpPage(ctx, ctx.A->PageCounter);
}

}  // namespace

void DrawRecordsPageDAZ(BookPageContext& ctx) { StartRecordsPage(ctx); }

void DrawRecordsPageMunicipal(BookPageContext& ctx) { StartRecordsPage(ctx); }
