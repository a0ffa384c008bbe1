// pxlib, another reader of Paradox tables, reads the increment table (with
// its index) and the protection-group table (without one, descending): the
// same fields, and every record with the same values in the same order.
#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

#include <cmath>

#include "rtl/Files.h"
#include "statistics/LesniCelekSummaries.h"
#include "StatisticsFixture.h"

using namespace stats::test;

namespace {

// Reads one table twice, through ReadSummaryTable and through pxlib, and compares names and values
// position by position. The fatal checks on the field and record counts come before the loops,
// because the loops index ours.Fields and ours.Rows with pxlib's counts. A failed fatal check
// returns from this helper only, so the calling test still goes on to its next table.
void ExpectPxlibReadsAlike(const std::string& path, int keyFields) {
  SCOPED_TRACE(path);
  TSummaryTableContents ours = ReadSummaryTable(path);
  // Two empty tables would agree without a single value compared.
  ASSERT_FALSE(ours.Rows.empty());
  PX_boot();
  pxdoc_t* px = PX_new();
  ASSERT_EQ(PX_open_file(px, rtl::LocalPath(path).c_str()), 0);
  const int fieldCount = PX_get_num_fields(px);
  ASSERT_EQ(fieldCount, static_cast<int>(ours.Fields.size()));
  EXPECT_EQ(px->px_head->px_primarykeyfields, keyFields);
  pxfield_t* fields = PX_get_fields(px);
  for (int f = 0; f < fieldCount; ++f) EXPECT_EQ(fields[f].px_fname, ours.Fields[static_cast<size_t>(f)].name);
  const int count = PX_get_num_records(px);
  ASSERT_EQ(count, static_cast<int>(ours.Rows.size()));
  for (int i = 0; i < count; ++i) {
    pxval_t** rec = PX_retrieve_record(px, i);
    ASSERT_NE(rec, nullptr);
    for (int f = 0; f < fieldCount; ++f) {
      const std::string& name = ours.Fields[static_cast<size_t>(f)].name;
      const pxval_t* v = rec[f];
      // The field type decides which member of pxlib's value union may be read. A null is compared
      // as empty text or as 0.
      if (fields[f].px_ftype == pxfAlpha) {
        const std::string text = v->isnull ? std::string() : std::string(v->value.str.val, static_cast<size_t>(v->value.str.len));
        EXPECT_EQ(text, ours.Text(static_cast<size_t>(i), name)) << i << " " << name;
      } else if (fields[f].px_ftype == pxfNumber) {
        EXPECT_DOUBLE_EQ(v->isnull ? 0.0 : v->value.dval, ours.Number(static_cast<size_t>(i), name)) << i << " " << name;
      } else {
        EXPECT_EQ(v->isnull ? 0L : v->value.lval, std::lround(ours.Number(static_cast<size_t>(i), name))) << i << " " << name;
      }
    }
    // The record array, its values and their text buffers are separate allocations, freed from the
    // inside out. The type check keeps a number in the union from being freed as a pointer.
    for (int f = 0; f < fieldCount; ++f) {
      if (rec[f]->type == pxfAlpha && rec[f]->value.str.val) px->free(px, rec[f]->value.str.val);
      px->free(px, rec[f]);
    }
    px->free(px, rec);
  }
  PX_close(px);
  PX_delete(px);
  PX_shutdown();
}

}  // namespace

TEST(GroupingOracle, PxlibReadsTheIncrementAndProtectionGroupTables) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  ExpectPxlibReadsAlike(u.Table("Prirusty.db"), 3);
  ExpectPxlibReadsAlike(u.Table("SkOchrPrir.db"), 0);
}
