// The checks of stand groups and of the non-stocked areas, on a small
// division in memory.
#include <gtest/gtest.h>

#include "ProbavaTestSupport.h"
#include "db/Table.h"
#include "forest/CodeListServices.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/KontrolySkupinAPloch.h"
#include "probava/TabulkaChyb.h"
#include "rtl/System.h"

using namespace probava::test;

namespace {

struct Groups : ::testing::Test {
  store::test::Ovr98Fixture fx;
  std::unique_ptr<db::TTable> table = NovaTabulkaChyb(fx.DataDir);
  char separator = rtl::DecimalSeparator();
  TProgramovyCiselnik ciselnik;
  std::unique_ptr<TMalyCelek> u;

  void SetUp() override {
    rtl::SetDecimalSeparator(',');
    StavKontrol() = TStavKontrol{};
    RegistrujKontrolySkupinAPloch();
    Fresh();
  }
  void TearDown() override {
    rtl::SetDecimalSeparator(separator);
  }
  void Fresh() {
    u = std::make_unique<TMalyCelek>();
    u->psk->Plocha = u->psk->Vymera = u->psk->Plocha0 = 1.0;
    u->psk->KVAL_P = 1;
    u->etaz->ETAZ_PS = u->etaz->ETAZ_PP = 1.0;
  }
  TEtaz* Storey(const std::string& code) {
    TEtaz* e = Novy<TEtaz>(u->psk->GetEtazMN(), code);
    e->ETAZ = code;
    return e;
  }
  std::vector<std::string> Run(std::initializer_list<int> numbers) { return Zkontroluj(*u->odd, *table, numbers); }
};

}  // namespace

TEST_F(Groups, AreasAgainstTheQualityOfTheArea) {
  struct Case {
    int kval;
    double plocha, vymera, plocha0;
    int number;
    const char* row;  // nullptr: none
  } cases[] = {
      {1, 2.000, 2.004, 2.0, 68, nullptr},
      {1, 2.000, 2.006, 2.0, 68, "12|A|1| 1a||68| Kvalita plochy je 1 a plocha skupiny se nerovná výměře."},
      {2, 1.00, 1.0, 1.004, 69, nullptr},
      {2, 1.00, 1.0, 1.006, 69, "12|A|1| 1a||69| Kvalita plochy je 2 a PSK_P=1,000 se nerovná PSK_P0=1,006"},
      {2, 1.50, 1.55, 1.50, 98, nullptr},
      {2, 1.50, 1.55, 1.40, 98,
       "12|A|1| 1a||98| Plocha skupiny v LHP 1,500 se nerovná výměře 1,550 ani ploše 1,40000."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    u->psk->KVAL_P = c.kval;
    u->psk->Plocha = c.plocha;
    u->psk->Vymera = c.vymera;
    u->psk->Plocha0 = c.plocha0;
    u->etaz->ETAZ_PS = u->etaz->ETAZ_PP = c.plocha;
    const std::vector<std::string> rows = Run({c.number});
    if (c.row)
      EXPECT_EQ(rows, std::vector<std::string>{c.row});
    else
      EXPECT_EQ(rows, std::vector<std::string>{});
  }
  // An unstocked land at the stand level.
  auto* b = Novy<TBezlesi>(u->por->GetBezlesiMN(), "101");
  b->SetPropValue("BZL", "101");
  b->KVAL_P = 1;
  b->Plocha = 0.5;
  b->Vymera = 0.6;
  EXPECT_EQ(Run({68}), std::vector<std::string>{
                           "12|A|1|||68| Kvalita plochy u bezlesí 101 je 1 a plocha skupiny se nerovná výměře."});
  u->psk->Vymera = u->psk->Plocha0 = u->psk->Plocha;  // the group's areas agree
  b->Plocha0 = 0.4;
  EXPECT_EQ(Run({98}), std::vector<std::string>{
                           "12|A|1|||98| Plocha bezlesí 101 v LHP 0,500 se nerovná výmeře 0,600 ani ploše 0,400."});
}

TEST_F(Groups, StockingAndUrgentInterventionsOfTheStoreys) {
  u->etaz->ZAKM = 9;
  EXPECT_EQ(Run({111}), std::vector<std::string>{});  // one storey
  TEtaz* second = Storey("2");
  for (auto [a, b, row] : {std::tuple{4, 4, false}, std::tuple{3, 3, true}}) {
    u->etaz->ZAKM = a;
    second->ZAKM = b;
    EXPECT_EQ(Run({111}).size(), row ? 1u : 0u) << a << "+" << b;
  }
  u->etaz->TV_NAL = second->TV_NAL = "1";
  u->etaz->VEK = 30;
  second->VEK = 35;
  EXPECT_EQ(Run({114}), std::vector<std::string>{
                            "12|A|1| 1a||114|V por. skupině je naléhavý zásah do 40 let a zároveň další naléhavé zásahy"});
  second->VEK = 50;
  EXPECT_EQ(Run({114}), std::vector<std::string>{});
}

TEST_F(Groups, SiteCodesAndTexts) {
  struct Case {
    const char* name;
    void (*set)(TPorostniSkupina& g);
    int number;
    size_t rows;
  } cases[] = {
      {"SLT in lower case", [](TPorostniSkupina& g) { g.SLT = "3k"; g.LT = "3K1"; }, 107, 0},
      {"SLT of another LT", [](TPorostniSkupina& g) { g.SLT = "3S"; g.LT = "3K1"; }, 107, 1},
      {"further LT without point", [](TPorostniSkupina& g) { g.PSK_TEXT = "Pozn. Další LT:3K1, 3S2"; }, 135, 1},
      {"further LT with point", [](TPorostniSkupina& g) { g.PSK_TEXT = "Pozn. Další LT:3K1, 3S2."; }, 135, 0},
      {"no further LT", [](TPorostniSkupina& g) { g.PSK_TEXT = "Pozn. bez typů"; }, 135, 0},
      {"PSK_TEXT of 255", [](TPorostniSkupina& g) { g.PSK_TEXT = std::string(255, 'x'); }, 117, 0},
      {"PSK_TEXT of 256", [](TPorostniSkupina& g) { g.PSK_TEXT = std::string(256, 'x'); }, 117, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    u->psk->SLT = "3K";
    u->psk->LT = "3K1";
    c.set(*u->psk);
    EXPECT_EQ(Run({c.number}).size(), c.rows);
  }
  // The note column keeps the first 250 characters of the message.
  Fresh();
  u->psk->PSK_TEXT = std::string(256, 'x');
  const std::vector<std::string> rows = Run({117});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], "12|A|1| 1a||117|PSK_TEXT \"" + std::string(240, 'x'));
}

TEST_F(Groups, PartialAreasOfTheStoreysOnACopy) {
  u->psk->Plocha = 1.0;
  u->etaz->ETAZ_PS = 1.2;
  u->etaz->ETAZ_PP = 1.0;
  u->etaz->ZAKM = 10;
  const std::vector<std::string> rows = Run({96});
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "12|A|1| 1a||96|V etáž 1 má plochu skutečnou ETAZ_PS=1,200 větší než plochu skupiny PSK_P=1,000).");
  // The group keeps its own partial areas.
  EXPECT_DOUBLE_EQ(u->etaz->ETAZ_PP, 1.0);
  EXPECT_EQ(u->psk->GetEtazMN()->GetPocetPrvku(), 1);
}

TEST_F(Groups, TerrainGroupRecomputedAndTheStoredOneKept) {
  u->psk->TER_TYP = "";
  u->psk->Terenni_skupina = "X";
  EXPECT_EQ(Run({108}), std::vector<std::string>{
                            "12|A|1| 1a||108|V datech je terenni skupina \"X\" ale vypočtená je \"\"."});
  EXPECT_EQ(u->psk->Terenni_skupina, "X");
  EXPECT_FALSE(u->psk->BylEditovan);
  u->psk->Terenni_skupina = "";
  EXPECT_EQ(Run({108}), std::vector<std::string>{});
}
