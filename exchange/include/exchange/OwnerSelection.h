#pragma once
// Sorting a forest unit by its owners (the printing program): recursors run
// with Input := a division, visiting every element below it.
// - TPresunMajiteleZBezlesiDoPorostu: a stand without stand groups takes the
//   owner of its first unstocked land.
// - TVyberMajiteleOr: the owner list of the code-set container, with one
//   per-stand row per stand of each owner (per stand group when ByStandGroup).
// - TVyberMajitele: the owners (TBSepMaj.DB, index "MAJ_DRUH;MAJ_KOD") and
//   their stands and other land (TBMajPor.DB, index
//   "MAJ_DRUH;MAJ_KOD;ODD;DIL;POR;JP;KU_KOD"); the caller creates and opens
//   both tables with those indexes active.
// - KeepStandsOfOwner: a loaded division reduced to the stands of one owner.
#include <cstdint>
#include <string>

#include "framework/Recursor.h"

namespace db {
class TTable;
}
class TmajetkyMN;
class TOddeleni;

class TOwnerSelectionRecursor : public TRecursor {
 public:
  bool GoInside(TElement*) override { return true; }
  bool VisitBefore(TElement*) override { return true; }
};

class TPresunMajiteleZBezlesiDoPorostu : public TOwnerSelectionRecursor {
  SX_CLASS(TPresunMajiteleZBezlesiDoPorostu)
 public:
  void ProcessElement(TElement* element) override;
};

class TVyberMajiteleOr : public TOwnerSelectionRecursor {
  SX_CLASS(TVyberMajiteleOr)
 public:
  bool ByStandGroup = false;  // set for units read from the old fixed-record files
  TmajetkyMN* Owners = nullptr;
  void ProcessElement(TElement* element) override;
};

class TVyberMajitele : public TOwnerSelectionRecursor {
  SX_CLASS(TVyberMajitele)
 public:
  db::TTable* OwnerStands = nullptr;  // TBMajPor.DB
  db::TTable* OwnersTable = nullptr;  // TBSepMaj.DB
  void ProcessElement(TElement* element) override;

 private:
  void AddOwnerRows(int32_t majDruh, const std::string& majKod, int32_t odd, const std::string& dil,
                    const std::string& por, int32_t jp, int32_t kuKod);
};

// Frees, compartment by compartment from the last, the stands of other owners
// (codes compared without blanks) and the compartments left without stands.
void KeepStandsOfOwner(int32_t majDruh, const std::string& majKod, TOddeleni& division);
