// The walk of one division, the error writer, the rule registry and the run's
// own checks 72 (the division in P0110) and 103, on a small division in memory.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "ProbavaTestSupport.h"
#include "db/Table.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/LuvenaTabulky.h"
#include "probava/Pravidla.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Files.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

using namespace probava::test;

namespace {

// Runs the walk KontrolujOddeleni and the error writer on trees built in memory and compares the
// rows left in the error table, as text, with the expected ones. A test swaps rule bodies in
// through Rule, picks the check numbers with Set and reads the outcome with Rows. The rule
// registry, StavKontrol, the P0110 driver, the dialog responder and the decimal separator outlive
// a single test, so SetUp gives known values to those it needs and TearDown restores or clears
// what was changed. Tests that compare several cases empty the table before each one, so that the
// rows belong to that case.
struct Walk : ::testing::Test {
  store::test::Ovr98Fixture fx;
  TLuvenaProTesty luvena;
  TMalyCelek u;
  std::unique_ptr<db::TTable> table = NovaTabulkaChyb(fx.DataDir);
  rtl::TScriptedResponder responder;
  // Read while the fixture is being constructed, before SetUp sets the comma, so it still holds
  // the value that TearDown has to put back.
  char separator = rtl::DecimalSeparator();
  // The rules a test replaced, put back afterwards.
  std::vector<std::pair<TUrovenPravidla, TPravidlo>> replaced;

  void SetUp() override {
    // The texts of check 103 are compared with a decimal comma in them, such as 1,200 ha, so the
    // separator cannot be left to the machine's settings.
    rtl::SetDecimalSeparator(',');
    rtl::SetUserInteraction(&responder);
    // ADD_FAILURE marks the test as failed but lets it run on, so a dialog nobody expected shows
    // up together with the row comparisons.
    responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    StavKontrol() = TStavKontrol{};
  }
  void TearDown() override {
    // Goes backwards because a test may replace one rule twice. The later entry then holds the
    // first replacement, and the oldest entry has to be registered last to win.
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
      RegistrujPravidlo(it->first, it->second.Cislo, it->second.Telo, it->second.Cisla);
    // A driver set by a test can hold references to locals of the test body, which are gone by
    // now, so it must not stay registered.
    SetOvladacP0110(nullptr);
    StavKontrol() = TStavKontrol{};
    // The responder is a member of this fixture; the global pointer to it has to be cleared before
    // the fixture is destroyed.
    rtl::SetUserInteraction(nullptr);
    rtl::SetDecimalSeparator(separator);
  }
  // Copies the rule now held at this level before registering the new body, so that TearDown can
  // bring it back. If the number has no rule there, the saved entry carries just the number and is
  // otherwise a default TPravidlo.
  void Rule(TUrovenPravidla level, int number, TTeloPravidla body) {
    TPravidlo previous;
    previous.Cislo = number;
    if (const TPravidlo* p = NajdiPravidlo(level, number)) previous = *p;
    replaced.emplace_back(level, previous);
    RegistrujPravidlo(level, number, std::move(body));
  }
  std::vector<std::string> Rows() { return Radky(*table); }
  static TNastaveniKontrol Set(std::initializer_list<int> numbers) {
    TNastaveniKontrol s;
    for (int n : numbers) s.Pridej(n);
    return s;
  }
};


}  // namespace

// Adding an x to an element's name is what stops the walk from making it current. The expected row
// fills the levels above that element: a renamed stand gives 12 and A, a renamed group 12, A and
// 1. Number 999 is written although the set holds just 42.
TEST_F(Walk, AnElementThatCannotBeMadeCurrentGivesA999RowAndItsSubtreeIsSkipped) {
  struct Case {
    const char* name;
    TElement* (*element)(TMalyCelek& u);
    const char* row;
  } cases[] = {
      {"compartment", [](TMalyCelek& c) -> TElement* { return c.dil; }, "12|||||999| Dilec=nil."},
      {"stand", [](TMalyCelek& c) -> TElement* { return c.por; }, "12|A||||999| Porost=nil."},
      {"group", [](TMalyCelek& c) -> TElement* { return c.psk; }, "12|A|1|||999| PorostniSkupina=nil."},
      {"storey", [](TMalyCelek& c) -> TElement* { return c.etaz; }, "12|A|1| 1a||999| Etáž=nil."},
  };
  int storeys = 0;
  // Counts the storeys that the walk reaches. It has to stay at 0 in each case, also when the
  // storey itself is the renamed element.
  Rule(TUrovenPravidla::Etaz, 42, [&](TOddeleni&, db::TDataSet&, const TNastaveniKontrol&) { ++storeys; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMalyCelek fresh;
    TElement* e = c.element(fresh);
    e->SetName(e->GetName() + "x");
    table->EmptyTable();
    KontrolujOddeleni(*fresh.odd, *table, Set({42}));
    EXPECT_EQ(Rows(), std::vector<std::string>{c.row});
    EXPECT_EQ(storeys, 0);
  }
}

// The level argument decides how far down the designation columns are filled: on the same full
// tree uOddeleni gives 12 alone, while uEtaz gives 12, A, 1, 1a and 1. If an element on the way is
// not current, the columns above it stay filled and the note about it, such as Porost=NIL, takes
// the place of the text.
TEST_F(Walk, TheWriterFillsTheLevelsAndNotesAMissingCurrentElement) {
  struct Case {
    int level;
    void (*unset)(TMalyCelek& u);
    const char* row;
  } cases[] = {
      {uOddeleni, nullptr, "12|||||5|text"},
      {uEtaz, nullptr, "12|A|1| 1a|1|5|text"},
      {uSkupina, nullptr, "12|A|1| 1a||5|text"},
      {uEtaz, [](TMalyCelek& c) { c.por->GetPorostniSkupinaMN()->SetAktualniPrvek(nullptr); },
       "12|A|1|||5|porostniSkupina=NIL"},
      {uEtaz, [](TMalyCelek& c) { c.psk->GetEtazMN()->SetAktualniPrvek(nullptr); }, "12|A|1| 1a||5|Etaz =NIL"},
      {uPorost, [](TMalyCelek& c) { c.dil->GetPorostMN()->SetAktualniPrvek(nullptr); }, "12|A||||5|Porost=NIL"},
      {uDilec, [](TMalyCelek& c) { c.odd->GetDilecMN()->SetAktualniPrvek(nullptr); }, "12|||||5|Dilec=NIL"},
  };
  for (const Case& c : cases) {
    TMalyCelek fresh;
    if (c.unset) c.unset(fresh);
    table->EmptyTable();
    ZapisChybu(fresh.odd, *table, 5, "text", c.level);
    EXPECT_EQ(Rows(), std::vector<std::string>{c.row}) << c.row;
  }
  table->EmptyTable();
  // Even without a division a row is written. It keeps the number 5, has empty designations and
  // carries the note instead of the text.
  ZapisChybu(nullptr, *table, 5, "text", uEtaz);
  EXPECT_EQ(Rows(), std::vector<std::string>{"|||||5|Oddeleni=NIL"});
}

// Rule 7 is registered first and named first in the second set, yet rule 3 runs before it at each
// stand. The walk finishes one stand before it goes on to the next, hence 3 1, 7 1, 3 2, 7 2.
TEST_F(Walk, ARegisteredRuleRunsOncePerElementOfItsLevelInTheWalksOrder) {
  TPorost* second = Novy<TPorost>(u.dil->GetPorostMN(), "2");
  second->POR = "2";
  std::vector<std::string> calls;
  Rule(TUrovenPravidla::Porost, 7, [&](TOddeleni& odd, db::TDataSet& t, const TNastaveniKontrol& s) {
    if (!s.Obsahuje(7)) return;
    calls.push_back("7 " + odd.GetDilec()->GetPorost()->POR);
    ZapisChybu(&odd, t, 7, "Není vyplněna kategorie", uPorost);
  });
  Rule(TUrovenPravidla::Porost, 3, [&](TOddeleni& odd, db::TDataSet&, const TNastaveniKontrol&) {
    calls.push_back("3 " + odd.GetDilec()->GetPorost()->POR);
  });
  KontrolujOddeleni(*u.odd, *table, Set({3}));
  EXPECT_EQ(calls, (std::vector<std::string>{"3 1", "3 2"}));
  EXPECT_TRUE(Rows().empty());
  calls.clear();
  KontrolujOddeleni(*u.odd, *table, Set({7, 3}));
  EXPECT_EQ(calls, (std::vector<std::string>{"3 1", "7 1", "3 2", "7 2"}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"12|A|1|||7|Není vyplněna kategorie",
                                              "12|A|2|||7|Není vyplněna kategorie"}));
  // Number 7 is taken by the stand level, so claiming it for compartments throws.
  // RegistrujPravidlo is called directly because Rule would note the pair in replaced, and
  // TearDown would then try to register it as well.
  EXPECT_THROW(RegistrujPravidlo(TUrovenPravidla::Dilec, 7, [](TOddeleni&, db::TDataSet&, const TNastaveniKontrol&) {}),
               Exception);
}

// Rule 83 of the group runs first. Then 65 throws, which skips 66 and 95, shows the dialog and
// leads to a single call of 94, so the calls are 83, 65, 94. The first walk ends normally; in the
// second one 94 throws as well and the exception leaves KontrolujOddeleni.
TEST_F(Walk, AFailureInTheProtectedSpeciesBlockIsShownAndRule94RunsOnceMore) {
  TDrevina* species = Novy<TDrevina>(u.etaz->GetDrevinaMN(), "x");
  species->SetDR_ZKR("SM");
  std::vector<int> calls;
  bool failAgain = false;
  // The number and the fails flag are captured by value, since they are parameters of this lambda
  // and gone once it returns. The call list and failAgain are captured by reference, so the later
  // change of failAgain reaches rules that are already registered.
  auto body = [&](int n, bool fails) -> TTeloPravidla {
    return [&calls, &failAgain, n, fails](TOddeleni&, db::TDataSet&, const TNastaveniKontrol&) {
      calls.push_back(n);
      if (fails || (n == 94 && failAgain)) throw std::runtime_error("rule");
    };
  };
  Rule(TUrovenPravidla::DrevinaChranena, 65, body(65, true));
  Rule(TUrovenPravidla::DrevinaChranena, 66, body(66, false));
  Rule(TUrovenPravidla::DrevinaChranena, 94, body(94, false));
  Rule(TUrovenPravidla::DrevinaChranena, 95, body(95, false));
  Rule(TUrovenPravidla::Skupina, 83, body(83, false));
  const TNastaveniKontrol set = Set({65, 66, 94, 95, 83});
  responder.Expect(rtl::mrOk, "Chyba 1 ve skupině " + u.etaz->GetCeleOznaceni());
  KontrolujOddeleni(*u.odd, *table, set);
  EXPECT_EQ(calls, (std::vector<int>{83, 65, 94}));
  EXPECT_TRUE(responder.AllAnswered());
  // A rule 94 that fails again ends the walk.
  calls.clear();
  failAgain = true;
  responder.Expect(rtl::mrOk, "Chyba 1 ve skupině");
  EXPECT_THROW(KontrolujOddeleni(*u.odd, *table, set), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<int>{83, 65, 94}));
}

// Compares the area in P0135 with TO_P of the storey. 1.20 against 1.0 is 20 % apart and gives a
// row, 1.02 is close enough, and a planned 0.0 gets the text for a missing plan instead of the one
// with two areas.
TEST_F(Walk, FellingsOfP0135AgainstThePlannedFinalFelling) {
  rtl::test::TempDir gis;
  NastavLuvenu(fx, gis.Path());
  struct Case {
    double area;
    double percent;
    double planned;
    const char* row;  // nullptr: none
  } cases[] = {
      {1.20, 100, 1.0, "12|A|1| 1a||103|V P0135 je těžba 1,200 ha , ale v zápisníku je 1,000 ha."},
      {1.02, 100, 1.0, nullptr},
      {1.10, 100, 1.0, nullptr},  // 0.1 ha apart, but within 15 %
      {0.50, 100, 0.0, "12|A|1| 1a||103|V P0135 je těžba 0,500 , ale v zápisníku chybí."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    TMalyCelek fresh;
    fresh.etaz->TO_P = c.planned;
    ZapisP0135(gis.Path(), {{"12", "A", "1", "1a", c.area, 31002, c.percent, 5}});
    table->EmptyTable();
    KontrolujOddeleni(*fresh.odd, *table, Set({103}));
    if (c.row)
      EXPECT_EQ(Rows(), std::vector<std::string>{c.row});
    else
      EXPECT_TRUE(Rows().empty());
  }
  // Rows whose compartment, stand or group the data lack, and a planned
  // felling that P0135 lacks; a table without PROCENTO counts 100 %.
  TMalyCelek fresh;
  fresh.etaz->TO_P = 0.75;
  ZapisP0135(gis.Path(),
             {{"12", "B", "1", "1a", 0.3, 31002, 100, 17},
              {"12", "A", "2", "1a", 0.3, 31002, 100, 18},
              {"12", "A", "1", "9", 0.3, 31002, 100, 19}},
             false);
  table->EmptyTable();
  KontrolujOddeleni(*fresh.odd, *table, Set({103}));
  // Each P0135 row without a counterpart is reported at the deepest element that does exist: 19 at
  // stand 12 A 1, 18 at compartment 12 A, 17 at division 12. The quoted name joins the
  // designations, so 12, A, 1 and 9 read as 12A19. The rows come in this order and not in that of
  // the table, with the planned felling last.
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "12|A|1|||103|Skupina \"12A19\" je v P0135 ale není v zápisníku. Číslo plochy v P0110 je 19",
                        "12|A||||103|Skupina \"12A21a\" je v P0135 ale není v zápisníku. Číslo plochy v P0110 je 18",
                        "12|||||103|Skupina \"12B11a\" je v P0135 ale není v zápisníku. Číslo plochy v P0110 je 17",
                        "12|A|1| 1a||103|V zápisníku je těžba 0,750, ale v P0135 chybí.",
                    }));
}

TEST_F(Walk, ADivisionMissingFromP0110IsReportedUnderCheck72) {
  rtl::test::TempDir gis;
  NastavLuvenu(fx, gis.Path());
  ZapisP0110(gis.Path(), {{"7", "A", "1", "1a", 1.0}});
  int driven = 0;
  // The driver is called once over both walks, and the query it is handed then holds the single
  // record written to P0110 above.
  SetOvladacP0110([&](TOddeleni&, db::TDataSet&, const TNastaveniKontrol&, TLuvenaTabulky& l) {
    ++driven;
    EXPECT_EQ(l.GetQ_P0110()->RecordCount(), 1);
  });
  // (The element checks of 72 are the P0110 checks' own.)
  Rule(TUrovenPravidla::Skupina, 72, nullptr);
  KontrolujOddeleni(*u.odd, *table, Set({72}));
  EXPECT_EQ(Rows(), std::vector<std::string>{"12|||||72|Oddělení \"12\" neni v P0110."});
  EXPECT_TRUE(StavKontrol().PrvniHledaniP0110);
  // The tree stays the same and just ODD changes, so the lookup in P0110 goes by that field.
  // PrvniHledaniP0110 stays true after the lookup that found nothing and turns false after the one
  // that succeeds.
  u.odd->ODD = 7;
  table->EmptyTable();
  KontrolujOddeleni(*u.odd, *table, Set({72}));
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(driven, 1);
  EXPECT_FALSE(StavKontrol().PrvniHledaniP0110);
}
