// The forest-unit header row (LHC) of the 1998 layout.
#include "Ovr98RowSupport.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "store/Ovr98.h"
#include "store/Ovr98RowIO.h"

using rowio::TValueColumn;

namespace {

// Each entry gives the same name to the column and the property. The whole group is read under one
// try, so the order matters: a failure at NOR_PAS also leaves LHC_PN_PRO, LHC_IND and LHC_MAX
// unread.
const std::vector<TValueColumn> kHeaderGroupA = {
    {"ETAT_TO", "ETAT_TO"},   {"ETAT_TV", "ETAT_TV"},     {"ETAT", "ETAT"},         {"ETAT_TVYB", "ETAT_TVYB"},
    {"LHP_Z_OD", "LHP_Z_OD"}, {"LHP_Z_DO", "LHP_Z_DO"},   {"LHP_Z_TAX", "LHP_Z_TAX"}, {"LHP_TAX", "LHP_TAX"},
    {"TEZ_PROC", "TEZ_PROC"}, {"NOR_PAS", "NOR_PAS"},     {"LHC_PN_PRO", "LHC_PN_PRO"}, {"LHC_IND", "LHC_IND"},
    {"LHC_MAX", "LHC_MAX"},
};

// Group B in its writing order.
const char* const kHeaderGroupB[] = {"ETAT_TO",    "ETAT_TV",    "ETAT",       "ETAT_TVYB",  "LHP_Z_OD",
                                     "LHP_Z_DO",   "LHP_Z_TAX",  "LHP_TAX",    "TEZ_PROC",   "NOR_PAS",
                                     "LHC_PN_PRO", "LHC_IND",    "LHC_MAX",    "LHP_LIC",    "LHP_Z_LIC",
                                     "LHP_NEZDAR", "LHC_MAX",    "MVYCH_DO40", "KU_DATUM",   "LHC_IND_TO",
                                     "LHC_IND_TV", "LHC_IND",    "LHC_KOD_ID", "LHO"};

}  // namespace

// Fills the unit from the row the table stands on, without moving it. FieldByName fetches the
// columns the layout must have; FindField gives null for an absent one, which is then skipped.
void NactiLHC_DB98(TLHC* LHC, TOvr98& Ovr98) {
  TLHC& u = *LHC;
  db::TTable& t = Ovr98.TB_LHC;
  u.RId = t.FieldByName("ID").AsInteger();
  rowio::ColumnToProperty(u, t.FieldByName("LHC_KOD"), "LHC_KOD");
  u.LHC_NAZ = t.FieldByName("LHC_NAZ").AsString();
  u.LHP_OD = t.FieldByName("LHP_OD").AsString();
  u.LHP_DO = t.FieldByName("LHP_DO").AsString();
  try {
    rowio::ReadValues(u, t, kHeaderGroupA);
  } catch (const std::exception&) {
    // The rest of the group keeps its values.
  }
  // Set first, so that a table without an LHO column yields "N"; where the column exists, its text
  // replaces this.
  u.SetLHO("N");
  if (db::TField* f = t.FindField("LHO")) u.SetLHO(f->AsString());
  if (db::TField* f = t.FindField("LHP_LIC")) u.LHP_LIC = f->AsString();
  if (db::TField* f = t.FindField("LHP_Z_LIC")) u.LHP_Z_LIC = f->AsString();
  if (db::TField* f = t.FindField("MVYCH_DO40")) u.MVYCH_DO40 = RoundTo6Decimals(f->AsFloat());
  const std::string origin = t.FieldByName("Puv_Dat").AsString();
  // Both an empty Puv_Dat and "0" count as no origin and get the fixed label. UlozLHC_DB98 writes
  // PUVOD_DAT back, so the label enters the row at the next save.
  u.PUVOD_DAT = origin.empty() || origin == "0" ? std::string("Silvarex 98") : origin;
  rowio::ColumnToProperty(u, t.FieldByName("LHC_IND_TV"), "LHC_IND_TV");
  rowio::ColumnToProperty(u, t.FieldByName("LHC_IND_TO"), "LHC_IND_TO");
  u.KU_DATUM = t.FieldByName("KU_DATUM").AsString();
}

void UlozLHC_DB98(TLHC* LHC, TOvr98& Ovr98) {
  TLHC& u = *LHC;
  db::TTable& t = Ovr98.TB_LHC;
  // With an insert under way the table's columns stay as they are, and the loop over group B skips
  // LHO if it is absent.
  if (t.State() != db::dsInsert) Ovr98.AddColumnLho();
  if (t.State() != db::dsInsert && t.State() != db::dsEdit) t.Edit();
  try {
    t.FieldByName("ID").SetAsInteger(u.RId);
  } catch (const std::exception&) {
    // The row keeps its ID.
  }
  rowio::PropertyToColumn(u, "LHC_KOD", t.FieldByName("LHC_KOD"));
  t.FieldByName("LHC_NAZ").SetAsString(u.LHC_NAZ);
  t.FieldByName("LHP_OD").SetAsString(u.LHP_OD);
  t.FieldByName("LHP_DO").SetAsString(u.LHP_DO);
  t.FieldByName("Puv_Dat").SetAsString(u.PUVOD_DAT);
  // Every column of the group the table has is written; a missing or
  // unwritable one costs only itself.
  for (const char* column : kHeaderGroupB) {
    db::TField* f = t.FindField(column);
    if (!f) continue;
    try {
      rowio::PropertyToColumn(u, column, *f);
    } catch (const std::exception&) {
    }
  }
  // Post and flush stand outside the try blocks: single columns may fail quietly, but a failure to
  // store the row reaches the caller.
  t.Post();
  t.FlushBuffers();
}
