#pragma once
// The forest-unit object: the one forest management unit a program works on.
// It holds the plan tree (TLHC), the code lists, the data module or the
// connection form of the source the unit came from, the list of divisions
// and the caches, and dispatches every load and save of a division on the
// data-source kind (0 old fixed records, 1 and 2 the 1997 and 1998 Paradox
// layouts, 3, 4 and 8 exchange files, 5 an SQL database, 6 the 1998 tables
// exported into the 2000 standard, 7 undetermined, 9 the enterprise schema).
//
// Owned members are created on first use and freed with the unit; the plan
// tree, the code lists and the item lists are its children.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "codelists/CiselNerion.h"
#include "forest/ForestElement.h"

class TCiselnik;
class TFOraDAZ;
class TFU_DTB_LES;
class TLHC;
class TObsahPhsIni;
class TOddDilPorSkABlokMapyMN;
class TOddeleni;
class TOvr97Module;
class TOvr98;
class TPripojeniMajitele;
class TStatusControl;
class TStringList;
class TTransforDleMajiteleMN;

namespace db {
class TDataSet;
class TTable;
}

// What a save of a division came to: written; failed (the user has been
// told); or declined by the user (another session saved the division since
// it was loaded and the user chose to keep that): nothing written, nothing
// to tell. True only when written.
struct TDivisionSave {
  enum TOutcome { Saved, Failed, Declined };
  TOutcome Outcome = Failed;
  TDivisionSave(TOutcome outcome) : Outcome(outcome) {}
  explicit operator bool() const { return Outcome == Saved; }
  bool WasDeclined() const { return Outcome == Declined; }
};

class TLesniCelek : public TObecnyLesniPrvek {
  SX_CLASS(TLesniCelek)
 public:
  TLesniCelek();
  ~TLesniCelek() override;

  // Fields.
  std::string JakBylNacten;  // "Silvarex97-Paradox", "Silvarex98-Paradox", "LHP160" or empty
  std::string AdresarStandardu;
  std::string adresarObecnychDatLHP;
  std::string AdrStandardIniFile;
  // The unit-list entry: no operation of the system attaches one.
  TElement* PolozkaSeznamuCelku = nullptr;
  // The edit box of the calling window for progress lines; not owned.
  TStatusControl* ProgressEdit = nullptr;
  // Passed to every read and write of a 1998 division: plan values only.
  bool BezBarev = true;
  // The name a save of a division leaves in the record of its last save
  // (Sdileni.ini of the data directory); empty: the system's user name.
  std::string JmenoProUlozeni;

  // Published properties.
  TLHC* GetLHC();
  void SetLHC(TLHC* lhc) { lhc_ = lhc; }
  tciselnik* GetCiselnik() override;
  std::string GetAdresarIskvru();
  std::string GetAdresarTabulky_TBSepMaj();
  std::string GetZdrojNazev();
  std::string GetPHSNazev();
  // The owner transformation: read from the common auxiliary folder of a
  // unit-list entry on first use, else an empty set kept by the unit.
  TTransforDleMajiteleMN* GetTransforDleMajiteleMN();
  TLesniStringListElement* GetSeznamExportStandard() override;
  TLesniStringListElement* GetSeznamStandardPP_FST();
  TLesniStringListElement* GetSeznamStandardCPP_FST();
  TLesniStringListElement* GetSeznamStandardCPJ_FST();
  TLesniStringListElement* GetSeznamStandardCPB_FST();
  TLesniStringListElement* GetSeznamStandardBZL_FST();
  TLesniStringListElement* GetSeznamStandardJP_FST();
  TLesniStringListElement* GetSeznamStandardOST_FST();
  TLesniStringListElement* GetSeznamStandardLHC_FST();
  std::string GetAdresarMapy();
  void SetAdresarMapy(const std::string& folder);
  int32_t GetstareOddeleni();
  // The map blocks (LesniCelekMapBlocks.cpp): division=block folder lines,
  // and the block of every stand group; read or built on first use, empty
  // without a unit-list entry or a map folder.
  TStringList* GetOddeleniABlokMapy();
  TOddDilPorSkABlokMapyMN* GetOddDilPorSkABlokMapy();

  TOwnerEntity* GetciselNerionOwnEnt() override;

  // The block folder of a division: listed under its plain digits, else
  // right-aligned to three characters; empty when not listed.
  std::string GetDivisionMapFolder(int32_t number);
  void LoadDivisionBlockList();
  void BuildDivisionBlockList();
  void LoadMapBlockIndex();
  void BuildMapBlockIndex();
  // Names the rows by their stand group and makes one row ("*") of every
  // division whose rows all lie in one block.
  void CompactMapBlockIndex();

  // The book's print options from PHSNazev\PHS.ini, read on the first call;
  // held by the unit, not one of its children (BookPrintOptions.cpp).
  TObsahPhsIni* GetBookPrintOptions();

  // Members created on first use.
  TOvr97Module* GetOvr();
  TOvr98* GetOvr98();
  // Replaces (and frees) the 1998 module; the unit owns the one given.
  void SetOvr98(std::unique_ptr<TOvr98> ovr);
  void SetOvr97(std::unique_ptr<TOvr97Module> ovr);
  bool HasOvr98() const { return ovr98_ != nullptr; }
  // Hands the 1998 module over to the caller; the slot stays empty.
  std::unique_ptr<TOvr98> ReleaseOvr98();
  bool HasOvr97() const { return ovr97_ != nullptr; }
  TFU_DTB_LES* GetFUDtbLes();
  TFOraDAZ* GetOraDazForm();
  // Free the SQL form or the enterprise form (its connection closed); the
  // next Get creates a new one.
  void FreeFUDtbLes();
  void FreeOraDazForm();
  // Frees every data module and database form the unit holds (the 1997 and
  // 1998 modules, the SQL and enterprise forms): the database names they
  // registered (DB_TX98, DB_TX, LHP_ORAC ...) and their tables are released.
  // The next Get creates new ones.
  void ReleaseDataModules();
  // The code-list sets ("CiselNerion", document types from
  // <program folder>\ciselnik\CisDokum.DB) and the text selections
  // ("PoznNmdDto"), children made on first use.
  TCiselNerion* GetCiselNerion();
  TPoznNmdDto* GetPoznNmdDto();
  TPripojeniMajitele* GetPripojeniMajitele();
  void SetPripojeniMajitele(TPripojeniMajitele* pripojeni);
  // The summary sets of the statistics: one holder, created and filled by
  // the statistics library on first use and freed with the unit.
  TElement* GetSummarySets() { return summarySets_; }
  void SetSummarySets(TElement* holder);

  // Frees the owner transformation and, with a unit-list entry, reads
  // TransMaj.QAV of its common auxiliary folder; one row is kept per stand.
  void LoadOwnerTransformation();
  void RemoveDuplicateTransformations();

  // Owners (LesniCelekOwnerLists.cpp). The owners set of the code-list sets
  // rebuilt with each owner's stands from every division: a Paradox,
  // exchange or old fixed-record source in its own order, an SQL database or
  // the enterprise schema by its list of divisions; the export tables and an
  // undetermined source are refused with a message.
  void BuildOwnersStandsList();
  // TBSepMaj.DB into the owners' "_C" properties; nothing when it does not open.
  void LoadOwnerSeparates();
  // The divisions of the query's rows (MAJ_DRUH, MAJ_KOD, ODD) for the owner
  // of the first row, each kept to that owner's stands.
  void LoadOwnerDivisions(db::TDataSet& query);
  // Navrat.DBF, located by the user, attached with the column mappings of
  // PHS.ini; the attachment is dropped when the user gives up or the table
  // cannot be opened with its index.
  void AttachReturns();

  void LoadLHCFromOvr();
  void LoadLHCFromOvr98();
  void MarkSourceLhp160();

  // Lets the user confirm the data directory when none is given, then sets
  // the data-source kind from what the directory holds and, for a recognised
  // one, adresarObecnychDatLHP and Rdz.ini [DATABASE] (LesniCelekChooseSource.cpp).
  void ChooseDataSource(bool showNewFolder, std::string directory, bool skipCompatibilityCheck,
                        bool writeManagerOff);

  // Divisions, by data-source kind.
  TStringList* GetSeznamOddeleni();
  void RefreshDivisionList();
  void BuildDivisionList();
  void ReloadDivisions();
  void LoadUnitByKind();
  void LoadFirstDivision();
  void LoadNextDivision(bool showGauge);
  bool IsSourceAtEnd();
  TOddeleni* LoadOddeleni(int32_t number);
  TOddeleni* LoadAndAddOddeleni(int32_t number);
  // Whether the last LoadOddeleni gave no division because it refused the
  // one it found (rows sharing an ID, store/LinkedRowIds.h; the user was
  // told why), rather than finding none.
  bool LastDivisionRefused() const { return lastDivisionRefused_; }
  // Kind 2 only: removes the rows of what the division marked as deleted,
  // then writes its edited and new elements; false when either step failed.
  // Each division's last save is recorded in Sdileni.ini of the data
  // directory (src/DivisionSaveRecords.h): when another session saved the
  // division since this one loaded it, the user is asked first whether to
  // overwrite that save, and "Ne" declines the save.
  TDivisionSave SaveOddeleni(TOddeleni& division);
  bool DeleteOddeleni(TOddeleni& division);
  void SaveLHCHeader();

  // Caches of a unit-list entry (nothing happens without one).
  void LoadStringListCache(std::unique_ptr<TStringList>& list, const std::string& fileName, bool sorted);
  void LoadNameValueCache(std::unique_ptr<TStringList>& list, const std::string& fileName, bool sorted);
  void SaveStringListCache(const TStringList* list, const std::string& fileName);
  void LoadDivisionListCache();
  void SaveDivisionListCache();
  // The auxiliary folder of the unit-list entry; empty without one.
  std::string EntryFolder();

  // The exchange-standard and old fixed-record sources
  // (LesniCelekSources.cpp). The divisions read by the merge and next reads
  // are handed to the caller, not added to the division set.
  void LoadFirstDivisionLhp160();
  TOddeleni* ReadNextDivisionLhp160();
  TOddeleni* ReadDivisionLhp160(int32_t number);
  void LoadFirstDivisionStandard97();
  void LoadFirstDivisionStandard98();
  TOddeleni* MergeReadDivision97(bool showGauge);
  TOddeleni* MergeReadDivision98(bool showGauge);
  TOddeleni* ReadDivisionStandard97(int32_t number);
  TOddeleni* ReadDivisionStandard98(int32_t number);
  bool IsStandardSourceAtEnd();
  bool IsLhp160SourceAtEnd();
  void SaveStandardIndexCaches();
  bool OpenStandard97();
  bool OpenStandard98();
  void LoadStandardIndexCaches();
  void BuildStandardIndex();
  int32_t GetNextStandardDivisionNumber();
  // The seek index of "PP", "BZL" or "JP" (lines ddd=position); nullptr
  // before the first build.
  TStringList* GetStandardIndex(const std::string& file);
  void BuildLhp160Index();
  // Lines ddd=nn: the first old file holding each division.
  TStringList* GetLhp160Index();
  int32_t GetHighestLhp160Number();
  int32_t GetLowestLhp160Number();
  std::string GetNextLhp160File();
  bool IsLastLhp160File();
  // What the unit keeps of those sources (src/SourceReaders.h).
  struct TSourceReaders;

  // Export into the exchange standard (LesniCelekExport.cpp): the drivers of
  // the 1997, 1999 and 2000 layouts, the row counts of the record files
  // (over the tables the running export reads, else the 1998 module when the
  // unit holds one, else the 1997 module) and the owner/cadastre grouping.
  // An export refused (the user told) gives false.
  bool ExportFstFrom97();
  bool ExportFst98();
  bool ExportFst2000();
  bool ExportFst98From97();
  int32_t CountPPRows();
  int32_t CountBZLRows();
  int32_t CountJPRows();
  int32_t CountOSTRows();
  int32_t CountCPPRows();
  int32_t CountCPBRows();
  int32_t CountCPJRows();
  int32_t CountMajRows();
  TEntity* GetKatDleMaj();
  void BuildKatDleMaj();

 private:
  void ProgressLine(const std::string& text);
  // Appends the division to the unit's division set (which keeps one).
  void AddDivision(TOddeleni* division);
  // The owner transformation of a division just loaded.
  void TransformLoaded(TOddeleni* division);
  TOddeleni* CurrentDivision();
  void BuildParadoxDivisionList(db::TTable& table, const char* caption);
  TSourceReaders& Sources();
  // The child "OddeleniABlokMapy_elem": a copy of the division-to-block list.
  void KeepDivisionBlockListCopy();
  // Notes the generation of a 1998 division's save record that `before`
  // holds: read before the division's tables, so that a save of another
  // session coming between is asked about at the next save here. Not while
  // the unit holds that division with changes.
  void NoteSaveRecord(const std::map<int32_t, uint32_t>& before, const TOddeleni* division);
  std::map<int32_t, uint32_t> SaveRecordsNow();
  TOddeleni* LoadOddeleniByKind(int32_t number);

  TLHC* lhc_ = nullptr;            // child
  TCiselnik* ciselnik_ = nullptr;  // child
  TCiselNerion* ciselNerion_ = nullptr;
  TPoznNmdDto* poznNmdDto_ = nullptr;
  TTransforDleMajiteleMN* transformace_ = nullptr;  // child
  TPripojeniMajitele* pripojeni_ = nullptr;
  TElement* summarySets_ = nullptr;
  std::string adresarMapy_;
  std::unique_ptr<TOvr97Module> ovr97_;
  std::unique_ptr<TOvr98> ovr98_;
  std::unique_ptr<TFU_DTB_LES> fuDtbLes_;
  std::unique_ptr<TFOraDAZ> oraDaz_;
  std::unique_ptr<TStatusControl> fuProgress_;
  std::unique_ptr<TStringList> seznamOddeleni_;
  std::unique_ptr<TStringList> oddeleniABlokMapy_;
  std::unique_ptr<TSourceReaders> sources_;
  std::unique_ptr<TObsahPhsIni> bookPrintOptions_;
  TOddDilPorSkABlokMapyMN* mapBlockIndex_ = nullptr;  // child
  // The generation of each division's save record (Sdileni.ini) when it was
  // loaded or last saved here, by division number; none: 0.
  std::map<int32_t, uint32_t> notedSaves_;
  bool lastDivisionRefused_ = false;
};

// Registers TLesniCelek and TPripojeniMajitele in the class registry, and
// the code-list classes the unit reads from model files.
void RegisterForestUnitClasses();

// The model files of a unit-list entry's folders, each with the classes it
// may hold: the owner transformation, the map-block indexes and the string
// lists of the caches.
const std::vector<TDataFolderFile>& UnitEntryFolderFiles();
// The classes of one of them ("TransMaj.QAV" ...); a name that is none of
// them admits nothing but the string lists.
const TModelFileClasses& UnitEntryFileClasses(const std::string& fileName);

// The division number as the lists hold it: right-aligned to three characters.
std::string DivisionListText(const std::string& odd);
