/*
 * Checks how TOvr treats table rows when they are added, edited, posted, deleted or summed through
 * its datasets. A test builds an Ovr97Storey, writes any extra rows straight into the table files,
 * and only then calls Create, so the module opens on complete data. From there the test drives the
 * datasets and reads back fields, record counts and the current position. Messages the module is
 * expected to show are registered with the Responder before the step that raises them, and
 * AllAnswered confirms afterwards that they appeared.
 */
#include <gtest/gtest.h>

#include "Ovr97Fixture.h"
#include "Ovr98StructureSupport.h"
#include "store/Ovr97.h"
#include "store/TableRoutines.h"

using namespace store::test;

namespace {

using Named = std::vector<std::pair<std::string, db::Value>>;

// A directory with division 1 (IDs 11..15: storey 15) and three species rows
// of the storey, two of them with thinning rows.
struct Ovr97Storey {
  // The chain numbers its rows upwards from the base: with base 10, ODDELENI gets 11, DILEC 12,
  // POROST 13, PS 14 and ETAZ 15. The species rows hang on storey 15 with IDs 21 to 23, and the
  // thinning rows take 31 and 32, which leaves MD without one.
  Ovr97Storey() {
    fx.AddDivisionChain(1, 10);
    const char* species[] = {"SM", "BO", "MD"};
    for (int i = 0; i < 3; ++i)
      Ovr97Fixture::InsertNamed(fx.Data("DREVINA.DB"),
                                {{"VAZBA", N(15)}, {"ID", N(21 + i)}, {"DR_ZKR", T(species[i])}, {"BON_A", I(28)}});
    for (int i = 0; i < 2; ++i)
      Ovr97Fixture::InsertNamed(fx.Data("NAVRH.DB"), {{"Vazba", N(15)}, {"N_Druh_vykonu", I(11)}, {"ID", N(31 + i)},
                                                      {"N_Zkratka_dreviny", T(species[i])}});
  }
  // Kept apart from the constructor so that a test can still insert rows into the files before the
  // module opens them.
  void Create() {
    module = std::make_unique<TOvr>();
    module->FormCreate();
  }
  // Declared before the module, so it is destroyed after it: members go in reverse order, and the
  // tables must outlast their user.
  Ovr97Fixture fx;
  std::unique_ptr<TOvr> module;
};

// Walks the dataset to its end and leaves it there, so callers have to reposition before reading a
// current row.
std::vector<std::string> Ovr97Column(db::TDataSet& t, const char* column) {
  std::vector<std::string> v;
  for (t.First(); !t.Eof(); t.Next()) v.push_back(t.FieldByName(column).AsString());
  return v;
}

}  // namespace

TEST(Ovr97Rows, ANewSpeciesStartsAThinningRowUntilEverySpeciesHasOne) {
  Ovr97Storey s;
  s.Create();
  TOvr& m = *s.module;
  ASSERT_EQ(m.TB_ETAZ.FieldByName("ID").AsInteger(), 15);
  ASSERT_EQ(m.TB_NAVRH.RecordCount(), 2);
  // BK is the fourth species. Posting it is expected to add a thinning row by itself, taking the
  // count from 2 to 3.
  m.TB_DR.Append();
  m.TB_DR.FieldByName("VAZBA").SetAsInteger(15);
  m.TB_DR.FieldByName("ID").SetAsInteger(24);
  m.TB_DR.FieldByName("DR_ZKR").SetAsString("BK");
  m.TB_DR.Post();
  ASSERT_EQ(m.TB_NAVRH.RecordCount(), 3);
  // The new row has the first ID of the counter: it comes first in the view.
  EXPECT_EQ(Ovr97Column(m.TB_NAVRH, "N_Zkratka_dreviny"), (std::vector<std::string>{"BK", "SM", "BO"}));
  m.TB_NAVRH.First();
  EXPECT_EQ(m.TB_NAVRH.FieldByName("N_Druh_vykonu").AsInteger(), 11);
  EXPECT_EQ(m.TB_NAVRH.FieldByName("N_Nalehavost").AsInteger(), 2);  // the storey is 50 years old
  EXPECT_EQ(m.TB_NAVRH.FieldByName("Pocet_Zasahu").AsInteger(), 1);

  // One more row fits (four species), the fifth is refused.
  m.TB_NAVRH.Insert();
  // The count rises without a Post in the test. Four species now face four thinning rows, which is
  // the limit.
  EXPECT_EQ(m.TB_NAVRH.RecordCount(), 4);
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Nelze přidávat, chybí další dřevina.");
  m.TB_NAVRH.Insert();
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(m.TB_NAVRH.RecordCount(), 4);
  // dsEdit rather than dsInsert shows that the refused Insert left no half-made new row behind.
  EXPECT_EQ(m.TB_NAVRH.State(), db::dsEdit);
}

TEST(Ovr97Rows, AfforestationRowsAreCheckedBeforeTheyArePosted) {
  Ovr97Storey s;
  s.Create();
  TOvr& m = *s.module;
  struct Case { int kind; const char* species; bool posted; const char* message; };
  // A null message means the case must pass without any dialog, so kind 6 is dropped silently
  // while the unknown species XQZ is dropped with a message. An empty species is accepted.
  const Case cases[] = {
      {6, "SM", false, nullptr},
      {3, "XQZ", false, "Chybně zales.dřevina 1a1 01 \"XQZ\""},
      {3, "", true, nullptr},
      {2, "BK", true, nullptr},
  };
  int id = 40;
  auto& r = rtl::test::Responder();
  for (const Case& c : cases) {
    int64_t before = m.TB_ZAL.RecordCount();
    if (c.message) r.Expect(rtl::mrOk, c.message);
    PostIfEditing(m.TB_ZAL);
    m.TB_ZAL.Append();
    m.TB_ZAL.FieldByName("VAZBA").SetAsInteger(15);
    m.TB_ZAL.FieldByName("ID").SetAsInteger(++id);
    m.TB_ZAL.FieldByName("N_Druh_vykonu").SetAsInteger(c.kind);
    m.TB_ZAL.FieldByName("N_Zkratka_dreviny").SetAsString(c.species);
    m.TB_ZAL.FieldByName("N_Procento").SetAsInteger(40);
    // ZpZadTV follows the figure entered last: "1" after the percentage, "2" after the area.
    // Entering the percentage again below returns it to "1" before the Post.
    EXPECT_EQ(m.TB_ZAL.FieldByName("ZpZadTV").AsString(), "1");
    m.TB_ZAL.FieldByName("N_Plocha").SetAsFloat(1.005);
    EXPECT_EQ(m.TB_ZAL.FieldByName("ZpZadTV").AsString(), "2");
    m.TB_ZAL.FieldByName("N_Procento").SetAsInteger(40);
    m.TB_ZAL.Post();
    EXPECT_TRUE(r.AllAnswered()) << c.kind << c.species;
    EXPECT_EQ(m.TB_ZAL.RecordCount(), before + (c.posted ? 1 : 0)) << c.kind << c.species;
  }
  // The area was rounded without changing the entry mode.
  m.TB_ZAL.Last();
  EXPECT_DOUBLE_EQ(m.TB_ZAL.FieldByName("N_Plocha").AsFloat(), 1.0);
  EXPECT_EQ(m.TB_ZAL.FieldByName("ZpZadTV").AsString(), "1");
}

TEST(Ovr97Rows, StoreyAndStandGroupValuesAreCompletedOnEntry) {
  Ovr97Storey s;
  s.Create();
  TOvr& m = *s.module;
  // HS 20 takes the rotation values of the nearest management set at or after it (21).
  m.TB_ETAZ.Edit();
  m.TB_ETAZ.FieldByName("HS").SetAsInteger(20);
  EXPECT_EQ(m.TB_ETAZ.FieldByName("OBMYTI").AsInteger(), 110);
  EXPECT_EQ(m.TB_ETAZ.FieldByName("OBN_DOBA").AsInteger(), 30);
  EXPECT_EQ(m.TB_ETAZ.FieldByName("POC_OBNOVY").AsInteger(), 3);
  EXPECT_EQ(m.TB_ETAZ.FieldByName("MZD").AsInteger(), 7);
  m.TB_ETAZ.FieldByName("ETAZ_PP").SetAsFloat(2.346);
  m.TB_ETAZ.Post();
  EXPECT_DOUBLE_EQ(m.TB_ETAZ.FieldByName("ETAZ_PP").AsFloat(), 2.35);

  // An empty stand-group designation becomes "vv"; the area is rounded quietly.
  int changes = 0;
  // Counts change events: the assignment below fires one, and the rounding of 1.234 to 1.23 must
  // not add a second.
  m.TB_SK.FieldByName("PSK_P").OnChange = [&](db::TField&) { ++changes; };
  m.TB_SK.Edit();
  m.TB_SK.FieldByName("PSK").SetAsString("");
  m.TB_SK.FieldByName("PSK_P").SetAsFloat(1.234);
  ASSERT_EQ(changes, 1);
  m.TB_SK.Post();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(m.TB_SK.FieldByName("PSK").AsString(), "vv");
  EXPECT_DOUBLE_EQ(m.TB_SK.FieldByName("PSK_P").AsFloat(), 1.23);
  // The handler refers to a local counter that is destroyed before the module, so it is detached
  // first.
  m.TB_SK.FieldByName("PSK_P").OnChange = nullptr;
}

TEST(Ovr97Rows, NewRowsAreLinkedToTheirParentsWithNewIds) {
  Ovr97Storey s;
  s.Create();
  TOvr& m = *s.module;
  m.AppendJinePozRow();
  EXPECT_EQ(m.Tb_jine.FieldByName("VAZBA").AsInteger(), 11);
  EXPECT_EQ(m.Tb_jine.FieldByName("ID").AsInteger(), 1);
  EXPECT_EQ(m.Tb_jine.State(), db::dsEdit);
  m.Tb_jine.Post();
  m.AppendJinePozRow();
  EXPECT_EQ(m.Tb_jine.FieldByName("ID").AsInteger(), 2);

  // A second damage row of one kind under one species is dropped with the message.
  m.TB_DR.First();
  m.AppendPoskozRow();
  m.Tb_Poskoz.FieldByName("Druh_poskozeni").SetAsInteger(3);
  m.Tb_Poskoz.Post();
  m.AppendPoskozRow();
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "U jedné dřeviny se nemůže vyskytovat dvakrát stejny druh poškozeni. Ruším poslední řádek.");
  m.Tb_Poskoz.FieldByName("Druh_poskozeni").SetAsInteger(3);
  m.Tb_Poskoz.Post();
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(m.Tb_Poskoz.RecordCount(), 1);
  EXPECT_EQ(m.Tb_Poskoz.FieldByName("VAZBA").AsInteger(), 21);

  m.AppendOddeleniRow();
  EXPECT_EQ(m.TB_ODD.FieldByName("VAZBA").AsInteger(), 1);
  // New IDs come from the counter, not from the highest ID present: division 11 already exists,
  // yet the new row gets 6.
  EXPECT_EQ(m.TB_ODD.FieldByName("ID").AsInteger(), 6);  // the counter stood at 5
}

TEST(Ovr97Rows, DeletingADivisionRemovesEverythingBelowItButFarProposalRows) {
  Ovr97Storey s;
  // The second chain, IDs 101 to 105, must survive the deletion untouched.
  s.fx.AddDivisionChain(2, 100);
  auto& fx = s.fx;
  for (const char* file : {"JINE_POZ.DB", "OST_POZ.DB"}) {
    Ovr97Fixture::InsertNamed(fx.Data(file), {{"VAZBA", N(11)}, {"ID", N(1)}});
    Ovr97Fixture::InsertNamed(fx.Data(file), {{"VAZBA", N(101)}, {"ID", N(2)}});
  }
  // Same storey and kind as rows 31 and 32, which are deleted; the high ID is what keeps this one.
  Ovr97Fixture::InsertNamed(fx.Data("NAVRH.DB"), {{"Vazba", N(15)}, {"N_Druh_vykonu", I(11)}, {"ID", N(950000)}});
  Ovr97Fixture::InsertNamed(fx.Data("NAVRH.DB"), {{"Vazba", N(15)}, {"N_Druh_vykonu", I(12)}, {"ID", N(33)}});
  Ovr97Fixture::InsertNamed(fx.Data("NAVRH.DB"), {{"Vazba", N(15)}, {"N_Druh_vykonu", I(3)}, {"ID", N(34)}});
  Ovr97Fixture::InsertNamed(fx.Data("POSKOZ.DB"), {{"VAZBA", N(21)}, {"Druh_poskozeni", I(1)}});
  Ovr97Fixture::InsertNamed(fx.Data("BEZLESI.DB"), {{"VAZBA", N(13)}, {"ID", N(1)}, {"BZL", N(3)}});
  Ovr97Fixture::InsertNamed(fx.Data("POR_POZN.DB"), {{"VAZBA", N(13)}, {"ID", N(1)}});
  Ovr97Fixture::InsertNamed(fx.Data("PS_POZN.DB"), {{"VAZBA", N(14)}, {"ID", N(1)}});
  s.Create();
  TOvr& m = *s.module;
  m.LocateDivisionChain(1, "a", "1");
  // Stops the test unless division 11 is current, because the deletion acts on the current row.
  ASSERT_EQ(m.TB_ODD.FieldByName("ID").AsInteger(), 11);
  m.DeleteDivisionRow();
  // Closes the module before the files are read, so the checks see what was really stored.
  s.module.reset();

  auto ids = [&](const char* file) {
    std::vector<std::string> v;
    for (const auto& [id, row] : ReadTableRows(fx.Data(file))) v.push_back(id);
    return v;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(ids("ODDELENI.DB"), V{"101"});
  EXPECT_EQ(ids("DILEC.DB"), V{"102"});
  EXPECT_EQ(ids("POROST.DB"), V{"103"});
  EXPECT_EQ(ids("PS.DB"), V{"104"});
  EXPECT_EQ(ids("ETAZ.DB"), V{"105"});
  EXPECT_EQ(ids("JINE_POZ.DB"), V{"2"});
  EXPECT_EQ(ids("OST_POZ.DB"), V{"2"});
  EXPECT_EQ(ids("NAVRH.DB"), V{"950000"});
  EXPECT_TRUE(ids("DREVINA.DB").empty());
  EXPECT_TRUE(ids("POSKOZ.DB").empty());
  EXPECT_TRUE(ids("BEZLESI.DB").empty());
  EXPECT_TRUE(ids("POR_POZN.DB").empty());
  EXPECT_TRUE(ids("PS_POZN.DB").empty());

  // Emptying the directory removes the rest.
  TOvr again;
  again.FormCreate();
  again.DeleteAllDivisions();
  EXPECT_TRUE(again.TB_ODD.IsEmpty());
}

TEST(Ovr97Rows, ThePrintingProgramsSumsKeepTheCurrentRows) {
  Ovr97Storey s;
  auto& fx = s.fx;
  // A second stand group and unstocked land in stand 13, a second stand without groups.
  Ovr97Fixture::InsertNamed(fx.Data("PS.DB"), {{"VAZBA", N(13)}, {"ID", N(16)}, {"PSK", T("1b")}, {"PSK_P", N(1.5)},
                                               {"PSK_V", N(1.6)}});
  Ovr97Fixture::InsertNamed(fx.Data("BEZLESI.DB"),
                            {{"VAZBA", N(13)}, {"ID", N(1)}, {"BZL", N(3)}, {"BZL_P", N(0.25)}, {"BZL_V", N(0.3)}});
  Ovr97Fixture::InsertNamed(fx.Data("POROST.DB"), {{"VAZBA", N(12)}, {"POR", T("2")}, {"ID", N(17)}});
  Ovr97Fixture::InsertNamed(fx.Data("BEZLESI.DB"),
                            {{"VAZBA", N(17)}, {"ID", N(2)}, {"BZL", N(1)}, {"BZL_P", N(9)}, {"BZL_V", N(9)}});
  // The character code serves as the ID, 65 for A and 66 for B, which keeps the two rows distinct.
  for (const char* k : {"A", "B"})
    Ovr97Fixture::InsertNamed(fx.Data("PREKRYV.DB"), {{"VAZBA", N(13)}, {"ID", N(k[0])}, {"Ktg_str", T(k)}});
  Ovr97Fixture::InsertNamed(fx.Data("POSKOZ.DB"), {{"VAZBA", N(22)}, {"Druh_poskozeni", I(1)}});
  Ovr97Fixture::InsertNamed(fx.Data("POSKOZ.DB"), {{"VAZBA", N(22)}, {"Druh_poskozeni", I(2)}});
  s.Create();
  TOvr& m = *s.module;
  // Moves off the first species, so that finding row 23 still current after the sums proves the
  // position was kept.
  m.TB_DR.Last();

  double p = 0, v = 0;
  // Group 1b and the land of stand 13 give 1.5 + 0.25 = 1.75 and 1.6 + 0.3 = 1.9. The last
  // argument decides whether the BEZLESI land is counted.
  SumStandAreas97(m, p, v, true);
  EXPECT_DOUBLE_EQ(p, 1.75);
  EXPECT_DOUBLE_EQ(v, 1.9);
  // The results replace the old values of p and v instead of adding to them: 1.75 becomes 1.5.
  SumDivisionAreas97(m, p, v, false);
  EXPECT_DOUBLE_EQ(p, 1.5);  // the stand without groups gives nothing, its land included
  SumDivisionAreas97(m, p, v, true);
  EXPECT_DOUBLE_EQ(p, 1.75);
  EXPECT_EQ(m.TB_Porost.FieldByName("ID").AsInteger(), 13);
  EXPECT_EQ(m.TB_SK.FieldByName("ID").AsInteger(), 14);
  EXPECT_EQ(m.TB_DR.FieldByName("ID").AsInteger(), 23);

  std::string text;
  JoinStandCategories97(m, text);
  EXPECT_EQ(text, "A/B");

  // From BO (two damage rows) to MD: 2 + 1 lines.
  m.TB_DR.First();
  m.TB_DR.Next();
  // Counting starts at the current species, so SM is left out. MD has no damage rows but still
  // takes one line.
  EXPECT_EQ(StoreyPrintLineCount97(m), 3);
  EXPECT_EQ(m.TB_DR.FieldByName("DR_ZKR").AsString(), "BO");
  EXPECT_GT(BonRFromBonA84(m), 0);
  m.TB_DR.Edit();
  // The value is read from the open edit: 28 gave a positive result, 51 gives 0. Cancel then
  // discards the change.
  m.TB_DR.FieldByName("BON_A").SetAsInteger(51);
  EXPECT_EQ(BonRFromBonA84(m), 0);
  m.TB_DR.Cancel();
}
