#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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
