#include "UnitGenerator.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConsistentUnit.h"
#include "GisTables.h"
#include "codelists/Ciselnik.h"
#include "db/TableFile.h"
#include "exchange/TransferReport.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/TableMapping.h"
#include "framework/Utilities.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/Ovr98Sample.h"
#include "store/SaveAllOrNothing.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

namespace unitgen {
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kGeneratedUnitTime = 1609459200;  // 1 January 2021

// A home folder of its own for the data module: rdz.ini naming the target
// and a link to the code lists; removed with the object, which gives the
// previous home folder back.
class TGeneratorHome {
 public:
  TGeneratorHome(const fs::path& codeLists, const fs::path& target) : previous_(rtl::HomeFolder()) {
    std::string pattern = (fs::temp_directory_path() / "sx_unitgen.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
    fs::create_directory_symlink(codeLists, path_ / "CISELNIK");
    rtl::SetHomeFolder(path_.string());
    rtl::TIniFile rdz(path_.string() + "/rdz.ini");
    rdz.WriteString("DATABASE", "DATA", "PATH=" + target.string());
    rdz.WriteString("DATABASE", "MANAGER", "NE");
  }
  ~TGeneratorHome() {
    rtl::SetHomeFolder(previous_);
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TGeneratorHome(const TGeneratorHome&) = delete;
  TGeneratorHome& operator=(const TGeneratorHome&) = delete;

 private:
  std::string previous_;
  fs::path path_;
};

// The species codes of the code list, in its order.
std::vector<std::string> CodeListSpecies(const fs::path& codeLists) {
  const auto table = db::TableFile::Open((codeLists / "CIS_DREV.DB").string(), db::OpenMode::ReadOnly);
  const int field = table->FindField("CKOD");
  if (field < 0) throw std::runtime_error(table->Path() + ": no column CKOD");
  std::vector<std::string> species;
  for (int64_t row = 0; row < table->RecordCount(); ++row) {
    std::string code = rtl::Trim(table->Get(row, field).AsText());
    if (!code.empty()) species.push_back(std::move(code));
  }
  if (species.empty()) throw std::runtime_error(table->Path() + ": no species");
  return species;
}

}  // namespace

int WriteGeneratedUnit(const TGeneratorRequest& request) {
  if (request.StandGroups < 1) throw std::runtime_error("the number of stand groups must be at least 1");
  const fs::path home = fs::absolute(request.DataHome);
  const fs::path codeLists = home / "ciselnik";
  const fs::path phs = home / "LHP" / "PHS";
  if (!fs::is_directory(codeLists)) throw std::runtime_error(codeLists.string() + ": no code-list folder");
  fs::path target = fs::absolute(request.Target);
  if (target.filename().empty()) target = target.parent_path();
  fs::create_directories(target);
  const fs::path targetPhs = target.parent_path() / "PHS";
  if (!fs::exists(targetPhs)) {
    if (!fs::is_directory(phs)) throw std::runtime_error(phs.string() + ": no management-set folder");
    fs::copy(phs, targetPhs, fs::copy_options::recursive);
  }

  TGeneratorHome moduleHome(codeLists, target);
  // The same seed gives the same bytes: the tables carry a fixed creation time.
  struct TFixedTime {
    TFixedTime() { db::SetFixedCreationTime(kGeneratedUnitTime); }
    ~TFixedTime() { db::SetFixedCreationTime(0); }
  } fixedTime;
  RegisterCodeListClasses();
  RegisterPlanClasses();
  ResetModelSwitches();
  // The drawn unit brought in line with the sample's code lists and with
  // itself: a unit a planner could have, which the programs read without
  // complaint.
  TGeneratedUnit unit = GenerateUnit(request.Seed, request.StandGroups);
  MakeConsistent(unit, request.AllSpecies ? CodeListSpecies(codeLists) : std::vector<std::string>{});
  CreateDataTables98(target.string());
  {
    TOvr98 module;
    module.FormCreate();
    // Header and divisions are one save: a unit that cannot be written whole
    // leaves the new tables empty, and the run fails naming the division.
    module.UpgradeBeforeSave();
    TUnitSave save(module.DataDirectory(), module.DataTables());
    UlozLHC_DB98(unit.Header.get(), module);
    for (auto& d : unit.Divisions)
      if (!UlozOddeleni_DB98(d.get(), module, false))
        throw std::runtime_error("division " + std::to_string(d->ODD) + " could not be stored; the unit was not written");
    if (!save.Commit()) throw std::runtime_error("the unit could not be written");
    module.PostAndCloseDataTables();
  }
  // The GIS tables of the unit's areas and planned final fellings beside its tables.
  WriteGisTable(target.string(), P0110Table(unit));
  WriteGisTable(target.string(), P0135Table(unit));
  if (request.Exchange) WriteExchangeFiles(home.string(), target.string());
  return static_cast<int>(unit.Divisions.size());
}

// The progress lines of an export, kept.
class TKeptProgress : public TStatusControl {
 public:
  void SetText(const std::string& text) override { Lines.push_back(text); }
  bool Showing() override { return false; }
  void Repaint() override {}
  std::vector<std::string> Lines;
};

std::vector<std::string> WriteExchangeFiles(const std::string& dataHome, const std::string& dataDirectory,
                                            TExchangeLayout layout) {
  const fs::path home = fs::absolute(dataHome);
  fs::path dir = fs::absolute(dataDirectory);
  if (dir.filename().empty()) dir = dir.parent_path();
  const fs::path itemFile = home / "silvarex.ini";
  const fs::path phsIni = dir.parent_path() / "PHS" / "PHS.INI";
  if (!fs::is_directory(dir)) throw std::runtime_error(dir.string() + ": no data directory");
  if (!fs::exists(itemFile)) throw std::runtime_error(itemFile.string() + ": no item file of the exchange standard");
  if (!fs::exists(phsIni)) throw std::runtime_error(phsIni.string() + ": no management-set settings");

  TGeneratorHome moduleHome(home / "ciselnik", dir);
  RegisterCodeListClasses();
  RegisterPlanClasses();
  RegisterForestUnitClasses();
  ResetModelSwitches();
  // The unit reads its divisions through the data store's reader.
  struct TReaderScope {
    TParadox98DivisionIO previous = Paradox98DivisionIO();
    TReaderScope() { SetParadox98DivisionIO(DataStoreParadox98IO()); }
    ~TReaderScope() { SetParadox98DivisionIO(previous); }
  } reader;

  auto unit = std::make_unique<TLesniCelek>();
  unit->DataSourceKind = 2;
  unit->AdrStandardIniFile = itemFile.string();
  // The item lists, read from the sections the unit's lists are named after.
  const std::pair<const char*, const char*> lists[] = {
      {"SeznamExportStandard", "PolozkyStandardu_ExportDoStandardu"},
      {"SeznamStandardPP_FST", "PolozkyStandarduPP_FST"},
      {"SeznamStandardLHC_FST", "PolozkyStandarduLHC_FST"},
      {"SeznamStandardBZL_FST", "PolozkyStandarduBZL_FST"},
      {"SeznamStandardJP_FST", "PolozkyStandarduJP_FST"},
      {"SeznamStandardOST_FST", "PolozkyStandarduOST_FST"},
      {"SeznamStandardCPP_FST", "PolozkyStandarduCPP_FST"},
      {"SeznamStandardCPB_FST", "PolozkyStandarduCPB_FST"},
      {"SeznamStandardCPJ_FST", "PolozkyStandarduCPJ_FST"},
  };
  for (const auto& [name, section] : lists) {
    TLesniStringListElement* list = nullptr;
    LoadLesniStringListFromIni(list, (std::string(name) == "SeznamExportStandard" ? phsIni : itemFile).string(), section);
    list->SetName(name);
    unit->SetNextElement(list);
  }
  TKeptProgress progress;
  unit->ProgressEdit = &progress;
  // The export's report of what the files leave behind, among the lines.
  struct TReportScope {
    TTransferReportSink previous;
    explicit TReportScope(std::vector<std::string>& lines)
        : previous(SetTransferReportSink([&lines](const TTransferReport& r) {
            lines.insert(lines.end(), r.Lines.begin(), r.Lines.end());
          })) {}
    ~TReportScope() { SetTransferReportSink(std::move(previous)); }
  } report(progress.Lines);
  if (layout == TExchangeLayout::L1999) {
    unit->ExportFst98();
    return progress.Lines;
  }
  struct TUnderBark {
    TUnderBark() { ModelSwitches().ObjemyBezKury = true; }
    ~TUnderBark() { ModelSwitches().ObjemyBezKury = false; }
  } underBark;
  unit->DataSourceKind = 6;
  unit->ExportFst2000();
  return progress.Lines;
}

}  // namespace unitgen
