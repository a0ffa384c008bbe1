// Values whose computation needs a coefficient set that the coefficient file
// writes `unknown`: every place that writes computed values leaves them as
// the data holds them, and changes the values it can compute. The code
// lists' own mensuration runs here, with the coefficient file built in:
// spruce has every set, fir its volume equations only, beech and oak none;
// XYZ is of group 14 and the small spruce is below the size limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../../codelists/tests/MensurationTestSupport.h"
#include "StepTestSupport.h"
#include "codelists/Ciselnik.h"
#include "codelists/MensurationCoefficients.h"
#include "forest/CodeListServices.h"
#include "steps/DivisionSteps.h"

namespace {

// The code lists' own services, installed for the test's life, and a
// protocol that catches the lines telling the gaps (as the main data
// program's protocol window shows them).
struct TLibraryLists {
  TLibraryLists() { SetCodeListServices(&CodeListLibraryServices()); }
  ~TLibraryLists() { SetCodeListServices(nullptr); }
  codelists::test::MensurationProtocol protocol;
};

struct TRowCase {
  const char* species;
  int32_t tloustka, vyska, zast;
};
const TRowCase kRows[] = {{"SM", 30, 25, 30}, {"JD", 30, 25, 20}, {"BK", 30, 25, 20},
                          {"DB", 30, 25, 10}, {"XYZ", 30, 25, 10}, {"SM", 8, 5, 10}};
const char* const kRowNames[] = {"SM", "JD", "BK", "DB", "XYZ", "SM small"};

// What the data holds before each run.
constexpr int32_t kZasTab = 333, kZasHa = 111, kZasCel = 222, kKmenu = 444, kBonA = 24;
constexpr double kZakladna = 17;
constexpr double kArea = 1.5;

// The expectation of one row, one letter per value in the order
// ZAS_TAB_HA, DR_ZAS_HA, DR_ZAS_CEL, POCET_KMENU, VYCETNI_ZAKLADNA, BON_A,
// VYSKA, TLOUSTKA: k kept as the data holds it, 0 a computed 0, c a computed
// value other than 0 and other than the one held, . not looked at.
using TExpected = std::vector<std::string>;

struct UnknownCoefficients : BasicStepTest<TLibraryLists> {
  TEtaz* etaz = nullptr;
  std::vector<TDrevina*> rows;

  // One storey of the rows, each entered in `mode` (ZPZADZAS): by shares
  // ("0") or per hectare ("1").
  void Storey(const std::string& mode, int32_t vek) {
    grp->GetEtazMN()->VymazVse();
    grp->Plocha = kArea;
    etaz = NewStorey(grp, "0");
    etaz->VEK = vek;
    etaz->ZAKM = 10;
    etaz->ETAZ_PS = kArea;
    rows.clear();
    for (const TRowCase& c : kRows) {
      // Named by position: the two spruce rows share their species.
      auto* row = Add<TDrevina>(etaz->GetDrevinaMN(), std::to_string(rows.size()));
      row->DR_ZKR = c.species;
      row->ZAST = c.zast;
      row->EnsureVlastnosti();
      // The mode as Silvarex keeps it: the code and the colour of the cell entered.
      row->ZPZADZAS = mode;
      row->SetUklBarva(mode == "0" ? "ZAST" : "DR_ZAS_HA", clAqua);
      row->TLOUSTKA = c.tloustka;
      row->VYSKA = c.vyska;
      row->ZAS_TAB_HA = kZasTab;
      row->DR_ZAS_HA = kZasHa;
      row->DR_ZAS_CEL = kZasCel;
      row->POCET_KMENU = kKmenu;
      row->VYCETNI_ZAKLADNA = kZakladna;
      row->BON_A = kBonA;
      row->BylEditovan = false;
      rows.push_back(row);
    }
  }

  void Check(const TExpected& expected) {
    ASSERT_EQ(expected.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      TDrevina* row = rows[i];
      const double held[] = {kZasTab, kZasHa, kZasCel, kKmenu, kZakladna, kBonA, double(kRows[i].vyska),
                             double(kRows[i].tloustka)};
      const double now[] = {double(row->ZAS_TAB_HA), double(row->DR_ZAS_HA), double(row->DR_ZAS_CEL),
                            double(row->POCET_KMENU), row->VYCETNI_ZAKLADNA,    double(row->BON_A),
                            double(row->VYSKA),       double(row->TLOUSTKA)};
      static const char* const kNames[] = {"ZAS_TAB_HA", "DR_ZAS_HA", "DR_ZAS_CEL", "POCET_KMENU",
                                           "VYCETNI_ZAKLADNA", "BON_A", "VYSKA", "TLOUSTKA"};
      ASSERT_EQ(expected[i].size(), 8u) << kRowNames[i];
      for (size_t f = 0; f < 8; ++f) {
        SCOPED_TRACE(std::string(kRowNames[i]) + " " + kNames[f] + " " + std::to_string(now[f]));
        switch (expected[i][f]) {
          case 'k': EXPECT_EQ(now[f], held[f]); break;
          case '0': EXPECT_EQ(now[f], 0); break;
          case 'c':
            EXPECT_NE(now[f], held[f]);
            EXPECT_NE(now[f], 0);
            break;
          default: break;
        }
      }
    }
  }
};

// What each row keeps or gets, for the rows entered in one mode (ZPZADZAS).
struct TModeCase {
  const char* mode;
  TExpected expected;
};

}  // namespace

TEST_F(UnknownCoefficients, StocksOfARow) {
  const TModeCase cases[] = {
      {"0", {"ccccckkk", "kkkckkkk", "kkkkkkkk", "kkkkkkkk", "00000kkk", "00000kkk"}},
      {"1", {"ckccckkk", "kkcckkkk", "kkckkkkk", "kkckkkkk", "0kc00kkk", "0kc00kkk"}},
  };
  for (const TModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    Storey(c.mode, 60);
    for (TDrevina* row : rows) row->VypoctiZasoby();
    Check(c.expected);
    // A row that keeps every value is not marked as edited.
    EXPECT_EQ(rows[2]->BylEditovan, c.mode == std::string("1"));
    EXPECT_TRUE(rows[0]->BylEditovan);
  }
}

TEST_F(UnknownCoefficients, StoreysAfterTheGroupsAreaChanged) {
  const TModeCase cases[] = {
      {"0", {"kcccckkk", "kkkckkkk", "kkkkkkkk", "kkkkkkkk", "k0000kkk", "k0000kkk"}},
      {"1", {"kkccckkk", "kkcckkkk", "kkckkkkk", "kkckkkkk", "kkc00kkk", "kkc00kkk"}},
  };
  for (const TModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    Storey(c.mode, 60);
    grp->SetPSK_P_TAX(1.6);
    EXPECT_EQ(etaz->ETAZ_PS, 1.6);
    Check(c.expected);
  }
}

TEST_F(UnknownCoefficients, TableStocksOfAnImportedDivision) {
  Storey("0", 60);
  RecomputeTableStocksDeep(odd);
  Check({"ckkkkkkk", "kkkkkkkk", "kkkkkkkk", "kkkkkkkk", "0kkkkkkk", "0kkkkkkk"});
}

TEST_F(UnknownCoefficients, CorrectionPasses) {
  // "Vypočti znovu zásoby": storeys whose stocks were found by shares (4).
  for (const char* mode : {"0", "1"}) {
    SCOPED_TRACE(mode);
    Storey(mode, 60);
    etaz->M_Z_ZASOBY = 4;
    VypoctiZnovuZasoby(*odd);
    Check({"ccckkkkk", "kkkkkkkk", "kkkkkkkk", "kkkkkkkk", "000kkkkk", "000kkkkk"});
  }
  // An entered table stock is kept and the stocks follow from it, known or not.
  Storey("0", 60);
  etaz->M_Z_ZASOBY = 4;
  rows[2]->SetUklBarva("ZAS_TAB_HA", steps::kColourEntered);
  VypoctiZnovuZasoby(*odd);
  EXPECT_EQ(rows[2]->ZAS_TAB_HA, kZasTab);
  EXPECT_EQ(rows[2]->DR_ZAS_HA, 67);    // 333 x 20 % x full stocking
  EXPECT_EQ(rows[2]->DR_ZAS_CEL, 100);  // on 1.5 ha

  // "Přepočti absolutní bonity": storeys older than 35 years.
  Storey("0", 60);
  PrepoctiAbsolutniBonity(*odd);
  Check({"kkkkkckk", "kkkkkkkk", "kkkkkkkk", "kkkkkkkk", "kkkkk0kk", "kkkkkckk"});
}

TEST_F(UnknownCoefficients, Aging) {
  // Up to 25 years the heights come from the groups' curves: unknown but for
  // spruce. Older storeys follow the fixed site curves of every group 0-12.
  struct Case {
    int32_t vek;
    TExpected expected;
  };
  const Case cases[] = {
      {20, {"ccckkkcc", "kkkkkkkk", "kkkkkkkk", "kkkkkkkk", "kkkkkkkk", "...kkkcc"}},
      {60, {"ccckkkcc", "kkkkkkcc", "kkkkkkcc", "kkkkkkcc", "kkkkkkkk", "...kkkcc"}},
  };
  int runs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vek);
    Storey("0", c.vek);
    for (TDrevina* row : rows) row->SetUklBarva("DR_ZAS_HA", clAqua);
    ZestarniO10Let(*odd);
    ++runs;
    Check(c.expected);
    EXPECT_EQ(etaz->VEK, c.vek + 10);
    for (TDrevina* row : rows) EXPECT_EQ(row->GetUklBarva("DR_ZAS_HA"), clInfoBk);
    // Each run of the step tells the beech's table stocks left as they were,
    // once however many rows it met.
    const std::vector<std::string>& lines = lists.protocol.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), CoefficientGapText(TCoefficientKind::TreeVolumes, 5)), runs);
  }
}

TEST_F(UnknownCoefficients, ControlValuesThatCannotBeComputedJudgeNothing) {
  Storey("0", 60);
  const std::optional<int32_t> spruce = rows[0]->ZnamaKontrolniDR_ZAS_HADleETAZ_PS();
  ASSERT_TRUE(spruce);
  EXPECT_EQ(rows[2]->ZnamaKontrolniDR_ZAS_HADleETAZ_PS(), std::nullopt);
  EXPECT_EQ(rows[2]->ZnamaKontrolniDR_ZAS_CEL(), std::nullopt);
  EXPECT_EQ(rows[4]->ZnamaKontrolniDR_ZAS_HADleETAZ_PS(), 0);  // group 14: a known 0
  // Rows entered per hectare are their own control values.
  rows[2]->ZPZADZAS = "1";
  EXPECT_EQ(rows[2]->ZnamaKontrolniDR_ZAS_HADleETAZ_PS(), kZasHa);
  rows[2]->ZPZADZAS = "0";

  // The balance leaves out the rows whose control values are unknown.
  for (TDrevina* row : rows) {
    row->DR_ZAS_HA = 0;
    row->DR_ZAS_CEL = 0;
  }
  rows[0]->DR_ZAS_HA = *spruce;
  rows[0]->DR_ZAS_CEL = *rows[0]->ZnamaKontrolniDR_ZAS_CEL();
  rows[2]->DR_ZAS_HA = 300;
  rows[2]->DR_ZAS_CEL = 450;
  TBilanceZasob sums;
  BilanceZasob(*odd, sums);
  EXPECT_EQ(sums.sprHa, *spruce);
  EXPECT_EQ(sums.sprCEL, rows[0]->DR_ZAS_CEL);
  EXPECT_EQ(sums.nahoHa + sums.doluHa + sums.odkoHa + sums.prikHa, 0);
  EXPECT_EQ(sums.nahoCEL + sums.doluCEL + sums.odkoCEL + sums.prikCEL, 0);

  // Over-bark stocks: the beech row cannot be compared; when the others look
  // over bark, its stocks stay while theirs are replaced.
  // Both stocks of a row count with its share.
  for (TDrevina* row : rows) row->ZAST = 0;
  rows[0]->ZAST = 40;
  rows[2]->ZAST = 60;
  const int32_t controlHa = *rows[0]->ZnamaKontrolniDR_ZAS_HADleETAZ_PS();
  const int32_t controlCel = *rows[0]->ZnamaKontrolniDR_ZAS_CEL();
  rows[0]->DR_ZAS_HA = controlHa * 11 / 10;
  rows[0]->DR_ZAS_CEL = controlCel * 11 / 10;
  SpravOdkornenaData(*odd);  // 40 + 40 share points: not above 80
  EXPECT_EQ(rows[0]->DR_ZAS_HA, controlHa * 11 / 10);
  EXPECT_EQ(rows[2]->DR_ZAS_HA, 300);
  rows[0]->ZAST = 50;
  rows[2]->ZAST = 50;
  const int32_t newHa = *rows[0]->ZnamaKontrolniDR_ZAS_HADleETAZ_PS();
  const int32_t newCel = *rows[0]->ZnamaKontrolniDR_ZAS_CEL();
  rows[0]->DR_ZAS_HA = newHa * 11 / 10;
  rows[0]->DR_ZAS_CEL = newCel * 11 / 10;
  SpravOdkornenaData(*odd);
  EXPECT_EQ(rows[0]->DR_ZAS_HA, newHa);
  EXPECT_EQ(rows[0]->DR_ZAS_CEL, newCel);
  EXPECT_EQ(rows[2]->DR_ZAS_HA, 300);
  EXPECT_EQ(rows[2]->DR_ZAS_CEL, 450);
}
