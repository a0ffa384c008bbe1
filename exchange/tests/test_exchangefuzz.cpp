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
    // Followed by a line without an end, longer than a line may be.
    EXPECT_LT(ReadExchangeBytes(dir.File("X.FST"), bytes, limit, true), limit) << bytes.substr(0, 40);
  }
}

// A line without an end, longer than the reader takes, in the header or
// after the division column of a record read only up to it: the header's
// refuses the file with its message naming it; a record's rest is passed
// over without being kept.
TEST(ExchangeFuzzBody, ALineWithoutAnEndRefusesTheFileNamingIt) {
  RegisterExchangeClasses();
  rtl::test::TempDir dir;
  const std::string file = dir.File("JP.FST");
  const std::string longLine(size_t(TPrenasecZeStandarduData::kMaxDelkaRadku) + 1, 'x');
  for (const std::string& header : {std::string(), std::string("@\r\n&\r\n"), std::string("@\r\n&\r\n2\r\nODD\r\n")}) {
    rtl::WriteFileBytes(file, header + longLine);
    try {
      TPrenasecZeStandarduData data(file);
      ADD_FAILURE() << "read: " << header;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), DlouhyRadekText(file, TPrenasecZeStandarduData::kMaxDelkaRadku));
      EXPECT_NE(e.Message().find("řádek je delší než 1048576 bajtů."), std::string::npos);
    }
  }
  // 40,000 bytes in a header line are read whole.
  rtl::WriteFileBytes(file, "@\r\n&\r\n1\r\n" + std::string(40000, 'N') + "\r\n0\r\n");
  TPrenasecZeStandarduData wide(file);
  EXPECT_EQ(wide.PocetHodnotHlavicky, 1);
  // A record read up to ODD whose rest has no end.
  rtl::WriteFileBytes(file, "@\r\n&\r\n2\r\nODD\r\nX\r\n1\r\n7@" + longLine);
  TPrenasecZeStandarduData data(file);
  data.cistJenPoODD = true;
  data.ReadRecord();
  EXPECT_FALSE(data.GetKonec());
  EXPECT_EQ(data.GetCisloOddeleni(), 7);
}
