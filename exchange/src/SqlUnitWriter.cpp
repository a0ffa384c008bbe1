/*
 * Writes a plan to the SQL schema as single INSERT statements, going down from the unit to the
 * damage of a species row. Each store function builds its key from the owners of its element,
 * writes its row and then the levels below, and returns the number of failed statements, which the
 * callers add up; a failed statement does not stop the rest. StoreLHCToDatabase comes first,
 * because it resets the counts of what the schema cannot hold. StoreOddeleniToDatabase then adds
 * to them, one transaction per division, and the protocol functions report them at the end. The
 * statements below the unit share Query1, one after another.
 */
#include "exchange/SqlUnitWriter.h"

#include <algorithm>

#include "exchange/TransferReport.h"

#include "SqlTransferSupport.h"
#include "db/Query.h"
#include "exchange/FU_DTB_LES.h"
#include "exchange/SqlStatement.h"
#include "forest/PlanHierarchy.h"
#include "forest/SpeciesRowValues.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/System.h"
#include "rtl/Text.h"

namespace {

using sqltransfer::Int;
using sqltransfer::Text;

// The leading key columns of a row below the unit, down to `depth`:
// 0 stand, 1 stand group, 2 storey.
struct TStoreKey {
  // Parts whose owner is missing keep these zeros and empty strings.
  int32_t lhcKod = 0, lhcKodId = 0, odd = 0, oddId = 0;
  std::string dil, por, psk, etaz;
};

// Climbs from the stand to its compartment, division and unit. Every owner may be null; its part
// of the key then stays at the default and the others are still filled in.
TStoreKey KeyOf(TPorost* stand) {
  TStoreKey key;
  TDilec* compartment = stand->OwnerDilec();
  TOddeleni* division = compartment ? compartment->OwnerOddeleni() : nullptr;
  TLHC* unit = stand->OwnerLHC();
  if (unit) {
    key.lhcKod = unit->LHC_KOD;
    key.lhcKodId = unit->LHC_KOD_ID;
  }
  if (division) {
    key.odd = division->ODD;
    key.oddId = division->Id_z_Orgur();
  }
  if (compartment) key.dil = compartment->DIL;
  key.por = stand->POR;
  return key;
}

// The counterpart of Level in the reader. Both must name the same columns at the same depth, or
// stored rows would not be found again: depth 1 adds PSK to the six stand columns, depth 2 adds
// ETAZ as well.
TSqlStatement Row(const char* table, const TStoreKey& key, int depth) {
  TSqlStatement s(table);
  s.Int("LHC_KOD", key.lhcKod);
  s.Int("LHC_KOD_ID", key.lhcKodId);
  s.Int("ODD", key.odd);
  s.Int("ODD_ID", key.oddId);
  s.Text("DIL", key.dil);
  s.Text("POR", key.por);
  if (depth >= 1) s.Text("PSK", key.psk);
  if (depth >= 2) s.Text("ETAZ", key.etaz);
  return s;
}

// One logged INSERT; 1 when it failed.
int Insert(const TSqlStatement& statement, db::TQuery& query) {
  // The success flag is turned into 0 or 1 so that callers can add the result straight to their
  // failure count.
  statement.ToInsert(query);
  return db::ExecSQLWithLog(query) ? 0 : 1;
}

// The query is closed again at once, because callers pass the shared one and use it for their next
// INSERT.
int64_t Count(const TSqlStatement& condition, db::TQuery& query) {
  condition.ToCount(query);
  query.Open();
  int64_t n = query.Fields(0).AsInteger();
  query.Close();
  return n;
}

TUnitProgressBoxFinder& UnitProgressBoxFinder() {
  static TUnitProgressBoxFinder finder;
  return finder;
}

// Progress is optional twice over: nothing is shown when no finder is set or when the finder knows
// no box for this element.
void ProgressOfUnitObject(TObecnyLesniPrvek* element, const std::string& text) {
  if (!UnitProgressBoxFinder()) return;
  if (TStatusControl* box = UnitProgressBoxFinder()(element)) ShowStatusText(text, box);
}

// Builds on the key of the stand; a group without one gets only its PSK.
TStoreKey GroupKey(TPorostniSkupina* group) {
  TPorost* stand = group->OwnerPorost();
  TStoreKey key = stand ? KeyOf(stand) : TStoreKey{};
  key.psk = group->PSK;
  return key;
}

// The plan's columns the schema has no place for, by level: the level in
// words, the column, the property behind it (when named otherwise).
struct TSqlColumnNotHeld {
  // A pointer to the function, not a reference to the class information, so building the table
  // does not depend on the classes being initialised already.
  const TClassInfo& (*cls)();
  const char* level;
  const char* column;
  // Null means that the property has the same name as the column.
  const char* property = nullptr;
};
// Entries of one level must stay together. SqlReadBackProtocol starts a new line whenever the
// level changes, so a scattered level would be listed in several pieces.
const TSqlColumnNotHeld kSqlColumnsNotHeld[] = {
    {&TPorost::StaticClass, "porost", "DRUH_POZ"},
    {&TPorost::StaticClass, "porost", "ZVL_STATUT"},
    {&TPorostniSkupina::StaticClass, "porostní skupina", "CIL_HS"},
    {&TPorostniSkupina::StaticClass, "porostní skupina", "LVS"},
    {&TPorostniSkupina::StaticClass, "porostní skupina", "PLT"},
    {&TPorostniSkupina::StaticClass, "porostní skupina", "HOSP_TVAR"},
    {&TPorostniSkupina::StaticClass, "porostní skupina", "HOSP_ZP"},
    {&TPorostniSkupina::StaticClass, "porostní skupina", "DAN"},
    {&TPorostniSkupina::StaticClass, "porostní skupina", "OCHR_PRIR"},
    {&TEtaz::StaticClass, "etáž", "M_Z_ZASOBY"},
    {&TEtaz::StaticClass, "etáž", "Rok_zjisteni_zasoby"},
    {&TEtaz::StaticClass, "etáž", "MZD", "MZDs"},
    {&TEtaz::StaticClass, "etáž", "TO_ZPUSOB"},
    {&TDrevina::StaticClass, "dřevina", "DR_CBP"},
    {&TDrevina::StaticClass, "dřevina", "DR_ZAS_TAB", "ZAS_TAB_HA"},
    {&TDrevina::StaticClass, "dřevina", "GEN_PUVOD"},
    {&TDrevina::StaticClass, "dřevina", "GEN_PUVOD_OBLAST"},
    {&TDrevina::StaticClass, "dřevina", "METODA_ZJISTENI_PRIRUSTU"},
    {&TDrevina::StaticClass, "dřevina", "N_ObjemHaTV"},
    {&TDrevina::StaticClass, "dřevina", "N_ProcentoTV"},
    {&TDrevina::StaticClass, "dřevina", "POCET_KMENU"},
    {&TDrevina::StaticClass, "dřevina", "VYCETNI_ZAKLADNA"},
    {&TDrevina::StaticClass, "dřevina", "Vi"},
    {&TDrevina::StaticClass, "dřevina", "ZPZADZAS"},
    {&TDrevina::StaticClass, "dřevina", "ZpZadTO"},
    {&TDrevina::StaticClass, "dřevina", "ZpZadTV"},
    {&TBezlesi::StaticClass, "bezlesí", "LES_URAD", "LLES_URAD"},
    {&TBezlesi::StaticClass, "bezlesí", "LT_BZL", "LT"},
    {&TBezlesi::StaticClass, "bezlesí", "SLT_BZL", "SLT"},
    {&TBezlesi::StaticClass, "bezlesí", "PLT_BZL", "PLT"},
    {&TBezlesi::StaticClass, "bezlesí", "OCHR_PRIR"},
    {&TJinyPozemek::StaticClass, "jiný pozemek", "JP_PUPFL"},
    {&TJinyPozemek::StaticClass, "jiný pozemek", "OCHR_PRIR"},
};

TColumnsLeftCounter SqlColumnsCounter() {
  TColumnsLeftCounter counter;
  // The property is what gets counted and the column is what gets reported: for storeys the values
  // of MZDs are counted under the name MZD.
  for (const TSqlColumnNotHeld& c : kSqlColumnsNotHeld)
    counter.Add(c.cls(), c.level, c.column, c.property ? c.property : c.column);
  return counter;
}

// What the unit being stored holds that the schema has no place for.
struct TUntransferred {
  bool etatApart = false;
  int64_t otherAreas = 0, specialStatuses = 0;
  // The initialiser fills the counter with the whole column table, so assigning a fresh
  // TUntransferred clears the counts and keeps the columns.
  TColumnsLeftCounter columns = SqlColumnsCounter();
};
// One set of counts for the whole program: it describes the unit last passed to
// StoreLHCToDatabase.
TUntransferred& Untransferred() {
  static TUntransferred counts;
  return counts;
}

TStoreKey StoreyKey(TEtaz* storey) {
  TPorostniSkupina* group = storey->OwnerPorostniSkupina();
  TStoreKey key = group ? GroupKey(group) : TStoreKey{};
  key.etaz = storey->ETAZ;
  return key;
}

}  // namespace

// Returns true when the row was inserted. Counts of the previous unit are dropped even if the
// INSERT then fails.
bool StoreLHCToDatabase(TLHC* unit, db::TQuery& query) {
  Untransferred() = {};
  // Noted for the protocol, because only the sum is stored. With ETAT 1500, ETAT_TO 1000 and
  // ETAT_TV 400 the flag is set and ETAT_TC becomes 1400. The widening keeps the sum from
  // overflowing 32 bits.
  Untransferred().etatApart = int64_t(unit->ETAT) != int64_t(unit->ETAT_TO) + unit->ETAT_TV;
  TSqlStatement s("LHC");
  s.Int("LHC_KOD", unit->LHC_KOD);
  s.Int("LHC_KOD_ID", unit->LHC_KOD_ID);
  s.Date("LHP_OD", unit->LHP_OD);
  s.Date("LHP_DO", unit->LHP_DO);
  s.Text("LHC_NAZ", unit->LHC_NAZ, true);
  s.Text("UKVR_KOD", unit->GetUKVR_KOD());
  s.Int("ETAT_TO", unit->ETAT_TO);
  s.Int("ETAT_TC", int64_t(unit->ETAT_TO) + unit->ETAT_TV);
  int y = 0, m = 0, d = 0;
  db::DecodeDate(rtl::Date(), y, m, d);
  // The date is put together as day.month.year without leading zeros, so day 5 of month 3 starts
  // with "5.3.".
  s.Date("NAHRANO", std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y));
  s.Text("PUVOD_DAT", unit->PUVOD_DAT);
  return Insert(s, query) == 0;
}

// A statement that fails and is logged does not undo the division: the other rows are committed
// and the count is returned. An exception rolls everything back and is passed on. The counting for
// the protocol happens before the transaction and is not undone by a rollback.
int StoreOddeleniToDatabase(TOddeleni* division, TFU_DTB_LES& form) {
  Untransferred().columns.CountDivision(division);
  // A scope object: it lasts until the function is left, by an exception as well.
  TFU_DTB_LES::TBusy busy(form);
  form.StartTransactionIfNone();
  int failed = 0;
  try {
    for (TElement* c : division->GetDilecMN()->Prvky()) {
      // Elements of another type are passed over, whereas the stands below are cast without a
      // check.
      auto* compartment = dynamic_cast<TDilec*>(c);
      if (!compartment) continue;
      for (TElement* p : compartment->GetPorostMN()->Prvky()) failed += StorePorostToDatabase(static_cast<TPorost*>(p), form);
    }
  } catch (...) {
    // A division is stored whole or not at all when the engine fails outside
    // the logged statements.
    if (form.LHP_DATABASE.InTransaction()) form.LHP_DATABASE.Rollback();
    throw;
  }
  form.CommitIfOpen();
  return failed;
}

// Writes the owner if needed, then the stand, its categories, groups, unstocked areas and other
// land. It also changes the plan: a blank SDR_POR is replaced in the stand itself.
int StorePorostToDatabase(TPorost* stand, TFU_DTB_LES& form) {
  db::TQuery& q = form.Query1;
  TStoreKey key = KeyOf(stand);
  int failed = 0;

  TSqlStatement owner("MAJETEK");
  owner.Int("LHC_KOD", key.lhcKod);
  owner.Int("LHC_KOD_ID", key.lhcKodId);
  owner.Num("MAJ_KOD", stand->MAJ_KOD);
  // The same statement serves as condition and then as row. The count must run while it holds only
  // the three key columns, since the kind and name added below would narrow the search. An owner
  // already present is left alone, so of two stands with the same MAJ_KOD but different kinds, the
  // kind of the first one stored remains.
  if (Count(owner, q) == 0) {
    owner.Int("MAJ_DRUH", stand->MAJ_DRUH);
    owner.Text("MAJ_NAZ", "nevyplněn");
    failed += Insert(owner, q);
  }

  // Must come before the row is built, as the value is read from the stand further down.
  if (RemoveSpaces(stand->SDR_POR).empty()) stand->SDR_POR = "N";

  TSqlStatement s = Row("POROST", key, 0);
  s.Num("MAJ_KOD", stand->MAJ_KOD);
  s.Text("LES_OBL", Text(*stand, "LES_OBL"));
  s.Text("PAS_OHR", Text(*stand, "PAS_OHR"));
  s.Text("OLH", stand->OLH_98n);
  std::vector<TElement*> units = stand->GetOrg_UrovenMN()->Prvky();
  const char* unitColumns[] = {"OR_UR1_KOD", "OR_UR2_KOD", "OR_UR3_KOD"};
  // Positions past the end of the set become NULL, not zero: a stand with one unit writes its
  // number to OR_UR1_KOD and NULL to the other two columns.
  for (size_t i = 0; i < 3; ++i)
    s.IntOrNull(unitColumns[i], i < units.size() ? static_cast<TOrg_Uroven*>(units[i])->ORG_UROVEN : 0, i >= units.size());
  s.Text("HIST_ROZD", stand->HIST_ROZD);
  s.Text("SDR_POR", stand->SDR_POR);
  // The whole text as one line (the column has no width to cut it at).
  s.Text("POR_TEXT", stand->GetPOR_TEXT_Vse(), true);
  s.Int("HIST_LHC", stand->HIST_LHC);
  s.Date("HIST_LHPOD", stand->HIST_LHPOD);
  s.Text("KATEG_ST", stand->KATEG_ST);
  s.Int("DRUH_UZIV_ST", stand->DRUH_UZIV_ST);
  s.Text("TER_SK_POR_ST", stand->TER_SK_POR_ST);
  failed += Insert(s, q);
  // These two sets have no table in the schema, so only their sizes are kept, summed over all
  // stands, for the protocol.
  Untransferred().otherAreas += stand->GetOstatniMN()->GetPocetPrvku();
  Untransferred().specialStatuses += stand->GetZvlStMN()->GetPocetPrvku();

  std::vector<TElement*> categories = stand->GetKategorie1MN()->Prvky();
  for (size_t i = 0; i < categories.size(); ++i) {
    TSqlStatement c = Row("PREKRYV", key, 0);
    // The position in the set, counted from 0.
    c.Int("KATEG_URC", int64_t(i));
    c.Text("KATEGORIE", static_cast<TKategorie1*>(categories[i])->KATEGORIE);
    failed += Insert(c, q);
  }

  // The groups follow the row of their stand, so the stand is there before anything below it is
  // written.
  for (TElement* g : stand->GetPorostniSkupinaMN()->Prvky())
    failed += StorePorostSkupToDatabase(static_cast<TPorostniSkupina*>(g), form);

  std::vector<TElement*> unstocked = stand->GetBezlesiMN()->Prvky();
  for (size_t i = 0; i < unstocked.size(); ++i) {
    auto* b = static_cast<TBezlesi*>(unstocked[i]);
    TSqlStatement r = Row("BEZLESI", key, 0);
    r.Int("BZL", b->BZL);
    // The position keeps two areas with the same BZL apart.
    r.Int("BZL_ID", int64_t(i));
    r.Int("KVAL_P", b->KVAL_P);
    r.Int("KU_KOD", b->KU_KOD);
    r.Dec("BZL_P0", b->Plocha0);
    r.Dec("BZL_V", b->Vymera);
    r.Dec("BZL_P", b->GetPlocha());
    r.Text("BZL_DRUH", Text(*b, "BZL_DRUH"));
    r.Text("BZL_VYUZ", Text(*b, "BZL_VYUZ"), true);
    failed += Insert(r, q);
  }
  std::vector<TElement*> other = stand->GetJinyPozemekMN()->Prvky();
  for (size_t i = 0; i < other.size(); ++i) {
    auto* j = static_cast<TJinyPozemek*>(other[i]);
    TSqlStatement r = Row("JINE_POZ", key, 0);
    r.Int("JP", j->JP);
    r.Int("JP_ID", int64_t(i));
    r.Int("KU_KOD", j->KU_KOD);
    r.Num("MAJ_KOD", j->GetMAJ_KOD());
    r.Int("KVAL_P", j->KVAL_P);
    r.Num("DRUH_POZ", j->DRUH_POZ);
    r.Int("LES_URAD", j->GetLES_URAD());
    r.Dec("JP_P0", j->Plocha0);
    r.Dec("JP_V", j->Vymera);
    r.Dec("JP_P", j->GetPlocha());
    r.Text("JP_DRUH", Text(*j, "JP_DRUH"));
    r.Text("JP_VYUZ", Text(*j, "JP_VYUZ"), true);
    failed += Insert(r, q);
  }
  return failed;
}

// Writes the cadastral area, then the group, then its storeys. The result counts the failures of
// all of them.
int StorePorostSkupToDatabase(TPorostniSkupina* group, TFU_DTB_LES& form) {
  db::TQuery& q = form.Query1;
  TStoreKey key = GroupKey(group);
  int failed = 0;
  ProgressOfUnitObject(group, "Ukladam do idc " + Text(*group, "CeleOznaceni"));

  // POROST_SKUP gets no KU_KOD, so the area goes into a row of its own, where the reader looks for
  // it.
  TSqlStatement area = Row("PS_V_KU", key, 1);
  area.Int("KU_KOD", group->KU_KOD);
  failed += Insert(area, q);

  std::string terrain = RemoveSpacesOrZero(group->TER_TYP);
  TSqlStatement known("TER_TYPY");
  known.Num("TER_TYP", terrain);
  // A terrain type missing from TER_TYPY is written as NULL, so the group is still stored and only
  // the unknown code is lost. The check has to come before the group's statement is built.
  bool terrainKnown = Count(known, q) != 0;

  TSqlStatement s = Row("POROST_SKUP", key, 1);
  // Zero or a negative number means not filled in and becomes NULL; the same holds for LES_URAD
  // below.
  s.IntOrNull("KVAL_P", group->KVAL_P, group->KVAL_P <= 0);
  int32_t office = group->GetLES_URAD();
  s.IntOrNull("LES_URAD", office, office <= 0);
  s.Text("SLT", group->GetSLT());
  if (terrainKnown) s.Num("TER_TYP", terrain);
  else s.Null("TER_TYP");
  s.Dec("PSK_P0", group->Plocha0);
  s.Dec("PSK_V", group->Vymera);
  s.Dec("PSK_P", group->GetPlocha());
  s.Text("LT", group->LT);
  s.Int("PRIB_VZD", group->PRIB_VZD);
  s.Text("PSK_TEXT", group->PSK_TEXT, true);
  failed += Insert(s, q);

  for (TElement* e : group->GetEtazMN()->Prvky()) failed += StoreEtazToDatabase(static_cast<TEtaz*>(e), form);
  ProgressOfUnitObject(group, " provedeno ");
  return failed;
}

// Writes the storey's own row first, then its species rows and planting, which carry its key at
// depth 2.
int StoreEtazToDatabase(TEtaz* storey, TFU_DTB_LES& form) {
  db::TQuery& q = form.Query1;
  TStoreKey key = StoreyKey(storey);
  int failed = 0;
  TSqlStatement s = Row("ETAZ", key, 2);
  s.Text("HOSP_TV", storey->HOSP_TV);
  s.Dec("ETAZ_PS", storey->ETAZ_PS);
  s.Dec("ETAZ_PP", storey->ETAZ_PP);
  s.Int("VEK", storey->VEK);
  s.Int("ZAKM", storey->ZAKM);
  s.Int("HS", storey->HS);
  s.Int("OBMYTI", storey->OBMYTI);
  s.Int("OBN_DOBA", storey->OBN_DOBA);
  s.Dec("PRO_P", storey->PRO_P);
  // The four _NAL texts are stripped of outer blanks; HOSP_TV above goes out unchanged.
  s.Text("PRO_NAL", rtl::Trim(storey->PRO_NAL));
  s.Int("PRO_POC", storey->PRO_POC);
  s.Dec("TV_P", storey->TV_P);
  s.Text("TV_NAL", rtl::Trim(storey->TV_NAL));
  s.Int("TV_POC", storey->TV_POC);
  s.Dec("TO_P", storey->TO_P);
  // Num takes a code that the model keeps as text; the reader turns the column back into text with
  // Code.
  s.Num("TO_DUVOD", storey->TO_DUVOD);
  s.Text("TO_NAL", rtl::Trim(storey->TO_NAL));
  s.Dec("TVYB_P", storey->TVYB_P);
  s.Text("TVYB_NAL", rtl::Trim(storey->TVYB_NAL));
  s.Int("ZP_TEZ_ST", storey->ZP_TEZ_ST);
  s.Int("TER_TYP_ST", storey->TER_TYP_ST);
  s.Int("NALEH_ST", storey->NALEH_ST);
  failed += Insert(s, q);

  for (TElement* d : storey->GetDrevinaMN()->Prvky()) failed += StoreDrevinaToDatabase(static_cast<TDrevina*>(d), form);
  std::vector<TElement*> planting = storey->GetZalesneniMN()->Prvky();
  for (size_t i = 0; i < planting.size(); ++i) {
    auto* z = static_cast<TZalesneni*>(planting[i]);
    TSqlStatement r = Row("DREV_ZALES", key, 2);
    // The position in the set, so planting rows with the same ZAL_DR remain separate rows.
    r.Int("ZAL_ID", int64_t(i));
    r.Text("ZAL_DR", z->GetZAL_DR());
    r.Num("ZAL_DRUH", z->ZAL_DRUH);
    r.Dec("ZAL_P", z->ZAL_P);
    r.Int("ZAL_DR_P", z->ZAL_DR_P);
    failed += Insert(r, q);
  }
  return failed;
}

// The species row and its damage rows carry the same abbreviation and the same DR_ID, so the
// position is worked out before either is written.
int StoreDrevinaToDatabase(TDrevina* row, TFU_DTB_LES& form) {
  db::TQuery& q = form.Query1;
  TEtaz* storey = row->OwnerEtaz();
  TStoreKey key = storey ? StoreyKey(storey) : TStoreKey{};
  // Found by comparing pointers within the storey, so equal abbreviations do not confuse it. The
  // first row gets 0, and so does a row without a storey.
  int position = 0;
  if (storey) {
    std::vector<TElement*> rows = storey->GetDrevinaMN()->Prvky();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == row) position = int(i);
  }
  int failed = 0;
  TSqlStatement s = Row("DREVINA", key, 2);
  s.Text("DR_ZKR", row->DR_ZKR_Ulozeny());
  s.Int("DR_ID", position);
  s.Text("DR_PUVOD", row->DR_PUVOD);
  s.Text("IMISE", Text(*row, "IMISE"));
  s.Text("GEN_KLAS", Text(*row, "GEN_KLAS"));
  // The stored column is a number while the model keeps text; the reader turns 99 back into "V".
  s.Int("VYB_STR", GetVYB_STRInt(row));
  s.Int("ZAST", row->ZAST);
  s.Int("VYSKA", row->VYSKA);
  s.Int("TLOUSTKA", row->TLOUSTKA);
  // Read through the property, so the value is the one its declared read form gives, which may
  // differ from a bare field.
  s.Int("BON_R", Int(*row, "BON_R"));
  s.Int("BON_A", Int(*row, "BON_A"));
  s.Int("DR_ZAS_HA", Int(*row, "DR_ZAS_HA"));
  s.Int("DR_ZAS_CEL", Int(*row, "DR_ZAS_CEL"));
  s.Text("DR_KVAL", row->DR_KVAL);
  s.Int("DR_TV", Int(*row, "DR_TV"));
  s.Int("DR_TO", Int(*row, "DR_TO"));
  s.Int("PODIL_TN", 0);
  s.Int("OBJ_SOUSI", GetOBJ_SOUS(row));
  s.Int("PROC_SOUSI", row->PROC_SOUS);
  failed += Insert(s, q);

  // Works on the plan itself and must run before the loop takes its list of elements.
  RemoveDuplicatePOSKOZ_D(row->GetPoskozeniMN());
  for (TElement* e : row->GetPoskozeniMN()->Prvky()) {
    auto* damage = static_cast<TPoskozeni*>(e);
    bool stored = false;
    // Up to two tries for each damage row. When the kind equals POSKOZ_ST it is written as 98, and
    // as 99 if that is refused: kind 3 with POSKOZ_ST 3 goes in as 98, then 99. When the two
    // differ, both tries carry the same kind, and the second serves to log the failure.
    for (int attempt = 1; attempt <= 2 && !stored; ++attempt) {
      // The cap is applied to the plan's own element, so a value of 150 stays 99 there after the
      // transfer.
      if (damage->POSKOZ_R > 99) damage->POSKOZ_R = 99;
      TSqlStatement d = Row("SKODY", key, 2);
      d.Text("DR_ZKR", row->DR_ZKR_Ulozeny());
      d.Int("DR_ID", position);
      d.Int("POSKOZ_D", damage->POSKOZ_D == damage->POSKOZ_ST ? (attempt == 1 ? 98 : 99) : damage->POSKOZ_D);
      d.Int("POSKOZ_R", damage->POSKOZ_R);
      d.Int("POSKOZ_ST", damage->POSKOZ_ST);
      d.ToInsert(q);
      if (attempt == 1) {
        try {
          // Run directly and not through the log, because a refusal here is expected and is not
          // yet a failure.
          q.ExecSQL();
          stored = true;
        } catch (const std::exception&) {
          // The second attempt writes the kind as 99.
        }
      } else {
        stored = db::ExecSQLWithLog(q);
      }
    }
    // Only a row refused in both tries counts, and it counts once.
    if (!stored) ++failed;
  }
  return failed;
}

// Gives column and property names together, without repeats: the MZD entry yields "MZD" and
// "MZDs", and OCHR_PRIR, listed for three levels, appears once. The list is built on the first
// call and kept.
const std::vector<std::string>& SqlPropertiesNotHeld() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const TSqlColumnNotHeld& c : kSqlColumnsNotHeld)
      for (const char* name : {c.column, c.property})
        if (name && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    return out;
  }();
  return names;
}

std::vector<TColumnLeft> SqlColumnsLeft() { return Untransferred().columns.Left(); }

// Reports on the unit stored last, so it must be called after its divisions and before the next
// StoreLHCToDatabase. The general line is there even when nothing was lost; the others appear only
// for columns, rows or a cut that were actually left out.
std::vector<std::string> SqlTransferProtocol() {
  const TUntransferred& counts = Untransferred();
  std::vector<std::string> lines = {"Databáze LHP nemá místo pro sloupce níže; podíly etáží se dopočítají z ploch "
                                    "etáží, druh vlastnictví je jeden pro majetek, prázdné SDR_POR se ukládá jako N."};
  for (const TColumnLeft& column : counts.columns.Left())
    lines.push_back("Databáze LHP nemá místo pro sloupec " + ColumnLeftText(column));
  if (counts.otherAreas > 0)
    lines.push_back("Ostatní plochy databáze LHP neobsahuje: nepřeneseno řádků " + std::to_string(counts.otherAreas) + ".");
  if (counts.specialStatuses > 0)
    lines.push_back("Zvláštní statuty databáze LHP neobsahuje: nepřeneseno řádků " +
                    std::to_string(counts.specialStatuses) + ".");
  if (counts.etatApart)
    lines.push_back("Etát LHC se liší od součtu etátu těžby obnovní a výchovné: databáze LHP drží jen ten součet.");
  return lines;
}

void TellSqlTransferProtocol() {
  TTransferReport report{"Do databáze LHP se nepřeneslo:", SqlTransferProtocol()};
  TellTransferReport(report);
}

// Independent of any stored unit: the lines come from the column table alone, one for each run of
// entries with the same level.
std::vector<std::string> SqlReadBackProtocol() {
  std::vector<std::string> lines = {"Ostatní plochy a zvláštní statuty databáze LHP neobsahuje; je třeba je doplnit."};
  std::string level, columns;
  // Does nothing while no columns are gathered, which covers the first change from the empty level
  // to the first real one.
  auto flush = [&] {
    if (!columns.empty()) lines.push_back("Databáze LHP nevrací sloupce (" + level + "): " + columns + ".");
    columns.clear();
  };
  for (const TSqlColumnNotHeld& c : kSqlColumnsNotHeld) {
    if (level != c.level) {
      flush();
      level = c.level;
    }
    columns += (columns.empty() ? "" : ", ") + std::string(c.column);
  }
  // The last level is not followed by a change, so its line has to be written here.
  flush();
  return lines;
}

void TellSqlReadBackProtocol() {
  TTransferReport report{"Z databáze LHP se nenačetlo (databáze pro to nemá místo):", SqlReadBackProtocol()};
  TellTransferReport(report);
}

// Passing an empty finder switches the progress messages off again.
void SetUnitProgressBoxFinder(TUnitProgressBoxFinder finder) { UnitProgressBoxFinder() = std::move(finder); }

std::string FailedStatementsMessage(int count) {
  return "Počet příkazů, které se nepodařilo zapsat do databáze: " + std::to_string(count) +
         ". Jsou uvedeny v souboru \"" + db::SqlErrorLogFile() + "\".";
}

// Takes the sum returned by the store functions and stays silent when it is zero.
void ReportFailedStatements(int count) {
  if (count != 0) rtl::ShowMessage(FailedStatementsMessage(count));
}
