// The owners' association book pages: the layout, the title page, the walk
// of the stand groups over description and plan pages, the two headers and
// the rows of a stand group on each page.
#include "folimark/SvolBookPages.h"

#include <algorithm>
#include <cmath>

#include "folimark/BookPrinter.h"
#include "folimark/FVybSVOL.h"
#include "forest/PlanHierarchy.h"
#include "framework/CanvasText.h"
#include "framework/Utilities.h"
#include "print/Canvas.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/Text.h"
#include "unit/TextLayout.h"

namespace {

// The layout of one stand: the units, the edges of both pages and where the
// next row goes.
struct TSvolLayout {
  // Held by reference, so the arguments have to outlive the layout.
  const TSvolBookPagesArgs& A;
  TCanvas& C;
  // All in pixels: the left edge, the top and bottom of the current page, the row height, the drop
  // of text below the top line of its row, and the small gap kept between text and a column edge.
  int32_t L, T, B, H, Off, M;
  // Indexed by the edge numbers themselves, so slots 0 to 8 stay zero. E9 to E12 divide the top
  // block and E13 to E28 the table below it, which is why E13 lies left of E9.
  int32_t E[29] = {};  // description edges E9..E28
  // Slots below 37 stay zero. P37 to P58 run from left to right; P59 is the left edge of the
  // designation box and falls between P53 and P54.
  int32_t P[60] = {};  // plan edges P37..P59
  int32_t Y = 0;
  // Counts the pages of both sides in this call. In the preview it also sets how far down the next
  // page lies.
  int32_t PagesDrawn = 0;

  TSvolLayout(const TSvolBookPagesArgs& a) : A(a), C(*a.Canvas) {
    M = X(0.03);
    // The text area starts 0.8 layout units from the left with the wide margin and 0.2 without it.
    L = X(0.1) + (a.WideMargin ? X(0.7) : X(0.1));
    H = Yu(0.45);
    Off = Yu(0.06);
    SetTop();
    E[9] = L + X(2.9);
    E[10] = E[9] + X(2.9);
    E[11] = E[10] + X(4.4);
    E[12] = E[11] + X(3.2);
    const double widths[] = {1.5, 1.4, 0.9, 0.8, 0.9, 1.0, 0.8, 0.8, 1.5, 1.0, 1.2, 0.9, 0.8, 1.3, 1.5};
    int32_t edge = L;
    // Running sum: E13 lies 1.5 right of L, E14 2.9, E27 about 16.3. Each width is turned into
    // whole pixels before it is added, so rounding can build up; E28 is measured straight from L
    // and the last column takes up the difference.
    for (int i = 0; i < 15; ++i) E[13 + i] = edge += X(widths[i]);
    E[28] = L + X(18.0);
    P[37] = L + X(1.1);
    const double plan[] = {0.7, 0.7, 0.9, 1.0, 0.8, 0.8, 0.8, 0.8, 0.8, 0.7, 1.2, 1.2, 0.7, 1.0, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8};
    edge = P[37];
    // The same running sum from P37: P38 lies 0.7 to its right and P57 about 16.9, which leaves
    // about 1.1 for the last column up to P58.
    for (int i = 0; i < 20; ++i) P[38 + i] = edge += X(plan[i]);
    P[58] = P[37] + X(18.0);
    P[59] = P[37] + X(14.3);
  }
  int32_t X(double x) const { return LayoutToPixelsX(A.DimX, x); }
  // Heights are scaled by 0.96 and widths are not, so a row of 0.45 comes out as 0.432. Every
  // vertical measure has to go through here, or rows and page edges no longer agree.
  int32_t Yu(double y) const { return static_cast<int32_t>(std::lround(LayoutToPixelsY(A.DimY, y) * 0.96)); }
  // The top of the page being drawn: in the preview the pages lie one below another.
  void SetTop() {
    // Preview pages start 32 units apart and use 24.5 of them, which leaves a gap of 7.5. The
    // printer starts each page at the same top.
    T = A.ToPrinter ? Yu(1.1) : Yu(0.1) + Yu(32) * PagesDrawn;
    B = T + Yu(24.5);
  }
  int32_t Row(int n) const { return T + n * H; }

  void Font(int size, bool bold) {
    // The East European character set is needed for the Czech letters in the labels.
    C.Font().SetName("Arial CE");
    C.Font().SetCharset(EASTEUROPE_CHARSET);
    C.Font().SetStyle(bold ? fsBold : 0);
    C.Font().SetSize(size);
  }
  void Pen(int width, TPenStyle style = psSolid) {
    C.Pen().SetWidth(width);
    C.Pen().SetStyle(style);
  }
  void HLine(int32_t x1, int32_t x2, int32_t y) {
    C.MoveTo(x1, y);
    C.LineTo(x2, y);
  }
  void VLine(int32_t x, int32_t y1, int32_t y2) {
    C.MoveTo(x, y1);
    C.LineTo(x, y2);
  }
  void Text(int32_t x, int32_t y, const std::string& text) { C.TextOut(x, y + Off, text); }
  void Right(int32_t right, int32_t y, const std::string& text) { TextOutRight(&C, right, y + Off, text); }
  void Centre(int32_t left, int32_t right, int32_t y, const std::string& text) {
    TextOutCentered(&C, left, right, y + Off, text);
  }

  // Ends the page: the printer page, or in the preview the next page goes below.
  void EndPage() {
    ++PagesDrawn;
    if (A.ToPrinter && A.Printer) A.Printer->NewPage();
    // Has to follow the increment, since the preview top is worked out from PagesDrawn.
    SetTop();
  }
  // Before a page is drawn on: a printer starts its page only then, so no
  // empty page follows the last one.
  void BeginPage() {
    if (A.ToPrinter && A.Printer) A.Printer->StartPage();
  }
};

std::string Fixed2(double value) { return rtl::FloatToStrFixed(value, 2, rtl::DecimalSeparator()); }
std::string Positive(int32_t value) { return value > 0 ? std::to_string(value) : std::string(); }

// Word-wraps the text into rows from `row` on between left and right; a
// word wider than the column is cut by characters. Returns the next row.
int32_t WrapRows(TSvolLayout& l, int32_t left, int32_t right, int32_t y, std::string text) {
  const int32_t width = right - left;
  while (!text.empty()) {
    std::string piece = text;
    // Drops one word at a time from the end until the rest fits. If six characters fit, "aa bbb
    // cc" is cut at its last blank to "aa bbb" and "cc" is left for the next row. A leading blank
    // does not count as a place to cut.
    while (l.C.TextWidth(piece) > width) {
      const size_t blank = piece.find_last_of(' ');
      if (blank != std::string::npos && blank > 0) piece.resize(blank);
      else piece.resize(piece.size() - 1);
      if (piece.empty()) break;
    }
    // At least one character is taken even if the column is too narrow for it; otherwise the text
    // would never get shorter and the outer loop would not end.
    if (piece.empty()) piece = text.substr(0, 1);
    l.Text(left, y, piece);
    // The blank at the cut is removed, so the next row starts flush with the left edge.
    text = rtl::TrimLeft(text.substr(piece.size()));
    y += l.H;
  }
  return y;
}

// The rows a group takes on either page.
int32_t GroupRows(TPorostniSkupina* group, int32_t minRows) {
  // Each storey takes one row of its own plus its species rows, padded to minRows. With minRows 4,
  // storeys of 2 and 6 species take 5 + 7 = 12 rows. DescriptionGroup and PlanGroup have to
  // advance by the same count.
  int32_t rows = 0;
  for (TElement* e : group->GetEtazMN()->Prvky())
    rows += std::max(static_cast<TEtaz*>(e)->GetDrevinaMN()->GetPocetPrvku(), minRows) + 1;
  return rows;
}

// ---------------------------------------------------------------- description page

void DescriptionHeader(TSvolLayout& l, TPorost* stand) {
  const TSvolBookPagesArgs& a = l.A;
  TDilec* dil = stand->OwnerDilec();
  TOddeleni* odd = dil ? dil->OwnerOddeleni() : nullptr;
  // BothLines shows both lines; otherwise StandLine picks the stand and its absence the
  // compartment. At least one of the two is therefore shown, and a line left out keeps its row
  // empty.
  const bool compartmentLine = !a.StandLine || a.BothLines;
  const bool standLine = a.StandLine || a.BothLines;
  l.Font(9, false);
  l.Text(l.L + l.M, l.Row(0), "Oddělení:");
  if (compartmentLine) l.Text(l.L + l.M, l.Row(1), "Dílec:");
  if (standLine) l.Text(l.L + l.M, l.Row(2), "Porost:");
  l.Font(11, true);
  if (odd) l.Right(l.E[9] - 4 * l.M, l.Row(0), std::to_string(odd->ODD));
  if (compartmentLine && dil) l.Right(l.E[9] - 4 * l.M, l.Row(1), dil->DIL);
  if (standLine) l.Right(l.E[9] - 4 * l.M, l.Row(2), stand->POR);
  l.Font(9, false);
  for (int r = 0; r < 3; ++r) {
    if ((r == 1 && !compartmentLine) || (r == 2 && !standLine)) continue;
    l.Text(l.E[9] + l.M, l.Row(r), "Plocha");
  }
  l.Font(9, true);
  if (odd) l.Right(l.E[10] - l.M, l.Row(0), Fixed2(odd->GetPlochaPUPFL()));
  if (compartmentLine && dil) l.Right(l.E[10] - l.M, l.Row(1), Fixed2(dil->GetPlochaPUPFL()));
  if (standLine) l.Right(l.E[10] - l.M, l.Row(2), Fixed2(stand->GetPOR_P()));
  l.Font(9, false);
  const std::string categories = "Kategorie:";
  l.Text(l.E[10] + l.M, l.Row(2), categories);
  // The width is measured in the font the label was just drawn with, so the value starts one blank
  // after it. A font change between the two calls would shift it.
  l.Text(l.E[10] + l.M + l.C.TextWidth(categories + " "), l.Row(2),
         stand->GetKategorie1MN()->GetKategorieVcetnePrekryvu());
  const char* labels[] = {"Vlastník", "Pásmo ohrož.", "Lesní oblast"};
  const std::string values[] = {stand->MAJ_KOD, stand->PAS_OHR, stand->LES_OBL};
  for (int r = 0; r < 3; ++r) {
    l.Text(l.E[12] + l.M, l.Row(r), labels[r]);
    l.Right(l.E[28] - l.M, l.Row(r), values[r]);
  }
  const std::string describe = "Popis porostu:";
  l.Text(l.L + l.M, l.Row(3), describe);
  WrapRows(l, l.L + l.M + l.C.TextWidth(describe + " "), l.E[28] - l.M, l.Row(3), stand->GetPOR_TEXT_1Radek());
  // Column headings.
  struct Heading {
    // The grid row, then the numbers of the left and right edge the text is centred between.
    int row, from, to;
    const char* text;
  } headings[] = {
      {7, 12, 13, "Skup."},    {8, 12, 13, "Etáž"},     {7, 13, 14, "Plocha"},  {8, 13, 14, "ha"},
      {7, 14, 15, "Věk"},      {7, 15, 16, "Zkm"},      {7, 16, 17, "Les."},    {8, 16, 17, "typ"},
      {7, 17, 18, "Hosp."},    {8, 17, 18, "soub."},    {7, 18, 19, "Dř."},     {7, 19, 20, "Zast."},
      {7, 20, 21, "Pl.etáže"}, {8, 20, 21, "dřeviny"},  {7, 21, 23, "Střední"}, {8, 21, 22, "výš.m."},
      {8, 22, 23, "tl.cm."},   {7, 23, 24, "Bon."},     {7, 24, 25, "Gen."},    {8, 24, 25, "klas."},
      {7, 25, 27, "Zásoba m."}, {8, 25, 26, "na 1ha"},  {8, 26, 27, "celk."},   {8, 27, 28, "Pozn."},
  };
  for (const Heading& h : headings) {
    // E12 belongs to the top block, so 12 stands here for the left edge of the table's first
    // column.
    const int32_t left = h.from == 12 ? l.L : l.E[h.from];
    l.Centre(left, l.E[h.to], l.Row(h.row), h.text);
  }
  // Rules: the frame, the rows of the header, the column verticals.
  l.Pen(1);
  l.HLine(l.L, l.E[10], l.Row(0));
  l.HLine(l.E[12], l.E[28], l.Row(0));
  l.VLine(l.L, l.Row(0), l.Row(9));
  l.VLine(l.E[28], l.Row(0), l.Row(9));
  l.HLine(l.L, l.E[10], l.Row(1));
  l.HLine(l.E[12], l.E[28], l.Row(1));
  for (int r : {2, 3, 7, 9}) l.HLine(l.L, l.E[28], l.Row(r));
  for (int e : {9, 10, 12}) l.VLine(l.E[e], l.Row(0), l.Row(3));
  // Only row 2 is divided here, because the categories fill just that row of the middle block.
  l.VLine(l.E[11], l.Row(2), l.Row(3));
  for (int e = 13; e <= 27; ++e) {
    // These two edges split a shared heading, so they start one row lower, under the line drawn at
    // row 8.
    if (e == 22 || e == 26) {
      l.VLine(l.E[e], l.Row(8), l.Row(9));
      continue;
    }
    l.Pen(e == 25 || e == 27 ? 3 : 1);
    l.VLine(l.E[e], l.Row(7), l.Row(9));
  }
  l.Pen(1);
  for (auto [from, to] : {std::pair{21, 23}, std::pair{25, 27}}) l.HLine(l.E[from], l.E[to], l.Row(8));
  // The table rows start here. PlanHeader ends on the same row, which lets both pages take the
  // same groups.
  l.Y = l.Row(9);
}

// The verticals of one row of a storey on the description page.
void DescriptionRowRules(TSvolLayout& l, int32_t y, bool storeyLine) {
  l.Pen(1);
  l.VLine(l.L, y, y + l.H);
  // Below the storey row the area left of E18 carries the group's running text, so the verticals
  // there are drawn only in the storey row itself.
  if (storeyLine)
    for (int e = 13; e <= 17; ++e) l.VLine(l.E[e], y, y + l.H);
  for (int e = 18; e <= 24; ++e) {
    l.Pen(1, storeyLine ? psSolid : psDot);
    l.VLine(l.E[e], y, y + l.H);
  }
  l.Pen(3);
  l.VLine(l.E[25], y, y + l.H);
  l.VLine(l.E[27], y, y + l.H);
  l.Pen(1, psDot);
  l.VLine(l.E[26], y, y + l.H);
  l.VLine(l.E[28], y, y + l.H);
  l.HLine(l.E[18], l.E[28], y + l.H);
  // Callers draw horizontal lines straight after this and count on a thin solid pen.
  l.Pen(1);
}

// Moves to the next row; a group taller than a page goes on on the next
// page, below a new header.
void NextRow(TSvolLayout& l, TPorost* stand, void (*header)(TSvolLayout&, TPorost*)) {
  // The next row is checked before anything is drawn in it, so callers can draw at l.Y without a
  // check of their own. After a page break l.Y comes from the header, and the header has changed
  // font and pen.
  l.Y += l.H;
  if (l.Y + l.H > l.B) {
    l.EndPage();
    l.BeginPage();
    header(l, stand);
  }
}

void DescriptionGroup(TSvolLayout& l, TPorost* stand, TPorostniSkupina* group) {
  const TSvolBookPagesArgs& a = l.A;
  // Sorts the group's own list, so a plan page drawn afterwards walks the storeys in the same
  // order.
  group->GetEtazMN()->SortByProperty("ETAZ", true);
  const std::vector<TElement*> storeys = group->GetEtazMN()->Prvky();
  bool first = true;
  for (TElement* s : storeys) {
    auto* storey = static_cast<TEtaz*>(s);
    // Kept because NextRow moves l.Y, possibly to another page. Everything placed relative to top
    // has to be drawn before the first NextRow below.
    const int32_t top = l.Y;
    l.Pen(3);
    l.HLine(l.L, l.E[28], top);
    l.Font(9, true);
    if (storeys.size() > 1) l.Text(l.L + 2 * l.M, top + l.H, group->PSK);
    l.Centre(l.L, l.E[13], top, storey->ETAZ);
    // This is the area of the whole group, repeated for each storey; the storey's own area goes
    // into the column that ends at E21.
    l.Right(l.E[14] - 2 * l.M, top, Fixed2(group->GetPlocha()));
    l.Centre(l.E[14], l.E[15], top, std::to_string(storey->VEK));
    l.Centre(l.E[15], l.E[16], top, std::to_string(storey->ZAKM));
    l.Centre(l.E[16], l.E[17], top, group->LT);
    l.Centre(l.E[17], l.E[18], top, std::to_string(storey->HS));
    l.Right(l.E[21] - 2 * l.M, top, Fixed2(storey->ETAZ_PS));
    l.Right(l.E[26] - 2 * l.M, top, Positive(storey->GetEtaz_ZAS_HA()));
    l.Right(l.E[27] - 2 * l.M, top, Positive(storey->GetEtaz_ZAS_CELK()));
    // The text belongs to the group, so it is written once, under the first storey.
    if (first) {
      l.Font(9, false);
      const std::string text = group->PSK_TEXT;
      const std::string prefix = storeys.size() > 1 ? group->PSK + "  " : std::string();
      // The last '@' parts the description from the plan text. Without one the whole text counts
      // as description and no plan part is drawn.
      const size_t at = text.find_last_of('@');
      // The row where the plan half begins. With MinRows 6 it is 4: the description gets rows 1 to
      // 3 below top and the plan rows 4 to 6.
      const int32_t half = a.MinRows / 2 + 1;
      if (a.PrintPlan) {
        const std::string description = at == std::string::npos ? text : text.substr(0, at);
        // The lower limit is passed before the upper one. The text has to stay within this half,
        // as the plan text follows directly below.
        WrapTextOutShrink(&l.C, l.L + l.M, l.E[18] - l.M, prefix + "Popis: " + description, 0, top + half * l.H,
                          top + l.H);
        if (at != std::string::npos)
          WrapTextOutShrink(&l.C, l.L + l.M, l.E[18] - l.M, "Plán: " + text.substr(at + 1), 0,
                            top + (a.MinRows + 1) * l.H, top + half * l.H);
      } else {
        WrapRows(l, l.L + l.M, l.E[18] - l.M, top + 2 * l.H, prefix + text);
      }
    }
    first = false;
    DescriptionRowRules(l, top, true);
    l.HLine(l.L, l.E[18], top + l.H);
    // Has to run before the species rows below read PLOCHA_DREVINY.
    storey->GetDrevinaMN()->ComputePLOCHA_DREVINY();
    const std::vector<TElement*> species = storey->GetDrevinaMN()->Prvky();
    // The padding keeps room for the text on the left and gives the storey the row count that
    // GroupRows has reckoned with.
    const int32_t rows = std::max<int32_t>(static_cast<int32_t>(species.size()), a.MinRows);
    NextRow(l, stand, DescriptionHeader);
    for (int32_t r = 0; r < rows; ++r) {
      if (r < static_cast<int32_t>(species.size())) {
        auto* dr = static_cast<TDrevina*>(species[static_cast<size_t>(r)]);
        // Set again for each row, because the group text and a header drawn by NextRow both leave
        // a different font.
        l.Font(9, true);
        l.Centre(l.E[18], l.E[19], l.Y, dr->GetDR_ZKR());
        l.Centre(l.E[19], l.E[20], l.Y, std::to_string(dr->ZAST));
        l.Right(l.E[21] - 2 * l.M, l.Y, Fixed2(dr->PLOCHA_DREVINY));
        l.Centre(l.E[21], l.E[22], l.Y, std::to_string(dr->VYSKA));
        l.Centre(l.E[22], l.E[23], l.Y, std::to_string(dr->TLOUSTKA));
        l.Centre(l.E[23], l.E[24], l.Y, std::to_string(dr->BON_A));
        l.Centre(l.E[24], l.E[25], l.Y, dr->GEN_KLAS);
        const int32_t perHa = dr->GetDR_ZAS_HA();
        l.Right(l.E[26] - 2 * l.M, l.Y, Positive(perHa));
        // The total is shown only beside a volume per hectare; without one both cells stay blank.
        if (perHa > 0) l.Right(l.E[27] - 2 * l.M, l.Y, Positive(dr->GetDR_ZAS_CEL()));
      }
      // Padding rows are ruled too, so the grid runs on below the last species.
      DescriptionRowRules(l, l.Y, false);
      // Divides the two text halves. With MinRows 6 it is drawn under the third species row, four
      // rows below the storey's top, where the plan text starts.
      if (a.PrintPlan && r + 1 == a.MinRows / 2) l.HLine(l.L, l.E[18], l.Y + l.H);
      NextRow(l, stand, DescriptionHeader);
    }
    l.HLine(l.L, l.E[28], l.Y);
  }
}

// ---------------------------------------------------------------- plan page

void PlanHeader(TSvolLayout& l, TPorost* stand) {
  const TSvolBookPagesArgs& a = l.A;
  TDilec* dil = stand->OwnerDilec();
  TOddeleni* odd = dil ? dil->OwnerOddeleni() : nullptr;
  const bool compartmentLine = !a.StandLine || a.BothLines;
  const bool standLine = a.StandLine || a.BothLines;
  l.Font(9, false);
  l.Text(l.P[59] + l.M, l.Row(0), "Oddělení:");
  if (compartmentLine) l.Text(l.P[59] + l.M, l.Row(1), "Dílec:");
  if (standLine) l.Text(l.P[59] + l.M, l.Row(2), "Porost:");
  l.Font(11, true);
  if (odd) l.Right(l.P[58] - 4 * l.M, l.Row(0), std::to_string(odd->ODD));
  if (compartmentLine && dil) l.Right(l.P[58] - 4 * l.M, l.Row(1), dil->DIL);
  if (standLine) l.Right(l.P[58] - 4 * l.M, l.Row(2), stand->POR);
  l.Font(9, false);
  // The chosen codes serve as column headings: the first two stand before the remaining conifers,
  // the last two before the remaining broadleaves. PlanGroup fills the columns in the same order.
  const std::string& s1 = a.Species[0];
  const std::string& s2 = a.Species[1];
  const std::string& s3 = a.Species[2];
  const std::string& s4 = a.Species[3];
  struct Heading {
    int row, from, to;
    std::string text;
  } headings[] = {
      {6, 37, 38, "Rok"},          {5, 38, 46, "Těžba(m3 b.k.)"}, {6, 38, 40, "Celkem"}, {7, 38, 39, "Druh"},
      {7, 39, 40, "objem"},        {6, 40, 46, "dle dřevin"},     {7, 40, 41, s1},       {7, 41, 42, s2},
      {7, 42, 43, "Ost."},         {8, 42, 43, "jehl."},          {7, 43, 44, s3},       {7, 44, 45, s4},
      {7, 45, 46, "Ost."},         {8, 45, 46, "list."},          {5, 46, 47, "Nal."},   {7, 46, 47, "Příč."},
      {8, 46, 47, "nah."},         {5, 47, 49, "Plocha(ha)"},     {7, 47, 48, "Prob."},  {7, 48, 49, "Proř."},
      {5, 49, 58, "Zalesnění(ha)"}, {6, 49, 51, "Celkem"},        {7, 49, 50, "Druh"},   {7, 50, 51, "Ploch."},
      {6, 51, 57, "dle dřevin"},   {7, 51, 52, s1},               {7, 52, 53, s2},       {7, 53, 54, "Ost."},
      {8, 53, 54, "jehl."},        {7, 54, 55, s3},               {7, 55, 56, s4},       {7, 56, 57, "Ost."},
      {8, 56, 57, "list."},        {6, 57, 58, "%"},              {7, 57, 58, "mel."},   {8, 57, 58, "dřev."},
  };
  for (const Heading& h : headings) l.Centre(l.P[h.from], l.P[h.to], l.Row(h.row), h.text);
  l.Pen(1);
  // Frames of rows 0 to 2 and 3 to 4.
  l.HLine(l.P[59], l.P[58], l.Row(0));
  l.HLine(l.P[59], l.P[58], l.Row(3));
  l.VLine(l.P[59], l.Row(0), l.Row(3));
  l.VLine(l.P[58], l.Row(0), l.Row(5));
  l.HLine(l.P[37], l.P[58], l.Row(5));
  l.VLine(l.P[37], l.Row(3), l.Row(9));
  // Verticals from each column's topmost heading.
  for (int e : {38, 46, 47, 49, 58}) l.VLine(l.P[e], l.Row(5), l.Row(9));
  for (int e : {40, 48, 51, 57}) l.VLine(l.P[e], l.Row(6), l.Row(9));
  for (int e : {39, 41, 42, 43, 44, 45, 50, 52, 53, 54, 55, 56}) l.VLine(l.P[e], l.Row(7), l.Row(9));
  l.HLine(l.P[38], l.P[46], l.Row(6));
  l.HLine(l.P[47], l.P[58], l.Row(6));
  l.HLine(l.P[38], l.P[47], l.Row(7));
  l.HLine(l.P[49], l.P[57], l.Row(7));
  l.HLine(l.P[37], l.P[58], l.Row(9));
  l.Y = l.Row(9);
}

// The species row of that code, or of the code followed by a blank.
TDrevina* FindSpecies(TEtaz* storey, const std::string& code) {
  // An empty code means no species was chosen. Without this test the second pass would look for a
  // single blank.
  if (code.empty()) return nullptr;
  // The exact code is tried over all rows first, the one with a blank only after that. The first
  // match wins, unlike in AfforestationOf, which adds up all matches.
  for (const std::string& c : {code, code + " "})
    for (TElement* e : storey->GetDrevinaMN()->Prvky())
      if (static_cast<TDrevina*>(e)->DR_ZKR == c) return static_cast<TDrevina*>(e);
  return nullptr;
}

// The afforestation area of one species in the storey.
double AfforestationOf(TEtaz* storey, const std::string& code, bool& found) {
  // Reported apart from the area, so a species entered with zero area can be told from one that is
  // missing; the caller prints 0.00 for the former.
  found = false;
  double area = 0;
  for (const std::string& c : {code, code + " "})
    for (TElement* e : storey->GetZalesneniMN()->Prvky()) {
      auto* row = static_cast<TZalesneni*>(e);
      // The test for an empty code keeps rows whose code is a single blank from being counted.
      if (!code.empty() && row->ZAL_DR == c) {
        found = true;
        area += row->ZAL_P;
      }
    }
  return area;
}

void PlanRowRules(TSvolLayout& l, int32_t y, bool storeyLine) {
  for (int e = 37; e <= 58; ++e) {
    // The thick lines part the blocks of columns and stay solid in all rows; the others are dotted
    // below the storey row.
    const bool thick = e == 38 || e == 40 || e == 46 || e == 47 || e == 49 || e == 51 || e == 57;
    l.Pen(thick ? 3 : 1, thick || storeyLine ? psSolid : psDot);
    l.VLine(l.P[e], y, y + l.H);
  }
  l.Pen(1);
  l.HLine(l.P[37], l.P[58], y + l.H);
}

void PlanGroup(TSvolLayout& l, TPorost* stand, TPorostniSkupina* group) {
  const TSvolBookPagesArgs& a = l.A;
  for (TElement* s : group->GetEtazMN()->Prvky()) {
    auto* storey = static_cast<TEtaz*>(s);
    const int32_t y = l.Y;
    l.Pen(3);
    l.HLine(l.P[37], l.P[58], y);
    l.Font(9, true);
    // Takes the number of a column's right edge, so 41 fills the column between P40 and P41. It
    // writes to the storey row saved in y and has to be used before NextRow.
    auto right = [&](int edge, const std::string& text) { l.Right(l.P[edge] - 2 * l.M, y, text); };
    const int32_t kind = storey->GetDruhVykonu();
    if (kind > 0) right(39, std::to_string(kind));
    right(40, Positive(storey->GetEtaz_TV() + storey->GetEtaz_TO()));
    TDrevinaMN* rows = storey->GetDrevinaMN();
    // Volumes: two chosen species of each kind and the rest.
    auto volumes = [&](int32_t total, const std::string& first, int firstEdge, const std::string& second,
                       int secondEdge, int restEdge) {
      // What the chosen species account for is taken off the total and the remainder goes to the
      // rest column: 120 with 70 and 30 chosen leaves 20. The chosen species must be of the kind
      // the total is for, or the remainder comes out too small.
      for (auto [code, edge] : {std::pair{first, firstEdge}, std::pair{second, secondEdge}})
        if (TDrevina* dr = FindSpecies(storey, code)) {
          const int32_t v = dr->GetDR_TV() + dr->GetDR_TO();
          if (v > 0) {
            right(edge, std::to_string(v));
            total -= v;
          }
        }
      if (total > 0) right(restEdge, std::to_string(total));
    };
    volumes(rows->GetTV_jehlicnata() + rows->GetTO_jehlicnata(), a.Species[0], 41, a.Species[1], 42, 43);
    volumes(rows->GetTV_listnata() + rows->GetTO_listnata(), a.Species[2], 44, a.Species[3], 45, 46);
    // Kinds 11 and 12 share one column. As kind has a single value, at most one of the two texts
    // is written.
    if (kind == 11 && storey->GetTV_NALi() > 0) right(47, storey->TV_NAL);
    if (kind == 12 && storey->GetPRO_NALi() > 0) right(47, storey->PRO_NAL);
    // Areas up to half a hundredth are left blank, as they would show as 0.00 or barely round up.
    if (storey->TV_P > 0.005) right(48, Fixed2(storey->TV_P));
    if (storey->PRO_P > 0.005) right(49, Fixed2(storey->PRO_P));
    TZalesneniMN* planting = storey->GetZalesneniMN();
    if (planting->GetPlochaZalesneni() > 0.005) {
      // The kind is taken from a single planting row and stands for the whole storey.
      if (TZalesneni* firstRow = planting->GetZalesneni()) right(50, firstRow->ZAL_DRUH);
      right(51, Fixed2(planting->GetPlochaZalesneni()));
      auto areas = [&](double total, const std::string& first, int firstEdge, const std::string& second,
                       int secondEdge, int restEdge) {
        for (auto [code, edge] : {std::pair{first, firstEdge}, std::pair{second, secondEdge}}) {
          bool found = false;
          const double area = AfforestationOf(storey, code, found);
          if (found) {
            right(edge, Fixed2(area));
            total -= area;
          }
        }
        // The limit also drops the tiny remainders that subtracting doubles can leave. For
        // example, 1.20 less 0.70 and 0.30 shows 0.20 in the rest column.
        if (total > 0.005) right(restEdge, Fixed2(total));
      };
      areas(planting->GetPl_Jehlicnata(), a.Species[0], 52, a.Species[1], 53, 54);
      areas(planting->GetPl_Listnata(), a.Species[2], 55, a.Species[3], 56, 57);
    }
    right(58, storey->GetMZDs());
    PlanRowRules(l, y, true);
    // The same count as in DescriptionGroup. The rows stay empty here and only keep each storey at
    // the same height on both pages.
    const int32_t rowsAfter = std::max<int32_t>(rows->GetPocetPrvku(), a.MinRows);
    NextRow(l, stand, PlanHeader);
    for (int32_t r = 0; r < rowsAfter; ++r) {
      PlanRowRules(l, l.Y, false);
      NextRow(l, stand, PlanHeader);
    }
  }
}

// Lays out the groups from `from` on a page: those that fit, at least one
// (a taller one goes on over the next pages). Returns the first group not drawn.
size_t DrawPage(TSvolLayout& l, TPorost* stand, const std::vector<TPorostniSkupina*>& groups, size_t from,
                void (*header)(TSvolLayout&, TPorost*), void (*group)(TSvolLayout&, TPorost*, TPorostniSkupina*)) {
  // The header and group functions have to belong to the same side, because the group function
  // passes its own header to NextRow for any further page.
  l.BeginPage();
  header(l, stand);
  size_t i = from;
  while (i < groups.size()) {
    const bool fits = GroupRows(groups[i], l.A.MinRows) * l.H + l.Y < l.B;
    // The first group is drawn even when it does not fit. Each call therefore gets past at least
    // one group, and the loop in PrintSvolBookPages comes to an end.
    if (!fits && i > from) break;
    group(l, stand, groups[i]);
    ++i;
  }
  l.EndPage();
  return i;
}

void DrawTitlePage(TSvolLayout& l) {
  TBookPrintSurface* printer = l.A.Printer;
  if (!printer) return;
  printer->StartPage();
  l.Font(22, true);
  const std::string title = "Hospodářská kniha";
  // Centred on the full printer page and not within the layout's margins. The font is set first,
  // since the text height depends on it.
  TextOutCentered(&l.C, 0, printer->PageWidth(), (printer->PageHeight() - l.C.TextHeight(title)) / 2, title);
  // PagesDrawn is left alone, so the title page does not count towards a.Page.
  printer->NewPage();
}

}  // namespace

void PrintSvolBookPages(TSvolBookPagesArgs& a) {
  if (!a.Stand || !a.Canvas || !a.Page) return;
  TSvolLayout l(a);
  // The title page comes only before the first page of a printed book, and not when a single page
  // is asked for.
  if (*a.Page == 0 && a.ToPrinter && a.OnlyPage < 1) DrawTitlePage(l);
  std::vector<TPorostniSkupina*> groups;
  for (TElement* e : a.Stand->GetPorostniSkupinaMN()->Prvky()) groups.push_back(static_cast<TPorostniSkupina*>(e));
  size_t i = 0;
  // A stand without groups draws no book pages and leaves a.Page as it is.
  while (i < groups.size()) {
    size_t j = i;
    // Side 0 draws descriptions only, 1 plans only, and other values draw both in turn for the
    // same groups.
    if (a.Side != 1) j = DrawPage(l, a.Stand, groups, i, DescriptionHeader, DescriptionGroup);
    // Overwrites j from the description page. Both calls return the same index because headers and
    // groups take equal rows on either side; a change to one side's row count would skip or repeat
    // groups.
    if (a.Side != 0) j = DrawPage(l, a.Stand, groups, i, PlanHeader, PlanGroup);
    i = j;
  }
  *a.Page += l.PagesDrawn;
}
