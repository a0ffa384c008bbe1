#include <gtest/gtest.h>

#include "rtl/TestSupport.h"
#include "unit/BookPrintOptions.h"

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
  EXPECT_EQ(record.Strana1, 12);
  EXPECT_EQ(record.Strana_Pozadovana_k_tisku, 0);
  EXPECT_FALSE(record.TisknoutMajitele);  // lower case reads as no
  EXPECT_TRUE(record.mistoDilcePorost);
  EXPECT_TRUE(record.vymeru);
  EXPECT_FALSE(record.tiskniEvidenciDAZ);  // never read
  EXPECT_FALSE(record.mistoRelSchw);
  EXPECT_EQ(record.levaPrava, 4);  // no side chosen
  EXPECT_EQ(record.Jazyk, 1);
  EXPECT_TRUE(rtl::test::Responder().Shown.empty());
}

TEST(BookPrintOptionsRecord, ConflictingSidesAndUnknownLanguage) {
  rtl::test::TempDir dir;
  dir.Write("PHS.ini", "[Hosp_Kniha]\nJen_leve_stranky=ANO\nOboustranne=ANO\nJazyk=klingon\n");
  rtl::test::Responder().Expect(rtl::mrOk, "může mít ANO jen jeden");
  rtl::test::Responder().Expect(rtl::mrOk, "může mít ANO jen jeden");
  rtl::test::Responder().Expect(rtl::mrOk, "String \"KLINGON\" není názvem jazyka.");
  TObsahPhsIni record;
  record.Read(dir.File("PHS.ini"));
  // Jednostr_jako_leve defaults to yes here, so both keys are surplus.
  EXPECT_EQ(record.levaPrava, 3);
  EXPECT_EQ(record.Jazyk, 0);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}
