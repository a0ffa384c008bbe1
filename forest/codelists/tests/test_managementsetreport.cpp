/*
 * Composes the management set report from four small in-memory code lists and compares it with a
 * stored file byte by byte. Composing also fills buffers shared by the whole program, which the
 * tests read to check intervention codes and text cutting without parsing the report. Those
 * buffers outlive a test, so each test that reads them composes first. The remaining cases cover a
 * target that cannot be replaced and the emptying of the buffers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "codelists/ManagementSetReport.h"
#include "codelists/ManagementSetSettings.h"
#include "codelists/ManagementSets.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"

namespace {

// Three management sets (the third with a regeneration period of seven
// decades), two forest-type lines, two overview rows and two species rows,
// the second longer than its cells.
struct TReportFixture {
  TCisHsMN sets;
  TLesTypPhsMN lesTypy;
  THospSoubPhsMN prehled;
  TDrKtgPhsMN drKtg;

  // Each list is filled the same way: a call creates an element and makes it current, then
  // GetAktualniPrvek returns it as the base type. The static casts are unchecked and must name the
  // element type of that list.
  TReportFixture() {
    struct HS { int cislo, hz, obmyti, obnDoba, pror, prob, klid; };
    for (const HS& h : {HS{13, 1, 110, 30, 10, 30, 80}, HS{25, 1, 100, 20, 10, 25, 70}, HS{45, 2, 120, 70, 15, 30, 90}}) {
      sets.SetNovyPrvek(std::to_string(h.cislo));
      auto& s = *static_cast<TCisHs*>(sets.GetAktualniPrvek());
      s.CISLO_HS = h.cislo;
      s.HOSP_ZP = h.hz;
      s.OBMYTI = h.obmyti;
      s.OBN_DOBA = h.obnDoba;
      s.POC_PROR = h.pror;
      s.POC_PROB = h.prob;
      s.POC_MYTKLID = h.klid;
    }
    for (int r = 0; r < 2; ++r) {
      lesTypy.SetNovyPrvekVzdy(std::to_string(r + 1));
      auto& lt = *static_cast<TLesTypPhs*>(lesTypy.GetAktualniPrvek());
      // Gives neighbouring cells different texts, so a shifted column shows up in the golden file.
      // In the first row, cells 0, 3 and 7 hold 0A, 1D and 2A; in the second, cell 0 holds 1A.
      for (int i = 0; i < kPomOverviewColumns; ++i) lt.SlLesTyp[i] = std::to_string(i / 3 + r) + "ABCDEFG"[i % 7];
    }
    const char* rows[2][3] = {{"13", "25", ""}, {"45", "", "13"}};
    for (int r = 0; r < 2; ++r) {
      prehled.SetNovyPrvekVzdy(std::to_string(r + 1));
      auto& p = *static_cast<THospSoubPhs*>(prehled.GetAktualniPrvek());
      p.CisRad1 = r + 1;
      for (int i = 0; i < 3; ++i) p.SlHospSoub[i] = rows[r][i];
    }
    drKtg.SetNovyPrvekVzdy("1");
    auto* d = static_cast<TDrKtgPhs*>(drKtg.GetAktualniPrvek());
    d->CisRadku = 1;
    d->Ktg_ZvlSt = "10a,10b";
    d->ZkrDrev = "SM,JD,BO";
    drKtg.SetNovyPrvekVzdy("2");
    d = static_cast<TDrKtgPhs*>(drKtg.GetAktualniPrvek());
    d->CisRadku = 12;
    // 36 characters, more than the 29 of its cell, so the text goes on in a second piece.
    d->Ktg_ZvlSt = "32a:17/18,32b:17,32c,32d,32e,32f,32g";
    std::string species;
    for (const char* s : {"SM", "SMP", "SMC", "JD", "JDO", "BO", "BOC", "VJ", "MD", "DG", "DB", "DBZ", "DBC", "BK",
                          "HB", "JV", "KL", "JS", "JL", "BR", "OL", "LP", "TP", "OS", "VR", "JR", "TR", "MK", "KS",
                          "BB", "LMX", "JIV", "BRK", "HR", "JB", "LTX", "AK", "STR", "SMS", "SME", "JDJ", "BOP",
                          "DBS", "DBP", "OLS", "TPC"})
      species += std::string(species.empty() ? "" : ",") + s;
    // 46 codes joined to 156 characters, which exceeds the 134 of the cell.
    d->ZkrDrev = species;
  }
};

std::string Golden() {
  std::string bytes;
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(rtl::ReadFileBytes(std::string(SX_GOLDEN_DIR) + "/PHS.POM", bytes));
  return bytes;
}

}  // namespace

TEST(ManagementSetReport, SmallSetsGiveTheGoldenFileByteForByte) {
  TReportFixture fx;
  rtl::test::TempDir dir;
  ASSERT_TRUE(WriteManagementSetReport(dir.Path(), &fx.sets, &fx.lesTypy, &fx.prehled, &fx.drKtg));
  const std::string written = dir.Read("PHS.POM");
  EXPECT_EQ(written, Golden());

  // Every line of a table has its table's width; frames are code page 852.
  const std::vector<std::string> lines = ComposeManagementSetReport(&fx.sets, &fx.lesTypy, &fx.prehled, &fx.drKtg);
  // Empty lines and lines starting with a space lie outside the tables and have no fixed width.
  for (const std::string& l : lines) {
    if (l.empty() || l[0] == ' ') continue;
    const size_t width = l.size();
    // Code page 852 uses one byte per character, so the byte count is also the number of columns.
    EXPECT_TRUE(width == 225 || width == 118 || width == 169) << l;
    // In code page 852 these are the upper left corner, the vertical bar, the left tee and the
    // lower left corner.
    EXPECT_TRUE(l[0] == '\xDA' || l[0] == '\xB3' || l[0] == '\xC3' || l[0] == '\xC0') << l;
  }
}

TEST(ManagementSetReport, InterventionCodesByAgeAndTheLongRegenerationPeriod) {
  TReportFixture fx;
  ComposeManagementSetReport(&fx.sets, &fx.lesTypy, &fx.prehled, &fx.drKtg);
  const auto& vv = ManagementSetReportBuffers().vv;
  ASSERT_EQ(vv.size(), 3u);
  // Cell j holds the code at age 5j - 2: HS 25 cleans from 10, thins from 25,
  // rests from 70 and regenerates from about its rotation of 100.
  EXPECT_EQ(vv[1].Zasah[0], "o");   // 3
  // Indices start at 0 while j starts at 1, so Zasah[k] belongs to age 5k + 3: index 2 is 13,
  // index 14 is 73 and index 41 is 208.
  EXPECT_EQ(vv[1].Zasah[2], "p1");  // 13
  EXPECT_EQ(vv[1].Zasah[5], "v10");  // 28
  EXPECT_EQ(vv[1].Zasah[14], "o");  // 73
  bool regenerates = false;
  for (const std::string& z : vv[1].Zasah) regenerates |= z[0] == 't';
  EXPECT_TRUE(regenerates);
  // Seven decades of regeneration: no "t" codes, only the tending stages.
  for (const std::string& z : vv[2].Zasah) EXPECT_NE(z[0], 't') << z;
  EXPECT_EQ(vv[2].Zasah[41], "o");
}

TEST(ManagementSetReport, LongTextsAreCutAfterCommas) {
  struct Case {
    const char* text;
    size_t width;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"", 29, {}},
      {"10a,10b", 29, {"10a,10b"}},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 29, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}},  // exactly 29: whole
      {"32a:17/18,32b:17,32c,32d,32e,32f,32g", 29, {"32a:17/18,32b:17,32c,32d,32e", "32f,32g"}},
      {"abcdefghijklmnopqrstuvwxyz0123456789", 29, {"abcdefghijklmnopqrstuvwxyz01", "23456789"}},
      {"SM,JD,BO", 4, {"SM", "JD", "BO"}},
  };
  // A text that fits stays whole. A longer one is cut at the last comma within the width, and that
  // comma is dropped. With no comma there, the piece takes one character less than the width: 36
  // characters at width 29 give 28 and 8.
  for (const Case& c : cases) EXPECT_EQ(CutAtCommas(c.text, c.width), c.pieces) << c.text;

  TReportFixture fx;
  ComposeManagementSetReport(&fx.sets, &fx.lesTypy, &fx.prehled, &fx.drKtg);
  const typ_vt& row = ManagementSetReportBuffers().vt[1];
  ASSERT_EQ(row.Drev.size(), 2u);
  EXPECT_LE(row.Drev[0].size(), 134u);
  // The first 40 codes take 132 characters. The comma after SME is the 133rd and still lies within
  // 134, so the cut falls there.
  EXPECT_EQ(row.Drev[0].substr(row.Drev[0].size() - 12), ",STR,SMS,SME");
  EXPECT_EQ(row.Drev[1], "JDJ,BOP,DBS,DBP,OLS,TPC");  // the comma after SME dropped
  EXPECT_EQ(row.Ktg, (std::vector<std::string>{"32a:17/18,32b:17,32c,32d,32e", "32f,32g"}));
}

TEST(ManagementSetReport, AFileThatCannotBeWrittenLeavesTheOldOne) {
  TReportFixture fx;
  rtl::test::TempDir dir;
  // PHS.POM as a folder cannot be replaced by a file.
  std::filesystem::create_directory(dir.File("PHS.POM"));
  // Keeps the folder from being empty and shows afterwards that its content was left alone.
  dir.Write("PHS.POM/old", "old");
  rtl::TScriptedResponder responder;
  rtl::SetUserInteraction(&responder);
  // A non-fatal check, so that the responder is unregistered below even when it fails. The
  // responder is a local registered by address and must not stay registered past this test.
  EXPECT_FALSE(WriteManagementSetReport(dir.Path(), &fx.sets, &fx.lesTypy, &fx.prehled, &fx.drKtg));
  rtl::SetUserInteraction(nullptr);
  EXPECT_EQ(responder.Shown, std::vector<std::string>{" PHS.POM ponechán původní."});
  EXPECT_EQ(dir.Read("PHS.POM/old"), "old");
}

TEST(ManagementSetReport, ResetEmptiesTheBuffers) {
  TReportFixture fx;
  ComposeManagementSetReport(&fx.sets, &fx.lesTypy, &fx.prehled, &fx.drKtg);
  // Proves that there was something to empty; otherwise the checks after the reset would pass on
  // buffers that were never filled.
  EXPECT_FALSE(ManagementSetReportBuffers().hstext.Radky.empty());
  ResetManagementSetReportBuffers();
  EXPECT_TRUE(ManagementSetReportBuffers().hstext.Radky.empty());
  EXPECT_TRUE(ManagementSetReportBuffers().seznhs.CisloHs.empty());
}
