#pragma once
// The management sets (HS) of a unit with their rotation data, the MZD rows
// (minimum share of improving and stabilising species per management set,
// species and forest type) and the intervention a storey is proposed from
// its management set and age.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "forest/ForestElement.h"

class TCisHs : public TObecnyLesniPrvek {
  SX_CLASS(TCisHs)
 public:
  TCisHs() = default;

  TDesignationNumber CISLO_HS{*this};
  std::string NAZEV_HS;
  int32_t HOSP_ZP = 0;
  int32_t OBMYTI = 0;
  int32_t OBN_DOBA = 0;
  std::string PovolenaTezbaPod80DleObmyti = "A";
  std::string JdeDoSestavDTO;  // "A", "N", or empty when never written (counts as "A")
  int32_t MZD = 0;
  int32_t POC_PROR = 0;
  int32_t POC_PROB = 0;
  int32_t POC_MYTKLID = 0;
  std::string ODVOZ_TEZ;

  // The age at which regeneration starts: (OBMYTI - OBN_DOBA div 2) div 10 * 10 + 1.
  int32_t GetPOC_OBNOVY() const;
  // Blanks removed, upper-cased; "N..." stores "N", anything else (empty too) "A".
  void SetJdeDoSestavDTO(const std::string& value);
  // "t" + the regeneration-felling percentage when it is 1 or more, else by
  // the tending ages: "o" from POC_MYTKLID, "v10" from POC_PROB, "p1" from
  // POC_PROR, "o" before them.
  void ZasahDlePHS(int32_t age, std::string& zasah) const;
};

// The captions under which the management-set editor shows the columns
// (property name, caption; "@$&" breaks the line).
const std::vector<std::pair<const char*, const char*>>& CisHsCaptions();

class TCisHsMN : public TLesniMnozina {
  SX_CLASS(TCisHsMN)
 public:
  TCisHsMN();
  // CISLO_HS of every set whose JdeDoSestavDTO is "N", in set order, joined by ",".
  std::string GetHScoNejdouDoSestavDTO();

 protected:
  // Found by the value of CISLO_HS through the set's index.
  const char* IndexedProperty() const override { return "CISLO_HS"; }
};

class TMZDHospSoub : public TObecnyLesniPrvek {
  SX_CLASS(TMZDHospSoub)
 public:
  int32_t CISLO_HS = 0;
  int32_t MZD = 0;
  std::string DR_ZKR;  // while loading: species joined by "$"
  std::string LT_SLT;  // while loading: forest types joined by "$"
  // CISLO_HS padded with "0" to 5 digits, LT_SLT padded with blanks to 3.
  std::string GetCISLOHS_LTSLT() const;
};

class TMZDHospSoubMN : public TLesniMnozina {
  SX_CLASS(TMZDHospSoubMN)
 public:
  TMZDHospSoubMN();
  // Replaces every row with "$" lists by one row per species and type (named
  // row + "_" + species + "_" + type, appended), rows from the last to the first.
  void ExpandLists();
};

// The share of the stock (percent) left at an age after the regeneration
// fellings of every decade before it; 100 at 10 years or less.
double RemainingStockPercent(int32_t age, int32_t obmyti, int32_t obnDoba);
