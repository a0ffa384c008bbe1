#pragma once
// Statement texts: the habits of the SQL dialect our users' statements are
// written in made standard,
// parameter markers, and the words of a statement.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/TableFile.h"

namespace db::detail {

// Accepts the users' dialect: a number glued to a keyword ("12and") gets a
// blank, and DELETE without FROM gets its FROM. Literals, quoted names and
// comments are left alone.
std::string NormalizeDialect(std::string_view sql);

// The ":name" parameter markers of a statement, outside literals, quoted
// names and comments ("::" casts are no markers).
struct ParamMarker {
  size_t start = 0, end = 0;  // the marker's bytes, colon included
  std::string name;
};
std::vector<ParamMarker> FindParamMarkers(std::string_view sql);

// The statement with every marker replaced by `numbered(k)`, where k is the
// 1-based position of the marker's name among `names` (filled with the
// distinct names in order of first appearance).
std::string ReplaceParamMarkers(std::string_view sql, std::vector<std::string>& names,
                                const std::function<std::string(int)>& numbered);

// A table name qualified with `owner` ("DAZ.T_LHC", any case) made to name
// the table under `replacement` instead: "" drops the qualifier, "daz" gives
// "daz.T_LHC". Literals, quoted names and comments are left alone.
std::string ReplaceOwnerQualifier(std::string_view sql, std::string_view owner, std::string_view replacement);

// The text between two quote characters, each quote inside it doubled.
std::string Quoted(std::string_view text, char quote);
// A name in double quotes, inner quotes doubled (no check of what it holds:
// SqlIdentifier checks a name read from a file first).
std::string QuoteName(std::string_view name);

// The first word of the statement, upper-cased ("SELECT", "ALTER" ...).
std::string FirstKeyword(std::string_view sql);

// Text between the first statement's end (";") and the end of the text,
// without blanks and further semicolons: not empty when the text holds more
// than one statement.
std::string TrailingStatements(std::string_view sql);

// A column type of the users' dialect (INTEGER, FLOAT, CHAR(n), DATE ...,
// any case) as a table field; false when the type is not known.
bool ParseColumnType(std::string_view type, FieldDef& def);

// A declared type of a result column ("CHAR(25)", "INTEGER", "DATE" ...) as a
// field, or false when it says nothing usable.
bool FieldFromDeclaredType(std::string_view declared, FieldDef& def);

// ISO texts of dates ("2024-03-05"), times and timestamps, and back.
std::string IsoDate(double days);
std::string IsoTime(double fraction);
std::string IsoDateTime(double days);
bool ParseIsoDateTime(std::string_view text, double& days);

}  // namespace db::detail
