#pragma once
// The edits by conditions: a forest unit of the 1998 layout copied into
// another directory (or a numbered copy), every division changed on the way
// either by replacing a text in every stand and stand-group text or by
// setting one property of the named-property view wherever a condition
// holds. Every division is stored.
#include <string>

class TLesniCelek;

// With `replaced` not empty the texts are replaced; otherwise `propName`
// is set from `value` where `condition` holds (an empty condition holds
// everywhere, a name that is no property changes nothing).
void RunConditionEdits(TLesniCelek& unit, const std::string& condition, const std::string& propName,
                       const std::string& value, const std::string& replaced, const std::string& replacement);
