// The named-property view: its class record, built from one table with a row
// per published property in the vocabulary's order, and how a row reads and
// writes. A copy row shows the published property of the same name (or of
// the name it gives) of the current element of its level; a computed row
// names its routine (PrezCeleParts.h); an action row runs its routine on any
// assignment; an alias row is a second name of a row before it.
//
// Levels are resolved from the unit down by the current-element chains of
// the unit: always (a missing element is created, named "<prefix> Vzdy"),
// except that the species, damage and afforestation rows are read when
// present, giving the row's value for a missing element instead.
#include "unit/LHCPrezCele.h"

#include <stdexcept>
#include <vector>

#include "PrezCeleParts.h"
#include "codelists/CiselNerion.h"
#include "codelists/Owners.h"
#include "forest/ManagementSetTables.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/RegisterRows.h"
#include "rtl/Numbers.h"

namespace pcrow {

// The C++ type a row is published with: int32_t, std::string, double, bool, and for kE the
// enumeration TZpusobVyplneniPovinnehoMZD. AddRow turns the letter into a template argument, and a
// letter without a case there would leave its row unregistered. TypeFamily and MissingValue treat
// a letter they do not list as an ordinal, so a new text or floating-point type has to be added to
// them as well.
enum TPcType : uint8_t { kI, kS, kF, kB, kE };
// What the view allows, whatever the element itself allows: a kR row stays read-only even when the
// element's property has a setter. The opposite case, a kRW row over a property without a setter,
// is found out by WriteRow at the time of the write, not when the class record is built.
enum TPcAccess : uint8_t { kR, kRW, kW };
// Where a copy row finds its element. A level ending in K differs in reading alone: it looks
// without creating, while a write through it still creates. Drevina and DrevinaK lead to the same
// species, so with no species present reading StihlKoef (Drevina) creates one, and reading DR_KOD
// (DrevinaK) gives 0. None is for rows that work through a routine or an alias.
enum TPcLevel : uint8_t {
  None, Unit, Oddeleni, Dilec, Porost, Majitel, Skupina, Etaz, Radek,
  Drevina, DrevinaK, PoskozeniK, ZalesneniK, JinyPozemek, Bezlesi, Ostatni
};

using TPcGet = rtl::PropValue (*)(TLHCPrezCele&, int32_t);
using TPcSet = void (*)(TLHCPrezCele&, const rtl::PropValue&);
using TPcAction = void (*)(TLHCPrezCele&);

// One line of the table below. The kind of a row is not stored; it follows from which pointers are
// set. AddRow looks at aliasOf first, ReadRow at get, WriteRow at action and then set, and what
// remains is a copy row. The helpers fill the fields by position, so a field added in the middle
// shifts the values of every helper that reaches past it; new fields belong at the end.
struct TPcRow {
  // Besides being the published name, this is the element property looked up when source is null.
  // Renaming such a row therefore needs a source with the old name.
  const char* name;
  TPcType type;
  TPcAccess access;
  // Left at None by the helpers for computed, stored, action and alias rows; a copy row that kept
  // None would throw on first use.
  TPcLevel level = None;
  const char* source = nullptr;   // copy: the element's property read (nullptr: the row's name)
  const char* target = nullptr;   // copy: the element's property written (nullptr: as read)
  const char* missing = nullptr;  // copy read when present: the value without the element
  // On an alias row AddRow hands the builder just the two names; the type and access written in
  // the row serve the reader of the table and should agree with the row it names.
  const char* aliasOf = nullptr;
  // When set, the routine gives the whole value and the level, source and missing fields are not
  // consulted.
  TPcGet get = nullptr;
  TPcSet set = nullptr;
  // Receives the view but not the assigned value, so assigning false to DoplnMZD runs the routine
  // just as true does.
  TPcAction action = nullptr;
  int32_t arg = 0;                // computed: what the routine is given besides the view
};

// A row that mirrors an element's property. Without further names it reads and writes the property
// of its own name. With a source, both directions use that one: OLH reads and writes OLH_98. With
// a target as well they part: PSK_P reads Plocha but writes PSK_P, and PSK_XML reads PSK_XML but
// writes PSK.
constexpr TPcRow Copy(const char* n, TPcType t, TPcAccess a, TPcLevel l, const char* source = nullptr,
                      const char* target = nullptr) {
  return {n, t, a, l, source, target};
}
// A copy row with its own value for a missing element, meant for the K levels, since the others
// create the element and have nothing missing. A null source keeps the row's own name. There is no
// target parameter, so a writable row of this kind writes where it reads.
constexpr TPcRow CopyK(const char* n, TPcType t, TPcAccess a, TPcLevel l, const char* source, const char* missing) {
  return {n, t, a, l, source, nullptr, missing};
}
// A second name for an existing row, as ODDEL is for ODD. It has no element and no routine of its
// own, so a change to the row it names holds for both.
constexpr TPcRow Alias(const char* n, TPcType t, TPcAccess a, const char* of) {
  return {n, t, a, None, nullptr, nullptr, nullptr, of};
}
// A read-only computed row. The number lets one routine serve many rows: ExistujeZVL_ST_1 to
// ExistujeZVL_ST_62 share a routine and differ in the number passed. It has an effect with GetArg;
// a routine wrapped by Get does not see it.
constexpr TPcRow Calc(const char* n, TPcType t, TPcGet get, int32_t arg = 0) {
  return {n, t, kR, None, nullptr, nullptr, nullptr, nullptr, get, nullptr, nullptr, arg};
}
// A computed row that can also be assigned. Reading and writing go to two separate routines, and
// whether a written value reads back the same is up to them. The number stays 0.
constexpr TPcRow CalcRW(const char* n, TPcType t, TPcGet get, TPcSet set) {
  return {n, t, kRW, None, nullptr, nullptr, nullptr, nullptr, get, set};
}
// A write-only row whose routine gets the value, unlike Action, whose routine does not.
constexpr TPcRow Store(const char* n, TPcType t, TPcSet set) {
  return {n, t, kW, None, nullptr, nullptr, nullptr, nullptr, nullptr, set};
}
// Published as a write-only boolean because a property has to have a type; the routine is the
// point and the value is dropped in WriteRow.
constexpr TPcRow Action(const char* n, TPcAction action) {
  return {n, kB, kW, None, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, action};
}

// Wraps a routine of the view alone as a TPcGet. The routine is a template argument, not a
// captured variable, so each use becomes an ordinary function whose address can stand in the
// constexpr table. ToValue packs whatever type the routine returns into the common PropValue, and
// AddTypedRow later unpacks it as the row's type, so the two types have to be convertible.
template <auto F>
rtl::PropValue Get(TLHCPrezCele& v, int32_t) {
  return rtl::detail::ToValue(F(v));
}
// As Get, but hands the row's number on to the routine: the row KonStavKurovce3 ends in
// KonStavKurovce(v, 3).
template <auto F>
rtl::PropValue GetArg(TLHCPrezCele& v, int32_t arg) {
  return rtl::detail::ToValue(F(v, arg));
}
// Finds the value type of a setter from its signature. The general form is declared without a body
// on purpose, so that a setter that does not take (TLHCPrezCele&, const A&) fails to compile
// instead of being converted in some unexpected way.
template <class F>
struct TPcSetArg;
template <class A>
struct TPcSetArg<void (*)(TLHCPrezCele&, const A&)> {
  using type = A;
};
// Turns a typed setter into a TPcSet: the PropValue is unpacked as the very type the setter takes,
// found by TPcSetArg, so a row does not have to repeat that type. The row's own letter still has
// to fit, because the value was packed as that type in AddTypedRow.
template <auto F>
void Set(TLHCPrezCele& v, const rtl::PropValue& value) {
  F(v, rtl::detail::FromValue<typename TPcSetArg<decltype(F)>::type>(value));
}

// The published properties of the view, in their order: unit fields and
// ZkrUznDr; division, compartment and stand with the special-status flags
// and the owner fields; stand group; storey; species, damage and
// afforestation rows; other land, unstocked land and other areas; the
// position key and the register row; checks, colours, messages, actions and
// switches; the bark-beetle balance; last NastavNezobrazovatNMD_DTO.
constexpr TPcRow kPrezCeleRows[] = {
    Copy("LHC_KOD", kI, kR, Unit),
    Copy("LHC_KOD_ID", kI, kR, Unit),
    Copy("LHC_NAZ", kS, kR, Unit),
    Copy("LHP_OD", kS, kR, Unit),
    Copy("LHP_DO", kS, kR, Unit),
    Alias("LHO_OD", kS, kR, "LHP_OD"),
    Alias("LHO_DO", kS, kR, "LHP_DO"),
    Copy("UKVR_KOD", kS, kR, Unit),
    Copy("PUVOD_DAT", kS, kR, Unit),
    Copy("ETAT_TO", kI, kR, Unit),
    Copy("ETAT_TV", kI, kR, Unit),
    Copy("ETAT_TO_XML", kI, kR, Unit),
    Copy("ETAT_TV_XML", kI, kR, Unit),
    Copy("ETAT", kI, kR, Unit),
    Copy("LHP_Z_OD", kS, kR, Unit),
    Copy("LHP_Z_DO", kS, kR, Unit),
    Copy("LHP_Z_TAX", kS, kR, Unit),
    Copy("LHP_TAX", kS, kR, Unit),
    Copy("LHP_LIC", kS, kR, Unit),
    Copy("LHP_Z_LIC", kS, kR, Unit),
    Alias("LHO_Z_OD", kS, kR, "LHP_Z_OD"),
    Alias("LHO_Z_DO", kS, kR, "LHP_Z_DO"),
    Alias("LHO_Z_TAX", kS, kR, "LHP_Z_TAX"),
    Alias("LHO_TAX", kS, kR, "LHP_TAX"),
    Alias("LHO_LIC", kS, kR, "LHP_LIC"),
    Alias("LHO_Z_LIC", kS, kR, "LHP_Z_LIC"),
    Copy("MVYCH_DO40", kF, kR, Unit),
    Copy("VYCH_DO40", kF, kR, Unit),
    Copy("MVYCH_DO40_XML", kS, kR, Unit),
    Copy("VYCH_DO40_XML", kS, kR, Unit),
    Copy("TEZ_PROC", kI, kR, Unit),
    Copy("NOR_PAS", kI, kR, Unit),
    Copy("LHC_PN_PRO", kI, kR, Unit),
    Copy("LHC_IND", kI, kR, Unit),
    Copy("LHC_IND_TV", kI, kR, Unit),
    Copy("LHC_IND_TO", kI, kR, Unit),
    Copy("LHC_MAX", kI, kR, Unit),
    Calc("ZkrUznDr", kS, Get<&prezcele::ZkrUznDr>),
    Store("ZpusobVyplneniPovinnehoMZD", kE, Set<&prezcele::SetZpusobVyplneniPovinnehoMZD>),
    Copy("ODD", kI, kRW, Oddeleni),
    Alias("ODDEL", kI, kRW, "ODD"),
    Copy("ODD_ID", kI, kRW, Oddeleni),
    Copy("DIL", kS, kRW, Dilec),
    Copy("POR", kS, kRW, Porost),
    Copy("POR_P", kF, kR, Porost),
    Copy("POR_V", kF, kR, Porost),
    Copy("PAS_OHR", kS, kRW, Porost),
    Copy("LES_OBL", kS, kRW, Porost),
    Copy("KAT_SPEC", kI, kRW, Porost),
    Copy("ZVL_STATUT", kS, kRW, Porost),
    Copy("ZVL_STATUT_XML", kS, kRW, Porost),
    Copy("MAJ_KOD", kS, kRW, Porost),
    Copy("MAJ_DRUH", kI, kRW, Porost),
    Copy("MAJ_NAZ", kS, kR, Porost),
    Copy("SDR_POR", kS, kRW, Porost),
    Copy("DRUH_POZ", kS, kRW, Porost),
    Copy("HIST_ROZD", kS, kRW, Porost),
    Copy("HIST_LHC", kI, kRW, Porost),
    Copy("HIST_LHPOD", kS, kRW, Porost),
    Copy("KATEG_ST", kS, kRW, Porost),
    Copy("HlavniKATEGORIE", kS, kR, Porost),
    Copy("DRUH_UZIV_ST", kI, kRW, Porost),
    Copy("TER_SK_POR_ST", kS, kRW, Porost),
    Copy("ORG_UROVEN1", kS, kRW, Porost),
    Copy("ORG_UROVEN2", kS, kRW, Porost),
    Copy("ORG_UROVEN3", kS, kRW, Porost),
    Copy("ORG_UROVEN1_nazev", kS, kR, Porost),
    Copy("ORG_UROVEN2_nazev", kS, kR, Porost),
    Copy("OLH_nazev", kS, kR, Porost),
    Copy("DRUH_POZ_nazev", kS, kR, Porost),
    Copy("LES_OBL_nazev", kS, kR, Porost),
    Copy("ZVL_STATUT_nazev", kS, kR, Porost),
    Copy("OLH", kS, kRW, Porost, "OLH_98"),
    Copy("POR_TEXT_string", kS, kRW, Porost, "POR_TEXT_Vse"),
    CalcRW("KategorieVcetnePrekryvu", kS, Get<&prezcele::KategorieVcetnePrekryvu>, Set<&prezcele::SetKategorieVcetnePrekryvu>),
    Calc("Vyberny_LES", kI, Get<&prezcele::Vyberny_LES>),
    Calc("MAJ_NAZ1", kS, GetArg<&prezcele::MAJ_NAZ_Slice>, 1),
    Calc("MAJ_NAZ2", kS, GetArg<&prezcele::MAJ_NAZ_Slice>, 2),
    Calc("MAJ_NAZ3", kS, GetArg<&prezcele::MAJ_NAZ_Slice>, 3),
    Calc("ExistujeZVL_ST_1", kB, GetArg<&prezcele::ExistujeZVL_ST>, 1),
    Calc("ExistujeZVL_ST_2", kB, GetArg<&prezcele::ExistujeZVL_ST>, 2),
    Calc("ExistujeZVL_ST_3", kB, GetArg<&prezcele::ExistujeZVL_ST>, 3),
    Calc("ExistujeZVL_ST_4", kB, GetArg<&prezcele::ExistujeZVL_ST>, 4),
    Calc("ExistujeZVL_ST_5", kB, GetArg<&prezcele::ExistujeZVL_ST>, 5),
    Calc("ExistujeZVL_ST_6", kB, GetArg<&prezcele::ExistujeZVL_ST>, 6),
    Calc("ExistujeZVL_ST_7", kB, GetArg<&prezcele::ExistujeZVL_ST>, 7),
    Calc("ExistujeZVL_ST_8", kB, GetArg<&prezcele::ExistujeZVL_ST>, 8),
    Calc("ExistujeZVL_ST_9", kB, GetArg<&prezcele::ExistujeZVL_ST>, 9),
    Calc("ExistujeZVL_ST_10", kB, GetArg<&prezcele::ExistujeZVL_ST>, 10),
    Calc("ExistujeZVL_ST_11", kB, GetArg<&prezcele::ExistujeZVL_ST>, 11),
    Calc("ExistujeZVL_ST_12", kB, GetArg<&prezcele::ExistujeZVL_ST>, 12),
    Calc("ExistujeZVL_ST_13", kB, GetArg<&prezcele::ExistujeZVL_ST>, 13),
    Calc("ExistujeZVL_ST_14", kB, GetArg<&prezcele::ExistujeZVL_ST>, 14),
    Calc("ExistujeZVL_ST_15", kB, GetArg<&prezcele::ExistujeZVL_ST>, 15),
    Calc("ExistujeZVL_ST_16", kB, GetArg<&prezcele::ExistujeZVL_ST>, 16),
    Calc("ExistujeZVL_ST_17", kB, GetArg<&prezcele::ExistujeZVL_ST>, 17),
    Calc("ExistujeZVL_ST_18", kB, GetArg<&prezcele::ExistujeZVL_ST>, 18),
    Calc("ExistujeZVL_ST_19", kB, GetArg<&prezcele::ExistujeZVL_ST>, 19),
    Calc("ExistujeZVL_ST_20", kB, GetArg<&prezcele::ExistujeZVL_ST>, 20),
    Calc("ExistujeZVL_ST_21", kB, GetArg<&prezcele::ExistujeZVL_ST>, 21),
    Calc("ExistujeZVL_ST_22", kB, GetArg<&prezcele::ExistujeZVL_ST>, 22),
    Calc("ExistujeZVL_ST_23", kB, GetArg<&prezcele::ExistujeZVL_ST>, 23),
    Calc("ExistujeZVL_ST_24", kB, GetArg<&prezcele::ExistujeZVL_ST>, 24),
    Calc("ExistujeZVL_ST_25", kB, GetArg<&prezcele::ExistujeZVL_ST>, 25),
    Calc("ExistujeZVL_ST_26", kB, GetArg<&prezcele::ExistujeZVL_ST>, 26),
    Calc("ExistujeZVL_ST_27", kB, GetArg<&prezcele::ExistujeZVL_ST>, 27),
    Calc("ExistujeZVL_ST_28", kB, GetArg<&prezcele::ExistujeZVL_ST>, 28),
    Calc("ExistujeZVL_ST_29", kB, GetArg<&prezcele::ExistujeZVL_ST>, 29),
    Calc("ExistujeZVL_ST_30", kB, GetArg<&prezcele::ExistujeZVL_ST>, 30),
    Calc("ExistujeZVL_ST_31", kB, GetArg<&prezcele::ExistujeZVL_ST>, 31),
    Calc("ExistujeZVL_ST_32", kB, GetArg<&prezcele::ExistujeZVL_ST>, 32),
    Calc("ExistujeZVL_ST_33", kB, GetArg<&prezcele::ExistujeZVL_ST>, 33),
    Calc("ExistujeZVL_ST_34", kB, GetArg<&prezcele::ExistujeZVL_ST>, 34),
    Calc("ExistujeZVL_ST_35", kB, GetArg<&prezcele::ExistujeZVL_ST>, 35),
    Calc("ExistujeZVL_ST_36", kB, GetArg<&prezcele::ExistujeZVL_ST>, 36),
    Calc("ExistujeZVL_ST_37", kB, GetArg<&prezcele::ExistujeZVL_ST>, 37),
    Calc("ExistujeZVL_ST_38", kB, GetArg<&prezcele::ExistujeZVL_ST>, 38),
    Calc("ExistujeZVL_ST_39", kB, GetArg<&prezcele::ExistujeZVL_ST>, 39),
    Calc("ExistujeZVL_ST_40", kB, GetArg<&prezcele::ExistujeZVL_ST>, 40),
    Calc("ExistujeZVL_ST_41", kB, GetArg<&prezcele::ExistujeZVL_ST>, 41),
    Calc("ExistujeZVL_ST_42", kB, GetArg<&prezcele::ExistujeZVL_ST>, 42),
    Calc("ExistujeZVL_ST_43", kB, GetArg<&prezcele::ExistujeZVL_ST>, 43),
    Calc("ExistujeZVL_ST_44", kB, GetArg<&prezcele::ExistujeZVL_ST>, 44),
    Calc("ExistujeZVL_ST_45", kB, GetArg<&prezcele::ExistujeZVL_ST>, 45),
    Calc("ExistujeZVL_ST_46", kB, GetArg<&prezcele::ExistujeZVL_ST>, 46),
    Calc("ExistujeZVL_ST_47", kB, GetArg<&prezcele::ExistujeZVL_ST>, 47),
    Calc("ExistujeZVL_ST_48", kB, GetArg<&prezcele::ExistujeZVL_ST>, 48),
    Calc("ExistujeZVL_ST_49", kB, GetArg<&prezcele::ExistujeZVL_ST>, 49),
    Calc("ExistujeZVL_ST_50", kB, GetArg<&prezcele::ExistujeZVL_ST>, 50),
    Calc("ExistujeZVL_ST_51", kB, GetArg<&prezcele::ExistujeZVL_ST>, 51),
    Calc("ExistujeZVL_ST_52", kB, GetArg<&prezcele::ExistujeZVL_ST>, 52),
    Calc("ExistujeZVL_ST_53", kB, GetArg<&prezcele::ExistujeZVL_ST>, 53),
    Calc("ExistujeZVL_ST_54", kB, GetArg<&prezcele::ExistujeZVL_ST>, 54),
    Calc("ExistujeZVL_ST_55", kB, GetArg<&prezcele::ExistujeZVL_ST>, 55),
    Calc("ExistujeZVL_ST_56", kB, GetArg<&prezcele::ExistujeZVL_ST>, 56),
    Calc("ExistujeZVL_ST_57", kB, GetArg<&prezcele::ExistujeZVL_ST>, 57),
    Calc("ExistujeZVL_ST_58", kB, GetArg<&prezcele::ExistujeZVL_ST>, 58),
    Calc("ExistujeZVL_ST_59", kB, GetArg<&prezcele::ExistujeZVL_ST>, 59),
    Calc("ExistujeZVL_ST_60", kB, GetArg<&prezcele::ExistujeZVL_ST>, 60),
    Calc("ExistujeZVL_ST_61", kB, GetArg<&prezcele::ExistujeZVL_ST>, 61),
    Calc("ExistujeZVL_ST_62", kB, GetArg<&prezcele::ExistujeZVL_ST>, 62),
    Copy("LV_C", kS, kR, Majitel),
    Copy("PARCIS_C", kS, kR, Majitel),
    Copy("PARPOD_C", kS, kR, Majitel),
    Copy("PARDIL_C", kS, kR, Majitel),
    Copy("PARVYM_C", kS, kR, Majitel),
    Copy("DRUH_POZ_C", kS, kR, Majitel),
    Copy("PUPFL_C", kS, kR, Majitel),
    Copy("TEZB_VYP_C", kI, kR, Majitel),
    Copy("TEZB_MAX_C", kI, kR, Majitel),
    Copy("LesniPoz_C", kF, kR, Majitel),
    Copy("JinePoz_C", kF, kR, Majitel),
    Copy("RodneCis_C", kS, kR, Majitel),
    Copy("JmePrijm_C", kS, kR, Majitel),
    Copy("ICO_C", kS, kR, Majitel),
    Copy("ObchodJm_C", kS, kR, Majitel),
    Copy("Zastupce_C", kS, kR, Majitel),
    Copy("PSC_C", kI, kR, Majitel),
    Copy("AdrObec_C", kS, kR, Majitel),
    Copy("AdrUlice_C", kS, kR, Majitel),
    Copy("AdrCDomu_C", kS, kR, Majitel),
    Copy("Obec_C", kS, kR, Majitel),
    Copy("OSTATNI_C", kS, kR, Majitel),
    Copy("KOD_C", kI, kR, Majitel),
    Copy("DOPLKOD_C", kI, kR, Majitel),
    Copy("CISJEDN_C", kS, kR, Majitel),
    Copy("DATVYDANI_C", kS, kR, Majitel),
    Copy("UZIVATEL_C", kS, kR, Majitel),
    Copy("ZADATEL_C", kS, kR, Majitel),
    Copy("CISORG_C", kS, kR, Majitel),
    Copy("ODB_SPR_C", kS, kR, Majitel),
    Copy("NAJDATE_C", kS, kR, Majitel),
    Copy("NAJPLAT_C", kS, kR, Majitel),
    Copy("CJ_ROZHOD_C", kS, kR, Majitel),
    Copy("NAHRADA_C", kS, kR, Majitel),
    Copy("POZN_C", kS, kR, Majitel),
    Copy("UZIV_C", kS, kR, Majitel),
    Copy("DOHODA_C", kS, kR, Majitel),
    Copy("CjOU_C", kS, kR, Majitel),
    Copy("LES_URAD_nazev_C", kS, kR, Majitel, "LES_URAD_nazev_C1"),
    Copy("JmePrijmZpln_C", kS, kR, Majitel),
    Copy("PSCZpln_C", kS, kR, Majitel),
    Copy("EMailZpln_C", kS, kR, Majitel),
    Copy("ObecZpln_C", kS, kR, Majitel),
    Copy("TelefonZpln_C", kS, kR, Majitel),
    Copy("UliceZpln_C", kS, kR, Majitel),
    Copy("CDomuZpln_C", kS, kR, Majitel),
    Copy("FaxZpln_C", kS, kR, Majitel),
    Copy("VPred_C", kS, kR, Majitel),
    Copy("DnePred_C", kS, kR, Majitel),
    Copy("PrilohyPred_C", kS, kR, Majitel),
    Copy("ZastOU_C", kS, kR, Majitel),
    Copy("TEZB_VYCH_C", kI, kR, Majitel),
    Copy("ZAS_CEL_C", kI, kR, Majitel),
    Copy("PSC_txt_C", kS, kR, Majitel),
    Copy("PSK", kS, kRW, Skupina),
    Copy("PSK_XML", kS, kRW, Skupina, "PSK_XML", "PSK"),
    Copy("LT", kS, kRW, Skupina),
    Copy("SLT", kS, kRW, Skupina),
    Copy("STAN_RADA", kS, kR, Skupina),
    Copy("PRIB_VZD", kI, kRW, Skupina),
    Copy("HOSP_TVAR", kS, kRW, Skupina),
    Copy("TER_TYP", kS, kRW, Skupina),
    Copy("TER_TYP_Nazev", kS, kR, Skupina),
    Copy("Terenni_skupina", kS, kRW, Skupina),
    Copy("Uzivatel", kI, kRW, Skupina),
    Copy("HOSP_ZP", kI, kRW, Skupina),
    Copy("HOSP_ZP_Nazev", kS, kR, Skupina),
    Copy("PSK_P", kF, kRW, Skupina, "Plocha", "PSK_P"),
    Copy("PSK_P0", kF, kRW, Skupina),
    Copy("PSK_V", kF, kRW, Skupina),
    Copy("DAN", kS, kRW, Skupina),
    Copy("DAN_Nazev", kS, kR, Skupina),
    Copy("PSK_TEXT", kS, kRW, Skupina),
    Copy("KVAL_P", kI, kRW, Skupina),
    Copy("KAT_PAR_KOD", kI, kRW, Skupina),
    Copy("SKUPPARC", kS, kRW, Skupina),
    Copy("LES_URAD", kI, kRW, Skupina),
    Copy("KU_KOD", kI, kRW, Skupina),
    Copy("LES_URAD_Nazev", kS, kR, Skupina),
    Copy("KU_NAZ", kS, kR, Skupina),
    Copy("KVAL_P_nazev", kS, kR, Skupina),
    Copy("EVL_KOD", kS, kRW, Skupina),
    Copy("PO_KOD", kI, kRW, Skupina),
    Copy("CHKO_KOD", kI, kRW, Skupina),
    Copy("CHKO_Z_KOD", kI, kRW, Skupina),
    Copy("NP_KOD", kI, kRW, Skupina),
    Copy("NP_Z_KOD", kI, kRW, Skupina),
    Copy("NPP_KOD", kS, kRW, Skupina),
    Copy("NPR_KOD", kS, kRW, Skupina),
    Copy("PP_KOD", kI, kRW, Skupina),
    Copy("PR_KOD", kI, kRW, Skupina),
    Copy("SCHU_KOD", kI, kRW, Skupina),
    Copy("NMD_Text", kS, kR, Skupina),
    Copy("DTO_Text", kS, kR, Skupina),
    Copy("Kraj", kS, kR, Skupina, "KRAJ"),
    Copy("LES_URAD_NazevBezCis", kS, kR, Skupina, "LES_URAD_NazevBezCisla"),
    Calc("PSK_CELEOZNACENI", kS, Get<&prezcele::PSK_CELEOZNACENI>),
    Copy("ETAZ", kS, kRW, Etaz),
    Copy("HS", kI, kRW, Etaz),
    Copy("ETAZ_PP", kF, kRW, Etaz),
    Copy("ETAZ_PS", kF, kRW, Etaz),
    Copy("ETAZ_PSMenit", kB, kRW, Etaz),
    Copy("OBMYTI", kI, kRW, Etaz),
    Copy("OBN_DOBA", kI, kRW, Etaz),
    Copy("POC_OBNOVY", kI, kRW, Etaz),
    Copy("PROC_HS", kI, kR, Etaz),
    Copy("ODVOZ_TEZ", kS, kR, Etaz),
    Copy("VEK", kI, kRW, Etaz),
    Copy("ZAKM", kI, kRW, Etaz),
    Copy("M_Z_ZASOBY", kI, kRW, Etaz),
    Copy("KVAL_HS", kI, kRW, Etaz),
    Copy("Rok_zjisteni_zasoby", kI, kRW, Etaz),
    Copy("MZDi", kI, kRW, Etaz),  // the storey's MZDi stores its MZD
    Copy("MZDs", kS, kRW, Etaz),
    Copy("MZD", kI, kR, Etaz),
    Copy("HOSP_TV", kS, kRW, Etaz),
    Copy("PRO_P", kF, kRW, Etaz),
    Copy("PRO_PMenit", kB, kRW, Etaz),
    Copy("PRO_NAL", kS, kRW, Etaz),
    Copy("PRO_NALi", kI, kR, Etaz),
    Copy("PRO_POC", kI, kRW, Etaz),
    Copy("TV_P", kF, kRW, Etaz),
    Copy("TV_PMenit", kB, kRW, Etaz),
    Copy("TV_NAL", kS, kRW, Etaz),
    Copy("TV_NALi", kI, kR, Etaz),
    Copy("TV_POC", kI, kRW, Etaz),
    Copy("TO_P", kF, kRW, Etaz),
    Copy("TO_PMenit", kB, kRW, Etaz),
    Copy("TO_NAL", kS, kRW, Etaz),
    Copy("TO_DUVOD", kS, kRW, Etaz),
    Copy("TO_ZPUSOB", kS, kRW, Etaz),
    Copy("EKOL_HOD", kS, kRW, Etaz),
    Copy("TVYB_P", kF, kRW, Etaz),
    Copy("TVYB_NAL", kS, kRW, Etaz),
    Alias("ProcentoTODleObmObn", kI, kR, "PROC_HS"),
    Copy("MZDDleHS", kI, kR, Etaz),
    Copy("MZDzeZales", kI, kR, Etaz),
    Copy("ZP_TEZ_ST", kI, kRW, Etaz),
    Copy("TER_TYP_ST", kI, kRW, Etaz),
    Copy("NALEH_ST", kI, kRW, Etaz),
    Copy("ZAL_DRUH_ETAZ", kS, kR, Etaz),
    Copy("ZAL_P_ETAZ", kF, kRW, Etaz),
    Copy("ZAL_P_TAX", kF, kRW, Etaz),
    Copy("ZastoupeniDrevin", kI, kR, Etaz),
    Copy("ZastoupeniDrevinZal", kI, kR, Etaz),
    Copy("Etaz_ZAS_CELK", kI, kR, Etaz),
    Copy("Etaz_ZAS_HA", kI, kR, Etaz),
    Copy("Etaz_OBJ_SOUS", kI, kR, Etaz),
    Copy("EtazN_ObjemHaTV", kI, kR, Etaz),
    Copy("Etaz_TV", kI, kR, Etaz),
    Copy("Etaz_TO", kI, kR, Etaz),
    Copy("RedukovanaPlochaEtDleZasoby", kF, kR, Etaz),
    Copy("PocitaneZakmeneniFlo", kF, kR, Etaz),
    Copy("PocitaneZakmeneniInt", kI, kR, Etaz),
    Copy("VekovyStupen", kI, kR, Etaz),
    Copy("NejmensiTabulkovaZasoba", kI, kR, Etaz),
    Copy("MusiBytMZD", kB, kR, Etaz),
    Copy("JeIndex_vxyz", kB, kR, Etaz),
    Copy("DruhVykonu", kI, kR, Etaz),
    Copy("zasahDlePHS", kS, kR, Etaz),
    Copy("IEtaze", kI, kR, Etaz),
    Copy("VsechnyMZDr", kS, kR, Etaz),
    Calc("MusiBytMZDi", kI, Get<&prezcele::MusiBytMZDi>),
    Calc("MusiBytDTOi", kI, Get<&prezcele::MusiBytDTOi>),
    Calc("JeToHolina", kI, Get<&prezcele::JeToHolina>),
    Calc("PosledniDrevina", kI, Get<&prezcele::PosledniDrevina>),
    Calc("POSKOZ_R26ZaEtaz", kI, GetArg<&prezcele::POSKOZ_ZaEtaz>, 26),
    Calc("POSKOZ_R26_17ZaEtaz", kI, GetArg<&prezcele::POSKOZ_ZaEtaz>, 2617),
    CopyK("DR_ZKR", kS, kRW, DrevinaK, nullptr, " "),
    Copy("DR_KOD", kI, kR, DrevinaK),
    Copy("ZAST", kI, kRW, DrevinaK),
    Copy("TLOUSTKA", kI, kRW, DrevinaK),
    Copy("VYSKA", kI, kRW, DrevinaK),
    Copy("BON_A", kI, kRW, DrevinaK),
    Copy("ZAS_TAB_HA", kI, kRW, DrevinaK),
    Copy("DR_ZAS_HA", kI, kRW, DrevinaK),
    Copy("DR_ZAS_CEL", kI, kRW, DrevinaK),
    Copy("POCET_KMENU", kI, kRW, DrevinaK),
    Copy("POCET_KMENUVypocteny", kI, kR, DrevinaK),
    Copy("VYCETNI_ZAKLADNA", kF, kRW, DrevinaK),
    Copy("VYCETNI_ZAKLADNATabul", kF, kR, DrevinaK),
    Copy("GEN_KLAS", kS, kRW, DrevinaK),
    Copy("VYB_STR", kS, kRW, DrevinaK),
    Copy("VYB_STRInt", kI, kRW, DrevinaK),
    Copy("DR_PUVOD", kS, kRW, DrevinaK),
    Copy("DR_PUVOD_nazev", kS, kR, DrevinaK),
    Copy("HMOT", kF, kR, DrevinaK),
    Copy("IMISE", kS, kRW, DrevinaK),
    Copy("PROC_SOUS", kI, kRW, DrevinaK),
    Copy("OBJ_SOUS", kI, kRW, DrevinaK),
    Copy("DR_KVAL", kS, kRW, DrevinaK),
    Copy("BON_R", kI, kRW, DrevinaK),
    Copy("BON_RVyhl", kI, kRW, DrevinaK),
    Copy("Vi", kF, kRW, DrevinaK),
    Copy("METODA_ZJISTENI_PRIRUSTU", kI, kRW, DrevinaK),
    Copy("DR_CBP", kI, kRW, DrevinaK),
    Copy("PLOCHA_DREVINY", kF, kR, DrevinaK),
    Copy("POC_JEHL", kI, kRW, DrevinaK),
    Copy("ZPZADZAS", kS, kRW, DrevinaK),
    Copy("DR_STAV_ZPRAC", kS, kRW, DrevinaK),
    Copy("N_ProcentoTV", kI, kRW, DrevinaK),
    Copy("N_ObjemHaTV", kI, kRW, DrevinaK),
    Copy("DR_TV", kI, kRW, DrevinaK),
    Copy("KontrolniN_ObjemHaTV", kI, kR, DrevinaK),
    Copy("ZpZadTV", kS, kRW, DrevinaK),
    Copy("TV_STAV_ZPRAC", kS, kRW, DrevinaK),
    Copy("DR_TO", kI, kRW, DrevinaK),
    Copy("ZpZadTO", kS, kRW, DrevinaK),
    Copy("TO_STAV_ZPRAC", kS, kRW, DrevinaK),
    Copy("DR_TVYB", kI, kRW, DrevinaK),
    CopyK("Jehlicnaty", kB, kR, DrevinaK, nullptr, "TRUE"),
    Copy("RedukovanaPlochaDrDleZasoby", kF, kR, DrevinaK),
    Copy("VypoctenaTabulkovaZasoba", kI, kR, DrevinaK),
    Copy("VypoctenaDR_ZAS_HAzTabulek", kI, kR, DrevinaK),
    Copy("KontrolniDR_ZAS_CEL", kI, kR, DrevinaK),
    Copy("StihlKoef", kF, kR, Drevina),
    Copy("KontrolniDR_ZAS_HA", kI, kR, DrevinaK, "KontrolniDR_ZAS_HADleETAZ_PS"),
    Copy("VypoctenaDR_ZAS_CELzTabulek", kI, kR, DrevinaK, "VypoctenaDR_ZAS_CELzTabulekDleETAZ_PS"),
    Calc("POSKOZ_R26", kI, Get<&prezcele::POSKOZ_R26>),
    Copy("POSKOZ_D", kI, kR, PoskozeniK),
    Copy("POSKOZ_R", kI, kR, PoskozeniK),
    Copy("POSKOZ_ST", kI, kR, PoskozeniK),
    Copy("POSKOZ_R10", kI, kR, PoskozeniK),
    Calc("POSKOZ_RZaEtaz", kI, Get<&prezcele::POSKOZ_RZaEtaz>),
    CopyK("Jehlicnaty_ZAL", kB, kR, ZalesneniK, nullptr, "TRUE"),
    Copy("ZAL_DRUH", kS, kR, ZalesneniK),
    Copy("ZAL_P", kF, kR, ZalesneniK),
    Copy("ZAL_DR", kS, kR, ZalesneniK),
    Copy("ZAL_DR_P", kI, kR, ZalesneniK),
    Copy("ZAL_P_st", kS, kR, ZalesneniK),
    Copy("JP", kI, kR, JinyPozemek),
    Copy("JP_PUPFL", kS, kR, JinyPozemek),
    Copy("JP_P0", kF, kR, JinyPozemek),
    Copy("JP_P", kF, kR, JinyPozemek),
    Copy("JP_V", kF, kR, JinyPozemek),
    Copy("JP_P_st", kS, kR, JinyPozemek),
    Copy("JP_V_st", kS, kR, JinyPozemek),
    Copy("DRUH_POZ_JP", kS, kR, JinyPozemek),
    Copy("JP_VYUZ", kS, kR, JinyPozemek),
    Copy("JP_DRUH", kS, kR, JinyPozemek),
    Copy("MAJ_KOD_JP", kS, kR, JinyPozemek),
    Copy("MAJ_DRUH_JP", kI, kR, JinyPozemek),
    Copy("MAJ_NAZ_JP", kS, kR, JinyPozemek),
    Copy("LES_URAD_JP", kI, kR, JinyPozemek),
    Copy("KU_KOD_JP", kI, kR, JinyPozemek),
    Copy("KU_NAZ_JP", kS, kR, JinyPozemek),
    Copy("KVAL_P_JP", kI, kR, JinyPozemek),
    Copy("KAT_PAR_KOD_JP", kI, kR, JinyPozemek),
    Copy("SKUPPARC_JP", kS, kR, JinyPozemek),
    Copy("LES_URAD_JP_Nazev", kS, kR, JinyPozemek, "LES_URAD_Nazev"),
    Copy("BZL", kI, kR, Bezlesi),
    Copy("BZL_P0", kF, kR, Bezlesi),
    Copy("BZL_P", kF, kR, Bezlesi),
    Copy("BZL_V", kF, kR, Bezlesi),
    Copy("BZL_P_st", kS, kR, Bezlesi),
    Copy("BZL_V_st", kS, kR, Bezlesi),
    Copy("BZL_VYUZ", kS, kR, Bezlesi),
    Copy("BZL_DRUH", kS, kR, Bezlesi),
    Copy("LES_URAD_BZL", kI, kR, Bezlesi),
    Copy("KU_KOD_BZL", kI, kR, Bezlesi),
    Copy("LES_URAD_BZL_nazev", kS, kR, Bezlesi),
    Copy("KU_NAZ_BZL", kS, kR, Bezlesi),
    Copy("KVAL_P_BZL", kI, kR, Bezlesi),
    Copy("KAT_PAR_KOD_BZL", kI, kR, Bezlesi),
    Copy("SKUPPARC_BZL", kS, kR, Bezlesi),
    Copy("OST", kI, kR, Ostatni),
    Copy("OST_P0", kF, kR, Ostatni),
    Copy("OST_P", kF, kR, Ostatni),
    Copy("OST_V", kF, kR, Ostatni),
    Copy("OST_P_st", kS, kR, Ostatni),
    Copy("OST_V_st", kS, kR, Ostatni),
    Copy("OST_VYUZ", kS, kR, Ostatni),
    Copy("OP_DRUH", kS, kR, Ostatni),
    Copy("LES_URAD_OST", kI, kR, Ostatni),
    Copy("KU_KOD_OST", kI, kR, Ostatni),
    Copy("KVAL_P_OST", kI, kR, Ostatni),
    Copy("DRUH_POZ_OST", kS, kR, Ostatni),
    Copy("POT_VLAST_OST", kI, kR, Ostatni),
    Copy("SKUPPARC_OST", kS, kR, Ostatni),
    Alias("OP", kI, kR, "OST"),
    Copy("OP_P_XML", kS, kR, Ostatni),
    Copy("OP_P0_XML", kS, kR, Ostatni),
    Copy("OP_V_XML", kS, kR, Ostatni),
    Copy("OP_VYUZ", kS, kR, Ostatni),
    Calc("OddDilPorPskEtMinus", kS, Get<&prezcele::OddDilPorPskEtMinus>),
    Copy("CisloDokladu", kI, kR, Radek),
    Copy("DruhUkonu", kS, kR, Radek),
    Copy("DruhPohybu", kI, kR, Radek),
    Copy("Vykon", kI, kR, Radek),
    Copy("PodVykon", kI, kR, Radek),
    Copy("PrirustekHoliny", kI, kR, Radek),
    Copy("NazevCinnosti", kS, kR, Radek),
    Copy("Rok_EV", kI, kR, Radek, "Rok"),
    Copy("Mesic_EV", kI, kR, Radek, "Mesic"),
    Copy("Drevina_EV", kS, kR, Radek, "Drevina"),
    Copy("Plocha_EV", kF, kR, Radek, "Plocha"),
    Copy("Mnozstvi_EV", kF, kR, Radek, "Mnozstvi"),
    Copy("Poznamka_EV", kS, kR, Radek, "Poznamka"),
    Copy("Kod_EV", kI, kR, Radek, "Kod"),
    Copy("Srafa_EV", kS, kR, Radek, "Srafa"),
    Copy("JeMZD_EV", kS, kR, Radek, "JeMZD"),
    Calc("CisMAJ_KODvPoradku", kI, Get<&prezcele::CisMAJ_KODvPoradku>),
    Calc("CisMAJ_DRUHvPoradku", kI, Get<&prezcele::CisMAJ_DRUHvPoradku>),
    Calc("CisPAS_OHRvPoradku", kI, Get<&prezcele::CisPAS_OHRvPoradku>),
    Calc("CisOLHvPoradku", kI, Get<&prezcele::CisOLHvPoradku>),
    Calc("CisLES_OBLvPoradku", kI, Get<&prezcele::CisLES_OBLvPoradku>),
    Calc("CisSDR_PORvPoradku", kI, Get<&prezcele::CisSDR_PORvPoradku>),
    Calc("CisDRUH_POZvPoradku", kI, Get<&prezcele::CisDRUH_POZvPoradku>),
    Calc("CisORG_UROVEN1vPoradku", kI, Get<&prezcele::CisORG_UROVEN1vPoradku>),
    Calc("CisORG_UROVEN2vPoradku", kI, Get<&prezcele::CisORG_UROVEN2vPoradku>),
    Calc("CisLES_URADvPoradku", kI, Get<&prezcele::CisLES_URADvPoradku>),
    Calc("CisKU_KODvPoradku", kI, Get<&prezcele::CisKU_KODvPoradku>),
    Calc("CisKVAL_PvPoradku", kI, Get<&prezcele::CisKVAL_PvPoradku>),
    Calc("CisTER_TYPvPoradku", kI, Get<&prezcele::CisTER_TYPvPoradku>),
    Calc("CisPLT_PSKvPoradku", kI, Get<&prezcele::CisPLT_PSKvPoradku>),
    Calc("CisHOSP_ZPvPoradku", kI, Get<&prezcele::CisHOSP_ZPvPoradku>),
    Calc("CisDANvPoradku", kI, Get<&prezcele::CisDANvPoradku>),
    Calc("CisPOT_VLASTvPoradku", kI, Get<&prezcele::CisPOT_VLASTvPoradku>),
    Calc("CisPLT_BZLvPoradku", kI, Get<&prezcele::CisPLT_BZLvPoradku>),
    Calc("CisHSvPoradku", kI, Get<&prezcele::CisHSvPoradku>),
    Calc("CisM_Z_ZASOBYvPoradku", kI, Get<&prezcele::CisM_Z_ZASOBYvPoradku>),
    Calc("CisPRO_NALvPoradku", kI, Get<&prezcele::CisPRO_NALvPoradku>),
    Calc("CisTV_NALvPoradku", kI, Get<&prezcele::CisTV_NALvPoradku>),
    Calc("CisTO_NALvPoradku", kI, Get<&prezcele::CisTO_NALvPoradku>),
    Calc("CisZAL_DRUHvPoradku", kI, Get<&prezcele::CisZAL_DRUHvPoradku>),
    Calc("CisTO_ZPUSOBvPoradku", kI, Get<&prezcele::CisTO_ZPUSOBvPoradku>),
    Calc("CisTO_DUVOD_nazevvPoradku", kI, Get<&prezcele::CisTO_DUVOD_nazevvPoradku>),
    Calc("CisHOSP_TVvPoradku", kI, Get<&prezcele::CisHOSP_TVvPoradku>),
    Calc("CisIMISEvPoradku", kI, Get<&prezcele::CisIMISEvPoradku>),
    Calc("CisZVL_STATUTvPoradku", kI, Get<&prezcele::CisZVL_STATUTvPoradku>),
    Calc("CisPOSKOZ_DvPoradku", kI, Get<&prezcele::CisPOSKOZ_DvPoradku>),
    Calc("CisBZL_DRUHvPoradku", kI, Get<&prezcele::CisBZL_DRUHvPoradku>),
    Calc("CisJP_DRUHvPoradku", kI, Get<&prezcele::CisJP_DRUHvPoradku>),
    Calc("CisOP_DRUHvPoradku", kI, Get<&prezcele::CisOP_DRUHvPoradku>),
    Calc("OznSkupinyvPoradku", kI, Get<&prezcele::OznSkupinyvPoradku>),
    Calc("OznEtazevPoradku", kI, Get<&prezcele::OznEtazevPoradku>),
    Calc("LTvPoradku", kI, Get<&prezcele::LTvPoradku>),
    Calc("HolinaAVek0vPoradku", kI, Get<&prezcele::HolinaAVek0vPoradku>),
    Calc("Vek0aZakmvPoradku", kI, Get<&prezcele::Vek0aZakmvPoradku>),
    Calc("BON_AvPoradku", kI, Get<&prezcele::BON_AvPoradku>),
    Calc("DR_ZKRvPoradku", kI, Get<&prezcele::DR_ZKRvPoradku>),
    Calc("ZAL_DRvPoradku", kI, Get<&prezcele::ZAL_DRvPoradku>),
    Calc("VyskaAVekVPoradku", kI, Get<&prezcele::VyskaAVekVPoradku>),
    Calc("MAJ_KOD_BAR", kI, Get<&prezcele::MAJ_KOD_BAR>),
    Calc("HOSP_ZP_BAR", kI, Get<&prezcele::HOSP_ZP_BAR>),
    Calc("ETAZ_PS_BAR", kI, Get<&prezcele::ETAZ_PS_BAR>),
    Calc("MZDs_BAR", kI, Get<&prezcele::MZDs_BAR>),
    Calc("ZAST_BAR", kI, Get<&prezcele::ZAST_BAR>),
    Calc("BON_A_BAR", kI, Get<&prezcele::BON_A_BAR>),
    Calc("DR_ZAS_HA_BAR", kI, Get<&prezcele::DR_ZAS_HA_BAR>),
    Calc("DR_ZAS_CEL_BAR", kI, Get<&prezcele::DR_ZAS_CEL_BAR>),
    Calc("POCET_KMENU_BAR", kI, Get<&prezcele::POCET_KMENU_BAR>),
    Calc("VYCETNI_ZAKLADNA_BAR", kI, Get<&prezcele::VYCETNI_ZAKLADNA_BAR>),
    Calc("ZAL_P_st_BAR", kI, Get<&prezcele::ZAL_P_st_BAR>),
    Calc("AlesponJednoZAL_P_st_BAR", kI, Get<&prezcele::AlesponJednoZAL_P_st_BAR>),
    Calc("KonfliktBarevVZasobach", kI, Get<&prezcele::KonfliktBarevVZasobach>),
    Calc("SediBarvaZasob_a_M_Z_ZASOBY", kI, Get<&prezcele::SediBarvaZasob_a_M_Z_ZASOBY>),
    Calc("PredchZadZasob", kI, Get<&prezcele::PredchZadZasob>),
    Action("OzviSeNaCiselnik", &prezcele::OzviSeNaCiselnik),
    Action("OzviSeNaOznSkupiny", &prezcele::OzviSeNaOznSkupiny),
    Action("OzviSeNaOznEtaze", &prezcele::OzviSeNaOznEtaze),
    Action("OzviSeNaLT", &prezcele::OzviSeNaLT),
    Action("OzviSeHolinaAVek0", &prezcele::OzviSeHolinaAVek0),
    Action("OzviSeZakmAVek0", &prezcele::OzviSeZakmAVek0),
    Action("OzviSeZakmVetsi", &prezcele::OzviSeZakmVetsi),
    Action("OzviSeNaDR_ZKR", &prezcele::OzviSeNaDR_ZKR),
    Action("OzviSeNaZnovuDR_ZKR", &prezcele::OzviSeNaZnovuDR_ZKR),
    Action("OzviSeNaProcentaZalesneni", &prezcele::OzviSeNaProcentaZalesneni),
    Action("OzviSeNaStihlKoef", &prezcele::OzviSeNaStihlKoef),
    Action("OzviSeNaVyskaAVek", &prezcele::OzviSeNaVyskaAVek),
    Action("OzviSeEtazVyplnena", &prezcele::OzviSeEtazVyplnena),
    Action("OzviSeMZDNesmiByt", &prezcele::OzviSeMZDNesmiByt),
    Action("OzviSeNaMZDzeZales", &prezcele::OzviSeNaMZDzeZales),
    Action("OzviSeNaBON_AvPoradku", &prezcele::OzviSeNaBON_AvPoradku),
    Action("OzviSeNaKonfliktBarev", &prezcele::OzviSeNaKonfliktBarev),
    Action("OzviSeNaStejnouDR_ZKR", &prezcele::OzviSeNaStejnouDR_ZKR),
    Action("UpravDIL", &prezcele::UpravDIL),
    Action("UpravPOR", &prezcele::UpravPOR),
    Action("UpravDAN", &prezcele::UpravDAN),
    Action("UpravPSK", &prezcele::UpravPSK),
    Action("UpravETAZ", &prezcele::UpravETAZ),
    Action("UpravLT", &prezcele::UpravLT),
    Action("UpravDR_ZKR", &prezcele::UpravDR_ZKR),
    Action("UpravZAL_DR", &prezcele::UpravZAL_DR),
    Action("UpravGEN_KLAS", &prezcele::UpravGEN_KLAS),
    Action("DuplicitaDIL", &prezcele::DuplicitaDIL),
    Action("DuplicitaPOR", &prezcele::DuplicitaPOR),
    Action("DoplnSLT", &prezcele::DoplnSLT),
    Alias("DoplnSLT1", kB, kW, "DoplnSLT"),
    Action("DoplnOznPSKdleEtazi", &prezcele::DoplnOznPSKdleEtazi),
    Action("DoplnTerenniSkupinu", &prezcele::DoplnTerenniSkupinu),
    Action("PrvniMistoPSKDleVORNADoPozn", &prezcele::PrvniMistoPSKDleVORNADoPozn),
    Action("SpoctiPLT_PSK", &prezcele::SpoctiPLT_PSK),
    Action("SpoctiPLT_BZL", &prezcele::SpoctiPLT_BZL),
    Action("DoplnEtazZPSK", &prezcele::DoplnEtazZPSK),
    Action("DoplnEtaz_PS", &prezcele::DoplnEtaz_PS),
    Action("DoplnEtaz_PSDlePODIL_ET", &prezcele::DoplnEtaz_PSDlePODIL_ET),
    Action("DoplnPODIL_ETdleETAZ_PS", &prezcele::DoplnPODIL_ETdleETAZ_PS),
    Action("M_Z_ZASOBYVypln4", &prezcele::M_Z_ZASOBYVypln4),
    Action("HOSP_TVnaV", &prezcele::HOSP_TVnaV),
    Action("NastavVedleDoEtaze", &prezcele::NastavVedleDoEtaze),
    Action("DoplnRok_zjisteni_zasoby", &prezcele::DoplnRok_zjisteni_zasoby),
    Action("DoplnKategorii", &prezcele::DoplnKategorii),
    Action("DoplnZvlSt", &prezcele::DoplnZvlSt),
    Action("DoplnOchrPrirDleKategPor_PSK", &prezcele::DoplnOchrPrirDleKategPor_PSK),
    Action("DoplnOchrPrirDleKategPor_BZL", &prezcele::DoplnOchrPrirDleKategPor_BZL),
    Action("DoplnOchrPrirDleKategPor_JP", &prezcele::DoplnOchrPrirDleKategPor_JP),
    Action("DoplnOchrPrirDleKategPor_OST", &prezcele::DoplnOchrPrirDleKategPor_OST),
    Action("DoplnOchrPrirDleKategPor_DoPorostu", &prezcele::DoplnOchrPrirDleKategPor_DoPorostu),
    Action("DoplnPoznamkuDleKategPor_PSK", &prezcele::DoplnPoznamkuDleKategPor_PSK),
    Action("DoplnPoznamkuDleKategPor_BZL", &prezcele::DoplnPoznamkuDleKategPor_BZL),
    Action("DoplnPoznamkuDleKategPor_JP", &prezcele::DoplnPoznamkuDleKategPor_JP),
    Action("DoplnPoznamkuDleKategPor_OST", &prezcele::DoplnPoznamkuDleKategPor_OST),
    Action("PridejDrevinu", &prezcele::PridejDrevinu),
    Action("ZeptejSeAPridejDrevinu", &prezcele::ZeptejSeAPridejDrevinu),
    Action("PridejZalesneni", &prezcele::PridejZalesneni),
    Action("PridejZalesneniPL", &prezcele::PridejZalesneniPL),
    Action("PridejPoskozeni", &prezcele::PridejPoskozeni),
    Action("SmazPoskozeni0", &prezcele::SmazPoskozeni0),
    Action("ZrusZalesneni", &prezcele::ZrusZalesneni),
    Action("UpravPlochyZalesneni", &prezcele::UpravPlochyZalesneni),
    Action("UpravProcentaZalesneni", &prezcele::UpravProcentaZalesneni),
    Action("SpoctiZAL_P", &prezcele::SpoctiZAL_P),
    Action("NastavNaPrvniDrevinu", &prezcele::NastavNaPrvniDrevinu),
    Action("NastavNaDalsiDrevinu", &prezcele::NastavNaDalsiDrevinu),
    Action("NastavProvadetExitDreviny", &prezcele::NastavProvadetExitDreviny),
    Action("NastavNeProvadetExitDreviny", &prezcele::NastavNeProvadetExitDreviny),
    Action("NastavZobrazovatPoskozeni", &prezcele::NastavZobrazovatPoskozeni),
    Action("NastavNeZobrazovatPoskozeni", &prezcele::NastavNeZobrazovatPoskozeni),
    Action("NastavNabizetZast100", &prezcele::NastavNabizetZast100),
    Action("ObnovObrazovku", &prezcele::ObnovObrazovku),
    Action("VypoctiBonA", &prezcele::VypoctiBonA),
    Action("ZeptejSeAVypoctiBonA", &prezcele::ZeptejSeAVypoctiBonA),
    Action("ZeptejSeAVypoctiVsechnyBonAvEtazi", &prezcele::ZeptejSeAVypoctiVsechnyBonAvEtazi),
    Action("VypoctiZasoby", &prezcele::VypoctiZasoby),
    Action("Zasoba_z_TL_ST", &prezcele::Zasoba_z_TL_ST),
    Action("VypoctiVsechnyZasobyvEtazi", &prezcele::VypoctiVsechnyZasobyvEtazi),
    Action("DopoctiPoDR_ZAS_CEL", &prezcele::DopoctiPoDR_ZAS_CEL),
    Action("DopoctiPoDR_ZAS_HA", &prezcele::DopoctiPoDR_ZAS_HA),
    Action("DopoctiPoPOCET_KMENU", &prezcele::DopoctiPoPOCET_KMENU),
    Action("DopoctiPoVYCETNI_ZAKLADNA", &prezcele::DopoctiPoVYCETNI_ZAKLADNA),
    Action("DopoctiTV", &prezcele::DopoctiTV),
    Action("DopoctiDRTV_Proc", &prezcele::DopoctiDRTV_Proc),
    Action("DopoctiTVHa_Proc", &prezcele::DopoctiTVHa_Proc),
    Action("DopoctiZAL_DR_P", &prezcele::DopoctiZAL_DR_P),
    Action("VypoctiZastoupeni", &prezcele::VypoctiZastoupeni),
    Action("VypoctiParcialniPlochy", &prezcele::VypoctiParcialniPlochy),
    Action("vypoctiDR_TOPoTBH", &prezcele::vypoctiDR_TOPoTBH),
    Action("VypoctiZakmeneni", &prezcele::VypoctiZakmeneni),
    Action("VypoctiObmytiObnDobu", &prezcele::VypoctiObmytiObnDobu),
    Action("VypoctiHOSP_ZP", &prezcele::VypoctiHOSP_ZP),
    Action("DoplnMZD", &prezcele::DoplnMZD),
    Action("VypoctiHospSoub", &prezcele::VypoctiHospSoub),
    Action("NavrhniPror", &prezcele::NavrhniPror),
    Action("NavrhniTVJenPlochu", &prezcele::NavrhniTVJenPlochu),
    Action("NavrhniTVDleVyhlPuv", &prezcele::NavrhniTVDleVyhlPuv),
    Action("NavrhniTVPuv", &prezcele::NavrhniTVPuv),
    Action("NavrhniTVDleVyhl", &prezcele::NavrhniTVDleVyhl),
    Action("NavrhniJenKubikyTVTabul", &prezcele::NavrhniJenKubikyTVTabul),
    Action("NavrhniKubikyTVTabulVynechModre", &prezcele::NavrhniKubikyTVTabulVynechModre),
    Action("NavrhniTO", &prezcele::NavrhniTO),
    Action("NavrhniZalesneni", &prezcele::NavrhniZalesneni),
    Action("NavrhniZasahDlePHS", &prezcele::NavrhniZasahDlePHS),
    Action("ZeptejZrusZasahy", &prezcele::ZeptejZrusZasahy),
    Calc("ProvadetDrevinaExit", kI, Get<&prezcele::ProvadetDrevinaExit>),
    Calc("ZobrazovatPoskozeni", kI, Get<&prezcele::ZobrazovatPoskozeni>),
    Calc("KonStavKurovce0", kI, GetArg<&prezcele::KonStavKurovce>, 0),
    Calc("PrirustekKurovce1", kI, GetArg<&prezcele::PrirustekKurovce>, 1),
    Calc("UbytekKurovce1", kI, GetArg<&prezcele::UbytekKurovce>, 1),
    Calc("KonStavKurovce1", kI, GetArg<&prezcele::KonStavKurovce>, 1),
    Calc("PrirustekKurovce2", kI, GetArg<&prezcele::PrirustekKurovce>, 2),
    Calc("UbytekKurovce2", kI, GetArg<&prezcele::UbytekKurovce>, 2),
    Calc("KonStavKurovce2", kI, GetArg<&prezcele::KonStavKurovce>, 2),
    Calc("PrirustekKurovce3", kI, GetArg<&prezcele::PrirustekKurovce>, 3),
    Calc("UbytekKurovce3", kI, GetArg<&prezcele::UbytekKurovce>, 3),
    Calc("KonStavKurovce3", kI, GetArg<&prezcele::KonStavKurovce>, 3),
    Calc("PrirustekKurovce4", kI, GetArg<&prezcele::PrirustekKurovce>, 4),
    Calc("UbytekKurovce4", kI, GetArg<&prezcele::UbytekKurovce>, 4),
    Calc("KonStavKurovce4", kI, GetArg<&prezcele::KonStavKurovce>, 4),
    Calc("PrirustekKurovce5", kI, GetArg<&prezcele::PrirustekKurovce>, 5),
    Calc("UbytekKurovce5", kI, GetArg<&prezcele::UbytekKurovce>, 5),
    Calc("KonStavKurovce5", kI, GetArg<&prezcele::KonStavKurovce>, 5),
    Calc("PrirustekKurovce6", kI, GetArg<&prezcele::PrirustekKurovce>, 6),
    Calc("UbytekKurovce6", kI, GetArg<&prezcele::UbytekKurovce>, 6),
    Calc("KonStavKurovce6", kI, GetArg<&prezcele::KonStavKurovce>, 6),
    Calc("PrirustekKurovce7", kI, GetArg<&prezcele::PrirustekKurovce>, 7),
    Calc("UbytekKurovce7", kI, GetArg<&prezcele::UbytekKurovce>, 7),
    Calc("KonStavKurovce7", kI, GetArg<&prezcele::KonStavKurovce>, 7),
    Calc("PrirustekKurovce8", kI, GetArg<&prezcele::PrirustekKurovce>, 8),
    Calc("UbytekKurovce8", kI, GetArg<&prezcele::UbytekKurovce>, 8),
    Calc("KonStavKurovce8", kI, GetArg<&prezcele::KonStavKurovce>, 8),
    Calc("PrirustekKurovce9", kI, GetArg<&prezcele::PrirustekKurovce>, 9),
    Calc("UbytekKurovce9", kI, GetArg<&prezcele::UbytekKurovce>, 9),
    Calc("KonStavKurovce9", kI, GetArg<&prezcele::KonStavKurovce>, 9),
    Calc("PrirustekKurovce10", kI, GetArg<&prezcele::PrirustekKurovce>, 10),
    Calc("UbytekKurovce10", kI, GetArg<&prezcele::UbytekKurovce>, 10),
    Calc("KonStavKurovce10", kI, GetArg<&prezcele::KonStavKurovce>, 10),
    Calc("PrirustekKurovce11", kI, GetArg<&prezcele::PrirustekKurovce>, 11),
    Calc("UbytekKurovce11", kI, GetArg<&prezcele::UbytekKurovce>, 11),
    Calc("KonStavKurovce11", kI, GetArg<&prezcele::KonStavKurovce>, 11),
    Calc("PrirustekKurovce12", kI, GetArg<&prezcele::PrirustekKurovce>, 12),
    Calc("UbytekKurovce12", kI, GetArg<&prezcele::UbytekKurovce>, 12),
    Calc("KonStavKurovce12", kI, GetArg<&prezcele::KonStavKurovce>, 12),
    Action("NastavNezobrazovatNMD_DTO", &prezcele::NastavNezobrazovatNMD_DTO),
};

// The element property a copy row reads or writes, looked up once per class
// of element (a level's elements are of one class).
struct TPcCache {
  // The class the last read was resolved for; null until the first read, which makes the first
  // comparison in ElementProp fail and starts the lookup. Reading and writing have separate pairs
  // because a row may use two properties: with one shared pair, a write to PSK_P after a read of
  // Plocha would find the class unchanged and write Plocha.
  const TClassInfo* readClass = nullptr;
  const TPropInfo* readProp = nullptr;
  // Stays null for a row that is not written, and for rows served by a routine or an alias.
  const TClassInfo* writeClass = nullptr;
  const TPropInfo* writeProp = nullptr;
};

// Texts, floating-point numbers and ordinal values (integers, booleans,
// enumerations) travel differently: a row and its element property agree.
int KindFamily(rtl::TypeKind kind) {
  // Texts are 0, floating-point numbers 1, every other kind 2. The numbers have no meaning beyond
  // being compared with those of TypeFamily, so the two functions have to change together.
  if (kind == rtl::tkLString || kind == rtl::tkString) return 0;
  return kind == rtl::tkFloat ? 1 : 2;
}
// The same three groups from the row's side: kS gives 0, kF gives 1, and kI, kB and kE give 2. An
// integer row over a boolean property therefore passes the check, and an integer row over a
// floating-point one does not.
int TypeFamily(TPcType type) { return type == kS ? 0 : type == kF ? 1 : 2; }

// Finds the property behind a copy row and remembers it in the pair the caller passes, either the
// read or the write half of the row's cache. The name comes separately from the row because the
// two directions may use different names. The returned reference points into the element's class
// record, not into the cache.
const TPropInfo& ElementProp(TObject& element, const TPcRow& row, const char* name, const TClassInfo*& cls,
                             const TPropInfo*& prop) {
  const TClassInfo& actual = element.ClassType();
  // Classes are compared by the address of their record, which is cheap enough for each access. An
  // element of another class simply causes a new lookup, so the result stays right even if classes
  // alternated; just the saving would be lost.
  if (cls != &actual) {
    const TPropInfo* found = actual.FindProp(name);
    // A missing property is a mistake in the table or in the element's class, not in the user's
    // data, hence a logic_error. It appears when the row is first used with that class, not at
    // start, so a new or renamed row should be read, and written if it allows it, at least once
    // when testing.
    if (!found) throw std::logic_error(std::string("TLHCPrezCele: ") + actual.Name + " has no property " + name);
    // Checked at the lookup and not at each access. Without it a text row placed over a number
    // would fail later, in the conversion of the value, where the names of the row and the
    // property are no longer known.
    if (KindFamily(found->Kind) != TypeFamily(row.type))
      throw std::logic_error(std::string("TLHCPrezCele: ") + row.name + " and " + actual.Name + "." + name +
                             " differ in type");
    // Both fields are set after the checks have passed. A lookup that throws leaves the former
    // pair whole, and the next access with the failing class tries again and throws again.
    prop = found;
    cls = &actual;
  }
  return *prop;
}

// Gate to the unit for the copy rows. CreatePrezCele takes a null unit without complaint, so a
// view made without one is found out here, on the first access to such a row.
TLHC& UnitOf(TLHCPrezCele& v) {
  if (!v.LHC) throw std::logic_error("TLHCPrezCele: the view has no unit (LHC)");
  return *v.LHC;
}

// The current element of a level, created when missing.
TObject* AlwaysElement(TLHCPrezCele& v, TPcLevel level) {
  // The unit is fetched before the switch, so a view without a unit throws for every level,
  // including Majitel, whose element comes from a routine given the view instead of from the unit
  // directly.
  TLHC& u = UnitOf(v);
  switch (level) {
    case Unit: return &u;
    case Oddeleni: return u.GetAktualniOddeleniVzdy();
    case Dilec: return u.AktualniDilecVzdy();
    case Porost: return u.GetAktualniPorostVzdy();
    case Majitel: return prezcele::Majitel(v);
    case Skupina: return u.GetAktualniPorostniSkupinaVzdy();
    case Etaz: return u.GetAktualniEtazVzdy();
    case Radek: return u.AktualniRadekLHEvidenceVzdy();
    // The two species levels share one element here; their difference lies in ReadElement, which
    // does not come this way for DrevinaK.
    case Drevina:
    case DrevinaK: return u.GetAktualniDrevinaVzdy();
    case PoskozeniK: return u.AktualniPoskozeniVzdy();
    case ZalesneniK: return u.AktualniZalesneniVzdy();
    case JinyPozemek: return u.GetAktualniJinyPozemekVzdy();
    case Bezlesi: return u.GetAktualniBezlesiVzdy();
    case Ostatni: return u.AktualniOstatniVzdy();
    // Leaves the switch for the throw below. A copy row without a level ends there, and so would a
    // new level that was not given a case.
    case None: break;
  }
  throw std::logic_error("TLHCPrezCele: a row without a level");
}

// The element a copy row reads; nullptr for a row read when present whose
// element is missing (nothing is created then).
TObject* ReadElement(TLHCPrezCele& v, TPcLevel level) {
  // The three K levels ask the unit for an element that may be absent and pass nullptr on, which
  // ReadRow turns into MissingValue. This lets a form or report show a stand without species,
  // damage or afforestation without adding empty ones to the plan.
  switch (level) {
    case DrevinaK: return UnitOf(v).AktualniDrevinaKdyzJe();
    case PoskozeniK: return UnitOf(v).AktualniPoskozeniKdyzJe();
    case ZalesneniK: return UnitOf(v).AktualniZalesneniKdyzJe();
    // All other levels create what is missing, so even a read can change the unit: reading VEK
    // with no current storey makes one. Code that must leave the plan untouched has to make sure
    // the elements exist before it reads such rows.
    default: return AlwaysElement(v, level);
  }
}

// A missing element's value: the row's own text, otherwise an empty text,
// 0 or false.
rtl::PropValue MissingValue(const TPcRow& row) {
  // Reached when ReadElement returned nullptr, which the K levels alone can do. With no species
  // present DR_ZKR gives a single space, GEN_KLAS an empty text, VYCETNI_ZAKLADNA 0.0, TLOUSTKA 0
  // and Jehlicnaty true.
  switch (row.type) {
    // The test is needed because a std::string must not be built from a null pointer, and most
    // text rows give no text of their own.
    case kS: return std::string(row.missing ? row.missing : "");
    case kF: return 0.0;
    // The presence of the text counts, not its wording: "TRUE" gives 1, and so would any other
    // text. A row that should be false without its element has to leave the text out. The value is
    // an int64_t because booleans travel as ordinals.
    case kB: return int64_t{row.missing != nullptr};
    // Serves kI and kE; for these the row's own text is not looked at, so a number other than 0
    // cannot be given through it.
    default: return int64_t{0};
  }
}

// Gives a row's value as a PropValue. A routine takes precedence; otherwise the element is found,
// its property resolved through the read half of the cache, and the property's getter called.
// DR_KOD, for example, has no routine, so the current species is looked up: without one the result
// is 0, with one its DR_KOD is read.
rtl::PropValue ReadRow(TLHCPrezCele& v, const TPcRow& row, TPcCache& cache) {
  if (row.get) return row.get(v, row.arg);
  TObject* element = ReadElement(v, row.level);
  // Has to come before ElementProp, which takes the element by reference and asks it for its
  // class.
  if (!element) return MissingValue(row);
  // The target plays no part in reading: the source is used when there is one, otherwise the row's
  // own name.
  return ElementProp(*element, row, row.source ? row.source : row.name, cache.readClass, cache.readProp)
      .Get(*element);
}

// Carries out an assignment to a row. The order of the tests decides its meaning: an action
// ignores the value, a setter routine receives it, and what is left is a copy row written into its
// element. Since the helpers set at most one of action and set, the first two tests do not
// compete.
void WriteRow(TLHCPrezCele& v, const TPcRow& row, TPcCache& cache, const rtl::PropValue& value) {
  if (row.action) return row.action(v);
  if (row.set) return row.set(v, value);
  // Writing goes through AlwaysElement for the K levels too: there has to be something to hold the
  // value. Assigning DR_ZKR with no current species creates the species first and then sets its
  // abbreviation, while reading the same row would have created nothing.
  TObject* element = AlwaysElement(v, row.level);
  // The most specific name wins: the target, then the source, then the row's name. PSK_P is
  // written to its target PSK_P although it is read from Plocha, OLH to its source OLH_98, and ODD
  // to ODD.
  const char* name = row.target ? row.target : row.source ? row.source : row.name;
  const TPropInfo& prop = ElementProp(*element, row, name, cache.writeClass, cache.writeProp);
  // The element's class may publish a property for reading alone. The check stands here because a
  // read of the same row is still valid; by this time the element has been found or created, and
  // it stays so after the throw.
  if (!prop.Set) throw std::logic_error(std::string("TLHCPrezCele: ") + name + " cannot be written");
  prop.Set(*element, value);
}

// Registers one row as a property of the C++ type T. The two closures translate between T and
// PropValue and leave the rest to ReadRow and WriteRow. They hold the row and the cache by
// reference and live as long as the class record, so both have to outlive it: the row sits in the
// constexpr table and the cache in a static vector. A row built in a local variable would leave
// them pointing at nothing.
template <class T>
void AddTypedRow(rtl::ClassBuilder<TLHCPrezCele>& builder, const TPcRow& row, TPcCache& cache) {
  // The value is unpacked as the row's type, not as the element's: an ordinal property of another
  // width still arrives as int32_t in a kI row.
  auto get = [&row, &cache](TLHCPrezCele& v) { return rtl::detail::FromValue<T>(ReadRow(v, row, cache)); };
  // Packs as T, so an integer, boolean or enumeration value reaches WriteRow in the form the
  // element's setter expects for its family.
  auto set = [&row, &cache](TLHCPrezCele& v, const T& value) {
    WriteRow(v, row, cache, rtl::detail::ToValue<T>(value));
  };
  // Just the directions the row allows are handed to the builder. For an action row that is
  // writing alone, so ReadRow, which would throw for its missing level, is not reached through the
  // property.
  switch (row.access) {
    case kR: builder.readT<T>(row.name, get); break;
    case kRW: builder.propT<T>(row.name, get, set); break;
    case kW: builder.writeT<T>(row.name, set); break;
  }
}

// Chooses the C++ type for a row and registers it, using the cache reserved for that row. It is
// called once per row while the class record is built, and touches neither a view nor a unit;
// elements are first looked up when a property is used.
void AddRow(rtl::ClassBuilder<TLHCPrezCele>& builder, const TPcRow& row, TPcCache& cache) {
  // Must be tested before the type. An alias row carries a type letter as well, and would
  // otherwise be registered as a copy row without a level, which throws whenever it is used.
  if (row.aliasOf) {
    // Refers to the other row by name, so that row has to stand earlier in the table: LHP_OD comes
    // before LHO_OD.
    builder.alias(row.name, row.aliasOf);
    return;
  }
  switch (row.type) {
    case kI: AddTypedRow<int32_t>(builder, row, cache); break;
    case kS: AddTypedRow<std::string>(builder, row, cache); break;
    case kF: AddTypedRow<double>(builder, row, cache); break;
    case kB: AddTypedRow<bool>(builder, row, cache); break;
    // The one type here with names for its values; they come from the EnumNames specialization
    // below.
    case kE: AddTypedRow<TZpusobVyplneniPovinnehoMZD>(builder, row, cache); break;
  }
}

}  // namespace pcrow

// Texts for the values of the enumeration. The list holds no numbers, so a name is tied to its
// value by position: a value added to the enumeration needs its name at the same place here, and
// reordering the list would give existing texts another meaning.
const std::vector<std::string>& rtl::EnumNames<TZpusobVyplneniPovinnehoMZD>::Names() {
  static const std::vector<std::string> names{"normalne", "dleBorvany", "dleKremlaky2011"};
  return names;
}

// Builds the class record on the first call and returns the same object afterwards. That identity
// matters to code such as ElementProp, which tells classes apart by the address of their record.
const TClassInfo& TLHCPrezCele::StaticClass() {
  static const TClassInfo info = [] {
    // One cache per row, at the same index, sized in full before the first row is added. The
    // registered closures keep references to its entries, so the vector must not grow or be
    // replaced later. It is static because a local one would be gone when the lambda returns, long
    // before the properties are first used. Entries of alias and routine rows stay empty.
    static std::vector<pcrow::TPcCache> caches(std::size(pcrow::kPrezCeleRows));
    rtl::ClassBuilder<TLHCPrezCele> builder("TLHCPrezCele", &TObecnyLesniPrvek::StaticClass(), "LHCPrezCele");
    // The class record is not to create views by itself: a view is of use with a unit set, which
    // CreatePrezCele does.
    builder.noConstructor();
    // Rows are added in the order of the table, which becomes the order of the properties and also
    // puts each aliased row in place before its alias.
    for (size_t i = 0; i < std::size(pcrow::kPrezCeleRows); ++i)
      pcrow::AddRow(builder, pcrow::kPrezCeleRows[i], caches[i]);
    return builder.build();
  }();
  return info;
}

// One set of switches for the whole program, not one per view. The reference is writable, so a
// switch changed through one view's action is seen by all others until InitPrezCeleSwitches resets
// it.
TPrezCeleSwitches& PrezCeleSwitches() {
  static TPrezCeleSwitches switches;
  return switches;
}

void InitPrezCeleSwitches() {
  // Assigns a fresh object over the existing one, which returns each switch to its default in
  // place. References obtained from PrezCeleSwitches before this call stay valid and see the reset
  // values.
  PrezCeleSwitches() = TPrezCeleSwitches();
  // These two live in the model's own switches and are not covered by the assignment above, so
  // they are set one by one. The other model switches keep their values; a further one that should
  // be reset here needs its own line.
  ModelSwitches().NabizetZast100 = false;
  ModelSwitches().DoplnujTextyZKategPor = false;
}

// Makes a view over a unit. The view is handed to the caller, but the unit is not: just its
// address is stored, so the unit has to outlive the view. A null unit is accepted here and
// reported by UnitOf when a copy row is first used.
std::unique_ptr<TLHCPrezCele> CreatePrezCele(TLHC* unit, TUznanePorostyMN* uznanePorosty) {
  auto view = std::make_unique<TLHCPrezCele>();
  view->LHC = unit;
  view->UznanePorosty = uznanePorosty;
  return view;
}

// Registers how a view is made for a unit, so that code holding just the factory can get one
// without knowing TLHCPrezCele. It has to run before the first view is asked for that way. Views
// made by the factory get no explicit second argument, so UznanePorosty takes the default declared
// for CreatePrezCele.
void InstallPrezCeleFactory() {
  // The return type is written out because CreatePrezCele returns a pointer to the derived class;
  // the conversion to TElement happens on return and ownership passes to whoever called the
  // factory.
  SetUnitViewFactory([](TLHC& unit) -> std::unique_ptr<TElement> { return CreatePrezCele(&unit); });
}
