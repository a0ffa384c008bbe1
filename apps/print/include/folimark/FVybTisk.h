#pragma once
// The book print dialog: the user picks divisions, compartments, stands or
// any table of them, the page numbering, the sides and the options, and
// prints the management book on the program's printer, previews one stand
// on the screen or writes the book into an Excel workbook.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "folimark/BookOptions.h"
#include "folimark/ExcelBook.h"
#include "ui/Forms.h"

class TButton;
class TCanvas;
class TCheckBox;
class TComboBox;
class TDBGrid;
class TEdit;
class TLabel;
class TRadioButton;
class TGroupBox;
class TLesniCelek;
class TOddeleni;
class TDilec;
class TPorost;
class TSeznamStranek;
class TBookPrintSurface;
class TFCanvOR;
class TOvr98;
namespace db {
class TDataSet;
class TDataSource;
class TQuery;
class TTable;
}  // namespace db

// Where one stand goes.
enum class StandOutputMode : int32_t {
  Printer = 0,
  ExcelBasic = 1,
  ExcelTelvava = 2,
  ExcelTelvava2 = 3,
  ExcelVendovy = 4,
  PrinterSeveralPerPage = 5,
  ExcelDolbeny = 6,
  ExcelMarsice = 7,
};

// Where the dialog reads its divisions: by number, and one after another in
// the order of the division table. The default reads the forest unit's 1998
// data module; tests put a double in its place.
class TBookDivisionSource {
 public:
  virtual ~TBookDivisionSource() = default;
  // The division of that designation, loaded anew; nullptr when missing.
  virtual TOddeleni* FindDivision(const std::string& odd) = 0;
  virtual void First() = 0;
  virtual bool Eof() = 0;
  // The division of the current row, after which the walk stands on the next row.
  virtual TOddeleni* ReadNext() = 0;
};

// Runs a dialog command alone: `running` is set and the command buttons
// disabled until it ends, however it ends; a command started meanwhile does
// nothing.
void RunDialogCommand(bool& running, const std::function<void(bool)>& setEnabled,
                      const std::function<void()>& command);
// A page edit's change: an empty text (or one or two blanks) gives `empty`,
// a number its value; any other text shows `message` and sets the edit to `empty`.
void PageEditChanged(TEdit* edit, int32_t& value, int32_t empty, const char* message);

// A table chosen for a selection grid, opened by its path (named "Query1"):
// a name with blanks or apostrophes needs no statement around it.
std::unique_ptr<db::TTable> OpenSelectionTable(const std::string& path);

// Whether rows are left to print from the selection's current row. After a
// run that read the selection to its end nothing follows until the user picks
// a row: the user is told so, and the command prints nothing.
bool SelectionRowsLeft(db::TDataSet* selection);

// The statements of the selection lists of the book dialogs on "DB_tx98":
// the divisions (level 0), compartments (1) or stands (2).
std::vector<std::string> BookSelectionListSql(int level);

// The divisions of the unit's 1998 data module.
std::unique_ptr<TBookDivisionSource> MakeOvr98DivisionSource(TLesniCelek& unit);

class TFVybTisk;

// The edition layouts (Telvava, Telvava 2008, Vendovy, Dolbeny, Marsice)
// write their stands through this table (EditionBookWriters by default).
struct TEditionStandWriters {
  // The layout's run state at the start of a command, from the dialog.
  std::function<void(StandOutputMode, TFVybTisk&)> Start;
  // Mode, stand, page counter and the dialog, from which a layout reads what
  // it needs: the page heights (EdVyskaStrankyVmm, EdVyskaStrankyDolbeny),
  // OnlyPage, PageSide, ToPage, FromPage, the park records (RBLheTlv) and
  // the progress edit EditInfo. nullptr writes nothing.
  std::function<void(StandOutputMode, TPorost*, int32_t&, TFVybTisk&)> WriteStand;
  // The layout's closing step.
  std::function<void(StandOutputMode)> Finish;
};

// The page total of the edition layouts (points).
extern double ExcelBookPageTotal;
TEditionStandWriters& EditionStandWriters();

class TFVybTisk : public TForm {
  SX_CLASS(TFVybTisk)
 public:
  explicit TFVybTisk(TComponent* owner = nullptr);
  ~TFVybTisk() override;

  // Handed over by the main window before showing.
  TLesniCelek* ForestUnit = nullptr;
  std::string BookFontName = "Arial CE";
  bool EndJobAfterCommand = false;

  // The print state: survives between showings.
  int32_t StartPage = 1;
  int32_t OnlyPage = 0;
  int32_t FromPage = 0;
  int32_t ToPage = 0;
  int32_t PageSide = 99;
  TSeznamStranek* PageList = nullptr;  // owned

  // PHS.ini; empty: the one of the unit's management-set database.
  std::string OptionsFileName;
  // The division reader; nullptr: the forest unit's 1998 data module.
  std::unique_ptr<TBookDivisionSource> DivisionSource;
  // The data folder the Excel books go into ("XLS" below it); empty: the
  // folder of the data module's database.
  std::string OutputFolder;
  // The printer the commands print on; nullptr: the program's printer.
  TBookPrintSurface* PrintSurface = nullptr;
  // The canvas the preview draws its page on; nullptr: the preview's bitmap.
  TCanvas* PreviewCanvas = nullptr;

  // Controls.
  TEdit *Edit1 = nullptr, *Edit2 = nullptr, *EdTiskOdStr = nullptr, *EdTiskDoStr = nullptr, *Edit3 = nullptr,
        *EditInfo = nullptr, *EdVyskaStrankyVmm = nullptr, *EdVyskaStrankyDolbeny = nullptr, *ETlSilCar = nullptr,
        *EdOdsazOdZhora = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  TRadioButton *RBlheNic = nullptr, *RBLheDleDAZ = nullptr, *RBLheDleObce = nullptr, *RBLheTlv = nullptr;
  TLabel* LabTlv = nullptr;
  TButton *ButOdd = nullptr, *ButDl = nullptr, *ButPor = nullptr, *Button1 = nullptr, *ButRadTisk = nullptr,
          *Button2 = nullptr, *Button3 = nullptr, *Button7 = nullptr, *ButCelTab = nullptr, *ButVse = nullptr,
          *ButDleTabCislov = nullptr, *ButPrazdStr = nullptr, *Button5 = nullptr, *Button8 = nullptr,
          *ButXLSTLV = nullptr, *ButXLSTLV2 = nullptr, *ButXLSVendovy = nullptr, *ButXLSDolbeny = nullptr,
          *ButXLSMarsice = nullptr, *Button4 = nullptr;
  TCheckBox* Check(const char* name);

  // The selection table: Query1 or the table chosen with "Výběr tabulky".
  db::TQuery& Query1();
  db::TDataSource& DataSource1();
  db::TDataSet* Selection();
  void SetSelection(db::TDataSet* dataSet);

  // Lifecycle.
  void FormShow();
  void FormClose();
  // The park edition's controls and side items (added once).
  void ShowEditionControls();

  // Options.
  void ReadBookOptions();
  void WriteBookOptions();
  TBookOptions BookOptionsFromControls();

  // The selection lists.
  void ButOddClick();
  void ButDlClick();
  void ButPorClick();
  void Button1Click();
  // Makes the table of that file the selection (any file name).
  void SelectTableFile(const std::string& path);

  // Rows, walks and stands.
  void PrintSelectionRow(db::TDataSet& query, int32_t& result, int32_t& linePos, StandOutputMode mode);
  void OutputSelectionRowStand(db::TDataSet& query, int32_t& result, int32_t kind);
  void PrintAllDivisions();
  void PrintDivisionCompartments(TOddeleni* division, int32_t& page, int32_t& linePos, StandOutputMode mode);
  void PrintCompartmentStands(TDilec* compartment, int32_t& page, int32_t& linePos, StandOutputMode mode);
  void DispatchStandOutput(TPorost* stand, int32_t& page, int32_t& linePos, StandOutputMode mode);
  void PreviewStandOnScreen(TPorost* stand);
  TFCanvOR* PreviewForm() const { return preview_.get(); }
  // Processes rows from the current one: count 0 up to the end. False when a
  // row ended the command (Result 1).
  bool ProcessRows(int32_t count, StandOutputMode mode);

  // Commands (buttons).
  void ButRadTiskClick();
  void Button2Click();
  void Button3Click();
  void Button7Click();
  void ButCelTabClick();
  void ButVseClick();
  void ButDleTabCislovClick();
  void ButPrazdStrClick();
  void Button4Click();
  void Button5Click();
  void Button8Click();
  void ButXLSTLVClick();
  void ButXLSTLV2Click();
  void ButXLSVendovyClick();
  void ButXLSDolbenyClick();
  void ButXLSMarsiceClick();

  // The book language of the unit's print options (0 cs, 1 de, 2 en).
  int32_t BookLanguage();
  // While a command runs, the command buttons and closing are disabled.
  bool CommandRunning() const { return running_; }

 private:
  void WireHandlers();
  void PageEditChanged(TEdit* edit, int32_t& value, int32_t empty);
  void RunCommand(const std::function<void()>& command);
  void SetCommandsEnabled(bool enabled);
  // The set-up dialog and a job begun when none is open (`began`: whether
  // this command began it). False when the user cancels the dialog: the
  // command ends there with nothing printed.
  bool PrinterSetUp(bool& began);
  void EndJobIfAsked();
  // The end of a printer command: a job the command began and printed
  // nothing into ends (no file, and the next command asks again); a command
  // completed ends the job when asked after every command. A command a row
  // ended (Result 1) leaves a job with pages open.
  void EndPrinterCommand(bool began, bool completed = true);
  TBookPrintSurface& Surface();
  TLesniCelek& Unit();
  TBookDivisionSource& Divisions();
  std::string OptionsFile();
  // XLS of the data folder (rtl::OutputFolder); "" when refused.
  std::string ExcelOutputFolder();
  void StartEditionRun(StandOutputMode mode);
  // What an Excel command takes of the selection: the rows from the grid's
  // row on (as many as Edit3 says), or the stand of the grid's row.
  enum class ExcelRows { FromGridRow, GridRowStand };
  // The selection is taken before anything is written: a command that
  // refuses it (told to the user) writes no workbook and leaves the last
  // one as it was. `rows` gets the count of Edit3 (FromGridRow).
  void RunExcelCommand(const std::string& templateName, int32_t firstRow, bool visible, ExcelRows take,
                       const std::function<bool(int32_t count)>& rows, const std::function<void()>& closing);
  bool SelectionTaken(ExcelRows take);
  void OpenSelectionList(const std::vector<std::string>& sql);
  void RecordStandPages(TPorost* stand, int32_t firstPage, int32_t page);
  bool FindRowStand(db::TDataSet& query, TPorost*& stand, bool messages, int32_t& result);

  std::unique_ptr<db::TQuery> query_;
  std::unique_ptr<db::TTable> chosenTable_;
  std::unique_ptr<db::TDataSource> source_;
  std::unique_ptr<TLesniCelek> ownUnit_;
  std::unique_ptr<TFCanvOR> preview_;
  bool running_ = false;
  bool parkItemsAdded_ = false;
  int32_t language_ = -1;
};

// "Z tabulky" and the preview: whether the selection table names the stand.
bool IsStandInSelectionTable(int32_t odd, const std::string& dil, const std::string& por, db::TDataSet* table);

// The 236 characters 20..255 into "C:\Silvarex98\POK.txt".
void WriteCharacterTestFile();
