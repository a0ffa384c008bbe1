#pragma once
// The general error of the system: a message text in code page 1250.
#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that does not read as the number or date asked for.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// An index outside a list.
class EListError : public Exception {
 public:
  using Exception::Exception;
};

namespace rtl {
// The message of any error: ours, or the standard library's what().
std::string ErrorMessage(const std::exception& e);
// The words of an index outside a list (EListError), naming the index.
std::string ListIndexText(long long index);
}  // namespace rtl
