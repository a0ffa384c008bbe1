#pragma once
// The version record of a program file. Linux executables carry no version
// resource: the build writes, beside each program, a companion file named as
// the program with ".version" appended. It is UTF-8 text in INI form:
//
//   [FixedFileInfo]
//   FileVersion=14.0.1.0          four numbers of 16 bits
//   FileFlagsMask=0x3F            32-bit numbers, decimal or hexadecimal
//   FileFlags=0
//   [VarFileInfo]
//   Translation=0405 04E2         language and code page, 4 hexadecimal digits each
//   [StringFileInfo\040504E2]     the strings of that translation
//   CompanyName=...
//   FileVersion=14.0.1.0
//
// Every failure is reported only through Error; while Error is not empty the
// numbers read 0 and the strings read empty.
#include <cstdint>
#include <map>
#include <string>

#include "rtl/Object.h"

class TFileVersion : public TObject {
  SX_CLASS(TFileVersion)
 public:
  TFileVersion();

  const std::string& GetFileName() const { return fileName_; }
  void SetFileName(const std::string& name);

  uint16_t GetMajorVersion() const { return Ok() ? major_ : 0; }
  uint16_t GetMinorVersion() const { return Ok() ? minor_ : 0; }
  uint16_t GetRelease() const { return Ok() ? release_ : 0; }
  uint16_t GetBuild() const { return Ok() ? build_ : 0; }
  uint32_t GetFileFlagsMask() const { return Ok() ? flagsMask_ : 0; }
  uint32_t GetFileFlags() const { return Ok() ? flags_ : 0; }
  const std::string& GetError() const { return error_; }
  std::string GetLanguage() const;

  // The string Name of the first translation: "No " + Name when it is there
  // but empty, empty when it is not there.
  std::string InfoString(const std::string& name) const;
  std::string GetCompanyName() const { return InfoString("CompanyName"); }
  std::string GetFileDescription() const { return InfoString("FileDescription"); }
  std::string GetFileVersion() const { return InfoString("FileVersion"); }
  std::string GetInternalName() const { return InfoString("InternalName"); }
  std::string GetLegalCopyright() const { return InfoString("LegalCopyright"); }
  std::string GetOriginalFilename() const { return InfoString("OriginalFilename"); }
  std::string GetProductName() const { return InfoString("ProductName"); }
  std::string GetProductVersion() const { return InfoString("ProductVersion"); }

  // The companion file that holds the version record of a program file.
  static std::string RecordFileName(const std::string& programFile);

 private:
  bool Ok() const { return error_.empty(); }
  void Free();

  std::string fileName_;
  std::string error_;
  bool loaded_ = false;  // the record is held
  uint16_t major_ = 0, minor_ = 0, release_ = 0, build_ = 0;
  uint32_t flagsMask_ = 0, flags_ = 0;
  uint16_t language_ = 0, codePage_ = 0;
  std::map<std::string, std::string> strings_;  // upper-cased name -> value
};
