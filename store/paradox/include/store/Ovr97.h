#pragma once
// The data module of the 1997 layout: the data directory, the management-set
// folder PHS beside it and the code-list folder, every table with its
// persistent fields, the master-detail links from the division down to the
// damage rows and the five views of the proposal table. IDs and VAZBA are
// floats; other land and other areas hang under the division.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Table.h"
#include "forest/KSekvenFind.h"
#include "store/Ovr98.h"

class TOvr {
 public:
  TOvr();
  ~TOvr();
  TOvr(const TOvr&) = delete;
  TOvr& operator=(const TOvr&) = delete;

  std::string Name = "Ovr";
  std::string Caption = "OVR";

  // Creation: decides the data directory, connects the three databases,
  // repairs the land tables and opens every table. A cancelled directory
  // choice ends it with EOvr98NoDataDirectory before anything is opened.
  void FormCreate();
  void FormDestroy();
  // Opens the plan tables (those open stay open) and repairs the land
  // tables that lack Vyuziti or Kategorie.
  void OpenTables();

  // Databases.
  db::TDatabase DB_zr;     // DB_TX: the data directory
  db::TDatabase DB_ph;     // DB_PHS: the management-set folder
  db::TDatabase Db_cisel;  // DB_CIS: the code-list folder
  db::TQuery Query2;       // structure changes on DB_Tx

  // Plan tables.
  db::TTable Tb_LHC, TB_ODD, TB_DL, TB_Porost, TB_POR_POZN, TB_PREKRYV, Tb_BZL, TB_SK, TB_PS_POZN, TB_ETAZ, TB_DR,
      Tb_Poskoz, TB_TEZOB, TB_NAVRH, TB_Pror, TB_ZAL, Tb_navrh1, Tb_jine, Tb_ost, TB_ID;
  // Management-set tables.
  db::TTable TB_HS, TB_Majetky, Tb_katastry, TB_OLH, TB_porKTG, TB_OrgUr1, TB_OrgUr2, TB_MEL_DREV;
  // Code tables.
  db::TTable Tb_Nal, Tb_tvar, TB_HZ, TB_ZJZ, Tb_Zvl_Stat, Tb_DRUH_VLA, Tb_paoh, Tb_leob, Tb_sdr_por, Tb_druh_poz,
      Tb_pot_vla, Tb_LT, Tb_SLT, Tb_tety1, TB_LDU, Tb_kval_p, Tb_duv_tezb, Tb_druh_zal, Tb_dan, TB_GenKL, Tb_imise,
      Tb_kategorie, Tb_Puvod, TB_POSK, Tb_DrevCis, TB_Cis_Jine, Tb_CIS_BEZL, Tb_ZP_TEZBY;

  // Data sources of the masters, the finders and the table windows.
  db::TDataSource DTZ_ODD, DTZ_DL, DTZ_POROST, DTZ_SK, DTZ_ETAZ, DTZ_DR, dtz_NAVRH, dtz_TEZOB, DTZ_OrgUr1, DTZ_OrgUr2;
  // Data sources of the dataset view form.
  db::TDataSource dtz_PROR, dtz_ZAL, DTZ_POSKOZ, DTZ_PREKRYV, DTZ_POR_POZN, DTZ_PS_POZN;

  // The sequential finders of the species reader, made at the end of creation.
  std::unique_ptr<TKSekvenFind> FindNavrh, FindTezob;

  // The range procedure as installed at creation; the storey handlers, the
  // views, the division reader and the deletion cascade call it.
  std::function<void()> StoreyHook;
  // Narrows the four ranged NAVRH views to their kinds of the current storey.
  void SetNavrhRanges();

  const std::vector<db::TTable*>& Tables() const { return tables_; }
  // The data tables of a division and the ID counters.
  std::vector<db::TTable*> DataTables();
  db::TTable* FindTable(const std::string& name) const;
  std::string DataDirectory() const;

  // Handlers, bound at construction.
  void BindTableEvents();
  void FlushAfterPost(db::TDataSet& dataSet);
  void PsBeforePost(db::TDataSet& dataSet);
  void EtazStoreyEvent(db::TDataSet& dataSet);
  void EtazBeforePost(db::TDataSet& dataSet);
  void EtazHsChange(db::TField& field);
  void StoreyViewAfterOpen(db::TDataSet& dataSet);
  void DrevinaBeforeInsert(db::TDataSet& dataSet);
  void DrevinaAfterPost(db::TDataSet& dataSet);
  void ProposalBeforeInsert(db::TDataSet& dataSet);
  void FinalCutAfterInsert(db::TDataSet& dataSet);
  void ThinningAfterInsert(db::TDataSet& dataSet);
  void ViewAfterPost(db::TDataSet& dataSet);
  void AfforestationBeforePost(db::TDataSet& dataSet);
  void PoskozAfterInsert(db::TDataSet& dataSet);
  void PoskozBeforePost(db::TDataSet& dataSet);

  // New rows: linked to the parent's current row, with a new ID, posted and
  // left in edit for the caller's columns. Unposted leaves the new row in
  // insert instead, for the caller to fill and post once, where every index
  // of the table orders its rows by VAZBA and ID alone (so that the row lands
  // where the blank post would put it); other tables get the posted row.
  enum class TRowPost { Posted, Unposted };
  void AppendOddeleniRow(TRowPost post = TRowPost::Posted);
  void AppendDilecRow(TRowPost post = TRowPost::Posted);
  void AppendPorostRow(TRowPost post = TRowPost::Posted);
  void AppendPsRow(TRowPost post = TRowPost::Posted);
  void AppendPorPoznRow(TRowPost post = TRowPost::Posted);
  void AppendPsPoznRow(TRowPost post = TRowPost::Posted);
  void AppendEtazRow(TRowPost post = TRowPost::Posted);
  void AppendDrevinaRow(TRowPost post = TRowPost::Posted);
  void AppendNavrhRow(TRowPost post = TRowPost::Posted);
  void AppendPrekryvRow(TRowPost post = TRowPost::Posted);
  void AppendPoskozRow();
  void AppendJinePozRow();
  void AppendOstPozRow();
  void AppendBezlesiRow();

  // Deleting divisions with everything below them.
  void DeleteAllDivisions();
  void DeleteDivisionRow();
  void DeleteCompartmentRow();
  void DeleteStandRow();
  void DeleteStandGroupRow();

  // Positions ODDELENI, DILEC and POROST by key at the nearest rows.
  void LocateDivisionChain(int Odd, const std::string& Dil, const std::string& Por);

 private:
  void SetUpComponents();
  void OpenOrCreateOrgLevel(db::TTable& table, db::TDataSource& source, const std::string& label);
  void AppendRow(db::TDataSet& table, db::TDataSet& parent, const char* idKey, TRowPost post = TRowPost::Posted);
  bool OpenFails(db::TTable& table);
  void ExecRepair(const std::string& statement);
  void InsertProposalForNewSpecies(db::TTable& view);
  void SetProposalDefaults(db::TDataSet& view, const char* kind, const char* urgency, bool finalCut);
  std::vector<db::TTable*> tables_;
};

// Empties the data set (the rows of the master's current row on a detail),
// opening it when closed and posting a pending edit first.
void ClearDataSet(db::TDataSet& DataSet);

// The printing program's sums and texts over the module's current rows; the
// rows current before are current again afterwards.
void SumDivisionAreas97(TOvr& Ovr, double& Plocha, double& Vymera, bool WithBezlesi);
void SumStandAreas97(TOvr& Ovr, double& Plocha, double& Vymera, bool WithBezlesi);
void JoinStandCategories97(TOvr& Ovr, std::string& Text);
int StoreyPrintLineCount97(TOvr& Ovr);
// The regeneration-felling percentage of the current storey.
int RegenerationPercent97(TOvr& Ovr);
// The relative site class of the current species row; 0 when it cannot be had.
int BonRFromBonA84(TOvr& Ovr);
