// Rich-text paragraphs: tab stops, indents and character attributes of the
// lines added, the RTF file they are saved as and read back from.
#include <gtest/gtest.h>

#include "../fuzz/FuzzRtf.h"
#include "UiTestSupport.h"
#include "rtl/Exception.h"
#include "rtl/TestSupport.h"
#include "ui/Forms.h"
#include "ui/RichText.h"
#include "ui/StdCtrls.h"

namespace {

// The stops of the area table by stands: 15 to 140, every 15 from 155 to 380, then 395 to 470.
std::vector<int> AreaTableStops() {
  std::vector<int> stops{15, 30, 45, 65, 80, 120, 140};
  // Sixteen stops, which with the seven before and the four after make the 27 that the header test
  // counts on.
  for (int t = 155; t <= 380; t += 15) stops.push_back(t);
  for (int t : {395, 415, 455, 470}) stops.push_back(t);
  return stops;
}

// Gives each test a form with one rich edit that already holds the text "RichEdit1", and a
// temporary folder for the file. The form owns every pane MakeRich creates, including those
// RoundTrip adds, so TearDown deletes the form alone.
struct RichEditTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 899, 119);
    rich = MakeRich();
    rich->SetText("RichEdit1");
  }
  void TearDown() override { delete form; }

  TRichEdit* MakeRich() {
    auto* r = new TRichEdit(form);
    r->SetParent(form);
    r->SetAlign(TAlign::alClient);
    return r;
  }

  // Sets the format for the lines added next; lines already in the pane keep theirs. The first
  // indent is not touched, so a test that needs one sets it after this call, and it carries over
  // into later calls.
  void SetFormat(TRichEdit* r, int size, TFontStyles style, const std::vector<int>& stops) {
    r->Paragraph().SetLeftIndent(0);
    // The count comes first so that it matches the stops filled in below; an empty list sets it to
    // 0 and so drops the stops of the lines before.
    r->Paragraph().SetTabCount(static_cast<int>(stops.size()));
    for (size_t i = 0; i < stops.size(); ++i) r->Paragraph().SetTab(static_cast<int>(i), stops[i]);
    r->SelAttributes().SetName("Arial");
    r->SelAttributes().SetCharset(238);
    r->SelAttributes().SetSize(size);
    r->SelAttributes().SetStyle(style);
  }

  // Saves the pane and reads the file into a fresh one.
  ui::rtf::Document RoundTrip(TRichEdit* r, std::string* rtf = nullptr) {
    r->SaveToFile(dir.File("t.rtf"));
    if (rtf) *rtf = dir.Read("t.rtf");
    // The fresh pane is given no text of its own, so what it returns can only come from the file.
    TRichEdit* back = MakeRich();
    back->LoadFromFile(dir.File("t.rtf"));
    return back->RichDocument();
  }

  rtl::test::TempDir dir;
  TForm* form = nullptr;
  TRichEdit* rich = nullptr;
};

TEST_F(RichEditTest, HeaderAndLineKeepTheirStopsSizeAndWeightThroughTheFile) {
  const std::vector<int> stops = AreaTableStops();
  ASSERT_EQ(stops.size(), 27u);
  rich->Clear();
  SetFormat(rich, 4, fsBold, stops);
  rich->Lines().Add("Odd\tDil\tPor");
  // Only the weight changes here; the second line takes over size and stops from the first.
  rich->SelAttributes().SetStyle(0);
  rich->Lines().Add("1\tA\ta");
  EXPECT_EQ(rich->Lines().Count(), 2);
  EXPECT_EQ(rich->Lines().Strings(1), "1\tA\ta");
  EXPECT_EQ(rich->SelAttributes().Size(), 4);
  EXPECT_EQ(rich->Paragraph().Tab(26), 470);

  std::string rtf;
  ui::rtf::Document doc = RoundTrip(rich, &rtf);
  EXPECT_NE(rtf.find("{\\f0\\fcharset238 Arial;}"), std::string::npos) << rtf;
  // The file counts in twentieths of a point: stop 15 is written as 300 and stop 65 as 1300.
  EXPECT_NE(rtf.find("\\pard\\tx300\\tx600\\tx900\\tx1300"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\tx9400\r\n"), std::string::npos);
  // Character size is written in half points, so size 4 becomes 8.
  EXPECT_NE(rtf.find("\\fs8\\b\\cf1 Odd\\tab Dil\\tab Por\\par"), std::string::npos) << rtf;
  // The end of bold is written out, otherwise the weight of the header would run on into this
  // line.
  EXPECT_NE(rtf.find("\\fs8\\b0\\cf1 1\\tab A\\tab a"), std::string::npos) << rtf;

  ASSERT_EQ(doc.paragraphs.size(), 3u);  // the last line's end leaves an empty paragraph
  for (int i : {0, 1}) {
    const ui::rtf::Paragraph& p = doc.paragraphs[i];
    EXPECT_EQ(p.format.tabs, stops);
    EXPECT_EQ(p.format.firstIndent, 0);
    // Tabs are part of the run's text, so a line of one format stays a single run.
    ASSERT_EQ(p.runs.size(), 1u);
    EXPECT_EQ(p.runs[0].format.halfPoints, 8);
    EXPECT_EQ(p.runs[0].format.font, "Arial");
    EXPECT_EQ(p.runs[0].format.charset, 238);
    EXPECT_EQ(p.runs[0].format.bold, i == 0);
  }
  EXPECT_EQ(doc.paragraphs[0].Text(), "Odd\tDil\tPor");
  EXPECT_EQ(doc.paragraphs[1].Text(), "1\tA\ta");
  EXPECT_EQ(doc.paragraphs[2].Text(), "");
}

TEST_F(RichEditTest, SeparatorCzechTextAndIndentsComeBackWhole) {
  rich->Clear();
  SetFormat(rich, 4, 0, {80, 160});
  // The left indent counts from the first line's indent, not from the margin. With 10 and 5 the
  // file gets a left indent of (10 + 5) * 20 = 300 and a first-line offset of -5 * 20 = -100, as
  // checked below.
  rich->Paragraph().SetFirstIndent(10);
  rich->Paragraph().SetLeftIndent(5);
  rich->Lines().Add(W("Kraj\třeka žába\těšení"));
  SetFormat(rich, 2, 0, {});
  std::string hyphens;
  for (int i = 0; i < 99; ++i) hyphens += "-------";
  rich->Lines().Add(hyphens);

  std::string rtf;
  ui::rtf::Document doc = RoundTrip(rich, &rtf);
  EXPECT_NE(rtf.find("\\li300\\fi-100\\tx1600\\tx3200"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\fs4\\b0\\cf1 " + hyphens + "\\par"), std::string::npos);
  EXPECT_NE(rtf.find("\\'f8eka \\'9e\\'e1ba"), std::string::npos);  // ř, ž, á as code-page bytes
  ASSERT_EQ(doc.paragraphs.size(), 3u);
  EXPECT_EQ(doc.paragraphs[0].Text(), W("Kraj\třeka žába\těšení"));
  EXPECT_EQ(doc.paragraphs[0].format.firstIndent, 10);
  EXPECT_EQ(doc.paragraphs[0].format.leftIndent, 5);
  // 99 times 7 hyphens: the long line comes back unbroken and in one paragraph.
  EXPECT_EQ(doc.paragraphs[1].Text().size(), 693u);
  EXPECT_EQ(doc.paragraphs[1].Text(), hyphens);
  EXPECT_EQ(doc.paragraphs[1].runs[0].format.halfPoints, 4);
  EXPECT_TRUE(doc.paragraphs[1].format.tabs.empty());
}

TEST_F(RichEditTest, ClearStartsTheDocumentAnew) {
  rich->Lines().Add("earlier output");
  rich->Clear();
  SetFormat(rich, 4, 0, {80});
  rich->Lines().Add("only");
  std::string rtf;
  ui::rtf::Document doc = RoundTrip(rich, &rtf);
  // Neither the text set by the fixture nor the line added before Clear may reach the file.
  EXPECT_EQ(rtf.find("RichEdit1"), std::string::npos);
  EXPECT_EQ(rtf.find("earlier"), std::string::npos);
  ASSERT_EQ(doc.paragraphs.size(), 2u);
  EXPECT_EQ(doc.paragraphs[0].Text(), "only");
  EXPECT_EQ(doc.paragraphs[1].Text(), "");
}

TEST_F(RichEditTest, AttributesStartAsTheControlsFontAndTabStopsAreBounded) {
  // Only the control's font is set in this test, so the attributes read below must come from it.
  rich->Font().SetName("Courier New");
  rich->Font().SetSize(10);
  EXPECT_EQ(rich->SelAttributes().Name(), "Courier New");
  EXPECT_EQ(rich->SelAttributes().Size(), 10);
  EXPECT_EQ(rich->SelAttributes().Style(), 0);
  rich->Paragraph().SetTabCount(40);
  // A count that is too large is cut down without an exception, while an index out of range
  // throws. 40 becomes the maximum, so 31 is the last valid index and 32 fails; a stop never set
  // reads as 0.
  EXPECT_EQ(rich->Paragraph().TabCount(), TParaAttributes::MaxTabStops);
  EXPECT_EQ(rich->Paragraph().Tab(31), 0);
  EXPECT_THROW(rich->Paragraph().Tab(32), EListError);
  EXPECT_THROW(rich->Paragraph().SetTab(-1, 5), EListError);
  // Text of no attributes set is written in the control's font.
  rich->Paragraph().SetTabCount(0);
  std::string rtf;
  ui::rtf::Document doc = RoundTrip(rich, &rtf);
  ASSERT_FALSE(doc.paragraphs.empty());
  EXPECT_EQ(doc.paragraphs[0].Text(), "RichEdit1");
  EXPECT_EQ(doc.paragraphs[0].runs[0].format.font, "Courier New");
  EXPECT_EQ(doc.paragraphs[0].runs[0].format.halfPoints, 20);
}

// Files of other writers: their indents, stops and runs; damaged files give
// what could be read.
TEST(RtfReaderTest, ReadsForeignFilesAndSurvivesDamagedOnes) {
  ui::rtf::CharFormat defaults;
  defaults.font = "MS Sans Serif";
  ui::rtf::Document doc = ui::rtf::ReadRtf(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}{\\f1\\fnil Courier New;}}"
      "{\\*\\generator Writer;}{\\stylesheet{\\s0 Normal;}}\n"
      "\\pard\\li720\\fi-360\\tx720\\tx1450 \\f1\\fs18 a\\tab {\\b tu\\u269?\\'e8}\\par\n"
      "\\pard plain\\line next}",
      defaults);
  // The one paragraph end and the line break each start a new paragraph, which makes three. The
  // generator and style sheet groups add no text.
  ASSERT_EQ(doc.paragraphs.size(), 3u);
  const ui::rtf::Paragraph& p = doc.paragraphs[0];
  // The reverse of the writing rule: the first line starts at (720 - 360) / 20 = 18, and the left
  // indent is the remaining 360 / 20 = 18 from there.
  EXPECT_EQ(p.format.firstIndent, 18);
  EXPECT_EQ(p.format.leftIndent, 18);
  // 1450 / 20 is 72.5 and is rounded up to 73.
  EXPECT_EQ(p.format.tabs, (std::vector<int>{36, 73}));
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(p.runs[0].text, "a\t");
  EXPECT_EQ(p.runs[0].format.font, "Courier New");
  EXPECT_EQ(p.runs[0].format.halfPoints, 18);
  // The question mark after the Unicode number is the substitute for readers without Unicode and
  // is skipped. The byte e8 gives the same letter through the Central European code page, although
  // this font names no character set.
  EXPECT_EQ(p.runs[1].text, W("tučč"));
  EXPECT_TRUE(p.runs[1].format.bold);
  EXPECT_EQ(doc.paragraphs[1].Text(), "plain");
  // The paragraph reset drops the stops of the paragraph before.
  EXPECT_TRUE(doc.paragraphs[1].format.tabs.empty());
  EXPECT_EQ(doc.paragraphs[2].Text(), "next");

  // Escapes cut off at each stage, wrong hex digits, numbers too large for an int, surplus closing
  // braces, negative font and colour numbers, and 100000 open groups, which would strain the stack
  // of a reader that recursed for each one.
  const std::string damaged[] = {
      "{\\rtf1 a\\'",  "{\\rtf1 a\\'4", "{\\rtf1 \\'zz}", "{\\rtf1 \\u", "{\\rtf1 \\u-",
      "{\\rtf1 \\fs99999999999999999 x}", "{\\rtf1 \\tx-2147483648 \\li99999999999999 x}",
      "}}}}{\\rtf1 x", std::string(100000, '{') + "x", "{\\rtf1 {\\fonttbl{\\f-5 A", "\\", "{\\rtf1 \\cf99 x\\cf-1 y}",
  };
  // The fuzz target's body: read, written and read again alike.
  for (const std::string& rtf : damaged) fuzz::ReadRtfOnce(rtf);
  // Extreme indents together with a negative stop, a zero byte inside the text and an empty last
  // paragraph, so that the writer meets these values too.
  fuzz::ReadRtfOnce("{\\rtf1{\\fonttbl{\\f0 A;}}\\pard\\li99999999999\\fi-99999999\\tx-1 \\'00\\tab x\\par\\par}");
}

}  // namespace
