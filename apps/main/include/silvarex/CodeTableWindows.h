#pragma once
// Two plain windows in which the user looks through and edits a code table
// in a grid: PLT by LT of the code-list folder (TFPLT_LT) and the
// contract-protected areas of the management set (TFSmlChrUz). The table
// belongs to the data module; the window only shows it.
#include "db/DataSource.h"
#include "ui/Forms.h"

class TDBGrid;
class TPanel;
namespace db {
class TTable;
}

class TCodeTableWindow : public TForm {
  SX_CLASS(TCodeTableWindow)
 public:
  ~TCodeTableWindow() override;
  TPanel* Panel1 = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TPanel* Panel2 = nullptr;
  db::TTable* Table1 = nullptr;
  db::TDataSource DataSource1;

  // Puts `table` in place of Table1, opens it, shows it in the grid and
  // shows the window modally; the table stays open with its owner.
  int ShowTable(db::TTable& table);

 protected:
  TCodeTableWindow(TComponent* owner, const char* name, const char* caption);
};

class TFPLT_LT : public TCodeTableWindow {
  SX_CLASS(TFPLT_LT)
 public:
  explicit TFPLT_LT(TComponent* owner = nullptr);
};

class TFSmlChrUz : public TCodeTableWindow {
  SX_CLASS(TFSmlChrUz)
 public:
  explicit TFSmlChrUz(TComponent* owner = nullptr);
};
