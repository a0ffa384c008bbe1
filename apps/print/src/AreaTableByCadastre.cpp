// The tables by ORP and cadastral area: by kind of land and by parcel category.
#include "folimark/AreaTableByCadastre.h"

#include <algorithm>

#include "db/DataSet.h"
#include "folimark/AreaTableRichText.h"
#include "folimark/BookPrinter.h"
#include "folimark/AreaTableRows.h"
#include "folimark/SumarLHC.h"
#include "framework/CanvasText.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "ui/Forms.h"

namespace {

// Keys from this bound up are not picked by SortCadastresByOrp. ORP codes of up to six digits stay
// below it.
constexpr int64_t kKeyBound = 999999999999999;

// The ORP takes the places above the ninth digit, so areas sort by ORP first and by cadastral code
// within it: ORP 2101 with code 600016 gives 2101000600016. This holds while cadastral codes stay
// below 1000000000.
int64_t OrpKey(const TKatastr* k) { return k->Okres * 1000000000 + k->OznKatastr; }

// The values of a row of the table by kind of land, in column order.
std::vector<std::string> KindOfLandValues(TKatastr* k) {
  // The sums are made from unrounded areas and rounded only as text, so a row may seem not to add
  // up: 10.004 and 5.004 show as 10.00 and 5.00 with the sum 15.01. The order of the values must
  // match the headings from column 2 on.
  const double forest = k->Bezlesi + k->porostniPuda;
  return {AreaTableArea(k->porostniPuda, 8), AreaTableArea(k->Bezlesi, 6),      AreaTableArea(forest, 8),
          AreaTableArea(k->jinePozemky, 6),  AreaTableArea(forest + k->jinePozemky, 8), AreaTableArea(k->OstatniPozemky, 6)};
}

// The four parcel categories and their total.
std::vector<std::string> ParcelCategoryValues(TKatastr* k, int precision) {
  // Gives five texts, the categories 11 to 14 and their sum. The area is read through the selected
  // category, so the call leaves 14 selected on the object.
  std::vector<std::string> out;
  double total = 0;
  for (int32_t category = 11; category <= 14; ++category) {
    k->SetAktualniPot_Vlast(category);
    AccumulateArea(total, k->GetPlochaPot_Vlast());
    out.push_back(AreaTableArea(k->GetPlochaPot_Vlast(), precision));
  }
  out.push_back(AreaTableArea(total, precision));
  return out;
}

// The values from column C2 on, each ending one capital I before its column's edge.
void Values(TCadastreTableDrawing& t, const std::vector<std::string>& values) {
  TAreaTableDrawing& d = t.D;
  d.Font(9);
  for (size_t i = 0; i < values.size(); ++i)
    TextOutRightPadded(&d.Canvas(), t.C[i + 3], d.Y + d.Yu(0.1), values[i]);
}

// Frames the heading cells only. The vertical rules further down are drawn row by row in RowFrame
// and TotalFrame.
void Frame(TCadastreTableDrawing& t) {
  TAreaTableDrawing& d = t.D;
  d.Pen(5);
  d.Line(t.C.front(), t.T, t.Last(), t.T);
  d.Line(t.C.front(), t.HB, t.Last(), t.HB);
  for (int32_t x : t.C) d.Line(x, t.T, x, t.HB);
}

// Leaves the 12 pt bold font set, so the headers choose their own font before the first heading.
void Title(TCadastreTableDrawing& t, const char* title) {
  t.D.Font(12, true);
  t.D.Canvas().TextOut(t.C.front(), t.T - 2 * t.R, title);
}

// Heading lines centred in column i, from T + 0.1 one row apart.
void Heading(TCadastreTableDrawing& t, size_t i, std::initializer_list<const char*> lines) {
  // The heading band is two rows high, so two lines fill a cell. A column's cell lies between C[i]
  // and C[i + 1].
  int32_t y = t.T + t.D.Yu(0.1);
  for (const char* line : lines) {
    TextOutCentered(&t.D.Canvas(), t.C[i], t.C[i + 1], y, line);
    y += t.R;
  }
}

void Header(TCadastreTableDrawing& t) {
  ++t.D.A.PageCounter;
  // Layout is repeated for each page because T and HB include the page's Offset. It must come
  // before the title and headings, which are placed by T, and before d.Y is set to HB for the
  // first row.
  t.Layout();
  if (t.D.A.OnPrinter) (t.D.A.Printer ? *t.D.A.Printer : BookPrinter()).StartPage();
  if (t.ByParcelCategory)
    DrawParcelCategoryHeader(t);
  else
    DrawCadastreTableHeader(t);
  t.D.Y = t.HB;
}

void PageEnd(TCadastreTableDrawing& t) { AreaTablePageBreak(t.D); }

// The rows of either table: ORP totals between ORPs, the grand total last,
// a page end before a row when less than three rows of space remain.
void DrawRows(TCadastreTableDrawing& t, void (*row)(TCadastreTableDrawing&, TKatastr*),
              void (*total)(TCadastreTableDrawing&, int32_t)) {
  // The areas must already be sorted by ORP, because an ORP total is written at each change of
  // ORP. In any other order one ORP would get several total rows with the same sums.
  TAreaTableDrawing& d = t.D;
  // -1 means that no ORP has been met yet, and it is also the value that asks for the grand total.
  // A summary without cadastral areas therefore gives the grand total row alone.
  int64_t previous = -1;
  // The loop runs over a copy of the list, so it does not depend on what the calls on the summary
  // do to its own one.
  for (TElement* e : std::vector<TElement*>(t.Summary->Items())) {
    auto* k = dynamic_cast<TKatastr*>(e);
    if (!k) continue;
    t.Summary->SetAktualniKatastr(k->OznKatastr);
    // The finished ORP's total comes before the page check, so it stays on the page of that ORP's
    // last row.
    if (k->Okres != previous && previous != -1) total(t, static_cast<int32_t>(previous));
    previous = k->Okres;
    // The total rows make no check of their own. Three rows are enough for the worst case, the
    // last cadastral area followed by its ORP total and the grand total.
    if (d.Bottom < d.Y + 3 * t.R) {
      d.Pen(5);
      // Rows end in a dotted rule only, so the table is closed with a heavy one before the page
      // ends.
      d.Line(t.C.front(), d.Y, t.Last(), d.Y);
      PageEnd(t);
      Header(t);
    }
    row(t, k);
  }
  if (previous != -1) total(t, static_cast<int32_t>(previous));
  total(t, -1);
}

// The rules and names of a row; the values follow.
void RowFrame(TCadastreTableDrawing& t, TKatastr* k) {
  // The position is not moved here. The caller still writes the values on this row and then adds
  // the row height itself.
  TAreaTableDrawing& d = t.D;
  const int32_t y = d.Y;
  d.Pen(1, psDot);
  d.Line(t.C.front(), y + t.R, t.Last(), y + t.R);
  d.Pen(5);
  for (int32_t x : t.C) d.Line(x, y, x, y + t.R);
  d.Font(9);
  TextOutCentered(&d.Canvas(), t.C[0], t.C[1], y + d.Yu(0.1), k->GetNazevOkresu());
  TextOutCentered(&d.Canvas(), t.C[1], t.C[2], y + d.Yu(0.1), k->GetNazevKatastru());
}

// The frame and label of a total row; makes the ORP's total current.
TKatastr* TotalFrame(TCadastreTableDrawing& t, int32_t orp, const std::string& label) {
  TAreaTableDrawing& d = t.D;
  const int32_t y = d.Y;
  TCanvas& c = d.Canvas();
  // The fill comes first so that the rules, the label and the values stay on top of it.
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(d.A.TotalColour);
  c.FillRect(TRect{t.C.front(), y + d.Yu(0.03), t.Last(), y + t.R});
  c.Brush().SetColor(clWhite);
  d.Pen(5);
  d.Line(t.C.front(), y, t.Last(), y);
  for (size_t i = 0; i < t.C.size(); ++i)
    if (i != 1) d.Line(t.C[i], y, t.C[i], y + t.R);
  // The total is rebuilt for this ORP, or over all areas with -1, before it is fetched. The object
  // returned belongs to the summary and holds only until the next call with another ORP, so it
  // must not be kept or freed.
  t.Summary->SetAktualniOkres(orp);
  d.Font(9);
  TextOutCentered(&c, t.C[0], t.C[2], y + d.Yu(0.1), label);
  return t.Summary->GetKatastrZaOkres();
}

// Completes what TotalFrame began, once the values are written: the position moves below the row,
// and a heavy rule sets it off from the next ORP.
void TotalEnd(TCadastreTableDrawing& t) {
  TAreaTableDrawing& d = t.D;
  d.Y += t.R;
  d.Pen(5);
  d.Line(t.C.front(), d.Y, t.Last(), d.Y);
}

void BuildSummary(TCadastreTableDrawing& t) {
  // The collection of divisions is preferred, and the division list is read only without it. The
  // summary then belongs to the drawing state and is freed with it.
  TSumarLHC* built = nullptr;
  if (t.D.A.Divisions)
    BuildSumarLHCFromSet(built, t.D.A.Divisions, t.D.A.Ovr98);
  else
    BuildSumarLHCFromList(built, t.D.A.DivisionList, t.D.A.Ovr98);
  t.Summary.reset(built);
}

void Run(TCadastreTableDrawing& t) {
  // The order matters: the rich text is started before the header, which writes its headings into
  // it, and the areas are sorted before the rows, which rely on the order for the ORP totals.
  TAreaTableDrawing& d = t.D;
  d.Offset = 0;
  d.Bottom = d.A.OnPrinter ? static_cast<int32_t>(rtl::RoundHalfEven(d.A.PageHeight * 0.95)) : ui::ScreenHeight();
  BuildSummary(t);
  if (d.RichText()) RichTextStart(*d.RichText());
  Header(t);
  SortCadastresByOrp(*t.Summary);
  if (t.ByParcelCategory)
    DrawParcelCategoryRows(t);
  else
    DrawCadastreRows(t);
  // Ends the last page, which Header began. Earlier pages are ended in DrawRows.
  PageEnd(t);
}

TAreaTableArgs Args(TLesniMnozina* divisions, TCanvas* canvas, int32_t pageWidth, int32_t pageHeight, bool printer,
                    TColor totalColour, const std::string& fontName, db::TDataSet* divisionList,
                    TBookPrintSurface* printerSurface, TOvr98* ovr98) {
  // Holds what both tables share. The outputs to rich text and to a data set and the language are
  // set only by the table by kind of land.
  TAreaTableArgs a;
  a.Divisions = divisions;
  a.Canvas = canvas;
  a.PageWidth = pageWidth;
  a.PageHeight = pageHeight;
  a.OnPrinter = printer;
  a.TotalColour = totalColour;
  a.FontName = fontName;
  a.DivisionList = divisionList;
  a.Printer = printerSurface;
  a.Ovr98 = ovr98;
  a.WholeUnit = true;
  return a;
}

}  // namespace

// ---------------------------------------------------------------- order

void SortCadastresByOrp(TSumarLHC& summary) {
  // Each pass takes the smallest remaining key out of the summary, and at the end the areas are
  // put back in that order. With the strict comparison, areas of equal key keep their order.
  std::vector<TKatastr*> moved;
  for (;;) {
    TKatastr* smallest = nullptr;
    for (TElement* e : summary.Items()) {
      auto* k = dynamic_cast<TKatastr*>(e);
      if (k && OrpKey(k) < kKeyBound && (!smallest || OrpKey(k) < OrpKey(smallest))) smallest = k;
    }
    if (!smallest) break;
    moved.push_back(smallest);
    // The element only leaves the list and must not be destroyed, since the same object is added
    // again below. Taking it out is also what brings the loop to its end.
    summary.SetElementToRemove(smallest);
  }
  for (TKatastr* k : moved) summary.SetNextElement(k);
}

// ---------------------------------------------------------------- drawing state

TCadastreTableDrawing::TCadastreTableDrawing(TAreaTableArgs& args, bool byParcelCategory)
    : D(args), ByParcelCategory(byParcelCategory) {}

// Defined here because destroying the summary needs the full TSumarLHC, which SumarLHC.h provides.
TCadastreTableDrawing::~TCadastreTableDrawing() = default;

void TCadastreTableDrawing::Layout() {
  // Each edge is built on the one before, and there is one more edge than columns. By kind of land
  // the edges are 2, 6, 10 and then every 2 up to 22, nine in all. By parcel category they go on
  // from 10 by 2.6 up to 23, eight in all.
  C.clear();
  C.push_back(D.X(2.0));
  C.push_back(C.back() + D.X(4));
  C.push_back(C.back() + D.X(4));
  const double step = ByParcelCategory ? 2.6 : 2.0;
  const int columns = ByParcelCategory ? 5 : 6;
  for (int i = 0; i < columns; ++i) C.push_back(C.back() + D.X(step));
  T = D.Yu(1.8) + D.Offset;
  HB = T + D.Yu(1.0);
  R = D.Yu(0.5);
}

// ---------------------------------------------------------------- headers

void DrawCadastreTableHeader(TCadastreTableDrawing& t) {
  const bool en = t.D.A.Language == 2;
  Title(t, en ? "Lands according to  forest offices, cadastral areas and kinds of lands"
              : "Plochy dle obcí s rozšířenou půs., katastrů a druhů pozemků");
  if (en) {
    // The English headings are longer than the Czech ones and are set at 7 pt to fit the same
    // columns.
    t.D.Font(7);
    Heading(t, 0, {"Competent state forest authority"});
    Heading(t, 1, {"Cadastral area"});
    Heading(t, 2, {"Wooded", "land"});
    Heading(t, 3, {"Forest-free lands"});
    Heading(t, 4, {"Forest lands"});
    TCanvas* c = &t.D.Canvas();
    const int32_t y = t.T + t.D.Yu(0.1);
    // The heading over C[4] has three lines, so they follow at three fifths of a row and not at a
    // full one. The multiplication comes first because 3 / 5 alone would be 0 in whole numbers.
    TextOutCentered(c, t.C[4], t.C[5], y + t.R * 3 / 5, "(wooded +");
    TextOutCentered(c, t.C[4], t.C[5], y + t.R * 6 / 5, "forest-free ones)");
    Heading(t, 5, {"Other lands", "(out of PDFF)"});
    Heading(t, 6, {"Total", "PDFF"});
    Heading(t, 7, {"Others ", "(except of PDFF)"});
    t.D.Font(9);
  } else {
    t.D.Font(9);
    Heading(t, 0, {"ORP"});
    Heading(t, 1, {"Katastr"});
    Heading(t, 2, {"Porostní", "půda"});
    Heading(t, 3, {"Bezlesí"});
    Heading(t, 4, {"Lesní", "pozemky"});
    Heading(t, 5, {"Jiné", "pozemky"});
    Heading(t, 6, {"Celkem", "PUPFL"});
    Heading(t, 7, {"Ostatní", "pozemky"});
  }
  Frame(t);
  // The rich text gets its headings with every page header, so they are repeated wherever the
  // drawn table starts a new page.
  if (t.D.RichText()) RichTextCadastreHeader(*t.D.RichText());
}

void DrawParcelCategoryHeader(TCadastreTableDrawing& t) {
  Title(t, "  Plochy dle pověřených obcí, katastrů a kategorií parcel");
  t.D.Font(9);
  Heading(t, 0, {" ORP "});
  Heading(t, 1, {"Katastr"});
  Heading(t, 2, {"Nepochybný", "vlastník"});
  Heading(t, 3, {"Potenciální", "majetek církve"});
  Heading(t, 4, {"Ideální", "spoluvlastnictví"});
  Heading(t, 5, {"Nedokončené", "restituční řízení"});
  Heading(t, 6, {"Celkem", "PUPFL"});
  Frame(t);
}

// ---------------------------------------------------------------- rows

void DrawCadastreRows(TCadastreTableDrawing& t) { DrawRows(t, DrawCadastreRow, DrawCadastreTotalRow); }
void DrawParcelCategoryRows(TCadastreTableDrawing& t) {
  DrawRows(t, DrawParcelCategoryRow, DrawParcelCategoryTotalRow);
}

void DrawCadastreRow(TCadastreTableDrawing& t, TKatastr* k) {
  RowFrame(t, k);
  // The texts are made once and used for both the drawing and the rich text, so the two show the
  // same rounding. The output table is given the cadastral area itself.
  const std::vector<std::string> values = KindOfLandValues(k);
  Values(t, values);
  if (db::TDataSet* table = t.D.OutputTable()) AppendCadastreRow(*table, k->GetNazevOkresu(), k->GetNazevKatastru(), k);
  if (TRichEdit* rich = t.D.RichText()) {
    RichTextRefresh(*rich);
    std::vector<std::string> fields{k->GetNazevOkresu(), k->GetNazevKatastru()};
    fields.insert(fields.end(), values.begin(), values.end());
    RichTextLine(*rich, fields, false);
  }
  // The position moves only after all outputs, since RowFrame and Values both draw at d.Y.
  t.D.Y += t.R;
}

void DrawParcelCategoryRow(TCadastreTableDrawing& t, TKatastr* k) {
  RowFrame(t, k);
  // Single rows use 6 digits and the total rows 8, as in the area table by stands.
  Values(t, ParcelCategoryValues(k, 6));
  t.D.Y += t.R;
}

void DrawCadastreTotalRow(TCadastreTableDrawing& t, int32_t orp) {
  const bool en = t.D.A.Language == 2;
  const char* label = orp == -1 ? (en ? "Totally:" : "Celkem:")
                                : (en ? "Totally in one state forest authority:" : " Celkem  za  ORP:");
  // Any orp other than -1 is taken as an ORP code, and the same call draws both kinds of total,
  // differing in label and in the areas summed.
  TKatastr* total = TotalFrame(t, orp, label);
  Values(t, KindOfLandValues(total));
  if (db::TDataSet* table = t.D.OutputTable())
    AppendCadastreRow(*table, orp == -1 ? "Celkem :" : "Celkem ", orp == -1 ? "" : "za les.úrad", total);
  TotalEnd(t);
}

void DrawParcelCategoryTotalRow(TCadastreTableDrawing& t, int32_t orp) {
  TKatastr* total = TotalFrame(t, orp, orp == -1 ? "Celkem :" : "Celkem za o.r.p. :");
  Values(t, ParcelCategoryValues(total, 8));
  TotalEnd(t);
}

// ---------------------------------------------------------------- entry operations

void OutputAreaTableByCadastre(TLesniMnozina* divisions, TCanvas* canvas, TRichEdit* richText,
                               db::TDataSet* outputTable, int32_t pageWidth, int32_t pageHeight, bool printer,
                               TColor totalColour, const std::string& fontName, uint8_t language,
                               db::TDataSet* divisionList, TBookPrintSurface* printerSurface, TOvr98* ovr98) {
  // Without a canvas the call ends before the divisions are read, so the position in the division
  // list does not change either.
  if (!canvas) return;
  TAreaTableArgs a = Args(divisions, canvas, pageWidth, pageHeight, printer, totalColour, fontName, divisionList,
                          printerSurface, ovr98);
  a.RichText = richText;
  a.OutputTable = outputTable;
  a.Language = language;
  // The drawing state works on these arguments by reference, so they must be declared before it
  // and live as long.
  TCadastreTableDrawing t(a, false);
  Run(t);
}

void OutputAreaTableByParcelCategory(TLesniMnozina* divisions, TCanvas* canvas, int32_t pageWidth,
                                     int32_t pageHeight, bool printer, TColor totalColour,
                                     const std::string& fontName, db::TDataSet* divisionList,
                                     TBookPrintSurface* printerSurface, TOvr98* ovr98) {
  if (!canvas) return;
  TAreaTableArgs a = Args(divisions, canvas, pageWidth, pageHeight, printer, totalColour, fontName, divisionList,
                          printerSurface, ovr98);
  // The flag chooses the columns, the headings and the rows by parcel category. All else runs as
  // for the table by kind of land.
  TCadastreTableDrawing t(a, true);
  Run(t);
}
