#pragma once
// Import of exchange-standard records into the plan tree of a forest unit.
//
// One importer serves one file ("PP.FST", "PSK.FST", "BZL.FST", "JP.FST" or
// "LHC.FST"). The caller passes every record of a data reader through it
// twice: with Nastavuj on (the setup pass finds or creates the elements that
// the record's key columns name and makes them current), then with Nastavuj
// off (the load pass writes the other columns into the current elements).
// Execute walks the reader, its value carrier and the carrier's items in the
// file's column order, so the rules apply in that order. The importer keeps no
// record state: the current elements of the plan tree's sets are the position.
//
// Conversion errors (a whole-number column that is no whole number) are not
// caught: the pass stops there and the error reaches the caller.
#include <string>

#include "framework/Recursor.h"

class TLHC;

class TImportStandardPP_FST : public TRecursor {
  SX_CLASS(TImportStandardPP_FST)
 public:
  std::string Oddelovac;  // the separator of repeated values (the reader's)
  // The unit whose plan tree receives the records; held by reference number, not owned.
  TLHC* GetLesniCelek();
  void SetLesniCelek(TLHC* lhc);
  std::string JmenoTextFile;  // the file's name without folder, compared exactly
  std::string PUVOD_DAT_PP;   // the origin mark given to the unit with LHC_KOD
  bool Nastavuj = false;      // on: setup pass; off: load pass
  bool NevytvaretNoveOddeleni = false;  // the caller has set up the division

  bool GoInside(TElement* element) override { return true; }
  bool VisitBefore(TElement* element) override { return true; }
  void ProcessElement(TElement* element) override;

 private:
  void Nastav(TLHC* lhc, const std::string& column, const std::string& value);
  void Nacti(TLHC* lhc, const std::string& column, const std::string& value);
  void Zalesneni(TLHC* lhc, const std::string& column, const std::string& value);
  void Poskozeni(TLHC* lhc, const std::string& column, const std::string& value);

  int32_t lesniCelek_ = 0;
};
