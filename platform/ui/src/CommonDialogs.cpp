/*
 * Each dialog here copies its settings into a request, hands it to the user-interaction object and
 * takes the answer over only when the user confirmed it. A cancelled dialog therefore returns
 * false and leaves the caller's values as they were. Opening and saving share one routine and
 * differ in the request kind and the default title. Printer setup works on the global printer
 * instead of on fields of its own and asks again while the file name is refused.
 */
#include "ui/CommonDialogs.h"

#include "rtl/CodePage.h"
#include "print/Printer.h"
#include "rtl/Files.h"

namespace {
// Titles are written here in UTF-8; the system's texts are code page 1250.
std::string DialogText(const char* utf8) { return rtl::Utf8ToCp1250(utf8); }
}  // namespace

const TClassInfo& TOpenDialog::StaticClass() { return rtl::PlainClassInfo<TOpenDialog>("TOpenDialog", TComponent::StaticClass(), "Dialogs"); }
const TClassInfo& TSaveDialog::StaticClass() { return rtl::PlainClassInfo<TSaveDialog>("TSaveDialog", TOpenDialog::StaticClass(), "Dialogs"); }
const TClassInfo& TFontDialog::StaticClass() { return rtl::PlainClassInfo<TFontDialog>("TFontDialog", TComponent::StaticClass(), "Dialogs"); }
const TClassInfo& TPrinterSetupDialog::StaticClass() {
  return rtl::PlainClassInfo<TPrinterSetupDialog>("TPrinterSetupDialog", TComponent::StaticClass(), "Dialogs");
}
const TClassInfo& TFindDialog::StaticClass() { return rtl::PlainClassInfo<TFindDialog>("TFindDialog", TComponent::StaticClass(), "Dialogs"); }

bool TOpenDialog::Run(rtl::DialogRequest::Kind kind, const char* defaultTitle) {
  rtl::DialogRequest r;
  r.kind = kind;
  // Only the built-in title needs converting; a Title set by the program is passed on as it is.
  r.Caption = Title.empty() ? DialogText(defaultTitle) : Title;
  r.Text = r.Caption;
  r.Filter = Filter;
  r.FilterIndex = FilterIndex;
  r.DefaultExt = DefaultExt;
  r.InitialDir = InitialDir;
  r.FileName = FileName;
  r.History = HistoryList;
  r.MultiSelect = Options & ofAllowMultiSelect;
  r.OverwritePrompt = Options & ofOverwritePrompt;
  r.MustExist = Options & ofFileMustExist;
  r.Buttons = {rtl::mrOk, rtl::mrCancel};
  r.DefaultResult = rtl::mrOk;
  rtl::DialogAnswer a;
  // A confirmed answer without files counts as cancelled, which also keeps Files.front() below
  // valid.
  if (rtl::UserInteraction().AskFor(r, a) != rtl::mrOk || a.Files.empty()) return false;
  Files = a.Files;
  // Compared before the new index is stored. The handler sees the new FilterIndex and Files, but
  // still the old FileName. A DefaultExt it sets is used just below, so "report" becomes
  // "report.txt" when it sets "txt".
  bool typeChanged = FilterIndex != a.FilterIndex;
  FilterIndex = a.FilterIndex;
  if (typeChanged && OnTypeChange) OnTypeChange(this);
  // A name typed without an extension gets the default one.
  if (!DefaultExt.empty())
    for (auto& f : Files)
      if (rtl::ExtractFileExt(f).empty()) f += "." + DefaultExt;
  FileName = Files.front();
  // The next run starts in the folder of the file chosen now.
  InitialDir = rtl::ExcludeTrailingPathDelimiter(rtl::ExtractFilePath(FileName));
  return true;
}

bool TOpenDialog::Execute() { return Run(rtl::DialogRequest::Kind::OpenFile, "Otevřít"); }

bool TSaveDialog::Execute() { return Run(rtl::DialogRequest::Kind::SaveFile, "Uložit jako"); }

bool TFontDialog::Execute() {
  rtl::DialogRequest r;
  r.kind = rtl::DialogRequest::Kind::Font;
  r.Caption = r.Text = DialogText("Písmo");
  r.FontName = font_.Name();
  r.FontSize = font_.Size();
  r.FontStyle = font_.Style();
  r.FontColor = font_.Color();
  r.Buttons = {rtl::mrOk, rtl::mrCancel};
  rtl::DialogAnswer a;
  if (rtl::UserInteraction().AskFor(r, a) != rtl::mrOk || a.FontName.empty()) return false;
  font_.SetName(a.FontName);
  // A size of zero or less in the answer keeps the present size.
  if (a.FontSize > 0) font_.SetSize(a.FontSize);
  font_.SetStyle(static_cast<TFontStyles>(a.FontStyle));
  font_.SetColor(a.FontColor);
  return true;
}

bool TFindDialog::Execute() {
  rtl::DialogRequest r;
  r.kind = rtl::DialogRequest::Kind::Find;
  r.Caption = r.Text = DialogText("Najít");
  r.FileName = FindText;  // the text the dialog starts with
  r.Buttons = {rtl::mrOk, rtl::mrCancel};
  rtl::DialogAnswer a;
  // The starting direction goes in through the answer object, not through the request.
  a.Down = Options & frDown;
  if (rtl::UserInteraction().AskFor(r, a) != rtl::mrOk || a.Text.empty()) return false;
  FindText = a.Text;
  // Rebuilt from the answer and not merged, so that a flag the user cleared does not survive.
  Options = (a.Down ? uint32_t(frDown) : 0u) | (a.MatchCase ? uint32_t(frMatchCase) : 0u) | (a.WholeWord ? uint32_t(frWholeWord) : 0u);
  // Runs last, so the handler reads the new text and options.
  if (OnFind) OnFind(this);
  return true;
}

namespace ui {

// The dialog starts in directory, or in root when directory is empty; directory changes only on
// success.
bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) {
  rtl::DialogRequest r;
  r.kind = rtl::DialogRequest::Kind::SelectFolder;
  r.Caption = r.Text = caption;
  r.InitialDir = directory.empty() ? root : directory;
  r.Buttons = {rtl::mrOk, rtl::mrCancel};
  rtl::DialogAnswer a;
  if (rtl::UserInteraction().AskFor(r, a) != rtl::mrOk || a.Files.empty()) return false;
  directory = a.Files.front();
  return true;
}

bool LoginDialog(const std::string& caption, LoginData& data) {
  rtl::DialogRequest r;
  r.kind = rtl::DialogRequest::Kind::Login;
  r.Caption = r.Text = caption;
  r.Alias = data.Alias;
  r.UserName = data.UserName;
  r.Password = data.Password;
  r.Buttons = {rtl::mrOk, rtl::mrCancel};
  rtl::DialogAnswer a;
  if (rtl::UserInteraction().AskFor(r, a) != rtl::mrOk) return false;
  // An empty alias keeps the old one, while an empty user name or password is taken as entered.
  data.Alias = a.Alias.empty() ? data.Alias : a.Alias;
  data.UserName = a.UserName;
  data.Password = a.Password;
  return true;
}

}  // namespace ui

bool TPrinterSetupDialog::Execute() {
  TPrinter& printer = Printer();
  rtl::DialogRequest r;
  r.kind = rtl::DialogRequest::Kind::PrinterSetup;
  r.Caption = r.Text = DialogText("Nastavení tisku");
  r.Choices = printer.Printers();
  r.ChoiceIndex = printer.PrinterIndex();
  r.Landscape = printer.Orientation() == poLandscape;
  r.FileName = printer.FileName;
  r.Buttons = {rtl::mrOk, rtl::mrCancel};
  r.DefaultResult = rtl::mrOk;
  rtl::DialogAnswer a;
  for (;;) {
    // The answer starts with the request's values, so each round begins from what was last
    // entered.
    a.ChoiceIndex = r.ChoiceIndex;
    a.Landscape = r.Landscape;
    a.FileName = r.FileName;
    if (rtl::UserInteraction().AskFor(r, a) != rtl::mrOk) return false;
    // The PDF writer is the first printer; a system printer takes no file.
    const bool chosen = a.ChoiceIndex >= 0 && a.ChoiceIndex < static_cast<int>(r.Choices.size());
    // An index outside the list falls back to the printer asked with: answer -1 with request 0
    // still means the PDF writer.
    const bool pdf = (chosen ? a.ChoiceIndex : r.ChoiceIndex) == 0;
    const std::string refusal = pdf && !a.FileName.empty() ? TPrinter::FileRefusal(a.FileName) : std::string();
    if (refusal.empty()) break;
    rtl::ShowMessage(refusal);
    // The refused entries become the next round's start, so the user corrects them instead of
    // typing them again.
    r.ChoiceIndex = a.ChoiceIndex;
    r.Landscape = a.Landscape;
    r.FileName = a.FileName;
  }
  // The printer is first changed here, so cancelling in a later round leaves it untouched. An
  // index outside the list keeps the current printer, but orientation and file name still apply.
  if (a.ChoiceIndex >= 0 && a.ChoiceIndex < static_cast<int>(r.Choices.size())) printer.SetPrinterIndex(a.ChoiceIndex);
  printer.SetOrientation(a.Landscape ? poLandscape : poPortrait);
  printer.FileName = a.FileName;
  return true;
}
