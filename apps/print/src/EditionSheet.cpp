/*
 * Builds the designations, status texts and header lines that several edition books put into their
 * template blocks. The text functions climb from the stand to its compartment and division, each
 * adding its part to the result of the one before. The line functions write through a TPass, which
 * drops the cell writes while measuring but still adds up the heights, so the same call serves
 * both passes.
 */
#include "EditionSheet.h"

#include <algorithm>

#include "forest/ForestElement.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/Utilities.h"

namespace edition {

// Division 7 gives two blanks and "7". Without a stand, compartment or division the result is
// three blanks, so that the parts added behind it keep their position.
std::string PaddedDivision(TPorost* stand) {
  TDilec* compartment = stand ? stand->OwnerDilec() : nullptr;
  TOddeleni* division = compartment ? compartment->OwnerOddeleni() : nullptr;
  return PadLeft(division ? std::to_string(division->ODD) : std::string(), 3, ' ');
}

std::string CompartmentDesignation(TPorost* stand) {
  TDilec* compartment = stand ? stand->OwnerDilec() : nullptr;
  return PaddedDivision(stand) + (compartment ? compartment->DIL : std::string());
}

std::string StandDesignation(TPorost* stand) { return CompartmentDesignation(stand) + (stand ? stand->POR.str() : std::string()); }

// Needs a group, while the stand above it may be missing. Division 7, DIL "A", POR "b" and PSK "1
// 2" give "  7Ab12".
std::string GroupDesignation(TPorostniSkupina* group) {
  return StandDesignation(group->OwnerPorost()) + RemoveSpaces(group->PSK);
}

TPorostniSkupina* FirstGroup(TPorost* stand) {
  auto groups = stand->GetPorostniSkupinaMN()->Prvky();
  return groups.empty() ? nullptr : static_cast<TPorostniSkupina*>(groups.front());
}

// Takes null, so the result of FirstGroup can be passed on without a check.
TEtaz* FirstStorey(TPorostniSkupina* group) {
  if (!group) return nullptr;
  auto storeys = group->GetEtazMN()->Prvky();
  return storeys.empty() ? nullptr : static_cast<TEtaz*>(storeys.front());
}

// The separator goes before each name but the first. The count includes empty names and is set to
// 0 when there are none.
std::string StatusNames(TPorost* stand, const std::string& separator, int* count) {
  std::string out;
  int n = 0;
  for (TElement* e : stand->GetZvlStMN()->Prvky()) {
    out += (n++ ? separator : std::string()) + static_cast<TZvlSt*>(e)->GetZVL_STATUT_nazev();
  }
  if (count) *count = n;
  return out;
}

std::string WithoutLineMarks(const std::string& text) {
  std::string out = text;
  // Three characters replace three, so the positions of the rest of the text don't move.
  for (size_t at = out.find("@$&"); at != std::string::npos; at = out.find("@$&", at + 3)) out.replace(at, 3, "   ");
  return out;
}

void StructureMarks(TPass& pass, int row, int firstCol, TEtaz* storey) {
  const std::string& structure = storey->STR_VRS;
  // Order and repeats in STR_VRS don't matter: both "13" and "331" mark the first and third
  // columns.
  for (int i = 0; i < 4; ++i)
    if (structure.find(static_cast<char>('1' + i)) != std::string::npos) pass.Text(row, firstCol + i, "X");
}

void UnitLines(TPass& p, int r, TPorost* stand) {
  TDilec* compartment = stand->OwnerDilec();
  TOddeleni* division = compartment ? compartment->OwnerOddeleni() : nullptr;
  p.Designation(r + 2, 2, division ? std::to_string(division->ODD) : std::string(), 1, 3);
  if (TLHC* unit = stand->OwnerLHC()) {
    p.Labelled(r, 3, "LHC:  " + std::to_string(unit->LHC_KOD), 5, 200);
    p.Text(r, 5, unit->LHC_NAZ);
    p.Labelled(r + 1, 5, "Platnost LHP:   " + unit->LHP_OD + "-" + unit->LHP_DO, 16, 200);
  }
  p.Labelled(r + 2, 5, "PLO: " + stand->GetLES_OBL_nazev(), 4, 200);
  // The areas as the area tables compute them.
  p.Area(r + 2, 4, division ? GetPOR_P(division) : 0.0);
  // A missing parent is shown as an area of 0.00.
  p.Area(r + 3, 4, compartment ? GetPOR_P(compartment) : 0.0);
  p.Area(r + 5, 4, stand->GetPOR_P());
}

void ProtectionLine(TPass& pass, int r, TPorost* stand, const std::string& statuses, int statusCount) {
  TKategorie1MN* categories = stand->GetKategorie1MN();
  pass.Labelled(r, 3, "Kategorie: " + categories->GetKategorieVcetnePrekryvuSMezerama(), 11, 20);
  pass.Labelled(r, 4, "Zvl.statut: " + statuses, 12, 200);
  pass.Labelled(r, 8, "Pásmo ohrožení:  " + stand->GetPAS_OHR(), 16, 200);
  // The row has room for the categories or for one line per status, whichever needs more. Two
  // categories and three statuses give max(3 / 3 + 1, 3) = 3 lines.
  const int lines = std::max((categories->GetPocetPrvku() + 1) / 3 + 1, statusCount);
  pass.RowLines(r, lines);
}

}  // namespace edition
