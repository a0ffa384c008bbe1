#pragma once
// The unit list window "Seznam LHC": the connection to the SQL schema of the
// plan, the list of stored units, the table components of the unit's tables,
// the queries of the unit reader and writer, and the operations on the
// tables as a group. It works the same whether shown or not; only the sizing
// of its grids waits for it to be visible.
//
// While one of its operations runs, its buttons are disabled and a click
// starts nothing (progress lines let clicks through).
#include <memory>
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Table.h"
#include "ui/FormTable.h"
#include "ui/Forms.h"

class TStatusControl;
class TEdit;
class TRichEdit;
class TButton;
class TDBGrid;
class TFDtbVyb;

class TFU_DTB_LES : public TForm {
  SX_CLASS(TFU_DTB_LES)
 public:
  explicit TFU_DTB_LES(TComponent* owner = nullptr);
  ~TFU_DTB_LES() override;

  // Connections: LHP_ORAC (alias LHP) and LHP_NOVA (the target of a copy).
  db::TDatabase LHP_DATABASE;
  db::TDatabase NOVA_DATABASE;
  // The unit list and its source.
  db::TQuery QuLHC;
  db::TDataSource SU_LHC;
  // The tables of the schema; the eleven detail tables are TU_MAJETEK on.
  db::TTable TU_LHC, TU_MAJETEK, TU_POROST, TU_PREKRYV, TU_POROST_SKUP, TU_ETAZ, TU_DREVINA, TU_SKODY,
      TU_DREV_ZALES, TU_BEZLESI, TU_JINE_POZ, TU_PARC_PL_JP;
  // The working query (writer, maintenance), the source of a copy, the unit
  // header, and the reader's levels.
  db::TQuery Query1, Query2, QuNact, QuPorost, QuPrekryv, QuPorost_Skup, QuEtaz, QuDrevina, QuSkody, QuDrev_Zales,
      QuBezlesi, QuJine_Poz;
  db::TDataSource SQuery1;

  // Controls (built from the window's control table).
  TDBGrid* GU_LHC = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TEdit* Edit1 = nullptr;
  TRichEdit* RichEdit1 = nullptr;

  // The progress box in use: Edit1 when the window is shown, or the box of
  // the forest-unit object or the conversion program.
  TStatusControl* ProgressBox() const { return progress_; }
  void SetProgressBox(TStatusControl* box) { progress_ = box; }
  TStatusControl* Edit1Box() const { return edit1Box_.get(); }
  void Progress(const std::string& text);

  void OpenLHCTable();
  void OpenUnitTables();
  void CloseUnitTables();
  void SetTableLinks();
  void ClearTableLinks();
  void EmptyUnitTables();
  void LocateUnit(int32_t lhcKod, int32_t lhcKodId);
  // TBKoIDC1.DB in the program folder (or in SpeciesRowTableFolder when
  // set) through `table`, from the list's current unit.
  void BuildSpeciesRowTable(db::TTable& table);
  std::string SpeciesRowTableFolder;
  void FindApostropheTexts();
  void OpenPartsWindow();

  // The list's current unit copied under a new key (over LHP_NOVA), given a
  // new key, or deleted. Renumbering and deletion run in one transaction:
  // on any failure nothing is changed and the engine's message is shown.
  void CopyUnit();
  void RenumberUnit();
  void DeleteUnit();
  // Deletes the current unit's rows of the eleven detail tables inside the
  // open transaction (started when none is); the caller commits.
  void DeleteUnitRows();
  void RenumberUnitTable(const std::string& tableName, const std::string& newLhcKod, const std::string& newLhcKodId,
                         TStatusControl* progressEdit, db::TDatabase& database, db::TQuery& query,
                         const std::string& oldLhcKodId, const std::string& oldLhcKod);
  void CopyUnitTable(const std::string& tableName, const std::string& newLhcKod, const std::string& newLhcKodId,
                     TStatusControl* progressEdit, db::TDatabase& targetDatabase, TRichEdit* log, db::TQuery& source,
                     db::TQuery& target, const std::string& oldLhcKodId, const std::string& oldLhcKod);
  // The parts windows opened from the list ("LHC výběry"); a closed one is
  // freed when the next one opens, the others with the list.
  const std::vector<std::unique_ptr<TFDtbVyb>>& PartsWindows() const { return partsWindows_; }

  // The tables in the order that closing walks them, and the detail tables.
  std::vector<db::TTable*> DetailTables();
  // A transaction of the window's connection when none is open.
  void StartTransactionIfNone();
  void CommitIfOpen();

  // Runs an operation of the window: buttons disabled meanwhile (and again
  // enabled on every way out); nested operations run inside the outer one.
  class TBusy {
   public:
    explicit TBusy(TFU_DTB_LES& form);
    ~TBusy();
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

   private:
    TFU_DTB_LES& form_;
  };
  bool Busy() const { return busy_ > 0; }

 private:
  void ButtonClick(void (TFU_DTB_LES::*operation)(), bool useEdit1);
  void SetButtonsEnabled(bool enabled);
  // Asks for a new unit key with "Zadej LHC" until a free one is given
  // (counted on `query`); false for Storno.
  bool AskNewUnitKey(db::TQuery& query, const std::string& refusal, std::string& kod, std::string& kodId);
  // The list back on the row it stood on before it was opened again.
  void ReopenUnitList();
  std::vector<std::unique_ptr<TFDtbVyb>> partsWindows_;
  std::unique_ptr<TStatusControl> edit1Box_;
  TStatusControl* progress_ = nullptr;
  std::vector<TButton*> buttons_;
  std::vector<std::unique_ptr<db::TDataSource>> tableSources_;
  int busy_ = 0;
};

// A key table of storey and species-row keys (ODD, DIL, POR, PSK, ETAZ,
// DR_ZKR and the row number ID; primary index "AAA" on all seven) created
// anew at `path` (exclusively, replacing the file) and opened shared through
// `table`. The engine's exception when the file is in use elsewhere.
void CreateKeyTable(db::TTable& table, const std::string& path);

// The control lines of the window (class, name, parent, bounds, caption).
const std::vector<TControlRow>& FU_DTB_LESControls();
