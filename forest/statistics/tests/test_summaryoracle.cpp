// pxlib, another reader of Paradox tables, reads a summary table with a
// primary index: the same fields and rows in the same order.
#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

#include "rtl/Files.h"
#include "statistics/LesniCelekSummaries.h"
#include "StatisticsFixture.h"

using namespace stats::test;

TEST(SummaryOracle, PxlibReadsTheAfforestationTable) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  const std::string path = u.Table("plZAl_DR.db");
  // Our own reader's result is the reference. The test compares two readers of one file, so an
  // error in the writer's values that both read alike does not show here.
  TSummaryTableContents ours = ReadSummaryTable(path);
  PX_boot();
  pxdoc_t* px = PX_new();
  ASSERT_EQ(PX_open_file(px, rtl::LocalPath(path).c_str()), 0);
  ASSERT_EQ(PX_get_num_fields(px), 2);
  EXPECT_EQ(px->px_head->px_primarykeyfields, 1);
  pxfield_t* fields = PX_get_fields(px);
  EXPECT_STREQ(fields[0].px_fname, "ZAl_DRUH");
  EXPECT_EQ(fields[0].px_ftype, pxfAlpha);
  EXPECT_EQ(fields[0].px_flen, 3);
  EXPECT_EQ(fields[1].px_ftype, pxfNumber);
  const int count = PX_get_num_records(px);
  ASSERT_EQ(count, static_cast<int>(ours.Rows.size()));
  for (int i = 0; i < count; ++i) {
    pxval_t** rec = PX_retrieve_record(px, i);
    ASSERT_NE(rec, nullptr);
    // Built from pointer and length, so the text need not end in a zero.
    EXPECT_EQ(std::string(rec[0]->value.str.val, static_cast<size_t>(rec[0]->value.str.len)), ours.Text(i, "ZAl_DRUH"));
    EXPECT_DOUBLE_EQ(rec[1]->value.dval, ours.Number(i, "PLOCHA"));
    for (int f = 0; f < 2; ++f) {
      // The record belongs to the caller and is released with the document's own free function,
      // from the inside out: text, value, array. The type is checked first because the value is a
      // union, and a number's bytes must not be taken for a pointer.
      if (rec[f]->type == pxfAlpha && rec[f]->value.str.val) px->free(px, rec[f]->value.str.val);
      px->free(px, rec[f]);
    }
    px->free(px, rec);
  }
  PX_close(px);
  PX_delete(px);
  PX_shutdown();
}
