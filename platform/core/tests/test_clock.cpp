#include <gtest/gtest.h>

#include "rtl/System.h"

namespace {

TEST(Clock, PinnedClockAnswersThePinnedMoment) {
  // 7 March 2011 9:05:00 as a day count.
  const TDateTime moment = 40609.0 + (9 * 3600 + 5 * 60) / 86400.0;
  rtl::PinClock(moment);
  EXPECT_EQ(rtl::Now(), moment);
  EXPECT_EQ(rtl::Date(), 40609.0);
  EXPECT_NEAR(rtl::TimeOfDay(), (9 * 3600 + 5 * 60) / 86400.0, 1e-9);
  rtl::UnpinClock();
  EXPECT_GT(rtl::Now(), 45000.0);  // the real clock again, a date after 2023
}

}  // namespace
