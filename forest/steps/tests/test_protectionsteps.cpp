/*
 * Checks the steps that derive protection data of stands: categories, special statuses, national
 * park zones, tax codes and parcel parts. A code-list double answers each stand with texts the
 * test has set, codes parted by "/", and the steps turn them into elements under the stand.
 * Colours decide what a step may free: aqua marks a status entered by hand, clInfoBk a computed
 * one. The later tests set statuses or categories on the stand and read the result from its groups
 * and other areas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "StepTestSupport.h"
#include "forest/ModelSwitches.h"
#include "steps/DivisionSteps.h"

namespace {

// The stand table answers the texts the test sets.
class TStandTableTexts : public TCodeListDouble {
 public:
  // The stand's key is ignored, so every stand gets the same text.
  std::string FindKategorieVcetnePrekryvu(int32_t, const std::string&, const std::string&, db::TDataSet*) override {
    return kategorie;
  }
  std::string FindZvlStVcetnePrekryvu(int32_t, const std::string&, const std::string&, db::TDataSet*) override {
    return zvlSt;
  }
  std::string kategorie, zvlSt;
};

struct ProtectionSteps : BasicStepTest<TStandTableTexts> {
  void SetUp() override {
    BasicStepTest::SetUp();
    lhc->SetNextElement(new tciselnik);
    // The switch is global and one test below turns it on, so each test starts by turning it off.
    ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek = false;
  }
  TZvlSt* AddStatus(const std::string& code, bool entered) {
    auto* s = Add<TZvlSt>(por->GetZvlStMN(), code);
    s->SetZVL_STATUT(code);
    s->EnsureVlastnosti();
    // Without the aqua colour DoplnZvlStBezModrych takes the status for a computed one and frees
    // it.
    if (entered) s->SetUklBarva("ZVL_STATUT", clAqua);
    return s;
  }
  std::string Statuses() { return por->GetZvlStMN()->JoinPropertyValues("ZVL_STATUT", "/"); }
};

}  // namespace

TEST_F(ProtectionSteps, CategoriesAndStatusesFromTheStandTable) {
  lists.kategorie = "10/32a";
  lists.zvlSt = "5/7";
  AddStatus("3", true);
  Add<TKategorie1>(por->GetKategorie1MN(), "21")->KATEGORIE = "21";
  DoplnKateg(*odd);
  // The 21 is gone: the table's categories replace those of the stand and are not added to them.
  EXPECT_EQ(por->GetKategorie1MN()->GetKategorieVcetnePrekryvu(), "10/32a");

  // Statuses entered by hand stay; the table's are added.
  DoplnZvlStBezModrych(*odd);
  EXPECT_EQ(Statuses(), "5/7/3");
  // Computed statuses are freed first.
  por->GetZvlStAt(0)->SetUklBarva("ZVL_STATUT", clInfoBk);
  lists.zvlSt = "8";
  DoplnZvlStBezModrych(*odd);
  // The 5 has just been marked as computed and the 7 came from the step, so both go. The aqua 3
  // stays, with the new 8 in front of it.
  EXPECT_EQ(Statuses(), "8/3");
  // Keeping everything adds only.
  lists.zvlSt = "9";
  DoplnZvlSTBezSmazaniVsech(*odd);
  EXPECT_EQ(Statuses(), "9/8/3");
  // The plain step rebuilds them all.
  DoplnZvlSt(*odd);
  // Here even the 3 entered by hand goes.
  EXPECT_EQ(Statuses(), "9");
}

// The adding steps give the set only the statuses the stand lacks: rows
// already there stay with their colours, and a step run again adds nothing.
TEST_F(ProtectionSteps, AddingStepsAddOnlyMissingStatusesOnEveryRun) {
  using Step = void (*)(TOddeleni&);
  struct Case {
    const char* what;
    Step step;
    std::vector<std::string> held;
    bool entered;  // the held statuses are aqua
    const char* table;
    std::vector<std::string> expected;  // sorted
  };
  // The two steps differ on a computed 3 with table 5/7: the first frees it and leaves 5 and 7,
  // the keep-all step leaves 3, 5 and 7. In "7/ 3 /7" the blanks are trimmed and the repeated 7 is
  // added once, so 3 and 7 remain.
  const Case cases[] = {
      {"hand-entered 3 and 5, table 5/7", &DoplnZvlStBezModrych, {"3", "5"}, true, "5/7", {"3", "5", "7"}},
      {"computed 3, table 5/7", &DoplnZvlStBezModrych, {"3"}, false, "5/7", {"5", "7"}},
      {"none, table 5/7", &DoplnZvlStBezModrych, {}, false, "5/7", {"5", "7"}},
      {"hand-entered 5 and 7, table 5/7", &DoplnZvlStBezModrych, {"5", "7"}, true, "5/7", {"5", "7"}},
      {"3, table 5/7", &DoplnZvlSTBezSmazaniVsech, {"3"}, false, "5/7", {"3", "5", "7"}},
      {"hand-entered 3 and 5, table 5/7 (keep all)", &DoplnZvlSTBezSmazaniVsech, {"3", "5"}, true, "5/7",
       {"3", "5", "7"}},
      {"none, table 5/7 (keep all)", &DoplnZvlSTBezSmazaniVsech, {}, false, "5/7", {"5", "7"}},
      {"5 and 7, table 5/7 (keep all)", &DoplnZvlSTBezSmazaniVsech, {"5", "7"}, false, "5/7", {"5", "7"}},
      {"3, table naming 7 twice and 3 with blanks", &DoplnZvlSTBezSmazaniVsech, {"3"}, false, "7/ 3 /7", {"3", "7"}},
      {"none, empty table", &DoplnZvlSTBezSmazaniVsech, {}, false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Statuses of the previous case would count as held ones.
    por->GetZvlStMN()->VymazVse();
    for (const std::string& code : c.held) AddStatus(code, c.entered);
    lists.zvlSt = c.table;
    for (int run = 1; run <= 3; ++run) {
      c.step(*odd);
      std::vector<std::string> statuses;
      for (TZvlSt* s : steps::Items<TZvlSt>(por->GetZvlStMN())) {
        statuses.push_back(s->ZVL_STATUT);
        const bool held = std::find(c.held.begin(), c.held.end(), s->ZVL_STATUT) != c.held.end();
        if (held && c.entered) {
          EXPECT_EQ(s->GetUklBarva("ZVL_STATUT"), clAqua) << s->ZVL_STATUT;
        }
      }
      // New statuses are put in front of the held ones, so the order is evened out before
      // comparing.
      std::sort(statuses.begin(), statuses.end());
      EXPECT_EQ(statuses, c.expected) << "run " << run;
    }
  }
}

TEST_F(ProtectionSteps, CategoriesFromThePerStandTableWithoutRows) {
  ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek = true;
  DoplnKateg(*odd);
  // The table has been given no rows, and the stand still ends up with category 10.
  EXPECT_EQ(por->GetKategorie1MN()->GetKategorieVcetnePrekryvu(), "10");
}

TEST_F(ProtectionSteps, NationalParkZonesFromStatuses) {
  TBezlesi* bare = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  TJinyPozemek* land = Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
  TOstatni* other = Add<TOstatni>(por->GetOstatniMN(), "1");
  // A value of its own, to show that the step passes over this kind of land.
  other->NP_KOD = 7;
  // A stand without any of the statuses leaves its elements alone.
  grp->NP_KOD = 5;
  grp->NP_Z_KOD = 9;
  // 11 must not be taken for status 1, so whole codes have to be compared.
  AddStatus("11", false);
  DoplnOchrProTelvava(*odd);
  EXPECT_EQ(grp->NP_KOD, 5);
  EXPECT_EQ(grp->NP_Z_KOD, 9);

  struct Case {
    const char* statuses;
    int32_t zone;
  };
  // The zone is the highest status less one, wherever it stands in the text: "2/4" and "4/1" both
  // give 3, and "3/ 2" gives 2 despite the blank.
  for (const Case& c : {Case{"1", 0}, Case{"2/4", 3}, Case{"3/ 2", 2}, Case{"4/1", 3}}) {
    por->GetZvlStMN()->SetNovaZvlStVcetnePrekryvu(c.statuses);
    DoplnOchrProTelvava(*odd);
    for (TLesniPlosnyPrvek* e : std::initializer_list<TLesniPlosnyPrvek*>{grp, bare, land}) {
      EXPECT_EQ(e->NP_KOD, 42) << c.statuses;
      EXPECT_EQ(e->NP_Z_KOD, c.zone) << c.statuses;
    }
    EXPECT_EQ(other->NP_KOD, 7);
  }
}

TEST_F(ProtectionSteps, TaxCodeByMainCategory) {
  struct Case {
    const char* category;
    const char* zone;
    const char* dan;
  };
  // Only category 10 in zone C gives "N", and the blank after "10 " does not matter. Zone A or B,
  // another category or none gives "A".
  for (const Case& c : {Case{"10 ", "C", "N"}, Case{"10", "A", "A"}, Case{"10", "B", "A"}, Case{"21", "C", "A"},
                        Case{"", "D", "A"}}) {
    por->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu(c.category);
    por->PAS_OHR = c.zone;
    // Reset so that the result of the previous case cannot pass for this one.
    grp->DAN = "?";
    DoplnDanDleKategorie(*odd);
    EXPECT_EQ(grp->DAN, c.dan) << c.category << " " << c.zone;
  }
}

TEST_F(ProtectionSteps, ZeroProtectionNumbersAndParcelParts) {
  TNasobny_LongIntMN* codes = grp->GetEVL_KODmn();
  for (const char* n : {"0", "5", "0"}) {
    // Adds an element even when one of that name exists, which the second "0" needs. The new
    // element becomes the current one, and the next line sets its number.
    codes->SetNovyPrvekVzdy(n);
    static_cast<TNasobny_LongInt*>(codes->GetAktualniPrvek())->CISLO_LongInt = std::stoi(n);
  }
  ASSERT_EQ(codes->GetPocetPrvku(), 3);
  SmazNulovaCislaOchrany(*odd);
  // Zeros at both ends of the list go, so the walk has to stand elements being freed under it.
  EXPECT_EQ(codes->JoinPropertyValues("CISLO_LongInt", ","), "5");

  TBezlesi* bare = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  TJinyPozemek* land = Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
  TOstatni* other = Add<TOstatni>(por->GetOstatniMN(), "1");
  DoplnCastiParcel(*odd);
  EXPECT_EQ(grp->GetCastParcelyMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(bare->GetCastParcelyMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(land->GetCastParcelyMN()->GetPocetPrvku(), 1);
  // This kind of land gets no parcel part.
  EXPECT_EQ(other->GetCastParcelyMN()->GetPocetPrvku(), 0);
  // A second run adds no part.
  DoplnCastiParcel(*odd);
  EXPECT_EQ(grp->GetCastParcelyMN()->GetPocetPrvku(), 1);
}
