/*
 * Exports a small forest unit to the FST exchange files and checks row counts, file contents, the
 * catalogue, the report of what gets lost, and the way back through the import. A test queues
 * callbacks in divisions98 or divisions97; whenever the export or a count walks that source, each
 * callback fills a fresh division, which is freed after the pass. The files are then read back as
 * lines from the exchange directory. The fixture changes process-wide settings, namely the decimal
 * separator, the report sink and the code-list services, and puts them back or clears them after
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>

#include "CodeListFixture.h"
#include "ExchangeFiles.h"
#include "ExportTestUnit.h"
#include "codelists/Ciselnik.h"
#include "codelists/DatabaseClass.h"
#include "codelists/MensurationCoefficients.h"
#include "db/Table.h"
#include "exchange/ExchangeClasses.h"
#include "exchange/ExportStandardFst.h"
#include "exchange/ImportStandardPP_FST.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "codelists/SpeciesGroups.h"
#include "forest/CodeListServices.h"
#include "forest/ModelSwitches.h"
#include "framework/TextFileDevice.h"
#include "framework/Utilities.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"

namespace {

using Lines = std::vector<std::string>;

Lines FileLines(const std::string& path) {
  Lines lines;
  rtl::ReadTextLines(path, lines);
  return lines;
}

// One stand "a" of an owner with a stand group (kind, cadastral area), two
// storeys, unstocked land, other land and an other area.
void FixtureDivision(TOddeleni& o, int odd, const std::string& owner, int kind, int ku) {
  // The division number is the caller's, so several divisions can share the same inner tree.
  // Counts over n divisions are therefore n times the counts for one.
  o.ODD = odd;
  auto* d = AddExportElement<TDilec>(o.GetDilecMN(), "1");
  d->DIL = "1";
  auto* p = AddExportElement<TPorost>(d->GetPorostMN(), "a");
  p->POR = "a";
  p->MAJ_KOD = owner;
  p->MAJ_DRUH = kind;
  // The blank inside the code is there to be lost: after a trip through the files the value is
  // "31".
  p->SetPropValue("LES_OBL", "3 1");
  p->SetPropValue("SDR_POR", "N");
  // "@" separates the fields of a record, so the export has to replace it; the text comes back as
  // "Porost u cesty".
  p->GetPOR_TEXT()->Add("Porost@u cesty");
  p->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("10a");
  auto* g = AddExportElement<TPorostniSkupina>(p->GetPorostniSkupinaMN(), "1a");
  g->SetPropValue("PSK", "1a");
  // The decimal comma is understood because SetUp sets the separator before any callback runs.
  g->SetPropValue("PSK_P0", "2,5");
  g->SetPropValue("PSK_V", "2,4");
  g->KU_KOD = ku;
  g->SetPropValue("SLT", "3K");
  g->SetPropValue("PSK_TEXT", "Žlutá & skupina");
  auto* e = AddExportElement<TEtaz>(g->GetEtazMN(), "1");
  e->SetPropValue("ETAZ", "1");
  e->SetPropValue("VEK", "80");
  e->SetPropValue("ZAKM", "9");
  e->SetPropValue("HS", "25");
  // The shares 10, 0, 0 exercise the rule for zero shares: each zero goes out as 1 and the largest
  // gives up the difference, so the files hold 8, 1, 1.
  for (auto [zkr, zast] : {std::pair<const char*, int>{"SM", 10}, {"BK", 0}, {"DB", 0}}) {
    auto* s = new TDrevina;
    e->GetDrevinaMN()->SetNextElement(s);
    s->SetPropValue("DR_ZKR", zkr);
    s->ZAST = zast;
    s->SetPropValue("VYSKA", "27");
    s->SetPropValue("TLOUSTKA", "32");
  }
  auto* damage = new TPoskozeni;
  // The damage hangs on the first species, the spruce, and starts without a degree; a test that
  // needs one sets it.
  e->GetDrevinaMN()->At(0)->GetPoskozeniMN()->SetNextElement(damage);
  damage->SetPropValue("POSKOZ_D", "1");
  auto* young = AddExportElement<TEtaz>(g->GetEtazMN(), "2");
  young->SetPropValue("ETAZ", "2");
  // The shares 100 and 0 go out as 99 and 1. Both rows have an area and a storey can carry one, so
  // each division leaves one kind and one area behind.
  for (auto [dr, share] : {std::pair<const char*, const char*>{"SM", "100"}, {"BK", "0"}}) {
    auto* z = new TZalesneni;
    young->GetZalesneniMN()->SetNextElement(z);
    z->SetPropValue("ZAL_DR", dr);
    z->SetPropValue("ZAL_DR_P", share);
    z->SetPropValue("ZAL_P", "0,5");
  }
  // Called for its effect: the storey then has a species set, though an empty one, and counts as
  // one row of PP.FST beside the three species rows.
  young->GetDrevinaMN();
  auto* b = AddExportElement<TBezlesi>(p->GetBezlesiMN(), "1");
  b->SetPropValue("BZL", "1");
  b->KU_KOD = ku;
  b->SetPropValue("BZL_P0", "0,3");
  b->SetPropValue("BZL_VYUZ", "Cesta k lesu");
  auto* j = AddExportElement<TJinyPozemek>(p->GetJinyPozemekMN(), "1");
  j->SetPropValue("JP", "1");
  j->KU_KOD = ku;
  j->SetPropValue("JP_P0", "0,2");
  j->SetPropValue("JP_VYUZ", "Louka u řeky");
  auto* s = AddExportElement<TOstatni>(p->GetOstatniMN(), "1");
  s->SetPropValue("OST", "1");
  s->KU_KOD = ku;
}

// The item lists choose the columns of each file. Tests depend on what is absent here: LVS, DR_CBP
// and BON_A are told as left behind, while VEK is listed and is not told.
const Lines kPPItems = {"LHC_KOD", "ODD", "DIL", "POR", "SDR_POR", "MAJ_KOD", "MAJ_DRUH", "KATEGORIE", "LES_OBL",
                        "POR_TEXT", "PSK", "PSK_P0", "PSK_V", "KU_KOD", "SLT", "PSK_TEXT", "ETAZ", "HS", "VEK",
                        "ZAKM", "ZAL_P", "ZAL_DR", "ZAL_DR_P", "DR_ZKR", "ZAST", "VYSKA", "TLOUSTKA", "POSKOZ_D",
                        "PROC_SOUS"};
const Lines kBZLItems = {"ODD", "DIL", "POR", "BZL", "KU_KOD", "BZL_P0", "BZL_VYUZ"};
const Lines kJPItems = {"ODD", "DIL", "POR", "JP", "KU_KOD", "JP_P0", "JP_VYUZ"};
const Lines kOSTItems = {"ODD", "DIL", "POR", "OST", "KU_KOD"};
// ETAT_TV is not listed, so a unit that has a value there gets it reported.
const Lines kLHCItems = {"LHC_KOD", "LHC_NAZ", "ETAT_TO", "LHP_TAX"};

struct ExportUnit : ::testing::Test {
  rtl::test::TempDir dir;
  TExportTestUnit unit;
  // Read while the fixture is constructed, before SetUp changes the separator, so TearDown can
  // restore the earlier one.
  char separator = rtl::DecimalSeparator();
  // The export's reports of what the files leave behind.
  std::vector<TTransferReport> reports;
  TTransferReportSink previousSink;

  void SetUp() override {
    // Without the code lists' own mensuration (a test installs it), whatever
    // the tests before left.
    SetCodeListServices(nullptr);
    // The sink captures this fixture, so TearDown must put the previous one back before the object
    // is destroyed.
    previousSink = SetTransferReportSink([this](const TTransferReport& r) { reports.push_back(r); });
    rtl::SetDecimalSeparator(',');
    RegisterExchangeClasses();
    RegisterPlanClasses();
    unit.adresar = rtl::ExcludeTrailingPathDelimiter(dir.Path());
    // The name of this file selects the output directory: with silvarex.ini the export writes to
    // ISKVR, with DAZ.INI to ISKVRLCR.
    unit.iniFile = "C:\\pqm\\silvarex.ini";
    unit.lhc->LHC_KOD = 1234;
    // The "@" would split the record, so the files and the unit read back have a blank in its
    // place.
    unit.lhc->LHC_NAZ = "Horní@les";
    unit.lhc->SetPropValue("LHP_TAX", "Čáp");
    // Must be set: with -1 the export stops with a message and writes no file.
    unit.lhc->ETAT_TO = 500;
    unit.Items(TExportFile::PP, kPPItems);
    unit.Items(TExportFile::BZL, kBZLItems);
    unit.Items(TExportFile::JP, kJPItems);
    unit.Items(TExportFile::OST, kOSTItems);
    unit.Items(TExportFile::LHC, kLHCItems);
    unit.Items(TExportFile::CPP, {"ODD", "PSK", "PAR_CIS"});
    unit.Items(TExportFile::CPB, {"ODD", "BZL", "PAR_CIS"});
    unit.Items(TExportFile::CPJ, {"ODD", "JP", "PAR_CIS"});
  }
  void TearDown() override {
    rtl::SetDecimalSeparator(separator);
    SetTransferReportSink(previousSink);
    SetCodeListServices(nullptr);
  }

  std::string Exchange() const { return dir.Path() + "ISKVR/"; }
};

}  // namespace

TEST_F(ExportUnit, CountsWalkTheSourceTheExportReads) {
  unit.divisions98.push_back([](TOddeleni& o) { FixtureDivision(o, 1, "12", 1, 600001); });
  unit.divisions97.push_back([](TOddeleni& o) { FixtureDivision(o, 1, "12", 1, 600001); });
  unit.divisions97.push_back([](TOddeleni& o) { FixtureDivision(o, 2, "12", 1, 600001); });
  // Three species rows and a storey with an empty species set.
  EXPECT_EQ(CountPPRows(unit), 4);
  // With no export running, the counts read the 1998 tables, which hold one division.
  EXPECT_EQ(unit.walked.back(), TExportSource::Paradox98);
  // While an export reads the 1997 tables, the counts walk them too.
  unit.ExportSource = TExportSource::Paradox97;
  // The 1997 source has two divisions with four rows each: three species rows and the storey with
  // the empty species set, 2 × 4 = 8.
  EXPECT_EQ(CountPPRows(unit), 8);
  EXPECT_EQ(CountBZLRows(unit), 2);
  EXPECT_EQ(CountJPRows(unit), 2);
  EXPECT_EQ(CountOSTRows(unit), 2);
  // Parcel parts are completed first: one per element without any.
  EXPECT_EQ(CountCPPRows(unit), 2);
  EXPECT_EQ(CountCPBRows(unit), 2);
  EXPECT_EQ(CountCPJRows(unit), 2);
  EXPECT_EQ(unit.walked.back(), TExportSource::Paradox97);
  // The divisions were freed after every pass.
  EXPECT_EQ(unit.lhc->GetCount() > 0 ? unit.lhc->FindByClass<TOddeleni>() : nullptr, nullptr);

  // Clearing the source returns the counts to the 1998 tables, now empty, so the result is 0 and
  // not an error.
  unit.ExportSource.reset();
  unit.divisions98.clear();
  EXPECT_EQ(CountPPRows(unit), 0);
  EXPECT_EQ(CountMajRows(unit), 0);
}

TEST_F(ExportUnit, OwnerGroupsAcrossDivisions) {
  unit.divisions98.push_back([](TOddeleni& o) { FixtureDivision(o, 1, "12", 1, 600001); });
  unit.divisions98.push_back([](TOddeleni& o) { FixtureDivision(o, 2, "12", 1, 600001); });
  unit.divisions98.push_back([](TOddeleni& o) { FixtureDivision(o, 3, "12", 2, 600002); });
  // Divisions 1 and 2 share owner 12, kind 1 and area 600001 and make one row. Division 3 differs
  // in kind and area and makes the second.
  EXPECT_EQ(CountMajRows(unit), 2);
  TEntity* groups = GetKatDleMaj(unit);
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->GetName(), "KatDleMaj");
  EXPECT_EQ(unit.Element()->FindByName("KatDleMaj"), groups);
  TElement* owner = groups->FindByName("12");
  ASSERT_NE(owner, nullptr);
  // A stand has no cadastral area: its group "___" is not counted.
  EXPECT_NE(owner->As<TEntity>()->FindByName("1")->As<TEntity>()->FindByName("___"), nullptr);
  EXPECT_EQ(unit.progress.front(), " Načítám majitele a katastry z oddělení 1");
  // Built once: a second count does not walk the source again.
  size_t walks = unit.walked.size();
  EXPECT_EQ(CountMajRows(unit), 2);
  // An unchanged number of walks proves that the second count used the tree kept under the unit.
  EXPECT_EQ(unit.walked.size(), walks);
}

TEST_F(ExportUnit, Export1999WritesItsFilesAndCatalogue) {
  unit.divisions98.push_back([](TOddeleni& o) { FixtureDivision(o, 1, "12", 1, 600001); });
  // Files an earlier 2000 export left are counted and listed.
  std::filesystem::create_directories(Exchange());
  // Each of these files is "@" and a line end, three bytes, which is why the catalogue line below
  // is expected to start with "CPJ.FST,3,".
  for (const char* old : {"CPB.FST", "CPJ.FST", "CPP.FST"}) dir.Write(std::string("ISKVR/") + old, "@\r\n");
  ExportFst98(unit);
  EXPECT_EQ(unit.prepared98, 1);
  EXPECT_TRUE(unit.clearedCti);
  EXPECT_FALSE(unit.ExportSource.has_value());
  for (const char* file : {"cis_003.FST", "cis_018.FST", "cis_030.FST", "MAJ.FST", "cis_051.FST", "cis_054.FST", "cis_055.FST",
                           "LHC.FST", "BZL.FST", "JP.FST", "OST.FST", "PP.FST", "KATALOG.FST"})
    EXPECT_TRUE(rtl::FileExists(Exchange() + file)) << file;
  for (const char* file : {"cis_031.FST", "cis_032.FST", "cis_056.FST"}) EXPECT_FALSE(rtl::FileExists(Exchange() + file)) << file;

  Lines katalog = FileLines(Exchange() + "KATALOG.FST");
  ASSERT_GE(katalog.size(), 3u);
  EXPECT_EQ(katalog[0], "1999");
  EXPECT_EQ(katalog[1], ",");
  // The first three lines are the year, a comma and the number of files; the rest are the listed
  // files.
  const size_t listed = katalog.size() - 3;
  EXPECT_EQ(katalog[2], rtl::IntToStr(static_cast<int64_t>(listed)));
  bool oldListed = false;
  for (size_t i = 3; i < katalog.size(); ++i) {
    const std::string line = katalog[i];
    EXPECT_EQ(rtl::AnsiUpperCase(line).find("KATALOG.FST"), std::string::npos);
    if (line.rfind("CPJ.FST,3,", 0) == 0) oldListed = true;
    // A line is name, size and date. The size is cut out between the first and the last comma and
    // compared with the file on disk, so the catalogue must be written after the files are
    // complete.
    const std::string name = line.substr(0, line.find(','));
    const std::string size = line.substr(name.size() + 1, line.rfind(',') - name.size() - 1);
    EXPECT_EQ(size, rtl::IntToStr(static_cast<int64_t>(std::filesystem::file_size(Exchange() + name)))) << line;
    EXPECT_EQ(line.size() - line.rfind(',') - 1, 10u) << line;  // dd.mm.yyyy
  }
  EXPECT_TRUE(oldListed);

  Lines cis018 = FileLines(Exchange() + "cis_018.FST");
  EXPECT_EQ(cis018, (Lines{"LHC", "2", "KOD", "POPIS", "@", "1", "1234@Horn" + Win1250LettersToCp852("í") + " les"}));

  Lines maj = FileLines(Exchange() + "MAJ.FST");
  // The 17 lines are "@", "&", the number of columns, 12 column names, the row count and one row.
  ASSERT_EQ(maj.size(), 17u);
  // This 12 is the number of columns, not the owner's code, which happens to be the same.
  EXPECT_EQ(maj[2], "12");
  EXPECT_EQ(maj[15], "1");
  EXPECT_EQ(maj[16], "1234@12@600001@*zz1*12@1@0@@@@@@");

  Lines lhc = FileLines(Exchange() + "LHC.FST");
  EXPECT_EQ(lhc.back(), "1234@Horn" + Win1250LettersToCp852("í") + " les@500@" + Win1250LettersToCp852("Čáp"));

  // Every header count equals the lines written.
  for (const char* file : {"PP.FST", "BZL.FST", "JP.FST", "OST.FST", "LHC.FST"}) {
    Lines lines = FileLines(Exchange() + file);
    ASSERT_GE(lines.size(), 4u) << file;
    // The number of names stands in the third line, then come the names, the row count and the
    // rows. With four names the count is at index 7 and the rows start at index 8.
    const size_t names = static_cast<size_t>(std::stoi(lines[2]));
    EXPECT_EQ(static_cast<size_t>(std::stoi(lines[3 + names])), lines.size() - 4 - names) << file;
  }
  // The walk's last line, before what the files leave behind is told.
  Lines walk;
  for (const std::string& line : unit.progress)
    if (line.rfind("Výměnné soubory nenesou sloupec ", 0) != 0) walk.push_back(line);
  EXPECT_EQ(walk.back(), "exportuji do PP.FST 1");
  // No division stays loaded.
  EXPECT_EQ(unit.lhc->GetOddeleniMN()->GetPocetPrvku(), 0);
}

// What the exchange files leave behind is told once per column, with its
// values over every division: a column no record file has (LVS, DR_CBP), a
// column of the files that the item lists leave out (BON_A, ETAT_TV), the
// afforestation rows beyond one kind and one area a storey; a column the
// files carry (VEK) or one without values (PLT) is not told.
// With the code lists' own coefficient sets, the beech's and the oak's
// table stocks cannot be computed: each export leaves them as the rows hold
// them and says so in one message, each set once, again in the next export.
TEST_F(ExportUnit, EveryExportTellsTheTableStocksItCouldNotCompute) {
  unit.divisions98.push_back([](TOddeleni& o) { FixtureDivision(o, 1, "12", 1, 600001); });
  SetCodeListServices(&CodeListLibraryServices());
  // The second run proves that the memory of sets already told lasts for one export only: the same
  // single message must come again.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    rtl::test::Responder().Expect(rtl::mrOk, CoefficientGapText(TCoefficientKind::TreeVolumes, 5) + "\n" +
                                                 CoefficientGapText(TCoefficientKind::TreeVolumes, 4));
    EXPECT_TRUE(ExportFst98(unit));
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  }
}

TEST_F(ExportUnit, TheExportTellsOnceEachColumnItLeavesBehind) {
  for (int odd : {1, 2})
    unit.divisions98.push_back([odd](TOddeleni& o) {
      FixtureDivision(o, odd, "12", 1, 600001);
      // Walks to the group by first elements; the unchecked casts hold because FixtureDivision
      // builds one compartment, one stand and one group.
      auto* g = static_cast<TPorostniSkupina*>(
          static_cast<TPorost*>(static_cast<TDilec*>(o.GetDilecMN()->Prvky()[0])->GetPorostMN()->Prvky()[0])
              ->GetPorostniSkupinaMN()
              ->Prvky()[0]);
      g->SetPropValue("LVS", "5");
      g->SetPropValue("VEK", "80");
      TDrevina* species = static_cast<TEtaz*>(g->GetEtazMN()->Prvky()[0])->GetDrevinaMN()->At(0);
      species->SetPropValue("DR_CBP", "12");
      species->SetPropValue("BON_A", "24");
    });
  unit.lhc->ETAT_TV = 300;
  ExportFst98(unit);
  std::vector<std::string> told;
  // Joins level, column and count into one text, so that a single comparison checks all three: two
  // divisions with one LVS each give "porostní skupina LVS 2".
  for (const TExportOmission& o : unit.Omissions) told.push_back(o.Level + " " + o.Column + " " + std::to_string(o.Values));
  auto has = [&](const std::string& line) { return std::find(told.begin(), told.end(), line) != told.end(); };
  EXPECT_TRUE(has("porostní skupina LVS 2"));
  EXPECT_TRUE(has("dřevina DR_CBP 2"));
  EXPECT_TRUE(has("dřevina BON_A 2"));
  EXPECT_TRUE(has("celek ETAT_TV 1"));
  EXPECT_TRUE(has("zalesnění ZAL_P 4")) << ::testing::PrintToString(told);  // two rows a division
  // The user is told once, in the export's report: a line a column with the
  // rows that held a value.
  ASSERT_EQ(reports.size(), 1u);
  // The report has one line for each omission gathered, so nothing is told twice or dropped on the
  // way.
  EXPECT_EQ(reports[0].Lines.size(), told.size());
  const std::vector<std::string>& reported = reports[0].Lines;
  EXPECT_NE(std::find(reported.begin(), reported.end(),
                      "Výměnné soubory nenesou sloupec LVS (porostní skupina), řádků s hodnotou: 2"),
            reported.end())
      << ::testing::PrintToString(reported);
  for (const std::string& line : told) {
    EXPECT_EQ(line.find(" VEK "), std::string::npos) << line;
    EXPECT_EQ(line.find(" PLT "), std::string::npos) << line;
  }
  // Not in the progress box, whose next line would replace it.
  for (const std::string& line : unit.progress) EXPECT_EQ(line.find("nenesou"), std::string::npos) << line;
}

// What a trip through the files changes beyond the columns no file carries,
// told with the rows it changes: texts whose characters code page 852 does
// not hold ("@", "&"), a stand's text of several lines, zero shares the
// export makes 1 (taken from the largest), the forest types of other land, storey shares computed
// again from the storeys' areas (70 % of a 2.00 ha group whose storey holds
// 1.50 ha comes back 75 %), damage degrees in tens, the cell colours of the
// source's tables; in the 2000 layout the volumes under bark in whole cubic
// metres (a beech's 272 m3 comes back 273 m3, 100 m3 comes back). What comes
// back as it was is not told.
TEST_F(ExportUnit, TheExportTellsWhatATripThroughTheFilesChanges) {
  struct TUnderBarkLists : TCodeListServices {
    // The leading :: calls the free function. Without it the name would find this member and the
    // call would recurse without end.
    int32_t ToUnderBark(int32_t value, const std::string& species) override { return ::ToUnderBark(value, species); }
    int32_t FromUnderBark(int32_t value, const std::string& species) override { return ::FromUnderBark(value, species); }
  } lists;
  SetCodeListServices(&lists);
  unit.Items(TExportFile::PP, {"PSK_P", "ETAZ_PS", "DR_ZAS_HA", "DR_ZAS_CEL", "POSKOZ_R"});
  // Colours are counted by table and not by division: three coloured rows stay three although two
  // divisions are exported.
  unit.coloured = {{"DREVINA", 3}, {"PS", 1}};
  for (int odd : {1, 2})
    unit.divisions98.push_back([odd](TOddeleni& o) {
      FixtureDivision(o, odd, "12", 1, 600001);
      auto* stand = static_cast<TPorost*>(static_cast<TDilec*>(o.GetDilecMN()->Prvky()[0])->GetPorostMN()->Prvky()[0]);
      // Only division 1 gets a second line, yet both stands are told for POR_TEXT, because the "@"
      // in the first line changes the text of each.
      if (odd == 1) stand->GetPOR_TEXT()->Add("druhý řádek");
      auto* g = static_cast<TPorostniSkupina*>(stand->GetPorostniSkupinaMN()->Prvky()[0]);
      // With 2 ha for the group, 1.5 ha of the old storey gives 75 % against its 70 and is told,
      // while 0.5 ha of the young one gives exactly its 25 % and is not. Two divisions make two
      // rows.
      g->SetPropValue("PSK_P", "2");
      auto* old = static_cast<TEtaz*>(g->GetEtazMN()->Prvky()[0]);
      auto* young = static_cast<TEtaz*>(g->GetEtazMN()->Prvky()[1]);
      old->ETAZ_PS = 1.5;
      old->PODIL_ET = 70;
      young->ETAZ_PS = 0.5;
      young->PODIL_ET = 25;
      TDrevina* beech = old->GetDrevinaMN()->At(1);
      beech->DR_ZAS_HA = 272;
      beech->DR_ZAS_CEL = 100;
      // 35 is not a full ten, so it cannot come back unchanged.
      old->GetDrevinaMN()->At(0)->GetPoskozeniMN()->At(0)->POSKOZ_R = 35;
      if (odd == 2) static_cast<TJinyPozemek*>(stand->GetJinyPozemekMN()->Prvky()[0])->SetPropValue("LT", "4B1");
    });
  struct TCase {
    const char* line;
    bool in1999, in2000;
  };
  // Each line is matched whole, count included. A line with false, false must be absent: "Čáp",
  // for instance, fits code page 852, and the 100 m3 come back the same.
  const TCase cases[] = {
      {"Výměnné soubory nesou sloupec LHC_NAZ (celek) v kódové stránce 852, beze změny se nevrátí řádků: 1", true, true},
      {"Výměnné soubory nesou sloupec LHP_TAX (celek) v kódové stránce 852, beze změny se nevrátí řádků: 1", false, false},
      {"Výměnné soubory nesou sloupec POR_TEXT (porost) jako jeden řádek v kódové stránce 852, beze změny se nevrátí "
       "řádků: 2",
       true, true},
      {"Výměnné soubory nesou sloupec PSK_TEXT (porostní skupina) v kódové stránce 852, beze změny se nevrátí řádků: 2",
       true, true},
      {"Výměnné soubory nesou sloupec JP_VYUZ (jiný pozemek) v kódové stránce 852, beze změny se nevrátí řádků: 2",
       false, false},
      // The shares 10, 0, 0 go as 8, 1, 1; 100, 0 as 99, 1.
      {"Sloupec ZAST (dřevina) upraví export (nulový podíl na 1), změní se řádků: 6", true, true},
      {"Sloupec ZAL_DR_P (zalesnění) upraví export (nulový podíl na 1), změní se řádků: 4", true, true},
      {"Výměnné soubory nenesou sloupec LT (jiný pozemek), řádků s hodnotou: 1", true, true},
      {"Sloupec PODIL_ET (etáž) se při importu dopočítá z ploch etáží, jinak vyjde řádků: 2", true, true},
      {"Výměnné soubory nesou sloupec POSKOZ_R (poškození) v desítkách procent, beze změny se nevrátí řádků: 2", true,
       true},
      {"Výměnné soubory nenesou barvy políček tabulky DREVINA, řádků s barvou: 3", true, true},
      {"Výměnné soubory nenesou barvy políček tabulky PS, řádků s barvou: 1", true, true},
      {"Výměnné soubory nesou sloupec DR_ZAS_HA (dřevina) pod kůrou v celých m3, beze změny se nevrátí řádků: 2", false,
       true},
      {"Výměnné soubory nesou sloupec DR_ZAS_CELK (dřevina) pod kůrou v celých m3, beze změny se nevrátí řádků: 2",
       false, false},
  };
  for (bool under : {false, true}) {
    SCOPED_TRACE(under ? "2000" : "1999");
    reports.clear();
    ModelSwitches().ObjemyBezKury = under;
    if (under) ExportFst2000(unit);
    else ExportFst98(unit);
    // Switched back before the first ASSERT, which would leave the test early and keep the
    // process-wide switch on for later tests.
    ModelSwitches().ObjemyBezKury = false;
    ASSERT_EQ(reports.size(), 1u);
    const std::vector<std::string>& lines = reports[0].Lines;
    for (const TCase& c : cases) {
      const bool told = std::find(lines.begin(), lines.end(), c.line) != lines.end();
      // Checks both directions: a loss that is not told fails, and so does a line about something
      // that returns unchanged.
      EXPECT_EQ(told, under ? c.in2000 : c.in1999) << c.line << "\n" << ::testing::PrintToString(lines);
    }
    // The heading shows the directory without its closing slash, hence the shortened text.
    EXPECT_EQ(reports[0].Heading, "Výměnné soubory v \"" + rtl::ShownPath(Exchange().substr(0, Exchange().size() - 1)) +
                                      "\" nepřenesou beze změny:");
  }
  // The services point to the local lists, which are gone by the time TearDown runs, so they are
  // cleared here.
  SetCodeListServices(nullptr);
}

TEST_F(ExportUnit, Export2000AddsTheParcelFiles) {
  unit.divisions98.push_back([](TOddeleni& o) { FixtureDivision(o, 1, "12", 1, 600001); });
  ExportFst2000(unit);
  // The 1999 export sets this flag; the 2000 export must leave it alone.
  EXPECT_FALSE(unit.clearedCti);
  for (const char* file : {"cis_031.FST", "cis_032.FST", "cis_056.FST", "CPB.FST", "CPJ.FST", "CPP.FST"})
    EXPECT_TRUE(rtl::FileExists(Exchange() + file)) << file;
  EXPECT_EQ(FileLines(Exchange() + "KATALOG.FST").front(), "2000");
  for (const char* file : {"CPP.FST", "CPB.FST", "CPJ.FST"}) {
    Lines lines = FileLines(Exchange() + file);
    // Eight lines are "@", "&", the number 3, three names, the row count and one row. The count is
    // thus at index 6 and the row, which starts with division 1, at index 7.
    ASSERT_EQ(lines.size(), 8u) << file;
    EXPECT_EQ(lines[6], "1") << file;  // one completed parcel part
    EXPECT_EQ(lines[7].substr(0, 2), "1@") << file;
  }
}

TEST_F(ExportUnit, MissingMaximumFellingStopsTheExport) {
  unit.lhc->ETAT_TO = -1;
  // A directory that does not exist yet: the export creates it with its exchange directory and
  // then stops before the first file.
  unit.adresar = dir.Path() + "data";
  rtl::test::Responder().Expect(1, "není zadana maximální těžba");
  ExportFst98(unit);
  ASSERT_EQ(rtl::test::Responder().Shown.size(), 1u);
  EXPECT_EQ(rtl::test::Responder().Shown[0],
            "Na datech \"" + unit.adresar + "\" není zadana maximální těžba. Použij program VOKA.");
  const std::string exchange = dir.Path() + "data/ISKVR";
  EXPECT_TRUE(std::filesystem::is_directory(exchange));
  EXPECT_TRUE(std::filesystem::is_empty(exchange));
}

TEST_F(ExportUnit, AFailedReadLeavesTheEarlierExportAsItWas) {
  std::filesystem::create_directories(Exchange());
  for (const char* old : {"PP.FST", "LHC.FST", "cis_003.FST"}) dir.Write(std::string("ISKVR/") + old, "@\r\n");
  unit.divisions98.push_back([](TOddeleni& o) { FixtureDivision(o, 1, "12", 1, 600001); });
  // The first division reads well and the second throws, so the failure comes when part of the
  // data has already been handled.
  unit.divisions98.push_back([](TOddeleni&) { throw Exception("Tabulka ODDELENI je poškozena"); });
  EXPECT_THROW(ExportFst98(unit), Exception);
  // The old one-line files must be intact, and below no new file may remain: a partial export must
  // not mix with the earlier one.
  for (const char* old : {"PP.FST", "LHC.FST", "cis_003.FST"}) EXPECT_EQ(FileLines(Exchange() + old), Lines{"@"}) << old;
  for (const char* file : {"BZL.FST", "JP.FST", "OST.FST", "MAJ.FST", "KATALOG.FST"})
    EXPECT_FALSE(rtl::FileExists(Exchange() + file)) << file;
  // The exception must also leave the unit ready for use: no division loaded, no source chosen, no
  // row counts held.
  EXPECT_EQ(unit.lhc->GetOddeleniMN()->GetPocetPrvku(), 0);
  EXPECT_FALSE(unit.ExportSource.has_value());
  EXPECT_TRUE(unit.HeldRowCounts.empty());
}

TEST_F(ExportUnit, EnterpriseItemFileHasItsOwnDirectoryAndNoOwners) {
  unit.iniFile = "C:\\pqm\\DAZ.INI";
  ExportFst98From97(unit);
  EXPECT_EQ(unit.prepared97, 1);
  const std::string exchange = dir.Path() + "ISKVRLCR/";
  EXPECT_TRUE(rtl::FileExists(exchange + "PP.FST"));
  EXPECT_FALSE(rtl::FileExists(exchange + "MAJ.FST"));
  EXPECT_FALSE(rtl::FileExists(exchange + "OST.FST"));  // no other areas in the 1997 tables
  // A unit without divisions: headers with the row count 0.
  Lines pp = FileLines(exchange + "PP.FST");
  // With no rows the header's row count is the last line of the file.
  EXPECT_EQ(pp.back(), "0");
}

namespace {

// Adds real code tables to the fixture. The base SetUp must run first, since it clears the
// services and registers the classes. The unit only borrows the code lists, which this fixture
// owns.
struct ExportCodeLists : ExportUnit {
  codelists::test::CodeListFolder folder;
  std::unique_ptr<TCiselnik> ciselnik;

  void SetUp() override {
    ExportUnit::SetUp();
    using codelists::test::F;
    using codelists::test::T;
    codelists::test::CreateTable(folder.Cis + "CIS_DREV.DB", {F("NKOD"), F("CKOD"), F("POPIS_CS", db::FieldType::Alpha, 30), F("POPIS_INT", db::FieldType::Alpha, 30)}, 1,
                                 {{T("1"), T("SM"), T("smrk ztepilý"), T("Picea abies")}});
    folder.CodeTable("DRUH_POZ.DB", {{"2", "orná půda"}});
    // The blank before the code and the "@" in the name are there for the export to remove: the
    // row goes out as "12@Oblast jedna".
    folder.CodeTable("Cis_LeOb.db", {{" 12", "Oblast@jedna"}});
    ciselnik.reset(new TCiselnik);
    unit.ciselnik = ciselnik.get();
  }
};

}  // namespace

TEST_F(ExportCodeLists, Layout1997NamesOnlyTheSpeciesList) {
  ExportFstFrom97(unit);
  Lines drev = FileLines(Exchange() + "cis_003.FST");
  // Nine lines are the list's name, the number of columns, four column names, "@", the row count
  // and one species.
  ASSERT_EQ(drev.size(), 9u);
  EXPECT_EQ(drev[0], "DREVINY");
  EXPECT_EQ(drev[1], "4");
  EXPECT_EQ(drev[2], Win1250LettersToCp852("Kód"));
  EXPECT_EQ(drev[7], "1");
  EXPECT_EQ(drev[8], "1@SM@" + Win1250LettersToCp852("smrk ztepilý") + "@Picea abies");
  Lines poz = FileLines(Exchange() + "cis_004.FST");
  ASSERT_GE(poz.size(), 6u);
  // In this layout the other lists keep the line for the name but leave it empty, so the positions
  // of the following lines do not move.
  EXPECT_EQ(poz[0], "");
  EXPECT_EQ(poz[3], Win1250LettersToCp852("Druh pozemku dle KN"));
  EXPECT_FALSE(rtl::FileExists(Exchange() + "cis_018.FST"));
  EXPECT_FALSE(rtl::FileExists(Exchange() + "cis_028.FST"));
  EXPECT_FALSE(rtl::FileExists(Exchange() + "LHC.FST"));
  // The 1997 catalogue has no year line and starts with the comma that is second in the newer
  // layouts.
  EXPECT_EQ(FileLines(Exchange() + "KATALOG.FST").front(), ",");
  // The 1999 layout names every list; the forest regions lose the blanks of their codes.
  ExportFst98From97(unit);
  EXPECT_EQ(FileLines(Exchange() + "cis_004.FST").front(), "DRUH_POZ");
  EXPECT_EQ(FileLines(Exchange() + "cis_016.FST").back(), "12@Oblast jedna");
}

TEST_F(ExportCodeLists, UnitCodeAndOwnersLayout) {
  TExportStandardCis_FST writer;
  auto* device = new TTextFileDevice;
  writer.SetDevice(device);
  device->SetFileName(dir.File("cis.FST"));
  writer.NazevCiselniku = "DRUH_POZ";
  // Setting the unit's code adds a leading LHC_KOD column: three names are written for the two
  // requested, and the row begins with 1234.
  writer.KodLHC = "1234";
  writer.GetSloupceCiselniku()->AddNameValue("KOD", "KOD");
  writer.GetSloupceCiselniku()->AddNameValue("POPIS", "POPIS");
  ciselnik->TableByName("tb_Druh_poz");  // opened on first read
  writer.SetInput(ciselnik->Class(TCiselnik::Tb_Druh_pozClass));
  writer.Execute();
  // The device is closed before the file is read, so that all its lines are on disk.
  device->Close();
  EXPECT_EQ(FileLines(dir.File("cis.FST")), (Lines{"DRUH_POZ", "3", "LHC_KOD", "KOD", "POPIS", "@", "1",
                                                   "1234@2@or" + Win1250LettersToCp852("ná půda")}));

  // The owners list has the data-file layout.
  codelists::test::CreateTable(folder.Cis + "MAJETKY.DB", {codelists::test::F("MAJ_KOD"), codelists::test::F("MAJ_NAZ", db::FieldType::Alpha, 30)}, 1,
                               {{codelists::test::T("12"), codelists::test::T("Obec@Lhota")}});
  db::TTable owners;
  owners.SetDatabaseName(folder.Cis);
  owners.SetTableName("MAJETKY");
  // The code lists are given a table that lives on this test's stack; it has to be taken away
  // again at the end because they outlive it.
  ciselnik->SetTable(TCiselnik::tb_Majetky, &owners);
  TExportStandardCis_FST majWriter;
  auto* majDevice = new TTextFileDevice;
  majWriter.SetDevice(majDevice);
  majDevice->SetFileName(dir.File("maj.FST"));
  majWriter.GetSloupceCiselniku()->AddNameValue("MAJ_KOD", "MAJ_KOD");
  majWriter.GetSloupceCiselniku()->AddNameValue("MAJ_NAZ", "MAJ_NAZ");
  majWriter.SetInput(ciselnik->Class(TCiselnik::Tb_MAjetkyClass));
  majWriter.Execute();
  majDevice->Close();
  // Unlike the other lists, this one starts with "@" and "&" and has no list name. Without KodLHC
  // there is no unit column either.
  EXPECT_EQ(FileLines(dir.File("maj.FST")), (Lines{"@", "&", "2", "MAJ_KOD", "MAJ_NAZ", "1", "12@Obec Lhota"}));
  ciselnik->SetTable(TCiselnik::tb_Majetky, nullptr);
}

namespace {

// Reads the exchange files into the plan tree as the import callers do.
void ImportExchangeFile(TLHC* lhc, const std::string& path, const std::string& name) {
  TPrenasecZeStandarduData reader(path);
  TImportStandardPP_FST importer;
  importer.SetLesniCelek(lhc);
  // The separator between multiple values comes from the file's header, so the reader has to be
  // built before the importer is set up.
  importer.Oddelovac = reader.OddelovacMeziNasobnymiHodnotami;
  importer.JmenoTextFile = name;
  importer.PUVOD_DAT_PP = "IS 98";
  reader.ReadRecord();
  while (!reader.GetKonec()) {
    // Both passes see the same record, first with Nastavuj on and then off; the next record is
    // read only after them.
    for (bool setup : {true, false}) {
      importer.Nastavuj = setup;
      importer.SetInput(&reader);
      importer.Execute();
    }
    reader.ReadRecord();
  }
}

Lines DataLines(const std::string& path) {
  // Skips the header, whose length depends on the number of names: with the seven BZL columns the
  // rows start at index 11. A file shorter than three lines throws from at() instead of reading
  // beyond the end.
  Lines lines = FileLines(path);
  const size_t names = static_cast<size_t>(std::stoi(lines.at(2)));
  return Lines(lines.begin() + static_cast<long>(4 + names), lines.end());
}

}  // namespace

TEST_F(ExportUnit, RoundTripThroughTheImport) {
  unit.divisions98.push_back([](TOddeleni& o) { FixtureDivision(o, 7, "12", 1, 600001); });
  ExportFst98(unit);

  // Import into a second unit, then write its division again.
  TExportTestUnit back;
  // The second unit gets the same columns in the same order, since the rows are compared as whole
  // lines. OST is neither copied nor imported here.
  for (TExportFile f : {TExportFile::PP, TExportFile::BZL, TExportFile::JP, TExportFile::LHC})
    for (int i = 0; i < unit.items[f]->GetStringListElement()->GetCount(); ++i)
      back.Items(f, {unit.items[f]->GetStringListElement()->GetNames(i)});
  for (const char* file : {"LHC.FST", "PP.FST", "BZL.FST", "JP.FST"}) ImportExchangeFile(back.lhc, Exchange() + file, file);
  TOddeleni* division = back.lhc->GetOddeleni();
  ASSERT_NE(division, nullptr);
  EXPECT_EQ(division->ODD, 7);

  // The import converts the planner's name back from code page 852.
  EXPECT_EQ(back.lhc->GetPropValue("LHP_TAX"), "Čáp");
  // The "@" of the original name is lost for good; the blank written in its place comes back.
  EXPECT_EQ(back.lhc->LHC_NAZ, "Horní les");
  TPorost* stand = back.lhc->AktualniPorostKdyzJe();
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(stand->GetPOR_TEXT_Vse_BezZavin(), "Porost u cesty");
  EXPECT_EQ(stand->LES_OBL, "31");

  rtl::test::TempDir again;
  back.adresar = rtl::ExcludeTrailingPathDelimiter(again.Path());
  for (auto [kind, file] : {std::pair<TExportFile, const char*>{TExportFile::PP, "PP.FST"},
                            {TExportFile::BZL, "BZL.FST"},
                            {TExportFile::JP, "JP.FST"}}) {
    // The cast gives the two inner branches a common type: pointers to the BZL and JP writers have
    // none between them, though both convert to the PP writer.
    std::unique_ptr<TExportStandardPP_FST> writer(kind == TExportFile::PP    ? new TExportStandardPP_FST
                                                  : kind == TExportFile::BZL ? static_cast<TExportStandardPP_FST*>(new TExportStandardBZL_FST)
                                                                             : new TExportStandardJP_FST);
    auto* device = new TTextFileDevice;
    writer->SetDevice(device);
    device->SetFileName(again.File(file));
    writer->Celek = &back;
    // The writer runs twice on one open device, first with the unit's element as input and then
    // with the division.
    writer->SetInput(back.Element());
    writer->Execute();
    writer->SetInput(division);
    writer->Execute();
    device->Close();
    // The first export already replaced the zero shares and the "@", so a second one must change
    // nothing more and give the same rows.
    EXPECT_EQ(DataLines(again.File(file)), DataLines(Exchange() + file)) << file;
  }
  // The zero shares came back non-zero; texts with their Czech letters.
  EXPECT_NE(DataLines(Exchange() + "PP.FST").at(1).find("@BK@1@"), std::string::npos);
  EXPECT_NE(DataLines(Exchange() + "JP.FST").at(0).find(Win1250LettersToCp852("Louka u řeky")), std::string::npos);
}
