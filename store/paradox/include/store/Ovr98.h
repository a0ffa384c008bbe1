#pragma once
// The data module of the 1998 layout: binds one data directory, the
// management-set folder PHS beside it and the code-list folder of the
// program, opens their tables with the master-detail links of the plan and
// leaves the data tables open for the division reader and writer. Several
// modules may stand open at once only under different database names
// (RebindDatabase).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Table.h"
#include "rtl/Exception.h"
#include "forest/KSekvenFind.h"
#include "store/Ovr98Hooks.h"

class TEntity;
class TObecnyLesniPrvek;
class TOddeleni;
class TDrevina;

// What the pass deleting the rows of a division's removed elements did
// (TOvr98::DeleteRemovedRows). The sets of removed elements it worked
// through keep their elements until the save is on the disk: a save that is
// put back deletes them again when it is repeated. Forget empties them; the
// caller calls it once the save is on the disk.
struct TRemovedRows {
  std::vector<TEntity*> Worked;
  // The designations (CeleOznaceni) of the removed elements whose rows were
  // no longer in the tables (another save deleted them): deleted all the same.
  std::vector<std::string> Gone;
  void Forget();
};

// Module switches, false when the program starts; a creator sets them before
// creating a module, and creation alone reads them.
inline bool CtiZdrojovaData = false;      // the directory is kept under DataNacist (a source)
inline bool NeptatSeNaData = false;       // the directory is not asked for
inline bool VolbaNovehoAdresare = false;  // the chooser offers a new folder
// The data directory chosen for this run ("PATH=<folder>") when rdz.ini could
// not keep it under DATA (a folder name holding a line break): creation opens
// it instead of the settings' DATA, so the run stays on the folder chosen.
inline std::string ZvolenaDataMimoRdz;
// Whether a data question given up ("Opustit" at the data directory,
// "ukončit" at the emptying question) ends the program (Silvarex, which has
// nothing to work on without its data) or only the work that asked (a
// conversion routine, whose window stays open): set while such work runs.
inline bool KonecProgramuPriZruseni = true;
// The path of the table copy in the program folder of the last structure step.
inline std::string CestaKopie;

// Work stopped after the user has been told and the application asked to
// terminate; nothing more is read or written.
class EOvr98Terminated : public Exception {
 public:
  using Exception::Exception;
};

// Creation stopped because no data directory was chosen.
class EOvr98NoDataDirectory : public EOvr98Terminated {
 public:
  using EOvr98Terminated::EOvr98Terminated;
};

class TOvr98 {
 public:
  TOvr98();
  ~TOvr98();
  TOvr98(const TOvr98&) = delete;
  TOvr98& operator=(const TOvr98&) = delete;

  std::string Name = "Ovr98";
  std::string Caption = "OVR98";

  // Creation: decides the data directory, reads the settings, opens the
  // tables. Engine errors and a cancelled directory choice end it with an
  // exception; the module keeps what was done until then.
  void FormCreate();
  void FormDestroy();

  // Databases.
  db::TDatabase DB_zr98;     // DB_TX98: the data directory
  db::TDatabase DB_ph98;     // DB_PHS98: the management-set folder
  db::TDatabase Db_cisel98;  // DB_CIS98: the code-list folder

  // Data tables (DB_TX98).
  db::TTable TB_LHC, TB_ID, TB_ODD, TB_DL, TB_Porost, TB_SK, TB_POR_POZN, TB_PREKRYV1, Tb_ZvlSt, Tb_BZL,
      Tb_jine, Tb_OST, TB_PS_POZN, TB_ETAZ, TB_DR, Tb_Poskoz, TB_TEZOB, TB_NAVRH, TB_Pror, TB_ZAL, Tb_navrh1;
  // Management-set tables (DB_PHS98).
  db::TTable TB_Majetky, TB_KATAStry, TB_OLH, TB_HS, Table2, TB_OrgUr1, TB_OrgUr2, Tb_OrgUr3, TB_porKTG1,
      TB_MEL_DREV, Tb_porZvlSt, Tb_probir, Tb_cisSchu, Tb_PorPO, Tb_PorPP, Tb_PorPR, Tb_PorNPR, Tb_PorNPP,
      Tb_PorEVL, Tb_PorSCHU, Tb_PorCHKO, Tb_PorNP, Tb_PorZvl, TB_PorKtg, Tb_VornaRSH;
  // Code tables (DB_CIS98).
  db::TTable TB_HZ, TB_ZJZ, Tb_Zvl_Stat, Tb_DRUH_VLA, Tb_paoh, Tb_leob98, Tb_leob99, Tb_sdr_por, Tb_druh_poz,
      Tb_pot_vla, Tb_LT, Tb_SLT, Tb_tety1, TB_LDU, Tb_kval_p, Tb_duv_tezb, Tb_druh_zal, Tb_dan, Tb_tvar, Tb_Nal,
      TB_GenKL, tb_imise98, TB_Imise99, Tb_Puvod, TB_POSK, Tb_kategorie, Tb_DrevCis, TB_Cis_Jine, Tb_CIS_BEZL,
      Tb_ZP_TEZBY, Tb_ODVOZ_TEZ, Tb_RustTab, Tb_PLT_LT, Tb9_6Win, TbKU, TbObce, TbORP, Tb_KU6, TbKU6, TbObce6,
      tb2001ku3q852;

  // Persistent fields that other code reads by member.
  db::TField* TB_IDTabulka = nullptr;
  db::TField* TB_IDID = nullptr;

  // Data sources of the tables that another table or a finder follows.
  db::TDataSource DTZ_ODD, DTZ_DL, DTZ_POROST, DTZ_SK, DTZ_ETAZ, DTZ_DR, dtz_NAVRH, dtz_TEZOB, DTZ_PREKRYV,
      DTZ_ZvlSt, DS_BZL, DS_ost, DS_Jine, DTZ_POSKOZ, DTZ_OrgUr1, DTZ_OrgUr2;
  db::TDataSource DTZ_PorPO, DTZ_PorPP, DTZ_PorPR, DTZ_PorNPR, DTZ_PorNPP, DTZ_PorEVL, DTZ_PorSCHU, DTZ_PorCHKO,
      DTZ_PorNP, DTZ_PorZvl, DTZ_PorKtg;
  // Masters of the cadastral code tables.
  db::TDataSource DTZ_9_6Win, DTZ_KU, DTZ_KU6;

  // Queries: on the management-set tables, and on the data tables.
  db::TQuery Querydotaz, Query2, QueryDataDotaz, Query3;

  // The sequential finders, created at the end of creation.
  std::unique_ptr<TKSekvenFind> FindNavrh, FindTezob, FindDrevina, FindOdd, FindDil, FindPorost, FindPsk, FindBzl,
      FindOst, FindJp, FindKtgStr, FindZvlSt, FindPoskoz;

  // Edition switches of PHS.INI [ObecneParametry].
  bool VerzeProNarodniPark = false;
  bool VerzeProSRZDolbeny = false;
  bool VerzeProVORNA = false;
  bool VerzeProLomavsko = false;
  // 0 "normalne", 1 "dleBorvany", 2 "dleKremlaky2011".
  int ZpusobVyplneniPovinnehoMZD = 0;
  // Storeys read without PODIL_ET, and whether that older layout is allowed.
  bool EtazBezPodilu = false;
  bool PovolitEtazBezPodilu = true;
  // The forest-model options this module read (also handed to the forest model).
  TForestModelOptions ModelOptions;

  // Rows the row writers could not store since the count was last cleared
  // (each reported to the user); the division writer turns them into its result.
  int RowWriteErrors = 0;

  // The storey hook: narrows the NAVRH views to the current storey; the
  // table events and the division reader call it.
  std::function<void()> StoreyHook;
  void ApplyProposalRanges();

  // The table components, by name.
  const std::vector<db::TTable*>& Tables() const { return tables_; }
  db::TTable* FindTable(const std::string& name) const;

  void PostAndCloseDataTables();
  void CloseCodeTables();
  // Runs a save of `unit` (as the user knows it: "oddělení 2") in the data
  // directory all or nothing (store/SaveAllOrNothing.h), the data tables
  // written inside it.
  bool SaveAllOrNothing(const std::string& unit, const std::function<bool()>& save);
  // The data tables of a division and the ID counters.
  std::vector<db::TTable*> DataTables();
  // Where the rows of the data tables stand (each open table's file and its
  // count of row changes), and whether a row of them was written or deleted
  // since: a save that wrote nothing is told apart from one that did.
  using TRowChanges = std::vector<std::pair<uint64_t, uint64_t>>;
  TRowChanges RowChanges();
  bool RowsChangedSince(const TRowChanges& before);
  // The data tables whose rows hold a cell colour (a colour twin other than
  // empty or 0, which an empty twin reads as), each by its name with those
  // rows, in the order of DataTables; read from the table files.
  std::vector<std::pair<std::string, int64_t>> ColouredRows();
  // Moves `database` to `newName` and every table of this module that used its
  // old name; tables whose file exists are opened. Failures are ignored. The
  // tables of a connected database open in browse state stay open where they
  // stand; the others it has open are closed and opened again.
  void RebindDatabase(db::TDatabase& database, const std::string& newName);
  // The same, opening every moved table.
  void RebindDatabaseOpenAll(db::TDatabase& database, const std::string& newName);
  // Whether the data tables are to be emptied, asked ("Vymazat všechna data
  // ze zdroje ?") when `ask` and the data hold more than an empty division;
  // without the question they are. End ("ukončit") asks the application to
  // terminate: the routine ends before anything is written.
  enum class TEmptyAnswer { Empty, Keep, End };
  TEmptyAnswer AskEmptyDataTables(bool ask);
  // Empties the data tables (not the ID counter); a routine does it inside
  // its save, after the structure changes (UpgradeTables).
  void EmptyDataTables();

  // Fills the ameliorant table from MelDRVyhl.DB of `folder`.
  void LoadAmeliorantTable(const std::string& folder);

  std::string DataDirectory() const;
  std::string ManagementSetFolder() const;

  // Structure operations.
  void UpgradeTables();
  void AddColumnsKatastry();
  void AddColumnsTabHs();
  void CreatePorPOTable();
  void CreatePorPPTable();
  void CreatePorPRTable();
  void CreatePorNPRTable();
  void CreatePorNPPTable();
  void CreatePorEVLTable();
  void CreatePorSCHUTable();
  void CreatePorCHKOTable();
  void CreatePorNPTable();
  void CreatePorZvlTable();
  void CreatePorKtgTable();
  void CreateZvlStTable();
  void CreateCisSchuTable();
  void AddColumnsStareOzn();
  void AddColumnsCilHS();
  void AddColumnsFace();
  // LHO of the unit header through a copy of LHC.DB; a failure is reported.
  // The table stands on the row it stood on before.
  void AddColumnLho();
  void AddColumnsPrirStan();
  void UpgradeEtazTable();
  void AddColumnProcHs();
  void UpgradePsTable();
  void UpgradeBrColumns();
  // The columns a division save writes that older tables lack (ETAZ's
  // PROC_HS and the later storey columns, the colour twins): added before a
  // save starts, never inside one. Does nothing when the tables have them.
  void UpgradeBeforeSave();
  // Ok: ETAZ has PODIL_ET; otherwise the user is told and the application
  // asked to terminate.
  void CheckTargetHasPodilEt(bool& Ok);

  // Table events, bound by BindTableEvents; the division writer detaches and
  // re-attaches those of DREVINA and the thinning and final-cut views.
  void BindTableEvents();
  void FlushAfterPost(db::TDataSet& dataSet);
  void PsBeforePost(db::TDataSet& dataSet);
  void EtazStoreyEvent(db::TDataSet& dataSet);
  void EtazBeforePost(db::TDataSet& dataSet);
  void DrevinaAfterOpen(db::TDataSet& dataSet);
  void DrevinaBeforeInsert(db::TDataSet& dataSet);
  void DrevinaAfterPost(db::TDataSet& dataSet);
  void ViewAfterOpen(db::TDataSet& dataSet);
  void FinalCutBeforeInsert(db::TDataSet& dataSet);
  void FinalCutAfterInsert(db::TDataSet& dataSet);
  void ThinningBeforeInsert(db::TDataSet& dataSet);
  void ThinningAfterInsert(db::TDataSet& dataSet);
  void ViewAfterPost(db::TDataSet& dataSet);
  void AfforestationBeforePost(db::TDataSet& dataSet);
  void PoskozAfterInsert(db::TDataSet& dataSet);
  void PoskozBeforePost(db::TDataSet& dataSet);

  // Finding rows: true when the table stands on the element's row.
  bool LocateDivisionRow(const std::string& Designation);
  bool GotoDivisionRow(TObecnyLesniPrvek& Division);
  bool GotoCompartmentRow(TObecnyLesniPrvek& Compartment);
  bool GotoStandRow(TObecnyLesniPrvek& Stand);
  bool GotoStandGroupRow(TObecnyLesniPrvek& StandGroup);
  bool GotoStoreyRow(TObecnyLesniPrvek& Storey);
  bool GotoSpeciesRow(TObecnyLesniPrvek& Species);
  bool GotoDamageRow(TObecnyLesniPrvek& Damage);
  bool GotoUnstockedRow(TObecnyLesniPrvek& Element);
  bool GotoOtherLandRow(TObecnyLesniPrvek& Element);
  bool GotoOtherAreaRow(TObecnyLesniPrvek& Element);
  bool GotoCategoryRow(TObecnyLesniPrvek& Category);
  bool GotoSpecialStatusRow(TObecnyLesniPrvek& Status);
  bool GotoAfforestationRow(TObecnyLesniPrvek& Afforestation);
  bool FindThinningRowOfSpecies(TDrevina& Species);
  bool FindFinalCutRowOfSpecies(TDrevina& Species);
  void ReadRowIds(TObecnyLesniPrvek& Element, db::TDataSet& Table);
  void GotoStandChain(int Odd, const std::string& Dil, const std::string& Por);

  // Appending rows: linked to the parent's current row, with a new ID, left
  // for the writer to fill and post: unposted where the row's place does not
  // depend on what the writer fills (GiveNextIDUnposted), posted and left in
  // edit state otherwise.
  void AppendDivisionRow();
  void AppendCompartmentRow();
  void AppendStandRow();
  void AppendStandNoteRow();
  void AppendStandGroupRow();
  void AppendStandGroupNoteRow();
  void AppendStoreyRow();
  void AppendSpeciesRow();
  void AppendNavrhRow();
  void AppendThinningRow();
  void AppendFinalCutRow();
  void AppendCategoryRow();
  void AppendSpecialStatusRow();
  void AppendOtherLandRow();
  void AppendOtherAreaRow();
  void AppendUnstockedRow();
  void AppendDamageRow();

  // Deleting rows, with everything below them.
  void DeleteDivisionRow();
  bool LocateAndDeleteDivision(TObecnyLesniPrvek& Division);
  void DeleteCompartmentRow();
  void DeleteStandRow();
  void DeleteStandGroupRow();
  void DeleteStoreyRow();
  void DeleteSpeciesByAbbreviation(const std::string& Abbreviation);
  void DeleteNavrhRow();
  void DeleteDamageRow();
  // Deletes the rows of the elements removed from the division in memory,
  // noting in `Done` what it worked through; false when the division's own
  // row was not found.
  bool DeleteRemovedRows(TOddeleni& Division, TRemovedRows& Done);
  void RelinkDivisionsToUnit();

 private:
  void SetUpComponents();
  void ReadManagementSetSettings(const std::string& phsFolder);
  void OpenOrCreateOrgLevel(db::TTable& table, db::TDataSource& source, const std::string& label);
  void Rebind(db::TDatabase& database, const std::string& newName, bool onlyExisting);
  // Structure steps.
  std::string OwnFilePath(const db::TTable& table) const;
  static bool Lacks(db::TTable& table, const char* field);
  void OnCopy(db::TTable& table, const std::function<void(const std::string&)>& body);
  void AlterCopy(const std::string& copy, const std::vector<std::string>& clause);
  void RunOnQuery(db::TQuery& query, const std::vector<std::string>& lines);
  void AddOnCopy(db::TTable& table, const std::string& clause);
  void AlterByName(db::TQuery& query, db::TTable& table, const std::string& statement);
  bool AlterByNameIgnoringErrors(db::TQuery& query, db::TTable& table, const std::string& statement);
  void CreateProtectionTable(db::TTable& table, const std::vector<db::FieldDef>& fields, const std::string& key,
                             const std::string& file);
  bool UpgradeEtazColumnPair(const char* column, const char* first, const char* second, const char* shown);
  void UpgradeTextTable(db::TTable& table, const char* vyuz, bool mngRezim);
  bool GotoKeyRow(db::TTable& table, const std::vector<std::pair<const char*, db::Value>>& key,
                  const std::vector<const char*>& trimmed);
  // `filledFirst`: the writer fills and posts the row before anything else is
  // added (GiveNextIDUnposted).
  void AppendRow(db::TDataSet& table, db::TDataSet* parent, const char* idKey, int druhVykonu = -1,
                 bool filledFirst = false);
  void InsertProposalForNewSpecies(db::TTable& view);
  std::string marker_;  // progress of the ETAZ repairs of UpgradeTables
  std::vector<db::TTable*> tables_;
};

// The management-set folder of a data directory: the directory up to and
// including its last separator, followed by "PHS"; a directory without a
// separator lies in the home folder, and so does its PHS.
std::string ManagementSetFolderOf(const std::string& dataDirectory);

// Deletes every row of the data set (of the master's current row on a detail
// table), opening it when closed and posting a pending edit first.
void DeleteAllRows(db::TDataSet& DataSet);
