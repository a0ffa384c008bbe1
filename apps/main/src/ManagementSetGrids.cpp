/*
 * Shows the code tables of a management set in modal grid windows, where rows can be edited unless
 * changes are blocked. Each Show function makes its dialog on the stack, opens the tables from the
 * given folder, runs the dialog, and then posts a pending row and closes the tables through
 * PostAndClose. Single-table windows share TPhsGridDialog; the organisation window holds three
 * tables side by side. Older tables that lack certain columns are extended by ALTER TABLE through
 * UpgradeWhenFieldMissing.
 */
#include "silvarex/ManagementSetGrids.h"

#include "db/Query.h"
#include "store/RowCopy.h"
#include "ui/DBGrids.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"

const TClassInfo& TPhsGridDialog::StaticClass() {
  return rtl::PlainClassInfo<TPhsGridDialog>("TPhsGridDialog", TForm::StaticClass(), "ManagementSetGrids");
}
const TClassInfo& TFSP_Majet::StaticClass() {
  return rtl::PlainClassInfo<TFSP_Majet>("TFSP_Majet", TPhsGridDialog::StaticClass(), "FSP_Majet");
}
const TClassInfo& TS_OLH::StaticClass() {
  return rtl::PlainClassInfo<TS_OLH>("TS_OLH", TPhsGridDialog::StaticClass(), "S_OLH");
}
const TClassInfo& TFSP_Katast::StaticClass() {
  return rtl::PlainClassInfo<TFSP_Katast>("TFSP_Katast", TPhsGridDialog::StaticClass(), "FSP_Katast");
}
const TClassInfo& TFSP_OrgUr::StaticClass() {
  return rtl::PlainClassInfo<TFSP_OrgUr>("TFSP_OrgUr", TForm::StaticClass(), "FSP_OrgUr");
}

// Common frame of the single-table windows: one grid that fills the client area and is tied to the
// form's own data source. The table itself is left for the caller to open.
TPhsGridDialog::TPhsGridDialog(TComponent* owner, const char* name, const char* caption) : TForm(owner) {
  SetName(name);
  SetCaption(caption);
  SetClientWidth(600);
  SetClientHeight(400);
  SetPosition(TPosition::poScreenCenter);
  BuildControls(*this, {{&TDBGrid::StaticClass, "DBGrid1", "", 0, 0, 600, 400, nullptr, TAlign::alClient}});
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  DBGrid1->SetDataSource(&DataSource1);
}

// The grids go with the form's components, after the member sources.
TPhsGridDialog::~TPhsGridDialog() { DBGrid1->SetDataSource(nullptr); }

TFSP_Majet::TFSP_Majet(TComponent* owner) : TPhsGridDialog(owner, "FSP_Majet", "Majetky") {}

TS_OLH::TS_OLH(TComponent* owner) : TPhsGridDialog(owner, "S_OLH", "Odborní lesní hospodáři") {
  OnActivate = [this](TObject*) {
    // ShowForestManagersGrid opens the table before showing the window, so this takes effect just
    // when the form is activated with a closed table.
    if (!Table1.Active()) Table1.Open();
  };
  // Runs while the modal window closes, before PostAndClose. A row still being edited or inserted
  // is posted first, so that the flush includes it.
  OnClose = [this](TObject*, TCloseAction&) {
    if (Table1.State() == db::dsEdit || Table1.State() == db::dsInsert) Table1.Post();
    if (Table1.Active()) Table1.FlushBuffers();
  };
}

TFSP_Katast::TFSP_Katast(TComponent* owner) : TPhsGridDialog(owner, "FSP_Katast", "Katastry") {}

// Takes TForm as its base, not the single-grid dialog, since it needs three grids, each with its
// own data source and table.
TFSP_OrgUr::TFSP_OrgUr(TComponent* owner) : TForm(owner) {
  SetName("FSP_OrgUr");
  SetCaption("Číselník správ a revírů");
  SetClientWidth(780);
  SetClientHeight(420);
  SetPosition(TPosition::poScreenCenter);
  BuildControls(*this, {
      {&TLabel::StaticClass, "Label1", "", 8, 8, 240, 16, "Číselník lesních správ [závodů]"},
      {&TLabel::StaticClass, "Label2", "", 266, 8, 240, 16, "Číselník revírů"},
      {&TLabel::StaticClass, "Label3", "", 524, 8, 240, 16, "Číselník les. úseků"},
      {&TDBGrid::StaticClass, "DBGrid1", "", 8, 28, 250, 384},
      {&TDBGrid::StaticClass, "DBGrid2", "", 266, 28, 250, 384},
      {&TDBGrid::StaticClass, "DBGrid3", "", 524, 28, 250, 384},
  });
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Label2 = &ControlByName<TLabel>(*this, "Label2");
  Label3 = &ControlByName<TLabel>(*this, "Label3");
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  DBGrid2 = &ControlByName<TDBGrid>(*this, "DBGrid2");
  DBGrid3 = &ControlByName<TDBGrid>(*this, "DBGrid3");
  for (TLabel* l : {Label1, Label2, Label3}) l->Font().SetStyle(fsBold);
  DBGrid1->SetDataSource(&DataSource1);
  DBGrid2->SetDataSource(&DataSource2);
  DBGrid3->SetDataSource(&DataSource3);
}

TFSP_OrgUr::~TFSP_OrgUr() {
  // The data sources are members and go before the form's components, so the grids must let go of
  // them first.
  for (TDBGrid* g : {DBGrid1, DBGrid2, DBGrid3}) g->SetDataSource(nullptr);
}

namespace {

// Folder, file and read-only mode are set while the table is still closed, and Open comes last. A
// blocked set opens read-only.
void OpenPhsTable(db::TTable& table, const std::string& phsFolder, const char* file, bool blocked) {
  table.SetDatabaseName(phsFolder);
  table.SetTableName(file);
  table.ReadOnly = blocked;
  table.Open();
}

// After SetKey the assigned value is a search key and not a change to the row. GotoNearest then
// takes the exact match or the next higher key: with codes 10, 20 and 30, a search for 15 lands on
// 20.
void PositionOn(db::TTable& table, const char* field, const db::Value& value) {
  table.SetKey();
  table.FieldByName(field).SetValue(value);
  table.GotoNearest();
}

}  // namespace

// Does not let a standard exception out. If the pending row cannot be posted it is cancelled, so
// that row's changes are lost, and the close is tried in either case.
void PostAndClose(db::TTable& table) {
  try {
    if (table.State() == db::dsEdit || table.State() == db::dsInsert) table.Post();
  } catch (const std::exception&) {
    table.Cancel();
  }
  try {
    table.Close();
  } catch (const std::exception&) {
  }
}

// The table must be open on entry, as its fields are checked first. True means the change was
// tried, not that it worked: a failed ALTER is swallowed, and the table is opened again either
// way.
bool UpgradeWhenFieldMissing(db::TTable& table, const char* field, const std::string& clauses) {
  if (table.FindField(field)) return false;
  // The table's own hold on the file is released before the query alters it.
  table.Close();
  try {
    db::TQuery q;
    q.SetDatabaseName(table.GetDatabaseName());
    q.SQL.Add("ALTER TABLE " + SqlTableName(table) + " " + clauses);
    q.ExecSQL();
  } catch (const std::exception&) {
    // The table stays as it was; the grid shows it so.
  }
  table.Open();
  return true;
}

// Returns how many of the three changes were tried, 0 to 3. One field stands for its whole group:
// where SpecOchr is present, PskBzlJp is not looked for. A table with neither ZONA nor OchrPrir
// but with SpecOchr gives 2.
int UpgradeKategPor(db::TTable& kategPor) {
  int run = 0;
  run += UpgradeWhenFieldMissing(kategPor, "SpecOchr", "ADD SpecOchr INTEGER, ADD PskBzlJp CHAR(12)");
  run += UpgradeWhenFieldMissing(kategPor, "ZONA", "ADD ZONA INTEGER");
  run += UpgradeWhenFieldMissing(kategPor, "OchrPrir", "ADD OchrPrir CHAR(4), ADD OchrJmeno CHAR(100)");
  return run;
}

void ShowOwnersGrid(const std::string& phsFolder, bool blocked, const db::Value& majKod) {
  TFSP_Majet dialog;
  OpenPhsTable(dialog.Table1, phsFolder, "MAJETKY.DB", blocked);
  // Opens the window near the given owner code instead of at the start of the table.
  PositionOn(dialog.Table1, "MAJ_KOD", majKod);
  dialog.ShowModal();
  PostAndClose(dialog.Table1);
}

void ShowForestManagersGrid(const std::string& phsFolder, bool blocked, db::TTable* moduleOlh) {
  TS_OLH dialog;
  db::TTable& t = dialog.Table1;
  OpenPhsTable(t, phsFolder, "OLH.DB", blocked);
  // A blocked set is shown as it is, without the missing columns being added.
  if (!blocked && !t.FindField("OLH_PRAV_TIT")) {
    // The caller's own table on the same data is closed around the change and opened again after
    // it, so it does not hold the file during the ALTER and sees the new columns. Null means there
    // is none to release.
    if (moduleOlh) moduleOlh->Close();
    UpgradeWhenFieldMissing(t, "OLH_PRAV_TIT", "ADD OLH_ID CHAR(10), ADD OLH_PRAV_TIT INTEGER");
    if (moduleOlh) moduleOlh->Open();
  }
  dialog.ShowModal();
  PostAndClose(t);
}

void ShowCadastresGrid(const std::string& phsFolder, bool blocked, const db::Value& kuKod) {
  TFSP_Katast dialog;
  OpenPhsTable(dialog.Table1, phsFolder, "KATASTRY.DB", blocked);
  // Without a cadastre code the cursor stays where Open put it.
  if (!kuKod.IsNull()) PositionOn(dialog.Table1, "KOD", kuKod);
  dialog.ShowModal();
  // The last typed value is stored like in the other grids.
  PostAndClose(dialog.Table1);
}

void ShowOrganisationGrids(const std::string& phsFolder, bool blocked) {
  TFSP_OrgUr dialog;
  OpenPhsTable(dialog.Table1, phsFolder, "ORGUR1.DB", blocked);
  OpenPhsTable(dialog.Table2, phsFolder, "ORGUR2.DB", blocked);
  db::TTable& t3 = dialog.Table3;
  t3.SetDatabaseName(phsFolder);
  t3.SetTableName("ORGUR3.DB");
  // The third table may not exist yet. It is then created empty, with an integer code as primary
  // key and a description of 20 characters, so that the open below finds it.
  if (!t3.Exists()) {
    // Exclusive use is meant for the creation alone and is taken back before the table is opened
    // in the ordinary way.
    t3.Exclusive = true;
    t3.FieldDefs.Clear();
    t3.FieldDefs.Add("KOD", db::ftInteger);
    t3.FieldDefs.Add("POPIS", db::ftString, 20);
    t3.IndexDefs.Clear();
    t3.IndexDefs.Add("AAA", "KOD", db::ixPrimary);
    t3.CreateTable();
    t3.Exclusive = false;
  }
  OpenPhsTable(t3, phsFolder, "ORGUR3.DB", blocked);
  dialog.ShowModal();
  // PostAndClose holds back its own errors, so trouble with one table does not keep the next from
  // being closed.
  for (db::TTable* t : {&dialog.Table1, &dialog.Table2, &dialog.Table3}) PostAndClose(*t);
}
