#pragma once
// The drive box, folder list and file list of folder choosers, linked so that
// choosing in one moves the others.
//
// There are no drives on Linux: the drive box offers the file-system root,
// the user's home folder and each mount point below /media, /mnt and
// /run/media, each shown as its path. Folders and file names are full native
// paths in code page 1250.
#include <string>
#include <vector>

#include "rtl/Exception.h"
#include "ui/StdCtrls.h"

class TDirectoryListBox;
class TFileListBox;

// A folder that does not exist was set.
class EFolderNotFound : public Exception {
 public:
  using Exception::Exception;
};

class TDriveComboBox : public TComboBox {
  SX_CLASS(TDriveComboBox)
 public:
  explicit TDriveComboBox(TComponent* owner = nullptr);
  ~TDriveComboBox() override;
  // The chosen entry's text ("/", the home folder, a mount point) and its folder.
  std::string Drive() const;
  std::string DriveRoot() const;
  // Chooses the entry of that text; the linked folder list moves to its folder.
  void SetDrive(const std::string& drive);
  TDirectoryListBox* DirList() const { return dirList_; }
  void SetDirList(TDirectoryListBox* list);
  // Re-reads the mount points.
  void BuildList();
  void Change() override;

 private:
  friend class TDirectoryListBox;
  // Moves to the entry that holds the folder, without OnChange.
  void FollowDirectory(const std::string& dir);
  std::vector<std::string> roots_;  // native folder of each entry
  TDirectoryListBox* dirList_ = nullptr;
};

class TDirectoryListBox : public TWinControl {
  SX_CLASS(TDirectoryListBox)
 public:
  explicit TDirectoryListBox(TComponent* owner = nullptr);
  ~TDirectoryListBox() override;
  // The current folder. Setting a folder that does not exist raises
  // EFolderNotFound and leaves the lists as they were; a change runs OnChange
  // and moves the linked file list and drive box.
  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& dir);
  TFileListBox* FileList() const { return fileList_; }
  void SetFileList(TFileListBox* list);
  TDriveComboBox* DriveCombo() const { return driveCombo_; }
  // The entries: the folders of the path from the root, then the current
  // folder's subfolders.
  int Count() const;
  std::string Items(int index) const;
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The full path of entry `index`.
  std::string GetItemPath(int index) const;
  // Makes the chosen entry the current folder (as a double click does).
  void OpenCurrent();
  void Update();

 private:
  friend class TDriveComboBox;
  friend class TFileListBox;
  std::string directory_;
  std::vector<std::string> paths_;
  int levels_ = 0;  // entries that are the path's own folders
  TFileListBox* fileList_ = nullptr;
  TDriveComboBox* driveCombo_ = nullptr;
};

class TFileListBox : public TWinControl {
  SX_CLASS(TFileListBox)
 public:
  explicit TFileListBox(TComponent* owner = nullptr);
  ~TFileListBox() override;
  const std::string& Directory() const { return directory_; }
  // Raises EFolderNotFound for a folder that does not exist (the list stays).
  void SetDirectory(const std::string& dir);
  // Masks separated by ";", matched without regard to case ("*.*" by default).
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& mask);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool v);
  int Count() const { return static_cast<int>(names_.size()); }
  std::string Items(int index) const { return names_.at(index); }
  int ItemIndex() const;
  void SetItemIndex(int index);
  bool Selected(int index) const;
  void SetSelected(int index, bool v);
  // The full path of the chosen file, "" when none; setting a name chooses it.
  std::string FileName() const;
  void SetFileName(const std::string& name);
  // The full paths of the chosen files, in list order.
  std::vector<std::string> SelectedFileNames() const;
  void Update();

 private:
  std::string directory_;
  std::string mask_ = "*.*";
  std::vector<std::string> names_;
  bool multiSelect_ = false;
  TDirectoryListBox* dirList_ = nullptr;
  friend class TDirectoryListBox;
};
