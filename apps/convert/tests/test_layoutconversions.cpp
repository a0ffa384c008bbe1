#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unistd.h>

#include "MoventaTestSupport.h"
#include "Ovr98StructureSupport.h"
#include "Ovr97Fixture.h"
#include "Ovr98TreeCompare.h"
#include "db/Aliases.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/TableFile.h"
#include "exchange/FU_DTB_LES.h"
#include "exchange/LHPDatabase.h"
#include "exchange/SqlUnitWriter.h"
#include "exchange/TransferReport.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "moventa/IdcTransfers.h"
#include "moventa/LayoutConversions.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "store/Ovr97Division.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/Ovr98Sample.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

namespace {

struct TlhCopy : TRoutineTest {
  void SetUp() override {
    // The fixture's management-set folder has no model files: their messages
    // are expected; the texts' own messages are counted by the tests.
    Tolerated = {".QAV\" neexistuje.", " se vyskytuje více textů."};
    TRoutineTest::SetUp();
  }
  // A text record of a stand of division `odd`, compartment `dil`.
  static TOwPopisText* Record(int odd, const std::string& dil, const std::string& text) {
    auto* r = new TOwPopisText;
    std::string number = std::to_string(odd);
    while (number.size() < 3) number = " " + number;
    r->Lines[0] = "        " + number + dil;
    for (int i = 1; i < 9; ++i) r->Lines[i] = text;
    return r;
  }
};

}  // namespace

TEST_F(TlhCopy, WithoutTextsTheCopyEqualsTheSource) {
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  TOwPopisTextMN texts;
  CopyWithTlhTexts(*unit, &texts);
  EXPECT_FALSE(unit->BezBarev);
  EXPECT_FALSE(unit->HasOvr98());
  EXPECT_EQ(ReadDivisions(data.fx.DataDir).size(), 3u);
  const std::vector<std::string> differences = CompareDirectories(data.fx.DataDir, data.Target);
  EXPECT_TRUE(differences.empty()) << (differences.empty() ? "" : differences.front());
}

// Two records for the stands of one compartment: every stand of it is
// reported, and the stand texts of the copy come from the first record.
TEST_F(TlhCopy, TwoRecordsForOneStandAreReported) {
  std::vector<std::unique_ptr<TOddeleni>> source = ReadDivisions(data.fx.DataDir);
  ASSERT_FALSE(source.empty());
  TOddeleni& division = *source.front();
  TDilec* compartment = division.GetDilec();
  ASSERT_NE(compartment, nullptr);
  ASSERT_EQ(compartment->DIL.size(), 1u);
  TPorost* stand = compartment->GetPorost();
  ASSERT_NE(stand, nullptr);
  TOwPopisTextMN texts;
  texts.SetNextElement(Record(division.ODD, compartment->DIL, "prvni"));
  texts.SetNextElement(Record(division.ODD, compartment->DIL, "druhy"));
  const int stands = compartment->GetPorostMN()->GetPocetPrvku();
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  CopyWithTlhTexts(*unit, &texts);
  // One message of the copy, a line for each stand of the compartment.
  std::vector<std::string> reported;
  for (const std::string& text : responder.Shown) {
    if (text.rfind("Pro porost ", 0) != 0) continue;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) reported.push_back(line);
  }
  ASSERT_EQ(static_cast<int>(reported.size()), stands);
  const std::string expected = stand->GetCeleOznaceni().substr(std::string("Porost: ").size()) + " se vyskytuje více textů.";
  EXPECT_EQ(reported.front().substr(reported.front().size() - expected.size()), expected);
  std::vector<std::unique_ptr<TOddeleni>> copy = ReadDivisions(data.Target);
  ASSERT_EQ(copy.size(), source.size());
  TPorost* copied = copy.front()->DilecJmenem(compartment->DIL)->GetPorost();
  const std::string text = copied->GetPOR_TEXT()->GetText();
  EXPECT_NE(text.find("Popis porostu: prvni"), std::string::npos) << text;
  EXPECT_EQ(text.find("druhy"), std::string::npos);
}

namespace {

// A 1997 directory (its own home folder's code tables copied beside the
// 1998 fixture's) and the 1998 unit of three divisions.
struct Layouts : ::testing::Test {
  store::test::Ovr97Fixture fx97;  // made first: the 1998 fixture's home is the program folder
  TMoventaData data;
  rtl::TScriptedResponder responder;
  TKeptLines lines;
  std::unique_ptr<TLesniCelek> unit = std::make_unique<TLesniCelek>();
  void SetUp() override {
    CopyMissingFiles(fx97.CisDir, data.fx.CisDir);
    // The 1997 writer stores the wood quality into a number column, which
    // refuses the letters of the 1998 layout: the fixture has none.
    {
      rtl::TIniFile rdz(data.fx.Home + "rdz.ini");
      rdz.WriteString("DATABASE", "MANAGER", "NE");
      TOvr98 module;
      module.FormCreate();
      for (module.TB_DR.First(); !module.TB_DR.Eof(); module.TB_DR.Next()) {
        module.TB_DR.Edit();
        module.TB_DR.FieldByName("DR_KVAL").SetAsString("");
        module.TB_DR.Post();
      }
      module.PostAndCloseDataTables();
      rdz.WriteString("DATABASE", "MANAGER", "ANO");
    }
    SetOvr97Factory([] { return std::make_unique<TOvr97DataModule>(); });
    rtl::SetUserInteraction(&responder);
    responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    unit->ProgressEdit = &lines;
  }
  void TearDown() override {
    unit.reset();
    SetOvr97Factory(nullptr);
    rtl::SetUserInteraction(nullptr);
  }
  int Divisions97() const { return static_cast<int>(db::TableFile::Open(fx97.Data("ODDELENI.DB"))->RecordCount()); }
};

}  // namespace

// The 1998 source is asked for on every run: after the first one DATA names
// the 1997 target (the 1997 module keeps its directory there), which the
// second run must not take as its source. A second run into the same 1997
// directory finds the divisions there and stores none of them twice.
TEST_F(Layouts, Convert98To97AsksForItsSourceAndStoresNoDivisionTheTargetHolds) {
  ASSERT_EQ(Divisions97(), 0);
  for (int run = 1; run <= 2; ++run) {
    data.chooser.Titles.clear();
    data.chooser.Directories = {data.fx.DataDir, fx97.DataDir};
    if (run == 2) responder.Expect(rtl::mrOk, "Cílová data už obsahují oddělení ");
    Convert98To97(*unit);
    EXPECT_TRUE(responder.AllAnswered());
    ASSERT_FALSE(data.chooser.Titles.empty());
    EXPECT_EQ(data.chooser.Titles.front(), "Vyhledej adresář dat silvarexu ze kterého budeš načítat.");
    EXPECT_TRUE(data.chooser.Directories.empty());
    EXPECT_FALSE(unit->HasOvr97());
    EXPECT_FALSE(unit->HasOvr98());
    EXPECT_EQ(Divisions97(), 3);
  }
  EXPECT_EQ(data.Rdz("DATA"), "PATH=" + fx97.DataDir);
}

// A received division among the source's: 40 stand groups of one ID over 40
// storeys of one ID (followed link by link, 1,600 storeys into the target).
// The conversion refuses it, told once, and converts the others.
TEST_F(Layouts, Convert98To97RefusesADivisionWhoseRowsShareAnIdAndConvertsTheOthers) {
  auto rows = [](const std::string& path) { return db::TableFile::Open(path, db::OpenMode::ReadOnly)->RecordCount(); };
  const int64_t storeys = rows(data.fx.Data("ETAZ.DB"));
  store::test::Ovr98Fixture::AddSharedIdDivision(data.fx.DataDir, 50, 40, 900000);
  data.chooser.Directories = {data.fx.DataDir, fx97.DataDir};
  responder.Expect(rtl::mrOk,
                   "Tabulka PS.DB obsahuje více řádků se stejným ID 900004 (oddělení 50); data nelze převzít.");
  Convert98To97(*unit);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(Divisions97(), 3);
  // The storeys of the three divisions, none of the received one.
  EXPECT_EQ(rows(fx97.Data("ETAZ.DB")), storeys);
}

// A 1997 folder chosen as the 1998 source is refused before the 1998 module
// opens anything there: every file of it stays as it was.
TEST_F(Layouts, Convert98To97RefusesA1997FolderAsItsSource) {
  data.chooser.Directories = {data.fx.DataDir, fx97.DataDir};
  Convert98To97(*unit);
  ASSERT_EQ(Divisions97(), 3);
  const auto before = store::test::FolderBytes(fx97.DataDir);
  const auto phsBefore = store::test::FolderBytes(fx97.PhsDir);
  data.chooser.Directories = {fx97.DataDir};
  try {
    Convert98To97(*unit);
    ADD_FAILURE() << "the 1997 folder was opened as a 1998 source";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("obsahuje data silvarexu 97"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(unit->HasOvr98());
  EXPECT_TRUE(store::test::FolderBytes(fx97.DataDir) == before);
  EXPECT_TRUE(store::test::FolderBytes(fx97.PhsDir) == phsBefore);
}

// The 1997 tables have the names of the 1998 ones: the 1998 directory chosen
// as the 1997 target is refused (told, or the 1997 module cannot open its
// tables there), and nothing of it changes.
TEST_F(Layouts, Convert98To97RefusesItsOwnSourceDirectory) {
  const auto before = store::test::FolderBytes(data.fx.DataDir);
  data.chooser.Directories = {data.fx.DataDir, data.fx.DataDir};
  std::vector<std::string> shown;
  responder.OnUnexpected = [&](const std::string& text) { shown.push_back(text); };
  bool raised = false;
  try {
    Convert98To97(*unit);
  } catch (const std::exception&) {
    raised = true;
  }
  EXPECT_TRUE(raised || shown == std::vector<std::string>{"Zdrojový adresář musí být různý od adresáře do kterého se "
                                                          "bude ukládat."});
  EXPECT_FALSE(unit->HasOvr97());
  EXPECT_TRUE(store::test::FolderBytes(data.fx.DataDir) == before);
}

// The bark question decides the under-bark mode of every division read; the
// switch has its old value afterwards, whatever the answer.
TEST_F(Layouts, Convert97To98AsksAboutBark) {
  data.chooser.Directories = {data.fx.DataDir, fx97.DataDir};
  Convert98To97(*unit);
  ASSERT_EQ(Divisions97(), 3);
  for (const bool answer : {true, false}) {
    ModelSwitches().ObjemyBezKury = !answer;
    lines.Lines.clear();
    data.chooser.Directories = {fx97.DataDir, data.Target};
    responder.Expect(answer ? rtl::mrYes : rtl::mrNo, "Jsou data silvarexu97 odkorněná?");
    Convert97To98(*unit);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(ModelSwitches().ObjemyBezKury, !answer);
    EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 3);
    int stored = 0;
    for (const std::string& l : lines.Lines) stored += l.rfind("Do silvarexu 98 uloženo oddělení : ", 0) == 0;
    EXPECT_EQ(stored, 3);
    ASSERT_FALSE(lines.Lines.empty());
    EXPECT_EQ(lines.Lines.back(), " Pred konec ");
  }
}

// A target folder without the tables (made by hand, not by "Vytvoř nový
// adresář") is refused in words that say so, before anything is written.
TEST_F(Layouts, AnEmptyTargetFolderIsRefusedBeforeAnythingIsWritten) {
  data.chooser.Directories = {data.fx.DataDir, fx97.DataDir};
  Convert98To97(*unit);
  ASSERT_EQ(Divisions97(), 3);
  const std::string empty = data.fx.Home + "NOVY";
  ASSERT_TRUE(rtl::ForceDirectories(empty));
  data.chooser.Directories = {fx97.DataDir, empty};
  responder.OnUnexpected = [](const std::string&) {};
  try {
    Convert97To98(*unit);
    ADD_FAILURE() << "an empty folder was taken as the target";
  } catch (const std::exception& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("neobsahuje data silvarexu"), std::string::npos) << text;
    EXPECT_NE(text.find("Vytvoř nový adresář"), std::string::npos) << text;
  }
  EXPECT_TRUE(std::filesystem::is_empty(empty));
}

// The 1997 layout into the SQL database (an SQLite file of the schema): the
// header once, every division with its stands.
TEST_F(Layouts, The1997LayoutIntoTheSqlDatabase) {
  data.chooser.Directories = {data.fx.DataDir, fx97.DataDir};
  Convert98To97(*unit);
  ASSERT_EQ(Divisions97(), 3);
  UseSqlitePlanDatabase(data.fx.Home);
  responder.Expect(rtl::mrOk, "Vyběr database LHP", SqlitePlanLogin());
  lines.Lines.clear();
  data.chooser.Directories = {fx97.DataDir};
  Transfer97ToIdc(*unit);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(unit->HasOvr97());
  ASSERT_FALSE(lines.Lines.empty());
  EXPECT_EQ(lines.Lines.back(), "Operace provedena");
  int read = 0;
  for (const std::string& l : lines.Lines) read += l.rfind("Z silvarexu 97 načteno oddělení ", 0) == 0;
  EXPECT_EQ(read, 3);
  TFU_DTB_LES* form = unit->GetFUDtbLes();
  form->LHP_DATABASE.Commit();
  db::TQuery q;
  q.SetDatabaseName(form->LHP_DATABASE.GetDatabaseName());
  q.SQL.Add("select count(distinct ODD) from POROST");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 3);
  q.Close();
  unit->FreeFUDtbLes();
  db::SetAliasFile("");
}

// ---- Round trips: a unit taken into the 1997 layout or the SQL database and
// back into the 1998 layout, compared with the unit passed through the 1998
// reader and writer alone (the frame copy): every value the 1997 layout or
// the schema has a place for comes back.

namespace {

namespace fs = std::filesystem;

// A trip: the values its target has no place for, the child sets it does
// not carry, whether other areas come back. Other land and other areas hang
// under the division in the 1997 layout and come back under its first stand:
// they are compared division by division, each kind in the order stored.
// PODIL_ET comes from the storeys' areas (checked by the rule), Vazba is a
// row's link to its parent's row.
struct TTrip {
  std::set<std::string> Skipped;
  std::set<std::string> SkippedSets;
  bool OtherAreas;
};
TTrip Trip1997() {
  TTrip t{{"PODIL_ET", "PUVOD_DAT", "Vazba"}, {"TJinyPozemekMN", "TOstatniMN"}, true};
  for (const std::string& name : Ovr97PropertiesNotHeld()) t.Skipped.insert(name);
  return t;
}
TTrip TripSql() {
  TTrip t{{"PODIL_ET", "MAJ_DRUH", "Vazba"}, {"TJinyPozemekMN", "TOstatniMN", "TZvlStMN"}, false};
  for (const std::string& name : SqlPropertiesNotHeld()) t.Skipped.insert(name);
  return t;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A difference the target's type or width explains: dates compared as
// dates, the name of the unit at 30 characters, a quality that is no number
// where the 1997 layout holds a number, an empty SDR_POR the schema stores
// as "N".
bool Explained(const std::string& property, const std::string& frame, const std::string& target) {
  if (DayMonthYear(frame) == DayMonthYear(target)) return true;
  // No value either way: empty and zero.
  if (!HoldsTransferValue(frame) && !HoldsTransferValue(target)) return true;
  if (property == "LHC_NAZ") return frame.substr(0, 30) == target;
  if (property == "DR_KVAL") return !AllDigits(frame) && target.empty();
  if (property == "SDR_POR") return frame.empty() && target == "N";
  return false;
}

// The differences of two copies of a unit, counted by property.
struct TTripDifferences {
  std::map<std::string, int> Count;
  std::map<std::string, std::string> Example;
  void Add(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      const size_t colon = line.find(": ");
      const std::string where = line.substr(0, colon);
      const size_t dot = where.rfind('.');
      const std::string key = dot == std::string::npos ? where.substr(where.rfind('/') + 1) : where.substr(dot + 1);
      const std::string values = colon == std::string::npos ? std::string() : line.substr(colon + 2);
      const size_t slash = values.find(" / ");
      if (dot != std::string::npos && slash != std::string::npos &&
          Explained(key, values.substr(0, slash), values.substr(slash + 3)))
        continue;
      if (Count[key]++ == 0) Example[key] = line;
    }
  }
  std::string Text() const {
    std::string out;
    for (const auto& [key, n] : Count) out += key + " " + std::to_string(n) + "x, e.g. " + Example.at(key) + "\n";
    return out;
  }
};

std::vector<TPorost*> StandsOf(TOddeleni& division) {
  std::vector<TPorost*> out;
  for (TElement* c : division.GetDilecMN()->Prvky())
    for (TElement* s : static_cast<TDilec*>(c)->GetPorostMN()->Prvky()) out.push_back(static_cast<TPorost*>(s));
  return out;
}

// The division's other land, then (when the trip carries them) its other areas.
std::vector<TElement*> LandOf(TOddeleni& division, bool otherAreas) {
  std::vector<TElement*> out;
  for (TPorost* stand : StandsOf(division))
    for (TElement* e : stand->GetJinyPozemekMN()->Prvky()) out.push_back(e);
  for (TPorost* stand : StandsOf(division))
    for (TElement* e : otherAreas ? stand->GetOstatniMN()->Prvky() : std::vector<TElement*>{}) out.push_back(e);
  return out;
}

// Storeys whose share is not the one of their area: round(ETAZ_PS / the
// group's area x 100), 100 for a single storey.
std::vector<std::string> SharesOffTheirAreas(TOddeleni& division) {
  std::vector<std::string> out;
  for (TPorost* stand : StandsOf(division))
    for (TElement* g : stand->GetPorostniSkupinaMN()->Prvky()) {
      auto* group = static_cast<TPorostniSkupina*>(g);
      std::vector<TElement*> storeys = group->GetEtazMN()->Prvky();
      for (TElement* e : storeys) {
        auto* storey = static_cast<TEtaz*>(e);
        const double area = group->GetPlocha();
        const int expected = storeys.size() == 1 || area < 0.001 ? 100 : int(std::lround(storey->ETAZ_PS / area * 100));
        if (storey->PODIL_ET != expected) out.push_back(storey->GetCeleOznaceni());
      }
    }
  return out;
}

struct LayoutRoundTrips : Layouts {
  void TearDown() override {
    db::SetAliasFile("");
    Layouts::TearDown();
  }

  // The unit of the fixture's directory replaced by the sample unit.
  void UseSampleUnit() {
    for (const auto& entry : fs::directory_iterator(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/U1"))
      fs::copy_file(entry.path(), fs::path(data.fx.DataDir) / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
    // Its terrain types, which the SQL database's TER_TYPY is filled from.
    for (const char* file : {"CIS_TETY.DB", "CIS_TETY.PX"})
      if (fs::exists(std::string(SX_SAMPLE_DATA_DIR) + "/ciselnik/" + file))
        fs::copy_file(std::string(SX_SAMPLE_DATA_DIR) + "/ciselnik/" + file, fs::path(data.fx.CisDir) / file,
                      fs::copy_options::overwrite_existing);
  }
  // ... or by a generated unit of that many stand groups.
  void UseGeneratedUnit(int groups) {
    CreateDataTables98(data.fx.DataDir);
    TGeneratedUnit generated = GenerateUnit(11, groups);
    std::unique_ptr<TOvr98> m = OpenModule98(data.fx.DataDir);
    m->TB_LHC.Edit();
    UlozLHC_DB98(generated.Header.get(), *m);
    for (auto& division : generated.Divisions) ASSERT_TRUE(UlozZmenyOddeleni_DB98(division.get(), *m, false));
  }

  // The unit passed through the 1998 reader and writer into a new directory.
  std::string FrameCopy() {
    const std::string dir = data.NewLayout("RAM");
    auto header = std::make_unique<TLHC>();
    std::vector<std::unique_ptr<TOddeleni>> divisions;
    {
      std::unique_ptr<TOvr98> source = OpenModule98(data.fx.DataDir);
      NactiLHC_DB98(header.get(), *source);
      source->TB_ODD.First();
      while (!source->TB_ODD.Eof()) {
        TOddeleni* division = nullptr;
        NactiOddeleni_DB98(division, *source, unit->BezBarev);
        if (division) divisions.emplace_back(division);
      }
    }
    std::unique_ptr<TOvr98> target = OpenModule98(dir);
    target->TB_LHC.Edit();
    UlozLHC_DB98(header.get(), *target);
    for (auto& division : divisions) UlozOddeleni_DB98(division.get(), *target, unit->BezBarev);
    return dir;
  }

  // 1998 -> 1997 -> 1998 into the fixture's target, the bark question answered "no".
  void Through1997() {
    data.chooser.Directories = {data.fx.DataDir, fx97.DataDir};
    Convert98To97(*unit);
    data.chooser.Directories = {fx97.DataDir, data.Target};
    responder.Expect(rtl::mrNo, "Jsou data silvarexu97 odkorněná?");
    Convert97To98(*unit);
    EXPECT_TRUE(responder.AllAnswered());
  }

  // 1998 -> the SQL database (an SQLite file) -> 1998 into the fixture's
  // target; the writer's protocol.
  std::vector<std::string> ThroughSql(const rtl::DialogAnswer& login = SqlitePlanLogin()) {
    EXPECT_EQ(ExportToSql(login), 0);
    std::vector<std::string> protocol = SqlTransferProtocol();
    data.chooser.Directories = {data.Target};
    responder.Expect(rtl::mrOk, "Vyběr database LHP", login);
    ImportFromIdc(*unit, unit->GetLHC()->LHC_KOD, unit->GetLHC()->LHC_KOD_ID);
    EXPECT_TRUE(responder.AllAnswered());
    return protocol;
  }

  // The unit of the fixture's directory written into the SQL database; the
  // rows refused (the header counted as one).
  int ExportToSql(const rtl::DialogAnswer& login = SqlitePlanLogin()) {
    TLHC* header = unit->GetLHC();
    header->GetOddeleniMN()->VymazVse();
    std::unique_ptr<TOvr98> source = OpenModule98(data.fx.DataDir);
    NactiLHC_DB98(header, *source);
    TFU_DTB_LES* form = unit->GetFUDtbLes();
    responder.Expect(rtl::mrOk, "Vyběr database LHP", login);
    EXPECT_TRUE(ConnectLHPDatabase(&form->LHP_DATABASE, "LHP", "LHP"));
    int refused = StoreLHCToDatabase(header, form->Query1) ? 0 : 1;
    source->TB_ODD.First();
    while (!source->TB_ODD.Eof()) {
      TOddeleni* division = nullptr;
      NactiOddeleni_DB98(division, *source, unit->BezBarev);
      if (!division) continue;
      header->GetOddeleniMN()->SetNextElement(division);
      refused += StoreOddeleniToDatabase(division, *form);
    }
    form->LHP_DATABASE.Commit();
    unit->FreeFUDtbLes();
    return refused;
  }

  // The rows of each table of the schema.
  std::map<std::string, int64_t> PlanRowCounts() {
    db::TDatabase own;
    PresetLHPConnection(own, "LHP_COUNT");
    own.Open();
    std::map<std::string, int64_t> counts;
    for (const std::string& table : LHPSchemaTables()) {
      db::TQuery q;
      q.SetDatabaseName("LHP_COUNT");
      q.SQL.Add("select count(*) from " + table);
      q.Open();
      counts[table] = q.Fields(0).AsInteger();
    }
    return counts;
  }

  // The differences between the frame copy and the target, the properties in
  // `skipped` aside.
  TTripDifferences Compare(const std::string& frame, const TTrip& trip) {
    TTripDifferences d;
    std::vector<std::string> out;
    {
      auto a = std::make_unique<TLHC>(), b = std::make_unique<TLHC>();
      NactiLHC_DB98(a.get(), *OpenModule98(frame));
      NactiLHC_DB98(b.get(), *OpenModule98(data.Target));
      store::test::CompareTrees(*a, *b, "LHC", out, trip.Skipped);
    }
    std::vector<std::unique_ptr<TOddeleni>> a = ReadDivisions(frame), b = ReadDivisions(data.Target);
    if (a.size() != b.size()) out.push_back("divisions: " + std::to_string(a.size()) + " / " + std::to_string(b.size()));
    // The schema keeps one owner kind for an owner: the first stand's.
    std::map<std::string, int32_t> ownerKind;
    for (auto& division : a)
      for (TPorost* stand : StandsOf(*division)) ownerKind.try_emplace(stand->MAJ_KOD, stand->MAJ_DRUH);
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      const std::string path = "ODD " + std::to_string(a[i]->ODD);
      store::test::CompareTrees(*a[i], *b[i], path, out, trip.Skipped, trip.SkippedSets);
      for (const std::string& storey : SharesOffTheirAreas(*b[i])) out.push_back(storey + ".PODIL_ET: rule");
      if (trip.Skipped.count("MAJ_DRUH"))
        for (TPorost* stand : StandsOf(*b[i]))
          if (stand->MAJ_DRUH != ownerKind[stand->MAJ_KOD]) out.push_back(stand->GetCeleOznaceni() + ".MAJ_DRUH: owner");
      std::vector<TElement*> la = LandOf(*a[i], trip.OtherAreas), lb = LandOf(*b[i], trip.OtherAreas);
      if (la.size() != lb.size())
        out.push_back(path + "/land: " + std::to_string(la.size()) + " / " + std::to_string(lb.size()));
      for (size_t j = 0; j < la.size() && j < lb.size(); ++j)
        store::test::CompareTrees(*la[j], *lb[j], path + "/land/" + la[j]->GetName(), out, trip.Skipped);
    }
    d.Add(out);
    return d;
  }
};

}  // namespace

TEST_F(LayoutRoundTrips, TheSampleUnitThroughThe1997Layout) {
  UseSampleUnit();
  const std::string frame = FrameCopy();
  Through1997();
  const TTripDifferences d = Compare(frame, Trip1997());
  EXPECT_TRUE(d.Count.empty()) << d.Text();
}

TEST_F(LayoutRoundTrips, AGeneratedUnitThroughThe1997Layout) {
  UseGeneratedUnit(1000);
  const std::string frame = FrameCopy();
  Through1997();
  const TTripDifferences d = Compare(frame, Trip1997());
  EXPECT_TRUE(d.Count.empty()) << d.Text();
}

// The protocol of an SQL trip names the other areas and special statuses of
// the frame copy with their counts.
void ExpectSqlProtocol(const std::vector<std::string>& protocol, const std::string& frame) {
  int64_t areas = 0, statuses = 0;
  for (auto& division : ReadDivisions(frame))
    for (TPorost* stand : StandsOf(*division)) {
      areas += stand->GetOstatniMN()->GetPocetPrvku();
      statuses += stand->GetZvlStMN()->GetPocetPrvku();
    }
  std::vector<std::string> expected = {protocol.empty() ? std::string() : protocol.front()};
  if (areas > 0)
    expected.push_back("Ostatní plochy databáze LHP neobsahuje: nepřeneseno řádků " + std::to_string(areas) + ".");
  if (statuses > 0)
    expected.push_back("Zvláštní statuty databáze LHP neobsahuje: nepřeneseno řádků " + std::to_string(statuses) + ".");
  // The columns' lines (compared with the unit elsewhere) aside.
  std::vector<std::string> counted;
  for (const std::string& line : protocol)
    if (line.rfind("Databáze LHP nemá místo pro sloupec ", 0) != 0) counted.push_back(line);
  // A unit whose ETAT is not the sum says so last.
  if (counted.size() == expected.size() + 1) counted.pop_back();
  EXPECT_EQ(counted, expected);
}

TEST_F(LayoutRoundTrips, TheSampleUnitThroughTheSqlDatabase) {
  UseSampleUnit();
  const std::string frame = FrameCopy();
  UseSqlitePlanDatabase(data.fx.Home, data.fx.CisDir);
  ExpectSqlProtocol(ThroughSql(), frame);
  const TTripDifferences d = Compare(frame, TripSql());
  EXPECT_TRUE(d.Count.empty()) << d.Text();
}

// The embedded default as a fresh set-up has it: an SQLite file nobody made.
// The first connection makes the schema (its terrain types from the code
// lists) and the unit comes back whole; a second export of the same unit is
// refused row by row by the schema's keys, each refusal logged, the counts
// unchanged; the unit list shows the one unit.
TEST_F(LayoutRoundTrips, TheSampleUnitIntoAFreshSqliteFile) {
  UseSampleUnit();
  const std::string frame = FrameCopy();
  rtl::WriteFileBytes(data.fx.Home + "ALIASES.INI", "[LHP]\r\nKind=SQLite\r\nFile=LHP.SQLITE\r\n");
  db::SetAliasFile(data.fx.Home + "ALIASES.INI");
  const std::string log = data.fx.Home + "ChybyORA.TXT";
  db::SetSqlErrorLogFile(log);
  struct TResetLog {
    ~TResetLog() { db::SetSqlErrorLogFile(""); }
  } resetLog;
  ASSERT_FALSE(rtl::FileExists(data.fx.Home + "LHP.SQLITE"));

  ExpectSqlProtocol(ThroughSql(), frame);
  const std::vector<TColumnLeft> listed = SqlColumnsLeft();
  const TTripDifferences d = Compare(frame, TripSql());
  EXPECT_TRUE(d.Count.empty()) << d.Text();
  // What differs from the unit is exactly what the export's report lists:
  // each column with the rows that held a value (the other areas and
  // special statuses, counted in their own lines, aside).
  TTrip bare = TripSql();
  bare.Skipped = {"PODIL_ET", "MAJ_DRUH", "Vazba"};
  TTrip listedOnly = bare;
  std::map<std::string, int> named;
  for (const TColumnLeft& c : listed) {
    named[c.Property] += c.Values;
    listedOnly.Skipped.insert({c.Column, c.Property});
  }
  // Nothing differs but the columns listed (with their views: the "_BZL"
  // names of unstocked land, the codes the nature protection is made of) ...
  const TTripDifferences beyond = Compare(frame, listedOnly);
  EXPECT_TRUE(beyond.Count.empty()) << beyond.Text();
  // ... and each listed column differs in every row the report counted.
  const TTripDifferences all = Compare(frame, bare);
  for (const auto& [property, values] : named) {
    const auto found = all.Count.find(property);
    EXPECT_EQ(found == all.Count.end() ? 0 : found->second, values) << property;
  }
  EXPECT_FALSE(listed.empty());
  // The reading back tells what the database could not give back: every
  // column the export listed among them.
  ASSERT_FALSE(data.Reports.empty());
  const TTransferReport& back = data.Reports.back();
  EXPECT_EQ(back.Heading, "Z databáze LHP se nenačetlo (databáze pro to nemá místo):");
  std::string backText;
  for (const std::string& line : back.Lines) backText += line + "\n";
  for (const TColumnLeft& c : listed) EXPECT_NE(backText.find(c.Column), std::string::npos) << c.Column;
  EXPECT_NE(backText.find("Databáze LHP nevrací sloupce (bezlesí): LES_URAD, LT_BZL, SLT_BZL, PLT_BZL, OCHR_PRIR."),
            std::string::npos)
      << backText;
  EXPECT_FALSE(rtl::FileExists(log));
  const std::map<std::string, int64_t> counts = PlanRowCounts();
  EXPECT_EQ(counts.at("LHC"), 1);
  EXPECT_GT(counts.at("POROST"), 0);
  EXPECT_GT(counts.at("DREVINA"), 0);
  EXPECT_GT(counts.at("TER_TYPY"), 0);

  const int refused = ExportToSql();
  EXPECT_GT(refused, counts.at("POROST"));
  EXPECT_EQ(PlanRowCounts(), counts);
  std::string logged;
  ASSERT_TRUE(rtl::ReadFileBytes(log, logged));
  size_t blocks = 0;
  for (size_t at = logged.find("****"); at != std::string::npos; at = logged.find("****", at + 4)) ++blocks;
  EXPECT_EQ(blocks, size_t(refused));

  TFU_DTB_LES list;
  responder.Expect(rtl::mrOk, "Vyběr database LHP", SqlitePlanLogin());
  list.OpenLHCTable();
  ASSERT_TRUE(list.QuLHC.Active());
  EXPECT_EQ(list.QuLHC.RecordCount(), 1);
  EXPECT_EQ(list.QuLHC.FieldByName("LHC_KOD").AsInteger(), unit->GetLHC()->LHC_KOD);
  EXPECT_TRUE(responder.AllAnswered());
}

// A damaged code table stops the making of the schema: the engine's error is
// shown, the connection is refused and no empty database file stays behind.
TEST_F(LayoutRoundTrips, ASchemaThatCannotBeMadeLeavesNoDatabaseFile) {
  rtl::WriteFileBytes(data.fx.CisDir + "/CIS_TETY.DB", std::string(3000, 'x'));
  rtl::WriteFileBytes(data.fx.Home + "ALIASES.INI", "[LHP]\r\nKind=SQLite\r\nFile=LHP.SQLITE\r\n");
  db::SetAliasFile(data.fx.Home + "ALIASES.INI");
  TFU_DTB_LES form;
  responder.Expect(rtl::mrOk, "Vyběr database LHP", SqlitePlanLogin());
  responder.Expect(rtl::mrOk, "");
  EXPECT_FALSE(ConnectLHPDatabase(&form.LHP_DATABASE, "LHP", "LHP"));
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(form.LHP_DATABASE.Connected());
  EXPECT_FALSE(rtl::FileExists(data.fx.Home + "LHP.SQLITE"));
}

TEST_F(LayoutRoundTrips, TheSampleUnitThroughPostgreSql) {
  const std::string schema = "sxm_" + std::to_string(getpid()) + "_trip";
  UseSampleUnit();
  if (!UsePostgresPlanDatabase(data.fx.Home, schema, data.fx.CisDir))
    GTEST_SKIP() << "No PostgreSQL test server (scripts/test.sh starts one); the PostgreSQL case is skipped.";
  const std::string frame = FrameCopy();
  ExpectSqlProtocol(ThroughSql(PostgresPlanLogin()), frame);
  const TTripDifferences d = Compare(frame, TripSql());
  EXPECT_TRUE(d.Count.empty()) << d.Text();
  DropPostgresPlanSchema(schema);
}

TEST_F(LayoutRoundTrips, AGeneratedUnitThroughTheSqlDatabase) {
  UseGeneratedUnit(1000);
  const std::string frame = FrameCopy();
  UseSqlitePlanDatabase(data.fx.Home, data.fx.CisDir);
  ExpectSqlProtocol(ThroughSql(), frame);
  const TTripDifferences d = Compare(frame, TripSql());
  EXPECT_TRUE(d.Count.empty()) << d.Text();
}
