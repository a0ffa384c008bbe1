#include <gtest/gtest.h>

#include <memory>

#include "MoventaTestSupport.h"
#include "forest/PlanHierarchy.h"
#include "moventa/LayoutConversions.h"
#include "rtl/Dialogs.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

namespace {

struct TlhCopy : ::testing::Test {
  TMoventaData data;
  rtl::TScriptedResponder responder;
  TKeptLines lines;
  std::unique_ptr<TLesniCelek> unit = std::make_unique<TLesniCelek>();
  void SetUp() override {
    rtl::SetUserInteraction(&responder);
    // The fixture's management-set folder has no model files: their messages
    // are expected, any other is not.
    responder.OnUnexpected = [](const std::string& text) {
      if (text.find(".QAV\" neexistuje.") == std::string::npos && text.find(" se vyskytuje více textů.") == std::string::npos)
        ADD_FAILURE() << "unexpected dialog: " << text;
    };
    unit->ProgressEdit = &lines;
  }
  void TearDown() override {
    unit.reset();
    rtl::SetUserInteraction(nullptr);
  }
  // A text record of a stand of division `odd`, compartment `dil`.
  static TOwPopisText* Record(int odd, const std::string& dil, const std::string& text) {
    auto* r = new TOwPopisText;
    std::string number = std::to_string(odd);
    while (number.size() < 3) number = " " + number;
    r->Lines[0] = "        " + number + dil;
    for (int i = 1; i < 9; ++i) r->Lines[i] = text;
    return r;
  }
};

}  // namespace

TEST_F(TlhCopy, WithoutTextsTheCopyEqualsTheSource) {
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  TOwPopisTextMN texts;
  CopyWithTlhTexts(*unit, &texts);
  EXPECT_FALSE(unit->BezBarev);
  EXPECT_FALSE(unit->HasOvr98());
  EXPECT_EQ(ReadDivisions(data.fx.DataDir).size(), 3u);
  const std::vector<std::string> differences = CompareDirectories(data.fx.DataDir, data.Target);
  EXPECT_TRUE(differences.empty()) << (differences.empty() ? "" : differences.front());
}

// Two records for the stands of one compartment: every stand of it is
// reported, and the stand texts of the copy come from the first record.
TEST_F(TlhCopy, TwoRecordsForOneStandAreReported) {
  std::vector<std::unique_ptr<TOddeleni>> source = ReadDivisions(data.fx.DataDir);
  ASSERT_FALSE(source.empty());
  TOddeleni& division = *source.front();
  TDilec* compartment = division.GetDilec();
  ASSERT_NE(compartment, nullptr);
  ASSERT_EQ(compartment->DIL.size(), 1u);
  TPorost* stand = compartment->GetPorost();
  ASSERT_NE(stand, nullptr);
  TOwPopisTextMN texts;
  texts.SetNextElement(Record(division.ODD, compartment->DIL, "prvni"));
  texts.SetNextElement(Record(division.ODD, compartment->DIL, "druhy"));
  const int stands = compartment->GetPorostMN()->GetPocetPrvku();
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  CopyWithTlhTexts(*unit, &texts);
  std::vector<std::string> reported;
  for (const std::string& text : responder.Shown)
    if (text.rfind("Pro porost ", 0) == 0) reported.push_back(text);
  ASSERT_EQ(static_cast<int>(reported.size()), stands);
  const std::string expected = stand->GetCeleOznaceni().substr(std::string("Porost: ").size()) + " se vyskytuje více textů.";
  EXPECT_EQ(reported.front().substr(reported.front().size() - expected.size()), expected);
  std::vector<std::unique_ptr<TOddeleni>> copy = ReadDivisions(data.Target);
  ASSERT_EQ(copy.size(), source.size());
  TPorost* copied = copy.front()->DilecJmenem(compartment->DIL)->GetPorost();
  const std::string text = copied->GetPOR_TEXT()->GetText();
  EXPECT_NE(text.find("Popis porostu: prvni"), std::string::npos) << text;
  EXPECT_EQ(text.find("druhy"), std::string::npos);
}
