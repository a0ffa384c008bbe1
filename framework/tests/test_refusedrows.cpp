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

// A task over a whole unit reads division after division: the texts that do
// not fit are counted, and every division with refused rows is named.
TEST(RefusedRows, AMessageThatCannotShowEveryTextNamesTheDivisions) {
  auto& responder = rtl::test::Responder();
  responder.Clear();
  responder.Expect(rtl::mrOk);
  responder.Expect(rtl::mrOk);
  {
    TRefusedRows run;
    for (int odd = 1; odd <= 30; ++odd) {
      TRefusedRows division(std::to_string(odd));
      TellRefused(refused_rows_test::Row(odd));
      if (odd == 7) TellRefused(refused_rows_test::Row(odd));  // twice: named once
    }
    TellRefused("Mimo oddělení.");  // outside a division: counted, names none
  }
  std::string divisions;
  for (int odd = 1; odd <= 30; ++odd) divisions += (odd > 1 ? ", " : "") + std::to_string(odd);
  ASSERT_EQ(responder.Shown.size(), 1u);
  const std::string& shown = responder.Shown[0];
  EXPECT_EQ(shown.rfind(refused_rows_test::Lines(1, 7) + "\n" + refused_rows_test::Row(7) + "\n", 0), 0u) << shown;
  EXPECT_NE(shown.find("\n… a dalších 12\nOdmítnuté řádky jsou v odděleních: " + divisions), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with(", 30")) << shown;

  // All texts shown: they name their divisions themselves.
  {
    TRefusedRows run;
    for (int odd = 1; odd <= 2; ++odd) {
      TRefusedRows division(std::to_string(odd));
      TellRefused(refused_rows_test::Row(odd));
    }
  }
  ASSERT_EQ(responder.Shown.size(), 2u);
  EXPECT_EQ(responder.Shown[1], refused_rows_test::Lines(1, 2));

  // More divisions than one message names: the others are counted.
  responder.Expect(rtl::mrOk);
  {
    TRefusedRows run;
    for (size_t odd = 1; odd <= kRefusedDivisionsNamed + 5; ++odd) {
      TRefusedRows division(std::to_string(odd));
      TellRefused(refused_rows_test::Row(int(odd)));
    }
  }
  ASSERT_EQ(responder.Shown.size(), 3u);
  EXPECT_TRUE(responder.Shown[2].ends_with(", 200 a dalších 5")) << responder.Shown[2];
}
