#include "folimark/BookPrinter.h"

#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "ui/CommonDialogs.h"

std::string TBookPrinter::ReplaceQuestionText(const std::string& path) {
  return "Soubor " + rtl::ShownPath(path) + " již existuje.\nChcete jej nahradit?";
}

void TBookPrinter::SyncPrinterSettings() {
  TPrinter& chosen = Printer();
  printer_.SetSettings(chosen.Settings());
  FileName = chosen.FileName;
  settingsChosen_ = true;
  replaceAgreed_.clear();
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
  const bool afterSetUp = settingsChosen_;
  settingsChosen_ = false;
  // The file is named here only for the PDF writer: after the set-up
  // dialog, which had the user's say on the file, a job without a name
  // writes the file it would propose and asks no second time.
  std::string file;
  if (printer_.PrinterIndex() == 0) {
    file = FileName;
    if (file.empty() && afterSetUp) file = TPrinter::DefaultFileName(Title);
  }
  if (!file.empty() && file != replaceAgreed_ && rtl::FileExists(file)) {
    if (rtl::MessageDlg(ReplaceQuestionText(file), rtl::MsgDlgType::Confirmation, rtl::mbYes | rtl::mbNo) !=
        rtl::mrYes)
      throw EPrinter(PrintCancelledText());
    replaceAgreed_ = file;
  }
  printer_.Title = Title;
  printer_.FileName = file;
  printer_.BeginDoc();
  jobFile_ = file;
  jobAfterSetUp_ = afterSetUp;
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
    settingsChosen_ = settingsChosen_ || jobAfterSetUp_;
    return;
  }
  printer_.EndDoc();
  replaceAgreed_.clear();
  if (jobFile_.empty()) return;
  ++filesTold_;
  rtl::ShowMessage("Vytištěno\n" + rtl::ShownPath(jobFile_));
}

void TBookPrinter::Abort() {
  pendingPage_ = false;
  replaceAgreed_.clear();
  if (printer_.Printing()) printer_.Abort();
}

TBookPrinter& BookPrinter() {
  static TBookPrinter printer;
  return printer;
}
