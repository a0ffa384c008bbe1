#pragma once
// The parts window of one unit of the SQL schema (the source unit): it lists
// the unit's divisions, stands, stand groups, unstocked land or other land,
// and copies the selected one into another unit (the target), moves it there
// or deletes it. Everything it changes stays in one transaction of its own
// connection until the user ends the transaction ("Ukonči transakci", or
// closing the window) and chooses between writing the changes for good and
// dropping them.
//
// Its connection and queries get the database name "ORAC" + LHC_KOD + "I" +
// LHC_KOD_ID, which the session allows once: a second window for the same
// unit cannot connect. The check window ("LHC do něhož se kopíruje") is a
// second window of this class whose queries run on this window's connection,
// so that it sees the rows copied but not yet committed.
//
// While one of its operations runs, its buttons are disabled (progress lines
// let clicks through) and enabled again on every way out.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Session.h"
#include "ui/FormTable.h"
#include "ui/Forms.h"

class TButton;
class TDBGrid;
class TEdit;
class TLabel;
class TRichEdit;
class TStatusControl;

// A condition of the parts window: the statement text with parameter
// markers, and its values.
struct TSelectionCondition {
  std::string Sql;
  std::vector<std::pair<std::string, db::Value>> Values;
  void BindTo(db::TQuery& query) const;
};

class TFDtbVyb : public TForm {
  SX_CLASS(TFDtbVyb)
 public:
  explicit TFDtbVyb(TComponent* owner = nullptr);
  ~TFDtbVyb() override;

  db::TDatabase LHP_DATABASE;
  // The selection list, target-key checks and target of copies, source of
  // copies and deletions, existence counts, the stands of a division.
  db::TQuery QuVyber, QueryV1, QueryV2, QueryV3, QueryV4;
  db::TDataSource DSVyber;

  // Source unit, target unit, the ODD_ID for new rows, the deletion mark.
  TLabel *LLHC_KOD = nullptr, *LLHC_KOD_ID = nullptr, *LLHC_NAZ = nullptr;
  TLabel *LLHC_KODcopy = nullptr, *LLHC_KOD_IDCopy = nullptr, *LLHC_NAZcopy = nullptr;
  TLabel *LOdd = nullptr, *LODD_ID = nullptr, *LMazano = nullptr;
  TDBGrid* DBVyber = nullptr;
  TEdit* Edit1 = nullptr;
  TRichEdit* RichEdit1 = nullptr;

  // The check window of this window, and in a check window its owner.
  TFDtbVyb* CheckWindow() const { return checkWindow_.get(); }
  TFDtbVyb* OwnerWindow() const { return ownerWindow_; }

  // The name the connection gets: "ORAC" + source code + "I" + second key.
  std::string UnitDatabaseName() const;
  // Names and connects the connection once (for the opener): false with the
  // message when another window holds the unit already.
  bool CheckUnitConnection();

  // "Výběr ODD" … "Výběr JP": kind 1 … 5.
  void SelectParts(int kind);
  // 5 when the list has a JP column, 4 BZL, 3 PSK, 2 POR, 1 ODD; 0 closed.
  int SelectionKind();
  // The condition on the list's current row for the unit and ODD_ID given;
  // for kind 0 the text "Nic není vybráno.".
  TSelectionCondition SelectionCondition(const std::string& lhcKod, const std::string& lhcKodId, int kind,
                                         const std::string& oddId);
  TSelectionCondition SourceCondition(int kind);
  bool ChooseTargetUnit();
  void AssignOddIdForNewRows();
  std::string GetOddIdForNewRows();
  bool ExistsInTarget(int kind);

  // "Kopíruj do jiného LHC": true when every selected row was copied (false
  // when nothing was copied or a row failed even with ODD_ID -1).
  bool ButCopyClick();
  // "Smaž".
  void ButDeleteClick();
  // "Přesuň do jiného LHC": the deletion runs only after a complete copy.
  void MoveClick();
  void DeleteSelection(bool withNonForest);
  // The copies return the number of rows that could not be stored.
  int CopyStandLevel();
  int CopyGroupLevel();
  void DeleteGroupLevel();
  void DeleteParts(bool withNonForest);
  void OfferEmptyStandDeletion(const std::string& odd, const std::string& oddId, const std::string& dil,
                               const std::string& por);
  void RefreshSelection();
  void EndTransaction();
  void ShowCheckWindow();

  TStatusControl* ProgressBox() const { return progress_.get(); }
  void Progress(const std::string& text);
  bool Busy() const { return busy_ > 0; }

  class TBusy {
   public:
    explicit TBusy(TFDtbVyb& form);
    ~TBusy();
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

   private:
    TFDtbVyb& form_;
  };

 private:
  void StartWork();
  void FinishWork();
  void ButtonClick(std::function<void()> operation);
  void SetButtonsEnabled(bool enabled);
  // The connection the window's statements run on (the owner's for a check window).
  db::TDatabase& Connection();
  void StartTransactionIfNone();
  bool TargetChosen() const;
  int CopyPartTable(const std::string& table, int kind);
  void DeleteFromSource(const std::string& table, int kind, db::TQuery& query);
  void ExecOn(db::TQuery& query, const std::string& statement, const TSelectionCondition& condition);
  int64_t CountOn(db::TQuery& query, const std::string& statement, const TSelectionCondition& condition);
  std::string RowText(const char* field);

  std::unique_ptr<TStatusControl> progress_;
  std::vector<TButton*> buttons_;
  std::unique_ptr<TFDtbVyb> checkWindow_;
  TFDtbVyb* ownerWindow_ = nullptr;
  int copyFailures_ = 0;
  int busy_ = 0;
};

const std::vector<TControlRow>& FDtbVybControls();
