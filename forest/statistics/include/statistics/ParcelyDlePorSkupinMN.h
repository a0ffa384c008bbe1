#pragma once
// The rows of a parcel-overlay table (cadastral parcels by stand group, a
// dBase table the user locates): loaded, sorted by parcel, merged per parcel
// within one stand, and read into the area table with parcel numbers.
#include <cstdint>
#include <memory>
#include <string>

#include "forest/ForestElement.h"

class TStatusControl;

namespace db {
class TTable;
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

  // The division padded with '-' to 4, compartment, stand, cadastral area
  // and the parcel's numbers and part, run together: the merge order.
  std::string GetOddDilPorPsKuParcMinus() const;
  // The number before "/" of the stand group, digits only, when above 99;
  // else three blanks.
  std::string GetTrojmCisloZNPorSkup() const;
  // A new row with the parcel, stand, area, land kind and note of this one.
  std::unique_ptr<TParcelyDlePorSkupin> CopyForMerge() const;
};

class TParcelyDlePorSkupinMN : public TLesniMnozina {
  SX_CLASS(TParcelyDlePorSkupinMN)
 public:
  TParcelyDlePorSkupinMN();
  // Appends a row per record of the open or closed table (records of
  // division 0 give none). A value that does not convert raises the
  // engine's conversion error; the rows appended before it stay. The box
  // gets no line.
  void LoadFromTable(db::TTable& table, TStatusControl* progressEdit);
  // Consecutive rows of one parcel in one stand merged into one row, rows
  // below 0.002 ha left out. This set stays as it was.
  std::unique_ptr<TParcelyDlePorSkupinMN> MergeByParcel();
};
