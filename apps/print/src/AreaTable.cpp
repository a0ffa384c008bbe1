// The lines of the area table by stands: the stand blocks with their
// cadastre, unstocked-land, other-land and other-area lines, the total rows,
// and the entry operations for a division and for the whole unit.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "folimark/AreaTable.h"
#include "folimark/AreaTableRichText.h"
#include "folimark/AreaTableRows.h"
#include "folimark/BookPrinter.h"
#include "folimark/SumarLHC.h"
#include "forest/ForestElement.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/CanvasText.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/Text.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "unit/TextLayout.h"

namespace {

// Every array of kind areas and the loops over the kind columns take their size from this count.
// Kinds are numbered from 1, so kind k is at index k - 1 in a TKindAreas.
constexpr int kKinds = 17;
constexpr int kLastUnstockedKind = 11;  // DB; other land runs from ZC (12) to DJ (17)
constexpr int kAlignRight = 1, kAlignCentre = 2;

// Single lines use 6 significant digits and the total rows pass 8, since a large sum needs more
// digits to keep its two decimals: 12345.67 already takes seven.
std::string Area(double value, int precision = 6) { return AreaTableArea(value, precision); }

// A text of a line in the column, shrunk (not below 7 pt) until it fits the line's rows.
void Text(TAreaTableDrawing& d, int32_t left, int32_t right, const std::string& text, int rows = 1,
          int alignment = kAlignCentre) {
  // An empty text returns before the font is touched, so a caller must not count on 9 pt being set
  // afterwards.
  if (text.empty()) return;
  d.Font(9);
  WrapTextOutFit(&d.Canvas(), left, right, text, alignment, true, d.Y + rows * d.L.R, d.Y + d.L.TextDown);
}

// A number ending one capital-I width before the column's right edge.
void Number(TAreaTableDrawing& d, int32_t right, const std::string& text) {
  // The font is set again here because FitsOneRow leaves the canvas at 7 pt. The text is placed in
  // the first row, also on a line of two rows.
  d.Font(9);
  TextOutRightPadded(&d.Canvas(), right, d.Y + d.L.TextDown, text);
}

// The area of kind k (1..17), written only when above 0.0001.
void KindArea(TAreaTableDrawing& d, int k, double area) {
  // Kind k lies between the edges K[k - 1] and K[k], so the 17 kinds need the 18 edges K[0] to
  // K[17]. Residues of summing that would print as 0,00 leave the cell empty.
  if (area <= 0.0001) return;
  Text(d, d.L.K[k - 1] + d.L.KindInset, d.L.K[k], Area(area), 1, kAlignRight);
}

// The total of the other areas, written only when above 0.001.
void OtherAreasTotal(TAreaTableDrawing& d, double area) {
  // The total is written only in a table without the owner column, just as DrawStandBlock draws
  // the lines of the other areas only there.
  if (!d.A.OwnerColumn && area > 0.001) Number(d, d.L.E11, Area(area));
}

// Whether a text measured at 7 pt fits one row of its column.
bool FitsOneRow(TAreaTableDrawing& d, int32_t left, int32_t right, const std::string& text) {
  // 7 pt is the smallest size Text shrinks to. A text that fits one row here can therefore be
  // drawn in one row, and any other gets a line of two rows.
  d.Font(7);
  TCanvas& c = d.Canvas();
  bool fits = true;
  int32_t y = 0;
  // The text is only measured: y starts at 0 and comes back as the height of the wrapped text,
  // which is more than one text height as soon as the text breaks.
  WrapTextOut(&c, left, right, fits, false, text, kAlignCentre, INT32_MAX, y);
  return y <= c.TextHeight(text);
}

// The rules of one row at the current position; the position moves one row down.
void RowGrid(TAreaTableDrawing& d, bool dottedBottom, bool total = false) {
  // Texts of a row are placed relative to d.Y, so they must all be drawn before this call, which
  // moves d.Y down as its last step.
  const TAreaTableLayout& L = d.L;
  const int32_t y = d.Y;
  d.Pen(5);
  // The heavy rules part the groups of columns. K[11] is among them because it divides unstocked
  // land (kinds 1 to 11) from other land (12 to 17), and the loop over the light rules skips it
  // for that reason.
  for (int32_t x : {L.E0, L.E6, L.E7, L.K[11], L.E8, L.E9, L.E10, L.E11}) d.Line(x, y, x, y + L.R);
  d.Pen(1);
  d.Line(L.E1, y, L.E1, y + L.R);
  d.Line(L.E2, y, L.E2, y + L.R);
  if (d.A.StandColumn) d.Line(L.E3, y, L.E3, y + L.R);
  // A total row has no rules at E4 and E5, where its label or its empty cells run through.
  if (!total) {
    d.Line(L.E4, y, L.E4, y + L.R);
    d.Line(L.E5, y, L.E5, y + L.R);
  }
  for (int k = 1; k <= 16; ++k)
    if (k != kLastUnstockedKind) d.Line(L.K[k], y, L.K[k], y + L.R);
  // A total row always closes with a heavy rule, whatever dottedBottom says. Without either flag
  // the row stays open at the bottom.
  if (total) {
    d.Pen(5);
    d.Line(L.E0, y + L.R, L.E11, y + L.R);
  } else if (dottedBottom) {
    d.Pen(1, psDot);
    d.Line(L.E0, y + L.R, L.E11, y + L.R);
  }
  d.Y += L.R;
}

// The rules of a line of one or two rows.
void LineGrid(TAreaTableDrawing& d, int rows) {
  // The first of two rows gets no bottom rule, so both read as one line, and the dotted rule comes
  // under the second.
  if (rows == 2) RowGrid(d, false);
  RowGrid(d, true);
}

// The background of a total row.
void FillTotal(TAreaTableDrawing& d) {
  // This must run before the texts and rules of the row, which the fill would otherwise cover. It
  // starts 0.03 below the row's top to spare the rule above, and the brush goes back to white for
  // what is drawn next.
  TCanvas& c = d.Canvas();
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(d.A.TotalColour);
  c.FillRect(TRect{d.L.E0, d.Y + d.Yu(0.03), d.L.E11, d.Y + d.L.R});
  c.Brush().SetColor(clWhite);
}

using TKindAreas = std::array<double, kKinds>;

// The kind areas of an element's land (NaplnPlochyDleVyuziti), 1..17, drawn in their columns.
TKindAreas KindAreas(TAreaTableDrawing& d, TLesniSlozenyPrvek* element) {
  // The element's table has to be filled before its rows are read. Its rows count from 1 like the
  // kinds.
  element->NaplnPlochyDleVyuziti();
  TFPole* table = element->GetFPole();
  TKindAreas kinds{};
  for (int k = 1; k <= kKinds; ++k) {
    // The value is returned as it is, even when KindArea leaves the cell empty, so that the rich
    // text and the output table can apply their own rules to it.
    kinds[k - 1] = table->GetRow(k)->ProPlocha;
    KindArea(d, k, kinds[k - 1]);
  }
  return kinds;
}

// ---- rich-text fields: numbered from 1 as in the header, kind values only above 0.0001.

using TFields = std::vector<std::string>;

// The limits here and in OtherAreasField are those of KindArea and OtherAreasTotal and should
// change together with them, or the rich text and the drawing will differ in which cells are
// empty.
std::string KindField(double area) { return area > 0.0001 ? Area(area) : std::string(); }
std::string OtherAreasField(double area) { return area > 0.001 ? Area(area) : std::string(); }

// firstField counts from 1: 8 fills f[7] to f[23] on a stand's line, 6 fills f[5] to f[21] on a
// division's or the unit's. The caller must have made f long enough, as nothing is checked here.
void PutKinds(TFields& f, int firstField, const TKindAreas& kinds) {
  for (int k = 0; k < kKinds; ++k) f[firstField - 1 + k] = KindField(kinds[k]);
}

std::string Categories(TPorost* stand) { return AreaTableCategories(stand); }

// The page ends first when its end lies above the next line.
void PageCheck(TAreaTableDrawing& d) {
  // Only the current position is compared, not the height of the coming line. A line that starts
  // exactly at Bottom is still drawn on this page.
  if (d.Bottom >= d.Y) return;
  AreaTablePageBreak(d);
  DrawAreaTableHeader(d, {});
}

// The column of an unstocked-land or other-land element's kind; a code that
// is none of its group's gives the group's last column.
int KindOfLand(TLesniPlosnyNeporostniPrvek* land, bool unstocked) {
  // Codes are compared in capitals and only within the element's own group, so "DJ" (kind 17) on
  // unstocked land is not found and gives 11. The result is always a valid column, and the area is
  // never dropped from the row.
  const std::string code = rtl::UpperCase(land->VYUZITI);
  const int first = unstocked ? 1 : kLastUnstockedKind + 1, last = unstocked ? kLastUnstockedKind : kKinds;
  for (int k = first; k <= last; ++k)
    if (code == AreaTableKindCode(k)) return k;
  return last;
}

template <class E>
std::vector<E*> Members(TLesniMnozina* set) {
  // The pointers are copied to a list of their own, so the caller may change the set's current
  // element while going through it. Elements of other classes are skipped, and the set keeps
  // ownership.
  std::vector<E*> out;
  for (TElement* x : set->Prvky())
    if (auto* e = dynamic_cast<E*>(x)) out.push_back(e);
  return out;
}

// The number of the division above the stand, found by climbing the owners, or an empty text when
// the stand hangs under none.
std::string Odd(TPorost* stand) {
  auto* division = static_cast<TOddeleni*>(stand->FindNearestOwnerOfClass(TOddeleni::StaticClass()));
  return division ? std::to_string(division->ODD) : std::string();
}

std::string Dil(TPorost* stand) {
  TDilec* compartment = stand->OwnerDilec();
  return compartment ? compartment->DIL : std::string();
}

// One unstocked-land or other-land line.
void DrawLandLine(TAreaTableDrawing& d, TPorost* stand, TLesniPlosnyNeporostniPrvek* land, int32_t number,
                  bool unstocked) {
  // This comes before anything is measured or drawn, because a new page changes d.Y, from which
  // every text of the line is placed.
  PageCheck(d);
  const TAreaTableLayout& L = d.L;
  const std::string name = land->GetNazevKatastru();
  int rows = FitsOneRow(d, L.E5, L.E6, name) ? 1 : 2;
  const std::string owner = d.A.OwnerColumn ? stand->GetMAJ_NAZ() : std::string();
  // One long text is enough to make the whole line two rows high. The owner is measured only when
  // its column is shown.
  if (d.A.OwnerColumn && !FitsOneRow(d, L.E4, L.E5, owner)) rows = 2;
  Text(d, L.E9, L.E10, Categories(stand));
  Text(d, L.E3, L.E4, std::to_string(number), rows);
  if (d.A.OwnerColumn) Text(d, L.E4, L.E5, owner, rows);
  Text(d, L.E5, L.E6, name, rows);
  const double area = land->GetPlocha();
  // The same kind picks the drawn column and the rich-text field, so the area lands under the same
  // heading in both.
  const int kind = KindOfLand(land, unstocked);
  KindArea(d, kind, area);
  // The land's whole area is of one kind, so it is also the row total in the column ending at E9.
  Number(d, L.E9, Area(area));
  if (TRichEdit* rich = d.RichText()) {
    TFields f(27);
    f[3] = std::to_string(number);
    f[5] = land->GetKU_KOD_xml();
    f[7 + kind - 1] = Area(area);  // fields 8 (RP) to 24 (DJ)
    f[24] = Area(area);
    f[25] = Categories(stand);
    RichTextLine(*rich, f, false);
  }
  if (db::TDataSet* table = d.OutputTable()) AppendPloTabLandLine(*table, stand, land, number, d.A.OwnerColumn);
  // The rules come last because they move the position to the next line.
  LineGrid(d, rows);
}

}  // namespace

std::string AreaTableArea(double value, int precision) {
  return rtl::FloatToStrF(value, precision, 2, rtl::DecimalSeparator());
}

std::string AreaTableCategories(TPorost* stand) { return stand->GetKategorie1MN()->GetKategorieVcetnePrekryvu(); }

// ---------------------------------------------------------------- stand block

bool StandBlockFits(TAreaTableDrawing& d, TPorost* stand) {
  // The height of the block is worked out in advance by taking each line's rows off the free
  // space: one row per line, two when the cadastral area's name does not fit. The column and the
  // measure are those DrawStandBlock uses, so a change of line heights there belongs here too.
  const TAreaTableLayout& L = d.L;
  int32_t free = d.Bottom - d.Y;
  const int32_t areas = stand->GetPocetKatastruZeSkupin();
  for (int32_t i = 1; i <= areas; ++i) {
    // The stand answers for one cadastral area at a time, so the index, counted from 1, has to be
    // set before its name is asked for.
    stand->PoradiAktualnihoKatastruZeSkupin = i;
    free -= FitsOneRow(d, L.E5, L.E6, stand->CadastralAreaName()) ? L.R : 2 * L.R;
  }
  for (TBezlesi* land : Members<TBezlesi>(stand->GetBezlesiMN()))
    free -= FitsOneRow(d, L.E5, L.E6, land->GetNazevKatastru()) ? L.R : 2 * L.R;
  for (TJinyPozemek* land : Members<TJinyPozemek>(stand->GetJinyPozemekMN()))
    free -= FitsOneRow(d, L.E5, L.E6, land->GetNazevKatastru()) ? L.R : 2 * L.R;
  free -= static_cast<int32_t>(Members<TOstatni>(stand->GetOstatniMN()).size()) * L.R;
  // The last row is the stand's total. A block that fills the space exactly does not fit: three
  // cadastre lines, one land line and the total against five free rows leave 0, and the block
  // moves to the next page.
  free -= L.R;
  return free > 0;
}

void DrawStandBlock(TAreaTableDrawing& d, TPorost* stand, bool first) {
  if (!stand) return;
  // The first stand comes right under a fresh header, where a page break would only leave a page
  // with headings and no lines.
  if (!first && !StandBlockFits(d, stand)) {
    AreaTablePageBreak(d);
    DrawAreaTableHeader(d, {});
  }
  const bool ownerColumn = d.A.OwnerColumn;
  const std::string owner = ownerColumn ? stand->GetMAJ_NAZ() : std::string();
  // The owner's verdict of the first cadastre line holds for the stand's others.
  const bool ownerTwoRows = ownerColumn && !FitsOneRow(d, d.L.E4, d.L.E5, owner);
  const int32_t areas = stand->GetPocetKatastruZeSkupin();
  for (int32_t i = 1; i <= areas; ++i) {
    const TAreaTableLayout& L = d.L;
    // Set again for each line, since StandBlockFits has left the index at the last cadastral area.
    // The name, the area and the code read below all depend on it.
    stand->PoradiAktualnihoKatastruZeSkupin = i;
    const std::string name = stand->CadastralAreaName();
    const int rows = ownerTwoRows || !FitsOneRow(d, L.E5, L.E6, name) ? 2 : 1;
    // The division, compartment, stand and owner are written once, on the first line of the stand.
    // Its further cadastral areas leave these cells empty.
    if (i == 1) {
      Number(d, L.E1, Odd(stand));
      Text(d, L.E1, L.E2, Dil(stand), rows);
      if (d.A.StandColumn) Text(d, L.E2, L.E3, stand->POR, rows);
      if (ownerColumn) Text(d, L.E4, L.E5, owner, rows);
    }
    Text(d, L.E5, L.E6, name, rows);
    const std::string area = Area(stand->GetPlochaKatastruZeSkupin());
    Number(d, L.E7, area);
    // A cadastre line holds stand ground only, so its area is also the row total. Unstocked and
    // other land follow on lines of their own.
    Number(d, L.E9, area);
    Text(d, L.E9, L.E10, Categories(stand));
    if (TRichEdit* rich = d.RichText()) {
      TFields f(27);
      if (i == 1) {
        f[0] = Odd(stand);
        f[1] = Dil(stand);
        f[2] = stand->POR;
      }
      f[5] = stand->GetKatastrZeSkupin();
      f[6] = area;
      f[24] = area;
      f[25] = Categories(stand);
      RichTextLine(*rich, f, false);
    }
    if (db::TDataSet* table = d.OutputTable())
      AppendPloTabCadastreLine(*table, stand, i == 1, name, stand->GetPlochaKatastruZeSkupin(), ownerColumn);
    LineGrid(d, rows);
  }
  for (TBezlesi* land : Members<TBezlesi>(stand->GetBezlesiMN())) DrawLandLine(d, stand, land, land->BZL, true);
  for (TJinyPozemek* land : Members<TJinyPozemek>(stand->GetJinyPozemekMN()))
    DrawLandLine(d, stand, land, land->JP, false);
  // The number of an other area is written between E4 and E5, the place the owner's name takes
  // when the owner column is shown, so these lines appear only without it.
  if (!ownerColumn) {
    for (TOstatni* other : Members<TOstatni>(stand->GetOstatniMN())) {
      PageCheck(d);
      const TAreaTableLayout& L = d.L;
      const std::string name = other->GetNazevKatastru();
      const int rows = FitsOneRow(d, L.E5, L.E6, name) ? 1 : 2;
      Text(d, L.E4, L.E5, std::to_string(other->OP), rows);
      // An other area goes only to the last column and not into the row total at E9, because it is
      // no part of the PUPFL.
      Number(d, L.E11, Area(other->GetPlocha()));
      Text(d, L.E5, L.E6, name, rows);
      if (TRichEdit* rich = d.RichText()) {
        TFields f(27);
        f[4] = std::to_string(other->OP);
        f[5] = other->GetKU_KOD_xml();
        f[26] = Area(other->GetPlocha());
        RichTextLine(*rich, f, false);
      }
      if (db::TDataSet* table = d.OutputTable()) AppendPloTabOtherAreaLine(*table, other);
      LineGrid(d, rows);
    }
  }
  // The total comes without a page check of its own. StandBlockFits has counted a row for it.
  DrawStandTotalRow(d, stand);
}

// ---------------------------------------------------------------- total rows

void DrawStandTotalRow(TAreaTableDrawing& d, TPorost* stand) {
  const TAreaTableLayout& L = d.L;
  FillTotal(d);
  Number(d, L.E1, Odd(stand));
  Text(d, L.E1, L.E2, Dil(stand));
  if (d.A.StandColumn) Text(d, L.E2, L.E3, stand->POR);
  // The totals are asked from the stand and not added up from the lines drawn above, so the
  // rounding of single lines does not build up in them.
  Number(d, L.E7, Area(stand->GetPOR_P(), 8));
  Number(d, L.E9, Area(stand->GetPlochaPUPFL(), 8));
  Text(d, L.E9, L.E10, Categories(stand));
  OtherAreasTotal(d, stand->GetPlochaOstatnich());
  // This call draws the kind cells as well as returning the areas, so it has to stay between
  // FillTotal and RowGrid.
  const TKindAreas kinds = KindAreas(d, stand);
  if (TRichEdit* rich = d.RichText()) {
    TFields f(27);
    f[0] = Odd(stand);
    f[1] = Dil(stand);
    f[2] = stand->POR;
    f[6] = Area(stand->GetPOR_P(), 8);
    PutKinds(f, 8, kinds);
    f[24] = Area(stand->GetPlochaPUPFL(), 8);
    f[25] = Categories(stand);
    f[26] = OtherAreasField(stand->GetPlochaOstatnich());
    RichTextLine(*rich, f, true);
    RichTextSeparator(*rich);
  }
  if (db::TDataSet* table = d.OutputTable()) AppendPloTabStandTotal(*table, stand, kinds, d.A.OwnerColumn);
  RowGrid(d, false, true);
}

void DrawDivisionTotalRow(TAreaTableDrawing& d, TOddeleni* division) {
  const TAreaTableLayout& L = d.L;
  FillTotal(d);
  // The label runs over the columns from E1 to E6, which a division's total leaves without values.
  Text(d, L.E1, L.E6, d.A.Language == 2 ? "Compartment total:" : "Celkem za oddělení : ");
  Number(d, L.E1, std::to_string(division->ODD));
  Number(d, L.E7, Area(GetPOR_P(division), 8));
  Number(d, L.E9, Area(division->GetPlochaPUPFL(), 8));
  OtherAreasTotal(d, division->GetPlochaOstatnich());
  const TKindAreas kinds = KindAreas(d, division);
  if (TRichEdit* rich = d.RichText()) {
    // There are 25 fields where a stand line has 27, because one label field replaces the three
    // for the land number, the other-area number and the cadastral area. What follows moves down
    // by two: stand ground from f[6] to f[4], the kinds from f[7] to f[5], the PUPFL from f[24] to
    // f[22].
    TFields f(25);
    f[0] = std::to_string(division->ODD);
    f[3] = "Celkem za oddělení : ";
    f[4] = Area(GetPOR_P(division), 8);
    PutKinds(f, 6, kinds);
    f[22] = Area(division->GetPlochaPUPFL(), 8);
    f[24] = OtherAreasField(division->GetPlochaOstatnich());
    RichTextLine(*rich, f, true);
  }
  if (db::TDataSet* table = d.OutputTable()) AppendPloTabDivisionTotal(*table, division, kinds, d.A.OwnerColumn);
  RowGrid(d, false, true);
}

// ---------------------------------------------------------------- entry operations

namespace {

void StartDrawing(TAreaTableDrawing& d) {
  d.Offset = 0;
  // On the printer the lowest 5 % of the page is kept free: a height of 7016 gives 6665. The
  // preview is limited by the height of the screen instead.
  d.Bottom = d.A.OnPrinter ? static_cast<int32_t>(rtl::RoundHalfEven(d.A.PageHeight * 0.95)) : ui::ScreenHeight();
}

}  // namespace

void DrawAreaTableOfDivision(TAreaTableArgs& a) {
  // Without a division or a canvas nothing is drawn and no page is counted.
  if (!a.Division || !a.Canvas) return;
  TAreaTableDrawing d(a);
  StartDrawing(d);
  DrawAreaTableHeader(d, {});
  // The flag stays set across compartments without stands, so it marks the first stand of the
  // division and not of each compartment.
  bool first = true;
  TDilecMN* compartments = a.Division->GetDilecMN();
  for (TDilec* compartment : Members<TDilec>(compartments)) {
    // The current element of both collections follows the drawing and stays on the last one drawn
    // when the call ends.
    compartments->SetAktualniPrvek(compartment);
    TPorostMN* stands = compartment->GetPorostMN();
    for (TPorost* stand : Members<TPorost>(stands)) {
      stands->SetAktualniPrvek(stand);
      DrawStandBlock(d, stand, first);
      first = false;
    }
  }
  DrawDivisionTotalRow(d, a.Division);
}

void DrawAreaTableSummary(TAreaTableArgs& a) {
  if (!a.Canvas) return;
  TAreaTableDrawing d(a);
  StartDrawing(d);
  // The builders hand over a raw pointer that the caller has to free, so it goes into a unique_ptr
  // straight after the call.
  TSumarLHC* built = nullptr;
  if (a.Divisions)
    BuildSumarLHCFromSet(built, a.Divisions, a.Ovr98);
  else
    BuildSumarLHCFromList(built, a.DivisionList, a.Ovr98);
  std::unique_ptr<TSumarLHC> summary(built);
  // The header comes after the summary is built because it shows the unit's owner, which is only
  // known then.
  DrawAreaTableHeader(d, summary->MajitelLHC);
  const TAreaTableLayout& L = d.L;
  FillTotal(d);
  Text(d, L.E1, L.E6, a.Language == 2 ? "Total per forest management plan area:" : "Celkem za celek : ");
  Number(d, L.E7, Area(summary->PorostniPuda, 8));
  Number(d, L.E9, Area(summary->PlochaPUPFL, 8));
  OtherAreasTotal(d, summary->Plochaostatni);
  TKindAreas kinds{};
  for (int k = 1; k <= kKinds; ++k) {
    // GetPlochaVyuziti takes no argument and answers for the kind selected here, so the selection
    // must come first.
    summary->PoradiAktualnihoVyuziti = k;
    kinds[k - 1] = summary->GetPlochaVyuziti();
    KindArea(d, k, kinds[k - 1]);
  }
  if (TRichEdit* rich = d.RichText()) {
    // The layout is that of the division's total line, with the division number in f[0] left
    // empty.
    TFields f(25);
    f[3] = "Celkem za celé LHC: ";
    f[4] = Area(summary->PorostniPuda, 8);
    PutKinds(f, 6, kinds);
    f[22] = Area(summary->PlochaPUPFL, 8);
    f[24] = OtherAreasField(summary->Plochaostatni);
    RichTextLine(*rich, f, false);
  }
  if (db::TDataSet* table = d.OutputTable()) AppendPloTabUnitTotal(*table, *summary, a.OwnerColumn);
  RowGrid(d, false, true);
  AreaTablePageBreak(d);
}

void OutputAreaTableOfOddeleni(TAreaTableArgs& a) {
  // Each output's document holds its own table only.
  if (a.RichText) RichTextStart(*a.RichText);
  // Args are changed in place: for the whole unit the caller's Division is cleared, and the data
  // come from Divisions or, without it, from DivisionList.
  if (a.WholeUnit) {
    a.Division = nullptr;
    DrawAreaTableSummary(a);
  } else {
    DrawAreaTableOfDivision(a);
  }
}

void PrintAreaTableOfOddeleni(TOddeleni* division, int32_t& pageCounter, int32_t onlyPage, db::TDataSet* divisionList,
                              uint8_t language, double heightCoefficient, double widthCoefficient, int32_t printMode,
                              bool ownerColumn, const std::string& fontName, bool tallHeader, bool ownerLine,
                              bool standColumn, TBookPrintSurface* printer) {
  // A surface given by the caller takes the place of the program's book printer, and the canvas
  // and the page size both come from it.
  TBookPrintSurface& surface = printer ? *printer : BookPrinter();
  TAreaTableArgs a;
  a.Division = division;
  a.PageCounter = pageCounter;
  a.OnlyPage = onlyPage;
  a.Canvas = &surface.Canvas();
  // The coefficients scale the area the table is laid out on: 0.9 on a page 4960 wide gives 4464.
  a.PageWidth = static_cast<int32_t>(rtl::RoundHalfEven(widthCoefficient * surface.PageWidth()));
  a.PageHeight = static_cast<int32_t>(rtl::RoundHalfEven(heightCoefficient * surface.PageHeight()));
  a.OnPrinter = true;
  a.StandColumn = standColumn;
  a.OwnerLine = ownerLine;
  a.TallHeader = tallHeader;
  a.TotalColour = clYellow;
  a.FontName = fontName;
  a.OwnerColumn = ownerColumn;
  a.PrintMode = printMode;
  a.WidthCoefficient = widthCoefficient;
  a.HeightCoefficient = heightCoefficient;
  a.Language = language;
  a.DivisionList = divisionList;
  a.Printer = &surface;
  OutputAreaTableOfOddeleni(a);
  // The counter goes in by value and is copied back after the drawing, so the next division
  // printed goes on with the page numbers.
  pageCounter = a.PageCounter;
}
