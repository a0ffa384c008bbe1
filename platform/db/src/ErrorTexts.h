#pragma once
// The Czech words a user is shown for an engine error that names its table's
// file (installed as the core's user error text, see rtl/ErrorTexts.h).
#include <exception>
#include <string>

#include "db/Errors.h"

namespace db::detail {

// A file of a table (the table, an index, a memo) whose name stands for a
// link, a folder or a special file: refused, never read or written through.
// The message ends in the line "File: <path>".
class ENotRegularFile : public EDatabaseError {
 public:
  explicit ENotRegularFile(std::string message) : EDatabaseError(std::move(message)) {}
};

bool UserErrorText(const std::exception& error, std::string& text);

}  // namespace db::detail
