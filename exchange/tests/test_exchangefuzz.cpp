#include <gtest/gtest.h>

#include "ExchangeFuzzBody.h"
#include "exchange/ExchangeClasses.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"

namespace {

// The readers' messages are part of reading damaged files; here only the end matters.
class TQuietInteraction : public rtl::TUserInteraction {
 public:
  int Ask(const rtl::DialogRequest& request) override { return request.DefaultResult; }
};

struct QuietDialogs {
  TQuietInteraction quiet;
  QuietDialogs() { rtl::SetUserInteraction(&quiet); }
  ~QuietDialogs() { rtl::SetUserInteraction(&rtl::test::Responder()); }
};

}  // namespace

// The fuzz body on fixed damaged input: every file ends, nothing crashes.
TEST(ExchangeFuzzBody, DamagedFilesEnd) {
  RegisterExchangeClasses();
  rtl::test::TempDir dir;
  QuietDialogs quiet;
  const std::string cases[] = {
      "",
      "@",
      "@\r\n&\r\n99999999\r\n",
      "@\r\n&\r\n2\r\nA\r\nB\r\n3\r\n1",
      "@\r\n&\r\n2\r\nA\r\nB\r\n999999\r\n1@2\r\n",
      "\r\r\r\n\n\n@@@&&&",
      "X\r\n2\r\nA\r\nB\r\n@\r\n99999\r\n1@2@3@4",
      "X\r\n99999999\r\nA\r\n",
      "X\r\n1\r\nA\r\n\r\n3\r\nabc\r\n",
      std::string("\0\xFF\x01@\r\n\0&\r\n3\0\r\n", 14),
      "@\r\n&\r\n1\r\nODD\r\n2\r\n" + std::string(90000, 'x') + "\r\n",
  };
  for (const std::string& bytes : cases) {
    const int limit = 1000;
    EXPECT_LT(ReadExchangeBytes(dir.File("X.FST"), bytes, limit), limit) << bytes.substr(0, 40);
  }
}
