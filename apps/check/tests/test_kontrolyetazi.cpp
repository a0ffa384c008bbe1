// The checks of storeys (fellings, tending, afforestation) and of species
// and damage rows, on a small division in memory.
#include <gtest/gtest.h>

#include "ProbavaTestSupport.h"
#include "codelists/Ciselnik.h"
#include "codelists/MensurationCoefficients.h"
#include "db/Table.h"
#include "forest/CodeListServices.h"
#include "framework/RefusedRows.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/KontrolyEtazi.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Colors.h"
#include "rtl/Dialogs.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

using namespace probava::test;

namespace {

// These tests set a few fields on one storey in memory, walk the division with chosen check
// numbers and compare the rows of the error table as text. A row reads division, compartment,
// stand, group, storey, check number and message, and a storey field left empty belongs to the
// expectation. SetUp gives a sound start: one hectare of group and storey, age 50 and spruce at
// 100 percent, from which each test departs. The check state, decimal separator, user interaction
// and code list services are shared by the whole process, so they are reset or put back around the
// tests that change them.
struct Storeys : ::testing::Test {
  store::test::Ovr98Fixture fx;
  std::unique_ptr<db::TTable> table = NovaTabulkaChyb(fx.DataDir);
  char separator = rtl::DecimalSeparator();
  TProgramovyCiselnik ciselnik;
  TMalyCelek u;
  TDrevina* sm = nullptr;

  void SetUp() override {
    // The messages print areas such as 1,020, so the comma must be set before a walk. The former
    // separator was taken when the fixture was constructed, ahead of this call, and TearDown puts
    // it back.
    rtl::SetDecimalSeparator(',');
    StavKontrol() = TStavKontrol{};
    RegistrujKontrolyEtazi();
    RegistrujKontrolyDrevin();
    u.psk->Plocha = 1.0;
    u.etaz->ETAZ_PS = u.etaz->ETAZ_PP = 1.0;
    u.etaz->VEK = 50;
    sm = Species("SM", 100);
  }
  void TearDown() override {
    rtl::SetDecimalSeparator(separator);
  }
  // The row's name gets an "x" after the code, so name and species code differ and a check that
  // mixed them up would show. Expected rows read DR_ZKR back from the object instead of repeating
  // the code given here.
  TDrevina* Species(const std::string& code, int zast) {
    TDrevina* d = Novy<TDrevina>(u.etaz->GetDrevinaMN(), code + "x");
    d->SetDR_ZKR(code);
    d->ZAST = zast;
    return d;
  }
  TZalesneni* Planting(const std::string& code, const std::string& kind, int percent) {
    TZalesneni* z = Novy<TZalesneni>(u.etaz->GetZalesneniMN(), code + "x");
    z->SetZAL_DR(code);
    z->SetPropValue("ZAL_DRUH", kind);
    z->SetPropValue("ZAL_PROC", std::to_string(percent));
    return z;
  }
  std::vector<std::string> Run(std::initializer_list<int> numbers) { return Zkontroluj(*u.odd, *table, numbers); }
};

}  // namespace

TEST_F(Storeys, FellingAndTendingAreas) {
  // The group has 1.000 ha. A tending area of 1.004 passes as equal to it, while 1.02 further down
  // is reported, so a small excess is tolerated.
  u.etaz->TV_P = 1.004;
  EXPECT_EQ(Run({51}), std::vector<std::string>{});
  u.etaz->TV_P = 1.02;
  std::vector<std::string> rows = Run({51});
  ASSERT_FALSE(rows.empty());
  // Just the first row is pinned here; the run may give more than one for this storey.
  EXPECT_EQ(rows[0], "12|A|1| 1a||51|V etáži \"1\" je plocha těžby předmýtní 1,020 větší než plocha skupiny 1,000.");
  u.etaz->TV_P = 0.60;
  // Neither area exceeds the group alone, but 0.60 + 0.50 = 1.10 is more than 1.00. The message
  // then names both fellings together.
  u.etaz->TO_P = 0.50;
  EXPECT_EQ(Run({51}), std::vector<std::string>{
                           "12|A|1| 1a||51|V etáži \"1\" je plocha těžby předmýtní+obnovní 1,100 větší než plocha skupiny 1,000."});
  u.etaz->TO_P = 0;
  // An area of 0.004 counts as none for check 62, whose message gives the area as 0 although the
  // field is not empty. Check 89 has nothing to say about the same values.
  u.etaz->TV_P = 0.004;
  u.etaz->TV_POC = 2;
  u.etaz->TV_NAL = "1";
  EXPECT_EQ(Run({62}), std::vector<std::string>{"12|A|1| 1a|1|62|Naléhavost těžby výchovné je \"1\" a plocha zásahu je 0."});
  EXPECT_EQ(Run({89}), std::vector<std::string>{});
  // The tending fields are cleared before the PRO_ fields are filled, so the rows that follow can
  // come from the latter alone.
  u.etaz->TV_P = 0;
  u.etaz->TV_POC = 0;
  u.etaz->TV_NAL = "";
  u.etaz->PRO_POC = 2;
  u.etaz->PRO_NAL = "2";
  u.etaz->PRO_P = 0.5;
  EXPECT_EQ(Run({67}), std::vector<std::string>{"12|A|1| 1a|1|67|Násobná prořezávka musí mít naléhavost 1"});
  // The area of 0.5 stays while the count drops to 0, which is what check 89 reports. With the
  // count at 2 the complaint was about urgency "2" instead.
  u.etaz->PRO_POC = 0;
  EXPECT_EQ(Run({89}), std::vector<std::string>{"12|A|1| 1a|1|89|Nasobnost prořezávky \"0\" je různá od 1."});
}

TEST_F(Storeys, FinalFellingCodesWithoutVolume) {
  u.etaz->TO_DUVOD = "  ";
  EXPECT_EQ(Run({104, 140}), std::vector<std::string>{});  // blanks are no reason
  // The same lack of DR_TO is told by different checks: code "6" by 140 while 104 stays silent,
  // and code "1" below by 104.
  u.etaz->TO_ZPUSOB = "6";
  EXPECT_EQ(Run({104}), std::vector<std::string>{});
  EXPECT_EQ(Run({140}), std::vector<std::string>{
                            "12|A|1| 1a||140| V etáži \"1\" je TO_ZPUSOB=\"6\", TO_DUVOD=\"  \", TO_NAL=\"\" a není tam DR_TO"});
  u.etaz->TO_ZPUSOB = "1";
  EXPECT_EQ(Run({104}), std::vector<std::string>{
                            "12|A|1| 1a||104| V etáži \"1\" je TO_ZPUSOB=\"1\" a není tam DR_TO ani TO_P."});
}

TEST_F(Storeys, PlantingRows) {
  // Age 0 makes the storey bare land. Kind 1 is accepted there and kind 2 is not, so one row comes
  // out of the two plantings.
  u.etaz->VEK = 0;
  Planting("BK", "1", 50);
  Planting("JD", "2", 50);
  EXPECT_EQ(Run({48}), std::vector<std::string>{"12|A|1| 1a||48|Na holině \"1\" nesmí být druh zalesnění 2."});
  // Each case is one planting on a stocked storey. Kind 2 passes at age 20 and is odd at 30, kind
  // 5 passes at 61, and kind 1 is reported at 50 because 0.3 ha of final felling is entered. A
  // null row means that no finding is expected.
  struct Case {
    int age;
    double felling;
    const char* kind;
    const char* row;
  } cases[] = {
      {20, 0, "2", nullptr},
      {30, 0, "2", "12|A|1| 1a||48|V etáži \"1\" je podivný druh zalesnění 2."},
      {61, 0, "5", nullptr},
      {50, 0.3, "1", "12|A|1| 1a||48|V etáži \"1\" je těžba a druh zalesnění 1."},
  };
  for (const Case& c : cases) {
    // Plantings of the previous case would be judged again, so the list is emptied before the new
    // one is added.
    u.etaz->GetZalesneniMN()->VymazVse();
    u.etaz->VEK = c.age;
    u.etaz->TO_P = c.felling;
    Planting("BK", c.kind, 100);
    if (c.row)
      EXPECT_EQ(Run({48}), std::vector<std::string>{c.row}) << c.age;
    else
      EXPECT_EQ(Run({48}), std::vector<std::string>{}) << c.age;
  }
}

TEST_F(Storeys, SharesAndVolumesOfTheSpecies) {
  sm->ZAST = 60;
  TDrevina* bk = Species("BK", 30);
  // 60 + 30 = 90 gives a single row, although two species share the storey. Raising beech to 40
  // brings the sum to 100.
  EXPECT_EQ(Run({58}), std::vector<std::string>{"12|A|1| 1a|1|58|V etáži \"1\" není součet zastoupení dřevin roven 100."});
  bk->ZAST = 40;
  EXPECT_EQ(Run({58}), std::vector<std::string>{});

  u.etaz->TO_P = 0.5;
  for (TDrevina* d : {sm, bk}) d->DR_ZAS_HA = 300;
  // Over 0.5 ha, 120 is 240 per hectare, below 90 percent of 300, which is 270. Beech with 150
  // makes 300 per hectare and passes, so the one row is about spruce.
  sm->DR_TO = 120;
  bk->DR_TO = 150;
  EXPECT_EQ(Run({113}), std::vector<std::string>{
                            "12|A|1| 1a|1|113|U dreviny " + sm->DR_ZKR +
                            " je těžená zásoba po hektaru menší než 90% zasoby po hekteru ve skupině."});
  // 121: B = 300 x 0.5 = 150.
  sm->DR_TO = 160;
  EXPECT_EQ(Run({121}), std::vector<std::string>{"12|A|1| 1a|1|121|U dreviny " + sm->DR_ZKR +
                                                 " je těžená zásoba(160) různá od zásoby po hektaru krát plocha těžby(150)."});
  sm->EnsureVlastnosti();
  sm->SetUklBarva("DR_TO", clAqua);  // entered by hand
  // The figures are still 160 against 150. The colour is what changed, and it alone keeps check
  // 121 from reporting.
  EXPECT_EQ(Run({121}), std::vector<std::string>{});
}

TEST_F(Storeys, DamageRows) {
  rtl::TScriptedResponder responder;
  rtl::SetUserInteraction(&responder);
  Novy<TPoskozeni>(sm->GetPoskozeniMN(), "26")->POSKOZ_D = 26;
  EXPECT_EQ(Run({88}), std::vector<std::string>{});
  // Damage 26 is still there when 5 is added, and the single row names 5.
  Novy<TPoskozeni>(sm->GetPoskozeniMN(), "5")->POSKOZ_D = 5;
  EXPECT_EQ(Run({88}), std::vector<std::string>{"12|A|1| 1a|1|88|U dřeviny \"" + sm->DR_ZKR +
                                                "\" je poškození \"5\" různé od 26."});
  // The responder is local to the test, so the global pointer must be cleared before it goes out
  // of scope.
  rtl::SetUserInteraction(nullptr);
}

TEST_F(Storeys, TotalStockAgainstItsControlValue) {
  // The stock entered per hectare: the control value is that times ETAZ_PS.
  sm->ZPZADZAS = "1";
  sm->DR_ZAS_HA = 200;
  const int32_t k = sm->GetKontrolniDR_ZAS_CEL();
  // The control value is 200 x 1.0 = 200. It is asserted first because the doubled stock and the
  // expected text are both built from it.
  ASSERT_EQ(k, 200);
  sm->DR_ZAS_CEL = 2 * k;
  const std::vector<std::string> rows = Run({95});
  ASSERT_EQ(rows.size(), 1u);
  // Searching backwards from position 0 makes this a test for a beginning: the text after "zp.z
  // je" is left open.
  EXPECT_EQ(rows[0].rfind("12|A|1| 1a|1|95| Celková zásoba u dřeviny " + sm->DR_ZKR + " je " + std::to_string(2 * k) +
                              " ale vypočtená je " + std::to_string(k) + "zp.z je ",
                          0),
            0u)
      << rows[0];
  sm->DR_ZAS_CEL = static_cast<int32_t>(k * 1.005);
  EXPECT_EQ(Run({95}), std::vector<std::string>{});
}

TEST_F(Storeys, StockChecksSkipControlValuesThatCannotBeComputed) {
  // The code lists' own mensuration, as the program has it: spruce has every
  // coefficient set, fir its volume equations only, beech and oak none; XYZ
  // is of group 14 and the small spruce is below the size limit.
  TCodeListServices* previous = &CodeListServices();
  SetCodeListServices(&CodeListLibraryServices());
  // The messages that end the walks go to the test's responder, whichever
  // user the tests before this one left.
  rtl::SetUserInteraction(&rtl::test::Responder());
  // The last two fields describe the run by shares, mode "0". In mode "1", where the stock is
  // entered per hectare, check 94 is expected to give no row for any of the species.
  struct Row {
    const char* code;
    int32_t tloustka, vyska;
    bool finding;       // by shares, with a stock other than the control value
    const char* unjudged;  // by shares: the row the run gives instead, that it could not judge it
  };
  const std::string fir = " Hektarovou zásobu dřevin skupiny 3 (zde JD) nelze zkontrolovat: " +
                          CoefficientGapText(TCoefficientKind::StockPolynomial, 3);
  const std::string beech = " Hektarovou zásobu dřevin skupiny 5 (zde BK) nelze zkontrolovat: " +
                            CoefficientGapText(TCoefficientKind::TreeVolumes, 5);
  const std::string oak = " Hektarovou zásobu dřevin skupiny 4 (zde DB) nelze zkontrolovat: " +
                          CoefficientGapText(TCoefficientKind::TreeVolumes, 4);
  // A storey holds a species once: the small spruce gets a storey run of its own.
  const std::vector<std::vector<Row>> storeys = {{{"SM", 30, 25, true, nullptr},
                                                  {"JD", 30, 25, false, fir.c_str()},
                                                  {"BK", 30, 25, false, beech.c_str()},
                                                  {"DB", 30, 25, false, oak.c_str()},
                                                  {"XYZ", 30, 25, true, nullptr}},
                                                 {{"SM", 8, 5, true, nullptr}}};
  u.etaz->ZAKM = 10;
  for (const char* mode : {"0", "1"})
    for (const std::vector<Row>& kinds : storeys) {
      SCOPED_TRACE(std::string(mode) + " " + kinds[0].code);
      // The spruce from SetUp goes too, so the storey holds just the species of this list.
      u.etaz->GetDrevinaMN()->VymazVse();
      std::vector<std::string> expected, rows95;
      for (const Row& k : kinds) {
        TDrevina* d = Species(k.code, 10);
        d->ZPZADZAS = mode;
        d->TLOUSTKA = k.tloustka;
        d->VYSKA = k.vyska;
        d->DR_ZAS_HA = 300;
        // In mode "1" the control total is 300 x 1.0 = 300. A stock of 301 is one off, and fir,
        // beech and oak must still pass check 95.
        d->DR_ZAS_CEL = 301;
        // The computed figure is asked of the species itself, so this pins when the row appears
        // and how it reads, not the mensuration result.
        if (k.finding && mode == std::string("0"))
          expected.push_back("12|A|1| 1a|1|94| Hektarová zásoba u dřeviny " + d->DR_ZKR + " je 300 ale vypočtená je " +
                             std::to_string(d->GetKontrolniDR_ZAS_HADleETAZ_PS()));
        if (k.unjudged && mode == std::string("0")) expected.push_back(std::string("12|A|1| 1a|1|94|") + k.unjudged);
      }
      // Each walk a task, as a run is: it ends telling the sets it could not use.
      const bool gaps = mode == std::string("0") && kinds.size() > 1;
      // The expected dialog is queued before the task exists, since it comes when the task ends on
      // leaving the lambda, after Run has returned. One dialog carries all three gaps, a line
      // each, in the order in which the species stand in the storey.
      auto inTask = [&](int number) {
        if (gaps)
          rtl::test::Responder().Expect(rtl::mrOk, CoefficientGapText(TCoefficientKind::StockPolynomial, 3) + "\n" +
                                                       CoefficientGapText(TCoefficientKind::TreeVolumes, 5) + "\n" +
                                                       CoefficientGapText(TCoefficientKind::TreeVolumes, 4));
        TRefusedRows task;
        return Run({number});
      };
      EXPECT_EQ(inTask(94), expected);
      // Check 95 judges the rows whose control value is known only, and
      // names the groups of the others.
      int unjudged = 0;
      for (const std::string& row : inTask(95)) {
        for (const char* code : {"JD", "BK", "DB"})
          EXPECT_EQ(row.find(std::string("dřeviny ") + code), std::string::npos) << row;
        // The comparison adds 1 for each row that names a group it could not judge. By shares that
        // makes three: fir, beech and oak.
        unjudged += row.find("|95| Celkovou zásobu dřevin skupiny ") != std::string::npos;
      }
      EXPECT_EQ(unjudged, gaps ? 3 : 0);
      EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    }
  // The services are global, so later tests would otherwise compute with the library's lists.
  SetCodeListServices(previous);
}
