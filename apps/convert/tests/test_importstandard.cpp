#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <sstream>

#include "MoventaTestSupport.h"
#include "codelists/MensurationCoefficients.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "UnitGenerator.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "moventa/ImportStandard.h"
#include "moventa/MainWindow.h"
#include "rtl/Dialogs.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "steps/StepWalk.h"
#include "store/Ovr98RowIO.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;
namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct StandardImport : TRoutineTest {
  std::string iskvr;
  void SetUp() override {
    TRoutineTest::SetUp();
    iskvr = data.fx.Home + "ISKVR";
    rtl::ForceDirectories(iskvr);
  }
};

const std::vector<std::string> kPP = {"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "ZAST"};
const std::vector<std::string> kBZL = {"ODD", "DIL", "POR", "BZL", "BZL_PLO"};
const std::vector<std::string> kJP = {"ODD", "DIL", "POR", "JP", "JP_PLO"};

}  // namespace

// PP holds divisions 1 and 3, BZL 1 and 2, JP 3: every division is stored
// once, in number order, division 2 through its unstocked land alone.
TEST_F(StandardImport, TheThreeStreamsMergeByDivision) {
  WriteDataFile(iskvr + "/PP.FST", kPP,
                {{"1", "A", "1", "1a/1", "1", "SM", "100"}, {"3", "B", "2", "2b/1", "1", "BK", "100"}});
  WriteDataFile(iskvr + "/BZL.FST", kBZL, {{"1", "A", "5", "1", "0.5"}, {"2", "C", "1", "2", "0.3"}});
  WriteDataFile(iskvr + "/JP.FST", kJP, {{"3", "B", "9", "1", "0.2"}});
  WriteDataFile(iskvr + "/LHC.FST", {"LHC_KOD", "LHC_KOD_ID", "LHC_NAZ"}, {{"123", "4", "Lesy"}});
  data.chooser.Directories = {data.Target};
  responder.Expect(1, "hotovo");
  EXPECT_TRUE(ImportStandard98(98, nullptr, iskvr, *unit));
  EXPECT_EQ(LinesStartingWith("Ulozeno oddeleni "),
            (std::vector<std::string>{"Ulozeno oddeleni 1", "Ulozeno oddeleni 2", "Ulozeno oddeleni 3"}));
  EXPECT_EQ(LinesStartingWith("Z IS KVR načítám oddělení "),
            (std::vector<std::string>{"Z IS KVR načítám oddělení 1", "Z IS KVR načítám oddělení 3"}));
  EXPECT_EQ(LinesStartingWith("Z IS KVR nastavuju BZL\"").size(), 2u);
  EXPECT_EQ(LinesStartingWith("Z IS KVR nastavuju JINY POZ \"").size(), 1u);
  EXPECT_TRUE(responder.AllAnswered());
  unit.reset();  // the module stays the unit's until then
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 3);
  EXPECT_EQ(CountRows(data.Target, "TB_LHC"), 1);
}

// A folder in which none of PP.FST, BZL.FST and JP.FST holds a record is
// refused with a message naming it before the target is chosen, created or
// emptied; the routine says nothing of a success, and the unit in the target
// stays as it was. One or two of the files missing is allowed.
TEST_F(StandardImport, AFolderWithoutRecordsIsRefusedBeforeTheTarget) {
  const std::string refused = "V adresáři ISKVR \"" + iskvr + "\" nejsou žádná data standardu (PP.FST, BZL.FST, JP.FST).";
  // Every file of the target directory, by name, with its bytes.
  const auto snapshot = [](const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = ReadBytes(e.path().string());
    return files;
  };
  const auto before = snapshot(data.fx.DataDir);
  struct Case {
    const char* what;
    bool pp, bzl, jp;  // the file is there (with no record)
  };
  const Case cases[] = {{"PP.FST and BZL.FST empty, JP.FST missing", true, true, false},
                        {"all three empty", true, true, true},
                        {"none of the three", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"PP.FST", "BZL.FST", "JP.FST"}) fs::remove(iskvr + "/" + name);
    if (c.pp) WriteDataFile(iskvr + "/PP.FST", kPP, {});
    if (c.bzl) WriteDataFile(iskvr + "/BZL.FST", kBZL, {});
    if (c.jp) WriteDataFile(iskvr + "/JP.FST", kJP, {});
    WriteDataFile(iskvr + "/LHC.FST", {"LHC_KOD", "LHC_KOD_ID", "LHC_NAZ"}, {{"123", "4", "Lesy"}});
    data.chooser.Directories = {data.fx.DataDir};
    for (auto run : {+[](TLesniCelek& u, const std::string& d) { return ImportStandard98(98, nullptr, d, u); },
                     +[](TLesniCelek& u, const std::string& d) { return ImportStandard2000(98, nullptr, nullptr, d, u); },
                     +[](TLesniCelek& u, const std::string& d) { return ImportStandard97(97, nullptr, d, u); }}) {
      try {
        run(*unit, iskvr);
        ADD_FAILURE() << "imported";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), refused);
      }
    }
    EXPECT_EQ(data.chooser.Directories.size(), 1u) << "a target was asked for";
    EXPECT_TRUE(LinesStartingWith("Ulozeno oddeleni ").empty());
  }
  unit.reset();
  EXPECT_EQ(snapshot(data.fx.DataDir), before);
  EXPECT_EQ(CountRows(data.fx.DataDir, "TB_ODD"), int(data.Divisions.size()));

  // Through the window: the message, and no word of a success.
  BindImportStandardRoutines();
  TFPrev_hl window(nullptr);
  window.FormCreate();
  window.FormShow();
  data.chooser.Searches.push_back({true, iskvr, {}});
  responder.Expect(1, refused);
  ui::test::Click(&window.Button("ButImp2000"));
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_NE(window.Edit1->Text(), "Import ze standardu 2000 proveden.");
  window.RecreateUnit();
  EXPECT_EQ(snapshot(data.fx.DataDir), before);

  // One file with a record is enough: the others may be empty or missing.
  fs::remove(iskvr + "/JP.FST");
  WriteDataFile(iskvr + "/PP.FST", kPP, {{"1", "A", "1", "1a/1", "1", "SM", "100"}});
  data.chooser.Directories = {data.Target};
  unit = std::make_unique<TLesniCelek>();
  unit->ProgressEdit = &lines;
  responder.Expect(1, "hotovo");
  EXPECT_TRUE(ImportStandard98(98, nullptr, iskvr, *unit));
  EXPECT_EQ(LinesStartingWith("Ulozeno oddeleni "), std::vector<std::string>{"Ulozeno oddeleni 1"});
  unit.reset();
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 1);
}

// A folder whose JP.FST is a link to a file of the user's, or a FIFO, while
// PP.FST holds records: refused with the file layer's message before the
// target is chosen, without waiting, and the button's text told as not
// carried out. In a child process with a deadline, so that a wait fails
// instead of hanging.
TEST_F(StandardImport, AJpThatIsNoRegularFileRefusesTheFolderWithoutWaiting) {
  WriteDataFile(iskvr + "/PP.FST", kPP, {{"1", "A", "1", "1a/1", "1", "SM", "100"}});
  WriteDataFile(data.fx.Home + "users.txt", kJP, {{"1", "A", "9", "1", "0.2"}});
  BindImportStandardRoutines();
  TFPrev_hl window(nullptr);
  window.FormCreate();
  window.FormShow();
  const auto before = TreeBytes(data.Target);
  const std::string jp = iskvr + "/JP.FST";
  for (bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "link");
    fs::remove(jp);
    if (fifo) ASSERT_EQ(::mkfifo(jp.c_str(), 0666), 0);
    else fs::create_symlink(data.fx.Home + "users.txt", jp);
    data.chooser.Searches = {{true, iskvr, {}}};
    data.chooser.Directories = {data.Target};
    const int status = rtl::test::InChildProcess([&] {
      ::alarm(120);
      responder.Expect(1, rtl::NotRegularFileText(jp));
      window.Edit1->SetText("");
      ui::test::Click(&window.Button("ButISdo98"));
      return (responder.AllAnswered() ? 0 : 1) + (window.Edit1->Text() == "Operace nebyla provedena" ? 0 : 2) +
             (data.chooser.Directories.size() == 1u ? 0 : 4) + (::testing::Test::HasFailure() ? 8 : 0);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(TreeBytes(data.Target) == before);
    EXPECT_EQ(fifo, fs::is_fifo(fs::symlink_status(jp)));
  }
  window.RecreateUnit();
  BindMoventaRoutine("ButISdo98", {});
}

// A folder whose JP.FST is a 1 GiB hole (a header line without an end):
// refused naming the file before a target is chosen, and the button's text
// told as not carried out, rather than an empty unit. In a child process
// whose allocations are capped, so that a read of the whole file fails.
TEST_F(StandardImport, AJpHoldingALineWithoutAnEndRefusesTheFolder) {
  SX_RUN_IN_CAPPED_CHILD(256);
  WriteDataFile(iskvr + "/PP.FST", kPP, {{"1", "A", "1", "1a/1", "1", "SM", "100"}});
  const std::string jp = iskvr + "/JP.FST";
  fs::remove(jp);
  const int fd = ::open(jp.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t(1) << 30), 0);
  ::close(fd);
  BindImportStandardRoutines();
  TFPrev_hl window(nullptr);
  window.FormCreate();
  window.FormShow();
  const auto before = TreeBytes(data.Target);
  data.chooser.Searches = {{true, iskvr, {}}};
  data.chooser.Directories = {data.Target};
  responder.Expect(1, DlouhyRadekText(jp, TPrenasecZeStandarduData::kMaxDelkaRadku));
  window.Edit1->SetText("");
  ui::test::Click(&window.Button("ButISdo98"));
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(window.Edit1->Text(), "Operace nebyla provedena");
  EXPECT_EQ(data.chooser.Directories.size(), 1u) << "a target was asked for";
  EXPECT_TRUE(TreeBytes(data.Target) == before);
  window.RecreateUnit();
  BindMoventaRoutine("ButISdo98", {});
}

TEST_F(StandardImport, AMissingDirectoryIsReported) {
  const auto refusedWith = [](const std::function<bool()>& run) {
    try {
      run();
    } catch (const Exception& e) {
      return e.Message();
    }
    return std::string("imported");
  };
  EXPECT_EQ(refusedWith([&] { return ImportStandard98(98, nullptr, data.fx.Home + "nic", *unit); }),
            "Adresář ISKVR \"" + data.fx.Home + "nic\" neexistuje.");
  EXPECT_TRUE(responder.AllAnswered());
}

// A cancelled folder question ends the routine as cancelled: no message (the
// responder fails on any), the status line tells it was not carried out.
TEST_F(StandardImport, ACancelledFolderQuestionEndsTheRoutineAsCancelled) {
  BindImportStandardRoutines();
  TFPrev_hl window(nullptr);
  window.FormCreate();
  window.FormShow();
  for (const char* name : {"ButISdo98", "ButImp2000"}) {
    SCOPED_TRACE(name);
    data.chooser.SearchRequests.clear();
    ui::test::Click(&window.Button(name));
    ASSERT_EQ(data.chooser.SearchRequests.size(), 1u);
    EXPECT_EQ(data.chooser.SearchRequests[0].Caption, "Vyhledej adresář IS KVR .");
    for (const TMoventaButton& b : MoventaButtons()) {
      if (std::string(b.Name) == name) {
        EXPECT_EQ(window.Edit1->Text(), MoventaFailureText(b));
      }
    }
    window.RecreateUnit();
  }
  EXPECT_TRUE(data.chooser.Titles.empty()) << "a target was asked for";
  for (const char* b : {"ButPrenasec", "ButISdo98", "ButImp2000", "ButzISdoUkvr", "Button9", "ButIsDoIIdcDaz"})
    BindMoventaRoutine(b, {});
}

// Moventa's main road end to end: a generated unit exported into exchange
// files, imported by the button into an empty 1998 directory and exported
// again, twice over. The import sets the table stocks from the growth tables,
// so the generator's drawn stocks (DR_ZAS_TAB of PP.FST) change on the first
// pass; from then on a unit goes in and comes out byte for byte the same.
TEST_F(StandardImport, ExportImportExportIsExactThroughTheWindow) {
  Tolerated = {kCoefficientGap};
  const std::string home = data.fx.Home + "gen";
  unitgen::TGeneratorRequest request;
  request.Seed = 7;
  request.StandGroups = 60;
  request.DataHome = SX_SAMPLE_DATA_DIR;
  request.Target = home + "/LHP/G1";
  request.Exchange = true;
  ASSERT_GE(unitgen::WriteGeneratedUnit(request), 3);
  // The program folder of the sample data's code lists, every module asking
  // for its directory.
  fs::create_directory_symlink(std::string(SX_SAMPLE_DATA_DIR) + "/ciselnik", home + "/CISELNIK");
  {
    rtl::TIniFile rdz(home + "/rdz.ini");
    rdz.WriteString("DATABASE", "MANAGER", "ANO");
  }
  struct THome {
    std::string saved = rtl::HomeFolder();
    explicit THome(const std::string& h) { rtl::SetHomeFolder(h); }
    ~THome() { rtl::SetHomeFolder(saved); }
  } programFolder(home + "/");

  BindImportStandardRoutines();
  TFPrev_hl window(nullptr);
  window.FormCreate();
  window.FormShow();
  // Imports the exchange files of `from` into the new directory `to` and exports it.
  auto roundTrip = [&](const std::string& from, const std::string& to) {
    rtl::ForceDirectories(to);
    CreateDataTables98(to);
    data.chooser.Searches.push_back({true, from + "/ISKVR", {}});
    data.chooser.Directories = {to};
    responder.Expect(1, "hotovo");
    window.RunButton("ButISdo98");
    EXPECT_EQ(window.Edit1->Text(), "Operace provedena");
    EXPECT_TRUE(responder.AllAnswered());
    window.RecreateUnit();  // frees the target module
    unitgen::WriteExchangeFiles(SX_SAMPLE_DATA_DIR, to);
  };
  roundTrip(request.Target, home + "/LHP/G2");
  roundTrip(home + "/LHP/G2", home + "/LHP/G3");
  for (const char* file : {"PP.FST", "BZL.FST", "JP.FST", "LHC.FST"}) {
    const std::string first = ReadBytes(request.Target + "/ISKVR/" + file);
    const std::string second = ReadBytes(home + "/LHP/G2/ISKVR/" + file);
    const std::string third = ReadBytes(home + "/LHP/G3/ISKVR/" + file);
    EXPECT_FALSE(first.empty()) << file;
    EXPECT_TRUE(second == third) << file;
    if (std::string(file) != "PP.FST") {
      EXPECT_TRUE(first == second) << file;
    }
  }
  for (const char* b : {"ButPrenasec", "ButISdo98", "ButImp2000", "ButzISdoUkvr", "Button9", "ButIsDoIIdcDaz"})
    BindMoventaRoutine(b, {});
}

// The other areas of OST.FST come in with the stand-group files, a division
// that only they name among them; ETAT comes from LHC.FST; every storey's
// share from its area; a column no rule reads is told once.
TEST_F(StandardImport, OtherAreasTheAllowableCutAndStoreySharesComeIn) {
  WriteDataFile(iskvr + "/PP.FST", {"ODD", "DIL", "POR", "PSK", "PSK_P", "ETAZ", "ETAZ_PS", "DR_ZKR", "ZAST"},
                {{"1", "A", "2", "1a", "2.00", "1", "1.50", "SM", "100"},
                 {"1", "A", "2", "1a", "2.00", "2", "0.50", "BK", "100"},
                 {"1", "A", "2", "2a", "1.00", "1", "1.00", "SM", "100"}});
  WriteDataFile(iskvr + "/OST.FST", {"ODD", "DIL", "POR", "OST", "OST_P", "OST_VYUZ"},
                {{"1", "A", "1", "1", "0.12", "cesta"}, {"2", "B", "3", "1", "0.30", "louka"}});
  WriteDataFile(iskvr + "/LHC.FST", {"LHC_KOD", "LHC_NAZ", "ETAT", "NECO"}, {{"123", "Lesy", "8300", "x"}});
  WriteDataFile(iskvr + "/BZL.FST", kBZL, {});
  WriteDataFile(iskvr + "/JP.FST", kJP, {});
  data.chooser.Directories = {data.Target};
  responder.Expect(1, "hotovo");
  EXPECT_TRUE(ImportStandard98(98, nullptr, iskvr, *unit));
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(LinesStartingWith("Ulozeno oddeleni "),
            (std::vector<std::string>{"Ulozeno oddeleni 1", "Ulozeno oddeleni 2"}));
  EXPECT_EQ(LinesStartingWith("Sloupec "), (std::vector<std::string>{"Sloupec NECO souboru LHC.FST se do dat nenačítá."}));
  unit.reset();
  {
    std::unique_ptr<TOvr98> m = OpenModule98(data.Target);
    TLHC lhc;
    NactiLHC_DB98(&lhc, *m);
    EXPECT_EQ(lhc.ETAT, 8300);
  }
  // Stand, its other areas' uses, and its groups' storey shares.
  std::vector<std::string> read;
  for (const auto& division : ReadDivisions(data.Target))
    for (TElement* d : division->GetDilecMN()->Prvky())
      for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky()) {
        auto* stand = static_cast<TPorost*>(p);
        std::string line = std::to_string(division->ODD) + rtl::Trim(static_cast<TDilec*>(d)->DIL) + rtl::Trim(stand->POR);
        for (TElement* o : stand->GetOstatniMN()->Prvky()) line += " " + o->GetPropValue("OST_VYUZ");
        for (TElement* g : stand->GetPorostniSkupinaMN()->Prvky()) {
          line += " " + rtl::Trim(static_cast<TPorostniSkupina*>(g)->PSK) + ":";
          for (TElement* e : static_cast<TPorostniSkupina*>(g)->GetEtazMN()->Prvky())
            line += " " + std::to_string(static_cast<TEtaz*>(e)->PODIL_ET);
        }
        read.push_back(line);
      }
  EXPECT_EQ(read, (std::vector<std::string>{"1A1 cesta", "1A2 1a: 75 25 2a: 100", "2B3 louka"}));
}

// A file that carries the storeys' shares gives them as they are.
TEST_F(StandardImport, StoreySharesTheFileCarriesAreKept) {
  WriteDataFile(iskvr + "/PP.FST", {"ODD", "DIL", "POR", "PSK", "PSK_P", "ETAZ", "ETAZ_PS", "PODIL_ET", "DR_ZKR"},
                {{"1", "A", "1", "1a", "2.00", "1", "1.50", "60", "SM"}, {"1", "A", "1", "1a", "2.00", "2", "0.50", "40", "BK"}});
  data.chooser.Directories = {data.Target};
  responder.Expect(1, "hotovo");
  EXPECT_TRUE(ImportStandard98(98, nullptr, iskvr, *unit));
  unit.reset();
  std::vector<std::unique_ptr<TOddeleni>> divisions = ReadDivisions(data.Target);
  ASSERT_EQ(divisions.size(), 1u);
  auto* dil = static_cast<TDilec*>(divisions[0]->GetDilecMN()->Prvky().at(0));
  auto* por = static_cast<TPorost*>(dil->GetPorostMN()->Prvky().at(0));
  auto* group = static_cast<TPorostniSkupina*>(por->GetPorostniSkupinaMN()->Prvky().at(0));
  std::vector<int32_t> shares;
  for (TElement* e : group->GetEtazMN()->Prvky()) shares.push_back(static_cast<TEtaz*>(e)->PODIL_ET);
  EXPECT_EQ(shares, (std::vector<int32_t>{60, 40}));
}

// The import computes each row's table stock again; a row whose stock cannot
// be computed (beech: no coefficient sets; fir: no stock polynomial) keeps the
// one the file carries, in both editions over the 1998 layout, and each
// import says so. Group 14 and a spruce below the size limit give a computed 0.
TEST_F(StandardImport, TableStocksThatCannotBeComputedAreKept) {
  WriteDataFile(iskvr + "/PP.FST",
                {"ODD", "DIL", "POR", "PSK", "PSK_P", "ETAZ", "ETAZ_PS", "DR_ZKR", "ZAST", "TLOUSTKA", "VYSKA", "DR_ZAS_TAB"},
                {{"1", "A", "1", "1a", "2.00", "1", "2.00", "SM", "40", "30", "25", "111"},
                 {"1", "A", "1", "1a", "2.00", "1", "2.00", "JD", "20", "30", "25", "222"},
                 {"1", "A", "1", "1a", "2.00", "1", "2.00", "BK", "20", "30", "25", "333"},
                 {"1", "A", "1", "1a", "2.00", "1", "2.00", "XYZ", "20", "30", "25", "444"},
                 {"1", "A", "1", "2a", "1.00", "1", "1.00", "SM", "100", "8", "5", "555"}});
  WriteDataFile(iskvr + "/BZL.FST", kBZL, {});
  WriteDataFile(iskvr + "/JP.FST", kJP, {});
  // Each edition into an empty target: a target never takes a division it holds.
  const std::string empty2000 = data.NewLayout("U2000");
  for (bool edition2000 : {false, true}) {
    SCOPED_TRACE(edition2000 ? "2000" : "1998");
    const std::string target = edition2000 ? empty2000 : data.Target;
    data.chooser.Directories = {target};
    // Each import tells the sets it could not use, once each, before its end.
    responder.Expect(1, CoefficientGapText(TCoefficientKind::StockPolynomial, 3) + "\n" +
                            CoefficientGapText(TCoefficientKind::TreeVolumes, 5));
    responder.Expect(1, "hotovo");
    if (edition2000) EXPECT_TRUE(ImportStandard2000(98, nullptr, nullptr, iskvr, *unit));
    else EXPECT_TRUE(ImportStandard98(98, nullptr, iskvr, *unit));
    EXPECT_TRUE(responder.AllAnswered());
    unit.reset();
    std::map<std::string, int32_t> stocks;
    for (const auto& division : ReadDivisions(target))
      steps::ForEachSpeciesRow(*division, [&](TEtaz& storey, TDrevina& row) {
        stocks[rtl::Trim(storey.OwnerPorostniSkupina()->PSK) + " " + rtl::Trim(row.DR_ZKR)] = row.ZAS_TAB_HA;
      });
    ASSERT_EQ(stocks.size(), 5u);
    EXPECT_GT(stocks["1a SM"], 111);  // computed
    // The 2000 edition carries the stocks under bark: kept, they come over bark.
    EXPECT_EQ(stocks["1a JD"] > 222, edition2000);
    EXPECT_EQ(stocks["1a BK"] > 333, edition2000);
    if (!edition2000) {
      EXPECT_EQ(stocks["1a JD"], 222);
      EXPECT_EQ(stocks["1a BK"], 333);
    }
    EXPECT_EQ(stocks["1a XYZ"], 0);
    EXPECT_EQ(stocks["2a SM"], 0);
    unit = std::make_unique<TLesniCelek>();
    unit->ProgressEdit = &lines;
  }
}
