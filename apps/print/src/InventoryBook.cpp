// The Dolbeny and Marsice inventory books in Excel (templates HK_Dolbeny
// and HK_Marsice): the park book's layout with records without filler rows
// and species, each group's first storey on its card, the legend in
// columns 1-5 and 11-21. Page breaks follow the row heights; each stand
// ends its page.
#include <string>
#include <vector>

#include "EditionSheet.h"
#include "folimark/BookPage.h"
#include "folimark/EditionBooks.h"
#include "folimark/FVybTisk.h"
#include "forest/ForestElement.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"

// The sheet row where the next block goes. Rows 1 to 31 hold the pattern blocks that are copied,
// so output starts at 32. The row is passed by reference down to TPass and carries over from stand
// to stand.
int32_t DolbenyBookRow = 32;
int32_t MarsiceBookRow = 32;

// Removes the pattern rows, so it may run only after the last stand: CopyRows takes its blocks
// from them.
void DolbenyBookFinish() { ExcelDeleteRows(1, 31, DolbenyBookRow); }
void MarsiceBookFinish() { ExcelDeleteRows(1, 31, MarsiceBookRow); }

namespace {

using edition::TPass;

// Fills one block of the sheet, a stand's header or a group's card, through the given pass. The
// pass decides between measuring and writing, so the same code serves both and the heights agree.
class TInventoryWriter {
 public:
  TInventoryWriter(TPass& pass, bool marsice) : p_(pass), marsice_(marsice) {}
  void Header(TPorost* stand);
  void Group(TPorostniSkupina* group);

 private:
  TPass& p_;
  bool marsice_;
};

// Copies pattern rows 1 to 9 and fills them by offsets from r, their first row in the output. A
// stand may have no group; then there is no storey either, and the site type is looked up under 0.
void TInventoryWriter::Header(TPorost* stand) {
  const int r = p_.CopyRows(1, 9);
  TPorostniSkupina* first = edition::FirstGroup(stand);
  edition::UnitLines(p_, r, stand);
  // The division once more at the right edge.
  TDilec* compartment = stand->OwnerDilec();
  TOddeleni* division = compartment ? compartment->OwnerOddeleni() : nullptr;
  p_.Designation(r, 21, division ? std::to_string(division->ODD) : std::string(), 1, 3);
  TEtaz* storey = edition::FirstStorey(first);
  const int32_t hs = storey ? storey->HS : 0;
  p_.Text(r + 5, 5, marsice_ ? MarsiceSiteTypeName(hs) : DolbenySiteTypeName(hs));
  const TSiteTypeColour* colour = marsice_ ? MarsiceSiteTypeColour(hs) : DolbenySiteTypeColour(hs);
  // Both rows of the legend are coloured; columns 6 to 10 between its two parts are left alone.
  for (int row : {r + 4, r + 5}) {
    for (int c = 1; c <= 5; ++c) p_.Colour(row, c, colour);
    for (int c = 11; c <= 21; ++c) p_.Colour(row, c, colour);
  }
  for (int c : {2, 21}) {
    p_.Designation(r + 3, c, edition::CompartmentDesignation(stand), 4, 1);
    p_.Designation(r + 5, c, edition::StandDesignation(stand), 5, 1);
  }
  int count = 0;
  std::string statuses = edition::StatusNames(stand, "     ", &count);
  if (marsice_) {
    // The national park's own name of its protection zone.
    statuses.clear();
    // The separator is empty before the first status, so the line neither begins nor ends with
    // blanks. The count from StatusNames still applies, as only the wording is rebuilt.
    const char* separator = "";
    for (TElement* e : stand->GetZvlStMN()->Prvky()) {
      auto* status = static_cast<TZvlSt*>(e);
      statuses += separator;
      statuses += RemoveSpaces(status->ZVL_STATUT) == "99" ? "Ochranné pásmo NP Marsice" : status->GetZVL_STATUT_nazev();
      separator = "     ";
    }
  }
  edition::ProtectionLine(p_, r + 6, stand, statuses, count);
  p_.Labelled(r + 7, 3, "Zonace:  " + stand->ZONACE, 8, 200);
  p_.Labelled(r + 7, 6, "Lesnický úsek:  " + stand->GetORG_UROVEN3(), 15, 200);
  p_.Text(r + 7, 8, stand->GetORG_UROVEN3_nazev());
  std::string comment = "Komentář:" + stand->GetPOR_TEXT_Vse();
  if (first) comment += " " + first->GetOCHR_PRIR();
  p_.Text(r + 8, 3, comment);
}

// A card is made of two pattern blocks, rows 10 to 14 and rows 15 to 17.
void TInventoryWriter::Group(TPorostniSkupina* group) {
  const int g = p_.CopyRows(10, 5);
  TEtaz* s = edition::FirstStorey(group);
  const std::string designation = edition::GroupDesignation(group);
  p_.Designation(g, 2, designation, 6, 10);
  p_.Designation(g, 21, designation, 6, 10);
  p_.Area(g, 4, group->GetPlocha());
  const std::string etaz = s ? s->ETAZ : std::string();
  if (marsice_) {
    p_.Text(g, 5, "Kód lok./druh:");
    p_.Text(g, 6, Prop(group, "KodLokDruh"));
    p_.Labelled(g, 7, "Typ porostu:  " + MarsiceStandType(etaz), 13, 200);
  } else {
    p_.Labelled(g, 5, "Typ porostu:  " + DolbenyStandType(etaz), 13, 200);
  }
  p_.Text(g + 2, 3, Prop(group, "LT"));
  p_.Text(g + 2, 5, group->MNG_REZIM);
  p_.Labelled(g + 3, 3, "Katastr.úz.:  " + group->GetNazevKatastru(), 14, 100);
  p_.Text(g + 4, 3, "Komentář:" + group->PSK_TEXT);
  // Copied before the test for a storey, so a group without one still gets its complete card, with
  // the storey's cells unfilled.
  const int strip = p_.CopyRows(15, 3);
  if (!s) return;
  p_.Number(g + 2, 4, s->HS);
  edition::StructureMarks(p_, g + 3, 6, s);

  const double interventions = s->PRO_P + s->TV_P + s->TO_P;
  if (interventions > 0.001) p_.Number(strip + 2, 3, interventions);
  if (s->GetZAL_P() > 0.0001) p_.Number(strip, 7, s->GetZAL_P());
  const std::string mzd = s->GetMZDs();
  // With no percentage the label stands alone, without a stray "%".
  p_.Labelled(strip, 8, RemoveSpaces(mzd).empty() ? "Min.pod.MZD:" : "Min.pod.MZD:  " + mzd + "%", 14, 200);
  const int32_t felling = s->GetEtaz_TV() + s->GetEtaz_TO();
  if (felling > 0) p_.Text(strip + 2, marsice_ ? 4 : 5, std::to_string(felling));
  std::vector<TElement*> planting = s->GetZalesneniMN()->Prvky();
  // The card has room for three plantings, in columns 7 to 9; further ones are not printed.
  for (size_t i = 0; i < planting.size() && i < 3; ++i) {
    p_.Text(strip + 1, 7 + static_cast<int>(i), Prop(planting[i], "ZAL_DR"));
    p_.Number(strip + 2, 7 + static_cast<int>(i), PropNumber(planting[i], "ZAL_P"));
  }
}

// Runs one part over a fresh pass and returns the height it gathered. WriteStand calls it with
// write false to learn a height and with true to place the block.
template <class Part>
double Run(bool write, int32_t& row, bool marsice, Part part) {
  double height = 0;
  TPass pass(write, row, height);
  TInventoryWriter writer(pass, marsice);
  part(writer);
  return height;
}

void WriteStand(TPorost* stand, double pageHeight, int32_t& row, bool marsice) {
  auto header = [&](bool write) { return Run(write, row, marsice, [&](TInventoryWriter& w) { w.Header(stand); }); };
  auto group = [&](bool write, TPorostniSkupina* g) {
    return Run(write, row, marsice, [&](TInventoryWriter& w) { w.Group(g); });
  };
  // The break and the reset of the used height belong together; without the reset the next test
  // would count the finished page again.
  auto endPage = [&] {
    ExcelAddPageBreak(row, 1);
    ExcelBookPageTotal = 0;
  };
  std::vector<TPorostniSkupina*> groups;
  for (TElement* e : stand->GetPorostniSkupinaMN()->Prvky()) groups.push_back(static_cast<TPorostniSkupina*>(e));
  const double first = groups.empty() ? 0 : group(false, groups.front());
  // The header moves to a new page unless the first group fits below it, so it is not left alone
  // at the foot. On a 700 page with 500 used, a header of 120 and a group of 100 make 720 and
  // force the break.
  if (first + ExcelBookPageTotal + header(false) > pageHeight) endPage();
  ExcelBookPageTotal += header(true);
  for (TPorostniSkupina* g : groups) {
    // A group is never split: if it does not fit, it goes to a new page, under a repeated header.
    if (group(false, g) + ExcelBookPageTotal > pageHeight) {
      endPage();
      ExcelBookPageTotal += header(true);
    }
    ExcelBookPageTotal += group(true, g);
  }
  endPage();
}

}  // namespace

void DolbenyBookWriteStand(TPorost* Stand, int32_t& PageNumber, double PageHeight) {
  (void)PageNumber;
  WriteStand(Stand, PageHeight, DolbenyBookRow, false);
}

void MarsiceBookWriteStand(TPorost* Stand, int32_t& PageNumber, double PageHeight) {
  (void)PageNumber;
  // The zone from the statuses, the last one present winning; then the
  // protection statuses leave the loaded stand.
  const std::pair<const char*, const char*> zones[] = {{"2", "I."}, {"3", "II."}, {"4", "III."}, {"99", "OP"}};
  // A stand with statuses 2 and 4 gets "III."; one with none of these codes keeps the zone it had.
  for (auto [code, zone] : zones)
    if (Stand->GetZvlStMN()->HasZVL_STATUT(code)) Stand->ZONACE = zone;
  // Must come after the loop above, which reads the statuses, and before writing, so that the
  // header is built from the reduced list.
  RemoveProtectionStatuses(Stand);
  WriteStand(Stand, PageHeight, MarsiceBookRow, true);
}
