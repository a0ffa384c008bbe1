/*
 * Shows and edits two database tables of soil-improving and stabilising tree species: an upper
 * one, opened without a check that it exists, and a lower one that may be missing. ShowMzdTables
 * runs the dialog: Otevri opens the tables in the folder and sets the layout, the buttons copy
 * rows of the upper table or create and delete the lower one, and pending edits are posted at the
 * end. The caption of Button2 records whether the lower table exists, and LowerShown and
 * LowerHidden switch caption and layout together. Slozka is set by Otevri, which therefore has to
 * run before the buttons are used.
 */
#include "codelists/AmeliorantTable.h"
#include "codelists/PlanningTables.h"
#include "db/Query.h"
#include "db/TableFile.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "silvarex/ManagementSetEditors.h"
#include "store/RowCopy.h"
#include "ui/DBGrids.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"
#include "unit/DotazF1.h"

const TClassInfo& TFSP_MzdHs::StaticClass() {
  return rtl::PlainClassInfo<TFSP_MzdHs>("TFSP_MzdHs", TForm::StaticClass(), "FSP_MzdHs");
}

namespace {

constexpr const char* kUpper = "MEL_DREV.DB";
constexpr const char* kLower = "MelDRVyhl.DB";
constexpr const char* kLowerNew = "MelDRVyh2.DB";
constexpr int kUpperTopHeight = 70;
constexpr int kLowerShownHeight = 289;

// Posts a pending edit or insert. If the post fails, Cancel drops the change, so a bad record
// cannot stop the window from closing. In any other state nothing happens, so repeated calls do no
// harm.
void PostIgnoringErrors(db::TTable& table) {
  try {
    if (table.State() == db::dsEdit || table.State() == db::dsInsert) table.Post();
  } catch (const std::exception&) {
    try {
      table.Cancel();
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

const std::vector<TControlRow>& FSP_MzdHsControls() {
  // The constructor looks these names up with ControlByName, and Button2Click compares the caption
  // of Button2, so a change here has to be made there as well.
  static const std::vector<TControlRow> rows = {
      {&TPanel::StaticClass, "Panel1", "", 0, 311, 900, 289, "", TAlign::alBottom},
      {&TPanel::StaticClass, "Panel2", "Panel1", 1, 1, 898, 33, "", TAlign::alTop},
      {&TLabel::StaticClass, "Label1", "Panel2", 8, 9, 560, 16, ""},
      {&TButton::StaticClass, "Button1", "Panel2", 590, 4, 130, 25, "Zkopiruj soubor"},
      {&TButton::StaticClass, "Button2", "Panel2", 728, 4, 160, 25, "Vytvoř dolní tabulku"},
      {&TDBGrid::StaticClass, "DBGrid2", "Panel1", 1, 34, 898, 254, nullptr, TAlign::alClient},
      {&TDBGrid::StaticClass, "DBGrid1", "", 0, 0, 900, 311, nullptr, TAlign::alClient},
  };
  return rows;
}

TFSP_MzdHs::TFSP_MzdHs(TComponent* owner) : TForm(owner) {
  SetName("FSP_MzdHs");
  SetCaption("Meliorační a zpevňující dřeviny dle hospodářských souborů a les. typů");
  SetClientWidth(900);
  SetClientHeight(600);
  SetPosition(TPosition::poScreenCenter);
  BuildControls(*this, FSP_MzdHsControls());
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  Panel1 = &ControlByName<TPanel>(*this, "Panel1");
  Panel2 = &ControlByName<TPanel>(*this, "Panel2");
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Button1 = &ControlByName<TButton>(*this, "Button1");
  Button2 = &ControlByName<TButton>(*this, "Button2");
  DBGrid2 = &ControlByName<TDBGrid>(*this, "DBGrid2");
  DBGrid1->SetDataSource(&DataSource1);
  DBGrid2->SetDataSource(&DataSource2);
  // Button1Click posts through this handler too, so copied rows get the same LT form as typed
  // ones. A table without an LT field is passed over.
  Table1.BeforePost = [](db::TDataSet& ds) {
    if (db::TField* lt = ds.FindField("LT")) lt->SetAsString(MzdLtWithX(lt->AsString()));
  };
  Button1->OnClick = [this](TObject*) { Button1Click(); };
  Button2->OnClick = [this](TObject*) { Button2Click(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
}

TFSP_MzdHs::~TFSP_MzdHs() {
  // The data sources are destroyed before the base form, so the grids have to let go of them
  // first.
  DBGrid1->SetDataSource(nullptr);
  DBGrid2->SetDataSource(nullptr);
}

// Trims, converts to upper case and makes the text end in " X": "1a" gives "1A X", and "1A X"
// comes back unchanged, so posting a row twice adds nothing. A text of one character or none gives
// just " X".
std::string MzdLtWithX(const std::string& lt) {
  const std::string text = rtl::AnsiUpperCase(rtl::Trim(lt));
  if (text.size() <= 1) return " X";
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, " X") == 0) return text;
  return text + " X";
}

void TFSP_MzdHs::LowerShown() {
  Button2->SetCaption("Smaž dolní tabulku");
  // The upper grid leaves alClient before the panel takes it, so the two never compete for the
  // same space.
  DBGrid1->SetAlign(TAlign::alTop);
  DBGrid1->SetHeight(kUpperTopHeight);
  Panel1->SetAlign(TAlign::alClient);
}

void TFSP_MzdHs::LowerHidden() {
  Panel1->SetAlign(TAlign::alBottom);
  // Leaves just the button bar visible. The extra 2 makes room for the one-pixel edge above and
  // below Panel2, so a bar 33 high gives 35.
  Panel1->SetHeight(Panel2->Height() + 2);
  Button2->SetCaption("Vytvoř dolní tabulku");
  DBGrid1->SetAlign(TAlign::alClient);
}

void TFSP_MzdHs::Otevri(const std::string& phsFolder, bool blok) {
  Slozka = phsFolder;
  Table1.SetDatabaseName(phsFolder);
  Table1.SetTableName(kUpper);
  Table1.ReadOnly = blok;
  Table1.Open();
  const bool upperRows = Table1.RecordCount() > 0;
  if (upperRows) Label1->SetCaption("Horní tabulka vyplněna. Mzd se určuje podle horní tabulky");
  if (rtl::FileExists(rtl::IncludeTrailingPathDelimiter(phsFolder) + kLower)) {
    Table2.SetDatabaseName(phsFolder);
    Table2.SetTableName(kLower);
    Table2.ReadOnly = blok;
    Table2.Open();
    Panel1->SetHeight(kLowerShownHeight);
    Button2->SetCaption("Smaž dolní tabulku");
    // With rows in the upper table the lower one stays a bottom panel; with none it gets the main
    // space.
    if (!upperRows) {
      Label1->SetCaption("Horní tabulka prázdná, dolní vyplněna. Mzd se určuje podle dolní tabulky");
      LowerShown();
    }
  } else {
    Panel1->SetHeight(Panel2->Height() + 2);
    if (!upperRows)
      Label1->SetCaption(
          "Horní tabulka prázdná, dolní neexistuje. Mzd se určuje podle natvrdo zabudovaných vyhláškových procent.");
  }
}

void TFSP_MzdHs::Button1Click() {
  if (!Table1.Active() || Table1.IsEmpty()) return;
  // The query below reads the stored table, so an unposted change has to be written first.
  PostIgnoringErrors(Table1);
  db::TQuery q;
  q.SetDatabaseName(Table1.GetDatabaseName());
  q.SQL.Add("SELECT * from " + SqlTableName(Table1));
  q.SQL.Add("where Cislo_HS=:Cislo_HS");
  q.ParamByName("Cislo_HS").Value = Table1.FieldByName("Cislo_HS").Value();
  q.Open();
  // The rows are collected and the query closed before the first Append, so the new copies cannot
  // turn up among the rows being read.
  std::vector<std::vector<db::Value>> rows;
  for (q.First(); !q.Eof(); q.Next()) {
    std::vector<db::Value> row;
    for (int i = 0; i < q.FieldCount(); ++i) row.push_back(q.Fields(i).Value());
    rows.push_back(std::move(row));
  }
  q.Close();
  for (const auto& row : rows) {
    Table1.Append();
    // Values are matched by position, which relies on SELECT * giving the fields in the order of
    // Table1.
    for (int i = 0; i < Table1.FieldCount() && i < int(row.size()); ++i) Table1.Fields(i).SetValue(row[size_t(i)]);
    db::TField& hs = Table1.FieldByName("Cislo_HS");
    // The copy gets a number of its own: 123 becomes 10123.
    hs.SetAsFloat(hs.AsFloat() + 10000);
    Table1.Post();
  }
}

void TFSP_MzdHs::CreateLowerTable() {
  const std::string folder = rtl::IncludeTrailingPathDelimiter(Slozka);
  const std::string path = folder + kLower;
  if (rtl::FileExists(path)) {
    if (AskDotazF1("Dotaz na uložení.", "Tabulka \"" + path + "\" existuje.", "Mám ji přepsat?", "", true) !=
        rtl::mrYes)
      return;
    // The old table is replaced only by a complete new one (below).
    Table2.Close();
  }
  {
    db::TTable t;
    // The table is filled under a temporary name, so a failure while filling leaves the file under
    // the final name untouched.
    t.SetTableName(folder + kLowerNew);
    t.FieldDefs.Add("oHS", db::ftInteger);
    t.FieldDefs.Add("LT", db::ftString, 255);
    t.FieldDefs.Add("hDR", db::ftString, 3);
    t.FieldDefs.Add("p", db::ftInteger);
    t.FieldDefs.Add("DR", db::ftString, 255);
    t.CreateTable();
    t.Open();
    // The built-in records are numbered from 1, not 0.
    for (int i = 1; i <= AmeliorantRecordCount; ++i) {
      strlt_MZD row;
      GetBuiltInMZDRow(i, row);
      t.Append();
      t.FieldByName("oHS").SetAsInteger(row.oHS);
      t.FieldByName("LT").SetAsString(row.LT);
      t.FieldByName("hDR").SetAsString(row.hDR);
      t.FieldByName("p").SetAsInteger(row.p);
      t.FieldByName("DR").SetAsString(row.DR);
      t.Post();
    }
    t.Close();
  }
  db::TableFile::CopyFamily(folder + kLowerNew, path);
  db::TableFile::DeleteTable(folder + kLowerNew);
  Table2.Close();
  Table2.SetDatabaseName(Slozka);
  Table2.SetTableName(kLower);
  Table2.ReadOnly = false;
  Table2.Open();
  LowerShown();
}

void TFSP_MzdHs::DeleteLowerTable() {
  const std::string path = rtl::IncludeTrailingPathDelimiter(Slozka) + kLower;
  if (!rtl::FileExists(path)) return;
  if (AskDotazF1("Dotaz na smazání.", "Mám opravdu smazat tabulku \"" + path + "\" ?", "", "", true) != rtl::mrYes)
    return;
  Table2.Close();
  Table2.SetDatabaseName(Slozka);
  Table2.SetTableName(kLower);
  // A failed table delete is passed over, because the next step removes the main file directly if
  // it is still there.
  try {
    Table2.DeleteTable();
  } catch (const std::exception&) {
  }
  if (rtl::FileExists(path)) rtl::DeleteFile(path);
  LowerHidden();
}

void TFSP_MzdHs::Button2Click() {
  // The caption is the switch between the two actions, so it has to match the text set in
  // LowerHidden and the control list exactly.
  if (Button2->Caption() == "Vytvoř dolní tabulku") CreateLowerTable();
  else DeleteLowerTable();
}

void TFSP_MzdHs::FormClose() {
  PostIgnoringErrors(Table1);
  PostIgnoringErrors(Table2);
}

void ShowMzdTables(const std::string& phsFolder, bool blok) {
  TFSP_MzdHs dialog;
  dialog.Otevri(phsFolder, blok);
  dialog.ShowModal();
  PostIgnoringErrors(dialog.Table1);
  try {
    dialog.Table1.Close();
  } catch (const std::exception&) {
  }
}
