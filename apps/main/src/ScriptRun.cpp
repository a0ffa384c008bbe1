/*
 * Runs a script text either as a compiled program or through the command interpreter, and keeps a
 * list of recent script files. The first line alone decides which way is taken.
 */
#include "silvarex/ScriptRun.h"

#include <algorithm>

#include "framework/World.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"
#include "scripting/CommandLine.h"
#include "scripting/OilRunner.h"

bool IsOilProgramText(const TStringList& lines) {
  return lines.Count() > 0 && rtl::AnsiUpperCase(lines[0]).find("PROGRAM") != std::string::npos;
}

std::vector<std::string> ScriptResultLines(const TStringList& results, bool listing) {
  std::vector<std::string> out = results.Lines;
  if (!listing) return out;
  // Sorting brings lines that differ in case together, so unique can drop the repeats: b, A, a
  // becomes A, b. The stable sort keeps the spelling that came first.
  std::stable_sort(out.begin(), out.end(),
                   [](const std::string& a, const std::string& b) { return rtl::AnsiCompareText(a, b) < 0; });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const std::string& a, const std::string& b) { return rtl::AnsiCompareText(a, b) == 0; }),
            out.end());
  return out;
}

void RunScriptText(const TStringList& lines, bool listing, TCommandLine& interpreter, TStringList& results) {
  // Cleared before lines is read, so the two must be different lists. An empty script leaves the
  // results empty.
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

std::vector<std::string> ReadScriptHistory(const rtl::TIniFile& ini) {
  std::vector<std::string> history;
  // Entries are numbered from 0, oldest first; the first empty one ends the list.
  for (int i = 0; i < 10; ++i) {
    std::string path = ini.ReadString("OILFForm", std::to_string(i), "");
    if (path.empty()) break;
    history.push_back(std::move(path));
  }
  return history;
}

void AddToScriptHistory(std::vector<std::string>& history, const std::string& path) {
  while (history.size() >= 10) history.erase(history.begin());
  history.push_back(path);
}

void WriteScriptHistory(rtl::TIniFile& ini, const std::vector<std::string>& history) {
  for (size_t i = 0; i < history.size(); ++i) ini.WriteString("OILFForm", std::to_string(i), history[i]);
}

void RemoveOilProgram() {
  TWorld* world = TWorld::Current();
  TObjectModel* model = world ? world->GetObjectModel() : nullptr;
  if (!model) return;
  if (TElement* program = model->FindByName("PROGRAM")) model->FreeElement(program);
}
