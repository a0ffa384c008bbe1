/*
 * Checks the division steps that work out thinning percentages, volumes and areas on a small tree
 * of one group with one storey and one species row. Each test sets the storey's fields, runs a
 * step on the division and reads the row back. A fixed 12 per cent model replaces the real one, so
 * the expected numbers can be worked out by hand. In view mode the steps hand the work to a view
 * object instead, and a test double logs which property was set and on which storey. The model,
 * the view factory and the log are shared state, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StepTestSupport.h"
#include "forest/ManagementSetTables.h"
#include "forest/Mensuration.h"
#include "forest/ModelSwitches.h"
#include "steps/DivisionSteps.h"

namespace {

// Every species is thinned by 12 per cent.
class TTwelvePercentThinning : public TThinningModel {
 public:
  int32_t ComputeN_ProcentoTV(const std::string&, int32_t, int32_t, bool, char, int32_t, int32_t, int32_t) override {
    return 12;
  }
};

// The named-property view of a unit: records each action it was given with
// the unit's storey that was current then.
class TThinningViewDouble : public TOwnerEntity {
  SX_CLASS(TThinningViewDouble)
 public:
  struct TCall {
    std::string action;
    TEtaz* storey;
  };
  // The log is static because the factory makes a new view on request and hands it over, so a test
  // has no instance to ask. It outlives a test and has to be cleared in SetUp.
  static std::vector<TCall>& Calls() {
    static std::vector<TCall> calls;
    return calls;
  }
  // Set by the factory in UseView. Record dereferences it unchecked, so it must be set before any
  // property is written.
  TLHC* unit = nullptr;

  // Follows the current element of each list from the unit down to the storey. If a level has no
  // current element the walk stops and the call is logged with a null storey, so the log shows
  // whether a step moved the position before acting.
  void Record(const char* action) {
    TEtaz* storey = nullptr;
    if (auto* division = static_cast<TOddeleni*>(unit->GetOddeleniMN()->GetAktualniPrvek()))
      if (auto* compartment = static_cast<TDilec*>(division->GetDilecMN()->GetAktualniPrvek()))
        if (auto* stand = static_cast<TPorost*>(compartment->GetPorostMN()->GetAktualniPrvek()))
          if (auto* group = static_cast<TPorostniSkupina*>(stand->GetPorostniSkupinaMN()->GetAktualniPrvek()))
            storey = static_cast<TEtaz*>(group->GetEtazMN()->GetAktualniPrvek());
    Calls().push_back({action, storey});
  }
  // The setters ignore the value: writing the property is itself the action.
  void SetNavrhniTVDleVyhl(bool) { Record("NavrhniTVDleVyhl"); }
  void SetNavrhniJenKubikyTVTabul(bool) { Record("NavrhniJenKubikyTVTabul"); }
  void SetNavrhniKubikyTVTabulVynechModre(bool) { Record("NavrhniKubikyTVTabulVynechModre"); }
  void SetVypoctiHospSoub(bool) { Record("VypoctiHospSoub"); }
};

const TClassInfo& TThinningViewDouble::StaticClass() {
  // The view class is local to this test and is handed out as a plain TElement, so these published
  // names are what connects a step to the setters.
  static const TClassInfo info =
      rtl::ClassBuilder<TThinningViewDouble>("TThinningViewDouble", &TOwnerEntity::StaticClass(), "Tests")
          .write("NavrhniTVDleVyhl", &TThinningViewDouble::SetNavrhniTVDleVyhl)
          .write("NavrhniJenKubikyTVTabul", &TThinningViewDouble::SetNavrhniJenKubikyTVTabul)
          .write("NavrhniKubikyTVTabulVynechModre", &TThinningViewDouble::SetNavrhniKubikyTVTabulVynechModre)
          .write("VypoctiHospSoub", &TThinningViewDouble::SetVypoctiHospSoub);
  return info;
}

struct ThinningSteps : BasicStepTest<TCodeListDouble> {
  TTwelvePercentThinning thinning;
  TEtaz* etaz = nullptr;
  TDrevina* row = nullptr;

  void SetUp() override {
    BasicStepTest::SetUp();
    SetThinningModel(&thinning);
    etaz = NewStorey(grp, "1");
    etaz->ETAZ_PS = 2.0;
    row = NewRow(etaz, "SM", 100);
    row->DR_ZAS_HA = 250;
    row->DR_ZAS_CEL = 500;
    TThinningViewDouble::Calls().clear();
  }
  void TearDown() override {
    SetUnitViewFactory({});
    // The model is a member of the fixture, so it is withdrawn before the fixture is destroyed.
    SetThinningModel(nullptr);
    BasicStepTest::TearDown();
  }
  // View mode for the volume steps takes both the switch and a factory.
  void UseView() {
    ModelSwitches().probirky_Z_Tabulky = true;
    SetUnitViewFactory([](TLHC& unit) {
      auto view = std::make_unique<TThinningViewDouble>();
      view->unit = &unit;
      return std::unique_ptr<TElement>(std::move(view));
    });
  }
};

}  // namespace

TEST_F(ThinningSteps, VolumesFromTheComputedPercentage) {
  etaz->TV_P = 1.5;
  TEtaz* bare = NewStorey(grp, "2");  // no thinning area: not touched
  TDrevina* untouched = NewRow(bare, "SM", 100);
  untouched->DR_ZAS_HA = 250;
  DoplnKubikyProbirek(*odd);
  EXPECT_EQ(row->N_ProcentoTV, 12);
  // 250 x 12 % = 30 per hectare, and 30 x the thinning area 1.5 = 45 for the storey.
  EXPECT_EQ(row->N_ObjemHaTV, 30);
  EXPECT_EQ(row->DR_TV, 45);
  EXPECT_EQ(row->ZpZadTV, "1");
  EXPECT_EQ(untouched->N_ProcentoTV, 0);

  // Hand-entered thinning cells are kept by the variant that keeps them.
  row->DR_TV = 7;
  row->SetUklBarva("DR_TV", steps::kColourEntered);
  DoplnKubikyProbirekBezModrych(*odd);
  EXPECT_EQ(row->DR_TV, 7);
  DoplnKubikyProbirek(*odd);
  EXPECT_EQ(row->DR_TV, 45);

  // Cleared so that the 60 below can only come from this run: 500 x 12 % = 60, whatever the
  // thinning area. This step also reaches the storey without one.
  row->DR_TV = 0;
  SpoctiProbirkyVsude(*odd);
  EXPECT_EQ(row->N_ObjemHaTV, 30);
  EXPECT_EQ(row->DR_TV, 60);  // 12 % of the whole stock
  EXPECT_EQ(untouched->N_ProcentoTV, 12);
}

TEST_F(ThinningSteps, ViewModeActsOncePerQualifyingStorey) {
  UseView();
  etaz->TV_P = 1.5;
  TEtaz* second = NewStorey(grp, "2");  // no thinning area
  DoplnKubikyProbirek(*odd);
  ASSERT_EQ(TThinningViewDouble::Calls().size(), 1u);
  EXPECT_EQ(TThinningViewDouble::Calls()[0].action, "NavrhniJenKubikyTVTabul");
  EXPECT_EQ(TThinningViewDouble::Calls()[0].storey, etaz);
  EXPECT_EQ(row->DR_TV, 0);  // the view proposes, not the step

  DoplnKubikyProbirekBezModrych(*odd);
  SpoctiProbirkyVsude(*odd);
  // One call from before, one from the variant that keeps entered cells, and two from the last
  // step, which visits both storeys.
  ASSERT_EQ(TThinningViewDouble::Calls().size(), 4u);
  EXPECT_EQ(TThinningViewDouble::Calls()[1].action, "NavrhniKubikyTVTabulVynechModre");
  EXPECT_EQ(TThinningViewDouble::Calls()[2].action, "NavrhniTVDleVyhl");
  EXPECT_EQ(TThinningViewDouble::Calls()[3].storey, second);

  // Without a view nothing is proposed.
  SetUnitViewFactory({});
  // The switch is still on, so the step does not fall back to its own computation, which would
  // give 45.
  row->DR_TV = 3;
  DoplnKubikyProbirek(*odd);
  EXPECT_EQ(row->DR_TV, 3);
}

TEST_F(ThinningSteps, ManagementSetsThroughTheViewOnEveryStorey) {
  UseView();
  ModelSwitches().probirky_Z_Tabulky = false;  // the management sets always go through the view
  // Neither storey has a thinning area here, yet both are visited.
  TEtaz* second = NewStorey(grp, "2");
  UpravHSdlePHS(*odd);
  ASSERT_EQ(TThinningViewDouble::Calls().size(), 2u);
  EXPECT_EQ(TThinningViewDouble::Calls()[0].action, "VypoctiHospSoub");
  EXPECT_EQ(TThinningViewDouble::Calls()[0].storey, etaz);
  EXPECT_EQ(TThinningViewDouble::Calls()[1].storey, second);
}

TEST_F(ThinningSteps, DeductiveRecomputations) {
  etaz->TV_P = 1.5;
  struct Case {
    int32_t odd;
    int32_t ppKod;
    void (*step)(TOddeleni&);
    int32_t drTv;
  };
  // A result of 1 is the value set before the step and means the row was skipped; 45 means it was
  // recomputed. The first two cases differ only in the division number, the last two only in the
  // step.
  for (const Case& c : {Case{105, 0, PrepoctiKubikyProbirekDeduktivnichBezPPVrtek, 1},
                        Case{101, 0, PrepoctiKubikyProbirekDeduktivnichBezPPVrtek, 45},
                        Case{460, 3, PrepoctiKubikyProbirekDeduktivnichBezPPVrtek, 1},
                        Case{12, 3, PrepoctiKubikyProbirekDeduktivnichBezPP, 1},
                        Case{12, 3, PrepoctiKubikyProbirekDeduktivnich, 45}}) {
    odd->ODD = c.odd;
    grp->PP_KOD = c.ppKod;
    row->DR_TV = 1;
    c.step(*odd);
    EXPECT_EQ(row->DR_TV, c.drTv) << c.odd << " " << c.ppKod;
  }
}

TEST_F(ThinningSteps, ProposalsOutsideInductiveStoreys) {
  etaz->VEK = 50;
  etaz->POC_OBNOVY = 100;
  etaz->TO_P = 0.5;
  NavrhniProbirkyMimoInduktivnich(*odd);
  // Storey area 2.0 less final cut 0.5 leaves 1.5, and the volume follows as 30 x 1.5 = 45.
  EXPECT_DOUBLE_EQ(etaz->TV_P, 1.5);
  EXPECT_EQ(etaz->TV_NAL, "0");
  EXPECT_EQ(etaz->TV_POC, 1);
  EXPECT_EQ(row->N_ObjemHaTV, 30);
  EXPECT_EQ(row->DR_TV, 45);

  // A storey that already has a thinning volume, or is older than the
  // start of regeneration, is skipped.
  etaz->TV_P = 0.7;
  NavrhniProbirkyMimoInduktivnich(*odd);
  EXPECT_DOUBLE_EQ(etaz->TV_P, 0.7);
  // With the volume cleared, only the age of 101 against 100 can cause the skip.
  row->DR_TV = 0;
  etaz->VEK = 101;
  NavrhniProbirkyMimoInduktivnich(*odd);
  EXPECT_DOUBLE_EQ(etaz->TV_P, 0.7);

  UseView();
  etaz->VEK = 50;
  NavrhniProbirkyMimoInduktivnich(*odd);
  // The step still sets the area itself; only the volume is left to the view.
  EXPECT_DOUBLE_EQ(etaz->TV_P, 1.5);
  ASSERT_EQ(TThinningViewDouble::Calls().size(), 1u);
  EXPECT_EQ(TThinningViewDouble::Calls()[0].action, "NavrhniTVDleVyhl");
  EXPECT_EQ(row->DR_TV, 0);
}

TEST_F(ThinningSteps, ThinningAreas) {
  // A storey without area gets the group's; the thinning area is what the
  // final cut leaves.
  etaz->ETAZ_PS = 0;
  etaz->TO_P = 0.5;
  etaz->PRO_POC = 1;
  row->N_ObjemHaTV = 30;
  DoplnPlochyProbirek(*odd);
  EXPECT_DOUBLE_EQ(etaz->ETAZ_PS, 2.0);
  EXPECT_DOUBLE_EQ(etaz->TV_P, 1.5);
  EXPECT_DOUBLE_EQ(etaz->PRO_P, 1.5);
  EXPECT_EQ(row->DR_TV, 45);

  // A final cut larger than the group leaves no area rather than a negative one.
  etaz->TO_P = 2.5;
  DoplnPlochyProbirek(*odd);
  // 2.0 - 2.5 would be -0.5; the area stops at 0 and the row's volume becomes 0 with it.
  EXPECT_DOUBLE_EQ(etaz->TV_P, 0);
  EXPECT_DOUBLE_EQ(etaz->PRO_P, 0);
  EXPECT_EQ(row->DR_TV, 0);

  // NavrhniProbirky on storeys with a thinning volume.
  etaz->ETAZ_PS = 1.5;
  etaz->TO_P = 0.5;
  row->DR_TV = 0;
  NavrhniProbirky(*odd);
  // Without a thinning volume the storey is passed over. With one, the area becomes 1.5 - 0.5 =
  // 1.0.
  EXPECT_DOUBLE_EQ(etaz->TV_P, 0);
  row->DR_TV = 10;
  NavrhniProbirky(*odd);
  EXPECT_DOUBLE_EQ(etaz->TV_P, 1.0);
  EXPECT_EQ(etaz->TV_NAL, "1");
  EXPECT_EQ(etaz->TV_POC, 1);
  // The final cut now equals the storey area, so nothing is left to thin.
  etaz->TO_P = 1.5;
  etaz->NavrhniProbirku();
  EXPECT_DOUBLE_EQ(etaz->TV_P, 0);
}

TEST_F(ThinningSteps, HundredPerCentThinsTheWholeStock) {
  etaz->TV_P = 0.5;
  row->N_ProcentoTV = 10;
  row->SetUklBarva("N_ProcentoTV", steps::kColourEntered);
  Probirka100(*odd);
  // The entered 10 per cent counts, not the model's 12, and it applies to the whole stock: 500 x
  // 10 % = 50.
  EXPECT_EQ(row->DR_TV, 50);
  etaz->TV_P = 2.0;  // the whole group: kept
  row->DR_TV = 3;
  Probirka100(*odd);
  EXPECT_EQ(row->DR_TV, 3);
  // At 100 per cent the row is computed again although the area is still the whole group.
  row->N_ProcentoTV = 100;
  Probirka100(*odd);
  EXPECT_EQ(row->N_ObjemHaTV, 250);
  EXPECT_EQ(row->DR_TV, 500);
}
