#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
// What every test program gets from its main(): a scripted responder installed
// as the user-interaction service (an unexpected dialog fails the test), and a
// private temporary folder.
#include <string>
#include <vector>

#include "rtl/Dialogs.h"

namespace rtl::test {

// Runs `body` in a child process and gives its exit status (-1 when it did
// not exit): a test ends a process part way (a save cut short) and looks at
// what it left. The child leaves with _exit, running no destructors.
inline int InChildProcess(const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A test that reads huge sparse files runs its cases in a child process of
// the test program with every allocation capped at `capMb` megabytes (under
// the address sanitizer: an allocation above it fails instead of being
// made), so that a read that is not bounded fails the test instead of
// filling the machine. The test calls RunCapped with its own name
// ("Suite.Name") and returns; in the child (InCappedChild()) it runs its
// cases. The child's exit status: 0 when the test passed there.
inline bool InCappedChild() {
  const char* mark = std::getenv("SX_CAPPED_CHILD");
  return mark && *mark;
}

inline int RunCapped(const std::string& testName, int capMb) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    const char* given = std::getenv("ASAN_OPTIONS");
    std::string options = given && *given ? std::string(given) + ":" : std::string();
    options += "max_allocation_size_mb=" + std::to_string(capMb) + ":allocator_may_return_null=1";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    ::setenv("SX_CAPPED_CHILD", "1", 1);
    const std::string filter = "--gtest_filter=" + testName;
    char self[] = "/proc/self/exe";
    char* argv[] = {self, const_cast<char*>(filter.c_str()), nullptr};
    ::execv(self, argv);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In the capped child, the most bytes its heap held at once since it
// started (counted by the address sanitizer's hooks on every allocation and
// release): a test of a huge claimed file holds it to a figure. -1 outside a
// capped child or without the sanitizer.
int64_t HeapPeak();

// The first statement of such a test (a gtest test): in the test program it
// runs the test in the capped child, checks that it passed there and
// returns; in the child it does nothing and the test's cases follow.
#define SX_RUN_IN_CAPPED_CHILD(capMb)                                                                \
  if (!::rtl::test::InCappedChild()) {                                                              \
    const auto* sxTest = ::testing::UnitTest::GetInstance()->current_test_info();                   \
    EXPECT_EQ(::rtl::test::RunCapped(std::string(sxTest->test_suite_name()) + "." + sxTest->name(), \
                                     (capMb)),                                                      \
              0);                                                                                   \
    return;                                                                                         \
  }

// The responder of the running test; cleared before each test.
TScriptedResponder& Responder();

// Runs a shell command and returns what it printed (standard output and error).
std::string RunCapture(const std::string& command);

// A fresh folder, removed with the object. Path() ends with "/".
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  // Path of a file in the folder.
  std::string File(const std::string& name) const { return path_ + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

// The programs' home folder as scripts/run.sh prepares it: the build's data
// folder (code lists, management sets, templates, the sample units LHP/U1
// and LHP/U2) copied into a fresh build folder, and scripts/prepare-home.sh
// run on it by Prepare. Paths are the file system's (UTF-8).
class RunHome {
 public:
  RunHome();
  // The build folder, ending with "/"; the home folder is its data/.
  const std::string& Build() const { return build_.Path(); }
  std::string Home() const { return build_.Path() + "data/"; }
  // Runs the script with the arguments ("--data", DIR, "--target", DIR);
  // false when it fails. Output keeps what it printed.
  bool Prepare(const std::vector<std::string>& args = {});
  std::string Output;

 private:
  TempDir build_;
};

}  // namespace rtl::test
