// The checks of compartments and stands, on divisions built in memory.
#include <gtest/gtest.h>

#include "CodeListDouble.h"
#include "ProbavaTestSupport.h"
#include "db/Table.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/KontrolyDilcuAPorostu.h"
#include "forest/ModelSwitches.h"
#include "probava/TabulkaChyb.h"

using namespace probava::test;

namespace {

// Builds a division from a list of compartment designations with the stands of each, runs chosen
// checks over it and compares the rows, or the dialogs shown instead. Build has to come first,
// because odd is null until then and both Stand and Run use it. SetUp connects the responder,
// clears StavKontrol and registers the rules; a dialog that no test has announced counts as a
// failure. Tests that need groups, categories or other elements add them to the finished tree
// through Stand.
struct Compartments : ::testing::Test {
  store::test::Ovr98Fixture fx;
  std::unique_ptr<db::TTable> table = NovaTabulkaChyb(fx.DataDir);
  rtl::TScriptedResponder responder;
  std::unique_ptr<TLHC> lhc;
  TOddeleni* odd = nullptr;

  void SetUp() override {
    rtl::SetUserInteraction(&responder);
    responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    StavKontrol() = TStavKontrol{};
    RegistrujKontrolyDilcuAPorostu();
  }
  void TearDown() override { rtl::SetUserInteraction(nullptr); }

  // A division 12 of compartments, each with its stands.
  void Build(const std::vector<std::pair<std::string, std::vector<std::string>>>& compartments) {
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    // Replacing lhc destroys the tree of an earlier Build, so pointers taken from that one,
    // including those from Stand, are no longer valid. The next line sets odd anew.
    lhc = std::make_unique<TLHC>();
    odd = Novy<TOddeleni>(lhc->GetOddeleniMN(), "12");
    odd->ODD = 12;
    for (const auto& [dil, stands] : compartments) {
      TDilec* d = Novy<TDilec>(odd->GetDilecMN(), dil);
      d->DIL = dil;
      for (const std::string& por : stands) Novy<TPorost>(d->GetPorostMN(), por)->POR = por;
    }
  }
  // Both positions count from zero: Stand(0, 1) is the second stand of the first compartment.
  TPorost* Stand(int compartment, int stand) { return odd->GetDilecAt(compartment)->GetPorostMN()->At(stand); }
  std::vector<std::string> Run(std::initializer_list<int> numbers) { return Zkontroluj(*odd, *table, numbers); }
};

}  // namespace

TEST_F(Compartments, DesignationsAndTheirSeries) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::vector<std::string>>> tree;
    std::vector<int> numbers;
    std::vector<std::string> rows;
  } cases[] = {
      {"A needs no predecessor", {{"A", {"a"}}}, {1, 2, 3, 4, 5, 6}, {}},
      {"C without B", {{"A", {"a"}}, {"C", {"c"}}}, {2}, {"12|C||||2|Chybí předcházející dílec \"B\""}},
      {"AB: only the length", {{"AB", {"a"}}}, {1}, {"12|A||||1|Chybné označení dílce - počet znaků různý od jedné"}},
      {"1: only the letter",
       {{"1", {"a"}}},
       {1},
       {"12|1||||1|Chybné označení dílce - Dílec musí být označen velkým písmenem."}},
      {"two stands", {{"A", {"a", "b"}}}, {5}, {"12|A||||5|V dilci není jen jeden porost"}},
      {"stand c without b", {{"B", {"a", "c"}}}, {4}, {"12|B|c|||4|Chybí předcházející porost \"b\""}},
      {"stand c in B", {{"B", {"b", "c"}}}, {6}, {"12|B|c|||6|Porost je jiný než dílec"}},
      {"stand i in I",
       {{"I", {"i"}}},
       {84},
       {"12|I||||84|Chybné označení dílce - nesmí být použito I,CH,Q.",
        "12|I|i|||84|Chybné označení porostu - nesmí být použito i,ch,q."}},
      {"stand B",
       {{"B", {"B"}}},
       {3},
       {"12|B|B|||3|Chybné označení porostu - Porost musí být označen malým písmenem."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.tree);
    // Run takes an initializer list, which cannot be made from the vector in the case, so the set
    // is filled here and the walk called directly.
    TNastaveniKontrol set;
    for (int n : c.numbers) set.Pridej(n);
    table->EmptyTable();
    KontrolujOddeleni(*odd, *table, set);
    EXPECT_EQ(Radky(*table), c.rows);
  }
}

// The search for b between a and c must not move the current stand, because the error writer takes
// the designations of a row from the current elements. If c were no longer current, a row about it
// would name the wrong stand or none.
TEST_F(Compartments, TheLookupOfThePreviousStandKeepsTheCurrentOne) {
  Build({{"B", {"a", "c"}}});
  TDilec* d = odd->GetDilecAt(0);
  d->GetPorostMN()->SetJmenoAktualnihoPrvku("c");
  EXPECT_EQ(d->PorostJmenem("b"), nullptr);
  EXPECT_EQ(d->GetPorost(), Stand(0, 1));
}

// The order of the categories counts. 10 followed by 13 gives one row, for the overlap; 13
// followed by 10 gives a second one as well, since 13 then stands above 10. In 21, empty, 32 the
// empty entry is reported itself and also as the one that 21 stands above, so that message ends
// without a code.
TEST_F(Compartments, CategoriesOfTheStand) {
  struct Case {
    std::vector<std::string> categories;
    std::vector<std::string> rows;
  } cases[] = {
      {{}, {"12|A|a|||120|Není vyplněna kategorie"}},
      {{"10"}, {}},
      {{"10", "13"}, {"12|A|a|||120|Kategorie 10 nesmí mít žádný překryv."}},
      {{"13", "10"},
       {"12|A|a|||120|Kategorie 10 nesmí mít žádný překryv.",
        "12|A|a|||120|Kategorie 13 nesmí být nadřazená katgorii10"}},
      {{"21", "", "32"}, {"12|A|a|||120|Kategorie obsahují nevyplněný řádek",
                          "12|A|a|||120|Kategorie 21 nesmí být nadřazená katgorii"}},
  };
  for (const Case& c : cases) {
    // A new tree for each case, so that the categories added for the previous one are gone.
    Build({{"A", {"a"}}});
    // Category rows are named by their code.
    for (const std::string& k : c.categories) Novy<TKategorie1>(Stand(0, 0)->GetKategorie1MN(), k)->KATEGORIE = k;
    EXPECT_EQ(Run({120}), c.rows) << c.categories.size();
  }
}

TEST_F(Compartments, AreaElementsOfTheStand) {
  Build({{"A", {"a"}}});
  TPorost* p = Stand(0, 0);
  EXPECT_EQ(Run({130}), std::vector<std::string>{
                            "12|A|a|||130| Porost nemá žádný prvek, tj. ani skupinu, ani bezlesí, ani jiný, ani ostatní."});
  // One element of another kind is enough for check 130; the stand still has no group and no
  // unstocked land.
  Novy<TOstatni>(p->GetOstatniMN(), "901")->SetOP(901);
  EXPECT_EQ(Run({130}), std::vector<std::string>{});
  auto* b = Novy<TBezlesi>(p->GetBezlesiMN(), "101");
  b->SetPropValue("BZL", "101");
  // Each run gives a single row. LT 1A is reported with no row for SLT; once LT is 1A1, the row is
  // for SLT, which is now 1.
  b->LT = "1A";
  b->SLT = "1A";
  EXPECT_EQ(Run({128}), std::vector<std::string>{"12|A|a|||128|U bezlesi 101  je chybně nebo chybí LT."});
  b->LT = "1A1";
  b->SLT = "1";
  EXPECT_EQ(Run({128}), std::vector<std::string>{"12|A|a|||128|U bezlesi 101  je chybně nebo chybí SLT."});
}

TEST_F(Compartments, AnEmptyDesignationShowsAMessageInsteadOfARow) {
  Build({{"", {""}}});
  // The two dialogs are expected in this order, first for the compartment and then for the stand.
  // AllAnswered at the end shows that both did appear.
  responder.Expect(rtl::mrOk, " V oddělení 12 chybí dílce");
  responder.Expect(rtl::mrOk, " chybí porosty.");
  EXPECT_EQ(Run({84}), std::vector<std::string>{});
  EXPECT_TRUE(responder.AllAnswered());
}

TEST_F(Compartments, ProtectionCompletedForTheComparisonOnlyTheGroupKeepsItsCodes) {
  Build({{"A", {"a"}}});
  TProgramovyCiselnik ciselnik;
  ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek = false;  // completed from the stand's categories
  TPorostniSkupina* g = Novy<TPorostniSkupina>(Stand(0, 0)->GetPorostniSkupinaMN(), "1a");
  // The expected texts use PSK as it is stored after SetPSK and not the 1a passed in, so they do
  // not depend on how the designation is kept.
  g->SetPSK("1a");
  g->PO_KOD = 5;
  const std::string stored = g->GetOCHR_PRIR();
  // The row below shows an empty value from the table. An empty stored value would equal it, and
  // there would be no difference to report.
  ASSERT_FALSE(stored.empty());
  const std::vector<std::string> rows = Run({127});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], "12|A|a|||127|U por.sk. " + g->PSK + " je ochrana prirody " + stored +
                         " je různý od ochrany prirody dle tabulky KategPor= .");
  EXPECT_EQ(g->GetOCHR_PRIR(), stored);
  ResetModelSwitches();
}

TEST_F(Compartments, CategoriesStatusesAndManagerAgainstTheTables) {
  Build({{"A", {"a"}}});
  TCodeListDouble lists;  // the stand-category table gives "ktg" and "zvl"
  // The blank after the name is deliberate: check 97 compares trimmed texts, so Novák in the stand
  // matches, but the message quotes the value from the table with its blank.
  lists.AddTable("tb_Majetky", {"MAJ_KOD", "OLH"}, {{"5", "Novák "}});
  TProgramovyCiselnik ciselnik;
  ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek = false;
  TPorost* p = Stand(0, 0);
  EXPECT_EQ(Run({8}), std::vector<std::string>{
                          "12|A|a|||8|Kategorie v tabulce  Kategorie porostů :\"ktg\" se liší od kategorie v porostu \"\""});
  EXPECT_EQ(Run({126}), std::vector<std::string>{
                            "12|A|a|||126|Zvláštní statut \"\" je různý od Zvl.St. dle tabulky KategPor= \"zvl\"."});
  p->MAJ_KOD = "5";
  p->SetPropValue("OLH_98", "Novák");
  EXPECT_EQ(Run({97}), std::vector<std::string>{});  // equal once trimmed
  p->SetPropValue("OLH_98", "Dvořák");
  EXPECT_EQ(Run({97}), std::vector<std::string>{
                           "12|A|a|||97|V porostu je  OLH=\"Dvořák\" ,ale v tabulce majitelů je \"Novák \"."});
  // The PLT of each group against the PLT table.
  TPorostniSkupina* g = Novy<TPorostniSkupina>(p->GetPorostniSkupinaMN(), "1a");
  g->SetPSK("1a");
  // The value that the double gives for the PLT table. With 4K in the group there is no row; with
  // 3S the message names both codes.
  lists.plt = "4K";
  g->PLT = "4K";
  EXPECT_EQ(Run({125}), std::vector<std::string>{});
  g->PLT = "3S";
  EXPECT_EQ(Run({125}), std::vector<std::string>{"12|A|a|||125|U por.sk. " + g->PSK +
                                                 "  je PLT= \"3S\" různý od PLT dle tabulky= 4K."});
  // A protection code that the code lists do not name.
  g->PO_KOD = 5;
  const std::vector<std::string> protection = Run({124});
  ASSERT_EQ(protection.size(), 1u);
  // Just the start of the row and the part PO=5 are compared, which leaves the rest of the message
  // free to change.
  EXPECT_EQ(protection[0].rfind("12|A|a|||124|U por.sk. " + g->PSK + " ", 0), 0u) << protection[0];
  EXPECT_NE(protection[0].find("PO=5"), std::string::npos) << protection[0];
  ResetModelSwitches();
}
