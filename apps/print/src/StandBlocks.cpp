// The blocks below the header strip: the stand group strips, the storey
// strips with their species tables and totals, and the records pages. Every
// height is counted on suppressed pages too; only the drawing is left out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "PlanProps.h"
#include "folimark/BookPage.h"
#include "forest/PlanHierarchy.h"
#include "framework/CanvasText.h"
#include "framework/Utilities.h"
#include "print/Canvas.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "unit/TextLayout.h"

namespace {

using G = TBookPageGeometry;
using Pos = int32_t G::*;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Offsets and printed whole numbers
// both pass through here, so another rounding would shift lines as well as change values.
int32_t BlockRound(double value) { return static_cast<int32_t>(rtl::RoundHalfEven(value)); }


// A real in fixed notation with two decimals; beyond the integer digits the
// column holds, in scientific notation.
std::string BookReal(double value, int integerDigits = 6) {
  // The test is on the magnitude, so negative values switch too. With the default six digits
  // 1234567 becomes 1.23E+06, and with five digits 100000 already becomes 1.00E+05. The point that
  // snprintf writes is then replaced by the separator used for the fixed notation, so both forms
  // look alike in a column.
  if (std::fabs(value) >= std::pow(10.0, integerDigits)) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2E", value);
    std::string text = buffer;
    std::replace(text.begin(), text.end(), '.', rtl::DecimalSeparator());
    return text;
  }
  return rtl::FloatToStrFixed(value, 2, rtl::DecimalSeparator());
}

// Rounding comes before the test for zero, so 0.4 turns into "0" and is handed to BlankIfZero as a
// zero, not as a small value.
std::string RoundedBlank(double value) { return BlankIfZero(std::to_string(BlockRound(value))); }

// A caption in the three languages, up to three lines each.
struct TLines {
  // A null l1 means that the language has no such caption, and nothing is drawn for it. The lines
  // fill from l1 on; the drawing code stops at, or chooses its layout by, the first null.
  const char* l1;
  const char* l2 = nullptr;
  const char* l3 = nullptr;
};
struct TTriCaption {
  TLines cs, de, en;
};

// Wraps a canvas with the book's font, line height and language. The output helpers test Draw()
// themselves, while measuring and font changes go on regardless, so that widths, wraps and heights
// come out the same on a suppressed page. Code that draws straight on Canvas() must test Draw() on
// its own.
class TBlockPainter {
 public:
  // Draws on the book page, nothing while the page is suppressed.
  explicit TBlockPainter(BookPageContext& ctx)
      : ctx_(&ctx),
        c_(*ctx.Canvas),
        font_(ctx.A->BookFontName),
        condensed_(ctx.A->Condensed),
        language_(ctx.A->Language),
        lh_(ctx.lh),
        smallSize_(ctx.SmallSize) {}
  // Draws on a canvas of its own, in Czech.
  TBlockPainter(TCanvas& canvas, const std::string& font, bool condensed, int32_t lh, int32_t smallSize)
      : c_(canvas), font_(font), condensed_(condensed), lh_(lh), smallSize_(smallSize) {}

  // Without a page context there is no suppression, so the painter on its own canvas draws at all
  // times.
  bool Draw() const { return !ctx_ || ctx_->Drawing(); }
  // The offset of text from the top of its line is a fifth of the line height, or a tenth in a
  // condensed book: with a line of 50 and a top of 300 the text goes at 310 or 305.
  int32_t TextRow(int32_t top) const { return top + (condensed_ ? lh_ / 10 : lh_ / 5); }
  // Any language other than 1 and 2 falls back to Czech; the painter on its own canvas keeps
  // language 0 and so gets Czech as well.
  const TLines& Lines(const TTriCaption& c) const { return language_ == 1 ? c.de : language_ == 2 ? c.en : c.cs; }

  void Font(int size, bool bold) {
    c_.Font().SetName(font_);
    c_.Font().SetCharset(EASTEUROPE_CHARSET);
    c_.Font().SetColor(clBlack);
    c_.Font().SetSize(size);
    c_.Font().SetStyle(bold ? fsBold : 0);
  }
  void Brush(TColor colour) {
    c_.Brush().SetStyle(bsSolid);
    c_.Brush().SetColor(colour);
  }
  void Text(int32_t x, int32_t y, const std::string& text) {
    if (Draw() && !text.empty()) c_.TextOut(x, y, text);
  }
  void Right(int32_t right, int32_t y, const std::string& text) {
    if (Draw() && !text.empty()) TextOutRight(&c_, right, y, text);
  }
  void Centre(int32_t left, int32_t right, int32_t y, const std::string& text) {
    if (Draw() && !text.empty()) TextOutCentered(&c_, left, right, y, text);
  }
  // A caption of one or two lines at x on the row (two at the row's offsets).
  void Caption(int32_t x, int32_t row, const TTriCaption& caption) {
    // The caption size stays set afterwards. Callers therefore draw their captions first and set
    // the value font after them; a value drawn straight after a caption would come out small and
    // not bold.
    Font(smallSize_, false);
    const TLines& l = Lines(caption);
    if (!l.l1) return;
    if (l.l2) {
      // The two lines straddle the normal text row: with a line height of 100 they go 17 above it
      // and 29 below. TotalCaption and CaptionedValue use the same offsets, so two-line cells
      // match along a row. A third line is not drawn here.
      Text(x, row - BlockRound(0.17 * lh_), l.l1);
      Text(x, row + BlockRound(0.29 * lh_), l.l2);
    } else {
      Text(x, row, l.l1);
    }
  }
  // A caption that reads the same in every language.
  void Caption(int32_t x, int32_t row, const char* caption) { Caption(x, row, {{caption}, {caption}, {caption}}); }
  // Where a caption drawn at x ends (its wider line) in the caption size.
  int32_t CaptionEnd(int32_t x, const TTriCaption& caption) {
    // The width has to be measured in the font that Caption draws with, so this changes the canvas
    // font as well. A language without the caption yields x itself.
    Font(smallSize_, false);
    const TLines& l = Lines(caption);
    int32_t width = 0;
    for (const char* line : {l.l1, l.l2})
      if (line) width = std::max<int32_t>(width, c_.TextWidth(line));
    return x + width;
  }
  // A caption at x and its value, bold, ending at `right`. The value stands
  // beside the caption, drawn smaller down to the caption size when it does
  // not fit there; a value that does not fit even then takes the cell's
  // lower line, the caption its upper one (the rows of a two-line caption),
  // and is drawn in the caption size, smaller still only when the cell is
  // narrower than the value. No character of the value is dropped. The font
  // is left at `valueSize`.
  void CaptionedValue(int32_t x, int32_t row, const TTriCaption& caption, TColor captionBrush, int32_t pad,
                      int32_t right, int valueSize, const std::string& value) {
    Brush(captionBrush);
    const TLines& l = Lines(caption);
    // The room for the value starts where the wider caption line ends. It is measured in the
    // caption font, and only then is the bold value font set, because FittingSize measures in
    // whatever face and style is current.
    const int32_t beside = CaptionEnd(x, caption) + pad;
    Font(valueSize, true);
    // An empty value counts as fitting, so its caption keeps the normal row however narrow the
    // cell is. Otherwise, with a value size of 10 and a small size of 7, the sizes 10, 9, 8 and 7
    // are tried, and 0 sends the value to the lower line.
    const int size = value.empty() ? valueSize : FittingSize(value, right - beside, valueSize, smallSize_);
    if (size) {
      Caption(x, row, caption);
      Brush(clWhite);
      // Caption has just switched to the small plain font, so the size found above must be set
      // again before the value is drawn.
      Font(size, true);
      Right(right, row, value);
    } else {
      const int32_t upper = row - BlockRound(0.17 * lh_), lower = row + BlockRound(0.29 * lh_);
      Font(smallSize_, false);
      // A two-line caption already fills both rows, so the value has to start after its second
      // line. A one-line caption moves to the upper row and leaves the whole width of the lower
      // one to the value.
      if (l.l2) {
        Caption(x, row, caption);
      } else if (l.l1) {
        Text(x, upper, l.l1);
      }
      // The second caption line is measured while the small plain font is still set; after the
      // bold font below, the width would be too large.
      const int32_t start = l.l2 ? x + c_.TextWidth(l.l2) + pad : x;
      Brush(clWhite);
      Font(smallSize_, true);
      const int lowerSize = FittingSize(value, right - start, smallSize_, kLeastValueSize);
      // FittingSize leaves the canvas at the last size it tried, so the size is set anew in either
      // case. When none fits, the value is drawn at the least size and, being aligned right, runs
      // out of the cell on the left.
      Font(lowerSize ? lowerSize : kLeastValueSize, true);
      Right(right, lower, value);
    }
    Font(valueSize, true);
  }
  // The largest size from `size` down to `floor` at which `text` (in the
  // current font's face and style) is no wider than `room`; 0 when none.
  int FittingSize(const std::string& text, int32_t room, int size, int floor) {
    // The size is changed on the canvas itself and stays changed, so callers set the font again
    // afterwards. A room of zero or less fits no visible text, and a starting size below the floor
    // gives 0 at once.
    for (; size >= floor; --size) {
      c_.Font().SetSize(size);
      if (c_.TextWidth(text) <= room) return size;
    }
    return 0;
  }
  void Pen(int width, TPenStyle style = psSolid) {
    c_.Pen().SetColor(clBlack);
    c_.Pen().SetWidth(width);
    c_.Pen().SetStyle(style);
  }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!Draw()) return;
    c_.MoveTo(x1, y1);
    c_.LineTo(x2, y2);
  }
  void Frame(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!Draw()) return;
    // The first corner is repeated at the end, since a polyline does not close itself.
    c_.Polyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
  }
  TCanvas& Canvas() { return c_; }

 private:
  BookPageContext* ctx_ = nullptr;
  TCanvas& c_;
  std::string font_;
  bool condensed_ = false;
  int language_ = 0;
  int32_t lh_ = 0, smallSize_ = 7;
  // Below this a value on its own line would no longer be legible; a value
  // wider than its cell even at this size is drawn whole all the same.
  static constexpr int kLeastValueSize = 4;
};

// The page-break test before a table row.
void RowFits(BookPageContext& ctx) {
  // The test looks at the top of the row, not at its lower edge. With PageBottom at 3000 a row
  // starting at 3000 stays on the page and one at 3001 goes to the next. BreakTablePage changes
  // RowY, so positions must be worked out from it after this call.
  if (ctx.PageBottom < ctx.RowY) BreakTablePage(ctx);
}

// ---------------------------------------------------------------- group strip

const TTriCaption kGroupCaptions[] = {
    {{"Por.skupina:"}, {"Bestan-", "desgruppe"}, {"Part of", " a stand"}},
    {{"Plocha por.skup.:"}, {"Bestandes-", "gruppefläche"}, {"Part", " area"}},
    {{"Les.typ:"}, {"Standorttyp:"}, {"Forest type:"}},
    {{"LVS:"}, {nullptr}, {nullptr}},
    {{"CHS: "}, {nullptr}, {nullptr}},
    {{"  ORP  : "}, {"Forstamt:"}, {"Competent state", "forest authority"}},
    {{"Kód KÚ:"}, {"KG Code:"}, {"Cadastral", "area code:"}},
    {{"Název KÚ:"}, {"KG Name:"}, {"Cadastral", "area name:"}},
};
// Takes the place of the cadastral code caption in the seventh cell when terrain types are
// printed; that cell is then shared with the terrain group.
const TTriCaption kTerrainTypeCaption = {{"Ter.typ:"}, {"KG Code:"}, {"Terrain", "type:"}};
const TTriCaption kTerrainGroupCaption = {{"Ter.sk.:"}, {nullptr}, {"Group of", "terrain types:"}};

// The captions of the Vorna and Lomav editions on a strip row (the single
// storey's strip, or the edition row of a group of several storeys), with
// their verticals at X40, X46 and X48.
void DrawEditionCaptions(BookPageContext& ctx, TBlockPainter& p, TPorostniSkupina* group, int32_t top) {
  // The Park edition leaves these captions out even when Vorna or Lomav is set. The group may be
  // null here, because Prop then gives an empty text.
  if (ctx.Park || !(ctx.Vorna || ctx.Lomav)) return;
  const G& g = ctx.G;
  const int32_t pad = ctx.pad, row = p.TextRow(top);
  p.Brush(clWhite);
  if (ctx.Lomav) {
    p.Caption(g.X40 + pad, row, "Typ managementu:");
    p.Font(ctx.SmallSize, false);
    p.Right(g.X30 - pad, row, Prop(group, "TypManag_Nazev"));
  }
  if (ctx.Vorna) {
    p.Caption(g.X40 + pad, row, "Botan.lok.:");
    p.Caption(g.X46 + pad, row, "Face:");
    p.Caption(g.X48 + pad, row, "Segm. vývoje:");
    // The captions before this line left the small plain font set, so the values need their own.
    p.Font(ctx.NormalSize, true);
    p.Right(g.X46 - pad, row, Prop(group, "BotanLok"));
    p.Right(g.X48 - pad, row, Prop(group, "Face"));
  }
  p.Pen(1);
  p.Line(g.X40, top, g.X40, top + ctx.lh);
  if (ctx.Vorna) {
    p.Line(g.X46, top, g.X46, top + ctx.lh);
    p.Line(g.X48, top, g.X48, top + ctx.lh);
  }
}

}  // namespace

// Foresees how many table rows the storey needs. A species takes one row per damage record but at
// least one, and plantings fill the same rows from the top, so the larger count decides. Species
// with 0 and 3 damages need 1 + 3 = 4 rows; 5 plantings beside them make it 5. DrawStoreyBlock
// must pair its rows in the same way.
int32_t StoreyLineCount(TEtaz* storey) {
  int32_t speciesLines = 0;
  for (TElement* d : storey->GetDrevinaMN()->Prvky())
    speciesLines += std::max(1, static_cast<TDrevina*>(d)->GetPoskozeniMN()->GetPocetPrvku());
  return std::max(storey->GetZalesneniMN()->GetPocetPrvku(), speciesLines);
}

// Draws the group strip from ctx.Y down, then its storeys and, for several storeys, the group
// total. The strip starts as two lines, and `bottom` grows with wrapped text, nature protection
// and the title deed; the frame can be drawn only when that height is final. ctx.Y then moves to
// `bottom`, which is where the storeys begin.
void DrawStandGroupBlock(BookPageContext& ctx, TPorostniSkupina* group) {
  TStandPrintArgs& a = *ctx.A;
  TBlockPainter p(ctx);
  const G& g = ctx.G;
  const int32_t lh = ctx.lh, pad = ctx.pad;
  const int32_t top = ctx.Y;
  const int32_t row = p.TextRow(top);
  int32_t bottom = top + 2 * lh;

  // First row: the designation cell in the strip colour, captions and values.
  const TColor cellColour = a.WhiteUnderText ? clWhite : ctx.HeaderColour;
  // FillRect goes straight to the canvas and past the painter's own test, so it needs this one.
  if (p.Draw()) {
    p.Brush(ctx.HeaderColour);
    p.Canvas().FillRect(TRect{g.X17, top, g.X18, top + lh});
  }
  // The starts, the values and kGroupCaptions run in parallel by cell index; a cell added or moved
  // has to change in all three, and in the rules drawn further down.
  const Pos starts[] = {&G::X17, &G::X18, &G::X19, &G::X20, &G::X21, &G::X22, &G::X23, &G::X24};
  // Each cell's value, where it ends and in which size; the designation of
  // the first cell is drawn on its own.
  struct TCellValue {
    std::string text;
    int32_t right = 0;
    int size = 0;
  };
  // A name that equals its code is left out below, for the office as for the cadastral area, so
  // the code does not appear where a name belongs.
  const std::string office = Prop(group, "LES_URAD_Nazev");
  const std::string cadastre = Prop(group, "NazevKatastru");
  // The terrain type and group halve the cell from X23 to X24. With edges 1000 and 1200 and a pad
  // of 10 the group caption starts at 1110 and the type's value ends at 1090, one pad on either
  // side of the middle.
  const int32_t terrainGroupX = (g.X23 + g.X24) / 2 + pad;
  const TCellValue values[std::size(starts)] = {
      {},
      {BookReal(group->GetPlocha()), g.X19 - pad, ctx.NormalSize},
      {Prop(group, "LT"), g.X20 - pad, ctx.NormalSize},
      {BlankIfZero(Prop(group, "LVS")), g.X21 - pad, ctx.NormalSize},
      {BlankIfZero(Prop(group, "CIL_HS")), g.X22 - pad, ctx.NormalSize},
      {office != Prop(group, "LES_URAD") ? office : std::string(), g.X23 - pad, ctx.ValueSize},
      {a.PrintTerrainType ? Prop(group, "TER_TYP") : Prop(group, "KU_KOD"),
       a.PrintTerrainType ? terrainGroupX - 2 * pad : g.X24 - pad, ctx.ValueSize},
      {cadastre != Prop(group, "KU_KOD") ? cadastre : std::string(), g.X25 - pad, ctx.ValueSize},
  };
  for (size_t k = 0; k < std::size(starts); ++k) {
    // The target cell ends at X22, and the rule at X22 is left out below under the same condition.
    if (k == 4 && !a.PrintTargetHS) continue;
    const TColor captionBrush = k == 0 || a.Language != 0 ? cellColour : clWhite;
    const TTriCaption& caption = k == 6 && a.PrintTerrainType ? kTerrainTypeCaption : kGroupCaptions[k];
    // Only the caption of the first cell is drawn here. Its value uses the largest size and is
    // drawn after the loop, without the fitting that CaptionedValue does.
    if (k == 0) {
      p.Brush(captionBrush);
      p.Caption(g.*starts[k] + pad, row, caption);
      continue;
    }
    p.CaptionedValue(g.*starts[k] + pad, row, caption, captionBrush, pad, values[k].right, values[k].size, values[k].text);
  }
  if (a.PrintTerrainType)
    p.CaptionedValue(terrainGroupX, row, kTerrainGroupCaption, a.Language != 0 ? cellColour : clWhite, pad, g.X24 - pad, ctx.ValueSize,
                     Prop(group, "Terenni_skupina"));
  p.Brush(cellColour);
  p.Font(ctx.BigSize, true);
  // In a condensed book the large designation is raised to a third of the way from the line's top
  // to its text row: with top 300 and row 309 it goes at 303.
  p.Right(g.X18 - pad, a.Condensed ? (2 * top + row) / 3 : row, group->PSK);
  p.Brush(clWhite);

  // Second row: the group text, wrapped over further rows.
  int32_t textRow = row + lh;
  p.Caption(g.X17 + pad, textRow, {{"Popis por.skup:"}, {nullptr}, {"Stand part description"}});
  // This caption and its value take the space from X16 to X10 on the first text row. The wrap
  // limit below shrinks to X16 for all rows of the group text, not just for the first.
  if (a.PrintApproachDistance) {
    p.Caption(g.X16 + pad, textRow, {{"Prib.vzd.:"}, {nullptr}, {nullptr}});
    p.Font(ctx.NormalSize, true);
    // The stored distance is multiplied by 100 to give metres, so 1.25 prints as 125m.
    p.Right(g.X10 - pad, textRow, std::to_string(BlockRound(PropNumber(group, "PRIB_VZD") * 100)) + "m");
  }
  std::string text = group->PSK_TEXT + " " + group->GetPocetCastiSlovne();
  if (a.PrintOldDesignation) text += " Pův.ozn:" + group->StareOzn;
  if (a.PrintInternalNote) text += Prop(group, "TxtNepis");
  // The wrapping below measures with the current font, so the value font must be set before the
  // limit is tested.
  p.Font(ctx.ValueSize, true);
  TCanvas& c = p.Canvas();
  const int32_t limit = (a.PrintApproachDistance ? g.X16 : g.X10) - g.X18 - 2 * pad;
  // Each turn puts one row out and adds a line to both textRow and bottom. The loop measures and
  // cuts on suppressed pages too, so the block's height does not depend on whether it is drawn.
  while (c.TextWidth(text) > limit) {
    // The longest head that ends before a blank and fits.
    size_t cut = std::string::npos;
    // Longer and longer heads are tried until one is too wide. With room for ten equal characters
    // "aaaa bbbb cccc" is cut at the second blank: "aaaa bbbb" takes nine, and "cccc" is left for
    // the next row.
    for (size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', blank + 1)) {
      if (c.TextWidth(text.substr(0, blank)) > limit) break;
      cut = blank;
    }
    // When the first word alone is too wide, or the only head that fits is empty, the rest of the
    // text goes out whole on one row instead of looping on.
    if (cut == std::string::npos || cut == 0) break;
    p.Text(g.X18 + pad, textRow, text.substr(0, cut));
    // The blank at the cut goes too, so the next row does not start with it.
    text.erase(0, cut + 1);
    textRow += lh;
    bottom += lh;
  }
  p.Text(g.X18 + pad, textRow, text);

  // Nature protection of the group.
  const int32_t n = group->ProtectionLineCount();
  if (n > 0) {
    const int32_t natureRow = textRow + lh;
    p.Pen(1);
    p.Line(g.X17, bottom, g.X25, bottom);
    p.Caption(g.X17 + pad, natureRow, {{"Ochrana přírody:"}, {"Ochrana přírody:"}, {"Ochrana přírody:"}});
    p.Font(ctx.SmallSize, false);
    // The blanks and the dot only widen the measured text, to keep a gap after the caption. The
    // small font has to be set before this; the rest of the strip is then shared by three equal
    // columns.
    const int32_t left = g.X17 + pad + c.TextWidth("Ochrana přírody:   .");
    const int32_t w = (g.X25 - left) / 3;
    // The height comes from the group's own line count, not from what the wrapping used: 3 lines
    // at a line height of 50 give 120. It is added even when the loop below draws nothing.
    const int32_t grow = BlockRound(0.8 * lh * n);
    const std::string texts[3] = {group->ChkoText(), group->SmallReservesText(), group->NaturaText()};
    for (int k = 0; k < 3 && p.Draw(); ++k) {
      int32_t y = natureRow;
      bool fits = true;
      WrapTextOut(&c, left + k * w, left + (k + 1) * w, fits, true, texts[k], naLevo, bottom + grow, y);
    }
    textRow += grow;
    bottom += grow;
  }
  // Title deed.
  if (a.PrintTitleDeed) {
    p.Pen(1);
    p.Line(g.X17, bottom, g.X25, bottom);
    p.Font(ctx.SmallSize, false);
    const std::string caption = "Č. listu vlastnictví:  ";
    // The same distance from the top of the line as in the first row, now counted from the current
    // bottom.
    p.Text(g.X17 + pad, bottom + (row - top), caption);
    // The caption is measured before the font changes to the value size.
    const int32_t x = g.X17 + pad + c.TextWidth(caption) + pad;
    p.Font(ctx.ValueSize, true);
    p.Text(x, bottom + (row - top), Prop(group, "CISLO_TEL_Lom"));
    bottom += lh;
  }

  // Rules.
  p.Pen(ctx.ThickLine);
  p.Frame(g.X17, top, g.X25, bottom);
  p.Pen(1);
  p.Line(g.X17, top + lh, g.X25, top + lh);
  // The cell rules cross the first row only; the text rows below it run over the full width.
  for (Pos x : {&G::X18, &G::X19, &G::X20, &G::X21, &G::X22, &G::X23, &G::X24}) {
    if (x == &G::X22 && !a.PrintTargetHS) continue;
    p.Line(g.*x, top, g.*x, top + lh);
  }

  ctx.Y = bottom;
  std::vector<TElement*> storeys = group->GetEtazMN()->Prvky();
  const bool multi = storeys.size() > 1;
  // With one storey these captions share that storey's own strip, drawn by DrawStoreyBlock. With
  // several they have no single strip to stand on and get this row.
  if ((ctx.Vorna || ctx.Lomav) && multi) {
    // The edition row: a framed row of its own above the storeys.
    DrawEditionCaptions(ctx, p, group, ctx.Y);
    p.Pen(ctx.ThickLine);
    p.Frame(g.X26, ctx.Y, g.X39, ctx.Y + lh);
    if (ctx.Lomav && !ctx.Park) {
      p.Pen(1);
      p.Line(g.X30, ctx.Y, g.X30, ctx.Y + lh);
    }
    ctx.Y += lh;
  }
  bool first = true;
  for (TElement* e : storeys) {
    // Only the first storey under a fresh page header is told to draw the column headings. The
    // later ones go on in the same table and get headings again only after a page break.
    DrawStoreyBlock(ctx, static_cast<TEtaz*>(e), first && ctx.HeaderJustDrawn, multi);
    first = false;
    ctx.HeaderJustDrawn = false;
  }
  if (multi) {
    // The rules come before the total here, unlike in the other rows, because DrawRowRules makes
    // the page test. The total then reads a RowY that is already on the right page.
    DrawRowRules(ctx);
    DrawGroupTotal(ctx, group);
    ctx.RowY += lh;
    ctx.Y = ctx.RowY;
  }
  ctx.HeaderJustDrawn = false;
  ctx.Remaining = ctx.PageBottom - ctx.Y;
}

// ---------------------------------------------------------------- storey

void DrawStoreyBlock(BookPageContext& ctx, TEtaz* storey, bool headerJustDrawn, bool multiStorey) {
  TStandPrintArgs& a = *ctx.A;
  const int32_t lh = ctx.lh, pad = ctx.pad;
  // The strip and its rows should stay together: with Y at 2500, lines of 50 and 4 rows the block
  // reaches 2750, so a bottom of 2700 forces a new page. Straight after a header no break is made,
  // since a storey longer than a page would gain nothing from it; its rows then break one by one
  // through RowFits.
  if (ctx.PageBottom < ctx.Y + (StoreyLineCount(storey) + 1) * lh && !headerJustDrawn) {
    headerJustDrawn = true;
    BreakStandPage(ctx);
  }
  TBlockPainter p(ctx);
  const G& g = ctx.G;
  // Read only after the possible break, because the strip belongs where the new page left ctx.Y.
  const int32_t top = ctx.Y, row = p.TextRow(top);
  TPorostniSkupina* group = storey->OwnerPorostniSkupina();
  p.Brush(clWhite);

  if (multiStorey) {
    p.Caption(g.X26 + pad, row, {{"Etáž:"}, {"Bestandesschicht:"}, {"Storey:"}});
    p.Caption(g.X29 + pad, row, {{"Skut.plocha etáže:"}, {"wirkliche Bestandes-", "schichtfläche"}, {"real storey", "area:"}});
    p.Font(ctx.NormalSize, true);
    p.Right(g.X28 - pad, row, Prop(storey, "ETAZ"));
    p.Right(g.X30 - pad, row, BookReal(PropNumber(storey, "ETAZ_PS")));
  }
  // The percentage is shown only when it is above zero and ODVOZ_TEZ is exactly "D"; any other
  // case leaves the cell empty without a lone percent sign.
  const std::string modelFelling = PropNumber(storey, "PROC_HS") > 0 && Prop(storey, "ODVOZ_TEZ") == "D"
                                       ? Prop(storey, "PROC_HS") + "%"
                                       : std::string();
  // Both periods share one cell, as in 110/30.
  const std::string rotation = Prop(storey, "OBMYTI") + "/" + Prop(storey, "OBN_DOBA");
  // The verticals of the strip between X30 and X38.
  std::vector<int32_t> rules = {g.X30};
  if (ctx.Park) {
    // The park edition, in every language.
    const int32_t half = (g.X62 + g.X63) / 2;
    if (a.ShowPropertyCode) p.Caption(g.X30 + pad, row, "Kód majetku:");
    if (a.PrintRotation) {
      p.Caption(half + pad, row, "Str.vrst.:");
      p.Caption(g.X35 + pad, row, "Model.těž.%:");
      p.Caption(g.X36 + pad, row, "Obmýtí / Obn.doba:");
      p.Caption(g.X37 + pad, row, "% mel. a zpevň.dřev:");
    } else {
      p.Caption(half + pad, row, "Stromová vrstva:");
      p.Caption(g.X67 + pad, row, "Model.těž.procento:");
      p.Caption(g.X80 + pad, row, "Podíl mel. a zpevň. dřevin:");
    }
    p.Font(ctx.NormalSize, true);
    if (group && (a.ShowPropertyCode || !a.PrintRotation)) p.Right(half - pad, row, Prop(group, "POT_VLAST"));
    // The same values end at different columns with and without the rotation cell. The caption
    // starts above and the rules below follow the same switch, so the three have to change
    // together.
    p.Right((a.PrintRotation ? g.X35 : g.X67) - pad, row, Prop(storey, "STR_VRS"));
    p.Right((a.PrintRotation ? g.X36 : g.X80) - pad, row, modelFelling);
    if (a.PrintRotation) p.Right(g.X37 - pad, row, rotation);
    if (a.PrintRotation)
      rules.insert(rules.end(), {half, g.X35, g.X36, g.X37});
    else
      rules.insert(rules.end(), {half, g.X67, g.X80});
  } else {
    const int lang = a.Language;
    // A null marks a language that this caption is not for. The branch has already chosen the
    // language, so just the one text is filled in.
    if (lang == 1) {
      p.Caption(g.X30 + pad, row, {{nullptr}, {"Eigentumscode:"}, {nullptr}});
      p.Caption(g.X31 + pad, row, {{nullptr}, {"Modellenutzungs%:"}, {nullptr}});
      p.Caption(g.X33 + pad, row, {{nullptr}, {"MFB-Anteil:"}, {nullptr}});
    } else if (lang == 2) {
      p.Caption(g.X30 + pad, row, {{nullptr}, {nullptr}, {"Property code:"}});
      p.Caption(g.X31 + pad, row, {{nullptr}, {nullptr}, {"Model cutting %:"}});
      if (a.PrintRotation) p.Caption(g.X32 + pad, row, {{nullptr}, {nullptr}, {"Rotation/regeneration", "period:"}});
      p.Caption(g.X33 + pad, row, {{nullptr}, {nullptr}, {"% soil improv.spec.:"}});
    } else {
      if (a.ShowPropertyCode) p.Caption(g.X30 + pad, row, "Kód majetku:");
      if (ctx.SelectionForest) {
        p.Caption(g.X31 + pad, row, "CBP decenální:");
      } else if (a.PrintRotation) {
        p.Caption(g.X31 + pad, row, "Model.těž.%:");
        p.Caption(g.X32 + pad, row, "Obmýtí / Obn.doba:");
        p.Caption(g.X33 + pad, row, "% mel. a zpevň.dřevin:");
      } else {
        p.Caption(g.X31 + pad, row, "Model.těž.procento:");
        p.Caption(g.X33 + pad, row, "Podíl mel. a zpevň. dřevin:");
      }
    }
    // A single storey shares its strip with the edition captions. They go before the value font is
    // set, since they leave the canvas font changed.
    if (!multiStorey) DrawEditionCaptions(ctx, p, group, top);
    p.Font(ctx.NormalSize, true);
    if (a.ShowPropertyCode && group) p.Right(g.X31 - pad, row, Prop(group, "POT_VLAST"));
    // This reads the stand directly and not through Prop, so ctx.Stand must not be null in a
    // selection forest.
    if (ctx.SelectionForest) p.Right(g.X33 - pad, row, ctx.Stand->GetPropValue("BezPrir"));
    p.Right((a.PrintRotation ? g.X32 : g.X33) - pad, row, modelFelling);
    if (a.PrintRotation) p.Right(g.X33 - pad, row, rotation);
    rules.push_back(g.X31);
    if (a.PrintRotation && !ctx.SelectionForest) rules.push_back(g.X32);
    rules.push_back(g.X33);
  }
  rules.push_back(g.X38);
  p.Font(ctx.NormalSize, true);
  const std::string mzd = Prop(storey, "MZDs");
  // A value that is empty or made of blanks prints nothing, rather than a percent sign by itself.
  if (mzd.find_first_not_of(' ') != std::string::npos) p.Right(g.X38 - pad, row, mzd + "%");

  // Rules of the strip.
  p.Pen(ctx.ThickLine);
  p.Frame(g.X26, top, g.X39, top + lh);
  p.Pen(1);
  if (multiStorey && !ctx.Lomav) {
    p.Line(g.X28, top, g.X28, top + lh);
    p.Line(g.X29, top, g.X29, top + lh);
  }
  for (int32_t x : rules) p.Line(x, top, x, top + lh);

  // The table begins under the strip. The headings start at RowY and move it below themselves, so
  // they must come before the storey line, which shares its row with the first species.
  ctx.RowY = top + lh;
  if (headerJustDrawn) DrawSpeciesColumnHeadings(ctx);
  DrawStoreyLine(ctx, storey);
  // DrawSpeciesRow may print PLOCHA_DREVINY, so the areas are worked out before the first row.
  storey->GetDrevinaMN()->ComputePLOCHA_DREVINY();

  std::vector<TElement*> species = storey->GetDrevinaMN()->Prvky();
  std::vector<TElement*> planting = storey->GetZalesneniMN()->Prvky();
  size_t j = 0, i = 0;
  // Walks species and plantings side by side. A species with damages a, b, c beside plantings p, q
  // gives three rows: species with a and p, then b with q, then c. Plantings left over after the
  // last species get rows of their own.
  while (j < species.size() || i < planting.size()) {
    if (j < species.size()) {
      auto* s = static_cast<TDrevina*>(species[j++]);
      DrawSpeciesRow(ctx, s);
      std::vector<TElement*> damage = s->GetPoskozeniMN()->Prvky();
      if (!damage.empty()) DrawDamageRow(ctx, static_cast<TPoskozeni*>(damage[0]));
      if (i < planting.size()) DrawAfforestationRow(ctx, static_cast<TZalesneni*>(planting[i++]));
      DrawRowRules(ctx);
      for (size_t k = 1; k < damage.size(); ++k) {
        // The row moves on before each further damage record, and the page test follows the move,
        // so a damage list can run over to the next page under repeated headings.
        ctx.RowY += lh;
        RowFits(ctx);
        DrawDamageRow(ctx, static_cast<TPoskozeni*>(damage[k]));
        if (i < planting.size()) DrawAfforestationRow(ctx, static_cast<TZalesneni*>(planting[i++]));
        DrawRowRules(ctx);
      }
    } else {
      RowFits(ctx);
      DrawAfforestationRow(ctx, static_cast<TZalesneni*>(planting[i++]));
      DrawRowRules(ctx);
    }
    ctx.RowY += lh;
    // Tested only while rows remain. Otherwise the tests after the loop decide, and no page is
    // begun for a row that does not come.
    if (j < species.size() || i < planting.size()) RowFits(ctx);
  }
  // One more ruled row stands before the total. For a storey with neither species nor plantings
  // the loop does not run, and this is the row that holds the values of DrawStoreyLine.
  DrawRowRules(ctx);
  ctx.RowY += lh;
  // The break has to happen before the total is drawn. Otherwise DrawRowRules would break after it
  // and set its rules on another page than the figures.
  RowFits(ctx);
  DrawStoreyTotal(ctx, storey, multiStorey);
  DrawRowRules(ctx);
  ctx.RowY += lh;
  ctx.Y = ctx.RowY;
  ctx.Remaining = ctx.PageBottom - ctx.Y;
}

// Takes a table over to a new page. RowY must be set from the new Y before the headings are drawn,
// because they start at RowY and leave it under themselves, where the interrupted row goes on.
void BreakTablePage(BookPageContext& ctx) {
  BreakStandPage(ctx);
  ctx.RowY = ctx.Y;
  DrawSpeciesColumnHeadings(ctx);
}

// ---------------------------------------------------------------- headings

namespace {

// One table column: a rotated caption is drawn upwards from the bottom of the heading, an upright
// one centred between the edges. Only the left edge gets a rule, so neighbours supply each other's
// right edge.
struct THeading {
  Pos left, right;
  bool rotated;
  TTriCaption caption;
  const char* unit = nullptr;
};

// The table's column groups: caption over the sub-columns.
struct THeadingGroup {
  Pos left, right;
  TTriCaption caption;
};

}  // namespace

void DrawSpeciesColumnHeadings(BookPageContext& ctx) {
  TStandPrintArgs& a = *ctx.A;
  TBlockPainter p(ctx);
  const G& g = ctx.G;
  const int32_t lh = ctx.lh, pad = ctx.pad;
  const int32_t T = ctx.RowY, B = T + ctx.Hh;
  // The heading's height is counted before the test for a suppressed page, so the rows below keep
  // their places either way.
  ctx.RowY = B;
  if (!p.Draw()) return;
  const bool sf = ctx.SelectionForest;
  std::vector<THeading> rotated = {
      {&G::X40, &G::X41, true,
       {ctx.Park ? TLines{"Typ vývoje", "lesa"} : TLines{"Hosp.", "soubor"}, {"Betriebs-", "form"},
        {"Manage-", "ment set", "of stands"}}},
      {&G::X43, &G::X44, true, {{"Dřevina"}, {"Baumart"}, {"Species"}}},
      {&G::X44, &G::X45, true, {{"Zastou-", "pení"}, {"Anteil", "%"}, {"Composi-", "tion in %"}}, "%"},
      {&G::X47, &G::X48, true,
       {sf ? TLines{"Kruhová", "základna", "m2"} : TLines{"Obj.stř.", "kmene", "ULT"}, {"Mittels-", "baum-", "umfang"},
        {"Mean", "tree", "volume"}},
       sf ? nullptr : a.Language == 0 ? "m3 b.k." : "m3 "},
      {&G::X48, &G::X49, true, {{"Bonita", "abs."}, {"Bonität", "absolute"}, {"Yield class", "absolute"}}},
      {&G::X49, &G::X50, true,
       {a.Condensed ? TLines{"Bon.rel.", "3/2008Sb"} : TLines{"Bonita.rel.", "v.3/2008Sb"}, {"Bonität", "Schwappach"},
        {"Yield class", "Schwappach"}}},
      {&G::X51, &G::X52, true, {{"Fenot.", "třída"}, {"Genet.", "klasifikation"}, {"Genetics"}}},
  };
  // These four columns have no heading in a selection forest, and DrawStoreyLine and
  // DrawSpeciesRow leave out the same values; there the stem count is centred over X45 to X47
  // instead.
  if (!sf) {
    rotated.push_back({&G::X41, &G::X42, true, {{"Věk"}, {"Alter"}, {"Age"}}});
    rotated.push_back({&G::X42, &G::X43, true,
                       {a.Condensed ? TLines{"Zakme-", "nění"} : TLines{"Zakmenění"},
                        a.Condensed ? TLines{"Bestock-", "ung"} : TLines{"Bestockung"}, {"Density"}}});
    rotated.push_back({&G::X45, &G::X46, true, {{"Výč.", "tloušťka"}, {"Durch-", "messer"}, {"Breast h.", "diameter"}}, "cm"});
    rotated.push_back({&G::X46, &G::X47, true, {{"Výška"}, {"Baum-", "höhe"}, {"Height"}}, "m"});
  }
  if (ctx.Park) rotated.push_back({&G::X50, &G::X51, true, {{"Ročníky", "jehlic"}, {"Ročníky", "jehlic"}, {"Ročníky", "jehlic"}}});
  if (a.Language != 0) rotated.push_back({&G::X59, &G::X61, true, {{nullptr}, {"Imission"}, {"Degree of", "damage by", "air pollution"}}});
  // The numbers do not follow the order across the page: X61 is the left edge of this column and
  // X60 the right one. The snags column between X62 and X63 loses its caption under the same
  // switch.
  if (a.QualityInsteadOfSnags)
    rotated.push_back({&G::X61, &G::X60, true, {{"Kvalita", "dřeva"}, {"Qualität", "Schlüssel"}, {"Quality", "of wood"}}});

  // Rotated captions, reading upwards.
  p.Font(ctx.SmallSize, false);
  p.Brush(clWhite);
  TCanvas& c = p.Canvas();
  // Rotated text starts here and runs upwards. With a line height of 42 Czech starts 12 above the
  // bottom and the other languages 4, which gives their captions more height.
  const int32_t baseline = B - (a.Language == 0 ? BlockRound(lh / 3.5) : BlockRound(lh / 12.0));
  for (const THeading& h : rotated) {
    const TLines& l = p.Lines(h.caption);
    // The angle holds for all text drawn after it, so it is put back to 0 before the unit, which
    // is drawn upright at the top of the column.
    SetFontAngle(&c, 90);
    int32_t x = g.*h.left + g.pad5;
    for (const char* line : {l.l1, l.l2, l.l3}) {
      if (!line) break;
      p.Text(x, baseline, line);
      x += g.hd;
    }
    SetFontAngle(&c, 0);
    if (h.unit) p.Text(g.*h.left + pad, T + lh / 4, h.unit);
  }

  // Column groups and their sub-columns, centred.
  std::vector<THeadingGroup> groups = {
      {&G::X52, &G::X59, {{"Poškození"}, {"Beschä-", "digung"}, {"Damage"}}},
      {&G::X60, &G::X64, {{"Zásoba v m3 b.k."}, {"Vorrat in m3 o.R."}, {"Stock in m3 i.b."}}},
      {&G::X81, &G::X85,
       {{a.RegenerationInsteadOfAfforestation ? "Obnova lesa" : "Zalesnění"}, {"Aufforstung"}, {"Reforestation"}}},
  };
  std::vector<THeading> subs = {
      {&G::X52, &G::X58, false, {{"Druh"}, {"Art"}, {"Code"}}},
      {&G::X58, &G::X59, false, {{"%"}, {"%"}, {"%"}}},
      {&G::X60, &G::X62, false, {{"Na 1", "ha", "pl.et."}, {"pro 1", "Ha"}, {"Per ", "1Ha"}}},
      {&G::X63, &G::X64, false, {{"Celkem"}, {"Ins-", "gesamt"}, {"total"}}},
      {&G::X81, &G::X82, false, {{"Druh"}, {"Art"}, {"Code"}}},
      {&G::X82, &G::X83, false, {{"Dře-", "vina"}, {"Baumart"}, {"Tree ", "species"}}},
      {&G::X83, &G::X84, false, {{"Zast", "v %"}, {"Anteil", "in %"}, {"Compo-", "sition", "in %"}}},
      {&G::X84, &G::X85, false, {{"Plocha", "ha"}, {"Fläche", "Ha"}, {"Area", "(ha)"}}},
  };
  // Czech has this caption upright under the group line, the other languages rotated in the list
  // above; the column is the same.
  if (a.Language == 0) subs.push_back({&G::X59, &G::X61, false, {{"Imise"}, {nullptr}, {nullptr}}});
  if (!a.QualityInsteadOfSnags)
    subs.push_back({&G::X62, &G::X63, false,
                    {{a.SpeciesAreaInsteadOfSnags ? "pl.drev." : "Souše"}, {"Dürrholz", "pro 1 Ha"}, {"Dead", "trees", "per 1ha"}}});
  if (sf) {
    groups.push_back({&G::X65, &G::X72, {{"Zásoba dle tloušťkových tříd v m3 b.k."}, {nullptr}, {nullptr}}});
    const Pos classes[] = {&G::X65, &G::X75, &G::X76, &G::X77, &G::X78, &G::X79, &G::X73};
    const char* names[] = {"8-16", "16-24", "24-36", "36-52", "52-72", "nad 72"};
    // Seven edges bound six classes, so class k lies between edges k and k + 1: 8-16 from X65 to
    // X75, over 72 from X79 to X73. The rows and totals use the same right edges.
    for (int k = 0; k < 6; ++k) subs.push_back({classes[k], classes[k + 1], false, {{names[k], "cm"}, {nullptr}, {nullptr}}});
    subs.push_back({&G::X73, &G::X81, false, {{"Těžba", "výběrná", "m3 b.k."}, {nullptr}, {nullptr}}});
  } else {
    groups.push_back({&G::X65, &G::X69, {{"Těžba výchovná"}, {"Vornutzung"}, {"Thinning"}}});
    groups.push_back({&G::X69, &G::X72, {{"Těžba obnovní"}, {"Erneuerungs-", "nutzung"}, {"Cutting"}}});
    groups.push_back({&G::X72, &G::X81, {{"Prořezávky"}, {"Durchrei-", "serungen"}, {"Cleaning"}}});
    const TTriCaption urgency = a.PrintMultiplicity ? TTriCaption{{"Naléh.", "Násob."}, {"Dring.", "Anzahl"}, {"Urgency", "Multipl."}}
                                                    : TTriCaption{{"Nalé-", "havost"}, {"Dring-", "lichk."}, {"Ur-", "gency"}};
    const TTriCaption area = {{"Plocha", "ha"}, {"Fläche", "Ha"}, {"Area ", "(ha)"}};
    const TTriCaption volume = {{"Objem", "m3"}, {"Umfang", "m3"}, {"Volume", "m3 i.b."}};
    subs.push_back({&G::X65, &G::X66, false, urgency});
    subs.push_back({&G::X66, &G::X67, false, area});
    if (a.ThinningPerHectare) subs.push_back({&G::X67, &G::X68, false, {{"Na 1", "ha"}, {nullptr}, {nullptr}}});
    // The volume column starts at X68 after a column per hectare and in Czech; in the other
    // languages without that column it starts at X67 and takes its room.
    subs.push_back({a.ThinningPerHectare || a.Language == 0 ? &G::X68 : &G::X67, &G::X69, false, volume});
    subs.push_back({&G::X69, &G::X71, false, area});
    subs.push_back({&G::X71, &G::X72, false, volume});
    subs.push_back({&G::X72, &G::X80, false, urgency});
    subs.push_back({&G::X80, &G::X81, false, area});
  }
  for (const THeadingGroup& h : groups) {
    const TLines& l = p.Lines(h.caption);
    if (!l.l1) continue;
    // A group caption has only the narrow band above groupLine, so its two parts are joined on one
    // line. A language without the caption is passed over above, though its rule is still drawn.
    p.Centre(g.*h.left, g.*h.right, T + lh / 4, l.l2 ? std::string(l.l1) + l.l2 : std::string(l.l1));
  }
  for (const THeading& h : subs) {
    const TLines& l = p.Lines(h.caption);
    if (!l.l1) continue;
    // Captions are placed from the bottom up, and the more lines, the higher the first. With B at
    // 1000 and a line of 40 three lines go at 940, 960 and 978, two at 946 and 968, one at 952.
    // Condensed books spread three lines wider.
    if (l.l3) {
      p.Centre(g.*h.left, g.*h.right, B - BlockRound((a.Condensed ? 1.8 : 1.5) * lh), l.l1);
      p.Centre(g.*h.left, g.*h.right, B - BlockRound((a.Condensed ? 1.15 : 1.0) * lh), l.l2);
      p.Centre(g.*h.left, g.*h.right, B - BlockRound(0.55 * lh), l.l3);
    } else if (l.l2) {
      p.Centre(g.*h.left, g.*h.right, B - BlockRound(1.35 * lh), l.l1);
      p.Centre(g.*h.left, g.*h.right, B - BlockRound(0.8 * lh), l.l2);
    } else {
      p.Centre(g.*h.left, g.*h.right, B - BlockRound(1.2 * lh), l.l1);
    }
  }
  // Frame of the heading and the rules between the columns.
  p.Pen(ctx.ThickLine);
  p.Frame(g.X40, T, g.X85, B);
  p.Pen(1);
  const int32_t groupLine = T + BlockRound(0.7 * lh);
  for (const THeadingGroup& h : groups) p.Line(g.*h.left, groupLine, g.*h.right, groupLine);
  // Rules of rotated columns run the full height; those of the sub-columns start at groupLine, or
  // they would cut through the group captions above.
  for (const THeading& h : rotated) p.Line(g.*h.left, T, g.*h.left, B);
  for (const THeading& h : subs) p.Line(g.*h.left, groupLine, g.*h.left, B);
}

// ---------------------------------------------------------------- rows

void DrawStoreyLine(BookPageContext& ctx, TEtaz* storey) {
  // The storey's own figures go on the row where the first species will follow, so RowY is tested
  // here but not moved on.
  RowFits(ctx);
  TBlockPainter p(ctx);
  const G& g = ctx.G;
  const int32_t row = p.TextRow(ctx.RowY);
  p.Brush(clWhite);
  p.Font(ctx.NormalSize, true);
  // The passage through an integer prints the digits without leading zeros.
  p.Right(g.X41 - g.pad5, row, std::to_string(DigitsToInt(Prop(storey, "HS"))));
  if (!ctx.SelectionForest) {
    p.Right(g.X42 - g.pad5, row, std::to_string(DigitsToInt(Prop(storey, "VEK"))));
    if (storey->GetDrevinaMN()->GetPocetPrvku() > 0)
      p.Right(g.X43 - g.pad5, row, std::to_string(DigitsToInt(Prop(storey, "ZAKM"))));
  }
  p.Pen(1);
  p.Line(g.X41, ctx.RowY, g.X41, ctx.RowY + ctx.lh);
  p.Line(g.X42, ctx.RowY, g.X42, ctx.RowY + ctx.lh);
  // Closes the storey's cells under their one row. The dotted rule of DrawRowRules starts at X43
  // and would leave them open.
  p.Line(g.X40, ctx.RowY + ctx.lh, g.X43, ctx.RowY + ctx.lh);
}

namespace {

// A German name longer than four characters goes in the small size, shrunk to its column.
void SpeciesName(BookPageContext& ctx, TBlockPainter& p, Pos left, Pos right, TElement* row, const char* code,
                 const char* german) {
  const G& g = ctx.G;
  const int32_t textRow = p.TextRow(ctx.RowY);
  if (ctx.A->Language == 1) {
    const std::string name = Prop(row, german);
    // size() counts bytes, not letters. This branch returns with the small font set, so both
    // callers set the normal font again for the values that follow.
    if (name.size() > 4) {
      p.Font(ctx.SmallSize, false);
      if (p.Draw())
        WrapTextOutFit(&p.Canvas(), g.*left, g.*right, name, uprostred, true, ctx.RowY + ctx.lh - ctx.lh / 10,
                       ctx.RowY + ctx.lh / 15);
      return;
    }
    p.Centre(g.*left, g.*right, textRow, name);
    return;
  }
  p.Centre(g.*left, g.*right, textRow, Prop(row, code));
}

}  // namespace

// Fills the species' part of the row at ctx.RowY and neither tests the page nor moves on; damage
// and planting are drawn on the same row afterwards, so the caller moves RowY.
void DrawSpeciesRow(BookPageContext& ctx, TDrevina* s) {
  TStandPrintArgs& a = *ctx.A;
  TBlockPainter p(ctx);
  const G& g = ctx.G;
  const int32_t row = p.TextRow(ctx.RowY), pad = ctx.pad;
  p.Brush(clWhite);
  p.Font(ctx.NormalSize, true);
  SpeciesName(ctx, p, &G::X43, &G::X44, s, "DR_ZKR", "Zkratka_nebo_Nazev_nemecky");
  p.Font(ctx.NormalSize, true);
  p.Right(g.X45 - pad, row, Prop(s, "ZAST"));
  if (ctx.SelectionForest) {
    p.Centre(g.X45, g.X47, row, BlankIfZero(Prop(s, "POCET_KMENU")));
    p.Right(g.X48 - g.pad5, row, RoundedBlank(PropNumber(s, "VYCETNI_ZAKLADNA")));
  } else {
    p.Centre(g.X45, g.X46, row, BlankIfZero(Prop(s, "TLOUSTKA")));
    p.Centre(g.X46, g.X47, row, BlankIfZero(Prop(s, "VYSKA")));
    const double volume = PropNumber(s, "HMOT");
    // Without the test for zero the cell would read 0.00. Five integer digits are kept here, so
    // 100000 already goes to scientific notation.
    if (volume != 0) p.Right(g.X48 - g.pad5, row, BookReal(volume, 5));
  }
  p.Centre(g.X48, g.X49, row, Prop(s, "BON_A"));
  p.Centre(g.X49, g.X50, row, Prop(s, "BON_R_XML"));
  if (ctx.Park) p.Centre(g.X50, g.X51, row, Prop(s, "POC_JEHL"));
  // With the genetic origin printed, this cell ends at X54 and the origin takes X54 to X55;
  // DrawRowRules draws its extra rules under the same switch.
  p.Centre(g.X51, a.PrintGeneticOrigin ? g.X54 : g.X52, row, Prop(s, "GEN_KLAS"));
  if (a.PrintGeneticOrigin) p.Centre(g.X54, g.X55, row, BlankIfZero(Prop(s, "GEN_PUVOD")));
  std::string imission = BlankIfZero(Prop(s, "IMISE"));
  // The option prints a 0 for a missing value as well as for a stored zero, since both are empty
  // by now.
  if (imission.empty() && a.ZeroInImission) imission = "0";
  p.Centre(g.X59, g.X61, row, imission);
  if (a.QualityInsteadOfSnags) p.Centre(g.X61, g.X60, row, Prop(s, "DR_KVAL"));
  p.Right(g.X62 - pad, row, BlankIfZero(Prop(s, "DR_ZAS_HA")));
  if (!a.QualityInsteadOfSnags) {
    // One column serves three figures: the Vorna edition takes the percentage first, then the
    // species area if asked for, and otherwise the volume.
    std::string snags = ctx.Vorna                      ? BlankIfZero(Prop(s, "PROC_SOUS"))
                        : a.SpeciesAreaInsteadOfSnags ? BookReal(PropNumber(s, "PLOCHA_DREVINY"))
                                                      : BlankIfZero(Prop(s, "OBJ_SOUS"));
    p.Right(g.X63 - pad, row, snags);
  }
  p.Right(g.X64 - pad, row, BlankIfZero(Prop(s, "DR_ZAS_CEL")));
  if (ctx.SelectionForest) {
    const Pos rights[] = {&G::X75, &G::X76, &G::X77, &G::X78, &G::X79, &G::X73};
    const char* props[] = {"TL8_16", "TL16_24", "TL24_36", "TL36_52", "TL52_72", "TL72_plus"};
    for (int k = 0; k < 6; ++k) p.Right(g.*rights[k] - g.pad5, row, BlankIfZero(Prop(s, props[k])));
    p.Right(g.X81 - g.pad5, row, BlankIfZero(Prop(s, "TVyb")));
  } else {
    if (a.ThinningPerHectare) p.Right(g.X68 - pad, row, BlankIfZero(Prop(s, "N_ObjemHaTV")));
    p.Right(g.X69 - g.pad5, row, BlankIfZero(Prop(s, "DR_TV")));
    p.Right(g.X72 - g.pad5, row, BlankIfZero(Prop(s, "DR_TO")));
  }
}

// The first damage record shares the species' row and each further one has a row of its own; the
// caller sets RowY for both cases.
void DrawDamageRow(BookPageContext& ctx, TPoskozeni* damage) {
  TBlockPainter p(ctx);
  const int32_t row = p.TextRow(ctx.RowY);
  p.Brush(clWhite);
  p.Font(ctx.NormalSize, true);
  p.Centre(ctx.G.X52, ctx.G.X58, row, Prop(damage, "POSKOZ_D"));
  p.Centre(ctx.G.X58, ctx.G.X59, row, Prop(damage, "POSKOZ_R"));
}

void DrawAfforestationRow(BookPageContext& ctx, TZalesneni* planting) {
  TBlockPainter p(ctx);
  const G& g = ctx.G;
  const int32_t row = p.TextRow(ctx.RowY);
  p.Brush(clWhite);
  p.Font(ctx.NormalSize, true);
  SpeciesName(ctx, p, &G::X82, &G::X83, planting, "ZAL_DR", "ZAL_DR_zkratka_nebo_nazev_nemecky");
  // SpeciesName may have left the small font behind.
  p.Font(ctx.NormalSize, true);
  p.Right(g.X84 - ctx.pad, row, Prop(planting, "ZAL_DR_P"));
  if (ctx.A->PrintAfforestationArea) p.Right(g.X85 - ctx.pad, row, BookReal(PropNumber(planting, "ZAL_P"), 5));
}

void DrawRowRules(BookPageContext& ctx) {
  // After a row that has just been drawn at this RowY the test changes nothing. It counts for the
  // callers that draw the rules first: the empty row before a storey total, and the group total.
  RowFits(ctx);
  TStandPrintArgs& a = *ctx.A;
  TBlockPainter p(ctx);
  if (!p.Draw()) return;
  const G& g = ctx.G;
  const int32_t top = ctx.RowY, bottom = ctx.RowY + ctx.lh;
  p.Pen(ctx.ThickLine);
  std::vector<Pos> thick = {&G::X40, &G::X52, &G::X59, &G::X60, &G::X64, &G::X65, &G::X81, &G::X85};
  // X51 is heavy when the origin columns are printed and thin otherwise, so it is listed in one of
  // the two sets and not in both.
  if (a.PrintGeneticOrigin) thick.push_back(&G::X51);
  if (a.QualityInsteadOfSnags) thick.push_back(&G::X61);
  if (!ctx.SelectionForest) thick.push_back(&G::X69);
  thick.push_back(ctx.SelectionForest ? &G::X73 : &G::X72);
  for (Pos x : thick) p.Line(g.*x, top, g.*x, bottom);
  p.Pen(1, psDot);
  // Starts at X43, because the cells to its left belong to the whole storey and stay open down the
  // rows.
  p.Line(g.X43, bottom, g.X85, bottom);
  p.Pen(1);
  std::vector<Pos> thin = {&G::X43, &G::X44, &G::X45, &G::X47, &G::X48, &G::X49};
  if (!ctx.SelectionForest) thin.push_back(&G::X46);
  if (ctx.Park) thin.push_back(&G::X50);
  if (a.PrintGeneticOrigin) {
    thin.push_back(&G::X54);
    thin.push_back(&G::X55);
    thin.push_back(&G::X56);
  } else {
    thin.push_back(&G::X51);
  }
  for (Pos x : thin) p.Line(g.*x, top, g.*x, bottom);
}

namespace {

// Centres the caption over the storey's three columns and leaves the bold normal font set, so the
// totals can be drawn right after it. A lone storey gets the group's wording, since DrawGroupTotal
// then adds no row.
void TotalCaption(BookPageContext& ctx, TBlockPainter& p, bool storeyOfSeveral) {
  const G& g = ctx.G;
  const int32_t row = p.TextRow(ctx.RowY);
  p.Font(ctx.SmallSize, false);
  const TTriCaption caption = storeyOfSeveral
                                  ? TTriCaption{{"Etáž celkem:"}, {"Bestandesschicht", "insgesamt"}, {"Storey total:"}}
                                  : TTriCaption{{"Por.sk.celkem:"}, {"Bestandesgruppe", "insgesamt"}, {"Part of a stand total:"}};
  const TLines& l = p.Lines(caption);
  if (l.l2) {
    p.Centre(g.X40, g.X43, row - BlockRound(0.17 * ctx.lh), l.l1);
    p.Centre(g.X40, g.X43, row + BlockRound(0.29 * ctx.lh), l.l2);
  } else {
    p.Centre(g.X40, g.X43, row, l.l1);
  }
  p.Font(ctx.NormalSize, true);
}

// The urgency, with the multiplicity after a blank when asked.
std::string Urgency(const TStandPrintArgs& a, TEtaz* storey, const char* urgency, const char* count) {
  std::string text = Prop(storey, urgency);
  if (a.PrintMultiplicity) text += " " + Prop(storey, count);
  return text;
}

}  // namespace

void DrawStoreyTotal(BookPageContext& ctx, TEtaz* storey, bool multiStorey) {
  TStandPrintArgs& a = *ctx.A;
  TBlockPainter p(ctx);
  const G& g = ctx.G;
  const int32_t row = p.TextRow(ctx.RowY), pad = ctx.pad;
  p.Brush(clWhite);
  TotalCaption(ctx, p, multiStorey);
  p.Right(g.X45 - pad, row, BlankIfZero(Prop(storey, "ZastoupeniDrevin")));
  p.Right(g.X62 - pad, row, BlankIfZero(Prop(storey, "Etaz_ZAS_HA")));
  if (!a.QualityInsteadOfSnags) {
    // Vorna sums the species' percentages and rounds only the sum; DrawGroupTotal repeats this
    // rounding for each storey.
    std::string snags = ctx.Vorna ? RoundedBlank(storey->GetDrevinaMN()->SumProperty("PROC_SOUS"))
                                  : BlankIfZero(Prop(storey, "Etaz_OBJ_SOUS"));
    p.Right(g.X63 - pad, row, snags);
  }
  p.Right(g.X64 - pad, row, BlankIfZero(Prop(storey, "Etaz_ZAS_CELK")));
  if (ctx.SelectionForest) {
    p.Centre(g.X45, g.X47, row, BlankIfZero(Prop(storey, "Etaz_POCET_KMENU")));
    p.Right(g.X48 - g.pad5, row, RoundedBlank(PropNumber(storey, "Etaz_VYCETNI_ZAKLADNA")));
    const Pos rights[] = {&G::X75, &G::X76, &G::X77, &G::X78, &G::X79, &G::X73};
    const char* props[] = {"Etaz_TL8_16", "Etaz_TL16_24", "Etaz_TL24_36", "Etaz_TL36_52", "Etaz_TL52_72", "Etaz_TL72_plus"};
    for (int k = 0; k < 6; ++k) p.Right(g.*rights[k] - g.pad5, row, BlankIfZero(Prop(storey, props[k])));
    p.Right(g.X81 - g.pad5, row, BlankIfZero(Prop(storey, "Etaz_TVyb")));
  } else {
    const double thinning = PropNumber(storey, "TV_P");
    // An area of 0.001 or less counts as no thinning, and its urgency and volumes stay blank with
    // it. Cutting and tending are tested in the same way.
    if (thinning > 0.001) {
      p.Centre(g.X65, g.X66, row, Urgency(a, storey, "TV_NAL", "TV_POC"));
      // With the switch on, the area counts once for each repetition: 2.5 done twice prints 5.00.
      const double area = a.MultiplyMeasureAreas ? thinning * PropNumber(storey, "TV_POC") : thinning;
      p.Right(g.X67 - pad, row, BookReal(area, 5));
      if (a.ThinningPerHectare) p.Right(g.X68 - pad, row, BlankIfZero(Prop(storey, "EtazN_ObjemHaTV")));
      p.Right(g.X69 - pad, row, BlankIfZero(Prop(storey, "Etaz_TV")));
    }
    const double felling = PropNumber(storey, "TO_P");
    if (felling > 0.001) p.Right(g.X71 - pad, row, BookReal(felling, 5));
    if (PropNumber(storey, "Etaz_TO") > 0) p.Right(g.X72 - g.pad5, row, BlankIfZero(Prop(storey, "Etaz_TO")));
    const double tending = PropNumber(storey, "PRO_P");
    if (tending > 0.001) {
      p.Centre(g.X72, g.X80, row, Urgency(a, storey, "PRO_NAL", "PRO_POC"));
      const double area = a.MultiplyMeasureAreas ? tending * PropNumber(storey, "PRO_POC") : tending;
      p.Right(g.X81 - pad, row, BookReal(area, 5));
    }
  }
  std::vector<TElement*> planting = storey->GetZalesneniMN()->Prvky();
  if (!planting.empty()) {
    // The kind is that of the first planting and stands for the whole set. An empty set leaves all
    // three cells blank.
    p.Centre(g.X81, g.X82, row, Prop(planting.front(), "ZAL_DRUH"));
    // The percentage belongs to the storey's afforestation set.
    p.Right(g.X84 - pad, row, Prop(storey->GetZalesneniMN(), "ProcentoZalesneni"));
    p.Right(g.X85 - pad, row, BookReal(storey->GetZalesneniMN()->GetPlochaZalesneni(), 5));
  }
}

void DrawGroupTotal(BookPageContext& ctx, TPorostniSkupina* group) {
  TBlockPainter p(ctx);
  const G& g = ctx.G;
  const int32_t row = p.TextRow(ctx.RowY), pad = ctx.pad;
  p.Brush(clWhite);
  TotalCaption(ctx, p, false);
  p.Right(g.X62 - pad, row, BlankIfZero(Prop(group, "HektarovaZasobaCelkem")));
  if (!ctx.A->QualityInsteadOfSnags) {
    std::string snags;
    if (ctx.Vorna) {
      double sum = 0;
      for (TElement* e : group->GetEtazMN()->Prvky())
        sum += BlockRound(static_cast<TEtaz*>(e)->GetDrevinaMN()->SumProperty("PROC_SOUS"));
      snags = RoundedBlank(sum);
    } else {
      snags = BlankIfZero(Prop(group, "SouseCelkem"));
    }
    p.Right(g.X63 - pad, row, snags);
  }
  p.Right(g.X64 - pad, row, BlankIfZero(Prop(group, "ZasobaCelkem")));
  if (ctx.SelectionForest) {
    p.Centre(g.X45, g.X47, row, BlankIfZero(Prop(group, "POCET_KMENUCelkem")));
    p.Right(g.X48 - g.pad5, row, RoundedBlank(PropNumber(group, "VYCETNI_ZAKLADNACelkem")));
    const Pos rights[] = {&G::X75, &G::X76, &G::X77, &G::X78, &G::X79, &G::X73};
    const char* props[] = {"TL8_16Celkem", "TL16_24Celkem", "TL24_36Celkem", "TL36_52Celkem", "TL52_72Celkem", "TL72_plusCelkem"};
    for (int k = 0; k < 6; ++k) p.Right(g.*rights[k] - g.pad5, row, BlankIfZero(Prop(group, props[k])));
    p.Right(g.X81 - g.pad5, row, BlankIfZero(Prop(group, "TVybCelkem")));
  }
}

// ---------------------------------------------------------------- records pages

namespace {

// A records page is a page of its own: the page before it ends, and it is counted.
bool StartRecordsPage(BookPageContext& ctx) {
  // The old page has to end before the counter moves and the new one is set up. All this happens
  // on suppressed pages too; the result only tells the caller whether to draw.
  EndBookPage(ctx);
  ++ctx.A->PageCounter;
  SetUpPage(ctx, ctx.A->PageCounter);
  return ctx.Drawing();
}

}  // namespace

// Each form asked for gets its own page, so with both set the book grows by two pages.
void DrawRecordsPages(BookPageContext& ctx) {
  if (ctx.A->RecordsDAZ) DrawRecordsPageDAZ(ctx, ctx.A->HideRecordsDesignation, ctx.Stand, ctx.A->TwoSpaces);
  if (ctx.A->RecordsMunicipal) DrawRecordsPageMunicipal(ctx);
}

void DrawRecordsPageDAZ(BookPageContext& ctx, bool hideDesignation, TPorost* stand, bool twoGaps) {
  if (!StartRecordsPage(ctx)) return;
  const TStandPrintArgs& a = *ctx.A;
  // The form takes all it needs from this layout and knows nothing of the page context, so a
  // setting that is not copied here does not reach it.
  RecordsFormLayout layout;
  layout.TwoGaps = twoGaps;
  layout.BookFontName = a.BookFontName;
  layout.HideDesignation = hideDesignation;
  layout.StandInsteadOfCompartment = a.StandInsteadOfCompartment;
  layout.CompartmentAndStand = a.CompartmentAndStand;
  layout.CondensedRecords = a.CondensedRecords;
  layout.Condensed = a.Condensed;
  layout.SmallSize = ctx.SmallSize;
  layout.NormalSize = ctx.NormalSize;
  layout.Bottom = ctx.PageBottom;
  layout.LineHeight = ctx.lh;
  layout.Top = ctx.Y0;
  layout.Inset = ctx.pad;
  layout.Columns = ctx.G;
  // The form is placed by its left edge; given the book's own X86 it stays where the book's
  // columns are.
  DrawForestRecordsForm(ctx.Canvas, stand, ctx.G.X86, layout);
}

void DrawForestRecordsForm(TCanvas* canvas, TPorost* stand, int32_t x86, const RecordsFormLayout& l) {
  using F = TRecordsFormPositions;
  using Col = int32_t F::*;
  // The columns are copied and then shifted, so the caller's layout stays as it was and one set of
  // columns serves any left edge.
  F g = l.Columns;
  g.Shift(x86 - g.X86);
  TBlockPainter p(*canvas, l.BookFontName, l.Condensed, l.LineHeight, l.SmallSize);
  TCanvas& c = p.Canvas();
  // The fence column exists only if its edges are apart; its caption and unit are left out with
  // it.
  const bool fence = g.X113 > g.X112;
  p.Brush(clWhite);
  p.Font(l.NormalSize, true);
  p.Text(g.X117, l.Top + l.LineHeight + l.Inset, "Lesní hospodářská evidence:");
  // A condensed form: in a normal book with condensed records, rows of two
  // thirds of a line and half the inset.
  const bool condensed = l.Condensed || l.CondensedRecords;
  const bool shrunk = !l.Condensed && l.CondensedRecords;
  // A line height of 50 gives rows of 33 here. An inset of 12 gives d = 6 and e = 3, while a
  // condensed book keeps full rows with d = 12 and e = 6.
  const int32_t rr = shrunk ? BlockRound(0.66 * l.LineHeight) : l.LineHeight;
  const int32_t d = shrunk ? l.Inset / 2 : l.Inset;
  const int32_t e = condensed ? d / 2 : d;
  auto rowY = [&](int k) { return l.Top + k * rr; };

  if (!l.HideDesignation) {
    // A missing stand or owner leaves its cell blank, so an empty form can be drawn with a null
    // stand.
    TDilec* dilec = stand ? stand->OwnerDilec() : nullptr;
    TOddeleni* oddeleni = dilec ? dilec->OwnerOddeleni() : nullptr;
    const std::string odd = oddeleni ? std::to_string(oddeleni->ODD) : std::string();
    const std::string dil = dilec ? dilec->DIL : std::string();
    const std::string por = stand ? stand->POR : std::string();
    p.Font(l.NormalSize, false);
    if (l.CompartmentAndStand) {
      p.Centre(g.X116, g.X118, rowY(0) + e, "Odd.");
      p.Centre(g.X119, g.X120, rowY(0) + e, "Díl.");
      p.Centre(g.X121, g.X122, rowY(0) + e, "Por.");
      p.Font(l.NormalSize, true);
      p.Centre(g.X116, g.X118, rowY(1) + e, odd);
      p.Centre(g.X119, g.X120, rowY(1) + e, dil);
      p.Centre(g.X121, g.X122, rowY(1) + e, por);
    } else {
      p.Centre(g.X116, g.X118, rowY(0) + e, "Oddělení");
      p.Centre(g.X119, g.X120, rowY(0) + e, l.StandInsteadOfCompartment ? "Porost" : "Dílec");
      p.Font(l.NormalSize, true);
      p.Centre(g.X116, g.X118, rowY(1) + e, odd);
      p.Centre(g.X119, g.X120, rowY(1) + e, l.StandInsteadOfCompartment ? por : dil);
    }
    p.Pen(3);
    p.Frame(g.X116, rowY(0), g.X122, rowY(2));
    p.Pen(1);
    p.Line(g.X116, rowY(1), g.X122, rowY(1));
    p.Line(g.X118, rowY(0), g.X118, rowY(2));
    p.Line(g.X120, rowY(0), g.X120, rowY(2));
  }
  p.Font(l.NormalSize, true);
  p.Centre(g.X90, g.X91, rowY(3) + e, "Těžby");
  p.Centre(g.X102, g.X111, rowY(3) + e, "Zalesnění");
  p.Font(l.NormalSize, false);
  p.Centre(g.X90, g.X91, rowY(4) + e, "Dřevina");
  p.Centre(g.X102, g.X103, rowY(4) + e, "Dřevina");
  p.Centre(g.X103, g.X109, rowY(4) + e, "Umělá obnova");
  p.Centre(g.X113, g.X114, rowY(6) + d, "Poznámka");

  struct TRecordsColumn {
    Col left, right;
    std::vector<const char*> lines;
  };
  std::vector<TRecordsColumn> columns = {
      {&F::X86, &F::X87, {"Por.skupina"}},  {&F::X87, &F::X88, {"Etáž"}},
      {&F::X88, &F::X89, {"Rok"}},          {&F::X89, &F::X90, {"Druh těžby"}},
      {&F::X91, &F::X98, {"Celkem"}},       {&F::X98, &F::X99, {"   Těžební  ", "(probírková)", "   plocha   "}},
      {&F::X99, &F::X100, {"Por.skupina"}}, {&F::X100, &F::X101, {"Etáž"}},
      {&F::X101, &F::X102, {"Rok"}},        {&F::X103, &F::X107, {"První"}},
      {&F::X107, &F::X108, condensed ? std::vector<const char*>{"Opako-", " vané"} : std::vector<const char*>{"Opakované"}},
      {&F::X108, &F::X109, {"Celkem"}},     {&F::X109, &F::X110, {"Přirozená", " obnova"}},
      {&F::X110, &F::X111, {"Podsadba"}},   {&F::X111, &F::X112, {"Prořezávka"}},
  };
  if (fence) columns.push_back({&F::X112, &F::X113, {"Oplocenky"}});
  SetFontAngle(&c, 90);
  for (const TRecordsColumn& col : columns) {
    const int32_t width = g.*col.right - g.*col.left;
    const int32_t lineHeight = c.TextHeight("X");
    const int32_t n = static_cast<int32_t>(col.lines.size());
    // Centres the block of lines in its column: three lines of 20 in a width of 100 start at 20,
    // 40 and 60. Lines too tall for the column hang over evenly on both sides.
    int32_t x = g.*col.left + (width - n * lineHeight) / 2;
    for (const char* line : col.lines) {
      p.Text(x, rowY(8), line);
      x += lineHeight;
    }
  }
  // Back to upright before the units below are drawn.
  SetFontAngle(&c, 0);
  p.Font(l.SmallSize, false);
  p.Centre(g.X90, g.X91, rowY(8) + d, "m3 hroubí bez kůry na dvě desetinná místa");
  p.Centre(g.X98, g.X99, rowY(8) + d, "ha");
  p.Centre(g.X102, g.X103, rowY(8) + d, "Sem. v kg, saz. v 1000 ks");
  p.Centre(g.X103, g.X111, rowY(8) + d, "ha");
  p.Centre(g.X111, g.X112, rowY(8) + d, "ha");
  if (fence) p.Centre(g.X112, g.X113, rowY(8) + d, "m");

  // Frames: the whole form, or three boxes with gaps after rows 20 and 31;
  // the page bottom ends the last box that starts above it.
  const int32_t bottom = l.Bottom;
  std::vector<std::pair<int32_t, int32_t>> boxes;
  if (l.TwoGaps) {
    // A box that would start at or below the page bottom is dropped, and one that crosses it is
    // cut. With rows of 50 from 0 and a bottom of 1500 the second box runs from 1050 to 1500, and
    // the third, starting at 1600, is left out.
    for (auto [from, to] : {std::pair{rowY(3), rowY(20)}, {rowY(21), rowY(31)}, {rowY(32), bottom}})
      if (from < bottom) boxes.push_back({from, std::min(to, bottom)});
  } else {
    boxes = {{rowY(3), bottom}};
  }
  const Col borders[] = {&F::X90, &F::X91, &F::X98, &F::X99, &F::X102, &F::X103, &F::X109, &F::X111, &F::X112, &F::X113};
  const Col inner[] = {&F::X87, &F::X88, &F::X89, &F::X92, &F::X93, &F::X94, &F::X95, &F::X96, &F::X97,
                       &F::X100, &F::X101, &F::X104, &F::X105, &F::X106, &F::X107, &F::X108, &F::X110};
  for (const auto& [top, boxBottom] : boxes) {
    p.Pen(4);
    p.Frame(g.X86, top, g.X114, boxBottom);
    p.Pen(2);
    for (Col x : borders) p.Line(g.*x, top, g.*x, boxBottom);
    p.Pen(1);
    // The finer columns start at row 5, under the captions that span them. The maximum matters for
    // the first box only, as the others begin lower.
    for (Col x : inner) p.Line(g.*x, std::max(top, rowY(5)), g.*x, boxBottom);
  }
  p.Pen(3);
  p.Line(g.X86, rowY(9), g.X114, rowY(9));
  // The entry rows; the edges of the boxes are drawn by their frames.
  p.Pen(1, psDot);
  int k = 10;
  // A line less than a full row above the bottom is left out, so no sliver remains at the end.
  // Rows 20, 21, 31 and 32 are edges of the boxes, and the gaps between them stay empty.
  for (int32_t y = rowY(k); y + rr < bottom; y = rowY(++k))
    if (!l.TwoGaps || (k != 20 && k != 21 && k != 31 && k != 32)) p.Line(g.X86, y, g.X114, y);
}

void DrawRecordsPageMunicipal(BookPageContext& ctx) {
  if (!StartRecordsPage(ctx)) return;
  TBlockPainter p(ctx);
  const G& g = ctx.G;
  const int32_t lh = ctx.lh, h = ctx.StatusLines;
  const int32_t row = p.TextRow(ctx.Y0);
  std::vector<int32_t> x = {g.X3};
  // Each edge is added to the one before it, so neighbouring columns share an edge and a changed
  // width moves all that follow. The remarks column takes what is left up to X10.
  for (double w : {1.6, 3.3, 1.4, 1.4}) x.push_back(x.back() + ctx.LX(w));
  for (int k = 0; k < 11; ++k) x.push_back(x.back() + ctx.LX(0.8));
  x.push_back(x.back() + ctx.LX(1.7));
  // x: 0 L, 1..4 the first four columns' ends, 4..15 the species, 16 the end of "Celkem".
  p.Brush(clWhite);
  p.Font(ctx.NormalSize, true);
  p.Centre(g.X3, g.X10, row, "Lesní hospodářská evidence:");
  const int32_t captions = row + BlockRound(1.5 * lh);
  const char* names[] = {"Ozn.", "Provedeno", "Jedn.", "Rok"};
  for (int k = 0; k < 4; ++k) p.Centre(x[k], x[k + 1], captions, names[k]);
  p.Centre(x[15], x[16], captions, "Celkem");
  p.Centre(x[16], g.X10, captions, "Poznámka");
  p.Centre(x[4], x[15], row + lh, "Dřevina");
  const char* species[] = {"SM", "BO", "JD", "MD", "DB", "BK"};
  // Six of the eleven species columns are named; the five from x[10] to x[15] are left blank,
  // behind the heavy rule at x[10].
  for (int k = 0; k < 6; ++k) p.Centre(x[4 + k], x[5 + k], row + h * lh, species[k]);

  const int32_t top = ctx.Y0, bottom = ctx.PageBottom;
  p.Pen(3);
  p.Frame(g.X3, top, g.X10, bottom);
  p.Pen(1);
  p.Line(g.X3, top + lh, g.X10, top + lh);
  p.Line(x[4], top + h * lh, x[15], top + h * lh);
  p.Line(g.X3, top + (h + 1) * lh, g.X10, top + (h + 1) * lh);
  p.Pen(3);
  for (int k : {1, 2, 3, 4, 10, 15, 16}) p.Line(x[k], top + lh, x[k], bottom);
  p.Pen(1);
  // The thin rules begin below the shared species caption; x[10] is skipped because it has just
  // been drawn heavy.
  for (int k = 5; k < 15; ++k)
    if (k != 10) p.Line(x[k], top + h * lh, x[k], bottom);
  p.Pen(1, psDot);
  // As on the other form, no line is drawn closer than one row to the bottom.
  for (int32_t y = top + 4 * lh; y + lh < bottom; y += lh) p.Line(g.X3, y, g.X10, y);
}
