// Copies of plan parts from a source data directory into a target one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "FileCallCounter.h"
#include "OrdimarTestSupport.h"
#include "codelists/Ciselnik.h"
#include "db/Query.h"
#include "db/SaveJournal.h"
#include "db/TableFile.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"
#include "store/SaveAllOrNothing.h"
#include "ui/StdCtrls.h"

using namespace ordimar::test;

namespace {

const char* const kPlanFiles[] = {"ODDELENI.DB", "DILEC.DB",    "POROST.DB",  "PS.DB",       "ETAZ.DB",
                                  "DREVINA.DB",  "POSKOZ.DB",   "NAVRH.DB",   "PS_POZN.DB",  "BEZLESI.DB",
                                  "JINE_POZ.DB", "OST_POZ.DB",  "PREKRYV.DB", "ZvlSt.DB",    "POR_POZN.DB"};

std::map<std::string, std::string> KopFolderBytes(const std::string& dir) {
  std::map<std::string, std::string> bytes;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    bytes[e.path().filename().string()] = s.str();
  }
  return bytes;
}

// A list row ODD [DIL [POR [PSK]]] as a one-row query over a table written for it.
struct KopListRow {
  std::unique_ptr<db::TTable> table;
  KopListRow(const std::string& folder, const std::vector<std::string>& values) {
    static const char* const names[] = {"ODD", "DIL", "POR", "PSK"};
    std::vector<db::FieldDef> fields;
    db::Record row;
    for (size_t i = 0; i < values.size(); ++i) {
      fields.push_back(store::test::F(names[i], i == 0 ? db::FieldType::Short : db::FieldType::Alpha, i == 0 ? 0 : 5));
      row.push_back(i == 0 ? I(std::stoi(values[i])) : T(values[i]));
    }
    Ovr98Fixture::Create(folder + "/SEZNAM.DB", fields, 0, {row});
    table = std::make_unique<db::TTable>();
    table->SetTableName(folder + "/SEZNAM.DB");
    table->Open();
  }
};

}  // namespace

TEST_F(OrdimarTest, DivisionCopiedWholeWithFreshIdsAndLinksSourceUntouched) {
  AddFullDivision(SrcDir, 7, 100);
  AddFullDivision(SrcDir, 8, 200);
  Open();
  auto before = KopFolderBytes(SrcDir);
  db::TQuery list;
  list.SetDatabaseName("Bp_txV");
  list.SQL.Add("select odd from oddeleni");
  list.Open();
  ASSERT_TRUE(list.Locate("ODD", {I(7)}));
  int result = -1;
  NahrajRadek(*Src, *Dst, list, result, true);
  EXPECT_EQ(result, 0);
  list.Close();
  Src.reset();
  Dst.reset();
  EXPECT_TRUE(rtl::test::Responder().Requests.empty());
  EXPECT_EQ(KopFolderBytes(SrcDir), before);

  // One row per table, numbered from the target's counters.
  for (const char* f : kPlanFiles) EXPECT_EQ(Rows(fx.Data(f)).size(), 1u) << f;
  EXPECT_EQ(Counter("ODDELENI"), "6");
  for (const char* c : {"DILEC", "POROST", "PS", "ETAZ", "DREVINA", "NAVRH", "PS_POZN", "BEZLESI", "JINE_POZ",
                        "OST_POZ", "PREKRYV", "ZVL_STATUT", "POR_POZN"})
    EXPECT_EQ(Counter(c), "1") << c;
  EXPECT_EQ(Counter("POSKOZ"), "-");
  auto one = [&](const char* f) { return Rows(fx.Data(f)).at(0); };
  EXPECT_EQ(one("ODDELENI.DB").at("ODD"), "7");
  EXPECT_EQ(one("ODDELENI.DB").at("ID"), "6");
  EXPECT_EQ(one("ODDELENI.DB").at("VAZBA"), "1");
  EXPECT_EQ(one("DILEC.DB").at("VAZBA"), "6");
  struct Link { const char* child; const char* parent; const char* vazba; };
  const Link links[] = {{"POROST.DB", "DILEC.DB", "VAZBA"},   {"PS.DB", "POROST.DB", "VAZBA"},
                        {"ETAZ.DB", "PS.DB", "VAZBA"},        {"DREVINA.DB", "ETAZ.DB", "VAZBA"},
                        {"POSKOZ.DB", "DREVINA.DB", "VAZBA"}, {"NAVRH.DB", "ETAZ.DB", "Vazba"},
                        {"PS_POZN.DB", "PS.DB", "VAZBA"},     {"BEZLESI.DB", "POROST.DB", "VAZBA"},
                        {"JINE_POZ.DB", "POROST.DB", "VAZBA"}, {"OST_POZ.DB", "POROST.DB", "VAZBA"},
                        {"PREKRYV.DB", "POROST.DB", "VAZBA"}, {"ZvlSt.DB", "POROST.DB", "VAZBA"},
                        {"POR_POZN.DB", "POROST.DB", "VAZBA"}};
  for (const Link& l : links) EXPECT_EQ(one(l.child).at(l.vazba), one(l.parent).at("ID")) << l.child;
  // Damage rows keep their own values as copied.
  EXPECT_EQ(one("POSKOZ.DB").at("ID"), "107");
  EXPECT_EQ(one("POSKOZ.DB").at("POSKOZ_D"), "x");
  EXPECT_EQ(one("NAVRH.DB").at("N_Zkratka_Dreviny"), "SM");
}

TEST_F(OrdimarTest, AllDataMergesTheDivisionAndAsksAboutTheCompartment) {
  AddFullDivision(SrcDir, 7, 100);
  AddFullDivision(SrcDir, 8, 200);
  AddFullDivision(fx.DataDir, 7, 500);
  Open();
  std::vector<std::string> asked;
  std::vector<bool> mergeShown;
  // Compartment 71: merge; stand 71a: keep the target's.
  ui::test::WhenModal([&](TForm*) {
    asked.push_back(FNahraj->Label1->Caption());
    mergeShown.push_back(FNahraj->ButtonS->Visible());
    ui::test::WhenModal([&](TForm*) {
      asked.push_back(FNahraj->Label1->Caption());
      mergeShown.push_back(FNahraj->ButtonS->Visible());
      ui::test::Click(FNahraj->Button3);
    });
    ui::test::Click(FNahraj->ButtonS);
  });
  KopirujVse(*Src, *Dst);
  Src.reset();
  Dst.reset();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], " Dílec \"71\" již existuje.");
  EXPECT_EQ(asked[1], " Porost \"71a\" již existuje.");
  EXPECT_TRUE(mergeShown[0]);
  EXPECT_TRUE(mergeShown[1]);
  // Division 8 came whole; division 7 still has one compartment and one stand.
  EXPECT_EQ(Rows(fx.Data("ODDELENI.DB")).size(), 2u);
  EXPECT_EQ(Rows(fx.Data("DILEC.DB")).size(), 2u);
  EXPECT_EQ(Rows(fx.Data("POROST.DB")).size(), 2u);
  EXPECT_EQ(Rows(fx.Data("PS.DB")).size(), 2u);
}

TEST_F(OrdimarTest, NewDesignationOfAStandIsCheckedAndAskedAgainWithDPreset) {
  AddFullDivision(SrcDir, 7, 100);
  AddFullDivision(fx.DataDir, 7, 500);
  Open();
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Porost se označuje jedním znakem.");
  std::string presetOnSecond;
  ui::test::WhenModal([&](TForm*) {
    FNahraj->EditOzn->SetText("ab");
    ui::test::Click(FNahraj->Button1);
    EXPECT_TRUE(FNahraj->EditOzn->Visible());
    ui::test::WhenModal([&](TForm*) {
      presetOnSecond = FNahraj->Vysledek;
      EXPECT_EQ(FNahraj->EditOzn->Text(), "ab");  // the edit keeps its text
      FNahraj->EditOzn->SetText("b");
      ui::test::KeyDown(FNahraj->EditOzn, 13);
    });
    ui::test::KeyDown(FNahraj->EditOzn, 13);
  });
  ASSERT_TRUE(Src->FindOdd->FindNumber(7));
  ASSERT_TRUE(Src->FindDil->FindString("1", true));
  ASSERT_TRUE(Src->FindPorost->FindString("a", true));
  ASSERT_TRUE(Dst->FindOdd->FindNumber(7));
  ASSERT_TRUE(Dst->FindDil->FindString("1", true));
  KopirujPorost(*Src, *Dst, true);
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(presetOnSecond, "D");
  EXPECT_EQ(FNahraj->Vysledek, "Z");
  Src.reset();
  Dst.reset();
  std::vector<std::string> stands;
  for (auto& row : Rows(fx.Data("POROST.DB"))) stands.push_back(row.at("POR"));
  std::sort(stands.begin(), stands.end());
  EXPECT_EQ(stands, (std::vector<std::string>{"a", "b"}));
  // The new stand took its stand group along.
  EXPECT_EQ(Rows(fx.Data("PS.DB")).size(), 2u);
}

TEST_F(OrdimarTest, ListRowNamingUnstockedLandCreatesItsParents) {
  Ovr98Fixture::Insert(S("ODDELENI.DB"), {N(1), I(12), N(11)});
  Ovr98Fixture::Insert(S("DILEC.DB"), {N(11), T("3"), N(12)});
  Ovr98Fixture::Insert(S("POROST.DB"), {N(12), T("b"), N(13)});
  Ovr98Fixture::Insert(S("BEZLESI.DB"), {N(13), T("c"), N(14)});
  Ovr98Fixture::Insert(S("POR_POZN.DB"), {N(13), N(15), T("pozn")});
  Open();
  KopListRow row(fx.Home, {"12", "3", "b", "c"});
  int result = -1;
  NahrajRadek(*Src, *Dst, *row.table, result, true);
  EXPECT_EQ(result, 0);
  Src.reset();
  Dst.reset();
  EXPECT_EQ(Rows(fx.Data("ODDELENI.DB")).at(0).at("ODD"), "12");
  EXPECT_EQ(Rows(fx.Data("DILEC.DB")).at(0).at("DIL"), "3");
  EXPECT_EQ(Rows(fx.Data("POROST.DB")).at(0).at("POR"), "b");
  EXPECT_EQ(Rows(fx.Data("BEZLESI.DB")).at(0).at("BZL"), "c");
  EXPECT_EQ(Rows(fx.Data("POR_POZN.DB")).size(), 1u);
  EXPECT_TRUE(Rows(fx.Data("PS.DB")).empty());
}

TEST_F(OrdimarTest, ListRowsNotInTheSourceAreReported) {
  AddFullDivision(SrcDir, 7, 100);
  Open();
  struct Case { std::vector<std::string> row; int result; const char* message; };
  const Case cases[] = {
      {{"9"}, 2, "Oddělní 9 není v načítané databázi."},
      {{"7", "2"}, 3, "Dílec 72 není v načítané databázi."},
      {{"7", "1", "x"}, 4, "Porost  71x není v načítané databázi."},
      {{"7", "1", "a", "zz"}, 5, "Skupina  71azz není v načítané databázi."},
  };
  auto& r = rtl::test::Responder();
  for (const Case& c : cases) {
    r.Expect(rtl::mrOk, c.message);
    KopListRow row(fx.Home, c.row);
    int result = -1;
    NahrajRadek(*Src, *Dst, *row.table, result, true);
    EXPECT_EQ(result, c.result) << c.message;
  }
  // A list without ODD.
  Ovr98Fixture::Create(fx.Home + "/BEZODD.DB", {store::test::F("DIL", db::FieldType::Alpha, 1)}, 0, {{T("1")}});
  db::TTable noOdd;
  noOdd.SetTableName(fx.Home + "/BEZODD.DB");
  noOdd.Open();
  r.Expect(rtl::mrOk, "Z tabulky nelze načítat, chybí sloupec ODD ");
  int result = -1;
  NahrajRadek(*Src, *Dst, noOdd, result, true);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_TRUE(Rows(fx.Data("ODDELENI.DB")).empty());
}

// Of a source's divisions, the one whose rows share an ID (40 stand groups
// of one ID over 40 storeys of one ID) is refused and told, nothing of it
// written; the divisions before and after it are copied. A list row naming a
// part of it is refused as well, the target left as it was.
TEST_F(OrdimarTest, ADivisionWhoseRowsShareAnIdIsRefusedAndTheOthersAreCopied) {
  AddFullDivision(SrcDir, 7, 100);
  Ovr98Fixture::AddSharedIdDivision(SrcDir, 8, 40, 900);
  AddFullDivision(SrcDir, 9, 200);
  Open();
  auto& r = rtl::test::Responder();
  const std::string refusal = "Tabulka PS.DB obsahuje více řádků se stejným ID 904 (oddělení 8); data nelze převzít.";
  r.Expect(rtl::mrOk, refusal);
  KopirujVse(*Src, *Dst);
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(r.Shown, std::vector<std::string>{refusal});
  std::vector<std::string> divisions;
  for (auto& row : Rows(fx.Data("ODDELENI.DB"))) divisions.push_back(row.at("ODD"));
  EXPECT_EQ(divisions, (std::vector<std::string>{"7", "9"}));
  EXPECT_EQ(Rows(fx.Data("ETAZ.DB")).size(), 2u);
  EXPECT_EQ(Rows(fx.Data("DREVINA.DB")).size(), 2u);

  const std::map<std::string, std::string> before = KopFolderBytes(fx.DataDir);
  r.Clear();
  r.Expect(rtl::mrOk, refusal);
  KopListRow row(fx.Home, {"8", "x", "1", "5a"});
  int result = -1;
  NahrajRadek(*Src, *Dst, *row.table, result, true);
  EXPECT_EQ(result, 6);
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(KopFolderBytes(fx.DataDir), before);
}

// "Všechna data" ended with its process at a division, the source's third
// division refused (its rows share an ID): the next opening of the target
// tells, division by division, which copies are whole in its tables, which
// were refused and which are missing, to be made again; the target holds
// the whole ones. Cut at the first write of the fifth division's copy, and
// at the first of the first (nothing copied yet).
TEST_F(OrdimarTest, ACopyOfAllDataCutShortIsToldDivisionByDivisionAtTheNextOpening) {
  struct Case {
    const char* cutAt;  // the division whose copy's first write ends the process
    std::vector<std::string> whole;
    std::string told;
  };
  const std::string opening = "Poslední uložení kopie všech dat nebylo dokončeno.";
  const std::string refused = " Odmítnuta byla uložení: kopie oddělení 3.";
  const Case cases[] = {
      {"5", {"1", "2", "4"},
       opening + " V tabulkách jsou celá uložení: kopie oddělení 1 až kopie oddělení 2, kopie oddělení 4." + refused +
           " Chybí uložení, která je třeba provést znovu: kopie oddělení 5 až kopie oddělení 6. Zapsány byly soubory: "},
      {"1", {},
       opening + refused +
           " Chybí uložení, která je třeba provést znovu: kopie oddělení 1 až kopie oddělení 2, kopie oddělení 4 až "
           "kopie oddělení 6."},
  };
  for (int odd : {1, 2}) AddFullDivision(SrcDir, odd, 100 * odd);
  Ovr98Fixture::AddSharedIdDivision(SrcDir, 3, 40, 900);
  for (int odd : {4, 5, 6}) AddFullDivision(SrcDir, odd, 100 * odd);
  const auto pristine = KopFolderBytes(fx.DataDir);
  auto& r = rtl::test::Responder();
  db::SetUnfinishedSaveReporter(ReportUnfinishedSave);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cutAt);
    for (auto& e : std::filesystem::directory_iterator(fx.DataDir))
      if (!pristine.count(e.path().filename().string())) std::filesystem::remove(e.path());
    for (const auto& [name, b] : pristine)
      std::ofstream(fx.Data(name), std::ios::binary | std::ios::trunc).write(b.data(), std::streamsize(b.size()));
    Open();
    ASSERT_EQ(rtl::test::InChildProcess([&] {
                KopirujVse(*Src, *Dst, [&](const std::string& odd) {
                  if (odd == c.cutAt) db::FailTableWritesAfter(0, db::WriteFailure::EndProcess);
                });
                return 0;
              }),
              db::kEndedAtWriteStatus);
    Src.reset();
    Dst.reset();
    // The next start opens the target.
    r.Clear();
    r.Expect(rtl::mrOk, opening);
    Open();
    EXPECT_TRUE(r.AllAnswered());
    ASSERT_EQ(r.Shown.size(), 1u);
    EXPECT_EQ(r.Shown[0].substr(0, c.told.size()), c.told);
    EXPECT_EQ(r.Shown[0].size() > c.told.size(), !c.whole.empty()) << r.Shown[0];
    EXPECT_FALSE(std::filesystem::exists(fx.Data(db::kSaveJournalName)));
    Src.reset();
    Dst.reset();
    std::vector<std::string> divisions;
    for (auto& row : Rows(fx.Data("ODDELENI.DB"))) divisions.push_back(row.at("ODD"));
    EXPECT_EQ(divisions, c.whole);
    EXPECT_EQ(Rows(fx.Data("DREVINA.DB")).size(), c.whole.size());
  }
  db::SetUnfinishedSaveReporter(nullptr);
}

TEST_F(OrdimarTest, ReplacingAStandGroupDeletesItsRowsBeforeTheCopy) {
  AddFullDivision(SrcDir, 7, 100);
  AddFullDivision(fx.DataDir, 7, 500);
  Ovr98Fixture::Insert(fx.Data("DREVINA.DB"), {N(505), N(520), T("BO")});
  Open();
  ui::test::WhenModal([&](TForm*) {
    EXPECT_EQ(FNahraj->Label1->Caption(), " Skupina \"71a  1a\" již existuje.");
    EXPECT_FALSE(FNahraj->ButtonS->Visible());
    ui::test::Click(FNahraj->ButPrehrat);
  });
  ASSERT_TRUE(Src->FindOdd->FindNumber(7));
  ASSERT_TRUE(Dst->FindOdd->FindNumber(7));
  KopirujSkupinu(*Src, *Dst, true);
  Src.reset();
  Dst.reset();
  EXPECT_EQ(Rows(fx.Data("PS.DB")).size(), 1u);
  EXPECT_EQ(Rows(fx.Data("PS.DB")).at(0).at("ID"), "1");
  auto species = Rows(fx.Data("DREVINA.DB"));
  ASSERT_EQ(species.size(), 1u);
  EXPECT_EQ(species.at(0).at("DR_ZKR"), "SM");
  EXPECT_EQ(Rows(fx.Data("ETAZ.DB")).size(), 1u);
  EXPECT_EQ(Rows(fx.Data("NAVRH.DB")).size(), 1u);
}

namespace {

// Division 7 in the source, its stand group with a column X ("navic") that
// the target's PS lacks.
struct OrdimarColumnX : OrdimarTest {
  void SourceDivisionWithColumnX() {
    Ovr98Fixture::Create(S("PS.DB"),
                         {store::test::F("VAZBA", db::FieldType::Number), store::test::F("PSK", db::FieldType::Alpha, 3),
                          store::test::F("ID", db::FieldType::Number), store::test::F("X", db::FieldType::Alpha, 10)},
                         3);
    AddFullDivision(SrcDir, 7, 100);
    db::TTable ps;
    ps.SetTableName(S("PS.DB"));
    ps.Open();
    ps.First();
    ps.Edit();
    ps.FieldByName("X").SetAsString("navic");
    ps.Post();
  }
};

}  // namespace

TEST_F(OrdimarColumnX, SourceColumnTheTargetLacksIsAddedAfterTheQuestion) {
  SourceDivisionWithColumnX();
  Open();
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "V tabulce TB_SK = PS.DB chybí sloupec X");
  r.Expect(rtl::mrYes, "Mám doplnit chybějící sloupečky do tabulky PS.DB?");
  ASSERT_TRUE(Src->FindOdd->FindNumber(7));
  KopirujOddeleni(*Src, *Dst, true);
  EXPECT_TRUE(r.AllAnswered());
  Src.reset();
  Dst.reset();
  auto groups = Rows(fx.Data("PS.DB"));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups.at(0).at("X"), "navic");
  EXPECT_EQ(Rows(fx.Data("ETAZ.DB")).size(), 1u);
}

// A division copy runs as one save; a column of the source that the target
// lacks is added outside it: the save is put back, the question asked, the
// column added and the division copied anew. Cut at any write of that copy,
// the target holds the added column and the division whole or not at all:
// not at all when cut at its first write, whole when cut at the copy's last
// (the routine's checkpoint, after the division's commit).
TEST_F(OrdimarColumnX, AColumnMissingInsideADivisionCopyIsAddedOutsideItsSave) {
  SourceDivisionWithColumnX();
  const auto pristine = KopFolderBytes(fx.DataDir);
  // The copy in a child process; `prepare` runs once the column is added.
  struct TAnswers : rtl::TUserInteraction {
    std::vector<std::string> asked;
    bool inSave = false;
    int Ask(const rtl::DialogRequest& request) override {
      asked.push_back(request.Text);
      inSave = inSave || db::TSaveJournal::Active();
      return request.Buttons.empty() ? rtl::mrOk : request.Buttons.front() == rtl::mrYes ? rtl::mrYes : request.Buttons.front();
    }
  };
  auto copy = [&](const std::function<void()>& prepare, const std::string& countFile) {
    TAnswers answers;
    rtl::SetUserInteraction(&answers);
    Open();
    int64_t start = 0;
    // The column is added at the first copy; the writes of the copy after it
    // are counted from the second start of its save.
    bool added = false;
    Dst->TB_SK.AfterOpen = [&](db::TDataSet&) {
      if (added || !Dst->TB_SK.FindField("X")) return;
      added = true;
      start = db::WritesMade();
      prepare();
    };
    KopirujVse(*Src, *Dst);
    db::FailTableWritesAfter(-1);
    if (!countFile.empty()) std::ofstream(countFile) << db::WritesMade() - start;
    Dst->PostAndCloseDataTables();
    Src.reset();
    Dst.reset();
    const bool askedOnce = std::count_if(answers.asked.begin(), answers.asked.end(), [](const std::string& t) {
                         return t.find("Mám doplnit chybějící sloupečky do tabulky PS.DB?") != std::string::npos;
                       }) == 1;
    return answers.inSave ? 10 : askedOnce ? 0 : 11;
  };
  const std::string countFile = fx.Home + "writes.txt";
  ASSERT_EQ(rtl::test::InChildProcess([&] { return copy([] {}, countFile); }), 0);
  int64_t writes = 0;
  std::ifstream(countFile) >> writes;
  ASSERT_GT(writes, 3);
  auto groups = Rows(fx.Data("PS.DB"));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups.at(0).at("X"), "navic");
  EXPECT_EQ(Rows(fx.Data("ODDELENI.DB")).size(), 1u);
  const auto after = KopFolderBytes(fx.DataDir);
  for (db::WriteFailure how : {db::WriteFailure::AllLater, db::WriteFailure::EndProcess}) {
    for (int64_t n : {int64_t(0), writes / 2, writes - 1}) {
      SCOPED_TRACE("mode " + std::to_string(int(how)) + ", write " + std::to_string(n) + " of " + std::to_string(writes));
      for (auto& e : std::filesystem::directory_iterator(fx.DataDir))
        if (!pristine.count(e.path().filename().string())) std::filesystem::remove(e.path());
      for (const auto& [name, b] : pristine)
        std::ofstream(fx.DataDir + "/" + name, std::ios::binary | std::ios::trunc).write(b.data(), std::streamsize(b.size()));
      rtl::test::InChildProcess([&] { return copy([&] { db::FailTableWritesAfter(n, how); }, ""); });
      db::RecoverUnfinishedSave(fx.DataDir);
      EXPECT_FALSE(std::filesystem::exists(fx.Data(db::kSaveJournalName)));
      // The column stays added; the division is there whole or not at all.
      const size_t divisions = Rows(fx.Data("ODDELENI.DB")).size();
      EXPECT_EQ(divisions, n == 0 ? 0u : n == writes - 1 ? 1u : divisions);
      EXPECT_LE(divisions, 1u);
      for (const char* table : {"PS.DB", "ETAZ.DB", "DREVINA.DB", "NAVRH.DB"})
        EXPECT_EQ(Rows(fx.Data(table)).size(), divisions) << table;
      db::TTable ps;
      ps.SetTableName(fx.Data("PS.DB"));
      ps.Open();
      EXPECT_NE(ps.FindField("X"), nullptr);
    }
  }
  rtl::SetUserInteraction(&rtl::test::Responder());
}

// A list row is copied all or nothing: every write of the copy (journal
// included) fails once, fails with every later write, or ends the process;
// the target then reads as before the row or as after a clean copy, and a
// copy that did not succeed leaves it as before and was reported.
TEST_F(OrdimarTest, AListRowCutAtAnyWriteLeavesTheTargetAsBeforeOrAsAfter) {
  AddFullDivision(SrcDir, 7, 100);
  AddFullDivision(fx.DataDir, 3, 500);
  // The modules open once (opening brings the tables' columns up to date);
  // each copy runs in a child process of its own from this state.
  rtl::TScriptedResponder reports;
  int shown = 0;
  reports.OnUnexpected = [&](const std::string&) { ++shown; };
  rtl::SetUserInteraction(&reports);
  Open();
  KopListRow list(fx.Home, {"7"});
  const auto pristine = KopFolderBytes(fx.DataDir);
  // Read from the files as a new process would (the modules of this one
  // keep the rows they read).
  auto unit = [&] {
    std::map<std::string, std::vector<db::Record>> rows;
    std::vector<std::string> files(std::begin(kPlanFiles), std::end(kPlanFiles));
    files.push_back("ID.DB");
    for (const std::string& f : files) {
      auto t = db::TableFile::Open(fx.Data(f), db::OpenMode::ReadOnly);
      for (int64_t i = 0; i < t->RecordCount(); ++i) rows[f].push_back(t->Read(i));
    }
    return rows;
  };
  // Each file in place (the modules keep their files open); any other goes.
  auto putBack = [&] {
    for (auto& e : std::filesystem::directory_iterator(fx.DataDir))
      if (!pristine.count(e.path().filename().string())) std::filesystem::remove(e.path());
    for (const auto& [name, b] : pristine)
      std::ofstream(fx.DataDir + "/" + name, std::ios::binary | std::ios::trunc).write(b.data(), std::streamsize(b.size()));
  };
  const auto before = unit();
  // 0: copied; 1: failed and reported; 2: failed without a word; 3: closing
  // the tables wrote what the copy had not.
  auto copy = [&](const std::function<void()>& prepare) {
    int result = -1;
    prepare();
    try {
      NahrajRadek(*Src, *Dst, *list.table, result, true);
    } catch (const std::exception&) {
      ++shown;
    }
    db::FailTableWritesAfter(-1);
    const int64_t written = db::WritesMade();
    Dst->PostAndCloseDataTables();
    if (db::WritesMade() != written) return 3;
    return shown == 0 && result == 0 ? 0 : shown > 0 ? 1 : 2;
  };
  const std::string countFile = fx.Home + "writes.txt";
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              int64_t start = 0;
              int code = copy([&] { start = db::WritesMade(); });
              std::ofstream(countFile) << db::WritesMade() - start;
              return code;
            }),
            0);
  const auto after = unit();
  ASSERT_NE(after, before);
  int64_t writes = 0;
  std::ifstream(countFile) >> writes;
  ASSERT_GT(writes, 3);
  for (db::WriteFailure how : {db::WriteFailure::Once, db::WriteFailure::AllLater, db::WriteFailure::EndProcess}) {
    for (int64_t n = 0; n <= writes; ++n) {
      putBack();
      int status = rtl::test::InChildProcess([&] { return copy([&] { db::FailTableWritesAfter(n, how); }); });
      SCOPED_TRACE("mode " + std::to_string(int(how)) + ", write " + std::to_string(n) + " of " + std::to_string(writes));
      db::TRecovery r = db::RecoverUnfinishedSave(fx.DataDir);
      EXPECT_TRUE(r.result == db::TRecoveryResult::Nothing ||
                  (r.result == db::TRecoveryResult::RolledBack && how == db::WriteFailure::EndProcess));
      const auto now = unit();
      if (n == writes) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(now, after);
      } else {
        EXPECT_EQ(status, how == db::WriteFailure::EndProcess ? db::kEndedAtWriteStatus : 1);
        EXPECT_EQ(now, before);
      }
    }
  }
  Src.reset();
  Dst.reset();
  rtl::SetUserInteraction(&rtl::test::Responder());
}

// The copy of all data is one routine: each division reaches the disk with at
// most two syncs of the routine's journal, and each table file it changed
// once, at its end (besides, the journal's start record, its name in the
// folder, the folder's entries and the folder once the journal is gone). A
// generated unit of 1,000 stand groups, copied into an empty target.
TEST_F(OrdimarTest, TheCopyOfAllDataSyncsEachDivisionAtMostTwiceAndEachFileItChangedOnce) {
  RegisterCodeListClasses();
  RegisterPlanClasses();
  ResetModelSwitches();
  // The unit is stored into the target's folder, moved to the source's and
  // the target's tables put back empty.
  CreateDataTables98(fx.DataDir);
  const auto empty = KopFolderBytes(fx.DataDir);
  TGeneratedUnit unit = GenerateUnit(1, 1000);
  {
    TOvr98 m;
    m.FormCreate();
    m.UpgradeBeforeSave();
    TUnitSave save(m.DataDirectory(), m.DataTables());
    for (auto& d : unit.Divisions) ASSERT_TRUE(UlozOddeleni_DB98(d.get(), m, false));
    ASSERT_TRUE(save.Commit());
    m.PostAndCloseDataTables();
  }
  for (const auto& [name, bytes] : KopFolderBytes(fx.DataDir))
    std::ofstream(S(name), std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  for (auto& e : std::filesystem::directory_iterator(fx.DataDir))
    if (!empty.count(e.path().filename().string())) std::filesystem::remove(e.path());
  for (const auto& [name, bytes] : empty)
    std::ofstream(fx.Data(name), std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  const size_t divisions = unit.Divisions.size();
  unit = TGeneratedUnit();
  Open();
  const auto before = KopFolderBytes(fx.DataDir);
  const int64_t syncs = store::test::FileCallsMade().Syncs;
  KopirujVse(*Src, *Dst);
  const int64_t made = store::test::FileCallsMade().Syncs - syncs;
  Src.reset();
  Dst.reset();
  EXPECT_TRUE(rtl::test::Responder().Requests.empty());
  EXPECT_EQ(Rows(fx.Data("ODDELENI.DB")).size(), divisions);
  const auto after = KopFolderBytes(fx.DataDir);
  int64_t changed = 0;
  for (const auto& [name, bytes] : after)
    if (!before.count(name) || before.at(name) != bytes) ++changed;
  RecordProperty("divisions", int(divisions));
  RecordProperty("files_changed", int(changed));
  RecordProperty("syncs", int(made));
  ASSERT_GT(divisions, 20u);
  EXPECT_LE(made, int64_t(2 * divisions) + changed + 4) << divisions << " divisions, " << changed << " files changed";
}
