/*
 * Runs a stand group inside a small plan tree and checks what its property writes, calculations
 * and clearing operations do to its storeys and species rows. Most input enters as text through
 * SetPropValue; the tests then read fields, edit flags, cell colours or a log filled by recording
 * subclasses, whose overrides replace the real calculations. Messages the model shows must be
 * queued in the Responder before the call that raises them. Within one test the steps build on
 * each other: later expectations use areas, ages and species left by earlier ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlanTestSupport.h"
#include "CodeListDouble.h"
#include "ParkDirectiveDouble.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/Utilities.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

namespace {

// A storey and a stand group that record the calculations they are asked for.
struct TRecordingStorey : TEtaz {
  // Not owned. It must point to a live log before the storey is asked to recalculate, as both
  // overrides write through it unchecked.
  std::vector<std::string>* log = nullptr;
  void RecalcStocksAndShares() override { log->push_back("stocks " + ETAZ); }
  void DopoctiKubikyTezby() override { log->push_back("volumes " + ETAZ); }
};
// Owns the log that its storeys can share, so one list shows the order of calls across both
// levels. As the override only records, the storeys' ETAZ_PS are not fitted to the new area in
// tests that use it.
struct TRecordingGroup : TPorostniSkupina {
  std::vector<std::string> log;
  // std::to_string prints six decimals, hence entries such as "fit 2.000000->3.000000". The entry
  // also proves that StaraPlocha and Plocha are both set before the fitting starts.
  void PrepocitejPlochyEtazi() override { log.push_back("fit " + std::to_string(StaraPlocha) + "->" + std::to_string(Plocha)); }
};
struct TRecordingSpecies : TDrevina {
  // Shared counter, not owned; rows of one storey point to the same int, so it gives the number of
  // DopoctiTV calls over them.
  int* thinnings = nullptr;
  void DopoctiTV() override { ++*thinnings; }
};

// Fixture with one group, designated "1", under the stand that the base fixture provides. The
// pointers returned by its helpers belong to the tree and must not be deleted by a test.
struct StandGroupLevel : PlanTreeTest {
  TPorostniSkupina* grp = nullptr;

  void SetUp() override {
    PlanTreeTest::SetUp();
    // Numbers pass through the properties as text, such as "2.5" or "0.125", so reading and
    // printing them depends on this setting.
    rtl::SetDecimalSeparator('.');  // these tests run with the decimal point
    grp = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1");
    grp->SetPSK("1");
  }

  // Appends a storey and fills its fields directly, which bypasses the property handlers and their
  // recalculation. The codes are passed with their padding, as in " 1 " or "21 ".
  TEtaz* Storey(TPorostniSkupina* g, const std::string& code, double ps = 1.0, int32_t zakm = 10) {
    // Designations of their own: a code may come twice.
    auto* e = Add<TEtaz>(g->GetEtazMN(), std::to_string(g->GetEtazMN()->GetPocetPrvku() + 1));
    e->ETAZ = code;
    e->ETAZ_PS = ps;
    e->ZAKM = zakm;
    return e;
  }
  // Appends a species row to the storey; zast is a percentage, and the helper does not check that
  // the rows of a storey add up to 100.
  TDrevina* Species(TEtaz* e, const std::string& code, int32_t zast) {
    auto* d = Add<TDrevina>(e->GetDrevinaMN(), std::to_string(e->GetDrevinaMN()->GetPocetPrvku() + 1));
    d->DR_ZKR = code;
    d->ZAST = zast;
    return d;
  }
};

// ---------------------------------------------------------------- designation and area

TEST_F(StandGroupLevel, AreaOfANewGroupAndValuesTooSmallToCount) {
  auto fresh = std::make_unique<TPorostniSkupina>();
  EXPECT_EQ(fresh->GetPropValue("PSK_P"), "1");
  // A value unlike Plocha, so that the check below would notice if an ignored write still saved
  // the old area here.
  grp->StaraPlocha = 0.4;
  grp->SetPropValue("PSK_P_TAX", "0.0005");
  // Even 0.001 does not count as an area: both writes must leave Plocha at its initial 1.0.
  grp->SetPropValue("PSK_P", "0.001");
  EXPECT_DOUBLE_EQ(grp->Plocha, 1.0);
  EXPECT_DOUBLE_EQ(grp->StaraPlocha, 0.4);
  grp->SetPropValue("PSK_P", "2.5");
  EXPECT_DOUBLE_EQ(grp->GetPlocha(), 2.5);
}

TEST_F(StandGroupLevel, DesignationRenamesAndRefusesADuplicate) {
  const std::string one = NormalizePsk("1");
  EXPECT_EQ(grp->PSK, one);
  EXPECT_EQ(grp->GetName(), "SKUP " + one);

  auto* second = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "2");
  second->SetPSK("2");
  // The comparison works on the normalized designation, so plain "1" collides with the first
  // group. The refusal must leave both PSK and the name untouched.
  rtl::test::Responder().Expect(rtl::mrOk, "Porostní skupina \"" + one +
                                               "\" už existuje. Stávající skupina nebude přejmenována.");
  second->SetPropValue("PSK_XML", "1");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(second->PSK, NormalizePsk("2"));
  EXPECT_EQ(second->GetName(), "SKUP " + NormalizePsk("2"));

  second->SetPropValue("PSK", "3b");
  EXPECT_EQ(second->PSK, NormalizePsk("3b"));
  EXPECT_EQ(second->GetName(), "SKUP " + second->PSK);
  // PSK_XML reads without the blanks that normalizing puts into PSK, while Ozn returns PSK as
  // stored.
  EXPECT_EQ(second->GetPropValue("PSK_XML"), RemoveSpaces(second->PSK));
  EXPECT_EQ(second->GetPropValue("Ozn"), second->PSK);
  EXPECT_EQ(second->GetPropValue("CeleOznaceni"), "Porost: ODD 121a Skup: " + second->PSK);
  EXPECT_EQ(second->GetPropValue("CeleOznaceniKratce"), "121a" + RemoveSpaces(second->PSK));

  // A group outside any tree has no stand to ask, so the full designation starts directly with "
  // Skup: " and the short one is just PSK without blanks.
  TPorostniSkupina alone;
  alone.SetPSK("4");
  EXPECT_EQ(alone.GetName(), "SKUP " + NormalizePsk("4"));
  EXPECT_EQ(alone.GetCeleOznaceni(), " Skup: " + alone.PSK);
  EXPECT_EQ(alone.GetCeleOznaceniKratce(), RemoveSpaces(alone.PSK));
}

TEST_F(StandGroupLevel, TaxAreaFollowsColoursAndRecalculatesInOrder) {
  auto* g = new TRecordingGroup;
  por->GetPorostniSkupinaMN()->SetNextElement(g);
  g->Plocha = 2.0;
  // A reference into the group, which the tree now holds; it stays valid as long as the group
  // does.
  std::vector<std::string>& log = g->log;
  for (const char* code : {" 1 ", " 2 "}) {
    auto* s = new TRecordingStorey;
    s->log = &log;
    s->ETAZ = code;
    s->ETAZ_PS = 1.0;
    s->ZAKM = 10;
    g->GetEtazMN()->SetNextElement(s);
  }
  TEtaz* first = g->GetEtazAt(0);
  // The descriptors must exist before a colour can be set on them. Aqua marks the two cells that
  // the area change has to treat differently.
  first->EnsureVlastnosti();
  first->SetUklBarva("ETAZ_PS", clAqua);
  first->SetUklBarva("TO_P_TAX", clAqua);

  g->SetPropValue("PSK_P_TAX", "3");
  EXPECT_DOUBLE_EQ(g->StaraPlocha, 2.0);
  // Fitting comes first, then the stocks of each storey in tree order. Stocks calculated before
  // the fitting would rest on the old areas.
  EXPECT_EQ(log, (std::vector<std::string>{"fit 2.000000->3.000000", "stocks  1 ", "stocks  2 "}));
  // The aqua cells switch their own flags off, TO_P_TAX acting on TO_PMenit; the uncoloured second
  // storey keeps ETAZ_PSMenit on.
  EXPECT_FALSE(first->ETAZ_PSMenit);
  EXPECT_FALSE(first->TO_PMenit);
  EXPECT_TRUE(first->TV_PMenit && first->PRO_PMenit && first->PlochaZalesneniMenit);
  EXPECT_TRUE(g->GetEtazAt(1)->ETAZ_PSMenit);
  // ETAZ_PP last: shared by stocking over the new area.
  EXPECT_DOUBLE_EQ(first->ETAZ_PP + g->GetEtazAt(1)->ETAZ_PP, 3.0);
  EXPECT_TRUE(first->BylEditovan);

  // KVAL_P: the area from Vymera; without stocks the storeys are only fitted.
  log.clear();
  g->Vymera = 1.234;
  g->SetPropValue("PSK_KVAL_BezVypoctu", "1");
  EXPECT_EQ(g->KVAL_P, 1);
  // Vymera is rounded to two decimals, 1.234 to 1.23, before it becomes the area.
  EXPECT_DOUBLE_EQ(g->Plocha, 1.23);
  EXPECT_EQ(log, (std::vector<std::string>{"fit 3.000000->1.230000"}));
  log.clear();
  g->Plocha0 = 0.5;
  // Choice 2 takes the area from Plocha0, whereas 1 takes it from Vymera. The three log entries
  // are one fit and the stocks of two storeys.
  g->SetPropValue("PSK_KVAL_Vypocet", "2");
  EXPECT_DOUBLE_EQ(g->Plocha, 0.5);
  EXPECT_EQ(log.size(), 3u);
  // A computed area of none keeps the area it had, and nothing is recalculated.
  log.clear();
  g->Vymera = 0;
  g->SetPropValue("PSK_KVAL_Vypocet", "1");
  EXPECT_DOUBLE_EQ(g->Plocha, 0.5);
  EXPECT_TRUE(log.empty());
}

TEST_F(StandGroupLevel, EtazPpSharesTheAreaByStocking) {
  TEtaz* a = Storey(grp, " 1 ", 0.5, 10);
  TEtaz* b = Storey(grp, " 2 ", 0.5, 5);
  grp->ComputeETAZ_PP();
  // The weight is ETAZ_PS x ZAKM: 0.5 x 10 = 5 against 0.5 x 5 = 2.5. The group's 1.0 splits into
  // 2/3 and 1/3, rounded to 0.67 and 0.33.
  EXPECT_DOUBLE_EQ(a->ETAZ_PP, 0.67);
  EXPECT_DOUBLE_EQ(b->ETAZ_PP, 0.33);
  EXPECT_TRUE(a->BylEditovan && b->BylEditovan && grp->BylEditovan);

  // A storey beside the others keeps its ETAZ_PS; the rest goes by stocking,
  // and the largest takes the rounding remainder.
  TEtaz* c = Storey(grp, " 3 ", 0.25, 7);
  // Marks the third storey as standing beside the others. Its 0.25 is taken off first, and the
  // remaining 0.75 is split 5 : 2.5 into 0.5 and 0.25.
  c->EtVedle = "A";
  grp->Plocha = 1.0;
  // The values alone, with nothing changed: what the computation then sets.
  a->BylEditovan = b->BylEditovan = c->BylEditovan = grp->BylEditovan = false;
  const std::vector<double> computed = grp->ComputedETAZ_PP();
  EXPECT_DOUBLE_EQ(a->ETAZ_PP, 0.67);
  EXPECT_FALSE(a->BylEditovan || b->BylEditovan || c->BylEditovan || grp->BylEditovan);
  grp->ComputeETAZ_PP();
  EXPECT_EQ(computed, (std::vector<double>{a->ETAZ_PP, b->ETAZ_PP, c->ETAZ_PP}));
  EXPECT_DOUBLE_EQ(c->ETAZ_PP, 0.25);
  EXPECT_NEAR(a->ETAZ_PP + b->ETAZ_PP + c->ETAZ_PP, 1.0, 1e-12);
  EXPECT_NEAR(a->ETAZ_PP, 0.5, 1e-12);
  EXPECT_NEAR(b->ETAZ_PP, 0.25, 1e-12);

  // All weights become 0. The ETAZ_PS values add up to 0.5 + 0.5 + 0.25 = 1.25, so the first
  // storey of 0.5 gives back 0.25.
  a->ZAKM = b->ZAKM = 0;
  grp->ComputeETAZ_PP();
  // Without stocking every storey takes its ETAZ_PS, and the first of the
  // largest gives back what exceeds the group's area.
  EXPECT_NEAR(a->ETAZ_PP, 0.25, 1e-12);
  EXPECT_NEAR(b->ETAZ_PP, 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(grp->GetPSK_PzEtaz_PP(), 1.0);
}

// A bare storey keeps its ETAZ_PS as a storey beside the others does; a
// storey of age 0 with species rows is not bare.
TEST_F(StandGroupLevel, EtazPpOfABareStorey) {
  TEtaz* a = Storey(grp, " 1 ", 0.5, 10);
  TEtaz* b = Storey(grp, " 2 ", 0.25, 5);
  a->VEK = 40;
  b->VEK = 0;
  b->DruhZalesneni = "1";
  grp->Plocha = 1.0;
  ASSERT_TRUE(b->GetJeHolina());
  // The bare storey keeps its 0.25 and the other takes the remaining 0.75, although the bare one
  // has a ZAKM of 5.
  EXPECT_EQ(grp->ComputedETAZ_PP(), (std::vector<double>{0.75, 0.25}));
  Species(b, "SM", 100);
  ASSERT_FALSE(b->GetJeHolina());
  // With a species row the second storey joins the split by stocking: 0.5 x 10 = 5 against 0.25 x
  // 5 = 1.25, which is 0.8 and 0.2 of the area.
  EXPECT_EQ(grp->ComputedETAZ_PP(), (std::vector<double>{0.8, 0.2}));
}

// ---------------------------------------------------------------- storey codes and note

TEST_F(StandGroupLevel, StoreyCodesAndRowsOfTheCarePlan) {
  TEtaz* first = Storey(grp, " 1 ");
  Storey(grp, "21 ");
  Storey(grp, " 1 ");
  // The repeated code appears once here and the higher one comes first; the next property keeps
  // the tree order and the repetition.
  EXPECT_EQ(grp->GetPropValue("PSKzEtazi3"), "21 / 1 ");
  EXPECT_EQ(grp->GetPropValue("PSKzEtaziProKont1"), " 1/21/ 1");
  // Blanks are ignored on both sides of the comparison, and of two storeys with the same code the
  // later one is found.
  EXPECT_EQ(grp->FindEtaz("1"), grp->GetEtazAt(2));
  EXPECT_EQ(grp->FindEtaz(" 21"), grp->GetEtazAt(1));
  EXPECT_EQ(grp->FindEtaz("3"), nullptr);

  // From the back, because removing the second storey first would move the third into its place.
  grp->DeleteEtaz(grp->GetEtazAt(2));
  grp->DeleteEtaz(grp->GetEtazAt(1));
  Species(first, "SM", 60);
  Species(first, "BK", 40);
  Storey(grp, " 2 ");
  // The number comes from one storey with two species rows and one with none, so a storey without
  // species still takes up room in the plan.
  EXPECT_EQ(grp->GetPropValue("PocetRadkuProPlanPece"), "5");
  first->ZAKM = 7;
  grp->GetEtazAt(1)->ZAKM = 4;
  EXPECT_EQ(grp->GetPropValue("CelZakmZEtazi"), "11");
}

TEST_F(StandGroupLevel, NoteSections) {
  struct Case {
    const char* note;
    const char* free;
    const char* nmd;
    const char* dto;
    bool present;
  };
  // The markers may come in either order, and a section runs up to the next marker or the end. The
  // blank before that marker stays with the section, hence "x " in one case and "x" in the other.
  const Case cases[] = {
      {"abc NMD:x DTO:y", "abc ", "x ", "y", true},
      {"abc DTO:y NMD:x", "abc ", "x", "y ", true},
      {"jen text", "jen text", "", "", false},
      {"DTO:y", "", "", "y", true},
      {"", "", "", "", false},
  };
  for (const Case& c : cases) {
    grp->PSK_TEXT = c.note;
    SCOPED_TRACE(c.note);
    EXPECT_EQ(grp->GetPropValue("Poznamka_Text"), c.free);
    EXPECT_EQ(grp->GetPropValue("NMD_Text"), c.nmd);
    EXPECT_EQ(grp->GetPropValue("DTO_Text"), c.dto);
    EXPECT_EQ(grp->GetJePritomenNMD_DTO(), c.present);
  }

  grp->PSK_TEXT = "abc NMD:x DTO:y";
  // "x" already occurs in the note, though only in the NMD section, so it is not added again.
  grp->SetPropValue("PRIDPOZN", "x");
  EXPECT_EQ(grp->PSK_TEXT, "abc NMD:x DTO:y");
  grp->SetPropValue("PRIDPOZN", "z");
  // The addition goes to the end of the free text, ahead of the sections. The doubled blanks are
  // expected: "abc " and "x " keep their own blank and another is put in when the parts are
  // joined.
  EXPECT_EQ(grp->PSK_TEXT, "abc  z NMD:x  DTO:y");

  // A note too long for the store keeps its old text.
  const std::string old(1020, 'n');
  grp->PSK_TEXT = old;
  rtl::test::Responder().Expect(rtl::mrOk, "Do poznámky skupiny Porost: ODD 121a Skup: " + grp->PSK + " nelze přidat.");
  grp->SetPropValue("PRIDPOZN", "dlouhy");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(grp->PSK_TEXT, old);
}

// ---------------------------------------------------------------- codes and names

TEST_F(StandGroupLevel, CodesAndNames) {
  // The code lists are looked up through the tree, so this element has to be in place before the
  // names are read.
  lhc->SetNextElement(new tciselnik);
  lists.AddKodPopis("tb_Dan", {{"A1", "dan a1"}});
  lists.AddKodPopis("tb_TeTy1", {{"T", "teren"}});
  lists.AddKodPopis("tb_HZ", {{"3", "zpusob"}});
  lists.AddKodPopis("tb_Pot_vla", {{"5", "vlastnictvi"}});
  lists.AddKodPopis("tb_TypManag", {{"2", "typ"}});
  lists.AddKodPopis("tb_Biotop", {{"L2", "biotop"}});
  grp->SetPropValue("DAN", " a1 ");
  // Writing raises the case but keeps the blanks, and the lookup below still finds "A1". TER_TYP,
  // set directly to "t", shows that the lookup does not depend on case either.
  EXPECT_EQ(grp->DAN, " A1 ");
  grp->TER_TYP = "t";
  grp->HOSP_ZP = 3;
  grp->KAT_PAR_KOD = 5;
  grp->TypManag = "2";
  grp->Biotop = "L2";
  EXPECT_EQ(grp->GetPropValue("DAN_Nazev"), "dan a1");
  EXPECT_EQ(grp->GetPropValue("TER_TYP_Nazev"), "teren");
  EXPECT_EQ(grp->GetPropValue("HOSP_ZP_Nazev"), "zpusob");
  EXPECT_EQ(grp->GetPropValue("POT_VLAST_Nazev"), "vlastnictvi");
  EXPECT_EQ(grp->GetPropValue("TypManag_Nazev"), "typ");
  EXPECT_EQ(grp->GetPropValue("TypPrirStan"), "biotop");
  EXPECT_EQ(grp->GetPropValue("TYP_STANOVISTE_Nazev"), "biotop");
  grp->Biotop = "X";
  // A code not in the list yields a text starting with this mark instead of an empty name.
  EXPECT_EQ(grp->GetPropValue("TYP_STANOVISTE_Nazev").substr(0, 5), "*zz2*");

  grp->SLT = "3S";
  EXPECT_EQ(grp->GetPropValue("STAN_RADA"), "S");
  grp->SLT = "";
  grp->LT = "4";
  // "3S" gave its second character; with SLT empty, the single character of LT leaves nothing to
  // return.
  EXPECT_EQ(grp->GetPropValue("STAN_RADA"), "");
  por->MAJ_KOD = "00023";
  por->MAJ_DRUH = 2;
  EXPECT_EQ(grp->GetPropValue("MAJ_KOD"), "00023");
  EXPECT_EQ(grp->GetPropValue("MAJ_DRUH"), "2");

  struct Parts {
    int32_t count;
    const char* words;
  };
  // Czech plural forms: 2 to 4 take "části", 5 and more "částí". Counts of 0 and 1 give no text.
  for (const Parts& p : {Parts{0, ""}, Parts{1, ""}, Parts{2, "2 části."}, Parts{3, "3 části."}, Parts{4, "4 části."},
                         Parts{5, "5 částí."}, Parts{12, "12 částí."}}) {
    grp->PocetCasti = p.count;
    EXPECT_EQ(grp->GetPropValue("PocetCastiSlovne"), p.words);
  }
  // The worded count can only be read: writing it leaves the 12 set by the last round of the loop.
  grp->SetPropValue("PocetCastiSlovne", "7 částí.");
  EXPECT_EQ(grp->PocetCasti, 12);
}

// ---------------------------------------------------------------- interventions of the felling table

TEST_F(StandGroupLevel, InterventionAreaSlotBySrafa) {
  struct Slot {
    int32_t srafa;
    int slot;  // -1: none
  };
  for (const Slot& s : {Slot{1, 0}, Slot{31205, 0}, Slot{31106, 1}, Slot{31041, 2}, Slot{31046, 3}, Slot{31350, 4},
                        Slot{0, -1}, Slot{31001, -1}}) {
    SCOPED_TRACE(s.srafa);
    // Emptied before each write, so the loop below also catches a value that landed in a wrong
    // slot.
    grp->PlochyZasahu.fill(0);
    grp->SRAFA = s.srafa;
    grp->SetPropValue("Pl_Zasahu_P0135", "0.7");
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(grp->PlochyZasahu[static_cast<size_t>(i)], i == s.slot ? 0.7 : 0.0);
    // Equal values show only whether a slot is read at all; which slot belongs to the code was
    // settled by the write above.
    grp->PlochyZasahu.fill(0.25);
    EXPECT_DOUBLE_EQ(grp->GetPl_Zasahu_P0135(), s.slot < 0 ? 0.0 : 0.25);
  }
  grp->PlochyZasahu[0] = 0.125;
  // SRAFA still holds 31001, which selects no slot, so this name reads the first slot whatever the
  // code is.
  EXPECT_EQ(grp->GetPropValue("TO_P_P0135"), "0.125");  // the first slot's own name
}

TEST_F(StandGroupLevel, FellingTableInterventionsReachTheStoreys) {
  std::vector<std::string> log;
  auto storey = [&](const char* code, int32_t vek) {
    auto* s = new TRecordingStorey;
    s->log = &log;
    s->ETAZ = code;
    s->VEK = vek;
    grp->GetEtazMN()->SetNextElement(s);
    return s;
  };
  TEtaz* young = storey(" 1 ", 30);
  TEtaz* old = storey(" 2 ", 90);
  old->PlochaZalesneniEtaze = 0.3;

  // No final felling yet: the oldest storey gets it.
  grp->SetPropValue("Skup_TO_P", "0.3");
  EXPECT_DOUBLE_EQ(old->TO_P, 0.3);
  EXPECT_DOUBLE_EQ(young->TO_P, 0.0);
  EXPECT_DOUBLE_EQ(old->GetZAL_P_TAX(), 0.3);
  EXPECT_EQ(log, std::vector<std::string>{"volumes  2 "});
  EXPECT_DOUBLE_EQ(grp->GetSkup_TO_P(), 0.3);

  // Final felling in two storeys: both get it, with the message.
  log.clear();
  young->TO_P = 0.2;
  const std::string group = " Ve skupině " + grp->GetCeleOznaceni();
  rtl::test::Responder().Expect(rtl::mrOk, group + " je mytní těžba ve více etážích. Bude načtena do všech etáží");
  grp->SetPropValue("Skup_TO_P", "0.6");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // Each storey receives the full 0.6; the area is not divided between them, and the previous 0.2
  // and 0.3 are replaced.
  EXPECT_DOUBLE_EQ(young->TO_P, 0.6);
  EXPECT_DOUBLE_EQ(old->TO_P, 0.6);
  EXPECT_EQ(log, (std::vector<std::string>{"volumes  2 ", "volumes  1 "}));

  // Thinning: none, in two storeys, in one.
  rtl::test::Responder().Expect(rtl::mrOk, group + " neni v Silvarexu předmýtní těžba. Ale v těžební mapě je.");
  grp->SetPropValue("Skup_TV_P", "0.4");
  young->TV_P = 0.2;
  old->TV_P = 0.5;
  rtl::test::Responder().Expect(rtl::mrOk, group + " je předmýtní těžba ve více etážích. To neumím načíst.");
  grp->SetPropValue("Skup_TV_P", "0.4");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_DOUBLE_EQ(young->TV_P, 0.2);
  EXPECT_DOUBLE_EQ(old->TV_P, 0.5);
  // The sum of the untouched values, 0.2 + 0.5.
  EXPECT_DOUBLE_EQ(grp->GetSkup_TV_P(), 0.7);

  // Leaves thinning in the young storey alone, the one situation in which the value can be
  // assigned.
  old->TV_P = 0;
  int thinnings = 0;
  for (int i = 0; i < 2; ++i) {
    auto* row = new TRecordingSpecies;
    row->thinnings = &thinnings;
    young->GetDrevinaMN()->SetNextElement(row);
  }
  grp->SetPropValue("Skup_TV_P", "0.4");
  EXPECT_DOUBLE_EQ(young->TV_P, 0.4);
  // One DopoctiTV call for each of the two species rows.
  EXPECT_EQ(thinnings, 2);

  // Cleaning goes the same way without recalculation; combined kinds only report.
  old->PRO_P = 0.1;
  grp->SetPropValue("Skup_PRO_P", "0.2");
  EXPECT_DOUBLE_EQ(old->PRO_P, 0.2);
  // The sum of the thinning just written, 0.4, and the cleaning, 0.2.
  EXPECT_DOUBLE_EQ(grp->GetSkup_TV_PRO_P(), 0.6);
  rtl::test::Responder().Expect(rtl::mrOk, group + " je kombinovaný zásah prořezávka - probírka. To neumím načíst.");
  rtl::test::Responder().Expect(rtl::mrOk,
                                group + " je pomístná rekonstrukce nebo domýcení výstavků. To neumím načíst.");
  grp->SetPropValue("Skup_TV_PRO_P", "0.2");
  grp->SetPropValue("Skup_PomRek_DomVyst", "0.2");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(grp->GetPropValue("Skup_PomRek_DomVyst"), "0");

  // Two tiny values sum above the limit, but no single storey has one: nothing is written.
  young->PRO_P = 0.001;
  old->PRO_P = 0.001;
  grp->SetPropValue("Skup_PRO_P", "0.9");
  EXPECT_DOUBLE_EQ(young->PRO_P + old->PRO_P, 0.002);
}

// ---------------------------------------------------------------- operations on a storey

TEST_F(StandGroupLevel, ClearingFinalFellingResetsColoursAndMarksChangedRows) {
  TEtaz* e = Storey(grp, " 1 ");
  e->TO_P = 0.4;
  e->TO_NAL = "1";
  e->TO_DUVOD = "2";
  e->TO_ZPUSOB = "3";
  TDrevina* cut = Species(e, "SM", 60);
  TDrevina* kept = Species(e, "BK", 40);
  cut->DR_TO = 120;
  // Colours live in the descriptors, so these are created first. The row "kept" gets none, and
  // clearing has to cope with that.
  e->EnsureVlastnosti();
  cut->EnsureVlastnosti();
  for (const char* p : {"TO_P_TAX", "TO_ZPUSOB", "TO_NAL", "ETAZ_PS"}) e->SetUklBarva(p, clAqua);
  cut->SetUklBarva("DR_TO", clAqua);

  e->ZrusTO();
  EXPECT_DOUBLE_EQ(e->TO_P, 0.0);
  EXPECT_EQ(e->TO_NAL + e->TO_DUVOD + e->TO_ZPUSOB, "");
  EXPECT_EQ(cut->DR_TO, 0);
  for (const char* p : {"TO_P_TAX", "TO_ZPUSOB", "TO_NAL"}) EXPECT_EQ(e->GetUklBarva(p), kColourDefault) << p;
  // ETAZ_PS does not belong to the felling, so its colour survives.
  EXPECT_EQ(e->GetUklBarva("ETAZ_PS"), clAqua);
  EXPECT_EQ(cut->GetUklBarva("DR_TO"), kColourDefault);
  EXPECT_TRUE(e->BylEditovan);
  EXPECT_TRUE(cut->BylEditovan);
  // This row had no DR_TO to clear, so it is not marked for saving.
  EXPECT_FALSE(kept->BylEditovan);
}

TEST_F(StandGroupLevel, ClearingThinningCleaningAndPlanting) {
  TEtaz* e = Storey(grp, " 1 ", 0.8);
  e->TV_P = 0.3;
  e->TV_NAL = "2";
  e->TV_POC = 2;
  e->PRO_P = 0.2;
  e->PRO_NAL = "1";
  e->PRO_POC = 1;
  TDrevina* row = Species(e, "SM", 100);
  row->DR_TV = 40;
  row->N_ProcentoTV = 10;
  row->N_ObjemHaTV = 5;
  e->EnsureVlastnosti();
  row->EnsureVlastnosti();
  e->SetUklBarva("PRO_POC", clAqua);
  row->SetUklBarva("N_ProcentoTV", clAqua);

  e->ZrusPRO();
  EXPECT_DOUBLE_EQ(e->PRO_P, 0.0);
  EXPECT_EQ(e->PRO_NAL, "");
  EXPECT_EQ(e->PRO_POC, 0);
  EXPECT_EQ(e->GetUklBarva("PRO_POC"), kColourDefault);

  e->ZrusTV();
  EXPECT_DOUBLE_EQ(e->TV_P, 0.0);
  // An empty TV_NAL followed by a count of 0.
  EXPECT_EQ(e->TV_NAL + std::to_string(e->TV_POC), "0");
  EXPECT_EQ(row->DR_TV + row->N_ProcentoTV + row->N_ObjemHaTV, 0);
  EXPECT_EQ(row->GetUklBarva("N_ProcentoTV"), kColourDefault);
  EXPECT_TRUE(row->BylEditovan);

  // The clearing calls may have set the flag; it is reset to show that NastavTVNaZbytek does not
  // mark the storey itself.
  e->BylEditovan = false;
  e->TO_P = 0.5;
  e->NastavTVNaZbytek();
  // What final felling leaves of the storey: 0.8 - 0.5 = 0.3. The urgency and the number of
  // thinnings both become 1.
  EXPECT_NEAR(e->TV_P, 0.3, 1e-12);
  EXPECT_EQ(e->TV_NAL, "1");
  EXPECT_EQ(e->TV_POC, 1);
  EXPECT_FALSE(e->BylEditovan);

  Add<TZalesneni>(e->GetZalesneniMN(), "1");
  Add<TZalesneni>(e->GetZalesneniMN(), "2");
  e->SetZAL_P_TAX(0.4);
  e->SetZAL_DRUH("U");
  e->ZrusZalesneni();
  EXPECT_EQ(e->GetZalesneniMN()->GetPocetPrvku(), 0);
  EXPECT_DOUBLE_EQ(e->GetZAL_P_TAX(), 0.0);
  // The cleared kind is "-", not an empty text.
  EXPECT_EQ(e->GetZAL_DRUH(), "-");
}

TEST_F(StandGroupLevel, FinalFellingOfSpeciesRowsByCellColour) {
  TEtaz* e = Storey(grp, " 1 ");
  e->TO_P = 0.5;
  e->TBH_P = 0.2;
  e->ProcentoTBH = 50;
  struct Row {
    TColor colour;
    int32_t expected;  // DR_TO afterwards (7 stays)
  };
  // Yellow, white and the default colour let the value be computed; aqua and a missing descriptor
  // protect the one already there.
  const Row rows[] = {{clYellow, 55}, {clWhite, 55}, {kColourDefault, 55}, {clAqua, 7}, {kColourNoDescriptor, 7}};
  std::vector<TDrevina*> species;
  for (const Row& r : rows) {
    TDrevina* d = Species(e, "SM", 20);
    d->DR_ZAS_HA = 100;
    d->DR_TO = 7;
    d->EnsureVlastnosti();
    d->SetUklBarva("DR_TO", r.colour);
    species.push_back(d);
  }
  // DR_TO = 100 x 0.45 + 100 x 0.2 x 50 / 100 = 55 where the colour allows it.
  e->TO_P = 0.45;
  e->DopoctiDR_TODrevin();
  for (size_t i = 0; i < species.size(); ++i) {
    EXPECT_EQ(species[i]->DR_TO, rows[i].expected) << i;
    // The edit mark is set on protected rows too, even though their DR_TO stays 7.
    EXPECT_TRUE(species[i]->BylEditovan);
  }

  species[0]->SetUklBarva("DR_TO", clRed);
  rtl::test::Responder().Expect(rtl::mrOk, "To je ale divná barva políčka.");
  // Differs from both 55 and 7, so a value of 1 afterwards can only mean that the unexpected
  // colour stopped the calculation.
  species[0]->DR_TO = 1;
  e->DopoctiDR_TODrevin();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(species[0]->DR_TO, 1);
}

// ---------------------------------------------------------------- park directive

TEST_F(StandGroupLevel, ParkDirectiveMark) {
  auto* container = new TOwnerEntity;
  container->SetName("CiselNerion");
  lhc->SetNextElement(container);
  TParkDirectiveDouble directive;
  directive.main = {{"SM", 60}};
  directive.accompanying = {"BK"};
  // The list holds a plain pointer to a local object, so calls that reach the directive must stay
  // within this test.
  lists.members_[TCiselNerionMember::VornaRSH] = &directive;

  grp->CIL_HS = 7;
  grp->LT = "6K";
  grp->TypManag = "x3";
  TEtaz* e = Storey(grp, " 1 ", 1.0);
  TDrevina* sm = Species(e, "SM", 50);
  TDrevina* bk = Species(e, "BK", 50);
  struct Case {
    int32_t sm;
    const char* mark;
  };
  // SM is measured against its target of 60: 50 is 83 %, above three quarters; 40 is 67 % and 20
  // is 33 %, which fall into the next two grades.
  for (const Case& c : {Case{50, "1"}, Case{40, "2"}, Case{20, "3"}}) {
    sm->ZAST = c.sm;
    bk->ZAST = 100 - c.sm;
    EXPECT_EQ(grp->ZnakPSKDleVORNA(), c.mark) << c.sm;
  }
  // The row is sought by CIL_HS, LT and the digit of TypManag, "x3" giving 3.
  EXPECT_EQ(directive.asked, "7|6K|3");

  // Main species at three quarters without any accompanying species: "2".
  bk->DR_ZKR = "DB";
  sm->ZAST = bk->ZAST = 50;
  EXPECT_EQ(grp->ZnakPSKDleVORNA(), "2");

  // Storeys without area give shares of 0, not a division by zero.
  e->ETAZ_PS = 0;
  EXPECT_EQ(grp->ZnakPSKDleVORNA(), "3");
  e->ETAZ_PS = 1;

  bk->GEN_KLAS = "D";
  // A species row with this GEN_KLAS decides the mark alone: the same shares gave "2" before.
  EXPECT_EQ(grp->ZnakPSKDleVORNA(), "4");
  bk->GEN_KLAS = "";

  grp->TxtNepis = "abc";
  grp->UpdateZnakPSKDleVORNAInNote();
  // Without an existing entry the mark goes to the front, closed by a semicolon; the later calls
  // replace the digit where the entry stands and leave the text around it alone.
  EXPECT_EQ(grp->TxtNepis, "ZnakPSKDleVORNA=2;abc");
  bk->DR_ZKR = "BK";
  grp->UpdateZnakPSKDleVORNAInNote();
  EXPECT_EQ(grp->TxtNepis, "ZnakPSKDleVORNA=1;abc");
  grp->TxtNepis = "x ZnakPSKDleVORNA=3; y";
  grp->UpdateZnakPSKDleVORNAInNote();
  EXPECT_EQ(grp->TxtNepis, "x ZnakPSKDleVORNA=1; y");

  directive.hasRow = false;
  rtl::test::Responder().Expect(rtl::mrOk, "nenasel Radek RSH");
  // Without a directive row there is nothing to compare with, so the mark is "0" and a message is
  // shown.
  EXPECT_EQ(grp->ZnakPSKDleVORNA(), "0");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

}  // namespace
