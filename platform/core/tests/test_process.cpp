/*
 * Checks how a command line is cut into arguments and how StartProcess hands them to a program.
 * One test puts a recording function in place of the starter, the others start real processes or
 * fail to.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "rtl/Process.h"
#include "rtl/TestSupport.h"

namespace {

// Quotes may open inside a word, so x"y z" gives one argument, xy z. An empty pair gives an empty
// argument, and a backslash escapes a quote but otherwise stays.
TEST(CommandLine, SplitsByBlanksAndQuotes) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"Statora.exe \"/opt/les/silvarex\" \"1\"", {"Statora.exe", "/opt/les/silvarex", "1"}},
      {"  a   b\tc ", {"a", "b", "c"}},
      {"\"C:\\Program Files\\x.exe\" \"two words\" x\"y z\"", {"C:\\Program Files\\x.exe", "two words", "xy z"}},
      {"a \"\" b", {"a", "", "b"}},
      {"a \\\"q\\\" c:\\dir\\", {"a", "\"q\"", "c:\\dir\\"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(rtl::SplitCommandLine(c.line), c.args) << c.line;
}

TEST(StartProcess, RecordingStarterSeesTheCall) {
  std::string program, line;
  rtl::SetProcessStarter([&](const std::string& p, const std::string& l) {
    program = p;
    line = l;
    return int64_t{42};
  });
  EXPECT_EQ(rtl::StartProcess("Statora.exe", "Statora.exe \"/opt/les/silvarex\" \"1\""), 42);
  // The lambda refers to this test's locals, so it must be taken out before they end.
  rtl::SetProcessStarter(nullptr);
  EXPECT_EQ(program, "Statora.exe");
  EXPECT_EQ(line, "Statora.exe \"/opt/les/silvarex\" \"1\"");
}

TEST(StartProcess, RealStarterPassesTheArguments) {
  rtl::test::TempDir dir;
  // The program is named with ".exe", as the system writes it, and found without.
  std::filesystem::copy_file(SX_TEST_ARGS, dir.File("Statora"));
  std::filesystem::permissions(dir.File("Statora"), std::filesystem::perms::owner_all);
  std::string out = dir.File("args.txt");
  ::setenv("SX_ARGS_OUT", out.c_str(), 1);
  std::string program = dir.File("Statora.exe");
  int64_t pid = rtl::StartProcess(program, "Statora.exe \"/opt/les/silvarex\" \"1\"");
  ::unsetenv("SX_ARGS_OUT");
  ASSERT_GT(pid, 0);
  int status = 0;
  // Waiting comes before reading: args.txt is complete only once the child has ended.
  ASSERT_EQ(::waitpid(static_cast<pid_t>(pid), &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The program's own name is not among the arguments.
  EXPECT_EQ(dir.Read("args.txt"), "/opt/les/silvarex\n1\n");
}

TEST(StartProcess, MissingProgramGivesZero) {
  rtl::test::TempDir dir;
  EXPECT_EQ(rtl::StartProcess(dir.File("Chybi.exe"), "Chybi.exe a"), 0);
  // This file exists but cannot be executed, and still gives 0 rather than an exception.
  dir.Write("data.txt", "not a program");
  EXPECT_EQ(rtl::StartProcess(dir.File("data.txt"), "data.txt"), 0);
}

}  // namespace
