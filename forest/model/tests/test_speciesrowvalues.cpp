/*
 * Checks helper functions that work on a bare species row with no plan around it: the numeric
 * selection code, the dead-wood volume and the removal of repeated damage kinds.
 */
#include <gtest/gtest.h>

#include "forest/PlanHierarchy.h"
#include "forest/SpeciesRowValues.h"

TEST(SpeciesRowValues, SelectionCodeAndDeadWood) {
  TDrevina row;
  const std::pair<const char*, int32_t> codes[] = {{"V", 99}, {"3", 3}, {"x", 0}, {"", 0}, {" 12", 12}};
  for (const auto& [text, number] : codes) {
    row.VYB_STR = text;
    EXPECT_EQ(GetVYB_STRInt(&row), number) << text;
  }
  row.DR_ZAS_CEL = 250;
  row.PROC_SOUS = 10;
  EXPECT_EQ(GetOBJ_SOUS(&row), 25);
  row.DR_ZAS_CEL = 25;  // 2.5 rounds to even
  EXPECT_EQ(GetOBJ_SOUS(&row), 2);
}

TEST(SpeciesRowValues, DuplicateDamageKindsKeepTheFirstRow) {
  TDrevina row;
  TPoskozeniMN* set = row.GetPoskozeniMN();
  const int32_t kinds[] = {5, 7, 5, 7, 9};
  for (int i = 0; i < 5; ++i) {
    set->SetNovyPrvekVzdy("P" + std::to_string(i));
    auto* d = static_cast<TPoskozeni*>(set->GetAktualniPrvek());
    d->POSKOZ_D = kinds[i];
    d->POSKOZ_R = i;
  }
  // Of the kinds 5, 7, 5, 7, 9 the rows 0, 1 and 4 remain, in their old order. POSKOZ_R holds the
  // original index and so tells which duplicate survived.
  RemoveDuplicatePOSKOZ_D(set);
  std::vector<TElement*> rows = set->Prvky();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(static_cast<TPoskozeni*>(rows[0])->POSKOZ_R, 0);
  EXPECT_EQ(static_cast<TPoskozeni*>(rows[1])->POSKOZ_R, 1);
  EXPECT_EQ(static_cast<TPoskozeni*>(rows[2])->POSKOZ_D, 9);
}
