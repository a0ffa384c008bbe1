// The checks of storey codes, indexes, age, stocking, share and management
// set, on a small division in memory.
#include <gtest/gtest.h>

#include "CodeListDouble.h"
#include "ProbavaTestSupport.h"
#include "db/Table.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/KontrolyEtazi.h"
#include "probava/TabulkaChyb.h"

using namespace probava::test;

namespace {

// These tests replace the storeys of one group by storeys of given codes and ages, run chosen
// checks and compare the rows with the expected text. A code has three places, two for the number
// and one for the index, and its blanks are kept because the checks look at them. Dialogs go to a
// scripted responder, and one that was not announced fails the test. Storeys() must come before
// Run(), and each call to it replaces what the previous one built.
struct StoreyCodes : ::testing::Test {
  store::test::Ovr98Fixture fx;
  std::unique_ptr<db::TTable> table = NovaTabulkaChyb(fx.DataDir);
  TCodeListDouble lists;
  TProgramovyCiselnik ciselnik;
  rtl::TScriptedResponder responder;
  std::unique_ptr<TMalyCelek> u;

  void SetUp() override {
    rtl::SetUserInteraction(&responder);
    responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    StavKontrol() = TStavKontrol{};
    RegistrujKontrolyOznaceniEtazi();
    Fresh();
  }
  void TearDown() override {
    // The responder is a member of the fixture and is destroyed after this, so the global pointer
    // must not keep its address.
    rtl::SetUserInteraction(nullptr);
  }
  // The unit is built anew with one hectare of group area. Pointers into the former unit end with
  // it.
  void Fresh() {
    u = std::make_unique<TMalyCelek>();
    u->psk->Plocha = 1.0;
  }
  // The group's storeys replaced by storeys of these codes and ages.
  std::vector<TEtaz*> Storeys(const std::vector<std::pair<std::string, int>>& codes) {
    // Storeys from an earlier call are removed here, so pointers it returned must not be used any
    // more. The new ones are returned in the order of the codes, which lets a test pick one by
    // position.
    u->psk->GetEtazMN()->VymazVse();
    std::vector<TEtaz*> out;
    for (const auto& [code, age] : codes) {
      TEtaz* e = Novy<TEtaz>(u->psk->GetEtazMN(), code);
      e->ETAZ = code;
      e->VEK = age;
      // A stocking of 8 is one that neither 55 nor 129 reports, so tests about other fields start
      // quiet.
      e->ZAKM = 8;
      out.push_back(e);
    }
    return out;
  }
  std::vector<std::string> Run(std::initializer_list<int> numbers) { return Zkontroluj(*u->odd, *table, numbers); }
};

}  // namespace

TEST_F(StoreyCodes, BareStoreysAndSpeciesRows) {
  Storeys({{" 0 ", 0}});
  EXPECT_EQ(Run({42, 43, 44, 45}), std::vector<std::string>{});
  // Age 0 fits the code " 0 " but not " 3 ", so check 44 alone speaks. Check 42 stays silent until
  // a species row is added below.
  TEtaz* e = Storeys({{" 3 ", 0}})[0];
  EXPECT_EQ(Run({42, 43, 44, 45}), std::vector<std::string>{
                                       "12|A|1| 1a||44|V etáži \" 3 \" je věk roven 0 ale označení neodpovídá holině."});
  Novy<TDrevina>(e->GetDrevinaMN(), "SMx")->SetDR_ZKR("SM");
  EXPECT_EQ(Run({42}), std::vector<std::string>{
                           "12|A|1| 1a||42|V etáži \" 3 \" je věk roven 0 ale existují dřevinné řádky."});
}

TEST_F(StoreyCodes, Stocking) {
  // Stocking 12 at age 50 troubles 55 alone, 14 troubles both checks, and 0 at age 5 is reported
  // by both because the storey is not bare. The last case, 8, gives no rows.
  struct Case {
    int zakm, vek;
    size_t rows55, rows129;
  } cases[] = {{12, 50, 1, 0}, {14, 50, 1, 1}, {0, 5, 1, 1}, {8, 50, 0, 0}};
  for (const Case& c : cases) {
    TEtaz* e = Storeys({{" 5 ", c.vek}})[0];
    e->ZAKM = c.zakm;
    EXPECT_EQ(Run({55}).size(), c.rows55) << c.zakm;
    EXPECT_EQ(Run({129}).size(), c.rows129) << c.zakm;
  }
  TEtaz* e = Storeys({{" 5 ", 5}})[0];
  e->ZAKM = 0;
  EXPECT_EQ(Run({129}), std::vector<std::string>{"12|A|1| 1a| 5|129|Věk=5.  Zakmenění 0 jinde než na holině nesmí být."});
}

TEST_F(StoreyCodes, ShareOfTheStoreyAgainstTheAreas) {
  u->psk->Plocha = 0.5;
  TEtaz* e = Storeys({{" 5 ", 50}})[0];
  e->ETAZ_PS = 0.25;
  // The areas give 0.25 / 0.5 = 50 percent. A share of 54 is four points off and is reported,
  // while 53 below, three points off, passes.
  e->PODIL_ET = 54;
  EXPECT_EQ(Run({139}), std::vector<std::string>{
                            "12|A|1| 1a| 5|139|Nesoulad podílu etáže(PODIL_ET)54<>50, plochy por.skupiny(PSK_P) a skutečné plochy "
                            "etáže(ETAZ_PS)"});
  e->PODIL_ET = 53;
  EXPECT_EQ(Run({139}), std::vector<std::string>{});
  u->psk->Plocha = 0;  // no area: nothing to compare with
  EXPECT_EQ(Run({139}), std::vector<std::string>{});
}

TEST_F(StoreyCodes, IndexesOfTheStoreysOfAStand) {
  Storeys({{" 5 ", 50}, {" 5a", 40}});
  // Storey 5a gets two rows from one check: it has an index beside a storey without one, and it is
  // also the sole indexed storey of its age class.
  EXPECT_EQ(Run({122}), (std::vector<std::string>{
                            "12|A|1| 1a| 5|122|Etáž  5  je bez indexu ,ale porost obsahuje i etáž s indexem.",
                            "12|A|1| 1a| 5a|122|Etáž  5a je s indexem ,ale porost obsahuje i etáž bez indexu",
                            "12|A|1| 1a| 5a|122|Pokud je etáž  5a v porostu a věkovém stupni sama, nemá obsahovat index."}));
  // With 5b missing the series jumps from a to c, and the row is given for 5c, where the break
  // shows.
  Storeys({{" 5 ", 50}, {" 5a", 40}, {" 5c", 30}});
  const std::vector<std::string> rows = Run({131});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find(" 5c"), std::string::npos);
  EXPECT_NE(rows[0].find("Porušená řada indexů v etážích"), std::string::npos);
  // The younger storey, 5b at 30, carries the higher index. Check 137 reports this on the older
  // one, 5a at 40.
  Storeys({{" 5a", 40}, {" 5b", 30}});
  EXPECT_EQ(Run({137}), std::vector<std::string>{
                            "12|A|1| 1a| 5a|137|Etáž  5a má index, ale porost obsahuje i mladší etáž s vyšším indexem."});
}

TEST_F(StoreyCodes, RotationAgainstTheManagementSetTable) {
  lists.AddTable("Tb_HS", {"CISLO_HS", "OBMYTI", "OBN_DOBA"}, {{"11", "100", "20"}});
  TEtaz* e = Storeys({{" 5 ", 50}})[0];
  e->HS = 11;
  e->OBMYTI = 100;
  // The rotation of 100 agrees with the table and the regeneration period of 30 does not agree
  // with 20, so one row is expected.
  e->OBN_DOBA = 30;
  EXPECT_EQ(Run({41}), std::vector<std::string>{
                           "12|A|1| 1a| 5|41|Hospodářský soubor \"11\" má v PHS obnovní dobu 20 ,ale v zápisníku je 30"});
  e->HS = 12;  // not in the table: nothing here
  EXPECT_EQ(Run({41}), std::vector<std::string>{});
}

TEST_F(StoreyCodes, TheComputedManagementSetLeavesTheEnteredOneInPlace) {
  TEtaz* e = Storeys({{" 5 ", 50}})[0];
  e->HS = 11;
  const std::vector<std::string> rows = Run({10});
  // Check 10 computes a management set for comparison. The entered 11 must survive that, and the
  // storey must not be marked as edited.
  EXPECT_EQ(e->HS, 11);
  EXPECT_FALSE(e->BylEditovan);
  // Without management-set rules the computed set differs from the entered one.
  ASSERT_EQ(rows.size(), 1u);
  // Only the beginning is compared, up to the quote before the computed set, whose value is left
  // open.
  EXPECT_EQ(rows[0].rfind("12|A|1| 1a| 5|10|Hospodářský soubor zadaný \"11\" je různý od souboru vypočteného \"", 0), 0u)
      << rows[0];
}

// A storey of a short code is told once, whichever of 85 and 122 meets it
// and however many storeys of its class ask; a code no storey of the stand
// has (86 on that storey) is told for that storey. The rows are those of
// each storey.
TEST_F(StoreyCodes, AShortCodeIsToldOnceForTheStoreyAndTheRowsStay) {
  // The fourth code, "7", lacks its leading blank and its index place, which makes it the short
  // one. Storey 7a is therefore told to be alone in its class, although "7" stands beside it.
  std::vector<TEtaz*> e = Storeys({{" 5 ", 50}, {" 5a", 40}, {" 5b", 30}, {"7", 20}, {" 7a", 10}});
  responder.Expect(rtl::mrOk, "V etáži " + e[3]->GetCeleOznaceni() + " krátké označení etáže.*7*");
  responder.Expect(rtl::mrOk, "V " + u->por->GetCeleOznaceni() + " podivná chyba při kontrole jedinečnosti etáže.");
  // The rows come storey by storey, not in the order in which the checks are asked for.
  EXPECT_EQ(Run({85, 122, 137, 86}),
            (std::vector<std::string>{
                "12|A|1| 1a| 5|122|Etáž  5  je bez indexu ,ale porost obsahuje i etáž s indexem.",
                "12|A|1| 1a| 5a|122|Etáž  5a je s indexem ,ale porost obsahuje i etáž bez indexu",
                "12|A|1| 1a| 5a|137|Etáž  5a má index, ale porost obsahuje i mladší etáž s vyšším indexem.",
                "12|A|1| 1a| 5b|122|Etáž  5b je s indexem ,ale porost obsahuje i etáž bez indexu",
                "12|A|1| 1a|7|85|Etáž 7: Problém s indexem.",
                "12|A|1| 1a|7|86|V porostu se vyskytují dvě etáže stejného názvu.",
                "12|A|1| 1a| 7a|85|Etáž  7a: Problém s indexem.",
                "12|A|1| 1a| 7a|122|Pokud je etáž  7a v porostu a věkovém stupni sama, nemá obsahovat index."}));
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(responder.Shown.size(), 2u);
}
