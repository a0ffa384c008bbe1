#pragma once
// The editors of the management set that the main window opens from its
// "Číselníky PHS" menu:
// - TFSPCisHS "Číselník hospodářských zásahů": the management sets (HS) of
//   the code-set container in a grid; confirmed changes are stored as the
//   five model files, PHS.POM and TAB_HS;
// - TFSP_MzdHs: the MZD tables MEL_DREV.DB (upper) and MelDRVyhl.DB (lower);
// - TFSP_Probir "Probírky": the thinning table Probir.DB and its two options;
// - TFSpCoJeNov "Co je nového ?": the release notes.
#include <cstdint>
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "db/Table.h"
#include "ui/FormTable.h"
#include "ui/Forms.h"

class TButton;
class TCheckBox;
class TCiselNerion;
class TDBGrid;
class TGroupBox;
class TLabel;
class TLesniCelek;
class TMemo;
class TOvr98;
class TPanel;
class TStringGridMuj;

// ------------------------------------------------------------ HS code list

class TFSPCisHS : public TForm {
  SX_CLASS(TFSPCisHS)
 public:
  explicit TFSPCisHS(TComponent* owner = nullptr);
  ~TFSPCisHS() override;
  TGroupBox* GroupHSZasahPhs = nullptr;
  TStringGridMuj* StGrmHSZasahPhs = nullptr;
  TButton* ButZkopHSZasah = nullptr;  // "Zkopíruj řádek"
  TButton* ButPridHSZasah = nullptr;  // "Přidej řádek"
  TButton* ButUbHSZasah = nullptr;    // "Uber řádek"

  // Set by the opener before showing.
  TLesniCelek* LesniCelek = nullptr;
  // The data module whose TB_HS is rewritten (none: TAB_HS is left alone).
  TOvr98* Modul = nullptr;
  // A row was deleted since the dialog was created.
  bool RadekSmazan = false;
  // The user answered "Ne" to the save question.
  bool OdmitnutoUlozeni = false;

  // Binds the grid to the unit's management sets and fills it.
  void Naplnit();
  void ButZkopHSZasahClick();
  void ButPridHSZasahClick();
  void ButUbHSZasahClick();
  // The closing steps: grid written back, the question, the stores.
  void FormCloseQuery();
};

const std::vector<TControlRow>& FSPCisHSControls();

// Clears the cells of the 21 overview columns whose digits make `cisloHs`
// ("01" and "1a" make 1; a cell without digits is kept) in every overview row;
// a first column left empty takes the first non-empty later column, and a row
// with no HS left is reported ("V tabulce HS na řádku N není  vyplněn žádný HS.").
void RemoveHsFromOverview(class THospSoubPhsMN& prehled, int32_t cisloHs);

// Stores the container's management-set sets: the five model files, PHS.POM
// and TAB_HS (through `modul` when given), in that order.
void StoreManagementSets(TCiselNerion& container, const std::string& phsFolder, TOvr98* modul);

// ------------------------------------------------------------ MZD tables

class TFSP_MzdHs : public TForm {
  SX_CLASS(TFSP_MzdHs)
 public:
  explicit TFSP_MzdHs(TComponent* owner = nullptr);
  ~TFSP_MzdHs() override;
  TDBGrid* DBGrid1 = nullptr;
  TPanel* Panel1 = nullptr;
  TPanel* Panel2 = nullptr;
  TLabel* Label1 = nullptr;
  TButton* Button1 = nullptr;  // "Zkopiruj soubor"
  TButton* Button2 = nullptr;  // "Vytvoř dolní tabulku" / "Smaž dolní tabulku"
  TDBGrid* DBGrid2 = nullptr;
  db::TTable Table1, Table2;
  db::TDataSource DataSource1{&Table1}, DataSource2{&Table2};

  // Opens both tables from the management-set folder (read-only by the block)
  // and lays the window out by which table decides the MZD.
  void Otevri(const std::string& phsFolder, bool blok);
  void Button1Click();
  void Button2Click();
  void FormClose();
  std::string Slozka;

 private:
  void LowerShown();
  void LowerHidden();
  void CreateLowerTable();
  void DeleteLowerTable();
};

const std::vector<TControlRow>& FSP_MzdHsControls();

// The LT of an upper-table row as posted: trimmed and upper-cased; one
// character or less gives " X"; a text ending in " X" stays; else + " X".
std::string MzdLtWithX(const std::string& lt);

// "MZD dle LT a HS".
void ShowMzdTables(const std::string& phsFolder, bool blok);

// ------------------------------------------------------------ thinning table

class TFSP_Probir : public TForm {
  SX_CLASS(TFSP_Probir)
 public:
  explicit TFSP_Probir(TComponent* owner = nullptr);
  ~TFSP_Probir() override;
  TDBGrid* DBGrid1 = nullptr;
  TLabel* Label1 = nullptr;
  TCheckBox* Ch_probZTab = nullptr;                   // "Používat  probírky z horní tabulky"
  TCheckBox* Ch_ZasetrovatHodnotnePrimesy = nullptr;  // "Šetřit hodnotné příměsy"
  TButton* Button1 = nullptr;
  TButton* Button3 = nullptr;
  TButton* Button4 = nullptr;
  TButton* Button5 = nullptr;
  db::TTable* Tabulka = nullptr;  // the data module's thinning table
  db::TDataSource DataSource1;

  void Button1Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  // Widths and titles of the grid's columns.
  void NastavSloupce();
};

const std::vector<TControlRow>& FSP_ProbirControls();

// One row of the thinning table: DREVINA, PODMINKA, procTV1 .. procTV19.
struct TProbirRadek {
  std::string Drevina, Podminka;
  int32_t Proc[19] = {};
};
// The rows each fill button writes: 1 the decree 13/1978, 2 stocking 10 by
// 13/1978 and lower by 84/1996, 3 spruce by 13/1978 and the rest by 84/1996,
// 4 the decree 13/1978 and the peeled stands by 84/1996.
std::vector<TProbirRadek> ProbirVariant(int variant);
// The thinning table created with its 21 fields (replacing any table of that name).
void CreateProbirTable(db::TTable& table);
// Rebuilds the table and writes the rows.
void FillProbirTable(db::TTable& table, const std::vector<TProbirRadek>& rows);

// "Probírky": the data module's thinning table (opened, or created when it
// cannot be), the two options shown and written to PHS.INI afterwards.
void ShowThinningTables(db::TTable& probir, const std::string& phsFolder, bool blok);

// ------------------------------------------------------------ release notes

class TFSpCoJeNov : public TForm {
  SX_CLASS(TFSpCoJeNov)
 public:
  explicit TFSpCoJeNov(TComponent* owner = nullptr);
  TMemo* Memo1 = nullptr;
};

// ------------------------------------------------------------ backup

// "Zálohuj": packs every file under `dataDir` into SilvarexData.zip in a
// folder the user chooses (remembered in PHS.INI [DATABASE]
// AdresarProZalohovani of `phsFolder`); the main window moves to 308/12.
void BackupDataDirectory(const std::string& phsFolder, const std::string& dataDir, TForm* mainWindow);
