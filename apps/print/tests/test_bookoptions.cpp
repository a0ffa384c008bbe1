/*
 * Checks how the book's print options pass between PHS.ini and TBookOptions: defaults, accepted
 * spellings, options that exclude one another, and what a write leaves alone. The tests write a
 * small file into a temporary folder, read or rewrite it and compare the fields; an expected
 * message is queued with the responder before the call that shows it. The last test puts one file
 * at and just past the size bound through several readers.
 */
#include <gtest/gtest.h>

#include "db/Session.h"
#include "folimark/BookOptions.h"
#include "forest/ModelSwitches.h"
#include "forest/TableMapping.h"
#include "framework/IniFileTool.h"
#include "framework/NerionClasses.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "unit/BookPrintOptions.h"

namespace {

// The order of the members matters: file is initialised from dir. No PHS.ini exists until a test
// writes one or WriteBookOptions creates it.
struct BookOptionsFile : ::testing::Test {
  rtl::test::TempDir dir;
  std::string file = dir.File("PHS.ini");
  // ReadBookOptions changes global switches; without the reset a later test would start with those
  // of an earlier one.
  void TearDown() override { ResetModelSwitches(); }
};

}  // namespace

TEST_F(BookOptionsFile, DefaultsWithoutTheSection) {
  // The file exists but lacks the Hosp_Kniha section, so the values below are defaults, and no
  // message is shown.
  dir.Write("PHS.ini", "[Jine]\nA=1\n");
  TBookOptions o = ReadBookOptions(file);
  EXPECT_TRUE(o.Tisk_VEvidenciDAZ_DilecPorost);
  EXPECT_TRUE(o.Tisk_Obmyti_Obnovni_Dobu);
  EXPECT_TRUE(o.BilePodFontem);
  EXPECT_TRUE(o.tisknoutPOT_VLAST);
  EXPECT_FALSE(o.Tisk_Majitele);
  EXPECT_FALSE(o.Zhusteny_Tisk);
  EXPECT_FALSE(o.tiskPribVzd);
  EXPECT_EQ(o.Cislovat_od_strany, "0");
  EXPECT_EQ(o.odsazeniRadkuOdHornihoOkraje, "2.0833");
  EXPECT_EQ(o.PageSide, 99);
  EXPECT_TRUE(rtl::test::Responder().Shown.empty());
}

TEST_F(BookOptionsFile, BooleansByTheirFirstCharacter) {
  // TRUE and ANO set an option, true and ano clear it. BilePodFontem shows that a lower-case value
  // is not treated as missing: its default is true, yet it reads false.
  dir.Write("PHS.ini",
            "[Hosp_Kniha]\nTisk_Majitele=true\nTisk_Nasobnost=TRUE\nTisk_OLH=ANO\nBilePodFontem=ano\n"
            "Cislovat_od_strany=12\nodsazeniRadkuOdHornihoOkraje=abc\n");
  TBookOptions o = ReadBookOptions(file);
  EXPECT_FALSE(o.Tisk_Majitele);
  EXPECT_TRUE(o.Tisk_Nasobnost);
  EXPECT_TRUE(o.Tisk_OLH);
  EXPECT_FALSE(o.BilePodFontem);
  EXPECT_EQ(o.Cislovat_od_strany, "12");
  EXPECT_EQ(o.odsazeniRadkuOdHornihoOkraje, "abc");  // the edit box shows it as it stands
}

TEST_F(BookOptionsFile, RadioButtonsOfTheRecordsLayout) {
  struct Case {
    const char *daz, *obce;
    bool expectDaz, expectObce;
  };
  // With both set, Evidence_Obce wins: TRUE and TRUE read as false and true. With both at NE
  // neither is chosen.
  for (Case c : {Case{"TRUE", "TRUE", false, true}, Case{"TRUE", "FALSE", true, false},
                 Case{"FALSE", "ANO", false, true}, Case{"NE", "NE", false, false}}) {
    dir.Write("PHS.ini", std::string("[Hosp_Kniha]\nEvidence_DAZ=") + c.daz + "\nEvidence_Obce=" + c.obce + "\n");
    TBookOptions o = ReadBookOptions(file);
    EXPECT_EQ(o.Evidence_DAZ, c.expectDaz) << c.daz << " " << c.obce;
    EXPECT_EQ(o.Evidence_Obce, c.expectObce) << c.daz << " " << c.obce;
  }
}

TEST_F(BookOptionsFile, OnePageSideOnly) {
  // Two sides are marked, so reading shows the message and goes on with 3, double-sided, rather
  // than 1, left pages only.
  dir.Write("PHS.ini", "[Hosp_Kniha]\nJen_leve_stranky=ANO\nOboustranne=ANO\n");
  rtl::test::Responder().Expect(rtl::mrOk,
                                "Z parametrů \"Jednostr_jako_leve\",\"Jen_leve_stranky\",\"Jen_prave_stranky\","
                                "\"Oboustranne\",\"Jednostr_jako_prave\"  může mít ANO jen jeden.");
  EXPECT_EQ(ReadBookOptions(file).PageSide, 3);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(BookOptionsFile, WrittenPageSides) {
  struct Case {
    int32_t side;
    int32_t readBack;
  };
  // Sides 5 and 6 have no key among the five, so all five are written as NE and the side comes
  // back as 99. The cases share one file, so a write must also turn the ANO of the case before
  // back to NE, or two would be counted.
  for (Case c : {Case{0, 0}, Case{2, 2}, Case{4, 4}, Case{5, 99}, Case{6, 99}, Case{99, 99}}) {
    TBookOptions o;
    o.PageSide = c.side;
    WriteBookOptions(file, o);
    rtl::TIniFile ini(file);
    int yes = 0;
    for (const char* key : {"Jednostr_jako_leve", "Jen_leve_stranky", "Jen_prave_stranky", "Oboustranne",
                            "Jednostr_jako_prave"}) {
      const std::string v = ini.ReadString("Hosp_Kniha", key, "?");
      EXPECT_TRUE(v == "ANO" || v == "NE") << v;
      yes += v == "ANO";
    }
    EXPECT_EQ(yes, c.readBack == 99 ? 0 : 1) << c.side;
    EXPECT_EQ(ReadBookOptions(file).PageSide, c.readBack) << c.side;
  }
}

TEST_F(BookOptionsFile, WriteKeepsOtherSectionsAndReadsBack) {
  // Cizi is not one of the options' keys; it must survive the write just as the foreign sections
  // do.
  dir.Write("PHS.ini", "[Pripojeni_Navratu]\nCesta=C:\\navrat\n[Hosp_Kniha]\nCizi=ano\n[ObecneParametry]\nX=1\n");
  TBookOptions o;
  o.ProbirkuPoHA = true;
  o.Tisk_0_v_Imisich = true;
  o.Organizacni_ur_Dle_VLS = true;
  o.Cislovat_od_strany = "15";
  o.TloustkaSilneCary = "x";
  o.UsekyOd1VKazdemReviru = true;
  WriteBookOptions(file, o);
  const std::string text = dir.Read("PHS.ini");
  EXPECT_NE(text.find("ProbirkuPoHA=TRUE"), std::string::npos);
  EXPECT_NE(text.find("Tisk_Majitele=FALSE"), std::string::npos);
  EXPECT_NE(text.find("Cislovat_od_strany=15"), std::string::npos);
  rtl::TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Pripojeni_Navratu", "Cesta", ""), "C:\\navrat");
  EXPECT_EQ(ini.ReadString("Hosp_Kniha", "Cizi", ""), "ano");
  EXPECT_EQ(ini.ReadString("ObecneParametry", "X", ""), "1");
  EXPECT_EQ(ini.ReadString("hosp_kniha", "probirkuPoHA", ""), "TRUE");
  EXPECT_EQ(ini.ReadString("Hosp_Kniha", "Tisk_0_v_Imisich", ""), "TRUE");
  EXPECT_EQ(ini.ReadString("Hosp_Kniha", "Organizacni_ur_Dle_VLS", ""), "TRUE");

  TBookOptions back = ReadBookOptions(file);
  EXPECT_TRUE(back.ProbirkuPoHA);
  EXPECT_EQ(back.TloustkaSilneCary, "x");
  EXPECT_TRUE(back.UsekyOd1VKazdemReviru);
  EXPECT_FALSE(back.ReviryOd1VKazdeSprave);
  // Reading sets the forest model's numbering switches.
  EXPECT_TRUE(ModelSwitches().UsekyOd1VKazdemReviru);
  EXPECT_FALSE(ModelSwitches().ReviryOd1VKazdeSprave);
}

TEST(BookOptionsFileName, FromTheManagementSetDatabase) {
  db::TDatabase database;
  database.Params.Add("PATH=/data/phs");
  database.Params.Add("X=y");
  EXPECT_EQ(BookOptionsFileName(database), "/data/phs/PHS.ini");
}

// A management set's PHS.INI is a data folder's settings file wherever it is
// read: one of exactly the bound is read by every reader, one a byte longer
// is read as missing by every reader alike: Folimark's book options and the
// book's record of them, the lists of the export and of the owners, a
// model's INI tool, as by Silvarex's start.
TEST_F(BookOptionsFile, APhsIniPastTheBoundIsReadAsMissingByEveryReader) {
  RegisterFrameworkClasses();
  const std::string head =
      "[Hosp_Kniha]\r\nCislovat_od_strany=12\r\nZhusteny_Tisk=NE\r\n"
      "[PolozkyStandardu_ExportDoStandardu]\r\nODD=ANO\r\n[DATABASE]\r\nLUVENA=C:\\gis\\P0110.dbf\r\n";
  for (const bool past : {false, true}) {
    SCOPED_TRACE(past ? "past the bound" : "at the bound");
    std::string text = head;
    while (text.size() + 66 < size_t(rtl::kDataFolderIniBound)) text += "; " + std::string(62, 'x') + "\r\n";
    // The loop adds lines of 66 bytes and stops with 1 to 66 bytes to fill. This line fills them,
    // 4 going to the semicolon, the blank and the line end: with 50 left, 46 x reach the bound
    // exactly and 47 pass it by one. The remainder depends on the head's length and has to be at
    // least 4.
    text += "; " + std::string(size_t(rtl::kDataFolderIniBound) - text.size() - 4 + (past ? 1 : 0), 'x') + "\r\n";
    ASSERT_EQ(text.size(), size_t(rtl::kDataFolderIniBound) + (past ? 1 : 0));
    dir.Write("PHS.ini", text);

    EXPECT_EQ(ReadBookOptions(file).Cislovat_od_strany, past ? "0" : "12");
    TObsahPhsIni record;
    record.Read(file);
    // The record's default is condensed, unlike that of TBookOptions, so a file read as missing
    // gives true against the NE written in it.
    EXPECT_EQ(record.Zhustene, past);
    if (past)
      rtl::test::Responder().Expect(rtl::mrOk, "Chybí soubor \"" + file + "\" nebo v něm sekce "
                                               "\"PolozkyStandardu_ExportDoStandardu\".");
    TLesniStringListElement* list = nullptr;
    LoadLesniStringListFromIni(list, file, "PolozkyStandardu_ExportDoStandardu");
    // The loader hands over a new object that the test must free; past the bound its list is
    // empty, not null.
    std::unique_ptr<TLesniStringListElement> own(list);
    ASSERT_TRUE(list && list->GetStringListElement());
    EXPECT_EQ(list->GetStringListElement()->GetCount(), past ? 0 : 1);
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    TIniFileTool tool;
    tool.SetFileName(file);
    tool.Section = "DATABASE";
    tool.Ident = "LUVENA";
    tool.DefaultValue = "?";
    EXPECT_EQ(tool.GetValue(), past ? "?" : "C:\\gis\\P0110.dbf");
    EXPECT_EQ(rtl::DataFolderIniFile(file).ReadString("DATABASE", "LUVENA", "?"), tool.GetValue());
  }
}
