#pragma once
// INI files as the system's settings files hold them: code-page-1250 text,
// "[Section]" headers and "Key=Value" lines. Sections and keys are found
// without regard to letter case; every call reads the file afresh, and every
// write rewrites it whole, keeping the other sections, keys, comments and
// blank lines as they stood. A write creates a missing file (not its folder).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

class TIniFile {
 public:
  explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

  const std::string& FileName() const { return fileName_; }

  // The value of the first `ident` in the first `section` of that name; blanks
  // around it and one pair of enclosing quotes are dropped. `def` when the file,
  // the section or the key is missing.
  std::string ReadString(std::string_view section, std::string_view ident, std::string_view def) const;
  // The value read as an integer (decimal, or hexadecimal after "$" or "0x");
  // `def` when missing or not a number.
  int32_t ReadInteger(std::string_view section, std::string_view ident, int32_t def) const;
  // The keys of the section in file order, each once (its first spelling).
  std::vector<std::string> ReadSection(std::string_view section) const;
  // "Key=Value" for each key of the section in file order; a key written twice
  // keeps its first value.
  std::vector<std::string> ReadSectionValues(std::string_view section) const;
  bool SectionExists(std::string_view section) const;

  // Replaces the first line of the key, or adds it at the end of its section,
  // or adds the section at the end of the file. Raises Exception when the
  // file cannot be written; the file on disk is then unchanged.
  void WriteString(std::string_view section, std::string_view ident, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view ident, int32_t value);
  // Removes every section of that name with its lines; a missing file stays missing.
  void EraseSection(std::string_view section);

 private:
  std::string fileName_;
};

}  // namespace rtl
