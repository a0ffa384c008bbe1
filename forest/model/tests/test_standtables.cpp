/*
 * Tests how rows of the code tables are found for a group, a land or a stand, and what is then
 * written to the plan. A search starts at the finest key and falls back over stand, compartment
 * and division to division 0. Each test puts small in-memory tables into the code-list double,
 * calls a method of the plan element and checks notes, codes and edit marks. Several calls are
 * repeated, because filling in texts must not add them twice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "CodeListDouble.h"
#include "PlanTestSupport.h"
#include "StandTableDouble.h"
#include "forest/CodeListsUnchanged.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/StandTables.h"
#include "rtl/TestSupport.h"

namespace {

// Adds a group and a land to the stand, plus the code-list object the methods under test look for.
// The group code has a blank, while the table rows below carry "1b", so a match also shows that
// blanks do not count in the key.
struct StandTables : PlanTreeTest {
  TPorostniSkupina* grp = nullptr;
  TBezlesi* bzl = nullptr;

  void SetUp() override {
    PlanTreeTest::SetUp();
    grp = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1 b");
    grp->PSK = "1 b";
    bzl = Add<TBezlesi>(por->GetBezlesiMN(), "3");
    // The number is what the table key of a land is compared with; the name given above is only
    // text.
    bzl->SetBZL(3);
    lhc->SetNextElement(new tciselnik);
  }
};

// Rows at each level: group "1b", stand, compartment, division, division 0;
// each case drops the finer levels and names the row found. The same with
// the tables' divisions read once, where the levels of a division without
// rows are skipped.
TEST_F(StandTables, SearchFallsBackLevelByLevel) {
  const std::vector<std::vector<std::string>> rows = {{"12", "1", "a", "1b", "group"}, {"12", "1", "a", "", "stand"},
                                                      {"12", "1", "", "", "compartment"}, {"12", "", "", "", "division"},
                                                      {"0", "", "", "", "all"},           {"13", "", "", "", "other"}};
  for (const bool unchanged : {false, true}) {
    for (size_t skip = 0; skip <= rows.size(); ++skip) {
      // Dropping the first rows removes the finer levels one by one: skip 2 leaves the compartment
      // row as the best match.
      std::vector<std::vector<std::string>> kept(rows.begin() + static_cast<long>(skip), rows.end());
      auto table = MakeStandTable(ElementTableKeys(), {"TEXT"}, kept);
      std::optional<TCodeListsUnchanged> scope;
      // Opened after the table was made and so closed before it, since locals are destroyed in
      // reverse order.
      if (unchanged) scope.emplace();
      // The second search on the same table must give the same answer, also when the divisions are
      // already known from the first.
      for (int twice = 0; twice < 2; ++twice) {
        const bool found = FindRowForElement(grp, table.get());
        // From skip 5 on, only the row of division 13 or nothing is left, and neither may be taken
        // for division 12.
        const std::string expected = skip < 5 ? rows[skip][4] : "";
        EXPECT_EQ(found, skip < 5) << skip << unchanged;
        EXPECT_EQ(found ? table->FieldByName("TEXT").AsString() : std::string(), expected) << skip << unchanged;
        // Without rows found, the levels skipped may leave no range applied.
        if (found || !unchanged) {
          EXPECT_EQ(table->RecordCount(), found ? 1 : 0);
        }
        // A search leaves its range on the table; without cancelling it the next count would see
        // only the found rows.
        table->CancelRange();
        EXPECT_EQ(table->RecordCount(), static_cast<int64_t>(kept.size()));
      }
    }
    std::optional<TCodeListsUnchanged> scope;
    if (unchanged) scope.emplace();
    // The land's key is its number; the stand's four levels have no key.
    auto table =
        MakeStandTable(ElementTableKeys(), {"TEXT"}, {{"12", "1", "a", "3", "land"}, {"12", "1", "", "", "compartment"}});
    EXPECT_TRUE(FindRowForElement(bzl, table.get()));
    EXPECT_EQ(table->FieldByName("TEXT").AsString(), "land");
    // Stand a has no row, and that of stand b must not be taken for it, so the compartment's 21 is
    // the answer.
    auto byStand = MakeStandTable(StandTableKeys(), {"KTG"}, {{"12", "1", "", "21"}, {"12", "1", "b", "31"}});
    EXPECT_TRUE(FindRowByStand(12, "1", "a", byStand.get()));
    EXPECT_EQ(byStand->FieldByName("KTG").AsString(), "21");
    EXPECT_FALSE(FindRowByStand(14, "1", "a", byStand.get()));
    // Division 14 has no rows, so division 0 answers; in the table before, the lack of one made
    // the search fail.
    auto divisionZero = MakeStandTable(StandTableKeys(), {"KTG"}, {{"0", "", "", "7"}, {"12", "1", "b", "31"}});
    EXPECT_TRUE(FindRowByStand(14, "1", "a", divisionZero.get()));
    EXPECT_EQ(divisionZero->FieldByName("KTG").AsString(), "7");
  }
}

TEST_F(StandTables, TableWithoutIndexIsReported) {
  TCodeListsUnchanged unchanged;  // the failure shows as without it
  lists.AddTable("Tb_PorPO", {"ODDELENI", "DILEC", "POROST", "PSKBzlJp", "ID", "PO_KOD", "TEXT"}, {});
  // A value set beforehand, to show at the end that the failed call left the code as it was.
  grp->PO_KOD = 5;
  rtl::test::Responder().Expect(rtl::mrOk, "Tabulka :Tb_PorPO chyba při ApplyRange");
  // The message names the table, so the double's table needs this name for the expected text to
  // match.
  lists.Table(*grp->GetCiselnik(), "Tb_PorPO")->Name = "Tb_PorPO";
  EXPECT_ANY_THROW(grp->DoplnOchrPrirDleKategPor(true));
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(grp->PO_KOD, 5);
}

TEST_F(StandTables, ProtectionTextsGoToGroupNoteOrStandText) {
  ModelSwitches().DoplnujTextyZKategPor = true;
  // The level of the row decides where its text goes: this one matches the group and fills the
  // group's note, while the PP and EVL rows match the stand or compartment and go to the stand
  // text.
  lists.AdoptTable("Tb_PorPO", MakeStandTable(ElementTableKeys(), {"PO_KOD", "TEXT"}, {{"12", "1", "a", "1b", "12", "ptáci"}}));
  lists.AdoptTable("Tb_PorPP", MakeStandTable(ElementTableKeys(), {"PP_KOD", "TEXT"}, {{"12", "1", "a", "", "8", "Skalka u cesty"}}));
  lists.AdoptTable("Tb_PorEVL", MakeStandTable(ElementTableKeys(), {"EVL_KOD", "TEXT"},
                                               {{"12", "1", "", "", "12", "evl jedna"}, {"12", "1", "", "", "34", ""}}));
  por->SetPOR_TEXT_Vse("Skalka  u  cesty");
  grp->DoplnOchrPrirDleKategPor(true);
  EXPECT_EQ(grp->PSK_TEXT, "ptáci ");
  // The stand text held the PP text already (other blanks); the EVL text is added.
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "Skalka  u  cesty evl jedna");
  EXPECT_TRUE(por->BylEditovan);
  // The codes are listed in the order EVL, PO, PP, whatever the order of the tables above.
  EXPECT_EQ(grp->GetOCHR_PRIR(), "EVL:12/34; PO:12; PP:8; ");

  // Running again adds nothing.
  grp->DoplnTextyOchrPrir();
  EXPECT_EQ(grp->PSK_TEXT, "ptáci ");
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "Skalka  u  cesty evl jedna");

  std::string s = "a b";
  // Texts are compared without blanks, so "ab" is already in "a b". The result false tells the
  // caller that nothing was changed.
  EXPECT_FALSE(MergeBlankFree(s, " ab "));
  EXPECT_TRUE(MergeBlankFree(s, "c"));
  EXPECT_EQ(s, "a b c ");
  s = "x ";
  // The text ends in a blank already, so no second one is put before y.
  EXPECT_TRUE(MergeBlankFree(s, "y"));
  EXPECT_EQ(s, "x y ");
}

TEST_F(StandTables, CategoriesAndStatusesOfTheStand) {
  lists.AdoptTable("Tb_PorKtg", MakeStandTable(StandTableKeys(), {"KTG", "TEXT"}, {}));
  lists.AdoptTable("Tb_PorZvl", MakeStandTable(StandTableKeys(), {"ZVL_KOD", "TEXT"}, {}));
  // With empty tables the category falls back to 10, while the status has no default.
  EXPECT_EQ(por->GetKategorieZTb_PorKtg(), "10");
  EXPECT_EQ(por->GetZvlStZTb_PorZvl(), "");

  // Adopting a table under the same name replaces the empty one.
  lists.AdoptTable("Tb_PorKtg", MakeStandTable(StandTableKeys(), {"KTG", "TEXT"},
                                               {{"12", "1", "a", "21", "lázně"}, {"12", "1", "a", "32a", "obora"}}));
  // This row has only a division, so the status is found by falling back, while the categories
  // match the stand itself.
  lists.AdoptTable("Tb_PorZvl", MakeStandTable(StandTableKeys(), {"ZVL_KOD", "TEXT"}, {{"12", "", "", "55", "natura"}}));
  EXPECT_EQ(por->GetKategorieZTb_PorKtg(), "21/32a");
  EXPECT_EQ(por->GetZvlStZTb_PorZvl(), "55");
  // The getters above only read the tables; these two calls write the result into the stand's
  // sets.
  por->UpdateKategorieVcetnePrekryvu();
  por->UpdateZvlStVcetnePrekryvu();
  EXPECT_EQ(por->GetKategorie1MN()->GetKategorieVcetnePrekryvu(), "21/32a");
  EXPECT_EQ(por->GetZvlStMN()->GetZvlStVcetnePrekryvu(), "55");

  por->SetPOR_TEXT_Vse("obora");
  por->DoplnPoznamkyDleKategPor_DoPorostu();
  // "obora" was there before and is not repeated. The status text comes before the category text.
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "obora natura lázně");
  EXPECT_TRUE(por->BylEditovan);
}

TEST_F(StandTables, TextsOfTheStandCategoryTable) {
  // The double returns this list for the stand; entries are split at the semicolon and each is
  // added with one behind it.
  lists.texty = "A;B";
  por->DoplnTextyZKategPor();
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "A;B;");
  por->DoplnTextyZKategPor();
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "A;B;");
  por->SetPOR_TEXT_Vse("stará");
  lists.texty = "B";
  por->DoplnTextyZKategPor();
  // A semicolon is put after the old text first, so that the new entry stays separate.
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "stará;B;");
  lists.texty = "";
  por->DoplnTextyZKategPor();
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "stará;B;");
}

TEST_F(StandTables, NotesOfTheStandCategoryTable) {
  ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek = false;
  const std::vector<std::string> columns{"PskBzlJp", "Poznamka"};
  bzl->VYUZITI = "R";
  lists.AdoptTable("Tb_PorKtg1", MakeStandTable(Ktg1TableKeys(), columns,
                                                {{"12", "1", "a", "3", "u potoka"}, {"12", "1", "a", "1b", "mokřad"},
                                                 {"12", "1", "a", "", "pro porost"}}));
  // A note of the land goes to the stand text; its kind code stays.
  bzl->DoplnPoznamkuDleKategPor();
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "u potoka");
  EXPECT_EQ(bzl->GetPropValue("BZL_DRUH"), "R");
  EXPECT_TRUE(por->BylEditovan);
  // The land is marked as edited as well, though its note went to the stand.
  EXPECT_TRUE(bzl->BylEditovan);

  // The group's note, not added twice; the stand's rows count only without a key match.
  grp->DoplnPoznamkuDleKategPor();
  // The second call finds the note already present and leaves it alone.
  grp->DoplnPoznamkuDleKategPor();
  // The note is joined with two blanks in front, even when the text before it is empty.
  EXPECT_EQ(grp->PSK_TEXT, "  mokřad");
  auto* other = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "2");
  // No row has the key 2, so the stand's own row applies and its text goes to the stand, not to
  // this group.
  other->PSK = "2";
  other->DoplnPoznamkuDleKategPor();
  EXPECT_EQ(other->PSK_TEXT, "");
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "u potoka  pro porost");
  EXPECT_TRUE(other->BylEditovan);

  // A division without rows takes the rows of division 0.
  lists.AdoptTable("Tb_PorKtg1", MakeStandTable(Ktg1TableKeys(), columns,
                                                {{"0", "", "", "", "celý celek"}, {"13", "1", "a", "", "jiné"}}));
  // Emptied so that the text below can come only from the new table.
  por->SetPOR_TEXT_Vse("");
  other->DoplnPoznamkuDleKategPor();
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "celý celek");
  // The compartment's rows come before the division's.
  lists.AdoptTable("Tb_PorKtg1", MakeStandTable(Ktg1TableKeys(), columns,
                                                {{"12", "", "", "", "oddělení"}, {"12", "1", "", "", "dílec"}}));
  por->SetPOR_TEXT_Vse("");
  other->DoplnPoznamkuDleKategPor();
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "dílec");
}

}  // namespace
