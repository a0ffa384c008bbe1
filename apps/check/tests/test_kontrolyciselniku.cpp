// The checks of coded fields against the code lists, on a small division in
// memory with code lists held in memory.
#include <gtest/gtest.h>

#include <algorithm>

#include "CodeListDouble.h"
#include "ProbavaTestSupport.h"
#include "db/Table.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/KontrolyCiselniku.h"
#include "probava/Pravidla.h"
#include "probava/TabulkaChyb.h"
#include "store/Ovr98Sample.h"

using namespace probava::test;

namespace {

// Sets right and wrong codes on the elements of a tree, runs chosen checks over it and compares
// the rows with expected text. Each fixture test fills TCodeListDouble with the lists it needs,
// and Run passes the tree, the table and the check numbers on to Zkontroluj. SetUp clears
// StavKontrol, registers the rules and adds a species to the storey, since some of the codes
// belong to species. The last test stands outside the fixture: it registers its rules through
// RegistrujKontrolyProbavy and runs the check numbers one by one over generated divisions.
struct CodeLists : ::testing::Test {
  store::test::Ovr98Fixture fx;
  std::unique_ptr<db::TTable> table = NovaTabulkaChyb(fx.DataDir);
  TCodeListDouble lists;
  TProgramovyCiselnik ciselnik;
  TMalyCelek u;
  TDrevina* species = nullptr;

  void SetUp() override {
    StavKontrol() = TStavKontrol{};
    RegistrujKontrolyCiselniku();
    species = Novy<TDrevina>(u.etaz->GetDrevinaMN(), "x");
    species->SetDR_ZKR("SM");
  }
  void TearDown() override {
    StavKontrol() = TStavKontrol{};
  }
  // Gives back the rows of this call alone, which the tests with several runs rely on. StavKontrol
  // is not reset here; a test that needs a fresh state between runs has to assign one.
  std::vector<std::string> Run(std::initializer_list<int> numbers) { return Zkontroluj(*u.odd, *table, numbers); }
};

}  // namespace

// Empty codes are treated differently by field: an empty LES_OBL gives a row, an empty PAS_OHR
// does not. Case counts, so a1 does not match A1. IMISE is sought without its blanks and slash, so
// 0 / 1 finds 01, while the message for 0 / 2 drops the blanks alone and shows 0/2.
TEST_F(CodeLists, MembershipOfCodedFields) {
  lists.AddKodPopis("tb_LeOb98", {{"A1", ""}});
  lists.AddKodPopis("Tb_PaOh", {{"P", ""}});
  lists.AddKodPopis("tb_imise98", {{"01", ""}});
  lists.AddTable("Tb_HS", {"CISLO_HS"}, {{"1"}});
  // Read back through GetPropValue instead of repeating SM, so the expected message contains the
  // species code in the form the property gives it.
  const std::string dr = species->GetPropValue("DR_ZKR");
  struct Case {
    const char* name;
    int number;
    // A plain function pointer cannot capture anything, so the setter gets the fixture as an
    // argument.
    void (*set)(CodeLists& t);
    std::vector<std::string> rows;
  } cases[] = {
      {"empty LES_OBL fails", 20, [](CodeLists& t) { t.u.por->LES_OBL = ""; },
       {"12|A|1|||20|Označení lesní oblasti\"\" neni v číselníku."}},
      {"lower case is another code", 20, [](CodeLists& t) { t.u.por->LES_OBL = "a1"; },
       {"12|A|1|||20|Označení lesní oblasti\"a1\" neni v číselníku."}},
      {"member", 20, [](CodeLists& t) { t.u.por->LES_OBL = "A1"; }, {}},
      {"empty PAS_OHR passes", 11, [](CodeLists& t) { t.u.por->SetPropValue("PAS_OHR", ""); }, {}},
      {"0 / 1 sought as 01", 34, [](CodeLists& t) { t.species->SetPropValue("IMISE", "0 / 1"); }, {}},
      {"IMISE shown as stored", 34, [](CodeLists& t) { t.species->SetPropValue("IMISE", "0 / 2"); },
       {"12|A|1| 1a|1|34|U dřeviny \"" + dr + "\" nejsou imise \"0/2\" v číselníku."}},
      {"HS 0 tested as 0", 9, [](CodeLists& t) { t.u.etaz->SetPropValue("HS", "0"); },
       {"12|A|1| 1a|1|9|Hospodářský soubor \"0\" neni v číselníku."}},
      {"HS member", 9, [](CodeLists& t) { t.u.etaz->SetPropValue("HS", "1"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Values set by earlier cases stay in the tree. That does no harm because each case runs one
    // check number, and its setter gives the field of that check a new value.
    c.set(*this);
    EXPECT_EQ(Run({c.number}), c.rows);
  }
}

// A verdict holds for the rest of its run only: the next run asks the list
// again, for short values and long ones alike.
TEST_F(CodeLists, AVerdictHoldsForItsRunOnly) {
  // The reference leads to the table held by the double itself, so edits made through it are what
  // the next run finds.
  db::TMemTable& obl = lists.AddKodPopis("tb_LeOb98", {{"A1", ""}, {"OBLAST-DLOUHA", ""}});
  // Changes the first row whose Kod equals byl and returns straight after Post, so at most one row
  // is altered. If no row matches, the table stays as it was.
  auto nahrad = [&](const std::string& byl, const std::string& bude) {
    for (obl.First(); !obl.Eof(); obl.Next())
      if (obl.FieldByName("Kod").AsString() == byl) {
        obl.Edit();
        obl.FieldByName("Kod").SetAsString(bude);
        obl.Post();
        return;
      }
  };
  for (const std::string kod : {"A1", "OBLAST-DLOUHA"}) {
    SCOPED_TRACE(kod);
    u.por->LES_OBL = kod;
    EXPECT_EQ(Run({20}), std::vector<std::string>{});
    // With A1 turned into B2 a yes kept from the run before would be wrong, and after the change
    // back a no would be. Restoring the code also gives the second pass of the loop the original
    // list.
    nahrad(kod, "B2");
    EXPECT_EQ(Run({20}), std::vector<std::string>{"12|A|1|||20|Označení lesní oblasti\"" + kod + "\" neni v číselníku."});
    nahrad("B2", kod);
    EXPECT_EQ(Run({20}), std::vector<std::string>{});
  }
}

TEST_F(CodeLists, TheMembersThatDifferFromTheCommonRule) {
  lists.AddTable("Tb_OrgUr1", {"KOD"}, {{"5"}});
  lists.AddTable("Tb_OrgUr2", {"KOD"}, {{"6"}});
  lists.AddKodPopis("tb_ORP", {{"200005", "Obec"}});
  lists.AddKodPopis("tb_LDU", {});
  lists.AddKodPopis("TB_Cis_Bezl", {{"RP", "Plocha"}});
  // Organisational units: one only.
  u.por->GetOrg_UrovenMN()->SetNovyPrvek("5");
  // The unit is reached as the current element right after SetNovyPrvek. The cast is needed
  // because ORG_UROVEN is a member of TOrg_Uroven.
  static_cast<TOrg_Uroven*>(u.por->GetOrg_UrovenMN()->GetAktualniPrvek())->ORG_UROVEN = 5;
  // The stand has the single unit 5, which check 39 finds in Tb_OrgUr1. Check 40 looks for a
  // second unit and reports its absence, whatever Tb_OrgUr2 contains.
  EXPECT_EQ(Run({39}), std::vector<std::string>{});
  EXPECT_EQ(Run({40}), std::vector<std::string>{"12|A|1|||40|Neexistuje 2.organizační úroveň."});
  // A number missing from the list is reported at each stand that has it.
  auto* second = Novy<TPorost>(u.dil->GetPorostMN(), "2");
  second->POR = "2";
  second->GetOrg_UrovenMN()->SetNovyPrvek("7");
  static_cast<TOrg_Uroven*>(second->GetOrg_UrovenMN()->GetAktualniPrvek())->ORG_UROVEN = 7;
  static_cast<TOrg_Uroven*>(u.por->GetOrg_UrovenMN()->GetAktualniPrvek())->ORG_UROVEN = 7;
  EXPECT_EQ(Run({39}), (std::vector<std::string>{"12|A|1|||39|Číslo 1.organizační úrovně \"7\" neni v číselníku.",
                                                 "12|A|2|||39|Číslo 1.organizační úrovně \"7\" neni v číselníku."}));
  static_cast<TOrg_Uroven*>(u.por->GetOrg_UrovenMN()->GetAktualniPrvek())->ORG_UROVEN = 5;
  // Stand 2 has no categories either, so check 7 below would report it too if it stayed. The
  // pointer second must not be used after this.
  u.dil->GetPorostMN()->FreeElement(second);
  // A stand without categories.
  EXPECT_EQ(Run({7}), std::vector<std::string>{"12|A|1|||7|Není vyplněna kategorie"});
  // Names: the district office below 200000 in CIS_LDU, ORP by LES_URAD + 200000.
  u.psk->SetPropValue("LES_URAD", "5");
  EXPECT_EQ(Run({25}), std::vector<std::string>{"12|A|1| 1a||25|Označení okresního úřadu \"5\" není v číselníku."});
  EXPECT_EQ(Run({105}), std::vector<std::string>{});
  // 5 was found as 200005 in tb_ORP. 7 is sought as 200007, which the list lacks, and the message
  // shows the stored 7 without the added 200000.
  u.psk->SetPropValue("LES_URAD", "7");
  EXPECT_EQ(Run({105}), std::vector<std::string>{
                            "12|A|1| 1a||105|Označení obce s rozšířenou působností \"7\" není v číselníku."});
  // Each unstocked land of the stand by the name of its kind.
  for (const char* kind : {"RP", "XX"}) {
    auto* b = Novy<TBezlesi>(u.por->GetBezlesiMN(), kind[0] == 'R' ? "101" : "102");
    b->SetPropValue("BZL", kind[0] == 'R' ? "101" : "102");
    b->SetPropValue("BZL_DRUH", kind);
  }
  // Land 101 has the listed kind RP, so just 102 with XX is reported, and the row is placed at the
  // stand with the land named in the text. That the check and one of the lands are both numbered
  // 101 is a coincidence.
  EXPECT_EQ(Run({101}), std::vector<std::string>{"12|A|1|||101|V bezlesí 102 chybná zkratka."});
}

TEST_F(CodeLists, AListThatCannotBeOpenedIsReportedOnceAndTheCheckSkipped) {
  TEtaz* second = Novy<TEtaz>(u.psk->GetEtazMN(), "2");
  second->ETAZ = "2";
  // No list tb_nal has been added, and both storeys hold a code to seek in it. The single row at
  // storey 1 therefore shows that the second storey does not repeat the report.
  for (TEtaz* e : {u.etaz, second}) e->SetPropValue("PRO_NAL", "1");
  EXPECT_EQ(Run({12}), std::vector<std::string>{"12|A|1| 1a|1|12|Číselník \"tb_nal\" nelze otevřít."});
  // Unlike a verdict on a code, the report of an unopened list is remembered beyond its run:
  // StavKontrol was not reset in between, and the second run writes nothing.
  EXPECT_EQ(Run({12}), std::vector<std::string>{});
}

// The lists exist but have no rows, so codes are missing from them rather than the lists being
// impossible to open. One set of columns serves all of them, as it includes the different key
// names such as Kod, CISLO_HS and MAJ_KOD.
TEST_F(CodeLists, EveryRuleWritesOnlyItsOwnNumber) {
  // Every coded field wrong (or empty where empty fails), every list empty.
  for (const char* name :
       {"Tb_Ktg", "Tb_HS", "Tb_PaOh", "tb_nal", "tb_tvar", "tb_HZ", "tb_ZJZ", "tb_Druh_vla", "tb_ZVL_Stat", "tb_LeOb98",
        "tb_sdr_por", "tb_Druh_poz", "tb_Pot_vla", "tb_TeTy1", "tb_Kval_P", "tb_Duv_tezb", "tb_Druh_Zal", "tb_Dan",
        "tb_Katastry", "tb_OLH", "tb_genKl", "tb_imise98", "Tb_puvod", "tb_posk", "tb_ORP", "tb_KU6a", "tb_LDU",
        "Tb_OrgUr1", "Tb_OrgUr2", "TB_Cis_Bezl", "TB_Cis_Jine", "TB_Cis_Ost"})
    lists.AddTable(name, {"Kod", "CKOD", "CISLO_HS", "MAJ_KOD", "POPIS"}, {});
  for (const char* f : {"PAS_OHR", "ZVL_STATUT", "DRUH_POZ"}) u.por->SetPropValue(f, "?");
  for (const char* f : {"PRO_NAL", "TV_NAL", "TO_NAL", "HOSP_TV", "TO_DUVOD"}) u.etaz->SetPropValue(f, "?");
  u.psk->SetPropValue("TER_TYP", "?");
  for (const char* f : {"GEN_KLAS", "IMISE", "DR_PUVOD"}) species->SetPropValue(f, "?");
  Novy<TKategorie1>(u.por->GetKategorie1MN(), "99")->KATEGORIE = "99";
  Novy<TPoskozeni>(species->GetPoskozeniMN(), "0");
  auto* planting = Novy<TZalesneni>(u.etaz->GetZalesneniMN(), "x");
  planting->SetZAL_DR("BK");
  planting->SetPropValue("ZAL_DRUH", "?");
  species->GEN_KLAS = "A";
  auto* bare = Novy<TBezlesi>(u.por->GetBezlesiMN(), "101");
  bare->SetPropValue("BZL", "101");
  bare->SetPropValue("BZL_DRUH", "?");
  auto* other = Novy<TJinyPozemek>(u.por->GetJinyPozemekMN(), "501");
  other->SetPropValue("JP", "501");
  auto* area = Novy<TOstatni>(u.por->GetOstatniMN(), "901");
  area->SetOP(901);
  // With no number chosen nothing may be written, although the tree is full of wrong codes. This
  // rules out rows that appear regardless of the set.
  EXPECT_EQ(Run({}), std::vector<std::string>{});
  const int numbers[] = {7,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,  24,  25,  26,  27,
                         28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 101, 102, 105, 106, 123};
  for (int n : numbers) {
    SCOPED_TRACE(n);
    // A fresh state for each number, so that nothing remembered from an earlier one can hold back
    // the rows expected here.
    StavKontrol() = TStavKontrol{};
    const std::vector<std::string> rows = Run({n});
    // Without this a check that wrote nothing would pass, because the loop over its rows would
    // have nothing to compare.
    EXPECT_FALSE(rows.empty());
    for (const std::string& r : rows) {
      // Steps over five bars to the check number, the sixth field. In 12|A|1| 1a|1|34|... the
      // fifth bar is at position 12, so bar ends as 13 and the text up to the next bar is 34.
      size_t bar = 0;
      for (int i = 0; i < 5; ++i) bar = r.find('|', bar) + 1;
      EXPECT_EQ(r.substr(bar, r.find('|', bar) - bar), std::to_string(n)) << r;
    }
  }
}

// Over generated divisions every check, alone in the set, writes only its
// own number (and the rows of elements that cannot be made current, 999);
// with no number in the set only those.
TEST(EveryFamily, EachCheckWritesOnlyItsOwnNumber) {
  store::test::Ovr98Fixture fx;
  TLuvenaProTesty luvena;
  std::unique_ptr<db::TTable> table = NovaTabulkaChyb(fx.DataDir);
  TProgramovyCiselnik ciselnik;
  rtl::TScriptedResponder responder;  // message boxes of some checks are answered
  rtl::SetUserInteraction(&responder);
  RegistrujKontrolyProbavy();
  TGeneratedUnit unit = GenerateUnit(3, 40);
  int reporting = 0;  // checks that found something in the generated data
  for (int n = 0; n < TNastaveniKontrol::Pocet; ++n) {
    TNastaveniKontrol set;
    // For n = 0 the set stays empty, which makes the first pass the run without any check number.
    if (n > 0) set.Pridej(n);
    StavKontrol() = TStavKontrol{};
    table->EmptyTable();
    // The table is emptied once per number and not per division, so the rows of all the divisions
    // are judged together.
    for (auto& division : unit.Divisions) KontrolujOddeleni(*division, *table, set);
    for (const std::string& r : Radky(*table)) {
      size_t bar = 0;
      for (int i = 0; i < 5; ++i) bar = r.find('|', bar) + 1;
      const std::string cislo = r.substr(bar, r.find('|', bar) - bar);
      EXPECT_TRUE(cislo == "999" || (n > 0 && cislo == std::to_string(n))) << n << ": " << r;
    }
    const std::vector<std::string> rows = Radky(*table);
    // Counts a check as reporting if it wrote at least one row besides those of 999: three rows
    // with two of 999 count, two rows that are both 999 do not.
    if (n > 0 && !rows.empty() && rows.size() > static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [](const std::string& r) {
          return r.find("|999|") != std::string::npos;
        })))
      ++reporting;
  }
  // Guards against an empty success: if the generated data set off no checks, the comparisons
  // above would all hold without testing anything.
  EXPECT_GT(reporting, 30);
  // The responder is local to this test, so the global pointer must be cleared before it goes out
  // of scope.
  rtl::SetUserInteraction(nullptr);
  StavKontrol() = TStavKontrol{};
}
