#include "folimark/BookPrinter.h"

#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "ui/CommonDialogs.h"

std::string TBookPrinter::NumberedFileName(const std::string& name, int k) {
  if (k <= 1 || name.empty()) return name;
  std::string stem = name;
  if (stem.size() >= 4 && rtl::SameText(std::string_view(stem).substr(stem.size() - 4), ".pdf"))
    stem.resize(stem.size() - 4);
  return stem + "-" + std::to_string(k) + ".pdf";
}

void TBookPrinter::SyncPrinterSettings() {
  TPrinter& chosen = Printer();
  printer_.SetSettings(chosen.Settings());
  if (!chosen.FileName.empty()) FileName = chosen.FileName;
  settingsChosen_ = true;
}

bool TBookPrinter::SetUp() {
  TPrinterSetupDialog dialog;
  if (!dialog.Execute()) {
    rtl::ShowMessage(PrintCancelledText());
    return false;
  }
  SyncPrinterSettings();
  return true;
}

void TBookPrinter::BeginDoc() {
  // After the set-up dialog, which had the user's say on the file, a job
  // on the PDF writer without a name writes the file it would propose and
  // asks no second time.
  programChose_ = FileName.empty() && settingsChosen_ && printer_.PrinterIndex() == 0;
  jobName_ = programChose_ ? TPrinter::DefaultFileName(Title) : FileName;
  settingsChosen_ = false;
  printer_.Title = Title;
  printer_.FileName = NumberedFileName(jobName_, filesWritten_[jobName_] + 1);
  printer_.BeginDoc();
  pendingPage_ = false;
  blankPage_ = false;
  drawsAtBegin_ = printer_.Canvas().DrawCount();
}

void TBookPrinter::StartPage() {
  if (!pendingPage_) return;
  pendingPage_ = false;
  if (printer_.Printing()) printer_.NewPage();
}

void TBookPrinter::BlankPage() {
  if (!printer_.Printing()) return;
  StartPage();
  blankPage_ = true;
  NewPage();
}

bool TBookPrinter::PrintedAnything() {
  return printer_.Printing() && (blankPage_ || printer_.Canvas().DrawCount() != drawsAtBegin_);
}

void TBookPrinter::EndDoc() {
  pendingPage_ = false;
  if (!printer_.Printing()) return;
  if (!PrintedAnything()) {
    // Nothing drawn: no empty file, and the name stays free for the next
    // job, which writes the file this one would have written, unasked.
    printer_.Abort();
    settingsChosen_ = settingsChosen_ || programChose_;
    return;
  }
  printer_.EndDoc();
  ++filesWritten_[jobName_];
  if (programChose_) {
    ++filesTold_;
    rtl::ShowMessage("Vytištěno\n" + rtl::ShownPath(printer_.FileName));
  }
}

void TBookPrinter::Abort() {
  pendingPage_ = false;
  if (printer_.Printing()) printer_.Abort();
}

TBookPrinter& BookPrinter() {
  static TBookPrinter printer;
  return printer;
}
