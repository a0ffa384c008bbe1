// The set of enabled checks, its 18-byte file and the question to save it.
#include <gtest/gtest.h>

#include "ProbavaTestSupport.h"
#include "probava/Katalog.h"
#include "probava/KontrolniBoxy.h"
#include "probava/NastaveniKontrol.h"
#include "probava/SPXKoDAZ.h"
#include "probava/SPX_Kont.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"

using namespace probava::test;

namespace {

TCheckBox& Box(TProbava& p, int n) {
  const TKontrolaKatalogu* k = KontrolaCislo(n);
  TForm& form = k->Formular == TFormularKontroly::Hlavni ? static_cast<TForm&>(*p.kont) : *p.kodaz;
  return ControlByName<TCheckBox>(form, k->Komponenta);
}

// The boxes of both forms that are ticked.
std::vector<int> Ticked(TProbava& p) {
  std::vector<int> out;
  for (const TKontrolaKatalogu& k : KatalogKontrol())
    if (Box(p, k.Cislo).Checked()) out.push_back(k.Cislo);
  return out;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace

TEST(NastaveniKontrol, NumbersOfCaptionsAndElementsOfBoxes) {
  struct Case {
    const char* caption;
    int number;
  } cases[] = {{"120.Nadřazení a samost. kateg.", 120}, {" 7 .Kategorie", 7}, {"Pl.tězb<=pl.skupiny", 0},
               {"Bez čísla", 0}, {".Nic", 0}, {"1 2.x", 12}};
  for (const Case& c : cases) EXPECT_EQ(CisloKontroly(c.caption), c.number) << c.caption;
  EXPECT_EQ(PrvekNastaveni(0), 0);
  EXPECT_EQ(PrvekNastaveni(141), 141);
  EXPECT_EQ(PrvekNastaveni(142), 141);
  EXPECT_EQ(PrvekNastaveni(-3), 141);
  TNastaveniKontrol all = TNastaveniKontrol::Vsechny();
  EXPECT_TRUE(all.Obsahuje(0) && all.Obsahuje(141));
  EXPECT_FALSE(all.Obsahuje(142) || all.Obsahuje(143));
  EXPECT_EQ(all.Bajty()[17], 0x3F);
}

TEST(NastaveniKontrol, LoadingAFileTicksTheBoxesOfBothForms) {
  TProbava p(0);
  // Missing key: the program folder's probava.vbk, which does not exist.
  EXPECT_EQ(p.kont->EdAdrKont->Text(), VychoziSouborNastaveni());
  EXPECT_EQ(Ticked(p).size(), KatalogKontrol().size());
  std::string none(18, '\0');
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file
    size_t ticked;
  } cases[] = {
      {"all.vbk", std::string(17, '\xFF') + "\x3F", KatalogKontrol().size()},
      {"short.vbk", std::string(17, '\0'), KatalogKontrol().size()},
      {"missing.vbk", "", KatalogKontrol().size()},
      {"only116.vbk", Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0x10, 0, 0, 0}), 2},
  };
  const std::string zero = p.data.fx.Home + "zero.vbk";
  ASSERT_TRUE(rtl::WriteFileBytes(zero, none));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.kont->NactiNastaveni(zero);
    ASSERT_TRUE(Ticked(p).empty());
    if (!c.bytes.empty()) {
      ASSERT_TRUE(rtl::WriteFileBytes(p.data.fx.Home + c.name, c.bytes));
    }
    p.kont->NactiNastaveni(p.data.fx.Home + c.name);
    EXPECT_EQ(Ticked(p).size(), c.ticked);
  }
  EXPECT_EQ(Ticked(p), (std::vector<int>{72, 116}));
}

TEST(NastaveniKontrol, SavingWritesTheTickedBoxesAnd72ForTheChecksThatNeedP0110) {
  TProbava p(0);
  const std::string path = p.data.fx.Home + "moje.vbk";
  p.kont->ButOdpojVseClick();
  Box(p, 116).SetChecked(true);
  p.Soubor(path);
  p.responder.Expect(rtl::mrOk, "Uloženo do souboru \"" + path + "\"");
  p.kont->ButUlNastClick();
  std::string bytes;
  ASSERT_TRUE(rtl::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0x10, 0, 0, 0}));
  EXPECT_EQ(p.Titulky.back(), "Adresář a soubor kam chceš uložit nastavení kontrol");
  EXPECT_EQ(rtl::TIniFile(p.data.fx.Home + "rdz.ini").ReadString("DATABASE", "Soubor_Nastaveni_Kontrol", ""), path);
  EXPECT_EQ(p.kont->EdAdrKont->Text(), path);

  // Every box of both forms: bits 1-60, 62-98, 100-140; a folder chosen
  // gets the file Probava.VBK.
  p.kont->ButPripojVseClick();
  const std::string folder = p.data.fx.Home + "LHP";
  p.Soubor(folder);
  p.responder.Expect(rtl::mrOk, "Probava.VBK");
  p.kont->ButUlNastClick();
  ASSERT_TRUE(rtl::ReadFileBytes(folder + "\\Probava.VBK", bytes));
  // The path is shown with "/" throughout, in the box and in the message.
  EXPECT_EQ(p.kont->EdAdrKont->Text(), folder + "/Probava.VBK");
  EXPECT_EQ(p.responder.Shown.back(), "Uloženo do souboru \"" + folder + "/Probava.VBK\"");
  ASSERT_EQ(bytes.size(), 18u);
  TNastaveniKontrol saved;
  for (size_t i = 0; i < 18; ++i) saved.Bajty()[i] = static_cast<uint8_t>(bytes[i]);
  for (int n = 0; n < TNastaveniKontrol::Pocet; ++n)
    EXPECT_EQ(saved.Obsahuje(n), n >= 1 && n <= 140 && n != 61 && n != 99) << n;

  // A cancelled dialog changes nothing; a file that does not exist is reported.
  p.Soubor("");
  p.kont->ButNactKontClick();
  p.Soubor(p.data.fx.Home + "nic.vbk");
  p.responder.Expect(rtl::mrOk, "Soubor \"" + p.data.fx.Home + "nic.vbk\" neexistuje.");
  p.kont->ButNactKontClick();
  EXPECT_FALSE(p.kont->NastaveniZmeneno);
  EXPECT_TRUE(p.responder.AllAnswered());
}

TEST(NastaveniKontrol, ClosingAsksToSaveOnlyAfterABoxWasEnteredOrAFileLoaded) {
  struct Case {
    const char* name;
    void (*act)(TProbava& p);
    bool asks;
  } cases[] = {
      {"untick all", [](TProbava& p) { p.kont->ButOdpojVseClick(); }, false},
      {"tick all", [](TProbava& p) { p.kont->ButPripojVseClick(); }, false},
      {"enter a box of the main form", [](TProbava& p) { Box(p, 5).DoEnter(); }, true},
      {"enter a box of the enterprise form", [](TProbava& p) { Box(p, 112).DoEnter(); }, true},
      {"load a file",
       [](TProbava& p) {
         const std::string path = p.data.fx.Home + "x.vbk";
         rtl::WriteFileBytes(path, std::string(18, '\xFF'));
         p.Soubor(path);
         p.kont->ButNactKontClick();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProbava p(0);
    c.act(p);
    if (c.asks) p.responder.Expect(rtl::mrNo, "Bylo měněno nastavení kontrol.");
    p.kont->Close();
    EXPECT_TRUE(p.responder.AllAnswered());
    if (c.asks) {
      EXPECT_EQ(p.responder.Requests.back().Lines[1], "Mám jej uložit?");
      EXPECT_EQ(p.responder.Requests.back().DefaultResult, rtl::mrYes);
      EXPECT_TRUE(p.kont->NastaveniZmeneno);  // answered no: still changed
    }
  }
}
