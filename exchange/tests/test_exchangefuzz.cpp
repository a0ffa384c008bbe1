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
    EXPECT_LT(ImportExchangeBytes(dir.File("PP.FST"), bytes, limit), limit) << bytes.substr(0, 40);
  }
}

// Records whose keys meet in one set however they are written (case, blanks,
// slashes), designations given twice, and damage values a row does not take,
// imported into a unit: the import ends, and what the file refused is told
// in one message.
TEST(ExchangeFuzzBody, AnImportOfManyMeetingKeysEndsAndTellsItsRefusalsOnce) {
  RegisterExchangeClasses();
  rtl::test::TempDir dir;
  std::string bytes = "@\r\n&\r\n8\r\nODD\r\nDIL\r\nPOR\r\nPSK\r\nETAZ\r\nDR_ZKR\r\nPOSKOZ_D\r\nPOSKOZ_R\r\n600\r\n";
  const char* const variants[] = {"1a", "1A", " 1a", "1a/2", "1A\\2 ", "x y", ""};
  for (int i = 0; i < 600; ++i)
    bytes += "1@a@" + std::to_string(i % 3) + "@" + (i % 2 ? variants[i % 7] : "p" + std::to_string(i)) + "@0" +
             std::to_string(i % 4) + "@SM@3@" + (i % 5 ? "20" : "x") + "\r\n";
  rtl::test::Responder().Clear();
  rtl::test::Responder().Expect(rtl::mrOk, "Chyba při načítání POSKOZ_R10.=\"x\"");
  EXPECT_EQ(ImportExchangeBytes(dir.File("PP.FST"), bytes, 1000), 600);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  ASSERT_EQ(rtl::test::Responder().Shown.size(), 1u);
  EXPECT_NE(rtl::test::Responder().Shown[0].find("\n… a dalších 100"), std::string::npos);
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
