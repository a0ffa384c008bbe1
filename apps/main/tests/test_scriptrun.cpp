/*
 * Checks how a script text is run and how the list of recent scripts is kept. The first line
 * decides whether a text is compiled as a program or handed to the command interpreter, and either
 * way the output replaces what the results list held. The history is a plain list of names that is
 * written to and read back from a settings file under numbered keys.
 */
#include <gtest/gtest.h>

#include "SilvarexTestSupport.h"
#include "framework/TypeElements.h"
#include "framework/World.h"
#include "scripting/CommandLine.h"
#include "rtl/IniFiles.h"
#include "silvarex/ScriptRun.h"

TEST(ScriptRunText, WhichTextIsAnOilProgram) {
  // The first line decides: "programs" and a comment with the word in it count as programs, while
  // PROGRAM on the second line does not.
  const struct {
    TStringList lines;
    bool oil;
  } cases[] = {
      {{"program x;", "BEGIN", "END."}, true},
      {{"// my program", "x"}, true},
      {{"programs"}, true},
      {{"X = 1", "PROGRAM"}, false},
      {{""}, false},
      {{}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOilProgramText(c.lines), c.oil) << c.lines.GetText();
}

TEST(ScriptRunText, ListingSortsWithoutCaseAndDropsDuplicates) {
  const TStringList results{"b", "A", "a", "c", "b"};
  // "A" and "a" are one entry when case is ignored, and the spelling met first is kept.
  EXPECT_EQ(ScriptResultLines(results, true), (std::vector<std::string>{"A", "b", "c"}));
  EXPECT_EQ(ScriptResultLines(results, false), results.Lines);
}

using ScriptRun = SilvarexRun;

TEST_F(ScriptRun, RunsOilProgramsCommandScriptsOrNothing) {
  TCommandLine interpreter;
  interpreter.ByDDE = true;
  // Holds an old line so that the empty script is seen to clear the list.
  TStringList results{"old"};

  RunScriptText(TStringList{}, true, interpreter, results);
  EXPECT_EQ(results.Count(), 0);

  TEntity* holder = world->GetObjectModel();
  for (const char* name : {"b", "A", "b"}) {
    auto* e = new TStringElement;
    e->SetName(name);
    holder->SetNextElement(e);
  }
  interpreter.SetActiveElement(holder);
  const TStringList script{"ELEMENT.Name"};
  RunScriptText(script, false, interpreter, results);
  // One name for each child in its order, with the repeated "b" kept because sorting is off.
  EXPECT_EQ(results.Lines, (std::vector<std::string>{"b", "A", "b"}));
  RunScriptText(script, true, interpreter, results);
  EXPECT_EQ(results.Lines, (std::vector<std::string>{"A", "b"}));

  RunScriptText(TStringList{"program x;", "BEGIN", "END."}, false, interpreter, results);
  EXPECT_EQ(results.Lines, (std::vector<std::string>{"Compiling...", "    [OK]...", "Running...", "    [OK]...Done"}));
  EXPECT_NE(world->GetObjectModel()->FindByName("PROGRAM"), nullptr);
  interpreter.SetActiveElement(nullptr);

  RunScriptText(TStringList{"programs"}, false, interpreter, results);
  ASSERT_GE(results.Count(), 2);
  EXPECT_EQ(results[0], "Compiling...");
  // Searching backwards from position 0 tests the start of the line, so the rest of the error text
  // may vary.
  EXPECT_EQ(results[1].rfind("    [Error]...", 0), 0u) << results[1];
  // The failed compilation also leaves no PROGRAM element behind from the successful run above.
  EXPECT_EQ(world->GetObjectModel()->FindByName("PROGRAM"), nullptr);
}

TEST_F(ScriptRun, HistoryKeepsTenAndStopsAtTheFirstGap) {
  const std::string file = home.Path() + "/history.ini";
  std::vector<std::string> history;
  // Eleven names go in, f0 to f10; the eleventh pushes out the oldest, f0.
  for (int i = 0; i < 11; ++i) AddToScriptHistory(history, "/s/f" + std::to_string(i) + ".oil");
  ASSERT_EQ(history.size(), 10u);
  EXPECT_EQ(history.front(), "/s/f1.oil");
  EXPECT_EQ(history.back(), "/s/f10.oil");
  {
    rtl::TIniFile ini(file);
    WriteScriptHistory(ini, history);
  }
  rtl::TIniFile ini(file);
  EXPECT_EQ(ReadScriptHistory(ini), history);
  // Ten entries use the keys 0 to 9, so there is no key 10.
  EXPECT_EQ(ini.ReadString("OILFForm", "10", "none"), "none");

  // Without erasing, the old key 1 would close the gap between 0 and 2 that ends the reading.
  ini.EraseSection("OILFForm");
  ini.WriteString("OILFForm", "0", "a.oil");
  ini.WriteString("OILFForm", "2", "c.oil");
  EXPECT_EQ(ReadScriptHistory(ini), std::vector<std::string>{"a.oil"});
}
