// Maintenance of units in the SQL schema: the small dialogs, the row copy
// under another unit key, copying, renumbering and deleting a unit from the
// unit list, and the parts window that copies, moves and deletes parts
// inside one transaction. On SQLite and (when the test server runs) on
// PostgreSQL.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "SqlPlanTestSupport.h"
#include "db/Query.h"
#include "db/Table.h"
#include "exchange/FDtbVyb.h"
#include "exchange/SqlRowCopy.h"
#include "exchange/SqlTransferDialogs.h"
#include "rtl/Dialogs.h"
#include "rtl/System.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"

using namespace sqltest;

namespace {

// Stands in for the user at the modal dialogs, one step per dialog shown.
class TMaintenanceDialogs {
 public:
  // Installs a global runner that holds this object's address, so one instance at a time can be in
  // charge.
  TMaintenanceDialogs() {
    SetSqlDialogRunner([this](TForm& dialog) {
      Captions.push_back(dialog.Caption());
      // With no step left the test fails, but the runner returns instead of running anything, so
      // an unexpected dialog can't block the run.
      if (steps_.empty()) {
        ADD_FAILURE() << "Unexpected dialog " << dialog.Caption();
        return;
      }
      // The step is taken off the queue before it runs, so a step that opens another dialog gets
      // the following one and not itself again.
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step(dialog);
    });
  }
  // Takes the runner away, because it would otherwise keep a pointer to a destroyed object.
  ~TMaintenanceDialogs() { SetSqlDialogRunner({}); }
  void Then(std::function<void(TForm&)> step) { steps_.push_back(std::move(step)); }
  // "Zadej LHC" answered with a key (OK) or Storno.
  void Key(const std::string& kod, const std::string& id) {
    // The texts are captured by value, as the step runs long after Key has returned. The cast to a
    // reference throws if another kind of dialog appears, so a wrong order of dialogs doesn't pass
    // unnoticed.
    Then([kod, id](TForm& d) {
      auto& dialog = dynamic_cast<TFVybLHCID&>(d);
      dialog.ELHC_KOD->SetText(kod);
      dialog.ELHC_KOD_ID->SetText(id);
      ControlByName<TButton>(dialog, "BOK").Click();
    });
  }
  void Storno() {
    Then([](TForm& d) { ControlByName<TButton>(d, "BStorno").Click(); });
  }
  // "Ukončení transakce": ANO or NE.
  void EndAnswer(bool yes) {
    Then([yes](TForm& d) { ControlByName<TButton>(d, yes ? "BAno" : "BNe").Click(); });
  }
  // Belongs at the end of a test: steps that remain mean that an expected dialog was never shown.
  bool AllUsed() const { return steps_.empty(); }
  std::vector<std::string> Captions;

 private:
  std::deque<std::function<void(TForm&)>> steps_;
};

}  // namespace

TEST(SqlTransferDialogs, TheKeyDialogTrimsAndAcceptsOnlyIntegers) {
  // The dialogs are built on Qt widgets, which need the application object to exist first.
  EnsureQtApplication();
  TMaintenanceDialogs dialogs;
  TFVybLHCID dialog;
  EXPECT_EQ(dialog.Caption(), "Zadej LHC");
  dialogs.Key(" 12 ", "0");
  EXPECT_EQ(ShowSqlDialog(dialog), rtl::mrOk);
  EXPECT_TRUE(dialog.Ano);
  // The trimmed text is written back into the field, so callers can use the field directly as the
  // key.
  EXPECT_EQ(dialog.ELHC_KOD->Text(), "12");
  EXPECT_EQ(dialog.ELHC_KOD_ID->Text(), "0");

  // An empty second key or a letter: the message, and the dialog stays
  // (no result) until Storno.
  for (const auto& [kod, id] : {std::pair<std::string, std::string>{"12", ""}, {"1a", "0"}}) {
    rtl::test::Responder().Expect(rtl::mrOk, "Zadání není v pořádku.");
    // Structured bindings can't be captured by reference in a lambda before C++20, hence the
    // explicit copies of kod and id.
    dialogs.Then([&, kod = kod, id = id](TForm& d) {
      dialog.ELHC_KOD->SetText(kod);
      dialog.ELHC_KOD_ID->SetText(id);
      ControlByName<TButton>(d, "BOK").Click();
      // A refused OK leaves the result at mrNone, which is what keeps a modal dialog open. The
      // check is made inside the step, since Storno then overwrites the result.
      EXPECT_EQ(d.ModalResult(), rtl::mrNone) << kod << "/" << id;
      EXPECT_FALSE(dialog.Ano);
      ControlByName<TButton>(d, "BStorno").Click();
    });
    EXPECT_EQ(ShowSqlDialog(dialog), rtl::mrCancel);
    // The same dialog object returned true in its first round, so this also shows that the flag
    // doesn't survive into the next showing.
    EXPECT_FALSE(dialog.Ano);
  }
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST(SqlTransferDialogs, TheTransactionDialogMeansNoUnlessAnoIsPressed) {
  EnsureQtApplication();
  TMaintenanceDialogs dialogs;
  TFUkonTrans dialog;
  EXPECT_EQ(dialog.Caption(), "Ukončení transakce");
  dialogs.EndAnswer(true);
  ShowSqlDialog(dialog);
  EXPECT_TRUE(dialog.Ano);
  // Showing clears the flag; the close box leaves it cleared.
  dialogs.Then([](TForm&) {});
  EXPECT_EQ(ShowSqlDialog(dialog), rtl::mrCancel);
  EXPECT_FALSE(dialog.Ano);
  dialogs.EndAnswer(false);
  ShowSqlDialog(dialog);
  EXPECT_FALSE(dialog.Ano);
}

TEST(SqlTransferDialogs, TheDifferenceTableIsShownWithItsColumnsAndLeftAsItWas) {
  EnsureQtApplication();
  rtl::test::TempDir dir;
  db::TTable table;
  table.SetTableName(dir.File("ROZDIL.DB"));
  table.TableType = db::ttParadox;
  // One text field for each grid column, made from the same column list, so every column of the
  // window finds its field.
  for (const TColumn& c : FZobrTableColumns()) table.FieldDefs.Add(c.FieldName, db::ftString, 20);
  table.CreateTable();
  TMaintenanceDialogs dialogs;
  std::vector<std::string> labels;
  std::vector<TColumn> columns;
  // Runs while the window is up and copies labels and columns out, so that they can be compared
  // after ShowComparisonTable has returned.
  auto look = [&](TForm& d) {
    auto& w = dynamic_cast<TFZobrTable&>(d);
    labels = {w.LZdroj1->Caption(), w.LZdroj2->Caption(), w.LTabulka->Caption()};
    columns = w.DBGrid1->Columns();
    EXPECT_TRUE(table.Active());
  };
  dialogs.Then(look);
  ShowComparisonTable(table, "A", "B");
  EXPECT_FALSE(table.Active());  // opened for the window, closed again
  EXPECT_EQ(labels, (std::vector<std::string>{"Zdroj1 :\"A\"", "Zdroj2 :\"B\"",
                                              "Tabulka uložena v :\"" + dir.File("ROZDIL.DB") + "\""}));
  // Checks the first and the last of the 17 columns, which would shift if a column were added or
  // dropped.
  ASSERT_EQ(columns.size(), 17u);
  EXPECT_EQ(columns[0].FieldName, "Poznamka");
  EXPECT_EQ(columns[0].Width, 207);
  EXPECT_EQ(columns[16].FieldName, "Hodnota2");
  EXPECT_EQ(columns[16].Width, 146);
  table.Open();
  dialogs.Then(look);
  ShowComparisonTable(table, "A", "B");
  EXPECT_TRUE(table.Active());  // an open table stays open

  // The grid window closes its data set when told to.
  db::TDataSource source(&table);
  TF_Grid grid;
  grid.DBGrid1->SetDataSource(&source);
  grid.Show();
  grid.Close();
  // By default closing the grid window leaves its data set alone; closing it too has to be asked
  // for with CloseDataSetOnClose.
  EXPECT_TRUE(table.Active());
  grid.CloseDataSetOnClose = true;
  grid.Show();
  grid.Close();
  EXPECT_FALSE(table.Active());
  grid.DBGrid1->SetDataSource(nullptr);
}

TEST(SqlTransferDialogs, EachWindowShowsItsControlTable) {
  EnsureQtApplication();
  TFVybLHCID key;
  TFUkonTrans transaction;
  TFVyODDID oddId;
  TFZobrTable differences;
  TF_Grid grid;
  TFDtbVyb parts;
  // Pairs each window with the table that describes it, so one loop can check all six. The windows
  // are built but not shown.
  const std::pair<TForm*, const std::vector<TControlRow>*> windows[] = {
      {&key, &FVybLHCIDControls()},     {&transaction, &FUkonTransControls()}, {&oddId, &FVyODDIDControls()},
      {&differences, &FZobrTableControls()}, {&grid, &F_GridControls()},       {&parts, &FDtbVybControls()}};
  for (const auto& [form, rows] : windows) {
    for (const TControlRow& line : *rows) {
      auto* control = dynamic_cast<TControl*>(form->FindComponent(line.Name));
      ASSERT_NE(control, nullptr) << form->Caption() << " " << line.Name;
      EXPECT_TRUE(control->InheritsFrom(line.Class())) << line.Name;
      // Left and Top are compared for unaligned controls only, since an aligned control gets its
      // place from its parent's layout.
      if (line.Align == TAlign::alNone) {
        EXPECT_EQ(control->Left(), line.Left) << line.Name;
        EXPECT_EQ(control->Top(), line.Top) << line.Name;
      }
      if (line.Caption) {
        EXPECT_EQ(control->Caption(), line.Caption) << line.Name;
      }
    }
  }
  EXPECT_FALSE(parts.LMazano->Visible());
  EXPECT_EQ(parts.LMazano->Caption(), "Mazáno");
}

// The database cases ----------------------------------------------------------

namespace {

class SqlUnitMaintenanceTest : public SqlPlanTest {
 protected:
  void AddUnit(int kod, int id, const std::string& name) {
    ExecForm("INSERT INTO LHC (LHC_KOD, LHC_KOD_ID, LHC_NAZ) VALUES (" + std::to_string(kod) + "," +
             std::to_string(id) + ",'" + DoubledApostrophes(name) + "')");
  }
  // Makes a text fit for an SQL literal: 'U becomes ''U.
  static std::string DoubledApostrophes(const std::string& text) {
    std::string r;
    for (char c : text) r += c == '\'' ? std::string("''") : std::string(1, c);
    return r;
  }
  // The six key values in the order that the column lists of the helpers below use. Key(1, 0, 5,
  // 3, "A", "1") gives 1,0,5,3,'A','1'. The texts are not escaped, so they must not contain an
  // apostrophe.
  static std::string Key(int kod, int id, int odd, int oddId, const std::string& dil, const std::string& por) {
    return std::to_string(kod) + "," + std::to_string(id) + "," + std::to_string(odd) + "," + std::to_string(oddId) +
           ",'" + dil + "','" + por + "'";
  }
  // Each stand brings one PREKRYV row, so in these tests both tables should change together when
  // stands are copied or deleted.
  void AddStand(int kod, int id, int odd, int oddId, const std::string& dil, const std::string& por) {
    ExecForm("INSERT INTO POROST (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR) VALUES (" +
             Key(kod, id, odd, oddId, dil, por) + ")");
    ExecForm("INSERT INTO PREKRYV (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, KATEG_URC) VALUES (" +
             Key(kod, id, odd, oddId, dil, por) + ",1)");
  }
  // Adds the group and its storey "1". The text it's 1 carries an apostrophe, so that any copy
  // which builds SQL from values without care shows up.
  void AddGroup(int kod, int id, int odd, int oddId, const std::string& dil, const std::string& por,
                const std::string& psk) {
    ExecForm("INSERT INTO POROST_SKUP (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, PSK_TEXT) VALUES (" +
             Key(kod, id, odd, oddId, dil, por) + ",'" + psk + "','it''s " + psk + "')");
    ExecForm("INSERT INTO ETAZ (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ) VALUES (" +
             Key(kod, id, odd, oddId, dil, por) + ",'" + psk + "','1')");
  }
  void AddLand(int kod, int id, int odd, int oddId, const std::string& dil, const std::string& por) {
    ExecForm("INSERT INTO BEZLESI (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, BZL, BZL_ID) VALUES (" +
             Key(kod, id, odd, oddId, dil, por) + ",2,1)");
  }
  // A unit with a row in every detail table.
  void AddFullUnit(int kod, int id) {
    // One row per table, so the counts of a full unit are twelve ones, and a table forgotten by an
    // operation stands out by its position.
    AddUnit(kod, id, "Les " + std::to_string(kod));
    AddStand(kod, id, 1, 0, "A", "1");
    AddGroup(kod, id, 1, 0, "A", "1", "1");
    AddLand(kod, id, 1, 0, "A", "1");
    const std::string k = Key(kod, id, 1, 0, "A", "1");
    ExecForm("INSERT INTO MAJETEK (LHC_KOD, LHC_KOD_ID, MAJ_KOD) VALUES (" + std::to_string(kod) + "," +
             std::to_string(id) + ",101)");
    ExecForm("INSERT INTO PS_V_KU (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK) VALUES (" + k + ",'1')");
    ExecForm("INSERT INTO DREVINA (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ, DR_ID) VALUES (" + k +
             ",'1','1',1)");
    ExecForm("INSERT INTO DREV_ZALES (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ, ZAL_ID) VALUES (" + k +
             ",'1','1',1)");
    ExecForm("INSERT INTO SKODY (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ, DR_ID, POSKOZ_D) VALUES (" +
             k + ",'1','1',1,5)");
    ExecForm("INSERT INTO JINE_POZ (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, JP, JP_ID) VALUES (" + k + ",3,1)");
  }
  // The rows of a unit, table by table (LHC and the eleven detail tables).
  std::vector<int64_t> UnitRows(int kod, int id) {
    std::vector<int64_t> rows;
    // The order is part of the result: tests compare the whole vector, for instance with POROST
    // third and BEZLESI eleventh.
    for (const char* t : {"LHC", "MAJETEK", "POROST", "PREKRYV", "POROST_SKUP", "PS_V_KU", "ETAZ", "DREVINA",
                          "DREV_ZALES", "SKODY", "BEZLESI", "JINE_POZ"})
      rows.push_back(Count(t, "LHC_KOD=" + std::to_string(kod) + " and LHC_KOD_ID=" + std::to_string(id)));
    return rows;
  }
  void ListOn(int kod, int id) {
    form_->LocateUnit(kod, id);
    // A failed assertion leaves only this helper, not the test that called it; the failure is
    // still recorded.
    ASSERT_EQ(form_->QuLHC.FieldByName("LHC_KOD").AsInteger(), kod);
  }
  // Calls the handler directly, so it runs whether or not the button is enabled.
  void Click(TForm& form, const char* button) { ControlByName<TButton>(form, button).OnClick(nullptr); }
  // A count as the parts window's transaction sees it.
  int64_t CountIn(TFDtbVyb& window, const std::string& table, const std::string& where) {
    db::TQuery q;
    // Goes through the window's own connection and so sees rows that aren't committed yet. Count
    // and UnitRows are used for what remains once the transaction has ended.
    q.SetDatabaseName(window.UnitDatabaseName());
    q.SQL.Add("select count(*) from " + table + " where " + where);
    q.Open();
    return q.Fields(0).AsInteger();
  }
  // Opens the parts window of unit kod/id from the list.
  TFDtbVyb* OpenParts(int kod, int id) {
    form_->LocateUnit(kod, id);
    // A refused window adds nothing to the list, so an unchanged last entry is reported as null.
    // The list keeps ownership; the pointer returned is for use only.
    TFDtbVyb* before = form_->PartsWindows().empty() ? nullptr : form_->PartsWindows().back().get();
    form_->OpenPartsWindow();
    TFDtbVyb* after = form_->PartsWindows().empty() ? nullptr : form_->PartsWindows().back().get();
    return after == before ? nullptr : after;
  }
  // The list of the parts window on the row whose column `field` holds `value`.
  void Select(TFDtbVyb& window, int kind, const char* field, const std::string& value) {
    // The kinds used here are 1 for divisions, 2 for stands, 3 for groups and 4 for unstocked
    // land. The loop returns with the cursor on the match, and that row is what the buttons then
    // work on.
    window.SelectParts(kind);
    for (window.QuVyber.First(); !window.QuVyber.Eof(); window.QuVyber.Next())
      if (window.QuVyber.FieldByName(field).AsString() == value) return;
    ADD_FAILURE() << "no row with " << field << "=" << value;
  }
  // Lives as long as the test, so dialogs are answered by script from the start, including those
  // of windows closed at the end.
  TMaintenanceDialogs dialogs_;
};

INSTANTIATE_TEST_SUITE_P(Engines, SqlUnitMaintenanceTest,
                         ::testing::Values(db::AliasKind::SQLite, db::AliasKind::PostgreSQL),
                         [](const auto& info) { return info.param == db::AliasKind::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace

TEST_P(SqlUnitMaintenanceTest, ARowCopyBindsItsValuesAndRetriesWithOddIdMinusOne) {
  AddUnit(1, 0, "Zdroj");
  AddUnit(2, 0, "Cíl");
  AddStand(1, 0, 5, 3, "A", "1");
  AddStand(1, 0, 5, 3, "A", "2");
  AddGroup(1, 0, 5, 3, "A", "1", "1");
  AddStand(2, 0, 5, 7, "A", "1");  // the target holds stand A1 under ODD_ID 7

  db::TQuery source;
  source.SetDatabaseName("LHP_ORAC");
  source.SQL.Add("select * from POROST where LHC_KOD=1 order by POR");
  TRichEdit& log = *form_->RichEdit1;
  log.Lines().Clear();
  const uint64_t beeps = rtl::BeepCount();
  // Target unit 2/0 with ODD_ID 7 for the new rows. The query is handed over unopened. A row that
  // goes in on the second try is not a failure, so the result is 0.
  EXPECT_EQ(CopyQueryRows("POROST", 1, &log, "7", "0", "2", source, form_->Query1, nullptr, form_->LHP_DATABASE), 0);
  form_->LHP_DATABASE.Commit();
  // A1 failed with 7 and went in with -1; A2, the next row, with 7 again.
  EXPECT_EQ(Count("POROST", "LHC_KOD=2 and POR='1' and ODD_ID=-1"), 1);
  // The fallback to -1 is for one row; the requested ODD_ID applies again to the next.
  EXPECT_EQ(Count("POROST", "LHC_KOD=2 and POR='2' and ODD_ID=7"), 1);
  ASSERT_EQ(log.Lines().Count(), 2);
  EXPECT_EQ(log.Lines().Strings(0).rfind("Nelze provést 'INSERT into POROST VALUES (2,0,5,7, 'A' , '1' ", 0), 0u)
      << log.Lines().Strings(0);
  EXPECT_EQ(log.Lines().Strings(1), "Zkusím to nahrát s ODD_ID=-1");
  // One beep for the one failed attempt.
  EXPECT_EQ(rtl::BeepCount(), beeps + 1);

  // A text with an apostrophe is copied unchanged, an empty number stays
  // null; the log form doubles the apostrophe between blanks.
  source.Close();
  source.SQL.Clear();
  source.SQL.Add("select * from POROST_SKUP where LHC_KOD=1");
  source.Open();
  EXPECT_NE(RowCopyLogText("POROST_SKUP", "0", "2", "", source).find(" 'it''s 1' "), std::string::npos);
  // An empty ODD_ID leaves the source's own value in place, so the copy is found below with ODD_ID
  // 3.
  EXPECT_TRUE(InsertRowCopy(2, nullptr, form_->Query1, "POROST_SKUP", "0", "2", "", source));
  form_->LHP_DATABASE.Commit();
  EXPECT_EQ(Count("POROST_SKUP", "LHC_KOD=2 and PSK_TEXT='it''s 1' and PSK_P is null and ODD_ID=3"), 1);
}

TEST_P(SqlUnitMaintenanceTest, CopyingAUnitCommitsEveryHundredRowsAndStandsOnTheNewUnit) {
  AddUnit(1, 0, "Les 'U Lípy'");
  AddUnit(3, 0, "Jiný");
  std::string stands = "INSERT INTO POROST (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR) VALUES ";
  // All 250 stands go into one statement with many value lists, which is much quicker than 250
  // single inserts.
  for (int i = 1; i <= 250; ++i) stands += (i == 1 ? "" : ",") + ("(1,0,1,0,'A','" + std::to_string(i) + "')");
  ExecForm(stands);
  AddGroup(1, 0, 1, 0, "A", "1", "1");
  form_->LocateUnit(1, 0);
  ExpectLogin();  // the second connection
  dialogs_.Key("3", "0");  // taken: asked again
  rtl::test::Responder().Expect(rtl::mrOk, "Nelze zkopírovat. LHC_KOD \"3\", LHC_KOD_ID \"0\" již existuje. Zadej znovu.");
  dialogs_.Key("4", "1");
  Click(*form_, "BKopirujLHC");
  EXPECT_TRUE(dialogs_.AllUsed());
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(Count("POROST", "LHC_KOD=4 and LHC_KOD_ID=1"), 250);
  EXPECT_EQ(Count("LHC", "LHC_KOD=4 and LHC_KOD_ID=1 and LHC_NAZ='Les ''U Lípy'''"), 1);
  EXPECT_EQ(Count("POROST_SKUP", "LHC_KOD=4 and PSK_TEXT='it''s 1'"), 1);
  std::vector<std::string> porost;
  for (int i = 0; i < form_->RichEdit1->Lines().Count(); ++i) {
    std::string line = form_->RichEdit1->Lines().Strings(i);
    // The blank after POROST keeps the lines about POROST_SKUP out.
    if (line.find("POROST ") != std::string::npos) porost.push_back(line);
  }
  // 250 rows give commits at 100 and 200; the last 50 have no line of their own and are covered by
  // the closing one.
  EXPECT_EQ(porost, (std::vector<std::string>{"V tabulce POROST začínám kopírovat.",
                                              "V tabulce POROST 100 proveden commit",
                                              "V tabulce POROST 200 proveden commit",
                                              "V tabulce POROST jsem všechno zkopíroval."}));
  EXPECT_EQ(form_->QuLHC.FieldByName("LHC_KOD").AsInteger(), 4);
  EXPECT_EQ(form_->QuLHC.FieldByName("LHC_KOD_ID").AsInteger(), 1);
  // The copy works over a second connection, so Query1 must be back on the list's alias or later
  // operations would use the wrong one.
  EXPECT_EQ(form_->Query1.GetDatabaseName(), "LHP_ORAC");
  EXPECT_TRUE(ControlByName<TButton>(*form_, "BKopirujLHC").Enabled());
}

TEST_P(SqlUnitMaintenanceTest, RenumberingRefusesTakenKeysAndChangesAllTablesOrNone) {
  AddFullUnit(1, 0);
  AddUnit(2, 0, "Jiný");
  const std::vector<int64_t> all(12, 1);
  ListOn(1, 0);
  // Its own key and a taken key are refused; Storno ends without change.
  rtl::test::Responder().Expect(rtl::mrOk, "Nelze přejmenovat. LHC_KOD \"1\", LHC_KOD_ID \"0\" již existuje.");
  rtl::test::Responder().Expect(rtl::mrOk, "Nelze přejmenovat. LHC_KOD \"2\", LHC_KOD_ID \"0\" již existuje.");
  dialogs_.Key("1", "0");
  dialogs_.Key("2", "0");
  dialogs_.Storno();
  Click(*form_, "BPrecislujLHC");
  EXPECT_EQ(UnitRows(1, 0), all);

  // The third table's statement fails: every table keeps the old key.
  ExecForm("ALTER TABLE DREV_ZALES RENAME TO DREV_ZALES_X");
  dialogs_.Key("5", "2");
  // No text is given, as the wording of the error depends on the engine.
  rtl::test::Responder().Expect(rtl::mrOk);  // the engine's message
  Click(*form_, "BPrecislujLHC");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // The table gets its name back before the rows are counted, since UnitRows reads it as well.
  ExecForm("ALTER TABLE DREV_ZALES_X RENAME TO DREV_ZALES");
  EXPECT_EQ(UnitRows(1, 0), all);
  // No row may carry the new key either; checking the old key alone would miss rows that were
  // copied.
  EXPECT_EQ(UnitRows(5, 2), std::vector<int64_t>(12, 0));
  EXPECT_TRUE(ControlByName<TButton>(*form_, "BPrecislujLHC").Enabled());

  dialogs_.Key("5", "2");
  Click(*form_, "BPrecislujLHC");
  EXPECT_EQ(UnitRows(5, 2), all);
  EXPECT_EQ(UnitRows(1, 0), std::vector<int64_t>(12, 0));
  EXPECT_EQ(form_->QuLHC.FieldByName("LHC_KOD").AsInteger(), 5);
  EXPECT_TRUE(dialogs_.AllUsed());
}

TEST_P(SqlUnitMaintenanceTest, DeletingAUnitAsksAndDeletesAllTablesOrNone) {
  AddFullUnit(1, 0);
  // A second full unit shows that the deletion is limited to the chosen key.
  AddFullUnit(2, 0);
  const std::vector<int64_t> all(12, 1);
  ListOn(1, 0);
  rtl::test::Responder().Expect(rtl::mrNo, "bude nenávratně smazán (bez možnosti rollbacku). Mám to opravdu učinit ?");
  Click(*form_, "BZrusLHC");
  // The question names the unit by both keys and its name, so that the user sees what is about to
  // go.
  EXPECT_EQ(rtl::test::Responder().Requests.back().Lines[0], "LHC_KOD:1 ID:0  Les 1");
  EXPECT_EQ(UnitRows(1, 0), all);

  // The POROST statement fails: nothing is deleted.
  ExecForm("ALTER TABLE POROST RENAME TO POROST_X");
  rtl::test::Responder().Expect(rtl::mrYes, "bude nenávratně smazán");
  rtl::test::Responder().Expect(rtl::mrOk);  // the engine's message
  Click(*form_, "BZrusLHC");
  // Restored before counting, for the same reason as in the renumbering test.
  ExecForm("ALTER TABLE POROST_X RENAME TO POROST");
  EXPECT_EQ(UnitRows(1, 0), all);

  rtl::test::Responder().Expect(rtl::mrYes, "bude nenávratně smazán");
  Click(*form_, "BZrusLHC");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(UnitRows(1, 0), std::vector<int64_t>(12, 0));
  EXPECT_EQ(UnitRows(2, 0), all);
  EXPECT_EQ(form_->Edit1->Text(), "LHC smazáno");
  // The deleted unit was the current row; the list is read again and stands on the one that is
  // left.
  EXPECT_EQ(form_->QuLHC.FieldByName("LHC_KOD").AsInteger(), 2);
}

TEST_P(SqlUnitMaintenanceTest, ASecondPartsWindowForTheSameUnitIsRefused) {
  AddUnit(1, 0, "Zdroj");
  AddStand(1, 0, 1, 0, "A", "1");
  TFDtbVyb* first = OpenParts(1, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Caption(), "Výběry 1-0 Zdroj");
  EXPECT_TRUE(first->LHP_DATABASE.Connected());
  // A new window starts with the list of divisions.
  EXPECT_EQ(first->SelectionKind(), 1);
  rtl::test::Responder().Expect(rtl::mrOk,
                                "Nelze připojit databázi. Pravděpodobně se snažíš otevří podruhé stejný LHC.");
  EXPECT_EQ(OpenParts(1, 0), nullptr);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // Closing with nothing pending commits silently and frees the name.
  first->Close();
  EXPECT_FALSE(first->LHP_DATABASE.Connected());
  EXPECT_NE(OpenParts(1, 0), nullptr);
}

TEST_P(SqlUnitMaintenanceTest, CopyingAGroupCopiesAMissingStandFirstAndAnExistingStandIsRefused) {
  AddUnit(1, 0, "Zdroj");
  AddUnit(2, 0, "Cíl");
  AddStand(1, 0, 1, 0, "A", "1");
  AddGroup(1, 0, 1, 0, "A", "1", "1");
  AddStand(1, 0, 1, 0, "A", "2");
  // The target already holds stand A2 but not A1, so one source unit serves both the copy and the
  // refusal.
  AddStand(2, 0, 1, 0, "A", "2");
  TFDtbVyb* w = OpenParts(1, 0);
  ASSERT_NE(w, nullptr);

  Select(*w, 3, "PSK", "1");
  bool enabledMeanwhile = true;
  dialogs_.Then([&](TForm& d) {
    enabledMeanwhile = ControlByName<TButton>(*w, "ButDelete").Enabled();
    // The window is busy while the key dialog is up. Called directly, the handler must still do
    // nothing; a deletion would have no scripted answer and would change the counts.
    ControlByName<TButton>(*w, "ButDelete").OnClick(nullptr);  // starts nothing meanwhile
    auto& dialog = dynamic_cast<TFVybLHCID&>(d);
    dialog.ELHC_KOD->SetText("2");
    dialog.ELHC_KOD_ID->SetText("0");
    ControlByName<TButton>(d, "BOK").Click();
  });
  dialogs_.Then([](TForm& d) { ControlByName<TButton>(d, "BOK").Click(); });  // division 1 has ODD_ID 0 there
  Click(*w, "ButCopy");
  EXPECT_FALSE(enabledMeanwhile);
  EXPECT_TRUE(ControlByName<TButton>(*w, "ButDelete").Enabled());
  EXPECT_EQ(w->LODD_ID->Caption(), "0");
  EXPECT_EQ(w->LLHC_NAZcopy->Caption(), "Cíl");
  // The group was selected, not the stand. Its missing stand is copied as well, and the storey
  // below the group follows.
  EXPECT_EQ(CountIn(*w, "POROST", "LHC_KOD=2 and POR='1'"), 1);
  EXPECT_EQ(CountIn(*w, "POROST_SKUP", "LHC_KOD=2 and POR='1' and PSK_TEXT='it''s 1'"), 1);
  EXPECT_EQ(CountIn(*w, "ETAZ", "LHC_KOD=2 and POR='1'"), 1);
  EXPECT_EQ(w->Edit1->Text(), "Hotovo - Kopírování porostní skupiny proběhlo.");

  // A stand the target holds: the message, no row changes; moving it
  // deletes nothing in the source either.
  Select(*w, 2, "POR", "2");
  // No key dialog is scripted: the window keeps the target chosen by the previous copy until the
  // transaction ends.
  for (const char* button : {"ButCopy", "ButMove"}) {
    rtl::test::Responder().Expect(rtl::mrOk, "Nelze kopírovat, porost už existuje.");
    Click(*w, button);
    // Two rows are the one in the source and the one in the target. A copy would give three, and a
    // move that deleted its source would give one.
    EXPECT_EQ(CountIn(*w, "POROST", "POR='2'"), 2) << button;
    EXPECT_EQ(CountIn(*w, "PREKRYV", "POR='2'"), 2) << button;
  }
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());

  // ANO writes the copies for good.
  dialogs_.EndAnswer(true);
  rtl::test::Responder().Expect(rtl::mrOk, "Bude provedeno definitvní zapsání změn z poslední transakce.");
  Click(*w, "ButEnd");
  // Read over the list's connection, so the row is visible only because ANO committed it.
  EXPECT_EQ(Count("POROST_SKUP", "LHC_KOD=2"), 1);
  // Ending the transaction also forgets the target, so the next copy has to ask for the key again.
  EXPECT_EQ(w->LLHC_KODcopy->Caption(), "");
  EXPECT_TRUE(dialogs_.AllUsed());
}

TEST_P(SqlUnitMaintenanceTest, ADivisionTheTargetHoldsTwiceAsksForTheOddIdOfNewRows) {
  AddUnit(1, 0, "Zdroj");
  AddUnit(2, 0, "Cíl");
  AddStand(1, 0, 4, 0, "A", "1");
  AddGroup(1, 0, 4, 0, "A", "1", "1");
  // Division 4 exists in the target under ODD_ID 1 and 2, so the window can't tell which one is
  // meant and opens the second dialog.
  AddStand(2, 0, 4, 1, "B", "1");
  AddStand(2, 0, 4, 2, "B", "1");
  TFDtbVyb* w = OpenParts(1, 0);
  ASSERT_NE(w, nullptr);
  Select(*w, 1, "ODD", "4");
  dialogs_.Key("2", "0");
  std::vector<std::string> listed;
  std::string proposed, division;
  dialogs_.Then([&](TForm& d) {
    auto& dialog = dynamic_cast<TFVyODDID&>(d);
    db::TDataSet* ids = dialog.DataSource1.DataSet();
    for (ids->First(); !ids->Eof(); ids->Next()) listed.push_back(ids->Fields(0).AsString());
    proposed = dialog.EODD_IDNove->Text();
    division = dialog.LODD->Caption();
    // A value that is neither listed nor proposed: the user may open a new ODD_ID, and 5 must then
    // reach the stand, its category row and the group.
    dialog.EODD_IDNove->SetText("5");
    ControlByName<TButton>(d, "BOK").Click();
  });
  EXPECT_TRUE(w->ButCopyClick());
  EXPECT_EQ(listed, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(proposed, "1");
  EXPECT_EQ(division, "4");
  EXPECT_EQ(w->LODD_ID->Caption(), "5");
  EXPECT_EQ(CountIn(*w, "POROST", "LHC_KOD=2 and ODD_ID=5"), 1);
  EXPECT_EQ(CountIn(*w, "POROST_SKUP", "LHC_KOD=2 and ODD_ID=5"), 1);
  EXPECT_EQ(CountIn(*w, "PREKRYV", "LHC_KOD=2 and ODD_ID=5"), 1);

  // The check window sees the copied division before the commit.
  w->ShowCheckWindow();
  // The check window belongs to w and is gone once the transaction ends, so this pointer must not
  // be used after ButEnd.
  TFDtbVyb* check = w->CheckWindow();
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->Caption(), "Kontrola 2-0 Cíl");
  std::vector<std::string> divisions;
  for (check->QuVyber.First(); !check->QuVyber.Eof(); check->QuVyber.Next())
    divisions.push_back(check->QuVyber.FieldByName("ODD_ID").AsString());
  EXPECT_EQ(divisions, (std::vector<std::string>{"1", "2", "5"}));
  // The transaction is ended from the main parts window, so the check window hides the button.
  EXPECT_FALSE(ControlByName<TButton>(*check, "ButEnd").Visible());

  // NE drops every copy; the list is read again.
  dialogs_.EndAnswer(false);
  Click(*w, "ButEnd");
  EXPECT_EQ(w->CheckWindow(), nullptr);
  // The two rows left are the target's own stands with ODD_ID 1 and 2.
  EXPECT_EQ(CountIn(*w, "POROST", "LHC_KOD=2"), 2);
  EXPECT_EQ(CountIn(*w, "POROST_SKUP", "LHC_KOD=2"), 0);
  EXPECT_EQ(w->Edit1->Text(), "Změny z poslední transakce byly opět smazány.");
  EXPECT_TRUE(w->QuVyber.Active());
  EXPECT_TRUE(dialogs_.AllUsed());
}

TEST_P(SqlUnitMaintenanceTest, DeletingInThePartsWindow) {
  AddUnit(1, 0, "Zdroj");
  AddStand(1, 0, 1, 0, "A", "1");
  AddGroup(1, 0, 1, 0, "A", "1", "1");
  AddLand(1, 0, 1, 0, "A", "2");
  AddStand(1, 0, 1, 0, "A", "2");
  TFDtbVyb* w = OpenParts(1, 0);
  ASSERT_NE(w, nullptr);

  // Unstocked land is no stocked land.
  Select(*w, 4, "POR", "2");
  rtl::test::Responder().Expect(rtl::mrOk, "Bezlesí není porostní půda.");
  // This button deletes what lies on stocked land; on a row of unstocked land it shows the message
  // and leaves the row.
  Click(*w, "ButDeleteStocked");
  EXPECT_EQ(CountIn(*w, "BEZLESI", "LHC_KOD=1"), 1);

  // The last group of a stand: the stand is offered for deletion.
  Select(*w, 3, "PSK", "1");
  // Stand A1 loses its only group and has no other land, so the window offers to delete it too.
  // The answer yes removes the stand with its PREKRYV row.
  rtl::test::Responder().Expect(rtl::mrYes, "Mám jej smazat ?");
  Click(*w, "ButDelete");
  EXPECT_EQ(rtl::test::Responder().Requests.back().Lines[0],
            "Porost  1A1  neobsahuje žádnou POROST_SKUP,BEZLESI ani JINY_POZ.");
  EXPECT_EQ(CountIn(*w, "POROST_SKUP", "LHC_KOD=1"), 0);
  EXPECT_EQ(CountIn(*w, "ETAZ", "LHC_KOD=1"), 0);
  EXPECT_EQ(CountIn(*w, "POROST", "LHC_KOD=1 and POR='1'"), 0);
  EXPECT_EQ(CountIn(*w, "PREKRYV", "LHC_KOD=1 and POR='1'"), 0);
  EXPECT_TRUE(w->LMazano->Visible());
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());

  // Closing the window asks how to end the transaction: NE keeps everything.
  dialogs_.EndAnswer(false);
  w->Close();
  // The state as set up: one unit, two stands with one PREKRYV row each, one group with its
  // storey, one unstocked land, and nothing in the other tables.
  EXPECT_EQ(UnitRows(1, 0), (std::vector<int64_t>{1, 0, 2, 2, 1, 0, 1, 0, 0, 0, 1, 0}));
}

TEST_P(SqlUnitMaintenanceTest, AMoveWhoseRowsFailEvenWithOddIdMinusOneDeletesNothing) {
  AddUnit(1, 0, "Zdroj");
  AddUnit(2, 0, "Cíl");
  AddStand(1, 0, 1, 3, "A", "1");
  AddGroup(1, 0, 1, 3, "A", "1", "1");
  // The target holds the stand under the source's ODD_ID and under -1.
  AddStand(2, 0, 1, 3, "A", "1");
  // Together with the stand above this blocks both attempts: the row fails with its own ODD_ID 3
  // and again with -1. It also gives division 1 two ODD_IDs, so the dialog for it appears.
  AddStand(2, 0, 1, -1, "A", "1");
  TFDtbVyb* w = OpenParts(1, 0);
  ASSERT_NE(w, nullptr);
  Select(*w, 1, "ODD", "1");
  dialogs_.Key("2", "0");
  dialogs_.Then([](TForm& d) {
    auto& dialog = dynamic_cast<TFVyODDID&>(d);
    dialog.EODD_IDNove->SetText("");  // the rows keep their own ODD_ID
    ControlByName<TButton>(d, "BOK").Click();
  });
  rtl::test::Responder().Expect(
      rtl::mrOk, "Přesun nebyl proveden: některé řádky se nepodařilo zkopírovat. Zdroj nebyl smazán.");
  Click(*w, "ButMove");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(CountIn(*w, "POROST", "LHC_KOD=1"), 1);
  // The target has no such group, so the group row itself meets no clash there. The move still
  // deletes nothing, as one lost row is enough to keep the whole source.
  EXPECT_EQ(CountIn(*w, "POROST_SKUP", "LHC_KOD=1"), 1);
  EXPECT_NE(w->RichEdit1->Lines().Count(), 0);
  EXPECT_TRUE(ControlByName<TButton>(*w, "ButMove").Enabled());
  // Even a move that was refused may leave copied rows in the transaction, so closing still asks;
  // NE drops them.
  dialogs_.EndAnswer(false);
  w->Close();
  // Counted over the other connection after the rollback, which confirms the result outside the
  // window's transaction.
  EXPECT_EQ(Count("POROST", "LHC_KOD=1"), 1);
}
