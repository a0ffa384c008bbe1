/*
 * Draws the contents of the stand book's pages from the tables of a TOvr: stand header, stand
 * groups, their storeys, and the species, damage and afforestation lines with totals.
 * Book97BlocksOf packs the entry points as callbacks for the page composer, which calls the header
 * on each stand page and the group drawing once per group. The row functions draw at l.Y and do
 * not advance it; DrawStorey97 and DrawStandGroup97 do. Sums are gathered in the layout, per
 * storey and per group, also while a page is skipped, so totals stay complete when only some pages
 * are printed.
 */
#include "folimark/Book97Blocks.h"

#include <cmath>
#include <string>

#include "db/Table.h"
#include "forest/CodeListServices.h"
#include "forest/PlanDates.h"
#include "forest/Mensuration.h"
#include "framework/CanvasText.h"
#include "framework/Utilities.h"
#include "print/Canvas.h"
#include "rtl/Colors.h"
#include "rtl/DrawStyles.h"
#include "rtl/Numbers.h"
#include "store/Ovr97.h"

namespace book97 {

std::string Str(db::TDataSet& t, const char* field) { return t.FieldByName(field).AsString(); }
int Int(db::TDataSet& t, const char* field) { return t.FieldByName(field).AsInteger(); }
double Real(db::TDataSet& t, const char* field) { return t.FieldByName(field).AsFloat(); }

std::string Fixed2(double value, int precision) {
  return rtl::FloatToStrF(value, precision, 2, rtl::DecimalSeparator());
}
// Zero is printed as an empty cell.
std::string NonZero(int value) { return BlankIfZero(std::to_string(value)); }

// The name of a code in a code table ("Kod" to "POPIS"); empty when the
// table has no such code or no name column, so no marker is printed.
std::string CodeName(db::TDataSet& table, const std::string& code) {
  std::string name;
  LookupTableValue(&table, "Kod", code, name, false, "POPIS");
  if (name.rfind("**", 0) == 0 || name.find("*zz") != std::string::npos) return {};
  return name;
}

// Leaves the label font on the canvas, so a TextWidth call right after it measures in that font;
// values need Bold again before they are written.
void Label(TBook97Layout& l, int x, int y, const std::string& text) {
  TCanvas* c = l.Canvas;
  c->Font().SetName("Arial CE");
  c->Font().SetSize(l.LabelSize);
  c->Font().SetStyle(0);
  c->TextOut(x, y, text);
}

void Bold(TBook97Layout& l, int size) {
  l.Canvas->Font().SetName("Arial CE");
  l.Canvas->Font().SetSize(size);
  l.Canvas->Font().SetStyle(fsBold);
}

void Line(TBook97Layout& l, int width, int x1, int y1, int x2, int y2) {
  TCanvas* c = l.Canvas;
  c->Pen().SetWidth(width);
  c->MoveTo(x1, y1);
  c->LineTo(x2, y2);
}

// The text starts a fifth of a row below the row's top edge.
int TextY(const TBook97Layout& l, int top) { return top + l.h / 5; }

}  // namespace book97

using namespace book97;

// ---------------------------------------------------------------- stand header

namespace book97 {

// The year in a date text ("1.1.1997", "1997-01-01"); the text itself when it holds none.
std::string YearOf(const std::string& date) {
  const std::string_view year = YearOfDate(date);
  return year.empty() ? date : std::string(year);
}

// A label of two lines ("Výměra" over "porostu") with its ":" after the wider second word.
void TwoLineLabel(TBook97Layout& l, int left, int rowTop, const std::string& first, const std::string& second) {
  TCanvas* c = l.Canvas;
  Label(l, left + l.Pad, rowTop + static_cast<int>(std::nearbyint(c->TextHeight(first) * l.FirstLineFactor)), first);
  const int y2 = rowTop + static_cast<int>(std::nearbyint(c->TextHeight(second) * l.SecondLineFactor));
  Label(l, left + l.Pad, y2, second);
  // The width of "porostu" is used for whichever word stands there, so the colons of both labels
  // line up.
  Label(l, left + l.Pad + c->TextWidth("porostu"), y2, ":");
}

// A code's name after the code, on one line or two (see SplitCodeName97).
void CodeNameAfter(TBook97Layout& l, int x, int rowTop, int textY, const std::string& code, const std::string& name,
                   size_t limit) {
  // A name that is missing or merely repeats the code adds nothing and is left out.
  if (name.empty() || name == code) return;
  TCanvas* c = l.Canvas;
  Bold(l, l.LabelSize);
  const TCodeName97 split = SplitCodeName97(name, limit);
  // One line shares the code's baseline; two lines are placed from the top of the row, so that
  // both fit into its height.
  if (split.Second.empty()) {
    c->TextOut(x, textY, split.First);
    return;
  }
  c->TextOut(x, rowTop + static_cast<int>(std::nearbyint(c->TextHeight(split.First) * l.FirstLineFactor)),
             split.First);
  c->TextOut(x, rowTop + static_cast<int>(std::nearbyint(c->TextHeight(split.Second) * l.SecondLineFactor)),
             split.Second);
}

}  // namespace book97

// Draws the header at l.Top and leaves NextBlockY and Y half a row below it. The first page of a
// stand also holds the description; later pages have just the two header rows.
void DrawStandHeader97(TBook97Layout& l, TOvr& o, bool first) {
  const int h = l.h, top = l.Top;
  l.HeaderJustDrawn = true;
  // With h = 20 and top = 42 the first page's header ends at 114, and a description of three lines
  // moves that to 154, so the next block starts at 164. On later pages it ends at 82 and the next
  // block starts at 92.
  int headerBottom = first ? static_cast<int>(std::nearbyint(3.6 * h)) + top : top + 2 * h;
  const TBook97Stops& s = l.Stops;
  const TBook97Options& opt = l.Options;
  const bool byStand = opt.StandInsteadOfCompartment || opt.CompartmentAndStand;
  if (!l.Skip) {
    TCanvas* c = l.Canvas;
    db::TDataSet& por = o.TB_Porost;
    const int y1 = TextY(l, top), y2 = y1 + h;
    // The fill comes before the texts, which it would otherwise cover, and the brush goes back to
    // white for what is drawn later.
    c->Brush().SetColor(clYellow);
    c->FillRect(TRect{s.HeadDivision, top, s.HeadDivisionEnd, top + 2 * h});
    c->Brush().SetColor(clWhite);
    // The division cell.
    Label(l, s.HeadDivision + l.Pad, y1, "Oddělení:");
    Bold(l, l.HeadlineSize);
    // Compressed pages raise the large number to a third of the usual text offset, as its font is
    // bigger than the labels'.
    TextOutRight(c, s.HeadDivisionEnd - l.Pad, opt.Compressed ? (y1 + 2 * top) / 3 : y1, Str(o.TB_ODD, "ODD"));
    // With both to show, the cell is split in the middle: compartment in the left half, stand in
    // the right.
    if (opt.CompartmentAndStand) {
      Label(l, s.HeadDivision + l.Pad / 2, y2, "Díl.:");
      Label(l, s.HeadDivision + (s.HeadDivisionEnd + l.Pad - s.HeadDivision) / 2, y2, "Por. :");
      Bold(l, l.HeadlineSize);
      TextOutRight(c, s.HeadDivisionEnd - (s.HeadDivisionEnd - s.HeadDivision) / 2 - l.Pad, y2, Str(o.TB_DL, "DIL"));
      TextOutRight(c, s.HeadDivisionEnd - l.Pad / 2, y2, Str(por, "POR"));
    } else {
      Label(l, s.HeadDivision + l.Pad, y2, opt.StandInsteadOfCompartment ? "Porost:" : "Dílec:");
      Bold(l, l.HeadlineSize);
      TextOutRight(c, s.HeadDivisionEnd - l.Pad, y2,
                   Str(opt.StandInsteadOfCompartment ? por : o.TB_DL, opt.StandInsteadOfCompartment ? "POR" : "DIL"));
    }
    // The areas.
    double standArea = 0, standSize = 0, divisionArea = 0, divisionSize = 0;
    SumStandAreas97(o, standArea, standSize, false);
    SumDivisionAreas97(o, divisionArea, divisionSize, false);
    const char* whose = byStand ? "porostu" : "dílce";
    if (opt.PrintArea) {
      TwoLineLabel(l, s.HeadArea, top, "Výměra", whose);
      TwoLineLabel(l, s.HeadArea, top + h, "Plocha", whose);
    } else {
      Label(l, s.HeadArea + l.Pad, y1, "Plocha:");
      Label(l, s.HeadArea + l.Pad, y2, "Plocha:");
    }
    Bold(l, l.ValueSize);
    // Without PrintArea the two rows match the number cell beside them: the division's area on
    // top, the stand's below. With it, both rows belong to the stand.
    TextOutRight(c, s.HeadAreaEnd - l.Pad, y1, Fixed2(opt.PrintArea ? standSize : divisionArea, 6));
    TextOutRight(c, s.HeadAreaEnd - l.Pad, y2, Fixed2(standArea, 6));
    // Owner and categories.
    if (opt.PrintOwner) {
      Label(l, s.HeadOwner + l.Pad, y1, "Majitel:");
      Bold(l, l.ValueSize);
      const std::string owner =
          opt.PrintOwnershipKind ? Str(por, "MAJ_DRUH") + "/" + Str(por, "MAJ_KOD") : Str(por, "MAJ_KOD");
      TextOutRight(c, s.HeadRegion - l.Pad, y1, owner);
    }
    Label(l, s.HeadOwner + l.Pad, y2, "Kategorie/překryv:");
    std::string categories;
    JoinStandCategories97(o, categories);
    Bold(l, l.ValueSize);
    TextOutRight(c, s.HeadRegion - l.Pad, y2, categories);
    // Forest region and special status: the code after the label, its name after the code.
    auto codeCell = [&](int rowTop, int y, const char* label, const std::string& code, db::TDataSet& table,
                        size_t limit) {
      Label(l, s.HeadRegion + l.Pad, y, label);
      // The label's width has to be taken before Bold changes the font, and the code's width after
      // it, or the name would overlap or drift away.
      const int x = s.HeadRegion + 2 * l.Pad + c->TextWidth(label);
      Bold(l, l.ValueSize);
      c->TextOut(x, y, code);
      CodeNameAfter(l, x + c->TextWidth(code) + l.Pad, rowTop, y, code, CodeName(table, code), limit);
    };
    codeCell(top, y1, "LO:", Str(por, "LES_obl"), o.Tb_leob, 23);
    // Without a status above 0 only the label is printed, and no name is looked up.
    if (Int(por, "Zvl_status") > 0)
      codeCell(top + h, y2, "Zvl.St.:", Str(por, "Zvl_status"), o.Tb_Zvl_Stat, 27);
    else
      Label(l, s.HeadRegion + l.Pad, y2, "Zvl.St.:");
    // Unit, validity, organisation and page.
    Label(l, s.HeadUnit + l.Pad, y1, "LHC:");
    Label(l, s.HeadUnit + l.Pad, y2, "Pásmo ohrož:");
    Bold(l, l.ValueSize);
    TextOutRight(c, s.HeadValidity - l.Pad, y1, Str(o.Tb_LHC, "LHC_KOD"));
    TextOutRight(c, s.HeadValidity - l.Pad, y2, Str(por, "Pas_ohr"));
    Label(l, s.HeadValidity + l.Pad, y1, "Platnost:");
    Bold(l, l.ValueSize);
    // Dates such as "1.1.1997" and "31.12.2006" print as "1997-2006".
    TextOutCentered(c, s.HeadValidity, s.HeadPageLabel, y1,
                    YearOf(Str(o.Tb_LHC, "LHP_OD")) + "-" + YearOf(Str(o.Tb_LHC, "LHP_DO")));
    Label(l, s.HeadValidity + l.Pad, y2, "LS(LZ):");
    Bold(l, l.ValueSize);
    TextOutRight(c, s.HeadLevel2 - l.Pad, y2, CodeName(o.TB_OrgUr1, Str(por, "Org_uroven1")));
    Label(l, s.HeadPageLabel + l.Pad, y1, "Strana:");
    Bold(l, l.ValueSize);
    TextOutRight(c, s.HeadPageEnd - l.Pad, y1, std::to_string(l.PageNumber));
    Label(l, s.HeadLevel2 + l.Pad, y2, opt.PrintManager ? "OLH:" : "Revír:");
    Bold(l, l.ValueSize);
    TextOutRight(c, s.HeadPageEnd - l.Pad, y2,
                 opt.PrintManager ? CodeName(o.TB_OLH, Str(por, "OLH")) : CodeName(o.TB_OrgUr2, Str(por, "Org_uroven2")));
    // The description.
    if (first) {
      Label(l, s.HeadLeft + l.Pad, TextY(l, top + 2 * h), byStand ? "Popis porostu:" : "Popis dílce:");
      // A stand without a description gives an empty text and therefore no lines, and the header
      // keeps its basic height.
      o.TB_POR_POZN.First();
      const std::string text = o.TB_POR_POZN.Eof() ? std::string() : Str(o.TB_POR_POZN, "Poznamka");
      Bold(l, l.ValueSize);
      const auto lines = BreakTextLines97(*c, text, s.HeadRight - s.HeadLeft - 2 * l.Pad);
      for (size_t k = 0; k < lines.size(); ++k)
        c->TextOut(s.HeadLeft + l.Pad, static_cast<int>(std::nearbyint(2.6 * h + h * static_cast<double>(k))) + y1,
                   lines[k]);
      // The basic height already includes one line of description, so just the further ones add a
      // row.
      if (lines.size() > 1) headerBottom += h * static_cast<int>(lines.size() - 1);
    }
    // Lines.
    c->Pen().SetStyle(psSolid);
    // Draws a connected line through the points; the list must hold at least one.
    auto path = [&](int width, std::initializer_list<TPoint> points) {
      c->Pen().SetWidth(width);
      auto it = points.begin();
      c->MoveTo(it->X, it->Y);
      for (++it; it != points.end(); ++it) c->LineTo(it->X, it->Y);
    };
    // Without an owner the upper row of that cell is empty, so the outline steps down there to top
    // + h. With an owner it runs straight along the top, and thin lines close the cell.
    const int B = opt.PrintOwner ? top : top + h;
    const int hb = headerBottom;
    if (opt.PrintOwner) {
      // On right pages the owner cell is the leftmost one, so its left side is already part of the
      // outline.
      if (l.RightPage)
        path(l.ThinPen, {{s.HeadLeft, top + h}, {s.HeadRegion, top + h}, {s.HeadRegion, top}});
      else
        path(l.ThinPen, {{s.HeadOwner, top}, {s.HeadOwner, top + h}, {s.HeadRegion, top + h}, {s.HeadRegion, top}});
    }
    if (l.RightPage)
      path(l.ThickPen, {{s.HeadLeft, B}, {s.HeadRegion, B}, {s.HeadRegion, top}, {s.HeadRight, top},
                        {s.HeadRight, hb}, {s.HeadLeft, hb}, {s.HeadLeft, B}});
    else
      path(l.ThickPen, {{s.HeadLeft, top}, {s.HeadOwner, top}, {s.HeadOwner, B}, {s.HeadRegion, B},
                        {s.HeadRegion, top}, {s.HeadRight, top}, {s.HeadRight, hb}, {s.HeadLeft, hb},
                        {s.HeadLeft, top}});
    // On right pages HeadOwner equals HeadLeft and this line has no length. The stretch between
    // HeadOwner and HeadRegion is covered by the owner's thin lines or by the stepped outline.
    Line(l, l.ThinPen, s.HeadLeft, top + h, s.HeadOwner, top + h);
    Line(l, l.ThinPen, s.HeadRegion, top + h, s.HeadRight, top + h);
    Line(l, l.ThinPen, s.HeadLeft, top + 2 * h, s.HeadRight, top + 2 * h);
    auto vertical = [&](int x, int from, int to) { Line(l, l.ThinPen, x, from, x, to); };
    // On left pages these stops lie on the outline or are drawn by the loops below.
    if (l.RightPage)
      for (int x : {s.HeadDivision, s.HeadPageEnd, s.HeadAreaEnd}) vertical(x, top, top + 2 * h);
    for (int x : {s.HeadArea, s.HeadUnit, s.HeadValidity}) vertical(x, top, top + 2 * h);
    for (int x : {s.HeadOwner, s.HeadRegion, s.HeadLevel2}) vertical(x, top + h, top + 2 * h);
    vertical(s.HeadPageLabel, top, top + h);
  } else if (first) {
    // The description's lines move the next block on a skipped page too.
    o.TB_POR_POZN.First();
    const std::string text = o.TB_POR_POZN.Eof() ? std::string() : Str(o.TB_POR_POZN, "Poznamka");
    // Same font and width as in the drawn case, so the text breaks into the same number of lines.
    Bold(l, l.ValueSize);
    const auto lines = BreakTextLines97(*l.Canvas, text, s.HeadRight - s.HeadLeft - 2 * l.Pad);
    if (lines.size() > 1) headerBottom += h * static_cast<int>(lines.size() - 1);
  }
  l.NextBlockY = headerBottom + h / 2;
  l.Y = l.NextBlockY;
}

// ---------------------------------------------------------------- stand group

void DrawStandGroup97(TBook97Layout& l, TOvr& o) {
  // The top is taken from NextBlockY, which the header or the previous group has left. The group's
  // sums start at zero here and are filled by DrawSpeciesRow97 over all its storeys.
  const int G = l.NextBlockY;
  const int h = l.h;
  const TBook97Stops& s = l.Stops;
  const int* g = s.Group;
  l.GroupStockHa = l.GroupDeadStock = l.GroupStock = 0;
  const int y = TextY(l, G);
  int storeyTop = G + 2 * h;
  if (!l.Skip) {
    TCanvas* c = l.Canvas;
    c->Brush().SetColor(clYellow);
    c->FillRect(TRect{g[0], G, g[1], G + h});
    c->Brush().SetColor(clWhite);
    const char* labels[] = {"Por.skupina:", "Plocha por.skup.:", "Les.typ:", "Les.úřad:", "Kód KÚ:", "Název KÚ:"};
    for (int i = 0; i < 6; ++i) Label(l, g[i] + l.Pad, y, labels[i]);
    Label(l, g[0] + l.Pad, y + h, "Popis por.skup:");
    db::TDataSet& sk = o.TB_SK;
    Bold(l, l.HeadlineSize);
    // Compressed pages raise the number here too: with G = 100 and y = 104 it is written at 101.
    TextOutRight(c, g[1] - l.Pad, l.Options.Compressed ? (2 * G + y) / 3 : y, Str(sk, "PSK"));
    Bold(l, l.ValueSize);
    TextOutRight(c, g[2] - l.Pad, y, Fixed2(Real(sk, "PSK_P"), 6));
    TextOutRight(c, g[3] - l.Pad, y, Str(sk, "LT"));
    Bold(l, l.GroupTextSize);
    const std::string office = Str(sk, "LES_URAD"), officeName = CodeName(o.TB_LDU, office);
    // The office is shown by name alone, and its cell stays empty when no name is found or it
    // equals the code. The cadastral code below is printed in any case, with its name in a cell of
    // its own.
    if (!officeName.empty() && officeName != office) TextOutRight(c, g[4] - l.Pad, y, officeName);
    const std::string area = Str(sk, "KU_KOD"), areaName = CodeName(o.Tb_katastry, area);
    TextOutRight(c, g[5] - l.Pad, y, area);
    if (!areaName.empty() && areaName != area) TextOutRight(c, g[6] - l.Pad, y, areaName);
    // The note, one line per row from row 2.
    o.TB_PS_POZN.First();
    const std::string note = o.TB_PS_POZN.Eof() ? std::string() : Str(o.TB_PS_POZN, "Poznamka");
    Bold(l, l.GroupTextSize);
    const auto lines = BreakTextLines97(*c, note, s.HeadRight - g[1] - 2 * l.Pad);
    // The first line shares the row of the note's label; each further line pushes the storeys one
    // row down.
    for (size_t k = 0; k < lines.size(); ++k) c->TextOut(g[1] + l.Pad, y + h * static_cast<int>(k + 1), lines[k]);
    if (lines.size() > 1) storeyTop += h * static_cast<int>(lines.size() - 1);
    c->Pen().SetStyle(psSolid);
    Line(l, l.ThickPen, g[0], G, g[6], G);
    // Continues from the point where Line left the pen, so nothing may move the pen between these
    // calls.
    c->LineTo(g[6], storeyTop);
    c->LineTo(g[0], storeyTop);
    c->LineTo(g[0], G);
    Line(l, l.ThinPen, g[0], G + h, g[6], G + h);
    for (int i = 1; i <= 5; ++i) Line(l, l.ThinPen, g[i], G, g[i], G + h);
  }
  l.StoreyTop = storeyTop;
  db::TDataSet& etaz = o.TB_ETAZ;
  // With exactly one storey its own totals row serves for the group and is labelled so by
  // DrawStoreyTotals97; no separate group row follows.
  l.SeveralStoreys = etaz.RecordCount() != 1;
  for (etaz.First(); !etaz.Eof(); etaz.Next()) {
    DrawStorey97(l, o, l.HeaderJustDrawn, l.SeveralStoreys);
    l.StoreyTop = l.Y;
    l.NextBlockY = l.Y;
    // The flag makes DrawStorey97 print the column header, which is needed once per page. It is
    // cleared even if the storey ran onto a new page, because BreakPageIfBelow97 has drawn the
    // column header there already.
    l.HeaderJustDrawn = false;
  }
  if (l.SeveralStoreys) {
    // The lines come before the texts because DrawRowLines97 may break the page; the totals then
    // land on the same page as their grid.
    DrawRowLines97(l);
    DrawStandGroupTotals97(l);
    l.Y += h;
  }
}

// ---------------------------------------------------------------- storey

void DrawStorey97(TBook97Layout& l, TOvr& o, bool newPage, bool several) {
  const int h = l.h;
  // These refer into l.Stops instead of copying it: FinishPage97 below can change the page side,
  // and the new stops then apply here without further steps.
  const TBook97Stops& s = l.Stops;
  const int* st = s.Storey;
  db::TDataSet& etaz = o.TB_ETAZ;
  o.TB_DR.First();
  const int n = StoreyPrintLineCount97(o);
  // Moves the whole storey to a new page when its lines and one more row do not fit. With
  // StoreyTop 900, h = 20 and 3 lines it needs 980. A storey that starts a page is never moved,
  // and one too long for a page is broken line by line further down.
  if (l.StoreyTop + (n + 1) * h > l.Bottom && !newPage) {
    FinishPage97(l);
    l.StoreyTop = l.NextBlockY;
    newPage = true;
  }
  // Read after the possible break, which changes StoreyTop.
  const int top = l.StoreyTop;
  const int y = TextY(l, top);
  if (!l.Skip) {
    TCanvas* c = l.Canvas;
    auto cell = [&](int i, const char* label, const std::string& value) {
      Label(l, st[i] + l.Pad, y, label);
      Bold(l, l.ValueSize);
      TextOutRight(c, st[i + 1] - l.Pad, y, value);
    };
    // A single storey has the group's own figures, so its number and areas are left out, as are
    // the dividing lines of these cells.
    if (several) {
      cell(0, "Etáž:", Str(etaz, "Etaz"));
      cell(1, "Parc.plocha etáže:", Fixed2(Real(etaz, "ETAZ_PP"), 15));
      cell(2, "Skut.plocha etáže:", Fixed2(Real(etaz, "ETAZ_PS"), 15));
    }
    cell(3, "Kód majetku:", Str(o.TB_SK, "POT_VLAST"));
    const int percent =
        CodeListServices().CalcProcentoTODleObmObn(Int(etaz, "VEK"), Int(etaz, "OBMYTI"), Int(etaz, "OBN_DOBA"));
    // A zero percentage prints as an empty cell, here and in the cell after it.
    cell(4, "Model.těž.procento:", percent > 0 ? std::to_string(percent) + "%" : std::string());
    const int mzd = Int(etaz, "MZD");
    cell(5, "Podíl mel. a zpevň. dřevin:", mzd > 0 ? std::to_string(mzd) + "%" : std::string());
    c->Pen().SetStyle(psSolid);
    Line(l, l.ThickPen, st[0], top, st[7], top);
    Line(l, l.ThickPen, st[0], top, st[0], top + h);
    Line(l, l.ThickPen, st[7], top, st[7], top + h);
    Line(l, l.ThickPen, st[0], top + h, st[7], top + h);
    for (int i = 1; i <= 6; ++i)
      if (i >= 3 || several) Line(l, l.ThinPen, st[i], top, st[i], top + h);
  }
  // Either way l.Y ends on the first line of the storey, below the column header where one was
  // drawn.
  if (newPage)
    DrawColumnHeader97(l, top + h);
  else
    l.Y = top + h;
  // Fills the three leftmost columns and leaves l.Y alone, so the first species stands in the same
  // row.
  DrawStoreyValues97(l, o);

  // Cleared for each storey; the group's sums run on.
  l.StoreyShare = l.StoreyStockHa = l.StoreyDeadStock = l.StoreyStock = 0;
  l.StoreyThinningVolume = l.StoreyRegenerationVolume = l.StoreyAfforestationPercent = 0;
  l.StoreyAfforestationArea = l.StoreyThinningArea = l.StoreyRegenerationArea = 0;
  o.SetNavrhRanges();
  db::TDataSet& dr = o.TB_DR;
  db::TDataSet& zal = o.TB_ZAL;
  db::TDataSet& damage = o.Tb_Poskoz;
  dr.First();
  zal.First();
  // Each line breaks the page before its texts, so a line's texts and its
  // grid always stand on the same page.
  while (!dr.Eof() || !zal.Eof()) {
    BreakPageIfBelow97(l);
    if (!dr.Eof()) {
      damage.First();
      DrawSpeciesRow97(l, o);
      if (!damage.Eof()) {
        DrawDamageRow97(l, o);
        damage.Next();
      }
      if (!zal.Eof()) DrawAfforestationRow97(l, o);
      zal.Next();
      DrawRowLines97(l);
      // Further damages of the same species take rows of their own, and afforestation records go
      // on filling the right side beside them.
      while (!damage.Eof()) {
        l.Y += h;
        BreakPageIfBelow97(l);
        DrawDamageRow97(l, o);
        if (!zal.Eof()) DrawAfforestationRow97(l, o);
        DrawRowLines97(l);
        zal.Next();
        damage.Next();
      }
    } else {
      DrawAfforestationRow97(l, o);
      DrawRowLines97(l);
      zal.Next();
    }
    dr.Next();
    // Thinning and regeneration are matched to the species by position, not by a key, so these
    // tables must move exactly when TB_DR does. If one of them ends early, DrawSpeciesRow97 leaves
    // its cells empty.
    o.TB_NAVRH.Next();
    o.TB_TEZOB.Next();
    l.Y += h;
  }
  // An empty ruled row separates the lines from the totals.
  DrawRowLines97(l);
  l.Y += h;
  BreakPageIfBelow97(l);
  DrawStoreyTotals97(l, o, several);
  DrawRowLines97(l);
  l.Y += h;
  l.StoreyTop = l.Y;
}

void DrawStoreyValues97(TBook97Layout& l, TOvr& o) {
  // Tested before Skip, since a break changes both the page and whether it is skipped.
  BreakPageIfBelow97(l);
  if (l.Skip) return;
  const auto& T = l.Stops.T;
  const int y = TextY(l, l.Y);
  TCanvas* c = l.Canvas;
  db::TDataSet& etaz = o.TB_ETAZ;
  Bold(l, l.ValueSize);
  TextOutRight(c, T[1] - l.SmallPad, y, Str(etaz, "HS"));
  TextOutRight(c, T[2] - l.SmallPad, y, Str(etaz, "VEK"));
  TextOutRight(c, T[3] - l.SmallPad, y, Str(etaz, "ZAKM"));
  c->Pen().SetStyle(psSolid);
  Line(l, l.ThinPen, T[1], l.Y, T[1], l.Y + l.h);
  Line(l, l.ThinPen, T[2], l.Y, T[2], l.Y + l.h);
  // The values are underlined across their three columns only; the row's remaining lines come from
  // DrawRowLines97.
  Line(l, l.ThinPen, T[0], l.Y + l.h, T[3], l.Y + l.h);
}

// ---------------------------------------------------------------- lines of a storey

void DrawSpeciesRow97(TBook97Layout& l, TOvr& o) {
  db::TDataSet& dr = o.TB_DR;
  db::TDataSet& thin = o.TB_NAVRH;
  db::TDataSet& regen = o.TB_TEZOB;
  const int stockHa = Int(dr, "DR_ZAS_HA");
  // Rounded per species, halves to even: 250 at 1 percent is 2.5 and gives 2. The totals add these
  // rounded values, so they agree with the printed column.
  const int dead = static_cast<int>(std::nearbyint(stockHa * Real(dr, "Proc_sous") / 100));
  const int stock = Int(dr, "DR_ZAS_Celk");
  l.StoreyShare += Int(dr, "ZAST");
  l.StoreyStockHa += stockHa;
  l.StoreyDeadStock += dead;
  l.StoreyStock += stock;
  l.GroupStockHa += stockHa;
  l.GroupDeadStock += dead;
  l.GroupStock += stock;
  if (!thin.Eof()) {
    // Must run once per species, before the Skip test, or the totals would lack the rows of
    // skipped pages.
    l.StoreyThinningVolume += Int(thin, "N_Objem");
    l.StoreyThinningArea += Real(thin, "N_Plocha");
  }
  if (!regen.Eof()) {
    l.StoreyRegenerationVolume += Int(regen, "N_Objem");
    l.StoreyRegenerationArea += Real(regen, "N_Plocha");
  }
  if (l.Skip) return;
  const auto& T = l.Stops.T;
  const int y = TextY(l, l.Y);
  TCanvas* c = l.Canvas;
  Bold(l, l.ValueSize);
  const std::string species = Str(dr, "DR_ZKR");
  TextOutCentered(c, T[3], T[4], y, species);
  TextOutRight(c, T[5] - l.Pad, y, Str(dr, "ZAST"));
  TextOutCentered(c, T[5], T[6], y, BlankIfZero(Str(dr, "TLOUSTKA")));
  TextOutCentered(c, T[6], T[7], y, BlankIfZero(Str(dr, "VYSKA")));
  const double volume = TreeVolume(&o.Tb_DrevCis, species, Real(dr, "TLOUSTKA"), Real(dr, "VYSKA"));
  TextOutRight(c, T[8] - l.SmallPad, y, BlankIfZero(rtl::FloatToStrF(volume, 5, 2, rtl::DecimalSeparator())));
  TextOutCentered(c, T[8], T[9], y, Str(dr, "BON_A"));
  // The option also selects the column's label in DrawColumnHeader97; both have to change
  // together.
  const int bonR = l.Options.RelativeSiteIndexByStandard
                       ? CodeListServices().BonRFromBonA(species, Int(o.TB_ETAZ, "VEK"), Int(dr, "BON_A"))
                       : BonRFromBonA84(o);
  TextOutCentered(c, T[9], T[10], y, std::to_string(bonR));
  TextOutCentered(c, T[10], T[11], y, Str(dr, "GEN_KLAS"));
  const std::string imise = Str(dr, "Imise");
  TextOutCentered(c, T[13], T[14], y, imise == "01" ? std::string("0/1") : imise);
  TextOutRight(c, T[15] - l.Pad, y, NonZero(stockHa));
  TextOutRight(c, T[16] - l.Pad, y, NonZero(dead));
  TextOutRight(c, T[17] - l.Pad, y, NonZero(stock));
  // A species line shows volumes alone; the matching areas are summed above and appear in the
  // storey's totals row.
  if (!thin.Eof()) TextOutRight(c, T[21] - l.SmallPad, y, BlankIfZero(Str(thin, "N_Objem")));
  if (!regen.Eof()) TextOutRight(c, T[23] - l.SmallPad, y, BlankIfZero(Str(regen, "N_Objem")));
}

void DrawDamageRow97(TBook97Layout& l, TOvr& o) {
  // Reads the current damage record, so the caller must have made sure that there is one.
  if (l.Skip) return;
  const auto& T = l.Stops.T;
  const int y = TextY(l, l.Y);
  Bold(l, l.ValueSize);
  TextOutCentered(l.Canvas, T[11], T[12], y, Str(o.Tb_Poskoz, "Druh_poskozeni"));
  TextOutCentered(l.Canvas, T[12], T[13], y, Str(o.Tb_Poskoz, "Stupen_poskozeni"));
}

void DrawAfforestationRow97(TBook97Layout& l, TOvr& o) {
  db::TDataSet& zal = o.TB_ZAL;
  // Adds the current record to the storey's sums as well as drawing it, so it must be called just
  // once for each record.
  l.StoreyAfforestationPercent += Int(zal, "N_Procento");
  l.StoreyAfforestationArea += Real(zal, "N_Plocha");
  if (l.Skip) return;
  const auto& T = l.Stops.T;
  const int y = TextY(l, l.Y);
  Bold(l, l.ValueSize);
  TextOutCentered(l.Canvas, T[26], T[27], y, Str(zal, "N_ZKRATKA_DREVINY"));
  TextOutRight(l.Canvas, T[28] - l.Pad, y, Str(zal, "N_Procento"));
  TextOutRight(l.Canvas, T[29] - l.Pad, y, Fixed2(Real(zal, "N_Plocha"), 5));
}

void DrawRowLines97(TBook97Layout& l) {
  // Has an effect only where l.Y moved since the last test; within the storey's lines the caller
  // has tested the same row already. It comes before Skip is read because a break can change it.
  BreakPageIfBelow97(l);
  if (l.Skip) return;
  const auto& T = l.Stops.T;
  TCanvas* c = l.Canvas;
  const int top = l.Y, bottom = l.Y + l.h;
  c->Pen().SetStyle(psSolid);
  // The same stops as the column header's thick lines, apart from T[3], which is thin here, so the
  // columns run on from the header downwards.
  for (int i : {0, 11, 13, 14, 17, 18, 21, 23, 25, 29}) Line(l, l.ThickPen, T[i], top, T[i], bottom);
  c->Pen().SetStyle(psDot);
  // Starts at T[3]: the columns for the storey's own values get no line under each row.
  Line(l, l.ThinPen, T[3], bottom, T[29], bottom);
  c->Pen().SetStyle(psSolid);
  for (int i = 3; i <= 10; ++i) Line(l, l.ThinPen, T[i], top, T[i], bottom);
}

// ---------------------------------------------------------------- totals

namespace book97 {

std::string Urgency(TBook97Layout& l, db::TDataSet& t) {
  std::string text = Str(t, "N_Nalehavost");
  // Urgency "1" with two interventions prints as "1 2", in the order of the column's two labels.
  if (l.Options.UrgencyWithCount) text += " " + Str(t, "Pocet_Zasahu");
  return text;
}

void StockTotals(TBook97Layout& l, int y, int stockHa, int dead, int stock) {
  // Expects the value font to be set already, which TotalsLabel does.
  const auto& T = l.Stops.T;
  TextOutRight(l.Canvas, T[15] - l.Pad, y, NonZero(stockHa));
  TextOutRight(l.Canvas, T[16] - l.Pad, y, NonZero(dead));
  TextOutRight(l.Canvas, T[17] - l.Pad, y, NonZero(stock));
}

// The label of a totals row centred T0-T3; the values' font set after it.
int TotalsLabel(TBook97Layout& l, const char* label) {
  const int y = TextY(l, l.Y);
  l.Canvas->Font().SetName("Arial CE");
  l.Canvas->Font().SetSize(l.LabelSize);
  l.Canvas->Font().SetStyle(0);
  TextOutCentered(l.Canvas, l.Stops.T[0], l.Stops.T[3], y, label);
  Bold(l, l.ValueSize);
  return y;
}

}  // namespace book97

void DrawStoreyTotals97(TBook97Layout& l, TOvr& o, bool several) {
  // The rows loop has moved TB_NAVRH and TB_TEZOB forward, and the tests and reads below need
  // their records again. It stands before the Skip test, so the tables are treated alike on
  // skipped pages.
  o.SetNavrhRanges();
  if (l.Skip) return;
  const auto& T = l.Stops.T;
  const int y = TotalsLabel(l, several ? "Etáž celkem:" : "Por.sk.celkem:");
  TCanvas* c = l.Canvas;
  TextOutRight(c, T[5] - l.Pad, y, std::to_string(l.StoreyShare));
  StockTotals(l, y, l.StoreyStockHa, l.StoreyDeadStock, l.StoreyStock);
  // When set, a planned area counts once for every intervention: 1.50 with two interventions
  // prints as 3.00. Volumes are not multiplied.
  const bool multiply = l.Options.MultiplyInterventionArea;
  db::TDataSet& clean = o.TB_Pror;
  // Clearing has no value in the species lines, so its area comes straight from the record and not
  // from a sum.
  if (!clean.Eof()) {
    TextOutCentered(c, T[23], T[24], y, Urgency(l, clean));
    const double area = Real(clean, "N_Plocha") * (multiply ? Int(clean, "Pocet_Zasahu") : 1);
    TextOutRight(c, T[25] - l.Pad, y, Fixed2(area, 5));
  }
  db::TDataSet& thin = o.TB_NAVRH;
  if (!thin.Eof()) {
    TextOutCentered(c, T[18], T[19], y, Urgency(l, thin));
    // The sum covers all species lines, while the number of interventions is taken from the
    // current thinning record alone.
    const double area = l.StoreyThinningArea * (multiply ? Int(thin, "Pocet_Zasahu") : 1);
    TextOutRight(c, T[20] - l.Pad, y, Fixed2(area, 5));
    TextOutRight(c, T[21] - l.Pad, y, NonZero(l.StoreyThinningVolume));
  }
  if (!o.TB_TEZOB.Eof()) {
    TextOutRight(c, T[22] - l.Pad, y, Fixed2(l.StoreyRegenerationArea, 5));
    TextOutRight(c, T[23] - l.Pad, y, NonZero(l.StoreyRegenerationVolume));
  }
  db::TDataSet& zal = o.TB_ZAL;
  if (!zal.Eof()) {
    TextOutCentered(c, T[25], T[26], y, Str(zal, "N_Druh_Vykonu"));
    TextOutRight(c, T[28] - l.Pad, y, std::to_string(l.StoreyAfforestationPercent));
    TextOutRight(c, T[29] - l.Pad, y, Fixed2(l.StoreyAfforestationArea, 5));
  }
}

void DrawStandGroupTotals97(TBook97Layout& l) {
  if (l.Skip) return;
  // Uses the row at l.Y, which DrawStandGroup97 has ruled just before and steps over afterwards.
  const int y = TotalsLabel(l, "Por.sk.celkem:");
  StockTotals(l, y, l.GroupStockHa, l.GroupDeadStock, l.GroupStock);
}

// The callbacks hold ovr by reference, so it must outlive them. The groups given to PrintStand97
// have to come from the same object, because their Next moves the TB_SK record that
// DrawStandGroup97 reads.
TBook97Blocks Book97BlocksOf(TOvr& ovr) {
  TBook97Blocks blocks;
  blocks.StandHeader = [&ovr](TBook97Layout& l, bool first) { DrawStandHeader97(l, ovr, first); };
  blocks.StandGroup = [&ovr](TBook97Layout& l) { DrawStandGroup97(l, ovr); };
  blocks.EnterpriseRecordsGrid = [&ovr](TBook97Layout& l) { DrawForestRecordsGrid(l, ovr); };
  blocks.MunicipalRecordsPage = [](TBook97Layout& l) { DrawMunicipalRecordsContents97(l); };
  return blocks;
}
