// The correction passes, their dialog, the area passes and the cadastral tools.
#include <gtest/gtest.h>

#include "MoventaTestSupport.h"
#include "moventa/CorrectionDialog.h"
#include "moventa/CorrectionPasses.h"
#include "ui/StdCtrls.h"

using namespace moventa::test;

TEST(CorrectionSwitches, Placeholder) { EXPECT_EQ(CorrectionSwitchNames().size(), 79u); }
