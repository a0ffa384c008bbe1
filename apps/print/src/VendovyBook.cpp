// The Vendovy book in Excel (template HK_Vendovy): a page per stand group
// with the stand header, the group header and a table row per storey,
// species row and afforestation row, each storey closed by a thin line.
// Right and left pages take mirrored blocks (rows 1-14 and 28-41).
#include <string>
#include <vector>

#include "EditionSheet.h"
#include "folimark/EditionBooks.h"
#include "forest/ForestElement.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "forest/StandTables.h"
#include "framework/Utilities.h"
#include "ui/StdCtrls.h"

// The next free sheet row, shared by the passes and moved on as template rows are copied. It
// starts at 55 because rows 1 to 54 hold the template, which has to stay in place while blocks are
// still being copied from it.
int32_t VendovyBookRow = 55;
bool VendovyBookRightPage = false;

// Call before the first stand of a book, because the row and the side are globals that outlive
// one. Sides 2 and 4 open on a right page, 0, 1 and 3 on a left one; another value keeps the side
// the flag already had.
void VendovyBookStart(int32_t PageSide) {
  VendovyBookRow = 55;
  if (PageSide == 2 || PageSide == 4)
    VendovyBookRightPage = true;
  else if (PageSide == 0 || PageSide == 1 || PageSide == 3)
    VendovyBookRightPage = false;
}

// Comes last: once the template rows are deleted, the row numbers used for copying no longer point
// at the blocks.
void VendovyBookFinish() { ExcelDeleteRows(1, 54, VendovyBookRow); }

namespace {

using edition::TPass;

// Both page sides copy this same row, so the storey table uses plain column numbers instead of
// TSide pairs.
constexpr int kTableRow = 15;

// A column of the right page and of the left page.
struct TSide {
  // The order matters to each braced pair below: {16, 1} is column 16 on a right page and column 1
  // on a left one.
  int Right, Left;
};

class TVendovyWriter {
 public:
  TVendovyWriter(TPass& pass, TEdit* progress) : p_(pass), progress_(progress) {}

  void Stand(TPorost* stand, int32_t pageNumber);
  void Group(TPorostniSkupina* group);
  void Storey(TEtaz* storey);

 private:
  // Reads the global side at the moment of the call, so the side must not change between copying a
  // block and filling it.
  int Col(TSide c) const { return VendovyBookRightPage ? c.Right : c.Left; }
  void Text(int r, TSide c, const std::string& text) { p_.Text(r, Col(c), text); }
  void Number(int r, TSide c, double value) { p_.Number(r, Col(c), value); }
  void Area(int r, TSide c, double value) { p_.Area(r, Col(c), value); }
  void Show(TElement* e) {
    if (progress_) progress_->SetText(Prop(e, "CeleOznaceni"));
  }
  int TableRow() { return p_.CopyRows(kTableRow, 1); }

  TPass& p_;
  TEdit* progress_;
};

// Copies six rows, from row 1 or row 28, and fills them at offsets from r. Without a division or
// compartment its designation stays unwritten and its area is passed as 0.
void TVendovyWriter::Stand(TPorost* stand, int32_t pageNumber) {
  const int r = p_.CopyRows(VendovyBookRightPage ? 1 : 28, 6);
  Show(stand);
  TDilec* compartment = stand->OwnerDilec();
  TOddeleni* division = compartment ? compartment->OwnerOddeleni() : nullptr;
  TLHC* unit = stand->OwnerLHC();
  if (division) Number(r + 1, {16, 1}, division->ODD);
  // The designations in their cells' bold 14 pt, smaller where the cell's
  // width or its row's height needs.
  if (compartment) p_.Designation(r + 3, Col({16, 1}), compartment->DIL, 1, 200);
  p_.Designation(r + 5, Col({16, 1}), stand->POR, 1, 200);
  // The areas as the area tables compute them.
  Area(r + 1, {14, 3}, division ? GetPOR_P(division) : 0.0);
  Area(r + 3, {14, 3}, compartment ? GetPOR_P(compartment) : 0.0);
  Area(r + 5, {14, 3}, stand->GetPOR_P());
  Text(r + 1, {1, 5}, stand->MAJ_KOD);
  Text(r, {3, 7}, Prop(stand, "LES_OBL"));
  Text(r, {5, 9}, Prop(stand, "LES_PODOBL"));
  Text(r + 1, {2, 6}, stand->GetLES_OBL_nazev());
  if (unit) {
    Number(r + 1, {7, 11}, unit->LHC_KOD);
    Text(r + 1, {9, 13}, unit->LHP_OD + "-" + unit->LHP_DO);
  }
  Number(r + 1, {12, 16}, pageNumber);
  Text(r + 3, {1, 5}, stand->GetKategorie1MN()->GetKategorieVcetnePrekryvuSMezerama());
  Text(r + 3, {2, 6}, stand->GetZVL_STATUT_nazev());
  Text(r + 3, {7, 11}, stand->GetPAS_OHR());
  Text(r + 2, {10, 14}, stand->GetORG_UROVEN1());
  Text(r + 2, {13, 17}, stand->GetORG_UROVEN2());
  Text(r + 3, {9, 13}, stand->GetORG_UROVEN1_nazev());
  Text(r + 3, {12, 16}, stand->GetORG_UROVEN2_nazev());
  if (TPorostniSkupina* first = edition::FirstGroup(stand)) Number(r + 5, {1, 5}, first->CIL_HS);
  // The branch has already chosen the side, so both numbers of each pair are the same.
  if (VendovyBookRightPage)
    Text(r + 5, {2, 2},
         edition::WithoutLineMarks(stand->GetPOR_TEXT_Vse_BezZavin()) + " " +
             edition::WithoutLineMarks(ChkoTextOf(stand)) + " " +
             edition::WithoutLineMarks(SmallReservesTextOf(stand)) + " " +
             edition::WithoutLineMarks(NaturaTextOf(stand)));
  else
    Text(r + 5, {6, 6}, stand->GetPOR_TEXT_Vse_BezZavin());
}

// Expects the stand header to be written just before, as its eight rows land directly below it.
// Row g + 1 is mirrored between the sides; from g + 3 down the columns are the same on both.
void TVendovyWriter::Group(TPorostniSkupina* group) {
  const int g = p_.CopyRows(VendovyBookRightPage ? 7 : 34, 8);
  Show(group);
  TPorost* stand = group->OwnerPorost();
  TEtaz* first = edition::FirstStorey(group);
  Text(g + 1, {16, 1}, group->PSK);
  Area(g + 1, {14, 3}, group->GetPlocha());
  Text(g + 1, {1, 5}, Prop(group, "LT"));
  if (first) Number(g + 1, {2, 6}, first->HS);
  Text(g + 1, {3, 7}, Prop(group, "LVS"));
  Text(g + 1, {4, 8}, Prop(group, "TypManag"));
  Text(g + 1, {5, 9}, Prop(group, "TER_TYP"));
  Text(g + 1, {6, 10}, Prop(group, "Terenni_skupina"));
  Text(g + 1, {7, 11}, group->GetNazevKatastru());
  Text(g + 1, {11, 15}, group->GetLES_URAD_Nazev());
  p_.Text(g + 3, 1,
          edition::WithoutLineMarks(group->PSK_TEXT) + " " + edition::WithoutLineMarks(group->ChkoText()) + " " +
              edition::WithoutLineMarks(group->SmallReservesText()) + " " +
              edition::WithoutLineMarks(group->NaturaText()));
  p_.Text(g + 5, 1, group->BotanLok);
  p_.Text(g + 5, 3, group->ZoolLok);
  p_.Text(g + 5, 5, group->Face);
  if (stand) p_.Text(g + 5, 6, stand->MAJ_KOD);
  p_.Text(g + 5, 9, group->StupPrir);
  // Each digit 1 to 3 found in ETAZ ticks its own column, 11 plus the digit: a storey "2" writes
  // "2 x" into column 13. MZD has a single cell, so the last storey with a positive value is the
  // one that stays.
  for (TElement* e : group->GetEtazMN()->Prvky()) {
    auto* storey = static_cast<TEtaz*>(e);
    for (int level = 1; level <= 3; ++level)
      if (storey->ETAZ.find(static_cast<char>('0' + level)) != std::string::npos)
        p_.Text(g + 5, 11 + level, std::to_string(level) + " x");
    if (storey->MZD > 0) p_.Number(g + 5, 15, storey->MZD);
  }
  // A second loop, because the table rows are appended below the finished group block.
  for (TElement* e : group->GetEtazMN()->Prvky()) Storey(static_cast<TEtaz*>(e));
}

void TVendovyWriter::Storey(TEtaz* storey) {
  const int t = TableRow();
  Show(storey);
  p_.Text(t, 1, storey->ETAZ);
  p_.Number(t, 2, storey->ETAZ_PS);
  p_.Number(t, 5, storey->GetEtaz_ZAS_HA());
  p_.Number(t, 6, storey->GetEtaz_ZAS_CELK());
  // One cell serves three operations, so a later non-blank urgency replaces an earlier one, in the
  // order PRO, TV, TO.
  std::string urgency;
  for (const rtl::TShortText* nal : {&storey->PRO_NAL, &storey->TV_NAL, &storey->TO_NAL})
    if (!RemoveSpaces(*nal).empty()) urgency = *nal;
  if (!urgency.empty()) p_.Text(t, 11, urgency);
  // The same rule for the area: with PRO_P 0.5, TV_P 0 and TO_P 0.3 the cell shows 0.3. Values up
  // to 0.001 count as none and leave it unwritten.
  double area = 0;
  for (double a : {storey->PRO_P, storey->TV_P, storey->TO_P})
    if (a > 0.001) area = a;
  if (area > 0) p_.Number(t, 13, area);

  std::vector<TElement*> species = storey->GetDrevinaMN()->Prvky();
  for (size_t i = 0; i < species.size(); ++i) {
    // The first species shares the storey's own row; each further one copies a new row, so species
    // i stands in row t + i.
    const int r = i == 0 ? t : TableRow();
    Show(species[i]);
    p_.Text(r, 3, Prop(species[i], "DR_ZKR"));
    p_.Number(r, 4, PropNumber(species[i], "ZAST"));
    p_.Text(r, 7, Prop(species[i], "GEN_KLAS"));
    std::vector<TElement*> damages = static_cast<TDrevina*>(species[i])->GetPoskozeniMN()->Prvky();
    // There is room for one damage per species, so just the first in the set is shown.
    if (!damages.empty()) {
      p_.Number(r, 8, PropNumber(damages.front(), "POSKOZ_D"));
      p_.Number(r, 9, PropNumber(damages.front(), "POSKOZ_R"));
    }
    p_.Text(r, 10, Prop(species[i], "IMISE"));
  }
  std::vector<TElement*> planting = storey->GetZalesneniMN()->Prvky();
  for (size_t i = 0; i < planting.size(); ++i) {
    // Planting fills the rows the species already made before it copies more. With t = 70, two
    // species and three plantings, the plantings go to rows 70, 71 and a new row 72.
    const int r = i < species.size() ? t + static_cast<int>(i) : TableRow();
    Show(planting[i]);
    p_.Text(r, 14, Prop(planting[i], "ZAL_DR"));
    p_.Number(r, 15, PropNumber(planting[i], "ZAL_DR_P"));
    p_.Number(r, 16, PropNumber(planting[i], "ZAL_P"));
  }
  // Drawn after both loops, when the row before the next free one is the storey's last, whichever
  // loop copied it.
  ExcelSolidBottomBorder(VendovyBookRow - 1, 1, ExcelBorderWeight{1}, 16);
}

}  // namespace

// Each group repeats the full stand header on its own page and raises the caller's page number. A
// stand without groups writes nothing and uses no number.
void VendovyBookWriteStand(TPorost* Stand, int32_t& PageNumber, int32_t PageSide, TEdit* ProgressEdit) {
  for (TElement* e : Stand->GetPorostniSkupinaMN()->Prvky()) {
    double height = 0;
    TPass pass(true, VendovyBookRow, height);
    TVendovyWriter writer(pass, ProgressEdit);
    writer.Stand(Stand, PageNumber);
    writer.Group(static_cast<TPorostniSkupina*>(e));
    ExcelAddPageBreak(VendovyBookRow, 1);
    ++PageNumber;
    // The side changes only after the page is complete. With 3 the pages alternate, starting on
    // the left after VendovyBookStart; the other listed values hold one side throughout.
    if (PageSide == 2 || PageSide == 4)
      VendovyBookRightPage = true;
    else if (PageSide == 3)
      VendovyBookRightPage = !VendovyBookRightPage;
    else if (PageSide == 0 || PageSide == 1)
      VendovyBookRightPage = false;
  }
}
