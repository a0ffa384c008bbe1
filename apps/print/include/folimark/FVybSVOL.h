#pragma once
// The book print dialog of the owners' associations (SVOL): the book in the
// association's portrait layout (a stand description page and a plan page
// per stand) or the abbreviated stand listing, to the printer or to a
// preview, for a row, rows or the whole selection table, all data, and a
// batch that lists the stands named in an overlay of old and new
// designations (P0444.DBF), one print job per new division.
//
// The pages and the listing themselves are drawn by the renderers of
// SvolRenderers(); until they are installed a stand draws nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "folimark/SvolBookPages.h"
#include "folimark/SvolListing.h"
#include "ui/Forms.h"

class TButton;
class TCanvas;
class TCheckBox;
class TComboBox;
class TDBGrid;
class TEdit;
class TLabel;
class TStringGrid;
class TLesniCelek;
class TOddeleni;
class TDilec;
class TPorost;
class TBookPrintSurface;
class TBookDivisionSource;
class TFCanvOR;
namespace db {
class TDataSet;
class TDataSource;
class TMemTable;
class TQuery;
class TTable;
}  // namespace db

// What the book pages of one stand are drawn with.
struct TSvolBookPagesArgs {
  TPorost* Stand = nullptr;
  int32_t* Page = nullptr;           // the page counter, moved on by the pages drawn
  int32_t OnlyPage = 0;
  std::array<std::string, 4> Species;  // the species of the plan page, blanks removed, grid order
  int32_t MinRows = 6;
  bool PrintPlan = false;   // Ch_Plan
  bool WideMargin = false;  // CHKrenek
  bool BothLines = false;   // ChiDiliPor
  bool StandLine = true;    // ChPorost
  int32_t DimY = 0, DimX = 0;  // page width x 1.15 (or screen height x 1.5), page height (screen width x 1.5)
  TCanvas* Canvas = nullptr;
  int32_t Side = 1;  // 0 left pages only, 1 right pages only, 2 both
  bool ToPrinter = true;
  TBookPrintSurface* Printer = nullptr;  // the printer the pages are ended on; nil in the preview
};

// What the listing of one stand is drawn with.
struct TSvolListingArgs {
  TPorost* Stand = nullptr;
  int32_t* Page = nullptr;
  TCanvas* Canvas = nullptr;
  TEdit* Info = nullptr;
  bool Printed = false;              // set by the listing when it printed the stand
  db::TDataSet* Overlay = nullptr;   // the overlay rows of the batch; nullptr outside it
  bool First = false;
  bool ToPrinter = true;
  int32_t DimY = 0, DimX = 0;
  // The printer the pages are ended on (nil in the preview) and the end of
  // the print job with the begin of the next.
  TBookPrintSurface* Printer = nullptr;
  std::function<void()> NewJob;
};

struct TSvolRenderers {
  std::function<void(TSvolBookPagesArgs&)> BookPages = PrintSvolBookPages;
  std::function<void(TSvolListingArgs&)> Listing = PrintStandListing;
};
// The renderers of the association's pages and of the listing (tests put
// recorders in their place; empty draws nothing).
TSvolRenderers& SvolRenderers();

// The forest units the batch takes from the overlay: the cells that hold a
// digit after trimming, their digits as a number (0 when that fails), in
// grid order; none: all units.
std::vector<int32_t> P0444Units(const std::vector<std::string>& cells);

// The form that asks for the forest units the batch takes from the overlay.
class TFSpsLhcP0444 : public TForm {
  SX_CLASS(TFSpsLhcP0444)
 public:
  explicit TFSpsLhcP0444(TComponent* owner = nullptr);
  TLabel *Label1 = nullptr, *Label2 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  TButton *Button1 = nullptr, *Button2 = nullptr;
  // Set by "Provést", cleared by "Storno", on creation and on showing.
  bool Confirmed = false;
};

// The one-button form that builds the owners' list of the forest unit.
class TFVySepOr : public TForm {
  SX_CLASS(TFVySepOr)
 public:
  explicit TFVySepOr(TComponent* owner = nullptr);
  TLesniCelek* ForestUnit = nullptr;
  TButton* Button1 = nullptr;
};

class TFVybSVOL : public TForm {
  SX_CLASS(TFVybSVOL)
 public:
  explicit TFVybSVOL(TComponent* owner = nullptr);
  ~TFVybSVOL() override;

  // Handed over by the main window.
  TLesniCelek* ForestUnit = nullptr;
  bool EndJobAfterCommand = false;

  // The print state: lives for the program run.
  int32_t SvolStartPage = 0;
  int32_t SvolMinRows = 6;
  int32_t SvolPageSide = 1;
  bool SvolListing = false;
  bool SvolListingFirst = false;
  bool SvolListingPrinted = false;
  db::TDataSet* SvolOverlay = nullptr;  // the overlay rows of the batch

  // PHS.ini; empty: the one of the unit's management-set database.
  std::string OptionsFileName;
  // The division reader; nullptr: the unit's 1998 data module.
  std::unique_ptr<TBookDivisionSource> DivisionSource;
  // The printer; nullptr: the program's printer.
  TBookPrintSurface* PrintSurface = nullptr;
  // Asked for the unit numbers of the batch (the form TFSpsLhcP0444 by
  // default): false when cancelled.
  std::function<bool(std::vector<std::string>& cells)> AskUnits;

  // Controls.
  TEdit *Edit1 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edinfo = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TCheckBox *ChPorost = nullptr, *ChiDiliPor = nullptr, *CHKrenek = nullptr, *Ch_Plan = nullptr;
  TStringGrid* StrGrDrev = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TButton *ButOdd = nullptr, *ButDl = nullptr, *ButPor = nullptr, *Button1 = nullptr, *ButRadTisk = nullptr,
          *Button3 = nullptr, *ButCelTab = nullptr, *ButVse = nullptr, *Button2 = nullptr,
          *ButRadTiskVypis = nullptr, *ButZapi = nullptr, *ButZobrVyp = nullptr, *Button4 = nullptr,
          *ButPrazdStr = nullptr;

  // The selection table.
  db::TQuery& Query1();
  db::TDataSet* Selection();
  void SetSelection(db::TDataSet* dataSet);

  // Lifecycle.
  void FormShow();
  void FormClose();
  void ReadSpecies();
  void WriteSpecies();
  // The four species codes of the plan page, blanks removed.
  std::array<std::string, 4> Species();

  // Selection lists.
  void ButOddClick();
  void ButDlClick();
  void ButPorClick();
  void Button1Click();

  // Rows and walks.
  void PrintRow(db::TDataSet& query, int32_t& result, TEdit* info);
  void PreviewRow(db::TDataSet& query, int32_t& result, TEdit* info);
  void PrintSvolStand(TPorost* stand, int32_t& page, TEdit* info);
  void PreviewSvolStand(TPorost* stand, int32_t& page, TEdit* info);
  void PrintSvolCompartment(TDilec* compartment, int32_t& page, TEdit* info);
  void PrintSvolDivision(TOddeleni* division, int32_t& page, TEdit* info);
  void PrintSvolAll(TEdit* info);
  TFCanvOR* PreviewForm() const { return preview_.get(); }

  // Commands.
  void ButRadTiskClick();
  void Button3Click();
  void ButCelTabClick();
  void ButVseClick();
  void Button2Click();
  void ButRadTiskVypisClick();
  void ButZapiClick();
  void ButZobrVypClick();
  void Button4Click();
  void ButPrazdStrClick();
  // The batch over the overlay file with the unit numbers given.
  void ListOverlay(const std::string& overlayPath, const std::vector<int32_t>& units);
  bool CommandRunning() const { return running_; }
  // The print jobs begun after a command's first (one per further division
  // of a listing, one per further new division of the batch).
  int32_t JobsBegun = 0;

 private:
  void WireHandlers();
  void RunCommand(const std::function<void()>& command);
  void SetCommandsEnabled(bool enabled);
  // The set-up dialog, and a job begun when none is open (`began`: whether
  // this command began it). False when the user cancels the dialog: the
  // command ends there, drawing nothing, also into a job already open.
  bool PrinterSetUp(bool& began);
  // The end of a printer command: a job the command began and printed
  // nothing into ends; a command completed ends the job when asked after
  // every command.
  void EndPrinterCommand(bool began, bool completed = true);
  // The listing or the book pages of the stand on the canvas (printer: nil
  // in the preview).
  void DrawSvolStand(TPorost* stand, int32_t& page, TEdit* info, TCanvas& canvas, int32_t dimY, int32_t dimX,
                     TBookPrintSurface* printer);
  void EndJob();
  void BeginPortraitJob();
  // N rows from the current one (0: to the end); false when a row ended the command.
  bool ProcessRows(int32_t count);
  void OpenSelectionList(const std::vector<std::string>& sql);
  TBookPrintSurface& Surface();
  TLesniCelek& Unit();
  TBookDivisionSource& Divisions();
  std::string OptionsFile();
  // The division, compartment and stand a row names; result 0 when found.
  TPorost* FindRow(db::TDataSet& query, int32_t& result, bool preview, TOddeleni*& division, TDilec*& compartment,
                   std::string& dil, std::string& por);

  std::unique_ptr<db::TQuery> query_;
  std::unique_ptr<db::TTable> chosenTable_;
  std::unique_ptr<db::TDataSource> source_;
  std::unique_ptr<TLesniCelek> ownUnit_;
  std::unique_ptr<TFCanvOR> preview_;
  bool running_ = false;
};
