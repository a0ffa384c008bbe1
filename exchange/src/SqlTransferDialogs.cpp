/*
 * Lays out five small forms from static tables of control rows and shows them modally, or hands
 * them to a replacement runner when one is set. Each constructor passes its table to BuildControls
 * and then fetches the controls it needs by name, so the names in a table and in its constructor
 * must agree. Answers come back through the form itself: the modal result, the Ano flag and the
 * text of the edits, which callers read after ShowSqlDialog returns. Grid forms show a data set
 * through a data source, and the controls must be destroyed before that source is.
 */
#include "exchange/SqlTransferDialogs.h"

#include "db/Table.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"

namespace {
// The runner is a function-local static, so it is constructed on first use and can be set during
// static initialisation elsewhere. Until then it is empty, which ShowSqlDialog takes as a request
// for the real modal window.
TSqlDialogRunner& SqlDialogRunner() {
  static TSqlDialogRunner runner;
  return runner;
}
}  // namespace

void SetSqlDialogRunner(TSqlDialogRunner runner) { SqlDialogRunner() = std::move(runner); }

// With a runner set, the steps around a modal show are done by hand: the result is cleared, OnShow
// is fired, the runner acts on the form and the result is read. OnShow must fire here because the
// forms reset Ano in it.
int ShowSqlDialog(TForm& dialog) {
  if (!SqlDialogRunner()) return dialog.ShowModal();
  // Clearing first keeps the mrOk of an earlier run of the same form from passing for the answer
  // to this one.
  dialog.SetModalResult(rtl::mrNone);
  if (dialog.OnShow) dialog.OnShow(&dialog);
  SqlDialogRunner()(dialog);
  // A runner that triggers no button leaves mrNone, which is reported as a cancel, so callers get
  // a definite answer.
  if (dialog.ModalResult() == rtl::mrNone) dialog.SetModalResult(rtl::mrCancel);
  return dialog.ModalResult();
}

// "Zadej LHC" ---------------------------------------------------------------

const TClassInfo& TFVybLHCID::StaticClass() {
  return rtl::PlainClassInfo<TFVybLHCID>("TFVybLHCID", TForm::StaticClass(), "FVybLHCID");
}

// The constructor looks up ELHC_KOD, ELHC_KOD_ID, BOK and BStorno by the names given here;
// renaming a row means changing the lookup too.
const std::vector<TControlRow>& FVybLHCIDControls() {
  static const std::vector<TControlRow> lines = {
      {&TLabel::StaticClass, "Label1", "", 16, 20, 80, 13, "LHC_KOD :"},
      {&TLabel::StaticClass, "Label2", "", 16, 52, 80, 13, "LHC_KOD_ID :"},
      {&TEdit::StaticClass, "ELHC_KOD", "", 104, 16, 121, 21, nullptr},
      {&TEdit::StaticClass, "ELHC_KOD_ID", "", 104, 48, 121, 21, nullptr},
      {&TButton::StaticClass, "BOK", "", 24, 88, 75, 25, "OK"},
      {&TButton::StaticClass, "BStorno", "", 136, 88, 75, 25, "Storno"},
  };
  return lines;
}

TFVybLHCID::TFVybLHCID(TComponent* owner) : TForm(owner) {
  SetCaption("Zadej LHC");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  SetBounds(0, 0, 256, 160);
  BuildControls(*this, FVybLHCIDControls());
  ELHC_KOD = &ControlByName<TEdit>(*this, "ELHC_KOD");
  ELHC_KOD_ID = &ControlByName<TEdit>(*this, "ELHC_KOD_ID");
  // The flag is cleared at every show, so closing the window without a button counts as no, even
  // after an earlier accepted show.
  OnShow = [this](TObject*) { Ano = false; };
  TButton& ok = ControlByName<TButton>(*this, "BOK");
  ok.Default = true;
  // Both entries must parse as 32-bit integers. The parsed numbers are dropped; the caller reads
  // the edits, which is why the trimmed text is written back first. For example " 123 " becomes
  // "123" and passes, while "12a" brings the message and leaves the modal result unset, so the
  // dialog stays open for correction.
  ok.OnClick = [this](TObject*) {
    ELHC_KOD->SetText(rtl::Trim(ELHC_KOD->Text()));
    ELHC_KOD_ID->SetText(rtl::Trim(ELHC_KOD_ID->Text()));
    int32_t kod = 0, id = 0;
    if (rtl::TryStrToInt(ELHC_KOD->Text(), kod) && rtl::TryStrToInt(ELHC_KOD_ID->Text(), id)) {
      Ano = true;
      SetModalResult(rtl::mrOk);
    } else {
      rtl::ShowMessage("Zadání není v pořádku.");
    }
  };
  TButton& storno = ControlByName<TButton>(*this, "BStorno");
  storno.Cancel = true;
  storno.OnClick = [this](TObject*) {
    Ano = false;
    SetModalResult(rtl::mrCancel);
  };
}

// "Ukončení transakce" --------------------------------------------------------

const TClassInfo& TFUkonTrans::StaticClass() {
  return rtl::PlainClassInfo<TFUkonTrans>("TFUkonTrans", TForm::StaticClass(), "FUkonTrans");
}

const std::vector<TControlRow>& FUkonTransControls() {
  static const std::vector<TControlRow> lines = {
      {&TButton::StaticClass, "BAno", "", 16, 16, 290, 25, "ANO - provést definitivně změny"},
      {&TButton::StaticClass, "BNe", "", 16, 56, 290, 25, "NE - žádná ze změn nebude provedena"},
  };
  return lines;
}

TFUkonTrans::TFUkonTrans(TComponent* owner) : TForm(owner) {
  SetCaption("Ukončení transakce");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  SetBounds(0, 0, 330, 130);
  BuildControls(*this, FUkonTransControls());
  OnShow = [this](TObject*) { Ano = false; };
  ControlByName<TButton>(*this, "BAno").OnClick = [this](TObject*) {
    Ano = true;
    SetModalResult(rtl::mrOk);
  };
  // Ano needs no assignment here, since OnShow has already made it false and only BAno raises it.
  ControlByName<TButton>(*this, "BNe").OnClick = [this](TObject*) { SetModalResult(rtl::mrCancel); };
}

// "Výběr ODD_ID" ----------------------------------------------------------------

const TClassInfo& TFVyODDID::StaticClass() {
  return rtl::PlainClassInfo<TFVyODDID>("TFVyODDID", TForm::StaticClass(), "FVyODDID");
}

const std::vector<TControlRow>& FVyODDIDControls() {
  static const std::vector<TControlRow> lines = {
      {&TLabel::StaticClass, "Label1", "", 16, 12, 140, 13, "Byla nalezena oddělění :"},
      {&TLabel::StaticClass, "LODD", "", 164, 12, 60, 13, ""},
      {&TLabel::StaticClass, "Label2", "", 16, 32, 140, 13, "s níže uvedenými  ID:"},
      {&TDBGrid::StaticClass, "DBGrid1", "", 16, 52, 250, 150, nullptr},
      {&TLabel::StaticClass, "Label3", "", 16, 216, 140, 13, "Nové nahrávat s ODD_ID:"},
      {&TEdit::StaticClass, "EODD_IDNove", "", 164, 212, 80, 21, nullptr},
      {&TButton::StaticClass, "BOK", "", 100, 248, 75, 25, "OK"},
  };
  return lines;
}

// BOK closes the form through its ModalResult property and has no handler, so the text of
// EODD_IDNove is handed on as typed and its checking is up to the caller.
TFVyODDID::TFVyODDID(TComponent* owner) : TForm(owner) {
  SetCaption("Výběr ODD_ID");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  SetBounds(0, 0, 290, 320);
  BuildControls(*this, FVyODDIDControls());
  LODD = &ControlByName<TLabel>(*this, "LODD");
  EODD_IDNove = &ControlByName<TEdit>(*this, "EODD_IDNove");
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  DBGrid1->SetDataSource(&DataSource1);
  TButton& ok = ControlByName<TButton>(*this, "BOK");
  ok.Default = true;
  ok.ModalResult = rtl::mrOk;
}

// C++ destroys the members of a class before its base, so without this call DataSource1 would be
// gone while DBGrid1 still referred to it.
TFVyODDID::~TFVyODDID() {
  // The grid goes before the data source it shows.
  DestroyComponents();
}

// "Tabulka rozdílů" ---------------------------------------------------------------

const TClassInfo& TFZobrTable::StaticClass() {
  return rtl::PlainClassInfo<TFZobrTable>("TFZobrTable", TForm::StaticClass(), "FZobrTable");
}

// The heights add up from the top: Panel1 fills 0 to 41, the grid the next 491 up to 532, and
// Panel2 the last 25 up to 557. The labels inside the panels have positions relative to their
// panel.
const std::vector<TControlRow>& FZobrTableControls() {
  static const std::vector<TControlRow> lines = {
      {&TPanel::StaticClass, "Panel1", "", 0, 0, 792, 41, "", TAlign::alTop},
      {&TLabel::StaticClass, "LZdroj1", "Panel1", 8, 4, 600, 13, "Zdroj1 :"},
      {&TLabel::StaticClass, "LZdroj2", "Panel1", 8, 22, 600, 13, "Zdroj2 :"},
      {&TPanel::StaticClass, "Panel2", "", 0, 532, 792, 25, "", TAlign::alBottom},
      {&TLabel::StaticClass, "LTabulka", "Panel2", 8, 6, 600, 13, "Tabulka uložena v :"},
      {&TDBGrid::StaticClass, "DBGrid1", "", 0, 41, 792, 491, nullptr, TAlign::alClient},
  };
  return lines;
}

const std::vector<TColumn>& FZobrTableColumns() {
  static const std::vector<TColumn> columns = {
      {"Poznamka", "", 207}, {"Odd", "", 33}, {"Dil", "", 0},   {"Por", "", 0},       {"Ktg", "", 0},
      {"ZvlSt", "", 0},      {"Skup", "", 77}, {"Etaz", "", 0}, {"drev", "", 0},      {"Posk", "", 0},
      {"Zales", "", 0},      {"Bzl", "", 0},   {"Jine", "", 0}, {"Ost", "", 0},       {"Vlastnost", "", 81},
      {"Hodnota1", "", 138}, {"Hodnota2", "", 146}};
  return columns;
}

TFZobrTable::TFZobrTable(TComponent* owner) : TForm(owner) {
  SetCaption("Tabulka rozdílů");
  SetBounds(50, 50, 800, 600);
  BuildControls(*this, FZobrTableControls());
  LZdroj1 = &ControlByName<TLabel>(*this, "LZdroj1");
  LZdroj2 = &ControlByName<TLabel>(*this, "LZdroj2");
  LTabulka = &ControlByName<TLabel>(*this, "LTabulka");
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  DBGrid1->SetColumns(FZobrTableColumns());
  DBGrid1->SetDataSource(&DataSource1);
}

// The same order of destruction as in TFVyODDID: controls first, then the data source member.
TFZobrTable::~TFZobrTable() { DestroyComponents(); }

// The table is left as it was found: it is opened only when inactive and closed again only in that
// case. The window is local, so the table has to be detached from its data source before either
// the window or the table's open state goes away.
void ShowComparisonTable(db::TTable& table, const std::string& source1, const std::string& source2) {
  TFZobrTable window;
  const bool opened = !table.Active();
  // Opening comes before the try block, since at this point nothing is attached and there is
  // nothing to undo if it throws.
  if (opened) table.Open();
  try {
    window.DataSource1.SetDataSet(&table);
    window.LTabulka->SetCaption("Tabulka uložena v :\"" + table.GetTableName() + "\"");
    window.LZdroj1->SetCaption("Zdroj1 :\"" + source1 + "\"");
    window.LZdroj2->SetCaption("Zdroj2 :\"" + source2 + "\"");
    ShowSqlDialog(window);
  } catch (...) {
    // The cleanup is written twice, here for exceptions and below for the normal end; a change to
    // one belongs in the other as well.
    window.DataSource1.SetDataSet(nullptr);
    if (opened) table.Close();
    throw;
  }
  window.DataSource1.SetDataSet(nullptr);
  if (opened) table.Close();
}

// The grid window ----------------------------------------------------------------

const TClassInfo& TF_Grid::StaticClass() {
  return rtl::PlainClassInfo<TF_Grid>("TF_Grid", TForm::StaticClass(), "F_Grid");
}

const std::vector<TControlRow>& F_GridControls() {
  static const std::vector<TControlRow> lines = {
      {&TDBGrid::StaticClass, "DBGrid1", "", 0, 0, 592, 373, nullptr, TAlign::alClient},
  };
  return lines;
}

// No data source is attached here; the user of the form supplies it, and the close handler
// therefore copes with its absence.
TF_Grid::TF_Grid(TComponent* owner) : TForm(owner) {
  SetBounds(100, 100, 600, 400);
  BuildControls(*this, F_GridControls());
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  // The data set is closed only when CloseDataSetOnClose is set. Both the source and its data set
  // may be null, and then closing the window touches no data.
  OnClose = [this](TObject*, TCloseAction&) {
    if (!CloseDataSetOnClose || !DBGrid1->DataSource()) return;
    if (db::TDataSet* ds = DBGrid1->DataSource()->DataSet()) ds->Close();
  };
}

TF_Grid::~TF_Grid() { DestroyComponents(); }
