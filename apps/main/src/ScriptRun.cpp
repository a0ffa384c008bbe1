#include "silvarex/ScriptRun.h"

#include <algorithm>

#include "rtl/Text.h"
#include "scripting/CommandLine.h"
#include "scripting/OilRunner.h"

bool IsOilProgramText(const TStringList& lines) {
  return lines.Count() > 0 && rtl::AnsiUpperCase(lines[0]).find("PROGRAM") != std::string::npos;
}

std::vector<std::string> ScriptResultLines(const TStringList& results, bool listing) {
  std::vector<std::string> out = results.Lines;
  if (!listing) return out;
  std::stable_sort(out.begin(), out.end(),
                   [](const std::string& a, const std::string& b) { return rtl::AnsiCompareText(a, b) < 0; });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const std::string& a, const std::string& b) { return rtl::AnsiCompareText(a, b) == 0; }),
            out.end());
  return out;
}

void RunScriptText(const TStringList& lines, bool listing, TCommandLine& interpreter, TStringList& results) {
  results.Clear();
  if (lines.Count() == 0) return;
  if (IsOilProgramText(lines)) {
    CompileAndRunOilProgram(lines, results);
    return;
  }
  interpreter.Line.clear();
  interpreter.GetLines().Lines = lines.Lines;
  interpreter.Execute();
  results.Lines = ScriptResultLines(interpreter.GetResults(), listing);
}
