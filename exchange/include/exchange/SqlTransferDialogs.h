#pragma once
// The small windows of the SQL transfer: the key dialog "Zadej LHC", the
// transaction dialog "Ukončení transakce", the division-ID dialog "Výběr
// ODD_ID", the window "Tabulka rozdílů" over a table of differences between
// two sources, and a plain grid window. Each is created when needed, shown,
// read by its caller and freed.
//
// The modal ones are shown through ShowSqlDialog, so that tests can stand in
// for the user (fill the boxes, press the buttons) without a display.
#include <functional>
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "ui/FormTable.h"
#include "ui/Forms.h"

class TEdit;
class TLabel;
class TDBGrid;
struct TColumn;
namespace db {
class TTable;
}

// Shows a dialog modally and gives its modal result. With a runner
// installed, the dialog's showing event runs and then the runner stands in
// for the user; a dialog the runner leaves without a result was closed with
// its close box (mrCancel).
using TSqlDialogRunner = std::function<void(TForm& dialog)>;
void SetSqlDialogRunner(TSqlDialogRunner runner);  // empty: really shown
int ShowSqlDialog(TForm& dialog);

// "Zadej LHC": the key of a unit, both parts integers.
class TFVybLHCID : public TForm {
  SX_CLASS(TFVybLHCID)
 public:
  explicit TFVybLHCID(TComponent* owner = nullptr);
  TEdit* ELHC_KOD = nullptr;
  TEdit* ELHC_KOD_ID = nullptr;
  // Set by "OK" with a valid key.
  bool Ano = false;
};
const std::vector<TControlRow>& FVybLHCIDControls();

// "Ukončení transakce": write the changes for good, or drop them.
class TFUkonTrans : public TForm {
  SX_CLASS(TFUkonTrans)
 public:
  explicit TFUkonTrans(TComponent* owner = nullptr);
  // Set only by "ANO - provést definitivně změny".
  bool Ano = false;
};
const std::vector<TControlRow>& FUkonTransControls();

// "Výběr ODD_ID": the ODD_IDs a division number has in the target; the
// caller sets the grid's data set, LODD and EODD_IDNove and reads the two
// texts afterwards.
class TFVyODDID : public TForm {
  SX_CLASS(TFVyODDID)
 public:
  explicit TFVyODDID(TComponent* owner = nullptr);
  ~TFVyODDID() override;
  TLabel* LODD = nullptr;
  TEdit* EODD_IDNove = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  db::TDataSource DataSource1;
};
const std::vector<TControlRow>& FVyODDIDControls();

// "Tabulka rozdílů": a table of differences between two sources.
class TFZobrTable : public TForm {
  SX_CLASS(TFZobrTable)
 public:
  explicit TFZobrTable(TComponent* owner = nullptr);
  ~TFZobrTable() override;
  TLabel* LZdroj1 = nullptr;
  TLabel* LZdroj2 = nullptr;
  TLabel* LTabulka = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  db::TDataSource DataSource1;
};
const std::vector<TControlRow>& FZobrTableControls();
// The grid's columns: field names and widths (0 = the field's own).
const std::vector<TColumn>& FZobrTableColumns();

// Shows the table of differences modally; a table that was not open is
// opened for it and closed again afterwards.
void ShowComparisonTable(db::TTable& table, const std::string& source1, const std::string& source2);

// A plain grid window, shown without waiting; the creator sets the grid's
// data source, the caption and the position.
class TF_Grid : public TForm {
  SX_CLASS(TF_Grid)
 public:
  explicit TF_Grid(TComponent* owner = nullptr);
  ~TF_Grid() override;
  TDBGrid* DBGrid1 = nullptr;
  // Close the shown data set when the window closes.
  bool CloseDataSetOnClose = false;
};
const std::vector<TControlRow>& F_GridControls();
