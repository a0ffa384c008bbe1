/*
 * Gives access to one section of an INI file through properties: a single value by Section and
 * Ident, or the whole section as a string list. Each access opens the file anew, so no contents
 * are held between calls. Lists are filled through TargetList, which uses the preset list if there
 * is one and otherwise adds a new child to the tool.
 */
#include "framework/IniFileTool.h"

#include "framework/NerionClasses.h"
#include "framework/StoredValues.h"
#include "framework/TextFunctions.h"
#include "rtl/Files.h"

const TClassInfo& TIniFileTool::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TIniFileTool>("TIniFileTool", &TTool::StaticClass(), "T_IniFile")
      .prop("FileName", &TIniFileTool::GetFileName, &TIniFileTool::SetFileName)
      .field("Section", &TIniFileTool::Section)
      .field("Ident", &TIniFileTool::Ident)
      .field("DefaultValue", &TIniFileTool::DefaultValue)
      .prop("Value", &TIniFileTool::GetValue, &TIniFileTool::SetValue)
      .read("IdentsElement", &TIniFileTool::GetIdentsElement)
      .prop("ValuesElement", &TIniFileTool::GetValuesElement, &TIniFileTool::SetValuesElement)
      .prop("PreSetStringListElement", &TIniFileTool::GetPreSetStringListElement,
            &TIniFileTool::SetPreSetStringListElement);
  return info;
}

// A bare name that is not found as given is looked for in the Windows folder. The name stays
// unchanged when it has a path or is found in neither place.
void TIniFileTool::SetFileName(const std::string& name) {
  fileName_ = name;
  if (name.empty() || rtl::FileExists(name) || !rtl::ExtractFilePath(name).empty()) return;
  std::string inWindows = rtl::IncludeTrailingPathDelimiter(WindowsFolderPath()) + name;
  if (rtl::FileExists(inWindows)) fileName_ = inWindows;
}

// Value, IdentsElement and ValuesElement are the INI file's own contents:
// while stored values are read or written they give and take nothing, so
// neither a load nor a save reads or writes the file.

std::string TIniFileTool::GetValue() {
  // A missing file gives an empty text and not DefaultValue, which serves only for a key missing
  // from an existing file.
  if (ReadingStoredValues() || !rtl::FileExists(fileName_)) return "";
  return rtl::DataFolderIniFile(fileName_).ReadString(Section, Ident, DefaultValue);
}

void TIniFileTool::SetValue(const std::string& value) {
  // Writes only into an existing file, so assigning Value does not create one.
  if (ReadingStoredValues() || !rtl::FileExists(fileName_)) return;
  rtl::DataFolderIniFile(fileName_).WriteString(Section, Ident, value);
}

TStringListElement* TIniFileTool::GetPreSetStringListElement() {
  // The preset list is held by reference number, not owned, and looked up at each use.
  return dynamic_cast<TStringListElement*>(TObject::FromRefNumber(preset_));
}

void TIniFileTool::SetPreSetStringListElement(TStringListElement* list) { preset_ = list ? list->RefNumber() : 0; }

// Called only once there are lines to store, so an empty section adds no empty list.
TStringListElement* TIniFileTool::TargetList() {
  if (TStringListElement* preset = GetPreSetStringListElement()) return preset;
  auto* list = new TStringListElement();
  SetNextElement(list);
  return list;
}

TStringListElement* TIniFileTool::GetIdentsElement() {
  if (ReadingStoredValues() || !rtl::FileExists(fileName_)) return nullptr;
  // Each key with its value, in one read of the section ("Key=Value": a key
  // holds no "=").
  std::vector<std::string> lines = rtl::DataFolderIniFile(fileName_).ReadSectionValues(Section);
  if (lines.empty()) return nullptr;
  TStringListElement* list = TargetList();
  for (const std::string& line : lines) {
    // The split is at the first equals sign, so Size=10=5 gives the name Size and the value 10=5.
    const size_t eq = line.find('=');
    list->AddNameValue(line.substr(0, eq), line.substr(eq + 1));
  }
  return list;
}

TStringListElement* TIniFileTool::GetValuesElement() {
  if (ReadingStoredValues() || !rtl::FileExists(fileName_)) return nullptr;
  std::vector<std::string> lines = rtl::DataFolderIniFile(fileName_).ReadSectionValues(Section);
  if (lines.empty()) return nullptr;
  TStringListElement* list = TargetList();
  // The lines go in whole and in one call, where GetIdentsElement splits each one itself.
  list->AddLines(lines);
  return list;
}

// Writes one key for each string element and passes over other children. Keys in the file that the
// list lacks stay as they are.
void TIniFileTool::SetValuesElement(TStringListElement* list) {
  if (!list || ReadingStoredValues()) return;
  rtl::TIniFile ini = rtl::DataFolderIniFile(fileName_);
  for (TElement* e : std::vector<TElement*>(list->Items()))
    if (auto* item = dynamic_cast<TStringElement*>(e)) ini.WriteString(Section, item->GetName(), item->GetValue());
}

std::string OptionsFileName() {
  // The program's own name with the extension .INI, in the application's folder: Draw.exe gives
  // Draw.INI.
  return ExpandAppPath("") + rtl::ChangeFileExt(rtl::ExtractFileName(rtl::RunningProgramPath()), ".INI");
}

void RegisterIniFileToolClasses() { RegisterElementClass(TIniFileTool::StaticClass()); }
