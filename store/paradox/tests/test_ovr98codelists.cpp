/*
 * Checks how code lists travel between the module's Paradox tables and the in-memory container
 * TCiselNerion, in both directions, and how a TCiselnik is given the module's tables. The table
 * files are written first, because FormCreate opens them, and the element classes are registered
 * before a container is filled. Loading and saving both go through an open TOvr98, so a test
 * creates the module, passes it along with the container, and ends with FormDestroy. The expected
 * texts show where the conversion is not one to one: expanded combinations, added entries, default
 * texts and rows that are left out.
 */
#include <gtest/gtest.h>

#include "Ovr98Fixture.h"
#include "codelists/CiselNerion.h"
#include "codelists/Ciselnik.h"
#include "codelists/CodeSetRows.h"
#include "codelists/ManagementSetSettings.h"
#include "codelists/ManagementSets.h"
#include "codelists/Owners.h"
#include "codelists/ParkDirective.h"
#include "rtl/Application.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"

using namespace store::test;

namespace {

using FT = db::FieldType;

// The management-set tables the loader reads, with rows of each kind.
void WriteCodeListTables(const Ovr98Fixture& fx) {
  // Only two columns are written on purpose: the save test depends on ICO_RC, OKR_URAD and CIS_LIC
  // being absent, so that the first save has to add them.
  Ovr98Fixture::Create(fx.Phs("OLH.DB"), {F("KOD", FT::Long), F("POPIS", FT::Alpha, 40)}, 1,
                       {{I(7), T("Novák")}, {I(8), T("Dvořák")}});
  Ovr98Fixture::Create(fx.Phs("TAB_HS.DB"),
                       {F("CISLO_HS", FT::Short), F("NAZEV_HS", FT::Alpha, 30), F("OBMYTI", FT::Number),
                        F("OBN_DOBA", FT::Number), F("POD_MEL_DR", FT::Number), F("ODVOZ_TEZ", FT::Alpha, 1)},
                       1, {{I(13), T("Živné"), N(110), N(30), N(25), T("A")}});
  std::vector<db::FieldDef> mel = {F("Cislo_HS", FT::Number)};
  for (int i = 1; i <= 10; ++i) mel.push_back(F(("Mel_dr" + std::to_string(i)).c_str(), FT::Alpha, 3));
  mel.push_back(F("MZD", FT::Short));
  mel.push_back(F("LT", FT::Alpha, 80));
  // Values are matched to the columns by position: the set number, ten species, then the share and
  // the site types. The third species is a blank and the rest are empty, so only SM and JD take
  // part in the expansion.
  db::Record melRow = {N(12), T("SM"), T("JD"), T(" ")};
  for (int i = 4; i <= 10; ++i) melRow.push_back(T(""));
  melRow.push_back(I(20));
  // The comma and the blank each become a separator, so this text splits into 1A, an empty item
  // and 2B. Two species by three items give the six names expected after loading, one of which
  // ends in "SM_" with nothing behind it.
  melRow.push_back(T("1A, 2B"));
  Ovr98Fixture::Create(fx.Phs("MEL_DREV.DB"), mel, 1, {melRow});
  Ovr98Fixture::Create(fx.Phs("CisSCHU.DB"),
                       {F("SCHU_KOD", FT::Number), F("SCHU_NAZEV", FT::Alpha, 50), F("SCHU_SML", FT::Alpha, 50)}, 1,
                       {{N(3), T("Rybník"), T("smlouva")}});
}

struct ModuleSwitchesReset {
  ~ModuleSwitchesReset() {
    CtiZdrojovaData = NeptatSeNaData = VolbaNovehoAdresare = false;
    Application().ResetTerminated();
  }
};

// Each name is followed by a semicolon, so a single string comparison checks the number of
// elements, their names and their order.
std::string CodeListNames(TLesniMnozina* set) {
  std::string out;
  for (TElement* e : set->Prvky()) out += e->GetName() + ";";
  return out;
}

}  // namespace

TEST(Ovr98CodeLists, TextHelpers) {
  std::string out;
  // Outer blanks disappear and each inner run becomes a single separator, so the three blanks
  // before 2B yield one "$".
  NahradMezery("  1A,   2B  C ", "$", out);
  EXPECT_EQ(out, "1A,$2B$C");
  // Input and output are the same string here, so the function must cope with being given its own
  // target. The comma turns into a second "$" next to the existing one, which leaves an empty item
  // between them.
  NahradZnak(',', out, "$", out);
  EXPECT_EQ(out, "1A$$2B$C");
}

TEST(Ovr98CodeLists, LoadsTheContainerFromTheManagementSetTables) {
  ModuleSwitchesReset reset;
  Ovr98Fixture fx;
  WriteCodeListTables(fx);
  RegisterCodeListClasses();
  TOvr98 module;
  module.FormCreate();
  TCiselNerion c;
  NactiCiselnikyPHS_DB98(c, module);  // no ORGUR3, probir or VornaRSH: no message

  EXPECT_EQ(CodeListNames(c.GetOLHMN()), "CiOLH 7;CiOLH 8;");
  auto* manager = static_cast<TOLH*>(c.GetOLHMN()->Prvky()[0]);
  EXPECT_EQ(manager->KOD + "|" + manager->JMENO, "7|Novák");
  ASSERT_EQ(c.GetCisHsMN()->GetPocetPrvku(), 1);
  auto* set = static_cast<TCisHs*>(c.GetCisHsMN()->Prvky()[0]);
  EXPECT_EQ(set->CISLO_HS, 13);
  EXPECT_EQ(set->MZD, 25);
  EXPECT_EQ(set->GetPOC_OBNOVY(), 91);
  EXPECT_EQ(set->JdeDoSestavDTO, "A");
  module.TB_HS.Open();
  EXPECT_NE(module.TB_HS.FindField("SEST_DTO"), nullptr);  // added quietly

  // SM$JD by 1A$$2B, expanded.
  EXPECT_EQ(CodeListNames(c.GetMZDHospSoubMN()),
            "MzdHS 12 - 20_SM_1A;MzdHS 12 - 20_SM_;MzdHS 12 - 20_SM_2B;"
            "MzdHS 12 - 20_JD_1A;MzdHS 12 - 20_JD_;MzdHS 12 - 20_JD_2B;");
  // The file has one row, yet there are two elements: loading adds an entry with code 0 that
  // stands for "no such area", placed after the rows of the table.
  ASSERT_EQ(c.GetCisSCHUMN()->GetPocetPrvku(), 2);
  auto* none = static_cast<TCisSCHU*>(c.GetCisSCHUMN()->Prvky()[1]);
  EXPECT_EQ(none->SCHU_KOD, 0);
  EXPECT_EQ(none->SCHU_NAZEV, "Není SCHU");
  EXPECT_EQ(none->GetName(), "SCHU 0 - Není SCHU");
  EXPECT_EQ(CodeListNames(c.GetOrgUr1MN()), "OrgUr 1 - Správa 1;");
  EXPECT_EQ(c.GetOrgUr3MN()->GetPocetPrvku(), 0);
  EXPECT_EQ(c.GetProbirkaPhsMN()->GetPocetPrvku(), 0);

  // A second load keeps one copy of managers and sets, appends the others.
  NactiCiselnikyPHS_DB98(c, module);
  EXPECT_EQ(c.GetOLHMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(c.GetCisHsMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(c.GetMZDHospSoubMN()->GetPocetPrvku(), 12);
  // Grows from 2 to 3 and not to 4, so of the two entries present after the first load just one
  // more is added.
  EXPECT_EQ(c.GetCisSCHUMN()->GetPocetPrvku(), 3);
  EXPECT_EQ(c.GetOrgUr1MN()->GetPocetPrvku(), 2);
  module.FormDestroy();
}

TEST(Ovr98CodeLists, OptionalTablesLoadWhenPresent) {
  ModuleSwitchesReset reset;
  Ovr98Fixture fx;
  WriteCodeListTables(fx);
  Ovr98Fixture::Create(fx.Phs("ORGUR3.DB"), {F("KOD", FT::Long), F("POPIS", FT::Alpha, 20)}, 1, {{I(4), T("Úsek")}});
  std::vector<db::FieldDef> probir = {F("DREVINA", FT::Alpha, 20), F("Podminka", FT::Alpha, 40)};
  db::Record probirRow = {T("SM"), T("")};
  for (int i = 1; i <= 19; ++i) {
    // Builds the column name from the loop index with two-digit padding: i = 1 gives Proc06_10 and
    // i = 19 gives Proc96_100. Since the value stored is i, element i - 1 of ProcTV must hold i.
    const std::string name = "Proc" + std::string(5 * i + 1 < 10 ? "0" : "") + std::to_string(5 * i + 1) + "_" +
                             std::string(5 * i + 5 < 10 ? "0" : "") + std::to_string(5 * i + 5);
    probir.push_back(F(name.c_str(), FT::Short));
    probirRow.push_back(I(i));
  }
  Ovr98Fixture::Create(fx.Phs("probir.DB"), probir, 0, {probirRow});
  std::vector<db::FieldDef> vorna = {F("TVL", FT::Short)};
  db::Record vornaRow = {I(2)};
  // Adds a column and its value together, which keeps the record as long as the field list. The
  // given value goes into the first column of a group, and the others stay empty.
  auto addVorna = [&](const char* stem, int count, const char* value) {
    for (int i = 1; i <= count; ++i) {
      vorna.push_back(F((std::string(stem) + std::to_string(i)).c_str(), FT::Alpha, 4));
      vornaRow.push_back(T(i == 1 ? value : ""));
    }
  };
  addVorna("SLT_LT", 10, "3S");
  addVorna("MNG", 3, "");
  addVorna("HL_DR", 4, "BUKx");
  addVorna("ZAST_DR", 4, "40");
  addVorna("V_DR", 7, "JD");
  Ovr98Fixture::Create(fx.Phs("VornaRSH.DB"), vorna, 0, {vornaRow});
  RegisterCodeListClasses();
  TOvr98 module;
  module.FormCreate();
  TCiselNerion c;
  NactiCiselnikyPHS_DB98(c, module);
  EXPECT_EQ(CodeListNames(c.GetOrgUr3MN()), "OrgUr 4 - Úsek;");
  ASSERT_EQ(c.GetProbirkaPhsMN()->GetPocetPrvku(), 1);
  auto* thinning = static_cast<TProbirkaPhs*>(c.GetProbirkaPhsMN()->Prvky()[0]);
  EXPECT_EQ(thinning->ProcTV[0], 1);   // Proc06_10
  EXPECT_EQ(thinning->ProcTV[18], 19);  // Proc96_100
  ASSERT_EQ(c.GetVornaRSHMN()->GetPocetPrvku(), 1);
  auto* directive = static_cast<TVornaRSH*>(c.GetVornaRSHMN()->Prvky()[0]);
  // The stored text is "BUKx"; loading keeps its first three characters. The share in the next
  // line is stored as text too and arrives as the number 40.
  EXPECT_EQ(directive->HL_DR[0], "BUK");
  EXPECT_EQ(directive->ZAST_DR[0], 40);
  // The row holds "3S" and is found by the longer "3S1", so the stored entry need not equal the
  // text looked up.
  EXPECT_EQ(c.GetVornaRSHMN()->FindRow(2, "3S1", 5), directive);
  module.FormDestroy();
}

TEST(Ovr98CodeLists, SavingEmptiesAndRefillsTheTables) {
  ModuleSwitchesReset reset;
  Ovr98Fixture fx;
  WriteCodeListTables(fx);
  Ovr98Fixture::Create(fx.Phs("KATASTRY.DB"), {F("KOD", FT::Long), F("POPIS", FT::Alpha, 20)}, 1, {{I(1), T("staré")}});
  Ovr98Fixture::Create(fx.Phs("MAJETKY.DB"),
                       {F("MAJ_KOD", FT::Long), F("MAJ_DRUH", FT::Long), F("MAJ_NAZ", FT::Alpha, 40)}, 1);
  RegisterCodeListClasses();
  TOvr98 module;
  module.FormCreate();

  // Fills a container with one recognisable set of entries per tag. A new element becomes the
  // current one, so its fields have to be set before the next element is added.
  auto fill = [](TCiselNerion& c, const std::string& tag) {
    c.GetCisHsMN()->SetNovyPrvek(tag);
    static_cast<TCisHs*>(c.GetCisHsMN()->GetAktualniPrvek())->CISLO_HS = tag == "a" ? 1 : 2;
    static_cast<TCisHs*>(c.GetCisHsMN()->GetAktualniPrvek())->NAZEV_HS = tag;
    c.GetOrgUr1MN()->SetNovyPrvek(tag);
    static_cast<TOrgUr*>(c.GetOrgUr1MN()->GetAktualniPrvek())->Kod = tag == "a" ? "1" : "2";
    c.GetKatastryMN()->SetNovyPrvek(tag);
    static_cast<TKodPopis*>(c.GetKatastryMN()->GetAktualniPrvek())->Kod = tag == "a" ? "10" : "20";
    // This second entry gets no code on purpose: it must not reach the table, where only code 20
    // is expected after the last save.
    c.GetKatastryMN()->SetNovyPrvek(tag + "-bez");
    c.GetOLHMN()->SetNovyPrvek(tag);
    static_cast<TOLH*>(c.GetOLHMN()->GetAktualniPrvek())->KOD = "12345";
    static_cast<TOLH*>(c.GetOLHMN()->GetAktualniPrvek())->JMENO = tag;
    for (const char* name : {"1", "2"}) {
      c.GetMajetkyMN()->SetNovyPrvekVzdy(tag + name);
      static_cast<Tmajetky*>(c.GetMajetkyMN()->GetAktualniPrvek())->MAJ_KOD_C = tag == "a" ? "5" : "6";
    }
  };
  TCiselNerion first, second;
  fill(first, "a");
  fill(second, "b");
  // OLH.DB was written without these columns, so the first save has to extend it and says so. The
  // answer must be queued before the call.
  Responder().Expect(0, "Do tabulky OLH se přidávají kolonky ICO_RC,OKR_URAD,CIS_LIC.");
  UlozCiselnikyPHS_DB98(first, module);
  EXPECT_TRUE(Responder().AllAnswered());
  UlozCiselnikyPHS_DB98(second, module);  // the columns are there now: no message

  // Opens the table if it is closed, so the check does not depend on the state in which a save
  // leaves it.
  auto rows = [](db::TTable& t, const char* column) {
    std::string out;
    if (!t.Active()) t.Open();
    for (t.First(); !t.Eof(); t.Next()) out += t.FieldByName(column).AsString() + ";";
    return out;
  };
  EXPECT_EQ(rows(module.TB_HS, "NAZEV_HS"), "b;");
  EXPECT_EQ(rows(module.TB_OrgUr1, "POPIS"), "-;");
  // The missing description is replaced by "-" in the container's element as well as in the table,
  // so saving changes the object it is given.
  EXPECT_EQ(static_cast<TOrgUr*>(second.GetOrgUr1MN()->Prvky()[0])->Popis, "-");
  EXPECT_EQ(rows(module.TB_KATAStry, "KOD"), "20;");
  // The manager's code "12345" does not end up in the numeric column: it is written to ICO_RC, and
  // Kod becomes 0.
  EXPECT_EQ(rows(module.TB_OLH, "Kod"), "0;");
  EXPECT_EQ(rows(module.TB_OLH, "ICO_RC"), "12345;");
  EXPECT_EQ(rows(module.TB_Majetky, "MAJ_KOD"), "6;");  // two owners, one code
  module.FormDestroy();
}

TEST(Ovr98CodeLists, TheCodeListObjectReadsTheModulesTables) {
  ModuleSwitchesReset reset;
  Ovr98Fixture fx;
  RegisterCodeListClasses();
  TOvr98 module;
  module.FormCreate();
  {
    // The inner block ends the code list object before the shared tables are freed and the module
    // is destroyed, since it holds pointers to the module's tables.
    TCiselnik ciselnik;
    NastavTabulkyCiselniku_DB98(ciselnik, module);
    EXPECT_EQ(ciselnik.TableByName("Tb_HS"), &module.TB_HS);
    EXPECT_EQ(ciselnik.TableByName("Tb_PorKtg1"), &module.TB_porKTG1);
    EXPECT_EQ(ciselnik.TableByName("tb_posk"), &module.TB_POSK);
    EXPECT_EQ(ciselnik.TableByName("TB_ODVOZ_TEZ"), &module.Tb_ODVOZ_TEZ);
    EXPECT_EQ(ciselnik.TableByName("tb_LeOb99"), &module.Tb_leob99);
    // Counts the names that resolve to one of the module's own tables. The list has 54 names, so a
    // name left unbound, or bound to a table outside the module, lowers the total. The exact
    // pairing is checked above for five names whose spelling differs from the module's members.
    int bound = 0;
    for (db::TTable* t : module.Tables())
      for (const char* name :
           {"Tb_PorPO", "Tb_PorPP", "Tb_PorPR", "Tb_PorNPP", "Tb_PorNPR", "Tb_PorSCHU", "Tb_PorEVL", "Tb_PorNP",
            "Tb_PorCHKO", "Tb_PorKtg", "Tb_PorZvl", "Tb_HS", "Tb_LT", "Tb_SLT", "Tb_Ktg", "Tb_PorKtg1", "tb_PLT_LT",
            "Tb_PorZvlSt", "tb_nal", "tb_tvar", "tb_HZ", "tb_ZJZ", "tb_ZVL_Stat", "tb_Druh_vla", "Tb_PaOh",
            "tb_sdr_por", "tb_Druh_poz", "tb_Pot_vla", "tb_TeTy1", "tb_LDU", "tb_Kval_P", "tb_Duv_tezb",
            "tb_Druh_Zal", "tb_Dan", "tb_Majetky", "tb_Katastry", "tb_OLH", "tb_genKl", "tb_imise98", "tb_imise99",
            "Tb_puvod", "tb_DrevCis", "tb_posk", "Tb_OrgUr1", "Tb_OrgUr2", "Tb_OrgUr3", "TB_Mel_Drev",
            "TB_Cis_Bezl", "TB_Cis_Jine", "TB_Zp_TEZBY", "TB_ODVOZ_TEZ", "Tb_RustTab", "tb_LeOb98", "tb_LeOb99"})
        if (ciselnik.TableByName(name) == t) ++bound;
    EXPECT_EQ(bound, 54);
  }
  FreeCodeListTables();
  module.FormDestroy();
}
