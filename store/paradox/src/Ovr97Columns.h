/*
 * Pairs table columns with plan properties, the column first and the property second, one list per
 * kind of row. An entry without a direction serves both ways; kReadOnly limits it to loading and
 * kWriteOnly to storing, so one column can be loaded into one property and stored from another.
 * The reader hands a list to rowio::ReadValues together with the plan element and the table
 * standing on its row, after ReadRowKeys has taken the row's keys. Values that need more than a
 * plain move, such as a group's note text, stay outside the lists and are set by the reader
 * itself.
 */
#pragma once
// The columns of the 1997 layout and the plan properties they hold, shared
// by the division reader and writer.
#include <vector>

#include "Ovr98RowSupport.h"

namespace ovr97 {

using rowio::kReadOnly;
using rowio::kWriteOnly;
using rowio::TValueColumn;

// OLH appears twice on purpose: the column is loaded into OLH_98n but stored from OLH_98. Dropping
// either entry would leave one direction without the value.
inline const std::vector<TValueColumn> kStandColumns = {
    {"MAJ_KOD", "MAJ_KOD"},   {"MAJ_DRUH", "MAJ_DRUH"},     {"POR", "POR"},         {"PAS_OHR", "PAS_OHR"},
    {"LES_OBL", "LES_OBL"},   {"KAT_SPEC", "KAT_SPEC"},     {"ZVL_STATUS", "ZVL_STATUT"}, {"SDR_POR", "SDR_POR"},
    {"DRUH_POZ", "DRUH_POZ"}, {"OLH", "OLH_98n", kReadOnly}, {"OLH", "OLH_98", kWriteOnly},
};

// PSK_P is loaded into the property of the same name and stored from Plocha, while PSK_P0 and
// PSK_V use Plocha0 and Vymera both ways.
inline const std::vector<TValueColumn> kGroupColumns = {
    {"PSK", "PSK"},
    {"LES_URAD", "LES_URAD"},
    {"KU_KOD", "KU_KOD"},
    {"LT", "LT"},
    {"SLT", "SLT"},
    {"PRIB_VZD", "PRIB_VZD"},
    {"HOSP_TVAR", "HOSP_TVAR"},
    {"TER_TYP", "TER_TYP"},
    {"Terenni_skupina", "Terenni_skupina"},
    {"Uzivatel", "Uzivatel"},
    {"HOSP_ZP", "HOSP_ZP"},
    {"PSK_P", "PSK_P", kReadOnly},
    {"PSK_P", "Plocha", kWriteOnly},
    {"PSK_P0", "Plocha0"},
    {"PSK_V", "Vymera"},
    {"KVAL_P", "KVAL_P"},
    {"POT_VLAST", "POT_VLAST"},
    {"SKUPPARC", "SKUPPARC"},
    {"DAN", "DAN"},
};

// Holds just the storey's own columns. The PRO_, TV_ and TO_ values of a storey come from the
// first row of its proposal tables, and the reader sets them by hand.
inline const std::vector<TValueColumn> kStoreyColumns = {
    {"ETAZ", "ETAZ"},
    {"HS", "HS"},
    {"ETAZ_PP", "ETAZ_PP"},
    {"ETAZ_PS", "ETAZ_PS"},
    {"OBMYTI", "OBMYTI"},
    {"OBN_DOBA", "OBN_DOBA"},
    {"POC_OBNOVY", "POC_OBNOVY"},
    {"VEK", "VEK"},
    {"ZAKM", "ZAKM"},
    {"Metoda_zjisteni_zasoby", "M_Z_ZASOBY"},
    {"Rok_zjisteni_zasoby", "Rok_zjisteni_zasoby"},
    {"MZD", "MZDs"},
    {"HOSP_TV", "HOSP_TV"},
};

// DR_ZKR moves as the field itself: the row keeps its name ("SMs DREV"), and
// the property would give a whole-storey row's label in place of its species.
inline const std::vector<TValueColumn> kSpeciesColumns = {
    {"ZAST", "ZAST"},
    {"TLOUSTKA", "TLOUSTKA"},
    {"VYSKA", "VYSKA"},
    {"BON_A", "BON_A"},
    {"ZAS_TAB_HA", "ZAS_TAB_HA"},
    {"DR_ZAS_HA", "DR_ZAS_HA"},
    {"DR_ZAS_CELK", "DR_ZAS_CEL"},
    {"POCET_KMENU", "POCET_KMENU"},
    {"VYCETNI_ZAKLADNA", "VYCETNI_ZAKLADNA"},
    {"GEN_KLAS", "GEN_KLAS"},
    {"VYB_STR", "VYB_STR"},
    {"PUVOD_DR", "DR_PUVOD"},
    {"IMISE", "IMISE", kReadOnly},  // written as the code (ImiseToStore)
    {"PROC_SOUS", "PROC_SOUS"},
    {"DR_KVAL", "DR_KVAL"},
    {"BON_R", "BON_R"},
    {"Vi", "Vi"},
    {"METODA_ZJISTENI_PRIRUSTU", "METODA_ZJISTENI_PRIRUSTU"},
    {"DR_CBP", "DR_CBP"},
    {"PLOCHA_DREVINY", "PLOCHA_DREVINY"},
    {"ZPZADZAS", "ZPZADZAS"},
};

// ZpZadTV is also a column of the thinning and final-cut tables, but here it belongs to the
// property ZpZadZal.
inline const std::vector<TValueColumn> kAfforestationColumns = {
    {"N_Druh_Vykonu", "ZAL_DRUH"}, {"N_Plocha", "ZAL_P"},   {"N_Zkratka_dreviny", "ZAL_DR"},
    {"N_Procento", "ZAL_DR_P"},    {"ZpZadTV", "ZpZadZal"},
};

// The link VAZBA is not listed: the reader copies it separately and sets the row's RId to 0, as
// damage rows are appended without an id of their own.
inline const std::vector<TValueColumn> kDamageColumns = {
    {"Druh_poskozeni", "POSKOZ_D"},
    {"Stupen_poskozeni", "POSKOZ_R"},
};

// BZL is read into the field ("3a" keeps its name) and written from the property.
inline const std::vector<TValueColumn> kBezlesiColumns = {
    {"BZL", "BZL", kWriteOnly},  {"MAJ_KOD", "MAJ_KOD", kWriteOnly}, {"MAJ_DRUH", "MAJ_DRUH", kWriteOnly},
    {"KU_KOD", "KU_KOD"},        {"LES_URAD", "LES_URAD"},           {"BZL_P0", "Plocha0"},
    {"BZL_P", "Plocha"},         {"BZL_V", "Vymera"},                {"KVAL_P", "KVAL_P"},
    {"BZL_VYUZ", "BZL_VYUZ"},    {"POT_VLAST", "POT_VLAST"},         {"SKUPPARC", "SKUPPARC"},
    {"Vyuziti", "VYUZITI"},
};

// The reader names the element from JP before these values are loaded, and takes the column
// Kategorie separately because it becomes a category object, not a property.
inline const std::vector<TValueColumn> kJineColumns = {
    {"JP", "JP"},               {"JP_PUPFL", "JP_PUPFL"},   {"MAJ_KOD", "MAJ_KOD", kWriteOnly},
    {"MAJ_DRUH", "MAJ_DRUH", kWriteOnly}, {"KU_KOD", "KU_KOD"}, {"LES_URAD", "LES_URAD"},
    {"JP_P0", "Plocha0"},       {"JP_P", "Plocha"},         {"JP_V", "Vymera"},
    {"KVAL_P", "KVAL_P"},       {"DRUH_POZ", "DRUH_POZ"},   {"JP_VYUZ", "JP_VYUZ"},
    {"POT_VLAST", "POT_VLAST"}, {"SKUPPARC", "SKUPPARC"},   {"Vyuziti", "VYUZITI"},
};

inline const std::vector<TValueColumn> kOstColumns = {
    {"OST", "OST"},             {"MAJ_KOD", "MAJ_KOD", kWriteOnly}, {"MAJ_DRUH", "MAJ_DRUH", kWriteOnly},
    {"KU_KOD", "KU_KOD"},       {"LES_URAD", "LES_URAD"},           {"OST_P0", "Plocha0"},
    {"OST_P", "Plocha"},        {"OST_V", "Vymera"},                {"KVAL_P", "KVAL_P"},
    {"DRUH_POZ", "DRUH_POZ"},   {"OST_VYUZ", "OST_VYUZ"},           {"POT_VLAST", "POT_VLAST"},
    {"SKUPPARC", "SKUPPARC"},   {"Vyuziti", "VYUZITI"},
};

}  // namespace ovr97
