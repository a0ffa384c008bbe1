#pragma once
// The species rows of recognised seed stands (stands whose trees may give
// forest reproductive material): one row per qualifying species row of a
// storey, with the registration number of the recognised unit. The forest
// unit fills the set division by division; the recognised-stand report
// filters it by region and species. It writes no table of its own and is
// not freed with the sets of the computation.
#include <cstdint>
#include <string>

#include "statistics/SummarySet.h"

class TUznanePorosty : public TSouhrnnyRadek {
  SX_CLASS(TUznanePorosty)
 public:
  std::string Drevina, oblastProvenience, vyskovePasmo;
  int32_t vek = 0, bonita = 0, Zakm = 0, Zast = 0, poradoveCisloPorostu = 0;
  std::string NoveOznaceniPorSkupiny;
  int32_t Oddeleni = 0;
  std::string Dilec, Porost, PorostniSkupina, StareOznaceniPorSkupiny;
  double PlochaSkupiny = 0, PlochaDreviny = 0;
  std::string FenotypTrida, EvidCisloUznaneJednotky, PopisBonVekZakmZast, PopisZast;
  int32_t PuvodPorostu = 0;
  std::string OchranLhuta;
  int32_t NavrhOmezMytTez = 0;
  std::string Poznamka;
  int32_t Kraj = 0;
};

class TUznanePorostyMN : public TSouhrnnaMnozina {
  SX_CLASS(TUznanePorostyMN)
 public:
  TUznanePorostyMN();
  // Which species rows are taken: classes A and B and the rows of a
  // selected stand (true), or class C (false). Set before each division.
  bool TiskAB = false;
  // The region the report is filtered to; the computation does not read it.
  int32_t Kraj = 0;

  // Appends a row for every taken species row of Oddeleni; the box is not used.
  void ComputeDivision(TStatusControl* progressEdit) override;
  // No table: the rows feed the report directly.
  void WriteTable(db::TTable&, TStatusControl*) override {}
  // The distinct species of the rows in order of first occurrence, joined by ",".
  std::string GetZkrUznanychDrevin();
};

// "CZ-2-1" (selected stand) or "CZ-2-2", the phenotype class, "-", the
// species right-aligned in three characters, "....-..-", the altitudinal
// zone and the region, run together.
std::string EvidCisloUznaneJednotky(int32_t vybStr, const std::string& genKlas, const std::string& species,
                                    const std::string& vyskovePasmo, const std::string& kraj);
// The larger of the planned final felling and the share of the stock that
// PROC_HS gives (procHs * stock / 100, halves to even).
int32_t NavrhOmezMytTez(int32_t procHs, int32_t stock, int32_t drTo);
