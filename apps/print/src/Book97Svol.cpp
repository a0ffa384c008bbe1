// The owners' association book over the 1997 data module: loading the
// stand, the page geometry, the composer of left and right pages, the two
// headers and the rows of a stand group on each page.
#include "folimark/Book97Svol.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "db/Table.h"
#include "folimark/BookPrinter.h"
#include "forest/PlanHierarchy.h"
#include "framework/CanvasText.h"
#include "print/Canvas.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "store/Ovr97.h"
#include "store/Ovr97Division.h"

namespace book97svol {

// Prints a stand as pairs of facing tables, the left with the description and stock of its groups,
// the right with felling and planting. Sizes given in design units are scaled to the page, and a
// page state object carries the canvas, the current row and the page limits through the drawing.
// For a run of groups one side is drawn completely, then the other from the same first group. This
// pairs up only because both headers end at row 9 and both sides use the same number of rows for a
// group. Each finished page raises a counter, which is added to the caller's page number at the
// end.
int Rnd(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace book97svol

// Turns design units into canvas units, the page being 28.6 wide and 20 high. Widths are rounded
// one by one and summed, so table edges can differ by a few units from an edge converted in one
// go, such as LEnd or REnd.
TBook97SvolStops Book97SvolStops(int pageWidth, int pageHeight, bool krenekPrinter) {
  auto X = [pageWidth](double x) { return book97svol::Rnd(x / 28.6 * pageWidth); };
  // Rounds twice, before and after the factor 0.96. On a page 2000 high, y = 0.45 gives 45, then
  // 43.2 and so a row height of 43. TSvolPage97::Yu must round the same way.
  auto Y = [pageHeight](double y) { return book97svol::Rnd(book97svol::Rnd(y / 20 * pageHeight) * 0.96); };
  TBook97SvolStops s;
  s.Pad = X(0.03);
  // The flag moves everything 0.6 units to the right, since the other edges are all counted from
  // Left0.
  s.Left0 = X(krenekPrinter ? 0.7 : 0.1) + X(0.1);
  s.h = Y(0.45);
  s.TextOffset = Y(0.06);
  s.L[0] = s.Left0;
  const double left[] = {2.9, 2.9, 4.4, 3.2};
  for (int i = 0; i < 4; ++i) s.L[i + 1] = s.L[i] + X(left[i]);
  const double table[] = {1.5, 1.4, 0.9, 0.8, 0.9, 1.0, 0.8, 0.8, 1.5, 1.0, 1.2, 0.9, 0.8, 1.3, 1.5};
  int edge = s.L[0];
  // Fills T[1] to T[15] only; the table's left edge is L[0]. The widths sum to 16.3, which leaves
  // 1.7 up to LEnd for the notes column.
  for (int i = 0; i < 15; ++i) s.T[i + 1] = edge += X(table[i]);
  s.LEnd = s.L[0] + X(18);
  s.R[0] = s.Left0 + X(1.1);
  const double right[] = {0.7, 0.9, 1.0, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.7,
                          1.2, 1.2, 0.7, 1.0, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8};
  // The widths sum to 17, so the last column, R[20] to REnd, is 1 unit wide.
  for (int i = 0; i < 20; ++i) s.R[i + 1] = s.R[i] + X(right[i]);
  s.REnd = s.R[0] + X(18);
  s.RHead = s.R[0] + X(14.3);
  return s;
}

// Loads the whole division and picks out the stand that the tables currently point at. Stand
// points into the tree owned by Division, so the result must be kept alive as long as Stand is
// used. If the division, compartment or stand is not found, no stand is handed over.
TSvolStand97 LoadStandSvol97(TOvr& ovr) {
  // The names are copied before loading, so the search below does not depend on where the load
  // leaves the tables.
  const std::string dil = ovr.TB_DL.FieldByName("DIL").AsString();
  const std::string por = ovr.TB_Porost.FieldByName("POR").AsString();
  TOddeleni* loaded = nullptr;
  NactiOddeleni_db(loaded, ovr, nullptr);
  TSvolStand97 out;
  out.Division.reset(loaded);
  if (!loaded) return out;
  TDilecMN* compartments = loaded->GetDilecMN();
  // Current() returns the element chosen by name just before, so the two calls belong together in
  // this order.
  compartments->SetJmenoAktualnihoPrvku(dil);
  if (TDilec* compartment = compartments->Current()) {
    TPorostMN* stands = compartment->GetPorostMN();
    stands->SetJmenoAktualnihoPrvku(por);
    out.Stand = stands->Current();
  }
  return out;
}

// Each storey takes one row for itself and one for each species, but at least six. Storeys with 3
// and 8 species need (6 + 1) + (8 + 1) = 16 rows. LeftGroup and RightGroup must use exactly this
// many, or DrawSide breaks pages wrongly and the two sides drift apart.
int SvolGroupRows97(TPorostniSkupina* group) {
  int rows = 0;
  for (TElement* e : group->GetEtazMN()->Prvky())
    rows += std::max(static_cast<TEtaz*>(e)->GetDrevinaMN()->GetPocetPrvku(), 6) + 1;
  return rows;
}

namespace book97svol {

std::string Fixed2(double value) { return rtl::FloatToStrFixed(value, 2, rtl::DecimalSeparator()); }

// The page state of one stand.
struct TSvolPage97 {
  const TBook97SvolArgs& A;
  TPorost* Stand;
  TCanvas& C;
  TBook97SvolStops S;
  int PageIndex = 0;
  int Top = 0, Bottom = 0, Y = 0;
  bool Right = false;  // the side being drawn

  TSvolPage97(const TBook97SvolArgs& a, TPorost* stand)
      : A(a), Stand(stand), C(*a.Canvas), S(Book97SvolStops(a.PageWidth, a.PageHeight, a.KrenekPrinter)) {
    SetTop();
  }
  // Same double rounding as in Book97SvolStops.
  int Yu(double y) const { return Rnd(Rnd(y / 20 * A.PageHeight) * 0.96); }
  // The top of the page; in the preview the pages stand one under another.
  // The last row starts above both the layout's limit and the paper's end.
  void SetTop() {
    // On the printer each page starts from zero. In the preview page n is shifted by n * Yu(32),
    // about one and a half page heights, so pages do not overlap. With a page 2000 high the second
    // starts at 3072, its Top is 3082 and its Bottom 5072, the paper's end being nearer than Top +
    // 2352.
    const int start = A.ToPrinter ? 0 : Yu(32) * PageIndex;
    Top = A.ToPrinter ? Yu(1.1) : Yu(0.1) + start;
    Bottom = std::min(Yu(24.5) + Top, start + A.PageHeight);
  }
  // Header rows are counted from Top, so they follow the page when SetTop moves it.
  int Row(int k) const { return Top + k * S.h; }
  void BeginPage() {
    if (A.ToPrinter && A.Printer) A.Printer->StartPage();
  }
  // Finishes a page. The index rises in the preview too, where it places the next page, and SetTop
  // must come after it. Y is left alone: the next header sets it.
  void NewPage() {
    if (A.ToPrinter && A.Printer) A.Printer->NewPage();
    ++PageIndex;
    SetTop();
  }

  void Font(int size, bool bold) {
    C.Font().SetName("Arial CE");
    C.Font().SetSize(size);
    C.Font().SetStyle(bold ? fsBold : 0);
  }
  void Pen(int width, TPenStyle style = psSolid) {
    C.Pen().SetWidth(width);
    C.Pen().SetStyle(style);
  }
  void HLine(int x1, int x2, int y) {
    C.MoveTo(x1, y);
    C.LineTo(x2, y);
  }
  void VLine(int x, int y1, int y2) {
    C.MoveTo(x, y1);
    C.LineTo(x, y2);
  }
  void Text(int x, int rowTop, const std::string& text) { C.TextOut(x, rowTop + S.TextOffset, text); }
  void RightText(int right, int rowTop, const std::string& text) {
    TextOutRight(&C, right, rowTop + S.TextOffset, text);
  }
  void Centre(int left, int right, int rowTop, const std::string& text) {
    TextOutCentered(&C, left, right, rowTop + S.TextOffset, text);
  }
};

// Which number rows are shown. With neither option set it is the compartment alone, with
// StandInsteadOfCompartment the stand alone, and with CompartmentAndStand both.
struct THeaderRows {
  bool Compartment, Stand;
};
THeaderRows HeaderRows(const TBook97Options& o) {
  return {!o.StandInsteadOfCompartment || o.CompartmentAndStand, o.StandInsteadOfCompartment || o.CompartmentAndStand};
}

// The division, compartment and stand numbers at `labelX`, right-aligned at `numberRight`.
void NumberCells(TSvolPage97& p, int labelX, int numberRight) {
  const THeaderRows rows = HeaderRows(p.A.Options);
  TDilec* dil = p.Stand->OwnerDilec();
  TOddeleni* odd = dil ? dil->OwnerOddeleni() : nullptr;
  p.Font(9, false);
  p.Text(labelX, p.Row(0), "Oddělení:");
  if (rows.Compartment) p.Text(labelX, p.Row(1), "Dílec:");
  if (rows.Stand) p.Text(labelX, p.Row(2), "Porost:");
  p.Font(11, true);
  if (odd) p.RightText(numberRight, p.Row(0), std::to_string(odd->ODD));
  if (rows.Compartment && dil) p.RightText(numberRight, p.Row(1), dil->DIL);
  if (rows.Stand) p.RightText(numberRight, p.Row(2), p.Stand->POR);
}

// ---------------------------------------------------------------- left page

void LeftHeader(TSvolPage97& p) {
  const TBook97SvolStops& s = p.S;
  const int pad = s.Pad;
  const THeaderRows rows = HeaderRows(p.A.Options);
  TPorost* stand = p.Stand;
  TDilec* dil = stand->OwnerDilec();
  TOddeleni* odd = dil ? dil->OwnerOddeleni() : nullptr;
  NumberCells(p, s.L[0] + pad, s.L[1] - 4 * pad);
  const bool shown[] = {true, rows.Compartment, rows.Stand};
  // Missing owners count as an area of zero, and the three values stand in the same order as the
  // rows in `shown`.
  const double areas[] = {odd ? odd->GetPlochaPUPFL() : 0.0, dil ? dil->GetPlochaPUPFL() : 0.0, stand->GetPOR_P()};
  for (int r = 0; r < 3; ++r) {
    if (!shown[r]) continue;
    p.Font(9, false);
    p.Text(s.L[1] + pad, p.Row(r), "Plocha");
    p.Font(9, true);
    p.RightText(s.L[2] - pad, p.Row(r), Fixed2(areas[r]));
  }
  p.Font(9, false);
  const std::string categories = "Kategorie:";
  p.Text(s.L[2] + pad, p.Row(1), categories);
  p.Font(9, true);
  p.Text(s.L[2] + p.C.TextWidth(categories) + 2 * pad, p.Row(1),
         stand->GetKategorie1MN()->GetKategorieVcetnePrekryvu());
  p.Font(9, false);
  p.Text(s.L[2] + pad, p.Row(2), "Zásoba porostu:");
  p.Font(9, true);
  p.RightText(s.L[3] - pad, p.Row(2), std::to_string(stand->GetZasobaCelkem()));
  const char* labels[] = {"Vlastník", "Pásmo ohrož.", "Lesní oblast"};
  const std::string values[] = {stand->MAJ_KOD, stand->PAS_OHR, stand->LES_OBL};
  for (int r = 0; r < 3; ++r) {
    p.Font(9, false);
    p.Text(s.L[4] + pad, p.Row(r), labels[r]);
    p.Font(9, true);
    p.RightText(s.LEnd - pad, p.Row(r), values[r]);
  }
  // The description, one line a row from row 3 to row 6 (above the table's headings).
  p.Font(9, false);
  const std::string describe = "Popis porostu a hosp.opatření:";
  p.Text(s.L[0] + pad, p.Row(3), describe);
  // The width is measured in the regular font set above, the one the text is printed in. The
  // description starts after its label, and the lines below it keep that indent.
  const int d = s.L[0] + p.C.TextWidth(describe) + 2 * pad;
  const std::vector<std::string> lines = BreakTextLines97(p.C, stand->GetPOR_TEXT_1Radek(), s.LEnd - d - pad);
  // Only four lines fit above the table headings in row 7; further ones are not printed.
  for (size_t i = 0; i < lines.size() && i < 4; ++i) p.Text(d, p.Row(3 + static_cast<int>(i)), lines[i]);
  // The table's headings.
  struct Heading {
    int row, from, to;
    const char* text;
  };
  // Headings that cover two columns, such as T[9] to T[11], stand in row 7, and the divider
  // between those columns starts only in row 8.
  const int* T = s.T;
  const Heading headings[] = {
      {7, s.L[0], T[1], "Skup."},   {8, s.L[0], T[1], "Etáž"},     {7, T[1], T[2], "Plocha"}, {8, T[1], T[2], "ha"},
      {7, T[2], T[3], "Věk"},       {7, T[3], T[4], "Zkm"},        {7, T[4], T[5], "Les."},   {8, T[4], T[5], "typ"},
      {7, T[5], T[6], "Hosp."},     {8, T[5], T[6], "soub."},      {7, T[6], T[7], "Dř."},    {7, T[7], T[8], "Zast."},
      {7, T[8], T[9], "Pl.etáže"},  {8, T[8], T[9], "dřeviny"},    {7, T[9], T[11], "Střední"},
      {8, T[9], T[10], "výš.m."},   {8, T[10], T[11], "tl.cm."},   {7, T[11], T[12], "Bon."},
      {7, T[12], T[13], "Gen."},    {8, T[12], T[13], "klas."},    {7, T[13], T[15], "Zásoba m."},
      {8, T[13], T[14], "na 1ha"},  {8, T[14], T[15], "celk."},    {8, T[15], s.LEnd, "Pozn."},
  };
  for (const Heading& h : headings) p.Centre(h.from, h.to, p.Row(h.row), h.text);
  // Lines.
  p.Pen(1);
  p.VLine(s.L[0], p.Row(0), p.Row(9));
  p.HLine(s.L[0], s.L[2], p.Row(0));
  p.HLine(s.L[4], s.LEnd, p.Row(0));
  p.VLine(s.LEnd, p.Row(0), p.Row(9));
  for (int r : {1, 2, 3, 7, 9}) p.HLine(s.L[0], s.LEnd, p.Row(r));
  for (int l : {1, 2, 4}) p.VLine(s.L[l], p.Row(0), p.Row(3));
  // L[3] divides row 2 only, because in row 1 the category text may run on as far as L[4].
  p.VLine(s.L[3], p.Row(2), p.Row(3));
  for (int t : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15}) p.VLine(T[t], p.Row(7), p.Row(9));
  for (int t : {10, 14}) p.VLine(T[t], p.Row(8), p.Row(9));
  p.HLine(T[8], T[9], p.Row(8));
  p.HLine(T[9], T[11], p.Row(8));
  p.HLine(T[13], T[15], p.Row(8));
  // Groups start at row 9, on the right page as well; DrawSide measures the free space from here.
  p.Y = p.Row(9);
}

// Draws no dividers left of T[6]; that area stays open for the group's number and description.
void SpeciesRowLines(TSvolPage97& p, int y) {
  const TBook97SvolStops& s = p.S;
  p.Pen(1);
  p.VLine(s.L[0], y, y + s.h);
  for (int t = 6; t <= 15; ++t) p.VLine(s.T[t], y, y + s.h);
  p.VLine(s.LEnd, y, y + s.h);
  p.HLine(s.T[6], s.LEnd, y + s.h);
}

// The next row; a group taller than the page goes on under the header of a new page.
void NextRow(TSvolPage97& p, void (*header)(TSvolPage97&)) {
  p.Y += p.S.h;
  if (p.Y + p.S.h > p.Bottom) {
    p.NewPage();
    p.BeginPage();
    header(p);
  }
}

// Draws a row with the storey's own values and then its species, padded with empty rows to six,
// the count SvolGroupRows97 expects.
void LeftGroup(TSvolPage97& p, TPorostniSkupina* group) {
  const TBook97SvolStops& s = p.S;
  const int pad = s.Pad;
  const int* T = s.T;
  const std::vector<TElement*> storeys = group->GetEtazMN()->Prvky();
  bool first = true;
  for (TElement* e : storeys) {
    auto* storey = static_cast<TEtaz*>(e);
    const int y = p.Y;
    p.Font(9, true);
    // The group's number goes one row lower, beside the first species row, and only where there
    // are several storeys to tell apart.
    if (storeys.size() > 1) p.Text(s.L[0] + 2 * pad, y + s.h, group->PSK);
    p.Centre(s.L[0], T[1], y, storey->ETAZ);
    p.RightText(T[2] - 2 * pad, y, Fixed2(group->GetPlocha()));
    p.Centre(T[2], T[3], y, std::to_string(storey->VEK));
    p.Centre(T[3], T[4], y, std::to_string(storey->ZAKM));
    p.Centre(T[4], T[5], y, group->LT);
    p.Centre(T[5], T[6], y, std::to_string(storey->HS));
    p.RightText(T[9] - 2 * pad, y, Fixed2(storey->ETAZ_PS));
    if (storey->GetEtaz_ZAS_HA() > 0) p.RightText(T[14] - 2 * pad, y, std::to_string(storey->GetEtaz_ZAS_HA()));
    if (storey->GetEtaz_ZAS_CELK() > 0)
      p.RightText(T[15] - 2 * pad, y, std::to_string(storey->GetEtaz_ZAS_CELK()));
    // The description is written once for the group, from the third row of its first storey,
    // wrapped to the open area left of T[6].
    if (first) {
      p.Font(9, false);
      const std::vector<std::string> lines = BreakTextLines97(p.C, group->PSK_TEXT, T[6] - s.L[0] - 2 * pad);
      for (size_t i = 0; i < lines.size(); ++i) p.Text(s.L[0] + pad, y + (2 + static_cast<int>(i)) * s.h, lines[i]);
    }
    first = false;
    p.Pen(1);
    for (int t = 1; t <= 5; ++t) p.VLine(T[t], y, y + s.h);
    p.HLine(s.L[0], T[6], y + s.h);
    SpeciesRowLines(p, y);
    // Drawn after the thin rules, so the heavy line that opens a storey lies on top of them.
    p.Pen(3);
    p.HLine(s.L[0], s.LEnd, y);
    NextRow(p, LeftHeader);
    // Must run before the loop, which reads PLOCHA_DREVINY from each species.
    storey->GetDrevinaMN()->ComputePLOCHA_DREVINY();
    const std::vector<TElement*> species = storey->GetDrevinaMN()->Prvky();
    for (TElement* d : species) {
      auto* dr = static_cast<TDrevina*>(d);
      // Set again for each species, since a new page's header leaves the regular font behind.
      p.Font(9, true);
      p.Centre(T[6], T[7], p.Y, dr->GetDR_ZKR());
      p.Centre(T[7], T[8], p.Y, std::to_string(dr->ZAST));
      p.RightText(T[9] - 2 * pad, p.Y, Fixed2(dr->PLOCHA_DREVINY));
      p.Centre(T[9], T[10], p.Y, std::to_string(dr->VYSKA));
      p.Centre(T[10], T[11], p.Y, std::to_string(dr->TLOUSTKA));
      p.Centre(T[11], T[12], p.Y, std::to_string(dr->BON_A));
      p.Centre(T[12], T[13], p.Y, dr->GEN_KLAS);
      // The stock per hectare decides for both cells: if it is zero, the total is left out too.
      if (dr->GetDR_ZAS_HA() > 0) {
        p.RightText(T[14] - 2 * pad, p.Y, std::to_string(dr->GetDR_ZAS_HA()));
        p.RightText(T[15] - 2 * pad, p.Y, std::to_string(dr->GetDR_ZAS_CEL()));
      }
      SpeciesRowLines(p, p.Y);
      NextRow(p, LeftHeader);
    }
    for (size_t r = species.size(); r < 6; ++r) {
      SpeciesRowLines(p, p.Y);
      NextRow(p, LeftHeader);
    }
    p.Pen(1);
    p.HLine(s.L[0], s.LEnd, p.Y);
  }
}

// ---------------------------------------------------------------- right page

void RightHeader(TSvolPage97& p) {
  const TBook97SvolStops& s = p.S;
  const int* R = s.R;
  const int E = s.REnd;
  NumberCells(p, s.RHead + s.Pad, E - 4 * s.Pad);
  p.Font(9, false);
  struct Heading {
    int row, from, to;
    const char* text;
  };
  const Heading headings[] = {
      {5, R[1], R[9], "Těžba(m3 b.k.)"}, {5, R[9], R[10], "Nal."},    {5, R[10], R[12], "Plocha(ha)"},
      {5, R[12], E, "Zalesnění(ha)"},    {6, R[0], R[1], "Rok"},      {6, R[1], R[3], "Celkem"},
      {6, R[3], R[9], "dle dřevin"},     {6, R[12], R[14], "Celkem"}, {6, R[14], R[20], "dle dřevin"},
      {6, R[20], E, "%"},                {7, R[1], R[2], "Druh"},     {7, R[2], R[3], "objem"},
      {7, R[3], R[4], "SM"},             {7, R[4], R[5], "BO"},       {7, R[5], R[6], "Ost."},
      {7, R[6], R[7], "BK"},             {7, R[7], R[8], "DB"},       {7, R[8], R[9], "Ost."},
      {7, R[9], R[10], "Příč."},         {7, R[10], R[11], "Prob."},  {7, R[11], R[12], "Proř."},
      {7, R[12], R[13], "Druh"},         {7, R[13], R[14], "Ploch."}, {7, R[14], R[15], "SM"},
      {7, R[15], R[16], "BO"},           {7, R[16], R[17], "Ost."},   {7, R[17], R[18], "BK"},
      {7, R[18], R[19], "DB"},           {7, R[19], R[20], "Ost."},   {7, R[20], E, "mel."},
      {8, R[5], R[6], "jehl."},          {8, R[8], R[9], "list."},    {8, R[9], R[10], "nah."},
      {8, R[16], R[17], "jehl."},        {8, R[19], R[20], "list."},  {8, R[20], E, "dřev."},
  };
  for (const Heading& h : headings) p.Centre(h.from, h.to, p.Row(h.row), h.text);
  p.Pen(1);
  // The number box over rows 0 to 2 and the closed box over rows 3 and 4.
  p.VLine(s.RHead, p.Row(0), p.Row(3));
  p.HLine(s.RHead, E, p.Row(0));
  p.VLine(E, p.Row(0), p.Row(3));
  p.HLine(R[0], E, p.Row(3));
  p.HLine(R[0], E, p.Row(5));
  p.VLine(R[0], p.Row(3), p.Row(5));
  p.VLine(E, p.Row(3), p.Row(5));
  // Three groups of dividers start at rows 5, 6 and 7, each just below the widest heading it would
  // otherwise cut.
  for (int x : {R[0], R[1], R[9], R[10], R[12], E}) p.VLine(x, p.Row(5), p.Row(9));
  for (int x : {R[3], R[11], R[14], R[20]}) p.VLine(x, p.Row(6), p.Row(9));
  for (int r : {2, 4, 5, 6, 7, 8, 13, 15, 16, 17, 18, 19}) p.VLine(R[r], p.Row(7), p.Row(9));
  p.HLine(R[1], R[9], p.Row(6));
  p.HLine(R[10], E, p.Row(6));
  p.HLine(R[1], R[10], p.Row(7));
  p.HLine(R[12], R[20], p.Row(7));
  p.HLine(R[0], E, p.Row(9));
  p.Y = p.Row(9);
}

// Returns the first match or null. If a code occurs twice, the later row is not found, and its
// volume ends up in the "Ost." column through the remainder in RightGroup.
TDrevina* SpeciesRow(TEtaz* storey, const char* code) {
  for (TElement* e : storey->GetDrevinaMN()->Prvky())
    if (static_cast<TDrevina*>(e)->GetDR_ZKR() == code) return static_cast<TDrevina*>(e);
  return nullptr;
}

TZalesneni* AfforestationRow(TEtaz* storey, const char* code) {
  for (TElement* e : storey->GetZalesneniMN()->Prvky())
    if (static_cast<TZalesneni*>(e)->ZAL_DR == code) return static_cast<TZalesneni*>(e);
  return nullptr;
}

// Puts the pen back to solid, so dotted rows do not affect the next header or storey.
void RightRowLines(TSvolPage97& p, int y, TPenStyle style) {
  const TBook97SvolStops& s = p.S;
  p.Pen(1, style);
  for (int r = 0; r <= 20; ++r) p.VLine(s.R[r], y, y + s.h);
  p.VLine(s.REnd, y, y + s.h);
  p.HLine(s.R[0], s.REnd, y + s.h);
  p.Pen(1);
}

// Everything known about a storey goes into its first row; the rows under it are empty and dotted,
// as many as the left page has, to keep the storeys level.
void RightGroup(TSvolPage97& p, TPorostniSkupina* group) {
  const TBook97SvolStops& s = p.S;
  const int* R = s.R;
  for (TElement* e : group->GetEtazMN()->Prvky()) {
    auto* storey = static_cast<TEtaz*>(e);
    const int y = p.Y;
    p.Font(9, true);
    // A value right-aligned in the cell ending at `right`.
    auto cell = [&](int right, const std::string& text) { p.RightText(right - 2 * s.Pad, y, text); };
    const int kind = storey->GetDruhVykonu();
    if (kind > 0) p.Centre(R[1], R[2], y, std::to_string(kind));
    if (int v = storey->GetEtaz_TV() + storey->GetEtaz_TO(); v > 0) cell(R[3], std::to_string(v));
    TDrevinaMN* species = storey->GetDrevinaMN();
    // Two named species and the rest of their kind.
    auto volumes = [&](int total, const char* first, const char* second, int at) {
      int printed = 0;
      const char* codes[] = {first, second};
      for (int i = 0; i < 2; ++i)
        if (TDrevina* dr = SpeciesRow(storey, codes[i])) {
          const int v = dr->GetDR_TV() + dr->GetDR_TO();
          if (v > 0) {
            cell(R[at + i + 1], std::to_string(v));
            printed += v;
          }
        }
      if (total - printed > 0) cell(R[at + 3], std::to_string(total - printed));
    };
    volumes(species->GetTV_jehlicnata() + species->GetTO_jehlicnata(), "SM", "BO", 3);
    volumes(species->GetTV_listnata() + species->GetTO_listnata(), "BK", "DB", 6);
    // The number is only tested; what is printed is the stored text, and which of the two fields
    // is used depends on the kind.
    if (kind == 11 && storey->GetTV_NALi() > 0) p.Centre(R[9], R[10], y, storey->TV_NAL);
    if (kind == 12 && storey->GetPRO_NALi() > 0) p.Centre(R[9], R[10], y, storey->PRO_NAL);
    // Half of the last printed decimal: a smaller area would print as 0.00, so its cell is left
    // blank.
    if (storey->TV_P > 0.005) cell(R[11], Fixed2(storey->TV_P));
    if (storey->PRO_P > 0.005) cell(R[12], Fixed2(storey->PRO_P));
    TZalesneniMN* planting = storey->GetZalesneniMN();
    if (planting->GetPlochaZalesneni() > 0.005) {
      // An empty list has no front(), so the kind is left out even if an area is given.
      if (planting->GetPocetPrvku() > 0)
        p.Centre(R[12], R[13], y, static_cast<TZalesneni*>(planting->Prvky().front())->ZAL_DRUH);
      cell(R[14], Fixed2(planting->GetPlochaZalesneni()));
      // Works like `volumes` with areas. The limit also hides rounding remains: 0.3 - 0.1 - 0.2
      // gives about -2.8e-17 and not zero.
      auto areas = [&](double total, const char* first, const char* second, int at) {
        const char* codes[] = {first, second};
        for (int i = 0; i < 2; ++i)
          if (TZalesneni* row = AfforestationRow(storey, codes[i])) {
            cell(R[at + i + 1], Fixed2(row->ZAL_P));
            total -= row->ZAL_P;
          }
        if (total > 0.005) cell(R[at + 3], Fixed2(total));
      };
      areas(planting->GetPl_Jehlicnata(), "SM", "BO", 14);
      areas(planting->GetPl_Listnata(), "BK", "DB", 17);
    }
    p.Centre(R[20], s.REnd, y, storey->GetMZDs());
    p.Pen(1);
    p.HLine(R[0], s.REnd, y);
    RightRowLines(p, y, psSolid);
    NextRow(p, RightHeader);
    // Same minimum of six as in SvolGroupRows97 and LeftGroup; change all three together.
    const int rows = std::max(species->GetPocetPrvku(), 6);
    for (int r = 0; r < rows; ++r) {
      RightRowLines(p, p.Y, psDot);
      NextRow(p, RightHeader);
    }
  }
}

// The groups from `from` that fit on a page of the side, at least the first
// (a taller one is continued on the next pages); returns the first not drawn.
size_t DrawSide(TSvolPage97& p, const std::vector<TPorostniSkupina*>& groups, size_t from, bool right) {
  p.Right = right;
  p.BeginPage();
  right ? RightHeader(p) : LeftHeader(p);
  size_t i = from;
  // The first group is drawn without a check, so the caller always gets ahead. Later ones must end
  // above Bottom: with Y = 1000, h = 43 and Bottom = 2000, a group of 16 rows ends at 1688 and is
  // drawn, but 14 more would end at 2290 and wait for the next page.
  while (i < groups.size() && (i == from || SvolGroupRows97(groups[i]) * p.S.h + p.Y < p.Bottom)) {
    right ? RightGroup(p, groups[i]) : LeftGroup(p, groups[i]);
    ++i;
  }
  // Closes the last page of the side as well, so PageIndex equals the number of pages drawn.
  p.NewPage();
  return i;
}

}  // namespace book97svol

void DrawStandSvol97(TPorost* stand, const TBook97SvolArgs& args) {
  // A stand that was not found ends here without a page and without a change to the page number.
  if (!stand || !args.Canvas || !args.PageNumber) return;
  book97svol::TSvolPage97 page(args, stand);
  std::vector<TPorostniSkupina*> groups;
  for (TElement* e : stand->GetPorostniSkupinaMN()->Prvky()) groups.push_back(static_cast<TPorostniSkupina*>(e));
  size_t i = 0;
  // A stand without groups prints nothing.
  while (i < groups.size()) {
    size_t j = i;
    // Mode 0 prints left pages, mode 1 right pages, any other value both. The right side starts
    // from i again and not from j, so it shows the same groups; both calls then return the same
    // index.
    if (args.PrintMode != 1) j = book97svol::DrawSide(page, groups, i, false);
    if (args.PrintMode != 0) j = book97svol::DrawSide(page, groups, i, true);
    i = j;
  }
  *args.PageNumber += page.PageIndex;
}

void PrintStandSvol97(TOvr& ovr, const TBook97SvolArgs& args) {
  // `loaded` owns the tree that Stand points into and must stay in scope until the drawing is
  // done.
  TSvolStand97 loaded = LoadStandSvol97(ovr);
  DrawStandSvol97(loaded.Stand, args);
}
