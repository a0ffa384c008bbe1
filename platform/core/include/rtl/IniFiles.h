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

// The words a user is told of a write refused for a control character.
std::string ControlCharacterInIniText(std::string_view fileName);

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
  // file cannot be written, and when the section, key or value holds a line
  // break or another control character (ControlCharacterInIniText); the
  // file on disk is then unchanged. A file that is a link or a special file,
  // or larger than kWholeFileBound, is neither read (defaults) nor written.
  void WriteString(std::string_view section, std::string_view ident, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view ident, int32_t value);
  // Removes every section of that name with its lines; a missing file stays missing.
  void EraseSection(std::string_view section);

 private:
  std::string fileName_;
};

// The writes of one operation to a settings file (a folder chosen, the data
// directory opened): a write refused (a name holding a line break, a file
// that is refused or cannot be written) is told once, with its message, and
// the operation goes on without that key.
class TToldIniWrites {
 public:
  explicit TToldIniWrites(std::string fileName) : ini_(std::move(fileName)) {}
  // False when the write was refused.
  bool WriteString(std::string_view section, std::string_view ident, std::string_view value);

 private:
  TIniFile ini_;
  bool told_ = false;
};

}  // namespace rtl
