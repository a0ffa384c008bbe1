/*
 * Gives a program's version data, read from a text record that lies beside the program file.
 * SetFileName does all the loading: it clears the former values, then takes the fixed numbers, the
 * language pair and the block of texts which that pair selects, in this order. The first step that
 * fails leaves its message in error_ and ends the load. The texts and the language read as empty
 * until a load has run to its end.
 */
#include "framework/FileVersion.h"

#include <cstdio>

#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace {

// A number of at most `max`: decimal, or hexadecimal after "0x" or "$".
bool ReadNumber(const std::string& text, uint32_t max, uint32_t& value, bool hex = false) {
  std::string t = rtl::Trim(text);
  if (t.empty()) return false;
  int64_t v;
  // With hex set, a bare number gets the "$" prefix: "0405" is then 0x0405, or 1029, instead of
  // 405. A number that already has a prefix stays as it is.
  if (hex && t[0] != '$' && !(t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))) t = "$" + t;
  // The 64-bit type holds any 32-bit maximum, so the range test comes before the narrowing. On
  // failure value keeps what it had.
  if (!rtl::TryStrToInt64(t, v) || v < 0 || v > max) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// "a.b.c.d", four numbers of 16 bits.
bool ReadVersion(const std::string& text, uint16_t (&parts)[4]) {
  std::string rest = text;
  for (int i = 0; i < 4; ++i) {
    size_t dot = rest.find('.');
    // The first three numbers must be followed by a dot and the fourth must not, so both "1.2.3"
    // and "1.2.3.4.5" are refused. Parts read before a failure stay written, which is why
    // SetFileName reads into a local array.
    if ((i < 3) == (dot == std::string::npos)) return false;
    uint32_t v;
    if (!ReadNumber(rest.substr(0, dot), 0xFFFF, v)) return false;
    parts[i] = static_cast<uint16_t>(v);
    rest = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
  }
  return true;
}

// The names of the languages the programs were issued in, as the system named them.
const char* LanguageName(uint16_t id) {
  switch (id) {
    case 0x0000: return "Language Neutral";
    case 0x0405: return "Čeština";
    case 0x041B: return "Slovenština";
    case 0x0409: return "Angličtina (Spojené státy)";
    case 0x0407: return "Němčina (Německo)";
    default: return "";
  }
}

}  // namespace

const TClassInfo& TFileVersion::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TFileVersion>("TFileVersion", &TObject::StaticClass(), "FileVersion")
      .prop("FileName", &TFileVersion::GetFileName, &TFileVersion::SetFileName)
      .read("MajorVersion", &TFileVersion::GetMajorVersion)
      .read("MinorVersion", &TFileVersion::GetMinorVersion)
      .read("Release", &TFileVersion::GetRelease)
      .read("Build", &TFileVersion::GetBuild)
      .read("FileFlagsMask", &TFileVersion::GetFileFlagsMask)
      .read("FileFlags", &TFileVersion::GetFileFlags)
      .read("Error", &TFileVersion::GetError)
      .read("Language", &TFileVersion::GetLanguage)
      .read("CompanyName", &TFileVersion::GetCompanyName)
      .read("FileDescription", &TFileVersion::GetFileDescription)
      .read("FileVersion", &TFileVersion::GetFileVersion)
      .read("InternalName", &TFileVersion::GetInternalName)
      .read("LegalCopyright", &TFileVersion::GetLegalCopyright)
      .read("OriginalFilename", &TFileVersion::GetOriginalFilename)
      .read("ProductName", &TFileVersion::GetProductName)
      .read("ProductVersion", &TFileVersion::GetProductVersion);
  return info;
}

TFileVersion::TFileVersion() : error_("Empty FileName") {}

std::string TFileVersion::RecordFileName(const std::string& programFile) { return programFile + ".version"; }

// Resets the loaded data but neither fileName_ nor error_; a caller that fails sets its message
// after this call.
void TFileVersion::Free() {
  loaded_ = false;
  major_ = minor_ = release_ = build_ = 0;
  flagsMask_ = flags_ = 0;
  language_ = codePage_ = 0;
  strings_.clear();
}

void TFileVersion::SetFileName(const std::string& name) {
  fileName_ = name;
  Free();
  std::string record = name.empty() ? std::string() : RecordFileName(name);
  std::string bytes;
  if (record.empty() || !rtl::FileExists(record) || !rtl::ReadFileBytes(record, bytes)) {
    // A record that is there but cannot be read is another failure than none at all.
    error_ = !record.empty() && rtl::FileExists(record) ? "No FileVersionInfo" : "InfoSize=0";
    return;
  }
  // The bytes serve just to tell an unreadable or empty record from a filled one; the INI reader
  // opens the file again.
  if (bytes.empty()) {
    error_ = "InfoSize=0";
    return;
  }
  rtl::TIniFile ini(record);
  std::vector<std::string> fixed = ini.ReadSection("FixedFileInfo");
  if (fixed.empty()) {
    // Also when the block is missing altogether: the numbers of an earlier
    // file must not stand for this one.
    error_ = "No FixedInfo";
    return;
  }
  uint16_t v[4];
  // The two flag values go straight into the members, so a failure at the second leaves the first
  // one set, and the Free below takes it back.
  if (!ReadVersion(ini.ReadString("FixedFileInfo", "FileVersion", ""), v) ||
      !ReadNumber(ini.ReadString("FixedFileInfo", "FileFlagsMask", "0"), 0xFFFFFFFFu, flagsMask_) ||
      !ReadNumber(ini.ReadString("FixedFileInfo", "FileFlags", "0"), 0xFFFFFFFFu, flags_)) {
    Free();
    error_ = "Bad size of FixedInfo";
    return;
  }
  error_.clear();
  major_ = v[0];
  minor_ = v[1];
  release_ = v[2];
  build_ = v[3];

  // Holds language and code page as two hexadecimal numbers, with or without a prefix: "0405 04E2"
  // gives language 0x0405 and code page 0x04E2, which is 1250.
  std::string translation = rtl::Trim(ini.ReadString("VarFileInfo", "Translation", ""));
  size_t gap = translation.find(' ');
  uint32_t lang, cp;
  if (gap == std::string::npos || !ReadNumber(translation.substr(0, gap), 0xFFFF, lang, true) ||
      !ReadNumber(translation.substr(gap + 1), 0xFFFF, cp, true)) {
    // Also takes back the version numbers set just above, so a record without a usable language
    // gives no numbers either.
    Free();
    error_ = "No Language Info";
    return;
  }
  language_ = static_cast<uint16_t>(lang);
  codePage_ = static_cast<uint16_t>(cp);
  char block[32];
  // Four digits each, padded with zeros, must match the section name exactly as written:
  // "StringFileInfo\040504E2" for the pair above. With its end mark that is 24 characters, within
  // the 32 of the buffer.
  std::snprintf(block, sizeof block, "StringFileInfo\\%04X%04X", language_, codePage_);
  for (const auto& line : ini.ReadSectionValues(block)) {
    size_t eq = line.find('=');
    // Splits at the first "=", so a value may contain more of them. Keys are upper-cased to make
    // the lookup in InfoString independent of case.
    strings_[rtl::UpperCase(line.substr(0, eq))] = rtl::Utf8ToCp1250(line.substr(eq + 1));
  }
  loaded_ = true;
}

// Tells three cases apart: a key absent from the record gives an empty string, a key with an empty
// value gives "No CompanyName" or the like, and otherwise the value itself is returned.
std::string TFileVersion::InfoString(const std::string& name) const {
  if (!Ok() || !loaded_) return "";
  auto it = strings_.find(rtl::UpperCase(name));
  if (it == strings_.end()) return "";
  return it->second.empty() ? "No " + name : it->second;
}

std::string TFileVersion::GetLanguage() const {
  // The check matters because Free leaves language_ at 0, which LanguageName would report as
  // "Language Neutral".
  if (!Ok() || !loaded_) return "";
  std::string n = LanguageName(language_);
  return n.size() < 50 ? n : std::string();
}
