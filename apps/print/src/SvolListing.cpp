// The abbreviated stand listing: its columns, the overlay copy, the pages
// and print jobs, one stand group's lines.
#include "folimark/SvolListing.h"

#include <cmath>
#include <memory>

#include "folimark/BookPrinter.h"
#include "folimark/FVybSVOL.h"
#include "forest/NewDesignations.h"
#include "forest/PlanHierarchy.h"
#include "framework/CanvasText.h"
#include "print/Canvas.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "ui/StdCtrls.h"

TSvolListingState& SvolListingState() {
  // Lives as long as the program, so the next stand can go on below the last one and a change of
  // division is noticed between calls.
  static TSvolListingState state;
  return state;
}

namespace {

struct TListingColumn {
  double Width;  // layout centimetres
  const char* Heading;
};

// The order is tied to the column numbers DrawGroup passes to Cell. The widths add up to 17.7, so
// the last edge lies at 17.8.
const TListingColumn kListingColumns[15] = {
    {1.0, "Odd."},  {0.6, "Díl."}, {1.2, "Por."},  {2.4, "Skup."},  {1.9, "Oz.staré-nové"},
    {0.6, "Et."},   {0.8, "Věk"},  {0.8, "Zakm."}, {1.2, "LT"},     {1.2, "Pl."},
    {1.2, "Drev."}, {1.2, "Zast."}, {1.2, "tlou."}, {1.2, "vyska"}, {1.2, "Gen.klas."},
};

// The layout of one call: the units of the page and the column edges.
struct TListingLayout {
  int32_t DimY, DimX;
  int32_t T, B, H, O;
  // One more than there are columns: column n lies between Edges[n - 1] and Edges[n].
  int32_t Edges[16];

  TListingLayout(const TSvolListingArgs& a) : DimY(a.DimY), DimX(a.DimX) {
    // X and Y read DimX and DimY, which are declared first and so are already set here.
    T = a.ToPrinter ? Y(1.1) : Y(0.1);
    B = T + Y(24.5);
    H = Y(0.3);
    O = Y(0.06);
    double edge = 0.1;
    Edges[0] = X(edge);
    for (int i = 0; i < 15; ++i) {
      edge += kListingColumns[i].Width;
      // The sum is kept in centimetres and each edge converted once, so pixel rounding does not
      // build up across the columns.
      Edges[i + 1] = X(edge);
    }
  }
  int32_t X(double x) const { return LayoutToPixelsX(DimX, x); }
  // The association's pages are 0.96 of the layout's height.
  int32_t Y(double y) const { return static_cast<int32_t>(std::lround(LayoutToPixelsY(DimY, y) * 0.96)); }
};

void SetListingFont(TCanvas& c, int size) {
  c.Font().SetName("Arial CE");
  c.Font().SetCharset(EASTEUROPE_CHARSET);
  c.Font().SetStyle(0);
  c.Font().SetSize(size);
}

void DrawHeadings(TCanvas& c, const TListingLayout& l) {
  SetListingFont(c, 9);
  for (int i = 0; i < 15; ++i) TextOutCentered(&c, l.Edges[i], l.Edges[i + 1], l.T, kListingColumns[i].Heading);
}

void Cell(TCanvas& c, const TListingLayout& l, int column, int32_t y, const std::string& text) {
  // Columns count from 1, so column 1 lies between edges 0 and 1.
  TextOutCentered(&c, l.Edges[column - 1], l.Edges[column], y, text);
}

// A group's lines: the storeys one after another, each as many lines as it
// has species (at least one).
int32_t GroupLines(TPorostniSkupina* group) {
  int32_t lines = 0;
  for (TElement* e : group->GetEtazMN()->Prvky())
    lines += std::max<int32_t>(static_cast<TEtaz*>(e)->GetDrevinaMN()->GetPocetPrvku(), 1);
  return lines;
}

void DrawGroup(TCanvas& c, const TListingLayout& l, int32_t odd, const std::string& dil, const std::string& por,
               TPorostniSkupina* group, int32_t y) {
  // The rule lies at 3.5 offsets and the text starts at 4, so the line runs just above the group's
  // first text line.
  c.MoveTo(l.Edges[0], y + static_cast<int32_t>(std::lround(3.5 * l.O)));
  c.LineTo(l.Edges[15], y + static_cast<int32_t>(std::lround(3.5 * l.O)));
  SetListingFont(c, 8);
  const std::vector<TElement*> storeys = group->GetEtazMN()->Prvky();
  for (TElement* s : storeys) {
    auto* storey = static_cast<TEtaz*>(s);
    const int32_t line = y + 4 * l.O;
    Cell(c, l, 1, line, std::to_string(odd));
    Cell(c, l, 2, line, dil);
    Cell(c, l, 3, line, por);
    Cell(c, l, 4, line, group->PSK);
    Cell(c, l, 5, line, group->StareOzn);
    // The storey is named only where the group has more than one.
    if (storeys.size() > 1) Cell(c, l, 6, line, storey->ETAZ);
    Cell(c, l, 7, line, std::to_string(storey->VEK));
    Cell(c, l, 8, line, std::to_string(storey->ZAKM));
    Cell(c, l, 9, line, group->LT);
    Cell(c, l, 10, line, rtl::FloatToStrFixed(group->GetPlocha(), 2, rtl::DecimalSeparator()));
    // The first species shares the line with the storey's own cells; further species go below it,
    // with the left columns empty.
    int32_t at = line;
    for (TElement* r : storey->GetDrevinaMN()->Prvky()) {
      auto* species = static_cast<TDrevina*>(r);
      Cell(c, l, 11, at, species->GetDR_ZKR());
      Cell(c, l, 12, at, std::to_string(species->ZAST));
      Cell(c, l, 13, at, std::to_string(species->TLOUSTKA));
      Cell(c, l, 14, at, std::to_string(species->VYSKA));
      Cell(c, l, 15, at, species->GEN_KLAS);
      at += l.H;
    }
    // The same count as in GroupLines. y is a local copy, so the caller has to advance its own
    // position by the group's full height.
    y += std::max<int32_t>(storey->GetDrevinaMN()->GetPocetPrvku(), 1) * l.H;
  }
}

// The division, its compartment and a deep copy of the stand, with the
// overlay's new designations; groups and land the overlay does not name are
// left out.
struct TOverlayCopy {
  std::unique_ptr<TOddeleni> division;
  // Points into the tree held by division, so it may be used only while that lives.
  TPorost* stand = nullptr;
};

TOverlayCopy CopyWithNewDesignations(TPorost* stand, db::TDataSet* overlay) {
  TOverlayCopy copy;
  TDilec* dil = stand->OwnerDilec();
  TOddeleni* odd = dil ? dil->OwnerOddeleni() : nullptr;
  copy.division = std::make_unique<TOddeleni>();
  copy.division->ODD = odd ? odd->ODD : 0;
  copy.division->SetName(odd ? odd->GetName() : std::string());
  // The new compartment becomes the current element and is fetched back on the next line to be
  // filled in.
  copy.division->GetDilecMN()->SetNovyPrvek(dil ? dil->DIL : std::string());
  auto* compartment = static_cast<TDilec*>(copy.division->GetDilecMN()->GetAktualniPrvek());
  compartment->DIL = dil ? dil->DIL : std::string();
  copy.stand = TPorost::CopyDeep(stand);
  // The stand has to hang in the tree before the designations are applied, because they are
  // applied from the division down.
  compartment->GetPorostMN()->SetNextElement(copy.stand);
  ApplyNewDesignations(copy.division.get(), overlay);
  return copy;
}

std::string Designation(TPorost* stand) {
  std::string text = stand->GetCeleOznaceni();
  if (TPorostniSkupina* group = stand->GetPorostniSkupinaMN()->GetPorostniSkupina())
    text += " nové: " + group->StareOzn;
  return text;
}

}  // namespace

void PrintStandListing(TSvolListingArgs& a) {
  // Set before the early returns, so a caller sees false whenever no group was printed.
  a.Printed = false;
  if (!a.Stand || !a.Canvas) return;
  // Declared outside the branch because stand may point into it until the end of the function.
  TOverlayCopy copy;
  TPorost* stand = a.Stand;
  if (a.Overlay) {
    copy = CopyWithNewDesignations(a.Stand, a.Overlay);
    stand = copy.stand;
  }
  // Read from the original stand, so the division compared with LastDivision is the plan's own,
  // with or without an overlay.
  TDilec* dil = a.Stand->OwnerDilec();
  TOddeleni* division = dil ? dil->OwnerOddeleni() : nullptr;
  const int32_t odd = division ? division->ODD : 0;
  const bool hasGroups = stand->GetPorostniSkupinaMN()->GetPocetPrvku() > 0;
  if (a.Info) a.Info->SetText("tiskne se " + (hasGroups ? Designation(stand) : stand->GetCeleOznaceni()));
  // The overlay may have left out all groups. The shared state is untouched then, and the next
  // stand goes on where the last one ended.
  if (!hasGroups) return;

  a.Printed = true;
  TSvolListingState& state = SvolListingState();
  TCanvas& c = *a.Canvas;
  const TListingLayout l(a);
  int32_t started = 0;
  // Each division of a plain listing is a print job of its own.
  if (!a.First && !a.Overlay && odd != state.LastDivision) {
    if (a.NewJob) a.NewJob();
    state.Y = l.T + l.H;
  }
  // Recorded on a first call and with an overlay too, so a following stand of the same division
  // stays in the same job.
  state.LastDivision = odd;
  if (a.ToPrinter && a.Printer) a.Printer->StartPage();
  DrawHeadings(c, l);
  // Leaves one line at the top for the headings.
  if (a.First) state.Y = l.T + l.H;
  const std::string dilText = dil ? dil->DIL : std::string();
  for (TElement* e : stand->GetPorostniSkupinaMN()->Prvky()) {
    auto* group = static_cast<TPorostniSkupina*>(e);
    const int32_t height = GroupLines(group);
    // A group is kept whole: if its last line would pass the bottom, all of it moves to the next
    // page. One that ends exactly at the bottom still fits.
    if (l.B < height * l.H + state.Y) {
      ++started;
      // Only a printout goes back to the top; the preview runs on downwards in one long column.
      if (a.ToPrinter) {
        if (a.Printer) {
          a.Printer->NewPage();
          a.Printer->StartPage();
        }
        state.Y = l.T + l.H;
        DrawHeadings(c, l);
      }
    }
    DrawGroup(c, l, odd, dilText, stand->POR, group, state.Y);
    state.Y += height * l.H;
  }
  *a.Page += started;
  if (a.Info) a.Info->SetText("Vytištěno " + Designation(stand));
}
