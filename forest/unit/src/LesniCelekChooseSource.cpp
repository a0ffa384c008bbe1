// The choice of the data directory and the detection of its data-source kind.
#include <memory>

#include "db/Query.h"
#include "db/SqlNames.h"
#include "db/Session.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "forest/PlanHierarchy.h"
#include "framework/FileElements.h"
#include "framework/RefusedRows.h"
#include "framework/TextFunctions.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "unit/LesniCelek.h"
#include "unit/S_VyhlSoub1.h"

namespace {

// The temporary database of the detection, as the read-only switch sees it.
class TDetectionDatabase : public TDatabaseLink {
 public:
  explicit TDetectionDatabase(db::TDatabase& database) : database_(database) {}
  std::string Directory() override { return database_.Directory(); }
  void SetReadOnly(bool value) override { database_.ReadOnly = value; }
  void SetDriverName(const std::string& driver) override { database_.DriverName = driver; }
  void SetLoginPrompt(bool value) override { database_.LoginPrompt = value; }
  void Reconnect() override {
    database_.Close();
    database_.Open();
  }
  // Our table code writes no lock files into a read-only folder: nothing to tell.
  void AcquirePersistentTableLock(const std::string&, const std::string&) override {}

 private:
  db::TDatabase& database_;
};

// "SELECT * from '<dir>\<table>'", the path's apostrophes doubled.
void OpenWholeTable(db::TQuery& query, const std::string& dir, const char* table) {
  query.Close();
  query.SQL.Clear();
  query.SQL.Add("SELECT * from " + db::SqlLiteral(dir + "\\" + table));
  query.Open();
}

// Whether '<dir>\<table>' has the column, by its header alone: the table is
// opened for reading as a query over it opens it (a missing or damaged table
// raises the same error), and no row is read.
bool TableHasColumn(const std::string& dir, const char* table, const char* column) {
  db::TTable header;
  header.SetTableName(dir + "\\" + table);
  header.UpdateFieldDefs();
  return header.FieldDefs.Find(column) != nullptr;
}

// DATA of rdz.ini names the folder the data module opens; a folder the file
// cannot name is handed to the module for this run instead.
void KeepDataDirectory(rtl::TToldIniWrites& writes, const std::string& directory) {
  const std::string value = "PATH=" + directory;
  ZvolenaDataMimoRdz = writes.WriteString("DATABASE", "DATA", value) ? std::string() : value;
}

}  // namespace

void TLesniCelek::ChooseDataSource(bool showNewFolder, std::string directory, bool skipCompatibilityCheck,
                                   bool writeManagerOff) {
  rtl::TIniFile rdz(AppFolder() + "Rdz.ini");
  // The folder chosen is written into the settings; a name the file cannot
  // hold (a line break in it) is told once and the data open all the same.
  rtl::TToldIniWrites writes(rdz.FileName());
  if (directory.empty()) {
    directory = rdz.ReadString("DATABASE", "DATA_OBECNE", "C:");
    SelectSourceOrAlias(showNewFolder, directory, "Obecné hledání", directory, false, true, "*.*");
  }
  directory = rtl::Trim(directory);
  if (!directory.empty() && (directory.back() == '\\' || directory.back() == '/')) directory.pop_back();
  const std::string folder = rtl::IncludeTrailingPathDelimiter(directory);

  int kind = 7;
  if (directory == "ALIAS") kind = 5;
  if (directory.find("DAZ-Oracle") != std::string::npos) kind = 9;

  // Old fixed-record files: <LHC code>.<digits>V. The files of other units
  // are told in one message.
  std::string firstCode;
  TRefusedRows otherUnits;
  for (const TSearchRec& rec : FindFiles(folder + "*.*V")) {
    std::string before, after;
    SplitAtStr(rec.Name, ".", before, after);
    before = rtl::Trim(before);
    after = after.empty() ? after : rtl::Trim(after.substr(0, after.size() - 1));
    if (!IsDigits(before) || !IsDigits(after)) continue;
    if (firstCode.empty()) {
      firstCode = before;
      GetLHC()->LHC_KOD = DigitsToInt(before);
    } else if (before != firstCode) {
      TellRefused("V adresáři " + directory + "jsou data lhc č." + firstCode + " i lhc č." + before +
                  ". Načítám pouze lhc č." + firstCode + " .");
    }
    kind = 0;
  }
  otherUnits.Finish();

  // Exchange-standard files. A JP.FST that is a link or a special file is
  // told, and the folder is not taken as exchange data.
  std::unique_ptr<TPrenasecZeStandarduData> reader;
  if (rtl::FileExists(folder + "PP.FST")) {
    try {
      reader = std::make_unique<TPrenasecZeStandarduData>(folder + "JP.FST");
    } catch (const Exception& e) {
      rtl::ShowMessage(e.Message());
    }
  }
  if (reader) {
    if (!reader->GetNosicHlavicka()->FindItem("POR")) {
      kind = 3;
    } else {
      std::vector<std::string> lines;
      std::string refusal;
      if (!rtl::ReadTextLines(folder + "KATALOG.FST", lines, rtl::kWholeFileBound, &refusal))
        throw Exception(refusal.empty() ? rtl::FileNotReadText(folder + "KATALOG.FST") : refusal);
      kind = !lines.empty() && rtl::Trim(lines.front()) == "2000" ? 8 : 4;
    }
    AdresarStandardu = directory;
  }

  // Paradox tables of the 1997 or 1998 layout.
  if (rtl::FileExists(folder + "OST_POZ.DB")) {
    db::Session().RemovePassword("71K8Q02");
    db::Session().AddPassword("71K8Q02");
    {
      db::TDatabase database;
      database.SetDatabaseName("Db_zk");
      database.Params.Add("PATH=" + directory);
      TDetectionDatabase link(database);
      if (IsFolderWritable(directory)) {
        DeleteParadoxLockFiles(directory);
        database.ReadOnly = true;
        database.DriverName = "Standard";
        database.LoginPrompt = false;
        database.Open();
      } else {
        OpenParadoxReadOnly(link);
      }
      db::TQuery query;
      OpenWholeTable(query, directory, "LHC.DB");
      kind = query.FindField("LHC_PN_PRO") ? 2 : 1;
      GetLHC()->LHC_KOD = DigitsToInt(query.FieldByName("LHC_KOD").AsString());
      query.Close();
      if (!TableHasColumn(directory, "ETAZ.DB", "PODIL_ET") && !skipCompatibilityCheck) {
        rtl::ShowMessage("Data nejsou kompatibilní s silvarex2011.");
        kind = 7;
        Application().Terminate();
      }
    }
    if (kind != 7) {
      if (writeManagerOff) writes.WriteString("DATABASE", "MANAGER", "NE");
      else NeptatSeNaData = true;
      KeepDataDirectory(writes, directory);
      writes.WriteString("DATABASE", "DATA_OBECNE", directory);
    }
  }

  DataSourceKind = static_cast<uint8_t>(kind);
  if (kind != 7) {
    writes.WriteString("DATABASE", "DATA_OBECNE", directory);
    adresarObecnychDatLHP = directory;
  }
  if (kind == 1 || kind == 2 || kind == 6) KeepDataDirectory(writes, directory);
}
