/*
 * Adds up the areas of forest divisions by cadastral area, kind of land, parcel category and ORP,
 * and checks the sums against small hand-made stands. Tests fill the division first and then build
 * the summary, since it is computed from what the division holds at that moment. Results are
 * mostly read in two steps: a setter selects a cadastral area, ORP, category or land use, and a
 * getter returns the figure for that selection. The last test adds divisions one by one to see how
 * a failure is handled.
 */
#include <memory>

#include "AreaTableTestSupport.h"
#include "folimark/SumarLHC.h"
#include "forest/PlanOperations.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"

namespace {

struct SumarLHCTest : AreaTableTest {
  std::unique_ptr<TSumarLHC> Summary() {
    TSumarLHC* built = nullptr;
    // The builder returns its result through the raw pointer; the unique_ptr then takes ownership
    // and frees it when the test ends.
    BuildSumarLHCFromSet(built, lhc->GetOddeleniMN(), nullptr);
    return std::unique_ptr<TSumarLHC>(built);
  }
  static double Category(TKatastr* k, int32_t category) {
    // The selection stays on the object after the call, so a later direct read would use this
    // category.
    k->SetAktualniPot_Vlast(category);
    return k->GetPlochaPot_Vlast();
  }
};

}  // namespace

TEST_F(SumarLHCTest, CadastralAreasByKindOfLandAndParcelCategory) {
  GroupIn(por, "1", 100, 1.5, 5, 0);  // category 0 counts as 11
  GroupIn(por, "2", 200, 2.25, 7, 12);
  GroupIn(por, "3", 100, 0.5, 7, 13);  // met first with ORP 5: stays under 5
  BareIn(por, 1, "SK", 0.3, 100, 15);  // 15 counts as 11
  OtherLandIn(por, 1, "ZC", 0.2, 100, 14);
  OutsideIn(por, 1, 0.4, 100, 12);  // in no parcel category
  auto summary = Summary();

  // Six records fall into two cadastral areas, 100 and 200.
  ASSERT_EQ(summary->GetCount(), 2);
  summary->SetAktualniKatastr(100);
  TKatastr* lhota = summary->GetKatastr();
  ASSERT_NE(lhota, nullptr);
  // GetName is built from the code; the readable name "Lhota" comes from GetNazevKatastru.
  EXPECT_EQ(lhota->GetName(), "KATA 100");
  EXPECT_EQ(lhota->Okres, 5);
  EXPECT_DOUBLE_EQ(lhota->porostniPuda, 2.0);
  EXPECT_DOUBLE_EQ(lhota->Bezlesi, 0.3);
  EXPECT_DOUBLE_EQ(lhota->jinePozemky, 0.2);
  EXPECT_DOUBLE_EQ(lhota->OstatniPozemky, 0.4);
  // 1.5 from category 0 plus 0.3 from category 15.
  EXPECT_DOUBLE_EQ(Category(lhota, 11), 1.8);
  // The 0.4 outside land carries category 12 but must not show up here.
  EXPECT_DOUBLE_EQ(Category(lhota, 12), 0.0);
  EXPECT_DOUBLE_EQ(Category(lhota, 13), 0.5);
  EXPECT_DOUBLE_EQ(Category(lhota, 14), 0.2);
  // Both sides come to 2.5: 1.8 + 0 + 0.5 + 0.2 against 2.0 + 0.3 + 0.2. The outside land is left
  // out of both.
  EXPECT_DOUBLE_EQ(Category(lhota, 11) + Category(lhota, 12) + Category(lhota, 13) + Category(lhota, 14),
                   lhota->porostniPuda + lhota->Bezlesi + lhota->jinePozemky);
  summary->SetAktualniKatastr(999);
  EXPECT_EQ(summary->GetKatastr(), nullptr);

  // ORP totals: 5 holds only Lhota, 7 only Ves, -1 both.
  struct Case {
    int32_t orp;
    double stand, bare, category12;
  };
  // Group 3 was entered with ORP 7, yet its 0.5 belongs to the 2.0 of ORP 5, because its cadastral
  // area was already assigned there.
  for (const Case& c : {Case{5, 2.0, 0.3, 0.0}, Case{7, 2.25, 0.0, 2.25}, Case{-1, 4.25, 0.3, 2.25}}) {
    summary->SetAktualniOkres(c.orp);
    TKatastr* total = summary->GetKatastrZaOkres();
    ASSERT_NE(total, nullptr);
    EXPECT_DOUBLE_EQ(total->porostniPuda, c.stand) << c.orp;
    EXPECT_DOUBLE_EQ(total->Bezlesi, c.bare) << c.orp;
    EXPECT_DOUBLE_EQ(Category(total, 12), c.category12) << c.orp;
  }
  EXPECT_EQ(summary->GetCount(), 2);  // the total is not one of the cadastral areas
}

TEST_F(SumarLHCTest, UnitTotalsOfDivisions) {
  GroupIn(por, "1", 100, 1.5);
  BareIn(por, 1, "SK", 0.3);
  BareIn(por, 2, "SK", 0.25);
  OtherLandIn(por, 1, "DJ", 0.2);
  OutsideIn(por, 1, 0.4);
  TPorost* second = Stand("b");
  GroupIn(second, "1", 200, 2.0);
  auto summary = Summary();
  EXPECT_DOUBLE_EQ(summary->PorostniPuda, 3.5);
  EXPECT_DOUBLE_EQ(summary->PorostniPuda, GetPOR_P(odd));
  // 3.5 stand land + 0.55 SK + 0.2 DJ = 4.25; the 0.4 outside is kept in its own total.
  EXPECT_DOUBLE_EQ(summary->PlochaPUPFL, 4.25);
  EXPECT_DOUBLE_EQ(summary->Plochaostatni, 0.4);
  summary->PoradiAktualnihoVyuziti = 3;  // SK
  EXPECT_DOUBLE_EQ(summary->GetPlochaVyuziti(), 0.55);
  summary->PoradiAktualnihoVyuziti = 17;  // DJ
  EXPECT_DOUBLE_EQ(summary->GetPlochaVyuziti(), 0.2);
  EXPECT_EQ(summary->MajitelLHC, "7-Obec Lhota");  // the last stand met

  // Published properties by name, in their order.
  summary->SetPropValue("AktualniKatastr", "200");
  EXPECT_EQ(summary->GetKatastr()->GetPropValue("NazevKatastru"), "Ves");
  std::vector<std::string> names;
  for (const TPropInfo& p : TSumarLHC::StaticClass().Props) names.push_back(p.Name);
  // Taking the last twelve names leaves any earlier entries unchecked. A property added or moved
  // within this tail changes the list and fails the test.
  const std::vector<std::string> own(names.end() - 12, names.end());
  EXPECT_EQ(own, (std::vector<std::string>{"PoradiAktualnihoVyuziti", "PlochaVyuziti", "PocetKatastru",
                                           "AktualniPoradiKatastru", "Katastr", "AktualniKatastr", "AktualniOkres",
                                           "KatastrZaOkres", "PorostniPuda", "PlochaPUPFL", "Plochaostatni",
                                           "MajitelLHC"}));
}

TEST_F(SumarLHCTest, NoStandLeavesTheOwnerEmpty) {
  dil->GetPorostMN()->VymazVse();
  auto summary = Summary();
  EXPECT_EQ(summary->MajitelLHC, "");
  EXPECT_EQ(summary->GetCount(), 0);
  // Unlike an unknown cadastral code, which gives null, the total over nothing is still an object,
  // with zero areas.
  summary->SetAktualniOkres(-1);
  EXPECT_DOUBLE_EQ(summary->GetKatastrZaOkres()->porostniPuda, 0.0);
}

TEST_F(SumarLHCTest, NamesOfCadastralAreasAndOrps) {
  struct Case {
    int64_t ku, orp;
    const char* katastr;
    const char* okres;
  };
  for (const Case& c : {Case{100, 5, "Lhota", "Jilemnice"}, Case{10000002, 9, "Velký katastr", "LDU Devět"}}) {
    TKatastr k;
    k.OznKatastr = c.ku;
    k.Okres = c.orp;
    EXPECT_EQ(k.GetNazevKatastru(), c.katastr);
    EXPECT_EQ(k.GetNazevOkresu(), c.okres);
  }
  TKatastr unknown;
  unknown.OznKatastr = 555;
  // Only the first character is compared, so the rest of the text for an unknown code is free to
  // change.
  EXPECT_EQ(unknown.GetNazevKatastru()[0], '*');  // the lookup's marker
}

namespace {

// Code lists whose owner table cannot be opened.
class TFailingOwnerLists : public TCodeListDouble {
 public:
  db::TDataSet* Table(tciselnik& c, const std::string& name) override {
    // Other tables still come from the base double, so the owner table is the one thing that
    // fails.
    if (name == "tb_Majetky") throw std::runtime_error("tb_Majetky cannot be opened");
    return TCodeListDouble::Table(c, name);
  }
};

}  // namespace

TEST_F(SumarLHCTest, AFailingDivisionIsReportedAndTheNextOneStillAdded) {
  GroupIn(por, "1", 100, 1.5);
  // This division is never added to the unit, so the test owns it and passes a plain pointer to
  // the summary.
  std::unique_ptr<TOddeleni> next(new TOddeleni);
  next->ODD = 13;
  auto* compartment = Add<TDilec>(next->GetDilecMN(), "1");
  GroupIn(Add<TPorost>(compartment->GetPorostMN(), "a"), "1", 200, 2.0);
  TSumarLHC summary;
  {
    TFailingOwnerLists failing;
    // The expected dialog must be registered before the call that raises it. The exception does
    // not leave PripoctiOddeleni; it ends up as this message.
    rtl::test::Responder().Expect(rtl::mrOk, "Chyba v oddělění 12");
    summary.PripoctiOddeleni(odd);
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  }
  // The failing lists are gone at the end of the block, so the working ones must be set again
  // before the next division is added.
  SetCodeListServices(&lists);
  summary.PripoctiOddeleni(next.get());
  // The total is 2.0, not 3.5: the 1.5 of the failed division did not get in.
  EXPECT_DOUBLE_EQ(summary.PorostniPuda, 2.0);
  summary.SetAktualniKatastr(200);
  ASSERT_NE(summary.GetKatastr(), nullptr);
  EXPECT_DOUBLE_EQ(summary.GetKatastr()->porostniPuda, 2.0);
}
