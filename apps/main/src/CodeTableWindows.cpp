/*
 * Shows a database table in a modal window with a grid. The base class builds the controls and
 * ties the grid to its own data source; ShowTable connects a table to that source for the time of
 * the dialog. The derived windows add just a name and a caption.
 */
#include "silvarex/CodeTableWindows.h"

#include "db/Table.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"
#include "ui/FormTable.h"

const TClassInfo& TCodeTableWindow::StaticClass() {
  return rtl::PlainClassInfo<TCodeTableWindow>("TCodeTableWindow", TForm::StaticClass(), "CodeTableWindow");
}
const TClassInfo& TFPLT_LT::StaticClass() {
  return rtl::PlainClassInfo<TFPLT_LT>("TFPLT_LT", TCodeTableWindow::StaticClass(), "FPLT_LT");
}
const TClassInfo& TFSmlChrUz::StaticClass() {
  return rtl::PlainClassInfo<TFSmlChrUz>("TFSmlChrUz", TCodeTableWindow::StaticClass(), "FSmlChrUz");
}

TCodeTableWindow::TCodeTableWindow(TComponent* owner, const char* name, const char* caption) : TForm(owner) {
  SetName(name);
  SetCaption(caption);
  SetClientWidth(696);
  SetClientHeight(480);
  SetPosition(TPosition::poScreenCenter);
  BuildControls(*this, {
      {&TPanel::StaticClass, "Panel2", "", 0, 403, 696, 77, "", TAlign::alBottom},
      {&TPanel::StaticClass, "Panel1", "", 0, 0, 696, 403, "", TAlign::alClient},
      {&TDBGrid::StaticClass, "DBGrid1", "Panel1", 1, 1, 694, 401, nullptr, TAlign::alClient},
  });
  Panel1 = &ControlByName<TPanel>(*this, "Panel1");
  Panel2 = &ControlByName<TPanel>(*this, "Panel2");
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  DBGrid1->SetDataSource(&DataSource1);
}

// The grid goes with the form's components, after this member source.
TCodeTableWindow::~TCodeTableWindow() { DBGrid1->SetDataSource(nullptr); }

// The caller keeps the table, which must outlive the call. It is still open on return, and Table1
// goes on pointing to it.
int TCodeTableWindow::ShowTable(db::TTable& table) {
  Table1 = &table;
  Table1->Open();
  DataSource1.SetDataSet(Table1);
  int result = ShowModal();
  // Detached here, so the source holds no table between two showings.
  DataSource1.SetDataSet(nullptr);
  return result;
}

TFPLT_LT::TFPLT_LT(TComponent* owner) : TCodeTableWindow(owner, "FPLT_LT", "FPLT_LT") {}

TFSmlChrUz::TFSmlChrUz(TComponent* owner) : TCodeTableWindow(owner, "FSmlChrUz", "Smluvně chráněná území") {}
