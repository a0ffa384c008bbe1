#pragma once
// The owners of a forest unit (majetky) and their stand lists.
//
// - Tmajetky: one owner; its children are its own stand list (the first
//   unnamed TMajPoPorostechMN child) and up to three lists of stands handed
//   to further forest managers ("MajPoPorostechOLH1MN" .. "...OLH3MN"). A
//   stand row is held by the own list and, as the same object, by at most
//   one manager list; writing NamePorostuOLHn moves rows between them.
// - TmajetkyMN: the owner set with its lookups.
// - TTransforDleMajitele: a planned change of one stand of an owner.
// - SplitStandName / ParseStandName: a stand name typed by the user.
// - FindCadastralArea / KatuzOfNKatuz: lookups of the conversion program in
//   a cadastral-area table.
#include <cstdint>
#include <string>

#include "forest/ForestElement.h"

namespace db {
class TDataSet;
class TTable;
}  // namespace db

class TMajPoPorostech : public TObecnyLesniPrvek {
  SX_CLASS(TMajPoPorostech)
 public:
  int32_t MAJ_DRUH = 0;
  std::string MAJ_KOD;
  int32_t ODD = 0;
  std::string DIL;
  std::string POR;
  std::string PSK;  // kept without blanks
  int32_t JP = 0;   // other-land unit, 0 for none
  int32_t KU_KOD = 0;
  std::string OLH;

  void SetPSK(const std::string& value);
  std::string GetODD_DIL_POR() const;
  std::string GetODD_DIL_PORtr() const;
};

class TMajPoPorostechMN : public TLesniMnozina {
  SX_CLASS(TMajPoPorostechMN)
 public:
  TMajPoPorostechMN();
  // The last row of the stand in List (PSK compared without blanks); nullptr
  // without List or row.
  static TMajPoPorostech* FindStandRow(int32_t odd, const std::string& dil, const std::string& por,
                                       const std::string& psk, TMajPoPorostechMN* list);
  // The last row with these keys; JP or KuKod -1 matches any value.
  TMajPoPorostech* FindByKeys(int32_t majDruh, const std::string& majKod, int32_t odd, const std::string& dil,
                              const std::string& por, int32_t jp, int32_t kuKod);
};

class Tmajetky : public TObecnyLesniPrvek {
  SX_CLASS(Tmajetky)
 public:
  Tmajetky();

  TDesignationText MAJ_KOD_C{*this};  // "99999" when made
  std::string KU_KOD_C;
  std::string MAJ_NAZ_C;
  std::string MAJ_DRUH_C = "0";
  std::string LV_C, PARCIS_C, PARPOD_C, PARDIL_C, PARVYM_C, DRUH_POZ_C, PUPFL_C;
  int32_t TEZB_VYP_C = 0, TEZB_MAX_C = 0;
  double LesniPoz_C = 0, JinePoz_C = 0;
  std::string RodneCis_C, JmePrijm_C, ICO_C, ObchodJm_C, Zastupce_C;
  int32_t PSC_C = 0;
  std::string AdrObec_C, AdrUlice_C, AdrCDomu_C, Obec_C, OSTATNI_C;
  int32_t KOD_C = 0, DOPLKOD_C = 0;
  std::string CISJEDN_C, DATVYDANI_C, UZIVATEL_C, ZADATEL_C, CISORG_C;
  std::string ODB_SPR_C;  // the owner's forest manager (also OLH_C)
  std::string NAJDATE_C, NAJPLAT_C, CJ_ROZHOD_C, NAHRADA_C, POZN_C, UZIV_C, DOHODA_C, CjOU_C, LES_URAD_nazev_C1;
  std::string JmePrijmZpln_C, PSCZpln_C, EMailZpln_C, ObecZpln_C, TelefonZpln_C, UliceZpln_C, CDomuZpln_C,
      FaxZpln_C;
  std::string VPred_C, DnePred_C, PrilohyPred_C, ZastOU_C;
  int32_t TEZB_VYCH_C = 0, ZAS_CEL_C = 0;
  std::string PoznamkaDoMapy_C;
  std::string OLH1_C, OLH2_C, OLH3_C;

  std::string GetMAJ_KOD_C0() const;
  std::string GetMAJ_NAZ_C1() const;
  void SetMAJ_NAZ_C1(const std::string& value) { MAJ_NAZ_C = value; }
  std::string GetMAJ_NAZ_C2() const;
  void SetMAJ_NAZ_C2(const std::string& value) { MAJ_NAZ_C += value; }
  void SetMAJ_NAZ_C_DBF(const std::string& value);
  double GetLesniPoz_C() const;
  double GetJinePoz_C() const;
  std::string GetPSC_txt_C() const;
  void SetPSC_txt_C(const std::string& value);

  // The own stand list, created and added on first use.
  TMajPoPorostechMN* GetMajPoPorostech();
  // Manager list n (1..3), nullptr when absent; OLHListCreate adds it when absent.
  TMajPoPorostechMN* OLHList(int n);
  TMajPoPorostechMN* OLHListCreate(int n);

  // The own stands as text ("příliš mnoho" from 101 rows).
  std::string GetNamePorostu();
  std::string GetNamePorostuOLH(int n);
  // Puts the named stands into manager list n; see the source for the rules.
  void SetNamePorostuOLH(int n, const std::string& value);

 private:
  std::string pscText_;
  std::string majKodC0Ignored_;  // what is written to MAJ_KOD_C0 (nothing reads it)
  int32_t ownList_ = 0;          // reference number of the own stand list
};

class TmajetkyMN : public TLesniMnozina {
  SX_CLASS(TmajetkyMN)
 public:
  TmajetkyMN();
  std::string TridenoPodle;  // the property the set was last sorted by

  // The last owner whose kind and code equal the arguments once trimmed.
  Tmajetky* FindMajetek(const std::string& majDruh, const std::string& majKod);
  // The manager of a stand: the owner's ODB_SPR_C, or OLHn_C of the last
  // manager list holding the stand; empty without the owner.
  void OLHOfStand(const std::string& majDruh, const std::string& majKod, int32_t odd, const std::string& dil,
                  const std::string& por, const std::string& psk, std::string& olh);
  // Adds the owner unless one with its kind and code exists; then the
  // existing owner's manager is completed ("Více OLH" when both differ).
  void MergeOwner(Tmajetky* owner);

 protected:
  // Found by the value of MAJ_KOD_C through the set's index.
  const char* IndexedProperty() const override { return "MAJ_KOD_C"; }
};

// The row of the stand in the own lists of all owners; the last match wins
// and sets Owner (nullptr and nullptr without a match).
TMajPoPorostech* FindOwnerStandRow(TmajetkyMN* owners, int32_t odd, const std::string& dil, const std::string& por,
                                   const std::string& psk, Tmajetky*& owner);

// A stand name: division digits, a compartment character, then a stand
// character or a stand group starting with a digit.
void SplitStandName(const std::string& name, std::string& odd, std::string& dil, std::string& por,
                    std::string& psk);
// SplitStandName and its checks; Error is empty when the name is good (PSK
// then normalised).
void ParseStandName(const std::string& name, std::string& odd, std::string& dil, std::string& por,
                    std::string& psk, std::string& error);

class TTransforDleMajitele : public TObecnyLesniPrvek {
  SX_CLASS(TTransforDleMajitele)
 public:
  int32_t ODD = 0;
  std::string DIL, POR;
  int32_t MAJ_DRUH = 0;
  std::string MAJ_KOD;
  int32_t TypZmeny = 0;  // 0 unchanged, 1 introduced, 2 to be deleted

  std::string GetZmena_nazev() const;
  void SetZmena_nazev(const std::string& value);
  std::string GetceleOzn() const;
  std::string GetOddDilPor() const;
};

class TTransforDleMajiteleMN : public TLesniMnozina {
  SX_CLASS(TTransforDleMajiteleMN)
 public:
  TTransforDleMajiteleMN();
};

// The row of KATUZ = Code or the next one (Table's current index); Found when
// it is Code. CisOrp is Second's CISORP + 200000, 0 without Second.
void FindCadastralArea(int32_t code, db::TTable& table, db::TDataSet* second, int32_t& identCis, int32_t& cisOrp,
                       bool& found);
// The KATUZ of the row N_KATUZ = NKatUz; -1 when there is none.
int32_t KatuzOfNKatuz(int32_t nKatUz, db::TTable& table);
