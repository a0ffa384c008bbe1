#pragma once
// Files, folders, drives and the local computer as elements, so that scripts
// and the model explorer read and change them through published properties.
//
// Linux has no drive letters: every "X:\" path lives in the home folder (see
// rtl::LocalPath), and the logical drives and their types come from a drive
// provider, which by default reports drive C as the fixed disk holding the
// home folder. Attributes follow the file system: read-only is the missing
// write permission, hidden a name beginning with ".", directory the folder
// kind; the system and archive bits are kept in the element only.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Element.h"
#include "rtl/System.h"

// Attribute bits of the search record.
enum : uint8_t {
  faReadOnly = 0x01, faHidden = 0x02, faSysFile = 0x04, faVolumeID = 0x08,
  faDirectory = 0x10, faArchive = 0x20, faAnyFile = 0x3F
};

// What a file search finds of one entry.
struct TSearchRec {
  int32_t Size = 0;     // bytes, cut to 32 bits
  TDateTime Time = 0;   // last write, local time
  uint8_t Attr = 0;
  std::string Name;     // the entry's name, code page 1250
};

// The entries of a folder matching the file part of Mask ("*" and "?", "*.*"
// for all; compared without regard to case), sorted by upper-cased name as the
// original file system returned them; with dirsOnly only the folders. An
// unreadable or missing folder gives none.
std::vector<TSearchRec> FindFiles(const std::string& mask, bool dirsOnly = false);
// The search record of one file or folder; false when it does not exist.
bool ReadSearchRec(const std::string& fileName, TSearchRec& rec);

// Date and time as text ("d.m.yyyy h:nn:ss", the time left out at midnight),
// and read back from "d.m.yyyy", "d.m.yyyy h:nn" or "d.m.yyyy h:nn:ss".
std::string DateTimeToText(TDateTime value);
bool TextToDateTime(const std::string& text, TDateTime& value);

// Logical drives: bit 0 of the mask is "A", and the type codes are the
// system's (0 unknown, 1 no root folder, 2 removable, 3 fixed, 4 remote,
// 5 CD-ROM, 6 RAM disk).
class TDriveProvider {
 public:
  virtual ~TDriveProvider() = default;
  virtual uint32_t LogicalDrives() = 0;
  virtual int32_t DriveType(char letter) = 0;
};
// Installs the provider (not owned); nullptr restores the default.
void SetDriveProvider(TDriveProvider* provider);
TDriveProvider& DriveProvider();

class TFileElement : public TOwnerEntity {
  SX_CLASS(TFileElement)
 public:
  virtual bool GetExists();
  std::string GetUpperName();
  std::string GetUpperExt();
  std::string GetFileName() const { return fileName_; }
  virtual void SetFileName(const std::string& name);
  std::string GetFilePath();
  std::string GetFileExt();
  void SetFileExt(const std::string& ext);
  int32_t GetFileSize() const { return rec_.Size; }
  TDateTime GetFileTime() const { return rec_.Time; }
  void SetFileTime(TDateTime time);
  std::string GetFileTimeString();
  void SetFileTimeString(const std::string& text);
  uint8_t GetAttributes() const { return rec_.Attr; }
  void SetAttributes(uint8_t attr);
  bool GetAttr(uint8_t bit) const { return (rec_.Attr & bit) != 0; }
  void SetAttr(uint8_t bit, bool on);
  void SetReadInfo(bool read);

  // The element's name is the file part of FileName; writing it renames the file.
  std::string GetName() override;
  std::optional<std::string_view> NameText() override { return std::nullopt; }
  void SetName(const std::string& name) override;
  bool IsNameStored() override { return false; }

  const TSearchRec& SearchRec() const { return rec_; }
  void SetSearchRec(const TSearchRec& rec) { rec_ = rec; }

 protected:
  std::string fileName_;
  TSearchRec rec_;
};

class TDirectoryElement : public TFileElement {
  SX_CLASS(TDirectoryElement)
 public:
  bool DirOnly = false;
  bool GetExists() override;
  // Lists the folder, sub-folders included, as child elements.
  void SetFileName(const std::string& name) override;

 private:
  bool listed_ = true;  // the children are the entries of FileName
};

class TLogicalDriveElement : public TDirectoryElement {
  SX_CLASS(TLogicalDriveElement)
 public:
  char RootName = 0;
  bool GetActive() const { return active_; }
  void SetActive(bool active);
  int32_t GetDriveType();
  std::string GetDriveTypeString();

  // A drive keeps a name of its own, apart from its file name.
  std::string GetName() override { return driveName_; }
  void SetName(const std::string& name) override { driveName_ = name; }
  bool IsNameStored() override { return !driveName_.empty(); }

 private:
  std::string driveName_;
  bool active_ = false;
};

// One drive element per logical drive, named by its letter and type ("C HD").
class TLocalComputerElement : public TOwnerEntity {
  SX_CLASS(TLocalComputerElement)
 public:
  TLocalComputerElement();
};

class TFileModel : public TOwnerEntity {
  SX_CLASS(TFileModel)
 public:
  virtual std::string GetFileName() { return fileName_; }
  virtual std::string GetPath();
  virtual void SetFileName(const std::string& name) { fileName_ = name; }
  virtual void SetPath(const std::string& path);

 protected:
  std::string fileName_;
};

class TFilePathModel : public TFileModel {
  SX_CLASS(TFilePathModel)
 public:
  std::string Path1;
};

// An entity read from a file when its file name is set; Error tells how it went.
class TFileBasedEntity : public TOwnerEntity {
  SX_CLASS(TFileBasedEntity)
 public:
  enum : int32_t { ErrNone = 0, ErrNoName = 11, ErrNoFile = 12, ErrLoad = 13 };
  int32_t Error = 0;
  virtual std::string GetFileName() { return fileName_; }
  virtual void SetFileName(const std::string& name);
  virtual void LoadFromFile() {}
  virtual void SaveToFile() {}

 protected:
  std::string fileName_;
};

class TTextFileElement : public TFileElement {
  SX_CLASS(TTextFileElement)
};

// A source unit whose section "Unit_Description" describes it.
class TPascalUnitElement : public TFileElement {
  SX_CLASS(TPascalUnitElement)
 public:
  std::string DescriptionKey(const char* key);
};

class TPascalUnits : public TOwnerEntity {
  SX_CLASS(TPascalUnits)
 public:
  TOwnerEntity* GetAdmins() { return Part("Admins"); }
  TOwnerEntity* GetTechTopics() { return Part("Tech topics"); }
  TOwnerEntity* GetTopics() { return Part("Topics"); }
  TOwnerEntity* GetUnits() { return Part("Units"); }
  void SetNextUnit(TElement*) {}

 private:
  TOwnerEntity* Part(const char* name);
};

void RegisterFileElementClasses();
