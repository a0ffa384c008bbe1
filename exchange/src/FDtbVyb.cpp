/*
 * Lets the user pick a forest-unit record in a list, copy it to another LHC, move it there or
 * delete it, with the changes held in one transaction until they are committed or rolled back. The
 * current row of QuVyber drives everything: its columns tell the kind of selection, and its key
 * values build the where condition for the copy, count and delete statements. The captions of the
 * labels are working state, not mere display: they hold the source, the chosen target and the
 * ODD_ID for new rows. Choosing a target ends the running transaction and starts a new one. A
 * second instance can show the target over the first one's connection.
 */
#include "exchange/FDtbVyb.h"

#include "exchange/SqlRowCopy.h"
#include "exchange/SqlTransferDialogs.h"
#include "framework/QuestionWindow.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"
#include "rtl/Dialogs.h"
#include "ui/DBGrids.h"
#include "exchange/EditStatusBox.h"
#include "ui/StdCtrls.h"

namespace {

// The selection lists: first and last line around the unit's condition.
struct TPartsList {
  // The where clause on LHC_KOD and LHC_KOD_ID goes between these two, so first must end after the
  // table name and last must start with the ordering.
  const char* first;
  const char* last;
};
// Indexed by kind - 1, while kPartsCountTables is indexed by kind itself and therefore has a blank
// entry at 0. The column names matter beyond display: SelectionKind recognises the kind by them,
// and SelectionCondition reads the key values from them. Dropping a key column here breaks copying
// and deleting for that kind.
const TPartsList kPartsLists[] = {
    {"select distinct ODD,ODD_ID from POROST", "order by  ODD,ODD_ID"},
    {"select ODD,ODD_ID,DIL,POR  from POROST", "order by  ODD,ODD_ID,DIL,POR"},
    {"select ODD,ODD_ID,DIL,POR,PSK  from POROST_SKUP", "order by  ODD,ODD_ID,DIL,POR,PSK"},
    {"select ODD,ODD_ID,DIL,POR,BZL,BZL_ID  from BEZLESI", "order by  ODD,ODD_ID,DIL,POR,BZL,BZL_ID"},
    {"select ODD,ODD_ID,DIL,POR,JP,JP_ID  from JINE_POZ", "order by  ODD,ODD_ID,DIL,POR,JP,JP_ID"},
};
// The table whose rows a kind counts in the target.
const char* const kPartsCountTables[] = {"", "POROST", "POROST", "POROST_SKUP", "BEZLESI", "JINE_POZ"};
// Copied in this order for a whole division or stand, so POROST comes before the tables that hang
// on it. DeleteParts has its own list for the same four tables, with POROST last; a table added
// here must be added there too.
const char* const kStandLevelTables[] = {"POROST", "BEZLESI", "JINE_POZ", "PREKRYV"};
// Shared by CopyGroupLevel and DeleteGroupLevel, so a table added here is both copied and deleted.
// Each table needs the key columns that SelectionCondition names for kinds 1 to 3.
const char* const kGroupLevelTables[] = {"POROST_SKUP", "PS_V_KU", "ETAZ", "DREV_ZALES", "DREVINA", "SKODY"};

const char* const kTransactionCommitText =
    "Bude provedeno definitvní zapsání změn z poslední transakce. Pokud tomu chces zabránit, musíš ihned násilně "
    "přerusit aplikaci.";

}  // namespace

// Each name in Values must occur as a parameter in the text already added to the query; the
// condition's Sql and Values are therefore built side by side.
void TSelectionCondition::BindTo(db::TQuery& query) const {
  for (const auto& [name, value] : Values) query.ParamByName(name).Value = value;
}

const TClassInfo& TFDtbVyb::StaticClass() {
  return rtl::PlainClassInfo<TFDtbVyb>("TFDtbVyb", TForm::StaticClass(), "FDtbVyb");
}

const std::vector<TControlRow>& FDtbVybControls() {
  static const std::vector<TControlRow> lines = {
      {&TLabel::StaticClass, "LLHC_KOD", "", 8, 8, 60, 13, ""},
      {&TLabel::StaticClass, "LLHC_KOD_ID", "", 72, 8, 30, 13, ""},
      {&TLabel::StaticClass, "LLHC_NAZ", "", 108, 8, 250, 13, ""},
      {&TLabel::StaticClass, "LLHC_KODcopy", "", 368, 8, 60, 13, ""},
      {&TLabel::StaticClass, "LLHC_KOD_IDCopy", "", 432, 8, 30, 13, ""},
      {&TLabel::StaticClass, "LLHC_NAZcopy", "", 468, 8, 250, 13, ""},
      {&TLabel::StaticClass, "LOdd", "", 368, 28, 40, 13, ""},
      {&TLabel::StaticClass, "LODD_ID", "", 432, 28, 40, 13, ""},
      {&TLabel::StaticClass, "LMazano", "", 520, 28, 60, 13, "Mazáno", TAlign::alNone, {{"Visible", "False"}}},
      {&TButton::StaticClass, "BVyberODD", "", 8, 48, 90, 25, "Výběr ODD"},
      {&TButton::StaticClass, "BVyberPOR", "", 102, 48, 90, 25, "Výběr POR"},
      {&TButton::StaticClass, "BVyberPSK", "", 196, 48, 90, 25, "Výběr PSK"},
      {&TButton::StaticClass, "BVyberBZL", "", 290, 48, 90, 25, "Výběr BZL"},
      {&TButton::StaticClass, "BVyberJP", "", 384, 48, 90, 25, "Výběr JP"},
      {&TDBGrid::StaticClass, "DBVyber", "", 8, 80, 466, 330, nullptr},
      {&TButton::StaticClass, "ButCopy", "", 484, 80, 160, 25, "Kopíruj do jiného LHC"},
      {&TButton::StaticClass, "ButMove", "", 484, 112, 160, 25, "Přesuň do jiného LHC"},
      {&TButton::StaticClass, "ButDelete", "", 484, 144, 160, 25, "Smaž"},
      {&TButton::StaticClass, "ButDeleteStocked", "", 484, 176, 160, 25, "Smaž por.půdu"},
      {&TButton::StaticClass, "ButCheck", "", 484, 224, 160, 25, "LHC do něhož se kopíruje"},
      {&TButton::StaticClass, "ButEnd", "", 484, 256, 160, 25, "Ukonči transakci"},
      {&TEdit::StaticClass, "Edit1", "", 8, 416, 636, 21, nullptr},
      {&TRichEdit::StaticClass, "RichEdit1", "", 8, 444, 636, 120, nullptr},
  };
  return lines;
}

// The controls are built from the table and then looked up by name, so a name changed in
// FDtbVybControls must be changed here as well. The handlers come last because they use those
// pointers.
TFDtbVyb::TFDtbVyb(TComponent* owner) : TForm(owner), progress_(std::make_unique<TEditStatusBox>(Edit1)) {
  SetCaption("Výběry");
  SetBounds(120, 120, 660, 600);
  LHP_DATABASE.LoginPrompt = false;
  QuVyber.Name = "QuVyber";
  QueryV1.Name = "QueryV1";
  QueryV2.Name = "QueryV2";
  QueryV3.Name = "QueryV3";
  QueryV4.Name = "QueryV4";
  DSVyber.SetDataSet(&QuVyber);

  BuildControls(*this, FDtbVybControls());
  LLHC_KOD = &ControlByName<TLabel>(*this, "LLHC_KOD");
  LLHC_KOD_ID = &ControlByName<TLabel>(*this, "LLHC_KOD_ID");
  LLHC_NAZ = &ControlByName<TLabel>(*this, "LLHC_NAZ");
  LLHC_KODcopy = &ControlByName<TLabel>(*this, "LLHC_KODcopy");
  LLHC_KOD_IDCopy = &ControlByName<TLabel>(*this, "LLHC_KOD_IDCopy");
  LLHC_NAZcopy = &ControlByName<TLabel>(*this, "LLHC_NAZcopy");
  LOdd = &ControlByName<TLabel>(*this, "LOdd");
  LODD_ID = &ControlByName<TLabel>(*this, "LODD_ID");
  LMazano = &ControlByName<TLabel>(*this, "LMazano");
  DBVyber = &ControlByName<TDBGrid>(*this, "DBVyber");
  Edit1 = &ControlByName<TEdit>(*this, "Edit1");
  RichEdit1 = &ControlByName<TRichEdit>(*this, "RichEdit1");
  DBVyber->SetDataSource(&DSVyber);

  // Routes a button through ButtonClick and records it in buttons_, which is the list
  // SetButtonsEnabled works on. A button connected without bind would stay clickable during an
  // operation. The operation is captured by value because the handler outlives this constructor.
  auto bind = [this](const char* name, std::function<void()> operation) {
    TButton& button = ControlByName<TButton>(*this, name);
    buttons_.push_back(&button);
    button.OnClick = [this, operation](TObject*) { ButtonClick(operation); };
  };
  // The kind number ties the button to its list: kind 3, for instance, is BVyberPSK and reads
  // kPartsLists[2], the POROST_SKUP list.
  for (int kind = 1; kind <= 5; ++kind) {
    static const char* const names[] = {"", "BVyberODD", "BVyberPOR", "BVyberPSK", "BVyberBZL", "BVyberJP"};
    bind(names[kind], [this, kind] { SelectParts(kind); });
  }
  bind("ButCopy", [this] { ButCopyClick(); });
  bind("ButMove", [this] { MoveClick(); });
  bind("ButDelete", [this] { ButDeleteClick(); });
  bind("ButDeleteStocked", [this] { DeleteSelection(false); });
  bind("ButCheck", [this] { ShowCheckWindow(); });
  bind("ButEnd", [this] { EndTransaction(); });

  OnShow = [this](TObject*) {
    if (ownerWindow_) return;  // a check window works on its owner's connection
    ui::Guarded(this, [this] {
      TBusy busy(*this);
      StartWork();
    });
  };
  // Rereads the list when the window becomes active again, since the other window may have changed
  // rows on the shared connection. It is skipped while an operation runs, because reopening
  // QuVyber then could move the row from which the operation takes its keys.
  OnActivate = [this](TObject*) {
    if (busy_ == 0) ui::Guarded(this, [this] { RefreshSelection(); });
  };
  OnClose = [this](TObject*, TCloseAction&) {
    ui::Guarded(this, [this] {
      TBusy busy(*this);
      FinishWork();
    });
  };
}

// The check window goes first because its queries run on this window's connection. The queries are
// closed before the database for the same reason. An exception must not leave a destructor, hence
// the catch-all.
TFDtbVyb::~TFDtbVyb() {
  checkWindow_.reset();
  try {
    for (db::TQuery* q : {&QuVyber, &QueryV1, &QueryV2, &QueryV3, &QueryV4}) q->Close();
    // What was not committed is dropped with the connection.
    LHP_DATABASE.Close();
  } catch (...) {
    // Going away: nothing to report to.
  }
  DestroyComponents();
  buttons_.clear();
  LLHC_KOD = LLHC_KOD_ID = LLHC_NAZ = LLHC_KODcopy = LLHC_KOD_IDCopy = LLHC_NAZcopy = LOdd = LODD_ID = LMazano = nullptr;
  DBVyber = nullptr;
  Edit1 = nullptr;
  RichEdit1 = nullptr;
}

// Operations call each other, so this counts nesting instead of keeping a flag. In a move, the
// button click, MoveClick and ButCopyClick raise the count to 3; only the step from 0 to 1
// disables the buttons, and only the step back to 0 enables them. Being a destructor's work, the
// release also happens when an operation throws.
TFDtbVyb::TBusy::TBusy(TFDtbVyb& form) : form_(form) {
  if (form_.busy_++ == 0) form_.SetButtonsEnabled(false);
}

TFDtbVyb::TBusy::~TBusy() {
  if (--form_.busy_ == 0) form_.SetButtonsEnabled(true);
}

void TFDtbVyb::SetButtonsEnabled(bool enabled) {
  for (TButton* b : buttons_) b->SetEnabled(enabled);
}

// A click that arrives during an operation is dropped, not queued.
void TFDtbVyb::ButtonClick(std::function<void()> operation) {
  if (busy_ > 0) return;
  ui::Guarded(this, [&] {
    TBusy busy(*this);
    operation();
  });
}

void TFDtbVyb::Progress(const std::string& text) { ShowStatusText(text, progress_.get()); }

// A check window never opens its own LHP_DATABASE; it works on its owner's, so its deletions
// belong to the owner's transaction and are committed or rolled back with it.
db::TDatabase& TFDtbVyb::Connection() { return ownerWindow_ ? ownerWindow_->LHP_DATABASE : LHP_DATABASE; }

void TFDtbVyb::StartTransactionIfNone() {
  if (!Connection().InTransaction()) Connection().StartTransaction();
}

// The caption of LLHC_KODcopy is the flag for a chosen target. EndTransaction clears it, which
// makes the next copy ask for a target again.
bool TFDtbVyb::TargetChosen() const { return !LLHC_KODcopy->Caption().empty(); }

std::string TFDtbVyb::RowText(const char* field) { return QuVyber.FieldByName(field).AsString(); }

// With captions 123 and 4 the result is ORAC123I4. The queries find their connection by this name,
// so it must equal the one set on LHP_DATABASE.
std::string TFDtbVyb::UnitDatabaseName() const {
  return "ORAC" + LLHC_KOD->Caption() + "I" + LLHC_KOD_ID->Caption();
}

// Tries the connection by opening and closing it. On success the name stays set and the database
// is closed; on failure the name is cleared and the user is told. The unit labels must be filled
// in beforehand.
bool TFDtbVyb::CheckUnitConnection() {
  try {
    LHP_DATABASE.Close();
    LHP_DATABASE.SetDatabaseName(UnitDatabaseName());
    LHP_DATABASE.Open();
    LHP_DATABASE.Close();
    return true;
  } catch (const std::exception&) {
    LHP_DATABASE.SetDatabaseName("");
    rtl::ShowMessage("Nelze připojit databázi. Pravděpodobně se snažíš otevří podruhé stejný LHC.");
    return false;
  }
}

// Needs the captions of LLHC_KOD and LLHC_KOD_ID, as they give both the connection name and the
// filter of the list. The queries are closed before their database name changes, and the
// transaction is open before the first list is read.
void TFDtbVyb::StartWork() {
  for (TLabel* l : {LLHC_KODcopy, LLHC_KOD_IDCopy, LLHC_NAZcopy, LOdd, LODD_ID}) l->SetCaption("");
  LMazano->Hide();
  checkWindow_.reset();
  const std::string name = UnitDatabaseName();
  // The name is set only while the database is disconnected.
  if (!LHP_DATABASE.Connected()) LHP_DATABASE.SetDatabaseName(name);
  for (db::TQuery* q : {&QuVyber, &QueryV1, &QueryV2, &QueryV3, &QueryV4}) {
    q->Close();
    q->SetDatabaseName(name);
  }
  LHP_DATABASE.Open();
  StartTransactionIfNone();
  SelectParts(1);
}

// A check window merely closes its list, since the connection and the transaction belong to its
// owner. Otherwise the transaction is settled first, while the connection is still open for a
// commit or rollback.
void TFDtbVyb::FinishWork() {
  if (ownerWindow_) {
    QuVyber.Close();
    return;
  }
  EndTransaction();
  for (db::TQuery* q : {&QuVyber, &QueryV1, &QueryV2, &QueryV3, &QueryV4}) q->Close();
  LHP_DATABASE.Close();
  LHP_DATABASE.SetDatabaseName("");
}

// The kind must be 1 to 5; it is used as an index without a test. Both unit numbers are bound as
// parameters, which is why RefreshSelection can reopen the same query without setting them again.
void TFDtbVyb::SelectParts(int kind) {
  TBusy busy(*this);
  const TPartsList& list = kPartsLists[kind - 1];
  QuVyber.Close();
  QuVyber.SQL.Clear();
  QuVyber.Params.Clear();
  QuVyber.SQL.Add(list.first);
  QuVyber.SQL.Add("where ((LHC_KOD = :LHC_KOD) and ( LHC_KOD_ID = :LHC_KOD_ID))");
  QuVyber.SQL.Add(list.last);
  QuVyber.ParamByName("LHC_KOD").Value = SqlNumberValue(LLHC_KOD->Caption());
  QuVyber.ParamByName("LHC_KOD_ID").Value = SqlNumberValue(LLHC_KOD_ID->Caption());
  QuVyber.Open();
}

// The kind is read from the columns of the open list, so there is no separate variable to keep in
// step. The order of the tests matters: the BEZLESI list also has POR and ODD, so testing POR
// first would return 2 instead of 4. An open but empty list still returns its kind, so callers
// check IsEmpty themselves.
int TFDtbVyb::SelectionKind() {
  if (!QuVyber.Active()) return 0;
  if (QuVyber.FindField("JP")) return 5;
  if (QuVyber.FindField("BZL")) return 4;
  if (QuVyber.FindField("PSK")) return 3;
  if (QuVyber.FindField("POR")) return 2;
  if (QuVyber.FindField("ODD")) return 1;
  return 0;
}

// Builds the where clause for one unit from the current row of QuVyber. ODD_ID is passed in
// because it can differ in the target, while the other keys below the unit come from the row. For
// kind 3 the clause compares seven columns: LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR and PSK. A
// lower kind than the list's own is allowed: kind 2 on a PSK row addresses the whole stand around
// it.
TSelectionCondition TFDtbVyb::SelectionCondition(const std::string& lhcKod, const std::string& lhcKodId, int kind,
                                                 const std::string& oddId) {
  TSelectionCondition c;
  if (kind <= 0 || kind > 5) {
    // This is a message and not a condition, so a statement built with it is malformed rather than
    // running over the whole table.
    c.Sql = "Nic není vybráno.";
    return c;
  }
  auto add = [&](const char* column, db::Value value) {
    c.Sql += std::string("and(") + column + "=:W_" + column + ")";
    c.Values.emplace_back(std::string("W_") + column, std::move(value));
  };
  auto row = [&](const char* column) { add(column, QuVyber.FieldByName(column).Value()); };
  c.Sql = "Where (LHC_KOD=:W_LHC_KOD)";
  c.Values.emplace_back("W_LHC_KOD", SqlNumberValue(lhcKod));
  add("LHC_KOD_ID", SqlNumberValue(lhcKodId));
  row("ODD");
  add("ODD_ID", SqlNumberValue(oddId));
  if (kind >= 2) {
    row("DIL");
    row("POR");
  }
  if (kind == 3) row("PSK");
  if (kind == 4) {
    row("BZL");
    row("BZL_ID");
  }
  if (kind == 5) {
    row("JP");
    row("JP_ID");
  }
  return c;
}

// The ODD_ID is read from the row only when a list is open, as RowText needs an active query.
TSelectionCondition TFDtbVyb::SourceCondition(int kind) {
  return SelectionCondition(LLHC_KOD->Caption(), LLHC_KOD_ID->Caption(), kind,
                            kind > 0 && SelectionKind() > 0 ? RowText("ODD_ID") : std::string());
}

// The ODD_ID settled for the target wins. When LODD_ID is blank, the row's own value is used, and
// with no row the result is empty.
std::string TFDtbVyb::GetOddIdForNewRows() {
  if (!LODD_ID->Caption().empty()) return LODD_ID->Caption();
  if (SelectionKind() > 0 && !QuVyber.IsEmpty()) return RowText("ODD_ID");
  return {};
}

// Closes the query and replaces its text, so it must not be given a query whose rows the caller is
// still reading.
void TFDtbVyb::ExecOn(db::TQuery& query, const std::string& statement, const TSelectionCondition& condition) {
  query.Close();
  query.SQL.Clear();
  query.Params.Clear();
  query.SQL.Add(statement);
  query.SQL.Add(condition.Sql);
  condition.BindTo(query);
  query.ExecSQL();
}

// Expects a statement whose first column is the count. The query is closed again before returning,
// so it can be reused at once, but any rows it held before are lost.
int64_t TFDtbVyb::CountOn(db::TQuery& query, const std::string& statement, const TSelectionCondition& condition) {
  query.Close();
  query.SQL.Clear();
  query.Params.Clear();
  query.SQL.Add(statement);
  query.SQL.Add(condition.Sql);
  condition.BindTo(query);
  query.Open();
  const int64_t count = query.Fields(0).AsInteger();
  query.Close();
  return count;
}

// Looks for the selected unit under the target's LHC numbers and its ODD_ID. AssignOddIdForNewRows
// must have run first, otherwise the test would use an ODD_ID left over from another division.
// Kinds 1 and 2 both count in POROST; kind 1 simply leaves out DIL and POR.
bool TFDtbVyb::ExistsInTarget(int kind) {
  if (kind <= 0 || kind > 5) return false;
  return CountOn(QueryV3, std::string("Select count(*) from ") + kPartsCountTables[kind],
                 SelectionCondition(LLHC_KODcopy->Caption(), LLHC_KOD_IDCopy->Caption(), kind,
                                    GetOddIdForNewRows())) > 0;
}

// Settles which ODD_ID the copied rows get, and keeps it in the LOdd and LODD_ID captions.
void TFDtbVyb::AssignOddIdForNewRows() {
  if (SelectionKind() == 0 || QuVyber.IsEmpty()) return;
  const std::string odd = RowText("ODD");
  // LOdd remembers the division last settled. Copying several stands of ODD 12 in a row asks once;
  // a row with ODD 13 asks anew.
  if (odd == LOdd->Caption()) return;
  QueryV2.Close();
  QueryV2.SQL.Clear();
  QueryV2.Params.Clear();
  QueryV2.SQL.Add("select distinct ODD_ID from POROST");
  QueryV2.SQL.Add("where ((LHC_KOD = :LHC_KOD) and ( LHC_KOD_ID = :LHC_KOD_ID) and ( ODD = :ODD))");
  QueryV2.SQL.Add("order by ODD_ID");
  QueryV2.ParamByName("LHC_KOD").Value = SqlNumberValue(LLHC_KODcopy->Caption());
  QueryV2.ParamByName("LHC_KOD_ID").Value = SqlNumberValue(LLHC_KOD_IDCopy->Caption());
  QueryV2.ParamByName("ODD").Value = QuVyber.FieldByName("ODD").Value();
  QueryV2.Open();
  if (QueryV2.IsEmpty()) {
    // The target has no division of that number: the rows keep their ODD_ID.
    LOdd->SetCaption(odd);
    LODD_ID->SetCaption("");
  } else {
    // The target already has this ODD, so the user sees its ODD_ID values and can change the
    // suggested first one. If the field is left blank, GetOddIdForNewRows falls back to the row's
    // own ODD_ID.
    TFVyODDID dialog;
    dialog.DataSource1.SetDataSet(&QueryV2);
    dialog.LODD->SetCaption(odd);
    QueryV2.First();
    dialog.EODD_IDNove->SetText(QueryV2.Fields(0).AsString());
    ShowSqlDialog(dialog);
    dialog.DataSource1.SetDataSet(nullptr);
    LOdd->SetCaption(dialog.LODD->Caption());
    LODD_ID->SetCaption(rtl::Trim(dialog.EODD_IDNove->Text()));
  }
  QueryV2.Close();
}

bool TFDtbVyb::ChooseTargetUnit() {
  TBusy busy(*this);
  // Earlier work is committed or rolled back before a new target is taken, so one transaction
  // serves one target. This also clears the target labels, so cancelling the dialog below leaves
  // no target chosen.
  EndTransaction();
  StartTransactionIfNone();
  TFVybLHCID dialog;
  dialog.ELHC_KOD->SetText(LLHC_KOD->Caption());
  dialog.ELHC_KOD_ID->SetText(LLHC_KOD_ID->Caption());
  TSelectionCondition key;
  // Repeats until the entered unit is found in LHC or the user cancels. The last key is kept after
  // the loop to read the unit's name.
  for (;;) {
    ShowSqlDialog(dialog);
    if (!dialog.Ano) return false;
    key = {};
    key.Sql = "where (LHC_KOD=:LHC_KOD)and(LHC_KOD_ID=:LHC_KOD_ID)";
    key.Values = {{"LHC_KOD", SqlNumberValue(dialog.ELHC_KOD->Text())},
                  {"LHC_KOD_ID", SqlNumberValue(dialog.ELHC_KOD_ID->Text())}};
    if (CountOn(QueryV1, "Select count(*) from LHC", key) > 0) break;
    rtl::ShowMessage("Nelze zkopírovat. LHC_KOD \"" + dialog.ELHC_KOD->Text() + "\", LHC_KOD_ID \"" +
                     dialog.ELHC_KOD_ID->Text() + "\" neexistuje. Zadej znovu.");
  }
  QueryV1.Close();
  QueryV1.SQL.Clear();
  QueryV1.Params.Clear();
  QueryV1.SQL.Add("Select LHC_NAZ from LHC");
  QueryV1.SQL.Add(key.Sql);
  key.BindTo(QueryV1);
  QueryV1.Open();
  LLHC_KODcopy->SetCaption(dialog.ELHC_KOD->Text());
  LLHC_KOD_IDCopy->SetCaption(dialog.ELHC_KOD_ID->Text());
  LLHC_NAZcopy->SetCaption(QueryV1.Fields(0).AsString());
  QueryV1.Close();
  return true;
}

// Prepares the source rows in QueryV2 but does not open it here; CopyQueryRows gets it together
// with the target numbers, and QueryV1 as its second query. The result is added to the failure
// count, so 0 means that the table was copied in full.
int TFDtbVyb::CopyPartTable(const std::string& table, int kind) {
  TSelectionCondition source = SourceCondition(kind);
  QueryV2.Close();
  QueryV2.SQL.Clear();
  QueryV2.Params.Clear();
  QueryV2.SQL.Add("select * from " + table);
  QueryV2.SQL.Add(source.Sql);
  source.BindTo(QueryV2);
  return CopyQueryRows(table, 1, RichEdit1, LODD_ID->Caption(), LLHC_KOD_IDCopy->Caption(), LLHC_KODcopy->Caption(),
                       QueryV2, QueryV1, progress_.get(), Connection());
}

// Copies the four stand tables and then the six group tables for the same row, ten in all. A
// failure in one table doesn't stop the others; the counts are summed.
int TFDtbVyb::CopyStandLevel() {
  TBusy busy(*this);
  const int kind = SelectionKind();
  int failed = 0;
  for (const char* table : kStandLevelTables) failed += CopyPartTable(table, kind);
  return failed + CopyGroupLevel();
}

int TFDtbVyb::CopyGroupLevel() {
  TBusy busy(*this);
  const int kind = SelectionKind();
  int failed = 0;
  for (const char* table : kGroupLevelTables) failed += CopyPartTable(table, kind);
  return failed;
}

// Returns true only when the copy ran and no row failed; MoveClick relies on that before it
// deletes. A refusal or a cancelled dialog returns false, and copyFailures_ then tells whether
// rows failed.
bool TFDtbVyb::ButCopyClick() {
  TBusy busy(*this);
  copyFailures_ = 0;
  if (!TargetChosen() && !ChooseTargetUnit()) return false;
  // Must come before ExistsInTarget and CopyPartTable, which both read the ODD_ID set here.
  AssignOddIdForNewRows();
  const int kind = SelectionKind();
  if (kind > 0 && QuVyber.IsEmpty()) {
    rtl::ShowMessage("Chyba při výběru pole");
    return false;
  }
  // The stand of a group or of land is copied first when the target lacks it.
  auto standFirst = [this] {
    // Kind 2 is used although the row is of kind 3, 4 or 5; those lists also carry DIL and POR, so
    // the row identifies its stand.
    if (!ExistsInTarget(2)) copyFailures_ += CopyPartTable("POROST", 2);
  };
  switch (kind) {
    case 1:
      copyFailures_ += CopyStandLevel();
      Progress("Hotovo - Kopírování oddělění proběhlo.");
      break;
    case 2:
      // Tested before anything is written, so a refused stand leaves the target unchanged.
      if (ExistsInTarget(2)) {
        rtl::ShowMessage("Nelze kopírovat, porost už existuje.");
        return false;
      }
      copyFailures_ += CopyStandLevel();
      Progress("Hotovo - Kopírování porostu proběhlo.");
      break;
    case 3:
      standFirst();
      if (ExistsInTarget(3)) {
        rtl::ShowMessage("Nelze kopírovat, PSK už existuje.");
        return false;
      }
      copyFailures_ += CopyGroupLevel();
      Progress("Hotovo - Kopírování porostní skupiny proběhlo.");
      break;
    case 4:
      standFirst();
      if (ExistsInTarget(4)) {
        rtl::ShowMessage("Nelze kopírovat, BZL už existuje.");
        return false;
      }
      copyFailures_ += CopyPartTable("BEZLESI", 4);
      Progress("Hotovo - Kopírování bezlesí proběhlo.");
      break;
    case 5:
      standFirst();
      if (ExistsInTarget(5)) {
        rtl::ShowMessage("Nelze kopírovat, JP už existuje.");
        return false;
      }
      copyFailures_ += CopyPartTable("JINE_POZ", 5);
      Progress("Hotovo - Kopírování jiného pozemku proběhlo.");
      break;
    default:
      rtl::ShowMessage("Chyba při výběru pole");
      return false;
  }
  return copyFailures_ == 0;
}

// QuVyber stays on the same row between the two steps, so the delete hits exactly what was copied.
// Both run in one transaction, and a rollback undoes them together.
void TFDtbVyb::MoveClick() {
  TBusy busy(*this);
  if (ButCopyClick()) {
    ButDeleteClick();
    return;
  }
  // Nothing is deleted unless every row exists in the target now.
  if (copyFailures_ > 0)
    rtl::ShowMessage("Přesun nebyl proveden: některé řádky se nepodařilo zkopírovat. Zdroj nebyl smazán.");
}

void TFDtbVyb::ButDeleteClick() { DeleteSelection(true); }

// The condition is built anew from the current row for each table. The list must therefore not be
// refreshed until the last table is done, or the remaining deletes would address another row.
void TFDtbVyb::DeleteFromSource(const std::string& table, int kind, db::TQuery& query) {
  ExecOn(query, "DELETE FROM " + table, SourceCondition(kind));
}

void TFDtbVyb::DeleteGroupLevel() {
  TBusy busy(*this);
  const int kind = SelectionKind();
  for (const char* table : kGroupLevelTables) {
    Progress(std::string("Mažu ") + table);
    DeleteFromSource(table, kind, QueryV2);
  }
  Progress(" ");
}

// The group tables are always cleared. With withNonForest false, the POROST row and its BEZLESI,
// JINE_POZ and PREKRYV rows stay.
void TFDtbVyb::DeleteParts(bool withNonForest) {
  TBusy busy(*this);
  DeleteGroupLevel();
  if (withNonForest) {
    const int kind = SelectionKind();
    for (const char* table : {"BEZLESI", "JINE_POZ", "PREKRYV", "POROST"}) {
      Progress(std::string("Mažu ") + table);
      DeleteFromSource(table, kind, QueryV2);
    }
  }
  Progress(" ");
}

// The flag tells the two delete buttons apart: true for ButDelete, false for ButDeleteStocked. In
// a check window the unit labels hold the target, so the deletion works there.
void TFDtbVyb::DeleteSelection(bool withNonForest) {
  TBusy busy(*this);
  // The visible label doubles as a flag: EndTransaction asks before committing when it is shown,
  // even if no target was chosen.
  LMazano->Show();
  StartTransactionIfNone();
  int kind = SelectionKind();
  // An empty list is treated like no selection and ends in the error message of the default
  // branch.
  if (kind > 0 && QuVyber.IsEmpty()) kind = 0;
  // The keys are copied out now because the row may be gone after the delete and refresh, while
  // OfferEmptyStandDeletion still needs them.
  const std::string odd = kind > 0 ? RowText("ODD") : "", oddId = kind > 0 ? RowText("ODD_ID") : "";
  const std::string dil = kind >= 2 ? RowText("DIL") : "", por = kind >= 2 ? RowText("POR") : "";
  switch (kind) {
    case 1:
      DeleteParts(withNonForest);
      if (!withNonForest) {
        TSelectionCondition division = SourceCondition(1);
        QueryV4.Close();
        QueryV4.SQL.Clear();
        QueryV4.Params.Clear();
        QueryV4.SQL.Add("Select ODD,ODD_ID,DIL,POR from POROST");
        QueryV4.SQL.Add(division.Sql);
        division.BindTo(QueryV4);
        QueryV4.Open();
        // QueryV4 is kept for this loop because OfferEmptyStandDeletion counts and deletes through
        // QueryV3, and reusing the loop's query would end the iteration.
        for (QueryV4.First(); !QueryV4.Eof(); QueryV4.Next())
          OfferEmptyStandDeletion(QueryV4.FieldByName("ODD").AsString(), QueryV4.FieldByName("ODD_ID").AsString(),
                                  QueryV4.FieldByName("DIL").AsString(), QueryV4.FieldByName("POR").AsString());
        QueryV4.Close();
      }
      RefreshSelection();
      Progress("Hotovo - Mazání oddělění proběhlo.");
      break;
    case 2:
      DeleteParts(withNonForest);
      // The offer comes before the refresh, as this list is read from POROST and should already
      // lack a stand removed there.
      if (!withNonForest) OfferEmptyStandDeletion(odd, oddId, dil, por);
      RefreshSelection();
      Progress("Hotovo - Mazání porostu proběhlo.");
      break;
    case 3:
      DeleteGroupLevel();
      RefreshSelection();
      OfferEmptyStandDeletion(odd, oddId, dil, por);
      Progress("Hotovo - Mazání porostní skupiny proběhlo.");
      break;
    case 4:
    case 5: {
      const bool land = kind == 4;
      if (!withNonForest) {
        rtl::ShowMessage(land ? "Bezlesí není porostní půda." : "Jiný pozemek není porostní půda.");
        break;
      }
      const std::string table = land ? "BEZLESI" : "JINE_POZ";
      Progress("Mažu " + table);
      DeleteFromSource(table, kind, QueryV2);
      RefreshSelection();
      OfferEmptyStandDeletion(odd, oddId, dil, por);
      Progress(land ? "Hotovo - Mazání bezlesí proběhlo." : "Hotovo - Mazání jiného pozemku proběhlo.");
      break;
    }
    default:
      rtl::ShowMessage("Chyba při výběru pole");
  }
}

// Asks only when POROST_SKUP, BEZLESI and JINE_POZ have no row for the stand; the first one with a
// row ends the method silently. On Yes the stand goes from POROST and PREKRYV. For ODD 12, DIL A
// and POR 3 the question names the stand as 12A3.
void TFDtbVyb::OfferEmptyStandDeletion(const std::string& odd, const std::string& oddId, const std::string& dil,
                                       const std::string& por) {
  TBusy busy(*this);
  TSelectionCondition stand;
  stand.Sql = "Where (LHC_KOD=:W_LHC_KOD)and(LHC_KOD_ID=:W_LHC_KOD_ID)and(ODD=:W_ODD)and(ODD_ID=:W_ODD_ID)";
  stand.Values = {{"W_LHC_KOD", SqlNumberValue(LLHC_KOD->Caption())},
                  {"W_LHC_KOD_ID", SqlNumberValue(LLHC_KOD_ID->Caption())},
                  {"W_ODD", SqlNumberValue(odd)},
                  {"W_ODD_ID", SqlNumberValue(oddId)}};
  if (!dil.empty() || !por.empty()) {
    stand.Sql += "and(DIL=:W_DIL)and(POR=:W_POR)";
    stand.Values.emplace_back("W_DIL", db::Value::Text(dil));
    stand.Values.emplace_back("W_POR", db::Value::Text(por));
  }
  for (const char* table : {"POROST_SKUP", "BEZLESI", "JINE_POZ"})
    if (CountOn(QueryV3, std::string("Select count(*) from ") + table, stand) > 0) return;
  TQuestionRequest question;
  question.Lines[0] = "Porost  " + odd + dil + por + "  neobsahuje žádnou POROST_SKUP,BEZLESI ani JINY_POZ.";
  question.Lines[1] = "Mám jej smazat ?";
  if (AskQuestionWindow(question) != TQuestionAnswer::Yes) return;
  ExecOn(QueryV3, "DELETE FROM POROST", stand);
  ExecOn(QueryV3, "DELETE FROM PREKRYV", stand);
}

// Restores the place by position, not by key. From row 5 it reopens at row 1 and moves by 4; if
// row 5 was deleted, the row that followed it is now current.
void TFDtbVyb::RefreshSelection() {
  if (!QuVyber.Active()) return;
  const int64_t row = QuVyber.IsEmpty() ? 0 : QuVyber.RecNo();
  QuVyber.Close();
  QuVyber.Open();
  try {
    if (row > 1) QuVyber.MoveBy(int(row - 1));
  } catch (const std::exception&) {
    // The row is gone: the list stays where it stands.
  }
}

// In a check window this returns at once, since its own database is not connected. Otherwise the
// user decides if a target was chosen or a deletion begun; with neither, an open transaction is
// committed without asking. No new transaction is started here: ChooseTargetUnit and
// DeleteSelection do that when needed.
void TFDtbVyb::EndTransaction() {
  TBusy busy(*this);
  if (!LHP_DATABASE.Connected()) return;
  if (TargetChosen() || LMazano->Visible()) {
    TFUkonTrans dialog;
    ShowSqlDialog(dialog);
    if (dialog.Ano) {
      // Shown before Commit, because until then the changes are still pending and end with the
      // connection.
      rtl::ShowMessage(kTransactionCommitText);
      LHP_DATABASE.Commit();
      Progress("provedeno definitvní zapsání změn z poslední transakce.");
    } else {
      LHP_DATABASE.Rollback();
      // The list may lack rows that the rollback has just brought back.
      RefreshSelection();
      Progress("Změny z poslední transakce byly opět smazány.");
    }
  } else if (LHP_DATABASE.InTransaction()) {
    LHP_DATABASE.Commit();
  }
  for (TLabel* l : {LLHC_KODcopy, LLHC_KOD_IDCopy, LLHC_NAZcopy, LOdd, LODD_ID}) l->SetCaption("");
  LMazano->Hide();
  // The check window shows the target just cleared, so it is closed along with it.
  checkWindow_.reset();
  RichEdit1->Lines().Clear();
}

void TFDtbVyb::ShowCheckWindow() {
  TBusy busy(*this);
  // One check window exists at a time; a second request brings it back to the front.
  if (checkWindow_) {
    checkWindow_->SetWindowState(TWindowState::wsNormal);
    checkWindow_->Show();
    checkWindow_->BringToFront();
    return;
  }
  if (!TargetChosen() && !ChooseTargetUnit()) return;
  auto window = std::make_unique<TFDtbVyb>();
  // Set before Show, so that OnShow skips StartWork and the window doesn't open a connection of
  // its own.
  window->ownerWindow_ = this;
  window->LLHC_KOD->SetCaption(LLHC_KODcopy->Caption());
  window->LLHC_KOD_ID->SetCaption(LLHC_KOD_IDCopy->Caption());
  window->LLHC_NAZ->SetCaption(LLHC_NAZcopy->Caption());
  window->SetCaption("Kontrola " + LLHC_KODcopy->Caption() + "-" + LLHC_KOD_IDCopy->Caption() + " " +
                     LLHC_NAZcopy->Caption());
  for (TLabel* l : {window->LLHC_KODcopy, window->LLHC_KOD_IDCopy, window->LLHC_NAZcopy, window->LOdd, window->LODD_ID})
    l->SetCaption("");
  window->LMazano->Hide();
  // Its queries run on this window's connection, inside this transaction.
  for (db::TQuery* q : {&window->QuVyber, &window->QueryV1, &window->QueryV2, &window->QueryV3, &window->QueryV4})
    q->SetDatabaseName(UnitDatabaseName());
  window->SelectParts(1);
  // Hides the buttons for copying, moving, ending the transaction and opening a further check
  // window. The lists and both delete buttons remain.
  for (const char* name : {"ButEnd", "ButMove", "ButCopy", "ButCheck"}) ControlByName<TButton>(*window, name).Hide();
  checkWindow_ = std::move(window);
  checkWindow_->Show();
}
