/*
 * Writes a forest plan, held as a tree of elements, into DAZ tables as INSERT statements. The
 * Insert functions fill a TSqlStatement and run it through Run, which gives 0 for a stored row and
 * 1 for a refused one; the Store functions walk the tree parent first and add these numbers up.
 * Key columns are looked up among an element's ancestors, so elements must hang in their tree
 * while they are stored. StoreDivisionToDaz alone handles the transaction; the other Store
 * functions work in whatever state the database is in. Storing also alters some source objects, as
 * noted at those lines.
 */
#include "exchange/DazUnitWriter.h"

#include "SqlTransferSupport.h"
#include "db/Query.h"
#include "exchange/FOraDAZ.h"
#include "exchange/SqlStatement.h"
#include "forest/PlanHierarchy.h"
#include "forest/SpeciesRowValues.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace dazwrite {

// Gives null for a null element or when no ancestor of class T is found, so callers test the
// result before use. InsertDazStandRow passes the stand itself and still takes POR from here, so
// the search is relied on to start at the element and not at its owner.
template <class T>
T* Above(TElement* element) {
  TElement* found = element ? element->FindAncestorByClass(T::StaticClass()) : nullptr;
  return static_cast<T*>(found);
}

// Yields the LHC_ID key for the rows below the unit, the same LHC_KOD_ID that InsertDazLhcRow
// stores. An element with no unit above it gets 0.
int32_t UnitId(TElement* element) {
  TLHC* unit = Above<TLHC>(element);
  return unit ? unit->LHC_KOD_ID : 0;
}

// LHC_ID, ODD, DIL, POR, MAJ_KOD of the stand (or of the stand above the
// element), then PSK and ETAZ down to `depth` (1 stand group, 2 storey).
TSqlStatement StandRow(const char* table, TElement* element, int depth) {
  TPorost* stand = Above<TPorost>(element);
  TDilec* compartment = Above<TDilec>(element);
  TOddeleni* division = Above<TOddeleni>(element);
  TSqlStatement s(table);
  // A missing ancestor leaves 0 or an empty string in its key column and does not drop the column,
  // so rows of one depth have the same key columns.
  s.Int("LHC_ID", UnitId(element));
  s.Int("ODD", division ? division->ODD : 0);
  s.Text("DIL", compartment ? compartment->DIL : std::string());
  s.Text("POR", stand ? stand->POR : std::string());
  s.Num("MAJ_KOD", stand ? stand->MAJ_KOD : std::string());
  // The levels add up: depth 2 writes PSK and then ETAZ, depth 1 writes PSK alone, and depth 0
  // ends the key at MAJ_KOD, as for categories and land.
  if (depth >= 1) {
    TPorostniSkupina* group = Above<TPorostniSkupina>(element);
    s.Text("PSK", group ? group->PSK : std::string());
  }
  if (depth >= 2) {
    TEtaz* storey = Above<TEtaz>(element);
    s.Text("ETAZ", storey ? storey->ETAZ : std::string());
  }
  return s;
}

// The species key below the storey: DR_ZKR, PROC_SOUS.
void SpeciesKey(TSqlStatement& s, TDrevina* row) {
  // The species row and its damage rows both take these columns from here, so their keys agree. A
  // null row gives an empty DR_ZKR and a PROC_SOUS of 0.
  s.Text("DR_ZKR", row ? row->DR_ZKR_Ulozeny() : std::string());
  s.Int("PROC_SOUS", row ? row->PROC_SOUS : 0);
}

// Turns the outcome into a number that callers can sum: 0 when the statement succeeded, 1 when it
// did not. An exception is not caught here and passes up to StoreDivisionToDaz, which rolls back.
int Run(const TSqlStatement& statement, db::TQuery& query) {
  TFOraDAZ::UseDaz(query);
  statement.ToInsert(query);
  return ExecEnterpriseSQLWithLog(query) ? 0 : 1;
}

// These three read a property by its name, which lets the row writers loop over column names. The
// name must therefore be spelled as the object knows it.
std::string Str(TObject& o, const char* name) { return sqltransfer::Text(o, name); }
int64_t Whole(TObject& o, const char* name) { return sqltransfer::Int(o, name); }
double Number(TObject& o, const char* name) { return sqltransfer::Real(o, name); }

}  // namespace dazwrite

// StoreDivisionToDaz does not call this, so the unit's row has to be written in a separate step.
int InsertDazLhcRow(TLHC* unit, db::TQuery& query) {
  TSqlStatement s("DAZ.T_LHC");
  s.Int("LHC_KOD", unit->LHC_KOD);
  s.Int("LHC_ID", unit->LHC_KOD_ID);
  s.Date("LHP_OD", unit->LHP_OD);
  s.Date("LHP_DO", unit->LHP_DO);
  s.Text("LHC_NAZ", unit->LHC_NAZ, true);
  return dazwrite::Run(s, query);
}

int InsertDazDivisionRow(TOddeleni* division, db::TQuery& query) {
  TSqlStatement s("T_ODD");
  s.Int("LHC_ID", dazwrite::UnitId(division));
  s.Int("ODD", division->ODD);
  return dazwrite::Run(s, query);
}

// The ODD key comes from the division above the compartment and is 0 if there is none.
int InsertDazCompartmentRow(TDilec* compartment, db::TQuery& query) {
  TOddeleni* division = dazwrite::Above<TOddeleni>(compartment);
  TSqlStatement s("T_DIL");
  s.Int("LHC_ID", dazwrite::UnitId(compartment));
  s.Int("ODD", division ? division->ODD : 0);
  s.Text("DIL", compartment->DIL);
  return dazwrite::Run(s, query);
}

int InsertDazStandRow(TPorost* stand, db::TQuery& query) {
  TSqlStatement s = dazwrite::StandRow("T_POR", stand, 0);
  std::vector<TElement*> units = stand->GetOrg_UrovenMN()->Prvky();
  const char* columns[] = {"ORG_UR1", "ORG_UR2", "ORG_UR3"};
  // Exactly three columns are written whatever the number of units. With two units, ORG_UR1 and
  // ORG_UR2 get their values and ORG_UR3 is NULL; a fourth unit is not stored. The size test also
  // keeps units[i] from reading past the end.
  for (size_t i = 0; i < 3; ++i)
    s.IntOrNull(columns[i], i < units.size() ? static_cast<TOrg_Uroven*>(units[i])->ORG_UROVEN : 0, i >= units.size());
  s.Text("PAS_OHR", dazwrite::Str(*stand, "PAS_OHR"));
  s.Text("LES_OBL", dazwrite::Str(*stand, "LES_OBL"));
  s.Text("SDR_POR", stand->SDR_POR);
  // A fixed value, not read from the stand.
  s.Int("OLH", 1);
  // The whole text as one line (the column has no width to cut it at).
  s.Text("POR_TEXT", stand->GetPOR_TEXT_Vse(), true);
  return dazwrite::Run(s, query);
}

// The position is the index that StoreStandToDaz counts from 0, so the first category of a stand
// has PORADI 0. KAT_SPEC belongs to the stand and is repeated on each of its category rows.
int InsertDazCategoryRow(TKategorie1* category, int position, db::TQuery& query) {
  TPorost* stand = dazwrite::Above<TPorost>(category);
  TSqlStatement s = dazwrite::StandRow("T_KATEG", category, 0);
  s.Int("PORADI", position);
  s.Text("KATEGORIE", category->KATEGORIE);
  s.Int("KAT_SPEC", stand ? stand->KAT_SPEC : 0);
  return dazwrite::Run(s, query);
}

// StoreStandToDaz calls this only when ZVL_STATUT is not blank, so an ordinary stand has no row in
// T_ZVS.
int InsertDazSpecialStatusRow(TPorost* stand, db::TQuery& query) {
  TSqlStatement s = dazwrite::StandRow("T_ZVS", stand, 0);
  s.Num("ZVL_STATUT", dazwrite::Str(*stand, "ZVL_STATUT"));
  return dazwrite::Run(s, query);
}

int InsertDazStandGroupRow(TPorostniSkupina* group, db::TQuery& query) {
  TSqlStatement s = dazwrite::StandRow("T_PSK", group, 1);
  s.Dec("PSK_P0", group->Plocha0);
  s.Dec("PSK_V", group->Vymera);
  s.Dec("PSK_P", group->GetPlocha());
  // Zero or less counts as not given and is stored as NULL, and the same goes for LES_URAD below.
  // The land tables store both numbers as they are.
  s.IntOrNull("KVAL_P", group->KVAL_P, group->KVAL_P <= 0);
  int64_t office = dazwrite::Whole(*group, "LES_URAD");
  s.IntOrNull("LES_URAD", office, office <= 0);
  s.Text("SLT", dazwrite::Str(*group, "SLT"));
  s.Text("LT", dazwrite::Str(*group, "LT"));
  s.Num("TER_TYP", RemoveSpacesOrZero(group->TER_TYP));
  s.Int("PRIB_VZD", group->PRIB_VZD);
  s.Int("HOSP_ZP", dazwrite::Whole(*group, "HOSP_ZP"));
  s.Text("PSK_TEXT", group->PSK_TEXT, true);
  s.Int("KU_KOD", group->KU_KOD);
  return dazwrite::Run(s, query);
}

int InsertDazStoreyRow(TEtaz* storey, db::TQuery& query) {
  TSqlStatement s = dazwrite::StandRow("T_ETAZ", storey, 2);
  TEtaz& e = *storey;
  s.Dec("ETAZ_PS", dazwrite::Number(e, "ETAZ_PS"));
  s.Dec("ETAZ_PP", dazwrite::Number(e, "ETAZ_PP"));
  // Each name serves both as the column and as the property that is read, so a column named
  // differently from its property cannot join this list.
  for (const char* column : {"HS", "OBMYTI", "OBN_DOBA", "POC_OBNOVY", "MZD", "VEK", "ZAKM"})
    s.Int(column, dazwrite::Whole(e, column));
  s.Text("HOSP_TV", dazwrite::Str(e, "HOSP_TV"));
  s.Int("M_Z_ZASOBY", dazwrite::Whole(e, "M_Z_ZASOBY"));
  s.Dec("PRO_P", dazwrite::Number(e, "PRO_P"));
  s.Num("PRO_NAL", dazwrite::Str(e, "PRO_NAL"));
  s.Int("PRO_POC", dazwrite::Whole(e, "PRO_POC"));
  s.Dec("TV_P", dazwrite::Number(e, "TV_P"));
  s.Num("TV_NAL", dazwrite::Str(e, "TV_NAL"));
  s.Int("TV_POC", dazwrite::Whole(e, "TV_POC"));
  s.Dec("TO_P", dazwrite::Number(e, "TO_P"));
  s.Num("TO_NAL", dazwrite::Str(e, "TO_NAL"));
  s.Num("TO_DUVOD", dazwrite::Str(e, "TO_DUVOD"));
  s.Num("TO_ZPUSOB", dazwrite::Str(e, "TO_ZPUSOB"));
  s.Dec("TVYB_P", dazwrite::Number(e, "TVYB_P"));
  s.Num("TVYB_NAL", dazwrite::Str(e, "TVYB_NAL"));
  s.Text("ZAL_DRUH", rtl::Trim(dazwrite::Str(e, "ZAL_DRUH")));
  s.Dec("ZAL_P", dazwrite::Number(e, "ZAL_P"));
  s.Int("M_TEZ_PROC", dazwrite::Whole(e, "M_TEZ_PROC"));
  s.Text("ODVOZ_TEZ", rtl::Trim(dazwrite::Str(e, "ODVOZ_TEZ")));
  return dazwrite::Run(s, query);
}

int InsertDazSpeciesRow(TDrevina* row, db::TQuery& query) {
  TSqlStatement s = dazwrite::StandRow("T_DREVIN", row, 2);
  TDrevina& d = *row;
  dazwrite::SpeciesKey(s, row);
  s.Text("DR_PUVOD", d.DR_PUVOD);
  s.Text("ZDR_REP", "");
  for (const char* column : {"ZAST", "VYSKA", "TLOUSTKA", "BON_R", "BON_A"}) s.Int(column, dazwrite::Whole(d, column));
  s.Text("GEN_KLAS", dazwrite::Str(d, "GEN_KLAS"));
  s.Int("VYB_STR", GetVYB_STRInt(row));
  s.Int("DR_ZAS_HA", dazwrite::Whole(d, "DR_ZAS_HA"));
  s.Int("DR_ZAS_CEL", dazwrite::Whole(d, "DR_ZAS_CEL"));
  // These three columns are listed explicitly as NULL and take nothing from the species row.
  s.Null("DR_CBP");
  s.Null("DR_CPP");
  s.Null("DR_PMP");
  // HMOT goes through Dec3, while the other decimal values in these rows go through Dec.
  s.Dec3("HMOT", dazwrite::Number(d, "HMOT"));
  s.Text("IMISE", dazwrite::Str(d, "IMISE"));
  s.Text("DR_KVAL", d.DR_KVAL);
  for (const char* column : {"DR_TV", "DR_TO", "DR_TVYB"}) s.Int(column, dazwrite::Whole(d, column));
  // The column and the property differ in name here: DR_ZAS_TAB is filled from ZAS_TAB_HA.
  s.Int("DR_ZAS_TAB", dazwrite::Whole(d, "ZAS_TAB_HA"));
  s.Int("HK", 0);
  return dazwrite::Run(s, query);
}

// The key is the whole path down to the species: stand, group and storey from StandRow, then the
// species found above the damage.
int InsertDazDamageRow(TPoskozeni* damage, db::TQuery& query) {
  TSqlStatement s = dazwrite::StandRow("T_POSKOZ", damage, 2);
  dazwrite::SpeciesKey(s, dazwrite::Above<TDrevina>(damage));
  s.Int("POSKOZ_D", damage->POSKOZ_D);
  s.Int("POSKOZ_R", damage->POSKOZ_R);
  return dazwrite::Run(s, query);
}

int InsertDazAfforestationRow(TZalesneni* planting, db::TQuery& query) {
  TSqlStatement s = dazwrite::StandRow("T_ZAL_DR", planting, 2);
  s.Text("ZAL_DR", planting->GetZAL_DR());
  s.Int("ZAL_DR_P", planting->ZAL_DR_P);
  return dazwrite::Run(s, query);
}

// The key ends at the stand because StoreStandToDaz takes this land directly from the stand and
// not from a stand group.
int InsertDazUnstockedRow(TBezlesi* land, db::TQuery& query) {
  TSqlStatement s = dazwrite::StandRow("T_BZL", land, 0);
  s.Int("BZL", land->BZL);
  s.Int("KU_KOD", land->KU_KOD);
  s.Int("LES_URAD", dazwrite::Whole(*land, "LES_URAD"));
  s.Dec("BZL_P0", land->Plocha0);
  s.Dec("BZL_V", land->Vymera);
  s.Dec("BZL_P", land->GetPlocha());
  s.Int("KVAL_P", land->KVAL_P);
  s.Text("BZL_VYUZ", dazwrite::Str(*land, "BZL_VYUZ"), true);
  s.Text("BZL_DRUH", dazwrite::Str(*land, "BZL_DRUH"));
  return dazwrite::Run(s, query);
}

// Built like the T_BZL row, with the JP columns in place of the BZL ones.
int InsertDazOtherLandRow(TJinyPozemek* land, db::TQuery& query) {
  TSqlStatement s = dazwrite::StandRow("T_JP", land, 0);
  s.Int("JP", land->JP);
  s.Int("KU_KOD", land->KU_KOD);
  s.Int("LES_URAD", dazwrite::Whole(*land, "LES_URAD"));
  s.Dec("JP_P0", land->Plocha0);
  s.Dec("JP_V", land->Vymera);
  s.Dec("JP_P", land->GetPlocha());
  s.Int("KVAL_P", land->KVAL_P);
  s.Text("JP_VYUZ", dazwrite::Str(*land, "JP_VYUZ"), true);
  s.Text("JP_DRUH", dazwrite::Str(*land, "JP_DRUH"));
  return dazwrite::Run(s, query);
}

int StoreDivisionToDaz(TOddeleni* division, TFOraDAZ& form) {
  db::TDatabase& database = form.DAZ_Database;
  // A transaction that is already open is joined, and the commit or rollback below then ends it
  // together with the work done in it before.
  if (!database.InTransaction()) database.StartTransaction();
  int failed = 0;
  try {
    // Refused statements are only counted and do not stop the walk. If one of two stands is
    // refused and the rest succeeds, the rest is committed and the result is 1.
    failed += InsertDazDivisionRow(division, form.Query1);
    for (TElement* c : division->GetDilecMN()->Prvky()) {
      auto* compartment = dynamic_cast<TDilec*>(c);
      if (!compartment) continue;
      failed += InsertDazCompartmentRow(compartment, form.Query1);
      for (TElement* p : compartment->GetPorostMN()->Prvky()) failed += StoreStandToDaz(static_cast<TPorost*>(p), form);
    }
  } catch (...) {
    // Not a refused statement: the division is stored whole or not at all.
    if (database.InTransaction()) database.Rollback();
    throw;
  }
  if (database.InTransaction()) database.Commit();
  return failed;
}

int StoreStandToDaz(TPorost* stand, TFOraDAZ& form) {
  db::TQuery& q = form.Query1;
  // A blank SDR_POR is replaced in the stand object itself, before the row is built, and the
  // object keeps the N afterwards.
  if (RemoveSpaces(stand->SDR_POR).empty()) stand->SDR_POR = "N";
  int failed = InsertDazStandRow(stand, q);
  std::vector<TElement*> categories = stand->GetKategorie1MN()->Prvky();
  for (size_t i = 0; i < categories.size(); ++i)
    failed += InsertDazCategoryRow(static_cast<TKategorie1*>(categories[i]), int(i), q);
  if (!rtl::Trim(dazwrite::Str(*stand, "ZVL_STATUT")).empty()) failed += InsertDazSpecialStatusRow(stand, q);
  for (TElement* g : stand->GetPorostniSkupinaMN()->Prvky())
    failed += StoreStandGroupToDaz(static_cast<TPorostniSkupina*>(g), form);
  for (TElement* b : stand->GetBezlesiMN()->Prvky()) failed += InsertDazUnstockedRow(static_cast<TBezlesi*>(b), q);
  for (TElement* j : stand->GetJinyPozemekMN()->Prvky())
    failed += InsertDazOtherLandRow(static_cast<TJinyPozemek*>(j), q);
  return failed;
}

int StoreStandGroupToDaz(TPorostniSkupina* group, TFOraDAZ& form) {
  int failed = InsertDazStandGroupRow(group, form.Query1);
  for (TElement* e : group->GetEtazMN()->Prvky()) failed += StoreStoreyToDaz(static_cast<TEtaz*>(e), form);
  return failed;
}

int StoreStoreyToDaz(TEtaz* storey, TFOraDAZ& form) {
  int failed = InsertDazStoreyRow(storey, form.Query1);
  for (TElement* d : storey->GetDrevinaMN()->Prvky()) failed += StoreSpeciesToDaz(static_cast<TDrevina*>(d), form);
  for (TElement* z : storey->GetZalesneniMN()->Prvky())
    failed += InsertDazAfforestationRow(static_cast<TZalesneni*>(z), form.Query1);
  return failed;
}

int StoreSpeciesToDaz(TDrevina* row, TFOraDAZ& form) {
  int failed = InsertDazSpeciesRow(row, form.Query1);
  // Has to run before the loop, since the rows are written from what is left in the set. The set
  // itself is changed.
  RemoveDuplicatePOSKOZ_D(row->GetPoskozeniMN());
  for (TElement* e : row->GetPoskozeniMN()->Prvky()) {
    auto* damage = static_cast<TPoskozeni*>(e);
    // Caps the value in the object as well as in the row: 120 becomes 99, while 99 and below stay.
    if (damage->POSKOZ_R > 99) damage->POSKOZ_R = 99;
    failed += InsertDazDamageRow(damage, form.Query1);
  }
  return failed;
}
