// What the engine's errors tell a user. The engine's messages are English and
// end in a line naming the file ("Table: <path>"); a table that is missing,
// damaged, locked or read-only is told in Czech, naming the table's file,
// with the engine's first line in brackets for whoever looks further.
// Of the errors that name no file, a missing field of a data set and a table
// missing in an SQL database are told in Czech (without the statement); the
// others in the general Czech words with the engine's first line after them. The texts are written here in UTF-8 and given in code page 1250,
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

// The field and the data set of the engine's "<data set>: Field 'F' not
// found" (the data set may be missing); false for any other text.
bool MissingField(const std::string& text, std::string& field, std::string& dataSet) {
  const size_t open = text.find("Field '");
  if (open == std::string::npos) return false;
  const size_t close = text.find("' not found", open + 7);
  if (close == std::string::npos) return false;
  field = text.substr(open + 7, close - open - 7);
  dataSet = open >= 2 && text.compare(open - 2, 2, ": ") == 0 ? text.substr(0, open - 2) : std::string();
  if (dataSet == "Data set") dataSet.clear();
  return true;
}

std::string MissingFieldText(const std::string& field, const std::string& table) {
  return Czech("Pole ") + field + (table.empty() ? "" : Czech(" v tabulce ") + table) + Czech(" chybí.");
}

// The folder part of a table's path.
std::string FolderOf(const std::string& file) {
  const size_t slash = file.find_last_of("/\\");
  return slash == std::string::npos ? file : file.substr(0, slash);
}

// Whether a text is the engine's own (English, plain ASCII) rather than one
// written in the user's words.
bool EngineWords(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// The words for an engine error that names no file: a missing field, a
// table missing in an SQL database (the statement stays in the error's own
// message, for the log, not in front of the user); any other error of the
// engine in the general Czech words with the engine's first line after them
// (a duplicate database name, a statement refused). "" for a text already in
// the user's words.
std::string UnnamedText(DbError code, const std::string& message) {
  std::string field, dataSet;
  if (code == DbError::FieldNotFound && MissingField(message, field, dataSet)) return MissingFieldText(field, dataSet);
  const std::string missing = "Table does not exist: ";
  if (code == DbError::TableNotFound && message.rfind(missing, 0) == 0) {
    std::string table = message.substr(missing.size(), message.find('\n') - missing.size());
    while (!table.empty() && (table.back() == '.' || table.back() == ' ')) table.pop_back();
    return Czech("Tabulka ") + table + Czech(" v databázi chybí.");
  }
  std::string detail = message.substr(0, message.find('\n'));
  while (!detail.empty() && (detail.back() == '.' || detail.back() == ' ')) detail.pop_back();
  if (detail.empty() || !EngineWords(detail)) return {};
  return Czech("Chyba při práci s databází (") + detail + ").";
}

std::string UserText(DbError code, const std::string& file, const std::string& detail) {
  const std::string inBrackets = " (" + detail + ").";
  std::string field, dataSet;
  // The table is named by its file, which the user can find, not by the
  // program's name for the data set.
  if (MissingField(detail, field, dataSet)) return MissingFieldText(field, file.empty() ? dataSet : file);
  if (detail == "Directory does not exist")
    return Czech("Adresář ") + FolderOf(file) + Czech(" neexistuje (tabulka ") + file + ").";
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
  if (file.empty()) {
    text = UnnamedText(e->ErrorCode(), e->Message());
    return !text.empty();
  }
  text = dynamic_cast<const ENotRegularFile*>(e) ? rtl::NotRegularFileText(file) : UserText(e->ErrorCode(), file, detail);
  return true;
}

}  // namespace db::detail
