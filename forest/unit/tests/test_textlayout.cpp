/*
 * Text is laid out in a column on a canvas that records its drawing calls, and the tests compare
 * the recorded strings, positions and fonts with widths and heights measured on that same kind of
 * canvas. The text carries its paragraph breaks as "@$&". The vertical position goes in and out
 * through y, so what a call counted can be checked apart from what it drew. The later tests cover
 * the variant that reduces the font until the text fits.
 */
#include <gtest/gtest.h>

#include "print/RecordingCanvas.h"
#include "unit/TextLayout.h"

namespace {

// The font is fixed here so that measured and drawn sizes agree between canvases. Texts() returns
// pointers to the recorded calls, so take them after the drawing is done and while the canvas
// lives.
struct LayoutCanvas : TRecordingCanvas {
  LayoutCanvas() : TRecordingCanvas(2000, 2000, 96) {
    Font().SetName("Arial");
    Font().SetSize(10);
  }
  std::vector<const TCanvasCall*> Texts() const {
    std::vector<const TCanvasCall*> out;
    for (const TCanvasCall& c : Calls())
      if (c.Kind == TCanvasCall::Op::TextOut) out.push_back(&c);
    return out;
  }
};

}  // namespace

TEST(TextLayout, ParagraphsAreAlignedEachByItself) {
  struct Case {
    int32_t alignment;
    const char* name;
  };
  for (Case c : {Case{naLevo, "left"}, Case{naPravo, "right"}, Case{uprostred, "centred"}}) {
    LayoutCanvas canvas;
    const int h = canvas.TextHeight("");
    const int i = canvas.TextWidth("I");
    int32_t y = 50;
    // Starts as the opposite of the expected answer, so the check below proves that the call sets
    // it.
    bool fits = false;
    EXPECT_TRUE(WrapTextOut(&canvas, 100, 300, fits, true, "a@$&bbb@$&cc", c.alignment, 1000, y)) << c.name;
    EXPECT_TRUE(fits);
    EXPECT_EQ(y, 50 + 3 * h);
    auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 3u) << c.name;
    const char* words[] = {"a", "bbb", "cc"};
    for (int k = 0; k < 3; ++k) {
      const int w = canvas.TextWidth(words[k]);
      // The column is 100 to 300. Right alignment leaves the width of an "I" free at the edge:
      // with w = 40 and i = 5 the text starts at 255. Centred, it starts at (400 - 40) / 2 = 180.
      const int expectedX = c.alignment == naLevo ? 100 : c.alignment == naPravo ? 300 - w - i : (400 - w) / 2;
      EXPECT_EQ(texts[k]->Text, words[k]);
      EXPECT_EQ(texts[k]->R.Left, expectedX) << c.name << " " << words[k];
      EXPECT_EQ(texts[k]->R.Top, 50 + k * h);
    }
  }
}

TEST(TextLayout, OtherAlignmentDrawsNothingButCountsTheLine) {
  LayoutCanvas canvas;
  int32_t y = 0;
  bool fits = false;
  // The value 7 matches none of the tested alignments: no call at all is recorded, yet y still
  // moves by one line per paragraph.
  WrapTextOut(&canvas, 0, 500, fits, true, "abc@$&def", 7, 1000, y);
  EXPECT_TRUE(canvas.Calls().empty());
  EXPECT_EQ(y, 2 * canvas.TextHeight(""));
}

TEST(TextLayout, WideParagraphBreaksAtBlanksAndStandsLeft) {
  const std::string text = "  jedna dva tri ctyri pet sest sedm osm devet deset";
  for (int32_t alignment : {naLevo, naPravo, uprostred}) {
    LayoutCanvas canvas;
    const int h = canvas.TextHeight("");
    // One pixel more than the three words need, because a line must be narrower than the column;
    // "ctyri" therefore has to go to the next line.
    const int32_t left = 10, right = 10 + canvas.TextWidth("jedna dva tri") + 1;
    int32_t y = 0;
    bool fits = true;
    EXPECT_TRUE(WrapTextOut(&canvas, left, right, fits, true, text, alignment, 1000, y));
    EXPECT_FALSE(fits);
    auto texts = canvas.Texts();
    std::string joined;
    for (size_t k = 0; k < texts.size(); ++k) {
      EXPECT_EQ(texts[k]->R.Left, left);
      EXPECT_EQ(texts[k]->R.Top, static_cast<int>(k) * h);
      EXPECT_LE(canvas.TextWidth(texts[k]->Text), right - left - 1) << texts[k]->Text;
      // Joining the lines with single blanks must give the text back, which shows that no word is
      // lost or doubled and that the two leading blanks are dropped.
      joined += (k ? " " : "") + texts[k]->Text;
    }
    EXPECT_EQ(texts.front()->Text, "jedna dva tri");
    EXPECT_EQ(joined, "jedna dva tri ctyri pet sest sedm osm devet deset");
    // The line after a broken paragraph counts once more.
    EXPECT_EQ(y, static_cast<int>(texts.size() + 1) * h);
  }
}

TEST(TextLayout, WordWiderThanTheColumnStandsAlone) {
  LayoutCanvas canvas;
  int32_t y = 0;
  bool fits = true;
  // "ab cd" would fit in one line, but the long word between them is neither cut nor joined to a
  // neighbour, so three lines result.
  WrapTextOut(&canvas, 0, canvas.TextWidth("ab cd") + 1, fits, true, "ab nejdelsislovo cd", naLevo, 1000, y);
  auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->Text, "ab");
  EXPECT_EQ(texts[1]->Text, "nejdelsislovo");
  EXPECT_EQ(texts[2]->Text, "cd");
}

TEST(TextLayout, BreakingStopsBelowTheBottom) {
  LayoutCanvas canvas;
  const int h = canvas.TextHeight("");
  int32_t y = 0;
  bool fits = true;
  // One word per line; the bottom lets two lines start.
  EXPECT_FALSE(WrapTextOut(&canvas, 0, canvas.TextWidth("slovo") + 1, fits, true, "slovo slovo slovo slovo slovo",
                           naLevo, h, y));
  EXPECT_EQ(canvas.Texts().size(), 2u);
  // Lines start at 0 and at h, the latter still allowed with the bottom at h; the third would
  // start at 2h and is not drawn. The extra line counted after a broken paragraph makes it 3h.
  EXPECT_EQ(y, 3 * h);
}

TEST(TextLayout, EmptyTextDrawsNothingAndFits) {
  LayoutCanvas canvas;
  int32_t y = 5;
  bool fits = false;
  EXPECT_TRUE(WrapTextOut(&canvas, 0, 100, fits, true, "", naPravo, 100, y));
  EXPECT_TRUE(fits);
  EXPECT_TRUE(canvas.Calls().empty());
  // An empty text still takes up one line.
  EXPECT_EQ(y, 5 + canvas.TextHeight(""));
}

TEST(TextLayout, ShrinkingFindsTheLargestFittingSize) {
  const std::string text = "Chráněná krajinná oblast";
  auto widthAt = [&](int size) {
    LayoutCanvas probe;
    probe.Font().SetSize(size);
    return probe.TextWidth(text);
  };
  // The sizes must differ in width, otherwise a column made for 8 points would also take 9 and the
  // expected size below would be wrong.
  ASSERT_GT(widthAt(9), widthAt(8));
  ASSERT_GT(widthAt(8), widthAt(7));
  struct Case {
    int32_t right;  // the column is [0, right)
    int drawnAt;
  };
  // A column that takes the text at 10 points, one at 8, and one too narrow even at 7.
  for (Case c : {Case{widthAt(10) + 1, 10}, Case{widthAt(8) + 1, 8}, Case{widthAt(7) / 2, 7}}) {
    LayoutCanvas canvas;
    canvas.Font().SetName("Arial CE");
    bool result = WrapTextOutShrink(&canvas, 0, c.right, text, naLevo, 1000, 0);
    EXPECT_TRUE(result);
    auto texts = canvas.Texts();
    ASSERT_FALSE(texts.empty());
    // The recorded call keeps the font as it was when drawing, while the canvas itself must have
    // its own size and name back afterwards.
    EXPECT_EQ(texts.front()->Font.Size(), c.drawnAt) << c.right;
    EXPECT_EQ(canvas.Font().Size(), 10);
    EXPECT_EQ(canvas.Font().Name(), "Arial CE");
  }
  // Without shrinking the text is drawn at the canvas's size, broken.
  LayoutCanvas canvas;
  WrapTextOutFit(&canvas, 0, widthAt(8) + 1, text, naLevo, false, 1000, 0);
  EXPECT_EQ(canvas.Texts().front()->Font.Size(), 10);
  EXPECT_GT(canvas.Texts().size(), 1u);
}

TEST(TextLayout, ShrinkingAlsoHonoursTheBottom) {
  LayoutCanvas canvas;
  const int h10 = canvas.TextHeight("");
  // Two lines that fit the width but reach the bottom at 10 points.
  WrapTextOutShrink(&canvas, 0, 1000, "a@$&b", naLevo, 2 * h10, 0);
  auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 2u);
  // Two lines at 10 points end exactly at the bottom, and that already counts as not fitting,
  // though the width of 1000 is ample.
  EXPECT_LT(texts[0]->Font.Size(), 10);
  EXPECT_EQ(canvas.Font().Size(), 10);
}
