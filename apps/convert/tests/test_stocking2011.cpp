#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MoventaTestSupport.h"
#include "db/TableFile.h"
#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "moventa/ConversionFrame.h"
#include "moventa/MemoWindow.h"
#include "moventa/Stocking2011.h"
#include "rtl/Application.h"
#include "steps/StepWalk.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

namespace {

const char* const kStockingChanged = "Etáže, ve kterých došlo ke změnám.";
const char* const kStockingToCheck = "Etáže, které je potřeba prohlédnout, případně upravit ručně.";

// The storeys the source makes concerned: the first storey with a stock of
// each of the first stand groups of the first division.
std::vector<TEtaz*> ChosenStoreys(TOddeleni& division, size_t count,
                                  std::vector<TPorostniSkupina*>* groups = nullptr) {
  std::vector<TEtaz*> out;
  steps::ForEachGroup(division, [&](TPorost&, TPorostniSkupina& group) {
    if (out.size() == count) return;
    for (TEtaz* storey : steps::Items<TEtaz>(group.GetEtazMN()))
      if (storey->GetEtaz_ZAS_CELK() > 0) {
        out.push_back(storey);
        if (groups) groups->push_back(&group);
        return;
      }
  });
  return out;
}

struct Stocking : TRoutineTest {
  void SetUp() override {
    Tolerated = {"PolozkyStandardu_ExportDoStandardu"};
    TRoutineTest::SetUp();
  }
  void TearDown() override {
    std::vector<TForm*> memos;
    for (TForm* f : ui::Forms())
      if (dynamic_cast<TFSPZobrMemo*>(f)) memos.push_back(f);
    for (TForm* f : memos) delete f;
    TRoutineTest::TearDown();
  }

  // A source of the 2010 layout in which every storey covers its group but
  // those given stockings: each of these lies in a group of `area` ha and
  // covers half of it.
  std::string Source(const std::string& name, const std::vector<int>& stockings, double area = 2.5) {
    const std::string dir = data.NewLayout(name);
    data.chooser.Directories = {data.fx.DataDir, dir};
    TLesniCelek copier;
    TConversionFrame frame(copier);
    const int first = data.Divisions[0];
    frame.ProcessDivision = [&](TOddeleni& d) {
      steps::ForEachStorey(d, [](TPorostniSkupina& group, TEtaz& storey) { storey.ETAZ_PS = group.GetPlocha(); });
      if (d.ODD != first) return;
      std::vector<TPorostniSkupina*> groups;
      std::vector<TEtaz*> chosen = ChosenStoreys(d, stockings.size(), &groups);
      ASSERT_EQ(chosen.size(), stockings.size());
      for (size_t i = 0; i < chosen.size(); ++i) {
        groups[i]->SetPlocha(area);
        chosen[i]->ETAZ_PS = area / 2;
        chosen[i]->ZAKM = stockings[i];
      }
    };
    EXPECT_TRUE(frame.Run());
    return dir;
  }

  // The routine run from a source with the given stockings into a new
  // layout; the storeys of the stockings as stored (empty when the target
  // does not hold the three divisions).
  std::vector<TEtaz*> ConvertAndRead(void (*routine)(TLesniCelek&), const std::vector<int>& stockings) {
    const std::string source = Source("S", stockings);
    const std::string target = data.NewLayout("T");
    data.chooser.Directories = {source, target};
    routine(*unit);
    stored = ReadDivisions(target);
    if (stored.size() != 3u) return {};
    return ChosenStoreys(*stored[0], stockings.size());
  }
  std::vector<std::unique_ptr<TOddeleni>> stored;

  TFSPZobrMemo* Memo(const std::string& caption) {
    TFSPZobrMemo* found = nullptr;
    for (TForm* f : ui::Forms())
      if (auto* m = dynamic_cast<TFSPZobrMemo*>(f); m && m->Caption() == caption) found = m;
    return found;
  }
  static std::vector<std::string> Lines(TFSPZobrMemo* memo) {
    std::vector<std::string> out;
    if (memo)
      for (int i = 0; i < memo->Memo1->Lines().Count(); ++i) out.push_back(memo->Memo1->Lines().Strings(i));
    return out;
  }
  int QuestionsAsked() const {
    return static_cast<int>(std::count_if(responder.Requests.begin(), responder.Requests.end(),
                                          [](const rtl::DialogRequest& r) { return r.Caption == "Dotaz: "; }));
  }
};

}  // namespace

// The counts that bring the question: stocking above 7 is high; below 7
// (earlier rules) or below 5 (2011 rules) is low; the question comes when the
// counts point to the other routine. "No" ends the routine before anything
// is written.
TEST_F(Stocking, TheCountsOfConcernedStoreysDecideTheQuestion) {
  struct Case {
    bool rules2011;
    std::vector<int> stockings;
    bool asked;
  } cases[] = {
      {false, {8, 9, 6}, true},   // high 2 > low 1
      {false, {8, 7, 6}, false},  // 7 counts neither
      {false, {8, 7, 7}, true},   // high 1 > low 0
      {true, {4, 6, 7}, true},    // low 1 > high 0
      {true, {4, 8, 5}, false},   // 5 counts neither
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "C" + std::to_string(n++);
    SCOPED_TRACE(name);
    const std::string source = Source(name, c.stockings);
    const std::string target = data.NewLayout(name + "T");
    data.chooser.Directories = {source, target};
    responder.Clear();
    if (c.asked)
      responder.Expect(rtl::mrNo, c.rules2011 ? "zakmenění menší než 5." : "zakmenění větší než 7.");
    (c.rules2011 ? ConvertStocking2010By2011Rules : ConvertStocking2010)(*unit);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(QuestionsAsked(), c.asked ? 1 : 0);
    EXPECT_EQ(Lines(Memo(kStockingChanged)).size(), c.stockings.size());
    EXPECT_EQ(CountRows(target, "TB_ODD"), c.asked ? 0 : 3);
    EXPECT_FALSE(unit->HasOvr98());
  }
}

// The earlier rules relate the stocking to the storey's area (twice the
// group's stocking here); the storeys above 13 are listed with their total
// stock, the others are not.
TEST_F(Stocking, StockingRelatedToTheStoreyAreaAndHighStockingListed) {
  std::vector<TEtaz*> storeys = ConvertAndRead(ConvertStocking2010, {8, 7, 6});
  ASSERT_EQ(storeys.size(), 3u);
  const std::vector<int> expected = {16, 14, 12};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(storeys[i]->ZAKM, expected[i]);
    EXPECT_EQ(storeys[i]->PODIL_ET, 50);
  }
  // The lines end with the group's area, the storey's area and the values.
  const std::string areas = "   PSK_P=" + FormatFixed(5, 2, 2.5) + "   Etaz_PS=" + FormatFixed(5, 2, 1.25);
  auto linesEndingWith = [](const std::vector<std::string>& lines, const std::string& tail) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind("Porost: ", 0) == 0 && l.size() > tail.size() && l.ends_with(tail);
    });
  };
  const std::vector<std::string> changed = Lines(Memo(kStockingChanged));
  EXPECT_EQ(changed.size(), 3u);
  EXPECT_EQ(linesEndingWith(changed, areas + "   zakm=7"), 1);
  const std::vector<std::string> toCheck = Lines(Memo(kStockingToCheck));
  for (size_t i = 0; i < 3; ++i) {
    const std::string tail = areas + "   ZAKM=" + std::to_string(expected[i]) +
                             "   Etaz_ZAS_CELK=" + std::to_string(storeys[i]->GetEtaz_ZAS_CELK());
    EXPECT_EQ(linesEndingWith(toCheck, tail), expected[i] > 13 ? 1 : 0) << tail;
  }
  EXPECT_EQ(Memo(kStockingToCheck)->Left(), Memo(kStockingChanged)->Left() + 10);
  EXPECT_EQ(Memo(kStockingToCheck)->Top(), Memo(kStockingChanged)->Top() + 30);
  EXPECT_EQ(LinesStartingWith("Z silvarexu 2010 načteno oddělení ").size(), 9u);
  EXPECT_EQ(LinesStartingWith("Ukládám oddělení ").size(), 3u);
}

// A target whose storeys have no share is refused before anything is
// written, and the program is asked to end.
TEST_F(Stocking, ATargetWithoutShareColumnIsRefused) {
  const std::string source = Source("S", {});
  const std::string target = data.NewLayout("T");
  const int lhcRows = CountRows(target, "TB_LHC");
  {
    const std::string etaz = target + "/ETAZ.DB";
    std::vector<db::FieldDef> fields = db::TableFile::Open(etaz)->Fields();
    std::erase_if(fields, [](const db::FieldDef& f) { return f.name == "PODIL_ET"; });
    std::vector<std::string> sources;
    for (const db::FieldDef& f : fields) sources.push_back(f.name);
    db::TableFile::Restructure(etaz, fields, sources);
  }
  data.chooser.Directories = {source, target};
  responder.Expect(rtl::mrOk,
                   "Data do kterých by se mělo ukládat nejsou kompatibilní s silvarex2011. Převod se neprovede.");
  ConvertStocking2010(*unit);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_TRUE(Application().Terminated());
  Application().ResetTerminated();
  EXPECT_TRUE(Lines(Memo(kStockingChanged)).empty());
  EXPECT_EQ(Memo(kStockingToCheck), nullptr);
  EXPECT_EQ(CountRows(target, "TB_ODD"), 0);
  EXPECT_EQ(CountRows(target, "TB_ETAZ"), 0);
  EXPECT_EQ(CountRows(target, "TB_LHC"), lhcRows);
  EXPECT_FALSE(unit->HasOvr98());
}

// Concerned storeys mostly in groups of one hectare bring the second
// question, in a window wide enough for its long line; "no" writes nothing.
TEST_F(Stocking, GroupsOfOneHectareBringTheWidenedQuestion) {
  const std::string source = Source("S", {7, 7}, 1.0);
  const std::string target = data.NewLayout("T");
  data.chooser.Directories = {source, target};
  responder.Expect(rtl::mrNo, "Pravděpodobně ještě nejsou načtené plochy skupin.");
  ConvertStocking2010(*unit);
  EXPECT_TRUE(responder.AllAnswered());
  ASSERT_FALSE(responder.Requests.empty());
  const rtl::DialogRequest& asked = responder.Requests.back();
  EXPECT_EQ(asked.Caption, "Dotaz: ");
  EXPECT_EQ(asked.Lines[2], "Má se přesto provést převod podle tlačítka (1)?");
  EXPECT_GT(asked.Width, 0);
  EXPECT_EQ(CountRows(target, "TB_ODD"), 0);
}

// Data entered under the 2011 rules keep their stocking; the share and the
// total stocks follow the storey's area, and a stocking not entered by hand
// is listed for a look.
TEST_F(Stocking, TheOtherRulesComputeShareAndTotalStock) {
  std::vector<TEtaz*> storeys = ConvertAndRead(ConvertStocking2010By2011Rules, {4, 8, 5});
  ASSERT_EQ(storeys.size(), 3u);
  const std::vector<int> stockings = {4, 8, 5};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(storeys[i]->ZAKM, stockings[i]);
    EXPECT_EQ(storeys[i]->PODIL_ET, 50);
    for (TDrevina* row : steps::Items<TDrevina>(storeys[i]->GetDrevinaMN()))
      EXPECT_NEAR(row->DR_ZAS_CEL, row->DR_ZAS_HA * 1.25, 0.5);
  }
  const std::vector<std::string> toCheck = Lines(Memo(kStockingToCheck));
  const std::string tail = "   PSK_P=" + FormatFixed(5, 2, 2.5) + "   Etaz_PS=" + FormatFixed(5, 2, 1.25) +
                           "   zakmenění není modré.";
  EXPECT_EQ(std::count_if(toCheck.begin(), toCheck.end(), [&](const std::string& l) { return l.ends_with(tail); }), 3);
}
