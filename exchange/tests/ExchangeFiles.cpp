/*
 * Builds the text of exchange files from tables given by the tests and writes it to disk. The two
 * layout functions turn columns and rows into lines, which are then encoded and ended in one
 * place. Row and column counts come from the vectors themselves, but the length of a row is not
 * compared with the number of columns.
 */
#include "ExchangeFiles.h"

#include <stdexcept>

#include "framework/Utilities.h"
#include "rtl/Files.h"

std::string ExchangeBytes(const std::vector<std::string>& lines, bool cp852) {
  std::string bytes;
  for (const std::string& line : lines) bytes += (cp852 ? Win1250LettersToCp852(line) : line) + "\r\n";
  return bytes;
}

void WriteExchangeFile(const std::string& path, const std::vector<std::string>& lines, bool cp852) {
  // Throwing stops the test here instead of letting it read a missing file.
  if (!rtl::WriteFileBytes(path, ExchangeBytes(lines, cp852))) throw std::runtime_error("cannot write " + path);
}

namespace {

std::string Join(const std::vector<std::string>& values) {
  std::string line;
  // An empty value keeps its place: "1", "" and "3" give "1@@3".
  for (size_t i = 0; i < values.size(); ++i) line += (i ? "@" : "") + values[i];
  return line;
}

}  // namespace

std::vector<std::string> DataFileLines(const std::vector<std::string>& columns,
                                       const std::vector<std::vector<std::string>>& rows) {
  // Columns A and B with one row 1, 2 give "@", "&", "2", "A", "B", "1", "1@2".
  std::vector<std::string> lines = {"@", "&", std::to_string(columns.size())};
  lines.insert(lines.end(), columns.begin(), columns.end());
  lines.push_back(std::to_string(rows.size()));
  for (const auto& row : rows) lines.push_back(Join(row));
  return lines;
}

std::vector<std::string> CodeListLines(const std::string& name, const std::vector<std::string>& columns,
                                       const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> lines = {name, std::to_string(columns.size())};
  lines.insert(lines.end(), columns.begin(), columns.end());
  lines.push_back("@");
  lines.push_back(std::to_string(rows.size()));
  for (const auto& row : rows) lines.push_back(Join(row));
  return lines;
}
