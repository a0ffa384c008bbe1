#pragma once
// Names and values read from tables, settings files and data folders are
// data: they enter a statement's text only through these, never pasted in.
#include <cstddef>
#include <string>
#include <string_view>

namespace db {

// The one way a name read from a table, a settings file or a data folder
// enters a statement as an identifier: in double quotes, inner quotes
// doubled, so a blank, a comma or a keyword in it stays part of the name.
// A name that is empty, holds a control character or is longer than a
// table's field name may be (25 characters) raises EDatabaseError with
// SqlNameRefusedText(table, name).
std::string SqlIdentifier(std::string_view name, std::string_view table);
// A name read from a table for a statement on an SQL database, where a
// quoted name would be told apart by its case: given as it stands when it is
// a plain name (letters, digits and '_', not starting with a digit, at most
// 63 characters), else EDatabaseError with SqlNameRefusedText.
std::string SqlPlainName(std::string_view name, std::string_view table);
// The message for a name SqlIdentifier or SqlPlainName refuses, naming the table and the
// column.
std::string SqlNameRefusedText(std::string_view table, std::string_view name);
// The longest field name a table file holds.
inline constexpr size_t kMaxFieldNameLength = 25;

// The one way a text (a value read from a file, a table's path) enters a
// statement as a literal or a quoted table path: in apostrophes, inner
// apostrophes doubled. A value a program reads from a table is better bound
// as a parameter (":name").
std::string SqlLiteral(std::string_view text);

}  // namespace db
