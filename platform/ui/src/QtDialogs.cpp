// The real dialogs of the user-interaction service.
#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTreeView>
#include <QFontDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "QtBridge.h"
#include "print/Printer.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/Process.h"
#include "rtl/FontMap.h"
#include "ui/CommonDialogs.h"
#include "ui/DesktopOpener.h"
#include "ui/FormTable.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

using namespace ui::detail;

namespace {

using rtl::DialogRequest;

std::string QtText(const char* utf8) { return rtl::Utf8ToCp1250(utf8); }

// Button captions of a Czech system.
std::string CaptionOf(int result) {
  switch (result) {
    case rtl::mrOk: return "OK";
    case rtl::mrCancel: return QtText("Storno");
    case rtl::mrAbort: return QtText("&Přerušit");
    case rtl::mrRetry: return QtText("&Opakovat");
    case rtl::mrIgnore: return QtText("&Ignorovat");
    case rtl::mrYes: return QtText("&Ano");
    case rtl::mrNo: return QtText("&Ne");
    case rtl::mrAll: return QtText("&Vše");
    case rtl::mrNoToAll: return QtText("N&e všem");
    case rtl::mrYesToAll: return QtText("A&no všem");
    default: return "?";
  }
}

std::string ButtonCaption(const DialogRequest& r, size_t i) {
  if (i < r.ButtonCaptions.size() && !r.ButtonCaptions[i].empty()) return r.ButtonCaptions[i];
  return CaptionOf(r.Buttons[i]);
}

// The result of closing a dialog without a button.
int CloseResult(const DialogRequest& r) {
  for (int res : {int(rtl::mrCancel), int(rtl::mrNo)})
    if (std::find(r.Buttons.begin(), r.Buttons.end(), res) != r.Buttons.end()) return res;
  return r.Buttons.size() == 1 ? r.Buttons.front() : rtl::mrCancel;
}

int ShowMessageBox(const DialogRequest& r) {
  QMessageBox box(QApplication::activeWindow());
  switch (r.Icon) {
    case rtl::DialogIcon::Information: box.setIcon(QMessageBox::Information); break;
    case rtl::DialogIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case rtl::DialogIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case rtl::DialogIcon::Question: box.setIcon(QMessageBox::Question); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  box.setWindowTitle(ToQ(r.Caption.empty() ? Application().Title : r.Caption));
  // The words of a message are shown as they are, never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQ(r.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  std::vector<QPushButton*> buttons;
  std::vector<int> results = r.Buttons.empty() ? std::vector<int>{rtl::mrOk} : r.Buttons;
  DialogRequest shown = r;
  shown.Buttons = results;
  for (size_t i = 0; i < results.size(); ++i) {
    QPushButton* b = box.addButton(ToQ(ButtonCaption(shown, i)), QMessageBox::ActionRole);
    buttons.push_back(b);
    if (results[i] == r.DefaultResult) box.setDefaultButton(b);
  }
  int closeResult = CloseResult(shown);
  for (size_t i = 0; i < results.size(); ++i)
    if (results[i] == closeResult) box.setEscapeButton(buttons[i]);
  box.exec();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return results[i];
  return closeResult;
}

// The question with three lines: a caption, the lines in bold and the
// buttons "Ano", "Ne" and optionally "Ano všem", "Ne všem".
int ShowQuestion3(const DialogRequest& r) {
  TForm dlg(nullptr);
  dlg.SetBorderStyle(TFormBorderStyle::bsDialog);
  dlg.SetBorderIcons(biSystemMenu);
  dlg.SetCaption(r.Caption);
  dlg.Font().SetName("MS Sans Serif");
  dlg.Font().SetHeight(-13);
  dlg.Font().SetStyle(fsBold);
  dlg.SetClientWidth(r.Width > 0 ? r.Width - dlg.FrameWidth() : 499);
  TLabel* labels[3] = {};
  int widest = 0;
  for (int i = 0; i < 3; ++i) {
    auto* l = new TLabel(&dlg);
    l->SetName("Label" + std::to_string(i + 1));
    l->SetParent(&dlg);
    l->SetBounds(8, 6 + 18 * i, 0, 0);
    l->ShowAccelChar = false;
    l->SetCaption(r.Lines[i]);
    l->SetVisible(i < 2 || !r.HideLine3);
    if (l->Visible()) widest = std::max(widest, l->Width());
    labels[i] = l;
  }
  // Every line whole: the window widens to the longest, up to the screen,
  // and a line longer still is wrapped over further rows.
  const int client = std::clamp(widest + 16, dlg.ClientWidth(), std::max(dlg.ClientWidth(), ui::ScreenWidth() - 80));
  dlg.SetClientWidth(client);
  int top = 6;
  for (TLabel* l : labels) {
    if (l->Width() > client - 16) {
      l->SetBounds(8, top, client - 16, l->Height());
      l->SetWordWrap(true);
    }
    top += std::max(18, l->Height());
  }
  const int buttonsTop = std::max(60, top);
  dlg.SetClientHeight(buttonsTop + 31);
  int left = 8;
  TButton* focused = nullptr;
  for (size_t i = 0; i < r.Buttons.size(); ++i) {
    auto* b = new TButton(&dlg);
    b->SetParent(&dlg);
    b->SetCaption(ButtonCaption(r, i));
    b->ModalResult = r.Buttons[i];
    b->Font().SetStyle(0);
    b->SetBounds(left, buttonsTop, 90, 25);
    left += 98;
    if (r.Buttons[i] == r.DefaultResult) focused = b;
  }
  if (focused) dlg.SetActiveControl(focused);
  if (r.Left >= 0 || r.Top >= 0) dlg.SetBounds(std::max(0, r.Left), std::max(0, r.Top), dlg.Width(), dlg.Height());
  else dlg.SetPosition(TPosition::poScreenCenter);
  // Escape closes the window as its close box does.
  dlg.KeyPreview = true;
  dlg.OnKeyDown = [&dlg](TObject*, uint16_t& key, TShiftState shift) {
    if (key != VK_ESCAPE || (shift & (ssShift | ssCtrl | ssAlt))) return;
    key = 0;
    dlg.Close();
  };
  int res = dlg.ShowModal();
  // Closed without a button: mrCancel, which the callers read as no unless
  // they tell it apart.
  return std::find(r.Buttons.begin(), r.Buttons.end(), res) != r.Buttons.end() ? res : rtl::mrCancel;
}

// The yes/no question: the text in a framed box on the button face, in bold,
// over two glyph buttons "&Ano" and "&Ne"; the window has no border icons.
int ShowYesNo(const DialogRequest& r) {
  TForm dlg(nullptr);
  dlg.SetName("AnoNeDialog");
  dlg.SetCaption(r.Caption.empty() ? "Dialog" : r.Caption);
  BuildControls(dlg, ui::YesNoDialogControls());
  ui::StyleYesNoDialog(dlg);
  ControlByName<TMemo>(dlg, "Memo").Lines().SetText(r.Text);
  auto& yes = ControlByName<TBitBtn>(dlg, "BitBtn1");
  auto& no = ControlByName<TBitBtn>(dlg, "BitBtn2");
  dlg.SetActiveControl(r.DefaultResult == rtl::mrNo ? &no : &yes);
  dlg.SetPosition(TPosition::poScreenCenter);
  return dlg.ShowModal() == rtl::mrYes ? rtl::mrYes : rtl::mrNo;
}

// "text|*.a;*.b|rtf|*.rtf" to Qt's "text (*.a *.b)" list.
QStringList NameFilters(const std::string& filter) {
  QStringList parts = ToQ(filter).split(QChar('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString masks = parts[i + 1];
    masks.replace(QChar(';'), QChar(' '));
    out << parts[i] + QStringLiteral(" (") + masks + QChar(')');
  }
  return out;
}

// The file dialog's history is a list of folders to go back to: those of the
// files chosen before, the most recent first, each once.
QStringList HistoryFolders(const std::vector<std::string>& files) {
  QStringList folders;
  for (auto f = files.rbegin(); f != files.rend(); ++f) {
    QString folder = QDir::cleanPath(QString::fromStdString(rtl::LocalPath(rtl::ExtractFilePath(*f))));
    if (!folder.isEmpty() && !folders.contains(folder)) folders.push_back(folder);
  }
  return folders;
}

// Qt's file list speaks the system's language (English under the C locale)
// in its type and date columns and names a folder's type untranslated: the
// dialog shows them in Czech.
class CzechFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  static constexpr int kTypeColumn = 2, kDateColumn = 3;
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != kTypeColumn && index.column() != kDateColumn))
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    if (index.column() == kDateColumn) return czech.toString(files->lastModified(source), QStringLiteral("d. M. yyyy H:mm"));
    if (files->isDir(source)) return QString::fromUtf8("Složka");
    // The description of the file's type in Czech (the type database reads
    // the default locale).
    const QLocale before;
    QLocale::setDefault(czech);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(files->fileInfo(source));
    QString text = type.comment().isEmpty() ? type.name() : type.comment();
    QLocale::setDefault(before);
    return text;
  }
};

int ShowFileDialog(const DialogRequest& r, rtl::DialogAnswer& a) {
  QFileDialog dlg(QApplication::activeWindow(), ToQ(r.Caption));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setProxyModel(new CzechFileColumns(&dlg));
  if (auto* details = dlg.findChild<QTreeView*>(QStringLiteral("treeView")))
    details->header()->setSectionResizeMode(CzechFileColumns::kDateColumn, QHeaderView::ResizeToContents);
  QStringList filters = NameFilters(r.Filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    dlg.selectNameFilter(filters.value(std::clamp(r.FilterIndex, 1, int(filters.size())) - 1));
  }
  if (!r.InitialDir.empty()) dlg.setDirectory(QString::fromStdString(rtl::LocalPath(r.InitialDir)));
  if (!r.FileName.empty()) dlg.selectFile(ToQ(rtl::ExtractFileName(r.FileName)));
  if (!r.DefaultExt.empty()) dlg.setDefaultSuffix(ToQ(r.DefaultExt));
  if (!r.History.empty()) dlg.setHistory(HistoryFolders(r.History));
  // The caption often asks what to look for: the window is wide enough to
  // show it whole in its title.
  const int titleWidth = dlg.fontMetrics().horizontalAdvance(dlg.windowTitle()) + 160;
  if (dlg.sizeHint().width() < titleWidth) dlg.resize(titleWidth, dlg.sizeHint().height());
  switch (r.kind) {
    case DialogRequest::Kind::SaveFile:
      dlg.setAcceptMode(QFileDialog::AcceptSave);
      dlg.setFileMode(QFileDialog::AnyFile);
      dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.OverwritePrompt);
      break;
    case DialogRequest::Kind::SelectFolder:
      dlg.setFileMode(QFileDialog::Directory);
      dlg.setOption(QFileDialog::ShowDirsOnly, true);
      break;
    default:
      dlg.setFileMode(r.MultiSelect ? QFileDialog::ExistingFiles : r.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
      break;
  }
  if (dlg.exec() != QDialog::Accepted) return rtl::mrCancel;
  for (const QString& f : dlg.selectedFiles()) a.Files.push_back(rtl::Utf8ToCp1250(f.toStdString()));
  a.FilterIndex = std::max(1, int(filters.indexOf(dlg.selectedNameFilter())) + 1);
  return a.Files.empty() ? rtl::mrCancel : rtl::mrOk;
}

int ShowFontDialog(const DialogRequest& r, rtl::DialogAnswer& a) {
  TFont start;
  start.SetName(r.FontName);
  if (r.FontSize > 0) start.SetSize(r.FontSize);
  start.SetStyle(static_cast<TFontStyles>(r.FontStyle));
  bool ok = false;
  QFont f = QFontDialog::getFont(&ok, ToQFont(start), QApplication::activeWindow(), ToQ(r.Caption),
                                 QFontDialog::DontUseNativeDialog);
  if (!ok) return rtl::mrCancel;
  a.FontName = rtl::Utf8ToCp1250(f.family().toStdString());
  a.FontSize = f.pointSize() > 0 ? f.pointSize() : (f.pixelSize() * 72 + 48) / rtl::kScreenPixelsPerInch;
  a.FontStyle = (f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0) | (f.underline() ? fsUnderline : 0) |
                (f.strikeOut() ? fsStrikeOut : 0);
  a.FontColor = r.FontColor;
  return rtl::mrOk;
}

// A small dialog of edit lines with OK and Storno.
struct FieldDialog {
  QDialog dlg;
  QFormLayout* form;
  QVBoxLayout* layout;
  explicit FieldDialog(const std::string& caption) : dlg(QApplication::activeWindow()) {
    dlg.setWindowTitle(ToQ(caption));
    // Its fields alone would make it narrower than its title.
    dlg.setMinimumWidth(ui::TitleBarWidth(caption));
    layout = new QVBoxLayout(&dlg);
    form = new QFormLayout;
    layout->addLayout(form);
  }
  QLineEdit* Field(const std::string& label, const std::string& value) {
    auto* e = new QLineEdit(ToQ(value));
    form->addRow(ToQ(label), e);
    return e;
  }
  bool Run() {
    auto* box = new QDialogButtonBox;
    box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    box->addButton(ToQ(QtText("Storno")), QDialogButtonBox::RejectRole);
    QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(box);
    return dlg.exec() == QDialog::Accepted;
  }
};

int ShowFindDialog(const DialogRequest& r, rtl::DialogAnswer& a) {
  FieldDialog d(r.Caption);
  QLineEdit* text = d.Field(QtText("Najít:"), r.FileName);
  auto* matchCase = new QCheckBox(ToQ(QtText("Rozlišovat velikost písmen")));
  auto* whole = new QCheckBox(ToQ(QtText("Jen celá slova")));
  d.layout->addWidget(matchCase);
  d.layout->addWidget(whole);
  if (!d.Run()) return rtl::mrCancel;
  a.Text = FromQ(text->text());
  a.MatchCase = matchCase->isChecked();
  a.WholeWord = whole->isChecked();
  return rtl::mrOk;
}

// The login window of a database: bold labels beside borderless edits, the
// password shown as it is typed, "OK" and "Storno".
int ShowLoginDialog(const DialogRequest& r, rtl::DialogAnswer& a) {
  TForm dlg(nullptr);
  dlg.SetName("FVybBase");
  dlg.SetCaption(r.Caption.empty() ? QtText("Vyběr database LHP :") : r.Caption);
  BuildControls(dlg, ui::LoginDialogControls());
  ui::StyleLoginDialog(dlg);
  auto& alias = ControlByName<TEdit>(dlg, "EAlias");
  auto& user = ControlByName<TEdit>(dlg, "EUserName");
  auto& password = ControlByName<TEdit>(dlg, "EPassword");
  alias.SetText(r.Alias);
  user.SetText(r.UserName);
  password.SetText(r.Password);
  auto& ok = ControlByName<TButton>(dlg, "ButOK");
  ok.ModalResult = rtl::mrOk;
  ok.Default = true;
  auto& storno = ControlByName<TButton>(dlg, "ButStorno");
  storno.ModalResult = rtl::mrCancel;
  storno.Cancel = true;
  dlg.SetActiveControl(r.UserName.empty() ? &alias : &password);
  dlg.SetPosition(TPosition::poScreenCenter);
  if (dlg.ShowModal() != rtl::mrOk) return rtl::mrCancel;
  a.Alias = alias.Text();
  a.UserName = user.Text();
  a.Password = password.Text();
  return rtl::mrOk;
}

int ShowPrinterSetupDialog(const DialogRequest& r, rtl::DialogAnswer& a) {
  FieldDialog d(r.Caption);
  auto* printers = new QComboBox;
  for (const std::string& name : r.Choices) printers->addItem(ToQ(name));
  printers->setCurrentIndex(r.ChoiceIndex);
  d.form->addRow(ToQ(QtText("Tiskárna:")), printers);
  QLineEdit* file = d.Field(QtText("Soubor PDF:"), r.FileName);
  auto* orientation = new QComboBox;
  orientation->addItem(ToQ(QtText("Na výšku")));
  orientation->addItem(ToQ(QtText("Na šířku")));
  orientation->setCurrentIndex(r.Landscape ? 1 : 0);
  d.form->addRow(ToQ(QtText("Orientace:")), orientation);
  if (!d.Run()) return rtl::mrCancel;
  a.ChoiceIndex = printers->currentIndex();
  a.FileName = FromQ(file->text());
  a.Landscape = orientation->currentIndex() == 1;
  return rtl::mrOk;
}

class TQtInteraction : public rtl::TUserInteraction {
 public:
  int Ask(const DialogRequest& r) override {
    // A dialog runs its own loop; the hourglass of long work must not hide it.
    int cursor = Application().Cursor();
    if (cursor != crDefault) Application().SetCursor(crDefault);
    int res = r.kind == DialogRequest::Kind::Question3 ? ShowQuestion3(r)
              : r.kind == DialogRequest::Kind::YesNo   ? ShowYesNo(r)
                                                       : ShowMessageBox(r);
    if (cursor != crDefault) Application().SetCursor(cursor);
    return res;
  }

  int AskFor(const DialogRequest& r, rtl::DialogAnswer& a) override {
    switch (r.kind) {
      case DialogRequest::Kind::OpenFile:
      case DialogRequest::Kind::SaveFile:
      case DialogRequest::Kind::SelectFolder: return ShowFileDialog(r, a);
      case DialogRequest::Kind::Font: return ShowFontDialog(r, a);
      case DialogRequest::Kind::Find: return ShowFindDialog(r, a);
      case DialogRequest::Kind::Login: return ShowLoginDialog(r, a);
      case DialogRequest::Kind::PrinterSetup: return ShowPrinterSetupDialog(r, a);
      default: return Ask(r);
    }
  }
};

}  // namespace

namespace ui {

const std::vector<TControlRow>& YesNoDialogControls() {
  static const std::vector<TControlRow> rows = {
      {&TPanel::StaticClass, "Bevel1", "", 8, 8, 294, 109, ""},
      {&TMemo::StaticClass, "Memo", "Bevel1", 6, 6, 282, 97, nullptr},
      {&TBitBtn::StaticClass, "BitBtn1", "", 68, 124, 75, 44, nullptr},
      {&TBitBtn::StaticClass, "BitBtn2", "", 166, 124, 75, 44, nullptr},
  };
  return rows;
}

const std::vector<TControlRow>& LoginDialogControls() {
  static const std::vector<TControlRow> rows = {
      {&TLabel::StaticClass, "Label1", "", 24, 24, 70, 16, "ALIAS :"},
      {&TLabel::StaticClass, "Label2", "", 24, 56, 110, 16, "USER NAME :"},
      {&TLabel::StaticClass, "Label3", "", 24, 88, 100, 16, "PASSWORD :"},
      {&TEdit::StaticClass, "EAlias", "", 144, 22, 369, 21, nullptr},
      {&TEdit::StaticClass, "EUserName", "", 144, 54, 369, 21, nullptr},
      {&TEdit::StaticClass, "EPassword", "", 144, 86, 369, 21, nullptr},
      {&TButton::StaticClass, "ButOK", "", 144, 120, 100, 25, "OK"},
      {&TButton::StaticClass, "ButStorno", "", 272, 120, 100, 25, "Storno"},
  };
  return rows;
}

void StyleYesNoDialog(TForm& dlg) {
  dlg.SetBorderStyle(TFormBorderStyle::bsDialog);
  dlg.SetBorderIcons(0);
  dlg.SetClientWidth(310);
  dlg.SetClientHeight(175);
  ControlByName<TPanel>(dlg, "Bevel1").SetBevelOuter(TBevelCut::bvLowered);
  auto& memo = ControlByName<TMemo>(dlg, "Memo");
  memo.SetColor(clBtnFace);
  memo.Font().SetName("MS Sans Serif");
  memo.Font().SetHeight(-13);
  memo.Font().SetStyle(fsBold);
  memo.SetReadOnly(true);
  auto& yes = ControlByName<TBitBtn>(dlg, "BitBtn1");
  yes.SetKind(TBitBtnKind::bkYes);
  yes.SetCaption(QtText("&Ano"));
  auto& no = ControlByName<TBitBtn>(dlg, "BitBtn2");
  no.SetKind(TBitBtnKind::bkNo);
  no.SetCaption(QtText("&Ne"));
}

void StyleLoginDialog(TForm& dlg) {
  dlg.SetBorderStyle(TFormBorderStyle::bsDialog);
  dlg.SetBounds(dlg.Left(), dlg.Top(), 544, 184);
  for (const char* name : {"Label1", "Label2", "Label3"}) ControlByName<TLabel>(dlg, name).Font().SetStyle(fsBold);
  for (const char* name : {"EAlias", "EUserName", "EPassword"})
    ControlByName<TEdit>(dlg, name).SetBorderStyle(TBorderStyle::bsNone);
}

// Whether the desktop names a program for the document's type, as xdg-mime
// answers from the desktop's own associations: a type nothing is associated
// with has none, even where xdg-open would still start and find nothing (or
// only a web browser). Unknown (nullopt) where xdg-mime is missing or gives
// no answer in time; the opener's own result decides then.
namespace {

std::optional<bool> DesktopHasProgramFor(const QString& file) {
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (query.isEmpty()) return std::nullopt;
  const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type.name()});
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(1000);
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit) return std::nullopt;
  return !process.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool OpenWithDesktop(const std::string& path) {
  const QString file = QString::fromStdString(rtl::LocalPath(path));
  if (DesktopHasProgramFor(file) == false) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void UseQtDialogs() {
  rtl::SetUserInteraction(&QtDialogs());
  // A print job to a PDF file whose name no print dialog chose asks for it.
  TPrinter::AskForFileNames();
  // Documents open with the desktop's default application; a document no
  // program takes is told by the caller.
  rtl::SetDocumentOpener(OpenWithDesktop);
}

rtl::TUserInteraction& QtDialogs() {
  static TQtInteraction service;
  return service;
}

}  // namespace ui
