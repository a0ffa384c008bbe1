/*
 * Tests planting rows, damage rows and the rule that decides whether a planted species is
 * soil-improving. The fixture builds one group with one storey and one species, and the helpers
 * add rows below them. Code lists come from a double whose tables each test fills itself, and they
 * come into play once a tciselnik element has been attached to the plan. Until then the rows fall
 * back to marked codes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CodeListDouble.h"
#include "PlanTestSupport.h"
#include "db/MemTable.h"
#include "forest/PlanHierarchy.h"
#include "rtl/System.h"

namespace {

// The soil-improving species test asks the species function only for an empty rule table.
struct TMelioraceCodeLists : TCodeListDouble {
  bool IsMelioracniDrevina(const std::string& abbreviation, const std::string& lt,
                           const std::string& mainSpecies) override {
    // Keeps the last call's arguments as one text, so that a test can check all three at once; the
    // answer depends on the abbreviation alone.
    asked = abbreviation + "|" + lt + "|" + mainSpecies;
    return abbreviation == "JD";
  }
};

struct PlantingDamageRows : BasicPlanTreeTest<TMelioraceCodeLists> {
  TPorostniSkupina* grp = nullptr;
  TEtaz* storey = nullptr;
  TDrevina* species = nullptr;
  // Gives each new damage row a distinct temporary name. Setting the kind then renames it, for
  // example to "POSK 3", so several rows of one kind can be made.
  int damageRows = 0;

  void SetUp() override {
    BasicPlanTreeTest::SetUp();
    grp = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1");
    grp->SetPSK("1");
    storey = Add<TEtaz>(grp->GetEtazMN(), "1");
    storey->SetETAZ("1");
    species = Add<TDrevina>(storey->GetDrevinaMN(), "SM");
    species->DR_ZKR = "SM";
    species->ZAST = 100;
  }

  TZalesneni* Planting(const std::string& code, int32_t share = 0) {
    auto* row = Add<TZalesneni>(storey->GetZalesneniMN(), code);
    // Going through the property turns "bk" into "BK"; assigning the field directly would keep the
    // text as given.
    row->SetPropValue("ZAL_DR", code);
    row->ZAL_DR_P = share;
    return row;
  }
  TPoskozeni* Damage(int32_t kind, int32_t degree = 0) {
    auto* row = Add<TPoskozeni>(species->GetPoskozeniMN(), "new " + std::to_string(++damageRows));
    row->SetPropValue("POSKOZ_D", std::to_string(kind));
    row->POSKOZ_R = degree;
    return row;
  }
  // The MZD rule table: management set, first species, forest types and species columns.
  db::TMemTable& MzdTable(const std::vector<std::vector<std::string>>& rows) {
    lhc->SetNextElement(new tciselnik);
    std::vector<std::string> columns{"Cislo_HS", "Mel_DR1", "LT"};
    // Makes twelve columns in all; the rows of the cases below fill just the first four or five.
    for (int i = 2; i <= 10; ++i) columns.push_back("Mel_dr" + std::to_string(i));
    return lists.AddTable("TB_Mel_Drev", columns, rows);
  }
};

TEST_F(PlantingDamageRows, PlantingRowCodesAndTexts) {
  TZalesneni* row = Planting("bk");
  EXPECT_EQ(row->GetPropValue("ZAL_DR"), "BK");
  EXPECT_EQ(row->GetName(), "ZAL BK ");  // the abbreviation as stored
  row->ZAL_P = 1.5;
  EXPECT_EQ(row->GetPropValue("ZAL_P_st"), "  1,50");
  // A decimal point and surrounding blanks are accepted on input, while reading gives a comma and
  // padding.
  row->SetPropValue("ZAL_P_st", " 0.25 ");
  EXPECT_DOUBLE_EQ(row->ZAL_P, 0.25);
  EXPECT_EQ(row->GetCeleOznaceni(), storey->GetCeleOznaceni() + " Zales: BK");
  TZalesneni loose;
  // A row without a storey above it yields only its own part of the designation.
  EXPECT_EQ(loose.GetCeleOznaceni(), " Zales: ");

  EXPECT_TRUE(row->GetZAL_DRvPoradku());  // no code lists
  EXPECT_EQ(row->GetZAL_DR_zkratka_nebo_nazev_nemecky(), "*zz1*BK");
  lhc->SetNextElement(new tciselnik);
  // BK has a blank short code and therefore shows its full name, while SM shows "Fi".
  lists.AddTable("tb_DrevCis", {"CKOD", "KOD_NEM", "POP_NEMEC"}, {{"BK", " ", "Buche"}, {"SM", "Fi", "Fichte"}});
  EXPECT_EQ(row->GetZAL_DR_zkratka_nebo_nazev_nemecky(), "Buche");
  EXPECT_TRUE(row->GetZAL_DRvPoradku());
  row->SetZAL_DR("sm");
  EXPECT_EQ(row->GetZAL_DR_zkratka_nebo_nazev_nemecky(), "Fi");
  row->ZAL_DR = "sm";  // the species code list is case-sensitive
  EXPECT_FALSE(row->GetZAL_DRvPoradku());
  row->ZAL_DR.clear();
  EXPECT_EQ(row->GetZAL_DR_zkratka_nebo_nazev_nemecky(), "");
}

TEST_F(PlantingDamageRows, PlantingAreaOfTheSet) {
  TZalesneni* a = Planting("BK", 50);
  TZalesneni* b = Planting("SM", 50);
  TZalesneniMN* set = storey->GetZalesneniMN();
  a->BylEditovan = b->BylEditovan = false;
  // Half of 1.125 is 0.5625, stored as 0.56 in each row, so the set reads back 1.12 and not what
  // was written.
  set->SetPropValue("PlochaZalesneni", "1,125");
  EXPECT_DOUBLE_EQ(a->ZAL_P, 0.56);
  EXPECT_DOUBLE_EQ(b->ZAL_P, 0.56);
  EXPECT_TRUE(a->BylEditovan && b->BylEditovan);
  EXPECT_DOUBLE_EQ(set->GetPlochaZalesneni(), 1.12);  // read: the rows' sum
  // The total is not stored: changing one row gives 0.56 + 1 = 1.56, and the storey's property
  // shows the same sum.
  b->ZAL_P = 1;
  EXPECT_EQ(set->GetPropValue("PlochaZalesneni"), "1,56");
  EXPECT_EQ(storey->GetPropValue("ZAL_P"), "1,56");
}

TEST_F(PlantingDamageRows, DamageRowCodesAndTexts) {
  lhc->SetNextElement(new tciselnik);
  lists.AddKodPopis("tb_posk", {{"3", "ohryz"}});
  TPoskozeni* row = Damage(3, 40);
  EXPECT_EQ(row->GetName(), "POSK 3");
  EXPECT_EQ(row->GetPropValue("POSKOZ_D_nazev"), "ohryz");
  EXPECT_EQ(row->GetPropValue("POSKOZ_Slovne"), "ohryz -40%");
  EXPECT_EQ(row->GetPropValue("POSKOZ_ciselne"), "3-40%");
  EXPECT_EQ(row->GetCeleOznaceni(), species->GetPropValue("CeleOznaceni") + " Posk: 3");
  // A kind missing from the code list is shown as its number behind a marker.
  EXPECT_EQ(Damage(8)->GetPOSKOZ_D_nazev(), "*zz2*8");

  struct Case {
    int32_t degree;
    // Tens are rounded with halves going to the even number, so 15 gives 2 and 25 also gives 2,
    // but 35 gives 4. The result is at least 1, even for degree 0, which the XML text alone shows
    // as empty.
    int32_t tens;
    const char* xml;
  } cases[] = {{0, 1, ""}, {4, 1, "1"}, {15, 2, "2"}, {25, 2, "2"}, {35, 4, "4"}, {100, 10, "10"}};
  for (const Case& c : cases) {
    row->POSKOZ_R = c.degree;
    EXPECT_EQ(row->GetPOSKOZ_R10(), c.tens) << c.degree;
    EXPECT_EQ(row->GetPropValue("POSKOZ_R_xml"), c.xml) << c.degree;
  }
  row->SetPropValue("POSKOZ_R_xml", "3");
  EXPECT_EQ(row->POSKOZ_R, 30);
  row->SetPropValue("POSKOZ_R10", "5");
  EXPECT_EQ(row->POSKOZ_R, 50);
  // The stray blank and letter around the digit are ignored, and the row's name follows the new
  // kind.
  row->SetPropValue("POSKOZ_D_xml", " 7x");
  EXPECT_EQ(row->POSKOZ_D, 7);
  EXPECT_EQ(row->GetName(), "POSK 7");
  row->POSKOZ_D = 0;
  EXPECT_EQ(row->GetPropValue("POSKOZ_D_xml"), "");
}

TEST_F(PlantingDamageRows, DuplicateDamageKindsKeepTheFirstRow) {
  TPoskozeni* first = Damage(3, 10);
  TPoskozeni* second = Damage(5, 20);
  // Two more rows of kind 3, with other degrees: the kind alone makes a duplicate, and all later
  // ones go, not just the next.
  Damage(3, 30);
  Damage(3, 40);
  species->GetPoskozeniMN()->RemoveDuplicatePOSKOZ_D();
  std::vector<TElement*> rows = species->GetPoskozeniMN()->Prvky();
  EXPECT_EQ(rows, (std::vector<TElement*>{first, second}));
}

TEST_F(PlantingDamageRows, SoilImprovingSpeciesByTheRuleTable) {
  // The rules are matched against these two values, the storey's management set and the group's
  // forest type.
  storey->HS = 25;
  grp->LT = "3K1";
  TZalesneni* row = Planting("BK", 100);

  // No rule rows: the species function decides with the storey's main species.
  MzdTable({});
  EXPECT_FALSE(row->GetZAL_DRjeMelioracni());
  EXPECT_EQ(lists.asked, "BK|3K1|SM");
  row->SetZAL_DR("JD");
  EXPECT_TRUE(row->GetZAL_DRjeMelioracni());

  // Passes are tried in order, and a rule's first species counts as well as those in the further
  // columns. For 3K1, pass 2 looks for "3K" followed by a blank: "3K 4K" has it, "3K2" does not.
  // In the second case BK is true only because the 3K1 rule decides before the X rule.
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    const char* species;
    bool expected;
  } cases[] = {
      {"pass 1: LT contains the forest type", {{"25", "BK", "2A1 3K1", "LP"}}, "LP", true},
      {"pass 1 wins over later passes", {{"25", "BK", "3K1", "LP"}, {"25", "DB", "X", "JD"}}, "BK", true},
      {"pass 2: the first two characters and a blank", {{"25", "BK", "3K 4K", "LP"}}, "LP", true},
      {"pass 2 needs the blank", {{"25", "BK", "3K2", "LP"}}, "LP", false},
      {"pass 3: an empty LT", {{"25", "BK", "  ", "DB", "LP"}}, "LP", true},
      {"pass 3: LT X", {{"25", "DB", " X ", "LP"}}, "DB", true},
      {"another management set", {{"26", "BK", "3K1", "LP"}}, "LP", false},
      {"first species outside AAA..ZZZ", {{"25", "1", "3K1", "LP"}}, "LP", false},
      {"not among the species", {{"25", "BK", "3K1", "LP"}}, "DB", false},
  };
  for (const Case& c : cases) {
    // Each case puts in its own rule table, while the same planting row is reused with another
    // species.
    MzdTable(c.rows);
    row->SetZAL_DR(c.species);
    EXPECT_EQ(row->GetZAL_DRjeMelioracni(), c.expected) << c.name;
  }
}

}  // namespace
