#include <gtest/gtest.h>

#include <memory>

#include <filesystem>

#include "MoventaTestSupport.h"
#include "Ovr97Fixture.h"
#include "db/TableFile.h"
#include "forest/ModelSwitches.h"
#include "unit/DivisionSources.h"
#include "forest/PlanHierarchy.h"
#include "moventa/IdcTransfers.h"
#include "moventa/LayoutConversions.h"
#include "db/Aliases.h"
#include "db/Query.h"
#include "db/Session.h"
#include "exchange/FU_DTB_LES.h"
#include "rtl/Dialogs.h"
#include "rtl/IniFiles.h"
#include "store/Ovr98.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

namespace {

struct TlhCopy : TRoutineTest {
  void SetUp() override {
    // The fixture's management-set folder has no model files: their messages
    // are expected; the texts' own messages are counted by the tests.
    Tolerated = {".QAV\" neexistuje.", " se vyskytuje více textů."};
    TRoutineTest::SetUp();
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

namespace {

// A 1997 directory (its own home folder's code tables copied beside the
// 1998 fixture's) and the 1998 unit of three divisions.
struct Layouts : ::testing::Test {
  store::test::Ovr97Fixture fx97;  // made first: the 1998 fixture's home is the program folder
  TMoventaData data;
  rtl::TScriptedResponder responder;
  TKeptLines lines;
  std::unique_ptr<TLesniCelek> unit = std::make_unique<TLesniCelek>();
  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(fx97.CisDir)) {
      const std::filesystem::path to = std::filesystem::path(data.fx.CisDir) / entry.path().filename();
      if (!std::filesystem::exists(to)) std::filesystem::copy_file(entry.path(), to);
    }
    // The 1997 writer stores the wood quality into a number column, which
    // refuses the letters of the 1998 layout: the fixture has none.
    {
      rtl::TIniFile rdz(data.fx.Home + "rdz.ini");
      rdz.WriteString("DATABASE", "MANAGER", "NE");
      TOvr98 module;
      module.FormCreate();
      for (module.TB_DR.First(); !module.TB_DR.Eof(); module.TB_DR.Next()) {
        module.TB_DR.Edit();
        module.TB_DR.FieldByName("DR_KVAL").SetAsString("");
        module.TB_DR.Post();
      }
      module.PostAndCloseDataTables();
      rdz.WriteString("DATABASE", "MANAGER", "ANO");
    }
    SetOvr97Factory([] { return std::make_unique<TOvr97DataModule>(); });
    rtl::SetUserInteraction(&responder);
    responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    unit->ProgressEdit = &lines;
  }
  void TearDown() override {
    unit.reset();
    SetOvr97Factory(nullptr);
    rtl::SetUserInteraction(nullptr);
  }
  int Divisions97() const { return static_cast<int>(db::TableFile::Open(fx97.Data("ODDELENI.DB"))->RecordCount()); }
};

}  // namespace

// The 1997 module keeps its directory in the same Rdz.ini key as the 1998
// module: before each run the user's 1998 directory is put back, as the
// program's directory choice does.
TEST_F(Layouts, Convert98To97AppendsSoTwoRunsDoubleTheDivisions) {
  ASSERT_EQ(Divisions97(), 0);
  for (int run = 1; run <= 2; ++run) {
    rtl::TIniFile(data.fx.Home + "rdz.ini").WriteString("DATABASE", "DATA", "PATH=" + data.fx.DataDir);
    data.chooser.Directories = {fx97.DataDir};  // the 1998 module opens the directory of Rdz.ini DATA
    Convert98To97(*unit);
    EXPECT_FALSE(unit->HasOvr97());
    EXPECT_FALSE(unit->HasOvr98());
    EXPECT_EQ(Divisions97(), 3 * run);
  }
}

// The bark question decides the under-bark mode of every division read; the
// switch has its old value afterwards, whatever the answer.
TEST_F(Layouts, Convert97To98AsksAboutBark) {
  data.chooser.Directories = {fx97.DataDir};
  Convert98To97(*unit);
  ASSERT_EQ(Divisions97(), 3);
  for (const bool answer : {true, false}) {
    ModelSwitches().ObjemyBezKury = !answer;
    lines.Lines.clear();
    data.chooser.Directories = {fx97.DataDir, data.Target};
    responder.Expect(answer ? rtl::mrYes : rtl::mrNo, "Jsou data silvarexu97 odkorněná?");
    Convert97To98(*unit);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(ModelSwitches().ObjemyBezKury, !answer);
    EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 3);
    int stored = 0;
    for (const std::string& l : lines.Lines) stored += l.rfind("Do silvarexu 98 uloženo oddělení : ", 0) == 0;
    EXPECT_EQ(stored, 3);
    ASSERT_FALSE(lines.Lines.empty());
    EXPECT_EQ(lines.Lines.back(), " Pred konec ");
  }
}

// The 1997 layout into the SQL database (an SQLite file of the schema): the
// header once, every division with its stands.
TEST_F(Layouts, The1997LayoutIntoTheSqlDatabase) {
  data.chooser.Directories = {fx97.DataDir};
  Convert98To97(*unit);
  ASSERT_EQ(Divisions97(), 3);
  UseSqlitePlanDatabase(data.fx.Home);
  responder.Expect(rtl::mrOk, "Vyběr database LHP", SqlitePlanLogin());
  lines.Lines.clear();
  data.chooser.Directories = {fx97.DataDir};
  Transfer97ToIdc(*unit);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(unit->HasOvr97());
  ASSERT_FALSE(lines.Lines.empty());
  EXPECT_EQ(lines.Lines.back(), "Operace provedena");
  int read = 0;
  for (const std::string& l : lines.Lines) read += l.rfind("Z silvarexu 97 načteno oddělení ", 0) == 0;
  EXPECT_EQ(read, 3);
  TFU_DTB_LES* form = unit->GetFUDtbLes();
  form->LHP_DATABASE.Commit();
  db::TQuery q;
  q.SetDatabaseName(form->LHP_DATABASE.GetDatabaseName());
  q.SQL.Add("select count(distinct ODD) from POROST");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 3);
  q.Close();
  unit->FreeFUDtbLes();
  db::SetAliasFile("");
}
