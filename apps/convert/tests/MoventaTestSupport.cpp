#include "MoventaTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Ovr98TreeCompare.h"
#include "codelists/Ciselnik.h"
#include "db/Aliases.h"
#include "db/Query.h"
#include "db/Session.h"
#include "exchange/LHPDatabase.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"
#include "moventa/Program.h"
#include "unit/UnitServices.h"

namespace moventa::test {

// The title is recorded even when the queue is empty, so a test can see a question that got no
// directory. Answers are used up in order: a routine that asks for source and then target needs
// two entries queued in that order.
std::string TChooserDouble::SelectDbTable(bool, const std::string&, const std::string& title) {
  Titles.push_back(title);
  if (Directories.empty()) return NothingChosen;
  std::string d = Directories.front();
  Directories.pop_front();
  return d;
}

// With nothing queued the default result stands for a cancelled window.
TFileSearchResult TChooserDouble::SearchFiles(const TFileSearchRequest& request) {
  SearchRequests.push_back(request);
  if (Searches.empty()) return {};
  TFileSearchResult r = Searches.front();
  Searches.pop_front();
  return r;
}

TQuestionAnswer TChooserDouble::AskQuestion(const TQuestionRequest&) {
  ++Questions;
  return Answer;
}

namespace {

// A module opened on a directory without asking.
std::unique_ptr<TOvr98> MvOpen(const std::string& directory) {
  // The module takes its directory from rdz.ini, so DATA and MANAGER are swapped for the time of
  // FormCreate. MANAGER=NE keeps it from asking the chooser. Both old values are put back
  // afterwards, so tests that check DATA or rely on MANAGER=ANO see no trace of this call.
  rtl::TIniFile rdz(AppFolder() + "rdz.ini");
  std::string data = rdz.ReadString("DATABASE", "DATA", ""), manager = rdz.ReadString("DATABASE", "MANAGER", "");
  rdz.WriteString("DATABASE", "DATA", "PATH=" + directory);
  rdz.WriteString("DATABASE", "MANAGER", "NE");
  // These switches are program-wide and stay cleared after the call; only the two ini values are
  // restored.
  CtiZdrojovaData = NeptatSeNaData = VolbaNovehoAdresare = false;
  auto m = std::make_unique<TOvr98>();
  m->FormCreate();
  rdz.WriteString("DATABASE", "DATA", data);
  rdz.WriteString("DATABASE", "MANAGER", manager);
  return m;
}

}  // namespace

std::unique_ptr<TOvr98> OpenModule98(const std::string& directory) { return MvOpen(directory); }

// A file already in `to` keeps its own content. copy_file takes regular files only, so `from` must
// not hold a subfolder whose name is lacking in `to`; that would throw.
void CopyMissingFiles(const std::string& from, const std::string& to) {
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    const std::filesystem::path target = std::filesystem::path(to) / entry.path().filename();
    if (!std::filesystem::exists(target)) std::filesystem::copy_file(entry.path(), target);
  }
}

std::vector<std::unique_ptr<TOddeleni>> ReadDivisions(const std::string& directory) {
  std::unique_ptr<TOvr98> m = MvOpen(directory);
  std::vector<std::unique_ptr<TOddeleni>> out;
  m->TB_ODD.First();
  while (!m->TB_ODD.Eof()) {
    TOddeleni* d = nullptr;
    // The loop has no Next of its own: it relies on the reader moving TB_ODD past the rows it has
    // read. A null result adds nothing to the list; otherwise the list takes ownership.
    NactiOddeleni_DB98(d, *m, true);
    if (d) out.emplace_back(d);
  }
  return out;
}

TMoventaData::TMoventaData() {
  ui::test::EnsureApplication();
  InstallMoventaServices();
  SetStoreDialogs(&chooser);
  ResetModelSwitches();
  // The sink holds `this`, so the destructor must put the previous one back before Reports is
  // gone.
  PreviousSink = SetTransferReportSink([this](const TTransferReport& r) { Reports.push_back(r); });
  Target = fx.Home + "LHP/U2";
  CreateDataTables98(fx.DataDir);
  rtl::ForceDirectories(Target);
  CreateDataTables98(Target);
  rtl::ForceDirectories(fx.Home + "PRAZDDATA/ZDROJ");
  CreateDataTables98(fx.Home + "PRAZDDATA/ZDROJ");
  TGeneratedUnit unit = GenerateUnit(5, 90);
  {
    // Only the first three generated divisions are stored, and their numbers are kept in stored
    // order for the tests to compare with. The inner block closes the module before the fixture is
    // changed further.
    std::unique_ptr<TOvr98> m = MvOpen(fx.DataDir);
    for (size_t i = 0; i < unit.Divisions.size() && i < 3; ++i) {
      EXPECT_TRUE(UlozZmenyOddeleni_DB98(unit.Divisions[i].get(), *m, false));
      Divisions.push_back(unit.Divisions[i]->ODD);
    }
  }
  // The code-list sets read the document types of the program folder.
  std::filesystem::copy_file(std::string(SX_SAMPLE_DATA_DIR) + "/ciselnik/CisDokum.DB", fx.Cis("CisDokum.DB"));
  // Set after the divisions are written, because MvOpen puts back whatever MANAGER it found.
  fx.SetRdz("MANAGER", "ANO");
}

TMoventaData::~TMoventaData() {
  SetTransferReportSink(PreviousSink);
  SetStoreDialogs(nullptr);
  CtiZdrojovaData = NeptatSeNaData = VolbaNovehoAdresare = false;
  ResetModelSwitches();
}

// Errors do not throw: a folder that is not there gives an empty map, and a failure on the way
// ends the walk with the files gathered so far. Folders have no entry of their own, so an empty
// one goes unnoticed in a comparison.
std::map<std::string, std::string> TreeBytes(const std::string& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  const fs::path root(rtl::LocalPath(folder));
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream f(it->path(), std::ios::binary);
    out[it->path().lexically_relative(root).generic_string()] =
        std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  return out;
}

std::string TMoventaData::Rdz(const std::string& key) const {
  return rtl::TIniFile(fx.Home + "rdz.ini").ReadString("DATABASE", key, "");
}

// Target is copied as it stands at the call, so call this before a routine fills it. Each name can
// be used once, since copying onto files that exist throws.
std::string TMoventaData::NewLayout(const std::string& name) const {
  const std::string dir = fx.Home + "LHP/" + name;
  std::filesystem::copy(std::filesystem::path(Target), std::filesystem::path(dir),
                        std::filesystem::copy_options::recursive);
  return dir;
}

// An unknown table gives -1, which keeps it apart from an empty one with 0.
int CountRows(const std::string& directory, const std::string& table) {
  std::unique_ptr<TOvr98> m = MvOpen(directory);
  db::TTable* t = m->FindTable(table);
  if (!t) return -1;
  if (!t->Active()) t->Open();
  return static_cast<int>(t->RecordCount());
}

// Divisions are paired by position, not by number, so a different order counts as a difference.
// Unequal counts leave no sound pairing and end the comparison with a single line, such as
// "divisions 3 / 2".
std::vector<std::string> CompareDirectories(const std::string& first, const std::string& directory) {
  std::vector<std::unique_ptr<TOddeleni>> source = ReadDivisions(first);
  std::vector<std::unique_ptr<TOddeleni>> target = ReadDivisions(directory);
  std::vector<std::string> out;
  if (source.size() != target.size()) {
    out.push_back("divisions " + std::to_string(source.size()) + " / " + std::to_string(target.size()));
    return out;
  }
  for (size_t i = 0; i < source.size(); ++i)
    store::test::CompareTrees(*source[i], *target[i], "ODD " + std::to_string(source[i]->ODD), out);
  return out;
}

// `home` must end with a separator, as the file name is simply appended. The alias file has to be
// in force before the connection is preset from it.
void UseSqlitePlanDatabase(const std::string& home, const std::string& codeListFolder) {
  rtl::WriteFileBytes(home + "ALIASES.INI", "[LHP]\r\nKind=SQLite\r\nFile=lhp.sqlite\r\n");
  db::SetAliasFile(home + "ALIASES.INI");
  db::TDatabase setup;
  PresetLHPConnection(setup, "LHP_SETUP");
  setup.Open();
  CreateLHPSchema(setup, codeListFolder);
}

// The queries find the connection by its name, so both names must match. Commit comes after the
// last statement; one that throws leaves the function before it.
void ExecPlanDatabase(const std::vector<std::string>& statements) {
  db::TDatabase own;
  PresetLHPConnection(own, "LHP_OWN");
  own.Open();
  for (const std::string& sql : statements) {
    db::TQuery q;
    q.SetDatabaseName("LHP_OWN");
    q.SQL.Add(sql);
    q.ExecSQL();
  }
  own.Commit();
}

// Columns A and B with the one row 1, 2 give the lines "@", "&", "2", "A", "B", "1", "1@2". Values
// go in unescaped, so they must not hold "@" or a line break.
void WriteDataFile(const std::string& path, const std::vector<std::string>& columns,
                   const std::vector<std::vector<std::string>>& rows) {
  std::string out = "@\r\n&\r\n" + std::to_string(columns.size()) + "\r\n";
  for (const std::string& c : columns) out += c + "\r\n";
  out += std::to_string(rows.size()) + "\r\n";
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) out += (i ? "@" : "") + row[i];
    out += "\r\n";
  }
  rtl::WriteFileBytes(path, out);
}

namespace {

std::string PgEnv(const char* name) {
  // getenv gives null for an unset variable, which must not reach a std::string.
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A connection of the alias LHP as the test server's user, with a statement
// run on it and committed.
void RunAsServerUser(db::TDatabase& database, const std::string& name, const std::string& sql) {
  PresetLHPConnection(database, name);
  // The preset fills Params first; clearing them afterwards leaves the server's user as the only
  // entry.
  database.Params.Clear();
  database.Params.Add("USER NAME=" + PgEnv("SX_PG_USER"));
  database.Open();
  db::TQuery q;
  q.SetDatabaseName(name);
  q.SQL.Add(sql);
  q.ExecSQL();
  database.Commit();
}

}  // namespace

bool UsePostgresPlanDatabase(const std::string& home, const std::string& schema, const std::string& codeListFolder) {
  // Without a server nothing is written and the alias file in use stays, so the caller can skip
  // its test.
  if (PgEnv("SX_PG_HOST").empty()) return false;
  rtl::WriteFileBytes(home + "ALIASES.INI", "[LHP]\r\nKind=PostgreSQL\r\nHost=" + PgEnv("SX_PG_HOST") +
                                                "\r\nPort=" + PgEnv("SX_PG_PORT") + "\r\nDatabase=" +
                                                PgEnv("SX_PG_DATABASE") + "\r\nUser=nobody\r\nSchema=" + schema +
                                                "\r\n");
  db::SetAliasFile(home + "ALIASES.INI");
  db::TDatabase setup;
  // The name goes into the statement unquoted, so it must be a plain identifier, and one not yet
  // in use. The connection stays open for the tables made next.
  RunAsServerUser(setup, "LHP_SETUP", "CREATE SCHEMA " + schema);
  CreateLHPSchema(setup, codeListFolder);
  return true;
}

rtl::DialogAnswer PostgresPlanLogin() {
  rtl::DialogAnswer answer = SqlitePlanLogin();
  answer.UserName = PgEnv("SX_PG_USER");
  return answer;
}

void DropPostgresPlanSchema(const std::string& schema) {
  db::TDatabase own;
  // CASCADE takes the tables along; PostgreSQL refuses to drop a schema that still holds objects.
  RunAsServerUser(own, "LHP_DROP", "DROP SCHEMA " + schema + " CASCADE");
}

rtl::DialogAnswer SqlitePlanLogin() {
  rtl::DialogAnswer answer;
  answer.Alias = "LHP";
  answer.UserName = "LHP";
  answer.Password = "zuh";
  return answer;
}

// `data` is declared before `unit`, so the fixture folders and services are in place when the unit
// is made.
TRoutineTest::TRoutineTest() : unit(std::make_unique<TLesniCelek>()) {}
TRoutineTest::~TRoutineTest() = default;

void TRoutineTest::SetUp() {
  rtl::SetUserInteraction(&responder);
  // A tolerated text is matched anywhere in the message. Tolerated is read when the dialog comes
  // up, so a test may fill it after SetUp.
  responder.OnUnexpected = [this](const std::string& text) {
    for (const std::string& part : Tolerated)
      if (text.find(part) != std::string::npos) return;
    ADD_FAILURE() << "unexpected dialog: " << text;
  };
  unit->ProgressEdit = &lines;
}

void TRoutineTest::TearDown() {
  // The unit goes first, while the responder can still answer its dialogs and the progress box it
  // points to exists. A test may have released it already; a second reset does nothing.
  unit.reset();
  rtl::SetUserInteraction(nullptr);
}

std::vector<std::string> TRoutineTest::LinesStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& l : lines.Lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

}  // namespace moventa::test
