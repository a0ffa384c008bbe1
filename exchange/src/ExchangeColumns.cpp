/*
 * Keeps the list of exchange column names and turns a name into its position in that list. The
 * position serves as the column's number, so moving a name changes the number of each name between
 * its old and new place.
 */
#include "exchange/ExchangeColumns.h"

const std::array<const char*, kPocetSloupcuSlovniku>& SlovnikSloupcu() {
  // Built once, on the first call. The names must fill the array exactly: one too many does not
  // compile, and one too few leaves a null pointer that the name search would compare with.
  // LHC_KOD is number 0 and ODD is number 7.
  static const std::array<const char*, kPocetSloupcuSlovniku> names = {
      "LHC_KOD",    "LHC_NAZ",    "LHP_OD",     "LHP_DO",     "ETAT_TV",    "ETAT_TO",    "ETAT",
      "ODD",        "DIL",        "POR",        "SDR_POR",    "MAJ_KOD",    "MAJ_NAZ",    "MAJ_DRUH",
      "ORG_UROVEN", "KATEGORIE",  "KAT_SPEC",   "PAS_OHR",    "LES_OBL",    "ZVL_STATUT", "OLH",
      "POR_TEXT",   "PSK",        "PSK_P0",     "PSK_V",      "PSK_P",      "KVAL_P",     "KU_KOD",
      "KU_NAZ",     "LES_URAD",   "SLT",        "LT",         "TER_TYP",    "PRIB_VZD",   "HOSP_ZP",
      "DAN",        "PSK_TEXT",   "ETAZ",       "ETAZ_PS",    "ETAZ_PP",    "HS",         "OBMYTI",
      "OBN_DOBA",   "POC_OBNOVY", "MZD",        "VEK",        "ZAKM",       "M_Z_ZASOBY", "HOSP_TV",
      "PRO_P",      "PRO_NAL",    "PRO_POC",    "TV_P",       "TV_NAL",     "TV_POC",     "TO_P",
      "TO_NAL",     "TO_DUVOD",   "ZAL_DRUH",   "ZAL_P",      "ZAL_DR",     "ZAL_DR_P",   "DR_ZKR",
      "DR_KOD",     "DR_PUVOD",   "ZAST",       "VYSKA",      "TLOUSTKA",   "BON_A",      "BON_R",
      "GEN_KLAS",   "VYB_STR",    "DR_ZAS_HA",  "DR_ZAS_CEL", "DR_KVAL",    "IMISE",      "HMOT",
      "DR_TV",      "DR_TO",      "POSKOZ_D",   "POSKOZ_R",   "PROC_SOUS",  "BZL",        "BZL_P0",
      "BZL_V",      "BZL_P",      "BZL_VYUZ",   "JP",         "JP_PUPFL",   "JP_P0",      "JP_V",
      "JP_P",       "DRUH_POZ",   "JP_VYUZ",    "JP_DRUH",    "BZL_DRUH",   "DR_TVYB",    "TO_ZPUSOB",
      "TVYB_P",     "TVYB_NAL",   "ETAT_TVYB",  "LHP_Z_OD",   "LHP_Z_DO",   "LHP_Z_TAX",  "LHP_TAX",
      "TEZ_PROC",   "NOR_PAS",    "LHC_PN_PRO", "LHC_IND",    "LHC_MAX",    "KAT_PAR_KOD", "PROC_HS",
      "LHC_LIC",    "LHP_Z_LIC",  "M_TEZ_PROC", "ODVOZ_TEZ",  "OLH_LIC",    "MVYCH_DO40", "DR_ZAS_TAB"};
  return names;
}

// Compares whole names with case, so "odd" is not found although "ODD" is. Callers must check for
// -1 before using the result as an index.
int CisloSloupceSlovniku(const std::string& name) {
  const auto& names = SlovnikSloupcu();
  for (int k = 0; k < kPocetSloupcuSlovniku; ++k)
    if (name == names[k]) return k;
  return -1;
}
