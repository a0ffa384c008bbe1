/*
 * Prepares, shows and edits a table of thinning percentages, one row per species group and stand
 * condition, with a column for each age from 10 to 100 in steps of 5. A row comes either from the
 * fixed decree figures or from the thinning model, and a variant number selects how the two are
 * combined. ShowThinningTables opens or creates the table, binds it to the dialog's grid and
 * stores the two check boxes once the dialog closes. In between, each variant button replaces the
 * whole table with its set of rows. The column names procTV1 to procTV19 tie together creating,
 * filling and displaying the table.
 */
#include "db/Errors.h"
#include "rtl/Application.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "silvarex/ManagementSetEditors.h"
#include "forest/ModelSwitches.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"
#include "unit/SpeciesLookups.h"

const TClassInfo& TFSP_Probir::StaticClass() {
  return rtl::PlainClassInfo<TFSP_Probir>("TFSP_Probir", TForm::StaticClass(), "FSP_Probir");
}

namespace {

constexpr int kAges = 19;  // procTV1 .. procTV19: ages 10, 15 .. 100

// Species groups of the prepared variants.
constexpr const char* kSmrk = "SM,SMP,SMC,SMS,SMO,SME,SMX";
// The group lists are comma-separated codes that go into the DREVINA column as they stand, one
// whole list per row.
constexpr const char* kJedle = "JD,JDO,JDJ,JDK,JDV,JDX,DG";
constexpr const char* kBorovice = "BO,BOC,BKS,VJ,LMB,BOP,BOX,KOS,BL,MD,MDX";
constexpr const char* kDub = "DB,DBS,DBZ,DBC,DBP,DBB,DBX,CER,JL,JLH,JLV,OR,ORC,PL";
constexpr const char* kBuk =
    "BK,HB,JV,KL,BB,JVJ,JVX,JS,JSA,JSU,AK,BR,BRP,JR,BRK,MK,TR,STR,HR,JB,LTX,LP,LPV,LPS,OL,OLS,OLZ,OS,TP,TPC,TPX,TPS,"
    "JIV,VR,KS,KJ,PJ,LMX";

// The site series of the spruce rows.
const std::string kR =
    "((STAN_RADA='J')or(STAN_RADA='X')or(STAN_RADA='Y')or(STAN_RADA='Z')or(STAN_RADA='K')or(STAN_RADA='M')or("
    "STAN_RADA='I')or(STAN_RADA='C')or(STAN_RADA='W')or(STAN_RADA='N')or(STAN_RADA='A')or(STAN_RADA='F'))";

// Stockings: >9 (10), 9, 8, 7.
constexpr int kStockings[4] = {10, 9, 8, 7};
// Stocking 10 stands for everything above 9, while the lower ones match exactly: 10 gives (ZAKM>9)
// and 8 gives (ZAKM=8).
std::string Zakm(int stocking) { return stocking == 10 ? "(ZAKM>9)" : "(ZAKM=" + std::to_string(stocking) + ")"; }
// Narrows the stocking condition to stands with POSKOZ_R26 strictly above 69; the outer brackets
// keep the two parts together as one term.
std::string Peeled(int stocking) { return "(" + Zakm(stocking) + "and(POSKOZ_R26>69))"; }

// One line of the decree table: Proc[0] is the percentage at age 10 and Proc[18] the one at age
// 100. The order of the lines matters, because other code picks them by number: spruce takes 1 to
// 7, then the other groups start at 8, 12, 15 and 19.
struct TDecreeRow {
  const char* Drevina;
  int Stocking;
  int R;  // spruce: 1 in R, -1 outside it; others 0
  int Proc[kAges];
};

// The decree 13/1978.
const TDecreeRow kDecree1978[22] = {
    {kSmrk, 10, 1, {30, 30, 30, 30, 30, 26, 23, 21, 20, 19, 19, 18, 17, 16, 16, 15, 15, 14, 14}},
    {kSmrk, 9, 1, {23, 23, 23, 23, 23, 19, 16, 14, 13, 11, 10, 9, 9, 8, 8, 7, 6, 5, 5}},
    {kSmrk, 8, 1, {18, 18, 18, 18, 18, 14, 10, 8, 6, 4, 3, 1, 1, 0, 0, 0, 0, 0, 0}},
    {kSmrk, 7, 1, {10, 10, 10, 10, 10, 7, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {kSmrk, 10, -1, {26, 26, 26, 26, 26, 23, 20, 18, 17, 15, 14, 13, 13, 12, 12, 11, 11, 10, 10}},
    {kSmrk, 9, -1, {20, 20, 20, 20, 20, 16, 13, 11, 10, 8, 7, 6, 5, 4, 3, 2, 2, 1, 0}},
    {kSmrk, 8, -1, {13, 13, 13, 13, 13, 10, 7, 5, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {kJedle, 10, 0, {38, 38, 38, 38, 38, 34, 31, 27, 24, 21, 18, 16, 15, 13, 12, 11, 10, 9, 8}},
    {kJedle, 9, 0, {32, 32, 32, 32, 32, 28, 24, 20, 17, 14, 12, 10, 9, 7, 6, 5, 4, 3, 2}},
    {kJedle, 8, 0, {26, 26, 26, 26, 26, 22, 18, 14, 11, 8, 6, 4, 3, 1, 0, 0, 0, 0, 0}},
    {kJedle, 7, 0, {19, 19, 19, 19, 19, 15, 12, 9, 6, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {kBorovice, 10, 0, {22, 22, 22, 22, 22, 19, 16, 14, 13, 11, 10, 9, 8, 7, 7, 6, 5, 5, 5}},
    {kBorovice, 9, 0, {15, 15, 15, 15, 15, 13, 11, 9, 8, 7, 6, 5, 4, 3, 3, 2, 2, 1, 1}},
    {kBorovice, 8, 0, {8, 8, 8, 8, 8, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {kDub, 10, 0, {14, 14, 14, 14, 14, 13, 12, 11, 11, 10, 10, 9, 8, 7, 7, 7, 7, 6, 6}},
    {kDub, 9, 0, {11, 11, 11, 11, 11, 10, 9, 8, 7, 6, 6, 5, 4, 3, 3, 2, 2, 2, 2}},
    {kDub, 8, 0, {8, 8, 8, 8, 8, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {kDub, 7, 0, {4, 4, 4, 4, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {kBuk, 10, 0, {32, 32, 32, 32, 32, 29, 27, 25, 23, 21, 19, 18, 17, 15, 14, 13, 12, 11, 11}},
    {kBuk, 9, 0, {23, 23, 23, 23, 23, 21, 19, 18, 17, 15, 14, 12, 11, 10, 9, 8, 7, 6, 5}},
    {kBuk, 8, 0, {15, 15, 15, 15, 15, 14, 13, 12, 11, 10, 9, 8, 7, 5, 4, 3, 2, 1, 0}},
    {kBuk, 7, 0, {9, 9, 9, 9, 9, 7, 6, 5, 5, 4, 4, 3, 3, 1, 1, 0, 0, 0, 0}},
};

// Joins the stocking test with the site test where one applies. For stocking 9, r = 1 gives
// (ZAKM=9)and followed by the site list, r = -1 puts the list inside (not ...), and r = 0 leaves
// (ZAKM=9) alone.
std::string Condition(int stocking, int r) {
  if (r > 0) return Zakm(stocking) + "and" + kR;
  if (r < 0) return Zakm(stocking) + "and(not" + kR + ")";
  return Zakm(stocking);
}

// Row numbers count from 1, so row 8 is kDecree1978[7]. The number is not checked and must lie
// between 1 and 22.
TProbirRadek FromDecree(int rowNumber) {
  const TDecreeRow& d = kDecree1978[rowNumber - 1];
  TProbirRadek row;
  row.Drevina = d.Drevina;
  row.Podminka = Condition(d.Stocking, d.R);
  std::copy(std::begin(d.Proc), std::end(d.Proc), row.Proc);
  return row;
}

// A row valued by the thinning model: the model species at the stocking, for
// every age, with the site letter and absolute site index, no admixture reduction.
TProbirRadek FromModel(const char* drevina, std::string podminka, const char* modelSpecies, int stocking,
                       char letter, int bonA) {
  TProbirRadek row;
  row.Drevina = drevina;
  row.Podminka = std::move(podminka);
  for (int n = 1; n <= kAges; ++n) {
    TThinningArgs args;
    args.Species = modelSpecies;
    args.Stocking = stocking;
    // n = 1 gives age 10 and n = 19 gives age 100, the same ages as the decree columns, so rows
    // from both sources can share a table.
    args.Age = 5 * n + 5;
    args.Share = 100;
    args.OtherShare = 0;
    args.BonA = bonA;
    args.TypeLetter = letter;
    row.Proc[n - 1] = ComputeN_ProcentoTV(args);
  }
  return row;
}

// Links a species group to the species whose model values it takes, which need not be its own: the
// kJedle group is valued as SM.
struct TModelGroup {
  const char* Drevina;
  const char* ModelSpecies;
  // Counted from 1, as FromDecree expects; it must be changed along with the order of the decree
  // table.
  int DecreeRow;  // the decree's stocking-10 row
};
constexpr TModelGroup kModelGroups[] = {
    {kJedle, "SM", 8}, {kBorovice, "BO", 12}, {kDub, "DB", 15}, {kBuk, "BK", 19}};

}  // namespace

// Returns the rows in the order in which they will be stored. Variants 1 to 4 yield 22, 24, 23 and
// 42 rows; any other number yields an empty list.
std::vector<TProbirRadek> ProbirVariant(int variant) {
  std::vector<TProbirRadek> rows;
  switch (variant) {
    case 1:
      for (int i = 1; i <= 22; ++i) rows.push_back(FromDecree(i));
      break;
    // Stocking 10 comes from the decree and 9, 8 and 7 from the model. Spruce is done twice,
    // inside and outside the site list, which makes 8 rows, and the four other groups add 4 each,
    // 24 in all.
    case 2: {
      rows.push_back(FromDecree(1));
      // The letter K belongs to the site list in the condition, whereas the S used for the other
      // model rows does not, so the letter given to the model agrees with the sites the row
      // applies to.
      for (int s : {9, 8, 7}) rows.push_back(FromModel(kSmrk, Condition(s, 1), "SM", s, 'K', 22));
      rows.push_back(FromDecree(5));
      for (int s : {9, 8, 7}) {
        TProbirRadek row = FromModel(kSmrk, Condition(s, -1), "SM", s, 'S', 34);
        // Fixed values replace the model's for the youngest ages: the first four columns at
        // stocking 9, the first three at stocking 8. Stocking 7 keeps the model values throughout.
        if (s == 9) std::fill(row.Proc, row.Proc + 4, 20);  // ages 10 .. 25
        if (s == 8) std::fill(row.Proc, row.Proc + 3, 16);  // ages 10 .. 20
        rows.push_back(row);
      }
      for (const TModelGroup& g : kModelGroups) {
        rows.push_back(FromDecree(g.DecreeRow));
        for (int s : {9, 8, 7}) rows.push_back(FromModel(g.Drevina, Zakm(s), g.ModelSpecies, s, 'S', 34));
      }
      break;
    }
    // Spruce keeps its seven decree rows; the other four groups take all four stockings from the
    // model, which adds 16 rows.
    case 3:
      for (int i = 1; i <= 7; ++i) rows.push_back(FromDecree(i));
      for (const TModelGroup& g : kModelGroups)
        for (int s : kStockings) rows.push_back(FromModel(g.Drevina, Zakm(s), g.ModelSpecies, s, 'S', 34));
      break;
    // All 22 decree rows come first, followed by 20 model rows for peeled stands. The two sets
    // overlap: a stand with ZAKM 8 and POSKOZ_R26 80 meets the decree condition for stocking 8 as
    // well as the peeled one, and the decree row stands earlier in the table.
    case 4: {
      for (int i = 1; i <= 22; ++i) rows.push_back(FromDecree(i));
      // Spruce is added here with DecreeRow 0, which is no valid row number; the loop below does
      // not read that field.
      const TModelGroup peeled[] = {{kSmrk, "SM", 0}, kModelGroups[0], kModelGroups[1], kModelGroups[2],
                                    kModelGroups[3]};
      for (const TModelGroup& g : peeled)
        for (int s : kStockings) {
          std::string condition = Peeled(s);
          // Compares pointers, not text; this works because kModelGroups holds kBuk itself. The
          // replacement differs from Peeled(8) only in the spaces around "and".
          if (g.Drevina == kBuk && s == 8) condition = "((ZAKM=8) and (POSKOZ_R26>69))";
          rows.push_back(FromModel(g.Drevina, condition, g.ModelSpecies, s, 'S', 34));
        }
      break;
    }
    default:
      break;
  }
  return rows;
}

// Clears the old definitions first, so that repeated calls on the same table object do not add the
// columns twice.
void CreateProbirTable(db::TTable& table) {
  table.Close();
  table.FieldDefs.Clear();
  table.IndexDefs.Clear();
  table.FieldDefs.Add("DREVINA", db::ftString, 250);
  // The longest condition, spruce outside the site list, has 220 characters and fits; a longer
  // site list would need a wider field.
  table.FieldDefs.Add("PODMINKA", db::ftString, 250);
  for (int n = 1; n <= kAges; ++n) table.FieldDefs.Add("procTV" + std::to_string(n), db::ftInteger);
  table.CreateTable();
}

// Replaces the whole table, including percentages edited by hand in the grid, and leaves it open
// on the new rows.
void FillProbirTable(db::TTable& table, const std::vector<TProbirRadek>& rows) {
  // Checked before anything is closed or deleted, so a refused call leaves the table as it was. A
  // table without a name is reported as "Data set".
  if (table.ReadOnly)
    throw db::EDatabaseError((table.Name.empty() ? std::string("Data set") : table.Name) +
                                 ": Cannot modify a read-only dataset",
                             db::DbError::ReadOnly);
  table.Close();
  if (table.Exists()) table.DeleteTable();
  CreateProbirTable(table);
  table.Open();
  for (const TProbirRadek& row : rows) {
    table.Append();
    table.FieldByName("DREVINA").SetAsString(row.Drevina);
    table.FieldByName("PODMINKA").SetAsString(row.Podminka);
    for (int n = 1; n <= kAges; ++n) table.FieldByName("procTV" + std::to_string(n)).SetAsInteger(row.Proc[n - 1]);
    table.Post();
  }
}

const std::vector<TControlRow>& FSP_ProbirControls() {
  static const std::vector<TControlRow> rows = {
      {&TLabel::StaticClass, "Label1", "", 8, 8, 700, 16,
       "Jsou uvedená procenta probírek. Změny se projeví po znovuspuštění programu."},
      {&TDBGrid::StaticClass, "DBGrid1", "", 8, 28, 984, 420},
      {&TCheckBox::StaticClass, "Ch_probZTab", "", 8, 456, 300, 17, "Používat  probírky z horní tabulky"},
      {&TCheckBox::StaticClass, "Ch_ZasetrovatHodnotnePrimesy", "", 8, 478, 300, 17, "Šetřit hodnotné příměsy"},
      {&TButton::StaticClass, "Button1", "", 330, 454, 300, 25, "Probírky dle vyhlášky 13 / 1978"},
      {&TButton::StaticClass, "Button3", "", 330, 484, 420, 25,
       "Probírky zakm.10 dle vyhl.13/1978, zakm 9 a nižší dle  84/1996"},
      {&TButton::StaticClass, "Button4", "", 330, 514, 420, 25,
       "Probírky SM dle vyhl.13/1978, ostatní dřeviny dle 84/1996"},
      {&TButton::StaticClass, "Button5", "", 330, 544, 420, 25,
       "Probírky dle vyhl.13/1978, loupané porosty dle 84/1996"},
  };
  return rows;
}

TFSP_Probir::TFSP_Probir(TComponent* owner) : TForm(owner) {
  SetName("FSP_Probir");
  SetCaption("Probírky");
  SetClientWidth(1000);
  SetClientHeight(580);
  SetPosition(TPosition::poScreenCenter);
  BuildControls(*this, FSP_ProbirControls());
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Ch_probZTab = &ControlByName<TCheckBox>(*this, "Ch_probZTab");
  Ch_ZasetrovatHodnotnePrimesy = &ControlByName<TCheckBox>(*this, "Ch_ZasetrovatHodnotnePrimesy");
  Button1 = &ControlByName<TButton>(*this, "Button1");
  Button3 = &ControlByName<TButton>(*this, "Button3");
  Button4 = &ControlByName<TButton>(*this, "Button4");
  Button5 = &ControlByName<TButton>(*this, "Button5");
  DBGrid1->SetDataSource(&DataSource1);
  // Wraps a click method so that an exception from it is shown to the user and does not leave the
  // handler. The method pointer is captured by value, since the returned handler outlives this
  // call.
  auto guarded = [this](void (TFSP_Probir::*click)()) {
    return [this, click](TObject*) {
      try {
        (this->*click)();
      } catch (const std::exception& e) {
        Application().ShowException(e);
      }
    };
  };
  Button1->OnClick = guarded(&TFSP_Probir::Button1Click);
  Button3->OnClick = guarded(&TFSP_Probir::Button3Click);
  Button4->OnClick = guarded(&TFSP_Probir::Button4Click);
  Button5->OnClick = guarded(&TFSP_Probir::Button5Click);
}

// The table belongs to the caller and outlives the dialog. DataSource1 is a member and is
// destroyed before the TForm base, so the grid has to let go of it here, and it has to let go of
// the table.
TFSP_Probir::~TFSP_Probir() {
  DBGrid1->SetDataSource(nullptr);
  DataSource1.SetDataSet(nullptr);
}

// Gives the percentage columns their age headings, from "Vek 10" for procTV1 to "Vek 100" for
// procTV19. The widths come to 77, 350 and 19 times 40, 1187 in all, more than the 984 of the
// grid.
void TFSP_Probir::NastavSloupce() {
  std::vector<TColumn> columns = {{"DREVINA", "DREVINA", 0}, {"PODMINKA", "PODMINKA", 0}};
  // Widths in characters of the grid's font.
  const int charWidth = 7;
  columns[0].Width = 11 * charWidth;
  columns[1].Width = 50 * charWidth;
  for (int n = 1; n <= kAges; ++n)
    columns.push_back({"procTV" + std::to_string(n), "Vek " + std::to_string(5 * n + 5), 4 * charWidth + 12});
  DBGrid1->SetColumns(columns);
}

// Button numbers and variants do not match: Button3 is variant 2, Button4 is 3 and Button5 is 4.
// The comma runs the fill first, and if it throws, the columns are left alone.
void TFSP_Probir::Button1Click() { FillProbirTable(*Tabulka, ProbirVariant(1)), NastavSloupce(); }
void TFSP_Probir::Button3Click() { FillProbirTable(*Tabulka, ProbirVariant(2)), NastavSloupce(); }
void TFSP_Probir::Button4Click() { FillProbirTable(*Tabulka, ProbirVariant(3)), NastavSloupce(); }
void TFSP_Probir::Button5Click() { FillProbirTable(*Tabulka, ProbirVariant(4)), NastavSloupce(); }

// Returns when the user closes the dialog, with the table still open. The check boxes are stored
// however the dialog was closed, as the modal result is not looked at.
void ShowThinningTables(db::TTable& probir, const std::string& phsFolder, bool blok) {
  TModelSwitches& options = ModelSwitches();
  TFSP_Probir dialog;
  dialog.Ch_probZTab->SetChecked(options.probirky_Z_Tabulky);
  dialog.Ch_ZasetrovatHodnotnePrimesy->SetChecked(options.ZasetrovatHodnotnePrimesy);
  if (!probir.Active()) {
    try {
      probir.Open();
    } catch (const std::exception&) {
      // A table that cannot be opened is created anew and empty, so the grid has no rows until one
      // is entered or a variant is chosen. ReadOnly is set after creating and before opening.
      CreateProbirTable(probir);
      probir.ReadOnly = blok;
      probir.Open();
    }
  }
  // Must be set before ShowModal, because the variant buttons write through this pointer.
  dialog.Tabulka = &probir;
  dialog.DataSource1.SetDataSet(&probir);
  dialog.NastavSloupce();
  dialog.ShowModal();
  options.probirky_Z_Tabulky = dialog.Ch_probZTab->Checked();
  options.ZasetrovatHodnotnePrimesy = dialog.Ch_ZasetrovatHodnotnePrimesy->Checked();
  // The switches are already changed in memory; this writes them as ANO or NE as well. The folder
  // may be given with or without its trailing delimiter.
  rtl::TIniFile ini = rtl::DataFolderIniFile(rtl::IncludeTrailingPathDelimiter(phsFolder) + "PHS.INI");
  ini.WriteString("ObecneParametry", "probirky_Z_Tabulky", options.probirky_Z_Tabulky ? "ANO" : "NE");
  ini.WriteString("ObecneParametry", "ZasetrovatHodnotnePrimesy",
                  options.ZasetrovatHodnotnePrimesy ? "ANO" : "NE");
}
