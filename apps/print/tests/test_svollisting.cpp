// The abbreviated stand listing on a recording printer: the lines a group
// takes, stands continuing on a page, a job per division, page breaks, and
// the new designations of the overlay.
#include <gtest/gtest.h>

#include <cmath>

#include "BookTestSupport.h"
#include "db/MemTable.h"
#include "folimark/FVybSVOL.h"
#include "folimark/SvolListing.h"
#include "forest/PlanHierarchy.h"
#include "framework/CanvasText.h"

namespace {

// Division `odd` with compartment `dil` and the stands given, each with
// groups of storeys of the given species counts.
struct TListingTree {
  std::unique_ptr<TOddeleni> division;
  explicit TListingTree(int odd) : division(std::make_unique<TOddeleni>()) {
    division->ODD = odd;
    division->SetName(std::to_string(odd));
  }
  TPorost* Stand(const std::string& dil, const std::string& por, const std::vector<std::vector<int>>& groups) {
    TDilec* compartment = division->GetDilecMN()->GetDilec();
    if (!compartment || compartment->DIL != dil) {
      compartment = Add<TDilec>(division->GetDilecMN(), dil);
      compartment->DIL = dil;
    }
    auto* stand = Add<TPorost>(compartment->GetPorostMN(), por);
    stand->POR = por;
    int g = 0;
    for (const std::vector<int>& storeys : groups) {
      auto* group = Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), std::to_string(++g));
      group->PSK = std::to_string(g);
      group->Plocha = 1.25;
      int e = 0;
      for (int species : storeys) {
        auto* storey = Add<TEtaz>(group->GetEtazMN(), std::to_string(++e));
        storey->ETAZ = std::to_string(e);
        for (int i = 0; i < species; ++i) Add<TDrevina>(storey->GetDrevinaMN(), "SM" + std::to_string(i))->DR_ZKR = "SM";
      }
    }
    return stand;
  }
};

struct SvolListingTest : ::testing::Test {
  TRecordingBookPrinter printer;
  int32_t page = 0;
  int jobs = 0;

  void SetUp() override { SvolListingState() = {}; }
  TSvolListingArgs Args(TPorost* stand, bool first) {
    TSvolListingArgs a;
    a.Stand = stand;
    a.Page = &page;
    a.Canvas = &printer.canvas;
    a.First = first;
    a.DimY = 2933;  // a portrait page 2550 wide, x 1.15
    a.DimX = 3300;
    a.Printer = &printer;
    a.NewJob = [this] { ++jobs; };
    return a;
  }
  int32_t H() const { return static_cast<int32_t>(std::lround(LayoutToPixelsY(2933, 0.3) * 0.96)); }
  int32_t T() const { return static_cast<int32_t>(std::lround(LayoutToPixelsY(2933, 1.1) * 0.96)); }
};

}  // namespace

TEST_F(SvolListingTest, LinesStandsAndJobs) {
  TListingTree one(7), two(8);
  TPorost* a = one.Stand("1", "a", {{2, 0, 4}});
  TPorost* b = one.Stand("1", "b", {{1}, {3}});
  TPorost* c = two.Stand("2", "a", {{1}});
  TSvolListingArgs args = Args(a, true);
  PrintStandListing(args);
  EXPECT_TRUE(args.Printed);
  // A group of three storeys with 2, 0 and 4 species takes 7 lines.
  EXPECT_EQ(SvolListingState().Y, T() + H() + 7 * H());
  // A stand of the same division continues on the page.
  args = Args(b, false);
  PrintStandListing(args);
  EXPECT_EQ(jobs, 0);
  EXPECT_EQ(SvolListingState().Y, T() + H() + 11 * H());
  // Another division: a job of its own, at the top of its first page.
  args = Args(c, false);
  PrintStandListing(args);
  EXPECT_EQ(jobs, 1);
  EXPECT_EQ(SvolListingState().Y, T() + 2 * H());
  EXPECT_TRUE(printer.breaks.empty());
  EXPECT_EQ(page, 0);
  EXPECT_EQ(printer.Texts("Gen.klas.").size(), 3u);
  EXPECT_EQ(printer.Texts("1,25").size(), 3u + 2u + 1u);  // every storey's first line
}

TEST_F(SvolListingTest, AStandWithoutGroupsIsNotPrinted) {
  TListingTree one(7);
  TPorost* empty = one.Stand("1", "a", {});
  TSvolListingArgs args = Args(empty, true);
  PrintStandListing(args);
  EXPECT_FALSE(args.Printed);
  EXPECT_TRUE(printer.canvas.Calls().empty());
}

TEST_F(SvolListingTest, GroupsThatDoNotFitStartAPage) {
  TListingTree one(7);
  // 24.5 layout units hold about 81 lines of 0.3.
  TPorost* a = one.Stand("1", "a", std::vector<std::vector<int>>(30, {3}));
  TSvolListingArgs args = Args(a, true);
  PrintStandListing(args);
  EXPECT_EQ(printer.breaks.size(), 1u);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(printer.Texts("Odd.").size(), 2u);  // the headings again on the new page
}

TEST_F(SvolListingTest, NewDesignationsFromTheOverlay) {
  TListingTree one(7);
  TPorost* stand = one.Stand("1a", "2", {{1}, {1}});
  db::TMemTable overlay;
  for (const char* f : {"NOddeleni", "Oddeleni", "Dilec", "Porost", "Skupina", "Ndilec", "Nporost"})
    overlay.FieldDefs.Add(f, db::ftString, 10);
  overlay.CreateTable();
  overlay.Open();
  overlay.Append();
  for (auto [f, v] : std::vector<std::pair<const char*, const char*>>{
           {"NOddeleni", "5"}, {"Oddeleni", "7"}, {"Dilec", "1 a"}, {"Porost", "2"}, {"Skupina", "1"},
           {"Ndilec", "b"}, {"Nporost", "3"}})
    overlay.FieldByName(f).SetAsString(v);
  overlay.Post();
  TSvolListingArgs args = Args(stand, true);
  args.Overlay = &overlay;
  PrintStandListing(args);
  EXPECT_TRUE(args.Printed);
  EXPECT_EQ(printer.Texts("5b3").size(), 1u);
  // Group 2 has no row: left out; the stand itself keeps its groups.
  EXPECT_EQ(printer.Texts("2").size(), 1u);  // the stand's designation only
  EXPECT_EQ(stand->GetPorostniSkupinaMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(stand->GetPorostniSkupinaMN()->GetPorostniSkupina()->StareOzn, "");
}
