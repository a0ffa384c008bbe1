#pragma once
// The words a user is shown for an error (rtl::ErrorMessage). Errors of a
// layer above the core, whose messages are written for a log (the table
// files' engine), get their user's words from a function that layer installs.
#include <exception>
#include <string>

namespace rtl {

// Sets `text` and answers true for an error it has words for; false leaves
// the error its own message.
using UserErrorTextFn = bool (*)(const std::exception& e, std::string& text);
void SetUserErrorText(UserErrorTextFn fn);

}  // namespace rtl
