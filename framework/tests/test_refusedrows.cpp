// Refused rows told once per load: the one message of a load, its lines and
// its count, nested loads, and the texts told at once without a load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/RefusedRows.h"
#include "rtl/TestSupport.h"

namespace refused_rows_test {

std::string Row(int i) { return "Řádek " + std::to_string(i) + " vyskytuje se duplicitní označení."; }

std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += (text.empty() ? "" : "\n") + Row(i);
  return text;
}

}  // namespace refused_rows_test

TEST(RefusedRows, ALoadTellsWhatItRefusedInOneMessageAScreenfulAtMost) {
  struct Case {
    int refused;
    std::vector<std::string> shown;
  } cases[] = {
      {0, {}},
      {1, {refused_rows_test::Row(1)}},  // one refusal: its own text, as a box of its own shows it
      {3, {refused_rows_test::Lines(1, 3)}},
      {20, {refused_rows_test::Lines(1, 20)}},
      {21, {refused_rows_test::Lines(1, 20) + "\n… a dalších 1"}},
      {300, {refused_rows_test::Lines(1, 20) + "\n… a dalších 280"}},
  };
  auto& responder = rtl::test::Responder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    responder.Clear();
    for (size_t i = 0; i < c.shown.size(); ++i) responder.Expect(rtl::mrOk);
    {
      TRefusedRows load;
      for (int i = 1; i <= c.refused; ++i) TellRefused(refused_rows_test::Row(i));
      EXPECT_TRUE(responder.Shown.empty()) << "nothing is shown while the load runs";
    }
    EXPECT_EQ(responder.Shown, c.shown);
  }
}

TEST(RefusedRows, LoadsInsideALoadTellWithItAndFinishTellsWhatCameSoFar) {
  auto& responder = rtl::test::Responder();
  responder.Expect(rtl::mrOk);
  responder.Expect(rtl::mrOk);
  {
    TRefusedRows unit;
    TellRefused(refused_rows_test::Row(1));
    {
      TRefusedRows division;  // a division read while the unit loads
      TellRefused(refused_rows_test::Row(2));
      division.Finish();  // not the outermost: nothing yet
    }
    EXPECT_TRUE(responder.Shown.empty());
    unit.Finish();
    EXPECT_EQ(responder.Shown, std::vector<std::string>{refused_rows_test::Lines(1, 2)});
    TellRefused(refused_rows_test::Row(3));
  }
  EXPECT_EQ(responder.Shown, (std::vector<std::string>{refused_rows_test::Lines(1, 2), refused_rows_test::Row(3)}));
}

TEST(RefusedRows, WithoutALoadEachTextIsShownAtOnce) {
  auto& responder = rtl::test::Responder();
  responder.Expect(rtl::mrOk, refused_rows_test::Row(1));
  TellRefused(refused_rows_test::Row(1));
  EXPECT_EQ(responder.Shown.size(), 1u);
  responder.Expect(rtl::mrOk, refused_rows_test::Row(2));
  TellRefused(refused_rows_test::Row(2));
  EXPECT_EQ(responder.Shown.size(), 2u);
}
