#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
// What every test program gets from its main(): a scripted responder installed
// as the user-interaction service (an unexpected dialog fails the test), and a
// private temporary folder.
#include <string>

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

}  // namespace rtl::test
