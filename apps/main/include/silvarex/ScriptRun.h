#pragma once
// What the script workbench's Run does with the editor's text, apart from the
// window: an OIL program or a command script, and the lines for the result
// pane.
#include <string>
#include <vector>

#include "rtl/StringList.h"

class TCommandLine;
namespace rtl {
class TIniFile;
}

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

// The workbench's file history in the options file: keys "0" ... "9" of
// section "OILFForm", read in order up to the first missing or empty key.
std::vector<std::string> ReadScriptHistory(const rtl::TIniFile& ini);
// A saved file: the oldest of 10 entries is dropped, the path appended (also
// when the list holds it already).
void AddToScriptHistory(std::vector<std::string>& history, const std::string& path);
// Writes the history as keys "0", "1" ... of "OILFForm" in list order.
void WriteScriptHistory(rtl::TIniFile& ini, const std::vector<std::string>& history);

// Removes the element "PROGRAM" from the world's object model and frees it.
void RemoveOilProgram();
