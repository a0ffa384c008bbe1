#pragma once
// Literals of OIL programs as the scanner delivers them.
#include <string>

// The text of a quoted literal without its quotes (empty for a literal
// shorter than its two quotes).
inline std::string OilUnquote(const std::string& literal) {
  return literal.size() >= 2 ? literal.substr(1, literal.size() - 2) : std::string();
}
