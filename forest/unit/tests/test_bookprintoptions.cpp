/*
 * Checks how TObsahPhsIni turns the text of PHS.ini into print options, and how TLesniCelek keeps
 * the record it has read. Each test writes its own file into a temporary folder, reads it and
 * compares the fields. Where messages are due, their answers are queued before Read, which shows
 * them while it runs.
 */
#include <gtest/gtest.h>

#include "rtl/TestSupport.h"
#include "unit/BookPrintOptions.h"
#include "unit/LesniCelek.h"
#include "unit/UnitList.h"

TEST(BookPrintOptionsRecord, DefaultsWithoutTheSection) {
  rtl::test::TempDir dir;
  dir.Write("PHS.ini", "[ObecneParametry]\nX=1\n");
  TObsahPhsIni record;
  record.Read(dir.File("PHS.ini"));
  EXPECT_EQ(record.levaPrava, 0);
  EXPECT_EQ(record.Strana1, 0);
  EXPECT_TRUE(record.TisknoutMajitele);
  EXPECT_TRUE(record.dilecIPorost);
  EXPECT_TRUE(record.Zhustene);
  EXPECT_TRUE(record.mistoRelSchw);
  EXPECT_TRUE(record.AniDilecAniPorost);
  EXPECT_FALSE(record.mistoDilcePorost);
  EXPECT_FALSE(record.vymeru);
  EXPECT_EQ(record.Jazyk, 0);
  // A missing file reads alike.
  TObsahPhsIni missing;
  missing.Read(dir.File("none.ini"));
  EXPECT_EQ(missing.levaPrava, 0);
  // Compared with the first record, so the test holds whatever the default is.
  EXPECT_EQ(missing.GetPropValue("TisknoutNasobnost"), record.GetPropValue("TisknoutNasobnost"));
}

TEST(BookPrintOptionsRecord, ValuesReadAsTheSystemWritesThem) {
  rtl::test::TempDir dir;
  dir.Write("PHS.ini",
            "[hosp_kniha]\nCislovat_od_strany=1a2\nTisknout_jen_stranu=x\nTisk_Majitele=true\n"
            "Misto_Dilce_Porost=TRUE\nTisk_Vymera=ANO\nEvidence_DAZ=TRUE\nJednostr_jako_leve=NE\n"
            "Rel_Bon_Dle_Schwappacha=NE\nJazyk=nemecky\n");
  TObsahPhsIni record;
  record.Read(dir.File("PHS.ini"));
  // Characters other than digits are dropped, so "1a2" gives 12; the "x" of the next key leaves no
  // digit and gives 0.
  EXPECT_EQ(record.Strana1, 12);
  EXPECT_EQ(record.Strana_Pozadovana_k_tisku, 0);
  EXPECT_FALSE(record.TisknoutMajitele);  // lower case reads as no
  EXPECT_TRUE(record.mistoDilcePorost);
  EXPECT_TRUE(record.vymeru);
  EXPECT_FALSE(record.tiskniEvidenciDAZ);  // never read
  EXPECT_FALSE(record.mistoRelSchw);
  // The side that defaults to yes is switched off by NE and no other is switched on, which leaves
  // 4 instead of the default 0.
  EXPECT_EQ(record.levaPrava, 4);  // no side chosen
  EXPECT_EQ(record.Jazyk, 1);
  EXPECT_TRUE(rtl::test::Responder().Shown.empty());
}

TEST(BookPrintOptionsRecord, ConflictingSidesAndUnknownLanguage) {
  rtl::test::TempDir dir;
  dir.Write("PHS.ini", "[Hosp_Kniha]\nJen_leve_stranky=ANO\nOboustranne=ANO\nJazyk=klingon\n");
  // One message for each surplus side key, then one for the language, which falls back to 0.
  rtl::test::Responder().Expect(rtl::mrOk, "může mít ANO jen jeden");
  rtl::test::Responder().Expect(rtl::mrOk, "může mít ANO jen jeden");
  rtl::test::Responder().Expect(rtl::mrOk, "String \"klingon\" není názvem jazyka.");
  TObsahPhsIni record;
  record.Read(dir.File("PHS.ini"));
  // Jednostr_jako_leve defaults to yes here, so both keys are surplus.
  EXPECT_EQ(record.levaPrava, 3);
  EXPECT_EQ(record.Jazyk, 0);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

// The page side when a later side key contradicts an earlier one, and how
// single values read.
TEST(BookPrintOptionsRecord, SidesAndValues) {
  // The first side set to yes is taken silently; each later one costs a message and replaces it.
  // In the first case Jen_leve_stranky is taken, then Oboustranne gives the one message and side
  // 3. TAK is not a yes, so the last case stays at 4 without a message.
  struct Case {
    const char* Section;
    int Messages;
    int32_t Side;
  } const cases[] = {
      {"Jednostr_jako_leve=NE\nJen_leve_stranky=ANO\nOboustranne=ANO\n", 1, 3},
      {"Jen_prave_stranky=ANO\n", 1, 2},  // the first key's default is yes
      {"Jednostr_jako_leve=NE\nJednostr_jako_prave=TAK\n", 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Section);
    rtl::test::TempDir dir;
    dir.Write("PHS.ini", std::string("[Hosp_Kniha]\n") + c.Section);
    for (int i = 0; i < c.Messages; ++i) rtl::test::Responder().Expect(rtl::mrOk, "může mít ANO jen jeden");
    TObsahPhsIni record;
    record.Read(dir.File("PHS.ini"));
    EXPECT_EQ(record.levaPrava, c.Side);
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  }
  rtl::test::TempDir dir;
  dir.Write("PHS.ini",
            "[Hosp_Kniha]\nTisk_Majitele=ano\nTisk_Nasobnost=TRUE\nCislovat_od_strany=str. 12\n"
            "Tisk_0_v_Imisich=NE\nJazyk=anglicky\n");
  TObsahPhsIni record;
  record.Read(dir.File("PHS.ini"));
  // The default is yes, so a value that is not recognised counts as no and does not fall back to
  // the default.
  EXPECT_FALSE(record.TisknoutMajitele);
  EXPECT_TRUE(record.TisknoutNasobnost);
  EXPECT_EQ(record.Strana1, 12);
  EXPECT_FALSE(record.t0vimisich);
  EXPECT_EQ(record.Jazyk, 2);
  EXPECT_TRUE(record.InheritsFrom(TObecnyLesniPrvek::StaticClass()));
}

// The unit reads the options from its management-set folder once.
TEST(BookPrintOptionsRecord, TheUnitReadsThemOnce) {
  rtl::test::TempDir dir;
  dir.Write("PHS.ini", "[Hosp_Kniha]\nCislovat_od_strany=5\n");
  // Declared before the unit, which keeps a plain pointer to it, so the entry is destroyed after
  // the unit.
  TpolozkaSeznamuCelku entry;
  entry.AdresarPomDat_SC = dir.Path();
  TLesniCelek unit;
  unit.PolozkaSeznamuCelku = &entry;
  TObsahPhsIni* options = unit.GetBookPrintOptions();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->Strana1, 5);
  EXPECT_EQ(unit.IndexOf(options), -1);  // not a child
  // The file now says 9, yet the same pointer and the old 5 come back: the second call does not
  // read again.
  dir.Write("PHS.ini", "[Hosp_Kniha]\nCislovat_od_strany=9\n");
  EXPECT_EQ(unit.GetBookPrintOptions(), options);
  EXPECT_EQ(options->Strana1, 5);
}
