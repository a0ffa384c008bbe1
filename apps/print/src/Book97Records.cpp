// The forest-records pages that may follow each page of the database-driven
// book: the enterprise records grid and the municipal records page, blank
// forms on which the interventions carried out are entered by hand.
#include <cmath>
#include <string>
#include <utility>

#include "db/Table.h"
#include "folimark/Book97Blocks.h"
#include "framework/CanvasText.h"
#include "print/Canvas.h"
#include "rtl/DrawStyles.h"
#include "store/Ovr97.h"

// Draws two blank hand-entry tables on a canvas, in rows of height h between the layout's top and
// bottom. For the larger grid the column edges and the number-box edges are worked out first, and
// both the texts and the rules are then placed from them. The municipal table works out its own
// edges. Pen, font and text angle belong to the shared canvas, and the small helpers leave them
// changed, so the drawing code sets what it needs before it writes. Both tables finish with dotted
// rows that stop short of the bottom frame.
TBook97RecordsStops Book97RecordsStops(const TBook97Layout& l) {
  TBook97RecordsStops r;
  r.Left = l.Stops.HeadLeft;
  r.Right = l.Stops.HeadRight;
  // Entry i is the width between R[i] and R[i + 1]. The entries add up to 22.4, and whatever
  // remains from R[17] to Right is the remarks column. The grid divides the 6.4 and 3.6 columns
  // again using the same two numbers, so a change here must be repeated there.
  const double widths[17] = {0.9, 0.6, 0.6, 0.6, 6.4, 0.8, 1.3, 0.9, 0.7, 0.6, 3.6, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9};
  int x = r.Left;
  for (int i = 0; i < 17; ++i) {
    x += l.RX(widths[i]);
    r.R[i + 1] = x;
  }
  r.R[0] = r.Left;
  r.BoxWidth = l.RX(3.7);
  r.BoxLeft = l.RightPage ? r.Right - r.BoxWidth : r.Left;
  if (l.Options.CompartmentAndStand) {
    // Three boxes of 3, 2 and 3 tenths with gaps of one tenth. The last edge uses the full width,
    // so the last box takes the division's remainder: a width of 437 gives q = 43 and offsets 129,
    // 172, 258, 301 and 437.
    const int q = r.BoxWidth / 10;
    r.B[0] = r.BoxLeft + 3 * q;
    r.B[1] = r.BoxLeft + 4 * q;
    r.B[2] = r.BoxLeft + 6 * q;
    r.B[3] = r.BoxLeft + 7 * q;
    r.B[4] = r.BoxLeft + r.BoxWidth;
  } else {
    // Two boxes of two fifths with a gap of one fifth; the last edge again absorbs the remainder.
    const int fifth = r.BoxWidth / 5;
    r.B[0] = r.BoxLeft + fifth * 2;
    r.B[1] = r.BoxLeft + fifth * 3;
    r.B[2] = r.BoxLeft + r.BoxWidth;
  }
  return r;
}

namespace book97 {

// Changes only the width and keeps the pen's current style, which is how DottedRows gets dotted
// lines out of it.
void RecordsLine(TCanvas* c, int width, int x1, int y1, int x2, int y2) {
  c->Pen().SetWidth(width);
  c->MoveTo(x1, y1);
  c->LineTo(x2, y2);
}

// Dotted rows from `from` every h while the next row still lies above the bottom.
void DottedRows(TBook97Layout& l, int left, int right, int from) {
  TCanvas* c = l.Canvas;
  c->Pen().SetStyle(psDot);
  // The test looks one row ahead, so no line falls on the bottom frame. With from = 100, h = 20
  // and Bottom = 180 the lines are at 100, 120 and 140, and the last space is two rows high.
  for (int y = from; y + l.h < l.Bottom; y += l.h) RecordsLine(c, 1, left, y, right, y);
  c->Pen().SetStyle(psSolid);
  c->Pen().SetWidth(1);
}

void RecordsFont(TBook97Layout& l, int size, bool bold) {
  l.Canvas->Font().SetName("Arial CE");
  l.Canvas->Font().SetSize(size);
  l.Canvas->Font().SetStyle(bold ? fsBold : 0);
}

}  // namespace book97

using namespace book97;

void DrawForestRecordsGrid(TBook97Layout& l, TOvr& o) {
  TCanvas* c = l.Canvas;
  const TBook97RecordsStops s = Book97RecordsStops(l);
  const int* R = s.R;
  const int* B = s.B;
  const int h = l.h, top = l.Top, bottom = l.Bottom;
  // Baselines for the heading: Y is the text position in row 0, Y2 the same in the units row (row
  // 8), and D lies just above the rule that closes row 7.
  const int Y = top + l.Pad, Y2 = top + l.Pad + 8 * h, D = top + 8 * h - l.Pad;
  const TBook97Options& opt = l.Options;
  c->Pen().SetStyle(psSolid);
  // Heading and number box.
  RecordsFont(l, l.ValueSize, true);
  c->TextOut(s.Left, top + h + l.Pad, "Lesní hospodářská evidence:");
  const int valueY = top + h + l.Pad;
  if (opt.CompartmentAndStand) {
    TextOutCentered(c, s.BoxLeft, B[0], Y, "Odd.");
    TextOutCentered(c, B[1], B[2], Y, "Díl.");
    TextOutCentered(c, B[3], B[4], Y, "Por.");
    TextOutCentered(c, s.BoxLeft, B[0], valueY, o.TB_ODD.FieldByName("ODD").AsString());
    TextOutCentered(c, B[1], B[2], valueY, o.TB_DL.FieldByName("DIL").AsString());
    TextOutCentered(c, B[3], B[4], valueY, o.TB_Porost.FieldByName("POR").AsString());
  } else {
    TextOutCentered(c, s.BoxLeft, B[0], Y, "Oddělení");
    TextOutCentered(c, B[1], B[2], Y, opt.StandInsteadOfCompartment ? "Porost" : "Dílec");
    TextOutCentered(c, s.BoxLeft, B[0], valueY, o.TB_ODD.FieldByName("ODD").AsString());
    TextOutCentered(c, B[1], B[2], valueY,
                    opt.StandInsteadOfCompartment ? o.TB_Porost.FieldByName("POR").AsString()
                                                  : o.TB_DL.FieldByName("DIL").AsString());
  }
  // Headings.
  TextOutCentered(c, R[4], R[5], Y + 3 * h, "Těžby");
  TextOutCentered(c, R[10], R[16], Y + 3 * h, "Zalesnění");
  RecordsFont(l, l.ValueSize, false);
  TextOutCentered(c, R[4], R[5], Y + 4 * h, "Dřevina");
  TextOutCentered(c, R[10], R[11], Y + 4 * h, "Dřevina");
  TextOutCentered(c, R[11], R[14], Y + 4 * h, "Umělá obnova");
  TextOutCentered(c, s.R[17], s.Right, Y + 6 * h, "Poznámka");
  // Rotated labels.
  SetFontAngle(c, 90);
  auto rotated = [&](int left, int right, int y, const char* text) { TextOutCenteredByHeight(c, left, right, y, text); };
  // These six columns have no rule under row 7, so their labels may start down in row 8. The ones
  // below that start at D stand above a units cell.
  rotated(s.Left, R[1], Y2, "Por.skupina");
  rotated(R[1], R[2], Y2, "Etáž");
  rotated(R[2], R[3], Y2, "Rok");
  rotated(R[3], R[4], Y2, "Druh těžby");
  rotated(R[7], R[8], Y2, "Por.skupina");
  rotated(R[8], R[9], Y2, "Etáž");
  rotated(R[9], R[10], Y2, "Rok");
  rotated(R[5], R[6], D, "Celkem");
  // One label in three lines side by side: the outer lines are centred in the outer thirds of the
  // column and the middle one in the whole column. In a column 90 wide their centres are at 15, 45
  // and 75.
  rotated(R[6], R[6] + (R[7] - R[6]) / 3, D, "   Těžební  ");
  rotated(R[6], R[7], D, "(probírková)");
  rotated(R[7] - (R[7] - R[6]) / 3, R[7], D, "   plocha   ");
  rotated(R[11], R[12], D, "První");
  if (opt.Compressed) {
    rotated(R[12], R[13] - (R[13] - R[12]) / 2, D, "Opako-");
    rotated(R[12] + (R[13] - R[12]) / 2, R[13], D, " vané");
  } else {
    rotated(R[12], R[13], D, "Opakované");
  }
  rotated(R[13], R[14], D, "Celkem");
  rotated(R[14], R[15] - (R[15] - R[14]) / 2, D, "Přirozená");
  rotated(R[14] + (R[15] - R[14]) / 2, R[15], D, " obnova");
  rotated(R[15], R[16], D, "Podsadba");
  rotated(R[16], R[17], D, "Prořezávka");
  // Must be reset before the units, which are horizontal again.
  SetFontAngle(c, 0);
  // Units.
  RecordsFont(l, l.LabelSize, false);
  TextOutCentered(c, R[4], R[5], Y2, "m3 hroubí bez kůry na dvě desetinná místa");
  TextOutCentered(c, R[6], R[7], Y2, "ha");
  TextOutCentered(c, R[10], R[11], Y2, "Sem. v kg, saz. v 1000 ks");
  TextOutCentered(c, R[11], R[16], Y2, "ha");
  TextOutCentered(c, R[16], R[17], Y2, "ha");
  // Lines.
  const int boxes = opt.CompartmentAndStand ? 3 : 2;
  const int boxLeft[3] = {s.BoxLeft, B[1], B[3]}, boxRight[3] = {B[0], B[2], B[4]};
  c->Brush().SetStyle(bsClear);
  for (int i = 0; i < boxes; ++i) {
    c->Pen().SetWidth(3);
    c->MoveTo(boxLeft[i], top + h);
    c->LineTo(boxRight[i], top + h);
    c->LineTo(boxRight[i], top + 2 * h);
    c->LineTo(boxLeft[i], top + 2 * h);
    c->LineTo(boxLeft[i], top + h);
  }
  c->Brush().SetStyle(bsSolid);
  c->Pen().SetWidth(3);
  c->MoveTo(s.Left, top + 3 * h);
  c->LineTo(s.Right, top + 3 * h);
  c->LineTo(s.Right, bottom);
  c->LineTo(s.Left, bottom);
  c->LineTo(s.Left, top + 3 * h);
  // Heavier rules separate larger blocks: width 4 stands before and after the planting and
  // thinning blocks, width 2 between columns of one block.
  for (int i : {1, 2, 3, 6, 8, 9}) RecordsLine(c, 2, R[i], top + 3 * h, R[i], bottom);
  for (int i : {4, 5, 10}) RecordsLine(c, 3, R[i], top + 3 * h, R[i], bottom);
  RecordsLine(c, 3, R[11], top + 4 * h, R[11], bottom);
  for (int i : {7, 16, 17}) RecordsLine(c, 4, R[i], top + 3 * h, R[i], bottom);
  // Leaves out row 8, because a units text there is centred over several columns and a continuous
  // rule would cut through it.
  auto twoPieces = [&](int x, int from) {
    RecordsLine(c, 1, x, from, x, top + 8 * h);
    RecordsLine(c, 1, x, top + 9 * h, x, bottom);
  };
  // Splits R[4] to R[5] into seven columns and, below, R[10] to R[11] into four. The widths must
  // equal those in Book97RecordsStops, or the last column comes out uneven.
  for (int k = 1; k <= 6; ++k) twoPieces(R[4] + k * (l.RX(6.4) / 7), top + 5 * h);
  for (int k = 1; k <= 3; ++k) twoPieces(R[10] + k * (l.RX(3.6) / 4), top + 5 * h);
  twoPieces(R[12], top + 5 * h);
  twoPieces(R[13], top + 5 * h);
  // These two start one row higher than R[12] and R[13], which have the heading "Umělá obnova"
  // above them in row 4.
  twoPieces(R[14], top + 4 * h);
  twoPieces(R[15], top + 4 * h);
  RecordsLine(c, 1, R[4], top + 5 * h, R[5], top + 5 * h);
  RecordsLine(c, 1, R[10], top + 5 * h, R[14], top + 5 * h);
  RecordsLine(c, 1, R[4], top + 8 * h, R[7], top + 8 * h);
  RecordsLine(c, 1, R[10], top + 8 * h, R[17], top + 8 * h);
  RecordsLine(c, 3, R[4], top + 4 * h, R[5], top + 4 * h);
  RecordsLine(c, 3, R[10], top + 4 * h, R[16], top + 4 * h);
  RecordsLine(c, 3, s.Left, top + 9 * h, s.Right, top + 9 * h);
  // Row 9 already has its solid upper rule, so the first dotted one is a row lower.
  DottedRows(l, s.Left, s.Right, top + 10 * h);
}

void DrawMunicipalRecordsContents97(TBook97Layout& l) {
  TCanvas* c = l.Canvas;
  const int h = l.h, top = l.Top, bottom = l.Bottom;
  int M[17];
  M[0] = l.Stops.HeadLeft;
  M[1] = M[0] + l.L(1.6);
  M[2] = M[1] + l.L(3.3);
  M[3] = M[2] + l.L(1.4);
  M[4] = M[3] + l.L(1.4);
  // Eleven equal columns, M[4] to M[15], under the common heading "Dřevina".
  for (int i = 5; i <= 15; ++i) M[i] = M[i - 1] + l.L(0.8);
  M[16] = M[15] + l.L(1.7);
  const int right = l.Stops.HeadRight;
  const int T = top + h / 5;
  c->Pen().SetStyle(psSolid);
  RecordsFont(l, l.ValueSize, true);
  TextOutCentered(c, M[0], right, T, "Lesní hospodářská evidence:");
  // Sets these headings halfway down the two-row cell between rows 1 and 3. Halves round to the
  // even number: h = 45 gives 67.5 and so 68, h = 43 gives 64.5 and so 64.
  const int T2 = T + static_cast<int>(std::nearbyint(1.5 * h));
  TextOutCentered(c, M[0], M[1], T2, "Ozn.");
  TextOutCentered(c, M[1], M[2], T2, "Provedeno");
  TextOutCentered(c, M[2], M[3], T2, "Jedn.");
  TextOutCentered(c, M[3], M[4], T2, "Rok");
  TextOutCentered(c, M[15], M[16], T2, "Celkem");
  TextOutCentered(c, M[16], right, T2, "Poznámka");
  TextOutCentered(c, M[4], M[15], T + h, "Dřevina");
  // The number is the index of the column's left edge. Columns 8, 9, 12, 13 and 14 get no name and
  // stay blank.
  const std::pair<int, const char*> species[] = {{4, "SM"}, {5, "BO"}, {6, "JD"}, {7, "MD"}, {10, "DB"}, {11, "BK"}};
  for (const auto& [i, name] : species) TextOutCentered(c, M[i], M[i + 1], T + 2 * h, name);
  c->Pen().SetWidth(3);
  c->MoveTo(M[0], top);
  c->LineTo(right, top);
  c->LineTo(right, bottom);
  c->LineTo(M[0], bottom);
  c->LineTo(M[0], top);
  RecordsLine(c, 3, M[0], top + h, right, top + h);
  RecordsLine(c, 3, M[0], top + 3 * h, right, top + 3 * h);
  RecordsLine(c, 3, M[4], top + 2 * h, M[15], top + 2 * h);
  for (int i : {1, 2, 3, 4, 15, 16}) RecordsLine(c, 3, M[i], top + h, M[i], bottom);
  // The heavy rule splits the eleven columns into six and five; the thin ones below start at row 2
  // so as not to cross the common heading.
  RecordsLine(c, 3, M[10], top + 2 * h, M[10], bottom);
  for (int i : {5, 6, 7, 8, 9, 11, 12, 13, 14}) RecordsLine(c, 1, M[i], top + 2 * h, M[i], bottom);
  DottedRows(l, M[0], right, top + 4 * h);
}
