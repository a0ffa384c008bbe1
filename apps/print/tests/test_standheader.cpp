/*
 * Prints a stand onto a recording canvas and checks its header by the texts, rectangles and
 * polylines found there. A test changes the shared args, the stand or the code lists, calls
 * PrintStand and then queries the printer. Where a test prints more than once it clears the canvas
 * in between, because the counts would otherwise include the earlier header. The first test prints
 * nothing and checks StatusLineCount alone.
 */
#include "BookTestSupport.h"

namespace {

struct StandHeader : BookStandTest {
  tciselnik* ciselnik = nullptr;
  void SetUp() override {
    BookStandTest::SetUp();
    ciselnik = new tciselnik;
    lhc->SetNextElement(ciselnik);
  }
  // The texts of the header strip only (above the first group strip).
  std::vector<const TCanvasCall*> HeaderTexts(const std::string& text) const {
    std::vector<const TCanvasCall*> out;
    // The limit is 158 + 152 = 310, so a text with top 309 is kept and one at 310 is not. This
    // keeps areas printed in the group strips out of the counts.
    for (const TCanvasCall* c : printer.Texts(text))
      if (c->R.Top < 158 + 2 * 76) out.push_back(c);
    return out;
  }
  // The outline: the polyline drawn with the thick pen.
  std::vector<TPoint> Outline() const {
    // The first match wins and its points come back as a copy, so they outlast a Clear. No match
    // gives an empty vector, which is why the tests assert the size before indexing.
    for (const TCanvasCall& c : printer.canvas.Calls())
      if (c.Kind == TCanvasCall::Op::Polyline && c.Pen.Width() == 3 && c.Pen.Style() == psSolid) return c.Points;
    return {};
  }
};

}  // namespace

TEST_F(StandHeader, RowsOfSpecialStatuses) {
  lists.AddKodPopis("tb_ZVL_StatZkr", {{"14", "Lesy zvl. určení"},
                                       {"15", "Lesy v PR"},
                                       {"16", "Velmi dlouhý zkrácený název statutu s více než třiceti znaky"}});
  struct Case {
    std::vector<const char*> codes;
    int32_t h;
  };
  // The height does not grow by one per status: none or one gives 2, two or three short names give
  // 3, four give 4. Repeated codes still count, as 14, 15 gives 3 but the same pair twice gives 4.
  // Two long names need 5.
  const Case cases[] = {{{}, 2}, {{"14"}, 2}, {{"14", "15"}, 3}, {{"14", "15", "14"}, 3}, {{"16", "16"}, 5},
                        {{"14", "15", "14", "15"}, 4}};
  for (const Case& c : cases) {
    // The stand is shared by the cases, so statuses left from the previous one would add to this
    // count.
    por->GetZvlStMN()->VymazVse();
    for (const char* code : c.codes) Status(code);
    EXPECT_EQ(StatusLineCount(por), c.h) << c.codes.size();
  }
}

TEST_F(StandHeader, SeveralStatusesShrinkIntoTheirCell) {
  lists.AddKodPopis("tb_ZVL_StatZkr", {{"14", "Lesy zvl. určení"}, {"15", "Lesy v PR"}, {"17", "Ptačí oblast"}});
  for (const char* code : {"14", "15", "17"}) Status(code);
  PrintStand();
  // h = 3: each name on its own line, one lh apart, between the second and the third row.
  const auto first = printer.Texts("Lesy zvl. určení");
  const auto third = printer.Texts("Ptačí oblast");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(third.size(), 1u);
  EXPECT_GT(third[0]->R.Top, first[0]->R.Top);
  // The upper bound on the font size is what proves the shrinking; the positions alone would also
  // pass with larger type.
  EXPECT_LE(first[0]->Font.Size(), 9);
}

TEST_F(StandHeader, LongRegionNameSplitsAtTheLastBlank) {
  por->LES_OBL = "21";
  lists.AddKodPopis("tb_LeOb98", {{"21", "21-Jizerske hory a Jested a okoli"}});
  PrintStand();
  // The expected texts lack the "21-" prefix of the list entry. The break is not at the final
  // blank of the whole name, which would leave just "okoli" below, but at an earlier one, so "a
  // okoli" moves down together.
  const auto head = printer.Texts("Jizerske hory a Jested");
  const auto tail = printer.Texts("a okoli");
  ASSERT_EQ(head.size(), 1u);
  ASSERT_EQ(tail.size(), 1u);
  EXPECT_GT(tail[0]->R.Top, head[0]->R.Top);
  EXPECT_EQ(tail[0]->R.Left, head[0]->R.Left);
  // A short name stays on one line.
  printer.canvas.Clear();
  // Code 21 is registered a second time, and the new text has to win over the long one.
  lists.AddKodPopis("tb_LeOb98", {{"21", "21-Krkonose"}});
  PrintStand();
  EXPECT_EQ(printer.Texts("Krkonose").size(), 1u);
}

TEST_F(StandHeader, OwnerCellCutOutOfTheOutline) {
  args.PageSide = 4;  // right-hand page
  PrintStand();
  const int32_t y0 = 158, lh = 76;
  std::vector<TPoint> outline = Outline();
  // Both variants have seven points, so the size does not tell them apart. The first point does: Y
  // is 158 + 76 = 234 with the owner cell cut out and 158 with it included.
  ASSERT_EQ(outline.size(), 7u);
  EXPECT_EQ(outline[0].Y, y0 + lh);  // the top row's owner cell lies outside
  EXPECT_EQ(outline[2].Y, y0);
  EXPECT_TRUE(printer.Texts("Majitel:").empty());

  printer.canvas.Clear();
  args.PrintOwner = true;
  por->MAJ_KOD = "4711";
  PrintStand();
  outline = Outline();
  ASSERT_EQ(outline.size(), 7u);
  EXPECT_EQ(outline[0].Y, y0);
  EXPECT_EQ(printer.Texts("Majitel:").size(), 1u);
  EXPECT_EQ(printer.Texts("4711").size(), 1u);
}

TEST_F(StandHeader, MeasuredAreaInTheFirstRow) {
  TPorostniSkupina* group = Group("1", 1);
  group->Plocha = 2.5;
  group->Vymera = 3.25;
  // With the switch off, the measured 3.25 stays distinct from the area 2.5, so the two can be
  // told apart in print.
  group->PouzivatPlochuJakoVymeru = false;
  PrintStand();
  // Without the measure: the division's area, then the stand's.
  EXPECT_EQ(HeaderTexts("2,50").size(), 2u);
  EXPECT_TRUE(HeaderTexts("3,25").empty());

  printer.canvas.Clear();
  args.PrintMeasure = true;
  PrintStand();
  const auto measured = HeaderTexts("3,25");
  const auto area = HeaderTexts("2,50");
  // The measure now stands in the upper row and "2,50" drops from two hits to one.
  ASSERT_EQ(measured.size(), 1u);
  ASSERT_EQ(area.size(), 1u);
  EXPECT_LT(measured[0]->R.Top, area[0]->R.Top);
  EXPECT_EQ(printer.Texts("Výměra").size(), 1u);
  EXPECT_FALSE(group->PouzivatPlochuJakoVymeru);  // the switch is given back

  printer.canvas.Clear();
  args.PrintMeasure = false;
  args.HideDivisionArea = true;
  PrintStand();
  // The hit that remains is the stand's own area.
  EXPECT_EQ(HeaderTexts("2,50").size(), 1u);
}

TEST_F(StandHeader, DivisionAreaOfEachStandsOwnDivision) {
  // One set of arguments for the whole book: each header shows its own
  // division's area beside its stand's.
  auto expect = [&](TPorost* stand, const std::string& division, const std::string& own) {
    printer.canvas.Clear();
    args.Stand = stand;
    PrintStand();
    // When both areas read the same, either search finds both texts, so two hits are expected
    // instead of one.
    const size_t same = division == own ? 2u : 1u;
    EXPECT_EQ(HeaderTexts(division).size(), same) << stand->POR << " " << division;
    EXPECT_EQ(HeaderTexts(own).size(), same) << stand->POR << " " << own;
  };
  // 2.5 here and 1.25 in stand b make the division's 3,75.
  Group("1", 1)->Plocha = 2.5;
  auto* other = Add<TPorost>(dil->GetPorostMN(), "b");
  other->POR = "b";
  Add<TPorostniSkupina>(other->GetPorostniSkupinaMN(), "1")->Plocha = 1.25;
  expect(por, "3,75", "2,50");
  expect(other, "3,75", "1,25");
  // The unit holds one division at a time: the next one takes its place.
  auto* division = Add<TOddeleni>(lhc->GetOddeleniMN(), "13");
  division->ODD = 13;
  auto* compartment = Add<TDilec>(division->GetDilecMN(), "2");
  compartment->DIL = "2";
  auto* stand = Add<TPorost>(compartment->GetPorostMN(), "c");
  stand->POR = "c";
  Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), "1")->Plocha = 4.5;
  // Two groups make the total 4.5 + 0.5 = 5,00, which neither group shows alone. Stand c is the
  // sole stand of its division, so both areas are equal.
  Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), "2")->Plocha = 0.5;
  expect(stand, "5,00", "5,00");
}

TEST_F(StandHeader, CaptionsInTheThreeLanguages) {
  struct Case {
    int32_t language;
    std::vector<const char*> captions;
  };
  // Captions too long for their cell are drawn as two texts, such as "Unterab-" and "teilung", so
  // the halves are listed separately.
  const Case cases[] = {
      {0, {"Oddělení:", "Dílec:", "Strana:", "LHC:", "Platnost:", "Revír:", "Popis dílce:"}},
      {1, {"Abteilung:", "Unterab-", "teilung", "Seite:", "WWG:", "Bedrohungs-", "gebiet", "Revier:"}},
      {2, {"Compartment:", "Subcom-", "partment", "Page No:", "FMPA:", "Org.level 2:", "Subcompartment description"}},
  };
  for (const Case& c : cases) {
    printer.canvas.Clear();
    args.Language = c.language;
    PrintStand();
    for (const char* caption : c.captions) EXPECT_FALSE(printer.Texts(caption).empty()) << c.language << " " << caption;
  }
}
