#pragma once
// The Czech words a user is shown for an engine error that names its table's
// file (installed as the core's user error text, see rtl/ErrorTexts.h).
#include <exception>
#include <string>

namespace db::detail {

bool UserErrorText(const std::exception& error, std::string& text);

}  // namespace db::detail
