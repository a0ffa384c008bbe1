/*
 * Feeds small exchange files through the data reader and the importer and checks the plan tree
 * that grows under lhc. Load turns columns and rows into file bytes, LoadBytes writes them to a
 * temporary directory, and each record then goes through the importer twice, with Nastavuj on and
 * then off. The tests read the result back through the tree's current positions or its
 * collections. Since lhc outlives a Load, a second Load adds to the same tree, and a test that
 * wants a clean start replaces lhc first. SetUp registers the classes before the tree is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ExchangeFiles.h"
#include "exchange/ExchangeClasses.h"
#include "exchange/ImportStandardPP_FST.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "framework/NerionClasses.h"
#include "framework/Utilities.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"

namespace {

using V = std::vector<std::string>;
using Rows = std::vector<V>;

struct Import : ::testing::Test {
  rtl::test::TempDir dir;
  std::unique_ptr<TLHC> lhc;
  // LoadBytes copies this to the importer it creates, so a test has to set it before calling Load.
  bool nevytvaretNoveOddeleni = false;

  void SetUp() override {
    RegisterExchangeClasses();
    lhc.reset(new TLHC);
  }

  // Drives the importer over a file as the callers do: every record twice,
  // the setup pass, then the load pass.
  void Load(const std::string& name, const V& columns, const Rows& rows) { LoadBytes(name, ExchangeBytes(DataFileLines(columns, rows))); }
  // Takes the bytes as they are, so a test can choose the code page itself. Reader and importer
  // are new on each call; only lhc carries anything over from one file to the next.
  void LoadBytes(const std::string& name, const std::string& bytes) {
    dir.Write(name, bytes);
    TPrenasecZeStandarduData reader(dir.File(name));
    TImportStandardPP_FST importer;
    importer.SetLesniCelek(lhc.get());
    // The separator comes from the file's own header, so a field such as "SM&BK" is split as that
    // file means it.
    importer.Oddelovac = reader.OddelovacMeziNasobnymiHodnotami;
    importer.JmenoTextFile = name;
    importer.PUVOD_DAT_PP = "IS 98";
    importer.NevytvaretNoveOddeleni = nevytvaretNoveOddeleni;
    // One record is read ahead so that Konec is already known when the loop tests it. A file
    // without records never reaches the importer, and the state after the last record is not
    // imported a second time.
    reader.ReadRecord();
    while (!reader.GetKonec()) {
      importer.Nastavuj = true;
      importer.SetInput(&reader);
      importer.Execute();
      importer.Nastavuj = false;
      // The reader has not moved between the two passes, so the load pass sees the same values as
      // the setup pass before it.
      importer.SetInput(&reader);
      importer.Execute();
      reader.ReadRecord();
    }
  }

  // These three follow the current position, which is where the last record left the tree. Tests
  // that need an earlier stand group or storey go through the collections with At.
  TPorost* Porost() { return lhc->AktualniPorostKdyzJe(); }
  TPorostniSkupina* Skupina() { return lhc->AktualniPorostniSkupinaKdyzJe(); }
  TEtaz* Etaz() { return lhc->AktualniEtazKdyzJe(); }
  // Needs a current storey, since Etaz() is used without a null check. The pointers belong to the
  // tree, so they must be fetched anew after lhc is replaced.
  std::vector<TZalesneni*> Zalesneni() {
    std::vector<TZalesneni*> rows;
    for (TElement* e : Etaz()->GetZalesneniMN()->Prvky()) rows.push_back(static_cast<TZalesneni*>(e));
    return rows;
  }
};

const V kStand = {"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "ZAST"};

}  // namespace

// Stand groups and storeys are looked up by key and created only when absent, while a species row
// is added for each record that names a species. Four records therefore give one stand group, two
// storeys and, on the first storey, the SM rows with 60 and 30.
TEST_F(Import, KeysFindOrCreateThePositions) {
  Load("PP.FST", kStand,
       {{"12", "1", "a", "1a/2", "1", "SM", "60"},
        {"12", "1", "a", "1a/2", "1", "SM", "30"},
        {"12", "1", "a", "1a/2", "1", "", "99"},
        {"12", "1", "a", "1a/2", "2", "BK", "10"}});
  TOddeleni* odd = lhc->GetOddeleni();
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->ODD, 12);
  EXPECT_EQ(odd->GetDilecMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(odd->GetDilec()->DIL, "1");
  EXPECT_EQ(Porost()->POR, "a");
  ASSERT_EQ(Porost()->GetPorostniSkupinaMN()->GetPocetPrvku(), 1);  // the same PSK twice: one stand group
  // Each part round the slash fills three places: the number right-aligned in two, then the letter
  // or a blank. So "1a" becomes " 1a" and "2" becomes " 2 ".
  EXPECT_EQ(Skupina()->PSK, " 1a/ 2 ");
  TEtazMN* etaze = Skupina()->GetEtazMN();
  ASSERT_EQ(etaze->GetPocetPrvku(), 2);
  TEtaz* prvni = etaze->At(0);
  ASSERT_EQ(prvni->GetDrevinaMN()->GetPocetPrvku(), 2);  // species rows are always new
  EXPECT_EQ(prvni->GetDrevinaMN()->At(0)->ZAST, 60);
  EXPECT_EQ(prvni->GetDrevinaMN()->At(1)->ZAST, 30);  // the record without species changed nothing
  // The third record's blank DR_ZKR leaves this storey without a current species although it holds
  // two rows, so that record's 99 has no row to go to.
  EXPECT_EQ(prvni->GetDrevinaMN()->GetDrevina(), nullptr);
  EXPECT_EQ(etaze->At(1)->GetDrevinaMN()->At(0)->DR_ZKR_Ulozeny(), "BK");
}

// The tree holds one division at a time on this path: ODD 2 displaces ODD 1. Whatever is wanted
// from a division has to be taken before the next one is imported.
TEST_F(Import, NextDivisionFreesThePrevious) {
  Load("PP.FST", {"ODD", "DIL"}, {{"1", "1"}, {"2", "1"}});
  EXPECT_EQ(lhc->GetOddeleniMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(lhc->GetOddeleni()->ODD, 2);
}

TEST_F(Import, AfforestationRowsAndTheirAreas) {
  // The area column stands ahead of the species and share columns, yet it is still divided among
  // the rows: 2.00 * 60 / 100 = 1.20 and 2.00 * 40 / 100 = 0.80.
  Load("PP.FST", {"ODD", "PSK", "ETAZ", "ZAL_P", "ZAL_DR", "ZAL_DR_P"}, {{"1", "1", "1", "2.00", "SM&BK", "60&40"}});
  std::vector<TZalesneni*> rows = Zalesneni();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->GetZAL_DR(), "SM");
  EXPECT_EQ(rows[1]->GetZAL_DR(), "BK");
  EXPECT_DOUBLE_EQ(rows[0]->ZAL_P, 1.20);
  EXPECT_DOUBLE_EQ(rows[1]->ZAL_P, 0.80);

  // A zero area sets none.
  lhc.reset(new TLHC);
  Load("PP.FST", {"ODD", "PSK", "ETAZ", "ZAL_DR", "ZAL_P"}, {{"1", "1", "1", "SM&BK", "0"}});
  for (TZalesneni* z : Zalesneni()) EXPECT_EQ(z->ZAL_P, 0);

  // 2.40 on three rows is spread by their shares.
  lhc.reset(new TLHC);
  Load("PP.FST", {"ODD", "PSK", "ETAZ", "ZAL_DR", "ZAL_DR_P"}, {{"1", "1", "1", "SM&BK&DB", "50&30&20"}});
  // The second file names no species. Its keys lead back to the storey the first file made, and
  // the shares stored there divide the area: 2.40 * 0.50 = 1.20, 2.40 * 0.30 = 0.72 and 2.40 *
  // 0.20 = 0.48.
  Load("PSK.FST", {"ODD", "PSK", "ETAZ", "ZAL_P"}, {{"1", "1", "1", "2.40"}});
  rows = Zalesneni();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_DOUBLE_EQ(rows[0]->ZAL_P, 1.20);
  EXPECT_DOUBLE_EQ(rows[1]->ZAL_P, 0.72);
  EXPECT_DOUBLE_EQ(rows[2]->ZAL_P, 0.48);

  // The kind before the rows, in the order the export writes the columns:
  // the storey's kind, which every row then takes.
  lhc.reset(new TLHC);
  Load("PP.FST", {"ODD", "PSK", "ETAZ", "ZAL_DRUH", "ZAL_P", "ZAL_DR", "ZAL_DR_P"},
       {{"1", "1", "1", "2", "1.00", "SM&BK", "70&30"}});
  rows = Zalesneni();
  ASSERT_EQ(rows.size(), 2u);
  for (TZalesneni* z : rows) EXPECT_EQ(z->ZAL_DRUH, "2");
  EXPECT_DOUBLE_EQ(rows[0]->ZAL_P, 0.70);
}

TEST_F(Import, UnitHeader) {
  // Written byte for byte: E2 is the code that 852 files give to Ö.
  LoadBytes("LHC.FST", ExchangeBytes({"@", "&", "5", "LHC_KOD", "LHC_NAZ", "LHP_OD", "ETAT_TV", "MVYCH_DO40", "1",
                                      " 0012@M\xE2LLER@1.1.2020@99999999999@12,50"},
                                     false));
  EXPECT_EQ(lhc->LHC_KOD, 12);
  // Not a column of the file: this is the PUVOD_DAT_PP text that LoadBytes gives the importer.
  EXPECT_EQ(lhc->PUVOD_DAT, "IS 98");
  EXPECT_EQ(lhc->LHC_NAZ, "MÖLLER");          // 852 E2 reads as Ö
  EXPECT_EQ(lhc->LHP_OD, "1.1.2020");
  EXPECT_EQ(lhc->ETAT_TV, 0);                 // too large: 0
  EXPECT_DOUBLE_EQ(lhc->MVYCH_DO40, 12.5);
}

// Load lets ExchangeBytes write the texts in 852, so getting the same names back shows that the
// conversion covers the planner columns as well as LHC_NAZ.
TEST_F(Import, PlannerNamesAreConvertedFrom852) {
  Load("LHC.FST", {"LHP_TAX", "LHP_Z_TAX", "LHC_NAZ"}, {{"Jiří Čáp", "Žofie Šťastná", "Lesy Ústí"}});
  EXPECT_EQ(lhc->LHP_TAX, "Jiří Čáp");
  EXPECT_EQ(lhc->LHP_Z_TAX, "Žofie Šťastná");
  EXPECT_EQ(lhc->LHC_NAZ, "Lesy Ústí");
}

TEST_F(Import, CodePageIsNotDetected) {
  // A file written in Windows-1250: é (E9) is the 852 code of Ú.
  LoadBytes("PP.FST", ExchangeBytes(DataFileLines({"ODD", "PSK", "PSK_TEXT"}, {{"1", "1", "Lé"}}), false));
  // L has the same code in both code pages, so only the accented letter comes out different.
  EXPECT_EQ(Skupina()->PSK_TEXT, "LÚ");
}

// Fields are written from left to right with no rollback. LHC_KOD is already 5 when "1,5" fails as
// a whole number, and NOR_PAS, one column further on, is never reached. The exception leaves Load
// as well, so no later record would be read.
TEST_F(Import, ConversionErrorStopsThePass) {
  EXPECT_THROW(Load("LHC.FST", {"LHC_KOD", "TEZ_PROC", "NOR_PAS"}, {{"5", "1,5", "7"}}), EConvertError);
  EXPECT_EQ(lhc->LHC_KOD, 5);
  EXPECT_EQ(lhc->NOR_PAS, 0);
}

// The file has neither DIL nor POR, so the other land hangs under a compartment and a stand that
// are both named "-". Its number fields are read leniently: "2x" gives 2, and "0,75" is accepted
// with a decimal comma.
TEST_F(Import, OtherLandWithoutStandKeys) {
  Load("JP.FST", {"ODD", "JP", "JP_P0", "KVAL_P", "DRUH_POZ", "MAJ_KOD"}, {{"3", "1", "0,75", "2x", "12", "77"}});
  TPorost* porost = Porost();
  ASSERT_NE(porost, nullptr);
  EXPECT_EQ(porost->POR, "-");
  EXPECT_EQ(lhc->AktualniDilecKdyzJe()->DIL, "-");
  TJinyPozemek* jp = lhc->AktualniJinyPozemekKdyzJe();
  ASSERT_NE(jp, nullptr);
  EXPECT_EQ(jp->JP, 1);
  EXPECT_DOUBLE_EQ(jp->Plocha0, 0.75);
  EXPECT_EQ(jp->KVAL_P, 2);
  EXPECT_EQ(jp->DRUH_POZ, "12");
  EXPECT_EQ(porost->MAJ_KOD, "");  // the owner only from a directory of data-source kind 3

  lhc.reset(new TLHC);
  // The kind is a property of the tree, so it has to be set again on each new TLHC before loading.
  lhc->DataSourceKind = 3;
  Load("JP.FST", {"ODD", "JP", "MAJ_KOD", "MAJ_DRUH"}, {{"3", "1", " 77", "2"}});
  EXPECT_EQ(Porost()->MAJ_KOD, "77");
  EXPECT_EQ(Porost()->MAJ_DRUH, 2);
}

// The two text columns follow different rules for a repeated key. The stand text keeps the line of
// the first record, while the stand group text is rewritten by the second: "A" again, with that
// record's storey text "y" appended and "x" gone.
TEST_F(Import, StandGroupTexts) {
  Load("PP.FST", {"ODD", "POR", "PSK", "POR_TEXT", "PSK_TEXT", "ETAZ_TEXT"},
       {{"1", "a", "1", "první", "A", "x"}, {"1", "a", "1", "druhý", "A", "y"}});
  TStringList* text = Porost()->GetPOR_TEXT();
  ASSERT_EQ(text->Count(), 1);  // the second record adds no line
  EXPECT_EQ(text->Lines[0], "první");
  EXPECT_EQ(Skupina()->PSK_TEXT, "A ETÁŽ: y");
}

// With the flag on, the importer writes into the current division instead of making one. The
// pointer stays the same and only its number changes, to the record's 7, so a caller may keep
// holding the division it prepared.
TEST_F(Import, KeepingTheCallersDivision) {
  lhc->GetOddeleniMN()->SetNovyPrvek("5");
  TOddeleni* odd = lhc->GetOddeleni();
  nevytvaretNoveOddeleni = true;
  Load("PP.FST", {"ODD", "DIL"}, {{"7", "2"}});
  EXPECT_EQ(lhc->GetOddeleniMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(lhc->GetOddeleni(), odd);
  EXPECT_EQ(odd->ODD, 7);
  EXPECT_EQ(odd->GetDilec()->DIL, "2");
}

TEST_F(Import, CompartmentBeforeTheDivision) {
  lhc->GetOddeleniMN()->SetNovyPrvek("5");
  TOddeleni* before = lhc->GetOddeleni();
  // Equal to the record's ODD, so the key leads back to this same object and the compartment put
  // into it stays in the tree. A different number would bring in another division, as
  // NextDivisionFreesThePrevious shows.
  before->ODD = 5;
  // The compartment goes into the division current before the record, which
  // the record's ODD then replaces.
  Load("PP.FST", {"DIL", "ODD"}, {{"3", "5"}});
  EXPECT_EQ(lhc->GetOddeleni(), before);
  EXPECT_EQ(before->GetDilec()->DIL, "3");
}

// One record with a different reading in nearly each field: a decimal comma, a leading blank, an
// empty number that gives 0, "2x" cut to 2, the inner blank of " 1 5" dropped to give 15, and "8%"
// read as 8.
TEST_F(Import, LoadPassConversions) {
  Load("PP.FST",
       {"ODD", "POR", "PSK", "ETAZ", "DR_ZKR", "PSK_P0", "HOSP_ZP", "VEK", "PRO_POC", "MZD", "TV_P", "ZAST", "BON_A",
        "DR_ZAS_TAB", "KATEGORIE", "KVAL_P"},
       {{"1", "a", "1", "1", "SM", "1,25", " 3", "", "2x", " 1 5", "0.40", "8%", "", "321", "a&b", "4"}});
  EXPECT_DOUBLE_EQ(Skupina()->Plocha0, 1.25);
  EXPECT_EQ(Skupina()->HOSP_ZP, 3);
  // The same column went to the other land in OtherLandWithoutStandKeys; in this record it belongs
  // to the stand group.
  EXPECT_EQ(Skupina()->KVAL_P, 4);
  EXPECT_EQ(Etaz()->VEK, 0);
  EXPECT_EQ(Etaz()->PRO_POC, 2);
  EXPECT_EQ(Etaz()->MZD, 15);
  EXPECT_DOUBLE_EQ(Etaz()->TV_P, 0.40);
  TDrevina* drevina = Etaz()->GetDrevina();
  ASSERT_NE(drevina, nullptr);
  EXPECT_EQ(drevina->ZAST, 8);
  EXPECT_EQ(drevina->ZAS_TAB_HA, 321);
  TKategorie1MN* kategorie = Porost()->GetKategorie1MN();
  // "a&b" is split at the separator taken from the header, and each part becomes a row of its own.
  ASSERT_EQ(kategorie->GetPocetPrvku(), 2);
  EXPECT_EQ(kategorie->At(1)->KATEGORIE, "b");
}

TEST_F(Import, RealValuesReadAsTheGeneralReadingReadsThem) {
  // Plain decimals are read by a shorter way: every value gives the number
  // (and the sign of a zero) the general reading gives.
  const V values = {"0.1",   "1.25",  "123456.789", "-0.5", "-0",     "0.30000000000000004", "5.", ".5",
                    "1e3",   " 2.5",  "1,25",       "007.10", "99999999999999.9", "0.000000000000001", "", "x1"};
  Rows rows;
  // Each value gets its own PSK, from 1 to 16, so that each lands in a new stand group and At(i)
  // later finds the one made from values[i].
  for (size_t i = 0; i < values.size(); ++i) rows.push_back({"1", "a", std::to_string(i + 1), "1", "SM", values[i]});
  Load("PP.FST", {"ODD", "POR", "PSK", "ETAZ", "DR_ZKR", "PSK_P0"}, rows);
  TPorostniSkupinaMN* skupiny = Porost()->GetPorostniSkupinaMN();
  ASSERT_EQ(skupiny->GetPocetPrvku(), static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    const double expected = StrToFloatNoSpaces(values[i]);
    const double read = skupiny->At(static_cast<int>(i))->Plocha0;
    // Compared exactly, not with a tolerance, because the shorter way must give the very same
    // double. 0.30000000000000004, for instance, is the next double above 0.3 and would slip
    // through a loose comparison.
    EXPECT_EQ(read, expected) << values[i];
    // -0 == 0 holds for doubles, so the comparison above cannot see a lost minus sign.
    EXPECT_EQ(std::signbit(read), std::signbit(expected)) << values[i];
  }
}

TEST_F(Import, MzdAndOwnerCodeWithoutBlanks) {
  // An empty or blank MZD is a storey without a share given; an owner code
  // left empty is owner 0.
  Load("PP.FST", {"ODD", "POR", "MAJ_KOD", "PSK", "ETAZ", "MZD"},
       {{"1", "a", "", "1", "1", ""}, {"1", "a", "", "1", "2", "  "}, {"1", "a", " 7 7", "1", "3", " 4 0"}});
  TEtazMN* etaze = Skupina()->GetEtazMN();
  ASSERT_EQ(etaze->GetPocetPrvku(), 3);
  EXPECT_EQ(etaze->At(0)->GetPropValue("MZDs"), "");
  // -1 stands for no share given and is published as an empty text, which keeps it apart from a
  // share of 0.
  EXPECT_EQ(etaze->At(0)->MZD, -1);
  EXPECT_EQ(etaze->At(1)->GetPropValue("MZDs"), "");
  EXPECT_EQ(etaze->At(2)->GetPropValue("MZDs"), "40");
  // The third record finds the same stand and replaces its owner, with the blanks taken out: " 7
  // 7" becomes "77".
  EXPECT_EQ(Porost()->MAJ_KOD, "77");

  lhc.reset(new TLHC);
  Load("PP.FST", {"ODD", "POR", "MAJ_KOD"}, {{"1", "a", " "}});
  EXPECT_EQ(Porost()->MAJ_KOD, "0");
}

TEST_F(Import, DamageRows) {
  // The answer has to be queued before Load, because the message appears while the second record
  // is imported. A bad number in this column is reported with its whole field and the import goes
  // on, unlike the EConvertError in ConversionErrorStopsThePass.
  rtl::test::Responder().Expect(0, "Chyba při načítání POSKOZ_R10.=\"3&x\"");
  Load("PP.FST", {"ODD", "ETAZ", "DR_ZKR", "POSKOZ_D", "POSKOZ_R"}, {{"1", "1", "SM", "3&5", "20&40"}, {"1", "1", "BK", "3&5", "3&x"}});
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  TDrevina* sm = Etaz()->GetDrevinaMN()->At(0);
  ASSERT_EQ(sm->GetPoskozeniMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(sm->GetPoskozeniMN()->At(1)->POSKOZ_D, 5);
  EXPECT_EQ(sm->GetPoskozeniMN()->At(1)->POSKOZ_R, 400);  // written in tens
}

TEST_F(Import, PublishedInDeclaredOrder) {
  TImportStandardPP_FST importer;
  std::vector<std::string> names;
  for (const TPropInfo& p : importer.ClassType().Props) names.push_back(p.Name);
  const V own = {"Oddelovac", "LesniCelek", "JmenoTextFile", "PUVOD_DAT_PP", "Nastavuj", "NevytvaretNoveOddeleni"};
  // Inherited properties come first, so only the tail of the list is compared. The order counts as
  // well as the names.
  EXPECT_EQ(V(names.end() - own.size(), names.end()), own);
  EXPECT_NE(FindElementClass("TImportStandardPP_FST"), nullptr);
}

TEST_F(Import, EachRecordWritesItsOwnPositionAndACarrierIsReadByItsName) {
  // One importer over two records of different stand groups and storeys;
  // between the setup and the load pass of the second record the reader's
  // value carrier of ZAST is renamed VYSKA, and its value goes to the new
  // column.
  dir.Write("PP.FST", ExchangeBytes(DataFileLines({"ODD", "POR", "PSK", "ETAZ", "DR_ZKR", "PSK_P0", "VEK", "ZAST"},
                                                  {{"1", "a", "1", "1", "SM", "1.5", "40", "70"},
                                                   {"1", "a", "2", "2", "BK", "2.5", "60", "25"}})));
  TPrenasecZeStandarduData reader(dir.File("PP.FST"));
  TImportStandardPP_FST importer;
  importer.SetLesniCelek(lhc.get());
  importer.JmenoTextFile = "PP.FST";
  for (int record = 0; record < 2; ++record) {
    reader.ReadRecord();
    ASSERT_FALSE(reader.GetKonec());
    for (bool setup : {true, false}) {
      // Index 7 is ZAST, the last of the eight columns counted from 0. The rename falls after the
      // setup pass, so an importer that kept a column's target from that pass or from record 1
      // would still write 25 to ZAST.
      if (record == 1 && !setup) reader.GetNosicHlavicka()->GetElement(7)->SetName("VYSKA");
      importer.Nastavuj = setup;
      importer.SetInput(&reader);
      importer.Execute();
    }
  }
  TPorostniSkupinaMN* skupiny = Porost()->GetPorostniSkupinaMN();
  ASSERT_EQ(skupiny->GetPocetPrvku(), 2);
  struct Expected {
    double plocha;
    int32_t vek, zast, vyska;
  };
  // In the second row ZAST stays 0 and the 25 arrives in VYSKA; the first record, loaded before
  // the rename, is unaffected.
  const Expected expected[] = {{1.5, 40, 70, 0}, {2.5, 60, 0, 25}};
  for (int i = 0; i < 2; ++i) {
    TPorostniSkupina* skupina = skupiny->At(i);
    EXPECT_DOUBLE_EQ(skupina->Plocha0, expected[i].plocha);
    ASSERT_EQ(skupina->GetEtazMN()->GetPocetPrvku(), 1);
    TEtaz* etaz = skupina->GetEtazMN()->At(0);
    EXPECT_EQ(etaz->VEK, expected[i].vek);
    TDrevina* drevina = etaz->GetDrevina();
    ASSERT_NE(drevina, nullptr);
    EXPECT_EQ(drevina->ZAST, expected[i].zast);
    EXPECT_EQ(drevina->VYSKA, expected[i].vyska);
  }
}
