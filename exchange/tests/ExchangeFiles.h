#pragma once
// Exchange files written as text for the tests: lines of code-page-1250 text
// whose Czech letters are turned into their code-page-852 codes as the writers
// of the standard write them, each line ended with CR LF. The lines keep their
// separators: a writer blanks "@" and "&" only inside a text value
// (Win1250ToCp852), before joining the values.
#include <string>
#include <vector>

// The bytes of the lines, their letters in code page 852 (unless `cp852` is
// false), each ended with CR LF.
std::string ExchangeBytes(const std::vector<std::string>& lines, bool cp852 = true);
// Writes those bytes to the file at `path`.
void WriteExchangeFile(const std::string& path, const std::vector<std::string>& lines, bool cp852 = true);

// The lines of a data file: "@", "&", the column count, the column names, the
// row count, then one line per row with its values joined by "@".
std::vector<std::string> DataFileLines(const std::vector<std::string>& columns,
                                       const std::vector<std::vector<std::string>>& rows);
// The lines of a code-list file: the name, the column count, the names, "@",
// the row count and the rows.
std::vector<std::string> CodeListLines(const std::string& name, const std::vector<std::string>& columns,
                                       const std::vector<std::vector<std::string>>& rows);
