#pragma once
// The area table selection dialog TFVybPT "Výběr tisku plochové tabulky":
// every area table of the forest unit (by stands for one, several or all
// divisions, the unit summary, the tables by cadastral area and by parcel
// category) shown on the screen, printed, written as RTF, or written as a
// table and a workbook. A print job may stay open across several buttons
// so that a whole book of tables comes out as one job.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/Forms.h"

class TButton;
class TCheckBox;
class TCiselnik;
class tciselnik;
class TComboBox;
class TDBGrid;
class TEdit;
class TLesniCelek;
class TOddeleni;
class TOvr98;
class TRichEdit;
class TFPTCanvas;
class TFRichEd;
class TformDoXLS;
class TBookPrinter;
struct TAreaTableArgs;
namespace db {
class TDataSet;
class TDataSource;
class TQuery;
class TTable;
}  // namespace db

// The division loaded for the current action; nullptr between actions.
extern TOddeleni* AktualniOddeleni;
// The tall header of the table by stands: false when the dialog is shown.
extern bool VysokaHlavicka;
// The print mode 0..4 (the page-side rule): 4 when the dialog is shown.
extern int32_t ZpusobTisku;

class TFVybPT : public TForm {
  SX_CLASS(TFVybPT)
 public:
  explicit TFVybPT(TComponent* owner = nullptr);
  ~TFVybPT() override;

  // Set by the main window before showing.
  std::string FontTisku = "Arial CE";
  bool UkoncovatTisk = false;
  TLesniCelek* ForestUnit = nullptr;
  // The language of the tables: 0 Czech, 1 German, 2 English.
  uint8_t Jazyk = 0;

  // Controls.
  TDBGrid* DBGrid1 = nullptr;
  TButton *ButZobrOdd = nullptr, *BuTiskOdd = nullptr, *ButRTFOddel = nullptr, *ButXLS = nullptr,
          *ButXlsSest = nullptr, *ButTiskVse = nullptr, *ButTiskOdRad = nullptr, *ButSouc = nullptr,
          *ButTiskSouc = nullptr, *ButRtfSoucCel = nullptr, *ButXLSsouc = nullptr, *ButXLSSoucSest = nullptr,
          *ButKatas = nullptr, *ButTiskKatas = nullptr, *ButRtfKatas = nullptr, *ButKUdoXLS = nullptr,
          *ButKUDoXlsSest = nullptr, *ButPotVlast = nullptr, *ButTiskPotVlast = nullptr, *Button3 = nullptr;
  TEdit *EdPocRadkuPlochov = nullptr, *EdSirka = nullptr, *EdVyska = nullptr, *Edit1 = nullptr, *Edit2 = nullptr;
  TCheckBox *ChTiskPor = nullptr, *ChTiskMajit = nullptr, *ChTiskMajVRad = nullptr;
  TComboBox* ComboBox1 = nullptr;

  // The division list: Query1, or the table chosen with "Výběr tabulky".
  db::TQuery& Query1();
  db::TDataSource& DataSource1();
  db::TDataSet* DivisionList();
  // Makes the table of that file the division list (any file name).
  void SelectTableFile(const std::string& path);

  // The data directory and its output folders RTF and XLS, made and checked
  // by rtl::OutputFolder: "" when refused (the user has been told), and the
  // command ends before it computes.
  std::string DataDirectory();
  std::string RtfFolder();
  std::string XlsFolder();

  // The preview, the rich-text window and the spreadsheet window (the
  // program's forms, or the dialog's own when the program has none).
  TFPTCanvas& Preview();
  TFRichEd& RichEd();
  TformDoXLS& DoXLS();

  void FormShow();

  // The operations of the buttons.
  void ShowAreaTableOfOddeleni(TOddeleni* division, int32_t& pageCounter);
  void ShowAreaTableOfOddeleniWithRtf(TOddeleni* division, int32_t& pageCounter, TRichEdit* rich);
  void WriteAreaTableOfOddeleni(TOddeleni* division, int32_t& pageCounter, db::TDataSet* table);
  void ShowAreaTableSummary(TRichEdit* rich = nullptr);
  void WriteAreaTableSummary(db::TDataSet* table);
  void PrintAreaTableSummary();
  void ShowAreaTableByCadastre(TRichEdit* rich = nullptr);
  void WriteAreaTableByCadastre(db::TDataSet* table);
  void PrintAreaTableByCadastre();
  void ShowAreaTableByParcelCategory();
  void PrintAreaTableByParcelCategory();

  // The buttons.
  void ButZobrOddClick();
  void BuTiskOddClick();
  void ButRTFOddelClick();
  void ButXLSClick();
  void ButXlsSestClick();
  void ButTiskVseClick();
  void ButTiskOdRadClick();
  void ButSoucClick();
  void ButTiskSoucClick();
  void ButRtfSoucCelClick();
  void ButXLSsoucClick();
  void ButXLSSoucSestClick();
  void ButKatasClick();
  void ButTiskKatasClick();
  void ButRtfKatasClick();
  void ButKUdoXLSClick();
  void ButKUDoXlsSestClick();
  void ButPotVlastClick();
  void ButTiskPotVlastClick();
  void Button3Click();

  // Whether a button's action runs now (the buttons are disabled meanwhile).
  bool CommandRunning() const { return running_; }

 private:
  void WireHandlers();
  void SetCommandsEnabled(bool enabled);
  TLesniCelek& Unit();
  TOvr98& Ovr98();
  // The program's code-list object, pointed at the data module; `fresh`
  // replaces it by a new one first.
  void PointCodeLists(bool fresh);
  // The division of the list's current row by its number; nullptr after the
  // message (`label` "Oddělní " or "Oddělení ") when the data lack it.
  TOddeleni* SelectedDivision(const char* label);
  void FreeDivision();
  // Starts the job of the printout titled so, unless one is open already
  // (a job kept open across commands keeps its first title). False when the
  // user cancels the set-up dialog: the command ends with nothing printed.
  bool BeginPrintJob(const char* title);
  // Ends the job when asked after every print button; with `printed`, tells
  // the user "Vytištěno" unless the job's end told it with its file already.
  void EndPrintJob(bool printed = false);
  double Coefficient(TEdit* edit);
  void ClearPreview();
  void PreviewPage(TAreaTableArgs& a);
  void ShowPreview();
  // Every division of the list from the first row into the table.
  void WriteAllDivisions(db::TDataSet* table);
  // The table shown in the spreadsheet window, then written as that file.
  void ShowInSpreadsheet(db::TDataSet& table, const std::string& file);

  std::unique_ptr<db::TQuery> query_;
  std::unique_ptr<db::TTable> chosenTable_;
  std::unique_ptr<db::TDataSource> source_;
  std::unique_ptr<TFPTCanvas> ownPreview_;
  std::unique_ptr<TFRichEd> ownRichEd_;
  std::unique_ptr<TformDoXLS> ownDoXLS_;
  std::unique_ptr<TLesniCelek> ownUnit_;
  std::unique_ptr<TCiselnik> ciselnik_;
  tciselnik* previousCiselnik_ = nullptr;
  bool running_ = false;
};
