#pragma once
// The name of the user the program runs as.
#include <string>

namespace rtl {

// The login name of the account (else $LOGNAME or $USER), code page 1250;
// empty when none is known.
std::string UserName();

}  // namespace rtl
