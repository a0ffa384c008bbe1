#pragma once
// The body of the INI files' fuzz target (PHS.INI, Sdileni.ini, rdz.ini, the
// sharing records .UZI): the input becomes a settings file in a scratch
// folder; every section it names is read key by key, then one key is written
// and read back and a section erased. Whatever the bytes, nothing may crash,
// the written value must read back, and nothing beside the file may appear.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rtl/IniFiles.h"

namespace fuzz {

inline const std::string& IniScratch() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/sxiniXXXXXX";
    const char* d = ::mkdtemp(tmpl);
    if (!d) std::abort();  // never clear a folder that is not our own
    return std::string(d);
  }();
  return folder;
}

// The section names written as "[name]" at a line's start.
inline std::vector<std::string> NamedSections(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size() && out.size() < 64) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    size_t close = line.find(']');
    if (!line.empty() && line[0] == '[' && close != std::string::npos) out.push_back(line.substr(1, close - 1));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

// Reads and writes one input as a settings file; false when the written value
// did not read back or the folder holds anything besides the file.
inline bool IniFileOnce(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string path = IniScratch() + "/PHS.INI";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(IniScratch(), ec)) fs::remove_all(entry.path(), ec);
  std::ofstream(path, std::ios::binary) << text;
  rtl::TIniFile ini(path);
  for (const std::string& section : NamedSections(text)) {
    (void)ini.SectionExists(section);
    (void)ini.ReadSectionValues(section);
    for (const std::string& key : ini.ReadSection(section)) {
      (void)ini.ReadString(section, key, "");
      (void)ini.ReadInteger(section, key, -1);
    }
  }
  (void)ini.ReadString("ObecneParametry", "Katastr6mist9Mist", "");
  ini.WriteString("Sdileno", "Prihlasen", "NENI");
  if (ini.ReadString("Sdileno", "Prihlasen", "") != "NENI") return false;
  ini.EraseSection("ObecneParametry");
  if (ini.SectionExists("ObecneParametry")) return false;
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(IniScratch(), ec)) entries += entry.path() == path ? 1 : 100;
  return entries == 1;
}

}  // namespace fuzz
