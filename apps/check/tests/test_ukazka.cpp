// A run of "Kontrolovat" over the sample unit as the build writes it (the
// unit LHP/U1 with its GIS tables P0110.dbf and P0135.dbf, the sample's code
// lists and management sets), every box of both forms ticked, the GIS
// tables found through the run's own file dialogs. The sample follows the
// system's rules: what the run finds is what any realistic unit gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "../../../framework/fuzz/FuzzModelFiles.h"
#include "ProbavaTestSupport.h"
#include "probava/Katalog.h"
#include "probava/KontrolniBoxy.h"
#include "probava/LuvenaTabulky.h"
#include "probava/SPXKoDAZ.h"
#include "probava/SPX_Kont.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/S_VyhlSoub1.h"

using namespace probava::test;

namespace {

using Rows = std::vector<std::string>;

// Confirms the next `pocet` file searches of the GIS finder as they stand;
// per search its caption and the folder it showed.
void PotvrzujHledani(const std::shared_ptr<Rows>& hledani, int pocet) {
  for (int i = 0; i < pocet; ++i)
    ui::test::WhenModal([hledani](TForm* form) {
      auto* dialog = dynamic_cast<TS_VyhlSoub1*>(form);
      ASSERT_NE(dialog, nullptr);
      hledani->push_back(dialog->Caption() + " | " + dialog->Edit1->Text());
      ui::test::Click(dialog->OKBtn);
    });
}

// The check number of a row "Odd|Dil|Por|Skup|Etaz|CisKont|Poznamka".
int Cislo(const std::string& row) {
  size_t bar = 0;
  for (int i = 0; i < 5; ++i) bar = row.find('|', bar) + 1;
  return std::stoi(row.substr(bar));
}

// What the sample necessarily gives, by check:
// - 5 and 6: the designation scheme. Stands are lettered a, b, c ... in each
//   compartment (check 4 holds), so a compartment of several stands gives 5
//   and a stand whose letter is not its compartment's gives 6; no scheme
//   satisfies 4, 5 and 6 at once in a unit with compartments of several stands.
// - 88: the enterprise's rule that damage be recorded as kind 26; the sample
//   records game and insect damage by their kinds (one row per damage row).
// - 90: the enterprise's rule that thinnings be given by area only; the
//   sample gives the thinning volumes of every species (one row per storey).
// - 91: the enterprise's rule against urgent final cuts; the sample's
//   regeneration fellings are urgent (urgency 1).
// Check 94 finds nothing: spruce stocks are the mensuration's (stock entry
// mode 0), the other species' stocks are entered per hectare (mode 1).
const Rows& Nalezy() {
  static const Rows rows = {
      "1|A|a| 2| 2|88|U dřeviny \"JD \" je poškození \"3\" různé od 26.",
      "1|A|a|10|10|91|V etáži se vyskytuje naléhavá mýtní těžba.",
      "1|A|b| 4| 4|90|V probírce jsou zadány kubíky.",
      "1|A|b| 6| 6|90|V probírce jsou zadány kubíky.",
      "1|A|b|||6|Porost je jiný než dílec",
      "1|A||||5|V dilci není jen jeden porost",
      "1|B|a| 4| 4|88|U dřeviny \"SM \" je poškození \"1\" různé od 26.",
      "1|B|a| 4| 4|88|U dřeviny \"SM \" je poškození \"2\" různé od 26.",
      "1|B|a| 4| 4|90|V probírce jsou zadány kubíky.",
      "1|B|a| 8 / 2| 8|90|V probírce jsou zadány kubíky.",
      "1|B|a|||6|Porost je jiný než dílec",
      "1|B|b| 3| 3|90|V probírce jsou zadány kubíky.",
      "1|B|b|12|12|91|V etáži se vyskytuje naléhavá mýtní těžba.",
      "1|B||||5|V dilci není jen jeden porost",
      "1|C|a| 5| 5|88|U dřeviny \"SM \" je poškození \"2\" různé od 26.",
      "1|C|a| 5| 5|90|V probírce jsou zadány kubíky.",
      "1|C|a| 9| 9|91|V etáži se vyskytuje naléhavá mýtní těžba.",
      "1|C|a|||6|Porost je jiný než dílec",
      "1|C|b|||6|Porost je jiný než dílec",
      "1|C||||5|V dilci není jen jeden porost",
      "2|A|a|11|11|91|V etáži se vyskytuje naléhavá mýtní těžba.",
      "2|A|b| 7| 7|90|V probírce jsou zadány kubíky.",
      "2|A|b|||6|Porost je jiný než dílec",
      "2|A|c|13|13|91|V etáži se vyskytuje naléhavá mýtní těžba.",
      "2|A|c|||6|Porost je jiný než dílec",
      "2|A||||5|V dilci není jen jeden porost",
      "2|B|a|||6|Porost je jiný než dílec",
      "2|B|b| 6| 6|88|U dřeviny \"MD \" je poškození \"6\" různé od 26.",
      "2|B|b| 6| 6|90|V probírce jsou zadány kubíky.",
      "2|B|b|10|10|91|V etáži se vyskytuje naléhavá mýtní těžba.",
      "2|B||||5|V dilci není jen jeden porost",
      "2|C|a| 4| 4|90|V probírce jsou zadány kubíky.",
      "2|C|a|10|10|91|V etáži se vyskytuje naléhavá mýtní těžba.",
      "2|C|a|||6|Porost je jiný než dílec",
      "2|C|b| 1| 1|88|U dřeviny \"SM \" je poškození \"3\" různé od 26.",
      "2|C|b| 7| 7|88|U dřeviny \"SM \" je poškození \"4\" různé od 26.",
      "2|C|b| 7| 7|90|V probírce jsou zadány kubíky.",
      "2|C|b|||6|Porost je jiný než dílec",
      "2|C||||5|V dilci není jen jeden porost",
      "3|A|a| 8| 8|88|U dřeviny \"SM \" je poškození \"6\" různé od 26.",
      "3|A|a| 8| 8|90|V probírce jsou zadány kubíky.",
      "3|A|b| 3| 3|90|V probírce jsou zadány kubíky.",
      "3|A|b| 7| 7|90|V probírce jsou zadány kubíky.",
      "3|A|b|||6|Porost je jiný než dílec",
      "3|A|c| 8| 8|90|V probírce jsou zadány kubíky.",
      "3|A|c|||6|Porost je jiný než dílec",
      "3|A||||5|V dilci není jen jeden porost",
      "3|B|a| 5| 5|90|V probírce jsou zadány kubíky.",
      "3|B|a| 9 / 2| 9|91|V etáži se vyskytuje naléhavá mýtní těžba.",
      "3|B|a|||6|Porost je jiný než dílec",
      "3|B|b| 6| 6|90|V probírce jsou zadány kubíky.",
      "3|B|b| 9| 9|91|V etáži se vyskytuje naléhavá mýtní těžba.",
      "3|B|c| 4| 4|90|V probírce jsou zadány kubíky.",
      "3|B|c|||6|Porost je jiný než dílec",
      "3|B|d| 5| 5|90|V probírce jsou zadány kubíky.",
      "3|B|d|||6|Porost je jiný než dílec",
      "3|B||||5|V dilci není jen jeden porost"
};
  return rows;
}

// The sample unit, with its code lists and management sets, as the data
// directory of the checking program `p`.
void VzorovaJednotka(TProbava& p) {
  namespace fs = std::filesystem;
  VzorovaData(p.data.fx, SX_SAMPLE_DATA_DIR);
  for (const auto& f : fs::directory_iterator(fs::path(SX_SAMPLE_DATA_DIR) / "LHP" / "U1"))
    fs::copy_file(f.path(), fs::path(p.data.fx.DataDir) / f.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace

TEST(Ukazka, EveryCheckOverTheSampleFindsOnlyWhatARealisticUnitGives) {
  TProbava p(0);
  p.Uvolni();
  VzorovaJednotka(p);
  // The run's own GIS finder, starting in the unit's folder as rdz.ini names it.
  SetLuvenaFactory(nullptr);
  p.data.fx.SetRdz("LUVENA", p.data.fx.DataDir + "/");
  p.Vytvor();
  for (const TKontrolaKatalogu& k : KatalogKontrol()) {
    TForm& f = k.Formular == TFormularKontroly::Hlavni ? static_cast<TForm&>(*p.kont) : static_cast<TForm&>(*p.kodaz);
    ControlByName<TCheckBox>(f, k.Komponenta).SetChecked(true);
  }
  auto hledani = std::make_shared<Rows>();
  PotvrzujHledani(hledani, 2);
  ui::test::Click(p.kont->ButVse);
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
  // Only the two searches of the first division, both in the unit's folder;
  // no other question.
  EXPECT_EQ(*hledani, (Rows{"Vyhledej P0110.DBF ve které je oddělení 1 . | " + p.data.fx.DataDir,
                            "Vyhledej P0135.DBF ve které je oddělení 1 . | " + p.data.fx.DataDir}));
  EXPECT_TRUE(p.responder.Shown.empty()) << p.responder.Shown.front();

  Rows rows = p.Chyby();
  std::sort(rows.begin(), rows.end());
  Rows expected = Nalezy();
  std::sort(expected.begin(), expected.end());
  std::map<int, int> perCheck, expectedPerCheck;
  for (const std::string& r : rows) ++perCheck[Cislo(r)];
  for (const std::string& r : expected) ++expectedPerCheck[Cislo(r)];
  EXPECT_EQ(perCheck, (std::map<int, int>{{5, 8}, {6, 14}, {88, 8}, {90, 18}, {91, 9}}));
  EXPECT_EQ(expectedPerCheck, perCheck);
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(perCheck.count(94), 0u);
}

// The sample with a received HsPhs.QAV holding elements that reach for the
// disk before its set: "Kontrolovat" refuses the file with one message
// naming it, and after the program closes nothing around the folder or in
// the home folder has changed.
TEST(Ukazka, AManagementSetFileHoldingOtherClassesTouchesNothingOutside) {
  TProbava p(0);
  p.Uvolni();
  VzorovaJednotka(p);
  fuzz::ReceiveDiskTouchingHsPhs(p.data.fx.PhsDir);
  const auto before = fuzz::ReceivedCanaries(p.data.fx.Home);
  p.responder.Expect(rtl::mrOk, "HsPhs.QAV\" obsahuje třídu");
  p.Vytvor();
  for (TForm* f : {static_cast<TForm*>(p.kont.get()), static_cast<TForm*>(p.kodaz.get())})
    for (TCheckBox* b : BoxyFormulare(*f)) b->SetChecked(false);
  ui::test::Click(p.kont->ButVse);
  p.Uvolni();
  EXPECT_EQ(fuzz::ReceivedCanaries(p.data.fx.Home), before);
  EXPECT_TRUE(fuzz::OneRefusalOfTheCraftedHsPhs(p.responder.Shown)) << ::testing::PrintToString(p.responder.Shown);
}
