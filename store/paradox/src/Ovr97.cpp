// The data module of the 1997 layout: components, persistent fields, links,
// creation and the opening of the plan tables with their repairs.
#include "store/Ovr97.h"


#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"
#include "store/StoreDialogs.h"
#include "store/TableRoutines.h"

namespace {

// Prepares and opens the database components of the module, spread over three databases: plan
// data, management sets and code lists. The constructor gives the components their names, files,
// fields and first links; FormCreate then settles the data directory, points the databases at it,
// opens the tables and completes the links. OpenTables may run more than once, because it passes
// over tables already open, and it adds columns that a data directory lacks. The list tables_
// serves both the lookup by name and the shutdown in FormDestroy. Four views of NAVRH.DB follow
// the current storey through StoreyHook and SetNavrhRanges.
enum Ovr97Db { kDbTx, kDbPhs, kDbCis };

// A table component with its database, file and persistent fields, written
// "NAME TYPE" separated by "|": N float, S small integer, I integer, An a
// string of n characters, ? the column's own type; no fields: every column.
struct Ovr97Table {
  // A pointer to member rather than an address, so that one constant list serves whichever TOvr is
  // being set up.
  db::TTable TOvr::*table;
  const char* name;
  Ovr97Db database;
  // Not unique: five components share NAVRH.DB, and each keeps its own index, link and range on
  // it.
  const char* file;
  const char* fields;
};

// Order matters: tables_ is filled in this order, and FormDestroy posts and closes in it. The rows
// for NAVRH.DB get their columns after the loop in SetUpComponents, from one shared list.
const Ovr97Table kOvr97Tables[] = {
    {&TOvr::Tb_LHC, "Tb_LHC", kDbTx, "LHC.DB", ""},
    {&TOvr::TB_ODD, "TB_ODD", kDbTx, "ODDELENI.DB", "ID N|VAZBA N|ODD S"},
    {&TOvr::TB_DL, "TB_DL", kDbTx, "DILEC.DB", "ID N|VAZBA N|DIL A1"},
    {&TOvr::TB_Porost, "TB_Porost", kDbTx, "POROST.DB",
     "ID N|VAZBA N|POR A1|KATEGORIE S|PAS_OHR A1|LES_OBL A3|KAT_SPEC N|ZVL_STATUS N|MAJ_KOD N|MAJ_DRUH N|"
     "Ktg_str A4|ORG_UROVEN1 N|ORG_UROVEN2 N|SDR_POR A1|DRUH_POZ N|OLH A3"},
    {&TOvr::TB_POR_POZN, "TB_POR_POZN", kDbTx, "POR_POZN.DB", "ID N|VAZBA N|POZNAMKA A255"},
    {&TOvr::TB_PREKRYV, "TB_PREKRYV", kDbTx, "PREKRYV.DB", "ID N|VAZBA N|Ktg_str A4"},
    {&TOvr::Tb_BZL, "Tb_BZL", kDbTx, "BEZLESI.DB",
     "ID N|VAZBA N|BZL N|MAJ_KOD N|MAJ_DRUH S|KU_KOD N|LES_URAD N|BZL_P0 N|BZL_P N|BZL_V N|KVAL_P N|BZL_VYUZ A30|"
     "POT_VLAST N|SKUPPARC A8|Vyuziti A2"},
    {&TOvr::TB_SK, "TB_SK", kDbTx, "PS.DB",
     "ID N|VAZBA N|PSK A12|MAJ_KOD N|KU_KOD I|LES_URAD I|LT A3|SLT A2|PRIB_VZD S|HOSP_TVAR A1|TER_TYP S|"
     "Terenni_skupina A1|Uzivatel N|OLH N|HOSP_ZP N|PSK_P N|PSK_P0 N|PSK_V N|KVAL_P N|POT_VLAST N|SKUPPARC A8|DAN A1"},
    {&TOvr::TB_PS_POZN, "TB_PS_POZN", kDbTx, "PS_POZN.DB", "ID N|VAZBA N|Poznamka A255"},
    {&TOvr::TB_ETAZ, "TB_ETAZ", kDbTx, "ETAZ.DB",
     "ID N|VAZBA N|ETAZ A3|HS S|ETAZ_PP N|ETAZ_PS N|OBMYTI S|OBN_DOBA S|POC_OBNOVY S|VEK S|ZAKM S|"
     "Metoda_zjisteni_zasoby S|Rok_zjisteni_zasoby S|HOSP_ZP S|MZD S|HOSP_TV A1"},
    {&TOvr::TB_DR, "TB_DR", kDbTx, "DREVINA.DB",
     "ID N|VAZBA N|DR_ZKR A3|ZAST S|TLOUSTKA S|VYSKA S|BON_A S|ZAS_TAB_HA S|DR_ZAS_HA S|DR_ZAS_CELK N|POCET_KMENU I|"
     "VYCETNI_ZAKLADNA N|GEN_KLAS A1|VYB_STR A1|PUVOD_DR A1|IMISE A2|PROC_SOUS S|DR_KVAL S|BON_R S|Vi N|"
     "METODA_ZJISTENI_PRIRUSTU S|DR_CBP S|PLOCHA_DREVINY N|ZPZADZAS A1"},
    {&TOvr::Tb_Poskoz, "Tb_Poskoz", kDbTx, "POSKOZ.DB", "VAZBA N|Druh_poskozeni S|Stupen_poskozeni S"},
    {&TOvr::TB_TEZOB, "TB_TEZOB", kDbTx, "NAVRH.DB", ""},
    {&TOvr::TB_NAVRH, "TB_NAVRH", kDbTx, "NAVRH.DB", ""},
    {&TOvr::TB_Pror, "TB_Pror", kDbTx, "NAVRH.DB", ""},
    {&TOvr::TB_ZAL, "TB_ZAL", kDbTx, "NAVRH.DB", ""},
    {&TOvr::Tb_navrh1, "Tb_navrh1", kDbTx, "NAVRH.DB", ""},
    {&TOvr::Tb_jine, "Tb_jine", kDbTx, "JINE_POZ.DB",
     "ID N|VAZBA N|JP N|JP_PUPFL A1|MAJ_KOD N|MAJ_DRUH S|KU_KOD N|LES_URAD N|JP_P0 N|JP_P N|JP_V N|KVAL_P N|"
     "DRUH_POZ N|JP_VYUZ A30|POT_VLAST N|SKUPPARC A8|Vyuziti A2|Kategorie A14"},
    {&TOvr::Tb_ost, "Tb_ost", kDbTx, "OST_POZ.DB",
     "ID N|VAZBA N|OST N|MAJ_KOD N|MAJ_DRUH S|KU_KOD N|LES_URAD N|OST_P0 N|OST_P N|OST_V N|KVAL_P N|DRUH_POZ N|"
     "OST_VYUZ A30|POT_VLAST N|SKUPPARC A8|Vyuziti A2"},
    {&TOvr::TB_ID, "TB_ID", kDbTx, "ID.DB", "Tabulka A8|ID N"},
    {&TOvr::TB_HS, "TB_HS", kDbPhs, "TAB_HS.DB",
     "CISLO_HS S|NAZEV_HS A30|OBMYTI N|OBN_DOBA N|POC_OBNOVY N|POC_PROR N|POC_MYTKLID N|POD_MEL_DR N"},
    {&TOvr::TB_Majetky, "TB_Majetky", kDbPhs, "MAJETKY.DB", "MAJ_KOD N|MAJ_DRUH N|OLH N|MAJ_NAZ A80"},
    {&TOvr::Tb_katastry, "Tb_katastry", kDbPhs, "KATASTRY.DB", "Kod N|POPIS A20"},
    {&TOvr::TB_OLH, "TB_OLH", kDbPhs, "OLH.DB", ""},
    {&TOvr::TB_porKTG, "TB_porKTG", kDbPhs, "KATEGPOR.DB", ""},
    {&TOvr::TB_OrgUr1, "TB_OrgUr1", kDbPhs, "ORGUR1.DB", "KOD I|POPIS A20"},
    {&TOvr::TB_OrgUr2, "TB_OrgUr2", kDbPhs, "ORGUR2.DB", "KOD I|POPIS A20"},
    {&TOvr::TB_MEL_DREV, "TB_MEL_DREV", kDbPhs, "MEL_DREV.DB",
     "Cislo_HS N|Mel_dr1 A3|Mel_dr2 A3|Mel_dr3 A3|Mel_dr4 A3|Mel_dr5 A3|Mel_dr6 A3|Mel_dr7 A3|Mel_dr8 A3|"
     "Mel_dr9 A3|Mel_dr10 A3|MZD S|LT A80"},
    {&TOvr::Tb_Nal, "Tb_Nal", kDbCis, "CIS_NALE.DB", "Kod S|POPIS ?"},
    {&TOvr::Tb_tvar, "Tb_tvar", kDbCis, "TVAR.DB", "Kod A1|POPIS ?"},
    {&TOvr::TB_HZ, "TB_HZ", kDbCis, "ZPUSOB.DB", "Kod N|POPIS ?"},
    {&TOvr::TB_ZJZ, "TB_ZJZ", kDbCis, "CIS_ZJZ.DB", "Kod S|POPIS ?"},
    {&TOvr::Tb_Zvl_Stat, "Tb_Zvl_Stat", kDbCis, "ZVL_STAT.DB", "Kod S|POPIS ?"},
    {&TOvr::Tb_DRUH_VLA, "Tb_DRUH_VLA", kDbCis, "DRUH_VLA.DB", "Kod S|POPIS ?"},
    {&TOvr::Tb_paoh, "Tb_paoh", kDbCis, "CIS_PAOH.DB", "Kod A1|POPIS ?"},
    {&TOvr::Tb_leob, "Tb_leob", kDbCis, "CIS_LEOB.DB", "Kod A3|POPIS ?"},
    {&TOvr::Tb_sdr_por, "Tb_sdr_por", kDbCis, "SDR_POR.DB", "Kod A1|POPIS ?"},
    {&TOvr::Tb_druh_poz, "Tb_druh_poz", kDbCis, "DRUH_POZ.DB", "Kod S|POPIS ?"},
    {&TOvr::Tb_pot_vla, "Tb_pot_vla", kDbCis, "POT_VLA.DB", "Kod S|POPIS ?"},
    {&TOvr::Tb_LT, "Tb_LT", kDbCis, "CIS_LT.DB", "Kod A3|POPIS ?"},
    {&TOvr::Tb_SLT, "Tb_SLT", kDbCis, "Cis_SLT.DB", "Kod A2|POPIS ?"},
    {&TOvr::Tb_tety1, "Tb_tety1", kDbCis, "CIS_TETY.DB", "Kod S|POPIS ?"},
    {&TOvr::TB_LDU, "TB_LDU", kDbCis, "CIS_LDU.DB", "Kod S|POPIS ?"},
    {&TOvr::Tb_kval_p, "Tb_kval_p", kDbCis, "KVAL_P.DB", "Kod S|POPIS ?"},
    {&TOvr::Tb_duv_tezb, "Tb_duv_tezb", kDbCis, "DUV_TEZB.DB", "Kod S|POPIS ?"},
    {&TOvr::Tb_druh_zal, "Tb_druh_zal", kDbCis, "DRUH_ZAL.DB", "Kod S|POPIS ?"},
    {&TOvr::Tb_dan, "Tb_dan", kDbCis, "CIS_DAN.DB", "Kod A1|POPIS ?"},
    {&TOvr::TB_GenKL, "TB_GenKL", kDbCis, "GEN_KLAS.DB", "Kod A1|POPIS ?"},
    {&TOvr::Tb_imise, "Tb_imise", kDbCis, "IMISE.DB", "Kod A2|POPIS ?"},
    {&TOvr::Tb_kategorie, "Tb_kategorie", kDbCis, "KATEGORI.DB", "Kod A3|POPIS ?"},
    {&TOvr::Tb_Puvod, "Tb_Puvod", kDbCis, "PUVOD_DR.DB", "Kod S|POPIS ?"},
    {&TOvr::TB_POSK, "TB_POSK", kDbCis, "CISPOSK1.DB", "Kod S|POPIS ?"},
    {&TOvr::Tb_DrevCis, "Tb_DrevCis", kDbCis, "CIS_DREV.DB",
     "CKOD A3|POPIS_CS A30|NKOD S|POPIS_INT A30|CISLO_SLHP S|POP_NEMEC A30|KOD_NEM A4"},
    {&TOvr::TB_Cis_Jine, "TB_Cis_Jine", kDbCis, "Cis_jine.db", "Kod A3|POPIS ?"},
    {&TOvr::Tb_CIS_BEZL, "Tb_CIS_BEZL", kDbCis, "CIS_BEZL.DB", "Kod A3|POPIS ?"},
    {&TOvr::Tb_ZP_TEZBY, "Tb_ZP_TEZBY", kDbCis, "ZP_TEZBY.DB", "Kod ?|POPIS ?"},
};

// The columns of NAVRH.DB, shared by its five components.
const char* const kOvr97NavrhFields =
    "ID N|VAZBA N|N_Zkratka_dreviny A3|N_Druh_vykonu S|N_Nalehavost S|N_Plocha N|N_Objem N|N_ObjemHa N|"
    "N_Procento N|Pocet_Zasahu S|Duvod S|Druh S|ZpZadTV A1";

// Splits the list at "|" and each item at its first blank. "ID N|DIL A1" gives ID as a float and
// DIL as a string of size 1. An empty list adds no field at all, and an empty item is skipped.
void AddOvr97Fields(db::TTable& table, const std::string& list) {
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('|', start);
    if (end == std::string::npos) end = list.size();
    std::string item = list.substr(start, end - start);
    // Steps over the separator. After the last item this lies beyond the end of the list, which
    // ends the loop.
    start = end + 1;
    if (item.empty()) continue;
    size_t blank = item.find(' ');
    std::string name = item.substr(0, blank), type = item.substr(blank + 1);
    // The letter "?" falls through to the default branch and keeps ftUnknown with size 0.
    db::TFieldType ft = db::ftUnknown;
    int size = 0;
    switch (type[0]) {
      case 'N': ft = db::ftFloat; break;
      case 'S': ft = db::ftSmallint; break;
      case 'I': ft = db::ftInteger; break;
      case 'A':
        ft = db::ftString;
        // A string type must carry its length: "A255" gives 255, while a bare "A" would make
        // std::stoi throw.
        size = std::stoi(type.substr(1));
        break;
      default: break;
    }
    table.AddField(name, ft, size);
  }
}

// Expects a whole parameter line such as "PATH=dir", not a bare directory. The database is closed
// before its parameters are replaced, and the old ones are cleared so that a single path remains.
void SetOvr97Path(db::TDatabase& database, const std::string& line) {
  database.Close();
  database.Params.Clear();
  database.Params.Add(line);
  database.Open();
}

// Cuts at the first "=" only, so a later one stays in the result: "path=\pqm\data" gives
// "\pqm\data". A line without "=" comes back whole.
std::string TextAfterEquals(const std::string& line) {
  size_t i = line.find('=');
  return i == std::string::npos ? line : line.substr(i + 1);
}

void OpenIfClosed(db::TTable& t) {
  if (!t.Active()) t.Open();
}

}  // namespace

TOvr::TOvr() { SetUpComponents(); }

// These are the components of the DB_Tx database, in the order of kOvr97Tables. A table added
// there for the data directory has to be added here by hand.
std::vector<db::TTable*> TOvr::DataTables() {
  return {&Tb_LHC, &TB_ODD, &TB_DL,    &TB_Porost, &TB_POR_POZN, &TB_PREKRYV, &Tb_BZL,    &TB_SK,
          &TB_PS_POZN, &TB_ETAZ, &TB_DR, &Tb_Poskoz, &TB_TEZOB, &TB_NAVRH, &TB_Pror, &TB_ZAL,
          &Tb_navrh1, &Tb_jine, &Tb_ost, &TB_ID};
}

// Relies on FormDestroy catching the standard exceptions of each step, since an exception leaving
// a destructor would end the program.
TOvr::~TOvr() { FormDestroy(); }

void TOvr::SetUpComponents() {
  DB_zr.SetDatabaseName("DB_TX");
  DB_zr.LoginPrompt = false;
  DB_ph.SetDatabaseName("DB_PHS");
  Db_cisel.SetDatabaseName("DB_CIS");
  Db_cisel.Params.Add("PATH=C:\\SILVAREX97\\CISELNIK");
  // The tables name the data directory's database "DB_Tx": aliases are
  // compared without regard to case.
  const char* aliases[] = {"DB_Tx", "DB_PHS", "DB_CIS"};
  for (const Ovr97Table& s : kOvr97Tables) {
    db::TTable& t = this->*s.table;
    t.Name = s.name;
    // The enumerators index the alias array, so kDbTx, kDbPhs and kDbCis must keep the order of
    // the aliases.
    t.SetDatabaseName(aliases[s.database]);
    t.SetTableName(s.file);
    AddOvr97Fields(t, s.fields);
    tables_.push_back(&t);
  }
  // Runs after the loop, where these five components were named and given their file.
  for (db::TTable* t : {&TB_TEZOB, &TB_NAVRH, &TB_Pror, &TB_ZAL, &Tb_navrh1}) AddOvr97Fields(*t, kOvr97NavrhFields);

  struct Source { db::TDataSource TOvr::*source; db::TTable TOvr::*table; };
  const Source sources[] = {
      {&TOvr::DTZ_ODD, &TOvr::TB_ODD},       {&TOvr::DTZ_DL, &TOvr::TB_DL},       {&TOvr::DTZ_POROST, &TOvr::TB_Porost},
      {&TOvr::DTZ_SK, &TOvr::TB_SK},         {&TOvr::DTZ_ETAZ, &TOvr::TB_ETAZ},   {&TOvr::DTZ_DR, &TOvr::TB_DR},
      {&TOvr::dtz_NAVRH, &TOvr::TB_NAVRH},   {&TOvr::dtz_TEZOB, &TOvr::TB_TEZOB}, {&TOvr::DTZ_OrgUr1, &TOvr::TB_OrgUr1},
      {&TOvr::DTZ_OrgUr2, &TOvr::TB_OrgUr2},
      {&TOvr::dtz_PROR, &TOvr::TB_Pror},     {&TOvr::dtz_ZAL, &TOvr::TB_ZAL},     {&TOvr::DTZ_POSKOZ, &TOvr::Tb_Poskoz},
      {&TOvr::DTZ_PREKRYV, &TOvr::TB_PREKRYV}, {&TOvr::DTZ_POR_POZN, &TOvr::TB_POR_POZN},
      {&TOvr::DTZ_PS_POZN, &TOvr::TB_PS_POZN},
  };
  // Has to come before the links below: a link reaches its master table through the data source.
  for (const Source& s : sources) (this->*s.source).SetDataSet(&(this->*s.table));

  // Links made before creation; DILEC, POROST and the tables under a stand
  // and a stand group are linked during creation.
  auto link = [](db::TTable& detail, db::TDataSource& master, const char* index) {
    // The detail's leading index column is matched with the ID of the master's current row, so a
    // storey with ID 57 shows the rows whose VAZBA is 57.
    detail.SetIndexFieldNames(index);
    detail.SetMasterSource(&master);
    detail.SetMasterFields("ID");
  };
  // Sorted but not linked: TB_ODD gets no master here, so it heads the chain and shows its rows
  // whatever the other tables stand on.
  TB_ODD.SetIndexFieldNames("VAZBA;ODD");
  link(Tb_BZL, DTZ_POROST, "VAZBA");
  link(TB_ETAZ, DTZ_SK, "VAZBA");
  link(TB_DR, DTZ_ETAZ, "VAZBA");
  link(Tb_Poskoz, DTZ_DR, "VAZBA");
  // The longer index is what SetNavrhRanges needs: its bounds name a value for VAZBA,
  // N_Druh_vykonu and ID in just this order.
  for (db::TTable* t : {&TB_TEZOB, &TB_NAVRH, &TB_Pror, &TB_ZAL}) link(*t, DTZ_ETAZ, "Vazba;N_Druh_vykonu;ID");
  // Linked by VAZBA alone and given no range, so this component shows the rows of the storey
  // whatever their N_Druh_vykonu.
  link(Tb_navrh1, DTZ_ETAZ, "VAZBA");
  link(Tb_jine, DTZ_ODD, "VAZBA");
  link(Tb_ost, DTZ_ODD, "VAZBA");
  BindTableEvents();

  Query2.Name = "Query2";
  Query2.SetDatabaseName("DB_Tx");
}

// Ignores case, so "tb_dl" finds TB_DL. The result is nullptr for an unknown name; otherwise it
// points to a member of this module, which the caller must not delete.
db::TTable* TOvr::FindTable(const std::string& name) const {
  for (db::TTable* t : tables_)
    if (rtl::SameText(t->Name, name)) return t;
  return nullptr;
}

// Reads the path back from the database's first parameter, so it gives an empty text until
// FormCreate has set one.
std::string TOvr::DataDirectory() const { return DB_zr.Params.Count() > 0 ? TextAfterEquals(DB_zr.Params[0]) : ""; }

// ---- Creation ----

void TOvr::FormCreate() {
  rtl::TIniFile rdz(AppFolder() + "rdz.ini");
  std::string dataPath = rdz.ReadString("DATABASE", "DATA", "path=\\pqm\\data\\zdroj");
  db::Session().AddPassword("qx");
  // A missing entry counts as "ANO", so the directory dialog appears unless the file holds exactly
  // "NE"; the comparison heeds case.
  std::string manager = rdz.ReadString("DATABASE", "MANAGER", "ANO");
  if (manager != "NE") {
    // Five characters are the length of "path=": the default line offers "\pqm\data\zdroj" as the
    // starting directory. A line of five characters or fewer offers an empty one.
    std::string chosen = SelectDbTable(false, dataPath.size() > 5 ? dataPath.substr(5) : std::string(),
                                       "Vyhledej adresář dat silvarexu97.");
    if (chosen == NothingChosen) {
      // Nothing of the stored directory is opened or repaired.
      const std::string message = "Neuspěšné otevření souboru s údaji.";
      rtl::ShowMessage(message);
      // Terminate only asks the application to end; the exception is thrown in either case and
      // leaves creation before a database is opened.
      if (KonecProgramuPriZruseni) Application().Terminate();
      throw EOvr98NoDataDirectory(message);
    }
    // The prefix is put back because SetOvr97Path and the next start both expect a complete
    // parameter line.
    dataPath = "PATH=" + chosen;
    rtl::TToldIniWrites(rdz.FileName()).WriteString("DATABASE", "DATA", dataPath);
  }
  SetOvr97Path(DB_zr, dataPath);
  std::string dataDir = TextAfterEquals(dataPath);
  // The management sets' folder is derived from the data directory, so this has to follow the
  // choice made in the dialog.
  SetOvr97Path(DB_ph, "PATH=" + ManagementSetFolderOf(dataDir));
  if (!rtl::DirectoryExists("C:\\PQM\\CISELNIK")) SetOvr97Path(Db_cisel, "PATH=" + AppFolder() + "CISELNIK");
  Application().SetCursor(crDefault);

  // Installed before the tables open. A call that comes during opening does no harm, as
  // SetNavrhRanges returns while the storey table is closed and skips closed views.
  StoreyHook = [this] { SetNavrhRanges(); };
  OpenTables();

  // Both details follow their master's ID; the second index column sorts the rows within one
  // master, by DIL or by POR.
  for (auto [detail, master] : {std::pair{&TB_DL, &DTZ_ODD}, std::pair{&TB_Porost, &DTZ_DL}}) {
    detail->SetIndexFieldNames(detail == &TB_DL ? "VAZBA;DIL" : "VAZBA;POR");
    detail->SetMasterSource(master);
    detail->SetMasterFields("ID");
  }

  OpenOrCreateOrgLevel(TB_OrgUr1, DTZ_OrgUr1, "Zapiš čiselník správ( lesních závodů ).");
  OpenOrCreateOrgLevel(TB_OrgUr2, DTZ_OrgUr2, "Zapiš čiselník revírů");

  // No error is caught in this loop: one table that cannot be opened ends the creation with its
  // exception.
  for (db::TTable* t : {&Tb_Nal, &Tb_tvar, &TB_HZ, &TB_ZJZ, &Tb_Zvl_Stat, &Tb_DRUH_VLA, &Tb_paoh, &Tb_leob, &Tb_sdr_por,
                        &Tb_druh_poz, &Tb_pot_vla, &Tb_LT, &Tb_SLT, &Tb_tety1, &TB_LDU, &Tb_kval_p, &Tb_duv_tezb,
                        &Tb_druh_zal, &Tb_dan, &TB_Majetky, &Tb_katastry, &TB_OLH, &TB_HS, &TB_MEL_DREV, &TB_GenKL,
                        &Tb_imise, &Tb_kategorie, &Tb_Puvod, &TB_POSK, &Tb_DrevCis, &TB_Cis_Jine, &Tb_CIS_BEZL,
                        &Tb_ZP_TEZBY})
    OpenIfClosed(*t);

  for (db::TTable* t : {&TB_POR_POZN, &TB_PREKRYV, &TB_SK}) {
    t->SetIndexFieldNames("VAZBA");
    t->SetMasterSource(&DTZ_POROST);
    t->SetMasterFields("ID");
  }
  TB_PS_POZN.SetIndexFieldNames("VAZBA");
  TB_PS_POZN.SetMasterSource(&DTZ_SK);
  TB_PS_POZN.SetMasterFields("ID");

  // Opens whatever is closed at this point. Tables still open are passed over, so their repairs
  // and messages do not come up twice.
  OpenTables();

  // Each finder is tied to one ranged view, TB_NAVRH or TB_TEZOB, through its data source, and is
  // owned by the module's pointer.
  for (auto [finder, source] : {std::pair{&FindNavrh, &dtz_NAVRH}, std::pair{&FindTezob, &dtz_TEZOB}}) {
    auto f = std::make_unique<TKSekvenFind>();
    f->DataSource = source;
    f->DataField = "N_Zkratka_Dreviny";
    f->FindStyle = 1;
    *finder = std::move(f);
  }
  // The masters opened after the views have linked them to the whole storey.
  SetNavrhRanges();
}

// Opens the table, or on a database error creates it with the two columns that its persistent
// fields name, KOD and a POPIS of 20 characters. Other kinds of exception pass to the caller.
void TOvr::OpenOrCreateOrgLevel(db::TTable& table, db::TDataSource& source, const std::string& label) {
  try {
    table.Open();
  } catch (const db::EDatabaseError&) {
    // Definitions left from an earlier attempt would otherwise be created along with these two
    // columns.
    table.FieldDefs.Clear();
    table.FieldDefs.Add("KOD", db::ftInteger, 0, true);
    table.FieldDefs.Add("POPIS", db::ftString, 20, true);
    table.CreateTable();
    table.Open();
    // A newly created table is empty, so the user is shown a window to fill it in. It works on the
    // open table through the data source.
    StoreDialogs().ShowTableWindow(label, &source);
  }
}

// Tries to open the table and leaves it open on success, so a false result means it is ready for
// use. Only EDatabaseError counts as failure; anything else passes on.
bool TOvr::OpenFails(db::TTable& table) {
  if (table.Active()) return false;
  try {
    table.Open();
    return false;
  } catch (const db::EDatabaseError&) {
    return true;
  }
}

// Runs a statement that returns no rows. Query2 is shared, so the former text is cleared first;
// otherwise the new line would be appended to it. Errors reach the caller.
void TOvr::ExecRepair(const std::string& statement) {
  Query2.Close();
  Query2.SQL.Clear();
  Query2.SQL.Add(statement);
  Query2.ExecSQL();
}

void TOvr::OpenTables() {
  for (db::TTable* t : {&TB_SK, &TB_ETAZ, &TB_DR, &TB_NAVRH, &Tb_navrh1, &TB_TEZOB, &TB_ZAL, &TB_Pror, &Tb_Poskoz,
                        &Tb_LHC, &TB_ODD, &TB_DL, &TB_Porost, &TB_POR_POZN, &TB_PS_POZN, &TB_PREKRYV})
    OpenIfClosed(*t);

  // Older directories lack the columns that the persistent fields name.
  if (OpenFails(Tb_BZL)) {
    rtl::ShowMessage("V tabulce bezlesí vyplňte kolonku Vyuziti. Použijte program Opravy.");
    // The width must agree with the persistent field "Vyuziti A2". The table is closed here, since
    // its opening has just failed, and an error in the second opening is not caught.
    ExecRepair("ALTER TABLE BEZLESI  ADD Vyuziti CHAR(2)");
    Tb_BZL.Open();
  }
  if (OpenFails(Tb_jine)) {
    // Two columns may be lacking. With both absent, Vyuziti is added, the second opening still
    // fails and Kategorie follows. With only Kategorie absent, the first statement fails, no
    // message about Vyuziti appears, and the second opening leads to Kategorie.
    bool added = true;
    try {
      ExecRepair("ALTER TABLE JINE_POZ ADD Vyuziti CHAR(2)");
    } catch (const std::exception&) {
      added = false;  // the column may be there already
    }
    if (added) rtl::ShowMessage("V tabulce jiné vyplňte kolonku Vyuziti.Použijte program Opravy.");
    if (OpenFails(Tb_jine)) {
      ExecRepair("ALTER TABLE JINE_POZ ADD Kategorie CHAR(14)");
      rtl::ShowMessage("V tabulce jiné vyplňte kolonku Katgorie. Použijte program Opravy.");
      Tb_jine.Open();
    }
  }
  if (OpenFails(Tb_ost)) {
    rtl::ShowMessage("V tabulce ostatní vyplňte kolonku Vyuziti. Použijte program Opravy.");
    ExecRepair("ALTER TABLE OST_POZ  ADD Vyuziti CHAR(2)");
    Tb_ost.Open();
  }
  OpenIfClosed(TB_ID);
}

void TOvr::FormDestroy() {
  // Posts pending edits in every table before the first one is closed. Each table has its own try
  // block, so one failure does not keep the others from being saved.
  for (db::TTable* t : tables_) {
    try {
      PostIfEditing(*t);
    } catch (const std::exception&) {
      // A row that cannot be posted any more must not keep the module alive.
    }
  }
  for (db::TTable* t : tables_) {
    try {
      t->Close();
    } catch (const std::exception&) {
    }
  }
  // The databases go last, after the tables that use them.
  for (db::TDatabase* d : {&DB_zr, &DB_ph, &Db_cisel}) {
    try {
      d->Close();
    } catch (const std::exception&) {
    }
  }
}

// ---- Ranges ----

void TOvr::SetNavrhRanges() {
  if (!TB_ETAZ.Active()) return;
  // Read afresh on each call, because the ranges hold for one storey only and must be set again
  // when the current storey changes.
  db::Value storey = TB_ETAZ.FieldByName("ID").Value();
  struct View { db::TTable* table; int first, last; };
  // The first and last N_Druh_vykonu of each view, both included. The spans do not overlap, so no
  // row appears in two of these views.
  const View views[] = {{&TB_Pror, 12, 12}, {&TB_TEZOB, 10, 10}, {&TB_NAVRH, 11, 11}, {&TB_ZAL, 0, 7}};
  for (const View& v : views) {
    if (!v.table->Active()) continue;
    // For storey 57, TB_Pror runs from (57, 12, 0) to (57, 12, 900000) and TB_ZAL from (57, 0, 0)
    // to (57, 7, 900000). At the last kind, a row with an ID above 900000 falls outside the range.
    v.table->SetRange({storey, db::Value::Int(v.first), db::Value::Int(0)},
                      {storey, db::Value::Int(v.last), db::Value::Int(900000)});
  }
}
