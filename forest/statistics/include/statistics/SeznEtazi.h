#pragma once
// The storey listings: summary sets whose rows are not sums but one row per
// storey (or species row) that meets a condition, with the storey's
// designation and a few of its values. This file holds the storey row base
// every listing shares, the listing walk (compartment, stand, stand group,
// storey in collection order; a new row per storey that passes, appended
// without a name search), the storey key, and the listings of multi-storey
// stands by age degree, of storeys by method of stock determination, of
// clearings with the storey index v, x, y or z, of storeys by category and
// management set, and of species rows by mean stem volume.
//
// Rows stay in walk order, division by division as the unit computes them;
// the column ID of a table holds a row's position in its set from 0.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "statistics/SummarySet.h"

class TOddeleni;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TEtaz;
class TDrevina;

// ---------------------------------------------------------------- the walk

// One storey met by the listing walk, with the elements above it.
struct TStoreyVisit {
  TOddeleni* Odd;
  TDilec* Dil;
  TPorost* Por;
  TPorostniSkupina* Psk;
  TEtaz* Et;
  // The storey key: PadLeft(ODD, 3, '-') + DIL + POR + PSK + ETAZ.
  std::string Key() const;
};

// Calls `visit` for every storey of the division in collection order.
void ForEachStorey(TOddeleni* division, const std::function<void(const TStoreyVisit&)>& visit);

// A new row of the set named by its prefix and `key`, appended at the end
// and made current, whatever rows of that name exist.
template <class R>
R& AppendListingRow(TSouhrnnaMnozina& set, const std::string& key) {
  set.SetNovyPrvekVzdy(key);
  return *static_cast<R*>(set.GetAktualniPrvek());
}

// The fields of a listing table: `before`, the storey's designation (ODD
// I, DIL A1, POR A1, PSK A15, ETAZ A4), then `after`.
std::vector<TSummaryField> ListingFields(std::vector<TSummaryField> before, const std::vector<TSummaryField>& after);
// The column of a row's position: ID I (or N where a table has a number).
inline TSummaryField PositionField(char type = 'I') { return TSummaryField{"ID", type, 0, ""}; }

// One record per row in set order, its field ID (when the card has one) the
// row's position from 0.
void WriteRecordsWithPosition(TSouhrnnaMnozina& set, TSummaryRecordWriter& out);

// ---------------------------------------------------------------- rows

// The storey row base of every listing: the designation of the storey and
// the few values a listing copies; each listing fills only what its table
// needs, the rest stays zero or empty.
class TSeznEtazi : public TSouhrnnyRadek {
  SX_CLASS(TSeznEtazi)
 public:
  int32_t NOdd = 0;
  std::string NDil, NPor, NPSK, NEtaz;
  double NPSK_P = 0;      // area of the stand group, hectares
  double NEtaz_PS1 = 0;   // ETAZ_PS of the storey
  double NEtaz_PP1 = 0;   // ETAZ_PP of the storey
  std::string NStareOzn;  // former designation of the stand group

  // NOdd, NDil, NPor, NPSK and NEtaz from the storey met.
  void SetIdentity(const TStoreyVisit& v);
};

class TViceEtazStup1 : public TSeznEtazi {
  SX_CLASS(TViceEtazStup1)
};

class TZpusobZjZasob : public TSeznEtazi {
  SX_CLASS(TZpusobZjZasob)
 public:
  int32_t NM_Z_ZASOBY = 0;
  // Sort key: the method (2 digits), the division (4 digits), DIL, POR, PSK, ETAZ.
  std::string GetM_Z_ZASOBYOddDilPorPSK();
};

class THoliny_vxyz : public TSeznEtazi {
  SX_CLASS(THoliny_vxyz)
};

class TEtazeDleKtgHS : public TSeznEtazi {
  SX_CLASS(TEtazeDleKtgHS)
 public:
  int32_t NHS = 0;
  std::string NKtg;  // the stand's category codes joined with "/"
  // Sort key: the categories (3 wide), the management set (4 wide), the
  // division (4 digits), DIL, POR, PSK, ETAZ: category first.
  std::string GetNhsNktg();
};

// A species row of a storey: not a storey row.
class TSeznDrevinHmotn : public TSouhrnnyRadek {
  SX_CLASS(TSeznDrevinHmotn)
 public:
  int32_t NOdd = 0;
  std::string NDil, NPor, NPSK, NEtaz, NDR_ZKR;
  int32_t NZAST = 0;
  double NHmotnatost = 0;  // mean stem volume HMOT
};

// ---------------------------------------------------------------- sets

// Storeys of stand groups with more than one storey, by age degree; the
// four sets of degrees 1 to 4 share this constructor and writer.
class TViceEtazStupMN : public TSouhrnnaMnozina {
  SX_CLASS(TViceEtazStupMN)
 public:
  TViceEtazStupMN();

 protected:
  // The storeys of multi-storey groups whose age degree is `degree`.
  void ComputeDegree(int32_t degree);
  const TSummaryTableCard& TableCard() const override;
  void WriteRecords(TSummaryRecordWriter& out) override { WriteRecordsWithPosition(*this, out); }
};

class TViceEtazStup1aMN : public TViceEtazStupMN {
  SX_CLASS(TViceEtazStup1aMN)
 public:
  void ComputeDivision(TStatusControl*) override { ComputeDegree(1); }
};

class TViceEtazStup2aMN : public TViceEtazStupMN {
  SX_CLASS(TViceEtazStup2aMN)
 public:
  void ComputeDivision(TStatusControl*) override { ComputeDegree(2); }
};

class TViceEtazStup3aMN : public TViceEtazStupMN {
  SX_CLASS(TViceEtazStup3aMN)
 public:
  void ComputeDivision(TStatusControl*) override { ComputeDegree(3); }
};

class TViceEtazStup4aMN : public TViceEtazStupMN {
  SX_CLASS(TViceEtazStup4aMN)
 public:
  void ComputeDivision(TStatusControl*) override { ComputeDegree(4); }
};

// Storeys whose stock was determined otherwise than by the usual methods
// (M_Z_ZASOBY neither 0 nor 4).
class TZpusobZjZasobMN : public TSouhrnnaMnozina {
  SX_CLASS(TZpusobZjZasobMN)
 public:
  TZpusobZjZasobMN();
  void ComputeDivision(TStatusControl*) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};

// Clearings: storeys without species rows, aged 0, whose code holds a
// lower-case v, x, y or z.
class THoliny_vxyzMN : public TSouhrnnaMnozina {
  SX_CLASS(THoliny_vxyzMN)
 public:
  THoliny_vxyzMN();
  void ComputeDivision(TStatusControl*) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};

// Every storey with its stand's categories and its management set.
class TEtazeDleKtgHSMN : public TSouhrnnaMnozina {
  SX_CLASS(TEtazeDleKtgHSMN)
 public:
  TEtazeDleKtgHSMN();
  void ComputeDivision(TStatusControl*) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};

// Species rows whose mean stem volume is above 0.05.
class TSeznDrevinHmotnMN : public TSouhrnnaMnozina {
  SX_CLASS(TSeznDrevinHmotnMN)
 public:
  TSeznDrevinHmotnMN();
  void ComputeDivision(TStatusControl*) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
  void WriteRecords(TSummaryRecordWriter& out) override { WriteRecordsWithPosition(*this, out); }
};

// Registers the rows and sets of the storey listings, the felling, tending
// and task listings and the felled volumes.
void RegisterStoreyListingClasses();
