/*
 * Fills the plan tree from SQL tables such as T_ODD and T_POR, top down: a division, its
 * compartments and stands, then stand groups, storeys, species rows and damage. A Load function
 * copies the current row of its level's query into the element, selects the child rows by keys
 * taken back from the tree, and hands them to the next level. An element's key values must
 * therefore be in place before its children are selected. The levels use separate queries of the
 * form, reopened for each parent, so an inner walk leaves the outer cursors where they stand.
 */
#include "exchange/DazUnitReader.h"

#include <cmath>

#include "SqlTransferSupport.h"
#include "db/Query.h"
#include "exchange/FOraDAZ.h"
#include "exchange/SqlStatement.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"

namespace dazread {

// Null and an empty text both come back as "", so callers cannot tell them apart.
std::string Text(db::TDataSet& row, const char* field) {
  db::TField& f = row.FieldByName(field);
  return f.IsNull() ? std::string() : f.AsString();
}

// A column as a number; 0 for null or a text without one.
double Number(db::TDataSet& row, const char* field) {
  db::Value v = row.FieldByName(field).Value();
  double d = 0;
  switch (v.kind()) {
    case db::Value::Kind::Null: return 0;
    case db::Value::Kind::Integer: return double(v.AsInteger());
    case db::Value::Kind::Float: return v.AsFloat();
    // Text columns are read with a decimal point and outer blanks dropped: " 12.50 " gives 12.5,
    // "abc" gives 0.
    case db::Value::Kind::Text: return rtl::TryStrToFloat(rtl::Trim(v.AsText()), d, '.') ? d : 0;
    default: return 0;
  }
}

// A column as a whole number, halves rounded away from zero: 2.5 gives 3, -2.5 gives -3.
int64_t Whole(db::TDataSet& row, const char* field) {
  db::Value v = row.FieldByName(field).Value();
  // Integers are returned directly, because a detour through double would lose digits above 2^53.
  if (v.kind() == db::Value::Kind::Integer) return v.AsInteger();
  double d = Number(row, field);
  // The bound keeps llround inside the int64_t range, which ends near 9.22e18; infinity, NaN and
  // anything larger give 0.
  return std::isfinite(d) && std::fabs(d) < 9e18 ? int64_t(std::llround(d)) : 0;
}

// Works on the column's text form, unlike Whole, which works on its numeric value; null arrives at
// the conversion as "".
int64_t Digits(db::TDataSet& row, const char* field) { return DigitsToInt(Text(row, field)); }

// A numeric code as the plan keeps it: digits (with a decimal point when
// not whole), "" for null.
std::string Code(db::TDataSet& row, const char* field) {
  db::Value v = row.FieldByName(field).Value();
  if (v.IsNull()) return {};
  if (v.kind() == db::Value::Kind::Integer) return std::to_string(v.AsInteger());
  if (v.kind() == db::Value::Kind::Float) {
    double d = v.AsFloat();
    // A whole float is written without a decimal part, so 512.0 becomes "512" whether the column
    // arrives as an integer or a float. Below 9e15 a double still holds every whole number
    // exactly; larger values and fractions such as 12.5 are formatted with 15 significant digits.
    if (d == std::floor(d) && std::fabs(d) < 9e15) return std::to_string(int64_t(d));
    return FloatToStrFPoint(ffGeneral, 15, 0, d);
  }
  return v.AsText();
}

// Through the property's write accessor, in the property's own kind.
void SetFrom(TObject& element, const char* prop, db::TDataSet& row, const char* field) {
  const TPropInfo* p = element.ClassType().FindProp(prop);
  // A misspelt property name raises an error here instead of silently leaving the value out of the
  // plan.
  if (!p) throw std::logic_error(element.ClassName() + " has no property " + prop);
  switch (p->Kind) {
    case rtl::tkInteger:
    case rtl::tkInt64:
    // Enumerations are set by their number, so the column must hold the ordinal and not the name.
    case rtl::tkEnumeration: sqltransfer::Set(element, prop, Whole(row, field)); break;
    case rtl::tkFloat: sqltransfer::Set(element, prop, Number(row, field)); break;
    default: sqltransfer::Set(element, prop, Text(row, field)); break;
  }
}

// The element is taken back as the set's current one, so nothing may change the current element
// between the two calls. The cast is unchecked: E must be the class of the elements this set
// holds.
template <class E>
E* FoundOrNewIn(TLesniMnozina* set, const std::string& designation) {
  set->SetNovyNeboAktualniPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// Where starts the search at the stand, stand group, storey or species row itself, so its
// conditions rely on the search counting the starting element too. Null when there is no such
// level.
template <class T>
T* Above(TElement* element) {
  return static_cast<T*>(element ? element->FindAncestorByClass(T::StaticClass()) : nullptr);
}

// The condition of a level: LHC_ID, ODD, DIL, POR, MAJ_KOD of the stand
// above `element`, then PSK (as read), ETAZ (as read), DR_ZKR and PROC_SOUS
// down to `depth` (1 stand group, 2 storey, 3 species row).
TSqlStatement Where(const char* table, TElement* element, const std::string& lhcId, int depth) {
  // Each table repeats the keys of all levels above it, so the condition is built up from the tree
  // and not from the parent's query row. A level missing above the element contributes 0 or an
  // empty value and keeps its condition; it does not widen the selection.
  TSqlStatement s(table);
  TPorost* stand = Above<TPorost>(element);
  TDilec* compartment = Above<TDilec>(element);
  TOddeleni* division = Above<TOddeleni>(element);
  s.Num("LHC_ID", lhcId);
  s.Int("ODD", division ? division->ODD : 0);
  s.Text("DIL", compartment ? compartment->DIL : std::string());
  s.Text("POR", stand ? stand->POR : std::string());
  s.Num("MAJ_KOD", stand ? stand->MAJ_KOD : std::string());
  if (depth >= 1) {
    TPorostniSkupina* group = Above<TPorostniSkupina>(element);
    // PSK_Nactene and not PSK: the rows below carry the text as the database holds it, while PSK
    // is recomputed once the storeys are loaded.
    s.Text("PSK", group ? group->PSK_Nactene : std::string());
  }
  if (depth >= 2) {
    TEtaz* storey = Above<TEtaz>(element);
    // The text as read, since ETAZ itself holds the normalized form, which need not match the
    // column.
    s.Text("ETAZ", storey ? storey->ETAZ_nactene : std::string());
  }
  if (depth >= 3) {
    TDrevina* species = Above<TDrevina>(element);
    s.Text("DR_ZKR", species ? species->DR_ZKR_Ulozeny() : std::string());
    s.Int("PROC_SOUS", species ? species->PROC_SOUS : 0);
  }
  return s;
}

// Returns the query it was given, standing on the first row or at Eof when nothing matches.
// Selecting again on the same query ends any walk still running over it.
db::TQuery& Select(db::TQuery& query, const TSqlStatement& where) {
  TFOraDAZ::UseDaz(query);
  where.ToSelect(query);
  query.Open();
  query.First();
  return query;
}

}  // namespace dazread

void LoadLhcFromDaz(TLHC* unit, db::TQuery& query, const std::string& lhcKod, const std::string& lhcId) {
  TSqlStatement where("T_LHC");
  where.Num("LHC_KOD", lhcKod);
  where.Num("LHC_ID", lhcId);
  dazread::Select(query, where);
  // A key without a row leaves the unit exactly as it was.
  if (query.Eof()) return;
  unit->LHC_KOD = int32_t(dazread::Whole(query, "LHC_KOD"));
  unit->LHC_KOD_ID = int32_t(dazread::Whole(query, "LHC_ID"));
  unit->LHC_NAZ = dazread::Text(query, "LHC_NAZ");
}

// Leaves Qu_ODD on the division's row, where LoadDivisionFromDaz expects it. LHC_ID and ODD alone
// select the division.
TOddeleni* LoadOddeleniFromDaz(const std::string& lhcKod, const std::string& lhcId, const std::string& odd,
                               TFOraDAZ& form) {
  (void)lhcKod;
  TSqlStatement where("T_ODD");
  where.Num("LHC_ID", lhcId);
  where.Num("ODD", odd);
  dazread::Select(form.Qu_ODD, where);
  return LoadDivisionFromDaz(form, lhcId);
}

// Reads the current row of Qu_ODD and does not advance it, so a caller can walk several divisions
// with one open query. The result is never null, and the caller owns it.
TOddeleni* LoadDivisionFromDaz(TFOraDAZ& form, const std::string& lhcId) {
  auto* division = new TOddeleni();
  try {
    // No row gives an empty division, not an error.
    if (form.Qu_ODD.Eof()) return division;
    sqltransfer::Set(*division, "ODD", dazread::Whole(form.Qu_ODD, "ODD"));
    TSqlStatement compartments("T_DIL");
    compartments.Num("LHC_ID", lhcId);
    compartments.Int("ODD", division->ODD);
    db::TQuery& dil = dazread::Select(form.Qu_DIL, compartments);
    for (; !dil.Eof(); dil.Next()) {
      std::string name = dazread::Text(dil, "DIL");
      auto* compartment = dazread::FoundOrNewIn<TDilec>(division->GetDilecMN(), name);
      // DIL must be set before the stands are loaded, because Where reads it back from the
      // compartment for every table below.
      compartment->SetDIL(name);
      TSqlStatement stands("T_POR");
      stands.Num("LHC_ID", lhcId);
      stands.Int("ODD", division->ODD);
      stands.Text("DIL", name);
      db::TQuery& por = dazread::Select(form.QuPorost, stands);
      for (; !por.Eof(); por.Next()) {
        auto* stand = dazread::FoundOrNewIn<TPorost>(compartment->GetPorostMN(), dazread::Text(por, "POR"));
        // The stand's columns are read from QuPorost, the query this loop walks, so nothing called
        // from here may move or reopen it.
        LoadStandFromDaz(stand, form, lhcId);
      }
    }
  } catch (...) {
    // The division is not yet owned by anyone else, so it is freed here with the parts already
    // read before the error goes on.
    delete division;
    throw;
  }
  return division;
}

// MAJ_KOD and POR must be filled before any child table is selected, since both are part of the
// condition in Where.
void ReadDazStandRow(TPorost* stand, db::TDataSet& row) {
  dazread::SetFrom(*stand, "POR", row, "POR");
  stand->MAJ_KOD = dazread::Code(row, "MAJ_KOD");
  const char* columns[] = {"ORG_UR1", "ORG_UR2", "ORG_UR3"};
  TOrg_UrovenMN* units = stand->GetOrg_UrovenMN();
  for (int i = 0; i < 3; ++i) {
    // An organisation unit is added only where the set is too short: with one unit present, the
    // first column reuses it and the other two add one each.
    if (int(units->Prvky().size()) < i + 1) units->SetNovyPrvekVzdy(units->PredponaName + " " + dazread::Text(row, columns[i]));
    // The list is fetched again in each pass because the line above may have extended the set.
    std::vector<TElement*> all = units->Prvky();
    if (size_t(i) < all.size()) static_cast<TOrg_Uroven*>(all[size_t(i)])->ORG_UROVEN = int32_t(dazread::Digits(row, columns[i]));
  }
  stand->PAS_OHR = dazread::Text(row, "PAS_OHR");
  dazread::SetFrom(*stand, "LES_OBL", row, "LES_OBL");
  stand->SDR_POR = dazread::Text(row, "SDR_POR");
  stand->OLH_98n = dazread::Text(row, "OLH");
  stand->HIST_ROZD = dazread::Text(row, "HIST_ROZD");
  // Adds to the text already there, so reading a row twice into the same stand would double it.
  stand->GetPOR_TEXT()->Add(dazread::Text(row, "POR_TEXT"));
  stand->HIST_LHC = int32_t(dazread::Digits(row, "HIST_LHC"));
  stand->HIST_LHPOD = dazread::Text(row, "HIST_LHPOD");
}

void ReadDazCategoryRow(TKategorie1* category, db::TDataSet& row) {
  category->KATEGORIE = dazread::Text(row, "KATEGORIE");
  category->RId = int32_t(dazread::Whole(row, "PORADI"));
  // KAT_SPEC comes with each category row but is kept once, on the stand: of rows with 1 and then
  // 3, the stand ends with 3.
  if (TPorost* stand = dazread::Above<TPorost>(category)) stand->KAT_SPEC = int32_t(dazread::Digits(row, "KAT_SPEC"));
}

// The three areas BZL_P0, BZL_V and BZL_P go to Plocha0, Vymera and Plocha, names shared with
// other land and, for the first two, stand groups. A null area becomes 0.
void ReadDazUnstockedRow(TBezlesi* land, db::TDataSet& row) {
  dazread::SetFrom(*land, "BZL", row, "BZL");
  dazread::SetFrom(*land, "KU_KOD", row, "KU_KOD");
  sqltransfer::Set(*land, "LES_URAD", int64_t(dazread::Digits(row, "LES_URAD")));
  land->Plocha0 = dazread::Number(row, "BZL_P0");
  land->Vymera = dazread::Number(row, "BZL_V");
  land->Plocha = dazread::Number(row, "BZL_P");
  land->KVAL_P = int32_t(dazread::Digits(row, "KVAL_P"));
  sqltransfer::Set(*land, "BZL_VYUZ", dazread::Text(row, "BZL_VYUZ"));
  sqltransfer::Set(*land, "BZL_DRUH", dazread::Text(row, "BZL_DRUH"));
}

void ReadDazOtherLandRow(TJinyPozemek* land, db::TDataSet& row) {
  dazread::SetFrom(*land, "JP", row, "JP");
  dazread::SetFrom(*land, "KU_KOD", row, "KU_KOD");
  dazread::SetFrom(*land, "LES_URAD", row, "LES_URAD");
  land->Plocha0 = dazread::Number(row, "JP_P0");
  land->Vymera = dazread::Number(row, "JP_V");
  land->Plocha = dazread::Number(row, "JP_P");
  land->KVAL_P = int32_t(dazread::Whole(row, "KVAL_P"));
  sqltransfer::Set(*land, "JP_DRUH", dazread::Text(row, "JP_DRUH"));
  sqltransfer::Set(*land, "JP_VYUZ", dazread::Text(row, "JP_VYUZ"));
}

// QuPorost must stand on this stand's row. The row is read first because the five selections below
// take their keys from the stand.
void LoadStandFromDaz(TPorost* stand, TFOraDAZ& form, const std::string& lhcId) {
  ReadDazStandRow(stand, form.QuPorost);

  db::TQuery& groups = dazread::Select(form.QuPorost_Skup, dazread::Where("T_PSK", stand, lhcId, 0));
  for (; !groups.Eof(); groups.Next()) {
    auto* group = dazread::FoundOrNewIn<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), dazread::Text(groups, "PSK"));
    LoadStandGroupFromDaz(group, form, lhcId);
  }

  db::TQuery& statuses = dazread::Select(form.QuZvl_ST, dazread::Where("T_ZVS", stand, lhcId, 0));
  // Only the first status row is used; without one ZVL_STATUT keeps its value.
  if (!statuses.Eof()) sqltransfer::Set(*stand, "ZVL_STATUT", dazread::Code(statuses, "ZVL_STATUT"));

  db::TQuery& categories = dazread::Select(form.QuPrekryv, dazread::Where("T_KATEG", stand, lhcId, 0));
  for (; !categories.Eof(); categories.Next()) {
    auto* category =
        dazread::FoundOrNewIn<TKategorie1>(stand->GetKategorie1MN(), dazread::Text(categories, "KATEGORIE"));
    ReadDazCategoryRow(category, categories);
  }

  db::TQuery& unstocked = dazread::Select(form.QuBezlesi, dazread::Where("T_BZL", stand, lhcId, 0));
  for (; !unstocked.Eof(); unstocked.Next())
    ReadDazUnstockedRow(dazread::FoundOrNewIn<TBezlesi>(stand->GetBezlesiMN(), dazread::Text(unstocked, "BZL")),
                        unstocked);

  db::TQuery& other = dazread::Select(form.QuJine_Poz, dazread::Where("T_JP", stand, lhcId, 0));
  for (; !other.Eof(); other.Next())
    ReadDazOtherLandRow(dazread::FoundOrNewIn<TJinyPozemek>(stand->GetJinyPozemekMN(), dazread::Text(other, "JP")),
                        other);
}

void ReadDazStandGroupRow(TPorostniSkupina* group, db::TDataSet& row) {
  // Kept as read for the conditions of the levels below; PSK is set later, in
  // LoadStandGroupFromDaz.
  group->PSK_Nactene = dazread::Text(row, "PSK");
  group->Plocha0 = dazread::Number(row, "PSK_P0");
  group->Vymera = dazread::Number(row, "PSK_V");
  dazread::SetFrom(*group, "PSK_P", row, "PSK_P");
  group->KVAL_P = int32_t(dazread::Digits(row, "KVAL_P"));
  dazread::SetFrom(*group, "LES_URAD", row, "LES_URAD");
  group->SLT = dazread::Text(row, "SLT");
  dazread::SetFrom(*group, "LT", row, "LT");
  group->TER_TYP = dazread::Code(row, "TER_TYP");
  group->PRIB_VZD = int32_t(dazread::Whole(row, "PRIB_VZD"));
  dazread::SetFrom(*group, "KU_KOD", row, "KU_KOD");
  group->PSK_TEXT = dazread::Text(row, "PSK_TEXT");
  group->HOSP_ZP = int32_t(dazread::Digits(row, "HOSP_ZP"));
}

void LoadStandGroupFromDaz(TPorostniSkupina* group, TFOraDAZ& form, const std::string& lhcId) {
  ReadDazStandGroupRow(group, form.QuPorost_Skup);
  db::TQuery& storeys = dazread::Select(form.QuEtaz, dazread::Where("T_ETAZ", group, lhcId, 1));
  for (; !storeys.Eof(); storeys.Next()) {
    auto* storey = dazread::FoundOrNewIn<TEtaz>(group->GetEtazMN(), dazread::Text(storeys, "ETAZ"));
    LoadStoreyFromDaz(storey, form, lhcId);
  }
  // Derived from the storeys, so it has to follow the loop; before it, the group would not yet
  // hold the storeys just read.
  group->PSK = group->GetPSKzEtaziProKont1();
}

void ReadDazStoreyRow(TEtaz* storey, db::TDataSet& row) {
  TEtaz& e = *storey;
  e.ETAZ_nactene = dazread::Text(row, "ETAZ");
  // Both forms are kept: the raw text selects the species and planting rows, the normalized one is
  // the plan's value.
  e.ETAZ = NormalizeEtazNoZero(e.ETAZ_nactene);
  e.ETAZ_PS = dazread::Number(row, "ETAZ_PS");
  e.ETAZ_PP = dazread::Number(row, "ETAZ_PP");
  e.HS = int32_t(dazread::Whole(row, "HS"));
  e.OBMYTI = int32_t(dazread::Whole(row, "OBMYTI"));
  e.OBN_DOBA = int32_t(dazread::Whole(row, "OBN_DOBA"));
  e.SetMZDs(dazread::Text(row, "MZD"));
  e.VEK = int32_t(dazread::Whole(row, "VEK"));
  e.ZAKM = int32_t(dazread::Whole(row, "ZAKM"));
  e.HOSP_TV = dazread::Text(row, "HOSP_TV");
  e.M_Z_ZASOBY = int32_t(dazread::Whole(row, "M_Z_ZASOBY"));
  e.PRO_P = dazread::Number(row, "PRO_P");
  e.PRO_NAL = dazread::Code(row, "PRO_NAL");
  e.PRO_POC = int32_t(dazread::Whole(row, "PRO_POC"));
  e.TV_P = dazread::Number(row, "TV_P");
  e.TV_NAL = dazread::Code(row, "TV_NAL");
  e.TV_POC = int32_t(dazread::Whole(row, "TV_POC"));
  e.TO_P = dazread::Number(row, "TO_P");
  e.TO_NAL = dazread::Code(row, "TO_NAL");
  e.TO_DUVOD = dazread::Code(row, "TO_DUVOD");
  e.TO_ZPUSOB = dazread::Code(row, "TO_ZPUSOB");
  e.TVYB_P = dazread::Number(row, "TVYB_P");
  e.TVYB_NAL = dazread::Code(row, "TVYB_NAL");
  e.M_TEZ_PROC = int32_t(dazread::Whole(row, "M_TEZ_PROC"));
  e.ODVOZ_TEZ = dazread::Text(row, "ODVOZ_TEZ");
}

void ReadDazStoreyAfforestation(TEtaz* storey, db::TDataSet& row) {
  dazread::SetFrom(*storey, "ZAL_DRUH", row, "ZAL_DRUH");
  dazread::SetFrom(*storey, "ZAL_P", row, "ZAL_P");
}

void LoadStoreyFromDaz(TEtaz* storey, TFOraDAZ& form, const std::string& lhcId) {
  ReadDazStoreyRow(storey, form.QuEtaz);
  db::TQuery& species = dazread::Select(form.QuDrevina, dazread::Where("T_DREVIN", storey, lhcId, 2));
  for (; !species.Eof(); species.Next()) {
    auto* row = dazread::FoundOrNewIn<TDrevina>(storey->GetDrevinaMN(), dazread::Text(species, "DR_ZKR"));
    LoadSpeciesFromDaz(row, form, lhcId);
  }
  db::TQuery& planting = dazread::Select(form.QuDrev_Zales, dazread::Where("T_ZAL_DR", storey, lhcId, 2));
  for (; !planting.Eof(); planting.Next())
    ReadDazAfforestationRow(
        dazread::FoundOrNewIn<TZalesneni>(storey->GetZalesneniMN(), dazread::Text(planting, "ZAL_DR")), planting);
  // QuEtaz still stands on this storey's row, as the species and planting walks use other queries.
  // Coming last, ZAL_DRUH and ZAL_P are written after the planting rows have been added.
  ReadDazStoreyAfforestation(storey, form.QuEtaz);
}

void ReadDazSpeciesRow(TDrevina* species, db::TDataSet& row) {
  TDrevina& d = *species;
  dazread::SetFrom(d, "DR_ZKR", row, "DR_ZKR");
  // DR_ZKR and PROC_SOUS together identify the species row in T_POSKOZ, so both must be set before
  // its damage is selected.
  d.PROC_SOUS = int32_t(dazread::Whole(row, "PROC_SOUS"));
  d.DR_PUVOD = dazread::Text(row, "DR_PUVOD");
  d.ZAST = int32_t(dazread::Whole(row, "ZAST"));
  d.VYSKA = int32_t(dazread::Whole(row, "VYSKA"));
  d.TLOUSTKA = int32_t(dazread::Whole(row, "TLOUSTKA"));
  d.BON_R = int32_t(dazread::Digits(row, "BON_R"));
  dazread::SetFrom(d, "BON_A", row, "BON_A");
  d.GEN_KLAS = dazread::Text(row, "GEN_KLAS");
  d.VYB_STR = dazread::Text(row, "VYB_STR");
  // These columns share their names with the properties, and SetFrom picks the conversion by each
  // property's kind.
  for (const char* column : {"DR_ZAS_HA", "DR_ZAS_CEL", "IMISE", "DR_TV", "DR_TO"})
    dazread::SetFrom(d, column, row, column);
  d.DR_KVAL = dazread::Text(row, "DR_KVAL");
  d.DR_TVYB = int32_t(dazread::Whole(row, "DR_TVYB"));
  // Here the names differ: column DR_ZAS_TAB fills property ZAS_TAB_HA.
  dazread::SetFrom(d, "ZAS_TAB_HA", row, "DR_ZAS_TAB");
}

void LoadSpeciesFromDaz(TDrevina* row, TFOraDAZ& form, const std::string& lhcId) {
  ReadDazSpeciesRow(row, form.QuDrevina);
  // Depth 3 gives the longest condition, from LHC_ID down to PROC_SOUS, so damage of another
  // species in the same storey stays out.
  db::TQuery& damage = dazread::Select(form.QuSkody, dazread::Where("T_POSKOZ", row, lhcId, 3));
  for (; !damage.Eof(); damage.Next())
    ReadDazDamageRow(dazread::FoundOrNewIn<TPoskozeni>(row->GetPoskozeniMN(), dazread::Text(damage, "POSKOZ_D")),
                     damage);
}

void ReadDazDamageRow(TPoskozeni* damage, db::TDataSet& row) {
  dazread::SetFrom(*damage, "POSKOZ_D", row, "POSKOZ_D");
  damage->POSKOZ_R = int32_t(dazread::Whole(row, "POSKOZ_R"));
}

// ZAL_DR, already used as the element's designation in its set, is also stored as a property;
// ZAL_DR_P is rounded to a whole number.
void ReadDazAfforestationRow(TZalesneni* planting, db::TDataSet& row) {
  dazread::SetFrom(*planting, "ZAL_DR", row, "ZAL_DR");
  planting->ZAL_DR_P = int32_t(dazread::Whole(row, "ZAL_DR_P"));
}
