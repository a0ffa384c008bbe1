// Empty data tables of the 1998 layout with every column the division
// reader and writer use.
#include <vector>

#include "db/TableFile.h"
#include "store/Ovr98Sample.h"

namespace {

using FT = db::FieldType;

// One column of a table definition, filled as {name, type, size, twin}. Size matters for the Alpha
// columns; the Short, Long and Number columns below are all given 0.
struct TSampleColumn {
  std::string Name;
  FT Type;
  int Size;
  bool Twin;  // followed by Name + "_br"
};

// The columns in order, each twin after its column; the twins of the key
// columns follow the whole key.
std::vector<db::FieldDef> SampleFields(const std::vector<TSampleColumn>& columns, bool twins, int keyFields) {
  // keyTwins holds back the twins of key columns until the last key column has been added, so that
  // no twin comes between two key columns. A Paradox primary key is made of the leading columns of
  // the table.
  std::vector<db::FieldDef> out, keyTwins;
  // Sets name, type and size; whatever else a FieldDef holds keeps its default.
  auto field = [](const std::string& name, FT type, int size) {
    db::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
  };
  for (size_t i = 0; i < columns.size(); ++i) {
    const TSampleColumn& c = columns[i];
    // True for a column listed outright under a name ending in "_br", such as ZVL_STATUT_br. The
    // length test keeps size() - 3 from wrapping around on shorter names. The comparison is
    // case-sensitive, so list such names with a lower-case ending. With twins off these columns
    // are dropped too.
    const bool twinColumn = c.Name.size() > 3 && c.Name.compare(c.Name.size() - 3, 3, "_br") == 0;
    if (twinColumn && !twins) continue;
    out.push_back(field(c.Name, c.Type, c.Size));
    // A twin is a Short named after its column. With the columns VAZBA, ODD (twin), ID and
    // keyFields 3, ODD_br waits in keyTwins and the result is VAZBA, ODD, ID, ODD_br. A twin
    // outside the key goes directly after its column.
    if (c.Twin && twins) (int(i) < keyFields ? keyTwins : out).push_back(field(c.Name + "_br", FT::Short, 0));
    // Reached once, at the last key column. With keyFields 0 the test does not match and keyTwins
    // stays empty. keyFields must not exceed the number of columns, or the held-back twins would
    // be lost.
    if (int(i) + 1 == keyFields) out.insert(out.end(), keyTwins.begin(), keyTwins.end());
  }
  return out;
}

// Set by CreateDataTables98 before its first table and read by CreateSampleTable for each one. It
// keeps its last value after the call.
bool gSampleTwins = true;  // the twins of the tables being created

// Builds the field list, creates the file, inserts the given rows and flushes. The values of a row
// are meant in column order, starting with the first column.
void CreateSampleTable(const std::string& path, const std::vector<TSampleColumn>& columns, int keyFields,
                       const std::vector<db::Record>& rows = {}) {
  db::CreateOptions options;
  // 0 asks for a table without a key, as LHC.DB has it.
  options.keyFieldCount = keyFields;
  auto file = db::TableFile::Create(path, SampleFields(columns, gSampleTwins, keyFields), options);
  for (const db::Record& r : rows) file->Insert(r);
  file->Flush();
}

const FT A = FT::Alpha, S = FT::Short, L = FT::Long, N = FT::Number;

// The nature-protection columns of the area tables.
std::vector<TSampleColumn> ProtectionColumns(bool site, bool slt) {
  // The slt flag is looked at just inside the site branch, so without site it has no effect. The
  // eleven protection codes follow in either case, each with a twin.
  std::vector<TSampleColumn> c;
  if (site) {
    c.push_back({"LVS", S, 0, true});
    c.push_back({"LT", A, 5, true});
    c.push_back({"PLT", A, 5, true});
    if (slt) c.push_back({"SLT", A, 3, true});
  }
  const std::vector<TSampleColumn> codes = {
      {"EVL_KOD", A, 40, true}, {"NPP_KOD", A, 40, true},   {"NPR_KOD", A, 40, true}, {"PO_KOD", L, 0, true},
      {"CHKO_KOD", L, 0, true}, {"CHKO_Z_KOD", L, 0, true}, {"NP_KOD", L, 0, true},   {"NP_Z_KOD", L, 0, true},
      {"PP_KOD", L, 0, true},   {"PR_KOD", L, 0, true},     {"SCHU_KOD", L, 0, true},
  };
  c.insert(c.end(), codes.begin(), codes.end());
  return c;
}

// Columns shared by the three other area tables. The prefix x names the designation column and the
// ones derived from it: "BZL" gives BZL, BZL_P0, BZL_P, BZL_V and BZL_VYUZ. kindColumn names the
// three-character kind column, and otherLand adds JP_PUPFL and Kategorie.
std::vector<TSampleColumn> LandColumns(const std::string& x, const char* kindColumn, bool otherLand) {
  auto keep = [](const std::string& s) { return s; };
  // VAZBA, the designation and ID must stay the first three columns, because the callers create
  // these tables with a key of three fields.
  std::vector<TSampleColumn> c = {{"VAZBA", N, 0, false}, {keep(x), A, 3, true}, {"ID", N, 0, false}};
  if (otherLand) c.push_back({"JP_PUPFL", A, 1, true});
  const std::vector<TSampleColumn> rest = {
      {"MAJ_KOD", A, 10, true},         {"MAJ_DRUH", S, 0, true},       {"KU_KOD", L, 0, true},
      {"LES_URAD", L, 0, true},         {keep(x + "_P0"), N, 0, true},  {keep(x + "_P"), N, 0, true},
      {keep(x + "_V"), N, 0, true},     {"KVAL_P", S, 0, true},         {"DRUH_POZ", A, 2, true},
      {keep(x + "_VYUZ"), A, 70, true}, {"POT_VLAST", S, 0, true},      {"SKUPPARC", A, 10, true},
      {kindColumn, A, 3, true},         {"INV_CIS", A, 20, true},       {"CISLO_TEL", A, 80, false},
  };
  c.insert(c.end(), rest.begin(), rest.end());
  // The land-use code the upgrade adds (other areas keep their kind in it).
  if (x != "OST") c.push_back({"Vyuziti", A, 2, false});
  // Comes after Vyuziti and has no twin; of the tables made here only JINE_POZ.DB asks for it.
  if (otherLand) c.push_back({"Kategorie", A, 14, false});
  return c;
}

}  // namespace

// Creates the seventeen tables one after another in dataDirectory. With ColourTwins false no
// column ending in "_br" is created, whether it comes from a Twin flag or is listed by name.
void CreateDataTables98(const std::string& dataDirectory, bool ColourTwins) {
  // Must precede the first CreateSampleTable call, which reads the flag while it builds the field
  // list.
  gSampleTwins = ColourTwins;
  auto path = [&](const char* file) { return dataDirectory + "/" + file; };

  // The one table that starts with a row: its two values line up with ID = 1 and LHC_KOD = 100. It
  // has no key and no colour columns, so its layout is the same with twins on or off.
  CreateSampleTable(path("LHC.DB"),
                    {{"ID", N, 0, false},         {"LHC_KOD", L, 0, false},    {"LHC_NAZ", A, 40, false},
                     {"LHP_OD", A, 10, false},    {"LHP_DO", A, 10, false},    {"Puv_Dat", A, 20, false},
                     {"ETAT_TO", L, 0, false},    {"ETAT_TV", L, 0, false},    {"ETAT", L, 0, false},
                     {"ETAT_TVYB", L, 0, false},  {"LHP_Z_OD", A, 10, false},  {"LHP_Z_DO", A, 10, false},
                     {"LHP_Z_TAX", A, 20, false}, {"LHP_TAX", A, 20, false},   {"TEZ_PROC", L, 0, false},
                     {"NOR_PAS", L, 0, false},    {"LHC_PN_PRO", L, 0, false}, {"LHC_IND", L, 0, false},
                     {"LHC_MAX", L, 0, false},    {"LHP_LIC", A, 20, false},   {"LHP_Z_LIC", A, 20, false},
                     {"LHP_NEZDAR", L, 0, false}, {"MVYCH_DO40", N, 0, false}, {"KU_DATUM", A, 10, false},
                     {"LHC_IND_TO", L, 0, false}, {"LHC_IND_TV", L, 0, false}, {"LHC_KOD_ID", L, 0, false},
                     {"LHO", A, 1, false}},
                    0, {{db::Value::Float(1), db::Value::Int(100)}});
  // Keyed by Tabulka alone, which allows one ID row for each table name.
  CreateSampleTable(path("ID.DB"), {{"Tabulka", A, 8, false}, {"ID", N, 0, false}}, 1);
  // The designation sits between VAZBA and ID inside the key, so its twin ODD_br lands fourth,
  // behind ID. DILEC.DB below has the same shape.
  CreateSampleTable(path("ODDELENI.DB"), {{"VAZBA", N, 0, false}, {"ODD", S, 0, true}, {"ID", N, 0, false}}, 3);
  CreateSampleTable(path("DILEC.DB"), {{"VAZBA", N, 0, false}, {"DIL", A, 2, true}, {"ID", N, 0, false}}, 3);
  // ZVL_STATUT_br is listed by name because the Twin flag on ZVL_STATUS would give ZVL_STATUS_br
  // instead.
  CreateSampleTable(path("POROST.DB"),
                    {{"VAZBA", N, 0, false},      {"POR", A, 2, true},          {"ID", N, 0, false},
                     {"MAJ_KOD", L, 0, true},     {"MAJ_DRUH", S, 0, true},     {"KATEGORIE", S, 0, true},
                     {"PAS_OHR", A, 1, true},     {"LES_OBL", A, 3, true},      {"LES_PODOBL", A, 4, true},
                     {"KAT_SPEC", S, 0, true},    {"ZVL_STATUS", A, 10, false}, {"ZVL_STATUT_br", S, 0, false},
                     {"ORG_UROVEN1", L, 0, true}, {"ORG_UROVEN2", L, 0, true},  {"ORG_UROVEN3", L, 0, true},
                     {"SDR_POR", A, 1, true},     {"DRUH_POZ", A, 2, true},     {"OLH", L, 0, true},
                     {"KTG_STR", A, 4, true}},
                    3);
  // A Paradox Alpha column holds at most 255 characters, so a longer note needs several rows;
  // VAZBA and ID together tell them apart. The twin is listed by name to get the spelling
  // Poznamka_br beside POZNAMKA.
  CreateSampleTable(path("POR_POZN.DB"),
                    {{"VAZBA", N, 0, false}, {"ID", N, 0, false}, {"POZNAMKA", A, 255, false}, {"Poznamka_br", S, 0, false}},
                    2);
  CreateSampleTable(path("PREKRYV.DB"), {{"VAZBA", N, 0, false}, {"ID", N, 0, false}, {"Ktg_Str", A, 4, true}}, 2);
  CreateSampleTable(path("ZvlSt.DB"),
                    {{"VAZBA", N, 0, false}, {"ID", N, 0, false}, {"ZVL_STATUT", A, 4, true}, {"IZVL_STAT", L, 0, false}},
                    2);
  // MAJ_KOD_br and OLH_br stand here without a column of their own name, so they are listed
  // outright. The columns from FACE to KodLokDruh have no twins; they are the ones that the
  // edition lists of the stand-group rows read and write.
  std::vector<TSampleColumn> ps = {
      {"VAZBA", N, 0, false},      {"PSK", A, 3, true},         {"ID", N, 0, false},
      {"LES_URAD", L, 0, true},    {"KU_KOD", L, 0, true},      {"PRIB_VZD", S, 0, true},
      {"CIL_HS", S, 0, true},      {"HOSP_TVAR", A, 1, true},   {"TER_TYP", A, 2, true},
      {"Terenni_skupina", A, 3, true}, {"Uzivatel", S, 0, true}, {"HOSP_ZP", S, 0, true},
      {"PSK_P", N, 0, true},       {"PSK_P0", N, 0, true},      {"PSK_V", N, 0, true},
      {"KVAL_P", S, 0, true},      {"POT_VLAST", S, 0, true},   {"SKUPPARC", A, 10, true},
      {"DAN", A, 1, true},         {"TXTNEPIS", A, 255, true},  {"PocCasti", L, 0, false},
      {"StareOzn", A, 25, true},   {"CISLO_TEL", A, 80, false}, {"MAJ_KOD_br", S, 0, false},
      {"OLH_br", S, 0, false},     {"FACE", A, 1, false},       {"BOTANLOK", A, 10, false},
      {"ZOOLLOK", A, 10, false},   {"StupPrir", A, 3, false},   {"TYPMANAG", A, 12, false},
      {"PrirStan", A, 10, false},  {"Biotop", A, 10, false},    {"RSO", A, 6, false},
      {"Revize", A, 10, false},    {"Prioritni", A, 4, false},  {"Rok_Sum", L, 0, false},
      {"StupPriroz", A, 3, false}, {"KodLokDruh", A, 10, false},
  };
  // Supplies LT and SLT with the twins LT_br and SLT_br that the stand-group colour list expects
  // in this table.
  for (const TSampleColumn& c : ProtectionColumns(true, true)) ps.push_back(c);
  // The key is VAZBA, PSK, ID, so PSK_br comes right after ID and before LES_URAD.
  CreateSampleTable(path("PS.DB"), ps, 3);
  CreateSampleTable(path("PS_POZN.DB"),
                    {{"VAZBA", N, 0, false}, {"ID", N, 0, false}, {"Poznamka", A, 255, false}, {"Poznamka_br", S, 0, false}},
                    2);
  std::vector<TSampleColumn> bzl = LandColumns("BZL", "BZL_DRUH", false);
  for (const TSampleColumn& c : ProtectionColumns(true, true)) bzl.push_back(c);
  CreateSampleTable(path("BEZLESI.DB"), bzl, 3);
  std::vector<TSampleColumn> jp = LandColumns("JP", "JP_DRUH", true);
  for (const TSampleColumn& c : ProtectionColumns(true, true)) jp.push_back(c);
  CreateSampleTable(path("JINE_POZ.DB"), jp, 3);
  // Here VYUZITI is the kind column itself. That is why LandColumns leaves out its own Vyuziti for
  // "OST": the two names would differ in case alone. The protection columns come without LVS, LT,
  // PLT and SLT.
  std::vector<TSampleColumn> ost = LandColumns("OST", "VYUZITI", false);
  for (const TSampleColumn& c : ProtectionColumns(false, false)) ost.push_back(c);
  CreateSampleTable(path("OST_POZ.DB"), ost, 3);
  // Holds PODIL_ET, ZAKM_ET and EtVedle, so the storey reader takes its rows as current data, and
  // PROC_HS, which the storey writer fills where it finds it. ZAL_P_TAX_br and HOSP_ZP_br have no
  // column of their own name here and are listed outright.
  CreateSampleTable(path("ETAZ.DB"),
                    {{"VAZBA", N, 0, false},      {"ETAZ", A, 2, true},         {"ID", N, 0, false},
                     {"HS", S, 0, true},          {"ETAZ_PP", N, 0, true},      {"ETAZ_PS", N, 0, true},
                     {"PODIL_ET", S, 0, true},    {"OBMYTI", S, 0, true},       {"OBN_DOBA", S, 0, true},
                     {"POC_OBNOVY", S, 0, true},  {"VEK", S, 0, true},          {"PROC_HS", L, 0, true},
                     {"ZAKM_ET", S, 0, true},     {"ZAKM", S, 0, true},         {"Metoda_zjisteni_zasoby", S, 0, true},
                     {"KVAL_HS", S, 0, true},     {"Rok_zjisteni_zasoby", S, 0, true}, {"MZD", A, 3, true},
                     {"HOSP_TV", A, 1, true},     {"EtVedle", A, 1, true},      {"TO_ZPUSOB", A, 1, true},
                     {"TBH_P", N, 0, true},       {"ProcentoTBH", L, 0, true},  {"EKOL_HOD", A, 3, true},
                     {"ZAL_P_TAX_br", S, 0, false}, {"HOSP_ZP_br", S, 0, false}},
                    3);
  // The key is VAZBA and ID; the species code DR_ZKR is outside it, so its twin follows it
  // directly.
  CreateSampleTable(path("DREVINA.DB"),
                    {{"VAZBA", N, 0, false},      {"ID", N, 0, false},          {"DR_ZKR", A, 3, true},
                     {"ZAST", S, 0, true},        {"TLOUSTKA", S, 0, true},     {"VYSKA", S, 0, true},
                     {"BON_A", S, 0, true},       {"ZAS_TAB_HA", L, 0, true},   {"DR_ZAS_HA", L, 0, true},
                     {"DR_ZAS_CELK", L, 0, true}, {"POCET_KMENU", L, 0, true},  {"VYCETNI_ZAKLADNA", N, 0, true},
                     {"GEN_KLAS", A, 1, true},    {"VYB_STR", A, 2, true},      {"PUVOD_DR", A, 2, true},
                     {"IMISE", A, 3, true},       {"PROC_SOUS", S, 0, true},    {"DR_KVAL", A, 1, true},
                     {"BON_R", S, 0, true},       {"Vi", N, 0, true},           {"METODA_ZJISTENI_PRIRUSTU", S, 0, false},
                     {"DR_CBP", S, 0, false},     {"PLOCHA_DREVINY", N, 0, true}, {"ZPZADZAS", A, 1, false},
                     {"STAV_ZPRAC", A, 3, true},  {"GEN_PUVOD", L, 0, true},    {"GEN_PUVOD_OBLAST", A, 10, true},
                     {"RS_KLON", L, 0, true},     {"POC_JEHL", S, 0, true}},
                    2);
  // The key is VAZBA and Druh_poskozeni, with ID outside it, so one parent can hold each kind of
  // damage once. The order becomes VAZBA, Druh_poskozeni, Druh_poskozeni_br, ID, Stupen_poskozeni,
  // Stupen_poskozeni_br.
  CreateSampleTable(path("POSKOZ.DB"),
                    {{"VAZBA", N, 0, false}, {"Druh_poskozeni", S, 0, true}, {"ID", N, 0, false},
                     {"Stupen_poskozeni", S, 0, true}},
                    2);
  // One table for several kinds of row, told apart by N_Druh_vykonu: storey proposal, thinning,
  // final cut and afforestation. The flag on Duvod creates Duvod_br, where the colour of the final
  // cut's reason is kept.
  CreateSampleTable(path("NAVRH.DB"),
                    {{"Vazba", N, 0, false},        {"N_Druh_vykonu", S, 0, true}, {"ID", N, 0, false},
                     {"N_Zkratka_Dreviny", A, 3, true}, {"N_Plocha", N, 0, true},  {"N_Nalehavost", A, 2, true},
                     {"Pocet_Zasahu", S, 0, true},  {"Duvod", S, 0, true},         {"N_Procento", S, 0, true},
                     {"ZpZadTV", A, 1, false},      {"N_Objem", L, 0, true},       {"N_ObjemHa", L, 0, true},
                     {"STAV_ZPRAC", A, 3, false},   {"Druh_br", S, 0, false}},
                    3);
}
