// The correction passes over the three-division fixture, their switch
// dialog, the P0110 area load and the six-digit cadastral tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "MoventaTestSupport.h"
#include "db/DataSet.h"
#include "db/Table.h"
#include "db/TableFile.h"
#include "forest/ModelSwitches.h"
#include "framework/TextFunctions.h"
#include "moventa/CadastralTools.h"
#include "moventa/CorrectionDialog.h"
#include "moventa/CorrectionPasses.h"
#include "moventa/MainWindow.h"
#include "forest/ModelSwitches.h"
#include "rtl/TestSupport.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "rtl/Colors.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "steps/DivisionSteps.h"
#include "store/StoreDialogs.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/DotazF1.h"
#include "unit/LuvenaNacti.h"

using namespace moventa::test;

namespace {

using FT = db::FieldType;
using store::test::N;
db::Value Tx(const std::string& v) { return db::Value::Text(v); }

// The lines of the progress box that start with `prefix`.
std::vector<std::string> LinesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  // rfind with start position 0 can match only at the very beginning, so this is a starts-with
  // test. The hits keep the order in which the progress box received them.
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// Copies the memo's lines out, so a test can compare them as one list and look at them after the
// memo has changed.
std::vector<std::string> MemoLines(TMemo& memo) {
  std::vector<std::string> out;
  for (int i = 0; i < memo.Lines().Count(); ++i) out.push_back(memo.Lines().Strings(i));
  return out;
}

// Answers the file search with a folder and passes the rest to the fixture's chooser.
struct TGisDialogs : TStoreDialogs {
  // The chooser is held by reference and must outlive this object. SetStoreDialogs gets a plain
  // pointer, so a test that makes a local TGisDialogs puts data.chooser back before the local goes
  // out of scope.
  explicit TGisDialogs(TChooserDouble& c) : chooser(c) {}
  std::string SelectDbTable(bool b, const std::string& f, const std::string& t) override {
    return chooser.SelectDbTable(b, f, t);
  }
  TQuestionAnswer AskQuestion(const TQuestionRequest& r) override { return chooser.AskQuestion(r); }
  // Records the caption first, so a cancelled search is counted too. An empty Folder answers as
  // cancelled; an empty File leaves the file list as it was built, and only the folder is
  // answered.
  TFileSearchResult SearchFiles(const TFileSearchRequest& request) override {
    Searches.push_back(request.Caption);
    TFileSearchResult r;
    r.Confirmed = !Folder.empty();
    r.Directory = Folder;
    if (!File.empty()) r.Files = {File};
    return r;
  }
  TChooserDouble& chooser;
  std::string Folder, File;
  // The captions of the searches in order; tests use them to prove how often the user was asked
  // and for what.
  std::vector<std::string> Searches;
};

// Base of the tests that run a whole pass on the fixture's data. The correction switches are
// global, so they are cleared both before and after each test; otherwise a ticked switch would
// leak into the next one.
struct CorrectionRun : TRoutineTest {
  std::unique_ptr<TMemo> memo = std::make_unique<TMemo>(nullptr);
  void SetUp() override {
    TRoutineTest::SetUp();
    ResetCorrectionSwitches();
    // The pass asks for the source first and the target second. A test that runs a pass again sets
    // this list anew.
    data.chooser.Directories = {data.fx.DataDir, data.Target};
    // The fixture's management-set folder holds no model files; the first
    // pass reports each as it loads the folder.
    responder.OnUnexpected = nullptr;
  }
  void TearDown() override {
    ResetCorrectionSwitches();
    TRoutineTest::TearDown();
  }
  // The last division without compartments.
  void DropCompartmentsOfTheLast() {
    // Works on the tables directly, not through the object model. An ASSERT in here leaves only
    // this helper, and the calling test goes on.
    db::TTable odd, dil;
    odd.SetTableName(data.fx.Data("ODDELENI.DB"));
    odd.Open();
    ASSERT_TRUE(odd.Locate("ODD", {db::Value::Int(data.Divisions[2])}));
    // The rows of DILEC.DB point to their division through VAZBA, which holds the division's ID
    // and not its number ODD, so the ID is fetched first.
    const int32_t id = odd.FieldByName("ID").AsInteger();
    odd.Close();
    // Locate is repeated after each deletion until it finds no row with this ID, so the number of
    // compartments need not be known.
    dil.SetTableName(data.fx.Data("DILEC.DB"));
    dil.Open();
    while (dil.Locate("VAZBA", {db::Value::Int(id)})) dil.Delete();
    dil.Close();
  }
  // The message must match whole; its place among the messages shown does not matter.
  bool Shown(const std::string& text) {
    return std::find(responder.Shown.begin(), responder.Shown.end(), text) != responder.Shown.end();
  }
};

}  // namespace

// ---------------------------------------------------------------- switches and dialog

TEST(CorrectionSwitches, EveryBoxOnceAndUnderBarkDrivesTheWriter) {
  const auto& names = CorrectionSwitchNames();
  // Count and last name are pinned: a switch added or moved to the end must be entered here too.
  ASSERT_EQ(names.size(), 79u);
  EXPECT_EQ(names.back(), "Ch_UlOdkor");
  ResetCorrectionSwitches();
  for (const std::string& n : names) EXPECT_FALSE(CorrectionSwitch(n)) << n;
  // This switch has a second home, the global UlozitObjemyBezKury. Setting and resetting must
  // carry over to it, or the dialog and the stored volumes would disagree.
  SetCorrectionSwitch("Ch_UlOdkor", true);
  EXPECT_TRUE(UlozitObjemyBezKury);
  ResetCorrectionSwitches();
  EXPECT_FALSE(UlozitObjemyBezKury);
}

// Fixture for the dialog alone, without any unit data. It brings its own responder, so the
// messages raised by a click land in responder.Shown.
struct CorrectionDialog : ::testing::Test {
  rtl::TScriptedResponder responder;
  void SetUp() override {
    ui::test::EnsureApplication();
    rtl::SetUserInteraction(&responder);
    ResetCorrectionSwitches();
  }
  void TearDown() override {
    ResetCorrectionSwitches();
    // The responder is a member and dies with the fixture, so the global pointer to it is taken
    // back here.
    rtl::SetUserInteraction(nullptr);
  }
  // Opens the dialog, lets `act` work on it and closes it with OK or Storno.
  static bool Open(const std::function<void(TFSpOpravy&)>& act, bool ok) {
    // ShowModal does not return until the form is closed, so the handler that works on the form
    // has to be registered before it. The handler may capture act and ok by reference because it
    // has finished by the time Open returns.
    auto dialog = std::make_unique<TFSpOpravy>(nullptr);
    ui::test::WhenModal([&](TForm* form) {
      auto* d = dynamic_cast<TFSpOpravy*>(form);
      ASSERT_NE(d, nullptr);
      act(*d);
      (ok ? d->ButOK : d->ButStorno)->Click();
    });
    dialog->ShowModal();
    // Result tells which button closed the dialog: true for ButOK, false for ButStorno.
    return dialog->Result;
  }
};

TEST_F(CorrectionDialog, FormAndBoxes) {
  // The form is only constructed and not shown, so captions, size and hints must be complete after
  // the constructor.
  TFSpOpravy d(nullptr);
  EXPECT_EQ(d.Caption(), "Typy úprav");
  EXPECT_EQ(d.Width(), 1052);
  EXPECT_EQ(d.Height(), 632);
  EXPECT_EQ(d.ButOK->Caption(), "Spustit úpravy");
  EXPECT_EQ(d.ButStorno->Caption(), "Zrušit");
  ASSERT_NE(d.Box("Ch_UlOdkor"), nullptr);
  EXPECT_EQ(d.Box("Ch_UlOdkor")->Caption(), "Ukládat odkorněná data");
  EXPECT_EQ(d.Box("Ch_SrDrDleZast")->Hint(), "Seřadí sestupně dřeviny v etáži polde procenta zastoupení");
  EXPECT_EQ(d.Box("Ch_KubTVvDedukmPP")->Hint(), d.Box("Ch_KubTVvDeduk")->Hint());
  // A switch without a hint gives an empty text.
  EXPECT_EQ(CorrectionHint("Ch_PsEtaz_PP"), "");
}

TEST_F(CorrectionDialog, EveryBoxShowsItsStateOfTheLastClosing) {
  // Checked in the first opening: a restored box, a thinning box and the under-bark box.
  const std::vector<std::string> chosen = {"Ch_DopMZD1", "Ch_DopProb", "Ch_UlOdkor", "Ch_KubTVvDedukmPPVrtek"};
  // The four boxes are ticked in a first opening closed with OK; the two openings below must find
  // exactly these and no others.
  EXPECT_TRUE(Open([&](TFSpOpravy& d) { for (auto& n : chosen) d.Box(n)->SetChecked(true); }, true));
  // The first round closes with Storno and the second with OK. Since the second round sees the
  // same boxes as the first, Storno neither undoes nor clears the switches.
  for (bool ok : {false, true}) {
    EXPECT_EQ(Open([&](TFSpOpravy& d) {
      for (const std::string& n : CorrectionSwitchNames()) {
        const bool expected = std::find(chosen.begin(), chosen.end(), n) != chosen.end();
        EXPECT_EQ(d.Box(n)->Checked(), expected) << n;
      }
    }, ok), ok);
  }
  // The tick made in the dialog has also reached the global that the under-bark box drives.
  EXPECT_TRUE(UlozitObjemyBezKury);
  // A click takes effect at once; "Zrušit" keeps it too.
  Open([](TFSpOpravy& d) { d.Box("Ch_DopMZD1")->SetChecked(false); EXPECT_FALSE(CorrectionSwitch("Ch_DopMZD1")); },
       false);
  EXPECT_FALSE(CorrectionSwitch("Ch_DopMZD1"));
}

TEST_F(CorrectionDialog, CadastresAndOrpExcludeEachOther) {
  const std::string kuMessage =
      "Tato úprava provádí i doplňování ORP. Vypínám proto samostatnou úpravu \"Doplň pouze ORP\" ";
  const std::string orpMessage =
      "Předpokládám, že požadujete pouze doplňování ORP. Vypínám proto samostatnou úpravu \"Doplň 6-ti míst. KU a "
      "ORP\" ";
  Open([&](TFSpOpravy& d) {
    // With the other box still off there is nothing to switch off, so the first tick raises no
    // message.
    d.Box("Ch_ORP")->SetChecked(true);
    EXPECT_TRUE(responder.Shown.empty());
    // Now Ch_ORP is on: ticking its counterpart shows the message and clears Ch_ORP. The next tick
    // does the same in the other direction.
    d.Box("Ch_KUaORP")->SetChecked(true);
    EXPECT_EQ(responder.Shown, std::vector<std::string>{kuMessage});
    EXPECT_FALSE(d.Box("Ch_ORP")->Checked());
    d.Box("Ch_ORP")->SetChecked(true);
    EXPECT_EQ(responder.Shown.back(), orpMessage);
    EXPECT_FALSE(d.Box("Ch_KUaORP")->Checked());
  }, true);
  // The last tick wins, and the switches agree with the boxes after closing.
  EXPECT_TRUE(CorrectionSwitch("Ch_ORP"));
  EXPECT_FALSE(CorrectionSwitch("Ch_KUaORP"));
  // Three ticks give two messages. Clearing the counterpart from code raises none of its own.
  EXPECT_EQ(responder.Shown.size(), 2u);
}

// ---------------------------------------------------------------- the first pass

TEST_F(CorrectionRun, AllSwitchesOffCopiesAndWritesOneBalanceLinePerDivision) {
  RunCorrectionPass(*unit, *memo);
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 3);
  // An empty result means no differences: with all switches off, reading and storing must
  // reproduce the source.
  EXPECT_TRUE(CompareDirectories(data.fx.DataDir, data.Target).empty());
  const auto memoLines = MemoLines(*memo);
  ASSERT_EQ(memoLines.size(), data.Divisions.size());
  // Memo line i must belong to division i: the division's number at the very start, two blanks,
  // then the balance.
  for (size_t i = 0; i < memoLines.size(); ++i)
    EXPECT_EQ(memoLines[i].rfind(std::to_string(data.Divisions[i]) + "  nahoHa=", 0), 0u) << memoLines[i];
  // The progress box is a separate output from the memo; it names each division as it is stored.
  EXPECT_EQ(LinesStarting(lines.Lines, "Ukládám oddělení ").size(), 3u);
  // A second run starts from an empty memo.
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  RunCorrectionPass(*unit, *memo);
  // Three lines and not six: the memo is cleared at the start of a run.
  EXPECT_EQ(MemoLines(*memo).size(), 3u);
}

// The 1998 reader gives the division without compartment rows its stand-in
// compartment "-"; the first pass does not store it.
TEST_F(CorrectionRun, ADivisionWithoutCompartmentsIsDroppedByTheFirstPass) {
  DropCompartmentsOfTheLast();
  // The rows are gone from DILEC.DB, yet the reader returns one compartment "-". This checks the
  // starting point, so the dropped division below is the work of the pass and not of the reader.
  const auto read = ReadDivisions(data.fx.DataDir);
  ASSERT_EQ(read.back()->GetDilecMN()->GetCount(), 1);
  ASSERT_EQ(read.back()->GetDilecAt(0)->DIL, "-");
  RunCorrectionPass(*unit, *memo);
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 2);
  // Still three balance lines against two stored divisions: the balance is written for the dropped
  // division as well.
  EXPECT_EQ(MemoLines(*memo).size(), 3u);
}

// Which steps run where: the progress lines of one division in order.
TEST_F(CorrectionRun, TheFirstPassFillsMzdAroundTheBalanceAndColoursTwice) {
  for (const char* s : {"Ch_DopMZD1", "Ch_DOPMzdModr", "Ch_barDleMZjZas"}) SetCorrectionSwitch(s, true);
  RunCorrectionPass(*unit, *memo);
  const std::string n = std::to_string(data.Divisions[0]);
  // Keeps the fill and store lines that end in this division's number. The character before the
  // number must not be a digit, or division 1 would also catch a line ending in 11. The cast to
  // unsigned char is needed because isdigit is undefined for negative values, which the bytes of
  // accented letters can have.
  std::vector<std::string> seen;
  for (const std::string& l : lines.Lines)
    if ((l.rfind("Doplňuju", 0) == 0 || l.rfind("Ukládám", 0) == 0) && l.size() >= n.size() &&
        l.compare(l.size() - n.size(), n.size(), n) == 0 && !isdigit(static_cast<unsigned char>(l[l.size() - n.size() - 1])))
      seen.push_back(l);
  // The colouring line stands both before and after the two MZD lines, and storing comes last, so
  // that both fills and the second colouring are in what is stored.
  EXPECT_EQ(seen, (std::vector<std::string>{"Doplňuju barDleMZjZas oddělení " + n, "Doplňuju MZD " + n,
                                            "Doplňuju MZDmodr " + n, "Doplňuju barDleMZjZas oddělení " + n,
                                            "Ukládám oddělení " + n}));
}

TEST_F(CorrectionRun, WithoutThe2001TableTheSwitchIsCleared) {
  // The fixture has no 2001ku3q852.DB. The pass reports that, clears the switch and goes on with
  // the rest, so all three divisions are stored.
  SetCorrectionSwitch("Ch_zm9KUdle3q2002", true);
  RunCorrectionPass(*unit, *memo);
  EXPECT_TRUE(Shown("Nelze otevřít tabulku 2001ku3q852.DB. Nebude změněno 9 míst KU dle 2001 KU3q."));
  EXPECT_FALSE(CorrectionSwitch("Ch_zm9KUdle3q2002"));
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 3);
  // The dialog takes its boxes from the switches, so the cleared switch must show as an unticked
  // box. FormShow is called by hand because the form is never displayed.
  TFSpOpravy d(nullptr);
  d.FormShow();
  EXPECT_FALSE(d.Box("Ch_zm9KUdle3q2002")->Checked());
}

TEST_F(CorrectionRun, TheSourceChosenAsTargetWritesIntoTheNumberedCopy) {
  // Source and target are the same folder, so the output goes to the folder with "(1)" appended.
  data.chooser.Directories = {data.fx.DataDir, data.fx.DataDir};
  const auto before = ReadDivisions(data.fx.DataDir).size();
  int asked = 0;
  // The frame's backup question is the last thing the pass does; the source
  // is unchanged until it is answered.
  ui::test::WhenModal([&](TForm* form) {
    ++asked;
    EXPECT_TRUE(CompareDirectories(data.fx.DataDir, data.fx.DataDir + "(1)").empty());
    EXPECT_EQ(ReadDivisions(data.fx.DataDir).size(), before);
    // Closes the question without choosing an answer.
    form->Close();
  });
  RunCorrectionPass(*unit, *memo);
  // Proves that the question really came; without it the checks inside the handler could be
  // skipped unnoticed.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(MemoLines(*memo).size(), 3u);
}

// ---------------------------------------------------------------- special statuses from the per-stand table

namespace {

// Stands of the fixture with special statuses stored (entered by hand: aqua)
// and rows of the per-stand status table PorZvl.DB that name statuses the
// stands partly hold already.
struct StatusPass : CorrectionRun {
  // One test case: the codes the stand holds at the start, whether they carry the aqua colour, the
  // codes PorZvl.DB names for it, and the codes expected afterwards under each of the two
  // switches.
  struct TStand {
    std::vector<std::string> held;
    bool entered;  // the held statuses are aqua
    std::vector<int> table;
    std::vector<std::string> bezModrych, bezSmazaniVsech;  // after any number of passes, sorted
  };
  // The first stand holds 3 and 5 in aqua and the table names 5 and 7: both held codes stay and
  // only 7 is added. In the second the 3 is not aqua, so Ch_ZvlStBezModr drops it and leaves 5 and
  // 7, while Ch_ZvlSTBezVsech keeps it. The third starts empty, and the fourth already holds all
  // the table names, so nothing may be added.
  const std::vector<TStand> stands = {
      {{"3", "5"}, true, {5, 7}, {"3", "5", "7"}, {"3", "5", "7"}},
      {{"3"}, false, {5, 7}, {"5", "7"}, {"3", "5", "7"}},
      {{}, false, {5}, {"5"}, {"5"}},
      {{"5", "7"}, true, {5, 7}, {"5", "7"}, {"5", "7"}},
  };
  // Runs parallel to stands: keys[i] names the stand that carries case i. SetUp fills it.
  std::vector<std::string> keys;  // "ODD/DIL/POR" of each stand above

  // A stand does not carry its division's number here, so the caller passes it. Stand b in
  // compartment A of division 12 gives "12/A/b".
  static std::string Key(int odd, TPorost& stand) {
    auto* compartment = static_cast<TDilec*>(stand.FindNearestOwnerOfClass(TDilec::StaticClass()));
    return std::to_string(odd) + "/" + compartment->DIL + "/" + stand.POR;
  }
  // Flattens the compartments into one list, in the order of the model. The pointers lead into the
  // division, which must outlive them.
  static std::vector<TPorost*> Stands(TOddeleni& division) {
    std::vector<TPorost*> out;
    for (TElement* c : division.GetDilecMN()->Prvky())
      for (TElement* p : static_cast<TDilec*>(c)->GetPorostMN()->Prvky()) out.push_back(static_cast<TPorost*>(p));
    return out;
  }

  void SetUp() override {
    CorrectionRun::SetUp();
    ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek = true;
    std::unique_ptr<TOvr98> m = OpenModule98(data.fx.DataDir);
    m->TB_ODD.First();
    // The reader hands the division back through a raw pointer. The unique_ptr takes it over at
    // once, so it is freed even when an assertion below leaves early.
    TOddeleni* read = nullptr;
    NactiOddeleni_DB98(read, *m, false);
    std::unique_ptr<TOddeleni> division(read);
    ASSERT_NE(division, nullptr);
    const std::vector<TPorost*> all = Stands(*division);
    // The cases are laid on the first stands of the first division, one each, so it needs at least
    // as many stands as there are cases.
    ASSERT_GE(all.size(), stands.size());
    // Numbers the rows of PorZvl.DB across all stands: the cases above have 2, 2, 1 and 2 rows, so
    // the ids run from 1 to 7.
    int id = 1;
    for (size_t i = 0; i < stands.size(); ++i) {
      TPorost& stand = *all[i];
      keys.push_back(Key(division->ODD, stand));
      for (const std::string& code : stands[i].held) {
        TZvlStMN* set = stand.GetZvlStMN();
        // SetNovyPrvek makes the new status the current element of the set, which is why
        // GetAktualniPrvek on the next line returns it.
        set->SetNovyPrvek(code);
        auto* status = static_cast<TZvlSt*>(set->GetAktualniPrvek());
        status->SetZVL_STATUT(code);
        status->EnsureVlastnosti();
        // Aqua marks a status as entered by hand. It is the only difference between a held code
        // that Ch_ZvlStBezModr keeps and one it drops.
        if (stands[i].entered) status->SetUklBarva("ZVL_STATUT", clAqua);
      }
      auto* compartment = static_cast<TDilec*>(stand.FindNearestOwnerOfClass(TDilec::StaticClass()));
      for (int code : stands[i].table)
        store::test::Ovr98Fixture::Insert(data.fx.Phs("PorZvl.DB"),
                                          {db::Value::Int(division->ODD), Tx(compartment->DIL), Tx(stand.POR),
                                           db::Value::Int(id++), N(code), Tx("")});
    }
    // Stores the statuses in the source folder itself, because the pass reads its input from
    // there.
    ASSERT_TRUE(UlozZmenyOddeleni_DB98(division.get(), *m, false));
  }

  // The statuses of each stand above in a data directory, sorted.
  std::vector<std::vector<std::string>> Statuses(const std::string& directory) {
    std::vector<std::vector<std::string>> out(keys.size());
    for (const auto& d : ReadDivisions(directory))
      for (TPorost* stand : Stands(*d)) {
        const auto at = std::find(keys.begin(), keys.end(), Key(d->ODD, *stand));
        if (at == keys.end()) continue;
        std::vector<std::string>& list = out[static_cast<size_t>(at - keys.begin())];
        for (TElement* e : stand->GetZvlStMN()->Prvky()) list.push_back(static_cast<TZvlSt*>(e)->ZVL_STATUT);
        std::sort(list.begin(), list.end());
      }
    return out;
  }
  // The rows of ZvlSt.DB that repeat a status of their stand.
  static std::vector<std::string> DuplicatedRows(const std::string& directory) {
    db::TTable t;
    t.SetTableName(directory + "/ZvlSt.DB");
    t.Open();
    std::vector<std::string> seen, twice;
    for (t.First(); !t.Eof(); t.Next()) {
      const std::string row = t.FieldByName("VAZBA").AsString() + ":" + rtl::Trim(t.FieldByName("ZVL_STATUT").AsString());
      if (std::find(seen.begin(), seen.end(), row) != seen.end()) twice.push_back(row);
      seen.push_back(row);
    }
    return twice;
  }
};

}  // namespace

// Each pass adds only the statuses a stand lacks, so a second pass over the
// first one's output stores the same rows again and none twice.
TEST_F(StatusPass, TwoPassesStoreNoStatusTwice) {
  for (const char* name : {"Ch_ZvlStBezModr", "Ch_ZvlSTBezVsech"}) {
    SCOPED_TRACE(name);
    const bool bezModrych = std::string(name) == "Ch_ZvlStBezModr";
    // Each round runs with one of the two switches alone.
    ResetCorrectionSwitches();
    SetCorrectionSwitch(name, true);
    const std::string first = data.NewLayout(std::string(name) + "1");
    const std::string second = data.NewLayout(std::string(name) + "2");
    // Both switches start from the fixture's data. Within a round the output of the first pass
    // becomes the source of the second.
    std::string from = data.fx.DataDir;
    for (const std::string& to : {first, second}) {
      data.chooser.Directories = {from, to};
      RunCorrectionPass(*unit, *memo);
      EXPECT_EQ(CountRows(to, "TB_ODD"), 3) << to;
      // Compared with an empty list instead of asking empty(), so that a failure prints the
      // repeated rows.
      EXPECT_EQ(DuplicatedRows(to), std::vector<std::string>{}) << to;
      const auto statuses = Statuses(to);
      for (size_t i = 0; i < stands.size(); ++i)
        EXPECT_EQ(statuses[i], bezModrych ? stands[i].bezModrych : stands[i].bezSmazaniVsech) << keys[i] << " " << to;
      from = to;
    }
  }
}

// ---------------------------------------------------------------- the second pass and the P0110 load

namespace {

// Adds a GIS folder, a settings file and a dialog double that answers the table search with that
// folder. The settings describe how a row of the table is matched to a stand group and which value
// it supplies.
struct P0110Run : CorrectionRun {
  std::unique_ptr<TGisDialogs> dialogs;
  std::string gis;
  void SetUp() override {
    CorrectionRun::SetUp();
    dialogs = std::make_unique<TGisDialogs>(data.chooser);
    // Has to come after the base SetUp, so that searches go to this double; directory choices
    // still reach the fixture's chooser through it.
    SetStoreDialogs(dialogs.get());
    gis = data.fx.Home + "GIS";
    rtl::ForceDirectories(gis);
    dialogs->Folder = gis;
    WriteSettings("1=PSK_P=TAB_FIELD:PLOCHA");
  }
  void TearDown() override {
    // The chooser is put back while dialogs is still alive, as the global pointer would otherwise
    // outlast it.
    SetStoreDialogs(&data.chooser);
    CorrectionRun::TearDown();
  }
  // Writes the settings file of the given table. fill is one entry as key=value and is split at
  // its first equals sign: "1=PSK_P=TAB_FIELD:PLOCHA" becomes key 1 with the value
  // PSK_P=TAB_FIELD:PLOCHA.
  void WriteSettings(const std::string& fill, const std::string& table = "P0110") {
    rtl::TIniFile ini(data.fx.Home + table + "NAC.INI");
    // The section names carry the table's name, so the settings of P0110 and P0135 differ in their
    // sections as well as in their files.
    const std::string suffix = "_" + table + "_skupina";
    ini.WriteString("KopirovatSkupinyPodleTabulky", "KopirovatSkupiny", "NE");
    const char* sel[] = {"ODDELENI=ODD", "DILEC=DIL", "POROST=POR", "POROSTNISKUPINA=PSK"};
    // The right-hand sides are the column names that WriteP0110 gives its table. The two lists
    // belong together by number: entry 4 of both is about the stand group.
    const char* cond[] = {"ODD=ODDELENI", "DIL=DILEC", "POR=POROST", "PSK=SKUPINA"};
    for (int i = 0; i < 4; ++i) {
      const std::string eq = sel[i], c = cond[i];
      ini.WriteString("PolozkyVyberu" + suffix, std::to_string(i + 1), eq);
      ini.WriteString("podminkypolozekVyberu" + suffix, std::to_string(i + 1), c);
    }
    // Names PSK_P as the item to fill in the stand group; the section below says where its value
    // comes from.
    ini.WriteString("plnenePolozkyVObjektech" + suffix, "1", "POROSTNISKUPINA=PSK_P");
    const size_t eq = fill.find('=');
    ini.WriteString("naplneniPolozek" + suffix, fill.substr(0, eq), fill.substr(eq + 1));
  }
  // P0110.DBF (or P0135.DBF) with one row per stand group of the divisions
  // given, area 7.25.
  void WriteP0110(const std::vector<int>& divisions, const std::string& name = "P0110") {
    // The column names must agree with the conditions written by WriteSettings, or no row would
    // match a stand group.
    auto table = db::TableFile::Create(gis + "/" + name + ".DBF", {{"ODDELENI", FT::Number, 4, 0},
                                                            {"DILEC", FT::Alpha, 2, 0},
                                                            {"POROST", FT::Alpha, 2, 0},
                                                            {"SKUPINA", FT::Alpha, 12, 0},
                                                            {"PLOCHA", FT::Number, 10, 2},
                                                            {"CISLO", FT::Number, 6, 0}});
    int cislo = 1;
    for (const auto& d : ReadDivisions(data.fx.DataDir)) {
      // A division not asked for gets no rows at all, which is how a test makes the table lack it.
      if (std::find(divisions.begin(), divisions.end(), d->ODD) == divisions.end()) continue;
      for (TElement* dil : d->GetDilecMN()->Prvky())
        for (TElement* por : static_cast<TDilec*>(dil)->GetPorostMN()->Prvky())
          for (TElement* g : static_cast<TPorost*>(por)->GetPorostniSkupinaMN()->Prvky())
            table->Insert({N(d->ODD), Tx(static_cast<TDilec*>(dil)->DIL), Tx(static_cast<TPorost*>(por)->POR),
                           Tx(static_cast<TPorostniSkupina*>(g)->PSK), N(7.25), N(cislo++)});
    }
  }
  // Reads the areas back from the target folder. A division that was not stored gives an empty
  // list, so callers check for that before looping over the values.
  std::vector<double> GroupAreas(int odd) {
    std::vector<double> out;
    for (const auto& d : ReadDivisions(data.Target))
      if (d->ODD == odd)
        for (TElement* dil : d->GetDilecMN()->Prvky())
          for (TElement* por : static_cast<TDilec*>(dil)->GetPorostMN()->Prvky())
            for (TElement* g : static_cast<TPorost*>(por)->GetPorostniSkupinaMN()->Prvky())
              out.push_back(static_cast<TPorostniSkupina*>(g)->GetPlocha());
    return out;
  }
};

}  // namespace

TEST_F(P0110Run, AreasFromP0110AndADivisionMissingFromIt) {
  WriteP0110({data.Divisions[0], data.Divisions[1]});
  const std::string last = std::to_string(data.Divisions[2]);
  // The table lacks the last division: the finder asks whether to look for
  // another table, the user says no.
  responder.Expect(rtl::mrNo, "Vyhledat jinou tabulku");
  LoadAreasP0110(*unit);
  // Proves that the question about another table was really asked.
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_TRUE(Shown("Oddělení \"" + last + "\" neni v P0110."));
  // The switch ends on after a load in which a division was not found; in the P0135 test below,
  // where each is found, it ends off.
  EXPECT_TRUE(SearchP0110Switch);
  // Only the first division was searched for with the user's help.
  EXPECT_EQ(dialogs->Searches.size(), 1u);
  for (int odd : {data.Divisions[0], data.Divisions[1]}) {
    const auto areas = GroupAreas(odd);
    ASSERT_FALSE(areas.empty());
    for (double a : areas) EXPECT_DOUBLE_EQ(a, 7.25) << odd;
  }
  // The division missing from the table is reported but still stored.
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 3);
}

TEST_F(P0110Run, AWrongFillSectionEndsBeforeAnyDivision) {
  WriteP0110({data.Divisions[0]});
  // NESMYSL stands where the valid entry has TAB_FIELD, so the entry does not tell where the value
  // comes from.
  WriteSettings("1=PSK_P=NESMYSL:PLOCHA");
  const std::string message = "V souboru " + AppFolder() + "P0110NAC.INI není v pořádku připojení na tabulku. ";
  // The unary plus turns each lambda into a plain function pointer. Without it the two would have
  // different types and could not share one list.
  for (auto pass : {+[](TLesniCelek& u, TMemo&) { LoadAreasP0110(u); }, +[](TLesniCelek& u, TMemo& m) {
                      RunCorrectionPassP0110(u, m);
                    }}) {
    responder.Shown.clear();
    data.chooser.Directories = {data.fx.DataDir, data.Target};
    pass(*unit, *memo);
    EXPECT_TRUE(Shown(message));
    // Neither a stored division nor a table search: the settings are checked before any other work
    // is done.
    EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 0);
    EXPECT_TRUE(dialogs->Searches.empty());
  }
}

TEST_F(P0110Run, TheSecondPassKeepsADivisionWithoutCompartmentsAndFillsMzdAfterTheBalance) {
  DropCompartmentsOfTheLast();
  // All divisions are passed, but the emptied one has no stand groups left, so it contributes no
  // row.
  WriteP0110(data.Divisions);
  for (const char* s : {"Ch_DopMZD1", "Ch_DOPMzdModr", "Ch_barDleMZjZas"}) SetCorrectionSwitch(s, true);
  // The table has no row of the emptied division: no other table is sought.
  responder.Expect(rtl::mrNo, "Vyhledat jinou tabulku");
  RunCorrectionPassP0110(*unit, *memo);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_TRUE(Shown("Oddělení \"" + std::to_string(data.Divisions[2]) + "\" neni v P0110."));
  // The first pass stores two divisions from the same data; this one keeps the emptied division as
  // well.
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 3);
  EXPECT_EQ(MemoLines(*memo).size(), 3u);
  const std::string n = std::to_string(data.Divisions[0]);
  std::vector<std::string> seen;
  for (const std::string& l : lines.Lines)
    if (l == "Doplňuju MZD " + n || l == "Doplňuju MZDmodr " + n || l == "Doplňuju barDleMZjZas oddělení " + n)
      seen.push_back(l);
  // Unlike in the first pass, the colouring line comes once, and the MZD line comes twice with no
  // MZDmodr line. The whole line is compared above, so a longer division number cannot slip in.
  EXPECT_EQ(seen, (std::vector<std::string>{"Doplňuju barDleMZjZas oddělení " + n, "Doplňuju MZD " + n,
                                            "Doplňuju MZD " + n}));
  for (double a : GroupAreas(data.Divisions[0])) EXPECT_DOUBLE_EQ(a, 7.25);
}

TEST_F(P0110Run, AreasFromP0135) {
  WriteSettings("1=PSK_P=TAB_FIELD:PLOCHA", "P0135");
  WriteP0110(data.Divisions, "P0135");
  LoadAreasP0135(*unit);
  // One search, made for the first division. The table found there serves the others too, so the
  // user is not asked again.
  EXPECT_EQ(dialogs->Searches,
            std::vector<std::string>{"Vyhledej P0135.DBF ve které je oddělení " + std::to_string(data.Divisions[0]) +
                                     " ."});
  EXPECT_FALSE(SearchP0135Switch);
  for (int odd : data.Divisions) {
    const auto areas = GroupAreas(odd);
    ASSERT_FALSE(areas.empty());
    for (double a : areas) EXPECT_DOUBLE_EQ(a, 7.25) << odd;
  }
  // The P0110 settings do not serve the P0135 load.
  responder.Shown.clear();
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  // The file is deleted first, so that nothing of the valid settings remains. The P0110 settings
  // from SetUp are still in place, and the message shows that they are not used instead.
  rtl::DeleteFile(data.fx.Home + "P0135NAC.INI");
  WriteSettings("1=PSK_P=NESMYSL:PLOCHA", "P0135");
  LoadAreasP0135(*unit);
  EXPECT_TRUE(Shown("V souboru " + AppFolder() + "P0135NAC.INI není v pořádku připojení na tabulku. "));
}

// The settings file the program ships: the felling area of each stand group
// from the rows of its compartment, stand and group, scaled by the row's
// percentage.
TEST_F(P0110Run, TheShippedFellingSettingsLoadEachGroupsFelling) {
  std::string shipped;
  // The shipped file is copied byte for byte, in binary mode, so the test runs on the real
  // settings and not on those of WriteSettings.
  ASSERT_TRUE(rtl::ReadFileBytes(SX_SAMPLE_DATA_DIR "/P0135NAC.INI", shipped));
  {
    std::ofstream out(data.fx.Home + "P0135NAC.INI", std::ios::binary);
    out << shipped;
  }
  // Has a PROCENTO column besides those of WriteP0110. Each row gets an area of 0.5 and 50
  // percent, so 0.5 * 50 / 100 = 0.25 is expected for each group.
  auto table = db::TableFile::Create(gis + "/P0135.DBF", {{"ODDELENI", FT::Number, 4, 0},
                                                          {"DILEC", FT::Alpha, 2, 0},
                                                          {"POROST", FT::Alpha, 2, 0},
                                                          {"SKUPINA", FT::Alpha, 12, 0},
                                                          {"PLOCHA", FT::Number, 10, 2},
                                                          {"PROCENTO", FT::Number, 6, 2},
                                                          {"CISLO", FT::Number, 6, 0}});
  int cislo = 1;
  for (const auto& d : ReadDivisions(data.fx.DataDir))
    for (TElement* dil : d->GetDilecMN()->Prvky())
      for (TElement* por : static_cast<TDilec*>(dil)->GetPorostMN()->Prvky())
        for (TElement* g : static_cast<TPorost*>(por)->GetPorostniSkupinaMN()->Prvky())
          table->Insert({N(d->ODD), Tx(static_cast<TDilec*>(dil)->DIL), Tx(static_cast<TPorost*>(por)->POR),
                         Tx(static_cast<TPorostniSkupina*>(g)->PSK), N(0.5), N(50), N(cislo++)});
  // Closes the table, so that its rows are written out before the load opens it.
  table.reset();
  LoadAreasP0135(*unit);
  // The text after the check is evaluated only when it fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(responder.Shown.empty()) << responder.Shown.front();
  int groups = 0;
  for (const auto& d : ReadDivisions(data.Target))
    for (TElement* dil : d->GetDilecMN()->Prvky())
      for (TElement* por : static_cast<TDilec*>(dil)->GetPorostMN()->Prvky())
        for (TElement* g : static_cast<TPorost*>(por)->GetPorostniSkupinaMN()->Prvky()) {
          ++groups;
          EXPECT_DOUBLE_EQ(static_cast<TPorostniSkupina*>(g)->GetSkup_TO_P(), 0.25) << d->ODD;
        }
  // Without this the test would also pass if the target held no stand groups.
  EXPECT_GT(groups, 0);
}

// ---------------------------------------------------------------- the cadastral tools

namespace {

// Adds the code table ciselnik/9_6_Win.DB, in which KATUZ holds the long code and IDENTCIS the
// six-digit one.
struct CadastralTool : CorrectionRun {
  void SetUp() override {
    CorrectionRun::SetUp();
    rtl::ForceDirectories(data.fx.Home + "ciselnik");
    db::TTable codes;
    codes.SetTableName(data.fx.Home + "ciselnik/9_6_Win.DB");
    codes.FieldDefs.Add("KATUZ", db::ftInteger);
    codes.FieldDefs.Add("IDENTCIS", db::ftInteger);
    codes.IndexDefs.Add("", "KATUZ", db::ixPrimary);
    codes.CreateTable();
    codes.Open();
    // Only these two long codes can be converted. The tests use others on purpose to reach the
    // cases of unknown codes.
    for (auto [k, i] : {std::pair{60012345, 600123}, {70054321, 700543}}) {
      codes.Append();
      codes.FieldByName("KATUZ").SetAsInteger(k);
      codes.FieldByName("IDENTCIS").SetAsInteger(i);
      codes.Post();
    }
    codes.Close();
  }
  // The values of one column in record order, trimmed because numbers of a DBF table can come
  // padded with blanks.
  std::vector<std::string> Column(const std::string& path, const std::string& field) {
    db::TTable t;
    t.SetTableName(path);
    t.Open();
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(rtl::Trim(t.FieldByName(field).AsString()));
    return out;
  }
};

}  // namespace

TEST_F(CadastralTool, EightDigitCodesBecomeSixDigitIdentifiers) {
  struct Case {
    const char* name;
    bool katastrText;  // a KATASTR column holding non-numbers
  };
  for (Case c : {Case{"P0110 with KU_KOD", false}, Case{"KATASTR of names", true}}) {
    SCOPED_TRACE(c.name);
    responder.Shown.clear();
    const std::string dir = data.fx.Home + (c.katastrText ? "T2" : "T1");
    rtl::ForceDirectories(dir);
    std::vector<db::FieldDef> fields;
    // With the text column present, the tool must pass over KATASTR, whose values are no numbers,
    // and still work on KU_KOD.
    if (c.katastrText) fields.push_back({"KATASTR", FT::Alpha, 20, 0});
    fields.push_back({"KU_KOD", FT::Number, 9, 0});
    {
      auto t = db::TableFile::Create(dir + "/P0110.DBF", fields);
      // 60012345 is in the code table and becomes 600123. 123456 has six digits already and stays.
      // 10000000 is not in the table and stays without a message. 99999999 is not in it either and
      // stays, but is reported.
      for (double code : {60012345.0, 123456.0, 10000000.0, 99999999.0}) {
        std::vector<db::Value> row;
        if (c.katastrText) row.push_back(Tx("Horní Ves"));
        row.push_back(N(code));
        t->Insert(row);
      }
    }
    TGisDialogs dialogs(data.chooser);
    dialogs.Folder = dir;
    SetStoreDialogs(&dialogs);
    CadastresToSixDigitsP0110(&lines);
    SetStoreDialogs(&data.chooser);
    EXPECT_EQ(dialogs.Searches, std::vector<std::string>{"Vyhledej P0110.DBF."});
    EXPECT_EQ(Column(dir + "/P0110.DBF", "KU_KOD"),
              (std::vector<std::string>{"600123", "123456", "10000000", "99999999"}));
    // Just one message, so 10000000 does not count as a code that failed to convert.
    EXPECT_EQ(responder.Shown, std::vector<std::string>{"Katastr 99999999 nelze převést."});
    EXPECT_EQ(lines.Lines.back(), "6-ti místné katastry do  \"" + dir + "/P0110.dbf\" doplněny.");
  }
}

// A table file typed whole in the chooser is the one used and remembered,
// not the highlighted folder's P0110.
TEST_F(CadastralTool, ATypedFilePathIsTakenAsTyped) {
  // The highlighted folder T4 exists but holds no table; only the typed path leads to one.
  const std::string highlighted = data.fx.Home + "T4", gis = data.fx.Home + "GIS";
  rtl::ForceDirectories(highlighted);
  rtl::ForceDirectories(gis);
  // The table object is a temporary, so the file is closed at the end of this statement, before
  // the tool opens it.
  db::TableFile::Create(gis + "/plochy2020.DBF", {{"KU_KOD", FT::Number, 9, 0}})->Insert({N(60012345.0)});
  TGisDialogs dialogs(data.chooser);
  dialogs.Folder = highlighted;
  dialogs.File = gis + "/plochy2020.DBF";
  SetStoreDialogs(&dialogs);
  CadastresToSixDigitsP0110(&lines);
  SetStoreDialogs(&data.chooser);
  EXPECT_EQ(Column(gis + "/plochy2020.DBF", "KU_KOD"), std::vector<std::string>{"600123"});
  // The settings must hold the full path with the file's name, not only its folder.
  EXPECT_EQ(rtl::TIniFile(LuvenaSettingsFile()).ReadString("DATABASE", "LUVENA", ""), gis + "/plochy2020.DBF");
}

TEST_F(CadastralTool, ATableWithoutACodeFieldIsReported) {
  const std::string dir = data.fx.Home + "T3";
  rtl::ForceDirectories(dir);
  // Neither KATASTR nor KU_KOD is there, so the tool has no column to convert and says so.
  db::TableFile::Create(dir + "/P0110.DBF", {{"PLOCHA", FT::Number, 9, 2}});
  TGisDialogs dialogs(data.chooser);
  dialogs.Folder = dir;
  SetStoreDialogs(&dialogs);
  CadastresToSixDigitsP0110(&lines);
  SetStoreDialogs(&data.chooser);
  EXPECT_EQ(responder.Shown, std::vector<std::string>{"V tabulce \"" + dir + "/P0110.dbf\" chybí pole pro katastr."});
}

TEST_F(CadastralTool, KatastryDbEndsWithItsKeyOnKod) {
  const std::string path = data.fx.Home + "katastry.db";
  {
    db::TTable t;
    t.SetTableName(path);
    t.FieldDefs.Add("KOD", db::ftInteger);
    t.FieldDefs.Add("NAZEV", db::ftString, 20);
    // The primary key on KOD forbids two rows with the same code, which is what makes the third
    // row below collide.
    t.IndexDefs.Add("", "KOD", db::ixPrimary);
    t.CreateTable();
    t.Open();
    // 70054321 becomes 700543, which another row already holds: kept.
    for (auto [k, n] : {std::pair{60012345, "A"}, {700543, "B"}, {70054321, "C"}}) {
      t.Append();
      t.FieldByName("KOD").SetAsInteger(k);
      t.FieldByName("NAZEV").SetAsString(n);
      t.Post();
    }
  }
  TGisDialogs dialogs(data.chooser);
  dialogs.Folder = data.fx.Home;
  dialogs.File = path;
  SetStoreDialogs(&dialogs);
  CadastresToSixDigitsTable(&lines);
  SetStoreDialogs(&data.chooser);
  EXPECT_EQ(dialogs.Searches, std::vector<std::string>{"Vyhledej tabulku DB,DBF."});
  EXPECT_EQ(responder.Shown, std::vector<std::string>{"Katastr 70054321 byl preveden na \"700543 a nelze ho uložit do "
                                                      "tabulky. ponechávám původní katastr."});
  db::TTable t;
  t.SetTableName(path);
  t.Open();
  // A newly opened table object does not list its indexes by itself; this call reads their
  // definitions from the file.
  t.UpdateIndexDefs();
  bool keyed = false;
  for (int i = 0; i < t.IndexDefs.Count(); ++i)
    if ((t.IndexDefs[i].Options & db::ixPrimary) && t.IndexDefs[i].Fields == "KOD") keyed = true;
  EXPECT_TRUE(keyed);
  std::vector<std::string> kods;
  for (t.First(); !t.Eof(); t.Next()) kods.push_back(t.FieldByName("KOD").AsString());
  // Only the first row changed. The colliding row keeps its old code, so no row is lost to the
  // key.
  EXPECT_EQ(kods, (std::vector<std::string>{"600123", "700543", "70054321"}));
}

// The code tables of the sample data as the build ships them: the nine-digit
// codes of a P0110 copy and of the unit's land become six-digit ones, and
// the pass also fills in the ORP through KU.db and Obce.db.
namespace {

// Replaces the fixture's small code tables by the shipped ones, so that the conversion and the ORP
// are tested on the real lookups.
struct ShippedCodeTables : CorrectionRun {
  void SetUp() override {
    CorrectionRun::SetUp();
    // Each table with its index files.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SX_SAMPLE_DATA_DIR) + "/ciselnik")) {
      // Comparing the upper-case stem takes each table together with its index files, whatever the
      // extension or the case of the name. An index left over from the fixture would not fit the
      // copied table.
      const std::string stem = rtl::AnsiUpperCase(entry.path().stem().string());
      if (stem == "9_6_WIN" || stem == "KU" || stem == "OBCE")
        std::filesystem::copy_file(entry.path(), data.fx.Cis(entry.path().filename().string()),
                                   std::filesystem::copy_options::overwrite_existing);
    }
  }
  // 699001 -> 699000001, as the long codes of the sample's territories read.
  static int32_t NineDigits(int32_t six) { return six / 1000 * 1000000 + six % 1000; }
};

}  // namespace

TEST_F(ShippedCodeTables, TheP0110ToolWritesSixDigitCodes) {
  const std::string dir = data.fx.Home + "G9";
  rtl::ForceDirectories(dir);
  std::filesystem::copy_file(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/U1/P0110.dbf", dir + "/P0110.dbf");
  std::vector<std::string> six;
  {
    db::TTable t;
    t.SetTableName(dir + "/P0110.dbf");
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
      // The original code is remembered before the nine-digit one overwrites it; the tool's output
      // is later compared with this list row by row.
      const int32_t code = rtl::StrToInt(rtl::Trim(t.FieldByName("KU_KOD").AsString()));
      six.push_back(std::to_string(code));
      t.Edit();
      t.FieldByName("KU_KOD").SetAsInteger(NineDigits(code));
      t.Post();
    }
  }
  // Checks that the sample really holds these four territories; with an empty table the comparison
  // at the end would prove nothing.
  ASSERT_EQ(std::set<std::string>(six.begin(), six.end()),
            (std::set<std::string>{"699001", "699002", "699003", "699004"}));
  TGisDialogs dialogs(data.chooser);
  dialogs.Folder = dir;
  SetStoreDialogs(&dialogs);
  CadastresToSixDigitsP0110(&lines);
  SetStoreDialogs(&data.chooser);
  EXPECT_TRUE(responder.Shown.empty()) << responder.Shown.front();
  db::TTable t;
  t.SetTableName(dir + "/P0110.dbf");
  t.Open();
  std::vector<std::string> written;
  for (t.First(); !t.Eof(); t.Next()) written.push_back(rtl::Trim(t.FieldByName("KU_KOD").AsString()));
  EXPECT_EQ(written, six);
}

TEST_F(ShippedCodeTables, ThePassMakesNineDigitCadastresSixDigitAndFillsTheOrp) {
  // Counts rows across all four tables, so the codes go round without restarting: rows 0 to 3 get
  // the codes of 699001 to 699004, and row 4 starts again with 699001.
  int n = 0;
  for (const char* table : {"PS.DB", "BEZLESI.DB", "JINE_POZ.DB", "OST_POZ.DB"}) {
    db::TTable t;
    t.SetTableName(data.fx.Data(table));
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
      t.Edit();
      t.FieldByName("KU_KOD").SetAsInteger(NineDigits(699001 + n++ % 4));
      t.Post();
    }
  }
  // More than four rows means that each of the four codes is in use at least once.
  ASSERT_GT(n, 4);
  SetCorrectionSwitch("Ch_KUaORP", true);
  RunCorrectionPass(*unit, *memo);
  // ZpravaNevsechnyKatastry gives the message for a division whose cadastres could not all be
  // converted; it must not appear for any of them.
  for (int odd : data.Divisions) EXPECT_FALSE(Shown(ZpravaNevsechnyKatastry(odd))) << odd;
  // The ORP of each territory: its municipality's in Obce.db, plus 200000.
  const std::map<int32_t, int32_t> orp = {{699001, 209901}, {699002, 209902}, {699003, 209901}, {699004, 209901}};
  int seen = 0;
  for (const char* table : {"PS.DB", "BEZLESI.DB", "JINE_POZ.DB", "OST_POZ.DB"}) {
    db::TTable t;
    t.SetTableName(data.Target + "/" + table);
    t.Open();
    for (t.First(); !t.Eof(); t.Next(), ++seen) {
      const int32_t code = t.FieldByName("KU_KOD").AsInteger();
      // A code left with nine digits is not in the map and stops the test here, before at() below
      // could throw.
      ASSERT_TRUE(orp.count(code)) << table << " " << code;
      // The pass stores the ORP in the field LES_URAD.
      EXPECT_EQ(t.FieldByName("LES_URAD").AsInteger(), orp.at(code)) << table << " " << code;
    }
  }
  // The target has as many rows as were prepared, so none was lost on the way.
  EXPECT_EQ(seen, n);
}

// ---------------------------------------------------------------- the program on the sample unit

// The correction pass from the main window as the run script starts the
// program: rdz.ini of the prepared home folder names the sample unit as the
// directory read (DataNacist) and written (DATA), and the pass asks for both
// with the chooser starting there (MANAGER=ANO); confirmed as offered, the
// pass writes into the numbered copy and asks about the backup at its end.
// The unit's files beside its tables (the GIS tables, a note, the folder of
// computations) go into the copy that takes the unit's place; Enter on the
// backup question keeps the old source whole in the numbered folder.
TEST(CorrectionPassOnTheSample, RunsOnTheSampleUnitWithTheRunScriptsSettings) {
  // This is a plain test without a fixture, so it sets the home folder, the responder, the
  // switches and the button bindings itself and undoes them at the end.
  ui::test::EnsureApplication();
  rtl::test::RunHome run;
  ASSERT_TRUE(run.Prepare()) << run.Output;
  rtl::SetHomeFolder(run.Home());
  const std::string unitDir = run.Home() + "LHP/U1";
  ASSERT_TRUE(rtl::FileExists(unitDir + "/P0110.dbf"));
  ASSERT_TRUE(rtl::FileExists(unitDir + "/P0135.dbf"));
  rtl::ForceDirectories(unitDir + "/vypocty/XLS");
  // Each file contains its own name, so two files exchanged in copying would show up as different.
  for (const char* file : {"poznamka.txt", "vypocty/VicEtSt1a.xlsx", "vypocty/XLS/porPoKtg.xlsx"}) {
    std::ofstream out(unitDir + "/" + file, std::ios::binary);
    out << "obsah souboru " << file;
  }
  // The unit's files with their bytes, taken before the pass; both folders are measured against
  // this snapshot later.
  const auto treeBefore = TreeBytes(unitDir);
  const char* const carried[] = {"P0110.dbf", "P0135.dbf", "poznamka.txt", "vypocty/VicEtSt1a.xlsx",
                                 "vypocty/XLS/porPoKtg.xlsx"};
  rtl::TScriptedResponder responder;
  std::vector<std::string> shown;
  // Messages that no queued answer expects are collected here, and the test ends by requiring that
  // there were none.
  responder.OnUnexpected = [&](const std::string& text) { shown.push_back(text); };
  rtl::SetUserInteraction(&responder);
  // The source and the target, each confirmed as the chooser offers it.
  rtl::DialogAnswer sample;
  sample.Files = {run.Home() + "LHP/U1"};
  // The two answers are queued in the order in which the pass asks, the source first and then the
  // target. Both name the same folder, which sends the output into U1(1).
  responder.Expect(rtl::mrOk, "ze kterého budeš načítat", sample);
  responder.Expect(rtl::mrOk, "Vyhledej adresář dat silvarexu.", sample);
  ResetModelSwitches();
  ResetCorrectionSwitches();
  BindCorrectionRoutines();
  {
    TFPrev_hl window(nullptr);
    // The form's events are called by hand because the window is not run by the application.
    window.FormCreate();
    window.FormShow();
    ASSERT_NE(window.Unit(), nullptr);
    int dialogs = 0;
    ui::test::WhenModal([&](TForm* form) {
      ++dialogs;
      auto* corrections = dynamic_cast<TFSpOpravy*>(form);
      ASSERT_NE(corrections, nullptr);
      // The backup question that ends the pass: the copy holds the unit's
      // other files already; Enter answers it.
      ui::test::WhenModal([&](TForm* question) {
        ++dialogs;
        const auto copy = TreeBytes(unitDir + "(1)");
        for (const char* file : carried) {
          ASSERT_EQ(copy.count(file), 1u) << file;
          EXPECT_TRUE(copy.at(file) == treeBefore.at(file)) << file;
        }
        ui::test::KeyDown(question->ActiveControl(), VK_RETURN);
        // If the key did not close the question, it is closed here, so that a failure cannot leave
        // the test waiting in a modal loop.
        if (question->ModalResult() == 0) question->Close();
      });
      corrections->ButOK->Click();
    });
    // Returns only after the dialog, the whole pass and the backup question are done, so all
    // checks below see the final state.
    window.RunButton("Button15");
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_TRUE(shown.empty()) << shown.front();
    const std::vector<std::string> memo = MemoLines(*window.Memo1);
    EXPECT_FALSE(memo.empty());
    for (const std::string& line : memo) EXPECT_NE(line.find("nahoHa="), std::string::npos) << line;
    // Every division stored into the copy.
    EXPECT_EQ(ReadDivisions(run.Home() + "LHP/U1(1)").size(), ReadDivisions(run.Home() + "LHP/U1").size());
    EXPECT_EQ(memo.size(), ReadDivisions(run.Home() + "LHP/U1").size());
    // Enter kept the old source whole under the numbered name; the unit's
    // name holds the converted data with every file carried.
    EXPECT_TRUE(TreeBytes(unitDir + "(1)") == treeBefore);
    // Only the carried files are compared here, because the tables in this folder are the
    // converted ones.
    const auto after = TreeBytes(unitDir);
    for (const char* file : carried) {
      ASSERT_EQ(after.count(file), 1u) << file;
      EXPECT_TRUE(after.at(file) == treeBefore.at(file)) << file;
    }
    EXPECT_EQ(window.Edit1->Text(), "Z silvarexu 2000 do silvarexu 2000 ukončeno.");
    // The protocol shown whole inside the window, room for several lines.
    EXPECT_TRUE(window.Memo1->Visible());
    EXPECT_GE(window.Memo1->Height(), 150);
    EXPECT_LE(window.Memo1->Top() + window.Memo1->Height(), window.ClientHeight());
  }
  // The bindings are global as well; an empty routine takes each button's binding away again.
  for (const char* b : {"Button7", "Button12", "Butoprkatp0110", "But6kuDoTab", "Button15", "Button19"})
    BindMoventaRoutine(b, {});
  ResetCorrectionSwitches();
  ResetModelSwitches();
  // The responder above is local to this test, so the shared one is put back before it is
  // destroyed.
  rtl::SetUserInteraction(&rtl::test::Responder());
  rtl::SetHomeFolder("");
}
