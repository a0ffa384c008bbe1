/*
 * Spreads a planting area over the rows of a set by their shares and adds the rows up again.
 * Shares are percentages of the total, not weights relative to each other, and what they leave
 * over goes to a single row. Rows are marked as edited when their area changes, and a set without
 * rows swallows the area.
 */
#include <gtest/gtest.h>

#include <memory>

#include "forest/PlanHierarchy.h"
#include "forest/PlantingArea.h"

namespace {

// A storey's planting rows with the given shares and areas.
struct Rows {
  std::unique_ptr<TEtaz> etaz{new TEtaz};
  // Must stay declared after the storey it is taken from, since members are initialised in that
  // order.
  TZalesneniMN* set = etaz->GetZalesneniMN();
  Rows(std::initializer_list<int32_t> shares, double area = 0) {
    int k = 0;
    for (int32_t share : shares) {
      set->SetNovyPrvek(std::to_string(++k));
      auto* row = static_cast<TZalesneni*>(set->GetAktualniPrvek());
      row->ZAL_DR_P = share;
      row->ZAL_P = area;
    }
  }
  std::vector<double> Areas() {
    std::vector<double> v;
    for (TElement* e : set->Prvky()) v.push_back(static_cast<TZalesneni*>(e)->ZAL_P);
    return v;
  }
};

}  // namespace

TEST(PlantingArea, ApportionedByShares) {
  struct Case {
    std::initializer_list<int32_t> shares;
    double area;
    std::vector<double> expected;
  } cases[] = {
      {{60, 40}, 2.0, {1.2, 0.8}},
      {{50, 50}, 1.125, {0.56, 0.56}},   // 112.5 hundredths round to the even 112
      {{30, 30, 30}, 1.0, {0.4, 0.3, 0.3}},  // the first of the largest takes the rest
      {{20, 50, 30}, 2.4, {0.48, 1.2, 0.72}},
  };
  for (const Case& c : cases) {
    Rows rows(c.shares);
    SetPlochaZalesneni(rows.set, c.area);
    std::vector<double> got = rows.Areas();
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.area << " row " << i;
    // The sum is taken from the expected rows, not from the area put in: rounding turns 1.125 into
    // 1.12.
    double sum = 0;
    for (double v : c.expected) sum += v;
    EXPECT_NEAR(GetPlochaZalesneni(rows.set), sum, 1e-9);
  }
}

TEST(PlantingArea, EditedMarksAndNoRows) {
  Rows rows({50, 50}, 0.5);
  SetPlochaZalesneni(rows.set, 1.0);  // each row stays 0.5
  for (TElement* e : rows.set->Prvky()) EXPECT_FALSE(static_cast<TZalesneni*>(e)->BylEditovan);
  // Each row goes from 0.5 to 1.0, so both get the mark.
  SetPlochaZalesneni(rows.set, 2.0);
  for (TElement* e : rows.set->Prvky()) EXPECT_TRUE(static_cast<TZalesneni*>(e)->BylEditovan);

  Rows none({});
  SetPlochaZalesneni(none.set, 3.0);
  EXPECT_EQ(GetPlochaZalesneni(none.set), 0);
}
