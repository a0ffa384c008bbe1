#pragma once
// The forest management register: one row per activity with its place,
// date, species, area and quantity, the sets of rows of the unit and of each
// storey, and the monthly balance of wood infested by bark beetle.
#include <cstdint>
#include <string>

#include "forest/ForestElement.h"

namespace db {
class TDataSet;
}

class TRadekLHEvidenceMN;

// The order in which a register is sorted: by place, by date, by time of entry.
enum TtrideniEvidence : uint8_t { EvDlePSK, EvDleDatumu, EvDleCasuZadani };

template <>
struct rtl::EnumNames<TtrideniEvidence> {
  static const std::vector<std::string>& Names();
};

class TRadekLHEvidence : public TObecnyLesniPrvek {
  SX_CLASS(TRadekLHEvidence)
 public:
  int32_t ODD = 0;
  std::string DIL, POR, PSK, ETAZ;
  std::string MAJ_KOD;
  int32_t MAJ_DRUH = 0;
  int32_t CisloDokladu = 0;
  std::string DruhUkonu;
  int32_t DruhPohybu = 0;
  int32_t Vykon = 0, PodVykon = 0;
  int32_t Rok = 0, Mesic = 0, Den = 0;
  std::string Drevina, JeMZD;
  int32_t RokZadani = 0, MesicZadani = 0, DenZadani = 0, ZadaniHodina = 0, ZadaniMinuta = 0, ZadaniVterina = 0;
  double Plocha = 0, Mnozstvi = 0;
  std::string Poznamka;
  int32_t PrirustekHoliny = 0;

  // The designations read normalised; an empty ETAZ reads the part of PSK
  // before the first "/".
  std::string GetPSK();
  void SetPSK(const std::string& value) { PSK = value; }
  std::string GetETAZ();
  void SetETAZ(const std::string& value) { ETAZ = value; }

  // Sort keys: place (ODD padded with blanks or with "-" to 4), activity
  // and date, date and activity, moment of entry; digits zero-padded.
  std::string GetOddDilPorPskEt();
  std::string GetOddDilPorPskEtMinus();
  std::string GetVykPodvykDat();
  std::string GetRokMesicVykon();
  std::string GetCasZadani();
  int32_t GetKod() { return Vykon * 1000 + PodVykon; }
  // The activity's name and hatching from the owning register's activity
  // table; empty without an owning register, Srafa "*" without a table.
  std::string GetNazevCinnosti();
  std::string GetSrafa();

  // The register set the row belongs to (the first one holding it).
  TRadekLHEvidenceMN* OwnerRegister();
};

// Infested wood of one month: decrease, increase and closing stock.
class TMesicKurovce : public TObecnyLesniPrvek {
  SX_CLASS(TMesicKurovce)
 public:
  int32_t Ubytek = 0, Prirustek = 0, KonecnyStav = 0;
};

// The balance of one year: element 0 the stock at the start of the year,
// elements 1 to 12 the months.
class TMesicKurovceMN : public TLesniMnozina {
  SX_CLASS(TMesicKurovceMN)
 public:
  TMesicKurovceMN();
  int32_t Rok = 0;  // the year computed, 0 for none
  TMesicKurovce* GetMesicKurovceAt(int index);
};

class TRadekLHEvidenceMN : public TLesniMnozina {
  SX_CLASS(TRadekLHEvidenceMN)
 public:
  TRadekLHEvidenceMN();
  ~TRadekLHEvidenceMN() override;

  TtrideniEvidence Druhtrideni = EvDlePSK;
  // The activity code table ("Kod", "POPIS", "SRAFA"); set by the owner, not owned.
  db::TDataSet* TabulkaCinnosti = nullptr;

  TRadekLHEvidence* CurrentElement() { return dynamic_cast<TRadekLHEvidence*>(GetAktualniPrvek()); }
  // The balance of the year, recomputed only when another year was computed last.
  TMesicKurovceMN* GetMesicKurovceMN(int32_t year);

 private:
  void ComputeBalance(TMesicKurovceMN* balance, int32_t year);
  TMesicKurovceMN* balance_ = nullptr;  // kept here, not a child: never streamed
};

// The forest-unit object that keeps the register of the whole unit: the
// plan elements below it reach the register through their owners.
class TUnitRegisterSource {
 public:
  virtual ~TUnitRegisterSource() = default;
  // The unit's register, sorted by OddDilPorPskEtMinus; nullptr for none.
  virtual TRadekLHEvidenceMN* UnitRegister() = 0;
};

// The register of the nearest owner that keeps one; nullptr when none does.
TRadekLHEvidenceMN* UnitRegisterOf(TElement* element);

void RegisterRegisterRowClasses();
