#pragma once
// The printer: print jobs of pages drawn on its canvas. By default a job is
// written to a PDF file at a fixed resolution; a system printer that Qt's print
// support knows can be chosen instead. A job stays open until EndDoc, across as
// many calls as the caller likes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print/Canvas.h"
#include "rtl/Exception.h"

class EPrinter : public Exception {
 public:
  using Exception::Exception;
};

enum TPrinterOrientation { poPortrait, poLandscape };

// The settings that the printer set-up passes from one printer object to another.
struct TPrinterSettings {
  int PrinterIndex = 0;
  TPrinterOrientation Orientation = poPortrait;
  int Copies = 1;
  int OutputBin = 0;    // index into TPrinter::Bins()
  bool Duplex = false;  // printing on both sides of the sheet
};

class TPrinter {
 public:
  // Resolution of PDF output, in device pixels per inch.
  static constexpr int kPdfPixelsPerInch = 600;

  TPrinter();
  // A job still open is ended, so that its pages are kept.
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // Starts a job with the title as the document name. The output goes to
  // FileName when set; otherwise to the file that the installed file choice
  // gives, or to "<title>.pdf" in the home folder. EPrinter when a job is
  // already open or the output cannot be created.
  void BeginDoc();
  // Finishes the job; the PDF file appears only now, replacing a file of the
  // same name. EPrinter when no job is open.
  void EndDoc();
  void NewPage();
  // Drops the job and closes it: nothing is written, an earlier file of the
  // name is kept. Aborted() answers true until the next BeginDoc.
  void Abort();

  bool Printing() const { return printing_; }
  bool Aborted() const { return aborted_; }
  // 1 on the first page of a job.
  int PageNumber() const { return pageNumber_; }

  TCanvas& Canvas() { return canvas_; }

  // The printable page in device pixels, and the resolution.
  int PageWidth() const;
  int PageHeight() const;
  int PixelsPerInch() const;

  TPrinterOrientation Orientation() const { return orientation_; }
  // EPrinter while a job is open.
  void SetOrientation(TPrinterOrientation orientation);

  std::string Title;     // the job's document name (code page 1250)
  std::string FileName;  // the output file of the next job; "" to choose one
  int Copies = 1;

  // The printers to choose from: the PDF writer first, then the system's.
  std::vector<std::string> Printers() const;
  int PrinterIndex() const { return printerIndex_; }
  // EPrinter for an index outside the list or while a job is open.
  void SetPrinterIndex(int index);

  // The paper trays of the chosen printer (the PDF writer has one) and the
  // one a job takes its paper from. EPrinter for an index outside the list.
  std::vector<std::string> Bins() const;
  int OutputBin() const { return outputBin_; }
  void SetOutputBin(int index);
  // Printing on both sides; kept for the printer, the PDF writer ignores it.
  bool Duplex = false;

  TPrinterSettings Settings() const;
  void SetSettings(const TPrinterSettings& settings);

  // How the user picks the PDF file when FileName is empty: given the job
  // title, the chosen path, or "" when the user cancels (BeginDoc then raises
  // EPrinter and no job starts). Installed by the user interface.
  // The file a job with the title writes when nobody names one:
  // "<title>.pdf" in the home folder, the characters a file name cannot
  // hold replaced by "_" ("tisk.pdf" for an empty title).
  static std::string DefaultFileName(const std::string& title);
  // Whether a job can write the PDF file `fileName`: "" when it can, else
  // the words the user is told (its folder missing or not writable, named).
  static std::string FileRefusal(const std::string& fileName);
  using FileChooser = std::function<std::string(const std::string& title)>;
  static void SetFileChooser(FileChooser chooser);
  // Installs the chooser the programs use: the save-file dialog of the
  // user-interaction service, "Uložit tisk do souboru PDF", proposing the
  // file a job would otherwise write ("<title>.pdf" in the home folder); a
  // name typed without an extension gets ".pdf". Asked once per job, and
  // only when the caller has set no FileName (its own print dialog chose one).
  static void AskForFileNames();

 private:
  struct Device;
  void CheckNotPrinting() const;
  void CheckPrinting() const;
  void Configure();
  void Finish(bool keep);

  TCanvas canvas_;
  std::unique_ptr<Device> device_;
  bool printing_ = false;
  bool aborted_ = false;
  int pageNumber_ = 0;
  TPrinterOrientation orientation_ = poPortrait;
  int printerIndex_ = 0;
  int outputBin_ = 0;
};

// What the user is told of a print that was cancelled: nothing was printed.
std::string PrintCancelledText();

// The process-wide printer object.
TPrinter& Printer();
