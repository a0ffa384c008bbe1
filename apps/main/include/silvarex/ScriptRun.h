#pragma once
// What the script workbench's Run does with the editor's text, apart from the
// window: an OIL program or a command script, and the lines for the result
// pane.
#include <string>
#include <vector>

#include "rtl/StringList.h"

class TCommandLine;

// True when the first line, upper-cased, contains "PROGRAM" anywhere.
bool IsOilProgramText(const TStringList& lines);

// The interpreter's result lines as the result pane shows them: with Listing
// ("Výčet") sorted without regard to letter case and without duplicates
// (lines differing only in case count as one); otherwise as listed.
std::vector<std::string> ScriptResultLines(const TStringList& results, bool listing);

// Runs the text: nothing for an empty text, an OIL program (compiled into
// "PROGRAM" of the world's object model) or a command script through the
// interpreter. Results receives the result pane's lines (cleared first).
void RunScriptText(const TStringList& lines, bool listing, TCommandLine& interpreter, TStringList& results);
