#pragma once
// The printing program's names for the new designations of an overlay of old
// and new designations (P0444): the lookup of a stand group's row (the last
// matching row wins) and the division keeping only the parts the overlay
// names, with their new designation in StareOzn.
#include <string>

#include "forest/PlanHierarchy.h"

inline bool FindNewDesignation(db::TDataSet& table, const std::string& dilec, const std::string& porost,
                               const std::string& skupina, std::string& nPorost, std::string& nDilec,
                               std::string& nOddeleni) {
  return FindRenumberedStand(table, dilec, porost, skupina, nPorost, nDilec, nOddeleni);
}

inline void ApplyNewDesignations(TOddeleni* division, db::TDataSet* table) {
  TOddeleni::KeepPartsListedInTable(division, table);
}
