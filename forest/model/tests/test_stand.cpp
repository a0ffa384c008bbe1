/*
 * Checks a stand inside a small plan tree: its designation, the lists of statuses, categories and
 * organisation levels kept as child sets, names found for its codes, description text, and area
 * sums passed up to compartment and division. Names can come from code tables, from the unit's own
 * lists or from an enterprise database. The tests add these sources one after another, so each
 * check depends on which sources are present by then, and a later one takes over from an earlier
 * one. Messages to the user are announced to the responder before the call that raises them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PlanTestSupport.h"
#include "CiselNerionDouble.h"
#include "CodeListDouble.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"

namespace {


// Joins one property of the whole set in its stored order, so a single comparison checks count,
// order and values. No comma is written while the text is still empty, so empty values at the
// start leave no trace.
std::string Codes(TLesniMnozina* set, const std::string& prop) {
  std::string out;
  for (TElement* e : set->Prvky()) out += (out.empty() ? "" : ",") + e->GetPropValue(prop);
  return out;
}

// Adds the two places where code lists can hang in the plan. What they answer is prepared in
// lists, so a test fills that object and attaches a container to make the plan look there.
struct StandLevel : PlanTreeTest {
  void AddCiselnik() { lhc->SetNextElement(new tciselnik); }
  // An element that carries only the name "CiselNerion" is enough here; its members are put into
  // lists.members_ by the tests.
  void AddCiselNerion() {
    auto* container = new TOwnerEntity;
    container->SetName("CiselNerion");
    lhc->SetNextElement(container);
  }
  TPorostniSkupina* Group(const std::string& name, double area) {
    auto* g = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), name);
    g->PSK = name;
    g->Plocha = area;
    return g;
  }
};

TEST_F(StandLevel, DesignationFollowsPor) {
  EXPECT_EQ(por->GetPropValue("CeleOznaceni"), "Porost: ODD 121a");
  EXPECT_EQ(por->GetPropValue("CeleOznaceniKratce"), "121a");
  // A blank designation is refused and the old one stays. A code with a leading blank is accepted
  // unchanged, so the name then has two blanks.
  por->SetPropValue("POR", "  ");
  EXPECT_EQ(por->POR, "a");
  EXPECT_EQ(por->GetName(), "POR a");
  por->SetPropValue("POR", " 5");
  EXPECT_EQ(por->POR, " 5");
  EXPECT_EQ(por->GetName(), "POR  5");
  EXPECT_EQ(por->OwnerDilec(), dil);

  TPorost alone;
  alone.SetPOR("7");
  EXPECT_EQ(alone.GetName(), "POR 7");
  EXPECT_EQ(alone.GetCeleOznaceni(), "Porost: 7");
  EXPECT_EQ(alone.GetCeleOznaceniKratce(), "7");
}

TEST_F(StandLevel, CodesReadNormalised) {
  struct Case {
    const char *stored, *read, *xml;
  } cases[] = {{"", "", "D"}, {"-", "-", "D"}, {" a b", "AB", "AB"}, {"k", "K", "K"}};
  // The field keeps what was written. Reading drops blanks and uses capitals, and the XML form
  // gives "D" for both an empty code and "-".
  for (const Case& c : cases) {
    por->SetPropValue("PAS_OHR_XML", c.stored);
    EXPECT_EQ(por->PAS_OHR, c.stored);
    EXPECT_EQ(por->GetPropValue("PAS_OHR"), c.read);
    EXPECT_EQ(por->GetPropValue("PAS_OHR_XML"), c.xml);
  }
  // A one-character area code is filled on the left to two characters when stored, and the XML
  // form takes the blank off again.
  por->SetPropValue("LES_OBL", "5");
  por->SetPropValue("LES_PODOBL", "XXX");
  EXPECT_EQ(por->LES_OBL, " 5");
  EXPECT_EQ(por->LES_PODOBL, "XXX");
  EXPECT_EQ(por->GetPropValue("LES_OBL_XML"), "5");
}

TEST_F(StandLevel, SpecialStatusLevels) {
  por->SetPropValue("ZVL_STATUT", " ");
  EXPECT_EQ(por->GetZvlStMN()->GetPocetPrvku(), 0);
  // Writing level three of an empty set first fills levels one and two with "0", because a level
  // is the row's position in the set.
  por->SetPropValue("ZVL_STATUT3", "7");
  EXPECT_EQ(Codes(por->GetZvlStMN(), "ZVL_STATUT"), "0,0,7");
  EXPECT_EQ(por->GetPropValue("ZVL_STATUT3"), "7");
  EXPECT_EQ(por->GetPropValue("ZVL_STATUTLom"), "0/0/7");
  por->SetPropValue("ZVL_STATUT", "21");
  por->SetPropValue("ZVL_STATUT2", "29");
  EXPECT_EQ(por->GetPropValue("HlavniZVL_STATUT"), "21");
  // The XML form translates some codes: 29 goes out as 53, while 21 and 7 stay.
  EXPECT_EQ(por->GetPropValue("ZVL_STATUT_XML"), "21$53$7");

  TPorost* other = Add<TPorost>(dil->GetPorostMN(), "b");
  other->SetZVL_STATUT2("");  // a "0" row, the empty second level stops there
  EXPECT_EQ(Codes(other->GetZvlStMN(), "ZVL_STATUT"), "0");
  // Adding trims the code and skips one that is already there, so the second "4" makes no new row.
  other->SetPropValue("ZVL_ST_Pridej", " 4 ");
  other->SetPropValue("ZVL_ST_Pridej", "4");
  EXPECT_EQ(other->GetPropValue("ZVL_STATUTLom"), "0/4");
  other->SetPropValue("ZVL_STATUT_XML", "5$6");
  EXPECT_EQ(Codes(other->GetZvlStMN(), "ZVL_STATUT"), "5,6");
  EXPECT_EQ(Codes(other->GetZvlStMN(), "Name"), "ZVLST 5,ZVLST 6");
  other->SetPropValue("ZVL_STATUT_XML", "");
  EXPECT_EQ(other->GetZvlStMN()->GetPocetPrvku(), 0);

  // A stored stand keeps the statuses it loses for the data store to delete.
  other->Puvodni_oznaceni = "b";
  other->SetZVL_STATUT_XML("8");
  other->SetZVL_STATUT_XML("9");
  EXPECT_EQ(Codes(other->GetSmazanyZvlStMN(), "ZVL_STATUT"), "8");
  EXPECT_TRUE(other->GetMaSmazany());

  AddCiselnik();
  lists.AddKodPopis("tb_ZVL_StatZkr", {{"21", "ochranné"}, {"7", "lázeňské lesy"}});
  // Code 29 is not in the table and appears behind a marker instead of dropping out, so the names
  // stay in step with the levels.
  EXPECT_EQ(por->GetPropValue("ZVL_STATUT_nazev"), "ochranné/*zz2*29/lázeňské lesy");
}

TEST_F(StandLevel, MainCategory) {
  EXPECT_EQ(por->GetPropValue("HlavniKATEGORIE"), "");
  EXPECT_EQ(por->GetPropValue("CisHlKATEG"), "");
  struct Case {
    // The number is made from the first category alone: two digits, then 0 without a letter, 1 for
    // a and 2 for b. Codes of other lengths give an empty text.
    const char *categories, *number;
  } cases[] = {{"10", "100"}, {"31a", "311"}, {"32b/10", "322"}, {"1", ""}, {"1234", ""}};
  for (const Case& c : cases) {
    por->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu(c.categories);
    EXPECT_EQ(por->GetPropValue("CisHlKATEG"), c.number) << c.categories;
  }
  por->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("31a/21/31C");
  EXPECT_EQ(por->GetHlavniKATEGORIE(), "31a");
  // With this switch 31c further down the list wins over a leading 31a and is read in small
  // letters. A leading 31b stays the main category.
  lhc->VerzeProLomav = true;
  EXPECT_EQ(por->GetHlavniKATEGORIE(), "31c");
  por->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("31b/21");
  EXPECT_EQ(por->GetHlavniKATEGORIE(), "31b");
}

TEST_F(StandLevel, OwnerFromEachSource) {
  por->MAJ_KOD = "23";
  por->MAJ_DRUH = 1;
  // With no code lists at all, asking for the owner's name raises this message and gives an empty
  // name.
  rtl::test::Responder().Expect(rtl::mrOk, "Jak muze byt tady nil???");
  EXPECT_EQ(por->GetPropValue("MAJ_NAZ"), "");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());

  AddCiselnik();
  lists.AddTable("tb_Majetky", {"MAJ_KOD", "MAJ_NAZ", "OLH"}, {{"23", "Obec Lhota", "7"}});
  lists.AddKodPopis("tb_Druh_vla", {{"1", "obecní"}});
  EXPECT_EQ(por->GetMAJ_NAZ(), "Obec Lhota");
  EXPECT_EQ(por->GetPropValue("MAJ_DR_NAZ"), "obecní");
  EXPECT_EQ(por->GetPropValue("OlH_DleTb_Majetky"), "7");

  AddCiselNerion();
  TCodeRowMN owners;
  lists.members_[TCiselNerionMember::Majetky] = &owners;
  EXPECT_EQ(por->GetMAJ_NAZ(), "Obec Lhota");  // an empty list is passed over
  // Writing the name enters the owner in the unit's list, together with its kind, and later reads
  // find it there.
  por->SetPropValue("MAJ_NAZ_xml", "Lhota z výměny");
  ASSERT_EQ(owners.GetPocetPrvku(), 1);
  EXPECT_EQ(Codes(&owners, "MAJ_DRUH_C"), "1");
  EXPECT_EQ(por->GetPropValue("MAJ_NAZ_xml"), "Lhota z výměny");

  TEnterpriseDouble enterprise;
  // The enterprise is asked by code and kind, and its name goes before those of the unit's list
  // and the table. An owner it does not know reads as the code between dashes.
  enterprise.names["MAJ 23/1"] = "Lhota z podniku";
  lists.members_[TCiselNerionMember::EnterpriseDatabase] = &enterprise;
  EXPECT_EQ(por->GetMAJ_NAZ(), "Lhota z podniku");
  por->MAJ_KOD = "24";
  EXPECT_EQ(por->GetMAJ_NAZ(), "-24-");
}

TEST_F(StandLevel, SixCharacterOwnerCode) {
  por->MAJ_DRUH = 1;
  por->MAJ_KOD = "23";
  // The first character is the owner kind and the other five are the code filled with zeros: 1 and
  // "23" give "100023". Text of any other length must leave both fields alone, as the last check
  // shows after "12345".
  EXPECT_EQ(por->GetPropValue("VLASTNIK"), "100023");
  por->SetPropValue("VLASTNIK", "312345");
  EXPECT_EQ(por->MAJ_DRUH, 3);
  EXPECT_EQ(por->MAJ_KOD, "12345");
  rtl::test::Responder().Expect(rtl::mrOk, "U porostu Porost: ODD 121a není vlastník \"12345\" šestimístný.");
  por->SetPropValue("VLASTNIK", "12345");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(por->GetVLASTNIK(), "312345");
}

TEST_F(StandLevel, ForestManager) {
  por->SetPropValue("OLH_98", "7");
  EXPECT_EQ(por->GetPropValue("OLH_XML"), "7");
  EXPECT_EQ(por->GetPropValue("OLH_nazev"), "");
  EXPECT_EQ(por->GetPropValue("OLH_LIC"), "");
  AddCiselnik();
  lists.AddTable("tb_OLH", {"Kod", "POPIS", "OLH_LIC", "OLH_PRAV_TIT", "OLH_ID"},
                 {{"7", "Ing. Novák", "L-17", "Ing.", "99"}});
  EXPECT_EQ(por->GetOLH_nazev(), "Ing. Novák");
  EXPECT_EQ(por->GetPropValue("OLH_LIC"), "L-17");
  EXPECT_EQ(por->GetPropValue("OLH_PRAV_TIT"), "Ing.");
  EXPECT_EQ(por->GetPropValue("OLH_ID"), "99");

  AddCiselNerion();
  TCodeRowMN managers;
  lists.members_[TCiselNerionMember::OLH] = &managers;
  // Writing the manager's code also enters it in the unit's list, with the licence taken from the
  // table added above. The table must therefore be filled before this line.
  por->SetPropValue("OLH_XML", "7");
  EXPECT_EQ(por->OLH_98n, "7");
  EXPECT_EQ(Codes(&managers, "CIS_LIC"), "L-17");
  EXPECT_EQ(por->GetOLH_nazev(), "L-17");  // the list's JMENO, which registering filled with the licence
  TEnterpriseDouble enterprise;
  enterprise.names["OLH 7"] = "Novák z podniku";
  lists.members_[TCiselNerionMember::EnterpriseDatabase] = &enterprise;
  EXPECT_EQ(por->GetOLH_nazev(), "Novák z podniku");
}

TEST_F(StandLevel, OrganisationLevels) {
  por->SetPropValue("ORG_UROVEN3", "7");
  EXPECT_EQ(Codes(por->GetOrg_UrovenMN(), "ORG_UROVEN"), "0,0,7");
  EXPECT_EQ(por->GetPropValue("ORG_UROVEN"), "0$0$7");
  por->SetPropValue("ORG_UROVEN1", "5");
  // The blank write must not cut off the levels behind it: level three still reads 7 afterwards.
  por->SetPropValue("ORG_UROVEN2", "  ");
  por->SetPropValue("ORG_UROVEN2", "2");
  EXPECT_EQ(por->GetPropValue("ORG_UROVEN1"), "5");
  EXPECT_EQ(por->GetPropValue("ORG_UROVEN2"), "2");
  EXPECT_EQ(por->GetPropValue("ORG_UROVEN3"), "7");
  // Writing the whole text replaces the set, so the old third level is gone, and a blank text
  // leaves no rows at all.
  por->SetPropValue("ORG_UROVEN", "4$3");
  EXPECT_EQ(por->GetORG_UROVEN(), "4$3");
  EXPECT_EQ(por->GetORG_UROVEN3(), "");
  por->SetPropValue("ORG_UROVEN", " ");
  EXPECT_EQ(por->GetOrg_UrovenMN()->GetPocetPrvku(), 0);
  por->SetORG_UROVEN2("2");
  EXPECT_EQ(por->GetORG_UROVEN(), "0$2");
}

TEST_F(StandLevel, OrganisationNames) {
  por->SetORG_UROVEN("1$2$3");
  EXPECT_EQ(por->GetPropValue("ORG_UROVEN1_nazev"), "");
  AddCiselnik();
  lists.AddKodPopis("Tb_OrgUr1", {{"1", "Správa"}});
  lists.AddKodPopis("Tb_OrgUr2", {{"2", "Revír bez správy"}});
  lists.AddTable("Tb_OrgUr2", {"KOD", "ORG_UR1", "POPIS"},
                 {{"2", "1", "Revír A"}, {"2", "9", "Revír jiné správy"}, {"2", "1", "Revír B"}, {"3", "1", "C"}});
  lists.AddTable("Tb_OrgUr3", {"KOD", "ORG_UR2", "POPIS"}, {{"3", "2", "Úsek"}, {"3", "5", "Úsek jinde"}});
  EXPECT_EQ(por->GetORG_UROVEN1_nazev(), "Správa");
  EXPECT_EQ(por->GetORG_UROVEN2_nazev(), "Revír A");  // the first row of the code
  // Numbers of level two may now repeat under each level one, so both codes must match. The row
  // under "9" drops out, and of the two under "1" the last one is taken.
  ModelSwitches().ReviryOd1VKazdeSprave = true;
  EXPECT_EQ(por->GetPropValue("ORG_UROVEN2_nazev"), "Revír B");  // the last row of both codes
  EXPECT_EQ(por->GetORG_UROVEN3_nazev(), "Úsek");
  ModelSwitches().UsekyOd1VKazdemReviru = true;
  // The listed third-level rows belong to "2" or "5", so with "4" above them level three loses its
  // name along with level two.
  por->SetORG_UROVEN2("4");
  EXPECT_EQ(por->GetORG_UROVEN2_nazev(), "");
  EXPECT_EQ(por->GetORG_UROVEN3_nazev(), "");
  ModelSwitches().ReviryOd1VKazdeSprave = false;
  ModelSwitches().UsekyOd1VKazdemReviru = false;
  por->SetORG_UROVEN2("2");

  // The unit's lists: level 2 and 3 names only when the levels above are listed.
  AddCiselNerion();
  TCodeRowMN level1, level2, level3;
  level1.Add("KOD", "1", "POPIS", "Správa ze seznamu");
  level2.Add("KOD", "2", "POPIS", "Revír ze seznamu");
  level3.Add("KOD", "3", "POPIS", "Úsek ze seznamu");
  lists.members_[TCiselNerionMember::OrgUr1] = &level1;
  lists.members_[TCiselNerionMember::OrgUr2] = &level2;
  lists.members_[TCiselNerionMember::OrgUr3] = &level3;
  EXPECT_EQ(por->GetORG_UROVEN1_nazev(), "Správa ze seznamu");
  EXPECT_EQ(por->GetORG_UROVEN2_nazev(), "Revír ze seznamu");
  EXPECT_EQ(por->GetORG_UROVEN3_nazev(), "Úsek ze seznamu");

  TEnterpriseDouble enterprise;
  enterprise.names["ORG1 1"] = "Správa z podniku";
  lists.members_[TCiselNerionMember::EnterpriseDatabase] = &enterprise;
  EXPECT_EQ(por->GetORG_UROVEN1_nazev(), "Správa z podniku");
  // The enterprise was asked for level two and has no answer, so the code appears between dashes;
  // the unit's list is not used as a fallback. Level three gives a fixed text instead.
  EXPECT_EQ(por->GetORG_UROVEN2_nazev(), "-2-");
  EXPECT_EQ(enterprise.asked, "ORG2 2");
  EXPECT_EQ(por->GetORG_UROVEN3_nazev(), "ORG_UROVEN3 neumím");
}

TEST_F(StandLevel, NamesFromCodeLists) {
  por->SDR_POR = "1";
  por->PAS_OHR = "k";
  por->DRUH_POZ = "10";
  por->SetLES_OBL("5");
  por->LES_PODOBL = "a";
  EXPECT_EQ(por->GetPropValue("SDR_POR_nazev"), "");
  EXPECT_EQ(por->GetPropValue("PAS_OHR_nazev"), "");
  EXPECT_EQ(por->GetPropValue("DRUH_POZ_nazev"), "*zz1*10");
  AddCiselnik();
  lists.AddKodPopis("tb_sdr_por", {{"1", "les"}});
  // The protection zone is looked up by its read form, so the stored "k" finds "K". The forest
  // area two lines on is found by its padded code " 5".
  lists.AddKodPopis("Tb_PaOh", {{"K", "pásmo"}});
  lists.AddKodPopis("tb_LeOb98", {{" 5", "Krušné hory"}});
  lists.AddKodPopis("tb_Podob", {{"a", "podoblast"}});
  EXPECT_EQ(por->GetPropValue("SDR_POR_nazev"), "les");
  EXPECT_EQ(por->GetPropValue("PAS_OHR_nazev"), "pásmo");
  EXPECT_EQ(por->GetPropValue("LES_OBL_nazev"), "Krušné hory");
  EXPECT_EQ(por->GetPropValue("LES_PODOBL_nazev"), "podoblast");
  EXPECT_EQ(por->GetPropValue("DRUH_POZ_nazev"), "*zz1*10");
}

TEST_F(StandLevel, DescriptionText) {
  EXPECT_EQ(por->GetPropValue("POR_TEXT_Vse"), "");
  EXPECT_EQ(por->GetPropValue("POR_TEXT_1Radek"), "");
  for (const char* line : {" A", "B ", "C", "D", "E", "F", "G", "H"}) por->GetPOR_TEXT()->Add(line);
  EXPECT_EQ(por->GetPropValue("POR_TEXT_Vse"), "A B C@$&D@$&E F@$&G H");
  EXPECT_EQ(por->GetPropValue("POR_TEXT_Xml"), "A B C@$&D@$&E F@$&G H");
  EXPECT_EQ(por->GetPropValue("POR_TEXT_Vse_BezZavin"), "A  B  C  D  E  F  G  H");
  EXPECT_EQ(por->GetPropValue("POR_TEXT_1Radek"), " A");
  // The "@$&" mark separates lines when text is written, so this makes two lines.
  por->SetPropValue("POR_TEXT_Xml", "první@$&druhý");
  EXPECT_EQ(por->GetPOR_TEXT()->Count(), 2);
  // A note already in the text is not added again. A new one is appended to the whole text, which
  // then becomes a single line.
  por->SetPropValue("PRIDPOZN", "druhý");
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "první druhý");
  por->SetPropValue("PRIDPOZN", "třetí");
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "první druhý třetí");
  EXPECT_EQ(por->GetPOR_TEXT()->Count(), 1);
}

// Sums of areas as the areas hold them, with two decimals: the stand's, its
// compartment's and division's, their land's, and the land without stand
// groups, never with the last binary digits of the additions.
TEST_F(StandLevel, SumsOfAreasHoldTheirTwoDecimals) {
  struct Case {
    std::vector<double> groups;
    double bare;   // an unstocked element
    double other;  // an other-land element
    double stand, land, withBare, otherLand;
  };
  const Case cases[] = {
      {{0.03, 5.44}, 0, 0, 5.47, 5.47, 5.47, 0},             // 5.470000000000001 summed plainly
      {{0.1, 0.2}, 0.04, 0.01, 0.3, 0.35, 0.34, 0.01},
      {{2.2, 3.27, 0.1, 0.2}, 0.35, 0.1, 5.77, 6.22, 6.12, 0.1},
      {{0.334, 0.333}, 0, 0.005, 0.66, 0.67, 0.66, 0.01},  // each area first to two decimals
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stand);
    // The loop uses one stand for all cases, so its three sets are emptied before each.
    por->GetPorostniSkupinaMN()->FreeAll();
    por->GetBezlesiMN()->FreeAll();
    por->GetJinyPozemekMN()->FreeAll();
    int n = 0;
    for (double area : c.groups) Group(std::to_string(++n), area);
    Add<TBezlesi>(por->GetBezlesiMN(), "1")->Plocha = c.bare;
    Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1")->Plocha = c.other;
    for (TLesniSlozenyPrvek* e : std::initializer_list<TLesniSlozenyPrvek*>{por, dil, odd}) {
      // Plain equality is intended: EXPECT_DOUBLE_EQ would accept a sum that is off in its last
      // binary digits. The three elements must agree because the tree holds only this stand.
      EXPECT_EQ(GetPOR_P(e), c.stand);
      EXPECT_EQ(e->GetPlochaPUPFL(), c.land);
      EXPECT_EQ(e->GetPlochaPorostuABezlesi(), c.withBare);
      EXPECT_EQ(e->GetPlochaJinychPozemku(), c.otherLand);
    }
  }
}

TEST_F(StandLevel, AreasAndCounts) {
  Group("1", 0.333);
  TPorostniSkupina* second = Group("2", 0.333);
  second->Vymera = 0.555;
  // Each area is cut to two decimals before adding, 0.33 + 0.33, so the sum is 0.66 and not 0.67.
  // The other measure keeps its third decimal.
  EXPECT_DOUBLE_EQ(por->GetPOR_P(), 0.66);
  EXPECT_DOUBLE_EQ(por->GetPOR_V(), 0.555);
  // A removed group is not land of the stand any more.
  por->Puvodni_oznaceni = "a";
  TPorostniSkupina* third = Group("3", 1.0);
  third->Puvodni_oznaceni = "3";
  por->DeletePorostniSkupina(third);
  EXPECT_DOUBLE_EQ(por->GetPOR_P(), 0.66);

  auto* bare = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  bare->Plocha = 0.5;
  bare->VYUZITI = "SK";
  auto* other = Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
  other->Plocha = 0.25;
  other->VYUZITI = "QQ";
  Add<TJinyPozemek>(por->GetJinyPozemekMN(), "2")->Plocha = 0.1;
  Add<TOstatni>(por->GetOstatniMN(), "1")->Plocha = 0.3;
  // Two groups, one bare area, two other lands and one of the remaining kind make 6; the removed
  // group does not count.
  EXPECT_EQ(por->GetPropValue("PocetSkupinBezlaJPaOst"), "6");
  EXPECT_EQ(por->GetPropValue("NejvyssiPocetzBzlJPOst"), "2");
  EXPECT_DOUBLE_EQ(por->SumBezlesiArea(), 0.5);
  EXPECT_DOUBLE_EQ(por->GetPlochaOstatnich(), 0.3);
  EXPECT_DOUBLE_EQ(por->GetPlochaPorostuABezlesi(), 1.16);
  EXPECT_EQ(por->GetPlochaJinychPozemku(), 0.35);  // not 0.35000000000000003
  EXPECT_DOUBLE_EQ(dil->GetPlochaOstatnich(), 0.3);
  EXPECT_DOUBLE_EQ(odd->GetPlochaPorostuABezlesi(), 1.16);
  // POR_P of any composite element: the stand groups only, removed ones left out.
  auto* next = Add<TPorost>(dil->GetPorostMN(), "b");
  Add<TPorostniSkupina>(next->GetPorostniSkupinaMN(), "1")->Plocha = 1.25;
  EXPECT_DOUBLE_EQ(GetPOR_P(dil), 1.91);
  EXPECT_DOUBLE_EQ(GetPOR_P(odd), 1.91);
  EXPECT_DOUBLE_EQ(GetPOR_P(next), next->GetPOR_P());
  EXPECT_DOUBLE_EQ(GetPOR_P(nullptr), 0.0);

  // The stand passes the value on to its groups and bare areas and holds none itself, so reading
  // it back gives 0.
  por->SetPropValue("CHKO_Z_POR", "4");
  EXPECT_EQ(bare->CHKO_Z_KOD, 4);
  EXPECT_EQ(second->CHKO_Z_KOD, 4);
  EXPECT_EQ(por->GetPropValue("CHKO_Z_POR"), "0");

  EXPECT_EQ(por->FindPorostniSkupina(" 2"), second);
  EXPECT_EQ(por->FindPorostniSkupina("9"), nullptr);
  // One group now has a cadastre code that differs from the other's, hence two.
  second->KU_KOD = 700;
  EXPECT_EQ(por->GetPropValue("PocetKatastruZeSkupin"), "2");
}

TEST_F(StandLevel, AreaTableByLandUse) {
  Group("1", 2.0);
  auto* bare = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  bare->Plocha = 0.5;
  bare->VYUZITI = "SK";
  auto* other = Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
  other->Plocha = 0.25;
  other->VYUZITI = "QQ";
  auto* road = Add<TJinyPozemek>(por->GetJinyPozemekMN(), "2");
  road->Plocha = 0.1;
  road->VYUZITI = "DJ";

  por->NaplnPlochyDleVyuziti();  // the message is off outside the printing program
  TFPole* table = por->GetFPole();
  EXPECT_EQ(table->GetRow(1)->Klasifikator, "RP");
  EXPECT_EQ(table->GetRow(17)->Klasifikator, "DJ");
  EXPECT_DOUBLE_EQ(table->GetRow(3)->ProPlocha, 0.5);
  EXPECT_DOUBLE_EQ(table->GetRow(17)->ProPlocha, 0.1);

  ModelSwitches().HlasitChybneVyuziti = true;
  // The unknown use QQ has no row in the table and is reported with this text while the switch is
  // on.
  rtl::test::Responder().Expect(rtl::mrOk, " je chybné využití QQ");
  odd->NaplnPlochyDleVyuziti();  // the stand's rows add up into the division's
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_DOUBLE_EQ(odd->GetFPole()->GetRow(3)->ProPlocha, 0.5);
  EXPECT_DOUBLE_EQ(odd->GetFPole()->GetRow(17)->ProPlocha, 0.1);
  // The stand was filled once directly and again through the division, so each filling has to
  // start from zero.
  EXPECT_DOUBLE_EQ(por->GetFPole()->GetRow(3)->ProPlocha, 0.5);  // filled again, not doubled
}

TEST_F(StandLevel, StandTableLookups) {
  EXPECT_EQ(por->GetPropValue("KategorieVcetnePrekryvu_zTabulkyPorostu"), "");
  AddCiselnik();
  EXPECT_EQ(por->GetPropValue("KategorieVcetnePrekryvu_zTabulkyPorostu"), "ktg");
  // The stand is looked up by division, compartment and stand code joined with bars, without any
  // padding.
  EXPECT_EQ(lists.asked, "12|1|a");
  EXPECT_EQ(por->GetPropValue("ZvlStVcetnePrekryvu_zTabulkyPorostu"), "zvl");
  EXPECT_EQ(por->GetPropValue("Texty_Z_KategPor"), "texty");
}

}  // namespace
