// The checks against the GIS area table P0110: the row pass over the
// division's rows and the element checks 70, 71 and 72 of the walk, on a
// small division in memory and P0110.dbf written by our own table code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ProbavaTestSupport.h"
#include "db/Table.h"
#include "probava/Katalog.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/LuvenaTabulky.h"
#include "probava/KontrolniBoxy.h"
#include "probava/SPXKoDAZ.h"
#include "probava/SPX_Kont.h"
#include "store/Ovr98Sample.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "probava/KontrolyP0110.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

using namespace probava::test;

namespace {

using Row = std::vector<std::string>;
using Rows = std::vector<std::string>;

// These tests write a P0110.dbf into a temporary directory, run checks on a small division and
// compare the rows they give. The pass over the table finds the element each row describes, marks
// it through KontrolaP0110 and adds the row's areas to it; the element checks then compare those
// sums and report elements without a row. Marks and sums stay on the elements between runs, so a
// test that repeats a run resets those it relies on. The last test drives the same checks through
// the form over generated divisions.
struct P0110 : ::testing::Test {
  store::test::Ovr98Fixture fx;
  TLuvenaProTesty luvena;
  rtl::test::TempDir gis;
  std::unique_ptr<db::TTable> table = NovaTabulkaChyb(fx.DataDir);
  char separator = rtl::DecimalSeparator();
  TMalyCelek u;

  void SetUp() override {
    rtl::SetDecimalSeparator(',');
    StavKontrol() = TStavKontrol{};
    RegistrujKontrolyP0110();
    NastavLuvenu(fx, gis.Path());
    // Both areas are 1.2, so a group row with "1.2", "1.2" fits and adds no finding of its own to
    // a test about something else.
    u.psk->Plocha0 = u.psk->Vymera = 1.2;
    // Kind 5 and code 12345 together make the owner number 512345 that the owner checks look for.
    u.por->MAJ_DRUH = 5;
    u.por->MAJ_KOD = "12345";
  }
  void TearDown() override {
    // The P0110 driver and the check state outlive the fixture, so both are dropped here and the
    // next test does not meet this test's table.
    SetOvladacP0110(nullptr);
    StavKontrol() = TStavKontrol{};
    rtl::SetDecimalSeparator(separator);
  }
  // P0110 of division 12: each row DILEC, POROST, SKUPINA, PLOCHA, VYMERA,
  // CISLO, then the values of `extra`.
  void Gis(const std::vector<Row>& rows, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> columns = {"ODDELENI", "DILEC", "POROST", "SKUPINA", "PLOCHA#", "VYMERA#", "CISLO"};
    columns.insert(columns.end(), extra.begin(), extra.end());
    std::vector<Row> all;
    for (const Row& r : rows) {
      // Every row is written for division 12. A test that needs a division the table lacks
      // renumbers the unit instead.
      Row full = {"12"};
      full.insert(full.end(), r.begin(), r.end());
      all.push_back(full);
    }
    ZapisP0110(gis.Path(), columns, all);
  }
  Rows Run(std::initializer_list<int> numbers) { return Zkontroluj(*u.odd, *table, numbers); }
  // The name and the number are separate, so several lands of one stand can share a number and
  // still be told apart by name.
  TBezlesi* Bezlesi(const std::string& name, int32_t number) {
    TBezlesi* b = Novy<TBezlesi>(u.por->GetBezlesiMN(), name);
    b->SetBZL(number);
    return b;
  }
};

}  // namespace

TEST_F(P0110, AreasOfSeveralRowsAddUpBeforeTheyAreCompared) {
  // The first row brings 0.7. With 0.5 the sum is 1.2 and fits; with 0.49 it is 1.19, a hundredth
  // short, and is reported; with 0.495 it is 1.195 and the half hundredth passes. VYMERA adds up
  // to 1.2 in each case, so check 71 stays silent.
  struct Case {
    const char* second;
    Rows rows;
  } cases[] = {
      {"0.5", {}},
      {"0.49", {"12|A|1| 1a||70|Není chyba, pouze námět k zamyšlení. Načtená plocha P0 skup. 1,2000 neodpovídá ploše v "
                "P0110  1,1900."}},
      {"0.495", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    u.psk->PlochaDleP0110 = u.psk->VymeraDleP0110 = 0;  // as a fresh load leaves them
    Gis({{"A", "1", "1a", "0.7", "0.7", "1"}, {"A", "1", "1a", c.second, "0.5", "2"}});
    EXPECT_EQ(Run({72, 70, 71}), c.rows);
  }
  // The areas were added into the group; a second walk starts from a fresh load.
  EXPECT_DOUBLE_EQ(u.psk->VymeraDleP0110, 1.2);
  // The mark is 1 although two rows matched the group: it tells that the group was found, not how
  // often.
  EXPECT_EQ(u.psk->KontrolaP0110, 1);
}

TEST_F(P0110, ADivisionMissingFromP0110ReportsEveryElementWithItsAreas) {
  TBezlesi* b = Bezlesi("1", 1);
  // Cadastre and parcel group are set because the messages about unstocked land print them beside
  // the number.
  b->KU_KOD = 600000;
  b->SKUPPARC = "2";
  b->Plocha0 = 0.25;
  b->Vymera = 0.25;
  TJinyPozemek* j = Novy<TJinyPozemek>(u.por->GetJinyPozemekMN(), "3");
  j->SetJP(3);
  TOstatni* o = Novy<TOstatni>(u.por->GetOstatniMN(), "4");
  o->SetOP(4);
  o->Vymera = 0.1;
  Gis({{"A", "1", "1a", "1.2", "1.2", "1"}});
  // The table was written for division 12, so after this no row belongs to the unit.
  u.odd->ODD = 13;
  // Every element gets row 72, and its areas are compared with sums of 0. The other land has no
  // area and so gets nothing more, the "ostatní" land has only Vymera and gets 71, and the
  // unstocked land and the group get both 70 and 71.
  EXPECT_EQ(Run({72, 70, 71}),
            (Rows{
                "13|||||72|Oddělení \"13\" neni v P0110.",
                "13|A|1|||72| Ostatní 4 není v P0110.",
                "13|A|1|||71|U ostatní 4 výměra 0,100 neodpovídá výměře v P0110 0,000.",
                "13|A|1|||72|Jiný pozemek 3 není v P0110.",
                "13|A|1|||72|Bezlesí 1 katastr 600000 sk.parcel 2 není v P0110.",
                "13|A|1|||70|Není chyba, pouze námět k zamyšlení. U bezlesí 1 načtená plocha 0,2500 neodpovídá ploše v P0110 0,0000.",
                "13|A|1|||71|U bezlesí 1 katastr 600000 sk.parcel 2 výměra 0,250 neodpovídá výměře v P0110  0,000 .",
                "13|A|1| 1a||72|Skupina není v P0110.",
                "13|A|1| 1a||70|Není chyba, pouze námět k zamyšlení. Načtená plocha P0 skup. 1,2000 neodpovídá ploše v P0110  0,0000.",
                "13|A|1| 1a||71|Výměra skupiny 1,200 neodpovídá výměře v P0110  0,000.",
            }));
}

TEST_F(P0110, RowsAreMatchedToTheElementTheyDescribe) {
  // Compartment names without case; an other land before a group of the same
  // name; unknown compartment, stand and element.
  TDilec* b = Novy<TDilec>(u.odd->GetDilecMN(), "B");
  b->DIL = "B";
  TPorost* p = Novy<TPorost>(b->GetPorostMN(), "1");
  p->POR = "1";
  p->MAJ_DRUH = 5;
  p->MAJ_KOD = "12345";
  // A group and an other land, both named 2, stand in the same stand. The row for "2" goes to the
  // land, which leaves the group to be reported as missing.
  TPorostniSkupina* g2 = Novy<TPorostniSkupina>(u.por->GetPorostniSkupinaMN(), "2");
  g2->SetPSK("2");
  TJinyPozemek* j = Novy<TJinyPozemek>(u.por->GetJinyPozemekMN(), "2");
  j->SetJP(2);
  Gis({{"A", "1", "1a", "1.2", "1.2", "1"},
       {"A", "1", "2", "0", "0", "2"},
       {"b", "1", "x", "0", "0", "3"},
       {"C", "1", "1a", "0", "0", "4"},
       {"A", "7", "1a", "0", "0", "5"}});
  // Each message about an unknown name gives the row's CISLO, by which it can be found in the
  // table. The row stands at the deepest level that was recognised: "7" under compartment A, "x"
  // under stand 1 of B, and "C" under the division alone.
  EXPECT_EQ(Run({72}), (Rows{
                           "12|A||||72|Porost \"7\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je 5",
                           "12|B|1|||72|Skupina \"x\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je 3",
                           "12|||||72|Dílec \"C\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je 4",
                           "12|A|1| 2||72|Skupina není v P0110.",
                       }));
  EXPECT_EQ(j->KontrolaP0110, 1);
  // Compartment B and its stand count as found although the element "x" of that row is unknown.
  EXPECT_EQ(b->KontrolaP0110, 1);
  EXPECT_EQ(p->KontrolaP0110, 1);
}

TEST_F(P0110, OfUnstockedLandsOfOneNumberTheRowFitsTheOneOfItsCadastre) {
  TBezlesi* first = Bezlesi("1", 1);
  TBezlesi* second = Bezlesi("9", 1);
  first->KU_KOD = 600001;
  // The two lands differ in cadastre alone. The row carries 600002, so it must pass over the first
  // land and take the second, and the first is then reported as missing.
  second->KU_KOD = 600002;
  // The group's row has its cadastre too.
  u.psk->KU_KOD = 1;
  Gis({{"A", "1", "1a", "1.2", "1.2", "1", "1"}, {"A", "1", "1", "0", "0", "2", "600002"}}, {"KU_KOD"});
  EXPECT_EQ(Run({72, 76}), (Rows{"12|A|1|||72|Bezlesí 1 katastr 600001 sk.parcel  není v P0110."}));
  EXPECT_EQ(first->KontrolaP0110, 0);
  EXPECT_EQ(second->KontrolaP0110, 1);
}

// Of several unstocked lands of one number the row takes the first that
// fits both its SK_PARC and its KU_KOD (nine characters: with the forest
// office of its first four digits), else the first that fits either, else
// the first of them.
TEST_F(P0110, OfLandsOfOneNumberTheRowTakesTheFirstThatFitsBest) {
  struct Land {
    const char* name;
    const char* parc;
    int32_t ku, office;
  };
  // Parcels and cadastres are crossed so that a full fit often stands behind a partial one. The
  // last two share parcel and nine-digit cadastre and differ in office: 123456789 needs office
  // 1234, so land 6 with 999 does not fit by cadastre and land 5 does.
  const Land lands[] = {{"1", "p1", 600001, 6}, {"9", "p2", 600002, 6},        {"8", "p2", 600001, 6},
                        {"7", "p1", 600002, 6}, {"6", "p9", 123456789, 999}, {"5", "p9", 123456789, 1234}};
  std::vector<TBezlesi*> all;
  for (const Land& l : lands) {
    TBezlesi* b = Bezlesi(l.name, 1);
    b->SKUPPARC = l.parc;
    b->KU_KOD = l.ku;
    b->LLES_URAD = l.office;
    all.push_back(b);
  }
  // For p1 with 600002 land 1 fits by parcel, yet 7 fits both and is taken. For p9 with 600002 no
  // land fits both, so the first partial fit wins: 9 by cadastre, ahead of 6 by parcel. An
  // unreadable cadastre such as "abc" leaves the parcel to decide, and with p3, which no land has,
  // the first land is taken.
  struct Case {
    const char* parc;
    const char* ku;
    const char* taken;
  } cases[] = {
      {"p2", "600001", "8"},     {"p1", "600002", "7"}, {"p3", "600002", "9"}, {"p2", "999999", "9"},
      {"p3", "abc", "1"},        {"p2", "abc", "9"},    {"p9", "123456789", "5"}, {"p0", "123456789", "5"},
      {"p9", "600002", "9"},     {"p0", "0", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parc) + " " + c.ku);
    // The mark stays on a land after a run, so without this reset the lands of earlier cases would
    // be counted again.
    for (TBezlesi* b : all) b->KontrolaP0110 = 0;
    Gis({{"A", "1", "1", "0", "0", "2", c.parc, c.ku}}, {"SK_PARC", "KU_KOD"});
    // The rows are ignored here; which land was marked is what matters.
    Run({72});
    std::string taken;  // the lands are told by their places: each is named by the number
    // Names of all marked lands are joined, so a row that marked two lands would give two
    // characters and fail the comparison.
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i]->KontrolaP0110 == 1) taken += lands[i].name;
    EXPECT_EQ(taken, c.taken);
  }
}

TEST_F(P0110, CadastreCodesOfAGroup) {
  u.psk->KU_KOD = 123456789;
  u.psk->LLES_URAD = 1234;
  // A code that is not a number, or differs from the element's, gives row 76 and no 77. When the
  // codes agree, 77 compares the first four digits with the office: 1234 in 123456789 passes, 1235
  // in 123556789 does not, and six digits such as 654321 are reported as too short.
  struct Case {
    const char* code;
    int32_t element;
    Rows rows;
  } cases[] = {
      {"12a", 123456789, {"12|A|1| 1a||76|Katastr \"12a\" není celé číslo. Čís.pl. v P0110 je 5"}},
      {"123456789", 123456789, {}},
      {"123556789", 123556789,
       {"12|A|1| 1a||77| První 4 číslice k.ú. v P0110 \"123556789\" jsou různé od les.úř. v Silvarexu \"1234. Čís.pl. v "
        "P0110 je 5"}},
      {"654321", 654321,
       {"12|A|1| 1a||77| K.ú. v P0110 \"654321\" není 9-ti místný, nebo první 4 číslice jsou různé od les.úř. v "
        "Silvarexu \"1234. Čís.pl. v P0110 je 5"}},
      {"654321", 654322, {"12|A|1| 1a||76|K.ú. v P0110 \"654321\" různý od Silvarexu \"654322\".Čís.pl. v P0110 je 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    u.psk->KU_KOD = c.element;
    Gis({{"A", "1", "1a", "1.2", "1.2", "5", c.code}}, {"KU_KOD"});
    EXPECT_EQ(Run({72, 76, 77}), c.rows);
  }
}

TEST_F(P0110, OwnersOfTheStand) {
  // Alone, VLASTNIK holds the kind in its first digit and the owner after it, so 512345 fits and
  // 12345 fails on length, kind and owner. In "5x123" the kind is still readable, so 73 stays
  // silent, while "a1234" fails there too. Beside a kind column VLASTNIK is the bare owner number,
  // and beside MAJ_KOD it is not reported at all. Blanks inside MAJ_KOD are ignored: "123 45"
  // equals 12345.
  struct Case {
    std::vector<std::string> columns;
    Row values;
    Rows rows;
  } cases[] = {
      {{"VLASTNIK"}, {"512345"}, {}},
      {{"VLASTNIK"},
       {"12345"},
       {"12|A|1|||75|Číslo majitele v P0110 \"12345\" by mělo být šestimístné. ( na 1.pozici druh vlastnictví",
        "12|A|1|||74|Číslo majitele v P0110 \"12345\" neodpovídá číslu majitele v zápisníku \"12345\". Čís.pl. v P0110 je 1",
        "12|A|1|||73|Číslo vlastníka v P0110 \"12345\" neodpovídá druhu majetku v zápisníku \"5\". Čís.pl. v P0110 je 1"}},
      {{"VLASTNIK"},
       {"5x123"},
       {"12|A|1|||75|Pole VLASTNIK v P0110 \"5x123\" není celé číslo. Čís.pl. v P0110 je 1",
        "12|A|1|||74|Číslo majitele v P0110 \"5x123\" neodpovídá číslu majitele v zápisníku \"12345\". Čís.pl. v P0110 je 1"}},
      {{"VLASTNIK"},
       {"a1234"},
       {"12|A|1|||75|Pole VLASTNIK v P0110 \"a1234\" není celé číslo. Čís.pl. v P0110 je 1",
        "12|A|1|||74|Číslo majitele v P0110 \"a1234\" neodpovídá číslu majitele v zápisníku \"12345\". Čís.pl. v P0110 je 1",
        "12|A|1|||73|Pole VLASTNIK v P0110 \"a1234\" není celé číslo. Čís.pl. v P0110 je 1"}},
      {{"MAJ_DRUH", "DR_MAJ", "VLASTNIK"},
       {"4", "druh 5", "12346"},
       {"12|A|1|||73|Pole MAJ_DRUH v P0110 \"4\" je různá od druhu majetku v zápisníku \"5\". Čís.pl. v P0110 je 1",
        "12|A|1|||74|Číslo majitele v P0110 \"12346\" je různé od čísla majitele v zápisníku \"12345\". Čís.pl. v P0110 je 1"}},
      {{"MAJ_KOD", "VLASTNIK"},
       {"123 45", "1"},
       {}},
      {{"MAJ_KOD"},
       {"12344"},
       {"12|A|1|||74|Pole MAJ_KOD v P0110 \"12344\" je různá od kódu majetku v zápisníku \"12345\". Čís.pl. v P0110 je 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.front());
    Row row = {"A", "1", "1a", "1.2", "1.2", "1"};
    // The values follow the six fixed ones in the order of the case's columns, so both lists must
    // have the same length.
    row.insert(row.end(), c.values.begin(), c.values.end());
    Gis({row}, c.columns);
    EXPECT_EQ(Run({72, 73, 74, 75}), c.rows);
  }
}

TEST_F(P0110, EveryColumnOfAnUnstockedLandInItsOrder) {
  // Each field gets a value that the table row below contradicts, except the cadastre and the two
  // areas. These agree, so 76, 70 and 71 must give nothing.
  TBezlesi* b = Bezlesi("1", 1);
  b->KU_KOD = 600001;
  b->LLES_URAD = 7;
  b->LVS = 2;
  b->SKUPPARC = "3";
  b->KAT_PAR_KOD = 4;
  b->KVAL_P = 1;
  b->BZL_VYUZ = "cesta";
  b->VYUZITI = "11";
  b->Plocha0 = b->Vymera = 0.3;
  Gis({{"A", "1", "1a", "1.2", "1.2", "1", "0", "0", "0", "0", "", "0", "0", "0", "0", "12345", "", ""},
       {"A", "1", "1", "0.3", "0.3", "7", "600001", "600009", "1", "8", "9", "p", "5", "x", "2", "1", "louka", "12"}},
      {"KU_KOD", "KATUZE_KOD", "LVS", "LV", "SK_PARC", "POT_VLAST", "KatPar_KOD", "KVALITA", "KVAL_P", "MAJ_KOD",
       "POZNAMKA", "DRUH_BZL"});
  // The rows keep the order of the checks' own work, not that of the numbers asked for: 132, 134
  // and 115 come first. Checks 79 and 80 give two rows each because each reads two columns:
  // POT_VLAST and KatPar_KOD, KVALITA and KVAL_P. MAJ_KOD "1" differs from the stand's code but is
  // not reported, since 74 is not asked for.
  EXPECT_EQ(
      Run({72, 70, 71, 76, 77, 78, 79, 80, 81, 115, 119, 132, 134}),
      (Rows{
          "12|A|1|||132|LVS v P0110 \"1\" různý od Silvarexu bezlesí 1  \"2\". Čís.pl. v P0110 je 7",
          "12|A|1|||134|LV v P0110 \"8\" různý od Silvarexu bezlesí 1  \"0\". Čís.pl. v P0110 je 7",
          "12|A|1|||115|KATUZE_KOD v P0110 \"600009\" je různý od katastru v zápisníku \"600001\". Čís.pl. v P0110 je 7",
          "12|A|1|||77|Bezlesi 1 K.ú. v P0110 \"600001\" není 9-ti místný, nebo první 4 číslice jsou různé od les.úř. v "
          "Silvarexu \"7. Čís.pl. v P0110 je 7",
          "12|A|1|||78|Bezlesi 1. Skupina parcel v P0110 \"9\" je různá od skupiny parcel v zápisníku \"3\". Čís.pl. v P0110 je 7",
          "12|A|1|||79|Bezlesi 1. Pole POT_VLAST v P0110 \"p\" není celé číslo. Čís.pl. v P0110 je 7",
          "12|A|1|||79|Bezlesi 1. Pot. vlastník v P0110 \"5\" je různý od pot.vlastníka v zápisníku \"4\". Čís.pl. v P0110 je 7",
          "12|A|1|||80|Bezlesi 1. Pole KVALITA v P0110 \"x\" není celé číslo. Čís.pl. v P0110 je 7",
          "12|A|1|||80|Bezlesi 1. Kvalita plochy v P0110 \"2\" je různá od kvality plochy v zápisníku \"1\". Čís.pl. v P0110 je 7",
          "12|A|1|||81|Bezlesi 1. Poznámka v P0110 \"louka\" je různý od způsobu využití v zápisníku \"cesta\". Čís.pl. v P0110 je 7",
          "12|A|1|||119|Bezlesi 1. DRUH_BZL v P0110 \"12\" je různý od  BZL_DRUH v zápisníku \"11\". Čís.pl. v P0110 je 7",
      }));
}

// Through "Kontrolovat" over generated divisions: a P0110 written from the
// unit gives no row of the P0110 checks; one planted fault per check (the
// table beside) gives exactly its rows. Check 77 stays off for the clean
// run: the generated units keep no forest office, so every six-digit
// cadastre is reported under it, as the rule asks.
TEST(P0110Beh, APlanFaithfulTableIsCleanAndEachPlantedFaultGivesItsRows) {
  TProbava p(2);
  rtl::test::TempDir gis;
  NastavLuvenu(p.data.fx, gis.Path());
  TGeneratedUnit unit = GenerateUnit(11, 60);
  // The generated unit is cut to as many divisions as the loaded data has, so the table describes
  // the divisions that are checked.
  unit.Divisions.resize(p.data.Divisions.size());
  TP0110Jednotky t = P0110Jednotky(unit);
  ZapisP0110(gis.Path(), t.Sloupce, t.Radky);
  // The boxes of both forms are cleared first, so that the run consists of the checks ticked in
  // the next loop and nothing else.
  for (TForm* f : {static_cast<TForm*>(p.kont.get()), static_cast<TForm*>(p.kodaz.get())})
    for (TCheckBox* b : BoxyFormulare(*f)) b->SetChecked(false);
  for (const TKontrolaKatalogu& k : KatalogKontrol()) {
    // Check 72 is let in by its number, whatever family the catalogue gives it.
    if ((k.Rodina != TRodinaKontrol::P0110 && k.Cislo != 72) || k.Cislo == 77) continue;
    TForm& f = k.Formular == TFormularKontroly::Hlavni ? static_cast<TForm&>(*p.kont) : static_cast<TForm&>(*p.kodaz);
    ControlByName<TCheckBox>(f, k.Komponenta).SetChecked(true);
  }
  p.kont->ButVseClick();
  // The closing text shows that the run reached its end, so the empty list below cannot come from
  // a run that broke off.
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
  EXPECT_EQ(p.Chyby(), Rows{});

  // The rows of groups, and the first unstocked land.
  std::vector<size_t> g;
  // The number of rows serves as "not found yet": the loop keeps the first unstocked land, and the
  // assertion below fails if there was none.
  size_t b = t.Radky.size();
  for (size_t i = 0; i < t.Radky.size(); ++i) {
    if (t.Druhy[i] == 'S') g.push_back(i);
    if (t.Druhy[i] == 'B' && b == t.Radky.size()) b = i;
  }
  ASSERT_GE(g.size(), 12u);
  ASSERT_LT(b, t.Radky.size());
  // The row of a group its stand lacks: 72.
  const std::vector<size_t> S = g;
  // The copy is taken before faults are planted, so the foreign row differs from a faithful one in
  // its group name and number alone.
  std::vector<std::string> cizi = t.Radky[S[0]];
  cizi[t.Sloupec("SKUPINA")] = "9z";
  cizi[t.Sloupec("CISLO")] = "999";
  // Group and storey stay empty in the expected row, because the stand has no group "9z" to report
  // it under.
  const std::string porost = cizi[t.Sloupec("ODDELENI")] + "|" + cizi[t.Sloupec("DILEC")] + "|" + cizi[t.Sloupec("POROST")] + "|||";
  Rows expected = VysadChybyP0110(t, S, b);
  expected.push_back(porost + "72|Skupina \"9z\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je 999");
  // The foreign row is added after the planting and before the file is written again, so the next
  // run meets all the faults together.
  t.Radky.push_back(cizi);
  ZapisP0110(gis.Path(), t.Sloupce, t.Radky);
  p.kont->ButVseClick();
  Rows rows = p.Chyby();
  // Both lists are sorted, so the comparison covers which rows appear and how often, not their
  // order.
  std::sort(rows.begin(), rows.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows, expected);

  // The run's own reader (the table read once, each later division taken
  // from memory) gives the same rows; the table is asked for once.
  SetLuvenaFactory(nullptr);
  // This must stand before the run, since it answers the search for the table and records each
  // request. The one record counted at the end shows that later divisions did not ask again.
  auto asked = PotvrzujHledaniTabulek();
  p.kont->ButVseClick();
  rows = p.Chyby();
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(asked->size(), 1u);
}
