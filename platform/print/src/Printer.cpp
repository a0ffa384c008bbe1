#include "print/Printer.h"

#include <QtCore/QMarginsF>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <filesystem>

#include "QtSupport.h"
#include "print/GuiApplication.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"

namespace {

TPrinter::FileChooser& Chooser() {
  static TPrinter::FileChooser chooser;
  return chooser;
}

std::string InvalidPrinterText() { return rtl::Utf8ToCp1250("Zvolená tiskárna není platná."); }

// The margin a printer cannot print on, kept on PDF pages too: 1/6 inch.
constexpr double kMarginPoints = 12.0;


// The PDF writer compresses every page through two buffers of 16 MB that it
// allocates and frees again. By default the C library maps such blocks from
// the system and unmaps them, and hands the freed top of the heap back, for
// every page, which costs more than drawing the page: blocks up to 32 MB come
// from the heap instead, and up to 64 MB of freed heap is kept for the next page.
void KeepFreedMemory() {
#if defined(__GLIBC__)
  static const bool done = [] {
    return ::mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && ::mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1;
  }();
  (void)done;
#endif
}

}  // namespace

struct TPrinter::Device {
  QPrinter printer{QPrinter::HighResolution};
  QPainter painter;
  std::string target;  // native path of the PDF file of the open job
  std::string temp;    // where the job is written until it ends
  bool pdf = true;
};

TPrinter::TPrinter() {
  print::EnsureGuiApplication();
  Configure();
}

TPrinter::~TPrinter() {
  if (printing_) {
    try {
      EndDoc();
    } catch (...) {
      // A job that cannot be finished at exit is lost; nothing to report to.
    }
  }
}

std::string TPrinter::DefaultFileName(const std::string& title) {
  std::string name;
  for (char c : title) name += std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos ? c : '_';
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  if (name.empty()) name = "tisk";
  return rtl::IncludeTrailingPathDelimiter(rtl::HomeFolder()) + name + ".pdf";
}

void TPrinter::SetFileChooser(FileChooser chooser) { Chooser() = std::move(chooser); }

void TPrinter::AskForFileNames() {
  SetFileChooser([](const std::string& title) {
    const std::string proposed = DefaultFileName(title);
    rtl::DialogRequest r;
    r.kind = rtl::DialogRequest::Kind::SaveFile;
    r.Caption = r.Text = rtl::Utf8ToCp1250("Uložit tisk do souboru PDF");
    r.Filter = "PDF (*.pdf)|*.pdf";
    r.DefaultExt = "pdf";
    r.InitialDir = rtl::ExcludeTrailingPathDelimiter(rtl::ExtractFilePath(proposed));
    r.FileName = proposed;
    r.OverwritePrompt = true;
    r.Buttons = {rtl::mrOk, rtl::mrCancel};
    r.DefaultResult = rtl::mrOk;
    rtl::DialogAnswer a;
    if (rtl::UserInteraction().AskFor(r, a) != rtl::mrOk || a.Files.empty()) return std::string();
    std::string chosen = a.Files.front();
    if (rtl::ExtractFileExt(chosen).empty()) chosen += ".pdf";
    return chosen;
  });
}

void TPrinter::CheckNotPrinting() const {
  if (printing_) throw EPrinter(rtl::Utf8ToCp1250("Tisk ještě probíhá."));
}

void TPrinter::CheckPrinting() const {
  if (!printing_) throw EPrinter(rtl::Utf8ToCp1250("Tiskárna právě netiskne."));
}

void TPrinter::Configure() {
  // The printer is made again for a new choice, so that no setting of a
  // previous printer remains.
  auto device = std::make_unique<Device>();
  QPrinter& p = device->printer;
  if (printerIndex_ == 0) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setResolution(kPdfPixelsPerInch);
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageMargins(QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints),
                     QPageLayout::Point);
  } else {
    device->pdf = false;
    p.setPrinterName(print::ToQString(Printers().at(static_cast<size_t>(printerIndex_))));
  }
  p.setPageOrientation(orientation_ == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  device_ = std::move(device);
  canvas_.SetDevice(nullptr, PageWidth(), PageHeight(), PixelsPerInch());
}

int TPrinter::PageWidth() const { return device_->printer.width(); }
int TPrinter::PageHeight() const { return device_->printer.height(); }
int TPrinter::PixelsPerInch() const { return device_->printer.logicalDpiY(); }

void TPrinter::SetOrientation(TPrinterOrientation orientation) {
  CheckNotPrinting();
  if (orientation == orientation_) return;
  orientation_ = orientation;
  device_->printer.setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
  canvas_.SetMetrics(PageWidth(), PageHeight(), PixelsPerInch());
}

std::vector<std::string> TPrinter::Printers() const {
  std::vector<std::string> names{"PDF"};
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(print::FromQString(name));
  return names;
}

void TPrinter::SetPrinterIndex(int index) {
  CheckNotPrinting();
  if (index == -1) index = 0;  // the default printer
  if (index < 0 || static_cast<size_t>(index) >= Printers().size())
    throw EPrinter(InvalidPrinterText());
  if (index == printerIndex_) return;
  printerIndex_ = index;
  outputBin_ = 0;
  Configure();
}

std::vector<std::string> TPrinter::Bins() const {
  // Qt's print support names no trays of a system printer: every printer
  // offers the one tray it chooses itself.
  return {"Automatic"};
}

void TPrinter::SetOutputBin(int index) {
  if (index < 0 || static_cast<size_t>(index) >= Bins().size()) throw EPrinter(rtl::Utf8ToCp1250("Zvolený zásobník papíru není platný."));
  outputBin_ = index;
}

TPrinterSettings TPrinter::Settings() const {
  return {printerIndex_, orientation_, Copies, outputBin_, Duplex};
}

void TPrinter::SetSettings(const TPrinterSettings& settings) {
  SetPrinterIndex(settings.PrinterIndex);
  SetOrientation(settings.Orientation);
  Copies = settings.Copies;
  SetOutputBin(settings.OutputBin);
  Duplex = settings.Duplex;
}

void TPrinter::BeginDoc() {
  CheckNotPrinting();
  Device& d = *device_;
  QPrinter& p = d.printer;
  p.setDocName(print::ToQString(Title));
  p.setCopyCount(Copies > 0 ? Copies : 1);
  if (!d.pdf) p.setDuplex(Duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
  std::string name = FileName;
  KeepFreedMemory();
  if (d.pdf) {
    if (name.empty() && Chooser()) {
      name = Chooser()(Title);
      if (name.empty()) throw EPrinter(PrintCancelledText());
    }
    if (name.empty()) name = DefaultFileName(Title);
    d.target = rtl::LocalPath(name);
    // Written beside the target and renamed at the end, so that an earlier
    // file of the name survives an aborted or failed job.
    d.temp = d.target + ".~sx" + std::to_string(::getpid());
    // Created anew here (what stood at the name removed, a link never
    // followed), so that the printer writes into a file of its own.
    if (int fd = rtl::CreateNewFile(d.temp); fd >= 0) ::close(fd);
    else throw EPrinter(rtl::FileNotWrittenText(name));
    p.setOutputFileName(QString::fromStdString(d.temp));
  }
  if (!d.painter.begin(&p)) {
    std::error_code ec;
    if (d.pdf) std::filesystem::remove(d.temp, ec);
    throw EPrinter(d.pdf ? rtl::FileNotWrittenText(name) : InvalidPrinterText());
  }
  canvas_.SetDevice(&p, PageWidth(), PageHeight(), PixelsPerInch());
  canvas_.SetPainter(&d.painter);
  printing_ = true;
  aborted_ = false;
  pageNumber_ = 1;
}

void TPrinter::NewPage() {
  CheckPrinting();
  device_->printer.newPage();
  ++pageNumber_;
}

void TPrinter::EndDoc() {
  CheckPrinting();
  Finish(true);
}

void TPrinter::Abort() {
  CheckPrinting();
  Finish(false);
  aborted_ = true;
}

void TPrinter::Finish(bool keep) {
  Device& d = *device_;
  canvas_.SetPainter(nullptr);
  canvas_.SetDevice(nullptr, PageWidth(), PageHeight(), PixelsPerInch());
  printing_ = false;
  pageNumber_ = 0;
  if (!keep && !d.pdf) d.printer.abort();
  // Ending the painter writes the rest of the PDF; a failure there (a full
  // disk) must not pass a damaged file off as the printout.
  bool written = d.painter.end();
  if (!d.pdf) return;
  std::error_code ec;
  if (!keep) {
    std::filesystem::remove(d.temp, ec);
    return;
  }
  if (written && !rtl::ReplaceFileSynced(d.temp, d.target)) written = false;
  if (!written) {
    std::filesystem::remove(d.temp, ec);
    throw EPrinter(rtl::FileNotWrittenText(rtl::Utf8ToCp1250(d.target)));
  }
}

std::string PrintCancelledText() { return rtl::Utf8ToCp1250("Tisk byl zrušen."); }

std::string TPrinter::FileRefusal(const std::string& fileName) { return rtl::NewFileRefusal(fileName); }

TPrinter& Printer() {
  static TPrinter printer;
  return printer;
}
