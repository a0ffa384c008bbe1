// The national park's book in Excel. With the park's forest records
// (template HK_NVT) one template set is used and every page is filled with
// filler rows down to its height, each stand ending its page; without them
// (template HK_NVTo) the stands follow each other on two-sided pages whose
// side picks one of two template sets (rows 1-20 or 35-54, ten columns to
// the right), and pages the options leave out are counted but not written.
#include <string>
#include <vector>

#include "EditionSheet.h"
#include "folimark/EditionBooks.h"
#include "folimark/FVybTisk.h"
#include "forest/ForestElement.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"

int32_t TelvavaBookRow = 39;

void TelvavaBookFinish() { ExcelDeleteRows(1, 38, TelvavaBookRow); }
void TelvavaSidedBookFinish() { ExcelDeleteRows(1, 68, TelvavaBookRow); }

namespace {

using edition::TPass;

constexpr int kFillerRow = 36;
constexpr int kAlternateTemplate = 34;
constexpr int kAlternateColumns = 10;

// Writes the blocks of one variant: the one with records, or one side of
// the two-sided book (template row offset T, columns moved by the pass).
class TParkBookWriter {
 public:
  TParkBookWriter(TPass& pass, bool sided, int templateOffset) : p_(pass), sided_(sided), t_(templateOffset) {}

  void Header(TPorost* stand, int32_t pageNumber);
  void Group(TPorostniSkupina* group);

 private:
  void Species(int g, TEtaz* s);
  void Strip(TPorostniSkupina* group, TEtaz* s);

  TPass& p_;
  bool sided_;
  int t_;
};

void TParkBookWriter::Header(TPorost* stand, int32_t pageNumber) {
  const int r = sided_ ? p_.CopyRows(t_ + 1, 9) : p_.CopyRows(1, 8);
  edition::UnitLines(p_, r, stand);

  TEtaz* hsStorey = TPorostniSkupina::GetEtazForHS(edition::FirstGroup(stand));
  const int32_t hs = hsStorey ? hsStorey->HS : 0;
  p_.Text(r + 5, 5, SiteTypeName(hs));
  const TSiteTypeColour* colour = SiteTypeColour(hs);
  for (int row : {r + 4, r + 5})
    for (int c = 1; c <= 5; ++c) p_.Colour(row, c, colour);
  p_.Designation(r + 3, 2, edition::CompartmentDesignation(stand), 4, 1);
  p_.Designation(r + 5, 2, edition::StandDesignation(stand), 5, 1);

  int statuses = 0;
  const std::string names = edition::StatusNames(stand, "     ", &statuses);
  edition::ProtectionLine(p_, r + 6, stand, names, statuses);
  p_.Labelled(r + 7, 3, "Zonace:  " + stand->ZONACE, 8, 200);
  p_.Labelled(r + 7, 4, "Číslo zóny:  " + std::to_string(stand->CISLO_ZONY), 12, 200);
  p_.Labelled(r + 7, 6, "Lesnický úsek:  " + stand->GetORG_UROVEN3(), 15, 200);
  p_.Text(r + 7, 8, stand->GetORG_UROVEN3_nazev());
  if (sided_) {
    p_.SpanText(r + 8, 3, 9, "Komentář:" + stand->GetPOR_TEXT_Vse());
    // The page number stands in column 10 on either side.
    p_.Number(r, 10 - p_.Col(0), pageNumber);
  }
}

void TParkBookWriter::Group(TPorostniSkupina* group) {
  int g = 0;
  if (sided_) {
    // The card's first row whole, the rest of its cells one row below it.
    g = p_.CopyRows(t_ + 10, 1);
    p_.CopyCells(t_ + 11, t_ + 17, 80, g + 1);
    if (p_.Writing()) p_.Row() += 7;
  } else {
    g = p_.CopyRows(9, 9);
  }
  TEtaz* s = TPorostniSkupina::GetEtazForHS(group);
  p_.Designation(g, 2, edition::GroupDesignation(group), 6, 10);
  p_.Area(g, 4, group->GetPlocha());
  p_.Labelled(g, 5,
              std::string(sided_ ? "Segment typu porostu:   " : "Segment typu porostu:  ") +
                  (s ? StandTypeSegmentText(s->ETAZ) : std::string()),
              22, 100);
  p_.Text(g + 2, 3, Prop(group, "LT"));
  if (sided_) p_.Text(g + 2, 5, group->MNG_REZIM);
  p_.Labelled(g + 3, 3, "Katastr.úz.:  " + group->GetNazevKatastru(), 14, 100);
  // The comment up to the next label: "LT" of the card, "Etáž ps:".
  if (sided_)
    p_.SpanText(g + 1, 1, 2, "Komentář:" + group->PSK_TEXT);
  else
    p_.SpanText(g + 4, 3, 5, "Komentář:" + group->PSK_TEXT);
  if (!s) return;
  p_.Number(g + 2, 4, s->HS);
  edition::StructureMarks(p_, g + 3, 6, s);
  p_.Number(g + 4, 7, s->ETAZ_PS);
  p_.Number(sided_ ? g + 4 : g + 5, 9, s->VEK);
  Species(g, s);
  Strip(group, s);
}

void TParkBookWriter::Species(int g, TEtaz* s) {
  std::vector<TElement*> species = s->GetDrevinaMN()->Prvky();
  for (size_t i = 0; i < species.size(); ++i) {
    if (sided_ && i >= 6) break;
    if (!sided_ && i > 0 && i % 6 == 0) {
      // A continuation block of three rows, a dotted line above it.
      const int at = p_.CopyRows(15, 3);
      if (p_.Writing()) ExcelDottedBottomBorder(at - 1, p_.Col(3), ExcelBorderWeight{3}, 7);
    }
    const int r = sided_ ? g + 5 : g + 6 + 3 * static_cast<int>(i / 6);
    const int c = 4 + static_cast<int>(i % 6);
    p_.Text(r, c, Prop(species[i], "DR_ZKR"));
    p_.Number(r + 1, c, PropNumber(species[i], "ZAST"));
    p_.Text(r + 2, c, Prop(species[i], "GEN_KLAS"));
  }
}

void TParkBookWriter::Strip(TPorostniSkupina* group, TEtaz* s) {
  const int r = p_.CopyRows(t_ + 18, 3);
  if (sided_) {
    int32_t designation = 0;
    if (rtl::TryStrToInt(RemoveSpaces(s->ETAZ), designation) && (designation == 29 || designation == 39))
      p_.Number(r, 5, group->GetPlocha());
    else
      p_.Text(r, 5, " ");
    p_.Text(r, 7, s->GetZAL_DRUH_Telvava());
  } else {
    p_.Number(r, 5, s->PRO_P + s->TV_P + s->TO_P);
    if (s->GetZAL_P() > 0.0001) p_.Number(r, 7, s->GetZAL_P());
  }
  p_.Labelled(r, 8, "Min. pod. MZD:  " + s->GetMZD_xml() + "%", 16, 100);
  int c = 3;
  for (double area : {s->PRO_P, s->TV_P, s->TO_P}) {
    if (area > 0.0001) p_.Number(r + 2, c, area);
    ++c;
  }
  std::vector<TElement*> planting = s->GetZalesneniMN()->Prvky();
  for (size_t i = 0; i < planting.size() && i < 3; ++i) {
    p_.Text(r + 1, 7 + static_cast<int>(i), Prop(planting[i], "ZAL_DR"));
    p_.Number(r + 2, 7 + static_cast<int>(i), PropNumber(planting[i], "ZAL_P"));
  }
}

std::vector<TPorostniSkupina*> Groups(TPorost* stand) {
  std::vector<TPorostniSkupina*> out;
  for (TElement* e : stand->GetPorostniSkupinaMN()->Prvky()) out.push_back(static_cast<TPorostniSkupina*>(e));
  return out;
}

// One pass of a part: writing or only measuring; its height.
template <class Part>
double Run(bool write, bool sided, int templateOffset, int colOffset, Part part) {
  double height = 0;
  TPass pass(write, TelvavaBookRow, height, colOffset);
  TParkBookWriter writer(pass, sided, templateOffset);
  part(writer);
  return height;
}

// Filler rows while they fit below the page total, then the page break.
void FillPage(double pageHeight) {
  const double h = ExcelRowsHeight(kFillerRow, kFillerRow);
  double filled = 0, copied = 0;
  while (h > 0 && ExcelBookPageTotal + filled + h < pageHeight) {
    ExcelCopyRows(kFillerRow, kFillerRow, TelvavaBookRow, true, copied);
    ++TelvavaBookRow;
    filled += h;
  }
  ExcelAddPageBreak(TelvavaBookRow, 1);
  ExcelBookPageTotal = 0;
}

}  // namespace

void TelvavaBookWriteStand(TPorost* Stand, int32_t& PageNumber, double PageHeight) {
  auto header = [&](bool write) {
    return Run(write, false, 0, 0, [&](TParkBookWriter& w) { w.Header(Stand, PageNumber); });
  };
  auto group = [&](bool write, TPorostniSkupina* g) {
    return Run(write, false, 0, 0, [&](TParkBookWriter& w) { w.Group(g); });
  };
  std::vector<TPorostniSkupina*> groups = Groups(Stand);
  const double hdr = header(false);
  const double first = groups.empty() ? 0 : group(false, groups.front());
  if (first + ExcelBookPageTotal + hdr > PageHeight) FillPage(PageHeight);
  ExcelBookPageTotal += header(true);
  for (TPorostniSkupina* g : groups) {
    if (group(false, g) + ExcelBookPageTotal > PageHeight) {
      FillPage(PageHeight);
      ExcelBookPageTotal += header(true);
    }
    ExcelBookPageTotal += group(true, g);
  }
  FillPage(PageHeight);
}

void TelvavaSidedBookWriteStand(TPorost* Stand, int32_t& PageNumber, int32_t OnlyPage, double PageHeight,
                                int32_t PageSide) {
  bool suppressed = false;
  int templateOffset = 0, colOffset = 0;
  auto side = [&] {
    auto [off, alternate] = ExcelBookPageSide(PageNumber, OnlyPage, PageSide);
    suppressed = off;
    templateOffset = alternate ? kAlternateTemplate : 0;
    colOffset = alternate ? kAlternateColumns : 0;
  };
  // A page left out has no rows of its own and so no break of its own.
  auto newPage = [&] {
    if (!suppressed) ExcelAddPageBreak(TelvavaBookRow, 1);
    ++PageNumber;
    ExcelBookPageTotal = 0;
    side();
  };
  auto header = [&](bool write) {
    return Run(write, true, templateOffset, colOffset, [&](TParkBookWriter& w) { w.Header(Stand, PageNumber); });
  };
  auto group = [&](bool write, TPorostniSkupina* g) {
    return Run(write, true, templateOffset, colOffset, [&](TParkBookWriter& w) { w.Group(g); });
  };
  side();
  std::vector<TPorostniSkupina*> groups = Groups(Stand);
  const double first = groups.empty() ? 0 : group(false, groups.front());
  if (first + ExcelBookPageTotal + header(false) > PageHeight) newPage();
  ExcelBookPageTotal += header(!suppressed);
  for (TPorostniSkupina* g : groups) {
    if (group(false, g) + ExcelBookPageTotal > PageHeight) {
      newPage();
      ExcelBookPageTotal += header(!suppressed);
    }
    ExcelBookPageTotal += group(!suppressed, g);
  }
}
