// The main window: the two modules, the views, the target following the
// source, the deletes, and its look.
#include <gtest/gtest.h>

#include "OrdimarTestSupport.h"
#include "db/SaveJournal.h"
#include "db/TableFile.h"
#include "rtl/Files.h"
#include "ordimar/Vyber.h"
#include "store/SaveAllOrNothing.h"
#include "store/StoreDialogs.h"
#include "ui/DBGrids.h"
#include "print/Bitmap.h"
#include "ui/StdCtrls.h"

using namespace ordimar::test;

namespace {

class VyberTest : public OrdimarTest {
 protected:
  void TearDown() override {
    delete window;
    window = nullptr;
    OrdimarTest::TearDown();
  }
  TFVyber* Show() {
    window = new TFVyber;
    EXPECT_TRUE(window->FormShow());
    return window;
  }
  std::string TargetRow() const {
    std::string row;
    for (int i = 0; i < window->Query2.FieldCount(); ++i) row += window->Query2.Fields(i).AsString() + " ";
    return row;
  }
  // Source divisions 7 and 8 whose stand groups carry a text column X,
  // holding `value` when it is not empty.
  void SourceWithColumnX(const std::string& value) {
    using store::test::F;
    Ovr98Fixture::Create(S("PS.DB"),
                         {F("VAZBA", db::FieldType::Number), F("PSK", db::FieldType::Alpha, 3),
                          F("ID", db::FieldType::Number), F("X", db::FieldType::Alpha, 10)},
                         3);
    AddFullDivision(SrcDir, 7, 100);
    AddFullDivision(SrcDir, 8, 200);
    if (value.empty()) return;
    db::TTable ps;
    ps.SetTableName(S("PS.DB"));
    ps.Open();
    for (ps.First(); !ps.Eof(); ps.Next()) {
      ps.Edit();
      ps.FieldByName("X").SetAsString(value);
      ps.Post();
    }
  }
  TFVyber* window = nullptr;
};

}  // namespace

TEST_F(VyberTest, ShowsBothDirectoriesAndTheCaption) {
  Show();
  EXPECT_EQ(window->Label4->Caption(), "Odkud : " + SrcDir);
  EXPECT_EQ(window->Label3->Caption(), "Kam : " + fx.DataDir);
  EXPECT_EQ(window->Caption().rfind("Silvarex - Manager 20", 0), 0u);
  EXPECT_EQ(window->Zdroj->TB_ODD.GetDatabaseName(), "Bp_txV");
  EXPECT_EQ(window->Cil->TB_ODD.GetDatabaseName(), "Bp_txP");
}

TEST_F(VyberTest, SameDirectoryIsRefusedBeforeAnyView) {
  fx.SetRdz("DataNacist", "PATH=" + fx.Home + "LHP/./U1");  // the same folder, spelt otherwise
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Zdrojový adresář musí být různý od adresáře do kterého se bude ukládat.");
  window = new TFVyber;
  EXPECT_FALSE(window->FormShow());
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_TRUE(Application().Terminated());
  EXPECT_EQ(window->Cil, nullptr);
  EXPECT_FALSE(window->Query1.Active());
}

TEST_F(VyberTest, SameDirectoryAsksForTheTargetAgainWhenQuestionsAreAllowed) {
  fx.SetRdz("MANAGER", "ANO");
  fx.SetRdz("DATA", "PATH=" + fx.DataDir);
  std::string other = fx.Home + "LHP/U3";
  std::filesystem::copy(fx.DataDir, other, std::filesystem::copy_options::recursive);
  rtl::DialogAnswer source, same, third;
  source.Files = {fx.DataDir};
  same.Files = {fx.DataDir};
  third.Files = {other};
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "ze kterého budeš načítat.", source);
  r.Expect(rtl::mrOk, "Vyhledej adresář dat silvarexu", same);
  r.Expect(rtl::mrOk, "Zdrojový adresář musí být různý od adresáře do kterého se bude ukládat.");
  r.Expect(rtl::mrOk, "Vyhledej adresář dat silvarexu", third);
  Show();
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(ModulePath(*window->Zdroj), fx.DataDir);
  EXPECT_EQ(ModulePath(*window->Cil), other);
  EXPECT_FALSE(Application().Terminated());
}

TEST_F(VyberTest, TargetFollowsTheSourceToTheDeepestPartItHas) {
  AddFullDivision(SrcDir, 5, 100);
  Ovr98Fixture::Insert(S("POROST.DB"), {N(102), T("b"), N(130)});
  Ovr98Fixture::Insert(S("ODDELENI.DB"), {N(1), I(6), N(140)});
  Ovr98Fixture::Insert(S("DILEC.DB"), {N(140), T("2"), N(141)});
  Ovr98Fixture::Insert(S("POROST.DB"), {N(141), T("a"), N(142)});
  fx.AddDivisionChain(4, 500);  // compartment "a", stand "1"
  AddFullDivision(fx.DataDir, 5, 600);
  fx.AddDivisionChain(6, 700);
  Show();
  window->ButPorClick();
  struct Case { const char* odd; const char* dil; const char* por; const char* target; };
  const Case cases[] = {
      {"5", "1", "a", "5 1 a "},  // the stand itself
      {"5", "1", "b", "5 1 a "},  // compartment 5 1 (its first row)
      {"6", "2", "a", "6 a 1 "},  // division 6 (its first row)
  };
  // Moving the source row is enough: the target follows through the source's data event.
  for (const Case& c : cases) {
    ASSERT_TRUE(window->Query1.Locate("ODD;DIL;POR", {I(std::stoi(c.odd)), T(c.dil), T(c.por)})) << c.por;
    EXPECT_EQ(TargetRow(), c.target) << c.odd << c.dil << c.por;
  }
  window->Query1.First();
  EXPECT_EQ(TargetRow(), "5 1 a ");
}

TEST_F(VyberTest, DeletingTheOnlyStandGroupRemovesEmptyParentsAfterYes) {
  AddFullDivision(fx.DataDir, 7, 500);
  fx.AddDivisionChain(8, 600);
  Show();
  window->ButSkupClick();
  EXPECT_TRUE(window->ButSkup->Visible());
  ASSERT_TRUE(window->Query2.Locate("ODD", {I(7)}));
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrNo, "Mám opravdu smazat skupinu 7 1 a 1a");
  window->ButSmazClick();
  EXPECT_EQ(window->Query2.RecordCount(), 2);
  r.Expect(rtl::mrYes, "Mám opravdu smazat skupinu 7 1 a 1a");
  ASSERT_TRUE(window->Query2.Locate("ODD", {I(7)}));
  window->ButSmazClick();
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(window->Query2.RecordCount(), 1);
  window->ButOddClick();
  EXPECT_EQ(window->Query2.RecordCount(), 1);
  EXPECT_EQ(window->Query2.FieldByName("ODD").AsInteger(), 8);
  delete window;
  window = nullptr;
  for (const char* f : {"DILEC.DB", "POROST.DB", "PS.DB", "ETAZ.DB", "DREVINA.DB", "POR_POZN.DB", "BEZLESI.DB"})
    for (auto& row : Rows(fx.Data(f))) EXPECT_LT(std::stoi(row.at("ID")), 500 + 1000) << f;
  EXPECT_EQ(Rows(fx.Data("DILEC.DB")).size(), 1u);
  EXPECT_EQ(Rows(fx.Data("POROST.DB")).size(), 1u);
  EXPECT_EQ(Rows(fx.Data("BEZLESI.DB")).size(), 0u);
}

TEST_F(VyberTest, RowButtonLoadsTheSourceRowAndTheWindowLooksRight) {
  AddFullDivision(SrcDir, 7, 100);
  Show();
  window->ButDlClick();
  window->ButRadekClick();
  window->ButObnovClick();
  EXPECT_EQ(TargetRow(), "7 1 ");
  // The temporary folders differ from run to run: fixed paths for the picture.
  window->Label4->SetCaption("Odkud : /data/zdroj");
  window->Label3->SetCaption("Kam : /data/cil");
  window->SetBounds(0, 0, 796, 520);
  window->Show();
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(window, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "vyber"));
}

namespace {
// The file-search window answers with one chosen file.
struct VyberChosenFile : TStoreDialogs {
  std::string file;
  TFileSearchResult SearchFiles(const TFileSearchRequest&) override {
    TFileSearchResult r;
    r.Confirmed = true;
    r.Files = {file};
    return r;
  }
};
}  // namespace

TEST_F(VyberTest, ChosenListOfDivisionsIsLoadedWholeEvenWithASecondPointInItsName) {
  AddFullDivision(SrcDir, 7, 100);
  AddFullDivision(SrcDir, 8, 200);
  AddFullDivision(SrcDir, 9, 300);
  Ovr98Fixture::Create(fx.Home + "SEZ.NAM.DB", {store::test::F("ODD", db::FieldType::Short)}, 0, {{I(7)}, {I(9)}});
  VyberChosenFile chooser;
  chooser.file = fx.Home + "SEZ.NAM.DB";
  SetStoreDialogs(&chooser);
  Show();
  window->Button1Click();
  SetStoreDialogs(nullptr);
  EXPECT_EQ(window->Query1.RecordCount(), 2);
  window->ButCelTabClick();
  delete window;
  window = nullptr;
  std::vector<std::string> divisions;
  for (auto& row : Rows(fx.Data("ODDELENI.DB"))) divisions.push_back(row.at("ODD"));
  EXPECT_EQ(divisions, (std::vector<std::string>{"7", "9"}));
  EXPECT_EQ(Rows(fx.Data("DREVINA.DB")).size(), 2u);
}

// The copy of a chosen list ended with its process at a row, the row before
// it naming a division refused (its rows share an ID): the next opening of
// the target tells, row by row, which copies are whole in its tables, which
// were refused and which are missing, to be made again.
TEST_F(VyberTest, AListCopyCutShortIsToldRowByRowAtTheNextOpening) {
  AddFullDivision(SrcDir, 7, 100);
  Ovr98Fixture::AddSharedIdDivision(SrcDir, 8, 40, 900);
  AddFullDivision(SrcDir, 9, 300);
  AddFullDivision(SrcDir, 10, 400);
  Ovr98Fixture::Create(fx.Home + "SEZNAM.DB", {store::test::F("ODD", db::FieldType::Short)}, 0,
                       {{I(7)}, {I(8)}, {I(9)}, {I(10)}});
  VyberChosenFile chooser;
  chooser.file = fx.Home + "SEZNAM.DB";
  SetStoreDialogs(&chooser);
  Show();
  window->Button1Click();
  SetStoreDialogs(nullptr);
  // The copy of row 9 ends the process at its next write.
  ASSERT_EQ(rtl::test::InChildProcess([&] {
              window->Cil->TB_ODD.AfterPost = [](db::TDataSet& t) {
                if (t.FieldByName("ODD").AsString() == "9") db::FailTableWritesAfter(0, db::WriteFailure::EndProcess);
              };
              window->ButCelTabClick();
              return 0;
            }),
            db::kEndedAtWriteStatus);
  delete window;
  window = nullptr;
  auto& r = rtl::test::Responder();
  db::SetUnfinishedSaveReporter(ReportUnfinishedSave);
  const std::string told =
      "Poslední uložení kopie tabulky nebylo dokončeno. V tabulkách jsou celá uložení: kopie 7. Odmítnuta byla "
      "uložení: kopie 8. Chybí uložení, která je třeba provést znovu: kopie 9 až kopie 10. Zapsány byly soubory: ";
  r.Expect(rtl::mrOk, told);
  Open();
  db::SetUnfinishedSaveReporter(nullptr);
  EXPECT_TRUE(r.AllAnswered());
  std::vector<std::string> divisions;
  for (auto& row : Rows(fx.Data("ODDELENI.DB"))) divisions.push_back(row.at("ODD"));
  EXPECT_EQ(divisions, std::vector<std::string>{"7"});
}

TEST_F(VyberTest, WholeTableStopsAtOnceWithoutTheOddColumn) {
  Ovr98Fixture::Create(fx.Home + "BEZ.DB", {store::test::F("DIL", db::FieldType::Alpha, 1)}, 0, {{T("1")}, {T("2")}});
  VyberChosenFile chooser;
  chooser.file = fx.Home + "BEZ.DB";
  SetStoreDialogs(&chooser);
  Show();
  window->Button1Click();
  SetStoreDialogs(nullptr);
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Z tabulky nelze načítat, chybí sloupec ODD ");
  window->ButCelTabClick();
  EXPECT_TRUE(r.AllAnswered());
}

TEST_F(VyberTest, NoToTheColumnRepairEndsTheProgramAndCopiesNothingMore) {
  SourceWithColumnX("");
  Show();
  window->ButOddClick();
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "V tabulce TB_SK = PS.DB chybí sloupec X");
  r.Expect(rtl::mrNo, "Mám doplnit chybějící sloupečky do tabulky PS.DB?");
  window->ButVse->Click();
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(r.Requests.size(), 2u);  // the end is not reported as an error
  EXPECT_TRUE(Application().Terminated());
  delete window;
  window = nullptr;
  // Division 7, the one under way, is put back whole; nothing of division 8.
  for (const char* f : {"ODDELENI.DB", "DILEC.DB", "POROST.DB", "PS.DB", "ETAZ.DB", "DREVINA.DB"})
    EXPECT_EQ(Rows(fx.Data(f)).size(), 0u) << f;
}

// A received POR_POZN.DB whose column is named as clauses of a statement
// ("X CHAR(1), DROP POZNAMKA, ADD POZNAMKA CHAR(255), ADD Y"; Paradox keeps
// field names as free text): "Ano" at the repair's question adds no column
// and drops none. The name is refused naming the table and the column; the
// user's table keeps its columns and her four stand descriptions.
TEST_F(VyberTest, AColumnNamedAsStatementClausesNeverRunsAsOne) {
  using store::test::F;
  const std::string hostile = "X CHAR(1), DROP POZNAMKA, ADD POZNAMKA CHAR(255), ADD Y";
  Ovr98Fixture::Create(S("POR_POZN.DB"), {F("VAZBA", db::FieldType::Number), F("ID", db::FieldType::Number),
                                          F("POZNAMKA", db::FieldType::Alpha, 80), F("Q", db::FieldType::Alpha, 10)},
                       2);
  AddFullDivision(SrcDir, 7, 100);
  {
    // The last field's name written as the received file has it: the names
    // run on in the header, the bytes after them move along into its padding.
    std::string bytes;
    ASSERT_TRUE(rtl::ReadFileBytes(S("POR_POZN.DB"), bytes));
    const size_t headerSize = uint8_t(bytes[2]) | size_t(uint8_t(bytes[3])) << 8;
    const size_t at = bytes.find(std::string("POZNAMKA\0Q\0", 11));
    ASSERT_NE(at, std::string::npos);
    const size_t q = at + 9;
    std::string header = bytes.substr(0, headerSize);
    header.replace(q, 1, hostile);
    ASSERT_EQ(header.substr(headerSize).find_first_not_of('\0'), std::string::npos);
    header.resize(headerSize);
    ASSERT_TRUE(rtl::WriteFileBytes(S("POR_POZN.DB"), header + bytes.substr(headerSize)));
  }
  // The user's table: four stand descriptions and a column of her own.
  std::vector<std::vector<db::Value>> own;
  for (int i = 1; i <= 4; ++i) own.push_back({N(900 + i), N(950 + i), T("popis " + std::to_string(i)), T("br")});
  Ovr98Fixture::Create(fx.Data("POR_POZN.DB"), {F("VAZBA", db::FieldType::Number), F("ID", db::FieldType::Number),
                                                F("POZNAMKA", db::FieldType::Alpha, 80), F("Poznamka_br", db::FieldType::Alpha, 10)},
                       2, own);
  Show();
  window->ButOddClick();
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "chybí sloupec " + hostile);
  r.Expect(rtl::mrYes, "Mám doplnit chybějící sloupečky do tabulky POR_POZN.DB?");
  r.Expect(rtl::mrOk, "Tabulka \"POR_POZN.DB\" má sloupec \"X CHAR(1), DROP POZNAMKA, ADD");
  window->ButVse->Click();
  EXPECT_TRUE(r.AllAnswered());
  delete window;
  window = nullptr;
  db::TTable t;
  t.SetTableName(fx.Data("POR_POZN.DB"));
  t.Open();
  std::vector<std::string> names;
  for (int i = 0; i < t.FieldCount(); ++i) names.push_back(t.Fields(i).FieldName);
  EXPECT_EQ(names, (std::vector<std::string>{"VAZBA", "ID", "POZNAMKA", "Poznamka_br"}));
  t.Close();
  const auto rows = Rows(fx.Data("POR_POZN.DB"));
  ASSERT_EQ(rows.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[size_t(i)].at("POZNAMKA"), "popis " + std::to_string(i + 1));
  EXPECT_EQ(Rows(fx.Data("ODDELENI.DB")).size(), 0u);
}

TEST_F(VyberTest, ValueThatDoesNotConvertIsReportedOnceAndTheDivisionUnderWayIsPutBack) {
  using store::test::F;
  SourceWithColumnX("abc");
  Ovr98Fixture::Create(fx.Data("PS.DB"),
                       {F("VAZBA", db::FieldType::Number), F("PSK", db::FieldType::Alpha, 3),
                        F("ID", db::FieldType::Number), F("X", db::FieldType::Number)},
                       3);
  Show();
  window->ButOddClick();
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Chyba při kopírování řádku tabulky PS.DB ve sloupciX");
  window->ButVse->Click();
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(r.Requests.size(), 1u);
  EXPECT_FALSE(Application().Terminated());
  delete window;
  window = nullptr;
  for (const char* f : {"ODDELENI.DB", "DILEC.DB", "POROST.DB", "PS.DB"}) EXPECT_EQ(Rows(fx.Data(f)).size(), 0u) << f;
}

// "Všechna data" tells over the load buttons which division it is copying,
// and the label gets its caption back at the end.
TEST_F(VyberTest, AllDataShowsTheDivisionItIsCopying) {
  AddFullDivision(SrcDir, 7, 100);
  AddFullDivision(SrcDir, 8, 200);
  Show();
  std::vector<std::string> shown;
  window->Cil->TB_ODD.AfterPost = [&](db::TDataSet&) { shown.push_back(window->Label2->Caption()); };
  window->ButVse->Click();
  EXPECT_EQ(shown, (std::vector<std::string>{"Kopíruji oddělení 7", "Kopíruji oddělení 8"}));
  EXPECT_EQ(window->Label2->Caption(), "N a č í t a t");
  EXPECT_EQ(Rows(fx.Data("ODDELENI.DB")).size(), 2u);
}
