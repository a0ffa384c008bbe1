#pragma once
// The blocks of the database-driven management book drawn inside a page
// from the current rows of the 1997 data module: the stand group with its
// storeys, their species, damage and afforestation lines, the row lines and
// the totals rows. Nothing is drawn on a skipped page, but the Y cursor and
// every accumulator move as on a drawn page.
#include "folimark/Book97.h"

class TOvr;

// The stand header (First: the stand's first page, with its description);
// the composer has begun the page.
void DrawStandHeader97(TBook97Layout& layout, TOvr& ovr, bool first);
void DrawStandGroup97(TBook97Layout& layout, TOvr& ovr);
void DrawStorey97(TBook97Layout& layout, TOvr& ovr, bool newPage, bool severalStoreys);
void DrawStoreyValues97(TBook97Layout& layout, TOvr& ovr);
void DrawSpeciesRow97(TBook97Layout& layout, TOvr& ovr);
void DrawDamageRow97(TBook97Layout& layout, TOvr& ovr);
void DrawAfforestationRow97(TBook97Layout& layout, TOvr& ovr);
void DrawRowLines97(TBook97Layout& layout);
void DrawStoreyTotals97(TBook97Layout& layout, TOvr& ovr, bool severalStoreys);
void DrawStandGroupTotals97(TBook97Layout& layout);

// The stops of the enterprise records grid of the page side: R[0] = Left,
// R[1] .. R[17], the number box and its cell stops B[0] .. (B1 .. B5).
struct TBook97RecordsStops {
  int Left = 0, Right = 0;
  int R[18] = {};
  int BoxWidth = 0, BoxLeft = 0;
  int B[5] = {};
};
TBook97RecordsStops Book97RecordsStops(const TBook97Layout& layout);
// The enterprise records grid; its number box shows the division,
// compartment and stand of the module's current rows (the stand just printed).
void DrawForestRecordsGrid(TBook97Layout& layout, TOvr& ovr);
// The contents of the municipal records page.
void DrawMunicipalRecordsContents97(TBook97Layout& layout);

// The stand header, stand group and records blocks over the module.
TBook97Blocks Book97BlocksOf(TOvr& ovr);
