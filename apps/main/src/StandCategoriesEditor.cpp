/*
 * Edits the KATEGPOR table of stand categories in a modal grid and keeps its protection columns in
 * step with each other. ShowStandCategories opens Table1, places it on a stand and runs the
 * dialog. The form remembers the focused cell's value; when the column is left or the row is
 * posted, ApplyTypedChange compares it with the present value and adjusts the dependent columns,
 * and BeforePost then looks for a free ID. Buttons copy rows through a second cursor on the same
 * table, append another table or transfer the categories to PorKtg.
 */
#include "silvarex/StandCategoriesEditor.h"

#include <algorithm>
#include <exception>

#include "codelists/CodeListLookups.h"
#include "framework/QuestionWindow.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "silvarex/ManagementSetGrids.h"
#include "silvarex/ProtectionCombos.h"
#include "silvarex/RowIds.h"
#include "store/RowCopy.h"
#include "store/StoreDialogs.h"
#include "ui/DBGrids.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"
#include "unit/StringGridMuj.h"

const TClassInfo& TFSP_KatPor::StaticClass() {
  return rtl::PlainClassInfo<TFSP_KatPor>("TFSP_KatPor", TForm::StaticClass(), "FSP_KatPor");
}

namespace {

bool IsEditing(const db::TDataSet& t) { return t.State() == db::dsEdit || t.State() == db::dsInsert; }

// Runs `f` at the end of the scope, on every way out.
template <class F>
struct AtExit {
  F f;
  ~AtExit() {
    // A destructor is noexcept by default, so an exception leaving it would end the program.
    // Failures of the cleanup are dropped for that reason, and an exception already on its way to
    // the caller is kept.
    try {
      f();
    } catch (const std::exception&) {
    }
  }
};
// Lets the type of the lambda be deduced when a guard is written as AtExit name{...}.
template <class F>
AtExit(F) -> AtExit<F>;

}  // namespace

// Builds and connects the form without opening a table. ShowStandCategories names and opens Table1
// afterwards; Table2 and Table3 are opened by the button actions that need them.
TFSP_KatPor::TFSP_KatPor(TComponent* owner, const std::string& cisSchuPath, const std::string& phsFolder)
    : TForm(owner), cisSchuPath_(cisSchuPath), phsFolder_(phsFolder) {
  SetName("FSP_KatPor");
  SetCaption("Kategorie porostů");
  SetClientWidth(960);
  SetClientHeight(620);
  SetPosition(TPosition::poScreenCenter);
  std::vector<TControlRow> rows = {
      {&TPanel::StaticClass, "Panel2", "", 0, 516, 960, 104, "", TAlign::alBottom},
      {&TPanel::StaticClass, "Panel1", "", 0, 0, 960, 140, "", TAlign::alTop},
      {&TDBGrid::StaticClass, "DBGrid1", "", 0, 140, 960, 376, nullptr, TAlign::alClient},
      {&TButton::StaticClass, "ButKategPorDoPorKTG", "Panel1", 630, 84, 322, 22,
       "Prevede kategorie do samostatných tabulek"},
      {&TButton::StaticClass, "ButDopln", "Panel1", 8, 112, 390, 22,
       "Hromadně vyplnit ochrPrir a OchrJmeno dle zvl.st. a  spec. ochr."},
      {&TButton::StaticClass, "Button1", "Panel1", 402, 112, 150, 22, "Kopíruj řádek tabulky"},
      {&TButton::StaticClass, "ButKopPorost", "Panel1", 556, 112, 230, 22, "Kopiruj řádky téhož ozn.  Odd,Dil,Por"},
      {&TButton::StaticClass, "ButPripoj", "Panel1", 790, 112, 162, 22, "Připoj další kategpor"},
      {&TLabel::StaticClass, "Label1", "Panel2", 8, 4, 940, 16,
       "Uvedete-li dílec bez vyplnění porostu, vztahuje se na všechny porosty dílce , vyjma konkrétně uvedených. "},
      {&TLabel::StaticClass, "Label2", "Panel2", 8, 22, 940, 16,
       "Uvedete-li oddělění bez vyplnění porostu a dílce, bude doplněn do všech porostů a dílců v oddělení , vyjma "
       "konkrétně uvedených. "},
      {&TLabel::StaticClass, "Label3", "Panel2", 8, 40, 940, 16,
       "Uvedete-li oddělění 0 bez vyplnění porostu a dílce, bude doplněn do všech porostů LHC, které nejsou uvedny "
       "jinde  "},
      {&TLabel::StaticClass, "LNepouz2", "Panel2", 8, 62, 940, 16,
       "Tabulka kategpor se nepoužívá. Místo ní používají samostané tabulky  Ktg, zvlst a ochr. prir. "},
      {&TLabel::StaticClass, "LNepouz1", "Panel2", 8, 80, 940, 16,
       "Pokud chcete používat tuto  tabulku, zrušte zaškrtnutí v hlavičce a nastavení."},
  };
  for (const TControlRow& r : ProtectionComboRows("Panel1")) rows.push_back(r);
  BuildControls(*this, rows);
  Panel1 = &ControlByName<TPanel>(*this, "Panel1");
  Panel2 = &ControlByName<TPanel>(*this, "Panel2");
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  ButAbec = &ControlByName<TButton>(*this, "ButAbec");
  ButDleCisla = &ControlByName<TButton>(*this, "ButDleCisla");
  ButDopln = &ControlByName<TButton>(*this, "ButDopln");
  Button1 = &ControlByName<TButton>(*this, "Button1");
  ButKopPorost = &ControlByName<TButton>(*this, "ButKopPorost");
  ButPripoj = &ControlByName<TButton>(*this, "ButPripoj");
  ButKategPorDoPorKTG = &ControlByName<TButton>(*this, "ButKategPorDoPorKTG");
  LabCis = &ControlByName<TLabel>(*this, "LabCis");
  LNepouz1 = &ControlByName<TLabel>(*this, "LNepouz1");
  LNepouz2 = &ControlByName<TLabel>(*this, "LNepouz2");
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Label2 = &ControlByName<TLabel>(*this, "Label2");
  Label3 = &ControlByName<TLabel>(*this, "Label3");
  ShowAsWarning(LNepouz1);
  ShowAsWarning(LNepouz2);
  Combos = BuildProtectionCombos(*this, cisSchuPath_);
  // One table holds all kinds of protection here, so every box writes to the same three columns:
  // code, full name and the mark of its kind. In the separate tables each box has its own code
  // column.
  for (TComboBoxCiselnikProTabulku* box : Combos) {
    box->sloupecTabulkyProVkl = "SpecOchr";
    box->sloupecTabulkyProCelyNaz = "OchrJmeno";
    box->sloupecTabulkyProZnacku = "OchrPrir";
    box->DataSet = &Table1;
  }
  Table1.Name = "Table1";
  Table2.Name = "Table2";
  Table3.Name = "Table3";
  TabProPripoj.Name = "TabProPripoj";
  Query1.Name = "Query1";
  Query2.Name = "Query2";
  DBGrid1->SetDataSource(&DataSource1);

  // AfterScroll, OnColEnter and OnCellClick take a new reference value whenever the focus reaches
  // another row or cell. OnColExit and BeforePost compare against it, so without these three a
  // mere move would look like a typed change.
  Table1.BeforePost = [this](db::TDataSet& t) { BeforePost(t); };
  Table1.AfterScroll = [this](db::TDataSet&) { RememberCell(); };
  DBGrid1->OnColEnter = [this](TObject*) { RememberCell(); };
  DBGrid1->OnCellClick = [this](TObject*) { RememberCell(); };
  DBGrid1->OnColExit = [this](TObject*) { ApplyTypedChange(true); };
  OnShow = [this](TObject*) {
    const std::pair<const char*, const char*> labels[] = {{"ODD", "Oddělení"},
                                                          {"DIL", "Dílec"},
                                                          {"POR", "Porost"},
                                                          {"KATEGORIE", "Kategorie"},
                                                          {"Org_Uroven2", "Zvláštní statut"}};
    if (!Table1.Active()) return;
    for (const auto& [field, label] : labels)
      if (db::TField* f = Table1.FindField(field)) f->DisplayLabel = label;
    // The source is taken off and put back after the labels are set, so that the grid picks up the
    // new column titles.
    DBGrid1->SetDataSource(nullptr);
    DBGrid1->SetDataSource(&DataSource1);
    SetActiveControl(DBGrid1);
    RememberCell();
  };
  OnClose = [this](TObject*, TCloseAction&) {
    try {
      if (Table1.Active() && IsEditing(Table1)) Table1.Post();
    } catch (const std::exception&) {
      // A read-only table refuses the edit; the dialog closes all the same.
    }
  };
  ButDopln->OnClick = [this](TObject*) { FillAllRows(); };
  Button1->OnClick = [this](TObject*) { CopyCurrentRow(); };
  ButKopPorost->OnClick = [this](TObject*) { CopyRowsOfDesignation(); };
  ButPripoj->OnClick = [this](TObject*) { AppendOtherTable(); };
  ButKategPorDoPorKTG->OnClick = [this](TObject*) { ConvertToPorKtg(); };
}

// The grid and the boxes go with the form's components, after the members.
TFSP_KatPor::~TFSP_KatPor() {
  DBGrid1->SetDataSource(nullptr);
  for (TComboBoxCiselnikProTabulku* box : Combos) box->DataSet = nullptr;
  // Both handlers capture this form, so they are taken off before the members are destroyed.
  Table1.BeforePost = nullptr;
  Table1.AfterScroll = nullptr;
}

// The warnings say that KATEGPOR is not in use, which is the case when the separate tables are.
void TFSP_KatPor::SetSeparateTablesInUse(bool inUse) {
  LNepouz1->SetVisible(inUse);
  LNepouz2->SetVisible(inUse);
}

std::string TFSP_KatPor::FocusedField() const {
  db::TField* f = Table1.Active() ? DBGrid1->SelectedField() : nullptr;
  return f ? rtl::UpperCase(f->FieldName) : std::string();
}

// Stores the name and value of the focused cell as the reference for ApplyTypedChange. With no
// open table or no selected column both become empty.
void TFSP_KatPor::RememberCell() {
  db::TField* f = Table1.Active() ? DBGrid1->SelectedField() : nullptr;
  rememberedField_ = f ? rtl::UpperCase(f->FieldName) : std::string();
  remembered_ = f ? f->Value() : db::Value();
}

// Kind of protection and zone from the special status; with `withName` the
// protected area's name from the kind and its code.
void TFSP_KatPor::FillRowFromStatus(bool withName) {
  // Status and kind columns are required, and without either the row stays untouched; zone, name
  // and area code are optional. The row is left in edit state, and posting is up to the caller.
  db::TField* status = Table1.FindField("ORG_UROVEN2");
  db::TField* kind = Table1.FindField("OchrPrir");
  if (!status || !kind) return;
  int32_t zone = 0;
  std::string code;
  ProtectionCodeOfKind(static_cast<int32_t>(status->AsInteger()), zone, code);
  if (!IsEditing(Table1)) Table1.Edit();
  kind->SetAsString(code);
  if (db::TField* zona = Table1.FindField("ZONA")) zona->SetAsInteger(zone);
  db::TField* name = Table1.FindField("OchrJmeno");
  db::TField* area = Table1.FindField("SpecOchr");
  // The kind is read back after it was set above, so the name belongs to the new kind. Spaces go
  // and letters are raised because ProtectedAreaName compares kinds exactly.
  if (withName && name && area)
    name->SetAsString(ProtectedAreaName(Ciselnik, rtl::UpperCase(RemoveSpaces(kind->AsString())), area->AsString()));
}

// Applies the rules for the focused column if its value differs from the remembered one. A new
// status may change the kind and zone, a new kind sets the status, and a new area code refreshes
// kind, zone and name. With post false the row is left for the caller to store, which BeforePost
// needs because a post is already under way.
void TFSP_KatPor::ApplyTypedChange(bool post) {
  if (!TableComboIdle() || !Table1.Active()) return;
  db::TField* f = DBGrid1->SelectedField();
  if (!f) return;
  const std::string field = rtl::UpperCase(f->FieldName);
  if (field == rememberedField_ && f->Value() == remembered_) return;
  // Done before any change or question: the Post at the end comes back here through BeforePost and
  // must find nothing new. A question answered with no is likewise not repeated for the same
  // value.
  RememberCell();
  bool changed = false;
  if (field == "ORG_UROVEN2") {
    db::TField* kind = Table1.FindField("OchrPrir");
    if (!kind) return;
    int32_t zone = 0;
    std::string code;
    ProtectionCodeOfKind(static_cast<int32_t>(f->AsInteger()), zone, code);
    const std::string current = RemoveSpaces(kind->AsString());
    // The question is for replacing a kind that is already filled in and differs. An empty kind
    // stays empty here; the button that fills all rows sets it.
    if (current.empty() || current == code) return;
    TQuestionRequest q;
    q.Caption = "Dotaz na změnu.";
    q.Lines[0] = "V kolonce \"ochrPrir\" už je hodnota \"" + kind->AsString() + "\".";
    q.Lines[1] = "Má se změnit na \"" + code + "\"?";
    q.YesFocused = true;
    if (AskQuestionWindow(q) != TQuestionAnswer::Yes) return;
    if (!IsEditing(Table1)) Table1.Edit();
    kind->SetAsString(code);
    if (db::TField* zona = Table1.FindField("ZONA")) zona->SetAsInteger(zone);
    changed = true;
  } else if (field == "OCHRPRIR") {
    db::TField* status = Table1.FindField("ORG_UROVEN2");
    if (!status) return;
    if (!IsEditing(Table1)) Table1.Edit();
    // The opposite direction: the status number follows from the typed kind, and no question is
    // asked.
    status->SetAsInteger(ProtectionKindOfCode(f->AsString()));
    changed = true;
  } else if (field == "SPECOCHR") {
    FillRowFromStatus(true);
    changed = true;
  }
  if (changed && post && IsEditing(Table1)) Table1.Post();
}

// Before a row of KATEGPOR is stored: the rules for a typed change, then the
// first free ID of its designation (up to 99). The handler is off while it
// posts the row itself.
void TFSP_KatPor::BeforePost(db::TDataSet&) {
  // PostWithFreeIdOrRaise posts Table1 again and so re-enters this handler; the flag turns that
  // inner call into a plain return. The guard resets it also when the post fails.
  if (posting_) return;
  posting_ = true;
  AtExit off{[this] { posting_ = false; }};
  ApplyTypedChange(false);
  if (!IsEditing(Table1)) Table1.Edit();
  PostWithFreeIdOrRaise(Table1, "ID", 99);
}

// Walks the whole table and overwrites kind, zone and area name in each row from its status and
// area code, without asking. An exception stops the walk; rows posted before it stay changed, and
// the guard switches the controls on again.
void TFSP_KatPor::FillAllRows() {
  Table1.CheckBrowseMode();
  Table1.DisableControls();
  AtExit enable{[this] { Table1.EnableControls(); }};
  for (Table1.First(); !Table1.Eof(); Table1.Next()) {
    Table1.Edit();
    FillRowFromStatus(true);
    Table1.Post();
  }
}

// Posts the row inserted into Table2, the next IDs tried after a refusal.
bool TFSP_KatPor::StoreCopy() {
  // The copy starts with the ID of its source row. If the designation has IDs 0 to 2, a copy of
  // row 1 is refused with 1 and 2 and stored with 3. After a refusal at 99 the inserted row is
  // cancelled.
  if (PostWithFreeId(Table2, "ID", 99)) return true;
  rtl::ShowMessage("Řádek nelze uložit ani s ID 99.");
  return false;
}

namespace {

// A second cursor lets rows be inserted while Table1 stays on the row being copied. It takes over
// ReadOnly, so a blocked table also refuses copies.
void OpenSecondCursor(db::TTable& second, const db::TTable& first) {
  second.Close();
  second.SetDatabaseName(first.GetDatabaseName());
  second.SetTableName(first.GetTableName());
  second.ReadOnly = first.ReadOnly;
  second.Open();
}

// Inserts a row into `target` with the current row's values of `source` by position.
bool InsertCopy(db::TTable& target, const db::TDataSet& source) {
  try {
    target.Insert();
  } catch (const std::exception&) {
    return false;  // a read-only table refuses the row at once
  }
  // Columns are paired by position, so both sides need the same column order; with different
  // counts the surplus columns are left out. The ID is copied too and serves as the first one
  // tried.
  for (int i = 0; i < std::min(target.FieldCount(), source.FieldCount()); ++i)
    target.Fields(i).SetValue(source.Fields(i).Value());
  return true;
}

}  // namespace

bool TFSP_KatPor::CopyCurrentRow() {
  // Declared before the cursor is opened, so that it also cleans up when opening fails. Refreshing
  // Table1 brings the new row into the grid.
  AtExit done{[this] {
    if (IsEditing(Table2)) Table2.Cancel();
    Table2.Close();
    Table1.Refresh();
  }};
  OpenSecondCursor(Table2, Table1);
  if (!InsertCopy(Table2, Table1)) {
    rtl::ShowMessage("Řádek nelze uložit ani s ID 99.");
    return false;
  }
  return StoreCopy();
}

// Copies every row with the division, compartment and stand of the current row. Returns how many
// rows could not be stored, so 0 means that all were copied; a refused row does not stop the
// others.
int TFSP_KatPor::CopyRowsOfDesignation() {
  AtExit done{[this] {
    if (IsEditing(Table2)) Table2.Cancel();
    Query2.Close();
    Table2.Close();
    Table1.Refresh();
  }};
  // The designation's values are bound; a blank compartment or stand (the
  // whole division or compartment) is a blank column.
  auto condition = [this](const char* field) {
    const std::string name(field);
    if (rtl::Trim(Table1.FieldByName(field).AsString()).empty())
      return "((" + name + " is null)or(" + name + "=''))";
    Query2.ParamByName(name).SetAsString(Table1.FieldByName(field).AsString());
    return "(" + name + "=:" + name + ")";
  };
  Query2.Close();
  Query2.SQL.Clear();
  Query2.Params.Clear();
  Query2.SQL.Add("select * from " + SqlTableName(Table1));
  Query2.ParamByName("ODD").SetAsInteger(Table1.FieldByName("ODD").AsInteger());
  // The condition calls also set the parameters, so they must come after Params.Clear. For
  // division 12, compartment A and a blank stand the text is (ODD=:ODD)and(DIL=:DIL)and((POR is
  // null)or(POR='')).
  std::string where = " where (ODD=:ODD)and" + condition("DIL");
  where += "and" + condition("POR");
  Query2.SQL.Add(where);
  Query2.SetDatabaseName(Table1.GetDatabaseName());
  Query2.Open();
  OpenSecondCursor(Table2, Table1);
  int refused = 0;
  for (Query2.First(); !Query2.Eof(); Query2.Next()) {
    if (!InsertCopy(Table2, Query2)) {
      rtl::ShowMessage("Řádek nelze uložit ani s ID 99.");
      ++refused;
      continue;
    }
    if (!StoreCopy()) ++refused;
  }
  return refused;
}

void TFSP_KatPor::AppendOtherTable() {
  TFileSearchRequest request;
  request.Caption = "Najdi soubor KategPor ze kterého chceš načítat nastavení kontrol";
  request.Mask = "*.db";
  request.Directory = "c:\\";
  TFileSearchResult chosen = StoreDialogs().SearchFiles(request);
  // Cancelling the search leaves both tables as they are. If several files come back, the first
  // one is used.
  if (!chosen.Confirmed || chosen.Files.empty()) return;
  rtl::ShowMessage(chosen.Files.front());
  Table1.CheckBrowseMode();
  TabProPripoj.Close();
  TabProPripoj.SetDatabaseName("");
  TabProPripoj.SetTableName(chosen.Files.front());
  AtExit done{[this] {
    TabProPripoj.Close();
    Table1.Refresh();
  }};
  CopyAllRows(TabProPripoj, Table1);
}

void TFSP_KatPor::ConvertToPorKtg() {
  Table1.CheckBrowseMode();
  Table3.Close();
  Table3.SetDatabaseName(phsFolder_);
  Table3.SetTableName("PorKtg.db");
  Table3.Open();
  // Set up once Table3 is open. It closes that table and switches the controls of Table1 on again,
  // whichever way the method is left.
  AtExit done{[this] {
    Table3.Close();
    Table1.EnableControls();
  }};
  Table1.DisableControls();
  if (!Table3.IsEmpty()) {
    TQuestionRequest q;
    q.Lines[0] = "Tabulka kategorií v samostaných tabulkách není prázdná.";
    q.Lines[1] = "Má se vyprázdnit?";
    // Any answer but yes keeps the existing rows. The transfer then adds just the categories a
    // designation does not have yet, with IDs above its highest.
    if (AskQuestionWindow(q) == TQuestionAnswer::Yes) Table3.EmptyTable();
  }
  KategPorDoPorKtg(Table1, Table3);
  rtl::ShowMessage("Převedeno. Převedené kategorie se objeví až po znovu spuštění programu.");
}

void ShowStandCategories(const std::string& phsFolder, const std::string& cisSchuPath, tciselnik* ciselnik,
                         bool blocked, bool separateTablesInUse, const TStandKey& key) {
  TFSP_KatPor dialog(nullptr, cisSchuPath, phsFolder);
  dialog.SetSeparateTablesInUse(separateTablesInUse);
  db::TTable& t = dialog.Table1;
  t.SetDatabaseName(phsFolder);
  t.SetTableName("KATEGPOR.DB");
  dialog.Ciselnik = ciselnik;
  // Set before opening. A blocked table can still be browsed; the copy and close actions expect
  // the refusal of an edit and carry on.
  t.ReadOnly = blocked;
  t.Open();
  UpgradeKategPor(t);
  t.SetKey();
  t.FieldByName("ODD").SetAsInteger(key.Odd);
  t.FieldByName("DIL").SetAsString(key.Dil);
  t.FieldByName("POR").SetAsString(key.Por);
  // ID 0 leads to the first row of the stand, as its rows are ordered by ID. If the stand has
  // none, the dialog starts at the nearest following row.
  t.FieldByName("ID").SetAsInteger(0);
  t.GotoNearest();
  dialog.ShowModal();
  // Table1 is a member of the dialog, so it is closed here while the dialog still exists.
  PostAndClose(t);
}
