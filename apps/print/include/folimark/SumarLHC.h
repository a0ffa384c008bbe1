#pragma once
// The area summary of a forest unit by cadastral area: the unit's totals
// (stand ground, PUPFL, other areas, the 17 land-use kinds) and one
// `TKatastr` per cadastral area with its areas by kind of land and by parcel
// category. The whole-unit line of the area table and the tables by
// cadastral area read it; a summary lives for one drawing call and its
// caller frees it. Neither class is registered for streaming.
//
// Areas are hectares as the plan elements hold them, added unrounded.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Element.h"

class TOddeleni;
class TLesniMnozina;
class TOvr98;
class TLesniSlozenyPrvek;
namespace db {
class TDataSet;
}

// One cadastral area, named "KATA " + its code.
class TKatastr : public TOwnerEntity {
  SX_CLASS(TKatastr)
 public:
  int64_t Okres = 0;       // ORP of the first element added (LES_URAD)
  int64_t OznKatastr = 0;  // KU_KOD
  double porostniPuda = 0, Bezlesi = 0, jinePozemky = 0, OstatniPozemky = 0;

  // Selects the parcel category 11..14; any other value selects 11.
  void SetAktualniPot_Vlast(int32_t category);
  double GetPlochaPot_Vlast() const { return potVlast_[potIndex_]; }
  void SetPlochaPot_Vlast(double area) { potVlast_[potIndex_] = area; }
  // Names from the cadastral and ORP code tables of the program's code-list
  // object (the lookup's marker text for a missing code).
  std::string GetNazevKatastru();
  std::string GetNazevOkresu();

 private:
  std::array<double, 4> potVlast_{};  // 11 undoubted owner, 12 church, 13 co-ownership, 14 restitution
  int potIndex_ = 0;
};

class TSumarLHC : public TOwnerEntity {
  SX_CLASS(TSumarLHC)
 public:
  static constexpr int kKinds = 17;

  int32_t PoradiAktualnihoVyuziti = 1;  // 1..17 for PlochaVyuziti
  int32_t PocetKatastru = 0, AktualniPoradiKatastru = 0;
  double PorostniPuda = 0, PlochaPUPFL = 0, Plochaostatni = 0;
  std::string MajitelLHC;

  double GetPlochaVyuziti() const;
  void SetPlochaVyuziti(double area);
  TKatastr* GetKatastr() const { return katastr_; }
  // Makes the element "KATA " + code current; none when there is none.
  void SetAktualniKatastr(int64_t code);
  // Rebuilds KatastrZaOkres over the cadastral areas of this ORP, or of all with -1.
  void SetAktualniOkres(int32_t orp);
  TKatastr* GetKatastrZaOkres() const { return zaOkres_.get(); }

  // "KATA " + code current, created with the two codes and appended when missing.
  void NajdiNeboVytvorKatastr(int64_t code, int64_t orp);
  // Every area element below the element into its cadastral area.
  void PripoctiDoKatastru(TLesniSlozenyPrvek* element);
  // One division into the cadastral areas and the unit totals; a failure is
  // reported ("Chyba v oddělění " + ODD) and what was added before it stays.
  void PripoctiOddeleni(TOddeleni* division);

 private:
  std::array<double, kKinds> vyuziti_{};
  TKatastr* katastr_ = nullptr;
  std::unique_ptr<TKatastr> zaOkres_;
};

// A new summary of the divisions of the collection, in their order; the
// program's code-list object is first pointed at the data module when one is given.
void BuildSumarLHCFromSet(TSumarLHC*& summary, TLesniMnozina* divisions, TOvr98* ovr98);
// The same over the rows of a division list (field ODD) from its current row
// to its end: each division is loaded from the data module without colour
// columns, added and freed.
void BuildSumarLHCFromList(TSumarLHC*& summary, db::TDataSet* divisionList, TOvr98* ovr98);
