#pragma once
// What every test program gets from its main(): a scripted responder installed
// as the user-interaction service (an unexpected dialog fails the test), and a
// private temporary folder.
#include <string>

#include "rtl/Dialogs.h"

namespace rtl::test {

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
