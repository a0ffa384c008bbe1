/*
 * Checks the code-list lookups, the answers given when no service is installed, the reuse of
 * tables during a pass, and the model switches. A code-list double becomes the current service
 * when it is constructed and stops being so when it is destroyed, so the inner blocks decide which
 * service a call reaches. Lookups report a miss as marker text holding the key, while table and
 * member requests report it as a null pointer.
 */
#include <gtest/gtest.h>

#include "CodeListDouble.h"
#include "db/MemTable.h"
#include "forest/CodeListServices.h"
#include "forest/CodeListsUnchanged.h"
#include "forest/ModelSwitches.h"

namespace {

// "A1" and "a1" differ only by case, and " C3" has a leading space, so the rows show how keys are
// compared.
db::TMemTable& Codes(TCodeListDouble& lists) {
  return lists.AddKodPopis("tb_test", {{"A1", "první"}, {"B2", "druhý"}, {"a1", "zdvojený"}, {" C3", "s mezerou"}});
}

// The markers tell the failures apart: "*zz1*" for no table, "*zz2*" for no matching row, "*zz3*"
// for a column that could not be read. In the last case "i1" in front means the key column and
// "i2" the result column.
TEST(LookupTableValue, FirstRowFromTheTopAndMarkedMisses) {
  TCodeListDouble lists;
  db::TMemTable& table = Codes(lists);
  struct Case {
    const char* key;
    bool caseSensitive;
    const char* resultField;
    const char* expected;
  } cases[] = {
      {"a1", false, "POPIS", "první"},       // upper-cased, the first of two equal keys
      {"a1", true, "POPIS", "zdvojený"},     // exact
      {" a1", false, "POPIS", "*zz2* a1"},   // no trimming
      {"C3", false, "POPIS", "*zz2*C3"},
      {"B2", false, "CHYBI", "i2*zz3*B2"},  // reading the result column failed
  };
  for (const Case& c : cases) {
    std::string result;
    LookupTableValue(&table, "Kod", c.key, result, c.caseSensitive, c.resultField);
    EXPECT_EQ(result, c.expected) << c.key;
  }
  std::string result;
  LookupTableValue(&table, "CHYBI", "7", result, false, "POPIS");
  EXPECT_EQ(result, "i1*zz3*7");
  LookupTableValue(nullptr, "Kod", "7", result, false, "POPIS");
  EXPECT_EQ(result, "*zz1*7");
  // The table stays on the row found.
  LookupTableValue(&table, "Kod", "B2", result, false, "POPIS");
  EXPECT_EQ(table.FieldByName("Kod").AsString(), "B2");
}

TEST(LookupTableValue, TableHasValueAndCategoryNumbers) {
  TCodeListDouble lists;
  db::TMemTable& table = Codes(lists);
  EXPECT_TRUE(TableHasValue(&table, "Kod", "b2", false, false));
  EXPECT_FALSE(TableHasValue(&table, "Kod", "b2", false, true));
  // The fourth argument lets an empty value pass although no row holds one; the fifth asks for an
  // exact match of case.
  EXPECT_TRUE(TableHasValue(&table, "Kod", "", true, false));
  EXPECT_FALSE(TableHasValue(nullptr, "Kod", "b2", true, false));
  // The number is multiplied by ten and the letter's place in the alphabet added: "21b" gives 21 *
  // 10 + 2 = 212. The three-digit "105" falls outside this rule and gives 89.
  EXPECT_EQ(KategorieCodeToInt("21b"), 212);
  EXPECT_EQ(KategorieCodeToInt("10"), 100);
  EXPECT_EQ(KategorieCodeToInt("3"), 30);
  EXPECT_EQ(KategorieCodeToInt("105"), 89);
}

TEST(CodeListServices, WithoutServiceOrObjectNothingIsFound) {
  tciselnik ciselnik;
  EXPECT_EQ(CodeListTable(&ciselnik, "tb_ZVL_Stat"), nullptr);
  EXPECT_FALSE(IsJehlicnaty("SM"));
  // The ORP, forest-type and stand searches answer "nothing" without a source.
  EXPECT_EQ(CodeListServices().GetOrpOfKu(ciselnik, 600010), 0);
  EXPECT_EQ(CodeListServices().FindPLTReduced("3S", "16", "", nullptr), "");
  EXPECT_EQ(CodeListServices().FindCIHO("3S", "16", "", nullptr), 0);
  EXPECT_EQ(CodeListServices().FindKategorieVcetnePrekryvu(5, "a", "1", nullptr), "");
  // The mensuration answers "unknown species" without a source.
  TCodeListServices& services = CodeListServices();
  EXPECT_EQ(services.GetSpeciesGroup("SM"), 14);
  EXPECT_EQ(services.ToUnderBark(100, "SM"), 100);
  EXPECT_EQ(services.FromUnderBark(91, "SM"), 91);
  // The start values are not zero, so the checks can tell an output that was written from one left
  // alone. The site-class search leaves diff at 7, while the volumes and the increments below are
  // all set to 0.
  double diff = 7, vu = 1, vo = 1, su = 1, so = 1;
  EXPECT_EQ(services.FindBonAForVekVyska("SM", 80, 25, diff), 0);
  EXPECT_EQ(diff, 7);
  services.CalcTreeVolumes("SM", vu, vo, 30, 25, su, so);
  EXPECT_EQ(vu + vo + su + so, 0);
  int32_t cpp = 1, pmp = 1, bezny = 1;
  services.RustTabIncrements(nullptr, "SM", 60, cpp, pmp, bezny, false, 110, 28);
  EXPECT_EQ(cpp + pmp + bezny, 0);
  std::string druhy = "x";
  int32_t procento = 0;
  services.FindMZDDleHS("3K", "DB", druhy, procento);
  EXPECT_EQ(druhy, "");
  // Without a source the share is -1, not 0, and the species text is emptied.
  EXPECT_EQ(procento, -1);
  EXPECT_FALSE(services.IsMelioracniDrevina("BK", "3K", "DB"));
  {
    TCodeListDouble lists;
    lists.AddKodPopis("tb_ZVL_Stat", {});
    EXPECT_NE(CodeListTable(&ciselnik, "tb_ZVL_Stat"), nullptr);
    // An installed service is not enough: a null code-list object still gives no table.
    EXPECT_EQ(CodeListTable(nullptr, "tb_ZVL_Stat"), nullptr);
    EXPECT_EQ(CodeListTable(&ciselnik, "tb_Katastry"), nullptr);
    EXPECT_TRUE(IsJehlicnaty("SM"));
    EXPECT_EQ(CiselNerionMember(&ciselnik, TCiselNerionMember::Katastry), nullptr);
    lists.members_[TCiselNerionMember::Katastry] = &ciselnik;
    EXPECT_EQ(CiselNerionMember(&ciselnik, TCiselNerionMember::Katastry), &ciselnik);
    EXPECT_EQ(CiselNerionMember(nullptr, TCiselNerionMember::Katastry), nullptr);
  }
  // The double went out of scope with the block, so the same request finds nothing again.
  EXPECT_EQ(CodeListTable(&ciselnik, "tb_ZVL_Stat"), nullptr);
}

// Counts the tables asked for.
struct TCountingLists : TCodeListDouble {
  int asked = 0;
  db::TDataSet* Table(tciselnik& c, const std::string& name) override {
    ++asked;
    return TCodeListDouble::Table(c, name);
  }
};

// In a pass each code list's name is asked for once, from the service
// installed, and the answers (a missing table too) are given again; outside
// a pass every request asks.
TEST(CodeListServices, TablesAreAskedForOncePerPass) {
  tciselnik first, second;
  TCountingLists lists;
  db::TDataSet* zvl = &lists.AddKodPopis("tb_ZVL_Stat", {});
  db::TDataSet* kat = &lists.AddKodPopis("tb_Katastry", {});
  {
    TCodeListsUnchanged pass;
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_EQ(CodeListTable(&first, "tb_ZVL_Stat"), zvl);
      EXPECT_EQ(CodeListTable(&first, "tb_Katastry"), kat);
      EXPECT_EQ(CodeListTable(&second, "tb_ZVL_Stat"), zvl);
      EXPECT_EQ(CodeListTable(&first, "tb_None"), nullptr);
    }
    // Eight requests reach the service four times. The answer is kept per object and name, so the
    // second tciselnik asks for itself, and the null answer for "tb_None" is kept as well.
    EXPECT_EQ(lists.asked, 4);
    // Constructing another double replaces the service in the middle of the pass. The tables kept
    // from the first one must not be given out, so the new service is asked and, having no tables,
    // answers null.
    TCountingLists other;
    EXPECT_EQ(CodeListTable(&first, "tb_ZVL_Stat"), nullptr);
    EXPECT_EQ(other.asked, 1);
  }
  lists.asked = 0;
  // The second double took over as the service and is gone by now, so the first has to be
  // installed again.
  SetCodeListServices(&lists);
  CodeListTable(&first, "tb_ZVL_Stat");
  CodeListTable(&first, "tb_ZVL_Stat");
  EXPECT_EQ(lists.asked, 2);
}

TEST(ModelSwitches, StartValuesAndTheUnderBarkGuard) {
  // The switches are shared by the whole process, so values left by another test would otherwise
  // show up in the checks of the start values.
  ResetModelSwitches();
  TModelSwitches& s = ModelSwitches();
  EXPECT_FALSE(s.ObjemyBezKury);
  EXPECT_TRUE(s.PocitatHSdleRavlinPostaru);
  EXPECT_TRUE(s.DoplnovatKtgZvlOchrZeSamostTabulek);
  EXPECT_TRUE(s.OznamovatNulovouPlochu);
  EXPECT_EQ(s.Katastr6mist9Mist, "dleDat");

  s.ObjemyBezKury = true;
  try {
    TObjemyBezKuryOff outer;
    EXPECT_FALSE(s.ObjemyBezKury);
    s.ObjemyBezKury = true;  // something inside turns it on again
    {
      TObjemyBezKuryOff inner;
      EXPECT_FALSE(s.ObjemyBezKury);
    }
    EXPECT_TRUE(s.ObjemyBezKury);  // the inner calculation gave back its own start value
    throw std::runtime_error("x");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(s.ObjemyBezKury);  // given back on the way out by the error
  s.KubikyTezbyOdpoved[1] = 3;
  // The reset writes into the same object, so the reference taken at the start stays valid and
  // shows the new values.
  ResetModelSwitches();
  EXPECT_FALSE(s.ObjemyBezKury);
  EXPECT_EQ(s.KubikyTezbyOdpoved[1], 0);
}

}  // namespace
