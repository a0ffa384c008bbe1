/*
 * Checks what a stand group answers about its area, forest office, cadastre, owners and site
 * classification, and how the majorities over a stand or division are formed. The tests write
 * fields directly or by property name, then read them back through getters or GetPropValue. Names
 * and derived codes come from the code-list double, which the group reaches only after AddCiselnik
 * has put a tciselnik under the unit. Several tests therefore first expect the marker answers,
 * then attach the lists and ask again. The order of steps inside a test matters, because later
 * expectations build on the fields left by earlier ones.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PlanTestSupport.h"
#include "CiselNerionDouble.h"
#include "CodeListDouble.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

namespace {


// Adds group "1" of 1 ha to stand "a" of the inherited plan tree. Its SLT is empty, so a test
// starts without any site classification.
struct AreaElement : PlanTreeTest {
  TPorostniSkupina* psk = nullptr;
  TOwnerEntity* ciselNerion = nullptr;

  void SetUp() override {
    PlanTreeTest::SetUp();
    psk = Group(por, "1", "", 1.0);
  }

  // Fills the fields directly, so no setter rule touches the values. The new group also becomes
  // the current element of its stand's set.
  TPorostniSkupina* Group(TPorost* stand, const std::string& name, const std::string& slt, double area) {
    auto* g = Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), name);
    g->PSK = name;
    g->SLT = slt;
    g->Plocha = area;
    return g;
  }
  // Until this is called, lookups give answers such as "xx", "není čísel" or "*zz1*" with the
  // code, even when the double already holds tables.
  void AddCiselnik() { lhc->SetNextElement(new tciselnik); }
  void AddCiselNerion() {
    ciselNerion = new TOwnerEntity;
    ciselNerion->SetName("CiselNerion");
    lhc->SetNextElement(ciselNerion);
  }
};

TEST_F(AreaElement, AreaRuleAndExchangeTexts) {
  rtl::SetDecimalSeparator(',');
  psk->Vymera = 2.345;
  psk->Plocha = 7.777;
  EXPECT_DOUBLE_EQ(psk->GetPlocha(), 7.78);
  psk->PouzivatPlochuJakoVymeru = true;
  EXPECT_DOUBLE_EQ(psk->GetPlocha(), 2.35);  // the measured area, whatever the field holds
  // The setter still reaches the field while the measured area is in force; only the getter
  // ignores it.
  psk->SetPlocha(3.0);
  EXPECT_DOUBLE_EQ(psk->Plocha, 3.0);
  EXPECT_DOUBLE_EQ(psk->GetPlocha(), 2.35);

  psk->PouzivatPlochuJakoVymeru = false;
  psk->Vymera = 1.5;
  psk->Plocha = 1.5;
  psk->Plocha0 = 0.125;  // halves to even in the exchange texts
  // The exchange texts use a point although the decimal comma is in force, with four decimals for
  // Vymera and two for Plocha.
  EXPECT_EQ(psk->GetPropValue("PSK_V_XML"), "1.5000");
  EXPECT_EQ(psk->GetPropValue("PSK_P_XML"), "1.50");
  // The value is rounded to two decimals before it is written with four, so 0.125 becomes 0.12 and
  // then "0.1200".
  EXPECT_EQ(psk->GetPropValue("PSK_P0_XML"), "0.1200");
  // Reading accepts a comma or a point and drops spaces, even inside the number. Text that is no
  // number gives 0.
  psk->SetPropValue("PSK_P_XML", " 2,5 ");
  psk->SetPropValue("PSK_V_XML", "1 .25");
  psk->SetPropValue("PSK_P0_XML", "x");
  EXPECT_DOUBLE_EQ(psk->Plocha, 2.5);
  EXPECT_DOUBLE_EQ(psk->Vymera, 1.25);
  EXPECT_DOUBLE_EQ(psk->Plocha0, 0);
}

// KU6MIST stores a short code raised by 200000, so 2101 becomes 202101, and KU9MIST stores it as
// written. DLEDAT follows the value already stored: over 202101 a 3000 becomes 203000, over 1500
// it stays 3000. An unknown mode leaves the stored code alone. Case and spaces in the mode do not
// matter.
TEST_F(AreaElement, OfficeCodeIsStoredByTheSetting) {
  struct Case {
    const char* mode;
    int32_t stored, written, expected;
  } cases[] = {
      {"KU6MIST", 0, 2101, 202101},   {" ku6 mist", 1500, 2101, 202101}, {"DLEDAT", 202101, 3000, 203000},
      {"dleDat", 1500, 3000, 3000},   {"KU9MIST", 202101, 2101, 2101},   {"neco", 7, 2101, 7},
      {"KU9MIST", 5, 250000, 250000},
  };
  for (const Case& c : cases) {
    ModelSwitches().Katastr6mist9Mist = c.mode;
    psk->LLES_URAD = c.stored;
    psk->SetPropValue("LES_URAD", std::to_string(c.written));
    EXPECT_EQ(psk->LLES_URAD, c.expected) << c.mode << " " << c.written;
  }
  ModelSwitches().Katastr6mist9Mist = " ku6 mist";
  psk->SetLES_URAD(2101);
  EXPECT_EQ(ModelSwitches().Katastr6mist9Mist, "KU6MIST");  // kept normalised
  // Reading takes the 200000 off again, so callers see the short code whichever form is stored.
  // ORP is a second name for the same value.
  EXPECT_EQ(psk->GetPropValue("LES_URAD"), "2101");
  EXPECT_EQ(psk->GetPropValue("ORP"), "2101");
  psk->SetPropValue("ORP", "3000");
  EXPECT_EQ(psk->LLES_URAD, 203000);
  // Takes the first four digits of the nine-digit cadastre code and stores them without the
  // 200000, although KU6MIST is in force.
  psk->SetPropValue("LES_URAD_Z_KU_KOD", "123456789");
  EXPECT_EQ(psk->LLES_URAD, 1234);
}

TEST_F(AreaElement, OfficeNamesAndRegion) {
  EXPECT_EQ(psk->GetKRAJ(), "*++");
  psk->LLES_URAD = 202101;
  EXPECT_EQ(psk->GetKRAJ(), "*++");  // no code lists
  EXPECT_EQ(psk->GetLES_URAD_Nazev(), "*zz1*202101");
  AddCiselnik();
  lists.AddTable("tb_ORP", {"Kod", "POPIS", "KN"},
                 {{"202101", "Benešov-ORP-2101", "CZ011"}, {"202102", "Beroun", "CZ062"}, {"202103", "Brno", "CZ064"}});
  lists.AddKodPopis("tb_LDU", {{"2101", "Lesní úřad Benešov"}});
  // The six-digit code is looked up in tb_ORP; the short 2101 further down finds its name in
  // tb_LDU.
  EXPECT_EQ(psk->GetLES_URAD_Nazev(), "Benešov-ORP-2101");
  EXPECT_EQ(psk->GetPropValue("LES_URAD_NazevBezCisla"), "Benešov-ORP");
  struct Case {
    int32_t stored;
    const char* region;
  } cases[] = {{202101, "CZ010"}, {202102, "CZ064"}, {202103, "CZ064"}, {202999, "*++"}, {2101, "*++"}};
  for (const Case& c : cases) {
    psk->LLES_URAD = c.stored;
    EXPECT_EQ(psk->GetPropValue("KRAJ"), c.region) << c.stored;
  }
  psk->LLES_URAD = 2101;
  EXPECT_EQ(psk->GetLES_URAD_Nazev(), "Lesní úřad Benešov");
  EXPECT_EQ(psk->GetLES_URAD_NazevBezCisla(), "Lesní úřad Benešov");
}

TEST_F(AreaElement, OrpFromTheCadastre) {
  ModelSwitches().Katastr6mist9Mist = "KU6MIST";
  psk->SetPropValue("NactiORPzKU", "700000001");
  EXPECT_EQ(psk->LLES_URAD, 200000);  // no code lists: 0 written through LES_URAD
  AddCiselnik();
  lists.AddTable("tb_Katastry", {"Kod", "POPIS", "ORP"}, {{"700000001", "Lhota", "2101"}});
  psk->SetPropValue("NactiORPzKU", "700000001");
  EXPECT_EQ(psk->LLES_URAD, 202101);
  // A territory that is not in the table gives no code, not the digits of the marker text.
  psk->SetPropValue("NactiORPzKU", "12345");
  EXPECT_EQ(psk->LLES_URAD, 200000);
  psk->KU_KOD = 700000001;
  // OrpOfKu returns the table's number without the 200000, and 0 for an unknown territory.
  EXPECT_EQ(psk->OrpOfKu(), 2101);
  psk->KU_KOD = 5;
  EXPECT_EQ(psk->OrpOfKu(), 0);
  // The six-digit cadastre code is answered from the double's orpOfKu map. Its result already has
  // six digits and is not raised again.
  lists.orpOfKu[654321] = 203000;
  psk->SetPropValue("NactiORPzKU6", "654321");
  EXPECT_EQ(psk->LLES_URAD, 203000);
}

TEST_F(AreaElement, CadastreNameFromEachSource) {
  EXPECT_EQ(psk->GetPropValue("NazevKatastru"), "xx");
  psk->KU_KOD = 700000001;
  EXPECT_EQ(psk->GetPropValue("KU_NAZ"), "xx");
  AddCiselnik();
  lists.AddKodPopis("tb_Katastry", {{"700000001", "Lhota z tabulky"}});
  lists.AddKodPopis("tb_KU6a", {{"654321", "Dolní Lhota"}});
  // The size of the code picks the table: the nine-digit code is found in tb_Katastry, 654321 in
  // tb_KU6a.
  EXPECT_EQ(psk->GetNazevKatastru(), "Lhota z tabulky");
  psk->KU_KOD = 654321;
  EXPECT_EQ(psk->GetNazevKatastru(), "Dolní Lhota");
  psk->KU_KOD = 10000000;
  EXPECT_EQ(psk->GetNazevKatastru(), "*zz2*10000000");  // still the six-digit table

  // The unit's cadastre list comes before the table; writing the code registers it.
  AddCiselNerion();
  TCodeRowMN cadastres;
  lists.members_[TCiselNerionMember::Katastry] = &cadastres;
  EXPECT_EQ(psk->GetKU_KOD_xml(), "10000000");
  psk->KU_KOD = 0;
  EXPECT_EQ(psk->GetPropValue("KU_KOD_xml"), "");
  psk->SetPropValue("KATUZE_KOD", "700000001");
  EXPECT_EQ(psk->KU_KOD, 700000001);
  ASSERT_EQ(cadastres.GetPocetPrvku(), 1);
  cadastres.GetAktualniPrvek()->SetPropValue("Popis", "Lhota ze seznamu");
  psk->SetPropValue("KU_KOD_xml", "700000001");  // known already: no second row
  EXPECT_EQ(cadastres.GetPocetPrvku(), 1);
  // tb_Katastry still holds "Lhota z tabulky" for this code, so the answer proves that the unit's
  // list goes first.
  EXPECT_EQ(psk->GetNazevKatastru(), "Lhota ze seznamu");

  // The enterprise database is asked first, with the code as its key.
  TEnterpriseDouble enterprise;
  enterprise.names["KU 700000001"] = "Lhota z podniku";
  lists.members_[TCiselNerionMember::EnterpriseDatabase] = &enterprise;
  EXPECT_EQ(psk->GetNazevKatastru(), "Lhota z podniku");
  psk->KU_KOD = 700000002;
  // A code without a name in the enterprise database comes back between dashes, not with the
  // "*zz2*" marker.
  EXPECT_EQ(psk->GetNazevKatastru(), "-700000002-");
}

// The numbers are joined by "$" in the XML form and by "/" in the Lom form, and writing either one
// changes both. With no owner the XML form reads "0" and the Lom form is empty. Adding a number
// already present, here 12, changes nothing.
TEST_F(AreaElement, OwnerNumbers) {
  EXPECT_EQ(psk->GetPropValue("CISLO_TEL_XML"), "0");
  EXPECT_EQ(psk->GetPropValue("CISLO_TEL_Lom"), "");
  psk->SetPropValue("CISLO_TEL_XML", "12$34");
  EXPECT_EQ(psk->GetPropValue("CISLO_TEL_XML"), "12$34");
  EXPECT_EQ(psk->GetPropValue("CISLO_TEL_Lom"), "12/34");
  psk->SetPropValue("PridejCislo_TEL", "56");
  psk->SetPropValue("PridejCislo_TEL", "12");
  EXPECT_EQ(psk->GetCISLO_TEL_Lom(), "12/34/56");
  psk->SetPropValue("CISLO_TEL_Lom", "7/8");
  EXPECT_EQ(psk->GetCISLO_TEL_XML(), "7$8");
}

TEST_F(AreaElement, SiteClassification) {
  struct Case {
    const char *slt, *lt, *expected;
  } cases[] = {{"", "3S1", "3S"}, {"", "5", "5"}, {"  ", "4B", "4B"}, {"6K", "3S1", "6K"}, {"", "", ""}};
  // A blank SLT is replaced by the first two characters of LT, so "3S1" gives "3S". An SLT that is
  // filled in wins over LT.
  for (const Case& c : cases) {
    psk->SLT = c.slt;
    psk->LT = c.lt;
    EXPECT_EQ(psk->GetPropValue("SLT"), c.expected) << c.slt << "/" << c.lt;
  }
  psk->SetPropValue("LT", "3s1");
  EXPECT_EQ(psk->LT, "3S1");
  struct PltCase {
    const char *plt, *xml;
  } plts[] = {{"***", "0"}, {"   ", ""}, {"", ""}, {"3K", "3K"}};
  for (const PltCase& c : plts) {
    psk->PLT = c.plt;
    EXPECT_EQ(psk->GetPropValue("PLT_XML"), c.xml) << c.plt;
  }

  EXPECT_EQ(psk->SpoctiPLT(), "není čísel");
  EXPECT_EQ(psk->SpoctiPLTSlouceny(), "není čísel");
  EXPECT_EQ(psk->SpoctiCIL_HS(), -11);
  AddCiselnik();
  por->SetPropValue("LES_OBL", "5");
  por->SetPropValue("LES_PODOBL", "A");
  lists.plt = "3K";
  lists.pltReduced = "3K-";
  lists.ciho = 41;
  EXPECT_EQ(psk->SpoctiPLT(), "3K");
  // The question carries the upper-cased LT, the region padded to two characters and the subregion
  // as " a", although "A" was written.
  EXPECT_EQ(lists.asked, "3S1| 5| a|none");
  EXPECT_EQ(psk->SpoctiPLTSlouceny(), "3K-");
  EXPECT_EQ(psk->SpoctiCIL_HS(), 41);
  // The stand's _DoPorostu methods store the computed result in its groups, whereas the group's
  // own Spocti methods return it.
  por->SpoctiPLTSlouceny_DoPorostu();
  EXPECT_EQ(psk->PLT, "3K-");
  por->SpoctiCIL_HS_DoPorostu();
  EXPECT_EQ(psk->CIL_HS, 41);

  psk->KVAL_P = 3;
  psk->LVS = 4;
  lists.AddKodPopis("tb_Kval_P", {{"3", "dobrá"}});
  lists.AddKodPopis("tb_PLT", {{"3K-", "kyselá"}});
  EXPECT_EQ(psk->GetPropValue("KVAL_P_nazev"), "dobrá");
  EXPECT_EQ(psk->GetPropValue("PLT_nazev"), "kyselá");
  // No table for the zones was added, hence the "*zz1*" marker; "*zz2*" would mean a table without
  // the code.
  EXPECT_EQ(psk->GetPropValue("LVS_Nazev"), "*zz1*4");
}

TEST_F(AreaElement, VegetationZoneFromTheStandThenTheDivision) {
  // The zone is the leading digit of the SLT: 3 for "3S", 4 for "4B".
  psk->SLT = "3S";
  psk->Plocha = 2.0;
  TPorostniSkupina* second = Group(por, "2", "4B", 2.0);
  EXPECT_EQ(second->GetPropValue("LVS_XML"), "3");  // equal areas: the zone met first
  second->Plocha = 2.004;  // rounds to 2.00: still a tie
  EXPECT_EQ(second->GetLVS_XML(), 3);
  second->Plocha = 2.01;
  EXPECT_EQ(second->GetLVS_XML(), 4);
  second->LVS = 7;
  EXPECT_EQ(second->GetLVS_XML(), 7);

  // A stand without zones reads the division's.
  TPorost* bare = Add<TPorost>(dil->GetPorostMN(), "b");
  TPorostniSkupina* unknown = Group(bare, "1", "", 5.0);
  EXPECT_EQ(DominantLVSOfStand(bare), 0);
  // The 5 ha of this group have no zone and do not count. In the division 4B has 2.01 ha against
  // 2.00 for 3S, so the answer is 4. The LVS of 7 set on the second group plays no part, since the
  // majority goes by SLT.
  EXPECT_EQ(unknown->GetLVS_XML(), 4);
  EXPECT_EQ(DominantLVSOfDivision(nullptr), 0);
  EXPECT_EQ(DominantSLTOfStand(nullptr), "");
}

TEST_F(AreaElement, MajoritiesByArea) {
  psk->SLT = "";
  psk->LT = "3S1";
  psk->Plocha = 1.0;
  Group(por, "2", "4B", 0.6)->LT = "4B2";
  Group(por, "3", "4B", 0.6)->LT = "4B1";
  EXPECT_EQ(DominantSLTOfStand(por), "4B");  // 1.2 ha against 1.0
  // The two 4B groups have different LT values, so their areas are not added here: 1.0 stands
  // against 0.6 and 0.6.
  EXPECT_EQ(DominantLTOfStand(por), "3S1");
  EXPECT_EQ(DominantLVSOfStand(por), 4);

  // More distinct keys than a fixed table would hold; the first one of the largest area wins.
  TPorost* many = Add<TPorost>(dil->GetPorostMN(), "c");
  for (int i = 0; i < 150; ++i) Group(many, std::to_string(i + 1), "K" + std::to_string(i), i == 120 ? 9.0 : 1.0);
  // K130 now has 1.0 + 8.5 = 9.5 ha and passes K120 with 9.0, so areas must be summed even for a
  // key met long before.
  Group(many, "151", "K130", 8.5);
  EXPECT_EQ(DominantSLTOfStand(many), "K130");
  EXPECT_EQ(DominantSLTOfDivision(odd), "K130");
  // The groups of the stand "c" have no LT, and their SLT begins with a letter. They therefore
  // affect neither this majority nor the zone below.
  EXPECT_EQ(DominantLTOfDivision(odd), "3S1");
  EXPECT_EQ(DominantLVSOfDivision(odd), 4);
}

}  // namespace
