// What the engine's errors tell a user. The engine's messages are English and
// end in a line naming the file ("Table: <path>"); a table that is missing,
// damaged, locked or read-only is told in Czech, naming the table's file,
// with the engine's first line in brackets for whoever looks further.
// Errors that name no file (SQL statements, fields of a data set) keep their
// message. The texts are written here in UTF-8 and given in code page 1250,
// as every text of the system is.
#include "ErrorTexts.h"

#include <string_view>

#include "db/Errors.h"
#include "rtl/CodePage.h"
#include "rtl/FileEntries.h"

namespace db::detail {

namespace {

// The file an engine message names in a line of its own ("Table: ", "File: "),
// or "" when none; `detail` gets the first line without its full stop.
std::string NamedFile(const std::string& message, std::string& detail) {
  const size_t end = message.find('\n');
  detail = message.substr(0, end);
  while (!detail.empty() && (detail.back() == '.' || detail.back() == ' ')) detail.pop_back();
  for (size_t at = end; at != std::string::npos; at = message.find('\n', at + 1)) {
    const std::string_view line = std::string_view(message).substr(at + 1, message.find('\n', at + 1) - at - 1);
    for (std::string_view label : {"Table: ", "File: "})
      if (line.starts_with(label)) return std::string(line.substr(label.size()));
  }
  return {};
}

std::string Czech(const char* utf8) { return rtl::Utf8ToCp1250(utf8); }

std::string UserText(DbError code, const std::string& file, const std::string& detail) {
  const std::string inBrackets = " (" + detail + ").";
  switch (code) {
    case DbError::TableNotFound:
      return Czech("Tabulka ") + file + Czech(" neexistuje.");
    case DbError::CorruptFile:
      return Czech("Tabulka ") + file + Czech(" je poškozena") + inBrackets;
    case DbError::NotATable:
      return Czech("Soubor ") + file + Czech(" není tabulka, kterou lze číst") + inBrackets;
    case DbError::TableLocked:
      return Czech("Tabulka ") + file + Czech(" je uzamčena jiným uživatelem") + inBrackets;
    case DbError::ReadOnly:
      return Czech("Tabulka ") + file + Czech(" je otevřena jen pro čtení, změnu nelze uložit.");
    default:
      return Czech("Chyba při práci s tabulkou ") + file + inBrackets;
  }
}

}  // namespace

bool UserErrorText(const std::exception& error, std::string& text) {
  const auto* e = dynamic_cast<const EDatabaseError*>(&error);
  if (!e) return false;
  std::string detail;
  const std::string file = NamedFile(e->Message(), detail);
  if (file.empty()) return false;
  text = dynamic_cast<const ENotRegularFile*>(e) ? rtl::NotRegularFileText(file) : UserText(e->ErrorCode(), file, detail);
  return true;
}

}  // namespace db::detail
