/*
 * Drives a TOvr98 module against real table files in a fixture folder and checks which proposal,
 * species, storey, damage, land and division rows it shows, adds, refuses or deletes. A test seeds
 * the tables first and then calls FormCreate; after that it acts through the module's datasets or
 * methods. Results are read from the open datasets or from the files on disk. IDs follow a counter
 * in ID.DB, so the seeded counter decides the next ID, and AddDivisionChain(12, 10) gives the IDs
 * 11 to 15 from division down to storey.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Ovr98Fixture.h"
#include "Ovr98StructureSupport.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"

using namespace store::test;
using db::FieldType;

namespace {

// NAVRH with the columns the proposal events fill.
void CreateProposalTable(const Ovr98Fixture& fx, const std::vector<db::Record>& rows) {
  // The order of the columns matters. The first three form the key, Proposal fills its values by
  // position, and the index test refers to the species as column 3, counted from zero.
  Ovr98Fixture::Create(fx.Data("NAVRH.DB"),
                       {F("Vazba", FieldType::Number), F("N_Druh_vykonu", FieldType::Short), F("ID", FieldType::Number),
                        F("N_Zkratka_Dreviny", FieldType::Alpha, 3), F("N_NALEHAVOST", FieldType::Short),
                        F("N_OBJEM", FieldType::Number), F("N_PLOCHA", FieldType::Number),
                        F("POCET_ZASAHU", FieldType::Short), F("DUVOD", FieldType::Short),
                        F("ZpZadTV", FieldType::Short)},
                       3, rows);
}

// The values must stay in the column order of CreateProposalTable. An empty species is read back
// from the file as "<null>", and the last column is left null.
db::Record Proposal(int storey, int kind, int id, const std::string& species, double area = 0) {
  return {N(storey), I(kind), N(id), T(species), I(1), N(0), N(area), I(1), I(0), db::Value()};
}

// Changes row 0 only, so it fits a fixture with a single storey. It has to run before the module
// is created, and the flush puts the new age in the file that the module will open.
void SetStoreyAge(const Ovr98Fixture& fx, int age) {
  auto etaz = db::TableFile::Open(fx.Data("ETAZ.DB"));
  db::Record row = etaz->Read(0);
  row[3] = I(age);
  etaz->Update(0, row);
  etaz->Flush();
}

// Gives an empty string when the dataset has no current row, which the stand deletion test uses to
// see that no stand is left.
std::string Text(db::TDataSet& ds, const char* field) { return ds.FieldByName(field).AsString(); }

// Looks in the file, not in an open dataset, so a row still waiting in an insert is not found. The
// ID is compared as text.
bool RowsContain(const std::string& path, const std::string& id) { return ReadTableRows(path).count(id) > 0; }

}  // namespace

// The ranges run over the key (VAZBA, kind, ID): the afforestation view's
// bound of 900000 holds for its last kind, 7.
TEST(Ovr98Rows, TheFourViewsHideRowsAbove900000AndThePlainViewShowsThem) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);  // storey 15
  // Kinds 10, 11 and 12 each get one ID below the bound and one above. For afforestation the key
  // compares kind before ID: (3, 103) lies inside a range ending at (7, 900000), while (7, 900004)
  // lies just past it.
  CreateProposalTable(fx, {Proposal(15, 10, 100, "SM"), Proposal(15, 10, 900001, "SM"), Proposal(15, 11, 101, "SM"),
                           Proposal(15, 11, 900002, "BK"), Proposal(15, 12, 102, ""), Proposal(15, 12, 900003, ""),
                           Proposal(15, 3, 103, "BK"), Proposal(15, 7, 900004, "BK")});
  TOvr98 module;
  module.FormCreate();
  for (db::TTable* view : {&module.TB_TEZOB, &module.TB_NAVRH, &module.TB_Pror, &module.TB_ZAL})
    EXPECT_EQ(view->RecordCount(), 1) << view->Name;
  EXPECT_EQ(module.Tb_navrh1.RecordCount(), 8);
}

TEST(Ovr98Rows, ASecondSpeciesGetsAThinningRowWhoseUrgencyFollowsTheStoreyAge) {
  // The two ages sit on either side of the limit: 40 still gives urgency 1, and 41 gives 2.
  struct Case { int age; const char* urgency; } cases[] = {{40, "1"}, {41, "2"}};
  for (const Case& c : cases) {
    Ovr98Fixture fx;
    fx.AddDivisionChain(12, 10);
    SetStoreyAge(fx, c.age);
    Ovr98Fixture::Insert(fx.Data("DREVINA.DB"), {N(15), N(20), T("SM")});
    CreateProposalTable(fx, {Proposal(15, 11, 100, "SM")});
    // The counter matches the highest proposal ID in use, so the added row must get 101 and cannot
    // collide with row 100.
    Ovr98Fixture::Insert(fx.Data("ID.DB"), {T("NAVRH"), N(100)});
    TOvr98 module;
    module.FormCreate();
    ASSERT_EQ(module.TB_NAVRH.RecordCount(), 1);
    // The species is added through the dataset alone. Posting it is what makes the module add the
    // thinning row, so no proposal method is called here.
    module.TB_DR.Append();
    module.TB_DR.FieldByName("VAZBA").SetAsInteger(15);
    module.TB_DR.FieldByName("ID").SetAsInteger(21);
    module.TB_DR.FieldByName("DR_ZKR").SetAsString("BK");
    module.TB_DR.Post();
    ASSERT_EQ(module.TB_NAVRH.RecordCount(), 2) << c.age;
    // Locate also makes the new row current, and the checks below read their fields from it.
    ASSERT_TRUE(module.TB_NAVRH.Locate("N_Zkratka_Dreviny", {T("BK")}));
    EXPECT_EQ(Text(module.TB_NAVRH, "N_NALEHAVOST"), c.urgency) << c.age;
    EXPECT_EQ(Text(module.TB_NAVRH, "ID"), "101");
    EXPECT_EQ(Text(module.TB_NAVRH, "VAZBA"), "15");
    EXPECT_EQ(module.TB_TEZOB.RecordCount(), 0);  // no final-cut rows: none is added
  }
}

TEST(Ovr98Rows, AnAppendedSpeciesRowIsLinkedToTheStoreyWithTheNextIdOnDisk) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  Ovr98Fixture::Insert(fx.Data("ID.DB"), {T("DREVINA"), N(40)});
  TOvr98 module;
  module.FormCreate();
  module.AppendSpeciesRow();
  // The row waits for its values and is posted once, with them.
  EXPECT_EQ(module.TB_DR.State(), db::dsInsert);
  EXPECT_EQ(Text(module.TB_DR, "VAZBA"), "15");
  EXPECT_EQ(Text(module.TB_DR, "ID"), "41");
  // The ID is taken in ID.DB as soon as the row is appended, while the species row itself is not
  // yet posted.
  EXPECT_EQ(ReadTableRows(fx.Data("ID.DB")).at("41").at("Tabulka"), "DREVINA");
  module.TB_DR.FieldByName("DR_ZKR").SetAsString("BK");
  module.TB_DR.Post();
  module.TB_DR.FlushBuffers();
  EXPECT_TRUE(RowsContain(fx.Data("DREVINA.DB"), "41"));
}

// A storey appended to a group linked after every stored storey waits for
// its values and is posted once, filled; next to storeys of its group or
// before a later group's it is posted blank at once, as a row whose place
// its values decide. Either way the storey table's files end as they do
// when the row is posted blank and filled afterwards.
TEST(Ovr98Rows, AStoreyRowWaitsForItsValuesOnlyWhereItGoesAfterEveryStoredRow) {
  // The runs are compared byte for byte, so the creation time has to be the same in both.
  db::SetFixedCreationTime(1609459200);
  struct Case {
    int odd, group;
    bool waits;
  };
  // Stored storeys have the keys (14, 15) and (24, 25). A row (30, 41) follows both and its group
  // has no storey, so it waits. (14, 41) falls before group 24, and (24, 41) would come last but
  // joins a storey of its own group, so both are posted at once.
  for (const Case c : {Case{12, 30, true}, Case{12, 14, false}, Case{13, 24, false}}) {
    SCOPED_TRACE("group " + std::to_string(c.group));
    // The storey files after a storey "02" is added to the group, through
    // AppendStoreyRow or posted blank first.
    auto storeyFiles = [&](bool blankFirst) {
      Ovr98Fixture fx;
      fx.AddDivisionChain(12, 10);  // group 14 with storey 15
      fx.AddDivisionChain(13, 20);  // group 24 with storey 25
      // A third group under stand 13, with no storey, whose ID 30 is higher than the link of any
      // stored storey.
      Ovr98Fixture::Insert(fx.Data("PS.DB"), {N(13), T("2a"), N(30)});
      Ovr98Fixture::Insert(fx.Data("ID.DB"), {T("ETAZ"), N(40)});
      TOvr98 module;
      module.FormCreate();
      module.GotoStandChain(c.odd, "a", "1");
      // The group must be current before the append, because AppendStoreyRow takes no argument and
      // links the storey to the current group.
      EXPECT_TRUE(module.TB_SK.Locate("ID", {N(c.group)}));
      db::TTable& t = module.TB_ETAZ;
      // The reference run: the blank row is posted with link and ID only, then reopened, so that
      // the same filling code below serves both runs.
      if (blankFirst) {
        t.Append();
        t.FieldByName("VAZBA").SetAsFloat(c.group);
        t.FieldByName("ID").SetAsFloat(41);
        t.Post();
        t.Edit();
      } else {
        module.AppendStoreyRow();
        EXPECT_EQ(t.State(), c.waits ? db::dsInsert : db::dsEdit);
        EXPECT_EQ(RowsContain(fx.Data("ETAZ.DB"), "41"), !c.waits);
      }
      t.FieldByName("ETAZ").SetAsString("02");
      t.FieldByName("VEK").SetAsInteger(30);
      t.Post();
      t.FlushBuffers();
      const TableRows rows = ReadTableRows(fx.Data("ETAZ.DB"));
      EXPECT_EQ(rows.at("41").at("ETAZ"), "02");
      EXPECT_EQ(rows.at("41").at("VAZBA"), std::to_string(c.group));
      std::map<std::string, std::string> files;
      // The prefix with its dot picks the table and its companion files whatever the case of their
      // names. ID.DB stays out of the comparison, as the reference run sets its ID by hand.
      for (auto& [name, bytes] : FolderBytes(fx.DataDir))
        if (rtl::UpperCase(name).rfind("ETAZ.", 0) == 0) files[name] = bytes;
      return files;
    };
    const auto appended = storeyFiles(false);
    // Two empty maps would compare as equal, so the comparison below means something only if files
    // were found.
    EXPECT_FALSE(appended.empty());
    EXPECT_TRUE(appended == storeyFiles(true));
  }
  // The setting outlives this test and would otherwise carry over to the tests that run after it.
  db::SetFixedCreationTime(0);
}

// A thinning row appended among the storey's proposal rows, as the species
// writer appends it (the views' row handlers detached), waits for its
// values and is posted once, filled, where its link, kind and ID put it;
// with an index on a column the writer fills (the species) it is posted
// blank at once. Either way the proposal table's files end as they do when
// the row is posted blank and filled afterwards.
TEST(Ovr98Rows, AThinningRowWaitsForItsValuesOnlyWhereItsIndexedColumnsAreGiven) {
  db::SetFixedCreationTime(1609459200);
  for (const bool bySpecies : {false, true}) {
    SCOPED_TRACE(bySpecies ? "indexed by species" : "keyed only");
    auto proposalFiles = [&](bool blankFirst) {
      Ovr98Fixture fx;
      fx.AddDivisionChain(12, 10);  // storey 15
      // The new row's key (15, 11, 41) falls between (15, 11, 32) and (15, 11, 50), so it goes
      // into the middle of the table and not at its end.
      CreateProposalTable(fx, {Proposal(15, 10, 31, "SM"), Proposal(15, 11, 32, "BK"), Proposal(15, 11, 50, "DB"),
                               Proposal(25, 11, 33, "SM")});
      if (bySpecies) {
        // The index is added and flushed before the module exists, and the exclusive handle is
        // released at the end of this block, so the module can open the table afterwards.
        auto navrh = db::TableFile::Open(fx.Data("NAVRH.DB"), db::OpenMode::Exclusive);
        db::IndexDef index;
        index.name = "N_Zkratka_Dreviny";
        index.fields = {3};
        navrh->AddIndex(index);
        navrh->Flush();
      }
      Ovr98Fixture::Insert(fx.Data("ID.DB"), {T("NAVRH"), N(40)});
      TOvr98 module;
      module.FormCreate();
      db::TTable& t = module.TB_NAVRH;
      // Done for both runs, so that neither appending nor posting starts the module's own row
      // handling and the files differ only by how the row was written.
      t.AfterInsert = t.BeforeInsert = t.AfterPost = nullptr;
      if (blankFirst) {
        t.Append();
        t.FieldByName("Vazba").SetAsFloat(15);
        t.FieldByName("N_Druh_vykonu").SetAsInteger(11);
        t.FieldByName("ID").SetAsFloat(41);
        t.Post();
        t.Edit();
      } else {
        module.AppendThinningRow();
        EXPECT_EQ(t.State(), bySpecies ? db::dsEdit : db::dsInsert);
        EXPECT_EQ(RowsContain(fx.Data("NAVRH.DB"), "41"), bySpecies);
        EXPECT_EQ(ReadTableRows(fx.Data("ID.DB")).at("41").at("Tabulka"), "NAVRH");
      }
      t.FieldByName("N_Zkratka_Dreviny").SetAsString("JD");
      // Writes the kind the row already has, so its key, and with it its place, does not change.
      t.FieldByName("N_Druh_vykonu").SetAsInteger(11);
      t.FieldByName("N_PLOCHA").SetAsFloat(1.5);
      t.Post();
      t.FlushBuffers();
      const TableRows rows = ReadTableRows(fx.Data("NAVRH.DB"));
      EXPECT_EQ(rows.at("41").at("N_Zkratka_Dreviny"), "JD");
      EXPECT_EQ(rows.at("41").at("Vazba"), "15");
      std::map<std::string, std::string> files;
      for (auto& [name, bytes] : FolderBytes(fx.DataDir))
        if (rtl::UpperCase(name).rfind("NAVRH.", 0) == 0) files[name] = bytes;
      return files;
    };
    const auto appended = proposalFiles(false);
    // The table has two files when only keyed, and the species index adds two more. The count also
    // shows that the index was really there in the second case.
    EXPECT_EQ(appended.size(), bySpecies ? 4u : 2u);
    EXPECT_TRUE(appended == proposalFiles(true));
  }
  db::SetFixedCreationTime(0);
}

TEST(Ovr98Rows, AfforestationRowsOfOtherKindsKeepTheirValuesAndAnUnknownSpeciesIsRefused) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  // Kinds 6 and 0 belong to the view but refuse changes to species and area, while kinds 3 and 4
  // accept them. The stored areas differ from the edited 9, so a change that slipped through would
  // show.
  CreateProposalTable(fx, {Proposal(15, 6, 100, "XX", 1.5), Proposal(15, 0, 101, "", 2.25),
                           Proposal(15, 3, 102, "SM", 1), Proposal(15, 4, 103, "BK", 1)});
  TOvr98 module;
  module.FormCreate();
  db::TTable& zal = module.TB_ZAL;
  ASSERT_EQ(zal.RecordCount(), 4);
  // The ASSERT inside needs a lambda that returns void, and a failure leaves only the lambda, not
  // the test.
  auto edit = [&](int id, const char* species, double area) {
    ASSERT_TRUE(zal.Locate("ID", {N(id)}));
    zal.Edit();
    zal.FieldByName("N_Zkratka_dreviny").SetAsString(species);
    zal.FieldByName("N_PLOCHA").SetAsFloat(area);
    zal.Post();
  };
  edit(100, "BK", 9);
  edit(101, "BK", 9);
  auto& r = rtl::test::Responder();
  // The answer has to be registered before the edit that opens the dialog. The text names the
  // storey by its whole path: division 12, "a", "1", storey 01.
  r.Expect(rtl::mrOk, "Chybně zales.dřevina 12a1 01 \"QQ\"");
  edit(102, "QQ", 9);
  EXPECT_TRUE(r.AllAnswered());
  edit(103, "JD", 1.234);
  TableRows rows = ReadTableRows(fx.Data("NAVRH.DB"));
  EXPECT_EQ(rows.at("100").at("N_Zkratka_Dreviny"), "XX");
  EXPECT_EQ(rows.at("100").at("N_PLOCHA"), "1.5");
  EXPECT_EQ(rows.at("101").at("N_Zkratka_Dreviny"), "<null>");
  EXPECT_EQ(rows.at("101").at("N_PLOCHA"), "2.25");
  EXPECT_EQ(rows.at("102").at("N_Zkratka_Dreviny"), "SM");
  EXPECT_EQ(rows.at("103").at("N_Zkratka_Dreviny"), "JD");
  // The area is stored with two decimals, so 1.234 becomes 1.23.
  EXPECT_EQ(rows.at("103").at("N_PLOCHA"), "1.23");
}

TEST(Ovr98Rows, ASecondDamageRowOfTheSameKindIsReportedAndRemoved) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  Ovr98Fixture::Insert(fx.Data("DREVINA.DB"), {N(15), N(20), T("SM")});
  Ovr98Fixture::Insert(fx.Data("POSKOZ.DB"), {N(20), I(3), N(0), T("3")});
  TOvr98 module;
  module.FormCreate();
  ASSERT_EQ(module.Tb_Poskoz.RecordCount(), 1);
  // Sets only the kind. The row still counts among the damage of the current species, so its link
  // is filled in without the test's help.
  auto add = [&](int kind) {
    module.Tb_Poskoz.Append();
    module.Tb_Poskoz.FieldByName("DRUH_POSKOZENI").SetAsInteger(kind);
    module.Tb_Poskoz.Post();
  };
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "U jedné dřeviny se nemůže vyskytovat dvakrát stejny druh poškozeni. Ruším poslední řádek.");
  add(3);
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(module.Tb_Poskoz.RecordCount(), 1);
  // After the refused row the dataset must still take another kind, so the count goes from 1 to 2.
  add(4);
  EXPECT_EQ(module.Tb_Poskoz.RecordCount(), 2);
  EXPECT_EQ(ReadTableRows(fx.Data("POSKOZ.DB")).size(), 2u);
}

TEST(Ovr98Rows, DeletingAStandWithoutGroupsRemovesItsLandRowsAndNotesButNotItsCategories) {
  Ovr98Fixture fx;
  // The chain is built by hand down to stand 13, because AddDivisionChain would also add a group
  // and a storey.
  Ovr98Fixture::Insert(fx.Data("ODDELENI.DB"), {N(1), I(12), N(11)});
  Ovr98Fixture::Insert(fx.Data("DILEC.DB"), {N(11), T("a"), N(12)});
  Ovr98Fixture::Insert(fx.Data("POROST.DB"), {N(12), T("1"), N(13)});
  fx.AddDivisionChain(13, 20);  // another stand, 23
  Ovr98Fixture::Insert(fx.Data("JINE_POZ.DB"), {N(13), T("1"), N(50)});
  // Belongs to stand 23 and must survive, which shows that the deletion follows the link and does
  // not empty the table.
  Ovr98Fixture::Insert(fx.Data("JINE_POZ.DB"), {N(23), T("1"), N(60)});
  Ovr98Fixture::Insert(fx.Data("OST_POZ.DB"), {N(13), T("1"), N(51)});
  Ovr98Fixture::Insert(fx.Data("BEZLESI.DB"), {N(13), T("1"), N(52)});
  Ovr98Fixture::Insert(fx.Data("POR_POZN.DB"), {N(13), N(53), T("poznámka")});
  Ovr98Fixture::Insert(fx.Data("PREKRYV.DB"), {N(13), N(54), T("10a")});
  Ovr98Fixture::Insert(fx.Data("ZvlSt.DB"), {N(13), N(55), T("A")});
  {
    // The module is destroyed at the end of this block, before the files are read.
    TOvr98 module;
    module.FormCreate();
    ASSERT_EQ(Text(module.TB_Porost, "ID"), "13");
    module.DeleteStandRow();
    EXPECT_EQ(Text(module.TB_Porost, "ID"), "");  // the compartment has no stand left
  }
  EXPECT_FALSE(RowsContain(fx.Data("POROST.DB"), "13"));
  EXPECT_EQ(ReadTableRows(fx.Data("JINE_POZ.DB")).size(), 1u);
  EXPECT_TRUE(RowsContain(fx.Data("JINE_POZ.DB"), "60"));
  for (const char* t : {"OST_POZ.DB", "BEZLESI.DB", "POR_POZN.DB"}) EXPECT_TRUE(ReadTableRows(fx.Data(t)).empty()) << t;
  EXPECT_TRUE(RowsContain(fx.Data("PREKRYV.DB"), "54"));
  EXPECT_TRUE(RowsContain(fx.Data("ZvlSt.DB"), "55"));
}

TEST(Ovr98Rows, LocateDivisionRowTrimsTheDesignationAndSkipsOtherUnits) {
  Ovr98Fixture fx;
  // Both divisions bear number 12 and differ in their unit, 0 or 1. The search must pass over ID
  // 100 and stop at 200.
  Ovr98Fixture::Insert(fx.Data("ODDELENI.DB"), {N(0), I(12), N(100)});
  Ovr98Fixture::Insert(fx.Data("ODDELENI.DB"), {N(1), I(12), N(200)});
  TOvr98 module;
  module.FormCreate();
  EXPECT_TRUE(module.LocateDivisionRow(" 12 "));
  EXPECT_EQ(Text(module.TB_ODD, "ID"), "200");
  EXPECT_FALSE(module.LocateDivisionRow("13"));
  // A designation that is not a number is simply not found; it does not raise an error.
  EXPECT_FALSE(module.LocateDivisionRow("x"));
}

namespace {

// Makes an element look as if it had been loaded from a row, by giving it an ID, a link and an
// original designation. An ID of -1 stands for one never stored.
template <class E>
E* Stored(E* e, int id, int vazba, const std::string& designation) {
  e->RId = id;
  e->Vazba = vazba;
  e->Puvodni_oznaceni = designation;
  return e;
}

// SetNovyPrvek makes the new element the current one, so it can be fetched right after. The cast
// is unchecked: E must be the type of element the set creates.
template <class E, class S>
E* AddStored(S* set, const std::string& designation, int id, int vazba) {
  set->SetNovyPrvek(designation);
  return Stored(static_cast<E*>(set->GetAktualniPrvek()), id, vazba, designation);
}

}  // namespace

// The pass deletes the rows of removed elements at every level; the sets keep
// their elements until the caller forgets them (the save on the disk).
TEST(Ovr98Rows, DeleteRemovedRowsDeletesAtEveryLevelAndIgnoresElementsNeverStored) {
  RegisterForestBaseClasses();
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);  // 11 division .. 15 storey
  Ovr98Fixture::Insert(fx.Data("DILEC.DB"), {N(11), T("b"), N(16)});
  Ovr98Fixture::Insert(fx.Data("BEZLESI.DB"), {N(13), T("1"), N(52)});
  Ovr98Fixture::Insert(fx.Data("DREVINA.DB"), {N(15), N(20), T("SM")});
  Ovr98Fixture::Insert(fx.Data("DREVINA.DB"), {N(15), N(21), T("BK")});
  Ovr98Fixture::Insert(fx.Data("POSKOZ.DB"), {N(21), I(3), N(0), T("3")});

  std::unique_ptr<TLHC> lhc(new TLHC);
  auto* odd = AddStored<TOddeleni>(lhc->GetOddeleniMN(), "12", 11, 1);
  auto* dil = AddStored<TDilec>(odd->GetDilecMN(), "a", 12, 11);
  auto* removedDil = AddStored<TDilec>(odd->GetDilecMN(), "b", 16, 11);
  auto* por = AddStored<TPorost>(dil->GetPorostMN(), "1", 13, 12);
  auto* psk = AddStored<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1a", 14, 13);
  auto* etaz = AddStored<TEtaz>(psk->GetEtazMN(), "01", 15, 14);
  auto* sm = AddStored<TDrevina>(etaz->GetDrevinaMN(), "SM", 20, 15);
  auto* bk = AddStored<TDrevina>(etaz->GetDrevinaMN(), "BK", 21, 15);
  auto* damage = AddStored<TPoskozeni>(bk->GetPoskozeniMN(), "3", 0, 21);
  auto* bzl = AddStored<TBezlesi>(por->GetBezlesiMN(), "1", 52, 13);
  // It has no row to delete, and its removal must not be reported as a missing row either.
  auto* unsaved = AddStored<TJinyPozemek>(por->GetJinyPozemekMN(), "2", -1, -1);
  odd->DeleteDilec(removedDil);
  por->DeleteBezlesi(bzl);
  por->DeleteJinyPozemek(unsaved);
  etaz->DeleteDrevina(sm);
  bk->DeletePoskozeni(damage);
  // The removals lie at several depths, and the division has to report them, since the pass starts
  // from it.
  ASSERT_TRUE(odd->GetMaSmazanyRekurz());

  {
    TOvr98 module;
    module.FormCreate();
    TRemovedRows done;
    EXPECT_TRUE(module.DeleteRemovedRows(*odd, done));
    EXPECT_TRUE(done.Gone.empty());
    EXPECT_TRUE(odd->GetMaSmazanyRekurz());  // kept until the save is on the disk
    // Forget is what clears the removed elements from the sets, so their pointers must not be used
    // after it.
    done.Forget();
    EXPECT_FALSE(odd->GetMaSmazanyRekurz());
  }
  EXPECT_FALSE(RowsContain(fx.Data("DILEC.DB"), "16"));
  EXPECT_TRUE(RowsContain(fx.Data("DILEC.DB"), "12"));
  EXPECT_TRUE(ReadTableRows(fx.Data("BEZLESI.DB")).empty());
  EXPECT_FALSE(RowsContain(fx.Data("DREVINA.DB"), "20"));
  EXPECT_TRUE(RowsContain(fx.Data("DREVINA.DB"), "21"));
  EXPECT_TRUE(ReadTableRows(fx.Data("POSKOZ.DB")).empty());

  // Rows already gone (another save deleted them): the delete's aim holds.
  // A damage or afforestation row is passed over; any other is named.
  auto* gone = AddStored<TBezlesi>(por->GetBezlesiMN(), "7", 77, 13);
  auto* goneDil = AddStored<TDilec>(odd->GetDilecMN(), "c", 78, 11);
  auto* goneDamage = AddStored<TPoskozeni>(bk->GetPoskozeniMN(), "5", 79, 21);
  auto* goneAfforestation = AddStored<TZalesneni>(etaz->GetZalesneniMN(), "1", 80, 15);
  auto* goneCategory = AddStored<TKategorie1>(por->GetKategorie1MN(), "10", 81, 13);
  goneCategory->KATEGORIE = "10";
  por->DeleteBezlesi(gone);
  por->DeleteKategorie1(goneCategory);
  odd->DeleteDilec(goneDil);
  bk->DeletePoskozeni(goneDamage);
  etaz->DeleteZalesneni(goneAfforestation);
  TOvr98 module;
  module.FormCreate();
  TRemovedRows done;
  EXPECT_TRUE(module.DeleteRemovedRows(*odd, done));
  // The order follows the levels and not the order of removal: the "c" division part comes before
  // the rows of the stand, although it was removed after them. The names are taken before Forget,
  // while the elements still exist.
  EXPECT_EQ(done.Gone, (std::vector<std::string>{goneDil->GetCeleOznaceni(), gone->GetCeleOznaceni(),
                                                 goneCategory->GetCeleOznaceni()}));
  // The category's name includes its KATEGORIE value, which is why that field was filled above.
  EXPECT_NE(done.Gone.back().find("Ktg: 10"), std::string::npos) << done.Gone.back();
  done.Forget();
  EXPECT_FALSE(odd->GetMaSmazanyRekurz());
  EXPECT_TRUE(RowsContain(fx.Data("DILEC.DB"), "12"));
  EXPECT_TRUE(RowsContain(fx.Data("DREVINA.DB"), "21"));
}
