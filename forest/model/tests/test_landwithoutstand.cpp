/*
 * Checks three kinds of area element that hang under one stand, TBezlesi, TJinyPozemek and
 * TOstatni, mostly through their text property interface. The fixture puts one of each under por,
 * and a test writes by one property name and reads back by another or straight from the field.
 * Further tests add code lists, owner sources and stand groups step by step, to show which source
 * wins when several could answer. Steps within a test build on the values left by earlier ones, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlanTestSupport.h"
#include "CiselNerionDouble.h"
#include "CodeListDouble.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

namespace {

struct LandWithoutStand : PlanTreeTest {
  TBezlesi* bzl = nullptr;
  TJinyPozemek* jp = nullptr;
  TOstatni* ost = nullptr;

  // The base SetUp has to run first, since the three elements are added under its stand por.
  void SetUp() override {
    PlanTreeTest::SetUp();
    rtl::SetDecimalSeparator('.');  // these tests run with the decimal point
    bzl = Add<TBezlesi>(por->GetBezlesiMN(), "1");
    jp = Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
    ost = Add<TOstatni>(por->GetOstatniMN(), "1");
  }
  // The name goes into PSK as well. The SLT may be empty, which the site test uses for a group
  // that has nothing to offer.
  TPorostniSkupina* Group(TPorost* stand, const std::string& name, const std::string& slt, double area) {
    auto* g = Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), name);
    g->PSK = name;
    g->SLT = slt;
    g->Plocha = area;
    return g;
  }
};

TEST_F(LandWithoutStand, NumbersRenameAndDesignate) {
  bzl->SetPropValue("BZL", "3");
  jp->SetPropValue("JP", "2");
  ost->SetPropValue("OST", "4");
  // Writing the number renames the element, and the prefix need not match the property: JP gives
  // "JINE 2".
  EXPECT_EQ(bzl->GetName(), "BZL 3");
  EXPECT_EQ(jp->GetName(), "JINE 2");
  EXPECT_EQ(ost->GetName(), "OST 4");
  // OST and OP are two names for one number, so a write to either must land in the field OP.
  EXPECT_EQ(ost->OP, 4);
  EXPECT_EQ(ost->GetPropValue("OP"), "4");
  EXPECT_EQ(bzl->GetPropValue("Ozn"), "3");
  EXPECT_EQ(bzl->GetPropValue("CeleOznaceni"), "121a Bezlesí: 3");
  EXPECT_EQ(jp->GetPropValue("CeleOznaceni"), "121a JinPoz: 2");
  EXPECT_EQ(ost->GetPropValue("CeleOznaceni"), "121a Ostatni: 4");
  EXPECT_EQ(ost->GetPropValue("CeleOznaceniKratce"), "121a4");

  // Outside a tree there is no stand designation to put in front, so the long text begins with its
  // separating blank and the short one is the bare number.
  TBezlesi alone;
  alone.SetBZL(5);
  EXPECT_EQ(alone.GetCeleOznaceni(), " Bezlesí: 5");
  EXPECT_EQ(alone.GetCeleOznaceniKratce(), "5");
}

TEST_F(LandWithoutStand, SecondNamesReachTheAreaElement) {
  struct Name {
    TLesniPlosnyNeporostniPrvek* e;
    const char* prop;
    const char* field;  // the area element's property
    const char* value;
  };
  const Name names[] = {
      {bzl, "BZL_P", "Plocha", "1.5"},        {jp, "JP_P0", "Plocha0", "2.25"},   {ost, "OST_V", "Vymera", "0.75"},
      {ost, "OP_P", "Plocha", "3"},          {bzl, "BZL_DRUH", "VYUZITI", "R"}, {ost, "OP_DRUH", "VYUZITI", "S"},
      {jp, "KVAL_P_JP", "KVAL_P", "3"},      {bzl, "POT_VLAST_BZL", "KAT_PAR_KOD", "4"},
      {jp, "INV_CIS_JP", "INV_CIS", "I-7"},  {ost, "KU_KOD_OST", "KU_KOD", "654321"},
      {bzl, "LT_BZL", "LT", "3S1"},          {jp, "LVS_JP", "LVS", "5"},
      {bzl, "BZL_MNG_REZIM", "MNG_REZIM", "M"},
  };
  for (const Name& n : names) {
    SCOPED_TRACE(n.prop);
    // The value goes in by the second name and is read by both, which proves that the two share
    // one storage.
    n.e->SetPropValue(n.prop, n.value);
    EXPECT_EQ(n.e->GetPropValue(n.field), n.value);
    EXPECT_EQ(n.e->GetPropValue(n.prop), n.value);
  }
  jp->SetPropValue("DRUH_POZ_JP", "7");
  EXPECT_EQ(jp->DRUH_POZ, "7");
  ost->SetPropValue("OST_VYUZ", "u");
  EXPECT_EQ(ost->GetPropValue("OP_VYUZ"), "u");
  // BZL_VYUZ1 reads BZL_VYUZ but does not store: after writing "w" the text is still "v".
  bzl->BZL_VYUZ = "v";
  bzl->SetPropValue("BZL_VYUZ1", "w");
  EXPECT_EQ(bzl->GetPropValue("BZL_VYUZ1"), "v");

  bzl->Plocha = 1.5;
  bzl->Plocha0 = 0.125;
  // Plocha prints with two places. Plocha0 is brought to two places and then printed with four, so
  // 0.125 gives 0.1200, while the recalculation in the next test takes the same number to 0.13.
  EXPECT_EQ(bzl->GetPropValue("BZL_P_XML"), "1.50");
  EXPECT_EQ(bzl->GetPropValue("BZL_P0_XML"), "0.1200");
  // A decimal comma is accepted here although the separator is set to the point.
  ost->SetPropValue("OST_V_XML", "2,5");
  EXPECT_DOUBLE_EQ(ost->Vymera, 2.5);

  // The fixed-width texts; writing goes through the stand group's area rule.
  bzl->Vymera = 12.345;
  EXPECT_EQ(bzl->GetPropValue("BZL_P_st"), "  1.50");
  EXPECT_EQ(bzl->GetPropValue("BZL_V_st"), " 12.35");
  // An area as small as 0.0005 is not taken over, so Plocha keeps its 1.5.
  bzl->SetPropValue("BZL_P_st", "0.0005");
  EXPECT_DOUBLE_EQ(bzl->Plocha, 1.5);
  bzl->SetPropValue("BZL_P_st", "  2.75");
  EXPECT_DOUBLE_EQ(bzl->Plocha, 2.75);
  jp->SetPropValue("JP_V_st", " 0.40");
  EXPECT_DOUBLE_EQ(jp->Vymera, 0.4);
}

TEST_F(LandWithoutStand, AreaRecomputedFromTheKindOfArea) {
  struct Case {
    int32_t kval;
    double expected;
  };
  // Vymera 0.125 rounds half away from zero; above 1 (or negative) reads Plocha0.
  for (const Case& c : {Case{1, 0.13}, Case{0, 0.13}, Case{2, 0.46}, Case{-1, 0.46}}) {
    SCOPED_TRACE(c.kval);
    // The fields are set afresh in each round because the recalculation overwrites Plocha. The 0.9
    // must turn up in StaraPlocha, as the area before the change, and 0.455 from Plocha0 gives
    // 0.46.
    bzl->Plocha = 0.9;
    bzl->Vymera = 0.125;
    bzl->Plocha0 = 0.455;
    bzl->SetPropValue("BZL_KVAL_Vypocet", std::to_string(c.kval));
    EXPECT_EQ(bzl->KVAL_P, c.kval);
    EXPECT_DOUBLE_EQ(bzl->Plocha, c.expected);
    EXPECT_DOUBLE_EQ(bzl->StaraPlocha, 0.9);
  }
  ost->Vymera = 0.333;
  ost->SetPropValue("OST_KVAL_Vypocet", "1");
  EXPECT_DOUBLE_EQ(ost->Plocha, 0.33);
}

TEST_F(LandWithoutStand, KindNamesAndPlotKind) {
  lhc->SetNextElement(new tciselnik);
  lists.AddKodPopis("TB_Cis_Bezl", {{"R", "rokle"}});
  lists.AddKodPopis("TB_Cis_Jine", {{"J", "jine"}});
  lists.AddKodPopis("TB_Cis_Ost", {{"O", "ostatni"}});
  lists.AddKodPopis("tb_Druh_poz", {{"7", "lesni pozemek"}});
  // The lookup ignores case and surrounding blanks: " r " finds the code R.
  bzl->VYUZITI = " r ";
  jp->VYUZITI = "J";
  ost->VYUZITI = "O";
  EXPECT_EQ(bzl->GetPropValue("BZL_DRUH_nazev"), "rokle");
  EXPECT_EQ(jp->GetPropValue("JP_DRUH_nazev"), "jine");
  EXPECT_EQ(ost->GetPropValue("OP_DRUH_nazev"), "ostatni");
  EXPECT_EQ(bzl->GetPropValue("BZL_DRUHVPoradku"), "True");
  bzl->VYUZITI = "Q";
  EXPECT_EQ(bzl->GetPropValue("BZL_DRUHVPoradku"), "False");
  jp->DRUH_POZ = "7";
  EXPECT_EQ(jp->GetPropValue("DRUH_POZ_JP_nazev"), "lesni pozemek");
}

TEST_F(LandWithoutStand, OwnerOfTheStand) {
  por->MAJ_KOD = "23";
  por->MAJ_DRUH = 1;
  EXPECT_EQ(bzl->GetPropValue("MAJ_KOD_BZL"), "23");
  EXPECT_EQ(jp->GetPropValue("MAJ_DRUH_JP"), "1");

  // Three sources of the owner's name are added one after another with the earlier ones left in
  // place. Each new result therefore shows precedence: the enterprise database beats the list, and
  // the list beats the table.
  lhc->SetNextElement(new tciselnik);
  lists.AddTable("tb_Majetky", {"MAJ_KOD", "MAJ_NAZ"}, {{"23", "z tabulky"}});
  EXPECT_EQ(ost->GetPropValue("MAJ_NAZ_OST"), "z tabulky");

  auto* container = new TOwnerEntity;
  container->SetName("CiselNerion");
  lhc->SetNextElement(container);
  TCodeRowMN owners;
  owners.Add("MAJ_KOD_C", "23", "MAJ_NAZ_C", "ze seznamu");
  lists.members_[TCiselNerionMember::Majetky] = &owners;
  EXPECT_EQ(bzl->GetPropValue("MAJ_NAZ_BZL"), "ze seznamu");

  TEnterpriseDouble enterprise;
  // The key joins the stand's MAJ_KOD 23 and MAJ_DRUH 1.
  enterprise.names["MAJ 23/1"] = "z podniku";
  lists.members_[TCiselNerionMember::EnterpriseDatabase] = &enterprise;
  EXPECT_EQ(jp->GetPropValue("MAJ_NAZ_JP"), "z podniku");
  // members_ holds addresses of the local objects owners and enterprise, so it is emptied before
  // they go out of scope.
  lists.members_.clear();
}

TEST_F(LandWithoutStand, SiteFromOwnThenStandThenDivision) {
  // Another stand of the division holds the division's prevailing SLT.
  TPorost* other = Add<TPorost>(dil->GetPorostMN(), "b");
  Group(other, "1", "5B", 2.0);
  // The stand's own group has no SLT, so the reading falls through to the division, where 5B
  // prevails.
  TPorostniSkupina* own = Group(por, "1", "", 1.0);
  EXPECT_EQ(bzl->GetPropValue("SLT_BZL"), "5B");
  EXPECT_EQ(jp->GetPropValue("SLT_XML"), "5B");
  // Once the stand itself has a value it wins, even though 5B covers 2.0 against 1.0 in the
  // division.
  own->SLT = "3K";
  EXPECT_EQ(bzl->GetPropValue("SLT_XML"), "3K");
  // A write goes to the element's own SLT, which then comes before the stand and the division.
  bzl->SetPropValue("SLT_BZL", "4A");
  EXPECT_EQ(bzl->SLT, "4A");
  EXPECT_EQ(bzl->GetPropValue("SLT_BZL"), "4A");
}

TEST_F(LandWithoutStand, DescriptorsOfEachKindEndWithNatureProtection) {
  bzl->CreateVlastnosti();
  ost->CreateVlastnosti();
  std::vector<std::string> names;
  for (TElement* d : bzl->GetVlastnosti()->Prvky()) names.push_back(d->GetName());
  // The kind's own 17 descriptors take indexes 0 to 16, and the 12 for nature protection follow
  // from index 17. Inserting a descriptor shifts the indexes checked below.
  ASSERT_EQ(names.size(), 17u + 12u);
  EXPECT_EQ(names.front(), "VLAS BZL");
  EXPECT_EQ(names[16], "VLAS LVS_BZL");
  EXPECT_EQ(names[17], "VLAS EVL_KOD");
  EXPECT_EQ(names.back(), "VLAS MNG_REZIM");
  EXPECT_EQ(ost->GetVlastnosti()->GetPocetPrvku(), 14 + 12);
  ost->SetUklBarva("OST_P_st", clAqua);
  EXPECT_EQ(ost->GetUklBarva("OST_P_st"), clAqua);
}

}  // namespace
