/*
 * Turns an alias name into connection settings, taken from an INI file whose path can be replaced
 * at run time. A lookup copies that path under a mutex, then reads the section named after the
 * alias. When the file or section is missing, a few built-in names still resolve.
 */
#include "db/Aliases.h"

#include <mutex>

#include "db/Errors.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"

namespace db {

namespace {

std::mutex& AliasMutex() {
  static std::mutex m;
  return m;
}

std::string& AliasFileSetting() {
  static std::string file;
  return file;
}

// A path of the settings file: relative ones are taken from the file's folder.
std::string SettingPath(const std::string& value, const std::string& iniFile) {
  // An empty value stays empty, so a missing Path does not become the settings file's folder.
  if (value.empty()) return value;
  bool absolute = rtl::IsPathSeparator(value[0]) || (value.size() > 1 && value[1] == ':');
  return absolute ? value : rtl::ExtractFilePath(iniFile) + value;
}

bool DefaultAlias(std::string_view name, AliasInfo& alias) {
  // Clears the caller's record even when the name turns out to be unknown and false is returned.
  alias = AliasInfo();
  alias.name = std::string(name);
  if (rtl::SameText(name, "LHP") || rtl::SameText(name, "DAZ")) {
    alias.kind = AliasKind::SQLite;
    alias.path = rtl::IncludeTrailingPathDelimiter(rtl::HomeFolder()) + rtl::UpperCase(name) + ".SQLITE";
    return true;
  }
  for (const char* paradox : {"DB_TX98", "DB_PHS98", "DB_CIS98", "DB_TX", "DB_PHS", "DB_CIS"})
    if (rtl::SameText(name, paradox)) {
      // The path stays empty here; only the kind and name are filled in.
      alias.kind = AliasKind::Paradox;
      return true;
    }
  return false;
}

}  // namespace

std::string AliasFile() {
  std::lock_guard<std::mutex> lock(AliasMutex());
  std::string f = AliasFileSetting();
  return f.empty() ? rtl::IncludeTrailingPathDelimiter(rtl::HomeFolder()) + "ALIASES.INI" : f;
}

void SetAliasFile(std::string path) {
  std::lock_guard<std::mutex> lock(AliasMutex());
  AliasFileSetting() = std::move(path);
}

bool FindAlias(std::string_view name, AliasInfo& alias) {
  std::string file = AliasFile();
  rtl::TIniFile ini(file);
  std::string section(rtl::Trim(name));
  if (section.empty()) return false;
  // A section replaces the built-in alias entirely: [DAZ] without Kind is read as Paradox, not
  // SQLite.
  if (!rtl::FileExists(file) || !ini.SectionExists(section)) return DefaultAlias(section, alias);
  alias = AliasInfo();
  alias.name = section;
  std::string kind = ini.ReadString(section, "Kind", "Paradox");
  if (rtl::SameText(kind, "Paradox")) {
    alias.kind = AliasKind::Paradox;
    alias.path = SettingPath(ini.ReadString(section, "Path", ""), file);
  } else if (rtl::SameText(kind, "SQLite")) {
    alias.kind = AliasKind::SQLite;
    // Without File, section "Stock" gives STOCK.SQLITE beside the settings file, whereas built-in
    // SQLite aliases lie in the home folder.
    alias.path = SettingPath(ini.ReadString(section, "File", rtl::UpperCase(section) + ".SQLITE"), file);
  } else if (rtl::SameText(kind, "PostgreSQL")) {
    alias.kind = AliasKind::PostgreSQL;
    alias.host = ini.ReadString(section, "Host", "");
    alias.port = ini.ReadString(section, "Port", "");
    alias.database = ini.ReadString(section, "Database", "");
    alias.user = ini.ReadString(section, "User", "");
    alias.password = ini.ReadString(section, "Password", "");
    alias.schema = ini.ReadString(section, "Schema", "");
  } else {
    // A misspelt kind throws, so it cannot pass for an alias that was not found.
    throw EDatabaseError("Unknown kind of alias " + section + ": " + kind + ".\nFile: " + file, DbError::UnknownDatabase);
  }
  return true;
}

}  // namespace db
