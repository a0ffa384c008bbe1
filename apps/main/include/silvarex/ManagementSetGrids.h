#pragma once
// Plain grids over code tables of the management-set folder: owners
// (MAJETKY.DB), professional forest managers (OLH.DB), cadastral areas
// (KATASTRY.DB) and the three organisation levels (ORGUR1-3.DB). Each table
// is opened read-only while the management set is blocked against changes.
// The Show* commands open the table, position it, show the dialog modally
// and close the table afterwards.
#include <string>

#include "db/DataSource.h"
#include "db/Table.h"
#include "db/Value.h"
#include "ui/Forms.h"

class TDBGrid;
class TLabel;

// One grid filling the window over Table1.
class TPhsGridDialog : public TForm {
  SX_CLASS(TPhsGridDialog)
 public:
  ~TPhsGridDialog() override;
  TDBGrid* DBGrid1 = nullptr;
  db::TTable Table1;
  db::TDataSource DataSource1{&Table1};

 protected:
  TPhsGridDialog(TComponent* owner, const char* name, const char* caption);
};

class TFSP_Majet : public TPhsGridDialog {
  SX_CLASS(TFSP_Majet)
 public:
  explicit TFSP_Majet(TComponent* owner = nullptr);
};

class TS_OLH : public TPhsGridDialog {
  SX_CLASS(TS_OLH)
 public:
  explicit TS_OLH(TComponent* owner = nullptr);
};

class TFSP_Katast : public TPhsGridDialog {
  SX_CLASS(TFSP_Katast)
 public:
  explicit TFSP_Katast(TComponent* owner = nullptr);
};

class TFSP_OrgUr : public TForm {
  SX_CLASS(TFSP_OrgUr)
 public:
  explicit TFSP_OrgUr(TComponent* owner = nullptr);
  ~TFSP_OrgUr() override;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TDBGrid* DBGrid2 = nullptr;
  TDBGrid* DBGrid3 = nullptr;
  db::TTable Table1, Table2, Table3;
  db::TDataSource DataSource1{&Table1}, DataSource2{&Table2}, DataSource3{&Table3};
};

// "Číselník majetků": positioned at the owner code of the current stand.
void ShowOwnersGrid(const std::string& phsFolder, bool blocked, const db::Value& majKod);
// "Číselník OLH": OLH.DB gains OLH_ID and OLH_PRAV_TIT when it lacks the
// latter and the set is not blocked; `moduleOlh` (the data module's own
// table of it, may be null) is closed around the change and opened again.
void ShowForestManagersGrid(const std::string& phsFolder, bool blocked, db::TTable* moduleOlh);
// "Číselník katastrů": positioned at the current stand group's cadastre
// code when there is a stand group (`kuKod` not null), else at the first row.
void ShowCadastresGrid(const std::string& phsFolder, bool blocked, const db::Value& kuKod);
// "Číselník správ a revírů": ORGUR3.DB is created empty when missing.
void ShowOrganisationGrids(const std::string& phsFolder, bool blocked);

// After a dialog: a pending edit is stored and the table closed, both
// failures ignored (a read-only table refuses the edit).
void PostAndClose(db::TTable& table);

// Upgrades of tables of the management-set folder: when the open `table`
// lacks `field`, it is closed, "ALTER TABLE <table> <clauses>" run (a failure
// is ignored: the table stays as it was) and the table opened again. True
// when a statement was tried.
bool UpgradeWhenFieldMissing(db::TTable& table, const char* field, const std::string& clauses);
// The three upgrades of KATEGPOR.DB (SpecOchr with PskBzlJp, ZONA, OchrPrir
// with OchrJmeno), each only when its field is missing; the number tried.
int UpgradeKategPor(db::TTable& kategPor);
