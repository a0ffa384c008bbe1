/*
 * Runs the window that lists the units of the LHP database and works on their tables. Buttons
 * reach the operations through ButtonClick, which ignores clicks while another operation is
 * running. All operations share one connection, LHP_DATABASE, one busy counter and one progress
 * target. The links between the list and the detail tables can change only while the tables are
 * closed, so SetTableLinks and ClearTableLinks first call CloseUnitTables, change the settings and
 * then call OpenUnitTables. BuildSpeciesRowTable relies on those links to see only the rows of the
 * current unit.
 */
#include "exchange/FU_DTB_LES.h"

#include "exchange/FDtbVyb.h"
#include "exchange/LHPDatabase.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "ui/DBGrids.h"
#include "exchange/EditStatusBox.h"
#include "ui/StdCtrls.h"

namespace {

// Serves as master fields, as index fields and as the key for Locate, so key values must be given
// in this order, LHC_KOD before LHC_KOD_ID.
const char* const kMasterFields = "LHC_KOD;LHC_KOD_ID";

}  // namespace

const TClassInfo& TFU_DTB_LES::StaticClass() {
  return rtl::PlainClassInfo<TFU_DTB_LES>("TFU_DTB_LES", TForm::StaticClass(), "FU_DTB_LES");
}

// Each hidden GTU_ grid is named after a database table. The constructor finds it as "GTU_" plus
// the table name, so a renamed row here needs the same change there.
const std::vector<TControlRow>& FU_DTB_LESControls() {
  static const std::vector<TControlRow> lines = {
      {&TButton::StaticClass, "BZobrazLHC", "", 8, 8, 110, 25, "Zobraz jen LHC"},
      {&TButton::StaticClass, "BKopirujLHC", "", 124, 8, 110, 25, "Kopíruj LHC"},
      {&TButton::StaticClass, "BPrecislujLHC", "", 240, 8, 110, 25, "Přečísluj  LHC "},
      {&TButton::StaticClass, "BZrusLHC", "", 356, 8, 110, 25, "Zrus LHC"},
      {&TButton::StaticClass, "BLHCVybery", "", 472, 8, 110, 25, "LHC výběry"},
      {&TButton::StaticClass, "BVybCarka", "", 588, 8, 110, 25, "VybČárka"},
      {&TButton::StaticClass, "BBezVazeb", "", 704, 8, 110, 25, "Zobraz bez vazeb", TAlign::alNone, {{"Visible", "False"}}},
      {&TEdit::StaticClass, "Edit1", "", 8, 40, 600, 21, nullptr},
      {&TDBGrid::StaticClass, "GU_LHC", "", 8, 70, 760, 300, nullptr},
      {&TDBGrid::StaticClass, "DBGrid1", "", 8, 70, 760, 300, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TRichEdit::StaticClass, "RichEdit1", "", 8, 380, 760, 100, nullptr},
      {&TDBGrid::StaticClass, "GTU_LHC", "", 8, 490, 100, 41, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TDBGrid::StaticClass, "GTU_MAJETEK", "", 8, 490, 100, 41, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TDBGrid::StaticClass, "GTU_POROST", "", 8, 490, 100, 41, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TDBGrid::StaticClass, "GTU_PREKRYV", "", 8, 490, 100, 41, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TDBGrid::StaticClass, "GTU_POROST_SKUP", "", 8, 490, 100, 41, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TDBGrid::StaticClass, "GTU_ETAZ", "", 8, 490, 100, 41, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TDBGrid::StaticClass, "GTU_DREVINA", "", 8, 490, 100, 41, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TDBGrid::StaticClass, "GTU_SKODY", "", 8, 490, 100, 41, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TDBGrid::StaticClass, "GTU_DREV_ZALES", "", 8, 490, 100, 41, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TDBGrid::StaticClass, "GTU_BEZLESI", "", 8, 490, 100, 41, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TDBGrid::StaticClass, "GTU_JINE_POZ", "", 8, 490, 100, 41, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TDBGrid::StaticClass, "GTU_PARC_PL_JP", "", 8, 490, 100, 41, nullptr, TAlign::alNone, {{"Visible", "False"}}},
  };
  return lines;
}

TFU_DTB_LES::TFU_DTB_LES(TComponent* owner) : TForm(owner), edit1Box_(std::make_unique<TEditStatusBox>(Edit1)) {
  SetCaption("Seznam LHC");
  SetBounds(100, 100, 800, 560);
  PresetLHPConnection(LHP_DATABASE, "LHP_ORAC");
  NOVA_DATABASE.SetDatabaseName("LHP_NOVA");
  NOVA_DATABASE.LoginPrompt = false;

  QuLHC.Name = "QuLHC";
  QuLHC.SetDatabaseName("LHP_ORAC");
  QuLHC.SQL.Add("select * from LHC");
  QuLHC.SQL.Add("order by LHC_KOD , LHC_KOD_ID");
  SU_LHC.SetDataSet(&QuLHC);
  struct TableLine {
    db::TTable* table;
    const char* name;
  };
  // One list drives both the table setup and, further down, the pairing of tables with their
  // grids. TU_LHC is in it too, although DetailTables leaves it out.
  const TableLine tables[] = {{&TU_LHC, "LHC"},           {&TU_MAJETEK, "MAJETEK"},     {&TU_POROST, "POROST"},
                              {&TU_PREKRYV, "PREKRYV"},   {&TU_POROST_SKUP, "POROST_SKUP"}, {&TU_ETAZ, "ETAZ"},
                              {&TU_DREVINA, "DREVINA"},   {&TU_SKODY, "SKODY"},         {&TU_DREV_ZALES, "DREV_ZALES"},
                              {&TU_BEZLESI, "BEZLESI"},   {&TU_JINE_POZ, "JINE_POZ"},   {&TU_PARC_PL_JP, "PARC_PL_JP"}};
  for (const TableLine& t : tables) {
    t.table->Name = std::string("TU_") + t.name;
    t.table->SetDatabaseName("LHP_ORAC");
    t.table->SetTableName(t.name);
  }
  // The two arrays are matched by position, so a query added to one needs its name at the same
  // place in the other.
  db::TQuery* queries[] = {&Query1, &Query2, &QuNact, &QuPorost, &QuPrekryv, &QuPorost_Skup, &QuEtaz,
                           &QuDrevina, &QuSkody, &QuDrev_Zales, &QuBezlesi, &QuJine_Poz};
  const char* queryNames[] = {"Query1", "Query2", "QuNact", "QuPorost", "QuPrekryv", "QuPorost_Skup", "QuEtaz",
                              "QuDrevina", "QuSkody", "QuDrev_Zales", "QuBezlesi", "QuJine_Poz"};
  for (size_t i = 0; i < std::size(queries); ++i) {
    queries[i]->Name = queryNames[i];
    queries[i]->SetDatabaseName("LHP_ORAC");
  }
  SQuery1.SetDataSet(&Query1);

  // The controls have to exist before the lookups by name that follow; the pointers kept here
  // refer to controls the form owns.
  BuildControls(*this, FU_DTB_LESControls());
  GU_LHC = &ControlByName<TDBGrid>(*this, "GU_LHC");
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  Edit1 = &ControlByName<TEdit>(*this, "Edit1");
  RichEdit1 = &ControlByName<TRichEdit>(*this, "RichEdit1");
  GU_LHC->SetDataSource(&SU_LHC);
  DBGrid1->SetDataSource(&SQuery1);
  for (size_t i = 0; i < std::size(tables); ++i) {
    // The grids keep plain pointers to these sources. Each source is allocated on its own, so its
    // address stays the same when the vector grows.
    tableSources_.push_back(std::make_unique<db::TDataSource>(tables[i].table));
    ControlByName<TDBGrid>(*this, ("GTU_" + std::string(tables[i].name)).c_str()).SetDataSource(tableSources_.back().get());
  }

  // Finds a button by name, records it for SetButtonsEnabled and connects its operation. The
  // handler captures the operation and the flag by value, because the parameters of bind are gone
  // by the time of the click.
  auto bind = [this](const char* name, void (TFU_DTB_LES::*operation)(), bool useEdit1) {
    TButton& button = ControlByName<TButton>(*this, name);
    buttons_.push_back(&button);
    button.OnClick = [this, operation, useEdit1](TObject*) { ButtonClick(operation, useEdit1); };
  };
  bind("BZobrazLHC", &TFU_DTB_LES::OpenLHCTable, true);
  bind("BKopirujLHC", &TFU_DTB_LES::CopyUnit, false);
  bind("BPrecislujLHC", &TFU_DTB_LES::RenumberUnit, false);
  bind("BZrusLHC", &TFU_DTB_LES::DeleteUnit, false);
  bind("BLHCVybery", &TFU_DTB_LES::OpenPartsWindow, false);
  bind("BVybCarka", &TFU_DTB_LES::FindApostropheTexts, false);
  bind("BBezVazeb", &TFU_DTB_LES::ClearTableLinks, true);

  // The list is opened when the window is shown and not in the constructor, so creating the form
  // needs no database. Opening an already active list again does nothing to it.
  OnShow = [this](TObject*) {
    ui::Guarded(this, [this] {
      progress_ = edit1Box_.get();
      TBusy busy(*this);
      OpenLHCTable();
    });
  };
}

TFU_DTB_LES::~TFU_DTB_LES() {
  progress_ = nullptr;  // the box of another owner may be gone already
  // The child windows go first, while this form is still complete.
  partsWindows_.clear();
  try {
    // Has to run before the components are destroyed: it raises the busy counter, and that
    // disables and enables the buttons through buttons_.
    CloseUnitTables();
  } catch (...) {
    // Going away: a failing commit leaves nothing to report to.
  }
  // The grids go before the data sources they show.
  DestroyComponents();
  GU_LHC = DBGrid1 = nullptr;
  Edit1 = nullptr;
  RichEdit1 = nullptr;
  // These pointers refer to destroyed buttons now, so nothing may find them here any more.
  buttons_.clear();
}

// Entry point for all bound buttons. With useEdit1 the progress goes to this form's own box;
// without it the target stays as it was last set, which may be a box of another owner.
void TFU_DTB_LES::ButtonClick(void (TFU_DTB_LES::*operation)(), bool useEdit1) {
  if (busy_ > 0 || !operation) return;
  ui::Guarded(this, [&] {
    if (useEdit1) progress_ = edit1Box_.get();
    TBusy busy(*this);
    (this->*operation)();
  });
}

// Nested use is expected, and only the outermost guard switches the buttons. SetTableLinks raises
// the counter to 1 and CloseUnitTables inside it to 2; on the way back to 1 the buttons stay
// disabled, and at 0 they are enabled. As the release is in the destructor, it also happens when
// an exception passes through.
TFU_DTB_LES::TBusy::TBusy(TFU_DTB_LES& form) : form_(form) {
  if (form_.busy_++ == 0) form_.SetButtonsEnabled(false);
}

TFU_DTB_LES::TBusy::~TBusy() {
  if (--form_.busy_ == 0) form_.SetButtonsEnabled(true);
}

void TFU_DTB_LES::SetButtonsEnabled(bool enabled) {
  for (TButton* b : buttons_) b->SetEnabled(enabled);
}

void TFU_DTB_LES::Progress(const std::string& text) { ShowStatusText(text, progress_); }

// The order matters to OpenUnitTables, which opens the tables in this sequence, the owners before
// the stands and their parts. TU_LHC is not included, because the list of units is read through
// QuLHC.
std::vector<db::TTable*> TFU_DTB_LES::DetailTables() {
  return {&TU_MAJETEK, &TU_POROST, &TU_PREKRYV, &TU_POROST_SKUP, &TU_ETAZ,    &TU_DREVINA,
          &TU_SKODY,   &TU_DREV_ZALES, &TU_BEZLESI, &TU_JINE_POZ,   &TU_PARC_PL_JP};
}

// Together with CommitIfOpen this keeps at most one transaction open on the connection, so
// operations can call either one without knowing the current state.
void TFU_DTB_LES::StartTransactionIfNone() {
  if (!LHP_DATABASE.InTransaction()) LHP_DATABASE.StartTransaction();
}

void TFU_DTB_LES::CommitIfOpen() {
  if (LHP_DATABASE.InTransaction()) LHP_DATABASE.Commit();
}

// Can be called repeatedly: the connection, the transaction and the query are each started only
// when needed. If the connection fails, a message is shown and the list stays as it was.
void TFU_DTB_LES::OpenLHCTable() {
  TBusy busy(*this);
  if (!ConnectLHPDatabase(&LHP_DATABASE, "LHP", "LHP", progress_)) {
    rtl::ShowMessage("Databáze LHC nebude otevřena.");
    return;
  }
  Progress("Přihašení do databáze");
  StartTransactionIfNone();
  Progress("Otvírám tabulku QuLHC");
  if (!QuLHC.Active()) QuLHC.Open();
  // The grid is fitted to the window only when the window is visible. This also brings back the
  // full size after OpenUnitTables has shrunk the grid.
  if (Visible()) {
    GU_LHC->SetWidth(Width() - 40);
    GU_LHC->SetHeight(Height() - GU_LHC->Top() - 80);
    Progress("Tabulka LHC nastavena.");
  }
}

// Closes the tables from the most detailed up to LHC, then commits and only then disconnects. Work
// still pending is therefore committed, not rolled back; a caller that wants to discard changes
// has to do so before calling this.
void TFU_DTB_LES::CloseUnitTables() {
  TBusy busy(*this);
  const std::pair<db::TTable*, const char*> order[] = {
      {&TU_PREKRYV, "Zavíráni tabulek PREKRYV "},       {&TU_SKODY, "Zavíráni tabulky SKODY"},
      {&TU_DREV_ZALES, "Zavíráni tabulky DREV_ZALES"},   {&TU_BEZLESI, "Zavíráni tabulky BEZLESI"},
      {&TU_JINE_POZ, "Zavíráni tabulky JINE_POZ"},       {&TU_PARC_PL_JP, "Zavíráni tabulky PARC_PL_JP"},
      {&TU_DREVINA, "Zavíráni tabulek DREVINA"},         {&TU_ETAZ, "Zavíráni tabulky ETAZ"},
      {&TU_POROST_SKUP, "Zavíráni tabulky POROST_SKUP"}, {&TU_POROST, "Zavíráni tabulky POROST"},
      {&TU_MAJETEK, "Zavíráni tabulky MAJETEK"},         {&TU_LHC, "Zavíráni tabulky LHC "}};
  for (const auto& [table, text] : order) {
    Progress(text);
    table->Close();
  }
  if (LHP_DATABASE.InTransaction()) {
    Progress("Zavíráni tabulky commit");
    LHP_DATABASE.Commit();
  }
  LHP_DATABASE.Close();
  Progress("Tabulky zavřeny");
}

// Returns early when the connection fails, with a message but no exception. Callers that go on to
// use the tables or the list therefore cannot assume they are open.
void TFU_DTB_LES::OpenUnitTables() {
  TBusy busy(*this);
  GU_LHC->SetWidth(2200);
  GU_LHC->SetHeight(41);
  Progress("Přihašení do databáze");
  if (!ConnectLHPDatabase(&LHP_DATABASE, "LHP", "LHP", progress_)) {
    rtl::ShowMessage("V datbázi LHC nebudou tabulky otevřeny.");
    return;
  }
  Progress("Otvírání tabulek ");
  StartTransactionIfNone();
  Progress("Otvírám tabulku QuLHC");
  // The list may have been closed together with the connection, so it is opened again only if it
  // is no longer active.
  if (!QuLHC.Active()) QuLHC.Open();
  for (db::TTable* table : DetailTables()) {
    Progress("Otvírám tabulku " + table->Name);
    table->Open();
  }
  Progress("Tabulky otevřeny ");
}

// Makes the linked tables follow the list: each shows only the rows whose LHC_KOD and LHC_KOD_ID
// equal those of the current row in QuLHC. TU_PARC_PL_JP is not among them and keeps its own
// settings.
void TFU_DTB_LES::SetTableLinks() {
  TBusy busy(*this);
  // The list's row is found again by its key after the reconnection.
  bool hadRow = QuLHC.Active() && !QuLHC.IsEmpty();
  // The key is copied as values while the query is still open. After CloseUnitTables the fields
  // may no longer be readable.
  std::vector<db::Value> key;
  if (hadRow) key = {db::Value::Int(QuLHC.FieldByName("LHC_KOD").AsInteger()), db::Value::Int(QuLHC.FieldByName("LHC_KOD_ID").AsInteger())};
  CloseUnitTables();
  Progress("Probíhá nastavení vazeb pro LHC");
  for (db::TTable* table : {&TU_POROST, &TU_MAJETEK, &TU_PREKRYV, &TU_POROST_SKUP, &TU_ETAZ, &TU_DREVINA, &TU_SKODY,
                            &TU_DREV_ZALES, &TU_BEZLESI, &TU_JINE_POZ}) {
    table->SetMasterSource(&SU_LHC);
    table->SetMasterFields(kMasterFields);
    table->SetIndexFieldNames(kMasterFields);
  }
  OpenUnitTables();
  // The list is checked once more because OpenUnitTables may have failed to connect. Without this
  // step the list could stand on another unit, and the linked tables would follow it.
  if (hadRow && QuLHC.Active()) QuLHC.Locate(kMasterFields, key);
  Progress("Vazby pro LHC nastaveny");
}

// Undoes SetTableLinks for all detail tables, so that they show the rows of all units. The list's
// position is not restored here.
void TFU_DTB_LES::ClearTableLinks() {
  TBusy busy(*this);
  CloseUnitTables();
  Progress("Probíhá rušení vazeb");
  for (db::TTable* table : DetailTables()) {
    table->SetMasterSource(nullptr);
    table->SetMasterFields("");
    table->SetIndexFieldNames("");
  }
  OpenUnitTables();
  Progress("Vazby zruseny");
}

void TFU_DTB_LES::EmptyUnitTables() {
  TBusy busy(*this);
  // Everything is closed first because exclusive access can be requested only on a closed table.
  CloseUnitTables();
  Progress("Zajišťění exkluzivního přístupu ");
  // On failure nothing has been emptied yet, and the tables remain closed.
  if (!ConnectLHPDatabase(&LHP_DATABASE, "LHP", "LHP", progress_)) {
    rtl::ShowMessage("Tabulky nebudou vyprázdněny.");
    return;
  }
  for (db::TTable* table : DetailTables()) table->Exclusive = true;
  // Goes from dependent tables to the ones they belong to: species and damage rows before storeys,
  // storeys before stand groups, and those before stands. Each table gets its own transaction, so
  // an error halfway does not bring back the tables already emptied.
  for (db::TTable* table : {&TU_SKODY, &TU_DREVINA, &TU_DREV_ZALES, &TU_ETAZ, &TU_BEZLESI, &TU_JINE_POZ,
                            &TU_PARC_PL_JP, &TU_PREKRYV, &TU_POROST_SKUP, &TU_POROST}) {
    Progress("Probíhá vyprázdnění tabulky " + table->GetTableName());
    StartTransactionIfNone();
    table->EmptyTable();
    CommitIfOpen();
  }
  StartTransactionIfNone();
  TU_MAJETEK.EmptyTable();
  CommitIfOpen();
  if (!TU_POROST.MasterSource()) {
    Progress("Probíhá vyprázdnění tabulky LHP");
    StartTransactionIfNone();
    CommitIfOpen();
  }
  Progress("Rušení exkluzivního nastavení");
  // Exclusive use has to end before OpenUnitTables, or the reopened tables would shut out other
  // users.
  for (db::TTable* table : DetailTables()) table->Exclusive = false;
  Progress("Tabulky jsou prázdné");
  OpenUnitTables();
}

// Walks the list row by row and relies on its order by LHC_KOD and LHC_KOD_ID. If the code is
// missing, it stops at the next higher one: with units 101 and 103, a search for 102 ends on 103.
void TFU_DTB_LES::LocateUnit(int32_t lhcKod, int32_t lhcKodId) {
  TBusy busy(*this);
  // Hidden during the walk so that the grid does not follow each step.
  GU_LHC->Hide();
  // Closing and opening reads the rows again, so a unit added since the last read can be found.
  QuLHC.Close();
  QuLHC.Open();
  QuLHC.First();
  while (!QuLHC.Eof() && QuLHC.FieldByName("LHC_KOD").AsInteger() < lhcKod) QuLHC.Next();
  // The second key is compared only when the first was found. With 101-0 and 101-2 in the list, a
  // search for 101-1 stops at 101-2.
  if (!QuLHC.Eof() && QuLHC.FieldByName("LHC_KOD").AsInteger() == lhcKod)
    while (!QuLHC.Eof() && QuLHC.FieldByName("LHC_KOD_ID").AsInteger() < lhcKodId) QuLHC.Next();
  GU_LHC->Show();
}

// Leaves the table open and empty at the given path, with no exclusive lock. Exclusive access is
// needed only while the file is created.
void CreateKeyTable(db::TTable& table, const std::string& path) {
  table.Close();
  table.SetDatabaseName("");
  table.SetTableName(path);
  table.TableType = db::ttParadox;
  table.Exclusive = true;
  // Definitions from an earlier call are removed, so the same table object can be used again
  // without doubled fields.
  table.FieldDefs.Clear();
  table.FieldDefs.Add("ODD", db::ftInteger);
  table.FieldDefs.Add("DIL", db::ftString, 1);
  table.FieldDefs.Add("POR", db::ftString, 1);
  table.FieldDefs.Add("PSK", db::ftString, 20);
  table.FieldDefs.Add("ETAZ", db::ftString, 3);
  table.FieldDefs.Add("DR_ZKR", db::ftString, 3);
  table.FieldDefs.Add("ID", db::ftFloat);
  table.IndexDefs.Clear();
  // ID closes the key, so two rows with the same place and species remain distinct. Rows are
  // sorted by place first, which means ID records the order of creation and not the position in
  // the table.
  table.IndexDefs.Add("AAA", "ODD;DIL;POR;PSK;ETAZ;DR_ZKR;ID", db::ixPrimary);
  table.CreateTable();
  table.Exclusive = false;
  table.Open();
}

// Merges storeys with their species in one pass and writes one row per species, or a single row
// with an empty species for a storey without any. Storey A with species X and Y followed by a bare
// storey B gives rows 1 A X, 2 A Y and 3 B with no species.
void TFU_DTB_LES::BuildSpeciesRowTable(db::TTable& table) {
  TBusy busy(*this);
  Progress("V proceduře tabulkaDrevinychRad1");
  // Limits both tables to the current unit, which is why the comparison below needs no LHC_KOD.
  SetTableLinks();
  Progress("Tvořím tabulku TbKoIDC1");
  std::string folder = SpeciesRowTableFolder.empty() ? rtl::ProgramFolder() : SpeciesRowTableFolder;
  CreateKeyTable(table, rtl::IncludeTrailingPathDelimiter(folder) + "TBKoIDC1.DB");

  int counter = 0;
  auto text = [](db::TDataSet& ds, const char* field) { return ds.FieldByName(field).AsString(); };
  // Compares the raw texts of the five place fields. Spaces are removed only when a row is
  // written, so both tables must hold the same spelling.
  auto sameStorey = [&](db::TDataSet& storey, db::TDataSet& species) {
    for (const char* f : {"ODD", "DIL", "POR", "PSK", "ETAZ"})
      if (text(storey, f) != text(species, f)) return false;
    return true;
  };
  auto addRow = [&](db::TDataSet& storey, const std::string& species) {
    ++counter;
    Progress("Do tbKonIDC " + std::to_string(counter));
    table.Append();
    table.FieldByName("ID").SetAsFloat(counter);
    table.FieldByName("ODD").SetAsInteger(storey.FieldByName("ODD").AsInteger());
    table.FieldByName("DIL").SetAsString(text(storey, "DIL"));
    table.FieldByName("POR").SetAsString(text(storey, "POR"));
    table.FieldByName("PSK").SetAsString(RemoveSpaces(text(storey, "PSK")));
    table.FieldByName("ETAZ").SetAsString(RemoveSpaces(text(storey, "ETAZ")));
    table.FieldByName("DR_ZKR").SetAsString(RemoveSpaces(species));
    table.Post();
  };
  // Both cursors only move forward, so the merge needs the two tables in the same storey order,
  // and each species row needs its storey among those still to come.
  TU_ETAZ.First();
  TU_DREVINA.First();
  while (!TU_ETAZ.Eof()) {
    if (!TU_DREVINA.Eof() && sameStorey(TU_ETAZ, TU_DREVINA)) {
      while (!TU_DREVINA.Eof() && sameStorey(TU_ETAZ, TU_DREVINA)) {
        addRow(TU_ETAZ, text(TU_DREVINA, "DR_ZKR"));
        TU_DREVINA.Next();
      }
    } else {
      addRow(TU_ETAZ, "");
    }
    TU_ETAZ.Next();
  }
}

// Works as a switch: while the result grid is visible, a click hides it and returns to the list;
// otherwise the search runs and leaves the grid on screen.
void TFU_DTB_LES::FindApostropheTexts() {
  TBusy busy(*this);
  if (DBGrid1->Visible()) {
    DBGrid1->Hide();
    Query1.Close();
    GU_LHC->Show();
    return;
  }
  GU_LHC->Hide();
  RichEdit1->Lines().Clear();
  // Reads the table in slices of 100 codes, so that no single result gets too large and progress
  // can be shown. The upper bound is excluded: i = 1000 covers 100000 to 100099 and i = 1001
  // starts at 100100, so no row is read twice.
  for (int64_t i = 1000; i <= 10000; ++i) {
    Progress("LHC " + std::to_string(100 * i) + "-" + std::to_string(100 * i + 100));
    Query1.Close();
    Query1.SQL.Clear();
    Query1.LogText.Clear();
    Query1.Params.Clear();
    Query1.SQL.Add("select LHC_KOD,LHC_KOD_ID,ODD,DIL,POR,PSK,PSK_P,PSK_TEXT from POROST_SKUP");
    Query1.SQL.Add("where LHC_KOD_ID=0 and LHC_KOD>=:LHC_OD and LHC_KOD<:LHC_DO");
    Query1.ParamByName("LHC_OD").SetAsInteger(100 * i);
    Query1.ParamByName("LHC_DO").SetAsInteger(100 * i + 100);
    Query1.Open();
    DBGrid1->SetWidth(Width() - 40);
    DBGrid1->SetHeight(Height() - DBGrid1->Top() - 80);
    DBGrid1->Show();
    // Keeps the grid from following the cursor through each row of the slice; it is paired with
    // EnableControls after the loop.
    Query1.DisableControls();
    for (Query1.First(); !Query1.Eof(); Query1.Next()) {
      if (Query1.FieldByName("PSK_TEXT").AsString().find('\'') == std::string::npos) continue;
      // Each hit becomes a condition beginning with "or", so the lines can be joined to a where
      // clause. The two numbers stand bare and the text fields in quotes.
      RichEdit1->Lines().Add("or( LHC_KOD=" + Query1.FieldByName("LHC_KOD").AsString() +
                             " and ODD=" + Query1.FieldByName("ODD").AsString() + " and DIL='" +
                             Query1.FieldByName("DIL").AsString() + "' and POR='" + Query1.FieldByName("POR").AsString() +
                             "' and PSK='" + Query1.FieldByName("PSK").AsString() + "' )");
    }
    Query1.EnableControls();
    Query1.Close();
  }
}

// Opens a separate window for the current unit. Several can be open at once, and this form owns
// them all.
void TFU_DTB_LES::OpenPartsWindow() {
  if (!QuLHC.Active() || QuLHC.IsEmpty()) return;
  // Windows no longer visible are destroyed here, on the next opening, and not at the moment they
  // are closed.
  std::erase_if(partsWindows_, [](const std::unique_ptr<TFDtbVyb>& w) { return !w->Visible(); });
  auto window = std::make_unique<TFDtbVyb>();
  window->LLHC_KOD->SetCaption(QuLHC.FieldByName("LHC_KOD").AsString());
  window->LLHC_KOD_ID->SetCaption(QuLHC.FieldByName("LHC_KOD_ID").AsString());
  window->LLHC_NAZ->SetCaption(QuLHC.FieldByName("LHC_NAZ").AsString());
  window->SetCaption("Výběry " + window->LLHC_KOD->Caption() + "-" + window->LLHC_KOD_ID->Caption() + " " +
                     window->LLHC_NAZ->Caption());
  // The login of the list's connection.
  window->LHP_DATABASE.AliasName = LHP_DATABASE.AliasName;
  window->LHP_DATABASE.SessionName = LHP_DATABASE.SessionName;
  window->LHP_DATABASE.Params.Lines = LHP_DATABASE.Params.Lines;
  // Tested after the login has been copied, since the window has its own database object. If the
  // test fails, the window is destroyed on return without having been shown.
  if (!window->CheckUnitConnection()) return;
  // Ownership moves to the form before Show, so the window outlives this method. The local pointer
  // is empty from here on, hence the access through back.
  partsWindows_.push_back(std::move(window));
  partsWindows_.back()->Show();
}
