#pragma once
// A tool that reads and writes one entry or one section of an INI file through
// its properties, the INI file class of the main tool's options, and the name
// of the program's own INI file. The tool's file (a management set's
// PHS.INI, the lists of the exchange standard, a model's own settings) is
// read and written as a data folder's settings file (rtl::DataFolderIniFile):
// a file past that bound reads as missing.
#include <string>

#include "framework/Tools.h"
#include "framework/TypeElements.h"
#include "rtl/IniFiles.h"

class TIniFileTool : public TTool {
  SX_CLASS(TIniFileTool)
 public:
  std::string Section;
  std::string Ident;
  std::string DefaultValue;

  std::string GetFileName() const { return fileName_; }
  // A bare name missing here but present in the Windows folder names that file.
  void SetFileName(const std::string& name);
  // The entry, DefaultValue when the key is missing, "" without the file.
  std::string GetValue();
  // Writes the entry into an existing file; a missing file is not created.
  void SetValue(const std::string& value);
  // The section's keys as items named by the key holding its value; nil
  // without the file or without keys. A list the tool makes stays its child
  // (shared with whoever takes it over), so it lives at least as long as the tool.
  TStringListElement* GetIdentsElement();
  // The section's "key=value" lines read as string-list lines; nil without
  // the file or without keys.
  TStringListElement* GetValuesElement();
  // Writes every item as key = its name, value = its text (creates the file).
  void SetValuesElement(TStringListElement* list);
  // When set, read sections are appended to this list instead of a new one.
  TStringListElement* GetPreSetStringListElement();
  void SetPreSetStringListElement(TStringListElement* list);

 private:
  TStringListElement* TargetList();

  std::string fileName_;
  int32_t preset_ = 0;  // reference number, not owned
};

// The INI file through which the main tool keeps its options.
class TRealIniFile : public rtl::TIniFile {
 public:
  using rtl::TIniFile::TIniFile;
};

// The program's own INI file: its name with the extension ".INI" in its folder.
std::string OptionsFileName();

void RegisterIniFileToolClasses();
