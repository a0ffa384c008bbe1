/*
 * Sets up and runs a data module over three databases: the plan's data, the management-set folder
 * PHS beside it, and the code tables of the program. The constructor wires tables, fields, sources
 * and links from static lists; FormCreate then picks the data folder, binds the databases, and
 * opens, creates or upgrades the tables. As the storey changes, a hook keeps four proposal views
 * ranged on its rows, remembering where each view stood so that unmoved ones are left alone. The
 * remaining methods close, rename or empty the same tables, mostly by walking tables_, so a table
 * missing from the static list is missed there.
 */
#include "store/Ovr98.h"


#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <vector>

#include "codelists/AmeliorantTable.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"
#include "store/ReadOnlyData.h"
#include "store/StoreDialogs.h"
#include "store/TableRoutines.h"

namespace {

// The values index the array of database names in SetUpComponents: TX is 0 and picks "DB_TX98",
// PHS is 1, CIS is 2. Reorder both together.
enum Db { TX, PHS, CIS };

// One component of the module: a pointer to member, so that the one constant list serves whichever
// instance is being set up. Several entries may share a file; five components look at the NAVRH
// table, each with its own link or range.
struct TableEntry {
  db::TTable TOvr98::*table;
  const char* name;
  Db database;
  // The name set at construction. FormCreate replaces it for Tb_tety1 and Tb_Zvl_Stat, depending
  // on the settings, before it opens them.
  const char* file;
};

// Every table component: its name, database and file, in the module's order.
const TableEntry kTables[] = {
    {&TOvr98::TB_LHC, "TB_LHC", TX, "LHC.DB"},
    {&TOvr98::TB_ID, "TB_ID", TX, "ID.DB"},
    {&TOvr98::TB_ODD, "TB_ODD", TX, "ODDELENI.DB"},
    {&TOvr98::TB_DL, "TB_DL", TX, "DILEC.DB"},
    {&TOvr98::TB_Porost, "TB_Porost", TX, "POROST.DB"},
    {&TOvr98::TB_SK, "TB_SK", TX, "PS.DB"},
    {&TOvr98::TB_POR_POZN, "TB_POR_POZN", TX, "POR_POZN.DB"},
    {&TOvr98::TB_PREKRYV1, "TB_PREKRYV1", TX, "PREKRYV.DB"},
    {&TOvr98::Tb_ZvlSt, "Tb_ZvlSt", TX, "ZvlSt.DB"},
    {&TOvr98::Tb_BZL, "Tb_BZL", TX, "BEZLESI.DB"},
    {&TOvr98::Tb_jine, "Tb_jine", TX, "JINE_POZ.DB"},
    {&TOvr98::Tb_OST, "Tb_OST", TX, "OST_POZ.DB"},
    {&TOvr98::TB_PS_POZN, "TB_PS_POZN", TX, "PS_POZN.DB"},
    {&TOvr98::TB_ETAZ, "TB_ETAZ", TX, "ETAZ.DB"},
    {&TOvr98::TB_DR, "TB_DR", TX, "DREVINA.DB"},
    {&TOvr98::Tb_Poskoz, "Tb_Poskoz", TX, "POSKOZ.DB"},
    {&TOvr98::TB_TEZOB, "TB_TEZOB", TX, "NAVRH.DB"},
    {&TOvr98::TB_NAVRH, "TB_NAVRH", TX, "NAVRH.DB"},
    {&TOvr98::TB_Pror, "TB_Pror", TX, "NAVRH.DB"},
    {&TOvr98::TB_ZAL, "TB_ZAL", TX, "NAVRH.DB"},
    {&TOvr98::Tb_navrh1, "Tb_navrh1", TX, "navrh.db"},
    {&TOvr98::TB_Majetky, "TB_Majetky", PHS, "MAJETKY.DB"},
    {&TOvr98::TB_KATAStry, "TB_KATAStry", PHS, "KATASTRY.DB"},
    {&TOvr98::TB_OLH, "TB_OLH", PHS, "OLH.DB"},
    {&TOvr98::TB_HS, "TB_HS", PHS, "TAB_HS.DB"},
    {&TOvr98::Table2, "Table2", PHS, "TAB_HS.DB"},
    {&TOvr98::TB_OrgUr1, "TB_OrgUr1", PHS, "ORGUR1.DB"},
    {&TOvr98::TB_OrgUr2, "TB_OrgUr2", PHS, "ORGUR2.DB"},
    {&TOvr98::Tb_OrgUr3, "Tb_OrgUr3", PHS, "ORGUR3.DB"},
    {&TOvr98::TB_porKTG1, "TB_porKTG1", PHS, "KATEGPOR.DB"},
    {&TOvr98::TB_MEL_DREV, "TB_MEL_DREV", PHS, "MEL_DREV.DB"},
    {&TOvr98::Tb_porZvlSt, "Tb_porZvlSt", PHS, "ZvlStPOR.DB"},
    {&TOvr98::Tb_probir, "Tb_probir", PHS, "Probir.DB"},
    {&TOvr98::Tb_cisSchu, "Tb_cisSchu", PHS, "CisSCHU.db"},
    {&TOvr98::Tb_PorPO, "Tb_PorPO", PHS, "PorPO.DB"},
    {&TOvr98::Tb_PorPP, "Tb_PorPP", PHS, "PorPP.DB"},
    {&TOvr98::Tb_PorPR, "Tb_PorPR", PHS, "PorPR.DB"},
    {&TOvr98::Tb_PorNPR, "Tb_PorNPR", PHS, "PorNPR.DB"},
    {&TOvr98::Tb_PorNPP, "Tb_PorNPP", PHS, "PorNPP.DB"},
    {&TOvr98::Tb_PorEVL, "Tb_PorEVL", PHS, "PorEVL.DB"},
    {&TOvr98::Tb_PorSCHU, "Tb_PorSCHU", PHS, "PorSCHU.DB"},
    {&TOvr98::Tb_PorCHKO, "Tb_PorCHKO", PHS, "PorCHKO.DB"},
    {&TOvr98::Tb_PorNP, "Tb_PorNP", PHS, "PorNP.DB"},
    {&TOvr98::Tb_PorZvl, "Tb_PorZvl", PHS, "PorZvl.DB"},
    {&TOvr98::TB_PorKtg, "TB_PorKtg", PHS, "PorKtg.DB"},
    {&TOvr98::Tb_VornaRSH, "Tb_VornaRSH", PHS, "VornaRSH.DB"},
    {&TOvr98::TB_HZ, "TB_HZ", CIS, "ZPUSOB.DB"},
    {&TOvr98::TB_ZJZ, "TB_ZJZ", CIS, "CIS_ZJZ.DB"},
    {&TOvr98::Tb_Zvl_Stat, "Tb_Zvl_Stat", CIS, "ZVL_STAT.DB"},
    {&TOvr98::Tb_DRUH_VLA, "Tb_DRUH_VLA", CIS, "DRUH_VLA.DB"},
    {&TOvr98::Tb_paoh, "Tb_paoh", CIS, "CIS_PAOH.DB"},
    {&TOvr98::Tb_leob98, "Tb_leob98", CIS, "CIS_LEOB.DB"},
    {&TOvr98::Tb_leob99, "Tb_leob99", CIS, "CISLOB99.DB"},
    {&TOvr98::Tb_sdr_por, "Tb_sdr_por", CIS, "SDR_POR.DB"},
    {&TOvr98::Tb_druh_poz, "Tb_druh_poz", CIS, "DRUH_POZ.DB"},
    {&TOvr98::Tb_pot_vla, "Tb_pot_vla", CIS, "POT_VLA.DB"},
    {&TOvr98::Tb_LT, "Tb_LT", CIS, "CIS_LT.DB"},
    {&TOvr98::Tb_SLT, "Tb_SLT", CIS, "Cis_SLT.DB"},
    {&TOvr98::Tb_tety1, "Tb_tety1", CIS, "CIS_TETY.DB"},
    {&TOvr98::TB_LDU, "TB_LDU", CIS, "CIS_LDU.DB"},
    {&TOvr98::Tb_kval_p, "Tb_kval_p", CIS, "KVAL_P.DB"},
    {&TOvr98::Tb_duv_tezb, "Tb_duv_tezb", CIS, "DUV_TEZB.DB"},
    {&TOvr98::Tb_druh_zal, "Tb_druh_zal", CIS, "DRUH_ZAL.DB"},
    {&TOvr98::Tb_dan, "Tb_dan", CIS, "CIS_DAN.DB"},
    {&TOvr98::Tb_tvar, "Tb_tvar", CIS, "TVAR.DB"},
    {&TOvr98::Tb_Nal, "Tb_Nal", CIS, "CIS_NALEKomb.DB"},
    {&TOvr98::TB_GenKL, "TB_GenKL", CIS, "GEN_KLAS.DB"},
    {&TOvr98::tb_imise98, "tb_imise98", CIS, "IMISE.DB"},
    {&TOvr98::TB_Imise99, "TB_Imise99", CIS, "IMISE99.DB"},
    {&TOvr98::Tb_Puvod, "Tb_Puvod", CIS, "PUVOD_DR.DB"},
    {&TOvr98::TB_POSK, "TB_POSK", CIS, "CISPOSK1.DB"},
    {&TOvr98::Tb_kategorie, "Tb_kategorie", CIS, "KATEGORI.DB"},
    {&TOvr98::Tb_DrevCis, "Tb_DrevCis", CIS, "CIS_DREV.DB"},
    {&TOvr98::TB_Cis_Jine, "TB_Cis_Jine", CIS, "Cis_jine.db"},
    {&TOvr98::Tb_CIS_BEZL, "Tb_CIS_BEZL", CIS, "CIS_BEZL.DB"},
    {&TOvr98::Tb_ZP_TEZBY, "Tb_ZP_TEZBY", CIS, "ZP_TEZBY.DB"},
    {&TOvr98::Tb_ODVOZ_TEZ, "Tb_ODVOZ_TEZ", CIS, "ODV_TEZ.DB"},
    {&TOvr98::Tb_RustTab, "Tb_RustTab", CIS, "RustTab.db"},
    {&TOvr98::Tb_PLT_LT, "Tb_PLT_LT", CIS, "PLT_LT.DB"},
    {&TOvr98::Tb9_6Win, "Tb9_6Win", CIS, "9_6_WIN.db"},
    {&TOvr98::TbKU, "TbKU", CIS, "KU.db"},
    {&TOvr98::TbObce, "TbObce", CIS, "Obce.db"},
    {&TOvr98::TbORP, "TbORP", CIS, "Orp.db"},
    {&TOvr98::Tb_KU6, "Tb_KU6", CIS, "KU6.DB"},
    {&TOvr98::TbKU6, "TbKU6", CIS, "KU.db"},
    {&TOvr98::TbObce6, "TbObce6", CIS, "Obce.db"},
    {&TOvr98::tb2001ku3q852, "tb2001ku3q852", CIS, "2001ku3q852.DB"},
};

// Persistent fields of the code tables: (table, field, type, size) in order.
struct FieldEntry {
  db::TTable TOvr98::*table;
  const char* name;
  db::TFieldType type;
  // Length in characters for text; the numeric entries carry 0.
  int size;
};

using db::ftFloat;
using db::ftSmallint;
using db::ftString;
// Fields are added in this order. The two of TB_ID have to stay in the list, because
// SetUpComponents looks them up right after adding it and keeps the pointers.
const FieldEntry kFields[] = {
    {&TOvr98::TB_ID, "Tabulka", ftString, 8}, {&TOvr98::TB_ID, "ID", ftFloat, 0},
    {&TOvr98::Table2, "CISLO_HS", ftSmallint, 0}, {&TOvr98::Table2, "NAZEV_HS", ftString, 30},
    {&TOvr98::Table2, "OBMYTI", ftFloat, 0}, {&TOvr98::Table2, "OBN_DOBA", ftFloat, 0},
    {&TOvr98::Table2, "POC_OBNOVY", ftFloat, 0},
    {&TOvr98::TB_MEL_DREV, "Cislo_HS", ftFloat, 0},
    {&TOvr98::TB_MEL_DREV, "Mel_dr1", ftString, 3}, {&TOvr98::TB_MEL_DREV, "Mel_dr2", ftString, 3},
    {&TOvr98::TB_MEL_DREV, "Mel_dr3", ftString, 3}, {&TOvr98::TB_MEL_DREV, "Mel_dr4", ftString, 3},
    {&TOvr98::TB_MEL_DREV, "Mel_dr5", ftString, 3}, {&TOvr98::TB_MEL_DREV, "Mel_dr6", ftString, 3},
    {&TOvr98::TB_MEL_DREV, "Mel_dr7", ftString, 3}, {&TOvr98::TB_MEL_DREV, "Mel_dr8", ftString, 3},
    {&TOvr98::TB_MEL_DREV, "Mel_dr9", ftString, 3}, {&TOvr98::TB_MEL_DREV, "Mel_dr10", ftString, 3},
    {&TOvr98::TB_MEL_DREV, "MZD", ftSmallint, 0}, {&TOvr98::TB_MEL_DREV, "LT", ftString, 80},
    {&TOvr98::TB_HZ, "Kod", ftFloat, 0}, {&TOvr98::TB_HZ, "POPIS", ftString, 15},
    {&TOvr98::TB_ZJZ, "Kod", ftSmallint, 0}, {&TOvr98::TB_ZJZ, "POPIS", ftString, 30},
    {&TOvr98::Tb_Zvl_Stat, "Kod", ftSmallint, 0}, {&TOvr98::Tb_Zvl_Stat, "POPIS", ftString, 40},
    {&TOvr98::Tb_DRUH_VLA, "Kod", ftSmallint, 0}, {&TOvr98::Tb_DRUH_VLA, "POPIS", ftString, 40},
    {&TOvr98::Tb_paoh, "Kod", ftString, 1}, {&TOvr98::Tb_paoh, "POPIS", ftString, 30},
    {&TOvr98::Tb_leob98, "Kod", ftString, 3}, {&TOvr98::Tb_leob98, "POPIS", ftString, 40},
    {&TOvr98::Tb_sdr_por, "Kod", ftString, 1}, {&TOvr98::Tb_sdr_por, "POPIS", ftString, 28},
    {&TOvr98::Tb_druh_poz, "Kod", ftSmallint, 0}, {&TOvr98::Tb_druh_poz, "POPIS", ftString, 30},
    {&TOvr98::Tb_pot_vla, "Kod", ftSmallint, 0}, {&TOvr98::Tb_pot_vla, "POPIS", ftString, 30},
    {&TOvr98::Tb_LT, "Kod", ftString, 3}, {&TOvr98::Tb_LT, "POPIS", ftString, 30},
    {&TOvr98::Tb_SLT, "KOD", ftString, 2}, {&TOvr98::Tb_SLT, "POPIS", ftString, 30},
    {&TOvr98::Tb_tety1, "Kod", ftSmallint, 0}, {&TOvr98::Tb_tety1, "POPIS", ftString, 30},
    {&TOvr98::TB_LDU, "Kod", ftSmallint, 0}, {&TOvr98::TB_LDU, "POPIS", ftString, 30},
    {&TOvr98::Tb_kval_p, "Kod", ftSmallint, 0}, {&TOvr98::Tb_kval_p, "POPIS", ftString, 40},
    {&TOvr98::Tb_duv_tezb, "Kod", ftSmallint, 0}, {&TOvr98::Tb_duv_tezb, "POPIS", ftString, 40},
    {&TOvr98::Tb_druh_zal, "Kod", ftSmallint, 0}, {&TOvr98::Tb_druh_zal, "POPIS", ftString, 40},
    {&TOvr98::Tb_dan, "Kod", ftString, 1}, {&TOvr98::Tb_dan, "POPIS", ftString, 0},
    {&TOvr98::Tb_tvar, "Kod", ftString, 1}, {&TOvr98::Tb_tvar, "POPIS", ftString, 15},
    {&TOvr98::Tb_Nal, "KOD", ftSmallint, 0}, {&TOvr98::Tb_Nal, "POPIS", ftString, 30},
    {&TOvr98::TB_GenKL, "Kod", ftString, 1}, {&TOvr98::TB_GenKL, "POPIS", ftString, 40},
    {&TOvr98::tb_imise98, "Kod", ftString, 2}, {&TOvr98::tb_imise98, "POPIS", ftString, 40},
    {&TOvr98::Tb_Puvod, "Kod", ftSmallint, 0}, {&TOvr98::Tb_Puvod, "POPIS", ftString, 40},
    {&TOvr98::TB_POSK, "KOD", ftSmallint, 0}, {&TOvr98::TB_POSK, "POPIS", ftString, 30},
    {&TOvr98::Tb_kategorie, "Kod", ftString, 3}, {&TOvr98::Tb_kategorie, "POPIS", ftString, 45},
    {&TOvr98::Tb_kategorie, "KATEGOR", ftString, 19},
    {&TOvr98::Tb_DrevCis, "CKOD", ftString, 3}, {&TOvr98::Tb_DrevCis, "POPIS_CS", ftString, 30},
    {&TOvr98::Tb_DrevCis, "NKOD", ftSmallint, 0}, {&TOvr98::Tb_DrevCis, "POPIS_INT", ftString, 30},
    {&TOvr98::Tb_DrevCis, "CISLO_SLHP", ftSmallint, 0}, {&TOvr98::Tb_DrevCis, "POP_NEMEC", ftString, 30},
    {&TOvr98::Tb_DrevCis, "KOD_NEM", ftString, 4},
    {&TOvr98::TB_Cis_Jine, "KOD", ftString, 3}, {&TOvr98::TB_Cis_Jine, "POPIS", ftString, 40},
    {&TOvr98::Tb_CIS_BEZL, "KOD", ftString, 3}, {&TOvr98::Tb_CIS_BEZL, "POPIS", ftString, 40},
};

// The ANO test of the settings: upper case, blanks removed, equal to "ANO".
bool IsAno(const std::string& value) { return rtl::AnsiUpperCase(RemoveSpaces(value)) == "ANO"; }

// What follows the first "=" of a parameter line.
std::string AfterEquals(const std::string& line) {
  // Just the first "=" splits the line, so a folder name may hold another: "PATH=D:\a=b" gives
  // "D:\a=b". A line without "=" comes back whole, which lets a bare path pass as well.
  size_t i = line.find('=');
  return i == std::string::npos ? line : line.substr(i + 1);
}

// Both slashes count as separators. A path without any gives npos, which callers must test before
// cutting: it means a bare folder name, to be placed in the home folder.
size_t LastSeparator(const std::string& path) {
  size_t i = path.find_last_of("\\/");
  return i;
}

// Points a database at another folder. The parameters are cleared first, so the path is always
// Params[0], where DataDirectory reads it. An error from opening is passed to the caller, with the
// new path already set.
void SetPath(db::TDatabase& database, const std::string& line) {
  database.Close();
  database.Params.Clear();
  database.Params.Add(line);
  database.Open();
}

// Runs one step and swallows its std::exception. The step ends at the point of failure: in a
// lambda that loops over several tables, those after the failing one are not reached. Where each
// table should get its own attempt, the call belongs inside the loop.
template <class F>
void IgnoringErrors(F f) {
  try {
    f();
  } catch (const std::exception&) {
    // Failures of this step leave the table as it was; creation goes on.
  }
}

// Whether a data directory holds the tables of the 1997 layout: its stand
// groups (PS) carry the owner MAJ_KOD, which the 1998 layout keeps on the
// stand. Only the table's header is read.
bool HoldsOvr97Tables(const std::string& dataDir) {
  // A table of its own, bound straight to the file, so that none of the module's components is
  // attached to a folder that may be refused.
  db::TTable groups;
  groups.SetTableName(rtl::IncludeTrailingPathDelimiter(dataDir) + "PS.DB");
  // Stays false when PS.DB is absent or its header cannot be read, so just a positive finding of
  // MAJ_KOD makes FormCreate refuse the folder.
  bool ovr97 = false;
  IgnoringErrors([&] {
    if (!groups.Exists()) return;
    groups.UpdateFieldDefs();
    ovr97 = groups.FieldDefs.Find("MAJ_KOD") != nullptr;
  });
  return ovr97;
}

}  // namespace

// Replaces the last part of the path by "PHS", so the management sets lie beside the data:
// "C:\plan\data" gives "C:\plan\PHS". The cut is at the last separator, so "C:\plan\data\" gives
// "C:\plan\data\PHS". A bare name, or an empty path, gives PHS in the home folder.
std::string ManagementSetFolderOf(const std::string& dataDirectory) {
  size_t i = LastSeparator(dataDirectory);
  if (i == std::string::npos) return rtl::IncludeTrailingPathDelimiter(rtl::HomeFolder()) + "PHS";
  return dataDirectory.substr(0, i + 1) + "PHS";
}

// Wires the components and no more. FormCreate has to be called separately to choose a folder and
// open the tables, and it may throw when no usable folder is found.
TOvr98::TOvr98() { SetUpComponents(); }

TOvr98::~TOvr98() { FormDestroy(); }

// Meant to run once per instance: it appends to tables_ and adds fields, so a second run would
// enter both twice. The order matters within it: names and files first, then fields, then the
// sources and links that refer to the tables.
void TOvr98::SetUpComponents() {
  DB_zr98.SetDatabaseName("DB_TX98");
  DB_zr98.KeepConnection = false;
  DB_zr98.LoginPrompt = false;
  DB_ph98.SetDatabaseName("DB_PHS98");
  Db_cisel98.SetDatabaseName("DB_CIS98");
  // Must match the names given to the three databases above, since a table is tied to its database
  // by this name. Rebind later selects the tables to move by the same name.
  const char* aliases[] = {"DB_TX98", "DB_PHS98", "DB_CIS98"};
  for (const TableEntry& s : kTables) {
    db::TTable& t = this->*s.table;
    t.Name = s.name;
    t.SetDatabaseName(aliases[s.database]);
    t.SetTableName(s.file);
    // Keeps the member's address, not a copy; FindTable, Rebind and FormDestroy reach the
    // components through this list.
    tables_.push_back(&t);
  }
  for (const FieldEntry& f : kFields) (this->*f.table).AddField(f.name, f.type, f.size);
  // Calculated on reading, not stored, hence read-only. It is filled from the ten species columns,
  // which the loop above has added.
  TB_MEL_DREV.AddField("MEL_drSum", db::ftString, 80, db::fkCalculated).ReadOnly = true;
  // Kept pointers into TB_ID's fields. They can be taken only after the loop over kFields has
  // added "Tabulka" and "ID".
  TB_IDTabulka = TB_ID.FindField("Tabulka");
  TB_IDID = TB_ID.FindField("ID");
  // The species of the ameliorant rules joined, for the grid of the management sets.
  TB_MEL_DREV.OnCalcFields = [](db::TDataSet& ds) {
    std::string sum;
    for (int i = 1; i <= 10; ++i) {
      std::string dr = ds.FieldByName("Mel_dr" + std::to_string(i)).AsString();
      // Blank columns are skipped before the comma is considered, so gaps leave no stray commas:
      // "SM", "", "BK" becomes "SM,BK". Ten codes of three characters with nine commas make 39
      // characters, well within the field's 80.
      if (dr.empty()) continue;
      if (!sum.empty()) sum += ",";
      sum += dr;
    }
    ds.FieldByName("MEL_drSum").SetAsString(sum);
  };

  // Pairs each data source with the table it exposes. The links below, those made in FormCreate
  // and the finders all go through these sources, so a table that is to become a master or be
  // searched needs its pair here.
  struct Source { db::TDataSource TOvr98::*source; db::TTable TOvr98::*table; };
  const Source sources[] = {
      {&TOvr98::DTZ_ODD, &TOvr98::TB_ODD}, {&TOvr98::DTZ_DL, &TOvr98::TB_DL},
      {&TOvr98::DTZ_POROST, &TOvr98::TB_Porost}, {&TOvr98::DTZ_SK, &TOvr98::TB_SK},
      {&TOvr98::DTZ_ETAZ, &TOvr98::TB_ETAZ}, {&TOvr98::DTZ_DR, &TOvr98::TB_DR},
      {&TOvr98::dtz_NAVRH, &TOvr98::TB_NAVRH}, {&TOvr98::dtz_TEZOB, &TOvr98::TB_TEZOB},
      {&TOvr98::DTZ_PREKRYV, &TOvr98::TB_PREKRYV1}, {&TOvr98::DTZ_ZvlSt, &TOvr98::Tb_ZvlSt},
      {&TOvr98::DS_BZL, &TOvr98::Tb_BZL}, {&TOvr98::DS_ost, &TOvr98::Tb_OST},
      {&TOvr98::DS_Jine, &TOvr98::Tb_jine}, {&TOvr98::DTZ_POSKOZ, &TOvr98::Tb_Poskoz},
      {&TOvr98::DTZ_OrgUr1, &TOvr98::TB_OrgUr1}, {&TOvr98::DTZ_OrgUr2, &TOvr98::TB_OrgUr2},
      {&TOvr98::DTZ_PorPO, &TOvr98::Tb_PorPO}, {&TOvr98::DTZ_PorPP, &TOvr98::Tb_PorPP},
      {&TOvr98::DTZ_PorPR, &TOvr98::Tb_PorPR}, {&TOvr98::DTZ_PorNPR, &TOvr98::Tb_PorNPR},
      {&TOvr98::DTZ_PorNPP, &TOvr98::Tb_PorNPP}, {&TOvr98::DTZ_PorEVL, &TOvr98::Tb_PorEVL},
      {&TOvr98::DTZ_PorSCHU, &TOvr98::Tb_PorSCHU}, {&TOvr98::DTZ_PorCHKO, &TOvr98::Tb_PorCHKO},
      {&TOvr98::DTZ_PorNP, &TOvr98::Tb_PorNP}, {&TOvr98::DTZ_PorZvl, &TOvr98::Tb_PorZvl},
      {&TOvr98::DTZ_PorKtg, &TOvr98::TB_PorKtg}, {&TOvr98::DTZ_9_6Win, &TOvr98::Tb9_6Win},
      {&TOvr98::DTZ_KU, &TOvr98::TbKU}, {&TOvr98::DTZ_KU6, &TOvr98::TbKU6},
  };
  for (const Source& s : sources) (this->*s.source).SetDataSet(&(this->*s.table));

  // Master-detail links of the layout; those of DILEC, POROST and the tables
  // under a stand are made during creation.
  auto link = [](db::TTable& detail, db::TDataSource& master, const char* index, const char* masterFields) {
    // The index and the master's fields are matched column by column from the left: the detail
    // shows the rows whose leading index column equals the master's current value, usually VAZBA
    // against the parent's ID.
    detail.SetIndexFieldNames(index);
    detail.SetMasterSource(&master);
    detail.SetMasterFields(masterFields);
  };
  for (db::TTable* t : {&Tb_BZL, &Tb_jine, &Tb_OST}) link(*t, DTZ_POROST, "VAZBA", "ID");
  link(TB_ETAZ, DTZ_SK, "VAZBA", "ID");
  link(TB_DR, DTZ_ETAZ, "VAZBA", "ID");
  link(Tb_Poskoz, DTZ_DR, "VAZBA", "ID");
  // The longer index still links on its first column, the storey's ID. The two columns after it,
  // the kind of intervention and the row's own ID, are what the ranges of the proposal views
  // bound; the order has to agree with the values passed to SetRange.
  for (db::TTable* t : {&TB_TEZOB, &TB_NAVRH, &TB_Pror, &TB_ZAL}) link(*t, DTZ_ETAZ, "Vazba;N_Druh_vykonu;ID", "ID");
  // Looks at the same file as the four views above but is linked on VAZBA alone and not ranged, so
  // it shows the storey's proposal rows of all kinds.
  link(Tb_navrh1, DTZ_ETAZ, "VAZBA", "ID");
  // Two lookup chains: Tb9_6Win leads to TbKU by identcis and on to TbObce by KODOB, while TbKU6
  // leads to TbObce6 by KODOB. Moving the row at the head of a chain moves what follows.
  link(TbKU, DTZ_9_6Win, "identcis", "identcis");
  link(TbObce, DTZ_KU, "KODOB", "KODOB");
  link(TbObce6, DTZ_KU6, "KODOB", "KODOB");
  // The intervention views show the current storey's rows of their kinds;
  // the other events keep defaults, rounding and durability.
  BindTableEvents();

  Querydotaz.Name = "Querydotaz";
  Querydotaz.SetDatabaseName("DB_PHS98");
  Query2.Name = "Query2";
  Query2.SetDatabaseName("DB_TX98");
  QueryDataDotaz.Name = "QueryDataDotaz";
  QueryDataDotaz.SetDatabaseName("DB_TX98");
  Query3.Name = "Query3";
  Query3.SetDatabaseName("DB_TX98");
}

// Searches by component name, not by file name, ignoring case. Returns null when no component has
// the name, so the result must be tested.
db::TTable* TOvr98::FindTable(const std::string& name) const {
  for (db::TTable* t : tables_)
    if (rtl::SameText(t->Name, name)) return t;
  return nullptr;
}

// ---- The ranges of the proposal views ----

namespace {

// The proposal views and the kinds of intervention each shows.
struct TProposalView {
  // Pointer to member for the same reason as in the table list. The kinds are values of
  // N_Druh_Vykonu, with first and last both included; equal values show a single kind.
  db::TTable TOvr98::*table;
  int first, last;
};
// No kind falls into two views, and kinds 8 and 9 fall into none. The position in this array is
// also the position of the view's state in TProposalRanges.
constexpr TProposalView kProposalViews[] = {
    {&TOvr98::TB_Pror, 12, 12}, {&TOvr98::TB_TEZOB, 10, 10}, {&TOvr98::TB_NAVRH, 11, 11}, {&TOvr98::TB_ZAL, 0, 7}};

// Bounds are given as storey, kind, row ID, in the order of the index. For storey 57 and TB_ZAL
// the range runs from (57, 0, 0) to (57, 7, 900000); for TB_TEZOB from (57, 10, 0) to (57, 10,
// 900000).
void RangeProposalView(db::TTable& view, const db::Value& storey, const TProposalView& kinds) {
  view.SetRange({storey, db::Value::Int(kinds.first), db::Value::Int(0)},
                {storey, db::Value::Int(kinds.last), db::Value::Int(900000)});
}

// The range the storey hook last gave each proposal view: the storey, and
// where the view then stood (its scroll count and its file's change count):
// a master re-link, another range, a new index or a reopening first
// moves the view (First) or closes it, and so counts a scroll.
// The range's bounds are kept from one storey to the next, only the storey
// in them changes.
struct TProposalRange {
  // Means something only together with the mark below: the same storey is not enough if the view
  // has moved since.
  db::Value storey;
  db::TFirstRowMark standing;  // set when the view was ranged on the storey
  // Empty until the view is first ranged; afterwards just element 0 of each, the storey, is
  // replaced.
  std::vector<db::Value> start, end;
};

// The ranges of the views, and the storey's ID field, found once while no
// data set's fields change (the storey is read from it on every call).
struct TProposalRanges {
  // Runs parallel to kProposalViews and takes its size from it, so a view added there gets its
  // state here.
  std::array<TProposalRange, std::size(kProposalViews)> views;
  // Not owned; it points into the fields of TB_ETAZ. It may be used only while the structure
  // generation is the one noted below, since a change of fields can leave it pointing at nothing.
  const db::TField* storeyId = nullptr;
  uint64_t storeyIdAt = 0;  // the structure generation it was found at
};

// The storey hook: each view not still standing on the current storey's
// first row of its range is ranged again. One that stands (browsing, on its
// first row, not moved since, no row of the file posted or deleted since)
// would not change.
void ApplyMovedProposalRanges(TOvr98& m, const std::shared_ptr<TProposalRanges>& ranges) {
  // With the storey table closed there is no current storey, and the views keep whatever range
  // they have.
  if (!m.TB_ETAZ.Active()) return;
  const uint64_t structure = db::TDataSet::StructureGeneration();
  if (!ranges->storeyId || ranges->storeyIdAt != structure) {
    // Cleared before the lookup: if FieldByName throws, no outdated pointer is left behind, and
    // the null makes the next call look again.
    ranges->storeyId = nullptr;
    ranges->storeyId = &m.TB_ETAZ.FieldByName("ID");
    ranges->storeyIdAt = structure;
  }
  const db::Value storey = ranges->storeyId->Value();
  for (size_t i = 0; i < std::size(kProposalViews); ++i) {
    db::TTable& view = m.*kProposalViews[i].table;
    TProposalRange& range = ranges->views[i];
    // A closed view cannot be ranged. Its old state may stay, because reopening moves the view and
    // so invalidates the mark.
    if (!view.Active()) continue;
    // The storey is compared first: a view of another storey is not settled
    // on its link's rows before it is ranged.
    if (range.storey == storey && range.standing.Holds(view)) continue;
    // Cleared before ranging, so that a SetRange that throws leaves no mark claiming that the view
    // stands correctly. The next call then ranges it again.
    range.standing.Clear();
    // The first call builds the full bounds, the same as RangeProposalView makes. Later calls
    // change the storey alone, because the kinds of a view are constant, and avoid building the
    // vectors on every storey change.
    if (range.start.empty()) {
      range.start = {storey, db::Value::Int(kProposalViews[i].first), db::Value::Int(0)};
      range.end = {storey, db::Value::Int(kProposalViews[i].last), db::Value::Int(900000)};
    } else {
      range.start[0] = storey;
      range.end[0] = storey;
    }
    view.SetRange(range.start, range.end);
    range.storey = storey;
    // Marked last, because ranging itself moves the view: a mark taken earlier would already be
    // out of date.
    range.standing.Mark(view);
  }
}

}  // namespace

// ---- Creation ----

void TOvr98::FormCreate() {
  // The table password of the protected tables is registered once per process.
  static const bool registered = [] {
    db::Session().RemovePassword("71K8Q02");
    db::Session().AddPassword("71K8Q02");
    return true;
  }();
  (void)registered;

  EtazBezPodilu = false;
  PovolitEtazBezPodilu = true;

  rtl::TIniFile rdz(AppFolder() + "rdz.ini");
  // The folder read from and the working folder are remembered under separate keys, so that
  // choosing a source for an import does not change which data the program works on.
  const char* key = CtiZdrojovaData ? "DataNacist" : "DATA";
  std::string value = rdz.ReadString("DATABASE", key, "path=\\pqm\\data\\zdroj");
  // A working folder that could not be stored in rdz.ini earlier takes precedence over the stored
  // one. A source folder is never replaced this way.
  if (!CtiZdrojovaData && !ZvolenaDataMimoRdz.empty()) value = ZvolenaDataMimoRdz;
  // Just the exact text "NE" turns the folder dialog off. A missing key reads as "ANO", so the
  // user is asked unless NeptatSeNaData is set.
  std::string manager = rdz.ReadString("DATABASE", "MANAGER", "ANO");
  db::Session().AddPassword("qx");

  if (manager != "NE" && !NeptatSeNaData) {
    std::string title = CtiZdrojovaData ? "Vyhledej adresář dat silvarexu ze kterého budeš načítat."
                                        : "Vyhledej adresář dat silvarexu.";
    // Cuts the five characters of "path=" by length, whatever their case: "path=D:\plan" starts
    // the dialog in "D:\plan". A value of five characters or fewer starts it without a folder.
    std::string chosen = SelectDbTable(VolbaNovehoAdresare, value.size() > 5 ? value.substr(5) : std::string(), title);
    if (chosen == NothingChosen) {
      // Nothing of the directory stored before is opened or altered.
      const std::string message = "Neúspěšné otevření souboru s údaji.";
      rtl::ShowMessage(message);
      // Ending the program is requested only if so configured, but the exception follows in either
      // case, because nothing below can run without a folder.
      if (KonecProgramuPriZruseni) Application().Terminate();
      throw EOvr98NoDataDirectory(message);
    }
    value = "PATH=" + chosen;
    const bool kept = rtl::TToldIniWrites(rdz.FileName()).WriteString("DATABASE", key, value);
    // When the ini file took the value, the remembered folder is emptied, or it would override the
    // stored one at the next creation. When it did not, the choice is kept here for as long as the
    // program runs.
    if (!CtiZdrojovaData) ZvolenaDataMimoRdz = kept ? std::string() : value;
  }

  std::string dataDir = AfterEquals(value);
  // A folder named without any separator lies in the home folder.
  if (LastSeparator(dataDir) == std::string::npos)
    dataDir = rtl::IncludeTrailingPathDelimiter(rtl::HomeFolder()) + dataDir;
  // Opening brings the tables to the 1998 layout: a folder of the 1997
  // layout is refused before anything in it is opened or written.
  if (HoldsOvr97Tables(dataDir))
    throw Exception("Adresář \"" + dataDir +
                    "\" obsahuje data silvarexu 97. Jako data silvarexu 98 ho nelze otevřít; nic v něm nebylo změněno.");
  // A target chosen for an import or conversion must hold the tables the
  // routine fills; an empty folder is prepared by "Vytvoř nový adresář".
  if (VolbaNovehoAdresare && !rtl::FileExists(rtl::IncludeTrailingPathDelimiter(dataDir) + "PS.DB"))
    throw Exception("Adresář \"" + dataDir +
                    "\" neobsahuje data silvarexu; nic do něj nebylo zapsáno. Prázdný adresář pro data připraví "
                    "tlačítko \"Vytvoř nový adresář\".");
  // The first step that binds the module to the chosen folder. The checks that refuse a folder
  // have to stay above it.
  SetPath(DB_zr98, "PATH=" + dataDir);
  // A directory that cannot be written is read; the user hears of it once
  // (a source is only read anyway).
  if (!CtiZdrojovaData) TellIfDataReadOnly(dataDir);
  std::string phs = ManagementSetFolderOf(dataDir);
  SetPath(DB_ph98, "PATH=" + phs);

  // Has to precede the opening of the code tables: two of the settings read here decide which
  // files Tb_tety1 and Tb_Zvl_Stat open.
  ReadManagementSetSettings(phs);
  LoadAmeliorantTable(phs);
  if (VerzeProSRZDolbeny) Tb_tety1.SetTableName("TechnTyp.db");
  SetPath(Db_cisel98, "PATH=" + AppFolder() + "CISELNIK");
  Application().SetCursor(crDefault);

  ResetManagementSetReport();
  // Each creation starts with fresh state, so the first call ranges every open view. The state is
  // shared by pointer because a std::function may be copied, and copies must agree on where the
  // views stand. The hook holds the module by plain pointer and must not be called after it is
  // gone.
  StoreyHook = [this, ranges = std::make_shared<TProposalRanges>()] { ApplyMovedProposalRanges(*this, ranges); };

  // Completes the chain from division to compartment to stand: TB_DL shows the rows whose VAZBA is
  // the ID of the current TB_ODD row, and TB_Porost follows TB_DL in the same way.
  TB_DL.SetIndexFieldNames("VAZBA");
  TB_DL.SetMasterSource(&DTZ_ODD);
  TB_DL.SetMasterFields("ID");
  TB_Porost.SetIndexFieldNames("VAZBA");
  TB_Porost.SetMasterSource(&DTZ_DL);
  TB_Porost.SetMasterFields("ID");

  OpenOrCreateOrgLevel(TB_OrgUr1, DTZ_OrgUr1, "Zapiš čiselník správ( lesních závodů ).");
  OpenOrCreateOrgLevel(TB_OrgUr2, DTZ_OrgUr2, "Zapiš čiselník revírů");
  // The third level is opened from the folder it lies in.
  if (rtl::FileExists(Tb_OrgUr3.TablePath())) IgnoringErrors([&] { Tb_OrgUr3.Open(); });

  // Nothing catches a failure here or in the next loop: without these code tables creation ends
  // with an exception, unlike the cadastral group further down.
  for (db::TTable* t : {&Tb_Nal, &Tb_tvar, &TB_HZ, &TB_ZJZ}) t->Open();
  Tb_Zvl_Stat.Close();
  // The file without nature protection is used when the option is on, and the option is on only if
  // that file was found when the settings were read. Otherwise the full list is opened.
  Tb_Zvl_Stat.SetTableName(ModelOptions.CiselnikZvlStBezOchrPrir ? "ZVL_STBzOchr.DB" : "ZVL_STAT.DB");
  Tb_Zvl_Stat.Open();
  for (db::TTable* t : {&Tb_DRUH_VLA, &Tb_paoh, &Tb_leob98, &Tb_leob99, &Tb_sdr_por, &Tb_druh_poz, &Tb_pot_vla, &Tb_LT,
                        &Tb_SLT, &Tb_tety1, &TB_LDU, &Tb_kval_p, &Tb_duv_tezb, &Tb_druh_zal, &Tb_dan})
    t->Open();

  // The cadastral tables: the first that fails ends the group.
  IgnoringErrors([&] {
    for (db::TTable* t : {&Tb9_6Win, &TbKU, &TbObce, &TbORP, &Tb_KU6, &TbKU6, &TbObce6}) t->Open();
  });

  TB_Majetky.Open();
  TB_KATAStry.Open();
  AddColumnsKatastry();
  // An error with this table is shown to the user and creation goes on, while the tables opened
  // directly before and after it pass theirs to the caller.
  try {
    TB_OLH.Open();
  } catch (const std::exception&) {
    rtl::ShowMessage("Nelze otevřít tabulku OLH");
  }
  TB_HS.Open();
  AddColumnsTabHs();

  // Pairs a table of the management-set folder with the method that creates it, so that a folder
  // lacking the table gains it on first use.
  struct Protection { db::TTable TOvr98::*table; void (TOvr98::*create)(); };
  const Protection protection[] = {
      {&TOvr98::Tb_cisSchu, &TOvr98::CreateCisSchuTable}, {&TOvr98::Tb_PorPO, &TOvr98::CreatePorPOTable},
      {&TOvr98::Tb_PorPP, &TOvr98::CreatePorPPTable},     {&TOvr98::Tb_PorPR, &TOvr98::CreatePorPRTable},
      {&TOvr98::Tb_PorNPR, &TOvr98::CreatePorNPRTable},   {&TOvr98::Tb_PorNPP, &TOvr98::CreatePorNPPTable},
      {&TOvr98::Tb_PorEVL, &TOvr98::CreatePorEVLTable},   {&TOvr98::Tb_PorSCHU, &TOvr98::CreatePorSCHUTable},
      {&TOvr98::Tb_PorCHKO, &TOvr98::CreatePorCHKOTable}, {&TOvr98::Tb_PorNP, &TOvr98::CreatePorNPTable},
      {&TOvr98::Tb_PorZvl, &TOvr98::CreatePorZvlTable},   {&TOvr98::TB_PorKtg, &TOvr98::CreatePorKtgTable},
  };
  for (const Protection& p : protection) {
    // Any std::exception while opening leads to the creating method, not just a missing file. An
    // error raised by that method itself is passed on and ends creation.
    try {
      (this->*p.table).Open();
    } catch (const std::exception&) {
      (this->*p.create)();
    }
  }

  for (db::TTable* t : {&TB_MEL_DREV, &TB_GenKL, &tb_imise98, &TB_Imise99, &Tb_kategorie, &Tb_Puvod, &TB_POSK,
                        &Tb_DrevCis, &Tb_CIS_BEZL, &TB_Cis_Jine, &Tb_ZP_TEZBY, &Tb_ODVOZ_TEZ, &Tb_RustTab})
    t->Open();

  // These four hang under the stand. TB_SK among them is in turn the master of TB_ETAZ and,
  // through the link that follows, of TB_PS_POZN, so the tables from the division down to the
  // damage rows now follow one another.
  for (db::TTable* t : {&TB_POR_POZN, &TB_PREKRYV1, &Tb_ZvlSt, &TB_SK}) {
    t->SetIndexFieldNames("VAZBA");
    t->SetMasterSource(&DTZ_POROST);
    t->SetMasterFields("ID");
  }
  TB_PS_POZN.SetIndexFieldNames("VAZBA");
  TB_PS_POZN.SetMasterSource(&DTZ_SK);
  TB_PS_POZN.SetMasterFields("ID");

  UpgradeTables();

  struct Finder { std::unique_ptr<TKSekvenFind> TOvr98::*finder; db::TDataSource TOvr98::*source; const char* field; };
  const Finder finders[] = {
      {&TOvr98::FindNavrh, &TOvr98::dtz_NAVRH, "N_Zkratka_Dreviny"},
      {&TOvr98::FindTezob, &TOvr98::dtz_TEZOB, "N_Zkratka_Dreviny"},
      {&TOvr98::FindDrevina, &TOvr98::DTZ_DR, "DR_ZKR"},
      {&TOvr98::FindOdd, &TOvr98::DTZ_ODD, "ODD"},
      {&TOvr98::FindDil, &TOvr98::DTZ_DL, "DIL"},
      {&TOvr98::FindPorost, &TOvr98::DTZ_POROST, "POR"},
      {&TOvr98::FindPsk, &TOvr98::DTZ_SK, "PSK"},
      {&TOvr98::FindBzl, &TOvr98::DS_BZL, "BZL"},
      {&TOvr98::FindOst, &TOvr98::DS_ost, "OST"},
      {&TOvr98::FindJp, &TOvr98::DS_Jine, "JP"},
      {&TOvr98::FindKtgStr, &TOvr98::DTZ_PREKRYV, "Ktg_Str"},
      {&TOvr98::FindZvlSt, &TOvr98::DTZ_ZvlSt, "ZVL_STATUT"},
      {&TOvr98::FindPoskoz, &TOvr98::DTZ_POSKOZ, "POSKOZ_D"},
  };
  // The module owns each finder through its unique_ptr, so a repeated creation replaces and frees
  // the former one. The finder keeps a plain pointer to a source that is a member of this module,
  // and so must not be used beyond it.
  for (const Finder& f : finders) {
    auto finder = std::make_unique<TKSekvenFind>();
    finder->DataSource = &(this->*f.source);
    finder->DataField = f.field;
    finder->FindStyle = 1;
    this->*f.finder = std::move(finder);
  }

  // Posts what is pending and closes the data tables, so that the second UpgradeTables starts from
  // closed tables. That call also opens them again, as EmptyDataTables relies on too.
  PostAndCloseDataTables();
  UpgradeTables();
  // The views were ranged as they opened, but the masters opened after them
  // have re-linked them to the whole storey: range them to the current one.
  if (StoreyHook) StoreyHook();
}

// Reads the settings kept with the management sets. They are gathered in a local object and handed
// over at the end, so neither the module nor the forest model works with half of them.
void TOvr98::ReadManagementSetSettings(const std::string& phsFolder) {
  rtl::TIniFile ini = rtl::DataFolderIniFile(rtl::IncludeTrailingPathDelimiter(phsFolder) + "PHS.INI");
  const char* section = "ObecneParametry";
  // The default is tested like a stored text: "CHYB" and "NE" both count as no, so a missing key
  // is on only where the default is "ANO". Case and blanks do not matter here: " a n o" is yes.
  auto ano = [&](const char* key, const char* def) { return IsAno(ini.ReadString(section, key, def)); };
  TForestModelOptions o;
  VerzeProNarodniPark = ano("VerzeProNarodniPark", "CHYB");
  VerzeProSRZDolbeny = ano("VerzeProSRZDolbeny", "CHYB");
  VerzeProVORNA = ano("VerzeProVORNA", "CHYB");
  o.Katastr6mist9Mist = ini.ReadString(section, "Katastr6mist9Mist", "dleDat");
  VerzeProLomavsko = ano("VerzeProLomavsko", "CHYB");
  o.ODVOZ_TEZzHS = ano("ODVOZ_TEZzHS", "CHYB");
  o.VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt = ano("VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt", "CHYB");
  std::string mzd = ini.ReadString(section, "ZpusobVyplneniPovinnehoMZD", "dleKremlaky2011");
  // Compared exactly, unlike the yes/no settings. A missing key takes the default text and gives
  // 2, while a text that is none of the three gives 0, the same as "normalne".
  ZpusobVyplneniPovinnehoMZD = mzd == "normalne" ? 0 : mzd == "dleBorvany" ? 1 : mzd == "dleKremlaky2011" ? 2 : 0;
  o.probirky_Z_Tabulky = ano("probirky_Z_Tabulky", "CHYB");
  o.ZasetrovatHodnotnePrimesy = ano("ZasetrovatHodnotnePrimesy", "CHYB");
  o.PocitatHSdleRavlinPostaru = ano("PocitatHSdleRavlinPostaru", "ANO");
  o.triditKategoriePredHSdleRAVLIN = ano("triditKategoriePredHSdleRAVLIN", "NE");
  o.DoplnovatKtgZvlOchrZeSamostTabulek = ano("DoplnovatKtgZvlOchrZeSamostTabulek", "ANO");
  // Both the setting and the file are needed. Without the file the option is turned off here, so
  // FormCreate falls back to the full list instead of failing to open it.
  o.CiselnikZvlStBezOchrPrir = ano("CiselnikZvlStBezOchrPrir", "ANO") &&
                               rtl::FileExists(AppFolder() + "CISELNIK\\ZVL_STBzOchr.DB");
  ModelOptions = o;
  ApplyForestModelOptions(o);
}

// Opens the code list of an organisational level, or creates it empty and shows it to the user to
// fill in. Just a database error leads to creation; other exceptions go to the caller, as do
// errors from creating or reopening the table.
void TOvr98::OpenOrCreateOrgLevel(db::TTable& table, db::TDataSource& source, const std::string& label) {
  try {
    table.Open();
  } catch (const db::EDatabaseError&) {
    // Definitions left from the failed opening would otherwise be added to those of the new table.
    table.FieldDefs.Clear();
    table.FieldDefs.Add("KOD", db::ftInteger, 0, true);
    table.FieldDefs.Add("POPIS", db::ftString, 20, true);
    table.CreateTable();
    table.Open();
    // Comes after the opening, since the window works on the table through its source; the source
    // must therefore be the one paired with this table.
    StoreDialogs().ShowTableWindow(label, &source);
  }
}

// ---- Storey hook ----

void TOvr98::ApplyProposalRanges() {
  // Ranges every open proposal view unconditionally, without consulting or updating the marks of
  // the storey hook. Use it where the views have to be ranged even if they seem to stand right;
  // the hook is the cheaper way on ordinary storey changes.
  if (!TB_ETAZ.Active()) return;
  const db::Value storey = TB_ETAZ.FieldByName("ID").Value();
  for (const TProposalView& kinds : kProposalViews)
    if (db::TTable& view = this->*kinds.table; view.Active()) RangeProposalView(view, storey, kinds);
}

// ---- Closing ----

void TOvr98::PostAndCloseDataTables() {
  for (db::TTable* t : {&TB_SK, &TB_ETAZ, &TB_DR, &TB_NAVRH, &Tb_navrh1, &TB_TEZOB, &TB_ZAL, &TB_Pror, &Tb_Poskoz,
                        &TB_LHC, &TB_ODD, &TB_DL, &TB_Porost, &TB_POR_POZN, &TB_PS_POZN, &TB_PREKRYV1}) {
    // Posting comes first so that a row still being edited is written and not lost by closing. If
    // a row cannot be posted, the exception leaves the tables after it open; FormDestroy catches
    // it and closes them one by one.
    PostIfEditing(*t);
    t->Close();
  }
  // Kept apart so that trouble with this table does not stop the four after it from being posted
  // and closed.
  IgnoringErrors([&] {
    PostIfEditing(Tb_ZvlSt);
    Tb_ZvlSt.Close();
  });
  for (db::TTable* t : {&Tb_BZL, &Tb_jine, &Tb_OST, &TB_ID}) {
    PostIfEditing(*t);
    t->Close();
  }
}

// Closes the groups opened by FormCreate, the cadastral one again with errors ignored. The
// organisational levels and most of the protection tables are not in these lists; at the end of
// the module FormDestroy reaches them through tables_.
void TOvr98::CloseCodeTables() {
  for (db::TTable* t : {&Tb_Nal, &Tb_tvar, &TB_HZ, &TB_ZJZ, &Tb_Zvl_Stat, &Tb_DRUH_VLA, &Tb_paoh, &Tb_leob98,
                        &Tb_leob99, &Tb_sdr_por, &Tb_druh_poz, &Tb_pot_vla, &Tb_LT, &Tb_SLT, &Tb_tety1, &TB_LDU,
                        &Tb_kval_p, &Tb_duv_tezb, &Tb_druh_zal, &Tb_dan})
    t->Close();
  IgnoringErrors([&] {
    for (db::TTable* t : {&Tb9_6Win, &TbKU, &TbObce, &TbORP, &Tb_KU6, &TbKU6, &TbObce6}) t->Close();
  });
  for (db::TTable* t : {&TB_MEL_DREV, &TB_GenKL, &tb_imise98, &TB_Imise99, &Tb_kategorie, &Tb_Puvod, &TB_POSK,
                        &Tb_DrevCis, &Tb_CIS_BEZL, &TB_Cis_Jine, &Tb_ZP_TEZBY, &Tb_ODVOZ_TEZ, &Tb_RustTab,
                        &TB_Majetky, &TB_KATAStry, &TB_OLH, &TB_HS, &Tb_cisSchu})
    t->Close();
}

// Called from the destructor, out of which an exception would end the program, so its steps catch
// errors. The first block is the orderly way, which writes pending rows; what follows makes sure
// of the closing even if that block broke off halfway.
void TOvr98::FormDestroy() {
  try {
    CloseCodeTables();
    PostAndCloseDataTables();
  } catch (const std::exception&) {
    // A row that cannot be posted any more must not keep the module alive.
  }
  // Each table gets its own attempt, so one failure does not skip the others. Tables and queries
  // go before the databases they use.
  for (db::TTable* t : tables_) IgnoringErrors([&] { t->Close(); });
  for (db::TQuery* q : {&Querydotaz, &Query2, &QueryDataDotaz, &Query3}) IgnoringErrors([&] { q->Close(); });
  IgnoringErrors([&] { DB_zr98.Close(); });
  IgnoringErrors([&] { DB_ph98.Close(); });
  IgnoringErrors([&] { Db_cisel98.Close(); });
}

// ---- Rebinding ----

void TOvr98::Rebind(db::TDatabase& database, const std::string& newName, bool onlyExisting) {
  // Taken before the name changes, because the tables to move are recognised by the name they
  // still carry. Both sides are put in upper case for the comparison, so spelling does not matter.
  std::string oldName;
  // A connected database is renamed where it stands: the tables of this
  // module it has open in browse state keep their rows, position and range
  // (the folder does not change); any other table it has open is closed, as
  // a reconnection would close it, and opened again below.
  bool renamed = false;
  if (database.Connected()) {
    IgnoringErrors([&] {
      oldName = UpperCaseAscii(database.GetDatabaseName());
      // A copy of the list, because closing a data set inside the loop may change the one the
      // database keeps.
      const std::vector<db::TDataSet*> open = database.DataSets();
      for (db::TDataSet* ds : open) {
        auto* t = dynamic_cast<db::TTable*>(ds);
        // Left open are just this module's own tables in browse state. A query fails the cast and
        // is closed, as is a table in edit or insert state, or one that belongs to someone else.
        if (!t || t->State() != db::dsBrowse || std::find(tables_.begin(), tables_.end(), t) == tables_.end())
          ds->Close();
      }
      database.Rename(newName);
      // Set only once Rename has returned. If anything above throws, the flag stays false and the
      // database is closed and reconnected instead.
      renamed = true;
    });
  }
  // The way for a database that is not connected or could not be renamed. The old name is read
  // again here, since the first attempt may not have run at all.
  if (!renamed) {
    IgnoringErrors([&] {
      database.Close();
      oldName = UpperCaseAscii(database.GetDatabaseName());
      database.SetDatabaseName(newName);
      database.Open();
    });
  }
  std::string folder = database.Directory();
  for (db::TTable* t : tables_) {
    if (UpperCaseAscii(t->GetDatabaseName()) != oldName) continue;
    IgnoringErrors([&] {
      // Closed before its database name changes. Each table is handled separately, so one that
      // cannot be opened does not keep the rest from moving to the new name.
      t->Close();
      t->SetDatabaseName(newName);
      // With onlyExisting, a table whose file is not in the folder takes the new name but stays
      // closed. Without it, opening is tried regardless and a failure is ignored.
      if (!onlyExisting || rtl::FileExists(folder + "/" + t->GetTableName())) t->Open();
    });
  }
}

void TOvr98::RebindDatabase(db::TDatabase& database, const std::string& newName) { Rebind(database, newName, true); }

void TOvr98::RebindDatabaseOpenAll(db::TDatabase& database, const std::string& newName) {
  Rebind(database, newName, false);
}

// ---- Emptying ----

TOvr98::TEmptyAnswer TOvr98::AskEmptyDataTables(bool ask) {
  // Decides whether the data may be emptied but empties nothing itself; the caller acts on the
  // answer. With no divisions the answer is Empty without a question. TB_ODD is left open, as its
  // rows are needed for the count.
  TB_ODD.Open();
  int64_t count = TB_ODD.RecordCount();
  if (count == 0) ask = false;
  if (count == 1) {
    TB_ODD.First();
    // A lone division numbered 0 counts as no data: one row with ODD 0 gives Empty at once, while
    // one row with ODD 12 still leads to the question if the caller wanted it.
    if (TB_ODD.FieldByName("ODD").AsInteger() == 0) ask = false;
  }
  if (!ask) return TEmptyAnswer::Empty;
  TQuestionRequest q;
  q.Caption = "Dotaz na úplné vymazání zdroje";
  q.Lines[0] = "Vymazat všechna data ze zdroje ?";
  q.Lines[1] = "Data obsahují " + std::to_string(count) + " různých oddělení.";
  q.Lines[2] = DataDirectory();
  q.NoToAllCaption = "ukončit";
  q.NoToAllVisible = true;
  q.YesFocused = true;
  TQuestionAnswer answer = StoreDialogs().AskQuestion(q);
  if (answer == TQuestionAnswer::NoToAll) {
    // "ukončit" ends the program (or the routine that asked); nothing is
    // emptied or written.
    if (KonecProgramuPriZruseni) Application().Terminate();
    return TEmptyAnswer::End;
  }
  // Just a clear Yes allows emptying; every other answer that gets this far keeps the data.
  return answer == TQuestionAnswer::Yes ? TEmptyAnswer::Empty : TEmptyAnswer::Keep;
}

// Empties without asking, so AskEmptyDataTables has to come first where the user should decide.
// All components are closed beforehand because several share a file: NAVRH is emptied through five
// of them, the later ones finding it already empty. TB_ID is closed but not emptied, so its rows
// remain.
void TOvr98::EmptyDataTables() {
  PostAndCloseDataTables();
  for (db::TTable* t : {&TB_SK, &TB_ETAZ, &TB_DR, &TB_NAVRH, &Tb_navrh1, &TB_TEZOB, &TB_ZAL, &TB_Pror, &Tb_Poskoz,
                        &TB_LHC, &TB_ODD, &TB_DL, &TB_Porost, &TB_POR_POZN, &TB_PS_POZN, &TB_PREKRYV1})
    t->EmptyTable();
  IgnoringErrors([&] { Tb_ZvlSt.EmptyTable(); });
  for (db::TTable* t : {&Tb_BZL, &Tb_jine, &Tb_OST}) t->EmptyTable();
  // The tables are opened again (the structure is brought up to date before
  // a routine's save starts; here nothing is left to change).
  UpgradeTables();
}

// ---- Folders ----

std::string TOvr98::DataDirectory() const {
  // Read from the database's parameters, so it is the folder SetPath last set, also after the
  // database was renamed. Before a folder is chosen it is empty.
  return DB_zr98.Params.Count() > 0 ? AfterEquals(DB_zr98.Params[0]) : std::string();
}

// Worked out anew from the data folder by the same rule FormCreate uses to bind DB_ph98, so the
// two agree.
std::string TOvr98::ManagementSetFolder() const { return ManagementSetFolderOf(DataDirectory()); }
