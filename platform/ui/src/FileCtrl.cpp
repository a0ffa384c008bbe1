// Drive boxes, folder lists and file lists on the native file system.
#include "ui/FileCtrl.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "QtBridge.h"
#include "ViewportHost.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

using namespace ui::detail;
namespace fs = std::filesystem;

namespace {

// The cast is unchecked: it holds for the two list boxes, whose constructors attach a QListWidget,
// and must not be used on other controls.
QListWidget* ListOf(const TControl* c) { return static_cast<QListWidget*>(c->Widget()); }

// Native path (UTF-8) of a path text of the system, without a trailing separator.
std::string NativeFolder(const std::string& dir) {
  // The loop below stops at one character, so the root "/" survives.
  std::string native = rtl::LocalPath(dir);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return native;
}

// The way back from NativeFolder: the controls keep and hand out CP1250 text, while the file
// system calls take UTF-8.
std::string ToSystem(const std::string& native) { return rtl::Utf8ToCp1250(native); }

// Names that differ just in case count as equal, so their order among themselves is not fixed.
bool LessNoCase(const std::string& a, const std::string& b) { return rtl::AnsiUpperCase(a) < rtl::AnsiUpperCase(b); }

// The folder, checked: a missing one raises and nothing changes.
std::string ExistingFolder(const std::string& dir) {
  std::string native = NativeFolder(dir);
  std::error_code ec;
  // With the error code, a path that cannot be examined counts as no folder instead of throwing a
  // file system error.
  if (dir.empty() || !fs::is_directory(native, ec))
    throw EFolderNotFound(rtl::Utf8ToCp1250("Adresář \"") + rtl::ShownPath(dir) + rtl::Utf8ToCp1250("\" neexistuje."));
  // A normalized absolute path lets SetDirectory tell a change by comparing strings:
  // "/home/a/../b" becomes "/home/b".
  return ToSystem(fs::absolute(native, ec).lexically_normal().string());
}

// The root already ends in a separator, so "/" and "etc" give "/etc", not "//etc". An empty folder
// gives the bare name.
std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Works on a path that is already native, so unlike NativeFolder it converts nothing. A lone "/"
// is kept.
std::string StripSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

// ---------------------------------------------------------------------------
// TDriveComboBox

const TClassInfo& TDriveComboBox::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TDriveComboBox>("TDriveComboBox", &TComboBox::StaticClass(), "FileCtrl")
          .prop("DirList", &TDriveComboBox::DirList, &TDriveComboBox::SetDirList);
  return info;
}

TDriveComboBox::TDriveComboBox(TComponent* owner) : TComboBox(owner) {
  SetStyle(TComboBoxStyle::csDropDownList);
  BuildList();
}

void TDriveComboBox::BuildList() {
  roots_.clear();
  Items().Clear();
  // Each entry goes to roots_ and to Items together, so an item index is also the index of its
  // folder. Adding to one of them alone would make DriveRoot answer the wrong folder.
  auto add = [&](const std::string& text, const std::string& native) {
    std::string root = StripSlash(native);
    roots_.push_back(root);
    Items().Add(text);
  };
  // The file system's root, the user's home folder and the mounted media:
  // a drive letter means nothing on this system.
  add("/", "/");
  // Without HOME, or with an empty one, the entry is left out.
  if (const char* home = std::getenv("HOME"); home && *home) add(ToSystem(StripSlash(home)), home);
  // If the file cannot be opened, the first getline fails and no media are listed.
  std::ifstream mounts("/proc/mounts");
  std::string line;
  std::vector<std::string> points;
  while (std::getline(mounts, line)) {
    std::istringstream in(line);
    std::string device, point;
    in >> device >> point;
    // Blanks in mount points are written as \040.
    std::string decoded;
    for (size_t i = 0; i < point.size(); ++i) {
      // Near the end of the text, compare sees fewer than four characters and simply finds no
      // match. On a match, i += 3 and the loop's own step pass all four: "/media/My\040Disk"
      // becomes "/media/My Disk".
      if (point.compare(i, 4, "\\040") == 0) {
        decoded += ' ';
        i += 3;
      } else {
        decoded += point[i];
      }
    }
    point = std::move(decoded);
    for (const char* prefix : {"/media/", "/mnt/", "/run/media/"})
      if (point.rfind(prefix, 0) == 0) points.push_back(point);
  }
  // unique drops equal neighbours, so the sort must come first. A folder mounted over twice is
  // then listed once.
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  for (const auto& p : points) add(ToSystem(p), p);
  SetItemIndex(0);
}

std::string TDriveComboBox::Drive() const {
  int i = ItemIndex();
  return i >= 0 ? const_cast<TDriveComboBox*>(this)->Items().Strings(i) : std::string();
}

std::string TDriveComboBox::DriveRoot() const {
  int i = ItemIndex();
  return i >= 0 && i < static_cast<int>(roots_.size()) ? ToSystem(roots_[i]) : std::string();
}

// A text that is not in the list is ignored, and the selection stays.
void TDriveComboBox::SetDrive(const std::string& drive) {
  int i = Items().IndexOf(drive);
  if (i < 0) return;
  SetItemIndex(i);
  if (dirList_) dirList_->SetDirectory(DriveRoot());
}

TDriveComboBox::~TDriveComboBox() {
  // The folder list may outlive the box (a form frees the later-made first).
  if (dirList_ && dirList_->driveCombo_ == this) dirList_->driveCombo_ = nullptr;
}

// The two controls point at each other, and each destructor clears the other's pointer. The former
// list is released just when it still points here, as another box may have taken it over. On
// linking, the box follows the list's folder, not the other way round.
void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
  if (dirList_ && dirList_->driveCombo_ == this) dirList_->driveCombo_ = nullptr;
  dirList_ = list;
  if (list) {
    list->driveCombo_ = this;
    if (!list->Directory().empty()) FollowDirectory(list->Directory());
  }
}

void TDriveComboBox::Change() {
  // The folder list moves before the inherited Change runs, so code called from there finds the
  // new folder.
  if (dirList_ && !DriveRoot().empty()) dirList_->SetDirectory(DriveRoot());
  TComboBox::Change();
}

void TDriveComboBox::FollowDirectory(const std::string& dir) {
  // The entry with the longest folder that holds the folder.
  std::string native = NativeFolder(dir);
  int best = -1;
  size_t bestLength = 0;
  for (size_t i = 0; i < roots_.size(); ++i) {
    const std::string& r = roots_[i];
    // The added "/" keeps a name that merely begins alike from matching: "/home/user" holds
    // "/home/user/docs" but not "/home/user2". The root holds every absolute path but is the
    // shortest, so it wins when nothing else fits.
    bool holds = native == r || r == "/" || (native.rfind(r + "/", 0) == 0);
    if (holds && (best < 0 || r.size() > bestLength)) {
      best = static_cast<int>(i);
      bestLength = r.size();
    }
  }
  if (best >= 0) SetItemIndex(best);
}

// ---------------------------------------------------------------------------
// TDirectoryListBox

const TClassInfo& TDirectoryListBox::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TDirectoryListBox>("TDirectoryListBox", &TWinControl::StaticClass(), "FileCtrl")
          .prop("Directory", &TDirectoryListBox::Directory, &TDirectoryListBox::SetDirectory)
          .prop("FileList", &TDirectoryListBox::FileList, &TDirectoryListBox::SetFileList);
  return info;
}

TDirectoryListBox::TDirectoryListBox(TComponent* owner) : TWinControl(owner) {
  auto* w = new ViewportHost<QListWidget>(this);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  // Opening raises when the folder has gone since the list was filled, hence the guarded call.
  // With w as context, the connection ends with the widget.
  QObject::connect(w, &QListWidget::itemDoubleClicked, w, [this](QListWidgetItem*) {
    ui::Guarded(this, [this] { OpenCurrent(); });
  });
  AttachWidget(w);
  SetBounds(0, 0, 145, 97);
  std::error_code ec;
  SetDirectory(ToSystem(fs::current_path(ec).string()));
}

TDirectoryListBox::~TDirectoryListBox() {
  if (fileList_ && fileList_->dirList_ == this) fileList_->dirList_ = nullptr;
  if (driveCombo_ && driveCombo_->dirList_ == this) driveCombo_->dirList_ = nullptr;
}

void TDirectoryListBox::SetDirectory(const std::string& dir) {
  // The check comes first, so a missing folder raises before anything has changed. The result is a
  // copy, and dir must not be used after Update: OpenCurrent passes a reference into paths_, which
  // Update clears.
  std::string folder = ExistingFolder(dir);
  bool changed = folder != directory_;
  directory_ = folder;
  // Runs for an unchanged folder too, so setting the same one again refreshes the rows. The linked
  // controls and OnChange hear of real changes, and the handler runs last, when the linked
  // controls already show the new folder.
  Update();
  if (!changed) return;
  if (fileList_) fileList_->SetDirectory(directory_);
  if (driveCombo_) driveCombo_->FollowDirectory(directory_);
  if (OnChange) ui::Guarded(this, [this] { OnChange(this); });
}

void TDirectoryListBox::SetFileList(TFileListBox* list) {
  if (fileList_ && fileList_->dirList_ == this) fileList_->dirList_ = nullptr;
  fileList_ = list;
  if (list) {
    list->dirList_ = this;
    // The file list takes over this folder at once, whatever it showed before.
    list->SetDirectory(directory_);
  }
}

// Fills paths_ and the rows in step, so a row number is an index into paths_. The folder's own
// path comes first, one row a level, then its subfolders. For "/home/user" the rows "/", "home"
// and "user" are indented by 0, 2 and 4 blanks, levels_ is 3, and the subfolders get 6.
void TDirectoryListBox::Update() {
  paths_.clear();
  QStringList texts;
  std::string native = NativeFolder(directory_);
  // The path's own folders from the root down.
  fs::path p(native);
  std::string acc;
  for (const auto& part : p) {
    std::string s = part.string();
    if (s.empty()) continue;
    acc = acc.empty() ? s : Join(acc, s);
    paths_.push_back(ToSystem(acc));
    texts << QString(static_cast<int>(paths_.size() - 1) * 2, ' ') + ToQ(ToSystem(s));
  }
  levels_ = static_cast<int>(paths_.size());
  std::vector<std::string> subs;
  std::error_code ec;
  // An unreadable folder sets ec and ends the loop, leaving the rows of its own path. Links to
  // folders are listed as well, since is_directory follows them.
  for (auto it = fs::directory_iterator(native, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_directory(ec)) subs.push_back(ToSystem(it->path().filename().string()));
  std::sort(subs.begin(), subs.end(), LessNoCase);
  for (const auto& s : subs) {
    paths_.push_back(Join(directory_, s));
    texts << QString(levels_ * 2, ' ') + ToQ(s);
  }
  QListWidget* w = ListOf(this);
  QSignalBlocker block(w);
  w->clear();
  w->addItems(texts);
  // The last row of the path is the open folder itself.
  w->setCurrentRow(levels_ - 1);
}

int TDirectoryListBox::Count() const { return static_cast<int>(paths_.size()); }

std::string TDirectoryListBox::Items(int index) const {
  // Trimming removes the indentation added in Update. The index must be that of an existing row,
  // as item() gives null for others.
  return FromQ(ListOf(this)->item(index)->text().trimmed());
}

int TDirectoryListBox::ItemIndex() const { return ListOf(this)->currentRow(); }

void TDirectoryListBox::SetItemIndex(int index) { ListOf(this)->setCurrentRow(index); }

// Unlike Items, this gives the full path, and at() throws for an index out of range.
std::string TDirectoryListBox::GetItemPath(int index) const { return paths_.at(index); }

void TDirectoryListBox::OpenCurrent() {
  int i = ItemIndex();
  if (i >= 0 && i < Count()) SetDirectory(paths_[i]);
}

// ---------------------------------------------------------------------------
// TFileListBox

const TClassInfo& TFileListBox::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TFileListBox>("TFileListBox", &TWinControl::StaticClass(), "FileCtrl")
          .prop("Directory", &TFileListBox::Directory, &TFileListBox::SetDirectory)
          .prop("FileName", &TFileListBox::FileName, &TFileListBox::SetFileName)
          .prop("Mask", &TFileListBox::Mask, &TFileListBox::SetMask)
          .prop("MultiSelect", &TFileListBox::MultiSelect, &TFileListBox::SetMultiSelect);
  return info;
}

TFileListBox::TFileListBox(TComponent* owner) : TWinControl(owner) {
  auto* w = new ViewportHost<QListWidget>(this);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  // The signal also comes when the program changes the selection, so SetItemIndex can run OnChange
  // as a click does.
  QObject::connect(w, &QListWidget::itemSelectionChanged, w, [this] {
    if (OnChange) ui::Guarded(this, [this] { OnChange(this); });
  });
  AttachWidget(w);
  SetBounds(0, 0, 145, 97);
  std::error_code ec;
  SetDirectory(ToSystem(fs::current_path(ec).string()));
}

TFileListBox::~TFileListBox() {
  if (dirList_ && dirList_->fileList_ == this) dirList_->fileList_ = nullptr;
}

void TFileListBox::SetDirectory(const std::string& dir) {
  directory_ = ExistingFolder(dir);
  Update();
}

void TFileListBox::SetMask(const std::string& mask) {
  mask_ = mask.empty() ? "*.*" : mask;
  Update();
}

void TFileListBox::SetMultiSelect(bool v) {
  multiSelect_ = v;
  ListOf(this)->setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TFileListBox::Update() {
  std::vector<std::string> masks;
  std::istringstream parts(mask_);
  // "*.txt; *.csv;" gives two masks, as blanks are trimmed and empty parts dropped. A text of
  // separators alone gives no mask, and then no file is listed.
  for (std::string m; std::getline(parts, m, ';');) {
    std::string t = rtl::Trim(m);
    if (!t.empty()) masks.push_back(t);
  }
  names_.clear();
  std::error_code ec;
  for (auto it = fs::directory_iterator(NativeFolder(directory_), ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    // Leaves out folders and devices; a link counts as what it points to.
    if (!it->is_regular_file(ec)) continue;
    std::string name = ToSystem(it->path().filename().string());
    if (std::any_of(masks.begin(), masks.end(), [&](const std::string& m) { return rtl::MatchesMask(name, m); }))
      names_.push_back(name);
  }
  // names_ is sorted before the rows are made from it, so a row number is also an index into
  // names_.
  std::sort(names_.begin(), names_.end(), LessNoCase);
  QListWidget* w = ListOf(this);
  // Refilling drops the selection, which without the blocker could run OnChange in the middle of
  // the rebuild.
  QSignalBlocker block(w);
  w->clear();
  for (const auto& n : names_) w->addItem(ToQ(n));
}

int TFileListBox::ItemIndex() const { return ListOf(this)->currentRow(); }

void TFileListBox::SetItemIndex(int index) { ListOf(this)->setCurrentRow(index); }

bool TFileListBox::Selected(int index) const {
  // item() gives null for an index out of range, which reads as not selected; SetSelected ignores
  // such an index.
  QListWidgetItem* item = ListOf(this)->item(index);
  return item && item->isSelected();
}

void TFileListBox::SetSelected(int index, bool v) {
  if (QListWidgetItem* item = ListOf(this)->item(index)) item->setSelected(v);
}

std::string TFileListBox::FileName() const {
  int i = ItemIndex();
  if (i < 0 || i >= Count()) return "";
  return Join(directory_, names_[i]);
}

// The folder is switched first, because that rebuilds the names searched below. A name without a
// folder is looked for in the present one. The first match regardless of case is taken; when there
// is none, no row is selected here and no error is raised.
void TFileListBox::SetFileName(const std::string& name) {
  std::string folder = rtl::ExtractFilePath(name);
  if (!folder.empty()) SetDirectory(folder);
  std::string file = rtl::ExtractFileName(name);
  for (int i = 0; i < Count(); ++i)
    if (rtl::SameText(names_[i], file)) {
      SetItemIndex(i);
      return;
    }
}

// The paths come in the order of the rows, not in the order in which they were selected.
std::vector<std::string> TFileListBox::SelectedFileNames() const {
  std::vector<std::string> out;
  for (int i = 0; i < Count(); ++i)
    if (Selected(i)) out.push_back(Join(directory_, names_[i]));
  return out;
}
