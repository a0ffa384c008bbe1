/*
 * Lets a user try out SQL from a form with four buttons: connect, list rows, insert a row and
 * create a table. Connections live in a list outside the form, so they outlast it until
 * FreeSqlTrialConnections empties the list. The other buttons work with the newest entry, whether
 * or not it managed to connect, so a successful connect has to come first. Reading runs its own
 * query, while the two writing buttons share Execute, which commits or rolls back.
 */
#include "moventa/SqlTrialForm.h"

#include <memory>

#include "db/Errors.h"
#include "db/Query.h"
#include "db/Session.h"
#include "rtl/Dialogs.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"

namespace {

// The static list is built on first use and owns the connections. Each one sits on the heap, so a
// pointer handed out earlier stays valid when the list grows.
std::vector<std::unique_ptr<db::TDatabase>>& Connections() {
  static std::vector<std::unique_ptr<db::TDatabase>> connections;
  return connections;
}

}  // namespace

const std::vector<std::string>& BezlesiCreateLines() {
  // One statement cut into lines, which Execute adds to the query one by one. Each column line
  // carries its own comma except the last, so a column added at the end also needs a comma put
  // after SLT_BR.
  static const std::vector<std::string> lines = {
      "CREATE TABLE Bezlesi (",
      "VAZBA double precision DEFAULT NULL,",
      "BZL double precision DEFAULT NULL,",
      "ID double precision DEFAULT NULL,",
      "MAJ_KOD double precision DEFAULT NULL,",
      "MAJ_DRUH smallint DEFAULT NULL,",
      "KU_KOD double precision DEFAULT NULL,",
      "LES_URAD double precision DEFAULT NULL,",
      "BZL_P0 double precision DEFAULT NULL,",
      "BZL_P double precision DEFAULT NULL,",
      "BZL_V double precision DEFAULT NULL,",
      "KVAL_P double precision DEFAULT NULL,",
      "DRUH_POZ double precision DEFAULT NULL,",
      "POT_VLAST double precision DEFAULT NULL,",
      "SKUPPARC varchar(8) DEFAULT NULL,",
      "BZL_DRUH varchar(2) DEFAULT NULL,",
      "BZL_br integer DEFAULT NULL,",
      "MAJ_KOD_br integer DEFAULT NULL,",
      "MAJ_DRUH_br integer DEFAULT NULL,",
      "KU_KOD_br integer DEFAULT NULL,",
      "LES_URAD_br integer DEFAULT NULL,",
      "BZL_P0_br integer DEFAULT NULL,",
      "BZL_P_br integer DEFAULT NULL,",
      "BZL_V_br integer DEFAULT NULL,",
      "KVAL_P_br integer DEFAULT NULL,",
      "DRUH_POZ_br integer DEFAULT NULL,",
      "BZL_VYUZ_br integer DEFAULT NULL,",
      "POT_VLAST_br integer DEFAULT NULL,",
      "SKUPPARC_br integer DEFAULT NULL,",
      "BZL_DRUH_br integer DEFAULT NULL,",
      "VYUZITI_br integer DEFAULT NULL,",
      "INV_CIS varchar(6) DEFAULT NULL,",
      "INV_CIS_br integer DEFAULT NULL,",
      "BZL_VYUZ varchar(70) DEFAULT NULL,",
      " Vyuziti varchar(2) DEFAULT NULL,",
      "LVS integer DEFAULT NULL,",
      "LVS_BR integer DEFAULT NULL,",
      "PLT varchar(5) DEFAULT NULL,",
      "EVL_KOD varchar(25) DEFAULT NULL,",
      "PO_KOD integer DEFAULT NULL,",
      "CHKO_KOD integer DEFAULT NULL,",
      "CHKO_Z_KOD integer DEFAULT NULL,",
      "NP_KOD integer DEFAULT NULL,",
      "NP_Z_KOD integer DEFAULT NULL,",
      "NPR_KOD varchar(25) DEFAULT NULL,",
      "PP_KOD integer DEFAULT NULL,",
      "PR_KOD integer DEFAULT NULL,",
      "SCHU_KOD integer DEFAULT NULL,",
      "PLT_BR integer DEFAULT NULL,",
      "EVL_KOD_BR integer DEFAULT NULL,",
      "PO_KOD_BR integer DEFAULT NULL,",
      "CHKO_KOD_BR integer DEFAULT NULL,",
      "CHKO_Z_KOD_BR integer DEFAULT NULL,",
      "NP_KOD_BR integer DEFAULT NULL,",
      "NP_Z_KOD_BR integer DEFAULT NULL,",
      "NPP_KOD_BR integer DEFAULT NULL,",
      "NPR_KOD_BR integer DEFAULT NULL,",
      "PP_KOD_BR integer DEFAULT NULL,",
      "PR_KOD_BR integer DEFAULT NULL,",
      "SCHU_KOD_BR integer DEFAULT NULL,",
      "LT varchar(5) DEFAULT NULL,",
      "LT_BR integer DEFAULT NULL,",
      "SLT varchar(3) DEFAULT NULL,",
      "SLT_BR integer DEFAULT NULL",
      ")",
  };
  return lines;
}

// Null until the first attempt to connect. The list keeps ownership, so callers must not delete
// the result or hold it past FreeSqlTrialConnections.
db::TDatabase* SqlTrialConnection() { return Connections().empty() ? nullptr : Connections().back().get(); }

void FreeSqlTrialConnections() { Connections().clear(); }

const TClassInfo& TFSQL::StaticClass() { return rtl::PlainClassInfo<TFSQL>("TFSQL", TForm::StaticClass(), "FSQL"); }

TFSQL::TFSQL(TComponent* owner) : TForm(owner) {
  SetName("FSQL");
  SetCaption("FSQL");
  SetBounds(0, 0, 360, 160);
  // The controls have to exist before ControlByName looks them up, and the names in this table
  // must match the ones used there.
  BuildControls(*this, {
      {&TButton::StaticClass, "ButPripojit", "", 16, 16, 150, 25, "ButPripojit"},
      {&TButton::StaticClass, "Button1", "", 184, 16, 150, 25, "Button1"},
      {&TButton::StaticClass, "ButInsert", "", 16, 56, 150, 25, "ButInsert"},
      {&TButton::StaticClass, "ButCreateTable", "", 184, 56, 150, 25, "ButCreateTable"},
  });
  ButPripojit = &ControlByName<TButton>(*this, "ButPripojit");
  Button1 = &ControlByName<TButton>(*this, "Button1");
  ButInsert = &ControlByName<TButton>(*this, "ButInsert");
  ButCreateTable = &ControlByName<TButton>(*this, "ButCreateTable");
  ButPripojit->OnClick = [this](TObject*) { ButPripojitClick(); };
  Button1->OnClick = [this](TObject*) { Button1Click(); };
  ButInsert->OnClick = [this](TObject*) { ButInsertClick(); };
  ButCreateTable->OnClick = [this](TObject*) { ButCreateTableClick(); };
}

TFSQL::~TFSQL() = default;

void TFSQL::ButPripojitClick() {
  auto connection = std::make_unique<db::TDatabase>();
  // Each connection needs a name of its own: the earlier ones stay connected.
  connection->SetDatabaseName("FSQL_SQLConnection" + std::to_string(Connections().size() + 1));
  connection->AliasName = "pokus";
  connection->LoginPrompt = false;
  // A failed open ends here: the exception is dropped, and Connected below decides which message
  // appears.
  try {
    connection->Open();
  } catch (const std::exception&) {
  }
  // Read before the move, which leaves the local pointer null.
  const bool connected = connection->Connected();
  // Failed attempts are stored too, so the number in the next name still advances: after two
  // attempts the third is FSQL_SQLConnection3.
  Connections().push_back(std::move(connection));
  rtl::ShowMessage(connected ? "pripojeni probehlo v poradku" : "pripojeni se nezdařilo");
}

void TFSQL::Button1Click() {
  db::TDatabase* connection = SqlTrialConnection();
  if (connection == nullptr || !connection->Connected()) {
    rtl::ShowMessage("napřed se připoj");
    return;
  }
  db::TQuery query;
  // The query is given its connection by database name, not by pointer, which is why the names
  // must differ.
  query.SetDatabaseName(connection->GetDatabaseName());
  query.SQL.Add("SELECT * FROM lhc");
  query.Open();
  query.First();
  while (!query.Eof()) {
    rtl::ShowMessage(query.FieldByName("LHC_KOD").AsString());
    query.Next();
  }
  query.Close();
}

// Runs the lines as a single statement on the newest connection. Unlike Button1Click it throws
// when there is none or it is not connected, so the callers' "Provedeno." appears only after a
// commit.
void TFSQL::Execute(const std::vector<std::string>& lines) {
  db::TDatabase* connection = SqlTrialConnection();
  if (connection == nullptr || !connection->Connected())
    throw db::EDatabaseError("napřed se připoj");
  db::TQuery query;
  query.SetDatabaseName(connection->GetDatabaseName());
  for (const std::string& line : lines) query.SQL.Add(line);
  // A failing commit lands in the handler as well, and the rethrow keeps the caller from reporting
  // success.
  try {
    query.ExecSQL();
    connection->Commit();
  } catch (...) {
    connection->Rollback();
    throw;
  }
}

void TFSQL::ButInsertClick() {
  Execute({"insert into oddeleni (VAZBA,ODD,ID) values (0,12,2)"});
  rtl::ShowMessage("Provedeno.");
}

void TFSQL::ButCreateTableClick() {
  Execute(BezlesiCreateLines());
  rtl::ShowMessage("Provedeno.");
}
