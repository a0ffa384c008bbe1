/*
 * Rebuilds the plan tree from the SQL schema, from the stand down through group, storey and
 * species row to damage. OpenStands positions QuPorost, LoadOddeleniFromDatabase consumes its
 * consecutive rows, and each lower loader takes its own fields from the current row of the query
 * its caller has open, then runs the queries for its children. The levels therefore use separate
 * queries of the form, because the outer cursors stay open during the nested reads. Only QuNact is
 * shared, for short lookups that close it again before the next one. A TSqlReadKey passed by value
 * grows by one part per level and supplies the conditions.
 */
#include "exchange/SqlUnitReader.h"

#include "SqlTransferSupport.h"
#include "db/Query.h"
#include "exchange/FU_DTB_LES.h"
#include "exchange/SqlStatement.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/StringList.h"

namespace {

using sqltransfer::Set;

std::string Str(db::TDataSet& q, const char* field) { return q.FieldByName(field).AsString(); }
int32_t Whole(db::TDataSet& q, const char* field) { return q.FieldByName(field).AsInteger(); }
double Real(db::TDataSet& q, const char* field) { return q.FieldByName(field).AsFloat(); }
// A numeric code as the model keeps it: digits with a decimal point, "" for null.
std::string Code(db::TDataSet& q, const char* field) {
  db::TField& f = q.FieldByName(field);
  // Null is tested before the number is read, which keeps a missing code apart from a real zero:
  // null gives "", zero gives "0".
  if (f.IsNull()) return {};
  double v = f.AsFloat();
  // Whole values are written without a decimal part, so 12.0 becomes "12"; 12.5 fails the
  // comparison and is formatted with up to 15 digits and a decimal point. The cast needs a value
  // within the range of int64_t.
  if (v == double(int64_t(v))) return std::to_string(int64_t(v));
  return FloatToStrFPoint(ffGeneral, 15, 0, v);
}

// The condition of a level: the unit, then the keys down to `depth`
// (0 stand, 1 stand group, 2 storey, 3 species row).
TSqlStatement Level(const char* table, const TSqlReadKey& key, int depth) {
  // Conditions accumulate with depth: depth 0 gives the six columns of the stand, depth 1 adds
  // PSK, depth 2 adds ETAZ and makes eight. The key must already be filled down to the depth asked
  // for. The columns match those the writer puts at the head of its rows.
  TSqlStatement s(table);
  s.Int("LHC_KOD", key.LhcKod);
  s.Int("LHC_KOD_ID", key.LhcKodId);
  s.Int("ODD", key.Odd);
  s.Int("ODD_ID", key.OddId);
  s.Text("DIL", key.Dil);
  s.Text("POR", key.Por);
  if (depth >= 1) s.Text("PSK", key.Psk);
  if (depth >= 2) s.Text("ETAZ", key.Etaz);
  return s;
}

// The set either makes the element with this designation current or adds a new one, and that
// current element is returned. Rows with equal designations thus meet in one element, and the
// later row overwrites its fields. The cast is unchecked, so E must be the element type of the
// set.
template <class E>
E* FoundOrNew(TLesniMnozina* set, const std::string& designation) {
  set->SetNovyNeboAktualniPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

std::string Designation(TObject& element) { return sqltransfer::Text(element, "CeleOznaceni"); }

}  // namespace

// When no row matches, the unit keeps the values it had; the caller gets no sign of it.
void LoadLHCFromDatabase(TLHC* unit, db::TQuery& query, int32_t lhcKod, int32_t lhcKodId) {
  TSqlStatement where("LHC");
  where.Int("LHC_KOD", lhcKod);
  where.Int("LHC_KOD_ID", lhcKodId);
  where.ToSelect(query);
  query.Open();
  query.First();
  if (!query.Eof()) {
    unit->LHC_KOD = Whole(query, "LHC_KOD");
    unit->LHC_KOD_ID = Whole(query, "LHC_KOD_ID");
    unit->LHP_OD = SqlDateText(query.FieldByName("LHP_OD").Value());
    unit->LHP_DO = SqlDateText(query.FieldByName("LHP_DO").Value());
    unit->LHC_NAZ = Str(query, "LHC_NAZ");
    unit->ETAT_TO = Whole(query, "ETAT_TO");
    // The second part of the cut is derived by subtraction, so ETAT_TO must be assigned first.
    // With ETAT_TC 1500 and ETAT_TO 1000, ETAT_TV becomes 500 and ETAT 1500.
    unit->ETAT_TV = Whole(query, "ETAT_TC") - unit->ETAT_TO;
    // The schema keeps the whole allowable cut as ETAT_TC = ETAT_TO + ETAT_TV.
    unit->ETAT = Whole(query, "ETAT_TC");
  }
  query.Close();
}

// Expects QuPorost open, sorted by ODD and ODD_ID, and on the first row of a division. It reads
// one division and stops on the first row of the next, so repeated calls walk through the whole
// unit. At the end of the data it returns a division whose ODD is still 0. The caller owns the
// result. Mind the parameter order: lhcKodId comes before lhcKod here, the reverse of the select
// functions, and both are plain integers.
TOddeleni* LoadOddeleniFromDatabase(TFU_DTB_LES& form, TStatusControl* progress, int32_t lhcKodId, int32_t lhcKod) {
  db::TQuery& q = form.QuPorost;
  auto* division = new TOddeleni();
  int32_t oddId = 0;
  try {
    for (;;) {
      // ODD is 0 until the first row is taken, so the first row is never compared. Later a change
      // in either number ends the division: rows 5/0, 5/0, 5/1 give two stands here and leave the
      // third row for the next call.
      if (division->ODD != 0 && (Whole(q, "ODD") != division->ODD || Whole(q, "ODD_ID") != oddId)) break;
      if (q.Eof()) break;
      ShowStatusText("před načtením porostu ", progress);
      division->SetName(Str(q, "ODD"));
      division->ODD = Whole(q, "ODD");
      oddId = Whole(q, "ODD_ID");
      std::string dil = Str(q, "DIL");
      // Compartments repeat from row to row, one row per stand, so the compartment is looked up
      // before being added; two stands of the same DIL end up under one compartment.
      auto* compartment = FoundOrNew<TDilec>(division->GetDilecMN(), dil);
      compartment->SetDIL(dil);
      std::string por = Str(q, "POR");
      auto* stand = FoundOrNew<TPorost>(compartment->GetPorostMN(), por);
      stand->SetPOR(por);
      ShowStatusText("načten porost " + stand->GetCeleOznaceni(), progress);
      TSqlReadKey key;
      key.LhcKod = lhcKod;
      key.LhcKodId = lhcKodId;
      key.Progress = progress;
      key.Odd = division->ODD;
      key.OddId = oddId;
      key.Dil = dil;
      key.Por = por;
      LoadPorostFromDatabase(stand, form, key);
      // The cursor moves only after the stand is loaded, because LoadPorostFromDatabase reads the
      // current row of this same query.
      q.Next();
    }
  } catch (...) {
    // The division is not yet handed over when a nested read throws, so it has to be freed here.
    delete division;
    throw;
  }
  return division;
}

namespace {

void OpenStands(TFU_DTB_LES& form, int32_t lhcKod, int32_t lhcKodId, const int32_t* odd) {
  TSqlStatement where("POROST");
  where.Int("LHC_KOD", lhcKod);
  where.Int("LHC_KOD_ID", lhcKodId);
  // A null pointer selects all divisions of the unit; otherwise only rows with the given number
  // are taken.
  if (odd) where.Int("ODD", *odd);
  // The divisions are read from consecutive rows.
  where.ToSelect(form.QuPorost, "order by ODD, ODD_ID, DIL, POR");
  form.QuPorost.Open();
  form.QuPorost.First();
}

}  // namespace

// Several ODD_ID values can share one ODD. Only the first such division is returned; the cursor
// then stands on the next one, which a further call of LoadOddeleniFromDatabase would read.
TOddeleni* SelectStandsOfDivision(int32_t lhcKod, int32_t lhcKodId, int32_t odd, TStatusControl* progress,
                                  TFU_DTB_LES& form) {
  OpenStands(form, lhcKod, lhcKodId, &odd);
  return LoadOddeleniFromDatabase(form, progress, lhcKodId, lhcKod);
}

// Only opens and positions the query. The divisions are fetched afterwards by calling
// LoadOddeleniFromDatabase until it returns one with ODD 0.
void SelectStandsOfUnit(int32_t lhcKod, int32_t lhcKodId, TFU_DTB_LES& form) {
  OpenStands(form, lhcKod, lhcKodId, nullptr);
}

// Reads the current row of QuPorost without moving it, then runs one query each for groups,
// categories, unstocked areas and other land. Each of these is closed before the next is opened.
void LoadPorostFromDatabase(TPorost* stand, TFU_DTB_LES& form, TSqlReadKey key) {
  db::TQuery& q = form.QuPorost;
  // Has to precede the owner lookup below, which uses the code in its condition.
  stand->MAJ_KOD = Code(q, "MAJ_KOD");
  // The owner kind is kept with the owner.
  {
    db::TQuery& owner = form.QuNact;
    TSqlStatement where("MAJETEK");
    where.Int("LHC_KOD", key.LhcKod);
    where.Int("LHC_KOD_ID", key.LhcKodId);
    where.Num("MAJ_KOD", stand->MAJ_KOD);
    where.ToSelect(owner);
    owner.Open();
    owner.First();
    if (!owner.Eof()) stand->MAJ_DRUH = Whole(owner, "MAJ_DRUH");
    owner.Close();
  }
  // Goes through the class table so that the declared setter does the conversion; an unknown or
  // read-only property raises logic_error.
  Set(*stand, "LES_OBL", Str(q, "LES_OBL"));
  Set(*stand, "PAS_OHR", Str(q, "PAS_OHR"));
  stand->OLH_98n = Str(q, "OLH");
  const char* unitColumns[] = {"OR_UR1_KOD", "OR_UR2_KOD", "OR_UR3_KOD"};
  TOrg_UrovenMN* units = stand->GetOrg_UrovenMN();
  // The position in the set ties a unit to its column, as in the writer. An element is added only
  // where the position is still empty, and the second At guards against there being none even
  // then.
  for (int i = 0; i < 3; ++i) {
    if (!units->At(i)) units->SetNovyPrvek(Str(q, unitColumns[i]));
    if (TOrg_Uroven* unit = units->At(i)) unit->ORG_UROVEN = Whole(q, unitColumns[i]);
  }
  stand->HIST_ROZD = Str(q, "HIST_ROZD");
  stand->SDR_POR = Str(q, "SDR_POR");
  stand->GetPOR_TEXT()->Add(Str(q, "POR_TEXT"));
  stand->HIST_LHC = Whole(q, "HIST_LHC");
  stand->HIST_LHPOD = SqlDateText(q.FieldByName("HIST_LHPOD").Value());
  stand->KATEG_ST = Str(q, "KATEG_ST");
  stand->DRUH_UZIV_ST = Whole(q, "DRUH_UZIV_ST");
  stand->TER_SK_POR_ST = Str(q, "TER_SK_POR_ST");
  ShowStatusText("načteny polozky porostu " + stand->GetCeleOznaceni(), key.Progress);

  db::TQuery& groups = form.QuPorost_Skup;
  Level("POROST_SKUP", key, 0).ToSelect(groups);
  groups.Open();
  for (groups.First(); !groups.Eof(); groups.Next()) {
    ShowStatusText("Před načtením porostní skupiny ", key.Progress);
    std::string psk = Str(groups, "PSK");
    auto* group = FoundOrNew<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), psk);
    // Each group gets its own copy of the key, so the PSK of one group cannot leak into the
    // conditions of the next or of the queries further down.
    TSqlReadKey inner = key;
    inner.Psk = psk;
    group->PSK = psk;
    LoadPorostSkupFromDatabase(group, form, inner);
    ShowStatusText("načtena porostní skupina " + Designation(*group), key.Progress);
  }
  groups.Close();

  db::TQuery& categories = form.QuPrekryv;
  Level("PREKRYV", key, 0).ToSelect(categories);
  categories.Open();
  for (categories.First(); !categories.Eof(); categories.Next()) {
    ShowStatusText("Před načtením kategorie ", key.Progress);
    std::string code = Str(categories, "KATEGORIE");
    auto* category = FoundOrNew<TKategorie1>(stand->GetKategorie1MN(), code);
    category->KATEGORIE = code;
    ShowStatusText("načtena kategorie " + category->GetCeleOznaceni(), key.Progress);
  }
  categories.Close();

  db::TQuery& unstocked = form.QuBezlesi;
  Level("BEZLESI", key, 0).ToSelect(unstocked);
  unstocked.Open();
  for (unstocked.First(); !unstocked.Eof(); unstocked.Next()) {
    ShowStatusText("Před načtením bezlesi ", key.Progress);
    // BZL serves twice: as text it is the designation to search by, as a number it is the value
    // set on the element.
    auto* b = FoundOrNew<TBezlesi>(stand->GetBezlesiMN(), Str(unstocked, "BZL"));
    b->SetBZL(Whole(unstocked, "BZL"));
    b->KVAL_P = Whole(unstocked, "KVAL_P");
    b->KU_KOD = Whole(unstocked, "KU_KOD");
    b->Plocha0 = Real(unstocked, "BZL_P0");
    b->Vymera = Real(unstocked, "BZL_V");
    b->Plocha = Real(unstocked, "BZL_P");
    Set(*b, "BZL_DRUH", Str(unstocked, "BZL_DRUH"));
    Set(*b, "BZL_VYUZ", Str(unstocked, "BZL_VYUZ"));
    ShowStatusText("načteno bezlesí " + Designation(*b), key.Progress);
  }
  unstocked.Close();

  db::TQuery& other = form.QuJine_Poz;
  Level("JINE_POZ", key, 0).ToSelect(other);
  other.Open();
  for (other.First(); !other.Eof(); other.Next()) {
    ShowStatusText("Před načtením jiných pozemků ", key.Progress);
    auto* j = FoundOrNew<TJinyPozemek>(stand->GetJinyPozemekMN(), Str(other, "JP"));
    j->SetJP(Whole(other, "JP"));
    j->KU_KOD = Whole(other, "KU_KOD");
    j->KVAL_P = Whole(other, "KVAL_P");
    j->DRUH_POZ = Code(other, "DRUH_POZ");
    Set(*j, "LES_URAD", int64_t(Whole(other, "LES_URAD")));
    j->Plocha0 = Real(other, "JP_P0");
    j->Vymera = Real(other, "JP_V");
    j->Plocha = Real(other, "JP_P");
    Set(*j, "JP_DRUH", Str(other, "JP_DRUH"));
    Set(*j, "JP_VYUZ", Str(other, "JP_VYUZ"));
    ShowStatusText("načten jiný pozemek " + Designation(*j), key.Progress);
  }
  other.Close();
}

// Takes the fields from the current row of QuPorost_Skup, which the caller keeps open, and needs
// key.Psk filled for the two queries below. QuNact is free again here because the owner lookup of
// the stand has closed it.
void LoadPorostSkupFromDatabase(TPorostniSkupina* group, TFU_DTB_LES& form, TSqlReadKey key) {
  db::TQuery& g = form.QuPorost_Skup;
  group->KVAL_P = Whole(g, "KVAL_P");
  Set(*group, "LES_URAD", int64_t(Whole(g, "LES_URAD")));
  Set(*group, "SLT", Str(g, "SLT"));
  group->TER_TYP = Code(g, "TER_TYP");
  group->Plocha0 = Real(g, "PSK_P0");
  group->Vymera = Real(g, "PSK_V");
  group->SetPSK_P(Real(g, "PSK_P"));
  group->LT = Str(g, "LT");
  group->PRIB_VZD = Whole(g, "PRIB_VZD");
  group->PSK_TEXT = Str(g, "PSK_TEXT");
  // The cadastral area the writer stored for the group in PS_V_KU; of
  // several rows, the first.
  {
    db::TQuery& areas = form.QuNact;
    Level("PS_V_KU", key, 1).ToSelect(areas);
    areas.Open();
    areas.First();
    if (!areas.Eof()) group->KU_KOD = Whole(areas, "KU_KOD");
    areas.Close();
  }

  db::TQuery& storeys = form.QuEtaz;
  Level("ETAZ", key, 1).ToSelect(storeys);
  storeys.Open();
  for (storeys.First(); !storeys.Eof(); storeys.Next()) {
    ShowStatusText("pred načtením etáže ", key.Progress);
    std::string etaz = Str(storeys, "ETAZ");
    auto* storey = FoundOrNew<TEtaz>(group->GetEtazMN(), etaz);
    storey->ETAZ = etaz;
    TSqlReadKey inner = key;
    inner.Etaz = etaz;
    LoadEtazFromDatabase(storey, form, inner);
    ShowStatusText("načtena etáž " + Designation(*storey), key.Progress);
  }
  // The shares are worked out only after the loop, because they depend on the areas of all the
  // storeys together. If that fails, the group stays loaded and the reason appears as status text.
  storeys.Close();
  // The schema keeps the storeys' areas, not their shares.
  if (!group->DoplnPodilyEtaziDlePloch())
    ShowStatusText(group->PodilyEtaziBezPlochyText(), key.Progress);
}

// Reads the current row of QuEtaz, then the species rows and the planting. The key must already
// hold PSK and ETAZ, since both queries select at storey depth.
void LoadEtazFromDatabase(TEtaz* storey, TFU_DTB_LES& form, TSqlReadKey key) {
  db::TQuery& e = form.QuEtaz;
  storey->HOSP_TV = Str(e, "HOSP_TV");
  storey->ETAZ_PS = Real(e, "ETAZ_PS");
  storey->ETAZ_PP = Real(e, "ETAZ_PP");
  storey->VEK = Whole(e, "VEK");
  storey->ZAKM = Whole(e, "ZAKM");
  storey->HS = Whole(e, "HS");
  storey->OBMYTI = Whole(e, "OBMYTI");
  storey->OBN_DOBA = Whole(e, "OBN_DOBA");
  storey->PRO_P = Real(e, "PRO_P");
  storey->PRO_NAL = Str(e, "PRO_NAL");
  storey->PRO_POC = Whole(e, "PRO_POC");
  storey->TV_P = Real(e, "TV_P");
  storey->TV_NAL = Str(e, "TV_NAL");
  storey->TV_POC = Whole(e, "TV_POC");
  storey->TO_P = Real(e, "TO_P");
  storey->TO_DUVOD = Code(e, "TO_DUVOD");
  storey->TO_NAL = Str(e, "TO_NAL");
  storey->TVYB_P = Real(e, "TVYB_P");
  storey->TVYB_NAL = Str(e, "TVYB_NAL");
  storey->ZP_TEZ_ST = Whole(e, "ZP_TEZ_ST");
  storey->TER_TYP_ST = Whole(e, "TER_TYP_ST");
  storey->NALEH_ST = Whole(e, "NALEH_ST");

  db::TQuery& species = form.QuDrevina;
  Level("DREVINA", key, 2).ToSelect(species);
  species.Open();
  for (species.First(); !species.Eof(); species.Next()) {
    std::string zkr = Str(species, "DR_ZKR");
    auto* row = FoundOrNew<TDrevina>(storey->GetDrevinaMN(), zkr);
    // The abbreviation must be set before the row is loaded further, because the damage query
    // takes its condition from it.
    row->DR_ZKR = zkr;
    LoadDrevinaFromDatabase(row, form, key);
  }
  species.Close();

  db::TQuery& planting = form.QuDrev_Zales;
  Level("DREV_ZALES", key, 2).ToSelect(planting);
  planting.Open();
  for (planting.First(); !planting.Eof(); planting.Next()) {
    auto* z = FoundOrNew<TZalesneni>(storey->GetZalesneniMN(), Str(planting, "ZAL_DR"));
    Set(*z, "ZAL_DR", Str(planting, "ZAL_DR"));
    z->ZAL_DRUH = Code(planting, "ZAL_DRUH");
    Set(*z, "ZAL_P", Real(planting, "ZAL_P"));
    z->ZAL_DR_P = Whole(planting, "ZAL_DR_P");
  }
  planting.Close();
}

// The key still ends at the storey; the species abbreviation is added to the damage condition from
// the row itself.
void LoadDrevinaFromDatabase(TDrevina* row, TFU_DTB_LES& form, TSqlReadKey key) {
  db::TQuery& d = form.QuDrevina;
  row->DR_PUVOD = Str(d, "DR_PUVOD");
  Set(*row, "IMISE", Str(d, "IMISE"));
  Set(*row, "GEN_KLAS", Str(d, "GEN_KLAS"));
  int32_t selection = Whole(d, "VYB_STR");
  // The number 99 stands for the letter V in the model: 99 gives "V", while 3 gives "3".
  row->VYB_STR = selection == 99 ? std::string("V") : std::to_string(selection);
  row->ZAST = Whole(d, "ZAST");
  row->VYSKA = Whole(d, "VYSKA");
  row->TLOUSTKA = Whole(d, "TLOUSTKA");
  row->BON_R = Whole(d, "BON_R");
  // These columns have the same names as their properties, so one name serves both sides. The
  // widening to int64_t gives the ordinal form that property values use.
  for (const char* column : {"BON_A", "DR_ZAS_HA", "DR_ZAS_CEL", "DR_TV", "DR_TO"})
    Set(*row, column, int64_t(Whole(d, column)));
  row->DR_KVAL = Str(d, "DR_KVAL");
  // The column is PROC_SOUSI while the field is PROC_SOUS, in the writer as well.
  row->PROC_SOUS = Whole(d, "PROC_SOUSI");

  db::TQuery& damage = form.QuSkody;
  // DR_ZKR_Ulozeny supplies the stored form of the abbreviation, the same one the writer puts in
  // SKODY; any other form would find no damage rows.
  TSqlStatement where = Level("SKODY", key, 2);
  where.Text("DR_ZKR", row->DR_ZKR_Ulozeny());
  where.ToSelect(damage);
  damage.Open();
  for (damage.First(); !damage.Eof(); damage.Next()) {
    auto* p = FoundOrNew<TPoskozeni>(row->GetPoskozeniMN(), Str(damage, "POSKOZ_D"));
    // The kind is taken as stored, so a 98 or 99 put in by the writer comes back as that number.
    p->POSKOZ_D = Whole(damage, "POSKOZ_D");
    p->POSKOZ_R = Whole(damage, "POSKOZ_R");
    p->POSKOZ_ST = Whole(damage, "POSKOZ_ST");
  }
  damage.Close();
}
