// The header strip at the top of every page of a stand.
#include <algorithm>
#include <vector>

#include "folimark/BookPage.h"
#include "forest/PlanHierarchy.h"
#include "forest/StandTables.h"
#include "framework/CanvasText.h"
#include "print/Canvas.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "unit/TextLayout.h"

namespace {

// Layout heights are fractions of the line height, so they pass through here to become whole
// canvas units. Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t HeaderRound(double value) { return static_cast<int32_t>(rtl::RoundHalfEven(value)); }

std::string AreaText(double area) { return rtl::FloatToStrFixed(area, 2, rtl::DecimalSeparator()); }

// A caption in the three languages; a second word is drawn on a second line.
struct TCaption {
  // Also the fallback for a Language other than 1 or 2. Czech has no second word, so a Czech
  // caption takes one line.
  const char* cs;
  const char* de;
  const char* de2;
  const char* en;
  const char* en2;
};

// The stand's area read with the measured-area switch of its land set as asked.
double StandAreaMeasured(TPorost* stand, bool measured) {
  std::vector<TLesniPlosnyPrvek*> land = stand->AreaElements();
  // The switch may differ from element to element, so each old value is kept at the element's own
  // index and put back after the reading. GetPOR_P runs between the two loops because it must see
  // the changed switch.
  std::vector<bool> kept;
  for (TLesniPlosnyPrvek* e : land) {
    kept.push_back(e->PouzivatPlochuJakoVymeru);
    e->PouzivatPlochuJakoVymeru = measured;
  }
  const double area = stand->GetPOR_P();
  for (size_t i = 0; i < land.size(); ++i) land[i]->PouzivatPlochuJakoVymeru = kept[i];
  return area;
}

double SumDivisionArea(TOddeleni* division) {
  double area = 0;
  if (!division) return area;
  // The sum walks compartments, then their stands, and reads each area with the land switches as
  // they are at that moment. A missing division counts as 0.
  for (TElement* d : division->GetDilecMN()->Prvky())
    for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky()) area += static_cast<TPorost*>(p)->GetPOR_P();
  return area;
}

// The division's area, kept in the arguments for the next stands of the
// division. A unit holds one division at a time, so a division read in place
// of another may take its address: the number tells them apart.
double DivisionArea(TStandPrintArgs& a, TOddeleni* division) {
  // A hit needs the same pointer and the same number. Stands of one division printed in a row
  // therefore walk the division once, and a null division is worked out anew each time, giving 0.
  if (!division || a.AreaOfDivision != division || a.AreaOfDivisionNumber != division->ODD) {
    a.DivisionArea = SumDivisionArea(division);
    a.AreaOfDivision = division;
    a.AreaOfDivisionNumber = division ? division->ODD : 0;
  }
  return a.DivisionArea;
}

// The part of a long name after its first "-".
std::string NameAfterDash(const std::string& name) {
  // Only the first dash counts: "12-A-B" gives "A-B", a name ending in its only dash gives an
  // empty text, and a name without one comes back whole.
  size_t dash = name.find('-');
  return dash == std::string::npos ? name : name.substr(dash + 1);
}

// Wraps the canvas so that one code path serves both drawing and measuring. With draw off, text
// and lines are suppressed, but fonts, pens and brushes are still set, since widths and heights
// are taken from the canvas font. The context, its arguments and its canvas are held by reference
// and must outlive the painter.
class THeaderPainter {
 public:
  THeaderPainter(BookPageContext& ctx, bool draw) : ctx_(ctx), a_(*ctx.A), c_(*ctx.Canvas), draw_(draw) {}

  void Font(int size, bool bold) {
    c_.Font().SetName(a_.BookFontName);
    c_.Font().SetCharset(EASTEUROPE_CHARSET);
    c_.Font().SetColor(clBlack);
    c_.Font().SetSize(size);
    c_.Font().SetStyle(bold ? fsBold : 0);
  }
  void OnColour(TColor colour) {
    c_.Brush().SetStyle(bsSolid);
    c_.Brush().SetColor(colour);
  }
  // The caption at x on the row; two words at the row's two offsets.
  int32_t Caption(int32_t x, int32_t row, const TCaption& caption) {
    // The small plain font stays selected on return, so a caller that goes on to write or measure
    // a value has to set its own font first.
    Font(ctx_.SmallSize, false);
    const char* first = a_.Language == 1 ? caption.de : a_.Language == 2 ? caption.en : caption.cs;
    const char* second = a_.Language == 1 ? caption.de2 : a_.Language == 2 ? caption.en2 : nullptr;
    // With a line height of 100 the first word moves up 17 and the second down 29. The result is
    // the right edge of the wider word, computed even when nothing is drawn, so callers can place
    // a value after it.
    if (second && *second) {
      Text(x, row - HeaderRound(0.17 * ctx_.lh), first);
      Text(x, row + HeaderRound(0.29 * ctx_.lh), second);
      return x + std::max(c_.TextWidth(first), c_.TextWidth(second));
    }
    Text(x, row, first);
    return x + c_.TextWidth(first);
  }
  void Text(int32_t x, int32_t y, const std::string& text) {
    if (draw_) c_.TextOut(x, y, text);
  }
  void Right(int32_t right, int32_t y, const std::string& text) {
    if (draw_) TextOutRight(&c_, right, y, text);
  }
  void Value(int32_t right, int32_t y, const std::string& text, int size = 9) {
    Font(size, true);
    Right(right, y, text);
  }
  // A long name after its code: on one line when short, else split at the
  // last blank within the limit into two lines.
  void LongName(int32_t x, int32_t rowOffset, const std::string& fullName, size_t limit) {
    const std::string name = NameAfterDash(fullName);
    // The font has to be set before TextHeight, because both vertical offsets below are fractions
    // of that height. The floor of 1 keeps a SmallSize of 1 from turning into 0.
    Font(std::max(ctx_.SmallSize - 1, 1), true);
    const int32_t th = c_.TextHeight(name);
    // The limit counts bytes of the string, not drawn width. An empty name also takes this branch.
    if (name.size() < limit) {
      Text(x, ctx_.Y0 + rowOffset + HeaderRound(th * (a_.Condensed ? 0.05 : 0.15)), name);
      return;
    }
    // The search starts at limit - 1 and goes backwards. With a limit of 23 and the last such
    // blank at 15, the head is bytes 0 to 14 and the tail starts at 16, so the blank is on neither
    // line.
    size_t cut = name.rfind(' ', limit - 1);
    if (cut == std::string::npos) cut = limit;
    const std::string head = name.substr(0, cut);
    // substr throws when its start lies past the end, so the start is capped at the size, which
    // yields an empty tail.
    const std::string tail = name.substr(std::min(cut + 1, name.size()));
    Text(x, ctx_.Y0 + rowOffset + HeaderRound(th * (a_.Condensed ? 0.05 : 0.15)), head);
    Text(x, ctx_.Y0 + rowOffset + HeaderRound(th * (a_.Condensed ? 1.05 : 1.1)), tail);
  }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!draw_) return;
    c_.MoveTo(x1, y1);
    c_.LineTo(x2, y2);
  }
  void Pen(int width, TPenStyle style) {
    c_.Pen().SetColor(clBlack);
    c_.Pen().SetWidth(width);
    c_.Pen().SetStyle(style);
  }
  void Polyline(const std::vector<TPoint>& points) {
    if (draw_) c_.Polyline(points);
  }

 private:
  BookPageContext& ctx_;
  const TStandPrintArgs& a_;
  TCanvas& c_;
  bool draw_;
};

// The layout of a text in the header's width; the box grows a line at a
// time until the text fits, and the header with it. Returns the box's bottom.
int32_t GrowingTextBox(BookPageContext& ctx, THeaderPainter& p, bool draw, int32_t left, int32_t right, int32_t top,
                       const std::string& text, int32_t& headerBottom) {
  int32_t bottom = top + ctx.lh;
  bool fits = true;
  // Each failed try moves the box bottom, the header bottom and ctx.Y by the same line height,
  // drawing or not, so measuring and drawing reach the same layout. Three failures at a height of
  // 20 leave a box of 80 and a header 60 taller. The guard stops the growth after 200 lines. The
  // text is laid out in the current canvas font, which the caller must set beforehand.
  for (int guard = 0; guard < 200; ++guard) {
    int32_t y = top;
    if (WrapTextOut(ctx.Canvas, left, right, fits, false, text, naLevo, bottom, y)) break;
    bottom += ctx.lh;
    headerBottom += ctx.lh;
    ctx.Y += ctx.lh;
  }
  // Drawing waits for the final bottom; the tries above only measure.
  if (draw) {
    int32_t y = top;
    WrapTextOut(ctx.Canvas, left, right, fits, true, text, naLevo, bottom, y);
  }
  return bottom;
}

}  // namespace

// Lays out the strip for ctx.Stand from fixed columns in ctx.G and rows counted from ctx.Y0,
// drawing the cells first and the rules last, once the final height is known. On return ctx.Y is
// the place below the header where the page continues and ctx.Remaining the height left. The full
// form adds the description, nature protection and owner's name.
void DrawStandHeader(BookPageContext& ctx, bool full, bool cont) {
  TStandPrintArgs& a = *ctx.A;
  TPorost* stand = ctx.Stand;
  ctx.HeaderJustDrawn = true;
  // A continued header takes no page number and sets up no page. It also draws nothing, yet the
  // heights below are still worked out.
  if (!cont) {
    ++a.PageCounter;
    SetUpPage(ctx, a.PageCounter);
  }
  const int32_t lh = ctx.lh, pad = ctx.pad, h = ctx.StatusLines;
  const TBookPageGeometry& g = ctx.G;
  // With a line height of 20 the full header starts at 72 and the short one at 40. From here on,
  // whatever is added to headerBottom must be added to ctx.Y too, so that ctx.Y stays half a line
  // below the header.
  int32_t headerBottom = ctx.Y0 + (full ? HeaderRound(3.6 * lh) : 2 * lh);
  ctx.Y = headerBottom + lh / 2;
  const int32_t row1 = ctx.Y0 + (a.Condensed ? lh / 10 : lh / 5);
  const int32_t row2 = row1 + lh;
  const bool draw = ctx.Drawing() && !cont;
  const int lang = a.Language;
  const bool s = a.PrintSection || a.DistrictInsteadOfSection;
  THeaderPainter p(ctx, draw);
  TCanvas& c = *ctx.Canvas;

  // Colours: the strip's colour, or the colour of the stand's main category.
  if (a.ColourByCategory) {
    // Only the first character of the category decides, and an empty category falls to the last
    // colour. The choice is stored in the context, whereas without ColourByCategory the colour
    // already there is used.
    const std::string category = stand->GetHlavniKATEGORIE();
    ctx.HeaderColour = !category.empty() && category[0] == '3'   ? 0x8000
                       : !category.empty() && category[0] == '2' ? 0x0000FF
                                                                 : 0xF0F0F0;
  }
  // The strip is filled with the header colour either way; this is the brush for the texts written
  // on top of it.
  const TColor designationColour = a.WhiteUnderText ? clWhite : ctx.HeaderColour;
  if (draw) {
    p.OnColour(ctx.HeaderColour);
    c.FillRect(TRect{g.X14, ctx.Y0, g.X15, ctx.Y0 + lh});
    c.FillRect(TRect{g.X14, ctx.Y0 + lh, g.X15, ctx.Y0 + h * lh});
  }

  // Designation.
  p.OnColour(designationColour);
  p.Caption(g.X14 + pad, row1, {"Oddělení:", "Abteilung:", nullptr, "Compartment:", nullptr});
  // The condensed form keeps a third of the caption's offset for the large value. With Y0 at 100
  // and row1 at 103 the value goes to 101.
  const int32_t valueRow1 = a.Condensed ? (row1 + 2 * ctx.Y0) / 3 : row1;
  const std::string odd = ctx.Oddeleni ? std::to_string(ctx.Oddeleni->ODD) : std::string();
  const std::string dil = ctx.Dilec ? ctx.Dilec->DIL : std::string();
  p.Value(g.X15 - pad, valueRow1, odd, ctx.BigSize);
  const int32_t half = (g.X14 + g.X15) / 2;
  // Tested first, so it wins when StandInsteadOfCompartment is set as well. The second row is then
  // split in the middle between the two values.
  if (a.CompartmentAndStand) {
    p.Caption(g.X14 + pad / 2, row2, {"Díl.:", "Unter-", "abteil.", "Subcom-", "partment"});
    p.Caption(half + pad, row2, {"Por. :", "Be-", "stand", "Stand", nullptr});
    p.Value(half, valueRow1 + lh, dil, ctx.BigSize);
    p.Value(g.X15 - pad / 2, valueRow1 + lh, stand->POR, ctx.BigSize);
  } else if (a.StandInsteadOfCompartment) {
    p.Caption(g.X14 + pad, row2, {"Porost:", "Bestand:", nullptr, "Stand:", nullptr});
    p.Value(g.X15 - pad, valueRow1 + lh, stand->POR, ctx.BigSize);
  } else {
    p.Caption(g.X14 + pad, row2, {"Dílec:", "Unterab-", "teilung", "Subcom-", "partment"});
    p.Value(g.X15 - pad, valueRow1 + lh, dil, ctx.BigSize);
  }

  // Every other block stands on white.
  p.OnColour(clWhite);
  const bool standWord = a.StandInsteadOfCompartment || a.CompartmentAndStand;
  if (a.PrintMeasure) {
    const char* which = lang == 1 ? (standWord ? "Bestandes-" : "Unterabt.")
                        : lang == 2 ? (standWord ? "Stand" : "Subcomp.")
                                    : (standWord ? "porostu" : "dílce");
    const char* top1 = lang == 1 ? "fläche" : lang == 2 ? "stand area" : "Výměra";
    const char* top2 = lang == 1 ? "Fläche" : lang == 2 ? "area" : "Plocha";
    const char* colonAfter = lang == 2 ? "Cadastral" : lang == 1 ? "Bestandes-" : "porostu";
    p.Caption(g.X12 + pad, row1, {top1, top1, which, top1, which});
    p.Caption(g.X12 + pad, row2, {top2, top2, which, top2, which});
    p.Font(ctx.SmallSize, false);
    // One position serves both rows, so the two colons stand under each other. The width is
    // measured in the small font set just above.
    const int32_t colonX = g.X12 + pad + c.TextWidth(colonAfter);
    p.Text(colonX, row1, ":");
    p.Text(colonX, row2, ":");
    // The two rows read the same stand twice, with the switch on and then off; each reading
    // restores the land's own settings before the next.
    p.Value(g.X13 - pad, row1, AreaText(StandAreaMeasured(stand, true)));
    p.Value(g.X13 - pad, row2, AreaText(StandAreaMeasured(stand, false)));
  } else {
    if (!a.HideDivisionArea) {
      p.Caption(g.X12 + pad, row1, {"Plocha:", "Fläche:", nullptr, "Area:", nullptr});
      // The arguments are passed in writable form because the sum is stored there for the
      // following stands.
      p.Value(g.X13 - pad, row1, AreaText(DivisionArea(*ctx.A, ctx.Oddeleni)));
    }
    p.Caption(g.X12 + pad, row2, {"Plocha:", "Fläche:", nullptr, "area:", nullptr});
    p.Value(g.X13 - pad, row2, AreaText(stand->GetPOR_P()));
  }

  // Owner and categories.
  if (a.PrintOwner) {
    p.Caption(g.X4 + pad, row1, {"Majitel:", "Inhaber:", nullptr, "Property No:", nullptr});
    std::string owner = stand->MAJ_KOD;
    // Kind 3 and code "120" print as "3/120".
    if (a.PrintOwnershipKind) owner = std::to_string(stand->MAJ_DRUH) + "/" + owner;
    p.Value(g.X5 - pad, row1, owner);
  }
  p.Caption(g.X4 + pad, row2, {"Kategorie/překryv:", "Kategorie", "/Überdeckung", "Category", nullptr});
  p.Value(g.X5 - pad, row2, stand->GetKategorie1MN()->GetKategorieVcetnePrekryvu());

  // Forest region and special statuses.
  {
    const int32_t capX = lang == 0 ? g.X5 + pad : g.X5 + pad / 3;
    // x runs along the row: after the caption comes the code, then a blank's width, then the name.
    // Each width must be measured in the font its text is drawn with, so the font is set before
    // the code is measured.
    int32_t x = p.Caption(capX, row1, {"LO:", "NWG:", nullptr, "NFR:", nullptr});
    p.Font(ctx.NormalSize, true);
    const std::string region = stand->GetLES_OBL();
    p.Text(x, row1, region);
    x += c.TextWidth(region + " ");
    const std::string regionName = stand->GetLES_OBL_nazev();
    // A name equal to the code would print the same text twice, so it is left out.
    if (!regionName.empty() && regionName != region) p.LongName(x, 0, regionName, 23);

    x = p.Caption(g.X5 + pad, row2, {"Zvl.St.:", "Besondere", "Statut", "Special", "status"});
    std::vector<TZvlSt*> statuses;
    for (TElement* e : stand->GetZvlStMN()->Prvky()) statuses.push_back(static_cast<TZvlSt*>(e));
    // Several statuses share the space below the first row as one joined text of short names,
    // shrunk to fit. A single status prints as code and name, and a code that is empty or "0"
    // prints nothing but the caption.
    if (statuses.size() > 1) {
      std::string joined;
      for (size_t i = 0; i < statuses.size(); ++i) joined += (i ? "@$&" : "") + statuses[i]->GetZVL_STATUT_nazevZkr();
      p.Font(ctx.NormalSize, true);
      if (draw) WrapTextOutShrink(&c, x, g.X6 - pad, joined, naLevo, row1 + h * lh, row1 + lh);
    } else if (statuses.size() == 1) {
      const std::string code = statuses[0]->ZVL_STATUT;
      if (!code.empty() && code != "0") {
        p.Font(ctx.NormalSize, true);
        p.Text(x, row2, code);
        x += c.TextWidth(code + " ");
        const std::string name = statuses[0]->GetZVL_STATUT_nazev();
        if (!name.empty() && name != code) p.LongName(x, lh, name, 27);
      }
    }
  }

  // Forest unit and danger zone.
  p.Caption(g.X6 + pad, row1, {"LHC:", "WWG:", nullptr, "FMPA:", nullptr});
  TLHC* lhc = stand->OwnerLHC();
  // The code comes from the stand's own unit, else from the number its division holds, else it
  // stays empty.
  const std::string lhcCode = lhc ? std::to_string(lhc->LHC_KOD)
                              : ctx.Oddeleni ? std::to_string(ctx.Oddeleni->GetOwnerLHC_KOD())
                                             : std::string();
  p.Value(g.X7 - pad, row1, lhcCode);
  p.Caption(g.X6 + pad, row2, {"Pásmo ohrož:", "Bedrohungs-", "gebiet", "Air pollution", "damage zone"});
  p.Value(g.X7 - pad, row2, stand->GetPAS_OHR());

  // Validity and the organisation levels.
  p.Caption(g.X7 + pad, row1, {"Platnost:", "Gültigkeit:", nullptr, "Validity:", nullptr});
  const std::string validity = lhc ? lhc->LHP_OD + "-" + lhc->LHP_DO : std::string("-");
  p.Font(ctx.NormalSize, true);
  // With a section column the first row needs room up to X9, so the validity is set against that
  // edge; otherwise it is centred between X7 and X8. The centring call bypasses the painter and so
  // has to test draw itself.
  if (s)
    p.Right(g.X9 - pad, row1, validity);
  else if (draw)
    TextOutCentered(&c, g.X7, g.X8, row1, validity);
  if (a.OrgLevelsByVLS)
    p.Caption(g.X7 + pad, row2, {"Divize VLS:", "Forstver-", "waltung", "Organiz.", "level 1 "});
  else
    p.Caption(g.X7 + pad, row2, {"LS(LZ):", "Forstver-", "waltung", "Organiz.", "level 1 "});
  p.Value(g.X9 - pad, row2, stand->GetORG_UROVEN1_nazev());
  // The flag s is true for either option. PrintSection decides the caption and takes level 3;
  // otherwise the cell shows level 2.
  if (s && lang == 0) {
    p.Caption(g.X9 + pad, row1, {a.PrintSection ? "Úsek:" : "Revír:", "", nullptr, "", nullptr});
    p.Value(g.X8, row1, a.PrintSection ? stand->GetORG_UROVEN3_nazev() : stand->GetORG_UROVEN2_nazev());
  }
  {
    // The order sets the priority: PrintOLH beats OrgLevelsByVLS, which beats
    // ForestryInsteadOfDistrict. Only PrintOLH changes the value as well; the other cases differ
    // in the Czech caption alone.
    TCaption second = a.PrintOLH ? TCaption{"OLH:", "Forst-", "wirt", "Forest", "manager"}
                      : a.OrgLevelsByVLS ? TCaption{"LS VLS:", "Revier:", nullptr, "Org.level 2:", nullptr}
                      : a.ForestryInsteadOfDistrict ? TCaption{"Polesí:", "Revier:", nullptr, "Org.level 2:", nullptr}
                                                    : TCaption{"Revír:", "Revier:", nullptr, "Org.level 2:", nullptr};
    p.Caption(g.X9 + pad, row2, second);
    p.Value(g.X11 - pad, row2, a.PrintOLH ? stand->GetOLH_nazev() : stand->GetORG_UROVEN2_nazev());
  }

  // Page number.
  p.Caption(g.X8 + pad, row1, {"Strana:", "Seite:", nullptr, "Page No:", nullptr});
  p.Value(g.X11 - pad, row1, std::to_string(a.PageCounter));

  // Further status rows; the description, nature protection and owner's name.
  headerBottom += (h - 2) * lh;
  ctx.Y += (h - 2) * lh;
  // A negative value means there is no nature protection block, and the rule above it is then
  // skipped.
  int32_t natureTop = -1;
  if (full) {
    const TCaption description = standWord ? TCaption{"Popis porostu:", "", nullptr, "Stand description", nullptr}
                                           : TCaption{"Popis dílce:", "", nullptr, "Subcompartment description", nullptr};
    p.Caption(g.X3 + pad, row1 + h * lh, description);
    p.Font(ctx.NormalSize, false);
    // The text starts 0.6 of a line below the caption. Its growth pushes down headerBottom, from
    // which the blocks below take their top.
    GrowingTextBox(ctx, p, draw, g.X3 + pad, g.X11 - pad, row1 + HeaderRound((h + 0.6) * lh),
                   stand->GetPOR_TEXT_Vse(), headerBottom);
    const int32_t n = ProtectionLineCountOf(stand);
    if (n > 0) {
      natureTop = headerBottom;
      // Protection lines are set tighter, at 0.8 of a line: three of them at a height of 20 take
      // 48. The header grows before the texts are written because headerBottom bounds their
      // columns.
      const int32_t grow = HeaderRound(0.8 * lh * n);
      headerBottom += grow;
      ctx.Y += grow;
      p.Caption(g.X3 + pad, natureTop, {"Ochrana přírody:", "Ochrana přírody:", nullptr, "Ochrana přírody:", nullptr});
      p.Font(ctx.SmallSize, false);
      const int32_t left = g.X3 + pad + c.TextWidth("Ochrana přírody:   .");
      // The width right of the caption is split into three equal columns, one for each text.
      const int32_t w = (g.X10 - left) / 3;
      const std::string texts[3] = {ChkoTextOf(stand), SmallReservesTextOf(stand), NaturaTextOf(stand)};
      for (int k = 0; k < 3; ++k) {
        // Reset for each column, so that all three start at the same top.
        int32_t y = natureTop;
        bool fits = true;
        if (draw) WrapTextOut(&c, left + k * w, left + (k + 1) * w, fits, true, texts[k], naLevo, headerBottom, y);
      }
    }
    if (a.PrintOwnerName) {
      const int32_t top = headerBottom;
      // The first line is reserved here because GrowingTextBox starts with a box one line high and
      // adds to the header only for further lines.
      headerBottom += lh;
      ctx.Y += lh;
      p.Font(ctx.NormalSize, false);
      GrowingTextBox(ctx, p, draw, g.X3 + pad, g.X11 - pad, top, stand->GetMAJ_NAZ(), headerBottom);
    }
  }

  // Rules.
  if (draw) {
    // Without an owner the first row between X4 and X5 stays empty, so the outline drops there by
    // one line. With an owner t1 equals y0 and the outline becomes a plain rectangle.
    const int32_t y0 = ctx.Y0, hb = headerBottom, t1 = a.PrintOwner ? y0 : y0 + lh;
    const bool r = ctx.RightPage;
    if (a.PrintOwner) {
      p.Pen(1, psDot);
      p.Line(g.X3, y0 + lh, g.X4, y0 + lh);
      p.Pen(1, psSolid);
      if (r)
        p.Polyline({{g.X3, y0 + lh}, {g.X5, y0 + lh}, {g.X5, y0}});
      else
        p.Polyline({{g.X4, y0}, {g.X4, y0 + lh}, {g.X5, y0 + lh}, {g.X5, y0}});
    }
    // On a right page the lowered part runs from X3 to X5; on a left page only from X4 to X5, with
    // X3 to X4 at full height. Both paths return to their first point to close the shape.
    std::vector<TPoint> outline =
        r ? std::vector<TPoint>{{g.X3, t1}, {g.X5, t1}, {g.X5, y0}, {g.X10, y0}, {g.X10, hb}, {g.X3, hb}, {g.X3, t1}}
          : std::vector<TPoint>{{g.X3, y0},  {g.X4, y0},  {g.X4, t1}, {g.X5, t1},
                                {g.X5, y0},  {g.X10, y0}, {g.X10, hb}, {g.X3, hb}, {g.X3, y0}};
    p.Pen(1, psDot);
    p.Polyline(outline);
    p.Pen(ctx.ThickLine, psSolid);
    p.Polyline(outline);
    p.Pen(1, psSolid);
    p.Line(g.X3, y0 + lh, g.X4, y0 + lh);
    p.Line(g.X5, y0 + lh, g.X10, y0 + lh);
    p.Line(g.X3, y0 + h * lh, g.X10, y0 + h * lh);
    // These columns are split over all status rows. X4 and X5 are drawn from the second row only,
    // as their first row belongs to the outline and the owner's cell.
    std::vector<int32_t> full_height = {g.X12, g.X6, g.X7};
    if (r) full_height.insert(full_height.end(), {g.X13, g.X11, g.X14});
    for (int32_t x : full_height) p.Line(x, y0, x, y0 + h * lh);
    p.Line(g.X4, y0 + lh, g.X4, y0 + h * lh);
    p.Line(g.X5, y0 + lh, g.X5, y0 + h * lh);
    p.Line(g.X8, y0, g.X8, y0 + lh);
    // X9 divides the first row only when the section column is in use; in the rows below it is
    // drawn regardless.
    if (s) p.Line(g.X9, y0, g.X9, y0 + lh);
    p.Line(g.X9, y0 + lh, g.X9, y0 + h * lh);
    if (natureTop >= 0) p.Line(g.X3, natureTop - lh / 10, g.X10, natureTop - lh / 10);
  }
  // Taken last, after every block has moved ctx.Y, and also when nothing was drawn.
  ctx.Remaining = ctx.PageBottom - ctx.Y;
}
