#pragma once
// The land-register parcels by stand group: one row per record of a
// parcel-overlay table (the overlay of stands and parcels, P0333.DBF) with a
// division number, sorted by division, compartment, stand, cadastral area and
// parcel, and merged into one row per parcel within one stand. The set
// serves one report at a time; the caller creates, loads, sorts and merges it.
#include <cstdint>
#include <memory>
#include <string>

#include "forest/ForestElement.h"

class TStatusControl;
namespace db {
class TDataSet;
}

class TParcelyDlePorSkupin : public TOwnerEntity {
  SX_CLASS(TParcelyDlePorSkupin)
 public:
  int32_t NOdd = 0;
  std::string NDil, NPor, NPorSkup, NPoznamka;
  double NPlocha = 0;
  std::string NKategorie;
  int32_t NKU_KOD = 0, NKATPAR_KOD = 0;
  std::string NPAR_SKU_KN, NPARCIS, NPARPOD, NPKCIS, NPKPOD;
  int32_t NPARCAST = 0;
  double NPARVYM = 0, NDETVYM = 0;
  std::string NPUPFL, NPARZAR, NKVALITA, NDRUH_POZ;
  int32_t NMAJ_DRUH = 0, NMAJ_KOD = 0;

  // The division padded with '-' to 4, then compartment, stand, cadastral
  // area, parcel and its part, without separators: the order of the report.
  std::string GetOddDilPorPsKuParcMinus() const;
  // The row a merged row starts with: the parcel, its place and its area.
  TParcelyDlePorSkupin* CopyForMerge() const;
};

class TParcelyDlePorSkupinMN : public TLesniMnozina {
  SX_CLASS(TParcelyDlePorSkupinMN)
 public:
  TParcelyDlePorSkupinMN();
  // One row per record whose ODDELENI is not 0; a column the table lacks
  // leaves its field empty. The land kind comes from DRUH_POZ, KULTURA or
  // DRU_POZ_KOD, the last of them the table has.
  void LoadFromTable(db::TDataSet& table, TStatusControl* progressEdit);
  // Consecutive rows of one parcel within one stand as one row with their
  // areas added; merged rows under 0.002 ha are dropped. A new set, owned by
  // the caller; this one stays as it was.
  std::unique_ptr<TParcelyDlePorSkupinMN> MergeByParcel();
};
