#pragma once
// INI files as the system's settings files hold them: code-page-1250 text,
// "[Section]" headers and "Key=Value" lines. Sections and keys are found
// without regard to letter case. A file's parsed form is kept (for the
// process, a few files at a time) until the file changes on disk (its
// identity, size or time) or is written through TIniFile, so many single-key
// reads parse it once. Every write rewrites the file whole, keeping the other
// sections, keys, comments and blank lines as they stood. A write creates a
// missing file (not its folder).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Files.h"

namespace rtl {

// The words a user is told of a write refused for a control character.
std::string ControlCharacterInIniText(std::string_view fileName);

// A settings file of a data directory or its PHS folder (PHS.INI,
// Sdileni.ini) holds kilobytes: it is read with this bound, not the generic
// one, so a received file cannot hold the program reading it.
inline constexpr int64_t kDataFolderIniBound = int64_t(1) << 20;

class TIniFile {
 public:
  // A file larger than `bound` (kWholeFileBound when not given) is refused:
  // read as missing, never written.
  explicit TIniFile(std::string fileName, int64_t bound = kWholeFileBound)
      : fileName_(std::move(fileName)), bound_(bound) {}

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
  int64_t bound_;
};

// The writes of one operation to a settings file (a folder chosen, the data
// directory opened): a write refused (a name holding a line break, a file
// that is refused or cannot be written) is told once, with its message, and
// the operation goes on without that key.
class TToldIniWrites {
 public:
  explicit TToldIniWrites(std::string fileName) : ini_(std::move(fileName)) {}
  explicit TToldIniWrites(TIniFile ini) : ini_(std::move(ini)) {}
  // False when the write was refused.
  bool WriteString(std::string_view section, std::string_view ident, std::string_view value);

 private:
  TIniFile ini_;
  bool told_ = false;
};

// The one way a settings or sharing file of a data directory or its PHS
// folder is read and written: PHS.INI, Sdileni.ini, the sharing record
// (.UZI) beside a set file, and any settings file a model's tool names.
// Such a file holds kilobytes; past kDataFolderIniBound it is refused (read
// as missing, never written), whichever program or reader comes to it.
inline TIniFile DataFolderIniFile(std::string fileName) { return TIniFile(std::move(fileName), kDataFolderIniBound); }

}  // namespace rtl
