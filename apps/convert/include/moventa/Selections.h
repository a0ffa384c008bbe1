#pragma once
// The selections: a forest unit of the 1998 layout copied into another
// directory keeping only the parts that meet the criteria, division by
// division (the filters are the division steps of steps/SelectionFilters.h).
// A division left without compartments is not stored.
#include <string>

class TLesniCelek;

namespace db {
class TDataSet;
}

// The texts of the selection dialog's fields; "*" (or empty) selects nothing
// by that value.
struct TSelectionCriteria {
  std::string OrgUr1 = "*", OrgUr2 = "*", OrgUr3 = "*", LesUrad = "*", KuKod = "*", Kategorie = "*",
              ZvlStatut = "*", ZvlStatutBezPrekryvu = "*", Olh = "*", KatParKod = "*", KuRevir = "*",
              OchrPrir = "*", SpecOchr = "*", Zona = "*";
  // The felling stands of EVL, PO and special statuses 55 and 56.
  bool VybiratEvlPo = false;
  std::string IndDedukt = "*", Majitele3ha = "*", MajDruh = "*", MajKod = "*", CisloTel = "*";
};

// The selection by the dialog's criteria. A KAT_PAR_KOD that is no whole
// number is refused before anything is touched; the revir table is opened
// when KuRevir is used (its error ends the routine before the copy).
void RunSelections(TLesniCelek& unit, const TSelectionCriteria& criteria, db::TDataSet* kuRevirTable);
// The stand groups of MZD class `variant` (1 to 4).
void SelectForMzdRegulation(TLesniCelek& unit, int variant);
// The stand groups whose conifers, DBC and AK make below 10 % (1) or above 50 % (2).
void SelectBySpeciesShare(TLesniCelek& unit, int variant);
