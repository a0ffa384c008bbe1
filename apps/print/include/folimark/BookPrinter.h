#pragma once
// The printing program's own printer object. Book dialogs, area tables and
// the other printouts of the program print on it, so one print job can stay
// open across several commands; the set-up dialog changes the process-wide
// Printer(), whose choice SyncPrinterSettings takes over.
#include <string>

#include "print/Printer.h"

// What the page composer needs of a printer: pages, the page size and the canvas.
class TBookPrintSurface {
 public:
  virtual ~TBookPrintSurface() = default;
  // Ends the current page.
  virtual void NewPage() = 0;
  // Called before a page is drawn on: a printer that starts its pages only
  // when they are drawn on starts it here.
  virtual void StartPage() {}
  // One page left empty ("Prázdná stránka"): a page of the printout like
  // any other, though nothing is drawn on it.
  virtual void BlankPage() {
    StartPage();
    NewPage();
  }
  virtual bool Printing() const = 0;
  // The printable page in device pixels.
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  virtual TCanvas& Canvas() = 0;
};

// The titles of the printouts' jobs. The area table's printouts: by
// division, the unit's summary, by cadastral area, by parcel category.
inline constexpr const char* kBookJobTitle = "Hospodářská kniha";
inline constexpr const char* kAreaTableJobTitle = "Plochová tabulka";
inline constexpr const char* kAreaTableSummaryJobTitle = "Plochová tabulka - sumář";
inline constexpr const char* kAreaTableCadastreJobTitle = "Plochová tabulka - po katastrech";
inline constexpr const char* kAreaTableParcelJobTitle = "Plochová tabulka - podle kategorií parcel";

class TBookPrinter : public TBookPrintSurface {
 public:
  // The PDF file of the jobs: the name typed into the set-up dialog's
  // "Soubor PDF:". Empty after the set-up: the file the job proposes
  // ("<title>.pdf" in the home folder); empty without it: the printer's
  // file choice asks.
  std::string FileName;
  // The title of the next job: the PDF's document title, and the file a job
  // proposes ("<title>.pdf") when the user names none.
  std::string Title;

  // Takes the printer, orientation, copies, tray, duplex and PDF file chosen
  // in the set-up dialog on the process-wide printer (an emptied file name
  // too). The next job asks for no file name: without one it writes the
  // file the printer would propose.
  void SyncPrinterSettings();
  // The set-up dialog ("Nastavení tisku") and, on OK, SyncPrinterSettings.
  // False when the user cancels it: nothing is taken over, the user is told
  // that nothing was printed (PrintCancelledText), and the command that asked
  // ends there, drawing nothing (into a job already open neither).
  bool SetUp();
  void SetOrientation(TPrinterOrientation orientation) { printer_.SetOrientation(orientation); }
  TPrinterOrientation Orientation() const { return printer_.Orientation(); }

  // A job writes the file named above, whatever the jobs before it wrote. A
  // file that exists is replaced only after the question "Soubor … již
  // existuje. Chcete jej nahradit?" (ReplaceQuestionText); "Ne" keeps it,
  // starts no job and raises EPrinter with PrintCancelledText, as cancelling
  // the printer's file choice does. The answer holds for the jobs that
  // write nothing before the file is written.
  void BeginDoc();
  // A job on which nothing was drawn and no blank page printed leaves no
  // file; after Abort nothing is done. A file written is told to the user:
  // "Vytištěno" and the file on the next line (a file the printer's own
  // file choice named is not: the user has just chosen it).
  void EndDoc();
  // How many written files were told so; a command that says "Vytištěno"
  // itself leaves it out when its job's end told it already.
  int FilesTold() const { return filesTold_; }
  void Abort();
  bool Aborted() const { return printer_.Aborted(); }

  // A page ended is followed by a new one only when something is drawn on
  // it (StartPage, or asking for the canvas): a job ended after its last
  // page break has no empty page at its end.
  void NewPage() override { pendingPage_ = printer_.Printing(); }
  void StartPage() override;
  void BlankPage() override;
  // Whether the open job holds anything to print: a drawing or a blank page.
  bool PrintedAnything();
  bool Printing() const override { return printer_.Printing(); }
  int PageWidth() const override { return printer_.PageWidth(); }
  int PageHeight() const override { return printer_.PageHeight(); }
  TCanvas& Canvas() override {
    StartPage();
    return printer_.Canvas();
  }
  int PixelsPerInch() const { return printer_.PixelsPerInch(); }

  // The question asked before a job replaces the file `path`.
  static std::string ReplaceQuestionText(const std::string& path);

 private:
  TPrinter printer_;
  std::string jobFile_;           // the file the open job writes; "" when the file choice names it
  std::string replaceAgreed_;     // a file the user agreed to replace, until a job writes it
  bool settingsChosen_ = false;   // the set-up dialog ran before the next job
  bool jobAfterSetUp_ = false;    // the open job began after the set-up dialog
  int filesTold_ = 0;
  uint64_t drawsAtBegin_ = 0;
  bool pendingPage_ = false;
  bool blankPage_ = false;  // the job holds a blank page
};

// The program's one printer object.
TBookPrinter& BookPrinter();
